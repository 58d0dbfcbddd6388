// The memory map's page table: plain pages are read and written straight
// through it, always with what the installed handler would give.
#include <gtest/gtest.h>

#include <vector>

#include "boards/banking.h"
#include "mem.h"

namespace {

// A PRG image whose every byte tells its 256-byte page apart.
std::vector<uint8_t> prgImage(uint32_t size) {
    std::vector<uint8_t> rom(size);
    for (uint32_t i = 0; i < size; i++) rom[i] = static_cast<uint8_t>((i >> 8) * 7 + (i & 0xFF));
    return rom;
}

struct WindowCase {
    const char* name;
    uint32_t romSize;
    void (*init)(uint8_t*, uint32_t);
    void (*install)(uint16_t);
    std::vector<void (*)(uint32_t)> banks;  // each window set to a bank of its own
    uint32_t window;
};

class PageTable : public ::testing::TestWithParam<WindowCase> {};

TEST_P(PageTable, PrgPagesFollowBanksAndMatchTheirHandlers) {
    const WindowCase& c = GetParam();
    std::vector<uint8_t> rom = prgImage(c.romSize);
    memInit();
    memInitGetSetPointers();
    c.init(rom.data(), c.romSize);
    for (uint32_t a = 0x8000; a < 0x10000; a++) c.install(static_cast<uint16_t>(a));
    // Fast from the start, before any bank is chosen.
    for (unsigned p = 0x80; p < 0x100; p++)
        ASSERT_EQ(memReadPageFn[p], memGet8ptr[p << 8]) << c.name << " page " << std::hex << p;
    // Two rounds of bank changes: the pages must follow each one.
    for (uint32_t round = 0; round < 2; round++) {
        for (size_t n = 0; n < c.banks.size(); n++)
            c.banks[n](static_cast<uint32_t>(((n * 3 + round * 5 + 1) * c.window) % c.romSize));
        for (uint32_t a = 0x8000; a < 0x10000; a++) {
            const uint16_t address = static_cast<uint16_t>(a);
            ASSERT_EQ(memGet8(address), memGet8ptr[address](address)) << c.name << " $" << std::hex << a;
        }
        // Every ROM page takes the fast way.
        for (unsigned p = 0x80; p < 0x100; p++)
            ASSERT_EQ(memReadPageFn[p], memGet8ptr[p << 8]) << c.name << " page " << std::hex << p;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PageTable,
    ::testing::Values(
        WindowCase{"prg4", 0x10000, prg4init, prg4initGet8,
                   {prg4setBank0, prg4setBank1, prg4setBank2, prg4setBank3, prg4setBank4, prg4setBank5, prg4setBank6,
                    prg4setBank7},
                   0x1000},
        WindowCase{"prg8", 0x20000, prg8init, prg8initGet8, {prg8setBank0, prg8setBank1, prg8setBank2, prg8setBank3}, 0x2000},
        WindowCase{"prg16", 0x20000, prg16init, prg16initGet8, {prg16setBank0, prg16setBank1}, 0x4000},
        WindowCase{"prg32", 0x20000, prg32init, prg32initGet8, {prg32setBank0}, 0x8000},
        WindowCase{"prg32_of_16", 0x4000, prg32init, prg32initGet8, {prg32setBank0}, 0x4000}),
    [](const testing::TestParamInfo<WindowCase>& i) { return std::string(i.param.name); });

TEST(PageTableMap, TouchesExactlyTheRequestedPages) {
    memInitGetSetPointers();
    static uint8_t block[0x300];
    memMapReadPages(0x90, 3, prg8GetROM0, block);
    memMapWritePages(0x90, 3, prgRAM8set8, block);
    EXPECT_EQ(memReadPageFn[0x8F], nullptr);
    EXPECT_EQ(memReadPageFn[0x93], nullptr);
    EXPECT_EQ(memWritePageFn[0x93], nullptr);
    EXPECT_EQ(memReadPage[0x92], block + 0x200);
    EXPECT_EQ(memWritePage[0x92], block + 0x200);
    // The last page of the map is the last one touched.
    memMapReadPages(0xFE, 5, prg8GetROM3, block);
    EXPECT_EQ(memReadPage[0xFF], block + 0x100);
}

TEST(PageTableMap, WorkRamAndPrgRamGoThroughThePagesAndHonourNewHandlers) {
    memInit();
    memInitGetSetPointers();
    static uint8_t ram[0x2000];
    prgRAM8init(ram);
    for (uint32_t a = 0x6000; a < 0x8000; a++) {
        prgRAM8initGet8(static_cast<uint16_t>(a));
        prgRAM8initSet8(static_cast<uint16_t>(a));
    }
    memSet8(0x1A05, 0x3C);  // a work RAM mirror
    EXPECT_EQ(Main_Mem[0x205], 0x3C);
    EXPECT_EQ(memGet8(0x0205), 0x3C);
    memSet8(0x7123, 0x99);
    EXPECT_EQ(ram[0x1123], 0x99);
    EXPECT_EQ(memGet8(0x7123), 0x99);
    EXPECT_EQ(memReadPageFn[0x71], prgRAM8get8);
    // A handler put in later (as a board protecting its RAM does) wins over
    // the page.
    memInitMapperGetPointer(0x7123, memGet8OpenBus);
    memInitMapperSetPointer(0x7124, memSet8OpenBus);
    memLastVal = 0x42;
    EXPECT_EQ(memGet8(0x7123), 0x42);
    memSet8(0x7124, 0x11);
    EXPECT_EQ(ram[0x1124], 0);
}

}  // namespace
