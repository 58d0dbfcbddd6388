// The ground step of a check (standing on the ground, the water's floor for
// swimmers, the left-the-ground bit), the height and normal queries of a
// world position, and the scroll check of a straight move.
#include "m_collision_bg.h"
#include "collision_neighbours.h"
#include "actors/m_actor.h"

#include <cmath>
#include <cstring>

// Finds the ground under an actor, settles the actor on it or in water, and answers height, normal
// and free-move queries. The ground step starts from the x and z already corrected in rev, picks
// the attribute and water surface, then gets the ground height and writes the y correction, the
// result bits and the actor's vertical velocity. Over attributes 12 to 21, 24, 37 and 38 only the
// three ids tested here are held up by the water. The move check overwrites the shared l_crtutInf
// and l_VecInf.
static bool water_actor(s16 id) { return id == 111 || id == 107 || id == 133; }

// Gives the higher of terrain and column top. A tie goes to the column, so the angle is then
// flattened. The unit named by the skip fields of l_ActorInf contributes no column.
f32 mCoBG_GetBGHeight_NormalColumn(const mCoBG_UnitInfo* info, s_xyz* angle, xyz_t pos) {
    f32 ground = mCoBG_GetBGHeight_Normal(angle, info);
    f32 column = 0.0f;
    if (!(info->ut_x == l_ActorInf.skip_ut_x && info->ut_z == l_ActorInf.skip_ut_z)) {
        column = mCoBG_GetBGHeight_Column(pos, info);
    }
    if (ground > column) return ground;
    if (angle != nullptr) *angle = {0, 0, 0};
    return column;
}

static void adjust_actor_y(xyz_t* rev, Actor* actor, mCoBG_CheckResult* result, mCoBG_ActorInf* inf, bool water,
                           f32 g, f32 w, f32 o) {
    f32 y = actor->world.position.y;
    actor->bg_check.ground_y = g;
    if (!water) {
        if (y + o <= w) *result |= mCoBG_RES_IN_WATER;
        bool snap = false;
        if (g >= y + o) {
            snap = true;
        } else if (inf->old_on_ground && inf->ground_y < inf->old_ground_y) {
            f32 step = std::sqrt(inf->speed_x * inf->speed_x + inf->speed_z * inf->speed_z);
            // Keeps an actor on ground that falls away beneath it, as long as the gap is no larger
            // than its horizontal speed. Speeds 3 and 4 allow 5: a gap of 4 snaps down, a gap of 6
            // lets the actor fall.
            if (std::fabs(g - (y + o)) <= step) snap = true;
        }
        if (snap) {
            rev->y = g - o - y;
            *result |= mCoBG_RES_ON_GROUND;
            actor->velocity.y = 0.0f;
        }
    } else {
        // The floor for a swimmer is 20 below the surface: with w 60 the feet stop at 40. Between
        // 40 and 60 the actor counts as in water but is not moved.
        if (y + o <= w - 20.0f) {
            rev->y = w - 20.0f - o - y;
            *result |= mCoBG_RES_IN_WATER | mCoBG_RES_ON_GROUND;
            actor->velocity.y = 0.0f;
        } else if (y + o <= w) {
            *result |= mCoBG_RES_IN_WATER;
        }
    }
}

void mCoBG_GroundCheck(xyz_t* rev, mCoBG_ActorInf* inf, Actor* actor, mCoBG_CheckResult* result, s_xyz* angle,
                       s32 check_type, f32 ground_dist) {
    xyz_t p = {actor->world.position.x + rev->x, 0.0f, actor->world.position.z + rev->z};
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, p);
    u32 a = info.attr;
    f32 w = 0.0f;
    bool water = false;
    u32 ground_attr;
    if (a == 63 || (a >= 27 && a <= 62)) {
        if (check_type == 0 && inf->old_in_water && a >= 27 && a <= 35) {
            static const u8 mask[9] = {3, 6, 12, 9, 240, 1, 8, 2, 4};
            ground_attr = 0;
            for (s32 dir = 0; dir < 8; dir++) {
                // Bit dir of the entry permits a probe in that direction. The lowest permitted
                // direction that finds water wins; if none does, water stays false and the
                // attribute 0.
                if (!(mask[a - 27] & (1 << dir))) continue;
                xyz_t n = p;
                mCoBG_PlussDirectOffset(&n, dir, p.x, p.y, p.z);
                u32 k = mCoBG_SearchWaterAttributeFrom4Area(n);
                if (k == 24 || k == 37 || k == 38) {
                    water = true;
                    w = 20.0f;
                } else if (k >= 12 && k <= 21) {
                    water = true;
                    w = mCoBG_GetWaterHeight_File(p, __FILE__, __LINE__);
                } else {
                    continue;
                }
                ground_attr = k;
                break;
            }
        } else {
            ground_attr = mCoBG_Wpos2Attribute(p);
        }
    } else {
        if (a >= 12 && a <= 21) {
            // The surface is taken as 20 above the ground height, so the swimmer's floor comes out
            // at that ground height.
            w = mCoBG_GetBgY_AngleS_FromWpos(nullptr, p, 0.0f) + 20.0f;
            water = water_actor(actor->id);
        } else if (a == 24 || a == 37 || a == 38) {
            w = 20.0f;
            water = water_actor(actor->id);
        } else {
            a = mCoBG_Wpos2Attribute(p);
        }
        ground_attr = a;
    }
    *result = (*result & ~mCoBG_RES_ATTR_MASK) | ((ground_attr & 63) << mCoBG_RES_ATTR_SHIFT);
    f32 g = mCoBG_GetBGHeight_NormalColumn(&info, angle, p);
    adjust_actor_y(rev, actor, result, inf, water, g, w, ground_dist);
    if (inf->old_on_ground) {
        // Has to follow adjust_actor_y, which may have changed rev->y. The margin of 0.01 keeps
        // rounding from setting the bit.
        if (g + 0.01f < rev->y + inf->ground_y) *result |= mCoBG_RES_JUMP;
    }
}

// The highest of terrain, column and moving collision, less amount: 40, 60 and 0 with amount 5
// give 55. The angle is the terrain's only when the terrain is highest or tied; otherwise it is
// flat.
f32 mCoBG_GetBgY_AngleS_FromWpos(s_xyz* angle, xyz_t wpos, f32 amount) {
    if (angle != nullptr) *angle = {0, 0, 0};
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, wpos);
    s_xyz ta = {0, 0, 0};
    f32 t = mCoBG_GetBGHeight_Normal(&ta, &info);
    f32 k = mCoBG_GetBGHeight_Column(wpos, &info);
    f32 m;
    mCoBG_GetMoveBgHeight(&m, &wpos);
    if (angle != nullptr && t >= k && t >= m) {
        *angle = ta;
        return t - amount;
    }
    f32 r = t;
    if (k > r) r = k;
    if (m > r) r = m;
    return r - amount;
}

f32 mCoBG_GetBgY_OnlyCenter_FromWpos(xyz_t wpos, f32 amount) {
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, wpos);
    return mFI_UtNum2BaseHeight(ux, uz) + 10.0f * (f32)mCoBG_ColCenter(*mFI_UtNum2UtCol(ux, uz)) - amount;
}

// Takes the step count from mFI_UtNum2UtKeepH rather than from the unit's collision word. Columns
// stand on this height, at 10 per step.
f32 mCoBG_GetBgY_OnlyCenter_FromWpos2(xyz_t wpos, f32 amount) {
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, wpos);
    return mFI_UtNum2BaseHeight(ux, uz) + 10.0f * (f32)mFI_UtNum2UtKeepH(ux, uz) - amount;
}

// No circle test is made: a position anywhere in the unit gets the column's top.
f32 mCoBG_Wpos2BgUtCenterHeight_AddColumn(xyz_t wpos) {
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, wpos);
    mCoBG_Column c;
    if (mCoBG_MakeOneColumnCollisionData(nullptr, &c, &info, 0, nullptr, -1, -1)) return c.top;
    return mCoBG_GetBgY_OnlyCenter_FromWpos(wpos, 0.0f);
}

void mCoBG_GetBgNorm_FromWpos(xyz_t* normal, xyz_t wpos) {
    mCoBG_UnitInfo info;
    mCoBG_Wpos2UnitInfo(&info, wpos);
    u32 w = *info.col;
    u32 c = mCoBG_ColCenter(w);
    // Level and slate units share one upward answer of length 100, so the result is not a unit
    // vector.
    if (mCoBG_ColSlate(w) ||
        (c == mCoBG_ColUL(w) && c == mCoBG_ColDL(w) && c == mCoBG_ColDR(w) && c == mCoBG_ColUR(w))) {
        *normal = {0.0f, 100.0f, 0.0f};
        return;
    }
    xyz_t n;
    mCoBG_GetNormTriangle(&n, nullptr, w, mCoBG_GetUnitArea(&info));
    *normal = {n.x * 0.1f, n.y * 0.1f, n.z * 0.1f};
}

// Returns 1 when the move is free, and 0 when it is blocked or has no length.
s32 mCoBG_ScrollCheck(f32 from_x, f32 from_z, f32 to_x, f32 to_z, f32 radius) {
    if (to_x - from_x == 0.0f && to_z - from_z == 0.0f) return 0;
    std::memset(l_crtutInf, 0, sizeof(mCoBG_UnitInfo) * 9);
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, xyz_t{to_x, 0.0f, to_z});
    mCoBG_MakeSizeUnitInfo(l_crtutInf, ux, uz, 3);
    mCoBG_MakeUnitVector(&l_VecInf, l_crtutInf, 3, 0, 1, 1, 0);
    f32 from[2] = {from_x, from_z}, to[2] = {to_x, to_z};
    for (s32 i = 0; i < l_VecInf.unit_count; i++) {
        const mCoBG_UnitVec& v = l_VecInf.vec[i];
        f32 d;
        mCoBG_GetDistPointAndLine2D_Norm(&d, v.start, v.end, v.normal, to);
        // Catches ending too close to a wall; the crossing test after it catches a move that lands
        // clear on the far side.
        if (mCoBG_RangeCheckLinePoint(v.start, v.end, to) && d < radius - 0.1f) return 0;
        if (mCoBG_GetCrossJudge_2Vector(from, to, v.start, v.end)) return 0;
    }
    mCoBG_Column cols[mCoBG_COLUMN_MAX];
    s32 count;
    // Passing 1 for old_on_ground brings in the kind 1 columns too.
    mCoBG_MakeColumnCollisionData(nullptr, cols, &count, l_crtutInf, 3, 1, nullptr, -1, -1);
    for (s32 i = 0; i < count; i++) {
        f32 c[2] = {cols[i].x, cols[i].z};
        // Growing the circle by radius lets the mover be tested as a point: 15 and 10 block within
        // 25.
        if (mCoBG_JudgePointInCircle(c, to, cols[i].radius + radius)) return 0;
    }
    return 1;
}
