// The shop selling to the player: every result of a yes, the ticket that
// comes with a purchase, owed tickets, roof paint and the explanations.
#include "actor/special_npcs/ac_shop_master.h"
#include "records_fixture.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "player_records/m_pockets.h"
#include "player_records/m_shop.h"

#include <gtest/gtest.h>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

class ShopSell : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        common_data.now_private = &priv;
        common_data.player_no = 0;
        common_data.time.now_time.month = 2;
    }
    Private_info priv{};

    // Runs one decision on a zeroed clerk with only the item and price filled in, and returns the
    // result number. The wallet is set here, but pockets and flags must be ready before the call.
    s32 sell(u16 item, s32 price, u32 wallet) {
        priv.money = wallet;
        Shop_clerk_actor clerk{};
        clerk.talk_item = item;
        clerk.item_price = price;
        return aNSC_sell_decide(&clerk);
    }
    // The free slots are the last ones. With one free, the purchase takes it and the ticket has
    // nowhere to go, which is the "ticket owed" row.
    void fill_pockets(u16 item, s32 free_slots) {
        for (s32 s = 0; s < mPr_POCKETS_NUM; s++) priv.pockets[s] = s < mPr_POCKETS_NUM - free_slots ? item : 0;
    }
};

// A single ticket of month 2: 0x2C00 + 8 * (2 - 1). Adding 1 makes it a stack of two.
const u16 kFebTicket = 0x2C08;

// A price equal to the wallet still buys, while 1001 against 1000 is refused with 3. Roof paint
// gives 9 even with full pockets. An explanation is skipped when its bit is already set, as
// 0x10000 for 0x2200, or when converted is 1; the sale then gives 0.
TEST_F(ShopSell, EveryResult) {
    struct Case {
        const char* what;
        u16 item;
        s32 price;
        u32 wallet;
        s32 free_slots;
        u16 held;  // what the other slots hold
        u32 flags;
        u8 converted;
        s32 r;
    } cases[] = {
        {"plain", 0x2500, 100, 1000, 15, 0, 0, 0, 0},
        {"ticket given", 0x1000, 100, 1000, 15, 0, 0, 0, 1},
        {"ticket owed", 0x1000, 100, 1000, 1, 0x2500, 0, 0, 2},
        {"no money", 0x1000, 1001, 1000, 15, 0, 0, 0, 3},
        {"pockets full", 0x1000, 100, 1000, 0, 0x2500, 0, 0, 4},
        {"0x2200 explained", 0x2200, 100, 1000, 15, 0, 0, 0, 5},
        {"0x2201 explained", 0x2201, 100, 1000, 15, 0, 0, 0, 6},
        {"0x2202 explained", 0x2202, 100, 1000, 15, 0, 0, 0, 7},
        {"0x2203 explained", 0x2203, 100, 1000, 15, 0, 0, 0, 8},
        {"roof paint, full pockets", 0x2230, 100, 1000, 0, 0x2500, 0, 0, 9},
        {"0x251E explained", 0x251E, 100, 1000, 15, 0, 0, 0, 10},
        {"0x2200 heard before", 0x2200, 100, 1000, 15, 0, 0x10000, 0, 0},
        {"0x2201 imported player", 0x2201, 100, 1000, 15, 0, 0, 1, 0},
        {"exact money", 0x2500, 1000, 1000, 15, 0, 0, 0, 0},
        {"tools come with tickets", 0x2204, 100, 1000, 15, 0, 0, 0, 1},
        {"last ticket tool", 0x222B, 100, 1000, 15, 0, 0, 0, 1},
        {"clothes come with tickets", 0x2400, 100, 1000, 15, 0, 0, 0, 1},
        {"carpets come with tickets", 0x2600, 100, 1000, 15, 0, 0, 0, 1},
        {"wallpapers come with tickets", 0x2700, 100, 1000, 15, 0, 0, 0, 1},
        {"paper comes without", 0x2000, 100, 1000, 15, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        priv = Private_info{};
        priv.state_flags = c.flags;
        priv.converted = c.converted;
        fill_pockets(c.held, c.free_slots);
        const u32 flags_before = priv.state_flags;
        EXPECT_EQ(sell(c.item, c.price, c.wallet), c.r) << c.what;
        // The money leaves the wallet one step later, in the payment.
        EXPECT_EQ(priv.money, c.wallet) << c.what;
        const bool in_pockets = mPr_GetPossessionItemIdx(&priv, c.item) >= 0;
        // Results 3 and 4 are refusals and 9 goes to the house, so those three leave the item out
        // of the pockets.
        EXPECT_EQ(in_pockets, c.r != 3 && c.r != 4 && c.r != 9) << c.what;
        if (c.r >= 5 && c.r <= 8) {
            EXPECT_NE(priv.state_flags, flags_before) << c.what;
        }
    }
}

TEST_F(ShopSell, ExplanationBits) {
    struct Case {
        u16 item;
        u32 bit;
    } cases[] = {{0x2202, 0x8000}, {0x2200, 0x10000}, {0x2203, 0x20000}, {0x2201, 0x40000}, {0x251E, 0x80000}};
    for (const Case& c : cases) {
        priv.state_flags = 0;
        // The first call sets the item's own bit and answers 1; the second finds it set and
        // answers 0, so asking already counts as having explained.
        EXPECT_EQ(aNSC_check_sell_item_exp(c.item), 1) << std::hex << c.item;
        EXPECT_EQ(priv.state_flags, c.bit) << std::hex << c.item;
        EXPECT_EQ(aNSC_check_sell_item_exp(c.item), 0) << std::hex << c.item;
    }
    priv.state_flags = 0;
    EXPECT_EQ(aNSC_check_sell_item_exp(0x2204), 0);
    EXPECT_EQ(priv.state_flags, 0u);
}

// A ticket stacks on this month's partial stack; holding one already means
// no ticket talk.
TEST_F(ShopSell, TicketStacksOnThisMonthsStack) {
    priv = Private_info{};
    priv.pockets[3] = kFebTicket + 1;  // a stack of two
    // The item takes pocket 0, the first free one, and the ticket turns 0x2C09 into 0x2C0A in
    // pocket 3 without using another slot.
    EXPECT_EQ(sell(0x1000, 100, 1000), aNSC_SELL_BOUGHT);
    EXPECT_EQ(priv.pockets[3], kFebTicket + 2);
    EXPECT_EQ(priv.pockets[0], 0x1000);

    priv = Private_info{};
    priv.pockets[3] = 0x2C00;  // January's ticket: held, but no stack for February
    EXPECT_EQ(sell(0x1000, 100, 1000), aNSC_SELL_BOUGHT);
    EXPECT_EQ(priv.pockets[1], kFebTicket);
}

// ticket_count is a u8, where one more than 255 would wrap to 0, so it stays at 255. A change of
// month drops the old count: 200 from January becomes 1 in February.
TEST_F(ShopSell, OwedTicketsRestartMonthlyAndStopAt255) {
    struct Case {
        u8 month_before, count_before, month_now, count_after;
    } cases[] = {
        {2, 0, 2, 1}, {2, 254, 2, 255}, {2, 255, 2, 255}, {1, 200, 2, 1}, {12, 255, 1, 1},
    };
    for (const Case& c : cases) {
        priv.ticket_month = c.month_before;
        priv.ticket_count = c.count_before;
        common_data.time.now_time.month = c.month_now;
        aNSC_setup_ticket_remain();
        EXPECT_EQ(priv.ticket_month, c.month_now);
        EXPECT_EQ(priv.ticket_count, c.count_after) << int(c.month_before) << "/" << int(c.count_before);
    }
}

TEST_F(ShopSell, RoofPaintGoesToTheHouse) {
    mHS_house_init();
    // The mask keeps the index within 0 to 3 before it is used on the saved homes.
    const s32 house = mHS_get_arrange_idx(0) & 3;
    // Twelve paints map to colours 0 to 11, 0x2230 giving 3. Full pockets show that none of them
    // needs a slot, and a flag word of exactly 0x200 that the sale sets that bit and no other.
    for (u16 item = 0x222D; item <= 0x2238; item++) {
        priv = Private_info{};
        fill_pockets(0x2500, 0);
        EXPECT_EQ(sell(item, 100, 1000), aNSC_SELL_ROOF);
        EXPECT_EQ(Save_Get(homes)[house].next_roof_color, item - 0x222D);
        EXPECT_EQ(priv.state_flags, 0x200u);
    }
}

// The open flag changes the message but not the next action. Results 0 to 2 then share message
// 523, though 0 still goes on to action 42 and the other two to 43.
TEST(ShopSellSteps, MessagesAndActionsByResult) {
    struct Case {
        s32 r, msg, next, open_msg, open_next;
    } cases[] = {
        {0, 34, 42, 523, 42},   {1, 51, 43, 523, 42},   {2, 52, 43, 523, 42},  {3, 33, 45, 522, 45},
        {4, 39, 44, 521, 44},   {5, 101, 42, 529, 42},  {6, 103, 42, 531, 42}, {7, 100, 42, 528, 42},
        {8, 102, 42, 530, 42},  {9, 203, 42, 526, 42},  {10, 104, 42, 532, 42},
    };
    for (const Case& c : cases) {
        s32 msg = -1, next = -1;
        aNSC_sell_result_step(c.r, false, &msg, &next);
        EXPECT_EQ(msg, c.msg) << c.r;
        EXPECT_EQ(next, c.next) << c.r;
        aNSC_sell_result_step(c.r, true, &msg, &next);
        EXPECT_EQ(msg, c.open_msg) << c.r;
        EXPECT_EQ(next, c.open_next) << c.r;
    }
}

}  // namespace
