// Random register traffic over the latch, register, X1, PMX3-family and
// own-IRQ boards: a byte string picks a board, the image sizes (odd, tiny,
// past 1 MB, CHR-less) and a run of CPU and PPU reads and writes, cycle-hook
// runs and resets. Used by a seeded test and by a libFuzzer target; reads or
// writes outside the images are caught by the sanitizers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "pmx_cart.h"

namespace board_sweep {

inline constexpr uint8_t kBoards[] = {12,  13,  15,  28,  30,  31,  32,  33,  34,  37,  40,  43,  44,  45,
                                      47,  48,  49,  50,  52,  64,  65,  77,  80,  82,  118, 119, 137, 138,
                                      139, 141, 156, 158, 162, 163, 164, 193, 205, 207, 224, 225, 228, 237};
inline constexpr uint32_t kPrgSizes[] = {1, 0x2000, 0x4000, 0x6000, 0xA000, 0x8000, 0x28000, 0x104000};
inline constexpr uint32_t kChrSizes[] = {0, 0x300, 0x400, 0x2000, 0x6000, 0x23000};

// Reads both ends of every 256-byte page of the board's CPU range and of the
// pattern and name-table space.
inline void scan() {
    for (uint32_t a = 0x4000; a < 0x10000; a += 0x100) {
        (void)memGet8ptr[a + 0x20](uint16_t(a + 0x20));
        (void)memGet8ptr[a + 0xFF](uint16_t(a + 0xFF));
    }
    for (uint32_t a = 0; a < 0x3F00; a += 0x40) {
        (void)memPPUGet8(uint16_t(a));
        (void)memPPUGet8(uint16_t(a + 0x3F));
    }
}

// Returns false when the input is too short to pick a cartridge.
inline bool run(PmxCart& cart, const uint8_t* data, size_t size) {
    if (size < 4) return false;
    uint8_t board = kBoards[data[0] % std::size(kBoards)];
    uint32_t prg = kPrgSizes[data[1] % std::size(kPrgSizes)];
    uint32_t chr = kChrSizes[data[2] % std::size(kChrSizes)];
    emuInitialNT = uint8_t(1 + data[3] % 3);
    if (!cart.load(board, prg, chr, emuInitialNT)) return false;
    for (size_t i = 4; i + 4 <= size; i += 4) {
        const uint8_t* op = data + i;
        uint16_t wide = uint16_t(op[1] << 8 | op[2]);
        uint16_t cpuAddr = uint16_t(0x4020 + wide % (0x10000 - 0x4020));
        switch (op[0] % 8) {
        case 0:
        case 1:
        case 2: memSet8(cpuAddr, op[3]); break;
        case 3: memPPUSet8(wide & 0x3FFF, op[3]); break;
        case 4: mapperChrMode = op[3] & 1; (void)memPPUGet8(wide & 0x3FFF); break;
        case 5: (void)memGet8(cpuAddr); break;
        case 6:
            for (int n = 0; n <= op[3] % 64; n++) mapperCycle();
            break;
        default:
            if (op[3] < 16) mapperReset();
            else scan();
            break;
        }
    }
    scan();
    return true;
}

}  // namespace board_sweep
