// Fuzzes the 8-bit cartridge start: the input is a cartridge image whose
// 16-byte header names the board, the PRG-ROM and CHR-ROM sizes (cut to what
// the image holds), PRG-RAM and the name-table layout. A supported board is
// set up over those parts and the console runs two short frames, a reset and
// one more; any access outside the parts is caught by the sanitizers.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "kestro_test_util.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The boards announce themselves on every load; keep the run quiet.
    if (!freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Larger images only add bytes nobody reads.
    if (size > (1u << 20)) return 0;
    static kestro_test::Machine machine;
    const std::vector<uint8_t> image(data, data + size);
    interrupt = 0;
    if (!machine.load(image)) return 0;
    machine.frame(30000);
    machine.frame(30000);
    cpuSoftReset();
    machine.frame(30000);
    return 0;
}
