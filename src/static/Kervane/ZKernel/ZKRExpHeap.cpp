/*
 * Serves blocks of varying size from one contiguous area, which is tiled by block headers,
 * contents and small alignment gaps. The free list runs in address order so that neighbours can be
 * merged, while the used list runs in order of allocation; a block uses the same two link fields
 * for either list, so it must leave one before it enters the other. An allocation picks a free
 * block, cuts it with allocFore or allocBack, repairs the free list and ends in appendUsedList,
 * which stamps the signature that later frees look for. A free goes back through recycleFreeBlock
 * and joinTwoBlocks. The list helpers take no lock and rely on their callers to hold it.
 */
#include "Kervane/ZKernel/ZKRExpHeap.h"

#include <new>

#include "Kervane/ZKernel/ZKRHeapText.h"

namespace {

const char kSourcePath[] = "src/static/Kervane/ZKernel/ZKRExpHeap";

typedef ZKRExpHeap::CMemBlock CMemBlock;

const u32 kHeader = ZKRExpHeap::kHeaderSize;
const u32 kGranule = ZKRExpHeap::kGranule;
// Larger requests could not be rounded without wrapping round.
const u32 kMaxRequest = 0x7FFFFFF0u;

// The mask works because a granule is a power of two. With a granule of 16, a size of 20 becomes
// 32 and 32 stays 32.
inline u32 roundUp(u32 size) { return (size + kGranule - 1) & ~(kGranule - 1); }

inline uintptr_t addr(const void* p) { return reinterpret_cast<uintptr_t>(p); }

// Addresses print as 32-bit values: the arena lies below 4 GiB.
inline u32 addr32(const void* p) { return static_cast<u32>(addr(p)); }

// The alignment gap lies in front of the header, so a block's memory may begin below the block
// pointer. Adjacency tests must use this address, not the header's.
inline u8* blockStart(CMemBlock* block) { return reinterpret_cast<u8*>(block) - block->getAlignment(); }

inline u8* contentEnd(CMemBlock* block) { return block->getContent() + block->mSize; }

// A power of two no smaller than the request and no smaller than a granule.
inline u32 powerOfTwo(u32 alignment) {
    // Doubling from a granule turns 48 into 64 when the granule is smaller than 48. The stop at
    // 0x40000000 keeps the result positive in the s32 that the aligned allocators take.
    u32 a = kGranule;
    while (a < alignment && a < 0x40000000u) a <<= 1;
    return a;
}

// Rounded to 16 because the managed area starts right behind the heap object, in createRoot as
// well as in create.
inline u32 objectSize() { return (sizeof(ZKRExpHeap) + 15) & ~15u; }

// The area rounded inwards to whole granules, so every header and every
// content address is granule-aligned.
inline u8* alignedStart(void* start) { return reinterpret_cast<u8*>((addr(start) + kGranule - 1) & ~uintptr_t(kGranule - 1)); }
inline u32 alignedSize(void* start, u32 size) {
    // Bytes lost at the front come off the size before it is rounded down. With a granule of 16, a
    // start address ending in 8 and a size of 100, skip is 8 and the remaining 92 become 80. An
    // area smaller than the skip counts as empty, which also keeps the subtraction from wrapping.
    uintptr_t skip = addr(alignedStart(start)) - addr(start);
    if (size < skip) return 0;
    return static_cast<u32>((size - skip) & ~(kGranule - 1));
}

}  // namespace

// ---------------------------------------------------------------- blocks

void CMemBlock::initiate(CMemBlock* prev, CMemBlock* next, u32 size, u8 group, u8 flags) {
    // Stamps the used signature even on blocks meant for the free list, so callers that build a
    // free block set mSignature back to 0 afterwards.
    mSignature = kSignature;
    mFlags = flags;
    mGroupId = group;
    mSize = size;
    mPrev = prev;
    mNext = next;
}

// Cuts this block after size bytes and returns the remainder, whose links and signature the caller
// must still set. A block of 0x100 cut at 0x40 leaves a remainder of 0xC0 less one header. When no
// header fits behind size, the result is null and this block keeps all its bytes, but it has taken
// group1 and flags1 all the same, so it is ready for use either way.
CMemBlock* CMemBlock::allocFore(u32 size, u8 group1, u8 flags1, u8 group2, u8 flags2) {
    mGroupId = group1;
    mFlags = flags1;
    if (mSize < size + kHeader) return nullptr;
    CMemBlock* rest = reinterpret_cast<CMemBlock*>(getContent() + size);
    rest->mGroupId = group2;
    rest->mFlags = flags2;
    rest->mSize = mSize - size - kHeader;
    mSize = size;
    return rest;
}

// Cuts size bytes off the upper end and returns them as a new block marked temporary. This block
// stays where it is with a smaller mSize, so its place in the free list remains valid. On null the
// whole block has itself become the temporary one, and the caller must unlink it from the free
// list.
CMemBlock* CMemBlock::allocBack(u32 size, u8 group1, u8 flags1, u8 group2, u8 flags2) {
    if (mSize < size + kHeader) {
        mGroupId = group2;
        mFlags = kTempFlag;
        return nullptr;
    }
    CMemBlock* back = reinterpret_cast<CMemBlock*>(contentEnd(this) - size - kHeader);
    back->mGroupId = group2;
    back->mFlags = flags2 | kTempFlag;
    back->mSize = size;
    mGroupId = group1;
    mFlags = flags1;
    mSize -= size + kHeader;
    return back;
}

void CMemBlock::free(ZKRExpHeap* heap) {
    // Unlinking comes first, because recycling overwrites mPrev and mNext with free list
    // neighbours.
    heap->removeUsedBlock(this);
    heap->recycleFreeBlock(this);
}

CMemBlock* CMemBlock::getHeapBlock(void* content) {
    if (content == nullptr) return nullptr;
    // The header sits directly in front of the content. This reads memory below the pointer, so
    // callers with an arbitrary pointer check its range first, as usedBlockOf does.
    CMemBlock* block = reinterpret_cast<CMemBlock*>(static_cast<u8*>(content) - kHeader);
    return block->isValid() ? block : nullptr;
}

// ---------------------------------------------------------------- the heap

ZKRExpHeap* ZKRExpHeap::createRoot(s32 heapCount, bool errorFlag) {
    // There is one root heap: a second call returns the existing one and ignores both arguments.
    if (sRootHeap != nullptr) return static_cast<ZKRExpHeap*>(sRootHeap);
    char* start;
    u32 size;
    if (!initArena(&start, &size, heapCount)) return nullptr;
    u32 objSize = objectSize();
    if (size < objSize + kHeader) return nullptr;
    // The heap object is built at the start of the arena and manages what follows it, so its own
    // bytes are not part of mSize.
    ZKRExpHeap* heap = new (start) ZKRExpHeap(start + objSize, size - objSize, nullptr, errorFlag);
    heap->mIsRoot = true;
    sRootHeap = heap;
    return heap;
}

// Builds a heap inside a block allocated from its parent, or from the root heap when parent is
// null. A size of 0xFFFFFFFF asks for the largest amount the parent reports at alignment 16. The
// size includes the heap object, so the usable area is smaller than the request.
ZKRExpHeap* ZKRExpHeap::create(u32 size, ZKRHeap* parent, bool errorFlag) {
    if (parent == nullptr) parent = sRootHeap;
    if (parent == nullptr) return nullptr;
    if (size == 0xFFFFFFFFu) size = static_cast<u32>(parent->getMaxAllocatableSize(16));
    size &= ~15u;
    u32 objSize = objectSize();
    if (size < objSize + kHeader) return nullptr;
    void* block = ZKRAllocFromHeap(parent, size, 16);
    if (block == nullptr) return nullptr;
    ZKRExpHeap* heap = new (block) ZKRExpHeap(static_cast<u8*>(block) + objSize, size - objSize, parent, errorFlag);
    heap->mIsRoot = false;
    return heap;
}

ZKRExpHeap::ZKRExpHeap(void* start, u32 size, ZKRHeap* parent, bool errorFlag)
    : ZKRHeap(alignedStart(start), alignedSize(start, size), parent, errorFlag),
      mCurrentGroupId(255),
      mIsRoot(false),
      mHeadFreeList(nullptr),
      mTailFreeList(nullptr),
      mHeadUsedList(nullptr),
      mTailUsedList(nullptr) {
    // The whole area starts as one free block, less its header. An area too small for a header
    // leaves both lists empty, and then allocations simply find nothing.
    if (mSize >= kHeader) {
        CMemBlock* block = reinterpret_cast<CMemBlock*>(mStart);
        block->initiate(nullptr, nullptr, mSize - kHeader, 0, 0);
        block->mSignature = 0;  // free blocks never carry the used signature
        mHeadFreeList = block;
        mTailFreeList = block;
    }
}

ZKRExpHeap::~ZKRExpHeap() {
    // Blocks that other threads deleted belong back in their heaps while
    // those still stand: freed later, a waiting pointer could hit a block
    // that has since been handed out again from the same memory.
    ZKRDrainDeferredFrees();
    dispose();
}

u32 ZKRExpHeap::getHeapType() { return 0x45585048; }  // "EXPH"

void ZKRExpHeap::do_destroy() {
    // The root was placed straight into the arena and has no parent block to give back, so running
    // the destructor is all there is to do.
    if (mIsRoot) {
        this->~ZKRExpHeap();
        return;
    }
    // The parent must be fetched before the destructor runs. The object lies at the very start of
    // the block that create allocated, so its address is also the pointer the parent has to free.
    ZKRHeap* parent = getParent();
    if (parent == nullptr) return;
    this->~ZKRExpHeap();
    parent->free(this);
}

// The sign of alignment selects the end of the heap: zero or positive takes from the head,
// negative from the tail with the absolute value as alignment. So 32 and -32 ask for the same
// alignment at opposite ends. Sizes below 4 are raised to 4, and alignments up to a granule need
// no special search because contents are granule-aligned anyway.
void* ZKRExpHeap::do_alloc(u32 size, s32 alignment) {
    lock();
    if (size < 4) size = 4;
    void* result = nullptr;
    if (size <= kMaxRequest) {
        if (alignment >= 0) {
            u32 align = static_cast<u32>(alignment);
            result = align <= kGranule ? allocFromHead(size) : allocFromHead(size, static_cast<s32>(powerOfTwo(align)));
        } else {
            // Negating as unsigned stays defined even for the lowest s32, whose positive value
            // does not fit in an s32.
            u32 align = 0u - static_cast<u32>(alignment);
            result = align <= kGranule ? allocFromTail(size) : allocFromTail(size, static_cast<s32>(powerOfTwo(align)));
        }
    }
    unlock();
    // The failure is reported after unlock, so the error handler does not run under the lock taken
    // here. It receives the size after the raise to 4.
    if (result == nullptr) {
        ZKRHeapWarning_f(":::cannot alloc memory (0x%x byte).\n", size);
        if (mErrorFlag) callErrorHandler(this, size, alignment);
    }
    return result;
}

// Best fit: the smallest free block that is large enough wins, and among equals the one at the
// lowest address. An exact match ends the search, since nothing can fit better.
void* ZKRExpHeap::allocFromHead(u32 size) {
    size = roundUp(size);
    CMemBlock* best = nullptr;
    for (CMemBlock* block = mHeadFreeList; block != nullptr; block = block->mNext) {
        if (block->mSize < size) continue;
        if (best == nullptr || block->mSize < best->mSize) best = block;
        if (block->mSize == size) break;
    }
    if (best == nullptr) return nullptr;
    // The links are saved before the cut because the remainder, which may overlap nothing of the
    // old header, still has to take over the old block's place between the same neighbours. That
    // keeps the free list in address order.
    CMemBlock* prev = best->mPrev;
    CMemBlock* next = best->mNext;
    CMemBlock* rest = best->allocFore(size, mCurrentGroupId, 0, 0, 0);
    if (rest != nullptr) {
        setFreeBlock(rest, prev, next);
    } else {
        removeFreeBlock(best);
    }
    appendUsedList(best);
    return best->getContent();
}

// Best fit again, but a block must also hold the bytes skipped to reach the alignment. Content at
// 0x1010 with alignment 0x40 gives an offset of 0x30, so a request of 0x100 needs a block of at
// least 0x130. The alignment must be a power of two for the mask to work.
void* ZKRExpHeap::allocFromHead(u32 size, s32 alignment) {
    size = roundUp(size);
    uintptr_t align = static_cast<uintptr_t>(alignment);
    CMemBlock* best = nullptr;
    u32 bestOffset = 0;
    for (CMemBlock* block = mHeadFreeList; block != nullptr; block = block->mNext) {
        uintptr_t content = addr(block->getContent());
        u32 offset = static_cast<u32>(((content + align - 1) & ~(align - 1)) - content);
        // Summed in 64 bits so that a large size plus its offset cannot wrap and pass the test.
        if (static_cast<u64>(block->mSize) < static_cast<u64>(size) + offset) continue;
        if (best == nullptr || block->mSize < best->mSize) {
            best = block;
            bestOffset = offset;
        }
        // Reached with equal sizes only when the offset is 0, as the test above has already
        // dropped blocks that cannot hold size plus offset.
        if (block->mSize == size) break;
    }
    if (best == nullptr) return nullptr;

    CMemBlock* result;
    if (bestOffset == 0) {
        CMemBlock* prev = best->mPrev;
        CMemBlock* next = best->mNext;
        CMemBlock* rest = best->allocFore(size, mCurrentGroupId, 0, 0, 0);
        if (rest != nullptr) {
            setFreeBlock(rest, prev, next);
        } else {
            removeFreeBlock(best);
        }
        result = best;
    } else if (bestOffset < kHeader) {
        // Too few bytes in front for a free block of their own: they ride
        // along with the result as its alignment gap.
        CMemBlock* prev = best->mPrev;
        CMemBlock* next = best->mNext;
        // The new header may overlap the old one, so the links and mSize are read and the block is
        // unlinked before anything is written through result.
        removeFreeBlock(best);
        u32 oldSize = best->mSize;
        result = reinterpret_cast<CMemBlock*>(reinterpret_cast<u8*>(best) + bestOffset);
        result->mSize = oldSize - bestOffset;
        // The gap is stored in the flags, which is how blockStart and recycleFreeBlock later find
        // the true start of the memory. It is set even when there is no remainder. If there is
        // one, it takes the place between the saved neighbours.
        CMemBlock* rest = result->allocFore(size, mCurrentGroupId, static_cast<u8>(bestOffset), 0, 0);
        if (rest != nullptr) setFreeBlock(rest, prev, next);
    } else {
        CMemBlock* next = best->mNext;
        // The front part is large enough to stay a free block, so best keeps its place in the list
        // and shrinks to bestOffset less one header. That puts the content of result exactly
        // bestOffset bytes after the old content. The cut cannot return null here, because best
        // holds at least size plus bestOffset bytes.
        result = best->allocFore(bestOffset - kHeader, 0, 0, 0, 0);
        CMemBlock* rest = result->allocFore(size, mCurrentGroupId, 0, 0, 0);
        if (rest != nullptr) setFreeBlock(rest, best, next);
    }
    appendUsedList(result);
    return result->getContent();
}

// First fit from the highest free block downwards, not best fit. The block is cut from the upper
// end, so the space left over stays free below it.
void* ZKRExpHeap::allocFromTail(u32 size) {
    size = roundUp(size);
    CMemBlock* found = nullptr;
    for (CMemBlock* block = mTailFreeList; block != nullptr; block = block->mPrev) {
        if (block->mSize >= size) {
            found = block;
            break;
        }
    }
    if (found == nullptr) return nullptr;
    CMemBlock* result = found->allocBack(size, 0, 0, mCurrentGroupId, 0);
    if (result == nullptr) {
        removeFreeBlock(found);
        result = found;
    }
    appendUsedList(result);
    return result->getContent();
}

// Places the content as high as the alignment allows and gives the block everything up to the end
// of the free block. With an end of 0x1050, a size of 0x20 and an alignment of 0x40, start is
// 0x1000 and used is 0x50, so mSize can exceed the request.
void* ZKRExpHeap::allocFromTail(u32 size, s32 alignment) {
    // Whole granules keep the free space below the block granule-sized.
    size = roundUp(size);
    uintptr_t align = static_cast<uintptr_t>(alignment);
    for (CMemBlock* block = mTailFreeList; block != nullptr; block = block->mPrev) {
        uintptr_t end = addr(contentEnd(block));
        // Checked before the subtraction below, which could otherwise reach under the block's
        // content.
        if (end - addr(block->getContent()) < size) continue;
        uintptr_t start = (end - size) & ~(align - 1);
        if (start < addr(block->getContent())) continue;
        u32 used = static_cast<u32>(end - start);
        if (block->mSize < used) continue;
        u32 gap = block->mSize - used;
        CMemBlock* result = reinterpret_cast<CMemBlock*>(start - kHeader);
        // With less than a header left over, the new header may overlap the free block's header.
        // The block is therefore unlinked before any field of result is written, and the gap is
        // recorded beside the temporary flag so that a free can recover it.
        if (gap < kHeader) {
            removeFreeBlock(block);
            result->mFlags = static_cast<u8>(gap | CMemBlock::kTempFlag);
        } else {
            result->mFlags = CMemBlock::kTempFlag;
            // The free block keeps its header and list position and gives up the content plus the
            // new block's header. It may end up with a size of 0, which is still a valid free
            // block.
            block->mSize -= used + kHeader;
        }
        result->mSize = used;
        result->mGroupId = mCurrentGroupId;
        appendUsedList(result);
        return result->getContent();
    }
    return nullptr;
}

void ZKRExpHeap::appendUsedList(CMemBlock* block) {
    if (block == nullptr) {
        ZKRHeapPanic(kSourcePath, 1568, "bad appendUsedList\n");
        return;
    }
    // From here on the block is recognised as used by getHeapBlock, and so by free, resize and
    // size queries.
    block->mSignature = CMemBlock::kSignature;
    block->mPrev = mTailUsedList;
    block->mNext = nullptr;
    if (mTailUsedList != nullptr) {
        mTailUsedList->mNext = block;
    } else {
        mHeadUsedList = block;
    }
    mTailUsedList = block;
}

// Links block between prev and next without looking at what stood there before, so it serves to
// replace a block with its remainder. Callers must pass neighbours that keep the address order;
// null means that end of the list.
void ZKRExpHeap::setFreeBlock(CMemBlock* block, CMemBlock* prev, CMemBlock* next) {
    block->mPrev = prev;
    block->mNext = next;
    if (prev != nullptr) {
        prev->mNext = block;
    } else {
        mHeadFreeList = block;
    }
    if (next != nullptr) {
        next->mPrev = block;
    } else {
        mTailFreeList = block;
    }
    block->mSignature = 0;
}

// Unlinks a block from one of the heap's two lists, given as its head and tail.
static void unlinkBlock(ZKRExpHeap::CMemBlock* block, ZKRExpHeap::CMemBlock*& head, ZKRExpHeap::CMemBlock*& tail) {
    // A missing neighbour means the block was the head or the tail, so the list's own pointer
    // moves instead. The block's links are left as they were.
    ZKRExpHeap::CMemBlock* prev = block->mPrev;
    ZKRExpHeap::CMemBlock* next = block->mNext;
    if (prev != nullptr) {
        prev->mNext = next;
    } else {
        head = next;
    }
    if (next != nullptr) {
        next->mPrev = prev;
    } else {
        tail = prev;
    }
}

void ZKRExpHeap::removeFreeBlock(CMemBlock* block) { unlinkBlock(block, mHeadFreeList, mTailFreeList); }

void ZKRExpHeap::removeUsedBlock(CMemBlock* block) { unlinkBlock(block, mHeadUsedList, mTailUsedList); }

// Returns a block that is in neither list to its place by address and merges it with adjoining
// free blocks. The four cases are an empty list, a place before the head, one between two free
// blocks, and one after the tail.
void ZKRExpHeap::recycleFreeBlock(CMemBlock* block) {
    block->mSignature = 0;
    // The gap is read before the flags are cleared, and the new size is computed before the header
    // moves down, because the old and new headers may overlap. The gap bytes become part of the
    // free content.
    u8 gap = block->getAlignment();
    if (gap != 0) {
        u32 size = block->mSize + gap;
        block = reinterpret_cast<CMemBlock*>(reinterpret_cast<u8*>(block) - gap);
        block->mSize = size;
    }
    block->mGroupId = 0;
    block->mFlags = 0;
    u32 size = block->mSize;

    if (mHeadFreeList == nullptr) {
        block->initiate(nullptr, nullptr, size, 0, 0);
        block->mSignature = 0;
        mHeadFreeList = block;
        mTailFreeList = block;
        return;
    }
    if (reinterpret_cast<u8*>(mHeadFreeList) >= contentEnd(block)) {
        block->initiate(nullptr, mHeadFreeList, size, 0, 0);
        block->mSignature = 0;
        mHeadFreeList->mPrev = block;
        mHeadFreeList = block;
        joinTwoBlocks(block);
        return;
    }
    if (block < mTailFreeList) {
        for (CMemBlock* f = mHeadFreeList; f != nullptr; f = f->mNext) {
            CMemBlock* next = f->mNext;
            // At the tail next is null and the comparison fails, so next can be used without a
            // null test inside.
            if (f < block && block < next) {
                block->mPrev = f;
                block->mNext = next;
                f->mNext = block;
                next->mPrev = block;
                // The order matters: block first absorbs its upper neighbour, then f absorbs
                // block. The other way round, block could already be part of f and no longer a
                // header of its own.
                joinTwoBlocks(block);
                joinTwoBlocks(f);
                return;
            }
        }
        // The block overlaps a free block: the heap is already broken.
        ZKRHeapWarning_f(":::Heap may be broken. (block = %x)", addr32(block));
        return;
    }
    CMemBlock* oldTail = mTailFreeList;
    block->initiate(oldTail, nullptr, size, 0, 0);
    block->mSignature = 0;
    oldTail->mNext = block;
    mTailFreeList = block;
    joinTwoBlocks(oldTail);
}

// Merges the free block after this one into it when the two touch. The sum gains the neighbour's
// content and its header, which is no longer needed: sizes of 0x40 and 0x20 give 0x60 plus one
// header. Used memory in between leaves both blocks as they are.
void ZKRExpHeap::joinTwoBlocks(CMemBlock* block) {
    CMemBlock* next = block->mNext;
    if (next == nullptr) return;
    u8* nextStart = blockStart(next);
    u8* end = contentEnd(block);
    // A neighbour that begins inside this block means a damaged list or size, so nothing is
    // merged.
    if (nextStart < end) {
        ZKRHeapWarning_f(":::Heap may be broken. (block = %x)", addr32(block));
        if (ZKRHeap* current = getCurrentHeap()) current->dump();
        ZKRHeapPanic(kSourcePath, 1820, "Bad Block\n");
        return;
    }
    if (nextStart != end) return;
    block->mSize += next->mSize + next->getAlignment() + kHeader;
    CMemBlock* after = next->mNext;
    block->mNext = after;
    if (after != nullptr) {
        after->mPrev = block;
    } else {
        mTailFreeList = block;
    }
}

namespace {

// The used block whose content starts at ptr, or null: the pointer must lie
// in the area at a content position and carry the used signature.
CMemBlock* usedBlockOf(ZKRExpHeap* heap, void* ptr) {
    u8* p = static_cast<u8*>(ptr);
    // The range test comes before the header is read, and it also turns away null.
    if (p < heap->mStart + kHeader || p > heap->mEnd) return nullptr;
    if ((addr(p) & (kGranule - 1)) != 0) return nullptr;
    return CMemBlock::getHeapBlock(ptr);
}

}  // namespace

void ZKRExpHeap::do_free(void* ptr) {
    lock();
    // A pointer that is not a used block of this heap is ignored without a message.
    if (CMemBlock* block = usedBlockOf(this, ptr)) block->free(this);
    unlock();
}

void ZKRExpHeap::do_freeAll() {
    // As in the destructor: waiting frees go first, while their blocks are
    // still the ones they name.
    ZKRDrainDeferredFrees();
    lock();
    // Disposers run while the lists and headers are still intact; afterwards the area is laid out
    // afresh as in the constructor, without visiting single blocks. The current group id is kept.
    callAllDisposer();
    mHeadUsedList = nullptr;
    mTailUsedList = nullptr;
    mHeadFreeList = nullptr;
    mTailFreeList = nullptr;
    if (mSize >= kHeader) {
        CMemBlock* block = reinterpret_cast<CMemBlock*>(mStart);
        block->initiate(nullptr, nullptr, mSize - kHeader, 0, 0);
        block->mSignature = 0;
        mHeadFreeList = block;
        mTailFreeList = block;
    }
    unlock();
}

void ZKRExpHeap::do_freeTail() {
    ZKRDrainDeferredFrees();
    lock();
    // Destructors run by dispose may free further blocks, so the walk starts
    // over after every block it frees.
    for (;;) {
        CMemBlock* temp = nullptr;
        for (CMemBlock* block = mHeadUsedList; block != nullptr; block = block->mNext) {
            if (block->_isTempMemBlock()) {
                temp = block;
                break;
            }
        }
        if (temp == nullptr) break;
        dispose(temp->getContent(), temp->mSize);
        // A destructor run by dispose may have freed this very block. Recycling clears the
        // signature, so the test prevents a second free.
        if (temp->isValid()) temp->free(this);
    }
    unlock();
}

void ZKRExpHeap::do_fillFreeArea() {}

// Resizes in place and never moves the content. Returns the resulting size, or -1 when the pointer
// is not a used block here, the size is too large, or there is not enough free space directly
// behind the block.
s32 ZKRExpHeap::do_resize(void* ptr, u32 size) {
    lock();
    CMemBlock* block = usedBlockOf(this, ptr);
    if (block == nullptr || size > kMaxRequest) {
        unlock();
        return -1;
    }
    size = roundUp(size);
    if (size == block->mSize) {
        unlock();
        return static_cast<s32>(size);
    }
    if (size > block->mSize) {
        u8* end = contentEnd(block);
        CMemBlock* after = nullptr;
        for (CMemBlock* f = mHeadFreeList; f != nullptr; f = f->mNext) {
            if (blockStart(f) == end) {
                after = f;
                break;
            }
        }
        // Taking over the free block also gains its header. A block of 0x100 followed by a free
        // one of 0x80 can grow to 0x180 plus one header.
        if (after == nullptr || static_cast<u64>(block->mSize) + after->mSize + kHeader < size) {
            unlock();
            return -1;
        }
        removeFreeBlock(after);
        block->mSize += after->mSize + kHeader;
    }
    // Serves shrinking as well as growth that took too much. A surplus no larger than a header
    // stays in the block, so the returned size can exceed the request. The block's own flags are
    // passed back in because they hold its alignment gap and temporary mark.
    if (block->mSize - size > kHeader) {
        CMemBlock* rest = block->allocFore(size, block->mGroupId, block->mFlags, 0, 0);
        if (rest != nullptr) recycleFreeBlock(rest);
    }
    s32 result = static_cast<s32>(block->mSize);
    unlock();
    return result;
}

s32 ZKRExpHeap::do_getSize(void* ptr) {
    lock();
    CMemBlock* block = usedBlockOf(this, ptr);
    s32 result = block != nullptr ? static_cast<s32>(block->mSize) : -1;
    unlock();
    return result;
}

// Returns the content size of the largest single free block, not the sum, and 0 when nothing is
// free.
s32 ZKRExpHeap::do_getFreeSize() {
    lock();
    u32 best = 0;
    for (CMemBlock* block = mHeadFreeList; block != nullptr; block = block->mNext) {
        if (block->mSize > best) best = block->mSize;
    }
    unlock();
    return static_cast<s32>(best);
}

void* ZKRExpHeap::do_getMaxFreeBlock() {
    lock();
    CMemBlock* best = nullptr;
    for (CMemBlock* block = mHeadFreeList; block != nullptr; block = block->mNext) {
        if (best == nullptr || block->mSize > best->mSize) best = block;
    }
    unlock();
    // This is the address of the block's header, not of its content, and null when there is no
    // free block.
    return best;
}

// Counts free contents without their headers, so a single allocation of this size can fail even
// when all free space adds up to it. The caller holds the lock.
s32 ZKRExpHeap::getTotalFreeSize_unlocked() const {
    u32 total = 0;
    for (CMemBlock* block = mHeadFreeList; block != nullptr; block = block->mNext) total += block->mSize;
    return static_cast<s32>(total);
}

s32 ZKRExpHeap::do_getTotalFreeSize() {
    lock();
    s32 total = getTotalFreeSize_unlocked();
    unlock();
    return total;
}

s32 ZKRExpHeap::do_changeGroupID(u8 group) {
    lock();
    u8 old = mCurrentGroupId;
    mCurrentGroupId = group;
    unlock();
    return old;
}

u8 ZKRExpHeap::do_getCurrentGroupId() { return mCurrentGroupId; }

// Counts contents and headers of one group but not alignment gaps, and takes no lock itself.
s32 ZKRExpHeap::getUsedSize(u8 group) const {
    u32 total = 0;
    for (CMemBlock* block = mHeadUsedList; block != nullptr; block = block->mNext) {
        if (block->mGroupId == group) total += block->mSize + kHeader;
    }
    return static_cast<s32>(total);
}

s32 ZKRExpHeap::getUsedSize_(ZKRExpHeap* heap) {
    // All that is not free content counts as used, including the headers of free blocks and
    // alignment gaps. The result can thus be larger than the group totals added together.
    return static_cast<s32>(heap->mSize) - heap->getTotalFreeSize_unlocked();
}

void ZKRExpHeap::state_register(TState* state, u32 id) const {
    state->mHeap = const_cast<ZKRExpHeap*>(this);
    state->setState_u32ID_(id);
    // Ids up to 255 select one group; larger ones stand for the whole heap, and the two cases
    // measure used size differently.
    if (id <= 255) {
        state->setState_uUsedSize_(static_cast<u32>(getUsedSize(static_cast<u8>(id))));
    } else {
        state->setState_uUsedSize_(static_cast<u32>(getUsedSize_(const_cast<ZKRExpHeap*>(this))));
    }
    u32 code = 0;
    for (CMemBlock* block = mHeadUsedList; block != nullptr; block = block->mNext) {
        if (id <= 255 && block->mGroupId != id) continue;
        // The code depends on which addresses are in use, not on list order. Used blocks at 0x1000
        // and 0x2000 give 0x9000; larger sums wrap as u32.
        code += 3 * addr32(block);
    }
    state->setState_u32CheckCode_(code);
}

bool ZKRExpHeap::state_compare(const TState& a, const TState& b) const {
    // Both values are needed: a resize in place changes the used size while the block addresses,
    // and so the code, stay the same.
    return a.getCheckCode() == b.getCheckCode() && a.getUsedSize() == b.getUsedSize();
}

// ---------------------------------------------------------------- check and dump

bool ZKRExpHeap::checkInternal() {
    bool ok = true;
    u32 sum = 0;
    for (CMemBlock* block = mHeadUsedList; block != nullptr; block = block->mNext) {
        if (!block->isValid()) {
            ZKRHeapWarning_f(":::addr %08x: bad heap signature. (%c%c)\n", addr32(block), block->mSignature >> 8,
                             block->mSignature & 0xFF);
            ok = false;
        }
        CMemBlock* next = block->mNext;
        if (next != nullptr) {
            if (!next->isValid()) {
                ZKRHeapWarning_f(":::addr %08x: bad next pointer (%08x)\nabort\n", addr32(block), addr32(next));
                ok = false;
                // The walk stops because the links of a block without a valid signature cannot be
                // relied on. The sum then stays incomplete, so the total below is likely to be
                // reported too.
                break;
            }
            if (next->mPrev != block) {
                ZKRHeapWarning_f(":::addr %08x: bad previous pointer (%08x)\n", addr32(next), addr32(next->mPrev));
                ok = false;
            }
        } else if (block != mTailUsedList) {
            ZKRHeapWarning_f(":::addr %08x: bad used list(REV) (%08x)\n", addr32(block), addr32(mTailUsedList));
            ok = false;
        }
        sum += block->mSize + block->getAlignment() + kHeader;
    }
    for (CMemBlock* block = mHeadFreeList; block != nullptr; block = block->mNext) {
        CMemBlock* next = block->mNext;
        if (next != nullptr) {
            if (next->mPrev != block) {
                ZKRHeapWarning_f(":::addr %08x: bad previous pointer (%08x)\n", addr32(next), addr32(next->mPrev));
                ok = false;
            }
            // Free blocks must follow each other by address without overlapping.
            if (reinterpret_cast<u8*>(next) < contentEnd(block)) {
                ZKRHeapWarning_f(":::addr %08x: bad block size (%08x)\n", addr32(block), block->mSize);
                ok = false;
            }
        } else if (block != mTailFreeList) {
            ZKRHeapWarning_f(":::addr %08x: bad used list(REV) (%08x)\n", addr32(block), addr32(mTailFreeList));
            ok = false;
        }
        sum += block->mSize + kHeader;
    }
    // Used blocks count content, gap and header, free blocks content and header. Since these tile
    // the area, any difference means a lost, overlapping or damaged block.
    if (sum != mSize) {
        ZKRHeapWarning_f(":::bad total memory block size (%08X, %08X)\n", mSize, sum);
        ok = false;
    }
    if (!ok) ZKRHeapWarning_f("%s", ":::there is some error in this heap!\n");
    return ok;
}

bool ZKRExpHeap::check() {
    lock();
    bool ok = checkInternal();
    unlock();
    return ok;
}

void ZKRExpHeap::printBlock(const char* attr, CMemBlock* block) {
    ZKRHeapReport_f("%s %08x: %08x  %3d %3d  (%08x %08x)\n", attr, addr32(block->getContent()), block->mSize,
                    block->mGroupId, block->getAlignment(), addr32(block->mPrev), addr32(block->mNext));
}

// Prints the blocks even when the check fails, and returns the result of that check. The caller
// holds the lock.
bool ZKRExpHeap::dumpInternal(bool sorted) {
    bool ok = checkInternal();
    u32 usedSum = 0;
    s32 usedCount = 0;
    s32 freeCount = 0;
    ZKRHeapReport_f("%s", " attr  address:   size    gid aln   prev_ptr next_ptr\n");
    ZKRHeapReport_f("%s", "(Used Blocks)\n");
    if (mHeadUsedList == nullptr) ZKRHeapReport_f("%s", " NONE\n");
    if (!sorted) {
        for (CMemBlock* block = mHeadUsedList; block != nullptr; block = block->mNext) {
            if (!block->isValid()) {
                ZKRHeapReport_f("xxxxx %08x: --------  --- ---  (-------- --------)\nabort\n", addr32(block));
                break;
            }
            printBlock(block->_isTempMemBlock() ? " temp" : "alloc", block);
            usedSum += block->mSize + block->getAlignment() + kHeader;
            usedCount++;
        }
    } else {
        // Address order: each round picks the lowest block above the last.
        CMemBlock* last = nullptr;
        // Goes through the whole used list once per printed block, which needs no extra memory but
        // takes quadratic time.
        for (;;) {
            CMemBlock* pick = nullptr;
            for (CMemBlock* block = mHeadUsedList; block != nullptr; block = block->mNext) {
                if (last != nullptr && block <= last) continue;
                if (pick == nullptr || block < pick) pick = block;
            }
            if (pick == nullptr) break;
            if (!pick->isValid()) {
                ZKRHeapReport_f("xxxxx %08x: --------  --- ---  (-------- --------)\nabort\n", addr32(pick));
                break;
            }
            printBlock(pick->_isTempMemBlock() ? " temp" : "alloc", pick);
            usedSum += pick->mSize + pick->getAlignment() + kHeader;
            usedCount++;
            last = pick;
        }
    }
    ZKRHeapReport_f("%s", "(Free Blocks)\n");
    if (mHeadFreeList == nullptr) ZKRHeapReport_f("%s", " NONE\n");
    for (CMemBlock* block = mHeadFreeList; block != nullptr; block = block->mNext) {
        printBlock(" free", block);
        freeCount++;
    }
    // The used share includes headers and gaps of used blocks. Headers of free blocks are in
    // neither the used sum nor the free sizes printed above.
    f32 percent = static_cast<f32>(usedSum) / static_cast<f32>(mSize) * 100.0f;
    ZKRHeapReport_f("%d / %d bytes (%6.2f%%) used (U:%d F:%d)\n", static_cast<s32>(usedSum), static_cast<s32>(mSize),
                    static_cast<double>(percent), usedCount, freeCount);
    return ok;
}

bool ZKRExpHeap::dump() {
    lock();
    bool ok = dumpInternal(false);
    unlock();
    return ok;
}

bool ZKRExpHeap::dump_sort() {
    lock();
    bool ok = dumpInternal(true);
    unlock();
    return ok;
}
