// The framework's thread object. The OS layer creates no threads, so the
// object only holds its allocations, its place in the thread list and a
// queue that nothing receives from.
#include "Kervane/ZKernel/ZKRThread.h"

#include "Kervane/ZKernel/ZKRHeap.h"

ZSUList<ZKRThread> ZKRThread::sThreadList(false);

ZKRThread::ZKRThread(u32 stackSize, s32 msgCount, s32 priority) : mThreadLink(this) {
    mLoad.clear();
    mHeap = nullptr;
    mThreadRecord = nullptr;
    mMesgBuffer = nullptr;
    mMesgCount = 0;
    mStackMemory = nullptr;
    mStackSize = 0;
    ZKRHeap* heap = ZKRHeap::findFromRoot(this);
    if (!heap) {
        heap = ZKRHeap::getSystemHeap();
    }
    setCommon_heapSpecified(heap, stackSize, priority);
    setCommon_mesgQueue(heap, msgCount);
}

ZKRThread::ZKRThread(OSThread* thread, s32 msgCount) : mThreadLink(this) {
    mHeap = nullptr;
    mThreadRecord = thread;
    mMesgBuffer = nullptr;
    mMesgCount = 0;
    // The stack runs downward from its base to its end.
    u8* base = thread ? static_cast<u8*>(thread->stack_base) : nullptr;
    u8* end = thread ? static_cast<u8*>(thread->stack_end) : nullptr;
    mStackMemory = end;
    mStackSize = (base && end && base > end) ? static_cast<u32>(base - end) : 0;
    setCommon_mesgQueue(ZKRHeap::getSystemHeap(), msgCount);
}

ZKRThread::~ZKRThread() {
    sThreadList.remove(&mThreadLink);
    if (mHeap) {
        if (mThreadRecord && !OSIsThreadTerminated(mThreadRecord)) {
            OSDetachThread(mThreadRecord);
            OSCancelThread(mThreadRecord);
        }
        ZKRHeap::free(mStackMemory, mHeap);
        ZKRHeap::free(mThreadRecord, mHeap);
    }
    ZKRHeap::free(mMesgBuffer, nullptr);
}

void* ZKRThread::run() { return nullptr; }

void* ZKRThread::start(void* thread) { return static_cast<ZKRThread*>(thread)->run(); }

void ZKRThread::setCommon_heapSpecified(ZKRHeap* heap, u32 stackSize, s32 priority) {
    mHeap = heap;
    mStackSize = stackSize & ~31u;
    mStackMemory = ZKRHeap::alloc(mStackSize, 32, heap);
    mThreadRecord = static_cast<OSThread*>(ZKRHeap::alloc(sizeof(OSThread), 32, heap));
    // Without its stack or record the thread cannot exist; the heap has
    // already warned, and the object stays an inert member of the list.
    if (!mStackMemory || !mThreadRecord) {
        return;
    }
    OSCreateThread(mThreadRecord, start, this, static_cast<u8*>(mStackMemory) + mStackSize, mStackSize, priority, 1);
}

void ZKRThread::setCommon_mesgQueue(ZKRHeap* heap, s32 msgCount) {
    mMesgCount = msgCount;
    mMesgBuffer = msgCount > 0 ? static_cast<OSMessage*>(ZKRHeap::alloc(msgCount * sizeof(OSMessage), 0, heap)) : nullptr;
    // A queue without its buffer holds nothing: every send to it fails.
    OSInitMessageQueue(&mMesgQueue, mMesgBuffer, mMesgBuffer ? msgCount : 0);
    sThreadList.append(&mThreadLink);
    mCurrentHeap = nullptr;
    mCurrentHeapError = 0;
}
