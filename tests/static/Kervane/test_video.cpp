// The video manager: creation and its passes through the frame hub, blanking
// after a TV-mode change, the retrace procedures (called directly, since the
// video interface here keeps them without calling them) and the draw-done
// hand-shake.
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "Kervane/ZUtility/ZUTXfb.h"

#include "fake_hub.h"
#include "heap_arena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace {

using heap_test::RootArena;

class Video : public ::testing::Test {
protected:
    void TearDown() override {
        ZUTVideo::destroyManager();
        ZUTXfb::destroyManager();
        ZUTVideo::frameBuffer = nullptr;
        ZUTVideo::sDrawWaiting = 0;
    }

    // A manager over the 480-line interlaced mode with the start-up black
    // retraces already run, and an XFB manager of `count` buffers.
    ZUTVideo* readyVideo(ZUTXfb::EXfbNumber count) {
        ZUTVideo* video = ZUTVideo::createManager(&GXNtsc480IntDf);
        EXPECT_NE(video, nullptr);
        xfb = ZUTXfb::createManager(&GXNtsc480IntDf, arena.root, count);
        ZUTVideo::preRetraceProc(0);
        ZUTVideo::preRetraceProc(0);
        EXPECT_EQ(video->mSetBlack, 0);
        return video;
    }

    FakeHub hub;
    RootArena arena{0x200000};
    ZUTXfb* xfb = nullptr;
};

TEST_F(Video, CreationStartsBlackAndPassesTheHubTwice) {
    ZUTVideo* video = ZUTVideo::createManager(&GXNtsc480IntDf);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(ZUTGetVideoManager(), video);
    EXPECT_EQ(FakeHub::polls, 2);
    EXPECT_EQ(video->mSetBlack, 1);
    EXPECT_EQ(video->mSetBlackWaiting, 2);
    EXPECT_EQ(ZUTVideo::getVideoInterval(), 670000u);
    EXPECT_EQ(video->getRenderMode(), &GXNtsc480IntDf);
    u16 w = 0, h = 0;
    video->getBounds(w, h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(video->getFbWidth(), 640);
    EXPECT_EQ(video->getEfbHeight(), 480);
    EXPECT_FALSE(video->isAntiAliasing());
    EXPECT_EQ(video->getSamplePattern(), GXNtsc480IntDf.sample_pattern);
    EXPECT_EQ(video->getVFilter(), GXNtsc480IntDf.vfilter);

    // Later calls hand back the same manager and change nothing.
    EXPECT_EQ(ZUTVideo::createManager(&GXNtsc240Ds), video);
    EXPECT_EQ(video->getRenderMode(), &GXNtsc480IntDf);
    EXPECT_EQ(FakeHub::polls, 2);
}

TEST_F(Video, RenderModeChangeBlanksOnlyForANewTvMode) {
    struct Case {
        const GXRenderModeObj* mode;
        int blackRetraces;  // 0: no blanking
    };
    const Case cases[] = {
        {&GXNtsc480IntDf, 0},
        {&GXNtsc240IntDf, 0},  // same TV mode, other sizes
        {&GXNtsc240Ds, 4},
        {&GXNtsc480Prog, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode->viTVmode * 100 + c.mode->efbHeight);
        ZUTVideo* video = readyVideo(ZUTXfb::DoubleBuffer);
        xfb->setDrawnXfbIndex(1);
        const int polls = FakeHub::polls;

        video->setRenderMode(c.mode);
        EXPECT_EQ(video->getRenderMode(), c.mode);
        EXPECT_EQ(FakeHub::polls - polls, c.blackRetraces ? 2 : 0);
        for (int i = 0; i < c.blackRetraces; i++) {
            EXPECT_EQ(video->mSetBlack, 1) << "retrace " << i;
            ZUTVideo::preRetraceProc(0);
            EXPECT_EQ(video->mSetBlackWaiting, c.blackRetraces - 1 - i);
            EXPECT_EQ(ZUTVideo::frameBuffer, nullptr) << "shown during blanking";
        }
        EXPECT_EQ(video->mSetBlack, 0);
        ZUTVideo::preRetraceProc(0);
        EXPECT_EQ(ZUTVideo::frameBuffer, xfb->getXfb(1));

        TearDown();
    }
}

TEST_F(Video, TwoBuffersShowTheDrawnOneUnlessADrawIsPending) {
    readyVideo(ZUTXfb::DoubleBuffer);
    // Nothing drawn yet: black, nothing displayed.
    ZUTVideo::preRetraceProc(0);
    EXPECT_EQ(xfb->getDisplayingXfbIndex(), -1);
    EXPECT_EQ(ZUTVideo::frameBuffer, nullptr);

    xfb->setDrawnXfbIndex(0);
    ZUTVideo::preRetraceProc(0);
    EXPECT_EQ(xfb->getDisplayingXfbIndex(), 0);
    EXPECT_EQ(xfb->getDisplayingXfb(), xfb->getXfb(0));
    EXPECT_EQ(ZUTVideo::frameBuffer, xfb->getXfb(0));

    // A pending draw-done holds the old picture.
    ZUTVideo::getManager()->drawDoneStart();
    EXPECT_EQ(ZUTVideo::sDrawWaiting, 1);
    xfb->setDrawnXfbIndex(1);
    ZUTVideo::preRetraceProc(0);
    EXPECT_EQ(xfb->getDisplayingXfbIndex(), 0);

    ZUTVideo::drawDoneCallback();
    EXPECT_EQ(ZUTVideo::sDrawWaiting, 0);
    ZUTVideo::preRetraceProc(0);
    EXPECT_EQ(xfb->getDisplayingXfbIndex(), 1);
    EXPECT_EQ(ZUTVideo::frameBuffer, xfb->getXfb(1));

    // dummyNoDrawWait also lifts the wait.
    ZUTVideo::getManager()->drawDoneStart();
    ZUTVideo::getManager()->dummyNoDrawWait();
    EXPECT_EQ(ZUTVideo::sDrawWaiting, 0);
}

TEST_F(Video, DirectPrintFollowsTheDisplayedBuffer) {
    ZUTDirectPrint* print = ZUTDirectPrint::start();
    ASSERT_NE(print, nullptr);
    readyVideo(ZUTXfb::DoubleBuffer);
    xfb->setDrawnXfbIndex(1);
    ZUTVideo::preRetraceProc(0);  // shows buffer 1
    ZUTVideo::preRetraceProc(0);  // the next retrace points the print at it
    EXPECT_EQ(print->getFrameBuffer(), xfb->getXfb(1));
    EXPECT_EQ(print->getWidth(), 640);
    EXPECT_EQ(print->getHeight(), 480);
    print->changeFrameBuffer(nullptr, 0, 0);
}

TEST_F(Video, FreedBuffersAreNotRememberedAsDisplayed) {
    ZUTDirectPrint* print = ZUTDirectPrint::start();
    ASSERT_NE(print, nullptr);
    readyVideo(ZUTXfb::DoubleBuffer);
    xfb->setDrawnXfbIndex(1);
    ZUTVideo::preRetraceProc(0);
    ASSERT_EQ(ZUTVideo::frameBuffer, xfb->getXfb(1));

    // A buffer of another owner stays remembered when a manager goes...
    static u8 foreign[64];
    {
        ZUTXfb other(&GXNtsc240Ds, arena.root, ZUTXfb::SingleBuffer);
        ZUTVideo::frameBuffer = foreign;
    }
    EXPECT_EQ(ZUTVideo::frameBuffer, foreign);
    ZUTVideo::frameBuffer = xfb->getXfb(1);

    // ...but the manager's own shown buffer is forgotten with it, so the
    // next retrace under a new manager does not aim the print at freed
    // memory.
    ZUTXfb::destroyManager();
    EXPECT_EQ(ZUTVideo::frameBuffer, nullptr);
    print->changeFrameBuffer(nullptr, 0, 0);
    xfb = ZUTXfb::createManager(&GXNtsc480IntDf, arena.root, ZUTXfb::DoubleBuffer);
    ASSERT_NE(xfb, nullptr);
    ZUTVideo::preRetraceProc(0);
    EXPECT_EQ(print->getFrameBuffer(), nullptr);
}

TEST_F(Video, OneBufferCopiesOnlyOnceTheDrawIsDone) {
    readyVideo(ZUTXfb::SingleBuffer);
    xfb->setDrawnXfbIndex(0);
    // 99 after creation, then 1 while drawing: no copy.
    for (s32 flag : {99, 1, 2}) {
        xfb->setSDrawingFlag(flag);
        ZUTVideo::preRetraceProc(0);
        EXPECT_EQ(xfb->getDisplayingXfbIndex(), -1) << flag;
        EXPECT_EQ(xfb->getSDrawingFlag(), flag);
    }
    // The draw-done callback ends the drawing state...
    xfb->setSDrawingFlag(1);
    ZUTVideo::drawDoneCallback();
    EXPECT_EQ(xfb->getSDrawingFlag(), 0);
    // ...and the next retrace copies and shows the buffer.
    ZUTVideo::preRetraceProc(0);
    EXPECT_EQ(xfb->getDisplayingXfbIndex(), 0);
    EXPECT_EQ(xfb->getSDrawingFlag(), 2);
    EXPECT_EQ(ZUTVideo::frameBuffer, xfb->getXfb(0));
}

TEST_F(Video, WithoutBuffersTheRetraceOnlyMeasuresTheInterval) {
    ZUTVideo* video = ZUTVideo::createManager(&GXNtsc480IntDf);
    ASSERT_NE(video, nullptr);
    std::vector<u32> seen;
    static std::vector<u32>* s_seen;
    s_seen = &seen;
    video->mPreRetraceCallback = [](u32 count) { s_seen->push_back(count); };
    ZUTVideo::sVideoLastTick = static_cast<u32>(OSGetTick()) - 5000;
    ZUTVideo::preRetraceProc(17);
    EXPECT_EQ(seen, std::vector<u32>{17});
    EXPECT_GE(ZUTVideo::getVideoInterval(), 5000u);
    EXPECT_LT(ZUTVideo::getVideoInterval(), 670000u);
    // No XFB manager: the blanking countdown is left alone.
    EXPECT_EQ(video->mSetBlackWaiting, 2);
}

TEST_F(Video, PostRetraceQueuesTheCountAndDropsItWhenFull) {
    ZUTVideo* video = ZUTVideo::createManager(&GXNtsc480IntDf);
    ASSERT_NE(video, nullptr);
    static int s_calls;
    s_calls = 0;
    video->mPostRetraceCallback = [](u32) { s_calls++; };
    const u32 first = VIGetRetraceCount();
    ZUTVideo::postRetraceProc(0);
    VIWaitForRetrace();
    ZUTVideo::postRetraceProc(0);  // queue of one: dropped
    EXPECT_EQ(s_calls, 2);

    OSMessage msg = nullptr;
    ASSERT_TRUE(OSReceiveMessage(video->getMessageQueue(), &msg, OS_MESSAGE_NOBLOCK));
    EXPECT_EQ(static_cast<u32>(reinterpret_cast<uintptr_t>(msg)), first);
    EXPECT_FALSE(OSReceiveMessage(video->getMessageQueue(), &msg, OS_MESSAGE_NOBLOCK));
}

TEST_F(Video, AMissingModeNeverLeavesTheManagerWithout) {
    ZUTVideo* video = ZUTVideo::createManager(nullptr);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->getRenderMode(), &GXNtsc480IntDf);
    video->setRenderMode(&GXNtsc240Ds);
    const int polls = FakeHub::polls;
    const s32 waiting = video->mSetBlackWaiting;
    video->setRenderMode(nullptr);
    EXPECT_EQ(video->getRenderMode(), &GXNtsc240Ds);
    EXPECT_EQ(video->getEfbHeight(), 240);
    EXPECT_EQ(FakeHub::polls, polls);
    EXPECT_EQ(video->mSetBlackWaiting, waiting);
}

TEST(RenderModes, StandardModesDescribeTheirTimingAndSizes) {
    struct Case {
        const char* name;
        const GXRenderModeObj* mode;
        u32 tvMode;
        u16 lines;  // EFB and XFB
        u32 xfbMode;
    };
    const Case cases[] = {
        {"240Ds", &GXNtsc240Ds, PC_VI_TVMODE_NTSC_DS, 240, PC_VI_XFBMODE_SF},
        {"240IntDf", &GXNtsc240IntDf, PC_VI_TVMODE_NTSC_INT, 240, PC_VI_XFBMODE_DF},
        {"240Prog", &GXNtsc240Prog, PC_VI_TVMODE_NTSC_PROG, 240, PC_VI_XFBMODE_SF},
        {"480IntDf", &GXNtsc480IntDf, PC_VI_TVMODE_NTSC_INT, 480, PC_VI_XFBMODE_DF},
        {"480Prog", &GXNtsc480Prog, PC_VI_TVMODE_NTSC_PROG, 480, PC_VI_XFBMODE_SF},
    };
    EXPECT_EQ(PC_VI_TVMODE_NTSC_INT, 0);
    EXPECT_EQ(PC_VI_TVMODE_NTSC_DS, 1);
    EXPECT_EQ(PC_VI_TVMODE_NTSC_PROG, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GXRenderModeObj& m = *c.mode;
        EXPECT_EQ(m.viTVmode, c.tvMode);
        EXPECT_EQ(m.fbWidth, 640);
        EXPECT_EQ(m.efbHeight, c.lines);
        EXPECT_EQ(m.xfbHeight, c.lines);
        EXPECT_EQ(m.xFBmode, c.xfbMode);
        EXPECT_EQ(m.aa, 0);
        // The picture fits the screen area it is shown in.
        EXPECT_LE(m.viXOrigin + m.viWidth, 720);
        EXPECT_GE(m.viWidth, m.fbWidth);
        // Sample positions lie inside the 12 x 12 sub-pixel grid, and the
        // copy filter's weights add up to one (64ths) so the copy keeps the
        // picture's brightness.
        for (const auto& sample : m.sample_pattern) {
            EXPECT_LT(sample[0], 12);
            EXPECT_LT(sample[1], 12);
        }
        int weight = 0;
        for (u8 v : m.vfilter) weight += v;
        EXPECT_EQ(weight, 64);
        // A frame buffer for the mode is lines x width x 2 bytes.
        EXPECT_EQ(ZUTXfb::accumeXfbSize(&m), c.lines * 640u * 2u);
    }
}

// The record keeps the SDK's field order and natural packing; a field moved
// or resized shows here.
static_assert(offsetof(GXRenderModeObj, fbWidth) == 4);
static_assert(offsetof(GXRenderModeObj, viHeight) == 16);
static_assert(offsetof(GXRenderModeObj, xFBmode) == 20);
static_assert(offsetof(GXRenderModeObj, field_rendering) == 24);
static_assert(offsetof(GXRenderModeObj, sample_pattern) == 26);
static_assert(offsetof(GXRenderModeObj, vfilter) == 50);
static_assert(sizeof(GXRenderModeObj) == 60);

void sentinelRetrace(u32) {}

TEST_F(Video, DestructionRestoresTheEarlierRetraceCallbacks) {
    VISetPreRetraceCallback(sentinelRetrace);
    VISetPostRetraceCallback(sentinelRetrace);
    ZUTVideo* video = ZUTVideo::createManager(&GXNtsc480IntDf);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->mPreviousPreRetraceCallback, sentinelRetrace);
    EXPECT_EQ(VISetPreRetraceCallback(ZUTVideo::preRetraceProc), ZUTVideo::preRetraceProc);
    ZUTVideo::destroyManager();
    EXPECT_EQ(ZUTGetVideoManager(), nullptr);
    EXPECT_EQ(VISetPreRetraceCallback(nullptr), sentinelRetrace);
    EXPECT_EQ(VISetPostRetraceCallback(nullptr), sentinelRetrace);
    // The procedures do nothing once the manager is gone.
    ZUTVideo::preRetraceProc(0);
    ZUTVideo::postRetraceProc(0);
}

}  // namespace
