// The house mailbox window on the menu bench: the last letter in use, the tag
// cursor's start, and what each child window's closing does to the mailbox.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "submenu/m_hand_ovl.h"
#include "submenu/m_mailbox_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"

// The window's art, declared so that the drawing test can name these addresses in a trace and
// blank the first command of mbx_win_mode for a moment.
extern Gfx mbx_win_mode[], mbx_win_model[], mbx_win_yajiT_model[];
extern u16 mbx_win_pal[16];
extern u8 mbx_win_tex[512];

namespace {

using menu_bench::MenuBench;

class MailboxWindow : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        for (Mail& m : home()->mailbox) mMl_clear_mail(&m);
    }
    void TearDown() override { close_bench(); }
    Home_info* home() { return common_data.now_home; }
    // Type 0 is a letter in use, not an empty slot, so setting it is enough to fill a cleared one.
    void use(s32 i) { home()->mailbox[i].type = 0; }
    Menu_info* mb() { return &ovl()->menu_info[mSM_OVL_MAILBOX]; }
    // Runs up to 60 frames until the window both has the play status and has started playing. FAIL
    // leaves only this helper, so a test goes on after it and its own checks may then fail too.
    void open() {
        mSM_open_submenu(submenu(), mSM_OVL_MAILBOX, 0, 0);
        for (s32 i = 0; i < 60; i++) {
            frame();
            if (ovl() != nullptr && ovl()->mailbox_ovl != nullptr && mb()->proc_status == mSM_OVL_PROC_PLAY && mb()->play_started) return;
        }
        FAIL() << "the mailbox never played";
    }
};

// The answer depends on the highest used slot and not on the order of use: 2, 9 and 4 give 9. An
// empty mailbox and one with just slot 0 in use both give 0, so the result alone cannot tell them
// apart.
TEST_F(MailboxWindow, LastLetterInUseCountsDownFromNine) {
    struct Case { std::vector<s32> used; s32 last; };
    const Case cases[] = {{{}, 0}, {{0}, 0}, {{0, 3, 6}, 6}, {{9}, 9}, {{2, 9, 4}, 9}, {{5, 1}, 5}};
    for (const Case& c : cases) {
        for (Mail& m : home()->mailbox) mMl_clear_mail(&m);
        for (s32 i : c.used) use(i);
        EXPECT_EQ(mMB_get_last_mail_idx(), c.last) << c.used.size();
    }
    // Without a home the answer is also 0. The pointer is put back before the bench closes.
    common_data.now_home = nullptr;
    EXPECT_EQ(mMB_get_last_mail_idx(), 0);
    common_data.now_home = &common_data.save.save.homes[0];
}

// Opened, the mailbox hands its letters over into the player's letters,
// the last first, one on every third frame the hand rests, the cursor on
// each as it goes;
// empty, it stops taking and the cursor moves again. With the player's
// letters full it asks the question of warning 0 instead.
TEST_F(MailboxWindow, OpenedItTakesEveryLetterOutUntilItIsEmpty) {
    use(0);
    use(3);
    use(6);
    // Gives the middle letter a present so that it can be recognised after the move.
    home()->mailbox[3].present = 0x2201;
    open();
    EXPECT_EQ(ovl()->mailbox_ovl->take_all, 1);
    Tag_Overlay* tag = ovl()->tag_ovl;
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->tags[0].table, mTG_TABLE_MBOX);
    EXPECT_EQ(mTG_get_table_idx(&tag->tags[0]), 6);
    EXPECT_EQ(ovl()->shared_flag, 1);
    std::vector<s32> cursor;
    for (s32 i = 0; i < 60; i++) {
        frame();
        const s32 at = mTG_get_table_idx(&tag->tags[0]);
        // Stores a position only when it changes, so 60 frames shrink to the path of the cursor:
        // 6, 3, 0.
        if (cursor.empty() || cursor.back() != at) cursor.push_back(at);
    }
    EXPECT_EQ(cursor, (std::vector<s32>{6, 3, 0}));
    EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 1094), 3);
    EXPECT_EQ(ovl()->mailbox_ovl->take_all, 0);
    EXPECT_EQ(mMl_count_use_mail_space(home()->mailbox, MAIL_BOX_NUM), 0);
    // Letters leave in the order 6, 3, 0 and fill the player's slots from 0, so the one from slot
    // 3 lands in slot 1.
    EXPECT_EQ(priv()->mailbox[1].present, 0x2201) << "the second letter taken is the one with the present";
    EXPECT_EQ(ovl()->mailbox_ovl->next_mail_proc(), -1);
    // The taking left the cursor on slot 0; one press to the right brings it to slot 1.
    frame(BUTTON_CRIGHT);
    for (s32 i = 0; i < 10; i++) frame();
    EXPECT_EQ(mTG_get_table_idx(&tag->tags[0]), 1) << "the cursor moves again";

    // The second half needs a new bench because the first has filled player slots and finished its
    // taking. Every player letter is now in use, so the single letter in slot 4 has nowhere to go.
    close_bench();
    open_bench();
    for (Mail& m : home()->mailbox) mMl_clear_mail(&m);
    use(4);
    for (Mail& m : priv()->mailbox) m.type = 2;
    open();
    for (s32 i = 0; i < 10 && submenu()->current_menu_kind != mSM_OVL_WARNING; i++) frame();
    EXPECT_EQ(submenu()->current_menu_kind, mSM_OVL_WARNING);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_WARNING].param1, 0) << "the yes / no question";
    EXPECT_EQ(home()->mailbox[4].type, 0) << "the letter stays";
}

// X marks the mailbox's letters that are not to be sent; A on a marked one
// offers moving the marked letters out; a grab clears the marks.
TEST_F(MailboxWindow, ItsLettersMarkAndAMarkedOneOffersTheGroupCommands) {
    open();
    // Turned off by hand, and the letters are placed only after opening, so that the window does
    // not carry them off before they can be marked.
    ovl()->mailbox_ovl->take_all = 0;
    for (s32 i : {2, 5}) home()->mailbox[i].type = 2;
    home()->mailbox[3].type = 0;
    home()->mailbox[7].type = 1;
    Tag_Overlay* tag = ovl()->tag_ovl;
    // Puts the cursor straight on a slot, holds the button for one frame and then runs 30 idle
    // frames, so that what the press started can settle before the checks.
    auto press_on = [&](s32 slot, u16 button) {
        tag->tags[0].table = mTG_TABLE_MBOX;
        tag->tags[0].col = slot % 2;
        tag->tags[0].row = slot / 2;
        frame(button);
        for (s32 i = 0; i < 30; i++) frame();
    };
    for (s32 i = 0; i < 20; i++) frame();
    struct Case {
        s32 slot;
        u16 marks;  // after X
        u16 sound;
    };
    // The marks build up from case to case. Slot 2 gives 0x04 and slot 3 adds 0x08 for 0x0C. Slot
    // 7 holds a letter to send and slot 9 is empty, so both are refused with 4106. X on slot 3
    // again removes its mark, back to 0x04.
    const Case cases[] = {{2, 0x04, 1118}, {3, 0x0C, 1118}, {7, 0x0C, 4106}, {9, 0x0C, 4106}, {3, 0x04, 1119}};
    for (const Case& c : cases) {
        rec().sounds.clear();
        press_on(c.slot, BUTTON_X);
        EXPECT_EQ(ovl()->mailbox_ovl->marks, c.marks) << c.slot;
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), c.sound), 1) << c.slot;
    }
    // Slot 2 is still marked from the cases above, which is what brings up the group commands; B
    // then closes them before the grab.
    press_on(2, BUTTON_A);
    EXPECT_EQ(tag->tags[1].kind, 46);
    frame(BUTTON_B);
    for (s32 i = 0; i < 20; i++) frame();
    press_on(5, BUTTON_L);
    EXPECT_EQ(ovl()->mailbox_ovl->marks, 0) << "the grab clears the marks";
    EXPECT_EQ(ovl()->hand_ovl->mail.type, 2);
}

// The child windows are never opened; their states are written by hand. value is the child's
// answer in param2: for the warning, 1 closes the mailbox too and 0 lets it play on. A flags value
// of -1 means that move_flags is not checked.
TEST_F(MailboxWindow, ChildWindowsClosingDecideTheMailboxsNextStep) {
    use(2);
    struct Case { s32 child; s32 value; s32 state; s32 next; s16 flags; bool sound; };
    const Case cases[] = {
        {mSM_OVL_BOARD, 0, mSM_OVL_PROC_MOVE, mSM_OVL_PROC_PLAY, 3, false},    // slides back in
        {mSM_OVL_WARNING, 1, mSM_OVL_PROC_MOVE, mSM_OVL_PROC_END, 2, true},    // closes with it
        {mSM_OVL_WARNING, 0, mSM_OVL_PROC_PLAY, mSM_OVL_PROC_PLAY, -1, false}, // plays on
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        Menu_info* child = &ovl()->menu_info[c.child];
        // The mailbox waits on the child named in next_kind. That the child's next status is END
        // does not matter while it still plays, so the first call must change nothing.
        mb()->proc_status = mSM_OVL_PROC_WAIT;
        mb()->next_kind = c.child;
        ovl()->mailbox_ovl->take_all = 1;
        child->proc_status = mSM_OVL_PROC_PLAY;
        child->next_proc_status = mSM_OVL_PROC_END;
        child->param2 = c.value;
        mMB_mailbox_ovl_move(submenu());
        EXPECT_EQ(mb()->proc_status, mSM_OVL_PROC_WAIT) << "the child still plays";
        // The child now moves with END as its next status, which is how the mailbox sees it
        // closing. The same call then picks the mailbox's next state.
        child->proc_status = mSM_OVL_PROC_MOVE;
        rec().sounds.clear();
        mMB_mailbox_ovl_move(submenu());
        EXPECT_EQ(mb()->proc_status, c.state);
        EXPECT_EQ(mb()->next_proc_status, c.next);
        if (c.flags >= 0) { EXPECT_EQ(mb()->move_flags, c.flags); }
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 0x8005) == 1, c.sound);
        // Playing on after the warning must also stop the taking, or the same full pockets would
        // raise the question again.
        if (c.state == mSM_OVL_PROC_PLAY) { EXPECT_EQ(ovl()->mailbox_ovl->take_all, 0); }
        // Undoes the hand-made states, so that a child left closing does not affect the next case.
        mb()->next_kind = mSM_OVL_NONE;
        child->proc_status = mSM_OVL_PROC_MOVE;
        child->next_proc_status = mSM_OVL_PROC_MOVE;
    }
}

// The window at (3, 4) over its drifting background, the arrow frame 20
// right and 10 up while its flag is set, before the letters; a draw mode
// the disc left zero is not called.
TEST_F(MailboxWindow, TheWindowAndItsArrowFrameComeBeforeTheLetters) {
    use(1);
    open();
    const menu_dl_trace::Names names = {{mbx_win_mode, "mbx_win_mode"},
                                        {mbx_win_model, "mbx_win_model"},
                                        {mbx_win_yajiT_model, "mbx_win_yajiT_model"},
                                        {mbx_win_pal, "mbx_win_pal"},
                                        {mbx_win_tex, "mbx_win_tex"}};
    // The order is part of the check: place, draw mode, the three segments, and then the model
    // that uses them.
    const std::vector<std::string> window = {"mtx 3,4", "mbx_win_mode", "seg 8 tile", "seg 9 mbx_win_pal",
                                             "seg 11 mbx_win_tex", "mbx_win_model"};
    for (u8 arrow : {0, 1}) {
        ovl()->mailbox_ovl->arrow = arrow;
        mb()->position[0] = 3.0f;
        mb()->position[1] = 4.0f;
        // Starts the display list again before each draw, so that the trace begins with this
        // window's commands.
        graph_setup_double_buffer(&graph_class);
        mMB_mailbox_ovl_draw(submenu(), play());
        std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        for (std::string& line : trace) {
            // The background tile's address has no entry in names and is traced as unknown. It
            // gets a fixed word here so that the line can be compared.
            if (line.rfind("seg 8 ?", 0) == 0) line = "seg 8 tile";
        }
        std::vector<std::string> want = window;
        if (arrow) {
            // The arrow frame is placed from the window: 3 + 20 and 4 + 10.
            want.push_back("mtx 23,14");
            want.push_back("mbx_win_yajiT_model");
        }
        // Compares only the start of the trace, since the letters follow. The smaller length keeps
        // the range valid when the trace is too short, and the comparison then fails as it should.
        EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + std::min(trace.size(), want.size())), want)
            << "arrow " << static_cast<int>(arrow);
        EXPECT_GT(trace.size(), want.size()) << "the letter after the window";
    }
    Gfx kept = mbx_win_mode[0];
    // The array is shared by the whole program, so its first command is kept and put back right
    // after the draw, before any check. With that command zero, the mode must be left out while
    // the model is still drawn once.
    mbx_win_mode[0] = Gfx{0, 0};
    graph_setup_double_buffer(&graph_class);
    mMB_set_frame_dl(submenu(), play(), ovl()->mailbox_ovl, 0.0f, 0.0f);
    mbx_win_mode[0] = kept;
    const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "mbx_win_mode"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "mbx_win_model"), 1);
}

}  // namespace
