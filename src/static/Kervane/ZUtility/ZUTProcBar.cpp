// The process-bar overlay: phase timers in microseconds, meters whose scale
// follows the costs, and the heap bar over the console memory map.
#include "Kervane/ZUtility/ZUTProcBar.h"

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/Z2DGrafContext.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "sdk/os.h"

#include <cstdint>
#include <new>

using ZUtility::TColor;

ZUTProcBar* ZUTProcBar::sManager = nullptr;
// Rates count units of 20 pixels per frame time, so 8.0 draws one frame as 160 pixels. The rates
// and their grow counters are static and outlive a destroyed bar; clear() puts the rates back but
// leaves the counters.
f32 ZUTProcBar::oneFrameRate = 8.0f;
f32 ZUTProcBar::oneFrameRateUser = 10.0f;
int ZUTProcBar::sGrowCounter = 0;
int ZUTProcBar::sGrowCounterUser = 0;

namespace {

// Microseconds of one frame at 60 and at 50 frames a second.
const int kFrameTimeNtsc = 16666;
const int kFrameTimePal = 20000;

// The bus runs at four times the OS timer; bus clock / 500,000 timer ticks
// make eight microseconds.
const u64 kTicksPer8Us = static_cast<u64>(OS_TIMER_CLOCK) * 4 / 500000;

// Console addresses of the memory map start here.
const s64 kMemoryBase = 0x80000000LL;

const int kEfbHeightWithoutVideo = 480;

int efb_height() {
    const ZUTVideo* video = ZUTVideo::getManager();
    if (video == nullptr || video->getRenderMode() == nullptr) return kEfbHeightWithoutVideo;
    return video->getEfbHeight();
}

// Gives 0 until a render mode exists, which drawProcessBar takes as the 60 Hz frame time.
u32 tv_mode() {
    const ZUTVideo* video = ZUTVideo::getManager();
    if (video == nullptr || video->getRenderMode() == nullptr) return 0;
    return video->getRenderMode()->viTVmode;
}

// scale x value / frame time without overflow; 0 for a frame time of 0.
int scaled(s64 scale, s64 value, s64 frameTime) {
    if (frameTime == 0) return 0;
    return static_cast<int>(scale * value / frameTime);
}

void fill(int x, int y, int w, int h, TColor color) {
    Z2DFillBox(static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(w), static_cast<f32>(h), color);
}

void panel(int x, int y, int w, int h, TColor inside, TColor outline) {
    fill(x, y, w, h, inside);
    Z2DDrawFrame(static_cast<f32>(x), static_cast<f32>(y), static_cast<f32>(w), static_cast<f32>(h), outline, 6);
}

// The loop starts at 1, so no line covers the left edge and a count of n draws n - 1 lines, every
// fifth one in a brighter colour.
void ticks(int x, int y0, int y1, int spacing, int count) {
    for (int i = 1; i < count; i++) {
        const f32 tx = static_cast<f32>(x + spacing * i + 1);
        const TColor color = i % 5 == 0 ? TColor(180, 255, 255, 255) : TColor(100, 100, 255, 255);
        Z2DDrawLine(tx, static_cast<f32>(y0), tx, static_cast<f32>(y1), color, 12);
    }
}

// Ticks that fit a panel of the given width at the given spacing.
int tick_count(int spacing, int width) { return spacing > 0 ? (spacing + width - 4) / spacing : 0; }

u32 rgba(u8 r, u8 g, u8 b, u8 a) { return TColor(r, g, b, a).toUInt32(); }

}  // namespace

// The old cost stays until end() replaces it. drawProcessBar reads the stored colour for the user
// timers; the other bars have fixed colours of their own.
void ZUTProcBar::CTime::start(u8 r, u8 g, u8 b) {
    mR = r;
    mG = g;
    mB = b;
    mStartTick = static_cast<u32>(OSGetTick());
}

void ZUTProcBar::CTime::end() {
    // The 32-bit tick difference wraps correctly; the product is taken in
    // 64 bits so long phases do not overflow.
    const u32 elapsed = static_cast<u32>(OSGetTick()) - mStartTick;
    const u64 us = static_cast<u64>(elapsed) * 8 / kTicksPer8Us;
    // A finished phase costs at least 1, because drawProcessBar skips a user timer whose cost and
    // peak are both 0.
    mCost = us == 0 ? 1 : static_cast<u32>(us);
}

// A cost at or above the peak replaces it at once; a lower one waits for the sixteenth call since
// the last replacement, so a spike stays readable. A peak of 900 followed by costs of 300 shows
// 900 for fifteen more calls and then 300.
void ZUTProcBar::CTime::accumePeek() {
    mPeakHold++;
    if (mPeakHold > 15 || mCost >= mPeak) {
        mPeak = mCost;
        mPeakHold = 0;
    }
}

int ZUTProcBar::CTime::calcBarSize(int scale, int frameTime) const { return scaled(scale, mCost, frameTime); }

ZUTProcBar::ZUTProcBar()
    : mCostFrame(0), mVisible(1), mHeapBarVisible(1), mDrawValue(0.0f), mLayout(1), mWatch(0), mWatchHeap(nullptr) {
    const int height = efb_height();
    if (height <= 400) {
        mParams.setBarWidth(1);
        mParams.setPosition(39, height - 20);
        mParams.setUserPosition(height - 35);
    } else {
        mParams.setBarWidth(2);
        mParams.setPosition(39, height - 40);
        mParams.setUserPosition(height - 70);
    }
    mParams.setWidth(562);
}

ZUTProcBar* ZUTProcBar::create() {
    // A failed allocation leaves the pointer null, so the result has to be tested; a later call
    // tries again.
    if (sManager == nullptr) sManager = new (std::nothrow) ZUTProcBar();
    return sManager;
}

void ZUTProcBar::destroy() {
    delete sManager;
    sManager = nullptr;
}

// Restamps four of the timers and resets the scales. Costs and peaks keep their values until the
// next end() and accumePeek().
void ZUTProcBar::clear() {
    mIdle.start(255, 129, 30);
    mCpu.start(255, 129, 30);
    mGp.start(255, 129, 30);
    mWholeLoop.start(255, 129, 30);
    mCostFrame = 0;
    oneFrameRate = 8.0f;
    oneFrameRateUser = 10.0f;
}

// The gap between the two limits keeps the scale from swinging: it shrinks above width - 30 and
// grows below width - 60. With a width of 562, a cost of 100,000 at rate 8.0 would need about 960
// pixels, so the rate falls to about 4.4, which needs 528.
void ZUTProcBar::adjustMeterLength(u32 cost, f32* rate, f32 minRate, f32 maxRate, int* growCounter) {
    const f32 width = static_cast<f32>(mParams.mWidth);
    auto length = [cost](f32 r) { return static_cast<f32>(cost) * r * 20.0f / static_cast<f32>(kFrameTimeNtsc); };
    bool lowered = false;
    while (*rate > minRate && width - 30.0f < length(*rate)) {
        *rate -= 0.1f;
        lowered = true;
    }
    // Repeated 0.1 steps in floating point can overshoot the floor.
    if (lowered && *rate < minRate) *rate = minRate;
    // The counter is cleared only at the maximum rate. Once it has passed 29, each further call
    // that lowers nothing may raise the rate straight away.
    if (*rate >= maxRate) *growCounter = 0;
    if (*rate > maxRate - 0.2f) *rate = maxRate;
    if (!lowered && *rate < maxRate) {
        (*growCounter)++;
        if (*growCounter > 29) {
            // A cost of 0 always leaves room, so the rise stops at the
            // maximum rather than running on.
            while (*rate < maxRate && width - 60.0f > length(*rate)) *rate += 0.2f;
            if (*rate > maxRate) *rate = maxRate;
        }
    }
}

// The peak marker is drawn over the value bar and ends at the peak. At scale 160 and frame time
// 16666 a peak of 8333 lies at pixel 80, so the marker covers 74 to 80. A peak within 5 pixels is
// filled from the left edge instead, which keeps the marker from starting before x. A peak of -1
// draws no marker.
void ZUTProcBar::bar_subroutine(int x, int y, int height, int scale, int frameTime, int value, int peak, u32 color,
                                u32 peakColor) {
    fill(x, y, scaled(scale, value, frameTime), height, TColor(color));
    if (peak == -1) return;
    const int p = scaled(scale, peak, frameTime);
    if (p > 5)
        fill(x + p - 6, y, 6, height, TColor(peakColor));
    else
        fill(x, y, p, height, TColor(peakColor));
}

void ZUTProcBar::draw() {
    drawProcessBar();
    drawHeapBar();
    mDrawValue = 0.0f;
}

void ZUTProcBar::drawProcessBar() {
    if (!mVisible) return;
    // Bits 2 to 5 of the TV mode hold the video format, and a 1 there is PAL.
    const int T = (tv_mode() & 0x3C) == 4 ? kFrameTimePal : kFrameTimeNtsc;
    const int bw = mParams.mBarWidth;
    const int x = mParams.mPosX;
    const int y = mParams.mPosY;
    const int width = mParams.mWidth;

    // The fit is computed with the 60 Hz frame time; at 50 Hz the same cost draws shorter, so it
    // still fits.
    adjustMeterLength(mWholeLoop.mCost, &oneFrameRate, 1.0f, 10.0f, &sGrowCounter);
    int d = static_cast<int>(20.0f * oneFrameRate);
    if (d < 1) d = 1;
    // One frame time takes d pixels: at a rate of 8.0 and a width of 562, d is 160 and n is 4.
    const int n = tick_count(d, width);
    mIdle.accumePeek();
    mGp.accumePeek();
    mCpu.accumePeek();

    panel(x, y, width, 8 * bw, TColor(0, 0, 50, 200), TColor(50, 50, 150, 255));

    // More frames than n would run off the panel, so a full-width red line stands for them.
    if (n < mCostFrame)
        fill(x, y + 8 * bw + 1, width, 1, TColor(250, 0, 0, 200));
    else
        fill(x, y + 8 * bw + 1, d * mCostFrame + 2, 1, TColor(0, 250, 250, 200));

    const int loop = scaled(d, mWholeLoop.mCost, T);
    if (loop > width)
        fill(x, y, width, 1, TColor(255, 100, 0, 255));
    else
        fill(x, y, loop, 1, TColor(50, 255, 0, 255));

    const int bx = x + 1;
    const int h = 2 * bw;
    // Signed 64-bit copies let the differences below go negative when the wait or the CPU outlasts
    // the graphics time; unsigned costs would wrap to huge values.
    const s64 gp = mGp.mCost;
    const s64 gpWait = mGpWait.mCost;
    const s64 cpu = mCpu.mCost;
    const s64 idle = mIdle.mCost;
    // Layout 1 puts the phases on one time line: the CPU bar ends where the graphics wait begins,
    // and idle starts where graphics ends. With gp 10000, wait 4000, cpu 5000 and d 160 at 60 Hz,
    // the CPU bar starts at pixel 9 and is 48 long, the wait starts at 57 and idle at 96. Any
    // other layout starts the bars at the left edge and adds peaks.
    if (mLayout == 1) {
        const int gpOnly = static_cast<int>(gp - gpWait);
        bar_subroutine(bx, y + bw, h, d, T, gpOnly, -1, rgba(80, 255, 80, 255), 0);
        bar_subroutine(bx + scaled(d, gpOnly, T), y + bw, h, d, T, static_cast<int>(gpWait), -1,
                       rgba(0, 255, 0, 255), 0);
        bar_subroutine(bx + scaled(d, gp - gpWait - cpu, T), y + 3 * bw, h, d, T, static_cast<int>(cpu), -1,
                       rgba(255, 80, 80, 255), 0);
        bar_subroutine(bx + scaled(d, gp, T), y + 5 * bw, h, d, T, static_cast<int>(idle), -1,
                       rgba(180, 180, 160, 255), 0);
    } else {
        bar_subroutine(bx, y + bw, h, d, T, static_cast<int>(gp), static_cast<int>(mGp.mPeak),
                       rgba(100, 255, 120, 255), rgba(80, 255, 80, 255));
        bar_subroutine(bx, y + 3 * bw, h, d, T, static_cast<int>(cpu), static_cast<int>(mCpu.mPeak),
                       rgba(255, 100, 100, 255), rgba(255, 80, 80, 255));
        bar_subroutine(bx, y + 5 * bw, h, d, T, static_cast<int>(idle), static_cast<int>(mIdle.mPeak),
                       rgba(200, 200, 200, 255), rgba(180, 180, 160, 255));
    }

    ticks(x, y + bw, y + 7 * bw, d, n);

    u32 peak = 0;
    // The user timers share one scale, so the largest peak has to be known before a row is drawn.
    // Without a peak the user panel is left out.
    for (CTime& t : mUsers) {
        t.accumePeek();
        if (t.mPeak > peak) peak = t.mPeak;
    }
    if (peak == 0) return;
    adjustMeterLength(peak, &oneFrameRateUser, 1.0f, 10.0f, &sGrowCounterUser);
    const int userY = mParams.mUserPosition;
    panel(x, userY, width, 10 * bw, TColor(0, 0, 50, 200), TColor(50, 50, 150, 255));
    int u = static_cast<int>(20.0f * oneFrameRateUser);
    if (u < 1) u = 1;
    for (int i = 1; i <= USER_TIMER_COUNT; i++) {
        CTime& t = mUsers[i - 1];
        t.accumePeek();
        if (t.mCost == 0 && t.mPeak == 0) continue;
        // Rows count from 1, which leaves one bar width free above and below the eight rows.
        const int ty = userY + i * bw;
        fill(bx, ty, scaled(u, t.mCost, T), bw, TColor(t.mR, t.mG, t.mB, 255));
        // With the cost cleared, a timer that is not ended again shows just its peak, until
        // accumePeek replaces that with 0 and the row disappears.
        t.mCost = 0;
        const int p = scaled(u, t.mPeak, T);
        if (p > 2)
            fill(bx + p - 3, ty, 3, bw, TColor(255, 200, 50, 255));
        else
            fill(bx, ty, p, bw, TColor(255, 200, 50, 255));
    }
    ticks(x, userY + bw, userY + 9 * bw, u, tick_count(u, width));
}

// An address halfway through memory gives 281 on a 562-pixel panel. The product is formed in 64
// bits, since width times offset can exceed 32.
int ZUTProcBar::addrToXPos(const void* addr) const {
    const s64 size = ZKRHeap::mMemorySize;
    if (size == 0) return 0;
    // Host addresses outside the console map land on the panel's edges.
    s64 offset = static_cast<s64>(reinterpret_cast<uintptr_t>(addr)) - kMemoryBase;
    if (offset < 0) offset = 0;
    if (offset > size) offset = size;
    return static_cast<int>(mParams.mWidth * offset / size);
}

int ZUTProcBar::byteToXLen(u32 bytes) const {
    const s64 size = ZKRHeap::mMemorySize;
    if (size == 0) return 0;
    const s64 clamped = bytes > size ? size : static_cast<s64>(bytes);
    return static_cast<int>(mParams.mWidth * clamped / size);
}

void ZUTProcBar::drawHeapBar() {
    if (!mHeapBarVisible) return;
    const int bw = mParams.mBarWidth;
    const int x = mParams.mPosX;
    const int y = mParams.mPosY - 4 * bw;
    const int width = mParams.mWidth;

    panel(x, y, width, 2 * bw, TColor(100, 0, 50, 200), TColor(100, 50, 150, 255));

    // An empty or reversed range counts as 0 bytes, and one too long for 32 bits is cut to the
    // largest value.
    auto span = [](const void* start, const void* end) -> u32 {
        const uintptr_t s = reinterpret_cast<uintptr_t>(start);
        const uintptr_t e = reinterpret_cast<uintptr_t>(end);
        if (e <= s) return 0;
        const uintptr_t n = e - s;
        return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<u32>(n);
    };
    fill(x + addrToXPos(ZKRHeap::mCodeStart), y, byteToXLen(span(ZKRHeap::mCodeStart, ZKRHeap::mCodeEnd)), 2 * bw,
         TColor(255, 50, 150, 255));
    fill(x + addrToXPos(ZKRHeap::mUserRamStart), y,
         byteToXLen(span(ZKRHeap::mUserRamStart, ZKRHeap::mUserRamEnd)), 2 * bw, TColor(0, 50, 150, 255));
    if (ZKRHeap* root = ZKRHeap::getRootHeap()) {
        // The free size is an amount, not a place: it is drawn from the left end of user RAM, over
        // the upper half of the bar. A negative size draws as 0.
        const s32 free = root->getFreeSize();
        fill(x + addrToXPos(ZKRHeap::mUserRamStart), y, byteToXLen(free > 0 ? static_cast<u32>(free) : 0), bw,
             TColor(0, 250, 250, 255));
    }

    // A nonzero mWatch leaves out the single-heap part. Otherwise mWatchHeap takes precedence over
    // the current heap, and the system heap is not shown.
    if (mWatch) return;
    ZKRHeap* heap = mWatchHeap != nullptr ? mWatchHeap : ZKRHeap::getCurrentHeap();
    if (heap == nullptr || heap == ZKRHeap::getSystemHeap()) return;
    const int hx = x + addrToXPos(heap->getStartAddr());
    // One bar width below the panel's top, so this heap fills the lower half and leaves the root
    // heap's free bar visible.
    const int hy = mParams.mPosY - 3 * bw;
    fill(hx, hy, byteToXLen(heap->getHeapSize()), bw, TColor(255, 0, 200, 255));
    const s32 free = heap->getFreeSize();
    fill(hx, hy, byteToXLen(free > 0 ? static_cast<u32>(free) : 0), bw, TColor(255, 180, 250, 255));
}

void ZUTEnableProcessBar(bool enable) {
    if (ZUTProcBar* bar = ZUTProcBar::getManager()) bar->setVisible(enable);
}
