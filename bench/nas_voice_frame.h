// The sequence engine's plain audio frame: 24 looping ADPCM voices at pitches
// 0.5-1.9 (every third filtered), its command list built and interpreted,
// with no sequence driving them. Shared by the engine's and the music
// players' benchmarks so that both report the same figure the same way.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "nas_noise_sample.h"
#include "zaudio/nas_engine.h"
#include "zaudio/nas_synth.h"
#include "zaudio/zaudio.h"

// One audio frame lasts 560 samples at 32 kHz.
constexpr double kNasFrameSeconds = 560.0 / 32000.0;

// The engine's own memory over a heap of the game's size, carved as the
// engine's start does, and one audio frame built and interpreted at a time.
struct NasEngineFrame {
    std::vector<u8> heap = std::vector<u8>(AGC.heap_size);
    std::vector<NasCommand> list = std::vector<NasCommand>(PC_TASK_BUF_COMMANDS);
    s16 out[DAC_SIZE] = {};

    NasEngineFrame() {
        AM = NasMemory{};
        AM.heap = heap.data();
        AM.heap_size = static_cast<u32>(heap.size());
        Nas_SzHeapReset(AGC.fixed_size + 1024);
        __Nas_MemoryReconfig();
        nas_rsp_reset();
    }
    ~NasEngineFrame() { AM = NasMemory{}; }
    NasEngineFrame(const NasEngineFrame&) = delete;
    NasEngineFrame& operator=(const NasEngineFrame&) = delete;
    void frame() {
        s32 count = 0;
        Nas_smzAudioFrame(list.data(), &count, out, ZAC_FRAMESAMPLES);
        RspStart(list.data(), count);
    }
};

// The engine's frame with every voice playing the noise sample.
struct NasVoices24 : NasEngineFrame {
    NasNoiseSample sample;
    alignas(16) s16 filter[8] = {400, 1200, 2400, 3600, 3600, 2400, 1200, 400};
    NasWaveRef ref = {};

    NasVoices24() {
        ref = {&sample.info, 1.0f};
        for (s32 v = 0; v < AM.voice_count; v++) {
            NasVoice& voice = AM.voice_array[v];
            voice.drv = NasDrvReg{};
            voice.drv.flags = NAS_DRV_ENABLED | NAS_DRV_RESTART;
            voice.drv.pitch = static_cast<u16>(0x4000 + v * (0xF333 - 0x4000) / 23);  // 0.5 to 1.9
            voice.drv.target_left = static_cast<u16>(1000 + 100 * v);
            voice.drv.target_right = static_cast<u16>(3400 - 100 * v);
            voice.drv.reverb = static_cast<u8>(v * 5);
            voice.drv.sound = &ref;
            voice.drv.surround = 255;
            voice.drv.filter = v % 3 == 0 ? filter : nullptr;
        }
    }
};

// Milliseconds per audio frame and its share of the frame's 17.5 ms, from the
// wall time the state's iterations took.
inline void nas_report_frame_cost(benchmark::State& state, double elapsed_seconds) {
    const double per_frame = elapsed_seconds / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = per_frame * 1000.0;
    state.counters["share_of_real_time"] = per_frame / kNasFrameSeconds;
}

// Times the plain 24-voice frame; also gives the nanoseconds per engine sample
// per voice.
inline void nas_measure_plain_24_voice_frame(benchmark::State& state) {
    NasVoices24 voices;
    voices.frame();  // past the restart
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        voices.frame();
        benchmark::DoNotOptimize(voices.out);
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    nas_report_frame_cost(state, elapsed);
    state.counters["ns_per_sample_per_voice"] =
        elapsed * 1e9 / (static_cast<double>(state.iterations()) * 800.0 * AM.voice_count);
}
