// The framework's abstract heap: one contiguous area, a place in the tree of
// heaps whose root covers the OS arena, and the list of disposers living in
// the area. The expanded heap (ZKRExpHeap) supplies the block management.
//
// Global new/delete: the framework and the game allocate with plain `new`
// from the current heap. That routing only applies on the thread that built
// the root heap, and only while a current heap exists; everything else
// (static initialisers, the port's own threads, library code running before
// the framework starts) gets host memory, and delete returns each block to
// whichever allocator it came from.
#pragma once
#include <new>

#include "Kervane/ZKernel/ZKRDisposer.h"
#include "Kervane/ZKernel/ZSUTree.h"
#include "pc_types.h"
#include "sdk/os.h"

class ZKRHeap : public ZKRDisposer {
public:
    // A snapshot of a heap for later comparison.
    struct TState {
        TState() : mUsedSize(0), mCheckCode(0), mBuf(0), mArg(0), mHeap(nullptr), mId(0) {}
        void setState_uUsedSize_(u32 size) { mUsedSize = size; }
        void setState_u32CheckCode_(u32 code) { mCheckCode = code; }
        void setState_u32ID_(u32 id) { mId = id; }
        u32 getState_buf_() const { return mBuf; }
        u32 getCheckCode() const { return mCheckCode; }
        u32 getUsedSize() const { return mUsedSize; }
        u32 getId() const { return mId; }

        u32 mUsedSize;
        u32 mCheckCode;
        u32 mBuf;
        u32 mArg;
        ZKRHeap* mHeap;
        u32 mId;
    };

    typedef void (*ErrorHandler)(ZKRHeap* heap, u32 size, s32 alignment);

    ZKRHeap(void* start, u32 size, ZKRHeap* parent, bool errorFlag);
    virtual ~ZKRHeap();

    virtual void callAllDisposer();
    virtual u32 getHeapType() = 0;
    virtual bool check() = 0;
    virtual bool dump_sort();
    virtual bool dump() = 0;
    virtual void do_destroy() = 0;
    virtual void* do_alloc(u32 size, s32 alignment) = 0;
    virtual void do_free(void* ptr) = 0;
    virtual void do_freeAll() = 0;
    virtual void do_freeTail() = 0;
    virtual void do_fillFreeArea() = 0;
    virtual s32 do_resize(void* ptr, u32 size) = 0;
    virtual s32 do_getSize(void* ptr) = 0;
    virtual s32 do_getFreeSize() = 0;
    // The largest free block (its header), or null.
    virtual void* do_getMaxFreeBlock() = 0;
    virtual s32 do_getTotalFreeSize() = 0;
    virtual s32 do_changeGroupID(u8 group);
    virtual u8 do_getCurrentGroupId();
    virtual void state_register(TState* state, u32 id) const;
    virtual bool state_compare(const TState& a, const TState& b) const;
    virtual void state_dump(const TState& state) const;

    // ---- the heap tree and the three heap roles
    static bool initArena(char** outStart, u32* outSize, s32 heapCount);
    ZKRHeap* becomeSystemHeap();
    ZKRHeap* becomeCurrentHeap();
    static ZKRHeap* getCurrentHeap() { return sCurrentHeap; }
    static ZKRHeap* getSystemHeap() { return sSystemHeap; }
    static ZKRHeap* getRootHeap() { return sRootHeap; }
    ZKRHeap* getParent() const;
    void* getStartAddr() const { return mStart; }
    void* getEndAddr() const { return mEnd; }
    u32 getHeapSize() const { return mSize; }
    void lock() { OSLockMutex(&mMutex); }
    void unlock() { OSUnlockMutex(&mMutex); }

    // ---- allocation
    // A positive alignment allocates from the front, a negative one from the
    // back; without a heap the current heap serves, null when there is none.
    static void* alloc(u32 size, s32 alignment, ZKRHeap* heap);
    void* alloc(u32 size, s32 alignment);
    // Without a heap the block goes back to the deepest heap holding it; a
    // pointer no heap holds is ignored.
    static void free(void* ptr, ZKRHeap* heap);
    void free(void* ptr);
    void freeAll() { do_freeAll(); }
    void freeTail() { do_freeTail(); }
    void destroy() { do_destroy(); }
    s32 resize(void* ptr, u32 size) { return do_resize(ptr, size); }
    s32 getSize(void* ptr) { return do_getSize(ptr); }
    s32 getFreeSize() { return do_getFreeSize(); }
    s32 getTotalFreeSize() { return do_getTotalFreeSize(); }
    void* getMaxFreeBlock() { return do_getMaxFreeBlock(); }
    s32 changeGroupID(u8 group) { return do_changeGroupID(group); }
    u8 getCurrentGroupId() { return do_getCurrentGroupId(); }
    s32 getMaxAllocatableSize(s32 alignment);
    static void copyMemory(void* dst, void* src, u32 size);
    static void callErrorHandler(ZKRHeap* heap, u32 size, s32 alignment);

    // ---- lookup
    static ZKRHeap* findFromRoot(void* ptr);
    ZKRHeap* find(void* ptr);
    ZKRHeap* findAllHeap(void* ptr);

    // ---- disposers
    void appendDisposer(ZKRDisposer* disposer);
    void removeDisposer(ZKRDisposer* disposer);
    void dispose();
    s32 dispose(void* ptr, u32 size);
    void dispose_subroutine(u8* begin, u8* end);

    OSMutex mMutex;
    u8* mStart;
    u8* mEnd;
    u32 mSize;
    ZSUTree<ZKRHeap> mTree;
    ZSUList<ZKRDisposer> mDisposerList;
    bool mErrorFlag;

    static ZKRHeap* sRootHeap;
    static ZKRHeap* sSystemHeap;
    static ZKRHeap* sCurrentHeap;
    static ErrorHandler mErrorHandler;
    static void* mCodeStart;
    static void* mCodeEnd;
    static void* mUserRamStart;
    static void* mUserRamEnd;
    static u32 mMemorySize;
};

void ZKRDefaultMemoryErrorRoutine(ZKRHeap* heap, u32 size, s32 alignment);

ZKRHeap* ZKRGetCurrentHeap();
ZKRHeap* ZKRGetSystemHeap();
void* ZKRAllocFromSysHeap(u32 size, s32 alignment);
void* ZKRAllocFromHeap(ZKRHeap* heap, u32 size, s32 alignment);
void ZKRFree(void* ptr);
void ZKRFreeToHeap(ZKRHeap* heap, void* ptr);
void ZKRFreeToSysHeap(void* ptr);

// Allocation from a given heap (null: the current heap) at an alignment.
// Non-throwing: when the heap is full the new-expression yields null and
// constructs nothing.
void* operator new(size_t size, ZKRHeap* heap, int alignment) noexcept;
void* operator new[](size_t size, ZKRHeap* heap, int alignment) noexcept;
// Matching deletes, used only when a constructor throws (never here).
void operator delete(void* ptr, ZKRHeap* heap, int alignment);
void operator delete[](void* ptr, ZKRHeap* heap, int alignment);

// ---- the global routing (see the file comment)
// True when ptr lies inside the root heap's area, i.e. was handed out by a
// framework heap rather than the host allocator.
bool ZKRIsHeapMemory(const void* ptr);
// Called when the root heap is built: the calling thread becomes the one
// whose plain `new` is served by the current heap.
void ZKRSetHeapThread();
// Blocks deleted on other threads wait on a lock-free list until the heap
// thread next allocates or frees, or a heap is destroyed, emptied or loses
// its tail; this returns them to their heaps now. Off the heap thread it
// does nothing.
void ZKRDrainDeferredFrees();
