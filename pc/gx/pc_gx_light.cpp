// Colour channels, their lighting controls and colours, the light objects
// and the eight hardware lights.
#include "pc_gx_state.h"

#include "sdk/gx.h"

#include <cstring>

// Keeps channel and light state in g_gx, from where the shader configuration and the fragment
// block take it. The setters call pc_gx_flush_if_begin_complete before changing anything and mark
// lighting dirty afterwards, even when an invalid id left the state alone. The GXInitLight
// functions only fill the caller's light object; nothing reaches g_gx until GXLoadLightObjImm
// copies it.
static u32 gxcolor_word(GXColor c) {
    u32 w;
    std::memcpy(&w, &c, sizeof(w));
    return w;
}

// Channel ids 0, 2, 4 name channel 0; 1, 3, 5 channel 1; -1 for the rest.
static s32 chan_index(GXChannelID chan) {
    u32 id = (u32)chan;
    // The cast to unsigned lets this one test reject negative ids as well.
    if (id > 5) return -1;
    return (s32)(id & 1);
}

void GXSetNumChans(u8 count) {
    pc_gx_flush_if_begin_complete();
    g_gx.num_chans = count;
    g_gx.dirty |= PC_GX_DIRTY_LIGHTING;
}

void GXSetChanCtrl(GXChannelID chan, GXBool enable, GXColorSrc amb_src, GXColorSrc mat_src, u32 light_mask,
                   GXDiffuseFn diff_fn, GXAttnFn attn_fn) {
    pc_gx_flush_if_begin_complete();
    s32 ch = chan_index(chan);
    if (ch >= 0) {
        const PCGXChanCtrl ctrl = {(s32)enable, (s32)amb_src, (s32)mat_src, (s32)light_mask, (s32)diff_fn,
                                   (s32)attn_fn};
        u32 id = (u32)chan;
        // Ids 0-1 name the colour half, 2-3 the alpha half and 4-5 both: id 5 sets both halves of
        // channel 1.
        bool color_half = id == 0 || id == 1 || id == 4 || id == 5;
        bool alpha_half = id >= 2;
        if (color_half) g_gx.chan[ch][PC_GX_CHAN_COLOR] = ctrl;
        if (alpha_half) g_gx.chan[ch][PC_GX_CHAN_ALPHA] = ctrl;
    }
    g_gx.dirty |= PC_GX_DIRTY_LIGHTING;
}

// Channel colours are one RGBA value per channel: an alpha id replaces all
// four components as well.
void GXSetChanAmbColor(GXChannelID chan, GXColor color) {
    pc_gx_flush_if_begin_complete();
    s32 ch = chan_index(chan);
    if (ch >= 0) pc_unpack_gxcolor_f(gxcolor_word(color), g_gx.amb_color[ch]);
    g_gx.dirty |= PC_GX_DIRTY_LIGHTING;
}

void GXSetChanMatColor(GXChannelID chan, GXColor color) {
    pc_gx_flush_if_begin_complete();
    s32 ch = chan_index(chan);
    if (ch >= 0) pc_unpack_gxcolor_f(gxcolor_word(color), g_gx.mat_color[ch]);
    g_gx.dirty |= PC_GX_DIRTY_LIGHTING;
}

void GXInitLightPos(GXLightObj* light, f32 x, f32 y, f32 z) {
    light->pos_x = x;
    light->pos_y = y;
    light->pos_z = z;
}

void GXInitLightDir(GXLightObj* light, f32 nx, f32 ny, f32 nz) {
    light->dir_x = nx;
    light->dir_y = ny;
    light->dir_z = nz;
}

// Kept as a packed word here and turned into floats only on loading.
void GXInitLightColor(GXLightObj* light, GXColor color) { light->color = gxcolor_word(color); }

void GXInitLightAttn(GXLightObj* light, f32 a0, f32 a1, f32 a2, f32 k0, f32 k1, f32 k2) {
    light->a0 = a0;
    light->a1 = a1;
    light->a2 = a2;
    light->k0 = k0;
    light->k1 = k1;
    light->k2 = k2;
}

// Copies the values, so a later change to the object has no effect until it is loaded again. A
// null light or a mask of several lights changes no light.
void GXLoadLightObjImm(const GXLightObj* light, GXLightID id) {
    pc_gx_flush_if_begin_complete();
    u32 bits = (u32)id;
    // Exactly one of the eight light bits.
    if (light && bits != 0 && bits < 0x100 && (bits & (bits - 1)) == 0) {
        // The bit's position is the index: id 0x04 fills light 2. The test above keeps zero, for
        // which __builtin_ctz is undefined, away from it.
        PCGXLight& hw = g_gx.lights[__builtin_ctz(bits)];
        hw.pos[0] = light->pos_x;
        hw.pos[1] = light->pos_y;
        hw.pos[2] = light->pos_z;
        // Direction and attenuation are stored too, but the fragment block takes only position and
        // colour.
        hw.dir[0] = light->dir_x;
        hw.dir[1] = light->dir_y;
        hw.dir[2] = light->dir_z;
        pc_unpack_gxcolor_f(light->color, hw.color);
        hw.atten_a[0] = light->a0;
        hw.atten_a[1] = light->a1;
        hw.atten_a[2] = light->a2;
        hw.atten_k[0] = light->k0;
        hw.atten_k[1] = light->k1;
        hw.atten_k[2] = light->k2;
    }
    g_gx.dirty |= PC_GX_DIRTY_LIGHTING;
}
