// The field records, the conversions between positions, blocks and units,
// the item layer's rules, the block-type table and the unit collision words.
#include "field_builder.h"
#include "field_hooks.h"
#include "actors/m_actor.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "actors/actor_neighbours.h"
#include <array>
#include "libcq/qrand.h"
#include "pc_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include "player_records/m_home_info_types.h"

// The written-item and deposit hooks below append here, and the fixture empties it before each
// test, so the counts a test sees come from its own writes.
FieldHooks field_hooks;

s32 pc_mp_fg_written(s32 bx, s32 bz, s32 ux, s32 uz, u16 old_item, u16 new_item) {
    field_hooks.fg.push_back({bx, bz, ux, uz, old_item, new_item});
    // The quiet flag is sampled inside the call, because by the time a test looks, pc_mp_fg_quiet
    // may hold another value.
    field_hooks.quiet_at_write = pc_mp_fg_quiet;
    return 0;
}

s32 pc_mp_deposit_written(s32 bx, s32 bz, s32 ux, s32 uz, s32 buried) {
    // Deposits reuse the item record: the old number is 0 and the buried state, narrowed to 16
    // bits, takes the place of the new item.
    field_hooks.deposit.push_back({bx, bz, ux, uz, 0, (u16)buried});
    return 0;
}

namespace {

using terrain_test::FieldBuilder;

// The code under test works on global state, so this fixture clears what one test could leave to
// the next. Tests that change other globals, such as settings, home sizes or the town kind grid,
// restore them themselves.
class FieldInfo : public ::testing::Test {
protected:
    void SetUp() override {
        field_hooks = {};
        // A raised hold counter makes item writes answer 1 without storing anything, so each test
        // has to start from 0.
        mFI_pc_fg_hold = 0;
    }
    void TearDown() override {
        mFI_pc_fg_hold = 0;
        Save_Set(scene_no, 0);
        common_data.room_owner = 0;
    }
};

TEST_F(FieldInfo, SaveLayoutPlacesTheTownAtItsOffsets) {
    // Markers written at the image offsets are read back through the members.
    u8* image = common_data.save.image;
    std::memset(image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    // The zero factor leaves just the base offset, the low byte of the first unit. Single-byte
    // markers read back as 0x34 rather than 0x3400 because the members are little-endian.
    image[0x184C0 + 2 * 511 * 0] = 0x34;
    // A grid takes 512 bytes, 256 units of two bytes, so grid 29 plus byte 510 is unit 255, the
    // last one of the last grid.
    image[0x184C0 + 29 * 512 + 510] = 0x12;
    image[0x1C0C0 + 69 * 2] = 0x56;
    // Buried bits take 32 bytes per block, one 16-bit row for each z; byte 30 is row 15.
    image[0x22B1C + 29 * 32 + 30] = 0x78;
    image[41792 + 3 * 14432 + 38] = 6;
    // The two terms add up to 14364, which still falls within the 14432 bytes of home 0.
    image[41792 + 8736 + 5628] = 2;
    EXPECT_EQ(Save_Get(fg)[0][0], 0x34);
    EXPECT_EQ(Save_Get(fg)[29][255], 0x12);
    EXPECT_EQ(Save_Get(combi_table)[69], 0x56);
    EXPECT_EQ(Save_Get(deposit)[29][15], 0x78);
    EXPECT_EQ(Save_Get(homes)[3].size_info, 6);
    EXPECT_EQ(Save_Get(homes)[0].island.host_house, 2);
    // The saved grid of a block works in every scene, for x 1-5 and z 1-6.
    EXPECT_EQ(mFI_BkNum2UtFGTop_field(1, 1), Save_Get(fg)[0]);
    // Grids run along x first, five to a row: (6 - 1) * 5 + (5 - 1) = 29.
    EXPECT_EQ(mFI_BkNum2UtFGTop_field(5, 6), Save_Get(fg)[29]);
    EXPECT_EQ(mFI_BkNum2UtFGTop_field(0, 1), nullptr);
    EXPECT_EQ(mFI_BkNum2UtFGTop_field(1, 7), nullptr);
    std::memset(image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
}

// No FieldBuilder is made here, so the queries run with no field in place. Each has its own answer
// for nothing: 0, null, the edge collision word, block type 39 or height 10000.
TEST_F(FieldInfo, WithoutAFieldEveryQueryAnswersNothing) {
    s32 ux = 5, uz = 5, bx, bz;
    EXPECT_EQ(mFI_CheckFieldData(), 0);
    EXPECT_EQ(mFI_GetFieldId(), 0);
    EXPECT_EQ(mFI_GetBlockXMax(), 0);
    EXPECT_EQ(mFI_Wpos2UtNum(&ux, &uz, {0, 0, 0}), 0);
    EXPECT_EQ(mFI_Wpos2BlockNum(&bx, &bz, {10, 0, 10}), 0);
    EXPECT_EQ(mFI_GetUnitFG({10, 0, 10}), nullptr);
    // Unlike the item lookup above, the collision lookup gives a pointer to the edge word instead
    // of null, so its result can be dereferenced even here.
    EXPECT_EQ(*mFI_UtNum2UtCol(0, 0), mFI_EDGE_COL);
    EXPECT_EQ(mFI_BkNum2BlockType(0, 0), 39);
    EXPECT_EQ(mFI_BkNum2BaseHeight(0, 0), 10000.0f);
}

TEST_F(FieldInfo, ConversionsTruncateAndRangesDecide) {
    // A block is 16 units of 40, or 640, so this field spans 1280 by 1920, with units 0-31 by
    // 0-47.
    FieldBuilder field(2, 3);
    // The three conversions disagree at the borders, so each has its own expected answer. At x =
    // 1280 the unit conversion still answers 1 with unit 32, while the other two refuse. At x =
    // -20 it is the block conversion that answers 1, because -20 / 640 truncates to block 0.
    struct Case {
        f32 x, z;
        s32 ux, uz, ok;        // mFI_Wpos2UtNum
        s32 in_ok;             // mFI_Wpos2UtNum_inBlock
        s32 bx, bz, block_ok;  // mFI_Wpos2BlockNum
    } cases[] = {
        {100, 700, 2, 17, 1, 1, 0, 1, 1},
        {1280, 0, 32, 0, 1, 0, 2, 0, 0},      // the east edge itself
        {1279.9f, 1919.9f, 31, 47, 1, 1, 1, 2, 1},
        {-20, 10, 0, 0, 0, 0, 0, 0, 1},       // truncation toward zero
        {-639, 10, -15, 0, 0, 0, 0, 0, 1},
        {-641, 10, -16, 0, 0, 0, -1, 0, 0},
    };
    for (const Case& c : cases) {
        s32 ux, uz, lx, lz, bx, bz;
        EXPECT_EQ(mFI_Wpos2UtNum(&ux, &uz, {c.x, 0, c.z}), c.ok) << c.x;
        EXPECT_EQ(ux, c.ux) << c.x;
        EXPECT_EQ(uz, c.uz) << c.x;
        EXPECT_EQ(mFI_Wpos2UtNum_inBlock(&lx, &lz, {c.x, 0, c.z}), c.in_ok) << c.x;
        EXPECT_EQ(mFI_Wpos2BlockNum(&bx, &bz, {c.x, 0, c.z}), c.block_ok) << c.x;
        EXPECT_EQ(bx, c.bx) << c.x;
        EXPECT_EQ(bz, c.bz) << c.x;
    }
    // Unit to block floors: unit -1 lies in block -1.
    s32 bx, bz;
    // The outputs are filled in even though the answer is 0. Position conversion differs: x = -20
    // lies west of the field too, yet it gives block 0.
    EXPECT_EQ(mFI_UtNum2BlockNum(&bx, &bz, -1, 16), 0);
    EXPECT_EQ(bx, -1);
    EXPECT_EQ(bz, 1);
    EXPECT_EQ(mFI_UtNum2BlockNum(&bx, &bz, 31, 47), 1);
    // The east edge's unit is refused by every unit access.
    EXPECT_EQ(mFI_UtNum2UtFG(32, 0), nullptr);
    EXPECT_EQ(mFI_UtNum2UtKeepH(32, 0), 31);
    EXPECT_EQ(mFI_UtNum2UtKeepH(-1, 0), 31);
    // Compares addresses, so units outside the field must share the one edge word rather than get
    // a copy of it.
    EXPECT_EQ(mFI_UtNum2UtCol(-1, 0), &mFI_edge_ut_col);
    xyz_t p = {0, 7, 0};
    // The centre is unit * 40 + 20, so 3 gives 140 and 4 gives 180. Only x and z are written; y
    // keeps the 7 it came with.
    EXPECT_EQ(mFI_UtNum2CenterWpos(&p, 3, 4), 1);
    EXPECT_EQ(p.x, 140.0f);
    EXPECT_EQ(p.y, 7.0f);
    EXPECT_EQ(p.z, 180.0f);
    EXPECT_EQ(mFI_UtNum2CenterWpos(&p, 32, 4), 0);
}

TEST_F(FieldInfo, MissingBlocksAndGroundLevels) {
    FieldBuilder field(3, 1);
    // With 293 as its bg_num a block counts as missing although its coordinates are inside the
    // field. Heights in it then answer 10000, as they do with no field.
    field.block_info(1, 0).bg_num = 293;
    field.level(2, 0, 2);
    s32 bx, bz;
    EXPECT_EQ(mFI_BlockCheck(1, 0), 0);
    EXPECT_EQ(mFI_Wpos2BlockNum(&bx, &bz, {700, 0, 10}), 0);
    EXPECT_EQ(mFI_BkNum2BaseHeight(1, 0), 10000.0f);
    // Unit 20 is in block 20 / 16 = 1, the missing one; unit 40 below is in block 2, which was
    // raised to level 2.
    EXPECT_EQ(mFI_UtNum2BaseHeight(20, 3), 10000.0f);
    EXPECT_EQ(mFI_BkNum2BaseHeight(2, 0), 240.0f);
    EXPECT_EQ(mFI_UtNum2BaseHeight(40, 3), 240.0f);
    // Scrolling east from block 0 meets the missing block; west leaves the
    // field; directions outside 1-4 answer 0.
    EXPECT_EQ(mFI_ScrollCheck(1, {10, 0, 10}), 0);
    // 1290 / 640 puts this in block 2, the last column, so going east leaves the field whatever
    // block 1 holds.
    EXPECT_EQ(mFI_ScrollCheck(1, {1290, 0, 10}), 0);
    EXPECT_EQ(mFI_ScrollCheck(2, {1290, 0, 10}), 0);
    // With block 1 back, the call that was refused from block 0 succeeds, which shows that the
    // missing block was the cause.
    field.block_info(1, 0).bg_num = 0;
    EXPECT_EQ(mFI_ScrollCheck(1, {10, 0, 10}), 1);
    EXPECT_EQ(mFI_ScrollCheck(0, {10, 0, 10}), 0);
    EXPECT_EQ(mFI_ScrollCheck(5, {10, 0, 10}), 0);
    // The fixture does not reset this setting, so it is kept here and put back at the end of the
    // test.
    s32 seamless = g_pc_settings.seamless_blocks;
    g_pc_settings.seamless_blocks = 1;
    // The result is a mask with one bit per direction. From block 0 of a field one block deep only
    // direction 1, east, has a neighbour, so just bit 1 is set.
    EXPECT_EQ(mFI_SeamlessSides(10, 10), 1 << 1);
    field.id(0x1000);
    EXPECT_EQ(mFI_SeamlessSides(10, 10), 0) << "only outdoor fields cross seamlessly";
    field.id(0);
    g_pc_settings.seamless_blocks = 0;
    EXPECT_EQ(mFI_SeamlessSides(10, 10), 0) << "seamless crossing is off";
    g_pc_settings.seamless_blocks = seamless;
}

TEST_F(FieldInfo, RoomSizes) {
    FieldBuilder field(1, 1);
    // The id alone does not fix the size: 0x6000 gives 400 by 440 in scene 47 but 320 by 360 in
    // scene 41. In scene 20 the owner's size_info decides as well, with 240 by 280 for 0 and 400
    // by 440 for 2 or 6.
    struct Case {
        u16 id;
        s32 scene;
        u8 size;
        f32 w, h;
    } cases[] = {
        {0x0000, 7, 0, 640, 640},    {0x3001, 9, 0, 320, 320},    {0x3008, 25, 0, 480, 560},
        {0x3013, 52, 0, 340, 260},   {0x3020, 9, 0, 320, 320},    {0x4001, 6, 0, 320, 320},
        {0x6000, 47, 0, 400, 440},   {0x6000, 41, 0, 320, 360},   {0x6001, 43, 0, 400, 440},
        {0x6000, 20, 0, 240, 280},   {0x6000, 20, 2, 400, 440},   {0x6000, 20, 6, 400, 440},
        {0x5000, 3, 0, 640, 640},
    };
    for (const Case& c : cases) {
        field.id(c.id);
        Save_Set(scene_no, c.scene);
        // Since this owner is read as house 0, the size_info set on the next line is the one the
        // lookup uses.
        common_data.room_owner = 0xFFFF;  // read as house 0
        Save_Get(homes)[0].size_info = c.size;
        EXPECT_EQ(mFI_GetBlockWidth(), c.w) << std::hex << c.id << " " << std::dec << c.scene;
        EXPECT_EQ(mFI_GetBlockHeight(), c.h) << std::hex << c.id << " " << std::dec << c.scene;
    }
    // TearDown resets the scene and the room owner but not the house size, so it is cleared here.
    Save_Get(homes)[0].size_info = 0;
    EXPECT_EQ(mFI_GetPlayerHouseFloorNo(47), 0);
    EXPECT_EQ(mFI_GetPlayerHouseFloorNo(41), 1);
    EXPECT_EQ(mFI_GetPlayerHouseFloorNo(45), 2);
    EXPECT_EQ(mFI_GetPlayerHouseFloorNo(7), -1);
}

TEST_F(FieldInfo, GeneralWriteFollowsItsRulesInOrder) {
    FieldBuilder field(2, 1);
    // Cleared first, so that a raised flag later can only come from the write.
    field.info().fg_update = 0;
    // A plain write: stored, reported with the old number, flag set.
    field.item(17, 2, 0x2001);
    // x = 685 and z = 85 fall in unit (17, 2), which is unit (1, 2) of block (1, 0); the hook is
    // expected to get the block-local numbers.
    EXPECT_EQ(mFI_SetFG_common(0x0804, {17 * 40 + 5, 0, 2 * 40 + 5}, 1), 1);
    EXPECT_EQ(*mFI_UtNum2UtFG(17, 2), 0x0804);
    ASSERT_EQ(field_hooks.fg.size(), 1u);
    // Refers into the vector, so it may be read only until the next reported write or the reset of
    // field_hooks further down.
    const FieldHookCall& c = field_hooks.fg[0];
    EXPECT_EQ(c.bx, 1);
    EXPECT_EQ(c.bz, 0);
    EXPECT_EQ(c.ux, 1);
    EXPECT_EQ(c.uz, 2);
    EXPECT_EQ(c.old_item, 0x2001);
    EXPECT_EQ(c.new_item, 0x0804);
    EXPECT_EQ(mFI_FGisUpDate(), 1);
    // Without set_update the flag stays as it was.
    field.info().fg_update = 0;
    EXPECT_EQ(mFI_UtNumtoFGSet_common(1, 3, 3, 0), 1);
    EXPECT_EQ(mFI_FGisUpDate(), 0);
    // The border layout refuses; so does a block without a grid, and a
    // position outside the field.
    field.block_info(0, 0).fg_num = mFI_BORDER_LAYOUT;
    // Emptied so that the check after the refusals covers only those calls.
    field_hooks = {};
    EXPECT_EQ(mFI_UtNumtoFGSet_common(9, 4, 4, 1), 0);
    EXPECT_EQ(*mFI_UtNum2UtFG(4, 4), 0);
    field.block_info(0, 0).fg_num = 0;
    // The grid pointer is kept and put back, because the writes further down need block (1, 0) to
    // have its grid again.
    Item_no* grid = field.block_info(1, 0).fg_top;
    field.block_info(1, 0).fg_top = nullptr;
    EXPECT_EQ(mFI_UtNumtoFGSet_common(9, 20, 4, 1), 0);
    field.block_info(1, 0).fg_top = grid;
    // x = -1 truncates to unit 0, a valid unit, so the refusal has to come from the position's
    // range check and not from the unit number.
    EXPECT_EQ(mFI_SetFG_common(9, {-1, 0, 4}, 1), 0);
    EXPECT_EQ(mFI_UtNumtoFGSet_common(9, 32, 4, 1), 0);
    EXPECT_TRUE(field_hooks.fg.empty());
    // With the hold counter raised a write answers 1 and changes nothing.
    field.info().fg_update = 0;
    {
        // The counter stays raised for the life of this object; the inner braces end it, and the
        // check after them expects 0 again.
        mFI_FgHold hold;
        // The answer matches that of a stored write, so a caller cannot tell from it that the item
        // was held back.
        EXPECT_EQ(mFI_SetFG_common(0x2002, {17 * 40 + 5, 0, 2 * 40 + 5}, 1), 1);
        EXPECT_EQ(mFI_BlockUtNumtoFGSet(0x2002, 1, 0, 1, 2), 1);
    }
    EXPECT_EQ(mFI_pc_fg_hold, 0);
    EXPECT_EQ(*mFI_UtNum2UtFG(17, 2), 0x0804);
    EXPECT_TRUE(field_hooks.fg.empty());
    EXPECT_EQ(mFI_FGisUpDate(), 0);
    // The block write ignores the layout number, reports, and leaves the flag.
    field.block_info(1, 0).fg_num = mFI_BORDER_LAYOUT;
    EXPECT_EQ(mFI_BlockUtNumtoFGSet(0x2003, 1, 0, 1, 2), 1);
    EXPECT_EQ(*mFI_UtNum2UtFG(17, 2), 0x2003);
    EXPECT_EQ(field_hooks.fg.size(), 1u);
    EXPECT_EQ(mFI_FGisUpDate(), 0);
    // Block-local units run 0-15, so 16 is refused rather than carried over into the next block.
    EXPECT_EQ(mFI_BlockUtNumtoFGSet(0x2003, 1, 0, 16, 2), 0);
    Item_no item = 0;
    // A failed read still writes its output: item goes from 0 to 0xFFFF, which callers must not
    // take for the unit's former content.
    EXPECT_EQ(mFI_GetBlockUtNum2FG(&item, 1, 0, 16, 0), 0);
    EXPECT_EQ(item, 0xFFFF);
    EXPECT_EQ(mFI_GetBlockUtNum2FG(&item, 1, 0, 1, 2), 1);
    EXPECT_EQ(item, 0x2003);
}

TEST_F(FieldInfo, HoldCounterLeftRaisedIsResetAtFrameEnd) {
    // Starts at 2, not 1, so that the check tells a full reset from a single decrement.
    mFI_pc_fg_hold = 2;
    mFI_CheckFgHoldAtFrameEnd();
    EXPECT_EQ(mFI_pc_fg_hold, 0);
}

TEST_F(FieldInfo, RoomLayers) {
    FieldBuilder field(1, 1);
    Item_no extra[3][256] = {};
    Item_no* layers[3] = {extra[0], extra[1], extra[2]};
    // Without layers: the second layer's write answers 0 (nothing written).
    EXPECT_EQ(mFI_SetFG2(5, {45, 0, 45}), 0);
    // Layer 0 is the block's own grid and layers 1-3 map to entries 0-2 of this array. The arrays
    // are locals, so the pointer has to be cleared before the test returns.
    field.info().layer = layers;
    EXPECT_EQ(mFI_BkNum2UtFGTop_layer(0, 0, 0), field.block_info(0, 0).fg_top);
    EXPECT_EQ(mFI_BkNum2UtFGTop_layer(0, 0, 3), extra[2]);
    EXPECT_EQ(mFI_BkNum2UtFGTop_layer(0, 0, 4), nullptr);
    EXPECT_EQ(mFI_BkNum2UtFGTop_layer(1, 0, 1), nullptr);
    field.info().fg_update = 0;
    EXPECT_EQ(mFI_SetFG2(5, {45, 0, 45}), 1);
    // 45 / 40 gives unit 1 on both axes, hence index 1 + 1 * 16 = 17 in the first extra layer.
    EXPECT_EQ(extra[0][1 + 16], 5);
    EXPECT_EQ(*mFI_GetUnitFG2({45, 0, 45}), 5);
    EXPECT_EQ(mFI_FGisUpDate(), 1);
    EXPECT_TRUE(field_hooks.fg.empty()) << "layer writes are not reported";
    EXPECT_EQ(mFI_SetFG2(5, {-5, 0, 45}), 0);
    field.info().layer = nullptr;
}

TEST_F(FieldInfo, ItemTableFill) {
    FieldBuilder field(3, 2);
    mFI_item_table table;
    mFI_InitItemTable(&table);
    // Each triple holds block x, block z and a loaded flag. Resetting the slots first matters on
    // the second use, which lists two blocks where the first listed four.
    auto slots = [&](std::initializer_list<std::array<s32, 3>> s) {
        s32 i = 0;
        for (auto& d : field.info().bg_disp) d = {255, 255, 0};
        for (auto& v : s) field.info().bg_disp[i++] = {v[0], v[1], v[2]};
    };
    // Player in block (1, 1): own block to entry 0, west neighbour to 1, the
    // rest follow in slot order; new bits move from slots to entries.
    slots({{0, 1, 1}, {1, 0, 1}, {1, 1, 1}, {2, 0, 0}});
    // Bits 1 and 2 stand for slots (1, 0) and (1, 1). These become entries 2 and 0, so the bits
    // expected afterwards are 0x4 and 0x1.
    common_data.new_bg_bit = 0x4 | 0x2;
    EXPECT_EQ(mFI_GetItemTable(&table, {700, 0, 700}, __FILE__, __LINE__), 1);
    // Slot (2, 0) has its loaded flag at 0 and is not counted; the unused entry after the last one
    // reads 255.
    EXPECT_EQ(table.count, 3);
    EXPECT_EQ(table.entry[0].block_x, 1);
    EXPECT_EQ(table.entry[0].block_z, 1);
    EXPECT_EQ(table.entry[0].pos_x, 640.0f);
    EXPECT_EQ(table.entry[0].items, field.block_info(1, 1).fg_top);
    EXPECT_EQ(table.entry[1].block_x, 0);
    EXPECT_EQ(table.entry[2].block_x, 1);
    EXPECT_EQ(table.entry[2].block_z, 0);
    EXPECT_EQ(table.entry[3].block_x, 255);
    EXPECT_EQ(common_data.new_bg_bit, 0x1 | 0x4);
    EXPECT_EQ(mFI_GetOldItemTableIdx(0), -1);
    // Next frame the player stands in (0, 1) and only (1, 1) of its row is
    // loaded: that neighbour is the first entry, so no entry is unset.
    slots({{1, 1, 1}, {1, 0, 1}});
    common_data.new_bg_bit = 0;
    EXPECT_EQ(mFI_GetItemTable(&table, {100, 0, 700}, __FILE__, __LINE__), 1);
    EXPECT_EQ(table.count, 2);
    EXPECT_EQ(table.entry[0].block_x, 1);
    EXPECT_EQ(table.entry[0].block_z, 1);
    EXPECT_EQ(table.entry[1].block_x, 1);
    EXPECT_EQ(table.entry[1].block_z, 0);
    for (s32 i = 0; i < table.count; i++) EXPECT_NE(table.entry[i].items, nullptr) << i;
    // Old indices link an entry to its place in the previous table: block (1, 1) was entry 0 and
    // (1, 0) was entry 2. On the first fill there was no earlier place, hence -1.
    EXPECT_EQ(mFI_GetOldItemTableIdx(0), 0);
    EXPECT_EQ(mFI_GetOldItemTableIdx(1), 2);
    EXPECT_EQ(mFI_GetItemTable(&table, {-700, 0, 700}, __FILE__, __LINE__), 0);
}

TEST_F(FieldInfo, CountsAndSearches) {
    FieldBuilder field(2, 1);
    // Units 20 and 21 belong to block 1 as local units 4 and 5, so the count over block 0 finds
    // only the item at (3, 4).
    field.item(3, 4, 0x0804).item(20, 1, 0x0804).item(21, 1, 0x0805).item(5, 5, 0x2001);
    EXPECT_EQ(mFI_GetItemNumOnBlock(0, 0, 0x0800, 0x08FF), 1);
    EXPECT_EQ(mFI_GetItemNumField(0x0804, 0x0805), 3);
    EXPECT_EQ(mFI_GetItemNumInBlock(0x0804, field.block_info(1, 0).fg_top), 1);
    EXPECT_EQ(mFI_GetItemNumInBlock(0x0804, nullptr), 0);
    s32 lx, lz;
    EXPECT_EQ(mFI_SearchFGInBlock(&lx, &lz, 0x0805, 1, 0), 1);
    EXPECT_EQ(lx, 5);
    EXPECT_EQ(lz, 1);
    const Item_no wanted[2] = {0x1111, 0x2001};
    EXPECT_EQ(mFI_CheckFGExist(wanted, 2), 1);
    // Only the first number is looked for now, and 0x1111 is nowhere in the field.
    EXPECT_EQ(mFI_CheckFGExist(wanted, 1), 0);
    // Around (4, 4): the north neighbour (4, 3) is tested before the west (3, 4).
    field.item(4, 3, 0x0804);
    xyz_t pos = {4 * 40 + 20, 9, 4 * 40 + 20};
    // On success the position moves to the centre of the unit found, here (180, 140). Had the west
    // unit been taken first it would be (140, 180).
    EXPECT_EQ(mFI_search_unit_around(&pos, 0x0804), 1);
    EXPECT_EQ(pos.x, 180.0f);
    EXPECT_EQ(pos.z, 140.0f);
    EXPECT_EQ(pos.y, 9.0f);
}

TEST_F(FieldInfo, RandomClearing) {
    Item_no grid[256] = {};
    u16 rows[16] = {};
    const s32 units[5] = {3, 40, 41, 100, 255};
    // A count above the matches clears all five, while 0 and 257, which is more than the 256 units
    // of a block, clear nothing. The last two rows differ only in whether the buried unit may be
    // taken.
    struct Case {
        s32 count, with_buried;
        s32 cleared;
    } cases[] = {{3, 0, 3}, {9, 0, 5}, {0, 0, 0}, {257, 0, 0}, {5, 0, 4}, {5, 1, 5}};
    for (const Case& c : cases) {
        // The previous case removed items and may have left buried bits, so grid and rows are set
        // up anew each time.
        std::fill(grid, grid + 256, 0);
        for (s32 u : units) grid[u] = 0x2001;
        std::fill(rows, rows + 16, 0);
        // Unit 40 is row 40 >> 4 = 2, bit 40 & 15 = 8. The bit is set only for the last two cases,
        // so the others see no buried unit.
        if (c.cleared == 4 || c.with_buried) rows[40 >> 4] |= 1 << (40 & 15);  // unit 40 buried
        // A fixed seed makes each case draw the same way on every run.
        sqrand(7);
        EXPECT_EQ(mFI_ClearBlockItemRandom_common(0x2001, c.count, grid, rows, c.with_buried), c.cleared)
            << c.count;
        EXPECT_EQ(mFI_GetItemNumInBlock(0x2001, grid), 5 - c.cleared) << c.count;
        if (c.with_buried) { EXPECT_EQ(rows[40 >> 4], 0) << "cleared with its buried bit"; }
        if (c.cleared == 4) { EXPECT_EQ(grid[40], 0x2001) << "a buried unit is no candidate"; }
    }
    EXPECT_EQ(mFI_ClearBlockItemRandom_common(0x2001, 3, nullptr, rows, 0), 0);
}

TEST_F(FieldInfo, VillagerFooting) {
    // Neighbouring numbers can differ, so the high digits do not decide: 0x0805 can be stood on
    // and 0x0806 cannot.
    struct Case {
        u16 item;
        s32 on;
    } cases[] = {{0, 1},      {0x8123, 1}, {0x9000, 0}, {0x0805, 1}, {0x0806, 0}, {0x1234, 1},
                 {0x5000, 0}, {0x0009, 1}, {0x000B, 0}, {0x0840, 1}, {0x084E, 0}, {0x0863, 1}};
    for (const Case& c : cases) EXPECT_EQ(mFI_CheckFGNpcOn(c.item), c.on) << std::hex << c.item;
}

TEST_F(FieldInfo, BlockTypeTable) {
    // A transcription of a row per group of the table: kind word, cliff
    // index, gate types north, west, south, east.
    struct Row {
        s32 type;
        u32 kind;
        // -1 for types without a cliff.
        s32 cliff;
        // Indexed by the edge argument, 0 to 3: type 11 has gate type 2 at index 1, west, which
        // the gate data check below relies on.
        s32 gates[4];
    } rows[] = {
        {0, 0x1000, -1, {0, 0, 0, 0}},          {1, 0x801000, -1, {0, 0, 0, 0}},
        {11, 0x420, -1, {0, 2, 1, 2}},          {13, 0x840480, -1, {0, 2, 4, 2}},
        {16, 0x40, 1, {3, 3, 1, 1}},            {23, 0x8001C0, 1, {5, 3, 4, 1}},
        {28, 0x8400C0, 6, {5, 1, 4, 3}},        {30, 0x10001C0, 1, {3, 5, 1, 4}},
        {38, 0x20001C0, 6, {3, 4, 1, 5}},       {39, 0, -1, {1, 1, 1, 1}},
        {43, 0x04040080, -1, {4, 1, 1, 4}},     {53, 0x20000280, -1, {1, 1, 4, 4}},
        {57, 0x4040, 3, {1, 1, 3, 3}},          {64, 0x840880, -1, {4, 1, 0, 1}},
        {69, 0x00808080, -1, {4, 1, 4, 1}},     {86, 0x800680, -1, {0, 2, 4, 2}},
        {91, 0x10002C0, 4, {1, 5, 3, 4}},       {93, 0x8002C0, 6, {5, 1, 4, 3}},
        {98, 0x80300800, -1, {0, 0, 0, 0}},     {100, 0x40000800, -1, {1, 1, 1, 0}},
        {107, 0x10002C0, 4, {1, 5, 3, 4}},      {108, 0, -1, {0, 0, 0, 0}},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(mRF_Type2BlockInfo(r.type), r.kind) << r.type;
        EXPECT_EQ(mRF_BlockType2CliffIndex(r.type), r.cliff) << r.type;
        for (s32 e = 0; e < 4; e++) EXPECT_EQ(mRF_BlockTypeDirect2GateType(r.type, e), r.gates[e]) << r.type;
    }
    EXPECT_EQ(mRF_BlockType2RiverNextDirect(23), 2);
    EXPECT_EQ(mRF_BlockType2RiverNextDirect(42), 1);
    // 100 is the answer for a type with no next river direction, as 0 to 3 are directions.
    EXPECT_EQ(mRF_BlockType2RiverNextDirect(39), 100);
    EXPECT_EQ(mRF_RiverIdx2NextDirect(7), 2);
    EXPECT_EQ(mRF_GateType2GateCount(6), 0);
    EXPECT_EQ(mFI_GetPoolTypeIdx(72), 3);
    EXPECT_EQ(mFI_GetPoolTypeIdx(40), -1);
    // Gate pairs: the unit on the edge, then one step inward.
    s32 count;
    const mRF_gate_c* g = mRF_BlockTypeDirect2GateData(&count, 11, 1);  // station, west, type 2
    // Asserted, not just expected, since the next lines index the returned array.
    ASSERT_EQ(count, 1);
    // Units are numbered z * 16 + x, so this is (0, 9) on the west edge and the next is (1, 9),
    // one step in.
    EXPECT_EQ(g[0].ut0, 9 * 16);
    EXPECT_EQ(g[0].ut1, 9 * 16 + 1);
    g = mRF_BlockTypeDirect2GateData(&count, 22, 2);  // south, type 4: 2 and 11
    ASSERT_EQ(count, 2);
    EXPECT_EQ(g[1].ut0, 15 * 16 + 11);
    EXPECT_EQ(g[1].ut1, 14 * 16 + 11);
    g = mRF_BlockTypeDirect2GateData(&count, 23, 0);  // north, type 5: 2, 8, 12
    ASSERT_EQ(count, 3);
    EXPECT_EQ(g[2].ut0, 12);
    EXPECT_EQ(g[2].ut1, 16 + 12);
    g = mRF_BlockTypeDirect2GateData(&count, 83, 3);
    EXPECT_EQ(count, 0);
    // With no gates the pointer is null, so callers have to look at the count before indexing.
    EXPECT_EQ(g, nullptr);
}

TEST_F(FieldInfo, TownKindGridQueries) {
    FieldBuilder field(7, 10);
    u32 saved[mFI_TOWN_BLOCKS];
    // The kind grid is global and the fixture leaves it alone. The checks in this test are
    // EXPECTs, which carry on after a failure, so the copy back at the end is still reached.
    std::memcpy(saved, mFI_town_block_kind, sizeof(saved));
    std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
    // Cells are z * 7 + x, so this is block (2, 8). Its kind, 0x80300800, contains both the
    // 0x80000000 and the 0x200000 searched for below.
    mFI_town_block_kind[8 * 7 + 2] = mRF_Type2BlockInfo(98);
    mFI_town_block_kind[8 * 7 + 3] = mRF_Type2BlockInfo(99);
    mFI_town_block_kind[3 * 7 + 4] = 0x2;
    s32 bx = 9, bz = 9;
    EXPECT_EQ(mFI_BlockKind2BkNum(&bx, &bz, 0x80000000u), 1);
    EXPECT_EQ(bx, 2);
    EXPECT_EQ(bz, 8);
    // A failed search sets both outputs to 0, replacing the 2 and 8 just found, so only the return
    // value tells it from a match at (0, 0).
    EXPECT_EQ(mFI_BlockKind2BkNum(&bx, &bz, 0x4), 0);
    EXPECT_EQ(bx, 0);
    EXPECT_EQ(bz, 0);
    s32 x[2];
    mFI_GetIslandBlockNumX(x);
    EXPECT_EQ(x[0], 2);
    EXPECT_EQ(x[1], 3);
    s32 pairs[4];
    const u32 flags[2] = {0x2, 0x200000};
    // Results come as x, z pairs in the order of the flags, not in grid order: 0x2 at (4, 3)
    // first, then 0x200000 at (2, 8).
    mFI_GetSpecialBlockNum(pairs, flags, 2);
    EXPECT_EQ(pairs[0], 4);
    EXPECT_EQ(pairs[1], 3);
    EXPECT_EQ(pairs[2], 2);
    EXPECT_EQ(pairs[3], 8);
    EXPECT_EQ(mFI_BkNum2BlockType(7, 0), 39);
    EXPECT_EQ(mFI_BkNum2BlockType(0, 10), 39);
    field.kind(1, 1, 0x420);
    EXPECT_EQ(mFI_CheckBlockKind(1, 1, 0x420), 1);
    // Bit 0x1 is not in 0x420, so this fails, while the OR form below passes for 0x401 because
    // 0x400 alone is enough.
    EXPECT_EQ(mFI_CheckBlockKind(1, 1, 0x421), 0);
    EXPECT_EQ(mFI_CheckBlockKind_OR(1, 1, 0x401), 1);
    std::memcpy(mFI_town_block_kind, saved, sizeof(saved));
}

TEST_F(FieldInfo, BeastRoadsSpoilPlantingGroundAtGates) {
    // Ground starts with attribute 0 everywhere. Three by three blocks leave (1, 1) as the only
    // one off the border, and its units start at 16.
    FieldBuilder field(3, 3, terrain_test::flat(0, 0));
    field.type(1, 1, 11);  // station: west gate at (0, 9), (1, 9) of type 2
    Save_Set(scene_no, 7);
    // The two gate units get different attributes before the road check runs, to show that it
    // converts 5 but leaves 3.
    field.set(16 + 0, 16 + 9, terrain_test::flat(5, 0));
    field.set(16 + 1, 16 + 9, terrain_test::flat(3, 0));
    mRF_CheckBeastRoad();
    EXPECT_EQ(mCoBG_ColAttr(field.col(16 + 0, 16 + 9)), 6u) << "5 becomes 6";
    EXPECT_EQ(mCoBG_ColAttr(field.col(16 + 1, 16 + 9)), 3u) << "3 stays";
    EXPECT_EQ(mCoBG_ColAttr(field.col(16 + 7, 16 + 15)), 2u) << "south gate: 0 becomes 2";
    // Type 11 has gate type 0 on its north edge, so the same column that changes in the south
    // keeps its 0 here.
    EXPECT_EQ(mCoBG_ColAttr(field.col(16 + 7, 16 + 0)), 0u) << "no north gate";
    EXPECT_EQ(mCoBG_ColAttr(field.col(0, 9)), 0u) << "border blocks are left";
}

}  // namespace
