#include "Kervane/ZKernel/ZKRHeap.h"

#include <cstring>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRHeapText.h"

ZKRHeap* ZKRHeap::sRootHeap = nullptr;
ZKRHeap* ZKRHeap::sSystemHeap = nullptr;
ZKRHeap* ZKRHeap::sCurrentHeap = nullptr;
ZKRHeap::ErrorHandler ZKRHeap::mErrorHandler = nullptr;
void* ZKRHeap::mCodeStart = nullptr;
void* ZKRHeap::mCodeEnd = nullptr;
void* ZKRHeap::mUserRamStart = nullptr;
void* ZKRHeap::mUserRamEnd = nullptr;
u32 ZKRHeap::mMemorySize = 0;

ZKRHeap::ZKRHeap(void* start, u32 size, ZKRHeap* parent, bool errorFlag) : mTree(this), mDisposerList(true) {
    OSInitMutex(&mMutex);
    mStart = static_cast<u8*>(start);
    mEnd = mStart + size;
    mSize = size;
    if (parent != nullptr) {
        parent->mTree.appendChild(&mTree);
        // The first heap made under the root takes over both roles.
        if (sSystemHeap == sRootHeap) becomeSystemHeap();
        if (sCurrentHeap == sRootHeap) becomeCurrentHeap();
    } else {
        // A heap without a parent made while no root exists is the root: the
        // tree and the global routing of new/delete hang off it.
        if (sRootHeap == nullptr) {
            sRootHeap = this;
            ZKRSetHeapThread();
        }
        becomeSystemHeap();
        becomeCurrentHeap();
    }
    mErrorFlag = errorFlag;
    if (mErrorFlag && mErrorHandler == nullptr) mErrorHandler = ZKRDefaultMemoryErrorRoutine;
}

ZKRHeap::~ZKRHeap() {
    if (ZSUTree<ZKRHeap>* parent = mTree.getParent()) parent->removeChild(&mTree);
    if (this == sRootHeap) {
        // With the root gone no heap is left to hand the roles to.
        sRootHeap = nullptr;
        if (sCurrentHeap == this) sCurrentHeap = nullptr;
        if (sSystemHeap == this) sSystemHeap = nullptr;
    } else {
        ZKRHeap* heir = nullptr;
        if (sRootHeap != nullptr) {
            ZSUTree<ZKRHeap>* first = sRootHeap->mTree.getFirstChild();
            heir = first != nullptr ? first->getObject() : sRootHeap;
        }
        if (sCurrentHeap == this) sCurrentHeap = heir;
        if (sSystemHeap == this) sSystemHeap = heir;
    }
    // The member lists and the disposer part tear down after this body.
}

void ZKRHeap::callAllDisposer() { dispose(); }

bool ZKRHeap::dump_sort() { return true; }

s32 ZKRHeap::do_changeGroupID(u8) { return 0; }

u8 ZKRHeap::do_getCurrentGroupId() { return 0; }

void ZKRHeap::state_register(TState*, u32) const {}

bool ZKRHeap::state_compare(const TState& a, const TState& b) const { return a.getCheckCode() == b.getCheckCode(); }

void ZKRHeap::state_dump(const TState&) const {}

bool ZKRHeap::initArena(char** outStart, u32* outSize, s32 heapCount) {
    u8* lo = static_cast<u8*>(OSGetArenaLo());
    u8* hi = static_cast<u8*>(OSGetArenaHi());
    if (lo == hi) return false;
    uintptr_t start = reinterpret_cast<uintptr_t>(OSInitAlloc(lo, hi, heapCount));
    start = (start + 31) & ~static_cast<uintptr_t>(31);
    uintptr_t end = reinterpret_cast<uintptr_t>(hi) & ~static_cast<uintptr_t>(31);
    mCodeStart = OSPhysicalToCached(0);
    mCodeEnd = reinterpret_cast<void*>(start);
    mUserRamStart = reinterpret_cast<void*>(start);
    mUserRamEnd = reinterpret_cast<void*>(end);
    mMemorySize = OSGetPhysicalMemSize();
    OSSetArenaLo(reinterpret_cast<void*>(end));
    OSSetArenaHi(reinterpret_cast<void*>(end));
    *outStart = reinterpret_cast<char*>(start);
    *outSize = static_cast<u32>(end - start);
    return true;
}

ZKRHeap* ZKRHeap::becomeSystemHeap() {
    ZKRHeap* old = sSystemHeap;
    sSystemHeap = this;
    return old;
}

ZKRHeap* ZKRHeap::becomeCurrentHeap() {
    ZKRHeap* old = sCurrentHeap;
    sCurrentHeap = this;
    return old;
}

ZKRHeap* ZKRHeap::getParent() const {
    ZSUTree<ZKRHeap>* parent = mTree.getParent();
    return parent != nullptr ? parent->getObject() : nullptr;
}

void* ZKRHeap::alloc(u32 size, s32 alignment, ZKRHeap* heap) {
    if (heap != nullptr) return heap->alloc(size, alignment);
    if (sCurrentHeap != nullptr) return sCurrentHeap->alloc(size, alignment);
    return nullptr;
}

void* ZKRHeap::alloc(u32 size, s32 alignment) { return do_alloc(size, alignment); }

void ZKRHeap::free(void* ptr, ZKRHeap* heap) {
    if (heap == nullptr) heap = findFromRoot(ptr);
    if (heap != nullptr) heap->free(ptr);
}

void ZKRHeap::free(void* ptr) { do_free(ptr); }

s32 ZKRHeap::getMaxAllocatableSize(s32 alignment) {
    u8* block = static_cast<u8*>(do_getMaxFreeBlock());
    if (block == nullptr) return 0;
    s32 size = getFreeSize();
    // Sizes are kept in whole granules, so a smaller alignment still rounds
    // to a granule or the result would not be allocatable; a larger one is
    // taken up to a power of two, as an allocation does.
    uintptr_t align = ZKRExpHeap::kGranule;
    while (alignment > 0 && align < static_cast<uintptr_t>(alignment) && align < 0x40000000u) align <<= 1;
    uintptr_t content = reinterpret_cast<uintptr_t>(block) + ZKRExpHeap::kHeaderSize;
    s64 padding = static_cast<s64>(((content + align - 1) & ~(align - 1)) - content);
    s64 room = static_cast<s64>(size) - padding;
    if (room <= 0) return 0;
    return static_cast<s32>(room & ~static_cast<s64>(align - 1));
}

void ZKRHeap::copyMemory(void* dst, void* src, u32 size) {
    // Exactly size bytes: rounding up to whole words would write past the
    // end of a destination whose size is not a multiple of four.
    memmove(dst, src, size);
}

void ZKRHeap::callErrorHandler(ZKRHeap* heap, u32 size, s32 alignment) {
    if (mErrorHandler != nullptr) mErrorHandler(heap, size, alignment);
}

void ZKRDefaultMemoryErrorRoutine(ZKRHeap*, u32, s32) {
    ZKRHeapPanic("src/static/Kervane/ZKernel/ZKRHeap", 831, "abort\n");
}

ZKRHeap* ZKRHeap::findFromRoot(void* ptr) {
    if (sRootHeap == nullptr) return nullptr;
    u8* p = static_cast<u8*>(ptr);
    if (p >= sRootHeap->mStart && p < sRootHeap->mEnd) return sRootHeap->find(ptr);
    return sRootHeap->findAllHeap(ptr);
}

ZKRHeap* ZKRHeap::find(void* ptr) {
    u8* p = static_cast<u8*>(ptr);
    if (p < mStart || p >= mEnd) return nullptr;
    if (mTree.getNumChildren() == 0) return this;
    for (ZSUTree<ZKRHeap>* child = mTree.getFirstChild(); child != nullptr; child = child->getNextChild()) {
        if (ZKRHeap* found = child->getObject()->find(ptr)) return found;
    }
    return this;
}

ZKRHeap* ZKRHeap::findAllHeap(void* ptr) {
    for (ZSUTree<ZKRHeap>* child = mTree.getFirstChild(); child != nullptr; child = child->getNextChild()) {
        if (ZKRHeap* found = child->getObject()->findAllHeap(ptr)) return found;
    }
    u8* p = static_cast<u8*>(ptr);
    if (p >= mStart && p < mEnd) return this;
    return nullptr;
}

void ZKRHeap::appendDisposer(ZKRDisposer* disposer) { mDisposerList.append(&disposer->mLink); }

void ZKRHeap::removeDisposer(ZKRDisposer* disposer) { mDisposerList.remove(&disposer->mLink); }

void ZKRHeap::dispose() {
    // Each destructor unregisters its object, so the list shrinks every
    // round even when a destructor takes other disposers with it. Memory is
    // not freed: it goes away with the heap or with its blocks.
    while (ZSULink<ZKRDisposer>* link = mDisposerList.getFirst()) {
        ZKRDisposer* disposer = link->getObject();
        disposer->~ZKRDisposer();
    }
}

s32 ZKRHeap::dispose(void* ptr, u32 size) {
    u8* begin = static_cast<u8*>(ptr);
    dispose_subroutine(begin, begin + size);
    return 0;
}

void ZKRHeap::dispose_subroutine(u8* begin, u8* end) {
    ZSULink<ZKRDisposer>* kept = nullptr;
    ZSULink<ZKRDisposer>* link = mDisposerList.getFirst();
    while (link != nullptr) {
        ZKRDisposer* disposer = link->getObject();
        u8* addr = reinterpret_cast<u8*>(disposer);
        if (addr < begin || addr >= end) {
            kept = link;
            link = link->getNext();
            continue;
        }
        disposer->~ZKRDisposer();
        // The destructor may have removed other entries: go on after the
        // last entry known to be kept, or from the start when that one went
        // too.
        if (kept != nullptr && kept->getList() != &mDisposerList) kept = nullptr;
        link = kept != nullptr ? kept->getNext() : mDisposerList.getFirst();
    }
}
