// The framework's thread object: an OS thread record with its own stack and
// message queue, allocated from a heap, with a virtual `run` that subclasses
// override.
//
// The OS layer here runs no framework threads: the record, stack and queue
// are still allocated and the object joins the thread list, messages posted
// to it sit in its queue, but `run` is never entered. Subclasses do their
// work synchronously in the caller instead.
#pragma once
#include "Kervane/ZKernel/ZKRDisposer.h"
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"
#include "sdk/os.h"

class ZKRHeap;

class ZKRThread : public ZKRDisposer {
public:
    // Load statistics of a thread; nothing in the system updates them.
    struct TLoad {
        TLoad() {
            clear();
            mValid = false;
            mId = 0;
        }
        void clear() {
            mCount = 0;
            mCost = 0;
            mLastTick = 0;
        }
        void resetCost() { mCost = 0; }
        void resetCount() { mCount = 0; }

        bool mValid;
        u32 mCost;
        u32 mCount;
        u32 mLastTick;
        u32 mId;
    };

    // A new, suspended thread whose stack, record and message buffer come
    // from the heap holding this object (the system heap when none holds it).
    ZKRThread(u32 stackSize, s32 msgCount, s32 priority);
    // Wraps an existing OS thread; the message buffer comes from the system heap.
    ZKRThread(OSThread* thread, s32 msgCount);
    virtual ~ZKRThread();

    // The thread body; the base returns 0.
    virtual void* run();

    // The entry handed to the OS: runs the object's `run`.
    static void* start(void* thread);
    void resume() { OSResumeThread(mThreadRecord); }

    void setCommon_heapSpecified(ZKRHeap* heap, u32 stackSize, s32 priority);
    void setCommon_mesgQueue(ZKRHeap* heap, s32 msgCount);

    OSThread* getThreadRecord() const { return mThreadRecord; }
    OSMessageQueue* getMesgQueue() { return &mMesgQueue; }
    ZKRHeap* getHeap() const { return mHeap; }
    void* getStack() const { return mStackMemory; }
    u32 getStackSize() const { return mStackSize; }
    ZKRHeap* getCurrentHeap() const { return mCurrentHeap; }
    void setCurrentHeap(ZKRHeap* heap) { mCurrentHeap = heap; }
    TLoad* getLoad() { return &mLoad; }

    static ZSUList<ZKRThread>& getList() { return sThreadList; }

    ZSULink<ZKRThread> mThreadLink;  // node in sThreadList
    ZKRHeap* mHeap;                  // supplier of stack, record and buffer; null for a wrapped thread
    OSThread* mThreadRecord;
    OSMessageQueue mMesgQueue;
    OSMessage* mMesgBuffer;
    s32 mMesgCount;
    void* mStackMemory;
    u32 mStackSize;
    TLoad mLoad;
    ZKRHeap* mCurrentHeap;
    s32 mCurrentHeapError;

    // In static storage and never initialised by a constructor: it starts as
    // the zeroed empty list.
    static ZSUList<ZKRThread> sThreadList;
};
