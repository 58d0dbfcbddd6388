// Namco boards: the 206 family (76, 88, 95, 112, 154, 206) and boards 19/210,
// which settle on the N163, N175 or N340 chip at the first access only one of
// them answers.
#include <gtest/gtest.h>

#include <string>

#include "apu.h"
#include "boards/namco.h"
#include "large_cart.h"

namespace {

using Pages = std::vector<uint16_t>;

// The expected prg values are 8 KB bank numbers for the four windows from $8000, chr values are 1
// KB bank numbers for the eight pattern windows, and nt holds the offset each name table shows in
// the 2 KB of internal memory.
struct BankCase {
    const char* name;
    uint8_t board;
    uint32_t chrKB;
    std::vector<CartWrite> writes;
    std::vector<int> prg;
    std::vector<int> chr;  // empty: not checked
    Pages nt;  // empty: not checked
};

class Namco206Banks : public testing::TestWithParam<BankCase> {};

TEST_P(Namco206Banks, WindowsAfterWrites) {
    const BankCase& c = GetParam();
    expectWindowsAfterWrites(c.board, 128, c.chrKB, 1, c.writes, c.prg, c.chr, c.nt);
}

// Even addresses select a register and odd ones load it; the pair $9FFE/$9FFF shows that this
// repeats up to $9FFF. Registers 0 and 1 drive 2 KB windows and lose bit 0, so 5 shows banks 4 and
// 5.
const std::vector<CartWrite> kAll206 = {{0x8000, 0}, {0x8001, 5}, {0x8000, 1}, {0x8001, 10}, {0x9FFE, 2},
                                        {0x9FFF, 20}, {0x8000, 3}, {0x8001, 21}, {0x8000, 4}, {0x8001, 22},
                                        {0x8000, 5}, {0x8001, 23}, {0x8000, 6}, {0x8001, 3}, {0x8000, 7},
                                        {0x8001, 4}};

// PRG has sixteen 8 KB banks here, hence the fixed 14 and 15. On board 88, register 2 loaded with
// 0 shows bank 64, while register 0 loaded with $7F shows 62 and 63. Board 76 turns 3 in register
// 2 into the 2 KB pair 6, 7. Board 112 applies the upper bit from $C000 only when register 4 is
// next loaded: 256 + 3 = 259. With 24 KB of CHR, bank 30 repeats as 30 - 24 = 6.
INSTANTIATE_TEST_SUITE_P(
    Boards, Namco206Banks,
    testing::Values(
        BankCase{"N206PowerOn", 206, 128, {}, {0, 0, 14, 15}, {0, 1, 0, 1, 0, 0, 0, 0}, {0, 0, 0x400, 0x400}},
        BankCase{"N206AllRegisters", 206, 128, kAll206, {3, 4, 14, 15}, {4, 5, 10, 11, 20, 21, 22, 23}, {}},
        BankCase{"N206OtherAddressesIgnored", 206, 128, {{0xA000, 1}, {0xA001, 7}, {0xE001, 7}},
                 {0, 0, 14, 15}, {0, 1, 0, 1, 0, 0, 0, 0}, {}},
        BankCase{"N88SplitHalves", 88, 128, {{0x8000, 2}, {0x8001, 0}, {0x8000, 0}, {0x8001, 0x7F}},
                 {0, 0, 14, 15}, {62, 63, 0, 1, 64, 0, 0, 0}, {}},
        BankCase{"N76TwoKWindows", 76, 128, {{0x8000, 0}, {0x8001, 9}, {0x8000, 2}, {0x8001, 3}, {0x8000, 5},
                                             {0x8001, 1}, {0x8000, 6}, {0x8001, 2}},
                 {2, 0, 14, 15}, {6, 7, 0, 1, 0, 1, 2, 3}, {}},
        BankCase{"N154MirrorAnywhere", 154, 128, {{0xC123, 0x40}}, {0, 0, 14, 15}, {0, 1, 0, 1, 0, 0, 0, 0},
                 {0x400, 0x400, 0x400, 0x400}},
        BankCase{"N154SelectAndData", 154, 128, {{0x8000, 0x46}, {0x8001, 2}, {0x8000, 0x42}, {0x8001, 0x41}},
                 {2, 0, 14, 15}, {0, 1, 0, 1, 65, 0, 0, 0}, {0x400, 0x400, 0x400, 0x400}},
        BankCase{"N95PowerOnSinglePage", 95, 128, {}, {0, 0, 14, 15}, {0, 1, 0, 1, 0, 0, 0, 0}, {0, 0, 0, 0}},
        BankCase{"N95LowerHalf", 95, 128, {{0x8000, 1}, {0x8001, 0x22}}, {0, 0, 14, 15},
                 {0, 1, 0x22, 0x23, 0, 0, 0, 0}, {0, 0, 0x400, 0x400}},
        BankCase{"N112UpperBitAtNextWrite", 112, 512, {{0xC000, 0x10}, {0x8000, 4}, {0xA000, 3}}, {0, 0, 14, 15},
                 {0, 1, 0, 1, 259, 0, 0, 0}, {}},
        BankCase{"N112UpperBitAloneNothing", 112, 512, {{0xC000, 0x10}}, {0, 0, 14, 15},
                 {0, 1, 0, 1, 0, 0, 0, 0}, {}},
        BankCase{"N112RegisterOrder", 112, 512, {{0x8000, 0}, {0xA000, 5}, {0x8000, 2}, {0xA000, 9}, {0xA001, 7},
                                                 {0xE000, 0}},
                 {5, 0, 14, 15}, {8, 9, 0, 1, 0, 0, 0, 0}, {0, 0x400, 0, 0x400}},
        BankCase{"N206NoChrReadsZeros", 206, 0, kAll206, {3, 4, 14, 15}, {0, 0, 0, 0, 0, 0, 0, 0}, {}},
        BankCase{"N206OddChrRepeats", 206, 24, {{0x8000, 2}, {0x8001, 30}}, {0, 0, 14, 15},
                 {0, 1, 0, 1, 6, 0, 0, 0}, {}}),
    [](const testing::TestParamInfo<BankCase>& i) { return std::string(i.param.name); });

// ---- boards 19 / 210 -----------------------------------------------------------

struct Access {
    bool write;
    uint16_t address;
    uint8_t value;
};

struct ChipCase {
    const char* name;
    std::vector<Access> accesses;
    // 0 is the N163, 1 the N175, 2 the N340 and 3 still undecided.
    int chip;
    std::vector<const char*> log;  // lines expected, in order
    std::vector<int> ntPages;      // internal page of each name table
};

class NamcoChip : public testing::TestWithParam<ChipCase> {};

// Compares addresses rather than contents, since both internal pages may hold the same bytes.
int ntPage(int i) {
    if (namco.ntSlot[i] == namco.ntRAM[0]) return 0;
    if (namco.ntSlot[i] == namco.ntRAM[1]) return 1;
    return -1;  // CHR-ROM
}

TEST_P(NamcoChip, SettlesOnFirstTellingAccess) {
    const ChipCase& c = GetParam();
    LargeCart cart;
    testing::internal::CaptureStdout();
    bool ok = cart.load(19, 128 << 10, 128 << 10, 1);
    testing::internal::GetCapturedStdout();
    // Checked only after the capture has ended: a failed ASSERT returns at once, and a capture
    // left open would break the next CaptureStdout.
    ASSERT_TRUE(ok);
    testing::internal::CaptureStdout();
    for (const Access& a : c.accesses) {
        if (a.write)
            memSet8(a.address, a.value);
        else
            memGet8(a.address);
    }
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(namco.chipType, c.chip);
    size_t at = 0;
    for (const char* line : c.log) {
        // Searching from the previous hit makes the order of the messages count.
        size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << line << " in " << log;
        if (found != std::string::npos) at = found;
    }
    if (c.log.empty()) { EXPECT_EQ(log.find("Namco"), std::string::npos) << log; }
    EXPECT_EQ((std::vector<int>{ntPage(0), ntPage(1), ntPage(2), ntPage(3)}), c.ntPages);
    // This expansion sound bit must be set exactly when the chip is the N163.
    EXPECT_EQ((audioExpansion & 0x10) != 0, c.chip == 0);
}

// A write to $E000 points to the N340 only if one of its top two bits is set, so $40 decides and
// $3F does not. Both guesses can still change, but the N163 is final. On the N163 a name table
// value of $E1 picks internal page 1, while $05 picks CHR-ROM. The $E1 written to $C000 before the
// N163 is recognised still counts afterwards, which puts table 0 on page 1.
INSTANTIATE_TEST_SUITE_P(
    FirstAccess, NamcoChip,
    testing::Values(
        ChipCase{"Read4800IsN163Quietly", {{false, 0x4800, 0}}, 0, {}, {0, 0, 0, 0}},
        ChipCase{"Read5800IsN163", {{false, 0x5800, 0}}, 0, {}, {0, 0, 0, 0}},
        ChipCase{"Write5000IsN163", {{true, 0x5000, 1}}, 0, {"Should be Namco N129/N163, wrote to 5000"},
                 {0, 0, 0, 0}},
        ChipCase{"WriteE000BigIsN340", {{true, 0xE000, 0x40}}, 2, {"Guessing Namco N340, wrote to e000"},
                 {0, 1, 0, 1}},
        ChipCase{"WriteE000SmallStaysUndecided", {{true, 0xE000, 0x3F}}, 3, {}, {0, 0, 1, 1}},
        ChipCase{"Write6000IsN175", {{true, 0x6000, 1}}, 1, {"Guessing Namco N175, wrote to 6000"}, {0, 0, 1, 1}},
        ChipCase{"N175ThenC800IsN163", {{true, 0xC000, 0xE1}, {true, 0xC800, 0xE0}}, 0,
                 {"Guessing Namco N175, wrote to c000", "Should be Namco N129/N163, wrote to c800"}, {1, 0, 0, 0}},
        ChipCase{"N340ThenRamIsN175", {{true, 0xE000, 0x80}, {false, 0x6000, 0}}, 1,
                 {"Guessing Namco N340, wrote to e000"}, {0, 0, 1, 1}},
        ChipCase{"N163NeverGoesBack", {{false, 0x4800, 0}, {true, 0xE000, 0xC0}, {true, 0x6000, 0}}, 0, {},
                 {0, 0, 0, 0}},
        ChipCase{"N163NameTableFromChr", {{true, 0xC000, 0x05}, {true, 0xD800, 0xE1}}, 0,
                 {"Should be Namco N129/N163, wrote to d800"}, {-1, 0, 0, 1}}),
    [](const testing::TestParamInfo<ChipCase>& i) { return std::string(i.param.name); });

TEST(NamcoN163, InternalPagesAsChrAndNameTables) {
    LargeCart cart;
    testing::internal::CaptureStdout();
    // 256 KB gives 256 CHR banks of 1 KB, so bank $E1 exists and does not wrap.
    bool ok = cart.load(19, 128 << 10, 256 << 10, 1);
    memGet8(0x4800);  // settle on the N163
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    // $E800 = $00: CHR values from $E0 pick the internal pages, writable.
    writeAll({{0xE800, 0x00}, {0x8000, 0xE1}});
    memPPUSet8(0x0005, 0x5A);
    EXPECT_EQ(namco.ntRAM[1][5], 0x5A);
    EXPECT_EQ(ppuRead(0x0005), 0x5A);
    // $E800 = $C0: the same value is CHR-ROM bank $E1 at the next CHR write.
    writeAll({{0xE800, 0xC0}});
    // Writing $E800 alone leaves the window as it was.
    EXPECT_EQ(ppuRead(0x0005), 0x5A);
    writeAll({{0x8000, 0xE1}});
    EXPECT_EQ(chrBank(0x0000), 0xE1);
    memPPUSet8(0x0005, 0x11);
    EXPECT_EQ(ppuRead(0x0005), 0xE1);
    // A name table from CHR-ROM drops PPU writes.
    writeAll({{0xC000, 0x07}});
    memPPUSet8(0x2010, 0x33);
    EXPECT_EQ(ppuRead(0x2010), 0x07);
    // The IRQ: $5000 = $FE, $5800 = $FF fires after one cycle, clears the enable.
    writeAll({{0x5000, 0xFE}, {0x5800, 0xFF}});
    // The two writes set the 15-bit counter to $7FFE with the enable in bit 7 of $5800, so one
    // step reaches $7FFF. The enable then reads back as 0, and a write to $5000 acknowledges the
    // interrupt.
    EXPECT_EQ(cyclesToIrq(5), 1);
    EXPECT_EQ(memGet8(0x5800), 0x7F);
    memSet8(0x5000, 0);
    EXPECT_EQ(interrupt & 1, 0);
    // The sound port: auto-increment reads wrap from $7F to $00.
    writeAll({{0xF800, 0xFF}, {0x4800, 0xAB}});
    // The write to $4800 has already moved the sound address on, so it is set to $7F again before
    // reading back.
    writeAll({{0xF800, 0xFF}});
    EXPECT_EQ(memGet8(0x4800), 0xAB);
    EXPECT_EQ(memGet8(0x4800), 0x00);
}

TEST(NamcoN163, ChrLessCartridgeServesZeros) {
    LargeCart cart;
    testing::internal::CaptureStdout();
    bool ok = cart.load(210, 96 << 10, 0, 1);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    writeAll({{0x8000, 0x33}, {0xE000, 0x3F}, {0xF000, 0x3F}});
    EXPECT_EQ(chrBank(0x0000), 0);
    // 96 KB makes twelve 8 KB banks, so $3F wraps to 63 - 60 = 3, and the last window stays on
    // bank 11.
    EXPECT_EQ(prgBanks(), (std::vector<int>{3, 1, 3, 11}));
    testing::internal::CaptureStdout();
    writeAll({{0xC800, 0x10}});  // N163, name table 1 from the (absent) CHR-ROM
    testing::internal::GetCapturedStdout();
    // Without CHR-ROM, a name table taken from it must still read as zeros.
    EXPECT_EQ(ppuRead(0x2400), 0);
}

}  // namespace
