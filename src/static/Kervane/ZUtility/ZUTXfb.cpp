// The external frame buffers, allocated from a framework heap.
#include "Kervane/ZUtility/ZUTXfb.h"

#include "Kervane/ZKernel/ZKRHeap.h"
#include "Kervane/ZUtility/ZUTVideo.h"
#include "sdk/gx.h"

#include <new>

ZUTXfb* ZUTXfb::sManager = nullptr;

u32 ZUTXfb::accumeXfbSize(const GXRenderModeObj* mode) {
    const u32 width = (mode->fbWidth + 15u) & ~15u;
    return static_cast<u32>(mode->xfbHeight) * width * 2u;
}

ZUTXfb::ZUTXfb(const GXRenderModeObj* mode, ZKRHeap* heap, EXfbNumber number)
    : mBuffer(), mEnableDeleteXfb(), mNumXfbs(number), mDrawingXfbIndex(-1), mDrawnXfbIndex(-1),
      mDisplayingXfbIndex(-1), mSDrawingFlag(99) {
    u32 size = 0;
    if (mode != nullptr) {
        size = accumeXfbSize(mode);
    } else if (ZUTVideo* video = ZUTVideo::getManager()) {
        const GXRenderModeObj* vmode = video->getRenderMode();
        const u32 width = (vmode->fbWidth + 15u) & ~15u;
        const u16 lines = GXGetNumXfbLines(vmode->efbHeight, GXGetYScaleFactor(vmode->efbHeight, vmode->xfbHeight));
        size = static_cast<u32>(lines) * width * 2u;
    }
    // Without a mode from either side there is nothing to size the buffers
    // by: every slot stays empty.
    if (size == 0) return;
    if (heap == nullptr) heap = ZKRHeap::getSystemHeap();

    // Buffer 0 is always made; the count only adds the second and third.
    const int wanted = number >= TripleBuffer ? 3 : number >= DoubleBuffer ? 2 : 1;
    for (int i = 0; i < wanted; i++) {
        mBuffer[i] = new (heap, 32) u8[size];
        mEnableDeleteXfb[i] = mBuffer[i] != nullptr ? 1 : 0;
    }
}

ZUTXfb::~ZUTXfb() {
    for (int i = 0; i < 3; i++) {
        // The video manager remembers the buffer last shown and points the
        // direct print at it on every retrace: it must not outlive the
        // buffer.
        if (mBuffer[i] != nullptr && ZUTVideo::frameBuffer == mBuffer[i]) ZUTVideo::frameBuffer = nullptr;
        if (mEnableDeleteXfb[i]) delete[] static_cast<u8*>(mBuffer[i]);
        mBuffer[i] = nullptr;
        mEnableDeleteXfb[i] = 0;
    }
    if (sManager == this) sManager = nullptr;
}

ZUTXfb* ZUTXfb::createManager(const GXRenderModeObj* mode, ZKRHeap* heap, EXfbNumber number) {
    if (sManager == nullptr) sManager = new (std::nothrow) ZUTXfb(mode, heap, number);
    return sManager;
}

void ZUTXfb::destroyManager() {
    delete sManager;
    sManager = nullptr;
}
