// graphics/: the game's side of drawing: the display-list builders, material
// and keyframe animation, the matrix stack and 3-D math. It calls frame,
// actors and services, the display-list emulator and the SDK.
//
// The game's float matrix stack and the matrix helpers around it.
//
// Matrices are MtxF in row-vector form: a point maps to x * row 0 + y * row 1
// + z * row 2 + row 3. Every "apply" (mode 1) replaces the current matrix N
// by X x N, so the new transform X acts first, in N's local space; any other
// mode replaces N by X. Angles are 16-bit binary angles (65536 to the turn),
// sines and cosines come from sin_s / cos_s.
#pragma once
#include "sys_matrix_hooks.h"
#include "services/m_lib_types.h"
#include "pc_types.h"
#include "sdk/mtx.h"

struct Game;
struct Graph;

enum { MATRIX_STACK_SLOTS = 20 };

extern MtxF* Matrix_stack; // bottom slot of the running state's stack
extern MtxF* Matrix_now;   // the current slot; null until a stack exists

// ---- stack management ----------------------------------------------------
// Takes the 20-slot stack from the tail of the game state's arena.
void new_Matrix(Game* game);
void Matrix_push(void);
void Matrix_pull(void);
MtxF* get_Matrix_now(void);
void Matrix_get(MtxF* dst);
void Matrix_put(const MtxF* src);
void Matrix_copy_MtxF(MtxF* dst, const MtxF* src);
// Makes m the identity.
void MtxF_clear(MtxF* m);

// ---- transforms of the current matrix ---------------------------------------
void Matrix_mult(const MtxF* m, u8 mode);
void Matrix_translate(f32 x, f32 y, f32 z, u8 mode);
void Matrix_scale(f32 x, f32 y, f32 z, u8 mode);
void Matrix_RotateX(s16 angle, u8 mode);
void Matrix_RotateY(s16 angle, u8 mode);
void Matrix_RotateZ(s16 angle, u8 mode);
// Rx x Ry x Rz (Z acts first).
void Matrix_rotateXYZ(s16 x, s16 y, s16 z, u8 mode);
// Rotation about a unit axis.
void Matrix_RotateVector(s16 angle, const xyz_t* axis, u8 mode);
// Always applies: N = Rx x Ry x Rz x T x N.
void Matrix_softcv3_mult(const xyz_t* translation, const s_xyz* angles);
// Sets N = Rz x Rx x Ry with row 3 = (x, y, z, 1).
void Matrix_softcv3_load(const s_xyz* angles, f32 x, f32 y, f32 z);

// ---- reading the current matrix ------------------------------------------
void Matrix_Position(const xyz_t* src, xyz_t* dst);
void Matrix_Position_Zero(xyz_t* dst);
void Matrix_Position_VecX(xyz_t* dst, f32 x);
void Matrix_Position_VecZ(xyz_t* dst, f32 z);
// Euler angles of a Rz x Rx x Ry matrix (the softcv3_load order).
void Matrix_to_rotate_new(const MtxF* m, s_xyz* out, int scaled);
// Euler angles of a Rx x Ry x Rz matrix (the rotateXYZ order).
void Matrix_to_rotate2_new(const MtxF* m, s_xyz* out, int scaled);
// Transposes the 3x3 part in place.
void Matrix_reverse(MtxF* m);

// ---- fixed-point conversion ------------------------------------------------
TarnMtx* _MtxF_to_Mtx(const MtxF* src, TarnMtx* dst);
TarnMtx* _Matrix_to_Mtx(TarnMtx* dst);
// The current matrix converted into 64 bytes taken from the tail of the
// graph's opaque display-list buffer; null when that buffer has no room
// left (the buffer is then marked overrun, so the frame is not drawn).
TarnMtx* _Matrix_to_Mtx_new(Graph* graph);
void Matrix_MtxtoMtxF(const TarnMtx* src, MtxF* dst);
void suMtxMakeTS(TarnMtx* dst, f32 sx, f32 sy, f32 sz, f32 tx, f32 ty, f32 tz);
// S x Rx x Ry x Rz with row 3 = (tx, ty, tz, 1).
void suMtxMakeSRT(TarnMtx* dst, f32 sx, f32 sy, f32 sz, s16 ax, s16 ay, s16 az, f32 tx, f32 ty, f32 tz);
// S x Rz x Rx x Ry with row 3 = (tx, ty, tz, 1).
void suMtxMakeSRT_ZXY(TarnMtx* dst, f32 sx, f32 sy, f32 sz, s16 ax, s16 ay, s16 az, f32 tx, f32 ty, f32 tz);

// ---- free matrix functions ---------------------------------------------------
// dst = b x a; dst may be a (not b).
void Skin_Matrix_MulMatrix(const MtxF* a, const MtxF* b, MtxF* dst);
// (x, y, z, 1) x m: dst = columns 0-2, *w = column 3 (no division).
void Skin_Matrix_PrjMulVector(const MtxF* m, const xyz_t* src, xyz_t* dst, f32* w);
void Skin_Matrix_SetScale(MtxF* m, f32 x, f32 y, f32 z);
void Skin_Matrix_SetTranslate(MtxF* m, f32 x, f32 y, f32 z);
void Skin_Matrix_SetRotateXyz_s(MtxF* m, s16 x, s16 y, s16 z);
