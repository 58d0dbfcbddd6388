// The external frame buffers (XFBs): one to three picture buffers in the
// video interface's Y-CbCr layout, and the indices of the buffer being
// drawn, the one last finished and the one on screen.
#pragma once
#include "pc_types.h"

struct GXRenderModeObj;
class ZKRHeap;

class ZUTXfb {
public:
    enum EXfbNumber {
        UNALLOCATED = 0,
        SingleBuffer = 1,
        DoubleBuffer = 2,
        TripleBuffer = 3,
    };

    // Allocates the buffers for the mode (none: the video manager's) from the
    // heap (none: the system heap): buffer 0 always, buffers 1 and 2 as the
    // count asks. A buffer that cannot be allocated, or one with no mode to
    // size it by, leaves its slot empty.
    ZUTXfb(const GXRenderModeObj* mode, ZKRHeap* heap, EXfbNumber number);
    ~ZUTXfb();

    // The singleton; a second createManager returns the first manager.
    static ZUTXfb* createManager(const GXRenderModeObj* mode, ZKRHeap* heap, EXfbNumber number);
    static ZUTXfb* createManager(ZKRHeap* heap, EXfbNumber number) {
        return createManager(nullptr, heap, number);
    }
    static void destroyManager();
    static ZUTXfb* getManager() { return sManager; }

    // The buffer at an index, none for an index outside 0..2.
    void* getXfb(int index) const { return (index >= 0 && index < 3) ? mBuffer[index] : nullptr; }
    void* getDrawingXfb() const { return getXfb(mDrawingXfbIndex); }
    void* getDrawnXfb() const { return getXfb(mDrawnXfbIndex); }
    void* getDisplayingXfb() const { return getXfb(mDisplayingXfbIndex); }
    bool isEnableDeleteXfb(int index) const { return index >= 0 && index < 3 && mEnableDeleteXfb[index] != 0; }

    s32 getBufferNum() const { return mNumXfbs; }
    s16 getDrawingXfbIndex() const { return mDrawingXfbIndex; }
    s16 getDrawnXfbIndex() const { return mDrawnXfbIndex; }
    s16 getDisplayingXfbIndex() const { return mDisplayingXfbIndex; }
    s32 getSDrawingFlag() const { return mSDrawingFlag; }
    void setDrawingXfbIndex(s16 index) { mDrawingXfbIndex = index; }
    void setDrawnXfbIndex(s16 index) { mDrawnXfbIndex = index; }
    void setDisplayingXfbIndex(s16 index) { mDisplayingXfbIndex = index; }
    void setSDrawingFlag(s32 flag) { mSDrawingFlag = flag; }

    // Bytes of one buffer for a mode: lines x (width rounded up to 16) x 2.
    static u32 accumeXfbSize(const GXRenderModeObj* mode);

    void* mBuffer[3];
    u8 mEnableDeleteXfb[3];  // allocated here, freed on destruction
    s32 mNumXfbs;
    s16 mDrawingXfbIndex;  // -1: none
    s16 mDrawnXfbIndex;
    s16 mDisplayingXfbIndex;
    // One-buffer drawing: 99 after creation, 1 while drawing, 2 after the
    // display copy, 0 once the draw is done.
    s32 mSDrawingFlag;

    static ZUTXfb* sManager;
};
