/*
 * Runs the display side of a frame in three steps, called in the order beginRender, endRender,
 * endFrame. The first waits for the clock or the retrace, presents the previous frame and clears
 * the embedded frame buffer (EFB); the second draws fader, debug text, consoles and bars over the
 * scene; the third waits for the graphics processor and records the frame's cost. The copy to the
 * external frame buffer (XFB) moves with the buffer count: with two buffers it is made in the next
 * beginRender, with three in endRender. Pacing state belongs to the file, not to a display object.
 */
#include "Kervane/ZKernel/ZFWDisplay.h"

#include <cstdio>
#include <ctime>
#include <new>

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/Z2DGrafContext.h"
#include "Kervane/ZUtility/ZUTAssertion.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDbPrint.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTFader.h"
#include "Kervane/ZUtility/ZUTProcBar.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "sdk/gx.h"
#include "sdk/mtx.h"
#include "sdk/vi.h"

ZSUList<ZFWAlarm> ZFWAlarm::sList(false);

ZFWDisplay* ZFWDisplay::sManager;
GXTexObj ZFWDisplay::sClearZTexObj;
// diagnoseGpHang reads the hardware through these two pointers instead of calling GX directly, so
// any function with the same signature can supply the readings.
ZFWDisplay::MetricReader ZFWDisplay::sReadMetric = GXReadXfRasMetric;
ZFWDisplay::StatusReader ZFWDisplay::sReadStatus = GXGetGPStatus;

// Sixteen texels of depth 0xFFFFFF: the first tile holds the alpha/red byte
// pairs (0x00, 0xFF), the second the green/blue pairs.
alignas(32) u8 ZFWDisplay::clear_z_TX[64] = {
    0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF,
    0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
};

namespace {

// The identity matrix: clearEfb's vertices are already in screen pixels and must reach the
// projection unchanged.
Mtx e_mtx = {
    {1.0f, 0.0f, 0.0f, 0.0f},
    {0.0f, 1.0f, 0.0f, 0.0f},
    {0.0f, 0.0f, 1.0f, 0.0f},
};

// Pacing state of waitForTick and endFrame; each starts on first use.
bool sNextTickSet;
// The earliest clock value at which the next frame may start; meaningless until sNextTickSet is
// true.
s64 sNextTick;
bool sNextCountSet;
// The retrace count the next frame waits for, used when no tick rate is set.
u32 sNextCount;
bool sPrevFrameCountSet;
// The retrace count at the end of the last drawn frame, from which endFrame works out the cost.
u32 sPrevFrameCount;

GXColor toGX(ZUtility::TColor c) { return GXColor{c.r, c.g, c.b, c.a}; }

// The render mode of the video manager; the standard 640 x 480 mode while
// none exists, so the display's own drawing never reads a null record.
const GXRenderModeObj* currentMode() {
    ZUTVideo* video = ZUTVideo::getManager();
    if (video != nullptr && video->getRenderMode() != nullptr) return video->getRenderMode();
    return &GXNtsc480IntDf;
}

void ZFWThreadAlarmHandler(OSAlarm* alarm, OSContext*) {
    // The OS hands back only the OSAlarm. The cast to its owner holds because mAlarm sits at
    // offset 0, which the assertion below enforces.
    ZFWAlarm* owner = reinterpret_cast<ZFWAlarm*>(alarm);
    owner->removeLink();
    if (owner->getThread() != nullptr) OSResumeThread(owner->getThread());
}

void ZFWGXAbortAlarmHandler(OSAlarm*, OSContext*) {
    // The order matters: the counters are read while the processor is still stuck, then the abort
    // drops the queued commands, the pending draw-done among them. The new draw-done is what lets
    // the waiting GXDrawDone return.
    ZFWDisplay::diagnoseGpHang();
    GXAbortFrame();
    GXSetDrawDone();
}

}  // namespace

static_assert(offsetof(ZFWAlarm, mAlarm) == 0, "the OS alarm leads its owner");

// The starting values give one retrace per frame (tick rate 0, frame rate 1) and a draw on every
// frame (interval 1). mDrawThisFrame starts at 0, so the first beginRender finds no earlier frame
// to present.
ZFWDisplay::ZFWDisplay(ZKRHeap* heap, ZUTXfb::EXfbNumber count, bool enableAlpha)
    : mFader(nullptr),
      mClearColor(0, 0, 0, 0),
      mClearZ(0xFFFFFF),
      mXfbManager(nullptr),
      mGamma(0),
      mDrawDoneMethod(0),
      mFrameRate(1),
      mTickRate(0),
      mEnableAlpha(enableAlpha ? 1 : 0),
      mCopyClamp(GX_CLAMP_TOP | GX_CLAMP_BOTTOM),
      mDrawInterval(1),
      mFrameCounter(0),
      mDrawThisFrame(0),
      mCopyCallback(nullptr),
      mSingleXfbIndex(0) {
    if (ZUTProcBar* bar = ZUTProcBar::create()) bar->clear();
    mXfbManager = ZUTXfb::createManager(heap, count);
}

ZFWDisplay::~ZFWDisplay() {
    // Two frame periods pass before the frame buffers are released, so the video hardware gets
    // time to finish with them.
    if (ZUTVideo::getManager() != nullptr) waitBlanking(2);
    ZUTProcBar::destroy();
    if (mXfbManager != nullptr) ZUTXfb::destroyManager();
    // A display rejected by createManager is deleted before it was ever published, so the shared
    // pointer is cleared only if it names this object.
    if (sManager == this) sManager = nullptr;
}

ZFWDisplay* ZFWDisplay::createManager(const GXRenderModeObj* mode, ZKRHeap* heap, ZUTXfb::EXfbNumber count,
                                      bool enableAlpha) {
    // The mode is applied even when a display already exists. The heap, count and alpha setting of
    // such a later call are ignored, and the existing display is returned.
    if (mode != nullptr && ZUTVideo::getManager() != nullptr) ZUTVideo::getManager()->setRenderMode(mode);
    if (sManager == nullptr) {
        ZFWDisplay* display = new (std::nothrow) ZFWDisplay(heap, count, enableAlpha);
        if (display == nullptr) return nullptr;
        // Without its frame buffers the display could only fail later.
        if (display->mXfbManager == nullptr) {
            delete display;
            return nullptr;
        }
        sManager = display;
    }
    return sManager;
}

void ZFWDisplay::destroyManager() {
    delete sManager;
    sManager = nullptr;
}

bool ZFWDisplay::startFadeIn(int frames) { return mFader == nullptr || mFader->startFadeIn(frames); }

bool ZFWDisplay::startFadeOut(int frames) { return mFader == nullptr || mFader->startFadeOut(frames); }

// Clearing the flags is enough: the next wait or frame end takes a fresh start value, so no target
// from before a pause or a change of rate is waited for.
void ZFWDisplay::resetPacing() {
    sNextTickSet = false;
    sNextCountSet = false;
    sPrevFrameCountSet = false;
}

// Counts frame periods, not single retraces: with a frame rate of 2, waitBlanking(2) covers about
// four retraces. It also moves the pacing target that beginRender uses.
void ZFWDisplay::waitBlanking(int count) {
    for (int i = 0; i < count; i++) waitForTick(mTickRate, mFrameRate);
}

// A non-zero tickRate paces by the clock and ignores frameRate; otherwise frameRate is the number
// of retraces per frame. The first call in either mode takes the present moment as its target.
void ZFWDisplay::waitForTick(u32 tickRate, u16 frameRate) {
    if (tickRate != 0) {
        if (!sNextTickSet) {
            sNextTick = OSGetTime();
            sNextTickSet = true;
        }
        s64 now = OSGetTime();
        while (now < sNextTick) {
            threadSleep(sNextTick - now);
            const s64 later = OSGetTime();
            // A clock that stands still (deterministic runs advance it per
            // frame) must not hold the caller forever.
            if (later == now) break;
            now = later;
        }
        // The next target is counted from the actual time, not from the old target, so a late
        // frame is not followed by a rush of short ones. With a rate of 100 and a target of 1000,
        // arriving at 1030 sets 1130.
        sNextTick = now + tickRate;
        return;
    }

    const u32 rate = frameRate != 0 ? frameRate : 1;
    if (!sNextCountSet) {
        sNextCount = VIGetRetraceCount();
        sNextCountSet = true;
    }
    ZUTVideo* video = ZUTVideo::getManager();
    u32 received = 0;
    // Retraces reach the queue only when something posts them; otherwise the
    // retrace hub is run once per missing retrace. The wait is bounded by the
    // frame rate so a hub whose count stands still cannot hang the caller.
    for (u32 tries = 0;; tries++) {
        OSMessage message = nullptr;
        if (video != nullptr && OSReceiveMessage(video->getMessageQueue(), &message, OS_MESSAGE_NOBLOCK)) {
            // The message pointer is no address: it carries the retrace count itself.
            received = static_cast<u32>(reinterpret_cast<uintptr_t>(message));
        } else if (tries <= rate) {
            VIWaitForRetrace();
            received = VIGetRetraceCount();
        } else {
            received = sNextCount;
        }
        // The signed difference keeps the comparison right when the counter wraps: a count of 1
        // against a target of 0xFFFFFFFF gives 2, so the target has passed.
        if (static_cast<s32>(received - sNextCount) >= 0) break;
    }
    sNextCount = received + rate;
}

void ZFWDisplay::threadSleep(s64 ticks) {
    ZFWAlarm alarm;
    alarm.createAlarm();
    alarm.setThread(OSGetCurrentThread());
    // Interrupts stay off until the alarm is both linked and set, so the handler cannot unlink it
    // halfway through.
    BOOL level = OSDisableInterrupts();
    alarm.appendLink();
    OSSetAlarm(&alarm.mAlarm, ticks, ZFWThreadAlarmHandler);
    OSRestoreInterrupts(level);

    // Alarms never fire here, so the sleep polls the clock instead of
    // suspending, one millisecond at a time and never for more than two
    // seconds.
    const s64 end = OSGetTime() + ticks;
    // The conversion to milliseconds drops the fraction, so two polls are added: a sleep of 2.5 ms
    // may poll up to four times. The count ends the loop even if the clock does not move.
    const s64 maxPolls = OSTicksToMilliseconds(ticks) + 2;
    for (s64 polls = 0; polls < maxPolls && polls < 2000 && OSGetTime() < end; polls++) {
        const timespec pause = {0, 1000000};
        nanosleep(&pause, nullptr);
    }

    // The alarm lives on this stack frame, so it must be cancelled and unlinked before the
    // function returns, or the system and the list would keep a dead address.
    level = OSDisableInterrupts();
    alarm.cancelAlarm();
    alarm.removeLink();
    OSRestoreInterrupts(level);
}

void ZFWDisplay::beginRender() {
    ZUTProcBar* bar = ZUTProcBar::getManager();
    // Saved now because mDrawThisFrame is overwritten further down for the new frame, while the
    // buffer exchange depends on whether the previous one was drawn.
    const bool previousDrawn = mDrawThisFrame != 0;
    if (previousDrawn && bar != nullptr) {
        bar->wholeLoopEnd();
        bar->wholeLoopStart();
        bar->idleStart();
    }

    waitForTick(mTickRate, mFrameRate);
    if (ZUTVideo* video = ZUTVideo::getManager()) video->waitRetraceIfNeed();

    if (previousDrawn) {
        if (bar != nullptr) {
            bar->idleEnd();
            bar->gpStart();
        }
        switch (mXfbManager->getBufferNum()) {
        case ZUTXfb::SingleBuffer:
            if (mXfbManager->getSDrawingFlag() != 2) clearEfb(toGX(mClearColor));
            mXfbManager->setSDrawingFlag(1);
            mXfbManager->setDrawingXfbIndex(mSingleXfbIndex);
            break;
        case ZUTXfb::DoubleBuffer:
            exchangeXfb_double();
            break;
        case ZUTXfb::TripleBuffer:
            exchangeXfb_triple();
            break;
        default:
            break;
        }
    }

    mFrameCounter++;
    // With an interval of 2 the counter goes to 1 (skipped), then 2 (drawn and reset to 0), so
    // every second frame is drawn. An interval of 0 or 1 draws all of them.
    mDrawThisFrame = mFrameCounter >= mDrawInterval ? 1 : 0;
    if (mDrawThisFrame) mFrameCounter = 0;

    if (mDrawThisFrame) {
        clearEfb();
        preGX();
    }
}

void ZFWDisplay::preGX() {
    // Textures and vertex data may have been rewritten in main memory since the last frame, and
    // stale cache entries would still show the old contents.
    GXInvalidateTexAll();
    GXInvalidateVtxCache();
    // Antialiasing wins over alpha, because its pixel format has no alpha channel. Dithering is on
    // for the two formats with fewer than eight bits per colour channel.
    if (currentMode()->aa) {
        GXSetPixelFmt(GX_PF_RGB565_Z16, GX_ZC_LINEAR);
        GXSetDither(GX_ENABLE);
    } else if (mEnableAlpha) {
        GXSetPixelFmt(GX_PF_RGBA6_Z24, GX_ZC_LINEAR);
        GXSetDither(GX_ENABLE);
    } else {
        GXSetPixelFmt(GX_PF_RGB8_Z24, GX_ZC_LINEAR);
        GXSetDither(GX_DISABLE);
    }
}

void ZFWDisplay::exchangeXfb_double() {
    ZUTXfb* xfb = mXfbManager;
    // A new copy is made only once the last one is on screen. With drawing index 1, buffer 1 is
    // filled and becomes the drawn one, and 1 ^ 1 = 0 is drawn next. A negative index means there
    // is no frame to copy yet, and buffer 0 comes next.
    if (xfb->getDrawnXfbIndex() == xfb->getDisplayingXfbIndex()) {
        const s16 drawing = xfb->getDrawingXfbIndex();
        if (drawing >= 0) {
            if (mCopyCallback != nullptr) mCopyCallback(xfb);
            prepareCopyDisp();
            GXCopyDisp(xfb->getDrawingXfb(), GX_TRUE);
            if (mDrawDoneMethod == 0) {
                xfb->setDrawnXfbIndex(drawing);
                // The wait has to come before callDirectDraw: that writes text into the XFB with
                // the processor, and a copy still running would overwrite it.
                GXDrawDone();
                if (ZUTVideo* video = ZUTVideo::getManager()) video->dummyNoDrawWait();
                callDirectDraw();
            } else if (ZUTVideo* video = ZUTVideo::getManager()) {
                video->drawDoneStart();
            }
        }
        xfb->setDrawnXfbIndex(drawing);
        xfb->setDrawingXfbIndex(drawing >= 0 ? static_cast<s16>(drawing ^ 1) : 0);
    } else {
        // The last frame still waits for the display: drop this one.
        clearEfb(toGX(mClearColor));
        if (xfb->getDrawingXfbIndex() < 0) xfb->setDrawingXfbIndex(0);
    }
}

// Only indices move here, since endRender has already copied the picture. The next buffer follows
// 0, 1, 2, 0 and steps over the one on screen: drawing 1 while 2 is displayed gives 2, then 0.
void ZFWDisplay::exchangeXfb_triple() {
    ZUTXfb* xfb = mXfbManager;
    const s16 drawing = xfb->getDrawingXfbIndex();
    if (drawing >= 0) callDirectDraw();
    xfb->setDrawnXfbIndex(drawing);
    s16 next = static_cast<s16>(drawing >= 2 || drawing < 0 ? 0 : drawing + 1);
    if (next == xfb->getDisplayingXfbIndex()) next = static_cast<s16>(next >= 2 ? 0 : next + 1);
    xfb->setDrawingXfbIndex(next);
}

void ZFWDisplay::prepareCopyDisp() {
    const GXRenderModeObj* mode = currentMode();
    const u16 width = mode->fbWidth;
    const u16 efbHeight = mode->efbHeight;
    const u16 xfbHeight = mode->xfbHeight;
    const f32 yScale = GXGetYScaleFactor(efbHeight, xfbHeight);
    // The line count is worked out from the scale and not taken from the mode, so the destination
    // matches what the copy really writes after rounding.
    const u16 lines = GXGetNumXfbLines(efbHeight, yScale);
    GXSetCopyClear(toGX(mClearColor), mClearZ);
    GXSetDispCopySrc(0, 0, width, efbHeight);
    GXSetDispCopyDst(width, lines);
    GXSetDispCopyYScale(yScale);
    VIFlush();
    GXSetCopyFilter(mode->aa, mode->sample_pattern, GX_TRUE, mode->vfilter);
    GXSetCopyClamp(static_cast<GXFBClamp>(mCopyClamp));
    GXSetDispCopyGamma(static_cast<GXGamma>(mGamma));
    // The clear that goes with the copy obeys the depth and alpha write switches. Left off by the
    // scene, they would keep old depth or alpha in the EFB for the next frame.
    GXSetZMode(GX_TRUE, GX_LEQUAL, GX_TRUE);
    if (mEnableAlpha) GXSetAlphaUpdate(GX_TRUE);
}

void ZFWDisplay::callDirectDraw() {
    ZUTDirectPrint* print = ZUTDirectPrint::getManager();
    // Without a printer or frame buffers the target stays as it was, but pending assertion
    // messages are still flushed.
    if (print != nullptr && mXfbManager != nullptr) {
        const GXRenderModeObj* mode = currentMode();
        print->changeFrameBuffer(mXfbManager->getDrawingXfb(), mode->fbWidth, mode->efbHeight);
    }
    ZUTAssertion::flushMessage();
}

void ZFWDisplay::endRender() {
    const GXRenderModeObj* mode = currentMode();
    Z2DOrthoGraph ortho(0.0f, 0.0f, mode->fbWidth, mode->efbHeight, -1.0f, 1.0f);
    // All the overlays are drawn on skipped frames too; mDrawThisFrame is tested only for the copy
    // further down. The port is set again before each of them, as the one before may have left
    // other projection or viewport settings.
    if (mFader != nullptr) {
        ortho.setPort();
        mFader->control();
    }
    ortho.setPort();
    if (ZUTDbPrint* print = ZUTDbPrint::getManager()) print->flush();
    if (ZUTConsoleManager* consoles = ZUTConsoleManager::getManager()) {
        ortho.setPort();
        consoles->draw();
    }
    ortho.setPort();
    ZUTProcBar* bar = ZUTProcBar::getManager();
    if (bar != nullptr) bar->draw();
    // The single-buffer path has no call to callDirectDraw, and the double-buffer path makes it
    // only when mDrawDoneMethod is 0, so in these cases assertion text is drawn into the scene
    // instead.
    if (mDrawDoneMethod != 0 || mXfbManager->getBufferNum() == ZUTXfb::SingleBuffer) {
        ZUTAssertion::flushMessage_dbPrint();
    }
    GXFlush();

    const s16 drawing = mXfbManager->getDrawingXfbIndex();
    if (mDrawThisFrame && drawing >= 0) {
        switch (mXfbManager->getBufferNum()) {
        case ZUTXfb::SingleBuffer:
            // The video manager copies the frame once the draw is done.
            prepareCopyDisp();
            ZFWDrawDoneAlarm();
            GXFlush();
            mXfbManager->setDrawnXfbIndex(drawing);
            break;
        case ZUTXfb::TripleBuffer:
            if (mCopyCallback != nullptr) mCopyCallback(mXfbManager);
            prepareCopyDisp();
            // GX_TRUE also clears the EFB to the colour and depth given in prepareCopyDisp. The
            // sync after it keeps later pixel-mode changes from affecting this copy.
            GXCopyDisp(mXfbManager->getDrawingXfb(), GX_TRUE);
            GXPixModeSync();
            break;
        default:
            break;
        }
    }
    if (bar != nullptr) bar->cpuStart();
}

void ZFWDisplay::endFrame() {
    ZUTProcBar* bar = ZUTProcBar::getManager();
    if (bar != nullptr) bar->cpuEnd();
    if (!mDrawThisFrame) return;

    if (bar != nullptr) bar->gpWaitStart();
    const s32 count = mXfbManager->getBufferNum();
    // A single buffer has already been waited for in endRender, so only the other two wait here.
    if (count == ZUTXfb::DoubleBuffer || count == ZUTXfb::TripleBuffer) {
        ZFWDrawDoneAlarm();
        GXFlush();
    }
    if (bar != nullptr) {
        bar->gpWaitEnd();
        bar->gpEnd();
    }
    const u32 now = VIGetRetraceCount();
    if (!sPrevFrameCountSet) {
        sPrevFrameCount = now;
        sPrevFrameCountSet = true;
    }
    // The cost is the number of retraces since the last drawn frame, 0 for the first. Skipped
    // frames return earlier, so their retraces count towards the next drawn one.
    if (bar != nullptr) bar->setCostFrame(static_cast<int>(now - sPrevFrameCount));
    sPrevFrameCount = now;
}

// Waits for the graphics processor for at most about half a second. If the alarm fires first, its
// handler reports the state, aborts the frame and sends a new draw-done, so a hang costs one frame
// and not the whole program.
void ZFWDisplay::ZFWDrawDoneAlarm() {
    ZFWAlarm alarm;
    BOOL level = OSDisableInterrupts();
    alarm.createAlarm();
    alarm.appendLink();
    OSRestoreInterrupts(level);
    OSSetAlarm(&alarm.mAlarm, OS_TIMER_CLOCK / 2, ZFWGXAbortAlarmHandler);
    GXDrawDone();
    level = OSDisableInterrupts();
    alarm.cancelAlarm();
    alarm.removeLink();
    OSRestoreInterrupts(level);
}

// Compares two readings of four counters: a and b mean that counters 0 and 1 stood still, c and d
// that counters 3 and 2 moved. From {10, 5, 7, 100} to {10, 8, 7, 200}, with both idle flags
// false, the digits are 000110 and the verdict is an unterminated primitive. If counter 3 stands
// still, the state is unknown. The result is snprintf's length, which can exceed size.
int ZFWDisplay::describeGpHang(const u32 first[4], const u32 second[4], bool readIdle, bool cmdIdle, char* out,
                               size_t size) {
    const bool a = first[0] == second[0];
    const bool b = first[1] == second[1];
    const bool c = first[3] != second[3];
    const bool d = first[2] != second[2];
    const char* verdict;
    if (!a && c) {
        verdict = "GP hang due to XF stall bug.\n";
    } else if (!b && a && c) {
        verdict = "GP hang due to unterminated primitive.\n";
    } else if (!cmdIdle && b && a && c) {
        verdict = "GP hang due to illegal instruction.\n";
    } else if (readIdle && cmdIdle && b && a && c && d) {
        verdict = "GP appears to be not hung (waiting for input).\n";
    } else {
        verdict = "GP is in unknown state.\n";
    }
    return snprintf(out, size, "GP status %d%d%d%d%d%d --> %s", readIdle, cmdIdle, b, a, c, d, verdict);
}

void ZFWDisplay::diagnoseGpHang() {
    u32 first[4] = {0, 0, 0, 0};
    u32 second[4] = {0, 0, 0, 0};
    sReadMetric(&first[0], &first[1], &first[2], &first[3]);
    sReadMetric(&second[0], &second[1], &second[2], &second[3]);
    GXBool overflow = 0, underflow = 0, readIdle = 0, cmdIdle = 0, breakpoint = 0;
    sReadStatus(&overflow, &underflow, &readIdle, &cmdIdle, &breakpoint);
    char text[128];
    describeGpHang(first, second, readIdle != 0, cmdIdle != 0, text, sizeof text);
    OSReport("%s", text);
}

void ZFWDisplay::clearEfb() { clearEfb(toGX(mClearColor)); }

void ZFWDisplay::clearEfb(GXColor color) {
    const GXRenderModeObj* mode = currentMode();
    clearEfb(0, 0, mode->fbWidth, mode->efbHeight, color);
}

// Clears by drawing one rectangle that writes colour and depth. The corners are sent as 16-bit
// unsigned values, so x, y and the right and bottom edges must lie between 0 and 65535.
void ZFWDisplay::clearEfb(int x, int y, int width, int height, GXColor color) {
    const GXRenderModeObj* mode = currentMode();
    const u16 fbWidth = mode->fbWidth;
    const u16 efbHeight = mode->efbHeight;

    Mtx44 projection;
    // Top is 0 and bottom is the EFB height, so one unit is one pixel and y grows downwards.
    C_MTXOrtho(projection, 0.0f, efbHeight, 0.0f, fbWidth, 0.0f, 1.0f);
    GXSetProjection(projection, GX_ORTHOGRAPHIC);
    GXSetViewport(0.0f, 0.0f, fbWidth, efbHeight, 0.0f, 1.0f);
    GXSetScissor(0, 0, fbWidth, efbHeight);
    GXLoadPosMtxImm(e_mtx, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);

    GXClearVtxDesc();
    GXSetVtxDesc(GX_VA_POS, GX_DIRECT);
    GXSetVtxDesc(GX_VA_TEX0, GX_DIRECT);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_POS, GX_POS_XY, GX_U16, 0);
    GXSetVtxAttrFmt(GX_VTXFMT0, GX_VA_TEX0, GX_TEX_ST, GX_U8, 0);
    GXSetNumChans(0);
    GXSetNumTexGens(1);
    GXSetTexCoordGen(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY);
    GXInitTexObj(&sClearZTexObj, clear_z_TX, 4, 4, GX_TF_Z24X8, GX_REPEAT, GX_REPEAT, GX_FALSE);
    GXInitTexObjLOD(&sClearZTexObj, GX_NEAR, GX_NEAR, 0.0f, 0.0f, 0.0f, GX_FALSE, GX_FALSE, GX_ANISO_1);
    // Only the texture's depth matters: the texture decoder draws nothing for
    // the Z24X8 format.
    GXLoadTexObj(&sClearZTexObj, GX_TEXMAP0);

    GXSetNumTevStages(1);
    GXSetTevColor(GX_TEVREG0, color);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR_NULL);
    // With the first three inputs zero, the stage outputs just the constant colour; the texture
    // contributes depth alone.
    GXSetTevColorIn(GX_TEVSTAGE0, GX_CC_ZERO, GX_CC_ZERO, GX_CC_ZERO, GX_CC_C0);
    GXSetTevColorOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaIn(GX_TEVSTAGE0, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_A0);
    GXSetTevAlphaOp(GX_TEVSTAGE0, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_OR, GX_ALWAYS, 0);
    GXSetZTexture(GX_ZT_REPLACE, GX_TF_Z24X8, 0);
    // Depth must be compared after texturing, because the value to be written comes from the
    // texture and not from the rectangle.
    GXSetZCompLoc(GX_FALSE);
    GXSetBlendMode(GX_BM_NONE, GX_BL_ZERO, GX_BL_ZERO, GX_LO_NOOP);
    if (mEnableAlpha) {
        GXSetAlphaUpdate(GX_TRUE);
        GXSetDstAlpha(GX_TRUE, color.a);
    }
    // GX_ALWAYS lets the far depth replace nearer values already there; an ordinary depth test
    // would reject it.
    GXSetZMode(GX_TRUE, GX_ALWAYS, GX_TRUE);
    GXSetCullMode(GX_CULL_BACK);

    // The corners run clockwise on screen, which GX takes as front-facing, so back-face culling
    // keeps the rectangle.
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    GXPosition2u16(static_cast<u16>(x), static_cast<u16>(y));
    GXTexCoord2u8(0, 0);
    GXPosition2u16(static_cast<u16>(x + width), static_cast<u16>(y));
    GXTexCoord2u8(1, 0);
    GXPosition2u16(static_cast<u16>(x + width), static_cast<u16>(y + height));
    GXTexCoord2u8(1, 1);
    GXPosition2u16(static_cast<u16>(x), static_cast<u16>(y + height));
    GXTexCoord2u8(0, 1);
    GXEnd();

    // Only the depth texture, the compare position and the constant alpha are put back. Depth
    // mode, culling, blending and the vertex and colour stage settings stay as set above, so
    // whatever draws next must set its own.
    GXSetZTexture(GX_ZT_DISABLE, GX_TF_Z24X8, 0);
    GXSetZCompLoc(GX_TRUE);
    if (mEnableAlpha) GXSetDstAlpha(GX_FALSE, color.a);
}
