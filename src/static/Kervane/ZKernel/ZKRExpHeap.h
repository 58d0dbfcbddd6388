// The expanded heap: blocks with a header in front of their content on two
// doubly linked lists, the free list in address order and the used list in
// allocation order. Front allocations take the best-fitting free block, back
// allocations the last block that fits and mark it temporary so freeTail can
// drop them all at once; freed blocks merge with free neighbours.
//
// Block sizes are kept in multiples of 8 and contents 8-byte aligned, the
// least a 64-bit host needs for the pointers that framework and game objects
// hold.
#pragma once
#include "Kervane/ZKernel/ZKRHeap.h"

class ZKRExpHeap : public ZKRHeap {
public:
    class CMemBlock {
    public:
        static const u16 kSignature = 0x484D;  // "HM"
        static const u8 kTempFlag = 0x80;

        void initiate(CMemBlock* prev, CMemBlock* next, u32 size, u8 group, u8 flags);
        // Splits off the front size bytes (this block keeps them); the rest
        // becomes a new block returned to the caller, or null when too small.
        CMemBlock* allocFore(u32 size, u8 group1, u8 flags1, u8 group2, u8 flags2);
        // Splits off the last size bytes as a new temporary block.
        CMemBlock* allocBack(u32 size, u8 group1, u8 flags1, u8 group2, u8 flags2);
        void free(ZKRExpHeap* heap);
        static CMemBlock* getHeapBlock(void* content);

        bool isValid() const { return mSignature == kSignature; }
        bool _isTempMemBlock() const { return (mFlags & kTempFlag) != 0; }
        u8 getAlignment() const { return mFlags & 0x7F; }
        u8 getGroupId() const { return mGroupId; }
        u32 getSize() const { return mSize; }
        u8* getContent() { return reinterpret_cast<u8*>(this) + sizeof(CMemBlock); }
        void newGroupId(u8 group) { mGroupId = group; }
        CMemBlock* getPrevBlock() const { return mPrev; }
        CMemBlock* getNextBlock() const { return mNext; }

        u16 mSignature;
        u8 mFlags;  // bit 7 temporary, bits 0-6 gap in front of the header
        u8 mGroupId;
        u32 mSize;
        CMemBlock* mPrev;
        CMemBlock* mNext;
    };
    static const u32 kHeaderSize = sizeof(CMemBlock);
    static const u32 kGranule = 8;

    static ZKRExpHeap* createRoot(s32 heapCount, bool errorFlag);
    static ZKRExpHeap* create(u32 size, ZKRHeap* parent, bool errorFlag);

    ZKRExpHeap(void* start, u32 size, ZKRHeap* parent, bool errorFlag);
    virtual ~ZKRExpHeap();

    virtual u32 getHeapType();
    virtual bool check();
    virtual bool dump_sort();
    virtual bool dump();
    virtual void do_destroy();
    virtual void* do_alloc(u32 size, s32 alignment);
    virtual void do_free(void* ptr);
    virtual void do_freeAll();
    virtual void do_freeTail();
    virtual void do_fillFreeArea();
    virtual s32 do_resize(void* ptr, u32 size);
    virtual s32 do_getSize(void* ptr);
    virtual s32 do_getFreeSize();
    virtual void* do_getMaxFreeBlock();
    virtual s32 do_getTotalFreeSize();
    virtual s32 do_changeGroupID(u8 group);
    virtual u8 do_getCurrentGroupId();
    virtual void state_register(TState* state, u32 id) const;
    virtual bool state_compare(const TState& a, const TState& b) const;

    s32 getUsedSize(u8 group) const;
    static s32 getUsedSize_(ZKRExpHeap* heap);

    void appendUsedList(CMemBlock* block);
    void setFreeBlock(CMemBlock* block, CMemBlock* prev, CMemBlock* next);
    void removeFreeBlock(CMemBlock* block);
    void removeUsedBlock(CMemBlock* block);
    void recycleFreeBlock(CMemBlock* block);
    void joinTwoBlocks(CMemBlock* block);
    void* allocFromHead(u32 size);
    void* allocFromHead(u32 size, s32 alignment);
    void* allocFromTail(u32 size);
    void* allocFromTail(u32 size, s32 alignment);

    CMemBlock* getFreeListHead() const { return mHeadFreeList; }
    CMemBlock* getUsedListHead() const { return mHeadUsedList; }

    u8 mCurrentGroupId;
    bool mIsRoot;
    CMemBlock* mHeadFreeList;
    CMemBlock* mTailFreeList;
    CMemBlock* mHeadUsedList;
    CMemBlock* mTailUsedList;

private:
    s32 getTotalFreeSize_unlocked() const;
    void printBlock(const char* attr, CMemBlock* block);
    bool dumpInternal(bool sorted);
    bool checkInternal();
};
