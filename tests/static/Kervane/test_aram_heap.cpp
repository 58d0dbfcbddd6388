// The ARAM heap: placement of head and tail blocks, the tiling of the block
// list, giving space back to the previous block, and refusals.
#include <gtest/gtest.h>

#include <vector>

#include "Kervane/ZKernel/ZKRAramHeap.h"
#include "heap_arena.h"

using heap_test::RootArena;

namespace {

struct Shape {
    u32 address, size, freeSize;
    bool temporary;
    bool operator==(const Shape& o) const {
        return address == o.address && size == o.size && freeSize == o.freeSize && temporary == o.temporary;
    }
};

std::ostream& operator<<(std::ostream& os, const Shape& s) {
    return os << "{" << std::hex << s.address << ", " << s.size << ", " << s.freeSize << (s.temporary ? ", tmp}" : "}");
}

std::vector<Shape> shapes() {
    std::vector<Shape> out;
    for (auto* l = ZKRAramHeap::sAramList.getFirst(); l != nullptr; l = l->getNext()) {
        ZKRAramBlock* b = l->getObject();
        out.push_back({b->getAddress(), b->getSize(), b->getFreeSize(), b->isTempMemory()});
    }
    return out;
}

class AramHeapTest : public testing::Test {
protected:
    AramHeapTest() { arena.root->becomeSystemHeap(); }
    ~AramHeapTest() override {
        delete heap;
        EXPECT_EQ(ZKRAramHeap::sAramList.getNumLinks(), 0u);
    }
    // A heap object inside the framework heap, as the ARAM manager makes it.
    ZKRAramHeap* make(u32 base, u32 size) {
        heap = new (arena.root, 0) ZKRAramHeap(base, size);
        return heap;
    }
    // Every block ends where the next begins, and the last at the heap's end.
    void expectTiled() {
        u32 at = heap->getHeadAddress();
        for (const Shape& s : shapes()) {
            EXPECT_EQ(s.address, at);
            at = s.address + s.size + s.freeSize;
        }
        EXPECT_EQ(at, heap->getTailAddress());
    }
    RootArena arena;
    ZKRAramHeap* heap = nullptr;
};

TEST_F(AramHeapTest, FreshHeapAlignsItsRangeAndHoldsOneEmptyBlock) {
    make(0x10, 1000);
    EXPECT_EQ(heap->getHeadAddress(), 0x20u);
    EXPECT_EQ(heap->getSize(), 992u);
    EXPECT_EQ(heap->getTailAddress(), 0x20u + 992);
    EXPECT_EQ(heap->getCurrentGroupID(), 255);
    EXPECT_EQ(heap->getMainHeap(), arena.root);
    EXPECT_EQ(shapes(), (std::vector<Shape>{{0x20, 0, 992, false}}));
}

TEST_F(AramHeapTest, HeadAndTailBlocksSplitTheGapsAndKeepTheListTiled) {
    make(0x1000, 0x1000);
    ZKRAramBlock* a = heap->alloc(33, ZKRAramHeap::Head);
    ZKRAramBlock* b = heap->alloc(64, ZKRAramHeap::Head);
    ZKRAramBlock* t = heap->alloc(100, ZKRAramHeap::Tail);
    ASSERT_TRUE(a && b && t);
    EXPECT_EQ(a->getAddress(), 0x1000u);
    EXPECT_EQ(a->getSize(), 64u);
    EXPECT_EQ(b->getAddress(), 0x1040u);
    EXPECT_EQ(t->getAddress(), 0x2000u - 128);
    EXPECT_EQ(t->getSize(), 128u);
    EXPECT_TRUE(t->isTempMemory());
    EXPECT_FALSE(a->isTempMemory());
    EXPECT_EQ(a->getGroupID(), 255);
    EXPECT_EQ(shapes(), (std::vector<Shape>{{0x1000, 0, 0, false},
                                            {0x1000, 64, 0, false},
                                            {0x1040, 64, 0x1000 - 128 - 128, false},
                                            {0x2000 - 128, 128, 0, true}}));
    expectTiled();
}

TEST_F(AramHeapTest, DeletedBlockGivesItsSpaceToThePreviousOneForReuse) {
    make(0, 0x400);
    ZKRAramBlock* a = heap->alloc(0x100, ZKRAramHeap::Head);
    ZKRAramBlock* b = heap->alloc(0x100, ZKRAramHeap::Head);
    ZKRAramBlock* c = heap->alloc(0x100, ZKRAramHeap::Head);
    ASSERT_TRUE(a && b && c);
    delete b;
    EXPECT_EQ(a->getFreeSize(), 0x100u);
    expectTiled();
    // The 0x100 gap behind a is the best fit, before the 0x100 at the end
    // that comes later in the list: the first exact fit wins.
    ZKRAramBlock* d = heap->alloc(0x100, ZKRAramHeap::Head);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->getAddress(), 0x100u);
    expectTiled();
}

TEST_F(AramHeapTest, HeadAllocationTakesTheSmallestGapThatFits) {
    make(0, 0x1000);
    std::vector<ZKRAramBlock*> blocks;
    for (int i = 0; i < 6; i++) blocks.push_back(heap->alloc(0x100, ZKRAramHeap::Head));
    delete blocks[1];  // gap of 0x100 behind block 0
    delete blocks[3];
    delete blocks[4];  // gap of 0x200 behind block 2
    ZKRAramBlock* small = heap->alloc(0x80, ZKRAramHeap::Head);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->getAddress(), 0x100u);
    ZKRAramBlock* mid = heap->alloc(0x180, ZKRAramHeap::Head);
    ASSERT_NE(mid, nullptr);
    EXPECT_EQ(mid->getAddress(), 0x300u);
    expectTiled();
}

TEST_F(AramHeapTest, TailAllocationTakesTheLastGapThatFits) {
    make(0, 0x400);
    ZKRAramBlock* a = heap->alloc(0x100, ZKRAramHeap::Head);
    ZKRAramBlock* b = heap->alloc(0x2E0, ZKRAramHeap::Head);  // 0x20 left at the end
    ASSERT_TRUE(a && b);
    delete a;  // 0x100 free at the start
    ZKRAramBlock* t = heap->alloc(0x40, ZKRAramHeap::Tail);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getAddress(), 0xC0u);
    EXPECT_TRUE(t->isTempMemory());
    expectTiled();
}

TEST_F(AramHeapTest, RequestsThatDoNotFitAreRefused) {
    make(0, 0x400);
    struct Case {
        u32 size;
        ZKRAramHeap::EAllocMode mode;
    } cases[] = {{0x401, ZKRAramHeap::Head}, {0x401, ZKRAramHeap::Tail},
                 // would wrap to a tiny size when rounded up to 32
                 {0xFFFFFFFFu, ZKRAramHeap::Head}, {0xFFFFFFF0u, ZKRAramHeap::Tail}};
    for (const Case& c : cases) EXPECT_EQ(heap->alloc(c.size, c.mode), nullptr) << std::hex << c.size;
    EXPECT_EQ(shapes().size(), 1u);
    ASSERT_NE(heap->alloc(0x400, ZKRAramHeap::Head), nullptr);
    EXPECT_EQ(heap->alloc(1, ZKRAramHeap::Tail), nullptr);
}

TEST_F(AramHeapTest, BlockSplitsRefuseMoreThanTheFreeSpace) {
    make(0, 0x100);
    ZKRAramBlock* first = ZKRAramHeap::sAramList.getFirst()->getObject();
    EXPECT_EQ(first->allocHead(0x120, 1, arena.root), nullptr);
    EXPECT_EQ(first->allocTail(0x120, 1, arena.root), nullptr);
    ZKRAramBlock* b = first->allocHead(0x40, 7, arena.root);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getGroupID(), 7);
    expectTiled();
}

TEST_F(AramHeapTest, NoRoomForTheBlockObjectIsAFailedAllocation) {
    // A main heap with room for a few block objects only.
    ZKRExpHeap* small = ZKRExpHeap::create(0x400, arena.root, false);
    ASSERT_NE(small, nullptr);
    heap = new (small, 0) ZKRAramHeap(0, 0x10000);
    ASSERT_NE(heap, nullptr);
    ASSERT_EQ(heap->getMainHeap(), small);
    int made = 0;
    while (heap->alloc(0x20, ZKRAramHeap::Head) != nullptr) made++;
    EXPECT_GT(made, 0);
    EXPECT_LT(made, 0x10000 / 0x20);
    // The failed splits changed nothing.
    expectTiled();
}

}  // namespace
