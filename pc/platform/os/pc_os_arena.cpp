// Console main memory (the arena), the OS start, cache calls that have
// nothing to do on the PC, reports, panics and the reset paths.
#include "sdk/os.h"
#include "sdk/vi.h"

#include "pc_audio.h"
#include "pc_main.h"
#include "pc_os_internal.h"

#include <SDL.h>
#include <sys/mman.h>

#include <cstdio>
#include <unistd.h>
#include <cstdlib>
#include <cstring>

u8* pc_arena_base = nullptr;
u8* pc_arena_end = nullptr;

static u8* arena_memory = nullptr;
static u8* arena_lo = nullptr;
static u8* arena_hi = nullptr;

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

// The arena must sit below 4 GiB: game data keeps arena pointers in 32-bit
// fields and the display-list emulator tells arena addresses from console
// segment addresses by their value. The host allocator gives no such
// promise, so running without a low mapping would corrupt pointers later
// instead of failing now.
static u8* arena_map_low(void) {
    for (uintptr_t addr = 0x10000000u; addr <= 0xEFFFFFFFu; addr += 0x1000000u) {
        void* want = reinterpret_cast<void*>(addr);
        void* got = mmap(want, PC_ARENA_SIZE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE,
                         -1, 0);
        if (got == MAP_FAILED) continue;
        if (got != want) {
            // An older kernel treats the flag as a hint and may place it anywhere.
            munmap(got, PC_ARENA_SIZE);
            continue;
        }
        return static_cast<u8*>(got);
    }
    return nullptr;
}

void OSInit(void) {
    if (!arena_memory) {
        u8* mem = arena_map_low();
        if (!mem) {
            pc_fatal("Failed to allocate the game's main memory (%d MB): no room for it below 4 GiB "
                     "(0x10000000-0xF0000000).",
                     24);
        }
        printf("[PC] arena at %p\n", static_cast<void*>(mem));
        // Fresh anonymous pages read as zero already; clearing them here
        // would only make all 24 MiB resident at start.
        arena_memory = mem;
        pc_arena_base = mem;
        pc_arena_end = mem + PC_ARENA_SIZE;
        arena_lo = mem + PC_ARENA_LOW_SIZE;
        arena_hi = mem + PC_ARENA_SIZE;
        // Memory size word of the low-memory area, in host byte order.
        const u32 size = PC_ARENA_SIZE;
        memcpy(mem + 0x28, &size, sizeof size);
    }
    pc_os_clock_start();
}

void* OSGetArenaLo(void) { return arena_lo; }
void* OSGetArenaHi(void) { return arena_hi; }
void* OSSetArenaLo(void* lo) {
    arena_lo = static_cast<u8*>(lo);
    return arena_lo;
}
void* OSSetArenaHi(void* hi) {
    arena_hi = static_cast<u8*>(hi);
    return arena_hi;
}

void pc_os_arena_clear(void* lo, void* hi) {
    u8* from = static_cast<u8*>(lo);
    u8* to = static_cast<u8*>(hi);
    if (!from || to <= from) return;
    // Whole pages inside the mapping are handed back to the kernel, which
    // gives zero pages at the next touch: no writes, nothing made resident.
    // The parts of pages at either end are cleared by hand.
    const uintptr_t page = 4096;
    uintptr_t first = (reinterpret_cast<uintptr_t>(from) + page - 1) & ~(page - 1);
    uintptr_t last = reinterpret_cast<uintptr_t>(to) & ~(page - 1);
    const bool inside = arena_memory && from >= arena_memory && to <= arena_memory + PC_ARENA_SIZE;
    if (inside && first < last &&
        madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED) == 0) {
        memset(from, 0, first - reinterpret_cast<uintptr_t>(from));
        memset(reinterpret_cast<void*>(last), 0, reinterpret_cast<uintptr_t>(to) - last);
        return;
    }
    memset(from, 0, static_cast<size_t>(to - from));
}

void* OSPhysicalToCached(u32 offset) { return arena_memory + offset; }
u32 OSGetPhysicalMemSize(void) { return PC_ARENA_SIZE; }
u32 OSGetConsoleType(void) { return 0x10000004u; }
u32 OSGetConsoleSimulatedMemSize(void) { return PC_ARENA_SIZE; }

void* OSInitAlloc(void* lo, void* hi, s32 max_heaps) {
    // Room for the heap descriptors (24 bytes each), then 32-byte aligned.
    uintptr_t p = reinterpret_cast<uintptr_t>(lo) + static_cast<uintptr_t>(max_heaps) * 24u + 31u;
    return reinterpret_cast<void*>(p & ~static_cast<uintptr_t>(31));
}

void* OSAllocFromHeap(OSHeapHandle, u32 size) { return malloc(size); }

void OSGetSaveRegion(void** start, void** end) {
    if (start) *start = nullptr;
    if (end) *end = nullptr;
}

// The host keeps caches coherent by itself.
void DCFlushRange(void*, u32) {}
void DCTouchRange(void*, u32) {}
void DCStoreRange(void*, u32) {}
void DCInvalidateRange(void*, u32) {}
void DCFlushRangeNoSync(void*, u32) {}
void DCStoreRangeNoSync(void*, u32) {}
void DCZeroRange(void* addr, u32 length) {
    if (addr && length) memset(addr, 0, length);
}

u32 OSGetResetSwitchState(void) { return 0; }
u32 OSGetResetCode(void) { return 0; }
// A reset ends the program at the end of the current frame.
void OSResetSystem(s32, u32, BOOL) { g_pc_running = 0; }
void osShutdownStart(s32) { g_pc_running = 0; }
void OSChangeBootMode(u32) {}
void ReconfigBATs(void) {}
void OSSetStringTable(const void*) {}
void OSReportDisable(void) {}
void __osInitialize_common(void) {}

void OSReport(const char* fmt, ...) {
    if (!g_pc_verbose) return;
    char text[4096];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    // The game colours some lines for a terminal; into a file or a pipe the
    // colour codes would only be stray bytes, so they are left out there.
    if (!isatty(fileno(stdout))) {
        char* out = text;
        for (const char* in = text; *in;) {
            if (in[0] == '\x1b' && in[1] == '[') {
                in += 2;
                while ((*in >= '0' && *in <= '9') || *in == ';') in++;
                if (*in) in++;  // the final letter
                continue;
            }
            *out++ = *in++;
        }
        *out = '\0';
    }
    fputs(text, stdout);
    fflush(stdout);
}

void OSPanic(const char* file, s32 line, const char* fmt, ...) {
    fprintf(stderr, "OSPanic at %s:%d: ", file ? file : "?", line);
    va_list ap;
    va_start(ap, fmt);
    vfprintf(stderr, fmt, ap);
    va_end(ap);
    fputs("\n", stderr);
}

// On the thread of the frame loop a sleep waits by retraces (one per 1/60 s),
// as the game's other waits do: the window keeps presenting its last frame
// and answering, and closing it ends the wait. Each retrace also renders its
// frame of audio in frame-driven runs, as a plain sleep there did.
void msleep(u32 milliseconds) {
    if (pc_os_on_main_thread()) {
        const u64 retraces = static_cast<u64>(milliseconds) * 60 / 1000;
        for (u64 i = 0; i < retraces && g_pc_running; i++) VIWaitForRetrace();
        return;
    }
    if (pc_audio_sleep(milliseconds)) return;
    SDL_Delay(milliseconds);
}
