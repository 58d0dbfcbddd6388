// A busy sequence through whole audio frames: 16 sub-tracks whose notes
// keep 24 voices of a looping ADPCM instrument sounding, with the hall reverb
// on. Milliseconds per audio frame and the share of its 17.5 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "pc_audio.h"
#include "zaudio/nas_delay.h"
#include "zaudio/nas_player.h"
#include "nas_noise_sample.h"

namespace {

constexpr double kFrameSeconds = 560.0 / 32000.0;

struct Busy {
    std::vector<u8> heap = std::vector<u8>(AGC.heap_size);
    NasNoiseSample sample;
    std::vector<u8> seq = std::vector<u8>(0x200, 0xFF);
    NasInstrument inst = {};
    std::vector<NasCommand> list = std::vector<NasCommand>(PC_TASK_BUF_COMMANDS);
    s16 out[DAC_SIZE] = {};

    Busy() {
        AM = NasMemory{};
        AM.heap = heap.data();
        AM.heap_size = static_cast<u32>(heap.size());
        Nas_SzHeapReset(AGC.fixed_size + 1024);
        __Nas_MemoryReconfig();
        nas_rsp_reset();
        inst.loaded = 1;
        inst.low_limit = 0;
        inst.high_limit = 127;
        inst.envelope = DEFAULT_ENV;
        inst.normal = {&sample.info, 1.0f};
        inst.low = inst.high = inst.normal;
        // Group: open sub-tracks 0-15 at 0x100, then wait for ever. Each
        // sub-track: reverb 127, note tracks 0 and 1 at 0x140 and 0x150.
        // Note tracks: notes of 6 ticks with a gate of 255, for ever.
        u8* g = seq.data();
        s32 at = 0;
        g[at++] = 0xD7, g[at++] = 0xFF, g[at++] = 0xFF;
        for (s32 s = 0; s < 16; s++) g[at++] = static_cast<u8>(0x90 | s), g[at++] = 0x01, g[at++] = 0x00;
        const s32 wait = at;
        g[at++] = 0xFD, g[at++] = 0x7F, g[at++] = 0xFB, g[at++] = 0x00, g[at++] = static_cast<u8>(wait);
        const u8 sub[] = {0xD4, 0x7F, 0x88, 0x01, 0x40, 0x89, 0x01, 0x50, 0xFD, 0x7F, 0xF4, 0xFC};
        std::memcpy(g + 0x100, sub, sizeof sub);
        const u8 a[] = {0xC3, 6, 0xC9, 255, 0xF8, 0, 0x70, 0x74, 0x77, 0x7C, 0xF7, 0xFF};
        const u8 b[] = {0xC3, 9, 0xC9, 255, 0xF8, 0, 0x63, 0x67, 0x6A, 0xF7, 0xFF};
        std::memcpy(g + 0x140, a, sizeof a);
        std::memcpy(g + 0x150, b, sizeof b);
        group_* grp = &AG.groups[0];
        Nas_InitMySeq(grp);
        grp->seq_no = grp->bank = 255;
        grp->seq_base = seq.data();
        grp->seq_size = static_cast<u32>(seq.size());
        grp->seq_cursor = seq.data();
        grp->flags |= 1;
        for (sub_* s : grp->subs) {
            s->kind = 2;
            s->instrument = &inst;
            s->flags |= 0x10;
        }
    }
    ~Busy() {
        Nas_ReleaseGroup(&AG.groups[0]);
        AM = NasMemory{};
    }
    void frame() {
        s32 count = 0;
        Nas_smzAudioFrame(list.data(), &count, out, ZAC_FRAMESAMPLES);
        RspStart(list.data(), count);
    }
};

void BM_BusySequenceFrame(benchmark::State& state) {
    Busy busy;
    for (s32 i = 0; i < 8; i++) busy.frame();  // every sub-track playing
    s32 sounding = 0;
    for (s32 v = 0; v < AM.voice_count; v++) sounding += (AM.voice_array[v].drv.flags & NAS_DRV_ENABLED) ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        busy.frame();
        benchmark::DoNotOptimize(busy.out);
        benchmark::ClobberMemory();
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double per_frame = elapsed / static_cast<double>(state.iterations());
    state.counters["ms_per_frame"] = per_frame * 1000.0;
    state.counters["share_of_real_time"] = per_frame / kFrameSeconds;
    state.counters["voices_sounding"] = sounding;
}
BENCHMARK(BM_BusySequenceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
