// The display manager driven directly, with the GX back end recorded and the
// retrace hub faked: the frame cycle's first frame, the frame-buffer exchange
// tables for two and three buffers, frame pacing through the hub, the EFB
// clear quad and its alpha handling, and the hang diagnosis texts.
#include "gx_recording_backend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fake_hub.h"
#include "Kervane/ZKernel/ZFWDisplay.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "Kervane/ZUtility/ZUTXfb.h"
#include "heap_arena.h"
#include "sdk/gx_frame.h"

namespace {

// Drives the display manager against recorded GX draws and a faked retrace hub, with no window or
// real video. The fixture builds a heap and a video manager, then most tests create a display with
// make, set buffer indices or run begin and end calls, and compare the indices, the recorded draws
// or the hub's poll count. The managers, pacing, alarm list and poll count are static and shared
// by all tests, so setup resets the pacing, teardown destroys the managers, and poll checks
// measure a difference instead of a total.
class Display : public gx_test::GxRecording {
protected:
    void SetUp() override {
        GxRecording::SetUp();
        hub = std::make_unique<FakeHub>();
        arena = std::make_unique<heap_test::RootArena>(0x400000);
        // The child heap takes 3 MB of the 4 MB arena, so the root keeps room for its own
        // bookkeeping. It must exist before the managers are created, and make passes it on to the
        // display.
        system = ZKRExpHeap::create(0x300000, arena->root, false);
        ASSERT_NE(system, nullptr);
        system->becomeSystemHeap();
        ASSERT_NE(ZUTVideo::createManager(&GXNtsc480IntDf), nullptr);
        // Pacing is static and works without a display object, so the wait history of an earlier
        // test would otherwise carry over into this one.
        ZFWDisplay::resetPacing();
    }
    // The order matters: destroying a display waits on the hub, and the display was created on a
    // heap inside the arena, so both managers go before arena and hub. Tests that never made a
    // display, or already destroyed it, come through here too, so destroyManager has to accept
    // having nothing to destroy.
    void TearDown() override {
        ZFWDisplay::destroyManager();
        ZUTVideo::destroyManager();
        ZFWDisplay::sReadMetric = GXReadXfRasMetric;
        ZFWDisplay::sReadStatus = GXGetGPStatus;
        arena.reset();
        hub.reset();
        GxRecording::TearDown();
    }

    // Uses the createManager form without a render mode, so the mode set up on the video manager
    // stays. A failed creation is reported but still returned, because a fatal assertion cannot be
    // used in a function that returns a value.
    ZFWDisplay* make(ZUTXfb::EXfbNumber count, bool alpha = true) {
        ZFWDisplay* display = ZFWDisplay::createManager(system, count, alpha);
        EXPECT_NE(display, nullptr);
        EXPECT_EQ(ZFWDisplay::getManager(), display);
        // Forgets anything recorded during creation, so that draws() counts only what the test
        // itself causes.
        rec_ = gx_test::Recorder{};
        return display;
    }

    // Held by pointer so that TearDown decides when each one dies, instead of leaving it to member
    // destruction order.
    std::unique_ptr<FakeHub> hub;
    std::unique_ptr<heap_test::RootArena> arena;
    // Not owned: the heap lies inside the arena and the pointer is stale once the arena is reset.
    ZKRExpHeap* system = nullptr;
};

TEST_F(Display, FirstFrameDrawsWithoutExchangeAndTheSecondStartsTheBuffers) {
    ZFWDisplay* display = make(ZUTXfb::DoubleBuffer);
    ZUTXfb* xfb = display->getXfbManager();
    ASSERT_NE(xfb, nullptr);

    display->beginRender();
    EXPECT_TRUE(display->isDrawThisFrame());
    EXPECT_EQ(xfb->getDrawingXfbIndex(), -1);
    EXPECT_EQ(xfb->getDrawnXfbIndex(), -1);
    // Only the frame's own EFB clear was drawn.
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].verts.size(), 4u);

    // From here on the exchange runs: the old drawing index -1 becomes the drawn one, so there is
    // still no finished frame, and drawing starts in buffer 0.
    display->beginRender();
    EXPECT_EQ(xfb->getDrawingXfbIndex(), 0);
    EXPECT_EQ(xfb->getDrawnXfbIndex(), -1);
}

TEST_F(Display, CreationWithAModeSetsItOnTheVideoManagerAndKeepsOneDisplay) {
    ZFWDisplay* display = ZFWDisplay::createManager(&GXNtsc240Ds, system, ZUTXfb::DoubleBuffer, false);
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(ZUTVideo::getManager()->getRenderMode(), &GXNtsc240Ds);
    // A new display: black transparent clear, farthest depth, one retrace
    // per frame, every frame drawn, top and bottom copy clamp.
    EXPECT_EQ(display->getClearColor().r | display->getClearColor().g | display->getClearColor().b |
                  display->getClearColor().a,
              0);
    EXPECT_EQ(display->mClearZ, 0xFFFFFFu);
    EXPECT_EQ(display->mGamma, 0);
    EXPECT_EQ(display->mDrawDoneMethod, 0);
    EXPECT_EQ(display->getFrameRate(), 1);
    EXPECT_EQ(display->mTickRate, 0u);
    EXPECT_EQ(display->mCopyClamp, 3);
    EXPECT_EQ(display->mDrawInterval, 1);
    EXPECT_EQ(display->mSingleXfbIndex, 0);
    EXPECT_EQ(display->getFader(), nullptr);
    EXPECT_FALSE(display->isEnableAlpha());
    EXPECT_EQ(display->getXfbManager()->getBufferNum(), ZUTXfb::DoubleBuffer);
    // A second creation changes the mode again but returns the same display.
    EXPECT_EQ(ZFWDisplay::createManager(&GXNtsc480IntDf, system, ZUTXfb::TripleBuffer, true), display);
    // The mode is the only argument that takes effect the second time: three buffers with alpha
    // were asked for, yet the display keeps its two buffers and no alpha.
    EXPECT_EQ(ZUTVideo::getManager()->getRenderMode(), &GXNtsc480IntDf);
    EXPECT_FALSE(display->isEnableAlpha());
    EXPECT_EQ(display->getXfbManager()->getBufferNum(), ZUTXfb::DoubleBuffer);
}

// Counting calls from 1, a frame draws when its number is a multiple of the interval: with 2 the
// second and fourth draw, with 3 only the third.
TEST_F(Display, DrawIntervalPicksTheFramesThatDraw) {
    ZFWDisplay* display = make(ZUTXfb::DoubleBuffer);
    const struct {
        s32 interval;
        const char* drawn;  // one character per beginRender
    } cases[] = {{1, "1111"}, {2, "0101"}, {3, "0010"}};
    for (const auto& c : cases) {
        // Starts each interval at the same point; frames counted for the previous interval could
        // otherwise shift the pattern.
        display->mFrameCounter = 0;
        display->setDrawInterval(c.interval);
        std::string got;
        for (int i = 0; i < 4; i++) {
            display->beginRender();
            got += display->isDrawThisFrame() ? '1' : '0';
        }
        EXPECT_EQ(got, c.drawn) << "interval " << c.interval;
    }
}

// The first three values are the indices set before the exchange, the want values those expected
// after it; -1 means no buffer.
struct DoubleCase {
    s16 drawn, displaying, drawing;
    s16 wantDrawn, wantDrawing;
    bool dropped;  // the finished frame is thrown away (the EFB cleared)
};

class DisplayDouble : public Display, public ::testing::WithParamInterface<DoubleCase> {};

// With two buffers the exchange goes ahead only if the drawn buffer is already the displayed one.
// From drawn 0, displaying 0, drawing 1, buffer 1 becomes drawn and 0 is free to draw into. From
// drawn 1, displaying 0, buffer 1 still waits to be shown, so drawn stays 1 and the new frame is
// dropped.
TEST_P(DisplayDouble, Exchange) {
    const DoubleCase& c = GetParam();
    ZFWDisplay* display = make(ZUTXfb::DoubleBuffer);
    ZUTXfb* xfb = display->getXfbManager();
    xfb->setDrawnXfbIndex(c.drawn);
    xfb->setDisplayingXfbIndex(c.displaying);
    xfb->setDrawingXfbIndex(c.drawing);
    // Called directly, since beginRender draws an EFB clear of its own and would blur the draw
    // count that reveals a dropped frame.
    display->exchangeXfb_double();
    EXPECT_EQ(xfb->getDrawnXfbIndex(), c.wantDrawn);
    EXPECT_EQ(xfb->getDrawingXfbIndex(), c.wantDrawing);
    EXPECT_EQ(draws().size(), c.dropped ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayDouble,
                         ::testing::Values(DoubleCase{0, 0, 1, 1, 0, false},    // copy 1, draw into 0
                                           DoubleCase{1, 1, 0, 0, 1, false},    // copy 0, draw into 1
                                           DoubleCase{-1, -1, -1, -1, 0, false},  // nothing drawn yet
                                           DoubleCase{1, 0, 0, 1, 0, true},     // 1 not shown yet
                                           DoubleCase{1, 0, -1, 1, 0, true}));  // dropped, drawing starts at 0

struct TripleCase {
    s16 drawing, displaying;
    s16 wantDrawing;
};

class DisplayTriple : public Display, public ::testing::WithParamInterface<TripleCase> {};

// The next buffer is the one after the drawing index, modulo 3, moved on once more if it is being
// displayed. From drawing 1 with 2 displayed, 2 is skipped and 0 is used; from -1 with 0
// displayed, the result is 1.
TEST_P(DisplayTriple, NextDrawingSkipsTheDisplayedBuffer) {
    const TripleCase& c = GetParam();
    ZFWDisplay* display = make(ZUTXfb::TripleBuffer);
    ZUTXfb* xfb = display->getXfbManager();
    xfb->setDrawingXfbIndex(c.drawing);
    xfb->setDisplayingXfbIndex(c.displaying);
    display->exchangeXfb_triple();
    // Unlike with two buffers, the finished frame is never held back here: whatever was being
    // drawn becomes the drawn one, even -1.
    EXPECT_EQ(xfb->getDrawnXfbIndex(), c.drawing);
    EXPECT_EQ(xfb->getDrawingXfbIndex(), c.wantDrawing);
}

INSTANTIATE_TEST_SUITE_P(Cases, DisplayTriple,
                         ::testing::Values(TripleCase{1, 2, 0}, TripleCase{0, 1, 2}, TripleCase{0, 2, 1},
                                           TripleCase{2, 0, 1}, TripleCase{2, 1, 0}, TripleCase{-1, 0, 1},
                                           TripleCase{-1, -1, 0}));

TEST_F(Display, SingleBufferFrameIsMarkedDrawnAtItsEnd) {
    ZFWDisplay* display = make(ZUTXfb::SingleBuffer);
    ZUTXfb* xfb = display->getXfbManager();
    display->beginRender();
    // The first beginRender skips the exchange, so it takes a second one to set the drawing flag
    // and index.
    display->beginRender();
    EXPECT_EQ(xfb->getSDrawingFlag(), 1);
    EXPECT_EQ(xfb->getDrawingXfbIndex(), 0);
    display->endRender();
    EXPECT_EQ(xfb->getDrawnXfbIndex(), 0);
    display->endFrame();
}

// The copy callback runs right before each display copy: for two buffers
// when a finished frame goes out at the start of the next, for three at the
// end of the frame itself, for one never (the video manager copies).
struct CopyCase {
    ZUTXfb::EXfbNumber count;
    int copies;  // after begin, begin, end, begin, end
};

class DisplayCopy : public Display, public ::testing::WithParamInterface<CopyCase> {};

// With two buffers the second begin has no finished frame to copy, so only the third begin copies:
// 1. With three, each of the two frame ends copies: 2.
TEST_P(DisplayCopy, CallbackRunsBeforeEachDisplayCopy) {
    // Static so that the callback can count without capturing anything; it keeps its value between
    // parameters and is therefore zeroed first.
    static int copies;
    copies = 0;
    ZFWDisplay* display = make(GetParam().count);
    display->setCopyCallback([](ZUTXfb* xfb) {
        EXPECT_EQ(xfb, ZUTXfb::getManager());
        copies++;
    });
    display->beginRender();
    display->beginRender();
    display->endRender();
    display->endFrame();
    display->beginRender();
    display->endRender();
    display->endFrame();
    EXPECT_EQ(copies, GetParam().copies);
}

INSTANTIATE_TEST_SUITE_P(Counts, DisplayCopy,
                         ::testing::Values(CopyCase{ZUTXfb::SingleBuffer, 0}, CopyCase{ZUTXfb::DoubleBuffer, 1},
                                           CopyCase{ZUTXfb::TripleBuffer, 2}));

struct PaceCase {
    // Retraces per frame; 0 paces like 1.
    u16 frameRate;
    int hubCalls;  // per wait once pacing has started
};

class DisplayPace : public Display, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(DisplayPace, EachWaitRunsTheHubOncePerRetrace) {
    const PaceCase& c = GetParam();
    // This wait only starts the pacing and is left out of the count, as its number of polls may
    // differ from the steady rate.
    ZFWDisplay::waitForTick(0, c.frameRate);
    for (int frame = 0; frame < 3; frame++) {
        const int before = FakeHub::polls;
        ZFWDisplay::waitForTick(0, c.frameRate);
        EXPECT_EQ(FakeHub::polls - before, c.hubCalls) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, DisplayPace,
                         ::testing::Values(PaceCase{0, 1}, PaceCase{1, 1}, PaceCase{2, 2}, PaceCase{3, 3}));

TEST_F(Display, WaitEndsWhenTheHubStopsCountingRetraces) {
    // Every poll reports a quit, so the retrace count never moves.
    FakeHub::on_poll = [] { FakeHub::quit_at_poll = FakeHub::polls; };
    ZFWDisplay::waitForTick(0, 2);
    const int before = FakeHub::polls;
    ZFWDisplay::waitForTick(0, 2);
    // An upper bound is enough: the point is that a wait for two retraces ends although none is
    // ever counted.
    EXPECT_LE(FakeHub::polls - before, 3);
}

TEST_F(Display, SleepsAndTickPacingReturnWithNoAlarmLeftListed) {
    // One thousandth of the timer clock is one millisecond.
    ZFWDisplay::threadSleep(OS_TIMER_CLOCK / 1000);
    EXPECT_EQ(ZFWAlarm::sList.getNumLinks(), 0u);
    ZFWDisplay::ZFWDrawDoneAlarm();
    EXPECT_EQ(ZFWAlarm::sList.getNumLinks(), 0u);
    // Tick pacing on a clock that may stand still still returns.
    ZFWDisplay::waitForTick(OS_TIMER_CLOCK / 1000, 1);
    ZFWDisplay::waitForTick(OS_TIMER_CLOCK / 1000, 1);
    EXPECT_EQ(ZFWAlarm::sList.getNumLinks(), 0u);
}

// Retrace pacing and tick pacing exclude each other, so setting a frame rate must bring the tick
// rate of 1000 back to 0. A new display has no fader, and both fade calls then report success.
TEST_F(Display, SetFrameRateLeavesTickPacingAndFadesPassWithoutAFader) {
    ZFWDisplay* display = make(ZUTXfb::DoubleBuffer);
    display->setTickRate(1000);
    display->setFrameRate(2);
    EXPECT_EQ(display->getFrameRate(), 2);
    EXPECT_EQ(display->mTickRate, 0u);
    EXPECT_TRUE(display->startFadeIn(10));
    EXPECT_TRUE(display->startFadeOut(10));
}

TEST_F(Display, DestroyWaitsTwoFramesAndFreesTheBuffers) {
    make(ZUTXfb::DoubleBuffer);
    ASSERT_NE(ZUTXfb::getManager(), nullptr);
    // Taken after creation, so that only the polls made by the destruction are counted, one for
    // each frame waited.
    const int before = FakeHub::polls;
    ZFWDisplay::destroyManager();
    EXPECT_EQ(FakeHub::polls - before, 2);
    EXPECT_EQ(ZFWDisplay::getManager(), nullptr);
    EXPECT_EQ(ZUTXfb::getManager(), nullptr);
}

TEST_F(Display, ClearQuadCoversTheRectangleInTheColourWithDepthWritesAndNoBlending) {
    ZFWDisplay* display = make(ZUTXfb::DoubleBuffer);
    display->clearEfb(10, 20, 100, 50, GXColor{51, 102, 153, 204});
    ASSERT_EQ(draws().size(), 1u);
    const gx_test::Draw& d = draws()[0];
    EXPECT_EQ(d.prim, PC_GFX_PRIM_QUADS);
    ASSERT_EQ(d.verts.size(), 4u);
    // The third and fourth arguments are a width and a height, not a second corner: 10 + 100 = 110
    // and 20 + 50 = 70. The corners run round the rectangle from the top left.
    const f32 corners[4][2] = {{10, 20}, {110, 20}, {110, 70}, {10, 70}};
    for (int i = 0; i < 4; i++) {
        EXPECT_FLOAT_EQ(d.verts[i].position[0], corners[i][0]) << i;
        EXPECT_FLOAT_EQ(d.verts[i].position[1], corners[i][1]) << i;
    }
    // The clear colour reaches the TEV register as fractions of 255: 51 / 255 = 0.2 up to 204 /
    // 255 = 0.8.
    EXPECT_FLOAT_EQ(d.tev_reg[1][0], 0.2f);
    EXPECT_FLOAT_EQ(d.tev_reg[1][1], 0.4f);
    EXPECT_FLOAT_EQ(d.tev_reg[1][2], 0.6f);
    EXPECT_FLOAT_EQ(d.tev_reg[1][3], 0.8f);
    EXPECT_EQ(d.state.blend_enabled, 0);
    // Always passing while writing depth lets the clear replace whatever depth the EFB holds, even
    // a nearer one.
    EXPECT_EQ(d.state.depth_func, PC_GFX_CMP_ALWAYS);
    EXPECT_EQ(d.state.depth_write, 1);
}

class DisplayAlpha : public Display, public ::testing::WithParamInterface<bool> {};

TEST_P(DisplayAlpha, ClearWritesAlphaOnlyWhenTheDisplayKeepsIt) {
    const bool alpha = GetParam();
    ZFWDisplay* display = make(ZUTXfb::DoubleBuffer, alpha);
    // Starting with alpha writes off shows that the clear switches them on by itself when the
    // display keeps alpha.
    GXSetAlphaUpdate(GX_FALSE);
    display->clearEfb(GXColor{0, 0, 0, 0});
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].state.alpha_write, alpha ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, DisplayAlpha, ::testing::Bool());

// Two samples of four counters plus two idle flags give the six digits. In these cases they stand
// for read idle, command idle, counter 1 unchanged, counter 0 unchanged, counter 3 changed and
// counter 2 changed. From {1, 1, 1, 1} to {2, 1, 1, 2} with both idle this gives 1 1 1 0 1 0.
struct HangCase {
    u32 first[4];
    u32 second[4];
    bool readIdle, cmdIdle;
    const char* text;
};

class GpHang : public ::testing::TestWithParam<HangCase> {};

// The description depends only on its arguments and goes into the caller's buffer, so no display,
// heap or recorded GX is needed.
TEST_P(GpHang, Diagnosis) {
    const HangCase& c = GetParam();
    char out[128];
    ZFWDisplay::describeGpHang(c.first, c.second, c.readIdle, c.cmdIdle, out, sizeof out);
    EXPECT_STREQ(out, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    States, GpHang,
    ::testing::Values(
        HangCase{{1, 1, 1, 1}, {2, 1, 1, 2}, true, true, "GP status 111010 --> GP hang due to XF stall bug.\n"},
        HangCase{{1, 1, 1, 1}, {1, 2, 1, 2}, true, true, "GP status 110110 --> GP hang due to unterminated primitive.\n"},
        HangCase{{1, 1, 1, 1}, {1, 1, 1, 2}, true, false, "GP status 101110 --> GP hang due to illegal instruction.\n"},
        HangCase{{1, 1, 1, 1}, {1, 1, 2, 2}, true, true,
                 "GP status 111111 --> GP appears to be not hung (waiting for input).\n"},
        HangCase{{1, 1, 1, 1}, {1, 1, 1, 2}, true, true, "GP status 111110 --> GP is in unknown state.\n"},
        HangCase{{1, 1, 1, 1}, {2, 1, 1, 1}, true, true, "GP status 111000 --> GP is in unknown state.\n"},
        HangCase{{0, 0, 0, 0}, {0, 0, 0, 0}, true, true, "GP status 111100 --> GP is in unknown state.\n"}));

TEST(GpHangReport, ReadsTheCountersTwiceAndReportsOnTheTerminal) {
    static int reads;
    reads = 0;
    // Between the two reads the second counter goes from 1 to 2 and the fourth from 10 to 20 while
    // the others stand still, which with both idle flags set gives 110110.
    ZFWDisplay::sReadMetric = [](u32* a, u32* b, u32* c, u32* d) {
        reads++;
        *a = 5;
        *b = reads == 1 ? 1 : 2;  // the second counter moves
        *c = 7;
        *d = static_cast<u32>(reads * 10);
    };
    ZFWDisplay::sReadStatus = [](GXBool* over, GXBool* under, GXBool* readIdle, GXBool* cmdIdle, GXBool* brk) {
        *over = *under = *brk = 0;
        *readIdle = 1;
        *cmdIdle = 1;
    };
    const std::string out = heap_test::captureText([] { ZFWDisplay::diagnoseGpHang(); });
    // There is no fixture here to put the static hooks back, so the test does it itself, before
    // the checks.
    ZFWDisplay::sReadMetric = GXReadXfRasMetric;
    ZFWDisplay::sReadStatus = GXGetGPStatus;
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(out, "GP status 110110 --> GP hang due to unterminated primitive.\n");
}

}  // namespace
