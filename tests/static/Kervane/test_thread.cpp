// Framework threads: what they take from which heap, the thread list, and a
// queue that fills but is never served, since the body never runs here.
#include <gtest/gtest.h>

#include <new>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRThread.h"
#include "heap_arena.h"

using heap_test::RootArena;

namespace {

// Walks the static list through its links and compares addresses only. The thread passed in is
// never dereferenced, so a test may ask about one that has already been destroyed.
bool in_thread_list(ZKRThread* thread) {
    for (ZSULink<ZKRThread>* link = ZKRThread::sThreadList.getFirst(); link; link = link->getNext()) {
        if (link->getObject() == thread) return true;
    }
    return false;
}

// A thread whose body would leave a mark.
struct MarkingThread : ZKRThread {
    MarkingThread(u32 stack, s32 messages) : ZKRThread(stack, messages, 16) {}
    void* run() override {
        ran = true;
        return nullptr;
    }
    // This initialiser runs after the base constructor has returned, so the flag records only an
    // entry into the body after construction.
    bool ran = false;
};

class Thread : public ::testing::Test {
protected:
    void SetUp() override {
        system = ZKRExpHeap::create(0x20000, arena.root, false);
        child = ZKRExpHeap::create(0x10000, system, false);
        ASSERT_NE(system, nullptr);
        ASSERT_NE(child, nullptr);
        // Nothing here asks for the system role explicitly. This checks that creating the first
        // heap under the root gave it that role, and that creating the child afterwards did not
        // take it away.
        ASSERT_EQ(ZKRHeap::getSystemHeap(), system);
    }
    RootArena arena{0x80000};
    ZKRExpHeap* system = nullptr;
    ZKRExpHeap* child = nullptr;
};

TEST_F(Thread, TakesStackRecordAndQueueFromTheHeapHoldingIt) {
    s32 childFree = child->getTotalFreeSize();
    s32 systemFree = system->getTotalFreeSize();
    // The thread object itself is placed in the child heap, because the constructor's choice of
    // heap follows where the object lies. The free sizes are read before this, so the last
    // comparison covers the object as well.
    void* place = child->alloc(sizeof(MarkingThread), 4);
    MarkingThread* t = new (place) MarkingThread(0x4010, 4);

    EXPECT_EQ(t->getHeap(), child);
    EXPECT_EQ(t->getStackSize(), 0x4000u);  // rounded down to 32
    EXPECT_EQ(ZKRHeap::findFromRoot(t->getStack()), child);
    EXPECT_EQ(ZKRHeap::findFromRoot(t->getThreadRecord()), child);
    EXPECT_EQ(ZKRHeap::findFromRoot(t->mMesgBuffer), child);
    EXPECT_EQ(child->getSize(t->getStack()), 0x4000);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t->getStack()) % 32, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(t->getThreadRecord()) % 32, 0u);
    // The child's whole block was taken from the system heap in SetUp, so what the thread takes
    // inside the child must not show here.
    EXPECT_EQ(system->getTotalFreeSize(), systemFree);
    EXPECT_TRUE(in_thread_list(t));

    // Resuming starts nothing: the body is never entered.
    t->resume();
    EXPECT_FALSE(t->ran);

    // Placement new needs the destructor called by hand, and before the free: it gives back the
    // stack, record and queue and leaves the list, while the object's own block stays allocated
    // until the next call.
    t->~MarkingThread();
    EXPECT_FALSE(in_thread_list(t));
    child->free(place);
    EXPECT_EQ(child->getTotalFreeSize(), childFree);
}

TEST_F(Thread, OutsideEveryHeapItUsesTheSystemHeap) {
    s32 systemFree = system->getTotalFreeSize();
    {
        // A local object lies in no heap. The inner braces end its life before the free size is
        // compared again.
        MarkingThread t(0x1000, 2);
        EXPECT_EQ(t.getHeap(), system);
        EXPECT_EQ(ZKRHeap::findFromRoot(t.getStack()), system);
        EXPECT_EQ(ZKRHeap::findFromRoot(t.getThreadRecord()), system);
        EXPECT_EQ(ZKRHeap::findFromRoot(t.mMesgBuffer), system);
        EXPECT_LT(system->getTotalFreeSize(), systemFree);
        EXPECT_TRUE(in_thread_list(&t));
    }
    EXPECT_EQ(system->getTotalFreeSize(), systemFree);
}

TEST_F(Thread, QueueFillsAndTheSendAfterTheLastSlotFails) {
    MarkingThread t(0x400, 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(OSSendMessage(t.getMesgQueue(), reinterpret_cast<OSMessage>(static_cast<uintptr_t>(i + 1)),
                                  OS_MESSAGE_NOBLOCK));
    }
    // No one receives, so the three messages still fill the queue. Without the no-block flag this
    // send would wait for a free slot.
    EXPECT_FALSE(OSSendMessage(t.getMesgQueue(), nullptr, OS_MESSAGE_NOBLOCK));
    EXPECT_FALSE(t.ran);
}

TEST_F(Thread, WrappingAnExistingThreadTakesItsStackBounds) {
    static u8 stack[0x800];
    OSThread record = {};
    // The size comes from the two bounds: base minus end is 0x800, and the low end is what
    // getStack returns.
    record.stack_base = stack + sizeof stack;  // the stack grows down from here
    record.stack_end = stack;
    s32 systemFree = system->getTotalFreeSize();
    {
        ZKRThread t(&record, 4);
        EXPECT_EQ(t.getHeap(), nullptr);
        EXPECT_EQ(t.getThreadRecord(), &record);
        EXPECT_EQ(t.getStack(), stack);
        EXPECT_EQ(t.getStackSize(), sizeof stack);
        EXPECT_EQ(ZKRHeap::findFromRoot(t.mMesgBuffer), system);
        EXPECT_TRUE(in_thread_list(&t));
        EXPECT_EQ(t.getCurrentHeap(), nullptr);
    }
    // Only the message buffer was the thread's to free.
    EXPECT_EQ(system->getTotalFreeSize(), systemFree);
}

TEST_F(Thread, AHeapTooSmallForTheStackLeavesAnInertThreadThatGivesBackWhatItTook) {
    ZKRExpHeap* small = ZKRExpHeap::create(0x1000, system, false);
    ASSERT_NE(small, nullptr);
    s32 smallFree = small->getTotalFreeSize();
    void* place = small->alloc(sizeof(MarkingThread), 4);
    ASSERT_NE(place, nullptr);
    // Measured between the object's allocation and its construction, so it separates what the
    // constructor takes from the object's own block.
    s32 afterObject = small->getTotalFreeSize();
    MarkingThread* t = new (place) MarkingThread(0x4000, 2);

    EXPECT_EQ(t->getHeap(), small);
    EXPECT_EQ(t->getStack(), nullptr);
    EXPECT_TRUE(in_thread_list(t));
    // Its queue still takes messages up to its size.
    EXPECT_TRUE(OSSendMessage(t->getMesgQueue(), nullptr, OS_MESSAGE_NOBLOCK));
    EXPECT_TRUE(OSSendMessage(t->getMesgQueue(), nullptr, OS_MESSAGE_NOBLOCK));
    EXPECT_FALSE(OSSendMessage(t->getMesgQueue(), nullptr, OS_MESSAGE_NOBLOCK));
    t->resume();
    EXPECT_FALSE(t->ran);

    t->~MarkingThread();
    EXPECT_FALSE(in_thread_list(t));
    EXPECT_EQ(small->getTotalFreeSize(), afterObject);
    small->free(place);
    EXPECT_EQ(small->getTotalFreeSize(), smallFree);
    small->destroy();
}

TEST_F(Thread, ThreadDiesWithItsHeap) {
    ZKRExpHeap* doomed = ZKRExpHeap::create(0x4000, system, false);
    ASSERT_NE(doomed, nullptr);
    MarkingThread* t = new (doomed->alloc(sizeof(MarkingThread), 4)) MarkingThread(0x800, 2);
    ASSERT_TRUE(in_thread_list(t));
    // No destructor is called by hand: destroying the heap must itself unlink the thread, or the
    // static list would keep a link into released memory. Afterwards the pointer serves only as an
    // address to compare.
    doomed->destroy();
    EXPECT_FALSE(in_thread_list(t));
}

}  // namespace
