// The channel engine's upkeep per audio frame: seven update passes (the
// framework sequencer's root callback and UpdateDSPchannelAll) with 64
// sounding channels and a busy track tree, as a share of the 17.5 ms of
// sound one frame lasts, beside the DSP mixer rendering the same 64 voices
// (the upkeep should cost less than the mixing).
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "sdk/ar.h"
#include "sdk/dsp.h"
#include "zaudio/zaudio.h"
#include "zaudio/zchannel.h"

namespace {

constexpr double kFrameSeconds = 560.0 / 32000.0;

// A root that opens eight children; each child plays three held notes with a
// volume move, releases them and starts over, every few ticks.
std::vector<u8> busy_sequence() {
    std::vector<u8> s;
    const u32 child = 8 * 5 + 6;
    for (u8 t = 0; t < 8; t++) s.insert(s.end(), {0xC1, t, 0x00, 0x00, static_cast<u8>(child)});
    const u32 loop = static_cast<u32>(s.size());
    s.insert(s.end(), {0x80, 0x10, 0xC7, 0x00, 0x00, static_cast<u8>(loop)});
    s.insert(s.end(), {0x9A, 0x00, 0x40, 0x04, 0x3C, 0x01, 0x64, 0x3E, 0x02, 0x64, 0x40, 0x03, 0x64, 0x80, 0x02,
                       0x81, 0x82, 0x83, 0x9A, 0x00, 0x7F, 0x04, 0x80, 0x01, 0xC7, 0x00, 0x00,
                       static_cast<u8>(child)});
    return s;
}

struct Engine {
    zcs_ held{};
    std::vector<u8> seq = busy_sequence();
    seqp_* root = nullptr;

    Engine() {
        ARInit(nullptr, 0);
        Zac_InitSinTable();
        DSP_InitBuffer();
        Bank_Init();
        Wavegroup_Init();
        Zac_ConnectTableInit();
        Zaq_Reset();
        Init_1shot(&held, 64);
        // 64 oscillator notes with envelopes hold every voice.
        for (int i = 0; i < 64; i++) Play_1shot_Osc(&held, 0xF0u << 8 | static_cast<u32>(40 + i % 40) << 16 | 100u << 24, 0);
        const s32 r = Zaq_SetSeqData(nullptr, seq.data(), static_cast<u32>(seq.size()), 0);
        root = rootseq[r];
        root->state = 1;
        root->ticks_per_callback = 1.0f;
        // The voice blocks render a real wave: 16-bit noise in ARAM.
        std::vector<u8> wave(16384);
        for (size_t i = 0; i < wave.size(); i++) wave[i] = static_cast<u8>(i * 2654435761u >> 13);
        std::memcpy(pc_aram_get_base() + 0x100000, wave.data(), wave.size());
        for (int v = 0; v < DSP_VOICES; v++) {
            DSPVoiceBlock* b = GetDspHandle(v);
            b->format = PC_DSP_FMT_PCM16;
            b->aram_addr = 0x100000 + static_cast<u32>(v) * 128;
            b->loop = 1;
            b->loop_end = 4000;
            b->end = 4000;
        }
    }
};

void BM_ChannelUpdatePasses(benchmark::State& state) {
    Engine e;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int pass = 0; pass < 7; pass++) {
            Zaq_RootCallback(e.root);
            UpdateDSPchannelAll();
        }
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_frame"] = elapsed / (static_cast<double>(state.iterations()) * kFrameSeconds);
}
BENCHMARK(BM_ChannelUpdatePasses);

void BM_DspMixerSameVoices(benchmark::State& state) {
    Engine e;
    static s16 out[7 * 160];
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pc_dsp_sync_frame(7, out, PC_DSP_MIXER_UNITY);
        for (int s = 0; s < 7; s++) pc_dsp_render_subframe();
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["share_of_frame"] = elapsed / (static_cast<double>(state.iterations()) * kFrameSeconds);
}
BENCHMARK(BM_DspMixerSameVoices);

}  // namespace

PI_BENCH_MAIN();
