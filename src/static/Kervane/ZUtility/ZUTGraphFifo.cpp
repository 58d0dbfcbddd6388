// The graphics command FIFO. GX on this platform draws synchronously and
// ignores the FIFO set-up, but the memory is still reserved and the calls
// made so the heap holds what the game expects.
#include "Kervane/ZUtility/ZUTGraphFifo.h"

#include "Kervane/ZKernel/ZKRHeap.h"
#include "sdk/gx.h"

u8 ZUTGraphFifo::sInitiated = 0;
ZUTGraphFifo* ZUTGraphFifo::sCurrentFifo = nullptr;
u8 ZUTGraphFifo::mGpStatus[5] = {};

ZUTGraphFifo::ZUTGraphFifo(u32 size) : mFifo(nullptr), mBase(nullptr), mSize((size + 31u) & ~31u) {
    // A size so near the top of the range that rounding it or adding the
    // header wraps around would hand GX a FIFO far larger than the block
    // behind it: such a FIFO is absent, like one that does not fit.
    if (size > 0xFFFFFFFFu - 31u - 160u) return;
    if (!sInitiated) {
        mBase = ZKRAllocFromSysHeap(mSize + 160, 32);
        if (mBase == nullptr) return;
        void* start = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(mBase) + 31u) & ~static_cast<uintptr_t>(31));
        mFifo = GXInit(start, mSize);
        sInitiated = 1;
        sCurrentFifo = this;
    } else {
        mBase = ZKRAllocFromSysHeap(mSize + 128, 32);
        if (mBase == nullptr) return;
        mFifo = static_cast<GXFifoObj*>(mBase);
        u8* memory = static_cast<u8*>(mBase) + 128;
        GXInitFifoBase(mFifo, memory, mSize);
        GXInitFifoPtrs(mFifo, memory, memory);
    }
}

ZUTGraphFifo::~ZUTGraphFifo() {
    if (mFifo != nullptr) {
        save();
        while (isGPActive()) {
        }
    }
    if (sCurrentFifo == this) sCurrentFifo = nullptr;
    if (mBase != nullptr) ZKRFreeToSysHeap(mBase);
    mBase = nullptr;
    mFifo = nullptr;
}

void ZUTGraphFifo::save() {
    if (sCurrentFifo != nullptr && sCurrentFifo->mFifo != nullptr) GXSaveCPUFifo(sCurrentFifo->mFifo);
}

bool ZUTGraphFifo::isGPActive() {
    getGpStatus();
    return mGpStatus[2] == 0;
}

void ZUTGraphFifo::getGpStatus() {
    GXBool status[5] = {};
    GXGetGPStatus(&status[0], &status[1], &status[2], &status[3], &status[4]);
    for (int i = 0; i < 5; i++) mGpStatus[i] = status[i];
}
