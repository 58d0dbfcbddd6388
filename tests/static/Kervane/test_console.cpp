// The scrolling console: line ring, tabs, two-byte characters, scrolling,
// terminal dumps, the manager's list and the report console.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTFont.h"
#include "fake_hub.h"
#include "gx_recording_backend.h"
#include "heap_arena.h"
#include "stub_font.h"

using font_test::StubFont;
using heap_test::captureText;
using heap_test::RootArena;
using ZUtility::TColor;

namespace {

// Every line from the oldest through the current one; an empty current line
// is left out.
std::vector<std::string> lines_of(const ZUTConsole* c) {
    // The strings are copied out, so the result stays as it was at the call even when a later
    // print overwrites the slots.
    std::vector<std::string> out;
    // getUsedLine() counts completed lines, so the loop runs to and including it to reach the
    // current line. The modulo follows the ring: with 4 slots and the oldest line in slot 3, the
    // slots are read in the order 3, 0, 1, 2.
    for (int i = 0; i <= c->getUsedLine(); i++) out.push_back(c->getLinePtr((c->mOldestLine + i) % c->getLines()));
    // Just the last entry may go. An empty line further up was really printed and has to show in
    // the comparison.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// A heap for the consoles and no manager, report or warning console around
// each test. Base is the plain test or the one recording GX draws.
template <class Base>
class ConsoleHeap : public Base {
protected:
    // The base is set up first, as GX recording must run before a console can draw. Clearing the
    // slots comes last, so each test begins without a manager and creates one itself if it needs
    // it.
    void SetUp() override {
        Base::SetUp();
        heap = ZKRExpHeap::create(0x20000, arena.root, false);
        ASSERT_NE(heap, nullptr);
        clear_slots();
    }
    // The slots are static and outlive the fixture, while the consoles and the manager lie in its
    // heap. They are cleared here so that the next test does not follow pointers into memory that
    // is gone.
    void TearDown() override {
        clear_slots();
        Base::TearDown();
    }
    static void clear_slots() {
        ZUTConsoleManager::sManager = nullptr;
        ZUTSetReportConsole(nullptr);
        ZUTSetWarningConsole(nullptr);
    }
    // A gtest ASSERT needs a function returning void, so a failed create is recorded with EXPECT
    // and null still reaches the caller.
    ZUTConsole* make(u32 columns, u32 lines) {
        ZUTConsole* c = ZUTConsole::create(columns, lines, heap);
        EXPECT_NE(c, nullptr);
        return c;
    }

    RootArena arena{0x40000};
    ZKRExpHeap* heap = nullptr;
    StubFont font{true};
};

class Console : public ConsoleHeap<::testing::Test> {};

// A tab fills with spaces up to the next multiple of 8: from column 2 it writes six, from column 8
// eight, from column 7 one. In a 10-column line a tab at column 9 would aim for 16, so it writes
// the one space left and the next character opens a new line. A two-byte character needs both
// columns: after eight characters it just fits, after nine it moves down whole.
TEST_F(Console, PrintFillsLinesByColumnsTabsAndTwoByteCharacters) {
    struct Case {
        const char* name;
        u32 columns;
        bool font;  // with the lead-byte font
        std::vector<std::string> prints;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"wraps at the column count", 10, false, {"abcdefghijklm"}, {"abcdefghij", "klm"}},
        {"exact fill leaves an empty current line", 10, false, {"abcdefghij"}, {"abcdefghij"}},
        {"newline ends the line", 10, false, {"ab\ncd"}, {"ab", "cd"}},
        {"texts continue the same line", 10, false, {"ab", "cd\n", "e"}, {"abcd", "e"}},
        {"tab to column 8", 20, false, {"ab\tc"}, {"ab      c"}},
        {"tab at a stop moves a full width", 20, false, {"abcdefgh\tc"}, {"abcdefgh        c"}},
        {"tab one short of a stop writes one space", 20, false, {"abcdefg\tc"}, {"abcdefg c"}},
        {"tab near the end stops at the line end", 10, false, {"abcdefghi\tz"}, {"abcdefghi ", "z"}},
        {"two-byte character that fits", 10, true, {"abcdefgh\x81\x40z"}, {"abcdefgh\x81\x40", "z"}},
        {"two-byte character in the last column moves whole", 10, true, {"abcdefghi\x81\x40z"},
         {"abcdefghi", "\x81\x40z"}},
        {"without a font lead bytes are plain bytes", 10, false, {"abcdefghi\x81\x40z"},
         {"abcdefghi\x81", "\x40z"}},
        {"a lead byte ending the text is kept alone", 10, true, {"ab\x81"}, {"ab\x81"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZUTConsole* con = make(c.columns, 8);
        ASSERT_NE(con, nullptr);
        // The font has to be there before the first print, because the line split is decided while
        // the text is stored. The same bytes give other lines when no font tells which ones are
        // lead bytes.
        if (c.font) con->setFont(&font);
        for (const std::string& p : c.prints) con->print(p.c_str());
        EXPECT_EQ(lines_of(con), c.lines);
        // Calling the destructor directly ends the console without giving its block back, so the
        // blocks of all cases add up in the heap until the heap itself goes.
        con->~ZUTConsole();
    }
}

TEST_F(Console, OutputWithoutScreenBitKeepsNothing) {
    ZUTConsole* con = make(10, 4);
    con->setOutput(ZUTConsole::OUTPUT_TERMINAL);
    con->print("abc\n");
    // The text ends in a newline, so a count of 0 shows that the line advance is skipped too, not
    // just the characters.
    EXPECT_EQ(con->getUsedLine(), 0);
    EXPECT_EQ(lines_of(con), std::vector<std::string>{});
}

TEST_F(Console, OutputBitsChooseTheRingAndTheTerminal) {
    struct Case {
        const char* name;
        u32 output;
        std::vector<std::string> lines;
        const char* terminal;
    };
    const Case cases[] = {
        {"nothing", 0, {}, ""},
        {"ring only", ZUTConsole::OUTPUT_CONSOLE, {"ab", "cd"}, ""},
        {"terminal only", ZUTConsole::OUTPUT_TERMINAL, {}, "ab\ncd"},
        {"both, each text once", ZUTConsole::OUTPUT_CONSOLE | ZUTConsole::OUTPUT_TERMINAL, {"ab", "cd"}, "ab\ncd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZUTConsole* con = make(10, 4);
        con->setOutput(c.output);
        std::string out = captureText([&] {
            con->print("ab\n");
            // This text has no newline and stays on the current line. lines_of still lists it
            // because that line is not empty.
            con->print_f("%s", "cd");
        });
        EXPECT_EQ(out, c.terminal);
        EXPECT_EQ(lines_of(con), c.lines);
        con->~ZUTConsole();
    }

    // The terminal takes the whole text even when a full ring stops keeping it.
    ZUTConsole* con = make(10, 3);
    con->setOutput(ZUTConsole::OUTPUT_CONSOLE | ZUTConsole::OUTPUT_TERMINAL);
    // One slot is always the current line, so a ring of 3 keeps two completed lines. After "b" it
    // is full and the rest is dropped from the ring, while the terminal output does not depend on
    // that.
    con->mStopWhenFull = true;
    EXPECT_EQ(captureText([&] { con->print("a\nb\nc\nd\n"); }), "a\nb\nc\nd\n");
    EXPECT_EQ(lines_of(con), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Console, FullRingDropsTheOldestLine) {
    ZUTConsole* con = make(10, 4);
    // A long line first, so a later short line overwrites a slot with text.
    con->print("012345678\n");
    for (int i = 1; i <= 9; i++) con->print_f("L%d\n", i);
    // Ten lines were completed, but the count stops at the ring size less one: three completed
    // lines plus the current one fill the 4 slots.
    EXPECT_EQ(con->getUsedLine(), 3);
    EXPECT_EQ(lines_of(con), (std::vector<std::string>{"L7", "L8", "L9"}));
    // Text without a newline goes into the slot that is already current, so no further line is
    // dropped.
    con->print("x");
    EXPECT_EQ(lines_of(con), (std::vector<std::string>{"L7", "L8", "L9", "x"}));
}

TEST_F(Console, StopFlagsEndThePrint) {
    ZUTConsole* con = make(10, 4);
    // After "c" the current line moves to the fourth and last slot and the print ends there. "d"
    // is not stored even though that slot is still empty, which is why three lines are used and
    // the current one is left out of the list.
    con->mStopWhenFull = true;
    con->print("a\nb\nc\nd\ne\n");
    EXPECT_EQ(lines_of(con), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(con->getUsedLine(), 3);

    ZUTConsole* once = make(10, 4);
    // This flag ends the print at the first completed line however much room is left: "two" is
    // lost with three slots still free.
    once->mStopAtLineEnd = true;
    once->print("one\ntwo\n");
    EXPECT_EQ(lines_of(once), std::vector<std::string>{"one"});
}

// The offset counts from the oldest kept line, not from slot 0. With 12 completed lines and the
// current one there are 13 to show, so the largest offset at height 5 is 13 - 5 = 8. With 4
// completed lines all five fit and the offset stays 0. After 30 prints the ring of 20 is full,
// giving 20 - 5 = 15.
TEST_F(Console, ScrollStaysBetweenTheOldestAndTheCurrentLine) {
    struct Case {
        const char* name;
        int used;     // completed lines printed
        int before;   // scroll first
        int amount;
        int offset;   // getLineOffset after
    };
    // Height 5 out of 20 lines.
    const Case cases[] = {
        {"printing keeps the current line the last shown", 12, 0, 0, 8},
        {"far up stops at the oldest line", 12, 0, -100, 0},
        {"far down stops with the current line fifth", 12, -100, 100, 8},
        {"a few up", 12, 0, -3, 5},
        {"a few down from the top", 12, -100, 2, 2},
        {"down with everything shown moves nothing", 4, 0, 100, 0},
        {"wrapped ring: far up stops at the oldest line", 30, 0, -100, 0},
        {"wrapped ring: far down stops at the end", 30, -100, 100, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZUTConsole* con = make(10, 20);
        con->setHeight(5);
        for (int i = 0; i < c.used; i++) con->print_f("%d\n", i);
        // An amount of 0 leaves the view where printing put it, at the end; -100 takes it to the
        // oldest line, so the second scroll can be tested from either side.
        con->scroll(c.before);
        con->scroll(c.amount);
        EXPECT_EQ(con->getLineOffset(), c.offset);
        con->~ZUTConsole();
    }
}

TEST_F(Console, ScrollToFirstAndLastLine) {
    ZUTConsole* con = make(10, 20);
    con->setHeight(5);
    for (int i = 0; i < 12; i++) con->print_f("%d\n", i);
    con->scrollToFirstLine();
    EXPECT_EQ(con->getLineOffset(), 0);
    con->scrollToLastLine();
    EXPECT_EQ(con->getLineOffset(), 8);
}

// A new console shows 20 lines, or the whole ring if that is shorter, and setHeight keeps the same
// upper bound: 25 asked of a 7-line ring gives 7.
TEST_F(Console, HeightIsLimitedToTheRing) {
    ZUTConsole* small = make(10, 7);
    EXPECT_EQ(small->getHeight(), 7u);
    small->setHeight(25);
    EXPECT_EQ(small->getHeight(), 7u);
    EXPECT_EQ(make(10, 200)->getHeight(), 20u);
}

// The count is of completed lines before the current one, which follows as an extra line: 3 of 6
// gives l3 to l5 and then "cur". A count of 0 leaves out the current line as well. The number in
// brackets is the position from the oldest line. After 12 prints a ring of 8 still holds 7
// completed lines, so the dump begins at l5. The count 0xFFFFFFFF has to stop at the oldest line,
// where a plain subtraction in 32 bits would wrap.
TEST_F(Console, DumpToTerminal) {
    struct Case {
        const char* name;
        int used;
        u32 count;
        bool numbered;
        const char* text;
    };
    const Case cases[] = {
        {"three lines before the current one, then it", 6, 3, false, "l3\nl4\nl5\ncur\n"},
        {"numbered", 6, 3, true, "[003] l3\n[004] l4\n[005] l5\n[006] cur\n"},
        {"more than exist stops at the oldest", 2, 10, false, "l0\nl1\ncur\n"},
        {"everything", 3, 0xFFFFFFFFu, false, "l0\nl1\nl2\ncur\n"},
        {"wrapped ring, everything", 12, 0xFFFFFFFFu, false, "l5\nl6\nl7\nl8\nl9\nl10\nl11\ncur\n"},
        {"zero prints nothing", 6, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZUTConsole* con = make(10, 8);
        con->mNumberedDump = c.numbered;
        for (int i = 0; i < c.used; i++) con->print_f("l%d\n", i);
        // No newline is printed here, so "cur" remains the current line; the line end after it in
        // the expected text comes from the dump.
        con->print("cur");
        EXPECT_EQ(captureText([&] { con->dumpToTerminal(c.count); }), c.text);
        con->~ZUTConsole();
    }
}

TEST_F(Console, CreateFailsCleanly) {
    ZUTConsoleManager* manager = ZUTConsoleManager::createManager(heap);
    ASSERT_NE(manager, nullptr);
    // There is one manager at a time: a second call returns the existing one, whatever heap it is
    // given.
    EXPECT_EQ(ZUTConsoleManager::createManager(nullptr), manager);
    EXPECT_EQ(ZUTConsole::create(60, 100000, heap), nullptr) << "more than the heap holds";
    EXPECT_EQ(ZUTConsole::create(0xFFFFFFF0u, 0xFFFFu, heap), nullptr) << "a size past 32 bits";
    EXPECT_EQ(ZUTConsole::create(0, 10, heap), nullptr);
    EXPECT_EQ(ZUTConsole::create(10, 0, heap), nullptr);
    // A create that fails must not leave an entry behind, since the manager would then link to a
    // console that does not exist.
    EXPECT_EQ(manager->getConsoleCount(), 0u);
    EXPECT_EQ(manager->getActiveConsole(), nullptr);

    // Without a heap the current heap serves; with none there is no console.
    ZKRHeap::sCurrentHeap = nullptr;
    EXPECT_EQ(ZUTConsole::create(10, 4, nullptr), nullptr);
    ZKRHeap::sCurrentHeap = heap;
    ZUTConsole* con = ZUTConsole::create(10, 4, nullptr);
    ZKRHeap::sCurrentHeap = nullptr;
    ASSERT_NE(con, nullptr);
    // Finding the console in this heap shows that the null argument was replaced by the current
    // heap.
    EXPECT_EQ(heap->find(con), heap);
    EXPECT_EQ(manager->getActiveConsole(), con);
}

TEST_F(Console, CallerMemoryHoldsAsManyLinesAsFit) {
    alignas(8) static u8 memory[1024];
    // The 21 extra bytes are not enough for a tenth line of 20 columns, so the line count has to
    // round down to 9.
    const u32 size = ZUTConsole::getObjectSizeFromBufferSize(20, 9) + 21;
    ASSERT_LE(size, sizeof memory);
    EXPECT_EQ(ZUTConsole::getLineFromObjectSize(size, 20), 9u);
    ZUTConsole* con = ZUTConsole::create(20, memory, size);
    ASSERT_NE(con, nullptr);
    EXPECT_EQ(con->getLines(), 9u);
    // One byte less than a single line needs gives no console at all, rather than one with zero
    // lines.
    EXPECT_EQ(ZUTConsole::create(20, memory, ZUTConsole::getObjectSizeFromBufferSize(20, 1) - 1), nullptr);
}

TEST_F(Console, ManagerActiveConsoleFollowsRemovals) {
    ZUTConsoleManager* manager = ZUTConsoleManager::createManager(heap);
    ZUTConsole* a = make(10, 4);
    ZUTConsole* b = make(10, 4);
    ZUTConsole* c = make(10, 4);
    EXPECT_EQ(manager->getActiveConsole(), a) << "the first appended";
    EXPECT_EQ(manager->getConsoleCount(), 3u);

    manager->removeConsole(a);
    EXPECT_EQ(manager->getActiveConsole(), b) << "the next one";
    // Appending puts the console at the end, so the list is now b, c, a. The active console stays
    // b, as it only changes by itself when there is none or when it is removed.
    manager->appendConsole(a);
    // Set by hand, so that the removal below hits the active console at the end of the list, where
    // there is no next one and the choice wraps to the first.
    manager->mActiveConsole = a;
    manager->removeConsole(a);
    EXPECT_EQ(manager->getActiveConsole(), b) << "the last one gives way to the first";
    manager->removeConsole(a);
    EXPECT_EQ(manager->getConsoleCount(), 2u) << "removing a console not listed changes nothing";
    manager->removeConsole(c);
    EXPECT_EQ(manager->getActiveConsole(), b) << "an inactive one leaves the active alone";
    manager->appendConsole(b);
    EXPECT_EQ(manager->getConsoleCount(), 1u) << "a listed console is not linked twice";
    manager->removeConsole(b);
    EXPECT_EQ(manager->getActiveConsole(), nullptr) << "the only one";
    EXPECT_EQ(manager->getConsoleCount(), 0u);
}

TEST_F(Console, DestroyedConsolesLeaveTheManagerAndTheReportSlots) {
    ZUTConsoleManager* manager = ZUTConsoleManager::createManager(heap);
    ZUTConsole* a = make(10, 4);
    ZUTConsole* b = make(10, 4);
    ZUTConsole* direct = make(10, 4);
    manager->setDirectConsole(direct);
    // Three consoles were made, but the direct one has left the list and is not counted.
    EXPECT_EQ(manager->getConsoleCount(), 2u);
    ZUTSetReportConsole(a);
    ZUTSetWarningConsole(a);
    // One console fills three roles here: list entry, report console and warning console. Its
    // destruction has to clear each of them, or later report texts would go to freed memory.
    delete a;
    EXPECT_EQ(manager->getConsoleCount(), 1u);
    EXPECT_EQ(manager->getActiveConsole(), b);
    EXPECT_EQ(ZUTGetReportConsole(), nullptr);
    EXPECT_EQ(ZUTGetWarningConsole(), nullptr);
    direct->~ZUTConsole();
    EXPECT_EQ(manager->getDirectConsole(), nullptr);

    // A heap going away takes its consoles out of the list.
    ZKRExpHeap* sub = ZKRExpHeap::create(0x4000, heap, false);
    ASSERT_NE(sub, nullptr);
    ASSERT_NE(ZUTConsole::create(10, 4, sub), nullptr);
    EXPECT_EQ(manager->getConsoleCount(), 2u);
    // Nobody deletes the console inside; destroying the heap alone has to unlink it, or the
    // manager would go on walking through released memory.
    sub->destroy();
    EXPECT_EQ(manager->getConsoleCount(), 1u);
}

// A console is either in the list or in the direct slot, not in both. Making a direct leaves b
// listed and active; making b direct puts a back, and a becomes active as the only entry; clearing
// the slot returns b, so two are listed again.
TEST_F(Console, DirectConsoleLeavesTheListAndTheOldOneReturns) {
    ZUTConsoleManager* manager = ZUTConsoleManager::createManager(heap);
    ZUTConsole* a = make(10, 4);
    ZUTConsole* b = make(10, 4);
    manager->setDirectConsole(a);
    EXPECT_EQ(manager->getDirectConsole(), a);
    EXPECT_EQ(manager->getConsoleCount(), 1u);
    EXPECT_EQ(manager->getActiveConsole(), b);
    manager->setDirectConsole(b);
    EXPECT_EQ(manager->getDirectConsole(), b);
    EXPECT_EQ(manager->getConsoleCount(), 1u);
    EXPECT_EQ(manager->getActiveConsole(), a);
    manager->setDirectConsole(nullptr);
    EXPECT_EQ(manager->getConsoleCount(), 2u);
}

// In the output value, 1 stands for the ring and 2 for the terminal, so 3 reaches both. With no
// report console set, the output value of the unused console plays no part and the texts go to the
// terminal.
TEST_F(Console, ReportConsolePrintsWhenItHasAnOutput) {
    struct Case {
        const char* name;
        bool console;
        u32 output;
        std::vector<std::string> lines;
        const char* terminal;
    };
    const Case cases[] = {
        {"screen", true, 1, {"v=7", "hi", "w"}, ""},
        {"screen and terminal", true, 3, {"v=7", "hi", "w"}, "v=7\nhi\nw"},
        {"terminal only keeps nothing", true, 2, {}, "v=7\nhi\nw"},
        {"no output", true, 0, {}, ""},
        {"no report console: the terminal takes it", false, 1, {}, "v=7\nhi\nw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZUTConsole* con = make(20, 8);
        con->setOutput(c.output);
        ZUTSetReportConsole(c.console ? con : nullptr);
        std::string out = captureText([] {
            ZUTReportConsole_f("v=%d\n", 7);
            ZUTReportConsole("hi\n");
            // No warning console is set in this test, yet the text is expected beside the report
            // texts: the warning takes the report console's way.
            ZUTWarningConsole("w");
        });
        EXPECT_EQ(out, c.terminal);
        EXPECT_EQ(lines_of(con), c.lines);
        con->~ZUTConsole();
        ZUTSetReportConsole(nullptr);
    }
    // A report text is cut at 255 characters.
    ZUTConsole* wide = make(400, 4);
    ZUTSetReportConsole(wide);
    // At 400 columns the 300 characters would fit on one line, so the length of that line shows
    // the cut and not a wrap.
    ZUTReportConsole(std::string(300, 'x').c_str());
    EXPECT_EQ(std::string(wide->getLinePtr(0)).size(), 255u);
}

TEST_F(Console, DrawDirectRunsTheFrameHubOnceInsteadOfSpinning) {
    FakeHub hub;
    ZUTConsoleManager* manager = ZUTConsoleManager::createManager(heap);
    ZUTConsole* con = make(20, 8);
    con->setPosition(10, 10);
    con->setHeight(2);
    con->print("HELLO");
    manager->setDirectConsole(con);

    // The fill value marks pixels that were not written. It is counted below to tell the console's
    // own area from the rest of the frame buffer.
    std::vector<u16> pixels(64 * 48, 0x1234);
    ZUTDirectPrint print;
    print.changeFrameBuffer(pixels.data(), 64, 48);
    ZUTDirectPrint* saved = ZUTDirectPrint::sDirectPrint;
    // The static pointer now refers to a local object, so the saved value must be put back before
    // the test ends.
    ZUTDirectPrint::sDirectPrint = &print;

    u32 before = VIGetRetraceCount();
    manager->drawDirect(true);
    // Passing true waits for one retrace by running the hub once, which raises the count by one;
    // passing false draws at once and runs no hub.
    EXPECT_EQ(VIGetRetraceCount(), before + 1);
    EXPECT_EQ(FakeHub::polls, 1);
    manager->drawDirect(false);
    EXPECT_EQ(VIGetRetraceCount(), before + 1);
    // A hub that is shutting down leaves the count alone; the draw still
    // ends after the one hub run.
    FakeHub::quit_at_poll = FakeHub::polls + 1;
    manager->drawDirect(true);
    // The count does not move here, so a wait that looped until it changed would never return.
    EXPECT_EQ(VIGetRetraceCount(), before + 1);
    EXPECT_EQ(FakeHub::polls, 2);
    ZUTDirectPrint::sDirectPrint = saved;

    // The area was erased and the text drawn: neither the fill nor one colour.
    int untouched = 0;
    std::vector<u16> seen;
    for (u16 p : pixels) {
        if (p == 0x1234) untouched++;
        else if (std::find(seen.begin(), seen.end(), p) == seen.end()) seen.push_back(p);
    }
    // Some pixels must keep the fill, as the erase is limited to the console's area; at least two
    // other values must appear, one for the background and one for the text.
    EXPECT_GT(untouched, 0);
    EXPECT_GE(seen.size(), 2u);
}

class ConsoleDraw : public ConsoleHeap<gx_test::GxRecording> {};

// Seven lines exist, six with a letter and the empty current one, so at height 3 the last offset
// is 4. At the end the view shows "e", "f" and the empty line, hence two characters; at the oldest
// line "a" to "c"; two lines up from the end "c" to "e". An inactive console has one text colour
// wherever it is scrolled.
TEST_F(ConsoleDraw, FontTextColourFollowsTheScrollPositionAndTheBoxTheType) {
    struct Case {
        const char* name;
        ZUTConsole::EConsoleType type;
        int scroll;
        u32 color;
        size_t chars;
        const char* box;  // the box's vertex colour
    };
    // Height 3, lines "a".."f" and an empty current line.
    const Case cases[] = {
        {"active at the end", ZUTConsole::CONSOLE_TYPE_ACTIVE, 0, 0xFFFFFFFF, 2, "000000e6"},
        {"active at the oldest line", ZUTConsole::CONSOLE_TYPE_ACTIVE, -100, 0xFFE6E6FF, 3, "000000e6"},
        {"active in the middle", ZUTConsole::CONSOLE_TYPE_ACTIVE, -2, 0xE6E6FFFF, 3, "000000e6"},
        {"inactive", ZUTConsole::CONSOLE_TYPE_INACTIVE, -2, 0xE6E6E6FF, 3, "00000064"},
    };
    ZUTConsoleManager::createManager(heap);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Font and recorder are shared by the cases, so what the last one drew is removed before
        // the counts are checked.
        font.chars.clear();
        gx_test::g_rec->draws.clear();
        ZUTConsole* con = make(10, 10);
        con->setFont(&font);
        EXPECT_EQ(con->getFontSizeX(), 8.0f);
        EXPECT_EQ(con->getFontSizeY(), 12.0f);
        con->setHeight(3);
        con->print("a\nb\nc\nd\ne\nf\n");
        con->scroll(c.scroll);
        con->doDraw(c.type);
        // One translucent box behind the text: x - 2 .. x - 2 + 8 x 10 + 4,
        // y - 14 .. y - 14 + 3 x 14.
        ASSERT_EQ(gx_test::g_rec->draws.size(), 1u);
        const gx_test::Draw& box = gx_test::g_rec->draws[0];
        EXPECT_TRUE(box.state.blend_enabled);
        for (const PCGXVertex& v : box.verts) EXPECT_EQ(gx_test::vertex_rgba(v), c.box);
        // The console is at x 30, y 50, with 8 x 12 characters and 14 units per line. The box
        // therefore runs from 28 to 28 + 80 + 4 = 112 across and from 36 to 36 + 42 = 78 down.
        const gx_test::Bounds b = gx_test::vertex_bounds(box);
        EXPECT_EQ(b.minx, 28.0f);
        EXPECT_EQ(b.maxx, 112.0f);
        EXPECT_EQ(b.miny, 36.0f);
        EXPECT_EQ(b.maxy, 78.0f);
        EXPECT_EQ(font.setups, 1);
        font.setups = 0;
        ASSERT_EQ(font.chars.size(), c.chars);
        // Each line holds one letter, so the index of a character is also its row on the screen: y
        // is 50, 64 and 78.
        for (size_t i = 0; i < font.chars.size(); i++) {
            EXPECT_EQ(font.chars[i].color, c.color);
            EXPECT_EQ(font.chars[i].x, 30.0f);
            EXPECT_EQ(font.chars[i].y, 50.0f + 14.0f * i);
        }
        con->~ZUTConsole();
    }
    // Hidden, or without a font, nothing is drawn.
    font.chars.clear();
    ZUTConsole* con = make(10, 10);
    con->print("x");
    con->doDraw(ZUTConsole::CONSOLE_TYPE_ACTIVE);
    con->setFont(&font);
    con->setVisible(false);
    con->doDraw(ZUTConsole::CONSOLE_TYPE_ACTIVE);
    EXPECT_TRUE(font.chars.empty());
}

TEST_F(ConsoleDraw, ManagerDrawsTheOthersFirstAndTheActiveOneLast) {
    ZUTConsoleManager* manager = ZUTConsoleManager::createManager(heap);
    ZUTConsole* a = make(10, 4);
    ZUTConsole* b = make(10, 4);
    ZUTConsole* c = make(10, 4);
    for (ZUTConsole* con : {a, b, c}) con->setFont(&font);
    a->print("a");
    b->print("b");
    c->print("c");
    // The first console appended would be active otherwise. Choosing the middle one shows that the
    // drawing order departs from the list order: a, c, then b.
    manager->mActiveConsole = b;
    manager->draw();
    ASSERT_EQ(font.chars.size(), 3u);
    EXPECT_EQ(font.chars[0].code, 'a');
    EXPECT_EQ(font.chars[0].color, 0xE6E6E6FFu);
    EXPECT_EQ(font.chars[1].code, 'c');
    EXPECT_EQ(font.chars[1].color, 0xE6E6E6FFu);
    EXPECT_EQ(font.chars[2].code, 'b');
    EXPECT_EQ(font.chars[2].color, 0xFFFFFFFFu);
    // The stub font records its characters itself, so the three draws are the boxes, one for each
    // console. The last has the active box colour, which puts the active console on top where
    // boxes overlap.
    ASSERT_EQ(gx_test::g_rec->draws.size(), 3u);
    EXPECT_EQ(gx_test::vertex_rgba(gx_test::g_rec->draws[2].verts[0]), "000000e6");
}

}  // namespace
