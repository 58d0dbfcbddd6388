// The insect room's crabs on the beach corner: the crab scuttles sideways
// and sometimes buries itself in the sand, the hermit crab draws its body
// into its shell while it waits, and the coconut crab roams a flat patch
// beside the beach. Each keeps to its own area and to the sloping sand.
#include "ac_museum_insect.h"

#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"

#include <cmath>

MINSECT_MODEL(act_m_mu_kani1_model);
MINSECT_MODEL(act_m_mu_kani2_model);
MINSECT_MODEL(act_m_mu_yado1_model);
MINSECT_MODEL(act_m_mu_yado2_model);
MINSECT_MODEL(act_m_mu_yado_kara_model);
MINSECT_MODEL(act_m_mu_yasigani1_model);
MINSECT_MODEL(act_m_mu_yasigani2_model);
MINSECT_DISP_TBL(m_kani_disp_tbl, act_m_mu_kani1_model, act_m_mu_kani2_model);
MINSECT_DISP_TBL(m_yado_disp_tbl, act_m_mu_yado1_model, act_m_mu_yado2_model, act_m_mu_yado_kara_model);
MINSECT_DISP_TBL(m_yasigani_disp_tbl, act_m_mu_yasigani1_model, act_m_mu_yasigani2_model);
extern Gfx ef_shadow_insect_modelT[];

// This and the tables below are indexed by kind: 0 crab, 1 hermit crab, 2 coconut crab.
const xyz_t mi_kani_init_pos[3] = {{47.5f, 25.5f, 457.0f}, {97.5f, 25.5f, 407.0f}, {15.0f, 47.0f, 400.0f}};
const s16 mi_kani_wait_base_time[3] = {240, 420, 300};
const s16 mi_kani_wait_rnd_time[3] = {60, 180, 120};
const s16 mi_kani_move_base_time[3] = {120, 180, 120};
const s16 mi_kani_move_rnd_time[3] = {120, 180, 120};
const s16 mi_kani_turn_speed[3] = {288, 128, 576};
const f32 mi_kani_spdF[3] = {0.15f, 0.1f, 0.2f};
const xyz_t mi_kani_center_pos = {72.5f, 37.0f, 432.0f};
// The areas' corners (x, z) in order.
const f32 mi_kani_area[2][4][2] = {
    {{97, 387}, {27, 457}, {47, 477}, {117, 407}},
    {{5, 365}, {5, 455}, {25, 455}, {65, 400}},
};

enum { KANI_WAIT, KANI_MOVE, KANI_DIG, KANI_APPEAR, KANI_SHELL_OUT, KANI_SHELL_IN, KANI_HIDE };

void mi_kani_setupAction(Museum_insect* r, s32 state, Game_play* play);
f32 mi_kani_get_pos_y(f32 x, f32 z);
bool minsect_kani_area_check(s32 kind, f32 x, f32 z);
bool mi_kani_chk_active_range(Museum_insect* r);
void minsect_kani_ct(Museum_insect* r, Game_play* play);
void minsect_kani_mv(Museum_insect* r, Game_play* play);
void minsect_kani_dw(Museum_insect* r, Game_play* play);

namespace {

constexpr f32 kDeg = 182.04445f;

// Falls back to 0 for a value outside 0 to 2, so the result can index the per-kind tables
// directly.
s32 kind(const Museum_insect* r) { return r->swork[5] < 0 || r->swork[5] > 2 ? 0 : r->swork[5]; }

void dug_effect(Museum_insect* r, Game_play* play) {
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    const s16 variant = static_cast<s16>(0x4000 + static_cast<s32>(3.0f + 3.0f * fqrand()));
    if (clip != nullptr && clip->effect_make_proc != nullptr) {
        clip->effect_make_proc(84, r->position, 2, r->angle.y, &play->game, 0xFFFF, 0, variant);
    }
}

// The absolute sine makes the tilt one-sided: with a negative depth, angle.x runs between 0 and
// that depth and back, twice per full phase. At phase 0x4000 and depth -1536 it is -1536, about 8
// degrees.
void rock(Museum_insect* r, s32 step, f32 depth) {
    r->swork[0] = static_cast<s16>(r->swork[0] + step);
    r->angle.x = static_cast<s16>(static_cast<s32>(std::fabs(sin_s(r->swork[0])) * depth));
}

void walk_frame(Museum_insect* r) {
    // Swaps between models 0 and 1 on every eighth call.
    if (++r->swork[3] > 7) {
        r->swork[3] = 0;
        r->swork[2] ^= 1;
    }
}

void kani_wait(Museum_insect* r, Game_play* play) {
    const s32 k = kind(r);
    if (k == 0) rock(r, 512, -1536.0f);
    if (--r->timer >= 0) {
        // While its timer runs, the hermit crab's body shrinks towards a hundredth of its size;
        // the shell is drawn separately and keeps its own.
        if (k == 1) add_calc(&r->fwork[1], 0.01f, 0.2f, 0.5f, 0.01f);
        return;
    }
    // Held at -1 so that the timer does not run on while the hermit crab grows back over many
    // frames.
    r->timer = -1;
    if (k == 1) {
        add_calc(&r->fwork[1], 1.0f, 0.2f, 0.5f, 0.01f);
        // The hermit crab may not walk until its body is within 0.01 of full size.
        if (std::fabs(1.0f - r->fwork[1]) > 0.01f) return;
    }
    // Only the crab can dig, with a chance of one in five; the draw is not made for the other
    // kinds.
    mi_kani_setupAction(r, k == 0 && fqrand() < 0.2f ? KANI_DIG : KANI_MOVE, play);
}

void kani_move(Museum_insect* r, Game_play* play) {
    const s32 k = kind(r);
    sAdo_OngenPos(static_cast<u32>(reinterpret_cast<uintptr_t>(r)), 99, &r->position);
    walk_frame(r);
    // The test is on the present position, before moving. sub_position is thus the last spot found
    // inside, and a step that ends outside is undone on the next call by going back to it.
    if (mi_kani_chk_active_range(r)) {
        r->sub_position = r->position;
        // swork[4] is 1 or -1 and gives the direction of travel. The coconut crab is kept from
        // both reversals below, so it goes on walking forwards.
        r->speed = (mi_kani_spdF[k] + minsect_reg(2900) * 0.01f) * r->swork[4];
        mID_insect_moveF(r);
    } else {
        if (fqrand() < 0.5f && k != 2) r->swork[4] = static_cast<s16>(-r->swork[4]);
        r->position = r->sub_position;
    }
    // The heading eases to swork[1] at the kind's own rate, for example 288 units or about 1.6
    // degrees a frame for the crab.
    chase_angle(&r->angle.y, r->swork[1], mi_kani_turn_speed[k]);
    r->timer--;
    if (r->flags & MINSECT_FLAG_TREE) r->swork[1] = static_cast<s16>(static_cast<s32>(Rnd_EX_fx(45.0f) * kDeg));
    if (r->timer < 0) {
        // One walk in five ends with a new heading between 0 and 90 degrees; of the rest, one in
        // five reverses, unless it is the coconut crab.
        if (fqrand() < 0.2f) {
            r->swork[1] = static_cast<s16>(static_cast<s32>(90.0f * fqrand() * kDeg));
        } else if (fqrand() < 0.2f && k != 2) {
            r->swork[4] = static_cast<s16>(-r->swork[4]);
        }
        mi_kani_setupAction(r, KANI_WAIT, play);
    }
}

void kani_dig(Museum_insect* r, Game_play* play) {
    rock(r, 2048, -8192.0f);
    // Sinks towards 15 below the sand and stays there until the timer set on entering the state
    // runs out. The drawing drops shadow and body on the way down.
    add_calc(&r->fwork[0], -15.0f, 0.1f, 0.3f, 0.01f);
    if (--r->timer < 0) mi_kani_setupAction(r, KANI_APPEAR, play);
}

void kani_appear(Museum_insect* r, Game_play* play) {
    const f32 left = add_calc(&r->fwork[0], 0.0f, 0.025f, 0.1f, 0.005f);
    // The shaking fades with the depth still to climb: 45 degrees with 15 left, half that with
    // 7.5, so the crab is nearly level when it starts walking.
    rock(r, 1536, -8192.0f * std::fabs(left / 15.0f));
    if (left <= 0.01f) mi_kani_setupAction(r, KANI_MOVE, play);
}

void kani_none(Museum_insect*, Game_play*) {}

}  // namespace

f32 mi_kani_get_pos_y(f32 x, f32 z) {
    static const xyz_t p0 = {27, 45, 457}, p1 = {97, 45, 387}, p2 = {47, 25, 477};
    f32 a, b, c, d;
    // The first two points have the same height and the same x + z, so the sand falls only along x
    // + z, by half a unit per unit. At (47.5, 457) that gives 34.75, and with the 3 added 37.75.
    Math3DPlane(&p0, &p1, &p2, &a, &b, &c, &d);
    // Without a y part in the normal the plane has no single height at a point, and the division
    // below would be by zero.
    if (b == 0.0f) return 47.5f + 3.0f;
    return -(d + a * x + c * z) / b + 3.0f;
}

bool minsect_kani_area_check(s32 k, f32 x, f32 z) {
    // Inside the convex four-cornered area: on the same side of every edge.
    const f32(*q)[2] = mi_kani_area[k == 2 ? 1 : 0];
    s32 sign = 0;
    for (s32 i = 0; i < 4; i++) {
        const f32* a = q[i];
        const f32* b = q[(i + 1) & 3];
        // The sign tells the side of the edge. The first non-zero sign becomes the reference, so
        // the corners may run either way round. From the crab's start, the first edge gives -1435
        // and the second -410: the same side.
        const f32 cross = (b[0] - a[0]) * (z - a[1]) - (b[1] - a[1]) * (x - a[0]);
        const s32 s = cross > 0.0f ? 1 : (cross < 0.0f ? -1 : 0);
        // A point in line with an edge does not decide; if the other edges agree it counts as
        // inside.
        if (s == 0) continue;
        if (sign == 0) sign = s;
        else if (s != sign) return false;
    }
    return true;
}

bool mi_kani_chk_active_range(Museum_insect* r) {
    const s32 k = kind(r);
    // Counts the frames until the heading may be changed again. Without this pause of 60 frames
    // each call outside would pick another target and the turn would never settle.
    r->swork[6]--;
    const bool inside = minsect_kani_area_check(k, r->position.x, r->position.z);
    if (!inside && r->swork[6] < 0) {
        r->swork[6] = 60;
        if (k == 2) {
            const bool minus = fqrand() < 0.5f;
            // The coconut crab turns by 90 to 180 degrees to either side, whereas the others aim
            // at the middle of the beach with some scatter.
            const s32 turn = 0x4000 + static_cast<s32>(90.0f * fqrand() * kDeg);
            r->swork[1] = static_cast<s16>(r->swork[1] + (minus ? -turn : turn));
        } else {
            const s16 aim = atans_table(mi_kani_center_pos.z - r->position.z, mi_kani_center_pos.x - r->position.x);
            const s32 off = static_cast<s32>(Rnd_EX_fx(45.0f) * kDeg);
            r->swork[1] = static_cast<s16>(fqrand() < 0.5f ? aim - off : aim + off);
        }
    }
    // Held at 0, so the next call brings it to -1 and an insect found outside is turned at once.
    if (r->swork[6] < 0) r->swork[6] = 0;
    return inside;
}

void mi_kani_setupAction(Museum_insect* r, s32 state, Game_play* play) {
    const s32 k = kind(r);
    switch (state) {
    case KANI_WAIT: {
        // The rocking starts again from level.
        r->swork[0] = 0;
        const s32 t = static_cast<s32>(mi_kani_wait_rnd_time[k] * fqrand() + mi_kani_wait_base_time[k]);
        // The longest wait, 600 frames for the hermit crab, becomes 6000 with mind_flag at 0 and
        // still fits s16.
        r->timer = static_cast<s16>(r->mind_flag ? t : 10 * t);
        r->proc = kani_wait;
        break;
    }
    case KANI_MOVE:
        r->timer = static_cast<s16>(static_cast<s32>(mi_kani_move_rnd_time[k] * fqrand() + mi_kani_move_base_time[k]));
        r->proc = kani_move;
        break;
    case KANI_DIG:
        dug_effect(r, play);
        sAdo_OngenTrgStart(1143, &r->position);
        // Between 480 and 1800 frames, counting the time taken to sink.
        r->timer = static_cast<s16>(static_cast<s32>(1320.0f * fqrand() + 480.0f));
        r->proc = kani_dig;
        break;
    case KANI_APPEAR:
        dug_effect(r, play);
        // No timer is set: coming up ends by depth, not by time.
        r->proc = kani_appear;
        break;
    default:
        r->proc = kani_none;
        break;
    }
}

void minsect_kani_ct(Museum_insect* r, Game_play* play) {
    // Must come before the call to kind, which reads it; the tables, the area and the drawing all
    // depend on it.
    r->swork[5] = static_cast<s16>(r->type == 46 ? 1 : (r->type == 47 ? 2 : 0));
    const s32 k = kind(r);
    r->position = mi_kani_init_pos[k];
    // Replaces the table's height with that of the slope. The coconut crab stands on flat ground
    // and keeps the table's value.
    if (k != 2) r->position.y = mi_kani_get_pos_y(r->position.x, r->position.z);
    // Gives kani_move a valid spot to go back to before the first step has been taken; it is taken
    // after the height has been corrected.
    r->sub_position = r->position;
    r->swork[2] = 0;
    mi_kani_setupAction(r, KANI_WAIT, play);
    r->angle.y = static_cast<s16>(static_cast<s32>(Rnd_EX_fx(90.0f) * kDeg));
    r->swork[1] = r->angle.y;
    r->swork[4] = 1;
    r->fwork[1] = 1.0f;
}

void minsect_kani_mv(Museum_insect* r, Game_play* play) {
    // Height is set first, from the x and z that the last frame's move and checks left, so the
    // procedure saves and uses a position that lies on the sand.
    if (kind(r) != 2) r->position.y = mi_kani_get_pos_y(r->position.x, r->position.z);
    if (r->proc != nullptr) r->proc(r, play);
    minsect_kani_ObjCheck(r);
    minsect_tree_ObjCheck(r);
}

void minsect_kani_dw(Museum_insect* r, Game_play* play) {
    Graph* g = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(g);
    _texture_z_light_fog_prim(g);
    const f32 depth = r->fwork[0];
    // Models are drawn a quarter turn away from the heading the procedures steer.
    const s16 heading = static_cast<s16>(r->angle.y + 0x4000);
    // Near the bottom of the dig the body is left out altogether.
    if (depth > -13.0f) {
        // fwork[1] shrinks the body alone; the shell below is drawn with the plain scale and
        // without the depth, from a matrix built anew.
        const f32 s = r->fwork[1] * r->scale;
        Matrix_translate(r->position.x, r->position.y + depth, r->position.z, 0);
        Matrix_scale(s, s, s, 1);
        Matrix_rotateXYZ(r->angle.x, heading, r->angle.z, 1);
        if (minsect_load_matrix(play, opa)) {
            gfx_buf_append(opa, 0xFB000000u, 0x00FF9BFFu);
            minsect_call(opa, minsect_model(r, r->swork[2] & 1));
        }
    }
    if (kind(r) == 1) {
        Matrix_translate(r->position.x, r->position.y, r->position.z, 0);
        Matrix_scale(r->scale, r->scale, r->scale, 1);
        Matrix_rotateXYZ(r->angle.x, heading, r->angle.z, 1);
        if (minsect_load_matrix(play, opa)) minsect_call(opa, minsect_model(r, 2));
    }
    // The shadow goes early in the dig, long before the body does.
    if (depth < -2.0f) return;
    THA_GA* shadow = gfx_buf_shadow(g);
    _texture_z_light_fog_prim_shadow(g);
    const f32 s = minsect_shadow_scale_tbl[r->type] * (0.005f + minsect_reg(3496) * 0.001f);
    Matrix_translate(r->position.x, r->position.y, r->position.z, 0);
    Matrix_scale(s, s, s, 1);
    // Scales the room's shadow alpha by 140/256: 255 becomes 139.
    gfx_buf_append(shadow, 0xFA000000u, static_cast<u32>((play->kankyo.shadow_alpha * 140) >> 8));
    if (minsect_load_matrix(play, shadow)) minsect_call(shadow, ef_shadow_insect_modelT);
}
