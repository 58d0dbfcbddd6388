// The inventory's normal page as drawn: names, wallet digits and the player
// figure's window, through the font recorder of the menu bench.
#include "menu_bench.h"
#include "menu_window_trace.h"

#include "field/m_field_conv.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_submenu_draw.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Drives the submenu through the menu bench and compares what it leaves behind: text lines,
// sounds, opcodes and named display-list commands. The drawing tests open menu 1, run 25 frames so
// that the page comes to rest, and then draw from fresh records or buffers, so that one drawing is
// judged apart from those before it. Other tests write the player's records or the tag's fields
// and call a lookup directly, with no drawing. The arrays declared below serve as addresses, which
// the frame traces turn into names.
extern Gfx mIV_part_frame[3][32];
extern Gfx mIV_base_frame[3][32];
extern mSM_icon_tex mIV_scroll_set[3];
extern Gfx mIV_bg_model[];
extern Gfx mIV_item_box_model[];
extern Gfx mIV_mail_box_model[];
extern Gfx mIV_town_label_model[];
extern Gfx mIV_village_label_model[];

using menu_bench::MenuBench;

namespace {

class SubmenuDraw : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
    // Keeps the recorder's order, so digits picked out by their colour still read left to right.
    // The match is a plain substring: any other line that contains the part is counted too, which
    // is why the callers check the size first.
    std::vector<std::string> lines_with(const std::string& part) {
        std::vector<std::string> out;
        for (const std::string& l : recorder_.font_lines) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
};

TEST_F(SubmenuDraw, TheWalletShowsItsDigitsWithoutLeadingZerosAndTheNameCentred) {
    // Six bytes are copied, padded with spaces and without a terminator. The three trailing spaces
    // are what the centring below has to discount.
    std::memcpy(priv()->personal_id.player_name, "Ann   ", 6);
    priv()->money = 305;
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    // Lines pile up over the 25 frames. Without this the counts below would cover several drawings
    // of the same digits.
    recorder_.font_lines.clear();
    frame();
    // The page rests at x 0: digits from x 122, 12 apart, at line 102.
    const std::vector<std::string> digits = lines_with("rgb 255,60,0");
    ASSERT_EQ(digits.size(), 3u);
    // The places are 122, 134, 146, 158 and 170, and 305 fills the last three. Its middle zero
    // stays, because a drawn digit stands before it.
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
    // The stripping of zeros stops short of the last place, 170, so an empty wallet shows one
    // digit instead of none.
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
    // Row 4, column 1 is slot 9 whether counted as 4 x 2 + 1 or as 1 x 5 + 4, so this pair does
    // not tell which way the slots run.
    tag->tags[0].col = 1;
    tag->tags[0].row = 4;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), &priv()->mailbox[9]);
    // The column and row stay as they were: changing the table alone moves the lookup from the
    // player's own letters to the mailbox of the house.
    tag->tags[0].table = mTG_TABLE_MBOX;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), &common_data.now_home->mailbox[9]);
    tag->tags[0].table = mTG_TABLE_CPMAIL;
    // Slot 11 fits four letters to a row: 2 x 4 + 3. The result has to be null, since slot 9 is
    // the last letter.
    tag->tags[0].col = 3;
    tag->tags[0].row = 2;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), nullptr) << "slot 11 is past the ten letters";
    common_data.now_private = nullptr;
    tag->tags[0].table = mTG_TABLE_MAIL;
    tag->tags[0].col = 0;
    tag->tags[0].row = 0;
    EXPECT_EQ(mTG_get_mail_pointer(submenu(), none), nullptr);
    // The checks above use EXPECT, which does not leave the test on failure, so the player is put
    // back in either case and teardown does not meet a null pointer.
    common_data.now_private = &common_data.save.save.private_info[0];
}

}  // namespace

namespace {

// Needs no more than an open bench. The shrine and collection tests work on the player's records
// without opening a menu, so the tests that draw the figure open it themselves.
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
    // The low four bits decide: 0xF4 counts as 4 and 0x48 as 8, while 0x41 counts as 1 and fails.
    // A 3 fails although it contains the bit of 2, so that bit alone is not enough.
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
    // The first argument is a place on the page, not a kind: fish 41 sits at place 42, and place
    // 41 gives 0 because its fish is not caught. Page 0 holds fish and page 2 insects.
    EXPECT_EQ(mIV_set_collect_itemNo(42, 0), mNT_FishIdx2FishItemNo(41));
    EXPECT_EQ(mIV_set_collect_itemNo(41, 0), 0);
    EXPECT_EQ(mIV_set_collect_itemNo(4, 2), 0x2D00 + 40);
    EXPECT_EQ(mIV_set_collect_itemNo(47, 2), 0x2D00 + 28);
    EXPECT_EQ(mIV_set_collect_itemNo(46, 2), 0);
    // Places run from 0 to 47, so 48 lies past the end and reads as empty.
    EXPECT_EQ(mIV_set_collect_itemNo(48, 2), 0);
}

TEST_F(SubmenuFigure, TheFigureEatsBitesOnceAndStandsAgain) {
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    ASSERT_EQ(ovl()->menu_info[1].proc_status, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(ovl()->pl_main_anime, 0);
    EXPECT_EQ(ovl()->pl_item_kind, 51) << "nothing equipped";
    // The request is taken up on the next frame, and the wait is seen filled one frame after that,
    // hence two separate frame() calls.
    ovl()->pl_change_req = 3;
    frame();
    EXPECT_EQ(ovl()->pl_main_anime, 3);
    frame();
    EXPECT_EQ(ovl()->pl_change_wait, 5);
    s32 frames = 0;
    // The limit of 400 turns a reaction that does not end into a failed check instead of a hang.
    while (ovl()->pl_main_anime == 3 && frames < 400) {
        frame();
        frames++;
    }
    // The sounds are not cleared anywhere in this test, so the count covers the whole run: a
    // reaction that repeated its sound on every frame would give far more than one.
    EXPECT_EQ(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), 275), 1);
    EXPECT_EQ(ovl()->pl_main_anime, 0);
    EXPECT_EQ(ovl()->pl_change_req, 0);
    EXPECT_GT(frames, 40) << "the reaction plays through before the figure stands";
}

TEST_F(SubmenuFigure, TheFiguresViewIsSetUpAndRestoredOnTheNormalPage) {
    mSM_open_submenu(submenu(), 1, 0, 0);
    for (s32 i = 0; i < 25; i++) frame();
    // The hand's own views left out: the figure's alone.
    ovl()->hand_draw_proc = [](Submenu*, Game_play*) {};
    frame();
    const std::vector<u8> ops = overlay_opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), 0xDC), 2) << "the figure's viewport, then the menu's again";
    // Slid far left the figure is not drawn.
    ovl()->menu_info[1].position[0] = -200.0f;
    // The draw is called without the bench's frame(), straight after the position is set. The
    // buffers are then set up afresh, so the opcodes read below come from the second draw alone.
    mSM_submenu_draw(submenu(), play());
    graph_setup_double_buffer(&graph_class);
    mSM_submenu_draw(submenu(), play());
    const std::vector<u8> off = overlay_opcodes();
    EXPECT_EQ(std::count(off.begin(), off.end(), 0xDC), 0);
}

}  // namespace

// ---- the pages' frames ----
namespace {

// Stand for the player's cloth. The checks look for their addresses in the trace, so the contents
// can stay zero. The palette's 16 colours take 32 bytes.
alignas(32) u8 cloth_tex[512];
alignas(32) u16 cloth_pal[16];

class InventoryFrames : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        std::memcpy(Save_Get(land_name), "PINE  ", 6);
        mSM_open_submenu(submenu(), 1, 0, 0);
        for (s32 i = 0; i < 25; i++) frame();
        // Bank 1 selects entry 1 of the two arrays below, so the other entries can stay unset.
        play()->menu_cloth_bank = 1;
        play()->menu_cloth_tex[1] = cloth_tex;
        play()->menu_cloth_pal[1] = cloth_pal;
        ovl()->bg_scroll[0] = -10.0f;
        ovl()->bg_scroll[1] = -20.0f;
        // Has to come last: it drops what the 25 opening frames drew, so a trace starts with the
        // commands of the test itself.
        graph_setup_double_buffer(&graph_class);
    }
    void TearDown() override { close_bench(); }
    Inventory_Overlay* inv() { return ovl()->inventory_ovl; }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_INVENTORY]; }
    std::vector<std::string> trace() {
        menu_dl_trace::Names names = {{mIV_bg_model, "mIV_bg_model"},
                                      {mIV_item_box_model, "mIV_item_box_model"},
                                      {mIV_mail_box_model, "mIV_mail_box_model"},
                                      {mIV_town_label_model, "mIV_town_label_model"},
                                      {mIV_village_label_model, "mIV_village_label_model"},
                                      {cloth_tex, "cloth"},
                                      {cloth_pal, "cloth palette"}};
        for (s32 p = 0; p < 3; p++) {
            // Each row of the array is a display list of its own, so the row's address is the key
            // and the page number its name.
            names[mIV_part_frame[p]] = "part_frame " + std::to_string(p);
            names[mIV_base_frame[p]] = "base_frame " + std::to_string(p);
            names[mIV_scroll_set[p].tex] = "scroll_set " + std::to_string(p);
            names[mIV_scroll_set[p].pal] = "scroll_set " + std::to_string(p) + " palette";
        }
        return menu_window_trace::read(graph_class, names);
    }
};

// The pockets' page at (4, -2): its background (the player's cloth, its
// tile drifting four times the scroll against it) and frame; each pocket's
// box at the pocket's place, open pockets darker; each letter's box, open
// letters redder; the town's label at the page, the village's after the
// town's four letters (4 x 12 x 0.75 - 34 right) and 68 up.
TEST_F(InventoryFrames, ThePocketsPageItsBoxesAndLabelsInOrder) {
    inv()->item_mask = 0x5;   // pockets 0 and 2
    inv()->mail_mask = 0x2;   // letter 1
    mIV_set_normal_frame_dl(submenu(), play(), &graph_class, inv(), info(), 4.0f, -2.0f);
    const std::vector<std::string> t = trace();
    // The pockets start at (-77, -10) and stand 24 apart. With the page at (4, -2) the first three
    // boxes land at x -73, -49 and -25, and mask 0x5 gives the first and third the open colour.
    EXPECT_EQ(menu_dl_trace::slice(t, "mtx 4,-2", 15),
              (std::vector<std::string>{"mtx 4,-2", "seg 8 tile 40,80", "seg 9 cloth palette", "seg 11 cloth",
                                        "mIV_bg_model", "base_frame 1", "mtx -73,-12", "prim 100,100,255,255",
                                        "mIV_item_box_model", "mtx -49,-12", "prim 120,140,255,255",
                                        "mIV_item_box_model", "mtx -25,-12", "prim 100,100,255,255",
                                        "mIV_item_box_model"}));
    // Five pockets make a row: -73 + 4 x 24 = 23 across and -12 - 24 = -36 down, which is pocket
    // 9.
    EXPECT_EQ(menu_dl_trace::slice(t, "mtx 23,-36", 3),
              (std::vector<std::string>{"mtx 23,-36", "prim 120,140,255,255", "mIV_item_box_model"}))
        << "the second row's last pocket";
    EXPECT_EQ(std::count(t.begin(), t.end(), "mIV_item_box_model"), 15);
    EXPECT_EQ(std::count(t.begin(), t.end(), "mIV_mail_box_model"), 10);
    EXPECT_EQ(std::count(t.begin(), t.end(), "prim 255,60,60,255"), 1) << "one open letter";
    EXPECT_EQ(std::count(t.begin(), t.end(), "prim 255,90,90,255"), 9);
    // The second letter's box is the open one.
    f32 pos[2];
    // Gives the letter's place relative to the page, so the page's (4, -2) is added before it can
    // match a matrix in the trace.
    mTG_set_hand_pos(submenu(), pos, mTG_TABLE_MAIL, 1);
    const std::string letter1 = "mtx " + menu_dl_trace::num(pos[0] + 4.0f) + "," + menu_dl_trace::num(pos[1] - 2.0f);
    EXPECT_EQ(menu_dl_trace::slice(t, letter1, 3),
              (std::vector<std::string>{letter1, "prim 255,60,60,255", "mIV_mail_box_model"}));
    // Stops here if the trace is too short, as t.end() - 4 would then point before its beginning.
    ASSERT_GE(t.size(), 4u);
    // The village label's offset is 36 - 34 = 2 right and 68 up. Added to the page's (4, -2), that
    // gives 6 and 66.
    EXPECT_EQ(std::vector<std::string>(t.end() - 4, t.end()),
              (std::vector<std::string>{"mtx 4,-2", "mIV_town_label_model", "mtx 6,66", "mIV_village_label_model"}));
}

// A collection page: its plain frame without contents; with them its own
// pattern drifting under its frame. The pockets' page without the cloth
// loaded draws its frame alone.
TEST_F(InventoryFrames, PagesWithAndWithoutContents) {
    struct Case {
        s32 page, contents;
        bool cloth;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {2, 0, true, {"mtx 4,-2", "part_frame 2"}},
        {0, 0, true, {"mtx 4,-2", "part_frame 0"}},
        {1, 0, true, {"mtx 4,-2", "part_frame 1"}},
        {2, 1, true,
         {"mtx 4,-2", "seg 8 tile 40,80", "seg 9 scroll_set 2 palette", "seg 11 scroll_set 2", "mIV_bg_model",
          "base_frame 2"}},
        {0, 1, true,
         {"mtx 4,-2", "seg 8 tile 40,80", "seg 9 scroll_set 0 palette", "seg 11 scroll_set 0", "mIV_bg_model",
          "base_frame 0"}},
        {1, 1, false, {"mtx 4,-2", "base_frame 1"}},
    };
    for (const Case& c : cases) {
        // The pockets' page is the one that needs the cloth, and -1 means that no bank is loaded.
        // The collection pages take their pattern from their own scroll set.
        play()->menu_cloth_bank = c.cloth ? 1 : -1;
        // The whole trace is compared, not a slice, so each case needs empty buffers or it would
        // also show the commands of the case before.
        graph_setup_double_buffer(&graph_class);
        mIV_set_base_frame_dl(submenu(), play(), &graph_class, c.page, c.contents, 4.0f, -2.0f);
        EXPECT_EQ(trace(), c.lines) << "page " << c.page << " contents " << c.contents;
    }
}

// The whole menu: the back pages first (insects, then fish: their plain
// frames, the page turn not running), the pockets' page last with its
// background and frame.
TEST_F(InventoryFrames, ThePagesAreDrawnBackToFront) {
    ovl()->hand_draw_proc = [](Submenu*, Game_play*) {};
    info()->position[0] = 0.0f;
    info()->position[1] = 0.0f;
    mIV_set_dl(submenu(), info(), play());
    const std::vector<std::string> t = trace();
    // Six lines are enough to prove the order: two back pages of two lines each, then the start of
    // the pockets' background. The tile command sets that page apart from a plain frame.
    EXPECT_EQ(menu_dl_trace::slice(t, "mtx 0,0", 6),
              (std::vector<std::string>{"mtx 0,0", "part_frame 2", "mtx 0,0", "part_frame 0", "mtx 0,0",
                                        "seg 8 tile 40,80"}));
}

}  // namespace
