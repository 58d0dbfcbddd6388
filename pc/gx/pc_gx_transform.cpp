// Projection, matrices, viewport, scissor, texture-coordinate generators,
// line width and point size. Matrices only land in the state record; the
// viewport, scissor and line/point sizes go to the back end at once.
#include "pc_gx_state.h"

#include "pc_gfx_backend.h"
#include "pc_platform.h"
#include "sdk/gx.h"

#include <cstring>

// Any type other than GX_PERSPECTIVE is stored as orthographic.
void GXSetProjection(const Mtx44 mtx, GXProjectionType type) {
    pc_gx_flush_if_begin_complete();
    g_gx.proj_type = (type == GX_PERSPECTIVE) ? GX_PERSPECTIVE : GX_ORTHOGRAPHIC;
    f32 m[4][4];
    // Twelve floats are three rows of four; the caller's fourth row is never read.
    std::memcpy(m, mtx, sizeof(f32) * 12);
    // The hardware only takes the first three rows; the fourth is implied
    // by the projection type.
    if (g_gx.proj_type == GX_PERSPECTIVE) {
        // This row makes w equal to -z, so a point at z = -10 is divided by 10. The orthographic
        // row keeps w at 1.
        m[3][0] = 0.0f, m[3][1] = 0.0f, m[3][2] = -1.0f, m[3][3] = 0.0f;
    } else {
        m[3][0] = 0.0f, m[3][1] = 0.0f, m[3][2] = 0.0f, m[3][3] = 1.0f;
    }
    // The unfitted matrix has to be in g_proj_raw before pc_gx_fit_projection runs.
    std::memcpy(g_proj_raw, m, sizeof(m));
    pc_gx_fit_projection();
    g_gx.dirty |= PC_GX_DIRTY_PROJECTION;
}

void GXLoadPosMtxImm(const Mtx mtx, u32 id) {
    pc_gx_flush_if_begin_complete();
    // Ids advance by three per matrix: 0 is slot 0, 3 is slot 1, and 4 also lands in slot 1. An id
    // past the last slot copies nothing but still marks the matrices dirty.
    u32 slot = id / 3;
    if (slot < PC_GX_MAX_MTX) std::memcpy(g_gx.pos_mtx[slot], mtx, sizeof(g_gx.pos_mtx[slot]));
    g_gx.dirty |= PC_GX_DIRTY_MATRICES;
}

void GXLoadNrmMtxImm(const Mtx mtx, u32 id) {
    pc_gx_flush_if_begin_complete();
    u32 slot = id / 3;
    if (slot < PC_GX_MAX_MTX) {
        // Takes the left 3x3 part only; normals are directions, so the translation column is left
        // out.
        for (int r = 0; r < 3; r++)
            for (int c = 0; c < 3; c++) g_gx.nrm_mtx[slot][r][c] = mtx[r][c];
    }
    g_gx.dirty |= PC_GX_DIRTY_MATRICES;
}

void GXLoadTexMtxImm(const Mtx mtx, u32 id, GXTexMtxType) {
    pc_gx_flush_if_begin_complete();
    s32 slot = pc_gx_texmtx_slot(id);
    // A negative slot means the id has no texture matrix, hence the signed type; the load is then
    // skipped.
    if (slot >= 0) std::memcpy(g_gx.tex_mtx[slot], mtx, sizeof(g_gx.tex_mtx[slot]));
    g_gx.dirty |= PC_GX_DIRTY_TEXGEN;
}

void GXSetCurrentMtx(u32 id) {
    pc_gx_flush_if_begin_complete();
    u32 slot = id / 3;
    // An id out of range leaves the previous matrix current.
    if (slot < PC_GX_MAX_MTX) g_gx.cur_mtx = (s32)slot;
    g_gx.dirty |= PC_GX_DIRTY_MATRICES;
}

// 640 x 480 units (y down) to window pixels (origin bottom left); each
// product is truncated on its own.
static void map_to_window(f32 x, f32 y, f32 w, f32 h, s32 out[4]) {
    const f32 W = (f32)g_pc_window_w;
    const f32 H = (f32)g_pc_window_h;
    // Truncating position and size separately can move an edge: in a window 1000 wide, x = 1 and w
    // = 1 give 1 + 1 = 2, while the edge at 2 alone would give 3.
    s32 wx = (s32)(x * W / 640.0f);
    s32 wy = (s32)(y * H / 480.0f);
    s32 ww = (s32)(w * W / 640.0f);
    s32 wh = (s32)(h * H / 480.0f);
    out[0] = wx;
    // Flips the y axis using the bottom edge: in a window 960 high, y = 100 and h = 200 become 960
    // - 200 - 400 = 360.
    out[1] = g_pc_window_h - wy - wh;
    out[2] = ww;
    out[3] = wh;
}

void GXSetViewport(f32 left, f32 top, f32 width, f32 height, f32 nearz, f32 farz) {
    g_gx.viewport[0] = left;
    g_gx.viewport[1] = top;
    g_gx.viewport[2] = width;
    g_gx.viewport[3] = height;
    g_gx.viewport[4] = nearz;
    g_gx.viewport[5] = farz;
    // Adjusts the local copies, so g_gx.viewport, filled above, keeps the values the game asked
    // for.
    pc_gx_fit_viewport(&left, &top, &width, &height);
    s32 r[4];
    map_to_window(left, top, width, height, r);
    pc_gfx_viewport(r[0], r[1], r[2], r[3]);
    pc_gfx_depth_range(nearz, farz);
}

void GXSetScissor(u32 left, u32 top, u32 width, u32 height) {
    g_gx.scissor[0] = (s32)left;
    g_gx.scissor[1] = (s32)top;
    g_gx.scissor[2] = (s32)width;
    g_gx.scissor[3] = (s32)height;
    pc_gfx_scissor_test(1);
    s32 r[4];
    // Unlike the viewport, the scissor box is mapped without a fitting step.
    map_to_window((f32)left, (f32)top, (f32)width, (f32)height, r);
    pc_gfx_scissor(r[0], r[1], r[2], r[3]);
}

void GXSetScissorBoxOffset(s32, s32) {}
void GXSetClipMode(GXClipMode) {}

void GXSetNumTexGens(u8 count) {
    pc_gx_flush_if_begin_complete();
    g_gx.num_tex_gens = count;
    g_gx.dirty |= PC_GX_DIRTY_TEXGEN;
}

void GXSetTexCoordGen2(GXTexCoordID dst, GXTexGenType func, GXTexGenSrc src, u32 mtx, GXBool, u32) {
    pc_gx_flush_if_begin_complete();
    // The unsigned cast turns a negative id into a large one, so a single comparison rejects both
    // ends.
    if ((u32)dst < PC_GX_MAX_TEXGENS) {
        g_gx.texgen[dst].type = (s32)func;
        g_gx.texgen[dst].src = (s32)src;
        g_gx.texgen[dst].mtx = (s32)mtx;
    }
    g_gx.dirty |= PC_GX_DIRTY_TEXGEN;
}

// The last two arguments are placeholders; GXSetTexCoordGen2 ignores them.
void GXSetTexCoordGen(u32 dst, u32 func, u32 src, u32 mtx) {
    GXSetTexCoordGen2(static_cast<GXTexCoordID>(dst), static_cast<GXTexGenType>(func),
                      static_cast<GXTexGenSrc>(src), mtx, GX_FALSE, GX_PTIDENTITY);
}

void GXEnableTexOffsets(GXTexCoordID, GXBool, GXBool) {}
void GXSetTexCoordScaleManually(GXTexCoordID, GXBool, u16, u16) {}

// Widths and sizes come in sixteenths of a pixel.
void GXSetLineWidth(u8 width, GXTexOffset) { pc_gfx_line_width((f32)width / 16.0f); }
// The cast comes before the division to keep fractions: 24 gives 1.5 pixels.
void GXSetPointSize(u8 size, GXTexOffset) { pc_gfx_point_size((f32)size / 16.0f); }
