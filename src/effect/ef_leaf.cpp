// Falling leaves and petals, snow shaken off bushes, the young tree that
// shakes or is pulled up, a flower torn up, and the leaf that carries a
// furniture piece from the player's hand to its place in a room.
#include "ef_kind_common.h"
#include "services/m_lib.h"
#include "frame/m_common_data.h"

// Each effect kind here supplies an init that asks eEC_make_slot for a slot, a ct that fills it,
// an mv that advances it one step and a dw that appends its drawing commands; the records at the
// end bind them together. The state between calls lives in the slot: its vectors, timer, arg_a and
// arg_b, and a small work struct laid over its spare bytes. No mv changes the timer, yet the fades
// and cues expect it to run down toward 0. Kinds also start one another by number: the shaken tree
// requests leaves and snow, and the torn flower requests petals.
Gfx* aMR_IconNo2Gfx1(s32 icon);
Gfx* aMR_IconNo2Gfx2(s32 icon);

EF_MODEL(ef_s_yabu01_00_modelT);
EF_MODEL(ef_s_palm_modelT);
EF_MODEL(ef_s_cedar_modelT);
EF_MODEL(ef_s_tree01_00_modelT);
EF_MODEL(ef_f_tree01_00_modelT);
EF_MODEL(ef_w_yabu01_00_modelT);
EF_MODEL(ef_w_young_palm_modelT);
EF_MODEL(ef_s_young_palm_modelT);
EF_MODEL(ef_w_young_cedar_modelT);
EF_MODEL(ef_s_young_cedar_modelT);
EF_MODEL(ef_w_youngtree_00_modelT);
EF_MODEL(ef_f_youngtree_00_modelT);
EF_MODEL(ef_s_youngtree_00_modelT);
EF_MODEL(ef_hana01_pa_a_modelT);
EF_MODEL(ef_hana01_co_a_modelT);
EF_MODEL(ef_hana01_tu_a_modelT);
EF_MODEL(ef_hana01_ha_a_modelT);

namespace {

// Indexed by colour / 3, so the order matters: colours 0-2 use the first model, 3-5 the second,
// 6-8 the third and 9-11 the last.
const Gfx* const ef_hanabira_model_tbl[4] = {ef_hana01_pa_a_modelT, ef_hana01_co_a_modelT, ef_hana01_tu_a_modelT,
                                             ef_hana01_ha_a_modelT};

void none_mv(eEC_Effect*, Game*) {}
void none_dw(eEC_Effect*, Game*) {}

// A leaf or petal: its own spin and sway, laid out in the slot's bytes.
struct eBH_work {
    // The two spins are binary angles that wrap in 16 bits, so adding to them forever is harmless.
    s16 spin_x;
    s16 spin_z;
    // 0 while rising, 1 once flutter has seen the upward speed run out; it does not go back.
    s16 falling;
    // Angle of the sideways sway; a leaf keeps its random starting value until it falls.
    s16 phase;
    s16 tree;
    s16 small;
};
// The field order differs from eBH_work, which is why flutter takes pointers to the single fields
// instead of a work struct.
struct eHB_work {
    s16 model;
    s16 palette;
    s16 spin_x;
    s16 spin_z;
    s16 phase;
    s16 falling;
};

// Scale, turn and place in one matrix from the frame's buffer; false when
// there is no room.
bool srt_zxy(Game* game, s16 spin_x, s16 spin_z, f32 scale, const xyz_t& at) {
    // The matrix is stored at the tail of the opaque buffer although the command that loads it
    // goes to the translucent list. The size is counted in Gfx units, not bytes.
    Gfx* m = gfx_buf_tail(gfx_buf_opaque(game->graph), sizeof(TarnMtx) / sizeof(Gfx));
    if (m == nullptr) return false;
    TarnMtx* mtx = reinterpret_cast<TarnMtx*>(m);
    suMtxMakeSRT_ZXY(mtx, scale, scale, scale, spin_x, 0, spin_z, at.x, at.y, at.z);
    gfx_buf_append(eEC_xlu(game), 0xDA380003u, gfx_addr(mtx));
    return true;
}

void eBH_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    const s16 block[2] = {static_cast<s16>(arg_a < 0 ? -arg_a : arg_a), angle};
    // 51 is the number by which eYT_mv requests this kind.
    eEC_make_slot(51, pos, nullptr, game, block, item, prio, arg_a, arg_b);
}
void eBH_ct(eEC_Effect* e, Game*, const void*) {
    eBH_work* w = eEC_work<eBH_work>(e);
    f32 speed = 2.5f + 1.3f * fqrand();
    // The same random shift goes to x and z, so leaves start scattered along a diagonal line, not
    // over a square.
    const f32 d = 8.0f * fqrand() - 4.0f;
    e->position.x += d;
    e->position.z += d;
    e->offset = {0.0f, 0.0f, 0.0f};
    // arg_b is packed: bits 0-11 hold the style, bit 12 the small flag, bits 13-14 the tree and
    // bit 15 a short life. For example 0xC004 means style 4, tree 2, normal size, short life.
    const u16 b = static_cast<u16>(e->arg_b);
    const s32 style = b & 0xFFF;
    w->tree = (b >> 13) & 3;
    w->small = (b >> 12) & 1;
    // The base life is 20 or 60, and styles 1 to 6 add 20. The 0xC004 example therefore gets 40.
    e->timer = (b & 0x8000) ? 20 : 60;
    if (style >= 1 && style <= 6) e->timer += 20;
    if (style == 1) speed *= 1.5f;
    else if (style == 2 || style == 6) speed *= 1.8f;
    else if (style == 3) speed *= 1.6f;
    Effect_clip* clip = eEC_clip();
    if (style == 2 || style == 3 || style == 5 || style == 7) {
        clip->random_first_speed_proc(&e->velocity, speed, 32.0f, 32.0f);
    } else if (style == 4 || style == 6) {
        // These two styles take a random velocity directly and do not go through the clip's launch
        // cone.
        const f32 x = 2.0f * fqrand2();
        const f32 y = fqrand2();
        const f32 z = fqrand();
        e->velocity = {x, y, z};
    } else {
        clip->random_first_speed_proc(&e->velocity, speed, 20.0f, 20.0f);
    }
    w->falling = 0;
    // Random starting angles keep leaves made in the same frame from turning and swaying in step.
    w->phase = static_cast<s16>(qrand());
    w->spin_x = static_cast<s16>(qrand());
    w->spin_z = static_cast<s16>(qrand());
    // The small flag wins over the style's own size.
    const f32 s = w->small ? 0.007f : (style > 3 ? 0.0106f : 0.0102f);
    e->scale = {s, s, s};
    // The braking is a twentieth of the launch speed, so the climb lasts about 20 steps however
    // fast the leaf starts: a y speed of 2 loses 0.1 per step. flutter replaces this value when
    // the fall begins.
    e->acceleration = {0.0f, -0.05f * e->velocity.y, 0.0f};
}
// The flight of a leaf or petal: spinning up, then swaying down.
void flutter(eEC_Effect* e, s16* spin_x, s16* spin_z, s16* falling, s16* phase, bool slow_down, s16 rise_phase_step) {
    // Velocity is updated before position, so the first step already moves at the slowed speed.
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    if (*falling == 0) {
        *spin_x = static_cast<s16>(*spin_x + 640);
        *spin_z = static_cast<s16>(*spin_z + 640);
        *phase = static_cast<s16>(*phase + rise_phase_step);
        // A launch with no upward speed passes this test on the first step and goes straight to
        // falling.
        if (e->velocity.y <= 0.0f) {
            *falling = 1;
            // From here the pull is the same for each leaf or petal, no longer tied to its launch
            // speed.
            e->acceleration.y = -0.05f;
        }
    } else {
        // The sway goes into offset, which only drawing adds to the position, so it swings around
        // the flight path and never builds up. Opposite signs on x and z make it swing along a
        // diagonal. The phase gains 2560 a step, so one full swing takes about 26 steps.
        const f32 sway = 2.0f * sin_s(*phase);
        e->offset = {sway, 0.0f, -sway};
        if (slow_down) {
            // Two steps leave 0.95 of the sideways speed, so after 20 falling steps about 0.6 of
            // it remains.
            e->velocity.x *= 0.9746794f;
            e->velocity.z *= 0.9746794f;
        }
        *spin_x = static_cast<s16>(*spin_x + 1634);
        *spin_z = static_cast<s16>(*spin_z + 1634);
        *phase = static_cast<s16>(*phase + 2560);
    }
}
void eBH_mv(eEC_Effect* e, Game*) {
    eBH_work* w = eEC_work<eBH_work>(e);
    // Leaves slow down sideways while falling and hold their phase while rising; petals do the
    // opposite in both.
    flutter(e, &w->spin_x, &w->spin_z, &w->falling, &w->phase, true, 0);
}
void eBH_dw(eEC_Effect* e, Game* game) {
    const eBH_work* w = eEC_work<eBH_work>(e);
    u16** pal = mFI_GetFieldPal();
    if (pal == nullptr) return;
    const s32 style = static_cast<u16>(e->arg_b) & 0xFFF;
    // Only styles 4 and up draw with a palette, so missing entries do not stop the others.
    if (style >= 4 && (pal[9] == nullptr || pal[11] == nullptr)) return;
    // The leaf fades out over the last 28 counts of its timer.
    const u8 alpha = eEC_adjust_u8(e->timer, 0, 28, 0.0f, 255.0f);
    _texture_z_light_fog_prim_xlu(game->graph);
    xyz_t at;
    xyz_t_add(&e->position, &e->offset, &at);
    // Without its own matrix the model would be drawn with whichever one was loaded before, so
    // nothing more is appended.
    if (!srt_zxy(game, w->spin_x, w->spin_z, e->scale.x, at)) return;
    eEC_prim(game, 255, 255, 255, 255, alpha);
    if (style <= 3) {
        eEC_dl(game, ef_s_yabu01_00_modelT);
        return;
    }
    // Tree 0 takes palette 9, trees 1 and 2 share 10, and tree 3 takes 11. eYT_dw makes the same
    // choice, so leaves match the tree they fall from; keep the two in step.
    eEC_seg8(game, pal[w->tree == 0 ? 9 : (w->tree == 3 ? 11 : 10)]);
    if (w->tree == 1) eEC_dl(game, ef_s_palm_modelT);
    else if (w->tree == 2) eEC_dl(game, ef_s_cedar_modelT);
    else eEC_dl(game, style <= 5 ? ef_s_tree01_00_modelT : ef_f_tree01_00_modelT);
}

// ---------------------------------------------------------------- snow off a bush

void eBY_init(xyz_t pos, s32 prio, s16 angle, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(52, pos, nullptr, game, &angle, item, prio, arg_a, arg_b);
}
void eBY_ct(eEC_Effect* e, Game*, const void*) {
    e->timer = 60;
    // Here the shared shift goes to x and y, unlike the leaves' x and z.
    const f32 d = 6.0f * fqrand() - 3.0f;
    e->position.x += d;
    e->position.y += d;
    eEC_clip()->random_first_speed_proc(&e->velocity, 1.5f + 1.5f * fqrand(), 45.0f, 45.0f);
    // An arg_b of 1 discards the launch just chosen; the young tree's request passes 0 and keeps
    // it.
    if (e->arg_b == 1) {
        const f32 x = 2.0f * fqrand2();
        const f32 y = fqrand();
        const f32 z = fqrand();
        e->velocity = {x, y, z};
    }
    e->scale = {0.005f, 0.005f, 0.005f};
    e->acceleration = {0.0f, -0.125f, 0.0f};
}
void eBY_mv(eEC_Effect* e, Game*) {
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
}
void eBY_dw(eEC_Effect* e, Game* game) {
    // 60 minus the timer is the time already lived, so this 60 must match the one set in eBY_ct.
    // The snow starts to fade at 32 counts and is gone at 60.
    const u8 alpha = eEC_adjust_u8(static_cast<s16>(60 - e->timer), 32, 60, 200.0f, 0.0f);
    if (!eEC_sprite_matrix(game, e)) return;
    eEC_prim(game, 128, 40, 40, 40, alpha);
    eEC_dl(game, ef_w_yabu01_00_modelT);
}

// ---------------------------------------------------------------- young tree

struct eYT_work {
    // Read once at creation, so a change of season does not swap the model during the effect.
    s16 season;
    // Current lean as a binary angle, applied around the axis kept in the slot's offset.
    s16 sway;
    s16 phase;
};

void eYT_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(77, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eYT_ct(eEC_Effect* e, Game* game, const void*) {
    eYT_work* w = eEC_work<eYT_work>(e);
    e->scale = {0.0103f, 0.0095f, 0.0095f};
    // arg_a 1 and 2 are the pulled-up tree, tipping to opposite sides; other values shake it in
    // place, briefly for 3.
    if (e->arg_a == 1 || e->arg_a == 2) {
        // The hop climbs for 15 steps, since 0.75 / 0.05 = 15, to a little over 5 units, and then
        // drops below its start before the 40 counts are over.
        e->velocity = {0.0f, 0.75f, 0.0f};
        e->acceleration = {0.0f, -0.05f, 0.0f};
        e->timer = 40;
    } else {
        e->velocity = {0.0f, 0.0f, 0.0f};
        e->acceleration = {0.0f, 0.0f, 0.0f};
        e->timer = e->arg_a == 3 ? 14 : 82;
    }
    w->sway = 0;
    w->phase = 0;
    const Camera2& cam = eEC_play(game)->camera;
    xyz_t axis;
    // The lean axis runs from the point looked at to the camera, so the tree tips sideways on
    // screen. It is fixed here and does not follow later camera moves.
    xyz_t_sub(&cam.now.eye, &cam.now.center, &axis);
    const f32 len = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // If eye and centre coincide there is no direction to scale, and dividing by the length would
    // fail; the vertical axis stands in.
    if (len > 0.0f) xyz_t_mult_v(&axis, 1.0f / len);
    else axis = {0.0f, 1.0f, 0.0f};
    // offset holds a unit axis for this kind, not a displacement, so it must not be added to the
    // position.
    e->offset = axis;
    w->season = static_cast<s16>(common_data.time.season);
}
void eYT_mv(eEC_Effect* e, Game* game) {
    eYT_work* w = eEC_work<eYT_work>(e);
    xyz_t_add(&e->velocity, &e->acceleration, &e->velocity);
    xyz_t_add(&e->position, &e->velocity, &e->position);
    if (e->arg_a == 1) {
        // Over 40 steps this adds up to 15360, about 84 degrees, so the tree ends almost flat.
        w->sway = static_cast<s16>(w->sway + 384);
    } else if (e->arg_a == 2) {
        w->sway = static_cast<s16>(w->sway - 384);
    } else {
        // The swing shrinks from 2184, about 12 degrees, at timer 40 to nothing at 0, so the tree
        // comes to rest before it disappears.
        w->sway = static_cast<s16>(static_cast<s32>(eEC_adjust(e->timer, 0, 40, 0.0f, 2184.0f) * sin_s(w->phase)));
        w->phase = static_cast<s16>(w->phase + 3176);
        // A timer falling by one from 82 meets this at 64 and 32, giving two bursts; the short
        // shake starting at 14 passes neither.
        if ((e->timer & 31) == 0) {
            const f32 x = e->position.x + 30.0f * fqrand2();
            const f32 y = e->position.y + 30.0f * fqrand();
            const xyz_t at = {x, y, e->position.z};
            const s16 tree = static_cast<s16>(e->arg_b & 3);
            // Packs the word that eBH_ct takes apart: 32768 asks for the short life, the tree goes
            // to bits 13-14, and the style is 6 in term 4, otherwise 4. Tree 2 outside term 4
            // gives 32768 + 16384 + 4 = 0xC004. Style 6 selects the ef_f leaf, matching the ef_f
            // tree that eYT_dw draws in that term.
            const s16 b = static_cast<s16>(32768 + tree * 8192 + (common_data.time.term_idx == 4 ? 6 : 4));
            eEC_request(51, at, 2, 0, game, eEC_REQUESTER_NONE, 0, b);
            if (eEC_winter()) eEC_request(52, at, 2, 0, game, eEC_REQUESTER_NONE, 0, 0);
        }
    }
}
void eYT_dw(eEC_Effect* e, Game* game) {
    const eYT_work* w = eEC_work<eYT_work>(e);
    // A pulled-up tree fades over its whole 40 counts, matching the timer in eYT_ct, while a
    // shaken one fades only in the last 8.
    const u8 alpha = (e->arg_a == 1 || e->arg_a == 2) ? eEC_adjust_u8(static_cast<s16>(40 - e->timer), 0, 40, 255.0f, 0.0f)
                                                      : eEC_adjust_u8(e->timer, 0, 8, 0.0f, 255.0f);
    const s32 tree = e->arg_b & 3;
    const bool winter = w->season == mTM_SEASON_WINTER;
    _texture_z_light_fog_prim_xlu(game->graph);
    Matrix_translate(e->position.x, e->position.y + 3.0f, e->position.z + 3.0f, 0);
    // The tree turns about a point this far above its origin: the model is shifted down by the
    // pivot, rotated and shifted back up. The scale is applied to the model first, so the pivot is
    // in world units.
    const f32 pivot = tree == 1 ? 5.0f : (tree == 2 ? 15.0f : 0.0f);
    Matrix_translate(0.0f, pivot, 0.0f, 1);
    Matrix_RotateVector(w->sway, &e->offset, 1);
    Matrix_translate(0.0f, -pivot, 0.0f, 1);
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    if (!eEC_load(game)) return;
    u16** pal = mFI_GetFieldPal();
    eEC_seg8(game, pal != nullptr ? pal[tree == 0 ? 9 : (tree == 3 ? 11 : 10)] : nullptr);
    eEC_prim(game, 255, 255, 255, 255, alpha);
    gfx_buf_append(eEC_xlu(game), 0xD5020001u, 0);
    // Trees 0 and 3 share these models and differ only in palette.
    const Gfx* model;
    if (tree == 1) model = winter ? ef_w_young_palm_modelT : ef_s_young_palm_modelT;
    else if (tree == 2) model = winter ? ef_w_young_cedar_modelT : ef_s_young_cedar_modelT;
    else if (winter) model = ef_w_youngtree_00_modelT;
    else model = common_data.time.term_idx == 4 ? ef_f_youngtree_00_modelT : ef_s_youngtree_00_modelT;
    eEC_dl(game, model);
    gfx_buf_append(eEC_xlu(game), 0xD5020000u, 0);
}

// ---------------------------------------------------------------- petals

void eHB_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    // The colour index may come from a peer: an unknown one makes nothing.
    if (arg_a < 0 || arg_a > 11) return;
    eEC_make_slot(95, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eHB_ct(eEC_Effect* e, Game*, const void*) {
    eHB_work* w = eEC_work<eHB_work>(e);
    // Checked again because a slot can be made without passing through eHB_init. Colour 7, for
    // example, gives model 2 and palette 1, which eHB_dw draws with field palette 4; the fallback
    // 9 gives model 3 and palette 0.
    const s32 colour = (e->arg_a >= 0 && e->arg_a <= 11) ? e->arg_a : 9;
    w->model = static_cast<s16>(colour / 3);
    w->palette = static_cast<s16>(colour % 3);
    e->timer = 60;
    f32 speed = 3.0f + 0.5f * fqrand();
    // The torn flower passes 5, so its petals keep the plain speed.
    if (e->arg_b >= 1 && e->arg_b <= 3) speed *= 1.5f;
    eEC_clip()->random_first_speed_proc(&e->velocity, speed, 32.0f, 32.0f);
    e->acceleration = {0.0f, -0.05f * e->velocity.y, 0.0f};
    e->offset = {0.0f, 0.0f, 0.0f};
    w->phase = static_cast<s16>(qrand());
    w->spin_x = static_cast<s16>(qrand());
    w->spin_z = static_cast<s16>(qrand());
    e->scale = {0.009f, 0.009f, 0.009f};
    w->falling = 0;
}
void eHB_mv(eEC_Effect* e, Game*) {
    eHB_work* w = eEC_work<eHB_work>(e);
    flutter(e, &w->spin_x, &w->spin_z, &w->falling, &w->phase, false, 2560);
}
void eHB_dw(eEC_Effect* e, Game* game) {
    const eHB_work* w = eEC_work<eHB_work>(e);
    const u8 alpha = eEC_adjust_u8(e->timer, 0, 20, 0.0f, 255.0f);
    _texture_z_light_fog_prim_xlu(game->graph);
    xyz_t at;
    xyz_t_add(&e->position, &e->offset, &at);
    if (!srt_zxy(game, w->spin_x, w->spin_z, e->scale.x, at)) return;
    u16** pal = mFI_GetFieldPal();
    // The three petal palettes are entries 3 to 5 of the field's table.
    eEC_seg8(game, pal != nullptr ? pal[3 + (w->palette % 3)] : nullptr);
    eEC_prim(game, 255, 255, 255, 255, alpha);
    // The mask keeps the index inside the four-entry table.
    eEC_dl(game, ef_hanabira_model_tbl[w->model & 3]);
}

void eHT_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(108, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
// All the work happens here, which is why the kind's mv and dw are empty: the slot only turns one
// request into several petals.
void eHT_ct(eEC_Effect* e, Game* game, const void*) {
    const u16 flower = static_cast<u16>(e->arg_a);
    s32 colour = -1;
    // Maps the item to colours 0-8, all within what eHB_init accepts. Item 2120 gives colour 3, so
    // five petals of that colour and four of colour 9; an unknown item leaves only the four.
    if (flower >= 2117 && flower <= 2125) colour = flower - 2117;
    else if (flower == 146) colour = 7;
    if (colour >= 0)
        for (s32 i = 0; i < 5; i++)
            eEC_request(95, e->position, e->prio, 0, game, e->item_name, static_cast<s16>(colour), 5);
    for (s32 i = 0; i < 4; i++) eEC_request(95, e->position, e->prio, 0, game, e->item_name, 9, 5);
    e->timer = 0;
}

// ---------------------------------------------------------------- the furniture leaf

void eKH_init(xyz_t pos, s32 prio, s16, Game* game, u16 item, s16 arg_a, s16 arg_b) {
    eEC_make_slot(80, pos, nullptr, game, nullptr, item, prio, arg_a, arg_b);
}
void eKH_ct(eEC_Effect* e, Game* game, const void*) {
    // This kind flies between two fixed points and has no physics, so offset stores the
    // destination, at height 0, and acceleration stores the start at the hand.
    e->offset = {e->position.x, 0.0f, e->position.z};
    // Without a player the leaf starts from the requested point.
    Actor* player = eEC_player(game);
    if (player != nullptr) {
        // The start lies 10 units in front of the player, along the facing angle, and 20 above the
        // player's position.
        const s16 a = player->shape_info.rot.y;
        const xyz_t& p = player->world.position;
        e->acceleration = {p.x + 10.0f * sin_s(a), p.y + 20.0f, p.z + 10.0f * cos_s(a)};
    } else {
        e->acceleration = e->position;
    }
    e->position = e->acceleration;
    e->scale = {0.0f, 0.0f, 0.0f};
    e->timer = 36;
    *eEC_work<s16>(e) = 0;
}
void eKH_mv(eEC_Effect* e, Game* game) {
    const xyz_t& spot = e->offset;
    const xyz_t& hand = e->acceleration;
    const s16 t = e->timer;
    // The position is computed afresh from the two end points each step, so the additions to y
    // below do not pile up. z has the shorter ramp, from 28 down to 8, and so leaves the hand 8
    // counts after x and y.
    e->position.x = eEC_adjust(t, 8, 36, spot.x, hand.x);
    e->position.y = eEC_adjust(t, 8, 36, spot.y, hand.y);
    e->position.z = eEC_adjust(t, 8, 28, spot.z, hand.z);
    // The scale starts at 0, so the leaf grows out of the hand.
    add_calc(&e->scale.x, 0.01f, 0.13397461f, 0.0015f, 0.00005f);
    add_calc(&e->scale.y, 0.01f, 0.13397461f, 0.0015f, 0.00005f);
    add_calc(&e->scale.z, 0.01f, 0.13397461f, 0.0015f, 0.00005f);
    s16* spin = eEC_work<s16>(e);
    if (t > 10) {
        // Adds an arc to the straight path: 20 units at its top at timer 18 and none at 32,
        // because 0.10204082 * 14 * 14 is 20.
        const f32 d = static_cast<f32>(t - 18);
        e->position.y += 20.0f - 0.10204082f * d * d;
        *spin = static_cast<s16>(*spin + 2340);
    }
    if (t == 2) {
        e->position.y += 5.0f;
        // Requested on a single timer value, so that it happens once, just before the leaf's life
        // ends and at the raised point.
        eEC_request(1, e->position, e->prio, 0, game, e->item_name, 0, 3);
    }
}
void eKH_dw(eEC_Effect* e, Game* game) {
    // Limits the icon number to 0-5 before it reaches the icon lookups.
    const s32 icon = e->arg_a < 0 ? 0 : (e->arg_a > 5 ? 5 : e->arg_a);
    _texture_z_light_fog_prim(game->graph);
    Matrix_translate(e->position.x, e->position.y, e->position.z, 0);
    if (icon == 0) {
        // The sine turns the growing spin into a rocking of at most 5120, about 28 degrees either
        // way. Only icon 0 rocks and faces the camera.
        Matrix_RotateZ(static_cast<s16>(static_cast<s32>(5120.0f * sin_s(*eEC_work<s16>(e)))), 1);
        Matrix_mult(&eEC_play(game)->billboard_mtxf, 1);
    }
    Matrix_scale(e->scale.x, e->scale.y, e->scale.z, 1);
    // This kind draws to the opaque list, so it cannot use eEC_load, which appends to the
    // translucent one.
    TarnMtx* m = _Matrix_to_Mtx_new(game->graph);
    if (m == nullptr) return;
    THA_GA* opa = gfx_buf_opaque(game->graph);
    gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(aMR_IconNo2Gfx1(icon)));
    gfx_buf_append(opa, 0xDE000000u, gfx_addr(aMR_IconNo2Gfx2(icon)));
}

}  // namespace

// The functions above are local to the file and are reached from outside through these records. A
// record lists init, ct, mv and dw in that order; mv and dw have the same signature, so swapping
// them would still compile.
EF_PROFILE(bush_happa, eBH_init, eBH_ct, eBH_mv, eBH_dw, 65534, 255, 800.0f);
EF_PROFILE(bush_yuki, eBY_init, eBY_ct, eBY_mv, eBY_dw, 65534, 255, 800.0f);
EF_PROFILE(young_tree, eYT_init, eYT_ct, eYT_mv, eYT_dw, 65534, 255, 800.0f);
EF_PROFILE(hanabira, eHB_init, eHB_ct, eHB_mv, eHB_dw, 65534, 255, 800.0f);
EF_PROFILE(hanatiri, eHT_init, eHT_ct, none_mv, none_dw, 65534, 255, 800.0f);
EF_PROFILE(kagu_happa, eKH_init, eKH_ct, eKH_mv, eKH_dw, 65534, 255, 800.0f);
