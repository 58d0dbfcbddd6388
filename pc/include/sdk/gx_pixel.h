// Alpha compare, blending, depth, colour writes, culling, fog and the pixel
// engine settings that have no effect on this platform.
#pragma once
#include "sdk/gx_enum.h"
#include "sdk/gx_texture.h"

struct GXFogAdjTable {
    u16 r[10];
};

// Both tests run on the same alpha and op joins their results: GEQUAL 128 AND LEQUAL 200 keeps 150
// and drops 220.
void GXSetAlphaCompare(GXCompare comp0, u8 ref0, GXAlphaOp op, GXCompare comp1, u8 ref1);
// The factors matter only in blend mode and op only in logic mode.
void GXSetBlendMode(GXBlendMode type, GXBlendFactor src_factor, GXBlendFactor dst_factor, GXLogicOp op);
// In GX, turning the compare off also stops depth writes, whatever update_enable says.
void GXSetZMode(GXBool compare_enable, GXCompare func, GXBool update_enable);
void GXSetColorUpdate(GXBool update_enable);
void GXSetAlphaUpdate(GXBool update_enable);
void GXSetCullMode(GXCullMode mode);
// startz and endz are eye-space distances; nearz and farz must match the projection's planes.
void GXSetFog(GXFogType type, f32 startz, f32 endz, f32 nearz, f32 farz, GXColor color);

void GXSetZCompLoc(GXBool before_tex);
void GXSetDither(GXBool dither);
void GXSetDstAlpha(GXBool enable, u8 alpha);
void GXSetFieldMask(GXBool odd_mask, GXBool even_mask);
void GXSetFieldMode(GXBool field_mode, GXBool half_aspect_ratio);
void GXSetPixelFmt(GXPixelFmt pix_fmt, GXZFmt16 z_fmt);
void GXSetCoPlanar(GXBool enable);
void GXSetFogRangeAdj(GXBool enable, u16 center, const GXFogAdjTable* table);
void GXSetZTexture(GXZTexOp op, GXTexFmt fmt, u32 bias);
