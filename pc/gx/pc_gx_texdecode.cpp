// Console texture formats to RGBA8 rows.
//
// Console textures are stored in tiles (left to right, then top to bottom),
// texels inside a tile row by row, every multi-byte value big-endian. The data
// comes from the disc or from patches, so the decoder is told how many bytes
// it may read and decodes only the tiles that lie wholly inside them.
#include "pc_gx_texture.h"

#include "pc_gx_texdecode_internal.h"

#include <immintrin.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

struct TileShape {
    s32 w, h;   // texels
    s32 bytes;  // storage of one tile; 0 for formats that are not decoded
};

constexpr TileShape tile_shape(s32 format) {
    switch (format) {
    case GX_TF_I4:
    case GX_TF_C4:
    case GX_TF_CMPR:
        return {8, 8, 32};
    case GX_TF_I8:
    case GX_TF_IA4:
    case GX_TF_C8:
        return {8, 4, 32};
    case GX_TF_IA8:
    case GX_TF_RGB565:
    case GX_TF_RGB5A3:
        return {4, 4, 32};
    case GX_TF_RGBA8:
        return {4, 4, 64};
    default:
        return {0, 0, 0};
    }
}

// Channel expansion to 8 bits, each division truncated (5-bit 16 is 131).
template <u32 Bits>
struct Expand {
    u8 v[1u << Bits];
    constexpr Expand() : v() {
        for (u32 i = 0; i < (1u << Bits); i++) v[i] = static_cast<u8>(i * 255 / ((1u << Bits) - 1));
    }
};
constexpr Expand<3> k3;
constexpr Expand<4> k4;
constexpr Expand<5> k5;
constexpr Expand<6> k6;

inline u8 x4(u32 v) { return k4.v[v & 15]; }
inline u8 x5(u32 v) { return k5.v[v & 31]; }
inline u8 x6(u32 v) { return k6.v[v & 63]; }
inline u8 x3(u32 v) { return k3.v[v & 7]; }

inline void put(u8* px, u8 r, u8 g, u8 b, u8 a) {
    px[0] = r;
    px[1] = g;
    px[2] = b;
    px[3] = a;
}

inline void rgb565(u8* px, u32 v) { put(px, x5(v >> 11), x6((v >> 5) & 0x3F), x5(v & 0x1F), 255); }

// Both forms are computed and one picked without a branch: texture data mixes
// them freely, and a mispredicted branch per texel costs more than the work.
inline void rgb5a3(u8* px, u32 v) {
    const u32 opaque = (x5(v >> 10) | x5(v >> 5) << 8 | x5(v) << 16 | 0xFFu << 24);
    const u32 alpha = (x4(v >> 8) | x4(v >> 4) << 8 | x4(v) << 16 | static_cast<u32>(x3(v >> 12)) << 24);
    const u32 mask = 0u - (v >> 15 & 1);
    const u32 rgba = (opaque & mask) | (alpha & ~mask);
    px[0] = static_cast<u8>(rgba);
    px[1] = static_cast<u8>(rgba >> 8);
    px[2] = static_cast<u8>(rgba >> 16);
    px[3] = static_cast<u8>(rgba >> 24);
}

// One CMPR 4 x 4 block of 8 bytes into a tile buffer of stride 8 texels.
void cmpr_block(const u8* b, u8 (*tile)[4], s32 x0, s32 y0) {
    u8 pal[4][4];
    const u32 c0 = pc_be16(b), c1 = pc_be16(b + 2);
    rgb565(pal[0], c0);
    rgb565(pal[1], c1);
    for (s32 c = 0; c < 3; c++) {
        if (c0 > c1) {
            pal[2][c] = static_cast<u8>((2 * pal[0][c] + pal[1][c]) / 3);
            pal[3][c] = static_cast<u8>((2 * pal[1][c] + pal[0][c]) / 3);
        } else {
            pal[2][c] = static_cast<u8>((pal[0][c] + pal[1][c]) / 2);
            pal[3][c] = 0;
        }
    }
    pal[2][3] = 255;
    pal[3][3] = c0 > c1 ? 255 : 0;
    for (s32 row = 0; row < 4; row++) {
        const u8 bits = b[4 + row];
        for (s32 n = 0; n < 4; n++) {
            const u32 idx = (bits >> (6 - 2 * n)) & 3;
            std::memcpy(tile[(y0 + row) * 8 + x0 + n], pal[idx], 4);
        }
    }
}

// Decodes one tile's storage into tile texels (row-major, shape.w wide).
void decode_tile(s32 format, const u8* s, const u8* palette, u8 (*tile)[4]) {
    switch (format) {
    case GX_TF_I4:
        for (s32 i = 0; i < 32; i++) {
            const u8 hi = x4(s[i] >> 4), lo = x4(s[i] & 0xF);
            put(tile[2 * i], hi, hi, hi, hi);
            put(tile[2 * i + 1], lo, lo, lo, lo);
        }
        break;
    case GX_TF_I8:
        for (s32 i = 0; i < 32; i++) put(tile[i], s[i], s[i], s[i], s[i]);
        break;
    case GX_TF_IA4:
        for (s32 i = 0; i < 32; i++) {
            const u8 v = x4(s[i] & 0xF);
            put(tile[i], v, v, v, x4(s[i] >> 4));
        }
        break;
    case GX_TF_IA8:
        for (s32 i = 0; i < 16; i++) put(tile[i], s[2 * i + 1], s[2 * i + 1], s[2 * i + 1], s[2 * i]);
        break;
    case GX_TF_RGB565:
        for (s32 i = 0; i < 16; i++) rgb565(tile[i], pc_be16(s + 2 * i));
        break;
    case GX_TF_RGB5A3:
        for (s32 i = 0; i < 16; i++) rgb5a3(tile[i], pc_be16(s + 2 * i));
        break;
    case GX_TF_RGBA8:
        for (s32 i = 0; i < 16; i++) put(tile[i], s[2 * i + 1], s[32 + 2 * i], s[32 + 2 * i + 1], s[2 * i]);
        break;
    case GX_TF_C4:
        for (s32 i = 0; i < 32; i++) {
            std::memcpy(tile[2 * i], palette + (s[i] >> 4) * 4, 4);
            std::memcpy(tile[2 * i + 1], palette + (s[i] & 0xF) * 4, 4);
        }
        break;
    case GX_TF_C8:
        for (s32 i = 0; i < 32; i++) std::memcpy(tile[i], palette + s[i] * 4, 4);
        break;
    case GX_TF_CMPR:
        cmpr_block(s, tile, 0, 0);
        cmpr_block(s + 8, tile, 4, 0);
        cmpr_block(s + 16, tile, 0, 4);
        cmpr_block(s + 24, tile, 4, 4);
        break;
    default:
        break;
    }
}

// --- Whole tiles straight into the output rows ------------------------------
// Texels are built as 32-bit words (red in the low byte, as the bytes lie in
// memory on this little-endian host) and stored one row of a tile at a time.
static_assert(std::endian::native == std::endian::little, "texel words assume a little-endian host");

inline u32 rd_be16(const u8* p) { return static_cast<u32>(p[0]) << 8 | p[1]; }

// --- SSE2 helpers (part of every x86-64 processor) --------------------------
// Four texels from 16-bit lanes holding red | green << 8 and blue | alpha << 8.
inline void store_rg_ba(u8* dst, __m128i rg, __m128i ba) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpacklo_epi16(rg, ba));
}
inline void store_rg_ba_hi(u8* dst, __m128i rg, __m128i ba) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_unpackhi_epi16(rg, ba));
}
inline __m128i load8(const u8* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i load16(const u8* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
// 16-bit lanes loaded from big-endian storage.
inline __m128i bswap16(__m128i v) { return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8)); }

// Channel expansion to 8 bits with the tables' truncating division, in 16-bit
// lanes: one high multiply of the field, placed at a chosen bit, gives
// v * 255 / (2^n - 1) exactly for every n-bit v (the factors were searched
// for that; the reference-decoder test covers every value).
inline __m128i mulhi(__m128i v, u16 k) { return _mm_mulhi_epu16(v, _mm_set1_epi16(static_cast<short>(k))); }
inline __m128i ex5_at9(__m128i v) { return mulhi(v, 1053); }    // 5 bits at bits 9-13
inline __m128i ex5_at5(__m128i v) { return mulhi(v, 16847); }   // 5 bits at bits 5-9
inline __m128i ex6_at5(__m128i v) { return mulhi(v, 8290); }    // 6 bits at bits 5-10
inline __m128i ex3_at6(__m128i v) { return mulhi(v, 37303); }   // 3 bits at bits 6-8
inline __m128i mask16(__m128i v, u16 m) { return _mm_and_si128(v, _mm_set1_epi16(static_cast<short>(m))); }

// Eight colour values (host order, 16-bit lanes) to eight texels.
inline void rgb565_8(u8* dst0, u8* dst1, __m128i v) {
    const __m128i r = ex5_at9(mask16(_mm_srli_epi16(v, 2), 0x3E00));
    const __m128i g = ex6_at5(mask16(v, 0x07E0));
    const __m128i b = ex5_at5(mask16(_mm_slli_epi16(v, 5), 0x03E0));
    const __m128i rg = _mm_or_si128(r, _mm_slli_epi16(g, 8));
    const __m128i ba = _mm_or_si128(b, _mm_set1_epi16(static_cast<short>(0xFF00)));
    store_rg_ba(dst0, rg, ba);
    store_rg_ba_hi(dst1, rg, ba);
}

inline void rgb5a3_8(u8* dst0, u8* dst1, __m128i v) {
    // Opaque: 1 rrrrr ggggg bbbbb.
    const __m128i orr = ex5_at9(mask16(_mm_srli_epi16(v, 1), 0x3E00));
    const __m128i og = ex5_at5(mask16(v, 0x03E0));
    const __m128i ob = ex5_at5(mask16(_mm_slli_epi16(v, 5), 0x03E0));
    const __m128i org = _mm_or_si128(orr, _mm_slli_epi16(og, 8));
    const __m128i oba = _mm_or_si128(ob, _mm_set1_epi16(static_cast<short>(0xFF00)));
    // Translucent: 0 aaa rrrr gggg bbbb. Red and green go to the low nibbles
    // of their bytes, so one shift-or makes 17 x of both at once.
    const __m128i rg4 = _mm_or_si128(mask16(_mm_srli_epi16(v, 8), 0x000F), mask16(_mm_slli_epi16(v, 4), 0x0F00));
    const __m128i trg = _mm_or_si128(rg4, _mm_slli_epi16(rg4, 4));
    const __m128i b4 = mask16(v, 0x000F);
    const __m128i ta = ex3_at6(mask16(_mm_srli_epi16(v, 6), 0x01C0));
    const __m128i tba = _mm_or_si128(_mm_or_si128(b4, _mm_slli_epi16(b4, 4)), _mm_slli_epi16(ta, 8));
    const __m128i opaque = _mm_srai_epi16(v, 15);  // all ones where the top bit is set
    const __m128i rg = _mm_or_si128(_mm_and_si128(opaque, org), _mm_andnot_si128(opaque, trg));
    const __m128i ba = _mm_or_si128(_mm_and_si128(opaque, oba), _mm_andnot_si128(opaque, tba));
    store_rg_ba(dst0, rg, ba);
    store_rg_ba_hi(dst1, rg, ba);
}

// The four colours of a CMPR block as texels: both RGB565 end points, then
// two thirds of the way between them (c0 > c1), or half way and transparent
// black. Chosen without a branch: the two modes mix freely in real data.
inline void cmpr_palette(u32 c0, u32 c1, u32 pal[4]) {
    // Lanes r, g, b, alpha of c0 then of c1, each field moved to where its
    // expansion multiplier wants it.
    const __m128i v = _mm_setr_epi16(static_cast<short>(c0), static_cast<short>(c0), static_cast<short>(c0), 0,
                                     static_cast<short>(c1), static_cast<short>(c1), static_cast<short>(c1), 0);
    const __m128i red = _mm_and_si128(_mm_srli_epi16(v, 2), _mm_setr_epi16(0x3E00, 0, 0, 0, 0x3E00, 0, 0, 0));
    const __m128i green = _mm_and_si128(v, _mm_setr_epi16(0, 0x07E0, 0, 0, 0, 0x07E0, 0, 0));
    const __m128i blue = _mm_and_si128(_mm_slli_epi16(v, 5), _mm_setr_epi16(0, 0, 0x03E0, 0, 0, 0, 0x03E0, 0));
    const __m128i e = _mm_or_si128(
        _mm_or_si128(_mm_mulhi_epu16(red, _mm_set1_epi16(1053)),
                     _mm_mulhi_epu16(green, _mm_set1_epi16(8290))),
        _mm_or_si128(_mm_mulhi_epu16(blue, _mm_set1_epi16(16847)),
                     _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255)));
    const __m128i swapped = _mm_shuffle_epi32(e, 0x4E);  // c1's lanes, then c0's
    // (2 e0 + e1) / 3 and (2 e1 + e0) / 3; alpha stays 255.
    const __m128i thirds = _mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(e, e), swapped), _mm_set1_epi16(21846));
    // (e0 + e1) / 2, then transparent black.
    const __m128i half = _mm_and_si128(_mm_srli_epi16(_mm_add_epi16(e, swapped), 1),
                                       _mm_setr_epi16(-1, -1, -1, -1, 0, 0, 0, 0));
    const __m128i four = _mm_set1_epi32(c0 > c1 ? -1 : 0);
    const __m128i mid = _mm_or_si128(_mm_and_si128(four, thirds), _mm_andnot_si128(four, half));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pal), _mm_packus_epi16(e, mid));
}

// Sixteen 8-bit values (already expanded) to sixteen grey texels, value in
// every channel, over four destinations of four texels.
inline void grey16(u8* d0, u8* d1, u8* d2, u8* d3, __m128i v) {
    const __m128i lo = _mm_unpacklo_epi8(v, v), hi = _mm_unpackhi_epi8(v, v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d0), _mm_unpacklo_epi16(lo, lo));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d1), _mm_unpackhi_epi16(lo, lo));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d2), _mm_unpacklo_epi16(hi, hi));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d3), _mm_unpackhi_epi16(hi, hi));
}

// dst points at the tile's top-left texel; stride is the output row in bytes.
// Inlined into loops of one format, where the switch folds away.
[[gnu::always_inline]] inline void decode_tile_rows(s32 format, const u8* s, const u32* palette, const u64* pairs, u8* dst, size_t stride) {
    switch (format) {
    case GX_TF_I4: {
        // Two rows of four bytes at a time: nibbles high first, times 17.
        const __m128i m4 = _mm_set1_epi8(15);
        for (s32 r = 0; r < 8; r += 2, s += 8, dst += 2 * stride) {
            const __m128i b = load8(s);
            const __m128i hi = _mm_and_si128(_mm_srli_epi16(b, 4), m4), lo = _mm_and_si128(b, m4);
            __m128i v = _mm_unpacklo_epi8(hi, lo);
            v = _mm_or_si128(_mm_slli_epi16(v, 4), v);
            grey16(dst, dst + 16, dst + stride, dst + stride + 16, v);
        }
        break;
    }
    case GX_TF_I8:
        for (s32 r = 0; r < 4; r += 2, s += 16, dst += 2 * stride)
            grey16(dst, dst + 16, dst + stride, dst + stride + 16, load16(s));
        break;
    case GX_TF_IA4: {
        const __m128i m4 = _mm_set1_epi8(15);
        for (s32 r = 0; r < 4; r++, s += 8, dst += stride) {
            const __m128i b = load8(s);
            __m128i i = _mm_and_si128(b, m4), a = _mm_and_si128(_mm_srli_epi16(b, 4), m4);
            i = _mm_or_si128(_mm_slli_epi16(i, 4), i);
            a = _mm_or_si128(_mm_slli_epi16(a, 4), a);
            const __m128i ii = _mm_unpacklo_epi8(i, i), ia = _mm_unpacklo_epi8(i, a);
            store_rg_ba(dst, ii, ia);
            store_rg_ba_hi(dst + 16, ii, ia);
        }
        break;
    }
    case GX_TF_IA8:
        // Pairs of alpha then intensity; two rows at a time.
        for (s32 r = 0; r < 4; r += 2, s += 16, dst += 2 * stride) {
            const __m128i v = load16(s);
            const __m128i i = _mm_srli_epi16(v, 8);
            const __m128i ii = _mm_or_si128(i, _mm_slli_epi16(i, 8));
            const __m128i ia = _mm_or_si128(i, _mm_slli_epi16(v, 8));
            store_rg_ba(dst, ii, ia);
            store_rg_ba_hi(dst + stride, ii, ia);
        }
        break;
    case GX_TF_RGB565:
        for (s32 r = 0; r < 4; r += 2, s += 16, dst += 2 * stride) rgb565_8(dst, dst + stride, bswap16(load16(s)));
        break;
    case GX_TF_RGB5A3:
        for (s32 r = 0; r < 4; r += 2, s += 16, dst += 2 * stride) rgb5a3_8(dst, dst + stride, bswap16(load16(s)));
        break;
    case GX_TF_RGBA8:
        // Alpha and red pairs in the first 32 bytes, green and blue in the
        // second; two rows at a time.
        for (s32 r = 0; r < 4; r += 2, s += 16, dst += 2 * stride) {
            const __m128i ar = load16(s), gb = load16(s + 32);
            const __m128i rg = _mm_or_si128(_mm_srli_epi16(ar, 8), _mm_slli_epi16(gb, 8));
            const __m128i ba = _mm_or_si128(_mm_srli_epi16(gb, 8), _mm_slli_epi16(ar, 8));
            store_rg_ba(dst, rg, ba);
            store_rg_ba_hi(dst + stride, rg, ba);
        }
        break;
    case GX_TF_C4:
        // pairs: both texels of each byte, made once per texture.
        for (s32 r = 0; r < 8; r++, s += 4, dst += stride) {
            const u64 row[4] = {pairs[s[0]], pairs[s[1]], pairs[s[2]], pairs[s[3]]};
            std::memcpy(dst, row, 32);
        }
        break;
    case GX_TF_C8:
        // Texels are paired into 64-bit stores straight into the row.
        for (s32 r = 0; r < 4; r++, s += 8, dst += stride)
            for (s32 n = 0; n < 8; n += 2) {
                const u64 two = palette[s[n]] | static_cast<u64>(palette[s[n + 1]]) << 32;
                std::memcpy(dst + 4 * n, &two, 8);
            }
        break;
    case GX_TF_CMPR:
        // Four 4 x 4 blocks: top left, top right, bottom left, bottom right.
        for (s32 blk = 0; blk < 4; blk++, s += 8) {
            u32 pal[4];
            cmpr_palette(rd_be16(s), rd_be16(s + 2), pal);
            u8* out = dst + static_cast<size_t>(blk >> 1) * 4 * stride + static_cast<size_t>(blk & 1) * 16;
            for (s32 r = 0; r < 4; r++, out += stride) {
                const u32 bits = s[4 + r];
                const u64 left = pal[bits >> 6] | static_cast<u64>(pal[bits >> 4 & 3]) << 32;
                const u64 right = pal[bits >> 2 & 3] | static_cast<u64>(pal[bits & 3]) << 32;
                std::memcpy(out, &left, 8);
                std::memcpy(out + 8, &right, 8);
            }
        }
        break;
    default:
        break;
    }
}

// --- Rows of whole tiles -----------------------------------------------------
// Tables made once per texture for the CI formats.
struct Tables {
    u32 palette[256];          // the 256 texels
    u64 pairs[256];            // CI4, SSE2: both texels of every byte
    alignas(64) u8 planes[4][256];  // CI8, AVX-512: red, green, blue, alpha of each entry
};

// n whole tiles of one tile row, consecutive in the source, into the output
// rows from dst on.
using RowFn = void (*)(const u8* s, s32 n, const Tables& t, u8* dst, size_t stride);

template <s32 F>
void row_sse2(const u8* s, s32 n, const Tables& tables, u8* dst, size_t stride) {
    constexpr TileShape t = tile_shape(F);
    for (s32 i = 0; i < n; i++, s += t.bytes, dst += t.w * 4)
        decode_tile_rows(F, s, tables.palette, tables.pairs, dst, stride);
}

// --- AVX2 --------------------------------------------------------------------
// Compiled for AVX2 whatever the build's baseline, and only called after the
// processor has been asked. The formats whose SSE2 form is slowest get their
// own rows here; each works on a whole output row of 8 texels (32 bytes) at
// a time where the tile shape allows.
#define PI_AVX2 __attribute__((target("avx2")))

PI_AVX2 inline __m256i set16(u16 v) { return _mm256_set1_epi16(static_cast<short>(v)); }
PI_AVX2 inline __m256i load32(const u8* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
PI_AVX2 inline __m256i load2x16(const u8* lo, const u8* hi) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(load16(lo)), load16(hi), 1);
}
PI_AVX2 inline void store32(u8* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
PI_AVX2 inline __m256i bswap16_shuffle() {
    return _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11,
                            10, 13, 12, 15, 14);
}

struct AlphaOfTop {
    u8 v[16];
    constexpr AlphaOfTop() : v() {
        for (u32 i = 0; i < 16; i++) v[i] = i < 8 ? k3.v[i] : 255;
    }
};
alignas(16) constexpr AlphaOfTop kAlphaOfTopTable;
const u8* const kAlphaOfTop = kAlphaOfTopTable.v;

// Sixteen RGB5A3 values (host order, 16-bit lanes) to red | green << 8 and
// blue | alpha << 8 per lane, with the same expansions as the SSE2 form.
PI_AVX2 inline void rgb5a3_16(__m256i v, __m256i& rg, __m256i& ba) {
    // Opaque: 1 rrrrr ggggg bbbbb.
    const __m256i orr = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_srli_epi16(v, 1), set16(0x3E00)), set16(1053));
    const __m256i og = _mm256_mulhi_epu16(_mm256_and_si256(v, set16(0x03E0)), set16(16847));
    const __m256i ob = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(v, 5), set16(0x03E0)), set16(16847));
    const __m256i org = _mm256_or_si256(orr, _mm256_slli_epi16(og, 8));
    // Translucent: 0 aaa rrrr gggg bbbb; a nibble times 17 is its expansion.
    const __m256i rg4 = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi16(v, 8), set16(0x000F)),
                                        _mm256_and_si256(_mm256_slli_epi16(v, 4), set16(0x0F00)));
    const __m256i trg = _mm256_mullo_epi16(rg4, set16(17));
    const __m256i tb = _mm256_mullo_epi16(_mm256_and_si256(v, set16(0x000F)), set16(17));
    // Alpha of both forms from the top nibble: 3-bit alpha, or 255 with the
    // top bit set; looked up straight into the high byte of each lane.
    const __m256i a = _mm256_shuffle_epi8(_mm256_broadcastsi128_si256(load16(kAlphaOfTop)), _mm256_and_si256(_mm256_srli_epi16(v, 4), set16(0x0F00)));
    const __m256i opaque = _mm256_srai_epi16(v, 15);  // all ones where the top bit is set
    rg = _mm256_blendv_epi8(trg, org, opaque);
    ba = _mm256_or_si256(_mm256_blendv_epi8(tb, ob, opaque), a);
}

PI_AVX2 inline void rgb565_16(__m256i v, __m256i& rg, __m256i& ba) {
    const __m256i r = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_srli_epi16(v, 2), set16(0x3E00)), set16(1053));
    const __m256i g = _mm256_mulhi_epu16(_mm256_and_si256(v, set16(0x07E0)), set16(8290));
    const __m256i b = _mm256_mulhi_epu16(_mm256_and_si256(_mm256_slli_epi16(v, 5), set16(0x03E0)), set16(16847));
    rg = _mm256_or_si256(r, _mm256_slli_epi16(g, 8));
    ba = _mm256_or_si256(b, set16(0xFF00));
}

// 4 x 4 tiles of 16-bit texels, two side by side at a time: their rows 0-1
// in one vector and 2-3 in another, the left tile in the low half, so that
// interleaving the channel words gives whole output rows.
template <void (*Texels)(__m256i, __m256i&, __m256i&)>
PI_AVX2 inline void row16_avx2(s32 format, const u8* s, s32 n, u8* dst, size_t stride) {
    const __m256i swap = bswap16_shuffle();
    s32 i = 0;
    for (; i + 2 <= n; i += 2, s += 64, dst += 32)
        for (s32 half = 0; half < 2; half++) {
            const __m256i v = _mm256_shuffle_epi8(load2x16(s + 16 * half, s + 32 + 16 * half), swap);
            __m256i rg, ba;
            Texels(v, rg, ba);
            u8* d = dst + static_cast<size_t>(2 * half) * stride;
            store32(d, _mm256_unpacklo_epi16(rg, ba));
            store32(d + stride, _mm256_unpackhi_epi16(rg, ba));
        }
    if (i < n) decode_tile_rows(format, s, nullptr, nullptr, dst, stride);
}

PI_AVX2 void rgb5a3_row_avx2(const u8* s, s32 n, const Tables&, u8* dst, size_t stride) {
    row16_avx2<rgb5a3_16>(GX_TF_RGB5A3, s, n, dst, stride);
}
PI_AVX2 void rgb565_row_avx2(const u8* s, s32 n, const Tables&, u8* dst, size_t stride) {
    row16_avx2<rgb565_16>(GX_TF_RGB565, s, n, dst, stride);
}

// CI4: 8 x 8 tiles, a row of 4 bytes. The sixteen colours sit in two vectors
// of eight; each texel's index picks one of each (its low three bits) and
// its top bit picks between them.
PI_AVX2 void c4_row_avx2(const u8* s, s32 n, const Tables& t, u8* dst, size_t stride) {
    const u32* palette = t.palette;
    const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette));
    const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(palette + 8));
    // The row's four bytes in every lane; texel k's index is the high nibble
    // of byte k / 2 for even k, the low one for odd k.
    const __m256i to_index = _mm256_setr_epi32(4, 0, 12, 8, 20, 16, 28, 24);
    const __m256i to_sign = _mm256_setr_epi32(24, 28, 16, 20, 8, 12, 0, 4);  // index bit 3 to bit 31
    for (s32 i = 0; i < n; i++, dst += 32)
        for (s32 r = 0; r < 8; r++, s += 4) {
            u32 bytes;
            std::memcpy(&bytes, s, 4);
            const __m256i b = _mm256_set1_epi32(static_cast<int>(bytes));
            const __m256i index = _mm256_srlv_epi32(b, to_index);
            const __m256 from_lo = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(lo, index));
            const __m256 from_hi = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(hi, index));
            const __m256 texels =
                _mm256_blendv_ps(from_lo, from_hi, _mm256_castsi256_ps(_mm256_sllv_epi32(b, to_sign)));
            store32(dst + static_cast<size_t>(r) * stride, _mm256_castps_si256(texels));
        }
}

// CI8: 8 x 4 tiles, a row of 8 bytes. Each palette texel is loaded into
// every lane (a plain load, no shuffle) and the eight are blended into one
// row: processors gather slowly, and inserting one element at a time keeps
// a single shuffle unit busy.
PI_AVX2 inline __m256i c8_one(const u32* palette, u32 index) {
    return _mm256_set1_epi32(static_cast<int>(palette[index]));
}

PI_AVX2 void c8_row_avx2(const u8* s, s32 n, const Tables& t, u8* dst, size_t stride) {
    const u32* palette = t.palette;
    for (s32 i = 0; i < n; i++, dst += 32)
        for (s32 r = 0; r < 4; r++, s += 8) {
            u32 lo, hi;
            std::memcpy(&lo, s, 4);
            std::memcpy(&hi, s + 4, 4);
            const __m256i t01 = _mm256_blend_epi32(c8_one(palette, lo & 255), c8_one(palette, lo >> 8 & 255), 0x02);
            const __m256i t23 = _mm256_blend_epi32(c8_one(palette, lo >> 16 & 255), c8_one(palette, lo >> 24), 0x08);
            const __m256i t45 = _mm256_blend_epi32(c8_one(palette, hi & 255), c8_one(palette, hi >> 8 & 255), 0x20);
            const __m256i t67 = _mm256_blend_epi32(c8_one(palette, hi >> 16 & 255), c8_one(palette, hi >> 24), 0x80);
            const __m256i row = _mm256_blend_epi32(_mm256_blend_epi32(t01, t23, 0x0C), _mm256_blend_epi32(t45, t67, 0xC0), 0xF0);
            store32(dst + static_cast<size_t>(r) * stride, row);
        }
}

// CMPR: an 8 x 8 tile of four 8-byte blocks (top left, top right, bottom
// left, bottom right). The two blocks of each half are worked side by side,
// the left one in the low 128 bits: their four colours each, then every
// output row picks texels from those eight by 2-bit index plus which block.
// Same arithmetic as cmpr_palette, both modes computed and one chosen.
PI_AVX2 inline __m256i cmpr_palettes(__m256i blocks, __m256i pick) {
    // Per block, 16-bit lanes: c0 for red, green, blue (low byte moved up)
    // and the mode test, then the same for c1.
    const __m256i v = _mm256_shuffle_epi8(blocks, pick);
    const __m256i fields = _mm256_and_si256(
        v, _mm256_setr_epi16(static_cast<short>(0xF800), 0x07E0, 0x1F00, 0, static_cast<short>(0xF800), 0x07E0,
                             0x1F00, 0, static_cast<short>(0xF800), 0x07E0, 0x1F00, 0,
                             static_cast<short>(0xF800), 0x07E0, 0x1F00, 0));
    // Red at bits 9-13, green at 3-8, blue at 6-10: one high multiply each
    // expands with truncation, like the tables.
    const __m256i mul = _mm256_setr_epi16(1053, static_cast<short>(33159), 8424, 0, 1053, static_cast<short>(33159),
                                          8424, 0, 1053, static_cast<short>(33159), 8424, 0, 1053,
                                          static_cast<short>(33159), 8424, 0);
    const __m256i e = _mm256_or_si256(_mm256_mulhi_epu16(_mm256_srli_epi16(fields, 2), mul),
                                      _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255));
    const __m256i swapped = _mm256_shuffle_epi32(e, 0x4E);
    const __m256i thirds =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(e, e), swapped), set16(21846));
    const __m256i half = _mm256_and_si256(_mm256_srli_epi16(_mm256_add_epi16(e, swapped), 1),
                                          _mm256_setr_epi64x(-1, 0, -1, 0));
    // c0 <= c1 (three colours) where c0 - c1 saturates to zero; lane 3
    // holds the test, spread over its block.
    const __m256i diff = _mm256_subs_epu16(v, _mm256_shuffle_epi32(v, 0x4E));
    const __m256i three = _mm256_shuffle_epi8(_mm256_cmpeq_epi16(diff, _mm256_setzero_si256()),
                                              _mm256_set1_epi16(0x0706));
    const __m256i mid = _mm256_blendv_epi8(thirds, half, three);
    return _mm256_packus_epi16(e, mid);
}

PI_AVX2 void cmpr_row_avx2(const u8* s, s32 n, const Tables&, u8* dst, size_t stride) {
    constexpr s8 z = -128;  // a shuffle index that gives zero
    // Block bytes: c0 big-endian, c1 big-endian, four rows of indices.
    const __m256i pick_top = _mm256_setr_epi8(1, 0, 1, 0, z, 1, 1, 0, 3, 2, 3, 2, z, 3, 3, 2, 1, 0, 1, 0, z, 1, 1, 0,
                                              3, 2, 3, 2, z, 3, 3, 2);
    const __m256i pick_bottom = _mm256_add_epi8(pick_top, _mm256_set1_epi16(0x0808));
    const __m256i rows = _mm256_setr_epi8(4, z, 5, z, 6, z, 7, z, 12, z, 13, z, 14, z, 15, z, 4, z, 5, z, 6, z, 7,
                                          z, 12, z, 13, z, 14, z, 15, z);
    const __m256i right = _mm256_setr_epi16(0, 0, 0, 0, 0, 0, 0, 0, 0x4444, 0x4444, 0x4444, 0x4444, 0x4444,
                                            0x4444, 0x4444, 0x4444);
    const __m256i to_index = _mm256_setr_epi32(12, 8, 4, 0, 12, 8, 4, 0);
    for (s32 i = 0; i < n; i++, s += 32, dst += 32) {
        // Low 128 bits: top-left and bottom-left blocks; high: the right ones.
        const __m256i blocks = _mm256_permute4x64_epi64(load32(s), _MM_SHUFFLE(3, 1, 2, 0));
        const __m256i pal_top = cmpr_palettes(blocks, pick_top);
        const __m256i pal_bottom = cmpr_palettes(blocks, pick_bottom);
        // Each index row byte i0 i1 i2 i3 (2 bits each, first texel highest)
        // spread to one nibble per texel, the block's side in bit 2:
        // 16-bit words of the top block's rows 0-3, then the bottom's.
        const __m256i b = _mm256_shuffle_epi8(blocks, rows);
        const __m256i u = _mm256_and_si256(_mm256_or_si256(b, _mm256_slli_epi16(b, 4)), set16(0x0F0F));
        const __m256i w = _mm256_or_si256(
            _mm256_and_si256(_mm256_or_si256(u, _mm256_slli_epi16(u, 2)), set16(0x3333)), right);
        for (s32 r = 0; r < 8; r++) {
            const __m256i word = _mm256_shuffle_epi8(w, _mm256_set1_epi32(0x80800100 + 0x0202 * r));
            const __m256i index = _mm256_srlv_epi32(word, to_index);
            store32(dst + static_cast<size_t>(r) * stride,
                    _mm256_permutevar8x32_epi32(r < 4 ? pal_top : pal_bottom, index));
        }
    }
}

// IA4: 8 x 4 tiles, a row of 8 bytes (alpha nibble high, intensity low).
// The rows' halves are first put into the two 128-bit lanes, left halves
// low, so that interleaving gives whole output rows.
PI_AVX2 void ia4_row_avx2(const u8* s, s32 n, const Tables&, u8* dst, size_t stride) {
    const __m256i halves = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    const __m256i m4 = _mm256_set1_epi8(15);
    for (s32 i = 0; i < n; i++, s += 32, dst += 32) {
        const __m256i v = _mm256_permutevar8x32_epi32(load32(s), halves);
        __m256i in = _mm256_and_si256(v, m4), al = _mm256_and_si256(_mm256_srli_epi16(v, 4), m4);
        in = _mm256_or_si256(_mm256_slli_epi16(in, 4), in);
        al = _mm256_or_si256(_mm256_slli_epi16(al, 4), al);
        const __m256i ii_lo = _mm256_unpacklo_epi8(in, in), ia_lo = _mm256_unpacklo_epi8(in, al);
        const __m256i ii_hi = _mm256_unpackhi_epi8(in, in), ia_hi = _mm256_unpackhi_epi8(in, al);
        store32(dst, _mm256_unpacklo_epi16(ii_lo, ia_lo));
        store32(dst + stride, _mm256_unpackhi_epi16(ii_lo, ia_lo));
        store32(dst + 2 * stride, _mm256_unpacklo_epi16(ii_hi, ia_hi));
        store32(dst + 3 * stride, _mm256_unpackhi_epi16(ii_hi, ia_hi));
    }
}

#undef PI_AVX2

// --- AVX-512 -----------------------------------------------------------------
// Where 256-bit vectors still fall short: CI8 looks its 256 colours up in
// registers with byte permutes instead of one load per texel, and RGB5A3
// works four tiles side by side. Other formats use the AVX2 rows.
#define PI_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vbmi")))
// GCC 12's AVX-512 headers start some intrinsics from a deliberately
// undefined register, which its own uninitialized-use warning then reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

// Byte order of two CI8 tiles side by side (64 indices) such that, once
// looked up per channel and interleaved, each of the four 512-bit results is
// one output row of 16 texels: result row m, 128-bit lane k, texel q holds
// row m's texel 4k + q (the left tile's for k < 2).
struct C8Order {
    u8 v[64];
    constexpr C8Order() : v() {
        for (u32 k = 0; k < 4; k++)
            for (u32 m = 0; m < 4; m++)
                for (u32 q = 0; q < 4; q++)
                    v[16 * k + 4 * m + q] = static_cast<u8>(k < 2 ? 8 * m + 4 * k + q : 32 + 8 * m + 4 * (k - 2) + q);
    }
};
alignas(64) constexpr C8Order kC8Order;

PI_AVX512 void c8_row_avx512(const u8* s, s32 n, const Tables& t, u8* dst, size_t stride) {
    __m512i plane[4][4];  // channel, quarter of the 256 entries
    for (s32 c = 0; c < 4; c++)
        for (s32 q = 0; q < 4; q++) plane[c][q] = _mm512_load_si512(t.planes[c] + 64 * q);
    const __m512i order = _mm512_load_si512(kC8Order.v);
    s32 i = 0;
    for (; i + 2 <= n; i += 2, s += 64, dst += 64) {
        const __m512i index = _mm512_permutexvar_epi8(order, _mm512_loadu_si512(s));
        const __mmask64 upper = _mm512_movepi8_mask(index);  // entries 128-255
        __m512i ch[4];
        for (s32 c = 0; c < 4; c++)
            ch[c] = _mm512_mask_blend_epi8(upper, _mm512_permutex2var_epi8(plane[c][0], index, plane[c][1]),
                                           _mm512_permutex2var_epi8(plane[c][2], index, plane[c][3]));
        const __m512i rg_lo = _mm512_unpacklo_epi8(ch[0], ch[1]), rg_hi = _mm512_unpackhi_epi8(ch[0], ch[1]);
        const __m512i ba_lo = _mm512_unpacklo_epi8(ch[2], ch[3]), ba_hi = _mm512_unpackhi_epi8(ch[2], ch[3]);
        _mm512_storeu_si512(dst, _mm512_unpacklo_epi16(rg_lo, ba_lo));
        _mm512_storeu_si512(dst + stride, _mm512_unpackhi_epi16(rg_lo, ba_lo));
        _mm512_storeu_si512(dst + 2 * stride, _mm512_unpacklo_epi16(rg_hi, ba_hi));
        _mm512_storeu_si512(dst + 3 * stride, _mm512_unpackhi_epi16(rg_hi, ba_hi));
    }
    if (i < n) c8_row_avx2(s, n - i, t, dst, stride);
}

PI_AVX512 inline __m512i set16x(u16 v) { return _mm512_set1_epi16(static_cast<short>(v)); }

// rgb5a3_16 on 32 texels.
PI_AVX512 inline void rgb5a3_32(__m512i v, __m512i& rg, __m512i& ba) {
    const __m512i orr = _mm512_mulhi_epu16(_mm512_and_si512(_mm512_srli_epi16(v, 1), set16x(0x3E00)), set16x(1053));
    const __m512i og = _mm512_mulhi_epu16(_mm512_and_si512(v, set16x(0x03E0)), set16x(16847));
    const __m512i ob = _mm512_mulhi_epu16(_mm512_and_si512(_mm512_slli_epi16(v, 5), set16x(0x03E0)), set16x(16847));
    const __m512i org = _mm512_or_si512(orr, _mm512_slli_epi16(og, 8));
    const __m512i rg4 = _mm512_or_si512(_mm512_and_si512(_mm512_srli_epi16(v, 8), set16x(0x000F)),
                                        _mm512_and_si512(_mm512_slli_epi16(v, 4), set16x(0x0F00)));
    const __m512i trg = _mm512_mullo_epi16(rg4, set16x(17));
    const __m512i tb = _mm512_mullo_epi16(_mm512_and_si512(v, set16x(0x000F)), set16x(17));
    const __m512i a = _mm512_shuffle_epi8(_mm512_broadcast_i32x4(load16(kAlphaOfTop)),
                                          _mm512_and_si512(_mm512_srli_epi16(v, 4), set16x(0x0F00)));
    const __mmask32 opaque = _mm512_movepi16_mask(v);
    rg = _mm512_mask_blend_epi16(opaque, trg, org);
    ba = _mm512_or_si512(_mm512_mask_blend_epi16(opaque, tb, ob), a);
}

// Four 4 x 4 tiles side by side: rows 0-1 of each in one 128-bit lane, then
// rows 2-3, so that interleaving the channel words gives rows of 16 texels.
PI_AVX512 void rgb5a3_row_avx512(const u8* s, s32 n, const Tables& t, u8* dst, size_t stride) {
    const __m512i swap = _mm512_broadcast_i32x4(_mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14));
    const __m512i top = _mm512_setr_epi64(0, 1, 4, 5, 8, 9, 12, 13);
    const __m512i bottom = _mm512_setr_epi64(2, 3, 6, 7, 10, 11, 14, 15);
    s32 i = 0;
    for (; i + 4 <= n; i += 4, s += 128, dst += 64) {
        const __m512i a = _mm512_loadu_si512(s), b = _mm512_loadu_si512(s + 64);
        for (s32 half = 0; half < 2; half++) {
            const __m512i v = _mm512_shuffle_epi8(_mm512_permutex2var_epi64(a, half ? bottom : top, b), swap);
            __m512i rg, ba;
            rgb5a3_32(v, rg, ba);
            u8* d = dst + static_cast<size_t>(2 * half) * stride;
            _mm512_storeu_si512(d, _mm512_unpacklo_epi16(rg, ba));
            _mm512_storeu_si512(d + stride, _mm512_unpackhi_epi16(rg, ba));
        }
    }
    if (i < n) rgb5a3_row_avx2(s, n - i, t, dst, stride);
}

// cmpr_palettes on four blocks, one per 128-bit lane.
PI_AVX512 inline __m512i cmpr_palettes4(__m512i blocks, __m512i pick) {
    const __m512i v = _mm512_shuffle_epi8(blocks, pick);
    const __m512i fields = _mm512_and_si512(v, _mm512_set4_epi64(0x00001F0007E0F800, 0x00001F0007E0F800,
                                                                 0x00001F0007E0F800, 0x00001F0007E0F800));
    const __m512i mul = _mm512_set1_epi64(0x000020E88187041D);  // 1053, 33159, 8424, 0
    const __m512i e = _mm512_or_si512(_mm512_mulhi_epu16(_mm512_srli_epi16(fields, 2), mul),
                                      _mm512_set1_epi64(0x00FF000000000000));
    const __m512i swapped = _mm512_shuffle_epi32(e, _MM_PERM_BADC);
    const __m512i thirds = _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_add_epi16(e, e), swapped), set16x(21846));
    const __m512i half = _mm512_maskz_srli_epi16(0x0F0F0F0F, _mm512_add_epi16(e, swapped), 1);
    const __m512i diff = _mm512_subs_epu16(v, _mm512_shuffle_epi32(v, _MM_PERM_BADC));
    const __mmask32 three =
        _mm512_cmpeq_epi16_mask(_mm512_shuffle_epi8(diff, set16x(0x0706)), _mm512_setzero_si512());
    return _mm512_packus_epi16(e, _mm512_mask_blend_epi16(three, thirds, half));
}

// Two CMPR tiles side by side, each row of 16 texels one 512-bit store.
PI_AVX512 void cmpr_row_avx512(const u8* s, s32 n, const Tables& t, u8* dst, size_t stride) {
    constexpr s8 z = -128;
    const __m512i pick_top = _mm512_broadcast_i32x4(_mm_setr_epi8(1, 0, 1, 0, z, 1, 1, 0, 3, 2, 3, 2, z, 3, 3, 2));
    const __m512i pick_bottom = _mm512_add_epi8(pick_top, set16x(0x0808));
    const __m512i rows = _mm512_broadcast_i32x4(_mm_setr_epi8(4, z, 5, z, 6, z, 7, z, 12, z, 13, z, 14, z, 15, z));
    // The block's place in the row (lane 0-3) in bits 2-3 of every nibble.
    const __m512i place = _mm512_setr_epi64(0, 0, 0x4444444444444444, 0x4444444444444444,
                                            static_cast<s64>(0x8888888888888888), static_cast<s64>(0x8888888888888888),
                                            static_cast<s64>(0xCCCCCCCCCCCCCCCC), static_cast<s64>(0xCCCCCCCCCCCCCCCC));
    const __m512i to_index = _mm512_set4_epi32(0, 4, 8, 12);
    // Left tile's top-left and bottom-left, its right ones, then the same of
    // the right tile.
    const __m512i lanes = _mm512_setr_epi64(0, 2, 1, 3, 4, 6, 5, 7);
    s32 i = 0;
    for (; i + 2 <= n; i += 2, s += 64, dst += 64) {
        const __m512i blocks = _mm512_permutexvar_epi64(lanes, _mm512_loadu_si512(s));
        const __m512i pal_top = cmpr_palettes4(blocks, pick_top);
        const __m512i pal_bottom = cmpr_palettes4(blocks, pick_bottom);
        const __m512i b = _mm512_shuffle_epi8(blocks, rows);
        const __m512i u = _mm512_and_si512(_mm512_or_si512(b, _mm512_slli_epi16(b, 4)), set16x(0x0F0F));
        const __m512i w =
            _mm512_or_si512(_mm512_and_si512(_mm512_or_si512(u, _mm512_slli_epi16(u, 2)), set16x(0x3333)), place);
        for (s32 r = 0; r < 8; r++) {
            const __m512i word = _mm512_shuffle_epi8(w, _mm512_set1_epi32(0x80800100 + 0x0202 * r));
            const __m512i index = _mm512_srlv_epi32(word, to_index);
            _mm512_storeu_si512(dst + static_cast<size_t>(r) * stride,
                                _mm512_permutexvar_epi32(index, r < 4 ? pal_top : pal_bottom));
        }
    }
    if (i < n) cmpr_row_avx2(s, n - i, t, dst, stride);
}

#pragma GCC diagnostic pop
#undef PI_AVX512

RowFn row_function(s32 path, s32 format) {
    if (path == PC_GX_TEX_PATH_AVX512) {
        switch (format) {
        case GX_TF_RGB5A3:
            return rgb5a3_row_avx512;
        case GX_TF_C8:
            return c8_row_avx512;
        case GX_TF_CMPR:
            return cmpr_row_avx512;
        default:
            break;
        }
    }
    if (path == PC_GX_TEX_PATH_AVX2 || path == PC_GX_TEX_PATH_AVX512) {
        switch (format) {
        case GX_TF_IA4:
            return ia4_row_avx2;
        case GX_TF_RGB565:
            return rgb565_row_avx2;
        case GX_TF_RGB5A3:
            return rgb5a3_row_avx2;
        case GX_TF_C4:
            return c4_row_avx2;
        case GX_TF_C8:
            return c8_row_avx2;
        case GX_TF_CMPR:
            return cmpr_row_avx2;
        default:
            break;
        }
    }
    switch (format) {
    case GX_TF_I4:
        return row_sse2<GX_TF_I4>;
    case GX_TF_I8:
        return row_sse2<GX_TF_I8>;
    case GX_TF_IA4:
        return row_sse2<GX_TF_IA4>;
    case GX_TF_IA8:
        return row_sse2<GX_TF_IA8>;
    case GX_TF_RGB565:
        return row_sse2<GX_TF_RGB565>;
    case GX_TF_RGB5A3:
        return row_sse2<GX_TF_RGB5A3>;
    case GX_TF_RGBA8:
        return row_sse2<GX_TF_RGBA8>;
    case GX_TF_C4:
        return row_sse2<GX_TF_C4>;
    case GX_TF_C8:
        return row_sse2<GX_TF_C8>;
    case GX_TF_CMPR:
        return row_sse2<GX_TF_CMPR>;
    default:
        return nullptr;
    }
}

void grey_ramp(u8* out) {
    for (s32 i = 0; i < 256; i++) put(out + i * 4, static_cast<u8>(i), static_cast<u8>(i), static_cast<u8>(i), 255);
}

} // namespace

u32 pc_gx_tex_bits_per_texel(s32 format) {
    switch (format) {
    case GX_TF_I4:
    case GX_TF_C4:
    case GX_TF_CMPR:
        return 4;
    case GX_TF_IA8:
    case GX_TF_RGB565:
    case GX_TF_RGB5A3:
        return 16;
    case GX_TF_RGBA8:
        return 32;
    default:
        return 8;
    }
}

u64 pc_gx_tex_tiled_size(s32 format, s32 width, s32 height) {
    const TileShape t = tile_shape(format);
    if (t.bytes == 0 || width <= 0 || height <= 0) return 0;
    const u64 tiles_x = (static_cast<u64>(width) + t.w - 1) / t.w;
    const u64 tiles_y = (static_cast<u64>(height) + t.h - 1) / t.h;
    return tiles_x * tiles_y * static_cast<u64>(t.bytes);
}

void pc_gx_tex_build_palette(const void* data, u64 data_size, s32 format, s32 count, s32 big_endian,
                             u8 out_rgba[256 * 4]) {
    grey_ramp(out_rgba);
    if (!data || count <= 0) return;
    u64 n = count < 256 ? static_cast<u64>(count) : 256;
    if (n > data_size / 2) n = data_size / 2;
    const u8* p = static_cast<const u8*>(data);
    for (u64 i = 0; i < n; i++) {
        const u8* e = p + 2 * i;
        u8* px = out_rgba + i * 4;
        if (format == GX_TL_RGB5A3 || format == GX_TL_RGB565) {
            u16 host;
            std::memcpy(&host, e, 2);
            const u32 v = big_endian ? pc_be16(e) : host;
            if (format == GX_TL_RGB5A3)
                rgb5a3(px, v);
            else
                rgb565(px, v);
        } else {
            // IA8 entries hold intensity then alpha in memory, whichever way
            // the slot says its 16-bit values are ordered.
            put(px, e[0], e[0], e[0], e[1]);
        }
    }
}

s32 pc_gx_tex_path_supported(s32 path) {
    switch (path) {
    case PC_GX_TEX_PATH_SSE2:
        return 1;
    // These ask about the operating system's support for the wide registers too.
    case PC_GX_TEX_PATH_AVX2: {
        static const s32 s_avx2 = __builtin_cpu_supports("avx2") ? 1 : 0;
        return s_avx2;
    }
    case PC_GX_TEX_PATH_AVX512: {
        static const s32 s_avx512 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("avx512f") &&
                                            __builtin_cpu_supports("avx512bw") &&
                                            __builtin_cpu_supports("avx512vbmi")
                                        ? 1
                                        : 0;
        return s_avx512;
    }
    default:
        return 0;
    }
}

s32 pc_gx_tex_path_best(void) {
    for (s32 path = PC_GX_TEX_PATHS - 1; path > PC_GX_TEX_PATH_SSE2; path--)
        if (pc_gx_tex_path_supported(path)) return path;
    return PC_GX_TEX_PATH_SSE2;
}

void pc_gx_tex_decode(const void* src, u64 src_size, s32 width, s32 height, s32 format,
                      const u8* palette_rgba, u8* out) {
    pc_gx_tex_decode_path(pc_gx_tex_path_best(), src, src_size, width, height, format, palette_rgba, out);
}

void pc_gx_tex_decode_path(s32 path, const void* src, u64 src_size, s32 width, s32 height, s32 format,
                           const u8* palette_rgba, u8* out) {
    if (width <= 0 || height <= 0 || !out) return;
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    const TileShape t = tile_shape(format);
    if (t.bytes == 0 || !src) {
        std::memset(out, 0, row_bytes * static_cast<size_t>(height));
        return;
    }
    if (!pc_gx_tex_path_supported(path)) path = PC_GX_TEX_PATH_SSE2;
    const RowFn whole_tiles = row_function(path, format);

    u8 ramp[256 * 4];
    if ((format == GX_TF_C4 || format == GX_TF_C8) && !palette_rgba) {
        grey_ramp(ramp);
        palette_rgba = ramp;
    }
    Tables tables;
    if (format == GX_TF_C4 || format == GX_TF_C8) std::memcpy(tables.palette, palette_rgba, sizeof tables.palette);
    if (format == GX_TF_C4 && path == PC_GX_TEX_PATH_SSE2)
        for (u32 b = 0; b < 256; b++)
            tables.pairs[b] = tables.palette[b >> 4] | static_cast<u64>(tables.palette[b & 15]) << 32;
    if (format == GX_TF_C8 && path == PC_GX_TEX_PATH_AVX512)
        for (u32 i = 0; i < 256; i++)
            for (u32 c = 0; c < 4; c++) tables.planes[c][i] = palette_rgba[4 * i + c];

    const u8* s = static_cast<const u8*>(src);
    const s32 tiles_x = (width + t.w - 1) / t.w;
    const s32 tiles_y = (height + t.h - 1) / t.h;
    // Tiles the data does not hold stay transparent black: clear only when
    // some are missing, since whole tiles cover every texel otherwise.
    const u64 tiles = static_cast<u64>(tiles_x) * static_cast<u64>(tiles_y);
    const u64 held = src_size / static_cast<u64>(t.bytes);
    if (held < tiles) std::memset(out, 0, row_bytes * static_cast<size_t>(height));

    u8 tile[64][4];
    u64 index = 0;
    for (s32 ty = 0; ty < tiles_y; ty++) {
        const s32 y0 = ty * t.h;
        const s32 rows = height - y0 < t.h ? height - y0 : t.h;
        u8* const row_out = out + static_cast<size_t>(y0) * row_bytes;
        s32 tx = 0;
        if (rows == t.h) {
            // The tiles wholly inside the texture go straight into its rows.
            const u64 whole = static_cast<u64>(width / t.w);
            const s32 n = static_cast<s32>(whole < held - index ? whole : held - index);
            if (n > 0) whole_tiles(s + index * static_cast<u64>(t.bytes), n, tables, row_out, row_bytes);
            tx = n;
            index += static_cast<u64>(n);
        }
        for (; tx < tiles_x; tx++, index++) {
            if (index >= held) return;  // the rest is not there
            // A tile cut by the right or bottom edge goes through a buffer.
            const s32 x0 = tx * t.w;
            const s32 cols = width - x0 < t.w ? width - x0 : t.w;
            decode_tile(format, s + index * static_cast<u64>(t.bytes), palette_rgba, tile);
            for (s32 r = 0; r < rows; r++)
                std::memcpy(row_out + static_cast<size_t>(r) * row_bytes + static_cast<size_t>(x0) * 4,
                            tile[r * t.w], static_cast<size_t>(cols) * 4);
        }
    }
}

s32 pc_gx_tlut_force_be(void) {
    static s32 s_forced = -1;
    if (s_forced < 0) {
        const char* mode = std::getenv("PC_GX_TLUT_MODE");
        s_forced = mode && (mode[0] == 'b' || mode[0] == 'B') ? 1 : 0;
    }
    return s_forced;
}
