// The process-bar overlay: layout from the EFB height, timers and their peak
// hold, the meter scale, and what one draw sends to the recording GX back
// end; the heap bar's memory map stays in range whatever the addresses.
#include "gx_recording_backend.h"

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/Z2DGrafContext.h"
#include "Kervane/ZUtility/ZUTProcBar.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "sdk/os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

using gx_test::GxRecording;

namespace {

// Creates the manager for one test and removes it after.
struct BarScope {
    BarScope() : bar(ZUTProcBar::create()) {}
    ~BarScope() { ZUTProcBar::destroy(); }
    ZUTProcBar* bar;
};

TEST(ProcBar, SingletonAndVisibility) {
    BarScope s;
    ASSERT_NE(s.bar, nullptr);
    EXPECT_EQ(ZUTProcBar::create(), s.bar);
    EXPECT_EQ(ZUTProcBar::getManager(), s.bar);
    EXPECT_TRUE(s.bar->isVisible());
    EXPECT_TRUE(s.bar->isVisibleHeapBar());
    ZUTEnableProcessBar(false);
    EXPECT_FALSE(s.bar->isVisible());
    ZUTEnableProcessBar(true);
    EXPECT_TRUE(s.bar->isVisible());
    s.bar->setVisibleHeapBar(false);
    EXPECT_FALSE(s.bar->isVisibleHeapBar());
    ZUTProcBar::destroy();
    EXPECT_EQ(ZUTProcBar::getManager(), nullptr);
    ZUTEnableProcessBar(true);  // no manager: nothing to do
    s.bar = ZUTProcBar::create();
}

// Short frames get thin bars near the bottom; without a video manager the
// EFB is taken as 480 lines.
TEST(ProcBar, LayoutFollowsTheEfbHeight) {
    struct Case {
        const char* name;
        const GXRenderModeObj* mode;
        s32 bar_width, y, user_y;
    } cases[] = {
        {"no video manager", nullptr, 2, 440, 410},
        {"480 lines", &GXNtsc480IntDf, 2, 440, 410},
        {"240 lines", &GXNtsc240Ds, 1, 220, 205},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode) {
            ASSERT_NE(ZUTVideo::createManager(c.mode), nullptr);
        }
        {
            BarScope s;
            EXPECT_EQ(s.bar->mParams.mBarWidth, c.bar_width);
            EXPECT_EQ(s.bar->mParams.mPosX, 39);
            EXPECT_EQ(s.bar->mParams.mPosY, c.y);
            EXPECT_EQ(s.bar->mParams.mUserPosition, c.user_y);
            EXPECT_EQ(s.bar->mParams.mWidth, 562);
            EXPECT_EQ(s.bar->mLayout, 1);
        }
        ZUTVideo::destroyManager();
    }
}

TEST(ProcBar, ClearRestartsTimersAndRates) {
    BarScope s;
    ZUTProcBar::oneFrameRate = 3;
    ZUTProcBar::oneFrameRateUser = 4;
    s.bar->setCostFrame(5);
    s.bar->clear();
    EXPECT_EQ(s.bar->mCostFrame, 0);
    EXPECT_FLOAT_EQ(ZUTProcBar::oneFrameRate, 8);
    EXPECT_FLOAT_EQ(ZUTProcBar::oneFrameRateUser, 10);
    EXPECT_EQ(s.bar->mWholeLoop.mR, 255);
    EXPECT_EQ(s.bar->mWholeLoop.mG, 129);
    EXPECT_EQ(s.bar->mWholeLoop.mB, 30);
}

TEST(ProcBar, TimerMeasuresMicrosecondsAndAtLeastOne) {
    ZUTProcBar::CTime t;
    t.start(1, 2, 3);
    t.end();
    EXPECT_GE(t.mCost, 1u);

    // Started 2 ms of timer ticks ago (the subtraction may wrap the 32-bit
    // tick, which the timer must survive).
    t.start(1, 2, 3);
    t.mStartTick -= static_cast<u32>(OSMillisecondsToTicks(2));
    t.end();
    EXPECT_GE(t.mCost, 2000u);
    EXPECT_LT(t.mCost, 2000u + 500000u);
    EXPECT_EQ(t.calcBarSize(160, 16666), static_cast<int>(160LL * t.mCost / 16666));
    EXPECT_EQ(t.calcBarSize(160, 0), 0);
}

TEST(ProcBar, PeakHoldsSixteenFramesThenFollowsTheCost) {
    ZUTProcBar::CTime t;
    t.mCost = 100;
    t.accumePeek();
    EXPECT_EQ(t.mPeak, 100u);
    t.mCost = 40;
    for (int frame = 1; frame <= 15; frame++) {
        t.accumePeek();
        EXPECT_EQ(t.mPeak, 100u) << frame;
    }
    t.accumePeek();
    EXPECT_EQ(t.mPeak, 40u);
    EXPECT_EQ(t.mPeakHold, 0u);
    // A cost that reaches the peak takes it over at once.
    t.mCost = 70;
    t.accumePeek();
    EXPECT_EQ(t.mPeak, 70u);
}

TEST(ProcBar, MeterScaleFollowsTheCost) {
    struct Case {
        const char* name;
        u32 cost;
        f32 rate;
        int grow;
        f32 want_rate;
        int want_grow;
    } cases[] = {
        // 60000 us draws 72 px per unit of rate: 7.3 is the first that fits
        // in 562 - 30.
        {"too long: lowered in 0.1 steps", 60000, 8, 3, 7.3f, 3},
        {"far too long: stops at 1", 10000000, 8, 0, 1, 0},
        {"fits: only counts", 5000, 8, 3, 8, 4},
        {"at the maximum the counter restarts", 0, 10, 20, 10, 0},
        {"close below the maximum snaps to it", 0, 9.85f, 5, 10, 5},
        {"after 30 quiet frames it grows while there is room", 60000, 6, 29, 7.0f, 30},
        {"a cost of 0 grows to the maximum and stops", 0, 2, 29, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarScope s;
        f32 rate = c.rate;
        int grow = c.grow;
        s.bar->adjustMeterLength(c.cost, &rate, 1, 10, &grow);
        EXPECT_NEAR(rate, c.want_rate, 1e-4);
        EXPECT_EQ(grow, c.want_grow);
    }
}

TEST(ProcBar, HeapMapStaysOnThePanel) {
    BarScope s;
    const u32 saved = ZKRHeap::mMemorySize;
    ZKRHeap::mMemorySize = 0;
    EXPECT_EQ(s.bar->addrToXPos(reinterpret_cast<void*>(uintptr_t{0x80100000})), 0);
    EXPECT_EQ(s.bar->byteToXLen(0x100000), 0);

    ZKRHeap::mMemorySize = 24 * 1024 * 1024;
    struct Case {
        uintptr_t addr;
        int x;
    } cases[] = {
        {0x80000000u, 0},
        {0x80000000u + 12 * 1024 * 1024, 281},
        {0x81800000u, 562},
        {0x10000u, 0},                        // below the map
        {uintptr_t{0x7FFF12345678ull}, 562},  // a host address far above
    };
    for (const Case& c : cases) EXPECT_EQ(s.bar->addrToXPos(reinterpret_cast<void*>(c.addr)), c.x) << c.addr;
    EXPECT_EQ(s.bar->byteToXLen(6 * 1024 * 1024), 140);
    EXPECT_EQ(s.bar->byteToXLen(0xFFFFFFFFu), 562);
    ZKRHeap::mMemorySize = saved;
}

class ProcBarDraw : public GxRecording {
protected:
    void SetUp() override {
        GxRecording::SetUp();
        bar_ = ZUTProcBar::create();
        ASSERT_NE(bar_, nullptr);
        bar_->clear();
        ZUTProcBar::sGrowCounter = 0;
        ZUTProcBar::sGrowCounterUser = 0;
        bar_->setVisibleHeapBar(false);
        Z2DOrthoGraph(0, 0, 640, 480, -1, 1).setPort();
        rec_.draws.clear();
    }
    void TearDown() override {
        ZUTProcBar::destroy();
        GxRecording::TearDown();
    }

    // Left x of every vertical tick line.
    std::vector<f32> tick_xs() const {
        std::vector<f32> xs;
        for (const auto& d : draws())
            if (d.prim == PC_GFX_PRIM_LINES) xs.push_back(d.verts[0].position[0]);
        return xs;
    }
    // Quads whose top-left corner is (x, y), as (width, height, colour).
    std::vector<std::string> quads_at(f32 x, f32 y) const {
        std::vector<std::string> out;
        for (const auto& d : draws())
            if (d.prim == PC_GFX_PRIM_QUADS && d.verts[0].position[0] == x && d.verts[0].position[1] == y)
                out.push_back(std::to_string((int)(d.verts[2].position[0] - x)) + "x" +
                              std::to_string((int)(d.verts[2].position[1] - y)) + " " +
                              gx_test::vertex_rgba(d.verts[0]));
        return out;
    }

    ZUTProcBar* bar_ = nullptr;
};

TEST_F(ProcBarDraw, TicksEveryFrameTimeAtTheDefaultRate) {
    bar_->mWholeLoop.mCost = 8333;  // half a frame
    bar_->drawProcessBar();
    // d = 20 x 8 = 160 pixels a frame, n = (160 + 558) / 160 = 4.
    EXPECT_EQ(tick_xs(), (std::vector<f32>{39 + 161, 39 + 321, 39 + 481}));
    // The panel, 8 bar widths high, and the whole-loop line: 160 x 8333 /
    // 16666 = 80 pixels.
    EXPECT_EQ(quads_at(39, 440), (std::vector<std::string>{"562x16 000032c8", "80x1 32ff00ff"}));
    // Cost line: 0 frames -> 2 pixels.
    EXPECT_EQ(quads_at(39, 457), (std::vector<std::string>{"2x1 00fafac8"}));
}

TEST_F(ProcBarDraw, OverrunsDrawFullWidthWarnings) {
    bar_->mWholeLoop.mCost = 16666 * 5;
    bar_->setCostFrame(9);
    ZUTProcBar::oneFrameRate = 1;
    bar_->drawProcessBar();
    // Rate 1: d = 20, whole loop 100 px fits; n = 28 frames > 9.
    EXPECT_EQ(quads_at(39, 457), (std::vector<std::string>{"182x1 00fafac8"}));
    rec_.draws.clear();
    bar_->setCostFrame(40);
    bar_->mWholeLoop.mCost = 16666 * 40;
    bar_->drawProcessBar();
    EXPECT_EQ(quads_at(39, 457), (std::vector<std::string>{"562x1 fa0000c8"}));
    EXPECT_EQ(quads_at(39, 440)[1], "562x1 ff6400ff");
}

// The graphics, CPU and idle rows of one frame: the stacked layout puts
// the GP-wait part right after the GP work, ends the CPU bar where the GP
// work ends and starts idle after the whole GP bar; the other layout draws
// each from the left with its peak marker.
TEST_F(ProcBarDraw, PhaseRowsInBothLayouts) {
    struct Quad {
        f32 x, y;
        const char* what;
    };
    struct Case {
        const char* name;
        s32 layout;
        size_t quads;  // panel, cost line and whole-loop line included
        std::vector<Quad> want;
    } cases[] = {
        // d = 160 over 16666 us: GP work 6667 -> 64, GP wait 1666 -> 15,
        // CPU start (6667 - 3333) -> 32, CPU 3333 -> 31, GP 8333 -> 80,
        // idle 5000 -> 48.
        {"stacked",
         1,
         7,
         {{40, 442, "64x4 50ff50ff"},
          {104, 442, "15x4 00ff00ff"},
          {72, 446, "31x4 ff5050ff"},
          {120, 450, "48x4 b4b4a0ff"}}},
        {"with peaks",
         0,
         9,
         {{40, 442, "80x4 64ff78ff"},
          {114, 442, "6x4 50ff50ff"},
          {40, 446, "31x4 ff6464ff"},
          {65, 446, "6x4 ff5050ff"},
          {40, 450, "48x4 c8c8c8ff"},
          {82, 450, "6x4 b4b4a0ff"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rec_.draws.clear();
        bar_->mLayout = c.layout;
        bar_->mGp.mCost = 8333;
        bar_->mGpWait.mCost = 1666;
        bar_->mCpu.mCost = 3333;
        bar_->mIdle.mCost = 5000;
        bar_->mGp.mPeak = bar_->mCpu.mPeak = bar_->mIdle.mPeak = 0;
        bar_->mWholeLoop.mCost = 0;
        bar_->drawProcessBar();
        size_t quads = 0;
        for (const auto& d : draws()) quads += d.prim == PC_GFX_PRIM_QUADS;
        EXPECT_EQ(quads, c.quads);
        for (const Quad& q : c.want) {
            const auto at = quads_at(q.x, q.y);
            EXPECT_NE(std::find(at.begin(), at.end(), q.what), at.end()) << q.what << " at " << q.x << "," << q.y;
        }
    }
}

// A 50 Hz render mode measures against 20,000 us a frame, the others
// against 16,666: the whole-loop line of a 10,000 us loop shows it.
TEST_F(ProcBarDraw, FrameTimeFollowsTheTvMode) {
    struct Case {
        const char* name;
        u32 tv_mode;
        const char* line;
    } cases[] = {
        {"NTSC interlaced", 0, "96x1 32ff00ff"},
        {"NTSC double-strike", 1, "96x1 32ff00ff"},
        {"PAL interlaced", 4, "80x1 32ff00ff"},
        {"PAL double-strike", 5, "80x1 32ff00ff"},
        {"another format", 8, "96x1 32ff00ff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        static GXRenderModeObj mode;
        mode = GXNtsc480IntDf;
        mode.viTVmode = c.tv_mode;
        ASSERT_NE(ZUTVideo::createManager(&mode), nullptr);
        // The manager's start-up waits pass through the frame hub, whose
        // pacing may mark the next draw as skipped; this test draws anyway.
        g_pc_vi_skip = 0;
        rec_.draws.clear();
        bar_->mWholeLoop.mCost = 10000;
        bar_->drawProcessBar();
        ZUTVideo::destroyManager();
        const auto at = quads_at(39, 440);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_EQ(at[1], c.line);
    }
}

TEST_F(ProcBarDraw, PeakMarkerEndsAtThePeak) {
    struct Case {
        int peak;
        f32 x;
        int w;
    } cases[] = {
        {16666, 100 + 160 - 6, 6},  // p = 160: six wide ending there
        {520, 100, 4},              // p = 4: drawn from x
    };
    for (const Case& c : cases) {
        rec_.draws.clear();
        bar_->bar_subroutine(100, 50, 4, 160, 16666, 8333, c.peak, 0x112233FFu, 0x445566FFu);
        EXPECT_EQ(quads_at(100, 50)[0], "80x4 112233ff");
        const auto marker = quads_at(c.x, 50);
        ASSERT_FALSE(marker.empty());
        EXPECT_EQ(marker.back(), std::to_string(c.w) + "x4 445566ff");
    }
}

TEST_F(ProcBarDraw, HiddenBarsDrawNothing) {
    bar_->setVisible(false);
    bar_->draw();
    EXPECT_TRUE(draws().empty());
}

// Drawn with whatever heaps exist (possibly none) and no memory size, the
// heap bar neither divides by zero nor reaches outside its panel.
TEST_F(ProcBarDraw, HeapBarWithoutAMemoryMap) {
    const u32 saved = ZKRHeap::mMemorySize;
    ZKRHeap::mMemorySize = 0;
    bar_->setVisible(false);
    bar_->setVisibleHeapBar(true);
    bar_->draw();
    ASSERT_FALSE(draws().empty());
    for (const auto& d : draws())
        for (const auto& v : d.verts) {
            EXPECT_GE(v.position[0], 39);
            EXPECT_LE(v.position[0], 39 + 562);
        }
    ZKRHeap::mMemorySize = saved;
}

TEST_F(ProcBarDraw, UserTimersDrawInTheirColours) {
    bar_->mUsers[2].mCost = 8333;
    bar_->mUsers[2].mR = 1;
    bar_->mUsers[2].mG = 2;
    bar_->mUsers[2].mB = 3;
    bar_->drawProcessBar();
    // Timer 3's row: user position + 3 bar widths; u = 200 at rate 10.
    EXPECT_EQ(quads_at(40, 416)[0], "100x2 010203ff");
    EXPECT_EQ(bar_->mUsers[2].mCost, 0u);
    EXPECT_EQ(quads_at(39, 410)[0], "562x20 000032c8");
}

}  // namespace
