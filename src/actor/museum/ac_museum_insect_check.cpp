// The terrarium every insect shares: the bound and obstacle checks that keep
// an insect inside and out of the scenery (reporting the contacts in its
// flags), the spacing between crawling neighbours, the activity hours and
// the drop shadow.
#include "ac_museum_insect.h"
#include "ac_museum_fish.h"

#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"
#include "pc_data_objects.h"

#include <cmath>

// Corrects an insect's position after its move and notes in `flags` which side, trunk or rock it
// met, for the behaviour to read when it next runs. A check that reports contacts clears its own
// bits first, so a result stands until that check is called again. Walls and rectangles work on
// the coordinates directly, while trees, rocks and neighbours share one radial push in the xz
// plane that leaves y alone. The activity hours reduce a start and an end second to 0 or 1, and
// the shadow is laid at the floor height under the insect.
MINSECT_MODEL(ef_shadow_insect_modelT);

const xyz_t minsect_tree_pos[9] = {{60, 0, 5},   {132, 0, -15}, {208, 0, 5},   {284, 0, -15}, {356, 0, 5},
                                   {432, 0, -15}, {508, 0, 5},   {480, 0, 245}, {65, 0, 400}};
const xyz_t minsect_rock_pos[2] = {{265, 0, 388.5f}, {425, 0, 480}};

namespace {

constexpr u16 kBits1to4 = MINSECT_FLAG_X_MIN | MINSECT_FLAG_X_MAX | MINSECT_FLAG_Z_MIN | MINSECT_FLAG_Z_MAX;
constexpr u16 kBits1to5 = kBits1to4 | MINSECT_FLAG_GROUND;

// The crawlers' two rectangular obstacles: the z bands, and the x span by
// the side of z 320.
const f32 BG_ZB_tbl[2] = {115, 355};
const f32 BG_ZF_tbl[2] = {285, 525};
const f32 BG_XL_tbl[2] = {0, 75};
const f32 BG_XR_tbl[2] = {485, 560};
// The sign boards: spans in x, a face at z 500 and one at z 508.
const f32 KANBAN_XL_TBL[2] = {162, 325};
const f32 KANBAN_XR_TBL[2] = {195, 358};

const s32 batta_idx_tbl[7] = {13, 14, 15, 16, 17, 18, 33};
const s32 kani_idx_tbl[3] = {46, 47, 44};

// Moves the insect straight away from a centre to `to` from it.
void push_out(Museum_insect* insect, const xyz_t& centre, f32 to) {
    const f32 dx = centre.x - insect->position.x;
    const f32 dz = centre.z - insect->position.z;
    const f32 d = sqrtf(dx * dx + dz * dz);
    const s16 heading = atans_table(dz, dx);
    // The heading points at the centre, so subtracting moves the insect away by the missing
    // distance. At 10 units with `to` 20.1 it moves 10.1. Callers test the distance first, because
    // with d above `to` the sign turns and the insect would be drawn in.
    insect->position.x -= sin_s(heading) * (to - d);
    insect->position.z -= cos_s(heading) * (to - d);
}

f32 dist2_xz(const xyz_t& a, const xyz_t& b) {
    const f32 dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

// Moves `insect` alone, never the neighbour, which makes room when its own check runs. Distances
// are compared squared, and a neighbour exactly at `radius` causes no push.
void keep_apart(Museum_insect* insect, const s32* list, s32 count, f32 radius) {
    if (MI_Control_Actor == nullptr) return;
    for (s32 k = 0; k < count; k++) {
        const Museum_insect* other = &MI_Control_Actor->insect[list[k]];
        if (other == insect || (other->flags & MINSECT_FLAG_PRESENT) == 0) continue;
        // A null test pointer counts as not walking, so record 33 is then passed over.
        if (list[k] == 33 && (minsect_okera_walking == nullptr || !minsect_okera_walking(other))) continue;
        if (dist2_xz(insect->position, other->position) < radius * radius) push_out(insect, other->position, radius);
    }
}

}  // namespace

// ---- bounds ------------------------------------------------------------------------------------

void minsect_fly_BGCheck(Museum_insect* insect, f32 z_max, f32 z_min) {
    insect->flags &= ~kBits1to4;
    xyz_t& p = insect->position;
    if (p.x < 10.0f) {
        p.x = 10.0f;
        insect->flags |= MINSECT_FLAG_X_MIN;
    } else if (p.x > 550.0f) {
        p.x = 550.0f;
        insect->flags |= MINSECT_FLAG_X_MAX;
    }
    // z is flagged but not clamped, unlike x. The butterflies end a leg on these flags, so they
    // can be a little past the limit while they turn.
    if (p.z < z_min) {
        insect->flags |= MINSECT_FLAG_Z_MIN;
    } else if (p.z > z_max) {
        insect->flags |= MINSECT_FLAG_Z_MAX;
    }
}

// Unlike the fly check this one clamps z too, and it gives y a floor of 45 but no ceiling.
void minsect_garden_BGCheck(Museum_insect* insect, f32 z_max, f32 z_min) {
    insect->flags &= ~kBits1to5;
    xyz_t& p = insect->position;
    if (p.x < 170.0f) {
        p.x = 170.0f;
        insect->flags |= MINSECT_FLAG_X_MIN;
    } else if (p.x > 470.0f) {
        p.x = 470.0f;
        insect->flags |= MINSECT_FLAG_X_MAX;
    }
    if (p.z < z_min) {
        p.z = z_min;
        insect->flags |= MINSECT_FLAG_Z_MIN;
    } else if (p.z > z_max) {
        p.z = z_max;
        insect->flags |= MINSECT_FLAG_Z_MAX;
    }
    if (p.y < 45.0f) {
        p.y = 45.0f;
        insect->flags |= MINSECT_FLAG_GROUND;
    }
}

void minsect_flower_BGCheck(Museum_insect* insect, const xyz_t* centre) {
    insect->flags &= ~MINSECT_FLAG_X_MIN;
    xyz_t& p = insect->position;
    f32 dx = p.x - centre->x;
    f32 dz = p.z - centre->z;
    // The circle has radius 15, and an insect outside it is set back to 14.9, just inside, so that
    // rounding does not report the edge again. X_MIN stands here for the whole rim, whatever the
    // direction.
    if (dx * dx + dz * dz > 225.0f) {
        const f32 k = 14.9f / sqrtf(dx * dx + dz * dz);
        dx *= k;
        dz *= k;
        p.x = centre->x + dx;
        p.z = centre->z + dz;
        insect->flags |= MINSECT_FLAG_X_MIN;
    }
    // The height follows the slope of the flower and uses the corrected dz. From dz 20 and dx 0
    // the pull gives dz 14.9, and so y 61.275.
    p.y = 65.0f - dz / 4.0f;
}

void minsect_goki_BGCheck(Museum_insect* insect) {
    insect->flags &= ~kBits1to5;
    xyz_t& p = insect->position;
    if (p.x < 5.0f) {
        p.x = 5.0f;
        insect->flags |= MINSECT_FLAG_X_MIN;
    } else if (p.x > 555.0f) {
        p.x = 555.0f;
        insect->flags |= MINSECT_FLAG_X_MAX;
    }
    if (p.z < 45.0f) {
        p.z = 45.0f;
        insect->flags |= MINSECT_FLAG_Z_MIN;
    } else if (p.z > 595.0f) {
        p.z = 595.0f;
        insect->flags |= MINSECT_FLAG_Z_MAX;
    }
    if (p.y < 40.0f) {
        p.y = 40.0f;
        insect->flags |= MINSECT_FLAG_GROUND;
    }
    // z 320 lies in the gap between the two bands (115 to 285 and 355 to 525), so the side picked
    // here always belongs to the band matched below, and a push to a band's edge cannot change it.
    const s32 side = p.z <= 320.0f ? 1 : 0;
    const f32 left = BG_XL_tbl[side], right = BG_XR_tbl[side];
    if (!(left < p.x && p.x < right)) return;
    for (s32 k = 0; k < 2; k++) {
        const f32 back = BG_ZB_tbl[k], front = BG_ZF_tbl[k];
        if (!(back < p.z && p.z < front)) continue;
        // Each axis takes the way to its nearer edge, and the shorter of the two is used. At x
        // 300, z 120 the pushes are -225 and -5, so the insect goes to z 115 and Z_MIN is set: the
        // flag gives the direction of the push.
        const f32 push_x = (p.x - left) <= (right - p.x) ? -(p.x - left) : (right - p.x);
        const f32 push_z = (p.z - back) <= (front - p.z) ? -(p.z - back) : (front - p.z);
        if (fabsf(push_z) <= fabsf(push_x)) {
            p.z += push_z;
            insect->flags |= push_z <= 0.0f ? MINSECT_FLAG_Z_MIN : MINSECT_FLAG_Z_MAX;
        } else {
            p.x += push_x;
            insect->flags |= push_x <= 0.0f ? MINSECT_FLAG_X_MIN : MINSECT_FLAG_X_MAX;
        }
    }
}

void minsect_kanban_BGCheck(Museum_insect* insect) {
    xyz_t& p = insect->position;
    for (s32 k = 0; k < 2; k++) {
        if (!(KANBAN_XL_TBL[k] < p.x && p.x < KANBAN_XR_TBL[k])) continue;
        // Rebuilds z before the move from the velocity, so this must run after the move and before
        // velocity.z changes. Only a step across a face is stopped: z 506 with velocity -3 came
        // from 509 and is put back to 508.
        const f32 previous = p.z - insect->velocity.z;
        if (previous >= 508.0f && p.z < 508.0f) {
            p.z = 508.0f;
        } else if (previous <= 500.0f && p.z > 500.0f) {
            p.z = 500.0f;
        }
    }
}

// ---- obstacles and neighbours ----------------------------------------------------------------

void minsect_tree_ObjCheck(Museum_insect* insect) {
    insect->flags &= ~MINSECT_FLAG_TREE;
    for (const xyz_t& t : minsect_tree_pos) {
        if (dist2_xz(insect->position, t) < 400.0f) {
            // The push ends at 20.1, a little beyond the test radius of 20, so that an insect at
            // rest there is not caught again by rounding.
            push_out(insect, t, 20.1f);
            insect->flags |= MINSECT_FLAG_TREE;
        }
    }
}

void minsect_rock_ObjCheck(Museum_insect* insect) {
    insect->flags &= ~MINSECT_FLAG_ROCK;
    for (const xyz_t& r : minsect_rock_pos) {
        if (dist2_xz(insect->position, r) < 484.0f) {
            push_out(insect, r, 22.0f);
            insect->flags |= MINSECT_FLAG_ROCK;
        }
    }
}

void minsect_batta_ObjCheck(Museum_insect* insect) {
    keep_apart(insect, batta_idx_tbl, 7, 10.0f + minsect_reg(2970));
}

void minsect_kani_ObjCheck(Museum_insect* insect) { keep_apart(insect, kani_idx_tbl, 3, 12.5f); }

// ---- hours ----------------------------------------------------------------------------------------

s16 minsect_mind_at(s32 start, s32 end, s32 now) {
    // Zero for both ends means active all day.
    if (start == 0 && end == 0) return 1;
    // The end second is excluded: a window to 28800 is over at 28800.
    if (end > start) return (start <= now && now < end) ? 1 : 0;
    // The window runs over midnight. From 57600 to 28800, second 72000 is active and 30000 is not.
    // Equal ends other than zero also count as active all day.
    return (now < end || now >= start) ? 1 : 0;
}

s16 get_now_mind_flag(Museum_insect* insect) {
    return minsect_mind_at(insect->active_start, insect->active_end, common_data.time.now_sec);
}

void set_relax_active_time(Museum_insect* insect, Game_play*) {
    const s32 type = insect->type;
    if (type == 6) {
        // Active at dawn and at dusk: the window is chosen by the time now.
        const s32 now = common_data.time.now_sec;
        // Inside a window the pair holds the end of this one and the start of the next: at 20000
        // the insect is active until 28800 and again from 57600. The switches come 120 seconds
        // ahead of the plain hours (14280 for 14400), which leaves room for the random shift
        // below.
        if (now <= 14279) {
            insect->active_start = 14400, insect->active_end = 28800;
        } else if (now <= 28679) {
            insect->active_start = 57600, insect->active_end = 28800;
        } else if (now <= 57479) {
            insect->active_start = 57600, insect->active_end = 68400;
        } else if (now <= 68279) {
            insect->active_start = 14400, insect->active_end = 68400;
        } else {
            insect->active_start = 14400, insect->active_end = 28800;
        }
    } else if (type >= 0 && type < MINSECT_NUM) {
        insect->active_start = minsect_init_tbl[type].active_start;
        insect->active_end = minsect_init_tbl[type].active_end;
    }
    // A pair with a zero in it is not shifted, which keeps the all-day mark 0, 0 intact. The flag
    // is worked out afterwards so that it agrees with the shifted hours.
    if (insect->active_start != 0 && insect->active_end != 0) {
        insect->active_end += static_cast<s32>(240.0f * fqrand2());
        insect->active_start += static_cast<s32>(240.0f * fqrand2());
    }
    insect->mind_flag = static_cast<u16>(get_now_mind_flag(insect));
}

// ---- shadow ----------------------------------------------------------------------------------------

f32 minsect_floor_height(f32 x, f32 z) {
    // The comparisons are strict, so a point exactly on an edge gets the plain floor of 40.
    if (-40.0f < z && z < 40.0f) return 46.0f;
    if (120.0f < x && x < 440.0f && ((120.0f < z && z < 280.0f) || (360.0f < z && z < 520.0f))) return 45.0f;
    return 40.0f;
}

u8 minsect_shadow_alpha(f32 y, f32 g, u8 strength) {
    const s16 r3499 = minsect_reg(3499), r3500 = minsect_reg(3500);
    s32 level;
    // With both registers at 0 the other formula would give the same 140 less the height above the
    // floor.
    if (r3499 == 0 && r3500 == 0) {
        level = static_cast<s32>(140.0f - (y - g));
    } else {
        level = static_cast<s32>(r3500 + (100.0f - (y - g)) * (1.0f + r3499 * 0.1f) + 40.0f);
    }
    // At height 40 the level is 100, and a strength of 128 gives 12800 >> 8 = 50. The level fits
    // the byte mask for heights from -115 to 140.
    return static_cast<u8>((strength * (level & 0xFF)) >> 8);
}

void minsect_draw_shadow(Museum_insect* insect, Game_play* play) {
    const s32 type = insect->type;
    // The type indexes the scale table, so it is checked before anything is added to the list.
    if (type < 0 || type >= MINSECT_NUM) return;
    const xyz_t& p = insect->position;
    const f32 g = minsect_floor_height(p.x, p.z) + minsect_reg(3494) * 0.1f;
    const f32 s = minsect_shadow_scale_tbl[type] * (0.005f + minsect_reg(3496) * 0.001f);
    Graph* graph = play->game.graph;
    THA_GA* list = gfx_buf_shadow(graph);
    _texture_z_light_fog_prim_shadow(graph);
    Matrix_translate(p.x, g, p.z, 0);
    Matrix_scale(s, s, s, 1);
    gfx_buf_append(list, 0xFA000000u, minsect_shadow_alpha(p.y, g, play->kankyo.shadow_alpha));
    if (!minsect_load_matrix(play, list)) return;
    minsect_call(list, ef_shadow_insect_modelT);
}
