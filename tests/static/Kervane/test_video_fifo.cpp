// The graphics FIFO: its rounded size, the first FIFO starting GX, later
// FIFOs carrying their object in front of the memory, giving the memory back,
// and a FIFO that does not fit.
#include "Kervane/ZUtility/ZUTGraphFifo.h"

#include "heap_arena.h"

#include <gtest/gtest.h>

namespace {

using heap_test::RootArena;

class GraphFifo : public ::testing::Test {
protected:
    void SetUp() override {
        arena.root->becomeSystemHeap();
        ZUTGraphFifo::sInitiated = 0;
        ZUTGraphFifo::sCurrentFifo = nullptr;
    }
    void TearDown() override {
        ZUTGraphFifo::sInitiated = 0;
        ZUTGraphFifo::sCurrentFifo = nullptr;
    }

    RootArena arena{0x100000};
};

TEST_F(GraphFifo, SizeIsRoundedUpToThirtyTwo) {
    const struct {
        u32 asked, size;
    } cases[] = {{65537, 65568}, {65536, 65536}, {1, 32}, {32, 32}, {0x40000, 0x40000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        ZUTGraphFifo::sInitiated = 0;
        ZUTGraphFifo fifo(c.asked);
        EXPECT_EQ(fifo.getSize(), c.size);
        ASSERT_TRUE(fifo.isValid());
        EXPECT_EQ(static_cast<u32>(arena.root->getSize(fifo.getBase())), c.size + 160);
    }
}

TEST_F(GraphFifo, FirstFifoStartsGxAndLaterOnesHoldTheirObjectInFront) {
    const s32 before = arena.root->getTotalFreeSize();
    {
        ZUTGraphFifo first(65537);
        ASSERT_TRUE(first.isValid());
        EXPECT_EQ(ZUTGraphFifo::sInitiated, 1);
        EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, &first);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(first.getFifo()) % 32, 0u);
        EXPECT_GE(reinterpret_cast<u8*>(first.getFifo()), static_cast<u8*>(first.getBase()));
        {
            ZUTGraphFifo second(100);
            ASSERT_TRUE(second.isValid());
            EXPECT_EQ(second.getSize(), 128u);
            EXPECT_EQ(static_cast<void*>(second.getFifo()), second.getBase());
            EXPECT_EQ(static_cast<u32>(arena.root->getSize(second.getBase())), 128u + 128u);
            EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, &first);
        }
        EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, &first);
        EXPECT_FALSE(first.isGPActive());
    }
    EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, nullptr);
    EXPECT_EQ(arena.root->getTotalFreeSize(), before);
}

TEST_F(GraphFifo, AFifoThatDoesNotFitIsAbsent) {
    const s32 before = arena.root->getTotalFreeSize();
    // Larger than the heap, and sizes whose rounding or header would wrap
    // around to a small block behind a huge FIFO.
    const u32 sizes[] = {0x200000, 0xFFFFFFF0u, 0xFFFFFFC0u, 0xFFFFFF5Fu, 0xFFFFFFFFu};
    for (const bool later : {false, true}) {
        for (const u32 size : sizes) {
            SCOPED_TRACE(testing::Message() << std::hex << size << (later ? " later" : " first"));
            ZUTGraphFifo::sInitiated = later ? 1 : 0;
            ZUTGraphFifo fifo(size);
            EXPECT_FALSE(fifo.isValid());
            EXPECT_EQ(fifo.getBase(), nullptr);
            EXPECT_EQ(ZUTGraphFifo::sInitiated, later ? 1 : 0);
            EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, nullptr);
        }
    }
    ZUTGraphFifo::sInitiated = 0;
    EXPECT_EQ(arena.root->getTotalFreeSize(), before);
    // A later one that fits still becomes the first FIFO.
    ZUTGraphFifo fifo(0x1000);
    EXPECT_TRUE(fifo.isValid());
    EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, &fifo);
}

TEST_F(GraphFifo, GpStatusIsReadIntoTheFiveFlags) {
    ZUTGraphFifo::mGpStatus[2] = 0;
    ZUTGraphFifo::getGpStatus();
    // The graphics processor here is always idle: read and command idle set.
    const u8 expected[5] = {0, 0, 1, 1, 0};
    for (int i = 0; i < 5; i++) EXPECT_EQ(ZUTGraphFifo::mGpStatus[i], expected[i]) << i;
}

}  // namespace
