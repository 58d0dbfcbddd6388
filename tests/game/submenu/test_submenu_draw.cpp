// The inventory's normal page as drawn: names, wallet digits and the player
// figure's window, through the font recorder of the menu bench.
#include "menu_bench.h"

#include "field/m_field_conv.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

using menu_bench::MenuBench;

namespace {

class SubmenuDraw : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
    std::vector<std::string> lines_with(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : recorder_.font_lines) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
};

TEST_F(SubmenuDraw, TheWalletShowsItsDigitsWithoutLeadingZerosAndTheNameCentred) {
    std::memcpy(priv()->personal_id.player_name, "Ann   ", 6);
    priv()->money = 305;
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    recorder_.font_lines.clear();
    frame();
    // The page rests at x 0: digits from x 122, 12 apart, at line 102.
    const std::vector<std::string> digits = lines_with("rgb 255,60,0");
    ASSERT_EQ(digits.size(), 3u);
    EXPECT_EQ(digits[0], "3 @146,102 rgb 255,60,0 s0.75");
    EXPECT_EQ(digits[1], "0 @158,102 rgb 255,60,0 s0.75");
    EXPECT_EQ(digits[2], "5 @170,102 rgb 255,60,0 s0.75");
    const std::vector<std::string> name = lines_with("Ann");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0], "Ann    @140,60 rgb 255,255,255 s1") << "shifted by (6 - 3) x 12 x 0.5";
}

TEST_F(SubmenuDraw, AWalletOfNothingStillShowsItsLastDigit) {
    priv()->money = 0;
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    recorder_.font_lines.clear();
    frame();
    const std::vector<std::string> digits = lines_with("rgb 255,60,0");
    ASSERT_EQ(digits.size(), 1u);
    EXPECT_EQ(digits[0], "0 @170,102 rgb 255,60,0 s0.75");
}

TEST_F(SubmenuDraw, LettersOfTheCardSaveAndOutOfRangeSlotsAreNotLetters) {
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    Hand_Overlay* none = nullptr;
    Tag_Overlay* tag = ovl()->tag_ovl;
    ASSERT_NE(tag, nullptr);
    tag->sel_tag = 0;
    tag->tags[0].table = mTG_TABLE_MAIL;
    tag->tags[0].col = 1;
    tag->tags[0].row = 4;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), &priv()->mailbox[9]);
    tag->tags[0].table = mTG_TABLE_MBOX;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), &common_data.now_home->mailbox[9]);
    tag->tags[0].table = mTG_TABLE_CPMAIL;
    tag->tags[0].col = 3;
    tag->tags[0].row = 2;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), nullptr) << "slot 11 is past the ten letters";
    common_data.now_private = nullptr;
    tag->tags[0].table = mTG_TABLE_MAIL;
    tag->tags[0].col = 0;
    tag->tags[0].row = 0;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), nullptr);
    common_data.now_private = &common_data.save.save.private_info[0];
}

}  // namespace

namespace {

class SubmenuFigure : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
};

TEST_F(SubmenuFigure, ShrineTakesOnlyQuestConditions) {
    struct Cond {
        u8 cond;
        bool quest;
    };
    priv()->pockets[5] = 0x2200;
    for (const Cond& c : {Cond{0, false}, Cond{1, false}, Cond{2, true}, Cond{3, false}, Cond{4, true}, Cond{8, true},
                          Cond{0xF4, true}, Cond{0x48, true}, Cond{0x41, false}}) {
        priv()->pocket_cond[5] = c.cond;
        EXPECT_EQ(mSM_check_item_for_shrine1(5) != 0, c.quest) << int(c.cond);
    }
}

TEST_F(SubmenuFigure, CollectionPagesShowCaughtKindsInTheirOrder) {
    mSM_COLLECT_FISH_SET(41);
    mSM_COLLECT_INSECT_SET(40);
    mSM_COLLECT_INSECT_SET(28);
    EXPECT_EQ(mIV_set_collect_itemNo(42, 0), mNT_FishIdx2FishItemNo(41));
    EXPECT_EQ(mIV_set_collect_itemNo(41, 0), 0);
    EXPECT_EQ(mIV_set_collect_itemNo(4, 2), 0x2D00 + 40);
    EXPECT_EQ(mIV_set_collect_itemNo(47, 2), 0x2D00 + 28);
    EXPECT_EQ(mIV_set_collect_itemNo(46, 2), 0);
    EXPECT_EQ(mIV_set_collect_itemNo(48, 2), 0);
}

TEST_F(SubmenuFigure, TheFigureEatsBitesOnceAndStandsAgain) {
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    ASSERT_EQ(ovl()->menu_info[1].proc_status, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(ovl()->pl_main_anime, 0);
    EXPECT_EQ(ovl()->pl_item_kind, 51) << "nothing equipped";
    ovl()->pl_change_req = 3;
    frame();
    EXPECT_EQ(ovl()->pl_main_anime, 3);
    frame();
    EXPECT_EQ(ovl()->pl_change_wait, 5);
    s32 frames = 0;
    while (ovl()->pl_main_anime == 3 && frames < 400) {
        frame();
        frames++;
    }
    EXPECT_EQ(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), 275), 1);
    EXPECT_EQ(ovl()->pl_main_anime, 0);
    EXPECT_EQ(ovl()->pl_change_req, 0);
    EXPECT_GT(frames, 40) << "the reaction plays through before the figure stands";
}

TEST_F(SubmenuFigure, TheFiguresViewIsSetUpAndRestoredOnTheNormalPage) {
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    frame();
    const std::vector<u8> ops = overlay_opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), 0xDC), 2) << "the figure's viewport, then the menu's again";
    // Slid far left the figure is not drawn.
    ovl()->menu_info[1].position[0] = -200.0f;
    mSM_submenu_draw(submenu(), play());
    graph_setup_double_buffer(&graph_class);
    mSM_submenu_draw(submenu(), play());
    const std::vector<u8> off = overlay_opcodes();
    EXPECT_EQ(std::count(off.begin(), off.end(), 0xDC), 0);
}

}  // namespace
