// Fuzzes the console texture decoders: the input picks a format (every GX
// texture format, the palette ones included, and codes no decoder knows), a
// width and height of 1 to 1024, a palette format, count and byte order and
// the palette bytes; the rest is the texel data, in a buffer of exactly its
// size, decoded into an output of exactly width x height texels. With no
// texel data, or a format without a decoder, the output must stay
// transparent black.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "pc_gx_texture.h"
#include "sdk/gx_texture.h"

namespace {

const s32 kFormats[] = {GX_TF_I4,   GX_TF_I8,    GX_TF_IA4, GX_TF_IA8, GX_TF_RGB565, GX_TF_RGB5A3, GX_TF_RGBA8,
                        GX_TF_CMPR, GX_TF_Z24X8, GX_TF_C4,  GX_TF_C8,  GX_TF_C14X2};
constexpr size_t kHeader = 8;
// Larger pictures only measure the output fill.
constexpr u64 kMaxTexels = 1u << 18;

bool decoded(s32 format) {
    switch (format) {
    case GX_TF_I4: case GX_TF_I8: case GX_TF_IA4: case GX_TF_IA8: case GX_TF_RGB565: case GX_TF_RGB5A3:
    case GX_TF_RGBA8: case GX_TF_CMPR: case GX_TF_C4: case GX_TF_C8:
        return true;
    default:
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < kHeader) return 0;
    const u8 pick = data[0];
    const s32 format = pick < 0xF0 ? kFormats[pick % (sizeof kFormats / sizeof kFormats[0])] : pick & 0x3F;
    s32 width = 1 + ((data[1] | data[2] << 8) & 1023);
    s32 height = 1 + ((data[3] | data[4] << 8) & 1023);
    while (static_cast<u64>(width) * height > kMaxTexels) height = (height + 1) / 2;
    const s32 tlut_format = data[5] % 4;  // 3 names no palette format
    const s32 tlut_count = 1 + data[6];
    const bool big_endian = data[7] & 1;
    const bool use_palette = !(data[7] & 2);
    data += kHeader;
    size -= kHeader;

    size_t tlut_bytes = static_cast<size_t>(tlut_count) * 2;
    if (tlut_bytes > size) tlut_bytes = size;
    u8* tlut = static_cast<u8*>(std::malloc(tlut_bytes ? tlut_bytes : 1));
    if (tlut_bytes) std::memcpy(tlut, data, tlut_bytes);
    static u8 palette[256 * 4];
    pc_gx_tex_build_palette(tlut, tlut_bytes, tlut_format, tlut_count, big_endian, palette);
    std::free(tlut);
    data += tlut_bytes;
    size -= tlut_bytes;

    u8* src = static_cast<u8*>(std::malloc(size ? size : 1));
    if (size) std::memcpy(src, data, size);
    const size_t out_size = static_cast<size_t>(width) * height * 4;
    u8* out = static_cast<u8*>(std::malloc(out_size));
    std::memset(out, 0xA5, out_size);
    pc_gx_tex_decode(src, size, width, height, format, use_palette ? palette : nullptr, out);
    if (size == 0 || !decoded(format)) {
        for (size_t i = 0; i < out_size; i++)
            if (out[i] != 0) __builtin_trap();
    }
    pc_gx_tex_bits_per_texel(format);
    // The cache hashes only textures it decodes, over data that holds them.
    if (decoded(format) && pc_gx_tex_tiled_size(format, width, height) <= size)
        pc_gx_tex_content_hash(src, width, height, format);
    std::free(out);
    std::free(src);
    return 0;
}
