// Boards with IRQ counters of their own (48, 64/158, 65, 40/43/50), the
// Taito X1 boards and the IRQ timing of the PMX3 variants: bank tables, the
// cycle on which the interrupt line rises, resets, init lines and a seeded
// random-write sweep.
#include <random>

#include "board_sweep.h"
#include "board_table.h"
#include "boards/pmx3.h"

using namespace board_table;

namespace {

// Suites for several boards share this fixture. A Row gives a name, a cart (mapper number, PRG
// size in KB, CHR size in KB, extra image options), the writes to make and the checks that must
// hold afterwards.
class IrqBoardMaps : public testing::TestWithParam<Row> {};
TEST_P(IrqBoardMaps, Banks) { runRow(GetParam()); }

// Bank numbers count in the unit of the check, so 128 KB of PRG-ROM has 8 KB banks 0 to 15 and the
// fixed last bank is 15. Register values are cut to the image: 0x45 keeps its low six bits and
// gives bank 5. With 24 KB of CHR-ROM, 0x1B (27) wraps to 1 KB bank 3, and 2 KB bank 14 covers 1
// KB banks 28 and 29, which wrap to 4 and 5.
INSTANTIATE_TEST_SUITE_P(
    Board48, IrqBoardMaps,
    testing::Values(
        Row{"power_on", {48, 128, 128, {}}, {}, {P8(0x8000, 0), P8(0xA000, 0), P8(0xC000, 14), P8(0xE000, 15)}},
        Row{"prg_registers_six_bits", {48, 1024, 128, {}}, {W(0x8000, 0x45), W(0x9FFD, 0x47)},
            {P8(0x8000, 5), P8(0xA000, 7), P8(0xE000, 127)}},
        Row{"chr_registers", {48, 128, 128, {}}, {W(0xA002, 0x21), W(0x8002, 3), W(0xBFFF, 9)},
            {C1(0x1800, 33), C2(0x0000, 3), C1(0x1C00, 9)}},
        Row{"mirroring_bit6", {48, 128, 128, {"--vertical"}}, {W(0xE000, 0x40)}, {one(NT(kH))}},
        Row{"e001_no_register", {48, 128, 128, {"--vertical"}}, {W(0xE001, 0x40)}, {one(NT(kV))}},
        Row{"four_screen_keeps", {48, 128, 128, {"--four-screen"}}, {W(0xE000, 0x40)},
            {one(NT({0, 0x400, 0x800, 0xC00}))}},
        Row{"no_prg_ram", {48, 128, 128, {}}, {W(0x6000, 0x12), Bus(0x34)}, {one(Cpu(0x6000, 0x34))}},
        Row{"odd_chr_mirrors", {48, 128, 24, {}}, {W(0xA000, 0x1B), W(0x8002, 0x0E)},
            {C1(0x1000, 3), C1(0x0000, 4), C1(0x0400, 5)}}),
    rowName);

// The 2 KB CHR registers of board 80 drop bit 0, so 0x05 gives 1 KB banks 4 and 5. Board 207 also
// takes bit 7 of those registers as the name table page, so 0x85 still maps bank 4. Board 82 takes
// its PRG bank from bits 2 and up: 0x17 >> 2 is 5. The RAM rows write before and after the unlock
// value, because a locked write must be dropped and a locked read must return the last bus value,
// while the bytes stored earlier survive a relock.
INSTANTIATE_TEST_SUITE_P(
    TaitoX1, IrqBoardMaps,
    testing::Values(
        Row{"m80_power_on", {80, 128, 256, {}}, {}, {P8(0x8000, 0), P8(0xC000, 0), P8(0xE000, 15)}},
        Row{"m80_prg_registers_in_pairs", {80, 128, 256, {}}, {W(0x7EFB, 3), W(0x7EFC, 4), W(0x7EFF, 5)},
            {P8(0x8000, 3), P8(0xA000, 4), P8(0xC000, 5), P8(0xE000, 15)}},
        Row{"m80_chr_registers", {80, 128, 256, {}}, {W(0x7EF0, 0x05), W(0x7EF1, 0x0A), W(0x7EF5, 9)},
            {C1(0, 4), C1(0x400, 5), C1(0x800, 10), C1(0xC00, 11), C1(0x1C00, 9)}},
        Row{"m80_mirroring", {80, 128, 256, {}}, {W(0x7EF7, 1)}, {one(NT(kV))}},
        Row{"m80_ram_locked_reads_open_bus", {80, 128, 256, {}}, {W(0x7F00, 0x12), Bus(0x9C)}, {one(Cpu(0x7F00, 0x9C))}},
        Row{"m80_ram_unlocked_mirrors_128", {80, 128, 256, {}}, {W(0x7EF8, 0xA3), W(0x7F00, 0x34), W(0x7FFF, 0x56)},
            {one(Cpu(0x7F80, 0x34)), one(Cpu(0x7F00, 0x34)), one(Cpu(0x7F7F, 0x56))}},
        Row{"m80_relock", {80, 128, 256, {}},
            {W(0x7EF8, 0xA3), W(0x7F00, 0x34), W(0x7EF9, 0xA2), W(0x7F00, 0x99), Bus(0x11)},
            {one(Cpu(0x7F00, 0x11))}},
        Row{"m80_relock_keeps_ram", {80, 128, 256, {}},
            {W(0x7EF8, 0xA3), W(0x7F00, 0x34), W(0x7EF9, 0xA2), W(0x7F00, 0x99), W(0x7EF9, 0xA3)},
            {one(Cpu(0x7F00, 0x34))}},
        Row{"m207_name_tables_from_bit7", {207, 128, 256, {}}, {W(0x7EF0, 0x80), W(0x7EF1, 0x00), W(0x7EF6, 1)},
            {one(NT({0x400, 0x400, 0, 0}))}},
        Row{"m207_chr_without_bit7", {207, 128, 256, {}}, {W(0x7EF0, 0x85), W(0x7EF1, 0x8A)},
            {C1(0, 4), C1(0x400, 5), C1(0x800, 10), one(NT(kUpper))}},
        Row{"m207_power_on_first_page", {207, 128, 256, {"--vertical"}}, {}, {one(NT(kLower))}},
        Row{"m82_prg_bits_7_2", {82, 256, 256, {}}, {W(0x7EFA, 0x0C), W(0x7EFB, 0x17), W(0x7EFC, 0x1B)},
            {P8(0x8000, 3), P8(0xA000, 5), P8(0xC000, 6), P8(0xE000, 31)}},
        Row{"m82_chr_swap", {82, 256, 256, {}}, {W(0x7EF0, 4), W(0x7EF2, 9), W(0x7EF6, 2)},
            {C1(0x1000, 4), C1(0x1400, 5), C1(0x0000, 9), one(NT(kH))}},
        Row{"m82_ram_parts", {82, 256, 256, {}},
            {W(0x7EF7, 0xCA), W(0x6000, 0x11), W(0x6800, 0x22), W(0x7EF8, 0x69), W(0x6801, 0x23), W(0x7EF9, 0x84),
             W(0x7000, 0x33), Bus(0x5E)},
            {one(Cpu(0x6000, 0x11)), one(Cpu(0x6800, 0)), one(Cpu(0x6801, 0x23)), one(Cpu(0x7000, 0x33)),
             one(Cpu(0x7400, 0x5E))}},
        Row{"m82_locked_part_open_bus", {82, 256, 256, {}}, {W(0x7EF7, 0xCA), W(0x6800, 0x22), Bus(0x4D)},
            {one(Cpu(0x6800, 0x4D))}},
        Row{"m82_no_register_7efd", {82, 256, 256, {}}, {W(0x7EFD, 0x0C), W(0x7EFE, 0x0C)}, {P8(0x8000, 0)}}),
    rowName);

// The writes to 0x8001 and 0xB008 sit beside real registers and must change nothing: 0x8000 stays
// on bank 3 and the first CHR bank stays 0. A looser address decode would show bank 9 in one of
// these places.
INSTANTIATE_TEST_SUITE_P(
    Board65And77, IrqBoardMaps,
    testing::Values(
        Row{"m65_power_on", {65, 256, 256, {}}, {}, {P8(0x8000, 0), P8(0xA000, 1), P8(0xC000, 30), P8(0xE000, 31)}},
        Row{"m65_exact_registers", {65, 256, 256, {}},
            {W(0x8000, 3), W(0xA000, 4), W(0xC000, 5), W(0x8001, 9), W(0xB003, 7), W(0xB008, 9), W(0x9000, 0x80)},
            {P8(0x8000, 3), P8(0xA000, 4), P8(0xC000, 5), P8(0xE000, 31), C1(0xC00, 7), C1(0, 0), one(NT(kH))}},
        Row{"m65_mirroring_even_four_screen", {65, 256, 256, {"--four-screen"}}, {W(0x9001, 0x80)}, {one(NT(kH))}}),
    rowName);

// Bit 6 of the select value moves register 15 from 0xC000 to 0x8000 and shifts registers 6 and 7
// up one window, hence 10, 0, 1. Bit 5 lets registers 8 and 9 fill the second half of each 2 KB
// area; without it the 50 written to register 8 has no effect and 13 is rounded to the pair 12,
// 13. Bit 7 swaps the two 4 KB pattern halves. The last select write decides the mode, so rows may
// load registers under one mode and check under another. Board 158 uses bit 7 of the CHR registers
// for name tables.
INSTANTIATE_TEST_SUITE_P(
    Rambo1, IrqBoardMaps,
    testing::Values(
        Row{"power_on", {64, 256, 256, {}}, {}, {P8(0x8000, 0), P8(0xA000, 1), P8(0xC000, 2), P8(0xE000, 31)}},
        Row{"bank_select_12_does_nothing", {64, 256, 256, {}}, {W(0x8000, 12), W(0x8001, 5)},
            {P8(0x8000, 0), P8(0xA000, 1), P8(0xC000, 2), C1(0, 0), C1(0x400, 1)}},
        Row{"rf_mode0", {64, 256, 256, {}}, {W(0x8000, 15), W(0x8001, 0xFF)}, {P8(0xC000, 31)}},
        Row{"rf_mode1", {64, 256, 256, {}}, {W(0x8000, 0x4F), W(0x8001, 0x0A)},
            {P8(0x8000, 10), P8(0xA000, 0), P8(0xC000, 1), P8(0xE000, 31)}},
        Row{"chr_1k_mode",
            {64, 256, 256, {}},
            {W(0x8000, 0x20), W(0x8001, 10), W(0x8000, 0x28), W(0x8001, 11), W(0x8000, 0x21), W(0x8001, 12),
             W(0x8000, 0x29), W(0x8001, 13), W(0x8000, 0x22), W(0x8001, 20), W(0x8000, 0x23), W(0x8001, 21),
             W(0x8000, 0x24), W(0x8001, 22), W(0x8000, 0x25), W(0x8001, 23)},
            {C1(0, 10), C1(0x400, 11), C1(0x800, 12), C1(0xC00, 13), C1(0x1000, 20), C1(0x1400, 21), C1(0x1800, 22),
             C1(0x1C00, 23)}},
        Row{"chr_1k_mode_inverted",
            {64, 256, 256, {}},
            {W(0x8000, 0x20), W(0x8001, 10), W(0x8000, 0x28), W(0x8001, 11), W(0x8000, 0x21), W(0x8001, 12),
             W(0x8000, 0x29), W(0x8001, 13), W(0x8000, 0x22), W(0x8001, 20), W(0x8000, 0xA5), W(0x8001, 23)},
            {C1(0, 20), C1(0xC00, 23), C1(0x1000, 10), C1(0x1400, 11), C1(0x1800, 12), C1(0x1C00, 13)}},
        Row{"chr_2k_mode",
            {64, 256, 256, {}},
            {W(0x8000, 0), W(0x8001, 10), W(0x8000, 8), W(0x8001, 50), W(0x8000, 1), W(0x8001, 13), W(0x8000, 2),
             W(0x8001, 20), W(0x8000, 5), W(0x8001, 23)},
            {C1(0, 10), C1(0x400, 11), C1(0x800, 12), C1(0xC00, 13), C1(0x1000, 20), C1(0x1C00, 23)}},
        Row{"chr_2k_mode_inverted",
            {64, 256, 256, {}},
            {W(0x8000, 0), W(0x8001, 10), W(0x8000, 1), W(0x8001, 13), W(0x8000, 2), W(0x8001, 20), W(0x8000, 0x85),
             W(0x8001, 23)},
            {C1(0, 20), C1(0xC00, 23), C1(0x1000, 10), C1(0x1400, 11), C1(0x1800, 12), C1(0x1C00, 13)}},
        Row{"mirroring", {64, 256, 256, {}}, {W(0xA000, 1)}, {one(NT(kH))}},
        Row{"odd_chr_mirrors", {64, 256, 24, {}}, {W(0x8000, 0x22), W(0x8001, 0x1B)}, {C1(0x1000, 3)}},
        Row{"m158_2k_name_tables", {158, 256, 256, {}}, {W(0x8000, 0), W(0x8001, 0x81)},
            {C1(0, 0), C1(0x400, 1), one(NT({0x400, 0x400, 0, 0}))}},
        Row{"m158_1k_inverted_name_tables", {158, 256, 256, {}},
            {W(0x8000, 0xA2), W(0x8001, 0x80), W(0x8000, 0xA3), W(0x8001, 0x00), W(0x8000, 0xA4), W(0x8001, 0x85),
             W(0x8000, 0xA5), W(0x8001, 0x00)},
            {one(NT({0x400, 0, 0x400, 0})), C1(0x800, 5)}},
        Row{"m158_no_mirroring_register", {158, 256, 256, {}}, {W(0xA000, 1)}, {one(NT(kLower))}}),
    rowName);

// Cpu checks read the 4 KB bank number stored in the PRG bytes, whereas P8 takes 8 KB banks: 12 at
// 0x6000 is 8 KB bank 6. On a 32 KB image that bank wraps to 2, which reads as 4. For board 43, a
// CHR size of 0 selects the variant with its own bank table (5 gives 3 instead of 7) and the
// window switch at 0x4120. Board 50 rearranges the bank bits, so 1 selects bank 4 while 8 and 15
// stay as they are.
INSTANTIATE_TEST_SUITE_P(
    DiskConversion, IrqBoardMaps,
    testing::Values(
        Row{"m40_power_on", {40, 64, 8, {}}, {},
            {one(Cpu(0x6000, 12)), one(Cpu(0x7FFF, 13)), P8(0x8000, 4), P8(0xA000, 5), P8(0xC000, 0), P8(0xE000, 7)}},
        Row{"m40_e000_bank", {40, 64, 8, {}}, {W(0xE000, 3), W(0xC000, 5)}, {P8(0xC000, 3)}},
        Row{"m40_32k_prg_mirrors_6000", {40, 32, 8, {}}, {}, {one(Cpu(0x6000, 4)), P8(0x8000, 0)}},
        Row{"m43_power_on", {43, 128, 8, {}}, {},
            {one(Cpu(0x5000, 16)), one(Cpu(0x57FF, 16)), one(Cpu(0x5800, 16)), one(Cpu(0x6000, 4)), P8(0x8000, 1),
             P8(0xA000, 0), P8(0xC000, 0), P8(0xE000, 9)}},
        Row{"m43_bank_table", {43, 128, 8, {}}, {W(0x4022, 5)}, {P8(0xC000, 7)}},
        Row{"m43_bank_register_mirrors", {43, 128, 8, {}}, {W(0x4E22, 1)}, {P8(0xC000, 3)}},
        Row{"m43_4120_only_in_variant", {43, 128, 8, {}}, {W(0x4120, 1)}, {one(Cpu(0x6000, 4)), P8(0xE000, 9)}},
        Row{"m43_variant_table", {43, 128, 0, {}}, {W(0x4022, 5)}, {P8(0xC000, 3)}},
        Row{"m43_variant_window_switch", {43, 128, 0, {}}, {W(0x4120, 1)}, {one(Cpu(0x6000, 0)), P8(0xE000, 8)}},
        Row{"m43_variant_window_back", {43, 128, 0, {}}, {W(0x4120, 1), W(0x4F20, 0)},
            {one(Cpu(0x6000, 4)), P8(0xE000, 9)}},
        Row{"m43_small_prg_mirrors_5000", {43, 48, 0, {}}, {}, {one(Cpu(0x5000, 0)), one(Cpu(0x6000, 4))}},
        Row{"m50_power_on", {50, 128, 8, {}}, {},
            {one(Cpu(0x6000, 30)), one(Cpu(0x7FFF, 31)), P8(0x8000, 8), P8(0xA000, 9), P8(0xC000, 0), P8(0xE000, 11)}},
        Row{"m50_bank_bits_rearranged", {50, 128, 8, {}}, {W(0x4020, 1)}, {P8(0xC000, 4)}},
        Row{"m50_bank_8", {50, 128, 8, {}}, {W(0x4020, 8)}, {P8(0xC000, 8)}},
        Row{"m50_bank_15_at_mirror", {50, 128, 8, {}}, {W(0x6020, 0x0F)}, {P8(0xC000, 15)}},
        Row{"m50_not_with_bit6", {50, 128, 8, {}}, {W(0x4060, 1)}, {P8(0xC000, 0)}},
        Row{"m50_small_prg_mirrors_6000", {50, 64, 8, {}}, {}, {one(Cpu(0x6000, 14))}}),
    rowName);

// ---- IRQ timing ----

enum EvKind { EV_READ, EV_PPU_WRITE, EV_CYCLE, EV_WRITE, EV_RESET };
// One step of a timing script. Cycle and reset steps use neither the address nor the value, and a
// PPU read ignores the value, so the helpers below fill those with zero.
struct Ev {
    EvKind kind;
    uint16_t a;
    uint8_t v;
};
using Evs = std::vector<Ev>;
// Reads through the PPU bus, not the CPU bus. The boards that watch address line A12 see the
// access, and the byte read is thrown away.
Evs Rd(uint16_t a) { return {{EV_READ, a, 0}}; }
// Writes zero on the PPU bus. Only the address matters here, since these rows ask whether a write
// clocks the counter as a read does.
Evs Pw(uint16_t a) { return {{EV_PPU_WRITE, a, 0}}; }
// Makes one event per cycle instead of one event with a count, so that an index in the rises list
// names the exact cycle.
Evs Cyc(int n) { return Evs(size_t(n), Ev{EV_CYCLE, 0, 0}); }
Evs Wr(uint16_t a, uint8_t v) { return {{EV_WRITE, a, v}}; }
// Calls the board's reset hook alone. The console reset tests further down go through the CPU
// instead.
Evs Rst() { return {{EV_RESET, 0, 0}}; }
// Each round is two events, A12 low and then high, and the clock comes on the second. The nth edge
// in a script that starts with Edges is therefore event 2n - 1: Edges(3) ends at index 5.
Evs Edges(int n) {
    Evs e;
    for (int i = 0; i < n; i++) e.insert(e.end(), {{EV_READ, 0x0000, 0}, {EV_READ, 0x1000, 0}});
    return e;
}
// Joins scripts end to end. Indexes run on through the joined script, so writes and resets take up
// a place just as cycles do.
Evs seq(std::initializer_list<Evs> parts) {
    Evs e;
    for (const Evs& p : parts) e.insert(e.end(), p.begin(), p.end());
    return e;
}

// To work out an expected index, count the events before it from zero. Changing or adding an event
// early in a script shifts every later entry of the rises list.
struct IrqRow {
    const char* name;
    Cart cart;
    // Applied before the script starts, so these writes have no event index and a line raised by
    // them would not be recorded as a rise.
    std::vector<Op> arm;
    Evs events;
    std::vector<int> rises;  // events after which the line went from clear to set
    int finalLine;           // line state after the last event
};

class IrqTiming : public testing::TestWithParam<IrqRow> {};

// Plays the script straight into the memory and mapper functions. No CPU instructions run, so the
// board sees exactly the listed accesses and cycles, and the interrupt line changes only through
// them.
TEST_P(IrqTiming, LineRisesOnCycle) {
    const IrqRow& r = GetParam();
    kestro_test::Machine m;
    load(m, r.cart);
    apply(r.arm);
    std::vector<int> rises;
    for (size_t i = 0; i < r.events.size(); i++) {
        const Ev& e = r.events[i];
        // Only bit 0 of the interrupt word is looked at, here and after the event. Sampling just
        // before each event is what separates a new rise from a line that is still set.
        bool before = interrupt & 1;
        switch (e.kind) {
        case EV_READ: (void)memPPUGet8(e.a); break;
        case EV_PPU_WRITE: memPPUSet8(e.a, e.v); break;
        // Advances the board by one CPU cycle without running the CPU, which keeps instruction
        // fetches from adding accesses of their own.
        case EV_CYCLE: mapperCycle(); break;
        case EV_WRITE: memSet8(e.a, e.v); break;
        case EV_RESET: mapperReset(); break;
        }
        // A line that stays set adds no further entry. A second rise can be seen only if some
        // event cleared the line in between, which is why scripts with two interrupts acknowledge
        // the first one.
        if (!before && (interrupt & 1)) rises.push_back(int(i));
    }
    EXPECT_EQ(rises, r.rises);
    // The list of rises does not show when a line drops. The last state does, so a row with one
    // rise and a final 0 proves that a later write acknowledged the interrupt.
    EXPECT_EQ(interrupt & 1, r.finalLine);
}

// Latch, reload request, then enable. With a latch of 0 the counter is at zero on its first clock,
// so one edge is enough to raise the line.
const std::vector<Op> kPmx3Latch0 = {W(0xC000, 0), W(0xC001, 0), W(0xE001, 0)};
// Events 0 and 1 are the first edge, 2 acknowledges and disables, 3 enables again, and 4 and 5 are
// the second edge. A board that fires on both edges gives {1, 5}.
const Evs kTwoIrqs = seq({Edges(1), Wr(0xE000, 0), Wr(0xE001, 0), Edges(1)});
// The latch of board 48 is inverted: 0xFD stands for 2, because 0xFF - 0xFD is 2. The first edge
// loads 2 and the next two count to 0, so the third edge starts the delay.
const std::vector<Op> kM48Reload2 = {W(0xC000, 0xFD), W(0xC001, 0), W(0xC002, 0)};
const std::vector<Op> kRamboLatch0 = {W(0xC000, 0), W(0xC001, 0), W(0xE001, 0)};
// Builds the reload value 0x0010 from 0x9005 and 0x9006, then enables counting with bit 7 of
// 0x9003. The write to 0x9004 must come last, because it copies the reload value into the counter.
const std::vector<Op> k65Count16 = {W(0x9006, 0x10), W(0x9005, 0), W(0x9003, 0x80), W(0x9004, 0)};

// Board 48 raises the line on the fifth cycle after the edge that reaches zero: three edges end at
// index 5, so 10. Board 64 needs six cycles, and a latch other than 0 is loaded with bit 0 set: 4
// loads 5, which takes six edges (index 11) and gives 17. In cycle mode it is clocked on every
// fourth cycle: latch 2 loads 3 at index 3, reaches 0 at 15 and fires at 21. For board 65, a pause
// after 6 of 16 cycles leaves 10, so counting again from index 28 fires at 37.
INSTANTIATE_TEST_SUITE_P(
    Boards, IrqTiming,
    testing::Values(
        IrqRow{"m4_latch0_every_edge", {4, 128, 128, {}}, kPmx3Latch0, kTwoIrqs, {1, 5}, 1},
        IrqRow{"m12_latch0_first_edge_after_latch_write", {12, 128, 128, {}}, kPmx3Latch0, kTwoIrqs, {1}, 0},
        IrqRow{"m12_latch_write_rearms", {12, 128, 128, {}}, kPmx3Latch0,
               seq({kTwoIrqs, Wr(0xC000, 0), Edges(1)}), {1, 8}, 1},
        IrqRow{"m12_latch3_counts_like_m4", {12, 128, 128, {}}, {W(0xC000, 3), W(0xC001, 0), W(0xE001, 0)}, Edges(4),
               {7}, 1},
        IrqRow{"m119_rom_window_write_clocks", {119, 128, 64, {}}, kPmx3Latch0, seq({Pw(0x0000), Pw(0x1400)}), {1}, 1},
        IrqRow{"m48_five_cycles_after_arming_edge", {48, 128, 128, {}}, kM48Reload2, seq({Edges(3), Cyc(8)}), {10}, 1},
        IrqRow{"m48_once_per_c002", {48, 128, 128, {}}, kM48Reload2,
               seq({Edges(3), Cyc(5), Wr(0xC003, 0), Edges(6), Cyc(10)}), {10}, 0},
        IrqRow{"m48_c002_rearms", {48, 128, 128, {}}, kM48Reload2,
               seq({Edges(3), Cyc(5), Wr(0xC003, 0), Wr(0xC002, 0), Edges(3), Cyc(5)}), {10, 23}, 1},
        IrqRow{"m48_c003_cancels_delay", {48, 128, 128, {}}, kM48Reload2,
               seq({Edges(3), Cyc(2), Wr(0xC003, 0), Cyc(10)}), {}, 0},
        IrqRow{"m48_delay_not_restarted", {48, 128, 128, {}}, {W(0xC000, 0xFF), W(0xC001, 0), W(0xC002, 0)},
               seq({Edges(1), Cyc(2), Wr(0xC002, 0), Edges(1), Cyc(3)}), {9}, 1},
        IrqRow{"m48_chr_ram_writes_clock", {48, 128, 0, {}}, kM48Reload2, seq({Pw(0), Pw(0x1000), Pw(0), Pw(0x1000),
               Pw(0), Pw(0x1000), Cyc(5)}), {10}, 1},
        IrqRow{"m64_latch0_sixth_cycle_after_clock", {64, 256, 256, {}}, kRamboLatch0, seq({Edges(1), Cyc(8)}), {7}, 1},
        IrqRow{"m64_e001_cancels", {64, 256, 256, {}}, kRamboLatch0, seq({Edges(1), Cyc(3), Wr(0xE001, 0), Cyc(8)}), {},
               0},
        IrqRow{"m64_e000_cancels", {64, 256, 256, {}}, kRamboLatch0, seq({Edges(1), Cyc(3), Wr(0xE000, 0), Cyc(8)}), {},
               0},
        IrqRow{"m64_latch4_loads_5", {64, 256, 256, {}}, {W(0xC000, 4), W(0xC001, 0), W(0xE001, 0)},
               seq({Edges(6), Cyc(6)}), {17}, 1},
        IrqRow{"m64_latch5_loads_5", {64, 256, 256, {}}, {W(0xC000, 5), W(0xC001, 0), W(0xE001, 0)},
               seq({Edges(5), Cyc(6)}), {}, 0},
        IrqRow{"m64_cycle_mode_every_fourth", {64, 256, 256, {}}, {W(0xC000, 2), W(0xC001, 1), W(0xE001, 0)}, Cyc(30),
               {21}, 1},
        IrqRow{"m64_cycle_mode_ignores_a12", {64, 256, 256, {}}, {W(0xC000, 0), W(0xC001, 1), W(0xE001, 0)},
               seq({Edges(4), Cyc(2)}), {}, 0},
        IrqRow{"m64_a12_0ff0_between_makes_two_clocks", {64, 256, 256, {}},
               {W(0xC000, 2), W(0xC001, 0), W(0xE001, 0)},
               seq({Rd(0), Rd(0x1000), Rd(0x0FF0), Rd(0x1008), Edges(2), Cyc(6)}), {13}, 1},
        IrqRow{"m64_a12_1008_after_1000_no_clock", {64, 256, 256, {}}, {W(0xC000, 2), W(0xC001, 0), W(0xE001, 0)},
               seq({Rd(0), Rd(0x1000), Rd(0x1008), Edges(2), Cyc(6)}), {}, 0},
        IrqRow{"m64_chr_rom_writes_clock", {64, 256, 256, {}}, kRamboLatch0, seq({Pw(0), Pw(0x1000), Cyc(6)}), {7}, 1},
        IrqRow{"m158_same_counter", {158, 256, 256, {}}, kRamboLatch0, seq({Edges(1), Cyc(6)}), {7}, 1},
        IrqRow{"m65_sixteen_cycles", {65, 256, 256, {}}, k65Count16, Cyc(40), {15}, 1},
        IrqRow{"m65_once_per_reload", {65, 256, 256, {}}, k65Count16, seq({Cyc(16), Wr(0x9003, 0x80), Cyc(40)}), {15},
               0},
        IrqRow{"m65_9003_pauses", {65, 256, 256, {}}, k65Count16,
               seq({Cyc(6), Wr(0x9003, 0), Cyc(20), Wr(0x9003, 0x80), Cyc(20)}), {37}, 1},
        IrqRow{"m65_9004_reloads_and_acks", {65, 256, 256, {}}, k65Count16, seq({Cyc(16), Wr(0x9004, 0), Cyc(16)}),
               {15, 32}, 1},
        IrqRow{"m40_4096_cycles", {40, 64, 8, {}}, {W(0xA000, 0)}, Cyc(4100), {4095}, 1},
        IrqRow{"m40_8000_stops_timer", {40, 64, 8, {}}, {W(0xA000, 0)}, seq({Cyc(100), Wr(0x8000, 0), Cyc(5000)}), {},
               0},
        IrqRow{"m40_8000_clears_line", {40, 64, 8, {}}, {W(0xA000, 0)}, seq({Cyc(4096), Wr(0x9FFF, 0)}), {4095}, 0},
        IrqRow{"m43_timer", {43, 128, 8, {}}, {W(0x8122, 1)}, seq({Cyc(4096), Wr(0x4F22, 0)}), {4095}, 0},
        IrqRow{"m50_timer", {50, 128, 8, {}}, {W(0x4120, 1)}, Cyc(4096), {4095}, 1},
        IrqRow{"m50_reset_stops_timer", {50, 128, 8, {}}, {W(0x4120, 1)}, seq({Cyc(100), Rst(), Cyc(5000)}), {}, 0},
        IrqRow{"m43_reset_keeps_raised_line", {43, 128, 8, {}}, {W(0x4122, 1)}, seq({Cyc(4096), Rst(), Cyc(10)}),
               {4095}, 1}),
    [](const testing::TestParamInfo<IrqRow>& i) { return std::string(i.param.name); });

// ---- console reset ----

struct ResetRow {
    const char* name;
    Cart cart;
    // Brings the board into a state that the reset should either undo or leave alone.
    std::vector<Op> before;
    // Runs after the reset. Rows use it to repeat a register write that a lock would have blocked,
    // or that needs an enable which the reset took away.
    std::vector<Op> after;
    Checks checks;
};

class BoardReset : public testing::TestWithParam<ResetRow> {};

// Separates what a console reset restores from what it keeps. The checks look at the state after
// both lists of writes, with one CPU cycle between them.
TEST_P(BoardReset, StateAfterSoftReset) {
    const ResetRow& r = GetParam();
    kestro_test::Machine m;
    load(m, r.cart);
    apply(r.before);
    // The reset is taken at the next instruction fetch, which is the first
    // CPU cycle here.
    cpuSoftReset();
    // Without this cycle the reset would still be pending, and the writes in the second list would
    // reach a board that had not been reset.
    ASSERT_TRUE(cpuCycle());
    apply(r.after);
    verify(r.checks.list);
}

// The two rows for board 52 belong together: after the reset, 0x0B at 0x6000 alone leaves bank 0,
// and it selects bank 48 only once 0xA001 has been written again. Boards 37 and 47 repeat the
// write to 0x6000 without that enable and must stay in the first block. Rows with banks_stay or
// no_hook in the name expect the opposite, that the reset leaves the mapping as the first writes
// made it.
INSTANTIATE_TEST_SUITE_P(
    Boards, BoardReset,
    testing::Values(
        ResetRow{"m15_first_game_vertical", {15, 256, 0, {}}, {W(0x8002, 0xC1)}, {},
                 {P8(0x8000, 0), P8(0xA000, 1), P8(0xC000, 2), P8(0xE000, 3), one(NT(kV))}},
        ResetRow{"m225_first_game_ram_kept", {225, 256, 64, {}}, {W(0xF0C5, 0), W(0x5801, 7)}, {},
                 {P16(0x8000, 0), P16(0xC000, 1), C8(0, 0), one(NT(kV)), one(Cpu(0x5801, 7))}},
        ResetRow{"m237_unlocks", {237, 1024, 8, {}}, {W(0x8003, 0x05)}, {W(0x8004, 0x00)},
                 {P16(0x8000, 32), P16(0xC000, 39)}},
        ResetRow{"m237_first_banks", {237, 1024, 8, {}}, {W(0x8003, 0x05)}, {}, {P16(0x8000, 0), P16(0xC000, 7)}},
        ResetRow{"m162_prg_only", {162, 128, 0, {}}, {W(0x5000, 0x81), W(0x5300, 4), W(0x5100, 2), PW(0x0005, 0x33)},
                 {}, {P32(0x8000, 3), one(Ppu(0x2200, 0)), one(Ppu(0x0005, 0))}},
        ResetRow{"m162_switch_flag_kept", {162, 128, 0, {}}, {W(0x5000, 0x80), PW(0x1005, 0x77)}, {},
                 {one(Ppu(0x2200, 0)), one(Ppu(0x0005, 0x77))}},
        ResetRow{"m163_protection_restored", {163, 128, 0, {}}, {W(0x5101, 1), W(0x5101, 0)}, {},
                 {one(Cpu(0x5000, 4)), P32(0x8000, 3)}},
        ResetRow{"m164_last_bytes_cleared", {164, 128, 0, {}}, {W(0x5200, 4)}, {}, {one(Cpu(0x5000, 0))}},
        ResetRow{"m37_needs_a001_again", {37, 512, 256, {}}, {W(0xA001, 0x80), W(0x6000, 3)}, {W(0x6000, 3)},
                 {P8(0x8000, 0), P8(0xE000, 7)}},
        ResetRow{"m44_first_block", {44, 1024, 1024, {}}, {W(0xA001, 2), W(0x8000, 6), W(0x8001, 3)}, {},
                 {P8(0x8000, 3), P8(0xE000, 15), C1(0, 0)}},
        ResetRow{"m45_unlocks", {45, 1024, 1024, {}}, {W(0x6000, 0), W(0x6000, 0), W(0x6000, 0), W(0x6000, 0x40)},
                 {W(0x6000, 0), W(0x6000, 0x08)}, {P8(0x8000, 8)}},
        ResetRow{"m47_needs_a001_again", {47, 256, 256, {}}, {W(0xA001, 0x80), W(0x6000, 1)}, {W(0x6000, 1)},
                 {P8(0x8000, 0), P8(0xE000, 15)}},
        ResetRow{"m49_back_to_32k", {49, 512, 256, {}}, {W(0xA001, 0x80), W(0x6000, 0x61)}, {}, {P32(0x8000, 0)}},
        ResetRow{"m52_unlocked_but_disabled", {52, 1024, 1024, {}}, {W(0xA001, 0x80), W(0x6000, 0x80)},
                 {W(0x6000, 0x0B), W(0xA001, 0x80), W(0x6000, 0x0B)}, {P8(0x8000, 48)}},
        ResetRow{"m52_disabled_after_reset", {52, 1024, 1024, {}}, {W(0xA001, 0x80), W(0x6000, 0x80)},
                 {W(0x6000, 0x0B)}, {P8(0x8000, 0)}},
        ResetRow{"m205_first_block", {205, 512, 512, {}}, {W(0x6000, 3)}, {}, {P8(0x8000, 0), P8(0xE000, 31)}},
        ResetRow{"m40_banks_stay", {40, 64, 8, {}}, {W(0xE000, 3)}, {}, {P8(0xC000, 3)}},
        ResetRow{"m43_banks_stay", {43, 128, 0, {}}, {W(0x4022, 5), W(0x4120, 1)}, {},
                 {P8(0xC000, 3), P8(0xE000, 8), one(Cpu(0x6000, 0))}},
        ResetRow{"m50_banks_stay", {50, 128, 8, {}}, {W(0x4020, 1)}, {}, {P8(0xC000, 4)}},
        ResetRow{"m4_no_hook", {4, 128, 128, {}}, {W(0x8000, 6), W(0x8001, 5)}, {}, {P8(0x8000, 5)}},
        ResetRow{"m228_no_hook", {228, 512, 64, {}}, {W(0x88E0, 0)}, {}, {P16(0x8000, 3), P16(0xC000, 3)}},
        ResetRow{"m28_no_hook", {28, 512, 0, {}}, {W(0x5000, 0x81), W(0x8000, 4)}, {},
                 {P16(0x8000, 8), P16(0xC000, 9)}}),
    [](const testing::TestParamInfo<ResetRow>& i) { return std::string(i.param.name); });

// ---- init lines ----

struct LineRow {
    int mapper;
    int chrKB;
    const char* line;
    // Built from the two numbers above, so a row lists only mapper, CHR size and text. It must
    // stay declared after them, because members are initialised in order of declaration.
    Cart cart{mapper, 128, chrKB};
};

class InitLine : public testing::TestWithParam<LineRow> {};

// Looks for the text anywhere in the load log, so other messages may surround it. Where a row
// holds two lines, they must follow each other directly and in that order.
TEST_P(InitLine, Printed) {
    kestro_test::Machine m;
    std::string log = load(m, GetParam().cart);
    EXPECT_NE(log.find(GetParam().line), std::string::npos) << log;
}

// The CHR size matters for some rows: board 43 reports a different setting with 0 KB than with 8
// KB. Boards built on another one print that board's line, as 164 prints the line of 162 and 158
// first prints the one of RAMBO-1.
INSTANTIATE_TEST_SUITE_P(
    Boards, InitLine,
    testing::Values(
        LineRow{12, 128, "Mapper 12 (Pirate Mapper 4) inited\n"}, LineRow{13, 0, "Mapper 13 inited\n"},
        LineRow{15, 0, "Mapper 15 inited\n"}, LineRow{28, 0, "Mapper 28 inited\n"},
        LineRow{30, 0, "Mapper 30 not flashable\nMapper 30 inited\n"}, LineRow{31, 8, "Mapper 31 inited\n"},
        LineRow{32, 8, "Mapper 32 inited\n"}, LineRow{33, 8, "Mapper 33 inited\n"}, LineRow{34, 8, "Mapper 34 inited\n"},
        LineRow{37, 8, "Mapper 37 (Mapper 4 Game Select) inited\n"},
        LineRow{40, 8, "Mapper 40 inited\n"}, LineRow{43, 8, "Mapper 43 inited (Mr Tolbin 2=0)\n"},
        LineRow{43, 0, "Mapper 43 inited (Mr Tolbin 2=1)\n"},
        LineRow{44, 8, "Mapper 44 (Mapper 4 Game Select) inited\n"},
        LineRow{45, 8, "Mapper 45 (Mapper 4 Game Select) inited\n"},
        LineRow{47, 8, "Mapper 47 (Mapper 4 Game Select) inited\n"}, LineRow{48, 8, "Mapper 48 inited\n"},
        LineRow{49, 8, "Mapper 49 (Mapper 4 Game Select) inited\n"}, LineRow{50, 8, "Mapper 50 inited\n"},
        LineRow{52, 8, "Mapper 52 (Mapper 4 Game Select) inited\n"}, LineRow{64, 8, "RAMBO-1 inited\n"},
        LineRow{65, 8, "Mapper 65 inited\n"}, LineRow{77, 8, "Mapper 77 inited\n"},
        LineRow{80, 8, "Taito X1-005 inited\n"}, LineRow{82, 8, "Taito X1-017 inited\n"},
        LineRow{118, 8, "Mapper 118 (Mapper 4 Variant) inited\n"},
        LineRow{119, 8, "Mapper 119 (Mapper 4 Variant) inited\n"}, LineRow{137, 8, "Mapper 137 inited\n"},
        LineRow{138, 8, "Mapper 138 inited\n"}, LineRow{139, 8, "Mapper 139 inited\n"},
        LineRow{141, 8, "Mapper 141 inited\n"}, LineRow{156, 8, "Mapper 156 inited\n"},
        LineRow{158, 8, "RAMBO-1 inited\nMapper 158 (Mapper 64 Variant) inited\n"},
        LineRow{162, 0, "Mapper 162 inited\n"},
        LineRow{163, 0, "Mapper 162 inited\nMapper 163 protection regs inited\n"},
        LineRow{164, 0, "Mapper 162 inited\n"}, LineRow{193, 8, "Mapper 193 inited\n"},
        LineRow{205, 8, "Mapper 205 (Mapper 4 Game Select) inited\n"}, LineRow{207, 8, "Taito X1-005 inited\n"},
        LineRow{224, 8, "PMX3 inited\n"}, LineRow{225, 8, "Mapper 225 inited\n"}, LineRow{228, 8, "Mapper 228 inited\n"},
        LineRow{237, 8, "Mapper 237 inited\n"}),
    [](const testing::TestParamInfo<LineRow>& i) {
        // The mapper number alone would not do, since board 43 is listed twice and googletest
        // needs a unique name for each case.
        return "m" + std::to_string(i.param.mapper) + "_chr" + std::to_string(i.param.chrKB);
    });

const Cart k162FourScreen{162, 128, 0, {"--four-screen"}};
const Cart k162{162, 128, 0};

// Horizontal mirroring is proved through memory: 0x2005 and 0x2405 share a byte, while 0x2805 lies
// in the other page and still reads 0.
TEST(Board162, FourScreenHeaderGuessesHorizontal) {
    kestro_test::Machine m;
    std::string log = load(m, k162FourScreen);
    EXPECT_NE(log.find("Unknown Initial Nametable, guessing horizontal\n"), std::string::npos);
    memPPUSet8(0x2005, 0x11);
    EXPECT_EQ(memPPUGet8(0x2405), 0x11);
    EXPECT_EQ(memPPUGet8(0x2805), 0);
}

// Marks the two 4 KB pattern halves with 0x33 and 0x77, then turns on the automatic switch with
// bit 7 of 0x5000. From there the half that answers depends on the last name table row read, so
// the order of the reads is part of the test.
TEST(Board162, SpritesFollowLastRowUnlessSpriteHigh) {
    kestro_test::Machine m;
    load(m, k162);
    memPPUSet8(0x0005, 0x33);
    memPPUSet8(0x1005, 0x77);
    memSet8(0x5000, 0x80);
    (void)memPPUGet8(0x2200);  // a row in the lower half
    // Set by hand to stand for a sprite fetch, as no picture is drawn. The row read just before
    // was in the lower half, so address 0x0005 must answer from the upper 4 KB.
    mapperChrMode = 1;
    EXPECT_EQ(memPPUGet8(0x0005), 0x77);
    (void)memPPUGet8(0x2000);
    EXPECT_EQ(memPPUGet8(0x0005), 0x33);
    memSet8(0x5200, 0x08);  // sprites always from the upper 4 KB
    EXPECT_EQ(memPPUGet8(0x0005), 0x77);
    // Back to background fetches. The last row read is still in the upper half, so 0x33 returns
    // even though the sprite bit in 0x5200 remains set.
    mapperChrMode = 0;
    EXPECT_EQ(memPPUGet8(0x0005), 0x33);
}

// Pattern RAM that outlives a cartridge load on these boards, and RAM that is
// cleared by it.
struct KeptCase {
    Cart cart;
    bool kept;
};
// Every cart here has 0 KB of CHR-ROM, so the pattern area is RAM and can be written.
const KeptCase kKept[] = {{{28, 128, 0}, true},  {{30, 128, 0}, true},   {{64, 128, 0}, true}, {{158, 128, 0}, true},
                          {{13, 128, 0}, false}, {{162, 128, 0}, false}, {{48, 128, 0}, false}};

// Loads the same cart twice into one machine and looks for a marker byte from the first load.
TEST(ChrRamAcrossLoads, KeptOrCleared) {
    for (const KeptCase& c : kKept) {
        // Adds the mapper number to a failure message, since all boards run inside one test.
        SCOPED_TRACE(c.cart.mapper);
        kestro_test::Machine m;
        load(m, c.cart);
        memPPUSet8(0x0123, 0xA5);
        // Confirms that the marker was stored. Otherwise a board that ignored the write would read
        // 0 later and pass as cleared.
        ASSERT_EQ(memPPUGet8(0x0123), 0xA5);
        load(m, c.cart);
        EXPECT_EQ(memPPUGet8(0x0123), c.kept ? 0xA5 : 0);
    }
}

// ---- random writes ----

class BoardSweep : public testing::TestWithParam<int> {};

// Feeds each board one random byte stream per PRG size. The seed depends only on the board index,
// so a failing case repeats exactly and does not change when other boards are skipped.
TEST_P(BoardSweep, StaysInsideImages) {
    const int boardIndex = GetParam();
    std::mt19937 rng(1234 + boardIndex);
    // One cart object serves all PRG sizes, so each run starts from whatever the run before left
    // in it.
    PmxCart cart;
    testing::internal::CaptureStdout();
    for (size_t p = 0; p < std::size(board_sweep::kPrgSizes); p++) {
        // The first four bytes are the header of the stream: board index, size index, a value from
        // 0 to 5 and a free random byte. Items in a braced list are evaluated from left to right,
        // so the two random draws keep their order with any compiler.
        std::vector<uint8_t> bytes = {uint8_t(boardIndex), uint8_t(p), uint8_t(rng() % 6), uint8_t(rng())};
        for (int i = 0; i < 1200; i++) bytes.push_back(uint8_t(rng()));
        ASSERT_TRUE(board_sweep::run(cart, bytes.data(), bytes.size()));
    }
    testing::internal::GetCapturedStdout();
    // The random writes may leave an interrupt pending, and this global outlives the test.
    interrupt = 0;
}

// The range follows the length of the board list, so a board added there is swept without a change
// here.
INSTANTIATE_TEST_SUITE_P(EveryBoard, BoardSweep, testing::Range(0, int(std::size(board_sweep::kBoards))),
                         [](const testing::TestParamInfo<int>& i) {
                             return "m" + std::to_string(board_sweep::kBoards[i.param]);
                         });

}  // namespace
