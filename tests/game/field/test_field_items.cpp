// Buried-item bits and digging, item numbers, ground-object conversions and
// item names.
#include "actor/furniture/ac_my_room.h"
#include "field_builder.h"
#include "field_hooks.h"
#include "frame/m_common_data.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "libcq/qrand.h"

#include <gtest/gtest.h>

#include <cstring>
#include "player_records/m_private_types.h"

u16* mFI_GetDepositP(s32 bx, s32 bz);
s32 mFI_UtNum2DepositON(s32 ux, s32 uz);
s32 mFI_UtNum2DepositOFF(s32 ux, s32 uz);
s32 mFI_UtNum2DepositGet(s32 ux, s32 uz);
s32 mFI_BkUtNum2SetDeposit(s32 bx, s32 bz, s32 lx, s32 lz, s32 op);
s32 mFI_GetDigStatus(Item_no* item, s32 allow_find, xyz_t pos);
Item_no mFI_RestoreRstStone(Item_no item);
void mFI_ClearHoleBlock(s32 bx, s32 bz);
void mFI_ResetLastFindPos(void);

namespace {

using terrain_test::FieldBuilder;
using terrain_test::flat;

class FieldDeposit : public ::testing::Test {
protected:
    void SetUp() override {
        field_hooks = {};
        mFI_pc_fg_hold = 0;
        std::memset(rows_, 0, sizeof(rows_));
        mFI_ResetLastFindPos();
    }
    void TearDown() override { mFI_pc_fg_hold = 0; }
    u16 rows_[2][16];
};

TEST_F(FieldDeposit, ReportedSetClearAndRead) {
    FieldBuilder field(2, 1, flat(0, 0));
    field.block_info(0, 0).deposit_top = rows_[0];
    field.block_info(1, 0).deposit_top = rows_[1];
    EXPECT_EQ(mFI_UtNum2DepositON(17, 3), 1);
    EXPECT_EQ(rows_[1][3], 1 << 1);
    EXPECT_EQ(mFI_UtNum2DepositGet(17, 3), 1);
    ASSERT_EQ(field_hooks.deposit.size(), 1u);
    EXPECT_EQ(field_hooks.deposit[0].bx, 1);
    EXPECT_EQ(field_hooks.deposit[0].ux, 1);
    EXPECT_EQ(field_hooks.deposit[0].new_item, 1);
    // Clearing a clear bit answers 0 and still reports.
    EXPECT_EQ(mFI_UtNum2DepositOFF(2, 2), 0);
    EXPECT_EQ(field_hooks.deposit.size(), 2u);
    EXPECT_EQ(field_hooks.deposit[1].new_item, 0);
    // Held: a set answers 1 and changes nothing; a read still reads.
    mFI_pc_fg_hold = 1;
    EXPECT_EQ(mFI_UtNum2DepositON(4, 4), 1);
    EXPECT_EQ(rows_[0][4], 0);
    EXPECT_EQ(mFI_UtNum2DepositGet(17, 3), 1);
    EXPECT_EQ(field_hooks.deposit.size(), 2u);
    mFI_pc_fg_hold = 0;
    // A local unit outside 0-15 changes nothing and is not reported.
    EXPECT_EQ(mFI_BkUtNum2SetDeposit(0, 0, 16, 0, 0), 0);
    EXPECT_EQ(mFI_BkUtNum2SetDeposit(0, 0, -1, 0, 1), 0);
    EXPECT_EQ(field_hooks.deposit.size(), 2u);
    EXPECT_EQ(mFI_UtNum2DepositON(32, 0), 0);
    // Indoors no unit has rows, but the saved rows of the town stay reachable.
    field.id(0x4000);
    EXPECT_EQ(mFI_UtNum2DepositGet(17, 3), 0);
    EXPECT_EQ(mFI_GetDepositP(3, 4), Save_Get(deposit)[(4 - 1) * 5 + (3 - 1)]);
    EXPECT_EQ(mFI_GetDepositP(0, 4), nullptr);
}

TEST_F(FieldDeposit, DigStatuses) {
    FieldBuilder field(2, 1, flat(0, 0));
    field.block_info(0, 0).deposit_top = rows_[0];
    field.set(9, 9, flat(11, 0)).set(10, 9, flat(7, 0));
    field.item(1, 1, 0x0011).item(2, 1, 0x0011).item(3, 1, 0x0070).item(4, 1, 0x2001).item(5, 1, 0x0030);
    field.item(6, 1, 0x008E);
    rows_[0][1] = (1 << 1) | (1 << 4);
    auto at = [](s32 ux, s32 uz) { return xyz_t{ux * 40.0f + 20, 0, uz * 40.0f + 20}; };
    struct Case {
        s32 ux, uz;
        s32 status;
        Item_no item;
    } cases[] = {
        {1, 1, 1, 0x0011},  // a hole with its buried bit: bounce
        {2, 1, 2, 0x0011},  // a hole without: fill it
        {3, 1, 4, 0x0070},  // a stump is dug out
        {4, 1, 5, 0x2001},  // a buried item comes up as it is
        {5, 1, 5, 0x2512},  // a ground object yields its item
        {6, 1, 0, 0x008E},  // a stone of the third run
        {9, 9, 0, 0},       // ground that swings through air
        {10, 9, 1, 0},      // ground that takes no hole
        {40, 1, 1, 0},      // outside the field
    };
    for (const Case& c : cases) {
        Item_no item = 0xAAAA;
        EXPECT_EQ(mFI_GetDigStatus(&item, 0, at(c.ux, c.uz)), c.status) << c.ux;
        EXPECT_EQ(item, c.item) << c.ux;
    }
    // An empty unit digs a hole; the lucky find needs the roll, allow_find
    // and 20.0 of distance from the last empty dig.
    // Seeds whose first draw gives the lucky tenth, and one that does not.
    u32 lucky = 0, plain = 0;
    for (u32 seed = 1; seed < 5000 && (lucky == 0 || plain == 0); seed++) {
        sqrand(seed);
        s32 r = (s32)(fqrand() * 10.0f);
        if (r == 1 && lucky == 0) lucky = seed;
        if (r != 1 && plain == 0) plain = seed;
    }
    ASSERT_NE(lucky, 0u);
    Item_no found;
    sqrand(plain);
    EXPECT_EQ(mFI_GetDigStatus(&found, 1, at(7, 7)), 3);
    EXPECT_EQ(found, 0);
    sqrand(lucky);
    EXPECT_EQ(mFI_GetDigStatus(&found, 1, {7 * 40 + 30, 0, 7 * 40 + 30}), 3) << "within 20 of the last dig";
    sqrand(lucky);
    EXPECT_EQ(mFI_GetDigStatus(&found, 1, {7 * 40 + 30, 0, 7 * 40 + 30}), 3) << "the last dig moved here";
    sqrand(lucky);
    EXPECT_EQ(mFI_GetDigStatus(&found, 1, at(8, 7)), 5) << "more than 20 away along x";
    EXPECT_EQ(found, 0x2103);
    sqrand(lucky);
    EXPECT_EQ(mFI_GetDigStatus(&found, 0, at(10, 10)), 3) << "no find without allow_find";
}

TEST_F(FieldDeposit, StonesAndHolesAreCleared) {
    EXPECT_EQ(mFI_RestoreRstStone(0x008A), 0x0085);
    EXPECT_EQ(mFI_RestoreRstStone(0x008F), 0x0065);
    EXPECT_EQ(mFI_RestoreRstStone(0x0085), 0x0085);
    FieldBuilder field(1, 1);
    field.item(0, 0, 0x0011).item(1, 0, 0x005D).item(2, 0, 0x008C).item(3, 0, 0x2001);
    mFI_ClearHoleBlock(0, 0);
    const Item_no* g = field.block_info(0, 0).fg_top;
    EXPECT_EQ(g[0], 0);
    EXPECT_EQ(g[1], 0);
    EXPECT_EQ(g[2], 0x0087);
    EXPECT_EQ(g[3], 0x2001);
}

TEST(ItemNumbers, EveryNumberClassifiesWithoutReadingPastATable) {
    // Every number is classified; kind-2 numbers past their category's
    // count are unknown, have no model and no name.
    u8 name[10];
    for (u32 n = 0; n <= 0xFFFF; n++) {
        Item_no item = (Item_no)n;
        s32 table = mNT_get_itemTableNo(item);
        s32 unknown = mNT_check_unknown(item);
        if ((n >> 12) >= 4 || (n >> 12) == 0) {
            EXPECT_EQ(unknown, 0) << std::hex << n;
            if ((n >> 12) >= 4) { EXPECT_EQ(table, 0) << std::hex << n; }
        }
        if ((n >> 12) == 2 && unknown) {
            EXPECT_EQ(table, 0) << std::hex << n;
            std::memset(name, 0, sizeof(name));
            mIN_copy_name_str(name, item);
            EXPECT_EQ(std::memcmp(name, "          ", 10), 0) << std::hex << n;
        }
        s32 kind = mPlib_Get_ItemNoToItemKind(item);
        EXPECT_GE(kind, -1);
        EXPECT_LE(kind, 89);
    }
    struct Case {
        Item_no item;
        s32 unknown, table;
    } cases[] = {{0x345F, 0, 10}, {0x3460, 1, 10}, {0x20FF, 0, 44}, {0x2104, 1, 0}, {0x24FF, 1, 0},
                 {0x2330, 1, 0},  {0x2200, 0, 34}, {0x2267, 0, 56}, {0x2530, 0, 52}, {0x1F2C, 0, 50},
                 {0x15B0, 0, 16}, {0x2A46, 0, 53}, {0x2801, 0, 5},  {0x5000, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(mNT_check_unknown(c.item), c.unknown) << std::hex << c.item;
        EXPECT_EQ(mNT_get_itemTableNo(c.item), c.table) << std::hex << c.item;
    }
}

TEST(ItemNumbers, FurnitureFishAndHeldKinds) {
    EXPECT_EQ(mNT_ftr_idx_to_ftr_item_no(1024, 0), 0x3000);
    EXPECT_EQ(mNT_ftr_idx_to_ftr_item_no(1024, 3), 0x3003);
    EXPECT_EQ(mNT_ftr_idx_to_ftr_item_no(-1, 2), 0x1000);
    EXPECT_EQ(mNT_ftr_idx_to_ftr_item_no(5, 6), 0x1016);
    EXPECT_EQ(mNT_ftr_item_no_to_ftr_idx(0x3000), 1024);
    EXPECT_EQ(mNT_ftr_item_no_to_ftr_idx(0x1017), 5);
    EXPECT_EQ(mNT_ftr_item_no_to_ftr_idx(0x2017), 0);
    EXPECT_EQ(mNT_FishIdx2FishItemNo(49), 0x2331);
    EXPECT_EQ(mNT_FishIdx2FishItemNo(50), 0);
    EXPECT_EQ(mNT_FishIdx2FishItemNo(-1), 0);
    EXPECT_EQ(mNT_get_cloth_type(0x2400, 0), 0);
    EXPECT_EQ(mNT_get_cloth_type(0x2403, 0), 9);
    EXPECT_EQ(mNT_get_cloth_type(0x24FE, 0), 4);
    EXPECT_EQ(mNT_get_cloth_type(0x24FF, 0), 0xFF);
    struct Kind {
        Item_no item;
        s32 kind;
    } kinds[] = {{0x2201, 0},  {0x223D, 1},  {0x2243, 7},  {0x223A, 8},  {0x2200, 9},  {0x2239, 10},
                 {0x2204, 11}, {0x222B, 50}, {0x2203, 51}, {0x223C, 52}, {0x2202, 53}, {0x223B, 54},
                 {0x2244, 55}, {0x224B, 62}, {0x224C, 63}, {0x2254, 71}, {0x225C, 79}, {0x2263, 80},
                 {0x2260, 81}, {0x225D, 82}, {0x2266, 89}, {0x2238, -1}, {0x222C, -1}, {0x2267, -1}};
    for (const Kind& k : kinds) EXPECT_EQ(mPlib_Get_ItemNoToItemKind(k.item), k.kind) << std::hex << k.item;
    EXPECT_EQ(mPlib_Get_itemNOTOBalloonShapeType(0x2246), 2);
    EXPECT_EQ(mPlib_Get_itemNOTOBalloonShapeType(0x2201), 0);
}

TEST(GroundObjects, TreesStumpsGrowthAndDigging) {
    struct Cut {
        Item_no tree, stump;
    } cuts[] = {{2049, 1}, {2052, 4}, {2133, 112}, {2145, 119}, {2151, 126}, {120, 119},
                {2053, 2053}, {2140, 2140}, {0x2001, 0x2001}};
    for (const Cut& c : cuts) EXPECT_EQ(bg_item_fg_sub(c.tree, 0), c.stump) << c.tree;
    EXPECT_EQ(bg_item_fg_sub(2049, 1), 2049);
    struct Growth {
        Item_no tree;
        s32 count, limit;
        Item_no grown;
    } growth[] = {{0x808, 0, 4, 0x80C}, {0x808, 0, 3, 0x808}, {0x804, 5, 4, 0x804}, {0x800, 0, 1, 0x801},
                  {0x800, 2, 4, 0x803}, {0x800, 9, 2, 0x802}, {0x809, 9, 4, 0x80C}, {0x867, 3, 4, 0x867},
                  {0x0070, 3, 4, 0x0070}};
    for (const Growth& g : growth)
        EXPECT_EQ(bg_item_fg_sub_tree_grow(g.tree, g.count, g.limit), g.grown) << std::hex << g.tree;
    EXPECT_EQ(FGTreeType_check(2140), 1);
    EXPECT_EQ(FGTreeType_check(130), 2);
    EXPECT_EQ(FGTreeType_check(2153), 3);
    EXPECT_EQ(FGTreeType_check(2049), 0);
    EXPECT_EQ(bg_item_fg_sub_dig2take_conv(66), 0x2512);
    EXPECT_EQ(bg_item_fg_sub_dig2take_conv(67), 67);
    // Money power 0: the smallest bag unless luck forces the largest.
    Private_info* saved = common_data.now_private;
    Private_info player = {};
    common_data.now_private = &player;
    sqrand(3);
    EXPECT_EQ(bg_item_fg_sub_dig2take_conv(92), 0x2100);
    player.destiny_kind = 4;
    EXPECT_EQ(bg_item_fg_sub_dig2take_conv(92), 0x2102);
    common_data.now_private = saved;
    EXPECT_EQ(obj_hight_table_item0_nogrow(11)[4], 23);
    EXPECT_EQ(obj_hight_table_item0_nogrow(13)[5], 7);
    EXPECT_EQ(obj_hight_table_item0_nogrow(0x804)[4], 100);
    EXPECT_TRUE(mNT_ItIsStump(126));
    EXPECT_FALSE(mNT_ItIsStump(120));
    EXPECT_TRUE(mNT_ItIsRstStone(140));
    EXPECT_TRUE(mNT_ItIsReserveDummy(0xF115));
}

TEST(ItemNames, CopiesTenBytesOrNothing) {
    // Furniture index 5 is a known piece: its profile row has a footprint.
    aMR_profile_rows[5].shape = 4;
    aMR_RefreshProfiles(5);
    struct Unset {
        ~Unset() {
            aMR_profile_rows[5].shape = 0;
            aMR_RefreshProfiles(5);
        }
    } unset;
    std::memcpy(ftrName_table[5], "CHAIR     ", 10);
    std::memcpy(itemName_etc[30], "SIGN      ", 10);
    std::memcpy(itemName_tool[1], "AXE       ", 10);
    u8 buf[12];
    auto copy = [&](Item_no n) {
        std::memset(buf, '#', sizeof(buf));
        mIN_copy_name_str(buf, n);
        return std::string(reinterpret_cast<char*>(buf), 12);
    };
    EXPECT_EQ(copy(0x2201), "AXE       ##");
    EXPECT_EQ(copy(0x1016), "CHAIR     ##");
    EXPECT_EQ(copy(0x0910), "SIGN      ##");
    EXPECT_EQ(copy(0x251E), "SIGN      ##");
    EXPECT_EQ(copy(0), "          ##");
    EXPECT_EQ(copy(0x5001), "############") << "a structure number leaves the buffer";
    EXPECT_EQ(copy(0x3460).substr(0, 3), std::string("\x05\xE9\x3F", 3)) << "furniture past the last index";
    EXPECT_EQ(mIN_get_item_article(0x2201, 1), 0);
}

// Designs: the player's eight in the current record, the town's eight in
// the save image; the slot is taken modulo 8. Live music: given only to a
// resident with a record, offered by the town, still to receive and with
// a pocket that is empty in number and condition.
class DesignsAndMusic : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&common_data.save.save.private_info[0], 0, sizeof(Private_info));
        common_data.now_private = &common_data.save.save.private_info[0];
        common_data.player_no = 0;
        rec = reinterpret_cast<u8*>(common_data.now_private);
        for (s32 i = 0; i < 15; i++) put16(100 + 2 * i, 0x2100);  // pockets full of money bags
        put16(9864, 0x0021);                                    // versions 0 and 5 still to receive
        Save_Set(music_live_offer, 0x8021);
    }
    void TearDown() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        std::memset(&common_data.save.save.private_info[0], 0, sizeof(Private_info));
        common_data.now_private = nullptr;
        common_data.player_no = 0;
    }
    void put16(size_t at, u16 v) { std::memcpy(rec + at, &v, 2); }
    u16 get16(size_t at) {
        u16 v;
        std::memcpy(&v, rec + at, 2);
        return v;
    }
    u8* rec = nullptr;
};

TEST_F(DesignsAndMusic, DesignAttributesAndNames) {
    for (s32 d = 0; d < 8; d++) {
        rec[4544 + 544 * d + 12] = (u8)(d + 1);
        common_data.save.image[143392 + 544 * d + 12] = (u8)(d + 11);
    }
    std::memcpy(rec + 4544 + 544 * 1, "MY SHIRT  ", 10);
    std::memcpy(common_data.save.image + 143392 + 544 * 3, "TOWN FLAG ", 10);
    EXPECT_EQ(mNT_get_cloth_type(0xFE23, 9), 2);
    EXPECT_EQ(mNT_get_cloth_type(0xFE24, 7), 18);
    EXPECT_EQ(mNT_get_org_umb_type(0x2224), 11);
    EXPECT_EQ(mNT_get_org_umb_type(0x222B), 18);
    EXPECT_EQ(mNT_get_org_umb_type(0x222C), 0xFF);
    u8 name[10];
    mIN_copy_cloth_name_str(name, 0xFE23, 1);
    EXPECT_EQ(std::memcmp(name, "MY SHIRT  ", 10), 0);
    mIN_copy_cloth_name_str(name, 0xFE24, 11);
    EXPECT_EQ(std::memcmp(name, "TOWN FLAG ", 10), 0);
    // No current record: the player's designs are absent, the town's stay.
    common_data.now_private = nullptr;
    EXPECT_EQ(mNT_get_cloth_type(0xFE23, 0), 0xFF);
    EXPECT_EQ(mNT_get_cloth_type(0xFE24, 0), 11);
}

TEST_F(DesignsAndMusic, LiveMusicNeedsOfferWishAndAFreePocket) {
    EXPECT_EQ(mNT_get_new_music_live_version(0), 0) << "no free pocket";
    put16(100 + 2 * 7, 0);
    rec[132 + 7] = 0x31;  // empty number, but the slot's condition is set
    EXPECT_EQ(mNT_get_new_music_live_version(0), 0);
    rec[132 + 7] = 0x30;  // high bits do not count
    struct {
        s32 v;
        Item_no item;
    } cases[] = {{0, 0x2A80}, {5, 0x2A85}, {21, 0x2A85}, {15, 0} /* not wanted */, {1, 0} /* not offered */};
    for (const auto& c : cases) EXPECT_EQ(mNT_get_new_music_live_version(c.v), c.item) << c.v;

    mNT_present_new_music_live_version(5);
    EXPECT_EQ(get16(9864), 0x0001);
    EXPECT_EQ(mNT_get_new_music_live_version(5), 0);

    common_data.player_no = 4;  // a visitor gets nothing and keeps its bits
    EXPECT_EQ(mNT_get_new_music_live_version(0), 0);
    mNT_present_new_music_live_version(0);
    EXPECT_EQ(get16(9864), 0x0001);
    common_data.player_no = 0;
    common_data.now_private = nullptr;
    EXPECT_EQ(mNT_get_new_music_live_version(0), 0);
    mNT_present_new_music_live_version(0);
}

}  // namespace
