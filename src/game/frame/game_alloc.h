// The blocks that belong to one game state: host allocations linked into a
// ring whose head is the sentinel, all freed together with the state.
#pragma once
#include "pc_types.h"

struct GameAllocEntry {
    GameAllocEntry* next;
    GameAllocEntry* prev;
    u64 size;  // the size the caller asked for
    u64 spare;
};
static_assert(sizeof(GameAllocEntry) == 32, "block header is 32 bytes");

struct GameAlloc {
    GameAllocEntry head;   // next/prev of the ring; size and spare unused
    GameAllocEntry* last;  // most recently allocated block (== head.prev)
};

void gamealloc_init(GameAlloc* alloc);
// size bytes behind a 32-byte header; null when the host has no memory.
void* gamealloc_malloc(GameAlloc* alloc, u64 size);
void gamealloc_free(GameAlloc* alloc, void* ptr);
void gamealloc_cleanup(GameAlloc* alloc);
