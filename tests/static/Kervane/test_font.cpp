// The resource font over synthetic big-endian font files: the byte swap, code
// to glyph mapping through every map kind, width entries, the quads and
// texture pages it hands GX, string walking with lead bytes, and damaged
// files that must fail cleanly or fall back to the default glyph without
// reading outside the resource.
#include "gx_recording_backend.h"
#include "Kervane/ZUtility/ZUTResFont.h"
#include "heap_arena.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::vector<std::string> all_descriptions();

// Builds font files with tools/make_font.py; the bytes come back in a buffer
// of exactly the file's size, so any read past it is caught. Every
// description of this program is built in the first run of the tool.
std::vector<u8> build_font(const std::string& json) {
    static std::map<std::string, std::vector<u8>> built;
    if (built.find(json) == built.end()) {
        std::vector<std::string> wanted = built.empty() ? all_descriptions() : std::vector<std::string>{};
        wanted.push_back(json);
        pi_test::ScratchDir dir;
        std::vector<std::string> args;
        for (size_t i = 0; i < wanted.size(); i++) {
            args.push_back(dir.file(std::to_string(i) + ".bfn"));
            args.push_back(wanted[i]);
        }
        EXPECT_EQ(pi_test::run_tool("make_font.py", args), 0);
        for (size_t i = 0; i < wanted.size(); i++) {
            std::vector<unsigned char> bytes = pi_test::read_file(args[2 * i]);
            built[wanted[i]] = std::vector<u8>(bytes.begin(), bytes.end());
        }
    }
    return built[json];
}

// An INF1, two WID1, one GLY1 page of 4 x 2 cells of 8 x 8 in a 32 x 16 I4
// page, and a map of each kind.
const char* const kFont = R"({"blocks": [
  {"kind": "INF1", "type": 0, "ascent": 10, "descent": 2, "width": 12, "leading": 14, "default": 1},
  {"kind": "WID1", "first": 0, "last": 3, "widths": [[1, 8], [2, 6], [0, 10], [3, 5]]},
  {"kind": "WID1", "first": 4, "last": 7, "widths": [[1, 9], [0, 12], [2, 7], [1, 4]]},
  {"kind": "GLY1", "first": 0, "last": 7, "cell_width": 8, "cell_height": 8, "format": 0,
   "cells_per_row": 4, "rows_per_page": 2, "page_width": 32, "page_height": 16, "pages": 1},
  {"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x44"},
  {"kind": "MAP1", "method": 2, "first": "0x30", "last": "0x32", "entries": [5, 6, 7]},
  {"kind": "MAP1", "method": 3, "first": "0x10", "last": "0x20", "entries": ["0x10", 5, "0x20", 7]},
  {"kind": "MAP1", "method": 1, "first": "0x889F", "last": "0x88FC", "entries": [2]}
]})";

// A font file in native order with the font built over it.
struct FontFile {
    explicit FontFile(const std::string& json, u32 arena = 0x10000) : heap(arena) {
        bytes = build_font(json);
        bswap_bfn1(bytes.data(), static_cast<u32>(bytes.size()));
    }
    bool open(u32 length) {
        return font.initiate(reinterpret_cast<const ResFONT*>(bytes.data()), heap.root, length);
    }
    bool open() { return open(static_cast<u32>(bytes.size())); }

    heap_test::RootArena heap;
    std::vector<u8> bytes;
    ZUTResFont font;
};

class FontDraw : public gx_test::GxRecording {};

struct Quad {
    f32 left, top, right, bottom;
    f32 s0, t0, s1, t1;
};

Quad quad_of(const gx_test::Draw& d) {
    EXPECT_EQ(d.prim, PC_GFX_PRIM_QUADS);
    EXPECT_EQ(d.verts.size(), 4u);
    if (d.verts.size() != 4) return {};
    const PCGXVertex* v = d.verts.data();
    // Corners go top-left, top-right, bottom-right, bottom-left.
    EXPECT_EQ(v[1].position[1], v[0].position[1]);
    EXPECT_EQ(v[2].position[0], v[1].position[0]);
    EXPECT_EQ(v[3].position[1], v[2].position[1]);
    EXPECT_EQ(v[3].position[0], v[0].position[0]);
    EXPECT_EQ(v[1].texcoord[1], v[0].texcoord[1]);
    EXPECT_EQ(v[2].texcoord[0], v[1].texcoord[0]);
    EXPECT_EQ(v[3].texcoord[0], v[0].texcoord[0]);
    return {v[0].position[0], v[0].position[1], v[2].position[0], v[2].position[1],
            v[0].texcoord[0], v[0].texcoord[1], v[2].texcoord[0], v[2].texcoord[1]};
}

TEST(FontFile, MetricsAndCodeToGlyphThroughEveryMapKind) {
    FontFile f(kFont);
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.font.isValid());
    EXPECT_EQ(f.font.getAscent(), 10);
    EXPECT_EQ(f.font.getDescent(), 2);
    EXPECT_EQ(f.font.getHeight(), 12);
    EXPECT_EQ(f.font.getWidth(), 12);
    EXPECT_EQ(f.font.getLeading(), 14);
    EXPECT_EQ(f.font.getFontType(), 0);
    EXPECT_EQ(f.font.getCellWidth(), 8);
    EXPECT_EQ(f.font.getCellHeight(), 8);
    EXPECT_EQ(f.font.mWidthBlockNum, 2);
    EXPECT_EQ(f.font.mGlyphBlockNum, 1);
    EXPECT_EQ(f.font.mMapBlockNum, 4);
    EXPECT_EQ(f.font.mMinMapCode, 0x10);
    EXPECT_FALSE(f.font.isLeadByte(0x88));

    struct Case {
        int code, glyph;
    } cases[] = {
        {'A', 0},     {'D', 3},     {'E', 1},  // linear; just past it: default
        {'0', 5},     {'2', 7},     {'3', 1},  // table
        {0x10, 5},    {0x20, 7},    {0x18, 1},  // sorted pairs; a code between them: default
        {0x889F, 2},  {0x88A0, 3},  {0x88A5, 8},  // kanji from the leading entry
        {'Z', 1},     {0x7000, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(f.font.getFontCode(c.code), c.glyph) << std::hex << c.code;
}

TEST(FontFile, WidthEntriesComeFromTheFirstWidthBlockHoldingTheGlyph) {
    FontFile f(kFont);
    ASSERT_TRUE(f.open());
    struct Case {
        int code;
        u8 left, width;
    } cases[] = {
        {'A', 1, 8}, {'D', 3, 5},  // first block
        {'0', 0, 12}, {'2', 1, 4},  // glyphs 5 and 7: second block
        {'Z', 2, 6},                // default glyph 1
        {0x88A5, 0, 12},            // glyph 8: no block, the font's width
    };
    for (const Case& c : cases) {
        ZUTFont::TWidth w{99, 99};
        f.font.getWidthEntry(c.code, &w);
        EXPECT_EQ(w.mLeft, c.left) << std::hex << c.code;
        EXPECT_EQ(w.mWidth, c.width) << std::hex << c.code;
    }
}

TEST_F(FontDraw, StringDrawsOneTexturedQuadPerCharacter) {
    FontFile f(kFont);
    ASSERT_TRUE(f.open());
    f.font.mColorTopLeft.set(0x11223344u);
    f.font.mColorTopRight.set(0x55667788u);
    f.font.mColorBottomLeft.set(0x99AABBCCu);
    f.font.mColorBottomRight.set(0xDDEEFF00u);
    f.font.setGX();
    // Cells of 8 scaled to 12 (x 1.5), height 12 over ascent + descent 12.
    const f32 advance = f.font.drawString_scale(100, 50, 12, 12, "AB0", false);

    ASSERT_EQ(draws().size(), 3u);
    // 'A' first with flag false: starts at x, advances by (1 + 8) x 1.5.
    const Quad a = quad_of(draws()[0]);
    EXPECT_FLOAT_EQ(a.left, 100.0f);
    EXPECT_FLOAT_EQ(a.right, 112.0f);
    EXPECT_FLOAT_EQ(a.top, 40.0f);
    EXPECT_FLOAT_EQ(a.bottom, 52.0f);
    EXPECT_EQ(a.s0, 0.0f);
    EXPECT_EQ(a.t0, 0.0f);
    EXPECT_EQ(a.s1, 8192.0f);  // 8 / 32 with 15 fraction bits
    EXPECT_EQ(a.t1, 16384.0f);  // 8 / 16
    // 'B' (glyph 1, offset 2, width 6) at 113.5, shifted left by 2 x 1.5.
    const Quad b = quad_of(draws()[1]);
    EXPECT_FLOAT_EQ(b.left, 110.5f);
    EXPECT_FLOAT_EQ(b.right, 122.5f);
    EXPECT_EQ(b.s0, 8192.0f);
    EXPECT_EQ(b.s1, 16384.0f);
    // '0' (glyph 5: second row, second column; offset 0, width 12) at 113.5 + 9.
    const Quad z = quad_of(draws()[2]);
    EXPECT_FLOAT_EQ(z.left, 122.5f);
    EXPECT_EQ(z.s0, 8192.0f);
    EXPECT_EQ(z.t0, 16384.0f);
    EXPECT_EQ(z.s1, 16384.0f);
    EXPECT_EQ(z.t1, 32768.0f);
    EXPECT_FLOAT_EQ(advance, 13.5f + 9.0f + 18.0f);

    const std::vector<PCGXVertex>& v = draws()[0].verts;
    EXPECT_EQ(gx_test::vertex_rgba(v[0]), "11223344");
    EXPECT_EQ(gx_test::vertex_rgba(v[1]), "55667788");
    EXPECT_EQ(gx_test::vertex_rgba(v[2]), "ddeeff00");
    EXPECT_EQ(gx_test::vertex_rgba(v[3]), "99aabbcc");
    for (const PCGXVertex& p : v) EXPECT_EQ(p.position[2], 0.0f);

    // One page: one texture upload, bound for every character, blending on.
    ASSERT_EQ(rec_.images.size(), 1u);
    EXPECT_EQ(rec_.images[0].width, 32);
    EXPECT_EQ(rec_.images[0].height, 16);
    for (const gx_test::Draw& d : draws()) {
        EXPECT_NE(d.state.bound_texture[0], 0);
        EXPECT_EQ(d.state.blend_enabled, 1);
        EXPECT_EQ(d.state.blend_src_color, PC_GFX_BLEND_SRC_ALPHA);
        EXPECT_EQ(d.state.blend_dst_color, PC_GFX_BLEND_INV_SRC_ALPHA);
    }
    EXPECT_EQ(g_gx.vtx_frac[0][0], 15);
}

// Two pages of 2 x 1 cells; page p is filled with 0x11 x (p + 1).
const char* const kTwoPages = R"({"blocks": [
  {"kind": "INF1", "ascent": 8, "width": 8, "default": 0},
  {"kind": "GLY1", "first": 0, "last": 3, "cell_width": 8, "cell_height": 8, "format": 0,
   "cells_per_row": 2, "rows_per_page": 1, "page_width": 16, "page_height": 8, "pages": 2},
  {"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x44"}
]})";

TEST_F(FontDraw, GlyphsOnTheSecondPageUseItsImage) {
    FontFile f(kTwoPages);
    ASSERT_TRUE(f.open());
    f.font.setGX();
    f.font.drawString(0, 8, "ADC", false);
    ASSERT_EQ(draws().size(), 3u);
    // 'A' on page 0; 'D' (glyph 3) is page 1's second cell, 'C' its first.
    EXPECT_EQ(f.font.mCurrentPage, 1);
    EXPECT_EQ(quad_of(draws()[1]).s0, 16384.0f);
    EXPECT_EQ(quad_of(draws()[2]).s0, 0.0f);
    ASSERT_EQ(rec_.images.size(), 2u);
    EXPECT_EQ(rec_.images[0].data[0], 0x11);
    EXPECT_EQ(rec_.images[1].data[0], 0x22);
    EXPECT_NE(draws()[0].state.bound_texture[0], draws()[1].state.bound_texture[0]);
    EXPECT_EQ(draws()[1].state.bound_texture[0], draws()[2].state.bound_texture[0]);
}

TEST_F(FontDraw, FixedWidthAdvancesEveryCharacterAlike) {
    FontFile f(kFont);
    ASSERT_TRUE(f.open());
    f.font.setFixedWidth(true, 10);
    f.font.setGX();
    EXPECT_FLOAT_EQ(f.font.drawString_scale(0, 20, 12, 12, "ABD0", true), 4 * 15.0f);
    ASSERT_EQ(draws().size(), 4u);
    for (size_t i = 0; i < 4; i++) EXPECT_FLOAT_EQ(quad_of(draws()[i]).left, 15.0f * i) << i;
}

TEST_F(FontDraw, OwnSizeDrawingUsesFontWidthAndHeight) {
    FontFile f(kFont);
    ASSERT_TRUE(f.open());
    f.font.setGX();
    f.font.drawString(10, 30, "D", true);
    ASSERT_EQ(draws().size(), 1u);
    const Quad d = quad_of(draws()[0]);
    // Flag true shifts by the left offset 3 x 1.5 even on the first character.
    EXPECT_FLOAT_EQ(d.left, 5.5f);
    EXPECT_FLOAT_EQ(d.right, 17.5f);
    EXPECT_FLOAT_EQ(d.top, 20.0f);
    EXPECT_FLOAT_EQ(d.bottom, 32.0f);
}

TEST_F(FontDraw, TwoColourSetUpBlendsFromBlackToWhite) {
    FontFile f(kFont);
    ASSERT_TRUE(f.open());
    f.font.setGX(ZUtility::TColor(0u), ZUtility::TColor(0xFFFFFFFFu));
    EXPECT_EQ(g_gx.num_tev_stages, 1);
    f.font.setGX(ZUtility::TColor(0x00000080u), ZUtility::TColor(0xFF0000FFu));
    EXPECT_EQ(g_gx.num_tev_stages, 2);
    f.font.drawString(0, 20, "A", false);
    ASSERT_EQ(draws().size(), 1u);
    // Registers 1 and 2 (slots 2 and 3 after the previous-result register).
    const f32* black = draws()[0].tev_reg[2];
    const f32* white = draws()[0].tev_reg[3];
    EXPECT_EQ(black[0], 0.0f);
    EXPECT_FLOAT_EQ(black[3], 128.0f / 255.0f);
    EXPECT_EQ(white[0], 1.0f);
    EXPECT_EQ(white[1], 0.0f);
    EXPECT_EQ(white[3], 1.0f);
}

// A two-byte font reads every byte as a lead byte.
const char* const kTwoByteFont = R"({"blocks": [
  {"kind": "INF1", "type": 1, "ascent": 8, "descent": 0, "width": 8, "default": 0},
  {"kind": "GLY1", "first": 0, "last": 3, "cell_width": 8, "cell_height": 8, "format": 0,
   "cells_per_row": 4, "rows_per_page": 1, "page_width": 32, "page_height": 8},
  {"kind": "MAP1", "method": 0, "first": "0x4141", "last": "0x4143"}
]})";

TEST_F(FontDraw, TwoByteFontJoinsByteAndStopsAtAnIncompleteCharacter) {
    FontFile f(kTwoByteFont);
    ASSERT_TRUE(f.open());
    EXPECT_TRUE(f.font.isLeadByte('A'));
    EXPECT_TRUE(f.font.isLeadByte(0));
    f.font.setGX();
    // "AB" is the one character 0x4142: glyph 1.
    f.font.drawString(0, 8, "AB", false);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(quad_of(draws()[0]).s0, 8192.0f);

    // Texts of exactly their length in memory: a lead byte in last place is
    // an incomplete character, drawn as nothing, and its partner not read.
    struct Case {
        const char* text;
        u32 length;
        size_t quads;
    } cases[] = {{"A", 1, 0}, {"AAB", 3, 1}, {"ABAC", 4, 2}, {"AB", 0, 0}};
    for (const Case& c : cases) {
        rec_.draws.clear();
        std::vector<char> exact(c.text, c.text + c.length);
        f.font.drawString_size_scale(0, 8, 8, 8, exact.data(), c.length, false);
        EXPECT_EQ(draws().size(), c.quads) << c.text;
    }
}

const char* const kSjisFull = R"({"blocks": [
      {"kind": "INF1", "type": 2, "ascent": 8, "width": 8, "default": 9},
      {"kind": "MAP1", "method": 0, "first": "0x8260", "last": "0x8279"},
      {"kind": "MAP1", "method": 0, "first": "0x824F", "last": "0x8258"}
    ]})";

const char* const kSjisHalf = R"({"blocks": [
      {"kind": "INF1", "type": 2, "ascent": 8, "width": 8, "default": 9},
      {"kind": "MAP1", "method": 0, "first": "0x8260", "last": "0x8279"},
      {"kind": "MAP1", "method": 0, "first": "0x40", "last": "0x5A"}
    ]})";

const char* const kSjisEdge = R"({"blocks": [
      {"kind": "INF1", "type": 2, "ascent": 8, "width": 8, "default": 9},
      {"kind": "MAP1", "method": 0, "first": "0x8260", "last": "0x8279"},
      {"kind": "MAP1", "method": 0, "first": "0x8000", "last": "0x8001"}
    ]})";

// Kanji maps without a single leading entry, a map of a kind no font uses
// and a later map over the same codes that must never be consulted.
const char* const kMapOrder = R"({"blocks": [
      {"kind": "INF1", "type": 2, "ascent": 8, "width": 8, "default": 9},
      {"kind": "MAP1", "method": 1, "first": "0x889F", "last": "0x88FC", "entries": [2, 3]},
      {"kind": "MAP1", "method": 1, "first": "0x8940", "last": "0x897E"},
      {"kind": "MAP1", "method": 7, "first": "0x9000", "last": "0x9010", "entries": [1, 2]},
      {"kind": "MAP1", "method": 2, "first": "0x9008", "last": "0x9010", "entries": [4, 4, 4, 4, 4, 4, 4, 4, 4]},
      {"kind": "MAP1", "method": 0, "first": "0x9000", "last": "0x9100"}
    ]})";

const char* const kSmallBlock = R"({"blocks": [
      {"kind": "INF1", "type": 1, "ascent": 10, "size": 4},
      {"kind": "WID1", "first": 1, "last": 2}
    ]})";

TEST(FontCodes, ShiftJisHalfWidthToFullWidth) {
    // All maps at or above 0x8000: 'A' reads as full-width 0x8260.
    FontFile full(kSjisFull);
    ASSERT_TRUE(full.open());
    EXPECT_EQ(full.font.getFontCode('A'), 0);
    EXPECT_EQ(full.font.getFontCode('C'), 2);
    EXPECT_EQ(full.font.getFontCode('7'), 7);
    EXPECT_EQ(full.font.getFontCode(0x8261), 1);
    EXPECT_EQ(full.font.getFontCode(0x7F), 9);  // outside 32-126: no conversion

    // One map below 0x8000: 'A' stays 0x41.
    FontFile half(kSjisHalf);
    ASSERT_TRUE(half.open());
    EXPECT_EQ(half.font.getFontCode('A'), 1);

    // The lowest map code exactly 0x8000 still counts as all at or above it.
    FontFile edge(kSjisEdge);
    ASSERT_TRUE(edge.open());
    EXPECT_EQ(edge.font.getFontCode('A'), 0);

    struct Pair {
        char c;
        u16 full;
    } table[] = {{' ', 0x8140}, {'!', 0x8149}, {'"', 0x8168}, {'\'', 0x8166}, {'0', 0x824F}, {'9', 0x8258},
                 {'@', 0x8197}, {'A', 0x8260}, {'Z', 0x8279}, {'\\', 0x818F}, {'_', 0x8151}, {'`', 0x8165},
                 {'a', 0x8281}, {'z', 0x829A}, {'|', 0x8162}, {'~', 0x8160}};
    for (const Pair& p : table) EXPECT_EQ(halftofull[p.c - 0x20], p.full) << p.c;
}

TEST(FontCodes, FirstCoveringMapDecidesEvenWhenItFindsNothing) {
    FontFile f(kMapOrder);
    ASSERT_TRUE(f.open());
    struct Case {
        int code, glyph;
    } cases[] = {
        {0x889F, 796}, {0x88A0, 797},  // two entries: no leading glyph, the usual base
        {0x8940, 890},                  // no entries at all: the same
        {0x9000, 9},   {0x9008, 9},     // unknown kind covers them: default, later maps unread
        {0x9011, 0x11},                 // only the linear map covers it
        {0x8000, 9},
    };
    for (const Case& c : cases) EXPECT_EQ(f.font.getFontCode(c.code), c.glyph) << std::hex << c.code;
}

// A map with an odd entry count ends two bytes off a four-byte boundary;
// the blocks after it are still read.
const char* const kOddBlocks = R"({"align": 2, "blocks": [
      {"kind": "INF1", "width": 8, "ascent": 8, "default": 3},
      {"kind": "MAP1", "method": 2, "first": "0x30", "last": "0x30", "entries": [5]},
      {"kind": "WID1", "first": 0, "last": 0, "widths": [[2, 5]]},
      {"kind": "GLY1", "first": 0, "last": 3, "cell_width": 4, "cell_height": 8, "format": 0,
       "cells_per_row": 2, "rows_per_page": 2, "page_width": 8, "page_height": 16},
      {"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x42"}
    ]})";

TEST_F(FontDraw, BlocksOnTwoByteBoundariesAreRead) {
    FontFile f(kOddBlocks);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.font.mMapBlockNum, 2);
    EXPECT_EQ(f.font.getFontCode('0'), 5);
    EXPECT_EQ(f.font.getFontCode('A'), 0);
    ZUTFont::TWidth w;
    f.font.getWidthEntry('A', &w);
    EXPECT_EQ(w.mLeft, 2);
    EXPECT_EQ(w.mWidth, 5);
    EXPECT_EQ(f.font.getCellWidth(), 4);
    f.font.setGX();
    f.font.drawString(0, 8, "B", false);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(quad_of(draws()[0]).s0, 16384.0f);
    ASSERT_EQ(rec_.images.size(), 1u);
    EXPECT_EQ(rec_.images[0].data[0], 0x11);
}

TEST(FontCodes, LeadBytesAndKanjiFormula) {
    struct Lead {
        int byte;
        bool sjis;
    } leads[] = {{0x00, false}, {0x80, false}, {0x81, true}, {0x9F, true}, {0xA0, false},
                 {0xDF, false}, {0xE0, true},  {0xFC, true}, {0xFD, false}};
    for (const Lead& l : leads) {
        EXPECT_EQ(ZUTResFont::isLeadByte_ShiftJIS(l.byte), l.sjis) << std::hex << l.byte;
        EXPECT_FALSE(ZUTResFont::isLeadByte_1Byte(l.byte));
        EXPECT_TRUE(ZUTResFont::isLeadByte_2Byte(l.byte));
    }

    const u16 leading = 100;
    struct Sjis {
        int code;
        const u16* leading;
        int glyph;
    } codes[] = {
        {0x889F, nullptr, 796},  {0x8940, nullptr, 890},
        {0x897E, nullptr, 952},  {0x8980, nullptr, 953},  // 0x7F is no character: no gap
        {0x889F, &leading, 100},
    };
    for (const Sjis& s : codes) EXPECT_EQ(ZUTResFont::convertSjis(s.code, s.leading), s.glyph) << std::hex << s.code;
}

TEST(FontSwap, ShortBufferAndSmallBlockStopThePass) {
    std::vector<u8> short_file(31);
    for (size_t i = 0; i < short_file.size(); i++) short_file[i] = static_cast<u8>(i);
    std::vector<u8> copy = short_file;
    bswap_bfn1(short_file.data(), 31);
    EXPECT_EQ(short_file, copy);

    // The first block claims 4 bytes: its header is swapped, nothing else.
    std::vector<u8> bytes = build_font(kSmallBlock);
    const std::vector<u8> before = bytes;
    bswap_bfn1(bytes.data(), static_cast<u32>(bytes.size()));
    const ResFONT* res = reinterpret_cast<const ResFONT*>(bytes.data());
    EXPECT_EQ(res->mFileSize, bytes.size());
    EXPECT_EQ(res->mNumBlocks, 2u);
    const ResFONT::InfoBlock* inf = reinterpret_cast<const ResFONT::InfoBlock*>(bytes.data() + 32);
    EXPECT_EQ(inf->mMagic, static_cast<u32>(ResFONT::kBlockINF1));
    EXPECT_EQ(inf->mSize, 4u);
    EXPECT_TRUE(std::equal(before.begin() + 40, before.end(), bytes.begin() + 40));
}

// Damaged files, each in a buffer of exactly its size.
struct Damage {
    const char* name;
    const char* json;
    bool valid;
    int code_a;  // glyph of 'A' (when valid)
    int width_a;  // width entry of 'A'
};

const Damage kDamage[] = {
    {"huge block count",
     R"({"block_count": 4294967295, "blocks": [
       {"kind": "INF1", "width": 12, "ascent": 8, "default": 3},
       {"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x41"}]})",
     true, 0, 12},
    {"block size past the end",
     R"({"blocks": [
       {"kind": "INF1", "width": 12, "ascent": 8, "default": 3},
       {"kind": "GLY1", "first": 0, "last": 7, "cell_width": 8, "cell_height": 8, "cells_per_row": 4,
        "rows_per_page": 2, "page_width": 32, "page_height": 16, "size": 65536},
       {"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x41"}]})",
     true, 3, 12},
    {"header file size past the buffer",
     R"({"file_size": 1048576, "blocks": [
       {"kind": "INF1", "width": 12, "ascent": 8, "default": 3},
       {"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x41", "size": 4096}]})",
     true, 3, 12},
    {"glyph index past a width block",
     R"({"align": 4, "blocks": [
       {"kind": "INF1", "width": 12, "ascent": 8, "default": 3},
       {"kind": "WID1", "first": 0, "last": 200, "widths": [[1, 2], [3, 4]]},
       {"kind": "MAP1", "method": 0, "first": "0x3F", "last": "0x41"}]})",
     true, 2, 12},
    {"table index past the entry count",
     R"({"align": 4, "blocks": [
       {"kind": "INF1", "width": 12, "ascent": 8, "default": 3},
       {"kind": "MAP1", "method": 2, "first": "0x30", "last": "0x4F", "entries": [5, 6]}]})",
     true, 3, 12},
    {"table entry count past the block",
     R"({"align": 4, "blocks": [
       {"kind": "INF1", "width": 12, "ascent": 8, "default": 3},
       {"kind": "MAP1", "method": 2, "first": "0x3F", "last": "0x4F", "entries": [5, 6], "count": 60000}]})",
     true, 3, 12},
    {"pair count past the block",
     R"({"align": 4, "blocks": [
       {"kind": "INF1", "width": 12, "ascent": 8, "default": 3},
       {"kind": "MAP1", "method": 3, "first": "0x10", "last": "0x7F", "entries": ["0x10", 5], "count": 60000}]})",
     true, 3, 12},
    {"font type past the encodings",
     R"({"blocks": [{"kind": "INF1", "type": 9, "width": 12, "ascent": 8, "default": 3}]})", true, 3, 12},
    {"information block too short",
     R"({"align": 4, "blocks": [{"kind": "INF1", "width": 12, "size": 16}]})", false, 0, 0},
    {"no information block",
     R"({"blocks": [{"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x41"}]})", false, 0, 0},
    {"header shorter than its own header", R"({"file_size": 16, "blocks": []})", false, 0, 0},
};

class FontDamage : public gx_test::GxRecording, public ::testing::WithParamInterface<Damage> {};

TEST_P(FontDamage, FailsCleanlyOrFallsBackToTheDefault) {
    const Damage& d = GetParam();
    FontFile f(d.json);
    ASSERT_EQ(f.open(), d.valid);
    EXPECT_EQ(f.font.isValid(), d.valid);
    if (!d.valid) {
        EXPECT_EQ(f.font.mMemBlocks, nullptr);
        return;
    }
    EXPECT_EQ(f.font.getFontCode('A'), d.code_a);
    ZUTFont::TWidth w;
    f.font.getWidthEntry('A', &w);
    EXPECT_EQ(w.mWidth, d.width_a);
    EXPECT_FALSE(f.font.isLeadByte('A'));
    f.font.setGX();
    f.font.drawString(0, 10, "A0A", false);
    EXPECT_EQ(draws().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(Files, FontDamage, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ') c = '_';
                             return n;
                         });

// Glyph blocks whose pages the file cannot hold load no texture; the quad is
// still drawn, with the page corner.
struct PageCase {
    const char* name;
    const char* json;
};

// A glyph block over one 32 x 16 page of 4 x 2 cells, with GLY's fields added.
// clang-format off
#define PAGE_FONT(GLY) R"({"blocks": [{"kind": "INF1", "width": 8, "ascent": 8, "default": 5}, {"kind": "GLY1", "first": 0, "last": 7, "cell_width": 8, "cell_height": 8, "format": 0, "cells_per_row": 4, "rows_per_page": 2, "page_width": 32, "page_height": 16, )" GLY "}]}"
// clang-format on

const PageCase kPages[] = {
    {"no page data", PAGE_FONT(R"("pages": 0)")},
    {"page smaller than the texture", PAGE_FONT(R"("pages": 1, "page_size": 64)")},
    {"unknown texture format", PAGE_FONT(R"("pages": 1, "format": 77, "page_size": 256)")},
    {"no cells per row", PAGE_FONT(R"("pages": 1, "cells_per_row": 0)")},
};

TEST_F(FontDraw, GlyphPagesOutsideTheBlockLoadNothing) {
    for (const PageCase& c : kPages) {
        rec_ = gx_test::Recorder{};
        FontFile f(c.json);
        ASSERT_TRUE(f.open()) << c.name;
        f.font.setGX();
        f.font.drawString(0, 8, "A", false);
        EXPECT_TRUE(rec_.images.empty()) << c.name;
        ASSERT_EQ(draws().size(), 1u) << c.name;
        EXPECT_EQ(quad_of(draws()[0]).s0, 0.0f) << c.name;
    }
}

TEST(FontOpen, NullResourceAndFullHeapLeaveTheFontInvalid) {
    ZUTResFont empty;
    EXPECT_FALSE(empty.initiate(nullptr, nullptr));
    EXPECT_FALSE(empty.isValid());

    FontFile f(kFont, 0x1000);
    void* hog = f.heap.root->alloc(static_cast<u32>(f.heap.root->getFreeSize()), 4);
    ASSERT_NE(hog, nullptr);
    EXPECT_FALSE(f.open());
    EXPECT_FALSE(f.font.isValid());
    EXPECT_EQ(f.font.mMemBlocks, nullptr);
    EXPECT_EQ(f.font.mWidthBlockNum, 0);

    // Re-opening after the heap has room works, and the arrays go back
    // to the heap with the font.
    f.heap.root->free(hog);
    const s32 free_before = f.heap.root->getFreeSize();
    {
        ZUTResFont font(reinterpret_cast<const ResFONT*>(f.bytes.data()), f.heap.root);
        EXPECT_TRUE(font.isValid());
        EXPECT_LT(f.heap.root->getFreeSize(), free_before);
    }
    EXPECT_EQ(f.heap.root->getFreeSize(), free_before);
}

TEST(FontOpen, ReopeningResetsColoursAndFixedWidth) {
    FontFile f(kFont);
    ASSERT_TRUE(f.open());
    f.font.setCharColor(ZUtility::TColor(0x12345678u));
    f.font.setFixedWidth(true, 7);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.font.mColorTopLeft.toUInt32(), 0xFFFFFFFFu);
    EXPECT_EQ(f.font.mColorBottomRight.toUInt32(), 0xFFFFFFFFu);
    EXPECT_FALSE(f.font.isFixed());
    EXPECT_EQ(f.font.getFixedWidth(), 0);
}

// A block of a type the font does not know sits between the information
// block and a map; it is reported by both walks and the map after it is kept.
const char* const kUnknownBlock = R"({"blocks": [
  {"kind": "INF1", "width": 8, "ascent": 8, "default": 3},
  {"kind": "RAW", "magic": "PAL1", "data": "0102030405060708"},
  {"kind": "MAP1", "method": 0, "first": "0x41", "last": "0x42"}
]})";

TEST(FontOpen, UnknownBlocksAreReportedAndSkipped) {
    FontFile f(kUnknownBlock);
    bool opened = false;
    const std::string out = heap_test::captureText([&] { opened = f.open(); });
    ASSERT_TRUE(opened);
    EXPECT_EQ(out, "ZUTResFont: Unknown data block\nUnknown data block\n");
    EXPECT_EQ(f.font.mMapBlockNum, 1);
    EXPECT_EQ(f.font.getFontCode('B'), 1);
}

// Glyph cells that a damaged block lays far outside its one small page.
const char* const kFarCells = R"({"blocks": [
  {"kind": "INF1", "width": 8, "ascent": 8, "default": 0},
  {"kind": "GLY1", "first": 0, "last": "0xFFFF", "cell_width": "0xFFFF", "cell_height": "0xFFFF", "format": 0,
   "cells_per_row": "0xFFFF", "rows_per_page": "0xFFFF", "page_width": 8, "page_height": 8},
  {"kind": "MAP1", "method": 0, "first": 0, "last": "0xFFFF"}
]})";

TEST_F(FontDraw, CellsFarOutsideTheirPageStillDrawOneQuad) {
    FontFile f(kFarCells);
    ASSERT_TRUE(f.open());
    f.font.setGX();
    // Glyph 0xFFFE is the last cell of the first row: x = 65534 x 65535.
    f.font.drawChar_scale(0, 8, 8, 8, 0xFFFE, false);
    EXPECT_EQ(f.font.mCellX, static_cast<s32>(65534u * 65535u));
    EXPECT_EQ(f.font.mCellY, 0);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(rec_.images.size(), 1u);
}

TEST(FontOpen, LengthBoundsWhatIsRead) {
    FontFile f(kFont);
    // Only the header and the INF1 inside the length: no maps, widths or pages.
    ASSERT_TRUE(f.open(64));
    EXPECT_EQ(f.font.mMapBlockNum, 0);
    EXPECT_EQ(f.font.mGlyphBlockNum, 0);
    EXPECT_EQ(f.font.getFontCode('A'), 1);
    EXPECT_EQ(f.font.getCellWidth(), 12);
    EXPECT_FALSE(f.open(16));
    // Without a length the header's file size bounds it.
    ASSERT_TRUE(f.open(0));
    EXPECT_EQ(f.font.mMapBlockNum, 4);
}

std::vector<std::string> all_descriptions() {
    std::vector<std::string> all = {kFont,     kTwoPages,  kTwoByteFont,  kSjisFull, kSjisHalf,
                                    kMapOrder, kSmallBlock, kUnknownBlock, kFarCells, kOddBlocks};
    for (const Damage& d : kDamage) all.push_back(d.json);
    for (const PageCase& c : kPages) all.push_back(c.json);
    return all;
}

}  // namespace
