// The diary and its lock prompt: entry offsets and clearing, line counting,
// scrolling under a scripted stick, who may read and write, storing a page
// into the diary save, and the lock prompt's answers.
#include "card_fixture.h"
#include "ko_module_fixture.h"
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "message/m_txt.h"
#include "pc_ko_glyphs_internal.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"
#include "save/m_card_work.h"
#include "submenu/m_calendar.h"
#include "submenu/m_cpwarning_ovl.h"
#include "submenu/m_diary_ovl.h"
#include "submenu/m_editor_ovl.h"
#include "submenu/m_warning_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using menu_bench::MenuBench;

// Builds page text as the 16-bit codes the diary functions read. A newline becomes 205, the line
// break code, and every other character goes through u8 first so that a byte above 0x7F isn't
// sign-extended into a wrong code.
std::vector<u16> codes(const std::string& s) {
    std::vector<u16> out;
    for (char c : s) out.push_back(c == '\n' ? 205 : static_cast<u8>(c));
    return out;
}

TEST(DiaryRecord, EntriesLieByPlayerAndMonthAndClearToSpaces) {
    // An offset is 2 + player * 13416 + month * 1118, where 13416 is twelve months of 1118 bytes.
    // Player 3, month 11 gives 2 + 40248 + 12298 = 52548, the last entry, which must still end
    // inside the save.
    EXPECT_EQ(mDI_entry_offset(0, 0), 2u);
    EXPECT_EQ(mDI_entry_offset(1, 0), 2u + 13416u);
    EXPECT_EQ(mDI_entry_offset(0, 1), 2u + 1118u);
    EXPECT_EQ(mDI_entry_offset(3, 11), 52548u);
    EXPECT_LE(mDI_entry_offset(3, 11) + mDI_ENTRY_SIZE, static_cast<u32>(mDI_SAVE_SIZE));
    // The 0xAA fill makes a byte that the clearing skipped stand out from both the spaces and the
    // zeros expected below.
    std::vector<u8> save(mDI_SAVE_SIZE, 0xAA);
    mCD_set_init_diary_data(save.data());
    for (s32 p = 0; p < 4; p++) {
        for (s32 m = 0; m < 12; m++) {
            const u8* e = save.data() + mDI_entry_offset(p, m);
            // The first 992 bytes are the page as 8-bit codes, 62 lines of 16 spaces. The
            // remaining 126 bytes of the 1118 are zero, not spaces.
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(e), 992), std::string(992, ' ')) << p << " " << m;
            EXPECT_EQ(std::vector<u8>(e + 992, e + 1118), std::vector<u8>(126, 0)) << p << " " << m;
        }
    }
    EXPECT_EQ(save[0], 0xAA) << "the checksum is not an entry's";
}

TEST(DiaryRecord, NineBitPageFillsTheWholeEntry) {
    // 992 codes of 9 bits take 1116 bytes, which fits the 1118 of an entry but not the 992 that
    // the 8-bit form uses. One code above 255 is enough to need the wider form for the whole page.
    std::vector<u16> text(992, ' ');
    text[0] = 300;  // a pictograph: the page needs the 9-bit form
    Diary_info entry;
    // Filled with a pattern so that the round trip can't pass on bytes that happened to be zero
    // beforehand.
    std::memset(&entry, 0xEE, sizeof entry);
    ASSERT_EQ(mTxt_conv_9or8bit(text.data(), reinterpret_cast<u8*>(&entry), 992, mDI_ENTRY_SIZE), 1);
    std::vector<u16> back(992, 0);
    mTxt_conv_16bit(reinterpret_cast<u8*>(&entry), back.data(), 992);
    EXPECT_EQ(back, text);
}

TEST(DiaryLines, CountsLinesAndTheLastLinesCharacters) {
    struct Case {
        const char* what;
        std::string text;
        s32 line;
        s16 chars;
    } cases[] = {
        {"empty", "", 0, 0},
        {"one word", "abc", 0, 3},
        {"a break", "ab\ncd", 1, 2},
        {"a full line", std::string(16, 'x'), 0, 16},
        {"a wrap drops the overflowing code", std::string(18, 'x'), 1, 1},
        {"62 lines count as 61", std::string(70, '\n'), 61, 1},
    };
    for (const auto& c : cases) {
        const auto t = codes(c.text);
        // No case expects -1, so the empty text has to write its 0 rather than leave the variable
        // alone.
        s16 chars = -1;
        EXPECT_EQ(mDI_get_col_line_width(t.data(), static_cast<s32>(t.size()), &chars), c.line) << c.what;
        EXPECT_EQ(chars, c.chars) << c.what;
    }
}

// The lowest top line is line_count - 6, never below 0. With 20 lines that is 14: ten down from 10
// would reach 20 and stops at 14. With 3 lines the limit would be negative, so the page stays at
// 0.
TEST(DiaryScroll, CommandsStopAtTheEnds) {
    struct Case {
        s32 line_count, top;
        u16 command;
        s32 to;
    } cases[] = {
        {20, 0, mDI_CMD_TEN_DOWN, 10}, {20, 10, mDI_CMD_TEN_DOWN, 14}, {20, 14, mDI_CMD_TEN_DOWN, 14},
        {20, 14, mDI_CMD_DOWN, 14},    {20, 13, mDI_CMD_DOWN, 14},      {20, 0, mDI_CMD_UP, 0},
        {20, 12, mDI_CMD_TEN_UP, 2},   {20, 10, mDI_CMD_TEN_UP, 0},     {20, 1, mDI_CMD_UP, 0},
        {3, 0, mDI_CMD_TEN_DOWN, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from a zeroed overlay, since a command left over from the case before
        // would block the new one.
        Diary_Overlay di{};
        di.line_count = static_cast<s16>(c.line_count);
        di.top_line = c.top;
        mDI_control_diary_read(&di, c.command);
        EXPECT_EQ(di.top_line, c.to) << c.line_count << " " << c.top << " " << c.command;
        EXPECT_EQ(di.command, c.command) << "set whether or not the page moved";
        EXPECT_EQ(di.moved, c.to != c.top ? 1u : 0u);
        // The command is deliberately not cleared in between. The cases resting at 14 or 2 show
        // the block, as an up command let through would change their top line; those resting at 0
        // couldn't move up in any event.
        mDI_control_diary_read(&di, mDI_CMD_UP);
        EXPECT_EQ(di.top_line, c.to) << "a rolling command blocks the next";
    }
}

// Holds the stick down for 200 frames over a page of 61 lines. The first move comes at once with
// roll kind 1, the repeats that follow the wait have kind 2, and from the 28th move on the kind is
// 3.
TEST(DiaryScroll, HeldStickScrollsOnceWaitsThenRepeatsSlowThenFast) {
    Diary_Overlay di{};
    di.line_count = 61;
    std::vector<s32> moves;       // frames the page moved
    std::vector<s16> kinds;       // roll kind of each move
    const u32 down = 0x0400;
    for (s32 f = 0; f < 200; f++) {
        const s32 before = di.top_line;
        // The last argument carries only newly pressed input, so it is set on frame 0 alone, while
        // the held state stays set on every frame.
        mDI_Set_command_read(&di, down, f == 0 ? down : 0);
        if (di.top_line != before) {
            moves.push_back(f);
            kinds.push_back(di.roll_kind);
        }
        // A command still set would block the next one, and no roll runs here to clear it. Without
        // this line the page would move once and then stay put.
        di.command = mDI_CMD_NONE;  // the roll arrives at once
    }
    // A fatal check, because the indexes up to 27 below would read past the vectors if the page
    // had moved less often.
    ASSERT_GE(moves.size(), 30u);
    EXPECT_EQ(moves[0], 0);
    EXPECT_EQ(kinds[0], 1);
    // Frame 0 moves, frames 1 to 30 wait, and the first repeat falls on frame 31.
    EXPECT_EQ(moves[1], 31) << "30 frames of waiting";
    for (size_t i = 1; i <= 26; i++) EXPECT_EQ(kinds[i], 2) << i;
    EXPECT_EQ(kinds[27], 3);
    // 61 - 6 = 55, the same limit the single commands keep.
    EXPECT_EQ(di.top_line, 55) << "stops 6 lines before the end";
    // Letting go resets the repeat.
    mDI_Set_command_read(&di, 0, 0);
    EXPECT_EQ(di.last_buttons, 0u);
    EXPECT_EQ(di.repeat_wait, 0);
}

// Runs the whole submenu on the bench with a diary save held in the faked ARAM. Tests prepare the
// stored save and the calendar records first, then call open(), then feed buttons through frame(),
// and read the results from the overlay or from a fresh copy of the save.
class DiaryMenu : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        // Set before the allocation and the copy below, which work on the ARAM, and dropped in
        // TearDown only after the bench has closed.
        card_fixture::fake_aram = true;
        mCD_save_data_aram_malloc();
        std::vector<u8> save(mDI_SAVE_SIZE, 0);
        // Every test starts with twelve blank pages for each player, copied to ARAM block 2. The
        // helpers saved() and put_entry() use the same block number.
        mCD_set_init_diary_data(save.data());
        ASSERT_EQ(mCD_save_data_main_to_aram(save.data(), mDI_SAVE_SIZE, 2), 1);
        // Zeroed records leave diary_locked at 0, so a diary is unlocked unless the test locks it.
        for (s32 p = 0; p < PLAYER_NUM; p++) std::memset(mCD_calendar_record(p), 0, sizeof(Calendar_info));
        common_data.player_no = 0;
    }
    void TearDown() override {
        gamePT->mcon.magnitude = 0.0f;
        common_data.player_no = 0;
        close_bench();
        card_fixture::fake_aram = false;
    }
    // Looks the overlay up anew at each call, as the pointer is null until the diary has been
    // loaded. Use it only after open() has returned true.
    Diary_Overlay* di() { return ovl()->diary_ovl; }
    Menu_info* info(s32 kind = mSM_OVL_DIARY) { return &ovl()->menu_info[kind]; }
    // Copies the diary save back out of ARAM, so a test sees what has really been stored and not
    // the working copy behind di()->save_data.
    std::vector<u8> saved() {
        std::vector<u8> save(mDI_SAVE_SIZE, 0);
        mCD_save_data_aram_to_main(save.data(), mDI_SAVE_SIZE, 2);
        return save;
    }
    // Replaces the start of one page and leaves the rest as it was, so on a fresh save the text is
    // followed by spaces. The bytes go in unconverted: a line break has to be written as \xCD,
    // which is 205. Call it before open() so that the page is there when the diary loads.
    void put_entry(s32 player, s32 month, const std::string& text) {
        std::vector<u8> save = saved();
        std::memcpy(save.data() + mDI_entry_offset(player, month), text.data(), text.size());
        ASSERT_EQ(mCD_save_data_main_to_aram(save.data(), mDI_SAVE_SIZE, 2), 1);
    }
    // Asks for the diary and runs frames until it is in its play state. False means the submenu
    // went back to closed, which is how a refused request shows, or that 60 frames weren't enough.
    bool open(s32 mode, s32 player, u64 month) {
        mSM_open_submenu_new2(submenu(), mSM_OVL_DIARY, mode, player, nullptr, month);
        for (s32 i = 0; i < 60; i++) {
            frame();
            if (submenu()->current_menu_kind == mSM_OVL_DIARY && ovl()->diary_ovl != nullptr &&
                info()->proc_status == mSM_OVL_PROC_PLAY) {
                return true;
            }
            if (submenu()->menu_kind == 0 && submenu()->move_step == 0) return false;
        }
        return false;
    }
    // Runs frames without input, at most 200, until the given menu is current and has reached the
    // given status. The assertion is fatal only to this helper; the calling test goes on after it.
    void wait_for(s32 kind, s32 status = mSM_OVL_PROC_PLAY) {
        for (s32 i = 0; i < 200 && !(submenu()->current_menu_kind == kind && info(kind)->proc_status == status); i++) {
            frame();
        }
        ASSERT_EQ(submenu()->current_menu_kind, kind);
    }
};

// Mode 0 asks for a writable diary and mode 1 for a read-only one. Writing is granted only where
// the diary's player is also the current one; anyone else who asks still gets to read. The lock
// keeps out others but not the owner, and a player outside 0 to 3 or a month of 12 opens nothing.
TEST_F(DiaryMenu, RightsByOwnerCurrentPlayerLockAndArguments) {
    struct Case {
        const char* what;
        s32 mode, player, current;
        u64 month;
        u8 locked;
        bool opens, writable;
    } cases[] = {
        {"own diary", 0, 0, 0, 3, 0, true, true},
        {"own locked diary", 0, 0, 0, 3, 1, true, true},
        {"another's, asked writable", 0, 1, 0, 3, 0, true, false},
        {"another's read-only", 1, 1, 0, 0, 0, true, false},
        {"another's locked", 1, 1, 0, 0, 1, false, false},
        {"a visitor reading", 1, 2, 4, 11, 0, true, false},
        {"player 4", 1, 4, 0, 0, 0, false, false},
        {"player -1", 0, -1, 0, 0, 0, false, false},
        {"month 12", 0, 0, 0, 12, 0, false, false},
    };
    for (const auto& c : cases) {
        common_data.player_no = static_cast<u8>(c.current);
        // The bounds check keeps players -1 and 4 away from the calendar records, which exist for
        // PLAYER_NUM players only.
        if (c.player >= 0 && c.player < PLAYER_NUM) mCD_calendar_record(c.player)->diary_locked = c.locked;
        EXPECT_EQ(open(c.mode, c.player, c.month), c.opens) << c.what;
        // A refused case has no diary overlay to look at, so writable is read only when the case
        // is meant to open.
        if (c.opens) {
            EXPECT_EQ(di()->writable, c.writable ? 1 : 0) << c.what;
        }
        // B closes a diary of either kind, and a refused one is closed already. Each case has to
        // end here, since the next one opens the submenu afresh.
        run_until_closed(300, 0x4000);
        EXPECT_EQ(submenu()->menu_kind, 0) << c.what;
        if (c.player >= 0 && c.player < PLAYER_NUM) mCD_calendar_record(c.player)->diary_locked = 0;
    }
}

TEST_F(DiaryMenu, AnothersDiaryClosesOnAnyOfABStartWithoutTheEditor) {
    for (u16 button : {u16{0x8000}, u16{0x4000}, u16{0x1000}}) {
        ASSERT_TRUE(open(1, 2, 0));
        // Drops the sounds of opening, so that the last one recorded belongs to the button.
        rec().sounds.clear();
        frame(button);
        EXPECT_EQ(rec().sounds.empty() ? 0 : rec().sounds.back(), 95) << button;
        run_until_closed(300);
        EXPECT_EQ(submenu()->menu_kind, 0);
        // The overlay may be gone once the submenu has closed, hence the null check before asking
        // whether the editor was ever set up.
        EXPECT_EQ(ovl() == nullptr ? 0 : ovl()->menu_info[mSM_OVL_EDITOR].menu_kind, 0) << button;
    }
    ASSERT_TRUE(open(0, 0, 0));
    rec().sounds.clear();
    frame(0x4000);
    EXPECT_EQ(rec().sounds.back(), mSM_SE_REFUSE) << "own diary closes on B with the refusal sound";
}

TEST_F(DiaryMenu, OpensThePageOfItsMonthAndCountsItsLines) {
    // 5 + 1 + 6 + 1 + 5 = 18 codes, breaks included. The spaces that fill the rest of the page
    // don't count towards the length, and the line count is again the index of the last line.
    put_entry(0, 4, "first\xCDsecond\xCDthird");
    ASSERT_TRUE(open(0, 0, 4));
    EXPECT_EQ(di()->entry, reinterpret_cast<Diary_info*>(di()->save_data + mDI_entry_offset(0, 4)));
    EXPECT_EQ(di()->length, 18);
    EXPECT_EQ(di()->line_count, 2);
    EXPECT_EQ(di()->last_line_chars, 5);
}

// A Korean page: in Korean mode its lines break by the Korean widths (a
// pair 12 units, its second byte 0, a space, comma or stop 6) and each pair
// draws as one glyph from the glyph cache; outside it every code is 12.
TEST_F(DiaryMenu, AKoreanPageBreaksByTheKoreanWidthsAndDrawsEachPairAsOneGlyph) {
    const std::u16string syllables = u"가나다라마바사아자차카타파하가나다라마바";
    // The literal is split after \xCD because an a directly behind it would be taken as a further
    // hex digit of the escape. The page is 20 pairs, a break and five ASCII codes: 40 + 1 + 5 = 46
    // bytes.
    const std::string page = ko_module_fixture::codes(syllables) + "\xCD" + "a, b.";
    put_entry(0, 4, page);
    const std::vector<u8> module =
        ko_module_fixture::module(8, 32448, ko_module_fixture::kS7, {}, ko_module_fixture::section7());
    // In Korean mode the last line's "a, b." takes 12 + 6 + 6 + 12 + 6 = 42 units, leaving 150 for
    // 25 spaces of 6, so 30 codes are drawn. Outside it the 40 pair bytes split into 16, 16 and 8,
    // and the last line holds 5 codes and 11 spaces. That extra line is why the line counts
    // differ.
    const struct {
        bool korean;
        s16 line_count, last_chars;
        std::vector<std::string> first_lines;  // units, place, colour
    } cases[] = {
        // 16 pairs fill 192 units; the 17th's first byte starts the next
        // line but, overflowing, counts on neither; then 4 pairs; then the
        // ASCII line with the page's spaces after it, 6 units each.
        {true, 2, 5, {"32 @64,64", "8 @64,80", "30 @64,96"}},
        {false, 3, 5, {"16 @64,64", "16 @64,80", "8 @64,96", "16 @64,112"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.korean);
        // Mode and glyph cache are global. Both are reset so that the second case runs without
        // Korean mode and finds no cells filled by the first.
        pc_ko_mode_reset();
        pc_ko_glyphs_reset();
        if (c.korean) pc_ko_init_module(module.data(), module.size());
        ASSERT_EQ(g_pc_ko_mode != 0, c.korean);
        ASSERT_TRUE(open(0, 0, 4));
        EXPECT_EQ(di()->length, static_cast<s16>(page.size()));
        EXPECT_EQ(di()->line_count, c.line_count);
        EXPECT_EQ(di()->last_line_chars, c.last_chars);
        // With the window at 0 the first line's top is 64, which gives the places listed in the
        // cases.
        info()->position[0] = 0.0f;
        info()->position[1] = 0.0f;
        rec().wide_lines.clear();
        graph_setup_double_buffer(&graph_class);
        mDI_diary_ovl_draw(submenu(), play());
        ASSERT_GE(rec().wide_lines.size(), c.first_lines.size());
        std::vector<std::string> first(rec().wide_lines.begin(),
                                       rec().wide_lines.begin() + static_cast<long>(c.first_lines.size()));
        // Cuts the colour off each recorded line; only the number of codes and the place are
        // compared here.
        for (std::string& line : first) line = line.substr(0, line.find(" rgb"));
        EXPECT_EQ(first, c.first_lines);
        // The cache's cells took the page's glyphs in the order drawn, each
        // pair once: its bytes were never drawn as codes of their own.
        std::vector<s32> unique;
        // The last six syllables repeat the first six, so 14 different glyphs remain, in order of
        // first use. They are expected in cells 1 to 14, with cell 15 still empty.
        for (char16_t ch : syllables) {
            const s32 g = ko_charset_glyph(ch);
            if (std::find(unique.begin(), unique.end(), g) == unique.end()) unique.push_back(g);
        }
        for (size_t k = 0; k < unique.size(); k++) {
            EXPECT_EQ(pc_ko_glyph_cell_of(static_cast<s32>(k) + 1), c.korean ? unique[k] : -1) << k;
        }
        EXPECT_EQ(pc_ko_glyph_cell_of(static_cast<s32>(unique.size()) + 1), -1);
        run_until_closed(300, 0x4000);
        ASSERT_EQ(submenu()->menu_kind, 0);
    }
    pc_ko_mode_reset();
}

// Follows one page from reading through the editor and its end prompt to the save, then answers
// the lock prompt. The save is read back at each stage to show when it changes.
TEST_F(DiaryMenu, StoringWritesThePageThenTheLockPromptTakesOnlyA) {
    ASSERT_TRUE(open(0, 0, 1));
    frame(0x8000);  // A: write
    wait_for(mSM_OVL_EDITOR);
    Menu_info* ed_info = info(mSM_OVL_EDITOR);
    EXPECT_EQ(ed_info->param1, mED_KIND_DIARY);
    EXPECT_EQ(ovl()->editor_ovl->lines, 62);
    // Types straight into the editor's command handler, one code a call, without going through its
    // on-screen keys.
    for (char c : std::string("dear diary")) {
        mED_pc_run(submenu(), ed_info, mED_edit_func_of(mED_KIND_DIARY), mED_CMD_INPUT, static_cast<u8>(c), -1);
    }
    frame(0x1000);  // START ends the editor
    wait_for(mSM_OVL_EDITENDCHK);
    // Taken while the end prompt is up, so the comparison after B shows that returning to the
    // editor leaves the stored save byte for byte the same.
    std::vector<u8> before = saved();
    frame(0x4000);  // B: go on writing, nothing stored
    wait_for(mSM_OVL_EDITOR);
    EXPECT_EQ(saved(), before);
    frame(0x1000);
    wait_for(mSM_OVL_EDITENDCHK);
    frame(0x8000);  // A shows the answers, A again takes the first: store
    // A frame without buttons between the two presses, so that the second A counts as a new press
    // and not as the first one held.
    frame();
    frame(0x8000);
    wait_for(mSM_OVL_CPWARNING);
    ASSERT_NE(ovl()->cpwarning_ovl, nullptr);
    EXPECT_EQ(ovl()->cpwarning_ovl->choice, 0);
    const std::vector<u8> now = saved();
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(now.data() + mDI_entry_offset(0, 1)), 10), "dear diary");
    // The code after the tenth letter is still a space: the page is stored padded, not cut at its
    // length.
    EXPECT_EQ(now[mDI_entry_offset(0, 1) + 10], ' ');
    // Moving right changes only the prompt's choice. The record's diary_locked is written when A
    // confirms, and then takes the choice, 1 here.
    frame(0x0001);  // right: no
    EXPECT_EQ(mCD_calendar_record(0)->diary_locked, 0) << "nothing is stored before A";
    frame(0x4000);
    frame(0x1000);
    EXPECT_EQ(submenu()->current_menu_kind, mSM_OVL_CPWARNING) << "B and START do nothing";
    frame(0x8000);
    EXPECT_EQ(mCD_calendar_record(0)->diary_locked, 1);
    run_until_closed(300);
    EXPECT_EQ(submenu()->menu_kind, 0);
}

// The editor opens with its cursor after the page's last character; after
// "go on" it opens again at the start of the line its cursor stood on.
TEST_F(DiaryMenu, GoingOnWritingStartsTheLineTheCursorStoodOn) {
    ASSERT_TRUE(open(0, 0, 2));
    frame(0x8000);  // A: write
    wait_for(mSM_OVL_EDITOR);
    Menu_info* ed_info = info(mSM_OVL_EDITOR);
    // Sends one command to the diary's editor. ed_info stays usable across the reopenings below,
    // because it points to the editor's slot in the submenu's menu_info array.
    auto run = [&](s32 command, u16 code) {
        mED_pc_run(submenu(), ed_info, mED_edit_func_of(mED_KIND_DIARY), command, code, -1);
    };
    // The bar stands for a line break. The lines start at codes 0, 4 and 12: "one" and its break
    // are 4 codes, "two two" and its break 8 more, and "three" brings the length to 17.
    for (char c : std::string("one|two two|three")) {
        run(mED_CMD_INPUT, c == '|' ? mED_CODE_BREAK : static_cast<u8>(c));
    }
    const Edit_Overlay* ed = ovl()->editor_ovl;
    EXPECT_EQ(ed->cursor_line, 2);
    run(mED_CMD_UP, 0);
    run(mED_CMD_LEFT, 0);
    ASSERT_EQ(ed->cursor_line, 1);
    ASSERT_EQ(ed->cursor_col, 4);
    frame(0x1000);  // START ends the editor
    wait_for(mSM_OVL_EDITENDCHK);
    // The diary remembers only the line when the editor ends, which is why the column is lost on
    // going on.
    EXPECT_EQ(di()->saved_line, 1);
    frame(0x4000);  // B: go on writing
    wait_for(mSM_OVL_EDITOR);
    // Fetched again, as the editor has been opened anew since the pointer was taken.
    ed = ovl()->editor_ovl;
    EXPECT_EQ(ed->cursor_line, 1);
    EXPECT_EQ(ed->cursor_col, 0);
    EXPECT_EQ(ed->cursor, 4) << "after the first line's break";
    EXPECT_EQ(ed->length, 17);
    // Ended on the last line and going on again: that line's start.
    run(mED_CMD_DOWN, 0);
    frame(0x1000);
    wait_for(mSM_OVL_EDITENDCHK);
    frame(0x4000);
    wait_for(mSM_OVL_EDITOR);
    EXPECT_EQ(ovl()->editor_ovl->cursor_line, 2);
    // 4 codes for the first line and 8 for the second, each with its break.
    EXPECT_EQ(ovl()->editor_ovl->cursor, 12);
}

// The choice mirrors diary_locked: 0 is the left answer and 1 the right. For a stored 0 the
// presses are left, right, right, left, giving 0, 1, 1 and 2 cursor sounds in all; a stored 1 runs
// the mirror image. The cursor ends where it began, so A stores the old value again.
TEST_F(DiaryMenu, LockPromptOpensOnTheStoredAnswer) {
    for (u8 locked : {u8{0}, u8{1}}) {
        mCD_calendar_record(0)->diary_locked = locked;
        mSM_open_submenu(submenu(), mSM_OVL_CPWARNING, 0, 0);
        wait_for(mSM_OVL_CPWARNING);
        EXPECT_EQ(ovl()->cpwarning_ovl->choice, locked);
        // The cursor sounds only when it moves: not towards the answer it is on.
        rec().sounds.clear();
        frame(locked ? 0x0001 : 0x0002);
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), mSM_SE_CURSOR), 0);
        frame(locked ? 0x0002 : 0x0001);  // move to the other answer
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), mSM_SE_CURSOR), 1);
        EXPECT_EQ(ovl()->cpwarning_ovl->choice, 1 - locked);
        frame(locked ? 0x0002 : 0x0001);
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), mSM_SE_CURSOR), 1) << "already there";
        frame(locked ? 0x0001 : 0x0002);  // and back
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), mSM_SE_CURSOR), 2);
        frame(0x8000);
        EXPECT_EQ(mCD_calendar_record(0)->diary_locked, locked);
        run_until_closed(100);
    }
}

}  // namespace

// ---- the page's, the prompt's and the locked notice's display lists ----
#define DIA_OBJECTS(X)                                                                                          \
    X(dia_init_mode_letter) X(dia_win1_wT_model) X(dia_win1_fusenT_model) X(dia_win_tukiT_model)                \
    X(dia_win_moji_model) X(dia_win2_wT_model) X(dia_win2_fusenT_model) X(dia_win3_wT_model)                    \
    X(dia_win3_fusenT_model) X(dia_win_b2_model) X(dia_win_amojiT_model) X(att_win_model) X(att_win_cursor_model)
#define DIA_EXTERN(name) extern u8 name[];
// These declarations stand outside the unnamed namespace on purpose. Inside it they would name
// separate objects with internal linkage instead of the game's display lists.
DIA_OBJECTS(DIA_EXTERN)
extern u8 month_tex_table[12][256];
extern u8 letter_color[3];
extern u8 wr_lock_diary_mes0[32];
extern u8 wr_lock_diary_mes1[32];
namespace {
// Pairs an object's address with its name as text. It expands the same list as the declarations,
// so an object added there is both declared and named in the traces.
#define DIA_NAME(name) {name, #name},

// Lets the trace reader print names for the addresses it meets in a display list. The month
// textures are numbered from 1, so index 2 reads as "month 3".
menu_dl_trace::Names diary_names() {
    menu_dl_trace::Names names = {DIA_OBJECTS(DIA_NAME)};
    for (s32 m = 0; m < 12; m++) names[month_tex_table[m]] = "month " + std::to_string(m + 1);
    return names;
}

TEST_F(DiaryMenu, PageListsItsPartsDownTheWholePage) {
    graph_setup_double_buffer(&graph_class);
    // Month 2 selects the texture named "month 3". The page is one top piece, four middle pieces
    // and one bottom piece at the same x. From y 16 the steps down are 218, then 224 three times,
    // then 188, ending at -1062.
    mDI_set_frame_dl(&graph_class, 3.0f, 16.0f, 2);
    const std::vector<std::string> want = {
        "mtx 3,16",           "dia_init_mode_letter",  "dia_win1_wT_model", "dia_win1_fusenT_model", "seg 8 month 3",
        "dia_win_tukiT_model", "dia_win_moji_model",   "mtx 3,-202",        "dia_win2_wT_model",     "dia_win2_fusenT_model",
        "mtx 3,-426",         "dia_win2_wT_model",     "dia_win2_fusenT_model", "mtx 3,-650",        "dia_win2_wT_model",
        "dia_win2_fusenT_model", "mtx 3,-874",         "dia_win2_wT_model", "dia_win2_fusenT_model", "mtx 3,-1062",
        "dia_win3_wT_model",  "dia_win3_fusenT_model"};
    EXPECT_EQ(menu_dl_trace::read(graph_class, diary_names()), want);
    // Each matrix pushed for a piece has to be popped again, or later drawing would start from a
    // shifted matrix.
    EXPECT_EQ(get_Matrix_now(), Matrix_stack) << "the matrix stack back at its bottom";
}

TEST_F(DiaryMenu, WriteButtonOnTheOwnDiaryBeforeWriting) {
    const menu_dl_trace::Names names = diary_names();
    // Finds the button's model in the trace and returns it with the entries before and after it,
    // its matrix and its lettering; empty if the button wasn't drawn. Writing the bound as i + 2 <
    // size avoids the unsigned wrap that size - 2 would give on a short trace.
    auto button = [&]() {
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        std::vector<std::string> out;
        for (size_t i = 0; i + 2 < trace.size(); i++) {
            if (trace[i + 1] == "dia_win_b2_model") out = {trace[i], trace[i + 1], trace[i + 2]};
        }
        return out;
    };
    ASSERT_TRUE(open(0, 0, 4));
    // Starts the display list over before each draw, so that the trace holds this draw alone.
    graph_setup_double_buffer(&graph_class);
    mDI_diary_ovl_draw(submenu(), play());
    EXPECT_EQ(button(), (std::vector<std::string>{"mtx 0,0", "dia_win_b2_model", "dia_win_amojiT_model"}));
    // Sliding away on the way to writing; the button's height is the
    // window's x, not its y.
    di()->play_state = mDI_STATE_TO_WRITE;
    // -37.5 plus the window's x of 2 gives -35.5. Had the y of 48 been used, the result would be
    // 10.5, so the two can't be confused.
    di()->button_y = -37.5f;
    info()->position[0] = 2.0f;
    info()->position[1] = 48.0f;
    graph_setup_double_buffer(&graph_class);
    mDI_diary_ovl_draw(submenu(), play());
    EXPECT_EQ(button(), (std::vector<std::string>{"mtx 0,-35.5", "dia_win_b2_model", "dia_win_amojiT_model"}));
    di()->play_state = mDI_STATE_WRITE;
    graph_setup_double_buffer(&graph_class);
    mDI_diary_ovl_draw(submenu(), play());
    EXPECT_TRUE(button().empty()) << "no button while writing";
    di()->play_state = mDI_STATE_READ;
    // Back in the reading state, where the button did show earlier, so writable alone accounts for
    // its absence.
    di()->writable = 0;
    graph_setup_double_buffer(&graph_class);
    mDI_diary_ovl_draw(submenu(), play());
    EXPECT_TRUE(button().empty()) << "no button on another's diary";
}

// The editor's cursor and end mark while writing, by the page's layout:
// 16 characters of 12 units to a line, a break ending one early.
std::vector<std::pair<f32, f32>> g_marks;
// Stands in for both of the editor's draw callbacks and notes where each was asked to draw. The
// two are told apart only by order, the cursor first and the end mark second, so g_marks must be
// cleared before each draw.
void note_mark(Submenu*, Game_play*, f32 x, f32 y) { g_marks.emplace_back(x, y); }

TEST_F(DiaryMenu, WritingShowsTheEditorsCursorAndEndMarkWhereTheTextEnds) {
    ASSERT_TRUE(open(0, 0, 4));
    struct Case {
        const char* what;
        std::string text;
        s16 cursor_x, cursor_line;
        f32 end_x, end_line;
    } cases[] = {
        {"twenty letters: four on the second line", std::string(20, 'a'), 24, 1, 48.0f, 1.0f},
        {"a full line ends the first", std::string(16, 'a'), 0, 0, 192.0f, 0.0f},
        {"a break after three", "abc\n12345", 36, 1, 60.0f, 1.0f},
    };
    Edit_Overlay ed{};
    Edit_Overlay* saved = ovl()->editor_ovl;
    // A blank editor overlay takes the real one's place, so only the fields set here reach the
    // drawing. It lives on this test's stack, so the old pointer must be put back before the test
    // returns.
    ovl()->editor_ovl = &ed;
    ed.cursor_draw = note_mark;
    ed.end_code_draw = note_mark;
    info()->position[0] = 0.0f;
    info()->position[1] = 16.0f;
    di()->play_state = mDI_STATE_WRITE;
    for (const auto& c : cases) {
        u16* text = mTxt_get_first_buff();
        // Blanks the whole shared text buffer first, or letters of a longer earlier case would
        // remain behind a shorter text.
        for (s32 i = 0; i < mDI_TEXT_LEN; i++) text[i] = ' ';
        const std::vector<u16> typed = codes(c.text);
        std::copy(typed.begin(), typed.end(), text);
        ed.length = static_cast<s16>(typed.size());
        ed.cursor_x = c.cursor_x;
        ed.cursor_line = c.cursor_line;
        g_marks.clear();
        graph_setup_double_buffer(&graph_class);
        mDI_diary_ovl_draw(submenu(), play());
        // The text's top is 64 - y; the cursor 57 units in, the end mark in
        // the window's units from the screen's centre.
        const f32 top = 64.0f - 16.0f;
        // For the first case top is 48, so the cursor is at 57 + 24 = 81 and 16 + 48 = 64. The end
        // mark is at 64 + 48 - 160 = -48 and 120 - (48 + 16) = 56, with y counted upwards.
        const std::vector<std::pair<f32, f32>> want = {
            {57.0f + c.cursor_x, 16.0f * c.cursor_line + top},
            {64.0f + c.end_x - 160.0f, 120.0f - (top + 16.0f * c.end_line)}};
        EXPECT_EQ(g_marks, want) << c.what;
    }
    di()->play_state = mDI_STATE_READ;
    g_marks.clear();
    graph_setup_double_buffer(&graph_class);
    mDI_diary_ovl_draw(submenu(), play());
    EXPECT_TRUE(g_marks.empty()) << "no cursor while reading";
    ovl()->editor_ovl = saved;
}

// The page's lines in the letters' colour, 16 units apart from 64 - y; a
// line shows while its top less 36 lies in -48 to 191.
TEST_F(DiaryMenu, LinesShowInTheLettersColourWhileTheyAreOnThePage) {
    ASSERT_TRUE(open(0, 0, 4));
    // The disc's colour for the letters, each channel its own.
    const u8 shipped[3] = {letter_color[0], letter_color[1], letter_color[2]};
    letter_color[0] = 20;
    letter_color[1] = 40;
    letter_color[2] = 80;
    u16* text = mTxt_get_first_buff();
    struct Case {
        f32 y;
        s32 line_chars;          // characters before each break (16: no breaks, full lines)
        std::vector<s32> lines;  // the lines drawn
    } cases[] = {{16.0f, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                 {100.0f, 16, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
                 // Line 11 exactly at 191, line 1 exactly at -48: both shown.
                 {13.0f, 16, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
                 {92.0f, 16, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                 // A page of one-letter lines scrolled to its end: no line
                 // past the 62nd, though the text goes on.
                 {880.0f, 1, {51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61}}};
    for (const auto& c : cases) {
        for (s32 i = 0; i < mDI_TEXT_LEN; i++) {
            // One letter to a line puts a break at every odd index. With 16 no breaks are written,
            // and the 992 codes wrap into exactly 62 full lines.
            text[i] = c.line_chars < 16 && i % (c.line_chars + 1) == c.line_chars ? 205 : 'a';
        }
        info()->position[0] = 0.0f;
        info()->position[1] = c.y;
        rec().wide_lines.clear();
        graph_setup_double_buffer(&graph_class);
        mDI_diary_ovl_draw(submenu(), play());
        std::vector<std::string> want;
        char line[64];
        for (s32 n : c.lines) {
            std::snprintf(line, sizeof line, "%d @64,%g rgb 20,40,80", c.line_chars, 64.0 - c.y + 16.0 * n);
            want.push_back(line);
        }
        EXPECT_EQ(rec().wide_lines, want) << c.y;
    }
    std::memcpy(letter_color, shipped, sizeof shipped);
}

TEST_F(DiaryMenu, LockPromptWindowAndCursorGrowWithTheZoom) {
    // The zoom scales the places as well as the models. The cursor lies 19 right and 21 down of
    // the window for choice 1, and 44 left and 21 down for choice 0. At half size that gives (4 -
    // 44) * 0.5 = -20 and (-6 - 21) * 0.5 = -13.5.
    struct Case {
        const char* what;
        f32 zoom;
        u8 choice;
        std::vector<std::string> lines;
    } cases[] = {
        {"full size, the right answer", 1.0f, 1,
         {"mtx 4,-6", "blend 40", "att_win_model", "mtx 23,-27", "att_win_cursor_model"}},
        {"half grown, the left answer", 0.5f, 0,
         {"mtx 2,-3 scale 0.5,0.5", "blend 40", "att_win_model", "mtx -20,-13.5 scale 0.5,0.5",
          "att_win_cursor_model"}},
    };
    for (const auto& c : cases) {
        Cpwarning_Overlay cw{};
        cw.zoom = c.zoom;
        cw.choice = c.choice;
        graph_setup_double_buffer(&graph_class);
        mCW_set_frame_dl(&graph_class, &cw, 4.0f, -6.0f);
        EXPECT_EQ(menu_dl_trace::read(graph_class, diary_names()), c.lines) << c.what;
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what << ": the matrix stack back at its bottom";
    }
}

TEST_F(DiaryMenu, LockedDiaryWarningShowsTheDiscsTwoLines) {
    // One message is padded with spaces and the other with zeros. Both are expected to be drawn
    // without their padding.
    std::memset(wr_lock_diary_mes0, ' ', sizeof wr_lock_diary_mes0);
    std::memset(wr_lock_diary_mes1, 0, sizeof wr_lock_diary_mes1);
    std::memcpy(wr_lock_diary_mes0, "It is locked", 12);
    std::memcpy(wr_lock_diary_mes1, "Sorry", 5);
    mSM_open_submenu(submenu(), mSM_OVL_WARNING, 19, 0);
    wait_for(mSM_OVL_WARNING);
    // Cleared once the warning has settled, so exactly one frame's lines are compared.
    rec().font_lines.clear();
    frame();
    // Kind 19: 0.8 x 0.78 of the window; lines at (48, 27) and (36, 8).
    const f32 left = 160.0f - 120.0f * 0.8f, top = 120.0f - 60.0f * 0.78f + 27.0f;
    char first[96], second[96];
    std::snprintf(first, sizeof first, "It is locked @%g,%g rgb 255,255,0 s1", left + 48.0f, top);
    std::snprintf(second, sizeof second, "Sorry @%g,%g rgb 255,255,0 s1", left + 36.0f, top + 16.0f + 8.0f);
    EXPECT_EQ(rec().font_lines, (std::vector<std::string>{first, second}));
    std::memset(wr_lock_diary_mes0, 0, sizeof wr_lock_diary_mes0);
    std::memset(wr_lock_diary_mes1, 0, sizeof wr_lock_diary_mes1);
}

}  // namespace
