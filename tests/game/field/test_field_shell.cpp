// Shells: the reserve the clock fills, its share over the beach blocks and
// the shells chosen.
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "field/m_field_shell.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using terrain_test::FieldBuilder;
using terrain_test::flat;

f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

constexpr s32 kBeach[7][2] = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {4, 8}, {5, 8}};

// The town: every beach block has sixteen wave units along its row 8.
class Shells : public ::testing::Test {
protected:
    void SetUp() override {
        field = std::make_unique<FieldBuilder>(7, 10);
        rows.assign(70 * 16, 0);
        for (s32 i = 0; i < 70; i++) field->info().block_info[i].deposit_top = &rows[i * 16];
        for (const auto& b : kBeach)
            for (s32 ux = 0; ux < 16; ux++) field->set(b[0] * 16 + ux, b[1] * 16 + 8, flat(11, 0));
        Save_Get(scene_no) = 7;
    }
    void TearDown() override {
        field.reset();
        Save_Get(scene_no) = 0;
        common_data.time.now_time = {};
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
    }
    Item_no* grid(s32 bx, s32 bz) { return field->block_info(bx, bz).fg_top; }
    s32 shells(s32 bx, s32 bz) {
        s32 n = 0;
        for (s32 u = 0; u < 256; u++) n += grid(bx, bz)[u] >= 0x2514 && grid(bx, bz)[u] <= 0x2807;
        return n;
    }
    s32 all_shells() {
        s32 n = 0;
        for (const auto& b : kBeach) n += shells(b[0], b[1]);
        return n;
    }
    // The player stands in block (bx, bz).
    static xyz_t in_block(s32 bx, s32 bz) { return {bx * 640.0f + 100.0f, 0.0f, bz * 640.0f + 100.0f}; }
    void clock(s32 hour, s32 min) {
        common_data.time.now_time.hour = (u8)hour;
        common_data.time.now_time.min = (u8)min;
    }

    std::unique_ptr<FieldBuilder> field;
    std::vector<u16> rows;
};

// Indoors 10:00-10:59 adds six; outdoors they wash up (not in the player's
// block); a reserve above the room is cut to it.
TEST_F(Shells, ClockFillsTheReserveAndTheTownSpreadsIt) {
    mFI_SetFirstSetShell();
    clock(9, 55);
    mFI_SetShell(in_block(1, 6));
    EXPECT_EQ(mFI_ShellReserve(), 0);
    EXPECT_EQ(all_shells(), 20);
    EXPECT_EQ(shells(1, 6), 0);
    for (const auto& b : kBeach) std::memset(grid(b[0], b[1]), 0, 512);

    field->id(0x1000);
    for (s32 m = 0; m < 60; m++) {
        clock(10, m);
        mFI_SetShell(in_block(0, 0));
        mFI_SetShell(in_block(0, 0));  // a second frame of the same minute
    }
    EXPECT_EQ(mFI_ShellReserve(), 6);
    field->id(0);
    clock(11, 1);
    mFI_SetShell(in_block(2, 6));
    EXPECT_EQ(all_shells(), 6);
    EXPECT_EQ(shells(2, 6), 0);

    // Every block but the player's holds at most four: 6 x 4 room, 30 wanted.
    for (s32 i = 0; i < 30; i++) {
        clock(12, i % 2 == 0 ? 10 : 11);
        mFI_SetShell(in_block(2, 6));
    }
    for (const auto& b : kBeach) EXPECT_LE(shells(b[0], b[1]), b[0] == 2 && b[1] == 6 ? 0 : 4);
    mFI_SetShellWave(30, in_block(2, 6));
    EXPECT_EQ(all_shells(), 24);
}

// Four open blocks and ten shells: two each in order, then two at random;
// a block with four lying and the player's block get none.
TEST_F(Shells, ShareOverOpenBlocks) {
    for (s32 u = 0; u < 4; u++) grid(2, 6)[u] = 0x2515;
    for (s32 ux = 0; ux < 16; ux++) field->set(5 * 16 + ux, 8 * 16 + 8, flat(7, 0));  // (5, 8): no waves
    scripted_rand::Script s(std::vector<f32>(32, 0.0f));
    mFI_SetShellWave(10, in_block(1, 6));
    EXPECT_EQ(s.draws(), 2 + 10 * 3) << "two shares at random, then unit, kind and shell per shell";
    EXPECT_EQ(shells(1, 6), 0);
    EXPECT_EQ(shells(2, 6), 4);
    EXPECT_EQ(shells(3, 6), 4) << "both random shells to the first open block";
    EXPECT_EQ(shells(4, 6), 2);
    EXPECT_EQ(shells(5, 6), 2);
    EXPECT_EQ(shells(4, 8), 2);
    EXPECT_EQ(grid(3, 6)[8 * 16], 0x2514);
}

TEST_F(Shells, RareShellsAndWaveUnits) {
    struct Case {
        s32 island;
        f32 kind, which;
        Item_no shell;
    } cases[] = {{1, pick(3, 4), pick(2, 3), 0x2807}, {0, pick(3, 4), pick(1, 2), 0x2519},
                 {1, pick(2, 4), pick(5, 6), 0x251B}};
    for (const Case& c : cases) {
        scripted_rand::Script s({c.kind, c.which});
        EXPECT_EQ(mFI_GetShell(c.island), c.shell);
    }
    s32 ux = -1, uz = -1;
    scripted_rand::Script s({pick(5, 16)});
    EXPECT_EQ(mFI_GetWaveUtinBlock(&ux, &uz, 4, 8), 1);
    EXPECT_EQ(ux, 5);
    EXPECT_EQ(uz, 8);
    EXPECT_EQ(mFI_GetWaveUtinBlock(&ux, &uz, 0, 0), 0);
    EXPECT_EQ(ux, 0);
}

// Treasure goes only to saved blocks with a free hole-taking unit, never to
// the station, its plaza, the shrine or the pond, and only in the town.
TEST_F(Shells, TreasureSkipsExcludedBlocks) {
    mFI_town_block_kind[3 * 7 + 2] = 0x4;     // shrine at (2, 3)
    mFI_town_block_kind[4 * 7 + 4] = 0x8000;  // pond at (4, 4)
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++)
        for (s32 u = 0; u < 256; u++) Save_Get(fg)[i][u] = 0x0804;
    auto saved = [](s32 bx, s32 bz) { return Save_Get(fg)[(bz - 1) * 5 + (bx - 1)]; };
    // One free unit in each excluded block and in two allowed ones.
    for (auto [bx, bz] : {std::pair{3, 1}, {3, 2}, {2, 3}, {4, 4}, {1, 1}, {5, 6}}) {
        saved(bx, bz)[0x37] = 0;
        field->set(bx * 16 + 7, bz * 16 + 3, flat(0, 0));  // grass takes a hole
    }
    saved(2, 5)[0x37] = 0;  // empty, but its ground takes no hole

    struct Case {
        f32 draw;
        s32 bx, bz;
    } cases[] = {{0.0f, 1, 1}, {0.99f, 5, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bx);
        s32 bx = -1, bz = -1;
        scripted_rand::Script s({c.draw, 0.0f});
        ASSERT_EQ(mFI_SetTreasure(&bx, &bz, 0x2511), 1);
        EXPECT_EQ(s.draws(), 2);
        EXPECT_EQ(bx, c.bx);
        EXPECT_EQ(bz, c.bz);
        EXPECT_EQ(saved(bx, bz)[0x37], 0x2511);
        EXPECT_EQ(Save_Get(deposit)[(bz - 1) * 5 + (bx - 1)][3], 1 << 7) << "buried bit of unit (7, 3)";
    }
    s32 bx = -1, bz = -1;
    EXPECT_EQ(mFI_SetTreasure(&bx, &bz, 0x2511), 0) << "no hole-taking free unit left outside the excluded blocks";
    for (auto [x, z] : {std::pair{3, 1}, {3, 2}, {2, 3}, {4, 4}}) EXPECT_EQ(saved(x, z)[0x37], 0);

    saved(1, 1)[0x37] = 0;
    Save_Get(scene_no) = 0;
    EXPECT_EQ(mFI_SetTreasure(&bx, &bz, 0x2511), 0) << "outside the town";
    EXPECT_EQ(saved(1, 1)[0x37], 0);
}

// An empty pick marks no unit buried (the draws are made as for an item).
TEST_F(Shells, TreasureOfNothingIsNotBuried) {
    for (s32 i = 0; i < mFI_SAVED_BLOCKS; i++)
        for (s32 u = 0; u < 256; u++) Save_Get(fg)[i][u] = 0x0804;
    Save_Get(fg)[0][0x37] = 0;
    field->set(1 * 16 + 7, 1 * 16 + 3, flat(0, 0));
    s32 bx = -1, bz = -1;
    {
        scripted_rand::Script s({0.0f, 0.0f});
        mFI_SetTreasure(&bx, &bz, 0);
        EXPECT_EQ(s.draws(), 2);
    }
    EXPECT_EQ(Save_Get(fg)[0][0x37], 0);
    for (s32 row = 0; row < 16; row++) EXPECT_EQ(Save_Get(deposit)[0][row], 0) << "no buried bit, row " << row;
    scripted_rand::Script s({0.0f, 0.0f});
    EXPECT_EQ(mFI_SetTreasure(&bx, &bz, 0x2511), 1) << "the same unit takes a real treasure";
    EXPECT_EQ(Save_Get(fg)[0][0x37], 0x2511);
    EXPECT_EQ(Save_Get(deposit)[0][3], 1 << 7);
}

}  // namespace
