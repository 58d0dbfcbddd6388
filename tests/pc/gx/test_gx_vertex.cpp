// Immediate-mode vertices: how a primitive's vertices are assembled and when
// the gathered primitive is drawn.
#include "gx_recording_backend.h"

#include <functional>

using gx_test::GxRecording;
using gx_test::vertex_rgba;

namespace {

// Copies the word's bytes in memory order, so on a little-endian host the lowest byte lands in the
// first member, red: 0x000000FF gives red 255 and zero in the other three, alpha included.
GXColor word_color(u32 w) {
    GXColor c;
    std::memcpy(&c, &w, sizeof(c));
    return c;
}

class GxVertex : public GxRecording {};

// A state call after the declared number of vertices draws the primitive
// first; before that the change applies to the whole primitive.
TEST_F(GxVertex, StateChangeDrawsOnlyACompletePrimitive) {
    const GXColor red = word_color(0x000000FF); // register 0: red in the lowest byte

    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; i++) GXPosition3f32((f32)i, 0, 0);
    // The fourth position has met the declared count, so this call draws the quad before it stores
    // the new colour. The recorded draw therefore still shows 0.0 in red while g_gx already holds
    // 1.0 (255 scaled to the 0..1 range).
    GXSetTevColor(GX_TEVREG0, red);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].prim, PC_GFX_PRIM_QUADS);
    EXPECT_EQ(draws()[0].verts.size(), 4u);
    EXPECT_EQ(draws()[0].tev_reg[1][0], 0.0f) << "drawn before the register changed";
    EXPECT_EQ(g_gx.tev_reg[1][0], 1.0f);
    GXEnd();
    EXPECT_EQ(draws().size(), 1u) << "GXEnd after the draw draws nothing more";

    // Sets the register back to zero; otherwise it would still hold red from the first half and
    // the final check could not tell an applied change from a leftover one.
    GXSetTevColor(GX_TEVREG0, word_color(0));
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 3; i++) GXPosition3f32((f32)i, 0, 0);
    GXSetTevColor(GX_TEVREG0, red);
    EXPECT_EQ(draws().size(), 1u) << "three of four vertices: still open";
    GXPosition3f32(3, 0, 0);
    // The quad is complete by now, but no state call has followed the fourth position, so it is
    // GXEnd that draws it, with the colour set while it was still open.
    GXEnd();
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[1].verts.size(), 4u);
    EXPECT_EQ(draws()[1].tev_reg[1][0], 1.0f) << "the change applies to the whole quad";
}

// An attribute given after the last position still belongs to that vertex
// when the next state call completes the primitive.
TEST_F(GxVertex, AttributesAfterTheLastPositionReachTheDraw) {
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    GXPosition3f32(0, 0, 0);
    GXPosition3f32(1, 0, 0);
    GXPosition3f32(0, 1, 0);
    GXColor4u8(1, 2, 3, 4);
    GXTexCoord2f32(0.5f, 0.25f);
    // Stands in for GXEnd here: the count of three is met, so this call draws the triangle.
    // Reaching the count must not draw by itself, or the colour and texture coordinate given after
    // the third position would be lost.
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    ASSERT_EQ(draws().size(), 1u);
    const PCGXVertex& last = draws()[0].verts[2];
    EXPECT_EQ(vertex_rgba(last), "01020304");
    EXPECT_EQ(last.texcoord[0], 0.5f);
    EXPECT_EQ(last.texcoord[1], 0.25f);
}

// A primitive declared with no vertices is never complete: only GXEnd, the
// next GXBegin or a copy draws it.
TEST_F(GxVertex, ZeroCountPrimitiveWaitsForAnExplicitClose) {
    // Static, so the captureless lambdas below can name it.
    static u8 dest[64];
    const struct {
        const char* name;
        std::function<void()> close;
    } closers[] = {
        {"GXEnd", [] { GXEnd(); }},
        {"GXBegin", [] { GXBegin(GX_POINTS, GX_VTXFMT0, 1); }},
        {"GXCopyTex", [] {
             GXSetTexCopySrc(0, 0, 8, 8);
             GXCopyTex(dest, GX_FALSE);
         }},
        {"GXCopyDisp", [] { GXCopyDisp(dest, GX_FALSE); }},
    };
    for (const auto& c : closers) {
        SCOPED_TRACE(c.name);
        // Starts the count again for each closer, so the checks below can use index 0 and a size
        // of one.
        rec_.draws.clear();
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 0);
        GXPosition3f32(0, 0, 0);
        GXPosition3f32(1, 0, 0);
        GXPosition3f32(0, 1, 0);
        // Both state calls come after three positions, enough for a triangle, yet nothing may be
        // drawn because the declared count is zero. The depth test set here must then show up in
        // the draw made by the closer.
        GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
        GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
        EXPECT_TRUE(draws().empty());
        c.close();
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].verts.size(), 3u);
        EXPECT_EQ(draws()[0].state.depth_func, PC_GFX_CMP_LESS);
        // For the GXBegin closer this ends the point primitive that the closer itself opened. It
        // received no vertex, so it adds no draw.
        GXEnd();
    }
}

// Colour given after a position belongs to that vertex and becomes the starting colour of the
// positions that follow. Here the first vertex gets it directly and the other two inherit it: 200,
// 10, 20, 30 reads c8, 0a, 14, 1e in hex.
TEST_F(GxVertex, ColourCarriesOverWithinAPrimitiveOnly) {
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    GXPosition3f32(0, 0, 0);
    GXColor4u8(200, 10, 20, 30);
    GXPosition3f32(1, 0, 0);
    GXPosition3f32(0, 1, 0);
    GXEnd();
    GXBegin(GX_POINTS, GX_VTXFMT0, 1);
    GXPosition3f32(0, 0, 0);
    GXEnd();

    ASSERT_EQ(draws().size(), 2u);
    for (const PCGXVertex& v : draws()[0].verts) EXPECT_EQ(vertex_rgba(v), "c80a141e");
    EXPECT_EQ(vertex_rgba(draws()[1].verts[0]), "ffffffff") << "each GXBegin starts at opaque white";
}

// Unlike colour, normals and texture coordinates are not inherited: the second vertex sets neither
// and must read zero, not the first vertex's (0, 0, 1) and (3, 4).
TEST_F(GxVertex, NormalAndTexCoordStartAtZeroForEveryVertex) {
    GXBegin(GX_LINES, GX_VTXFMT0, 2);
    GXPosition3f32(0, 0, 0);
    GXNormal3f32(0, 0, 1);
    GXTexCoord2f32(3, 4);
    GXPosition3f32(1, 0, 0);
    GXEnd();
    ASSERT_EQ(draws().size(), 1u);
    const PCGXVertex& a = draws()[0].verts[0];
    const PCGXVertex& b = draws()[0].verts[1];
    EXPECT_EQ(a.normal[2], 1.0f);
    EXPECT_EQ(a.texcoord[0], 3.0f);
    EXPECT_EQ(b.normal[2], 0.0f);
    EXPECT_EQ(b.texcoord[0], 0.0f);
    EXPECT_EQ(b.texcoord[1], 0.0f);
}

// Integers become floats of the same value, with no normalising: a u8 coordinate of 255 is 255.0,
// not 1.0, and a u16 position of 65535 stays positive rather than turning into -1. Two-component
// positions get a z of 0.
TEST_F(GxVertex, IntegerAndPackedFormsConvertUnscaled) {
    GXBegin(GX_POINTS, GX_VTXFMT0, 3);
    GXPosition2s16(-5, 7);
    GXTexCoord2s16(-2, 3);
    GXPosition2u16(65535, 2);
    GXTexCoord2u8(255, 1);
    GXColor1u32(0x11223344);
    GXPosition2f32(1.5f, 2.5f);
    GXEnd();
    ASSERT_EQ(draws().size(), 1u);
    const auto& v = draws()[0].verts;
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].position[0], -5.0f);
    EXPECT_EQ(v[0].position[1], 7.0f);
    EXPECT_EQ(v[0].position[2], 0.0f);
    EXPECT_EQ(v[0].texcoord[0], -2.0f);
    EXPECT_EQ(v[1].position[0], 65535.0f);
    EXPECT_EQ(v[1].texcoord[0], 255.0f);
    EXPECT_EQ(vertex_rgba(v[1]), "11223344") << "GXColor1u32 holds red in its highest byte";
    EXPECT_EQ(v[2].position[0], 1.5f);
    // The third vertex sets no colour, so it takes over the second one's.
    EXPECT_EQ(vertex_rgba(v[2]), "11223344");
}

TEST_F(GxVertex, BatchKeepsTheFirst65536Vertices) {
    // A count of zero keeps the primitive open for as many positions as the loop sends.
    GXBegin(GX_POINTS, GX_VTXFMT0, 0);
    // Sends one position more than the batch holds. Since x equals the index, the last stored x
    // shows which vertex was dropped: PC_GX_MAX_VERTS - 1 means the extra one was ignored, and did
    // not overwrite the final slot or start a second draw.
    for (int i = 0; i < PC_GX_MAX_VERTS + 1; i++) GXPosition3f32((f32)i, 0, 0);
    GXEnd();
    ASSERT_EQ(draws().size(), 1u);
    ASSERT_EQ(draws()[0].verts.size(), (size_t)PC_GX_MAX_VERTS);
    EXPECT_EQ(draws()[0].verts.back().position[0], (f32)(PC_GX_MAX_VERTS - 1));
}

// The last two rows use values that match none of the named kinds above them; such values fall
// back to triangles.
TEST_F(GxVertex, EachPrimitiveKindMapsToItsBackEndCode) {
    const struct {
        u32 gx;
        s32 code;
    } cases[] = {
        {GX_QUADS, PC_GFX_PRIM_QUADS},
        {GX_TRIANGLES, PC_GFX_PRIM_TRIANGLES},
        {GX_TRIANGLESTRIP, PC_GFX_PRIM_TRIANGLE_STRIP},
        {GX_TRIANGLEFAN, PC_GFX_PRIM_TRIANGLE_FAN},
        {GX_LINES, PC_GFX_PRIM_LINES},
        {GX_LINESTRIP, PC_GFX_PRIM_LINE_STRIP},
        {GX_POINTS, PC_GFX_PRIM_POINTS},
        {0x88, PC_GFX_PRIM_TRIANGLES},
        {0, PC_GFX_PRIM_TRIANGLES},
    };
    for (const auto& c : cases) {
        rec_.draws.clear();
        // One vertex is enough even for quads or triangles: a primitive with too few vertices for
        // its shape is still handed to the back end, which lets the test read its code.
        GXBegin((GXPrimitive)c.gx, GX_VTXFMT0, 1);
        GXPosition3f32(0, 0, 0);
        GXEnd();
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].prim, c.code) << "GX primitive 0x" << std::hex << c.gx;
    }
}

TEST_F(GxVertex, OneDrawPerPrimitiveAndNoneWithoutVertices) {
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
    // Three vertices were declared but none given, so there is nothing to draw, and the dirty word
    // must not be cleared as if there had been.
    GXEnd();
    EXPECT_TRUE(draws().empty());
    EXPECT_NE(g_gx.dirty, 0u) << "state stays dirty until something is drawn";

    triangle();
    triangle();
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_EQ(draws()[1].verts.size(), 3u) << "primitives are never merged";
    EXPECT_EQ(g_gx.dirty, 0u);
}

// A frame marked to be skipped draws nothing and keeps the dirty word, so
// the first shown draw applies everything set meanwhile.
TEST_F(GxVertex, SkippedFrameDrawsNothingAndKeepsStateDirty) {
    // A first real draw brings the dirty word to zero, so the cull bit seen later can only come
    // from the call inside the loop.
    triangle();
    ASSERT_EQ(g_gx.dirty, 0u);
    s32* flags[] = {&g_pc_vi_skip, &g_pc_skip_draw};
    for (s32* flag : flags) {
        rec_.draws.clear();
        *flag = 1;
        GXSetCullMode(GX_CULL_FRONT);
        triangle();
        // EXPECT rather than ASSERT while the flag is raised: a failing ASSERT would leave the
        // test before the flag is lowered again.
        EXPECT_TRUE(draws().empty());
        EXPECT_TRUE(g_gx.dirty & PC_GX_DIRTY_CULL);
        *flag = 0;
        // No state call comes between the skipped triangle and this one, so front culling can
        // reach the draw only through the dirty bit that was kept.
        triangle();
        ASSERT_EQ(draws().size(), 1u);
        EXPECT_EQ(draws()[0].state.cull_mode, PC_GFX_CULL_FRONT);
        // Returns to no culling, so that setting front culling is a real change again when the
        // loop tries the second flag.
        GXSetCullMode(GX_CULL_NONE);
    }
}

// The renderer's frame figures see each draw through the current position
// matrix and the projection, as the vertex program does; a draw with no
// state set since the last one counts no state change.
TEST_F(GxVertex, FrameFiguresTakeDrawsThroughTheCurrentMatrixAndProjection) {
    g_gfx_state.drawable_w = 640;
    g_gfx_state.drawable_h = 480;
    // Maps x 0..640 to -1..1 and y 0..480 to 1..-1. With a viewport and drawable of 640 x 480, one
    // unit is one pixel: the 320 x 240 quad covers 76800 pixels.
    const Mtx44 ortho = {{1 / 320.0f, 0, 0, -1}, {0, -1 / 240.0f, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);
    GXSetViewport(0, 0, 640, 480, 0, 1);
    static const Mtx ident = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // Shifts the quad to x 480..800. The window ends at 640, so 160 columns remain and the
    // expected figure relies on clipping.
    static const Mtx right = {{1, 0, 0, 480}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    static const Mtx half = {{0.5f, 0, 0, 0}, {0, 0.5f, 0, 0}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(ident, GX_PNMTX0);
    GXLoadPosMtxImm(right, GX_PNMTX1);
    GXLoadPosMtxImm(half, GX_PNMTX2);
    const struct {
        const char* what;
        u32 matrix;
        f64 pixels;
    } cases[] = {
        {"a quarter of the window", GX_PNMTX0, 320.0 * 240},
        {"moved half past the right edge", GX_PNMTX1, 160.0 * 240},
        {"scaled by half", GX_PNMTX2, 160.0 * 120},
    };
    const auto quad = [] {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        GXPosition3f32(0, 0, 0);
        GXPosition3f32(320, 0, 0);
        GXPosition3f32(320, 240, 0);
        GXPosition3f32(0, 240, 0);
        GXEnd();
    };
    pc_gfx_count_pixels(1);
    for (const auto& c : cases) {
        GXSetCurrentMtx(c.matrix);
        PCGfxFrameStats before{}, after{};
        pc_gfx_frame_stats(&before);
        quad();
        pc_gfx_frame_stats(&after);
        EXPECT_NEAR(after.shaded_pixels - before.shaded_pixels, c.pixels, 1.0) << c.what;
        // The first case also follows the projection, viewport and matrix loads, yet it counts one
        // as well: the figure rises once per draw that finds changed state, not once per call.
        EXPECT_EQ(after.state_changes - before.state_changes, 1u) << c.what << ": the matrix changed";
        // The snapshots swap roles from here: after still holds the figures from before this quad,
        // and before is refilled with the later ones, hence the reversed subtraction.
        quad();
        pc_gfx_frame_stats(&before);
        EXPECT_EQ(before.draws - after.draws, 1u) << c.what;
        EXPECT_EQ(before.state_changes, after.state_changes) << c.what << ": the same state again";
    }
    // In perspective, twice as far as the projection's unit: the quad's
    // corner at the centre, half as wide and high as the unit reaches.
    static const Mtx44 persp = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, -1}, {0, 0, 0, 0}};
    // Brings the far corner to (1, 1, -2). The projection makes w equal to -z, so 2, and dividing
    // gives 0.5: half of the 320 x 240 pixels from centre to edge, or 160 x 120.
    static const Mtx back = {{1.0f / 320, 0, 0, 0}, {0, 1.0f / 240, 0, 0}, {0, 0, 1, -2}};
    GXSetProjection(persp, GX_PERSPECTIVE);
    GXLoadPosMtxImm(back, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    PCGfxFrameStats before{}, after{};
    pc_gfx_frame_stats(&before);
    quad();
    pc_gfx_frame_stats(&after);
    EXPECT_NEAR(after.shaded_pixels - before.shaded_pixels, 160.0 * 120, 1.0) << "perspective";
    // Not counted: the draw still is, its pixels not.
    pc_gfx_count_pixels(0);
    pc_gfx_frame_stats(&before);
    quad();
    pc_gfx_frame_stats(&after);
    EXPECT_EQ(after.draws - before.draws, 1u);
    EXPECT_EQ(after.shaded_pixels, before.shaded_pixels);
}

TEST_F(GxVertex, VertexDescriptionsAreKeptButDoNotChangeDrawing) {
    GXSetVtxDesc(GX_VA_POS, GX_INDEX16);
    // Nothing is checked for this attribute itself; the call has to return and leave the position
    // entry tested below intact.
    GXSetVtxDesc((GXAttr)26, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_TEX1, GX_TEX_ST, GX_S16, 7);
    // A position format must not land in the table of texture coordinate formats, so slot 0 of
    // format 3 stays unset while slot 1 holds the entry made above.
    GXSetVtxAttrFmt(GX_VTXFMT3, GX_VA_POS, GX_POS_XYZ, GX_S16, 5);
    EXPECT_EQ(g_gx.vtx_desc[GX_VA_POS], GX_INDEX16);
    EXPECT_EQ(g_gx.vtx_fmt_given[3][1], 1);
    EXPECT_EQ(g_gx.vtx_frac[3][1], 7);
    EXPECT_EQ(g_gx.vtx_fmt_given[3][0], 0);

    GXBegin(GX_POINTS, GX_VTXFMT3, 1);
    // Positions were described as indexed, yet a vertex passed by value is still drawn.
    GXPosition2s16(4, 0);
    GXTexCoord2s16(128, 0);
    GXEnd();
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].verts[0].texcoord[0], 128.0f) << "fraction bits are not applied";

    GXClearVtxDesc();
    EXPECT_EQ(g_gx.vtx_desc[GX_VA_POS], 0);
}

} // namespace
