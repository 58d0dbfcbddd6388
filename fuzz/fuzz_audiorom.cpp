// Fuzzed bank images and sample records through the bank load, the
// native-record conversion and one synthesis frame of the sequence engine.
#include "zaudio/nas_synth.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {
NasArcTable<NAS_SEQ_ENTRIES> seq;
NasArcTable<NAS_BANK_ENTRIES> bank;
NasArcTable<NAS_WAVE_ENTRIES> wave;
NasArcTable<NAS_DATA_ENTRIES> sections;
u8 map[NAS_MAP_BYTES];
NasBankInfo info[NAS_BANK_IDS];
// A wave bank's copy sits in a heap block rounded up to 32 bytes; the last
// partial frame of an 8-bit sample may be read whole from it.
u8 wave_data[2][4096 + 32];
std::vector<u8> engine_heap;
std::vector<NasCommand> list(PC_TASK_BUF_COMMANDS);
s16 out[DAC_SIZE];

// Engine memory once; the voices and interpreter start silent for each input.
void engine_memory() {
    if (engine_heap.empty()) {
        engine_heap.resize(AGC.heap_size);
        NasBankInfo* keep = AM.bank_info;
        AM.heap = engine_heap.data();
        AM.heap_size = static_cast<u32>(engine_heap.size());
        Nas_SzHeapReset(AGC.fixed_size + 1024);
        __Nas_MemoryReconfig();
        AM.bank_info = keep;
    }
    for (s32 v = 0; v < AM.voice_count; v++) AM.voice_array[v].drv = NasDrvReg{};
    nas_rsp_reset();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 65536) return 0;
    seq.head.count = 1;
    seq.entries[0] = {0, 32, 2, 2, 0, 0, 0};
    bank.head.count = 1;
    wave.head.count = 2;
    wave.entries[0] = {0, 4096, 5, 2, 0, 0, 0};
    wave.entries[1] = {0, 4096, 5, 2, 0, 0, 0};
    sections.head.count = 0;
    AM.bank_info = info;
    // The first bytes choose the counts and wave banks, the rest is the image.
    bank.entries[0] = {0, static_cast<u32>(size - 4), 5, 2, static_cast<u16>((data[2] & 1) << 8 | (data[3] & 1)),
                       static_cast<u16>(data[0] << 8 | data[1]), 0};
    nas_install_tables(&seq.head, &bank.head, &wave.head, &sections.head, map, 0);
    __SetVlute(0);
    // One buffer for every input: a conversion at the same address as the
    // last one, as a fresh copy into a cache slot is.
    static std::vector<u8> image(65536);
    std::memcpy(image.data(), data + 4, size - 4);
    NasWaveCtx ctx{info[0].wave1, info[0].wave2, wave_data[0], wave_data[1], data[2] >> 1 & 3, data[3] >> 1 & 3};
    const u32 n = static_cast<u32>(size - 4);
    nas_bank_convert(0, image.data(), n, &ctx, 1);
    nas_bank_convert(0, image.data(), n, &ctx, 0);
    // Every instrument's samples on a voice, at pitches and options taken
    // from the input, through one frame.
    engine_memory();
    AM.bank_state[0] = 2;
    s32 v = 0;
    for (int i = 0; i < 126 && v < AM.voice_count; i++) {
        const NasInstrument* ins = info[0].instrument_table && i < info[0].instruments
                                       ? info[0].instrument_table[i]
                                       : nullptr;
        if (!ins) continue;
        for (const NasWaveRef* ref : {&ins->normal, &ins->low, &ins->high}) {
            if (!ref->wave || v >= AM.voice_count) continue;
            const u8 k = data[(4 + 3 * v) % size];
            NasDrvReg& d = AM.voice_array[v].drv;
            d.flags = NAS_DRV_ENABLED | NAS_DRV_RESTART | (k & 0x30);
            d.routing = static_cast<u8>(k & 0xC0);
            d.pitch = static_cast<u16>(data[(5 + 3 * v) % size] << 8 | k);
            d.target_left = d.target_right = 0x800;
            d.haas_left = static_cast<u8>(k & 1 ? 40 : 0);
            d.comb_size = static_cast<u8>(k & 2 ? 32 : 0);
            d.comb_gain = 0x2000;
            d.sound = const_cast<NasWaveRef*>(ref);
            d.surround = 255;
            AM.voice_array[v].start_offset = data[(6 + 3 * v) % size];
            v++;
        }
    }
    s32 count = 0;
    Nas_smzAudioFrame(list.data(), &count, out, ZAC_FRAMESAMPLES);
    RspStart(list.data(), count);
    Nas_WaveDmaFrameWork();
    return 0;
}
