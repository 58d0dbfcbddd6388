// The blocks of one game state: a ring of host allocations with the list
// head as its sentinel, freed together when the state ends.
#include "game_alloc.h"

#include <cstdlib>

// An empty ring is the head linked to itself, so linking and unlinking need no null checks; blocks
// still linked at this call are dropped, not freed.
void gamealloc_init(GameAlloc* alloc) {
    alloc->head.next = &alloc->head;
    alloc->head.prev = &alloc->head;
    alloc->head.size = 0;
    alloc->head.spare = 0;
    alloc->last = &alloc->head;
}

void* gamealloc_malloc(GameAlloc* alloc, u64 size) {
    // Keeps the header addition below from wrapping round to a tiny allocation.
    if (size > SIZE_MAX - sizeof(GameAllocEntry)) return nullptr;
    GameAllocEntry* block = static_cast<GameAllocEntry*>(std::malloc(size + sizeof(GameAllocEntry)));
    if (block == nullptr) return nullptr;
    block->size = size;
    block->spare = 0;
    GameAllocEntry* last = alloc->last;
    block->prev = last;
    block->next = last->next;
    // Must precede the next line, or the block's prev would point to itself.
    last->next->prev = block;
    last->next = block;
    alloc->last = block;
    return block + 1;
}

void gamealloc_free(GameAlloc* alloc, void* ptr) {
    if (ptr == nullptr) return;
    GameAllocEntry* block = static_cast<GameAllocEntry*>(ptr) - 1;
    block->prev->next = block->next;
    block->next->prev = block->prev;
    // With A then B allocated, freeing B moves last back to A; freeing A too leaves the head.
    alloc->last = alloc->head.prev;
    std::free(block);
}

void gamealloc_cleanup(GameAlloc* alloc) {
    GameAllocEntry* block = alloc->head.next;
    while (block != &alloc->head) {
        // Read first, since the link lies inside the block being freed.
        GameAllocEntry* next = block->next;
        std::free(block);
        block = next;
    }
    // Drops the dangling links, so a repeated cleanup frees nothing.
    gamealloc_init(alloc);
}
