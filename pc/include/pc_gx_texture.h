// The GX layer's texture side: palette slots, decoding console textures to
// RGBA8, the decoded-texture cache behind GXLoadTexObj and the bindings of
// the eight texture maps that the draw reads.
#pragma once
#include "pc_types.h"
#include "sdk/gx_texture.h"

enum {
    PC_GX_TEX_MAPS = 8,
    PC_GX_TLUT_SLOTS = 16,
    PC_GX_TEX_CACHE_MAX = 2048,
    PC_GX_TEX_MAX_SIZE = 1024,   // larger textures become one white texel
    PC_GX_DIRTY_TEXTURES = 0x200,
};

// One texture map's binding; the GX state holds eight of these.
struct PCGXTexMap {
    s32 handle;   // back-end texture, 0 = none
    s32 width;
    s32 height;
    s32 format;   // GX texture format
};

// One palette slot; the GX state holds sixteen of these.
struct PCGXTlut {
    const void* data;  // 16-bit entries
    s32 format;        // GXTlutFmt
    s32 count;         // entries
    s32 big_endian;    // 1: entries as the console stores them; 0: host order
};

// A decoded texture kept by the cache.
struct PCGXTexCacheEntry {
    const void* data;
    u16 width;
    u16 height;
    s32 format;
    s32 tlut_name;          // CI4/CI8: the object's palette slot; else -1
    const void* tlut_data;  // the slot's data when the palette was usable
    u32 tlut_hash;          // 0 without a usable palette
    u32 content_hash;
    s32 handle;
    s32 wrap_s;             // last applied parameters, -1 until applied
    s32 wrap_t;
    s32 filter;
    u8 from_pack;           // an HD replacement the pack module owns
    s32 pack_index;         // -1 if none
    u64 pending_key;        // pack load still running when decoded, 0 if none
};

// --- Life cycle -------------------------------------------------------------
// Empties the cache and its counters and reads the palette byte-order choice.
void pc_gx_texture_init(void);
// Invalidates the cache and clears the eight map bindings.
void pc_gx_texture_shutdown(void);

// --- Palettes ---------------------------------------------------------------
// Marks a slot's entries as host byte order (unless big-endian is forced).
void pc_gx_tlut_set_native_le(u32 slot);
// 1 when PC_GX_TLUT_MODE starts with "b" or "B"; read once and remembered.
s32 pc_gx_tlut_force_be(void);

// --- Decoding ---------------------------------------------------------------
// Bits per texel as used for hashes and HD-pack sizes.
u32 pc_gx_tex_bits_per_texel(s32 format);
// Bytes the decoder reads for a whole texture: every tile it touches.
u64 pc_gx_tex_tiled_size(s32 format, s32 width, s32 height);
// 256 RGBA8 entries from palette data of data_size bytes (count entries of a
// GXTlutFmt); entries the data does not cover keep the grey ramp i, i, i, 255.
void pc_gx_tex_build_palette(const void* data, u64 data_size, s32 format, s32 count, s32 big_endian,
                             u8 out_rgba[256 * 4]);
// Decodes width x height texels into out (width * height * 4 bytes, top row
// first). Reads only whole tiles lying inside src_size bytes; texels of tiles
// beyond stay transparent black, as do those of unsupported formats.
// palette_rgba (256 entries) is used by CI4 and CI8; null means the grey ramp.
void pc_gx_tex_decode(const void* src, u64 src_size, s32 width, s32 height, s32 format,
                      const u8* palette_rgba, u8* out);
// Creates, fills and returns a back-end texture (bound on the active unit).
// tlut: the palette slot for CI4/CI8 objects, or null. Returns 0, binding
// nothing, when the back end can make no texture.
s32 pc_gx_tex_decode_new(const void* data, u64 data_size, s32 width, s32 height, s32 format,
                         const PCGXTlut* tlut);

// --- Cache and bindings -----------------------------------------------------
// FNV-1a hashes of the cache key: texture content (at most 512 bytes read)
// and palette content with its format, count and byte order.
u32 pc_gx_tex_content_hash(const void* data, s32 width, s32 height, s32 format);
u32 pc_gx_tlut_hash(const PCGXTlut* tlut);

void pc_gx_texture_cache_invalidate(void);
void pc_gx_texture_invalidate_data(const void* data);
void pc_gx_texture_hd_ready(u64 pending_key);
void pc_gx_texture_forget(s32 handle);

// The cache's entries (oldest first), their number and the hit and miss counts.
const PCGXTexCacheEntry* pc_gx_texture_cache_entries(s32* count);
void pc_gx_texture_cache_counts(u32* hits, u32* misses);

// The back-end texture bound to a texture map, 0 when none or out of range.
s32 pc_gx_texture_map_handle(s32 map);

// --- What the cache asks of the HD texture packs ----------------------------
s32 pc_texture_pack_active(void);
// Returns a texture the pack module owns, or 0. out_index gets the entry
// (-1 if none), out_pending the key of a load still running (0 if none).
s32 pc_texture_pack_lookup(const void* data, u32 byte_size, s32 width, s32 height, s32 format,
                           const void* tlut, s32 tlut_count, s32 tlut_big_endian, s32* out_width,
                           s32* out_height, s32* out_index, u64* out_pending);
void pc_texture_pack_touch(s32 index);
