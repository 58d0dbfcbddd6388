// The frame pacing's cost: 360 frames (6 s) through the frame hub with the
// real clock, presenting in the window the program opens (its size, samples
// and swap interval from the default settings), beside a minimal SDL loop in
// the same window that pumps the events, presents and sleeps to each 60 Hz
// deadline, in one run. Both do the same little work a frame and present
// every frame, so what differs is the hub and its wait. Both report the CPU
// time they used (every thread of the process, the GL driver's too) and
// their late frames (ending more than 2 ms after their deadline); the hub's
// case also reports its CPU time as a ratio of the minimal loop's, and how
// many of its frames `[STUTTER]` reported (counted from the hub's own
// verbose output) beside the frames that took over 20 ms.
#include "sdk/vi.h"

#include "pc_gfx.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "../pc/platform/vi/pc_vi_internal.h"

#include "bench_support.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace {

constexpr int kFrames = 360;
double g_minimal_cpu = 0;

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A little work each frame, as a quiet title does.
void work() {
    volatile unsigned x = 0;
    for (int i = 0; i < 20000; i++) x = x + static_cast<unsigned>(i);
}

s32 pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    return 1;
}
void nothing() {}
s32 script_ok(u32) { return 1; }
s32 no() { return 0; }

// The program's window, opened once for both loops.
bool window_open() {
    if (g_pc_window) return true;
    if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO) != 0) return false;
    const u32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    if (!pc_gfx_open_window(0, "Pellavine", g_pc_settings.window_width, g_pc_settings.window_height, flags,
                            g_pc_settings.msaa))
        return false;
    pc_gfx_set_vsync(g_pc_settings.vsync ? 1 : 0);
    return true;
}

struct Figures {
    double cpu = 0;
    int late = 0;
    int over_20ms = 0;  // frames that took over 20 ms, end to end
};

// Frames through `wait`, each deadline one period after the previous one.
template <typename Wait>
Figures run(Wait wait) {
    const u64 freq = SDL_GetPerformanceFrequency();
    const u64 period = freq / 60;
    Figures f;
    const double c0 = cpu_seconds();
    u64 deadline = SDL_GetPerformanceCounter() + period;
    u64 prev_end = SDL_GetPerformanceCounter();
    for (int i = 0; i < kFrames; i++) {
        work();
        wait(deadline);
        const u64 now = SDL_GetPerformanceCounter();
        if (now > deadline + freq / 500) f.late++;
        if ((now - prev_end) * 50 > freq) f.over_20ms++;
        prev_end = now;
        deadline += period;
        if (now > deadline) deadline = now + period;  // a late frame starts afresh
    }
    f.cpu = cpu_seconds() - c0;
    return f;
}

// Standard output goes to a file while `body` runs; returns the lines that
// start with `prefix`.
template <typename Body>
int count_lines(const char* prefix, Body body) {
    std::fflush(stdout);
    FILE* capture = std::tmpfile();
    const int saved = dup(STDOUT_FILENO);
    if (!capture || saved < 0) {
        body();
        return -1;
    }
    dup2(fileno(capture), STDOUT_FILENO);
    body();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    std::rewind(capture);
    char line[512];
    int n = 0;
    while (std::fgets(line, sizeof line, capture)) {
        if (std::strncmp(line, prefix, std::strlen(prefix)) == 0) n++;
    }
    std::fclose(capture);
    return n;
}

void BM_MinimalLoop(benchmark::State& state) {
    if (!window_open()) {
        state.SkipWithError("renderer not available");
        return;
    }
    Figures f;
    for (auto _ : state) {
        f = run([](u64 deadline) {
            pump_events();
            SDL_GL_SwapWindow(g_pc_window);
            const u64 freq = SDL_GetPerformanceFrequency();
            const u64 now = SDL_GetPerformanceCounter();
            if (now < deadline) SDL_Delay(static_cast<u32>((deadline - now) * 1000 / freq));
        });
    }
    g_minimal_cpu = f.cpu;
    state.counters["cpu_ms_per_frame"] = f.cpu * 1000.0 / kFrames;
    state.counters["late_frames"] = f.late;
    state.counters["over_20ms"] = f.over_20ms;
}

void BM_FrameHub(benchmark::State& state) {
    if (!window_open()) {
        state.SkipWithError("renderer not available");
        return;
    }
    static const PCViHooks hooks = {pump_events, nothing,   nothing, nothing, nothing,           nothing,
                                    nothing,     script_ok, no,      pc_platform_swap_buffers, no};
    pc_vi_set_hooks(&hooks);
    pc_vi_reset();
    g_pc_running = 1;
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;  // for its [STUTTER] lines
    Figures f;
    int stutter = 0;
    for (auto _ : state) {
        stutter = count_lines("[STUTTER]", [&] {
            VIWaitForRetrace();  // starts the hub's schedule
            f = run([](u64) { VIWaitForRetrace(); });
        });
    }
    g_pc_verbose = verbose;
    pc_vi_set_hooks(nullptr);
    state.counters["cpu_ms_per_frame"] = f.cpu * 1000.0 / kFrames;
    state.counters["late_frames"] = f.late;
    state.counters["over_20ms"] = f.over_20ms;
    state.counters["stutter_lines"] = stutter;
    if (f.late > 0) state.counters["stutter_share_of_late"] = static_cast<double>(stutter) / f.late;
    if (g_minimal_cpu > 0) state.counters["cpu_vs_minimal"] = f.cpu / g_minimal_cpu;
}

}  // namespace

BENCHMARK(BM_MinimalLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FrameHub)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
PI_BENCH_MAIN();
