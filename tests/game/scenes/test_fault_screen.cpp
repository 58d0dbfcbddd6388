// The fault clients run by the exception screen: the separator and header
// lines on its console, the flag bits, and the order.
#include "scenes/fault.h"

#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZUtility/ZUTConsole.h"
#include "Kervane/ZUtility/ZUTDirectPrint.h"
#include "Kervane/ZUtility/ZUTException.h"
#include "../../static/Kervane/heap_arena.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

alignas(32) u8 g_console_memory[9468];
std::vector<std::string> g_calls;

std::vector<std::string> console_lines() {
    std::vector<std::string> lines;
    ZUTConsole* c = ZUTException::getConsole();
    for (int i = 0; i <= c->getUsedLine(); i++) lines.push_back(c->getLinePtr((c->mOldestLine + i) % c->getLines()));
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

void record(void* user, u32 param) {
    g_calls.push_back(std::string(static_cast<const char*>(user)) + std::to_string(param));
}

std::string hex8(const void* p) {
    char b[16];
    std::snprintf(b, sizeof b, "%08x", static_cast<u32>(reinterpret_cast<uintptr_t>(p)));
    return b;
}

}  // namespace

TEST(FaultScreen, ClientsRunByFlagBitAndPriorityWithTheirLines) {
    heap_test::RootArena arena{0x80000};
    ZKRExpHeap* system = ZKRExpHeap::create(0x40000, arena.root, false);
    ASSERT_NE(system, nullptr);
    ZUTException::sConsole = nullptr;
    ASSERT_NE(ZUTException::create(ZUTDirectPrint::start()), nullptr);
    ZUTException::createConsole(g_console_memory, sizeof g_console_memory);
    ASSERT_NE(ZUTException::getConsole(), nullptr);
    ASSERT_NE(ZUTConsoleManager::createManager(system), nullptr);

    fault_Init();
    static char a_name[] = "a", b_name[] = "b", c_name[] = "c", d_name[] = "d";
    fault_client a{}, b{}, c{}, d{};
    fault_AddClientEx(&a, record, a_name, 1, 5, FAULT_FLAG_AFTER);
    fault_AddClientEx(&b, record, b_name, 2, 0, FAULT_FLAG_AFTER | FAULT_FLAG_BEFORE);
    fault_AddClientEx(&c, record, c_name, 3, 5, FAULT_FLAG_AFTER | FAULT_FLAG_NO_LINE);
    fault_AddClientEx(&d, record, d_name, 4, 9, FAULT_FLAG_BEFORE | FAULT_FLAG_NO_HEADER);

    // Before the report: d (no header), then b.
    g_calls.clear();
    fault_CallBackFunc(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"d4", "b2"}));
    const std::string dashes(45, '-');
    EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                   dashes, dashes,
                                   "CallBack (0/4) " + hex8(&b) + " " + hex8(b_name) + " 00000002"}));

    // After the report: a, c (no separator), b: priorities 5, 5, 0.
    ZUTException::getConsole()->clear();
    g_calls.clear();
    fault_CallBackFunc(0);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a1", "c3", "b2"}));
    EXPECT_EQ(console_lines(), (std::vector<std::string>{
                                   dashes, "CallBack (0/4) " + hex8(&a) + " " + hex8(a_name) + " 00000001",
                                   "CallBack (1/4) " + hex8(&c) + " " + hex8(c_name) + " 00000003", dashes,
                                   "CallBack (2/4) " + hex8(&b) + " " + hex8(b_name) + " 00000002"}));

    // With the exception manager the pad read answers 0.
    u32 trigger = 0, button = 0;
    EXPECT_EQ(fault_ReadPad(&trigger, &button), 0);
    fault_Printf("x=%d\n", 7);
    EXPECT_EQ(console_lines().back(), "x=7");

    // The clients live on this test's stack and the console manager in its
    // arena: neither may be left to the tests after it in the process.
    fault_Init();
    ZUTConsoleManager::sManager = nullptr;
}
