// Text drawn straight into a Y-CbCr frame buffer: colours, glyph pixels,
// scaling thresholds, the character table and staying inside the buffer.
#include <gtest/gtest.h>

#include <cstdarg>
#include <vector>

#include "Kervane/ZUtility/ZUTDirectPrint.h"

namespace {

// A frame buffer of width x height pixels with a guard-free exact size, so
// that a write outside it is caught by the address sanitizer.
struct Frame {
    Frame(u16 w, u16 h) : width(w), height(h), pixels(static_cast<size_t>((w + 15) & ~15) * h, 0xFFFF) {
        print.changeFrameBuffer(pixels.data(), w, h);
    }
    u16 at(int x, int y) const { return pixels[static_cast<size_t>(y) * print.getStride() + x]; }
    // Columns of row y written since the fill.
    std::vector<int> touched_columns(int y) const {
        std::vector<int> cols;
        for (int x = 0; x < width; x++)
            if (at(x, y) != 0xFFFF) cols.push_back(x);
        return cols;
    }
    bool same_pixels(const Frame& other) const { return pixels == other.pixels; }
    u16 width, height;
    std::vector<u16> pixels;
    ZUTDirectPrint print;
};

TEST(DirectPrint, ColourConversion) {
    struct Case {
        u8 r, g, b;
        u16 y, cb, cr;
    };
    const Case cases[] = {
        {0, 0, 0, 16, 128, 128},
        {255, 0, 0, 81, 90, 239},
        {0, 0, 255, 40, 239, 109},
        {255, 255, 255, 235, 128, 128},  // the default: white text has neutral chroma
        {17, 17, 17, 30, 128, 128},
        {16, 235, 100, 148, 101, 41},
    };
    for (const Case& c : cases) {
        ZUTDirectPrint p;
        p.setCharColor(c.r, c.g, c.b);
        EXPECT_EQ(static_cast<u16>(p.mCharColor_Y), c.y << 8);
        EXPECT_EQ(p.mCharColor_Cb, c.cb);
        EXPECT_EQ(p.mCharColor_Cb2, c.cb >> 1);
        EXPECT_EQ(p.mCharColor_Cb4, c.cb >> 2);
        EXPECT_EQ(p.mCharColor_Cr, c.cr);
        EXPECT_EQ(p.mCharColor_Cr4, c.cr >> 2);
        EXPECT_EQ(p.getCharColor().a, 255);
    }
    // Every grey has neutral chroma, whatever its brightness.
    for (int level = 0; level < 256; level++) {
        ZUTDirectPrint p;
        p.setCharColor(static_cast<u8>(level), static_cast<u8>(level), static_cast<u8>(level));
        ASSERT_EQ(p.mCharColor_Cb, 128) << level;
        ASSERT_EQ(p.mCharColor_Cr, 128) << level;
    }
    // A new direct print draws in white; a packed colour sets the same
    // values as its bytes.
    ZUTDirectPrint fresh, bytes, packed;
    EXPECT_EQ(fresh.mCharColor_Cb, 128);
    EXPECT_EQ(static_cast<u16>(fresh.mCharColor_Y), 235 << 8);
    bytes.setCharColor(0x12, 0x34, 0x56);
    packed.setCharColor(ZUtility::TColor(0x123456FFu));
    EXPECT_EQ(packed.mCharColor_Y, bytes.mCharColor_Y);
    EXPECT_EQ(packed.mCharColor_Cb, bytes.mCharColor_Cb);
    EXPECT_EQ(packed.mCharColor_Cr, bytes.mCharColor_Cr);
    EXPECT_EQ(packed.getCharColor().toUInt32(), 0x123456FFu);
}

TEST(DirectPrint, GlyphPixelsBlendChromaWithTheirNeighbours) {
    Frame f(320, 240);
    f.print.setCharColor(255, 0, 0);
    const ZUTDirectPrint& p = f.print;
    const u16 y = static_cast<u16>(p.mCharColor_Y);
    // The filled box: five set columns and the blank sixth.
    f.print.drawChar(2, 1, 122);
    for (int row = 1; row < 8; row++) {
        SCOPED_TRACE(row);
        EXPECT_EQ(f.at(2, row), y + 32 + p.mCharColor_Cb2 + p.mCharColor_Cb4);
        EXPECT_EQ(f.at(3, row), y + p.mCharColor_Cr4 + p.mCharColor_Cr2 + p.mCharColor_Cr4);
        EXPECT_EQ(f.at(4, row), y + p.mCharColor_Cb4 + p.mCharColor_Cb2 + p.mCharColor_Cb4);
        EXPECT_EQ(f.at(6, row), y + p.mCharColor_Cb4 + p.mCharColor_Cb2 + 32);
        EXPECT_EQ(f.at(7, row), 0 + p.mCharColor_Cr4 + 64 + 32);
        EXPECT_EQ(f.at(8, row), 0xFFFF);  // the cell is six pixels wide
    }
    EXPECT_EQ(f.at(2, 0), 0xFFFF);
    EXPECT_EQ(f.at(2, 8), 0xFFFF);

    // An empty glyph writes black with neutral chroma over its whole cell.
    f.print.drawChar(20, 20, 123);
    for (int x = 20; x < 26; x++) EXPECT_EQ(f.at(x, 20), 0x0080);
}

TEST(DirectPrint, DrawingDoublesFrom400ButErasingOnlyAbove400) {
    struct Case {
        u16 width, height;
        size_t drawn_columns, drawn_rows, erased_columns, erased_rows;
    };
    const Case cases[] = {
        {399, 299, 6, 7, 10, 3},
        {400, 300, 12, 14, 10, 3},
        {401, 301, 12, 14, 20, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Frame draw(c.width, c.height);
        draw.print.drawChar(0, 0, 122);
        EXPECT_EQ(draw.touched_columns(0).size(), c.drawn_columns);
        size_t rows = 0;
        for (int row = 0; row < 20; row++) rows += draw.touched_columns(row).empty() ? 0 : 1;
        EXPECT_EQ(rows, c.drawn_rows);

        Frame erase(c.width, c.height);
        erase.print.erase(0, 0, 10, 3);
        EXPECT_EQ(erase.touched_columns(0).size(), c.erased_columns);
        EXPECT_EQ(erase.at(0, 0), 0x1080);
        size_t erasedRows = 0;
        for (int row = 0; row < 10; row++) erasedRows += erase.touched_columns(row).empty() ? 0 : 1;
        EXPECT_EQ(erasedRows, c.erased_rows);
    }
}

// Draws the text with drawString and the expected glyph codes with drawChar
// at the expected cells; both frames must come out the same.
void expect_layout(const char* text, std::vector<std::vector<int>> cells) {
    Frame drawn(320, 240), expected(320, 240);
    drawn.print.drawString(10, 20, text);
    for (const auto& cell : cells) expected.print.drawChar(cell[0], cell[1], cell[2]);
    EXPECT_TRUE(drawn.same_pixels(expected)) << text;
}

TEST(DirectPrint, CharacterTableAndMovements) {
    expect_layout("0Az", {{10, 20, 0}, {16, 20, 10}, {22, 20, 150}});
    expect_layout(".%\"~", {{10, 20, 44}, {16, 20, 43}, {22, 20, 100}, {28, 20, 121}});
    expect_layout("a b`c", {{10, 20, 125}, {22, 20, 126}, {34, 20, 127}});  // blank and back-quote move only
    expect_layout("A\nB", {{10, 20, 10}, {10, 27, 11}});                    // a new line goes back and 7 down
    expect_layout("\x01\x7F", {{10, 20, 122}, {16, 20, 122}});              // other control codes: a box
    expect_layout("\xC1", {{10, 20, 10}});                                  // the high bit is ignored
    // A tab at the starting x moves to x + 1; from x + 1 to x + 49.
    expect_layout("\tA", {{11, 20, 10}});
    expect_layout("\t\tA", {{59, 20, 10}});
}

TEST(DirectPrint, InactiveDrawsNothing) {
    ZUTDirectPrint p;
    EXPECT_FALSE(p.isActive());
    p.drawString(0, 0, "text");
    p.erase(0, 0, 10, 10);
    p.drawChar(0, 0, 1);
}

void print_erasing(ZUTDirectPrint& p, u16 x, u16 y, const char* format, ...) {
    va_list args;
    va_start(args, format);
    p.printSub(x, y, format, args, true);
    va_end(args);
}

TEST(DirectPrint, ErasingPrintClearsABoxAroundTheText) {
    Frame f(320, 240);
    print_erasing(f.print, 20, 10, "%s", "AB");
    // The box runs from (x - 6, y - 3), 6 per character plus 12 wide, 13 high.
    EXPECT_EQ(f.at(14, 7), 0x1080);
    EXPECT_EQ(f.at(13, 7), 0xFFFF);
    EXPECT_EQ(f.at(14, 6), 0xFFFF);
    EXPECT_EQ(f.at(14 + 23, 7 + 12), 0x1080);
    EXPECT_EQ(f.at(14 + 24, 7), 0xFFFF);
    EXPECT_EQ(f.at(14, 7 + 13), 0xFFFF);
    // Nothing at all for an empty text.
    Frame g(320, 240);
    print_erasing(g.print, 20, 10, "%s", "");
    EXPECT_TRUE(g.touched_columns(7).empty());
}

TEST(DirectPrint, StaysInsideTheFrameBuffer) {
    // Text and erasing at and past every edge: the sanitizer catches a stray
    // write.
    Frame f(64, 16);
    f.print.drawString(60, 12, "edge of the frame");
    print_erasing(f.print, 0, 0, "%s", "A");  // its box starts left of and above the buffer
    print_erasing(f.print, 62, 14, "%s", "wide text");
    f.print.erase(-20, -20, 200, 200);
    EXPECT_EQ(f.at(0, 0), 0x1080);
    EXPECT_EQ(f.at(63, 15), 0x1080);
}

}  // namespace
