// The text editor: layout of units into lines, the exchange table, editing of
// the buffer kinds, the pad's keyboard and key repeat, typed units and Korean
// pairs, run inside an opened editor on the menu bench.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "pc_port_services.h"
#include "submenu/m_board_ovl.h"
#include "submenu/m_editor_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

// The keyboard's models, pictures and draw modes, as the disc fills them.
#define KEY_MODELS(X)                                                                                              \
    X(lat_sousa_base1T_model) X(lat_sousa_base2T_model) X(lat_sousa_aT_model) X(lat_sousa_bT_model)               \
    X(lat_sousa_startT_model) X(lat_sousa_waku1T_model) X(lat_sousa_waku2T_model) X(lat_sousa_waku3T_model)       \
    X(lat_sousa_waku4T_model) X(lat_sousa_jujiT_model) X(lat_sousa_xT_model) X(lat_sousa_yT_model)                \
    X(lat_sousa_shiftT_model) X(lat_sousa_shift2T_model) X(lat_sousa_kuuhakuT_model) X(lat_sousa_koukanT_model)   \
    X(lat_sousa_koukan_yajiT_model) X(lat_sousa_moji1T_model) X(lat_sousa_moji2T_model) X(lat_sousa_moji3T_model) \
    X(lat_sousa_moji4T_model) X(lat_sousa_moji5T_model) X(lat_sousa_moji6T_model) X(lat_sousa_stickT_model)       \
    X(lat_sousa_stick_yajiT_model) X(lat_sousa_spT_model) X(lat_sousa_endT_model)
// The model list is expanded twice: here into extern declarations, and through KEY_NAME into the
// address-to-name table of keyboard_names(). A model added to KEY_MODELS therefore gets both, and
// a trace can show its name.
#define KEY_EXTERN(name) extern Gfx name[];
KEY_MODELS(KEY_EXTERN)
extern u8 lat_sousa_a_tex[2][mED_KEY_TEX], lat_sousa_b_tex[2][mED_KEY_TEX], lat_sousa_waku3_tex[3][mED_KEY_TEX];
// The first bound of each picture array is its number of states, and the loops in keyboard_names()
// count up to the same numbers. Change both together, or a picture goes unnamed or the loop reads
// past the array.
extern u8 lat_sousa_juji_tex[5][mED_KEY_TEX], lat_sousa_x_tex[2][mED_KEY_TEX], lat_sousa_y_tex[2][mED_KEY_TEX];
extern u8 lat_sousa_stick_tex[9][mED_KEY_TEX];
extern u16 lat_sousa_a_pal[2][16], lat_sousa_b_pal[2][16];
extern u8 lat_letter30_tex[32], lat_sousa_2cycle_combine[40], lat_sousa_other_combine[24], lat_sousa_word_combine[24];

// ---- fakes of the typing queue and the Korean text layer ----
namespace editor_fakes {
// Units waiting to be typed, oldest first. The tests put in plain character codes, 0x10000 plus a
// glyph number for a Korean pair, the same with 0x20000 set for an unfinished composition, 261 for
// Enter and 263 to take the shown composition away.
std::deque<s32> queue;
// While this is false the pair test goes to the real function, so the non-Korean tests run with
// the real rule. The fixture puts it back to false before and after each test.
bool korean = false;
s32 rejected = 0;
}  // namespace editor_fakes

// The linker's wrap option sends calls of a symbol to __wrap_ plus its name and keeps the original
// under __real_ plus its name. The name here is the mangled C++ one, which encodes the parameter
// types, so a changed signature needs a changed name here too.
extern "C" bool __real__Z13pc_typing_popPi(s32*);
extern "C" bool __wrap__Z13pc_typing_popPi(s32* unit) {
    // An empty queue leaves *unit unwritten, so a caller may read it only after a true result.
    if (editor_fakes::queue.empty()) return false;
    *unit = editor_fakes::queue.front();
    // The unit leaves the queue as it is handed out. What is still in the queue after a frame is
    // what the editor did not ask for, which the pad command test relies on.
    editor_fakes::queue.pop_front();
    return true;
}
extern "C" s32 __real__Z13pc_ko_is_pairPKh(const u8*);
// Two lead bytes, trails from 206 up.
extern "C" s32 __wrap__Z13pc_ko_is_pairPKh(const u8* text) {
    // The fake rule applies only to tests that ask for it. It must agree with the fake encoder
    // below, since the editor recognises by this test the pairs it wrote with that one.
    if (!editor_fakes::korean) return __real__Z13pc_ko_is_pairPKh(text);
    // The second byte is read only once the first is a lead byte. Two leads with the 50 trails 206
    // to 255 make room for glyphs 0 to 99; a higher number would encode to a lead this test does
    // not accept.
    return (text[0] == 0xB0 || text[0] == 0xB1) && text[1] >= 206;
}
extern "C" void __real__Z18pc_ko_encode_glyphtPh(u16, u8*);
extern "C" void __wrap__Z18pc_ko_encode_glyphtPh(u16 glyph, u8* out) {
    // Glyph 60 gives lead 0xB0 + 1 = 0xB1 and trail 206 + 10 = 216; glyph 1 gives 0xB0 and 207.
    // The Korean tests expect these very numbers in the buffer.
    out[0] = static_cast<u8>(0xB0 + glyph / 50);
    out[1] = static_cast<u8>(206 + glyph % 50);
}

namespace {

using menu_bench::MenuBench;

// ---- layout on a bare record ----
struct Text8 {
    // The record below points into this array, so a Text8 must stay where it was built: a copy's
    // ed.text8 would still point at the first object's units.
    u8 buf[mED_SCRATCH_UNITS];
    Edit_Overlay ed{};
    // The defaults describe one full line: 16 columns of 12 pixels are 192. The text must not be
    // longer than the buffer, as the copy loop has no check of its own.
    Text8(const std::string& text, s32 lines, s32 width = 192, s32 columns = 16) {
        std::memset(buf, ' ', sizeof(buf));
        // Test texts are written with '\n', but the editor's line break is its own code, so it is
        // translated here as well as in the fixture's type().
        for (size_t i = 0; i < text.size(); i++) buf[i] = text[i] == '\n' ? mED_CODE_BREAK : static_cast<u8>(text[i]);
        ed.text8 = buf;
        ed.lines = static_cast<s16>(lines);
        ed.line_width = static_cast<s16>(width);
        ed.columns = static_cast<s16>(columns);
        ed.length = static_cast<s16>(text.size());
    }
};

// The expected result is 0 when the units fit, 1 when a break has no line to start and 2 when a
// wrap has none. The other three numbers are the outputs at the point where the layout stopped.
struct LayoutCase {
    const char* what;
    std::string text;
    s32 lines;
    s32 result, col, line, x;
};

// Every letter here is 12 pixels wide, so 16 of them reach 192 exactly and still stand on their
// line; the wrap comes with the 17th. In the refused wraps the column counts the unit that did not
// fit, giving 17, while x stays at 192.
TEST(EditorLayout, UnitsWrapBreakAndStopWhereTheLinesEnd) {
    const std::string full(16, 'A');
    const LayoutCase cases[] = {
        {"a short line", "ABC", 6, 0, 3, 0, 36},
        {"a full line ends at the right edge", full, 2, 0, 16, 0, 192},
        {"the next unit wraps as column 1", full + "B", 2, 0, 1, 1, 12},
        {"a break starts the next line at 0", "AB\n", 2, 0, 0, 1, 0},
        {"a break then a unit", "AB\nC", 2, 0, 1, 1, 12},
        {"a break on the last line gives 1", "AB\n", 1, 1, 3, 0, 24},
        {"a wrap past the last line gives 2", full + full + "B", 2, 2, 17, 1, 192},
        {"a break after a full last line wraps first", full + "\n", 1, 2, 17, 0, 192},
        {"two breaks", "\n\n", 3, 0, 0, 2, 0},
    };
    for (const LayoutCase& c : cases) {
        Text8 t(c.text, c.lines);
        // No case expects -1, so an output that the function leaves unwritten shows up as a
        // failure.
        s16 col = -1, line = -1, x = -1;
        const s32 result = mED_get_col_line_width(&t.ed, &col, &line, &x, t.ed.length);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(col, c.col) << c.what;
        EXPECT_EQ(line, c.line) << c.what;
        EXPECT_EQ(x, c.x) << c.what;
    }
}

TEST(EditorLayout, VerticalMovesLandNearestThePixelColumnTheLaterOnATie) {
    struct Case {
        s32 want_x, line, cursor, x;
    } cases[] = {
        {18, 1, 7, 24},   // 12 and 24 are as near: the later
        {17, 1, 6, 12},
        {19, 1, 7, 24},
        {0, 1, 5, 0},
        {100, 1, 9, 48},  // a short line gives its end
        {100, 0, 4, 48},  // before its line break
        {29, 0, 2, 24},   // 24 and 36: 24 is nearer
        {30, 0, 3, 36},
    };
    for (const Case& c : cases) {
        Text8 t("AAAA\nBBBB", 6);
        t.ed.cursor_line = static_cast<s16>(c.line);
        t.ed.cursor_x = static_cast<s16>(c.want_x);
        // The function takes cursor_line and cursor_x as the wish and writes back the cursor index
        // and the x really reached. That is why cursor_x is both set before the call and checked
        // after it.
        mED_set_idxcol_inLineWidth(&t.ed);
        EXPECT_EQ(t.ed.cursor, c.cursor) << "x " << c.want_x << " line " << c.line;
        EXPECT_EQ(t.ed.cursor_x, c.x) << "x " << c.want_x << " line " << c.line;
    }
}

// Each of the 256 codes is followed until it comes back to itself. A code that maps to itself has
// no exchange and is skipped; the rest must return after two or three steps, so repeated
// exchanging can never lose the character first typed.
TEST(EditorLayout, ExchangesWalkCyclesOfTwoAndThree) {
    s32 twos = 0, threes = 0;
    for (s32 c = 0; c < 256; c++) {
        const u16 a = mED_ornament(static_cast<u16>(c));
        // The result is fed back into the exchange below, so it has to stay within the 256 codes
        // for the walk to mean anything.
        ASSERT_LT(a, 256) << c;
        if (a == c) continue;
        const u16 b = mED_ornament(a);
        if (b == c) {
            twos++;
            continue;
        }
        ASSERT_EQ(mED_ornament(b), c) << "code " << c << " is on no cycle of 2 or 3";
        ASSERT_NE(b, a) << c;
        threes++;
    }
    // The loop meets a cycle once from each of its members, hence the factors: 69 cycles of two
    // count as 138 codes and 13 cycles of three as 39.
    EXPECT_EQ(twos, 2 * (43 + 26));
    EXPECT_EQ(threes, 3 * 13);
    EXPECT_EQ(mED_ornament(17), 243);
    EXPECT_EQ(mED_ornament(243), 204);
    EXPECT_EQ(mED_ornament('a'), 'A');
    EXPECT_EQ(mED_ornament(150), 206);
    EXPECT_EQ(mED_ornament(300), 300) << "pictographs exchange with nothing";
}

// A full turn is 65536 units, so a sector is 8192 wide and sector 4 runs from -4096 to 4095. Each
// boundary value belongs to the range that begins with it: 4096 is already sector 3. Sector 0 lies
// across the jump of the signed angle from 32767 to -32768, so both ends are tried.
TEST(EditorKeyboard, StickSectorsAreEighthsWithFourAroundRight) {
    struct Case {
        s32 angle;
        u8 sector;
    } cases[] = {{0, 4},          {4095, 4},      {4096, 3},      {12287, 3},    {12288, 2},     {20479, 2},
                 {20480, 1},      {28671, 1},     {28672, 0},     {32767, 0},    {-32768, 0},    {-28673, 0},
                 {-28672, 7},     {-20481, 7},    {-20480, 6},    {-12289, 6},   {-12288, 5},    {-4097, 5},
                 {-4096, 4}};
    for (const Case& c : cases) EXPECT_EQ(mED_stick_sector(static_cast<s16>(c.angle), 1.0f), c.sector) << c.angle;
    // Sector 8 means the stick is at rest. The threshold is 0.2 and belongs to the tilted side, so
    // the angle counts from exactly there.
    EXPECT_EQ(mED_stick_sector(0, 0.19f), 8);
    EXPECT_EQ(mED_stick_sector(0, 0.2f), 4);
}

// ---- the editor opened on the bench ----
class Editor : public MenuBench {
protected:
    // The typing queue and both Korean switches are globals that outlive a fixture, so they are
    // reset here and again in TearDown. The text buffers start as spaces because that is what the
    // editor's unused units hold, and the tests compare them.
    void SetUp() override {
        open_bench();
        editor_fakes::queue.clear();
        editor_fakes::korean = false;
        g_pc_ko_mode = 0;
        std::fill(std::begin(text16_), std::end(text16_), u16{' '});
        std::memset(text8_, ' ', sizeof(text8_));
    }
    void TearDown() override {
        editor_fakes::queue.clear();
        editor_fakes::korean = false;
        g_pc_ko_mode = 0;
        std::memset(&pc_data_, 0, sizeof(pc_data_));
        close_bench();
    }
    // Looked up anew at each use, as the overlay does not exist before the submenu is open and
    // YCyclesTheSets opens it several times. It needs ovl() to be non-null, which open() checks
    // first.
    Edit_Overlay* ed() { return ovl()->editor_ovl; }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_EDITOR]; }

    // Opens the editor and runs until it plays.
    void open(s32 kind, s32 columns, s32 width, void* text) {
        // The text pointer is handed over as it is: wide kinds get text16_ and narrow kinds
        // text8_. The editor works directly on that buffer, so the tests can read the results from
        // their own arrays. At most 60 frames are waited, so an editor that never plays fails the
        // assertion below and does not hang.
        mSM_open_submenu_new2(submenu(), mSM_OVL_EDITOR, kind, columns, text, static_cast<u64>(width));
        for (s32 i = 0; i < 60 && (ovl() == nullptr || ovl()->editor_ovl == nullptr ||
                                   info()->proc_status != mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        ASSERT_NE(ed(), nullptr);
        ASSERT_EQ(info()->proc_status, mSM_OVL_PROC_PLAY);
    }
    // Gives the editor one command directly, with no pad, key repeat, typing queue or frame in
    // between. For input the result is 1 when the unit went in and 0 when it was refused. The
    // editor may carry out another command than the one sent; ed()->command then tells which.
    s32 run(s32 command, u16 code = 0) {
        return mED_pc_run(submenu(), info(), mED_edit_func_of(info()->param1), command, code, -1);
    }
    void type(const std::string& text) {
        // The cast to u8 comes before the widening to u16, since a char above 127 may be negative
        // and would otherwise arrive as a code near 65535. Results are not looked at, so tests
        // that use this check the length or the text afterwards.
        for (char c : text) run(mED_CMD_INPUT, c == '\n' ? mED_CODE_BREAK : static_cast<u8>(c));
    }
    // Reads the wide buffer only; tests of narrow kinds look at text8_ themselves. Asking for one
    // unit more than the text has shows whether the unit behind it is still a space.
    std::string text(s32 n) const {
        std::string s;
        for (s32 i = 0; i < n; i++) s += text16_[i] == mED_CODE_BREAK ? '\n' : static_cast<char>(text16_[i]);
        return s;
    }
    // Counts since the recorder was last cleared, which is why tests clear recorder_.sounds just
    // before the step whose sound they want.
    s32 count(u16 sound) const {
        return static_cast<s32>(std::count(recorder_.sounds.begin(), recorder_.sounds.end(), sound));
    }

    u16 text16_[mED_SCRATCH_UNITS + 16];
    u8 text8_[64];
    PasswordChk_Overlay pc_data_{};
};

// Three short lines use 2 units each and the fourth holds 16 letters, 22 in all. The buffer has
// plenty of room, so what refuses the next unit is the layout of the four lines, not the length.
TEST_F(Editor, AFullLastLineRefusesACharacterAndABreakUntilABackspace) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    EXPECT_EQ(ed()->lines, 4);
    type("a\nb\nc\n");
    type(std::string(16, 'd'));
    ASSERT_EQ(ed()->length, 22);
    EXPECT_EQ(run(mED_CMD_INPUT, 'e'), 0);
    EXPECT_EQ(run(mED_CMD_INPUT, mED_CODE_BREAK), 0);
    // The 23rd unit must still be a space: a refused input may leave no trace in the buffer, not
    // even behind the counted length.
    EXPECT_EQ(text(23), "a\nb\nc\n" + std::string(16, 'd') + " ");
    run(mED_CMD_BACKSPACE);
    EXPECT_EQ(run(mED_CMD_INPUT, 'e'), 1);
    EXPECT_EQ(text(22), "a\nb\nc\n" + std::string(15, 'd') + "e");
}

// The three breaks have already reached the fourth and last line, so one more would have no line
// to start, although that line has room for 15 more letters.
TEST_F(Editor, ABreakOnTheLastLineIsRefused) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    type("a\nb\nc\nd");
    EXPECT_EQ(run(mED_CMD_INPUT, mED_CODE_BREAK), 0);
    EXPECT_EQ(ed()->length, 7);
}

// Past the end of a text the cursor can move only by making the text longer. Down becomes the
// input of a break and right the input of a space, and command and code report that input and not
// the direction that was sent.
TEST_F(Editor, DownAtTheEndInsertsABreakAndRightInsertsASpace) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    type("ab");
    run(mED_CMD_DOWN);
    EXPECT_EQ(ed()->command, mED_CMD_INPUT);
    EXPECT_EQ(text(3), "ab\n");
    run(mED_CMD_RIGHT);
    EXPECT_EQ(ed()->command, mED_CMD_INPUT);
    EXPECT_EQ(ed()->code, ' ');
    EXPECT_EQ(ed()->length, 4);
    EXPECT_EQ(ed()->cursor, 4);
    // Inside the text right only steps.
    ed()->cursor = 0;
    run(mED_CMD_RIGHT);
    EXPECT_EQ(ed()->command, mED_CMD_RIGHT);
    EXPECT_EQ(ed()->length, 4);
    EXPECT_EQ(ed()->cursor, 1);
}

// The insert at 1 turns "acd" into "abcd" and moves the cursor to 2. Two backspaces then take b
// and a, the rest moves down, and the freed units at the end must be spaces again.
TEST_F(Editor, InsertAndBackspaceShiftTheRestAndKeepTheTailSpaces) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    type("acd");
    ed()->cursor = 1;
    run(mED_CMD_INPUT, 'b');
    EXPECT_EQ(text(5), "abcd ");
    EXPECT_EQ(ed()->cursor, 2);
    run(mED_CMD_BACKSPACE);
    run(mED_CMD_BACKSPACE);
    EXPECT_EQ(text(5), "cd   ");
    EXPECT_EQ(ed()->cursor, 0);
    EXPECT_EQ(ed()->length, 2);
    EXPECT_EQ(run(mED_CMD_BACKSPACE), 0) << "backspace at 0 does nothing";
    // changed must be 0 after a backspace that had nothing to delete, so a caller can tell it from
    // a real edit.
    EXPECT_EQ(ed()->changed, 0);
    EXPECT_EQ(text(2), "cd");
}

// Code 17 lies on a cycle of three, 17 to 243 to 204 and back, so three exchanges restore it and a
// fourth gives 243. A letter lies on a cycle of two and flips between its cases.
TEST_F(Editor, ExchangingReturnsTheCodeAfterItsCycle) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    run(mED_CMD_INPUT, 17);
    for (s32 i = 0; i < 3; i++) run(mED_CMD_EXCHANGE);
    EXPECT_EQ(text16_[0], 17);
    run(mED_CMD_EXCHANGE);
    EXPECT_EQ(text16_[0], 243);
    run(mED_CMD_INPUT, 'q');
    run(mED_CMD_EXCHANGE);
    EXPECT_EQ(text16_[1], 'Q');
    run(mED_CMD_EXCHANGE);
    EXPECT_EQ(text16_[1], 'q');
    ed()->cursor = 0;
    // The function gives the code that would replace the unit before the cursor, or -1 when there
    // is none. At cursor 0 there is no such unit.
    ed()->exchange_code = mED_get_exchange_code(ed());
    EXPECT_EQ(ed()->exchange_code, -1) << "nothing before the cursor";
}

// The lines start at 0, 7 and 10. From x 72 the cursor goes up to the end of "xy", x 24 at index
// 9, and from there to index 2. Going down it returns to 12 and not to 16: each move starts from
// the x last reached, and the 72 is not remembered.
TEST_F(Editor, UpAndDownKeepThePixelColumn) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    type("abcdef\nxy\nlmnopq");
    ASSERT_EQ(ed()->cursor_line, 2);
    ASSERT_EQ(ed()->cursor_x, 72);
    run(mED_CMD_UP);
    EXPECT_EQ(ed()->cursor, 9) << "the short line gives its end";
    run(mED_CMD_UP);
    EXPECT_EQ(ed()->cursor, 2);
    run(mED_CMD_DOWN);
    run(mED_CMD_DOWN);
    EXPECT_EQ(ed()->cursor, 12);
}

// A refused opening still reaches the playing state, but with no columns and no text pointer.
// Commands must cope with that: input returns 0 and the caller's buffer stays as it was.
TEST_F(Editor, AnOpeningLargerThanTheScratchIsRefused) {
    open(mED_KIND_NOTICE, 200, 2400, text16_);
    EXPECT_EQ(ed()->columns, 0);
    EXPECT_EQ(ed()->text16, nullptr);
    EXPECT_EQ(run(mED_CMD_INPUT, 'a'), 0);
    EXPECT_EQ(text16_[0], ' ');
}

// 992 units are 62 lines of 16. The check on the product pins the largest size in use below the
// refusal of the test above.
TEST_F(Editor, TheLargestOpeningThatFitsEdits) {
    open(mED_KIND_DIARY, 16, 192, text16_);
    EXPECT_EQ(ed()->columns * ed()->lines, 992);
    EXPECT_EQ(run(mED_CMD_INPUT, 'a'), 1);
}

// Here the limit is the 8 columns and there is no second line, so a break is refused even with one
// unit free. A text of nothing but spaces counts as empty when it ends: the editor sounds the
// refusal, clears the text and stays open.
TEST_F(Editor, SingleLineRefusesBreaksAndOverflowAndBlankEnds) {
    open(mED_KIND_TITLE, 8, 96, text8_);
    for (char c : std::string("abcdefgh")) run(mED_CMD_INPUT, static_cast<u8>(c));
    EXPECT_EQ(ed()->length, 8);
    EXPECT_EQ(run(mED_CMD_INPUT, 'i'), 0);
    run(mED_CMD_BACKSPACE);
    EXPECT_EQ(run(mED_CMD_INPUT, mED_CODE_BREAK), 0);
    // All spaces: END refuses and clears.
    for (s32 i = 0; i < 7; i++) run(mED_CMD_BACKSPACE);
    run(mED_CMD_INPUT, ' ');
    recorder_.sounds.clear();
    run(mED_CMD_END);
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
    EXPECT_EQ(info()->proc_status, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(ed()->length, 0);
    run(mED_CMD_INPUT, 'z');
    run(mED_CMD_END);
    // run() plays no frame, so the accepted end shows as the next status and not yet as the
    // current one.
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_END);
}

TEST_F(Editor, AlphabetOnlyNeverInsertsSpacesOrBlanks) {
    // This kind starts on set 3 and not on 0. The code that types a blank is refused like the
    // space itself, so neither way of making an empty-looking unit is open.
    open(mED_KIND_LEDIT_ALPHA, 8, 96, text8_);
    EXPECT_EQ(ed()->alpha_only, 1);
    EXPECT_EQ(ed()->char_set, 3);
    EXPECT_EQ(run(mED_CMD_INPUT, ' '), 0);
    EXPECT_EQ(run(mED_CMD_INPUT, mED_CODE_BLANK), 0);
    EXPECT_EQ(run(mED_CMD_INPUT, 'A'), 1);
}

// ---- password entry: two 16-unit lines as one stream ----
class PasswordEntry : public Editor {
protected:
    // Opens on the first line with both lines full of spaces. The password record can be attached
    // only after open(), as the overlay that holds the pointer does not exist earlier, and it must
    // be there before the first command, since the current line is kept in it.
    void open_entry() {
        std::memset(pc_data_.text, ' ', sizeof(pc_data_.text));
        pc_data_.line = 0;
        open(mED_KIND_PW_CHK, 0, 192, pc_data_.text[0]);
        ovl()->passwordChk_ovl = &pc_data_;
    }
    std::string lines() const {
        return std::string(reinterpret_cast<const char*>(pc_data_.text[0]), 16) + "|" +
               std::string(reinterpret_cast<const char*>(pc_data_.text[1]), 16);
    }
};

// With the 32nd unit taken, an insertion anywhere would push that unit out of the entry. So 'x' is
// refused at the end, in the middle of the second line and at 15 of the first, one sound each, and
// both lines stay unchanged.
TEST_F(PasswordEntry, ThirtyTwoUnitsGoInThenEveryCharacterIsRefused) {
    open_entry();
    const std::string all = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    for (char c : all) run(mED_CMD_INPUT, static_cast<u8>(c));
    EXPECT_EQ(lines(), "ABCDEFGHIJKLMNOP|QRSTUVWXYZ012345");
    EXPECT_EQ(pc_data_.line, 1);
    EXPECT_EQ(ed()->cursor, 16);
    recorder_.sounds.clear();
    run(mED_CMD_INPUT, 'x');
    ed()->cursor = 3;
    run(mED_CMD_INPUT, 'x');
    run(mED_CMD_LEFT);
    run(mED_CMD_LEFT);
    run(mED_CMD_LEFT);
    run(mED_CMD_LEFT);  // to 15 of the first line
    EXPECT_EQ(pc_data_.line, 0);
    EXPECT_EQ(ed()->cursor, 15);
    run(mED_CMD_INPUT, 'x');
    EXPECT_EQ(count(mSM_SE_REFUSE), 3);
    EXPECT_EQ(lines(), "ABCDEFGHIJKLMNOP|QRSTUVWXYZ012345");
}

TEST_F(PasswordEntry, InsertingOnTheFirstLinePushesIntoTheSecond) {
    open_entry();
    for (char c : std::string("ABCDEFGHIJKLMNOPQR")) run(mED_CMD_INPUT, static_cast<u8>(c));
    // To move the cursor by hand three things must agree: the line number, the editor's text
    // pointer to that line and the cursor within it.
    pc_data_.line = 0;
    ed()->text8 = pc_data_.text[0];
    ed()->cursor = 0;
    // The insertion shifts both lines as one: P falls off the end of the first line and becomes
    // the first unit of the second, in front of Q and R.
    run(mED_CMD_INPUT, '1');
    EXPECT_EQ(lines(), "1ABCDEFGHIJKLMNO|PQR             ");
    // Backspace on the first line pulls the second line's first unit up.
    run(mED_CMD_BACKSPACE);
    EXPECT_EQ(lines(), "ABCDEFGHIJKLMNOP|QR              ");
    // At 0 of the second line the first line's last unit goes.
    pc_data_.line = 1;
    ed()->text8 = pc_data_.text[1];
    ed()->cursor = 0;
    run(mED_CMD_BACKSPACE);
    EXPECT_EQ(lines(), "ABCDEFGHIJKLMNOQ|R               ");
    EXPECT_EQ(pc_data_.line, 0);
    EXPECT_EQ(ed()->cursor, 15);
}

// Position 16 of the first line would be the same place as 0 of the second, so the first line
// stops at 15 and the next step right changes lines. The second line has nothing after it and
// keeps 16 as the place behind its last unit.
TEST_F(PasswordEntry, RightStopsAtFifteenOnTheFirstLineAndSixteenOnTheSecond) {
    open_entry();
    for (s32 i = 0; i < 15; i++) run(mED_CMD_RIGHT);
    EXPECT_EQ(ed()->cursor, 15);
    EXPECT_EQ(pc_data_.line, 0);
    run(mED_CMD_RIGHT);
    EXPECT_EQ(pc_data_.line, 1);
    EXPECT_EQ(ed()->cursor, 0);
    for (s32 i = 0; i < 16; i++) run(mED_CMD_RIGHT);
    EXPECT_EQ(ed()->cursor, 16);
    recorder_.sounds.clear();
    run(mED_CMD_RIGHT);
    EXPECT_EQ(ed()->cursor, 16);
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
    // Up from 16 of the second line: to its 0, not to the first line.
    run(mED_CMD_UP);
    EXPECT_EQ(pc_data_.line, 1);
    EXPECT_EQ(ed()->cursor, 0);
    run(mED_CMD_UP);
    EXPECT_EQ(pc_data_.line, 0);
    // Backspace at 0 of the first line of an empty entry ends it.
    ed()->cursor = 0;
    run(mED_CMD_BACKSPACE);
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_END);
}

// ---- the pad ----
TEST_F(Editor, AHeldDirectionRepeatsAt31ThenEvery7ThenEvery3) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    // Forty letters keep the cursor inside the text for all eight moves. At the end of a text,
    // right would insert spaces instead of stepping.
    type(std::string(40, 'a'));
    ed()->cursor = 0;
    std::vector<s32> moves;
    s32 last = ed()->cursor;
    // The first argument holds the buttons newly pressed in this frame, the second those held
    // down. The later frames pass 0 as the first, so their moves can come only from the repeat.
    frame(BUTTON_DRIGHT, BUTTON_DRIGHT);
    if (ed()->cursor != last) moves.push_back(0);
    last = ed()->cursor;
    for (s32 f = 1; f <= 66; f++) {
        frame(0, BUTTON_DRIGHT);
        if (ed()->cursor != last) moves.push_back(f);
        last = ed()->cursor;
    }
    EXPECT_EQ(moves, (std::vector<s32>{0, 31, 38, 45, 52, 59, 62, 65}));
    EXPECT_EQ(ed()->repeat_stage, 3);
    frame();
    EXPECT_EQ(ed()->repeat_stage, 3) << "kept on release";
    EXPECT_EQ(ed()->repeat_wait, 30);
}

TEST_F(Editor, YCyclesTheSetsPictographsOnlyInWideTexts) {
    struct Case {
        s32 kind;
        void* text;
        std::vector<u8> sets;
    };
    const Case cases[] = {
        {mED_KIND_TITLE, text8_, {1, 2, 3, 4, 0}},
        {mED_KIND_HBOARD, text16_, {1, 2, 3, 4, 5, 0}},
        {mED_KIND_LEDIT_ALPHA, text8_, {4, 3, 4}},
    };
    for (const Case& c : cases) {
        // SetUp has opened a bench already, and each kind needs a newly opened editor whose set is
        // still the first one. The bench is therefore closed and opened again for each case, the
        // first included.
        close_bench();
        open_bench();
        open(c.kind, 8, 96, c.text);
        std::vector<u8> got;
        // Y is pressed once for each expected set, so a list ends where its cycle closes: narrow
        // texts return to 0 after set 4, wide ones after set 5, and the alphabet-only kind goes
        // back and forth between 4 and 3.
        for (size_t i = 0; i < c.sets.size(); i++) {
            frame(BUTTON_Y);
            got.push_back(ed()->char_set);
        }
        EXPECT_EQ(got, c.sets) << "kind " << c.kind;
    }
}

// A character takes two presses of A. The first stores the stick's sector as the row in consonant;
// the second takes the vowel by the sector at that moment, types the unit and sets consonant back
// to -1.
TEST_F(Editor, KanaTakeARowThenAVowelAndRTypesASpace) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    gamePT->mcon.magnitude = 1.0f;
    gamePT->mcon.angle = 16384;  // up: sector 2
    // One frame passes with the stick tilted before A is pressed, so that stick_area already holds
    // the new sector when the press is handled.
    frame();
    EXPECT_EQ(ed()->stick_area, 2);
    recorder_.sounds.clear();
    frame(BUTTON_A);
    EXPECT_EQ(ed()->consonant, 2);
    EXPECT_EQ(count(50), 1);
    gamePT->mcon.angle = 0;  // right: sector 4, the fifth vowel
    frame();
    frame(BUTTON_A);
    EXPECT_EQ(text16_[0], 14);
    EXPECT_EQ(ed()->consonant, -1);
    frame(BUTTON_R);
    EXPECT_EQ(text16_[1], ' ');
    // Sector 6 turns the page once per entry; twice wraps the hiragana.
    gamePT->mcon.angle = -16384;
    frame();
    EXPECT_EQ(ed()->page_offset, 3);
    // The stick stays in sector 6 for these frames. The offset passes through 3, settles at 5 and
    // must stay there, as holding the stick may not turn a second page.
    for (s32 i = 0; i < 8; i++) frame();
    EXPECT_EQ(ed()->page_offset, 5);
    // The stick has to leave the sector before it can enter it again, so it goes back to the
    // centre for one frame. The second entry then turns the page from 5 back to 0.
    gamePT->mcon.magnitude = 0.0f;
    frame();
    gamePT->mcon.magnitude = 1.0f;
    frame();
    for (s32 i = 0; i < 8; i++) frame();
    EXPECT_EQ(ed()->page_offset, 0);
    gamePT->mcon.magnitude = 0.0f;
}

// ---- typed units ----
TEST_F(Editor, TypedEnterBreaksThenEndsWhenNothingFits) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    editor_fakes::queue = {'a', 'b', 261};
    frame();
    EXPECT_EQ(text(3), "ab\n");
    EXPECT_EQ(ed()->cursor, 3);
    editor_fakes::queue = {261, 261};
    frame();
    editor_fakes::queue = {261};
    frame();
    EXPECT_EQ(text(6), "ab\n\n\n ");
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_END) << "no line left and nowhere to go down";
}

// The pad's step left puts the cursor at 1 and leaves the queue alone for that frame. The 'x' goes
// in on the next frame at the new place, giving "axb"; typed first, it would have given "abx".
TEST_F(Editor, APadCommandDropsTheTypedQueueForTheFrame) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    type("ab");
    editor_fakes::queue = {'x'};
    frame(BUTTON_DLEFT);
    EXPECT_EQ(ed()->cursor, 1);
    EXPECT_EQ(text(3), "ab ");
    EXPECT_EQ(editor_fakes::queue.size(), 1u) << "kept for a later frame";
    frame();
    EXPECT_EQ(text(3), "axb");
}

// The text has two columns, so the third character finds no room. A typed unit must sound the
// refusal just as one chosen on the pad does, and only once.
TEST_F(Editor, ARefusedTypedCharacterSoundsTheRefusal) {
    open(mED_KIND_TITLE, 2, 96, text8_);
    editor_fakes::queue = {'a', 'b', 'c'};
    recorder_.sounds.clear();
    frame();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text8_), 3), "ab ");
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
}

// A pair is two units in the buffer but one character 12 pixels wide on screen: two pairs and a
// letter make length 5 and x 36. Left goes from 5 to 3, right from 0 to 2, and a backspace takes
// both units, so the cursor never stands inside a pair.
TEST_F(Editor, KoreanPairsTakeTwoUnitsAndMoveAndDeleteAsOne) {
    g_pc_ko_mode = 1;
    editor_fakes::korean = true;
    open(mED_KIND_HBOARD, 16, 192, text16_);
    editor_fakes::queue = {0x10000 + 60, 'a', 0x10000 + 1};
    frame();
    EXPECT_EQ(text16_[0], 0xB1);
    EXPECT_EQ(text16_[1], 206 + 10);
    EXPECT_EQ(text16_[2], 'a');
    EXPECT_EQ(text16_[3], 0xB0);
    EXPECT_EQ(ed()->length, 5);
    EXPECT_EQ(ed()->cursor_x, 36);
    run(mED_CMD_LEFT);
    EXPECT_EQ(ed()->cursor, 3);
    // With the second pair stepped over, the unit before the cursor is 'a', which can be
    // exchanged. After a pair the answer must be -1, since exchanging its trail byte alone would
    // turn it into another glyph.
    EXPECT_EQ(mED_get_exchange_code(ed()), 'A');
    run(mED_CMD_RIGHT);
    EXPECT_EQ(mED_get_exchange_code(ed()), -1) << "no exchange after a pair";
    run(mED_CMD_BACKSPACE);
    EXPECT_EQ(ed()->length, 3);
    ed()->cursor = 0;
    run(mED_CMD_RIGHT);
    EXPECT_EQ(ed()->cursor, 2);
}

// The comma puts the places of the first line at 0, 6, 18 and 30, while the pairs of the second
// give 0, 12, 24 and 36. From 18 both 12 and 24 are 6 away, and the tie goes to the later, as on
// plain text.
TEST_F(Editor, KoreanUpFromEighteenLandsOnTwentyFour) {
    g_pc_ko_mode = 1;
    editor_fakes::korean = true;
    open(mED_KIND_HBOARD, 16, 192, text16_);
    // A line with a comma (6 px) then pairs; below it a line of pairs.
    editor_fakes::queue = {',', 0x10000, 0x10000, 261, 0x10000, 0x10000, 0x10000};
    frame();
    ASSERT_EQ(ed()->cursor_line, 1);
    ed()->cursor = 3;  // after the comma and a pair: x 18
    // The cursor was set by hand, which leaves its line and x stale. A step right over the pair
    // and back returns to index 3 and makes the editor work out both again.
    run(mED_CMD_RIGHT);
    run(mED_CMD_LEFT);
    ASSERT_EQ(ed()->cursor_x, 18);
    ed()->cursor_line = 1;
    ed()->cursor_x = 18;
    mED_set_idxcol_inLineWidth(ed());
    EXPECT_EQ(ed()->cursor_x, 24);
}

// One unit is free and a pair needs two. The pair must be refused as a whole: a lead byte written
// alone into the last unit would be half a character.
TEST_F(Editor, AKoreanPairNeedsTwoFreeUnits) {
    g_pc_ko_mode = 1;
    editor_fakes::korean = true;
    open(mED_KIND_TITLE, 3, 96, text8_);
    editor_fakes::queue = {'a', 'b', 0x10000};
    recorder_.sounds.clear();
    frame();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text8_), 3), "ab ");
    EXPECT_EQ(count(mSM_SE_REFUSE), 1);
}

// The unfinished syllable stands in the text as ordinary units, and mED_pc_preedit_len remembers
// how many of them belong to it. Each 263 removes just those, so the length goes from 3 to 1 and
// back to 3, and the 'x' before them stays.
TEST_F(Editor, ACompositionIsShownThenReplaced) {
    g_pc_ko_mode = 1;
    editor_fakes::korean = true;
    open(mED_KIND_HBOARD, 16, 192, text16_);
    type("x");
    editor_fakes::queue = {0x20000 | (0x10000 + 5)};
    frame();
    EXPECT_EQ(ed()->length, 3);
    EXPECT_EQ(mED_pc_preedit_len, 2);
    editor_fakes::queue = {263, 0x20000 | (0x10000 + 7)};
    frame();
    EXPECT_EQ(ed()->length, 3);
    EXPECT_EQ(text16_[2], 206 + 7);
    // Without 0x20000 the glyph is final typed text. The old composition is still removed first,
    // or the finished pair would stand behind it.
    editor_fakes::queue = {263, 0x10000 + 9};
    frame();
    EXPECT_EQ(ed()->length, 3);
    EXPECT_EQ(text16_[2], 206 + 9);
    EXPECT_EQ(text16_[0], 'x') << "the removal never runs past the composition";
}

// ---- the keyboard's pictures ----
#define KEY_NAME(name) {name, #name},

// The draw modes hold an end command, as the disc's do, so that they are
// called; they are cleared again after.
struct RawModes {
    RawModes() {
        // The command's opcode is the top byte of its first 32-bit word, which lies at byte 3 in
        // little-endian memory. The end command in the first place makes each mode a complete, if
        // empty, display list.
        for (u8* raw : {lat_sousa_2cycle_combine, lat_sousa_other_combine, lat_sousa_word_combine}) raw[3] = 0xDF;
    }
    // The three arrays are globals shared with the other tests, and the destructor also runs when
    // a test returns early. It sets byte 3 to 0 whatever a test has done to it meanwhile.
    ~RawModes() {
        for (u8* raw : {lat_sousa_2cycle_combine, lat_sousa_other_combine, lat_sousa_word_combine}) raw[3] = 0;
    }
};

// Gives each picture, palette, model and mode a readable name by its address, so that a trace can
// be compared as text. The expected lines in the tests must match these strings letter by letter.
menu_dl_trace::Names keyboard_names() {
    menu_dl_trace::Names names = {KEY_MODELS(KEY_NAME)};
    static const char* const state[2] = {"up", "pressed"};
    for (s32 i = 0; i < 2; i++) {
        names[lat_sousa_a_tex[i]] = std::string("A ") + state[i];
        names[lat_sousa_a_pal[i]] = std::string("A palette ") + state[i];
        names[lat_sousa_b_tex[i]] = std::string("B ") + state[i];
        names[lat_sousa_b_pal[i]] = std::string("B palette ") + state[i];
        names[lat_sousa_x_tex[i]] = std::string("X ") + state[i];
        names[lat_sousa_y_tex[i]] = std::string("Y ") + state[i];
    }
    for (s32 i = 0; i < 3; i++) names[lat_sousa_waku3_tex[i]] = "ring " + std::to_string(i);
    // The order is that of the pad's pictures in the array, not of the button bits. The fifth is
    // the pad with no direction held.
    static const char* const pad[5] = {"left", "down", "right", "up", "none"};
    for (s32 i = 0; i < 5; i++) names[lat_sousa_juji_tex[i]] = std::string("pad ") + pad[i];
    for (s32 i = 0; i < 9; i++) names[lat_sousa_stick_tex[i]] = "stick " + std::to_string(i);
    names[lat_letter30_tex] = "labels palette";
    names[lat_sousa_2cycle_combine] = "frames mode";
    names[lat_sousa_other_combine] = "buttons mode";
    names[lat_sousa_word_combine] = "labels mode";
    return names;
}

// One drawing of the keyboard: the editor state to set, the buttons held and what the trace must
// hold. The lines must follow one another without a gap, starting at the line named in from.
struct KeyCase {
    const char* what;
    u8 set, anim, sector, wide, alpha_only;
    // For both of these -1 means none, while 0 is a real value: the first row, or the exchange
    // code 0.
    s16 consonant, exchange;
    u16 held;
    const char* from;
    std::vector<std::string> lines;
    // These are searched for in the whole trace, not only in the part compared with lines, so they
    // prove that something is drawn nowhere.
    std::vector<std::string> absent;
};

// The keyboard at (3, -2): its base, buttons in their held states, the
// frames in the colours of the row choice's step, the pad, the labels and
// the stick, each with its pictures.
TEST_F(Editor, KeyboardDrawsItsModelsInOrder) {
    RawModes modes;
    const menu_dl_trace::Names names = keyboard_names();
    // The label of the current set is drawn in 225,45,0 and the others in 205,135,80, so set 0
    // lights the first label and set 5 the sixth, which wide texts add. The exchange label changes
    // from 20,20,175 to 120,20,20 once there is an exchange to offer.
    const KeyCase cases[] = {
        {"hiragana, no row, A and left held, stick up-left", 0, 0, 2, 0, 0, -1, -1, BUTTON_A | BUTTON_DLEFT,
         "mtx 3,-2",
         {"mtx 3,-2", "buttons mode", "lat_sousa_base1T_model", "lat_sousa_base2T_model", "seg 8 A pressed",
          "seg 9 A palette pressed", "lat_sousa_aT_model", "seg 8 B up", "seg 9 B palette up", "lat_sousa_bT_model",
          "lat_sousa_startT_model", "frames mode", "prim 100,90,175,255", "env 50,50,75,255",
          "lat_sousa_waku1T_model", "prim 130,60,50,255", "env 40,70,40,255", "seg 8 ring 0",
          "lat_sousa_waku3T_model", "lat_sousa_waku4T_model", "buttons mode", "seg 8 pad left",
          "lat_sousa_jujiT_model", "seg 8 X up", "lat_sousa_xT_model", "seg 8 Y up", "lat_sousa_yT_model",
          "lat_sousa_shiftT_model", "labels mode", "seg 9 labels palette", "lat_sousa_kuuhakuT_model",
          "prim 20,20,175,255", "lat_sousa_koukanT_model", "prim 225,45,0,255", "lat_sousa_moji1T_model",
          "prim 205,135,80,255", "lat_sousa_moji2T_model", "prim 205,135,80,255", "lat_sousa_moji3T_model",
          "prim 205,135,80,255", "lat_sousa_moji4T_model", "prim 205,135,80,255", "lat_sousa_moji5T_model",
          "mtx -71,21.2", "buttons mode", "seg 8 stick 2", "lat_sousa_stickT_model", "prim 255,255,30,255",
          "lat_sousa_stick_yajiT_model"},
         {"lat_sousa_waku2T_model", "lat_sousa_moji6T_model", "lat_sousa_koukan_yajiT_model"}},
        {"a row chosen at the last step: the second frame, the outer frame's third picture, the stick turned",
         2, 5, 4, 0, 0, 3, -1, BUTTON_B | BUTTON_X, "lat_sousa_startT_model",
         {"lat_sousa_startT_model", "frames mode", "prim 180,50,70,255", "env 40,50,20,255",
          "lat_sousa_waku1T_model", "prim 40,80,185,255", "env 0,10,55,255", "lat_sousa_waku2T_model",
          "prim 160,40,30,255", "env 130,40,20,255", "seg 8 ring 2", "lat_sousa_waku3T_model", "buttons mode",
          "seg 8 pad none", "lat_sousa_jujiT_model", "seg 8 X pressed"},
         {"lat_sousa_waku4T_model", "lat_sousa_kuuhakuT_model", "seg 8 A pressed", "seg 8 B up"}},
        {"a row chosen at the middle step: the frames in that step's colours", 0, 3, 0, 0, 0, 3, -1, 0,
         "frames mode",
         {"frames mode", "prim 155,50,155,255", "env 20,40,20,255", "lat_sousa_waku1T_model", "prim 55,90,225,255",
          "env 0,10,65,255", "lat_sousa_waku2T_model", "prim 140,50,40,255", "env 95,55,30,255", "seg 8 ring 1",
          "lat_sousa_waku3T_model", "buttons mode"},
         {"lat_sousa_waku4T_model"}},
        {"the stick turned half round down the right, in the step's arrow colour", 2, 2, 4, 0, 0, 3, -1, 0,
         "mtx -71,21.2 turn 180",
         {"mtx -71,21.2 turn 180", "buttons mode", "seg 8 stick 4", "lat_sousa_stickT_model",
          "prim 195,125,255,255", "lat_sousa_stick_yajiT_model"},
         {}},
        {"symbols with an exchange: no ring frames, the exchange label red with its arrow", 1, 0, 8, 0, 0, -1, 7,
         BUTTON_Y | BUTTON_DDOWN, "lat_sousa_waku1T_model",
         {"lat_sousa_waku1T_model", "buttons mode", "seg 8 pad down", "lat_sousa_jujiT_model", "seg 8 X up",
          "lat_sousa_xT_model", "seg 8 Y pressed", "lat_sousa_yT_model", "lat_sousa_shiftT_model", "labels mode",
          "seg 9 labels palette", "lat_sousa_kuuhakuT_model", "prim 120,20,20,255", "lat_sousa_koukanT_model",
          "lat_sousa_koukan_yajiT_model", "prim 205,135,80,255", "lat_sousa_moji1T_model", "prim 225,45,0,255",
          "lat_sousa_moji2T_model"},
         {"lat_sousa_waku3T_model", "lat_sousa_waku4T_model"}},
        {"a 16-bit text: its own switch label and the pictographs' label", 5, 0, 0, 1, 0, -1, -1, BUTTON_DRIGHT,
         "seg 8 pad right",
         {"seg 8 pad right", "lat_sousa_jujiT_model", "seg 8 X up", "lat_sousa_xT_model", "seg 8 Y up",
          "lat_sousa_yT_model", "lat_sousa_shift2T_model", "labels mode", "seg 9 labels palette",
          "prim 20,20,175,255", "lat_sousa_koukanT_model", "prim 205,135,80,255", "lat_sousa_moji1T_model",
          "prim 205,135,80,255", "lat_sousa_moji2T_model", "prim 205,135,80,255", "lat_sousa_moji3T_model",
          "prim 205,135,80,255", "lat_sousa_moji4T_model", "prim 205,135,80,255", "lat_sousa_moji5T_model",
          "prim 225,45,0,255", "lat_sousa_moji6T_model", "mtx -71,21.2", "buttons mode", "seg 8 stick 0"},
         {"lat_sousa_shiftT_model", "lat_sousa_kuuhakuT_model"}},
        {"the alphabet alone: no exchange label; the blank entry under the stick", 3, 0, 3, 0, 1, -1, -1,
         BUTTON_DUP, "seg 8 pad up",
         {"seg 8 pad up", "lat_sousa_jujiT_model", "seg 8 X up", "lat_sousa_xT_model", "seg 8 Y up",
          "lat_sousa_yT_model", "lat_sousa_shiftT_model", "labels mode", "seg 9 labels palette",
          "lat_sousa_kuuhakuT_model", "prim 205,135,80,255", "lat_sousa_moji1T_model"},
         {"lat_sousa_koukanT_model"}},
    };
    for (const KeyCase& c : cases) {
        // The drawing works from this record alone, so no editor is opened. Fields not set below
        // are zero.
        Edit_Overlay e{};
        e.char_set = c.set;
        e.consonant_anim = c.anim;
        // In the alphabet-only case sector 3 and the page offset 25 set below add up to 28, the
        // entry that holds the blank mark.
        e.stick_area = c.sector;
        e.wide = c.wide;
        e.alpha_only = c.alpha_only;
        e.consonant = c.consonant;
        e.exchange_code = c.exchange;
        // The alphabet-only table's code 128 at entry 28: the blank mark.
        e.page_offset = c.alpha_only ? 25 : 0;
        // The graphics buffers start afresh for each case, so a trace holds the commands of one
        // drawing only and absent cannot be upset by an earlier case.
        graph_setup_double_buffer(&graph_class);
        mED_KeyDraw(&graph_class, &e, c.held, 3.0f, -2.0f);
        // The drawing must pop as many matrices as it pushes; whatever is drawn after it would
        // otherwise be placed by a leftover matrix.
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what;
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(menu_dl_trace::slice(trace, c.from, c.lines.size()), c.lines) << c.what;
        for (const auto& line : c.absent) {
            EXPECT_EQ(std::count(trace.begin(), trace.end(), line), 0) << c.what << ": " << line;
        }
    }
    // A model the disc left zero is not walked, nor is a draw mode without
    // its end.
    Gfx kept[32];
    // The start of the A button's model is kept aside and put back once the trace is read. Reading
    // has to come before the restoring, because the reader follows the display list into the
    // model's memory.
    std::memcpy(kept, lat_sousa_aT_model, sizeof kept);
    std::memset(lat_sousa_aT_model, 0, sizeof kept);
    lat_sousa_other_combine[3] = 0;
    Edit_Overlay e{};
    // The zeroed record would mean the first row chosen and an exchange code of 0, so both are set
    // to none.
    e.consonant = -1;
    e.exchange_code = -1;
    graph_setup_double_buffer(&graph_class);
    mED_KeyDraw(&graph_class, &e, 0, 0.0f, 0.0f);
    const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    std::memcpy(lat_sousa_aT_model, kept, sizeof kept);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "lat_sousa_aT_model"), 0);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "buttons mode"), 0);
    // The B button must still be drawn: leaving out one empty model may not stop the rest of the
    // keyboard.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "lat_sousa_bT_model"), 1);
}

// The ring's space is the space model in its cell, three quarters wide;
// the end mark stands in the cell after a text.
TEST_F(Editor, TheRingsSpaceAndTheEndMarkAreModels) {
    open(mED_KIND_HBOARD, 16, 192, text16_);
    const menu_dl_trace::Names names = keyboard_names();
    ed()->char_set = 1;  // symbols: entry 3 is the space
    ed()->page_offset = 0;
    ed()->consonant = -1;
    // Sector 8 is the stick at rest, so no entry of the ring is picked out and the space is drawn
    // in its plain form.
    ed()->stick_area = 8;
    info()->position[0] = 0.05f;
    info()->position[1] = 0.4f;
    graph_setup_double_buffer(&graph_class);
    // wide_lines gathers the drawn characters, so it is emptied before the one drawing whose
    // characters are counted.
    rec().wide_lines.clear();
    mED_editor_ovl_draw(submenu(), play());
    std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx -52.5,-28.2 scale 0.8,1.1", 3),
              (std::vector<std::string>{"mtx -52.5,-28.2 scale 0.8,1.1", "prim 105,205,225,255",
                                        "lat_sousa_spT_model"}));
    // The space model must appear exactly once: the slice above proves where it stands, and this
    // count proves that no second one is drawn elsewhere.
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "lat_sousa_spT_model"), 1);
    // Nine characters drawn on the ring beside it, none for the space.
    EXPECT_EQ(rec().wide_lines.size(), 9u);
    graph_setup_double_buffer(&graph_class);
    mED_endCode_draw(submenu(), play(), 100.0f, 60.0f);
    trace = menu_dl_trace::read(graph_class, names);
    // The whole trace is compared here, so the end mark is its matrix and its model and nothing
    // more; it sets no colour or mode of its own.
    EXPECT_EQ(trace, (std::vector<std::string>{"mtx -54,52", "lat_sousa_endT_model"}));
}

}  // namespace
