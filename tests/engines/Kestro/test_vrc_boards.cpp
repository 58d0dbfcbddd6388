// Konami VRC boards 21-26, 73, 75 and 85: every window after a row of
// register writes, and the interrupt timing of the boards that count cycles.
#include <gtest/gtest.h>

#include <string>

#include "boards/sunsoft.h"
#include "boards/vrc.h"
#include "boards/vrc_irq.h"
#include "large_cart.h"

namespace {

using Pages = std::vector<uint16_t>;
// The entries are offsets into name-table memory for $2000, $2400, $2800 and $2C00. Equal offsets
// mean that the tables share a page: vertical mirroring pairs $2000 with $2800, horizontal pairs
// $2000 with $2400.
const Pages kV = {0, 0x400, 0, 0x400};
const Pages kH = {0, 0, 0x400, 0x400};
const Pages kL = {0, 0, 0, 0};
const Pages kU = {0x400, 0x400, 0x400, 0x400};
// Four separate pages; the rows loaded with four-screen memory expect this even after a mirroring
// write.
const Pages k4 = {0, 0x400, 0x800, 0xC00};

struct BankCase {
    const char* name;
    uint8_t board;
    // Bank numbers beyond the ROM wrap by its real size, also when that is no power of two. 96 KB
    // is twelve 8 KB banks, so 16 KB bank 6 (8 KB banks 12 and 13) shows 0 and 1, and 8 KB bank 13
    // shows 1.
    uint32_t prgKB, chrKB;
    // 1 starts with horizontal mirroring and 3 with four-screen memory. Rows that expect
    // horizontal after a write mostly load with another value than 1, so that the write has
    // something to change.
    uint8_t nameTables;
    std::vector<CartWrite> writes;
    std::vector<int> prg;  // 8 KB banks at $8000-$E000
    // On boards 21, 23 and 25 a page number is built from two writes, a low nibble and a high
    // part: 3 and then 1 give $13, listed as 19. The high part can hold five bits, so $11 gives
    // $110 on the 512 KB row. Board 22 halves the result, turning 5 into 2 and 7 into 3.
    std::vector<int> chr;  // 1 KB banks at $0000-$1C00; empty: not checked
    Pages nt;              // empty: not checked
};

class VrcBanks : public testing::TestWithParam<BankCase> {};

TEST_P(VrcBanks, WindowsAfterWrites) {
    const BankCase& c = GetParam();
    expectWindowsAfterWrites(c.board, c.prgKB, c.chrKB, c.nameTables, c.writes, c.prg, c.chr, c.nt);
}

// Some rows turn on a single bit. On board 75, $9000 = 6 keeps bit 0 clear for vertical mirroring
// and sets the high bit of both 4 KB CHR banks: bank 1 becomes 17 (pages 68-71) and bank 0 becomes
// 16 (pages 64-67). On board 24, the low bits of $B003 choose how CHR registers are used: as 1 KB
// pages in mode 0, as 2 KB banks in mode 1 (10 becomes 20 and 21), and as a mix of both in mode 2.
// On board 85, an address with both register lines set, such as $A018, is ignored.
INSTANTIATE_TEST_SUITE_P(
    Boards, VrcBanks,
    testing::Values(
        // VRC1
        BankCase{"Vrc1PowerOn", 75, 128, 128, 1, {}, {0, 0, 0, 15}, {0, 1, 2, 3, 0, 1, 2, 3}, kH},
        BankCase{"Vrc1Prg", 75, 128, 128, 1, {{0x8000, 3}, {0xA000, 0x14}, {0xC000, 5}}, {3, 4, 5, 15}, {}, {}},
        BankCase{"Vrc1ChrHighBits", 75, 128, 128, 1, {{0x9000, 6}, {0xE000, 1}}, {0, 0, 0, 15},
                 {68, 69, 70, 71, 64, 65, 66, 67}, kV},
        BankCase{"Vrc1FourScreenKeepsMirroringNotChr", 75, 128, 128, 3, {{0x9000, 7}}, {0, 0, 0, 15},
                 {64, 65, 66, 67, 64, 65, 66, 67}, k4},
        BankCase{"Vrc1BD000Nothing", 75, 128, 128, 1, {{0xB000, 3}, {0xD000, 3}}, {0, 0, 0, 15},
                 {0, 1, 2, 3, 0, 1, 2, 3}, kH},
        // VRC2 / VRC4
        BankCase{"Vrc24PowerOn", 21, 256, 256, 1, {}, {0, 1, 30, 31}, {0, 0, 0, 0, 0, 0, 0, 0}, kH},
        BankCase{"Vrc24Swap", 21, 256, 256, 1, {{0x8000, 5}, {0x9004, 2}, {0xA000, 7}}, {30, 7, 5, 31}, {}, {}},
        BankCase{"M21OredLines", 21, 256, 256, 1, {{0xB000, 3}, {0xB002, 1}, {0xB004, 5}}, {0, 1, 30, 31},
                 {19, 5, 0, 0, 0, 0, 0, 0}, {}},
        BankCase{"M21HighFromA6", 21, 256, 256, 1, {{0xB000, 3}, {0xB040, 2}, {0xE0C0, 4}}, {0, 1, 30, 31},
                 {35, 0, 0, 0, 0, 0, 0, 64}, {}},
        BankCase{"M25Lines", 25, 256, 512, 1, {{0xB001, 7}, {0xB002, 0x11}, {0xE00F, 0x1F}}, {0, 1, 30, 31},
                 {0x110, 7, 0, 0, 0, 0, 0, 0x1F0}, {}},
        BankCase{"M22HalvesChr", 22, 256, 256, 1, {{0xB000, 5}, {0xC001, 7}}, {0, 1, 30, 31},
                 {2, 0, 0, 3, 0, 0, 0, 0}, {}},
        BankCase{"M22Mirroring", 22, 256, 256, 1, {{0x9000, 1}}, {0, 1, 30, 31}, {}, kH},
        BankCase{"M22MirroringVertical", 22, 256, 256, 1, {{0x9000, 2}}, {0, 1, 30, 31}, {}, kV},
        BankCase{"M23FFIsHorizontal", 23, 256, 256, 2, {{0x9000, 0xFF}}, {0, 1, 30, 31}, {}, kH},
        BankCase{"M23Upper", 23, 256, 256, 1, {{0x9000, 3}}, {0, 1, 30, 31}, {}, kU},
        BankCase{"M23Lower", 23, 256, 256, 1, {{0x9000, 2}}, {0, 1, 30, 31}, {}, kL},
        BankCase{"M23Chr", 23, 256, 256, 1, {{0xB000, 4}, {0xB001, 1}, {0xB00C, 2}}, {0, 1, 30, 31},
                 {20, 0x20, 0, 0, 0, 0, 0, 0}, {}},
        BankCase{"M23FourScreen", 23, 256, 256, 3, {{0x9000, 3}}, {0, 1, 30, 31}, {}, k4},
        // VRC3
        BankCase{"Vrc3PowerOn", 73, 128, 8, 1, {}, {0, 1, 14, 15}, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
        BankCase{"Vrc3Bank", 73, 128, 8, 1, {{0xF000, 0x0B}}, {6, 7, 14, 15}, {}, {}},
        // VRC6
        BankCase{"Vrc6PowerOn", 24, 128, 256, 1, {}, {0, 1, 2, 15}, {0, 0, 0, 0, 0, 0, 0, 0}, kH},
        BankCase{"Vrc6MaskedBank", 24, 128, 256, 1, {{0x8000, 0x0F}, {0xC000, 5}}, {14, 15, 5, 15}, {}, {}},
        BankCase{"Vrc6OddSizeRepeats", 24, 96, 256, 1, {{0x8000, 6}, {0xC000, 13}}, {0, 1, 1, 11}, {}, {}},
        BankCase{"Vrc6ChrMode0", 24, 128, 256, 1,
                 {{0xD000, 10}, {0xD001, 11}, {0xD002, 12}, {0xD003, 13}, {0xE000, 20}, {0xE001, 21}, {0xE002, 22},
                  {0xE003, 23}, {0xB003, 0x20}},
                 {0, 1, 2, 15}, {10, 11, 12, 13, 20, 21, 22, 23}, kV},
        BankCase{"Vrc6ChrMode1KeepsMirroring", 24, 128, 256, 1,
                 {{0xD000, 10}, {0xD001, 11}, {0xD002, 12}, {0xD003, 13}, {0xB003, 0x05}},
                 {0, 1, 2, 15}, {20, 21, 22, 23, 24, 25, 26, 27}, kH},
        BankCase{"Vrc6ChrMode2", 24, 128, 256, 1,
                 {{0xD000, 10}, {0xD001, 11}, {0xD002, 12}, {0xD003, 13}, {0xE000, 20}, {0xE001, 21},
                  {0xB003, 0x2E}},
                 {0, 1, 2, 15}, {10, 11, 12, 13, 40, 41, 42, 43}, {}},
        BankCase{"Vrc6MirrorUpper", 24, 128, 256, 1, {{0xB003, 0x0C}}, {0, 1, 2, 15}, {}, kU},
        BankCase{"Vrc6MirrorLowerFourScreenKept", 24, 128, 256, 3, {{0xB003, 0x08}}, {0, 1, 2, 15}, {}, k4},
        BankCase{"M26SwapsLines", 26, 128, 256, 1, {{0xD001, 9}, {0xD002, 7}, {0xB003, 0x28}}, {0, 1, 2, 15},
                 {0, 7, 9, 0, 0, 0, 0, 0}, kL},
        // VRC7
        BankCase{"Vrc7PowerOn", 85, 256, 256, 1, {}, {0, 0, 0, 31}, {0, 0, 0, 0, 0, 0, 0, 0}, kH},
        BankCase{"Vrc7Prg", 85, 256, 256, 1, {{0x8000, 3}, {0x8010, 4}, {0x9000, 0x45}}, {3, 4, 5, 31}, {}, {}},
        BankCase{"Vrc7PrgOtherLine", 85, 256, 256, 1, {{0x8008, 6}}, {0, 6, 0, 31}, {}, {}},
        BankCase{"Vrc7ChrBothLinesNotBoth", 85, 256, 256, 1,
                 {{0xA000, 1}, {0xA008, 2}, {0xA018, 9}, {0xB010, 3}, {0xD008, 8}, {0xD000, 7}},
                 {0, 0, 0, 31}, {1, 2, 0, 3, 0, 0, 7, 8}, {}},
        BankCase{"Vrc7Mirroring", 85, 256, 256, 2, {{0xE000, 0xF1}}, {0, 0, 0, 31}, {}, kH},
        BankCase{"Vrc7MirroringLower", 85, 256, 256, 2, {{0xE000, 0x02}}, {0, 0, 0, 31}, {}, kL}),
    [](const testing::TestParamInfo<BankCase>& i) { return std::string(i.param.name); });

// ---- interrupts --------------------------------------------------------------

struct IrqCase {
    const char* name;
    uint8_t board;
    std::vector<CartWrite> writes;
    // Counted from the state the writes leave behind, so the write that enables the counter has to
    // come last unless a row tests what a later write does. -1 means no rise within the limit of
    // 2000 cycles.
    int first;   // cycles from the last write to the line rising
    int second;  // cycles from then to the next rise with the line cleared by
                 // hand; -1 never (within the limit), -2 not checked
};

class CartIrq : public testing::TestWithParam<IrqCase> {};

TEST_P(CartIrq, CyclesUntilLineRises) {
    const IrqCase& c = GetParam();
    LargeCart cart;
    testing::internal::CaptureStdout();
    bool ok = cart.load(c.board, 128 << 10, 128 << 10);
    // The writes run before the load result is asserted, inside the same capture, so nothing that
    // either prints reaches the test log.
    writeAll(c.writes);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    EXPECT_EQ(cyclesToIrq(2000), c.first);
    if (c.second == -2) return;
    // Bit 0 is the cartridge's interrupt line. Clearing it here instead of through the board's
    // acknowledge register leaves the enable bits and the counter alone, so the second count shows
    // what the board does by itself after a rise.
    interrupt &= ~1;
    EXPECT_EQ(cyclesToIrq(2000), c.second);
}

// In scanline mode a VRC counter steps once per 341 dots at three dots a cycle. From $FE it takes
// two steps, 682 / 3 = 227.3, so the line rises in cycle 228; the remainder carries over and the
// next rise comes after 227. From $FD three steps are 1023 / 3 = 341 exactly, both times.
// Sunsoft-3 counts $0100 down past zero in 257 cycles and then stops. Namco 163 counts up to
// $7FFF: one cycle from $7FFE, but from 0 far more than the limit.
INSTANTIATE_TEST_SUITE_P(
    Boards, CartIrq,
    testing::Values(
        IrqCase{"Vrc4ScanlineFE", 21, {{0xF000, 0x0E}, {0xF002, 0x0F}, {0xF004, 0x02}}, 228, 227},
        IrqCase{"Vrc4CycleFF", 21, {{0xF000, 0x0F}, {0xF002, 0x0F}, {0xF004, 0x06}}, 1, 1},
        IrqCase{"Vrc4LatchHighDropsUpperBits", 25, {{0xF000, 0x0E}, {0xF002, 0x1F}, {0xF001, 0x06}}, 2, 2},
        IrqCase{"Vrc4Disabled", 23, {{0xF000, 0x0F}, {0xF001, 0x0F}, {0xF002, 0x04}}, -1, -2},
        IrqCase{"Vrc6ScanlineFE", 24, {{0xF000, 0xFE}, {0xF001, 0x02}}, 228, 227},
        IrqCase{"Vrc6LinesSwapped", 26, {{0xF000, 0xFF}, {0xF002, 0x06}}, 1, 1},
        IrqCase{"Vrc7CycleFF", 85, {{0xE008, 0xFF}, {0xF000, 0x06}}, 1, 1},
        IrqCase{"Vrc7Scanline", 85, {{0xE010, 0xFD}, {0xF000, 0x02}}, 341, 341},
        IrqCase{"Vrc3Reload16Bit", 73, {{0x8000, 0xE}, {0x9000, 0xF}, {0xA000, 0xF}, {0xB000, 0xF}, {0xC000, 2}},
                2, 2},
        IrqCase{"Vrc3EightBit", 73, {{0x8000, 0}, {0x9000, 0xF}, {0xA000, 2}, {0xB000, 1}, {0xC000, 6}, {0xB000, 3}},
                16, 16},
        IrqCase{"Sunsoft3Counter0100", 67, {{0xC800, 1}, {0xC800, 0}, {0xD800, 0x10}}, 257, -1},
        IrqCase{"Sunsoft3LowerHalfIsNoRegister", 67, {{0xC000, 1}, {0xC000, 0}, {0xD000, 0x10}}, -1, -2},
        IrqCase{"Sunsoft5BCounter2", 69, {{0x8000, 14}, {0xA000, 2}, {0x8000, 15}, {0xA000, 0}, {0x8000, 13},
                                         {0xA000, 0x81}},
                3, -2},
        IrqCase{"Namco163To7FFF", 19, {{0x5000, 0xFE}, {0x5800, 0xFF}}, 1, -1},
        IrqCase{"Namco163Long", 210, {{0x5000, 0x00}, {0x5800, 0x80}}, -1, -2}),
    [](const testing::TestParamInfo<IrqCase>& i) { return std::string(i.param.name); });

// What the boards keep or clear around an interrupt.
TEST(CartIrqRules, AcknowledgeAndCounterRest) {
    LargeCart cart;
    // One capture spans the three cartridge loads and is closed at the end of the test.
    testing::internal::CaptureStdout();

    // VRC: a control write with bit 1 clear disables and acknowledges; an
    // acknowledge with enable-after-acknowledge re-enables without reloading.
    ASSERT_TRUE(cart.load(24, 128 << 10, 128 << 10));
    // A latch of $F0 leaves sixteen steps up to the overflow. In $07, bit 2 selects counting by
    // cycles, bit 1 enables and bit 0 asks for enable-after-acknowledge.
    writeAll({{0xF000, 0xF0}, {0xF001, 0x07}});
    EXPECT_EQ(cyclesToIrq(100), 16);
    memSet8(0xF001, 0x05);
    EXPECT_EQ(interrupt & 1, 0);
    EXPECT_EQ(vrc_irqEnabled, 0);
    // Saved before the acknowledge: a reload from the latch would be a side effect of the control
    // write, not of $F002.
    uint8_t counter = vrc_irqCurCtr;
    memSet8(0xF002, 0);
    EXPECT_EQ(vrc_irqEnabled, 1);
    EXPECT_EQ(vrc_irqCurCtr, counter);
    // Without enable-after-acknowledge (bit 0 clear) the acknowledge leaves
    // the counter off.
    writeAll({{0xF001, 0x06}});
    EXPECT_EQ(vrc_irqEnabled, 1);
    memSet8(0xF002, 0);
    EXPECT_EQ(vrc_irqEnabled, 0);
    EXPECT_EQ(interrupt & 1, 0);

    // VRC3: $D000 clears the line, counting goes on only with bit 0 of the
    // last control write, and the counter is not reloaded.
    ASSERT_TRUE(cart.load(73, 128 << 10, 8 << 10));
    // The four writes fill the 16-bit latch a nibble at a time, lowest first, giving $FFFE; the
    // control write then loads it into the counter and starts it.
    writeAll({{0x8000, 0xE}, {0x9000, 0xF}, {0xA000, 0xF}, {0xB000, 0xF}, {0xC000, 2}});
    EXPECT_EQ(cyclesToIrq(10), 2);
    memSet8(0xD000, 0);
    EXPECT_EQ(interrupt & 1, 0);
    // Control was 2, with bit 0 clear, so the acknowledge stopped the counter. It still holds the
    // $FFFE reloaded at the rise, since ten cycles have not moved it.
    EXPECT_EQ(cyclesToIrq(10), -1);
    EXPECT_EQ(vrc3.counter, 0xFFFE);
    // With bit 0 set as well, the counter goes on after the acknowledge and rises again two cycles
    // later.
    writeAll({{0xC000, 3}});
    EXPECT_EQ(cyclesToIrq(10), 2);
    memSet8(0xD000, 0);
    EXPECT_EQ(cyclesToIrq(10), 2);

    // VRC3 8-bit mode: the high byte never changes.
    ASSERT_TRUE(cart.load(73, 128 << 10, 8 << 10));
    // The last write changes the latch to $32F0 after the counter was loaded with $12F0. In 8-bit
    // mode the low byte runs from $F0 to $FF in sixteen cycles and is reloaded by itself, so the
    // counter keeps $12 on top and does not pick up the $32.
    writeAll({{0x8000, 0}, {0x9000, 0xF}, {0xA000, 2}, {0xB000, 1}, {0xC000, 6}, {0xB000, 3}});
    EXPECT_EQ(cyclesToIrq(100), 16);
    EXPECT_EQ(vrc3.counter, 0x12F0);

    // Sunsoft-5B: the counter rests at $FFFF while the line is up, and runs on
    // from there once command 13 clears it.
    ASSERT_TRUE(cart.load(69, 128 << 10, 128 << 10));
    // Commands 14 and 15 set the low and high counter bytes; command 13 starts it. From 2 the
    // count goes 1, 0, $FFFF, and the step below zero raises the line in the third cycle.
    writeAll({{0x8000, 14}, {0xA000, 2}, {0x8000, 15}, {0xA000, 0}, {0x8000, 13}, {0xA000, 0x81}});
    EXPECT_EQ(cyclesToIrq(10), 3);
    cyclesToIrq(50);
    EXPECT_EQ(s5B.counter, 0xFFFF);
    // Command 13 is still selected, so one write to $A000 is enough to acknowledge; $81 keeps both
    // counting and the interrupt enabled.
    writeAll({{0xA000, 0x81}});
    EXPECT_EQ(interrupt & 1, 0);
    mapperCycle();
    EXPECT_EQ(s5B.counter, 0xFFFE);
    testing::internal::GetCapturedStdout();
}

}  // namespace
