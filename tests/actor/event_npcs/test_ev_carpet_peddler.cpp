// The carpet peddler: the price by the trades made (3,000 doubling to
// 48,000, the fifth trade and hostile counts at 48,000); the second
// question by (carpet, wallet and money bags); the trade writing the new
// carpet into the old one's pocket and taking the money at its start; a
// refused item coming back.
#include "merchant_scene.h"
#include "shop_draw_fake.h"

#include "actor/event_npcs/ac_ev_carpet_peddler.h"
#include "camera_events/m_demo.h"

#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

extern Actor_profile actor_profile_61;

using namespace merchant_test;

namespace {

class CarpetPeddler : public MerchantScene {
protected:
    void SetUp() override {
        MerchantScene::SetUp();
        add_special(aECPD_PROFILE, aECPD_NPC_ID, actor_profile_61);
        use_hand_over();
        pumpkin_shop::arm(0x2630);
        trades() = 0;
    }
    void TearDown() override {
        pumpkin_shop::on = false;
        MerchantScene::TearDown();
    }
    static s32& trades() { return *reinterpret_cast<s32*>(Save_Get(event_save).special_event.data); }
    Ev_CarpetPeddler_actor* peddler() {
        return reinterpret_cast<Ev_CarpetPeddler_actor*>(spawn(aECPD_PROFILE, aECPD_NPC_ID, 0.0f, 30.0f));
    }
    std::string free_str(s32 k) {
        return std::string(reinterpret_cast<const char*>(w_->free_str[k].str), w_->free_str[k].len);
    }
};

TEST_F(CarpetPeddler, PriceDoublesWithEachTrade) {
    struct Case {
        s32 stored;
        s32 price;
        const char* shown;
    } cases[] = {{0, 3000, " 3000"}, {1, 6000, " 6000"}, {2, 12000, "12000"}, {3, 24000, "24000"},
                 {4, 48000, "48000"}, {5, 48000, "48000"}, {-1, 3000, " 3000"}, {1000, 48000, "48000"}};
    Ev_CarpetPeddler_actor* p = peddler();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        trades() = c.stored;
        pumpkin_shop::arm(0x2630);
        p->setup_action(p, play(), 3);
        EXPECT_EQ(p->price, c.price);
        EXPECT_EQ(free_str(0), c.shown);
        EXPECT_EQ(p->offered, 0x2630);
        EXPECT_EQ(pumpkin_shop::kinds, std::vector<s32>{3});
        EXPECT_EQ(pumpkin_shop::selectors, std::vector<s32>{3});
    }
}

// The first question: 0 goes on to the second, 1 ends the talk; nothing is
// decided before the window stands at its continue.
TEST_F(CarpetPeddler, FirstQuestion) {
    const struct {
        s32 choice;
        bool at_continue;
        s32 action;
    } cases[] = {{0, true, 4}, {1, true, 0}, {1, false, 3}, {0, false, 3}};
    Ev_CarpetPeddler_actor* p = peddler();
    ASSERT_NE(p, nullptr);
    shopper(99999, {0x2600}, 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.choice << (c.at_continue ? " at the continue" : " before it"));
        p->setup_action(p, play(), 3);
        window(2, c.at_continue);
        chose(c.choice);
        aECPD_run_talk(p, play());
        EXPECT_EQ(p->action, c.action);
    }
}

TEST_F(CarpetPeddler, SecondQuestion) {
    struct Case {
        const char* what;
        s32 choice;
        std::initializer_list<u16> pockets;
        u32 wallet;
        s32 trades;
        s32 msg;
        s32 action;
    } cases[] = {
        {"declined", 1, {0x2600}, 99999, 0, 1163, 0},
        {"no carpet", 0, {0x1000, 0x2700}, 99999, 0, 1166, 0},
        {"2,999 short", 0, {0x2600}, 2999, 0, 1165, 0},
        {"exactly 3,000", 0, {0x2600}, 3000, 0, 1167, 5},
        {"a 30,000 bag makes up 48,000", 0, {0x2600, 0x2102}, 18000, 4, 1167, 5},
        {"one short of 48,000", 0, {0x2600, 0x2102}, 17999, 4, 1165, 0},
    };
    Ev_CarpetPeddler_actor* p = peddler();
    ASSERT_NE(p, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trades() = c.trades;
        shopper(c.wallet, c.pockets, 10);
        p->setup_action(p, play(), 3);
        p->setup_action(p, play(), 4);
        window(2, true);
        chose(c.choice);
        w_->force_next = 0;
        aECPD_run_talk(p, play());
        EXPECT_EQ(w_->continue_msg_num, c.msg);
        EXPECT_EQ(p->action, c.action);
        EXPECT_EQ(w_->force_next, 1);
        EXPECT_EQ(me().money, c.wallet) << "nothing paid yet";
    }
}

TEST_F(CarpetPeddler, TheTradeAndTheRefusal) {
    Ev_CarpetPeddler_actor* p = peddler();
    ASSERT_NE(p, nullptr);
    // The fifth trade: 48,000 from the wallet, the count stays at 4.
    trades() = 4;
    shopper(50000, {0x1000, 0x1001, 0x1002}, 10);
    p->setup_action(p, play(), 3);
    me().pockets[2] = 0;  // the carpet left pocket 2 through the menu
    picked(0x2611, 2);
    p->setup_action(p, play(), 8);
    EXPECT_EQ(me().pockets[2], 0x2630) << "the new carpet in the old one's pocket";
    EXPECT_EQ(me().money, 2000u);
    EXPECT_EQ(trades(), 4);
    // Once the carpet's hand-over is over: the money bag is asked for.
    hand_ = {};
    hand_.item = 0x2611;
    w_->continue_msg_num = -1;
    aECPD_run_talk(p, play());
    EXPECT_EQ(w_->continue_msg_num, 1169);
    EXPECT_EQ(p->npc.held_item, 0x2630);
    EXPECT_EQ(p->next_action, 9);
    EXPECT_EQ(p->action, 2);
    // The count grows by one a trade.
    trades() = 1;
    p->setup_action(p, play(), 3);
    me().money = 6000;
    me().pockets[4] = 0;
    picked(0x2612, 4);
    p->setup_action(p, play(), 8);
    EXPECT_EQ(trades(), 2);
    EXPECT_EQ(me().money, 0u);
    EXPECT_EQ(me().pockets[4], 0x2630);
    // Anything else changes nothing and comes back into the first free pocket.
    shopper(9000, {0x1000}, 14);
    picked(0x1005, 1);
    p->setup_action(p, play(), 8);
    EXPECT_EQ(me().money, 9000u);
    EXPECT_EQ(trades(), 2);
    hand_.item = 0x1005;
    aECPD_run_talk(p, play());
    EXPECT_EQ(w_->continue_msg_num, 1171);
    EXPECT_EQ(p->refused, 0x1005);
    EXPECT_EQ(p->next_action, 13);
    p->setup_action(p, play(), 13);
    mDemo_Set_OrderValue(4, 1, 2);
    aECPD_run_talk(p, play());
    EXPECT_EQ(me().pockets[1], 0x1005);
    EXPECT_EQ(mDemo_Get_OrderValue(5, 0), 0x1005);
    EXPECT_EQ(p->action, 14);
    mDemo_Set_OrderValue(4, 1, 0);
    // A cancelled menu: 1168 and nothing changes.
    p->setup_action(p, play(), 7);
    picked(0, 15);
    aECPD_run_talk(p, play());
    EXPECT_EQ(w_->continue_msg_num, 1168);
    EXPECT_EQ(p->next_action, 0);
    EXPECT_EQ(p->action, 1);
}

TEST(CarpetPrice, Table) {
    for (s32 n = -3; n <= 8; n++) {
        const s32 k = n < 0 ? 0 : n > 4 ? 4 : n;
        EXPECT_EQ(aECPD_price(n), 3000 * (1 << k)) << n;
    }
}

}  // namespace
