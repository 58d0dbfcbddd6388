// The two item-password windows on the menu bench: what they hand the text
// editor, what goes back into the clerk's buffer when the editor closes, and
// the refusal of an opening without a buffer.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "submenu/m_editor_ovl.h"
#include "submenu/m_passwordChk_ovl.h"
#include "submenu/m_passwordMake_ovl.h"

#include "message/m_font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

// Opens the two password windows over a char array the test owns, sends commands straight to the
// text editor and looks at the array after the close. Typed text gathers in the window's own
// overlay record, and the close copies it back into the array. The last two tests set up the
// window's state by hand, call its draw function once on a fresh display list and compare that
// list as lines of text. The overlay pointers these tests read come up during open(), so it has to
// run first, and the array must stay alive until close().
extern Gfx pwc_win_mode[], pwc_win_model[], pwm_win_mode[], pwm_win_model[], pwm_win_waku1T_model[];
extern Gfx pwm_win_waku2T_model[], pwm_win_startT_model[], lat_sousa_spT_model[];
extern u16 pwc_win_pal[16], pwm_win_pal[16];
extern u8 pwc_win_tex[512], pwm_win_tex[512];

namespace {

using menu_bench::MenuBench;

class PasswordWindows : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
    // Dereferences ovl(), so it needs an overlay that is up; the loop in open() tests for null
    // before calling it.
    Menu_info* editor() { return &ovl()->menu_info[mSM_OVL_EDITOR]; }
    // Opens a window with the clerk's buffer and runs until the editor plays.
    void open(s32 kind, void* clerk) {
        // The pointer is kept for the whole life of the window, as the result is written through
        // it at the close.
        mSM_open_submenu_new(submenu(), kind, 0, 0, clerk);
        for (s32 i = 0; i < 80; i++) {
            frame();
            if (ovl() != nullptr && ovl()->editor_ovl != nullptr && editor()->proc_status == mSM_OVL_PROC_PLAY)
                return;
        }
        // FAIL returns from the function it stands in, which is why open() has to be void.
        FAIL() << "the editor never played over kind " << kind;
    }
    // Looks up the edit function from the editor's param1, so the same call serves either window
    // without being told which one is open.
    s32 run(s32 command, u16 code = 0) {
        return mED_pc_run(submenu(), editor(), mED_edit_func_of(editor()->param1), command, code, -1);
    }
    void type(const std::string& s) {
        // The cast matters where char is signed: a byte such as 0x80 would otherwise reach the u16
        // code as 0xFF80.
        for (char c : s) run(mED_CMD_INPUT, static_cast<u8>(c));
    }
    // Frames until the submenu has closed; false when it never did.
    bool close() { return run_until_closed(120) < 120; }
};

TEST_F(PasswordWindows, EntryGivesBackTheThirtyTwoItGotWhenNothingIsTyped) {
    const std::string given = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    // One byte more than the password: the '#' at index 32 shows that the close writes 32 bytes
    // and no further. There is no terminator, so strings are built from it with an explicit
    // length.
    char clerk[33];
    std::memcpy(clerk, given.data(), 32);
    clerk[32] = '#';
    open(mSM_OVL_PASSWORDCHK, clerk);
    PasswordChk_Overlay* pc = ovl()->passwordChk_ovl;
    ASSERT_EQ(pc, &pc_ovl_data);
    // The text is two rows of 16 lying one after the other, read here as 32 flat bytes.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pc->text), 32), given);
    EXPECT_EQ(pc->line, 0);
    // The editor works on the window's record in password-entry mode.
    EXPECT_EQ(editor()->param1, mED_KIND_PW_CHK);
    EXPECT_EQ(ovl()->editor_ovl->text8, pc->text[0]);
    EXPECT_EQ(ovl()->editor_ovl->line_width, 192);
    // Scribble on the clerk's buffer while the window is open: the close
    // writes the window's copy back over it.
    std::memset(clerk, '?', 32);
    // One END is enough to leave the editor here; the naming window takes one for each of its two
    // fields.
    run(mED_CMD_END);
    ASSERT_TRUE(close());
    EXPECT_EQ(std::string(clerk, 32), given);
    EXPECT_EQ(clerk[32], '#');
}

TEST_F(PasswordWindows, EntryHandsBackWhatWasTypedAcrossBothLines) {
    char clerk[32];
    std::memset(clerk, ' ', 32);
    std::memcpy(clerk, "ABCDEFGHIJKLMNOPQR", 18);
    open(mSM_OVL_PASSWORDCHK, clerk);
    type("xy");  // inserted at the start, pushing into the second line
    // Recognisable words stand in for the title and the key label while one frame is drawn, and
    // are zeroed again afterwards so that they do not reach later tests.
    std::memcpy(mPC_title_str, "PWTITLE012", 10);
    std::memcpy(mPC_str_key, "KEY", 3);
    // Emptied so that the search below sees just the lines of the next frame.
    rec().font_lines.clear();
    frame();
    std::memset(mPC_title_str, 0, sizeof mPC_title_str);
    std::memset(mPC_str_key, 0, sizeof mPC_str_key);
    bool first = false, second = false, title = false, key = false;
    for (const std::string& l : rec().font_lines) {
        // rfind with position 0 is a prefix test, so whatever the record holds after the colour is
        // ignored.
        if (l.rfind("PWTITLE012 @123,33 rgb 255,255,255", 0) == 0) title = true;
        if (l.rfind("KEY @65,63 rgb 135,135,80", 0) == 0) key = true;
        // A row holds 16: "xy" and A to N fill the first, and O to R move to the second, followed
        // by 12 spaces.
        if (l.rfind("xyABCDEFGHIJKLMN @65,81 rgb 235,235,50", 0) == 0) first = true;
        if (l.rfind("OPQR             @65,99 rgb 235,235,50", 0) == 0) second = true;
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_TRUE(title);
    EXPECT_TRUE(key);
    run(mED_CMD_END);
    ASSERT_TRUE(close());
    EXPECT_EQ(std::string(clerk, 32), "xyABCDEFGHIJKLMNOPQR            ");
}

TEST_F(PasswordWindows, MakeStartsBlankWhateverTheClerkHeldAndGivesBackSixAndSix) {
    // Twelve letters and the string's own zero, which serves as the guard byte checked at the end.
    char clerk[13] = "QQQQQQWWWWWW";
    open(mSM_OVL_PASSWORDMAKE, clerk);
    PasswordMake_Overlay* pm = ovl()->passwordMake_ovl;
    ASSERT_EQ(pm, &pm_ovl_data);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(pm->text), 12), std::string(12, ' '));
    EXPECT_EQ(pm->table, 0);
    EXPECT_EQ(pm->spare, 0);
    EXPECT_EQ(editor()->param1, mED_KIND_PW_MAKE);
    EXPECT_EQ(ovl()->editor_ovl->text8, pm->text[0]);
    EXPECT_EQ(ovl()->editor_ovl->line_width, 80);
    EXPECT_EQ(ovl()->editor_ovl->columns, 6);
    type("TOWN");
    run(mED_CMD_END);  // on to the person's name
    // The first END only moves the editing from field 0 to field 1; the window stays open.
    EXPECT_EQ(pm->table, 1);
    type("ANN");
    run(mED_CMD_END);
    ASSERT_TRUE(close());
    // Each name is padded with spaces to six: "TOWN" gets two and "ANN" three.
    EXPECT_EQ(std::string(clerk, 12), "TOWN  ANN   ");
    EXPECT_EQ(clerk[12], 0);
}

TEST_F(PasswordWindows, MakeWithNothingTypedGivesBackTwelveSpaces) {
    char clerk[12];
    std::memset(clerk, 'Q', sizeof clerk);
    open(mSM_OVL_PASSWORDMAKE, clerk);
    run(mED_CMD_BACKSPACE);  // at the town name's start: leaves the editor
    ASSERT_TRUE(close());
    EXPECT_EQ(std::string(clerk, 12), std::string(12, ' '));
}

TEST_F(PasswordWindows, BothRefuseToOpenWithoutTheClerksBuffer) {
    for (s32 kind : {mSM_OVL_PASSWORDMAKE, mSM_OVL_PASSWORDCHK}) {
        SCOPED_TRACE(kind);
        mSM_open_submenu(submenu(), kind, 0, 0);
        // Checked before any frame has run: the request itself is turned down, and the frame after
        // it brings up no overlay either.
        EXPECT_EQ(submenu()->menu_kind, 0);
        frame();
        EXPECT_EQ(ovl(), nullptr);
    }
}

// Labels for the addresses a list may hold, shared by both drawing tests.
menu_dl_trace::Names password_names() {
    return {{pwc_win_mode, "pwc_win_mode"},     {pwc_win_model, "pwc_win_model"},
            {pwc_win_pal, "pwc_win_pal"},       {pwc_win_tex, "pwc_win_tex"},
            {pwm_win_mode, "pwm_win_mode"},     {pwm_win_model, "pwm_win_model"},
            {pwm_win_pal, "pwm_win_pal"},       {pwm_win_tex, "pwm_win_tex"},
            {pwm_win_waku1T_model, "town frame"}, {pwm_win_waku2T_model, "person frame"},
            {pwm_win_startT_model, "start mark"}, {lat_sousa_spT_model, "space"}};
}

// The background tile has no label, so its line starts with "seg 8 ?". The whole line is replaced,
// which keeps the rest of it out of the comparison.
std::vector<std::string> trace_with_tile() {
    std::vector<std::string> trace = menu_dl_trace::read(graph_class, password_names());
    for (std::string& line : trace) {
        if (line.rfind("seg 8 ?", 0) == 0) line = "seg 8 tile";
    }
    return trace;
}

// The entry window at (3, -4) over its drifting background, before its
// texts.
TEST_F(PasswordWindows, EntryDrawsItsWindowUnderTheLines) {
    char clerk[32];
    std::memset(clerk, 'A', 32);
    open(mSM_OVL_PASSWORDCHK, clerk);
    Menu_info* info = &ovl()->menu_info[mSM_OVL_PASSWORDCHK];
    // Set after the opening with no frame in between, so the window's own movement cannot change
    // it before the draw.
    info->position[0] = 3.0f;
    info->position[1] = -4.0f;
    // Starts a new list, dropping what the opening frames drew.
    graph_setup_double_buffer(&graph_class);
    mPC_set_dl(submenu(), play());
    EXPECT_EQ(trace_with_tile(),
              (std::vector<std::string>{"mtx 3,-4", "pwc_win_mode", "seg 8 tile", "seg 9 pwc_win_pal",
                                        "seg 11 pwc_win_tex", "pwc_win_model", "mtx 0,0 scale 0.1,0.1"}));
}

// The naming window at (3, -4): the edited field's frame red, the other
// white; the start mark while a town name is typed and edited; a space
// mark (12 a character here, five eighths wide) under each space within a
// name's length, in its field's ink.
TEST_F(PasswordWindows, MakeDrawsFramesStartMarkAndSpaceMarks) {
    // The width table is shared by the whole program, so it is saved here and put back at the end
    // of the test.
    u8 widths[256];
    std::memcpy(widths, mFont_width_table, sizeof widths);
    // With equal widths the marks can be worked out: the spaces at indices 1 and 3 of "A B " lie 2
    // x 12 = 24 apart, at -37 and -13.
    std::memset(mFont_width_table, 12, sizeof mFont_width_table);
    char clerk[12];
    std::memset(clerk, ' ', 12);
    open(mSM_OVL_PASSWORDMAKE, clerk);
    PasswordMake_Overlay* pm = ovl()->passwordMake_ovl;
    Menu_info* info = &ovl()->menu_info[mSM_OVL_PASSWORDMAKE];
    const std::vector<std::string> window = {"mtx 3,-4", "pwm_win_mode", "seg 8 tile", "seg 9 pwm_win_pal",
                                             "seg 11 pwm_win_tex", "pwm_win_model"};
    // The lengths are given apart from the six-byte texts because they decide which spaces get a
    // mark: "A B   " with length 4 has two marked, and its last two are left alone.
    struct Case {
        const char* what;
        s32 table;
        const char* town;
        u8 town_len;
        const char* person;
        u8 person_len;
        std::vector<std::string> lines;
    } cases[] = {
        {"the town name edited", 0, "A B   ", 4, "C     ", 2,
         {"prim 150,50,30,255", "town frame", "prim 255,255,255,255", "person frame", "mtx 0,-4", "start mark",
          "prim 20,0,0,255", "mtx -37,39 scale 0.6,1", "space", "mtx -13,39 scale 0.6,1", "space",
          "prim 120,100,80,255", "mtx -6,11 scale 0.6,1", "space"}},
        {"the person's name edited: no start mark, the inks change places", 1, "A B   ", 4, "C     ", 2,
         {"prim 255,255,255,255", "town frame", "prim 150,50,30,255", "person frame", "prim 120,100,80,255",
          "mtx -37,39 scale 0.6,1", "space", "mtx -13,39 scale 0.6,1", "space", "prim 20,0,0,255",
          "mtx -6,11 scale 0.6,1", "space"}},
        {"an empty town name: no start mark, no spaces beyond the lengths", 0, "      ", 0, "      ", 0,
         {"prim 150,50,30,255", "town frame", "prim 255,255,255,255", "person frame"}},
    };
    for (const Case& c : cases) {
        // The fields are written directly instead of typed, so each case can pair any text with
        // any length and edited field.
        pm->table = c.table;
        std::memcpy(pm->text[0], c.town, 6);
        std::memcpy(pm->text[1], c.person, 6);
        pm->length[0] = c.town_len;
        pm->length[1] = c.person_len;
        info->position[0] = 3.0f;
        info->position[1] = -4.0f;
        graph_setup_double_buffer(&graph_class);
        mPM_set_dl(submenu(), play());
        // Each case expects the common window lines, then its own, then the matrix set for the
        // texts.
        std::vector<std::string> want = window;
        want.insert(want.end(), c.lines.begin(), c.lines.end());
        want.push_back("mtx 0,0 scale 0.1,0.1");
        EXPECT_EQ(trace_with_tile(), want) << c.what;
    }
    std::memcpy(mFont_width_table, widths, sizeof widths);
}

}  // namespace
