// The emulator's texture cache: bump allocation at its edges, the key list
// and its limit, and what empties the cache.
#include "libvinery/dlemu/dlemu.h"
#include "libvinery/dlemu/dlemu_texcache.h"

#include <gtest/gtest.h>

namespace {

// A private cache over a small arena, so the allocation edges can be reached
// without filling the real 512 KiB one.
struct SmallCache : ::testing::Test {
    alignas(32) u8 arena[128];
    texture_cache_t cache{};

    void SetUp() override {
        cache.func = &texture_cache_data_func;
        cache.arena_begin = arena;
        cache.arena_end = arena + sizeof(arena);
        cache.alloc_ptr = arena;
        cache.last_begin = arena;
        cache.last_end = arena;
    }
};

TEST_F(SmallCache, AllocationsAreWhole32ByteUnitsUpToTheArenaEnd) {
    // A 1-byte allocation still takes a whole unit.
    EXPECT_EQ(texture_cache_alloc(&cache, 1), arena);
    EXPECT_EQ(cache.alloc_ptr, arena + 32);
    // The rest fits exactly.
    EXPECT_EQ(texture_cache_alloc(&cache, 96), arena + 32);
    EXPECT_EQ(cache.alloc_ptr, arena + 128);
    EXPECT_EQ(texture_cache_is_overflow(&cache), 0);
    EXPECT_EQ(cache.peak, 128);
}

TEST_F(SmallCache, OneByteTooManyIsRefusedAndRemembered) {
    ASSERT_NE(texture_cache_alloc(&cache, 64), nullptr);
    EXPECT_EQ(texture_cache_alloc(&cache, 65), nullptr);
    EXPECT_EQ(texture_cache_is_overflow(&cache), 1);
    EXPECT_EQ(cache.alloc_ptr, arena + 64);       // nothing was taken
    EXPECT_GT(cache.peak, (int)sizeof(arena));    // the refused size is still seen
    // A huge request cannot wrap round to a fitting address.
    EXPECT_EQ(texture_cache_alloc(&cache, 0xFFFFFFF0u), nullptr);
    EXPECT_EQ(cache.alloc_ptr, arena + 64);

    texture_cache_clear(&cache);
    EXPECT_EQ(texture_cache_is_overflow(&cache), 0);
    EXPECT_EQ(texture_cache_alloc(&cache, 128), arena);
}

// The real data cache and its key list.
struct DataCache : ::testing::Test {
    void SetUp() override {
        texture_cache_data_and_bss_clear();
    }
    void TearDown() override { texture_cache_data_and_bss_clear(); }
};

TEST_F(DataCache, KeysAreFoundUntilTheListIsFull) {
    static u8 sources[TEXTURE_CACHE_LIST_MAX + 1];
    static u8 copy;
    for (int i = 0; i < TEXTURE_CACHE_LIST_MAX; i++)
        ASSERT_EQ(texture_cache_data_entry(&sources[i], &copy), 0) << i;
    EXPECT_EQ(texture_cache_data_search(&sources[0]), &copy);
    EXPECT_EQ(texture_cache_data_search(&sources[TEXTURE_CACHE_LIST_MAX - 1]), &copy);
    EXPECT_EQ(texture_cache_data.overflow, 0);

    // The 1,025th key is refused and the cache marked for emptying.
    EXPECT_EQ(texture_cache_data_entry(&sources[TEXTURE_CACHE_LIST_MAX], &copy), -1);
    EXPECT_EQ(texture_cache_data_search(&sources[TEXTURE_CACHE_LIST_MAX]), nullptr);
    EXPECT_EQ(texture_cache_data.overflow, 1);

    // The next emulator start-up empties cache and keys.
    texture_cache_startup();
    EXPECT_EQ(texture_cache_num, 0);
    EXPECT_EQ(texture_cache_data.overflow, 0);
    EXPECT_EQ(texture_cache_data_search(&sources[0]), nullptr);
}

TEST_F(DataCache, NullSourceOrCopyIsRefused) {
    u8 a, b;
    EXPECT_EQ(texture_cache_data_entry(nullptr, &b), -1);
    EXPECT_EQ(texture_cache_data.overflow, 1);
    texture_cache_list_clear();
    EXPECT_EQ(texture_cache_data_entry(&a, nullptr), -1);
    EXPECT_EQ(texture_cache_data.overflow, 1);
    EXPECT_EQ(texture_cache_num, 0);
}

TEST_F(DataCache, StartUpKeepsAHealthyCacheAndAlwaysEmptiesTheBssOne) {
    u8 src;
    void* copy = texture_cache_alloc(&texture_cache_data, 40);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(texture_cache_data_entry(&src, copy), 0);
    ASSERT_NE(texture_cache_alloc(&texture_cache_bss, 40), nullptr);

    texture_cache_startup();
    EXPECT_EQ(texture_cache_data_search(&src), copy);
    EXPECT_EQ(texture_cache_bss.alloc_ptr, texture_cache_bss.arena_begin);

    // The bss cache never remembers anything.
    EXPECT_EQ(texture_cache_select(&src), &texture_cache_data);
    EXPECT_EQ(texture_cache_bss_entry(&src, copy), -1);
    EXPECT_EQ(texture_cache_bss_search(&src), nullptr);
}

TEST_F(DataCache, RefreshForgetsEveryKey) {
    u8 src;
    void* copy = texture_cache_alloc(&texture_cache_data, 32);
    ASSERT_EQ(texture_cache_data_entry(&src, copy), 0);
    dlemu_refresh();
    EXPECT_EQ(texture_cache_data_search(&src), nullptr);
    EXPECT_EQ(texture_cache_data.alloc_ptr, texture_cache_data.arena_begin);
}

TEST(TextureCacheRanges, TheTableKeepsTenRangesAndIgnoresMore) {
    static u8 ranges[12][2];
    const int before = texture_cache_data_entry_num;
    for (int i = 0; i < 12; i++) dlemu_texture_cache_data_entry_set(ranges[i], ranges[i] + 2);
    EXPECT_EQ(texture_cache_data_entry_num, TEXTURE_CACHE_ENTRY_TBL_MAX);
    if (before == 0) {
        EXPECT_EQ(texture_cache_data_entry_tbl[9].begin, ranges[9]);
        EXPECT_EQ(texture_cache_data_entry_tbl[9].end, ranges[9] + 2);
    }
}

}  // namespace
