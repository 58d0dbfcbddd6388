/*
 * Manages one range of ARAM through a list of blocks that starts with a single empty block owning
 * all the free space. An allocation picks a block whose gap is large enough and lets that block
 * split itself; deleting a block returns its space to its neighbour. alloc holds the mutex while
 * it searches and splits, which allocFromHead and allocFromTail do not do themselves.
 */
#include "Kervane/ZKernel/ZKRAramHeap.h"

#include "Kervane/ZKernel/ZKRHeap.h"

ZSUList<ZKRAramBlock> ZKRAramHeap::sAramList(false);

namespace {

// Sizes so large that rounding up to 32 would wrap are refused.
bool roundUp32(u32 size, u32* out) {
    if (size > 0xFFFFFFE0u) return false;
    *out = (size + 31) & ~31u;
    return true;
}

}  // namespace

ZKRAramHeap::ZKRAramHeap(u32 base, u32 size) : ZKRDisposer() {
    OSInitMutex(&mMutex);
    mMainHeap = ZKRHeap::findFromRoot(this);
    mSize = size & ~31u;
    mHeadAddress = base > 0xFFFFFFE0u ? 0xFFFFFFE0u : (base + 31) & ~31u;
    mTailAddress = mHeadAddress + mSize;
    mCurrentGroupId = 255;
    // Without its first block the heap has nothing to hand out; alloc then
    // finds no gap and fails cleanly.
    ZKRAramBlock* first = new (mMainHeap, 0) ZKRAramBlock(mHeadAddress, 0, mSize, 255, false);
    if (first != nullptr) sAramList.append(&first->mLink);
}

ZKRAramHeap::~ZKRAramHeap() {
    ZSULink<ZKRAramBlock>* link = sAramList.getFirst();
    while (link != nullptr) {
        // The link is a member of the block, so the next one must be read before the delete.
        ZSULink<ZKRAramBlock>* next = link->getNext();
        delete link->getObject();
        link = next;
    }
}

ZKRAramBlock* ZKRAramHeap::alloc(u32 size, EAllocMode mode) {
    lock();
    ZKRAramBlock* block = mode == Head ? allocFromHead(size) : allocFromTail(size);
    unlock();
    return block;
}

ZKRAramBlock* ZKRAramHeap::allocFromHead(u32 size) {
    if (!roundUp32(size, &size)) return nullptr;
    ZKRAramBlock* best = nullptr;
    for (ZSULink<ZKRAramBlock>* link = sAramList.getFirst(); link != nullptr; link = link->getNext()) {
        ZKRAramBlock* block = link->getObject();
        if (block->mFreeSize < size) continue;
        // Gaps of 0x400, 0x100 and 0x200 and a request for 0x80 select the 0x100 gap. The strict
        // comparison keeps the lowest address among equal gaps, and an exact fit ends the search.
        if (best == nullptr || block->mFreeSize < best->mFreeSize) best = block;
        if (block->mFreeSize == size) break;
    }
    if (best == nullptr) return nullptr;
    return best->allocHead(size, mCurrentGroupId, mMainHeap);
}

ZKRAramBlock* ZKRAramHeap::allocFromTail(u32 size) {
    if (!roundUp32(size, &size)) return nullptr;
    for (ZSULink<ZKRAramBlock>* link = sAramList.getLast(); link != nullptr; link = link->getPrev()) {
        ZKRAramBlock* block = link->getObject();
        if (block->mFreeSize >= size) return block->allocTail(size, mCurrentGroupId, mMainHeap);
    }
    return nullptr;
}

void ZKRAramHeap::dump() {
    lock();
    u32 count = 0;
    for (ZSULink<ZKRAramBlock>* link = sAramList.getFirst(); link != nullptr; link = link->getNext()) count++;
    (void)count;
    unlock();
}
