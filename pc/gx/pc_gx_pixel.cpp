// Alpha compare, blending, depth, colour writes, culling and fog. The draw
// applies them; the pixel-engine settings this platform has no use for are
// accepted and do nothing.
#include "pc_gx_state.h"

#include "pc_main.h"
#include "sdk/gx.h"

#include <cstring>

// Records pixel state in the shared g_gx for later draws to apply. A setter first flushes a
// completed batch, then stores its arguments, then ORs in the dirty bit of its group, so bits from
// several calls add up. The flush has to come first: vertices already submitted would otherwise be
// drawn with the new values. New values are not compared with the old, so repeating a setting
// still flushes and marks it dirty.
void GXSetAlphaCompare(GXCompare comp0, u8 ref0, GXAlphaOp op, GXCompare comp1, u8 ref1) {
    pc_gx_flush_if_begin_complete();
    g_gx.alpha_comp0 = comp0;
    g_gx.alpha_ref0 = ref0;
    g_gx.alpha_op = op;
    g_gx.alpha_comp1 = comp1;
    g_gx.alpha_ref1 = ref1;
    g_gx.dirty |= PC_GX_DIRTY_ALPHA_COMPARE;
}

void GXSetBlendMode(GXBlendMode type, GXBlendFactor src_factor, GXBlendFactor dst_factor, GXLogicOp op) {
    pc_gx_flush_if_begin_complete();
    g_gx.blend_type = type;
    g_gx.blend_src = src_factor;
    g_gx.blend_dst = dst_factor;
    g_gx.logic_op = op;
    g_gx.dirty |= PC_GX_DIRTY_BLEND;
}

void GXSetZMode(GXBool compare_enable, GXCompare func, GXBool update_enable) {
    pc_gx_flush_if_begin_complete();
    g_gx.z_enable = compare_enable;
    g_gx.z_func = func;
    g_gx.z_write = update_enable;
    g_gx.dirty |= PC_GX_DIRTY_DEPTH;
}

void GXSetColorUpdate(GXBool update_enable) {
    pc_gx_flush_if_begin_complete();
    g_gx.color_write = update_enable;
    g_gx.dirty |= PC_GX_DIRTY_COLOR_MASK;
}

void GXSetAlphaUpdate(GXBool update_enable) {
    pc_gx_flush_if_begin_complete();
    g_gx.alpha_write = update_enable;
    // Shares its bit with GXSetColorUpdate, since colour and alpha writes form one mask; the two
    // flags are stored apart, so neither call disturbs the other.
    g_gx.dirty |= PC_GX_DIRTY_COLOR_MASK;
}

// The viewer override is read only during this call, so toggling it later leaves cull_mode
// unchanged until the next call.
void GXSetCullMode(GXCullMode mode) {
    pc_gx_flush_if_begin_complete();
    // While the model viewer asks for it, nothing is culled.
    g_gx.cull_mode = g_pc_model_viewer_no_cull ? GX_CULL_NONE : mode;
    g_gx.dirty |= PC_GX_DIRTY_CULL;
}

void GXSetFog(GXFogType type, f32 startz, f32 endz, f32 nearz, f32 farz, GXColor color) {
    pc_gx_flush_if_begin_complete();
    g_gx.fog_type = type;
    g_gx.fog_start = startz;
    g_gx.fog_end = endz;
    g_gx.fog_near = nearz;
    g_gx.fog_far = farz;
    u32 word;
    // Copies the colour's bytes in memory order, avoiding an aliasing-breaking pointer cast.
    std::memcpy(&word, &color, sizeof(word));
    pc_unpack_gxcolor_f(word, g_gx.fog_color);
    g_gx.dirty |= PC_GX_DIRTY_FOG;
}

// These stubs neither flush nor set a dirty bit, so calling them between draws does not split a
// batch.
void GXSetZCompLoc(GXBool) {}
void GXSetDither(GXBool) {}
void GXSetDstAlpha(GXBool, u8) {}
void GXSetFieldMask(GXBool, GXBool) {}
void GXSetFieldMode(GXBool, GXBool) {}
void GXSetPixelFmt(GXPixelFmt, GXZFmt16) {}
void GXSetCoPlanar(GXBool) {}
void GXSetFogRangeAdj(GXBool, u16, const GXFogAdjTable*) {}
void GXSetZTexture(GXZTexOp, GXTexFmt, u32) {}
