// Plane geometry of the terrain collision: 2-D products, segment crossings,
// perpendicular feet, side tests, circles, and the crossing of a line with a
// triangle. 2-D vectors are two consecutive floats (x, then z).
#include "m_collision_bg.h"
#include "services/m_lib.h"
#include "graphics/sys_math3d.h"

#include <cmath>

// Supplies the geometry behind the wall, column and line checks, from products of 2-D vectors up
// to the crossing of a line with a triangle. The triangle crossing finds the plane, solves for the
// point on it, chooses a projection from the normal and tests the point there. Several functions
// treat a line as endless, so their callers check the range separately. Results go to the out
// pointers, and the return value tells whether a crossing or condition holds.
static inline bool near0(f32 v) { return std::fabs(v) < 0.008f; }

// A positive angle turns +z towards +x: (0, 1) at a quarter turn becomes (1, 0). Both inputs are
// copied first because v is overwritten in place.
void mCoBG_RotateY(f32* v, f32 radians) {
    f32 s = sinf_table(radians);
    f32 c = cosf_table(radians);
    f32 x = v[0], z = v[1];
    v[0] = z * s + x * c;
    v[1] = z * c - x * s;
}

f32 mCoBG_GetVectorProductin2D(const f32* a, const f32* b) { return a[0] * b[1] - a[1] * b[0]; }
f32 mCoBG_GetVectorScalar2D(const f32* a, const f32* b) { return a[0] * b[0] + a[1] * b[1]; }

// Each segment must have its ends strictly on opposite sides of the other. Segments (0,0)-(10,0)
// and (5,-5)-(5,5) give -2500 for both products, so they cross. Touching ends and parallel
// segments make a product zero and do not count.
s32 mCoBG_GetCrossJudge_2Vector(const f32* a1, const f32* a2, const f32* b1, const f32* b2) {
    f32 da[2] = {a2[0] - a1[0], a2[1] - a1[1]};
    f32 a_b2[2] = {b2[0] - a1[0], b2[1] - a1[1]};
    f32 a_b1[2] = {b1[0] - a1[0], b1[1] - a1[1]};
    f32 s1 = mCoBG_GetVectorProductin2D(da, a_b2) * mCoBG_GetVectorProductin2D(da, a_b1);
    f32 db[2] = {b2[0] - b1[0], b2[1] - b1[1]};
    f32 b_a2[2] = {a2[0] - b1[0], a2[1] - b1[1]};
    f32 b_a1[2] = {a1[0] - b1[0], a1[1] - b1[1]};
    f32 s2 = mCoBG_GetVectorProductin2D(db, b_a2) * mCoBG_GetVectorProductin2D(db, b_a1);
    return (s1 < 0.0f && s2 < 0.0f) ? 1 : 0;
}

// Works on endless lines and does not limit t to the segments. The lines must not be parallel,
// since den would be zero.
void mCoBG_GetCross2Line(f32* out, const f32* a1, const f32* a2, const f32* b1, const f32* b2) {
    f32 num = (a1[1] - b1[1]) * (b2[0] - b1[0]) - (a1[0] - b1[0]) * (b2[1] - b1[1]);
    f32 den = (a2[0] - a1[0]) * (b2[1] - b1[1]) - (b2[0] - b1[0]) * (a2[1] - a1[1]);
    f32 t = num / den;
    out[0] = a1[0] + (a2[0] - a1[0]) * t;
    out[1] = a1[1] + (a2[1] - a1[1]) * t;
}

f32 mCoBG_Get2VectorAngleF(const f32* a, const f32* b, s32 mode) {
    // Two zero vectors or an unknown mode give 1.0, which looks the same as a real angle; mode 1
    // gives degrees and mode 0 radians.
    if ((a[0] == 0.0f && a[1] == 0.0f && b[0] == 0.0f && b[1] == 0.0f) || (mode != 0 && mode != 1)) return 1.0f;
    f32 angle = atanf_table(mCoBG_GetVectorScalar2D(a, b), mCoBG_GetVectorProductin2D(a, b));
    return mode == 1 ? angle * 57.295776f : angle;
}

s32 mCoBG_GetCrossLineAndPerpendicular(f32* out, const f32* a, const f32* b, const f32* p) {
    f32 d[2] = {b[0] - a[0], b[1] - a[1]};
    f32 l = mCoBG_GetVectorScalar2D(d, d);
    if (l == 0.0f) {
        out[0] = out[1] = 0.0f;
        return 0;
    }
    f32 ap[2] = {p[0] - a[0], p[1] - a[1]};
    // The share of the way from a to b, not limited to 0 to 1. For a (0,0), b (10,0) and p (3,4)
    // it is 0.3, so the foot is (3,0).
    f32 t = mCoBG_GetVectorScalar2D(ap, d) / l;
    out[0] = a[0] + d[0] * t;
    out[1] = a[1] + d[1] * t;
    return 1;
}

s32 mCoBG_GetPointInfoFrontLine(const f32* q, const f32* p, const f32* n) {
    f32 d[2] = {p[0] - q[0], p[1] - q[1]};
    return mCoBG_GetVectorScalar2D(d, n) >= 0.0f ? 1 : 0;
}

// Gives a true distance only if n has unit length. The line is endless, so pair this with
// mCoBG_RangeCheckLinePoint to keep to the segment.
s32 mCoBG_GetDistPointAndLine2D_Norm(f32* out, const f32* q, const f32*, const f32* n, const f32* p) {
    f32 d[2] = {p[0] - q[0], p[1] - q[1]};
    *out = std::fabs(mCoBG_GetVectorScalar2D(d, n));
    return 1;
}

s32 mCoBG_RangeCheckLinePoint(const f32* a, const f32* b, const f32* p) {
    f32 ab[2] = {b[0] - a[0], b[1] - a[1]};
    f32 ap[2] = {p[0] - a[0], p[1] - a[1]};
    f32 ba[2] = {-ab[0], -ab[1]};
    f32 bp[2] = {p[0] - b[0], p[1] - b[1]};
    // True when the foot of p lies between a and b, both ends included.
    return (mCoBG_GetVectorScalar2D(ap, ab) >= 0.0f && mCoBG_GetVectorScalar2D(bp, ba) >= 0.0f) ? 1 : 0;
}

// Solves the quadratic for the points q + d * t on the circle; t may be negative or above 1. From
// q (-10,0) with d (1,0) and radius 5 around the origin, t is 15 and 5, giving (5,0) and (-5,0).
// out1 belongs to the larger t, so it is not always the nearer point.
s32 mCoBG_GetCrossCircleAndLine2Dvector(f32* out1, f32* out2, const f32* q, const f32* d, const f32* c, f32 r) {
    f32 qc[2] = {q[0] - c[0], q[1] - c[1]};
    f32 b = 2.0f * mCoBG_GetVectorScalar2D(d, qc);
    f32 a = mCoBG_GetVectorScalar2D(d, d);
    f32 k = mCoBG_GetVectorScalar2D(qc, qc) - r * r;
    f32 disc = b * b - 4.0f * a * k;
    if (!(disc >= 0.0f)) return 0;
    // A zero direction with q on the circle or inside it passes the test above, and would divide
    // by zero below.
    if (a == 0.0f) return 0;
    f32 root = std::sqrt(disc);
    f32 t1 = (root - b) / (2.0f * a);
    f32 t2 = (-b - root) / (2.0f * a);
    out1[0] = q[0] + d[0] * t1;
    out1[1] = q[1] + d[1] * t1;
    out2[0] = q[0] + d[0] * t2;
    out2[1] = q[1] + d[1] * t2;
    return 1;
}

s32 mCoBG_GetCrossCircleAndLine2DvectorPlaneXZ_Xyz(xyz_t* out1, xyz_t* out2, const xyz_t* q, const xyz_t* d,
                                                    const xyz_t* c, f32 r) {
    *out1 = {0.0f, 0.0f, 0.0f};
    *out2 = {0.0f, 0.0f, 0.0f};
    f32 q2[2] = {q->x, q->z}, d2[2] = {d->x, d->z}, c2[2] = {c->x, c->z};
    f32 o1[2], o2[2];
    if (!mCoBG_GetCrossCircleAndLine2Dvector(o1, o2, q2, d2, c2, r)) return 0;
    out1->x = o1[0];
    out1->z = o1[1];
    out2->x = o2[0];
    out2->z = o2[1];
    return 1;
}

s32 mCoBG_JudgePointInCircle(const f32* c, const f32* p, f32 r) {
    f32 dx = p[0] - c[0], dz = p[1] - c[1];
    // Comparing squares saves the root; a point on the edge is inside.
    return r * r >= dx * dx + dz * dz ? 1 : 0;
}

s32 mCoBG_JudgePointInCircle_Xyz(const xyz_t* c, const xyz_t* p, f32 r) {
    f32 c2[2] = {c->x, c->z}, p2[2] = {p->x, p->z};
    return mCoBG_JudgePointInCircle(c2, p2, r);
}

void mCoBG_GetDeffVec(const xyz_t* p0, const xyz_t* p1, const xyz_t* p2, xyz_t* out1, xyz_t* out2) {
    *out1 = {p0->x - p1->x, p0->y - p1->y, p0->z - p1->z};
    *out2 = {p1->x - p2->x, p1->y - p2->y, p1->z - p2->z};
}

// The cross product is not normalised, so its length depends on the inputs.
void mCoBG_GetNorm_By2Vector(const xyz_t* a, const xyz_t* b, xyz_t* out) {
    if (out == nullptr) return;
    *out = {a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x};
}

void mCoBG_GetNorm_By3Point(xyz_t* out, const xyz_t* p0, const xyz_t* p1, const xyz_t* p2) {
    // Both are rewritten before they are read, so nothing carries over between calls.
    static xyz_t d1, d2;
    if (out == nullptr) return;
    mCoBG_GetDeffVec(p0, p1, p2, &d1, &d2);
    mCoBG_GetNorm_By2Vector(&d1, &d2, out);
}

// The corners are given relative to the tested point. out1 is zero or less when q and r lie on
// opposite sides of the line through p, and out2 when q and p do so for r; both together put the
// point inside or on an edge. Corners (-1,-1), (1,-1) and (0,1) give -2 and -1.
static void judge_pairs(f32* out1, f32* out2, f32 px, f32 py, f32 qx, f32 qy, f32 rx, f32 ry) {
    f32 pr = px * ry - py * rx;
    f32 pq = px * qy - py * qx;
    f32 rq = rx * qy - ry * qx;
    f32 rp = rx * py - ry * px;
    *out1 = pr * pq;
    *out2 = rq * rp;
}

void mCoBG_JudgeCrossTriangleAndLine2D_XY(f32* out1, f32* out2, const xyz_t* p, const xyz_t* q, const xyz_t* r) {
    judge_pairs(out1, out2, p->x, p->y, q->x, q->y, r->x, r->y);
}
void mCoBG_JudgeCrossTriangleAndLine2D_XZ(f32* out1, f32* out2, const xyz_t* p, const xyz_t* q, const xyz_t* r) {
    judge_pairs(out1, out2, p->x, p->z, q->x, q->z, r->x, r->z);
}
void mCoBG_JudgeCrossTriangleAndLine2D_YZ(f32* out1, f32* out2, const xyz_t* p, const xyz_t* q, const xyz_t* r) {
    judge_pairs(out1, out2, p->y, p->z, q->y, q->z, r->y, r->z);
}

// Picks the plane that shows the triangle face on: a normal along y gives XZ, along z XY, along x
// YZ. Any other normal gives 3, which asks for all three projections. The first three values index
// judge_table, so the two must stay in step.
s32 mCoBG_GetDimension2Idx(f32 nx, f32 ny, f32 nz) {
    if (near0(nx) && near0(nz)) return 1;
    if (near0(nx) && near0(ny)) return 0;
    if (near0(ny) && near0(nz)) return 2;
    return 3;
}

typedef void (*judge_fn)(f32*, f32*, const xyz_t*, const xyz_t*, const xyz_t*);
static const judge_fn judge_table[3] = {mCoBG_JudgeCrossTriangleAndLine2D_XY, mCoBG_JudgeCrossTriangleAndLine2D_XZ,
                                        mCoBG_JudgeCrossTriangleAndLine2D_YZ};

s32 mCoBG_JudgeCrossTriangleAndLine2D(s32 index, xyz_t vtx0, xyz_t vtx1, xyz_t vtx2, xyz_t point) {
    xyz_t p = {vtx0.x - point.x, vtx0.y - point.y, vtx0.z - point.z};
    xyz_t q = {vtx1.x - point.x, vtx1.y - point.y, vtx1.z - point.z};
    xyz_t r = {vtx2.x - point.x, vtx2.y - point.y, vtx2.z - point.z};
    f32 o1, o2;
    if (index == 3) {
        static const s32 order[3] = {1, 0, 2};
        // A slanted triangle must contain the point in every projection; the first refusal ends
        // the test.
        for (s32 i : order) {
            judge_table[i](&o1, &o2, &p, &q, &r);
            if (!(o1 <= 0.0f && o2 <= 0.0f)) return 0;
        }
        return 1;
    }
    // Brings a stray index back into the table's range.
    if (index < 0) index = 0;
    if (index > 3) index = 2;
    judge_table[index](&o1, &o2, &p, &q, &r);
    return (o1 <= 0.0f && o2 <= 0.0f) ? 1 : 0;
}

// The line through a and b is endless, so callers must check that the ends lie on different sides.
// When the triangle test fails, out still holds the point on the plane, so use it only after a
// return of 1.
s32 mCoBG_GetCrossTriangleAndLine3D(xyz_t* out, xyz_t vtx0, xyz_t vtx1, xyz_t vtx2, xyz_t a, xyz_t b) {
    *out = {0.0f, 0.0f, 0.0f};
    f32 nx, ny, nz, d;
    Math3DPlane(&vtx0, &vtx1, &vtx2, &nx, &ny, &nz, &d);
    xyz_t e = {a.x - b.x, a.y - b.y, a.z - b.z};
    f32 den = nx * e.x + ny * e.y + nz * e.z;
    // A line nearly parallel to the plane has no usable crossing; this also avoids dividing by
    // zero.
    if (std::fabs(den) < 0.008f) return 0;
    // Because e points from b to a, the stretch from a to b is t 0 to -1. For the plane y = 0, a.y
    // 10 and b.y -10 give -0.5, the middle.
    f32 t = -(d + nx * a.x + ny * a.y + nz * a.z) / den;
    *out = {a.x + e.x * t, a.y + e.y * t, a.z + e.z * t};
    return mCoBG_JudgeCrossTriangleAndLine2D(mCoBG_GetDimension2Idx(nx, ny, nz), vtx0, vtx1, vtx2, *out);
}
