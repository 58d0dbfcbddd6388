// The expanded heap: block placement, alignment gaps, merging, resizing,
// groups, tail blocks, and the exact check and dump texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "heap_arena.h"

using heap_test::captureText;
using heap_test::hex8;
using heap_test::RootArena;
typedef ZKRExpHeap::CMemBlock Block;

namespace {

// Size checks below add H by hand, because a block occupies its header plus its content while
// getSize reports content bytes alone.
const u32 H = ZKRExpHeap::kHeaderSize;

// Works for a pointer that alloc returned: the header sits directly in front of the content. With
// an aligned request the gap lies before the header, so stepping back H bytes still lands on it.
Block* blockOf(void* content) { return reinterpret_cast<Block*>(static_cast<u8*>(content) - H); }

u32 freeCount(ZKRExpHeap* heap) {
    u32 n = 0;
    for (Block* b = heap->mHeadFreeList; b; b = b->mNext) n++;
    return n;
}

class ExpHeapTest : public testing::Test {
protected:
    ExpHeapTest() : heap(ZKRExpHeap::create(0x4000, arena.root, false)) {}
    // Declared before heap because members are initialized in declaration order and the heap is
    // created inside arena.root.
    RootArena arena;
    ZKRExpHeap* heap;
};

TEST_F(ExpHeapTest, FreshHeapIsOneFreeBlockOfTheAreaLessOneHeader) {
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->getHeapType(), 0x45585048u);
    EXPECT_EQ(heap->getCurrentGroupId(), 255);
    EXPECT_EQ(freeCount(heap), 1u);
    EXPECT_EQ(heap->mHeadUsedList, nullptr);
    // mSize covers the whole area including block headers, whereas the free size counts content,
    // so the single free block accounts for the missing H bytes.
    EXPECT_EQ(static_cast<u32>(heap->getTotalFreeSize()), heap->mSize - H);
    EXPECT_EQ(heap->getFreeSize(), heap->getTotalFreeSize());
    EXPECT_TRUE(heap->check());
    // The heap itself is one block of its parent, and a disposer of it.
    EXPECT_EQ(heap->getParent(), arena.root);
    EXPECT_EQ(heap->mHeap, arena.root);
}

TEST_F(ExpHeapTest, SmallRequestsRoundUpToWholeGranules) {
    // The granule is 8 bytes: 5 becomes 8, 9 becomes 16 and 100 becomes 104. A request for 0 still
    // yields a distinct block of 8. Negative alignments take the tail path and must round the same
    // way.
    struct Case {
        u32 size;
        s32 alignment;
        s32 expect;
    } cases[] = {{0, 0, 8}, {1, 4, 8}, {5, 4, 8}, {8, -4, 8}, {9, 0, 16}, {100, -1, 104}};
    // The blocks stay allocated between cases, so the final check walks a heap filled from both
    // ends.
    for (const Case& c : cases) {
        void* p = heap->alloc(c.size, c.alignment);
        ASSERT_NE(p, nullptr) << c.size;
        EXPECT_EQ(heap->getSize(p), c.expect) << c.size;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u);
    }
    EXPECT_TRUE(heap->check());
}

TEST_F(ExpHeapTest, HeadTakesTheSmallestFittingBlockAndWholeBlockWhenNoRoomForARemainder) {
    // Free blocks of 104, 64 and 64 bytes, kept apart by used separators;
    // between the two of 64 the first in list order wins.
    void* a = heap->alloc(104, 0);
    // Without the used separators the freed neighbours would merge into one block and there would
    // be no choice of sizes left to test.
    void* s1 = heap->alloc(8, 0);
    void* b = heap->alloc(64, 0);
    void* s2 = heap->alloc(8, 0);
    void* c2 = heap->alloc(64, 0);
    void* s3 = heap->alloc(8, 0);
    heap->free(a);
    heap->free(b);
    heap->free(c2);
    // Three freed blocks plus the large remainder behind s3.
    ASSERT_EQ(freeCount(heap), 4u);

    struct Case {
        u32 request;
        void* expect;
        s32 size;
    } cases[] = {
        {64, b, 64},  // exact fit ends the search
        {48, b, 64},  // smallest fit, the first of two; 64 < 48 + header, so the block goes whole
        {72, a, 72},  // only the larger one fits; the rest stays free
    };
    // Freeing at the end of a case restores the layout for the next one. After the 72-byte request
    // the 32 bytes left of the 104 are a free block of their own, and the free has to join them
    // again.
    for (const Case& c : cases) {
        void* p = heap->alloc(c.request, 4);
        EXPECT_EQ(p, c.expect) << c.request;
        EXPECT_EQ(heap->getSize(p), c.size) << c.request;
        EXPECT_TRUE(heap->check());
        heap->free(p);
    }
    (void)s1;
    (void)s2;
    (void)s3;
}

TEST_F(ExpHeapTest, TailTakesTheHighestBlockThatFitsAndMarksItTemporary) {
    void* low = heap->alloc(64, 0);
    void* sep = heap->alloc(8, 0);
    heap->free(low);
    // A small free block low down and the big one above: the tail request
    // fits both but takes the big one from its end.
    void* t = heap->alloc(40, -4);
    ASSERT_NE(t, nullptr);
    EXPECT_GT(t, sep);
    // A tail block is cut from the end of the free space, so its last content byte touches mEnd.
    // 40 is already a multiple of 8, hence no rounding shows up here.
    EXPECT_EQ(static_cast<u8*>(t) + 40, heap->mEnd);
    EXPECT_TRUE(blockOf(t)->_isTempMemBlock());
    EXPECT_FALSE(blockOf(sep)->_isTempMemBlock());
    EXPECT_TRUE(heap->check());
}

// A disposer that records its destruction.
struct Probe : ZKRDisposer {
    // The log is borrowed, so it must outlive the probe. The heap belongs to the fixture and
    // outlives a test's local vector, which is why tests using probes empty the heap before they
    // return.
    explicit Probe(int id, std::vector<int>* log) : id(id), log(log) {}
    ~Probe() override { log->push_back(id); }
    int id;
    std::vector<int>* log;
};

TEST_F(ExpHeapTest, FreeTailDropsTemporaryBlocksAndTheDisposersInThem) {
    std::vector<int> log;
    // Reserving up front keeps push_back in the destructors from allocating while the heap is in
    // the middle of disposing.
    log.reserve(8);
    void* head = heap->alloc(64, 0);
    // Negative alignments place these two at the tail and mark them temporary; the probe in head
    // must survive freeTail.
    void* t1 = heap->alloc(sizeof(Probe), -8);
    void* t2 = heap->alloc(sizeof(Probe), -16);
    new (head) Probe(1, &log);
    new (t1) Probe(2, &log);
    new (t2) Probe(3, &log);
    s32 before = heap->getTotalFreeSize();
    heap->freeTail();
    // The destructors ran in construction order, although the second tail block lies below the
    // first in memory.
    EXPECT_EQ(log, (std::vector<int>{2, 3}));
    EXPECT_EQ(heap->getSize(head), 64);
    // A released block no longer has a used header, and getSize reports that as -1.
    EXPECT_EQ(heap->getSize(t1), -1);
    EXPECT_GT(heap->getTotalFreeSize(), before);
    EXPECT_TRUE(heap->check());
    heap->freeAll();
    EXPECT_EQ(log, (std::vector<int>{2, 3, 1}));
}

TEST_F(ExpHeapTest, AlignedHeadKeepsSmallGapsInTheBlockAndGivesThemBackOnFree) {
    const u32 fresh = static_cast<u32>(heap->getTotalFreeSize());
    for (s32 align : {16, 32, 64, 128, 256}) {
        // Shift the first free content by one granule at a time so that
        // every gap size, below and above one header, comes up.
        for (u32 shift = 0; shift < 64; shift += 8) {
            // The pad moves the next free content by its size plus one header, so stepping shift
            // by 8 steps the distance to the next aligned address by 8 as well.
            void* pad = shift ? heap->alloc(shift, 0) : nullptr;
            void* p = heap->alloc(24, align);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u) << align << " " << shift;
            // getAlignment gives the number of gap bytes kept in front of the header. A gap of H
            // bytes or more has room for a header and can be a free block of its own, so the
            // recorded value must stay below H.
            u8 gap = blockOf(p)->getAlignment();
            EXPECT_LT(gap, H);
            EXPECT_TRUE(heap->check());
            heap->free(p);
            if (pad) heap->free(pad);
            // The gap bytes must come back too: if free ignored a recorded gap of 8, the total
            // would end 8 bytes short of fresh.
            EXPECT_EQ(static_cast<u32>(heap->getTotalFreeSize()), fresh) << align << " " << shift;
            EXPECT_EQ(freeCount(heap), 1u);
        }
    }
}

TEST_F(ExpHeapTest, AlignedTailRequests) {
    const u32 fresh = static_cast<u32>(heap->getTotalFreeSize());
    for (s32 align : {16, 32, 64, 128}) {
        for (u32 size : {8u, 24u, 40u, 100u}) {
            void* p = heap->alloc(size, -align);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % align, 0u);
            // A lower bound, because the block may be larger than asked: 100 already rounds up to
            // 104.
            EXPECT_GE(heap->getSize(p), static_cast<s32>(size));
            EXPECT_TRUE(blockOf(p)->_isTempMemBlock());
            EXPECT_TRUE(heap->check());
            // Freeing at once puts the tail back, so the following size starts from the same heap
            // end and the total can be compared with fresh.
            heap->free(p);
            EXPECT_EQ(static_cast<u32>(heap->getTotalFreeSize()), fresh);
        }
    }
}

TEST_F(ExpHeapTest, FreedNeighboursMergeInAnyOrder) {
    const u32 fresh = static_cast<u32>(heap->getTotalFreeSize());
    // blocks[2] borders the large free remainder. Order {0, 2, 1} frees the middle block last,
    // with free space on both sides, so one call must join in both directions; {2, 1, 0} needs a
    // forward join at each step.
    std::vector<std::vector<int>> orders = {{1, 0, 2}, {0, 1, 2}, {2, 1, 0}, {0, 2, 1}};
    for (const auto& order : orders) {
        void* blocks[3];
        for (void*& b : blocks) b = heap->alloc(48, 0);
        for (int i : order) {
            heap->free(blocks[i]);
            EXPECT_TRUE(heap->check());
        }
        EXPECT_EQ(freeCount(heap), 1u);
        // getFreeSize reports the largest free block, so equality with fresh shows that the three
        // headers were absorbed and not just that the total adds up.
        EXPECT_EQ(static_cast<u32>(heap->getFreeSize()), fresh);
    }
}

TEST_F(ExpHeapTest, FreeIgnoresWhatIsNotAUsedBlockOfThisHeap) {
    void* p = heap->alloc(32, 0);
    s32 before = heap->getTotalFreeSize();
    // An address outside the heap, followed by addresses inside it that are not the start of a
    // block's content: one granule in, an odd address, and the first header itself.
    int local = 0;
    heap->free(&local);
    heap->free(static_cast<u8*>(p) + 8);
    heap->free(static_cast<u8*>(p) + 1);
    heap->free(heap->mStart);
    heap->free(nullptr);
    EXPECT_EQ(heap->getTotalFreeSize(), before);
    heap->free(p);
    // A second free of the same block finds no used header and changes
    // nothing.
    s32 after = heap->getTotalFreeSize();
    heap->free(p);
    EXPECT_EQ(heap->getTotalFreeSize(), after);
    EXPECT_TRUE(heap->check());
    EXPECT_EQ(heap->getSize(p), -1);
    // resize refuses a freed block in the same way as getSize does.
    EXPECT_EQ(heap->resize(p, 64), -1);
}

TEST_F(ExpHeapTest, Resize) {
    void* p = heap->alloc(64, 0);
    memset(p, 0x5A, 64);
    // Shrinking by no more than one header keeps the block as it is.
    EXPECT_EQ(heap->resize(p, 48), 64);
    EXPECT_EQ(heap->resize(p, 64), 64);
    // Shrinking this block to 64 would free exactly H bytes, enough for a header with no content
    // behind it, so the block must stay whole.
    void* whole = heap->alloc(64 + H, 0);
    EXPECT_EQ(heap->resize(whole, 64), static_cast<s32>(64 + H)) << "exactly one header less";
    EXPECT_EQ(heap->getSize(whole), static_cast<s32>(64 + H));
    // Has to go before the next step, which expects free space directly behind p.
    heap->free(whole);
    // Shrinking further splits the tail off and merges it with the free
    // space behind.
    EXPECT_EQ(heap->resize(p, 32), 32);
    // A tail that was split off but not merged would show up as a second free block.
    EXPECT_EQ(freeCount(heap), 1u);
    EXPECT_TRUE(heap->check());
    // Growing into the free block behind it.
    EXPECT_EQ(heap->resize(p, 200), 200);
    // Byte 31 is the last one that belonged to p at its smallest size of 32. Bytes from 32 on were
    // handed to the free block in between, so their old value is not promised.
    EXPECT_EQ(static_cast<u8*>(p)[31], 0x5A);
    // Growing fails with a used block behind, and with free room behind
    // that is too small; taking exactly that room works.
    void* q = heap->alloc(16, 0);
    // A used block that bounds the room behind p: once q is freed, p can gain q's 16 bytes and q's
    // header, and nothing beyond.
    void* s = heap->alloc(8, 0);
    // 8 bytes more than p has, while q is still in use directly behind it.
    EXPECT_EQ(heap->resize(p, 208), -1);
    heap->free(q);
    EXPECT_EQ(heap->resize(p, 200 + 16 + H + 8), -1);
    // A failed resize leaves the block at its old size.
    EXPECT_EQ(heap->getSize(p), 200);
    EXPECT_EQ(heap->resize(p, 200 + 16 + H), static_cast<s32>(200 + 16 + H));
    // p now ends where the header of s begins, and one more header leads to its content, so no
    // bytes were lost between the two.
    EXPECT_EQ(static_cast<u8*>(p) + 200 + 16 + H + H, s);
    EXPECT_TRUE(heap->check());
}

TEST_F(ExpHeapTest, AFullHeapHasNoFreeBlock) {
    // The request equals the one free block exactly, leaving no remainder and an empty free list.
    void* all = heap->alloc(static_cast<u32>(heap->getFreeSize()), 0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(heap->getFreeSize(), 0);
    EXPECT_EQ(heap->getMaxFreeBlock(), nullptr);
    // With no free block the answer is 0, not an error value.
    EXPECT_EQ(heap->getMaxAllocatableSize(16), 0);
    // The warning prints the size as the caller passed it, 4, and not the 8 it would round to.
    std::string text = captureText([&] { EXPECT_EQ(heap->alloc(4, 0), nullptr); });
    EXPECT_EQ(text, ":::cannot alloc memory (0x4 byte).\n");
    EXPECT_TRUE(heap->check());
}

TEST_F(ExpHeapTest, MaxAllocatableSizeSubtractsTheAlignmentPadding) {
    // Content addresses of fresh heaps sit one granule past a multiple of 16.
    Block* big = static_cast<Block*>(heap->getMaxFreeBlock());
    uintptr_t content = reinterpret_cast<uintptr_t>(big->getContent());
    // The 8 bytes of padding in the next formula depend on this remainder, so the test stops here
    // if the layout differs.
    ASSERT_EQ(content % 16, 8u);
    // Reaching a multiple of 16 costs 8 bytes, and the rest is rounded down to a multiple of 16. A
    // block of 1008 bytes would give 1008 - 8 = 1000, then 992.
    s32 expect = static_cast<s32>((big->mSize - 8) & ~15u);
    EXPECT_EQ(heap->getMaxAllocatableSize(16), expect);
    // The next multiple of 16 must fail, which shows that the answer is not too low. The capture
    // takes up the warning text.
    captureText([&] { EXPECT_EQ(heap->alloc(static_cast<u32>(expect) + 16, 16), nullptr); });
    void* p = heap->alloc(static_cast<u32>(expect), 16);
    EXPECT_NE(p, nullptr);
    EXPECT_TRUE(heap->check());
    heap->free(p);

    // Whatever the alignment asked, the answer can be allocated at it; an
    // alignment that is not a power of two is served at the next one up.
    for (s32 align : {0, 4, 8, 16, 24, 32, 48, 64, 200}) {
        s32 size = heap->getMaxAllocatableSize(align);
        ASSERT_GT(size, 0) << align;
        void* q = heap->alloc(static_cast<u32>(size), align);
        ASSERT_NE(q, nullptr) << align;
        // Smallest power of two from 8 upwards that is not below align: 0 and 4 give 8, 24 gives
        // 32, 48 gives 64 and 200 gives 256.
        u32 want = 8;
        while (want < static_cast<u32>(align)) want <<= 1;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(q) % want, 0u) << align;
        heap->free(q);
        EXPECT_TRUE(heap->check());
    }
}

TEST_F(ExpHeapTest, GroupIdsTagBlocksAndSnapshotsCompareByGroup) {
    // changeGroupID returns the previous id, and blocks allocated afterwards carry the new one.
    EXPECT_EQ(heap->changeGroupID(7), 255);
    void* a = heap->alloc(40, 0);
    void* b = heap->alloc(16, -4);
    EXPECT_EQ(heap->changeGroupID(9), 7);
    void* c = heap->alloc(8, 0);
    EXPECT_EQ(blockOf(a)->getGroupId(), 7);
    EXPECT_EQ(blockOf(b)->getGroupId(), 7);
    EXPECT_EQ(blockOf(c)->getGroupId(), 9);
    // Used sizes count headers: two blocks of 40 and 16 bytes plus 2 * H. The tail block b counts
    // the same as the head block a.
    EXPECT_EQ(heap->getUsedSize(7), static_cast<s32>(40 + 16 + 2 * H));
    EXPECT_EQ(heap->getUsedSize(9), static_cast<s32>(8 + H));
    // The free size leaves out the free block's header, so this difference is one H larger than
    // the used blocks taken together.
    EXPECT_EQ(ZKRExpHeap::getUsedSize_(heap), static_cast<s32>(heap->mSize) - heap->getTotalFreeSize());

    ZKRHeap::TState group7, whole;
    heap->state_register(&group7, 7);
    // One past the largest byte value, 255, so it matches no block's id; it asks for the whole
    // heap.
    heap->state_register(&whole, 0x100);
    EXPECT_EQ(group7.getUsedSize(), static_cast<u32>(40 + 16 + 2 * H));
    // The check code is a 32-bit sum of three times each header address in the group, wrapping on
    // overflow. It therefore depends on where blocks lie and not just on their sizes.
    const u32 code = 3 * static_cast<u32>(reinterpret_cast<uintptr_t>(blockOf(a))) +
                     3 * static_cast<u32>(reinterpret_cast<uintptr_t>(blockOf(b)));
    EXPECT_EQ(group7.getCheckCode(), code);

    // Another group's block leaves group 7's snapshot equal, not the whole
    // heap's.
    void* d = heap->alloc(8, 0);
    ZKRHeap::TState group7b, wholeB;
    heap->state_register(&group7b, 7);
    heap->state_register(&wholeB, 0x100);
    EXPECT_TRUE(heap->state_compare(group7, group7b));
    EXPECT_FALSE(heap->state_compare(whole, wholeB));
    heap->free(d);
    // Removing a block of group 7 changes both its used size and its check code, so a new snapshot
    // must differ from the first.
    heap->free(b);
    heap->state_register(&group7b, 7);
    EXPECT_FALSE(heap->state_compare(group7, group7b));
}

TEST_F(ExpHeapTest, FreeAllRestoresTheConstructedState) {
    std::vector<int> log;
    log.reserve(4);
    // The middle probe goes to the tail and the others to the head, so freeAll has to dispose
    // blocks from both ends. The log shows construction order.
    for (int i = 0; i < 3; i++) new (heap->alloc(sizeof(Probe), i == 1 ? -4 : 4)) Probe(i, &log);
    heap->freeAll();
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(heap->mHeadUsedList, nullptr);
    EXPECT_EQ(freeCount(heap), 1u);
    EXPECT_EQ(static_cast<u32>(heap->getTotalFreeSize()), heap->mSize - H);
    EXPECT_TRUE(heap->check());
}

TEST_F(ExpHeapTest, FreeingIntoAnOverlapWarnsAndDoesNotMerge) {
    // Free blocks f1 and f2 with a used block between them whose size has
    // been smashed so that it runs into f2.
    void* f1 = heap->alloc(64, 0);
    // The separators s1 and s2 keep f1 and f2 from merging with their surroundings, so f2 is still
    // a block of its own when a is freed.
    void* s1 = heap->alloc(8, 0);
    void* a = heap->alloc(32, 0);
    void* f2 = heap->alloc(64, 0);
    void* s2 = heap->alloc(8, 0);
    heap->free(f1);
    heap->free(f2);
    Block* A = blockOf(a);
    Block* F2 = blockOf(f2);
    const u32 f2Size = F2->mSize;
    // a now claims 48 bytes instead of 32, so its end lies 16 bytes past the start of F2's header.
    A->mSize += 16;
    // The current heap is dumped along with the warning; set only around the
    // free so that the capture's own allocations stay host memory.
    std::string text = captureText([&] {
        ZKRHeap::sCurrentHeap = heap;
        heap->free(a);
        ZKRHeap::sCurrentHeap = nullptr;
    });
    // The address prints without leading zeros.
    char warning[64];
    snprintf(warning, sizeof warning, ":::Heap may be broken. (block = %x)",
             static_cast<u32>(reinterpret_cast<uintptr_t>(A)));
    // Compares the beginning alone, since the dump that follows holds addresses and sizes that
    // change with the layout.
    EXPECT_EQ(text.substr(0, strlen(warning)), warning);
    EXPECT_NE(text.find("(Free Blocks)\n"), std::string::npos);  // the current heap's dump
    // a joined the free list but did not swallow f2.
    EXPECT_EQ(A->mNext, F2);
    // A join would have added a's bytes to one block or overwritten F2's header, so the unchanged
    // size shows that both stayed separate.
    EXPECT_EQ(F2->mSize, f2Size);
    (void)s1;
    (void)s2;
}

// The heap's panics name its source path and line; they report and return,
// so the caller carries on.
TEST_F(ExpHeapTest, PanicsNameTheHeapSourceAndLine) {
    struct Case {
        void (*act)(ZKRExpHeap*);
        const char* file;
        // Line number that the panic itself reports for the heap source. Moving the panicking
        // statement within that source changes it, and the entry here has to follow.
        int line;
        const char* message;
    } cases[] = {
        {[](ZKRExpHeap* h) { ZKRDefaultMemoryErrorRoutine(h, 0x40, 4); }, "src/static/Kervane/ZKernel/ZKRHeap", 831,
         "abort\n"},
        {[](ZKRExpHeap* h) { h->appendUsedList(nullptr); }, "src/static/Kervane/ZKernel/ZKRExpHeap", 1568,
         "bad appendUsedList\n"},
        {[](ZKRExpHeap* h) {
             // A free block whose size was smashed so that it runs into the
             // next free block: joining the two must not happen.
             void* a = h->alloc(64, 0);
             // Keeps the freed block apart from the big free one, so the free list has two entries
             // to hand to joinTwoBlocks.
             h->alloc(8, 0);
             h->free(a);
             Block* first = h->mHeadFreeList;
             Block* next = first->mNext;
             const u32 nextSize = next->mSize;
             // The next header starts 64 + H + 8 bytes after first's content: the block itself,
             // then the separator's header and its 8 bytes. The extra 8 makes first end inside
             // that header.
             first->mSize = 64 + H + 8 + 8;
             h->joinTwoBlocks(first);
             EXPECT_EQ(first->mNext, next);
             EXPECT_EQ(next->mSize, nextSize);
             // Puts the true size back, because the loop runs check on the heap after the act.
             first->mSize = 64;
         },
         "src/static/Kervane/ZKernel/ZKRExpHeap", 1820, "Bad Block\n"},
    };
    for (const Case& c : cases) {
        heap->freeAll();
        // Both channels are captured and joined, so the searches below work wherever a part of the
        // message was written.
        testing::internal::CaptureStderr();
        std::string out = captureText([&] { c.act(heap); });
        out += testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(c.file), std::string::npos) << out;
        EXPECT_NE(out.find(std::to_string(c.line)), std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        EXPECT_TRUE(heap->check()) << c.message;
    }
}

// Random allocations from both ends, frees and resizes against a model of
// the live blocks; the heap must stay consistent after every step and keep
// every block's bytes.
TEST_F(ExpHeapTest, RandomOperationsAgainstAModel) {
    struct Live {
        u32 size;  // usable bytes (what getSize reports)
        u8 fill;
    };
    const u32 fresh = static_cast<u32>(heap->getTotalFreeSize());
    // Positive values and 0 allocate from the head, negative ones from the tail.
    const s32 aligns[] = {0, 4, 8, 16, 32, 64, -4, -8, -16, -32, -128};
    // Fixed seeds make mt19937 give the same sequence on each run, so the seed and step in a
    // failure message are enough to replay it.
    for (u32 seed : {1u, 2u, 3u, 4u}) {
        std::mt19937 rng(seed);
        // Keyed by address, so walking the map visits blocks from low to high and verify can
        // compare neighbours for overlap.
        std::map<u8*, Live> live;
        u8 nextFill = 1;
        // ASSERT macros need a function returning void, and a failure leaves this lambda, not the
        // test body.
        auto verify = [&](const char* op, int step) {
            ASSERT_TRUE(heap->check()) << op << " seed " << seed << " step " << step;
            u8* prevEnd = nullptr;
            for (auto& [p, l] : live) {
                ASSERT_GE(p, heap->mStart);
                ASSERT_LE(p + l.size, heap->mEnd);
                // At least one header must fit between the end of a block and the next content;
                // alignment gaps and free blocks can make the distance larger.
                ASSERT_TRUE(prevEnd == nullptr || p >= prevEnd + H) << "blocks overlap";
                ASSERT_EQ(heap->getSize(p), static_cast<s32>(l.size));
                for (u32 i = 0; i < l.size; i++) ASSERT_EQ(p[i], l.fill) << op << " seed " << seed << " step " << step;
                prevEnd = p + l.size;
            }
        };
        for (int step = 0; step < 1500; step++) {
            int op = static_cast<int>(rng() % 10);
            // Of ten values, 0 to 4 allocate, 5 to 7 free, 8 resizes and 9 drops the tail. An
            // empty model forces an allocation, which also keeps the rng() % live.size() below
            // from dividing by zero.
            if (op < 5 || live.empty()) {
                u32 size = rng() % 400;
                s32 align = aligns[rng() % (sizeof aligns / sizeof aligns[0])];
                u8* p = static_cast<u8*>(heap->alloc(size, align));
                if (p == nullptr) continue;  // full: the warning is expected
                s32 got = heap->getSize(p);
                ASSERT_GE(got, static_cast<s32>(size));
                // The alignment's magnitude, but at least the 8-byte granule: -128 expects 128,
                // while 0, 4 and -8 expect 8.
                u32 want = align > 8 ? align : (align < -8 ? -align : 8);
                ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % want, 0u);
                ASSERT_EQ(blockOf(p)->_isTempMemBlock(), align < 0);
                // Fills the full usable size, not just the requested bytes, so damage to the
                // rounding bytes is noticed too.
                memset(p, nextFill, got);
                live[p] = {static_cast<u32>(got), nextFill++};
                verify("alloc", step);
            } else if (op < 8) {
                auto it = live.begin();
                std::advance(it, rng() % live.size());
                // The address is read from the map entry, so the free comes before the erase that
                // invalidates the iterator.
                heap->free(it->first);
                live.erase(it);
                verify("free", step);
            } else if (op < 9) {
                auto it = live.begin();
                std::advance(it, rng() % live.size());
                u32 size = rng() % 500;
                s32 got = heap->resize(it->first, size);
                // On -1 the model keeps its old size, and verify then confirms that the block and
                // its bytes were left alone.
                if (got >= 0) {
                    ASSERT_GE(got, static_cast<s32>(size));
                    // Bytes gained by growing have no defined content, so the block is filled
                    // again to its new size before verify reads it.
                    memset(it->first, it->second.fill, got);
                    it->second.size = static_cast<u32>(got);
                }
                verify("resize", step);
            } else {
                heap->freeTail();
                for (auto it = live.begin(); it != live.end();) {
                    // The model does not record which blocks came from the tail, so the headers
                    // decide: a block dropped by freeTail no longer has a valid used header.
                    if (blockOf(it->first)->isValid()) {
                        ++it;
                    } else {
                        it = live.erase(it);
                    }
                }
                // The loop above keeps whatever is still valid, so a temporary block that freeTail
                // had missed would be caught here.
                for (auto& [p, l] : live) ASSERT_FALSE(blockOf(p)->_isTempMemBlock());
                verify("freeTail", step);
            }
        }
        for (auto& [p, l] : live) heap->free(p);
        // With the live blocks returned, the heap must be one free block again, which is also the
        // state the next seed starts from.
        EXPECT_EQ(freeCount(heap), 1u);
        EXPECT_EQ(static_cast<u32>(heap->getTotalFreeSize()), fresh);
    }
}

// ---------------------------------------------------------------- texts

TEST_F(ExpHeapTest, DumpOfAnEmptyHeap) {
    Block* free = heap->mHeadFreeList;
    // Built from the live addresses, which differ between runs. The used figure is 0 because the
    // dump leaves out the free block's header.
    std::string expect = std::string(" attr  address:   size    gid aln   prev_ptr next_ptr\n") + "(Used Blocks)\n" +
                         " NONE\n" + "(Free Blocks)\n" + " free " + hex8(free->getContent()) + ": " +
                         hex8(free->mSize) + "    0   0  (00000000 00000000)\n" + "0 / " +
                         std::to_string(heap->mSize) + " bytes (  0.00%) used (U:0 F:1)\n";
    bool ok = false;
    EXPECT_EQ(captureText([&] { ok = heap->dump(); }), expect);
    EXPECT_TRUE(ok);
}

TEST_F(ExpHeapTest, DumpListsUsedBlocksInAllocationOrderAndDumpSortInAddressOrder) {
    heap->changeGroupID(3);
    void* a = heap->alloc(32, 0);
    // Allocated second but placed at the tail, so its address is above that of b. This is what
    // makes allocation order and address order differ.
    void* t = heap->alloc(16, -4);
    void* b = heap->alloc(8, 0);
    Block *A = blockOf(a), *T = blockOf(t), *B = blockOf(b), *F = heap->mHeadFreeList;
    const std::string head = " attr  address:   size    gid aln   prev_ptr next_ptr\n(Used Blocks)\n";
    // The address column shows the content, while the two link columns show header addresses, with
    // zeros for a null link. Group 3 and a gap of 0 are written in, so the helper fits just the
    // blocks of this test.
    auto line = [](const char* attr, Block* blk, Block* prev, Block* next) {
        return std::string(attr) + " " + hex8(blk->getContent()) + ": " + hex8(blk->mSize) + "    3   0  (" +
               (prev ? hex8(prev) : "00000000") + " " + (next ? hex8(next) : "00000000") + ")\n";
    };
    std::string freeLine =
        " free " + hex8(F->getContent()) + ": " + hex8(F->mSize) + "    0   0  (00000000 00000000)\n";
    // Content plus headers of the three used blocks; the free block's header is not counted.
    u32 used = 32 + 16 + 8 + 3 * H;
    char summary[96];
    // The percentage is worked out in f32 and then widened, so that its last printed digit rounds
    // as in the dump.
    snprintf(summary, sizeof summary, "%u / %u bytes (%6.2f%%) used (U:3 F:1)\n", used, heap->mSize,
             static_cast<double>(static_cast<f32>(used) / static_cast<f32>(heap->mSize) * 100.0f));

    std::string allocOrder = head + line("alloc", A, nullptr, T) + line(" temp", T, A, B) + line("alloc", B, T, nullptr) +
                             "(Free Blocks)\n" + freeLine + summary;
    // Sorting affects the printing alone: the lines change places, but the link columns still show
    // allocation order, with T between A and B.
    std::string addrOrder = head + line("alloc", A, nullptr, T) + line("alloc", B, T, nullptr) + line(" temp", T, A, B) +
                            "(Free Blocks)\n" + freeLine + summary;
    EXPECT_EQ(captureText([&] { heap->dump(); }), allocOrder);
    EXPECT_EQ(captureText([&] { heap->dump_sort(); }), addrOrder);
}

TEST_F(ExpHeapTest, CheckNamesEachKindOfDamage) {
    struct Case {
        const char* what;
        std::function<std::string(ZKRExpHeap*)> damage;  // returns the expected first line
    } cases[] = {
        {"smashed signature",
         [](ZKRExpHeap* h) {
             Block* b = blockOf(h->alloc(16, 0));
             // Size and links stay intact, so the walk still counts this block and no line about
             // the total follows.
             b->mSignature = 0x5859;  // "XY"
             return ":::addr " + hex8(b) + ": bad heap signature. (XY)\n";
         }},
        {"zeroed signature",
         [](ZKRExpHeap* h) {
             // Zero bytes print as nothing; the line still ends.
             Block* b = blockOf(h->alloc(16, 0));
             b->mSignature = 0x0059;
             return ":::addr " + hex8(b) + ": bad heap signature. (Y)\n";
         }},
        {"smashed successor",
         [](ZKRExpHeap* h) {
             Block* a = blockOf(h->alloc(16, 0));
             Block* b = blockOf(h->alloc(16, 0));
             b->mSignature = 0;
             // The walk stops at a, so the sum also comes out short.
             return ":::addr " + hex8(a) + ": bad next pointer (" + hex8(b) + ")\nabort\n" +
                    ":::bad total memory block size (" + [&] {
                        char s[32];
                        // Neither a nor b is counted, so the total lacks two blocks of 16 bytes
                        // and their headers.
                        snprintf(s, sizeof s, "%08X, %08X", h->mSize, h->mSize - 2 * (16 + H));
                        return std::string(s);
                    }() + ")\n";
         }},
        {"wrong back link",
         [](ZKRExpHeap* h) {
             // Gives b a real predecessor, so the link that the next lines overwrite should have
             // pointed to this block.
             h->alloc(16, 0);
             Block* b = blockOf(h->alloc(16, 0));
             b->mPrev = b;
             return ":::addr " + hex8(b) + ": bad previous pointer (" + hex8(b) + ")\n";
         }},
        {"lost tail",
         [](ZKRExpHeap* h) {
             Block* a = blockOf(h->alloc(16, 0));
             Block* b = blockOf(h->alloc(16, 0));
             // Walking the used list forwards ends at b, which then disagrees with the recorded
             // tail.
             h->mTailUsedList = a;
             return ":::addr " + hex8(b) + ": bad used list(REV) (" + hex8(a) + ")\n";
         }},
        {"overlapping free blocks",
         [](ZKRExpHeap* h) {
             void* a = h->alloc(64, 0);
             // Keeps the freed block from merging with the large one, so there is a next free
             // block for the enlarged size to run into.
             h->alloc(8, 0);
             h->free(a);
             Block* f = h->mHeadFreeList;
             u32 size = f->mSize;
             f->mSize += 64;
             char s[32];
             // The walk adds the sizes as stored, so the sum comes out 64 bytes too high as well,
             // giving a second line.
             snprintf(s, sizeof s, "%08X, %08X", h->mSize, h->mSize + 64);
             return ":::addr " + hex8(f) + ": bad block size (" + hex8(size + 64) + ")\n" +
                    ":::bad total memory block size (" + s + ")\n";
         }},
        {"lost bytes",
         [](ZKRExpHeap* h) {
             // A smaller size overlaps nothing and breaks no link, so the total is the one thing
             // that reveals the missing 8 bytes.
             h->mTailFreeList->mSize -= 8;
             char s[64];
             snprintf(s, sizeof s, ":::bad total memory block size (%08X, %08X)\n", h->mSize, h->mSize - 8);
             return std::string(s);
         }},
    };
    for (const Case& c : cases) {
        heap->freeAll();
        // The damage is done here, before the capture starts, so output from its own allocations
        // and frees stays out of the compared text.
        std::string expect = c.damage(heap) + ":::there is some error in this heap!\n";
        bool ok = true;
        EXPECT_EQ(captureText([&] { ok = heap->check(); }), expect) << c.what;
        EXPECT_FALSE(ok) << c.what;
        // Rebuilds the heap from its damaged lists, so one case's damage does not reach the next.
        heap->freeAll();
    }
    // A sound heap prints nothing, which also shows that freeAll undid the last damage.
    EXPECT_EQ(captureText([&] { EXPECT_TRUE(heap->check()); }), "");
}

}  // namespace
