// Fuzzes the 8-bit latch, register, X1, PMX3-family and own-IRQ boards: the
// first bytes pick a board and the sizes of its PRG-ROM and CHR-ROM (odd,
// tiny, past 1 MB, none), the rest are CPU and PPU reads and writes,
// cycle-hook runs and console resets. Any access outside the images is
// caught by the sanitizers.
#include <cstdint>
#include <cstdio>

#include "board_sweep.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The boards announce themselves on every load; keep the run quiet.
    if (!freopen("/dev/null", "w", stdout)) return 0;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PmxCart cart;
    if (size > 4096) size = 4096;
    board_sweep::run(cart, data, size);
    interrupt = 0;
    return 0;
}
