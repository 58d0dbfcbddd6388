// The notice board window on the menu bench: the stick sectors, page turns in
// hops, the writing page through the text editor and the edit-end check's
// three answers, line breaking, the pages drawn and the empty board.
#include "ko_module_fixture.h"
#include "menu_bench.h"
#include "menu_dl_trace.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"

#include "submenu/m_editor_ovl.h"
#include "submenu/m_notice_ovl.h"

#include "camera_events/m_event.h"
#include "message/m_font.h"
#include "message/m_txt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

extern Gfx kei_win_model[], kei_key_win_model[], kei_key_mae_model[], kei_key_ato_model[], kei_key_stickT_model[];
extern Gfx lat_sousa_endT_model[];

namespace {

using menu_bench::MenuBench;

class NoticeBoard : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        mNtc_ClearPage(mNtc_board(), mNtc_NOTICE_NUM);
        common_data.time.now_time = {0, 30, 10, 9, 2, 7, 2010};
    }
    void TearDown() override {
        gamePT->mcon.magnitude = 0.0f;
        close_bench();
    }
    void pin(s32 n) {
        for (s32 i = 0; i < n; i++) {
            mNtc_board_data d;
            std::memset(d.text, 'a' + i, sizeof d.text);
            std::memset(d.unused, 0, sizeof d.unused);
            d.time = {0, 0, 6, (u8)(1 + i), 0, 1, 2009};
            mNtc_notice_write(&d);
        }
    }
    bool at(s32 kind, s32 status) {
        return ovl() != nullptr && submenu()->current_menu_kind == kind && ovl()->menu_info[kind].proc_status == status;
    }
    void until(s32 kind, s32 status, s32 limit = 80) {
        for (s32 i = 0; i < limit && !at(kind, status); i++) frame();
    }
    void open() {
        mSM_open_submenu(submenu(), mSM_OVL_NOTICE, 0, 0);
        until(mSM_OVL_NOTICE, mSM_OVL_PROC_PLAY);
        ASSERT_TRUE(at(mSM_OVL_NOTICE, mSM_OVL_PROC_PLAY));
    }
    Notice_Overlay* nt() { return ovl()->notice_ovl; }
    // Runs a turn to its end; the page after each hop.
    std::vector<s32> turn(u16 button) {
        std::vector<s32> pages;
        frame(button);
        if (nt()->page_state != mNT_PAGE_MOVE) return pages;
        pages.push_back(nt()->page);
        for (s32 i = 0; i < 200 && nt()->page_state == mNT_PAGE_MOVE; i++) {
            const s32 before = nt()->page;
            frame();
            if (nt()->page != before) pages.push_back(nt()->page);
        }
        EXPECT_EQ(nt()->page_state, mNT_PAGE_READ);
        EXPECT_EQ(ovl()->menu_info[mSM_OVL_NOTICE].position[0], 0.0f);
        return pages;
    }
    // Writes `text` on the writing page and answers the check with `answer`
    // (0 pin, 1 write on, 2 discard).
    void write_and_answer(const std::string& text, s32 answer) {
        until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
        ASSERT_TRUE(at(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY));
        u16* buf = mTxt_get_first_buff();
        for (size_t i = 0; i < text.size(); i++) buf[i] = (u8)text[i];
        ovl()->editor_ovl->length = (s16)text.size();
        frame(BUTTON_START);
        until(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY);
        ASSERT_TRUE(at(mSM_OVL_EDITENDCHK, mSM_OVL_PROC_PLAY));
        EXPECT_EQ(ovl()->menu_info[mSM_OVL_EDITENDCHK].param1, 1);
        if (answer == 1) {
            frame(BUTTON_B);
        } else {
            frame(BUTTON_A);
            for (s32 i = 0; i < 8; i++) frame();
            for (s32 i = 0; i < answer; i++) {
                frame(BUTTON_CDOWN);
                frame();
            }
            frame(BUTTON_A);
        }
        for (s32 i = 0; i < 40 && ovl() != nullptr && ovl()->editEndChk_ovl != nullptr; i++) frame();
    }
};

TEST(NoticeStick, SectorsAndDiagonals) {
    struct Case { s16 angle; f32 mag; u8 code; };
    const Case cases[] = {{0, 0.19f, 8},      {0, 0.2f, 4},        {-0x7001, 1, 0},    {-0x7000, 1, 8},
                          {-0x5001, 1, 8},    {-0x5000, 1, 6},     {-0x3001, 1, 6},    {-0x3000, 1, 8},
                          {-0x1001, 1, 8},    {-0x1000, 1, 4},     {0x0FFF, 1, 4},     {0x1000, 1, 8},
                          {0x2FFF, 1, 8},     {0x3000, 1, 2},      {0x4FFF, 1, 2},     {0x5000, 1, 8},
                          {0x6FFF, 1, 8},     {0x7000, 1, 0},      {0x7FFF, 1, 0},     {-0x8000, 1, 0}};
    for (const Case& c : cases) EXPECT_EQ(mNT_stick_area_check(c.angle, c.mag), c.code) << std::hex << c.angle;
}

TEST(NoticeLines, SixteenCharactersFillALine) {
    u8 text[96];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(mNT_strLineCheck(text, 0, 16), 16);
    EXPECT_EQ(mNT_strLineCheck(text, 0, 17), 16);
    EXPECT_EQ(mNT_strLineCheck(text, 16, 17), 1);
    EXPECT_EQ(mNT_strLineCheck(text, 0, 5), 5);
    text[3] = mNtc_LINE_BREAK;
    EXPECT_EQ(mNT_strLineCheck(text, 0, 96), 4);
    EXPECT_EQ(mNT_strLineCheck(text, 4, 96), 16);
    text[20] = mNtc_LINE_BREAK;  // a break right after a full line ends that line
    EXPECT_EQ(mNT_strLineCheck(text, 4, 96), 17);
    EXPECT_EQ(mNT_strLineCheck(text, 20, 96), 1);
}

// In Korean mode a pair is 12 wide and its second byte nothing, so 16 pairs
// fill the 192 of a line and a 17th starts the next line whole; spaces,
// commas and stops are 6; other single bytes stay 12.
TEST(NoticeLines, InKoreanModeLinesAreMeasuredByTheKoreanWidths) {
    const std::vector<u8> module =
        ko_module_fixture::module(8, 32448, ko_module_fixture::kS7, {}, ko_module_fixture::section7());
    const std::string pairs = ko_module_fixture::codes(u"하나둘셋넷다섯여섯일곱여덟아홉열하나둘셋넷다");  // 22 pairs
    const std::string spaced = std::string(31, ' ') + "x" + std::string(4, ' ');
    struct Case {
        bool korean;
        std::string text;
        s32 start, line;
    } cases[] = {
        {true, pairs, 0, 32},          // 16 pairs: 192 exactly; the 17th waits for the next line ...
        {true, pairs, 32, 12},         // ... and starts it whole: the 6 pairs left
        {true, pairs, 1, 33},          // begun on a second byte: it counts nothing
        {true, "x" + pairs, 0, 31},    // 12 + 15 pairs; the 16th's first byte would pass 192
        {true, spaced, 0, 31},         // 31 spaces, 186 wide, take the x's 12 no more
        {true, std::string(40, ','), 0, 32},
        {true, std::string(40, '.'), 0, 32},
        {true, pairs.substr(0, 6) + "\xCD" + pairs, 0, 7},  // a break ends the line at once
        {false, pairs, 0, 16},         // outside Korean mode every byte is 12
        {false, spaced, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.korean << " " << c.start << " " << c.line);
        pc_ko_mode_reset();
        if (c.korean) pc_ko_init_module(module.data(), module.size());
        ASSERT_EQ(g_pc_ko_mode, c.korean ? 1 : 0);
        const std::vector<u8> text(c.text.begin(), c.text.end());
        EXPECT_EQ(mNT_strLineCheck(text.data(), c.start, static_cast<s32>(text.size())), c.line);
    }
    pc_ko_mode_reset();
}

TEST_F(NoticeBoard, PagesTurnInHopsOfAtMostThree) {
    pin(10);
    open();
    EXPECT_EQ(nt()->count, 10);
    EXPECT_EQ(nt()->page, 9);
    struct Case { u16 button; std::vector<s32> pages; };
    const Case cases[] = {
        {BUTTON_CRIGHT, {}},          // the newest page: nothing after it
        {BUTTON_CUP, {}},
        {BUTTON_CDOWN, {6, 3, 0}},    // to page 0
        {BUTTON_CLEFT, {}},
        {BUTTON_CDOWN, {}},
        {BUTTON_CUP, {3, 6, 9}},      // to the newest page
        {BUTTON_CLEFT, {8}},
        {BUTTON_CLEFT, {7}},
        {BUTTON_CRIGHT, {8}},
        {BUTTON_CDOWN, {6, 3, 0}},
        {BUTTON_CRIGHT, {1}},
        {BUTTON_CUP, {3, 6, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button " << c.button << " from " << (s32)nt()->page);
        EXPECT_EQ(turn(c.button), c.pages);
    }
    // The stick (held under half, so no C-stick bits) turns as the C stick
    // does; a diagonal does nothing.
    gamePT->mcon.magnitude = 0.45f;
    gamePT->mcon.angle = (s16)0x7FFF;  // left
    frame();
    EXPECT_EQ(nt()->page_state, mNT_PAGE_MOVE);
    gamePT->mcon.magnitude = 0.0f;
    for (s32 i = 0; i < 40; i++) frame();
    EXPECT_EQ(nt()->page, 8);
    gamePT->mcon.magnitude = 0.45f;
    gamePT->mcon.angle = (s16)-0x2000;  // down-right
    frame();
    EXPECT_EQ(nt()->page_state, mNT_PAGE_READ);
    gamePT->mcon.magnitude = 0.0f;
}

TEST_F(NoticeBoard, PinWriteOnAndDiscard) {
    pin(15);
    open();
    frame(BUTTON_A);
    EXPECT_EQ(nt()->page, mNT_WRITE_PAGE);
    frame();
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_EDITOR].param1, mED_KIND_NOTICE);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_EDITOR].param2, 16);
    // Discard: back on the newest page, the board unchanged.
    write_and_answer("gone", 2);
    for (s32 i = 0; i < 60 && nt()->page_state != mNT_PAGE_READ; i++) frame();
    EXPECT_EQ(nt()->page, 14);
    EXPECT_EQ(mNtc_board()[0].text[0], 'a');
    EXPECT_EQ(mNtc_board()[14].text[0], 'a' + 14);
    // Write on, then pin: the oldest notice makes room.
    frame(BUTTON_A);
    write_and_answer("hello", 1);
    until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
    ASSERT_TRUE(at(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY));
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_EDITOR].param2, 0);
    write_and_answer("hello there", 0);
    run_until_closed(100);
    EXPECT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
    EXPECT_EQ(mNtc_notice_write_num(), 15);
    EXPECT_EQ(mNtc_board()[0].text[0], 'b');
    EXPECT_EQ(std::memcmp(mNtc_board()[14].text, "hello there ", 12), 0);
    EXPECT_EQ(mNtc_board()[14].text[95], ' ');
    EXPECT_EQ(mNtc_board()[14].time.min, 30);
    EXPECT_EQ(mNtc_board()[14].time.year, 2010);
}

bool has_line(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

TEST_F(NoticeBoard, PagesDrawTheirNumberDateAndLines) {
    pin(2);
    mNtc_board_data& n = mNtc_board()[1];
    std::memset(n.text, ' ', sizeof n.text);
    const char* words = "abcdefghijklmnopqr";  // 18 characters: 16, then 2
    std::memcpy(n.text, words, 18);
    n.text[18] = mNtc_LINE_BREAK;
    n.text[19] = 'z';
    open();
    rec().font_lines.clear();
    frame();
    const std::vector<std::string>& lines = rec().font_lines;
    EXPECT_TRUE(has_line(lines, std::string("02\x08\xC3\x24 @")));
    EXPECT_TRUE(has_line(lines, "2009 01 02 @"));
    // The text from (x + 63, 63 - y), 16 units a line; the break not drawn.
    EXPECT_TRUE(has_line(lines, "abcdefghijklmnop @63,63 "));
    EXPECT_TRUE(has_line(lines, "qr @63,79 "));
    EXPECT_TRUE(has_line(lines, "z @63,95 "));
    // A date outside the calendar draws blanks.
    n.time.month = 13;
    rec().font_lines.clear();
    frame();
    EXPECT_TRUE(has_line(rec().font_lines, "           @") || has_line(rec().font_lines, "          @"));
    EXPECT_FALSE(has_line(rec().font_lines, "2009 13"));
}

TEST_F(NoticeBoard, PinningFinishesTheFirstJobsNoticeStep) {
    mEv_SetFirstJob();
    Quest_errand& job = priv()->errand[0];
    std::memset(&job, 0, sizeof job);
    job.pocket_chain = 2 << 5;
    struct Case { u8 kind; u8 state; };
    for (const Case& c : {Case{0x1D, 0xE1}, Case{0x19, 0xFF}, Case{0x1E, 0xFF}}) {
        job.info.type_kind = c.kind;
        job.info.state = 0xFF;
        mNT_finish_notice_first_job();
        EXPECT_EQ(job.info.state, c.state) << (int)c.kind;
    }
    mEv_UnSetFirstJob();
    job.info.type_kind = 0x1D;
    job.info.state = 0xFF;
    mNT_finish_notice_first_job();
    EXPECT_EQ(job.info.state, 0xFF);
    std::memset(&job, 0, sizeof job);
}

TEST_F(NoticeBoard, AnEmptyBoardShowsOneBlankPageAndStillWrites) {
    open();
    EXPECT_EQ(nt()->count, 0);
    EXPECT_EQ(nt()->page, 0);
    for (u16 b : {BUTTON_CLEFT, BUTTON_CRIGHT, BUTTON_CUP, BUTTON_CDOWN}) {
        frame(b);
        EXPECT_EQ(nt()->page_state, mNT_PAGE_READ);
    }
    rec().font_lines.clear();
    frame();
    EXPECT_TRUE(has_line(rec().font_lines, std::string("01\x08\xC3\x24 @")));
    frame(BUTTON_A);
    write_and_answer("first", 0);
    run_until_closed(100);
    EXPECT_EQ(mNtc_notice_write_num(), 1);
    EXPECT_EQ(std::memcmp(mNtc_board()[0].text, "first", 5), 0);
}

// The board's window under each page drawn (the page sliding out 320 to its
// side), then the key hints at the panel's offset: the panel, the marks of
// the pages either way while reading, the stick's picture (mirrored for
// the codes 3-5); none while the editor writes, which draws its end mark on
// the writing page.
TEST_F(NoticeBoard, WindowKeyHintsAndTheWritingPagesEndMark) {
    pin(3);
    open();
    menu_dl_trace::Names names = {{kei_win_model, "kei_win_model"},         {kei_key_win_model, "kei_key_win_model"},
                                  {kei_key_mae_model, "kei_key_mae_model"}, {kei_key_ato_model, "kei_key_ato_model"},
                                  {kei_key_stickT_model, "kei_key_stickT_model"},
                                  {lat_sousa_endT_model, "lat_sousa_endT_model"}};
    for (s32 code = 0; code < mNT_STICK_PICTURES; code++) names[kei_key_stick_tex[code]] = "stick " + std::to_string(code);
    Menu_info* info = &ovl()->menu_info[mSM_OVL_NOTICE];
    struct Case {
        const char* what;
        u8 state, page, prev, stick;
        std::vector<std::string> lines;
    } cases[] = {
        {"page 2 of 3, the stick right (mirrored)", mNT_PAGE_READ, 1, 1, 4,
         {"mtx 0,0", "kei_win_model", "mtx 0,0 scale 0.1,0.1", "mtx 0,-7", "kei_key_win_model", "kei_key_mae_model",
          "kei_key_ato_model", "mtx 0,-7 mirrored", "seg 8 stick 4", "kei_key_stickT_model"}},
        {"the first page: no mark back; the stick up", mNT_PAGE_READ, 0, 0, 2,
         {"mtx 0,0", "kei_win_model", "mtx 0,0 scale 0.1,0.1", "mtx 0,-7", "kei_key_win_model", "kei_key_mae_model",
          "seg 8 stick 2", "kei_key_stickT_model"}},
        {"the newest page: no mark on; the stick left", mNT_PAGE_READ, 2, 2, 0,
         {"mtx 0,0", "kei_win_model", "mtx 0,0 scale 0.1,0.1", "mtx 0,-7", "kei_key_win_model", "kei_key_ato_model",
          "seg 8 stick 0", "kei_key_stickT_model"}},
        {"turning on: the older page to the left, no marks", mNT_PAGE_MOVE, 2, 1, 8,
         {"mtx 0,0", "kei_win_model", "mtx 0,0 scale 0.1,0.1", "mtx -320,0", "kei_win_model",
          "mtx 0,0 scale 0.1,0.1", "mtx 0,-7", "kei_key_win_model", "seg 8 stick 8", "kei_key_stickT_model"}},
    };
    for (const Case& c : cases) {
        nt()->page_state = c.state;
        nt()->page = c.page;
        nt()->prev_page = c.prev;
        nt()->stick = c.stick;
        nt()->key_ofs = -7.0f;
        info->position[0] = info->position[1] = 0.0f;
        graph_setup_double_buffer(&graph_class);
        mNT_notice_ovl_draw(submenu(), play());
        EXPECT_EQ(menu_dl_trace::read(graph_class, names), c.lines) << c.what;
    }
    // The writing page: the editor's end mark after "abc" (12 a character),
    // no key hints.
    nt()->page_state = mNT_PAGE_READ;
    nt()->page = nt()->prev_page = 2;
    frame(BUTTON_A);
    for (s32 i = 0; i < 80 && info->proc_status != mSM_OVL_PROC_WAIT; i++) frame();
    ASSERT_EQ(info->proc_status, mSM_OVL_PROC_WAIT);
    ASSERT_NE(ovl()->editor_ovl, nullptr);
    u8 widths[256];
    std::memcpy(widths, mFont_width_table, sizeof widths);
    std::memset(mFont_width_table, 12, sizeof mFont_width_table);
    u16* buf = mTxt_get_first_buff();
    buf[0] = 'a';
    buf[1] = 'b';
    buf[2] = 'c';
    ovl()->editor_ovl->length = 3;
    nt()->prev_page = nt()->page;
    info->position[0] = info->position[1] = 0.0f;
    graph_setup_double_buffer(&graph_class);
    mNT_notice_ovl_draw(submenu(), play());
    std::memcpy(mFont_width_table, widths, sizeof widths);
    EXPECT_EQ(menu_dl_trace::read(graph_class, names),
              (std::vector<std::string>{"mtx 0,0", "kei_win_model", "mtx 0,0 scale 0.1,0.1", "mtx -55,49",
                                        "lat_sousa_endT_model"}));
    EXPECT_EQ(mNT_stick_picture[5], kei_key_stick_tex[5]) << "the pictures' table set up at construction";
}

}  // namespace
