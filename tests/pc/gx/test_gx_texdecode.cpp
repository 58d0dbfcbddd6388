// Console texture decoding, checked against small encoders written here: each
// test image is made of raw texel values, packed into the console's tiled,
// big-endian layout and decoded; every texel must come back as the value's
// expansion. Random data of every format, cut sizes and short buffers are
// checked against a decoder written apart, in Python, from the formats'
// descriptions.
#include "pc_gx_texture.h"

#include "pc_gx_state.h"
#include "pc_gx_texdecode_internal.h"
#include "pi_test.h"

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


// --- Against an independent decoder -----------------------------------------

// tools/texdecode_oracle.py decodes texel by texel from the formats' own
// descriptions, sharing nothing with the decoder but the promises of its
// interface (whole tiles only, the grey ramp without a palette).
//
// Where the formats leave a choice, the oracle is told the one this decoder
// makes. Bit replication, the usual reading, gives one more than the
// decoder for some values (see ConventionsAgainstThePublicReading).
const std::vector<std::string> kDecoderRules = {
    "--expand", "scale",      // n-bit channels as v * 255 / (2^n - 1), rounded down
    "--blend", "floor",       // CMPR's thirds and half rounded down
    "--ia8-palette", "bytes",  // IA8 palette entries: intensity, then alpha, in memory
};

const char* oracle_format(s32 fmt) {
    switch (fmt) {
    case GX_TF_I4: return "I4";
    case GX_TF_I8: return "I8";
    case GX_TF_IA4: return "IA4";
    case GX_TF_IA8: return "IA8";
    case GX_TF_RGB565: return "RGB565";
    case GX_TF_RGB5A3: return "RGB5A3";
    case GX_TF_RGBA8: return "RGBA8";
    case GX_TF_C4: return "C4";
    case GX_TF_C8: return "C8";
    case GX_TF_CMPR: return "CMPR";
    }
    return nullptr;  // not decoded: transparent black
}

struct OracleJob {
    s32 fmt;
    int w, h;
    std::vector<u8> src;
    std::string palette_kind;  // "" for none, else as the oracle names it
    std::vector<u8> palette;
};

// Every job's expected texels from one run of the oracle (starting Python
// costs more than decoding a test's textures). Formats the decoder does not
// decode expect transparent black without asking.
std::vector<std::vector<u8>> oracle_decode(const std::vector<OracleJob>& jobs,
                                           const std::vector<std::string>& rules = kDecoderRules) {
    std::vector<std::vector<u8>> want(jobs.size());
    pi_test::ScratchDir dir;
    std::string list;
    for (size_t i = 0; i < jobs.size(); i++) {
        const OracleJob& j = jobs[i];
        const char* name = oracle_format(j.fmt);
        if (!name) {
            want[i].assign(size_t(j.w) * j.h * 4, 0);
            continue;
        }
        const std::string n = std::to_string(i);
        pi_test::write_file("src" + n, j.src);
        list += std::string(name) + " " + std::to_string(j.w) + " " + std::to_string(j.h) + " src" + n + " out" + n;
        if (!j.palette_kind.empty()) {
            pi_test::write_file("pal" + n, j.palette);
            list += " " + j.palette_kind + ":pal" + n;
        }
        list += "\n";
    }
    pi_test::write_text("jobs.txt", list);
    std::vector<std::string> args = rules;
    args.push_back("jobs.txt");
    EXPECT_EQ(pi_test::run_tool("texdecode_oracle.py", args), 0);
    for (size_t i = 0; i < jobs.size(); i++)
        if (oracle_format(jobs[i].fmt)) want[i] = pi_test::read_file("out" + std::to_string(i));
    return want;
}

// The first texel where two decodings differ, for a readable failure.
std::string first_difference(const std::vector<u8>& want, const std::vector<u8>& got, int w) {
    if (want.size() != got.size()) return "sizes " + std::to_string(want.size()) + " and " + std::to_string(got.size());
    for (size_t i = 0; i < want.size(); i += 4)
        if (std::memcmp(&want[i], &got[i], 4) != 0) {
            std::ostringstream os;
            const size_t t = i / 4;
            os << "first at texel " << t % size_t(w) << "," << t / size_t(w) << ": want "
               << RGBA{want[i], want[i + 1], want[i + 2], want[i + 3]} << ", got "
               << RGBA{got[i], got[i + 1], got[i + 2], got[i + 3]};
            return os.str();
        }
    return "none";
}

// Decodes through the decoder as callers see it and through every
// instruction-set variant this processor runs; each must give want's bytes
// and write every texel (the output starts as garbage).
void expect_decodes_to(const std::vector<u8>& want, const std::vector<u8>& src, int w, int h, s32 fmt, const u8* pal,
                       const std::string& what) {
    ASSERT_EQ(want.size(), size_t(w) * h * 4) << what << ": the oracle gave no texels";
    std::vector<u8> got(want.size(), 0xCD);
    pc_gx_tex_decode(src.data(), src.size(), w, h, fmt, pal, got.data());
    ASSERT_TRUE(want == got) << what << ": " << first_difference(want, got, w);
    for (s32 path = 0; path < PC_GX_TEX_PATHS; path++) {
        if (!pc_gx_tex_path_supported(path)) continue;
        std::fill(got.begin(), got.end(), 0xCD);
        pc_gx_tex_decode_path(path, src.data(), src.size(), w, h, fmt, pal, got.data());
        ASSERT_TRUE(want == got) << what << ", variant " << path << ": " << first_difference(want, got, w);
    }
}

// Random data of every format, sizes cut by tiles on either edge, short
// buffers, and for the indexed formats no palette or a random one.
TEST(TexDecode, SameBytesAsTheOracle) {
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
    std::vector<OracleJob> jobs;
    for (s32 fmt : formats)
        for (auto [w, h] : sizes)
            for (int cut = 0; cut < 3; cut++) {
                const u64 full = pc_gx_tex_tiled_size(fmt, w, h);
                // Whole data, one byte short, and about half.
                const u64 size = cut == 0 ? full : cut == 1 ? (full ? full - 1 : 0) : full / 2 + 3;
                std::vector<u8> src(size);
                for (u8& b : src) b = u8(rng());
                jobs.push_back({fmt, w, h, src, "", {}});
                jobs.push_back({fmt, w, h, src, "rgba", pal});
            }
    // Every 16-bit value once, for the formats whose texels are computed
    // from 16-bit words. CMPR blocks take c1 = ~c0 (either mode), c0 + 1 and
    // c0 (the three-colour mode, at its edge for equal end points). Each is
    // decoded whole and cut by one texel on the right and at the bottom, so
    // that the tiles on those edges go through the buffered path.
    std::vector<u8> all(65536 * 2);
    for (u32 v = 0; v < 65536; v++) {
        all[2 * v] = u8(v >> 8);
        all[2 * v + 1] = u8(v);
    }
    for (s32 fmt : {s32(GX_TF_IA8), s32(GX_TF_RGB565), s32(GX_TF_RGB5A3), s32(GX_TF_CMPR)}) {
        std::vector<u8> src = all;
        if (fmt == GX_TF_CMPR)
            for (u32 blk = 0; blk < src.size() / 8; blk++) {
                const u32 c0 = blk * 7 & 0xFFFF;
                const u32 c1 = blk & 1 ? ~c0 & 0xFFFF : blk & 2 ? c0 : (c0 + 1) & 0xFFFF;
                src[8 * blk] = u8(c0 >> 8), src[8 * blk + 1] = u8(c0), src[8 * blk + 2] = u8(c1 >> 8),
                src[8 * blk + 3] = u8(c1);
            }
        const int h = fmt == GX_TF_CMPR ? 1024 : 256;
        jobs.push_back({fmt, 256, h, src, "", {}});
        jobs.push_back({fmt, 255, h - 1, src, "", {}});
    }
    const std::vector<std::vector<u8>> want = oracle_decode(jobs);
    for (size_t i = 0; i < jobs.size(); i++) {
        const OracleJob& j = jobs[i];
        std::ostringstream what;
        what << "format " << j.fmt << " " << j.w << "x" << j.h << " size " << j.src.size()
             << (j.palette.empty() ? "" : " with palette");
        expect_decodes_to(want[i], j.src, j.w, j.h, j.fmt, j.palette.empty() ? nullptr : j.palette.data(), what.str());
        if (HasFatalFailure()) return;
    }
}

// Indexed textures with palettes of each palette format in either byte
// order, built as the texture cache builds them; some entries past the
// palette's end, so the grey ramp shows too.
TEST(TexPalette, IndexedFormatsMatchTheOracleForEveryPaletteFormat) {
    struct P { s32 tlut; const char* kind; };
    const P kinds[] = {{GX_TL_IA8, "ia8"}, {GX_TL_RGB565, "rgb565"}, {GX_TL_RGB5A3, "rgb5a3"}};
    std::mt19937 rng(7151);
    std::vector<OracleJob> jobs;
    std::vector<std::vector<u8>> built;
    for (const P& k : kinds)
        for (s32 be : {1, 0})
            for (s32 fmt : {s32(GX_TF_C4), s32(GX_TF_C8)}) {
                const int entries = fmt == GX_TF_C4 ? 12 : 240;
                std::vector<u8> tlut(size_t(entries) * 2);
                for (u8& b : tlut) b = u8(rng());
                std::vector<u8> rgba(256 * 4);
                pc_gx_tex_build_palette(tlut.data(), tlut.size(), k.tlut, entries, be, rgba.data());
                built.push_back(rgba);
                std::vector<u8> src(pc_gx_tex_tiled_size(fmt, 19, 13));
                for (u8& b : src) b = u8(rng());
                jobs.push_back({fmt, 19, 13, src, std::string(k.kind) + (be ? "" : "-le"), tlut});
            }
    const std::vector<std::vector<u8>> want = oracle_decode(jobs);
    for (size_t i = 0; i < jobs.size(); i++) {
        const OracleJob& j = jobs[i];
        expect_decodes_to(want[i], j.src, j.w, j.h, j.fmt, built[i].data(),
                          "format " + std::to_string(j.fmt) + ", " + j.palette_kind + " palette");
        if (HasFatalFailure()) return;
    }
}

// Worked by hand: where the decoder's rounding or byte order differs from
// the usual reading of the formats, the oracle gives either on request and
// the decoder gives its own.
TEST(TexDecode, ConventionsAgainstThePublicReading) {
    struct C {
        const char* what;
        s32 fmt;
        std::vector<u8> src;  // one tile
        const char* palette_kind;  // the oracle's name for the palette's format
        s32 tlut;
        std::vector<u8> palette;   // entries as stored
        RGBA usual, decoder;       // the top-left texel
    };
    const std::vector<u8> no_palette;
    // A CMPR tile whose top-left block has the given end points and uses
    // index i for its top-left texel.
    const auto cmpr = [](u16 c0, u16 c1, u8 i) {
        std::vector<u8> t(32);
        t[0] = u8(c0 >> 8), t[1] = u8(c0), t[2] = u8(c1 >> 8), t[3] = u8(c1), t[4] = u8(i << 6);
        return t;
    };
    const auto padded = [](std::vector<u8> head) {
        head.resize(32);
        return head;
    };
    const C cases[] = {
        // 5-bit 16 replicated is 10000100 = 132, 6-bit 32 is 10000010 = 130;
        // 16 * 255 / 31 = 131.6, 32 * 255 / 63 = 129.5.
        {"RGB565 0x8410", GX_TF_RGB565, padded({0x84, 0x10}), "", 0, no_palette,
         {132, 130, 132, 255}, {131, 129, 131, 255}},
        // 3-bit alpha 2 replicated is 01001001 = 73; 2 * 255 / 7 = 72.9.
        {"RGB5A3 0x2F00", GX_TF_RGB5A3, padded({0x2F, 0x00}), "", 0, no_palette, {255, 0, 0, 73}, {255, 0, 0, 72}},
        // Four colours: red 255 and 8 (5-bit 1); a third of the way from
        // 255 to 8 is (2 * 255 + 8) / 3 = 172.7.
        {"CMPR thirds", GX_TF_CMPR, cmpr(0xF800, 0x0800, 2), "", 0, no_palette, {173, 0, 0, 255}, {172, 0, 0, 255}},
        // Three colours: half way between red 0 and 255 is 127.5.
        {"CMPR half", GX_TF_CMPR, cmpr(0x0000, 0xF800, 2), "", 0, no_palette, {128, 0, 0, 255}, {127, 0, 0, 255}},
        // An IA8 palette entry stored as 40 80: as a 16-bit IA8 value,
        // alpha 0x40 and intensity 0x80.
        {"IA8 palette 40 80", GX_TF_C8, padded({0}), "ia8", GX_TL_IA8, {0x40, 0x80},
         {0x80, 0x80, 0x80, 0x40}, {0x40, 0x40, 0x40, 0x80}},
    };
    std::vector<OracleJob> jobs;
    for (const C& c : cases) jobs.push_back({c.fmt, 1, 1, c.src, c.palette_kind, c.palette});
    const auto usual = oracle_decode(jobs, {});
    const auto decoder = oracle_decode(jobs);
    for (size_t i = 0; i < jobs.size(); i++) {
        const C& c = cases[i];
        ASSERT_EQ(usual[i].size(), 4u) << c.what;
        ASSERT_EQ(decoder[i].size(), 4u) << c.what;
        EXPECT_EQ((RGBA{usual[i][0], usual[i][1], usual[i][2], usual[i][3]}), c.usual) << c.what;
        EXPECT_EQ((RGBA{decoder[i][0], decoder[i][1], decoder[i][2], decoder[i][3]}), c.decoder) << c.what;
        std::vector<u8> pal(256 * 4);
        if (!c.palette.empty()) pc_gx_tex_build_palette(c.palette.data(), c.palette.size(), c.tlut, 1, 1, pal.data());
        const std::vector<RGBA> got = decode(c.src, 1, 1, c.fmt, c.palette.empty() ? nullptr : pal.data());
        EXPECT_EQ(got[0], c.decoder) << c.what;
    }
}

}  // namespace
