// The video manager: the render mode, a few black retraces after start and
// after a TV-mode change, handing finished frame buffers to the video
// interface before each retrace and posting each retrace count to a queue.
// The video interface of this platform stores the retrace callbacks but does
// not call them, so the per-retrace work runs only when called directly.
#pragma once
#include "pc_types.h"
#include "sdk/gx_frame.h"
#include "sdk/os.h"
#include "sdk/vi.h"

class ZUTVideo {
public:
    virtual ~ZUTVideo();

    // The singleton; a later call returns the existing manager (and ignores
    // the mode). Null when the manager cannot be allocated.
    static ZUTVideo* createManager(const GXRenderModeObj* mode);
    static void destroyManager();
    static ZUTVideo* getManager() { return sManager; }

    // Null keeps the current mode (the 480-line interlaced one when there
    // is none yet).
    void setRenderMode(const GXRenderModeObj* mode);

    u16 getFbWidth() const { return mRenderObj->fbWidth; }
    u16 getEfbHeight() const { return mRenderObj->efbHeight; }
    void getBounds(u16& width, u16& height) const {
        width = getFbWidth();
        height = getEfbHeight();
    }
    bool isAntiAliasing() const { return mRenderObj->aa != 0; }
    const u8 (*getSamplePattern() const)[2] { return mRenderObj->sample_pattern; }
    const u8* getVFilter() const { return mRenderObj->vfilter; }
    const GXRenderModeObj* getRenderMode() const { return mRenderObj; }
    OSMessageQueue* getMessageQueue() { return &mMessageQueue; }
    static u32 getVideoInterval() { return sVideoInterval; }

    // Installed as the video interface's retrace callbacks.
    static void preRetraceProc(u32 retraceCount);
    static void postRetraceProc(u32 retraceCount);
    // Installed as the GX draw-done callback.
    static void drawDoneCallback();

    void waitRetraceIfNeed() {}
    void drawDoneStart();
    void dummyNoDrawWait();

    const GXRenderModeObj* mRenderObj;
    VIRetraceCallback mPreviousPreRetraceCallback;
    VIRetraceCallback mPreviousPostRetraceCallback;
    VIRetraceCallback mPreRetraceCallback;  // the user's, none
    VIRetraceCallback mPostRetraceCallback;
    u8 mSetBlack;
    s32 mSetBlackWaiting;  // retraces still shown black
    OSMessageQueue mMessageQueue;
    OSMessage mMessage[1];

    static ZUTVideo* sManager;
    static u32 sVideoLastTick;
    static u32 sVideoInterval;  // ticks between the last two retraces
    static u8 sDrawWaiting;
    static void* frameBuffer;  // the buffer last displayed

private:
    explicit ZUTVideo(const GXRenderModeObj* mode);
};

ZUTVideo* ZUTGetVideoManager();
