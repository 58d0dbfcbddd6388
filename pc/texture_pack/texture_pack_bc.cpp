// Block decoding of the compressed formats packs ship (BC1, BC3, BC7) into
// RGBA8, for GPUs that do not take them and for the half-size setting.
#include "pc_gfx_backend.h"
#include "texture_pack_internal.h"

#include <cstring>

namespace {

// Subset of each texel in the 64 two-subset shapes, one bit per texel.
const u16 kShapes2[64] = {
    0xCCCC, 0x8888, 0xEEEE, 0xECC8, 0xC880, 0xFEEC, 0xFEC8, 0xEC80,
    0xC800, 0xFFEC, 0xFE80, 0xE800, 0xFFE8, 0xFF00, 0xFFF0, 0xF000,
    0xF710, 0x008E, 0x7100, 0x08CE, 0x008C, 0x7310, 0x3100, 0x8CCE,
    0x088C, 0x3110, 0x6666, 0x366C, 0x17E8, 0x0FF0, 0x718E, 0x399C,
    0xAAAA, 0xF0F0, 0x5A5A, 0x33CC, 0x3C3C, 0x55AA, 0x9696, 0xA55A,
    0x73CE, 0x13C8, 0x324C, 0x3BDC, 0x6996, 0xC33C, 0x9966, 0x0660,
    0x0272, 0x04E4, 0x4E40, 0x2720, 0xC936, 0x936C, 0x39C6, 0x639C,
    0x9336, 0x9CC6, 0x817E, 0xE718, 0xCCF0, 0x0FCC, 0x7744, 0xEE22,
};
// Subset of each texel in the 64 three-subset shapes, two bits per texel.
const u32 kShapes3[64] = {
    0xAA685050, 0x6A5A5040, 0x5A5A4200, 0x5450A0A8, 0xA5A50000, 0xA0A05050,
    0x5555A0A0, 0x5A5A5050, 0xAA550000, 0xAA555500, 0xAAAA5500, 0x90909090,
    0x94949494, 0xA4A4A4A4, 0xA9A59450, 0x2A0A4250, 0xA5945040, 0x0A425054,
    0xA5A5A500, 0x55A0A0A0, 0xA8A85454, 0x6A6A4040, 0xA4A45000, 0x1A1A0500,
    0x0050A4A4, 0xAAA59090, 0x14696914, 0x69691400, 0xA08585A0, 0xAA821414,
    0x50A4A450, 0x6A5A0200, 0xA9A58000, 0x5090A0A8, 0xA8A09050, 0x24242424,
    0x00AA5500, 0x24924924, 0x24499224, 0x50A50A50, 0x500AA550, 0xAAAA4444,
    0x66660000, 0xA5A0A5A0, 0x50A050A0, 0x69286928, 0x44AAAA44, 0x66666600,
    0xAA444444, 0x54A854A8, 0x95809580, 0x96969600, 0xA85454A8, 0x80959580,
    0xAA141414, 0x96960000, 0xAAAA1414, 0xA05050A0, 0xA0A5A5A0, 0x96000000,
    0x40804080, 0xA9A8A9A8, 0xAAAAAA44, 0x2A4A5254,
};
// Texel that anchors subset 1 in each two-subset shape; texel 0 anchors subset 0. An anchor's
// index is stored one bit short, so a wrong entry here would misplace the later index bits. Shape
// 17 (0x008E) has anchor 2, and bit 2 of its mask is set.
const u8 kAnchor2[64] = {
    15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15,
    15, 2, 8, 2, 2, 8, 8, 15, 2, 8, 2, 2, 8, 8, 2, 2,
    15, 15, 6, 8, 2, 8, 15, 15, 2, 8, 2, 2, 2, 15, 15, 6,
    6, 2, 6, 8, 15, 15, 2, 2, 15, 15, 15, 15, 15, 2, 2, 15,
};
// Anchors of the other two subsets in each three-subset shape. Shape 0 has texel 3 in subset 1 and
// texel 15 in subset 2.
const u8 kAnchor3b[64] = {
    3, 3, 15, 15, 8, 3, 15, 15, 8, 8, 6, 6, 6, 5, 3, 3,
    3, 3, 8, 15, 3, 3, 6, 10, 5, 8, 8, 6, 8, 5, 15, 15,
    8, 15, 3, 5, 6, 10, 8, 15, 15, 3, 15, 5, 15, 15, 15, 15,
    3, 15, 5, 5, 5, 8, 5, 10, 5, 10, 8, 13, 15, 12, 3, 3,
};
const u8 kAnchor3c[64] = {
    15, 8, 8, 3, 15, 15, 3, 8, 15, 15, 15, 15, 15, 15, 15, 8,
    15, 8, 15, 3, 15, 8, 15, 8, 3, 15, 6, 10, 15, 15, 10, 8,
    15, 3, 15, 10, 10, 8, 9, 10, 6, 15, 8, 15, 3, 6, 6, 8,
    15, 3, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 3, 15, 15, 8,
};

// Share of the second endpoint in 64ths, by index. Each table is symmetric (entries i and last - i
// add up to 64), so swapping the endpoints and inverting the indices gives the same colour.
const u8 kWeights2[4] = {0, 21, 43, 64};
const u8 kWeights3[8] = {0, 9, 18, 27, 37, 46, 55, 64};
const u8 kWeights4[16] = {0, 4, 9, 13, 17, 21, 26, 30, 34, 38, 43, 47, 51, 55, 60, 64};

// Field widths of one BC7 mode in bits, apart from subsets, which is a count, and the two pbits
// fields, which are flags. Zero means the block has no such field.
struct Bc7Mode {
    u8 subsets, partition_bits, rotation_bits, selector_bits, colour_bits, alpha_bits, endpoint_pbits,
        shared_pbits, index_bits, index2_bits;
};
// Each row must account for exactly 128 bits. Mode 6: 7 mode bits, 2 x 28 endpoint bits, 2 p-bits
// and 16 x 4 - 1 = 63 index bits make 128.
const Bc7Mode kModes[8] = {
    {3, 4, 0, 0, 4, 0, 1, 0, 3, 0}, {2, 6, 0, 0, 6, 0, 0, 1, 3, 0}, {3, 6, 0, 0, 5, 0, 0, 0, 2, 0},
    {2, 6, 0, 0, 7, 0, 1, 0, 2, 0}, {1, 0, 2, 1, 5, 6, 0, 0, 2, 3}, {1, 0, 2, 0, 7, 8, 0, 0, 2, 2},
    {1, 0, 0, 0, 7, 7, 1, 0, 4, 0}, {2, 6, 0, 0, 5, 5, 1, 0, 2, 0},
};

u16 le16(const u8* p) { return (u16)(p[0] | p[1] << 8); }

// Bits of a 128-bit block, least significant first.
struct BitReader {
    // Filled from byte 15 down, so block[0] ends up in the lowest bits whatever the byte order of
    // the host.
    unsigned __int128 bits;
    u32 pos;
    explicit BitReader(const u8* block, u32 start) : bits(0), pos(start) {
        for (s32 i = 15; i >= 0; i--) bits = bits << 8 | block[i];
    }
    // Returns the next n bits and moves on. A width of 0 yields 0 without moving, which lets the
    // BC7 decoder ask for fields its mode lacks.
    u32 take(u32 n) {
        if (n == 0) return 0;
        const u32 v = (u32)(bits >> pos) & ((1u << n) - 1);
        pos += n;
        return v;
    }
};

// Adding 32 rounds to nearest. With a = 0, b = 255, w = 21: (5355 + 32) >> 6 = 84. Weights 0 and
// 64 return a and b exactly.
u8 interpolate(u32 a, u32 b, u32 w) { return (u8)((a * (64 - w) + b * w + 32) >> 6); }

const u8* weights_for(u32 bits) { return bits == 2 ? kWeights2 : bits == 3 ? kWeights3 : kWeights4; }

}  // namespace

// Without four_colour, the order of the two packed endpoints picks the palette: c0 > c1 gives four
// opaque colours, otherwise three and a transparent entry. BC3 passes 1 because its colour half
// has no transparent entry.
void pc_tp_decode_bc1(const u8* block, u8* out, s32 four_colour) {
    const u16 c0 = le16(block), c1 = le16(block + 2);
    const u32 n[2][3] = {{(u32)c0 >> 11, (u32)(c0 >> 5) & 63, (u32)c0 & 31},
                         {(u32)c1 >> 11, (u32)(c1 >> 5) & 63, (u32)c1 & 31}};
    u8 pal[4][4];
    for (s32 e = 0; e < 2; e++) {
        // Widens 5 bits (red, blue) or 6 bits (green) to 8 in integers, keeping the ends exact: 31
        // gives (16337 + 23) >> 6 = 255, and 0 gives 0.
        pal[e][0] = (u8)((n[e][0] * 527 + 23) >> 6);
        pal[e][1] = (u8)((n[e][1] * 259 + 33) >> 6);
        pal[e][2] = (u8)((n[e][2] * 527 + 23) >> 6);
        pal[e][3] = 255;
    }
    if (four_colour || c0 > c1) {
        for (s32 ch = 0; ch < 3; ch++) {
            // The thirds are mixed from the 5- and 6-bit values, not from the widened ones, so
            // rounding happens once. The sums reach 93 for red and blue and 189 for green, hence
            // separate factors; both maxima come out as 255.
            const u32 s2 = 2 * n[0][ch] + n[1][ch], s3 = n[0][ch] + 2 * n[1][ch];
            if (ch == 1) {
                pal[2][ch] = (u8)((s2 * 2763 + 1039) >> 11);
                pal[3][ch] = (u8)((s3 * 2763 + 1039) >> 11);
            } else {
                pal[2][ch] = (u8)((s2 * 351 + 61) >> 7);
                pal[3][ch] = (u8)((s3 * 351 + 61) >> 7);
            }
        }
        pal[2][3] = pal[3][3] = 255;
    } else {
        for (s32 ch = 0; ch < 3; ch++) {
            const u32 s = n[0][ch] + n[1][ch];
            pal[2][ch] = ch == 1 ? (u8)((s * 4145 + 1019) >> 11) : (u8)((s * 1053 + 125) >> 8);
        }
        pal[2][3] = 255;
        // Entry 3 is black with alpha 0, the only transparent texel BC1 can give.
        std::memset(pal[3], 0, 4);
    }
    // Two bits per texel, lowest first: texel 5 (second row, second column) takes bits 10 and 11.
    const u32 idx = (u32)block[4] | (u32)block[5] << 8 | (u32)block[6] << 16 | (u32)block[7] << 24;
    for (s32 t = 0; t < 16; t++) std::memcpy(out + t * 4, pal[(idx >> (2 * t)) & 3], 4);
}

void pc_tp_decode_bc3(const u8* block, u8* out) {
    // Colour has to come first: the BC1 decoder writes alpha 255 into every texel, and the loop at
    // the end replaces it.
    pc_tp_decode_bc1(block + 8, out, 1);
    const u32 a0 = block[0], a1 = block[1];
    u8 alpha[8] = {(u8)a0, (u8)a1};
    // The order of the endpoints picks the ramp: six steps between them, or four steps plus fixed
    // 0 and 255. With a0 = 200 and a1 = 60, alpha[2] is (6 * 200 + 60) / 7 = 180.
    if (a0 > a1) {
        for (u32 i = 1; i <= 6; i++) alpha[i + 1] = (u8)(((7 - i) * a0 + i * a1) / 7);
    } else {
        for (u32 i = 1; i <= 4; i++) alpha[i + 1] = (u8)(((5 - i) * a0 + i * a1) / 5);
        alpha[6] = 0;
        alpha[7] = 255;
    }
    // The sixteen 3-bit indices fill 48 bits and cross byte borders, so they are joined into one
    // number first.
    u64 bits = 0;
    for (s32 i = 0; i < 6; i++) bits |= (u64)block[2 + i] << (8 * i);
    for (s32 t = 0; t < 16; t++) out[t * 4 + 3] = alpha[(bits >> (3 * t)) & 7];
}

void pc_tp_decode_bc7(const u8* block, u8* out) {
    // The mode is the position of the lowest set bit of byte 0: 0x40 is mode 6, and reading starts
    // at bit 7. A zero byte names no mode; it must leave before kModes is indexed and gives
    // transparent black.
    s32 mode = 0;
    while (mode < 8 && !(block[0] & (1 << mode))) mode++;
    if (mode == 8) {
        std::memset(out, 0, 64);
        return;
    }
    const Bc7Mode& m = kModes[mode];
    BitReader br(block, (u32)mode + 1);
    const u32 partition = br.take(m.partition_bits);
    const u32 rotation = br.take(m.rotation_bits);
    const u32 selector = br.take(m.selector_bits);

    // Endpoints [subset * 2 + end][channel], at their stored precision first.
    u32 ep[6][4] = {};
    const u32 ends = m.subsets * 2u;
    // Stored channel by channel: red of every endpoint, then green, then blue, then alpha. The
    // reads have to keep this order.
    for (u32 ch = 0; ch < 3; ch++)
        for (u32 e = 0; e < ends; e++) ep[e][ch] = br.take(m.colour_bits);
    for (u32 e = 0; e < ends; e++) ep[e][3] = m.alpha_bits ? br.take(m.alpha_bits) : 255;

    u32 cbits = m.colour_bits, abits = m.alpha_bits;
    // A p-bit becomes the lowest bit of all stored channels of its endpoint, adding one bit of
    // precision. A shared one serves both ends of a subset.
    if (m.endpoint_pbits || m.shared_pbits) {
        u32 pb[6];
        if (m.endpoint_pbits)
            for (u32 e = 0; e < ends; e++) pb[e] = br.take(1);
        else
            for (u32 s = 0; s < m.subsets; s++) pb[2 * s] = pb[2 * s + 1] = br.take(1);
        for (u32 e = 0; e < ends; e++) {
            for (u32 ch = 0; ch < 3; ch++) ep[e][ch] = ep[e][ch] << 1 | pb[e];
            if (abits) ep[e][3] = ep[e][3] << 1 | pb[e];
        }
        cbits++;
        if (abits) abits++;
    }
    for (u32 e = 0; e < ends; e++) {
        // Fills the low bits with the top ones so that full scale stays 255. Five bits, 22: 22 <<
        // 3 | 22 >> 2 = 181. Needs at least 4 bits, or the right shift would go negative; the
        // modes give 5 to 8 here.
        for (u32 ch = 0; ch < 3; ch++) ep[e][ch] = (ep[e][ch] << (8 - cbits)) | (ep[e][ch] >> (2 * cbits - 8));
        if (abits) ep[e][3] = (ep[e][3] << (8 - abits)) | (ep[e][3] >> (2 * abits - 8));
    }

    u32 subset_of[16];
    for (u32 t = 0; t < 16; t++) {
        if (m.subsets == 2)
            subset_of[t] = (kShapes2[partition] >> t) & 1;
        else if (m.subsets == 3)
            subset_of[t] = (kShapes3[partition] >> (2 * t)) & 3;
        else
            subset_of[t] = 0;
    }
    auto is_anchor = [&](u32 t) {
        if (t == 0) return true;
        if (m.subsets == 2) return t == kAnchor2[partition];
        if (m.subsets == 3) return t == kAnchor3b[partition] || t == kAnchor3c[partition];
        return false;
    };

    u32 idx[16], idx2[16] = {};
    // An anchor's top index bit is always 0 and not stored. Reading it in full would shift all
    // indices after it.
    for (u32 t = 0; t < 16; t++) idx[t] = br.take(m.index_bits - (is_anchor(t) ? 1 : 0));
    if (m.index2_bits)
        for (u32 t = 0; t < 16; t++) idx2[t] = br.take(m.index2_bits - (t == 0 ? 1 : 0));

    for (u32 t = 0; t < 16; t++) {
        const u32* a = ep[subset_of[t] * 2];
        const u32* b = ep[subset_of[t] * 2 + 1];
        u32 cw, aw;
        // Modes with two index sets weigh colour and alpha separately. The selector, which only
        // mode 4 stores, hands the 3-bit set to colour and the 2-bit set to alpha.
        if (!m.index2_bits) {
            cw = aw = weights_for(m.index_bits)[idx[t]];
        } else if (selector) {
            cw = weights_for(m.index2_bits)[idx2[t]];
            aw = weights_for(m.index_bits)[idx[t]];
        } else {
            cw = weights_for(m.index_bits)[idx[t]];
            aw = weights_for(m.index2_bits)[idx2[t]];
        }
        u8* px = out + t * 4;
        for (u32 ch = 0; ch < 3; ch++) px[ch] = interpolate(a[ch], b[ch], cw);
        px[3] = interpolate(a[3], b[3], aw);
        // Rotation 1, 2 or 3 swaps alpha with red, green or blue. It follows interpolation because
        // the stored channels were weighted in their unswapped places.
        if (rotation) {
            const u8 tmp = px[3];
            px[3] = px[rotation - 1];
            px[rotation - 1] = tmp;
        }
    }
}

// The caller provides every block, partial ones included, and width * height * 4 bytes of out. Any
// format other than BC1 and BC3 is decoded as BC7.
void pc_tp_decode_blocks(const u8* blocks, s32 format, s32 width, s32 height, u8* out) {
    const s32 bw = (width + 3) / 4, bh = (height + 3) / 4;
    const s32 block_bytes = format == PC_GFX_TEXFMT_BC1 ? 8 : 16;
    u8 tile[64];
    for (s32 by = 0; by < bh; by++) {
        for (s32 bx = 0; bx < bw; bx++) {
            const u8* b = blocks + ((size_t)by * (size_t)bw + (size_t)bx) * (size_t)block_bytes;
            if (format == PC_GFX_TEXFMT_BC1)
                pc_tp_decode_bc1(b, tile, 0);
            else if (format == PC_GFX_TEXFMT_BC3)
                pc_tp_decode_bc3(b, tile);
            else
                pc_tp_decode_bc7(b, tile);
            // Blocks on the right and bottom edges may stick out of the image. At width 10 there
            // are 3 blocks per row and the last one copies only 2 columns.
            const s32 cols = width - bx * 4 < 4 ? width - bx * 4 : 4;
            const s32 rows = height - by * 4 < 4 ? height - by * 4 : 4;
            for (s32 y = 0; y < rows; y++)
                std::memcpy(out + (((size_t)(by * 4 + y) * (size_t)width) + (size_t)bx * 4) * 4, tile + y * 16,
                            (size_t)cols * 4);
        }
    }
}
