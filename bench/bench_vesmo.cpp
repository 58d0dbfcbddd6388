// The sequence engine's mixing cost: one audio frame of 24 looping ADPCM
// voices at pitches 0.5-1.9 (every third filtered), its command list built
// and interpreted, in milliseconds and as a share of the 17.5 ms of sound the
// frame lasts (it should stay below 1 ms), with the nanoseconds per engine
// sample per voice; beside it the DSP mixer rendering 64 voices.
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "pc_audio.h"
#include "pc_audio_engine.h"
#include "pc_audio_internal.h"
#include "pc_main.h"
#include "sdk/ar.h"
#include "sdk/dsp.h"
#include "zaudio/nas_synth.h"
#include "zaudio/zaudio.h"
#include "nas_voice_frame.h"

DSPVoiceBlock* GetDspHandle(s32 index);

namespace {

void BM_SequenceEngineFrame24Voices(benchmark::State& state) { nas_measure_plain_24_voice_frame(state); }
BENCHMARK(BM_SequenceEngineFrame24Voices)->Unit(benchmark::kMicrosecond);

void BM_DspMixer64Voices(benchmark::State& state) {
    static std::vector<u8> heap(0xD0000);
    g_pc_deterministic = 1;
    pc_audio_shutdown();
    pc_zaudio_reset();
    ARInit(nullptr, 0);
    Zac_Start(heap.data(), static_cast<u32>(heap.size()), 0);
    std::mt19937 rng(7);
    const u32 at = 0x100000;
    for (u32 i = 0; i < 64 * 1024; i++) pc_aram_get_base()[at + i] = static_cast<u8>(rng());
    for (int v = 0; v < PC_DSP_VOICES; v++) {
        DSPVoiceBlock& b = *GetDspHandle(v);
        std::memset(&b, 0, sizeof b);
        b.restart = 1;
        b.format = PC_DSP_FMT_ADPCM4;
        b.pitch = static_cast<u16>(0x800 + (v * 97) % 0x1800);
        b.aram_addr = at + static_cast<u32>(v) * 512;
        b.loop = 1;
        b.loop_start = 64;
        b.loop_end = 8000;
        b.end = 8000;
        b.mixer[0] = {PC_DSP_BUS_LEFT_A, 0x3000, 0x1000, 0};
        b.mixer[1] = {PC_DSP_BUS_RIGHT_A, 0x1000, 0x3000, 0};
        b.playing = 1;
    }
    std::vector<s16> out(7 * 160);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pc_dsp_sync_frame(7, out.data(), DSP_MIXERLEVEL);
        for (int i = 0; i < 7; i++) pc_dsp_render_subframe();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_real_time"] = elapsed / (static_cast<double>(state.iterations()) * kNasFrameSeconds);
    pc_audio_shutdown();
}
BENCHMARK(BM_DspMixer64Voices)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
