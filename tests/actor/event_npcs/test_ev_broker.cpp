// The broker and his tent sale: the outdoor broker's start and words; the
// tent broker's stand, walk or run by distance, the price at four times,
// the purchase table (money with the bags, a free pocket, the third sale
// ending the sale), the goods' descriptions and his words in the tent.
#include "merchant_scene.h"
#include "scripted_rand.h"

#include "actor/event_ctrl/ac_broker_design.h"
#include "actor/event_npcs/ac_ev_broker.h"
#include "actor/event_npcs/ac_merchant.h"
#include "camera_events/m_demo.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"

#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

// Checks the outdoor broker and the tent broker against the two pieces of state they share: the
// sale record with its goods, buyers and end time, and aMRC_visit with the current visit. The tent
// side is tested by setting the record, pointing the actor's good at a spot and calling its
// functions directly. The outdoor side is tested through the start action and the message that the
// same state leads to.
extern Actor_profile actor_profile_45;
extern Actor_profile actor_profile_85;

using namespace merchant_test;

namespace {

// A good whose base price is fixed at 500 without the disc's tables.
constexpr u16 kGood = 0x251E;

class Broker : public MerchantScene {
protected:
    void SetUp() override {
        MerchantScene::SetUp();
        add_special(aEBRK_PROFILE, aEBRK_NPC_ID, actor_profile_45);
        add_special(aEBR2_PROFILE, aEBR2_NPC_ID, actor_profile_85);
        std::memset(aBRD_record(), 0, sizeof(Broker_record));
        // These clears must follow the memset, which would otherwise overwrite the emptied ids
        // with zero bytes.
        mPr_ClearPersonalID(&aBRD_record()->buyer[0]);
        mPr_ClearPersonalID(&aBRD_record()->buyer[1]);
        mPr_ClearPersonalID(&aMRC_visit.broker_visitor);
        aMRC_visit.broker_inside = 0;
        aMRC_visit.broker_bought = 0;
    }
    Ev_Broker2_actor* tent_broker() {
        return reinterpret_cast<Ev_Broker2_actor*>(spawn(aEBR2_PROFILE, aEBR2_NPC_ID, 0.0f, 30.0f));
    }
    std::string free_str(s32 k) {
        return std::string(reinterpret_cast<const char*>(w_->free_str[k].str), w_->free_str[k].len);
    }
};

// Each limit belongs to the faster action: at 59.99 he stands, at exactly 60 he walks, and at
// exactly 90 he runs.
TEST(BrokerMove, StandWalkRun) {
    struct Case {
        f32 d;
        s32 action;
    } cases[] = {{0.0f, 0}, {59.99f, 0}, {60.0f, 1}, {89.99f, 1}, {90.0f, 3}, {500.0f, 3}};
    for (const Case& c : cases) EXPECT_EQ(aEBR2_decide_move(c.d), c.action) << c.d;
}

TEST_F(Broker, APurchase) {
    const u16 good = kGood;
    // Every sum in the table rests on 500 * 4 = 2000, so a different base price stops the test
    // here.
    ASSERT_EQ(mSP_ItemNo2ItemPrice(good), 500u);
    EXPECT_EQ(aEBR2_price(good), 2000u);
    struct Case {
        const char* what;
        u32 wallet;
        std::initializer_list<u16> bags;
        s32 free;
        s32 sold_before;
        s32 msg;
        bool sold;
        // The wallet alone, without bags. With 1,000 in it and a 1,000 bag the price is just met,
        // and both are used up.
        u32 wallet_after;
    } cases[] = {
        {"exactly 2,000", 2000, {}, 15, 0, 1950, true, 0},
        {"1,999: short", 1999, {}, 15, 0, 1952, false, 1999},
        {"1,000 and a 1,000 bag", 1000, {0x2100}, 14, 0, 1950, true, 0},
        {"no free pocket: nothing taken", 9000, {}, 0, 0, 1951, false, 9000},
        {"short and no pocket: the money is told first", 10, {}, 0, 0, 1952, false, 10},
        {"the second sale", 5000, {}, 15, 1, 1950, true, 3000},
        {"the third sale ends it", 5000, {}, 15, 2, 1950, true, 3000},
    };
    Ev_Broker2_actor* t = tent_broker();
    ASSERT_NE(t, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Broker_record* r = aBRD_record();
        r->goods[0] = 0;
        // The actor's good is an index into goods, not an item number. Spot 0 stays empty, so
        // reading the wrong spot would sell nothing.
        r->goods[1] = good;
        r->goods_sold = c.sold_before;
        r->end = {};
        shopper(c.wallet, c.bags, c.free);
        t->good = 1;
        w_->continue_msg_num = -1;
        aMRC_visit.broker_bought = 0;
        // A nonzero hour keeps the present time apart from the zeroed end time; otherwise the
        // check that the sale ended now could pass without anything being written.
        common_data.time.now_time.hour = 15;
        // Both buyers are still filled from earlier cases, so the third sale is checked against a
        // copy and not against empty ids.
        Personal_id before[2];
        std::memcpy(before, r->buyer, sizeof before);
        aEBR2_purchase(t);
        EXPECT_EQ(w_->continue_msg_num, c.msg);
        EXPECT_EQ(count(good), c.sold ? 1 : 0);
        EXPECT_EQ(me().money, c.wallet_after);
        EXPECT_EQ(aMRC_visit.broker_bought, c.sold ? 1 : 0);
        if (!c.sold) {
            EXPECT_EQ(r->goods_sold, c.sold_before);
        } else if (c.sold_before < 2) {
            EXPECT_EQ(r->goods_sold, c.sold_before + 1);
            // The count before the sale is the buyer's index: the first sale fills 0, the second
            // 1. There is no third place, which is why the last sale takes the other branch.
            EXPECT_EQ(mPr_CheckCmpPersonalID(&r->buyer[c.sold_before], &me().personal_id), 1);
            EXPECT_EQ(r->bought[c.sold_before], good);
        } else {
            EXPECT_EQ(r->goods_sold, 3);
            EXPECT_EQ(std::memcmp(&r->end, &common_data.time.now_time, sizeof r->end), 0) << "the sale ends now";
            EXPECT_NE(r->end.hour, 0);
            EXPECT_EQ(std::memcmp(before, r->buyer, sizeof before), 0) << "the third buyer is not recorded";
        }
    }
    // A spot whose good is gone sells nothing.
    aBRD_record()->goods[1] = 0;
    // Money and pockets would allow a sale, so only the empty spot can stop it. The message must
    // stay at -1.
    shopper(9000);
    w_->continue_msg_num = -1;
    aEBR2_purchase(t);
    EXPECT_EQ(w_->continue_msg_num, -1);
    EXPECT_EQ(me().money, 9000u);
}

TEST_F(Broker, GoodsDescribedOnceThenRecalled) {
    const u16 good = kGood;
    aBRD_record()->goods[2] = good;
    Ev_Broker2_actor* t = tent_broker();
    ASSERT_NE(t, nullptr);
    t->good = 2;
    {
        // The first descriptions run from 1939 to 1943 by the draw: 0.0 gives the lowest and 0.99
        // the highest.
        scripted_rand::Script s({0.99f});
        EXPECT_EQ(aEBR2_sell_item_msg(t), 1943);
    }
    EXPECT_EQ(free_str(0), "   2000");
    EXPECT_EQ(aEBR2_sell_item_msg(t), 1953);
    t->good = 0;
    // The same item in another spot still gets a first description, so what was told is remembered
    // by spot and not by item.
    aBRD_record()->goods[0] = good;
    {
        scripted_rand::Script s({0.0f});
        EXPECT_EQ(aEBR2_sell_item_msg(t), 1939) << "each good its own first description";
    }
}

TEST_F(Broker, HisWordsInTheTent) {
    Ev_Broker2_actor* t = tent_broker();
    ASSERT_NE(t, nullptr);
    struct Case {
        s32 sold;
        u8 flags;
        f32 c;
        f32 r3;
        s32 msg;
    } cases[] = {{3, 1, 0.0f, 0.0f, 1954}, {2, 1, 0.0f, 0.0f, 1932}, {2, 1, 0.5f, 0.0f, 1933},
                 {0, 2, 0.0f, 0.0f, 1936}, {0, 2, 0.5f, 0.99f, 1935}, {0, 0, 0.0f, 0.5f, 1934}};
    for (const Case& c : cases) {
        aBRD_record()->goods_sold = c.sold;
        t->msg_flags = c.flags;
        scripted_rand::Script s({c.c, c.r3});
        EXPECT_EQ(aEBR2_message_ctrl_msg(t), c.msg) << c.sold << " " << int(c.flags) << " " << c.c;
    }
}

TEST_F(Broker, OutdoorWordsAndStart) {
    EXPECT_EQ(aEBRK_talk_msg(), 1928);
    aMRC_visit.broker_visitor = me().personal_id;
    EXPECT_EQ(aEBRK_talk_msg(), 1929);
    Broker_record* r = aBRD_record();
    // He is still the visitor as well, so 1930 shows that having bought comes before having
    // visited.
    r->buyer[1] = me().personal_id;
    r->bought[1] = 0x1234;
    EXPECT_EQ(aEBRK_talk_msg(), 1930);
    // With nothing to sell he stays hidden; with goods he waits outside
    // unless he is inside.
    struct Case {
        u16 good;
        s32 inside;
        s32 start;
    } cases[] = {{0, 0, 3}, {0x1000, 0, 0}, {0x1000, 1, 3}};
    for (const Case& c : cases) {
        // The other spots are empty from SetUp, so one good in any place is enough to bring him
        // out.
        r->goods[2] = c.good;
        aMRC_visit.broker_inside = c.inside;
        auto* b = reinterpret_cast<Ev_Broker_actor*>(spawn(aEBRK_PROFILE, aEBRK_NPC_ID, 300.0f, 300.0f));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->start_action, c.start) << c.good << " " << c.inside;
        Actor_delete(&b->npc.actor);
        frame();
    }
}

}  // namespace
