// PMX3 variants (12, 118, 119, 224) and game-select multicarts (37, 44, 45,
// 47, 49, 52, 205): outer banks, name tables from CHR registers, CHR-RAM
// windows and the outer registers' enable and lock.
#include "board_table.h"

using namespace board_table;

namespace {

// One parameter type serves both tables below. A row holds a test name, a cartridge (board number,
// PRG size and CHR size in KB, extra options), the writes, and the checks expected once they are
// done. The order of the writes is part of the case: the enable at $A001 comes before the outer
// register it opens, and a CHR register is selected through $8000 before its value goes to $8001.
class Pmx3Family : public testing::TestWithParam<Row> {};
// The body holds no expectation of its own, so a new case needs only a new row. Row names become
// part of the test names, and GoogleTest accepts only letters, digits and underscores there and
// wants them unique within one instantiation; the prefixes Variants and GameSelect keep the two
// tables apart.
TEST_P(Pmx3Family, Banks) { runRow(GetParam()); }

// A byte cannot hold the number of a 1 KB bank above 255, so rows with larger CHR-ROMs use this
// option and read two addresses. Offset 0 of a bank gives the low byte of its number and offset 1
// the high byte: bank 896 reads 128 at $0000 and 3 at $0001. Without the option, an outer bank of
// 256 KB would look the same as none.
const std::vector<std::string> kHigh = {"--chr-stamp-high"};

// On board 12 the outer bit belongs to the pattern half, not to the register: after the invert bit
// moves register 0 to $1000, bank 8 shows there with high byte 0, while $0001 still reads 1. On
// 118, bit 7 of a CHR value picks the name table page; a 2 KB register covers two tables, so $80
// in register 0 and $00 in register 1 give $400, $400, 0, 0, and inverted, registers 2-5 cover one
// each. On 119, bit 6 selects CHR-RAM, and a 2 KB register drops bit 0, so $43 shows pages $42 and
// $43. On 224, the value 4 starts at bank 4 * 16 = 64.
INSTANTIATE_TEST_SUITE_P(
    Variants, Pmx3Family,
    testing::Values(
        Row{"m12_both_halves_outer", {12, 128, 512, kHigh}, {W(0x4100, 0x11)},
            {one(Ppu(0x0001, 1)), one(Ppu(0x1001, 1)), one(Ppu(0x0400, 1))}},
        Row{"m12_low_half_only", {12, 128, 512, kHigh}, {W(0x4100, 0x01)}, {one(Ppu(0x0001, 1)), one(Ppu(0x1001, 0))}},
        Row{"m12_high_half_anywhere_4020_5fff", {12, 128, 512, kHigh}, {W(0x5FFF, 0x10)},
            {one(Ppu(0x0001, 0)), one(Ppu(0x1001, 1))}},
        Row{"m12_outer_follows_window_not_register", {12, 128, 512, kHigh},
            {W(0x8000, 0), W(0x8001, 8), W(0x4020, 0x01), W(0x8000, 0x80)},
            {one(Ppu(0x0001, 1)), one(Ppu(0x1000, 8)), one(Ppu(0x1001, 0))}},
        Row{"m12_4xxx_reads_open_bus", {12, 128, 512, {}}, {W(0x4100, 0x11), Bus(0x5C)}, {one(Cpu(0x4100, 0x5C))}},
        Row{"m118_power_on_first_page", {118, 128, 128, {}}, {}, {one(NT(kLower))}},
        Row{"m118_pairs_from_2k_registers", {118, 128, 128, {}},
            {W(0x8000, 0), W(0x8001, 0x80), W(0x8000, 1), W(0x8001, 0x00)},
            {one(NT({0x400, 0x400, 0, 0})), C1(0, 0), C1(0x400, 1)}},
        Row{"m118_pairs_exchanged", {118, 128, 128, {}}, {W(0x8000, 0), W(0x8001, 0x00), W(0x8000, 1), W(0x8001, 0x80)},
            {one(NT(kH))}},
        Row{"m118_inverted_1k_registers", {118, 128, 128, {}},
            {W(0x8000, 0x82), W(0x8001, 0x80), W(0x8000, 0x83), W(0x8001, 0x00), W(0x8000, 0x84), W(0x8001, 0x05),
             W(0x8000, 0x85), W(0x8001, 0x80)},
            {one(NT({0x400, 0, 0, 0x400})), C1(0x0800, 5)}},
        Row{"m118_single_screen_upper", {118, 128, 128, {}},
            {W(0x8000, 0x82), W(0x8001, 0x80), W(0x8000, 0x83), W(0x8001, 0x80), W(0x8000, 0x84), W(0x8001, 0x80),
             W(0x8000, 0x85), W(0x8001, 0x80)},
            {one(NT(kUpper))}},
        Row{"m118_invert_switches_at_once", {118, 128, 128, {}},
            {W(0x8000, 0), W(0x8001, 0x80), W(0x8000, 0x80)}, {one(NT(kLower))}},
        Row{"m118_no_mirroring_register", {118, 128, 128, {}}, {W(0xA000, 1), W(0xBFFE, 0)}, {one(NT(kLower))}},
        Row{"m118_bit7_not_in_chr_bank", {118, 128, 256, {}}, {W(0x8000, 2), W(0x8001, 0x85)}, {C1(0x1000, 5)}},
        Row{"m119_ram_window", {119, 128, 64, {}}, {W(0x8000, 2), W(0x8001, 0x40), PW(0x1000, 0x5A)},
            {one(Ppu(0x1000, 0x5A)), C1(0x1400, 0)}},
        Row{"m119_rom_window_drops_writes", {119, 128, 64, {}}, {W(0x8000, 3), W(0x8001, 5), PW(0x1400, 0x77)},
            {C1(0x1400, 5)}},
        Row{"m119_2k_register_pages", {119, 128, 64, {}},
            {W(0x8000, 0), W(0x8001, 0x43), PW(0x0000, 0x21), PW(0x0400, 0x31), W(0x8000, 2), W(0x8001, 0x42),
             W(0x8000, 3), W(0x8001, 0x43)},
            {one(Ppu(0x1000, 0x21)), one(Ppu(0x1400, 0x31))}},
        Row{"m119_invert_moves_ram", {119, 128, 64, {}}, {W(0x8000, 2), W(0x8001, 0x41), PW(0x1000, 0x66), W(0x8000, 0x80)},
            {one(Ppu(0x0000, 0x66)), C1(0x1000, 0)}},
        Row{"m224_outer_512k", {224, 1024, 8, {}}, {W(0x5000, 4)},
            {P8(0x8000, 64), P8(0xA000, 65), P8(0xC000, 126), P8(0xE000, 127)}},
        Row{"m224_decode_f003", {224, 1024, 8, {}}, {W(0x5001, 4), W(0x5FFC, 4), W(0x5FFC, 0)}, {P8(0x8000, 0)}},
        Row{"m224_mirror_address", {224, 1024, 8, {}}, {W(0x5FFC, 4)}, {P8(0x8000, 64)}}),
    rowName);

// Boards 37, 47, 49 and 52 take an outer write only after $A001 has enabled PRG-RAM; on 37, $C0
// (write-protected) does not count. Board 45 sends successive writes at $6000 to registers 0-3 in
// turn, so rows pad with zeros to reach a later one, and the fifth lands in register 0 again. Its
// register 3 narrows the PRG bank: $3F leaves no inner bits, so all four windows show bank 0. Bit
// 6 there, or bit 7 on board 52, locks the outer registers, and later writes read back as RAM.
INSTANTIATE_TEST_SUITE_P(
    GameSelect, Pmx3Family,
    testing::Values(
        Row{"m37_needs_enable", {37, 512, 256, {}}, {W(0x6000, 3), W(0xA001, 0xC0), W(0x6000, 3)},
            {P8(0x8000, 0), P8(0xE000, 7)}},
        Row{"m37_block3", {37, 512, 256, {}}, {W(0xA001, 0x80), W(0x6000, 3)}, {P8(0x8000, 8), P8(0xE000, 15), C1(0, 0)}},
        Row{"m37_block4", {37, 512, 256, {}}, {W(0xA001, 0x80), W(0x7FFF, 4)},
            {P8(0x8000, 16), P8(0xE000, 31), C1(0, 128)}},
        Row{"m37_block7", {37, 512, 256, {}}, {W(0xA001, 0x80), W(0x6000, 7)}, {P8(0x8000, 24), C1(0, 128)}},
        Row{"m37_no_prg_ram", {37, 512, 256, {}}, {W(0x6000, 0x55), Bus(0x3C)}, {one(Cpu(0x6000, 0x3C))}},
        Row{"m44_block6", {44, 1024, 1024, kHigh}, {W(0xA001, 6)},
            {P8(0x8000, 96), P8(0xE000, 127), one(Ppu(0x0001, 3)), one(Ppu(0x0000, 0))}},
        Row{"m44_block2", {44, 1024, 1024, kHigh}, {W(0xBFFF, 2)}, {P8(0x8000, 32), P8(0xE000, 47), one(Ppu(0x0001, 1))}},
        Row{"m44_prg_ram", {44, 1024, 1024, {}}, {W(0x6000, 0x5A)}, {one(Cpu(0x6000, 0x5A))}},
        Row{"m45_four_registers", {45, 1024, 1024, {}}, {W(0x6000, 0x10), W(0x6000, 0x08), W(0x6000, 0x0F), W(0x6000, 0)},
            {P8(0x8000, 8), P8(0xE000, 63), C1(0, 16)}},
        Row{"m45_fifth_write_is_register0", {45, 1024, 1024, {}},
            {W(0x6000, 0x10), W(0x6000, 0x08), W(0x6000, 0x0F), W(0x6000, 0), W(0x6000, 0x20)}, {C1(0, 32)}},
        Row{"m45_small_chr_mask", {45, 1024, 1024, {}},
            {W(0x6000, 0x10), W(0x6000, 0), W(0x6000, 0x08), W(0x6000, 0), W(0x8000, 2), W(0x8001, 5)},
            {C1(0x1000, 17)}},
        Row{"m45_lock_makes_ram", {45, 1024, 1024, {}},
            {W(0x6000, 0), W(0x6000, 0), W(0x6000, 0), W(0x6000, 0x40), W(0x6000, 0x77), W(0x6001, 0x01)},
            {one(Cpu(0x6000, 0x77)), P8(0x8000, 0), C1(0, 0)}},
        Row{"m45_and_1fff_one_bank", {45, 1024, 1024, {}}, {W(0x6000, 0), W(0x6000, 0), W(0x6000, 0), W(0x6000, 0x3F)},
            {P8(0x8000, 0), P8(0xA000, 0), P8(0xC000, 0), P8(0xE000, 0)}},
        Row{"m45_chr_outer_256k", {45, 1024, 1024, kHigh}, {W(0x6000, 0), W(0x6000, 0), W(0x6000, 0x2F)},
            {one(Ppu(0x0001, 2))}},
        Row{"m47_block1", {47, 256, 256, {}}, {W(0xA001, 0x80), W(0x6000, 1)}, {P8(0x8000, 16), P8(0xE000, 31), C1(0, 128)}},
        Row{"m47_needs_enable", {47, 256, 256, {}}, {W(0x6000, 1)}, {P8(0x8000, 0), P8(0xE000, 15)}},
        Row{"m49_starts_32k", {49, 512, 256, {}}, {}, {P32(0x8000, 0)}},
        Row{"m49_switch_to_pmx3", {49, 512, 256, {}}, {W(0xA001, 0x80), W(0x6000, 0x61)},
            {P8(0x8000, 16), P8(0xA000, 17), P8(0xE000, 31), C1(0, 128)}},
        Row{"m49_32k_window", {49, 512, 256, {}}, {W(0xA001, 0x80), W(0x6000, 0x60)}, {P32(0x8000, 6)}},
        Row{"m49_back_to_32k", {49, 512, 256, {}}, {W(0xA001, 0x80), W(0x6000, 0x61), W(0x6000, 0x10)},
            {P32(0x8000, 1)}},
        Row{"m49_needs_enable", {49, 512, 256, {}}, {W(0x6000, 0x61)}, {P32(0x8000, 0)}},
        Row{"m52_128k_block", {52, 1024, 1024, {}}, {W(0xA001, 0x80), W(0x6000, 0x0B)},
            {P8(0x8000, 48), P8(0xE000, 63), C1(0, 0)}},
        Row{"m52_256k_block_chr_c0000", {52, 1024, 1024, kHigh}, {W(0xA001, 0x80), W(0x6000, 0x04)},
            {P8(0x8000, 64), P8(0xE000, 95), one(Ppu(0x0001, 2))}},
        Row{"m52_chr_128k_block", {52, 1024, 1024, kHigh}, {W(0xA001, 0x80), W(0x6000, 0x74)},
            {one(Ppu(0x0001, 3)), one(Ppu(0x0000, 128))}},
        Row{"m52_lock", {52, 1024, 1024, {}}, {W(0xA001, 0x80), W(0x6000, 0x80), W(0x6000, 0x44), W(0x7000, 0x09)},
            {one(Cpu(0x6000, 0x44)), P8(0x8000, 0)}},
        Row{"m205_blocks", {205, 512, 512, kHigh}, {W(0x6000, 2)},
            {P8(0x8000, 32), P8(0xE000, 47), one(Ppu(0x0001, 1))}},
        Row{"m205_always_register", {205, 512, 512, {}}, {W(0x7FFF, 1), Bus(0x77)},
            {P8(0x8000, 16), one(Cpu(0x7FFF, 0x77))}}),
    rowName);

}  // namespace
