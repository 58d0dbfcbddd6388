// ARAM: allocation never hands out 0, copies in both directions, out-of-range
// reads, and queued requests that finish with their callback inside the call.
#include "sdk/ar.h"
#include "sdk/arq.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// Drives the emulated ARAM through its SDK-style calls, with ARInit run anew before each test and
// its result kept as the first address the allocator should hand out. The tests share one process
// and one memory, and one of them uses up all the space, so later allocations rely on that fresh
// start. Copies are checked by comparing host buffers with the memory behind pc_aram_get_base().
class Aram : public testing::Test {
protected:
    void SetUp() override { base = ARInit(nullptr, 0); }
    u32 base = 0;
};

TEST_F(Aram, AllocationStartsAboveTheReservedAreaSoZeroStaysTheFailureValue) {
    EXPECT_EQ(base, PC_ARAM_RESERVED);
    EXPECT_EQ(ARGetBaseAddress(), base);
    EXPECT_EQ(ARGetSize(), 0x2000000u);
    const u32 a = ARAlloc(1);
    const u32 b = ARAlloc(1);
    EXPECT_NE(a, 0u);
    EXPECT_EQ(a, base);
    EXPECT_EQ(b, base + 32);
    // Sizes round up to 32 bytes: the two single bytes took 32 each, and 33 takes 64, so the next
    // address is base + 128. A size of 0 still returns that address, not the failure value.
    EXPECT_EQ(ARAlloc(33), base + 64);
    EXPECT_EQ(ARAlloc(0), base + 128);
}

TEST_F(Aram, ARequestPastTheEndFailsAndLeavesTheAllocatorWhereItWas) {
    const u32 first = ARAlloc(64);
    const struct {
        u32 size;
    } cases[] = {{PC_ARAM_SIZE}, {PC_ARAM_SIZE - PC_ARAM_RESERVED - 63}, {0xFFFFFFFFu}, {0xFFFFFFE1u}};
    // The second size is one byte more than is left after the first 64. The last two would wrap to
    // 0 when rounded up to 32 in 32 bits (0xFFFFFFE1 + 31 is 2^32), and so pass for empty
    // requests.
    for (const auto& c : cases) EXPECT_EQ(ARAlloc(c.size), 0u) << c.size;
    EXPECT_EQ(ARAlloc(1), first + 64);
    // What is left can still be taken whole.
    EXPECT_EQ(ARAlloc(PC_ARAM_SIZE - (first + 96)), first + 96);
    // The allocation above fitted exactly, so not even one byte remains.
    EXPECT_EQ(ARAlloc(1), 0u);
}

TEST_F(Aram, DmaCopiesBothWays) {
    const u32 at = ARAlloc(256);
    u8 src[256];
    // As 7 is odd, all 256 byte values occur once, so a shifted or partial copy shows.
    for (int i = 0; i < 256; i++) src[i] = static_cast<u8>(i * 7 + 3);
    ARStartDMA(ARAM_DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(src), at, sizeof src);
    EXPECT_EQ(memcmp(pc_aram_get_base() + at, src, sizeof src), 0);
    u8 back[256] = {};
    ARStartDMA(ARAM_DIR_ARAM_TO_MRAM, reinterpret_cast<uintptr_t>(back), at, sizeof back);
    EXPECT_EQ(memcmp(back, src, sizeof src), 0);
}

TEST_F(Aram, OutOfRangeRequests) {
    u8* aram = pc_aram_get_base();
    const u8 before = aram[PC_ARAM_SIZE - 1];
    const struct {
        const char* what;
        u32 type;
        u32 aram_addr;
        u32 length;
        u32 zeroed;  // host bytes zeroed from the start; none past them change
    } cases[] = {
        {"read past the end", ARAM_DIR_ARAM_TO_MRAM, PC_ARAM_SIZE, 64, 64},
        {"read straddling the end", ARAM_DIR_ARAM_TO_MRAM, PC_ARAM_SIZE - 32, 64, 64},
        {"read at a wrapping address", ARAM_DIR_ARAM_TO_MRAM, 0xFFFFFFF0u, 64, 64},
        {"write past the end", ARAM_DIR_MRAM_TO_ARAM, PC_ARAM_SIZE - 32, 64, 0},
        {"read of 1 MiB past the end", ARAM_DIR_ARAM_TO_MRAM, PC_ARAM_SIZE, 0x100000, 0x100000},
        {"read above 1 MiB past the end", ARAM_DIR_ARAM_TO_MRAM, PC_ARAM_SIZE, 0x100001, 0},
    };
    // A bad request is handled whole, never clipped: the straddling read zeroes all 64 bytes
    // though 32 lie in range, and the straddling write stores nothing. At the wrapping address,
    // 0xFFFFFFF0 + 64 comes to 0x30 in 32 bits, which a plain end check would accept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The request's own length plus a guard that must stay as it was.
        std::vector<u8> host(c.length + 64, 0xAB);
        ARStartDMA(c.type, reinterpret_cast<uintptr_t>(host.data()), c.aram_addr, c.length);
        // If no byte differs, the search stops at the end of its range, so the index equals
        // c.zeroed; otherwise it names the first wrong byte.
        const auto first_other = std::find_if(host.begin(), host.begin() + c.zeroed, [](u8 b) { return b != 0; });
        EXPECT_EQ(static_cast<u32>(first_other - host.begin()), c.zeroed) << "zeroed part";
        const auto first_changed = std::find_if(host.begin() + c.zeroed, host.end(), [](u8 b) { return b != 0xAB; });
        EXPECT_EQ(first_changed, host.end()) << "changed at " << (first_changed - host.begin());
    }
    EXPECT_EQ(aram[PC_ARAM_SIZE - 1], before);
}

// The callback is a plain function with no context but the request, so it leaves its results in
// this global, which the test clears before posting.
struct Seen {
    int calls = 0;
    uintptr_t request = 0;
} seen;

void on_done(uintptr_t request) {
    seen.calls++;
    seen.request = request;
}

TEST_F(Aram, QueuedRequestsCopyAndCallBackBeforeReturning) {
    const u32 at = ARAlloc(32);
    u8 src[32];
    for (int i = 0; i < 32; i++) src[i] = static_cast<u8>(0x40 + i);
    ARQRequest req;
    seen = {};
    ARQPostRequest(&req, 7, ARQ_TYPE_MRAM_TO_ARAM, ARQ_PRIORITY_HIGH, reinterpret_cast<uintptr_t>(src), at, 32,
                   on_done);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.request, reinterpret_cast<uintptr_t>(&req));
    EXPECT_EQ(req.owner, 7u);
    EXPECT_EQ(req.length, 32u);

    u8 back[32] = {};
    // The address arguments are source then destination, so the ARAM address now comes first.
    // Reusing req is fine because the first request has already finished.
    ARQPostRequest(&req, 0, ARQ_TYPE_ARAM_TO_MRAM, ARQ_PRIORITY_LOW, at, reinterpret_cast<uintptr_t>(back), 32,
                   nullptr);
    // A null callback is allowed, and the earlier one is not called again.
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(memcmp(back, src, 32), 0);
}

}  // namespace
