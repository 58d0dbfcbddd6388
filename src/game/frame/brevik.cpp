// The game arena heap: the game's heap calls over its one global arena.
#include "brevik.h"

#include "libcq/__osMalloc.h"

Arena brevik_arena;

void brevik_InitArena(void* buffer, u32 size) { __osMallocInit(&brevik_arena, buffer, static_cast<s32>(size)); }
void brevik_CleanupArena(void) { __osMallocCleanup(&brevik_arena); }
s32 brevik_MallocIsInitalized(void) { return __osMallocIsInitalized(&brevik_arena); }
void* brevik_malloc(u32 size) { return __osMalloc(&brevik_arena, size); }
void* brevik_malloc_r(u32 size) { return __osMallocR(&brevik_arena, size); }
void* brevik_malloc_align(u32 size, u32 alignment) { return __osMallocAlign(&brevik_arena, size, alignment); }
void brevik_free(void* ptr) { __osFree(&brevik_arena, ptr); }

void brevik_GetFreeArena(u64* max_free, u64* total_free, u64* total_alloc) {
    // Nothing is written when the analysis fails, so the outs start at 0.
    u32 max = 0, free = 0, alloc = 0;
    __osGetFreeArena(&brevik_arena, &max, &free, &alloc);
    if (max_free) *max_free = max;
    if (total_free) *total_free = free;
    if (total_alloc) *total_alloc = alloc;
}

u32 brevik_GetTotalFreeSize(void) { return __osGetTotalFreeSize(&brevik_arena); }
s32 brevik_GetMemBlockSize(void* ptr) { return __osGetMemBlockSize(&brevik_arena, ptr); }
s32 brevik_CheckArena(void) { return __osCheckArena(&brevik_arena); }
