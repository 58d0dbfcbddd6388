// Latch, register and CHR-RAM boards (13, 15, 28, 30-34, 77, 137-141, 156,
// 162-164, 193, 225, 228, 237): register writes against the bank every PRG
// and CHR window shows, the name tables and the board's RAM.
#include "board_table.h"

using namespace board_table;

namespace {

// Checks bank switching by table: a Row gives the board number, the PRG and CHR sizes in KiB with
// cartridge options, the writes to make, and what the processor or picture unit must then see. One
// test body passes the row to runRow, and the instantiations group the rows by board family. The
// expected values depend on the writes being made first and on both lists being taken in order,
// since later writes build on earlier ones and some checks change the board's state themselves.
class RegisterBoards : public testing::TestWithParam<Row> {};
// The body knows nothing about any board, so a new case is just a new row. Its name must be unique
// within its instantiation, and a new instantiation needs its own prefix.
TEST_P(RegisterBoards, Banks) { runRow(GetParam()); }

// An even address picks a register and the next odd address gives its value, so the pairs must
// stay together. The result is registers 0 to 3 = 1, 2, 3, 4, register 4 = 5 and register 6 = 1.
// On board 137 register 4 adds 16 to windows 1 to 3 through its bits 0 to 2, and register 6 adds 8
// to window 3: window 1 shows 2 + 16 = 18, window 2 stays at 3 because bit 1 is clear, and window
// 3 shows 4 + 16 + 8 = 28.
const std::vector<Op> k137Regs = {W(0x4100, 0), W(0x4101, 1), W(0x4100, 1), W(0x4101, 2), W(0x4100, 2),
                                  W(0x4101, 3), W(0x4100, 3), W(0x4101, 4), W(0x4100, 4), W(0x4101, 5),
                                  W(0x4100, 6), W(0x4101, 1)};
// std::vector has no such operator. The left list is taken by value, so appending leaves the
// shared constant as it was for the other rows. Order is kept: the row that adds register 7 = 1 to
// k137Regs gets 14 writes, with the mode change last.
std::vector<Op> operator+(std::vector<Op> a, const std::vector<Op>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// One offset into name table memory for each of the four tables: the first has page 0 to itself
// and the other three share the page at 0x400. Register 7 = 4, which is code 2 in bits 2-1, must
// give this layout.
const std::vector<uint16_t> k137Page2 = {0, 0x400, 0x400, 0x400};

// Bit 0 of register 7 is the simple mode and bits 2-1 are the mirroring code, so value 3 gives
// horizontal although code 1 alone is vertical on board 137. The outer register counts in eights.
// Board 138 adds it directly: 5 * 8 + 1 = 41. Board 139 scales by 4 and adds the window number: (8
// + 2) * 4 + 1 = 41 in window 1. Board 141 scales by 2 and adds the window's parity: (8 + 4) * 2 +
// 1 = 25 in window 3.
INSTANTIATE_TEST_SUITE_P(
    RegisterFile137, RegisterBoards,
    testing::Values(
        Row{"m137_reg7_zero_horizontal", {137, 64, 128, {"--vertical"}}, {W(0x4100, 7), W(0x4101, 0)}, {one(NT(kH))}},
        Row{"m138_reg7_zero_vertical", {138, 64, 128, {}}, {W(0x4100, 7), W(0x4101, 0)}, {one(NT(kV))}},
        Row{"m137_reg7_code1_vertical", {137, 64, 128, {}}, {W(0x4100, 7), W(0x4101, 2)}, {one(NT(kV))}},
        Row{"m139_reg7_code1_horizontal", {139, 64, 128, {"--vertical"}}, {W(0x4100, 7), W(0x4101, 2)}, {one(NT(kH))}},
        Row{"m141_reg7_code2_first_page_alone", {141, 64, 128, {}}, {W(0x4100, 7), W(0x4101, 4)}, {one(NT(k137Page2))}},
        Row{"m137_reg7_code3_single_lower", {137, 64, 128, {}}, {W(0x4100, 7), W(0x4101, 6)}, {one(NT(kLower))}},
        Row{"m137_simple_overrides_code", {137, 64, 128, {"--vertical"}}, {W(0x4100, 7), W(0x4101, 3)}, {one(NT(kH))}},
        Row{"m137_chr_outer_and_extra_bits", {137, 64, 128, {}}, k137Regs,
            {C1(0, 1), C1(0x400, 18), C1(0x800, 3), C1(0xC00, 28), C1(0x1000, 124), C1(0x1400, 125), C1(0x1800, 126),
             C1(0x1C00, 127)}},
        Row{"m137_simple_copies_window0", {137, 64, 128, {}}, k137Regs + std::vector<Op>{W(0x4100, 7), W(0x4101, 1)},
            {C1(0, 1), C1(0x400, 1), C1(0x800, 1), C1(0xC00, 1), C1(0x1C00, 127)}},
        Row{"m138_outer_times_8", {138, 64, 128, {}}, k137Regs, {C2(0, 41), C2(0x800, 42), C2(0x1000, 43), C2(0x1800, 44)}},
        Row{"m139_scaled_by_4", {139, 64, 128, {}},
            {W(0x4100, 0), W(0x4101, 1), W(0x4100, 1), W(0x4101, 2), W(0x4100, 2), W(0x4101, 3), W(0x4100, 4),
             W(0x4101, 1)},
            {C2(0, 36), C2(0x800, 41), C2(0x1000, 46), C2(0x1800, 35)}},
        Row{"m139_simple_mode", {139, 64, 128, {}}, {W(0x4100, 0), W(0x4101, 1), W(0x4100, 7), W(0x4101, 1)},
            {C2(0, 4), C2(0x800, 5), C2(0x1000, 6), C2(0x1800, 7)}},
        Row{"m141_scaled_by_2", {141, 64, 128, {}},
            {W(0x4100, 0), W(0x4101, 1), W(0x4100, 1), W(0x4101, 2), W(0x4100, 2), W(0x4101, 3), W(0x4100, 3),
             W(0x4101, 4), W(0x4100, 4), W(0x4101, 1)},
            {C2(0, 18), C2(0x800, 21), C2(0x1000, 22), C2(0x1800, 25)}},
        Row{"m141_simple_mode", {141, 64, 128, {}}, {W(0x4100, 0), W(0x4101, 3), W(0x4100, 7), W(0x4101, 1)},
            {C2(0, 6), C2(0x800, 7), C2(0x1000, 6), C2(0x1800, 7)}},
        Row{"m137_ports_by_bit8_and_parity", {137, 128, 128, {}}, {W(0x4102, 5), W(0x5103, 1)}, {P32(0x8000, 1)}},
        Row{"m138_high_ports", {138, 128, 128, {}}, {W(0x7FFE, 5), W(0x7FFF, 3)}, {P32(0x8000, 3)}},
        Row{"m139_no_ports_below_4100", {139, 128, 128, {}}, {W(0x4100, 5), W(0x40FF, 2), W(0x40FD, 2)},
            {P32(0x8000, 0)}},
        Row{"m141_prg_register_three_bits", {141, 128, 128, {}}, {W(0x4100, 5), W(0x4101, 9)}, {P32(0x8000, 1)}}),
    rowName);

// Bit 1 of the $5100 value becomes bank bit 0 once mode 4 is set, and $5200 supplies bits 5-4: 1
// << 4 | 1 = 17. In the automatic switch row the checks drive the board, so their order matters.
// Reading 0x2200, tile row 16, makes 0x0005 show the upper CHR half (0x77). The attribute read at
// 0x23C0 leaves that alone, and reading 0x2000 brings the lower half back, so 0x1005 shows 0x33.
// On board 163 the read value flips on a change from 1 to 0, so a second 0 has no effect.
INSTANTIATE_TEST_SUITE_P(
    ScreenHalf162, RegisterBoards,
    testing::Values(
        Row{"m162_power_on_bank3_mode7", {162, 128, 0, {}}, {}, {P32(0x8000, 3)}},
        Row{"m162_mode4_low_bit", {162, 128, 0, {}}, {W(0x5000, 0), W(0x5300, 4), W(0x5100, 2)}, {P32(0x8000, 1)}},
        Row{"m162_low_bit_waits_for_mode4", {162, 128, 0, {}}, {W(0x5000, 0), W(0x5100, 2)}, {P32(0x8000, 0)}},
        Row{"m162_5200_sets_bits_5_4", {162, 1024, 0, {}}, {W(0x5000, 1), W(0x5200, 1)}, {P32(0x8000, 17)}},
        Row{"m162_decodes_bits_14_to_12", {162, 128, 0, {}}, {W(0xD000, 2), W(0x5C80, 1)}, {P32(0x8000, 1)}},
        Row{"m164_swaps_5100_and_5200", {164, 128, 0, {}}, {W(0x5000, 0), W(0x5300, 4), W(0x5200, 0x06)},
            {P32(0x8000, 1), one(Cpu(0x5000, 4))}},
        Row{"m163_protection_after_reset", {163, 128, 0, {}}, {}, {one(Cpu(0x5000, 4)), one(Cpu(0x5FFF, 4))}},
        Row{"m163_one_then_zero_toggles", {163, 128, 0, {}}, {W(0x5101, 1), W(0x5101, 0)}, {one(Cpu(0x5000, 0))}},
        Row{"m163_zero_twice_toggles_once", {163, 128, 0, {}}, {W(0x5101, 1), W(0x5101, 0), W(0x5101, 0)},
            {one(Cpu(0x5000, 0))}},
        Row{"m163_5101_is_not_the_prg_bit", {163, 128, 0, {}}, {W(0x5000, 0), W(0x5300, 4), W(0x5101, 2)},
            {P32(0x8000, 0)}},
        Row{"m163_5100_still_the_prg_bit", {163, 128, 0, {}}, {W(0x5000, 0), W(0x5300, 4), W(0x5100, 2)},
            {P32(0x8000, 1)}},
        Row{"m162_vertical_name_tables", {162, 128, 0, {"--vertical"}}, {PW(0x2005, 0x11)},
            {one(Ppu(0x2805, 0x11)), one(Ppu(0x2405, 0)), one(Ppu(0x3005, 0x11))}},
        Row{"m162_horizontal_name_tables", {162, 128, 0, {}}, {PW(0x2005, 0x11)},
            {one(Ppu(0x2405, 0x11)), one(Ppu(0x2805, 0))}},
        Row{"m162_auto_switch_by_last_row", {162, 128, 0, {}},
            {W(0x5000, 0x80), PW(0x0005, 0x33), PW(0x1005, 0x77)},
            {one(Ppu(0x2200, 0)), one(Ppu(0x0005, 0x77)), one(Ppu(0x23C0, 0)), one(Ppu(0x0005, 0x77)),
             one(Ppu(0x2000, 0)), one(Ppu(0x1005, 0x33))}},
        Row{"m162_no_switch_when_off", {162, 128, 0, {}}, {PW(0x0005, 0x33), PW(0x1005, 0x77)},
            {one(Ppu(0x2200, 0)), one(Ppu(0x0005, 0x33)), one(Ppu(0x1005, 0x77))}}),
    rowName);

// With 128 KiB of PRG the last two 8 KiB banks are 14 and 15. The five-bit row uses 512 KiB, which
// has 64 banks, so 0x3F giving 31 shows the register's width and not a wrap at the ROM size. On
// board 32 the low three address bits choose the CHR window: 0xB00D picks number 5, at 0x1400.
// Board 33 takes the bank from bits 5-0 and mirroring from bit 6, so 0x7F is bank 63 with
// horizontal tables. Its first two CHR registers count in 2 KiB: 3 shows as pages 6 and 7.
INSTANTIATE_TEST_SUITE_P(
    Boards32And33, RegisterBoards,
    testing::Values(
        Row{"m32_power_on", {32, 128, 128, {}}, {}, {P8(0x8000, 0), P8(0xA000, 0), P8(0xC000, 14), P8(0xE000, 15)}},
        Row{"m32_prg_registers", {32, 128, 128, {}}, {W(0x8000, 3), W(0xAFFF, 5)},
            {P8(0x8000, 3), P8(0xA000, 5), P8(0xC000, 14), P8(0xE000, 15)}},
        Row{"m32_swap_and_vertical", {32, 128, 128, {}}, {W(0x8000, 3), W(0x9000, 2)},
            {P8(0x8000, 14), P8(0xC000, 3), P8(0xE000, 15), one(NT(kV))}},
        Row{"m32_8000_register_five_bits", {32, 512, 128, {}}, {W(0x8FFF, 0x3F)}, {P8(0x8000, 31)}},
        Row{"m32_9000_bit0_horizontal", {32, 128, 128, {"--vertical"}}, {W(0x9ABC, 1)}, {one(NT(kH))}},
        Row{"m32_chr_by_address_and_7", {32, 128, 128, {}}, {W(0xB00D, 9), W(0xB000, 4)},
            {C1(0x1400, 9), C1(0x0000, 4), C1(0x0400, 0)}},
        Row{"m32_no_register_above_c000", {32, 128, 128, {}}, {W(0xC000, 3), W(0xE000, 3)}, {P8(0x8000, 0)}},
        Row{"m33_c000_acts_like_8000", {33, 128, 128, {"--vertical"}}, {W(0xC000, 5)}, {P8(0x8000, 5), one(NT(kV))}},
        Row{"m33_e002_sets_1800", {33, 128, 128, {}}, {W(0xE002, 9)}, {C1(0x1800, 9)}},
        Row{"m33_7f_bank_3f_horizontal", {33, 512, 128, {"--vertical"}}, {W(0x8000, 0x7F)},
            {P8(0x8000, 63), one(NT(kH))}},
        Row{"m33_four_screen_keeps_name_tables", {33, 128, 128, {"--four-screen"}}, {W(0x8000, 0x41)},
            {P8(0x8000, 1), one(NT({0, 0x400, 0x800, 0xC00}))}},
        Row{"m33_prg_and_chr", {33, 128, 256, {}}, {W(0x8001, 7), W(0x8002, 3), W(0x9007, 4), W(0xA001, 0x21)},
            {P8(0xA000, 7), P8(0xC000, 14), P8(0xE000, 15), C1(0, 6), C1(0x400, 7), C1(0x800, 8), C1(0xC00, 9),
             C1(0x1400, 0x21)}}),
    rowName);

// Bits 7 and 0 written to $5000 choose what the next write to $8000 sets: 0x80 the mode, 0x81 the
// outer bank, 1 the inner bank, 0 the CHR page. That is why 0x7E selects the same register as 0.
// In the mode 3 row 0x2C holds size 2 in bits 5-4 and PRG mode 3 in bits 3-2. Outer bank 4 starts
// at 16 KiB bank 8, size 2 lets three inner bits through, and 8 + 5 = 13 appears at 0x8000 while
// 0xC000 stays on 8 + 1 = 9.
INSTANTIATE_TEST_SUITE_P(
    Board28, RegisterBoards,
    testing::Values(
        Row{"power_on", {28, 512, 0, {}}, {}, {P16(0x8000, 0), P16(0xC000, 31)}},
        Row{"mode3_gives_banks_13_and_9", {28, 512, 0, {"--vertical"}},
            {W(0x5000, 0x80), W(0x8000, 0x2C), W(0x5000, 0x81), W(0x8000, 4), W(0x5000, 1), W(0x8000, 5)},
            {P16(0x8000, 13), P16(0xC000, 9), one(NT(kLower))}},
        Row{"vertical_stops_one_screen_rule", {28, 512, 0, {}},
            {W(0x5000, 0x80), W(0x8000, 0x02), W(0x5000, 1), W(0x8000, 0x10)}, {one(NT(kV))}},
        Row{"one_screen_rule_upper", {28, 512, 0, {}}, {W(0x5000, 1), W(0x8000, 0x10)}, {one(NT(kUpper))}},
        Row{"mode0_size1_ignores_inner", {28, 512, 0, {}},
            {W(0x5000, 0x80), W(0x8000, 0x00), W(0x5000, 1), W(0x8000, 3)}, {P16(0x8000, 0), P16(0xC000, 1)}},
        Row{"mode1_size3", {28, 512, 0, {}},
            {W(0x5000, 0x80), W(0x8000, 0x14), W(0x5000, 0x81), W(0x8000, 2), W(0x5000, 1), W(0x8000, 3)},
            {P16(0x8000, 6), P16(0xC000, 7)}},
        Row{"mode2_fixed_8000", {28, 512, 0, {}},
            {W(0x5000, 0x80), W(0x8000, 0x28), W(0x5000, 0x81), W(0x8000, 3), W(0x5000, 1), W(0x8000, 0x0D)},
            {P16(0x8000, 6), P16(0xC000, 5)}},
        Row{"select_uses_bits_7_and_0", {28, 512, 0, {}},
            {W(0x5000, 0), W(0x8000, 0), PW(0x10, 0xAA), W(0x8000, 1), PW(0x10, 0xBB), W(0x5000, 0x7E),
             W(0x8000, 0)},
            {one(Ppu(0x10, 0xAA))}},
        Row{"prg_ram", {28, 512, 0, {}}, {W(0x6123, 0x5A)}, {one(Cpu(0x6123, 0x5A))}}),
    rowName);

// CHR pages are told apart by writing a byte through the picture unit and looking for it after a
// switch. On board 13 the value 6 finds the byte stored under 2, as only two bits count, while
// page 0 at 0x0005 still reads 0. On board 30 bits 4-0 are the PRG bank and bits 6-5 the CHR page:
// 0xE3 gives bank 3 with page 3, and 0x83 gives bank 3 with page 0.
INSTANTIATE_TEST_SUITE_P(
    ChrRam13And30, RegisterBoards,
    testing::Values(
        Row{"m13_page0_in_both_windows", {13, 32, 0, {}}, {W(0x8000, 0), PW(0x1005, 0x42)},
            {one(Ppu(0x0005, 0x42)), P32(0x8000, 0)}},
        Row{"m13_upper_page_select", {13, 32, 0, {}}, {W(0x8000, 2), PW(0x1005, 0x42), W(0xFFFF, 0), W(0x8000, 6)},
            {one(Ppu(0x0005, 0)), one(Ppu(0x1005, 0x42))}},
        Row{"m13_chr_rom_ignored", {13, 32, 8, {}}, {PW(0x0400, 9)}, {one(Ppu(0x0400, 9)), one(Ppu(0x0800, 0))}},
        Row{"m13_16k_prg_mirrors", {13, 16, 0, {}}, {}, {P16(0x8000, 0), P16(0xC000, 0)}},
        Row{"m13_64k_prg_first_32k", {13, 64, 0, {}}, {}, {P32(0x8000, 0)}},
        Row{"m30_power_on", {30, 256, 0, {}}, {}, {P16(0x8000, 0), P16(0xC000, 15)}},
        Row{"m30_e3_prg3_chr3", {30, 256, 0, {}},
            {W(0xC000, 0x00), PW(0x10, 0x11), W(0xC000, 0x60), PW(0x10, 0x99), W(0xC000, 0xE3)},
            {one(Ppu(0x10, 0x99)), P16(0x8000, 3), P16(0xC000, 15)}},
        Row{"m30_bit7_ignored", {30, 256, 0, {}},
            {W(0xC000, 0x00), PW(0x10, 0x11), W(0xC000, 0x60), PW(0x10, 0x99), W(0xC000, 0x83)},
            {one(Ppu(0x10, 0x11)), P16(0x8000, 3)}}),
    rowName);

// Boards 225 and 228 take the PRG bank from the write address. 0xF0C5 has bit 14 set, 3 in bits
// 11-6 and 5 in bits 5-0, hence PRG 64 + 3 = 67 and CHR 64 + 5 = 69. 0x88E0 names chip 1 and page
// 3, so 32 + 3 = 35; chip 3 starts at 64. On board 228 address and value join for CHR: 5 * 4 + 2 =
// 22. In the lock row of board 237 the later 0x3A changes just the low three bank bits, giving
// bank 2.
INSTANTIATE_TEST_SUITE_P(
    MulticartLatches, RegisterBoards,
    testing::Values(
        Row{"m15_mode2_one_half_everywhere", {15, 256, 0, {}}, {W(0x8002, 0x81)},
            {P8(0x8000, 3), P8(0xA000, 3), P8(0xC000, 3), P8(0xE000, 3), one(NT(kV))}},
        Row{"m15_mode0", {15, 256, 0, {}}, {W(0x8000, 0x42)},
            {P8(0x8000, 4), P8(0xA000, 5), P8(0xC000, 6), P8(0xE000, 7), one(NT(kH))}},
        Row{"m15_mode1", {15, 256, 0, {}}, {W(0x8001, 0x02)},
            {P8(0x8000, 4), P8(0xA000, 5), P8(0xC000, 14), P8(0xE000, 15)}},
        Row{"m15_mode3", {15, 256, 0, {}}, {W(0xFFFF, 0x05)},
            {P8(0x8000, 10), P8(0xA000, 11), P8(0xC000, 10), P8(0xE000, 11)}},
        Row{"m15_always_chr_ram", {15, 256, 8, {}}, {PW(0x0400, 7)}, {one(Ppu(0x0400, 7))}},
        Row{"m225_f0c5", {225, 2048, 1024, {"--prg-stamp-high"}}, {W(0xF0C5, 0x5A)},
            {P16(0x8000, 67), P16(0xC000, 67), one(Cpu(0x8001, 1)), C8(0, 69), one(NT(kH))}},
        Row{"m225_32k_mode", {225, 256, 64, {}}, {W(0x8143, 0)}, {P16(0x8000, 4), P16(0xC000, 5), C8(0, 3), one(NT(kV))}},
        Row{"m225_ram_cells", {225, 256, 64, {}}, {W(0x5801, 0xFF), W(0x5FFE, 0x36)},
            {one(Cpu(0x5801, 0x0F)), one(Cpu(0x5805, 0x0F)), one(Cpu(0x5802, 0x06))}},
        Row{"m228_chip1", {228, 1536, 512, {"--prg-stamp-high"}}, {W(0x88E0, 0)},
            {P16(0x8000, 35), P16(0xC000, 35), one(Cpu(0x8001, 0))}},
        Row{"m228_chip3_32k", {228, 1536, 512, {"--prg-stamp-high"}}, {W(0x9880, 0)},
            {P16(0x8000, 66), P16(0xC000, 67), one(Cpu(0x8001, 1)), one(Cpu(0xC001, 1))}},
        Row{"m228_chip2_is_base0", {228, 1536, 512, {"--prg-stamp-high"}}, {W(0x9120, 0)},
            {P16(0x8000, 4), P16(0xC000, 4), one(Cpu(0x8001, 0))}},
        Row{"m228_chip1_falls_back_on_512k", {228, 512, 64, {}}, {W(0x88E0, 0)}, {P16(0x8000, 3), P16(0xC000, 3)}},
        Row{"m228_odd_bank_in_32k_mode", {228, 512, 64, {}}, {W(0x80C0, 0)}, {P16(0x8000, 2), P16(0xC000, 3)}},
        Row{"m228_chr_from_address_and_value", {228, 512, 512, {}}, {W(0xA005, 2)}, {C8(0, 22), one(NT(kH))}},
        Row{"m228_ram_reads_from_4020_writes_from_4200", {228, 512, 64, {}}, {W(0x4021, 5), W(0x4201, 0xF7)},
            {one(Cpu(0x4021, 7)), one(Cpu(0x5FFD, 7)), one(Cpu(0x4020, 0))}},
        Row{"m237_power_on", {237, 128, 8, {}}, {}, {P16(0x8000, 0), P16(0xC000, 7)}},
        Row{"m237_modes", {237, 128, 8, {}}, {W(0x8000, 0x02)}, {P16(0x8000, 2), P16(0xC000, 7)}},
        Row{"m237_mode1", {237, 128, 8, {}}, {W(0x8000, 0x45)}, {P16(0x8000, 4), P16(0xC000, 7)}},
        Row{"m237_mode2", {237, 128, 8, {}}, {W(0x8000, 0x83)}, {P16(0x8000, 3), P16(0xC000, 3)}},
        Row{"m237_mode3", {237, 128, 8, {}}, {W(0x8000, 0xC5)}, {P16(0x8000, 4), P16(0xC000, 5)}},
        Row{"m237_bank_bit5_from_address", {237, 1024, 8, {}}, {W(0x8004, 0x09)}, {P16(0x8000, 41), P16(0xC000, 47)}},
        Row{"m237_lock", {237, 1024, 8, {}}, {W(0x8002, 0x00), W(0x8004, 0x3A)},
            {P16(0x8000, 2), P16(0xC000, 7), one(NT(kV))}},
        Row{"m237_or_value", {237, 32, 8, {"--code", "8000:00112233"}}, {W(0x8001, 0x00)},
            {one(Cpu(0x8000, 0x22)), one(Cpu(0x8001, 0x33)), one(Cpu(0x8004, 0x00))}},
        Row{"m237_odd_size_mirrors", {237, 48, 8, {}}, {}, {P16(0x8000, 0), P16(0xC000, 0)}},
        Row{"m77_chr_rom_and_ram", {77, 128, 32, {}}, {W(0x8000, 0x52), PW(0x0400, 9), PW(0x0C00, 9)},
            {C2(0, 5), P32(0x8000, 2), one(Ppu(0x0400, 11)), one(Ppu(0x0C00, 9)), one(Ppu(0x1C00, 0))}}),
    rowName);

// Board 31 picks a 4 KiB window by the low three address bits, so 0x5AB3 sets number 3, at 0xB000.
// On board 34 the write to 0x7FFD must reach both the bank register and the RAM: 0x13 reads back
// whole, while four 32 KiB banks leave bank 3. Board 156 splits a CHR bank over two registers,
// 0x02 and 0x01 making 258, which is why both stamped bytes are read. Board 193 drops low bits:
// 0x0E counts 1 KiB pages rounded down to 12, so the 2 KiB windows show 6 and 7.
INSTANTIATE_TEST_SUITE_P(
    SmallRegisterSets, RegisterBoards,
    testing::Values(
        Row{"m31_power_on", {31, 128, 8, {}}, {}, {P4(0x8000, 0), P4(0xE000, 0), P4(0xF000, 31)}},
        Row{"m31_5fff_replaces_fixed_bank", {31, 128, 8, {}}, {W(0x5FFF, 2), W(0x5000, 7), W(0x5AB3, 9)},
            {P4(0xF000, 2), P4(0x8000, 7), P4(0xB000, 9)}},
        Row{"m34_7ffd_is_ram_and_register", {34, 128, 32, {}}, {W(0x7FFD, 0x13)},
            {P32(0x8000, 3), one(Cpu(0x7FFD, 0x13))}},
        Row{"m34_8000_register", {34, 256, 32, {}}, {W(0x8123, 5)}, {P32(0x8000, 5)}},
        Row{"m34_chr_registers", {34, 128, 32, {}}, {W(0x7FFE, 3), W(0x7FFF, 5), W(0x6000, 0x5A)},
            {C4(0, 3), C4(0x1000, 5), one(Cpu(0x6000, 0x5A)), one(Cpu(0x7FFF, 5))}},
        Row{"m34_power_on_chr", {34, 128, 32, {}}, {}, {C4(0, 0), C4(0x1000, 1)}},
        Row{"m156_power_on", {156, 128, 512, {}}, {}, {P16(0x8000, 0), P16(0xC000, 7), one(NT(kLower))}},
        Row{"m156_sixteen_bit_chr", {156, 128, 512, {"--chr-stamp-high"}}, {W(0xC000, 0x02), W(0xC004, 0x01)},
            {one(Ppu(0x0000, 2)), one(Ppu(0x0001, 1))}},
        Row{"m156_upper_chr_registers", {156, 128, 512, {"--chr-stamp-high"}}, {W(0xC00B, 0x05), W(0xC00F, 0x01)},
            {one(Ppu(0x1C00, 5)), one(Ppu(0x1C01, 1))}},
        Row{"m156_prg_and_mirroring", {156, 128, 512, {}}, {W(0xC010, 3), W(0xC014, 1), W(0xC011, 0)},
            {P16(0x8000, 3), P16(0xC000, 7), one(NT(kH))}},
        Row{"m156_exact_addresses_only", {156, 128, 512, {}}, {W(0xC011, 1), W(0xC020, 3), W(0xD000, 3)},
            {P16(0x8000, 0), C1(0, 0), one(NT(kLower))}},
        Row{"m193_power_on", {193, 128, 128, {}}, {},
            {P8(0x8000, 0), P8(0xA000, 13), P8(0xC000, 14), P8(0xE000, 15), one(NT(kV))}},
        Row{"m193_registers", {193, 128, 128, {}}, {W(0x6000, 0x0E), W(0x6001, 0x0A), W(0x6006, 0x0C), W(0x7FFF, 3)},
            {C2(0, 6), C2(0x800, 7), C2(0x1000, 5), C2(0x1800, 6), P8(0x8000, 3)}}),
    rowName);

}  // namespace
