// The line editor on the menu bench: the eight modes' texts and editor
// requests, the requests it refuses, the blanking before typing, the song a
// requested title names and the word ending handed back, and in Korean mode
// the Korean buffers of modes 2-4 with the patch's lengths.
#include "ko_module_fixture.h"
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "submenu/m_editor_ovl.h"
#include "submenu/m_ledit_ovl.h"

#include "message/m_font.h"
#include "pc_ko_charset.h"
#include "pc_ko_mode_internal.h"
#include "pc_port_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include "player_records/m_private_types.h"

// Drives the line editor through menu frames and checks which text a mode edits, what it asks of
// the text editor and which bytes it leaves behind on closing. A test opens a mode, puts
// characters straight into the text editor's buffer, ends with START and compares the save fields,
// the opener's buffer or the song result with what was planted before. The Korean fixture takes
// the same path with a generated patch module loaded. The save, the song titles, the font widths
// and the Korean mode are globals that outlive a single test.
extern u8 itemName_minidisk[140][10];
extern u8 nam_win_modeT[24];
extern u16 nam_win_pal[16];
extern u8 nam_win_tex[512];
extern Gfx lat_sousa_spT_model[];

namespace {

using menu_bench::MenuBench;

class LineEdit : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        // 'x' stands for untouched: a byte that still reads 'x' after a run was neither blanked
        // nor written.
        std::memset(data_, 'x', sizeof data_);
        std::memcpy(priv()->personal_id.player_name, "Player", 6);
        std::memcpy(Save_Get(land_name), "Townie", 6);
        std::memcpy(Save_Get(sd_land_name), "SDtown!!", 8);
        std::memcpy(saved_songs_, itemName_minidisk, sizeof saved_songs_);
        // Nine characters and the terminator fill the 10 bytes exactly; the remainder keeps the
        // number at five digits.
        for (s32 i = 0; i < 140; i++) std::snprintf(reinterpret_cast<char*>(itemName_minidisk[i]), 10, "song%05u", static_cast<unsigned>(i) % 100000u);
        // Titles are blank-padded, not terminated, so the terminator in the last byte becomes a
        // space: entry 12 is "song00012 ".
        for (auto& name : itemName_minidisk) name[9] = ' ';
    }
    void TearDown() override {
        std::memcpy(itemName_minidisk, saved_songs_, sizeof saved_songs_);
        close_bench();
    }
    // The overlay is tested first because menu_info is reached through it and there may be none
    // yet.
    bool at(s32 kind, s32 status) {
        return ovl() != nullptr && submenu()->current_menu_kind == kind && ovl()->menu_info[kind].proc_status == status;
    }
    // Running out of frames is no failure here: the loop just stops, so a caller has to check at()
    // afterwards.
    void until(s32 kind, s32 status, s32 limit = 80) {
        for (s32 i = 0; i < limit && !at(kind, status); i++) frame();
    }
    // Opens the line editor and runs until the text editor takes the pad.
    void open(s32 mode, void* data) {
        mSM_open_submenu_new(submenu(), mSM_OVL_LEDIT, mode, 0, data);
        until(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY);
        // A fatal assertion leaves only this helper; the calling test goes on after a failed open.
        ASSERT_TRUE(at(mSM_OVL_EDITOR, mSM_OVL_PROC_PLAY));
    }
    // Types a text into the editor's buffer and ends with START.
    void type_and_end(const std::string& text) {
        // Bypasses the keyboard, so the mode's limit is not applied: the text has to fit it
        // already. Characters after the typed ones keep the blanks written on opening, which is
        // why "ab" in a six-character mode ends up as "ab" and four spaces.
        Edit_Overlay* ed = ovl()->editor_ovl;
        for (size_t i = 0; i < text.size(); i++) ed->text8[i] = static_cast<u8>(text[i]);
        ed->length = static_cast<s16>(text.size());
        frame(BUTTON_START);
        // Closing takes several frames, and the result is handed back on the way, so nothing is
        // compared before the menu kind is back to none.
        run_until_closed(200);
        ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
    }
    // The opener's text. Its 16 bytes exceed the 10 of the longest mode outside Korean, which
    // leaves room to see a write past the end.
    u8 data_[16];
    u8 saved_songs_[140][10];
};

std::string text(const u8* p, size_t n) { return std::string(reinterpret_cast<const char*>(p), n); }

TEST_F(LineEdit, EachModeBlanksItsTextAndAsksTheEditor) {
    // The width asked for is 12 a character: 6 give 72, 4 give 48, 10 give 120 and 8 give 96.
    struct Case { s32 mode; s32 editor_kind; s32 max; u64 width; };
    const Case cases[] = {
        {0, mED_KIND_LEDIT, 6, 72},  {1, mED_KIND_LEDIT, 6, 72},   {2, mED_KIND_LEDIT, 4, 48},
        {3, mED_KIND_LEDIT, 10, 120}, {4, mED_KIND_LEDIT, 10, 120}, {5, mED_KIND_LEDIT, 10, 120},
        {6, mED_KIND_LEDIT, 6, 72},  {7, mED_KIND_LEDIT_ALPHA, 8, 96},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        // Modes 0, 1 and 7 edit the save itself, so the previous pass has blanked or retyped one
        // of these names; all are planted again to let the checks below tell which one this mode
        // touches.
        std::memset(data_, 'x', sizeof data_);
        std::memcpy(priv()->personal_id.player_name, "Player", 6);
        std::memcpy(Save_Get(land_name), "Townie", 6);
        std::memcpy(Save_Get(sd_land_name), "SDtown!!", 8);
        std::memset(mLE_npc_end_word_edit, 'q', sizeof mLE_npc_end_word_edit);
        open(c.mode, data_);
        const Menu_info& ed = ovl()->menu_info[mSM_OVL_EDITOR];
        EXPECT_EQ(ed.param1, c.editor_kind);
        EXPECT_EQ(ed.param2, c.max);
        EXPECT_EQ(ed.param3, c.width);
        EXPECT_EQ(mLE_win_data[c.mode].max_chars, c.max);
        // Modes 0, 1 and 7 ignore the pointer passed in and edit a save field; mode 2 edits a
        // buffer of its own; 3 to 6 edit the opener's text in place.
        u8* expect = c.mode == 0   ? priv()->personal_id.player_name
                     : c.mode == 1 ? Save_Get(land_name)
                     : c.mode == 2 ? mLE_npc_end_word_edit
                     : c.mode == 7 ? Save_Get(sd_land_name)
                                   : data_;
        EXPECT_EQ(ed.param_data, expect);
        EXPECT_EQ(text(expect, c.max), std::string(c.max, ' '));
        // Nothing past the mode's length is touched.
        if (expect == data_) { EXPECT_EQ(data_[c.max], 'x'); }
        // The ending is typed into a separate buffer, so the opener's four bytes are still whole
        // at this point; they change on closing.
        if (c.mode == 2) { EXPECT_EQ(text(data_, 4), "xxxx"); }
        if (c.mode != 1) { EXPECT_EQ(text(Save_Get(land_name), 6), "Townie"); }
        if (c.mode != 0) { EXPECT_EQ(text(priv()->personal_id.player_name, 6), "Player"); }
        if (c.mode != 7) { EXPECT_EQ(text(Save_Get(sd_land_name), 8), "SDtown!!"); }
        // Ending the edit also closes the menu, which the next mode needs before it can be opened.
        type_and_end("ab");
        EXPECT_EQ(text(expect, 2), "ab");
    }
}

TEST_F(LineEdit, RequestsWithoutTheirTextAreRefused) {
    // Modes 2 to 6 need a text from the opener, mode 0 needs a current player, 1 and 7 need
    // neither as their text is in the save. 8 and -1 lie just outside the range and are refused
    // even with both present.
    struct Case { s32 mode; bool data; bool player; bool opens; };
    const Case cases[] = {
        {2, false, true, false}, {3, false, true, false}, {4, false, true, false}, {5, false, true, false},
        {6, false, true, false}, {6, true, true, true},   {0, true, false, false}, {0, true, true, true},
        {1, false, false, true}, {7, false, false, true}, {8, true, true, false}, {-1, true, true, false},
    };
    // Kept before the loop, which sets now_private to null for some cases and has to find the way
    // back.
    Private_info* me = priv();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " data " << c.data << " player " << c.player);
        common_data.now_private = c.player ? me : nullptr;
        mSM_open_submenu_new(submenu(), mSM_OVL_LEDIT, c.mode, 0, c.data ? data_ : nullptr);
        EXPECT_EQ(submenu()->menu_kind, c.opens ? mSM_OVL_LEDIT : mSM_OVL_NONE);
        // The check behind the request is asked directly as well and has to agree with what
        // opening did.
        EXPECT_EQ(mLE_request_valid(c.mode, c.data ? data_ : nullptr), c.opens);
        // No frame runs in this test, so an accepted request would stay pending; it is dropped
        // before the next case.
        submenu()->menu_kind = mSM_OVL_NONE;
    }
    common_data.now_private = me;
}

TEST_F(LineEdit, RequestedTitleNamesItsSong) {
    // The song is 0x2A00 plus the title's index: 12 gives 0x2A0C and 69 gives 0x2A45. Without a
    // match it is 0x2A8C, which is 0x2A00 + 140. All ten characters count, case and padding
    // included.
    struct Case { const char* typed; u16 song; };
    const Case cases[] = {
        {"song00012 ", 0x2A0C},
        {"song00000 ", 0x2A00},
        {"song00069 ", 0x2A45},  // the last title matched against
        {"song00070 ", 0x2A8C},  // past the 70 titles
        {"song00012x", 0x2A8C},  // one character different
        {"Song00012 ", 0x2A8C},
        {"song0001  ", 0x2A8C},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Cleared for each case, so a song left by the one before cannot pass for this one's.
        submenu()->result_item = 0;
        open(mLE_MODE_REQUEST, data_);
        type_and_end(c.typed);
        EXPECT_EQ(submenu()->result_item, c.song);
        EXPECT_EQ(text(data_, 10), c.typed);
    }
    // Two equal titles: the first one counts.
    std::memcpy(itemName_minidisk[40], itemName_minidisk[12], 10);
    // Only "twin" is typed; the blanks from opening complete the ten characters. Entries 5 and 9
    // then both match, and the lower index gives 0x2A05.
    std::memcpy(itemName_minidisk[5], "twin      ", 10);
    std::memcpy(itemName_minidisk[9], "twin      ", 10);
    open(mLE_MODE_REQUEST, data_);
    type_and_end("twin");
    EXPECT_EQ(submenu()->result_item, 0x2A05);
}

TEST_F(LineEdit, OtherModesLeaveTheResultAlone) {
    submenu()->result_item = 0x1234;
    open(mLE_MODE_RESET, data_);
    // With its blank this spells title 12, which the request mode would turn into 0x2A0C; here the
    // planted 0x1234 has to survive.
    type_and_end("song00012");
    EXPECT_EQ(submenu()->result_item, 0x1234);
}

TEST_F(LineEdit, WordEndingIsHandedBackPadded) {
    struct Case { const char* typed; const char* stored; };
    const Case cases[] = {{"yo", "yo  "}, {"eeek", "eeek"}, {"a", "a   "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::memset(data_, 'x', sizeof data_);
        open(mLE_MODE_END_WORD, data_);
        // Closing copies four bytes to the opener, blanks included. The fifth staying 'x' shows
        // that outside Korean mode the copy ends there.
        type_and_end(c.typed);
        EXPECT_EQ(text(data_, 4), c.stored);
        EXPECT_EQ(data_[4], 'x');
    }
}

TEST_F(LineEdit, FlagByteMarksTheOverlayWhileItExists) {
    // No text is passed: this mode edits the town's name in the save.
    open(mLE_MODE_COUNTRY, nullptr);
    EXPECT_EQ(ovl()->ledit_built, 1);
    type_and_end("Nu");
    EXPECT_EQ(ovl()->ledit_built, 0);
    EXPECT_EQ(text(Save_Get(land_name), 6), "Nu    ");
}

TEST(LineEditSongs, SongOfATitleWithoutTheOverlay) {
    // The filler repeats every 26 entries, so ten times 'a' stands at 0, 26 and 52, and the first
    // of them is the answer. Entry 69 gets a title of its own to reach the end of the search.
    for (s32 i = 0; i < mLE_SONG_NUM; i++) std::memset(mLE_md_name[i], 'a' + (i % 26), 10);
    std::memcpy(mLE_md_name[69], "lastsong  ", 10);
    EXPECT_EQ(mLE_request_song(reinterpret_cast<const u8*>("lastsong  ")), 0x2A45);
    EXPECT_EQ(mLE_request_song(reinterpret_cast<const u8*>("aaaaaaaaaa")), 0x2A00);
    EXPECT_EQ(mLE_request_song(nullptr), 0x2A8C);
}

// The window at (2, -1): the naming windows' draw mode, the mode's window
// over the drifting background and its frame; with the editor open a mark
// in the cell of each space of the text (12 a character here), then the
// texts, the text in its mode's ink; without it nothing more.
TEST_F(LineEdit, WindowsAndSpaceMarksByMode) {
    u8 widths[256];
    std::memcpy(widths, mFont_width_table, sizeof widths);
    // One width for every character makes the marks computable. In "ab c  " the spaces are
    // characters 2, 4 and 5, and the marks stand at -6, 18 and 30: 12 a character from -30.
    std::memset(mFont_width_table, 12, sizeof mFont_width_table);
    nam_win_modeT[3] = 0xDF;  // the disc's mode ends
    menu_dl_trace::Names names = {{nam_win_modeT, "nam_win_modeT"}, {nam_win_pal, "nam_win_pal"},
                                  {nam_win_tex, "nam_win_tex"}, {lat_sousa_spT_model, "lat_sousa_spT_model"}};
    for (s32 m = 0; m < mLE_MODE_NUM; m++) {
        names[mLE_win_data[m].window[0]] = "window " + std::to_string(m);
        names[mLE_win_data[m].window[1]] = "frame " + std::to_string(m);
    }
    struct Case {
        const char* what;
        s32 mode;
        std::string text;
        std::vector<std::string> marks;
        const char* ink;
    } cases[] = {
        {"the player's name with three spaces", mLE_MODE_PLAYER, "ab c  ",
         {"mtx -6,35 scale 0.6,1", "lat_sousa_spT_model", "mtx 18,35 scale 0.6,1", "lat_sousa_spT_model",
          "mtx 30,35 scale 0.6,1", "lat_sousa_spT_model"},
         "rgb 0,0,255"},
        {"a song's title: its own window and place", mLE_MODE_REQUEST, "x y",
         {"mtx -38,35 scale 0.6,1", "lat_sousa_spT_model"}, "rgb 50,50,235"},
        {"the island's name without a space", mLE_MODE_ISLAND, "isle", {}, "rgb 175,70,40"},
        {"a word ending", mLE_MODE_END_WORD, "abcd", {}, "rgb 235,75,0"},
    };
    for (const Case& c : cases) {
        open(c.mode, data_);
        Edit_Overlay* ed = ovl()->editor_ovl;
        for (size_t i = 0; i < c.text.size(); i++) ed->text8[i] = static_cast<u8>(c.text[i]);
        ed->length = static_cast<s16>(c.text.size());
        Menu_info* info = &ovl()->menu_info[mSM_OVL_LEDIT];
        info->position[0] = 2.0f;
        info->position[1] = -1.0f;
        // These seven lines are the window alone, the same seven counted further down when there
        // is no text editor. The marks come after them, and the small-scale matrix for the texts
        // comes last.
        std::vector<std::string> want = {"mtx 2,-1", "nam_win_modeT", "seg 8 tile", "seg 9 nam_win_pal",
                                         "seg 11 nam_win_tex", "window " + std::to_string(c.mode),
                                         "frame " + std::to_string(c.mode)};
        want.insert(want.end(), c.marks.begin(), c.marks.end());
        want.push_back("mtx 0,0 scale 0.1,0.1");
        graph_setup_double_buffer(&graph_class);
        rec().font_lines.clear();
        mLE_set_dl(submenu(), play());
        std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        // The background tile's address is not among the names, so its line is rewritten to a
        // fixed word before comparing.
        for (std::string& line : trace) {
            if (line.rfind("seg 8 ?", 0) == 0) line = "seg 8 tile";
        }
        EXPECT_EQ(trace, want) << c.what;
        // Stays false when the text is never drawn, so a missing text fails just like one in the
        // wrong ink.
        bool inked = false;
        for (const std::string& line : rec().font_lines) {
            if (line.rfind(c.text + " @", 0) == 0) inked = line.find(c.ink) != std::string::npos;
        }
        EXPECT_TRUE(inked) << c.what;
        // Before the text editor is built: the window alone.
        ovl()->editor_ovl = nullptr;
        graph_setup_double_buffer(&graph_class);
        rec().font_lines.clear();
        mLE_set_dl(submenu(), play());
        // Put back at once: the null was for this one draw, and the overlay still has to be
        // closed.
        ovl()->editor_ovl = ed;
        trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(trace.size(), 7u) << c.what;
        EXPECT_TRUE(rec().font_lines.empty()) << c.what;
        close_bench();
        SetUp();
    }
    nam_win_modeT[3] = 0;
    std::memcpy(mFont_width_table, widths, sizeof widths);
}

}  // namespace

// The patch's window table gives modes 2-4 their Korean lengths (a length
// past the 18-byte buffer is cut to it, 0 keeps the game's); the editor types
// into the Korean buffers, leaving the opener's text alone; the other modes
// are the game's.
class KoreanLineEdit : public LineEdit {
protected:
    void SetUp() override {
        LineEdit::SetUp();
        using namespace ko_module_fixture;
        // The window table starts at 394496 with 64 bytes a mode, and the length is the word 32
        // bytes into a row. All eight are zeroed first, so a mode keeps the game's length unless
        // set below.
        module_ = module(8, 394496 + 64 * 8, kS7, {}, section7());
        for (s32 mode = 0; mode < 8; mode++) put_s5(module_, 8, 394496 + 64 * mode + 32, 0);
        put_s5(module_, 8, 394496 + 64 * 2 + 32, 8);
        put_s5(module_, 8, 394496 + 64 * 3 + 32, 16);
        put_s5(module_, 8, 394496 + 64 * 4 + 32, 40);
        put_s5(module_, 8, 394496 + 64 * 5 + 32, 3);  // a mode without a Korean buffer: not read
        korean(true);
    }
    void TearDown() override {
        // The Korean mode is global and would carry over into the next test. It ends while module_
        // still exists, since members are destroyed after TearDown.
        pc_ko_mode_reset();
        LineEdit::TearDown();
    }
    // Resets before loading, so a call after editing module_ makes the new lengths count.
    void korean(bool on) {
        pc_ko_mode_reset();
        if (on) pc_ko_init_module(module_.data(), module_.size());
        ASSERT_EQ(g_pc_ko_mode, on ? 1 : 0);
    }
    std::vector<u8> module_;
};

TEST_F(KoreanLineEdit, ModesTwoToFourEditTheKoreanBuffersWithThePatchsLengths) {
    struct Case {
        // Mode 4 asks for 40 and gets 18; mode 5 has 3 in the table and keeps its 10.
        s32 mode, max;
        bool korean_buffer;
    } cases[] = {{0, 6, false}, {1, 6, false}, {2, 8, true}, {3, 16, true}, {4, 18, true}, {5, 10, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        std::memset(data_, 'x', sizeof data_);
        u8* ko = pc_ko_ledit_buf(c.mode);
        EXPECT_EQ(ko != nullptr, c.korean_buffer);
        if (ko != nullptr) std::memset(ko, 'q', 18);
        open(c.mode, data_);
        const Menu_info& ed = ovl()->menu_info[mSM_OVL_EDITOR];
        EXPECT_EQ(ed.param2, c.max);
        EXPECT_EQ(mLE_max_chars(c.mode), c.max);
        if (c.korean_buffer) {
            EXPECT_EQ(ed.param_data, ko);
            // Blanking stops at the mode's length: mode 2 leaves 8 spaces and ten 'q', mode 4
            // fills all 18.
            EXPECT_EQ(text(ko, 18), std::string(c.max, ' ') + std::string(18 - c.max, 'q'));
            EXPECT_EQ(text(data_, 16), std::string(16, 'x')) << "the opener's text is not the one typed";
        }
        type_and_end(ko_module_fixture::codes(u"한국"));
        // A Korean character takes two bytes, so the two typed fill four.
        if (c.korean_buffer && c.mode != 2) { EXPECT_EQ(text(ko, 4), ko_module_fixture::codes(u"한국")); }
    }
    // A length word of 0 keeps the game's; outside Korean mode nothing changes.
    ko_module_fixture::put_s5(module_, 8, 394496 + 64 * 3 + 32, 0);
    korean(true);
    EXPECT_EQ(mLE_max_chars(3), 10);
    korean(false);
    for (s32 mode = 0; mode < mLE_MODE_NUM; mode++) EXPECT_EQ(mLE_max_chars(mode), mLE_win_data[mode].max_chars);
    open(mLE_MODE_RESET, data_);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_EDITOR].param_data, data_);
}

// A Korean ending of up to two characters is stored as the game's 4 bytes;
// a longer one packed into the ending and the 3 bytes after it.
TEST_F(KoreanLineEdit, AKoreanWordEndingIsPackedIntoTheVillagersField) {
    using ko_module_fixture::codes;
    const std::string two = codes(u"냥냥"), three = codes(u"하하하");
    u8 packed[7];
    // The three characters are 6 bytes; the other two are blank, as in the buffer of this mode,
    // whose length is 8 here.
    u8 three_text[8];
    std::memset(three_text, ' ', sizeof three_text);
    std::memcpy(three_text, three.data(), three.size());
    ko_charset_pack_ending(three_text, packed);
    ASSERT_EQ(packed[0], 0xFE);
    struct Case {
        std::string typed, stored;
    } cases[] = {
        {two, two + std::string(3, '\0')},
        {three, std::string(reinterpret_cast<const char*>(packed), 7)},
        {"a", "a   " + std::string(3, '\0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::memset(data_, 'x', sizeof data_);
        open(mLE_MODE_END_WORD, data_);
        type_and_end(c.typed);
        // In Korean mode seven bytes are written, the ending's 4 and the 3 after it. A short
        // ending leaves those 3 zero, and the eighth byte is not touched.
        EXPECT_EQ(text(data_, 7), c.stored);
        EXPECT_EQ(data_[7], 'x');
        // Reading the stored field back gives the typed text again, blank-padded to 6 bytes,
        // whichever of the two forms it was stored in.
        EXPECT_EQ(text(pc_ko_word_ending(data_), 6), text(reinterpret_cast<const u8*>((c.typed + "      ").data()), 6));
    }
    // A patch that gives the ending 4 bytes: what lies past them in the
    // buffer was never typed, and the game's own form is kept.
    ko_module_fixture::put_s5(module_, 8, 394496 + 64 * 2 + 32, 4);
    korean(true);
    // Opening blanks just the 4 bytes of the new length, so the rest of the buffer stays zero,
    // which is not a blank. The stored ending must still come out as the two typed characters and
    // three zeros.
    std::memset(pc_ko_ledit_buf(mLE_MODE_END_WORD), 0, 18);
    std::memset(data_, 'x', sizeof data_);
    open(mLE_MODE_END_WORD, data_);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_EDITOR].param2, 4);
    type_and_end(two);
    EXPECT_EQ(text(data_, 7), two + std::string(3, '\0'));
}

// The requested title typed in Korean names the song whose title (a
// dictionary code) spells it, spaces not counting.
TEST_F(KoreanLineEdit, AKoreanTitleNamesItsSong) {
    std::memcpy(itemName_minidisk[12], "\x96\xF6\x00       ", 10);  // entry 0: 사과
    std::memcpy(itemName_minidisk[3], "\x96\xF6\x00       ", 10);
    // The third byte selects the dictionary entry; until it is changed, titles 3 and 12 are the
    // same.
    itemName_minidisk[3][2] = 0x01;                                     // entry 1: ABC
    using ko_module_fixture::codes;
    // Spaces are skipped within the title too, so "A B C" finds ABC at index 3. The whole title
    // has to match: one character more, or the same two swapped, gives 0x2A8C.
    struct Case {
        std::string typed;
        u16 song;
    } cases[] = {{codes(u"사과"), 0x2A0C}, {codes(u"사") + " " + codes(u"과"), 0x2A0C}, {"A B C", 0x2A03},
                 {codes(u"사과나"), 0x2A8C}, {codes(u"과사"), 0x2A8C}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        submenu()->result_item = 0;
        open(mLE_MODE_REQUEST, data_);
        type_and_end(c.typed);
        EXPECT_EQ(submenu()->result_item, c.song);
    }
}
