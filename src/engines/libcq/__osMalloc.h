// The game's arena allocator: first fit over one memory region, each block led
// by a 64-byte header, with fill patterns and a self-check that find damage.
//
// Block layout: [ArenaBlock header, 64 bytes][data, a multiple of 32 bytes]
// [next header]... The chain is ordered by address and contiguous, and free
// neighbours are merged on free.
//
// Fill patterns: 0xAB over the whole region when it is added and over every
// block at clean-up; 0xCD over new data and 0xEF over freed data and absorbed
// headers when the arena's debug flags ask for it.
#pragma once
#include "pc_types.h"
#include "sdk/os.h"

#define ARENA_BLOCK_MAGIC 0x7373
#define ARENA_BLOCK_HEADER_SIZE 64
#define ARENA_BLOCK_SIZE_MAX 0x1FFFFFF

#define ARENA_FILL_ADDED 0xAB
#define ARENA_FILL_ALLOCATED 0xCD
#define ARENA_FILL_FREED 0xEF

// Debug option bits of Arena.flags.
#define ARENA_FLAG_FILL_ALLOC 0x01  // new allocations filled with 0xCD
#define ARENA_FLAG_FILL_FREE 0x02   // freed data and absorbed headers filled with 0xEF
#define ARENA_FLAG_CHECK_FREE 0x04  // free blocks tested before use

struct Arena;

typedef struct ArenaBlock {
    u16 magic;             // ARENA_BLOCK_MAGIC
    u16 free;              // 1 free, 0 allocated, above 1 damaged
    s32 size;              // bytes of data after the header, a multiple of 32
    struct ArenaBlock* next;
    struct ArenaBlock* prev;
    const char* source;    // never set: the allocator keeps no caller information
    s32 line;
    s32 thread;            // thread id at the last allocation or free
    struct Arena* arena;   // arena that last allocated or freed the block
    u64 time;              // console ticks at the last allocation or free
    u8 pad[ARENA_BLOCK_HEADER_SIZE - 56];
} ArenaBlock;

static_assert(sizeof(ArenaBlock) == ARENA_BLOCK_HEADER_SIZE, "the data follows its header at 64 bytes");

typedef struct Arena {
    ArenaBlock* head;      // first (lowest) block
    void* start;           // region address as given, before alignment
    OSMessageQueue lock;   // one-slot queue used as the arena lock
    u8 initialized;
    u8 flags;              // ARENA_FLAG_* debug options; zero after init
} Arena;

// Result of __osAnalyzeArena.
typedef struct ArenaStats {
    u32 max_free;          // largest free block
    u32 total_free;
    u32 free_count;
    u32 total_alloc;
    u32 alloc_count;
} ArenaStats;

// Non-zero enables __osMalloc_FreeBlockTest (a debug register sets it).
extern s32 __osMalloc_FreeBlockTest_Enable;

void __osMallocInit(Arena* arena, void* start, s32 size);
void __osMallocAddBlock(Arena* arena, void* start, s32 size);
void __osMallocCleanup(Arena* arena);
u8 __osMallocIsInitalized(Arena* arena);

// Data address or null when no block fits.
void* __osMalloc(Arena* arena, u32 size);
void* __osMallocAlign(Arena* arena, u32 size, u32 alignment);
void* __osMallocR(Arena* arena, u32 size);
void __osFree(Arena* arena, void* ptr);

// 0, or -1 when the arena or the record is null.
s32 __osAnalyzeArena(Arena* arena, ArenaStats* stats);
void __osGetFreeArena(Arena* arena, u32* max_free, u32* total_free, u32* total_alloc);
u32 __osGetTotalFreeSize(Arena* arena);
// The block's size, or -1 for null or a damaged header.
s32 __osGetMemBlockSize(Arena* arena, void* ptr);
void __osDisplayArena(Arena* arena);
// 0 when every header is sound, else 1 after reporting the first bad one.
s32 __osCheckArena(Arena* arena);

// Walking helpers (no lock). A damaged neighbour is reported and its link cut.
bool is_block_valid(ArenaBlock* block);
ArenaBlock* get_block_next(ArenaBlock* block);
ArenaBlock* get_block_prev(ArenaBlock* block);
ArenaBlock* search_last_block(Arena* arena);
void setDebugInfo(ArenaBlock* block, const char* source, s32 line, Arena* arena);
void __osMalloc_FreeBlockTest(Arena* arena, ArenaBlock* block);

void arena_lock_init(Arena* arena);
void arena_lock(Arena* arena);
void arena_unlock(Arena* arena);
