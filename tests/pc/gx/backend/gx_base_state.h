// The GX state the drawing tests start every case from, and their quad.
#pragma once
#include "pc_gx_state.h"
#include "pc_main.h"
#include "sdk/gx.h"

#include <cstring>

namespace gx_test {

// 640 x 480 orthographic space with y down and z passed through, one
// pass-colour stage, no texturing, no compare, blend, depth or cull; the
// frame cleared to the colour.
inline void base_state(GXColor clear) {
    GXSetCopyClear(clear, 0xFFFFFF);
    pc_gx_begin_frame();
    const Mtx44 ortho = {{1 / 320.0f, 0, 0, -1}, {0, -1 / 240.0f, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);
    GXSetViewport(0, 0, 640, 480, 0, 1);
    static const Mtx ident = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(ident, GX_PNMTX0);
    GXLoadNrmMtxImm(ident, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXLoadTexMtxImm(ident, GX_TEXMTX0, GX_MTX2x4);
    GXSetNumChans(1);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, 0, GX_DF_NONE, GX_AF_NONE);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetTexCoordGen2(GX_TEXCOORD1, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    for (int s = 0; s < 4; s++) {
        const GXTevStageID st = (GXTevStageID)s;
        GXSetTevOrder(st, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        GXSetTevOp(st, GX_PASSCLR);
        GXSetTevSwapMode(st, GX_TEV_SWAP0, GX_TEV_SWAP0);
        GXSetTevKColorSel(st, GX_TEV_KCSEL_1);
        GXSetTevKAlphaSel(st, GX_TEV_KASEL_1);
        GXSetTevDirect(st);
    }
    for (int t = 0; t < 4; t++)
        GXSetTevSwapModeTable((GXTevSwapSel)t, GX_CH_RED, GX_CH_GREEN, GX_CH_BLUE, GX_CH_ALPHA);
    GXSetNumIndStages(0);
    std::memset(g_gx.kcolor, 0, sizeof(g_gx.kcolor));
    std::memset(g_gx.ind_mtx, 0, sizeof(g_gx.ind_mtx));
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_LO_CLEAR);
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    GXSetCullMode(GX_CULL_NONE);
    GXSetColorUpdate(GX_TRUE);
    GXSetAlphaUpdate(GX_TRUE);
    GXSetFog(GX_FOG_NONE, 0, 1, 0, 1, GXColor{0, 0, 0, 0});
}

// An axis-aligned quad in 640 x 480 units with one colour, texture
// coordinates 0-1 from its top left and normal +z.
inline void quad(f32 x0, f32 y0, f32 x1, f32 y1, GXColor c, f32 z = 0) {
    const f32 v[4][4] = {{x0, y0, 0, 0}, {x1, y0, 1, 0}, {x1, y1, 1, 1}, {x0, y1, 0, 1}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (const auto& p : v) {
        GXPosition3f32(p[0], p[1], z);
        GXNormal3f32(0, 0, 1);
        GXColor4u8(c.r, c.g, c.b, c.a);
        GXTexCoord2f32(p[2], p[3]);
    }
    GXEnd();
}

}  // namespace gx_test
