// The PMX5 board (board 5): PRG modes over ROM and PRG-RAM, the CHR sets,
// ExRAM, the multiplier, the name-table sources, the split and the scanline
// interrupt counted from the picture unit's fetches.
#include <gtest/gtest.h>

#include <string>

#include "boards/pmx5.h"
#include "kestro_test_util.h"
#include "large_cart.h"

namespace {

// A PMX5 cartridge whose 64 KB of PRG-RAM holds $80 + page in every byte of
// each 8 KB page, so RAM windows tell their page apart from ROM banks.
void loadPmx5(LargeCart& cart, uint32_t prgKB = 128, uint32_t chrKB = 256) {
    testing::internal::CaptureStdout();
    bool ok = cart.load(5, prgKB << 10, chrKB << 10, 1, 0x10000);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    for (uint32_t i = 0; i < cart.ram.size(); i++) cart.ram[i] = (uint8_t)(0x80 | (i >> 13));
}

constexpr int kOpenBus = -1;

struct Check {
    uint16_t address;
    int value;  // kOpenBus: the last bus value
};

struct CpuCase {
    const char* name;
    std::vector<CartWrite> writes;
    std::vector<Check> checks;
};

class Pmx5Cpu : public testing::TestWithParam<CpuCase> {};

TEST_P(Pmx5Cpu, ReadsAfterWrites) {
    const CpuCase& c = GetParam();
    LargeCart cart;
    loadPmx5(cart);
    writeAll(c.writes);
    for (const Check& k : c.checks) {
        memLastVal = 0x5C;
        int want = k.value == kOpenBus ? 0x5C : k.value;
        EXPECT_EQ(memGet8(k.address), want) << std::hex << k.address;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Registers, Pmx5Cpu,
    testing::Values(
        CpuCase{"PowerOnRamPage0", {}, {{0x8000, 0x80}, {0xBFFF, 0x80}, {0xC000, 0x80}, {0xE000, 15}, {0x6000, 0x80}}},
        CpuCase{"PowerOnRamWritable", {{0x8000, 0x42}}, {{0x8000, 0x42}, {0xA000, 0x42}, {0xC000, 0x42}, {0x6000, 0x42}}},
        CpuCase{"RomBankWriteProtected", {{0x5114, 0x85}, {0x5100, 3}, {0x8000, 0x42}}, {{0x8000, 5}, {0x9FFF, 5}}},
        CpuCase{"RamBankChipBit", {{0x5114, 0x85}, {0x5114, 0x05}, {0x8001, 0x42}}, {{0x8000, 0x85}, {0x8001, 0x42}}},
        CpuCase{"Mode0Ignores2LowBits", {{0x5100, 0}, {0x5117, 0xFC}},
                {{0x8000, 12}, {0xA000, 13}, {0xC000, 14}, {0xE000, 15}}},
        CpuCase{"Mode1", {{0x5100, 1}, {0x5115, 0x87}, {0x5117, 0x8D}, {0xC000, 0x42}},
                {{0x8000, 6}, {0xA000, 7}, {0xC000, 12}, {0xE000, 13}}},
        CpuCase{"Mode1RamHalves", {{0x5100, 1}, {0x5115, 0x03}, {0x8000, 0x42}}, {{0x8000, 0x42}, {0xA000, 0x83}}},
        CpuCase{"Mode2", {{0x5100, 2}, {0x5115, 0x83}, {0x5116, 0x02}},
                {{0x8000, 2}, {0xA000, 3}, {0xC000, 0x82}, {0xE000, 15}}},
        CpuCase{"E000NeverWritten", {{0x5117, 0x84}, {0xE000, 0x42}, {0x5102, 0}, {0x5103, 0}}, {{0xE000, 4}}},
        CpuCase{"RamWindow6000", {{0x5113, 6}}, {{0x6000, 0x86}, {0x7FFF, 0x86}}},
        CpuCase{"Multiplier", {{0x5205, 200}, {0x5206, 100}}, {{0x5205, 0x20}, {0x5206, 0x4E}}},
        CpuCase{"ExRamMode0OpenBus", {{0x5C00, 0x12}}, {{0x5C00, kOpenBus}}},
        CpuCase{"ExRamMode1OpenBus", {{0x5104, 1}, {0x5C00, 0x12}}, {{0x5C00, kOpenBus}}},
        CpuCase{"ExRamMode2", {{0x5C00, 0x12}, {0x5104, 2}}, {{0x5C00, 0x12}, {0x5FFF, 0}}},
        CpuCase{"ExRamMode3", {{0x5FFF, 0x34}, {0x5104, 3}}, {{0x5FFF, 0x34}}},
        CpuCase{"StatusReadsOtherwiseOpen", {{0x5203, 0x2A}}, {{0x5203, 0x2A}, {0x5200, kOpenBus}, {0x5101, kOpenBus}}}),
    [](const testing::TestParamInfo<CpuCase>& i) { return std::string(i.param.name); });

TEST(Pmx5Chr, SetsByFetchKind) {
    LargeCart cart;
    loadPmx5(cart, 128, 512);
    for (uint8_t k = 0; k < 8; k++) memSet8((uint16_t)(0x5120 + k), (uint8_t)(1 + k));
    writeAll({{0x5130, 1}, {0x5128, 20}, {0x5129, 21}, {0x512A, 22}, {0x512B, 23}, {0x5130, 2}});
    const std::vector<int> setA = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<int> setB = {276, 277, 278, 279, 276, 277, 278, 279};
    mapperChrMode = 0;
    ppu816Sprite = 0;
    EXPECT_EQ(chrBanks(), setA);
    ppu816Sprite = 1;
    EXPECT_EQ(chrBanks(), setB);
    mapperChrMode = 1;
    EXPECT_EQ(chrBanks(), setA);
    mapperChrMode = 2;
    EXPECT_EQ(chrBanks(), setB);
    memSet8(0x5120, 9);  // last written now set A, with the upper bits of $5130
    EXPECT_EQ(pmx5.chrRegA[0], 0x209u);
    EXPECT_EQ(chrBank(0), 9);  // 512 KB: bank $209 wraps to 9
    writeAll({{0x5130, 1}, {0x5120, 9}, {0x5130, 3}});
    EXPECT_EQ(pmx5.chrRegA[0], 0x109u);
    EXPECT_EQ(chrBanks()[1], 2);
    EXPECT_EQ(chrBank(0), 0x109);
    // Mode 1: 4 KB banks from registers 3 and 7 (set A), 3 only (set B).
    memSet8(0x5101, 1);
    mapperChrMode = 1;
    EXPECT_EQ(chrBanks(), (std::vector<int>{16, 17, 18, 19, 32, 33, 34, 35}));
    mapperChrMode = 0;
    ppu816Sprite = 0;
}

// ---- picture side ----------------------------------------------------------

TEST(Pmx5NameTables, SourcesFillAndExRam) {
    LargeCart cart;
    loadPmx5(cart, 128, 512);
    // Vertical: pages 0, 1, 0, 1.
    writeAll({{0x5105, 0x44}});
    memPPUSet8(0x2000, 0x11);
    memPPUSet8(0x2400, 0x22);
    EXPECT_EQ(ppuRead(0x2800), 0x11);
    EXPECT_EQ(ppuRead(0x2C00), 0x22);
    writeAll({{0x5105, 0x50}});  // horizontal
    EXPECT_EQ(ppuRead(0x2400), 0x11);
    EXPECT_EQ(ppuRead(0x2800), 0x22);
    // Fill mode.
    writeAll({{0x5105, 0xFF}, {0x5106, 0x20}, {0x5107, 2}});
    memPPUSet8(0x2000, 0x99);
    EXPECT_EQ(ppuRead(0x2000), 0x20);
    EXPECT_EQ(ppuRead(0x2FC0), 0xAA);
    EXPECT_EQ(ppuRead(0x3BFF), 0xAA);
    // ExRAM as a name table: mode 0 reads and writes it.
    writeAll({{0x5105, 0xAA}, {0x5104, 0}});
    memPPUSet8(0x2005, 0x31);
    EXPECT_EQ(pmx5.exRAM[5], 0x31);
    EXPECT_EQ(ppuRead(0x2405), 0x31);
    // Modes 2 and 3: reads 0, writes dropped.
    writeAll({{0x5104, 2}});
    memPPUSet8(0x2006, 0x32);
    EXPECT_EQ(pmx5.exRAM[6], 0);
    EXPECT_EQ(ppuRead(0x2005), 0);
    writeAll({{0x5104, 3}});
    EXPECT_EQ(ppuRead(0x2005), 0);
    // Mode 1: a write is stored, the tile's bank and attribute come from ExRAM.
    writeAll({{0x5104, 1}, {0x5105, 0}, {0x5130, 1}});
    memPPUSet8(0x2000, 0x44);
    memSet8(0x5C00, 0xC5);
    EXPECT_EQ(ppuRead(0x2000), 0x44);
    mapperChrMode = 0;
    EXPECT_EQ(chrBank(0x0000), (64 + 5) * 4);
    EXPECT_EQ(chrBank(0x1C00), (64 + 5) * 4 + 3);
    EXPECT_EQ(ppuRead(0x23C0), 0xFF);
}

// Name-table bytes the background fetches of one line read: columns 0-1 are
// fetched at dots 321 and 329 of the line before, columns 2-33 at dots 1-249.
std::vector<int> lineColumns() {
    std::vector<int> cols;
    pmx5setTile(321);
    cols.push_back(ppuRead(0x2000));
    pmx5setTile(329);
    cols.push_back(ppuRead(0x2001));
    for (uint16_t dot = 1; dot <= 249; dot += 8) {
        pmx5setTile(dot);
        cols.push_back(ppuRead((uint16_t)(0x2000 + cols.size())));
    }
    return cols;
}

TEST(Pmx5Split, ColumnsFromExRam) {
    LargeCart cart;
    loadPmx5(cart);
    for (uint16_t a = 0x2000; a < 0x23C0; a++) memPPUSet8(a, 0x11);
    for (int i = 0; i < 0x3C0; i++) pmx5.exRAM[i] = 0xE0;
    writeAll({{0x5200, 0x82}});
    std::vector<int> left = lineColumns();
    ASSERT_EQ(left.size(), 34u);
    for (size_t i = 0; i < left.size(); i++) EXPECT_EQ(left[i], i < 2 ? 0xE0 : 0x11) << i;
    writeAll({{0x5200, 0xC2}});
    std::vector<int> right = lineColumns();
    for (size_t i = 0; i < right.size(); i++) EXPECT_EQ(right[i], i < 2 ? 0x11 : 0xE0) << i;
    // Split tile pattern from $5202's 4 KB bank.
    writeAll({{0x5202, 3}});
    pmx5setTile(321);
    pmx5setTile(329);
    pmx5setTile(1);
    mapperChrMode = 0;
    EXPECT_EQ(chrBank(0x0400), 13);
    // ExRAM mode 2 stops it at once; mode 0 re-arms it.
    writeAll({{0x5104, 2}});
    EXPECT_EQ(ppuRead(0x2010), 0x11);
    EXPECT_FALSE(pmx5.splitActive);
    writeAll({{0x5104, 0}});
    EXPECT_TRUE(pmx5.splitArmed);
}

// Rendering picture frames with the board's scanline interrupt.
TEST(Pmx5Irq, RisesAtDot339OfTargetLine) {
    LargeCart cart;
    loadPmx5(cart);
    ppuSet8(0x2001, 0x18);
    auto runUntilIrq = [](int maxCalls) {
        for (int i = 0; i < maxCalls; i++) {
            ppuCycle();
            if (interrupt & 1) return true;
        }
        return false;
    };
    // Target 0 never matches: the count starts at 0 and moves on.
    writeAll({{0x5203, 0}, {0x5204, 0x80}});
    EXPECT_FALSE(runUntilIrq(89342 * 2));
    // Target 1 matches on the first rendered line, target 3 two lines later.
    for (int target : {1, 3}) {
        writeAll({{0x5203, (uint8_t)target}});
        while (ppu.line != 250) ppuCycle();
        memGet8(0x5204);
        ASSERT_TRUE(runUntilIrq(89342));
        // The picture unit moves three dots per call: the rise at dot 339 is
        // seen at dot 339-341 of the target line (rendered lines count dots
        // from 0 in dotIdx).
        bool atDot339 = (ppu.line == target - 1 && ppu.dotIdx >= 339) || (ppu.line == target && ppu.dotIdx <= 1);
        EXPECT_TRUE(atDot339) << "line " << ppu.line << " dot " << ppu.dotIdx;
        EXPECT_EQ(memGet8(0x5204), 0xC0);  // pending and in frame; acknowledges
        EXPECT_EQ(interrupt & 1, 0);
        EXPECT_EQ(memGet8(0x5204), 0x40);
    }
    // A match seen with the interrupt off rises as soon as it is enabled.
    writeAll({{0x5204, 0}, {0x5203, 5}});
    while (pmx5.scanline != 5) ppuCycle();
    EXPECT_EQ(interrupt & 1, 0);
    memSet8(0x5204, 0x80);
    EXPECT_EQ(interrupt & 1, 1);
    // Out of frame after line 240.
    while (ppu.line != 245) ppuCycle();
    EXPECT_EQ(memGet8(0x5204) & 0x40, 0);
}

}  // namespace

namespace {

// Renders two frames with the background on (sprites off) after `setup`, and
// returns a hash of the second.
uint64_t renderedFrame(void (*setup)()) {
    LargeCart cart;
    loadPmx5(cart, 128, 256);
    // Every 1 KB bank's pattern bytes hold its number: set A shows banks 10-17.
    for (uint8_t k = 0; k < 8; k++) memSet8((uint16_t)(0x5120 + k), (uint8_t)(10 + k));
    setup();
    ppuSet8(0x2006, 0x3F);
    ppuSet8(0x2006, 0x00);
    for (int i = 0; i < 32; i++) ppuSet8(0x2007, (uint8_t)(i * 5 + 1));
    ppuSet8(0x2000, 0x00);
    ppuSet8(0x2001, 0x0A);
    for (int f = 0; f < 2; f++) {
        int guard = 0;
        while (!ppuDrawDone() && guard++ < 200000) {
            ppuCycle();
            mapperCycle();
        }
    }
    return kestro_test::Machine::pictureHash();
}

void fillNameTable(uint8_t tile, uint8_t attr) {
    ppuSet8(0x2006, 0x20);
    ppuSet8(0x2006, 0x00);
    for (int i = 0; i < 0x3C0; i++) ppuSet8(0x2007, tile);
    for (int i = 0; i < 0x40; i++) ppuSet8(0x2007, attr);
}

}  // namespace

// Fill mode draws what a name table filled with the same tile and attribute
// draws; ExRAM mode 1 what the same 4 KB bank and palette draw through the
// CHR windows; the split what the ExRAM rows and $5202's bank draw.
TEST(Pmx5Picture, FramesMatchTheirPlainEquivalents) {
    uint64_t fill = renderedFrame([] { writeAll({{0x5105, 0xFF}, {0x5106, 0x25}, {0x5107, 2}}); });
    uint64_t plain = renderedFrame([] { fillNameTable(0x25, 0xAA); });
    EXPECT_EQ(fill, plain);
    uint64_t other = renderedFrame([] { fillNameTable(0x65, 0xAA); });
    EXPECT_NE(fill, other);

    uint64_t ext = renderedFrame([] {
        writeAll({{0x5104, 1}});
        for (uint16_t a = 0x5C00; a < 0x5FC0; a++) memSet8(a, 0x87);  // 4 KB bank 7, palette 2
        fillNameTable(0x31, 0x00);
    });
    uint64_t extPlain = renderedFrame([] {
        writeAll({{0x5101, 1}, {0x5123, 7}, {0x5127, 7}});
        fillNameTable(0x31, 0xAA);
    });
    EXPECT_EQ(ext, extPlain);

    // Split on every column (the region on the right from column 0): ExRAM
    // tiles and the split bank, no scroll. ExRAM holds one byte throughout, as
    // the rows follow the board's line count rather than the picture's.
    uint64_t split = renderedFrame([] {
        for (uint16_t a = 0x5C00; a < 0x6000; a++) memSet8(a, 0x55);
        writeAll({{0x5202, 3}, {0x5200, 0xC0}});
        fillNameTable(0x40, 0x00);
    });
    uint64_t splitPlain = renderedFrame([] {
        writeAll({{0x5101, 1}, {0x5123, 3}, {0x5127, 3}});
        fillNameTable(0x55, 0x55);
    });
    EXPECT_EQ(split, splitPlain);
    uint64_t splitLeft2 = renderedFrame([] {
        for (uint16_t a = 0x5C00; a < 0x6000; a++) memSet8(a, 0x55);
        writeAll({{0x5202, 3}, {0x5200, 0x82}});
        fillNameTable(0x40, 0x00);
    });
    EXPECT_NE(splitLeft2, split);
    EXPECT_NE(splitLeft2, renderedFrame([] { fillNameTable(0x40, 0x00); }));
}
