// The debug print's timed entries and the pending assertion message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZUtility/ZUTAssertion.h"
#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTFont.h"
#include "gx_recording_backend.h"
#include "heap_arena.h"
#include "stub_font.h"

using font_test::StubFont;
using heap_test::RootArena;
using ZUtility::TColor;

namespace {

// Gives every test a new debug print inside its own heap, carved out of a private arena, with a
// stub font that records the characters drawn. The print registers itself in the static
// sDebugPrint, which outlives the fixture, so that slot is cleared both before and after a test.
class DbPrint : public gx_test::GxRecording {
protected:
    void SetUp() override {
        GxRecording::SetUp();
        heap = ZKRExpHeap::create(0x8000, arena.root, false);
        ASSERT_NE(heap, nullptr);
        // start() hands back an already registered print and ignores its arguments, so without
        // this reset a test could receive an object from an earlier test's arena.
        ZUTDbPrint::sDebugPrint = nullptr;
        print = ZUTDbPrint::start(nullptr, heap);
        ASSERT_NE(print, nullptr);
        // start() was given no font, and flush() without one neither draws nor counts down, so the
        // drawing tests depend on this call.
        print->changeFont(&font);
    }
    void TearDown() override {
        // The print is not deleted: its memory belongs to the heap in the arena, which goes away
        // with the fixture. The static pointer must not survive it.
        ZUTDbPrint::sDebugPrint = nullptr;
        GxRecording::TearDown();
    }
    int entries() const {
        int n = 0;
        for (ZUTDbPrint::TEntry* e = print->getFirst(); e; e = e->mNext) n++;
        return n;
    }

    RootArena arena{0x20000};
    ZKRExpHeap* heap = nullptr;
    ZUTDbPrint* print = nullptr;
    StubFont font;
};

TEST_F(DbPrint, StartOnceAndFontChanges) {
    // With a null heap there is nowhere to build a second print, so getting the first one back
    // shows that the arguments are ignored.
    EXPECT_EQ(ZUTDbPrint::start(nullptr, nullptr), print);
    EXPECT_EQ(ZUTDbPrint::getManager(), print);
    EXPECT_EQ(heap->find(print), heap);
    EXPECT_TRUE(print->isVisible());
    EXPECT_EQ(print->getCharColor().toUInt32(), 0xFFFFFFFFu);
    StubFont other;
    EXPECT_EQ(print->changeFont(nullptr), &font) << "a null font keeps the old one";
    EXPECT_EQ(print->getFont(), &font);
    EXPECT_EQ(print->changeFont(&other), &font);
    EXPECT_EQ(print->getFont(), &other);
}

TEST_F(DbPrint, ReportEntersFormattedTextNewestFirst) {
    struct Case {
        const char* name;
        std::string text;
        int entered;  // length of the entry, -1 for none
    };
    const Case cases[] = {
        {"plain", "hello", 5},
        {"empty result enters nothing", "", -1},
        {"cut at 255", std::string(300, 'q'), 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries from earlier cases stay in the list, so each case compares against the head as
        // it was just before its own report.
        ZUTDbPrint::TEntry* before = print->getFirst();
        ZUTReport(12, 34, 5, "%s", c.text.c_str());
        ZUTDbPrint::TEntry* e = print->getFirst();
        if (c.entered < 0) {
            EXPECT_EQ(e, before);
            continue;
        }
        ASSERT_NE(e, before);
        EXPECT_EQ(e->mNext, before);
        EXPECT_EQ(e->mX, 12);
        EXPECT_EQ(e->mY, 34);
        EXPECT_EQ(e->mFramesLeft, 5);
        EXPECT_EQ(e->mLength, c.entered);
        EXPECT_EQ(std::string(e->mText), c.text.substr(0, c.entered));
    }
}

TEST_F(DbPrint, EnterRefusesEmptyTextAndAFullHeap) {
    print->enter(0, 0, 1, "abc", 0);
    print->enter(0, 0, 1, "abc", -3);
    EXPECT_EQ(entries(), 0);
    // Only what the heap can still give.
    std::string big(0x9000, 'z');
    // 0x9000 bytes is more than the whole 0x8000 heap, so the allocation has to fail and the list
    // must stay as it was.
    print->enter(0, 0, 1, big.c_str(), (int)big.size());
    EXPECT_EQ(entries(), 0);
    // A length past the text is padded, not read past the end.
    print->enter(0, 0, 1, "ab", 6);
    ASSERT_EQ(entries(), 1);
    // Seven bytes are compared: the two letters, four zeros padding the text to the requested
    // length of 6, and the terminator.
    EXPECT_EQ(std::string(print->getFirst()->mText, 7), std::string("ab\0\0\0\0\0", 7));
    // Entries come from the heap's tail.
    EXPECT_GT((u8*)print->getFirst(), (u8*)heap->getStartAddr() + heap->getHeapSize() / 2);
}

TEST_F(DbPrint, FrameCountsPastSixteenBitsStayOnTheirSide) {
    struct Case {
        int frames;
        s16 kept;
    };
    // The counter is 16 bits wide, so values are clamped. Plain truncation would turn 40000 into
    // -25536, 0x10001 into 1 and -40000 into 25536, making long entries vanish early and negative
    // ones linger.
    const Case cases[] = {{40000, 0x7FFF}, {0x10001, 0x7FFF}, {-40000, -0x8000}, {7, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        print->enter(0, 0, c.frames, "x", 1);
        ASSERT_NE(print->getFirst(), nullptr);
        EXPECT_EQ(print->getFirst()->mFramesLeft, c.kept);
    }
}

TEST_F(DbPrint, FlushDrawsEachEntryForItsFramesThenFreesIt) {
    // Taken after the print exists, so the later comparison measures only the memory of the
    // entries.
    const s32 freeBefore = heap->getTotalFreeSize();
    ZUTReport(10, 20, 1, "one");
    ZUTReport(40, 60, 2, "%s", "two");

    print->flush();
    // One setup per flush covers both entries; it is not repeated for each.
    EXPECT_EQ(font.setups, 1);
    EXPECT_EQ(font.text(), "twoone") << "newest first";
    ASSERT_EQ(font.chars.size(), 6u);
    EXPECT_EQ(font.chars[0].x, 40.0f);
    EXPECT_EQ(font.chars[0].y, 60.0f);
    EXPECT_EQ(font.chars[1].x, 48.0f) << "advanced by the font's width";
    EXPECT_EQ(font.chars[3].x, 10.0f);
    EXPECT_EQ(font.chars[0].color, 0xFFFFFFFFu);
    // The flush lowered the counts from 1 to 0 and from 2 to 1; an entry is freed in the same
    // flush that brings it to 0.
    EXPECT_EQ(entries(), 1) << "the one-frame entry is gone";

    // Only the recorded characters are cleared. The setup count keeps running, so the final value
    // of 2 covers all three flushes.
    font.chars.clear();
    print->flush();
    EXPECT_EQ(font.text(), "two");
    EXPECT_EQ(entries(), 0);
    EXPECT_EQ(heap->getTotalFreeSize(), freeBefore);

    font.chars.clear();
    print->flush();
    EXPECT_TRUE(font.chars.empty());
    EXPECT_EQ(font.setups, 2) << "nothing to draw sets nothing up";
}

TEST_F(DbPrint, HiddenEntriesCountDownUndrawnAndNoFontKeepsThem) {
    ZUTReport(0, 0, 1, "a");
    print->setVisible(false);
    print->flush(0, 0, 640, 480);
    EXPECT_TRUE(font.chars.empty());
    EXPECT_EQ(entries(), 0);

    // Emptying the slot makes start() build a second print in the same heap. This one never gets a
    // font, and ZUTReport now enters its text there.
    ZUTDbPrint::sDebugPrint = nullptr;
    ZUTDbPrint* bare = ZUTDbPrint::start(nullptr, heap);
    ZUTReport(0, 0, 1, "b");
    bare->flush();
    ASSERT_NE(bare->getFirst(), nullptr);
    // Still 1: without a font the flush leaves the count alone, so the text waits until it can be
    // shown.
    EXPECT_EQ(bare->getFirst()->mFramesLeft, 1);
}

TEST(Assertion, MessageLifeCountsDown) {
    struct Case {
        s32 life;
        u32 result;
        s32 after;
    };
    // A positive life drops by one per call, but the result is the new life only while that is at
    // least 5: 6 gives 5, whereas 5 leaves 4 and gives 0. A life of -1 never runs down and comes
    // back as 0xFFFFFFFF.
    const Case cases[] = {
        {0, 0, 0}, {10, 9, 9}, {6, 5, 5}, {5, 0, 4}, {1, 0, 0}, {-1, 0xFFFFFFFFu, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.life);
        ZUTAssertion::sMessage.mLife = c.life;
        EXPECT_EQ(ZUTAssertion::flush_subroutine(), c.result);
        EXPECT_EQ(ZUTAssertion::sMessage.mLife, c.after);
    }
    // The message slot is shared by the whole process, and the last case leaves it at -1, a
    // message that would never expire.
    ZUTAssertion::sMessage.mLife = 0;
}

// The message slot as the program starts, taken while its statics are set
// up: the game's start-up (run by other tests of the same process) sets the
// device and the display time, and nothing sets them back.
const ZUTAssertion::TMessage kMessageAtStart = ZUTAssertion::sMessage;

TEST(Assertion, DefaultsAndSettings) {
    EXPECT_EQ(kMessageAtStart.mLife, 0);
    EXPECT_EQ(kMessageAtStart.mVisible, 1);
    EXPECT_EQ(kMessageAtStart.mDisplayTime, -1);
    EXPECT_EQ(kMessageAtStart.mDevice, 3);
    const ZUTAssertion::TMessage before = ZUTAssertion::sMessage;
    ZUTAssertion::create();
    EXPECT_EQ(ZUTAssertion::sMessage.mDisplayTime, before.mDisplayTime) << "creating sets nothing";
    EXPECT_EQ(ZUTAssertion::sMessage.mDevice, before.mDevice) << "creating sets nothing";
    ZUTAssertion::changeDisplayTime(120);
    ZUTAssertion::changeDevice(1);
    EXPECT_EQ(ZUTAssertion::sMessage.mDisplayTime, 120);
    EXPECT_EQ(ZUTAssertion::sMessage.mDevice, 1);
    ZUTAssertion::changeDisplayTime(before.mDisplayTime);
    ZUTAssertion::changeDevice(before.mDevice);
}

TEST(Assertion, DirectMessageDrawsAndKeepsTheTextColour) {
    // A uniform fill lets a comparison of the whole buffer reveal any pixel that was touched.
    std::vector<u16> pixels(64 * 48, 0x1234);
    ZUTDirectPrint direct;
    direct.changeFrameBuffer(pixels.data(), 64, 48);
    direct.setCharColor(TColor(10, 20, 30, 255));
    // The global is pointed at a local object, so the old pointer has to be put back before this
    // function returns.
    ZUTDirectPrint* saved = ZUTDirectPrint::sDirectPrint;
    ZUTDirectPrint::sDirectPrint = &direct;

    std::snprintf(ZUTAssertion::sMessage.mFileLine, 64, "a.cpp:1");
    std::snprintf(ZUTAssertion::sMessage.mText, 256, "boom");
    ZUTAssertion::sMessage.mLife = 3;  // too short to show
    ZUTAssertion::flushMessage();
    EXPECT_EQ(pixels, std::vector<u16>(64 * 48, 0x1234));

    ZUTAssertion::sMessage.mLife = 30;
    ZUTAssertion::flushMessage();
    EXPECT_NE(pixels, std::vector<u16>(64 * 48, 0x1234));
    // Drawing the message must leave the caller's text colour as it was set above.
    EXPECT_EQ(direct.getCharColor().toUInt32(), TColor(10, 20, 30, 255).toUInt32());

    ZUTDirectPrint::sDirectPrint = saved;
    ZUTAssertion::sMessage.mLife = 0;
}

}  // namespace
