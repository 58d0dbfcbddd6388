// The framework's performance overlay: bars for the last frame's graphics,
// CPU and idle time against the frame time, a line for the whole loop, eight
// user timers and a heap bar over the console memory map.
#pragma once
#include "pc_types.h"

class ZKRHeap;

class ZUTProcBar {
public:
    // One phase timer; costs are in microseconds.
    class CTime {
    public:
        CTime() { clear(); }
        void clear() {
            mCost = 0;
            mPeak = 0;
            mPeakHold = 0;
            mR = mG = mB = 0;
            mStartTick = 0;
        }
        void start(u8 r, u8 g, u8 b);
        void end();
        void accumePeek();
        int calcBarSize(int scale, int frameTime) const;

        u32 mCost;
        u32 mPeak;
        u32 mPeakHold;
        u8 mR;
        u8 mG;
        u8 mB;
        u32 mStartTick;
    };

    struct CParamSet {
        void setBarWidth(s32 w) { mBarWidth = w; }
        void setPosition(s32 x, s32 y) {
            mPosX = x;
            mPosY = y;
        }
        void setWidth(s32 w) { mWidth = w; }
        void setUserPosition(s32 y) { mUserPosition = y; }

        s32 mBarWidth;
        s32 mPosX;
        s32 mPosY;
        s32 mWidth;
        s32 mUserPosition;
    };

    enum { USER_TIMER_COUNT = 8 };

    static ZUTProcBar* create();
    static void destroy();
    static ZUTProcBar* getManager() { return sManager; }

    void clear();

    void idleStart() { mIdle.start(255, 129, 30); }
    void idleEnd() { mIdle.end(); }
    void gpStart() { mGp.start(255, 129, 30); }
    void gpEnd() { mGp.end(); }
    void cpuStart() { mCpu.start(255, 129, 30); }
    void cpuEnd() { mCpu.end(); }
    void gpWaitStart() { mGpWait.start(255, 129, 30); }
    void gpWaitEnd() { mGpWait.end(); }
    void wholeLoopStart() { mWholeLoop.start(255, 129, 30); }
    void wholeLoopEnd() { mWholeLoop.end(); }

    void setCostFrame(int frames) { mCostFrame = frames; }
    void setVisible(bool visible) { mVisible = visible; }
    bool isVisible() const { return mVisible != 0; }
    void setVisibleHeapBar(bool visible) { mHeapBarVisible = visible; }
    bool isVisibleHeapBar() const { return mHeapBarVisible != 0; }

    void draw();
    void drawProcessBar();
    void drawHeapBar();

    // Lowers the meter rate in 0.1 steps until a cost fits the panel, and
    // raises it in 0.2 steps after 30 quiet frames with room to spare.
    void adjustMeterLength(u32 cost, f32* rate, f32 minRate, f32 maxRate, int* growCounter);
    void bar_subroutine(int x, int y, int height, int scale, int frameTime, int value, int peak,
                        u32 color, u32 peakColor);

    // Console-memory map of the heap bar; both are 0 without a memory size.
    int addrToXPos(const void* addr) const;
    int byteToXLen(u32 bytes) const;

    CTime mIdle;
    CTime mGp;
    CTime mCpu;
    CTime mGpWait;
    CTime mWholeLoop;
    CTime mUsers[USER_TIMER_COUNT];
    s32 mCostFrame;
    u8 mVisible;
    u8 mHeapBarVisible;
    f32 mDrawValue;
    s32 mLayout;
    CParamSet mParams;
    s32 mWatch;
    ZKRHeap* mWatchHeap;

    static ZUTProcBar* sManager;
    static f32 oneFrameRate;
    static f32 oneFrameRateUser;
    static int sGrowCounter;
    static int sGrowCounterUser;

private:
    ZUTProcBar();
    ~ZUTProcBar() {}
};

// Shows or hides the process bar when it exists.
void ZUTEnableProcessBar(bool enable);
