// The Wobblet's message board on the menu bench: the text's layout on four
// lines with the end mark, the write-back into the house record in its 8-bit
// or 9-bit form, and the board opened on a house that does not exist.
#include "menu_bench.h"

#include "message/m_txt.h"
#include "submenu/m_hboard_ovl.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"

// Zero makes the layout cut lines at sixteen units, nonzero by pixel width. It is global, so a
// test that sets it has to put it back to 0.
extern s32 g_pc_ko_mode;

// The Korean text layer's widths while the layout table runs: code 0x1FF
// stands for the second byte of a pair (no width of its own), everything
// else a 12-pixel syllable. Other tests get the real widths.
static bool s_fake_ko_widths = false;
// The __real_ and __wrap_ names depend on the linker's wrap option for this mangled symbol: calls
// to the width function land in the wrapper, and the real one stays reachable under its __real_
// name.
extern "C" f32 __real__Z21pc_ko_line_char_widthPKtS0_(const u16* text, const u16* begin);
extern "C" f32 __wrap__Z21pc_ko_line_char_widthPKtS0_(const u16* text, const u16* begin) {
    // Both switches must be on for the fake to answer, so Korean mode alone still measures with
    // the real widths.
    if (!g_pc_ko_mode || !s_fake_ko_widths) return __real__Z21pc_ko_line_char_widthPKtS0_(text, begin);
    return *text == 0x1FF ? 0.0f : 12.0f;
}

namespace {

using menu_bench::MenuBench;

// '|' stands for a line break in the case tables. The cast through u8 keeps a char above 0x7F from
// being sign-extended into a wrong 16-bit code.
std::vector<u16> units(const std::string& s) {
    std::vector<u16> out;
    for (char c : s) out.push_back(c == '|' ? (u16)mHB_BREAK : (u16)(u8)c);
    return out;
}

// A break uses up a unit of the text but is not in its line's count. The mark moves to the next
// line once a line is full or broken, except on the fourth, where it stays after the last unit.
// Sixteen units then a break leave the second line empty, because the full line has already ended
// when the break is read.
TEST(HboardLayout, LinesBreakAtSixteenOrAtABreakAndTheEndMarkFollows) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<s16> counts;
        s16 end_line, end_units;
    };
    const std::vector<Case> cases = {
        {"empty", "", {0, 0, 0, 0}, 0, 0},
        {"short", "Hello", {5, 0, 0, 0}, 0, 5},
        {"sixteen fill the first line", std::string(16, 'a'), {16, 0, 0, 0}, 1, 0},
        {"seventeen", std::string(17, 'a'), {16, 1, 0, 0}, 1, 1},
        {"a break at the end", "ab|", {2, 0, 0, 0}, 1, 0},
        {"a break splits", "ab|cd", {2, 2, 0, 0}, 1, 2},
        {"two breaks", "ab||cd", {2, 0, 2, 0}, 2, 2},
        {"a break as the fourth line's last unit", "a|b|c|d|", {1, 1, 1, 1}, 3, 1},
        {"sixty-four", std::string(64, 'x'), {16, 16, 16, 16}, 3, 16},
        {"a full line then a break", std::string(16, 'a') + "|b", {16, 0, 1, 0}, 2, 1},
    };
    for (const Case& c : cases) {
        const std::vector<u16> t = units(c.text);
        const mHB_layout l = mHB_layout_text(t.data(), (s32)t.size());
        std::vector<s16> counts(l.count, l.count + mHB_LINES);
        EXPECT_EQ(counts, c.counts) << c.what;
        EXPECT_EQ(l.end_line, c.end_line) << c.what;
        EXPECT_EQ(l.end_units, c.end_units) << c.what;
    }
    // The lines start where the last one stopped.
    const std::vector<u16> t = units("ab|cd");
    const mHB_layout l = mHB_layout_text(t.data(), (s32)t.size());
    // Units 0 to 2 are 'a', 'b' and the break, so the second line starts at 3 although the first
    // counts only 2.
    EXPECT_EQ(l.first[1], 3);
}

TEST(HboardLayout, KoreanLinesAreCutByTheirWidth) {
    struct Case {
        const char* what;
        std::vector<u16> text;
        // Counts are in 16-bit units, not cells: three syllables are 6 units but 36 pixels wide.
        std::vector<s16> counts;
        s16 end_line;
        f32 end_x;
    };
    auto syllables = [](s32 n) {
        std::vector<u16> t;
        for (s32 i = 0; i < n; i++) {
            t.push_back(0x1B0);
            t.push_back(0x1FF);
        }
        return t;
    };
    // Fifteen units at 12 pixels make 180. The fake gives the comma a full 12, so the 174 expected
    // on the first line comes from the layout taking 6 off. On the second line the same text keeps
    // 180, which is not yet over the limit that sends the mark on.
    std::vector<u16> comma_first = {','};
    for (s32 i = 0; i < 14; i++) comma_first.push_back('a');
    std::vector<u16> comma_second_line = {mHB_BREAK};
    comma_second_line.insert(comma_second_line.end(), comma_first.begin(), comma_first.end());
    std::vector<u16> fourth = {'a', mHB_BREAK, 'b', mHB_BREAK, 'c', mHB_BREAK};
    for (u16 u : syllables(16)) fourth.push_back(u);
    std::vector<u16> broken = syllables(2);
    broken.push_back(mHB_BREAK);
    // 15 * 12 + 12 = 192 pixels, past 180, so the mark goes to the next line though all 31 units
    // stay on the first.
    std::vector<u16> fifteen_and_a_half = syllables(15);
    fifteen_and_a_half.push_back(',');
    const std::vector<Case> cases = {
        {"empty", {}, {0, 0, 0, 0}, 0, 0.0f},
        {"pairs take one cell", syllables(3), {6, 0, 0, 0}, 0, 36.0f},
        {"sixteen syllables fill 192 pixels", syllables(16), {32, 0, 0, 0}, 1, 0.0f},
        {"the seventeenth goes on", syllables(17), {32, 2, 0, 0}, 1, 12.0f},
        {"an opening comma is half a cell", comma_first, {15, 0, 0, 0}, 0, 174.0f},
        {"only on the first line", comma_second_line, {0, 15, 0, 0}, 1, 180.0f},
        {"a break sends the mark on", broken, {4, 0, 0, 0}, 1, 0.0f},
        {"over 180 pixels sends the mark on", fifteen_and_a_half, {31, 0, 0, 0}, 1, 0.0f},
        {"the fourth line keeps the mark", fourth, {1, 1, 1, 32}, 3, 192.0f},
    };
    // The checks in the loop are EXPECTs, so a failing case still reaches the resets below. An
    // ASSERT would return early and leave later tests on the fake widths.
    g_pc_ko_mode = 1;
    s_fake_ko_widths = true;
    for (const Case& c : cases) {
        const mHB_layout l = mHB_layout_text(c.text.data(), (s32)c.text.size());
        std::vector<s16> counts(l.count, l.count + mHB_LINES);
        EXPECT_EQ(counts, c.counts) << c.what;
        EXPECT_EQ(l.end_line, c.end_line) << c.what;
        EXPECT_FLOAT_EQ(l.end_x, c.end_x) << c.what;
    }
    s_fake_ko_widths = false;
    g_pc_ko_mode = 0;
}

class Hboard : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }
    // Points straight into the save record; house must be 0 to 3, as nothing here checks it.
    u8* board(s32 house) { return common_data.save.save.homes[house].wobblet_text; }
};

TEST_F(Hboard, ClosingStoresTheTextBackInItsOwnFormWithinTheField) {
    // Opened on house 2, the editor shows its text as 16-bit codes.
    std::memset(board(2), ' ', mHB_TEXT_LEN);
    std::memcpy(board(2), "Hi there", 8);
    mSM_open_submenu(submenu(), mSM_OVL_HBOARD, 0, 2);
    // The overlay appears some frames after the request, so wait for it, then run ten more frames
    // before looking at the text.
    for (s32 i = 0; i < 10 && ovl() == nullptr; i++) frame();
    for (s32 i = 0; i < 10; i++) frame();
    ASSERT_NE(ovl(), nullptr);
    EXPECT_EQ(ovl()->hboard_player, 2);
    u16* text = mTxt_get_first_buff();
    EXPECT_EQ(text[0], 'H');
    EXPECT_EQ(text[7], 'e');
    EXPECT_EQ(text[8], ' ');

    struct Case {
        const char* what;
        std::vector<u16> codes;  // from the start, the rest spaces
        u8 first_byte;           // the stored form's first byte
    };
    const std::vector<Case> cases = {
        {"plain text stays 8-bit", {'O', 'k'}, 'O'},
        {"a pictograph needs the 9-bit form", {0x105, 'a'}, mTxt_MARK_CODE},
        {"unchanged text is stored too", {'H', 'i'}, 'H'},
    };
    for (const Case& c : cases) {
        // Every unit is rewritten, so nothing of the case before is left behind the new codes.
        for (s32 i = 0; i < mHB_TEXT_LEN; i++) text[i] = i < (s32)c.codes.size() ? c.codes[i] : ' ';
        // The destructor clears hboard_built, so it is set again before each direct call.
        ovl()->hboard_built = 1;
        ovl()->hboard_player = 2;
        mHB_hboard_ovl_destruct(submenu());
        EXPECT_EQ(ovl()->hboard_built, 0);
        EXPECT_EQ(board(2)[0], c.first_byte) << c.what;
        // Reading the field back through the converter checks either stored form against the same
        // 16-bit codes.
        u16 back[mHB_TEXT_LEN];
        mTxt_conv_16bit(board(2), back, mHB_TEXT_LEN);
        for (size_t i = 0; i < c.codes.size(); i++) EXPECT_EQ(back[i], c.codes[i]) << c.what << " " << i;
    }
    // Sixty-four pictographs cannot fit the 9-bit form into 64 bytes: the
    // text is cut, and nothing beyond the field is written.
    for (s32 i = 0; i < mHB_TEXT_LEN; i++) text[i] = 0x100 + (i % 40);
    common_data.save.save.homes[2].pad_8652[0] = 0xA5;
    ovl()->hboard_built = 1;
    mHB_hboard_ovl_destruct(submenu());
    EXPECT_EQ(common_data.save.save.homes[2].pad_8652[0], 0xA5);
    u16 back[mHB_TEXT_LEN];
    mTxt_conv_16bit(board(2), back, mHB_TEXT_LEN);
    EXPECT_EQ(back[0], 0x100);
    // Unit 10 was written as 0x100 + 10. Only early units are compared, since the tail is lost to
    // the cut.
    EXPECT_EQ(back[10], 0x10A);
}

TEST_F(Hboard, AHouseOutsideTheFourIsRefused) {
    // The fill gives house 0 a known letter, so text stored there by the refused board would show.
    std::memset(board(0), 'z', mHB_TEXT_LEN);
    mSM_open_submenu(submenu(), mSM_OVL_HBOARD, 0, 5);
    run_until_closed(200);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_NONE);
    EXPECT_EQ(board(0)[0], 'z') << "no text written anywhere";
}

}  // namespace
