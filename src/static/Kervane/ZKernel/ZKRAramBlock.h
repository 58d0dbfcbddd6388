// One piece of ARAM handed out by the ARAM heap. The blocks of the heap's
// list tile its range in address order: a block's address + size + free size
// is the next block's address, so a block's free size is the gap behind it.
#pragma once
#include "Kervane/ZKernel/ZSUList.h"
#include "pc_types.h"

class ZKRHeap;
class ZKRAramHeap;

class ZKRAramBlock {
public:
    ZKRAramBlock(u32 address, u32 size, u32 freeSize, u8 groupId, bool temporary);
    // Gives the block's used and free bytes to the block before it and leaves
    // the list. The heap's first block has no predecessor and keeps its space.
    virtual ~ZKRAramBlock();
    ZKRAramBlock(const ZKRAramBlock&) = delete;
    ZKRAramBlock& operator=(const ZKRAramBlock&) = delete;

    // Split this block's free space: a new block right after the used bytes
    // (head) or at the end of the free space (tail, marked temporary). The
    // object comes from heap (null: the current heap). Null when the object
    // cannot be allocated or the free space is too small.
    ZKRAramBlock* allocHead(u32 size, u8 groupId, ZKRHeap* heap);
    ZKRAramBlock* allocTail(u32 size, u8 groupId, ZKRHeap* heap);

    u32 getAddress() const { return mAddress; }
    u32 getSize() const { return mSize; }
    u32 getFreeSize() const { return mFreeSize; }
    bool isTempMemory() const { return mIsTempMemory; }
    u8 getGroupID() const { return mGroupId; }
    void newGroupID(u8 groupId) { mGroupId = groupId; }

    ZSULink<ZKRAramBlock> mLink;  // node in ZKRAramHeap::sAramList
    u32 mAddress;
    u32 mSize;
    u32 mFreeSize;
    u8 mGroupId;
    bool mIsTempMemory;
};
