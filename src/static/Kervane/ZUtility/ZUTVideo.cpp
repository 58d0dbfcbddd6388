// The video manager. Its retrace procedures are installed with the video
// interface, which on this platform keeps them without calling them; they
// still do their full work when called, so they are kept correct.
#include "Kervane/ZUtility/ZUTVideo.h"

#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTXfb.h"
#include "sdk/gx.h"

#include <new>

// Runs the display side of a frame: it sets the render mode, then picks what the screen shows at
// each retrace from the buffer indices kept by ZUTXfb. With two or three buffers, drawDoneStart
// raises sDrawWaiting and drawDoneCallback clears it, and preRetraceProc swaps only while it is
// clear. With one buffer, the drawing flag in ZUTXfb steers the copy instead. The callbacks are
// static and reach the object through sManager, so they do nothing for the manager while that is
// null.
ZUTVideo* ZUTVideo::sManager = nullptr;
u32 ZUTVideo::sVideoLastTick = 0;
u32 ZUTVideo::sVideoInterval = 670000;
u8 ZUTVideo::sDrawWaiting = 0;
void* ZUTVideo::frameBuffer = nullptr;

ZUTVideo* ZUTVideo::createManager(const GXRenderModeObj* mode) {
    if (sManager == nullptr) sManager = new (std::nothrow) ZUTVideo(mode);
    return sManager;
}

void ZUTVideo::destroyManager() {
    delete sManager;
    sManager = nullptr;
}

ZUTVideo::ZUTVideo(const GXRenderModeObj* mode)
    : mRenderObj(nullptr),
      mPreviousPreRetraceCallback(nullptr),
      mPreviousPostRetraceCallback(nullptr),
      mPreRetraceCallback(nullptr),
      mPostRetraceCallback(nullptr),
      mSetBlack(1),
      mSetBlackWaiting(2),
      mMessageQueue(),
      mMessage() {
    VIInit();
    setRenderMode(mode);
    VISetBlack(TRUE);
    VIFlush();
    sVideoLastTick = static_cast<u32>(OSGetTick());
    sVideoInterval = 670000;
    // sManager is assigned only after this constructor returns, so a retrace procedure called
    // before then leaves at its null check and cannot touch the message queue that is set up
    // below.
    mPreviousPreRetraceCallback = VISetPreRetraceCallback(preRetraceProc);
    mPreviousPostRetraceCallback = VISetPostRetraceCallback(postRetraceProc);
    OSInitMessageQueue(&mMessageQueue, mMessage, 1);
    GXSetDrawDoneCallback(drawDoneCallback);
}

ZUTVideo::~ZUTVideo() {
    GXSetDrawDoneCallback(nullptr);
    VISetPreRetraceCallback(mPreviousPreRetraceCallback);
    VISetPostRetraceCallback(mPreviousPostRetraceCallback);
    if (sManager == this) sManager = nullptr;
}

void ZUTVideo::setRenderMode(const GXRenderModeObj* mode) {
    // Every getter reads the mode: a missing one keeps the current mode, and
    // a manager never starts without one.
    if (mode == nullptr) {
        if (mRenderObj != nullptr) return;
        mode = &GXNtsc480IntDf;
    }
    // The comparison needs the old mode, so it comes before the assignment. On the first call
    // there is no old mode, and the constructor's count of 2 stands.
    if (mRenderObj != nullptr && mode->viTVmode != mRenderObj->viTVmode) {
        mSetBlack = 1;
        mSetBlackWaiting = 4;
    }
    // Only the pointer is kept, so the mode object must outlive its use here.
    mRenderObj = mode;
    VIConfigure(mRenderObj);
    VIFlush();
    if (mSetBlack) {
        // Each wait is one pass through the frame hub here.
        VIWaitForRetrace();
        VIWaitForRetrace();
    }
}

namespace {

void showBlack() {
    VISetBlack(TRUE);
    VIFlush();
}

}  // namespace

void ZUTVideo::preRetraceProc(u32 retraceCount) {
    ZUTVideo* video = sManager;
    if (video == nullptr) return;
    if (video->mPreRetraceCallback != nullptr) video->mPreRetraceCallback(retraceCount);

    const u32 now = static_cast<u32>(OSGetTick());
    // Unsigned subtraction stays right when the tick wraps: from 0xFFFFFFF0 to 0x10 gives 0x20.
    sVideoInterval = now - sVideoLastTick;
    sVideoLastTick = now;

    ZUTXfb* xfb = ZUTXfb::getManager();
    if (xfb == nullptr) {
        showBlack();
        return;
    }

    // This is still the buffer chosen at an earlier retrace, as frameBuffer is updated further
    // down.
    if (frameBuffer != nullptr) {
        ZUTDirectPrint* print = ZUTDirectPrint::getManager();
        if (print != nullptr) print->changeFrameBuffer(frameBuffer, video->getFbWidth(), video->getEfbHeight());
    }

    if (video->mSetBlack) {
        // The retrace that brings the count to 0 is still black: from 2, two retraces are black
        // and the third can show a picture.
        if (video->mSetBlackWaiting > 0) video->mSetBlackWaiting--;
        video->mSetBlack = video->mSetBlackWaiting > 0 ? 1 : 0;
        showBlack();
        return;
    }

    const s32 count = xfb->getBufferNum();
    if (count == 2 || count == 3) {
        // While the GPU is still drawing, the indices stay put and the previous picture remains on
        // screen.
        if (sDrawWaiting) return;
        xfb->setDisplayingXfbIndex(xfb->getDrawnXfbIndex());
        void* shown = xfb->getDisplayingXfb();
        if (xfb->getDisplayingXfbIndex() >= 0 && shown != nullptr) {
            VISetNextFrameBuffer(shown);
            VIFlush();
            VISetBlack(FALSE);
            frameBuffer = shown;
            return;
        }
        showBlack();
    } else if (count == 1) {
        // Any nonzero flag skips the copy, including the 2 set below, so one finished frame is
        // copied once.
        if (xfb->getSDrawingFlag() != 0) {
            VIFlush();
            return;
        }
        if (xfb->getDrawnXfbIndex() >= 0 && xfb->getDrawnXfb() != nullptr) {
            xfb->setDisplayingXfbIndex(xfb->getDrawnXfbIndex());
            void* shown = xfb->getDisplayingXfb();
            GXCopyDisp(shown, GX_TRUE);
            GXFlush();
            xfb->setSDrawingFlag(2);
            frameBuffer = shown;
            if (VIGetNextFrameBuffer() != nullptr) VISetBlack(FALSE);
            VIFlush();
            return;
        }
        showBlack();
    }
}

void ZUTVideo::postRetraceProc(u32 retraceCount) {
    ZUTVideo* video = sManager;
    if (video == nullptr) return;
    if (video->mPostRetraceCallback != nullptr) video->mPostRetraceCallback(retraceCount);
    // A full queue drops the count: the reader only needs the latest ones.
    OSSendMessage(&video->mMessageQueue, reinterpret_cast<OSMessage>(static_cast<uintptr_t>(VIGetRetraceCount())),
                  OS_MESSAGE_NOBLOCK);
}

void ZUTVideo::drawDoneCallback() {
    sDrawWaiting = 0;
    ZUTXfb* xfb = ZUTXfb::getManager();
    // Only the single-buffer flag value 1 moves on to 0, which lets the next preRetraceProc copy.
    if (xfb == nullptr || xfb->getBufferNum() != 1 || xfb->getSDrawingFlag() != 1) return;
    xfb->setSDrawingFlag(0);
    if (void* drawn = xfb->getDrawnXfb()) {
        VISetNextFrameBuffer(drawn);
        VIFlush();
    }
}

void ZUTVideo::drawDoneStart() {
    // Raised before the request, since a callback arriving first would have its clear overwritten
    // and block later swaps.
    sDrawWaiting = 1;
    GXSetDrawDone();
}

void ZUTVideo::dummyNoDrawWait() { sDrawWaiting = 0; }

ZUTVideo* ZUTGetVideoManager() { return ZUTVideo::sManager; }
