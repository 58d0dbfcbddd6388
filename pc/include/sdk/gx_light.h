// Colour channels, their lighting controls and the hardware lights.
#pragma once
#include "sdk/gx_enum.h"

// The game's light object: filled by the GXInitLight* calls and read by
// GXLoadLightObjImm.
struct GXLightObj {
    u32 reserved[3];
    u32 color; // GX byte order: red in the lowest byte
    f32 a0, a1, a2;
    f32 k0, k1, k2;
    f32 pos_x, pos_y, pos_z;
    f32 dir_x, dir_y, dir_z;
};
static_assert(sizeof(GXLightObj) == 64, "GXLightObj is 16 words");

void GXSetNumChans(u8 count);
void GXSetChanCtrl(GXChannelID chan, GXBool enable, GXColorSrc amb_src, GXColorSrc mat_src, u32 light_mask,
                   GXDiffuseFn diff_fn, GXAttnFn attn_fn);
void GXSetChanAmbColor(GXChannelID chan, GXColor color);
void GXSetChanMatColor(GXChannelID chan, GXColor color);

void GXInitLightPos(GXLightObj* light, f32 x, f32 y, f32 z);
void GXInitLightDir(GXLightObj* light, f32 nx, f32 ny, f32 nz);
void GXInitLightColor(GXLightObj* light, GXColor color);
void GXInitLightAttn(GXLightObj* light, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2);
void GXLoadLightObjImm(const GXLightObj* light, GXLightID id);
