// The texture decoder as it was first written: tile by tile into a buffer,
// then copied into the output rows. Kept as the reference the faster decoder
// must match byte for byte.
#pragma once
#include <cstring>

#include "pc_gx_texture.h"

namespace texdecode_reference {
namespace {


// A size of zero bytes also comes with zero width and height, so decode must test it before
// dividing by them.
struct TileShape {
    s32 w, h;   // texels
    s32 bytes;  // storage of one tile; 0 for formats that are not decoded
};

// Bytes follow from texels times bits per texel: 8 x 8 at 4 bits and 4 x 4 at 16 bits both give
// 32. A CMPR tile is four 4 x 4 blocks of 8 bytes.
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
        // Truncation matters for a byte-exact match: repeating the high bits would turn 5-bit 16
        // into 132 instead of 131. For 4 bits the division is exact, i * 17.
        for (u32 i = 0; i < (1u << Bits); i++) v[i] = static_cast<u8>(i * 255 / ((1u << Bits) - 1));
    }
};
constexpr Expand<3> k3;
constexpr Expand<4> k4;
constexpr Expand<5> k5;
constexpr Expand<6> k6;

// These helpers mask their argument, so callers may pass a shifted word with higher bits still set
// and the index stays inside the table.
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
    // Both words hold red in the lowest byte and alpha in the highest.
    const u32 opaque = (x5(v >> 10) | x5(v >> 5) << 8 | x5(v) << 16 | 0xFFu << 24);
    // Used when bit 15 is clear: 3 bits of alpha, then 4 per colour. 0x1234 gives alpha 1 -> 36,
    // red 2 -> 34, green 3 -> 51, blue 4 -> 68.
    const u32 alpha = (x4(v >> 8) | x4(v >> 4) << 8 | x4(v) << 16 | static_cast<u32>(x3(v >> 12)) << 24);
    // All ones when bit 15 is set, otherwise zero, so exactly one of the two words survives.
    const u32 mask = 0u - (v >> 15 & 1);
    const u32 rgba = (opaque & mask) | (alpha & ~mask);
    // Writing by shifts keeps the order r, g, b, a whatever the host's byte order.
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
        // Compares the raw 16-bit words, not the expanded colours. For reds 255 and 0 the
        // larger-first order blends to 170 and 85; otherwise entry 2 is the midpoint, 127, and
        // entry 3 is transparent black.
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
            // The leftmost texel sits in the top two bits: 0x1B picks entries 0, 1, 2, 3 from left
            // to right.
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
            // The high nibble is the left texel of the pair. Intensity also serves as alpha.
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
        // The tile is stored in two halves: 16 alpha/red pairs, then 16 green/blue pairs. Texel 3
        // takes alpha and red from bytes 6 and 7, green and blue from 38 and 39.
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
        // Blocks are stored top left, top right, bottom left, bottom right.
        cmpr_block(s, tile, 0, 0);
        cmpr_block(s + 8, tile, 4, 0);
        cmpr_block(s + 16, tile, 0, 4);
        cmpr_block(s + 24, tile, 4, 4);
        break;
    default:
        break;
    }
}

void grey_ramp(u8* out) {
    for (s32 i = 0; i < 256; i++) put(out + i * 4, static_cast<u8>(i), static_cast<u8>(i), static_cast<u8>(i), 255);
}

} // namespace

inline void decode(const void* src, u64 src_size, s32 width, s32 height, s32 format,
                      const u8* palette_rgba, u8* out) {
    if (width <= 0 || height <= 0 || !out) return;
    // Clearing first leaves transparent black wherever nothing gets decoded: an unknown format, a
    // null source or data that ends early.
    std::memset(out, 0, static_cast<size_t>(width) * height * 4);
    const TileShape t = tile_shape(format);
    if (t.bytes == 0 || !src) return;

    u8 ramp[256 * 4];
    // Without a palette an index shows as its own grey level, so C4 yields just the levels 0 to
    // 15.
    if ((format == GX_TF_C4 || format == GX_TF_C8) && !palette_rgba) {
        grey_ramp(ramp);
        palette_rgba = ramp;
    }

    const u8* s = static_cast<const u8*>(src);
    // Rounds up, since partly covered tiles are stored whole: a width of 10 with 8-texel tiles
    // needs 2.
    const s32 tiles_x = (width + t.w - 1) / t.w;
    const s32 tiles_y = (height + t.h - 1) / t.h;
    const size_t row_bytes = static_cast<size_t>(width) * 4;
    u8 tile[64][4];
    u64 offset = 0;
    for (s32 ty = 0; ty < tiles_y; ty++) {
        for (s32 tx = 0; tx < tiles_x; tx++, offset += static_cast<u64>(t.bytes)) {
            // Stops at the first tile that is not complete; tiles already copied stay in the
            // output.
            if (offset + static_cast<u64>(t.bytes) > src_size) return;  // the rest is not there
            decode_tile(format, s + offset, palette_rgba, tile);
            const s32 x0 = tx * t.w, y0 = ty * t.h;
            // Trims the padding at the right edge: for width 10 the second tile starts at 8 and
            // gives 2 columns. The loop below does the same for rows past the bottom.
            const s32 cols = width - x0 < t.w ? width - x0 : t.w;
            for (s32 r = 0; r < t.h && y0 + r < height; r++)
                std::memcpy(out + static_cast<size_t>(y0 + r) * row_bytes + static_cast<size_t>(x0) * 4,
                            tile[r * t.w], static_cast<size_t>(cols) * 4);
        }
    }
}

} // namespace texdecode_reference
