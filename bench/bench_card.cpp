// The town save on a host-folder card: the worst single frame (one call of
// the background save: a chunk compared or written, or the commit at a
// file's close) of a first save and of an unchanged save, against a 60 Hz
// frame of 16.7 ms; and the bytes an unchanged save writes.
#include "card_fixture.h"
#include "frame/brevik.h"
#include "save/m_card.h"
#include "save/m_card_work.h"
#include "frame/m_common_data.h"
#include "sdk/card.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

alignas(32) u8 g_arena[2 * 1024 * 1024];
s64 g_writes = 0;

s32 count_writes(const char* call, s32, const char*, void*) {
    if (std::strncmp(call, "CARDWrite", 9) == 0) g_writes++;
    return 1;
}

void setup_once() {
    static bool done = false;
    if (done) return;
    done = true;
    char dir[] = "/tmp/bench_card_XXXXXX";
    if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
    card_fixture::fresh_town(g_arena, sizeof g_arena);
    PcCardFaults f{};
    f.before = count_writes;
    pc_card_set_faults(&f);
}

// Runs one save to its answer; the longest call in milliseconds.
double save_worst_ms() {
    double worst = 0;
    s32 answer = 25, slot = 0;
    for (int i = 0; i < 400 && answer == 25; i++) {
        const auto t0 = std::chrono::steady_clock::now();
        answer = mCD_SaveHome_bg(1, &slot);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        if (ms > worst) worst = ms;
    }
    return answer == 0 ? worst : -1;
}

void BM_FirstSave(benchmark::State& state) {
    setup_once();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove("save/card_a/PellavineIvra_MURA");
        Save_Get(card_save_flag) = 0;
        CARDInit();
        state.ResumeTiming();
        const double w = save_worst_ms();
        if (w < 0) {
            state.SkipWithError("the save failed");
            return;
        }
        if (w > worst) worst = w;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frame_budget_ms"] = 16.7;
}

void BM_UnchangedSave(benchmark::State& state) {
    setup_once();
    if (save_worst_ms() < 0) {
        state.SkipWithError("the first save failed");
        return;
    }
    double worst = 0;
    s64 writes = 0;
    s64 runs = 0;
    for (auto _ : state) {
        g_writes = 0;
        const double w = save_worst_ms();
        if (w < 0) {
            state.SkipWithError("the save failed");
            return;
        }
        if (w > worst) worst = w;
        writes += g_writes;
        runs++;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["frame_budget_ms"] = 16.7;
    // Each save stamps the clocks into the header: those sectors only.
    state.counters["bytes_written"] = runs ? static_cast<double>(writes) * 8192.0 / static_cast<double>(runs) : 0;
}

}  // namespace

BENCHMARK(BM_FirstSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_UnchangedSave)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
