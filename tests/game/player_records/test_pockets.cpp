// Pockets, special presents, catalogue bits, and the pocket and room forms
// of items.
#include "records_fixture.h"

#include "field/m_field_conv.h"
#include "player_records/m_item_conv.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private_types.h"
#include "pc_data_objects.h"

namespace {
// Takes the bit arrays of words and of bytes alike, without a cast at each call.
bool bit(const void* words, s32 index) { return mPr_get_collect_bit(static_cast<const u8*>(words), index); }
}  // namespace

using Pockets = RecordsTest;

// A room form takes four numbers for one item, so insect 5, 0x2D05, lands on 0x1BC8 + 5 * 4 =
// 0x1BDC. 0 and 0x2100 stay what they are in both directions.
TEST_F(Pockets, RoomAndPocketFormsConvertBothWays) {
    const struct {
        u16 pocket, room;
        bool back;  // the room form converts back to the pocket form
    } pairs[] = {
        {0x2401, 0x17B0, true}, {0x2D05, 0x1BDC, true}, {0x2301, 0x1C8C, true}, {0x2204, 0x1D48, true},
        {0x2224, 0x1DC8, false}, {0x2244, mNT_ftr_idx_to_ftr_item_no(1036, 0), true},
        {0x2B03, (3151 + 3) * 4, true}, {0x2239, mNT_ftr_idx_to_ftr_item_no(1119, 0), true},
        {0x2202, mNT_ftr_idx_to_ftr_item_no(1141, 0), true}, {0x2240, 0x31D0, false}, {0x225C, 0x3404, true},
        {0, 0, true}, {0x2100, 0x2100, true},
    };
    for (const auto& p : pairs) {
        SCOPED_TRACE(std::to_string(p.pocket));
        EXPECT_EQ(mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(p.pocket, 0), p.room);
        if (p.back) {
            EXPECT_EQ(mRmTp_FtrItemNo2Item1ItemNo(p.room, 0), p.pocket);
        }
    }
    EXPECT_EQ(mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(0x2244, 1), mNT_ftr_idx_to_ftr_item_no(1036, 0));
    // With 1 as the last argument this item keeps its pocket form, while 0x2244 above still
    // becomes furniture.
    EXPECT_EQ(mRmTp_Item1ItemNo2FtrItemNo_AtPlayerRoom(0x2B00, 1), 0x2B00);
    EXPECT_EQ(mRC_item_no_to_paper_idx(0x2045), 5);
    // Renumbering gives the new number, 0 for an item that is gone, and the number unchanged when
    // nothing is listed for it.
    EXPECT_EQ(mRC_ItemP_to_ItemPP(0x2612), 0x2643);
    EXPECT_EQ(mRC_ItemP_to_ItemPP(0x109C), 0);
    EXPECT_EQ(mRC_ItemP_to_ItemPP(0x1C6C), 0x1C8C);
    EXPECT_EQ(mRC_ItemP_to_ItemPP(0x2A00), 0x2A00);
}

TEST_F(Pockets, StoringSetsCatalogueBitsOnlyForPlainItems) {
    Private_info& me = Save_Get(private_info)[0];
    // The catalogue functions work on the current player, so the record under test has to be that
    // player.
    common_data.now_private = &me;
    struct Case {
        const char* what;
        u16 item;
        u32 cond;
        u16 stored;
        // The special presents end up with condition 1 whatever was passed in: 0x2521 comes with 3
        // and is still stored with 1.
        u8 stored_cond;
    } cases[] = {
        {"a special present becomes a real item", 0x251F, 0, 0x2239, 1},
        {"0x2520", 0x2520, 0, 0x223A, 1},
        {"0x2521", 0x2521, 3, 0x223B, 1},
        {"0x2522", 0x2522, 2, 0x223C, 1},
        {"0x251D keeps its number and condition", 0x251D, 4, 0x251D, 4},
        {"furniture for a quest", 0x1000, 2, 0x1000, 2},
        {"the room form of a shirt goes in as the shirt", 0x17B0, 0, 0x2401, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, to show that storing an item changes the low four bits and
        // leaves the upper ones.
        me.pocket_cond[3] = 0xA0;
        mPr_SetPossessionItem(&me, 3, c.item, c.cond);
        EXPECT_EQ(me.pockets[3], c.stored);
        EXPECT_EQ(me.pocket_cond[3], 0xA0 | c.stored_cond) << "high bits kept";
    }
    // The furniture was stored with condition 2, and a condition other than 0 keeps it out of the
    // catalogue. The same item with condition 0 sets its bit below.
    EXPECT_FALSE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(0x1000)));
    EXPECT_TRUE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(0x17B0))) << "the shirt's room form";
    mPr_SetPossessionItem(&me, 4, 0x1000, 0);
    EXPECT_TRUE(bit(me.ftr_collect, 0));
    mPr_SetPossessionItem(&me, 5, 0x2D03, 0);
    EXPECT_FALSE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(0x1BC8 + 12))) << "insects are the inventory's";
    // The insect and fish room forms run from 0x1BC8 to 0x1D47, both ends
    // included; the furniture on either side is catalogued.
    for (u16 n : {u16(0x1BC8), u16(0x1D47)}) {
        mPr_SetItemCollectBit(n);
        EXPECT_FALSE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(n))) << std::hex << n;
    }
    for (u16 n : {u16(0x1BC7), u16(0x1D48)}) {
        mPr_SetItemCollectBit(n);
        EXPECT_TRUE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(n))) << std::hex << n;
    }
    // The last digits are the bit's index: 0x2645 is carpet 0x45, and 0x2A8B is music 139.
    for (u16 item : {0x2005, 0x2645, 0x2712, 0x2A00, 0x2A3F, 0x2A40, 0x2A8B}) mPr_SetItemCollectBit(item);
    EXPECT_TRUE(bit(me.paper_collect, 5));
    EXPECT_TRUE(bit(me.carpet_collect, 0x45));
    EXPECT_TRUE(bit(me.wall_collect, 0x12));
    EXPECT_TRUE(bit(me.music_collect, 0));
    // Music 63 is the last bit of the second word, 63 = 32 + 31.
    EXPECT_EQ(me.music_collect[1], 0x80000000u);
    EXPECT_EQ(me.music_collect_ext[0], 0x01) << "music 64 in byte 4452";
    // Counting starts again at 64 in these bytes: 139 - 64 = 75 = 9 * 8 + 3, so bit 3 of byte 9.
    EXPECT_EQ(me.music_collect_ext[9], 0x08) << "music 139 in byte 4461";
    mPr_SetItemCollectBit(0x2A8C);
    EXPECT_EQ(me.music_collect_ext[9], 0x08) << "nothing beyond 139";
    EXPECT_EQ(me.music_collect_ext[10], 0);

    common_data.now_private = nullptr;
    mPr_SetItemCollectBit(0x2006);  // without a current record: nothing
    EXPECT_FALSE(bit(me.paper_collect, 6));
}

TEST_F(Pockets, SearchesCountsAndAFullPocket) {
    Private_info& me = Save_Get(private_info)[1];
    common_data.now_private = &me;
    // The same shirt lies in three slots with conditions 0, 2 and 0x12, so a search that ignores
    // the condition and one that compares it give different counts.
    const u16 items[15] = {0x2401, 0x2401, 0x1004, 0x2604, 0x2100, 0x2401, 0x3010, 0, 0x2605, 0, 0, 0, 0, 0, 0};
    const u8 conds[15] = {0, 2, 0, 0, 0, 0x12, 0, 0, 4};
    for (int i = 0; i < 15; i++) {
        me.pockets[i] = items[i];
        me.pocket_cond[i] = conds[i];
    }
    // Searching for item 0 finds the first free slot.
    EXPECT_EQ(mPr_GetPossessionItemIdx(&me, 0), 7);
    EXPECT_EQ(mPr_GetPossessionItemIdxWithCond(&me, 0x2401, 2), 1);
    EXPECT_EQ(mPr_GetPossessionItemSumWithCond(&me, 0x2401, 2), 2) << "the high bits are not compared";
    EXPECT_EQ(mPr_GetPossessionItemSum(&me, 0x2401), 3);
    // The last argument is an item to pass over. 0x1004 is the one item here whose number starts
    // with 1, so nothing is left and the answer is -1.
    EXPECT_EQ(mPr_GetPossessionItemIdxFGTypeWithCond_cancel(&me, 1, 0, 0x1004), -1);
    EXPECT_EQ(mPr_GetPossessionItemSumFGTypeWithCond_cancel(&me, 3, 0, 0), 1);
    EXPECT_EQ(mPr_GetPossessionItemIdxItem1Category(&me, 6), 3);
    // Index 3 is in the same category but has condition 0, so the search goes on to index 8.
    EXPECT_EQ(mPr_GetPossessionItemIdxItem1CategoryWithCond_cancel(&me, 6, 4, 0), 8);
    EXPECT_EQ(mPr_GetPossessionItemSumItemCategoryWithCond(&me, 4, 0), 1);
    EXPECT_EQ(mPr_GetPossessionItemSumItemCategoryWithCond_cancel(&me, 4, 0, 0x2401), 0);
    EXPECT_EQ(mPr_GetPossessionItemIdxKindWithCond(&me, 0x2600, 0x2605, 0), 3);
    EXPECT_EQ(mPr_GetPossessionItemIdxKindWithCond(&me, 0x2604, 0x2604, 0), -1) << "lo = hi matches nothing";
    // Without a record a count is 0 and a search is -1, as if nothing had been found.
    EXPECT_EQ(mPr_GetPossessionItemSumKindWithCond(nullptr, 0, 0xFFFF, 0), 0);
    EXPECT_EQ(mPr_GetPossessionItemIdx(nullptr, 0), -1);

    for (int i = 0; i < 15; i++) me.pockets[i] = 0x2100;
    u32 ftr[41];
    // A copy from before the attempt, since an item that finds no free slot must not enter the
    // catalogue either.
    std::memcpy(ftr, me.ftr_collect, sizeof(ftr));
    EXPECT_EQ(mPr_SetFreePossessionItem(&me, 0x1008, 0), 0);
    EXPECT_EQ(std::memcmp(ftr, me.ftr_collect, sizeof(ftr)), 0);
    me.pockets[9] = 0;
    EXPECT_EQ(mPr_SetFreePossessionItem(&me, 0x1008, 0), 1);
    EXPECT_EQ(me.pockets[9], 0x1008);
    // Furniture takes four numbers per entry: (0x1008 - 0x1000) / 4 = 2.
    EXPECT_TRUE(bit(me.ftr_collect, 2));
}

TEST_F(Pockets, DummyPresentDrawsTheShopThenFruit) {
    Private_info& me = Save_Get(private_info)[0];
    // Fixed so that the test knows which fruit the draw has to avoid.
    Save_Set(town_fruit, 0x2801);
    scripted_rand::Script script{0.1f, 0.5f};  // no shop draw; then the other fruit's draw
    mPr_SetPossessionItem(&me, 0, 0x251C, 0);
    // Like the other special presents, it is stored with condition 1 and its own number is
    // replaced.
    EXPECT_EQ(me.pocket_cond[0] & 0xF, 1);
    EXPECT_EQ(me.pockets[0] >> 8, 0x28) << "a fruit";
    EXPECT_NE(me.pockets[0], 0x2801) << "not the town's own";
}

TEST_F(Pockets, TheFurnitureRenumberingReadsTheRowsTheDiscGives) {
    PCDataObject found{};
    ASSERT_EQ(pc_data_object_find(mRC_ftr_remove_data, sizeof(mRC_ftr_remove_data), &found), 1);
    // The table has to stay writable, because its rows are filled in while the program runs.
    EXPECT_EQ(found.flags & PC_DATA_OBJECT_READONLY, 0u);
    // The table is global, so its rows are saved here and put back at the end for the other tests.
    u16 kept[mRC_FTR_REMOVE_NUM][2];
    std::memcpy(kept, mRC_ftr_remove_data, sizeof(kept));
    // The disc's table: a row past the built-in ones, the last row, and a
    // second row for a number whose first row counts.
    mRC_ftr_remove_data[100][0] = 0x3100;
    mRC_ftr_remove_data[100][1] = 0x3110;
    mRC_ftr_remove_data[381][0] = 0x31E8;
    mRC_ftr_remove_data[381][1] = 0;
    // An earlier row already sends 0x1C6C to 0x1C8C. The search takes the first match, so 0x1111
    // must not come out.
    mRC_ftr_remove_data[200][0] = 0x1C6C;
    mRC_ftr_remove_data[200][1] = 0x1111;
    struct {
        u16 old_no, new_no;
    } cases[] = {{0x3100, 0x3110}, {0x31E8, 0}, {0x1C6C, 0x1C8C}, {0x109C, 0}, {0x3104, 0x3104}};
    for (const auto& c : cases) EXPECT_EQ(mRC_ItemP_to_ItemPP(c.old_no), c.new_no) << std::hex << c.old_no;
    // The checks above are EXPECTs, which go on after a failure. An ASSERT there would return and
    // leave the changed rows behind.
    std::memcpy(mRC_ftr_remove_data, kept, sizeof(kept));
}

TEST_F(Pockets, EarlierEditionCatalogueIsRenumbered) {
    Private_info& me = Save_Get(private_info)[0];
    // Static keeps 8000 bytes off the stack, and since its contents outlive one run of the test it
    // is cleared each time.
    static u8 old[8000];
    std::memset(old, 0, sizeof(old));
    // The lowest bit of a byte comes first: music 0x34 is 52 = 6 * 8 + 4, so bit 4 of byte 3048 +
    // 6.
    const auto set = [](s32 at, s32 i) { old[at + (i >> 3)] |= static_cast<u8>(1 << (i & 7)); };
    set(2876, mNT_ftr_item_no_to_ftr_idx(0x109C));  // gone
    set(2876, mNT_ftr_item_no_to_ftr_idx(0x1C6C));  // renumbered
    set(2876, 3);
    set(3032, 0x12);  // carpet 0x2612 -> 0x2643
    set(3048, 0x34);  // music 0x2A34 -> 0x2A37
    // Eight designs of 544 bytes lie one after another from 3136. Each starts with its own number
    // plus one, so a design copied to the wrong place shows.
    for (int d = 0; d < 8; d++) old[3136 + d * 544] = static_cast<u8>(d + 1);
    // One draw for each design; 0.35 appears as the 3 in byte 12 of the last one.
    std::vector<f32> draws(8, 0.35f);
    scripted_rand::Script script(draws);
    mRC_remove_collect_data_P_to_PP(&me, old);
    EXPECT_FALSE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(0x109C)));
    EXPECT_TRUE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(0x1C8C)));
    EXPECT_FALSE(bit(me.ftr_collect, mNT_ftr_item_no_to_ftr_idx(0x1C6C)));
    EXPECT_TRUE(bit(me.ftr_collect, 3));
    EXPECT_TRUE(bit(me.carpet_collect, 0x43));
    EXPECT_FALSE(bit(me.carpet_collect, 0x12));
    EXPECT_TRUE(bit(me.music_collect, 0x37));
    EXPECT_EQ(me.design[7][0], 8);
    EXPECT_EQ(me.design[7][12], 3);
    EXPECT_EQ(script.draws(), 8);
}
