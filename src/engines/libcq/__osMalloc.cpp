// The game's arena allocator. Damage is reported (white on red) and followed
// by a panic that returns, so each operation then goes on as far as it safely
// can: walks cut the damaged link, a bad free frees nothing.
#include "libcq/__osMalloc.h"

#include <cstdint>
#include <cstring>

#define ARENA_SOURCE "src/static/libcq/__osMalloc"
#define RED_ON "\x1b[41;37m"
#define RED_OFF "\x1b[m"

// Ticks per 8 ns: the bus clock over 500,000.
static constexpr u64 kBusClockOver500k = 162000000u / 500000u;

// Off by default. A free block is scanned only when this is non-zero and the arena also has
// ARENA_FLAG_CHECK_FREE set.
s32 __osMalloc_FreeBlockTest_Enable = 0;

// The one-slot lock queues of all arenas share one message buffer.
static OSMessage s_arena_lock_msg;

static inline uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Keeps just the low 32 bits for the %08x reports, so the result must not be turned back into a
// pointer on a 64-bit host.
static inline u32 addr32(const void* p) { return static_cast<u32>(reinterpret_cast<uintptr_t>(p)); }
static inline u8* block_data(ArenaBlock* b) { return reinterpret_cast<u8*>(b) + ARENA_BLOCK_HEADER_SIZE; }
static inline uintptr_t block_end(const ArenaBlock* b) {
    return addr(b) + ARENA_BLOCK_HEADER_SIZE + static_cast<uintptr_t>(static_cast<s64>(b->size));
}
// Undoes block_data by stepping back one header. It checks nothing, so callers pass the result
// through is_block_valid before they rely on it.
static inline ArenaBlock* block_of(void* data) {
    return reinterpret_cast<ArenaBlock*>(static_cast<u8*>(data) - ARENA_BLOCK_HEADER_SIZE);
}
// Rounds up to a multiple of 32: 33 gives 64, 64 stays 64 and 0 stays 0. Callers test size_wraps
// first, because adding 31 could overflow.
static inline u32 round_up_32(u32 size) { return (size + 31u) & ~31u; }
// Sizes whose rounding would wrap past 2^32 to a tiny block can never fit.
static inline bool size_wraps(u32 size) { return size > ~31u; }

// The line number is passed by hand instead of coming from __LINE__, so the reported position
// stays fixed when this file is edited.
static void arena_panic(s32 line) { OSPanic(ARENA_SOURCE, line, "%s", ""); }

void arena_lock_init(Arena* arena) { osCreateMesgQueue(&arena->lock, &s_arena_lock_msg, 1); }
// The message itself carries nothing. The first send fills the single slot, and the next sender
// blocks until arena_unlock takes the message out.
void arena_lock(Arena* arena) { osSendMesg(&arena->lock, nullptr, OS_MESG_BLOCK); }
void arena_unlock(Arena* arena) { osRecvMesg(&arena->lock, nullptr, OS_MESG_BLOCK); }

bool is_block_valid(ArenaBlock* block) {
    // Null counts as valid because it is the normal end of the list. The walkers can then tell an
    // end from a damaged link.
    if (block == nullptr) return true;
    // A negative size is damage as plainly as an oversized one: the block
    // would end before it starts.
    if (block->magic != ARENA_BLOCK_MAGIC || block->size > ARENA_BLOCK_SIZE_MAX || block->size < 0 ||
        block->free > 1) {
        return false;
    }
    ArenaBlock* next = block->next;
    if (next != nullptr) {
        if (addr(next) > addr(block) && block_end(block) < addr(next)) return false;
        // The links must agree in both directions, so code that inserts, moves or merges a block
        // has to update both neighbours before the next check runs.
        if (next->prev != block) return false;
    }
    ArenaBlock* prev = block->prev;
    if (prev != nullptr) {
        // Overlap is tested only when prev lies lower in memory, since list order need not follow
        // address order. If prev ends at 0x1040, a block at 0x1040 passes and one at 0x1020 fails.
        if (addr(prev) < addr(block) && addr(block) < block_end(prev)) return false;
        if (prev->next != block) return false;
    }
    return true;
}

ArenaBlock* get_block_next(ArenaBlock* block) {
    ArenaBlock* next = block->next;
    if (!is_block_valid(next)) {
        OSReport(RED_ON "緊急事態！メモリ破壊発見！ (block=%08x)\n" RED_OFF, addr32(next));
        arena_panic(182);
        // The cut is permanent: this walk and later ones end here, and whatever followed the bad
        // link can no longer be reached from the head.
        block->next = nullptr;
        return nullptr;
    }
    return next;
}

ArenaBlock* get_block_prev(ArenaBlock* block) {
    ArenaBlock* prev = block->prev;
    if (!is_block_valid(prev)) {
        OSReport(RED_ON "緊急事態！メモリ破壊発見！ (block=%08x)\n" RED_OFF, addr32(prev));
        arena_panic(193);
        block->prev = nullptr;
        return nullptr;
    }
    return prev;
}

ArenaBlock* search_last_block(Arena* arena) {
    // Null stands both for an empty arena and for a head that fails its check. __osMallocAddBlock
    // installs its new block as the head in either case.
    if (arena == nullptr || arena->head == nullptr || !is_block_valid(arena->head)) return nullptr;
    ArenaBlock* block = arena->head;
    for (ArenaBlock* next; (next = get_block_next(block)) != nullptr;) block = next;
    return block;
}

void setDebugInfo(ArenaBlock* block, const char* source, s32 line, Arena* arena) {
    block->source = source;
    block->line = line;
    block->thread = osGetThreadId(nullptr);
    block->arena = arena;
    block->time = static_cast<u64>(osGetTime());
}

void __osMalloc_FreeBlockTest(Arena* arena, ArenaBlock* block) {
    if (!__osMalloc_FreeBlockTest_Enable) return;
    u8* start = block_data(block);
    u8* end = start + block->size;
    // Every whole word must be four 0xAB or four 0xEF bytes, and the first other word ends the
    // scan. Memory freed without ARENA_FLAG_FILL_FREE keeps its former contents, so those would
    // normally be reported here.
    for (u8* p = start; p + 4 <= end; p += 4) {
        u32 word;
        // Copying the word out avoids reading the bytes through a pointer of another type.
        memcpy(&word, p, 4);
        if (word != 0xABABABABu && word != 0xEFEFEFEFu) {
            OSReport(RED_ON "緊急事態！メモリ破壊検出！ (block=%08x s=%08x e=%08x p=%08x)\n" RED_OFF, addr32(block),
                     addr32(start), addr32(end), addr32(p));
            if (arena != nullptr) __osDisplayArena(arena);
            arena_panic(350);
            return;
        }
    }
}

void __osMallocInit(Arena* arena, void* start, s32 size) {
    // This clears the flags too, so they have to be set after initialisation. The lock queue must
    // exist before the next step, because __osMallocAddBlock takes the lock.
    memset(arena, 0, sizeof *arena);
    arena_lock_init(arena);
    __osMallocAddBlock(arena, start, size);
    // Set even if the memory was rejected as null or too small. The arena then has no head and
    // allocations return null.
    arena->initialized = 1;
}

void __osMallocAddBlock(Arena* arena, void* start, s32 size) {
    if (start == nullptr) return;
    const uintptr_t aligned = (addr(start) + 31u) & ~static_cast<uintptr_t>(31u);
    // Works in signed 64 bits so that a tiny region goes negative instead of wrapping. A start of
    // 0x1010 with size 0x100 aligns to 0x1020, leaves 0xF0 bytes and rounds down to 0xE0.
    s64 room = static_cast<s64>(size) - static_cast<s64>(aligned - addr(start));
    room &= ~static_cast<s64>(31);
    if (room <= ARENA_BLOCK_HEADER_SIZE) return;

    ArenaBlock* block = reinterpret_cast<ArenaBlock*>(aligned);
    memset(block, ARENA_FILL_ADDED, static_cast<size_t>(room));
    memset(block, 0, sizeof *block);
    block->magic = ARENA_BLOCK_MAGIC;
    block->free = 1;
    block->size = static_cast<s32>(room - ARENA_BLOCK_HEADER_SIZE);

    // The block is built before the lock is taken, since no other thread can reach it until it is
    // linked in.
    arena_lock(arena);
    ArenaBlock* last = search_last_block(arena);
    if (last == nullptr) {
        arena->head = block;
        // Keeps the address as the caller gave it, before alignment, so it may lie below the head
        // block.
        arena->start = start;
    } else {
        block->prev = last;
        last->next = block;
    }
    arena_unlock(arena);
}

void __osMallocCleanup(Arena* arena) {
    for (ArenaBlock* block = arena->head; block != nullptr;) {
        if (!is_block_valid(block)) break;
        ArenaBlock* next = block->next;
        memset(block, ARENA_FILL_ADDED, ARENA_BLOCK_HEADER_SIZE + static_cast<size_t>(block->size));
        block = next;
    }
    // The lock queue and flags are zeroed along with the list, so the arena needs __osMallocInit
    // before it is used again.
    memset(arena, 0, sizeof *arena);
}

u8 __osMallocIsInitalized(Arena* arena) { return arena->initialized; }

// Marks a block taken by the arena and applies the allocation fill.
static void *take_block(Arena* arena, ArenaBlock* block) {
    block->free = 0;
    // The arena recorded here is what __osFree later compares with its own argument.
    setDebugInfo(block, nullptr, 0, arena);
    if (arena->flags & ARENA_FLAG_FILL_ALLOC) memset(block_data(block), ARENA_FILL_ALLOCATED, block->size);
    return block_data(block);
}

// Maps a request to a supported step: 0 gives 16, 100 gives 128 and 512 gives 1024. Anything above
// 1024 falls through to 8.
static u32 effective_alignment(u32 alignment) {
    if (alignment <= 16) return 16;
    if (alignment <= 32) return 32;
    if (alignment <= 64) return 64;
    if (alignment <= 128) return 128;
    if (alignment <= 256) return 256;
    if (alignment <= 1024) return 1024;
    return 8;
}

void* __osMalloc(Arena* arena, u32 size) { return __osMallocAlign(arena, size, 0); }

void* __osMallocAlign(Arena* arena, u32 size, u32 alignment) {
    if (size_wraps(size)) return nullptr;
    size = round_up_32(size);
    const u32 align = effective_alignment(alignment);
    void* result = nullptr;

    arena_lock(arena);
    ArenaBlock* block = arena->head;
    if (!is_block_valid(block)) block = nullptr;
    for (; block != nullptr; block = get_block_next(block)) {
        if (!block->free) continue;
        const uintptr_t data = addr(block_data(block));
        // Bytes the header must slide up for the data to be aligned. Data at 0x1030 with alignment
        // 64 is 0x30 past a boundary, so pad is 16 and the data moves to 0x1040.
        const u32 pad = (data % align == 0) ? 0u : static_cast<u32>(align - data % align);
        // The pad counts against the block because sliding the header uses it up. The sum is done
        // in 64 bits so a huge request cannot wrap and seem to fit.
        if (static_cast<u64>(block->size) < static_cast<u64>(pad) + size) continue;

        if (arena->flags & ARENA_FLAG_CHECK_FREE) __osMalloc_FreeBlockTest(arena, block);

        if (pad > 0) {
            // Both neighbours are fetched before the header moves, because the copy may overwrite
            // the old one. A link cut by these calls is then carried over as cut.
            ArenaBlock* prev = get_block_prev(block);
            ArenaBlock* next = get_block_next(block);
            ArenaBlock* moved = reinterpret_cast<ArenaBlock*>(reinterpret_cast<u8*>(block) + pad);
            // The pad can be smaller than a header, so source and destination may overlap and
            // memcpy would not do.
            memmove(moved, block, ARENA_BLOCK_HEADER_SIZE);
            moved->size -= static_cast<s32>(pad);
            if (prev != nullptr) {
                // When prev ends right at the old header, growing it by pad makes it end at the
                // moved one, leaving no gap between them.
                prev->size += static_cast<s32>(pad);
                prev->next = moved;
            } else {
                arena->head = moved;
            }
            if (next != nullptr) next->prev = moved;
            block = moved;
        }

        // Splits only if more than a header would be left over. Otherwise the caller gets the
        // whole block, which may be larger than the rounded request.
        if (static_cast<u64>(size) + ARENA_BLOCK_HEADER_SIZE < static_cast<u64>(block->size)) {
            ArenaBlock* split = reinterpret_cast<ArenaBlock*>(block_data(block) + size);
            memset(split, 0, sizeof *split);
            split->magic = ARENA_BLOCK_MAGIC;
            split->free = 1;
            // Must be worked out before block->size is reduced below. With a header of H bytes, a
            // 0x100 block and a 0x40 request leave 0xC0 - H free.
            split->size = block->size - static_cast<s32>(size) - ARENA_BLOCK_HEADER_SIZE;
            split->next = block->next;
            split->prev = block;
            if (split->next != nullptr) split->next->prev = split;
            block->next = split;
            block->size = static_cast<s32>(size);
        }
        result = take_block(arena, block);
        break;
    }
    arena_unlock(arena);
    return result;
}

void* __osMallocR(Arena* arena, u32 size) {
    if (size_wraps(size)) return nullptr;
    size = round_up_32(size);
    void* result = nullptr;

    arena_lock(arena);
    // Searches from the last block backwards and takes the top end of the first fit, away from
    // where __osMallocAlign starts. No alignment is applied to the result.
    for (ArenaBlock* block = search_last_block(arena); block != nullptr; block = get_block_prev(block)) {
        if (!block->free || static_cast<u64>(block->size) < size) continue;

        if (arena->flags & ARENA_FLAG_CHECK_FREE) __osMalloc_FreeBlockTest(arena, block);

        if (static_cast<u64>(size) + ARENA_BLOCK_HEADER_SIZE < static_cast<u64>(block->size)) {
            // Places the new block so that its data ends where the old block ended. For a block at
            // 0x1000 of size 0x200 and a 0x40 request, the new header sits at 0x11C0.
            ArenaBlock* top = reinterpret_cast<ArenaBlock*>(reinterpret_cast<u8*>(block) + block->size - size);
            memset(top, 0, sizeof *top);
            top->magic = ARENA_BLOCK_MAGIC;
            top->size = static_cast<s32>(size);
            top->next = block->next;
            top->prev = block;
            if (top->next != nullptr) top->next->prev = top;
            block->next = top;
            // The lower part stays free and now ends exactly at top's header, which __osFree
            // relies on to merge the two again.
            block->size -= static_cast<s32>(size) + ARENA_BLOCK_HEADER_SIZE;
            block = top;
        }
        result = take_block(arena, block);
        break;
    }
    arena_unlock(arena);
    return result;
}

void __osFree(Arena* arena, void* ptr) {
    if (ptr == nullptr) return;
    ArenaBlock* block = block_of(ptr);

    arena_lock(arena);
    // The header is read from just below ptr, so ptr must be one an allocation returned. This and
    // the next two checks leave before anything in the block changes.
    if (!is_block_valid(block)) {
        OSReport(RED_ON "__osFree:不正解放(%08x)\n" RED_OFF, addr32(ptr));
        arena_panic(792);
        arena_unlock(arena);
        return;
    }
    if (block->free) {
        OSReport(RED_ON "__osFree:二重解放(%08x)\n" RED_OFF, addr32(ptr));
        arena_panic(797);
        arena_unlock(arena);
        return;
    }
    if (block->arena != arena) {
        OSReport(RED_ON "__osFree:確保時と違う方法で解放しようとした (%08x:%08x)\n" RED_OFF, addr32(arena),
                 addr32(block->arena));
        arena_panic(804);
        arena_unlock(arena);
        return;
    }

    // Going through the checked getters means a damaged neighbour is cut off and comes back as
    // null, so the merges below skip it.
    ArenaBlock* next = get_block_next(block);
    ArenaBlock* prev = get_block_prev(block);
    block->free = 1;
    setDebugInfo(block, nullptr, 0, arena);
    // Runs before the merges, while block->size still covers just this block's own data.
    if (arena->flags & ARENA_FLAG_FILL_FREE) memset(block_data(block), ARENA_FILL_FREED, block->size);

    // List neighbours need not touch in memory, so the addresses are compared before joining.
    // Absorbing next first lets the step below pass the combined block to prev: three 0x40 blocks
    // with headers of H bytes become one of 0xC0 + 2H.
    if (next != nullptr && addr(next) == block_end(block) && next->free) {
        block->size += next->size + ARENA_BLOCK_HEADER_SIZE;
        block->next = next->next;
        if (block->next != nullptr) block->next->prev = block;
        // The absorbed header is now part of the block's data, so it gets the same fill as the
        // rest.
        if (arena->flags & ARENA_FLAG_FILL_FREE) memset(next, ARENA_FILL_FREED, ARENA_BLOCK_HEADER_SIZE);
    }
    if (prev != nullptr && prev->free && addr(block) == block_end(prev)) {
        prev->size += block->size + ARENA_BLOCK_HEADER_SIZE;
        prev->next = block->next;
        if (prev->next != nullptr) prev->next->prev = prev;
        if (arena->flags & ARENA_FLAG_FILL_FREE) memset(block, ARENA_FILL_FREED, ARENA_BLOCK_HEADER_SIZE);
    }
    arena_unlock(arena);
}

s32 __osAnalyzeArena(Arena* arena, ArenaStats* stats) {
    if (arena == nullptr || stats == nullptr) return -1;
    memset(stats, 0, sizeof *stats);
    arena_lock(arena);
    ArenaBlock* block = arena->head;
    if (!is_block_valid(block)) block = nullptr;
    // The walk cuts a damaged link as it goes, so the totals cover the blocks before the damage.
    // Sizes leave out the headers.
    for (; block != nullptr; block = get_block_next(block)) {
        const u32 size = static_cast<u32>(block->size);
        if (block->free) {
            stats->free_count++;
            stats->total_free += size;
            if (size > stats->max_free) stats->max_free = size;
        } else {
            stats->alloc_count++;
            stats->total_alloc += size;
        }
    }
    arena_unlock(arena);
    return 0;
}

void __osGetFreeArena(Arena* arena, u32* max_free, u32* total_free, u32* total_alloc) {
    ArenaStats stats;
    // On failure the outputs keep their former values. Callers may pass null for a figure they do
    // not need.
    if (__osAnalyzeArena(arena, &stats) != 0) return;
    if (max_free != nullptr) *max_free = stats.max_free;
    if (total_free != nullptr) *total_free = stats.total_free;
    if (total_alloc != nullptr) *total_alloc = stats.total_alloc;
}

u32 __osGetTotalFreeSize(Arena* arena) {
    ArenaStats stats;
    if (__osAnalyzeArena(arena, &stats) != 0) return 0;
    return stats.total_free;
}

s32 __osGetMemBlockSize(Arena* arena, void* ptr) {
    if (ptr == nullptr) return -1;
    ArenaBlock* block = block_of(ptr);
    arena_lock(arena);
    // Gives the block's real size, not the requested one: asking for 33 bytes yields at least 64.
    // A free block is not rejected, and -1 means null or an invalid header.
    const s32 size = is_block_valid(block) ? block->size : -1;
    arena_unlock(arena);
    return size;
}

void __osDisplayArena(Arena* arena) {
    // Returns before touching the lock, whose queue may not be set up yet.
    if (!arena->initialized) return;
    arena_lock(arena);
    OSReport("アリーナの内容 (0x%08x)\n", addr32(arena));
    OSReport("メモリブロック範囲 status サイズ  [時刻  s ms us ns: TID:src:行]\n");
    u32 total_alloc = 0, total_free = 0, max_free = 0;
    // Follows the raw links and checks each block itself, so printing never cuts the list as
    // get_block_next would.
    for (ArenaBlock* block = arena->head; block != nullptr; block = block->next) {
        if (!is_block_valid(block)) {
            OSReport("%08x Block Invalid\n", addr32(block));
            break;
        }
        // A dollar sign marks the last block in the list.
        const char mark = block->next == nullptr ? '$' : (block->next->prev == block ? ' ' : '!');
        OSReport("%08x-%08x%c %s %08x", addr32(block), static_cast<u32>(block_end(block)), mark,
                 block->free ? "空き" : "確保", static_cast<u32>(block->size));
        if (!block->free) {
            // The console clock counts from 2000, so the product needs more
            // than 64 bits; the nanoseconds themselves fit.
            const unsigned long long ns = static_cast<unsigned long long>(
                static_cast<unsigned __int128>(block->time) * 8000u / kBusClockOver500k);
            // Taken blocks alone show their time and owner. The divisor is 324, so 40,500,000
            // ticks print as 1,000,000,000 ns.
            OSReport(" [%016llu:%2d:%s:%d]", ns, block->thread, block->source ? block->source : "**NULL**",
                     block->line);
        }
        OSReport("\n");
        if (block->free) {
            total_free += static_cast<u32>(block->size);
            if (static_cast<u32>(block->size) > max_free) max_free = static_cast<u32>(block->size);
        } else {
            total_alloc += static_cast<u32>(block->size);
        }
    }
    OSReport("確保ブロックサイズの合計 0x%08x バイト\n", total_alloc);
    OSReport("空きブロックサイズの合計 0x%08x バイト\n", total_free);
    OSReport("最大空きブロックサイズ   0x%08x バイト\n", max_free);
    arena_unlock(arena);
}

// Returns 1 at the first damaged block and 0 if the whole list passes. Unlike the allocating walks
// it leaves the bad link in place, so a repeated check reports it again.
s32 __osCheckArena(Arena* arena) {
    arena_lock(arena);
    for (ArenaBlock* block = arena->head; block != nullptr; block = block->next) {
        if (!is_block_valid(block)) {
            OSReport(RED_ON "おおっと！！ (%08x %08x)\n" RED_OFF, addr32(block), static_cast<u32>(block->magic));
            arena_panic(1363);
            arena_unlock(arena);
            return 1;
        }
    }
    arena_unlock(arena);
    return 0;
}
