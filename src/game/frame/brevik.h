// The game arena heap: the game's heap interface over its one global arena
// of the libcq arena allocator. The play scene and the 8-bit game state make
// the arena at their start and end it at their end.
#pragma once
#include "pc_types.h"
#include "libcq/__osMalloc.h"

extern Arena brevik_arena;

void brevik_InitArena(void* buffer, u32 size);
void brevik_CleanupArena(void);
s32 brevik_MallocIsInitalized(void);
void* brevik_malloc(u32 size);
void* brevik_malloc_r(u32 size);
void* brevik_malloc_align(u32 size, u32 alignment);
void brevik_free(void* ptr);
// Largest free block, total free and total used bytes; each out may be null.
void brevik_GetFreeArena(u64* max_free, u64* total_free, u64* total_alloc);
u32 brevik_GetTotalFreeSize(void);
s32 brevik_GetMemBlockSize(void* ptr);
s32 brevik_CheckArena(void);
