// Walls of the terrain: the one-sided vertical segments registered around a
// check from the unit square (height steps between neighbours, the split of
// slate units, attribute walls), and the wall step of an actor's check that
// pushes it out of them.
#include "m_collision_bg.h"
#include "services/m_lib.h"
#include "collision_neighbours.h"
#include "actors/m_actor.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Collects the wall segments around one actor into a shared list and pushes the actor out of them.
// mCoBG_WallCheck reads a square of units, builds walls from height steps, slate diagonals and
// attributes, then adds moving blocks and columns. Column pushes are applied first and the
// segments are tested from the resulting position. That position is corrected wall by wall, so the
// order of the passes affects the outcome. Touched walls go into two slots, from which the
// direction bits are set. The working arrays are static, so checks must run one at a time.
#define R2 0.70710677f

mCoBG_VecInf l_VecInf;
// Room for a square of 7 by 7 units; a larger check_range would not fit.
mCoBG_UnitInfo l_crtutInf[50];

// The first column lengthens wall ends: 5 in row 0, almost nothing in row 1, which a nonzero ext
// selects.
const f32 mCoBG_tab_data[2][2] = {{5.0f, 10.0f}, {0.000001f, 0.000002f}};

// ---------------------------------------------------------------- registration

void mCoBG_UnitNoName2StartEnd(f32* s, f32* e, s32 type, s32 ext, s32 ut_x, s32 ut_z) {
    // Types 0 to 3 are the -z, -x, +z and +x edges, 4 and 5 the diagonals. Type 0 of unit (2, 3)
    // with ext 0 runs from (75, 120) to (125, 120), so walls of neighbouring units overlap.
    f32 ex = mCoBG_tab_data[ext != 0 ? 1 : 0][0];
    f32 x0 = 40.0f * (f32)ut_x, z0 = 40.0f * (f32)ut_z;
    switch (type) {
    case 0: mCoBG_SetXZ(s, x0 - ex, z0); mCoBG_SetXZ(e, x0 + 40.0f + ex, z0); break;
    case 1: mCoBG_SetXZ(s, x0, z0 - ex); mCoBG_SetXZ(e, x0, z0 + 40.0f + ex); break;
    case 2: mCoBG_SetXZ(s, x0 + 40.0f + ex, z0 + 40.0f); mCoBG_SetXZ(e, x0 - ex, z0 + 40.0f); break;
    case 3: mCoBG_SetXZ(s, x0 + 40.0f, z0 - ex); mCoBG_SetXZ(e, x0 + 40.0f, z0 + 40.0f + ex); break;
    case 4: mCoBG_SetXZ(s, x0 - ex, z0 + 40.0f + ex); mCoBG_SetXZ(e, x0 + 40.0f + ex, z0 - ex); break;
    case 5: mCoBG_SetXZ(s, x0 - ex, z0 - ex); mCoBG_SetXZ(e, x0 + 40.0f + ex, z0 + 40.0f + ex); break;
    default: break;
    }
}

static void judge_top_btm(f32* top, f32* btm, f32 a, f32 b) {
    *top = a > b ? a : b;
    *btm = a > b ? b : a;
}

// Compares unit a with its neighbour b on the -z side (direction 0) or the -x side (direction 1)
// along their shared edge. Equal corners need no wall; otherwise the normal points toward the
// lower unit. With a at 40 and b at 20 in direction 0, it is (0, -1) with angle 0x8000.
s32 mCoBG_SearchWallFlag(mCoBG_UnitVec* wall, const mCoBG_UnitInfo* a, const mCoBG_UnitInfo* b, s32 direction) {
    if (direction == 0) {
        if (a->ul_h == b->dl_h && a->ur_h == b->dr_h) return 0;
        if (b->dl_h <= a->ul_h && b->dr_h <= a->ur_h) {
            mCoBG_SetXZ(wall->normal, 0.0f, -1.0f);
            wall->angle = (s16)0x8000;
        } else {
            mCoBG_SetXZ(wall->normal, 0.0f, 1.0f);
            wall->angle = 0;
        }
        return 1;
    }
    if (a->ul_h == b->ur_h && a->dl_h == b->dr_h) return 0;
    if (b->ur_h <= a->ul_h && b->dr_h <= a->dl_h) {
        mCoBG_SetXZ(wall->normal, -1.0f, 0.0f);
        wall->angle = (s16)0xC000;
    } else {
        mCoBG_SetXZ(wall->normal, 1.0f, 0.0f);
        wall->angle = 0x4000;
    }
    return 1;
}

// Does not reserve the entry: the caller raises unit_count once the wall is complete, so giving up
// halfway leaves no trace.
static mCoBG_UnitVec* next_wall(mCoBG_VecInf* list) {
    if (list->unit_count >= mCoBG_WALL_MAX) return nullptr;
    return &list->vec[list->unit_count];
}

static void normal_wall(mCoBG_VecInf* list, const mCoBG_UnitInfo* a, const mCoBG_UnitInfo* b, s32 dir, s32 ext) {
    mCoBG_UnitVec* w = next_wall(list);
    if (w == nullptr) return;
    mCoBG_UnitVec v = {};
    if (!mCoBG_SearchWallFlag(&v, a, b, dir)) return;
    mCoBG_UnitNoName2StartEnd(v.start, v.end, dir, ext, a->ut_x, a->ut_z);
    if (dir == 0) {
        judge_top_btm(&v.top_s, &v.btm_s, a->ul_h, b->dl_h);
        judge_top_btm(&v.top_e, &v.btm_e, a->ur_h, b->dr_h);
    } else {
        judge_top_btm(&v.top_s, &v.btm_s, a->ul_h, b->ur_h);
        judge_top_btm(&v.top_e, &v.btm_e, a->dl_h, b->dr_h);
    }
    v.type = (u8)dir;
    *w = v;
    list->unit_count++;
}

// Levels the slate unit's shared edge to the height of the half that touches it, the same choice
// as mCoBG_GetAreaYSlatingUnit. Otherwise a corner of the other half would turn the wall into a
// slope. It works on copies because other neighbours still need the real corners.
static void slate_wall(mCoBG_VecInf* list, const mCoBG_UnitInfo* a, const mCoBG_UnitInfo* b, s32 dir, s32 ext) {
    if (a->slate && b->slate) return;
    mCoBG_UnitInfo ca = *a, cb = *b;
    if (b->slate) {
        s32 t = mCoBG_SearchSlateDetail(*b->col);
        if (dir == 0) {
            if (t == 4) cb.dl_h = cb.dr_h;
            else cb.dr_h = cb.dl_h;
        } else {
            if (t == 4) cb.ur_h = cb.dr_h;
            else cb.dr_h = cb.ur_h;
        }
    } else {
        s32 t = mCoBG_SearchSlateDetail(*a->col);
        if (dir == 0) {
            if (t == 4) ca.ur_h = ca.ul_h;
            else ca.ul_h = ca.ur_h;
        } else {
            if (t == 4) ca.dl_h = ca.ul_h;
            else ca.ul_h = ca.dl_h;
        }
    }
    normal_wall(list, &ca, &cb, dir, ext);
}

static void neighbour_wall(mCoBG_VecInf* list, const mCoBG_UnitInfo* a, const mCoBG_UnitInfo* b, s32 dir, s32 ext) {
    if (a->slate || b->slate) slate_wall(list, a, b, dir, ext);
    else normal_wall(list, a, b, dir, ext);
}

static bool is_bridge(u32 attr) { return attr >= 27 && attr <= 35; }

static void lowest_corners(mCoBG_UnitInfo* u) {
    f32 m = std::min(std::min(u->ul_h, u->dl_h), std::min(u->dr_h, u->ur_h));
    u->ul_h = u->dl_h = u->dr_h = u->ur_h = m;
}

// For an actor that was in water, a bridge unit next to attribute 23 counts at its lowest corner,
// and other pairs with a bridge unit add no wall. This keeps the raised corners of a bridge from
// stopping an actor that passes below them.
static void neighbour_wall_attr_off(mCoBG_VecInf* list, const mCoBG_UnitInfo* a, const mCoBG_UnitInfo* b, s32 dir,
                                    s32 ext, s32 old_in_water) {
    if (!old_in_water) {
        neighbour_wall(list, a, b, dir, ext);
        return;
    }
    if (a->attr == 23 && is_bridge(b->attr)) {
        mCoBG_UnitInfo cb = *b;
        lowest_corners(&cb);
        neighbour_wall(list, a, &cb, dir, ext);
    } else if (b->attr == 23 && is_bridge(a->attr)) {
        mCoBG_UnitInfo ca = *a;
        lowest_corners(&ca);
        neighbour_wall(list, &ca, b, dir, ext);
    } else if (!is_bridge(a->attr) && !is_bridge(b->attr)) {
        neighbour_wall(list, a, b, dir, ext);
    }
}

// Adds the step between the two level halves of a slate unit, with the normal toward the lower
// half. For type 4 with UL at 0 and DR at 20, that is toward -x and -z.
static void slating_wall(mCoBG_VecInf* list, const mCoBG_UnitInfo* u, s32 ext) {
    mCoBG_UnitVec* w = next_wall(list);
    if (w == nullptr) return;
    mCoBG_UnitVec v = {};
    s32 t = mCoBG_SearchSlateDetail(*u->col);
    f32 top, btm;
    if (t == 4) {
        if (u->ul_h <= u->dr_h) {
            mCoBG_SetXZ(v.normal, -R2, -R2);
            v.angle = (s16)0xA000;
            top = u->dr_h, btm = u->ul_h;
        } else {
            mCoBG_SetXZ(v.normal, R2, R2);
            v.angle = 0x2000;
            top = u->ul_h, btm = u->dr_h;
        }
    } else {
        if (u->dl_h <= u->ur_h) {
            mCoBG_SetXZ(v.normal, -R2, R2);
            v.angle = (s16)0xE000;
            top = u->ur_h, btm = u->dl_h;
        } else {
            mCoBG_SetXZ(v.normal, R2, -R2);
            v.angle = 0x6000;
            top = u->dl_h, btm = u->ur_h;
        }
    }
    v.type = (u8)t;
    mCoBG_UnitNoName2StartEnd(v.start, v.end, t, ext, u->ut_x, u->ut_z);
    v.top_s = v.top_e = top;
    v.btm_s = v.btm_e = btm;
    *w = v;
    list->unit_count++;
}

// Adds up to two walls from mCoBG_forbid_vector_idx. Their top and bottom stay 0, because the wall
// step skips height tests when atr_wall is set.
void mCoBG_MakeForbidAttrVector(mCoBG_VecInf* list, const mCoBG_UnitInfo* u, s32 ext) {
    if (u->attr < 27 || u->attr > 62) return;
    for (s32 k = 0; k < 2; k++) {
        s32 idx = mCoBG_forbid_vector_idx[u->attr - 27][k];
        if (idx < 0) continue;
        mCoBG_UnitVec* w = next_wall(list);
        if (w == nullptr) return;
        const mCoBG_VectorTable& t = mCoBG_make_vector_table[idx];
        mCoBG_UnitVec v = {};
        mCoBG_UnitNoName2StartEnd(v.start, v.end, t.type, ext, u->ut_x, u->ut_z);
        v.normal[0] = t.normal[0];
        v.normal[1] = t.normal[1];
        v.angle = t.angle;
        v.type = t.type;
        v.atr_wall = 1;
        *w = v;
        list->unit_count++;
    }
}

void mCoBG_MakeUnitVector(mCoBG_VecInf* list, mCoBG_UnitInfo* square, s32 size, s32 ext, s32 check_type,
                          s32 old_on_ground, s32 old_in_water) {
    // Starts the list afresh, so moving blocks have to be appended after this call.
    list->unit_count = 0;
    s32 bx, bz;
    mFI_Wpos2BlockNum(&bx, &bz, l_ActorInf.center);
    if (mFI_BkNum2BlockKind(bx, bz) & (0x40000000u | 0x200000u)) old_in_water = 0;
    for (s32 i = 0; i < size * size; i++) {
        mCoBG_UnitInfo* u = &square[i];
        if (u->slate) {
            if (check_type == 1 || !(old_in_water && is_bridge(u->attr))) slating_wall(list, u, ext);
        }
        s32 row = i / size, col = i % size;
        // Bit 0 allows the -z neighbour and bit 1 the -x neighbour. The first row and column have
        // none inside the square, and reading them would leave the array or wrap into another row.
        // Looking just these two ways visits each inner edge once.
        u8 bits = (row == 0) ? (col == 0 ? 0 : 2) : (col == 0 ? 1 : 3);
        for (s32 dir = 0; dir < 2; dir++) {
            if (!(bits & (1 << dir))) continue;
            const mCoBG_UnitInfo* b = dir == 0 ? &square[i - size] : &square[i - 1];
            if (check_type == 1) neighbour_wall(list, u, b, dir, ext);
            else neighbour_wall_attr_off(list, u, b, dir, ext, old_in_water);
        }
        // Attribute walls hold an actor that was standing on the ground; in the air it can cross
        // them.
        if (check_type == 1 && old_on_ground) mCoBG_MakeForbidAttrVector(list, u, ext);
    }
}

// 2 for a moving block, 1 for an attribute wall, 0 for terrain.
s32 mCoBG_GetWallKind(const mCoBG_UnitVec* wall) {
    if (wall->move_bg != nullptr) return 2;
    return wall->atr_wall ? 1 : 0;
}

// ---------------------------------------------------------------- the wall step

s32 mCoBG_JudgeWallFromVector(const f32* move, const f32* normal) {
    // A move counts as heading into the wall when it is more than 89.5 degrees from the normal.
    // The half degree of slack includes moves parallel to the wall.
    f32 deg = mCoBG_Get2VectorAngleF(move, normal, 1);
    return (deg > 89.5f || deg < -89.5f) ? 1 : 0;
}

// The difference is not wrapped, so the second test catches close angles on either side of 0x8000:
// 0x7000 and 0x9000 differ by 0xE000 here, though they are just 0x2000 apart.
s32 mCoBG_Check45Angle(s16 a, s16 b) {
    s32 d = (s32)b - (s32)a;
    return ((d >= -0x2000 && d <= 0x2000) || std::abs(d) >= 0xDFFF) ? 1 : 0;
}

// The value 182 marks an empty slot, so both must hold it before a check begins. An angle already
// stored is not added again, and a third distinct angle is dropped. The heights are overwritten
// before either test, so they belong to the last wall that supplied some.
void mCoBG_RegistCollisionWallInfo(mCoBG_ActorInf* inf, mCoBG_WallInfo* slots, const f32* heights, s16 angle,
                                   s16 kind) {
    if (heights != nullptr) {
        inf->wall_top = heights[0];
        inf->wall_bottom = heights[1];
    }
    for (s32 i = 0; i < 2; i++) {
        if (slots[i].angleY == angle) return;
    }
    for (s32 i = 0; i < 2; i++) {
        if (slots[i].angleY == 182) {
            slots[i].angleY = angle;
            slots[i].type = kind;
            return;
        }
    }
}

// The index last is inclusive. The buffers can be shared by the recursion because both halves are
// sorted before anything is copied; each half must fit in 65 entries.
void mCoBG_MergeSortFloat(f32* v, s32 first, s32 last) {
    if (last <= first) return;
    static f32 left[65], right[65];
    s32 mid = (first + last) / 2;
    mCoBG_MergeSortFloat(v, first, mid);
    mCoBG_MergeSortFloat(v, mid + 1, last);
    s32 nl = mid - first + 1, nr = last - mid;
    std::memcpy(left, v + first, sizeof(f32) * (size_t)nl);
    std::memcpy(right, v + mid + 1, sizeof(f32) * (size_t)nr);
    s32 i = 0, j = 0, k = first;
    while (i < nl && j < nr) v[k++] = (left[i] <= right[j]) ? left[i++] : right[j++];
    while (i < nl) v[k++] = left[i++];
    while (j < nr) v[k++] = right[j++];
}

// Fills order with wall indices, nearest midpoint first, measured from tail. The list itself stays
// in place. Squared distances sort the same way as real ones.
void mCoBG_GetWallPriority(s32* order, const mCoBG_VecInf* list, const f32* tail) {
    static f32 dist[mCoBG_WALL_MAX];
    static s32 work[mCoBG_WALL_MAX];
    s32 n = list->unit_count;
    for (s32 i = 0; i < n; i++) {
        const mCoBG_UnitVec& w = list->vec[i];
        f32 mx = (w.start[0] + w.end[0]) * 0.5f - tail[0];
        f32 mz = (w.start[1] + w.end[1]) * 0.5f - tail[1];
        dist[i] = mx * mx + mz * mz;
        order[i] = i;
    }
    // A stable merge of the indices by key: equal keys keep list order.
    for (s32 width = 1; width < n; width *= 2) {
        for (s32 lo = 0; lo < n; lo += 2 * width) {
            // Clamping to n handles a short last run: with 5 walls and width 2, index 4 is copied
            // alone.
            s32 mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            s32 i = lo, j = mid, k = lo;
            while (i < mid && j < hi) work[k++] = (dist[order[j]] < dist[order[i]]) ? order[j++] : order[i++];
            while (i < mid) work[k++] = order[i++];
            while (j < hi) work[k++] = order[j++];
        }
        std::memcpy(order, work, sizeof(s32) * (size_t)n);
    }
}

// Moves the start point back against the movement by 0.2 in total, shared between the axes: a move
// of (3, 1) shifts it by -0.15 and -0.05. A start right on a wall's line then lies in front of it
// when moving in. Without movement there is no direction, and the early return avoids dividing by
// zero.
void mCoBG_MakeTab2MoveTail(f32* prev, const f32* move) {
    f32 ax = std::fabs(move[0]), az = std::fabs(move[1]);
    if (ax + az == 0.0f) return;
    f32 r = ax / (ax + az);
    if (move[0] > 0.0f) prev[0] -= 0.2f * r;
    else if (move[0] < 0.0f) prev[0] += 0.2f * r;
    if (move[1] > 0.0f) prev[1] -= 0.2f * (1.0f - r);
    else if (move[1] < 0.0f) prev[1] += 0.2f * (1.0f - r);
}

static f32 wall_dist(const mCoBG_UnitVec& w, const f32* p) {
    f32 d;
    mCoBG_GetDistPointAndLine2D_Norm(&d, w.start, w.end, w.normal, p);
    return d;
}

static bool in_front(const mCoBG_UnitVec& w, const f32* p) { return mCoBG_GetPointInfoFrontLine(w.start, p, w.normal); }

static bool rough_height(const mCoBG_UnitVec& w, f32 h) { return w.top_s >= h || w.top_e >= h; }

// The wall's top and bottom at a point; false where the wall gives none.
static bool wall_height_at(f32* out, const mCoBG_UnitVec& w, const f32* p) {
    if (w.move_bg != nullptr) {
        out[0] = w.top_e;
        out[1] = w.btm_e;
        return true;
    }
    f32 t;
    f32 dx = w.end[0] - w.start[0], dz = w.end[1] - w.start[1];
    switch (w.type) {
    case 0:
    case 2:
        if (std::fabs(dx) < 0.008f) return false;
        t = (p[0] - w.start[0]) / dx;
        break;
    case 1:
    case 3:
        if (std::fabs(dz) < 0.008f) return false;
        t = (p[1] - w.start[1]) / dz;
        break;
    // A diagonal is measured at the foot of the perpendicular, since the point itself need not lie
    // on the line.
    default: {
        f32 foot[2];
        mCoBG_GetCrossLineAndPerpendicular(foot, w.start, w.end, p);
        if (std::fabs(dx) >= 0.008f) t = (foot[0] - w.start[0]) / dx;
        else if (std::fabs(dz) >= 0.008f) t = (foot[1] - w.start[1]) / dz;
        else return false;
        break;
    }
    }
    // Blends between the two ends: 40 at the start and 60 at the end give 45 a quarter of the way
    // along. Points beyond an end continue the slope.
    out[0] = w.top_s + (w.top_e - w.top_s) * t;
    out[1] = w.btm_s + (w.btm_e - w.btm_s) * t;
    return true;
}

static bool exact_height(f32* out, const mCoBG_UnitVec& w, const f32* p, f32 h) {
    return wall_height_at(out, w, p) && out[0] >= h;
}

// Attribute walls pass no heights, so wall_top and wall_bottom keep their values. A moving block
// also gets the actor added to its side contacts.
static void record(mCoBG_ActorInf* inf, Actor* actor, mCoBG_UnitVec& w, const f32* heights) {
    s32 kind = mCoBG_GetWallKind(&w);
    mCoBG_RegistCollisionWallInfo(inf, inf->wall_info, kind == 1 ? nullptr : heights, w.angle, kind == 1 ? 1 : 0);
    if (kind == 2) mCoBG_SetMoveBgContactSide(w.move_bg, actor, w.angle);
}

static void push(f32* cur, const f32* n, f32 amount) {
    cur[0] += n[0] * amount;
    cur[1] += n[1] * amount;
}

// Returns 0 when another wall ends within 0.1 of the position and its angle lies less than 0x3F00
// below this wall's. The wall itself is skipped by address, so w must be an element of the list.
static s32 dist_sp_check(const mCoBG_VecInf* list, const mCoBG_UnitVec& w, const f32* cur) {
    for (s32 i = 0; i < list->unit_count; i++) {
        const mCoBG_UnitVec& o = list->vec[i];
        if (&o == &w) continue;
        bool near_s = std::fabs(o.start[0] - cur[0]) < 0.1f && std::fabs(o.start[1] - cur[1]) < 0.1f;
        bool near_e = std::fabs(o.end[0] - cur[0]) < 0.1f && std::fabs(o.end[1] - cur[1]) < 0.1f;
        if ((near_s || near_e) && (u16)(w.angle - o.angle) < 0x3F00) return 0;
    }
    return 1;
}

// Handles an actor whose circle touches the end of a wall. Both positions must be in front, and
// the start is tried before the end. The circle is cut with a line through that corner along the
// normal to find how far it reaches behind the wall.
static void distance_special(mCoBG_UnitVec& w, const f32* tail, f32* cur, mCoBG_ActorInf* inf, Actor* actor,
                             const mCoBG_VecInf* list) {
    f32 r = inf->range;
    // A wall still blocks if its top is at most 2 below the old ground: with ground at 40, a top
    // at 38 blocks and one at 37 does not.
    f32 h = inf->old_ground_y - 2.0f;
    if (!in_front(w, cur) || !in_front(w, tail)) return;
    if (!(wall_dist(w, cur) < r)) return;
    const f32* corner;
    f32 top, btm;
    if (mCoBG_JudgePointInCircle(cur, w.start, r)) {
        corner = w.start;
        top = w.top_s, btm = w.btm_s;
    } else if (mCoBG_JudgePointInCircle(cur, w.end, r)) {
        corner = w.end;
        top = w.top_e, btm = w.btm_e;
    } else {
        return;
    }
    if (!dist_sp_check(list, w, cur)) return;
    f32 p1[2], p2[2];
    if (!mCoBG_GetCrossCircleAndLine2Dvector(p1, p2, corner, w.normal, cur, r)) return;
    bool attr = mCoBG_GetWallKind(&w) == 1;
    if (!attr && !(top >= h)) return;
    const f32* behind = !in_front(w, p1) ? p1 : (!in_front(w, p2) ? p2 : nullptr);
    if (behind != nullptr) {
        // Shifts the circle so that its point behind the wall lands on the corner. With normal (1,
        // 0), corner (0, 0), range 10 and cur (3, 8), the point behind is (-3, 0) and cur becomes
        // (6, 8), exactly 10 from the corner.
        cur[0] += corner[0] - behind[0];
        cur[1] += corner[1] - behind[1];
    }
    f32 heights[2] = {top, btm};
    record(inf, actor, w, heights);
}

static void distance_ordinary(mCoBG_UnitVec& w, const f32* tail, f32* cur, mCoBG_ActorInf* inf, Actor* actor) {
    f32 r = inf->range;
    f32 h = inf->old_ground_y - 2.0f;
    // The start position must lie alongside the wall; actor id 2000 needs this of the new position
    // as well.
    if (!mCoBG_RangeCheckLinePoint(w.start, w.end, tail)) return;
    if (actor->id == 2000 && !mCoBG_RangeCheckLinePoint(w.start, w.end, cur)) return;
    f32 d = wall_dist(w, cur);
    if (mCoBG_GetWallKind(&w) == 1) {
        if (d < r) {
            // Pushes to just past the range: range 10 at distance 7 moves by 3.00001. The small
            // extra keeps rounding from leaving the actor too close.
            push(cur, w.normal, r - d + 0.00001f);
            record(inf, actor, w, nullptr);
        } else if (d - r < 2.7f) {
            // Within 2.7 beyond the range the wall counts as touched without moving the actor.
            record(inf, actor, w, nullptr);
        }
        return;
    }
    f32 heights[2];
    if (d < r) {
        if (rough_height(w, h) && exact_height(heights, w, cur, h)) {
            push(cur, w.normal, r - d + 0.00001f);
            record(inf, actor, w, heights);
        }
    } else if (d - r < 2.7f) {
        if (rough_height(w, h) && exact_height(heights, w, cur, h)) record(inf, actor, w, heights);
    }
}

static void distance_reverse(mCoBG_UnitVec& w, const f32* tail, f32* cur, mCoBG_ActorInf* inf, Actor* actor,
                             s32 special, const mCoBG_VecInf* list) {
    if (!in_front(w, tail)) return;
    if (special) distance_special(w, tail, cur, inf, actor, list);
    else distance_ordinary(w, tail, cur, inf, actor);
}

// Catches a move that passes through a wall in one step, which a distance test at the new position
// could miss. It applies to walls entered from the front.
static void cross_reverse(mCoBG_UnitVec& w, const f32* tail, f32* cur, mCoBG_ActorInf* inf, Actor* actor) {
    if (!in_front(w, tail)) return;
    f32 move[2] = {cur[0] - tail[0], cur[1] - tail[1]};
    if (!mCoBG_JudgeWallFromVector(move, w.normal)) return;
    if (!mCoBG_GetCrossJudge_2Vector(tail, cur, w.start, w.end)) return;
    if (mCoBG_GetWallKind(&w) == 1) {
        f32 x[2];
        mCoBG_GetCross2Line(x, tail, cur, w.start, w.end);
        // Stops at the crossing point without adding the range. In the ordinary order the distance
        // pass comes afterwards and can push the actor out from there.
        cur[0] = x[0];
        cur[1] = x[1];
        record(inf, actor, w, nullptr);
        return;
    }
    f32 h = inf->old_ground_y - 2.0f;
    f32 heights[2];
    if (!rough_height(w, h) || !exact_height(heights, w, tail, h)) return;
    // The position is beyond the line here, so the push covers the way back plus the range: 4
    // beyond with range 10 moves by 14.00001.
    push(cur, w.normal, inf->range + wall_dist(w, cur) + 0.00001f);
    record(inf, actor, w, heights);
}

// Each wall moves cur in place and the next wall sees the result, so later passes have the last
// word. The start point stays fixed after its small step back.
static void get_wall_reverse(mCoBG_ActorInf* inf, const xyz_t& pos, mCoBG_VecInf* list, Actor* actor) {
    f32 cur[2] = {pos.x, pos.z};
    f32 tail[2] = {actor->last_world_pos.x, actor->last_world_pos.z};
    f32 move[2] = {pos.x - tail[0], pos.z - tail[1]};
    mCoBG_MakeTab2MoveTail(tail, move);
    s32 n = list->unit_count;
    // The special order takes flat faces first, then wall ends from the nearest, then crossings.
    if (inf->special) {
        static s32 order[mCoBG_WALL_MAX];
        for (s32 i = 0; i < n; i++) distance_reverse(list->vec[i], tail, cur, inf, actor, 0, list);
        mCoBG_GetWallPriority(order, list, tail);
        for (s32 i = 0; i < n; i++) distance_reverse(list->vec[order[i]], tail, cur, inf, actor, 1, list);
        for (s32 i = 0; i < n; i++) cross_reverse(list->vec[i], tail, cur, inf, actor);
    } else {
        // Crossings are tested for moves longer than half the range, such as more than 5 with
        // range 10.
        if (std::sqrt(move[0] * move[0] + move[1] * move[1]) > inf->range * 0.5f) {
            for (s32 i = 0; i < n; i++) cross_reverse(list->vec[i], tail, cur, inf, actor);
        }
        for (s32 i = 0; i < n; i++) {
            if (list->vec[i].move_bg == nullptr) distance_reverse(list->vec[i], tail, cur, inf, actor, 0, list);
        }
        // Moving blocks come after the terrain, so their push is the later one.
        for (s32 i = 0; i < n; i++) {
            if (list->vec[i].move_bg != nullptr) distance_reverse(list->vec[i], tail, cur, inf, actor, 0, list);
        }
    }
    // Overwrites the x and z correction with one measured from pos, so any earlier correction must
    // already be part of pos.
    inf->rev_pos.x = cur[0] - pos.x;
    inf->rev_pos.z = cur[1] - pos.z;
}

static void direction_bits(Actor* actor, mCoBG_Check* chk) {
    s16 facing = actor->shape_info.rot.y;
    mCoBG_WallInfo* s = chk->wall_info;
    u32 count = (chk->result & mCoBG_RES_WALL_COUNT_MASK) >> mCoBG_RES_WALL_COUNT_SHIFT;
    if (count == 2) {
        f32 a1 = (f32)s[0].angleY * 9.58738e-5f, a2 = (f32)s[1].angleY * 9.58738e-5f;
        // Averages the directions as vectors because raw angles wrap: 0x7000 and 0x9000 would
        // average to 0, while their true middle is 0x8000.
        s16 mean = atans_table((cosf_table(a1) + cosf_table(a2)) * 0.5f, (sinf_table(a1) + sinf_table(a2)) * 0.5f);
        if (mCoBG_Check45Angle(facing, (s16)(mean + 0x7FFF))) chk->result |= mCoBG_RES_FRONT_45;
    }
    if (chk->result & (0x3FFu << 1)) {
        for (u32 i = 0; i < count && i < 2; i++) {
            s16 a = s[i].angleY;
            u32 shift = s[i].type == 0 ? mCoBG_RES_WALL_SHIFT : mCoBG_RES_ATR_WALL_SHIFT;
            // Wall angles are normals, so facing the wall means facing the opposite way, half a
            // turn from the angle. The following branches cover the two sides and the back. If
            // both walls are in front, the second slot's angle is kept.
            if (mCoBG_Check45Angle(facing, (s16)(a + 0x7FFF))) {
                chk->result |= 2u << shift;
                chk->front_wall_angle = a;
                chk->result |= mCoBG_RES_FRONT_45;
            } else if (mCoBG_Check45Angle(facing, (s16)(a - 0x4000))) {
                chk->result |= 4u << shift;
            } else if (mCoBG_Check45Angle(facing, (s16)(a + 0x4000))) {
                chk->result |= 8u << shift;
            } else if (mCoBG_Check45Angle(facing, a)) {
                chk->result |= 16u << shift;
            }
        }
    }
    if (count == 2) {
        u16 diff = (u16)(s[0].angleY - s[1].angleY);
        // True when the normals oppose each other to within 2 steps of 0x8000, as between two
        // parallel walls facing one another.
        if (diff > 0x7FFD && diff < 0x8003) chk->result |= mCoBG_RES_CAUGHT;
        if (s[0].type == 0 && s[1].type == 0 && diff < 0x3000) chk->result |= mCoBG_RES_CAUGHT;
    }
}

// Expects inf to hold the centre, check range, radius, corrections so far and empty wall slots.
// Pushes from columns go straight into the actor's position; the segment push is left in
// inf->rev_pos.x and z.
void mCoBG_WallCheck(Actor* actor, mCoBG_ActorInf* inf, s32 check_type) {
    std::memset(l_crtutInf, 0, sizeof(l_crtutInf));
    std::memset(&l_VecInf, 0, sizeof(l_VecInf));
    inf->speed_x = actor->world.position.x - actor->last_world_pos.x;
    inf->speed_z = actor->world.position.z - actor->last_world_pos.z;
    s32 ux, uz, size = inf->check_range;
    mFI_Wpos2UtNum(&ux, &uz, inf->center);
    mCoBG_MakeSizeUnitInfo(l_crtutInf, ux, uz, size);
    // When actor id 0 moves more than 100 along an axis, walls are skipped and neither the
    // position nor the result is changed.
    if (actor->id == 0 && (std::fabs(inf->speed_x) > 100.0f || std::fabs(inf->speed_z) > 100.0f)) return;

    mCoBG_MakeUnitVector(&l_VecInf, l_crtutInf, size, inf->special, check_type, inf->old_on_ground,
                         inf->old_in_water);
    // These two ids pass through moving blocks, though 133 can still stand on them because
    // mCoBG_MoveBgGroundCheck skips just 107.
    if (actor->id != 107 && actor->id != 133) {
        mCoBG_MakeMoveBgVector(&l_VecInf, &l_mBgMgr, &actor->world.position, inf->special);
    }
    mCoBG_MakeColumnCollisionData(actor, l_VecInf.col, &l_VecInf.col_count, l_crtutInf, size, inf->old_on_ground,
                                  nullptr, inf->skip_ut_x, inf->skip_ut_z);
    mCoBG_MakeCircleDefenceWall(inf, check_type);

    xyz_t r;
    xyz_t at = {actor->world.position.x + inf->rev_pos.x, actor->world.position.y + inf->rev_pos.y,
                actor->world.position.z + inf->rev_pos.z};
    mCoBG_ColumnWallCheck(&r, inf, at, l_VecInf.col, l_VecInf.col_count, check_type);
    inf->rev_pos.x += r.x;
    inf->rev_pos.z += r.z;
    // Rebuilt so that the decal circles are tested against the position the columns have already
    // corrected.
    at = {actor->world.position.x + inf->rev_pos.x, actor->world.position.y + inf->rev_pos.y,
          actor->world.position.z + inf->rev_pos.z};
    mCoBG_ColumnWallCheck(&r, inf, at, mCoBG_decal_circle, mCoBG_regist_decal_circle_count, check_type);
    inf->rev_pos.x += r.x;
    inf->rev_pos.z += r.z;

    // Has to happen before the segment pass, which measures from this position and then overwrites
    // rev_pos.x and z.
    actor->world.position.x += inf->rev_pos.x;
    actor->world.position.y += inf->rev_pos.y;
    actor->world.position.z += inf->rev_pos.z;

    get_wall_reverse(inf, actor->world.position, &l_VecInf, actor);

    mCoBG_Check* chk = &actor->bg_check;
    u32 count = 0;
    for (s32 i = 0; i < 2; i++) {
        if (inf->wall_info[i].angleY == 182) continue;
        count++;
        chk->result |= inf->wall_info[i].type == 0 ? (1u << mCoBG_RES_WALL_SHIFT) : (1u << mCoBG_RES_ATR_WALL_SHIFT);
    }
    chk->wall_top = inf->wall_top;
    chk->wall_bottom = inf->wall_bottom;
    chk->wall_info[0] = inf->wall_info[0];
    chk->wall_info[1] = inf->wall_info[1];
    // direction_bits reads the count back from result, so it must be stored before that call.
    chk->result = (chk->result & ~mCoBG_RES_WALL_COUNT_MASK) | (count << mCoBG_RES_WALL_COUNT_SHIFT);
    direction_bits(actor, chk);
}
