// Console texture decoding, checked against small encoders written here: each
// test image is made of raw texel values, packed into the console's tiled,
// big-endian layout and decoded; every texel must come back as the value's
// expansion.
#include "pc_gx_texture.h"

#include "pc_gx_state.h"
#include "pc_gx_texdecode_internal.h"
#include "texdecode_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RGBA {
    u8 r, g, b, a;
    bool operator==(const RGBA& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};
std::ostream& operator<<(std::ostream& os, const RGBA& c) {
    return os << "(" << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a) << ")";
}

using Raw = std::function<u32(int x, int y)>;

struct Layout {
    int bits, tw, th;
};

Layout layout_of(s32 fmt) {
    switch (fmt) {
    case GX_TF_I4: case GX_TF_C4: return {4, 8, 8};
    case GX_TF_I8: case GX_TF_IA4: case GX_TF_C8: return {8, 8, 4};
    case GX_TF_IA8: case GX_TF_RGB565: case GX_TF_RGB5A3: return {16, 4, 4};
    case GX_TF_RGBA8: return {32, 4, 4};
    }
    return {0, 0, 0};
}

// Packs raw texel values into tiles. Texels outside the image are packed too
// (with whatever raw gives there), as the console stores whole tiles.
std::vector<u8> encode(s32 fmt, int w, int h, const Raw& raw) {
    const Layout l = layout_of(fmt);
    std::vector<u8> out;
    for (int ty = 0; ty < (h + l.th - 1) / l.th; ty++) {
        for (int tx = 0; tx < (w + l.tw - 1) / l.tw; tx++) {
            std::vector<u32> t;
            for (int y = 0; y < l.th; y++)
                for (int x = 0; x < l.tw; x++) t.push_back(raw(tx * l.tw + x, ty * l.th + y));
            if (l.bits == 4) {
                for (size_t i = 0; i < t.size(); i += 2) out.push_back(u8((t[i] & 15) << 4 | (t[i + 1] & 15)));
            } else if (l.bits == 8) {
                for (u32 v : t) out.push_back(u8(v));
            } else if (l.bits == 16) {
                for (u32 v : t) { out.push_back(u8(v >> 8)); out.push_back(u8(v)); }
            } else {  // RGBA8 as 0xAARRGGBB: (alpha, red) pairs, then (green, blue) pairs
                for (u32 v : t) { out.push_back(u8(v >> 24)); out.push_back(u8(v >> 16)); }
                for (u32 v : t) { out.push_back(u8(v >> 8)); out.push_back(u8(v)); }
            }
        }
    }
    return out;
}

u8 e4(u32 v) { return u8(v * 17); }
u8 e5(u32 v) { return u8(v * 255 / 31); }
u8 e6(u32 v) { return u8(v * 255 / 63); }
u8 e3(u32 v) { return u8(v * 255 / 7); }

RGBA rgb565(u32 v) { return {e5(v >> 11), e6(v >> 5 & 63), e5(v & 31), 255}; }
RGBA rgb5a3(u32 v) {
    if (v & 0x8000) return {e5(v >> 10 & 31), e5(v >> 5 & 31), e5(v & 31), 255};
    return {e4(v >> 8 & 15), e4(v >> 4 & 15), e4(v & 15), e3(v >> 12 & 7)};
}

// What one raw value of a direct format looks like decoded.
RGBA expand(s32 fmt, u32 v) {
    switch (fmt) {
    case GX_TF_I4: return {e4(v), e4(v), e4(v), e4(v)};
    case GX_TF_I8: return {u8(v), u8(v), u8(v), u8(v)};
    case GX_TF_IA4: return {e4(v & 15), e4(v & 15), e4(v & 15), e4(v >> 4)};
    case GX_TF_IA8: return {u8(v), u8(v), u8(v), u8(v >> 8)};
    case GX_TF_RGB565: return rgb565(v);
    case GX_TF_RGB5A3: return rgb5a3(v);
    case GX_TF_RGBA8: return {u8(v >> 16), u8(v >> 8), u8(v), u8(v >> 24)};
    }
    return {0, 0, 0, 0};
}

u32 value_mask(s32 fmt) {
    const int bits = layout_of(fmt).bits;
    return bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
}

std::vector<RGBA> decode(const std::vector<u8>& src, int w, int h, s32 fmt, const u8* pal = nullptr) {
    std::vector<RGBA> out(size_t(w) * h, RGBA{1, 2, 3, 4});
    pc_gx_tex_decode(src.data(), src.size(), w, h, fmt, pal, reinterpret_cast<u8*>(out.data()));
    return out;
}

Raw random_raw(s32 fmt, unsigned seed) {
    auto vals = std::make_shared<std::mt19937>(seed);
    const u32 mask = value_mask(fmt);
    auto table = std::make_shared<std::vector<u32>>(64 * 64);
    for (u32& v : *table) v = (*vals)() & mask;
    return [table](int x, int y) { return (*table)[size_t(y) * 64 + x]; };
}

// --- Direct formats round trip ---------------------------------------------

struct Case {
    s32 fmt;
    int w, h;
};

class DirectFormats : public ::testing::TestWithParam<Case> {};

TEST_P(DirectFormats, EveryTexelComesBackAsItsExpansion) {
    const Case c = GetParam();
    const Raw raw = random_raw(c.fmt, unsigned(c.fmt * 1000 + c.w * 37 + c.h));
    const std::vector<u8> src = encode(c.fmt, c.w, c.h, raw);
    ASSERT_EQ(src.size(), pc_gx_tex_tiled_size(c.fmt, c.w, c.h));
    const std::vector<RGBA> out = decode(src, c.w, c.h, c.fmt);
    for (int y = 0; y < c.h; y++)
        for (int x = 0; x < c.w; x++)
            ASSERT_EQ(out[size_t(y) * c.w + x], expand(c.fmt, raw(x, y))) << "texel " << x << "," << y;
}

std::vector<Case> direct_cases() {
    std::vector<Case> v;
    for (s32 f : {GX_TF_I4, GX_TF_I8, GX_TF_IA4, GX_TF_IA8, GX_TF_RGB565, GX_TF_RGB5A3, GX_TF_RGBA8})
        for (auto wh : {std::pair{8, 8}, {1, 1}, {4, 4}, {13, 7}, {32, 16}, {64, 3}})
            v.push_back({f, wh.first, wh.second});
    return v;
}
INSTANTIATE_TEST_SUITE_P(All, DirectFormats, ::testing::ValuesIn(direct_cases()));

// --- Single values with known results --------------------------------------

struct Known {
    s32 fmt;
    u32 raw;
    RGBA want;
};

TEST(TexDecode, KnownValues) {
    const Known cases[] = {
        {GX_TF_RGB565, 0xFFFF, {255, 255, 255, 255}},
        {GX_TF_RGB565, 0x8400, {131, 129, 0, 255}},  // 5-bit 16 -> 131, 6-bit 32 -> 129
        {GX_TF_RGB5A3, 0x7000, {0, 0, 0, 255}},
        {GX_TF_RGB5A3, 0x0F00, {255, 0, 0, 0}},
        {GX_TF_RGB5A3, 0xC000, {131, 0, 0, 255}},  // 5-bit 16 truncates to 131, not 132
        {GX_TF_RGB5A3, 0x3ABC, {170, 187, 204, 109}},
        {GX_TF_I4, 0xA, {170, 170, 170, 170}},
        {GX_TF_IA4, 0x5A, {170, 170, 170, 85}},
        {GX_TF_IA8, 0x8040, {0x40, 0x40, 0x40, 0x80}},
        {GX_TF_RGBA8, 0x11223344, {0x22, 0x33, 0x44, 0x11}},
    };
    for (const Known& k : cases) {
        const std::vector<u8> src = encode(k.fmt, 1, 1, [&](int, int) { return k.raw; });
        EXPECT_EQ(decode(src, 1, 1, k.fmt)[0], k.want) << "format " << k.fmt << " value " << std::hex << k.raw;
    }
}

// --- Sizes -----------------------------------------------------------------

TEST(TexDecode, SmallTextureReadsOneWholeTileAndWritesOnlyItsTexels) {
    // A 4 x 4 I4 texture is one 8 x 8 tile of 32 bytes; only its top-left
    // quarter is written.
    EXPECT_EQ(pc_gx_tex_tiled_size(GX_TF_I4, 4, 4), 32u);
    std::vector<u8> src(32);
    for (int i = 0; i < 32; i++) src[i] = u8(i * 7);
    const auto raw = [&](int x, int y) { return u32(src[(y * 8 + x) / 2] >> ((x & 1) ? 0 : 4) & 15); };
    const std::vector<RGBA> out = decode(src, 4, 4, GX_TF_I4);
    ASSERT_EQ(out.size(), 16u);
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(out[y * 4 + x], expand(GX_TF_I4, raw(x, y)));
}

TEST(TexDecode, TiledSizes) {
    struct S { s32 fmt; int w, h; u64 bytes; };
    const S cases[] = {
        {GX_TF_I4, 8, 8, 32}, {GX_TF_I4, 9, 8, 64}, {GX_TF_I8, 8, 5, 64}, {GX_TF_IA8, 5, 5, 128},
        {GX_TF_RGBA8, 4, 4, 64}, {GX_TF_RGBA8, 8, 8, 256}, {GX_TF_CMPR, 16, 16, 128}, {GX_TF_C8, 1, 1, 32},
        {GX_TF_C14X2, 8, 8, 0}, {GX_TF_I8, 0, 8, 0},
    };
    for (const S& s : cases) EXPECT_EQ(pc_gx_tex_tiled_size(s.fmt, s.w, s.h), s.bytes) << s.fmt << " " << s.w << "x" << s.h;
    EXPECT_EQ(pc_gx_tex_bits_per_texel(GX_TF_CMPR), 4u);
    EXPECT_EQ(pc_gx_tex_bits_per_texel(GX_TF_RGB5A3), 16u);
    EXPECT_EQ(pc_gx_tex_bits_per_texel(GX_TF_RGBA8), 32u);
    EXPECT_EQ(pc_gx_tex_bits_per_texel(GX_TF_C14X2), 8u);
}

// The source sits at the very end of its allocation, so a read past it is a
// heap overflow the sanitizer reports.
TEST(TexDecode, ShortBufferDecodesOnlyTheWholeTilesItHolds) {
    for (s32 fmt : {s32(GX_TF_I4), s32(GX_TF_I8), s32(GX_TF_RGB5A3), s32(GX_TF_RGBA8), s32(GX_TF_CMPR), s32(GX_TF_C8)}) {
        const int w = 16, h = 8;
        const u64 full = pc_gx_tex_tiled_size(fmt, w, h);
        std::vector<u8> good(full);
        for (size_t i = 0; i < good.size(); i++) good[i] = u8(i * 37 + 11);
        const std::vector<RGBA> whole = decode(good, w, h, fmt);
        const Layout l = fmt == GX_TF_CMPR ? Layout{4, 8, 8} : layout_of(fmt);
        const u64 tile = l.tw * l.th * l.bits / 8;
        // One byte short of two tiles: the first tile decodes, the rest stays
        // transparent black.
        std::vector<u8> shortbuf(good.begin(), good.begin() + std::ptrdiff_t(2 * tile - 1));
        const std::vector<RGBA> part = decode(shortbuf, w, h, fmt);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const bool first_tile = x < l.tw && y < l.th;
                const RGBA want = first_tile ? whole[y * w + x] : RGBA{0, 0, 0, 0};
                ASSERT_EQ(part[y * w + x], want) << "format " << fmt << " texel " << x << "," << y;
            }
        std::vector<u8> none;
        for (const RGBA& c : decode(none, w, h, fmt)) ASSERT_EQ(c, (RGBA{0, 0, 0, 0}));
    }
}

TEST(TexDecode, UnsupportedFormatsAreTransparentBlackAtFullSize) {
    std::vector<u8> src(4096, 0xAB);
    for (s32 fmt : {s32(GX_TF_C14X2), 7, 15, 0x27}) {
        const std::vector<RGBA> out = decode(src, 12, 10, fmt);
        ASSERT_EQ(out.size(), 120u);
        for (const RGBA& c : out) ASSERT_EQ(c, (RGBA{0, 0, 0, 0})) << "format " << fmt;
    }
}

// --- CMPR ------------------------------------------------------------------

std::vector<u8> cmpr_block(u16 c0, u16 c1, const u8 rows[4]) {
    return {u8(c0 >> 8), u8(c0), u8(c1 >> 8), u8(c1), rows[0], rows[1], rows[2], rows[3]};
}

TEST(TexDecode, CmprPaletteModes) {
    struct C { u16 c0, c1; RGBA e[4]; };
    const C cases[] = {
        // c0 > c1: four colours, thirds truncated.
        {0xF800, 0x001F, {{255, 0, 0, 255}, {0, 0, 255, 255}, {170, 0, 85, 255}, {85, 0, 170, 255}}},
        // c0 < c1: three colours and transparent black.
        {0x001F, 0xF800, {{0, 0, 255, 255}, {255, 0, 0, 255}, {127, 0, 127, 255}, {0, 0, 0, 0}}},
        // c0 == c1 is the three-colour mode too.
        {0x07E0, 0x07E0, {{0, 255, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}, {0, 0, 0, 0}}},
    };
    // Row r, texel n uses index (r + n) & 3, so every index appears in every row.
    const u8 rows[4] = {0x1B, 0x6C, 0xB1, 0xC6};
    for (const C& c : cases) {
        std::vector<u8> src;
        for (int b = 0; b < 4; b++) {
            auto blk = cmpr_block(c.c0, c.c1, rows);
            src.insert(src.end(), blk.begin(), blk.end());
        }
        const std::vector<RGBA> out = decode(src, 8, 8, GX_TF_CMPR);
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                ASSERT_EQ(out[y * 8 + x], c.e[((y & 3) + (x & 3)) & 3]) << std::hex << c.c0 << "/" << c.c1 << " at " << std::dec << x << "," << y;
    }
}

TEST(TexDecode, CmprSubBlocksFillQuartersOfTilesInOrder) {
    // Two 8 x 8 tiles side by side; each of the eight 4 x 4 blocks is one
    // solid colour (index 0 everywhere), 5-bit red = block number.
    const u8 zero[4] = {0, 0, 0, 0};
    std::vector<u8> src;
    for (int b = 0; b < 8; b++) {
        auto blk = cmpr_block(u16(b << 11), 0, zero);
        src.insert(src.end(), blk.begin(), blk.end());
    }
    const std::vector<RGBA> out = decode(src, 14, 6, GX_TF_CMPR);  // clipped inside both tiles
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 14; x++) {
            const int tile = x / 8, quarter = (y / 4) * 2 + (x % 8) / 4;
            ASSERT_EQ(out[y * 14 + x].r, e5(u32(tile * 4 + quarter))) << x << "," << y;
        }
}

// --- Palettes --------------------------------------------------------------

std::vector<RGBA> palette(const std::vector<u8>& data, s32 fmt, s32 count, s32 be) {
    std::vector<RGBA> p(256);
    pc_gx_tex_build_palette(data.empty() ? nullptr : data.data(), data.size(), fmt, count, be,
                            reinterpret_cast<u8*>(p.data()));
    return p;
}

RGBA grey(int i) { return {u8(i), u8(i), u8(i), 255}; }

TEST(TexPalette, EntriesByFormatAndByteOrder) {
    struct P { s32 fmt; u8 b0, b1; s32 be; RGBA want; };
    const P cases[] = {
        // IA8: intensity is the first byte in memory whatever the order.
        {GX_TL_IA8, 0x40, 0x80, 1, {0x40, 0x40, 0x40, 0x80}},
        {GX_TL_IA8, 0x40, 0x80, 0, {0x40, 0x40, 0x40, 0x80}},
        {GX_TL_RGB565, 0xF8, 0x00, 1, {255, 0, 0, 255}},
        {GX_TL_RGB565, 0xF8, 0x00, 0, {0, 28, 197, 255}},  // host order: 0x00F8
        {GX_TL_RGB5A3, 0x0F, 0x00, 1, {255, 0, 0, 0}},
        {GX_TL_RGB5A3, 0x00, 0x0F, 0, {255, 0, 0, 0}},
    };
    for (const P& c : cases)
        EXPECT_EQ(palette({c.b0, c.b1}, c.fmt, 1, c.be)[0], c.want) << "format " << c.fmt << " be " << c.be;
}

TEST(TexPalette, EntriesBeyondCountOrDataKeepTheGreyRamp) {
    std::vector<u8> data(8, 0xFF);  // four entries of RGB5A3 white
    const RGBA white{255, 255, 255, 255};
    // Count 2 of 4 available.
    auto p = palette(data, GX_TL_RGB5A3, 2, 1);
    EXPECT_EQ(p[1], white);
    EXPECT_EQ(p[2], grey(2));
    // Count 300 but only 8 bytes: four entries read, nothing past the data.
    p = palette(data, GX_TL_RGB5A3, 300, 1);
    EXPECT_EQ(p[3], white);
    EXPECT_EQ(p[4], grey(4));
    EXPECT_EQ(p[255], grey(255));
    // No data or no count: the whole ramp.
    for (const auto& q : {palette({}, GX_TL_RGB5A3, 4, 1), palette(data, GX_TL_RGB5A3, 0, 1)})
        for (int i = 0; i < 256; i++) ASSERT_EQ(q[i], grey(i));
}

TEST(TexPalette, IndexedFormatsLookUpThePalette) {
    // Entry i of the palette: RGB5A3 opaque with blue = i & 31 and red = i >> 3 & 31.
    std::vector<u8> pal_data;
    for (int i = 0; i < 256; i++) {
        const u16 v = u16(0x8000 | ((i >> 3) & 31) << 10 | (i & 31));
        pal_data.push_back(u8(v >> 8));
        pal_data.push_back(u8(v));
    }
    std::vector<RGBA> pal = palette(pal_data, GX_TL_RGB5A3, 256, 1);
    for (s32 fmt : {s32(GX_TF_C4), s32(GX_TF_C8)}) {
        const Raw raw = random_raw(fmt == GX_TF_C4 ? GX_TF_I4 : GX_TF_I8, unsigned(fmt));
        const std::vector<u8> src = encode(fmt, 11, 9, raw);
        const auto out = decode(src, 11, 9, fmt, reinterpret_cast<const u8*>(pal.data()));
        const auto ramp = decode(src, 11, 9, fmt);  // empty slot: the grey ramp
        for (int y = 0; y < 9; y++)
            for (int x = 0; x < 11; x++) {
                ASSERT_EQ(out[y * 11 + x], pal[raw(x, y)]);
                ASSERT_EQ(ramp[y * 11 + x], grey(int(raw(x, y))));
            }
    }
}

// The child also marks a slot as host order, as the display-list emulator
// does after converting a palette: with big-endian forced the slot still
// reads big-endian.
TEST(TexPalette, ForcedBigEndianIsReadFromTheEnvironmentOnce) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    struct E { const char* value; int forced; };
    const E cases[] = {{"Big", 1}, {"b", 1}, {"little", 0}, {"", 0}, {nullptr, 0}};
    for (const E& e : cases) {
        EXPECT_EXIT(
            {
                if (e.value) setenv("PC_GX_TLUT_MODE", e.value, 1); else unsetenv("PC_GX_TLUT_MODE");
                const s32 first = pc_gx_tlut_force_be();
                setenv("PC_GX_TLUT_MODE", e.forced ? "little" : "B", 1);  // later changes are not seen
                if (first != pc_gx_tlut_force_be()) std::exit(99);
                pc_gx_tlut_set_native_le(3);
                std::exit(g_gx.tlut[3].big_endian == first ? 10 + first : 98);
            },
            ::testing::ExitedWithCode(10 + e.forced), "")
            << (e.value ? e.value : "(unset)");
    }
}


// --- Against the first decoder ---------------------------------------------

// Decodes through the decoder as callers see it and through every
// instruction-set variant this processor runs; each must give the
// reference's bytes.
void expect_same_as_reference(const std::vector<u8>& src, int w, int h, s32 fmt, const u8* pal,
                              const std::string& what) {
    std::vector<u8> want(size_t(w) * h * 4, 0xCD);
    texdecode_reference::decode(src.data(), src.size(), w, h, fmt, pal, want.data());
    std::vector<u8> got(want.size(), 0xCD);
    pc_gx_tex_decode(src.data(), src.size(), w, h, fmt, pal, got.data());
    ASSERT_EQ(want, got) << what;
    for (s32 path = 0; path < PC_GX_TEX_PATHS; path++) {
        if (!pc_gx_tex_path_supported(path)) continue;
        std::fill(got.begin(), got.end(), 0xCD);
        pc_gx_tex_decode_path(path, src.data(), src.size(), w, h, fmt, pal, got.data());
        ASSERT_EQ(want, got) << what << ", variant " << path;
    }
}

// The decoder writes whole tiles straight into the output rows; the first
// one went through a tile buffer. Random data of every format, sizes cut by
// tiles on either edge, short buffers and both palettes must give the same
// bytes, and every texel must be written (the output starts as garbage).
TEST(TexDecode, SameBytesAsTheReferenceDecoder) {
    for (s32 path = 0; path < PC_GX_TEX_PATHS; path++)
        if (!pc_gx_tex_path_supported(path))
            std::printf("note: this processor cannot run decoder variant %d; it is not compared\n", int(path));
    std::mt19937 rng(20261214);
    const s32 formats[] = {GX_TF_I4, GX_TF_I8, GX_TF_IA4, GX_TF_IA8, GX_TF_RGB565, GX_TF_RGB5A3,
                           GX_TF_RGBA8, GX_TF_C4, GX_TF_C8, GX_TF_CMPR, GX_TF_C14X2};
    // Widths of 30 and 41 leave whole tiles beyond the wider variants'
    // groups of two or four tiles.
    const std::pair<int, int> sizes[] = {{1, 1}, {4, 4}, {8, 8}, {7, 5}, {9, 3}, {16, 16}, {33, 17}, {30, 12}, {41, 9}, {64, 40}, {100, 61}};
    std::vector<u8> pal(256 * 4);
    for (u8& b : pal) b = u8(rng());
    for (s32 fmt : formats)
        for (auto [w, h] : sizes)
            for (int cut = 0; cut < 3; cut++) {
                const u64 full = pc_gx_tex_tiled_size(fmt, w, h);
                // Whole data, one byte short, and about half.
                const u64 size = cut == 0 ? full : cut == 1 ? (full ? full - 1 : 0) : full / 2 + 3;
                std::vector<u8> src(size);
                for (u8& b : src) b = u8(rng());
                for (const u8* p : {static_cast<const u8*>(nullptr), static_cast<const u8*>(pal.data())}) {
                    std::ostringstream what;
                    what << "format " << fmt << " " << w << "x" << h << " size " << size << (p ? " with palette" : "");
                    expect_same_as_reference(src, w, h, fmt, p, what.str());
                    if (HasFatalFailure()) return;
                }
            }
    // Every 16-bit value once, for the formats whose texels are computed
    // from 16-bit words (and every CMPR end-point pair with c1 = ~c0 and
    // c1 = c0 + 1, both modes).
    std::vector<u8> all(65536 * 2);
    for (u32 v = 0; v < 65536; v++) {
        all[2 * v] = u8(v >> 8);
        all[2 * v + 1] = u8(v);
    }
    for (s32 fmt : {s32(GX_TF_IA8), s32(GX_TF_RGB565), s32(GX_TF_RGB5A3), s32(GX_TF_CMPR)}) {
        std::vector<u8> src = all;
        if (fmt == GX_TF_CMPR)
            for (u32 blk = 0; blk < src.size() / 8; blk++) {
                const u32 c0 = blk * 7 & 0xFFFF, c1 = blk & 1 ? ~c0 & 0xFFFF : (c0 + 1) & 0xFFFF;
                src[8 * blk] = u8(c0 >> 8), src[8 * blk + 1] = u8(c0), src[8 * blk + 2] = u8(c1 >> 8),
                src[8 * blk + 3] = u8(c1);
            }
        const int w = 256, h = fmt == GX_TF_CMPR ? 512 : 256;
        expect_same_as_reference(src, w, h, fmt, nullptr, "format " + std::to_string(fmt) + ", every value");
        if (HasFatalFailure()) return;
    }
}

}  // namespace
