// The shop record's layout, prices and payment, sales and levels, the goods
// picker over small synthetic lists, the rank draw by goods power and the
// daily stock by level and date.
#include "records_fixture.h"

#include "kept_objects.h"

#include "player_records/m_shop.h"
#include "player_records/m_shop_calendar.h"
#include "camera_events/m_event.h"
#include "player_records/m_pockets.h"
#include "player_records/m_item_conv.h"
#include "scripted_rand.h"
#include "libcq/qrand.h"
#include "pc_main.h"
#include "pi_test.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>
#include "player_records/m_private_types.h"

extern u16 mSP_ftr_list_a[113], mSP_ftr_list_b[114], mSP_ftr_list_c[113], mSP_ftr_list_special[1];
extern u16 mSP_cloth_list_a[72], mSP_cloth_list_b[72], mSP_cloth_list_c[72];
extern u16 mSP_binsen_list_a[21], mSP_binsen_list_b[21], mSP_binsen_list_c[21], mSP_binsen_list_train[1];
extern u16 mSP_carpet_list_a[16], mSP_carpet_list_b[16], mSP_carpet_list_c[16];
extern u16 mSP_wall_list_a[16], mSP_wall_list_b[16], mSP_wall_list_c[16];
extern u16 mSP_diary_list_a[6], mSP_diary_list_b[6], mSP_diary_list_c[7];
extern u16 mSP_ftr_list_lottery[40], mSP_ftr_list_event[76];

namespace {

// Fills a list with n distinct items from first on, zero-terminated.
template <size_t N>
void fill(u16 (&list)[N], u16 first, s32 n, s32 step = 1) {
    std::memset(list, 0, sizeof(list));
    for (s32 i = 0; i < n && i < static_cast<s32>(N) - 1; i++) list[i] = static_cast<u16>(first + i * step);
}

class Shop : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        common_data.now_private = me;
        set_shop(2, 0);
        common_data.goods_power = 0;
        kept_.keep(mSP_ftr_list_a, mSP_ftr_list_b, mSP_ftr_list_c, mSP_binsen_list_a, mSP_binsen_list_b,
                   mSP_binsen_list_c, mSP_cloth_list_a, mSP_cloth_list_b, mSP_cloth_list_c, mSP_carpet_list_a,
                   mSP_carpet_list_b, mSP_carpet_list_c, mSP_wall_list_a, mSP_wall_list_b, mSP_wall_list_c,
                   mSP_diary_list_a, mSP_diary_list_b, mSP_diary_list_c, mSP_ftr_list_lottery, mSP_ftr_list_event);
        // Lists A, B, C hold goods of the ranks' own ranges: A 0x1000, B 0x1400, C 0x1800.
        fill(mSP_ftr_list_a, 0x1000, 112, 4);
        fill(mSP_ftr_list_b, 0x1400, 113, 4);
        fill(mSP_ftr_list_c, 0x1800, 112, 4);
        fill(mSP_binsen_list_a, 0x2000, 20);
        fill(mSP_binsen_list_b, 0x2040, 20);
        fill(mSP_binsen_list_c, 0x2080, 20);
        fill(mSP_cloth_list_a, 0x2400, 71);
        fill(mSP_cloth_list_b, 0x2450, 71);
        fill(mSP_cloth_list_c, 0x24A0, 71);
        fill(mSP_carpet_list_a, 0x2600, 15);
        fill(mSP_carpet_list_b, 0x2610, 15);
        fill(mSP_carpet_list_c, 0x2620, 15);
        fill(mSP_wall_list_a, 0x2700, 15);
        fill(mSP_wall_list_b, 0x2710, 15);
        fill(mSP_wall_list_c, 0x2720, 15);
        fill(mSP_diary_list_a, 0x2B00, 5);
        fill(mSP_diary_list_b, 0x2B05, 5);
        fill(mSP_diary_list_c, 0x2B0A, 6);
        for (u8& p : Save_Get(shop).goods_priority) p = 36;  // A rank 0, B rank 1, C rank 2
    }
    // Puts the shop at noon of a plain day (state 2) or in the middle of a
    // bargain sale from 11:00 to 15:00 (state 6), knocked open or not.
    static void set_shop(s32 state, s32 forced) {
        common_data.shop_forced_open = static_cast<u8>(forced);
        mEv_EventOFF(0);
        common_data.time.now_time.hour = 12;
        if (state != 6) return;
        mEv_EventON(0);
        lbRTC_time start = common_data.time.now_time, end = common_data.time.now_time;
        start.hour = 11;
        end.hour = 15;
        u8* data = Save_Get(event_save).special_event.data;
        std::memcpy(data, &start, 8);
        std::memcpy(data + 8, &end, 8);
        ASSERT_EQ(mSP_ShopOpen(), 6);
    }
    static void set_date(u16 year, u8 month, u8 day) {
        common_data.time.now_time = {0, 0, 12, day, 0, month, year};
    }
    Private_info* me = nullptr;
    pi_test::KeptObjects kept_;
};

}  // namespace

TEST_F(Shop, RecordSitsInTheTownImageLittleEndian) {
    Shop_info& s = Save_Get(shop);
    s.goods[0] = 0x1234;
    s.sales_sum = 0x01020304;
    s.flags = 0x0123;
    const u8* image = reinterpret_cast<const u8*>(&common_data.save.save);
    EXPECT_EQ(image[140012 + 22], 0x34);
    EXPECT_EQ(image[140012 + 23], 0x12);
    EXPECT_EQ(image[140012 + 192], 0x04);
    EXPECT_EQ(image[140012 + 195], 0x01);
    EXPECT_EQ(image[140012 + 188], 0x23);
    EXPECT_EQ(mSP_level_of(&s), 3);
    EXPECT_EQ(mSP_tool_series(&s), 9);
}

TEST_F(Shop, BasePricesAndShopPrices) {
    Save_Set(town_fruit, 0x2802);
    common_data.time.now_time.year = 2002;
    const struct {
        u16 item;
        u32 base, sell, back;
        s32 state, forced;
    } cases[] = {
        {0x2E00, 2002, 2002, 500, 2, 0},    // a lucky bag costs the year
        {0x2800, 2000, 2000, 500, 2, 0},    // a foreign fruit
        {0x2802, 400, 400, 100, 2, 0},      // the town's own fruit
        {0x2516, 600, 480, 150, 6, 0},      // a shell during the bargain sale
        {0x2405, 0, 0, 0, 6, 0},            // cloth prices come with the game data
        {0x2301, 600, 720, 105, 2, 1},      // knocked open: x1.2 and x0.7
        {0x2607, 1980, 1900, 346, 6, 1},    // both: 1980 x 0.8 = 1584, x 1.2 = 1900
        {0x2080 + 22, 0, 0, 0, 2, 0},       // paper type 22 costs nothing
        {0x2000 + 64 * 2 + 3, 120, 120, 30, 2, 0},  // three sheets of 40
        {0x2A45, 20, 20, 5, 2, 0},          // music 69 costs 20
        {0x2A46, 40, 40, 10, 2, 0},         // music 70 costs 40
        {0x2A7C, 40, 40, 10, 2, 0},         // music 124 costs 40
        {0x2A7D, 20, 20, 5, 2, 0},          // music 125 costs 20
        {0x2D2B, 45000, 45000, 11250, 2, 0},
        {0x2D34, 0, 0, 0, 2, 0},            // past the insect table
        {0x251E, 500, 500, 125, 2, 0},
        {0x2900, 60, 60, 15, 2, 0},
        {0x2B0F, 860, 860, 215, 2, 0},
        {0x2266, 4, 4, 1, 2, 0},
        {0x2267, 1200, 1200, 300, 2, 0},
        {0x4000, 0, 0, 0, 2, 0},
    };
    for (const auto& c : cases) {
        set_shop(c.state, c.forced);
        EXPECT_EQ(mSP_ItemNo2ItemPrice(c.item), c.base) << std::hex << c.item;
        EXPECT_EQ(mSP_ItemNo2ItemPrice_Vora(c.item), c.sell) << std::hex << c.item;
        EXPECT_EQ(mSP_ItemNo2ItemPrice_TakeBack(c.item), c.back) << std::hex << c.item;
    }
    set_shop(6, 1);
    ftr_price_table[5] = 1000;
    EXPECT_EQ(mSP_ItemNo2ItemPrice(0x1014), 1000u);
    set_shop(6, 0);
    EXPECT_EQ(mSP_ItemNo2ItemPrice_Vora(0x1014), 800u);
    set_shop(2, 1);
    EXPECT_EQ(mSP_ItemNo2ItemPrice_Vora(0x1014), 1200u);
    EXPECT_EQ(mSP_ItemNo2ItemPrice_TakeBack(0x1014), 175u);
    ftr_price_table[5] = 0;
}

TEST_F(Shop, PaymentTakesWalletThenBagsSmallestFirst) {
    struct Case {
        const char* what;
        u32 wallet;
        std::vector<u16> bags;
        u32 price;
        s32 can, paid;
        u32 wallet_after;
        s32 bags_left;
    } cases[] = {
        {"wallet covers", 5000, {0x2100}, 1500, 1, 1, 3500, 1},
        {"wallet exactly", 1500, {}, 1500, 1, 1, 0, 0},
        {"bags 100, 1,000, 10,000 for 1,500 from 200", 200, {0x2101, 0x2103, 0x2100}, 1500, 1, 1, 9800, 0},
        {"only the bags needed", 0, {0x2100, 0x2100, 0x2102}, 1500, 1, 1, 500, 1},
        {"bag of 30,000", 100, {0x2102}, 20000, 1, 1, 10100, 0},
        {"short by one", 100, {0x2103, 0x2100}, 1201, 0, 0, 100, 2},
        {"nothing at all", 0, {}, 1, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) mPr_SetPossessionItem(me, i, 0, 0);
        me->money = c.wallet;
        for (size_t i = 0; i < c.bags.size(); i++) mPr_SetPossessionItem(me, static_cast<s32>(i), c.bags[i], 0);
        EXPECT_EQ(mSP_money_check(c.price), c.can) << c.what;
        EXPECT_EQ(mSP_get_sell_price(c.price), c.paid) << c.what;
        EXPECT_EQ(me->money, c.wallet_after) << c.what;
        s32 left = 0;
        for (u16 it : me->pockets) left += (it >= 0x2100 && it <= 0x2103) ? 1 : 0;
        EXPECT_EQ(left, c.bags_left) << c.what;
    }
    // A bag under another pocket condition is not money to spend.
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) mPr_SetPossessionItem(me, i, 0, 0);
    me->money = 0;
    mPr_SetPossessionItem(me, 0, 0x2101, 2);
    EXPECT_EQ(mSP_money_check(100), 0);
    EXPECT_EQ(mSP_get_sell_price(100), 0);
    EXPECT_EQ(me->pockets[0], 0x2101);
}

TEST_F(Shop, SalesCapsAndEarnedLevels) {
    Shop_info& s = Save_Get(shop);
    const struct {
        u8 level;
        u32 start, add, sum;
    } caps[] = {{0, 0, 30000, 25000}, {1, 20000, 80000, 90000}, {2, 0, 300000, 240000}, {3, 0, 300000, 300000},
                {0, 24000, 999, 24999}};
    for (const auto& c : caps) {
        mSP_set_level(&s, c.level);
        s.sales_sum = c.start;
        mSP_PlusSales(c.add);
        EXPECT_EQ(mSP_GetSalesSum(), c.sum) << int(c.level);
    }
    const struct {
        u32 sum;
        s32 visitor, level;
    } levels[] = {{24999, 0, 0}, {25000, 0, 1}, {89999, 1, 1}, {90000, 0, 2}, {250000, 0, 2}, {240000, 1, 3}};
    for (const auto& c : levels) {
        s.sales_sum = c.sum;
        s.visitor = c.visitor;
        EXPECT_EQ(mSP_GetRealShopLevel(), c.level) << c.sum << " visitor " << c.visitor;
    }
    s.sales_sum = 250000;
    s.visitor = 0;
    mSP_set_level(&s, 2);
    EXPECT_EQ(mSP_RenewShopLevel(), 0);
    common_data.player_no = 4;
    EXPECT_EQ(mSP_SetNewVisitor(), 1);
    EXPECT_EQ(mSP_RenewShopLevel(), 1);
    EXPECT_EQ(mSP_GetShopLevel(), 3);
    common_data.player_no = 0;
    EXPECT_EQ(mSP_SetNewVisitor(), 0);
    EXPECT_STREQ(mSP_ShopStatus2String(6), "OpnEv");
    EXPECT_STREQ(mSP_ShopStatus2String(7), "hahaha");
}

// The rank drawn for selector 8: below bound 2 rank 2, below bound 1 rank 1.
TEST_F(Shop, RankDrawFollowsGoodsPower) {
    const struct {
        s16 power;
        s32 r0, r1, r2;  // percentages of ranks 0, 1, 2
    } cases[] = {{-30, 90, 5, 5}, {0, 60, 35, 5}, {50, 10, 35, 55}};
    for (const auto& c : cases) {
        common_data.goods_power = c.power;
        EXPECT_EQ(mSP_GetGoodsPercent(0), c.r0);
        EXPECT_EQ(mSP_GetGoodsPercent(1), c.r1);
        EXPECT_EQ(mSP_GetGoodsPercent(2), c.r2);
        std::map<s32, s32> seen;
        for (s32 d = 0; d < 100; d++) {
            scripted_rand::Script rand{(d + 0.5f) / 100.0f, 0.0f};
            u16 item = 0;
            mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, mSP_KIND_FTR, 8, 0);
            seen[(item - 0x1000) / 0x400]++;
        }
        EXPECT_EQ(seen[0], c.r0) << c.power;
        EXPECT_EQ(seen[1], c.r1) << c.power;
        EXPECT_EQ(seen[2], c.r2) << c.power;
    }
}

// The rank draws over a fine grid of draws, single precision as the game
// computes them, against a numpy model: the grid puts draws on every bound,
// where a double-precision product would truncate one lower.
TEST_F(Shop, RankDrawsMatchTheFloatModel) {
    const s16 powers[] = {-30, -1, 0, 1, 17, 50};
    std::ostringstream cmd;
    cmd << "'" << pi_test::python() << "' '" << pi_test::tools_dir() << "/shop_rank_oracle.py'";
    for (s16 p : powers) cmd << " " << p;
    const pi_test::CommandResult r = pi_test::run_command(cmd.str());
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    for (s16 p : powers) {
        std::string line;
        ASSERT_TRUE(std::getline(lines, line));
        const size_t tally_at = line.find(':');
        const size_t ranks_at = line.find(':', tally_at + 1);
        ASSERT_NE(ranks_at, std::string::npos) << line;
        const std::string ranks = line.substr(ranks_at + 2);
        ASSERT_EQ(ranks.size(), 1000u) << p;
        std::istringstream tally(line.substr(tally_at + 1, ranks_at - tally_at - 1));
        s32 want[3] = {};
        tally >> want[0] >> want[1] >> want[2];
        common_data.goods_power = p;
        s32 got[3] = {};
        for (s32 k = 0; k < 1000; k++) {
            scripted_rand::Script rand{static_cast<f32>(k) / 1000.0f, 0.0f};
            u16 item = 0;
            mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, mSP_KIND_FTR, 8, 0);
            const s32 rank = (item - 0x1000) / 0x400;
            ASSERT_TRUE(rank >= 0 && rank <= 2) << std::hex << item;
            got[rank]++;
            EXPECT_EQ(rank, ranks[k] - '0') << "power " << p << " draw " << k;
        }
        for (s32 n = 0; n < 3; n++) {
            EXPECT_EQ(got[n], want[n]) << "power " << p << " rank " << n;
            EXPECT_EQ(mSP_GetGoodsPercent(n) * 10, want[n]) << "power " << p << " rank " << n;
        }
    }
}

TEST_F(Shop, PickerListsAndRepeats) {
    u16 out[6];
    // A selector whose slot holds no list for the kind draws from list A.
    mSP_SelectRandomItem_New(nullptr, out, 1, nullptr, 0, mSP_KIND_CLOTH, 5, 0);
    EXPECT_GE(out[0], 0x2400);
    EXPECT_LT(out[0], 0x2450);
    // An empty list yields nothing.
    for (s32 sel : {14, 22}) {
        std::memset(out, 0xAB, sizeof(out));
        mSP_SelectRandomItem_New(nullptr, out, 3, nullptr, 0, mSP_KIND_FTR, sel, 0);
        EXPECT_EQ(out[0] | out[1] | out[2], 0) << sel;
    }
    mSP_SelectRandomItem_New(nullptr, out, 2, nullptr, 0, mSP_KIND_BINSEN, 4, 0);
    EXPECT_EQ(out[0] | out[1], 0);
    // Selectors 0-2 read the list holding that rank.
    Save_Get(shop).goods_priority[mSP_KIND_FTR] = 9;  // A rank 1, B rank 2, C rank 0
    mSP_SelectRandomItem_New(nullptr, out, 1, nullptr, 0, mSP_KIND_FTR, 0, 0);
    EXPECT_EQ(out[0] & 0xFC00, 0x1800);
    mSP_SelectRandomItem_New(nullptr, out, 1, nullptr, 0, mSP_KIND_FTR, 2, 0);
    EXPECT_EQ(out[0] & 0xFC00, 0x1400);
    // Draws are distinct and avoid the exclude list and the rare goods.
    Save_Get(shop).rare_goods = 0x2B01;
    const u16 exclude[2] = {0x2B02, 0x2B03};
    mSP_SelectRandomItem_New(nullptr, out, 2, exclude, 2, mSP_KIND_DIARY, 0, 0);
    std::vector<u16> got(out, out + 2);
    EXPECT_NE(got[0], got[1]);
    for (u16 g : got) EXPECT_TRUE(g == 0x2B00 || g == 0x2B04) << std::hex << g;
    // More than a list holds: items repeat instead of looping.
    mSP_SelectRandomItem_New(nullptr, out, 6, nullptr, 0, mSP_KIND_DIARY, 0, 0);
    for (u16 g : out) EXPECT_TRUE(g >= 0x2B00 && g <= 0x2B04) << std::hex << g;
}

TEST_F(Shop, PickerOfRepeatsGivesUpOnASlot) {
    // Five entries of one item: a second distinct one never comes.
    fill(mSP_diary_list_a, 0x2B00, 5, 0);
    u16 out[2] = {0xFFFF, 0xFFFF};
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    mSP_SelectRandomItem_New(nullptr, out, 2, nullptr, 0, mSP_KIND_DIARY, 0, 0);
    const std::string log = testing::internal::GetCapturedStdout();
    g_pc_verbose = verbose;
    EXPECT_EQ(out[0], 0x2B00);
    EXPECT_EQ(out[1], 0) << "the slot stays empty";
    EXPECT_NE(log.find("[PC] shop:"), std::string::npos);
}

TEST_F(Shop, ClothDrawsAllSeasonAndTheSeasonsBlock) {
    const struct {
        u8 month, day;
        s32 season;
    } seasons[] = {{1, 5, 4}, {2, 24, 4}, {2, 25, 1}, {5, 26, 1}, {5, 27, 2}, {8, 27, 3}, {11, 26, 3}, {11, 27, 4}, {12, 1, 4}};
    for (const auto& c : seasons) EXPECT_EQ(mSP_get_cloth_season(c.month, c.day), c.season) << int(c.month) << "/" << int(c.day);
    // Summer (season 2): the block after the 32 all-season and 10 spring cloths.
    set_date(2003, 7, 1);
    const struct {
        f32 r;
        u16 item;
    } draws[] = {{0.0f, 0x2400}, {31.5f / 43, 0x2400 + 31}, {32.5f / 43, 0x2400 + 42}, {42.5f / 43, 0x2400 + 52}};
    for (const auto& d : draws) {
        scripted_rand::Script rand{d.r};
        u16 item = 0;
        mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, mSP_KIND_CLOTH, 0, 0);
        EXPECT_EQ(item, d.item) << d.r;
    }
}

TEST_F(Shop, StockByLevelAndDate) {
    Shop_info& s = Save_Get(shop);
    auto count_of = [&](u16 lo, u16 hi) {
        s32 n = 0;
        for (u16 g : s.goods) n += (g >= lo && g <= hi) ? 1 : 0;
        return n;
    };
    // 29 Nov 2002, the day after the fourth Thursday: lucky bags.
    set_date(2002, 11, 29);
    mSP_set_level(&s, 3);
    mSP_ExchangeLineUp_BrevikMalloc();
    EXPECT_EQ(count_of(0x2E00, 0x2E00), 18);
    EXPECT_EQ(count_of(0x1000, 0x1FFF), 5);
    EXPECT_EQ(count_of(0x2400, 0x24FF), 5);
    EXPECT_EQ(count_of(0x2000, 0x20FF), 0) << "no stationery on that day";
    EXPECT_EQ(count_of(0x2204, 0x2223), 1) << "one umbrella after the bags";
    EXPECT_EQ(s.lucky_bag_count, 0);
    EXPECT_NE(s.rare_goods, 0);
    EXPECT_EQ(s.exchange_day.day, 29);
    // The last day of the month: the lottery, no stock.
    set_date(2002, 11, 30);
    mSP_ExchangeLineUp_BrevikMalloc();
    EXPECT_EQ(count_of(1, 0xFFFF), 0);
    // 24 December, a one-furniture shop: a Christmas piece.
    set_date(2002, 12, 24);
    mSP_set_level(&s, 0);
    s.sales_sum = 0;
    mSP_ExchangeLineUp_BrevikMalloc();
    EXPECT_TRUE(s.goods[0] == 0x1EFC || s.goods[0] == 0x1EC8) << std::hex << s.goods[0];
    EXPECT_EQ(s.rare_goods, 0) << "no rare goods below level 2";
    EXPECT_EQ(count_of(0x2200, 0x2203), 1) << "one tool kind at low sales";
    EXPECT_EQ(count_of(0x225C, 0x225C), 1) << "crackers instead of the seed";
    EXPECT_EQ(count_of(0x2900, 0x2900), 0) << "and no sapling";
    // 25 December keeps its draws.
    set_date(2002, 12, 25);
    mSP_ExchangeLineUp_BrevikMalloc();
    EXPECT_TRUE(s.goods[0] >= 0x1000 && s.goods[0] < 0x1C00) << std::hex << s.goods[0];
    // The tool series advances at levels 2 and 3 and wraps after 11.
    set_date(2003, 3, 10);
    mSP_set_level(&s, 2);
    mSP_set_tool_series(&s, 11);
    mSP_ExchangeLineUp_BrevikMalloc();
    EXPECT_EQ(count_of(0x222D + 11, 0x222D + 11), 1);
    EXPECT_EQ(mSP_tool_series(&s), 12);
    mSP_ExchangeLineUp_BrevikMalloc();
    EXPECT_EQ(count_of(0x222D, 0x222D), 1) << "above 11 starts again at 0";
    EXPECT_EQ(mSP_tool_series(&s), 1);
    EXPECT_EQ(count_of(0x2901, 0x2901), 1);
    EXPECT_EQ(count_of(0x2900, 0x2900), 1);
    EXPECT_EQ(count_of(0x2902, 0x290A), 3);
    EXPECT_EQ(count_of(0x2B00, 0x2B0F), 1) << "a diary from level 2";
    mSP_set_level(&s, 1);
    mSP_set_tool_series(&s, 4);
    mSP_ExchangeLineUp_BrevikMalloc();
    EXPECT_EQ(mSP_tool_series(&s), 4) << "level 1 has no series";
}

// A new town's shop: a rank permutation drawn for each of the five kinds,
// the record set up afresh at level 0, then the first renewal's stock and
// lottery, although the record left before claimed today's stock was made.
// Two seeds draw two different sets of ranks.
TEST_F(Shop, NewTownShopDrawsItsRanksThenMakesTheFirstStock) {
    static const u8 kPermutations[] = {36, 24, 33, 18, 6, 9};
    fill(mSP_ftr_list_lottery, 0x1100, 39, 4);
    Shop_info& s = Save_Get(shop);
    set_date(2026, 11, 1);
    std::vector<std::vector<u8>> ranks;
    for (u32 seed : {1u, 20261101u}) {
        std::memset(s.goods, 0, sizeof s.goods);
        s.goods[0] = s.goods[38] = 0x2E00;
        s.lottery_goods[0] = 0x2E00;
        s.sales_sum = 90000;
        s.lucky_bag_count = 3;
        s.visitor = 1;
        s.flags = 0x0F;
        s.exchange_day = common_data.time.now_time;
        s.personal_id.land_id = 0x1234;
        sqrand(seed);
        mSP_ShopGameStartCt(nullptr);
        for (u8 p : s.goods_priority)
            EXPECT_NE(std::find(std::begin(kPermutations), std::end(kPermutations), p), std::end(kPermutations)) << +p;
        ranks.emplace_back(std::begin(s.goods_priority), std::end(s.goods_priority));
        EXPECT_EQ(mSP_level_of(&s), 0);
        EXPECT_EQ(s.flags & 0x14, 0x10) << "renewed, no renewal leaflet";
        EXPECT_EQ(s.sales_sum, 0u);
        EXPECT_EQ(s.lucky_bag_count, 0) << "no lucky bags left from before";
        EXPECT_EQ(s.visitor, 0);
        EXPECT_TRUE(mPr_NullCheckPersonalID(&s.personal_id));
        EXPECT_EQ(s.exchange_day.day, 1);
        EXPECT_EQ(s.exchange_day.month, 11);
        EXPECT_EQ(s.renewal_day.month, 10) << "the month before the first renewal";
        EXPECT_EQ(s.goods[0] >> 12, 1) << std::hex << s.goods[0] << ": the day's furniture comes first";
        EXPECT_EQ(s.goods[38], 0);
        for (u16 g : s.lottery_goods) EXPECT_EQ(g & 0xFF00, 0x1100) << std::hex << g;
    }
    EXPECT_NE(ranks[0], ranks[1]);
    // The ranks themselves: each kind's draw picks one of all six
    // permutations (a draw over five would never give the last, 9, and
    // would map the others' draws elsewhere).
    EXPECT_EQ(ranks[0], (std::vector<u8>{24, 33, 18, 6, 36}));
    EXPECT_EQ(ranks[1], (std::vector<u8>{33, 33, 24, 9, 18}));
}

TEST_F(Shop, FishingPresentPrefersUncollectedFurniture) {
    fill(mSP_ftr_list_lottery, 0x1100, 3, 4);  // indexes 64, 65, 66
    fill(mSP_ftr_list_event, 0x1200, 2, 4);    // indexes 128, 129
    mPr_set_collect_bit(reinterpret_cast<u8*>(me->ftr_collect), 64);
    mPr_set_collect_bit(reinterpret_cast<u8*>(me->ftr_collect), 66);
    const struct {
        std::vector<f32> draws;
        u16 item;
    } cases[] = {
        {{0.01f, 0.0f}, 0x1104},  // odd: the one uncollected lottery piece
        {{0.02f, 0.6f}, 0x1204},  // even: the second uncollected event piece
    };
    for (const auto& c : cases) {
        scripted_rand::Script rand(c.draws);
        EXPECT_EQ(mSP_SelectFishingPresent(0), c.item);
    }
    for (s32 i : {65, 128, 129}) mPr_set_collect_bit(reinterpret_cast<u8*>(me->ftr_collect), i);
    {
        scripted_rand::Script rand{0.02f, 0.03f, 0.5f};  // all collected: odd second draw, lottery list
        EXPECT_EQ(mSP_SelectFishingPresent(0), 0x1104);
    }
    EXPECT_EQ(mSP_RandomOneFossilSelect(1), 0x1F38) << "no piece of that birth";
}

TEST_F(Shop, LotteryAndBargainGoods) {
    fill(mSP_ftr_list_lottery, 0x1100, 39, 4);
    mSP_MakeLotteryList();
    Shop_info& s = Save_Get(shop);
    EXPECT_NE(s.lottery_goods[0], s.lottery_goods[1]);
    EXPECT_NE(s.lottery_goods[0], s.lottery_goods[2]);
    for (u16 g : s.lottery_goods) EXPECT_EQ(g & 0xFF00, 0x1100);

    u8* data = Save_Get(event_save).special_event.data;
    const u16 featured[2] = {0x2405, 0x2406};
    std::memcpy(data + 16, featured, 4);
    const s32 kind = 2;
    std::memcpy(data + 28, &kind, 4);
    mSP_set_level(&s, 1);
    mSP_MakeBargainGoods();
    EXPECT_EQ(s.event_goods[0], 0x2405);
    EXPECT_EQ(s.event_goods[1], 0x2406);
    s32 cloth = 0, crackers = 0, umbrellas = 0, furniture = 0;
    for (u16 g : s.event_goods) {
        cloth += (g >= 0x2400 && g <= 0x24FE) ? 1 : 0;
        crackers += g == 0x225C ? 1 : 0;
        umbrellas += (g >= 0x2204 && g <= 0x2223) ? 1 : 0;
        furniture += ((g >> 12) == 1 || (g >> 12) == 3) ? 1 : 0;
    }
    EXPECT_EQ(cloth, 2) << "the featured kind is not added again";
    EXPECT_EQ(crackers, 4);
    EXPECT_EQ(umbrellas, 1);
    EXPECT_EQ(furniture, 2 + 1) << "two bargain furniture and one balloon";
}
