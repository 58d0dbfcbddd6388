// Panics report and return; the crash report's pages and its symbol lookup
// in linker map files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "fake_hub.h"
#include "heap_arena.h"
#include "map_disc.h"
#include "pi_test.h"

using heap_test::captureText;
using heap_test::RootArena;

namespace {

// Room for the crash console as the system set-up gives it.
alignas(32) u8 gConsoleMemory[9468];

// Reads the crash console as a ring: it starts at mOldestLine and wraps by getLines(). The loop
// includes the index getUsedLine() itself, the line still being written, which is empty after a
// newline, so one trailing empty entry is dropped. Blank lines further up stay in the result.
// Without a console the result is empty, the same as for a console that holds nothing.
std::vector<std::string> console_lines() {
    std::vector<std::string> lines;
    ZUTConsole* c = ZUTException::getConsole();
    if (!c) return lines;
    for (int i = 0; i <= c->getUsedLine(); i++) {
        lines.push_back(c->getLinePtr((c->mOldestLine + i) % c->getLines()));
    }
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Takes the first link again on each pass, because removing it changes the list head. The link is
// unlinked before its object is deleted and is not touched after that, so the loop never steps
// from a deleted entry.
void clear_map_files() {
    while (ZSULink<ZUTException::ZUTExMapFile>* link = ZUTException::sMapFileList.getFirst()) {
        ZUTException::sMapFileList.remove(link);
        delete link->getObject();
    }
}

// Sets up a manager over a fresh arena for each test. Much of what the tests touch is static in
// ZUTException (console, map files, callback, fpscr), so it outlives the fixture object and has to
// be put back by hand.
class Exception : public ::testing::Test {
protected:
    void SetUp() override {
        system = ZKRExpHeap::create(0x40000, arena.root, false);
        ASSERT_NE(system, nullptr);
        // The console pointer is static; cleared here, a test starts without a crash console until
        // it attaches one.
        ZUTException::sConsole = nullptr;
        ex = ZUTException::create(ZUTDirectPrint::start());
        ASSERT_NE(ex, nullptr);
        ASSERT_EQ(ZUTException::getManager(), ex);
    }
    // Runs while the arena member is still alive, since members are destroyed after TearDown. The
    // map files go before the manager does.
    void TearDown() override {
        clear_map_files();
        ZUTException::sConsole = nullptr;
        ZUTException::setPreUserCallback(nullptr);
        // The destructor is called directly, without a delete, so no memory is handed back here.
        // The check covers a SetUp that stopped before a manager existed. PanicWithoutManager
        // depends on getManager() being null again afterwards.
        if (ZUTException::getManager()) ZUTException::getManager()->~ZUTException();
        ZUTException::fpscr = 0;
    }
    // Builds a console over the shared gConsoleMemory, then replaces its default output, since a
    // new console starts with output 3. The ASSERT returns from this helper alone: a failure is
    // recorded, but the calling test carries on.
    void attach_console(u32 output) {
        ZUTException::createConsole(gConsoleMemory, sizeof gConsoleMemory);
        ASSERT_NE(ZUTException::getConsole(), nullptr);
        ZUTException::getConsole()->setOutput(output);
    }

    RootArena arena{0x80000};
    ZKRExpHeap* system = nullptr;
    ZUTException* ex = nullptr;
};

// A plain TEST, so the fixture creates no manager. The second panic is reached only because the
// first one returns.
TEST(PanicWithoutManager, GoesToTheOsPanicAndReturns) {
    ASSERT_EQ(ZUTException::getManager(), nullptr);
    testing::internal::CaptureStderr();
    // A message is text, never a format.
    ZUTException::panic("src/static/Kervane/ZKernel/ZKRAram", 120, "bad %s %d");
    ZUTException::panic_f("src/static/Kervane/ZKernel/ZKRAram", 121, "count %d", 3);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("src/static/Kervane/ZKernel/ZKRAram:120: bad %s %d\n"), std::string::npos) << err;
    EXPECT_NE(err.find("src/static/Kervane/ZKernel/ZKRAram:121: count 3\n"), std::string::npos) << err;
}

TEST_F(Exception, PanicLineGoesToTheConsoleAndTheTerminalAsTheOutputSays) {
    struct Case {
        const char* name;
        int console;  // -1: no crash console
        bool kept;    // the console keeps the line
    };
    // The line reaches the terminal exactly once in every case: from the
    // console itself when it writes there, else from the panic.
    const Case cases[] = {
        {"no console", -1, false},
        {"console with terminal output", ZUTConsole::OUTPUT_CONSOLE | ZUTConsole::OUTPUT_TERMINAL, true},
        {"console on screen only", ZUTConsole::OUTPUT_CONSOLE, true},
        {"console on the terminal only", ZUTConsole::OUTPUT_TERMINAL, false},
    };
    // The text a panic makes from its three arguments: message, then the quoted file, then the
    // line number. Terminal output adds a newline; the line read back from the console has none.
    const std::string line = "boom in \"src/z\" on line 7";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the console of the previous case, so the next one is built anew and the exact
        // comparison below sees this case's line alone.
        ZUTException::sConsole = nullptr;
        if (c.console >= 0) attach_console(c.console);
        std::string out = captureText([] { ZUTException::panic("src/z", 7, "boom"); });
        EXPECT_EQ(out, line + "\n");
        if (c.console >= 0) {
            // With terminal output alone the console exists but stores nothing, so an empty list
            // is expected there, not a missing console.
            EXPECT_EQ(console_lines(), c.kept ? std::vector<std::string>{line} : std::vector<std::string>{});
        }
    }
}

// Ties the hub's runs to the retrace count: three waits give three polls in both cases, but when
// the hub quits at poll 2 only two retraces are counted. A loop waiting for the count to rise by
// three would not end there.
TEST_F(Exception, OwnFrameBufferWaitsThreeRetracesThroughTheHub) {
    struct Case {
        const char* name;
        int quit_at_poll;  // -1: the hub keeps running
        u32 advanced;      // retraces counted
    };
    // A count that only moves when the hub runs on this thread must never be
    // polled in a loop: each wait runs the hub once, even when it quits.
    const Case cases[] = {
        {"running hub", -1, 3},
        {"hub quitting at its second run", 2, 2},
    };
    // Host memory for the frame buffer: 614400 bytes plus 4096 spare. The arena's upper end is
    // pointed at the end of this vector, so room taken just below that end lies inside it.
    std::vector<u8> memory(640 * 480 * 2 + 4096);
    void* saved_hi = OSGetArenaHi();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeHub hub;
        FakeHub::quit_at_poll = c.quit_at_poll;
        OSSetArenaHi(memory.data() + memory.size());
        // Cleared for each case, otherwise the pointer from the previous createFB would satisfy
        // the check at the end of the loop.
        ex->mFrameMemory = nullptr;
        // The retrace count runs on from case to case, so the difference is compared, not the
        // absolute value.
        u32 before = VIGetRetraceCount();
        ex->createFB();
        EXPECT_EQ(FakeHub::polls, 3);
        EXPECT_EQ(VIGetRetraceCount(), before + c.advanced);
        EXPECT_NE(ex->mFrameMemory, nullptr);
    }
    // The arena bound outlives this test while the vector does not, so the saved value has to go
    // back before the function ends.
    OSSetArenaHi(saved_hi);
}

TEST_F(Exception, PanicReportsOnlyInVerboseRunsAndQueuesItsRecord) {
    auto callback = [](u16, OSContext*, u32, u32) {};
    ZUTException::setPreUserCallback(callback);
    testing::internal::CaptureStdout();
    ZUTException::panic_f("src/static/Kervane/ZKernel/ZKRHeap", 831, "%s", "abort\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    OSMessage message = nullptr;
    // Without blocking, an empty queue fails the assertion at once; a blocking receive would leave
    // the test waiting for a record that nobody sends.
    ASSERT_TRUE(OSReceiveMessage(&ZUTException::sMessageQueue, &message, OS_MESSAGE_NOBLOCK));
    auto* record = static_cast<ZUTException::ExCallbackObject*>(message);
    EXPECT_EQ(record->mError, 255);
    EXPECT_EQ(record->mCallback, callback);
    // A panic is given no processor context by its caller, so the record points to the static one.
    // An error that comes through errorHandler carries the caller's context instead.
    EXPECT_EQ(record->mContext, &ZUTException::context);
}

// The cut applies to the formatted message alone: of 300 characters 254 remain, and the file and
// line are still added in full after them.
TEST_F(Exception, LongMessagesAreCutTo254Characters) {
    std::string out = captureText([] { ZUTException::panic_f("f", 1, "%s", std::string(300, 'x').c_str()); });
    EXPECT_EQ(out, std::string(254, 'x') + " in \"f\" on line 1\n");
}

// Entries are matched by their text, not by pointer, and keep the order of their first addition.
// The five calls leave two entries: the repeats and the null path add nothing.
TEST_F(Exception, MapFilesAreListedOnce) {
    ZUTException::appendMapFile("/static.map");
    ZUTException::setMapFile("/static.map");
    std::string copy = "/static.map";  // a different pointer, the same text
    ZUTException::appendMapFile(copy.c_str());
    ZUTException::appendMapFile(nullptr);
    ZUTException::appendMapFile("/other.map");
    std::vector<std::string> paths;
    for (auto* link = ZUTException::sMapFileList.getFirst(); link; link = link->getNext()) {
        paths.push_back(link->getObject()->mPath);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/static.map", "/other.map"}));
}

// Checks the smallest usable size from both sides: 51 bytes beyond the console object are refused,
// 52 give a console of 50 columns. Null memory and a size of zero are refused too. The refusals
// come first, while getConsole() is still null; after a success that check would prove nothing.
TEST_F(Exception, ConsoleNeedsRoomForALine) {
    ZUTException::createConsole(nullptr, sizeof gConsoleMemory);
    EXPECT_EQ(ZUTException::getConsole(), nullptr);
    ZUTException::createConsole(gConsoleMemory, 0);
    EXPECT_EQ(ZUTException::getConsole(), nullptr);
    ZUTException::createConsole(gConsoleMemory, sizeof(ZUTConsole) + 51);
    EXPECT_EQ(ZUTException::getConsole(), nullptr);
    ZUTException::createConsole(gConsoleMemory, sizeof(ZUTConsole) + 52);
    ASSERT_NE(ZUTException::getConsole(), nullptr);
    EXPECT_EQ(ZUTException::getConsole()->getOutput(), 3u);
    EXPECT_EQ(ZUTException::getConsole()->getColumns(), 50u);
}

TEST_F(Exception, MainInfoNamesTheFloatingPointCauses) {
    attach_console(ZUTConsole::OUTPUT_CONSOLE);
    OSContext ctx = {};
    ctx.srr0 = 0x80001234;
    ctx.srr1 = 0x0000B032;
    // Invalid operation (signalling NaN) and zero division, both enabled;
    // an overflow that is not enabled stays silent.
    ZUTException::fpscr = 0x20000000 | 0x01000000 | 0x80 | 0x04000000 | 0x10 | 0x10000000;
    // A cause is named only when its enable bit is set as well: 0x80 enables invalid operation and
    // 0x10 zero division, while the overflow bit 0x10000000 comes without its enable bit 0x40.
    // Error 16 selects the floating point heading; the last two arguments come back as DSISR and
    // DAR.
    ex->showMainInfo(16, &ctx, 0x1, 0x2);
    char context[64];
    std::snprintf(context, sizeof context, "CONTEXT:%08XH  (FLOATING POINT EXCEPTION)",
                  static_cast<u32>(reinterpret_cast<uintptr_t>(&ctx)));
    EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                   context,
                                   " FPE: Invalid operation",
                                   " SNaN",
                                   " FPE: Zero division",
                                   "SRR0:   80001234H   SRR1:0000B032H",
                                   "DSISR:  00000001H   DAR: 00000002H",
                               }));
}

// The 32 registers are laid out in three columns of 11 rows, so row r holds r, r+11 and r+22. The
// last row has two entries, as 10+22 would be register 32. With the heading that makes 12 lines.
TEST_F(Exception, RegisterPages) {
    attach_console(ZUTConsole::OUTPUT_CONSOLE);
    OSContext ctx = {};
    // Each byte of a register holds its own number, so a value in the wrong place shows at once:
    // register 22 reads 16161616.
    for (int i = 0; i < 32; i++) ctx.gpr[i] = 0x01010101u * i;
    ex->printDebugInfo(ZUTException::EInfoPage_GPR, 255, &ctx, 0, 0);
    std::vector<std::string> lines = console_lines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "-------------------------------- GPR");
    EXPECT_EQ(lines[1], "R00:00000000H  R11:0B0B0B0BH  R22:16161616H");
    EXPECT_EQ(lines[10], "R09:09090909H  R20:14141414H  R31:1F1F1F1FH");
    EXPECT_EQ(lines[11], "R10:0A0A0A0AH  R21:15151515H");
}

TEST_F(Exception, FloatFields) {
    attach_console(ZUTConsole::OUTPUT_CONSOLE);
    struct Case {
        f32 value;
        const char* text;
    };
    const Case cases[] = {
        {std::numeric_limits<f32>::quiet_NaN(), "F03: Nan      |"},
        {std::numeric_limits<f32>::infinity(), "F03:+Inf     |"},
        {-std::numeric_limits<f32>::infinity(), "F03:-Inf     |"},
        {0.0f, "F03: 0.0      |"},
        {1.5f, "F03:+1.500E+00|"},
        {-0.03125f, "F03:-3.125E-02|"},
    };
    for (const Case& c : cases) {
        ZUTException::getConsole()->clear();
        ex->showFloatSub(3, c.value);
        // The bar makes trailing blanks visible in the comparison, and the newline completes the
        // line that showFloatSub leaves open.
        ZUTException::getConsole()->print("|\n");
        EXPECT_EQ(console_lines(), std::vector<std::string>{c.text});
    }
}

TEST_F(Exception, FloatPageListsAllRegistersThenTheSavedCpuState) {
    attach_console(ZUTConsole::OUTPUT_CONSOLE);
    OSContext ctx = {};
    for (int i = 0; i < 32; i++) ctx.fpr[i] = i;  // F00 is zero, the others i
    // This page takes MSR and FPSCR from the static copies, not from the context passed in, so
    // they are set here directly.
    ZUTException::msr = 0x00009032;
    ZUTException::fpscr = 0x82004000;
    ex->printDebugInfo(ZUTException::EInfoPage_Float, 255, &ctx, 0, 0);
    std::vector<std::string> lines = console_lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[0], "-------------------------------- FPR");
    EXPECT_EQ(lines[1], "F00: 0.0       F11:+1.100E+01 F22:+2.200E+01");
    EXPECT_EQ(lines[10], "F09:+9.000E+00 F20:+2.000E+01 F31:+3.100E+01");
    EXPECT_EQ(lines[11], "F10:+1.000E+01 F21:+2.100E+01");
    // The console turns the tab between the two into blanks.
    EXPECT_EQ(lines[12].rfind(" MSR:00009032H", 0), 0u) << lines[12];
    // The expected text is 16 characters long, so the end of the line is compared whatever number
    // of blanks stands before it.
    EXPECT_EQ(lines[12].substr(lines[12].size() - 16), " FPSCR:82004000H");
}

TEST_F(Exception, ErrorHandlerQueuesTheErrorWithItsContextAndAddresses) {
    auto callback = [](u16, OSContext*, u32, u32) {};
    ZUTException::setPreUserCallback(callback);
    OSContext ctx = {};
    ctx.fpscr = 0x12345678;
    // The two addresses differ, so a record with DSISR and DAR swapped would fail. The record
    // keeps a pointer to ctx, not a copy, so the context must stay alive until the record has been
    // read.
    ZUTException::errorHandler(15, &ctx, 0xDEADBEEFu, 0x80001000u);
    EXPECT_EQ(ZUTException::fpscr, 0x12345678u);
    OSMessage message = nullptr;
    ASSERT_TRUE(OSReceiveMessage(&ZUTException::sMessageQueue, &message, OS_MESSAGE_NOBLOCK));
    auto* record = static_cast<ZUTException::ExCallbackObject*>(message);
    EXPECT_EQ(record->mCallback, callback);
    EXPECT_EQ(record->mError, 15);
    EXPECT_EQ(record->mContext, &ctx);
    EXPECT_EQ(record->mDsisr, 0xDEADBEEFu);
    EXPECT_EQ(record->mDar, 0x80001000u);
}

// A chain of stack frames in console-addressable memory: each frame holds
// the back-chain word and the saved return address.
class ExceptionTrace : public Exception {
protected:
    // Base set-up first, as the manager is needed below; OSInit comes before pc_arena_base is
    // used. Each frame takes four words (16 bytes), of which two are filled: word 0 holds the
    // address of the next frame, word 1 the return address. Frame 3 has a zero back chain and ends
    // the list.
    void SetUp() override {
        Exception::SetUp();
        OSInit();
        frames = reinterpret_cast<u32*>(pc_arena_base + 0x100000);
        for (int i = 0; i < 4; i++) {
            frames[i * 4] = i < 3 ? address(i + 1) : 0;
            frames[i * 4 + 1] = 0x00001000u + i;  // outside the mapped range: no symbol lookup
        }
        attach_console(ZUTConsole::OUTPUT_CONSOLE);
        ex->mStackPointer = address(0);
        ex->mPrintWaitTime1 = 0;
    }
    // Keeps the low 32 bits of the host pointer, so a frame can be found again through this value
    // only if the arena lies within the first 4 GiB.
    u32 address(int frame) const { return static_cast<u32>(reinterpret_cast<uintptr_t>(frames + frame * 4)); }
    // Reads the words as they are at the time of the call, so a frame changed by a test gives a
    // changed expected line.
    std::string frame_line(int frame) const {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%08X:  %08X    %08X", address(frame), frames[frame * 4], frames[frame * 4 + 1]);
        return buf;
    }
    u32* frames = nullptr;
    OSContext ctx = {};
};

// The chain has four frames, so the limit is what stops this walk, and the closing message tells
// it apart from one that reached the end.
TEST_F(ExceptionTrace, LimitOfTwoPrintsTwoFramesThenSuppresses) {
    ex->setTraceSuppress(2);
    ex->printDebugInfo(ZUTException::EInfoPage_Stack, 255, &ctx, 0, 0);
    EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                   "-------------------------------- TRACE",
                                   "Address:   BackChain   LR save",
                                   frame_line(0),
                                   frame_line(1),
                                   "Suppress trace.",
                               }));
}

TEST_F(ExceptionTrace, WalkEndsAtAZeroBackChainOrOutsideReadableMemory) {
    ex->printDebugInfo(ZUTException::EInfoPage_Stack, 255, &ctx, 0, 0);
    std::vector<std::string> lines = console_lines();
    // Two heading lines and four frames; no suppress message follows, as the zero back chain ended
    // the walk.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5], frame_line(3));

    // A back chain into memory the host cannot reach by a 32-bit address
    // ends the walk instead of faulting.
    ZUTException::getConsole()->clear();
    // Word 4 is the back chain of frame 1. Frames 0 and 1 are still printed before the bad address
    // is followed, which with the two headings gives four lines.
    frames[4] = 0x00000010;
    ex->printDebugInfo(ZUTException::EInfoPage_Stack, 255, &ctx, 0, 0);
    EXPECT_EQ(console_lines().size(), 4u);
}

// Adds a disc with a small linker map of three sections: .init, .text and .data. Lookups count
// them from 1 in that order. The symbol texts carry tabs and extra blanks on purpose: "main",
// blanks and "main.o" must come out as "main main.o".
class ExceptionMap : public Exception {
protected:
    void SetUp() override {
        Exception::SetUp();
        using map_disc::symbol_line;
        std::string map = "Link map of __start\n"
                          ".init section layout\n"
                          "  Starting        Virtual\n" +
                          symbol_line(0x40, 0x80003000, "__init_hardware \tos.a os.o") +
                          "\n"
                          ".text section layout\n" +
                          symbol_line(0x20, 0x80003100, "__start \tinit.o") +
                          symbol_line(0x100, 0x80003120, "main \t  \tmain.o  ") +
                          "\n"
                          ".data section layout\n" +
                          symbol_line(0x80, 0x80200000, "table data.o") + "\n";
        map_disc::open_disc({{"static.map", map}});
        attach_console(ZUTConsole::OUTPUT_CONSOLE);
        ex->mPrintWaitTime1 = 0;
    }
    void TearDown() override {
        map_disc::close_disc();
        Exception::TearDown();
    }
    // Constructed before SetUp and destroyed after TearDown, so the scratch directory is there
    // before the disc is opened and goes after it is closed.
    pi_test::ScratchDir dir;
};

// Registers of zero and R06 are left out because their values do not look like addresses. R05
// does, so it is listed even though no symbol covers it. R03 falls within main, which runs from
// 80003120 up to but not including 80003220.
TEST_F(ExceptionMap, RegistersThatLookLikeAddressesAreNamedFromTheMapFile) {
    ZUTException::appendMapFile("/static.map");
    OSContext ctx = {};
    ctx.gpr[3] = 0x80003180;  // inside main
    ctx.gpr[4] = 0x80200010;  // in the second section
    ctx.gpr[5] = 0x82000000;  // in range, no symbol
    ctx.gpr[6] = 0x00003180;  // not an address
    ex->printDebugInfo(ZUTException::EInfoPage_GPRMap, 255, &ctx, 0, 0);
    EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                   "-------------------------------- GPRMAP",
                                   "R03: 80003180H",
                                   "  [80003180]: .text [80003120: 100H]",
                                   "  main main.o",
                                   "R04: 80200010H",
                                   "  [80200010]: .data [80200000: 80H]",
                                   "  table data.o",
                                   "R05: 82000000H  no information",
                               }));
}

TEST_F(ExceptionMap, WithoutAnyMapFileThereIsNoInformation) {
    OSContext ctx = {};
    ctx.srr0 = 0x80003104;
    ex->printDebugInfo(ZUTException::EInfoPage_SRR0Map, 255, &ctx, 0, 0);
    EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                   "-------------------------------- SRR0MAP",
                                   "SRR0: 80003104H  no information",
                               }));
    ZUTException::getConsole()->clear();
    // Clears srr0 as well, so no register holds anything like an address and the page prints its
    // single notice.
    ctx = {};
    ex->printDebugInfo(ZUTException::EInfoPage_GPRMap, 255, &ctx, 0, 0);
    EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                   "-------------------------------- GPRMAP",
                                   "  no register which seem to address.",
                               }));
}

// Section -1 searches the whole map; a positive number limits the search to that section, so an
// address in .text (2) is not found in .init (1). A symbol's end is exclusive: main starts at
// 80003120 with size 100H, so 80003220 already misses.
TEST_F(ExceptionMap, LookupInOneSectionGivesStartSizeAndText) {
    struct Case {
        u32 address;
        s32 section;
        bool found;
        u32 start, size;
        const char* text;
    };
    const Case cases[] = {
        {0x80003104, -1, true, 0x80003100, 0x20, "__start init.o"},
        {0x80003104, 2, true, 0x80003100, 0x20, "__start init.o"},
        {0x80003104, 1, false, 0, 0, ""},  // asked in the wrong section
        {0x80003010, 1, true, 0x80003000, 0x40, "__init_hardware os.a os.o"},
        {0x80003220, -1, false, 0, 0, ""},  // one past main's end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // Reset for each case: a miss is expected to show zeros and an empty text, which a
        // previous hit would otherwise leave behind.
        u32 start = 0, size = 0;
        char text[256] = "";
        char path[] = "/static.map";
        EXPECT_EQ(c.found, ZUTException::queryMapAddress_single(path, c.address, c.section, &start, &size, text,
                                                                 sizeof text, false, false));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(size, c.size);
        EXPECT_STREQ(text, c.text);
    }
    char missing[] = "/missing.map";
    // The output pointers may be null here because a map file that cannot be found ends the lookup
    // with false.
    EXPECT_FALSE(ZUTException::queryMapAddress_single(missing, 0x80003104, -1, nullptr, nullptr, nullptr, 0, false,
                                                      false));
}

}  // namespace
