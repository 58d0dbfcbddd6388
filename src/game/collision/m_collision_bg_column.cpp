// Columns: the field items that stand on a unit (trees, stumps, stones,
// posts, signs, flags, holes) collide as vertical circles centred on their
// unit. The defence walls between columns on neighbouring units close the
// gap between them.
#include "m_collision_bg.h"
#include "collision_neighbours.h"
#include "actors/m_actor.h"

#include <cmath>

// Turns the items standing on units into circles, pushes an actor out of them and tests them
// against line segments. A square of units first becomes an array of columns; the wall and line
// checks then walk that array, while the height query builds a single column on the spot. The
// defence walls are made from the column list in l_VecInf, so that list has to be filled before
// them. Corrections come back as offsets in rev, to be added to the actor's position or to the
// segment's end.
#define R2 0.70710677f

// A zero return leaves col untouched, so the caller can reuse the slot. Kind 1 columns are built
// only when old_on_ground is exactly 1; callers that pass 0, such as the height query below, never
// get them.
s32 mCoBG_MakeOneColumnCollisionData(Actor* actor, mCoBG_Column* col, const mCoBG_UnitInfo* info,
                                     s32 old_on_ground, mCoBG_RemoveFgTest remove, s32 skip_x, s32 skip_z) {
    if (remove != nullptr && remove(info->fg)) return 0;
    if (info->ut_x == skip_x && info->ut_z == skip_z) return 0;
    const mCoBG_FgCollision* kind = mCoBG_get_fg_collision_data_p(actor, info->fg);
    if (kind == nullptr) return 0;
    if (kind->kind == 1 && old_on_ground != 1) return 0;
    // A unit is 40 wide and the circle sits on its middle: ut_x 3 gives x = 140.
    col->x = 40.0f * (f32)info->ut_x + 20.0f;
    col->z = 40.0f * (f32)info->ut_z + 20.0f;
    col->ground = mCoBG_GetBgY_OnlyCenter_FromWpos2(xyz_t{col->x, 0.0f, col->z}, 0.0f);
    col->top = col->ground + kind->height;
    col->radius = kind->radius;
    col->kind = (s16)kind->kind;
    col->ut_x = info->ut_x;
    col->ut_z = info->ut_z;
    return 1;
}

void mCoBG_MakeColumnCollisionData(Actor* actor, mCoBG_Column* cols, s32* count, const mCoBG_UnitInfo* square,
                                   s32 size, s32 old_on_ground, mCoBG_RemoveFgTest remove, s32 skip_x, s32 skip_z) {
    *count = 0;
    for (s32 i = 0; i < size * size; i++) {
        // A full array drops the columns of the remaining units instead of writing past cols,
        // which must hold mCoBG_COLUMN_MAX entries.
        if (*count > mCoBG_COLUMN_MAX - 1) continue;
        if (mCoBG_MakeOneColumnCollisionData(actor, &cols[*count], &square[i], old_on_ground, remove, skip_x,
                                             skip_z)) {
            (*count)++;
        }
    }
}

// One unit step from column b to column a, with the two opposite faces of the wall between them.
// Each normal is the sine and cosine of its angle: 0x6000 is 135 degrees, which gives (R2, -R2).
struct DefenceRow {
    s32 dx, dz;
    s16 angle1;
    f32 n1[2];
    u8 type1;
    s16 angle2;
    f32 n2[2];
    u8 type2;
};

static const DefenceRow defence_wall_info[8] = {
    {1, 0, 0x0000, {0.0f, 1.0f}, 0, (s16)0x8000, {0.0f, -1.0f}, 0},
    {-1, 0, 0x0000, {0.0f, 1.0f}, 0, (s16)0x8000, {0.0f, -1.0f}, 0},
    {0, 1, 0x4000, {1.0f, 0.0f}, 3, (s16)0xC000, {-1.0f, 0.0f}, 3},
    {0, -1, 0x4000, {1.0f, 0.0f}, 3, (s16)0xC000, {-1.0f, 0.0f}, 3},
    {1, 1, 0x6000, {R2, -R2}, 5, (s16)0xE000, {-R2, R2}, 5},
    {-1, -1, 0x6000, {R2, -R2}, 5, (s16)0xE000, {-R2, R2}, 5},
    {1, -1, (s16)0xA000, {-R2, -R2}, 4, 0x2000, {R2, R2}, 4},
    {-1, 1, (s16)0xA000, {-R2, -R2}, 4, 0x2000, {R2, R2}, 4},
};

static const DefenceRow* defence_row(s32 dx, s32 dz) {
    for (const DefenceRow& r : defence_wall_info) {
        if (r.dx == dx && r.dz == dz) return &r;
    }
    return nullptr;
}

static void add_defence(const mCoBG_Column& a, const mCoBG_Column& b, s16 angle, const f32* n, u8 type) {
    if (l_VecInf.unit_count >= mCoBG_WALL_MAX) return;
    mCoBG_UnitVec& v = l_VecInf.vec[l_VecInf.unit_count++];
    // Clears what the slot held before; the heights, which are not set below, stay zero.
    v = {};
    mCoBG_SetXZ(v.start, a.x, a.z);
    mCoBG_SetXZ(v.end, b.x, b.z);
    v.normal[0] = n[0];
    v.normal[1] = n[1];
    v.angle = angle;
    v.type = type;
    v.atr_wall = 1;
}

void mCoBG_MakeCircleDefenceWall(mCoBG_ActorInf* inf, s32 check_type) {
    if (check_type == 0 || !inf->old_on_ground) return;
    s32 n = l_VecInf.col_count;
    // Both orders of a pair are visited, so two neighbouring columns yield four walls as long as
    // there is room. Columns more than one unit apart match no row and yield none.
    for (s32 i = 0; i < n; i++) {
        for (s32 j = 0; j < n; j++) {
            if (i == j) continue;
            const mCoBG_Column& a = l_VecInf.col[i];
            const mCoBG_Column& b = l_VecInf.col[j];
            const DefenceRow* row = defence_row(a.ut_x - b.ut_x, a.ut_z - b.ut_z);
            if (row == nullptr) continue;
            add_defence(a, b, row->angle1, row->n1, row->type1);
            add_defence(a, b, row->angle2, row->n2, row->type2);
        }
    }
}

static void column_one(xyz_t* rev, mCoBG_ActorInf* inf, const xyz_t& pos, const mCoBG_Column& c, bool height_test) {
    f32 r = c.radius, rr = inf->range;
    f32 cc[2] = {c.x, c.z};
    // An actor that stood inside the circle already is let out of it in its
    // own time (a hole or a fresh decal that opened under it); only a wall
    // column is passed over when its top is below the feet.
    f32 old[2] = {inf->old_center.x, inf->old_center.z};
    if (mCoBG_JudgePointInCircle(cc, old, r)) return;
    if (height_test && c.top < pos.y + inf->ground_dist + 3.0f) return;
    f32 vx = pos.x - c.x, vz = pos.z - c.z;
    f32 d = std::sqrt(vx * vx + vz * vz);
    f32 heights[2] = {c.top, c.ground};
    if (d < r + rr) {
        f32 ux = vx, uz = vz;
        // Close to the centre the offset is left undivided, which avoids a division by zero; d = 0
        // then gives no push.
        if (!(d < 0.008f)) {
            ux /= d;
            uz /= d;
        }
        // The push is the overlap of the two circles: r 15, rr 10 and d 20 move the actor out by
        // 5, to the touching distance of 25.
        f32 k = r + rr - d;
        rev->x = ux * k;
        rev->z = uz * k;
        s16 angle = atans_table(uz, ux);
        mCoBG_RegistCollisionWallInfo(inf, inf->wall_info, height_test ? heights : nullptr, angle,
                                      height_test ? 0 : 1);
    } else if (d - (r + rr) > 0.0f && d - (r + rr) < 2.7f) {
        // Less than 2.7 outside the touching distance the contact is still registered as a wall,
        // but rev stays zero.
        s16 angle = atans_table(vz, vx);
        mCoBG_RegistCollisionWallInfo(inf, inf->wall_info, height_test ? heights : nullptr, angle,
                                      height_test ? 0 : 1);
    }
}

void mCoBG_ColumnWallCheck(xyz_t* rev, mCoBG_ActorInf* inf, xyz_t pos, const mCoBG_Column* cols, s32 count,
                           s32 check_type) {
    *rev = {0.0f, 0.0f, 0.0f};
    for (s32 i = 0; i < count; i++) {
        const mCoBG_Column& c = cols[i];
        if (c.kind == 1 && (check_type == 0 || !inf->old_on_ground)) continue;
        // Each column is tested from where the earlier ones pushed the actor, so the order of cols
        // affects the sum.
        xyz_t at = {pos.x + rev->x, pos.y, pos.z + rev->z};
        xyz_t r = {0.0f, 0.0f, 0.0f};
        column_one(&r, inf, at, c, c.kind == 0);
        rev->x += r.x;
        rev->z += r.z;
    }
}

f32 mCoBG_GetBGHeight_Column(xyz_t pos, const mCoBG_UnitInfo* info) {
    mCoBG_Column c;
    if (!mCoBG_MakeOneColumnCollisionData(nullptr, &c, info, 0, nullptr, -1, -1)) return 0.0f;
    f32 cc[2] = {c.x, c.z}, p[2] = {pos.x, pos.z};
    return mCoBG_JudgePointInCircle(cc, p, c.radius) ? c.top : 0.0f;
}

s32 mCoBG_LineWallCheck_Column(xyz_t* rev, const mCoBG_Column* cols, s32 count, xyz_t s, xyz_t e) {
    *rev = {0.0f, 0.0f, 0.0f};
    for (s32 i = 0; i < count; i++) {
        const mCoBG_Column& c = cols[i];
        // Runs from the end back to the start, so a fraction of it is the offset that pulls e
        // back.
        xyz_t v = {s.x - e.x, s.y - e.y, s.z - e.z};
        f32 l = std::sqrt(v.x * v.x + v.z * v.z);
        if (l < 0.008f) return 0;
        xyz_t cc = {c.x, 0.0f, c.z};
        // A segment that starts inside a circle is not stopped by that column and can leave it.
        if (mCoBG_JudgePointInCircle_Xyz(&cc, &s, c.radius)) continue;
        xyz_t p1, p2;
        if (!mCoBG_GetCrossCircleAndLine2DvectorPlaneXZ_Xyz(&p1, &p2, &s, &v, &cc, c.radius)) continue;
        f32 d1 = (p1.x - s.x) * (p1.x - s.x) + (p1.z - s.z) * (p1.z - s.z);
        f32 d2 = (p2.x - s.x) * (p2.x - s.x) + (p2.z - s.z) * (p2.z - s.z);
        const xyz_t& p = d1 < d2 ? p1 : p2;
        // The crossing was solved for an endless line; the box keeps only points between s and e.
        bool in_x = (p.x >= std::fmin(s.x, e.x) && p.x <= std::fmax(s.x, e.x));
        bool in_z = (p.z >= std::fmin(s.z, e.z) && p.z <= std::fmax(s.z, e.z));
        if (!in_x || !in_z) continue;
        // With l 40 and the crossing 10 away from s, k is 0.75 and e moves back by 30. The height
        // at that point decides whether the segment passes over the top.
        f32 k = (l - std::sqrt(d1 < d2 ? d1 : d2)) / l;
        xyz_t r = {v.x * k, v.y * k, v.z * k};
        if (e.y + r.y <= c.top) {
            *rev = r;
            return 1;
        }
    }
    return 0;
}

// A column top stops the segment only where the segment passes through the
// column's circle at that height.
s32 mCoBG_LineGroundCheck_Column(xyz_t* rev, const mCoBG_Column* cols, s32 count, xyz_t s, xyz_t e) {
    *rev = {0.0f, 0.0f, 0.0f};
    for (s32 i = 0; i < count; i++) {
        const mCoBG_Column& c = cols[i];
        if (!(c.top > e.y && c.top < s.y)) continue;
        f32 dy = s.y - e.y;
        if (std::fabs(dy) < 0.008f) continue;
        // The fraction from e back to s at which the top is met: s.y 100, e.y 20 and top 60 give
        // 0.5.
        f32 t = (c.top - e.y) / dy;
        xyz_t r = {(s.x - e.x) * t, (s.y - e.y) * t, (s.z - e.z) * t};
        xyz_t at = {e.x + r.x, c.top, e.z + r.z};
        xyz_t cc = {c.x, 0.0f, c.z};
        if (!mCoBG_JudgePointInCircle_Xyz(&cc, &at, c.radius)) continue;
        *rev = r;
        return 1;
    }
    return 0;
}
