// A small GX program in a real OpenGL window (Mesa llvmpipe under Xvfb): the
// immediate-mode calls draw every primitive kind, TEV presets and stage
// chains, swap tables, constant colours, alpha compare, fog, lighting,
// texture-coordinate generation, indirect offsets, blending, depth, culling,
// colour masks and texture copies; pixels are read back and compared.
#include "gx_base_state.h"
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gx_state.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <glad/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Channels are plain ints, so a difference can go negative in near_rgb and an unsigned byte never
// wraps. The same type carries pixels read back from the window and texels on their way into
// encode_rgba8, which narrows them to bytes; texel values therefore have to stay within 0 to 255.
struct Px {
    int r, g, b, a;
};

std::ostream& operator<<(std::ostream& os, const Px& p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ", " << p.a << ")";
}

// Channels 0-255 within a tolerance; alpha is not compared (the window's
// frame may have no alpha channel).
::testing::AssertionResult near_rgb(const Px& got, int r, int g, int b, int tol = 3) {
    // The tolerance is inclusive: with the default of 3, a wanted 128 accepts 125 to 131. It
    // absorbs rounding in the 8-bit frame and in the float arithmetic of the expectations.
    if (std::abs(got.r - r) <= tol && std::abs(got.g - g) <= tol && std::abs(got.b - b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want (" << r << ", " << g << ", " << b << ")";
}

// Clamping comes before rounding because many expected values leave the 0 to 1 range, as a
// saturating combiner or blender would clip them. For example 0.25 gives 63.75 and so 64, while
// -0.58 gives 0.
int to255(float v) { return (int)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); }

GXColor rgba(u8 r, u8 g, u8 b, u8 a) { return GXColor{r, g, b, a}; }

// A GX RGBA8 texture: 4 x 4 tiles, each 32 bytes of alpha-red pairs then 32
// bytes of green-blue pairs, texels row by row inside the tile.
std::vector<u8> encode_rgba8(int w, int h, const std::function<Px(int x, int y)>& texel) {
    std::vector<u8> out;
    // Tiles go out left to right, then top to bottom, 64 bytes apiece. A width or height that is
    // not a multiple of 4 still yields whole tiles, so texel would then be asked for coordinates
    // past the edge.
    for (int ty = 0; ty < h; ty += 4)
        for (int tx = 0; tx < w; tx += 4) {
            u8 ar[32], gb[32];
            for (int i = 0; i < 16; i++) {
                // The index inside the tile splits into column i % 4 and row i / 4: i = 6 is
                // column 2 of row 1, stored at bytes 12 and 13 of both halves.
                const Px p = texel(tx + i % 4, ty + i / 4);
                ar[2 * i] = (u8)p.a;
                ar[2 * i + 1] = (u8)p.r;
                gb[2 * i] = (u8)p.g;
                gb[2 * i + 1] = (u8)p.b;
            }
            out.insert(out.end(), ar, ar + 32);
            out.insert(out.end(), gb, gb + 32);
        }
    return out;
}

// One window and one GX state serve the whole suite, since opening them is done once in
// SetUpTestSuite. Tests stay independent only because SetUp puts the base state back and clears to
// black; a test that loops over cases and needs a clean frame calls base_state again itself.
class GfxRenderGx : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        scratch_ = new pi_test::ScratchDir();
        // A failed ASSERT here leaves only this function and does not stop the suite. opened_ then
        // keeps its 0, which SetUp and TearDownTestSuite both look at.
        ASSERT_EQ(pc_sdl_init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        opened_ = pc_gfx_open_window(0, "gx render test", 160, 120, SDL_WINDOW_SHOWN, 0);
        ASSERT_EQ(opened_, 1);
        // The real drawable size is stored because at() scales by it; the size asked for in the
        // call above need not be the one the window gets.
        pc_gfx_drawable_size(&g_pc_window_w, &g_pc_window_h);
        g_pc_settings.specialized_shaders = 0;
        pc_gx_init();
    }
    // Undoes the set-up in reverse: the GX layer is shut down while the window and its context
    // still exist. SDL_Quit and the delete also run after a failed set-up, where deleting a null
    // scratch_ does nothing.
    static void TearDownTestSuite() {
        if (opened_) {
            pc_gx_shutdown();
            pc_gfx_close_window();
        }
        SDL_Quit();
        delete scratch_;
    }

    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no GX call is made without a
        // window.
        ASSERT_EQ(opened_, 1);
        g_pc_vi_skip = 0;
        base_state(rgba(0, 0, 0, 255));
    }

    static void base_state(GXColor clear) { gx_test::base_state(clear); }
    static void quad(f32 x0, f32 y0, f32 x1, f32 y1, GXColor c, f32 z = 0) { gx_test::quad(x0, y0, x1, y1, c, z); }

    // The pixel under a point of the 640 x 480 space.
    static Px at(f32 x, f32 y) {
        const s32 px = (s32)(x * (f32)g_pc_window_w / 640.0f);
        // OpenGL counts rows from the bottom while the 640 x 480 space counts from the top, hence
        // the flip. With a 160 x 120 drawable, at(320, 240) reads column 80 and row 120 - 1 - 60 =
        // 59. A point on the far edge, x = 640 or y = 480, would fall just outside the window.
        const s32 py = g_pc_window_h - 1 - (s32)(y * (f32)g_pc_window_h / 480.0f);
        u8 p[4] = {};
        pc_gfx_read_pixels(px, py, 1, 1, 1, p);
        return {p[0], p[1], p[2], p[3]};
    }

    // Loads a w x h RGBA8 texture into a map with nearest sampling and
    // clamping. The data must stay alive while the map is used.
    static void load_texture(std::vector<u8>& data, int w, int h, GXTexMapID map, GXTexObj* obj) {
        GXInitTexObj(obj, data.data(), (u16)w, (u16)h, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
        GXInitTexObjLOD(obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
        GXLoadTexObj(obj, map);
    }

    // A 4 x 4 texture whose quadrants (left/right, top/bottom) hold four colours.
    static std::vector<u8> quadrant_texture(Px tl, Px tr, Px bl, Px br) {
        // The colours are captured by value and the texture is a single tile, 64 bytes. Under
        // nearest sampling each colour fills one quarter of the coordinate range, so a sample well
        // inside a quarter shows which way a lookup moved.
        return encode_rgba8(4, 4, [=](int x, int y) { return y < 2 ? (x < 2 ? tl : tr) : (x < 2 ? bl : br); });
    }

    static void use_texture_stage0() {
        // The vertex colour channel is named along with the texture, so presets that read both, or
        // only the colour, work without another order call.
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    }

    static inline pi_test::ScratchDir* scratch_ = nullptr;
    static inline s32 opened_ = 0;
};

TEST_F(GfxRenderGx, EveryPrimitiveKindDrawsWithPerVertexColour) {
    GXSetPointSize(16, GX_TO_ZERO);
    GXSetLineWidth(16, GX_TO_ZERO);

    // Quads, each vertex its own colour: the corners keep theirs.
    const GXColor corners[4] = {rgba(255, 0, 0, 255), rgba(0, 255, 0, 255), rgba(0, 0, 255, 255),
                                rgba(255, 255, 0, 255)};
    const f32 qv[4][2] = {{0, 0}, {160, 0}, {160, 120}, {0, 120}};
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    for (int i = 0; i < 4; i++) {
        GXPosition2f32(qv[i][0], qv[i][1]);
        GXColor4u8(corners[i].r, corners[i].g, corners[i].b, 255);
    }
    GXEnd();
    // The samples sit a little inside the corners, so some of the neighbouring colours is mixed
    // in. On a 160 x 120 drawable the first pixel centre is at (2, 2), which is 1/80 across and
    // 1/60 down; red has already lost about 7 of 255, more than the default tolerance allows.
    EXPECT_TRUE(near_rgb(at(2, 2), 255, 0, 0, 24));
    EXPECT_TRUE(near_rgb(at(157, 2), 0, 255, 0, 24));
    EXPECT_TRUE(near_rgb(at(157, 117), 0, 0, 255, 24));
    EXPECT_TRUE(near_rgb(at(2, 117), 255, 255, 0, 24));

    // Triangles: two separate ones.
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
    // The colour is given once, ahead of the first position, and the remaining vertices keep it.
    // The quad above sends a colour after each position instead, so both orders are exercised.
    GXColor4u8(0, 255, 255, 255);
    GXPosition2f32(200, 0);
    GXPosition2f32(300, 0);
    GXPosition2f32(200, 100);
    GXPosition2f32(300, 20);
    GXPosition2f32(300, 100);
    GXPosition2f32(220, 100);
    GXEnd();
    EXPECT_TRUE(near_rgb(at(210, 10), 0, 255, 255));
    EXPECT_TRUE(near_rgb(at(290, 90), 0, 255, 255));

    // Triangle strip and fan cover a square each.
    GXBegin(GX_TRIANGLESTRIP, GX_VTXFMT0, 4);
    GXColor4u8(255, 0, 255, 255);
    GXPosition2f32(340, 0);
    GXPosition2f32(440, 0);
    GXPosition2f32(340, 100);
    GXPosition2f32(440, 100);
    GXEnd();
    // A fan takes the corners around the perimeter, whereas the strip above takes them in zigzag
    // order. Sending either list to the other primitive would leave part of the square empty,
    // which the samples near all four corners would show.
    GXBegin(GX_TRIANGLEFAN, GX_VTXFMT0, 4);
    GXColor4u8(128, 128, 0, 255);
    GXPosition2f32(480, 0);
    GXPosition2f32(580, 0);
    GXPosition2f32(580, 100);
    GXPosition2f32(480, 100);
    GXEnd();
    for (f32 x : {345.0f, 435.0f})
        for (f32 y : {5.0f, 95.0f}) EXPECT_TRUE(near_rgb(at(x, y), 255, 0, 255)) << x << "," << y;
    for (f32 x : {485.0f, 575.0f})
        for (f32 y : {5.0f, 95.0f}) EXPECT_TRUE(near_rgb(at(x, y), 128, 128, 0)) << x << "," << y;

    // Lines, a line strip and points along pixel centres (4 units a pixel).
    GXBegin(GX_LINES, GX_VTXFMT0, 2);
    GXColor4u8(255, 128, 0, 255);
    // With 4 units to a pixel, centres lie at 4n + 2: 202 is row 50 and 502 is column 125. Off the
    // centres, rasterisation rounding could move a line to a neighbouring row.
    GXPosition2f32(0, 202);
    GXPosition2f32(200, 202);
    GXEnd();
    GXBegin(GX_LINESTRIP, GX_VTXFMT0, 3);
    GXColor4u8(0, 128, 255, 255);
    GXPosition2f32(300, 242);
    GXPosition2f32(502, 242);
    GXPosition2f32(502, 400);
    GXEnd();
    GXBegin(GX_POINTS, GX_VTXFMT0, 2);
    // No colour has been set since the line strip, so the first point must take the white that
    // follows its own position. Were colours attached to the next vertex instead, this point would
    // come out in the strip's blue.
    GXPosition2f32(602, 402);
    GXColor4u8(255, 255, 255, 255);
    GXPosition2f32(622, 442);
    GXColor4u8(10, 200, 30, 255);
    GXEnd();
    EXPECT_TRUE(near_rgb(at(100, 202), 255, 128, 0));
    EXPECT_TRUE(near_rgb(at(400, 242), 0, 128, 255));
    EXPECT_TRUE(near_rgb(at(502, 320), 0, 128, 255));
    EXPECT_TRUE(near_rgb(at(602, 402), 255, 255, 255));
    EXPECT_TRUE(near_rgb(at(622, 442), 10, 200, 30));
    EXPECT_TRUE(near_rgb(at(612, 422), 0, 0, 0)) << "between the points";
}

TEST_F(GfxRenderGx, TevPresetsCombineTextureAndVertexColour) {
    // An alpha of 64, about a quarter, keeps the decal result apart from both the plain texture
    // and the plain vertex colour.
    const Px t = {200, 100, 40, 64};
    std::vector<u8> tex = encode_rgba8(4, 4, [&](int, int) { return t; });
    GXTexObj obj;
    load_texture(tex, 4, 4, GX_TEXMAP0, &obj);
    use_texture_stage0();
    const GXColor v = rgba(100, 150, 250, 255);
    const float T[3] = {t.r / 255.f, t.g / 255.f, t.b / 255.f}, Ta = t.a / 255.f;
    const float V[3] = {v.r / 255.f, v.g / 255.f, v.b / 255.f};
    const struct {
        GXTevMode mode;
        std::function<float(int)> color;
    } cases[] = {
        {GX_MODULATE, [&](int c) { return T[c] * V[c]; }},
        {GX_DECAL, [&](int c) { return V[c] * (1 - Ta) + T[c] * Ta; }},
        {GX_BLEND, [&](int c) { return (1 - T[c]) + V[c] * T[c]; }},
        {GX_REPLACE, [&](int c) { return T[c]; }},
        {GX_PASSCLR, [&](int c) { return V[c]; }},
    };
    // Worked for red, with texture 200 and vertex 100: modulate gives 200 * 100 / 255 = 78, decal
    // 100 * 0.749 + 200 * 0.251 = 125, and blend 55 + 100 * 0.784 = 133, since it fades from white
    // to the vertex colour as the texture rises. Replace and pass give 200 and 100.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GXSetTevOp(GX_TEVSTAGE0, c.mode);
        quad(0, 0, 640, 480, v);
        EXPECT_TRUE(near_rgb(at(320, 240), to255(c.color(0)), to255(c.color(1)), to255(c.color(2))));
    }
}

// Each stage reads its own unit, whichever map it names, and a unit no stage
// reads holds nothing (not an earlier draw's texture) until a stage needs it
// again. Stage 1 takes its texel from stage 0's result, so a pass that read
// another pass's unit shows.
TEST_F(GfxRenderGx, EachStageReadsItsOwnUnitAndUnreadUnitsHoldNothing) {
    std::vector<u8> ta = encode_rgba8(4, 4, [](int, int) { return Px{200, 60, 30, 255}; });
    std::vector<u8> tb = encode_rgba8(4, 4, [](int, int) { return Px{40, 20, 10, 255}; });
    GXTexObj a, b;
    load_texture(ta, 4, 4, GX_TEXMAP0, &a);
    load_texture(tb, 4, 4, GX_TEXMAP1, &b);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    // A stage computes d plus or minus the mix of a and b by c. With b and c zero the mix is just
    // a, the texel, so the subtraction yields the previous result minus this stage's texel,
    // clamped at 0.
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_TEXC, GX_CC_ZERO, GX_CC_ZERO, GX_CC_CPREV);
    GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_SUB, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    // The order of the rows matters. The one-stage row follows a two-stage one, so unit 1 has a
    // texture to let go of, and the last row repeats the first to show that the unit is filled
    // again.
    const struct {
        s32 stages;
        GXTexMapID first, second;
        int r, g, b;
    } cases[] = {
        {2, GX_TEXMAP0, GX_TEXMAP1, 160, 40, 20},  // a - b
        {1, GX_TEXMAP1, GX_TEXMAP0, 40, 20, 10},   // b alone: unit 1 unread
        {2, GX_TEXMAP1, GX_TEXMAP0, 0, 0, 0},      // b - a, clamped
        {2, GX_TEXMAP0, GX_TEXMAP1, 160, 40, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stages << " stages, maps " << c.first << ", " << c.second);
        GXSetNumTevStages((u8)c.stages);
        GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, c.first, GX_COLOR0A0);
        // Stage 1 is given a map even when only one stage is active. Naming a map in an inactive
        // stage must not bind it.
        GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, c.second, GX_COLOR0A0);
        quad(0, 0, 640, 480, rgba(255, 255, 255, 255));
        EXPECT_TRUE(near_rgb(at(320, 240), c.r, c.g, c.b));
        // These compare the backend's own record of its bindings; the loop further down asks the
        // driver, so a record that has drifted from the real bindings is noticed too.
        EXPECT_EQ(g_gfx_state.bound_texture[0], g_gx.texmap[c.first].handle);
        EXPECT_EQ(g_gfx_state.bound_texture[1], c.stages > 1 ? g_gx.texmap[c.second].handle : PC_GFX_NO_TEXTURE);
        for (s32 u = 2; u < PC_GX_TEX_UNITS; u++) EXPECT_EQ(g_gfx_state.bound_texture[u], PC_GFX_NO_TEXTURE) << u;
        // What the driver holds: no texture object on the units no stage reads.
        for (s32 u = c.stages; u < PC_GX_TEX_UNITS; u++) {
            glActiveTexture(GL_TEXTURE0 + (GLenum)u);
            // Starts at -1 so that a query that writes nothing cannot pass for an empty unit.
            GLint name = -1;
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
            EXPECT_EQ(name, 0) << "unit " << u;
        }
        // The queries leave the last unit active. Unit 0 is selected again so the next row's draw
        // does not start from a unit this test chose behind the backend's back.
        glActiveTexture(GL_TEXTURE0);
    }
}

// Four stages: the texture into register 0, the vertex colour into the
// previous register, their product, then a constant quarter added.
TEST_F(GfxRenderGx, FourStageChainWithRegistersAndConstants) {
    std::vector<u8> tex = encode_rgba8(4, 4, [](int, int) { return Px{128, 255, 64, 255}; });
    GXTexObj obj;
    load_texture(tex, 4, 4, GX_TEXMAP0, &obj);
    GXSetNumTevStages(4);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_TEXC);
    // The result goes to register 0 and not to the previous register, because stage 1 overwrites
    // the latter with the vertex colour before stage 2 needs both.
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVREG0);
    GXSetTevOp(GX_TEVSTAGE1, GX_PASSCLR);
    // With a and d zero the mix reduces to b * c, the product of register 0 and the previous
    // result.
    GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_ZERO, GX_CC_C0, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST);
    GXSetTevKColorSel(GX_TEVSTAGE3, GX_TEV_KCSEL_1_4);
    // Here b is one and c the previous result, so the mix passes that result through unchanged and
    // d adds the constant picked by the selector.
    GXSetTevColorIn(GX_TEVSTAGE3, GX_CC_ZERO, GX_CC_ONE, GX_CC_CPREV, GX_CC_KONST);
    GXSetTevColorOp(GX_TEVSTAGE3, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    quad(0, 0, 640, 480, rgba(255, 128, 200, 255));
    // In 8-bit terms red and green are 128 + 63.75, about 192, and blue is 64 * 200 / 255 + 63.75,
    // about 114.
    const float r = 128 / 255.f * 1.0f + 0.25f, g = 1.0f * 128 / 255.f + 0.25f, b = 64 / 255.f * 200 / 255.f + 0.25f;
    EXPECT_TRUE(near_rgb(at(320, 240), to255(r), to255(g), to255(b)));

    // Registers: GX_TEVREG0 from a colour structure, GX_TEVREG1 from a packed
    // 0xRRGGBBAA word; subtract and scale.
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR_NULL);
    GXSetTevColor(GX_TEVREG0, rgba(200, 100, 50, 255));
    const u32 packed = 0x20406080;
    GXColor packed_bytes;
    // The copy keeps the word in host byte order, so on a little-endian machine the structure's
    // first byte is 0x80, not 0x20. The expected colours hold only if register 1 is read back as a
    // whole word.
    std::memcpy(&packed_bytes, &packed, 4);
    GXSetTevColor(GX_TEVREG1, packed_bytes); // red 0x20, green 0x40, blue 0x60
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_C1, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_SUB, GX_TB_ZERO, GX_CS_DIVIDE_2, GX_TRUE, GX_TEVPREV);
    quad(0, 0, 640, 480, rgba(0, 0, 0, 255));
    // Red is (200 - 32) / 2 = 84 and green (100 - 64) / 2 = 18. Blue would be 50 - 96, below zero,
    // and clamps to 0.
    EXPECT_TRUE(near_rgb(at(320, 240), (200 - 0x20) / 2, (100 - 0x40) / 2, 0));
}

TEST_F(GfxRenderGx, SwapTablesReorderTextureAndRasterisedChannels) {
    std::vector<u8> tex = encode_rgba8(4, 4, [](int, int) { return Px{250, 120, 10, 255}; });
    GXTexObj obj;
    load_texture(tex, 4, 4, GX_TEXMAP0, &obj);
    use_texture_stage0();
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    GXSetTevSwapModeTable(GX_TEV_SWAP1, GX_CH_BLUE, GX_CH_GREEN, GX_CH_RED, GX_CH_ALPHA);
    GXSetTevSwapModeTable(GX_TEV_SWAP2, GX_CH_GREEN, GX_CH_GREEN, GX_CH_GREEN, GX_CH_ALPHA);
    // The first selector is for the rasterised colour and the second for the texture. Only the
    // texture goes through the reversing table here, turning (250, 120, 10) into (10, 120, 250).
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP0, GX_TEV_SWAP1);
    quad(0, 0, 640, 480, rgba(30, 60, 90, 255));
    EXPECT_TRUE(near_rgb(at(320, 240), 10, 120, 250));

    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    // The roles are exchanged: the rasterised colour now goes through the table that copies green
    // everywhere, so (30, 60, 90) becomes a grey of 60.
    GXSetTevSwapMode(GX_TEVSTAGE0, GX_TEV_SWAP2, GX_TEV_SWAP0);
    quad(0, 0, 640, 480, rgba(30, 60, 90, 255));
    EXPECT_TRUE(near_rgb(at(320, 240), 60, 60, 60));
}

// Fixed fractions need no registers; the K colours have no GX setter and are
// written into the state the way a display-list translation would find them.
TEST_F(GfxRenderGx, ConstantColourSelections) {
    const struct {
        GXTevKColorSel sel;
        int r, g, b;
    } cases[] = {
        {GX_TEV_KCSEL_1, 255, 255, 255},  {GX_TEV_KCSEL_7_8, 223, 223, 223}, {GX_TEV_KCSEL_1_2, 128, 128, 128},
        {GX_TEV_KCSEL_1_8, 32, 32, 32},   {GX_TEV_KCSEL_K1, 20, 40, 60},     {GX_TEV_KCSEL_K2_G, 160, 160, 160},
        {GX_TEV_KCSEL_K3_A, 250, 250, 250},
    };
    // Unused channels are left at zero, so a selector that picks the wrong channel of K2 or K3
    // shows black. K1 is selected whole and needs three distinct values to reveal a wrong order.
    const f32 k[4][4] = {{0, 0, 0, 0}, {20 / 255.f, 40 / 255.f, 60 / 255.f, 1}, {0, 160 / 255.f, 0, 0},
                         {0, 0, 0, 250 / 255.f}};
    std::memcpy(g_gx.kcolor, k, sizeof(k));
    // Writing the array directly bypasses any setter, so the change has to be flagged by hand for
    // the draw to pick up the new constants.
    g_gx.dirty |= PC_GX_DIRTY_KCOLORS;
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_KONST);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sel);
        GXSetTevKColorSel(GX_TEVSTAGE0, c.sel);
        quad(0, 0, 640, 480, rgba(0, 0, 0, 255));
        EXPECT_TRUE(near_rgb(at(320, 240), c.r, c.g, c.b));
    }
}

TEST_F(GfxRenderGx, AlphaCompareDiscardsFailingPixels) {
    const struct {
        GXCompare c0;
        u8 ref0;
        GXAlphaOp op;
        GXCompare c1;
        u8 ref1;
        bool drawn;
    } cases[] = {
        {GX_GREATER, 0x20, GX_AOP_AND, GX_ALWAYS, 0, true},
        {GX_GREATER, 0x80, GX_AOP_AND, GX_ALWAYS, 0, false},
        {GX_GREATER, 0x80, GX_AOP_OR, GX_LESS, 0x50, true},
        {GX_GREATER, 0x20, GX_AOP_AND, GX_LESS, 0x30, false},
        {GX_EQUAL, 0x40, GX_AOP_AND, GX_ALWAYS, 0, true},
        {GX_NEVER, 0, GX_AOP_OR, GX_NEVER, 0, false},
        {GX_GREATER, 0x20, GX_AOP_XOR, GX_LESS, 0x50, false},
        {GX_GREATER, 0x20, GX_AOP_XNOR, GX_LESS, 0x50, true},
        // One compare "always" and the other not: the logic operation still applies.
        {GX_ALWAYS, 0, GX_AOP_XOR, GX_LESS, 0x30, true},
        {GX_ALWAYS, 0, GX_AOP_XOR, GX_LESS, 0x50, false},
        {GX_LESS, 0x30, GX_AOP_OR, GX_ALWAYS, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.c0 << "/" << (int)c.ref0 << " op " << c.op << " " << c.c1 << "/"
                                        << (int)c.ref1);
        // Every case starts from a blue frame; a discarded quad leaves it blue, where the previous
        // case's red would otherwise look like a drawn one.
        base_state(rgba(0, 0, 255, 255));
        GXSetAlphaCompare(c.c0, c.ref0, c.op, c.c1, c.ref1);
        // The alpha of 0x40 is what the references are compared with. In the third row 0x40 > 0x80
        // fails but 0x40 < 0x50 holds, so OR draws; in the first XOR row both hold, so the pixel
        // is dropped.
        quad(0, 0, 640, 480, rgba(255, 0, 0, 0x40));
        if (c.drawn)
            EXPECT_TRUE(near_rgb(at(320, 240), 255, 0, 0));
        else
            EXPECT_TRUE(near_rgb(at(320, 240), 0, 0, 255));
    }
}

TEST_F(GfxRenderGx, FogMixesTowardsItsColourWithDepth) {
    // The fog runs from depth 0 to depth 1, so at 0.5 the mix is half: red falls from 255 to about
    // 128 and blue rises from 0 to the same.
    GXSetFog(GX_FOG_ORTHO_LIN, 0, 1, 0.1f, 1, rgba(0, 0, 255, 255));
    quad(0, 0, 320, 480, rgba(255, 0, 0, 255), -0.5f); // eye depth 0.5: half way
    quad(320, 0, 640, 480, rgba(255, 0, 0, 255), 0.5f); // in front of the start: no fog
    EXPECT_TRUE(near_rgb(at(160, 240), 128, 0, 128));
    EXPECT_TRUE(near_rgb(at(480, 240), 255, 0, 0));
    // Apart from the type, the arguments are those of the first call, so only GX_FOG_NONE can
    // account for the clear red.
    GXSetFog(GX_FOG_NONE, 0, 1, 0.1f, 1, rgba(0, 0, 255, 255));
    quad(0, 0, 320, 480, rgba(255, 0, 0, 255), -0.5f);
    EXPECT_TRUE(near_rgb(at(160, 240), 255, 0, 0));
}

TEST_F(GfxRenderGx, ChannelZeroLightingWithEightLights) {
    // Ambient comes from the register and material from the vertex, with all eight lights in the
    // mask and no attenuation, so the light sum can be worked out by hand.
    GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_VTX, 0xFF, GX_DF_CLAMP, GX_AF_NONE);
    GXSetChanAmbColor(GX_COLOR0A0, rgba(0x20, 0x20, 0x20, 0xFF));
    GXLightObj lights[8];
    for (int i = 0; i < 8; i++) {
        GXInitLightPos(&lights[i], 0, 0, 100); // straight at the +z normal
        GXInitLightColor(&lights[i], rgba(0x20, 0x10, 0x08, 0xFF));
        // Light names are single bits, which is why the index is shifted; the same bits make up
        // the mask in GXSetChanCtrl.
        GXLoadLightObjImm(&lights[i], (GXLightID)(1 << i));
    }
    quad(0, 0, 640, 480, rgba(255, 255, 255, 255));
    // Red adds up to 32 + 8 * 32 = 288 and must clamp to 255 instead of wrapping. Green is 32 + 8
    // * 16 = 160 and blue 32 + 8 * 8 = 96.
    EXPECT_TRUE(near_rgb(at(320, 240), 255, 0x20 + 0x80, 0x20 + 0x40));

    // Four lights by mask, one of them at 60 degrees (half strength), over a
    // grey material from the vertex.
    GXSetChanCtrl(GX_COLOR0, GX_TRUE, GX_SRC_REG, GX_SRC_VTX, 0x0F, GX_DF_CLAMP, GX_AF_NONE);
    // The vector has unit length and its dot product with the +z normal is 0.5. The expected sum
    // takes the position as a direction, the same for every vertex.
    GXInitLightPos(&lights[3], std::sqrt(3.0f) / 2, 0, 0.5f);
    GXLoadLightObjImm(&lights[3], GX_LIGHT3);
    quad(0, 0, 640, 480, rgba(128, 128, 128, 255));
    // Three full lights and one half make 3.5. Red is 32 + 112 = 144, which the grey material
    // scales to 144 * 128 / 255, about 72.
    const float sum[3] = {(0x20 + 3.5f * 0x20) / 255.f, (0x20 + 3.5f * 0x10) / 255.f, (0x20 + 3.5f * 0x08) / 255.f};
    EXPECT_TRUE(near_rgb(at(320, 240), to255(128 / 255.f * sum[0]), to255(128 / 255.f * sum[1]),
                         to255(128 / 255.f * sum[2])));

    // Lighting off: the material alone.
    GXSetChanCtrl(GX_COLOR0, GX_FALSE, GX_SRC_REG, GX_SRC_REG, 0xFF, GX_DF_CLAMP, GX_AF_NONE);
    // The quad is still drawn white and the light mask is still full, so either one leaking into
    // the result would show against this dark colour.
    GXSetChanMatColor(GX_COLOR0, rgba(10, 20, 30, 255));
    quad(0, 0, 640, 480, rgba(255, 255, 255, 255));
    EXPECT_TRUE(near_rgb(at(320, 240), 10, 20, 30));
}

TEST_F(GfxRenderGx, TextureCoordinateGeneration) {
    const Px red = {255, 0, 0, 255}, green = {0, 255, 0, 255}, blue = {0, 0, 255, 255}, white = {255, 255, 255, 255};
    std::vector<u8> tex = quadrant_texture(red, green, blue, white);
    GXTexObj obj;
    load_texture(tex, 4, 4, GX_TEXMAP0, &obj);
    use_texture_stage0();
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);

    quad(0, 0, 640, 480, rgba(0, 0, 0, 255));
    EXPECT_TRUE(near_rgb(at(160, 120), 255, 0, 0)) << "identity: top left shows the top-left texels";
    EXPECT_TRUE(near_rgb(at(480, 360), 255, 255, 255));

    // A texture matrix that mirrors s: s' = 1 - s.
    const Mtx mirror = {{-1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    // The matrix is loaded into its slot first and only takes effect once the coordinate
    // generation below names that slot.
    GXLoadTexMtxImm(mirror, GX_TEXMTX2, GX_MTX2x4);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_TEXMTX2, GX_FALSE, GX_PTIDENTITY);
    quad(0, 0, 640, 480, rgba(0, 0, 0, 255));
    EXPECT_TRUE(near_rgb(at(160, 120), 0, 255, 0));
    EXPECT_TRUE(near_rgb(at(480, 360), 0, 0, 255));

    // Coordinates from the normal: (0.75, 0.75) through the identity matrix.
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_NRM, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    // No texture coordinates are sent, and all four vertices share one normal, so the whole quad
    // shows a single texel. The sample is in the top left, where the ordinary coordinates would
    // show red; white there means the normal was used.
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    const f32 v[4][2] = {{0, 0}, {640, 0}, {640, 480}, {0, 480}};
    for (const auto& p : v) {
        GXPosition2f32(p[0], p[1]);
        GXNormal3f32(0.6f, 0.6f, 0.529150f); // unit length; x and y past the middle
    }
    GXEnd();
    EXPECT_TRUE(near_rgb(at(160, 120), 255, 255, 255));
}

TEST_F(GfxRenderGx, IndirectOffsetMovesTheTextureLookup) {
    const Px red = {255, 0, 0, 255}, green = {0, 255, 0, 255};
    // Only left and right differ, so the result depends on s alone.
    std::vector<u8> tex = quadrant_texture(red, green, red, green);
    std::vector<u8> ind = encode_rgba8(4, 4, [](int, int) { return Px{255, 0, 0, 255}; });
    GXTexObj obj, ind_obj;
    load_texture(tex, 4, 4, GX_TEXMAP0, &obj);
    load_texture(ind, 4, 4, GX_TEXMAP1, &ind_obj);
    use_texture_stage0();
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    quad(0, 0, 640, 480, rgba(0, 0, 0, 255));
    EXPECT_TRUE(near_rgb(at(80, 240), 255, 0, 0)) << "no offset yet";

    // The indirect stage's coordinate, map and matrix have no setter here;
    // they are written into the state as a display-list translation would.
    g_gx.ind[0].tex_coord = GX_TEXCOORD0;
    g_gx.ind[0].tex_map = GX_TEXMAP1;
    // The sample at x = 80 has s = 0.125 and shows red. Half a texture further, 0.625 lies in the
    // green half.
    g_gx.ind_mtx[0][0][0] = 0.5f; // s moves by half the texture for a full red texel
    g_gx.ind_mtx_scale[0] = -7;    // 2^(-7 + 17) / 1024 = 1
    GXSetNumIndStages(1);
    GXSetTevIndirect(GX_TEVSTAGE0, GX_INDTEXSTAGE0, GX_ITF_8, GX_ITB_NONE, GX_ITM_0, GX_ITW_OFF, GX_ITW_OFF, GX_FALSE,
                     GX_FALSE, GX_ITBA_OFF);
    quad(0, 0, 640, 480, rgba(0, 0, 0, 255));
    EXPECT_TRUE(near_rgb(at(80, 240), 0, 255, 0));

    // The indirect stage count stays at 1; making the stage direct is enough to drop the offset.
    GXSetTevDirect(GX_TEVSTAGE0);
    quad(0, 0, 640, 480, rgba(0, 0, 0, 255));
    EXPECT_TRUE(near_rgb(at(80, 240), 255, 0, 0));
}

TEST_F(GfxRenderGx, EveryBlendModeIncludingReverseSubtract) {
    const Px bg = {51, 102, 153, 255};
    const GXColor src = rgba(200, 100, 50, 128);
    const float S[3] = {200 / 255.f, 100 / 255.f, 50 / 255.f}, Sa = 128 / 255.f;
    const float B[3] = {bg.r / 255.f, bg.g / 255.f, bg.b / 255.f};
    // The rows for no blending and for the logic copy carry real factors, yet expect the bare
    // source, so factors must be ignored there. For alpha blending red is 200 * 0.502 + 51 *
    // 0.498, about 126.
    const struct {
        const char* name;
        GXBlendMode type;
        GXBlendFactor s, d;
        std::function<float(int)> want;
    } cases[] = {
        {"none", GX_BM_NONE, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, [&](int c) { return S[c]; }},
        {"logic", GX_BM_LOGIC, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, [&](int c) { return S[c]; }},
        {"alpha", GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, [&](int c) { return S[c] * Sa + B[c] * (1 - Sa); }},
        {"inverse alpha", GX_BM_BLEND, GX_BL_INVSRCALPHA, GX_BL_SRCALPHA,
         [&](int c) { return S[c] * (1 - Sa) + B[c] * Sa; }},
        {"add", GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, [&](int c) { return S[c] + B[c]; }},
        {"zero one", GX_BM_BLEND, GX_BL_ZERO, GX_BL_ONE, [&](int c) { return B[c]; }},
        {"source by frame", GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO, [&](int c) { return S[c] * B[c]; }},
        {"frame by source", GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, [&](int c) { return B[c] * S[c]; }},
        {"inverse colours", GX_BM_BLEND, GX_BL_INVDSTCLR, GX_BL_INVSRCCLR,
         [&](int c) { return S[c] * (1 - B[c]) + B[c] * (1 - S[c]); }},
        {"reverse subtract", GX_BM_SUBTRACT, GX_BL_ZERO, GX_BL_ZERO, [&](int c) { return B[c] - S[c]; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base_state(rgba((u8)bg.r, (u8)bg.g, (u8)bg.b, 255));
        // The mode is set after base_state, which restores the defaults and the background colour
        // that each formula starts from.
        GXSetBlendMode(c.type, c.s, c.d, GX_LO_COPY);
        quad(0, 0, 640, 480, src);
        EXPECT_TRUE(near_rgb(at(320, 240), to255(c.want(0)), to255(c.want(1)), to255(c.want(2))));
        // The draw after a subtract blends the same way again.
        if (c.type == GX_BM_SUBTRACT) {
            // Subtract takes the source from the frame and ignores its zero factors. The first
            // draw leaves blue at 153 - 50 = 103 and the second at 53, while red and green clamp
            // to 0.
            quad(0, 0, 640, 480, src);
            EXPECT_TRUE(near_rgb(at(320, 240), 0, 0, to255(B[2] - 2 * S[2])));
        }
    }
}

TEST_F(GfxRenderGx, DepthCompareAndWrite) {
    const GXColor red = rgba(255, 0, 0, 255), green = rgba(0, 255, 0, 255), blue = rgba(0, 0, 255, 255);
    // In this test a larger z is farther away, whereas the fog test's eye depth grows as z goes
    // down. Mind the sign when moving values between the two.
    GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
    quad(0, 0, 640, 480, red, 0.0f);
    quad(0, 0, 640, 480, green, 0.5f); // farther: fails
    EXPECT_TRUE(near_rgb(at(320, 240), 255, 0, 0));
    quad(0, 0, 640, 480, blue, -0.5f); // nearer: passes
    EXPECT_TRUE(near_rgb(at(320, 240), 0, 0, 255));

    // The green quad at 0.8 is farther than the stored -0.5 and passes, but the stored depth has
    // to stay. Had 0.8 been written, the red quad at 0 below would pass and cover the green.
    GXSetZMode(GX_TRUE, GX_GREATER, GX_FALSE);
    quad(0, 0, 640, 480, green, 0.8f);
    EXPECT_TRUE(near_rgb(at(320, 240), 0, 255, 0));
    GXSetZMode(GX_TRUE, GX_LESS, GX_TRUE);
    quad(0, 0, 640, 480, red, 0.0f); // the depth is still the blue quad's
    EXPECT_TRUE(near_rgb(at(320, 240), 0, 255, 0)) << "a draw without depth writes left the depth alone";

    GXSetZMode(GX_TRUE, (GXCompare)9, GX_TRUE); // taken as less-or-equal
    // The depth equals the stored one on purpose: a strict less would reject it, so red shows that
    // equality counts as passing.
    quad(0, 0, 640, 480, red, -0.5f);
    EXPECT_TRUE(near_rgb(at(320, 240), 255, 0, 0));

    // GX_NEVER would reject every pixel if the test were still on, so the blue quad can only
    // appear when the enable flag is honoured.
    GXSetZMode(GX_FALSE, GX_NEVER, GX_FALSE);
    quad(0, 0, 640, 480, blue, 0.9f);
    EXPECT_TRUE(near_rgb(at(320, 240), 0, 0, 255)) << "depth test off draws whatever the depth";
}

TEST_F(GfxRenderGx, CullModesHideOneWindingOrBoth) {
    auto tri = [](bool reversed) {
        GXBegin(GX_TRIANGLES, GX_VTXFMT0, 3);
        GXColor4u8(255, 255, 255, 255);
        GXPosition2f32(100, 100);
        // Swapping the last two vertices turns the winding round while covering the same area, so
        // one sample point serves both directions.
        if (reversed) {
            GXPosition2f32(100, 400);
            GXPosition2f32(500, 100);
        } else {
            GXPosition2f32(500, 100);
            GXPosition2f32(100, 400);
        }
        GXEnd();
    };
    auto shown = [&](GXCullMode mode, bool reversed) {
        base_state(rgba(0, 0, 0, 255));
        GXSetCullMode(mode);
        tri(reversed);
        // (150, 150) lies well inside the triangle, whose long edge is far off: 50/400 + 50/300 is
        // about 0.29, below 1. White or black there tells drawn from culled.
        return at(150, 150).r > 128;
    };
    EXPECT_TRUE(shown(GX_CULL_NONE, false));
    EXPECT_TRUE(shown(GX_CULL_NONE, true));
    EXPECT_FALSE(shown(GX_CULL_ALL, false));
    EXPECT_FALSE(shown(GX_CULL_ALL, true));
    // These compare outcomes without naming a winding: front and back must each hide exactly one
    // direction, and the last check makes them hide opposite ones.
    EXPECT_NE(shown(GX_CULL_FRONT, false), shown(GX_CULL_FRONT, true));
    EXPECT_NE(shown(GX_CULL_BACK, false), shown(GX_CULL_BACK, true));
    EXPECT_NE(shown(GX_CULL_FRONT, false), shown(GX_CULL_BACK, false));
}

TEST_F(GfxRenderGx, ColourMaskAndScissor) {
    base_state(rgba(10, 20, 30, 255));
    GXSetColorUpdate(GX_FALSE);
    quad(0, 0, 640, 480, rgba(255, 255, 255, 255));
    EXPECT_TRUE(near_rgb(at(320, 240), 10, 20, 30));
    // Colour writes must be on again before the scissor check, or its white quad would not appear
    // anywhere.
    GXSetColorUpdate(GX_TRUE);
    GXSetScissor(0, 0, 320, 240);
    quad(0, 0, 640, 480, rgba(255, 255, 255, 255));
    EXPECT_TRUE(near_rgb(at(100, 100), 255, 255, 255));
    EXPECT_TRUE(near_rgb(at(500, 400), 10, 20, 30));
}

// A texture copy of a drawn region, then the game binds a texture object
// whose data is the copy's destination: the capture is what it shows.
TEST_F(GfxRenderGx, CopiedRegionIsFoundByItsDestination) {
    // The buffer's address is what links the copy to the texture object made later, so both calls
    // must be given the same pointer.
    static u8 dest[64 * 64 * 4];
    quad(0, 0, 320, 240, rgba(255, 0, 0, 255));
    quad(320, 0, 640, 240, rgba(0, 255, 0, 255));
    GXSetTexCopySrc(0, 0, 640, 240);
    // The 640 x 240 source is halved in both directions. Texture coordinates run from 0 to 1, so
    // the capture stretches over the quad whatever its size.
    GXSetTexCopyDst(320, 120, GX_TF_RGBA8, GX_FALSE);
    GXCopyTex(dest, GX_FALSE);

    // Clearing here removes the two drawn quads, so red and green seen afterwards come from the
    // capture and not from the old frame.
    base_state(rgba(0, 0, 0, 255));
    GXTexObj obj;
    GXInitTexObj(&obj, dest, 64, 64, GX_TF_RGBA8, GX_CLAMP, GX_CLAMP, GX_FALSE);
    GXInitTexObjLOD(&obj, GX_NEAR, GX_NEAR, 0, 0, 0, GX_FALSE, GX_FALSE, GX_ANISO_1);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    use_texture_stage0();
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    // Drawn in the lower half, away from the copied region. The upper half must stay black, which
    // the last check reads at (320, 100).
    quad(0, 240, 640, 480, rgba(0, 0, 0, 255));
    EXPECT_TRUE(near_rgb(at(100, 360), 255, 0, 0));
    EXPECT_TRUE(near_rgb(at(540, 360), 0, 255, 0));
    EXPECT_TRUE(near_rgb(at(320, 100), 0, 0, 0)) << "the frame was cleared before";
}

} // namespace
