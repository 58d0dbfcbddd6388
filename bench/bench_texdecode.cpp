// Console texture decoding throughput per format, next to memcpy of the
// decoded output in the same run: the memcpy figure is the ceiling a decoder
// could reach, so the ratio is what matters across machines.
//
// Each benchmark decodes a 256 x 256 texture of pseudo-random data (a
// typical large game texture) into RGBA8. Bytes per second count the RGBA
// bytes written, so formats of every texel size compare; "of_memcpy" is the
// decoder's rate as a share of memcpy's over the same output size, measured
// just before it.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "pc_gx_texture.h"

namespace {

constexpr s32 kSize = 256;

std::vector<u8> source(s32 format) {
    std::vector<u8> src(pc_gx_tex_tiled_size(format, kSize, kSize));
    std::mt19937 rng(static_cast<unsigned>(format) + 1);
    for (u8& b : src) b = static_cast<u8>(rng());
    return src;
}

constexpr size_t kOut = static_cast<size_t>(kSize) * kSize * 4;

// memcpy of the output size in bytes per second: the best of a few timed
// rounds, so one interruption does not lower the ceiling.
double memcpy_rate() {
    std::vector<u8> a(kOut, 1), b(kOut);
    double best = 0;
    for (int round = 0; round < 9; round++) {
        const auto t0 = std::chrono::steady_clock::now();
        constexpr int kReps = 200;
        for (int i = 0; i < kReps; i++) {
            std::memcpy(b.data(), a.data(), kOut);
            benchmark::DoNotOptimize(b.data());
            benchmark::ClobberMemory();
        }
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        best = std::max(best, kReps * static_cast<double>(kOut) / s);
    }
    return best;
}

void BM_Decode(benchmark::State& state) {
    const s32 format = static_cast<s32>(state.range(0));
    const std::vector<u8> src = source(format);
    std::vector<u8> palette(256 * 4);
    for (size_t i = 0; i < palette.size(); i++) palette[i] = static_cast<u8>(i * 7);
    std::vector<u8> out(kOut);
    const double ceiling = memcpy_rate();
    for (auto _ : state) {
        pc_gx_tex_decode(src.data(), src.size(), kSize, kSize, format, palette.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double written = static_cast<double>(state.iterations()) * static_cast<double>(kOut);
    state.SetBytesProcessed(static_cast<int64_t>(written));
    // A rate counter divides by the elapsed time: written / ceiling / time is
    // the decoder's bytes per second over memcpy's.
    state.counters["of_memcpy"] = benchmark::Counter(written / ceiling, benchmark::Counter::kIsRate);
}

void BM_Memcpy(benchmark::State& state) {
    std::vector<u8> in(kOut, 1), out(kOut);
    for (auto _ : state) {
        std::memcpy(out.data(), in.data(), kOut);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kOut));
}

void BM_BuildPalette(benchmark::State& state) {
    std::vector<u8> data(512);
    for (size_t i = 0; i < data.size(); i++) data[i] = static_cast<u8>(i * 13);
    u8 out[256 * 4];
    for (auto _ : state) {
        pc_gx_tex_build_palette(data.data(), data.size(), GX_TL_RGB5A3, 256, 1, out);
        benchmark::DoNotOptimize(out);
    }
}

// Arguments: GX texture formats I4, I8, IA4, IA8, RGB565, RGB5A3, RGBA8, CI4, CI8, CMPR.
#define PI_FORMATS ->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Arg(5)->Arg(6)->Arg(8)->Arg(9)->Arg(14)
BENCHMARK(BM_Decode) PI_FORMATS;
BENCHMARK(BM_Memcpy);
BENCHMARK(BM_BuildPalette);

}  // namespace

PI_BENCH_MAIN();
