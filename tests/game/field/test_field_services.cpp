// Fruits other than the town's, the shrine's position and the station path.
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "field/m_field_services.h"
#include "libcq/qrand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

using terrain_test::FieldBuilder;

// Checks three helpers that read or change the global save: a random fruit draw, a shrine lookup
// over the block kinds and items, and a sweep that clears trees from the station path. Each test
// writes its own input straight into those globals, and the teardown zeroes them so no item or
// block kind reaches the next test.
class FieldServices : public ::testing::Test {
protected:
    void TearDown() override {
        Save_Set(town_fruit, 0);
        std::memset(common_data.save.save.fg, 0, sizeof(common_data.save.save.fg));
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
    }
};

TEST_F(FieldServices, OtherFruitsAreEveryAllowedOneAndNothingElse) {
    // Cancelling the town's own fruit, or a value that is no fruit such as 0x1234, removes nothing
    // more, so four stay allowed; any other fruit leaves three.
    struct {
        u16 town, cancel;  // cancel 0: mFI_GetOtherFruit
        std::set<u16> allowed;
    } cases[] = {
        {0x2802, 0, {0x2800, 0x2801, 0x2803, 0x2804}},
        {0x2800, 0, {0x2801, 0x2802, 0x2803, 0x2804}},
        {0x2802, 0x2804, {0x2800, 0x2801, 0x2803}},
        {0x2802, 0x2802, {0x2800, 0x2801, 0x2803, 0x2804}},
        {0x2803, 0x2801, {0x2800, 0x2802, 0x2804}},
        {0x2804, 0x2800, {0x2801, 0x2802, 0x2803}},
        {0x2800, 0x1234, {0x2801, 0x2802, 0x2803, 0x2804}},
    };
    sqrand(99);
    for (const auto& c : cases) {
        Save_Set(town_fruit, c.town);
        std::set<u16> seen;
        // With at most four outcomes, 200 draws make a missed one practically impossible, and the
        // fixed seed keeps the result repeatable.
        for (s32 i = 0; i < 200; i++) seen.insert(c.cancel ? mFI_GetOtherFruit_cancel(c.cancel) : mFI_GetOtherFruit());
        EXPECT_EQ(seen, c.allowed) << std::hex << c.town << " " << c.cancel;
    }
}

TEST_F(FieldServices, ShrinePositionPrefersTheShrineOverTheMarker) {
    FieldBuilder field(3, 3);
    s16 pos[3] = {1, 1, 1};
    EXPECT_EQ(mFI_SetOyasiroPos(pos), 0);
    // The block kind alone is not enough: the lookup still answers 0 until a matching item lies in
    // block (2, 1).
    mFI_town_block_kind[2 + 1 * mFI_TOWN_BLOCKS_X] = 0x4 | 0x10;
    EXPECT_EQ(mFI_SetOyasiroPos(pos), 0);
    field.item(32 + 1, 16 + 1, 0xF116);
    ASSERT_EQ(mFI_SetOyasiroPos(pos), 1);
    EXPECT_EQ(pos[0], 2 * 640 + 1 * 40 + 20);
    EXPECT_EQ(pos[1], 640 + 40 + 20);
    // The marker stays at unit (1, 1), ahead of this item in the grid, so the new position, x =
    // 1660 and z = 820, shows that item kind decides and not scan order.
    field.item(32 + 9, 16 + 4, 0x5825);
    ASSERT_EQ(mFI_SetOyasiroPos(pos), 1);
    EXPECT_EQ(pos[0], 2 * 640 + 9 * 40 + 20);
    EXPECT_EQ(pos[1], 640 + 4 * 40 + 20);
    EXPECT_EQ(pos[2], 0);
}

TEST_F(FieldServices, StationPathLosesTreesButKeepsStumpsAndOtherItems) {
    Item_no* grid = common_data.save.save.fg[2 * 5 + 2];
    // 0x005E is cleared at (7, 0) but kept at (9, 0), so the position matters as well as the item.
    struct {
        u8 ux, uz;
        Item_no before, after;
    } cases[] = {
        {7, 0, 0x005E, 0}, {8, 0, 0x0805, 0x0805}, {7, 1, 0x0868, 0}, {8, 1, 0x2100, 0x2100},
        {7, 2, 0x0069, 0}, {8, 2, 0x0869, 0x0869}, {9, 0, 0x005E, 0x005E}, {7, 3, 0x0801, 0x0801},
    };
    for (const auto& c : cases) grid[c.uz * 16 + c.ux] = c.before;
    mFI_PullTanukiPathTrees();
    for (const auto& c : cases) EXPECT_EQ(grid[c.uz * 16 + c.ux], c.after) << (int)c.ux << "," << (int)c.uz;
}

}  // namespace
