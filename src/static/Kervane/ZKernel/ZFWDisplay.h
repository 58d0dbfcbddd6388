// The framework's frame manager: external frame buffers, fader, clear colour,
// gamma and frame pacing, and the frame cycle beginRender / endRender /
// endFrame for callers that drive it. The game's own frames are opened by the
// GX frame begin and closed by the retrace hub instead, so nothing in the
// game calls the three frame operations.
#pragma once
#include "Kervane/ZKernel/ZSUList.h"
#include "Kervane/ZUtility/TColor.h"
#include "Kervane/ZUtility/ZUTXfb.h"
#include "pc_types.h"
#include "sdk/gx_enum.h"
#include "sdk/gx_texture.h"
#include "sdk/os.h"

#include <cstddef>

struct GXRenderModeObj;
class ZKRHeap;
class ZUTFader;

// An OS alarm that wakes a thread; kept on sList while armed.
class ZFWAlarm {
public:
    ZFWAlarm() : mThread(nullptr), mLink(this) {}
    ~ZFWAlarm() {}

    void createAlarm() { OSCreateAlarm(&mAlarm); }
    void cancelAlarm() { OSCancelAlarm(&mAlarm); }
    void appendLink() { sList.append(&mLink); }
    void removeLink() { sList.remove(&mLink); }
    OSThread* getThread() const { return mThread; }
    void setThread(OSThread* thread) { mThread = thread; }

    OSAlarm mAlarm;  // first, so the OS record leads to its owner
    OSThread* mThread;
    ZSULink<ZFWAlarm> mLink;

    static ZSUList<ZFWAlarm> sList;
};

class ZFWDisplay {
public:
    typedef void (*CopyCallback)(ZUTXfb* xfb);
    // Reads the four transform/raster counters (the GX call, or a test's).
    typedef void (*MetricReader)(u32* xfWaitIn, u32* xfWaitOut, u32* rasBusy, u32* clocks);
    // Reads the GP status (the GX call, or a test's).
    typedef void (*StatusReader)(GXBool* overflow, GXBool* underflow, GXBool* readIdle, GXBool* cmdIdle,
                                 GXBool* breakpoint);

    virtual void beginRender();
    virtual void endRender();
    virtual void endFrame();
    virtual ~ZFWDisplay();

    static ZFWDisplay* createManager(const GXRenderModeObj* mode, ZKRHeap* heap, ZUTXfb::EXfbNumber count,
                                     bool enableAlpha);
    static ZFWDisplay* createManager(ZKRHeap* heap, ZUTXfb::EXfbNumber count, bool enableAlpha) {
        return createManager(nullptr, heap, count, enableAlpha);
    }
    static void destroyManager();
    static ZFWDisplay* getManager() { return sManager; }

    void setFader(ZUTFader* fader) { mFader = fader; }
    ZUTFader* getFader() const { return mFader; }
    void setClearColor(ZUtility::TColor color) { mClearColor = color; }
    ZUtility::TColor getClearColor() const { return mClearColor; }
    u32 getClearZ() const { return mClearZ; }
    void setGamma(GXGamma gamma) { mGamma = static_cast<u16>(gamma); }
    void setFrameRate(u16 rate) {
        mFrameRate = rate;
        mTickRate = 0;
    }
    u16 getFrameRate() const { return mFrameRate; }
    void setTickRate(u32 rate) { mTickRate = rate; }
    void setDrawInterval(s32 interval) { mDrawInterval = interval; }
    void setDrawDoneMethod(s32 method) { mDrawDoneMethod = method; }
    void setCopyCallback(CopyCallback callback) { mCopyCallback = callback; }
    bool isDrawThisFrame() const { return mDrawThisFrame != 0; }
    ZUTXfb* getXfbManager() const { return mXfbManager; }
    bool isEnableAlpha() const { return mEnableAlpha != 0; }

    // True when a fade started or there is no fader.
    bool startFadeIn(int frames);
    bool startFadeOut(int frames);

    void clearEfb();
    void clearEfb(GXColor color);
    void clearEfb(int x, int y, int width, int height, GXColor color);

    void waitBlanking(int count);
    void preGX();
    void exchangeXfb_double();
    void exchangeXfb_triple();
    void prepareCopyDisp();
    void callDirectDraw();

    static void waitForTick(u32 tickRate, u16 frameRate);
    // Sleeps the calling thread for `ticks` of OS time.
    static void threadSleep(s64 ticks);

    // Watches a draw-done wait for a hang of the graphics processor.
    static void ZFWDrawDoneAlarm();
    // Reports what a hung graphics processor is doing.
    static void diagnoseGpHang();
    // The diagnosis text for two metric readings and the idle bits: "GP
    // status ..." and the verdict line. Returns the text's length.
    static int describeGpHang(const u32 first[4], const u32 second[4], bool readIdle, bool cmdIdle, char* out,
                              size_t size);

    // Restarts the frame pacing of waitForTick and endFrame (as at start-up).
    static void resetPacing();

    ZUTFader* mFader;
    ZUtility::TColor mClearColor;
    u32 mClearZ;
    ZUTXfb* mXfbManager;
    u16 mGamma;
    s32 mDrawDoneMethod;
    u16 mFrameRate;
    u32 mTickRate;
    u8 mEnableAlpha;
    u16 mCopyClamp;
    s32 mDrawInterval;
    s32 mFrameCounter;
    u8 mDrawThisFrame;
    CopyCallback mCopyCallback;
    s16 mSingleXfbIndex;

    static ZFWDisplay* sManager;
    static GXTexObj sClearZTexObj;
    // The 4 x 4 Z24X8 texture whose texels all hold the depth 0xFFFFFF.
    static u8 clear_z_TX[64];
    static MetricReader sReadMetric;
    static StatusReader sReadStatus;

private:
    ZFWDisplay(ZKRHeap* heap, ZUTXfb::EXfbNumber count, bool enableAlpha);
};
