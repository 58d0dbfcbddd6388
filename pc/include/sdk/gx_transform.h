// Projection, matrices, viewport, scissor, texture-coordinate generation,
// line width and point size.
#pragma once
#include "sdk/gx_enum.h"

// Rows hold x, y, z; the fourth column of a 3 x 4 matrix is the translation.
typedef f32 Mtx[3][4];
typedef f32 Mtx44[4][4];
typedef f32 (*MtxPtr)[4];

void GXSetProjection(const Mtx44 mtx, GXProjectionType type);
void GXLoadPosMtxImm(const Mtx mtx, u32 id);
void GXLoadNrmMtxImm(const Mtx mtx, u32 id);
void GXLoadTexMtxImm(const Mtx mtx, u32 id, GXTexMtxType type);
void GXSetCurrentMtx(u32 id);

void GXSetViewport(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz);
void GXSetScissor(u32 left, u32 top, u32 width, u32 height);
void GXSetScissorBoxOffset(s32 x_offset, s32 y_offset);
void GXSetClipMode(GXClipMode mode);

void GXSetNumTexGens(u8 count);
void GXSetTexCoordGen2(GXTexCoordID dst, GXTexGenType func, GXTexGenSrc src, u32 mtx, GXBool normalize,
                       u32 postmtx);
// GXSetTexCoordGen2 without normalisation and with the identity
// post-transform matrix.
void GXSetTexCoordGen(u32 dst, u32 func, u32 src, u32 mtx);
void GXEnableTexOffsets(GXTexCoordID coord, GXBool line_enable, GXBool point_enable);
void GXSetTexCoordScaleManually(GXTexCoordID coord, GXBool enable, u16 ss, u16 ts);

void GXSetLineWidth(u8 width, GXTexOffset tex_offsets);
void GXSetPointSize(u8 size, GXTexOffset tex_offsets);
