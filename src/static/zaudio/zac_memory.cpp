// Audio memory of the channel engine: sequence data kept in 4 KiB pages
// (no page ever gets an address here, so paged storage always fails), ARAM
// blocks placed in mother heaps, and the extra tasks run before each DSP
// frame.
#include "zchannel.h"

#include <cstring>

// Page handles are turned into addresses one page at a time, so freeing can close gaps by moving
// table entries instead of data. The heap functions only calculate addresses and never touch the
// memory itself; they keep each mother's blocks in a list ordered by address, which the gap search
// depends on. Extra tasks wait in a ring of four until DspExtraTaskCheck empties it.
FATEntry FAT[FAT_COUNT];
FATHandle FH_TO_FAT[FAT_COUNT];
u32 ACTIVE_FATS = 0;
// Pages below this index are in use without gaps; the free ones run from here up to ACTIVE_FATS.
u32 USEFAT_TAIL = 0;
DspExTask EX_DSPTASK[4];
u8 TASK_READPTR = 0;
u8 TASK_REMAIN = 0;

namespace {
u32 global_id = 0;

void DiplSec(u32) {}
void DhbySec(u32) {}

void DoTask(void) {
    while (TASK_REMAIN != 0) {
        DspExTask& t = EX_DSPTASK[TASK_READPTR];
        if (t.kind == 0) DiplSec(t.argument);
        if (t.kind == 1) DhbySec(t.argument);
        // The slot is given up only after the function returns, so its entry still counts as taken
        // during the call.
        if (t.function) t.function(t.data);
        TASK_READPTR = static_cast<u8>((TASK_READPTR + 1) % 4);
        TASK_REMAIN--;
    }
}
}  // namespace

// ---------------------------------------------------------------- page table

void FAT_Init(void) {
    for (FATEntry& e : FAT) e = {0xFFFF, nullptr};
    for (FATHandle& h : FH_TO_FAT) h = {0, 0};
    ACTIVE_FATS = 0;
    USEFAT_TAIL = 0;
}

u16 FAT_AllocateMemory(u32 size) {
    if (size == 0) return 0xFFFF;
    s32 handle = -1;
    for (s32 i = 0; i < FAT_COUNT; i++) {
        if (FH_TO_FAT[i].count == 0) {
            handle = i;
            break;
        }
    }
    if (handle < 0) return 0xFFFF;
    // Rounds up, in 64 bits so that a size near 4 GiB cannot wrap: 5000 bytes take 2 pages.
    const u64 pages = (static_cast<u64>(size) + FAT_PAGE - 1) / FAT_PAGE;
    // The first test keeps the unsigned subtraction from wrapping.
    if (ACTIVE_FATS < USEFAT_TAIL || ACTIVE_FATS - USEFAT_TAIL < pages) return 0xFFFF;
    for (u32 i = 0; i < pages; i++) FAT[USEFAT_TAIL + i].owner = static_cast<u16>(handle);
    FH_TO_FAT[handle] = {static_cast<u16>(USEFAT_TAIL), static_cast<u16>(pages)};
    USEFAT_TAIL += static_cast<u32>(pages);
    return static_cast<u16>(handle);
}

// Freeing pages 2 to 4 of 9 moves entries 5 to 8 down to 2 to 5, lowers the tail to 6 and puts the
// freed page addresses in 6 to 8 without an owner. A handle that began at 5 now begins at 2.
// Pointers into other blocks still hold, because page addresses move with their entries.
void FAT_FreeMemory(u16 h) {
    if (h >= FAT_COUNT || FH_TO_FAT[h].count == 0) return;
    const u32 first = FH_TO_FAT[h].first;
    const u32 count = FH_TO_FAT[h].count;
    FH_TO_FAT[h] = {0, 0};
    if (first + count == USEFAT_TAIL) {
        for (u32 i = first; i < USEFAT_TAIL; i++) FAT[i].owner = 0xFFFF;
        USEFAT_TAIL -= count;
        return;
    }
    FATEntry aside[FAT_COUNT];
    for (u32 i = 0; i < count; i++) aside[i] = {0xFFFF, FAT[first + i].page};
    for (u32 i = first + count; i < USEFAT_TAIL; i++) FAT[i - count] = FAT[i];
    for (FATHandle& other : FH_TO_FAT) {
        if (other.count != 0 && other.first > first) other.first = static_cast<u16>(other.first - count);
    }
    USEFAT_TAIL -= count;
    for (u32 i = 0; i < count; i++) FAT[USEFAT_TAIL + i] = aside[i];
}

// The pointer is good only to the end of its page, since the next page may lie elsewhere. Offset
// 5000 is byte 904 of the second page.
u8* FAT_GetPointer(u16 h, u32 offset) {
    if (h >= FAT_COUNT || FH_TO_FAT[h].count == 0) return nullptr;
    const u32 page = offset / FAT_PAGE;
    if (page >= FH_TO_FAT[h].count) return nullptr;
    u8* p = FAT[FH_TO_FAT[h].first + page].page;
    return p ? p + offset % FAT_PAGE : nullptr;
}

u8 FAT_ReadByte(u16 h, u32 offset) {
    const u8* p = FAT_GetPointer(h, offset);
    return p ? *p : 0;
}

// Splits at page ends: 200 bytes at offset 4000 go as 96 and 104. It stops without a sign at the
// first page that has no address.
void FAT_StoreBlock(const u8* source, u16 h, u32 offset, u32 length) {
    while (length > 0) {
        u8* p = FAT_GetPointer(h, offset);
        if (!p) return;
        u32 n = FAT_PAGE - offset % FAT_PAGE;
        if (n > length) n = length;
        memcpy(p, source, n);
        source += n;
        offset += n;
        length -= n;
    }
}

// ---------------------------------------------------------------- ARAM heaps

void Zac_InitHeap(zaheap_* heap) {
    memset(heap, 0, sizeof *heap);
    heap->id = global_id++;
}

void Zac_SelfInitHeap(zaheap_* heap, u32 address, u32 size, u8 group_byte) {
    Zac_InitHeap(heap);
    heap->address = address;
    heap->size = size;
    heap->group_byte = group_byte;
}

void Zac_InitMotherHeap(zaheap_* heap, u32 address, u32 size, u8 group_byte) {
    Zac_InitHeap(heap);
    // Rounds up to 32 bytes and takes the loss off the size: 0x1004 becomes 0x1020, which costs 28
    // bytes.
    const u32 aligned = (address + 31) & ~31u;
    const u32 skipped = aligned - address;
    heap->kind = 1;
    heap->group_byte = group_byte;
    heap->address = aligned;
    heap->size = size > skipped ? size - skipped : 0;
}

namespace {
bool placed(const zaheap_* h) { return h->address != 0 && h->address != 0xFFFFFFFFu; }

void adopt(zaheap_* block, zaheap_* mother, u32 address, u32 size) {
    block->address = address;
    block->size = size;
    block->group_byte = mother->group_byte;
    block->mother = mother;
    mother->count++;
}
}  // namespace

// Tries the space after the last block first and the gaps only when that is too small. used
// reaches to the end of the last block, so filling a gap leaves it unchanged.
s32 Zac_AllocHeap(zaheap_* block, zaheap_* mother, u32 size) {
    if (!placed(mother) || placed(block)) return 0;
    size = (size + 31) & ~31u;
    if (mother->size >= mother->used && mother->size - mother->used >= size) {
        const u32 address = mother->address + mother->used;
        block->next = nullptr;
        if (!mother->first) {
            mother->first = block;
        } else {
            zaheap_* last = mother->first;
            while (last->next) last = last->next;
            last->next = block;
        }
        mother->used += size;
        adopt(block, mother, address, size);
        return 1;
    }
    // Best fit among the gaps before each block.
    zaheap_* best_prev = nullptr;
    zaheap_* best_next = nullptr;
    u32 best_start = 0;
    u32 best_left = 0xFFFFFFFFu;
    bool found = false;
    u32 end = mother->address;
    zaheap_* prev = nullptr;
    for (zaheap_* b = mother->first; b; prev = b, b = b->next) {
        const u32 gap = b->address > end ? b->address - end : 0;
        // For 64 bytes and gaps of 128 and 96, the 96 gap wins with 32 left; among equal gaps the
        // lowest address is kept.
        if (gap >= size && gap - size < best_left) {
            best_left = gap - size;
            best_prev = prev;
            best_next = b;
            best_start = end;
            found = true;
        }
        end = b->address + b->size;
    }
    if (!found) return 0;
    block->next = best_next;
    if (best_prev)
        best_prev->next = block;
    else
        mother->first = block;
    adopt(block, mother, best_start, size);
    return 1;
}

// The caller picks the address and must make sure the range is free and inside the mother. The
// block is linked in address order, and its size is not rounded.
s32 Zac_SelfAllocHeap(zaheap_* block, zaheap_* mother, u32 size, u32 address) {
    if (placed(block)) return 0;
    zaheap_* prev = nullptr;
    zaheap_* b = mother->first;
    while (b && b->address <= address) {
        prev = b;
        b = b->next;
    }
    block->next = b;
    if (prev)
        prev->next = block;
    else
        mother->first = block;
    // Only a block at the end of the list sets used: 0x1100 with size 0x40 in a mother at 0x1000
    // gives 0x140.
    if (!b) mother->used = address + size - mother->address;
    adopt(block, mother, address, size);
    return 1;
}

s32 Zac_SetGroupHeap(zaheap_* block, zaheap_* group) {
    if (block->group) return 0;
    // The old link has to be saved in the block before the group's own link is overwritten, or the
    // rest of the chain would be lost.
    block->group_next = group->group_next;
    group->group_next = block;
    block->group = group;
    return 1;
}

// ---------------------------------------------------------------- extra tasks

s32 DspExtraTaskCheck(void) {
    DoTask();
    return 1;
}
