// GX texture and palette objects, the sixteen palette slots, and making a
// back-end texture from console texture data.
#include "pc_gx_texture.h"

#include "pc_gfx_backend.h"
#include "pc_gx_state.h"

#include <cstdlib>
#include <cstring>

// Clears the whole object first, so initialising it again drops earlier LOD settings and the
// palette name. Only the image pointer is kept, not the texels, so the image must outlive the
// object's use.
void GXInitTexObj(GXTexObj* obj, void* image, u16 width, u16 height, GXTexFmt format, GXTexWrapMode wrap_s,
                  GXTexWrapMode wrap_t, GXBool mipmap) {
    if (!obj) return;
    std::memset(obj, 0, sizeof(*obj));
    obj->data = image;
    obj->width = width;
    obj->height = height;
    obj->format = format;
    obj->wrap_s = wrap_s;
    obj->wrap_t = wrap_t;
    obj->mipmap = mipmap;
    obj->min_filter = GX_LINEAR;
    obj->mag_filter = GX_LINEAR;
}

void GXInitTexObjCI(GXTexObj* obj, void* image, u16 width, u16 height, GXCITexFmt format, GXTexWrapMode wrap_s,
                    GXTexWrapMode wrap_t, GXBool mipmap, u32 tlut_name) {
    if (!obj) return;
    // This call zeroes the object, so the two palette fields have to be written after it.
    GXInitTexObj(obj, image, width, height, static_cast<GXTexFmt>(format), wrap_s, wrap_t, mipmap);
    obj->ci_format = format;
    obj->tlut_name = static_cast<s32>(tlut_name);
}

// Changes only filter and LOD fields, so it belongs after GXInitTexObj or GXInitTexObjCI, which
// would reset them.
void GXInitTexObjLOD(GXTexObj* obj, GXTexFilter min_filter, GXTexFilter mag_filter, f32 min_lod, f32 max_lod,
                     f32 lod_bias, GXBool bias_clamp, GXBool edge_lod, GXAnisotropy max_aniso) {
    if (!obj) return;
    obj->min_filter = min_filter;
    obj->mag_filter = mag_filter;
    obj->min_lod = min_lod;
    obj->max_lod = max_lod;
    obj->lod_bias = lod_bias;
    obj->bias_clamp = bias_clamp;
    obj->edge_lod = edge_lod;
    obj->max_aniso = max_aniso;
}

void GXInitTlutObj(GXTlutObj* obj, void* lut, GXTlutFmt format, u16 count) {
    if (!obj) return;
    std::memset(obj, 0, sizeof(*obj));
    obj->data = lut;
    obj->format = format;
    obj->count = count;
}

// No dirty bit: texture loads notice a changed palette through its hash.
void GXLoadTlut(GXTlutObj* obj, u32 tlut_name) {
    pc_gx_flush_if_begin_complete();
    if (!obj || tlut_name >= PC_GX_TLUT_SLOTS) return;
    PCGXTlut& slot = g_gx.tlut[tlut_name];
    // The slot takes the pointer, not the entries: the GXTlutObj may go away afterwards, but the
    // palette data must stay.
    slot.data = obj->data;
    slot.format = obj->format;
    slot.count = obj->count;
    slot.big_endian = 1;
}

// Call this after GXLoadTlut, which sets the slot back to big-endian. When pc_gx_tlut_force_be()
// is nonzero the slot stays big-endian.
void pc_gx_tlut_set_native_le(u32 slot) {
    if (slot >= PC_GX_TLUT_SLOTS) return;
    g_gx.tlut[slot].big_endian = pc_gx_tlut_force_be() ? 1 : 0;
}

// Returns 0 only when no handle could be made; bad input still yields a usable handle. The new
// texture is left bound.
s32 pc_gx_tex_decode_new(const void* data, u64 data_size, s32 width, s32 height, s32 format,
                         const PCGXTlut* tlut) {
    const s32 handle = pc_gfx_tex_new();
    if (!handle) return 0;
    pc_gfx_bind(handle);

    u8* pixels = nullptr;
    // The range checks come before the multiplication, and the size_t cast keeps the product out
    // of 32-bit signed arithmetic.
    if (data && width >= 1 && width <= PC_GX_TEX_MAX_SIZE && height >= 1 && height <= PC_GX_TEX_MAX_SIZE)
        pixels = static_cast<u8*>(std::malloc(static_cast<size_t>(width) * height * 4));
    if (!pixels) {
        // Missing, oversized or unallocatable textures draw as plain white.
        static const u8 kWhite[4] = {255, 255, 255, 255};
        pc_gfx_tex_image(1, 1, PC_GFX_TEXFMT_RGBA8, kWhite, sizeof(kWhite));
        return handle;
    }

    u8 palette[256 * 4];
    const u8* pal = nullptr;
    if (tlut) {
        // Entries take two bytes, so 16 colours give 32 bytes. A negative count becomes 0 here
        // instead of a huge unsigned size.
        const u64 tlut_bytes = tlut->count > 0 ? static_cast<u64>(tlut->count) * 2 : 0;
        pc_gx_tex_build_palette(tlut->data, tlut_bytes, tlut->format, tlut->count, tlut->big_endian, palette);
        pal = palette;
    }
    pc_gx_tex_decode(data, data_size, width, height, format, pal, pixels);
    const u64 bytes = static_cast<u64>(width) * height * 4;
    pc_gfx_tex_image(width, height, PC_GFX_TEXFMT_RGBA8, pixels, bytes);
    // The buffer goes right after the upload, so the back end must not keep the pointer.
    std::free(pixels);
    return handle;
}
