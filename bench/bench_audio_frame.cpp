// The audio frame's cost. pc_audio_process_frame with 64 playing DSP voices
// and a mode-3 mix callback, as a share of the 17.5 ms of sound one frame
// lasts, beside the DSP mixer alone over the same voices; and the game
// side's Na_GameFrame with every slot busy, in microseconds against the
// 16.7 ms game frame (it should stay far below 0.1 ms).
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "pc_audio.h"
#include "pc_audio_engine.h"
#include "pc_audio_internal.h"
#include "pc_main.h"
#include "sdk/ar.h"
#include "sdk/dsp.h"
#include "zaudio/sound.h"
#include "zaudio/zaudio.h"

DSPVoiceBlock* GetDspHandle(s32 index);

namespace {

constexpr double kFrameSeconds = 560.0 / 32000.0;

// 64 looping voices over the four wave formats with pitches 0.5-2.0, each
// heard on both main buses.
void program_voices(DSPVoiceBlock* blocks) {
    std::mt19937 rng(7);
    std::vector<u8> wave(64 * 1024);
    for (u8& b : wave) b = static_cast<u8>(rng());
    const u32 at = 0x100000;
    memcpy(pc_aram_get_base() + at, wave.data(), wave.size());
    const u16 formats[4] = {PC_DSP_FMT_ADPCM4, PC_DSP_FMT_ADPCM2, PC_DSP_FMT_PCM16, PC_DSP_FMT_PCM8};
    for (int v = 0; v < PC_DSP_VOICES; v++) {
        DSPVoiceBlock& b = blocks[v];
        memset(&b, 0, sizeof b);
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
        b.playing = 1;
    }
}

s16 g_tone[1120];
s16* tone_callback(s32) { return g_tone; }

void start_library(void) {
    static std::vector<u8> heap(0xD0000);
    g_pc_deterministic = 1;
    pc_audio_shutdown();
    pc_zaudio_reset();
    ARInit(nullptr, 0);
    Zac_Start(heap.data(), static_cast<u32>(heap.size()), 0);
    for (int i = 0; i < 1120; i++) g_tone[i] = static_cast<s16>(8000 * std::sin(i * 0.2));
    Zac_RegisterMixcallback(tone_callback, 3);
}

void BM_AudioProcessFrame(benchmark::State& state) {
    start_library();
    DSPVoiceBlock* blocks = GetDspHandle(0);
    program_voices(blocks);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pc_audio_process_frame();
        pc_audio_ring_set_positions(0, 0);
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_real_time"] = elapsed / (static_cast<double>(state.iterations()) * kFrameSeconds);
    pc_audio_shutdown();
}
BENCHMARK(BM_AudioProcessFrame)->Unit(benchmark::kMicrosecond);

void BM_DspMixerAlone(benchmark::State& state) {
    start_library();
    DSPVoiceBlock* blocks = GetDspHandle(0);
    program_voices(blocks);
    std::vector<s16> out(7 * 160);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pc_dsp_sync_frame(7, out.data(), DSP_MIXERLEVEL);
        for (int i = 0; i < 7; i++) pc_dsp_render_subframe();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_real_time"] = elapsed / (static_cast<double>(state.iterations()) * kFrameSeconds);
    pc_audio_shutdown();
}
BENCHMARK(BM_DspMixerAlone)->Unit(benchmark::kMicrosecond);

void BM_GameFrameAllSlotsBusy(benchmark::State& state) {
    pc_audio_mq_init();
    AG = AG_{};
    Nap_AudioPortInit();
    AUDIO_SYSTEM_READY = 1;
    Sou_InitAudio();
    sou_VesmoBootCheck_ok = 3;
    sou_scene_mode = 2;
    const auto start = std::chrono::steady_clock::now();
    u32 n = 0;
    for (auto _ : state) {
        // Every trigger slot, level slot and positional slot in use.
        for (int i = 0; i < 6; i++) Sou_TrgStart(static_cast<u16>(1 + (n + i) % 90), 63, 0, 1.0f, 1.0f, 1.0f, 0.0f);
        for (int k = 0; k < 6; k++) Sou_LevStart(k, static_cast<u8>(10 + k));
        for (s32 id = 1; id <= 6; id++) Na_OngenPos(id, static_cast<u8>(20 + id), static_cast<u16>(id * 5000), 100.0f);
        Na_GameFrame();
        // The audio side takes the batch at once.
        u64 m;
        while (Z_osRecvMesg(&AG.port_queue, &m, Z_OS_MESG_NOBLOCK) == 0) {
        }
        AG.run_index = AG.send_index;
        n++;
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_game_frame"] = elapsed / (static_cast<double>(state.iterations()) / 60.0);
}
BENCHMARK(BM_GameFrameAllSlotsBusy)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
