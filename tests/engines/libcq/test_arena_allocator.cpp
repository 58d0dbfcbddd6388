// The game's arena allocator: region set-up, rounding and alignment, both
// allocation ends, merging on free, damage reports and a random workout
// against a simple model of the block chain.
#include "libcq/__osMalloc.h"

#include "pc_main.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace {

// The distance from a block's header to its data. The plain 64s in the expected sizes below stand
// for this same header.
constexpr s32 kHeader = ARENA_BLOCK_HEADER_SIZE;

uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }
// Valid just for pointers the allocator handed out, whose header lies directly in front of the
// data.
ArenaBlock* header_of(void* data) { return reinterpret_cast<ArenaBlock*>(static_cast<u8*>(data) - kHeader); }

// A region aligned to 4 KiB so that alignment cases are predictable; the
// arena starts at `offset` bytes into it.
struct Region {
    // The 8192 spare bytes cover the up to 4095 lost to alignment and still leave room for a small
    // start offset.
    explicit Region(size_t size) : bytes(size + 8192) {}
    u8* at(size_t offset) {
        // Rounds up to the next 4 KiB boundary: $1001 becomes $2000, while $1000 stays.
        uintptr_t base = (addr(bytes.data()) + 4095) & ~uintptr_t(4095);
        return reinterpret_cast<u8*>(base) + offset;
    }
    // Owns the memory, so blocks inside it are valid as long as the Region lives and the vector is
    // not resized.
    std::vector<u8> bytes;
};

// A snapshot of the block pointers in chain order. Take it again after an allocation or a free,
// since splitting and merging change the chain.
std::vector<ArenaBlock*> chain(Arena& arena) {
    std::vector<ArenaBlock*> blocks;
    for (ArenaBlock* b = arena.head; b; b = b->next) blocks.push_back(b);
    return blocks;
}

// The chain's invariants: ordered, contiguous, back-linked, sizes on the
// 32-byte grid, no two free neighbours, covering exactly `span` bytes.
void expect_sound_chain(Arena& arena, uintptr_t span) {
    // A failed ASSERT leaves just this function, not the test that called it; a caller that must
    // stop has to check HasFatalFailure itself.
    ASSERT_EQ(__osCheckArena(&arena), 0);
    uintptr_t covered = 0;
    ArenaBlock* prev = nullptr;
    for (ArenaBlock* b = arena.head; b; b = b->next) {
        ASSERT_EQ(b->magic, ARENA_BLOCK_MAGIC);
        ASSERT_EQ(b->prev, prev);
        ASSERT_EQ(b->size % 32, 0);
        if (prev) {
            // Holds for an arena made of one region. Blocks of two separate regions do not touch,
            // so an arena with a second region cannot be passed here.
            ASSERT_EQ(addr(prev) + kHeader + prev->size, addr(b)) << "chain not contiguous";
            ASSERT_FALSE(prev->free && b->free) << "two free neighbours";
        }
        // Headers count too: a fresh 64 KiB arena is 64 bytes of header plus 65472 of data, which
        // adds up to the whole region.
        covered += kHeader + b->size;
        prev = b;
    }
    EXPECT_EQ(covered, span);
}

class ArenaTest : public ::testing::Test {
protected:
    static constexpr s32 kSize = 64 * 1024;
    void SetUp() override {
        // Offset 0 is already on the grid, so the arena uses the full region and its first data
        // lies at start + 64.
        start = region.at(0);
        __osMallocInit(&arena, start, kSize);
    }
    void TearDown() override { __osMallocCleanup(&arena); }
    // Reads through head, so at least one block must be in the arena.
    s32 head_size() const { return arena.head->size; }

    Region region{kSize};
    Region extra{4096};  // a second region, outliving the arena
    u8* start = nullptr;
    Arena arena{};
};

TEST(ArenaSetUp, RegionIsAlignedToTheGridAndTooSmallRegionsAddNothing) {
    struct Case {
        size_t offset;  // start past a 4 KiB boundary
        s32 size;
        s32 head_size;  // -1: no block
        size_t head_offset;
    };
    // In the row with offset 5, aligning skips 27 bytes; 4096 - 27 = 4069 rounds down to 4064, and
    // 4000 remain after the header. A region has to hold a header and at least 32 bytes of data,
    // 96 in all, to become a block.
    const Case cases[] = {
        {0, 4096, 4096 - 64, 0},
        {0, 4096 + 31, 4096 - 64, 0},  // size rounded down to 32
        {5, 4096, 4096 - 32 - 64, 32},  // 27 bytes skipped, then rounded down
        {0, 96, 32, 0},
        {0, 64, -1, 0},                 // exactly a header: nothing
        {1, 96, -1, 0},                 // 96 - 31 = 65, rounded down to 64
        {0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        Region region(8192);
        Arena arena;
        // Filled with garbage first, so the checks on flags and head show that the set-up writes
        // them and does not rely on a zeroed Arena.
        memset(&arena, 0x5A, sizeof arena);
        __osMallocInit(&arena, region.at(c.offset), c.size);
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " size " << c.size);
        EXPECT_EQ(__osMallocIsInitalized(&arena), 1);
        EXPECT_EQ(arena.flags, 0);
        if (c.head_size < 0) {
            EXPECT_EQ(arena.head, nullptr);
            EXPECT_EQ(__osMalloc(&arena, 1), nullptr);
            continue;
        }
        ASSERT_NE(arena.head, nullptr);
        EXPECT_EQ(addr(arena.head), addr(region.at(0)) + c.head_offset);
        // start keeps the address as it was passed in, while head lies at the aligned one; with
        // offset 5 the two differ by 27 bytes.
        EXPECT_EQ(arena.start, region.at(c.offset));
        EXPECT_EQ(arena.head->size, c.head_size);
        EXPECT_EQ(arena.head->free, 1);
        EXPECT_EQ(arena.head->next, nullptr);
        const u8* data = reinterpret_cast<u8*>(arena.head) + kHeader;
        EXPECT_TRUE(std::all_of(data, data + c.head_size, [](u8 v) { return v == ARENA_FILL_ADDED; }));
    }
    Arena arena;
    // A null region still gives an initialised arena, just one without blocks.
    __osMallocInit(&arena, nullptr, 4096);
    EXPECT_EQ(arena.head, nullptr);
}

TEST_F(ArenaTest, SecondRegionIsLinkedAfterTheLastBlock) {
    __osMallocAddBlock(&arena, extra.at(0), 4096);
    // Two free blocks stay separate here because their memory does not adjoin; merging needs
    // touching addresses, not just neighbouring links.
    auto blocks = chain(arena);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(addr(blocks[1]), addr(extra.at(0)));
    EXPECT_EQ(blocks[1]->prev, blocks[0]);
    // Adding a region leaves start at the first one.
    EXPECT_EQ(arena.start, start);
    EXPECT_EQ(__osCheckArena(&arena), 0);
}

TEST_F(ArenaTest, SizesAreRoundedToTheGridAndSplitOnlyWithRoomForAHeader) {
    const s32 whole = head_size();
    struct Case {
        u32 ask;
        s32 data_size;  // size of the block handed out
        s32 rest;       // size of the free block split off, -1 none
    };
    // A split needs room for a header and 32 bytes of data. Asking for whole - 64 would leave 64
    // bytes, a header with nothing behind it, so the entire block is handed out; whole - 96 leaves
    // 96 bytes, enough for a free block of 32.
    const Case cases[] = {
        {1, 32, whole - 32 - 64},
        {32, 32, whole - 32 - 64},
        {33, 64, whole - 64 - 64},
        {static_cast<u32>(whole - 64), whole, -1},  // no room for a header and data
        {static_cast<u32>(whole - 96), whole - 96, 32},
        {static_cast<u32>(whole), whole, -1},
        {static_cast<u32>(whole + 1), -1, -1},      // too big: null
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ask);
        void* p = __osMalloc(&arena, c.ask);
        if (c.data_size < 0) {
            EXPECT_EQ(p, nullptr);
            continue;
        }
        ASSERT_NE(p, nullptr);
        // Each case begins with one free block, so the data comes out at the same address every
        // time.
        EXPECT_EQ(p, start + kHeader);
        EXPECT_EQ(__osGetMemBlockSize(&arena, p), c.data_size);
        ArenaBlock* next = header_of(p)->next;
        if (c.rest < 0) {
            EXPECT_EQ(next, nullptr);
        } else {
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(next->size, c.rest);
            EXPECT_EQ(next->free, 1);
        }
        __osFree(&arena, p);
        // The freed block has to merge with its rest again, or the next case would start from a
        // smaller block.
        ASSERT_EQ(chain(arena).size(), 1u);
        EXPECT_EQ(head_size(), whole);
    }
}

// Sizes within 31 of 4 GiB would round to a few bytes; they find no block
// at either end instead of handing out a block far too small.
TEST_F(ArenaTest, SizesThatWouldWrapFindNoBlock) {
    // $FFFFFFE1 is the smallest size that wraps: adding 31 for the rounding gives exactly 2^32,
    // which is 0 in 32 bits.
    const u32 sizes[] = {0xFFFFFFFFu, 0xFFFFFFE1u, 0xFFFFFFF0u};
    for (u32 size : sizes) {
        SCOPED_TRACE(size);
        EXPECT_EQ(__osMalloc(&arena, size), nullptr);
        EXPECT_EQ(__osMallocAlign(&arena, size, 64), nullptr);
        EXPECT_EQ(__osMallocR(&arena, size), nullptr);
    }
    ASSERT_EQ(chain(arena).size(), 1u);
    EXPECT_EQ(arena.head->free, 1);
}

TEST_F(ArenaTest, AlignmentRequestsMapToTheSupportedSteps) {
    struct Case {
        u32 alignment;
        uintptr_t aligned_to;
    };
    // Requests between two steps go up to the next one: 100 is served as 128 and 512 as 1024.
    const Case cases[] = {{0, 32}, {16, 32}, {64, 64}, {100, 128}, {256, 256}, {512, 1024}, {1024, 1024},
                          {2048, 32}};  // beyond 1 KiB only the 8-byte (so 32-byte grid) alignment
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alignment);
        // lead takes 64 + 32 bytes, so unpadded data of the next block would begin at start + 160.
        // For an alignment of 64 it moves to start + 192, and the 32 bytes of padding enlarge
        // lead's block.
        void* lead = __osMalloc(&arena, 32);  // data at start + 64: not on a 128+ boundary
        void* p = __osMallocAlign(&arena, 40, c.alignment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(addr(p) % c.aligned_to, 0u);
        if (c.aligned_to == 32) {
            EXPECT_EQ(addr(p), addr(lead) + 32 + kHeader) << "no padding needed on the grid";
        }
        EXPECT_EQ(__osGetMemBlockSize(&arena, p), 64);
        // The padding went to the block before, which still ends at the moved header.
        EXPECT_EQ(addr(lead) + __osGetMemBlockSize(&arena, lead), addr(header_of(p)));
        // No byte is lost, because there is a block in front to take the padding; the chain still
        // covers the full region.
        expect_sound_chain(arena, kSize);
        __osFree(&arena, p);
        __osFree(&arena, lead);
        expect_sound_chain(arena, kSize);
        ASSERT_EQ(chain(arena).size(), 1u);
    }
}

TEST_F(ArenaTest, PaddingOfTheHeadBlockIsDropped) {
    // Data at start + 64 is not on a 1 KiB boundary; the head moves up by the pad.
    void* p = __osMallocAlign(&arena, 32, 1024);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(addr(p) % 1024, 0u);
    // With no block in front to take the padding, the header itself moves up to 64 bytes below the
    // 1 KiB boundary.
    EXPECT_EQ(arena.head, header_of(p));
    EXPECT_EQ(arena.head->prev, nullptr);
    // The 1024 - 64 = 960 bytes below the new head belong to no block any more, so the span is
    // shorter by that much.
    expect_sound_chain(arena, kSize - (1024 - kHeader));
}

TEST_F(ArenaTest, HighEndAllocationTakesTheTopOfTheLastFreeBlock) {
    const s32 whole = head_size();
    void* top = __osMallocR(&arena, 100);
    ASSERT_NE(top, nullptr);
    // 100 is rounded to 128, and these bytes end flush with the region.
    EXPECT_EQ(addr(top) + 128, addr(start) + kSize) << "data ends where the region ends";
    EXPECT_EQ(head_size(), whole - 128 - kHeader);
    void* low = __osMalloc(&arena, 32);
    EXPECT_EQ(low, start + kHeader);
    // Filling the rest exactly: the free block is used whole.
    void* rest = __osMallocR(&arena, static_cast<u32>(header_of(low)->next->size));
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(__osMallocR(&arena, 1), nullptr);
    EXPECT_EQ(__osMalloc(&arena, 1), nullptr);
    expect_sound_chain(arena, kSize);
    // rest lies between low and top and is freed last, so that free has to merge in both
    // directions to give one block.
    for (void* p : {low, top, rest}) __osFree(&arena, p);
    EXPECT_EQ(chain(arena).size(), 1u);
    EXPECT_EQ(head_size(), whole);
}

TEST_F(ArenaTest, FreeMergesWithFreeNeighboursOnBothSides) {
    void* a = __osMalloc(&arena, 64);
    void* b = __osMalloc(&arena, 64);
    void* c = __osMalloc(&arena, 64);
    void* d = __osMalloc(&arena, 64);
    __osFree(&arena, a);
    __osFree(&arena, c);
    // a, b, c, d and the free rest. a and c cannot merge yet because allocated blocks separate
    // them from other free ones.
    ASSERT_EQ(chain(arena).size(), 5u);
    __osFree(&arena, b);  // between two free blocks: one block covers a, b and c
    auto blocks = chain(arena);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], header_of(a));
    EXPECT_EQ(blocks[0]->free, 1);
    // The two absorbed headers become data: 3 * 64 + 2 * 64 = 320 bytes.
    EXPECT_EQ(blocks[0]->size, 3 * 64 + 2 * kHeader);
    EXPECT_EQ(blocks[1], header_of(d));
    expect_sound_chain(arena, kSize);
}

TEST_F(ArenaTest, BadFreesAreReportedAndChangeNothing) {
    void* a = __osMalloc(&arena, 64);
    void* b = __osMalloc(&arena, 64);
    __osFree(&arena, a);
    // A copy of the complete region, headers included, so a refused free that touches a link or a
    // free mark is noticed as well.
    const std::vector<u8> before(start, start + kSize);

    Arena other;
    Region other_region(4096);
    __osMallocInit(&other, other_region.at(0), 4096);
    // Large enough that the 64 bytes in front of junk + 128, which are read as a header, still lie
    // inside the array; they hold $11 throughout and so no valid magic.
    u8 junk[256];
    memset(junk, 0x11, sizeof junk);

    // Each report names the allocator's source and the line of its check.
    struct Case {
        const char* name;
        Arena* arena;
        void* ptr;
        const char* panic;
    };
    // a has already been freed, b is live but belongs to the first arena, and null is accepted
    // without a report.
    const Case cases[] = {
        {"double free", &arena, a, "OSPanic at src/static/libcq/__osMalloc:797: "},
        {"other arena", &other, b, "OSPanic at src/static/libcq/__osMalloc:804: "},
        {"not a block", &arena, junk + 128, "OSPanic at src/static/libcq/__osMalloc:792: "},
        {"null", &arena, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        __osFree(c.arena, c.ptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), start)) << "arena changed";
        if (c.panic) {
            EXPECT_NE(err.find(c.panic), std::string::npos) << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
    // b was passed to the wrong arena above and must still be allocated in its own.
    EXPECT_EQ(header_of(b)->free, 0);
    __osMallocCleanup(&other);
}

TEST_F(ArenaTest, DebugFillsMarkNewAndFreedMemory) {
    // The two fills are independent flags; the fixture starts with neither set.
    arena.flags = ARENA_FLAG_FILL_ALLOC | ARENA_FLAG_FILL_FREE;
    u8* a = static_cast<u8*>(__osMalloc(&arena, 64));
    u8* b = static_cast<u8*>(__osMalloc(&arena, 64));
    EXPECT_TRUE(std::all_of(a, a + 64, [](u8 v) { return v == ARENA_FILL_ALLOCATED; }));
    // The order matters: freeing b first merges it with the rest behind it, and freeing a later
    // absorbs b, so both ways of losing a header are covered.
    __osFree(&arena, b);  // b's data, then the header of the free rest it absorbs
    EXPECT_EQ(header_of(b)->free, 1);
    EXPECT_TRUE(std::all_of(b, b + 64 + kHeader, [](u8 v) { return v == ARENA_FILL_FREED; }));
    __osFree(&arena, a);  // absorbed into nothing before it: a's own header stays
    EXPECT_EQ(arena.head, header_of(a));
    EXPECT_TRUE(std::all_of(a, a + 64, [](u8 v) { return v == ARENA_FILL_FREED; }));
    EXPECT_TRUE(std::all_of(b - kHeader, b, [](u8 v) { return v == ARENA_FILL_FREED; })) << "b's header absorbed";
    // Cleanup lays the added-region pattern over every block, headers included.
    __osMallocCleanup(&arena);
    EXPECT_TRUE(std::all_of(start, start + kSize, [](u8 v) { return v == ARENA_FILL_ADDED; }));
    EXPECT_EQ(__osMallocIsInitalized(&arena), 0);
    EXPECT_EQ(arena.head, nullptr);
    __osMallocInit(&arena, start, kSize);  // for TearDown
}

TEST_F(ArenaTest, DamagedHeadersAreFoundAndReported) {
    void* a = __osMalloc(&arena, 64);
    void* b = __osMalloc(&arena, 64);
    // Both calls succeed on sound headers, so the -1 results further down come from the damage. A
    // null pointer gives -1 as well.
    EXPECT_EQ(__osGetMemBlockSize(&arena, a), 64);
    EXPECT_EQ(__osGetMemBlockSize(&arena, nullptr), -1);

    struct Case {
        const char* name;
        void (*damage)(ArenaBlock*);
    };
    // Each entry breaks one field and leaves the others valid, so no check can hide behind
    // another.
    const Case cases[] = {
        {"magic", [](ArenaBlock* h) { h->magic = 0x1234; }},
        {"free above 1", [](ArenaBlock* h) { h->free = 2; }},
        {"size too big", [](ArenaBlock* h) { h->size = ARENA_BLOCK_SIZE_MAX + 1; }},
        {"negative size", [](ArenaBlock* h) { h->size = -64; }},
        {"back link", [](ArenaBlock* h) { h->prev = h; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of the entire header; putting it back after each case keeps the damage from
        // adding up.
        ArenaBlock saved = *header_of(b);
        c.damage(header_of(b));
        testing::internal::CaptureStderr();
        EXPECT_EQ(__osGetMemBlockSize(&arena, b), -1);
        // 1 means damage found, 0 a sound chain.
        EXPECT_EQ(__osCheckArena(&arena), 1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("1363"), std::string::npos) << err;
        *header_of(b) = saved;
        EXPECT_EQ(__osCheckArena(&arena), 0);
    }
}

TEST_F(ArenaTest, DamagedNeighbourIsCutFromTheWalk) {
    void* a = __osMalloc(&arena, 64);
    // a is allocated, so this rest is the arena's only free block, and the walk has to pass its
    // header to find memory.
    ArenaBlock* rest = header_of(a)->next;
    rest->magic = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(__osMalloc(&arena, 64), nullptr) << "the free rest is beyond the damage";
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("182"), std::string::npos) << err;
    // The allocation itself cut the link, so the damaged block can no longer be reached from the
    // chain.
    EXPECT_EQ(header_of(a)->next, nullptr);
    rest->magic = ARENA_BLOCK_MAGIC;  // the fixture's cleanup stops at the cut anyway
}

TEST_F(ArenaTest, FreeBlockTestStopsAtTheFirstForeignWord) {
    void* a = __osMalloc(&arena, 64);
    u8* rest_data = reinterpret_cast<u8*>(header_of(a)->next) + kHeader;
    // The free rest still holds the pattern from the set-up; one changed byte makes the word
    // around it foreign.
    rest_data[8] = 0x00;
    // This assignment leaves the fill flags off, so allocating and freeing do not paint over the
    // changed byte and the second round still finds it.
    arena.flags = ARENA_FLAG_CHECK_FREE;
    struct Case {
        s32 enable;
        bool reported;
    };
    // The arena flag alone is not enough: without the global switch the same damage goes
    // unreported.
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        __osMalloc_FreeBlockTest_Enable = c.enable;
        testing::internal::CaptureStderr();
        void* p = __osMalloc(&arena, 32);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(p, nullptr) << "the test reports and the allocation goes on";
        EXPECT_EQ(err.find("350") != std::string::npos, c.reported) << err;
        __osFree(&arena, p);
    }
    // The switch is global and outlives the fixture, so it is put back for the tests that follow.
    __osMalloc_FreeBlockTest_Enable = 0;
}

TEST_F(ArenaTest, StatisticsAddUpAllocatedAndFreeBlocks) {
    void* a = __osMalloc(&arena, 100);   // 128
    void* b = __osMalloc(&arena, 200);   // 224
    // Taken from the top, so the chain reads a, b, free rest, c; once a is freed it stays apart
    // from the rest because b lies between them.
    void* c = __osMallocR(&arena, 32);
    __osFree(&arena, a);
    ArenaStats s;
    ASSERT_EQ(__osAnalyzeArena(&arena, &s), 0);
    EXPECT_EQ(s.alloc_count, 2u);
    EXPECT_EQ(s.total_alloc, 224u + 32u);
    EXPECT_EQ(s.free_count, 2u);
    // Sizes count data without headers. Four blocks cost 256 bytes, and 224 + 32 are in use: 65536
    // - 256 - 256 = 65024 free, of which the largest block has 65024 - 128 = 64896.
    EXPECT_EQ(s.total_free, static_cast<u32>(kSize - 4 * kHeader - 224 - 32));
    EXPECT_EQ(s.max_free, s.total_free - 128);
    EXPECT_EQ(__osGetTotalFreeSize(&arena), s.total_free);
    u32 max_free = 0, total_free = 0, total_alloc = 0;
    __osGetFreeArena(&arena, &max_free, &total_free, &total_alloc);
    EXPECT_EQ(max_free, s.max_free);
    EXPECT_EQ(total_free, s.total_free);
    EXPECT_EQ(total_alloc, s.total_alloc);
    // Null is accepted for results the caller does not want.
    __osGetFreeArena(&arena, nullptr, nullptr, nullptr);
    EXPECT_EQ(__osAnalyzeArena(nullptr, &s), -1);
    EXPECT_EQ(__osAnalyzeArena(&arena, nullptr), -1);
    __osFree(&arena, b);
    __osFree(&arena, c);
}

TEST_F(ArenaTest, DisplayListsEveryBlockAndTheTotals) {
    void* a = __osMalloc(&arena, 64);
    const s32 rest = header_of(a)->next->size;
    // About 25 years after 2000 on the console clock: 8e17 ns.
    header_of(a)->time = 32400000000000000ull;
    // A global shared with the other tests, so it is switched off again right after the call.
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    __osDisplayArena(&arena);
    const std::string out = testing::internal::GetCapturedStdout();
    g_pc_verbose = 0;

    char line[256];
    // The listing prints 32-bit addresses, so on a 64-bit host the lower half of the pointer is
    // compared.
    const u32 first = static_cast<u32>(addr(start));
    snprintf(line, sizeof line, "アリーナの内容 (0x%08x)\n", static_cast<u32>(addr(&arena)));
    EXPECT_EQ(out.find(line), 0u) << out;
    EXPECT_NE(out.find("メモリブロック範囲 status サイズ  [時刻  s ms us ns: TID:src:行]\n"), std::string::npos);
    // The allocated block: its neighbour links back (' '), with time, thread, no source.
    snprintf(line, sizeof line, "%08x-%08x  確保 %08x [", first, first + 128, 64u);
    // The printed range includes the 64-byte header while the size does not: 128 bytes of range,
    // 64 of data.
    EXPECT_NE(out.find(line), std::string::npos) << out;
    EXPECT_NE(out.find(" [800000000000000000:"), std::string::npos) << "time in nanoseconds\n" << out;
    EXPECT_NE(out.find(":**NULL**:0]\n"), std::string::npos) << out;
    // The free rest is the last block ('$').
    snprintf(line, sizeof line, "%08x-%08x$ 空き %08x\n", first + 128, first + kSize, static_cast<u32>(rest));
    EXPECT_NE(out.find(line), std::string::npos) << out;
    // With a single free block, the free total and the largest free block are the same number.
    snprintf(line, sizeof line,
             "確保ブロックサイズの合計 0x%08x バイト\n空きブロックサイズの合計 0x%08x バイト\n"
             "最大空きブロックサイズ   0x%08x バイト\n",
             64u, static_cast<u32>(rest), static_cast<u32>(rest));
    EXPECT_NE(out.find(line), std::string::npos) << out;
    __osFree(&arena, a);
}

// Random allocations from both ends, with alignments, and frees in random
// order: after every step the chain is sound, every live block keeps its
// contents and no two live blocks overlap.
TEST_F(ArenaTest, RandomWorkoutKeepsTheChainSound) {
    // The fixed seed makes a failure at a given step repeatable; adding or removing a draw changes
    // everything after it.
    std::mt19937 rng(20261214);
    struct Live {
        u8* data;
        u32 size;
        // The low eight bits of the step, which repeat after 256 steps. Two live blocks can share
        // a tag, so overlaps are looked for by address as well.
        u8 tag;
    };
    std::vector<Live> live;
    const u32 aligns[] = {0, 16, 32, 64, 128, 256, 1024, 4096};
    const uintptr_t region_end = addr(start) + kSize;
    for (int step = 0; step < 3000; ++step) {
        const int op = rng() % 10;
        // About six steps in ten allocate, and so does every step with nothing live to free. Odd
        // op values take the high end, even ones the low end with an alignment.
        if (op < 6 || live.empty()) {
            const u32 size = rng() % 2000 + 1;
            void* p = nullptr;
            const u32 align = aligns[rng() % 8];
            if (op % 2) {
                p = __osMallocR(&arena, size);
            } else {
                p = __osMallocAlign(&arena, size, align);
                // Steps outside 32 to 1024 are left out: smaller ones are covered by the grid
                // check below, and 4096 is beyond what the allocator aligns to.
                if (p && align >= 32 && align <= 1024) {
                    ASSERT_EQ(addr(p) % std::max<u32>(align, 32), 0u) << align;
                }
            }
            // Null is a valid result when no free block is large enough; the step then just checks
            // the chain.
            if (p) {
                ASSERT_EQ(addr(p) % 32, 0u);
                ASSERT_GE(addr(p), addr(start) + kHeader);
                ASSERT_LE(addr(p) + size, region_end);
                ASSERT_GE(__osGetMemBlockSize(&arena, p), static_cast<s32>(size));
                const u8 tag = static_cast<u8>(step);
                memset(p, tag, size);
                live.push_back({static_cast<u8*>(p), size, tag});
            }
        } else {
            const size_t i = rng() % live.size();
            // A copy, because the entry is erased before the step ends; the contents are compared
            // before the free, while the block is still owned.
            const Live l = live[i];
            ASSERT_TRUE(std::all_of(l.data, l.data + l.size, [&](u8 v) { return v == l.tag; }))
                << "block contents changed at step " << step;
            __osFree(&arena, l.data);
            live.erase(live.begin() + static_cast<long>(i));
        }
        // Head padding may drop bytes; the chain then covers less.
        const uintptr_t span = region_end - addr(arena.head);
        expect_sound_chain(arena, span);
        // The helper's ASSERT returns to this loop, so without this line the workout would go on
        // over a broken chain.
        if (HasFatalFailure()) FAIL() << "at step " << step;
        std::vector<Live> sorted = live;
        std::sort(sorted.begin(), sorted.end(), [](const Live& x, const Live& y) { return x.data < y.data; });
        for (size_t k = 1; k < sorted.size(); ++k) {
            // Between two live blocks there must be room for at least the header of the second.
            ASSERT_LE(addr(sorted[k - 1].data) + sorted[k - 1].size + kHeader, addr(sorted[k].data));
        }
    }
    for (const Live& l : live) __osFree(&arena, l.data);
    // Whatever the order of the frees, merging has to bring the arena back to a single free block.
    ASSERT_EQ(chain(arena).size(), 1u);
    EXPECT_EQ(arena.head->free, 1);
}

}  // namespace
