// The ARAM heap: hands out ARAM of one range as ZKRAramBlock objects. The
// block objects live in main memory, in the heap that holds this object.
#pragma once
#include "Kervane/ZKernel/ZKRAramBlock.h"
#include "Kervane/ZKernel/ZKRDisposer.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"
#include "sdk/os.h"

class ZKRHeap;

class ZKRAramHeap : public ZKRDisposer {
public:
    enum EAllocMode {
        Head = 0,
        Tail = 1,
    };

    // Manages size (rounded down to 32) bytes from base rounded up to 32.
    ZKRAramHeap(u32 base, u32 size);
    // Deletes every block of the list.
    virtual ~ZKRAramHeap();

    // A block of size rounded up to 32 bytes, with the current group id;
    // null when no gap is large enough or no block object can be had.
    ZKRAramBlock* alloc(u32 size, EAllocMode mode);
    ZKRAramBlock* alloc(u32 size, int mode) { return alloc(size, static_cast<EAllocMode>(mode)); }
    // Best fit from the lowest address.
    ZKRAramBlock* allocFromHead(u32 size);
    // First fit from the highest address, placed at the gap's end.
    ZKRAramBlock* allocFromTail(u32 size);

    u8 getCurrentGroupID() const { return mCurrentGroupId; }
    u32 getHeadAddress() const { return mHeadAddress; }
    u32 getTailAddress() const { return mTailAddress; }
    u32 getSize() const { return mSize; }
    ZKRHeap* getMainHeap() const { return mMainHeap; }
    // Walks the blocks; prints nothing in this build.
    void dump();
    void lock() { OSLockMutex(&mMutex); }
    void unlock() { OSUnlockMutex(&mMutex); }

    OSMutex mMutex;
    ZKRHeap* mMainHeap;  // holds this object and the block objects
    u32 mHeadAddress;
    u32 mTailAddress;
    u32 mSize;
    u8 mCurrentGroupId;

    // The blocks in address order (one ARAM heap per program). Static storage
    // starts zeroed, which is the empty list.
    static ZSUList<ZKRAramBlock> sAramList;
};
