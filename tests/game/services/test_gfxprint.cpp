// The debug text printer: the command streams it writes for set-up, colour,
// glyphs (with shadow, in both resolutions), the control characters and the
// kana swap; formatted text adds nothing while the formatter formats nothing.
#include "services/gfxprint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The default flags are a global shared by the whole program, so the fixture saves them, zeroes
// them and puts them back. p.flags is zeroed before gfxprint_init because init keeps some of the
// bits it finds there, and an unset field would make the results vary.
struct Printer : public ::testing::Test {
    void SetUp() override {
        saved = __gfxprint_default_flags;
        __gfxprint_default_flags = 0;
        p.flags = 0;
        gfxprint_init(&p);
    }
    void TearDown() override { __gfxprint_default_flags = saved; }
    // Collects the first word of each command in the half-open range from..to. The second words
    // can hold host addresses, so the tests check those one by one.
    std::vector<u32> words(Gfx* from, Gfx* to) {
        std::vector<u32> out;
        for (Gfx* g = from; g < to; g++) out.push_back(static_cast<u32>(g->w0));
        return out;
    }
    u8 saved = 0;
    gfxprint p;
    Gfx list[512];
};

TEST_F(Printer, OpenWritesTheSetUpAndColourAndCloseEndsWithASync) {
    gfxprint_open(&p, list);
    const std::vector<u32> setup = {0xE7000000, 0xEF00ECF0, 0xFCFFFFFF, 0xFD500000, 0xF5500000, 0xE6000000, 0xF3000000,
                                    0xE7000000, 0xF5400200, 0xF2000000, 0xFD100000, 0xE8000000, 0xF5000100, 0xE6000000,
                                    0xF0000000, 0xE7000000, 0xF5400200, 0xF2000000, 0xF5400200, 0xF2000000, 0xF5400200,
                                    0xF2000000, 0xFA000000};
    EXPECT_EQ(words(list, p.list), setup);
    // Words 3 and 10 are the two texture-image commands, and their second words must point at the
    // font and at its palette.
    EXPECT_EQ(list[3].w1, reinterpret_cast<uintptr_t>(gfxprint_font));
    EXPECT_EQ(list[10].w1, reinterpret_cast<uintptr_t>(gfxprint_moji_tlut));
    // Bits 24-26 hold the tile number and bits 20-23 the palette, so this is tile 2 with palette
    // 1. The size command at 21 belongs to tile 6: 0x3C / 4 = 15 and 0x3FC / 4 = 255, a sheet of
    // 16 by 256 texels.
    EXPECT_EQ(list[16].w1, 0x2100000u | 0x80200u);
    EXPECT_EQ(list[21].w1, 0x6000000u | 0x3C3FCu);

    Gfx* before = p.list;
    gfxprint_open(&p, list + 100);
    EXPECT_EQ(p.list, before) << "a second open writes nothing";

    // A colour change takes two commands, a pipe sync and then the colour, which is why the colour
    // is looked for at before[1] and the next free slot is before + 2.
    gfxprint_color(&p, 1, 2, 3, 4);
    EXPECT_EQ(before[1].w0, 0xFA000000u);
    EXPECT_EQ(before[1].w1, 0x01020304u);
    EXPECT_EQ(gfxprint_printf(&p, "%d %s", 12, "ab"), 0);
    EXPECT_EQ(p.list, before + 2) << "formatted text draws nothing";
    Gfx* end = gfxprint_close(&p);
    EXPECT_EQ(end, before + 3);
    EXPECT_EQ(before[2].w0, 0xE7000000u);
    EXPECT_EQ(p.list, nullptr);
    EXPECT_EQ(p.flags & GFXPRINT_FLAG_OPEN, 0);
}

TEST_F(Printer, GlyphsWithShadowTilesAndResolution) {
    gfxprint_open(&p, list);
    gfxprint_color(&p, 255, 255, 255, 255);
    gfxprint_locate8x8(&p, 2, 3);
    Gfx* start = p.list;
    gfxprint_write(&p, "A", 1, 1);
    // Render modes once, then shadow colour, shadow rectangle, colour, glyph.
    EXPECT_EQ(words(start, p.list), (std::vector<u32>{0xE7000000, 0xE3001001, 0xE3000A01, 0xE200001C, 0xFC11FE23,
                                                        0xFA000000, static_cast<u32>(start[6].w0), 0xE1000000, 0xF1000000,
                                                        0xFA000000, static_cast<u32>(start[10].w0), 0xE1000000,
                                                        0xF1000000}));
    // Positions are kept in quarter pixels: column 2 is 2 * 8 * 4 = 64 and row 3 is 3 * 8 * 4 =
    // 96.
    const u32 x = 16 * 4, y = 24 * 4;
    const u32 c = 'A';
    // The shadow rectangle starts one pixel (4 units) right of and below the glyph, and must be
    // written first so that the glyph covers it.
    EXPECT_EQ(start[6].w0, 0xE4000000u | ((x + 32) << 12) | (y + 32));
    EXPECT_EQ(start[6].w1, ((c & 3) * 2u) << 24 | ((x + 4) << 12) | (y + 4));
    EXPECT_EQ(start[5].w1, 0u) << "the shadow is black";
    EXPECT_EQ(start[9].w1, 0xFFFFFFFFu);
    EXPECT_EQ(start[10].w0, 0xE4000000u | ((x + 28) << 12) | (y + 28));
    // The low two bits of the character pick the tile, bit 2 the column and the upper five bits
    // the row. 'A' is 65, which gives tile 2, column 0 and row 8, so t is 8 * 8 * 32 = 2048.
    EXPECT_EQ(start[10].w1, ((c & 3) * 2u) << 24 | (x << 12) | y);
    EXPECT_EQ(start[11].w1, (((c >> 2) & 1) * 8u * 32u) << 16 | (((c >> 3) & 31) * 8u * 32u));
    EXPECT_EQ(start[12].w1, 0x04000400u);
    EXPECT_EQ(p.x, x + 32);

    // A second glyph needs no render modes; high resolution doubles.
    p.flags = static_cast<u8>((p.flags | GFXPRINT_FLAG_HIGHRES) & ~GFXPRINT_FLAG_SHADOW);
    gfxprint_locate(&p, 0, 0);
    start = p.list;
    gfxprint_putc(&p, 'b');
    ASSERT_EQ(p.list - start, 3);
    // At high resolution the far edge doubles from 28 to 56 units while the texel step halves from
    // 0x400 to 0x200, so the same texels cover twice the size.
    EXPECT_EQ(start[0].w0, 0xE4000000u | (56u << 12) | 56u);
    EXPECT_EQ(start[2].w1, 0x02000200u);
}

TEST_F(Printer, ControlCharactersAndTheKanaSwap) {
    gfxprint_open(&p, list);
    // With shadow and pending render modes both off, a glyph is exactly three commands, which the
    // counts below rely on.
    p.flags &= static_cast<u8>(~(GFXPRINT_FLAG_SHADOW | GFXPRINT_FLAG_RENDER_MODE));
    gfxprint_locate8x8(&p, 3, 0);
    Gfx* start = p.list;
    gfxprint_putc(&p, '\t');
    EXPECT_EQ(p.list - start, 5 * 3) << "a tab at column 3 draws five spaces";
    // The next tab stop is column 8, and 8 * 8 * 4 = 256. The plain space that follows adds 32
    // units and writes no commands.
    EXPECT_EQ(p.x, 256u);
    start = p.list;
    gfxprint_putc(&p, ' ');
    gfxprint_putc(&p, 0x01);
    gfxprint_putc(&p, 0x7F);
    EXPECT_EQ(p.list, start) << "space moves only; others are ignored";
    EXPECT_EQ(p.x, 288u);
    p.origin_x = 8;
    gfxprint_putc(&p, '\n');
    EXPECT_EQ(p.x, 8u);
    EXPECT_EQ(p.y, 32u);
    p.y = 0xFFF0;
    gfxprint_putc(&p, '\n');
    EXPECT_EQ(p.y, 0x0010u) << "y counts on without a limit (16-bit)";

    // Recovers the character code from the drawn rectangle by undoing the tile, column and row
    // split. It needs the shadow off, as at[0] would otherwise be the shadow's rectangle. For 0xB1
    // it reads tile 2, s 0 and t 22, and 22 * 8 + 1 is 0xB1 again.
    auto glyph_of = [&](u8 ch) {
        Gfx* at = p.list;
        gfxprint_putc(&p, ch);
        const u32 tile = (at[0].w1 >> 24) & 7;
        const u32 s = (at[1].w1 >> 16) / 256, t = (at[1].w1 & 0xFFFF) / 256;
        return (t << 3) | (s << 2) | (tile / 2);
    };
    EXPECT_EQ(glyph_of(0xB1), 0xB1u);
    p.flags |= GFXPRINT_FLAG_KANA_SWAP;
    // The swap flips bit 0x20 of kana codes, so the two ranges trade places, while '~' lies
    // outside them and stays.
    EXPECT_EQ(glyph_of(0xB1), 0x91u);
    EXPECT_EQ(glyph_of(0xD1), 0xF1u);
    EXPECT_EQ(glyph_of('~'), static_cast<u32>('~'));
}

TEST_F(Printer, InitKeepsOnlyTheUpperUserBitsAndFontHasGlyphs) {
    p.flags = 0xFF;
    __gfxprint_default_flags = 0x40;
    gfxprint_init(&p);
    // Starting from all bits set shows what init drops: 0x80 and the two lowest bits must come out
    // clear.
    EXPECT_EQ(p.flags, 0x30 | 0x04 | 0x08 | 0x40);
    EXPECT_EQ(p.output, gfxprint_prout);
    // Every printable character and kana has some lit texel in its plane.
    for (int c = 0x21; c <= 0xFF; c++) {
        if (c >= 0x7F && c <= 0xA0) continue;
        bool lit = false;
        const int col = (c >> 2) & 1, row = (c >> 3) & 31, bit = c & 3;
        for (int y = 0; y < 8 && !lit; y++) {
            for (int x = 0; x < 8; x++) {
                const int tx = col * 8 + x, ty = row * 8 + y;
                // The sheet is 16 texels wide at 4 bits each, so a row takes 8 bytes and an even x
                // sits in the upper half of its byte. Four glyphs share each cell, one per bit of
                // the texel: 0x21 is bit 1 of column 0, row 4.
                const u8 byte = gfxprint_font[ty * 8 + tx / 2];
                const int index = (tx & 1) ? (byte & 0xF) : (byte >> 4);
                if (index & (1 << bit)) lit = true;
            }
        }
        EXPECT_TRUE(lit) << std::hex << c;
    }
    // Each bank of 16 palette entries shows one plane: bank 0 lights index 1, bank 1 lights index
    // 2 but not 1, and bank 3 lights index 8.
    EXPECT_EQ(gfxprint_moji_tlut[0], 0);
    EXPECT_EQ(gfxprint_moji_tlut[1], 0xFFFF);
    EXPECT_EQ(gfxprint_moji_tlut[16 + 2], 0xFFFF);
    EXPECT_EQ(gfxprint_moji_tlut[16 + 1], 0);
    EXPECT_EQ(gfxprint_moji_tlut[48 + 8], 0xFFFF);
}

}  // namespace
