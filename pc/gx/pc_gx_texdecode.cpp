// Console texture formats to RGBA8 rows.
//
// Console textures are stored in tiles (left to right, then top to bottom),
// texels inside a tile row by row, every multi-byte value big-endian. The data
// comes from the disc or from patches, so the decoder is told how many bytes
// it may read and decodes only the tiles that lie wholly inside them.
#include "pc_gx_texture.h"

#include <emmintrin.h>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

struct TileShape {
    s32 w, h;   // texels
    s32 bytes;  // storage of one tile; 0 for formats that are not decoded
};

TileShape tile_shape(s32 format) {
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

inline u32 texel(u32 r, u32 g, u32 b, u32 a) { return r | g << 8 | b << 16 | a << 24; }
inline void store(u8* dst, u32 v) { std::memcpy(dst, &v, 4); }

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
void decode_tile_rows(s32 format, const u8* s, const u32* palette, const u64* pairs, u8* dst, size_t stride) {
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

void pc_gx_tex_decode(const void* src, u64 src_size, s32 width, s32 height, s32 format,
                      const u8* palette_rgba, u8* out) {
    if (width <= 0 || height <= 0 || !out) return;
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    const TileShape t = tile_shape(format);
    if (t.bytes == 0 || !src) {
        std::memset(out, 0, row_bytes * static_cast<size_t>(height));
        return;
    }

    u8 ramp[256 * 4];
    if ((format == GX_TF_C4 || format == GX_TF_C8) && !palette_rgba) {
        grey_ramp(ramp);
        palette_rgba = ramp;
    }
    u32 palette[256];
    u64 pairs[256];
    if (format == GX_TF_C4 || format == GX_TF_C8) std::memcpy(palette, palette_rgba, sizeof palette);
    if (format == GX_TF_C4)
        for (u32 b = 0; b < 256; b++) pairs[b] = palette[b >> 4] | static_cast<u64>(palette[b & 15]) << 32;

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
        for (s32 tx = 0; tx < tiles_x; tx++, index++) {
            if (index >= held) return;  // the rest is not there
            const u8* ts = s + index * static_cast<u64>(t.bytes);
            const s32 x0 = tx * t.w;
            u8* dst = out + static_cast<size_t>(y0) * row_bytes + static_cast<size_t>(x0) * 4;
            const s32 cols = width - x0 < t.w ? width - x0 : t.w;
            if (cols == t.w && rows == t.h) {
                decode_tile_rows(format, ts, palette, pairs, dst, row_bytes);
                continue;
            }
            // A tile cut by the right or bottom edge goes through a buffer.
            decode_tile(format, ts, palette_rgba, tile);
            for (s32 r = 0; r < rows; r++)
                std::memcpy(dst + static_cast<size_t>(r) * row_bytes, tile[r * t.w], static_cast<size_t>(cols) * 4);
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
