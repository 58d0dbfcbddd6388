// The framework's 2-D drawing ports. A port holds a viewport box, a scissor
// box, four corner colours and a line width; setPort puts its GX state in
// place, after which fillBox, drawFrame and line draw flat-coloured
// primitives. Z2DOrthoGraph adds its own orthographic projection.
#pragma once
#include "pc_types.h"
#include "sdk/gx_transform.h"
#include "Kervane/ZUtility/TColor.h"
#include "Kervane/ZUtility/ZGeometry.h"

class Z2DGrafContext {
public:
    // One GX blend set-up: mode, source factor, destination factor.
    struct TBlendInfo {
        u8 mType;
        u8 mSrcFactor;
        u8 mDstFactor;
    };

    Z2DGrafContext(f32 x, f32 y, f32 w, f32 h);
    virtual ~Z2DGrafContext() {}

    virtual void place(const ZGeometry::TBox2<f32>& box);
    virtual void place(f32 x, f32 y, f32 w, f32 h);
    virtual void setPort();
    virtual void setup2D();
    virtual void setScissor();
    virtual int getGrafType() const { return 0; }
    virtual void setLookat() {}

    void setColor(ZUtility::TColor c) { setColor(c, c, c, c); }
    void setColor(ZUtility::TColor tl, ZUtility::TColor tr, ZUtility::TColor bl, ZUtility::TColor br);
    void setLineWidth(u8 width);

    void moveTo(f32 x, f32 y) { mPen.set(x, y); }
    void moveTo(const ZGeometry::TVec2<f32>& p) { mPen = p; }
    void lineTo(f32 x, f32 y) { lineTo(ZGeometry::TVec2<f32>(x, y)); }
    void lineTo(const ZGeometry::TVec2<f32>& p) {
        line(mPen, p);
        mPen = p;
    }
    void line(ZGeometry::TVec2<f32> from, ZGeometry::TVec2<f32> to);
    void fillBox(const ZGeometry::TBox2<f32>& box);
    void drawFrame(const ZGeometry::TBox2<f32>& box);

    const ZGeometry::TBox2<f32>& getBounds() const { return mBounds; }
    const ZGeometry::TBox2<f32>& getScissorBounds() const { return mScissorBounds; }
    u8 getLineWidth() const { return mLineWidth; }
    const TBlendInfo& getBlendOne() const { return mBlendOne; }
    const TBlendInfo& getBlendTwo() const { return mBlendTwo; }
    const TBlendInfo& getBlendFour() const { return mBlendFour; }

    ZGeometry::TBox2<f32> mBounds;
    ZGeometry::TBox2<f32> mScissorBounds;
    ZUtility::TColor mColorTL;
    ZUtility::TColor mColorTR;
    ZUtility::TColor mColorBL;
    ZUtility::TColor mColorBR;
    u8 mLineWidth;
    ZGeometry::TVec2<f32> mPen;
    Mtx44 mProjection;
    Mtx mPosMtx;
    TBlendInfo mBlendOne;
    TBlendInfo mBlendTwo;
    TBlendInfo mBlendFour;

private:
    // Loads the position matrix and switches vertex format 0 to float
    // positions for one primitive; endPrimitive switches it back.
    void beginPrimitive(const TBlendInfo& blend);
    static void endPrimitive();
};

class Z2DOrthoGraph : public Z2DGrafContext {
public:
    Z2DOrthoGraph();
    Z2DOrthoGraph(f32 x, f32 y, f32 w, f32 h, f32 near_z, f32 far_z);
    virtual ~Z2DOrthoGraph() {}

    virtual void setPort();
    virtual int getGrafType() const { return 1; }
    virtual void setLookat();

    const ZGeometry::TBox2<f32>& getOrtho() const { return mOrtho; }

    ZGeometry::TBox2<f32> mOrtho;
    f32 mNear;
    f32 mFar;
};

// One primitive with a temporary default orthographic port, drawn into
// whatever viewport and projection are current.
void Z2DDrawLine(f32 x0, f32 y0, f32 x1, f32 y1, ZUtility::TColor color, int width);
void Z2DFillBox(f32 x, f32 y, f32 w, f32 h, ZUtility::TColor color);
void Z2DFillBox(const ZGeometry::TBox2<f32>& box, ZUtility::TColor color);
void Z2DDrawFrame(f32 x, f32 y, f32 w, f32 h, ZUtility::TColor color, u8 width);
void Z2DDrawFrame(const ZGeometry::TBox2<f32>& box, ZUtility::TColor color, u8 width);
