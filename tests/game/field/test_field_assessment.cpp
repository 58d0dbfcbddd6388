// The town assessment: block values and the rank against the fixture
// checker's own count on random towns, the trash state, the shrine's
// condition, and the top-rank day count.
#include "field_builder.h"
#include "services/lb_rtc.h"
#include "frame/m_common_data.h"
#include "field/m_all_grow.h"
#include "field/m_field_assessment.h"
#include "pi_test.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Assessment state lives in three places: the save image (grids, trash flag, top-rank run), the
// block-kind table and the clock. A test fills the grids, calls the assessment and reads the
// result back, so all three have to be put back between tests.
class Assessment : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        // The top-rank run is part of the save image, so it is cleared after the wipe, not before.
        mFAs_ClearGoodField();
    }
    void TearDown() override {
        field.reset();
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        common_data.time.now_time = {};
        // Assessing the emptied town brings the rank back to 0 for whatever runs next. Wiping the
        // image alone does not recompute it, so this comes last.
        mFAs_SetFieldRank();
    }
    // Index i runs over the 5 x 6 saved grids, which start at block (1, 1): i = (bz - 1) * 5 + bx
    // - 1. Block (2, 3) is 2 * 5 + 1 = 11. The block-kind table is indexed differently, as bz * 7
    // + bx, giving 23 for the same block.
    static Item_no* block(s32 i) { return Save_Get(fg)[i]; }
    // A block of t trees, w weeds, f flowers and d trash from unit 0 on.
    static void fill(s32 i, s32 t, s32 w = 0, s32 f = 0, s32 d = 0) {
        std::memset(block(i), 0, 512);
        // One running unit index keeps the four kinds from overwriting each other. It is not
        // range-checked, so the counts together must stay within the grid's 256 units.
        s32 u = 0;
        for (s32 k = 0; k < t; k++) block(i)[u++] = 0x804;
        for (s32 k = 0; k < w; k++) block(i)[u++] = 0x08;
        for (s32 k = 0; k < f; k++) block(i)[u++] = 0x845;
        for (s32 k = 0; k < d; k++) block(i)[u++] = 0x250E;
    }
    // Refills all 30 grids from scratch, so anything placed by hand earlier, such as trash or the
    // dump's structure, is lost.
    static void all(s32 t) {
        for (s32 i = 0; i < 30; i++) fill(i, t);
    }
    // The dump in block (2, 3) with its structure at unit (8, 8).
    void dump() {
        field = std::make_unique<terrain_test::FieldBuilder>(7, 10);
        mFI_town_block_kind[3 * 7 + 2] = 0x10000;
        block(11)[8 * 16 + 8] = 0x583B;
    }
    std::unique_ptr<terrain_test::FieldBuilder> field;
};

// Trees score 1 for 9-11, 2 for 12-14, 1 for 15-17 and 0 elsewhere; a net of 3 or a single piece
// of trash brings 12 trees down to 0. The last case shows the tree count wrapping at 256: 268
// trees score as 12.
TEST_F(Assessment, BlockValuesAndRankBounds) {
    struct Case {
        s32 trees, net, trash, value;
    } values[] = {{8, 0, 0, 0},  {9, 0, 0, 1},  {11, 0, 0, 1}, {12, 0, 0, 2}, {14, 2, 0, 2}, {15, 0, 0, 1},
                  {17, 0, 0, 1}, {18, 0, 0, 0}, {12, 3, 0, 0}, {12, -5, 0, 2}, {12, 0, 1, 0}, {256 + 12, 0, 0, 2}};
    for (const Case& c : values)
        EXPECT_EQ(mFAs_GetBlockValue(c.trees, c.net, c.trash), c.value) << c.trees << " trees " << c.net << " net";
    // The index is the number of good blocks. Ranks 1 to 6 begin at 1, 3, 5, 8, 13 and 17 good
    // blocks.
    const s32 ranks[31] = {0, 1, 1, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6};
    for (s32 g = 0; g <= 30; g++) EXPECT_EQ(mFAs_GetFieldRankbyFGoodBlock(g), ranks[g]) << g << " good";

    // 16 good and 14 bad: rank 5; 17 good: 6; 30 half-good: 15, rank 5;
    // 29 half-good and 1 good: 15 as well.
    all(0);
    for (s32 i = 0; i < 16; i++) fill(i, 12);
    mFAs_SetFieldRank();
    EXPECT_EQ(mFAs_GetFieldRank(), 5);
    fill(16, 12);
    mFAs_SetFieldRank();
    EXPECT_EQ(mFAs_GetFieldRank(), 6);
    all(10);
    EXPECT_EQ(mFAs_GetFieldGoodBlockNum(), 15);
    // The block values add up to 29 * 1 + 2 = 31, and half of that truncates to 15.
    fill(0, 12);
    EXPECT_EQ(mFAs_GetFieldGoodBlockNum(), 15);
}

TEST_F(Assessment, TrashStateHoldsRankZeroUntilClean) {
    all(12);
    // Unit 100 lies beyond the 12 trees, so the trash replaces none of them. Blocks 0, 3, 6 and 9
    // get one piece each, which leaves 26 good.
    for (s32 i = 0; i < 4; i++) block(i * 3)[100] = 0x250F;
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(dust_flag), 0) << "four pieces: those blocks are worth 0, no trash state";
    EXPECT_EQ(mFAs_GetFieldRank(), 6) << "26 good";
    // The fifth piece in town is what sets the flag.
    block(20)[100] = 0x2510;
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(dust_flag), 1);
    EXPECT_EQ(mFAs_GetFieldRank(), 0);
    for (s32 i = 0; i < 4; i++) block(i * 3)[100] = 0;
    mFAs_SetFieldRank();
    EXPECT_EQ(mFAs_GetFieldRank(), 0) << "one piece left keeps the state";
    block(20)[100] = 0;
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(dust_flag), 0);
    EXPECT_EQ(mFAs_GetFieldRank(), 6) << "clean again: assessed in the same call";
}

TEST_F(Assessment, TrashAtTheDumpCountsForNothing) {
    all(12);
    // The structure has to be placed after all(12), which would otherwise overwrite block 11 and
    // leave no excluded square.
    dump();
    // Five pieces in the 5 x 5 square ending at the structure, one beside it.
    const s32 at[5][2] = {{4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 7}};
    for (const auto& p : at) block(11)[p[1] * 16 + p[0]] = 0x250E;
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(dust_flag), 0);
    EXPECT_EQ(mFAs_GetFieldRank(), 6);
    EXPECT_EQ(mFAs_GetDustNum(nullptr, nullptr), 0);
    // Unit (8, 3) is one row above the square, which covers units 4 to 8 both ways, so this piece
    // counts.
    block(11)[3 * 16 + 8] = 0x250E;
    EXPECT_EQ(mFAs_GetDustNum(nullptr, nullptr), 1);
    // A dump block without its structure excludes nothing.
    block(11)[8 * 16 + 8] = 0;
    EXPECT_EQ(mFAs_GetDustNum(nullptr, nullptr), 6);
    EXPECT_EQ(mFAs_GetFieldGoodBlockNum(), 0) << "six pieces: the trash state";
}

// Condition 4 means no fault and reports block (0, 0). Below it a smaller number is worse: 3 for
// the weedy block, 2 for the one with too many trees.
TEST_F(Assessment, ShrineConditionAndReportedBlock) {
    field = std::make_unique<terrain_test::FieldBuilder>(7, 10);
    all(12);
    // The museum in block (4, 2) with no trees is not reported for too few;
    // a weedy one is.
    mFI_town_block_kind[2 * 7 + 4] = 0x20000;
    fill(8, 0);  // block (4, 2)
    // The outputs start at -1 so that the zeros checked below must have been written by the call.
    s32 rank = -1, bx = -1, bz = -1;
    EXPECT_EQ(mFAs_GetFieldRank_Condition(&rank, &bx, &bz), 4);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(bz, 0);
    fill(8, 12, 5);
    EXPECT_EQ(mFAs_GetFieldRank_Condition(&rank, &bx, &bz), 3);
    EXPECT_EQ(bx, 4);
    EXPECT_EQ(bz, 2);
    // A later block with a worse condition always wins; row 6 never reports
    // a tree condition.
    fill(27, 0);  // block (3, 6)
    EXPECT_EQ(mFAs_GetFieldRank_Condition(&rank, &bx, &bz), 3);
    fill(12, 20);  // block (3, 3): too many trees
    EXPECT_EQ(mFAs_GetFieldRank_Condition(&rank, &bx, &bz), 2);
    EXPECT_EQ(bx, 3);
    EXPECT_EQ(bz, 3);
    // Two blocks with the same worst condition: the later one wins when
    // three times a draw truncates to 1.
    fill(13, 20);  // block (4, 3)
    {
        // 3 * 0.5 = 1.5 truncates to 1, so the later block (4, 3) replaces (3, 3). With 0.1 below,
        // 0.3 truncates to 0 and the earlier block stays.
        scripted_rand::Script s({0.5f});
        mFAs_GetFieldRank_Condition(&rank, &bx, &bz);
    }
    EXPECT_EQ(bx, 4);
    {
        scripted_rand::Script s({0.1f});
        mFAs_GetFieldRank_Condition(&rank, &bx, &bz);
    }
    EXPECT_EQ(bx, 3);
    // Any fault the shrine finds starts the top-rank run over.
    all(12);
    mFAs_ClearGoodField();
    common_data.time.now_time = {0, 0, 9, 1, 0, 6, 2026};
    mFAs_SetFieldRank();
    common_data.time.now_time = {0, 0, 9, 4, 0, 6, 2026};
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(good_field).days, 3);
    EXPECT_EQ(mFAs_GetFieldRank_Condition(&rank, &bx, &bz), 4);
    EXPECT_EQ(Save_Get(good_field).days, 3);
    // One overgrown block leaves 29 good ones, so the rank is still 6, yet the shrine's finding
    // resets the run.
    fill(12, 20);
    EXPECT_EQ(mFAs_GetFieldRank_Condition(&rank, &bx, &bz), 2);
    EXPECT_EQ(rank, 6);
    EXPECT_EQ(Save_Get(good_field).days, 0);
}

// The first assessment at rank 6 starts the run, and later ones count the calendar days since
// then, so days may be skipped: from the 1st to the 10th gives 9.
TEST_F(Assessment, FifteenDaysAtTheTopRank) {
    all(12);
    auto day = [](u8 d, u8 h) { return lbRTC_time{0, 0, h, d, 0, 6, 2026}; };
    common_data.time.now_time = day(1, 9);
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(good_field).days, 0);
    common_data.time.now_time = day(1, 20);
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(good_field).days, 0) << "the same day adds nothing";
    common_data.time.now_time = day(10, 9);
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(good_field).days, 9);
    EXPECT_FALSE(mFAs_CheckGoodField());
    common_data.time.now_time = day(16, 9);
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(good_field).days, 15);
    EXPECT_TRUE(mFAs_CheckGoodField());
    common_data.time.now_time = day(17, 9);
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(good_field).days, 15) << "the count stops at 15";
    common_data.time.now_time = day(2, 9);
    mFAs_SetFieldRank();
    EXPECT_EQ(Save_Get(good_field).days, 0) << "the clock set back restarts the count";
    // Fourteen blocks are now worth 0, one for its trash and thirteen for lack of trees. The
    // remaining 16 good blocks give rank 5, and a single piece is too few for the trash state.
    fill(0, 0, 0, 0, 1);
    for (s32 i = 1; i < 14; i++) fill(i, 0);
    mFAs_SetFieldRank();
    EXPECT_TRUE(mAGrw_IsClearTime(&Save_Get(good_field).date)) << "below rank 6";
}

// Random towns saved as images: the fixture checker's recount agrees.
TEST_F(Assessment, RankAgreesWithTheChecker) {
    pi_test::ScratchDir dir;
    std::mt19937 rng(12345);
    // The fixed seed makes a failing town repeatable; n must be positive, and results run from 0
    // to n - 1.
    auto rnd = [&](s32 n) { return (s32)(rng() % (u32)n); };
    std::vector<std::string> want;
    std::string args;
    for (s32 town = 0; town < 40; town++) {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        const bool with_dump = town % 2 == 1;
        for (s32 b = 0; b < 30; b++) {
            const s32 trees = rnd(41), weeds = rnd(6), flowers = rnd(5);
            const s32 trash = town % 4 == 0 ? 0 : (rnd(8) == 0 ? rnd(7) : 0);
            Item_no* g = block(b);
            // Units are drawn with repetition and later kinds may overwrite earlier ones, so the
            // drawn numbers are upper limits. Both sides count the finished grid, not these
            // numbers.
            for (s32 k = 0; k < trees; k++) g[rnd(256)] = (Item_no)(rnd(3) == 0 ? 0x5E : 0x800 + rnd(0x3C));
            for (s32 k = 0; k < weeds; k++) g[rnd(256)] = (Item_no)(0x08 + rnd(3));
            for (s32 k = 0; k < flowers; k++) g[rnd(256)] = (Item_no)(0x83C + rnd(18));
            for (s32 k = 0; k < trash; k++) g[rnd(256)] = (Item_no)(0x250E + rnd(3));
        }
        // The block kinds are outside the save image, so the previous town's dump would survive
        // the wipe above.
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        if (with_dump) {
            if (!field) field = std::make_unique<terrain_test::FieldBuilder>(7, 10);
            mFI_town_block_kind[3 * 7 + 2] = 0x10000;
            block(11)[8 * 16 + 8] = 0x583B;
            for (s32 k = 0; k < 6; k++) block(11)[(4 + rnd(5)) * 16 + 4 + rnd(5)] = 0x250E;
            // The random trash covers units 4 to 8 both ways, including the structure's own unit
            // (8, 8). It is put back in case a piece landed on it.
            block(11)[8 * 16 + 8] = 0x583B;
        } else {
            field.reset();
        }
        Save_Get(dust_flag) = 0;
        const s32 good = mFAs_GetFieldGoodBlockNum();
        std::ostringstream line;
        line << "good " << good << " rank " << mFAs_GetFieldRankbyFGoodBlock(good);
        want.push_back(line.str());
        const std::string name = "town" + std::to_string(town) + ".bin";
        pi_test::write_file(dir.file(name), std::vector<unsigned char>(common_data.save.image,
                                                                       common_data.save.image + COMMON_DATA_SAVE_IMAGE_SIZE));
        // The dump's position is passed as an option, so these towns are checked one run at a
        // time; the others are collected for a single run at the end.
        if (with_dump) {
            const auto r = pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() +
                                                "/check_town.py' --rank --dump 2,3 '" + dir.file(name) + "'");
            ASSERT_EQ(r.status, 0) << r.output;
            std::istringstream in(r.output);
            std::string w1, w3;
            // The checker prints pairs of a word and a number. The first number is the good-block
            // count and the fifth the rank; the three between are read just to get past them.
            s32 g2, h, bad, tr, rk;
            in >> w1 >> g2 >> w3 >> h >> w3 >> bad >> w3 >> tr >> w3 >> rk;
            EXPECT_EQ("good " + std::to_string(g2) + " rank " + std::to_string(rk), want.back()) << name;
        } else {
            args += " '" + dir.file(name) + "'";
        }
    }
    // The towns without a dump in one run.
    const auto r = pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() + "/check_town.py' --rank" +
                                        args);
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream in(r.output);
    // Results are matched by order alone: the even towns were added to the arguments in this
    // sequence, while want has an entry for odd towns too.
    for (s32 town = 0; town < 40; town += 2) {
        std::string w;
        s32 g2, h, bad, tr, rk;
        in >> w >> g2 >> w >> h >> w >> bad >> w >> tr >> w >> rk;
        EXPECT_EQ("good " + std::to_string(g2) + " rank " + std::to_string(rk), want[town]) << town;
    }
}

}  // namespace
