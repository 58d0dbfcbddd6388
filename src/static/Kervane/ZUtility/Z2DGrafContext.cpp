// Flat-coloured 2-D drawing through GX: the port sets up scissor, viewport
// and a pass-colour TEV, and draws quads, line strips and lines whose
// vertices carry the port's corner colours.
#include "Kervane/ZUtility/Z2DGrafContext.h"

#include "sdk/gx.h"
#include "sdk/mtx.h"

#include <cmath>

using ZGeometry::TBox2;
using ZGeometry::TVec2;
using ZUtility::TColor;

namespace {

// GX scissor coordinates are 10-bit fields, so every scissor is clipped to
// this box.
const f32 kScissorLimit = 1024.0f;

// The box's four corners clockwise from the top left, each with its colour.
void sendCorners(const TBox2<f32>& box, const TColor& tl, const TColor& tr, const TColor& br, const TColor& bl) {
    GXPosition3f32(box.min.x, box.min.y, 0.0f);
    GXColor1u32(tl);
    GXPosition3f32(box.max.x, box.min.y, 0.0f);
    GXColor1u32(tr);
    GXPosition3f32(box.max.x, box.max.y, 0.0f);
    GXColor1u32(br);
    GXPosition3f32(box.min.x, box.max.y, 0.0f);
    GXColor1u32(bl);
}

}  // namespace

Z2DGrafContext::Z2DGrafContext(f32 x, f32 y, f32 w, f32 h)
    : mBounds(x, y, x + w, y + h), mScissorBounds(x, y, x + w, y + h), mPen(0.0f, 0.0f) {
    // setup2D loads the position matrix and fillBox reads the blend triples,
    // so both hold defined values before any setColor or setLookat.
    PSMTXIdentity(mPosMtx);
    for (int r = 0; r < 4; r++)
        for (int c = 0; c < 4; c++) mProjection[r][c] = r == c ? 1.0f : 0.0f;
    setColor(TColor());
    setLineWidth(6);
}

void Z2DGrafContext::place(const TBox2<f32>& box) {
    mBounds = box;
    mScissorBounds = box;
}

void Z2DGrafContext::place(f32 x, f32 y, f32 w, f32 h) { place(TBox2<f32>(x, y, x + w, y + h)); }

void Z2DGrafContext::setPort() {
    setScissor();
    setup2D();
    // A viewport cannot start left of or above the frame: a negative corner
    // is raised to 0 and the size measured from there.
    TVec2<f32> mn = mBounds.min;
    if (mn.x < 0.0f) mn.x = 0.0f;
    if (mn.y < 0.0f) mn.y = 0.0f;
    GXSetViewport(mn.x, mn.y, mBounds.max.x - mn.x, mBounds.max.y - mn.y, 0.0f, 1.0f);
}

void Z2DGrafContext::setup2D() {
    GXSetNumIndStages(0);
    for (int i = 0; i < GX_MAX_TEVSTAGE; i++) GXSetTevDirect(static_cast<GXTevStageID>(i));
    GXSetZCompLoc(GX_FALSE);
    GXSetAlphaCompare(GX_GREATER, 0, GX_AOP_OR, GX_GREATER, 0);
    GXSetZMode(GX_FALSE, GX_LEQUAL, GX_FALSE);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    GXSetNumChans(1);
    GXSetNumTevStages(1);
    GXSetNumTexGens(0);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetCullMode(GX_CULL_NONE);
    GXLoadPosMtxImm(mPosMtx, GX_PNMTX0);
    Mtx identity;
    PSMTXIdentity(identity);
    GXLoadTexMtxImm(identity, GX_IDENTITY, GX_MTX3x4);
    GXSetChanCtrl(GX_COLOR0A0, GX_FALSE, GX_SRC_REG, GX_SRC_VTX, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetChanCtrl(GX_COLOR1A1, GX_FALSE, GX_SRC_REG, GX_SRC_REG, GX_LIGHT_NULL, GX_DF_NONE, GX_AF_NONE);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_CLR0, GX_CLR_RGBA, GX_RGBA8, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_U16, 15);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX1, GX_TEX_ST, GX_U16, 15);
    GXSetLineWidth(mLineWidth, GX_TO_ZERO);
    // Attributes left on by earlier drawing would expect data these
    // primitives never send.
    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_CLR0, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_NONE);
}

void Z2DGrafContext::setScissor() {
    const TBox2<f32> limit(0.0f, 0.0f, kScissorLimit, kScissorLimit);
    TBox2<f32> box = mScissorBounds;
    mScissorBounds.intersect(limit);
    box.absolute();
    if (!box.intersect(limit)) {
        GXSetScissor(0, 0, 0, 0);
        return;
    }
    // Inside the limit box every value is between 0 and 1024, so the
    // conversions below cannot wrap.
    box.min.x = std::floor(box.min.x);
    box.min.y = std::floor(box.min.y);
    box.max.x = std::ceil(box.max.x);
    box.max.y = std::ceil(box.max.y);
    GXSetScissor(static_cast<u32>(box.min.x), static_cast<u32>(box.min.y), static_cast<u32>(box.getWidth()),
                 static_cast<u32>(box.getHeight()));
}

void Z2DGrafContext::setColor(TColor tl, TColor tr, TColor bl, TColor br) {
    mColorTL = tl;
    mColorTR = tr;
    mColorBL = bl;
    mColorBR = br;
    const TBlendInfo blend = {GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA};
    const TBlendInfo opaque = {GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO};
    mBlendOne = blend;
    mBlendTwo = blend;
    mBlendFour = blend;
    // A primitive blends only when a colour it uses is translucent: a line
    // uses the left-hand pair, a box all four.
    if (tl.a == 255) {
        mBlendOne = opaque;
        if (bl.a == 255) {
            mBlendTwo = opaque;
            if (tr.a == 255 && br.a == 255) mBlendFour = opaque;
        }
    }
}

void Z2DGrafContext::setLineWidth(u8 width) {
    mLineWidth = width;
    GXSetLineWidth(width, GX_TO_ZERO);
}

void Z2DGrafContext::beginPrimitive(const TBlendInfo& blend) {
    GXSetBlendMode(static_cast<GXBlendMode>(blend.mType), static_cast<GXBlendFactor>(blend.mSrcFactor),
                   static_cast<GXBlendFactor>(blend.mDstFactor), GX_LO_SET);
    GXLoadPosMtxImm(mPosMtx, GX_PNMTX0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_F32, 0);
}

void Z2DGrafContext::endPrimitive() { GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XYZ, GX_S16, 0); }

void Z2DGrafContext::fillBox(const TBox2<f32>& box) {
    beginPrimitive(mBlendFour);
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    sendCorners(box, mColorTL, mColorTR, mColorBR, mColorBL);
    GXEnd();
    endPrimitive();
}

void Z2DGrafContext::drawFrame(const TBox2<f32>& box) {
    beginPrimitive(mBlendFour);
    GXBegin(GX_LINESTRIP, GX_VTXFMT0, 5);
    sendCorners(box, mColorTL, mColorTR, mColorBR, mColorBL);
    // Back to the first corner to close the frame.
    GXPosition3f32(box.min.x, box.min.y, 0.0f);
    GXColor1u32(mColorTL);
    GXEnd();
    endPrimitive();
}

void Z2DGrafContext::line(TVec2<f32> from, TVec2<f32> to) {
    beginPrimitive(mBlendTwo);
    GXBegin(GX_LINES, GX_VTXFMT0, 2);
    GXPosition3f32(from.x, from.y, 0.0f);
    GXColor1u32(mColorTL);
    GXPosition3f32(to.x, to.y, 0.0f);
    GXColor1u32(mColorBL);
    GXEnd();
    endPrimitive();
}

Z2DOrthoGraph::Z2DOrthoGraph()
    : Z2DGrafContext(0.0f, 0.0f, 0.0f, 0.0f), mOrtho(0.0f, 0.0f, 0.0f, 0.0f), mNear(-1.0f), mFar(1.0f) {
    setLookat();
}

Z2DOrthoGraph::Z2DOrthoGraph(f32 x, f32 y, f32 w, f32 h, f32 near_z, f32 far_z)
    : Z2DGrafContext(x, y, w, h), mOrtho(0.0f, 0.0f, w, h), mNear(-far_z), mFar(-near_z) {
    setLookat();
}

void Z2DOrthoGraph::setPort() {
    Z2DGrafContext::setPort();
    C_MTXOrtho(mProjection, mOrtho.min.y, mOrtho.max.y, mOrtho.min.x, mOrtho.max.x, mNear, mFar);
    GXSetProjection(mProjection, GX_ORTHOGRAPHIC);
}

void Z2DOrthoGraph::setLookat() {
    PSMTXIdentity(mPosMtx);
    GXLoadPosMtxImm(mPosMtx, GX_PNMTX0);
}

void Z2DDrawLine(f32 x0, f32 y0, f32 x1, f32 y1, TColor color, int width) {
    Z2DOrthoGraph port;
    port.setColor(color);
    port.setLineWidth(static_cast<u8>(width));
    port.moveTo(x0, y0);
    port.lineTo(x1, y1);
}

void Z2DFillBox(f32 x, f32 y, f32 w, f32 h, TColor color) { Z2DFillBox(TBox2<f32>(x, y, x + w, y + h), color); }

void Z2DFillBox(const TBox2<f32>& box, TColor color) {
    Z2DOrthoGraph port;
    port.setColor(color);
    port.fillBox(box);
}

void Z2DDrawFrame(f32 x, f32 y, f32 w, f32 h, TColor color, u8 width) {
    Z2DDrawFrame(TBox2<f32>(x, y, x + w, y + h), color, width);
}

void Z2DDrawFrame(const TBox2<f32>& box, TColor color, u8 width) {
    Z2DOrthoGraph port;
    port.setColor(color);
    port.setLineWidth(width);
    port.drawFrame(box);
}
