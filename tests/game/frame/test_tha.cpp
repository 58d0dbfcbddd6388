// The two-headed arena, the state block list and the game arena heap.
#include "frame/TwoHeadArena.h"
#include "frame/brevik.h"
#include "frame/game_alloc.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A 16-aligned buffer with room around it, so offsets are easy to state.
struct ArenaBuf {
    // base() is 16-aligned because it lies 16 bytes into a 16-aligned array, with 256 bytes and 16
    // spare ones after it. A test can therefore write expected offsets as plain numbers.
    alignas(16) u8 bytes[256 + 32];
    u8* base() { return bytes + 16; }
};

TEST(THA, TailAllocationsRoundTo16AndRefuseWhatDoesNotFit) {
    struct Case {
        const char* name;
        u32 size;
        u32 start_offset;             // of the buffer from a 16-aligned address
        std::vector<u32> sizes;       // allocations in order
        std::vector<int> tail_offset;  // expected result - start, -1 for null
    };
    // Tail allocations come down from the end: subtract the size, then clear the low four address
    // bits. For sizes of 20 in 64 bytes, 64 - 20 = 44 becomes 32, then 32 - 20 = 12 becomes 0, and
    // the third falls below the start. With the start 8 past an aligned address, the end is at 72,
    // so 72 - 16 = 56 becomes 48, which is offset 40.
    const Case cases[] = {
        {"two of 20 fill 64 bytes, the third fails", 64, 0, {20, 20, 20}, {32, 0, -1}},
        {"exact fit", 64, 0, {64, 1}, {0, -1}},
        {"unaligned end is rounded down first", 60, 0, {16, 16, 16, 1}, {32, 16, 0, -1}},
        {"unaligned start loses its first bytes", 64, 8, {16, 16, 16, 8}, {40, 24, 8, -1}},
        {"oversized", 64, 0, {65}, {-1}},
        {"zero size takes nothing", 64, 0, {0, 64}, {64, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaBuf buf;
        u8* start = buf.base() + c.start_offset;
        THA tha;
        THA_ct(&tha, start, c.size);
        for (size_t i = 0; i < c.sizes.size(); i++) {
            u8* p = static_cast<u8*>(THA_alloc16(&tha, c.sizes[i]));
            if (c.tail_offset[i] < 0) {
                EXPECT_EQ(p, nullptr) << "allocation " << i;
                EXPECT_EQ(THA_isCrash(&tha), 1) << "an allocation that did not fit leaves the arena crashed";
                // The refused request still moves the tail below the head, so the free count goes
                // negative and the arena stays crashed. A row can therefore have only -1 after its
                // first -1.
                EXPECT_LT(THA_getFreeBytes(&tha), 0);
            } else {
                ASSERT_NE(p, nullptr) << "allocation " << i;
                EXPECT_EQ(p - start, c.tail_offset[i]) << "allocation " << i;
                EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
                EXPECT_GE(p, start);
                EXPECT_EQ(THA_isCrash(&tha), 0);
            }
        }
    }
}

TEST(THA, CrashedArenaHandsOutNothingMore) {
    ArenaBuf buf;
    THA tha;
    THA_ct(&tha, buf.base(), 64);
    ASSERT_EQ(THA_alloc16(&tha, 128), nullptr);
    // A zero-size request succeeds in a whole arena, so a null here comes from the crashed state
    // and not from lack of room.
    EXPECT_EQ(THA_alloc16(&tha, 0), nullptr);
    EXPECT_EQ(THA_alloc16(&tha, 16), nullptr);
    EXPECT_EQ(THA_isCrash(&tha), 1);
    THA_init(&tha);
    EXPECT_EQ(THA_isCrash(&tha), 0) << "init makes the arena whole again";
    EXPECT_EQ(THA_getFreeBytes(&tha), 64);
}

TEST(THA, HeadOverrunShowsAsCrashAndBlocksTailAllocations) {
    ArenaBuf buf;
    THA tha;
    THA_ct(&tha, buf.base(), 64);
    ASSERT_NE(THA_alloc16(&tha, 32), nullptr);
    // The allocation left the tail at 32, so a head at 48 gives 32 - 48 = -16 free bytes. Only the
    // pointer moves here; no data is written.
    THA_setHeadPtr(&tha, buf.base() + 48);  // a list written over the tail data
    EXPECT_EQ(THA_isCrash(&tha), 1);
    EXPECT_EQ(THA_getFreeBytes(&tha), -16);
    EXPECT_EQ(THA_alloc16(&tha, 0), nullptr);
}

TEST(THA, FreeBytesWithAlignment) {
    ArenaBuf buf;
    THA tha;
    THA_ct(&tha, buf.base(), 64);
    EXPECT_EQ(THA_getFreeBytes(&tha), 64);
    EXPECT_EQ(THA_getFreeBytes16(&tha), 64);
    THA_setHeadPtr(&tha, buf.base() + 1);
    EXPECT_EQ(THA_getFreeBytes(&tha), 63);
    EXPECT_EQ(THA_getFreeBytes16(&tha), 48) << "head rounded up to 16: 15 bytes fewer";
    // The mask -8 rounds the head from 1 up to 8, leaving 64 - 8 = 56.
    EXPECT_EQ(THA_getFreeBytesAlign(&tha, -8), 56);
}

TEST(THA, AlignedAllocationUsesTheMask) {
    ArenaBuf buf;
    THA tha;
    THA_ct(&tha, buf.base(), 100);
    // The mask -32 clears the low five address bits. The buffer is only sure to be 16-aligned, so
    // the offset can be 64 or 80, and the checks use the address instead of a fixed offset.
    u8* p = static_cast<u8*>(THA_allocAlign(&tha, 10, -32));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 32, 0u);
    EXPECT_LE(p + 10, buf.base() + 100);
    EXPECT_EQ(THA_allocAlign(&tha, 100, -32), nullptr);
}

TEST(THA, DestroyClearsTheRecord) {
    ArenaBuf buf;
    THA tha;
    THA_ct(&tha, buf.base(), 64);
    THA_dt(&tha);
    EXPECT_EQ(tha.start, nullptr);
    EXPECT_EQ(tha.size, 0u);
    EXPECT_EQ(THA_alloc16(&tha, 16), nullptr) << "an empty arena gives nothing";
}

// Walks the ring forward from the head and checks the backward links too.
static std::vector<GameAllocEntry*> ring(GameAlloc* a) {
    std::vector<GameAllocEntry*> out;
    GameAllocEntry* prev = &a->head;
    // The head is part of the ring and carries no block, so the walk ends on coming back to it; an
    // empty ring has the head linked to itself. The checks are EXPECT because ASSERT needs a
    // function returning void.
    for (GameAllocEntry* e = a->head.next; e != &a->head; e = e->next) {
        EXPECT_EQ(e->prev, prev);
        out.push_back(e);
        prev = e;
    }
    EXPECT_EQ(a->head.prev, prev);
    EXPECT_EQ(a->last, a->head.prev) << "last is kept equal to the ring's previous";
    return out;
}

TEST(GameAlloc, BlocksLinkInOrderAndUnlinkFromAnywhere) {
    GameAlloc a;
    gamealloc_init(&a);
    EXPECT_TRUE(ring(&a).empty());

    void* p1 = gamealloc_malloc(&a, 10);
    void* p2 = gamealloc_malloc(&a, 20);
    void* p3 = gamealloc_malloc(&a, 30);
    ASSERT_TRUE(p1 && p2 && p3);
    auto blocks = ring(&a);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(static_cast<void*>(blocks[0] + 1), p1) << "data follows the 32-byte header";
    EXPECT_EQ(blocks[1]->size, 20u);
    EXPECT_EQ(blocks[2]->size, 30u);

    gamealloc_free(&a, p2);  // middle
    blocks = ring(&a);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(static_cast<void*>(blocks[1] + 1), p3);

    gamealloc_free(&a, p3);  // last: last moves back
    // The header lies directly before the data, so stepping back one entry from p1 gives its ring
    // entry.
    EXPECT_EQ(a.last, static_cast<GameAllocEntry*>(p1) - 1);
    gamealloc_free(&a, nullptr);
    gamealloc_free(&a, p1);  // only block
    EXPECT_TRUE(ring(&a).empty());
    EXPECT_EQ(a.last, &a.head);
}

TEST(GameAlloc, CleanupFreesEverythingAndEmptyCleanupResets) {
    GameAlloc a;
    gamealloc_init(&a);
    for (int i = 0; i < 5; i++) ASSERT_NE(gamealloc_malloc(&a, 100 + i), nullptr);
    gamealloc_cleanup(&a);  // the leak checker sees any block left behind
    EXPECT_TRUE(ring(&a).empty());
    gamealloc_cleanup(&a);
    EXPECT_TRUE(ring(&a).empty());
    EXPECT_NE(gamealloc_malloc(&a, 8), nullptr) << "the list is usable after cleanup";
    gamealloc_cleanup(&a);
}

TEST(GameAlloc, ImpossibleSizeFailsWithoutLinking) {
    GameAlloc a;
    gamealloc_init(&a);
    // The size is 2^64 - 9, and adding the 32-byte header would wrap round to 23. An unchecked sum
    // would ask for a tiny block and succeed.
    EXPECT_EQ(gamealloc_malloc(&a, ~static_cast<u64>(0) - 8), nullptr);
    EXPECT_TRUE(ring(&a).empty());
}

TEST(Brevik, ForwardsToTheGameArena) {
    alignas(32) static u8 region[16 * 1024];
    // These calls take no arena argument, so they share one state, and the test must end with the
    // cleanup to leave it uninitialized for others.
    brevik_InitArena(region, sizeof(region));
    ASSERT_TRUE(brevik_MallocIsInitalized());

    u64 max_free = 0, total_free = 0, total_alloc = 0;
    brevik_GetFreeArena(&max_free, &total_free, &total_alloc);
    EXPECT_EQ(total_alloc, 0u);
    // Before the first allocation the free space is one block, so the largest block equals the
    // total.
    EXPECT_EQ(max_free, total_free);
    EXPECT_EQ(brevik_GetTotalFreeSize(), total_free);

    u8* low = static_cast<u8*>(brevik_malloc(100));
    u8* high = static_cast<u8*>(brevik_malloc_r(100));
    u8* aligned = static_cast<u8*>(brevik_malloc_align(40, 256));
    ASSERT_TRUE(low && high && aligned);
    EXPECT_LT(low, high);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 256, 0u);
    // The block may be larger than the request, so only a lower bound is checked.
    EXPECT_GE(brevik_GetMemBlockSize(low), 100);
    EXPECT_EQ(brevik_CheckArena(), 0);
    EXPECT_EQ(brevik_malloc(sizeof(region)), nullptr);

    // A null out-pointer is skipped, so a caller can ask for one figure alone.
    brevik_GetFreeArena(nullptr, nullptr, &total_alloc);
    EXPECT_GT(total_alloc, 0u);
    brevik_free(low);
    brevik_free(high);
    brevik_free(aligned);
    brevik_GetFreeArena(&max_free, &total_free, &total_alloc);
    EXPECT_EQ(total_alloc, 0u);
    brevik_CleanupArena();
    EXPECT_FALSE(brevik_MallocIsInitalized());
}

}  // namespace
