// The framework start-up from nothing (no root heap yet) with a system heap
// far too small for what the start-up puts in it: the heaps come from the OS
// arena, every allocation that cannot be served fails cleanly and the
// start-up still finishes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ios>

#include "fake_hub.h"
#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "Kervane/ZUtility/ZUTGraphFifo.h"
#include "Kervane/ZUtility/ZUTResFont.h"
#include "own_process.h"

namespace {

TEST(SystemTight, StartsFromTheArenaAndSurvivesFailedAllocations) {
    if (!pi_test::alone_in_process()) GTEST_SKIP() << pi_test::kNeedsOwnProcess;
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    FakeHub hub;
    ASSERT_EQ(ZFWSystem::getRootHeap(), nullptr);
    ZFWSystem::setMaxStdHeap(1);
    ZFWSystem::setSysHeapSize(0x1000);

    ZFWSystem::init();

    ZKRExpHeap* root = ZFWSystem::getRootHeap();
    ZKRExpHeap* system = ZFWSystem::getSystemHeap();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(ZKRHeap::getRootHeap(), root);
    EXPECT_EQ(ZKRHeap::getSystemHeap(), system);
    EXPECT_LE(system->mSize, 0x1000u);
    EXPECT_GE(system->mStart, root->mStart);
    EXPECT_LE(system->mEnd, root->mEnd);

    // Neither the 60 x 200 console nor the crash console's 9,468 bytes fit.
    EXPECT_EQ(ZFWSystem::getSystemConsole(), nullptr);
    EXPECT_EQ(ZUTException::getConsole(), nullptr);
    EXPECT_EQ(ZFWSystem::sInitCalled, 1);

    // The 256 KiB FIFO did not fit either, so none is current.
    EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, nullptr);

    // A FIFO that cannot get its memory is not handed out, and nothing of
    // it stays behind in the heaps.
    const s32 systemFree = system->getFreeSize();
    const s32 currentFree = ZKRHeap::getCurrentHeap()->getFreeSize();
    for (u32 size : {0x100000u, 0xFFFFFFE0u, 0xFFFFFFFFu}) {
        EXPECT_EQ(ZUTCreateFifo(size), nullptr) << std::hex << size;
        EXPECT_EQ(system->getFreeSize(), systemFree) << std::hex << size;
        EXPECT_EQ(ZKRHeap::getCurrentHeap()->getFreeSize(), currentFree) << std::hex << size;
    }
    EXPECT_EQ(ZUTGraphFifo::sCurrentFifo, nullptr);
}

}  // namespace
