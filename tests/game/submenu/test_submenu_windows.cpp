// The warning window, the tag chain, the hand cursor and the inventory, each
// run inside an opened menu on the bench.
#include "menu_bench.h"

#include "player_records/m_pockets.h"
#include "services/m_debug.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_submenu_items.h"
#include "submenu/m_tag_ovl.h"
#include "submenu/m_warning_ovl.h"
#include "frame/graph.h"
#include "graphics/sys_matrix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

// Drives the submenu code through whole bench frames: a fixture opens a menu kind, steps frames
// with button bits, then compares the overlay structs, the player's records, the recorded sounds
// and the display list with fixed numbers. State flows from the open parameters into menu_info and
// the kind's overlay, so ovl() may be read only after open has built it. The hand tests go
// further: they set a held item and a tag slot, then call the drop functions directly. A test that
// opens a second menu closes the first one before it, as both use the same submenu. The text
// arrays and the line table declared here are globals, which the disc text test changes and puts
// in order again at its end.
extern Gfx att_win_model[], att_win_cursor_model[];
extern u8 wr_money_mes0[mWR_TEXT_LEN], wr_money_mes1[mWR_TEXT_LEN], wr_put_plant_mes0[mWR_TEXT_LEN],
    wr_put_sign_mes1[mWR_TEXT_LEN], wr_yes_mes[mWR_TEXT_LEN];
extern mWR_line_data wr_money_line[2];

using menu_bench::MenuBench;

namespace {

// Base for the window and inventory tests, and for the hand fixture further down. A test steers
// time itself: nothing moves between two calls of frame().
class SubmenuWindows : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override {
        // The debug level is a global that outlives the fixture, so it is cleared here as well;
        // otherwise a test that left it raised would turn on debug keys in the next one.
        zurumode_flag = 0;
        close_bench();
    }
    // Opens a kind and runs until it is built.
    void open(s32 kind, s32 param1, s32 param2 = 0) {
        // Five frames are enough to build the overlay and run the opening's first step: for the
        // warning window four of them pass before its scale reaches 0.2 on the fifth.
        mSM_open_submenu(submenu(), kind, param1, param2);
        for (s32 i = 0; i < 5; i++) frame();
        // A fatal assertion inside a helper returns from the helper only, and the calling test
        // runs on. Tests that go on to use a sub-overlay therefore assert its pointer again.
        ASSERT_NE(ovl(), nullptr);
    }
    // Runs until the kind's window rests and its first Play frame has run.
    void until_play(s32 kind) {
        // The limit of 30 frames keeps a window that never comes to rest from hanging the run. No
        // failure is reported here; such a window shows up in the expectations that follow.
        for (s32 i = 0; i < 30 && ovl()->menu_info[kind].proc_status != mSM_OVL_PROC_PLAY; i++) frame();
        frame();
    }
    void close_all() {
        // B is passed on odd frames and nothing on even ones, so the button is released between
        // presses and nested menus can each receive one. With move_step already 0 the loop does
        // not run, so the call is harmless before a first open or after a finished close.
        for (s32 i = 0; i < 120 && submenu()->move_step != 0; i++) frame(close_button(i % 2 ? BUTTON_B : 0));
        ASSERT_EQ(submenu()->move_step, 0);
    }
    s32 count(u16 sound) const {
        // Counts exact matches since the list was last cleared, so a test that expects a precise
        // number clears recorder_.sounds just before the action it measures.
        return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), sound));
    }
};

// ---- the warning window ----
TEST_F(SubmenuWindows, WarningGrowsInFiveFramesAndShrinksInFive) {
    // 16 is the warning window's kind and also its index in menu_info; the second number chooses
    // which warning is shown.
    open(16, 3);
    Warning_Overlay* wr = ovl()->warning_ovl;
    ASSERT_NE(wr, nullptr);
    EXPECT_NEAR(wr->scale_rate, 0.2f, 1e-5f) << "the first frame grows already";
    // The scale grows by 0.2 a frame: three more frames bring 0.2 to 0.8, still in MOVE, and the
    // single frame after them reaches 1.0 and switches to PLAY.
    for (s32 i = 0; i < 3; i++) frame();
    EXPECT_EQ(ovl()->menu_info[16].proc_status, mSM_OVL_PROC_MOVE);
    frame();
    EXPECT_FLOAT_EQ(wr->scale_rate, 1.0f);
    EXPECT_EQ(ovl()->menu_info[16].proc_status, mSM_OVL_PROC_PLAY);
    frame(BUTTON_START);
    // The frame that carries the START press is not counted. The limit of 20 ends the loop if the
    // window stays in PLAY, and the count of 6 below then fails.
    s32 frames = 0;
    while (submenu()->move_step == mSM_MOVE_PLAY && frames < 20) {
        frame();
        frames++;
    }
    EXPECT_EQ(frames, 6) << "five frames to shrink, then the return";
}

TEST_F(SubmenuWindows, WarningDrawsItsPanelAndTheCursorOverTheAnswer) {
    // ops keeps the commands in list order and mats keeps only the matrices, so the n-th "mtx" in
    // ops belongs to mats[n - 1]. The checks below rely on this pairing to find the matrix in
    // force at a given model.
    struct Drawn {
        std::vector<std::string> ops;
        std::vector<MtxF> mats;
    };
    auto read = [&]() {
        Drawn d;
        // The arena's head is where the next command would be written, so it marks the end of what
        // this frame has put in the overlay list.
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
            // The command number sits in the top byte of the first word: 0xDE calls a display
            // list, 0xF9 sets the blend colour, whose low byte is alpha, and 0xDA loads a matrix.
            const u32 op = (u32)(g->w0 >> 24);
            if (op == 0xDE && g->w1 == gfx_addr(att_win_model)) d.ops.push_back("panel");
            if (op == 0xDE && g->w1 == gfx_addr(att_win_cursor_model)) d.ops.push_back("cursor");
            if (op == 0xF9) d.ops.push_back("blend " + std::to_string(g->w1 & 255));
            if (op == 0xDA) {
                MtxF m;
                // The command holds only the address of a fixed-point matrix. It is converted and
                // copied at once, so the result stays valid for comparison after later frames have
                // run.
                Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), &m);
                d.mats.push_back(m);
                d.ops.push_back("mtx");
            }
        }
        return d;
    };
    open(16, 0, 0);
    until_play(16);
    Drawn d = read();
    const auto panel = std::find(d.ops.begin(), d.ops.end(), "panel");
    ASSERT_NE(panel, d.ops.end());
    // The blend command before the panel sets alpha 40 and the one after it sets 8, so the
    // neighbours prove that the change wraps the panel alone.
    EXPECT_EQ(*(panel - 1), "blend 40");
    EXPECT_EQ(*(panel + 1), "blend 8");
    const auto cursor = std::find(d.ops.begin(), d.ops.end(), "cursor");
    ASSERT_NE(cursor, d.ops.end());
    const f32 x = ovl()->menu_info[16].position[0], y = ovl()->menu_info[16].position[1];
    // Counting the matrices before the cursor gives the one loaded last. Its elements 12 and 13
    // are the translation in sixteenths of a screen unit: with the window at x = 0 the answer at
    // 150 gives 16 * 25 = 400.
    const MtxF& no = d.mats[(size_t)std::count(d.ops.begin(), cursor, std::string("mtx")) - 1];
    EXPECT_NEAR(no.m[12], 16.0f * (x - 125.0f + 150.0f), 1e-2f) << "the answer starts at no";
    EXPECT_NEAR(no.m[13], 16.0f * (y - 21.0f), 1e-2f);
    // Stick left moves the answer from no at 150 to yes at 63, which shifts the matrix by 16 * 87
    // = 1392 units. The empty frame after it releases the stick before the list is read.
    frame(0x0002);
    frame();
    d = read();
    const auto yes = std::find(d.ops.begin(), d.ops.end(), "cursor");
    ASSERT_NE(yes, d.ops.end());
    EXPECT_NEAR(d.mats[(size_t)std::count(d.ops.begin(), yes, std::string("mtx")) - 1].m[12],
                16.0f * (x - 125.0f + 63.0f), 1e-2f);
    // Other kinds have no cursor.
    close_all();
    open(16, 5, 0);
    until_play(16);
    d = read();
    EXPECT_EQ(std::count(d.ops.begin(), d.ops.end(), std::string("cursor")), 0);
    EXPECT_EQ(std::count(d.ops.begin(), d.ops.end(), std::string("panel")), 1);
}

// One run of the warning window. Each press is followed by an empty frame, and param2 is the value
// expected at the end, where 0 means yes, 1 means no and 77 means the opening value was left
// alone.
struct WarningCase {
    const char* what;
    s32 kind;
    std::vector<u16> presses;
    s32 param2;
    s32 cursor_sounds;
    s32 yes_sounds;
};

TEST_F(SubmenuWindows, TheQuestionLeavesItsAnswerInParam2) {
    // The answer starts at no, so A at once leaves 1. In the second case the right press changes
    // no answer but still plays the cursor sound, the left press moves to yes, and A then gives 0
    // with two cursor sounds and one yes sound. B counts as no even while the cursor stands on
    // yes.
    const WarningCase cases[] = {
        {"A at once", 0, {BUTTON_A}, 1, 0, 0},
        {"right, left, A", 0, {0x0001, 0x0002, BUTTON_A}, 0, 2, 1},
        {"left, then B", 0, {0x0002, BUTTON_B}, 1, 1, 0},
        {"left, right, A", 0, {0x0002, 0x0001, BUTTON_A}, 1, 2, 0},
        {"another kind ignores the stick", 5, {0x0002, BUTTON_A}, 77, 0, 0},
    };
    for (const WarningCase& c : cases) {
        SCOPED_TRACE(c.what);
        recorder_.sounds.clear();
        // Starts the submenu state afresh, so an answer left by the case before cannot pass for
        // this one's.
        mSM_submenu_ct(submenu());
        open(16, c.kind, 77);
        // Open ends with the scale at 0.2. Four of these frames finish the growth and the fifth is
        // the first Play frame, after which presses are read.
        for (s32 i = 0; i < 5; i++) frame();
        for (u16 p : c.presses) {
            frame(p);
            frame();
        }
        // Read before close_all, because the closing sends B presses of its own that could change
        // the answer.
        EXPECT_EQ(ovl()->menu_info[16].param2, c.param2);
        EXPECT_EQ(count(1), c.cursor_sounds);
        EXPECT_EQ(count(0x435), c.yes_sounds);
        close_all();
    }
}

TEST_F(SubmenuWindows, WarningLayouts) {
    f32 sx, sy;
    // These lookups work from the warning's number alone, so no menu is open for this first half
    // of the test. A number without lines, such as 24, gives a count of 0.
    mWR_get_scale(22, &sx, &sy);
    EXPECT_FLOAT_EQ(sx, 1.0f);
    EXPECT_FLOAT_EQ(sy, 1.2f);
    EXPECT_EQ(mWR_line_count(22), 3);
    EXPECT_EQ(mWR_line_count(0), 4);
    EXPECT_EQ(mWR_line_count(17), 1);
    EXPECT_EQ(mWR_line_count(14), 3);
    EXPECT_EQ(mWR_line_count(24), 0);
    // A line's text carries a length and is not treated as ending in zero, so each string here is
    // built from pointer and length.
    const mWR_line l = mWR_get_line(22, 2);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(l.text), l.length), "with secret codes!");
    EXPECT_FLOAT_EQ(l.x, 63.0f);
    EXPECT_FLOAT_EQ(mWR_get_line(0, 3).x, 150.0f);
    EXPECT_FLOAT_EQ(mWR_get_line(0, 3).y, -16.0f);
    mWR_get_scale(14, &sx, &sy);
    EXPECT_FLOAT_EQ(sy, 1.15f);
    // Drawn: the English lines go to the font, the first two in yellow.
    open(16, 21);
    for (s32 i = 0; i < 5; i++) frame();
    // This guard keeps size() - 2 from wrapping below zero. Counting from the end takes the first
    // of the last two lines drawn, whatever was recorded before them.
    ASSERT_GE(recorder_.font_lines.size(), 2u);
    const std::string& first = recorder_.font_lines[recorder_.font_lines.size() - 2];
    EXPECT_NE(first.find("You don't have room"), std::string::npos);
    EXPECT_NE(first.find("rgb 255,255,0"), std::string::npos);
}

// The game's lines come from the disc: each text an object of its own, each
// kind's line table pointing at them, shared texts shared. A table the disc
// gives is drawn only where it stands on the screen and only as far as its
// text stays inside the object the text lies in.
TEST_F(SubmenuWindows, WarningLinesAreTheDiscsTexts) {
    // Fills a text to its full width with spaces and no closing zero, so the lookup has to trim
    // the padding itself. The string must not be longer than mWR_TEXT_LEN.
    auto put = [](u8* text, const char* s) {
        std::memset(text, ' ', mWR_TEXT_LEN);
        std::memcpy(text, s, std::strlen(s));
    };
    // A null text becomes "-", so a line that is refused can be told from one that came back with
    // a length of zero.
    auto drawn = [](s32 kind, s32 line) {
        const mWR_line l = mWR_get_line(kind, line);
        return l.text == nullptr ? std::string("-") : std::string(reinterpret_cast<const char*>(l.text), l.length);
    };
    // Saved by value, since the cases below overwrite the first entry of this shared table in
    // place.
    const mWR_line_data saved[2] = {wr_money_line[0], wr_money_line[1]};
    put(wr_money_mes0, "Your wallet");
    put(wr_money_mes1, "is full");
    put(wr_put_plant_mes0, "Not here");
    put(wr_put_sign_mes1, "a sign");
    // This text is padded with zeros instead of spaces, to show that both kinds of padding end a
    // text.
    std::memset(wr_yes_mes, 0, mWR_TEXT_LEN);
    std::memcpy(wr_yes_mes, "Yes", 3);
    EXPECT_EQ(drawn(2, 0), "Your wallet");
    EXPECT_EQ(drawn(2, 1), "is full");
    EXPECT_EQ(drawn(8, 0), "Not here");
    EXPECT_EQ(drawn(15, 0), "Not here") << "kind 15 starts with kind 8's first line";
    EXPECT_EQ(drawn(15, 1), "a sign");
    EXPECT_EQ(drawn(16, 1), "a sign") << "kinds 15 and 16 end alike";
    EXPECT_EQ(drawn(0, 2), "Yes") << "a text ends before the zeros after it";
    EXPECT_EQ(drawn(3, 1), "-") << "a text the disc left empty draws nothing";
    EXPECT_FLOAT_EQ(mWR_get_line(3, 1).y, 8.0f) << "and keeps its place for the lines after it";

    // The expected x tells two refusals apart: a line with a bad text keeps its place (40), while
    // a line with a bad place comes back with x = 0.
    struct Case {
        const char* what;
        mWR_line_data line;
        std::string text;
        f32 x;
    };
    // Readable memory that belongs to none of the text objects, so the lookup must refuse it for
    // where it lies and not for what it holds.
    static u8 outside[4] = {'a', 'b', 'c', 'd'};
    // For the text at offset 5 with length 1000, "Your " is skipped, the length is cut at the
    // object's end and the padding is trimmed, which leaves the 6 letters of "wallet". Offset 20
    // lies past the 11 letters written, so only padding is left and nothing is drawn. The screen's
    // limits belong to it: 320 and -240 pass, 240.5 does not.
    const Case cases[] = {
        {"the disc's length", {40, 30, wr_money_mes0, 4}, "Your", 40},
        {"a length past the text's object stops at its end", {40, 30, wr_money_mes0 + 20, 200}, "-", 40},
        {"a length past the object, text at its end", {40, 30, wr_money_mes0 + 5, 1000}, "wallet", 40},
        {"a text outside every data object", {40, 30, outside, 4}, "-", 40},
        {"no text", {40, 30, nullptr, 4}, "-", 40},
        {"a place at the screen's edge", {320, -240, wr_money_mes0, 4}, "Your", 320},
        {"a place off the screen", {4000, 30, wr_money_mes0, 4}, "-", 0},
        {"a place just below the screen", {40, 240.5f, wr_money_mes0, 4}, "-", 0},
        {"a place that is no number", {std::nanf(""), 30, wr_money_mes0, 4}, "-", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wr_money_line[0] = c.line;
        EXPECT_EQ(drawn(2, 0), c.text);
        EXPECT_FLOAT_EQ(mWR_get_line(2, 0).x, c.x);
    }
    // The expectations above do not stop the test when they fail, so this restore is reached and
    // later tests see the table as it was.
    wr_money_line[0] = saved[0];
    wr_money_line[1] = saved[1];
    for (u8* t : {wr_money_mes0, wr_money_mes1, wr_put_plant_mes0, wr_put_sign_mes1, wr_yes_mes})
        std::memset(t, 0, mWR_TEXT_LEN);
}

// ---- the tag chain ----
TEST_F(SubmenuWindows, TheChainHoldsFourTagsAtMostAndClosesBack) {
    open(1, 0);
    Tag_Overlay* tag = ovl()->tag_ovl;
    ASSERT_NE(tag, nullptr);
    until_play(1);
    EXPECT_EQ(tag->sel_tag, 0) << "the first Play frame opens the item name tag";
    // Each call puts one tag on top of the chain: kind 5 becomes tag 1, kind 6 tag 2 and kind 7
    // tag 3. The last two numbers are the place it is opened from.
    tag->chg_tag_proc(submenu(), mTG_TABLE_ITEM, 5, 0, 10.0f, 20.0f);
    tag->chg_tag_proc(submenu(), mTG_TABLE_ITEM, 6, 0, 30.0f, 40.0f);
    tag->chg_tag_proc(submenu(), mTG_TABLE_ITEM, 7, 0, 50.0f, 60.0f);
    EXPECT_EQ(tag->sel_tag, 3);
    EXPECT_FLOAT_EQ(tag->tags[2].base_pos[0], 30.0f - 1.0f - tag->tags[2].size_rate[0])
        << "a tag over a tag stands left of its opener's row by its width rate";
    // With four tags in the chain the call changes nothing: the top tag keeps its kind 7 and is
    // not replaced by kind 8.
    tag->chg_tag_proc(submenu(), mTG_TABLE_ITEM, 8, 0, 0.0f, 0.0f);
    EXPECT_EQ(tag->sel_tag, 3) << "no fifth tag";
    EXPECT_EQ(tag->tags[3].kind, 7);
    // No tag in the chain has kind 9, so the search gives -1 and the return target becomes the tag
    // already on top, which means nothing is closed.
    EXPECT_EQ(mTG_return_tag_init(submenu(), 9, 0), -1);
    EXPECT_EQ(tag->ret_tag, 3);
    // Every tag is set fully open, so the number of closing frames below does not depend on how
    // far the opening had come.
    for (Tag_Window& w : tag->tags) w.open_rate = 1.0f;
    tag->tags[3].win_ofs[0] = 4.0f;
    const f32 anchor = tag->tags[3].base_pos[0];
    EXPECT_EQ(mTG_return_tag_init(submenu(), 5, 0), 1);
    EXPECT_EQ(tag->ret_tag, 1);
    // The offset is added to the anchor and then cleared, 4 + 0 in place of 0 + 4, so their sum
    // and with it the window's place stay the same when closing begins.
    EXPECT_FLOAT_EQ(tag->tags[3].base_pos[0], anchor + 4.0f) << "the anchor moves to the window";
    EXPECT_FLOAT_EQ(tag->tags[3].win_ofs[0], 0.0f);
    s32 frames = 0;
    while (tag->sel_tag != tag->ret_tag && frames < 20) {
        mTG_return_tag_func(submenu(), tag, &tag->tags[tag->sel_tag]);
        frames++;
    }
    // Eight steps take the chain from tag 3 back to tag 1, with both closing tags starting at rate
    // 1.0.
    EXPECT_EQ(frames, 8);
    EXPECT_EQ(tag->sel_tag, 1);
    EXPECT_EQ(mTG_return_tag_init(submenu(), 0, 1), 0);
    EXPECT_EQ(tag->ret_tag, -1) << "closing to the name tag closes it too";
    // Both remaining tags are set a quarter open, so the close ends on the second call: the first
    // still leaves tag 1 on top, the second drops to tag 0, resets the target from -1 to 0 and
    // sets the name tag's wait to 20.
    tag->tags[0].open_rate = 0.25f;
    tag->tags[1].open_rate = 0.25f;
    mTG_return_tag_func(submenu(), tag, &tag->tags[1]);
    EXPECT_EQ(tag->sel_tag, 1);
    mTG_return_tag_func(submenu(), tag, &tag->tags[1]);
    EXPECT_EQ(tag->sel_tag, 0);
    EXPECT_EQ(tag->ret_tag, 0);
    EXPECT_EQ(tag->name_wait, 20);
}

TEST_F(SubmenuWindows, SlotIndexesPositionsAndTheCardSaveOffset) {
    Tag_Window w{};
    w.table = mTG_TABLE_ITEM;
    w.col = 2;
    w.row = 1;
    // Items stand in rows of five, so column 2 of row 1 is 1 * 5 + 2 = 7. Column -6 of row 0 would
    // give -6, and a negative index comes back as 0.
    EXPECT_EQ(mTG_get_table_idx(&w), 7);
    w.col = -6;
    w.row = 0;
    EXPECT_EQ(mTG_get_table_idx(&w), 0);
    open(1, 0);
    f32 pos[2];
    // Slot 14 is column 4 of row 2. With 24 units between slots and slot 0 at (-77, -10), that is
    // -77 + 4 * 24 = 19 and -10 - 2 * 24 = -58.
    mTG_set_hand_pos(submenu(), pos, mTG_TABLE_ITEM, 14);
    EXPECT_FLOAT_EQ(pos[0], 19.0f);
    EXPECT_FLOAT_EQ(pos[1], -58.0f);
    mTG_set_hand_pos(submenu(), pos, mTG_TABLE_CPMAIL, 5);
    EXPECT_FLOAT_EQ(pos[0], 8.0f);
    EXPECT_FLOAT_EQ(pos[1], 14.0f) << "the card letters use the letter rows";
    mTG_set_hand_pos(submenu(), pos, mTG_TABLE_INVENTORY_WC_ORG, 0);
    EXPECT_FLOAT_EQ(pos[1], 0.0f);
    mTG_set_hand_pos(submenu(), pos, mTG_TABLE_MAIL, 3);
    EXPECT_FLOAT_EQ(pos[0], 79.0f);
    // In mode 14 the letter column stands 155 units further left. The mode is read from menu_info
    // on each call, so changing param1 is enough, and it is set back to 0 before the menu closes.
    ovl()->menu_info[1].param1 = 14;
    mTG_set_hand_pos(submenu(), pos, mTG_TABLE_MAIL, 3);
    EXPECT_FLOAT_EQ(pos[0], 79.0f - 155.0f);
    mTG_set_hand_pos(submenu(), pos, mTG_TABLE_ITEM, 3);
    EXPECT_FLOAT_EQ(pos[0], -5.0f) << "only the letters move";
    ovl()->menu_info[1].param1 = 0;
}

TEST(SubmenuTagText, CopyAppendAndColour) {
    // These buffers have a fixed width, are padded with spaces and carry no closing zero, so
    // strings are compared with explicit lengths. The return value is the used length without
    // trailing spaces.
    char buf[12];
    EXPECT_EQ(mTG_strcpy(buf, "abc   ", 12, 6), 3);
    EXPECT_EQ(std::string(buf, 12), "abc         ");
    // Three characters are in use and 11 more would make 14, so only the first 9 fit and the
    // result is the full width of 12.
    EXPECT_EQ(mTG_strcat(buf, "defghijklmn", 12, 11), 12);
    EXPECT_EQ(std::string(buf, 12), "abcdefghijkl");
    const u8 red[3] = {205, 40, 40};
    char c[12];
    mTG_strcpy(c, "ab", 12, 2);
    // A colour sequence takes 6 bytes: 0x7F, 0x50, red, green, blue and the number of characters
    // it colours. Two characters, the sequence and three more give 2 + 6 + 3 = 11.
    EXPECT_EQ(mTG_strcat_color(c, "xyz", 12, 3, red), 11);
    EXPECT_EQ(static_cast<u8>(c[2]), 0x7F);
    EXPECT_EQ(static_cast<u8>(c[3]), 0x50);
    EXPECT_EQ(static_cast<u8>(c[4]), 205);
    EXPECT_EQ(static_cast<u8>(c[7]), 3);
    EXPECT_EQ(std::string(c + 8, 3), "xyz");
    // Room for the sequence but not the whole text: the count is cut.
    mTG_strcpy(c, "abcd", 12, 4);
    // Four characters and the sequence use 10 of 12 bytes, so two letters fit. The count byte at 4
    // + 5 = 9 must say 2 and not 4, or the colour would reach past the text.
    EXPECT_EQ(mTG_strcat_color(c, "wxyz", 12, 4, red), 12);
    EXPECT_EQ(static_cast<u8>(c[9]), 2);
    EXPECT_EQ(std::string(c + 10, 2), "wx");
    // One byte free: nothing appended.
    mTG_strcpy(c, "abcdefghijk", 12, 11);
    EXPECT_EQ(mTG_strcat_color(c, "z", 12, 1, red), 11);
    EXPECT_EQ(c[11], ' ');
}

// ---- the hand ----
class SubmenuHand : public SubmenuWindows {
protected:
    // Opens the inventory and waits for its first Play frame, because that frame opens the name
    // tag which cursor() then redirects. The two pointers belong to this opening; a test that
    // closes and opens again has to fetch them anew.
    void SetUp() override {
        SubmenuWindows::SetUp();
        open(1, 0);
        until_play(1);
        hand = ovl()->hand_ovl;
        tag = ovl()->tag_ovl;
        ASSERT_NE(hand, nullptr);
    }
    // Points the cursor at a slot of a table.
    void cursor(s32 table, s32 slot) {
        // Makes the name tag the top of the chain and writes its slot directly, without stick
        // input. Slot 6 of the five-column item table becomes column 1, row 1.
        tag->sel_tag = 0;
        tag->tags[0].table = table;
        tag->tags[0].col = slot % mTG_table_data[table].cols;
        tag->tags[0].row = slot / mTG_table_data[table].cols;
    }
    Hand_Overlay* hand = nullptr;
    Tag_Overlay* tag = nullptr;
};

// One drop of a held stack on a pocket. An expected held value of 0 means the hand ends empty, and
// a condition of 1 marks a wrapped item.
struct Merge {
    const char* what;
    u16 held, pocket;
    u8 held_cond, pocket_cond;
    u16 expect_pocket, expect_held;
};

TEST_F(SubmenuHand, StacksMergeOrSwapOnAPocketDrop) {
    // The helper takes the month and the number of tickets. A stack holds five, so 3 + 4 = 7 fills
    // the pocket to 5 and leaves 2 in the hand.
    const u16 t3 = mSM_ticket_item(4, 3), t4 = mSM_ticket_item(4, 4), t2 = mSM_ticket_item(4, 2);
    // Merging needs the same kind, the same month or design, neither stack full and no wrapping;
    // otherwise the two trade places. Paper is full at 4 sheets, so 2 + 2 merges while 4 + 1
    // swaps.
    const Merge cases[] = {
        {"tickets 3 + 4", t3, t4, 0, 0, mSM_ticket_item(4, 5), mSM_ticket_item(4, 2)},
        {"tickets 2 + 3", t2, t3, 0, 0, mSM_ticket_item(4, 5), 0},
        {"a full ticket stack swaps", mSM_ticket_item(4, 5), t2, 0, 0, mSM_ticket_item(4, 5), t2},
        {"another month swaps", t3, mSM_ticket_item(5, 1), 0, 0, t3, mSM_ticket_item(5, 1)},
        {"a wrapped ticket swaps", t3, t2, 0, 1, t3, t2},
        {"glimmets 4 + 3", mSM_glimmet_item(4), mSM_glimmet_item(3), 0, 0, mSM_glimmet_item(5), mSM_glimmet_item(2)},
        {"glimmets 1 + 1", mSM_glimmet_item(1), mSM_glimmet_item(1), 0, 0, mSM_glimmet_item(2), 0},
        {"paper 2 + 2", mSM_paper_item(9, 2), mSM_paper_item(9, 2), 0, 0, mSM_paper_item(9, 4), 0},
        {"paper 4 swaps", mSM_paper_item(9, 4), mSM_paper_item(9, 1), 0, 0, mSM_paper_item(9, 4),
         mSM_paper_item(9, 1)},
        {"paper of two designs", mSM_paper_item(9, 1), mSM_paper_item(8, 1), 0, 0, mSM_paper_item(9, 1),
         mSM_paper_item(8, 1)},
        {"into an empty pocket", 0x2200, 0, 0, 0, 0x2200, 0},
        {"over another item", 0x2200, 0x2201, 0, 0, 0x2200, 0x2201},
    };
    for (const Merge& c : cases) {
        SCOPED_TRACE(c.what);
        priv()->pockets[6] = c.pocket;
        priv()->pocket_cond[6] = c.pocket_cond;
        hand->item = c.held;
        hand->item_cond = c.held_cond;
        // Both the current and the next act are set to HOLD, so the act checked below can only
        // come from the drop itself.
        hand->next_act = hand->act = mHD_ACT_HOLD;
        cursor(mTG_TABLE_ITEM, 6);
        recorder_.sounds.clear();
        mHD_drop_item2(submenu(), 6);
        EXPECT_EQ(priv()->pockets[6], c.expect_pocket);
        EXPECT_EQ(hand->item, c.expect_held);
        EXPECT_EQ(hand->next_act, c.expect_held != 0 ? mHD_ACT_CATCH : mHD_ACT_SASU);
        EXPECT_EQ(count(c.expect_held != 0 ? 0x41C : 0x60), 1);
    }
}

TEST_F(SubmenuHand, ConditionsTravelWithTheItems) {
    // The condition byte is shared: its low bits belong to the item and its high bits to the
    // pocket. Dropping condition 1 on 0xA4 leaves 0xA1, and the hand receives only the 4.
    priv()->pockets[2] = 0x2201;
    priv()->pocket_cond[2] = 0xA4;
    hand->item = 0x2200;
    hand->item_cond = 1;
    cursor(mTG_TABLE_ITEM, 2);
    mHD_drop_item2(submenu(), 2);
    EXPECT_EQ(priv()->pocket_cond[2], 0xA1) << "high bits stay";
    EXPECT_EQ(hand->item_cond, 4);
    EXPECT_EQ(hand->item, 0x2201);
}

TEST_F(SubmenuHand, MoneyBagsOpenIntoTheWallet) {
    struct Bag {
        u16 item;
        u32 amount;
    };
    for (const Bag& b : {Bag{0x2100, 1000}, Bag{0x2101, 10000}, Bag{0x2102, 30000}, Bag{0x2103, 100}}) {
        priv()->money = 500;
        hand->item = b.item;
        hand->item_cond = 0;
        cursor(mTG_TABLE_MONEY, 0);
        recorder_.sounds.clear();
        mHD_open_end_proc(submenu());
        EXPECT_EQ(priv()->money, 500 + b.amount);
        EXPECT_EQ(hand->item, 0);
        EXPECT_EQ(hand->wait_timer, 42);
        // The wallet gets the full amount at once, while the step is the amount divided by the 42
        // frames of waiting, rounded down: 1000 gives 23 and 100 gives 2.
        EXPECT_EQ(ovl()->inventory_ovl->money_step, static_cast<s32>(b.amount / 42));
        EXPECT_EQ(count(0x1052), 1);
    }
}

TEST_F(SubmenuHand, WhatTheFigureHeldGoesBackOrStaysInTheHand) {
    // Putting a tool on the figure: the old one goes to its source pocket when empty.
    priv()->equip = 0x2201;
    hand->item = 0x2202;
    // The source slot is where the held item came from. It is the first choice for the item that
    // the figure gives up.
    hand->src_table = mTG_TABLE_ITEM;
    hand->src_idx = 4;
    priv()->pockets[4] = 0;
    cursor(mTG_TABLE_PLAYER, 0);
    mHD_open_end_proc(submenu());
    EXPECT_EQ(priv()->equip, 0x2202);
    EXPECT_EQ(priv()->pockets[4], 0x2201);
    EXPECT_EQ(hand->item, 0);
    // Source taken: the first free pocket.
    priv()->equip = 0x2201;
    // Pocket 4, the source, and pocket 0 are now taken, so the search for a free pocket ends at 1.
    priv()->pockets[4] = 0x2205;
    priv()->pockets[0] = 0x2206;
    priv()->pockets[1] = 0;
    hand->item = 0x2203;
    mHD_open_end_proc(submenu());
    EXPECT_EQ(priv()->pockets[1], 0x2201);
    // All pockets full: the hand keeps the old one.
    for (u16& p : priv()->pockets) p = 0x2207;
    priv()->equip = 0x2201;
    hand->item = 0x2204;
    mHD_open_end_proc(submenu());
    EXPECT_EQ(priv()->equip, 0x2204);
    EXPECT_EQ(hand->item, 0x2201);
    EXPECT_EQ(hand->next_act, mHD_ACT_CATCH);
    // A design view vanishes; a real hand-held item of the figure is kept.
    std::fill(std::begin(priv()->pockets), std::end(priv()->pockets), 0);
    priv()->equip = 0x2225;
    hand->item = 0x2208;
    mHD_open_end_proc(submenu());
    EXPECT_EQ(hand->item, 0);
    EXPECT_EQ(mPr_GetPossessionItemIdx(priv(), 0x2225), -1) << "an own-design umbrella is a view";
    // An index of 0 or more means the item was found in the pockets. Both old items leave the hand
    // empty, so only this search tells a discarded one from a stored one.
    priv()->equip = 0x2260;
    hand->item = 0x2209;
    mHD_open_end_proc(submenu());
    EXPECT_EQ(hand->item, 0);
    EXPECT_GE(mPr_GetPossessionItemIdx(priv(), 0x2260), 0) << "a real item is not lost";
}

TEST_F(SubmenuHand, ThePickUpExchangeStartsClosedOnTheNewItem) {
    // given is the item passed at opening and held is what the hand must show for it; 0x2520
    // arrives as another item, 0x223A, with condition 1.
    struct Start {
        u16 given, held;
        s32 cond;
    };
    for (const Start& s : {Start{0x2520, 0x223A, 1}, Start{0x2503, 0x2503, 8}, Start{0x2200, 0x2200, 0}}) {
        close_all();
        mSM_submenu_ct(submenu());
        open(1, 13, s.given);
        // Fetched again for each case, because the fixture's pointer dates from the opening that
        // close_all has just ended.
        Hand_Overlay* h = ovl()->hand_ovl;
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h->item, s.held);
        EXPECT_EQ(h->item_cond, s.cond);
        EXPECT_EQ(h->act, mHD_ACT_HOLD);
    }
}

TEST_F(SubmenuHand, TheHandEasesToItsSlotAndWrapsAtTheEdges) {
    hand->shown = 1;
    cursor(mTG_TABLE_ITEM, 0);
    // Slot 0 lies at x = -77 and y is already right, so only x moves. From 100 away, 29 % would be
    // 29 units, which is cut to the limit of 6.
    hand->pos[0] = -77.0f + 100.0f;
    hand->pos[1] = -10.0f;
    hand->move_state = mHD_MOVE_STOP;
    mHD_hand_ovl_move(submenu());
    EXPECT_NEAR(hand->pos[0], -77.0f + 100.0f - 6.0f, 1e-3f) << "at most 6 a frame";
    EXPECT_EQ(hand->move_state, mHD_MOVE_RUN);
    hand->pos[0] = -77.0f + 10.0f;
    mHD_hand_ovl_move(submenu());
    EXPECT_NEAR(hand->pos[0], -77.0f + 10.0f * std::sqrt(0.5f), 1e-3f) << "29 % of the way";
    // From 0.7 away, 29 % is about 0.2, so the minimum of 0.5 applies and leaves 0.2. The next
    // call has less than a full step to go, so it lands exactly on the slot and stops.
    hand->pos[0] = -77.0f + 0.7f;
    mHD_hand_ovl_move(submenu());
    EXPECT_NEAR(hand->pos[0], -77.0f + 0.2f, 1e-3f) << "at least 0.5 a frame";
    mHD_hand_ovl_move(submenu());
    EXPECT_FLOAT_EQ(hand->pos[0], -77.0f);
    EXPECT_EQ(hand->move_state, mHD_MOVE_STOP);
    // Wrap out to the left at 6 a frame, in again from the right.
    hand->move_state = mHD_MOVE_WRAP_LEFT;
    hand->pos[0] = -140.0f;
    mHD_hand_ovl_move(submenu());
    EXPECT_NEAR(hand->pos[0], -146.0f, 1e-3f);
    // Two more steps reach -158, and the third crosses the edge, so the hand is placed at 160 and
    // returns to normal easing toward its slot.
    for (s32 i = 0; i < 3; i++) mHD_hand_ovl_move(submenu());
    EXPECT_FLOAT_EQ(hand->pos[0], 160.0f);
    EXPECT_EQ(hand->move_state, mHD_MOVE_RUN);
    // A held letter nudges the point; nothing held does not.
    f32 p[2];
    mHD_hand_pos_get(submenu(), p, mTG_TABLE_ITEM, 0);
    EXPECT_FLOAT_EQ(p[0], -77.0f);
    // Type 255 stands for no letter, so 0 is a held one. It shifts the point by -5 and +12, from
    // (-77, -10) to (-82, 2), and 255 is put back at the end.
    hand->mail.type = 0;
    mHD_hand_pos_get(submenu(), p, mTG_TABLE_ITEM, 0);
    EXPECT_FLOAT_EQ(p[0], -82.0f);
    EXPECT_FLOAT_EQ(p[1], 2.0f);
    mHD_hand_pos_get(submenu(), p, mTG_TABLE_CPMAIL_WC, 0);
    EXPECT_FLOAT_EQ(p[0], 98.0f) << "not on folder tabs";
    hand->mail.type = 255;
}

TEST_F(SubmenuHand, LettersSwapOrGoIntoAFreeSlot) {
    // The slot is emptied first, so the first call stores the letter and frees the hand. The
    // second call finds paper 7 there and swaps it for paper 9, which leaves the hand in the
    // catching act.
    Mail* target = &priv()->mailbox[3];
    mMl_clear_mail(target);
    hand->mail.type = 2;
    hand->mail.paper = 7;
    cursor(mTG_TABLE_MAIL, 3);
    mHD_open_end_proc(submenu());
    EXPECT_EQ(target->paper, 7);
    EXPECT_EQ(hand->mail.type, 255);
    hand->mail.type = 0;
    hand->mail.paper = 9;
    mHD_open_end_proc(submenu());
    EXPECT_EQ(target->paper, 9);
    EXPECT_EQ(hand->mail.paper, 7);
    EXPECT_EQ(hand->next_act, mHD_ACT_CATCH);
}

TEST_F(SubmenuHand, APresentTakenOutOfALetterIsWrapped) {
    Mail* letter = &priv()->mailbox[2];
    mMl_clear_mail(letter);
    letter->type = 2;
    // The held item and the letter's present trade places. The letter's type goes from 2 to 4, and
    // the item taken out gets condition 1, which is the wrapped state.
    letter->present = 0x2200;
    hand->item = 0x2201;
    hand->item_cond = 0;
    cursor(mTG_TABLE_MAIL, 2);
    mHD_open_end_proc(submenu());
    EXPECT_EQ(letter->present, 0x2201);
    EXPECT_EQ(letter->type, 4);
    EXPECT_EQ(hand->item, 0x2200);
    EXPECT_EQ(hand->item_cond, 1);
}

// ---- the inventory ----
struct ModeCase {
    s32 mode;
    // 0 means that the mode opens no child, and the inventory's own kind 1 is then expected as the
    // current one.
    s32 child;
    u16 sound;
};

TEST_F(SubmenuWindows, InventoryModesOpenTheirChildrenAndPlayTheirSounds) {
    for (const ModeCase& c : {ModeCase{0, 0, 0x30}, ModeCase{1, 11, 0x8004}, ModeCase{2, 14, 0x30},
                              ModeCase{3, 14, 0x30}, ModeCase{14, 17, 0x30}, ModeCase{6, 0, 0x30}}) {
        SCOPED_TRACE(c.mode);
        close_all();
        mSM_submenu_ct(submenu());
        // Both lists are cleared after close_all, since closing the menu from the case before
        // plays sounds and records a music call too.
        recorder_.sounds.clear();
        recorder_.music_pauses.clear();
        // An empty mailbox: one with letters would first hand them over.
        for (Mail& m : common_data.now_home->mailbox) mMl_clear_mail(&m);
        open(1, c.mode, 2);
        EXPECT_EQ(submenu()->current_menu_kind, c.child != 0 ? c.child : 1);
        EXPECT_EQ(count(c.sound), 1);
        EXPECT_EQ(recorder_.music_pauses, std::vector<s32>{1});
        // Modes 2 and 3 open the same child and differ in its first parameter, 0 or 1; the
        // opening's second parameter is passed on to it unchanged.
        if (c.child == 14) { EXPECT_EQ(ovl()->menu_info[14].param1, c.mode == 2 ? 0 : 1); }
        if (c.child == 14) { EXPECT_EQ(ovl()->menu_info[14].param2, 2); }
        for (s32 i = 0; i < 80 && submenu()->move_step != 0; i++) frame(close_button(i % 2 ? BUTTON_B : 0));
        EXPECT_EQ(submenu()->move_step, 0);
        EXPECT_EQ(recorder_.music_pauses, (std::vector<s32>{1, 5}));
    }
}

TEST_F(SubmenuWindows, InventoryMasksByMode) {
    // The pockets hold a plain item in 0 and a money bag in 3, and the letters one to send in 1
    // and another type in 4, so each mask shows which of them its mode lets through.
    priv()->pockets[0] = 0x2200;
    priv()->pockets[3] = 0x2100;
    mMl_clear_mail(&priv()->mailbox[1]);
    priv()->mailbox[1].type = 1;  // to send
    priv()->mailbox[4].type = 0;
    struct Mask {
        s32 mode, param2;
        u16 items, mails;
    };
    // A set bit is a slot that can be chosen. Mode 4 allows only the slot named by param2, 1 << 6;
    // mode 5 leaves out the money bag, mode 6 includes it, and mode 16 takes param2 itself as the
    // mask.
    for (const Mask& m : {Mask{0, 0, 0xFFFF, 0xFFFF}, Mask{4, 6, 1 << 6, 0}, Mask{5, 0, 1 << 0, 0},
                          Mask{6, 0, (1 << 0) | (1 << 3), 0}, Mask{7, 0, 0, 1 << 1}, Mask{12, 0, 0xFFFF, 0},
                          Mask{16, 0x1234, 0x1234, 0}}) {
        SCOPED_TRACE(m.mode);
        close_all();
        mSM_submenu_ct(submenu());
        open(1, m.mode, m.param2);
        EXPECT_EQ(ovl()->inventory_ovl->item_mask, m.items);
        EXPECT_EQ(ovl()->inventory_ovl->mail_mask, m.mails);
    }
}

TEST_F(SubmenuWindows, APageTurnTakesFortyFramesAndSwapsAtTwenty) {
    open(1, 0);
    Inventory_Overlay* inv = ovl()->inventory_ovl;
    until_play(1);
    ASSERT_EQ(ovl()->menu_info[1].proc_status, mSM_OVL_PROC_PLAY);
    inv->page_target = 2;
    inv->page_timer = 40;
    std::vector<s32> ys;
    s32 swapped_at = -1;
    // Frames are counted from 1 and the timer falls before it is used, so after frame f it stands
    // at 40 - f and the swap at frame 20 is the middle of the turn.
    for (s32 f = 1; f <= 40; f++) {
        frame();
        ys.push_back(static_cast<s32>(ovl()->menu_info[1].position[1]));
        if (swapped_at < 0 && inv->page[0] == 2) swapped_at = f;
    }
    EXPECT_EQ(swapped_at, 20);
    EXPECT_EQ(inv->page[1], 1);
    EXPECT_EQ(inv->page[2], 0);
    EXPECT_EQ(inv->page_timer, 0);
    EXPECT_EQ(ys.back(), 0);
    EXPECT_GE(ys[19], 99) << "the top of the arch at the swap";
    // The height is 100 times the sine of the timer times pi / 40. A timer of 39 gives about 7.8,
    // cut to 7; a timer of 20 gives the top, where rounding may cut 100 to 99.
    EXPECT_EQ(ys[0], static_cast<s32>(std::sin(39 * 0.07853982f) * 100.0f));
}

TEST_F(SubmenuWindows, DebugKeysOnlyInTheNormalModeWithTheDebugLevel) {
    struct Debug {
        s32 mode, level, room;
        bool acts;
    };
    for (const Debug& d : {Debug{0, 2, 0, true}, Debug{0, 1, 0, false}, Debug{6, 2, 0, false}, Debug{0, 2, 1, false}}) {
        // The trace number packs the case into digits: room 1, mode 0 and level 2 read as 102.
        SCOPED_TRACE(d.mode * 10 + d.level + 100 * d.room);
        recorder_.room_open = d.room;
        close_all();
        mSM_submenu_ct(submenu());
        std::fill(std::begin(priv()->pockets), std::end(priv()->pockets), 0);
        priv()->pockets[0] = 0x2200;
        // Only 499 short of the limit, so an added sum that is larger has to be cut at 99,999.
        priv()->money = 99500;
        open(1, d.mode);
        for (s32 i = 0; i < 15; i++) frame();
        // The level is raised only around the two key frames. Pocket 0 is already taken, so the
        // four tools 0x2200 to 0x2203 land in pockets 1 to 4 and pocket 5 stays empty.
        zurumode_flag = d.level;
        frame(0x0002);
        frame(0x0004);
        zurumode_flag = 0;
        if (d.acts) {
            EXPECT_EQ(priv()->money, 99999u) << "the wallet stops at 99,999";
            EXPECT_EQ(ovl()->inventory_ovl->money, 99999);
            EXPECT_EQ(priv()->pockets[1], 0x2200);
            EXPECT_EQ(priv()->pockets[4], 0x2203);
            EXPECT_EQ(priv()->pockets[5], 0);
        } else {
            EXPECT_EQ(priv()->money, 99500u);
            EXPECT_EQ(priv()->pockets[1], 0);
        }
    }
}

TEST(SubmenuInventoryFigure, HeldKindsAndTheModelWindow) {
    struct Kind {
        u16 item;
        s32 kind;
    };
    // The items are the ends of runs that share a rule: 8708 to 8747 all give kind 2, while 8765
    // to 8771 count up from 33 to 39. Kind 51 means nothing is held, and it turns into -1 in the
    // next table.
    for (const Kind& k : {Kind{0, 51}, Kind{8704, 1}, Kind{8705, 0}, Kind{8708, 2}, Kind{8747, 2}, Kind{8748, 51},
                          Kind{8765, 33}, Kind{8771, 39}, Kind{8772, 9}, Kind{8795, 32}, Kind{8796, 40},
                          Kind{8806, 50}, Kind{8807, 51}}) {
        EXPECT_EQ(mIV_get_player_item_anime_id(k.item), k.kind) << k.item;
    }
    EXPECT_EQ(mIV_ChangeIndex_mIV_to_mPlib(51), -1);
    EXPECT_EQ(mIV_ChangeIndex_mIV_to_mPlib(0), 0);
    EXPECT_EQ(mIV_ChangeIndex_mIV_to_mPlib(50), 89);
    // Both limits belong to the visible range, so a figure at -152 or 295 is drawn and one a unit
    // further out is not.
    EXPECT_TRUE(mIV_player_window_visible(-152.0f));
    EXPECT_FALSE(mIV_player_window_visible(-153.0f));
    EXPECT_TRUE(mIV_player_window_visible(295.0f));
    EXPECT_FALSE(mIV_player_window_visible(296.0f));
}

TEST(SubmenuInventorySlots, SlotAnimations) {
    f32 scale;
    s32 stage;
    mIV_slot_scale_stage(0, 9, &scale, &stage);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    // The first number selects the animation and the second is its remaining or running time.
    // Scale and stage are separate results: a present at 18 reaches stage 30, and animation 3 has
    // shrunk to half at 34 and to nothing at 60.
    mIV_slot_scale_stage(1, 6, &scale, &stage);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    EXPECT_EQ(stage, 5);
    mIV_slot_scale_stage(5, 18, &scale, &stage);
    EXPECT_EQ(stage, 30) << "a present half open";
    mIV_slot_scale_stage(5, 0, &scale, &stage);
    EXPECT_EQ(stage, 0);
    mIV_slot_scale_stage(3, 34, &scale, &stage);
    EXPECT_FLOAT_EQ(scale, 0.5f);
    mIV_slot_scale_stage(3, 60, &scale, &stage);
    EXPECT_FLOAT_EQ(scale, 0.0f);
}

}  // namespace
