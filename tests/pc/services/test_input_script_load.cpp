// Reading input scripts: each line into its event, or the load stopped with
// the line's error.
#include "pc_input_script_internal.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <string>

namespace {

// Fixture for tests that go through a real file: load() writes the text to disk and runs the
// loader on it, and the tests then read the result back through pc_input_script_count() and
// pc_input_script_event(). The loaded script is reached through free functions, not through an
// object the fixture owns, so it outlives a test unless it is reset.
class ScriptLoad : public testing::Test {
protected:
    // Reset on both sides of a test, so that events neither come in from an earlier test nor stay
    // behind for a later one.
    void SetUp() override { pc_input_script_reset(); }
    void TearDown() override { pc_input_script_reset(); }

    // Loads the text; returns what the load wrote to standard error.
    std::string load(const std::string& text, bool* ok) {
        // The same relative name goes to the loader, which repeats it in its messages; the
        // expected strings below therefore contain "s.txt" literally.
        pi_test::write_text("s.txt", text);
        // Both streams must be captured before the load and collected after it. GoogleTest allows
        // one capture per stream at a time, so leaving between these calls without collecting
        // would abort the next load().
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        *ok = pc_input_script_load("s.txt") != 0;
        // Kept in the member because the return value is already taken by standard error. Each
        // load() overwrites it.
        out_ = testing::internal::GetCapturedStdout();
        return testing::internal::GetCapturedStderr();
    }
    // As a fixture member it is built before SetUp() and destroyed after TearDown(), so it covers
    // the whole of a test.
    pi_test::ScratchDir dir_;
    // Standard output of the latest load(), where the loader reports success.
    std::string out_;
};

// One script line and the event it must become. Fields that a keyword does not use are expected to
// be zero, so a value landing in the wrong field fails the test too.
struct Expect {
    const char* line;
    s32 kind;
    u32 frame;
    // The optional count, or the keyword's default when it is left out: 6 for plain inputs, 600
    // for TALK, 120 for WAITFILE, 900 for WAITPLAY. Keywords that take no count expect 0.
    s32 count;
    // One bit per button, joined with OR: a is 0x0100 and a+b is 0x0300. The row with ten other
    // names expects 0x1C7F, which has ten bits set.
    u16 buttons;
    // Each stick piece adds 80 to its axis and the sum is clamped to 127 either way: su+su is 160
    // and must read 127, where a plain cast to s8 would wrap to -96.
    s8 sx, sy;
    // The meaning depends on the keyword. CLOCK stores seconds of the day in a: 7 gives 7 * 3600 =
    // 25200, and 25:61:61 wraps to 1:01:01, which is 3661. SPEVENT packs its four numbers into b,
    // one byte each, so 3,2,8,8 becomes 0x03020808.
    s32 a, b, c;
    // Compared as a string, so an unused text must be empty and not null. The MP keywords share
    // one kind and are told apart by the upper-cased keyword at the start of this text.
    const char* text;
};

// Also fixes what is tolerated rather than refused. Keywords match in any case, but MENU names do
// not: CALENDAR gives 28 and calendar gives 0. An SPEVENT date out of range, such as 9,2,8,8,
// still loads with b at 0, and DESIGN 9 300 folds to 1 and 44 (300 - 256).
TEST_F(ScriptLoad, EveryKeywordReadsItsArgumentsAndDefaults) {
    // Item and name ids are read as hexadecimal without a prefix (GIVE 2201 is 0x2201), while
    // EVENT, BELLS and MENU numbers are decimal. Underscores become spaces in MPCHAT and KEY text
    // but stay in TYPE and TEXT.
    const Expect cases[] = {
        {"10 a+su 30", PC_SCRIPT_INPUTS, 10, 30, 0x0100, 0, 80, 0, 0, 0, ""},
        {"10 A+B", PC_SCRIPT_INPUTS, 10, 6, 0x0300, 0, 0, 0, 0, 0, ""},
        {"1 x+y+start+z+l+r+up+down+left+right", PC_SCRIPT_INPUTS, 1, 6, 0x1C7F, 0, 0, 0, 0, 0, ""},
        {"2 su+sr", PC_SCRIPT_INPUTS, 2, 6, 0, 80, 80, 0, 0, 0, ""},
        {"2 su+su", PC_SCRIPT_INPUTS, 2, 6, 0, 0, 127, 0, 0, 0, ""},
        {"2 sd+sd+sl+sl", PC_SCRIPT_INPUTS, 2, 6, 0, -127, -127, 0, 0, 0, ""},
        {"2 a++b+", PC_SCRIPT_INPUTS, 2, 6, 0x0300, 0, 0, 0, 0, 0, ""},
        {"3 shot", PC_SCRIPT_SHOT, 3, 0, 0, 0, 0, 0, 0, 0, "shot"},
        {"3 SHOT Title_1.a-b", PC_SCRIPT_SHOT, 3, 0, 0, 0, 0, 0, 0, 0, "Title_1.a-b"},
        {"4 quit", PC_SCRIPT_QUIT, 4, 0, 0, 0, 0, 0, 0, 0, ""},
        {"5 TALK", PC_SCRIPT_TALK, 5, 600, 0, 0, 0, 0, 0, 0, ""},
        {"5 WAITMENU 90", PC_SCRIPT_WAITMENU, 5, 90, 0, 0, 0, 0, 0, 0, ""},
        {"5 TALKEND", PC_SCRIPT_TALKEND, 5, 600, 0, 0, 0, 30, 0, 0, ""},
        {"5 TALKEND 100 7", PC_SCRIPT_TALKEND, 5, 100, 0, 0, 0, 7, 0, 0, ""},
        {"5 CHOOSE 2", PC_SCRIPT_CHOOSE, 5, 600, 0, 0, 0, 2, 0, 0, ""},
        {"6 GIVE 2201", PC_SCRIPT_GIVE, 6, 0, 0, 0, 0, 0x2201, 0, 0, ""},
        {"6 LEDIT 1", PC_SCRIPT_LEDIT, 6, 0, 0, 0, 0, 1, 0, 0, ""},
        {"6 LEDIT 1 E03A", PC_SCRIPT_LEDIT, 6, 0, 0, 0, 0, 1, 0xE03A, 0, ""},
        {"6 RESETS 3", PC_SCRIPT_RESETS, 6, 0, 0, 0, 0, 3, 0, 0, ""},
        {"6 CATCH E03A", PC_SCRIPT_CATCH, 6, 0, 0, 0, 0, 0xE03A, 0, 0, ""},
        {"6 MENU CALENDAR", PC_SCRIPT_MENU, 6, 0, 0, 0, 0, 28, 0, 0, ""},
        {"6 MENU 17 3 4", PC_SCRIPT_MENU, 6, 0, 0, 0, 0, 17, 3, 4, ""},
        {"6 MENU calendar", PC_SCRIPT_MENU, 6, 0, 0, 0, 0, 0, 0, 0, ""},
        {"6 VOICELOG", PC_SCRIPT_VOICELOG, 6, 0, 0, 0, 0, 1, 0, 0, ""},
        {"6 ITEM", PC_SCRIPT_ITEM, 6, 0, 0, 0, 0, 0, 0, 0, ""},
        {"6 SOUND se 1A 3", PC_SCRIPT_SOUND, 6, 120, 0, 0, 0, 1, 0x1A, 3, ""},
        {"6 SOUND BGM 1A 3 60", PC_SCRIPT_SOUND, 6, 60, 0, 0, 0, 0, 0x1A, 3, ""},
        {"6 SOUND HANIWA 1 1", PC_SCRIPT_SOUND, 6, 120, 0, 0, 0, 2, 1, 1, ""},
        {"6 SOUND ftr 1 1", PC_SCRIPT_SOUND, 6, 120, 0, 0, 0, 3, 1, 1, ""},
        {"6 NAMES 2200", PC_SCRIPT_NAMES, 6, 0, 0, 0, 0, 0x2200, 1, 0, ""},
        {"6 LETTERS 3 2", PC_SCRIPT_LETTERS, 6, 0, 0, 0, 0, 3, 2, 0, ""},
        {"6 NOJOB", PC_SCRIPT_NOJOB, 6, 0, 0, 0, 0, 0, 0, 0, ""},
        {"6 UNSAVED", PC_SCRIPT_UNSAVED, 6, 0, 0, 0, 0, 0, 0, 0, ""},
        {"6 JOBDONE", PC_SCRIPT_JOBDONE, 6, 0, 0, 0, 0, 0, 0, 0, ""},
        {"6 WARP 100,200", PC_SCRIPT_WARP, 6, 0, 0, 0, 0, 4, 0, 0, ""},
        {"6 WARP 100,200 2", PC_SCRIPT_WARP, 6, 0, 0, 0, 0, 2, 0, 0, ""},
        {"6 CLOCK 7", PC_SCRIPT_CLOCK, 6, 0, 0, 0, 0, 25200, 0, 0, ""},
        {"6 CLOCK 25:61:61", PC_SCRIPT_CLOCK, 6, 0, 0, 0, 0, 3661, 0, 0, ""},
        {"6 FG 100,200 2201", PC_SCRIPT_FG, 6, 0, 0, 0, 0, 0x2201, 0, 0, ""},
        {"6 FG -1000000,1000000 2201", PC_SCRIPT_FG, 6, 0, 0, 0, 0, 0x2201, 0, 0, ""},
        {"6 SPEVENT 75 3,2,8,8", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 75, 0x03020808, 0, ""},
        {"6 SPEVENT 75 9,2,8,8", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 75, 0, 0, ""},
        {"6 SPEVENT 75 5,6,15,15", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 75, 0x05060F0F, 0, ""},
        {"6 SPEVENT 75 1,1,0,0", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 75, 0x01010000, 0, ""},
        {"6 SPEVENT 75 3,7,8,8", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 75, 0, 0, ""},
        {"6 SPEVENT 75 3,0,8,8", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 75, 0, 0, ""},
        {"6 SPEVENT 75 3,2,16,8", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 75, 0, 0, ""},
        {"6 SPEVENT 68", PC_SCRIPT_SPEVENT, 6, 0, 0, 0, 0, 68, 0, 0, ""},
        {"6 EVENT 114", PC_SCRIPT_EVENT, 6, 0, 0, 0, 0, 114, 0, 0, ""},
        {"6 WEATHER 1", PC_SCRIPT_WEATHER, 6, 0, 0, 0, 0, 1, 2, 0, ""},
        {"6 DESIGN 9 300", PC_SCRIPT_DESIGN, 6, 0, 0, 0, 0, 1, 44, 0, ""},
        {"6 HANIWA 5 2201 100", PC_SCRIPT_HANIWA, 6, 0, 0, 0, 0, 1, 0x2201, 100, ""},
        {"6 EQUIP 2202", PC_SCRIPT_EQUIP, 6, 0, 0, 0, 0, 0x2202, 0, 0, ""},
        {"6 BELLS 99999", PC_SCRIPT_BELLS, 6, 0, 0, 0, 0, 99999, 0, 0, ""},
        {"6 CARDDESIGN 3", PC_SCRIPT_CARDDESIGN, 6, 0, 0, 0, 0, 3, 0, 0, ""},
        {"6 BGM 1f", PC_SCRIPT_BGM, 6, 0, 0, 0, 0, 0x1F, 0, 0, ""},
        {"7 MPCHAT hello_there", PC_SCRIPT_MP, 7, 0, 0, 0, 0, 0, 0, 0, "MPCHAT hello there"},
        {"7 mphost", PC_SCRIPT_MP, 7, 0, 0, 0, 0, 0, 0, 0, "MPHOST "},
        {"7 MPJOIN 1.2.3.4:5 pine_tree", PC_SCRIPT_MP, 7, 0, 0, 0, 0, 0, 0, 0, "MPJOIN 1.2.3.4:5 pine tree"},
        {"7 MPLAN 127.255.255.255", PC_SCRIPT_MP, 7, 0, 0, 0, 0, 0, 0, 0, "MPLAN 127.255.255.255"},
        {"7 WAITFILE go", PC_SCRIPT_WAITFILE, 7, 120, 0, 0, 0, 0, 0, 0, "go"},
        {"7 WAITFILE host_in 30", PC_SCRIPT_WAITFILE, 7, 30, 0, 0, 0, 0, 0, 0, "host_in"},
        {"7 WAITPLAY", PC_SCRIPT_WAITPLAY, 7, 900, 0, 0, 0, 0, 0, 0, ""},
        {"7 WAITPLAY 60", PC_SCRIPT_WAITPLAY, 7, 60, 0, 0, 0, 0, 0, 0, ""},
        {"7 MAP", PC_SCRIPT_MAP, 7, 0, 0, 0, 0, 0, 0, 0, ""},
        {"7 BLOCK", PC_SCRIPT_BLOCK, 7, 0, 0, 0, 0, 0, 0, 0, ""},
        {"7 POS", PC_SCRIPT_POS, 7, 0, 0, 0, 0, 0, 0, 0, ""},
        {"7 FGDUMP 1,2", PC_SCRIPT_FGDUMP, 7, 0, 0, 0, 0, 0, 0, 0, ""},
        {"7 BALL 2080,1545", PC_SCRIPT_BALL, 7, 0, 0, 0, 0, 0, 0, 0, ""},
        {"8 TYPE a_b{SP}c", PC_SCRIPT_TYPE, 8, 0, 0, 0, 0, 0, 0, 0, "a_b{SP}c"},
        {"8 KEY left_shift", PC_SCRIPT_KEY, 8, 0, 0, 0, 0, 0, 0, 0, "left shift"},
        {"8 KEY m 12", PC_SCRIPT_KEY, 8, 12, 0, 0, 0, 0, 0, 0, "m"},
        {"8 PAD dpup", PC_SCRIPT_PAD, 8, 0, 0, 0, 0, 0, 0, 0, "dpup"},
        {"8 EDIT", PC_SCRIPT_EDIT, 8, 0, 0, 0, 0, 0, 0, 0, ""},
        {"8 TEXT hi_there", PC_SCRIPT_TEXT, 8, 0, 0, 0, 0, 0, 0, 0, "hi_there"},
        {"9 TOUCH 50,50", PC_SCRIPT_TOUCH, 9, 6, 0, 0, 0, 0, 0, 0, ""},
        {"9 TOUCHNPC E03A 20", PC_SCRIPT_TOUCH, 9, 20, 0, 0, 0, 0, 0, 0, ""},
        {"9 CLICK 25,75", PC_SCRIPT_CLICK, 9, 0, 0, 0, 0, 0, 0, 0, ""},
        {"9 SEEK E03A", PC_SCRIPT_SEEK, 9, 600, 0, 0, 0, 0, 0, 0, ""},
    };
    // A comment, an empty line and a line of spaces must yield no event; one that did would shift
    // every index compared below.
    std::string text = "# a comment line\n\n   \n";
    // The trailing note checks that comments are cut before the arguments are read. Otherwise it
    // could end up in the text of rows such as MPCHAT or TYPE.
    for (const auto& c : cases) text += std::string(c.line) + "  # note\n";
    bool ok = false;
    const std::string err = load(text, &ok);
    ASSERT_TRUE(ok) << err;
    // Must stop the test on a mismatch, since the loop pairs event i with row i. Events keep the
    // order of the file, not of their frames: the rows begin with frames 10, 10, 1.
    ASSERT_EQ(pc_input_script_count(), static_cast<s32>(std::size(cases)));
    EXPECT_NE(out_.find("[INPUT] loaded " + std::to_string(std::size(cases)) + " events from s.txt\n"),
              std::string::npos);
    for (size_t i = 0; i < std::size(cases); i++) {
        const Expect& c = cases[i];
        const PCScriptEvent* ev = pc_input_script_event(static_cast<s32>(i));
        EXPECT_EQ(ev->kind, c.kind) << c.line;
        EXPECT_EQ(ev->frame, c.frame) << c.line;
        EXPECT_EQ(ev->count, c.count) << c.line;
        EXPECT_EQ(ev->buttons, c.buttons) << c.line;
        EXPECT_EQ(ev->stick_x, c.sx) << c.line;
        EXPECT_EQ(ev->stick_y, c.sy) << c.line;
        EXPECT_EQ(ev->a, c.a) << c.line;
        EXPECT_EQ(ev->b, c.b) << c.line;
        EXPECT_EQ(ev->c, c.c) << c.line;
        EXPECT_STREQ(ev->text, c.text) << c.line;
    }
    // Points, targets and swipes.
    auto find = [](const char* prefix_kind, s32 kind, s32 nth) {
        (void)prefix_kind;
        // Returns the nth event of a kind, counting from 0. The && keeps seen from advancing on
        // other kinds, so nth counts matches only; a new TOUCH row placed above the existing ones
        // would change which event the calls below get.
        for (s32 i = 0, seen = 0; i < pc_input_script_count(); i++) {
            if (pc_input_script_event(i)->kind == kind && seen++ == nth) return pc_input_script_event(i);
        }
        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs. The lookups below rely on their rows being in the table.
        return static_cast<const PCScriptEvent*>(nullptr);
    };
    const PCScriptEvent* touch = find("touch", PC_SCRIPT_TOUCH, 0);
    // Screen positions are written in percent and stored as fractions: 50 becomes 0.5.
    EXPECT_FLOAT_EQ(touch->point[0], 0.5f);
    EXPECT_EQ(touch->swipe, 0);
    EXPECT_EQ(touch->target, 0);
    const PCScriptEvent* npc = find("npc", PC_SCRIPT_TOUCH, 1);
    // target tells how a touch is aimed: 0 for a screen point, 2 for TOUCHNPC, and 1 for TOUCHW in
    // a later test.
    EXPECT_EQ(npc->target, 2);
    EXPECT_EQ(npc->name_id, 0xE03A);
    const PCScriptEvent* click = find("click", PC_SCRIPT_CLICK, 0);
    EXPECT_FLOAT_EQ(click->point[0], 0.25f);
    EXPECT_FLOAT_EQ(click->point[1], 0.75f);
    const PCScriptEvent* warp = find("warp", PC_SCRIPT_WARP, 0);
    // The coordinates are kept as written, with no percent scaling, and apart from a, which holds
    // the direction (4 when omitted).
    EXPECT_FLOAT_EQ(warp->world_x, 100.0f);
    EXPECT_FLOAT_EQ(warp->world_z, 200.0f);
    EXPECT_EQ(find("seek", PC_SCRIPT_SEEK, 0)->name_id, 0xE03A);
}

// The C stick's pieces add up like the main stick's, apart from it.
TEST_F(ScriptLoad, CStickPiecesMoveTheCStickOnly) {
    // The rows also show that pieces are matched whole: cl and cr must leave buttons at 0, though
    // l and r alone are button names.
    const struct {
        const char* line;
        u16 buttons;
        s8 sx, sy, cx, cy;
    } cases[] = {
        {"1 cu", 0, 0, 0, 0, 80},
        {"1 CD", 0, 0, 0, 0, -80},
        {"1 cl", 0, 0, 0, -80, 0},
        {"1 cr", 0, 0, 0, 80, 0},
        {"1 cd+cr", 0, 0, 0, 80, -80},
        {"1 cu+cu", 0, 0, 0, 0, 127},
        {"1 a+su+cl", 0x0100, 0, 80, -80, 0},
        {"1 sd+cu", 0, 0, -80, 0, 80},
    };
    std::string text;
    for (const auto& c : cases) text += std::string(c.line) + "\n";
    bool ok = false;
    const std::string err = load(text, &ok);
    ASSERT_TRUE(ok) << err;
    ASSERT_EQ(pc_input_script_count(), static_cast<s32>(std::size(cases)));
    for (size_t i = 0; i < std::size(cases); i++) {
        const PCScriptEvent* ev = pc_input_script_event(static_cast<s32>(i));
        EXPECT_EQ(ev->kind, PC_SCRIPT_INPUTS) << cases[i].line;
        EXPECT_EQ(ev->buttons, cases[i].buttons) << cases[i].line;
        EXPECT_EQ(ev->stick_x, cases[i].sx) << cases[i].line;
        EXPECT_EQ(ev->stick_y, cases[i].sy) << cases[i].line;
        EXPECT_EQ(ev->sub_x, cases[i].cx) << cases[i].line;
        EXPECT_EQ(ev->sub_y, cases[i].cy) << cases[i].line;
    }
    // A piece of neither stick is still an error.
    EXPECT_NE(load("1 cz\n", &ok).find("unknown input in 'CZ'"), std::string::npos);
    // ok was still true from the load above, so this shows that the bad piece failed the load and
    // did not merely print a message.
    EXPECT_FALSE(ok);
}

TEST_F(ScriptLoad, TouchShapesAndSeekTargets) {
    bool ok = false;
    const std::string err = load(
        "50 TOUCH 10,10:90,90 10\n"
        "1 TOUCHW 320.5,640\n"
        "1 SEEK 1.5,2 100\n",
        &ok);
    ASSERT_TRUE(ok) << err;
    // Index 0 although its frame, 50, is later than the others': events are looked up in file
    // order.
    const PCScriptEvent* swipe = pc_input_script_event(0);
    EXPECT_EQ(swipe->swipe, 1);
    EXPECT_EQ(swipe->count, 10);
    // A swipe stores its start in point[0] and point[1] and its end in point[2] and point[3], so
    // the first and last numbers of 10,10:90,90 are checked here.
    EXPECT_FLOAT_EQ(swipe->point[0], 0.1f);
    EXPECT_FLOAT_EQ(swipe->point[3], 0.9f);
    const PCScriptEvent* town = pc_input_script_event(1);
    EXPECT_EQ(town->target, 1);
    // TOUCHW uses the same point array but stores the numbers unscaled, so point can only be read
    // correctly together with target.
    EXPECT_FLOAT_EQ(town->point[0], 320.5f);
    EXPECT_FLOAT_EQ(town->point[1], 640.0f);
    const PCScriptEvent* seek = pc_input_script_event(2);
    // A zero name_id marks the coordinate form of SEEK; the form with a name sets it and was
    // checked as E03A above.
    EXPECT_EQ(seek->name_id, 0);
    EXPECT_FLOAT_EQ(seek->world_x, 1.5f);
    EXPECT_FLOAT_EQ(seek->world_z, 2.0f);
    EXPECT_EQ(seek->count, 100);
}

// The whole of standard error is compared, so a case also fails if the loader prints a second
// message or carries on to another bad line.
TEST_F(ScriptLoad, ABadLineStopsTheLoadWithItsFileAndLine) {
    // Line numbers count comment lines, hence s.txt:3 for the jump case. SEEK without an argument
    // is read as button input and gets that error. Coordinates are limited to one million either
    // way: the earlier table loads FG -1000000,1000000, and -1000001 is refused here.
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"5\n", "[INPUT] s.txt:1: expected '<frame> <inputs>'\n"},
        {"1 A\n# ok\n2 jump 4\n", "[INPUT] s.txt:3: unknown input in 'JUMP'\n"},
        {"1 SEEK\n", "[INPUT] s.txt:1: unknown input in 'SEEK'\n"},
        {"1 TOUCH 50\n", "[INPUT] s.txt:1: expected 'TOUCH x,y[:x2,y2] [frames]'\n"},
        {"1 TOUCH 10,10:90\n", "[INPUT] s.txt:1: expected 'TOUCH x,y[:x2,y2] [frames]'\n"},
        {"1 TOUCHW 10\n", "[INPUT] s.txt:1: expected 'TOUCHW x,z [frames]'\n"},
        {"1 CLICK 10;10\n", "[INPUT] s.txt:1: expected 'CLICK x,y'\n"},
        {"1 WARP 10\n", "[INPUT] s.txt:1: expected 'WARP x,z [direction]'\n"},
        {"1 A\n2 WARP 10,x 2\n", "[INPUT] s.txt:2: expected 'WARP x,z [direction]'\n"},
        {"1 FG 10;20 2A00\n", "[INPUT] s.txt:1: expected 'FG x,z item'\n"},
        {"1 FG 10,20x 2A00\n", "[INPUT] s.txt:1: expected 'FG x,z item'\n"},
        {"1 FGDUMP abc\n", "[INPUT] s.txt:1: expected 'FGDUMP x,z'\n"},
        {"1 EVENT ghost\n", "[INPUT] s.txt:1: expected 'EVENT type'\n"},
        {"1 EVENT -4\n", "[INPUT] s.txt:1: expected 'EVENT type'\n"},
        {"1 EVENT 114x\n", "[INPUT] s.txt:1: expected 'EVENT type'\n"},
        // Points that no unit or door could hold.
        {"1 FGDUMP nan,20\n", "[INPUT] s.txt:1: expected 'FGDUMP x,z'\n"},
        {"1 WARP 20,inf\n", "[INPUT] s.txt:1: expected 'WARP x,z [direction]'\n"},
        {"1 BALL 20\n", "[INPUT] s.txt:1: expected 'BALL x,z'\n"},
        {"1 BALL 20,nan\n", "[INPUT] s.txt:1: expected 'BALL x,z'\n"},
        {"1 FG 1e30,20 2A00\n", "[INPUT] s.txt:1: expected 'FG x,z item'\n"},
        {"1 FG 20,-1000001 2A00\n", "[INPUT] s.txt:1: expected 'FG x,z item'\n"},
        {"1 SHOT ../../etc/x\n",
         "[INPUT] s.txt:1: bad screenshot name '../../etc/x' (letters, digits, '.', '_', '-')\n"},
        {"1 SHOT a..b\n", "[INPUT] s.txt:1: bad screenshot name 'a..b' (letters, digits, '.', '_', '-')\n"},
        {"1 SHOT a/b\n", "[INPUT] s.txt:1: bad screenshot name 'a/b' (letters, digits, '.', '_', '-')\n"},
        {"1 WAITFILE ../go\n", "[INPUT] s.txt:1: bad file name '../go' (letters, digits, '.', '_', '-')\n"},
        {"1 WAITFILE .go\n", "[INPUT] s.txt:1: bad file name '.go' (letters, digits, '.', '_', '-')\n"},
        {"1 KEY m 0\n", "[INPUT] s.txt:1: bad hold '0' for KEY (frames, 1 to 36000)\n"},
        {"1 KEY m 36001\n", "[INPUT] s.txt:1: bad hold '36001' for KEY (frames, 1 to 36000)\n"},
        {"1 KEY m 5x\n", "[INPUT] s.txt:1: bad hold '5x' for KEY (frames, 1 to 36000)\n"},
        {"1 KEY m -3\n", "[INPUT] s.txt:1: bad hold '-3' for KEY (frames, 1 to 36000)\n"},
        // The script's bytes shown escaped: an escape sequence would drive the terminal.
        {"1 SHOT a\x1b[2Jb\n", "[INPUT] s.txt:1: bad screenshot name 'a\\x1B[2Jb' (letters, digits, '.', '_', '-')\n"},
        {"1 WAITFILE \x07go\n", "[INPUT] s.txt:1: bad file name '\\x07go' (letters, digits, '.', '_', '-')\n"},
        {"1 KEY m 5\xff\n", "[INPUT] s.txt:1: bad hold '5\\xFF' for KEY (frames, 1 to 36000)\n"},
        {"1 \x1b[31m\n", "[INPUT] s.txt:1: unknown input in '\\x1B[31M'\n"},
    };
    for (const auto& c : cases) {
        // load() does not reset by itself, so each case clears what the one before it may have
        // left.
        pc_input_script_reset();
        bool ok = true;
        EXPECT_EQ(load(c.text, &ok), c.error) << c.text;
        EXPECT_FALSE(ok) << c.text;
    }
    // A name whose path would not fit its 95 bytes is refused, one that fits
    // is kept whole.
    const std::string fits(95 - 10, 'n'), too_long(95 - 9, 'n');
    pc_input_script_reset();
    bool ok = false;
    // 85 letters is the longest name accepted and 86 the first refused, so the two loads hold the
    // limit from both sides.
    load("1 SHOT " + fits + "\n", &ok);
    EXPECT_TRUE(ok);
    pc_input_script_reset();
    load("1 SHOT " + too_long + "\n", &ok);
    EXPECT_FALSE(ok);

    // A line longer than the read buffer is refused, not read as more lines.
    pc_input_script_reset();
    // The second line is 310 bytes, but apart from its length it is valid: spaces and a comment.
    // If it were read in buffer-sized pieces, the rest would pass as blank and the load would
    // succeed.
    const std::string err = load("1 A\n2 B " + std::string(300, ' ') + "# long\n", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(err, "[INPUT] s.txt:2: line longer than 254 bytes\n");

    pc_input_script_reset();
    // An empty file is a successful load with nothing on standard error, yet it does not make the
    // script active.
    EXPECT_EQ(load("", &ok), "");
    EXPECT_TRUE(ok);
    EXPECT_FALSE(pc_input_script_active());
    // A script that cannot be read says why, in one line.
    ASSERT_EQ(mkdir("folder.txt", 0755), 0);
    // Opening a FIFO for reading normally blocks until a writer appears. A loader that did so
    // before checking the file type would hang here instead of failing.
    ASSERT_EQ(mkfifo("fifo.txt", 0644), 0);
    const std::pair<const char*, const char*> unreadable[] = {
        {"missing.txt", "[INPUT] cannot open script missing.txt: No such file or directory\n"},
        {"folder.txt", "[INPUT] cannot open script folder.txt: it is a folder\n"},
        {"fifo.txt", "[INPUT] cannot open script fifo.txt: it is not a regular file\n"},
    };
    for (const auto& [path, line] : unreadable) {
        // Captured by hand because load() writes and reads s.txt only, and these paths must reach
        // the loader as they are.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(pc_input_script_load(path));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), line);
    }
    rmdir("folder.txt");
    std::remove("fifo.txt");
}

// 200 lines with frames 0 to 199, so each event's index equals its frame and the last one shows
// whether storing still works after the array has grown.
TEST_F(ScriptLoad, TheEventArrayGrowsPastItsFirst64) {
    std::string text;
    for (int i = 0; i < 200; i++) text += std::to_string(i) + " A 1\n";
    bool ok = false;
    load(text, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(pc_input_script_count(), 200);
    EXPECT_EQ(pc_input_script_event(199)->frame, 199u);
    EXPECT_TRUE(pc_input_script_active());
}

}  // namespace
