// The crash guard around a state's exec: faults are caught, logged with the
// state's markers, the interrupt lock is given back and the next frame runs;
// faults outside the guard end the program.
#include "frame/game.h"
#include "frame/graph.h"
#include "services/m_debug.h"
#include "pc_crash_guard.h"
#include "pc_os_internal.h"
#include "sdk/os.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <cstring>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

enum class Fault { None, NullRead, FarRead, DivideByZero, TakeLockThenNullRead };

Fault g_fault = Fault::None;
// An address above 4 GiB that faults when read: its low 32 bits are what a
// catch reports.
const volatile int* g_far_address = nullptr;
int g_exec_done = 0;

// A plain load through the pointer, out of the sanitizers' sight (they would
// report a null load themselves instead of letting it fault).
__attribute__((noinline)) int read_null(const volatile int* p) {
    int v;
    asm volatile("movl (%1), %0" : "=r"(v) : "r"(p) : "memory");
    return v;
}

__attribute__((noinline)) void divide_by_zero() {
    // A real integer division by zero, out of the sanitizers' sight.
    asm volatile("xorl %%ecx, %%ecx\n\tmovl $1, %%eax\n\tcltd\n\tidivl %%ecx" ::: "eax", "ecx", "edx", "cc");
}

void faulting_exec(Game* game) {
    game->doing_point = 7;
    game->doing_point_specific = 0xA5;
    switch (g_fault) {
    case Fault::NullRead: read_null(nullptr); break;
    case Fault::FarRead: read_null(g_far_address); break;
    case Fault::DivideByZero: divide_by_zero(); break;
    case Fault::TakeLockThenNullRead:
        OSDisableInterrupts();
        read_null(nullptr);
        break;
    case Fault::None: break;
    }
    g_exec_done++;
}

class CrashGuard : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        std::memset(&graph_, 0, sizeof(graph_));
        std::memset(&game_, 0, sizeof(game_));
        graph_setup_double_buffer(&graph_);
        game_.graph = &graph_;
        game_.exec = faulting_exec;
        game_.dlftbl_no = 3;
        g_exec_done = 0;
    }
    static void SetUpTestSuite() {
        // An inaccessible page; the kernel places mappings far above 4 GiB.
        void* page = mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(page, MAP_FAILED);
        g_far_address = reinterpret_cast<const volatile int*>(static_cast<u8*>(page) + 0x124);
    }
    std::string frame_with(Fault fault) {
        g_fault = fault;
        graph_setup_double_buffer(&graph_);
        testing::internal::CaptureStdout();
        game_main(&game_);
        return testing::internal::GetCapturedStdout();
    }
    Graph graph_;
    Game game_;
};

TEST_F(CrashGuard, FaultsInExecAreCaughtAndLogged) {
    struct Case {
        const char* name;
        Fault fault;
        bool data_is_addr;  // segmentation faults report the address as data
        u32 addr;           // the fault address expected, for reads
    };
    const u32 far_low = static_cast<u32>(reinterpret_cast<uintptr_t>(g_far_address));
    const Case cases[] = {
        {"null read", Fault::NullRead, true, 0},
        {"read far above 4 GiB", Fault::FarRead, true, far_low},
        {"division by zero", Fault::DivideByZero, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const u32 before = game_.frame_counter;
        const std::string out = frame_with(c.fault);
        EXPECT_EQ(g_exec_done, 0) << "the rest of exec is dropped";
        EXPECT_EQ(game_.frame_counter, before + 1) << "the frame itself goes on";
        EXPECT_EQ(graph_.doing_point, 10);

        char expect[160];
        snprintf(expect, sizeof(expect),
                 "[PC] CRASH in game exec! doing_point=7 specific=0xA5 addr=0x%08X data=0x%08X\n", pc_crash_get_addr(),
                 pc_crash_get_data_addr());
        EXPECT_EQ(out.rfind(expect, 0), 0u) << out;
        if (c.data_is_addr) {
            EXPECT_EQ(pc_crash_get_addr(), c.addr) << "low 32 bits of the faulting address";
            EXPECT_EQ(pc_crash_get_data_addr(), c.addr);
        } else {
            EXPECT_NE(pc_crash_get_addr(), 0u) << "the faulting instruction";
            EXPECT_EQ(pc_crash_get_data_addr(), 0u);
        }
        EXPECT_EQ(pc_active_jmpbuf, nullptr) << "disarmed after the frame";

        const std::string next = frame_with(Fault::None);
        EXPECT_EQ(next, "");
        EXPECT_EQ(g_exec_done, 1) << "the next frame runs normally";
        g_exec_done = 0;
    }
}

TEST_F(CrashGuard, CrashesInConsecutiveFramesAreAllCaughtAndCounted) {
    const u32 count = pc_crash_get_count();
    const std::string first = frame_with(Fault::NullRead);
    const std::string second = frame_with(Fault::NullRead);
    EXPECT_EQ(pc_crash_get_count(), count + 2);
    EXPECT_NE(first.find("[PC] CRASH in game exec!"), std::string::npos);
    EXPECT_NE(second.find("[PC] CRASH in game exec!"), std::string::npos);
    EXPECT_NE(second.find("crashes caught so far"), std::string::npos) << "repeats show in the log: " << second;
}

TEST_F(CrashGuard, InterruptLockTakenByTheCrashedCodeIsGivenBack) {
    frame_with(Fault::TakeLockThenNullRead);
    EXPECT_EQ(pc_os_interrupts_held(), 0);
    // Another thread (the audio producer) can take the lock again.
    std::atomic<int> took{0};
    std::thread other([&] {
        const BOOL level = OSDisableInterrupts();
        took = 1;
        OSRestoreInterrupts(level);
    });
    other.join();
    EXPECT_EQ(took.load(), 1);
}

TEST_F(CrashGuard, InterruptLockHeldBeforeTheFrameStaysHeld) {
    const BOOL level = OSDisableInterrupts();
    frame_with(Fault::NullRead);
    EXPECT_EQ(pc_os_interrupts_held(), 1) << "the owner from before the guard keeps it";
    OSRestoreInterrupts(level);
    EXPECT_EQ(pc_os_interrupts_held(), 0);
}

using CrashGuardDeathTest = CrashGuard;

TEST_F(CrashGuardDeathTest, FaultOutsideAGuardEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            pc_crash_protection_init();
            read_null(nullptr);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

TEST_F(CrashGuardDeathTest, GuardArmedByAnotherThreadDoesNotCatch) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            pc_crash_protection_init();
            static sigjmp_buf jb;
            std::thread([] { pc_crash_set_jmpbuf(&jb); }).join();
            read_null(nullptr);
            std::exit(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
