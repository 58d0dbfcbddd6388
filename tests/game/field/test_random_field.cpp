// New towns: the generator's steps on hand-made grids and scripted draws,
// and two thousand generated towns checked by tools/check_town.py against
// the rules every town keeps.
#include "disc_data.h"
#include "frame/data_objects.h"
#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "field/m_field_make.h"
#include "field/m_random_field.h"
#include "pi_test.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <set>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace {

using Bytes = std::vector<unsigned char>;

f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }

// A combination table of (ground, type) rows, big-endian as the disc holds
// it, converted as the boot converts the game's table.
Bytes table_of(std::initializer_list<std::pair<int, int>> rows) {
    Bytes b;
    int n = 0;
    for (const auto& [bg, type] : rows) {
        b.insert(b.end(), {u8(bg >> 8), u8(bg), u8(n >> 8), u8(n), u8(s8(type)), 0});
        n++;
    }
    pi_test::convert_disc_records(b.data(), b.size(), PC_FIXUP_REC6);
    return b;
}

u8 grid_of(std::vector<u8>& grid, s32 x, s32 z, u8 t) { return grid[x + 7 * z] = t; }

class RandomField : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new pi_test::ScratchDir();
        ASSERT_EQ(pi_test::run_tool("make_field_data.py", {"."}), 0);
        town_table = new Bytes(pi_test::read_file("town_combi.bin"));
    }
    static void TearDownTestSuite() {
        delete town_table;
        delete dir;
    }
    void SetUp() override {
        std::memcpy(saved_combi, data_combi_table, sizeof(saved_combi));
        std::memcpy(saved_count, data_combi_table_number, 4);
        pi_test::put_disc_object(data_combi_table, *town_table);
        const u32 n = count();
        const u8 be[4] = {u8(n >> 24), u8(n >> 16), u8(n >> 8), u8(n)};
        pi_test::put_disc_object(data_combi_table_number, be, 4);
    }
    void TearDown() override {
        std::memcpy(data_combi_table, saved_combi, sizeof(saved_combi));
        std::memcpy(data_combi_table_number, saved_count, 4);
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
    }
    static s32 count() { return static_cast<s32>(town_table->size() / 6); }

    static pi_test::ScratchDir* dir;
    static Bytes* town_table;
    u8 saved_combi[sizeof(data_combi_table)];
    u8 saved_count[4];
};
pi_test::ScratchDir* RandomField::dir = nullptr;
Bytes* RandomField::town_table = nullptr;

TEST_F(RandomField, TwoThousandTownsKeepEveryRule) {
    Bytes dump;
    auto put32 = [&](u32 v) {
        for (int i = 0; i < 4; i++) dump.push_back(u8(v >> (8 * i)));
    };
    put32(u32(count()));
    dump.insert(dump.end(), town_table->begin(), town_table->end());
    const u32 towns = 2000;
    put32(towns);
    s32 step_towns = 0;
    for (u32 i = 1; i <= towns; i++) {
        // Spread seeds: the first draw after neighbouring seeds barely differs.
        const u32 seed = i * 2654435761u;
        sqrand(seed);
        u16 words[70];
        mRF_MakeRandomField(words, data_combi_table, count(), nullptr);
        put32(seed);
        for (u16 w : words) dump.insert(dump.end(), {u8(w), u8(w >> 8)});
        std::memcpy(Save_Get(combi_table), words, sizeof(words));
        step_towns += mRF_CheckFieldStep3();
    }
    pi_test::write_file(dir->file("towns.bin"), dump);
    const pi_test::CommandResult r = pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() +
                                                          "/check_town.py' '" + dir->file("towns.bin") + "'");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("2000 towns, 0 broken, " + std::to_string(step_towns) + " with two cliff lines"),
              std::string::npos)
        << r.output;
    EXPECT_GE(step_towns, 200) << "two-cliff towns are 15 in 100";
    EXPECT_LE(step_towns, 400);
}

TEST_F(RandomField, ASeedMakesTheSameTownWithTheSameDraws) {
    u16 first[70], again[70];
    sqrand(4242);
    u32 before = mRF_GetRandomDrawCount();
    mRF_MakeRandomField(first, data_combi_table, count(), nullptr);
    const u32 draws = mRF_GetRandomDrawCount() - before;
    sqrand(4242);
    before = mRF_GetRandomDrawCount();
    mRF_MakeRandomField(again, data_combi_table, count(), nullptr);
    EXPECT_EQ(mRF_GetRandomDrawCount() - before, draws);
    EXPECT_EQ(std::memcmp(first, again, sizeof(first)), 0);
    EXPECT_GT(draws, 20u);
}

// Every two-cliff landform: both cliff lines and the river run unbroken,
// the corner lies two levels up.
TEST_F(RandomField, LandformsHoldTwoCliffLinesAndARiver) {
    for (s32 k = 0; k < 10; k++) {
        SCOPED_TRACE(k);
        u8 grid[70], river[70], levels[70];
        mRF_MakeBaseLandformStep3(grid, river, k);
        EXPECT_EQ(std::memcmp(grid, river, 70), 0);
        s32 lines = 0;
        for (s32 z = 2; z <= 5; z++) {
            if (grid[7 * z] != 61) continue;
            lines++;
            s32 x = 1, zz = z, steps = 0;
            while (grid[x + 7 * zz] != 62 && steps++ < 20) {
                const s32 t = grid[x + 7 * zz];
                ASSERT_TRUE(mRF_CheckBlockGroup(t, 8)) << "cliff of row " << z << " broken at " << x << "," << zz;
                const s32 shape = mRF_CheckBlockGroup(t, 0) ? t - 15 : -1;
                const s32 exits[7] = {3, 0, 0, 3, 2, 2, 3};
                s32 dir = shape >= 0 ? exits[shape] : -1;
                if (dir < 0) {  // a crossing: its cliff by the crossing table
                    for (s32 c = 15; c <= 21 && dir < 0; c++)
                        for (s32 r = 40; r <= 42; r++)
                            if (mRF_RiverAlbuminCliff(c, r) == t) dir = exits[c - 15];
                }
                mRF_Direct2BlockNo(&x, &zz, x, zz, dir);
            }
            EXPECT_EQ(x, 6);
        }
        EXPECT_EQ(lines, 2);
        mRF_MakeBaseHeightTable(levels, grid);
        EXPECT_EQ(levels[0], 2);
        EXPECT_EQ(levels[7 * 8], 0);
    }
}

// Tailors and dock: k picks the beach block among those left; too few
// beach blocks give no tailors; a river mouth at (5, 6) gives neither.
TEST_F(RandomField, TailorsAndDockOnTheBeach) {
    struct Case {
        u8 row6[7];
        s32 k;
        u32 bits;
        s32 tailors_x;
    } cases[] = {
        {{80, 63, 63, 63, 63, 63, 81}, 2, 0x100, 3},
        {{80, 63, 63, 63, 63, 63, 81}, 0, 0x100, 1},
        {{80, 64, 63, 63, 64, 63, 81}, 2, 0, -1},
        {{80, 63, 63, 63, 63, 64, 81}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        std::vector<u8> grid(70, 39);
        std::memcpy(&grid[42], c.row6, 7);
        scripted_rand::Script s({pick(c.k, 3)});
        EXPECT_EQ(mRF_SetNeedleworkAndWharfBlock(grid.data()), c.bits);
        EXPECT_EQ(s.draws(), 1);
        EXPECT_EQ(grid[42 + 5] == 100, c.row6[5] == 63);
        for (s32 x = 1; x <= 5; x++) EXPECT_EQ(grid[42 + x] == 85, x == c.tailors_x) << x;
    }
}

// Combination choice: each combination once while unused ones remain, then
// reuse; a type without combinations and a sea ground without combinations
// give 0xA1; level bits stay; type -1 entries are never taken.
TEST_F(RandomField, CombinationsUsedOnceThenReusedAndMissingOnesEmpty) {
    const Bytes table = table_of({{10, 6}, {11, 6}, {10, -1}, {120, 63}, {500, 101}});
    std::vector<u8> grid(70, 200);  // 200: no combination at all
    grid_of(grid, 0, 0, 6);
    grid_of(grid, 1, 0, 6);
    grid_of(grid, 2, 0, 6);
    grid_of(grid, 0, 6, 6);
    grid_of(grid, 1, 6, 63);
    grid_of(grid, 0, 7, 101);
    grid_of(grid, 1, 7, 101);
    u16 words[70];
    for (u16& w : words) w = 0x4001;
    ::testing::internal::CaptureStderr();
    mRF_SelectBlock(words, table.data(), 5, grid.data());
    const std::string log = ::testing::internal::GetCapturedStderr();
    std::set<u16> first{u16(words[0] & 0x3FFF), u16(words[1] & 0x3FFF)};
    EXPECT_EQ(first, (std::set<u16>{0, 1}));
    EXPECT_TRUE((words[2] & 0x3FFF) <= 1) << "reused once both are taken";
    EXPECT_EQ(words[3], 0x4000 | 0xA1) << "no combination for the type";
    EXPECT_TRUE((words[42] & 0x3FFF) <= 1);
    EXPECT_EQ(words[43], 0x4003);
    // Under ground 10 or 11 the sea row takes a combination of that ground,
    // never the type -1 entry; under the beach (120 -> 144) there is none.
    const u16 sea = words[49] & 0x3FFF;
    EXPECT_TRUE(sea <= 1);
    EXPECT_EQ(pc_host16(&table[sea * 6]), pc_host16(&table[(words[42] & 0x3FFF) * 6]));
    EXPECT_EQ(words[50], 0x4000 | 0xA1);
    EXPECT_NE(log.find("[PC]"), std::string::npos);
    EXPECT_EQ(mRF_BgName2RandomConbiNo(144, table.data(), 5), 5) << "one past the table when none";
}

// Without any unique ground the adjustment turns the blocks of one drawn
// type to that type's unique ground; with one it draws nothing.
TEST_F(RandomField, AdjustmentGivesTheUniqueGround) {
    const Bytes table = table_of({{200, 65}, {237, 65}, {237, -1}, {201, 67}, {231, 67}});
    std::vector<u8> grid(70, 39);
    grid_of(grid, 1, 1, 65);
    grid_of(grid, 4, 1, 67);
    u16 words[70] = {};
    words[8] = 0x4000;
    words[11] = 3;
    {
        scripted_rand::Script s({pick(0, 4), pick(0, 1)});
        mRF_SelectBlockAdjust(words, table.data(), 5, grid.data());
        EXPECT_EQ(s.draws(), 2);
    }
    EXPECT_EQ(words[8], 0x4001);
    EXPECT_EQ(words[11], 3);
    scripted_rand::Script s({pick(1, 4)});
    mRF_SelectBlockAdjust(words, table.data(), 5, grid.data());
    EXPECT_EQ(s.draws(), 0) << "ground 237 is there";
}

// Island patterns: set bytes stay, the others draw among the values no
// other house uses on that side; a house without an island loses its bytes.
TEST_F(RandomField, IslandPatternsDistinctPerSide) {
    Home_info* homes = Save_Get(homes);
    const u8 start[4][2] = {{2, 0xFF}, {0xFF, 1}, {0xFF, 0xFF}, {3, 3}};
    const s32 host[4] = {0, 1, -1, 3};
    for (s32 h = 0; h < 4; h++) {
        homes[h].island.bg_variant[0] = start[h][0];
        homes[h].island.bg_variant[1] = start[h][1];
        homes[h].island.host_house = host[h];
    }
    scripted_rand::Script s({pick(0, 2), pick(0, 2), pick(0, 1), pick(0, 1)});
    mRF_RenewIslandPattern();
    EXPECT_EQ(homes[0].island.bg_variant[0], 2);
    EXPECT_EQ(homes[1].island.bg_variant[1], 1);
    for (s32 side = 0; side < 2; side++) {
        std::set<u8> values;
        for (s32 h = 0; h < 4; h++) values.insert(homes[h].island.bg_variant[side]);
        EXPECT_EQ(values, (std::set<u8>{0, 1, 2, 3})) << side;
    }
    // Side 0: house 1 draws 0 of {0, 1} -> 0, house 2 then the last, 1.
    EXPECT_EQ(homes[1].island.bg_variant[0], 0);
    EXPECT_EQ(homes[2].island.bg_variant[0], 1);
    EXPECT_EQ(homes[3].island.bg_variant[0], 3);
    EXPECT_FALSE(s.overran());
    EXPECT_EQ(s.left(), 0);

    // The host's patterns become the town's island words, levels kept.
    homes[1].island.host_house = 1;
    homes[0].island.host_house = -1;
    homes[3].island.host_house = -1;
    mFI_town_block_kind[8 * 7 + 4] = 0x80000000u;
    Save_Get(combi_table)[8 * 7 + 4] = 0x4000;
    mRF_IslandBgData_To_VillageData();
    mFM_combi_c west, east;
    ASSERT_TRUE(mFM_GetCombi(&west, Save_Get(combi_table)[8 * 7 + 4]));
    ASSERT_TRUE(mFM_GetCombi(&east, Save_Get(combi_table)[8 * 7 + 5]));
    EXPECT_EQ(west.bg_num, 0x74 | homes[1].island.bg_variant[0]);
    EXPECT_EQ(west.type, 98);
    EXPECT_EQ(east.bg_num, 0x70 | homes[1].island.bg_variant[1]);
    EXPECT_EQ(east.type, 99);
    EXPECT_EQ(Save_Get(combi_table)[8 * 7 + 4] >> 14, 1);
}

}  // namespace
