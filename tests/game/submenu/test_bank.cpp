// The bank: deposits and withdrawals within the wallet, pockets and balance
// limits, and the commit that lays the carried money out again.
#include "menu_bench.h"
#include "menu_window_trace.h"

#include "player_records/m_private.h"
#include "submenu/m_bank_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include "player_records/m_private_types.h"

// Drives the bank menu through frames of button input and checks the overlay's working amounts and
// the player's record. A test fills in money, balance and pockets first, then calls open(),
// because the overlay takes its starting carry and limits from the record. Presses move sums
// between carry and balance inside the overlay; START writes them back and B drops them, so the
// record is read after the menu has closed. The layout of sacks is also tested directly on a bare
// record, and the drawing is read back as text, using the models declared here as names.
extern Gfx bank_model_before[];
extern Gfx tyo_win_w1T_model[];
extern Gfx tyo_win_w2T_model[];
extern Gfx tyo_win_w3T_model[];
extern Gfx tyo_win_w4T_model[];
extern Gfx tyo_win_w5T_model[];
extern Gfx tyo_win_w6T_model[];
extern Gfx tyo_win_w7T_model[];
extern Gfx tyo_win_w8T_model[];
extern Gfx tyo_win_w9T_model[];
extern Gfx tyo_win_w10T_model[];
extern Gfx tyo_win_wakuT_model[];
extern Gfx tyo_win_fukiT_model[];
extern Gfx tyo_win_iconT_model[];
extern Gfx tyo_win_moji1_model[];
extern Gfx tyo_win_moji2T_model[];
extern Gfx tyo_win_moji3T_model[];

namespace {

using menu_bench::MenuBench;

class Bank : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        // Tests that set only the carried money rely on this zero: after 50,000 is paid in they
        // expect a balance of exactly 50,000.
        priv()->bank = 0;
    }
    void TearDown() override {
        priv()->bank = 0;
        close_bench();
    }
    // Opening takes several frames, so this steps the game until the bank overlay exists and its
    // menu has reached the play state, giving up after 60 frames. The null tests come first in the
    // condition because menu_info can be read only once ovl() is there.
    void open() {
        mSM_open_submenu(submenu(), mSM_OVL_BANK, 0, 0);
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->bank_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_BANK].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_NE(ovl()->bank_ovl, nullptr);
    }
    // The second frame, without the button, separates two presses of the same button, so that a
    // loop of presses counts as many steps and not as one long hold.
    void press(u16 b) {
        frame(b);
        frame();
    }
    s32 count(u16 s) const { return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), s)); }
    Bank_Overlay* bn() { return ovl()->bank_ovl; }
    // With an ordinary item in each pocket there is no room for a sack; tests then empty chosen
    // pockets to set how much can be carried.
    void fill_pockets(u16 item) {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv()->pockets[i] = item;
    }
};

// Each press up moves 10,000 from the carry to the balance, so five of them use up the 50,000
// exactly.
TEST_F(Bank, DepositsStopWhenTheCarriedMoneyIsGone) {
    priv()->money = 50000;
    open();
    press(BUTTON_DRIGHT);  // the 10,000 digit
    for (s32 i = 0; i < 5; i++) press(BUTTON_DUP);
    EXPECT_EQ(bn()->carry, 0);
    EXPECT_EQ(bn()->balance, 50000);
    // Sounds of the five good deposits are dropped, so the count below belongs to the sixth press
    // alone.
    recorder_.sounds.clear();
    press(BUTTON_DUP);
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
    press(BUTTON_START);
    run_until_closed(60);
    EXPECT_EQ(priv()->bank, 50000u);
    EXPECT_EQ(priv()->money, 0u);
}

// With no pocket free the wallet's 99,999 is the whole limit. The cursor starts on the 100,000
// digit, so a full step would overshoot and is cut to 99,999, leaving 500,000 - 99,999 = 400,001.
// Further presses must change nothing.
TEST_F(Bank, WithdrawingWithFullPocketsStopsAtTheWalletLimit) {
    fill_pockets(0x2A07);
    priv()->money = 0;
    priv()->bank = 500000;
    open();
    EXPECT_EQ(bn()->max_carry, 99999);
    for (s32 i = 0; i < 20; i++) press(BUTTON_DDOWN);
    EXPECT_EQ(bn()->carry, 99999);
    EXPECT_EQ(bn()->balance, 400001);
}

TEST_F(Bank, TheCountStopsOnceAtTheStartingAmount) {
    priv()->money = 5000;
    priv()->bank = 20000;
    open();
    press(BUTTON_DRIGHT);
    press(BUTTON_DRIGHT);  // 1,000
    // Three deposits of 1,000 take the carry from 5,000 to 2,000 and so put it below the starting
    // amount.
    for (s32 i = 0; i < 3; i++) press(BUTTON_DUP);
    EXPECT_EQ(bn()->carry, 2000);
    press(BUTTON_DLEFT);  // 10,000
    // A full step would give 12,000 and jump over the starting 5,000. The count halts there once,
    // with the difference back at 0 and the balance at 20,000.
    press(BUTTON_DDOWN);
    EXPECT_EQ(bn()->carry, 5000);
    EXPECT_EQ(bn()->difference, 0);
    EXPECT_EQ(bn()->balance, 20000);
    press(BUTTON_DDOWN);
    EXPECT_EQ(bn()->carry, 15000) << "past the start the full step again";
}

// Five empty pockets at 30,000 each and a full wallet make 150,000 + 99,999 = 249,999, so the
// balance is exactly the most this player can carry.
TEST_F(Bank, ACommitFillsEmptyPocketsWithTheLargestSacks) {
    fill_pockets(0x2A07);
    for (s32 i = 10; i < 15; i++) priv()->pockets[i] = 0;
    priv()->money = 0;
    priv()->bank = 249999;
    open();
    press(BUTTON_DRIGHT);
    // The loops press more often than the digits need; the assertion on the carry below fixes the
    // sum that the commit starts from.
    for (s32 i = 0; i < 30; i++) press(BUTTON_DDOWN);
    for (s32 i = 0; i < 4; i++) press(BUTTON_DRIGHT);
    for (s32 i = 0; i < 30; i++) press(BUTTON_DDOWN);
    press(BUTTON_DLEFT);
    for (s32 i = 0; i < 10; i++) press(BUTTON_DDOWN);
    press(BUTTON_DLEFT);
    for (s32 i = 0; i < 10; i++) press(BUTTON_DDOWN);
    press(BUTTON_DLEFT);
    for (s32 i = 0; i < 10; i++) press(BUTTON_DDOWN);
    ASSERT_EQ(bn()->carry, 249999);
    press(BUTTON_START);
    run_until_closed(60);
    // The wallet holds 99,999, which leaves 150,000 for five pockets, so each must get the 30,000
    // sack, 0x2102.
    for (s32 i = 10; i < 15; i++) EXPECT_EQ(priv()->pockets[i], 0x2102) << i;
    EXPECT_EQ(priv()->money, 99999u);
    EXPECT_EQ(priv()->bank, 0u);
}

// The deposit press comes before B, so this covers leaving after input and not just a menu opened
// and shut.
TEST_F(Bank, BLeavesTheRecordAsItWas) {
    priv()->money = 1234;
    priv()->bank = 10;
    open();
    press(BUTTON_DUP);
    press(BUTTON_B);
    run_until_closed(60);
    EXPECT_EQ(priv()->money, 1234u);
    EXPECT_EQ(priv()->bank, 10u);
}

TEST(BankLayout, SacksTurnIntoLargerOnesBeforeEmptyPocketsAreUsed) {
    static Private_info priv;
    // The record is static and keeps its contents if the test is repeated in one process, so it is
    // zeroed at the start.
    std::memset(&priv, 0, sizeof(priv));
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv.pockets[i] = 0x2A07;
    priv.pockets[2] = 0x2103;  // 100
    priv.pockets[4] = 0x2100;  // 1,000
    priv.pockets[6] = 0;
    // Turning the two small sacks into 30,000 each holds 60,000, and the other 90,000 fits in the
    // wallet, so the empty pocket 6 is not touched.
    ASSERT_TRUE(mBN_lay_out_carry(&priv, 150000));
    EXPECT_EQ(priv.pockets[2], 0x2102);
    EXPECT_EQ(priv.pockets[4], 0x2102);
    EXPECT_EQ(priv.pockets[6], 0) << "two sacks of 30,000 were enough";
    EXPECT_EQ(priv.money, 90000u);
    // Less carried than the sacks hold: the smallest go first.
    priv.pockets[2] = 0x2103;
    priv.pockets[4] = 0x2101;
    priv.money = 0;
    // The sacks hold 100 + 10,000 = 10,100, which is 50 too much. Dropping the 100 leaves 10,000
    // in pocket 4 and 50 for the wallet.
    ASSERT_TRUE(mBN_lay_out_carry(&priv, 10050));
    EXPECT_EQ(priv.pockets[2], 0);
    EXPECT_EQ(priv.pockets[4], 0x2101);
    EXPECT_EQ(priv.money, 50u);
    // More than the wallet and pockets can hold: nothing changes.
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv.pockets[i] = 0x2A07;
    priv.money = 7;
    // One more than the wallet's 99,999, with no pocket free or holding a sack.
    EXPECT_FALSE(mBN_lay_out_carry(&priv, 100000));
    EXPECT_EQ(priv.money, 7u);
    EXPECT_EQ(priv.pockets[0], 0x2A07);
}

// The window at its place: the mode, the tile four times the scroll against
// it kept within a byte, the ten panel pieces and the frame, the balloon,
// icon and caption, then the two labels: "in" dimmed while the carry has
// grown, "out" while it has shrunk.
TEST_F(Bank, TheWindowAndItsLabelsDimmedByTheCarry) {
    priv()->money = 5000;
    open();
    const menu_dl_trace::Names names = {
        {bank_model_before, "bank_model_before"},
        {tyo_win_w1T_model, "tyo_win_w1T_model"},
        {tyo_win_w2T_model, "tyo_win_w2T_model"},
        {tyo_win_w3T_model, "tyo_win_w3T_model"},
        {tyo_win_w4T_model, "tyo_win_w4T_model"},
        {tyo_win_w5T_model, "tyo_win_w5T_model"},
        {tyo_win_w6T_model, "tyo_win_w6T_model"},
        {tyo_win_w7T_model, "tyo_win_w7T_model"},
        {tyo_win_w8T_model, "tyo_win_w8T_model"},
        {tyo_win_w9T_model, "tyo_win_w9T_model"},
        {tyo_win_w10T_model, "tyo_win_w10T_model"},
        {tyo_win_wakuT_model, "tyo_win_wakuT_model"},
        {tyo_win_fukiT_model, "tyo_win_fukiT_model"},
        {tyo_win_iconT_model, "tyo_win_iconT_model"},
        {tyo_win_moji1_model, "tyo_win_moji1_model"},
        {tyo_win_moji2T_model, "tyo_win_moji2T_model"},
        {tyo_win_moji3T_model, "tyo_win_moji3T_model"}};
    // The scroll of -70 and -100 set below gives the tile: 4 x 70 = 280, less 256, is 24, and 4 x
    // 100 = 400, less 256, is 144.
    const std::vector<std::string> head = {"mtx 4,-2", "bank_model_before", "seg 8 tile 24,144", "tyo_win_w1T_model", "tyo_win_w2T_model", "tyo_win_w3T_model", "tyo_win_w4T_model", "tyo_win_w5T_model", "tyo_win_w6T_model", "tyo_win_w7T_model", "tyo_win_w8T_model", "tyo_win_w9T_model", "tyo_win_w10T_model",
                                           "tyo_win_wakuT_model", "tyo_win_fukiT_model", "tyo_win_iconT_model",
                                           "tyo_win_moji1_model"};
    struct Case {
        const char* what;
        s32 carry;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {"as it started", 5000,
         {"prim 165,50,50,255", "env 255,255,255,255", "tyo_win_moji2T_model", "prim 20,205,20,255",
          "env 255,255,255,255", "tyo_win_moji3T_model", "mtx 0,0 scale 0.1,0.1"}},
        {"more carried", 5001,
         {"prim 100,80,80,255", "env 165,155,155,255", "tyo_win_moji2T_model", "prim 20,205,20,255",
          "env 255,255,255,255", "tyo_win_moji3T_model", "mtx 0,0 scale 0.1,0.1"}},
        {"less carried", 4999,
         {"prim 165,50,50,255", "env 255,255,255,255", "tyo_win_moji2T_model", "prim 70,95,70,255",
          "env 155,165,155,255", "tyo_win_moji3T_model", "mtx 0,0 scale 0.1,0.1"}},
    };
    Menu_info* info = &ovl()->menu_info[mSM_OVL_BANK];
    for (const Case& c : cases) {
        info->position[0] = 4.0f;
        info->position[1] = -2.0f;
        ovl()->bg_scroll[0] = -70.0f;
        ovl()->bg_scroll[1] = -100.0f;
        // The carry is set directly, one either side of the 5,000 the menu opened with, so a
        // difference of a single unit must already dim a label.
        bn()->carry = c.carry;
        // Starts an empty display list, so the trace holds this case's drawing alone. The whole
        // trace is compared, and an extra or misplaced command fails too.
        graph_setup_double_buffer(&graph_class);
        mBN_set_dl(submenu(), play());
        std::vector<std::string> want = head;
        want.insert(want.end(), c.labels.begin(), c.labels.end());
        EXPECT_EQ(menu_window_trace::read(graph_class, names), want) << c.what;
    }
}

}  // namespace
