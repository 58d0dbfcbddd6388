// A new town: the random generator's time per town over 1,000 seeds (mean,
// worst and draws per town), beside one shell-spreading frame on a town
// laid out by the terrain tests' field builder. The combination table comes
// from the fixture builder the generator's tests use.
#include "data_objects.h"
#include "field_builder.h"
#include "m_common_data.h"
#include "m_field_shell.h"
#include "m_random_field.h"
#include "libcq/qrand.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds the fixture table once and installs it as the disc's table.
s32 install_table() {
    static s32 count = -1;
    if (count >= 0) return count;
    char dir[] = "/tmp/bench_town_XXXXXX";
    if (mkdtemp(dir) == nullptr) return count = 0;
    const std::string cmd = std::string("python3 '") + PI_SOURCE_DIR + "/tools/make_field_data.py' '" + dir + "'";
    if (std::system(cmd.c_str()) != 0) return count = 0;
    std::ifstream in(std::string(dir) + "/town_combi.bin", std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::system((std::string("rm -rf '") + dir + "'").c_str());
    if (bytes.empty() || bytes.size() > sizeof(data_combi_table)) return count = 0;
    std::memcpy(data_combi_table, bytes.data(), bytes.size());
    count = static_cast<s32>(bytes.size() / 6);
    const u8 be[4] = {u8(count >> 24), u8(count >> 16), u8(count >> 8), u8(count)};
    std::memcpy(data_combi_table_number, be, 4);
    return count;
}

void BM_RandomTown(benchmark::State& state) {
    const s32 count = install_table();
    if (count == 0) {
        state.SkipWithError("no combination table");
        return;
    }
    double worst_ms = 0.0, total_ms = 0.0;
    u64 towns = 0, draws = 0;
    u32 i = 0;
    for (auto _ : state) {
        sqrand((i++ % 1000 + 1) * 2654435761u);
        u16 words[70];
        const u32 before = mRF_GetRandomDrawCount();
        const auto t0 = std::chrono::steady_clock::now();
        mRF_MakeRandomField(words, data_combi_table, count, nullptr);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(words);
        draws += mRF_GetRandomDrawCount() - before;
        total_ms += ms;
        if (ms > worst_ms) worst_ms = ms;
        towns++;
    }
    state.counters["mean_ms"] = total_ms / (double)towns;
    state.counters["worst_ms"] = worst_ms;
    state.counters["draws_per_town"] = (double)draws / (double)towns;
}
BENCHMARK(BM_RandomTown)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The frame that spreads a full reserve (20) over seven empty beaches.
void BM_ShellFrame(benchmark::State& state) {
    terrain_test::FieldBuilder field(7, 10);
    std::vector<u16> rows(70 * 16, 0);
    const s32 beach[7][2] = {{1, 6}, {2, 6}, {3, 6}, {4, 6}, {5, 6}, {4, 8}, {5, 8}};
    for (s32 i = 0; i < 70; i++) field.info().block_info[i].deposit_top = &rows[i * 16];
    for (const auto& b : beach)
        for (s32 ux = 0; ux < 16; ux++) field.set(b[0] * 16 + ux, b[1] * 16 + 8, terrain_test::flat(11, 0));
    Save_Get(scene_no) = 7;
    const xyz_t pos = {100.0f, 0.0f, 100.0f};
    for (auto _ : state) {
        state.PauseTiming();
        for (const auto& b : beach) std::memset(field.block_info(b[0], b[1]).fg_top, 0, 512);
        mFI_SetFirstSetShell();
        state.ResumeTiming();
        mFI_SetShell(pos);
    }
    Save_Get(scene_no) = 0;
}
BENCHMARK(BM_ShellFrame);

}  // namespace

BENCHMARK_MAIN();
