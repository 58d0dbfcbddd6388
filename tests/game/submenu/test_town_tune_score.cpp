// The town tune's score on the menu bench: the first playing, no input while
// a tune plays, every note and cursor rule, the clear question, leaving with
// R and the edit-end check's three answers; its pictures in order.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "submenu/m_editEndChk_ovl.h"
#include "submenu/m_mscore_ovl.h"
#include "villagers/m_town_tune.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

// The score's models and pictures, as the disc fills them.
#define MS_MODELS(X)                                                                                                \
    X(onp_win_model) X(onp_win_x_model) X(onp_win_y_model) X(onp_win_r_model) X(onp_win_start_model)              \
    X(onp_win_end_model) X(onp_win_bar_model) X(onp_win_onpu_model) X(onp_win_moji_model) X(onp_win_q_model)       \
    X(onp_win_q_cursor_model)
// The model list is expanded twice, here into declarations and further down into pairs of pointer
// and name for the trace. A model added to the list gets both at once.
#define MS_EXTERN(name) extern Gfx name[];
MS_MODELS(MS_EXTERN)
extern u8 onp_win_button_tex[8][128];
// The two note tables have 14 entries, for the values 0 to 13. The values 14 and 15 have pictures
// of their own below, so a note value can't be used as an index here without a check.
extern u8 onp_win_onpu_tex_rgb_i4[14][128];
extern u8 onp_win_onpu_lit_tex_rgb_i4[14][128];
extern u8 onp_win_z_tex_rgb_i4[128];
extern u8 onp_win_onpu8_tex_rgb_i4[128];
extern u8 onp_win_moji_tex[16][128];

namespace {

using menu_bench::MenuBench;

// Index and value are the same, so a wrong note in a result also tells which position it came
// from. All 16 values occur, including the silent 14 and 15.
const u8 kTune[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

// The tests start with kTune in the save and drive the score through whole menu frames, passing
// the buttons for a frame to frame(). Results are read from the overlay's own fields and from
// rec(), which collects the sounds, tunes and pauses that were asked for.
class TuneScore : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        mMld_SetSaveMelody(kTune);
        // Taken after the melody is set, so it holds kTune in the save's packed form. A later
        // comparison with the save shows whether an edit got there.
        saved_ = Save_Get(town_tune);
    }
    void TearDown() override { close_bench(); }
    // Both parts are needed: the menu must be the current one and its own process must have
    // reached the status. With no overlay the answer is false, which lets until() keep waiting.
    bool at(s32 kind, s32 status) {
        return ovl() != nullptr && submenu()->current_menu_kind == kind && ovl()->menu_info[kind].proc_status == status;
    }
    // Running into the limit is not reported as a failure. Callers that depend on the state check
    // at() again afterwards.
    void until(s32 kind, s32 status, s32 limit = 80) {
        for (s32 i = 0; i < limit && !at(kind, status); i++) frame();
    }
    // Opens the score and runs past its first playing; the cursor on note 0.
    void open(void* board = nullptr, u64 copy = 0) {
        // The board and the packed copy matter to the restore answer. The defaults open the score
        // without a board.
        mSM_open_submenu_new2(submenu(), mSM_OVL_MSCORE, 0, 0, board, copy);
        until(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY);
        ASSERT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY));
        // The countdown stands at 10 when the score reaches its play state, so 12 frames carry it
        // to 0 with some to spare. Before that a press is ignored, and B below would be lost.
        for (s32 i = 0; i < 12; i++) frame();
        // The cursor is still at -1 here, and the first press just places it on note 0 whatever
        // the button is. Without it, the first press of a test would be used up this way.
        frame(BUTTON_B);
        ASSERT_EQ(ms()->cursor, 0);
    }
    // Fetched from the overlay on every call, so it follows a score that is closed and opened
    // again. It needs an open score.
    Mscore_Overlay* ms() { return ovl()->mscore_ovl; }
    // Answers the edit-end check: 0 save, 1 edit on, 2 restore.
    void answer(s32 a) {
        frame(BUTTON_START);
        until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
        ASSERT_TRUE(at(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY));
        EXPECT_EQ(ovl()->menu_info[mSM_OVL_EDITENDCHK].param1, 2);
        // B picks "edit on" directly. The other answers go through A, which brings up the choice,
        // then one press down per step: 0 confirms at once, 2 moves down twice before the last A.
        if (a == 1) {
            frame(BUTTON_B);
        } else {
            frame(BUTTON_A);
            for (s32 i = 0; i < 8; i++) frame();
            for (s32 i = 0; i < a; i++) {
                frame(BUTTON_CDOWN);
                // An empty frame parts two presses of the same button, so that they count as
                // separate presses.
                frame();
            }
            frame(BUTTON_A);
        }
        // Waits for the check's overlay to be gone, at most 40 frames. The score or the save can
        // still be busy after that, so callers run on to the state they need.
        for (s32 i = 0; i < 40 && ovl()->editEndChk_ovl != nullptr; i++) frame();
    }
    u64 saved_ = 0;
};

TEST_F(TuneScore, PlaysOnceOnOpeningAndIgnoresInputWhilePlaying) {
    mSM_open_submenu(submenu(), mSM_OVL_MSCORE, 0, 0);
    until(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY);
    ASSERT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY));
    EXPECT_EQ(ms()->countdown, 10);
    EXPECT_EQ(ms()->cursor, -1);
    EXPECT_EQ(std::vector<u8>(ms()->notes, ms()->notes + 16), std::vector<u8>(kTune, kTune + 16));
    // Searches the whole list, so pauses asked for before or after this one don't disturb the
    // check.
    EXPECT_NE(std::find(rec().music_pauses.begin(), rec().music_pauses.end(), 2), rec().music_pauses.end());
    // Countdown 10 .. 2: nothing; on 2 -> 1 the tune starts; input waits for 0.
    for (s32 i = 0; i < 8; i++) {
        // The buttons alternate to show that neither one shortens the countdown. Eight frames take
        // it from 10 to 2, and the frame after the loop takes it to 1 and starts the tune.
        frame(i % 2 ? BUTTON_A : BUTTON_CRIGHT);
        EXPECT_TRUE(rec().tunes.empty()) << i;
    }
    frame();
    ASSERT_EQ(rec().tunes.size(), 1u);
    EXPECT_EQ(rec().tunes[0], std::vector<u8>(kTune, kTune + 16));
    EXPECT_EQ(ms()->countdown, 1);
    // This press falls on the step from 1 to 0 and is still ignored: the cursor stays at -1.
    frame(BUTTON_A);
    EXPECT_EQ(ms()->countdown, 0);
    EXPECT_EQ(ms()->cursor, -1);
    // While the tune plays every button is ignored and the pulse stands.
    rec().tune_playing = true;
    const s32 pulse = ms()->pulse;
    // X is among the buttons, so the tune count of 1 checked below also proves that no second
    // playing was started on top of the first.
    for (u16 b : {BUTTON_A, BUTTON_START, BUTTON_R, BUTTON_Y, BUTTON_X, BUTTON_CUP}) {
        frame(b);
        frame();
    }
    EXPECT_EQ(ms()->cursor, -1);
    EXPECT_EQ(ms()->pulse, pulse);
    EXPECT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY));
    EXPECT_EQ(rec().tunes.size(), 1u);
    rec().tune_playing = false;
    // The first press only puts the cursor on note 0, whatever it is.
    rec().sounds.clear();
    // START would normally ask the edit-end check. Here it is spent on placing the cursor, the
    // score stays in play, and the sound is that of note value 0, the first note of kTune.
    frame(BUTTON_START);
    EXPECT_EQ(ms()->cursor, 0);
    EXPECT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY));
    EXPECT_EQ(ms()->pulse, 0);
    EXPECT_EQ(rec().sounds, std::vector<u16>{0x1042});
    // Without a press the pulse runs on.
    frame();
    frame();
    EXPECT_EQ(ms()->pulse, 2);
}

TEST_F(TuneScore, EveryNoteAndCursorRule) {
    open();
    // One press and its outcome: cursor, note and button before, then cursor, note and sounds
    // after. The note is the one under the starting cursor, also when the press moves away from
    // it. Cursor 16 is the end button.
    struct Case {
        s32 cursor; u8 note; u16 button;
        s32 to_cursor; u8 to_note; std::vector<u16> sounds;
    };
    // Up and down step the value through a range with uneven ends. Going up, 13 and below 14 don't
    // join: 13 stays, while 14 goes to 15 and 15 wraps to 0. Going down, 0 wraps to 15, 15 goes to
    // 14, and 14 stays.
    const Case cases[] = {
        {3, 5, BUTTON_CUP, 3, 6, {0x1048}},
        {3, 12, BUTTON_CUP, 3, 13, {0x104F}},
        {3, 13, BUTTON_CUP, 3, 13, {}},          // the highest stays
        {3, 14, BUTTON_CUP, 3, 15, {}},          // silent to silent
        {3, 15, BUTTON_CUP, 3, 0, {0x1042}},
        {3, 5, BUTTON_CDOWN, 3, 4, {0x1046}},
        {3, 1, BUTTON_CDOWN, 3, 0, {0x1042}},
        {3, 0, BUTTON_CDOWN, 3, 15, {}},
        {3, 15, BUTTON_CDOWN, 3, 14, {0x0010}},
        {3, 14, BUTTON_CDOWN, 3, 14, {}},        // the rest stays
        {3, 5, BUTTON_CRIGHT, 4, 5, {0x1042 + 7}},   // moves: the new note sounds (note 4 is 7)
        {3, 5, BUTTON_A, 4, 5, {0x1042 + 7}},
        {3, 5, BUTTON_CLEFT, 2, 5, {0x1042 + 7}},    // note 2 is 7 as well
        {3, 5, BUTTON_B, 2, 5, {0x1042 + 7}},
        {0, 5, BUTTON_CLEFT, 0, 5, {}},          // at the first note
        {15, 5, BUTTON_CRIGHT, 16, 5, {1}},      // onto the end button
        {16, 5, BUTTON_CRIGHT, 16, 5, {}},
        {16, 5, BUTTON_CLEFT, 15, 5, {0x1042 + 7}},
        {16, 5, BUTTON_CUP, 16, 5, {}},          // no note under the end button
        {5, 5, BUTTON_CUP | BUTTON_CRIGHT, 6, 5, {0x1042 + 7}},  // right comes first
        {5, 5, BUTTON_CLEFT | BUTTON_CDOWN, 4, 5, {0x1042 + 7}},
        {5, 15, BUTTON_CRIGHT, 6, 15, {}},       // onto a silent note
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cursor " << c.cursor << " note " << (int)c.note << " button " << c.button);
        // Every other note is 7, so a move is heard as 0x1042 + 7 = 0x1049, which differs from the
        // sound of the 5 being left. That proves the sound comes from the note arrived at.
        std::memset(ms()->notes, 7, sizeof ms()->notes);
        // The end button at 16 lies past the 16 notes, so cursor and target are tested before they
        // are used as an index.
        if (c.cursor < 16) ms()->notes[c.cursor] = c.note;
        // A case that starts on a silent 15 and moves gets a 15 at its target as well, which makes
        // the move silent. In the other cases the target stays 7.
        if (c.to_cursor < 16 && c.to_cursor != c.cursor) ms()->notes[c.to_cursor] = c.note == 15 ? 15 : 7;
        ms()->cursor = c.cursor;
        ms()->pulse = 5;
        rec().sounds.clear();
        frame(c.button);
        EXPECT_EQ(ms()->cursor, c.to_cursor);
        if (c.cursor < 16) { EXPECT_EQ(ms()->notes[c.cursor], c.to_note); }
        EXPECT_EQ(rec().sounds, c.sounds);
        // The pulse starts at 5. A press that leaves the cursor in place lets it run on to 6, even
        // when the note changed, while a move restarts it at 0.
        EXPECT_EQ(ms()->pulse, c.to_cursor == c.cursor ? 6 : 0);
        EXPECT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY));
        frame();
    }
    // X plays the tune as it stands.
    rec().tunes.clear();
    // The tune is compared with the notes on screen, not with kTune: after the last case they are
    // 7s with a 15 at positions 5 and 6. The list was emptied first because opening the score
    // already played one tune.
    frame(BUTTON_X);
    ASSERT_EQ(rec().tunes.size(), 1u);
    EXPECT_EQ(rec().tunes[0], std::vector<u8>(ms()->notes, ms()->notes + 16));
}

TEST_F(TuneScore, NoteSounds) {
    // The sounds follow the value without gaps, from 0x1042 for 0 to 0x104F for 13. The rest, 14,
    // leaves that row and has a sound of its own.
    for (s32 v = 0; v <= 13; v++) EXPECT_EQ(mMS_note_se(v), 0x1042 + v);
    EXPECT_EQ(mMS_note_se(14), 0x0010);
}

TEST_F(TuneScore, ClearQuestion) {
    struct Case { std::vector<u16> presses; bool cleared; u16 sound; };
    // The question opens on the clearing answer, so A alone clears. B and the second answer end
    // alike, with the same sound and the notes kept.
    const Case cases[] = {
        {{BUTTON_A}, true, 276},
        {{BUTTON_CDOWN, BUTTON_A}, false, 4099},
        {{BUTTON_CDOWN, BUTTON_CUP, BUTTON_A}, true, 276},
        {{BUTTON_B}, false, 4099},
        {{BUTTON_CUP, BUTTON_A}, true, 276},   // up on the first answer stays
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.presses.size() << " presses");
        // A case that cleared leaves 14 everywhere, so the tune is put back before the next
        // question.
        std::memcpy(ms()->notes, kTune, 16);
        rec().sounds.clear();
        frame(BUTTON_Y);
        EXPECT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_OBEY));
        EXPECT_EQ(rec().sounds, std::vector<u16>{51});
        // Four frames are enough for the question to grow to full size. It takes answers once it
        // is in the asking phase.
        for (s32 i = 0; i < 4; i++) frame();
        EXPECT_EQ(ms()->phase, mMS_ASK_ASKING);
        EXPECT_EQ(ms()->zoom, 1.0f);
        for (u16 b : c.presses) {
            frame(b);
            frame();
        }
        // Only the last sound is compared, since moving between the answers may add sounds before
        // it.
        EXPECT_EQ(rec().sounds.back(), c.sound);
        for (s32 i = 0; i < 8; i++) frame();
        EXPECT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY));
        EXPECT_EQ(ms()->zoom, 0.0f);
        // Cleared means 14, the rest, in all places and not 0, which is a sounding note. The save
        // is compared too: clearing changes the score's own notes and leaves the saved tune alone.
        for (s32 i = 0; i < 16; i++) EXPECT_EQ(ms()->notes[i], c.cleared ? 14 : kTune[i]) << i;
        EXPECT_EQ(Save_Get(town_tune), saved_);
    }
}

TEST_F(TuneScore, RLeavesWithoutSavingAndAsksForADemoWait) {
    open();
    // Makes the notes differ from the save. Without an edit, the comparison at the end would also
    // pass if leaving did save.
    ms()->notes[0] = 3;
    rec().sounds.clear();
    frame(BUTTON_R);
    EXPECT_EQ(submenu()->hand_over_kind, 15);
    EXPECT_EQ(rec().sounds, std::vector<u16>{2});
    run_until_closed(100);
    EXPECT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
    EXPECT_EQ(Save_Get(town_tune), saved_);
    EXPECT_EQ(rec().demo_waits.size(), 1u);
    EXPECT_NE(std::find(rec().music_pauses.begin(), rec().music_pauses.end(), 5), rec().music_pauses.end());
}

TEST_F(TuneScore, StartOrAOnTheEndButtonAsksTheEditEndCheck) {
    struct Case { s32 cursor; u16 button; bool asks; };
    // A on the last note, 15, just moves the cursor onto the end button, while on 16 it asks the
    // check. START asks from either place.
    const Case cases[] = {{4, BUTTON_START, true}, {16, BUTTON_A, true}, {15, BUTTON_A, false}, {16, BUTTON_START, true}};
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor << " " << c.button);
        ms()->cursor = c.cursor;
        frame(c.button);
        EXPECT_EQ(at(mSM_OVL_MSCORE, mSM_OVL_PROC_WAIT), c.asks);
        EXPECT_EQ(submenu()->menu_kind, c.asks ? mSM_OVL_EDITENDCHK : mSM_OVL_MSCORE);
        // The score is still in play after a case that doesn't ask, and the next case sets its own
        // cursor, so there is nothing to go back from.
        if (!c.asks) continue;
        until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
        frame(BUTTON_B);
        until(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY);
        ASSERT_TRUE(at(mSM_OVL_MSCORE, mSM_OVL_PROC_PLAY));
        // The cursor comes back on the first note, not where it stood when the check was asked.
        EXPECT_EQ(ms()->cursor, 0);
    }
}

TEST_F(TuneScore, AnswersSaveEditOnOrRestore) {
    u8 copy_notes[16];
    // The copy is kTune reversed, so it differs from both the saved and the edited tune, and the
    // result shows which of the three was written.
    for (s32 i = 0; i < 16; i++) copy_notes[i] = static_cast<u8>(15 - i);
    u64 copy = 0;
    mMld_TransformMelodyData_u8_2_u64(&copy, copy_notes);
    Actor board{};
    struct Case { s32 answer; bool board; const char* what; };
    // Restoring depends on the board: with one, the copy replaces the saved tune, so the first
    // note becomes 15. Without one, the save keeps kTune and the copy is not used. Saving writes
    // the edited notes either way.
    const Case cases[] = {
        {0, true, "save"}, {0, false, "save"}, {2, true, "restore"}, {2, false, "keep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.answer << " " << c.board);
        // Earlier cases may have written an edited or restored tune, so the save is set again
        // before the score opens.
        mMld_SetSaveMelody(kTune);
        open(c.board ? &board : nullptr, copy);
        ms()->notes[0] = 9;
        ms()->notes[15] = 14;
        // Copied out now because the score's overlay can't be relied on once the menu has closed.
        const std::vector<u8> edited(ms()->notes, ms()->notes + 16);
        answer(c.answer);
        run_until_closed(200);
        ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
        u8 now[16];
        mMld_GetMelody(now);
        const std::vector<u8> got(now, now + 16);
        if (c.answer == 0) EXPECT_EQ(got, edited);
        else if (c.board) EXPECT_EQ(got, std::vector<u8>(copy_notes, copy_notes + 16));
        else EXPECT_EQ(got, std::vector<u8>(kTune, kTune + 16));
    }
    // Edit on: back to the score on note 0, nothing saved yet.
    mMld_SetSaveMelody(kTune);
    open();
    ms()->notes[2] = 1;
    ms()->cursor = 9;
    frame(BUTTON_START);
    until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
    frame(BUTTON_B);
    // Looks at the score's own status without asking whether it is the current menu, unlike
    // until().
    for (s32 i = 0; i < 40 && ovl()->menu_info[mSM_OVL_MSCORE].proc_status != mSM_OVL_PROC_PLAY; i++) frame();
    ASSERT_EQ(ovl()->menu_info[mSM_OVL_MSCORE].proc_status, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(ms()->cursor, 0);
    EXPECT_EQ(ms()->pulse, 0);
    EXPECT_EQ(ms()->notes[2], 1);
    EXPECT_EQ(Save_Get(town_tune), saved_);
}

// ---- the score's pictures ----
#define MS_NAME(name) {name, #name},

menu_dl_trace::Names score_names() {
    menu_dl_trace::Names names = {MS_MODELS(MS_NAME)};
    static const char* const hints[4] = {"X", "Y", "R", "START"};
    // The button pictures lie in pairs, raised first and pressed second. R is hint 2, so its
    // pictures are 4 and 5.
    for (s32 h = 0; h < 4; h++) {
        names[onp_win_button_tex[2 * h]] = std::string(hints[h]) + " up";
        names[onp_win_button_tex[2 * h + 1]] = std::string(hints[h]) + " pressed";
    }
    for (s32 v = 0; v < 14; v++) {
        names[onp_win_onpu_tex_rgb_i4[v]] = "note " + std::to_string(v);
        names[onp_win_onpu_lit_tex_rgb_i4[v]] = "lit " + std::to_string(v);
    }
    names[onp_win_z_tex_rgb_i4] = "rest";
    names[onp_win_onpu8_tex_rgb_i4] = "hold";
    for (s32 l = 0; l < 16; l++) names[onp_win_moji_tex[l]] = "letter " + std::to_string(l);
    return names;
}

// The score at (4, -2) over kTune (note n is value n), each value's look
// from a table of its own: letter 15 - v, height 2v - 5, colours by v.
TEST_F(TuneScore, ScoreDrawsItsPicturesInOrder) {
    mMS_note_moji kept[16];
    // The look table is global and shared with the code under test. It is put back on the last
    // line, so an early return added in between would leave the altered table to later tests.
    std::memcpy(kept, note_moji, sizeof note_moji);
    for (s32 v = 0; v < 16; v++) {
        // Every value gets a look that can be told apart in the trace. Value 2 has letter 13,
        // height -1 and the colours 2,10,20 and 32,40,50; with the window at y -2 its note is
        // expected at -3.
        note_moji[v] = {static_cast<u8>(15 - v), static_cast<s8>(2 * v - 5), {static_cast<u8>(v), 10, 20},
                        {static_cast<u8>(30 + v), 40, 50}};
    }
    open();
    const menu_dl_trace::Names names = score_names();
    // A case sets the state, draws, and compares the trace from the line "from" on with "lines",
    // in order and without gaps. The entries in "absent" must not occur anywhere in the trace.
    struct Case {
        const char* what;
        s32 state, cursor, pulse;
        bool playing;
        u16 held;
        bool check_sliding;  // the edit-end check on its way in or out
        const char* from;
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    };
    // The notes stand 21 apart: note 0 at 4 - 91 = -87, note 7 at -87 + 147 = 60. The second row
    // starts at 4 - 71 = -67, so note 14 is at -67 + 126 = 59. The bar moves by 21.2 instead: at
    // note 2 it is at -87 + 42.4 = -44.6, and at note 9, with the row's 19 added, at -87 + 19 +
    // 21.2 = -46.8.
    const Case cases[] = {
        {"playing on note 2, X held: the window, X pressed, the end button blue, the bar, note 0 and its letter",
         mSM_OVL_PROC_PLAY, 2, 6, false, BUTTON_X, false, "mtx 4,-2",
         {"mtx 4,-2", "onp_win_model", "seg 8 X pressed", "onp_win_x_model", "seg 8 Y up", "onp_win_y_model",
          "seg 8 R up", "onp_win_r_model", "seg 8 START up", "onp_win_start_model", "prim 0,0,255,255",
          "onp_win_end_model", "mtx -44.6,18", "onp_win_bar_model",
          "mtx -87,-7", "prim 0,10,20,255", "env 30,40,50,255", "seg 8 note 0", "onp_win_onpu_model",
          "mtx -87,-16", "prim 0,0,255,255", "seg 8 letter 15", "onp_win_moji_model"},
         {"seg 8 X up"}},
        {"the cursor's note pulses and its letter is red", mSM_OVL_PROC_PLAY, 2, 6, false, 0, false, "mtx -45,-3 scale 1.1,1.1",
         {"mtx -45,-3 scale 1.1,1.1", "prim 2,10,20,255", "env 32,40,50,255", "seg 8 note 2", "onp_win_onpu_model",
          "mtx -45,-16", "prim 255,0,0,255", "seg 8 letter 13", "onp_win_moji_model", "mtx -24,-1"},
         {"seg 8 X pressed"}},
        {"the first row's last note, 21 on a note", mSM_OVL_PROC_PLAY, 2, 0, false, 0, false, "mtx 60,7",
         {"mtx 60,7", "prim 7,10,20,255", "env 37,40,50,255", "seg 8 note 7", "onp_win_onpu_model", "mtx 60,-16"},
         {}},
        {"the second row from x - 71 and 50 lower", mSM_OVL_PROC_PLAY, 2, 0, false, 0, false, "mtx -67,-41",
         {"mtx -67,-41", "prim 8,10,20,255", "env 38,40,50,255", "seg 8 note 8", "onp_win_onpu_model",
          "mtx -67,-66", "prim 0,0,255,255", "seg 8 letter 7", "onp_win_moji_model"},
         {}},
        {"the silent values' own pictures", mSM_OVL_PROC_PLAY, 2, 0, false, 0, false, "mtx 59,-29",
         {"mtx 59,-29", "prim 14,10,20,255", "env 44,40,50,255", "seg 8 rest", "onp_win_onpu_model", "mtx 59,-66",
          "prim 0,0,255,255", "seg 8 letter 1", "onp_win_moji_model", "mtx 80,-27", "prim 15,10,20,255",
          "env 45,40,50,255", "seg 8 hold", "onp_win_onpu_model"},
         {}},
        {"the bar in the second row: 19 further, 50 lower", mSM_OVL_PROC_PLAY, 9, 0, false, 0, false, "onp_win_end_model",
         {"onp_win_end_model", "mtx -46.8,-32", "onp_win_bar_model"}, {}},
        {"the end button red under the cursor, no bar", mSM_OVL_PROC_PLAY, 16, 4, false, 0, false, "onp_win_start_model",
         {"onp_win_start_model", "prim 255,0,0,255", "onp_win_end_model", "mtx -87,-7"},
         {"onp_win_bar_model"}},
        {"before the first press: no bar, no pulse", mSM_OVL_PROC_PLAY, -1, 6, false, 0, false, "onp_win_end_model",
         {"onp_win_end_model", "mtx -87,-7"}, {"onp_win_bar_model", "prim 255,0,0,255"}},
        {"a tune playing on note 3: the bar there, its lit picture, no letter, no pulse", mSM_OVL_PROC_PLAY, 2, 6,
         true, 0, false, "mtx -23.4,18",
         {"mtx -23.4,18", "onp_win_bar_model"}, {"mtx -45,-3 scale 1.1,1.1"}},
        {"the played note", mSM_OVL_PROC_PLAY, 2, 6, true, 0, false, "mtx -24,-1",
         {"mtx -24,-1", "prim 3,10,20,255", "env 33,40,50,255", "seg 8 lit 3", "onp_win_onpu_model", "mtx -3,1"},
         {"mtx -24,-16"}},
        {"waiting with the edit-end check not sliding: the hints stand up", mSM_OVL_PROC_WAIT, 2, 0, false,
         BUTTON_X | BUTTON_START, false, "onp_win_model",
         {"onp_win_model", "seg 8 X up", "onp_win_x_model", "seg 8 Y up", "onp_win_y_model", "seg 8 R up",
          "onp_win_r_model", "seg 8 START up", "onp_win_start_model"},
         {}},
        {"asking: the hints pressed; the question's window and cursor on its second line at half size",
         mSM_OVL_PROC_OBEY, 2, 0, false, BUTTON_Y | BUTTON_R | BUTTON_START, false, "onp_win_model",
         {"onp_win_model", "seg 8 X up", "onp_win_x_model", "seg 8 Y pressed", "onp_win_y_model", "seg 8 R pressed",
          "onp_win_r_model", "seg 8 START pressed", "onp_win_start_model"},
         {}},
        {"waiting while the edit-end check slides: the held hints pressed", mSM_OVL_PROC_WAIT, 2, 0, false,
         BUTTON_X | BUTTON_START, true, "onp_win_model",
         {"onp_win_model", "seg 8 X pressed", "onp_win_x_model", "seg 8 Y up", "onp_win_y_model", "seg 8 R up",
          "onp_win_r_model", "seg 8 START pressed", "onp_win_start_model"},
         {}},
        {"playing with the check sliding as well: the hints pressed", mSM_OVL_PROC_PLAY, 2, 0, false, BUTTON_R,
         true, "onp_win_model",
         {"onp_win_model", "seg 8 X up", "onp_win_x_model", "seg 8 Y up", "onp_win_y_model", "seg 8 R pressed"},
         {}},
        {"the bar at the first note", mSM_OVL_PROC_PLAY, 0, 0, false, 0, false, "onp_win_end_model",
         {"onp_win_end_model", "mtx -87,18", "onp_win_bar_model", "mtx -87,-7"}, {}},
        {"the question last", mSM_OVL_PROC_OBEY, 2, 0, false, 0, false, "mtx -13,-67 scale 0.5,0.5",
         {"mtx -13,-67 scale 0.5,0.5", "onp_win_q_model", "mtx -13,-75 scale 0.5,0.5", "onp_win_q_cursor_model"},
         {}},
    };
    Menu_info* info = &ovl()->menu_info[mSM_OVL_MSCORE];
    for (const Case& c : cases) {
        info->position[0] = 4.0f;
        info->position[1] = -2.0f;
        // The status is set by hand and the drawing called directly, with no menu frame between,
        // so the values under test can't move on before they are drawn.
        info->proc_status = static_cast<s16>(c.state);
        ms()->cursor = c.cursor;
        ms()->pulse = c.pulse;
        // Zoom and answer are the same in every case, yet the question must appear in the asking
        // state alone, as the counts below check.
        ms()->zoom = 0.5f;
        ms()->answer = 1;
        std::memcpy(ms()->notes, kTune, sizeof kTune);
        rec().tune_playing = c.playing;
        play()->game.pads[0].now.button = c.held;
        // Lives for one pass of the loop. The overlay's pointer to it is cleared right after
        // drawing, or the next menu frame would follow a pointer to an object that no longer
        // exists.
        EditEndChk_Overlay check{};
        Submenu_Overlay* o = ovl();
        o->editEndChk_ovl = c.check_sliding ? &check : nullptr;
        o->menu_info[mSM_OVL_EDITENDCHK].proc_status = c.check_sliding ? mSM_OVL_PROC_MOVE : mSM_OVL_PROC_PLAY;
        rec().font_lines.clear();
        // Starts the display lists afresh, so the trace holds this drawing and nothing of the case
        // before.
        graph_setup_double_buffer(&graph_class);
        mMS_set_dl(submenu(), play());
        o->editEndChk_ovl = nullptr;
        // Every matrix pushed while drawing must be popped again. A push left over would move
        // whatever is drawn next.
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what << ": the matrix stack back at its bottom";
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(menu_dl_trace::slice(trace, c.from, c.lines.size()), c.lines) << c.what;
        for (const auto& line : c.absent) {
            EXPECT_EQ(std::count(trace.begin(), trace.end(), line), 0) << c.what << ": " << line;
        }
        // Every note once; a letter under each but the one being played.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "onp_win_onpu_model"), 16) << c.what;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "onp_win_moji_model"), c.playing ? 15 : 16) << c.what;
        const bool asking = c.state == mSM_OVL_PROC_OBEY;
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "onp_win_q_model"), asking ? 1 : 0) << c.what;
        if (asking) {
            // The texts after the window: the title, then the chosen answer
            // (keep, the second line) lit.
            EXPECT_EQ(rec().font_lines.size(), 3u) << c.what;
            // The size is tested again because EXPECT_EQ goes on after a failure, and indexing a
            // shorter list would read past its end.
            if (rec().font_lines.size() == 3u) {
                EXPECT_NE(rec().font_lines[0].find("@117,167 rgb 255,60,60 s0.5"), std::string::npos);
                EXPECT_NE(rec().font_lines[1].find("@147,187 rgb 140,160,205 s0.5"), std::string::npos);
                EXPECT_NE(rec().font_lines[2].find("@147,203 rgb 70,70,225 s0.5"), std::string::npos);
            }
        } else {
            EXPECT_TRUE(rec().font_lines.empty()) << c.what;
        }
    }
    // The tune on its first note: the bar there, the note lit, no letter.
    info->proc_status = mSM_OVL_PROC_PLAY;
    rec().tune_playing = true;
    rec().tune_note = 0;
    graph_setup_double_buffer(&graph_class);
    mMS_set_dl(submenu(), play());
    std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    // After the lit picture of note 0 comes the matrix of note 1 at once, with no letter between
    // them. The cursor is still on 2 from the last case, so the bar follows the played note.
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -87,18", 8),
              (std::vector<std::string>{"mtx -87,18", "onp_win_bar_model", "mtx -87,-7", "prim 0,10,20,255",
                                        "env 30,40,50,255", "seg 8 lit 0", "onp_win_onpu_model", "mtx -66,-5"}));
    rec().tune_note = 3;
    rec().tune_playing = false;
    // A question drawn down to a zoom of 0.008, gone below it.
    info->proc_status = mSM_OVL_PROC_OBEY;
    // The limit itself still draws. The two zooms lie just on either side of it, which would catch
    // a comparison that leaves out 0.008.
    for (const f32 zoom : {0.008f, 0.0079f}) {
        ms()->zoom = zoom;
        graph_setup_double_buffer(&graph_class);
        mMS_set_dl(submenu(), play());
        trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "onp_win_q_model"), zoom >= 0.008f ? 1 : 0) << zoom;
    }
    // A frame of the menus draws the score over the menu beneath.
    info->proc_status = mSM_OVL_PROC_PLAY;
    // This time the drawing comes from a whole menu frame, which shows that the menus call the
    // score's drawing themselves, and once per frame.
    frame();
    trace = menu_dl_trace::read(graph_class, names);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "onp_win_model"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "onp_win_onpu_model"), 16);
    std::memcpy(note_moji, kept, sizeof note_moji);
}

// The scale grows by 0.15 up to step 9 and shrinks evenly after it, so 15 matches 3. The growth
// isn't linear: a third of the way up gives a quarter of it, 0.0375, where a straight line would
// give 0.05.
TEST(TuneScorePulse, GrowsToHalfWayAndBack) {
    EXPECT_FLOAT_EQ(mMS_pulse_scale(0), 1.0f);
    EXPECT_NEAR(mMS_pulse_scale(9), 1.15f, 1e-5f);
    EXPECT_NEAR(mMS_pulse_scale(3), 1.0375f, 1e-5f);
    EXPECT_NEAR(mMS_pulse_scale(15), mMS_pulse_scale(3), 1e-5f);
}

}  // namespace
