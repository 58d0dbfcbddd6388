// 2-D drawing ports through the recording GX back end: viewport and scissor
// placement, blend choice from the corner colours, primitive shapes and the
// orthographic projection; and the box arithmetic they rest on.
#include "gx_recording_backend.h"

#include "Kervane/ZUtility/Z2DGrafContext.h"
#include "sdk/mtx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using gx_test::GxRecording;
using ZGeometry::TBox2;
using ZGeometry::TVec2;
using ZUtility::TColor;

namespace {

using Box = TBox2<f32>;

// Compares corner by corner with float tolerance. A failure is reported at the lines in here, not
// at the caller, so wrap calls in SCOPED_TRACE when adding them to a loop.
void expect_box(const Box& b, f32 x0, f32 y0, f32 x1, f32 y1) {
    EXPECT_FLOAT_EQ(b.min.x, x0);
    EXPECT_FLOAT_EQ(b.min.y, y0);
    EXPECT_FLOAT_EQ(b.max.x, x1);
    EXPECT_FLOAT_EQ(b.max.y, y1);
}

TEST(Z2DBox, IntersectAndAbsolute) {
    // intersect changes the box in place and returns whether the result is valid. It takes the
    // larger minimum and the smaller maximum on each axis: x becomes max(0, 20) to min(100, 200),
    // y becomes max(0, -10) to min(50, 30).
    Box a(0, 0, 100, 50);
    EXPECT_TRUE(a.intersect(Box(20, -10, 200, 30)));
    expect_box(a, 20, 0, 100, 30);

    Box apart(0, 0, 10, 10);
    // Only the return value is checked here; what a failed intersect leaves in the box is not
    // pinned down.
    EXPECT_FALSE(apart.intersect(Box(20, 20, 30, 30)));

    // Touching edges still count as valid: a zero-width overlap.
    Box edge(0, 0, 10, 10);
    EXPECT_TRUE(edge.intersect(Box(10, 0, 20, 10)));
    EXPECT_FLOAT_EQ(edge.getWidth(), 0);

    // Crossed only in x: absolute sorts each axis on its own.
    Box crossed(50, 10, 10, 40);
    // One reversed axis is enough to make a box invalid: x runs from 50 to 10 while y is in order.
    EXPECT_FALSE(crossed.isValid());
    crossed.absolute();
    expect_box(crossed, 10, 10, 50, 40);

    // A box already in order must come through absolute unchanged.
    Box ok(1, 2, 3, 4);
    ok.absolute();
    expect_box(ok, 1, 2, 3, 4);
}

TEST(Z2DColor, PackedAndGxForms) {
    // The packed form holds red in the top byte and alpha in the lowest, so 0x11223344 gives r =
    // 0x11 and a = 0x44.
    TColor c(0x11223344u);
    EXPECT_EQ(c.r, 0x11);
    EXPECT_EQ(c.a, 0x44);
    EXPECT_EQ(static_cast<u32>(c), 0x11223344u);
    TColor g(GXColor{1, 2, 3, 4});
    EXPECT_EQ(g.toUInt32(), 0x01020304u);
    g.set(GXColor{9, 8, 7, 6});
    EXPECT_EQ(g.toUInt32(), 0x09080706u);
    // A default colour is opaque white, which does not blend.
    EXPECT_EQ(TColor().toUInt32(), 0xFFFFFFFFu);
}

// Gives these tests their own suite name on top of the recording base, which supplies rec_ and
// draws(). State that is not part of a draw is read from g_gx.
class Z2D : public GxRecording {};

// The size is measured from the raised corner, not from the original one: a box from x = -40 to 60
// gives x = 0 and width 60, not 100.
TEST_F(Z2D, ViewportRaisesANegativeCornerToZero) {
    struct Case {
        Box bounds;
        f32 x, y, w, h;
    } cases[] = {
        {Box(-10, -5, 100, 50), 0, 0, 100, 50},
        {Box(20, 30, 120, 90), 20, 30, 100, 60},
        {Box(-40, 10, 60, 20), 0, 10, 60, 10},
    };
    for (const Case& c : cases) {
        // The port starts as a 1 x 1 box, so the expected values can only come from place.
        Z2DGrafContext port(0, 0, 1, 1);
        port.place(c.bounds);
        port.setPort();
        EXPECT_FLOAT_EQ(g_gx.viewport[0], c.x);
        EXPECT_FLOAT_EQ(g_gx.viewport[1], c.y);
        EXPECT_FLOAT_EQ(g_gx.viewport[2], c.w);
        EXPECT_FLOAT_EQ(g_gx.viewport[3], c.h);
        EXPECT_FLOAT_EQ(g_gx.viewport[4], 0);
        EXPECT_FLOAT_EQ(g_gx.viewport[5], 1);
    }
}

TEST_F(Z2D, ScissorIsClippedToTheGxLimitAndRoundedOutwards) {
    struct Case {
        const char* name;
        Box box;
        s32 x, y, w, h;
    } cases[] = {
        {"rounded outwards, clipped at 1024", Box(1000.5f, 10.2f, 1100, 20.7f), 1000, 10, 24, 11},
        {"reversed corners made absolute", Box(50, 50, 10, 10), 10, 10, 40, 40},
        {"wholly outside", Box(2000, 2000, 2100, 2100), 0, 0, 0, 0},
        {"left of the frame", Box(-300, 0, -100, 100), 0, 0, 0, 0},
        {"negative corner clipped", Box(-20, -20, 30, 40.5f), 0, 0, 30, 41},
        {"exact", Box(0, 0, 640, 480), 0, 0, 640, 480},
        // A box computed from bad input must not reach the integer casts.
        {"not a number", Box(std::nanf(""), 0, 10, 10), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Z2DGrafContext port(0, 0, 1, 1);
        port.place(c.box);
        // Several rows expect zeros, so the old values are overwritten with -1 to show that
        // setScissor really wrote them.
        g_gx.scissor[0] = g_gx.scissor[1] = g_gx.scissor[2] = g_gx.scissor[3] = -1;
        port.setScissor();
        EXPECT_EQ(g_gx.scissor[0], c.x);
        EXPECT_EQ(g_gx.scissor[1], c.y);
        EXPECT_EQ(g_gx.scissor[2], c.w);
        EXPECT_EQ(g_gx.scissor[3], c.h);
    }
}

TEST_F(Z2D, StoredScissorBoundsStayClipped) {
    // The constructor takes a position and a size: 1000.5 + 99.5 puts the right edge at 1100. The
    // stored scissor is clipped to 1024 but keeps its fraction, so rounding happens only on the
    // way to GX. The port's bounds are not clipped.
    Z2DGrafContext port(1000.5f, 10, 99.5f, 10);
    port.setScissor();
    expect_box(port.getScissorBounds(), 1000.5f, 10, 1024, 20);
    expect_box(port.getBounds(), 1000.5f, 10, 1100, 20);
}

// Blending follows the alpha of the corners each primitive uses: a line
// reads the two left-hand corners, a box all four.
TEST_F(Z2D, OnlyTranslucentCornersBlend) {
    struct Case {
        const char* name;
        u8 tl, tr, bl, br;
        bool box_blends, line_blends;
    } cases[] = {
        {"all opaque", 255, 255, 255, 255, false, false},
        {"bottom-right translucent", 255, 255, 255, 128, true, false},
        {"top-right translucent", 255, 128, 255, 255, true, false},
        {"bottom-left translucent", 255, 255, 0, 255, true, true},
        {"top-left translucent", 254, 255, 255, 255, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Recorded draws pile up across cases; clearing them keeps the box at index 0 and the line
        // at index 1.
        rec_.draws.clear();
        Z2DOrthoGraph port(0, 0, 640, 480, -1, 1);
        port.setPort();
        // The corners are passed in the order top-left, top-right, bottom-left, bottom-right. Any
        // alpha below 255 counts as translucent, as the 254 in the last row shows.
        port.setColor(TColor(255, 0, 0, c.tl), TColor(0, 255, 0, c.tr), TColor(0, 0, 255, c.bl),
                      TColor(9, 9, 9, c.br));
        port.fillBox(Box(10, 10, 20, 20));
        port.moveTo(0, 0);
        port.lineTo(5, 5);
        ASSERT_EQ(draws().size(), 2u);
        EXPECT_EQ(draws()[0].state.blend_enabled, c.box_blends ? 1 : 0);
        EXPECT_EQ(draws()[1].state.blend_enabled, c.line_blends ? 1 : 0);
        // The blend factors are compared only where blending is on, since they have no effect
        // otherwise.
        if (c.box_blends) {
            EXPECT_EQ(draws()[0].state.blend_src_color, PC_GFX_BLEND_SRC_ALPHA);
            EXPECT_EQ(draws()[0].state.blend_dst_color, PC_GFX_BLEND_INV_SRC_ALPHA);
        }
    }
}

TEST_F(Z2D, PrimitivesCarryTheCornerColours) {
    Z2DOrthoGraph port(0, 0, 640, 480, -1, 1);
    port.setPort();
    port.setColor(TColor(0x10203040u), TColor(0x50607080u), TColor(0x90A0B0C0u), TColor(0xD0E0F0FFu));
    port.fillBox(Box(10, 20, 110, 70));
    port.drawFrame(Box(1, 2, 3, 4));
    port.moveTo(TVec2<f32>(7, 8));
    port.lineTo(9, 10);
    port.lineTo(11, 12);
    ASSERT_EQ(draws().size(), 4u);

    struct V {
        f32 x, y;
        const char* rgba;
    };
    // The ASSERT on the vertex count leaves only this lambda, not the test, and it must come
    // before the loop, which indexes the recorded vertices by the expected count.
    auto expect_verts = [](const gx_test::Draw& d, s32 prim, std::vector<V> want) {
        EXPECT_EQ(d.prim, prim);
        ASSERT_EQ(d.verts.size(), want.size());
        for (size_t i = 0; i < want.size(); i++) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(d.verts[i].position[0], want[i].x);
            EXPECT_FLOAT_EQ(d.verts[i].position[1], want[i].y);
            EXPECT_FLOAT_EQ(d.verts[i].position[2], 0);
            EXPECT_EQ(gx_test::vertex_rgba(d.verts[i]), want[i].rgba);
        }
    };
    const char* tl = "10203040";
    const char* tr = "50607080";
    const char* bl = "90a0b0c0";
    const char* br = "d0e0f0ff";
    // Vertices run around the rectangle, so the bottom-right colour, passed fourth to setColor,
    // comes third here.
    expect_verts(draws()[0], PC_GFX_PRIM_QUADS, {{10, 20, tl}, {110, 20, tr}, {110, 70, br}, {10, 70, bl}});
    // A line strip does not close itself; the first corner is repeated as a fifth vertex to draw
    // the left edge.
    expect_verts(draws()[1], PC_GFX_PRIM_LINE_STRIP,
                 {{1, 2, tl}, {3, 2, tr}, {3, 4, br}, {1, 4, bl}, {1, 2, tl}});
    // A line takes the top-left colour at its start and the bottom-left one at its end, which is
    // why only those two alphas decide its blending.
    expect_verts(draws()[2], PC_GFX_PRIM_LINES, {{7, 8, tl}, {9, 10, bl}});
    // The pen moved to the end of the first line.
    expect_verts(draws()[3], PC_GFX_PRIM_LINES, {{9, 10, tl}, {11, 12, bl}});
}

TEST_F(Z2D, OrthoProjectionNegatesAndSwapsNearAndFar) {
    struct Case {
        // (-1, 1) comes out as the same pair after negating and swapping, so only (0, 10) tells
        // the difference: it must become near -10 and far 0.
        f32 near_z, far_z;
    } cases[] = {{-1, 1}, {0, 10}};
    for (const Case& c : cases) {
        Z2DOrthoGraph port(0, 0, 640, 480, c.near_z, c.far_z);
        EXPECT_EQ(port.getGrafType(), 1);
        EXPECT_FLOAT_EQ(port.mNear, -c.far_z);
        EXPECT_FLOAT_EQ(port.mFar, -c.near_z);
        port.setPort();
        Mtx44 want;
        // The arguments after the matrix are top, bottom, left, right, near and far. Top is 0 and
        // bottom 480, which makes y grow downwards.
        C_MTXOrtho(want, 0, 480, 0, 640, -c.far_z, -c.near_z);
        EXPECT_EQ(g_gx.proj_type, 1);
        for (int r = 0; r < 4; r++)
            for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(g_gx.proj[r][k], want[r][k]) << r << "," << k;
    }
    // (-1, 1) maps x 0..640 onto -1..1 and y 0..480 onto 1..-1.
    Z2DOrthoGraph port(0, 0, 640, 480, -1, 1);
    port.setPort();
    // The x scale is 2 / 640 and the offset -1, so the right edge gives 2 - 1 = 1. For y the scale
    // is -2 / 480 and the offset 1, so the bottom gives -2 + 1 = -1.
    EXPECT_FLOAT_EQ(g_gx.proj[0][0] * 640 + g_gx.proj[0][3], 1);
    EXPECT_FLOAT_EQ(g_gx.proj[1][1] * 480 + g_gx.proj[1][3], -1);
    EXPECT_FLOAT_EQ(g_gx.proj[1][3], 1);
}

TEST_F(Z2D, OrthoPortLoadsAnIdentityPositionMatrix) {
    // Slot 0 is filled with fives first, so the identity found afterwards must have been loaded by
    // the port. setPort is not called: the constructor alone does it.
    Mtx junk;
    for (auto& row : junk)
        for (f32& v : row) v = 5.0f;
    GXLoadPosMtxImm(junk, GX_PNMTX0);
    Z2DOrthoGraph port(0, 0, 640, 480, -1, 1);
    for (int r = 0; r < 3; r++)
        for (int k = 0; k < 4; k++) EXPECT_FLOAT_EQ(g_gx.pos_mtx[0][r][k], r == k ? 1.0f : 0.0f);
    EXPECT_EQ(Z2DGrafContext(0, 0, 1, 1).getGrafType(), 0);
}

// The free functions draw one primitive in the current viewport and leave
// vertex format 0 with s16 positions for the caller.
TEST_F(Z2D, FreeFunctionsDrawOnePrimitive) {
    // The port is a temporary, gone after this line. The GX state it set stays and serves the free
    // functions below.
    Z2DOrthoGraph(0, 0, 640, 480, -1, 1).setPort();
    Z2DFillBox(5, 6, 10, 20, TColor(1, 2, 3, 255));
    Z2DFillBox(Box(0, 0, 4, 4), TColor(1, 2, 3, 100));
    Z2DDrawFrame(5, 6, 10, 20, TColor(4, 5, 6, 255), 12);
    Z2DDrawLine(1, 2, 3, 4, TColor(7, 8, 9, 255), 32);
    ASSERT_EQ(draws().size(), 4u);
    EXPECT_EQ(draws()[0].prim, PC_GFX_PRIM_QUADS);
    // Vertex 2 is the bottom-right corner: 5 + 10 = 15 and 6 + 20 = 26, so the third and fourth
    // arguments are a size, not a second corner.
    EXPECT_FLOAT_EQ(draws()[0].verts[2].position[0], 15);
    EXPECT_FLOAT_EQ(draws()[0].verts[2].position[1], 26);
    EXPECT_EQ(draws()[0].state.blend_enabled, 0);
    // A new port sets GX to its own line width of 6 at once.
    EXPECT_FLOAT_EQ(draws()[0].state.line_width, 6 / 16.0f);
    EXPECT_EQ(draws()[1].state.blend_enabled, 1);
    EXPECT_EQ(draws()[2].prim, PC_GFX_PRIM_LINE_STRIP);
    // Line widths are passed in sixteenths of a pixel, so 12 is recorded as 0.75.
    EXPECT_FLOAT_EQ(draws()[2].state.line_width, 12 / 16.0f);
    EXPECT_EQ(draws()[3].prim, PC_GFX_PRIM_LINES);
    EXPECT_FLOAT_EQ(draws()[3].state.line_width, 32 / 16.0f);
    EXPECT_EQ(gx_test::vertex_rgba(draws()[3].verts[1]), "070809ff");
}

TEST_F(Z2D, Setup2DLeavesFlatColourState) {
    // Each setting made here differs from what setup2D should leave, so the checks cannot pass on
    // state that was already right.
    GXSetNumTexGens(3);
    GXSetNumTevStages(4);
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
    GXSetCullMode(GX_CULL_BACK);
    Z2DGrafContext port(0, 0, 640, 480);
    port.setup2D();
    EXPECT_EQ(g_gx.num_tex_gens, 0);
    EXPECT_EQ(g_gx.num_tev_stages, 1);
    EXPECT_EQ(g_gx.num_chans, 1);
    EXPECT_EQ(g_gx.z_enable, 0);
    EXPECT_EQ(g_gx.z_write, 0);
    EXPECT_EQ(g_gx.cull_mode, GX_CULL_NONE);
    EXPECT_EQ(g_gx.alpha_comp0, GX_GREATER);
    EXPECT_EQ(g_gx.alpha_op, GX_AOP_OR);
    EXPECT_EQ(g_gx.chan[0][PC_GX_CHAN_COLOR].mat_src, GX_SRC_VTX);
    // Position and first colour are sent directly and texture coordinates are off. This must match
    // what the primitives send per vertex, as GX reads the vertex stream by these descriptors.
    EXPECT_EQ(g_gx.vtx_desc[GX_VA_POS], GX_DIRECT);
    EXPECT_EQ(g_gx.vtx_desc[GX_VA_CLR0], GX_DIRECT);
    EXPECT_EQ(g_gx.vtx_desc[GX_VA_TEX0], GX_NONE);
}

}  // namespace
