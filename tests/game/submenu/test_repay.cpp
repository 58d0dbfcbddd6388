// The loan repayment: the amount's limits, paying from the wallet and the
// bags smallest first, and a shortfall that pays nothing.
#include "menu_bench.h"
#include "menu_window_trace.h"

#include "player_records/m_private.h"
#include "submenu/m_repay_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include "player_records/m_private_types.h"

// Tests repayment through the window, with button presses, and through mRP_pay alone on a bare
// record. In the window the pad changes an amount held between zero and a maximum, and START pays
// it from the wallet and the money bags in the pockets. The payment is read from the player's
// record after the window has closed. The last test calls the draw function directly and compares
// its display list.
extern Gfx fkm_win_mode[];
extern Gfx fkm_win_model[];

namespace {

using menu_bench::MenuBench;

class Repay : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override {
        // Cleared while the bench is still open, so that no debt is carried into the next test.
        priv()->loan = 0;
        close_bench();
    }
    void open() {
        mSM_open_submenu(submenu(), mSM_OVL_REPAY, 0, 0);
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->repay_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_REPAY].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_NE(ovl()->repay_ovl, nullptr);
    }
    // The second frame has no button held, so that repeated calls count as separate presses.
    void press(u16 b) {
        frame(b);
        frame();
    }
    s32 count(u16 s) const { return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), s)); }
    Repay_Overlay* rp() { return ovl()->repay_ovl; }
};

TEST_F(Repay, TheAmountStopsAtTheMoneyAtHandAndWrappedBagsDoNotCount) {
    priv()->loan = 50000;
    priv()->money = 2000;
    priv()->pockets[3] = 0x2102;  // 30,000
    priv()->pockets[5] = 0x2101;  // 10,000, wrapped
    // Marks pocket 5 as wrapped. The money at hand is then 2,000 + 30,000 = 32,000, which is under
    // the loan and so becomes the maximum.
    priv()->pocket_cond[5] = 1;
    open();
    EXPECT_EQ(rp()->money_all, 32000u);
    EXPECT_EQ(rp()->amount_max, 32000u);
    press(BUTTON_DRIGHT);  // the 10,000 digit
    for (s32 i = 0; i < 3; i++) press(BUTTON_DUP);
    EXPECT_EQ(rp()->amount, 30000u);
    // 30,000 + 10,000 would pass the maximum, so the amount stops at 32,000 instead of refusing
    // the step.
    press(BUTTON_DUP);
    EXPECT_EQ(rp()->amount, 32000u);
    recorder_.sounds.clear();
    // Already at the maximum: the amount stays and the refusal sound is played once.
    press(BUTTON_DUP);
    EXPECT_EQ(rp()->amount, 32000u);
    EXPECT_EQ(count(0x1003), 1);
    EXPECT_EQ(rp()->loan_left, 18000u);
    EXPECT_EQ(rp()->money_left, 0u);
    press(BUTTON_START);
    run_until_closed(60);
    EXPECT_EQ(priv()->loan, 18000u);
    EXPECT_EQ(priv()->money, 0u);
    EXPECT_EQ(priv()->pockets[3], 0);
    EXPECT_EQ(priv()->pockets[5], 0x2101) << "the wrapped bag is not spent";
}

TEST_F(Repay, DownBelowTheStepGoesToZeroAndAtZeroRefuses) {
    priv()->loan = 5000;
    priv()->money = 5000;
    open();
    // The cursor starts on the 100,000 digit, so five steps right reach the last one.
    for (s32 i = 0; i < 5; i++) press(BUTTON_DRIGHT);  // the 1 digit
    press(BUTTON_DUP);
    press(BUTTON_DUP);
    press(BUTTON_DLEFT);
    press(BUTTON_DLEFT);  // the 100 digit
    EXPECT_EQ(rp()->amount, 2u);
    // The step of 100 is larger than the amount of 2, and the amount is unsigned, so it has to
    // stop at 0 and not wrap.
    press(BUTTON_DDOWN);
    EXPECT_EQ(rp()->amount, 0u);
    recorder_.sounds.clear();
    press(BUTTON_DDOWN);
    EXPECT_EQ(count(0x1003), 1);
    press(BUTTON_START);
    run_until_closed(60);
    EXPECT_EQ(priv()->loan, 5000u) << "nothing paid";
    EXPECT_EQ(priv()->money, 5000u);
}

TEST(RepayPayment, SmallestBagsFirstAndTheChangeStaysInTheWallet) {
    static Private_info priv;
    std::memset(&priv, 0, sizeof(priv));
    priv.money = 2000;
    priv.pockets[0] = 0x2100;  // 1,000
    priv.pockets[1] = 0x2103;  // 100
    priv.pockets[2] = 0x2101;  // 10,000, not needed
    u32 wallet = 0;
    // The wallet is 500 short. The 100 bag brings it to 2,100 and the 1,000 bag to 3,100, so 600
    // is left and the 10,000 bag stays whole.
    ASSERT_TRUE(mRP_pay(&priv, 2500, &wallet));
    EXPECT_EQ(wallet, 600u);
    EXPECT_EQ(priv.pockets[0], 0);
    EXPECT_EQ(priv.pockets[1], 0);
    EXPECT_EQ(priv.pockets[2], 0x2101);
    // From the wallet alone when it holds enough.
    priv.money = 3000;
    ASSERT_TRUE(mRP_pay(&priv, 3000, &wallet));
    EXPECT_EQ(wallet, 0u);
    EXPECT_EQ(priv.pockets[2], 0x2101);
    // A shortfall changes nothing.
    priv.money = 50;
    // One more than the 50 in the wallet and the 10,000 bag together; the next call asks for
    // exactly their sum and succeeds, leaving nothing.
    EXPECT_FALSE(mRP_pay(&priv, 10051, &wallet));
    EXPECT_EQ(priv.pockets[2], 0x2101);
    ASSERT_TRUE(mRP_pay(&priv, 10050, &wallet));
    EXPECT_EQ(wallet, 0u);
}

// The window at its place over the background, the tile four times the
// scroll against it (in the tile's 11 bits), then the texts.
TEST_F(Repay, TheWindowIsDrawnOverItsDriftingBackground) {
    priv()->loan = 5000;
    priv()->money = 5000;
    open();
    const menu_dl_trace::Names names = {{fkm_win_mode, "fkm_win_mode"}, {fkm_win_model, "fkm_win_model"}};
    struct Case {
        f32 x, y, u, v;
        std::vector<std::string> lines;
    };
    // Scrolls of -10 and -20 give 40 and 80. A scroll of 3.5 gives -14, which wraps in 11 bits to
    // 2048 - 14 = 2034.
    const Case cases[] = {
        {4, -2, -10, -20, {"mtx 4,-2", "fkm_win_mode", "seg 8 tile 40,80", "fkm_win_model", "mtx 0,0 scale 0.1,0.1"}},
        {0, 300, 3.5f, 0, {"mtx 0,300", "fkm_win_mode", "seg 8 tile 2034,0", "fkm_win_model", "mtx 0,0 scale 0.1,0.1"}},
    };
    Menu_info* info = &ovl()->menu_info[mSM_OVL_REPAY];
    for (const Case& c : cases) {
        info->position[0] = c.x;
        info->position[1] = c.y;
        ovl()->bg_scroll[0] = c.u;
        ovl()->bg_scroll[1] = c.v;
        // Emptied for each case, so that the count of ten below covers a single draw.
        rec().font_lines.clear();
        graph_setup_double_buffer(&graph_class);
        mRP_set_dl(submenu(), play());
        EXPECT_EQ(menu_window_trace::read(graph_class, names), c.lines) << c.x << "," << c.y;
        EXPECT_EQ(rec().font_lines.size(), 10u) << "title, money, six digits, button, loan";
    }
}

}  // namespace
