// The graphics command FIFO: its memory and the GX FIFO object over it. The
// first FIFO made also starts GX.
#pragma once
#include "pc_types.h"
#include "sdk/gx_frame.h"

class ZUTGraphFifo {
public:
    // The size is rounded up to a multiple of 32. When the memory cannot be
    // allocated (or the size cannot be represented with the FIFO's header)
    // the FIFO is absent: no memory, no FIFO object, GX untouched.
    explicit ZUTGraphFifo(u32 size);
    virtual ~ZUTGraphFifo();

    void save();
    bool isGPActive();
    static void getGpStatus();

    bool isValid() const { return mFifo != nullptr; }
    GXFifoObj* getFifo() const { return mFifo; }
    void* getBase() const { return mBase; }
    u32 getSize() const { return mSize; }

    GXFifoObj* mFifo;
    void* mBase;  // the allocated block
    u32 mSize;

    static u8 sInitiated;
    static ZUTGraphFifo* sCurrentFifo;
    // overflow, underflow, read idle, command idle, breakpoint
    static u8 mGpStatus[5];
};
