// Processor behaviour that the test ROMs do not pin down by themselves:
// cycle counts of page crossings and branches, the indirect-jump page wrap,
// interrupt latency after CLI, the halt opcodes and sprite DMA.
#include <gtest/gtest.h>

#include "kestro_build.h"

namespace {

std::vector<uint16_t> g_pcs;
std::vector<uint64_t> g_at;
uint64_t g_cycles;

void record() {
    g_pcs.push_back(cpu.PC);
    g_at.push_back(g_cycles);
}

// Runs the whole console for n CPU cycles, recording every opcode fetch.
void run(uint64_t n) {
    g_pcs.clear();
    g_at.clear();
    g_cycles = 0;
    cpuFetchHook = record;
    for (uint64_t i = 0; i < n; i++) {
        ASSERT_TRUE(cpuCycle());
        ppuCycle();
        apuCycle();
        mapperCycle();
        g_cycles++;
    }
    cpuFetchHook = nullptr;
}

struct TimingCase {
    const char* name;
    const char* start;  // reset address
    const char* code;   // ADDR:HEX
    int instr;          // which instruction after reset is timed (0 = first)
    int cycles;
};

class InstructionTiming : public testing::TestWithParam<TimingCase> {};

TEST_P(InstructionTiming, Cycles) {
    const TimingCase& c = GetParam();
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--code", c.code, "--reset", c.start}));
    run(200);
    // Fetch 0 is the power-on sequence's own.
    ASSERT_GT(g_at.size(), (size_t)c.instr + 2);
    EXPECT_EQ(g_at[c.instr + 2] - g_at[c.instr + 1], (uint64_t)c.cycles);
}

const TimingCase kTimings[] = {
    {"abs_x_page_cross", "8000", "8000:A201BDFF10EAEA", 1, 5},
    {"abs_x_same_page", "8000", "8000:A200BDFF10EAEA", 1, 4},
    {"ind_y_page_cross", "8000", "8000:A9FF85FEA90085FFA001B1FEEAEA", 5, 6},
    {"sta_abs_x_always_5", "8000", "8000:A2009D0003EAEA", 1, 5},
    {"branch_not_taken", "8000", "8000:389000EAEA", 1, 2},
    {"branch_taken_same_page", "8000", "8000:189000EAEA", 1, 3},
    {"branch_taken_cross_page", "80FB", "80FB:189002EAEAEAEAEAEA", 1, 4},
    {"rmw_abs_x", "8000", "8000:A200FE0003EAEA", 1, 7},
    {"jsr", "8000", "8000:200680EAEAEAEAEA", 0, 6},
    {"brk", "8000", "8000:0000EAEA", 0, 7},
    {"halt_opcode", "8000", "8000:02EAEA", 0, 2},
};

INSTANTIATE_TEST_SUITE_P(Cpu, InstructionTiming, testing::ValuesIn(kTimings),
                         [](const testing::TestParamInfo<TimingCase>& i) { return std::string(i.param.name); });

TEST(CpuCore, IndirectJumpWrapsInsidePage) {
    kestro_test::Machine m;
    // $02FF = $34, $0200 = $12, $0300 = $56; JMP ($02FF) goes to $1234.
    ASSERT_TRUE(kestro_test::loadBuilt(
        m, {"--code", "8000:A9348DFF02A9128D0002A9568D00036CFF02", "--reset", "8000"}));
    run(60);
    EXPECT_NE(std::find(g_pcs.begin(), g_pcs.end(), 0x1234), g_pcs.end());
    EXPECT_EQ(std::find(g_pcs.begin(), g_pcs.end(), 0x5634), g_pcs.end());
}

TEST(CpuCore, HaltOpcodeReportsAndContinues) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--code", "8000:02A97E", "--reset", "8000"}));
    testing::internal::CaptureStdout();
    run(20);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Processor Requested Lock-Up at 8000\n");
    EXPECT_EQ(cpu.A, 0x7E);
    EXPECT_EQ(cpuPauseFlag, 1);
    // A program that halts in a loop is reported once per cartridge.
    kestro_test::Machine again;
    ASSERT_TRUE(kestro_test::loadBuilt(again, {"--code", "8000:024C0080", "--reset", "8000"}));
    testing::internal::CaptureStdout();
    run(200);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Processor Requested Lock-Up at 8000\n");
}

TEST(CpuCore, OneInstructionRunsAfterCliBeforeIrq) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--code", "8000:58EAEAEA", "--code", "9000:EAEA", "--reset", "8000",
                                           "--irq", "9000"}));
    interrupt = 0x01;  // the cartridge holds its IRQ line from the start
    run(40);
    ASSERT_GE(g_pcs.size(), 5u);
    // Fetches: power-on, CLI, one NOP, the dropped fetch at $8002, then the handler.
    EXPECT_EQ(g_pcs[1], 0x8000);
    EXPECT_EQ(g_pcs[2], 0x8001);
    EXPECT_EQ(g_pcs[3], 0x8002);
    EXPECT_EQ(g_pcs[4], 0x9000);
    // The pushed return address is the dropped instruction, P has B clear.
    EXPECT_EQ(Main_Mem[0x1FD], 0x80);
    EXPECT_EQ(Main_Mem[0x1FC], 0x02);
    EXPECT_EQ(Main_Mem[0x1FB] & 0x30, 0x20);
}

TEST(CpuCore, SpriteDmaCopiesPageToOam) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--code", "8000:A9028D1440EAEAEA", "--reset", "8000"}));
    for (int i = 0; i < 256; i++) Main_Mem[0x200 + i] = (uint8_t)(i ^ 0x5A);
    run(700);
    for (int i = 0; i < 256; i++) {
        uint8_t want = (uint8_t)(i ^ 0x5A);
        if ((i & 3) == 2) want &= 0xE3;  // attribute bytes keep no bits 2-4
        ASSERT_EQ(ppu.OAM[i], want) << i;
    }
    // The NOP after the store waits for the whole transfer.
    ASSERT_GE(g_at.size(), 5u);
    EXPECT_EQ(g_pcs[3], 0x8005);
    uint64_t stall = g_at[3] - g_at[2];
    EXPECT_GE(stall, 4u + 512u);
    EXPECT_LE(stall, 4u + 514u);
}

TEST(CpuCore, SampleDmaWaitsForReadCycle) {
    // A sample fetch requested during the two writes of INC abs cannot halt
    // the CPU until its next read cycle.
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--code", "8000:EE0003EAEA", "--reset", "8000"}));
    run(7);  // power-on (6) + opcode fetch of INC
    for (int i = 0; i < 3; i++) ASSERT_TRUE(cpuCycle());  // operand low, high, read
    cpuDoDMC_DMA(0xC000);
    ASSERT_TRUE(cpuCycle());  // dummy write: cannot halt
    EXPECT_FALSE(cpu.dmaHalted);
    ASSERT_TRUE(cpuCycle());  // final write: cannot halt
    EXPECT_FALSE(cpu.dmaHalted);
    EXPECT_EQ(Main_Mem[0x300], 1);
    for (int i = 0; i < 6 && cpuInDMC_DMA(); i++) {
        ASSERT_TRUE(cpuCycle());
    }
    EXPECT_FALSE(cpuInDMC_DMA());
}

}  // namespace
