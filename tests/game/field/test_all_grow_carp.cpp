// Carp on free house plots in early May: how many go up, where, what is kept
// free, and their removal after the fifth.
#include "services/lb_rtc.h"
#include "field/m_all_grow_carp.h"
#include "frame/m_common_data.h"
#include "field/m_field_reserve.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include "libcq/qrand.h"

#include <cstring>

namespace {

class Carp : public ::testing::Test {
protected:
    void TearDown() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        common_data.time.now_time = {};
    }
    static Item_no* block(s32 i) { return Save_Get(fg)[i]; }
    static s32 count(s32 i, Item_no item) {
        s32 c = 0;
        for (s32 u = 0; u < 256; u++) c += block(i)[u] == item;
        return c;
    }
    static bool has_plot(s32 i) {
        for (s32 u = 0; u < 256; u++)
            if (block(i)[u] >= 0x5810 && block(i)[u] <= 0x5824) return true;
        return false;
    }
    static lbRTC_time day(u8 month, u8 d) {
        lbRTC_time t{};
        t.month = month;
        t.day = d;
        t.year = 2026;
        return t;
    }
};

TEST_F(Carp, WhichDaysPutUpOrTakeDown) {
    struct Case {
        u8 now_m, now_d, last_m, last_d;
        s32 want;
    } cases[] = {
        {5, 1, 4, 30, 1}, {5, 5, 5, 5, 1}, {5, 6, 5, 5, 2}, {5, 6, 5, 1, 2},
        {5, 6, 5, 6, 0},  {4, 30, 4, 29, 0}, {6, 1, 5, 3, 2}, {5, 0, 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.now_m) << "/" << int(c.now_d) << " after " << int(c.last_m) << "/"
                                          << int(c.last_d));
        common_data.time.now_time = day(c.now_m, c.now_d);
        lbRTC_time last = day(c.last_m, c.last_d);
        EXPECT_EQ(mAGrw_CheckCarpTime(&last), c.want);
    }
}

// Nine blocks with one free plot each, four of them with a villager house:
// three houseless blocks stay free, then carp go on house blocks first.
TEST_F(Carp, NineCandidatesGetThreeCarpOnHouseBlocks) {
    for (s32 i = 0; i < 9; i++) block(i)[17] = 0x5813;
    for (s32 i = 5; i < 9; i++) block(i)[100] = 0x5005;
    common_data.time.now_time = day(5, 1);
    lbRTC_time last = day(4, 30);
    scripted_rand::Script s(std::vector<f32>(16, 0.0f));
    mAGrw_SetCarp(&last);
    EXPECT_EQ(s.draws(), 9) << "three set aside, three blocks and plots";
    for (s32 i = 0; i < 9; i++) {
        SCOPED_TRACE(i);
        const bool carp = i >= 5 && i <= 7;
        EXPECT_EQ(count(i, mAGrw_CARP), carp ? 1 : 0);
        EXPECT_EQ(has_plot(i), !carp);
    }

    // The record the renewal built from the town before any carp.
    mAGrw_carp_info info;
    mAGrw_SetCarpInfo(&info, Save_Get(fg));
    EXPECT_EQ(info.candidates, 6);
    EXPECT_EQ(info.carp_blocks, 3);
    EXPECT_EQ(info.house_blocks, 4);
    EXPECT_EQ(info.block[5], mAGrw_CARP_HAS_CARP | mAGrw_CARP_HAS_HOUSE);
    EXPECT_EQ(info.block[8], mAGrw_CARP_CANDIDATE | mAGrw_CARP_HAS_HOUSE | (1 << 3));
}

TEST_F(Carp, CountsAndLimits) {
    struct Case {
        const char* what;
        s32 candidates;  // blocks with one free plot (0..)
        s32 carp;        // blocks with carp (after the candidates)
        s32 want_carp_blocks;
    } cases[] = {
        {"two free blocks, carp in three: one block's carp come down", 2, 3, 2},
        {"no free block: three blocks' carp come down", 0, 4, 1},
        {"five carp blocks already: none added", 9, 5, 5},
        {"four carp blocks: one more at most", 12, 4, 5},
        {"seven candidates: three kept free, four left, one carp", 7, 0, 1},
        {"six candidates: three left after keeping three, none", 6, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        for (s32 i = 0; i < c.candidates; i++) block(i)[3] = 0x5816;
        for (s32 i = c.candidates; i < c.candidates + c.carp; i++) block(i)[3] = mAGrw_CARP;
        mAGrw_carp_info info;
        mAGrw_SetCarpInfo(&info, Save_Get(fg));
        mAGrw_SetEnoughCarp(&info, Save_Get(fg));
        s32 blocks = 0;
        for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) blocks += count(i, mAGrw_CARP) > 0;
        EXPECT_EQ(blocks, c.want_carp_blocks);
        EXPECT_EQ(info.carp_blocks, c.want_carp_blocks);
    }
}

TEST_F(Carp, TakenDownOnceAfterTheFifth) {
    // The new names are drawn: a fixed seed keeps the outcome the same
    // whatever ran before.
    sqrand(1);
    block(0)[3] = mAGrw_CARP;
    block(0)[4] = mAGrw_CARP;
    block(29)[255] = mAGrw_CARP;
    common_data.time.now_time = day(5, 6);
    lbRTC_time last = day(5, 6);
    mAGrw_SetCarp(&last);
    EXPECT_EQ(count(0, mAGrw_CARP), 2) << "a renewal after one on the sixth does nothing";
    last = day(5, 5);
    mAGrw_SetCarp(&last);
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++) EXPECT_EQ(count(i, mAGrw_CARP), 0) << i;
    // Fresh names, different within the block.
    EXPECT_GE(block(0)[3], 0x5813);
    EXPECT_LE(block(0)[3], 0x5824);
    EXPECT_GE(block(0)[4], 0x5813);
    EXPECT_LE(block(0)[4], 0x5824);
    EXPECT_NE(block(0)[3], block(0)[4]);
    EXPECT_TRUE(has_plot(29));
}

}  // namespace
