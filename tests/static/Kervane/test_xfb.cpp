// The external frame-buffer manager: buffer sizes from the render mode,
// which slots are filled for each count, the index getters, running out of
// heap, and sizing from the video manager's mode.
#include "Kervane/ZUtility/ZUTVideo.h"
#include "Kervane/ZUtility/ZUTXfb.h"

#include "fake_hub.h"
#include "heap_arena.h"

#include <gtest/gtest.h>

namespace {

using heap_test::RootArena;

// Each test gets a fresh heap of its own. TearDown runs before the fixture's members are
// destroyed, so a manager left over from a test returns its buffers while the arena still exists.
// It also runs after tests that made no manager or already destroyed theirs.
class Xfb : public ::testing::Test {
protected:
    void TearDown() override { ZUTXfb::destroyManager(); }
    // 0x200000 is 2097152 bytes. Three 640 x 480 buffers take 3 * 614400 = 1843200, so the
    // triple-buffer case fits with room for block headers.
    RootArena arena{0x200000};
};

TEST_F(Xfb, BufferSizeFollowsTheModeWithWidthRoundedToSixteen) {
    struct Case {
        u16 width, efb, xfb;
        u32 bytes;
    };
    // The last two rows round up: 600 becomes 608 and 641 becomes 656. The last row also gives the
    // two heights different values, and its size uses the 240 of xfbHeight, not the 480 of
    // efbHeight.
    const Case cases[] = {
        {640, 480, 480, 614400},
        {640, 240, 240, 307200},
        {600, 480, 480, 608 * 480 * 2},
        {641, 480, 240, 656 * 240 * 2},
    };
    for (const Case& c : cases) {
        GXRenderModeObj mode = GXNtsc480IntDf;
        mode.fbWidth = c.width;
        mode.efbHeight = c.efb;
        mode.xfbHeight = c.xfb;
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ZUTXfb::accumeXfbSize(&mode), c.bytes);
        ZUTXfb xfb(&mode, arena.root, ZUTXfb::SingleBuffer);
        ASSERT_NE(xfb.getXfb(0), nullptr);
        // The heap's own record of the block must equal the computed size, so the allocation adds
        // no padding of its own.
        EXPECT_EQ(static_cast<u32>(arena.root->getSize(xfb.getXfb(0))), c.bytes);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(xfb.getXfb(0)) % 32, 0u);
    }
}

TEST_F(Xfb, SlotsFilledPerCountAndIndicesStartEmpty) {
    struct Case {
        ZUTXfb::EXfbNumber number;
        bool filled[3];
    };
    const Case cases[] = {
        {ZUTXfb::UNALLOCATED, {true, false, false}},  // buffer 0 is always made
        {ZUTXfb::SingleBuffer, {true, false, false}},
        {ZUTXfb::DoubleBuffer, {true, true, false}},
        {ZUTXfb::TripleBuffer, {true, true, true}},
    };
    const s32 before = arena.root->getTotalFreeSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        {
            ZUTXfb xfb(&GXNtsc480IntDf, arena.root, c.number);
            // The count reported is the one asked for, not the number of filled slots: UNALLOCATED
            // is reported back although slot 0 holds a buffer.
            EXPECT_EQ(xfb.getBufferNum(), c.number);
            for (int i = 0; i < 3; i++) {
                EXPECT_EQ(xfb.getXfb(i) != nullptr, c.filled[i]) << "slot " << i;
                EXPECT_EQ(xfb.isEnableDeleteXfb(i), c.filled[i]) << "slot " << i;
            }
            // All three indices start at -1, which the buffer getters below must turn into null
            // instead of using it as a subscript.
            EXPECT_EQ(xfb.getDrawingXfbIndex(), -1);
            EXPECT_EQ(xfb.getDrawnXfbIndex(), -1);
            EXPECT_EQ(xfb.getDisplayingXfbIndex(), -1);
            EXPECT_EQ(xfb.getSDrawingFlag(), 99);
            EXPECT_EQ(xfb.getDrawingXfb(), nullptr);
            EXPECT_EQ(xfb.getDrawnXfb(), nullptr);
            EXPECT_EQ(xfb.getDisplayingXfb(), nullptr);
        }
        // Destruction gives every buffer back.
        EXPECT_EQ(arena.root->getTotalFreeSize(), before);
    }
}

TEST_F(Xfb, TwoBuffersLeaveSlotTwoEmptyAndIndexGettersFollowTheIndices) {
    ZUTXfb* xfb = ZUTXfb::createManager(&GXNtsc480IntDf, arena.root, ZUTXfb::DoubleBuffer);
    ASSERT_NE(xfb, nullptr);
    EXPECT_EQ(ZUTXfb::getManager(), xfb);
    // A second create returns the existing manager, even though the mode and count passed here
    // differ from the first call.
    EXPECT_EQ(ZUTXfb::createManager(&GXNtsc240Ds, arena.root, ZUTXfb::SingleBuffer), xfb);
    EXPECT_EQ(xfb->getXfb(2), nullptr);
    EXPECT_EQ(xfb->getDisplayingXfb(), nullptr);

    xfb->setDrawingXfbIndex(1);
    xfb->setDrawnXfbIndex(0);
    xfb->setDisplayingXfbIndex(0);
    EXPECT_EQ(xfb->getDrawingXfb(), xfb->getXfb(1));
    EXPECT_EQ(xfb->getDrawnXfb(), xfb->getXfb(0));
    EXPECT_EQ(xfb->getDisplayingXfb(), xfb->getXfb(0));
    // The empty slot and an index past the three slots give no buffer.
    xfb->setDrawingXfbIndex(2);
    EXPECT_EQ(xfb->getDrawingXfb(), nullptr);
    xfb->setDrawingXfbIndex(7);
    EXPECT_EQ(xfb->getDrawingXfb(), nullptr);

    // Destroyed here, ahead of TearDown, so that the cleared manager pointer can be checked.
    ZUTXfb::destroyManager();
    EXPECT_EQ(ZUTXfb::getManager(), nullptr);
}

TEST(XfbSmallHeap, BuffersThatDoNotFitLeaveTheirSlotEmpty) {
    // The heap has 1048576 bytes; one buffer takes 614400 and two would need 1228800.
    RootArena small(0x100000);  // room for one 640 x 480 buffer only
    const s32 before = small.root->getTotalFreeSize();
    {
        ZUTXfb xfb(&GXNtsc480IntDf, small.root, ZUTXfb::TripleBuffer);
        EXPECT_NE(xfb.getXfb(0), nullptr);
        EXPECT_EQ(xfb.getXfb(1), nullptr);
        EXPECT_EQ(xfb.getXfb(2), nullptr);
        EXPECT_FALSE(xfb.isEnableDeleteXfb(1));
        // The count stays at the requested 3 after two allocations failed, so a caller has to test
        // the slot pointer and not rely on the count.
        EXPECT_EQ(xfb.getBufferNum(), 3);
    }
    EXPECT_EQ(small.root->getTotalFreeSize(), before);
}

TEST_F(Xfb, WithoutAHeapTheSystemHeapServes) {
    arena.root->becomeSystemHeap();
    ZUTXfb xfb(&GXNtsc480IntDf, nullptr, ZUTXfb::SingleBuffer);
    ASSERT_NE(xfb.getXfb(0), nullptr);
    // find names the heap that owns the block, which shows that the null heap argument fell back
    // to the system heap.
    EXPECT_EQ(arena.root->find(xfb.getXfb(0)), arena.root);
}

TEST_F(Xfb, WithoutAModeTheVideoManagersModeSizesTheBuffers) {
    // No mode at all: nothing to size by, so nothing is allocated.
    ASSERT_EQ(ZUTVideo::getManager(), nullptr);
    {
        ZUTXfb xfb(nullptr, arena.root, ZUTXfb::DoubleBuffer);
        EXPECT_EQ(xfb.getXfb(0), nullptr);
        EXPECT_EQ(xfb.getXfb(1), nullptr);
    }

    FakeHub hub;
    GXRenderModeObj mode = GXNtsc480IntDf;
    mode.fbWidth = 600;
    mode.efbHeight = 240;
    mode.xfbHeight = 480;  // the copy doubles the lines
    ASSERT_NE(ZUTVideo::createManager(&mode), nullptr);
    {
        ZUTXfb xfb(nullptr, arena.root, ZUTXfb::SingleBuffer);
        ASSERT_NE(xfb.getXfb(0), nullptr);
        // 600 rounds up to 608, giving 480 * 608 * 2 = 583680 bytes. Sizing by the 240 lines of
        // efbHeight would give half of that.
        EXPECT_EQ(static_cast<u32>(arena.root->getSize(xfb.getXfb(0))), 480u * 608u * 2u);
    }
    // The video manager is global, and the assertion at the top of this test needs it to be
    // absent, so it must not outlive the test.
    ZUTVideo::destroyManager();
}

}  // namespace
