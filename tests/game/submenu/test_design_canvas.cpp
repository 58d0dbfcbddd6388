// The design canvas: the tiled pixel layout, the palette conversion, pens and
// stamps, the flood fill and the shapes against a separate transcription,
// the pattern fills, the masked visitor's mask and the one-step undo.
#include "menu_bench.h"

#include "camera_events/m_event_records_types.h"
#include "submenu/m_design_canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Writes the canvas as 1024 hex digits in plain row order, whatever the tiled layout beneath, so
// pixel (x, y) is digit y * 32 + x.
std::string picture(const Design_Overlay& de) {
    std::string s;
    for (s32 y = 0; y < 32; y++) {
        for (s32 x = 0; x < 32; x++) s += "0123456789abcdef"[mDE_get_pal_on_cursor(&de, x, y)];
    }
    return s;
}

// The inverse of picture(). The text must hold at least 1024 digits, with a to f in lower case:
// 'c' gives 99 - 97 + 10 = 12. Nothing here checks the length.
void load(Design_Overlay& de, const std::string& hex) {
    for (s32 i = 0; i < 1024; i++) {
        const char c = hex[static_cast<size_t>(i)];
        mDE_set_pal_on_cursor(&de, i % 32, i / 32, static_cast<u8>(c <= '9' ? c - '0' : c - 'a' + 10));
    }
}

// The rows of a canvas region as text, '#' colour 1.
std::vector<std::string> rows(const Design_Overlay& de, s32 x0, s32 y0, s32 w, s32 h) {
    std::vector<std::string> out;
    for (s32 y = y0; y < y0 + h; y++) {
        std::string r;
        for (s32 x = x0; x < x0 + w; x++) r += mDE_get_pal_on_cursor(&de, x, y) ? '#' : '.';
        out.push_back(r);
    }
    return out;
}

// Two pixels share a byte, the even column in the high nibble. Tiles are 8 by 8 pixels and 32
// bytes long, four tiles to a canvas row. Pixel (9, 9) is in tile 5, so its byte is 5 * 32 + 1 * 4
// + 0 = 164, low nibble.
TEST(DesignCanvas, PixelsLieInTiles) {
    struct Case {
        s32 x, y, byte;
        bool low;
    } cases[] = {{0, 0, 0, false}, {1, 0, 0, true}, {8, 0, 32, false}, {0, 8, 128, false},
                 {7, 7, 31, true}, {31, 31, 511, true}, {2, 1, 5, false}, {9, 9, 164, true}};
    for (const auto& c : cases) {
        Design_Overlay de{};
        mDE_set_pal_on_cursor(&de, c.x, c.y, 0xA);
        std::vector<u8> expect(512, 0);
        expect[static_cast<size_t>(c.byte)] = c.low ? 0x0A : 0xA0;
        EXPECT_EQ(std::vector<u8>(de.work_texture, de.work_texture + 512), expect) << c.x << "," << c.y;
        EXPECT_EQ(mDE_get_pal_on_cursor(&de, c.x, c.y), 0xA);
        // x ^ 1 names the other pixel of the same byte, such as 9 for 8 and 6 for 7.
        mDE_set_pal_on_cursor(&de, c.x ^ 1, c.y, 0x5);
        EXPECT_EQ(mDE_get_pal_on_cursor(&de, c.x, c.y), 0xA) << "the other nibble is kept";
    }
    Design_Overlay de{};
    // With all bytes 0xFF, a read outside the canvas that touched memory would give 15 instead of
    // 0, and a stray write of 0 would lower the count below 512.
    std::memset(de.work_texture, 0xFF, 512);
    EXPECT_EQ(mDE_get_pal_on_cursor(&de, -1, 0), 0);
    EXPECT_EQ(mDE_get_pal_on_cursor(&de, 0, 32), 0);
    mDE_set_pal_on_cursor(&de, 32, 0, 0);
    mDE_set_pal_on_cursor(&de, 0, -1, 0);
    EXPECT_EQ(std::count(de.work_texture, de.work_texture + 512, 0xFF), 512);
}

// With the top bit set, a colour has three 5-bit channels, each scaled by 255 / 31 and cut: 16
// gives 131.6, so 131. With it clear, the low twelve bits are three 4-bit channels, each times 17:
// 0x0ABC gives 170, 187, 204. Bits 12 to 14 do not change the result, as 0x7F00 and 0x0F0F show.
TEST(DesignCanvas, PaletteConversionTruncates) {
    const u16 palette[16] = {0xFFFF, 0x7F00, 0xC210, 0x8000, 0x0ABC, 0xFC00, 0x83E0, 0x801F,
                             0x7FFF, 0x0000, 0xBDEF, 0x1234, 0x8421, 0xFFE0, 0x0F0F, 0x70F0};
    const u8 expect[16][3] = {{255, 255, 255}, {255, 0, 0},   {131, 131, 131}, {0, 0, 0},
                              {170, 187, 204}, {255, 0, 0},   {0, 255, 0},     {0, 0, 255},
                              {255, 255, 255}, {0, 0, 0},     {123, 123, 123}, {34, 51, 68},
                              {8, 8, 8},       {255, 255, 0}, {255, 0, 255},   {0, 255, 0}};
    Design_Overlay de{};
    de.palette_p = palette;
    mDE_pallet_RGB5A3_to_RGB24(&de);
    for (s32 i = 0; i < 16; i++) {
        EXPECT_EQ(std::vector<u8>(de.rgb[i], de.rgb[i] + 3), std::vector<u8>(expect[i], expect[i] + 3)) << i;
    }
}

// One fill: the canvas before and after as picture() text, the start pixel and the new colour.
struct FillRow {
    const char* canvas;
    s32 x, y, value;
    const char* expect;
};
// The same .inc file is read twice. DESIGN_FILL_ROWS selects the fill rows here and must be
// undefined again before the shape table includes it.
const FillRow fill_rows[] = {
#define DESIGN_FILL_ROWS
#include "design_cases.inc"
#undef DESIGN_FILL_ROWS
};
// Kind 0 is a line; the other kinds are ellipses, and kind 2 passes 1 as the last argument of the
// ellipse call.
struct ShapeRow {
    s32 kind, x0, y0, x1, y1;
    const char* expect;
};
const ShapeRow shape_rows[] = {
#include "design_cases.inc"
};

TEST(DesignCanvas, FloodFillMatchesAFourConnectedSearch) {
    for (const FillRow& r : fill_rows) {
        Design_Overlay de{};
        load(de, r.canvas);
        mDE_farbado(&de, r.x, r.y, static_cast<u8>(r.value));
        EXPECT_EQ(picture(de), r.expect) << r.x << "," << r.y << " " << r.value;
    }
}

TEST(DesignCanvas, FloodFillCompletesWhereManySpansWait) {
    // Walls of combs between open rows: each open row sends sixteen spans
    // into the comb beyond it, and a serpentine keeps many rows waiting.
    // The whole open area must be filled, however many spans it queued.
    Design_Overlay de{};
    for (s32 y = 0; y < 32; y++) {
        for (s32 x = 0; x < 32; x++) {
            // Walls stand on odd columns of odd rows, so the even columns are sixteen gaps. Rows
            // with y % 4 == 1 also open column 31 and rows with y % 4 == 3 open column 1, which
            // makes the two kinds of wall row differ at their ends.
            const bool comb = y % 2 == 1 && x % 2 == 1 && !(y % 4 == 1 && x == 31) && !(y % 4 == 3 && x == 1);
            mDE_set_pal_on_cursor(&de, x, y, comb ? 7 : 0);
        }
    }
    std::string before = picture(de);
    mDE_farbado(&de, 16, 0, 3);
    std::string after = picture(de);
    for (size_t i = 0; i < before.size(); i++) {
        EXPECT_EQ(after[i], before[i] == '0' ? '3' : '7') << i % 32 << "," << i / 32;
    }
    // A blank canvas fills whole; filling with the colour already there
    // changes nothing.
    Design_Overlay blank{};
    mDE_farbado(&blank, 31, 31, 9);
    EXPECT_EQ(picture(blank), std::string(1024, '9'));
    // The start pixel already holds the fill colour. A fill that tells finished pixels from
    // waiting ones by colour alone could not see its own progress here.
    mDE_farbado(&blank, 0, 0, 9);
    EXPECT_EQ(picture(blank), std::string(1024, '9'));
}

TEST(DesignCanvas, FloodFillNeverCrossesADiagonal) {
    Design_Overlay de{};
    for (s32 i = 0; i < 32; i++) mDE_set_pal_on_cursor(&de, i, i, 1);  // a diagonal wall
    mDE_farbado(&de, 31, 0, 2);
    EXPECT_EQ(mDE_get_pal_on_cursor(&de, 0, 31), 0);
    EXPECT_EQ(mDE_get_pal_on_cursor(&de, 1, 0), 2);
    const std::string p = picture(de);
    // The wall takes the 32 pixels with x == y. Above it lie 31 + 30 + ... + 1 = 496 pixels, and
    // one step through a diagonal gap would add the other half.
    EXPECT_EQ(std::count(p.begin(), p.end(), '2'), 496);
}

TEST(DesignCanvas, ShapesMatchTheirFormulas) {
    for (const ShapeRow& r : shape_rows) {
        Design_Overlay de{};
        de.color = 1;
        if (r.kind == 0) {
            mDE_waku_line(&de, r.x0, r.y0, r.x1, r.y1);
        } else {
            // Unlike the line, the ellipse takes no corners as arguments: it reads them from the
            // start and cursor fields.
            de.start_x = r.x0;
            de.start_y = r.y0;
            de.cursor_x = r.x1;
            de.cursor_y = r.y1;
            mDE_waku_circle_write(&de, r.kind == 2 ? 1 : 0);
        }
        EXPECT_EQ(picture(de), r.expect) << r.kind << " " << r.x0 << "," << r.y0 << " " << r.x1 << "," << r.y1;
    }
    Design_Overlay dot{};
    dot.color = 4;
    dot.start_x = dot.cursor_x = 9;
    dot.start_y = dot.cursor_y = 20;
    mDE_waku_circle_write(&dot, 0);
    std::string expect(1024, '0');
    expect[20 * 32 + 9] = '4';
    EXPECT_EQ(picture(dot), expect) << "an ellipse of one corner is that pixel";
    // A full turn is 256 steps and the result is scaled by 256, so 64 is a quarter turn. One step
    // gives 6.28, cut to 6.
    EXPECT_EQ(mDE_sin_cos(64), 256);
    EXPECT_EQ(mDE_sin_cos(1), 6);
    EXPECT_EQ(mDE_sin_cos(192), -256);
}

TEST(DesignCanvas, RectanglesPensAndStamps) {
    Design_Overlay de{};
    de.color = 1;
    de.start_x = 5;
    de.start_y = 4;
    de.cursor_x = 1;
    de.cursor_y = 1;
    // The start corner (5, 4) lies right of and below the cursor (1, 1), so the drawing must order
    // the corners itself.
    mDE_waku_square_write(&de, 0);
    EXPECT_EQ(rows(de, 0, 0, 7, 6),
              (std::vector<std::string>{".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}));
    mDE_waku_square_write(&de, 1);
    EXPECT_EQ(rows(de, 1, 1, 5, 4), std::vector<std::string>(4, "#####"));

    struct Pen {
        s32 size;
        std::vector<std::string> golden;  // columns 9-13, rows 8-12
    } pens[] = {{0, {".....", ".....", "#....", ".....", "....."}},
                {1, {".....", "##...", "##...", ".....", "....."}},
                {2, {"###..", "###..", "###..", ".....", "....."}}};
    // The pen grows right and up from its pixel: size 2 at (10, 10) covers columns 10-12 and rows
    // 8-10. The cursor's margins in the editor follow from this.
    for (const auto& p : pens) {
        Design_Overlay pen{};
        pen.color = 1;
        mDE_pen_write(&pen, p.size, 10, 10);
        EXPECT_EQ(rows(pen, 10, 8, 5, 5), p.golden) << p.size;
    }
    Design_Overlay mark{};
    mark.color = 1;
    // A stamp reaches 5 pixels left of and 6 above its position, so at (5, 6) the heart starts in
    // the canvas corner.
    mDE_mark_write(&mark, mDE_MARK_HEART, 5, 6);
    EXPECT_EQ(rows(mark, 0, 0, 12, 12),
              (std::vector<std::string>{".###....###.", "#####..#####", "############", "############",
                                        "############", ".##########.", ".##########.", "..########..",
                                        "...######...", "....####....", ".....##.....", "............"}));
    Design_Overlay edge{};
    edge.color = 1;
    // What falls outside is dropped and does not wrap: the right edge stays at column 6 and the
    // bottom edge at row 5.
    mDE_mark_write(&edge, mDE_MARK_SQUARE, 0, 0);  // most of it falls off the canvas
    EXPECT_EQ(rows(edge, 0, 0, 8, 7), (std::vector<std::string>{"......#.", "......#.", "......#.", "......#.",
                                                                "......#.", "#######.", "........"}));
}

TEST(DesignCanvas, PatternFillsCountTheirPixels) {
    struct Case {
        u8 kind;
        s32 pixels;
    } cases[] = {{1, 512}, {2, 512}, {3, 768}, {4, 4 * 104}, {5, 1024}};
    for (const auto& c : cases) {
        Design_Overlay de{};
        de.paint_kind = c.kind;
        // The current colour differs from the colour passed in, so the test shows that the fill
        // uses its argument and leaves the field as it was.
        de.color = 2;
        mDE_paint(&de, 6);
        const std::string p = picture(de);
        EXPECT_EQ(std::count(p.begin(), p.end(), '6'), c.pixels) << int(c.kind);
        EXPECT_EQ(de.color, 2);
    }
    Design_Overlay stripes{};
    stripes.paint_kind = 1;
    mDE_paint(&stripes, 1);
    EXPECT_EQ(rows(stripes, 0, 0, 12, 1), std::vector<std::string>{"####....####"});
}

TEST(DesignCanvas, UndoSwapsAndMaskCatMask) {
    menu_bench::Recorder rec;
    // The recorder is local to this test and catches the undo sounds, so the pointer is cleared
    // again before the recorder goes out of scope.
    menu_bench::active = &rec;
    Design_Overlay de{};
    de.color = 3;
    // The copy has to be taken before the pen draws. Undo then swaps canvas and copy, so a second
    // undo brings the stroke back, with sound 1116 instead of 1115.
    mDE_set_undo_texture(&de);
    mDE_pen_write(&de, 2, 4, 4);
    const std::string painted = picture(de);
    mDE_undo(&de);
    EXPECT_EQ(picture(de), std::string(1024, '0'));
    mDE_undo(&de);
    EXPECT_EQ(picture(de), painted);
    menu_bench::active = nullptr;
    EXPECT_EQ(rec.sounds, (std::vector<u16>{1115, 1116}));

    Design_Overlay mask{};
    std::memset(mask.work_texture, 0x77, 512);
    mDE_mask_cat_mask(&mask);
    const std::string p = picture(mask);
    EXPECT_EQ(p.substr(0, 32), std::string(32, '0'));
    EXPECT_EQ(p.substr(32, 14), std::string(12, '0') + "77");
    EXPECT_EQ(p.substr(15 * 32, 32), "0" + std::string(30, '7') + "0");
    // The blanked pixels add up to 64 + 118 + 16 + 118 = 316: two whole rows, eleven rows in each
    // half that lose 12 down to 2 pixels a side, and eight middle rows that lose one a side.
    EXPECT_EQ(std::count(p.begin(), p.end(), '0'), 2 * 32 + 2 * (12 + 10 + 8 + 6 + 5 + 4 + 4 + 3 + 3 + 2 + 2) + 2 * 8 +
                                                        2 * (2 + 2 + 3 + 3 + 4 + 4 + 5 + 6 + 8 + 10 + 12));
    // Storing leaves no pixel at 0, so the blanked outside takes another colour on the way out.
    mDE_save_maskcat_texture(&mask);
    const std::string saved = picture(mask);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '0'), 0);

    Mask_cat_info cat{};
    mDE_maskcat_init(&cat);
    EXPECT_EQ(cat.mask_palette, 15);
    // Each 0xFF byte is two pixels of colour 15, so a new mask texture is colour 15 throughout.
    EXPECT_EQ(std::count(cat.mask_texture, cat.mask_texture + 512, 0xFF), 512);
}

}  // namespace
