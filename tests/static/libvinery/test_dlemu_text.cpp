// A line of game text walked through the display-list emulator: a synthetic
// font whose cells show their code as a block pattern and whose widths vary
// by code, a line drawn into the font list, and the draws the GX layer gets
// checked for place, size, colour and for sampling the right glyph.
#include "dlemu_fixture.h"

#include "frame/game.h"
#include "frame/graph.h"
#include "gx_recording_backend.h"
#include "message/m_font.h"
#include "frame/m_gfx_buf.h"
#include "frame/THA_GA.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr s32 kFontW = 384, kFontH = 512;

// A texel of the I4 font image in the console's tiled layout (8 x 8 tiles of
// 32 bytes, the left texel in the high nibble).
u8& font_byte(s32 x, s32 y) { return FONT_tex_font2[((y / 8) * (kFontW / 8) + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2]; }
u8 font_texel(s32 x, s32 y) { return (x % 2 == 0 ? font_byte(x, y) >> 4 : font_byte(x, y)) & 0xF; }
void set_font_texel(s32 x, s32 y, u8 v) {
    u8& b = font_byte(x, y);
    b = x % 2 == 0 ? static_cast<u8>((b & 0x0F) | v << 4) : static_cast<u8>((b & 0xF0) | v);
}

// Bit k of the code lights block (k % 4, k / 4), each block 6 x 16 texels.
bool block_lit(s32 code, s32 cx, s32 cy) { return (code >> ((cy / 16) * 4 + cx / 6)) & 1; }

// The synthetic font: every cell shows its code's bits; width 8 + code % 8.
void make_synthetic_font() {
    for (s32 code = 0; code < 256; code++) {
        const s32 x0 = (code % 16) * mFont_CELL_W, y0 = (code / 16) * mFont_CELL_H;
        for (s32 y = 0; y < mFont_CELL_H; y++)
            for (s32 x = 0; x < mFont_CELL_W; x++) set_font_texel(x0 + x, y0 + y, block_lit(code, x, y) ? 0xF : 0);
        mFont_width_table[code] = static_cast<u8>(8 + code % 8);
    }
}

using DlemuText = dlemu_test::DlemuRecording;

TEST_F(DlemuText, RecordedLineDrawsEachGlyphFromItsCell) {
    u8 saved_widths[256];
    std::memcpy(saved_widths, mFont_width_table, sizeof saved_widths);
    const std::vector<u8> saved_font(FONT_tex_font2, FONT_tex_font2 + sizeof FONT_tex_font2);
    make_synthetic_font();

    static Graph graph;
    static Gfx list[256];
    graph = Graph{};
    THA_GA_ct(&graph.font_thaga, list, sizeof list);
    Game game{};
    game.graph = &graph;
    const u8 line[] = {'A', 'z', ' ', 0xA5, '5'};
    const struct {
        f32 x, y, scale;
    } cases[] = {{20, 40, 1}, {33.25f, 100.5f, 2}, {0, 0, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        dlemu_init();
        rec_ = gx_test::Recorder{};
        THA_GA_ct(&graph.font_thaga, list, sizeof list);
        const f32 width = mFont_SetLineStrings(&game, line, sizeof line, 200, 100, 50, c.x, c.y, c.scale, c.scale, 220,
                                               0, 0, 0);
        ASSERT_TRUE(gfx_buf_append(&graph.font_thaga, 0xDF000000u, 0));
        EXPECT_EQ(dlemu_class.dlemu_taskstart_r(list), 0u);
        EXPECT_EQ(dlemu_class.prim_color, 0xC86432DCu);

        // Widths of A (65), z (122), the space (32), 0xA5 and '5' (53).
        f32 want_x = c.x;
        std::vector<f32> lefts;
        for (u8 code : line) {
            if (code != ' ') lefts.push_back(want_x);
            want_x += static_cast<f32>(8 + code % 8) * c.scale;
        }
        EXPECT_FLOAT_EQ(width, want_x - c.x);

        ASSERT_EQ(draws().size(), 4u) << "the space draws nothing";
        const u8 shown[] = {'A', 'z', 0xA5, '5'};
        for (size_t i = 0; i < 4; i++) {
            SCOPED_TRACE(static_cast<int>(shown[i]));
            const gx_test::Draw& d = draws()[i];
            ASSERT_EQ(d.verts.size(), 4u);
            const gx_test::Bounds b = gx_test::vertex_bounds(d);
            // Screen positions: quarter pixels of the 320 x 240 space.
            const f32 ulx = std::floor(lefts[i] * 4) / 4, uly = std::floor(c.y * 4) / 4;
            EXPECT_NEAR(b.minx, ulx / 160 - 1, 1e-4);
            EXPECT_NEAR(b.maxy, 1 - uly / 120, 1e-4);
            EXPECT_NEAR(b.maxx - b.minx, 24 * c.scale / 160, 0.02);
            EXPECT_NEAR(b.maxy - b.miny, 32 * c.scale / 120, 0.02);
            // The texels the draw spans are the code's cell, and the glyph
            // there shows the code's pattern.
            f32 s0 = 1e9f, t0 = 1e9f, s1 = -1e9f, t1 = -1e9f;
            for (const PCGXVertex& v : d.verts) {
                s0 = std::min(s0, v.texcoord[0] * kFontW), s1 = std::max(s1, v.texcoord[0] * kFontW);
                t0 = std::min(t0, v.texcoord[1] * kFontH), t1 = std::max(t1, v.texcoord[1] * kFontH);
            }
            EXPECT_NEAR(s0, (shown[i] % 16) * 24, 0.51);
            EXPECT_NEAR(t0, (shown[i] / 16) * 32, 0.51);
            EXPECT_NEAR(s1 - s0, 24, 0.6);
            EXPECT_NEAR(t1 - t0, 32, 0.6);
            for (s32 k = 0; k < 8; k++) {
                const s32 bx = (k % 4) * 6 + 3, by = (k / 4) * 16 + 8;
                const u8 texel = font_texel(static_cast<s32>(s0) + bx, static_cast<s32>(t0) + by);
                EXPECT_EQ(texel != 0, ((shown[i] >> k) & 1) != 0) << "bit " << k;
            }
        }
        // The font image goes to the back end once; later lines reuse it.
        if (&c == &cases[0]) {
            ASSERT_EQ(rec_.images.size(), 1u);
            EXPECT_EQ(rec_.images[0].width, kFontW);
            EXPECT_EQ(rec_.images[0].height, kFontH);
        }
    }
    std::memcpy(mFont_width_table, saved_widths, sizeof saved_widths);
    std::memcpy(FONT_tex_font2, saved_font.data(), saved_font.size());
}

}  // namespace
