// The fish-shadow manager: nine fish records driven once a frame, culled when
// the player leaves them behind, drawn as shadows (the one on the line as a
// model), and the clip through which the rest of the game makes, scares and
// finds them.
#include "ac_gyoei.h"

#include "actor/field_actors/ac_uki.h"
#include "actors/m_clip.h"
#include "collision/m_actor_shadow.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include "player_records/m_private_types.h"

u32 mFI_BkNum2BlockKind(s32 block_x, s32 block_z);
s32 mFI_Wpos2BlockNum(s32* block_x, s32* block_z, xyz_t wpos);

// Set by the manager's constructor and cleared by its destructor. While it is null the clip's
// lookups find nothing, make_gyoei returns 0, and the two scare checks return at once.
Actor* aGYO_ctrlActor = nullptr;

// size class, search index, bite index
s16 gyoei_type[aGYO_KIND_NUM][4] = {
    {1, 3, 4, 0}, {2, 3, 2, 0}, {4, 2, 3, 0}, {4, 2, 3, 0}, {4, 3, 4, 0}, {1, 3, 3, 0}, {3, 2, 2, 0},
    {4, 1, 1, 0}, {1, 4, 4, 0}, {5, 2, 4, 0}, {5, 2, 1, 0}, {4, 2, 3, 0}, {3, 3, 3, 0}, {1, 3, 3, 0},
    {0, 2, 1, 0}, {0, 3, 3, 0}, {0, 3, 3, 0}, {1, 2, 1, 0}, {1, 1, 1, 0}, {4, 1, 1, 0}, {3, 2, 2, 0},
    {5, 1, 1, 0}, {4, 2, 1, 0}, {0, 2, 3, 0}, {1, 4, 3, 0}, {3, 3, 2, 0}, {2, 1, 1, 0}, {1, 2, 4, 0},
    {1, 2, 2, 0}, {0, 2, 3, 0}, {0, 2, 3, 0}, {6, 2, 0, 0}, {1, 4, 4, 0}, {0, 4, 3, 0}, {0, 2, 2, 0},
    {3, 2, 4, 0}, {4, 3, 2, 0}, {4, 2, 1, 0}, {4, 2, 0, 0}, {6, 1, 1, 0}, {3, 2, 2, 0}, {4, 1, 1, 0},
    {3, 3, 2, 0}, {6, 1, 0, 0}, {4, 2, 2, 0}, {4, 3, 2, 0}, {0, 1, 1, 0}, {3, 3, 3, 0}, {7, 1, 0, 0},
    {0, 1, 0, 0}, {3, 1, 0, 0}, {4, 1, 0, 0}, {4, 1, 0, 0},
};
// kind:                                    0 1 2 3 4 5 6 7 8 9 10 ...
const u8 aGYO_prog_type[aGYO_KIND_NUM] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1,
                                          1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1};
// Chooses the model's animation in draw_fish: 1 is a 16-draw cycle, 2 is a 32-draw cycle, and 0
// (kinds 48 to 52) holds frame 0.
const u8 aGYO_anime_ptn[aGYO_KIND_NUM] = {1, 2, 2, 2, 2, 1, 2, 2, 1, 2, 2, 2, 2, 1, 1, 2, 1, 1,
                                          1, 2, 2, 2, 2, 1, 1, 2, 2, 1, 1, 1, 1, 2, 1, 1, 1, 1,
                                          2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2, 0, 0, 0, 0, 0};
// Subtracted from the world height when the model is drawn; the shadow does not use it.
const f32 aGYO_hosei_y[aGYO_KIND_NUM] = {
    0.0f, 0.0f, 2.2f, 2.2f, 2.2f, 0.0f, 1.5f, 2.2f, 0.0f, 2.2f, 2.2f, 2.2f, 1.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 2.2f, 1.5f, 2.2f, 1.5f, 0.0f, 0.0f, 2.2f, 2.2f, 0.0f, 0.0f, 0.0f, 0.0f, 2.2f, 0.0f, 0.0f, 0.0f, 0.0f,
    0.0f, 0.0f, 0.0f, 2.2f, 0.0f, 0.0f, 0.0f, 2.2f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};

const f32 aGYO_shadow_scale[aGYO_SIZE_CLASS_NUM] = {0.3f, 0.4f, 0.5f, 0.5f, 0.6f, 0.8f, 1.2f, 10.0f};
// Multiplies the ripple's countdown in position_move. The 0 for class 7 stops it, so a fish of
// that size_type stays on ripple frame 19.
const f32 aGYO_dec_step[aGYO_SIZE_CLASS_NUM] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.0f};
// The ripple counts down from frame 19 to 0, and these pairs change between frames 15 and 14, 10
// and 9, 5 and 4, and 0 and 19. Only one texture of the pair changes each time, and aGYO_prim_f is
// at 255, 0, 255 and 0 on the frame just after the change. Keep the two tables in step, or the
// shadow will jump.
const u8 aGYO_2tile_texture_idx[20][2] = {{0, 3}, {0, 3}, {0, 3}, {0, 3}, {0, 3}, {2, 3}, {2, 3},
                                          {2, 3}, {2, 3}, {2, 3}, {2, 1}, {2, 1}, {2, 1}, {2, 1},
                                          {2, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}, {0, 1}};
const u8 aGYO_prim_f[20] = {51, 102, 153, 204, 255, 204, 153, 102, 51, 0,
                            51, 102, 153, 204, 255, 204, 153, 102, 51, 0};

// Two rows of five, the second for a rod type of 1 from aGYO_get_uki_type. Column 4 of that row is
// entry 1 x 5 + 4 = 9, which gives 60 here, 180 in the angle table and 60 in the bite-time table.
const f32 aGYO_search_area[10] = {40.0f, 40.0f, 40.0f, 50.0f, 60.0f, 40.0f, 40.0f, 40.0f, 50.0f, 60.0f};
const f32 aGYO_search_angle[10] = {3.0f, 7.0f, 30.0f, 50.0f, 180.0f, 7.5f, 15.0f, 40.0f, 60.0f, 180.0f};
const f32 aGYO_bite_time[10] = {8.0f, 10.0f, 12.0f, 15.0f, 45.0f, 11.0f, 12.0f, 13.0f, 18.0f, 60.0f};

// The models and textures are game data objects; each list only ends until
// the game data fills it, and keeps the address of a vertex block beside it
// in its first word. Only the kinds whose model names are known have
// their own objects; the others share the empty list.
#define aGYO_MODEL_VERTICES 16
// The first command is an end-of-list, so calling a list that has not been filled draws nothing
// and returns. Its second word, which that command ignores, is free to carry the vertex address.
// The vertices are registered under the list's name with _v added.
#define aGYO_MODEL(name)                                                                                \
    alignas(16) Vtx name##_v[aGYO_MODEL_VERTICES] = {};                                                 \
    static const PCDataObjectRegistration name##_v_registration(name##_v, sizeof(name##_v), 0, #name "_v"); \
    alignas(16) Gfx name[32] = {{static_cast<u64>(0xDF000000u), static_cast<u64>(gfx_addr(name##_v))}}; \
    PC_DATA_OBJECT(name)
#define aGYO_TEXTURE(name)           \
    alignas(32) u8 name[0x800] = {}; \
    PC_DATA_OBJECT(name)

aGYO_MODEL(act_gyoei02_00_modelT);
aGYO_MODEL(act_f01_funa_aT_model);
aGYO_MODEL(act_f01_funa_bT_model);
aGYO_MODEL(act_f01_funa_cT_model);
aGYO_MODEL(act_f28_akikanT_model);
aGYO_MODEL(act_f30_nagagutuT_model);
aGYO_MODEL(act_f29_petT_model);
aGYO_TEXTURE(act_gyoei02_0_int_i4);
aGYO_TEXTURE(act_gyoei02_1_int_i4);
aGYO_TEXTURE(act_gyoei02_2_int_i4);
aGYO_TEXTURE(act_gyoei02_3_int_i4);

namespace {

// Indexed by the values 0 to 3 held in aGYO_2tile_texture_idx.
u8* const texture_table[4] = {act_gyoei02_0_int_i4, act_gyoei02_1_int_i4, act_gyoei02_2_int_i4,
                              act_gyoei02_3_int_i4};

const Gfx* carp_model(s32 frame) {
    return frame == 0 ? act_f01_funa_aT_model : frame == 1 ? act_f01_funa_bT_model : act_f01_funa_cT_model;
}

// A kind whose model is not known is drawn as the crucian carp rather than
// not at all; the log names each such kind once.
bool fallback_named[aGYO_KIND_NUM] = {};

// Indexes fallback_named without a range check, so the kind must already be valid; aGYO_model sees
// to that. Kinds 49 to 51 have a single model and ignore the frame.
const Gfx* frame_model(s32 kind, s32 frame) {
    switch (kind) {
    case 0: return carp_model(frame);
    case 49: return act_f28_akikanT_model;
    case 50: return act_f30_nagagutuT_model;
    case 51: return act_f29_petT_model;
    default:
        // This runs for each draw of the fish, so without the flag the log would get a line per
        // frame.
        if (!fallback_named[kind]) {
            fallback_named[kind] = true;
            pc_log("[PC] fish: kind %d has no model of its own; drawn as the crucian carp\n", kind);
        }
        return carp_model(frame);
    }
}

}  // namespace

#define aGYO_CARP act_f01_funa_aT_model
// Holds one still model a kind, where frame_model picks one of three for the carp. A kind given
// its own model needs changing in both places.
Gfx* aGYO_displayList[aGYO_KIND_NUM] = {
    aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP,
    aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP,
    aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP,
    aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP,
    aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP,
    aGYO_CARP, aGYO_CARP, aGYO_CARP, aGYO_CARP, act_f28_akikanT_model, act_f30_nagagutuT_model, act_f29_petT_model,
    aGYO_CARP};
#undef aGYO_CARP

bool aGYO_kind_valid(s32 kind) { return kind >= 0 && kind < aGYO_KIND_NUM; }

// Returns 0 for an invalid kind as well as for real class 0 kinds, so a caller that must tell them
// apart has to ask aGYO_kind_valid first.
s32 aGYO_size_class(s32 kind) {
    if (!aGYO_kind_valid(kind)) return 0;
    const s32 c = gyoei_type[kind][0];
    return c >= 0 && c < aGYO_SIZE_CLASS_NUM ? c : 0;
}

// Checks both arguments before any table is indexed. On null, draw_fish leaves out the model call.
const Gfx* aGYO_model(s32 kind, s32 frame) {
    if (!aGYO_kind_valid(kind) || frame < 0 || frame > 2) return nullptr;
    return frame_model(kind, frame);
}

// With no current player record the answer is 0, the same as for any other item in hand.
s32 aGYO_get_uki_type(void) {
    const Private_info* priv = common_data.now_private;
    return priv != nullptr && priv->equip == 0x223C ? 1 : 0;
}

namespace {

// Static storage shared by whichever manager is running: the constructor refills it, and the
// destructor only empties the clip slot that points at it.
Gyoei_clip clip;

// The cast holds because Actor is the first member of Gyoei_ctrl_actor. Gyoei_actor has the same
// layout rule, which lets a program be handed a plain Actor pointer, so keep both members first.
Gyoei_ctrl_actor* manager() { return reinterpret_cast<Gyoei_ctrl_actor*>(aGYO_ctrlActor); }

void nothing(Actor*, Game_play*) {}
// Gives action_proc a callable value from set-up onwards, before a program chooses a real action.
void no_action(Gyoei_actor*, Game_play*) {}

// The profile every fish record is set up from: the manager alone drives it.
Actor_profile dummy_profile = {
    GYOEI_PROFILE, ACTOR_PART_BG, 0, 0x30, 0, 3, {}, sizeof(Actor), nothing, nothing, nothing, nothing, nullptr,
};

// Indexed by aGYO_prog_type. The chosen init routine is installed as the fish's move, so it runs
// from the manager's frame and not during creation.
const mActor_proc program_dlftbl[2] = {aGTT_actor_init, aGKK_actor_init};

// Works from the present world position, not from the block stored at creation, so a fish that has
// swum across a border counts in its new block. A position outside the block map matches nothing.
bool in_block(const Gyoei_actor& f, s32 bx, s32 bz) {
    s32 x = -1, z = -1;
    if (!mFI_Wpos2BlockNum(&x, &z, f.actor.world.position)) return false;
    return x == bx && z == bz;
}

// Needs a valid kind and block numbers already filled in, as aGYO_make_gyoei does before calling;
// the kind indexes the program table unchecked.
void setup(Gyoei_actor* f, const Gyoei_make_data* data) {
    Game_play* play = data->game;
    // A reused slot still holds the last fish's data, because aGYO_destruct only clears a few
    // fields. Zeroing also starts the ripple, animation and wiggle counters at 0.
    std::memset(f, 0, sizeof(*f));
    f->exist = 1;
    f->draw_type = 0;
    f->type = data->type;
    f->action_proc = no_action;
    f->bg_range = 40.0f;
    f->bg_flag = 1;
    Actor* a = &f->actor;
    Actor_init_actor_class(a, &dummy_profile, nullptr, play, 3, data->position.x, data->position.y,
                           data->position.z, 0, 0, 0, static_cast<s8>(data->block_x), static_cast<s8>(data->block_z),
                           -1, 0, 0);
    Shape_Info_init(a, 0.0f, mAc_ActorShadowCircle, 5.0f, 5.0f);
    a->shape_info.shadow_size_rate = 0.6f;
    a->world = a->home;
    a->shape_info.rot = a->world.angle;
    Actor_world_to_eye(a, 0.0f);
    a->last_world_pos = a->world.position;
    a->cull_width = 350.0f;
    a->cull_height = 700.0f;
    a->cull_distance = 1000.0f;
    a->cull_radius = 350.0f;
    // In blocks with this kind bit the fish skips the manager's background collision check, which
    // tests bit 0 of bg_flag.
    if (mFI_BkNum2BlockKind(data->block_x, data->block_z) & 0x400000) f->bg_flag &= ~1;
    // The whale gets wider culling bounds than the other kinds and a fainter shadow, 50 against
    // 120.
    if (data->type == aGYO_KIND_WHALE) {
        f->alpha = 50;
        a->cull_width = 450.0f;
        a->cull_radius = 450.0f;
    } else {
        f->alpha = 120;
    }
    // Must come before the kind is rewritten below. Kind 52 selects program 1, while kind 22,
    // which it turns into, would select program 0: the fish keeps the sea program but is otherwise
    // treated as kind 22.
    a->move = program_dlftbl[aGYO_prog_type[data->type]];
    if (f->type == aGYO_KIND_RIVER_MOUTH_SAKE) f->type = aGYO_KIND_SAKE;
    a->drawn = 1;
}

// Moves the fish one step and advances its ripple. The old position is saved first, so
// last_world_pos holds where the fish stood before this step.
void position_move(Gyoei_actor* f) {
    Actor* a = &f->actor;
    a->last_world_pos = a->world.position;
    // The counter starts at 0, jumps to 19 on the first step, then falls by 0.5 a step: 19, 18.5,
    // 18 and so on to 0, after which it jumps again. With a step factor of 1 the cycle is 39
    // manager frames long.
    if (f->ripple_count <= 0.0f) {
        f->ripple_count += 19.0f;
    } else {
        const s32 c = f->size_type >= 0 && f->size_type < aGYO_SIZE_CLASS_NUM ? f->size_type : 0;
        f->ripple_count -= 0.5f * aGYO_dec_step[c];
    }
    chase_f(&a->speed, f->target_speed, 0.5f * f->speed_step);
    Actor_position_moveF(a);
}

// Looks at all live fish, including the one being driven, so the fish at the float gets FLOAT_BUSY
// as well. It is asked again for each fish, so a change made by a lower slot's program is seen by
// higher slots in the same frame.
bool any_at_float(const Gyoei_ctrl_actor* m) {
    for (const Gyoei_actor& f : m->fish) {
        if (f.exist == 1 && (f.gyo_flags & aGYO_FLAG_AT_FLOAT)) return true;
    }
    return false;
}

// Refreshes the visibility flag and may destroy the fish, so the caller has to test exist again
// afterwards.
void cull_check(Gyoei_actor* f, Game_play* play) {
    Actor* a = &f->actor;
    Skin_Matrix_PrjMulVector(&play->projection_view_mtx, &a->world.position, &a->projected_pos, &a->projected_w);
    if (Actor_draw_actor_no_culling_check(a)) {
        a->flags |= ACTOR_STATE_NO_CULL;
        return;
    }
    a->flags &= ~static_cast<u32>(ACTOR_STATE_NO_CULL);
    Actor* player = get_player_actor_withoutCheck(play);
    // Without a player the distance is 0, which keeps the fish.
    const f32 dist = player != nullptr ? search_position_distanceXZ(&a->world.position, &player->world.position)
                                       : 0.0f;
    // Block numbers were narrowed to s8 at set-up, so the table's numbers are narrowed the same
    // way before comparing.
    const bool current = a->block_x == static_cast<s8>(play->block_table.block_x) &&
                         a->block_z == static_cast<s8>(play->block_table.block_z);
    // An unseen fish goes only when all three hold: more than 600 units from the player, outside
    // the current block, and not in a block that seamless drawing counts as near.
    if (dist > 600.0f && !current && !mFI_SeamlessNear(a->block_x, a->block_z)) aGYO_destruct(f, play);
}

// Clearing exist is enough to empty a record, since setup wipes the rest when the slot is taken.
void aGYO_actor_ct(Actor* actor, Game_play*) {
    Gyoei_ctrl_actor* m = reinterpret_cast<Gyoei_ctrl_actor*>(actor);
    for (Gyoei_actor& f : m->fish) f.exist = 0;
    for (s32 i = 0; i < 4; i++) {
        m->release_flag[i] = 0;
        m->release_type[i] = -1;
    }
    aGYO_ctrlActor = actor;
    std::memset(&clip, 0, sizeof(clip));
    clip.make_gyoei = aGYO_make_gyoei;
    clip.destruct = aGYO_destruct;
    clip.ballcheck = aGYO_ballcheck;
    clip.hitcheck = aGYO_hitcheck;
    clip.chk_live_gyoei = aGYO_chk_live_gyoei;
    clip.search_near_gyoei = aGYO_search_near_gyoei;
    // Published last, once the manager pointer and all the routines are in place, because callers
    // take a filled slot as leave to call.
    CLIP(CLIP_GYOEI) = &clip;
}

// Destroys the live fish first so that their collision pipes are released while play is still at
// hand.
void aGYO_actor_dt(Actor* actor, Game_play* play) {
    Gyoei_ctrl_actor* m = reinterpret_cast<Gyoei_ctrl_actor*>(actor);
    for (Gyoei_actor& f : m->fish) {
        if (f.exist) aGYO_destruct(&f, play);
    }
    CLIP(CLIP_GYOEI) = nullptr;
    // Cleared only if it still names this manager, so a newer one's pointer survives.
    if (aGYO_ctrlActor == actor) aGYO_ctrlActor = nullptr;
}

// For each live fish the order is movement, collision, float and model flags, program, culling,
// removal. The program therefore sees this frame's position and flags.
void aGYO_actor_move(Actor* actor, Game_play* play) {
    Gyoei_ctrl_actor* m = reinterpret_cast<Gyoei_ctrl_actor*>(actor);
    for (Gyoei_actor& f : m->fish) {
        if (f.exist != 1) continue;
        Actor* a = &f.actor;
        a->flags &= ~static_cast<u32>(ACTOR_STATE_FRAME_CLEARED);
        // NO_CULL is the answer cull_check gave last frame. A fish with neither flag stands still
        // and its program does not run, but it is still tested below, so it can come back into
        // view or be removed.
        if (a->flags & (ACTOR_STATE_NO_MOVE_WHILE_CULLED | ACTOR_STATE_NO_CULL)) {
            position_move(&f);
            if (f.bg_flag & 1) mCoBG_BgCheckControll(nullptr, a, 1, 0, 0, f.bg_range, 0.0f);
            if (any_at_float(m)) f.gyo_flags |= aGYO_FLAG_FLOAT_BUSY;
            else f.gyo_flags &= ~aGYO_FLAG_FLOAT_BUSY;
            // Handled before the program runs, so a fish whose program asks for the model is still
            // a shadow in that frame's draw and changes in the next frame.
            if (f.gyo_flags & aGYO_FLAG_WANT_MODEL) {
                f.gyo_flags = static_cast<u16>((f.gyo_flags & ~aGYO_FLAG_WANT_MODEL) | aGYO_FLAG_MODEL);
                for (Gyoei_actor& g : m->fish) {
                    if (g.exist == 1 && (g.gyo_flags & aGYO_FLAG_MODEL)) {
                        g.draw_type = 1;
                        break;
                    }
                }
            }
            if (a->move != nullptr) a->move(a, play);
            // The program may have destroyed its own fish, and a dead record must not go on to
            // culling.
            if (f.exist != 1) continue;
            Actor_world_to_eye(a, 0.0f);
        }
        cull_check(&f, play);
        if (f.exist != 1) continue;
        // Lets a program ask for removal and still finish its work on the record, which is
        // destroyed only here.
        if (f.gyo_flags & aGYO_FLAG_REMOVE) {
            f.gyo_flags &= ~aGYO_FLAG_REMOVE;
            aGYO_destruct(&f, play);
        }
    }
}

// Draws the fish as a model. The wiggle and animation counters advance here and not in the move,
// so they stop while the fish is not drawn, and a second draw in one frame would double their
// speed.
void draw_fish(Gyoei_actor* f, Game_play* play) {
    Actor* a = &f->actor;
    const s32 kind = f->type;
    if (!aGYO_kind_valid(kind)) return;
    Matrix_translate(a->world.position.x, a->world.position.y - aGYO_hosei_y[kind], a->world.position.z, 0);
    Matrix_mult(&play->billboard_mtxf, 1);
    const s32 ptn = aGYO_anime_ptn[kind];
    // The kind limit keeps the junk items, 49 to 51, from wiggling on the line.
    if (kind <= aGYO_KIND_WHALE && (f->gyo_flags & aGYO_FLAG_FLAPPING)) {
        if (f->wiggle_time != 0) f->wiggle_time--;
        if (f->wiggle_time != 0) {
            // One swing is just under half a sine wave. Pattern 1 sets the time to 9 and so gets 8
            // steps of 3640, 29120 in all; the others get 11 steps of 2730, 30030 in all. Half a
            // turn is 32768.
            f->wiggle_phase = static_cast<s16>(f->wiggle_phase + (ptn == 1 ? 3640 : 2730));
        } else {
            if (f->wiggle_wait != 0) f->wiggle_wait--;
            if (f->wiggle_wait == 0) {
                // The wait drawn here counts down only after the swing's time has run out, so it
                // is the pause that follows this swing. The starting phase of 0 or half a turn
                // decides to which side the fish swings.
                f->wiggle_wait = static_cast<s16>(15.0f * fqrand());
                f->wiggle_time = ptn == 1 ? 9 : 12;
                f->wiggle_phase = 2.0f * fqrand() < 1.0f ? 0 : static_cast<s16>(0x8000);
            }
        }
        // The swing peaks at 13 degrees; 182.04445 turns degrees into 65536ths of a turn, so the
        // peak is about 2366.
        f->wiggle_angle = static_cast<s16>(13.0f * sin_s(f->wiggle_phase) * 182.04445f);
        Matrix_RotateY(f->wiggle_angle, 1);
    }
    Matrix_scale(a->scale.x, a->scale.y, a->scale.z, 1);
    s32 frame = 0;
    // A flapping fish alternates rest and bursts. At rest it shows frame 0 while work1 counts
    // down; at 0 it draws work0, the number of animation cycles in the next burst, and work1, the
    // rest after it. A fish that is not flapping skips this and animates without pause.
    if ((f->gyo_flags & aGYO_FLAG_FLAPPING) && f->work0 <= 0) {
        if (f->work1 != 0) f->work1--;
        if (f->work1 == 0) {
            f->work0 = static_cast<s16>((1.0f + 3.0f * fqrand()) * 2.0f);
            f->work1 = static_cast<s16>((15.0f + 10.0f * fqrand2()) * 2.0f);
        }
    } else {
        f->anime_count++;
        if (ptn == 1) {
            static const u8 frames[16] = {1, 1, 1, 1, 0, 0, 0, 0, 2, 2, 2, 2, 0, 0, 0, 0};
            // A full cycle is 16 draws, four each of frames 1, 0, 2 and 0. Pattern 2 runs the same
            // sequence with eight draws each.
            if (f->anime_count > 15) {
                f->anime_count = 0;
                if (f->gyo_flags & aGYO_FLAG_FLAPPING) f->work0--;
            }
            frame = frames[f->anime_count];
        } else if (ptn == 2) {
            if (f->anime_count > 31) {
                f->anime_count = 0;
                if (f->gyo_flags & aGYO_FLAG_FLAPPING) f->work0--;
            }
            const s32 c = f->anime_count;
            frame = c < 8 ? 1 : c < 16 ? 0 : c < 24 ? 2 : 0;
        } else {
            f->anime_count = 0;
        }
    }
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_opaque(graph);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    // With no room for the matrix nothing is appended, since the model would be drawn with
    // whatever matrix came before.
    if (mtx == nullptr) return;
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(mtx));
    if (const Gfx* model = aGYO_model(kind, frame)) gfx_buf_append(buf, 0xDE000000u, gfx_addr(model));
    const xyz_t zero = {0.0f, 0.0f, 0.0f};
    mAc_UnagiActorShadow(a, play, &zero);
}

// The push and pull keep the caller's matrix, which the draw routines overwrite. Both buffers are
// prepared up front because models go to the opaque one and shadows to the translucent one.
void aGYO_actor_draw(Actor* actor, Game_play* play) {
    Gyoei_ctrl_actor* m = reinterpret_cast<Gyoei_ctrl_actor*>(actor);
    Graph* graph = play->game.graph;
    Matrix_push();
    _texture_z_light_fog_prim(graph);
    _texture_z_light_fog_prim_xlu(graph);
    for (Gyoei_actor& f : m->fish) {
        Actor* a = &f.actor;
        if (f.exist != 1 || a->drawn == 0) continue;
        const u32 need = ACTOR_STATE_NO_DRAW_WHILE_CULLED | ACTOR_STATE_NO_CULL;
        // Both bits must be set; testing for a non-zero result would let a culled fish through.
        if ((a->flags & need) != need) continue;
        if (f.draw_type == 1) {
            draw_fish(&f, play);
            continue;
        }
        if (f.gyo_flags & aGYO_FLAG_FADING) {
            // As the timer falls the shadow fades: 30 gives 120, the usual strength from set-up,
            // 20 gives 60, and 10 or less gives 0.
            s32 alpha = 6 * f.timer - 60;
            f.alpha = alpha < 0 ? 0 : alpha > 255 ? 255 : alpha;
        }
        s32 frame = static_cast<s32>(f.ripple_count);
        frame = frame < 0 ? 0 : frame > 19 ? 19 : frame;
        aGYO_draw_shadow(play, a, frame, f.alpha, static_cast<s16>(0x8000));
    }
    Matrix_pull();
}

}  // namespace

// Replaces the current matrix, so the caller must push and pull around it as the manager's draw
// does. A frame outside 0 to 19 draws nothing, as both ripple tables have 20 entries.
void aGYO_draw_shadow(Game_play* play, const Actor* a, s32 f, s32 alpha, s16 yaw_offset) {
    if (f < 0 || f > 19) return;
    Graph* graph = play->game.graph;
    THA_GA* buf = gfx_buf_translucent(graph);
    Matrix_translate(a->world.position.x, a->world.position.y, a->world.position.z, 0);
    Matrix_RotateX(a->shape_info.rot.x, 1);
    Matrix_RotateY(static_cast<s16>(a->shape_info.rot.y + yaw_offset), 1);
    Matrix_scale(a->scale.x * 0.4f, a->scale.y, a->scale.z, 1);
    TarnMtx* mtx = _Matrix_to_Mtx_new(graph);
    if (mtx == nullptr) return;
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(mtx));
    gfx_buf_append(buf, 0xDB060020u, gfx_addr(texture_table[aGYO_2tile_texture_idx[f][0]]));
    gfx_buf_append(buf, 0xDB060024u, gfx_addr(texture_table[aGYO_2tile_texture_idx[f][1]]));
    // The blend fraction goes in the low byte of the command word and the alpha in the low byte of
    // the next, leaving the colour black. The cast wraps, so 256 would become 0; callers must
    // clamp first.
    gfx_buf_append(buf, 0xFA000000u | aGYO_prim_f[f], static_cast<u8>(alpha));
    gfx_buf_append(buf, 0xDE000000u, gfx_addr(act_gyoei02_00_modelT));
}

// Returns 1 when a fish was made and 0 otherwise. The block numbers in the request are overwritten
// from its position, even if the request is then refused.
s32 aGYO_make_gyoei(Gyoei_make_data* data) {
    Gyoei_ctrl_actor* m = manager();
    if (m == nullptr || data == nullptr || data->game == nullptr) return 0;
    // A kind without tables (a pocket item, peer data) makes nothing.
    if (!aGYO_kind_valid(data->type)) return 0;
    s32 bx = 0, bz = 0;
    if (!mFI_Wpos2BlockNum(&bx, &bz, data->position)) return 0;
    data->block_x = bx;
    data->block_z = bz;
    // One live fish a block: a second request for the same block is refused even with slots free.
    if (aGYO_chk_live_gyoei(bx, bz, data->game)) return 0;
    // With seamless drawing off only slots 0 and 1 are filled, though the other routines still
    // look through all nine.
    const s32 limit = mFI_SeamlessActive() ? aGYO_SLOT_NUM : aGYO_SLOT_PLAIN;
    for (s32 i = 0; i < limit; i++) {
        Gyoei_actor& f = m->fish[i];
        if (f.exist != 0) continue;
        const s32 kind = data->type;
        setup(&f, data);
        s32 ux = -1, uz = -1;
        mFI_Wpos2UtNum_inBlock(&ux, &uz, data->position);
        pc_log("[PC] fish: kind %d block %d,%d unit %d,%d slot %d\n", kind, bx, bz, ux, uz, i);
        return 1;
    }
    return 0;
}

// Frees the slot by clearing exist; the rest of the record stays until setup reuses it. Pointers
// to the fish held elsewhere are not cleared here. Without play the collision pipe is not
// released.
void aGYO_destruct(Gyoei_actor* f, Game_play* play) {
    if (f == nullptr) return;
    f->exist = 0;
    f->gyo_flags = 0;
    if (play != nullptr) ClObjPipe_dt(play, &f->pipe);
}

// Decides afresh for each live fish: its escape flag is cleared and then set again if it is in
// range, so an earlier scare is lost if this position is too far away. The size is not used.
void aGYO_ballcheck(const xyz_t* pos, f32, s16 mode) {
    Gyoei_ctrl_actor* m = manager();
    if (m == nullptr || pos == nullptr) return;
    const f32 range = mode != 0 ? 30.0f : 150.0f;
    for (Gyoei_actor& f : m->fish) {
        if (f.exist != 1) continue;
        f.escape_flag = 0;
        if (search_position_distance(&f.actor.world.position, pos) < range) f.escape_flag = 1;
    }
}

// Only adds scares, unlike aGYO_ballcheck: a fish already escaping is left alone. A class outside
// 0 to 3, negative ones included, gets the widest range of 100.
void aGYO_hitcheck(const xyz_t* pos, s16 size_class) {
    Gyoei_ctrl_actor* m = manager();
    if (m == nullptr || pos == nullptr) return;
    const f32 range = size_class == 0 ? 70.0f : (size_class >= 1 && size_class <= 3) ? 85.0f : 100.0f;
    for (Gyoei_actor& f : m->fish) {
        if (f.exist != 1 || f.escape_flag == 1) continue;
        if (search_position_distance(&f.actor.world.position, pos) < range) f.escape_flag = 1;
    }
}

s32 aGYO_chk_live_gyoei(s32 block_x, s32 block_z, Game_play*) {
    Gyoei_ctrl_actor* m = manager();
    if (m == nullptr) return 0;
    for (const Gyoei_actor& f : m->fish) {
        if (f.exist == 1 && in_block(f, block_x, block_z)) return 1;
    }
    return 0;
}

Gyoei_actor* aGYO_search_near_gyoei(Game_play*, f32 x, f32 z) {
    Gyoei_ctrl_actor* m = manager();
    if (m == nullptr) return nullptr;
    // Compared with squared distances, so the search reaches about 905 units, the square root of
    // 819200. Height is ignored.
    f32 best = 819200.0f;
    Gyoei_actor* found = nullptr;
    for (Gyoei_actor& f : m->fish) {
        if (f.exist != 1) continue;
        const f32 dx = f.actor.world.position.x - x;
        const f32 dz = f.actor.world.position.z - z;
        const f32 d = dx * dx + dz * dz;
        // The strict test keeps the lower slot when two fish are equally near.
        if (d < best) {
            best = d;
            found = &f;
        }
    }
    return found;
}

// The instance size covers the whole manager, so the nine fish records are allocated with it and
// need no memory of their own.
Actor_profile Gyoei_Profile = {
    GYOEI_PROFILE, ACTOR_PART_CONTROL, 0, 0x30, 0, 3, {}, sizeof(Gyoei_ctrl_actor),
    aGYO_actor_ct, aGYO_actor_dt,      aGYO_actor_move, aGYO_actor_draw, nullptr,
};
// The profile table's row.
extern Actor_profile actor_profile_107 __attribute__((alias("Gyoei_Profile")));
