// The heap tree, the heap roles, disposers, lookup and the routing of the
// global new and delete.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "heap_arena.h"
#include "pc_main.h"
#include "sdk/os.h"

using heap_test::RootArena;

namespace {

// A disposer that records its destruction in a fixed log.
struct Log {
    int ids[32];
    int count = 0;
    void add(int id) { ids[count++] = id; }
    std::vector<int> list() const { return std::vector<int>(ids, ids + count); }
};

struct Probe : ZKRDisposer {
    Probe(int id, Log* log) : id(id), log(log) {}
    ~Probe() override { log->add(id); }
    int id;
    Log* log;
};

// A disposer whose destructor also destroys another registered disposer.
struct Owner : ZKRDisposer {
    Owner(int id, Log* log, Probe* other) : id(id), log(log), other(other) {}
    ~Owner() override {
        log->add(id);
        if (other) other->~Probe();
    }
    int id;
    Log* log;
    Probe* other;
};

template <typename T, typename... Args>
T* make(ZKRHeap* heap, Args... args) {
    return new (heap->alloc(sizeof(T), 8)) T(args...);
}

TEST(HeapRoles, FirstHeapUnderTheRootTakesBothRolesLaterOnesNeither) {
    RootArena arena;
    ZKRHeap::sCurrentHeap = arena.root;
    EXPECT_EQ(ZKRHeap::getRootHeap(), arena.root);
    EXPECT_EQ(ZKRHeap::getSystemHeap(), arena.root);
    ZKRExpHeap* sys = ZKRExpHeap::create(0x8000, nullptr, false);
    EXPECT_EQ(ZKRHeap::getSystemHeap(), sys);
    EXPECT_EQ(ZKRHeap::getCurrentHeap(), sys);
    ZKRExpHeap* second = ZKRExpHeap::create(0x4000, nullptr, false);
    ZKRExpHeap* grandchild = ZKRExpHeap::create(0x1000, sys, false);
    EXPECT_EQ(ZKRHeap::getSystemHeap(), sys);
    EXPECT_EQ(ZKRHeap::getCurrentHeap(), sys);
    EXPECT_EQ(second->getParent(), arena.root);
    EXPECT_EQ(grandchild->getParent(), sys);
    EXPECT_EQ(arena.root->getParent(), nullptr);
    EXPECT_EQ(arena.root->mTree.getNumChildren(), 2u);

    // Destroying the current heap hands the roles to the root's first child,
    // and with no child left to the root.
    EXPECT_EQ(grandchild->becomeCurrentHeap(), sys);
    grandchild->destroy();
    EXPECT_EQ(ZKRHeap::getCurrentHeap(), sys);
    sys->destroy();
    EXPECT_EQ(ZKRHeap::getSystemHeap(), second);
    second->destroy();
    EXPECT_EQ(ZKRHeap::getCurrentHeap(), arena.root);
    EXPECT_EQ(ZKRHeap::getSystemHeap(), arena.root);
    EXPECT_EQ(static_cast<u32>(arena.root->getTotalFreeSize()), arena.root->mSize - ZKRExpHeap::kHeaderSize);
    ZKRHeap::sCurrentHeap = nullptr;
}

TEST(HeapCreate, SizesAndRefusals) {
    RootArena arena(0x10000);
    // Rounded down to 16; the all-of-it size takes the largest allocatable
    // block; too small for the heap object and one header is refused.
    ZKRExpHeap* a = ZKRExpHeap::create(0x1009, arena.root, false);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(arena.root->getSize(a), 0x1000);
    EXPECT_EQ(ZKRExpHeap::create(sizeof(ZKRExpHeap), arena.root, false), nullptr);
    ZKRExpHeap* rest = ZKRExpHeap::create(0xFFFFFFFFu, arena.root, false);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(arena.root->getFreeSize(), 0);
    heap_test::captureText([&] { EXPECT_EQ(ZKRExpHeap::create(0x100, arena.root, false), nullptr); });
    rest->destroy();
    a->destroy();
    EXPECT_TRUE(arena.root->check());
    EXPECT_EQ(static_cast<u32>(arena.root->getTotalFreeSize()), arena.root->mSize - ZKRExpHeap::kHeaderSize);
}

TEST(Disposers, DieWithTheirHeapInRegistrationOrderChildHeapsFirstDisposingTheirOwn) {
    RootArena arena;
    Log log;
    ZKRExpHeap* parent = ZKRExpHeap::create(0x8000, arena.root, false);
    make<Probe>(parent, 1, &log);
    ZKRExpHeap* child = ZKRExpHeap::create(0x2000, parent, false);
    make<Probe>(child, 10, &log);
    make<Probe>(child, 11, &log);
    make<Probe>(parent, 2, &log);
    ASSERT_EQ(child->mHeap, parent);
    parent->destroy();
    EXPECT_EQ(log.list(), (std::vector<int>{1, 10, 11, 2}));
    EXPECT_EQ(arena.root->mTree.getNumChildren(), 0u);
    EXPECT_EQ(arena.root->mDisposerList.getNumLinks(), 0u);
    EXPECT_TRUE(arena.root->check());
}

TEST(Disposers, ADestructorMayTakeOtherDisposersWithIt) {
    RootArena arena;
    Log log;
    ZKRExpHeap* heap = ZKRExpHeap::create(0x4000, arena.root, false);
    make<Owner>(heap, 1, &log, nullptr);
    // The owner registers before the object it takes down with it.
    void* victimMem = heap->alloc(sizeof(Probe), 8);
    make<Owner>(heap, 3, &log, static_cast<Probe*>(victimMem));
    new (victimMem) Probe(2, &log);
    make<Probe>(heap, 4, &log);
    heap->destroy();
    EXPECT_EQ(log.list(), (std::vector<int>{1, 3, 2, 4}));
}

TEST(Disposers, DisposeOfARangeDestroysExactlyTheObjectsInIt) {
    RootArena arena;
    ZKRExpHeap* heap = ZKRExpHeap::create(0x4000, arena.root, false);
    u8* area = static_cast<u8*>(heap->alloc(4 * 128, 16));
    struct Case {
        u32 from, to;  // slot range [from, to) of the four objects
        std::vector<int> destroyed;
    } cases[] = {{0, 4, {0, 1, 2, 3}}, {1, 3, {1, 2}}, {3, 4, {3}}, {2, 2, {}}};
    for (const Case& c : cases) {
        Log log;
        Probe* objs[4];
        // Register out of address order to see that list order decides.
        for (int i : {2, 0, 3, 1}) objs[i] = new (area + i * 128) Probe(i, &log);
        Log expectLog;
        for (int i : {2, 0, 3, 1})
            if (static_cast<u32>(i) >= c.from && static_cast<u32>(i) < c.to) expectLog.add(i);
        EXPECT_EQ(heap->dispose(area + c.from * 128, (c.to - c.from) * 128), 0);
        EXPECT_EQ(log.list(), expectLog.list());
        EXPECT_EQ(heap->mDisposerList.getNumLinks(), 4 - c.destroyed.size());
        for (int i = 0; i < 4; i++) {
            if (static_cast<u32>(i) < c.from || static_cast<u32>(i) >= c.to) objs[i]->~Probe();
        }
    }
    EXPECT_EQ(heap->mDisposerList.getNumLinks(), 0u);
}

TEST(Disposers, ObjectsOutsideEveryHeapRegisterNowhere) {
    RootArena arena;
    Log log;
    {
        Probe onStack(1, &log);
        EXPECT_EQ(onStack.mHeap, nullptr);
    }
    EXPECT_EQ(log.list(), (std::vector<int>{1}));
}

TEST(HeapLookup, FindsTheDeepestHeapHoldingAPointer) {
    RootArena arena;
    ZKRExpHeap* a = ZKRExpHeap::create(0x4000, arena.root, false);
    ZKRExpHeap* b = ZKRExpHeap::create(0x4000, arena.root, false);
    ZKRExpHeap* a1 = ZKRExpHeap::create(0x1000, a, false);
    void* inA1 = a1->alloc(8, 0);
    void* inA = a->alloc(8, 0);
    void* inB = b->alloc(8, 0);
    void* inRoot = arena.root->alloc(8, 0);
    int outside = 0;
    EXPECT_EQ(ZKRHeap::findFromRoot(inA1), a1);
    EXPECT_EQ(ZKRHeap::findFromRoot(inA), a);
    EXPECT_EQ(ZKRHeap::findFromRoot(inB), b);
    EXPECT_EQ(ZKRHeap::findFromRoot(inRoot), arena.root);
    EXPECT_EQ(ZKRHeap::findFromRoot(&outside), nullptr);
    EXPECT_EQ(ZKRHeap::findFromRoot(nullptr), nullptr);
    EXPECT_EQ(a->find(inB), nullptr);

    // Freeing without naming a heap returns the block to the deepest one.
    s32 before = a1->getTotalFreeSize();
    ZKRFree(inA1);
    EXPECT_GT(a1->getTotalFreeSize(), before);
    before = b->getTotalFreeSize();
    ::operator delete(inB);
    EXPECT_GT(b->getTotalFreeSize(), before);
    ZKRFree(&outside);  // ignored
    ZKRFreeToHeap(a, inA);
    EXPECT_TRUE(a->check());
    EXPECT_EQ(ZKRAllocFromHeap(nullptr, 8, 4), nullptr);  // no current heap
}

TEST(HeapAllocation, ErrorHandlerRunsForHeapsBuiltWithTheFlag) {
    RootArena arena(0x4000);
    static ZKRHeap* seenHeap;
    static u32 seenSize;
    static s32 seenAlign;
    ZKRExpHeap* quiet = ZKRExpHeap::create(0x800, arena.root, false);
    EXPECT_EQ(ZKRHeap::mErrorHandler, nullptr);
    ZKRExpHeap* loud = ZKRExpHeap::create(0x800, arena.root, true);
    EXPECT_EQ(ZKRHeap::mErrorHandler, &ZKRDefaultMemoryErrorRoutine);
    ZKRHeap::mErrorHandler = [](ZKRHeap* h, u32 size, s32 align) {
        seenHeap = h;
        seenSize = size;
        seenAlign = align;
    };
    heap_test::captureText([&] {
        EXPECT_EQ(quiet->alloc(0x10000, 4), nullptr);
        EXPECT_EQ(seenHeap, nullptr);
        EXPECT_EQ(loud->alloc(0x10000, -32), nullptr);
    });
    EXPECT_EQ(seenHeap, loud);
    EXPECT_EQ(seenSize, 0x10000u);
    EXPECT_EQ(seenAlign, -32);
}

struct Thing {
    long long a, b;
};

TEST(GlobalNew, OnlyTheHeapThreadWithACurrentHeapAllocatesFromTheHeap) {
    RootArena arena;
    ZKRExpHeap* sys = ZKRExpHeap::create(0x8000, arena.root, false);
    const s32 fresh = sys->getTotalFreeSize();

    // No current heap: host memory.
    Thing* host = new Thing();
    const bool hostIsHeap = ZKRIsHeapMemory(host);

    ZKRHeap::sCurrentHeap = sys;
    Thing* framework = new Thing();
    int* array = new int[10];
    ZKRHeap* owner = ZKRHeap::findFromRoot(framework);
    const uintptr_t align = reinterpret_cast<uintptr_t>(framework) % __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    // Another thread gets host memory, and a framework block it deletes
    // waits until the heap thread next allocates or frees.
    std::atomic<bool> otherIsHeap{true};
    Thing* fromOther = nullptr;
    s32 freeAfterOtherDelete = 0;
    std::thread other([&] {
        fromOther = new Thing();
        otherIsHeap = ZKRIsHeapMemory(fromOther);
        delete[] array;
        ZKRDrainDeferredFrees();  // not this thread's to settle
    });
    other.join();
    freeAfterOtherDelete = sys->getTotalFreeSize();
    const s32 arrayWaiting = sys->getSize(array);
    delete framework;  // drains the waiting block, then frees its own
    delete fromOther;
    delete host;
    ZKRHeap::sCurrentHeap = nullptr;

    EXPECT_FALSE(hostIsHeap);
    EXPECT_EQ(owner, sys);
    EXPECT_EQ(align, 0u);
    EXPECT_FALSE(otherIsHeap);
    EXPECT_LT(freeAfterOtherDelete, fresh);
    EXPECT_GE(arrayWaiting, static_cast<s32>(10 * sizeof(int)));
    EXPECT_EQ(sys->getTotalFreeSize(), fresh);
    EXPECT_TRUE(sys->check());
}

// A framework block deleted on another thread waits for the heap thread.
// Destroying, emptying or dropping the tail of its heap must settle it
// first: once the memory is handed out again, a late free would hit the new
// block.
TEST(GlobalNew, WaitingFreesSettleBeforeTheirHeapIsReset) {
    struct Case {
        const char* what;
        s32 alignment;
        void (*reset)(ZKRExpHeap*);
        bool rebuild;  // the heap is gone: a new one takes its place
    } cases[] = {
        {"destroy", 16, [](ZKRExpHeap* h) { h->destroy(); }, true},
        {"freeAll", 16, [](ZKRExpHeap* h) { h->freeAll(); }, false},
        {"freeTail", -16, [](ZKRExpHeap* h) { h->freeTail(); }, false},
    };
    RootArena arena;
    for (const Case& c : cases) {
        ZKRExpHeap* heap = ZKRExpHeap::create(0x2000, arena.root, false);
        Thing* gone = new (heap, c.alignment) Thing();
        std::thread other([gone] { delete gone; });
        other.join();
        c.reset(heap);
        if (c.rebuild) heap = ZKRExpHeap::create(0x2000, arena.root, false);
        void* reused = heap->alloc(sizeof(Thing), c.alignment);
        ASSERT_EQ(reused, static_cast<void*>(gone)) << c.what;
        ZKRDrainDeferredFrees();
        EXPECT_EQ(heap->getSize(reused), static_cast<s32>(sizeof(Thing))) << c.what;
        EXPECT_TRUE(heap->check()) << c.what;
        heap->destroy();
    }
}

// The program exports its symbols, so the libraries it loads (a graphics
// driver compiling shaders on the main thread, say) call its global new too.
// Only new called from the program's own image takes heap memory; while the
// image's extent is unknown (as in this test program) every caller does. A
// program whose code lies in a shared library beside the executable has two
// parts, and a caller in either is the program's.
TEST(GlobalNew, CallersOutsideTheProgramImageGetHostMemory) {
    static u8 elsewhere[16];
    static u8 apart[16];
    u8* const all_start = reinterpret_cast<u8*>(1);
    u8* const all_end = reinterpret_cast<u8*>(UINTPTR_MAX);
    const struct {
        const char* what;
        u8* base;
        u8* end;
        u8* exe_base;
        u8* exe_end;
        bool heap;
    } cases[] = {
        {"extent unknown", nullptr, nullptr, nullptr, nullptr, true},
        {"caller inside the image", all_start, all_end, nullptr, nullptr, true},
        {"caller outside the image", elsewhere, elsewhere + sizeof elsewhere, nullptr, nullptr, false},
        {"caller inside the executable's part", elsewhere, elsewhere + sizeof elsewhere, all_start, all_end, true},
        {"caller outside both parts", elsewhere, elsewhere + sizeof elsewhere, apart, apart + sizeof apart, false},
    };
    RootArena arena;
    u8* const base = pc_image_base;
    u8* const end = pc_image_end;
    u8* const exe_base = pc_exe_image_base;
    u8* const exe_end = pc_exe_image_end;
    ZKRHeap::sCurrentHeap = arena.root;
    for (const auto& c : cases) {
        pc_image_base = c.base;
        pc_image_end = c.end;
        pc_exe_image_base = c.exe_base;
        pc_exe_image_end = c.exe_end;
        Thing* thing = new Thing();
        int* array = new int[4];
        pc_image_base = base;
        pc_image_end = end;
        pc_exe_image_base = exe_base;
        pc_exe_image_end = exe_end;
        EXPECT_EQ(ZKRIsHeapMemory(thing), c.heap) << c.what;
        EXPECT_EQ(ZKRIsHeapMemory(array), c.heap) << c.what;
        delete thing;
        delete[] array;
    }
    ZKRHeap::sCurrentHeap = nullptr;
    EXPECT_TRUE(arena.root->check());
}

TEST(GlobalNew, AFullHeapFallsBackToHostMemory) {
    RootArena arena(0x4000);
    ZKRHeap::sCurrentHeap = arena.root;
    char* big = nullptr;
    heap_test::captureText([&] { big = new char[0x10000]; });
    ZKRHeap::sCurrentHeap = nullptr;
    EXPECT_FALSE(ZKRIsHeapMemory(big));
    big[0xFFFF] = 1;
    delete[] big;
}

struct BigProbe : Probe {
    BigProbe(int id, Log* log) : Probe(id, log) {}
    char pad[0x10000];
};

TEST(GlobalNew, HeapPlacementYieldsNullAndConstructsNothingWhenFull) {
    RootArena arena(0x4000);
    Log log;
    Probe* p = new (arena.root, 16) Probe(1, &log);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u);
    EXPECT_EQ(p->mHeap, arena.root);
    heap_test::captureText([&] {
        BigProbe* none = new (arena.root, 4) BigProbe(2, &log);
        EXPECT_EQ(none, nullptr);
    });
    delete p;
    EXPECT_EQ(log.list(), (std::vector<int>{1}));
    EXPECT_EQ(static_cast<u32>(arena.root->getTotalFreeSize()), arena.root->mSize - ZKRExpHeap::kHeaderSize);
}

TEST(HeapMisc, CopyMemoryCopiesExactlyTheBytesAsked) {
    u8 src[7] = {1, 2, 3, 4, 5, 6, 7};
    u8 dst[8] = {0, 0, 0, 0, 0, 0, 0, 0xEE};
    ZKRHeap::copyMemory(dst, src, 7);
    EXPECT_EQ(memcmp(dst, src, 7), 0);
    EXPECT_EQ(dst[7], 0xEE);
}

// The OS arena can be handed to the heaps once; the test gives it back to
// the OS afterwards, so that the tests after it (a boot in a child process,
// say) find the arena the program starts with.
TEST(HeapArena, RootOverTheOSArenaTakesAllOfIt) {
    OSInit();
    void* const lo_before = OSGetArenaLo();
    void* const hi_before = OSGetArenaHi();
    uintptr_t hi = reinterpret_cast<uintptr_t>(OSGetArenaHi());
    ZKRExpHeap* root = ZKRExpHeap::createRoot(4, false);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(ZKRExpHeap::createRoot(4, false), root);
    EXPECT_TRUE(root->mIsRoot);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(OSGetArenaLo()), hi & ~uintptr_t(31));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(OSGetArenaHi()), hi & ~uintptr_t(31));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ZKRHeap::mUserRamEnd), hi & ~uintptr_t(31));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(ZKRHeap::mUserRamStart) % 32, 0u);
    EXPECT_EQ(root->getEndAddr(), ZKRHeap::mUserRamEnd);
    EXPECT_EQ(reinterpret_cast<void*>(root), ZKRHeap::mUserRamStart);
    EXPECT_TRUE(root->check());
    ZKRHeap::sCurrentHeap = nullptr;
    root->destroy();
    EXPECT_EQ(ZKRHeap::getRootHeap(), nullptr);
    // With the arena handed out, there is nothing left for a second root.
    EXPECT_EQ(ZKRExpHeap::createRoot(4, false), nullptr);
    OSSetArenaLo(lo_before);
    OSSetArenaHi(hi_before);
}

}  // namespace
