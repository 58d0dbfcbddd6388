// PMX3 board: PRG and CHR bank registers, mirroring, PRG-RAM and the A12
// scanline counter, driven both by direct pattern accesses and by the PPU.
#include <gtest/gtest.h>

#include <string>

#include "boards/pmx3.h"
#include "pmx_cart.h"

namespace {

struct MapCase {
    const char* name;
    uint32_t prgKB, chrKB;
    std::vector<PmxWrite> writes;
    std::vector<int> prg;  // 8 KB banks at $8000, $A000, $C000, $E000
    std::vector<int> chr;  // 1 KB banks at $0000, $0400, ..., $1C00
};

class Pmx3Map : public testing::TestWithParam<MapCase> {};

TEST_P(Pmx3Map, WindowsShowExpectedBanks) {
    const MapCase& c = GetParam();
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, c.prgKB << 10, c.chrKB << 10));
    pmxWriteAll(c.writes);
    std::vector<int> prg, chr;
    for (uint32_t a = 0x8000; a < 0x10000; a += 0x2000) {
        prg.push_back(pmxPrgBank8((uint16_t)a));
        EXPECT_EQ(pmxPrgBank8((uint16_t)(a + 0x1FFF)), prg.back()) << "window " << std::hex << a;
    }
    for (uint16_t a = 0; a < 0x2000; a += 0x400) {
        chr.push_back(pmxChrBank1(a));
        EXPECT_EQ(pmxChrBank1(a + 0x3FF), chr.back()) << "window " << std::hex << a;
    }
    EXPECT_EQ(prg, c.prg);
    EXPECT_EQ(chr, c.chr);
}

const std::vector<PmxWrite> kChrRegs = {{0x8000, 0}, {0x8001, 0x11}, {0x8000, 1}, {0x8001, 0x20},
                                        {0x8000, 2}, {0x8001, 0x40}, {0x8000, 3}, {0x8001, 0x41},
                                        {0x8000, 4}, {0x8001, 0x42}, {0x8000, 5}, {0x8001, 0x43}};

std::vector<PmxWrite> operator+(std::vector<PmxWrite> a, const std::vector<PmxWrite>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

INSTANTIATE_TEST_SUITE_P(
    Banks, Pmx3Map,
    testing::Values(
        MapCase{"PowerOn", 256, 256, {}, {0, 1, 30, 31}, {0, 1, 0, 1, 0, 0, 0, 0}},
        MapCase{"PrgRegisters", 256, 256, {{0x8000, 6}, {0x8001, 5}, {0x8000, 7}, {0x8001, 9}}, {5, 9, 30, 31}, {0, 1, 0, 1, 0, 0, 0, 0}},
        MapCase{"PrgMode1SwapsSwitchableWindow", 256, 256, {{0x8000, 0x46}, {0x8001, 5}}, {30, 1, 5, 31}, {0, 1, 0, 1, 0, 0, 0, 0}},
        MapCase{"PrgModeBackTo0KeepsRegister", 256, 256, {{0x8000, 0x46}, {0x8001, 5}, {0x8000, 6}}, {5, 1, 30, 31}, {0, 1, 0, 1, 0, 0, 0, 0}},
        MapCase{"PrgBankWraps", 128, 8, {{0x8000, 6}, {0x8001, 17}}, {1, 1, 14, 15}, {0, 1, 0, 1, 0, 0, 0, 0}},
        MapCase{"ChrRegisters2KIgnoreBit0", 256, 256, kChrRegs, {0, 1, 30, 31}, {0x10, 0x11, 0x20, 0x21, 0x40, 0x41, 0x42, 0x43}},
        MapCase{"ChrInvertSwapsHalves", 256, 256, kChrRegs + std::vector<PmxWrite>{{0x8000, 0x80}},
                {0, 1, 30, 31}, {0x40, 0x41, 0x42, 0x43, 0x10, 0x11, 0x20, 0x21}},
        MapCase{"ChrBankWraps", 128, 64, {{0x8000, 2}, {0x8001, 0x45}}, {0, 1, 14, 15}, {0, 1, 0, 1, 5, 0, 0, 0}},
        MapCase{"RegistersRepeatByAddressMask", 256, 256, {{0x9FFE, 6}, {0x9FFF, 7}, {0x9FFE, 0x47}, {0x9FFF, 3}},
                {30, 3, 7, 31}, {0, 1, 0, 1, 0, 0, 0, 0}},
        MapCase{"A001WriteChangesNothing", 256, 256, {{0x8000, 6}, {0xA001, 0x80}, {0xA001, 0x00}, {0x8001, 4}},
                {4, 1, 30, 31}, {0, 1, 0, 1, 0, 0, 0, 0}}),
    [](const testing::TestParamInfo<MapCase>& i) { return std::string(i.param.name); });

TEST(Pmx3, MirroringUnlessFourScreen) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 128 << 10, 2));
    memSet8(0xA000, 1);
    EXPECT_EQ(pmxNameTables(), kPmxHorizontal);
    memSet8(0xBFFE, 0);
    EXPECT_EQ(pmxNameTables(), kPmxVertical);
    ASSERT_TRUE(cart.load(4, 128 << 10, 128 << 10, 3));
    memSet8(0xA000, 1);
    EXPECT_EQ(pmxNameTables(), kPmxFourScreen);
}

TEST(Pmx3, PrgRamReadWriteSurvivesA001) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 128 << 10));
    memSet8(0xA001, 0x00);
    memSet8(0x6123, 0x3C);
    EXPECT_EQ(memGet8(0x6123), 0x3C);
    memSet8(0xA001, 0x80);
    memSet8(0x7FFF, 0xC3);
    EXPECT_EQ(memGet8(0x7FFF), 0xC3);
    EXPECT_EQ(cart.ram[0x0123], 0x3C);
}

TEST(Pmx3, ChrRamWritableThroughBankedWindows) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 0));
    // 1 KB register 2 ($1000) and 5 ($1C00) both on bank 3.
    pmxWriteAll({{0x8000, 2}, {0x8001, 3}, {0x8000, 5}, {0x8001, 3}});
    memPPUSet8(0x1005, 0x99);
    EXPECT_EQ(memPPUGet8(0x1C05), 0x99);
    EXPECT_EQ(pmx3.chrRAM[0x0C05], 0x99);
}

// Rising edges of A12 as the board sees them: a pattern access in the lower
// table followed by one in the upper table.
void edge() {
    memPPUGet8(0x0000);
    memPPUGet8(0x1000);
}

struct IrqCase {
    const char* name;
    uint8_t latch;
    int edges;
    std::vector<int> firesAt;  // 1-based edge numbers that raise the IRQ
    bool reenable;             // write $E001 again after each IRQ (acknowledging with $E000)
};

class Pmx3Irq : public testing::TestWithParam<IrqCase> {};

TEST_P(Pmx3Irq, FiresOnExpectedEdges) {
    const IrqCase& c = GetParam();
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 128 << 10));
    pmxWriteAll({{0xC000, c.latch}, {0xC001, 0}, {0xE001, 0}});
    std::vector<int> fired;
    for (int i = 1; i <= c.edges; i++) {
        edge();
        if (interrupt & 1) {
            fired.push_back(i);
            memSet8(0xE000, 0);
            EXPECT_EQ(interrupt & 1, 0);
            if (c.reenable) memSet8(0xE001, 0);
        }
    }
    EXPECT_EQ(fired, c.firesAt);
}

INSTANTIATE_TEST_SUITE_P(
    Counter, Pmx3Irq,
    testing::Values(IrqCase{"Latch3FourthEdge", 3, 6, {4}, false},
                    IrqCase{"Latch3Repeats", 3, 12, {4, 8, 12}, true},
                    IrqCase{"Latch0EveryEdgeWhenReenabled", 0, 4, {1, 2, 3, 4}, true},
                    IrqCase{"Latch0OncePerEnable", 0, 4, {1}, false},
                    IrqCase{"Latch1EveryOtherEdge", 1, 6, {2, 4, 6}, true}),
    [](const testing::TestParamInfo<IrqCase>& i) { return std::string(i.param.name); });

TEST(Pmx3, OnlyRisingPatternEdgesCount) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 128 << 10));
    pmxWriteAll({{0xC000, 2}, {0xC001, 0}, {0xE001, 0}});
    edge();  // reload 2
    EXPECT_EQ(pmx3.irqCounter, 2);
    // Staying high, or touching name tables and palette in between, is no edge.
    memPPUGet8(0x1FFF);
    memPPUGet8(0x2000);
    memPPUGet8(0x3F00);
    memPPUGet8(0x1008);
    EXPECT_EQ(pmx3.irqCounter, 2);
    edge();
    EXPECT_EQ(pmx3.irqCounter, 1);
    EXPECT_EQ(interrupt & 1, 0);
    // A PPU write to CHR-ROM stores nothing but is an access the board sees.
    memPPUGet8(0x0000);
    memPPUSet8(0x1000, 0xEE);
    EXPECT_EQ(interrupt & 1, 1);
    EXPECT_EQ(memPPUGet8(0x1000), 0);
    EXPECT_EQ(cart.chr[0], 0);
}

TEST(Pmx3, DisableAcknowledgesAndStopsIrq) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 128 << 10));
    // The IRQ registers repeat up to the top of their ranges.
    pmxWriteAll({{0xDFFE, 1}, {0xDFFF, 0}, {0xFFFF, 0}});
    edge();
    edge();
    ASSERT_EQ(interrupt & 1, 1);
    memSet8(0xFFFE, 0);
    EXPECT_EQ(interrupt & 1, 0);
    edge();
    edge();
    EXPECT_EQ(interrupt & 1, 0);
}

// The whole chain: the PPU renders with the background from $0000 and the
// sprites from $1000, which gives one A12 rise per rendered line; the IRQ set
// up during vertical blank must arrive on the line the latch counts to.
class Pmx3Ppu : public testing::TestWithParam<int> {};

TEST_P(Pmx3Ppu, IrqArrivesOnLatchLine) {
    const int latch = GetParam();
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 128 << 10));
    // Run into vertical blank of the first frame, then set everything up.
    int guard = 0;
    while (ppu.line != 241 && guard++ < 400000) ppuCycle();
    ASSERT_EQ(ppu.line, 241);
    memSet8(0x2000, 0x08);  // sprites from $1000, background from $0000
    memSet8(0x2001, 0x18);  // show background and sprites
    pmxWriteAll({{0xC000, (uint8_t)latch}, {0xC001, 0}, {0xE001, 0}});
    guard = 0;
    while (!(interrupt & 1) && guard++ < 400000) ppuCycle();
    ASSERT_TRUE(interrupt & 1) << "no IRQ within a frame";
    // Reload on the pre-render line, then one count per visible line: the
    // counter reaches 0 during the sprite fetches of line latch - 1.
    EXPECT_EQ(ppu.line, latch - 1);
}

INSTANTIATE_TEST_SUITE_P(Lines, Pmx3Ppu, testing::Values(1, 8, 100, 200));

// A CHR-ROM of 24 KB is not a power of two: banks between its end and the
// 32 KB mask must still read from inside the image.
TEST(Pmx3, OddChrSizeStaysInsideImage) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(4, 128 << 10, 24 << 10));
    for (int bank = 0; bank < 32; bank++) {
        pmxWriteAll({{0x8000, 2}, {0x8001, (uint8_t)bank}});
        int shown = pmxChrBank1(0x1000);
        EXPECT_LT(shown, 24);
        if (bank < 24) {
            EXPECT_EQ(shown, bank);
        }
        EXPECT_EQ(memPPUGet8(0x13FF), shown);
    }
}

// A PRG-ROM cut short by its image (less than one bank, or not a whole
// number of banks): the fixed last banks are whole banks inside the padded
// image, whatever the PRG mode and bank registers say.
TEST(Pmx3, CutPrgStaysInsideImage) {
    for (uint32_t size : {5451u, (20u << 10) + 123}) {
        SCOPED_TRACE(size);
        PmxCart cart;
        ASSERT_TRUE(cart.load(4, size, 8 << 10));
        for (uint8_t mode : {0x06, 0x46}) {
            pmxWriteAll({{0x8000, mode}, {0x8001, 0xFF}});
            uint32_t sum = 0;
            for (uint32_t a = 0x8000; a <= 0xFFFF; a++) sum += memGet8(static_cast<uint16_t>(a));
            EXPECT_EQ(memGet8(0xE000), size < 0x2000 ? 0 : 1) << "the last whole bank";
            (void)sum;
        }
    }
}

}  // namespace
