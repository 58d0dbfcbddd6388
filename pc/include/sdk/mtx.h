// The console matrix library as plain float code.
//
// Two families live here. The current console's PSMTX / PSVEC / C_MTX
// functions work on 3x4 (Mtx, also named Mtx34) and 4x4 (Mtx44) float
// matrices in column-vector form: p' = M p, translation in column 3.
// The earlier console's gu functions work on MtxF, a 4x4 float matrix in
// row-vector form (p' = p M, translation in row 3), and on TarnMtx, its
// 16.16 fixed-point form that display lists load.
//
// All arithmetic is single precision; square roots, sines and cosines are
// the standard library's sqrtf, sinf and cosf.
#pragma once
#include "pc_types.h"
#include "sdk/gx_transform.h"

typedef f32 Mtx34[3][4];

// Three floats; the same layout as the game's xyz_t.
typedef struct Vec {
    f32 x, y, z;
} Vec;

// A 4x4 float matrix stored row after row: mf[row][column], or m[4 * row +
// column]. Row vectors: rows 0-2 are the images of the unit axes, row 3
// (m[12..14]) the translation, column 3 the homogeneous w.
typedef union MtxF {
    f32 mf[4][4];
    f32 m[16];
} MtxF;
static_assert(sizeof(MtxF) == 64, "MtxF is 16 floats");

// The 16.16 fixed-point 4x4 matrix of display lists, 16 native words.
// Element e (index as in MtxF) is v = trunc(e * 65536) as s32. Word k
// (0-7) holds the high halves of v(2k) (upper 16 bits) and v(2k+1) (lower
// 16 bits); word 8+k holds their low halves in the same arrangement.
typedef struct TarnMtx {
    u32 m[16];
} TarnMtx;
static_assert(sizeof(TarnMtx) == 64, "TarnMtx is 64 bytes");

// One light record of a look-at block: colour, its copy, direction.
typedef struct LookAtLight {
    u8 col[3];
    u8 pad1;
    u8 colc[3];
    u8 pad2;
    s8 dir[3];
    u8 pad3[5];
} LookAtLight;
static_assert(sizeof(LookAtLight) == 16, "a look-at light record is 16 bytes");

// The two light records that drive reflection texture coordinates: the
// first carries the view's right vector, the second its up vector.
typedef struct LookAt {
    LookAtLight l[2];
} LookAt;

// Texture offsets of two specular highlights.
typedef struct Hilite {
    s32 x1, y1, x2, y2;
} Hilite;

// ---- current console: 3x4 / 4x4 column-vector matrices ----------------------

void PSMTXIdentity(Mtx m);
void PSMTXCopy(const Mtx src, Mtx dst);
// ab = a x b with an implied bottom row (0, 0, 0, 1); ab may be a or b.
void PSMTXConcat(const Mtx a, const Mtx b, Mtx ab);
// Inverse transpose of the 3x3 part, translation 0. Returns 0 and leaves
// out untouched when the 3x3 determinant is exactly 0, else 1.
u32 PSMTXInvXpose(const Mtx src, Mtx out);
// Inverse of the affine matrix; the identity when |det| < 1e-25. inv may be src.
void PSMTXInverse(const Mtx src, Mtx inv);
void PSMTXMultVec(const Mtx m, const Vec* src, Vec* dst);
void PSMTXScale(Mtx m, f32 x, f32 y, f32 z);
void PSMTXTrans(Mtx m, f32 x, f32 y, f32 z);
// Unit vector; (0, 0, 0) for a zero-length input.
void PSVECNormalize(const Vec* src, Vec* dst);
void PSVECCrossProduct(const Vec* a, const Vec* b, Vec* out);

// Orthographic projection; depth row maps z = -near to 0, z = -far to 1.
void C_MTXOrtho(Mtx44 m, f32 top, f32 bottom, f32 left, f32 right, f32 near_z, f32 far_z);
void C_MTXLookAt(Mtx m, const Vec* cam_pos, const Vec* cam_up, const Vec* target);
// Projection of a texture-coordinate generator (row 2 = (0, 0, 0, 1)).
void C_MTXLightOrtho(Mtx m, f32 top, f32 bottom, f32 left, f32 right, f32 scale_s, f32 scale_t, f32 trans_s,
                     f32 trans_t);

// ---- earlier console: row-vector MtxF and its fixed-point form --------------

void guMtxIdentF(MtxF* mf);
// Fixed-point conversion (65536 * element in float, truncated toward zero).
void guMtxF2L(const MtxF* mf, TarnMtx* m);
void guMtxIdent(TarnMtx* m);
void guOrthoF(MtxF* mf, f32 left, f32 right, f32 bottom, f32 top, f32 near_z, f32 far_z, f32 scale);
void guOrtho(TarnMtx* m, f32 left, f32 right, f32 bottom, f32 top, f32 near_z, f32 far_z, f32 scale);
// fovy in degrees. persp_norm (may be null) receives the depth normaliser.
void guPerspectiveF(MtxF* mf, u16* persp_norm, f32 fovy, f32 aspect, f32 near_z, f32 far_z, f32 scale);
void guPerspective(TarnMtx* m, u16* persp_norm, f32 fovy, f32 aspect, f32 near_z, f32 far_z, f32 scale);
void guLookAtF(MtxF* mf, f32 eye_x, f32 eye_y, f32 eye_z, f32 at_x, f32 at_y, f32 at_z, f32 up_x, f32 up_y,
               f32 up_z);
void guLookAt(TarnMtx* m, f32 eye_x, f32 eye_y, f32 eye_z, f32 at_x, f32 at_y, f32 at_z, f32 up_x, f32 up_y,
              f32 up_z);
// The look-at matrix plus the look-at light records and highlight offsets
// for two lights and a highlight texture of the given size.
void guLookAtHilite(TarnMtx* m, LookAt* l, Hilite* h, f32 eye_x, f32 eye_y, f32 eye_z, f32 at_x, f32 at_y,
                    f32 at_z, f32 up_x, f32 up_y, f32 up_z, f32 light1_x, f32 light1_y, f32 light1_z,
                    f32 light2_x, f32 light2_y, f32 light2_z, s32 tex_width, s32 tex_height);
void guScale(TarnMtx* m, f32 x, f32 y, f32 z);
void guTranslate(TarnMtx* m, f32 x, f32 y, f32 z);
// angle in degrees about the axis (normalised when its length is above 0).
void guRotateF(MtxF* mf, f32 angle, f32 x, f32 y, f32 z);
void guRotate(TarnMtx* m, f32 angle, f32 x, f32 y, f32 z);
