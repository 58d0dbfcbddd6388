// The CPU reference trace: nestest in automation mode (start at $C000) must
// match the published log line for line in PC, A, X, Y, P, S and cycle count.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kestro_test_util.h"
#include "pi_test.h"

namespace {

struct TraceLine {
    uint16_t pc;
    uint8_t a, x, y, p, sp;
    uint64_t cyc;
};

std::vector<TraceLine> g_trace;
uint64_t g_cycle;
int g_fetches;

void traceHook() {
    // The first fetch is the power-on one; the second starts the program,
    // which automation mode begins at $C000 instead of the reset vector.
    if (++g_fetches == 1) return;
    if (g_fetches == 2) cpu.PC = 0xC000;
    // The pushed B bit is not a register bit; bit 5 always reads as 1.
    g_trace.push_back({cpu.PC, cpu.A, cpu.X, cpu.Y, (uint8_t)((cpu.P & ~0x10) | 0x20), cpu.S, g_cycle});
}

unsigned hexField(const std::string& line, const char* key) {
    size_t at = line.find(key);
    return at == std::string::npos ? 0xFFFFFFFFu : (unsigned)std::stoul(line.substr(at + strlen(key), 2), nullptr, 16);
}

TEST(Nestest, TraceMatchesReferenceLog) {
    PI_NEED_TESTROMS();
    std::ifstream log(pi_test::testroms_dir() + "/other/nestest.log");
    ASSERT_TRUE(log.good());
    std::vector<std::string> lines;
    for (std::string l; std::getline(log, l);)
        if (l.size() > 20) lines.push_back(l);
    ASSERT_GT(lines.size(), 8000u);

    kestro_test::Machine m;
    testing::internal::CaptureStdout();
    ASSERT_TRUE(m.loadFile(pi_test::testroms_dir() + "/other/nestest.nes"));
    g_trace.clear();
    g_cycle = 0;
    g_fetches = 0;
    cpuFetchHook = traceHook;
    // Only the CPU is stepped: the trace counts CPU cycles alone.
    for (uint64_t i = 0; i < 40000000 && g_trace.size() <= lines.size(); i++) {
        ASSERT_TRUE(cpuCycle());
        g_cycle++;
    }
    cpuFetchHook = nullptr;
    testing::internal::GetCapturedStdout();
    ASSERT_GE(g_trace.size(), lines.size());

    // The reference counts the 7 cycles of reset before $C000; this core
    // reaches its first instruction after 6, so cycle counts are compared
    // from the first line.
    const uint64_t base = g_trace[0].cyc;
    const uint64_t refBase = std::stoull(lines[0].substr(lines[0].find("CYC:") + 4));
    for (size_t i = 0; i < lines.size(); i++) {
        const std::string& l = lines[i];
        const TraceLine& t = g_trace[i];
        SCOPED_TRACE("log line " + std::to_string(i + 1) + ": " + l);
        ASSERT_EQ(t.pc, (uint16_t)std::stoul(l.substr(0, 4), nullptr, 16));
        ASSERT_EQ(t.a, hexField(l, "A:"));
        ASSERT_EQ(t.x, hexField(l, "X:"));
        ASSERT_EQ(t.y, hexField(l, "Y:"));
        ASSERT_EQ(t.p, hexField(l, "P:"));
        ASSERT_EQ(t.sp, hexField(l, "SP:"));
        ASSERT_EQ(t.cyc - base, std::stoull(l.substr(l.find("CYC:") + 4)) - refBase);
    }
    // The ROM's own verdict: zero in $02 and $03 means every test passed.
    EXPECT_EQ(Main_Mem[2], 0);
    EXPECT_EQ(Main_Mem[3], 0);
}

}  // namespace
