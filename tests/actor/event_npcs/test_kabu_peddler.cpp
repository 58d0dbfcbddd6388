// The turnip seller on the real engine, message and choice windows: the
// price strings, one talk per row of a table (answer, wallet, money bags,
// free pockets) with the messages shown, the pockets and the wallet after
// it, the later purchase in the same talk, and the customers it remembers
// by player number.
#include "merchant_scene.h"

#include "actor/event_npcs/ac_ev_kabu_peddler.h"
#include "actor/field_actors/ac_handover_item.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "player_records/m_kabu_types.h"
#include "player_records/m_private_types.h"

// Plays whole conversations with the turnip seller and compares the messages shown with the
// pockets and wallet afterwards. A talk runs begin, answer, then finish; after a purchase a second
// answer is needed, because the hand-over message ends in another menu. The price, the customer
// records and the player number are global data, so the tests set or clear them before a talk that
// depends on them.
extern Actor_profile actor_profile_62;

using namespace merchant_test;

namespace {

// SET_CONTINUE takes this number as two bytes, high byte first: 1790 is 0x06FE, so 6 and 254.
constexpr int kBye = 1790;

class KabuPeddler : public MerchantScene {
protected:
    void SetUp() override {
        // 1789 greets a new customer and 1816 a remembered one. The first menu refuses with 1807
        // for a full pocket and 1808 for too little money; the menu after a purchase uses 1814 and
        // 1815 for the same two cases.
        messages_ = {ask(1789, 4, kBye), ask(1816, 4, kBye), line(kBye), line(1807), line(1808), line(1814),
                     line(1815)};
        // Bought: the hand-over is reached, then another purchase is offered.
        std::vector<MsgPart> bought = {text("here"), order(4, 1, 2), code("SET_CONTINUE", {kBye >> 8, kBye & 0xFF})};
        // The menu parts follow the order and the continue code in one message, so 1809 both hands
        // over and asks again.
        for (const MsgPart& p : choice(4)) bought.push_back(p);
        messages_.push_back({1809, bought});
        MerchantScene::SetUp();
        add_special(aEKPD_PROFILE, aEKPD_NPC_ID, actor_profile_62);
        Save_Get(kabu_price_schedule).price[0] = 100;
    }
    Ev_KabuPeddler_actor* seller() {
        return reinterpret_cast<Ev_KabuPeddler_actor*>(spawn(aEKPD_PROFILE, aEKPD_NPC_ID, 0.0f, 30.0f));
    }
    // Frames until the sale is made; true when it went on to the payment.
    bool sold(Ev_KabuPeddler_actor* s) {
        // Stage 5 is the first payment stage, and the turnips are in the pocket by then. The limit
        // of six frames makes a refused purchase return false instead of looping forever.
        for (s32 f = 0; f < 6 && s->talk_action < 5; f++) step();
        return s->talk_action >= 5;
    }
    // Built from the stored length, so the leading spaces that pad a price to five characters are
    // kept for the comparison.
    std::string free_str(s32 k) {
        return std::string(reinterpret_cast<const char*>(w_->free_str[k].str), w_->free_str[k].len);
    }
};

TEST_F(KabuPeddler, OneTalkPerRow) {
    struct Case {
        const char* what;
        u16 price;
        s32 answer;
        u32 wallet;
        std::initializer_list<u16> bags;
        s32 free;
        std::vector<s32> shown;
        u16 bundle;  // 0: none bought
        // Change is paid into the wallet: ten at 90 cost 900, so 500 and a 1,000 bag leave 600 and
        // no bag. A refusal touches neither: 3,999 and a 1,000 bag make 4,999, one short of 5,000,
        // and both stay.
        u32 wallet_after;
        s32 bags_after;
    } cases[] = {
        {"ten at 100 with exactly 1,000", 100, 0, 1000, {}, 15, {1789, 1809, kBye}, 0x2F00, 0, 0},
        {"ten at 100 with 999: short", 100, 0, 999, {}, 15, {1789, 1808}, 0, 999, 0},
        {"fifty at 80 = 4,000", 80, 1, 5000, {}, 15, {1789, 1809, kBye}, 0x2F01, 1000, 0},
        {"a hundred at 100 = 10,000 from a 10,000 bag", 100, 2, 0, {0x2101}, 14, {1789, 1809, kBye}, 0x2F02, 0, 0},
        {"the wallet and a 1,000 bag together", 90, 0, 500, {0x2100}, 14, {1789, 1809, kBye}, 0x2F00, 600, 0},
        {"a bag short of it", 100, 1, 3999, {0x2100}, 14, {1789, 1808}, 0, 3999, 1},
        {"no free pocket: nothing paid", 100, 0, 5000, {}, 0, {1789, 1807}, 0, 5000, 0},
        {"the last free pocket", 100, 0, 5000, {}, 1, {1789, 1809, kBye}, 0x2F00, 4000, 0},
        {"declined", 100, 3, 5000, {}, 15, {1789, kBye}, 0, 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save_Get(kabu_price_schedule).price[0] = c.price;
        // Without this the seller would remember the player from the row before and open with 1816
        // instead of 1789.
        std::memset(&Save_Get(event_save).kabu_peddler, 0, sizeof(Save_Get(event_save).kabu_peddler));
        shopper(c.wallet, c.bags, c.free);
        Ev_KabuPeddler_actor* s = seller();
        ASSERT_NE(s, nullptr);
        ASSERT_TRUE(begin(&s->npc));
        ASSERT_TRUE(answer(c.answer));
        if (c.bundle != 0) {
            // In the pocket before the hand-over shows it.
            ASSERT_TRUE(sold(s));
            EXPECT_EQ(count(c.bundle), 1);
            // Answer 3 declines the second menu, which leads to the farewell.
            ASSERT_TRUE(answer(3));
        }
        ASSERT_TRUE(finish());
        EXPECT_EQ(shown_, c.shown);
        EXPECT_EQ(me().money, c.wallet_after);
        for (u16 b : {0x2F00, 0x2F01, 0x2F02}) EXPECT_EQ(count(b), b == c.bundle ? 1 : 0) << std::hex << b;
        EXPECT_EQ(count(0x2100) + count(0x2101), c.bags_after);
        if (c.bundle != 0) {
            EXPECT_EQ(mDemo_Get_OrderValue(5, 0), c.bundle);
            EXPECT_EQ(mDemo_Get_OrderValue(5, 1), 7);
        }
        // The old seller is removed, with a frame run after it, before the next row spawns its
        // own.
        Actor_delete(&s->npc.actor);
        frame();
    }
}

TEST_F(KabuPeddler, PriceStringsAndALaterPurchase) {
    // A hundred at 100 cost 10,000, which leaves 500 and one free pocket, so a further ten for
    // 1,000 fail on money alone.
    shopper(10500, {}, 2);
    Ev_KabuPeddler_actor* s = seller();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(begin(&s->npc));
    EXPECT_EQ(free_str(0), std::string("  100"));
    EXPECT_EQ(free_str(1), std::string(" 1000"));
    EXPECT_EQ(free_str(2), std::string(" 5000"));
    EXPECT_EQ(free_str(3), std::string("10000"));
    ASSERT_TRUE(answer(2));
    ASSERT_TRUE(sold(s));
    EXPECT_EQ(me().money, 500u);
    // The later menu has its own messages: short of money, then a full pocket.
    ASSERT_TRUE(answer(0));
    ASSERT_TRUE(finish());
    EXPECT_EQ(shown_, (std::vector<s32>{1789, 1809, 1815}));
    EXPECT_EQ(s->chosen, 0);
    me().money = 5000;
    ASSERT_TRUE(begin(&s->npc));
    ASSERT_TRUE(answer(1));
    // Fifty have just taken the last 5,000 and the last pocket, so both refusals would fit. The
    // expected 1814 fixes the order: the pocket check comes before the money check.
    ASSERT_TRUE(answer(0));
    ASSERT_TRUE(finish());
    EXPECT_EQ(shown_, (std::vector<s32>{1816, 1809, 1814}));
    EXPECT_EQ(count(0x2F02), 1);
    EXPECT_EQ(count(0x2F01), 1);
    EXPECT_EQ(me().money, 0u);
}

TEST_F(KabuPeddler, TheHandOverIsWaitedFor) {
    HandOverItem_clip clip{};
    Actor holder{};
    clip.holder = &holder;
    CLIP(CLIP_HAND_OVER_ITEM) = &clip;
    shopper(1000, {}, 15);
    Ev_KabuPeddler_actor* s = seller();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(begin(&s->npc));
    ASSERT_TRUE(answer(0));
    // Pressing A for twenty frames must not carry the talk past the payment while the clip still
    // has a holder.
    for (s32 f = 0; f < 20; f++) step(BUTTON_A);
    EXPECT_EQ(s->talk_action, 5) << "waits for the payment to be held out";
    EXPECT_NE(w_->lock_continue, 0);
    clip.request_mode = 2;
    for (s32 f = 0; f < 5 && s->talk_action == 5; f++) step();
    // The money held out: the talk tells him to take it.
    EXPECT_TRUE(s->npc.action == aNPC_ACT_GET || s->npc.request_act == aNPC_ACT_GET) << int(s->npc.action);
    for (s32 f = 0; f < 20; f++) step(BUTTON_A);
    EXPECT_EQ(s->talk_action, 6) << "waits for the payment to be taken";
    clip.holder = nullptr;
    step();
    EXPECT_EQ(w_->lock_continue, 0);
    ASSERT_TRUE(answer(3));
    ASSERT_TRUE(finish());
    EXPECT_EQ(shown_, (std::vector<s32>{1789, 1809, kBye}));
    EXPECT_EQ(count(0x2F00), 1);
}

TEST_F(KabuPeddler, CustomersAreRememberedByPlayerNumber) {
    shopper(0);
    Ev_KabuPeddler_actor* s = seller();
    ASSERT_NE(s, nullptr);
    // A record is found by player number but must also match the player id, so 0xF001 in slot 0 is
    // greeted as new although 0xF000 was known there.
    struct Step {
        u8 player_no;
        u16 player_id;
        s32 greeting;
    } steps[] = {
        {0, 0xF000, 1789}, {0, 0xF000, 1816}, {1, 0xF000, 1789}, {1, 0xF000, 1816},
        {0, 0xF001, 1789},  // another player in slot 0
        {4, 0xF002, 1789}, {4, 0xF002, 1816},
    };
    for (const Step& st : steps) {
        SCOPED_TRACE(testing::Message() << int(st.player_no) << " " << std::hex << st.player_id);
        common_data.player_no = st.player_no;
        me().personal_id.player_id = st.player_id;
        ASSERT_TRUE(begin(&s->npc));
        EXPECT_EQ(shown_.front(), st.greeting);
        ASSERT_TRUE(answer(3));
        ASSERT_TRUE(finish());
    }
    EXPECT_EQ(Save_Get(event_save).kabu_peddler[4].player_id, 0xF002);
    // A rebuilt seller still knows them; clearing the records forgets them.
    Actor_delete(&s->npc.actor);
    frame();
    s = seller();
    ASSERT_NE(s, nullptr);
    // The new actor has met nobody, so the greeting 1816 can only come from the saved event
    // records.
    common_data.player_no = 1;
    me().personal_id.player_id = 0xF000;
    ASSERT_TRUE(begin(&s->npc));
    EXPECT_EQ(shown_.front(), 1816);
    ASSERT_TRUE(answer(3));
    ASSERT_TRUE(finish());
    mEv_ClearEventKabuPeddler();
    ASSERT_TRUE(begin(&s->npc));
    EXPECT_EQ(shown_.front(), 1789);
    ASSERT_TRUE(answer(3));
    ASSERT_TRUE(finish());
    common_data.player_no = 0;
}

}  // namespace
