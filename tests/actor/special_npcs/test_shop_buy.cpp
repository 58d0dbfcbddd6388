// The shop buying from the player: pocket sets and answers against a second
// model of the offer and the payout (classes, counts, sums, the 99,999 rule,
// money bags, paper stacks, turnips, wrapped and refused slots).
#include "actor/special_npcs/ac_shop_master.h"
#include "records_fixture.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "player_records/m_kabu_types.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

// Paper numbers carry two things: each step of 0x40 adds a sheet and the low six bits hold the
// design. 0x2083 is 0x2000 + 2 * 0x40 + 3, so three sheets of design 3, while 0x2005 is one sheet
// of design 5 and must not be counted with the design 3 stacks.
enum : u16 {
    SHIRT = 0x2400,     // 1,000 bells: the shop pays 250
    COAT = 0x2402,      // 8,000 bells: 2,000
    RAG = 0x2401,       // no price
    PAPER1 = 0x2003,    // design 3, one sheet: 10 a sheet
    PAPER2 = 0x2043,
    PAPER3 = 0x2083,
    PAPER4 = 0x20C3,
    OTHER_PAPER = 0x2005,
    TURNIP10 = 0x2F00,
    TURNIP100 = 0x2F02,
    SPOILED = 0x2F03,
    STRANGE_TURNIP = 0x2F05,
    BAG = 0x2102,
};

// One pocket slot as a case describes it. run_case copies cond straight into pocket_cond, so the
// numbers must be the ones the shop code itself reads there, not an encoding private to the test.
struct Slot {
    u16 item;
    u8 cond;
};
// One row of input for both sides: the test drives the shop code with it and also writes it out as
// a text line for the Python model. A new field therefore has to be added to run_case, to the
// written line and to the script that reads it.
struct BuyCase {
    const char* name;
    u32 wallet;
    s32 weekday;
    std::vector<Slot> pockets;  // the rest empty
    // Each pair is an item number and the pocket index it was picked from. The entry {0, 0} is
    // still an entry, so the "nothing" case runs with select_num 1 rather than with an empty list.
    std::vector<std::pair<u16, u8>> select;
    // Read by the C++ side when the answer class is aNSC_BUY_PIECES; the other classes have no
    // such question, and their rows just carry "all".
    const char* pieces;  // "all" or "one"
    bool accept;
};

// Pads up to the full pocket count so that no empty slot remains. The list is taken by value, so
// the caller's copy stays as it was, and a head that is already full comes back unchanged.
std::vector<Slot> fill(std::vector<Slot> head, u16 item) {
    while (head.size() < mPr_POCKETS_NUM) head.push_back({item, 0});
    return head;
}

// Must reach both sides: SetUp writes it into every entry of the price schedule and the test hands
// it to the model as turnip=. A price given to one side alone would make the turnip sums differ.
const s32 kTurnipPrice = 600;

// A name is written unquoted into a line whose fields are separated by spaces, so it must not
// contain one. As an example of what a row sets up, coats_all_rich adds five coats at 2,000 to
// 98,000, which makes 108,000 and forces part of the payout into a money bag.
std::vector<BuyCase> cases() {
    // With bags in all the other slots, the slot the shirt leaves is the one place where a bag can
    // go.
    const std::vector<Slot> full_of_bags = fill({{SHIRT, 0}}, BAG);
    return {
        {"one_shirt", 1000, 3, {{SHIRT, 0}}, {{SHIRT, 0}}, "all", true},
        {"one_shirt_declined", 1000, 3, {{SHIRT, 0}}, {{SHIRT, 0}}, "all", false},
        {"nothing", 1000, 3, {{SHIRT, 0}}, {{0, 0}}, "all", true},
        {"refused", 1000, 3, {{SHIRT, 2}}, {{SHIRT, 0}}, "all", true},
        {"worthless", 1000, 3, {{RAG, 0}}, {{RAG, 0}}, "all", true},
        {"wallet_99998_plus_250", 99998, 3, {{SHIRT, 0}}, {{SHIRT, 0}}, "all", true},
        {"wallet_99748_plus_250", 99748, 3, {{SHIRT, 0}}, {{SHIRT, 0}}, "all", true},
        {"wallet_99749_plus_250", 99749, 3, {{SHIRT, 0}}, {{SHIRT, 0}}, "all", true},
        {"five_shirts_all", 1000, 3, {{SHIRT, 0}, {SHIRT, 0}, {SHIRT, 0}, {SHIRT, 0}, {SHIRT, 0}}, {{SHIRT, 2}}, "all", true},
        {"five_shirts_one", 1000, 3, {{SHIRT, 0}, {SHIRT, 0}, {SHIRT, 0}, {SHIRT, 0}, {SHIRT, 0}}, {{SHIRT, 2}}, "one", true},
        {"coats_all_rich", 98000, 3, {{COAT, 0}, {COAT, 0}, {COAT, 0}, {COAT, 0}, {COAT, 0}}, {{COAT, 0}}, "all", true},
        {"coats_with_present", 1000, 3, {{COAT, 1}, {COAT, 0}, {COAT, 0}, {COAT, 8}}, {{COAT, 1}}, "all", true},
        {"coats_with_present_one", 1000, 3, {{COAT, 1}, {COAT, 0}, {COAT, 0}}, {{COAT, 1}}, "one", true},
        {"coats_with_refused", 1000, 3, {{COAT, 2}, {COAT, 0}, {COAT, 8}}, {{COAT, 1}}, "all", true},
        {"shirt_bag_into_its_own_slot", 99998, 3, full_of_bags, {{SHIRT, 0}}, "all", true},
        {"turnips_no_room", 90000, 3, fill({{TURNIP100, 0}}, BAG), {{TURNIP100, 0}}, "all", true},
        {"coats_no_room", 99000, 3, fill({{COAT, 0}, {COAT, 0}}, BAG), {{COAT, 0}}, "all", true},
        {"paper_3_and_2_all", 1000, 3, {{PAPER3, 0}, {PAPER2, 0}}, {{PAPER3, 0}}, "all", true},
        {"paper_3_and_2_one", 1000, 3, {{PAPER3, 0}, {PAPER2, 0}}, {{PAPER3, 0}}, "one", true},
        {"paper_single_sheet", 1000, 3, {{PAPER1, 0}, {OTHER_PAPER, 0}}, {{PAPER1, 0}}, "all", true},
        {"paper_4_one", 1000, 3, {{PAPER4, 0}}, {{PAPER4, 0}}, "one", true},
        {"paper_wrapped_skipped", 1000, 3, {{PAPER1, 1}, {PAPER2, 0}, {PAPER1, 8}}, {{PAPER2, 1}}, "one", true},
        {"paper_refused_skipped", 1000, 3, {{PAPER1, 2}, {PAPER3, 0}, {PAPER2, 0}}, {{PAPER3, 1}}, "all", true},
        {"paper_each_condition", 1000, 3, {{PAPER1, 0}, {PAPER2, 1}, {PAPER3, 2}, {PAPER4, 8}}, {{PAPER4, 3}}, "all", true},
        {"paper_one_bag_full", 99995, 3, fill({{PAPER2, 0}}, BAG), {{PAPER2, 0}}, "one", true},
        {"paper_one_bag_room", 99995, 3, fill({{PAPER2, 0}, {0, 0}}, BAG), {{PAPER2, 0}}, "one", true},
        {"paper_all_bag", 99990, 3, {{PAPER1, 0}, {PAPER3, 0}}, {{PAPER1, 0}}, "all", true},
        {"turnips_sunday", 1000, 0, {{TURNIP100, 0}}, {{TURNIP100, 0}}, "all", true},
        {"turnips_weekday", 1000, 3, {{TURNIP100, 0}}, {{TURNIP100, 0}}, "all", true},
        {"turnips_three_bundles", 1000, 3, {{TURNIP100, 0}, {TURNIP100, 0}, {TURNIP100, 0}}, {{TURNIP100, 0}}, "all", true},
        {"turnips_bags", 90000, 3, {{TURNIP100, 0}, {TURNIP100, 0}, {TURNIP100, 0}}, {{TURNIP100, 0}}, "all", true},
        {"turnips_bags_one", 90000, 3, {{TURNIP100, 0}, {TURNIP100, 0}}, {{TURNIP100, 0}}, "one", true},
        {"spoiled", 1000, 3, {{SPOILED, 0}}, {{SPOILED, 0}}, "all", true},
        {"past_the_bundles", 1000, 3, {{STRANGE_TURNIP, 0}}, {{STRANGE_TURNIP, 0}}, "all", true},
        {"several_some_value", 1000, 3, {{SHIRT, 0}, {RAG, 0}, {TURNIP10, 0}}, {{RAG, 1}, {SHIRT, 0}, {TURNIP10, 2}}, "all", true},
        {"several_none_of_value", 1000, 3, {{RAG, 0}, {RAG, 0}}, {{RAG, 0}, {RAG, 1}}, "all", true},
        {"several_strange_turnip", 1000, 3, {{RAG, 0}, {STRANGE_TURNIP, 0}}, {{RAG, 0}, {STRANGE_TURNIP, 1}}, "all", true},
        {"several_bags", 97000, 3, {{COAT, 0}, {COAT, 0}, {SHIRT, 0}}, {{COAT, 0}, {COAT, 1}, {SHIRT, 2}}, "all", true},
        {"several_turnips_many_bags", 99000, 3, {{TURNIP100, 0}, {TURNIP100, 0}}, {{TURNIP100, 0}, {TURNIP100, 1}}, "all", true},
        {"paper_design_0", 1000, 3, {{0x2000, 0}, {0x2040, 0}, {0x20FF, 0}}, {{0x2000, 0}}, "all", true},
        {"several_declined", 97000, 3, {{COAT, 0}, {COAT, 0}}, {{COAT, 0}, {COAT, 1}}, "all", false},
    };
}

class ShopBuy : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        // The shop code also reads the current player through common_data, so this has to point at
        // the same record that the tests pass in directly.
        common_data.now_private = &priv;
        // The table is indexed by the clothes number from 0x2400 up: entry 0 is SHIRT, entry 1 is
        // RAG and entry 2 is COAT. The shop pays a quarter, so 1,000 gives 250 and 8,000 gives
        // 2,000, and the zero makes RAG worthless.
        cloth_price_table[0] = 1000;
        cloth_price_table[1] = 0;
        cloth_price_table[2] = 8000;
        mSP_set_level(mSP_GetShopInfo(), 3);
        for (u16& p : Save_Get(kabu_price_schedule).price) p = kTurnipPrice;
        common_data.shop_forced_open = 0;
    }
    void TearDown() override {
        // The price table is a global that outlives the fixture, so the entries are put back to
        // zero for whichever test runs next.
        cloth_price_table[0] = cloth_price_table[1] = cloth_price_table[2] = 0;
        RecordsTest::TearDown();
    }
    Private_info priv{};
};

// Lower case without prefix or padding, so an empty slot prints as "0". The model's lines are
// compared as plain text, which makes this exact form part of the format. Four digits and the
// terminator fit easily into the buffer.
std::string hex(u16 v) {
    char b[8];
    std::snprintf(b, sizeof b, "%x", v);
    return b;
}

// Runs the flow a player's answers take through the pure steps.
std::string run_case(const BuyCase& c, Private_info* priv) {
    // The cases share one Private_info, so what an earlier sale left in the slots has to go before
    // the new pockets are laid in. The loop below relies on a case having no more entries than
    // there are slots.
    std::memset(priv->pockets, 0, sizeof priv->pockets);
    std::memset(priv->pocket_cond, 0, sizeof priv->pocket_cond);
    for (size_t s = 0; s < c.pockets.size(); s++) {
        priv->pockets[s] = c.pockets[s].item;
        priv->pocket_cond[s] = c.pockets[s].cond;
    }
    priv->money = c.wallet;
    common_data.time.now_time.weekday = static_cast<u8>(c.weekday);
    // The takings keep growing from case to case, so the report gives the difference and not the
    // total.
    const u32 sales_before = mSP_GetSalesSum();

    Shop_clerk_actor clerk{};
    for (size_t e = 0; e < c.select.size(); e++) clerk.select_list[e] = {c.select[e].first, c.select[e].second};
    clerk.select_num = static_cast<s16>(c.select.size());
    // Sorts the selection into a class and fills in the clerk's count. It has to come first,
    // because the later steps work from what it leaves in the clerk.
    const s32 cls = aNSC_check_buy_item(&clerk, priv, c.weekday);
    // Kept before the all-or-one step can change buy_count. Classes without that step report this
    // number.
    const u32 count_found = clerk.buy_count;
    // The dash stays for classes that make no offer; their sum stays 0 as well and nothing is
    // sold.
    std::string r = "-";
    u32 sum = 0;
    if (cls == aNSC_BUY_PIECES) aNSC_buy_all_or_one(&clerk, std::string(c.pieces) == "one" ? 1 : 0);
    if (cls == aNSC_BUY_ONE || cls >= aNSC_BUY_PIECES) {
        // aNSC_buy_accept is not handed the sum, so it is stored in the clerk first. It is worked
        // out after the all-or-one choice because one sheet and the whole stack give different
        // amounts.
        sum = clerk.buy_sum = aNSC_buy_price_sum(&clerk);
        // A declined offer never reaches aNSC_buy_accept; the fixed "2" is the answer the model
        // prints for it.
        r = c.accept ? std::to_string(aNSC_buy_accept(&clerk, priv)) : "2";
    }
    std::ostringstream out;
    out << c.name << " class=" << cls << " count=" << (cls == aNSC_BUY_PIECES ? clerk.buy_count : count_found)
        << " sum=" << sum << " r=" << r << " wallet=" << priv->money << " sales=" << mSP_GetSalesSum() - sales_before
        << " pockets=";
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) {
        out << (s ? "," : "") << hex(priv->pockets[s]) << ":" << static_cast<int>(priv->pocket_cond[s]);
    }
    return out.str();
}

TEST_F(ShopBuy, PocketSetsAndAnswersMatchTheModel) {
    const std::vector<BuyCase> all = cases();
    const std::string input = ::testing::TempDir() + "shop_buy_cases.txt";
    {
        // The inner block closes the stream, and so flushes the file, before the script is started
        // on it.
        std::ofstream f(input);
        for (const BuyCase& c : all) {
            // The model gets the prices the shop pays, already quartered and already multiplied by
            // the sheets: 0x20FF is a stack of four at 10 a sheet, hence 40.
            f << c.name << " wallet=" << c.wallet << " turnip=" << kTurnipPrice << " weekday=" << c.weekday
              << " prices=" << hex(SHIRT) << ":250," << hex(COAT) << ":2000," << hex(PAPER1) << ":10," << hex(PAPER2)
              << ":20,2000:10,2040:20,20ff:40," << hex(PAPER3) << ":30," << hex(PAPER4) << ":40," << hex(OTHER_PAPER) << ":10 pockets=";
            for (s32 s = 0; s < mPr_POCKETS_NUM; s++) {
                // Slots past the end of a short list are written as 0:0, so every line has the
                // full number of slots and matches the cleared pockets in run_case.
                const Slot sl = s < static_cast<s32>(c.pockets.size()) ? c.pockets[s] : Slot{0, 0};
                f << (s ? "," : "") << hex(sl.item) << ":" << static_cast<int>(sl.cond);
            }
            f << " select=";
            for (size_t e = 0; e < c.select.size(); e++) {
                f << (e ? "," : "") << hex(c.select[e].first) << ":" << static_cast<int>(c.select[e].second);
            }
            f << " pieces=" << c.pieces << " accept=" << (c.accept ? 1 : 0) << "\n";
        }
    }
    const pi_test::CommandResult model = pi_test::run_command("'" + pi_test::python() + "' '" +
                                                              pi_test::tools_dir() + "/shop_buy_oracle.py' < '" +
                                                              input + "'");
    ASSERT_EQ(model.status, 0) << model.output;
    std::istringstream lines(model.output);
    for (const BuyCase& c : all) {
        std::string want;
        // The model answers one line per case in the same order. Stopping at a missing line keeps
        // the later cases from being reported one by one as differences.
        ASSERT_TRUE(std::getline(lines, want)) << c.name;
        EXPECT_EQ(run_case(c, &priv), want);
    }
}

// Cases the model shares with the code are pinned by hand as well.
TEST_F(ShopBuy, WalletNeverReaches99999) {
    // r is 1 when the whole sum went into the wallet and 0 when a bag was paid. In the first row
    // 99,998 + 250 is 100,248; a bag takes 30,000 of it, 70,248 stays, and the bag lands in the
    // slot the shirt has just left.
    struct Case {
        u32 wallet;
        u16 item;
        u32 wallet_after;
        s32 r;
        u16 slot0;
    } cases[] = {
        {99998, SHIRT, 99998 + 250 - 30000, 0, BAG},  // 99,998 + 250: a bag
        {99748, SHIRT, 99998, 1, 0},                  // exactly 99,998 stays
        {99749, SHIRT, 69999, 0, BAG},                // 99,999 never stays
    };
    for (const Case& c : cases) {
        std::memset(priv.pockets, 0, sizeof priv.pockets);
        priv.pockets[0] = c.item;
        priv.money = c.wallet;
        Shop_clerk_actor clerk{};
        clerk.select_list[0] = {c.item, 0};
        clerk.select_num = 1;
        ASSERT_EQ(aNSC_check_buy_item(&clerk, &priv, 3), aNSC_BUY_ONE);
        clerk.buy_sum = aNSC_buy_price_sum(&clerk);
        EXPECT_EQ(aNSC_buy_accept(&clerk, &priv), c.r) << c.wallet;
        EXPECT_EQ(priv.money, c.wallet_after) << c.wallet;
        EXPECT_EQ(priv.pockets[0], c.slot0) << c.wallet;
    }
}

// An undone paper sale (a bag due, the stack only shrinks, no empty slot)
// leaves wallet, pockets and the shop's takings as they were.
TEST_F(ShopBuy, UndoneSaleAddsNothing) {
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) priv.pockets[s] = BAG;
    priv.pockets[4] = PAPER3;
    // One sheet brings 10, and 99,995 + 10 is over 99,998, so a bag is due. Three sheets become
    // two, slot 4 stays taken, and the bag has nowhere to go, which gives result 3.
    priv.money = 99995;
    const u32 sales = mSP_GetSalesSum();
    Shop_clerk_actor clerk{};
    clerk.select_list[0] = {PAPER3, 4};
    clerk.select_num = 1;
    ASSERT_EQ(aNSC_check_buy_item(&clerk, &priv, 3), aNSC_BUY_PIECES);
    // The 1 picks a single sheet. Selling the whole stack would empty slot 4 and make room for the
    // bag, so the undo would not be reached.
    aNSC_buy_all_or_one(&clerk, 1);
    clerk.buy_sum = aNSC_buy_price_sum(&clerk);
    EXPECT_EQ(clerk.buy_sum, 10u);
    EXPECT_EQ(aNSC_buy_accept(&clerk, &priv), 3);
    EXPECT_EQ(priv.money, 99995u);
    EXPECT_EQ(priv.pockets[4], PAPER3);
    EXPECT_EQ(mSP_GetSalesSum(), sales);
}

// Many rows sit on the edge of a category: 0x24FE still has type 2 and 0x24FF, one further, gives
// 0. Numbers past the last entry of a category must give 0 and not run on into a neighbouring one,
// and so must 0x1000 and 0x3000.
TEST(ShopBuyUnits, UnitTypesByCategoryAndPastTheRows) {
    struct Case {
        u16 item;
        u8 type;
    } cases[] = {
        {0x2000, 1}, {0x20FF, 1}, {0x2103, 6}, {0x2104, 0}, {0x2200, 3}, {0x222D, 0}, {0x2238, 0},
        {0x2239, 3}, {0x2244, 0}, {0x225C, 0}, {0x2267, 0}, {0x2266, 3}, {0x2268, 0}, {0x232F, 5},
        {0x2330, 0}, {0x24FE, 2}, {0x24FF, 0}, {0x251E, 3}, {0x2530, 0}, {0x2644, 1}, {0x2745, 0},
        {0x2805, 3}, {0x2806, 0}, {0x2808, 0}, {0x2901, 7}, {0x2902, 6}, {0x290B, 0}, {0x2A8B, 1},
        {0x2A8C, 0}, {0x2B0F, 9}, {0x2B10, 0}, {0x2C5F, 1}, {0x2C60, 0}, {0x2D34, 5}, {0x2D35, 0},
        {0x2E01, 6}, {0x2E02, 0}, {0x2F03, 4}, {0x2F04, 0}, {0x1000, 0}, {0x3000, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(aNSC_unit_type(c.item), c.type) << std::hex << c.item;
}

TEST(ShopBuyUnits, RoomForBags) {
    Private_info p{};
    for (s32 s = 0; s < mPr_POCKETS_NUM; s++) p.pockets[s] = BAG;
    p.pockets[0] = 0;
    // One slot is empty and freed counts the slots the sale itself will give up. A bag is needed
    // for every 30,000 until at most 99,998 is left: 129,998 needs one, 129,999 needs two. 189,999
    // less three bags is still 99,999, so it takes four, and the empty slot plus three freed ones
    // just suffice.
    struct Case {
        u32 wallet, freed;
        s32 ok;
    } cases[] = {
        {99998, 0, 1}, {99999, 0, 1}, {129998, 0, 1}, {129999, 0, 0}, {129999, 1, 1}, {189999, 2, 0}, {189999, 3, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(aNSC_check_money_overflow(&p, c.wallet, c.freed), c.ok) << c.wallet << " freed " << c.freed;
    }
}

}  // namespace
