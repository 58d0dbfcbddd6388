// PMX2 (board 9) and PMX4 (board 10): PRG windows and the CHR latches that
// the PPU's fetches of tiles $FD and $FE flip.
#include <gtest/gtest.h>

#include <string>

#include "boards/pmx2_4.h"
#include "pmx_cart.h"

namespace {

struct PrgCase {
    const char* name;
    uint8_t board;
    uint32_t prgKB;
    std::vector<PmxWrite> writes;
    std::vector<int> prg;  // 8 KB banks at $8000, $A000, $C000, $E000
};

class Pmx2_4Prg : public testing::TestWithParam<PrgCase> {};

TEST_P(Pmx2_4Prg, WindowsShowExpectedBanks) {
    const PrgCase& c = GetParam();
    PmxCart cart;
    ASSERT_TRUE(cart.load(c.board, c.prgKB << 10, 128 << 10));
    pmxWriteAll(c.writes);
    std::vector<int> prg;
    for (uint32_t a = 0x8000; a < 0x10000; a += 0x2000) {
        prg.push_back(pmxPrgBank8((uint16_t)a));
        EXPECT_EQ(pmxPrgBank8((uint16_t)(a + 0x1FFF)), prg.back()) << "window " << std::hex << a;
    }
    EXPECT_EQ(prg, c.prg);
}

INSTANTIATE_TEST_SUITE_P(
    Banks, Pmx2_4Prg,
    testing::Values(
        PrgCase{"Pmx2PowerOn128K", 9, 128, {}, {0, 13, 14, 15}},
        PrgCase{"Pmx2Switch", 9, 128, {{0xA000, 5}}, {5, 13, 14, 15}},
        PrgCase{"Pmx2UsesBits0To3", 9, 128, {{0xAFFF, 0x1F}}, {15, 13, 14, 15}},
        PrgCase{"Pmx2WrapsOn64K", 9, 64, {{0xA000, 9}}, {1, 5, 6, 7}},
        PrgCase{"Pmx2FixedBanksStayInFirst256K", 9, 512, {{0xA000, 3}}, {3, 29, 30, 31}},
        PrgCase{"Pmx2WritesBelowA000Ignored", 9, 128, {{0x8000, 5}, {0x9FFF, 5}}, {0, 13, 14, 15}},
        PrgCase{"Pmx2Short16KStaysInside", 9, 16, {{0xA000, 7}}, {1, 1, 0, 1}},
        PrgCase{"Pmx4PowerOn", 10, 256, {}, {0, 1, 30, 31}},
        PrgCase{"Pmx4Switch16K", 10, 256, {{0xA000, 5}}, {10, 11, 30, 31}},
        PrgCase{"Pmx4UsesBits0To3", 10, 256, {{0xA800, 0x1F}}, {30, 31, 30, 31}},
        PrgCase{"Pmx4WrapsOn128K", 10, 128, {{0xA000, 9}}, {2, 3, 14, 15}}),
    [](const testing::TestParamInfo<PrgCase>& i) { return std::string(i.param.name); });

// 4 KB CHR bank shown at a pattern address that flips no latch.
int chr4(uint16_t address) { return memPPUGet8(address) / 4; }

const std::vector<PmxWrite> kChrRegs = {{0xB000, 1}, {0xC000, 2}, {0xD000, 3}, {0xE000, 4}};

struct LatchCase {
    const char* name;
    uint8_t board;
    std::vector<uint16_t> fetches;
    int low, high;  // 4 KB banks at $0000 and $1000 afterwards
};

class Pmx2_4Latch : public testing::TestWithParam<LatchCase> {};

TEST_P(Pmx2_4Latch, FetchesFlipLatches) {
    const LatchCase& c = GetParam();
    PmxCart cart;
    ASSERT_TRUE(cart.load(c.board, 128 << 10, 128 << 10));
    pmxWriteAll(kChrRegs);
    for (uint16_t a : c.fetches) memPPUGet8(a);
    EXPECT_EQ(chr4(0x0000), c.low);
    EXPECT_EQ(chr4(0x0FFF), c.low);
    EXPECT_EQ(chr4(0x1000), c.high);
    EXPECT_EQ(chr4(0x1FFF), c.high);
}

INSTANTIATE_TEST_SUITE_P(
    Latches, Pmx2_4Latch,
    testing::Values(
        LatchCase{"Pmx2PowerOnBothFD", 9, {}, 1, 3},
        LatchCase{"Pmx2FE8FlipsLow", 9, {0x0FE8}, 2, 3},
        LatchCase{"Pmx2FE9DoesNot", 9, {0x0FE9}, 1, 3},
        LatchCase{"Pmx2FEFirstPlaneDoesNot", 9, {0x0FE0}, 1, 3},
        LatchCase{"Pmx2FD8FlipsLowBack", 9, {0x0FE8, 0x0FD8}, 1, 3},
        LatchCase{"Pmx2FD9DoesNotFlipBack", 9, {0x0FE8, 0x0FD9}, 2, 3},
        LatchCase{"Pmx2HighLatchAnyRowByte", 9, {0x1FEF}, 1, 4},
        LatchCase{"Pmx2HighLatchBackAnyRowByte", 9, {0x1FE8, 0x1FDB}, 1, 3},
        LatchCase{"Pmx2HighLatchNotNextTile", 9, {0x1FF0, 0x1FE7}, 1, 3},
        LatchCase{"Pmx4FE9FlipsLow", 10, {0x0FE9}, 2, 3},
        LatchCase{"Pmx4FEFFlipsLow", 10, {0x0FEF}, 2, 3},
        LatchCase{"Pmx4FDFFlipsLowBack", 10, {0x0FEA, 0x0FDF}, 1, 3},
        LatchCase{"Pmx4FF0DoesNot", 10, {0x0FF0}, 1, 3},
        LatchCase{"Pmx4HighLatch", 10, {0x1FEC}, 1, 4},
        LatchCase{"LatchesIndependent", 10, {0x0FE8, 0x1FE8, 0x0FD8}, 1, 4}),
    [](const testing::TestParamInfo<LatchCase>& i) { return std::string(i.param.name); });

TEST(Pmx2_4, FlippingFetchReturnsOldBankByte) {
    for (uint8_t board : {9, 10}) {
        PmxCart cart;
        ASSERT_TRUE(cart.load(board, 128 << 10, 128 << 10));
        pmxWriteAll(kChrRegs);
        // $0FE8 lies in the fourth 1 KB of the 4 KB bank.
        EXPECT_EQ(memPPUGet8(0x0FE8), 1 * 4 + 3) << int(board);
        EXPECT_EQ(memPPUGet8(0x0FE8), 2 * 4 + 3) << int(board);
        EXPECT_EQ(memPPUGet8(0x1FD8), 3 * 4 + 3) << int(board);
        EXPECT_EQ(memPPUGet8(0x1FE8), 3 * 4 + 3) << int(board);
        EXPECT_EQ(memPPUGet8(0x1FE8), 4 * 4 + 3) << int(board);
    }
}

TEST(Pmx2_4, InactiveRegisterTakesEffectWhenLatchFlips) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(9, 128 << 10, 128 << 10));
    pmxWriteAll(kChrRegs);
    memSet8(0xC000, 7);  // FE bank for $0000 while the latch is FD
    memSet8(0xEFFF, 9);  // FE bank for $1000
    EXPECT_EQ(chr4(0x0000), 1);
    EXPECT_EQ(chr4(0x1000), 3);
    memPPUGet8(0x0FE8);
    memPPUGet8(0x1FE8);
    EXPECT_EQ(chr4(0x0000), 7);
    EXPECT_EQ(chr4(0x1000), 9);
    // A write to the active register shows at once.
    memSet8(0xCFFF, 5);
    EXPECT_EQ(chr4(0x0000), 5);
}

TEST(Pmx2_4, ChrBankUsesBits0To4AndWraps) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(10, 128 << 10, 64 << 10));
    memSet8(0xB000, 0xE5);  // bits 0-4 = 5
    memSet8(0xD000, 0x13);  // 19 on a 16-bank CHR-ROM wraps to 3
    EXPECT_EQ(chr4(0x0000), 5);
    EXPECT_EQ(chr4(0x1000), 3);
}

TEST(Pmx2_4, PatternWritesDropped) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(9, 128 << 10, 128 << 10));
    memPPUSet8(0x0000, 0xEE);
    memPPUSet8(0x1FE8, 0xEE);
    EXPECT_EQ(chr4(0x0000), 0);
    EXPECT_EQ(cart.chr[0], 0);
    EXPECT_EQ(chr4(0x1000), 0);  // the write did not flip latch 1 either
}

TEST(Pmx2_4, MirroringAndPrgRam) {
    for (uint8_t board : {9, 10}) {
        PmxCart cart;
        ASSERT_TRUE(cart.load(board, 128 << 10, 128 << 10, 2));
        memSet8(0xF000, 1);
        EXPECT_EQ(pmxNameTables(), kPmxHorizontal);
        memSet8(0xFFFF, 0);
        EXPECT_EQ(pmxNameTables(), kPmxVertical);
        memSet8(0x6000, 0x42);
        memSet8(0x7FFF, 0x24);
        EXPECT_EQ(memGet8(0x6000), 0x42);
        EXPECT_EQ(memGet8(0x7FFF), 0x24);
    }
}

// A cartridge of these boards without CHR-ROM is not usable, but loading one
// must not leave windows pointing at nothing.
TEST(Pmx2_4, NoChrRomReadsInsideMemory) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(9, 128 << 10, 0));
    memSet8(0xB000, 31);
    memSet8(0xC000, 31);
    for (uint16_t a : {0x0000, 0x0FE8, 0x0FFF, 0x1000, 0x1FE8, 0x1FFF}) EXPECT_EQ(memPPUGet8(a), 0);
}

// Through the picture unit: background fetches of tiles $FD/$FE placed in the
// name table flip the latch of the pattern table the background uses; the
// last such tile fetched in the frame decides the latch afterwards.
struct FrameCase {
    const char* name;
    uint8_t board;
    bool bgHigh;  // background from $1000 instead of $0000
    std::vector<std::pair<int, uint8_t>> tiles;  // (column on row 0, tile)
    bool latchFE;
};

class Pmx2_4Frame : public testing::TestWithParam<FrameCase> {};

TEST_P(Pmx2_4Frame, BackgroundTilesFlipLatch) {
    const FrameCase& c = GetParam();
    PmxCart cart;
    ASSERT_TRUE(cart.load(c.board, 128 << 10, 128 << 10));
    for (const auto& [col, tile] : c.tiles) memPPUSet8((uint16_t)(0x2000 + col), tile);
    memSet8(0x2000, c.bgHigh ? 0x10 : 0x00);
    memSet8(0x2001, 0x08);  // background only
    ppuDrawDone();
    int guard = 0;
    while (!ppuDrawDone() && guard++ < 200000) ppuCycle();  // finish the partial frame
    guard = 0;
    while (!ppuDrawDone() && guard++ < 200000) ppuCycle();  // one whole frame
    ASSERT_LT(guard, 200000);
    EXPECT_EQ(c.bgHigh ? pmx2_4.latch1 : pmx2_4.latch0, c.latchFE);
    EXPECT_FALSE(c.bgHigh ? pmx2_4.latch0 : pmx2_4.latch1);
}

INSTANTIATE_TEST_SUITE_P(
    Render, Pmx2_4Frame,
    testing::Values(FrameCase{"Pmx2NoLatchTiles", 9, false, {}, false},
                    FrameCase{"Pmx2TileFE", 9, false, {{5, 0xFE}}, true},
                    FrameCase{"Pmx2FEThenFD", 9, false, {{5, 0xFE}, {10, 0xFD}}, false},
                    FrameCase{"Pmx2FDThenFE", 9, false, {{5, 0xFD}, {10, 0xFE}}, true},
                    FrameCase{"Pmx4TileFE", 10, false, {{20, 0xFE}}, true},
                    FrameCase{"Pmx2HighTableFE", 9, true, {{5, 0xFE}}, true},
                    FrameCase{"Pmx4HighTableFEThenFD", 10, true, {{5, 0xFE}, {6, 0xFD}}, false}),
    [](const testing::TestParamInfo<FrameCase>& i) { return std::string(i.param.name); });

}  // namespace
