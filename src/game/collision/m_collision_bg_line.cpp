// Line checks: a straight segment through the terrain, stopped at the first
// wall face crossed from the front, at columns, at ground triangles passed
// from above and at the tops of moving collisions.
#include "m_collision_bg.h"
#include "collision_neighbours.h"
#include "graphics/sys_math3d.h"

#include <cmath>
#include <cstring>

// Runs a segment from s to e against walls, columns, ground and moving collisions, pulling e back
// to each hit. The entry function clears the shared l_crtutInf and l_VecInf, refuses a segment
// with no real length through this test, fills both and then runs the selected checks. Walls come
// before ground and water comes last, so the later checks see the shortened segment. The caller
// gets the summed offset of e, with bits 1 for wall, 2 for ground, and 4 or 8 for water.
static s32 judge_start(xyz_t* rev, const xyz_t& s, const xyz_t& e) {
    if (rev != nullptr) *rev = {0.0f, 0.0f, 0.0f};
    return !(std::fabs(s.x - e.x) < 0.008f && std::fabs(s.y - e.y) < 0.008f && std::fabs(s.z - e.z) < 0.008f);
}

static void make_collision_data(const xyz_t& s, const xyz_t& e, mCoBG_RemoveFgTest remove) {
    s32 ux, uz;
    mFI_Wpos2UtNum(&ux, &uz, s);
    f32 dx = e.x - s.x, dz = e.z - s.z;
    // The block of 3 by 3 units is centred one unit ahead of the start: from unit 5 towards
    // positive x it covers 5 to 7. Anything beyond the block is not tested, so segments have to be
    // short.
    if (std::fabs(dx) >= 0.008f) ux += dx > 0.0f ? 1 : -1;
    if (std::fabs(dz) >= 0.008f) uz += dz > 0.0f ? 1 : -1;
    mCoBG_MakeSizeUnitInfo(l_crtutInf, ux, uz, 3);
    mCoBG_MakeUnitVector(&l_VecInf, l_crtutInf, 3, 0, 1, 0, 0);
    mCoBG_MakeMoveBgVector(&l_VecInf, &l_mBgMgr, &e, 1);
    // Reads the units filled in above, so it must come after them. Passing 0 for old_on_ground
    // keeps kind 1 columns out of line checks.
    mCoBG_MakeColumnCollisionData(nullptr, l_VecInf.col, &l_VecInf.col_count, l_crtutInf, 3, 0, remove, -1, -1);
}

// A point exactly on the wall's line counts as in front.
static bool front(const mCoBG_UnitVec& w, const xyz_t& p) {
    f32 q[2] = {p.x, p.z};
    return mCoBG_GetPointInfoFrontLine(w.start, q, w.normal);
}

static s32 line_wall_check(xyz_t* rev, const xyz_t& s, const xyz_t& e) {
    for (s32 i = 0; i < l_VecInf.unit_count; i++) {
        const mCoBG_UnitVec& w = l_VecInf.vec[i];
        // Only a passage from front to back is stopped. A segment that leaves through the back, or
        // ends exactly on the line, goes on.
        if (!front(w, s) || front(w, e)) continue;
        xyz_t st = {w.start[0], w.top_s, w.start[1]}, sb = {w.start[0], w.btm_s, w.start[1]};
        xyz_t et = {w.end[0], w.top_e, w.end[1]}, eb = {w.end[0], w.btm_e, w.end[1]};
        xyz_t x;
        // The face is split into two triangles because its top and bottom may differ at each end.
        // Where they meet at one end, the triangle there has no area and is skipped.
        if (w.top_s != w.btm_s && mCoBG_GetCrossTriangleAndLine3D(&x, st, sb, et, s, e)) {
            *rev = {x.x - e.x, x.y - e.y, x.z - e.z};
            return 1;
        }
        if (w.top_e != w.btm_e && mCoBG_GetCrossTriangleAndLine3D(&x, et, sb, eb, s, e)) {
            *rev = {x.x - e.x, x.y - e.y, x.z - e.z};
            return 1;
        }
    }
    return 0;
}

static bool triangle_hit(xyz_t* rev, const xyz_t& a, const xyz_t& b, const xyz_t& c, const xyz_t& s,
                         const xyz_t& e) {
    f32 nx, ny, nz, d;
    Math3DPlane(&a, &b, &c, &nx, &ny, &nz, &d);
    // The two side tests accept only a segment going from the positive side of the plane to the
    // other. They also place the crossing between s and e, which the triangle test does not check.
    // The order of a, b and c decides which side is positive.
    if (!(Math3DSignedLengthPlaneAndPos(&s, nx, ny, nz, d) >= 0.0f)) return false;
    if (!(Math3DSignedLengthPlaneAndPos(&e, nx, ny, nz, d) <= 0.0f)) return false;
    xyz_t x;
    if (!mCoBG_GetCrossTriangleAndLine3D(&x, a, b, c, s, e)) return false;
    *rev = {x.x - e.x, x.y - e.y, x.z - e.z};
    return true;
}

static bool unit_ground(xyz_t* rev, const mCoBG_UnitInfo& u, const xyz_t& s, const xyz_t& e) {
    u32 w = *u.col;
    f32 x0 = 40.0f * (f32)u.ut_x, z0 = 40.0f * (f32)u.ut_z;
    u32 c = mCoBG_ColCenter(w);
    if (c == mCoBG_ColUL(w) && c == mCoBG_ColDL(w) && c == mCoBG_ColDR(w) && c == mCoBG_ColUR(w)) {
        if (!(s.y >= e.y)) return false;
        f32 h = u.ul_h;
        xyz_t p00 = {x0, h, z0}, p01 = {x0, h, z0 + 40.0f}, p10 = {x0 + 40.0f, h, z0},
              p11 = {x0 + 40.0f, h, z0 + 40.0f};
        // Both halves are wound the same way, facing up; swapping two corners of one would make it
        // refuse segments from above.
        return triangle_hit(rev, p00, p01, p10, s, e) || triangle_hit(rev, p10, p01, p11, s, e);
    }
    xyz_t q = {x0 + 20.0f, u.base_h + 10.0f * (f32)c, z0 + 20.0f};
    xyz_t ul = {x0, u.ul_h, z0}, dl = {x0, u.dl_h, z0 + 40.0f}, dr = {x0 + 40.0f, u.dr_h, z0 + 40.0f},
          ur = {x0 + 40.0f, u.ur_h, z0};
    // Four triangles meet at the centre point, each between two neighbouring corners, and all are
    // wound to face up.
    xyz_t tri[4][3] = {{ul, q, ur}, {ul, dl, q}, {q, dl, dr}, {q, dr, ur}};
    if (u.slate) {
        // Each triangle lies flat at the lower of its two corners.
        for (auto& t : tri) {
            xyz_t* corners[2];
            s32 n = 0;
            for (xyz_t& v : t) {
                // Skips the centre by its x and z, which leaves the two corners that every
                // triangle has.
                if (!(v.x == q.x && v.z == q.z)) corners[n++] = &v;
            }
            if (corners[0]->y == corners[1]->y) continue;
            // Corners at 40 and 60 put all three points at 40.
            f32 low = std::fmin(corners[0]->y, corners[1]->y);
            for (xyz_t& v : t) v.y = low;
        }
    }
    for (auto& t : tri) {
        if (triangle_hit(rev, t[0], t[1], t[2], s, e)) return true;
    }
    return false;
}

static bool move_bg_ground(xyz_t* rev, const xyz_t& s, const xyz_t& e) {
    if (l_mBgMgr.count == 0) return false;
    for (s32 i = 0; i < mCoBG_MOVE_BG_MAX; i++) {
        const mCoBG_MoveBg* r = l_mBgMgr.slot[i];
        // Slots can be empty in between, so the whole array is walked rather than the first count
        // entries.
        if (r == nullptr || r->pos == nullptr || r->size == nullptr) continue;
        bool near_s = std::fabs(s.x - r->pos->x) < r->range && std::fabs(s.z - r->pos->z) < r->range;
        bool near_e = std::fabs(e.x - r->pos->x) < r->range && std::fabs(e.z - r->pos->z) < r->range;
        if (!near_s && !near_e) continue;
        f32 k = r->scale != nullptr ? *r->scale : 1.0f;
        // The four sizes are the reaches towards +x, -x, -z and +z. With size[0] 30, size[1] 20
        // and scale 0.5, x runs from -10 to 15.
        f32 corners[4][2] = {{-r->size[1] * k, -r->size[2] * k},
                             {-r->size[1] * k, r->size[3] * k},
                             {r->size[0] * k, r->size[3] * k},
                             {r->size[0] * k, -r->size[2] * k}};
        xyz_t v[4];
        // The factor is a full turn over 65536, so 0x4000 becomes about 1.571 radians.
        f32 radians = r->angle_y != nullptr ? (f32)*r->angle_y * 9.58738e-5f : 0.0f;
        for (s32 j = 0; j < 4; j++) {
            f32 p[2] = {corners[j][0], corners[j][1]};
            if (r->offset != nullptr) {
                // Added after scaling and before turning: the offset turns with the box but is not
                // scaled.
                p[0] += r->offset->x;
                p[1] += r->offset->z;
            }
            if (radians != 0.0f) mCoBG_RotateY(p, radians);
            v[j] = {p[0] + r->pos->x, r->pos->y + r->height, p[1] + r->pos->z};
        }
        if (triangle_hit(rev, v[0], v[1], v[2], s, e) || triangle_hit(rev, v[0], v[2], v[3], s, e)) return true;
    }
    return false;
}

static s32 line_ground_check(xyz_t* rev, const xyz_t& s, const xyz_t& e) {
    for (s32 i = 0; i < 9; i++) {
        if (unit_ground(rev, l_crtutInf[i], s, e)) return 1;
    }
    return move_bg_ground(rev, s, e) ? 1 : 0;
}

s32 mCoBG_LineCheck_RemoveFg(xyz_t* rev, mCoBG_RemoveFgTest remove, s32 select, f32 sx, f32 sy, f32 sz, f32 ex,
                             f32 ey, f32 ez) {
    std::memset(l_crtutInf, 0, sizeof(l_crtutInf));
    std::memset(&l_VecInf, 0, sizeof(l_VecInf));
    xyz_t s = {sx, sy, sz}, e = {ex, ey, ez};
    if (!judge_start(rev, s, e)) return 0;
    make_collision_data(s, e, remove);
    s32 result = 0;
    xyz_t sum = {0.0f, 0.0f, 0.0f};
    // Moves e for the checks that follow and keeps the total for the caller: pulls of -5 and -3
    // along x give -8.
    auto add = [&](const xyz_t& r) {
        e.x += r.x, e.y += r.y, e.z += r.z;
        sum.x += r.x, sum.y += r.y, sum.z += r.z;
    };
    xyz_t r;
    if (select & 1) {
        r = {0.0f, 0.0f, 0.0f};
        if (line_wall_check(&r, s, e)) {
            result |= 1;
            add(r);
        }
        if (mCoBG_LineWallCheck_Column(&r, l_VecInf.col, l_VecInf.col_count, s, e)) {
            result |= 1;
            add(r);
        }
    }
    if (select & 2) {
        r = {0.0f, 0.0f, 0.0f};
        if (line_ground_check(&r, s, e)) {
            result |= 2;
            add(r);
        }
        if (mCoBG_LineGroundCheck_Column(&r, l_VecInf.col, l_VecInf.col_count, s, e)) {
            result |= 2;
            add(r);
        }
    }
    if (select & 4) {
        // True when the segment touches or crosses the band from 19 to 21 in either direction: s.y
        // 60 and e.y 20.5 set bit 4.
        if ((e.y <= 21.0f && s.y >= 19.0f) || (s.y <= 21.0f && e.y >= 19.0f)) {
            result |= 4;
        } else if (mCoBG_CheckWaterAttribute(mCoBG_Wpos2Attribute(e)) &&
                   e.y <= mCoBG_GetWaterHeight_File(e, __FILE__, __LINE__) + 1.0f) {
            // Reached only when the band was missed, so bits 4 and 8 never appear together. The
            // end point tested is the one already pulled back.
            result |= 8;
        }
    }
    if (rev != nullptr) *rev = sum;
    return result;
}
