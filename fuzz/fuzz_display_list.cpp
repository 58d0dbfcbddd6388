// Fuzzes the display-list walk over random words inside a registered region:
// the input becomes up to 512 16-byte records that follow sixteen segment
// set-ups (every segment starts at the region); end records fill the rest.
// The walk takes the addresses in its lists as they stand (the game's own
// lists only hold addresses of its memory), so the second word of each
// command that carries an address is made one inside the region: a direct
// address when its top bit is set, otherwise a segmented one (whole records
// for calls and branches, 8-byte boundaries for data). Other words
// stay as they are. The region reaches 1 MiB past the records, so lengths
// read from behind an address stay in it unless they are out of all reason.
// The walk draws through GX with a back end that draws nothing, and its own
// crash guard is taken out of the way, so that a fault it would swallow
// reaches the sanitizers instead.
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "libvinery/dlemu/dlemu.h"
#include "pc_crash_guard.h"
#include "fuzz_null_backend.h"
#include "pc_gfx_backend.h"
#include "pc_gx_screen.h"
#include "pc_gx_state.h"
#include "pc_gx_texture.h"
#include "pc_platform.h"

namespace {

constexpr size_t kRecords = 512;
constexpr size_t kSegments = 16;
// Addresses made from the input fall in the records' part of the region.
constexpr u64 kAddressable = (kSegments + kRecords + 1) * sizeof(Gfx);
constexpr size_t kRegion = (kAddressable + (1u << 20) + 63) & ~size_t{63};
Gfx* g_block;

bool carries_address(u64 w0) {
    switch (static_cast<u8>(w0 >> 24)) {
    case G_VTX: case G_MTX: case G_MOVEMEM: case G_LOAD_UCODE: case G_DL: case G_RDPHALF_1: case G_SETTIMG:
    case G_LOADTLUT:
        return true;
    case G_MOVEWORD:
        return static_cast<u8>(w0 >> 16) == G_MW_SEGMENT;
    default:
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!freopen("/dev/null", "w", stdout)) return 0;
    // Install the crash guard once, then give the signals back to whoever
    // held them before (the sanitizers); the guard does not install again.
    const int signals[] = {SIGSEGV, SIGILL, SIGFPE};
    struct sigaction saved[3];
    for (int i = 0; i < 3; i++) sigaction(signals[i], nullptr, &saved[i]);
    pc_crash_protection_init();
    for (int i = 0; i < 3; i++) sigaction(signals[i], &saved[i], nullptr);

    static PCGfxBackend table = make_null_table();
    pc_gfx_set_backend(&table);
    pc_gfx_state_reset();
    g_pc_window_w = 640;
    g_pc_window_h = 480;
    pc_gx_update_aspect();
    pc_gx_init();
    pc_gx_begin_frame();
    g_block = static_cast<Gfx*>(std::aligned_alloc(64, kRegion));
    dlemu_known_region_add(g_block, kRegion);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t n = size / sizeof(Gfx) < kRecords ? size / sizeof(Gfx) : kRecords;
    // Everything past the records reads as end records, so a list that
    // branches out of them ends instead of running to the region's end.
    for (size_t i = 0; i < kRegion / sizeof(Gfx); i++) g_block[i] = Gfx{static_cast<u64>(G_ENDDL) << 24, 0};
    const uintptr_t base = reinterpret_cast<uintptr_t>(g_block);
    for (size_t s = 0; s < kSegments; s++) {
        g_block[s].w0 = static_cast<u64>(G_MOVEWORD) << 24 | static_cast<u64>(G_MW_SEGMENT) << 16 | (s * 4);
        g_block[s].w1 = base;
    }
    Gfx* records = g_block + kSegments;
    std::memcpy(records, data, n * sizeof(Gfx));
    for (size_t i = 0; i < n; i++) {
        Gfx& g = records[i];
        if (!carries_address(g.w0)) continue;
        u64 offset = (g.w1 & 0x7FFFFFFFFFFFFFFFull) % kAddressable;
        // Lists are called and branched to at whole records; data lies at
        // 8-byte boundaries, as the game's allocations keep it.
        const u8 op = static_cast<u8>(g.w0 >> 24);
        offset &= op == G_DL || op == G_RDPHALF_1 ? ~u64{15} : ~u64{7};
        if (static_cast<u8>(g.w0 >> 24) == G_MOVEWORD || (g.w1 >> 63))
            g.w1 = base + offset;
        else
            g.w1 = (3 + (g.w1 >> 32) % 13) << 24 | offset;  // segments 3-15
    }

    pc_gx_begin_frame();
    dlemu_init();
    dlemu_class.dlemu_taskstart_r(g_block);
    dlemu_cleanup();
    // The texture cache must not keep what it decoded from this input.
    pc_gx_texture_cache_invalidate();
    return 0;
}
