// The frame pacing's cost: 180 frames (3 s) through the frame hub with the
// real clock and no window, beside a minimal loop that only sleeps to each
// 60 Hz deadline, in one run. Both report the CPU time they used against
// the wall time, and their late frames (ending more than 2 ms after their
// deadline); the hub's case also reports its CPU time as a ratio of the
// minimal loop's.
#include "sdk/vi.h"

#include "pc_main.h"
#include "../pc/platform/vi/pc_vi_internal.h"

#include "bench_support.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int kFrames = 180;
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

s32 poll_ok() { return 1; }
void nothing() {}
s32 script_ok(u32) { return 1; }
s32 no() { return 0; }

struct Figures {
    double cpu = 0;
    int late = 0;
};

// Frames through `wait`, each deadline one period after the previous one.
template <typename Wait>
Figures run(Wait wait) {
    const u64 freq = SDL_GetPerformanceFrequency();
    const u64 period = freq / 60;
    Figures f;
    const double c0 = cpu_seconds();
    u64 deadline = SDL_GetPerformanceCounter() + period;
    for (int i = 0; i < kFrames; i++) {
        work();
        wait(deadline);
        const u64 now = SDL_GetPerformanceCounter();
        if (now > deadline + freq / 500) f.late++;
        deadline += period;
        if (now > deadline) deadline = now + period;  // a late frame starts afresh
    }
    f.cpu = cpu_seconds() - c0;
    return f;
}

void BM_MinimalLoop(benchmark::State& state) {
    SDL_Init(SDL_INIT_TIMER);
    Figures f;
    for (auto _ : state) {
        f = run([](u64 deadline) {
            const u64 freq = SDL_GetPerformanceFrequency();
            const u64 now = SDL_GetPerformanceCounter();
            if (now < deadline) SDL_Delay(static_cast<u32>((deadline - now) * 1000 / freq));
        });
    }
    g_minimal_cpu = f.cpu;
    state.counters["cpu_ms_per_frame"] = f.cpu * 1000.0 / kFrames;
    state.counters["late_frames"] = f.late;
}

void BM_FrameHub(benchmark::State& state) {
    SDL_Init(SDL_INIT_TIMER);
    static const PCViHooks hooks = {poll_ok, nothing, nothing,   nothing, nothing, nothing,
                                    nothing, script_ok, no,      nothing, no};
    pc_vi_set_hooks(&hooks);
    pc_vi_reset();
    g_pc_running = 1;
    Figures f;
    for (auto _ : state) {
        VIWaitForRetrace();  // starts the hub's schedule
        f = run([](u64) { VIWaitForRetrace(); });
    }
    pc_vi_set_hooks(nullptr);
    state.counters["cpu_ms_per_frame"] = f.cpu * 1000.0 / kFrames;
    state.counters["late_frames"] = f.late;
    if (g_minimal_cpu > 0) state.counters["cpu_vs_minimal"] = f.cpu / g_minimal_cpu;
}

}  // namespace

BENCHMARK(BM_MinimalLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_FrameHub)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
PI_BENCH_MAIN();
