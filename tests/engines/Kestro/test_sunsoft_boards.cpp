// Sunsoft boards 67, 68, 69 and 184: windows after register writes, the
// name-table ROM of board 68 and the $6000 window of board 69.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "boards/sunsoft.h"

#include "large_cart.h"

namespace {

using Pages = std::vector<uint16_t>;

// One row: the board to load, the register writes in the order they are made, and the windows
// expected afterwards. prg counts 8 KB banks from $8000 up and chr counts 1 KB banks from $0000
// up, whatever bank size the board's own registers use.
struct BankCase {
    const char* name;
    uint8_t board;
    uint32_t chrKB;
    std::vector<CartWrite> writes;
    std::vector<int> prg;
    std::vector<int> chr;  // empty: not checked
    Pages nt;  // empty: not checked
};

class SunsoftBanks : public testing::TestWithParam<BankCase> {};

TEST_P(SunsoftBanks, WindowsAfterWrites) {
    const BankCase& c = GetParam();
    // Every row gets 128 KB of PRG, which is sixteen 8 KB banks; a window fixed to the end of the
    // ROM therefore shows 14 and 15.
    expectWindowsAfterWrites(c.board, 128, c.chrKB, 1, c.writes, c.prg, c.chr, c.nt);
}

// Register values count in the board's own units. Board 184 has 4 KB CHR banks: $21 puts bank 1
// (pages 4-7) below and bank 2 (pages 8-11) above, while $FF gives bank 7 twice because three bits
// of each nibble count. On board 67, $F800 = 2 selects 16 KB bank 2, shown as 4 and 5, and the
// later $F000 write changes nothing. Board 69 needs a command number at $8000 before its value at
// $A000, so those pairs must keep their order.
INSTANTIATE_TEST_SUITE_P(
    Boards, SunsoftBanks,
    testing::Values(
        BankCase{"S1ChrLatch", 184, 128, {{0x6000, 0x21}}, {0, 1, 14, 15}, {4, 5, 6, 7, 8, 9, 10, 11}, {}},
        BankCase{"S1ChrLatchThreeBits", 184, 128, {{0x7FFF, 0xFF}}, {0, 1, 14, 15},
                 {28, 29, 30, 31, 28, 29, 30, 31}, {}},
        BankCase{"S1ChrRamSwitchesPrg", 184, 0, {{0x8000, 0x30}, {0x6000, 0x21}}, {6, 7, 14, 15}, {}, {}},
        BankCase{"S1ChrRomNoPrgRegister", 184, 128, {{0x8000, 0x30}}, {0, 1, 14, 15}, {}, {}},
        BankCase{"S3UpperHalfOnly", 67, 128, {{0x8000, 5}, {0x8800, 5}, {0xB800, 1}, {0xF800, 2}, {0xF000, 3}},
                 {4, 5, 14, 15}, {10, 11, 0, 1, 0, 1, 2, 3}, {}},
        BankCase{"S3Mirroring", 67, 128, {{0xE800, 3}}, {0, 1, 14, 15}, {}, {0x400, 0x400, 0x400, 0x400}},
        BankCase{"S3MirroringVertical", 67, 128, {{0xE800, 0}}, {0, 1, 14, 15}, {}, {0, 0x400, 0, 0x400}},
        BankCase{"S4ChrAndPrg", 68, 128, {{0x8000, 1}, {0xB000, 3}, {0xF000, 0x13}}, {6, 7, 14, 15},
                 {2, 3, 0, 1, 0, 1, 6, 7}, {}},
        BankCase{"S5BCommands", 69, 128,
                 {{0x8000, 9}, {0xA000, 0x43}, {0x8000, 10}, {0xA000, 4}, {0x8000, 11}, {0xA000, 5},
                  {0x8000, 0}, {0xA000, 9}, {0x8000, 7}, {0xA000, 0x7F}, {0x8000, 12}, {0xA000, 2}},
                 {3, 4, 5, 15}, {9, 0, 0, 0, 0, 0, 0, 127}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<BankCase>& i) { return std::string(i.param.name); });

struct NtCase {
    const char* name;
    uint32_t chrKB;
    std::vector<CartWrite> writes;
    std::vector<int> ntLow;  // low byte read at each name table's first byte
    bool writesKept;         // a byte written to $2000 reads back
};

class Sunsoft4NameTables : public testing::TestWithParam<NtCase> {};

TEST_P(Sunsoft4NameTables, SourcesAndWrites) {
    const NtCase& c = GetParam();
    LargeCart cart;
    testing::internal::CaptureStdout();
    bool ok = cart.load(68, 128 << 10, c.chrKB << 10, 2);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    // The board's own name-table memory is not cleared at load.
    memset(s4.ntRAM, 0, sizeof s4.ntRAM);
    writeAll(c.writes);
    // $2400 is written before $2000 on purpose: when both show the same page the later byte wins,
    // so $2000 must come last for $A0 to read back.
    memPPUSet8(0x2400, 0xA4);
    memPPUSet8(0x2000, 0xA0);
    std::vector<int> got;
    // The reads are two bytes into each table, clear of the bytes just written at offset 0, so a
    // RAM page still shows the zeros from the memset.
    for (uint16_t a : {0x2002, 0x2402, 0x2802, 0x2C02}) got.push_back(ppuRead(a));
    EXPECT_EQ(got, c.ntLow);
    // $3000 mirrors $2000. With ROM mapped there the write is dropped and something other than $A0
    // comes back.
    EXPECT_EQ(ppuRead(0x3000) == 0xA0, c.writesKept);
}

// ROM name tables come from the upper 128 CHR pages: register values 0 and 5 become pages $80 and
// $85. A 256 KB CHR has both, but 128 KB ends at page $7F, so $80 wraps to page 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sunsoft4NameTables,
    testing::Values(
        NtCase{"PowerOnPageZeroEverywhere", 128, {}, {0, 0, 0, 0}, true},
        NtCase{"Vertical", 128, {{0xE000, 0}}, {0, 0, 0, 0}, true},
        NtCase{"RomBank80On256K", 256, {{0xC000, 0}, {0xD000, 5}, {0xE000, 0x11}}, {0x80, 0x80, 0x85, 0x85}, false},
        NtCase{"RomMaskedOn128K", 128, {{0xC000, 0}, {0xE000, 0x10}}, {0, 0, 0, 0}, false},
        NtCase{"RomWithoutChrReadsZeros", 0, {{0xC000, 0x33}, {0xE000, 0x13}}, {0, 0, 0, 0}, false}),
    [](const testing::TestParamInfo<NtCase>& i) { return std::string(i.param.name); });

TEST(SunsoftRam, WindowsAt6000) {
    LargeCart cart;
    testing::internal::CaptureStdout();
    bool ok = cart.load(68, 128 << 10, 128 << 10, 2);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    // With the RAM switched off a read returns memLastVal, so it is set to a value that differs
    // from the byte written.
    memLastVal = 0x5C;
    memSet8(0x6000, 0x11);
    memLastVal = 0x5C;
    EXPECT_EQ(memGet8(0x6000), 0x5C);
    // Bit 4 of $F000 opens the RAM window; its low bits select the PRG bank.
    memSet8(0xF000, 0x10);
    memSet8(0x6000, 0x11);
    EXPECT_EQ(memGet8(0x6000), 0x11);

    testing::internal::CaptureStdout();
    ok = cart.load(69, 128 << 10, 128 << 10, 2);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    // Stored straight into the RAM array, past the mapping, so that the read check does not depend
    // on a write getting through.
    cart.ram[5] = 0x77;
    // Power-on: PRG-RAM readable, writes ignored.
    EXPECT_EQ(cpuRead(0x6005), 0x77);
    memSet8(0x6005, 0x12);
    EXPECT_EQ(cart.ram[5], 0x77);
    // Command 8 controls the $6000 window. In $C0, bit 6 selects RAM instead of ROM and bit 7
    // enables it; the command stays selected, so the later writes go to $A000 alone.
    writeAll({{0x8000, 8}, {0xA000, 0xC0}});
    memSet8(0x6005, 0x12);
    EXPECT_EQ(cpuRead(0x6005), 0x12);
    // RAM selected but not enabled: reads fall back to memLastVal and the $99 is lost, leaving $12
    // in the array.
    writeAll({{0xA000, 0x40}});
    memLastVal = 0x5C;
    EXPECT_EQ(memGet8(0x6005), 0x5C);
    memSet8(0x6005, 0x99);
    EXPECT_EQ(cart.ram[5], 0x12);
    writeAll({{0xA000, 0x00}});
    EXPECT_EQ(cpuRead(0x6005), 0);
    // With bit 6 clear the value is an 8 KB ROM bank: 14 shows at both ends of the window, and
    // writes to it do nothing.
    writeAll({{0xA000, 0x0E}});
    EXPECT_EQ(cpuRead(0x7FFF), 14);
    memSet8(0x6005, 0x99);
    EXPECT_EQ(cpuRead(0x6005), 14);
}

}  // namespace
