// Discrete latch and multicart boards: bank windows, mirroring and resets as
// seen through the CPU and PPU address tables. The built cartridges carry
// their bank numbers in their bytes (4 KB PRG bank n reads n, 1 KB CHR bank n
// reads n), so a read tells which bank a window shows.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "boards/discrete.h"
#include "kestro_build.h"

using kestro_test::cpuPeek;
using kestro_test::ppuPeek;

namespace {

// Loads a built cartridge for a board, drives its registers through the CPU address space and
// checks which banks and name tables become visible. Most boards are rows of kBoards, run by one
// shared test body that looks only at the state after the last write. The separate tests cover
// what a row cannot express: register contents, open-bus reads, checks between writes, and PRG
// images of odd sizes.
enum Mirror { MV, MH, ML, MU };

// Matches the four name-table offsets against the known patterns. Any other arrangement gives
// nullopt, so it fails the comparison in a row that names a mirroring instead of passing as a near
// match.
std::optional<Mirror> mirroring() {
    const uint16_t* o = ppu.ntOffset;
    if (o[0] == 0 && o[1] == 0x400 && o[2] == 0 && o[3] == 0x400) return MV;
    if (o[0] == 0 && o[1] == 0 && o[2] == 0x400 && o[3] == 0x400) return MH;
    if (o[0] == 0 && o[1] == 0 && o[2] == 0 && o[3] == 0) return ML;
    if (o[0] == 0x400 && o[1] == 0x400 && o[2] == 0x400 && o[3] == 0x400) return MU;
    return std::nullopt;
}

struct BoardCase {
    const char* name;
    int mapper, prgKB, chrKB;
    int resets;                                      // console resets before the writes
    // Applied in order. Several rows write twice so that the second write has something to change
    // or leave alone: m71_9000_zero_upper first selects the lower table, so MU can only come from
    // the write of 0x00.
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    // Numbers count 4 KB banks whatever the board's window size, so 16 KB bank n starts at 4n and
    // 32 KB bank n at 8n.
    std::vector<std::pair<uint16_t, uint8_t>> prgReads;  // CPU address -> 4 KB bank number
    int chrBank1K;                                   // PPU $0000 -> 1 KB bank number, -1 unchecked
    // Left empty when the row does not check mirroring.
    std::optional<Mirror> mirror;
};

class DiscreteBoard : public testing::TestWithParam<BoardCase> {};

TEST_P(DiscreteBoard, MapsBanks) {
    const BoardCase& c = GetParam();
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", std::to_string(c.mapper), "--prg-kb", std::to_string(c.prgKB),
                                           "--chr-kb", std::to_string(c.chrKB)}));
    testing::internal::CaptureStdout();
    // Resets come before the writes because some boards change game on reset: m60_fourth_game
    // needs three to reach 16 KB bank 3, read as 12, and a fourth wraps to bank 0.
    for (int i = 0; i < c.resets; i++) mapperReset();
    for (auto [a, v] : c.writes) memSet8(a, v);
    testing::internal::GetCapturedStdout();
    for (auto [a, bank] : c.prgReads) EXPECT_EQ(cpuPeek(a), bank) << "at $" << std::hex << a;
    if (c.chrBank1K >= 0) { EXPECT_EQ(ppuPeek(0), c.chrBank1K); }
    if (c.mirror) { EXPECT_EQ(mirroring(), c.mirror); }
}

// To work out a row, turn the register value into a bank and wrap it to the image. In
// m2_bank_wraps_fixed_last, 128 KB holds eight 16 KB banks, so 0x0F wraps to 7 and $8000 reads 4 *
// 7 = 28. In m3_chr_wraps, 32 KB holds four 8 KB CHR banks, so 5 wraps to 1 and PPU $0000 reads 8.
const BoardCase kBoards[] = {
    // 16 KB windows
    {"m2_bank_wraps_fixed_last", 2, 128, 8, 0, {{0x8000, 0x0F}}, {{0x8000, 28}, {0xC000, 28}}, -1, {}},
    {"m2_selects_low_window", 2, 128, 8, 0, {{0x8000, 0x02}}, {{0x8000, 8}, {0xFFFF, 31}}, -1, {}},
    {"m71_9000_bit4_lower", 71, 128, 8, 0, {{0x9000, 0x10}}, {}, -1, ML},
    {"m71_9000_zero_upper", 71, 128, 8, 0, {{0x9000, 0x10}, {0x9000, 0x00}}, {}, -1, MU},
    {"m71_9000_other_keeps", 71, 128, 8, 0, {{0x9000, 0x00}, {0x9000, 0x20}}, {}, -1, MU},
    {"m71_9001_ignored", 71, 128, 8, 0, {{0x9000, 0x00}, {0x9001, 0x10}}, {}, -1, MU},
    {"m71_low_range_ignored", 71, 128, 8, 0, {{0x8000, 0x03}}, {{0x8000, 0}}, -1, {}},
    {"m71_C000_selects", 71, 128, 8, 0, {{0xC000, 0x03}}, {{0x8000, 12}, {0xC000, 28}}, -1, {}},
    {"m97_upper_switch_vertical", 97, 64, 8, 0, {{0x8000, 0x80}}, {{0xC000, 0}, {0x8000, 12}}, -1, MV},
    {"m202_32k_mode", 202, 128, 64, 0, {{0x8009, 0}}, {{0x8000, 16}, {0xC000, 20}}, 32, MH},
    {"m202_16k_mode", 202, 128, 64, 0, {{0x8008, 0}}, {{0x8000, 16}, {0xC000, 16}}, 32, MV},
    {"m60_fourth_game", 60, 64, 32, 3, {}, {{0x8000, 12}, {0xC000, 12}}, 24, {}},
    {"m60_wraps", 60, 64, 32, 4, {}, {{0x8000, 0}, {0xC000, 0}}, 0, {}},
    {"m230_power_on_multicart", 230, 256, 8, 0, {}, {{0x8000, 32}, {0xC000, 36}}, -1, MH},
    {"m230_first_game_after_reset", 230, 256, 8, 1, {{0x8000, 0x02}}, {{0x8000, 8}, {0xC000, 28}}, -1, {}},
    {"m230_multicart_after_two", 230, 256, 8, 2, {{0x8000, 0x21}}, {{0x8000, 36}, {0xC000, 36}}, -1, MH},
    {"m232_outer_inner", 232, 256, 8, 0, {{0x8000, 0x18}, {0xC000, 0x02}}, {{0x8000, 56}, {0xC000, 60}}, -1, {}},
    {"m58_reset_restores", 58, 128, 64, 0, {{0x80C3, 0}}, {{0x8000, 12}, {0xC000, 12}}, 0, MH},
    {"m57_chr_halves", 57, 64, 128, 0, {{0x8000, 0x41}, {0x8800, 0x02}}, {{0x8000, 0}}, 88, MV},
    {"m221_modes", 221, 256, 8, 0, {{0x8002, 0}, {0xC003, 0}}, {{0x8000, 8}, {0xC000, 12}}, -1, MV},
    {"m226_even_odd", 226, 512, 8, 0, {{0x8000, 0x23}, {0x8001, 0x01}}, {{0x8000, 12}}, -1, MH},
    // 32 KB window
    {"m0_16k_mirrored", 0, 16, 8, 0, {}, {{0x8000, 0}, {0xC000, 0}, {0xFFFF, 3}, {0xBFFF, 3}}, 0, {}},
    {"m3_chr_wraps", 3, 32, 32, 0, {{0x8000, 0x05}}, {}, 8, {}},
    {"m7_power_on_lower", 7, 128, 8, 0, {}, {}, -1, ML},
    {"m7_upper_bank0", 7, 128, 8, 0, {{0x8000, 0x13}, {0x8000, 0x10}}, {{0x8000, 0}}, -1, MU},
    {"m144_8000_not_register", 144, 64, 8, 0, {{0x8000, 0x01}}, {{0x8000, 0}}, -1, {}},
    {"m144_8001_register", 144, 64, 8, 0, {{0x8001, 0x01}}, {{0x8000, 8}}, -1, {}},
    {"m147_C102_decodes", 147, 64, 8, 0, {{0xC102, 0x04}}, {{0x8000, 8}}, -1, {}},
    {"m147_4101_ignored", 147, 64, 8, 0, {{0x4101, 0x04}}, {{0x8000, 0}}, -1, {}},
    {"m41_inner_locked", 41, 64, 64, 0, {{0x8000, 0x03}}, {}, 0, {}},
    {"m41_inner_open", 41, 256, 64, 0, {{0x6004, 0}, {0x8000, 0x03}}, {{0x8000, 32}}, 24, MV},
    {"m36_output_to_prg", 36, 128, 8, 0, {{0x4102, 0x30}, {0x4100, 0}, {0x8000, 0}}, {{0x8000, 24}}, -1, {}},
    {"m185_disable_enable", 185, 32, 8, 0, {{0x8000, 0}, {0x8000, 0}}, {}, 0, {}},
    {"m113_banks_mirror", 113, 256, 128, 0, {{0x4100, 0xC9}}, {{0x8000, 8}}, 72, MV},
    {"m240_register_and_ram", 240, 512, 128, 0, {{0x4020, 0x23}, {0x6000, 0x77}}, {{0x8000, 16}, {0x6000, 0x77}}, 24, {}},
};

INSTANTIATE_TEST_SUITE_P(Boards, DiscreteBoard, testing::ValuesIn(kBoards),
                         [](const testing::TestParamInfo<BoardCase>& i) { return std::string(i.param.name); });

// The two addresses would read 7 and 0 from the real CHR, so a 1 at both shows that neither comes
// from its bank. The second write brings the CHR back, which is why this needs checks between
// writes.
TEST(DiscreteBoardRegisters, Board185PatternReadsOneWhileDisabled) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "185", "--prg-kb", "32", "--chr-kb", "8"}));
    testing::internal::CaptureStdout();
    memSet8(0x8000, 0);
    EXPECT_EQ(ppuPeek(0x1C00), 1);
    EXPECT_EQ(ppuPeek(0x0000), 1);
    memSet8(0x8000, 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(ppuPeek(0x1C00), 7);
}

TEST(DiscreteBoardRegisters, Board36ReadsOutputAndCounts) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "36", "--prg-kb", "128", "--chr-kb", "8"}));
    memSet8(0x4102, 0x30);
    memSet8(0x4100, 0);
    // Bits 4 and 5 of the expected value come from the board and the other six from the last bus
    // value, so that value is set just before the read.
    memLastVal = 0xFF;
    EXPECT_EQ(cpuPeek(0x4100), (0xFF & 0xCF) | 0x30);
    memSet8(0x4103, 0x10);  // increment mode
    uint8_t seen[4];
    for (int i = 0; i < 4; i++) {
        // In this mode the write itself advances the counter and the written 0 is not copied:
        // starting from 3, the four passes give 0, 1, 2 and 3.
        memSet8(0x4100, 0);
        seen[i] = m36[1];
    }
    EXPECT_EQ(seen[0], 0);  // 3 wraps to 0
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(seen[3], 3);
}

TEST(DiscreteBoardRegisters, Board172StoresReversedInput) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "172", "--prg-kb", "32", "--chr-kb", "32"}));
    memSet8(0x4102, 0x01);
    // Bit 0 of the written value arrives at bit 5. The register is kept in m36, the same array
    // board 36 uses.
    EXPECT_EQ(m36[0], 0x20);
}

TEST(DiscreteBoardRegisters, Board212AnswersOnlyWithBit4Clear) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "212", "--prg-kb", "128", "--chr-kb", "64"}));
    memLastVal = 0x12;
    // The read returns the last bus value with bit 7 set: 0x12 | 0x80 = 0x92.
    EXPECT_EQ(cpuPeek(0x6000), 0x92);
    // $6010 has bit 4 set. Comparing the handler itself proves the board left the address alone,
    // which a read value could only suggest.
    EXPECT_EQ(memGet8ptr[0x6010], memGet8OpenBus);
}

TEST(DiscreteBoardRegisters, Board235BankShiftFollowsRomSize) {
    const std::pair<const char*, int> sizes[] = {{"1024", 19}, {"4096", 20}};
    for (auto [kb, shift] : sizes) {
        // No register is written before the check, so the shift has to be settled during loading,
        // and each size needs its own cartridge.
        kestro_test::Machine m;
        ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "235", "--prg-kb", kb, "--chr-kb", "0"}));
        EXPECT_EQ(m235_bankshift, shift) << kb << " KB";
    }
}

// A PRG shorter than the board's window, or not a whole number of windows:
// the fixed last window shows whole banks of the repeated image and never
// reaches past it.
TEST(ShortPrg, FixedWindowShowsWholeBanksOfTheImage) {
    const struct {
        uint8_t board;
        uint32_t prg, window, first;
    } cases[] = {{2, 0x1800, 0x4000, 0xC000}, {2, 0x3000, 0x4000, 0xC000},
                 {64, 0x1800, 0x2000, 0xE000}, {64, 0x3000, 0x2000, 0xE000}};
    testing::internal::CaptureStdout();
    for (const auto& c : cases) {
        // The vector is exactly as long as the PRG, so a window reaching past the image reads
        // outside the allocation. It must stay alive until the last peek of the pass.
        std::vector<uint8_t> prg(c.prg), ram(0x2000, 0);
        // Multiplying by 7 gives 256 different bytes within a page, and the added page number
        // makes neighbouring pages differ, so a window shifted by a few bytes or by one page shows
        // up.
        for (uint32_t i = 0; i < c.prg; i++) prg[i] = uint8_t(i * 7 + (i >> 8));
        ppuInit();
        memInit();
        ASSERT_TRUE(mapperInit(c.board, prg.data(), c.prg, ram.data(), 0x2000, nullptr, 0));
        // The counter is 32 bits wide because a 16-bit one would wrap from 0xFFFF to 0 and the
        // loop would never end.
        for (uint32_t a = c.first; a <= 0xFFFF; a++) {
            // Offset inside the window, repeated over the image; the mask needs a power-of-two
            // window. For a 0x1800-byte PRG in a 0x4000 window, $D7FF is offset 0x17FF, the last
            // byte, and $D800 is offset 0x1800, which wraps to byte 0.
            const uint32_t at = (a & (c.window - 1)) % c.prg;
            ASSERT_EQ(cpuPeek(uint16_t(a)), prg[at]) << "board " << int(c.board) << " PRG " << c.prg << " at " << a;
        }
    }
    testing::internal::GetCapturedStdout();
    // The interrupt lines are global, so they are cleared to keep a request from these boards out
    // of later tests.
    interrupt = 0;
}

// With no CHR-ROM in the image the pattern area has to be writable, so a byte stored through the
// PPU table must read back.
TEST(DiscreteBoardRegisters, ChrRamBoardAcceptsPatternWrites) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "2", "--prg-kb", "128", "--chr-kb", "0"}));
    memPPUSet8(0x1234, 0xAB);
    EXPECT_EQ(ppuPeek(0x1234), 0xAB);
}

}  // namespace
