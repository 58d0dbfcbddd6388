// GXLoadTexObj and the decoded-texture cache.
//
// The game binds texture objects for every textured draw, mostly with data
// it has bound before, so decoded textures are kept under a key of where the
// data lies and what it holds. Before decoding, a screen capture made to the
// same address and an HD replacement from the texture packs are tried.
#include "pc_gx_texture.h"

#include "pc_gfx_backend.h"
#include "pc_gx_state.h"

#include <cstring>

namespace {

PCGXTexCacheEntry s_cache[PC_GX_TEX_CACHE_MAX];
s32 s_count = 0;
u32 s_hits = 0;
u32 s_misses = 0;

const u32 kFnvBasis = 0x811C9DC5u;
const u32 kFnvPrime = 16777619u;

inline u32 fnv(u32 h, const u8* p, u64 n) {
    for (u64 i = 0; i < n; i++) h = (h ^ p[i]) * kFnvPrime;
    return h;
}

s32 wrap_code(s32 gx_wrap) {
    if (gx_wrap == GX_CLAMP) return PC_GFX_WRAP_CLAMP;
    if (gx_wrap == GX_MIRROR) return PC_GFX_WRAP_MIRROR;
    return PC_GFX_WRAP_REPEAT;
}

s32 filter_code(s32 gx_min_filter) {
    return gx_min_filter != GX_NEAR ? PC_GFX_FILTER_LINEAR : PC_GFX_FILTER_NEAREST;
}

void apply_filter(s32 filter) { pc_gfx_tex_filter(filter, filter); }

// A map that loses its texture changes what its stage samples, so the next
// draw must rebuild the configuration and rebind.
void unbind_maps(s32 handle) {
    if (!handle) return;
    for (PCGXTexMap& m : g_gx.texmap)
        if (m.handle == handle) {
            m = PCGXTexMap{};
            g_gx.dirty |= PC_GX_DIRTY_TEXTURES;
        }
}

// The packs may hand the same HD texture to several entries (one picture
// found at two addresses). Parameters just applied to it are what every one
// of those entries must remember, or a later hit on another of them would
// skip a change it needs.
void record_wraps(s32 handle, s32 ws, s32 wt) {
    for (s32 i = 0; i < s_count; i++)
        if (s_cache[i].handle == handle) s_cache[i].wrap_s = ws, s_cache[i].wrap_t = wt;
}

void record_filter(s32 handle, s32 filter) {
    for (s32 i = 0; i < s_count; i++)
        if (s_cache[i].handle == handle) s_cache[i].filter = filter;
}

void use(GXTexObj* obj, s32 map, s32 handle) {
    obj->handle = handle;
    PCGXTexMap& m = g_gx.texmap[map];
    m.handle = handle;
    m.width = obj->width;
    m.height = obj->height;
    m.format = obj->format;
    g_gx.dirty |= PC_GX_DIRTY_TEXTURES;
}

PCGXTexCacheEntry* insert(const PCGXTexCacheEntry& key) {
    if (s_count >= PC_GX_TEX_CACHE_MAX) {
        // Drop the older half at once so a miss does not move memory every time.
        const s32 half = PC_GX_TEX_CACHE_MAX / 2;
        for (s32 i = 0; i < half; i++) {
            const PCGXTexCacheEntry& e = s_cache[i];
            if (!e.handle) continue;
            unbind_maps(e.handle);
            if (!e.from_pack) pc_gfx_tex_delete(e.handle);
        }
        std::memmove(s_cache, s_cache + half, sizeof(PCGXTexCacheEntry) * static_cast<size_t>(s_count - half));
        s_count -= half;
    }
    PCGXTexCacheEntry& e = s_cache[s_count++];
    e = key;
    e.wrap_s = e.wrap_t = e.filter = -1;
    e.from_pack = 0;
    e.pack_index = -1;
    e.pending_key = 0;
    return &e;
}

// Removes, in one pass keeping the order of the rest, the entries the
// predicate picks; their bindings are cleared and, if asked, textures deleted.
template <typename Pick>
void remove_entries(Pick pick, bool delete_textures) {
    s32 kept = 0;
    for (s32 i = 0; i < s_count; i++) {
        PCGXTexCacheEntry& e = s_cache[i];
        if (pick(e)) {
            unbind_maps(e.handle);
            if (delete_textures && e.handle) pc_gfx_tex_delete(e.handle);
            continue;
        }
        if (kept != i) s_cache[kept] = e;
        kept++;
    }
    s_count = kept;
}

} // namespace

u32 pc_gx_tex_content_hash(const void* data, s32 width, s32 height, s32 format) {
    if (!data) return 0;
    const u8* p = static_cast<const u8*>(data);
    const u64 size = width > 0 && height > 0
                         ? static_cast<u64>(width) * static_cast<u64>(height) * pc_gx_tex_bits_per_texel(format) / 8
                         : 0;
    if (size > 512) return fnv(fnv(kFnvBasis, p, 256), p + size - 256, 256);
    return fnv(kFnvBasis, p, size);
}

u32 pc_gx_tlut_hash(const PCGXTlut* tlut) {
    if (!tlut || !tlut->data || tlut->count <= 0) return 0;
    const u64 bytes = tlut->count < 256 ? static_cast<u64>(tlut->count) * 2 : 512;
    u32 h = fnv(kFnvBasis, static_cast<const u8*>(tlut->data), bytes);
    h = (h ^ (static_cast<u32>(tlut->format) & 0xFF)) * kFnvPrime;
    h = (h ^ (static_cast<u32>(tlut->count) & 0xFFFF)) * kFnvPrime;
    h = (h ^ (static_cast<u32>(tlut->big_endian) & 1)) * kFnvPrime;
    return h;
}

void pc_gx_texture_init(void) {
    s_count = 0;
    s_hits = s_misses = 0;
    pc_gx_tlut_force_be();
}

void pc_gx_texture_shutdown(void) {
    pc_gx_texture_cache_invalidate();
    for (PCGXTexMap& m : g_gx.texmap) m = PCGXTexMap{};
}

void pc_gx_texture_cache_invalidate(void) {
    for (s32 i = 0; i < s_count; i++)
        if (s_cache[i].handle && !s_cache[i].from_pack) pc_gfx_tex_delete(s_cache[i].handle);
    for (PCGXTexMap& m : g_gx.texmap) m = PCGXTexMap{};
    s_count = 0;
}

void pc_gx_texture_invalidate_data(const void* data) {
    remove_entries([data](const PCGXTexCacheEntry& e) { return !e.from_pack && e.data == data; }, true);
}

void pc_gx_texture_hd_ready(u64 pending_key) {
    // Key 0 means "nothing was loading"; it must not match every entry.
    if (!pending_key) return;
    remove_entries([pending_key](const PCGXTexCacheEntry& e) { return !e.from_pack && e.pending_key == pending_key; },
                   true);
}

void pc_gx_texture_forget(s32 handle) {
    if (!handle) return;
    remove_entries([handle](const PCGXTexCacheEntry& e) { return e.from_pack && e.handle == handle; }, false);
    // The pack module is about to free the texture: no map may keep it, cached or not.
    unbind_maps(handle);
}

const PCGXTexCacheEntry* pc_gx_texture_cache_entries(s32* count) {
    if (count) *count = s_count;
    return s_cache;
}

void pc_gx_texture_cache_counts(u32* hits, u32* misses) {
    if (hits) *hits = s_hits;
    if (misses) *misses = s_misses;
}

s32 pc_gx_texture_map_handle(s32 map) {
    if (map < 0 || map >= PC_GX_TEX_MAPS) return 0;
    return g_gx.texmap[map].handle;
}

void GXInvalidateTexAll(void) {}

void GXLoadTexObj(GXTexObj* obj, GXTexMapID map) {
    pc_gx_flush_if_begin_complete();
    if (!obj || static_cast<u32>(map) >= PC_GX_TEX_MAPS) return;
    const s32 m = static_cast<s32>(map);

    const void* data = obj->data;
    const s32 width = obj->width, height = obj->height, format = obj->format;
    const s32 ws = wrap_code(obj->wrap_s), wt = wrap_code(obj->wrap_t);
    const s32 filter = filter_code(obj->min_filter);

    const bool indexed = format == GX_TF_C4 || format == GX_TF_C8;
    const PCGXTlut* tlut = nullptr;
    if (indexed && obj->tlut_name >= 0 && obj->tlut_name < PC_GX_TLUT_SLOTS && g_gx.tlut[obj->tlut_name].data)
        tlut = &g_gx.tlut[obj->tlut_name];

    PCGXTexCacheEntry key{};
    key.data = data;
    key.width = static_cast<u16>(width);
    key.height = static_cast<u16>(height);
    key.format = format;
    key.tlut_name = indexed ? obj->tlut_name : -1;
    key.tlut_data = tlut ? tlut->data : nullptr;
    key.tlut_hash = tlut ? pc_gx_tlut_hash(tlut) : 0;

    // A texture copy to this address wins over anything decoded from it.
    if (const s32 capture = pc_gx_efb_capture_find(data)) {
        pc_gfx_bind(capture);
        apply_filter(filter);
        use(obj, m, capture);
        return;
    }

    key.content_hash = pc_gx_tex_content_hash(data, width, height, format);
    for (s32 i = 0; i < s_count; i++) {
        PCGXTexCacheEntry& e = s_cache[i];
        if (e.data != key.data || e.width != key.width || e.height != key.height || e.format != key.format ||
            e.tlut_name != key.tlut_name || e.tlut_data != key.tlut_data || e.tlut_hash != key.tlut_hash ||
            e.content_hash != key.content_hash)
            continue;
        s_hits++;
        if (e.pack_index >= 0) pc_texture_pack_touch(e.pack_index);
        pc_gfx_bind(e.handle);
        if (e.wrap_s != ws || e.wrap_t != wt) {
            pc_gfx_tex_wrap(ws, wt);
            if (e.from_pack)
                record_wraps(e.handle, ws, wt);
            else
                e.wrap_s = ws, e.wrap_t = wt;
        }
        if (e.filter != filter) {
            apply_filter(filter);
            if (e.from_pack)
                record_filter(e.handle, filter);
            else
                e.filter = filter;
        }
        use(obj, m, e.handle);
        return;
    }

    s_misses++;
    u64 pending = 0;
    if (pc_texture_pack_active()) {
        s32 loaded_w = 0, loaded_h = 0, pack_index = -1;
        const u64 bytes = width > 0 && height > 0
                              ? static_cast<u64>(width) * static_cast<u64>(height) * pc_gx_tex_bits_per_texel(format) / 8
                              : 0;
        const s32 hd = pc_texture_pack_lookup(data, static_cast<u32>(bytes), width, height, format,
                                              tlut ? tlut->data : nullptr, tlut ? tlut->count : 0,
                                              tlut ? tlut->big_endian : 1, &loaded_w, &loaded_h, &pack_index,
                                              &pending);
        if (hd) {
            pc_gfx_bind(hd);
            pc_gfx_tex_wrap(ws, wt);
            key.handle = hd;
            PCGXTexCacheEntry* e = insert(key);
            record_wraps(hd, ws, wt);
            e->filter = filter;
            e->from_pack = 1;
            e->pack_index = pack_index;
            use(obj, m, hd);
            return;
        }
    }

    // The object says nothing about its buffer, so its own size and format
    // bound what the decoder reads.
    key.handle = pc_gx_tex_decode_new(data, pc_gx_tex_tiled_size(format, width, height), width, height, format, tlut);
    if (!key.handle) {
        // The back end could make no texture. Nothing is cached, so the next
        // load tries again, and no parameters are set: they would land on
        // whatever texture happens to be bound.
        use(obj, m, 0);
        return;
    }
    apply_filter(filter);
    pc_gfx_tex_wrap(ws, wt);
    PCGXTexCacheEntry* e = insert(key);
    e->wrap_s = ws;
    e->wrap_t = wt;
    e->filter = filter;
    e->pending_key = pending;
    use(obj, m, key.handle);
}
