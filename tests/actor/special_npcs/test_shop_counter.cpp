// The clerk's counter services: house news and offers of the greeting with
// the house update that carries the orders out, statues, the island's name,
// furniture and monument orders, item passwords through the real codec,
// and the presents he hands over. Real message window on the synthetic
// archive; the town's saved item layer for the monuments.
#include "field_builder.h"
#include "scripted_rand.h"
#include "shop_scene.h"

#include "actor/special_npcs/ac_shop_master.h"
#include "actor/structures/ac_shop_design.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "message/m_msg.h"
#include "player_records/m_home.h"
#include "player_records/m_password.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_town_tune.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using namespace special_npc_test;
using namespace shop_scene;

namespace {

// Answers 0 for every position, so code that asks the design clip through this slot finds no item
// anywhere.
u16 no_item(s32, s32) { return 0; }
Shop_Design_clip design_clip = {nullptr, no_item, nullptr};

// The fixture offers two kinds of clerk. k_ is a bare record for functions that only read and
// write clerk fields, while clerk() spawns a real actor for tests that run aNSC_setupAction or
// clerk_process.
class ShopCounter : public SpecialNpcScene {
protected:
    void SetUp() override {
        // Set before the base SetUp runs, so that the base already sees it while it builds the
        // scene.
        open_messages_ = true;
        SpecialNpcScene::SetUp();
        // A fatal assertion in the base only returns from the base function. Without this check
        // the set-up would go on with a half-built scene.
        if (HasFatalFailure()) return;
        // These are the two rows clerk() is asked for in this file. A row has to be registered
        // here before a test can spawn it.
        for (s16 row : {48, 67}) {
            const Actor_profile* p = row == 48 ? &actor_profile_48 : &actor_profile_67;
            add_special(row, p->name, *p);
        }
        CLIP(CLIP_SHOP_DESIGN) = &design_clip;
        set_up_town();
    }
    // The common data is global and outlives the fixture, so the clip pointer, the current player
    // and the door data are reset before the base takes the scene down.
    void TearDown() override {
        CLIP(CLIP_SHOP_DESIGN) = nullptr;
        common_data.now_private = nullptr;
        common_data.door_data = {};
        clear_town();
        SpecialNpcScene::TearDown();
    }
    // Fixed to player 0, while home() follows the current player. A test that changes
    // common_data.player_no moves home() but not me().
    Private_info& me() { return Save_Get(private_info)[0]; }
    Home_info& home() { return *aNSC_current_home(); }
    // Returns null when the spawn fails, so callers assert on the result first. The cast relies on
    // the clerk record beginning with its Npc_actor part.
    Shop_clerk_actor* clerk(s16 row = 48) {
        Npc_actor* n = spawn(row, actor_dlftbls[row].profile->name, 200.0f, 200.0f);
        if (n != nullptr) n->range_kind = 0;
        return reinterpret_cast<Shop_clerk_actor*>(n);
    }
    // Copies exactly n bytes and looks neither for a terminator nor at the stored length, so any
    // padding is part of the result.
    std::string free_str(s32 slot, s32 n) { return std::string(reinterpret_cast<const char*>(w_->free_str[slot].str), n); }
    // make_unique value-initialises the record, so each test starts with an empty list, order and
    // password text. This clerk is never spawned.
    std::unique_ptr<Shop_clerk_actor> k_ = std::make_unique<Shop_clerk_actor>();
};

// ---- house news and offers ----

TEST_F(ShopCounter, HouseNewsAnnouncesFinishedWorkAndSetsItsLoan) {
    struct Case {
        const char* what;
        // size is the house as it stands and next the size it is heading for. An extension is
        // finished when the two are equal and order flag 0x01 is still set.
        u8 size, next, order_flags;
        u32 loan_before;
        u32 state_flags;
        // A msg of -1 means there is no news. Those rows all go on to action 1, but so do several
        // rows that do have a message.
        s32 msg, next_action;
        u32 loan;
        // Telling the news uses up the order bits. The basement row goes from 0x05 to 0x08: both
        // order bits are dropped and the announced bit, which the house offer reads, is left
        // behind.
        u8 order_flags_after;
        u8 next_after;
    } cases[] = {
        {"size 1 built", 1, 1, 0x09, 0, 0, 3, 1, 125000, 0x00, 1},
        {"size 2 built", 2, 2, 0x01, 0, 0, 7, 1, 298000, 0x00, 2},
        {"size 3 built", 3, 3, 0x01, 0, 0, 213, 1, 598000, 0x00, 3},
        {"basement built", 2, 2, 0x05, 0, 0, 204, 1, 249000, 0x08, 2},
        {"size 3 paid off: the island", 3, 3, 0x00, 0, 0, 227, 4, 998000, 0x00, 4},
        {"island still owed", 3, 4, 0x00, 5, 0, -1, 1, 5, 0x00, 4},
        {"statue offered", 3, 4, 0x00, 0, 0, 8, 10, 0, 0x00, 4},
        {"statue offered before", 3, 4, 0x00, 0, 0x200000, -1, 1, 0, 0x00, 4},
        {"statue ordered, not up", 3, 4, 0x02, 0, 0, -1, 1, 0, 0x02, 4},
        {"statue up", 3, 5, 0x02, 0, 0x200000, 9, 1, 0, 0x00, 5},
        {"owes money", 1, 1, 0x00, 100, 0, -1, 1, 100, 0x00, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The low three bits hold the size and the next three the coming size, so size 3 with next
        // 4 gives 3 + 32 = 35. Writing the whole byte also zeroes the statue rank in the top two
        // bits.
        home().size_info = static_cast<u8>(c.size | c.next << 3);
        home().order_flags = c.order_flags;
        // The island starts with flag 0x02 and no host house, so the values checked for message
        // 227 can only come from the call.
        home().island.island_flags = 0x02;
        home().island.host_house = -1;
        me().loan = c.loan_before;
        me().state_flags = c.state_flags;
        s32 msg = 0, next = 0;
        aNSC_house_news(&msg, &next);
        EXPECT_EQ(msg, c.msg);
        EXPECT_EQ(next, c.next_action);
        EXPECT_EQ(me().loan, c.loan);
        EXPECT_EQ(home().order_flags, c.order_flags_after);
        // In the paid-off row this goes from 3 to 4 although nothing was ordered. The step to 4 is
        // what keeps the island from being given twice.
        EXPECT_EQ((home().size_info >> 3) & 7, c.next_after);
        if (c.msg == 227) {
            EXPECT_EQ(home().island.island_flags, 0x01) << "has the island, closed to visitors";
            // Homes are stored by arrangement index and not by player number, so the host house is
            // player 0's number put through the mapping.
            EXPECT_EQ(home().island.host_house, mHS_get_arrange_idx(0));
        }
        // Bit 0x200000 remembers the offer. With it already set, the same house gives -1 in the
        // "offered before" row.
        if (c.msg == 8) {
            EXPECT_NE(me().state_flags & 0x200000, 0u) << "offered once";
        }
    }
}

TEST_F(ShopCounter, HouseOfferByHouseSizeAndBasement) {
    struct Case {
        u8 size;
        bool basement, announced;
        s32 msg, next;
        // True where the offer itself places the basement order. That happens for size 2 without a
        // basement, whether or not the last work was announced.
        bool ordered_now;
    } cases[] = {
        {0, false, false, 0, 13, false},  {0, true, false, 0, 13, false},     {1, false, false, 4, 15, false},
        {1, true, false, 205, 13, false}, {2, false, false, 208, 1, true},    {2, false, true, 212, 1, true},
        {2, true, false, 209, 13, false}, {2, true, true, 212, 13, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << int(c.size) << " basement " << c.basement << " announced "
                                        << c.announced);
        // Size and coming size are equal, so no extension is under way. Size 2 gives 2 + 16 = 18.
        home().size_info = static_cast<u8>(c.size | c.size << 3);
        // Two different bytes use the value 0x08: in flags it means the house has a basement, in
        // order_flags that the basement news was told.
        home().flags = c.basement ? 0x08 : 0;
        home().order_flags = c.announced ? 0x08 : 0;
        // Cleared for each row, so that a day of 17, the scene's date, proves that this very call
        // stamped the order.
        home().order_day = 0;
        s32 msg = 0, next = 0;
        aNSC_house_offer(&msg, &next);
        EXPECT_EQ(msg, c.msg);
        EXPECT_EQ(next, c.next);
        EXPECT_EQ((home().order_flags & 0x04) != 0, c.ordered_now);
        EXPECT_EQ(home().order_day, c.ordered_now ? 17 : 0);
    }
}

TEST_F(ShopCounter, ExtensionIsBuiltAtAStartOfPlayOnAnotherDate) {
    home().size_info = 1 | 1 << 3;
    // Both colours start at 2, so the 7 found after the building work must have come from the
    // order.
    home().roof_color = home().next_roof_color = 2;
    // Three colours to a page: page index 2 and choice 1 make 3 * 2 + 1 = 7.
    ASSERT_TRUE(aNSC_order_extension(3 * 2 + 1));
    EXPECT_EQ(home().order_roof_color, 7) << "page 2, second colour";
    // The coming size rises to 2 at once, while the standing size stays 1 until
    // mHm_CheckRehouseOrder runs on another date.
    EXPECT_EQ((home().size_info >> 3) & 7, 2);
    EXPECT_EQ(home().order_year, 2004);
    EXPECT_EQ(home().order_month, 2);
    mHm_CheckRehouseOrder();
    EXPECT_EQ(home().size_info & 7, 1) << "not on the day of the order";
    // While the extension is ordered but not built, the clerk has no news. Announcing it here
    // would set the loan too early.
    s32 msg = 0, next = 0;
    aNSC_house_news(&msg, &next);
    EXPECT_EQ(msg, -1);
    // Only the day moves on, from 17 to 18. That is enough, since the check compares the date of
    // the order with today's.
    common_data.time.now_time.day = 18;
    mHm_CheckRehouseOrder();
    EXPECT_EQ(home().size_info & 7, 2);
    EXPECT_EQ(home().roof_color, 7);
    // The news reads the state that mHm_CheckRehouseOrder leaves behind, so it has to be asked for
    // after the building step.
    aNSC_house_news(&msg, &next);
    EXPECT_EQ(msg, 7);
    EXPECT_EQ(me().loan, 298000u);
}

TEST_F(ShopCounter, RoofColoursPastTheLastOrderNothing) {
    struct Page {
        // The colour is page * 3 + choice, and a choice outside 0 to 2 gives -1. The page is not
        // capped: page 4 gives 12, which the order then has to refuse.
        s32 page, choice, colour;
    } pages[] = {{0, 0, 0}, {0, 2, 2}, {2, 1, 7}, {3, 2, 11}, {4, 0, 12}, {1, 3, -1}, {1, -1, -1}};
    for (const Page& p : pages) EXPECT_EQ(aNSC_page_colour(p.page, p.choice), p.colour) << p.page << " " << p.choice;
    // Starting from 0 makes a refused order visible: had it touched the coming size, the byte
    // would no longer be 0.
    home().size_info = 0;
    // Valid colours run from 0 to 11, so 12 is the first one too many. The -1 is what
    // aNSC_page_colour hands on for a bad choice.
    for (s32 colour : {12, 13, -1}) {
        EXPECT_FALSE(aNSC_order_extension(colour)) << colour;
        EXPECT_EQ(home().size_info, 0) << colour;
    }
    EXPECT_TRUE(aNSC_order_extension(11));
    EXPECT_EQ(home().order_roof_color, 11);
}

TEST_F(ShopCounter, StatueRanksFollowTheTownsOrders) {
    for (s32 p = 0; p < 4; p++) Save_Get(homes)[p].personal_id.player_id = 0xF000;
    // The rank is the number of statues ordered before this one, held at 3. The fourth and fifth
    // orders therefore both get rank 3.
    const u8 ranks[5] = {0, 1, 2, 3, 3};
    for (s32 i = 0; i < 5; i++) {
        // The fifth round comes back to player 0. This must be set before home() is called,
        // because home() looks up the current player's house.
        common_data.player_no = static_cast<u8>(i & 3);
        Home_info& h = home();
        h.size_info = 3 | 4 << 3;
        h.order_flags = 0;
        aNSC_set_order_statue();
        // The rank sits in the top two bits, above size and coming size. With 35 below it, rank 2
        // makes 35 + 128 = 163, and 163 >> 6 is 2.
        EXPECT_EQ(h.size_info >> 6, ranks[i]) << i;
        EXPECT_EQ(h.order_flags & 0x02, 0x02);
        // The town's count runs 1, 2, 3 and then stays at 3, which keeps the rank within its two
        // bits.
        EXPECT_EQ(Save_Get(statue_order_count), i < 3 ? i + 1 : 3);
    }
}

TEST_F(ShopCounter, IslandNameTakenByAnotherPlayer) {
    struct Case {
        const char* what;
        s32 player;       // the other player
        bool exists;      // his record is not empty
        // Bit 0x01 is what makes an island count. 0x03 is found as well, while 0x02 alone is not.
        u8 flags;         // his island's flags
        bool same;        // his island carries my name
        // The number of the player whose island has the same name, or -1 when there is none.
        s32 found;
    } cases[] = {
        {"another's island", 2, true, 0x01, true, 2},     {"no island of his", 2, true, 0x02, true, -1},
        {"other name", 1, true, 0x01, false, -1},         {"empty record", 3, false, 0x01, true, -1},
        {"visited island counts", 1, true, 0x03, true, 1},
    };
    // Names are six bytes padded with spaces and carry no terminator, so only six bytes of the
    // literal are copied.
    std::memcpy(home().island.name, "Palm  ", 6);
    home().island.island_flags = 0x01;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the other three records, so only this row's player can match. In the "empty
        // record" row none is filled in again, and the island name alone must not count.
        for (s32 p = 1; p < 4; p++) mPr_ClearPersonalID(&Save_Get(private_info)[p].personal_id);
        Private_info& other = Save_Get(private_info)[c.player];
        if (c.exists) {
            std::memcpy(other.personal_id.player_name, "Other ", 6);
            other.personal_id.land_id = 0x3001;
        }
        Home_info& theirs = Save_Get(homes)[mHS_get_arrange_idx(c.player)];
        theirs.island.island_flags = c.flags;
        std::memcpy(theirs.island.name, c.same ? "Palm  " : "Reef  ", 6);
        EXPECT_EQ(aNSC_check_same_island_name(), c.found);
        // Takes the island away again. Otherwise the next row, which sets up another player, could
        // still find this one.
        theirs.island.island_flags = 0;
    }
    // By now player 0's island is the only one left with the flag and the name.
    EXPECT_EQ(aNSC_check_same_island_name(), -1) << "the player's own island never counts";
}

// ---- furniture orders ----

TEST_F(ShopCounter, FurnitureOrderPaysTheBasePriceAndKeepsTheShopLevel) {
    const u16 item = 0x2B0F;
    const u32 price = mSP_ItemNo2ItemPrice(item);
    ASSERT_GT(price, 0u);
    k_->order_item = item;
    // Slot 0 is taken from the start, so a new order has to land in slot 1.
    me().ftr_order[0].item = 0x1004;
    // The sum is compared with this starting value, so the test does not depend on what the shop
    // had sold before.
    const u32 sales = mSP_GetSalesSum();
    struct Case {
        s32 choice;
        u32 money;
        s32 msg;
        bool ordered;
    } cases[] = {{2, 50000, -1, false}, {1, 50000, 46, false}, {0, price - 1, 48, false}, {0, price, 47, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        me().money = c.money;
        EXPECT_EQ(aNSC_order_decide(k_.get(), c.choice), c.msg);
        EXPECT_EQ(me().ftr_order[1].item, c.ordered ? item : 0);
        EXPECT_EQ(me().money, c.ordered ? 0u : c.money);
        EXPECT_EQ(mSP_GetSalesSum(), sales + (c.ordered ? price : 0));
    }
    EXPECT_EQ(me().ftr_order[1].shop_level, 2);
    EXPECT_EQ(me().ftr_order[0].item, 0x1004) << "an earlier order stays";
    // With slots 0 and 1 already in use, this fills the last of the five.
    for (s32 i = 2; i < 5; i++) me().ftr_order[i].item = 0x1008;
    me().money = 50000;
    EXPECT_EQ(aNSC_getP_free_ftr_order(), -1);
    EXPECT_EQ(aNSC_order_decide(k_.get(), 0), 49) << "a full list takes no order";
    // A full list must be noticed before any money is taken.
    EXPECT_EQ(me().money, 50000u);
}

// ---- monuments ----

TEST_F(ShopCounter, MonumentQuestionLimits) {
    put(1, 1, 3, 3, 0x5810);
    // The limit depends on the number of plots: 4 monuments up to 21 plots, 5 from 22 on. 30 plots
    // still allow only 5.
    struct Case {
        const char* what;
        u8 plots;
        s32 count;
        bool pending;
        bool candidates;
        s32 choice;
        // Next 72 goes on with the order and 76 opens the removal menu. A town without a candidate
        // plot gets the same 404 and 76 as a town at its limit.
        s32 msg, next;
    } cases[] = {
        {"21 plots, 3 standing", 21, 3, false, true, 0, 406, 72},
        {"21 plots, 4 standing", 21, 4, false, true, 0, 404, 76},
        {"22 plots, 4 standing", 22, 4, false, true, 0, 406, 72},
        {"22 plots, 5 standing", 22, 5, false, true, 0, 404, 76},
        {"30 plots, 5 standing", 30, 5, false, true, 0, 404, 76},
        {"order pending", 22, 1, true, true, 0, 405, 22},
        {"no candidate", 22, 1, false, false, 0, 404, 76},
        {"nothing to remove", 22, 0, false, true, 1, 412, 22},
        {"remove", 22, 2, false, true, 1, 413, 76},
        {"other answer", 22, 2, false, true, 2, 417, 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save_Set(house_place_num, c.plots);
        Save_Set(monument_num, c.count);
        // Writing 0 takes away the only plot set up by this test, which leaves the town without a
        // candidate.
        put(1, 1, 3, 3, c.candidates ? 0x5810 : 0);
        mMM_clear_order();
        if (c.pending) {
            // The fields are block x, block z, unit x, unit z and the item. The record is copied
            // into the save as raw bytes.
            const mMM_place_c order = {1, 1, 3, 3, 0x5853, {0, 0}};
            std::memcpy(Save_Get(monument_order).data, &order, sizeof order);
        }
        s32 msg = 0, next = 0;
        aNSC_mm_request_answer(k_.get(), c.choice, &msg, &next);
        EXPECT_EQ(msg, c.msg);
        EXPECT_EQ(next, c.next);
    }
}

TEST_F(ShopCounter, MonumentRowsColumnsAndPlaces) {
    // Candidates in all six block rows; row 2 holds two blocks; row 6 one.
    put(1, 1, 1, 1, 0x5810);
    // Block row 2 is filled on purpose with column 4 before column 2, and with two plots in column
    // 2. Its three plots thus give only two columns.
    put(4, 2, 2, 2, 0x5811);
    put(2, 2, 3, 3, 0x5812);
    put(2, 2, 5, 3, 0x5813);
    put(5, 3, 1, 1, 0x5814);
    put(1, 4, 1, 1, 0x5815);
    put(3, 5, 6, 6, 0x5853);
    put(2, 6, 7, 7, 0x5816);
    k_->mm_list_num = mMM_make_candidate_place_list(k_->mm_list, 90);
    s32 values[6];
    // With false the function lists the block rows found in the list, with true the block columns.
    // Each value appears once, however many plots share it.
    ASSERT_EQ(aNSC_mm_menu_values(k_.get(), false, values), 6) << "all six rows offered";
    for (s32 i = 0; i < 6; i++) EXPECT_EQ(values[i], i + 1);
    const mMM_place_c all[90] = {};
    std::memcpy(const_cast<mMM_place_c*>(all), k_->mm_list, sizeof all);

    struct Case {
        s32 row_choice;
        u8 block_z;
        s32 in_row;
        s32 columns;
    } cases[] = {{0, 1, 1, 1}, {1, 2, 3, 2}, {4, 5, 1, 1}, {5, 6, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row_choice);
        std::memcpy(k_->mm_list, all, sizeof all);
        // Choosing a row shortens the list in place, so the full list is made again before the
        // next choice.
        k_->mm_list_num = mMM_make_candidate_place_list(k_->mm_list, 90);
        // The choice counts from 0 among the rows offered and the block row from 1. Choice 1 gives
        // block row 2 with three plots.
        EXPECT_EQ(aNSC_mm_arrange_list_sel_bz(k_.get(), c.row_choice), c.in_row);
        EXPECT_EQ(k_->mm_order.block_z, c.block_z);
        for (s32 i = 0; i < c.in_row; i++) EXPECT_EQ(k_->mm_list[i].block_z, c.block_z) << i;
        // An entry with item 0 ends the list, so nothing of the other rows may remain behind the
        // kept ones.
        EXPECT_EQ(k_->mm_list[c.in_row].item, 0) << "the rest is cleared";
        EXPECT_EQ(aNSC_mm_menu_values(k_.get(), true, values), c.columns);
    }
    // Row 2: columns 2 and 4; the second column keeps its one plot.
    k_->mm_list_num = mMM_make_candidate_place_list(k_->mm_list, 90);
    aNSC_mm_arrange_list_sel_bz(k_.get(), 1);
    ASSERT_EQ(aNSC_mm_menu_values(k_.get(), true, values), 2);
    // The columns come out in rising order, although the plot in column 4 was put down first.
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], 4);
    EXPECT_EQ(aNSC_mm_arrange_list_sel_bx(k_.get(), 0), 2);
    EXPECT_EQ(k_->mm_order.block_x, 2);
    {
        // Two plots are left after the column choice. The draw is scaled by the count and cut off:
        // 0.99 * 2 = 1.98 picks index 1.
        scripted_rand::Script draw({0.99f});
        aNSC_decide_monument_place(k_.get());
        EXPECT_EQ(k_->mm_order.unit_x, k_->mm_list[1].unit_x);
        EXPECT_EQ(k_->mm_order.unit_z, k_->mm_list[1].unit_z);
    }
    {
        // 0.49 * 2 = 0.98 picks index 0, so the two draws together show that both plots can be
        // reached.
        scripted_rand::Script draw({0.49f});
        aNSC_decide_monument_place(k_.get());
        EXPECT_EQ(k_->mm_order.unit_x, k_->mm_list[0].unit_x);
    }
}

TEST_F(ShopCounter, MonumentRemovalMenu) {
    put(1, 1, 2, 2, 0x5853);   // a monument
    put(2, 1, 4, 4, 0x5810);   // a free plot
    // A pending order stands on the grid as its monument number plus 15, here 0x5864, while the
    // order record keeps 0x5855 itself.
    put(3, 1, 6, 6, 0x5855 + 15);  // a pending order
    Save_Set(monument_num, 2);
    const mMM_place_c order = {3, 1, 6, 6, 0x5855, {0, 0}};
    std::memcpy(Save_Get(monument_order).data, &order, sizeof order);
    k_->mm_list_num = mMM_make_candidate_place_list(k_->mm_list, 90);
    // The full list also holds the free plot. This step keeps monuments and pending orders and
    // closes the gap.
    ASSERT_EQ(aNSC_mm_arrange_list_only_monument(k_.get()), 2);
    EXPECT_EQ(k_->mm_list[0].item, 0x5853);
    EXPECT_EQ(k_->mm_list[1].item, 0x5864);
    EXPECT_EQ(k_->mm_list[2].item, 0) << "plots are not offered for removal";
    EXPECT_EQ(aNSC_mm_remove_entry(k_.get(), 2), 0) << "the quit entry follows the listed ones";
    EXPECT_EQ(aNSC_mm_remove_entry(k_.get(), -1), 0);
    // mMM_check_order answers 0 while an order is pending and 1 when there is none.
    EXPECT_EQ(mMM_check_order(), 0) << "quitting keeps the order";
    EXPECT_EQ(Save_Get(monument_num), 2);
    // This scene has no field to take a structure off: nothing is removed,
    // and the clerk must not say it was. The order is cancelled first.
    EXPECT_EQ(aNSC_mm_remove_entry(k_.get(), 1), 0);
    EXPECT_EQ(mMM_check_order(), 1) << "removing an order's unit cancels it";
    EXPECT_EQ(aNSC_mm_remove_entry(k_.get(), 0), 0);
    EXPECT_EQ(Save_Get(monument_num), 2);
}

// In the shop (an indoor field) a removal takes the monument off the town's
// saved grid; what the clerk says then follows whether anything came off,
// both after the removal question and after a password's full town.
TEST_F(ShopCounter, MonumentRemovalSaysWhetherItRemoved) {
    terrain_test::FieldBuilder field(1, 1);
    field.id(0x1000);
    Shop_clerk_actor* k = clerk(48);
    ASSERT_NE(k, nullptr);
    struct Case {
        s32 action;  // 76 after the question, 70 after a password
        s32 choice;
        bool removed;
        s32 msg, next;
    } cases[] = {{76, 0, true, 415, 22}, {76, 1, false, 414, 22}, {70, 0, true, 420, 75}, {70, 1, false, 419, 22}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " choice " << c.choice);
        // Put back for every row, since a successful removal has cleared the unit and lowered the
        // count.
        put(1, 1, 2, 2, 0x5853);
        Save_Set(monument_num, 1);
        // The list must be made before the action is set up, because the action works on what is
        // already in mm_list.
        k->mm_list_num = mMM_make_candidate_place_list(k->mm_list, 90);
        aNSC_setupAction(k, play(), c.action);
        ASSERT_EQ(k->mm_list_num > 0 ? k->mm_list[0].item : 0, 0x5853) << "the monument is listed";
        // The window is put by hand into the state of a finished answer, so that a single
        // clerk_process call handles the choice without playing the message.
        w_->main_index = 2;
        w_->at_continue = 1;
        // The same answer is stored twice: the order value is the choice plus one, while chose_num
        // counts from 0.
        mDemo_Set_OrderValue(4, 9, static_cast<u16>(c.choice + 1));
        mChoice_Get_base_window_p()->chose_num = c.choice;  // 1: the quit entry after the one monument
        k->clerk_process(k, play());
        EXPECT_EQ(at(1, 1, 2, 2) != 0x5853, c.removed);
        EXPECT_EQ(Save_Get(monument_num), c.removed ? 0 : 1);
        EXPECT_EQ(w_->continue_msg_num, aNSC_get_msg_no(k, c.msg));
        // After a password, action 70 goes on to 75 only if a monument came off, since the new one
        // needs its place. After the plain question both answers end in 22.
        EXPECT_EQ(k->clerk_action, c.next);
    }
}

TEST_F(ShopCounter, MonumentInBlockNamesItsMonument) {
    // Starting at -1 shows that the found unit was really written.
    s32 ux = -1, uz = -1;
    EXPECT_EQ(aNSC_check_monument_in_block(&ux, &uz, 2, 2), 0);
    // A pending order counts as a monument here. The unit reported is (9, 3), in the row before
    // the finished monument at (1, 5).
    put(2, 2, 9, 3, 0x5857 + 15);
    put(2, 2, 1, 5, 0x5853);
    EXPECT_EQ(aNSC_check_monument_in_block(&ux, &uz, 2, 2), 1);
    EXPECT_EQ(ux, 9);
    EXPECT_EQ(uz, 3);
    // Block column 0 and block row 7 lie outside the town's blocks and must give 0 rather than be
    // looked up.
    EXPECT_EQ(aNSC_check_monument_in_block(&ux, &uz, 0, 2), 0);
    EXPECT_EQ(aNSC_check_monument_in_block(&ux, &uz, 2, 7), 0);
}

// ---- passwords ----

struct Pw {
    u8 text[32];
};
// Encodes with the real codec, so the checks below read what a player would type. The defaults
// suit kinds that use neither a place nor a code.
Pw pw_of(s32 kind, s32 rate, const u8* town, const u8* player, u16 item, s32 place = 0, s32 code = 255,
        const u8* extra = kOther) {
    Pw p;
    mMpswd_make_password(p.text, kind, rate, town, player, extra, item, place, code);
    return p;
}

TEST_F(ShopCounter, PasswordKindsAndResults) {
    struct Case {
        const char* what;
        Pw pw;
        // An accepted kind gives its own result, and names that do not match the player or town
        // give 8. The small card is accepted with another's names, so it is not tied to the
        // player.
        s32 result;
    } cases[] = {
        {"8-bit game, mine", pw_of(0, 4, kTown, kMe, 0xFFFF), 1},
        {"8-bit game, another's", pw_of(0, 4, kOther, kMe, 0xFFFF), 8},
        {"villager, mine", pw_of(1, 4, kTown, kMe, 0xFFFF, 0, 5), 2},
        {"villager, another player's", pw_of(1, 4, kTown, kOther, 0xFFFF, 0, 5), 8},
        {"card: refused by the codec's check", pw_of(2, 3, kTown, kMe, 0xFFFF, 0, 5), 0},
        {"user, mine", pw_of(4, 1, kTown, kMe, 0xFFFF), 5},
        {"user, another town's", pw_of(4, 1, kOther, kMe, 0xFFFF), 8},
        {"small card", pw_of(5, 4, kOther, kOther, 0xFFFF), 6},
        {"new villager", pw_of(6, 4, kTown, kMe, 0xFFFF, 2, 7), 10},
        {"new villager, another's", pw_of(6, 4, kOther, kMe, 0xFFFF, 2, 7), 8},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(k_->pw_text, c.pw.text, 32);
        EXPECT_EQ(aNSC_pc_check_password(k_.get()), c.result);
    }
    // The table may report the villager as registered or give its index, and either answer will
    // do.
    EXPECT_EQ(mAN_check_npc_regist_pwdInfoTable(7) == 1 || mAN_get_same_pwdInfoIdx(7) >= 0, true)
        << "the new villager is registered";

    // Not typed to the end, and text that does not decode.
    std::memcpy(k_->pw_text, cases[0].pw.text, 32);
    // A space in the last of the 32 places means the text was not finished. That gives 9 and not
    // the 0 of a wrong password.
    k_->pw_text[31] = ' ';
    EXPECT_EQ(aNSC_pc_check_password(k_.get()), 9);
    std::memcpy(k_->pw_text, cases[0].pw.text, 32);
    // Swapping A and B this way changes the character whatever it was before.
    k_->pw_text[5] = k_->pw_text[5] == 'A' ? 'B' : 'A';
    EXPECT_EQ(aNSC_pc_check_password(k_.get()), 0);
}

TEST_F(ShopCounter, MagazineHitRatesWithScriptedDraws) {
    // A draw below the rate wins and gives 3, any other gives 7. The rates are 0.8, 0.6, 0.3, 0
    // and 1 for numbers 0 to 4, and number 5 is refused whatever is drawn.
    struct Case {
        s32 rate;
        f32 draw;
        s32 result;
    } cases[] = {
        {0, 0.799f, 3}, {0, 0.80f, 7}, {1, 0.599f, 3}, {1, 0.60f, 7}, {2, 0.299f, 3},
        {2, 0.30f, 7},  {3, 0.0f, 7},  {4, 0.999f, 3}, {5, 0.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " draw " << c.draw);
        // Town and player are both another's, yet the result is never 8: a magazine password is
        // open to everyone.
        const Pw pw = pw_of(3, c.rate, kOther, kOther, 0xFFFF);
        std::memcpy(k_->pw_text, pw.text, 32);
        scripted_rand::Script draw({c.draw});
        EXPECT_EQ(aNSC_pc_check_password(k_.get()), c.result);
    }
}

TEST_F(ShopCounter, MonumentPasswords) {
    // 22 plots allow five monuments, so a count of 5 is the "no room" case.
    Save_Set(house_place_num, 22);
    // The price travels in the extra string as digits from the left, padded with spaces. It has to
    // match the monument's real price, so the other string is refused.
    const u8 price[6] = {'1', '8', '0', '0', '0', ' '};  // the first monument's price
    const u8 cheap[6] = {'1', '0', '0', ' ', ' ', ' '};
    // Packs the block x into the low three bits and z above them: block (2, 3) becomes 2 + 24 =
    // 26.
    auto place = [](s32 bx, s32 bz) { return bx | bz << 3; };
    struct Case {
        const char* what;
        Pw pw;
        s32 count;
        bool pending;
        // 17999 is one short of the price of 18000.
        u32 money;
        u16 unit_item;  // on unit (4, 4) of block (2, 3)
        s32 result;
    } cases[] = {
        {"a free plot", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 3), 255, price), 0, false, 50000, 0x5810, 11},
        {"replaces a monument", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 3), 255, price), 1, false, 50000, 0x5856, 12},
        {"no plot", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 3), 255, price), 0, false, 50000, 0, 13},
        {"no room", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 3), 255, price), 5, false, 50000, 0x5810, 14},
        {"no money", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 3), 255, price), 0, false, 17999, 0x5810, 15},
        {"order pending", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 3), 255, price), 0, true, 50000, 0x5810, 16},
        {"another player's", pw_of(7, 4, kTown, kOther, 0x5853, place(2, 3), 255, price), 0, false, 50000, 0x5810, 8},
        {"forged price", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 3), 255, cheap), 0, false, 50000, 0x5810, 0},
        {"block x 6", pw_of(7, 4, kTown, kMe, 0x5853, place(6, 3), 255, price), 0, false, 50000, 0x5810, 0},
        {"block z 0", pw_of(7, 4, kTown, kMe, 0x5853, place(2, 0), 255, price), 0, false, 50000, 0x5810, 0},
        {"not a monument", pw_of(7, 4, kTown, kMe, 0x5840, place(2, 3), 255, price), 0, false, 50000, 0x5810, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save_Set(monument_num, c.count);
        mMM_clear_order();
        if (c.pending) {
            const mMM_place_c order = {1, 1, 3, 3, 0x5853, {0, 0}};
            std::memcpy(Save_Get(monument_order).data, &order, sizeof order);
        }
        me().money = c.money;
        put(2, 3, 4, 4, c.unit_item);
        // A free plot in another block. In the "no plot" row it shows that only the block named in
        // the password is searched.
        put(1, 1, 0, 0, 0x5811);
        // Cleared so that the order checked below must come from this row and not from the one
        // before.
        k_->mm_order = {};
        std::memcpy(k_->pw_text, c.pw.text, 32);
        scripted_rand::Script draw({0.0f, 0.0f});
        EXPECT_EQ(aNSC_pc_check_password(k_.get()), c.result);
        // Result 14 fills the order as well. The place is chosen before the clerk asks for a
        // monument to be removed, and the order waits for the answer.
        if (c.result == 11 || c.result == 12 || c.result == 14) {
            EXPECT_EQ(k_->mm_order.block_x, 2);
            EXPECT_EQ(k_->mm_order.block_z, 3);
            EXPECT_EQ(k_->mm_order.unit_x, 4);
            EXPECT_EQ(k_->mm_order.unit_z, 4);
            EXPECT_EQ(k_->mm_order.item, 0x5853);
            EXPECT_EQ(k_->item_price, 18000);
        }
        if (c.result == 14) {
            EXPECT_GT(k_->mm_list_num, 0) << "the removal menu is listed";
        }
    }
}

TEST_F(ShopCounter, PasswordMenuAnswers) {
    struct Case {
        const char* what;
        s32 choice;
        u8 player_no;
        s32 count;
        u16 pocket0;
        // The condition of pocket 0. Anything in its low four bits keeps the item from being
        // offered for a password.
        u8 cond0;
        bool full;
        s32 msg, next;
    } cases[] = {
        {"make, an item to carry", 0, 0, 0, 0x2B0F, 0, false, 301, 50},
        {"make, only a wrapped one", 0, 0, 0, 0x2B0F, 1, false, 300, 22},
        {"make, a refused one", 0, 0, 0, 0x4000, 0, false, 300, 22},
        {"make, nothing", 0, 0, 0, 0, 0, false, 300, 22},
        {"check", 1, 0, 2, 0, 0, false, 312, 61},
        {"check, three done", 1, 0, 3, 0, 0, false, 323, 22},
        {"check, pockets full", 1, 0, 0, 0, 0, true, 311, 22},
        {"check, a visitor", 1, 4, 0, 0, 0, false, 321, 22},
        {"another answer", 2, 0, 0, 0, 0, false, 417, 22},
        {"no answer", -1, 0, 0, 0x2B0F, 0, false, 417, 22},
    };
    // The cases rest on this item being allowed as a present. If it were not, the "item to carry"
    // row would fail for a reason of its own.
    ASSERT_EQ(mMpswd_new_check_present_user(0x2B0F), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.player_no = c.player_no;
        common_data.pw_check_count = c.count;
        // When full is set, every slot holds an item and pocket0 is ignored.
        for (s32 s = 0; s < mPr_POCKETS_NUM; s++) me().pockets[s] = c.full ? 0x2100 : 0;
        me().pockets[0] = c.full ? 0x2100 : c.pocket0;
        me().pocket_cond[0] = c.cond0;
        s32 msg = 0, next = 0;
        aNSC_pw_menu_answer(k_.get(), c.choice, &msg, &next);
        EXPECT_EQ(msg, c.msg);
        EXPECT_EQ(next, c.next);
    }
    common_data.player_no = 0;
    // The bits follow the slots.
    std::memset(me().pockets, 0, sizeof me().pockets);
    std::memset(me().pocket_cond, 0, sizeof me().pocket_cond);
    me().pockets[3] = 0x2B0F;
    me().pockets[14] = 0x2B0F;
    me().pockets[5] = 0x2B0F;
    me().pocket_cond[5] = 0x10;  // high bits are no condition
    me().pockets[6] = 0x2B0F;
    me().pocket_cond[6] = 0x02;
    // Slots 3, 5 and 14 qualify, which makes 8 + 32 + 16384 = 16424. Slot 6 is left out because
    // its condition is 2.
    EXPECT_EQ(aNSC_check_possession_item_make_password(k_.get()), 1);
    EXPECT_EQ(k_->pw_item_bits, (1u << 3) | (1u << 5) | (1u << 14));
}

TEST_F(ShopCounter, PasswordResultRows) {
    struct Case {
        s32 r, msg, next;
        // Wrong, foreign and unfinished passwords are not counted, nor are monument orders refused
        // for want of a plot, for lack of money or because one is pending. A lost magazine draw
        // does count.
        bool counted;
    } cases[] = {
        {0, 313, 65, false}, {1, 315, 66, true},  {2, 316, 66, true},  {3, 317, 66, true},  {4, 318, 23, true},
        {5, 319, 66, true},  {6, 320, 66, true},  {7, 322, 23, true},  {8, 324, 65, false}, {9, 314, 22, false},
        {10, 325, 66, true}, {11, 309, 75, true}, {12, 328, 75, true}, {13, 329, 23, false}, {14, 418, 70, true},
        {15, 400, 23, false}, {16, 401, 23, false},
    };
    for (const Case& c : cases) {
        s32 msg = 0, next = 0;
        // Starts as the opposite of the expected value, so a row that failed to write it would be
        // caught.
        bool counted = !c.counted;
        aNSC_pw_result_row(c.r, &msg, &next, &counted);
        EXPECT_EQ(msg, c.msg) << c.r;
        EXPECT_EQ(next, c.next) << c.r;
        EXPECT_EQ(counted, c.counted) << c.r;
    }
}

TEST_F(ShopCounter, DecodedNamesReachTheWindowFiltered) {
    // Two bytes that must not reach the window sit between ordinary letters, so the test sees
    // whether they are filtered out of the middle of a name.
    const u8 tagged[6] = {'A', 0x7F, 'B', 0x80, 'C', ' '};
    const Pw pw = pw_of(4, 4, kTown, kMe, 0xFFFF, 0, 255, tagged);
    std::memcpy(k_->pw_text, pw.text, 32);
    // The codec refuses code bytes in names, so the record is filled here as
    // a decoder would leave it.
    k_->pw_record = {};
    k_->pw_record.present = 0xFFFF;
    std::memcpy(k_->pw_record.land_name, tagged, 6);
    std::memcpy(k_->pw_record.player_name, kMe, 6);
    std::memcpy(k_->pw_record.extra_str, tagged, 6);
    aNSC_set_pw_info_str(k_.get());
    // Slots 6 and 8 show the two names that carry the code bytes, and slot 7 the player's name.
    // All six bytes are searched, padding included.
    for (s32 slot : {6, 8}) {
        const std::string s = free_str(slot, 6);
        EXPECT_EQ(s.find('\x7F'), std::string::npos) << slot;
        EXPECT_EQ(s.find('\x80'), std::string::npos) << slot;
        EXPECT_EQ(s[0], 'A') << slot;
    }
    EXPECT_EQ(free_str(7, 4), "Ivra");
}

// A number is shown as its digits alone: the word after it follows at once.
TEST_F(ShopCounter, NumbersInTheTalkEndAtTheirLastDigit) {
    struct Case { u32 value; const char* text; };
    // Runs from zero, which must still show one digit, to the largest 32-bit value with its ten
    // digits.
    const Case cases[] = {{0, "0"}, {7, "7"}, {100, "100"}, {99999, "99999"}, {4294967295u, "4294967295"}};
    for (const Case& c : cases) {
        aNSC_set_value_str(c.value, 2);
        const mMsg_FreeStr& f = mMsg_Get_base_window_p()->free_str[2];
        // Builds the string from the stored length, so padding counted into the length would make
        // the comparison fail.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.str), static_cast<size_t>(f.len)), c.text) << c.value;
    }
}

// ---- presents ----

TEST_F(ShopCounter, MusicGiverByClerk) {
    EXPECT_EQ(aNSC_music_giver(0xD026), 2);
    EXPECT_EQ(aNSC_music_giver(0xD037), 1);
    for (u16 id : {0xD008, 0xD00B, 0xD097, 0x0000}) EXPECT_EQ(aNSC_music_giver(id), 0) << id;
}

TEST_F(ShopCounter, BalloonOncePerGameInAnyShop) {
    struct Case {
        s32 status;
        u8 flags;
        bool full;
        // Due only with shop status 1, bit 0x08 clear and a free pocket. 0xF7 sets every other
        // bit, to show that they do not matter.
        s32 due;
    } cases[] = {{1, 0, false, 1}, {0, 0, false, 0}, {3, 0, false, 0}, {1, 0x08, false, 0}, {1, 0xF7, false, 1},
                 {1, 0, true, 0}};
    for (const Case& c : cases) {
        common_data.shop_status = c.status;
        common_data.npc_talk_flags = c.flags;
        for (u16& p : me().pockets) p = c.full ? 0x2100 : 0;
        EXPECT_EQ(aNSC_check_present_balloon(), c.due) << c.status << " " << int(c.flags) << " " << c.full;
    }
    for (u16& p : me().pockets) p = 0;
    common_data.npc_talk_flags = 0;
    common_data.shop_status = 1;
    Shop_clerk_actor* k = clerk(67);
    ASSERT_NE(k, nullptr);
    // Greeting variant 2 is the one for a balloon that is still due.
    EXPECT_EQ(aNSC_greeting_variant(k), 2);
    // Action 16 already sets the flag, before action 17 puts the balloon into the pockets.
    aNSC_setupAction(k, play(), 16);
    EXPECT_EQ(common_data.npc_talk_flags & 0x08, 0x08);
    EXPECT_EQ(aNSC_check_present_balloon(), 0);
    EXPECT_NE(aNSC_greeting_variant(k), 2) << "no second balloon this game";
    {
        // The draw is scaled by eight: 0.999 * 8 = 7.992 gives 7, and 0x2244 + 7 = 0x224B, the
        // last balloon.
        scripted_rand::Script draw({0.999f});
        aNSC_setupAction(k, play(), 17);
    }
    EXPECT_EQ(me().pockets[0], 0x224B) << "one of eight balloons at random";
    EXPECT_EQ(me().pocket_cond[0] & 0xF, 1) << "wrapped";
    // Frees the slot so that the second balloon lands in pocket 0 again, where the test looks for
    // it.
    me().pockets[0] = 0;
    {
        scripted_rand::Script draw({0.0f});
        aNSC_setupAction(k, play(), 17);
    }
    EXPECT_EQ(me().pockets[0], 0x2244);
}

TEST_F(ShopCounter, PasswordPresentGoesIntoThePocketsWrapped) {
    Shop_clerk_actor* k = clerk(48);
    ASSERT_NE(k, nullptr);
    k->pw_record.present = 0x1000;
    aNSC_setupAction(k, play(), 67);
    EXPECT_EQ(me().pockets[0], 0x1000);
    EXPECT_EQ(me().pocket_cond[0] & 0xF, 1);
    // The head is held while the present is handed over, and action 69 lets it go again.
    EXPECT_EQ(k->npc.head_fix, 3);
    aNSC_setupAction(k, play(), 69);
    EXPECT_EQ(k->npc.head_fix, 0);
    k->music_item = 0x2A05;
    aNSC_setupAction(k, play(), 78);
    // The password present still fills slot 0, so the music goes into the next free one.
    EXPECT_EQ(me().pockets[1], 0x2A05);
    EXPECT_EQ(me().pocket_cond[1] & 0xF, 0) << "music is handed over unwrapped";
}

}  // namespace
