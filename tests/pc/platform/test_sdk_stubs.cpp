// Fixed answers of the SDK calls for absent hardware, the fixed-point sine
// and cosine, semaphores and the older allocator's statistics.
#include "sdk/ai.h"
#include "sdk/exi.h"
#include "sdk/gx_peek.h"
#include "sdk/hbx.h"
#include "sdk/os.h"
#include "sdk/si.h"
#include "sdk/vi.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstring>
#include <functional>

namespace {

// The rows that pass nullptr also require the call to answer without reading through it. The last
// row wants INT_MIN back unchanged, because its positive counterpart, 2147483648, does not fit a
// 32-bit int.
TEST(SdkStubs, FixedAnswers) {
    // The [&] rows capture status and buf by reference, so both must be declared before the table
    // and live until the loop has run. What the calls leave in them is not compared.
    u8 status = 0;
    u8 buf[8] = {};
    struct Case {
        const char* name;
        std::function<s64()> call;
        // 64 bits hold signed and unsigned 32-bit results alike, so -1 and 0x10000004 can share
        // one column without a change of sign.
        s64 want;
    } cases[] = {
        {"SIProbe(0)", [] { return SIProbe(0); }, 0x09000000},
        {"SIProbe(1)", [] { return SIProbe(1); }, 8},
        {"SIProbe(3)", [] { return SIProbe(3); }, 8},
        {"AICheckInit", [] { return AICheckInit(); }, 1},
        {"EXILock", [] { return EXILock(0, 1, nullptr); }, 1},
        {"EXIUnlock", [] { return EXIUnlock(1); }, 1},
        {"EXISelect", [] { return EXISelect(0, 0, 4); }, 1},
        {"EXIDeselect", [] { return EXIDeselect(0); }, 1},
        {"EXIAttach", [] { return EXIAttach(1, nullptr); }, 1},
        {"EXIDetach", [] { return EXIDetach(1); }, 1},
        {"EXIProbeEx", [] { return EXIProbeEx(0); }, -1},
        {"EXISelectSD", [] { return EXISelectSD(1); }, 0},
        {"EXIImmEx", [&] { return EXIImmEx(0, buf, 4, 1); }, 0},
        {"HBXGetStatus", [&] { return HBXGetStatus(1, &status); }, -1},
        {"HBXGetProcessStatus", [] { return HBXGetProcessStatus(1); }, -1},
        {"HBXRead", [&] { return HBXRead(1, buf, &status); }, -1},
        {"HBXWrite", [&] { return HBXWrite(1, buf, &status); }, -1},
        {"HBXReset", [&] { return HBXReset(1, &status); }, -1},
        {"HBXJoyBoot", [&] { return HBXJoyBoot(1, 0, 0, buf, 8, &status); }, 1},
        {"PPCMfmsr", [] { return PPCMfmsr(); }, 0},
        {"OSLink", [] { return OSLink(nullptr, nullptr); }, 1},
        {"OSUnlink", [] { return OSUnlink(nullptr); }, 1},
        {"OSCreateThread", [] { return OSCreateThread(nullptr, nullptr, nullptr, nullptr, 0, 16, 1); }, 0},
        {"OSResumeThread", [] { return OSResumeThread(nullptr); }, 0},
        {"OSSuspendThread", [] { return OSSuspendThread(nullptr); }, 0},
        {"OSIsThreadTerminated", [] { return OSIsThreadTerminated(nullptr); }, 1},
        {"OSEnableScheduler", [] { return OSEnableScheduler(); }, 0},
        {"OSCheckActiveThreads", [] { return OSCheckActiveThreads(); }, 0},
        {"OSGetConsoleSimulatedMemSize", [] { return OSGetConsoleSimulatedMemSize(); }, 0x1800000},
        {"OSGetPhysicalMemSize", [] { return OSGetPhysicalMemSize(); }, 0x1800000},
        {"OSGetConsoleType", [] { return OSGetConsoleType(); }, 0x10000004},
        {"OSGetLanguage", [] { return OSGetLanguage(); }, 0},
        {"OSGetEuRgb60Mode", [] { return OSGetEuRgb60Mode(); }, 0},
        {"OSGetFontEncode", [] { return OSGetFontEncode(); }, 0},
        {"OSGetProgressiveMode", [] { return OSGetProgressiveMode(); }, 0},
        {"OSGetResetSwitchState", [] { return OSGetResetSwitchState(); }, 0},
        {"OSGetResetCode", [] { return OSGetResetCode(); }, 0},
        {"VIGetDTVStatus", [] { return VIGetDTVStatus(); }, 0},
        {"osContInit", [] { return osContInit(nullptr, nullptr, nullptr); }, 0},
        {"osContSetCh", [] { return osContSetCh(4); }, 0},
        {"osContStartQuery", [] { return osContStartQuery(nullptr); }, 0},
        {"osContStartReadData", [] { return osContStartReadData(nullptr); }, 0},
        {"osSetTimer", [] { return osSetTimer(nullptr, 100, 100, nullptr, nullptr); }, 0},
        {"osGetThreadId", [] { return osGetThreadId(nullptr); }, 0},
        {"CheckArena", [] { return CheckArena(); }, 0},
        {"__abs(-7)", [] { return __abs(-7); }, 7},
        {"__abs(7)", [] { return __abs(7); }, 7},
        {"__abs(INT_MIN)", [] { return __abs(INT_MIN); }, INT_MIN},
    };
    // All rows fail on this same line, so the name is what tells which call gave the wrong answer.
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.want) << c.name;
}

TEST(SdkStubs, PointersAndOutputs) {
    EXPECT_NE(OSGetCurrentContext(), nullptr);
    // Two calls must give the same address, so a caller may compare or keep the pointer.
    EXPECT_EQ(OSGetCurrentContext(), OSGetCurrentContext());
    EXPECT_EQ(OSSetErrorHandler(1, nullptr), nullptr);

    // One zeroed 640 x 480 16-bit frame buffer stands for both.
    u8* fb = static_cast<u8*>(VIGetCurrentFrameBuffer());
    // An assertion that ends the test here, because the checks below read through fb.
    ASSERT_NE(fb, nullptr);
    EXPECT_EQ(VIGetNextFrameBuffer(), fb);
    EXPECT_EQ(fb[0], 0);
    // The last byte of the picture: 640 x 480 x 2 = 614,400 bytes, so index 614,399. A smaller
    // buffer would be read past its end.
    EXPECT_EQ(fb[640 * 480 * 2 - 1], 0);

    // A pattern other than zero, so that the 0 found afterwards proves the call wrote its output.
    u32 argb = 0xDEADBEEF;
    GXPeekARGB(10, 20, &argb);
    EXPECT_EQ(argb, 0u);

    // Both pointers start at a real address for the same reason: null afterwards must come from
    // the call.
    void* start = &argb;
    void* end = &argb;
    OSGetSaveRegion(&start, &end);
    EXPECT_EQ(start, nullptr);
    EXPECT_EQ(end, nullptr);

    OSAlarm alarm;
    // With every byte at 0xAB first, the memcmp below finds whatever OSCreateAlarm leaves unset.
    memset(&alarm, 0xAB, sizeof alarm);
    OSCreateAlarm(&alarm);
    const OSAlarm zero{};
    EXPECT_EQ(memcmp(&alarm, &zero, sizeof alarm), 0);

    OSMutex m;
    memset(&m, 0x5A, sizeof m);
    OSInitMutex(&m);
    EXPECT_EQ(m.lock, 0);
    OSLockMutex(&m);
    EXPECT_EQ(m.lock, 1);
    // The lock is already held here. Two locks and a single unlock end at 0, so lock is no nesting
    // count that needs one unlock for each lock.
    OSLockMutex(&m);  // never waits
    OSUnlockMutex(&m);
    EXPECT_EQ(m.lock, 0);
}

TEST(SdkStubs, SemaphoresNeverBlock) {
    OSSemaphore s;
    // The count and the null queue head checked below must come from OSInitSemaphore, not from
    // memory that happened to be zero.
    memset(&s, 0xCC, sizeof s);
    OSInitSemaphore(&s, 0);
    EXPECT_EQ(s.queue.head, nullptr);
    // At a count of 0 the wait returns at once and leaves the count at 0 instead of taking it to
    // -1.
    EXPECT_EQ(OSWaitSemaphore(&s), 0);
    EXPECT_EQ(s.count, 0);
    // Both calls return the count as it was before them: the signals answer 0 and 1 while raising
    // it to 2, then the wait answers 2 and leaves 1.
    EXPECT_EQ(OSSignalSemaphore(&s), 0);
    EXPECT_EQ(OSSignalSemaphore(&s), 1);
    EXPECT_EQ(OSWaitSemaphore(&s), 2);
    EXPECT_EQ(s.count, 1);
}

TEST(SdkStubs, SoundModeIsStereoOrMono) {
    // Reads the mode before this test sets it, so nothing run earlier in the process may have left
    // it at mono.
    EXPECT_EQ(OSGetSoundMode(), 1u);  // stereo at start
    // Anything but 0 is stored as 1. The last row ends on 1, which leaves the shared mode as the
    // test found it.
    struct Case {
        u32 set, want;
    } cases[] = {{0, 0}, {5, 1}, {1, 1}, {0, 0}, {0xFFFFFFFF, 1}};
    for (const Case& c : cases) {
        OSSetSoundMode(c.set);
        EXPECT_EQ(OSGetSoundMode(), c.want) << c.set;
    }
}

// A full turn is 0x10000 steps, so 0x4000 is a quarter. One step gives 32767 x sin = 3.14, kept as
// 3; at 0xFFFF, -3.14 becomes -3, where rounding down would give -4.
TEST(SdkStubs, FixedPointSineAndCosine) {
    struct Case {
        u16 angle;
        s16 sin, cos;
    } cases[] = {
        {0x0000, 0, 32767},
        {0x0001, 3, 32766},       // truncated toward zero, not rounded
        {0x2000, 23169, 23169},   // 32767 x 0.70710678
        {0x4000, 32767, 0},
        {0x6000, 23169, -23169},
        {0x8000, 0, -32767},
        {0xC000, -32767, 0},
        {0xE000, -23169, 23169},
        {0xFFFF, -3, 32766},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sins(c.angle), c.sin) << std::hex << c.angle;
        EXPECT_EQ(coss(c.angle), c.cos) << std::hex << c.angle;
    }
}

TEST(SdkStubs, OlderAllocatorStatistics) {
    static u8 arena[4096];
    // Puts the allocator into its uninitialised state first, whatever ran before in this process.
    MallocCleanup();
    EXPECT_EQ(MallocIsInitalized(), 0);
    MallocInit(arena, sizeof arena);
    EXPECT_EQ(MallocIsInitalized(), 1);
    // Starting at 1, a value the checks do not want, shows that all three outputs are written.
    u64 largest = 1, total = 1, used = 1;
    GetFreeArena(&largest, &total, &used);
    // A fresh arena reports its whole 4096 bytes as one free block, with nothing taken off for
    // bookkeeping.
    EXPECT_EQ(largest, sizeof arena);
    EXPECT_EQ(total, sizeof arena);
    EXPECT_EQ(used, 0u);
    GetFreeArena(nullptr, &total, nullptr);  // any output may be absent
    EXPECT_EQ(total, sizeof arena);
    MallocCleanup();
    EXPECT_EQ(MallocIsInitalized(), 0);
}

// vaprintf takes a va_list, which needs a function with variable arguments to build it; a test
// body has none.
s32 format_through_vaprintf(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const s32 n = vaprintf(nullptr, fmt, ap);
    va_end(ap);
    return n;
}

TEST(SdkStubs, DebugPrintsAreSilent) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    osSyncPrintf("text %d\n", 1);
    // The answer is 0, not the 10 characters that "text more\n" would make.
    EXPECT_EQ(format_through_vaprintf("text %s\n", "more"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
