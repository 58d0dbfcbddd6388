// The game's geometry library: vector lengths, planes, side-of-line products,
// point-in-triangle tests of the three axis projections, the sphere, pipe
// (upright cylinder) and triangle intersection tests of object collision,
// in-place rotations by a float angle and the table arc tangent.
//
// Everything is single precision. One tolerance runs through the library:
// a length, squared length, normal length or denominator whose magnitude is
// below 0.008 counts as zero. Several tests keep intermediate points in
// static scratch records, so only the game thread may call them.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

#define MATH3D_EPSILON 0.008f

typedef struct Math3D_sphere {
    s16 x, y, z;
    s16 r;
} Math3D_sphere;

// Upright cylinder: axis through (x, z), bottom at y + y_offset, top at bottom
// + height.
typedef struct Math3D_pipe {
    s16 radius;
    s16 height;
    s16 y_offset;
    s16 x, y, z;
} Math3D_pipe;

// Triangle with its plane a*x + b*y + c*z + d = 0, (a, b, c) of unit length.
typedef struct Math3D_triangle {
    xyz_t vtx0, vtx1, vtx2;
    f32 a, b, c, d;
} Math3D_triangle;

typedef struct Math3D_line {
    xyz_t a, b;
} Math3D_line;

// 1,025 binary angles: entry i is atan(i / 1024) in 65536ths of a turn.
extern const u16 atntable[1025];

// ---- lengths and vectors ---------------------------------------------------
f32 Math3d_normalizeXyz_t(xyz_t* v);
void Math3DInDivPos1(const xyz_t* a, const xyz_t* d, xyz_t* out, f32 t);
void Math3DInDivPos2(const xyz_t* a, const xyz_t* b, xyz_t* out, f32 t);
f32 Math3DVecLengthSquare2D(f32 x, f32 z);
f32 Math3DVecLength2D(f32 x, f32 z);
f32 Math3DLengthSquare2D(f32 x1, f32 z1, f32 x2, f32 z2);
f32 Math3DLength2D(f32 x1, f32 z1, f32 x2, f32 z2);
f32 Math3DVecLengthSquare(const xyz_t* v);
// The square root, taken in double, of the float sum of the squares.
f32 Math3DVecLength(const xyz_t* v);
f32 Math3DLengthSquare(const xyz_t* a, const xyz_t* b);
f32 Math3DLength(const xyz_t* a, const xyz_t* b);
f32 Math3DLength_s_f(const s_xyz* s, const xyz_t* f);
f32 Math3DVectorProductZX(const xyz_t* a, const xyz_t* b, f32 oz, f32 ox);
void Math3DVectorProduct2Vec(const xyz_t* a, const xyz_t* b, xyz_t* out);
void Math3DVectorProductXYZ(const xyz_t* p0, const xyz_t* p1, const xyz_t* p2, xyz_t* out);

// ---- planes ------------------------------------------------------------------
void Math3DPlane(const xyz_t* p0, const xyz_t* p1, const xyz_t* p2, f32* a, f32* b, f32* c, f32* d);
f32 Math3DPlaneFunc(const xyz_t* p, f32 a, f32 b, f32 c, f32 d);
f32 Math3DSignedLengthPlaneAndPos(const xyz_t* p, f32 a, f32 b, f32 c, f32 d);
f32 Math3DLengthPlaneAndPos(const xyz_t* p, f32 a, f32 b, f32 c, f32 d);

// ---- range and point-in-triangle tests (1 or 0) -------------------------------
int Math3DCheck3PointMinMaxAreaInside2D(f32 u0, f32 w0, f32 u1, f32 w1, f32 u2, f32 w2, f32 pu, f32 pw, f32 r);
int Math3DCheck3PointMinMaxAreaInside3D(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, const xyz_t* p, f32 r);
int Math3D_pointVsLineSegmentLengthSquare2D(f32* out, f32 pu, f32 pw, f32 au, f32 aw, f32 bu, f32 bw);
int Math3DTriangleCrossYCheck_general(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 radius, f32 normal);
int Math3DTriangleCrossXCheck_general(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 radius, f32 normal);
int Math3DTriangleCrossZCheck_general(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 radius, f32 normal);
int Math3DTriangleCrossYCheck_chparam(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 normal);
int Math3DTriangleCrossXCheck_chparam(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 normal);
int Math3DTriangleCrossZCheck_chparam(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32 pu, f32 pw,
                                      f32 tolerance, f32 normal);
int Math3DTriangleCrossYLine_scope(const xyz_t* v0, const xyz_t* v1, const xyz_t* v2, f32* out_y, f32 a, f32 b,
                                   f32 c, f32 d, f32 z, f32 x, f32 y1, f32 y2);

// ---- shape tests (1 hit, 0 none) ------------------------------------------------
int Math3D_sphereCollisionPoint(const Math3D_sphere* s, const xyz_t* p);
int Math3D_sphereCrossLineSegment(const Math3D_sphere* s, const Math3D_line* line);
int Math3D_sphereCrossTriangle3_cp(const Math3D_sphere* s, const Math3D_triangle* t, xyz_t* contact);
void Math3D_sphereCrossTriangleCalc_cp(const Math3D_sphere* s, const Math3D_triangle* t, xyz_t* contact);
int Math3D_pipeVsPos(const Math3D_pipe* pipe, const xyz_t* p);
// 0 no crossing, 1 crossing points written, 2 both ends inside.
int Math3D_pipeCrossLine(const Math3D_pipe* pipe, const xyz_t* a, const xyz_t* b, xyz_t* out1, xyz_t* out2);
int Math3D_pipeCrossTriangle_cp(const Math3D_pipe* pipe, const Math3D_triangle* t, xyz_t* contact);
int Math3D_sphereCrossSphere_cl_cc(const Math3D_sphere* s1, const Math3D_sphere* s2, f32* overlap, f32* distance);
int Math3D_sphereVsPipe_cl_cc(const Math3D_sphere* s, const Math3D_pipe* p, f32* overlap, f32* distance);
int Math3D_pipeVsPipe_cl_cc(const Math3D_pipe* p1, const Math3D_pipe* p2, f32* overlap, f32* distance);
int Math3D_sphereCrossSphere_cl(const Math3D_sphere* s1, const Math3D_sphere* s2, f32* overlap);
int Math3D_sphereVsPipe_cl(const Math3D_sphere* s, const Math3D_pipe* p, f32* overlap);
int Math3D_pipeVsPipe_cl(const Math3D_pipe* p1, const Math3D_pipe* p2, f32* overlap);

// ---- rotations and arc tangents ---------------------------------------------------
void sMath_RotateY(xyz_t* v, f32 radians);
void sMath_RotateX(xyz_t* v, f32 radians);
void sMath_RotateZ(xyz_t* v, f32 radians);
// Table angle of a / b for 0 <= a <= b.
u16 U_GetAtanTable(f32 a, f32 b);
// Binary angle of the direction (x, y) from the x axis toward the y axis,
// 0 to 0xFFFF (returned in 16 bits).
s16 atans_table(f32 x, f32 y);
// The same angle in radians, -pi to just under pi.
f32 atanf_table(f32 x, f32 y);
