// Fuzzes the 8-bit console's large cartridge boards: the first byte picks the
// board, the second the image sizes and name-table arrangement, the rest is a
// stream of three-byte operations (register writes, reads, PPU accesses,
// cycles).
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "large_board_sweep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    static BoardSweep sweep;
    static bool quiet = [] {
        (void)!freopen("/dev/null", "w", stdout);
        return true;
    }();
    (void)quiet;
    const auto& boards = sweepBoards();
    const auto& images = sweepImages();
    if (!sweep.load(boards[data[0] % boards.size()], images[data[1] % images.size()], (uint8_t)(1 + data[1] / 64 % 3)))
        return 0;
    for (size_t i = 2; i + 3 <= size; i += 3) sweep.step(data[i], data[i + 1], data[i + 2]);
    sweep.readAllWindows();
    return 0;
}
