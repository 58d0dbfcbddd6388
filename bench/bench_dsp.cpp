// The DSP voice mixer's cost: one audio frame (7 sub-frames, 560 stereo
// samples, 17.5 ms of sound) with all 64 voices playing, as a share of the
// real time that frame lasts. A share of 0.05 means mixing takes 5% of one
// core while the sound plays; the producer thread must stay well below 1.
//
// Voices are spread over the four wave formats with pitches from 0.5 to 2.0,
// looping, each connected to both heard buses with a volume ramp running.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "sdk/ar.h"
#include "sdk/dsp.h"

namespace {

constexpr int kSubframes = 7;
constexpr double kFrameSeconds = kSubframes * 80.0 / 32000.0;

u32 pack(s16 hi, s16 lo) { return static_cast<u32>(static_cast<u16>(hi)) << 16 | static_cast<u16>(lo); }

struct Setup {
    DSPVoiceBlock blocks[PC_DSP_VOICES];
    u32 res[128];
    u32 afc[16];
};

void prepare(Setup& s, int voices) {
    ARInit(nullptr, 0);
    std::mt19937 rng(7);
    std::vector<u8> wave(64 * 1024);
    for (u8& b : wave) b = static_cast<u8>(rng());
    const u32 at = ARAlloc(static_cast<u32>(wave.size()));
    ARStartDMA(ARAM_DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(wave.data()), at, static_cast<u32>(wave.size()));

    // A smooth 4-tap filter (taps summing to about 32768) and the usual
    // predictor pairs.
    for (int p = 0; p < 64; p++) {
        const s16 a = static_cast<s16>(3000 - p * 40), d = static_cast<s16>(400 + p * 40);
        s.res[2 * p] = pack(a, static_cast<s16>(26000 - p * 10));
        s.res[2 * p + 1] = pack(static_cast<s16>(3368 + p * 10), d);
    }
    const s16 pairs[32] = {0,    0,     2048, 0,     0,    2048,  1024, 1024,  4096,  -2048, 3584,
                           -1536, 3072, -1024, 4608, -2560, 4200, -2248, 4800, -2300, 5120,  -3072,
                           2048, -2048, 1024, -1024, -1024, 1024, -1024, 0,    -2048, 0};
    for (int i = 0; i < 16; i++) s.afc[i] = pack(pairs[2 * i], pairs[2 * i + 1]);

    memset(s.blocks, 0, sizeof s.blocks);
    const u16 formats[4] = {PC_DSP_FMT_ADPCM4, PC_DSP_FMT_ADPCM2, PC_DSP_FMT_PCM16, PC_DSP_FMT_PCM8};
    for (int v = 0; v < voices; v++) {
        DSPVoiceBlock& b = s.blocks[v];
        b.playing = 1;
        b.restart = 1;
        b.format = formats[v % 4];
        b.pitch = static_cast<u16>(0x800 + (v * 97) % 0x1800);
        b.aram_addr = at + static_cast<u32>(v) * 512;
        b.loop = 1;
        b.loop_start = 64;
        b.loop_end = 8000;
        b.end = 8000;
        b.mixer[0] = {PC_DSP_BUS_LEFT_A, 0x3000, 0x1000, 0};
        b.mixer[1] = {PC_DSP_BUS_RIGHT_A, 0x1000, 0x3000, 0};
    }
    pc_dsp_setup_table(s.blocks, s.res, s.afc);
}

void BM_MixAudioFrame(benchmark::State& state) {
    static Setup s;
    prepare(s, static_cast<int>(state.range(0)));
    std::vector<s16> out(kSubframes * 160);
    int n = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Keep the volumes moving so every frame ramps.
        for (DSPVoiceBlock& b : s.blocks) {
            b.mixer[0].target_volume = static_cast<u16>(0x1000 + (n & 0xFFF));
            b.mixer[1].target_volume = static_cast<u16>(0x3000 - (n & 0xFFF));
        }
        n += 97;
        pc_dsp_sync_frame(kSubframes, out.data(), 16384);
        for (int i = 0; i < kSubframes; i++) pc_dsp_render_subframe();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    // Elapsed time divided by the duration of the sound mixed.
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_real_time"] = elapsed / (static_cast<double>(state.iterations()) * kFrameSeconds);
}
BENCHMARK(BM_MixAudioFrame)->Arg(64)->Arg(16)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
