// Fuzzed bank images and sample records through the bank load and the
// native-record conversion of the sequence engine.
#include "zaudio/nas_engine.h"

#include <cstring>
#include <vector>

namespace {
NasArcTable<NAS_SEQ_ENTRIES> seq;
NasArcTable<NAS_BANK_ENTRIES> bank;
NasArcTable<NAS_WAVE_ENTRIES> wave;
NasArcTable<NAS_DATA_ENTRIES> sections;
u8 map[NAS_MAP_BYTES];
NasBankInfo info[NAS_BANK_IDS];
u8 wave_data[2][4096];
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4 || size > 65536) return 0;
    seq.head.count = 1;
    seq.entries[0] = {0, 32, 2, 2, 0, 0, 0};
    bank.head.count = 1;
    wave.head.count = 2;
    wave.entries[0] = {0, sizeof wave_data[0], 5, 2, 0, 0, 0};
    wave.entries[1] = {0, sizeof wave_data[1], 5, 2, 0, 0, 0};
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
    for (int i = 0; i < 126; i++)
        if (const NasInstrument* ins = ProgToVp(0, i)) {
            if (ins->normal.wave && ins->normal.wave->book) {
                volatile u8 first = *static_cast<const u8*>(ins->normal.wave->book);
                (void)first;
            }
        }
    return 0;
}
