// The display-list emulator's texture cache: converted textures and palettes
// kept in a bump-allocated arena, found again by their source address.
#pragma once
#include "pc_types.h"

struct texture_cache_t;

// The three operations of a cache.
struct texture_cache_func_t {
    // The copy made from a source address, or null.
    void* (*search)(void* source);
    // Records (source, copy): 0 on success, -1 when refused.
    int (*entry)(void* source, void* copy);
    // Bytes from the arena (32-byte aligned), or null when it is full.
    void* (*alloc)(texture_cache_t* cache, u32 bytes);
};

struct texture_cache_t {
    const texture_cache_func_t* func;
    u8* arena_begin;
    u8* arena_end;
    u8* alloc_ptr;   // next free byte
    u8* last_end;    // end of the last allocation asked for, rounded up to 32
    u8* last_begin;  // start of the last allocation asked for
    int overflow;    // 1 once an allocation or an entry was refused
    int peak;        // largest last_end - arena_begin seen, refused ones too
};

struct texture_cache_pair_t {
    void* source;
    void* copy;
    u32 bytes;  // size of the copy's allocation; 0 when not known
};

struct texture_cache_range_t {
    void* begin;
    void* end;
};

enum {
    TEXTURE_BUFFER_DATA_SIZE = 524288,
    TEXTURE_BUFFER_BSS_SIZE = 16384,
    TEXTURE_CACHE_LIST_MAX = 1024,
    TEXTURE_CACHE_ENTRY_TBL_MAX = 10,
};

extern texture_cache_t texture_cache_data;
extern texture_cache_t texture_cache_bss;
extern const texture_cache_func_t texture_cache_data_func;
extern const texture_cache_func_t texture_cache_bss_func;
extern u8 texture_buffer_data[TEXTURE_BUFFER_DATA_SIZE];
extern u8 texture_buffer_bss[TEXTURE_BUFFER_BSS_SIZE];
extern texture_cache_pair_t texture_cache_list[TEXTURE_CACHE_LIST_MAX];
extern int texture_cache_num;
extern texture_cache_range_t texture_cache_data_entry_tbl[TEXTURE_CACHE_ENTRY_TBL_MAX];
extern int texture_cache_data_entry_num;

// The cache that serves a source address (always the data cache).
texture_cache_t* texture_cache_select(void* source);
void* texture_cache_data_search(void* source);
int texture_cache_data_entry(void* source, void* copy);
// Points an existing key at a new copy: 0 on success, -1 when the source has
// no key (then nothing changes).
int texture_cache_data_replace(void* source, void* copy);
// Bytes allocated for the copy of a source (0: no key, or not known). A copy
// entered right after its allocation has its size recorded.
u32 texture_cache_data_copy_bytes(void* source);
void* texture_cache_bss_search(void* source);
int texture_cache_bss_entry(void* source, void* copy);
void* texture_cache_alloc(texture_cache_t* cache, u32 bytes);
int texture_cache_is_overflow(texture_cache_t* cache);
// Empties a cache's arena and clears its overflow flag.
void texture_cache_clear(texture_cache_t* cache);
// Empties the data cache and its key list.
void texture_cache_list_clear(void);
// Empties both caches and the data cache's key list.
void texture_cache_data_and_bss_clear(void);
// Remembers a freshly linked module's data range (at most ten; more are
// ignored).
void dlemu_texture_cache_data_entry_set(void* begin, void* end);
// The cache part of the emulator's start-up: the bss cache is always
// emptied, the data cache only after it overflowed.
void texture_cache_startup(void);
