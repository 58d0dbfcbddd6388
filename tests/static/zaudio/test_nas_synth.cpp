// The synthesis frame: the lists it builds for voices of every kind agree
// with the reference model, a one-shot that ends mid-update is padded with
// zeros and silenced for the rest of the frame, the list stays inside its
// buffer, and the wave DMA buffers' hits, loads and lifetimes.
#include "nas_model.h"
#include "zaudio/nas_delay.h"
#include "nas_sample.h"
#include "zaudio_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

using nas_test::Sample;

namespace {

class Synth : public zaudio_test::SynthFrame {};

}  // namespace

TEST_F(Synth, MemoryHoldsRegistersStatesAndDmaBuffersForEveryVoice) {
    ASSERT_EQ(AM.voice_count, 24);
    EXPECT_NE(AM.drv_rows, nullptr);
    EXPECT_NE(AM.synth_states, nullptr);
    for (s32 v = 0; v < 24; v++) EXPECT_EQ(nas_synth_state(v)->state_buffers, AM.voice_array[v].state_block);
    s32 k1 = 0, k2 = 0;
    nas_wave_dma_buffers(&k1, &k2);
    EXPECT_EQ(k1, 72);
    EXPECT_EQ(k2, 24);
    // With no voice on and the delay line off, each update clears, resamples
    // and saves.
    NA_DELAY[0].enabled = 0;
    EXPECT_EQ(build(), 12);
}

TEST_F(Synth, FrameListsAgreeWithTheReferenceModel) {
    // Voices of every path at once: a looping ADPCM sine with a filter and a
    // Haas delay, two-part pitch, a comb, surround and an inverted side; a
    // PCM8 one-shot that ends in the second update.
    Sample sine, low, pcm;
    nas_test::make_adpcm_sine(sine, 40, 12000.0, 6, -1);
    nas_test::make_adpcm_sine(low, 29, 9000.0, 4, -1);
    std::vector<u8> bytes(300);
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] = static_cast<u8>((i * 37) ^ 0x5A);
    nas_test::make_pcm8(pcm, bytes);
    alignas(16) static s16 lowpass[8] = {400, 1200, 2400, 3600, 3600, 2400, 1200, 400};
    nas_test::start_voice(0, sine, 0x7123, 3000, 1200);
    AM.voice_array[0].drv.filter = lowpass;
    AM.voice_array[0].drv.routing |= NAS_ROUTE_HAAS;
    AM.voice_array[0].drv.haas_left = 20;
    AM.voice_array[0].drv.reverb = 40;
    nas_test::start_voice(1, low, 0xA000, 2000, 2000, true);
    AM.voice_array[1].drv.comb_size = 32;
    AM.voice_array[1].drv.comb_gain = 0x3000;
    AM.voice_array[1].drv.flags |= NAS_DRV_INVERT_RIGHT;
    nas_test::start_voice(2, pcm, 0x8000, 4095, 100);
    AG.out_mode = 4;
    AM.voice_array[2].drv.surround = 30;
    nas_test::start_voice(3, sine, 0, 4095, 4095);  // pitch 0: silence
    for (s32 f = 0; f < 3; f++) {
        SCOPED_TRACE(f);
        if (f == 1) AM.voice_array[0].drv.haas_left = 40;  // the delay stretches
        nas_rsp_reset();  // the model starts each list from a fresh interpreter
        nas_test::Host host;
        host.view(heap.data(), heap.size());
        for (Sample* s : {&sine, &low, &pcm}) {
            host.view(s->data.data(), s->data.size());
            host.view(s->book, sizeof s->book);
            host.view(&s->loop, sizeof s->loop);
        }
        host.view(VELOCONV_TABLE, sizeof VELOCONV_TABLE);
        host.view(lowpass, sizeof lowpass);
        host.view(out, sizeof out);
        const s32 count = build();
        nas_test::expect_model_agrees(host, std::vector<NasCommand>(list.begin(), list.begin() + count));
        nas_test::free_finished_voices();
    }
    // The mix reached the output.
    s32 peak = 0;
    for (s16 v : out) peak = std::max(peak, std::abs(static_cast<s32>(v)));
    EXPECT_GT(peak, 500);
}

TEST_F(Synth, AOneShotEndingMidUpdateIsPaddedWithZerosAndSilencedForTheFrame) {
    // 250 samples at pitch 1.0: 200 in the first update, 50 in the second.
    Sample pcm;
    nas_test::make_pcm8(pcm, std::vector<u8>(250, 0x40));
    nas_test::start_voice(0, pcm, 0x8000, 4095, 4095);
    const s32 count = build();
    EXPECT_TRUE(AM.voice_array[0].drv.flags & NAS_DRV_FINISHED);
    EXPECT_TRUE(nas_drv_row(1)[0].flags & NAS_DRV_ENABLED);
    EXPECT_FALSE(nas_drv_row(2)[0].flags & NAS_DRV_ENABLED);
    EXPECT_FALSE(nas_drv_row(3)[0].flags & NAS_DRV_ENABLED);
    // Run update by update: after the second one the decoded run holds 50
    // samples of 0x4000 and then zeros up to the update's 200.
    s32 update_end[4], u = 0;
    for (s32 i = 0; i < count; i++)
        if ((list[i].w0 >> 24) == NAS_OP_SAVEBUFF && list[i].w1 >= reinterpret_cast<uintptr_t>(out) &&
            list[i].w1 < reinterpret_cast<uintptr_t>(out + DAC_SIZE))
            update_end[u++] = i + 1;
    ASSERT_EQ(u, 4);
    RspStart(list.data(), update_end[0]);
    s32 resample = -1;
    for (s32 i = update_end[0]; i < update_end[1]; i++)
        if ((list[i].w0 >> 24) == NAS_OP_RESAMPLE) resample = i;
    ASSERT_GE(resample, 0);
    RspStart(list.data() + update_end[0], resample - update_end[0]);
    const s32 in = static_cast<s32>(list[resample - 1].w0 & 0xFFFF);  // the SETBUFF before it
    for (s32 k = 0; k < 200; k++) EXPECT_EQ(nas_dmem()[in / 2 + k], k < 50 ? 0x4000 : 0) << k;
    RspStart(list.data() + resample, count - resample);
    // The last two updates hold no command for the voice and end in silence.
    for (s32 i = update_end[2]; i < count; i++) EXPECT_NE(list[i].w0 >> 24, NAS_OP_ENVMIXER);
    for (s32 i = 2 * 140 * 3 + 20; i < DAC_SIZE; i++) EXPECT_EQ(out[i], 0) << i;
    // The voice engine frees it: the next frame writes nothing for it.
    nas_test::free_finished_voices();
    const s32 after = build();
    for (s32 i = 0; i < after; i++) EXPECT_NE(list[i].w0 >> 24, NAS_OP_ENVMIXER) << i;
}

TEST_F(Synth, TheListNeverPassesItsBuffer) {
    // Every voice on a 16-sample loop at the highest pitch: each update needs
    // many decode chunks per voice, more than the list can hold.
    Sample tiny;
    nas_test::make_adpcm_sine(tiny, 16, 8000.0, 1, -1);
    alignas(16) static s16 filter[8] = {0, 0, 0, 0, 0, 0, 0, 0x7FF8};
    for (s32 v = 0; v < AM.voice_count; v++) {
        nas_test::start_voice(v, tiny, 0xFFFF, 2000, 2000, true);
        AM.voice_array[v].drv.filter = filter;
        AM.voice_array[v].drv.comb_size = 16;
        AM.voice_array[v].drv.comb_gain = 0x1000;
        AM.voice_array[v].drv.routing |= NAS_ROUTE_HAAS;
        AM.voice_array[v].drv.haas_right = 30;
    }
    const s32 before = nas_list_overflows();
    for (s32 f = 0; f < 2; f++) {
        const s32 count = build();
        EXPECT_LE(count, AM.list_capacity);
        // Every update still ends by handing its frames to the output.
        s32 saves = 0;
        for (s32 i = 0; i < count; i++)
            if ((list[i].w0 >> 24) == NAS_OP_FINAL) saves++;
        EXPECT_EQ(saves, 4);
        RspStart(list.data(), count);
    }
    EXPECT_GT(nas_list_overflows(), before);
}

TEST_F(Synth, WaveDmaBuffersHitLoadAndAge) {
    s32 n1 = 0, n2 = 0;
    NasWaveDmaBuf* b = nas_wave_dma_buffers(&n1, &n2);
    ASSERT_GT(n1, 2);
    u8 hint = 0;
    // A load: the buffer after the read position, 3 frames to live.
    u8* p = Nas_WaveDmaCallBack(0x1010, 100, 0, &hint, 2);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(b[hint].rom_address, 0x1000u);
    EXPECT_EQ(b[hint].ttl, 3);
    EXPECT_EQ(p, b[hint].buffer + 0x10);
    const u8 first = hint;
    struct Case {
        u64 address;
        s32 needed;
        bool same;  // served by the first buffer
        s32 ttl;
    } cases[] = {
        {0x1000 + 900, 100, true, 2},    // inside: a hit lives 2 frames
        {0x1000 + 1000, 100, false, 3},  // straddles the end: a new load
        {0x1018, 32, true, 2},           // same 32-byte region again
    };
    for (const Case& c : cases) {
        hint = first;
        u8* q = Nas_WaveDmaCallBack(c.address, c.needed, 0, &hint, 2);
        ASSERT_NE(q, nullptr);
        const s32 which = c.same ? first : hint;
        EXPECT_EQ(c.same, q >= b[first].buffer && q < b[first].buffer + b[first].size) << c.address;
        EXPECT_EQ(b[which].ttl, c.ttl) << c.address;
    }
    // A per-voice buffer (kind flag set) lives 32 frames on a hit.
    u8 slot = 0;
    ASSERT_NE(Nas_WaveDmaCallBack(0x8000, 64, 1, &slot, 2), nullptr);
    EXPECT_GE(slot, n1);
    ASSERT_NE(Nas_WaveDmaCallBack(0x8010, 64, 1, &slot, 2), nullptr);
    EXPECT_EQ(b[slot].ttl, 32);
    // Aging: after three frames the loaded buffers are free again and go to
    // the back of their ring.
    for (s32 f = 0; f < 3; f++) Nas_WaveDmaFrameWork();
    EXPECT_EQ(b[first].ttl, 0);
    EXPECT_EQ(AM.wave_dma_ring[0][static_cast<u8>(AM.wave_dma_write[0] - 1)] == first ||
                  AM.wave_dma_ring[0][static_cast<u8>(AM.wave_dma_write[0] - 2)] == first,
              true);
    EXPECT_EQ(b[slot].ttl, 29);
    // A request larger than any buffer gets none and takes nothing.
    const u8 read = AM.wave_dma_read[0];
    EXPECT_EQ(Nas_WaveDmaCallBack(0x20000, 2000, 0, &hint, 2), nullptr);
    EXPECT_EQ(AM.wave_dma_read[0], read);
}

TEST_F(Synth, AStreamedSampleIsPulledThroughTheDmaBuffers) {
    // The same sine once in main memory and once in ARAM (medium 2): both
    // voices must sound the same.
    ARInit(nullptr, 0);
    Sample ram, rom;
    nas_test::make_adpcm_sine(ram, 40, 10000.0, 20, -1);
    nas_test::make_adpcm_sine(rom, 40, 10000.0, 20, -1);
    const u32 at = 0x4000;
    std::memcpy(pc_aram_get_base() + GetVesmoRomTop() + at, rom.data.data(), rom.data.size());
    rom.info.word = (rom.info.word & ~(3u << 26)) | 2u << 26;
    rom.info.data = reinterpret_cast<u8*>(static_cast<uintptr_t>(at));
    std::vector<s16> heard[2];
    for (s32 which = 0; which < 2; which++) {
        nas_rsp_reset();
        nas_test::start_voice(0, which ? rom : ram, 0x6000, 4000, 4000);
        for (s32 f = 0; f < 3; f++) {
            frame();
            Nas_WaveDmaFrameWork();
            heard[which].insert(heard[which].end(), out, out + DAC_SIZE);
        }
        AM.voice_array[0].drv.flags = 0;
    }
    EXPECT_EQ(heard[0], heard[1]);
    s32 peak = 0;
    for (s16 v : heard[1]) peak = std::max(peak, std::abs(static_cast<s32>(v)));
    EXPECT_GT(peak, 5000);
}

TEST_F(Synth, SamplesFollowTheirWaveBankIntoMemoryAndBack) {
    static NasArcTable<NAS_SEQ_ENTRIES> seq{};
    static NasArcTable<NAS_BANK_ENTRIES> bank{};
    static NasArcTable<NAS_WAVE_ENTRIES> wave{};
    static NasArcTable<NAS_DATA_ENTRIES> data{};
    static u8 map[NAS_MAP_BYTES] = {};
    wave.head.count = 1;
    wave.entries[0] = {0x1000, 0x800, 2, 4, 0, 0, 0};
    bank.head.count = 1;
    bank.entries[0] = {0x4000, 0x100, 2, 2, 0x00FF, 0x0100, 2};
    testing::internal::CaptureStdout();
    nas_install_tables(&seq.head, &bank.head, &wave.head, &data.head, map, 1 << 20);
    testing::internal::GetCapturedStdout();
    static NasBankInfo info[NAS_BANK_IDS];
    info[0] = {};
    AM.bank_info = info;
    const u32 rom_medium = 2u << 26;
    NasWaveInfo in_rom{0x40 | rom_medium, reinterpret_cast<u8*>(uintptr_t{0x1100}), nullptr, nullptr};
    NasWaveInfo streamed{0x40 | rom_medium, reinterpret_cast<u8*>(uintptr_t{0x9000}), nullptr, nullptr};
    alignas(16) static u8 elsewhere[64];
    NasWaveInfo in_ram{0x40, elsewhere, nullptr, nullptr};
    NasInstrument ins{};
    ins.high_limit = 127;
    ins.normal = {&in_rom, 1.0f};
    NasInstrument* table[1] = {&ins};
    NasSound sounds[2] = {{&streamed, 1.0f}, {&in_ram, 1.0f}};
    info[0] = {1, 0, 0, 255, 2, table, nullptr, sounds};
    AM.bank_state[0] = 2;
    ASSERT_NE(Nas_SzHeapAlloc(1, 0x100, 1, 0), nullptr);  // the bank in its cache
    // The wave bank is not in a size heap yet: nothing moves.
    EntryWave(0);
    EXPECT_EQ(in_rom.data, reinterpret_cast<u8*>(uintptr_t{0x1100}));
    // Its copy arrives: the samples inside its ROM range move into the copy.
    alignas(32) static u8 copy[0x800];
    AM.cache[2].stay[0] = {copy, 0x800, 0};
    AM.cache[2].stay_count = 1;
    ASSERT_EQ(Nas_SzCacheCheck(2, 2, 0), copy);
    EntryWave(0);
    EXPECT_EQ(in_rom.data, copy + 0x100);
    EXPECT_EQ(nas_wave_medium(in_rom.word), 0u);
    EXPECT_EQ(streamed.data, reinterpret_cast<u8*>(uintptr_t{0x9000})) << "outside the wave bank";
    EXPECT_EQ(in_ram.data, elsewhere) << "already in memory";
    // It leaves: back to the ROM with the wave bank's medium; the streamed
    // sample is not touched.
    DirtyWave(0);
    EXPECT_EQ(in_rom.data, reinterpret_cast<u8*>(uintptr_t{0x1100}));
    EXPECT_EQ(nas_wave_medium(in_rom.word), 2u);
    EXPECT_EQ(nas_wave_medium(streamed.word), 2u);
    EXPECT_EQ(in_ram.data, elsewhere);
    AM.cache[2].stay_count = 0;
}

TEST_F(Synth, RebuildingMemoryPointsSlotSamplesBackToTheirSource) {
    static NasBankInfo info[NAS_BANK_IDS];
    info[0] = {};
    AM.bank_info = info;
    Nas_Init_Single(4096, 4096);
    u8* slot = Nas_Alloc_Single(64, 0, 0x1100, 2, 1);
    ASSERT_NE(slot, nullptr);
    NasWaveInfo w{0x40, slot, nullptr, nullptr};  // copied into the slot, medium 0
    NasInstrument ins{};
    ins.high_limit = 127;
    ins.normal = {&w, 1.0f};
    NasInstrument* table[1] = {&ins};
    info[0] = {1, 0, 0, 255, 0, table, nullptr, nullptr};
    AM.bank_state[0] = 2;
    ASSERT_NE(Nas_SzHeapAlloc(1, 0x100, 1, 0), nullptr);
    testing::internal::CaptureStdout();
    __Nas_MemoryReconfig();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.data, reinterpret_cast<u8*>(uintptr_t{0x1100}));
    EXPECT_EQ(nas_wave_medium(w.word), 2u);
}

TEST_F(Synth, AHeapWithoutRoomLeavesTheEngineSilent) {
    // Memory too small for the voices' registers and buffers: frames still
    // build and run, and hand over silence.
    std::vector<u8> small(AGC.fixed_size + 0x30000);
    AM = NasMemory{};
    AM.heap = small.data();
    AM.heap_size = static_cast<u32>(small.size());
    testing::internal::CaptureStdout();
    Nas_SzHeapReset(AGC.fixed_size + 1024);
    __Nas_MemoryReconfig();
    testing::internal::GetCapturedStdout();
    Sample sine;
    nas_test::make_adpcm_sine(sine, 40, 12000.0, 5, -1);
    for (s32 v = 0; v < AM.voice_count; v++) nas_test::start_voice(v, sine, 0x8000, 4095, 4095);
    std::fill(std::begin(out), std::end(out), 1);
    frame();
    Nas_WaveDmaFrameWork();
    for (s16 v : out) ASSERT_EQ(v, 0);
    AM = NasMemory{};
}

TEST_F(Synth, SampleRecordsThatDoNotFitTheirDataPlaySafely) {
    struct Case {
        const char* what;
        u32 codec;
        u32 loop_start, loop_end;
        s32 loop_count;
        bool finished;  // after three frames
        bool heard;
    } cases[] = {
        {"loop end past the data: cut to the data, still looping", 0, 0, 100000, -1, false, true},
        {"loop start past the loop end: plays once", 0, 5000, 80, -1, true, true},
        {"codec without a decoder: silence", 7, 0, 80, -1, false, false},
        {"callback codec, no callback: ends at once", 4, 0, 80, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nas_rsp_reset();
        Sample s;
        nas_test::make_adpcm_sine(s, 40, 12000.0, 5, c.loop_count);
        s.info.word = (s.info.word & ~(7u << 28)) | c.codec << 28;
        s.loop.start = c.loop_start;
        s.loop.end = c.loop_end;
        nas_test::start_voice(0, s, 0xC000, 4095, 4095);
        s32 peak = 0;
        for (s32 f = 0; f < 3; f++) {
            frame();
            for (s16 v : out) peak = std::max(peak, std::abs(static_cast<s32>(v)));
        }
        EXPECT_EQ((AM.voice_array[0].drv.flags & NAS_DRV_FINISHED) != 0, c.finished);
        EXPECT_EQ(peak > 1000, c.heard) << peak;
        AM.voice_array[0].drv.flags = 0;
    }
}
