// PMX1 board: serial register loading, PRG/CHR bank modes, outer 256 KB PRG
// half, mirroring and the read-modify-write double write.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "boards/pmx1.h"
#include "pmx_cart.h"

namespace {

// Loads one 5-bit register value through the serial port, low bit first.
void serial(uint16_t address, uint8_t value) {
    for (int i = 0; i < 5; i++) memSet8(address, (value >> i) & 1);
}

struct Reg {
    uint16_t address;
    uint8_t value;  // 5-bit register value
};

struct MapCase {
    const char* name;
    uint32_t prgKB, chrKB;
    std::vector<Reg> regs;
    int prg8000, prgC000;  // 16 KB banks
    int chr0000, chr1000;  // 4 KB banks
};

class Pmx1Map : public testing::TestWithParam<MapCase> {};

TEST_P(Pmx1Map, WindowsShowExpectedBanks) {
    const MapCase& c = GetParam();
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, c.prgKB << 10, c.chrKB << 10));
    for (const Reg& r : c.regs) serial(r.address, r.value);
    // Both 8 KB halves of a 16 KB window must come from the same 16 KB bank.
    EXPECT_EQ(pmxPrgBank8(0x8000), c.prg8000 * 2);
    EXPECT_EQ(pmxPrgBank8(0xBFFF), c.prg8000 * 2 + 1);
    EXPECT_EQ(pmxPrgBank8(0xC000), c.prgC000 * 2);
    EXPECT_EQ(pmxPrgBank8(0xFFFF), c.prgC000 * 2 + 1);
    EXPECT_EQ(pmxChrBank1(0x0000), c.chr0000 * 4);
    EXPECT_EQ(pmxChrBank1(0x0FFF), c.chr0000 * 4 + 3);
    EXPECT_EQ(pmxChrBank1(0x1000), c.chr1000 * 4);
    EXPECT_EQ(pmxChrBank1(0x1FFF), c.chr1000 * 4 + 3);
}

const uint16_t CTRL = 0x8000, CHR0 = 0xA000, CHR1 = 0xC000, PRG = 0xE000;
// Control values: bits 0-1 mirroring, 2-3 PRG mode, 4 CHR 4 KB mode.
const uint8_t FIX_LAST_4K = 0x1E, FIX_FIRST_4K = 0x1A, PRG32_4K = 0x12, FIX_LAST_8K = 0x0E;

INSTANTIATE_TEST_SUITE_P(
    Banks, Pmx1Map,
    testing::Values(
        MapCase{"PowerOn128K", 128, 64, {}, 0, 7, 0, 0},
        MapCase{"PowerOn512KFixesLastOfFirstHalf", 512, 64, {}, 0, 15, 0, 0},
        MapCase{"PrgRegSwitches8000", 256, 64, {{PRG, 9}}, 9, 15, 0, 0},
        MapCase{"PrgRegBit4Ignored", 256, 64, {{PRG, 0x13}}, 3, 15, 0, 0},
        MapCase{"PrgBankWrapsOnSmallRom", 64, 64, {{PRG, 5}}, 1, 3, 0, 0},
        MapCase{"FixFirstSwitchesC000", 256, 64, {{CTRL, FIX_FIRST_4K}, {PRG, 5}}, 0, 5, 0, 0},
        MapCase{"Prg32IgnoresBit0", 256, 64, {{CTRL, PRG32_4K}, {PRG, 5}}, 4, 5, 0, 0},
        MapCase{"Chr4KTwoRegisters", 128, 128, {{CTRL, FIX_LAST_4K}, {CHR0, 3}, {CHR1, 5}}, 0, 7, 3, 5},
        MapCase{"Chr8KIgnoresBit0AndReg1", 128, 128, {{CTRL, FIX_LAST_8K}, {CHR0, 3}, {CHR1, 6}}, 0, 7, 2, 3},
        MapCase{"Chr4KModeAtPowerOn", 128, 128, {{CHR1, 6}}, 0, 7, 0, 6},
        MapCase{"OuterHalfFromChr0", 512, 128, {{CHR0, 0x10}, {PRG, 2}}, 18, 31, 16, 0},
        MapCase{"OuterHalfFromChr1In4KMode", 512, 128, {{CTRL, FIX_LAST_4K}, {CHR1, 0x11}, {PRG, 2}}, 18, 31, 0, 17},
        MapCase{"OuterHalfMovesFixFirstBank", 512, 128, {{CTRL, FIX_FIRST_4K}, {CHR0, 0x10}, {PRG, 2}}, 16, 18, 16, 0},
        MapCase{"OuterHalfMoves32KMode", 512, 128, {{CTRL, PRG32_4K}, {CHR0, 0x10}, {PRG, 2}}, 18, 19, 16, 0},
        MapCase{"OuterBitNoEffectOn256K", 256, 128, {{CHR0, 0x10}, {PRG, 2}}, 2, 15, 16, 0},
        MapCase{"OuterBackToFirstHalf", 512, 128, {{CHR0, 0x10}, {CHR0, 0x00}, {PRG, 2}}, 2, 15, 0, 0},
        MapCase{"RegistersRepeatOverTheirRange", 256, 128, {{0x9FFF, FIX_LAST_4K}, {0xBFFF, 7}, {0xDFFF, 9}, {0xFFFF, 4}}, 4, 15, 7, 9}),
    [](const testing::TestParamInfo<MapCase>& i) { return std::string(i.param.name); });

TEST(Pmx1, FiveWritesSelectBankAndSixthStartsAfresh) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, 256 << 10, 8 << 10));
    const uint8_t bits[5] = {1, 0, 0, 1, 0};
    for (uint8_t b : bits) memSet8(0xE000, b);
    EXPECT_EQ(pmxPrgBank8(0x8000), 9 * 2);
    EXPECT_EQ(pmx1.shiftReg, 0x10);
    // Four more writes are not enough to load anything.
    for (int i = 0; i < 4; i++) memSet8(0xE000, 1);
    EXPECT_EQ(pmxPrgBank8(0x8000), 9 * 2);
    memSet8(0xE000, 0);
    EXPECT_EQ(pmxPrgBank8(0x8000), 15 * 2);
}

TEST(Pmx1, ResetBitDiscardsPartialValueAndFixesLastBank) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, 256 << 10, 128 << 10));
    serial(CTRL, 0x19);  // fix-first mode, 4 KB CHR, single-screen upper
    serial(CHR1, 5);
    serial(PRG, 3);
    ASSERT_EQ(pmxPrgBank8(0xC000), 3 * 2);
    memSet8(PRG, 1);
    memSet8(PRG, 1);
    memSet8(PRG, 0x80);
    // Switchable $8000 with the last bank fixed; mirroring and CHR mode kept.
    EXPECT_EQ(pmxPrgBank8(0x8000), 3 * 2);
    EXPECT_EQ(pmxPrgBank8(0xC000), 15 * 2);
    EXPECT_EQ(pmxNameTables(), kPmxSingleUpper);
    EXPECT_EQ(pmxChrBank1(0x1000), 5 * 4);
    // The two bits written before the reset are gone.
    serial(PRG, 6);
    EXPECT_EQ(pmxPrgBank8(0x8000), 6 * 2);
}

TEST(Pmx1, SecondWriteOfReadModifyWriteIsIgnored) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, 256 << 10, 8 << 10));
    // The processor flags the final write of a read-modify-write instruction.
    for (int i = 0; i < 5; i++) {
        memSet8(0xE000, 1);   // dummy write: reaches the port
        cpuWriteTMP = 1;
        memSet8(0xE000, 0);   // final write: must not shift a bit
        cpuWriteTMP = 0;
    }
    EXPECT_EQ(pmxPrgBank8(0x8000), 15 * 2);
    cpuWriteTMP = 1;
    memSet8(0xE000, 0x80);  // not even the reset bit gets through
    cpuWriteTMP = 0;
    EXPECT_EQ(pmx1.shiftReg, 0x10);
}

// The same through the processor: INC on a register address makes a dummy
// write of the old value and then the final write; only the first may shift.
TEST(Pmx1, IncInstructionShiftsOneBit) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, 256 << 10, 8 << 10));
    // Code in the fixed last bank at $C000; $E000 reads $1F there (bit 0 set),
    // so each dummy write shifts a 1 and each final write ($20) would shift a 0.
    const uint8_t code[] = {0xEE, 0x00, 0xE0, 0xEE, 0x00, 0xE0, 0xEE, 0x00, 0xE0, 0xEE, 0x00, 0xE0,
                            0xEE, 0x00, 0xE0, 0x4C, 0x0F, 0xC0};
    uint8_t* last = &cart.prg[cart.prg.size() - 0x4000];
    std::copy(code, code + sizeof code, last);
    last[0x3FFC] = 0x00;  // reset vector $C000
    last[0x3FFD] = 0xC0;
    ASSERT_EQ(memGet8(0xE000), 0x1F);
    cpuInit();
    for (int i = 0; i < 400; i++) {
        ASSERT_TRUE(cpuCycle());
        ppuCycle();
    }
    // Five ones: PRG register 15. Had the final writes got through, the bits
    // 1, 0, 1, 0, 1 would have selected bank 5. (The code itself sits at the
    // start of bank 15, so look at its second half.)
    EXPECT_EQ(pmxPrgBank8(0xA000), 15 * 2 + 1);
    EXPECT_EQ(pmx1.shiftReg, 0x10);
}

struct MirrorCase {
    uint8_t control;
    std::vector<uint16_t> expected;
};

TEST(Pmx1, ControlSetsMirroringUnlessFourScreen) {
    const MirrorCase cases[] = {
        {0x0C, kPmxSingleLower}, {0x0D, kPmxSingleUpper}, {0x0E, kPmxVertical}, {0x0F, kPmxHorizontal}};
    for (const MirrorCase& c : cases) {
        PmxCart cart;
        ASSERT_TRUE(cart.load(1, 128 << 10, 8 << 10, 1));
        serial(CTRL, c.control);
        EXPECT_EQ(pmxNameTables(), c.expected) << "control " << int(c.control);
    }
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, 128 << 10, 128 << 10, 3));
    serial(CTRL, 0x1A | 0x02);  // vertical asked, fix-first, 4 KB CHR
    serial(CHR1, 3);
    serial(PRG, 2);
    EXPECT_EQ(pmxNameTables(), kPmxFourScreen);
    EXPECT_EQ(pmxPrgBank8(0x8000), 0);
    EXPECT_EQ(pmxPrgBank8(0xC000), 2 * 2);
    EXPECT_EQ(pmxChrBank1(0x1000), 3 * 4);
}

TEST(Pmx1, PrgRamAlwaysEnabled) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, 128 << 10, 8 << 10));
    serial(PRG, 0x10);
    memSet8(0x6000, 0x5A);
    memSet8(0x7FFF, 0xA5);
    EXPECT_EQ(memGet8(0x6000), 0x5A);
    EXPECT_EQ(memGet8(0x7FFF), 0xA5);
    EXPECT_EQ(cart.ram[0x1FFF], 0xA5);
}

TEST(Pmx1, ChrRamIsWritableAndBanked) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(1, 128 << 10, 0));
    serial(CTRL, FIX_LAST_4K);
    serial(CHR1, 1);
    memPPUSet8(0x0010, 0x77);
    memPPUSet8(0x1010, 0x66);
    EXPECT_EQ(memPPUGet8(0x0010), 0x77);
    EXPECT_EQ(memPPUGet8(0x1010), 0x66);
    serial(CHR1, 0);  // $1000 now shows the same 4 KB as $0000
    EXPECT_EQ(memPPUGet8(0x1010), 0x77);
}

TEST(Pmx1, Board155BehavesLikeBoard1) {
    PmxCart cart;
    ASSERT_TRUE(cart.load(155, 256 << 10, 8 << 10));
    serial(PRG, 9);
    EXPECT_EQ(pmxPrgBank8(0x8000), 9 * 2);
    EXPECT_EQ(pmxPrgBank8(0xC000), 15 * 2);
}

}  // namespace
