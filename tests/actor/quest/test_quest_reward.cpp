// Rewards: the rate by money power, the pay with its two draws, the errand
// and weeds rates, handing bells and items into the wallet and pockets, and
// the shop contest's pay.
#include "records_fixture.h"

#include "actor/quest/ac_quest_manager.h"
#include "player_records/m_pockets.h"
#include "scripted_rand.h"

#include <vector>
#include "player_records/m_private_types.h"

s32 aQMgr_actor_get_rate(s32 power);
s32 aQMgr_actor_get_pay(s32 base);
void aQMgr_actor_get_errand_reward(u8* rates, s32* pay, s32 chain_count);
void aQMgr_actor_get_grass_reward(u8* rates, const u8* definition, s32 weeds);
s32 aQMgr_actor_hand_reward(Quest_work* work);
s32 aQMgr_actor_set_reward_shop(Quest_work* work, u32 price);

namespace {

// money_power and now_private are globals, so the fixture sets both before each test and clears
// the power again afterwards. aQMgr_actor_hand_reward takes no player argument: it pays the
// resident that now_private points to.
class QuestReward : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        common_data.money_power = 0;
    }
    void TearDown() override {
        common_data.money_power = 0;
        RecordsTest::TearDown();
    }
    Private_info* me = nullptr;
};

}  // namespace

TEST_F(QuestReward, RateByMoneyPower) {
    // The rate climbs in straight stretches between fixed points and is cut to a whole number.
    // Power 250 lies halfway between 200 (rate 100) and 300 (rate 370), giving 100 + 135 = 235,
    // and 99 gives 29 where 29.7 was reached.
    const struct {
        s32 power, rate;
    } cases[] = {{-20, 0}, {0, 0}, {99, 29}, {100, 30}, {200, 100}, {250, 235}, {300, 370},
                 {400, 500}, {500, 600}, {600, 660}, {650, 660}, {5000, 666}};
    for (const auto& c : cases) EXPECT_EQ(aQMgr_actor_get_rate(c.power), c.rate) << c.power;
}

TEST_F(QuestReward, PayDrawsSignThenSize) {
    // The percentage is 100 plus the rate, plus or minus ten times the size draw. With rate 370 a
    // base of 500 pays 470 %, or 2350. Fractions are dropped, so 109.9999 % of 1000 gives 1099.
    const struct {
        s16 power;
        f32 sign, size;
        s32 base, pay;
    } cases[] = {
        {0, 0.0f, 0.0f, 1000, 1000},      // f = 100, no power
        {0, 0.2f, 0.5f, 1000, 1050},      // +5 %
        {0, 0.7f, 0.5f, 1000, 950},       // -5 %
        {0, 0.0f, 0.99999f, 1000, 1099},  // just under +10 %
        {0, 0.9f, 0.99999f, 1000, 900},
        {-50, 0.0f, 0.0f, 777, 777},      // a negative power counts as none
        {650, 0.0f, 0.0f, 1000, 7600},    // rate 660: 7.6 times
        {300, 0.0f, 0.0f, 500, 2350},     // rate 370
    };
    for (const auto& c : cases) {
        common_data.money_power = c.power;
        scripted_rand::Script rand{c.sign, c.size};
        EXPECT_EQ(aQMgr_actor_get_pay(c.base), c.pay) << c.power << " " << c.sign << " " << c.size;
        // Both draws are made even when the size comes out as 0. Skipping one would shift later
        // users of the same random sequence.
        EXPECT_EQ(rand.draws(), 2);
    }
}

TEST_F(QuestReward, ErrandAndWeedsRates) {
    // Chain counts 0 to 3 each have their own row, and 9 gives the same result as 4.
    const struct {
        s32 chain;
        u8 kind0, kind1;
        s32 pay;
    } rows[] = {{0, 65, 0, 1000}, {1, 0, 75, 0}, {2, 25, 25, 500}, {3, 50, 0, 750}, {4, 65, 0, 1000}, {9, 65, 0, 1000}};
    for (const auto& r : rows) {
        u8 rates[9];
        // Starting at -1 shows that the pay of 0 for chain 1 is really written.
        s32 pay = -1;
        aQMgr_actor_get_errand_reward(rates, &pay, r.chain);
        EXPECT_EQ(rates[0], r.kind0) << r.chain;
        EXPECT_EQ(rates[1], r.kind1) << r.chain;
        EXPECT_EQ(pay, r.pay) << r.chain;
    }
    const u8 definition[9] = {0, 0, 50, 0, 0, 50, 0, 0, 0};
    // Furniture gets four per weed, up to 100, and the shirt and bells split the rest evenly. Ten
    // weeds give 40, leaving 60 as 30 and 30; from 25 weeds on nothing is left for them.
    const struct {
        s32 weeds;
        u8 furniture, shirt, bells;
    } weeds[] = {{0, 0, 50, 50}, {10, 40, 30, 30}, {24, 96, 2, 2}, {25, 100, 0, 0}, {60, 100, 0, 0}};
    for (const auto& w : weeds) {
        u8 rates[9];
        aQMgr_actor_get_grass_reward(rates, definition, w.weeds);
        EXPECT_EQ(rates[0], w.furniture) << w.weeds;
        EXPECT_EQ(rates[2], w.shirt) << w.weeds;
        EXPECT_EQ(rates[5], w.bells) << w.weeds;
    }
}

TEST_F(QuestReward, HandingBellsAndItems) {
    // The wallet holds at most 99999, and each bag takes 30000 out of the sum. 90000 + 50000 =
    // 140000 needs two bags and leaves 80000. 99999 + 40000 would need two as well, so with one
    // empty pocket the call returns 0 and changes neither wallet nor pockets.
    struct Case {
        const char* what;
        u32 wallet;
        s32 kind, money;
        u16 item;
        s32 item_idx;
        s32 free;  // empty pockets (the first ones)
        s32 handed;
        u32 wallet_after;
        s32 bags;
        s32 item_slot;  // where the item went, -1 nowhere
    } cases[] = {
        {"bells into the wallet", 1000, 5, 5000, 0x2100, -1, 0, 1, 6000, 0, -1},
        {"bells up to the limit", 90000, 5, 9999, 0x2100, -1, 0, 1, 99999, 0, -1},
        {"two bags, one into the named pocket", 90000, 5, 50000, 0x2100, 1, 2, 1, 80000, 2, -1},
        {"too much for one pocket", 99999, 5, 40000, 0x2100, 0, 1, 0, 99999, 0, -1},
        {"just enough for one pocket", 99999, 5, 30000, 0x2100, -1, 1, 1, 99999, 1, -1},
        {"an item into the named pocket", 0, 0, 0, 0x1234, 2, 3, 1, 0, 0, 2},
        {"an item into the first empty pocket", 0, 0, 0, 0x1234, 9, 3, 1, 0, 0, 0},
        {"no empty pocket", 0, 2, 0, 0x2410, 0, 0, 0, 0, 0, -1},
        {"no reward kind", 0, -1, 0, 0x2410, 0, 3, 0, 0, 0, -1},
    };
    for (const Case& c : cases) {
        // The filler 0x2900 differs from the item of every case and from a bag, so neither count
        // below can pick it up.
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) mPr_SetPossessionItem(me, i, i < c.free ? 0 : 0x2900, 0);
        me->money = c.wallet;
        Quest_work w = {};
        w.reward_kind = c.kind;
        w.reward_money = c.money;
        w.reward_item = c.item;
        w.item_idx = c.item_idx;
        EXPECT_EQ(aQMgr_actor_hand_reward(&w), c.handed) << c.what;
        EXPECT_EQ(me->money, c.wallet_after) << c.what;
        s32 bags = 0, slot = -1;
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
            bags += me->pockets[i] == 0x2102 ? 1 : 0;
            if (c.kind != 5 && me->pockets[i] == c.item && slot < 0) slot = i;
        }
        EXPECT_EQ(bags, c.bags) << c.what;
        if (c.kind != 5) { EXPECT_EQ(slot, c.item_slot) << c.what; }
    }
}

TEST_F(QuestReward, ShopContestPayInTens) {
    // The pay is the price times (0.5 + r), cut down to tens: r = 0.99999 gives 1499.99 and so
    // 1490. The return value is 1 while the pay does not exceed the price; 0.50001 is cut back to
    // 1000 and still counts as low.
    const struct {
        f32 r;
        s32 pay, low;
    } cases[] = {{0.0f, 500, 1}, {0.5f, 1000, 1}, {0.50001f, 1000, 1}, {0.51f, 1010, 0}, {0.99999f, 1490, 0}};
    for (const auto& c : cases) {
        Quest_work w = {};
        scripted_rand::Script rand{c.r};
        EXPECT_EQ(aQMgr_actor_set_reward_shop(&w, 1000), c.low) << c.r;
        EXPECT_EQ(w.reward_money, c.pay) << c.r;
        EXPECT_EQ(w.reward_kind, 5);
        EXPECT_EQ(w.reward_item, 0x2100);
    }
}
