// The emulator's texture cache. Converting a texture costs a pass over every
// texel and the game draws the same textures every frame, so each converted
// copy is kept in a bump arena and found again by its source address. The
// cache is only ever emptied as a whole.
#include "dlemu_texcache.h"
#include "dlemu.h"

#include <climits>
#include <cstring>

alignas(32) u8 texture_buffer_data[TEXTURE_BUFFER_DATA_SIZE];
alignas(32) u8 texture_buffer_bss[TEXTURE_BUFFER_BSS_SIZE];

texture_cache_pair_t texture_cache_list[TEXTURE_CACHE_LIST_MAX];
int texture_cache_num;
texture_cache_range_t texture_cache_data_entry_tbl[TEXTURE_CACHE_ENTRY_TBL_MAX];
int texture_cache_data_entry_num;

const texture_cache_func_t texture_cache_data_func = {
    texture_cache_data_search,
    texture_cache_data_entry,
    texture_cache_alloc,
};

const texture_cache_func_t texture_cache_bss_func = {
    texture_cache_bss_search,
    texture_cache_bss_entry,
    texture_cache_alloc,
};

texture_cache_t texture_cache_data = {
    &texture_cache_data_func,
    texture_buffer_data,
    texture_buffer_data + TEXTURE_BUFFER_DATA_SIZE,
    texture_buffer_data,
    texture_buffer_data,
    texture_buffer_data,
    0,
    0,
};

texture_cache_t texture_cache_bss = {
    &texture_cache_bss_func,
    texture_buffer_bss,
    texture_buffer_bss + TEXTURE_BUFFER_BSS_SIZE,
    texture_buffer_bss,
    texture_buffer_bss,
    texture_buffer_bss,
    0,
    0,
};

texture_cache_t* texture_cache_select(void*) { return &texture_cache_data; }

namespace {

// The size of a copy that was the data cache's last allocation.
u32 last_alloc_bytes(void* copy) {
    if (copy != texture_cache_data.last_begin || texture_cache_data.last_end < texture_cache_data.last_begin) return 0;
    return (u32)(texture_cache_data.last_end - texture_cache_data.last_begin);
}

}  // namespace

void* texture_cache_data_search(void* source) {
    for (int i = 0; i < texture_cache_num; i++)
        if (texture_cache_list[i].source == source) return texture_cache_list[i].copy;
    return nullptr;
}

int texture_cache_data_entry(void* source, void* copy) {
    if (texture_cache_num < TEXTURE_CACHE_LIST_MAX && source != nullptr && copy != nullptr) {
        texture_cache_list[texture_cache_num].source = source;
        texture_cache_list[texture_cache_num].copy = copy;
        texture_cache_list[texture_cache_num].bytes = last_alloc_bytes(copy);
        texture_cache_num++;
        return 0;
    }
    // The copy stays allocated but cannot be found; the next start-up
    // empties the whole cache.
    texture_cache_data.overflow = 1;
    return -1;
}

int texture_cache_data_replace(void* source, void* copy) {
    if (source == nullptr || copy == nullptr) return -1;
    for (int i = 0; i < texture_cache_num; i++)
        if (texture_cache_list[i].source == source) {
            texture_cache_list[i].copy = copy;
            texture_cache_list[i].bytes = last_alloc_bytes(copy);
            return 0;
        }
    return -1;
}

u32 texture_cache_data_copy_bytes(void* source) {
    for (int i = 0; i < texture_cache_num; i++)
        if (texture_cache_list[i].source == source) return texture_cache_list[i].bytes;
    return 0;
}

void* texture_cache_bss_search(void*) { return nullptr; }

int texture_cache_bss_entry(void*, void*) {
    texture_cache_bss.overflow = 1;
    return -1;
}

void* texture_cache_alloc(texture_cache_t* cache, u32 bytes) {
    // Offsets from the arena start, in 64 bits, so a huge request cannot
    // wrap a pointer round to a "fitting" address.
    const u64 used = (u64)(cache->alloc_ptr - cache->arena_begin);
    const u64 end_off = (used + bytes + 31) & ~(u64)31;
    const u64 size = (u64)(cache->arena_end - cache->arena_begin);
    cache->last_begin = cache->alloc_ptr;
    // last_end is only compared and reported; keep it a valid pointer value.
    cache->last_end = end_off <= size ? cache->arena_begin + end_off : cache->arena_end;
    const u64 peak = end_off > (u64)INT_MAX ? (u64)INT_MAX : end_off;
    if ((int)peak > cache->peak) cache->peak = (int)peak;
    if (end_off > size) {
        cache->overflow = 1;
        return nullptr;
    }
    cache->alloc_ptr = cache->arena_begin + end_off;
    return cache->last_begin;
}

int texture_cache_is_overflow(texture_cache_t* cache) { return cache->overflow; }

void texture_cache_clear(texture_cache_t* cache) {
    cache->overflow = 0;
    cache->alloc_ptr = cache->arena_begin;
}

void texture_cache_list_clear(void) {
    texture_cache_clear(&texture_cache_data);
    texture_cache_num = 0;
}

// The plain entry for code that replaces textures in place (game-state
// changes, menus, the message window).
void dlemu_refresh(void) { texture_cache_list_clear(); }

void texture_cache_data_and_bss_clear(void) {
    texture_cache_clear(&texture_cache_data);
    texture_cache_clear(&texture_cache_bss);
    texture_cache_num = 0;
}

void dlemu_texture_cache_data_entry_set(void* begin, void* end) {
    // The table holds ten ranges; nothing reads them, so further ones are
    // simply not kept.
    if (texture_cache_data_entry_num >= TEXTURE_CACHE_ENTRY_TBL_MAX) return;
    texture_cache_data_entry_tbl[texture_cache_data_entry_num].begin = begin;
    texture_cache_data_entry_tbl[texture_cache_data_entry_num].end = end;
    texture_cache_data_entry_num++;
}

void texture_cache_startup(void) {
    texture_cache_clear(&texture_cache_bss);
    if (texture_cache_data.overflow) {
        texture_cache_clear(&texture_cache_data);
        texture_cache_num = 0;
    }
}
