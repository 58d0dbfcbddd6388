// The framework's heap set-up when another heap already holds the system
// role: the system heap it makes takes that role over, inside the root that
// already exists.
#include <gtest/gtest.h>

#include "Kervane/ZKernel/ZFWSystem.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "heap_arena.h"
#include "own_process.h"

namespace {

TEST(SystemFirstInit, ItsSystemHeapTakesOverTheRoleInTheExistingRoot) {
    if (!pi_test::alone_in_process()) GTEST_SKIP() << pi_test::kNeedsOwnProcess;
    heap_test::RootArena arena(0x200000);
    ZKRExpHeap* other = ZKRExpHeap::create(0x10000, arena.root, false);
    ASSERT_NE(other, nullptr);
    other->becomeSystemHeap();
    ZFWSystem::setSysHeapSize(0x80000);

    ZFWSystem::firstInit();

    EXPECT_EQ(ZFWSystem::getRootHeap(), arena.root);
    EXPECT_EQ(ZKRHeap::getRootHeap(), arena.root);
    ZKRExpHeap* system = ZFWSystem::getSystemHeap();
    ASSERT_NE(system, nullptr);
    EXPECT_NE(system, other);
    EXPECT_EQ(ZKRHeap::getSystemHeap(), system);
    EXPECT_EQ(system->getParent(), arena.root);
    EXPECT_LE(system->mSize, 0x80000u);
    ZFWSystem::rootHeap = nullptr;
    ZFWSystem::systemHeap = nullptr;
}

}  // namespace
