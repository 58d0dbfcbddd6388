// Console texture decoding throughput per format, next to memcpy of the same
// source bytes in the same run: the memcpy figure is the ceiling a decoder
// could reach, so the ratio is what matters across machines.
//
// Each benchmark decodes a 256 x 256 texture of pseudo-random data (a
// typical large game texture) into RGBA8; bytes per second count the source
// bytes read.
#include <benchmark/benchmark.h>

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

void BM_Decode(benchmark::State& state) {
    const s32 format = static_cast<s32>(state.range(0));
    const std::vector<u8> src = source(format);
    std::vector<u8> palette(256 * 4);
    for (size_t i = 0; i < palette.size(); i++) palette[i] = static_cast<u8>(i * 7);
    std::vector<u8> out(static_cast<size_t>(kSize) * kSize * 4);
    for (auto _ : state) {
        pc_gx_tex_decode(src.data(), src.size(), kSize, kSize, format, palette.data(), out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
}

void BM_Memcpy(benchmark::State& state) {
    const s32 format = static_cast<s32>(state.range(0));
    const std::vector<u8> src = source(format);
    std::vector<u8> out(src.size());
    for (auto _ : state) {
        std::memcpy(out.data(), src.data(), src.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(src.size()));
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
BENCHMARK(BM_Memcpy) PI_FORMATS;
BENCHMARK(BM_BuildPalette);

}  // namespace

BENCHMARK_MAIN();
