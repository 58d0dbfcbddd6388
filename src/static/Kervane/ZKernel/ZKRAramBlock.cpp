/*
 * Splits and merges pieces of ARAM by bookkeeping alone, without touching the ARAM contents.
 * Allocation carves a new block out of the free space behind an existing one, and destruction
 * hands the space back to the predecessor, so the list keeps tiling the range.
 */
#include "Kervane/ZKernel/ZKRAramBlock.h"

#include "Kervane/ZKernel/ZKRAramHeap.h"
#include "Kervane/ZKernel/ZKRHeap.h"

ZKRAramBlock::ZKRAramBlock(u32 address, u32 size, u32 freeSize, u8 groupId, bool temporary)
    : mLink(this), mAddress(address), mSize(size), mFreeSize(freeSize), mGroupId(groupId), mIsTempMemory(temporary) {}

ZKRAramBlock::~ZKRAramBlock() {
    ZSUList<ZKRAramBlock>* list = mLink.getList();
    if (list == nullptr) return;
    ZSULink<ZKRAramBlock>* prev = mLink.getPrev();
    if (prev != nullptr) {
        ZKRAramBlock* before = prev->getObject();
        before->mFreeSize += mSize + mFreeSize;
        list->remove(&mLink);
    }
    // The heap's first block keeps its place; its link leaves the list as it dies.
}

ZKRAramBlock* ZKRAramBlock::allocHead(u32 size, u8 groupId, ZKRHeap* heap) {
    if (size > mFreeSize) return nullptr;
    // With address 0x1000, size 0x100 and 0x300 free, a request for 0x80 gives a block at 0x1100
    // that takes over the remaining 0x280.
    ZKRAramBlock* block = new (heap, 0) ZKRAramBlock(mAddress + mSize, size, mFreeSize - size, groupId, false);
    if (block == nullptr) return nullptr;
    mFreeSize = 0;
    if (ZSUList<ZKRAramBlock>* list = mLink.getList()) list->insert(mLink.getNext(), &block->mLink);
    return block;
}

ZKRAramBlock* ZKRAramBlock::allocTail(u32 size, u8 groupId, ZKRHeap* heap) {
    if (size > mFreeSize) return nullptr;
    // The same request from the tail gives address 0x1380 and leaves 0x280 free here.
    ZKRAramBlock* block = new (heap, 0) ZKRAramBlock(mAddress + mSize + mFreeSize - size, size, 0, groupId, true);
    if (block == nullptr) return nullptr;
    mFreeSize -= size;
    if (ZSUList<ZKRAramBlock>* list = mLink.getList()) list->insert(mLink.getNext(), &block->mLink);
    return block;
}
