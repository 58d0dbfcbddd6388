// Seeded random register writes, reads and cycles over every large board with
// odd-sized and CHR-less images: under the sanitizers no register value may
// reach outside memory.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "large_board_sweep.h"

namespace {

class LargeBoardSweep : public testing::TestWithParam<uint8_t> {};

TEST_P(LargeBoardSweep, RandomAccessesStayInMemory) {
    uint8_t mapper = GetParam();
    std::mt19937 rng(1234u + mapper);
    BoardSweep sweep;
    for (const SweepImage& img : sweepImages()) {
        testing::internal::CaptureStdout();
        bool ok = sweep.load(mapper, img, (uint8_t)(1 + rng() % 3));
        for (int i = 0; i < 1500; i++) sweep.step((uint8_t)rng(), (uint8_t)rng(), (uint8_t)rng());
        sweep.readAllWindows();
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ok) << img.prgKB << " KB PRG, " << img.chrKB << " KB CHR";
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, LargeBoardSweep, testing::ValuesIn(sweepBoards()),
                         [](const testing::TestParamInfo<uint8_t>& i) { return "Board" + std::to_string(i.param); });

}  // namespace
