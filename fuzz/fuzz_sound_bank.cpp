// Fuzzes the sound-bank conversion: the first byte picks an instrument bank
// or a wave system, the rest is the big-endian blob in a buffer of exactly
// its size. It is swapped in place and its native records are built; every
// record reachable from the top is then walked (each pointer must be null,
// a record of its own or, for envelopes and voice-list items, inside the
// blob) and freed, as the engine never frees them itself.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_sound_records.h"
#include "pc_sound_bank.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1u << 16)) return 0;
    const bool wave_system = data[0] & 1;
    const size_t n = size - 1;
    u8* blob = static_cast<u8*>(std::malloc(n ? n : 1));
    if (n) std::memcpy(blob, data + 1, n);

    SoundRecordWalk walk{blob, n, {}};
    if (wave_system) {
        pc_zaudio_bswap_wsys(blob, static_cast<u32>(n));
        void* top = pc_zaudio_host_wsys(blob, static_cast<u32>(n));
        if (top != blob) {
            walk.record(top);
            walk.wsys(static_cast<PCZWsys*>(top));
        }
    } else {
        pc_zaudio_bswap_ibnk(blob, static_cast<u32>(n));
        void* top = pc_zaudio_host_ibnk(blob, static_cast<u32>(n));
        if (top != blob) {
            walk.record(top);
            walk.bank(static_cast<PCZBank*>(top));
        }
    }
    for (void* p : walk.records) std::free(p);
    std::free(blob);
    return 0;
}
