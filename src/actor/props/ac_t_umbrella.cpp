// The umbrellas (see ac_t_umbrella.h). Frames run at half speed and the
// tables are read at whole frames, so the shape changes every other frame.
#include "ac_t_umbrella.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player_records/m_private.h"
#include "sound/s_audio.h"
#include "submenu/m_needlework.h"
#include "player_records/m_private_types.h"

// Opens and closes an umbrella by scaling two models, a handle and a canopy, from key tables. The
// holder's request picks the mode, the move advances a frame counter and turns it into two scales,
// and the draw applies them. An umbrella in mode 0 waits until it has been drawn once, then starts
// opening by itself. Kinds below aTUMB_FIRST_DESIGN_KIND have their own pair of models; the eight
// from there on share one pair and take palette and texture from a design record.
static Prop_model e_umb01_model, kasa_umb01_model;
static Prop_model e_umb02_model, kasa_umb02_model;
static Prop_model e_umb03_model, kasa_umb03_model;
static Prop_model e_umb04_model, kasa_umb04_model;
static Prop_model e_umb05_model, kasa_umb05_model;
static Prop_model e_umb06_model, kasa_umb06_model;
static Prop_model e_umb07_model, kasa_umb07_model;
static Prop_model e_umb08_model, kasa_umb08_model;
static Prop_model e_umb09_model, kasa_umb09_model;
static Prop_model e_umb10_model, kasa_umb10_model;
static Prop_model e_umb11_model, kasa_umb11_model;
static Prop_model e_umb12_model, kasa_umb12_model;
static Prop_model e_umb13_model, kasa_umb13_model;
static Prop_model e_umb14_model, kasa_umb14_model;
static Prop_model e_umb15_model, kasa_umb15_model;
static Prop_model e_umb16_model, kasa_umb16_model;
static Prop_model e_umb17_model, kasa_umb17_model;
static Prop_model e_umb18_model, kasa_umb18_model;
static Prop_model e_umb19_model, kasa_umb19_model;
static Prop_model e_umb20_model, kasa_umb20_model;
static Prop_model e_umb21_model, kasa_umb21_model;
static Prop_model e_umb22_model, kasa_umb22_model;
static Prop_model e_umb23_model, kasa_umb23_model;
static Prop_model e_umb24_model, kasa_umb24_model;
static Prop_model e_umb25_model, kasa_umb25_model;
static Prop_model e_umb26_model, kasa_umb26_model;
static Prop_model e_umb27_model, kasa_umb27_model;
static Prop_model e_umb28_model, kasa_umb28_model;
static Prop_model e_umb29_model, kasa_umb29_model;
static Prop_model e_umb30_model, kasa_umb30_model;
static Prop_model e_umb31_model, kasa_umb31_model;
static Prop_model e_umb32_model, kasa_umb32_model;
PC_DATA_OBJECT(e_umb01_model);
PC_DATA_OBJECT(kasa_umb01_model);
PC_DATA_OBJECT(e_umb02_model);
PC_DATA_OBJECT(kasa_umb02_model);
PC_DATA_OBJECT(e_umb03_model);
PC_DATA_OBJECT(kasa_umb03_model);
PC_DATA_OBJECT(e_umb04_model);
PC_DATA_OBJECT(kasa_umb04_model);
PC_DATA_OBJECT(e_umb05_model);
PC_DATA_OBJECT(kasa_umb05_model);
PC_DATA_OBJECT(e_umb06_model);
PC_DATA_OBJECT(kasa_umb06_model);
PC_DATA_OBJECT(e_umb07_model);
PC_DATA_OBJECT(kasa_umb07_model);
PC_DATA_OBJECT(e_umb08_model);
PC_DATA_OBJECT(kasa_umb08_model);
PC_DATA_OBJECT(e_umb09_model);
PC_DATA_OBJECT(kasa_umb09_model);
PC_DATA_OBJECT(e_umb10_model);
PC_DATA_OBJECT(kasa_umb10_model);
PC_DATA_OBJECT(e_umb11_model);
PC_DATA_OBJECT(kasa_umb11_model);
PC_DATA_OBJECT(e_umb12_model);
PC_DATA_OBJECT(kasa_umb12_model);
PC_DATA_OBJECT(e_umb13_model);
PC_DATA_OBJECT(kasa_umb13_model);
PC_DATA_OBJECT(e_umb14_model);
PC_DATA_OBJECT(kasa_umb14_model);
PC_DATA_OBJECT(e_umb15_model);
PC_DATA_OBJECT(kasa_umb15_model);
PC_DATA_OBJECT(e_umb16_model);
PC_DATA_OBJECT(kasa_umb16_model);
PC_DATA_OBJECT(e_umb17_model);
PC_DATA_OBJECT(kasa_umb17_model);
PC_DATA_OBJECT(e_umb18_model);
PC_DATA_OBJECT(kasa_umb18_model);
PC_DATA_OBJECT(e_umb19_model);
PC_DATA_OBJECT(kasa_umb19_model);
PC_DATA_OBJECT(e_umb20_model);
PC_DATA_OBJECT(kasa_umb20_model);
PC_DATA_OBJECT(e_umb21_model);
PC_DATA_OBJECT(kasa_umb21_model);
PC_DATA_OBJECT(e_umb22_model);
PC_DATA_OBJECT(kasa_umb22_model);
PC_DATA_OBJECT(e_umb23_model);
PC_DATA_OBJECT(kasa_umb23_model);
PC_DATA_OBJECT(e_umb24_model);
PC_DATA_OBJECT(kasa_umb24_model);
PC_DATA_OBJECT(e_umb25_model);
PC_DATA_OBJECT(kasa_umb25_model);
PC_DATA_OBJECT(e_umb26_model);
PC_DATA_OBJECT(kasa_umb26_model);
PC_DATA_OBJECT(e_umb27_model);
PC_DATA_OBJECT(kasa_umb27_model);
PC_DATA_OBJECT(e_umb28_model);
PC_DATA_OBJECT(kasa_umb28_model);
PC_DATA_OBJECT(e_umb29_model);
PC_DATA_OBJECT(kasa_umb29_model);
PC_DATA_OBJECT(e_umb30_model);
PC_DATA_OBJECT(kasa_umb30_model);
PC_DATA_OBJECT(e_umb31_model);
PC_DATA_OBJECT(kasa_umb31_model);
PC_DATA_OBJECT(e_umb32_model);
PC_DATA_OBJECT(kasa_umb32_model);
// The pair shared by the design umbrellas. The canopy's palette and texture are supplied at draw
// time.
static Prop_model e_umb_w_model, kasa_umb_w_model;
PC_DATA_OBJECT(e_umb_w_model);
PC_DATA_OBJECT(kasa_umb_w_model);

namespace {

// Indexed directly by kind, and kCanopies must keep the same order or a handle would get another
// umbrella's canopy. Both limits checked before indexing, aTUMB_FIRST_DESIGN_KIND and
// aTUMB_DESIGN_ROW, must therefore not exceed 32.
const Prop_model* const kHandles[32] = {&e_umb01_model, &e_umb02_model, &e_umb03_model, &e_umb04_model, &e_umb05_model, &e_umb06_model, &e_umb07_model, &e_umb08_model, &e_umb09_model, &e_umb10_model, &e_umb11_model, &e_umb12_model, &e_umb13_model, &e_umb14_model, &e_umb15_model, &e_umb16_model, &e_umb17_model, &e_umb18_model, &e_umb19_model, &e_umb20_model, &e_umb21_model, &e_umb22_model, &e_umb23_model, &e_umb24_model, &e_umb25_model, &e_umb26_model, &e_umb27_model, &e_umb28_model, &e_umb29_model, &e_umb30_model, &e_umb31_model, &e_umb32_model};
const Prop_model* const kCanopies[32] = {&kasa_umb01_model, &kasa_umb02_model, &kasa_umb03_model, &kasa_umb04_model, &kasa_umb05_model, &kasa_umb06_model, &kasa_umb07_model, &kasa_umb08_model, &kasa_umb09_model, &kasa_umb10_model, &kasa_umb11_model, &kasa_umb12_model, &kasa_umb13_model, &kasa_umb14_model, &kasa_umb15_model, &kasa_umb16_model, &kasa_umb17_model, &kasa_umb18_model, &kasa_umb19_model, &kasa_umb20_model, &kasa_umb21_model, &kasa_umb22_model, &kasa_umb23_model, &kasa_umb24_model, &kasa_umb25_model, &kasa_umb26_model, &kasa_umb27_model, &kasa_umb28_model, &kasa_umb29_model, &kasa_umb30_model, &kasa_umb31_model, &kasa_umb32_model};

// One key of a scale curve: p is the scale along the shaft (x), q the scale across it (y and z).
struct Key {
    f32 frame, p, q;
};
// The handle is hidden up to frame 7, reaches full thickness at half length by 11, pauses until 18
// and is full length at 22.
const Key kOpenHandle[] = {{0, 0, 0}, {7, 0, 0}, {11, 0.5f, 1}, {18, 0.5f, 1}, {22, 1, 1}, {26, 1, 1}};
const Key kOpenCanopy[] = {{0, 3, 0.15f}, {15, 3, 0.15f}, {22, 1, 1}, {26, 0.9f, 1}};
// Closing runs the other way: the handle drops to half length by frame 12 and is gone at 22.
const Key kCloseHandle[] = {{0, 1, 1}, {4, 1, 1}, {12, 0.5f, 1}, {15, 0.5f, 1}, {22, 0, 0}, {30, 0, 0}};
const Key kCloseCanopy[] = {{0, 1, 1}, {4, 1.2f, 1}, {12, 3, 0.15f}, {30, 3, 0.15f}};

// Indexed by mode. Each value for an animated mode matches the last key of its tables, so the
// clamp in the move stops exactly on the final shape.
const f32 kLastFrame[aTPR_MODE_NUM] = {0, 26, 30, 30, 26};

// Interpolates linearly between the two keys around the whole frame. For kOpenCanopy at frame
// 18.5, the frame becomes 18, between keys 15 and 22; g is 3/7, so p is about 2.14 and q about
// 0.51. Key frames must increase strictly, or the division would be by zero.
template <size_t N>
void scale_from(const Key (&keys)[N], f32 frame, xyz_t* out) {
    const s32 f = static_cast<s32>(frame);
    // At or past the last key the final shape holds, so the search below always has a key on each
    // side.
    if (f >= static_cast<s32>(keys[N - 1].frame)) {
        *out = {keys[N - 1].p, keys[N - 1].q, keys[N - 1].q};
        return;
    }
    // Stops at the first key whose frame is not below f. Starting at 1 keeps keys[k - 1] valid.
    size_t k = 1;
    while (k < N - 1 && static_cast<s32>(keys[k].frame) < f) k++;
    const f32 from = static_cast<f32>(static_cast<s32>(keys[k - 1].frame));
    const f32 g = static_cast<f32>(static_cast<s32>(f - from)) / (keys[k].frame - keys[k - 1].frame);
    const f32 p = keys[k - 1].p + g * (keys[k].p - keys[k - 1].p);
    const f32 q = keys[k - 1].q + g * (keys[k].q - keys[k - 1].q);
    *out = {p, q, q};
}

// The cast relies on the Prop_actor being the first member of TUmbrella_actor.
TUmbrella_actor* umb_of(Prop_actor* p) { return reinterpret_cast<TUmbrella_actor*>(p); }

// Declared early because of a cycle: aTUMB_wait calls setup, setup reads kProcs, and kProcs holds
// aTUMB_wait.
bool setup(Prop_actor* p, s32 mode, Game_play* play);

// The draw sets drawn_once after it stores the hand's world position, so the opening sound starts
// from the right place. The mode changes inside aTPR_move_common, so the same move already
// advances the opening to frame 0.5.
void aTUMB_wait(Prop_actor* p, Game_play* play) {
    if (p->tool.drawn_once == 1) setup(p, aTPR_MODE_TAKEOUT, play);
}

// Modes 1, 2 and 4 need no process, since aTUMB_actor_move does their timing.
const Prop_proc kProcs[aTPR_MODE_NUM] = {aTUMB_wait, aTPR_none, aTPR_none, aTPR_destruct, aTPR_none};

bool setup(Prop_actor* p, s32 mode, Game_play*) {
    if (!aTPR_setupAction(p, kProcs, mode, false)) return false;
    TUmbrella_actor* u = umb_of(p);
    if (mode == aTPR_MODE_TAKEOUT) sAdo_OngenTrgStart(aTUMB_OPEN_SOUND, &p->tool.actor.world.position);
    if (mode == aTPR_MODE_PUTAWAY) sAdo_OngenTrgStart(aTUMB_CLOSE_SOUND, &p->tool.actor.world.position);
    // Each new mode starts its curve from the beginning, so a put-away requested halfway through
    // opening starts from the fully open shape.
    u->frame = 0.0f;
    // A held umbrella skips the animation: 26 is the last opening frame, and it is reported open
    // at once.
    if (mode == aTPR_MODE_HELD) {
        u->frame = 26.0f;
        u->open_finished = 1;
    }
    return true;
}

void aTUMB_actor_ct(Actor* actor, Game_play* play) {
    Prop_actor* p = reinterpret_cast<Prop_actor*>(actor);
    // Uses the mode the holder already asked for, so an umbrella can begin waiting, opening or
    // held.
    setup(p, p->tool.request_mode, play);
}

void aTUMB_actor_move(Actor* actor, Game_play* play) {
    TUmbrella_actor* u = reinterpret_cast<TUmbrella_actor*>(actor);
    if (!aTPR_move_common(&u->prop, play, setup)) return;
    const s32 mode = u->prop.mode;
    // Also keeps the mode within kLastFrame before it is used as an index.
    if (mode == aTPR_MODE_DESTRUCT || mode < 0 || mode >= aTPR_MODE_NUM) return;
    // At half a frame per move, opening takes 52 moves to reach 26 and closing 60 to reach 30.
    u->frame += 0.5f;
    if (u->frame > kLastFrame[mode]) u->frame = kLastFrame[mode];
    // Becomes 1 only on the move that reaches frame 26; the other modes leave the flag as it was.
    if (mode == aTPR_MODE_TAKEOUT) u->open_finished = u->frame >= kLastFrame[mode] ? 1 : 0;
    aTUMB_calc_scale(mode, u->frame, &u->handle_scale, &u->canopy_scale);
}

// The design a design umbrella shows: the player's own, else one of the
// tailor's four umbrella designs.
const Original_data* design_of(const Actor* actor, s32 kind) {
    // The mask keeps the index within 0 to 7. The player's designs are read from now_private,
    // whichever player actor is the parent.
    const s32 n = kind - aTUMB_FIRST_DESIGN_KIND;
    if (actor->parent != nullptr && actor->parent->part == ACTOR_PART_PLAYER) {
        Private_info* priv = common_data.now_private;
        return priv != nullptr ? reinterpret_cast<const Original_data*>(priv->design[n & 7]) : nullptr;
    }
    Original_data* town = mNW_town_designs();
    // The low two bits of the kind choose entry 4 to 7; a kind whose low bits are 01 takes entry
    // 5.
    return town != nullptr ? &town[4 + (kind & 3)] : nullptr;
}

void aTUMB_actor_draw(Actor* actor, Game_play* play) {
    TUmbrella_actor* u = reinterpret_cast<TUmbrella_actor*>(actor);
    Tool_actor* t = &u->prop.tool;
    // Without a holder drawn this frame and a matrix from it, nothing is shown, and there is no
    // fallback to the umbrella's own position. drawn_once stays unset too, so a waiting umbrella
    // does not start to open unseen.
    if (actor->parent == nullptr || !actor->parent->drawn || t->matrix_set == 0) return;
    const s32 kind = t->tool_name;
    if (kind < 0 || kind >= aTUMB_FIRST_DESIGN_KIND + 8) return;
    Matrix_put(&t->matrix);
    Matrix_Position_Zero(&actor->world.position);
    t->matrix_set = 0;
    t->drawn_once = 1;
    Graph* graph = play->game.graph;
    _texture_z_light_fog_prim_npc(graph);
    const bool design = kind >= aTUMB_FIRST_DESIGN_KIND;
    // 0xC000 is three quarters of a turn, the same as a quarter turn backward about y.
    Matrix_rotateXYZ(0, static_cast<s16>(0xC000), 0, 1);
    Matrix_scale(u->handle_scale.x, u->handle_scale.y, u->handle_scale.z, 1);
    aTPR_call_model(graph, design ? e_umb_w_model.l : kHandles[kind]->l);
    // Applied on top of the handle's scale, so the canopy rides on the shaft: at half length it
    // sits 2250 units along, not 4500. Its own scale is multiplied in the same way; at opening
    // frame 15 its length is 0.5 times 3, or 1.5. While the handle's scale is 0, the canopy is
    // hidden with it.
    Matrix_translate(4500.0f, 0.0f, 0.0f, 1);
    Matrix_scale(u->canopy_scale.x, u->canopy_scale.y, u->canopy_scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    // The handle is already in the buffer by now, so a full buffer costs only the canopy.
    if (m == nullptr) return;
    THA_GA* buf = gfx_buf_opaque(graph);
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    if (design) {
        const Original_data* d = design_of(actor, kind);
        // With no design record the canopy is left out, as its list would have no palette or
        // texture of its own to use.
        if (d == nullptr) return;
        gfx_buf_append(buf, 0xDB060020u, gfx_addr(mNW_PaletteIdx2Palette(d->palette)));
        gfx_buf_append(buf, 0xDB060024u, gfx_addr(d->texture));
    }
    gfx_buf_append(buf, 0xDE000000u, gfx_addr(design ? kasa_umb_w_model.l : kCanopies[kind]->l));
}

}  // namespace

// Gives the lists to callers outside the actor. aTUMB_DESIGN_ROW selects the shared design pair,
// and a row outside the tables returns null, which the caller must check.
const Gfx* aTUMB_model_list(s32 row, bool canopy) {
    if (row == aTUMB_DESIGN_ROW) return canopy ? kasa_umb_w_model.l : e_umb_w_model.l;
    if (row < 0 || row >= aTUMB_DESIGN_ROW) return nullptr;
    return canopy ? kCanopies[row]->l : kHandles[row]->l;
}

// Keeps no state, so a caller can ask for the shape at any frame. Modes 2 and 3 use the closing
// keys and every other mode the opening ones; mode 0 at frame 0 thus gives a handle of scale 0.
void aTUMB_calc_scale(s32 mode, f32 frame, xyz_t* handle, xyz_t* canopy) {
    if (mode == aTPR_MODE_PUTAWAY || mode == aTPR_MODE_DESTRUCT) {
        scale_from(kCloseHandle, frame, handle);
        scale_from(kCloseCanopy, frame, canopy);
    } else {
        scale_from(kOpenHandle, frame, handle);
        scale_from(kOpenCanopy, frame, canopy);
    }
}

// The instance size must be that of TUmbrella_actor, since the frame counter and both scales lie
// beyond the shared Prop_actor part.
Actor_profile actor_profile_47 = {
    47, ACTOR_PART_BG, 0, 0x30, 0, 28, {}, sizeof(TUmbrella_actor),
    aTUMB_actor_ct, aTPR_actor_none, aTUMB_actor_move, aTUMB_actor_draw, nullptr,
};
