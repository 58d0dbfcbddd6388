// One replacement image from its file bytes: DDS (top level only) or PNG,
// decoded to RGBA8 where the GPU cannot take the blocks or the half-size
// setting asks for it. Every size is checked against the file in 64 bits
// before anything is read, as pack files come from anywhere.
#include "pc_gfx_backend.h"
#include "texture_pack_internal.h"

#include <cstdlib>
#include <cstring>

unsigned char* pc_tp_png_decode(const unsigned char* data, int size, int* width, int* height);
void pc_tp_png_free(unsigned char* pixels);

namespace {

constexpr u32 kDdsMagic = 0x20534444;  // "DDS "
constexpr u32 kFourCcFlag = 4;
constexpr u32 kDX10 = 0x30315844;      // "DX10"
constexpr u32 kDXT1 = 0x31545844;
constexpr u32 kDXT5 = 0x35545844;

u32 le32(const u8* p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }
u32 be32(const u8* p) { return (u32)p[0] << 24 | (u32)p[1] << 16 | (u32)p[2] << 8 | (u32)p[3]; }

// Why a picture is refused, as the warning that names it says.
constexpr const char* kBadSides = "its sides are not 1 to 8192";
constexpr const char* kCutDds = "the file ends before its texels do";
constexpr const char* kCutPng = "a chunk runs past the end of the file";
constexpr const char* kNoMemory = "out of memory";

// Copies width x height RGBA8 texels, swapping red and blue when asked.
bool copy_rgba(const u8* src, u64 avail, s32 w, s32 h, bool swap, PCTpImage* out) {
    const u64 bytes = (u64)w * (u64)h * 4;
    if (bytes > avail) return false;
    u8* data = static_cast<u8*>(std::malloc((size_t)bytes));
    if (!data) return false;
    std::memcpy(data, src, (size_t)bytes);
    if (swap)
        for (u64 i = 0; i < bytes; i += 4) {
            const u8 t = data[i];
            data[i] = data[i + 2];
            data[i + 2] = t;
        }
    *out = PCTpImage{w, h, PC_GFX_TEXFMT_RGBA8, (s32)bytes, data};
    return true;
}

const char* load_png(const u8* file, u64 size, PCTpImage* out) {
    // The header's sides first: nothing larger than a DDS may be is decoded.
    static const u8 kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 24 || size > (u64)PC_TP_MAX_FILE || std::memcmp(file, kSig, 8) != 0 ||
        std::memcmp(file + 12, "IHDR", 4) != 0)
        return "it is not a PNG file";
    const u32 hw = be32(file + 16), hh = be32(file + 20);
    if (hw < 1 || hw > PC_TP_MAX_DDS_SIDE || hh < 1 || hh > PC_TP_MAX_DDS_SIDE) return kBadSides;
    // Every chunk must lie within the file before the decoder sees it (it
    // would reserve what a length claims), and an empty data chunk is
    // refused (the decoder copies from it as from a block it never made).
    for (u64 at = 8;;) {
        if (at + 12 > size) return kCutPng;
        const u64 length = be32(file + at);
        if (length > size - at - 12) return kCutPng;
        if (std::memcmp(file + at + 4, "IDAT", 4) == 0 && length == 0) return "it holds an empty data chunk";
        if (std::memcmp(file + at + 4, "IEND", 4) == 0) break;
        at += 12 + length;
    }
    int w = 0, h = 0;
    unsigned char* px = pc_tp_png_decode(file, (int)size, &w, &h);
    if (!px) return "its picture cannot be decoded";
    bool ok = w >= 1 && h >= 1;
    if (ok) ok = copy_rgba(px, (u64)w * (u64)h * 4, w, h, false, out);
    pc_tp_png_free(px);
    return ok ? nullptr : kNoMemory;
}

const char* decode_to_rgba(const u8* blocks, s32 format, s32 w, s32 h, PCTpImage* out) {
    const u64 bytes = (u64)w * (u64)h * 4;
    u8* data = static_cast<u8*>(std::malloc((size_t)bytes));
    if (!data) return kNoMemory;
    pc_tp_decode_blocks(blocks, format, w, h, data);
    *out = PCTpImage{w, h, PC_GFX_TEXFMT_RGBA8, (s32)bytes, data};
    return nullptr;
}

// The byte of a texel a channel mask names (0 to bytes - 1), or -1 when
// the mask is not one whole byte of the texel.
s32 mask_byte(u32 mask, u32 bytes) {
    for (u32 i = 0; i < bytes; i++)
        if (mask == 0xFFu << (8 * i)) return (s32)i;
    return -1;
}

// Uncompressed 24- and 32-bit texels as their masks lay them out (the
// writers put blue first: B8G8R8, B8G8R8A8, B8G8R8X8), to RGBA8. Alpha
// comes from its mask when there is one, else every texel is opaque: an
// X8 byte is padding, not transparency.
const char* copy_masked(const u8* src, u64 avail, s32 w, s32 h, u32 bytes, const s32 at[4], PCTpImage* out) {
    const u64 texels = (u64)w * (u64)h;
    if (texels * bytes > avail) return kCutDds;
    u8* data = static_cast<u8*>(std::malloc((size_t)(texels * 4)));
    if (!data) return kNoMemory;
    for (u64 i = 0; i < texels; i++) {
        const u8* t = src + i * bytes;
        u8* d = data + i * 4;
        for (s32 c = 0; c < 3; c++) d[c] = t[at[c]];
        d[3] = at[3] >= 0 ? t[at[3]] : 255;
    }
    *out = PCTpImage{w, h, PC_GFX_TEXFMT_RGBA8, (s32)(texels * 4), data};
    return nullptr;
}

// A channel's mask as an unbroken run of bits: its shift and its largest
// value. False for an empty mask or one with holes.
bool mask_run(u32 mask, u32* shift, u64* max) {
    if (mask == 0) return false;
    u32 at = 0;
    while (!((mask >> at) & 1)) at++;
    const u64 run = mask >> at;
    if ((run & (run + 1)) != 0) return false;
    *shift = at;
    *max = run;
    return true;
}

// 32-bit texels whose channels are runs of any width (A2R10G10B10,
// A2B10G10R10, G16R16 and the like), each scaled to 8 bits with rounding.
// A channel without a mask is 0, alpha 255. `masks` are red, green, blue,
// alpha; red and green must be runs, and no two masks may share a bit.
const char* copy_fields(const u8* src, u64 avail, s32 w, s32 h, const u32 masks[4], PCTpImage* out) {
    u32 shift[4] = {};
    u64 max[4] = {};
    u32 seen = 0;
    for (s32 c = 0; c < 4; c++) {
        if (masks[c] == 0 && c >= 2) continue;
        if (!mask_run(masks[c], &shift[c], &max[c]) || (seen & masks[c]) != 0)
            return "its 32-bit texels' masks are neither whole bytes nor runs of bits";
        seen |= masks[c];
    }
    const u64 texels = (u64)w * (u64)h;
    if (texels * 4 > avail) return kCutDds;
    u8* data = static_cast<u8*>(std::malloc((size_t)(texels * 4)));
    if (!data) return kNoMemory;
    for (u64 i = 0; i < texels; i++) {
        const u32 t = le32(src + i * 4);
        u8* d = data + i * 4;
        for (s32 c = 0; c < 4; c++) {
            if (masks[c] == 0) {
                d[c] = c == 3 ? 255 : 0;
                continue;
            }
            const u64 v = (t & masks[c]) >> shift[c];
            d[c] = (u8)((v * 255 + max[c] / 2) / max[c]);
        }
    }
    *out = PCTpImage{w, h, PC_GFX_TEXFMT_RGBA8, (s32)(texels * 4), data};
    return nullptr;
}

// Returns 1 with the image, 0 on failure; *decoded says it is RGBA8 now
// (and may be halved).
const char* load_dds(const u8* file, u64 size, const PCTpLoadOptions& opt, PCTpImage* out) {
    if (size < 128 || le32(file) != kDdsMagic) return "it is not a DDS file";
    const u32 uh = le32(file + 12), uw = le32(file + 16);
    if (uw < 1 || uw > PC_TP_MAX_DDS_SIDE || uh < 1 || uh > PC_TP_MAX_DDS_SIDE) return kBadSides;
    const s32 w = (s32)uw, h = (s32)uh;
    const u32 flags = le32(file + 80), fourcc = le32(file + 84);
    const u32 bit_count = le32(file + 88), red_mask = le32(file + 92);

    if (!(flags & kFourCcFlag)) {
        if (bit_count != 24 && bit_count != 32) return "its uncompressed texels are neither 24 nor 32 bits";
        const u32 bytes = bit_count / 8;
        const s32 at[4] = {mask_byte(red_mask, bytes), mask_byte(le32(file + 96), bytes),
                           mask_byte(le32(file + 100), bytes), mask_byte(le32(file + 104), bytes)};
        const bool masked = at[0] >= 0 && at[1] >= 0 && at[2] >= 0 && at[0] != at[1] && at[0] != at[2] &&
                            at[1] != at[2] && at[3] != at[0] && at[3] != at[1] && at[3] != at[2];
        if (masked) return copy_masked(file + 128, size - 128, w, h, bytes, at, out);
        if (bit_count != 32) return "its 24-bit texels' masks are not whole bytes";
        // Channels that are not whole bytes (10 or 16 bits, say) as their
        // masks give them.
        const u32 masks[4] = {red_mask, le32(file + 96), le32(file + 100), le32(file + 104)};
        if (masks[0] != 0 && masks[1] != 0) return copy_fields(file + 128, size - 128, w, h, masks, out);
        // Masks that name no layout: 32-bit texels are taken as RGBA, or
        // BGRA when red is the third byte, as before.
        return copy_rgba(file + 128, size - 128, w, h, red_mask == 0x00FF0000u, out) ? nullptr : kCutDds;
    }

    s32 format;
    u64 data_at = 128;
    if (fourcc == kDX10) {
        if (size < 148) return kCutDds;
        data_at = 148;
        switch (le32(file + 128)) {
        case 28:
        case 29: return copy_rgba(file + 148, size - 148, w, h, false, out) ? nullptr : kCutDds;
        case 87:
        case 91: return copy_rgba(file + 148, size - 148, w, h, true, out) ? nullptr : kCutDds;
        case 24: {  // R10G10B10A2
            const u32 masks[4] = {0x000003FFu, 0x000FFC00u, 0x3FF00000u, 0xC0000000u};
            return copy_fields(file + 148, size - 148, w, h, masks, out);
        }
        case 35: {  // R16G16
            const u32 masks[4] = {0x0000FFFFu, 0xFFFF0000u, 0, 0};
            return copy_fields(file + 148, size - 148, w, h, masks, out);
        }
        case 71:
        case 72: format = PC_GFX_TEXFMT_BC1; break;
        case 77:
        case 78: format = PC_GFX_TEXFMT_BC3; break;
        case 98:
        case 99: format = PC_GFX_TEXFMT_BC7; break;
        default: return "its DXGI format is not one the packs take";
        }
    } else if (fourcc == kDXT1) {
        format = PC_GFX_TEXFMT_BC1;
    } else if (fourcc == kDXT5) {
        format = PC_GFX_TEXFMT_BC3;
    } else {
        return "its FourCC is not one the packs take (DXT1, DXT5, DX10)";
    }

    const u64 blocks = (u64)((w + 3) / 4) * (u64)((h + 3) / 4);
    const u64 bytes = blocks * (format == PC_GFX_TEXFMT_BC1 ? 8u : 16u);
    if (bytes > size - data_at) return kCutDds;  // every block must be in the file
    const u8* data = file + data_at;
    const bool native = format == PC_GFX_TEXFMT_BC7 ? opt.has_bc7 != 0 : opt.has_s3tc != 0;
    if (!native || opt.half) return decode_to_rgba(data, format, w, h, out);

    u8* copy = static_cast<u8*>(std::malloc((size_t)bytes));
    if (!copy) return kNoMemory;
    std::memcpy(copy, data, (size_t)bytes);
    *out = PCTpImage{w, h, format, (s32)bytes, copy};
    return nullptr;
}

}  // namespace

void pc_tp_image_free(PCTpImage* img) {
    if (!img) return;
    std::free(img->data);
    *img = PCTpImage{};
}

void pc_tp_image_halve(PCTpImage* img) {
    if (!img || !img->data || img->format != PC_GFX_TEXFMT_RGBA8 || img->width < 2 || img->height < 2) return;
    const s32 w = img->width / 2, h = img->height / 2, sw = img->width;
    const u8* s = img->data;
    u8* d = img->data;  // each new texel lies at or before the texels it reads
    for (s32 y = 0; y < h; y++)
        for (s32 x = 0; x < w; x++)
            for (s32 c = 0; c < 4; c++) {
                const size_t r0 = ((size_t)(2 * y) * (size_t)sw + (size_t)(2 * x)) * 4 + (size_t)c;
                const size_t r1 = r0 + (size_t)sw * 4;
                const u32 sum = (u32)s[r0] + s[r0 + 4] + s[r1] + s[r1 + 4];
                d[((size_t)y * (size_t)w + (size_t)x) * 4 + (size_t)c] = (u8)((sum + 2) >> 2);
            }
    img->width = w;
    img->height = h;
    img->size = w * h * 4;
}

s32 pc_tp_image_from_file(const u8* file, u64 size, s32 png, const PCTpLoadOptions& opt, PCTpImage* out,
                          const char** why) {
    *out = PCTpImage{};
    if (why) *why = nullptr;
    if (!file) return 0;
    const char* failed = png ? load_png(file, size, out) : load_dds(file, size, opt, out);
    if (failed) {
        pc_tp_image_free(out);
        if (why) *why = failed;
        return 0;
    }
    if (opt.half && out->format == PC_GFX_TEXFMT_RGBA8) pc_tp_image_halve(out);
    return 1;
}
