// Memory map, controller port, cartridge header and board hook-up.
#include <gtest/gtest.h>

#include "boards/banking.h"
#include "kestro_build.h"

using kestro_test::cpuPeek;

namespace {

// Work RAM repeats every $800 bytes up to $1FFF: $0800 lands on byte 0 and $1FFF on byte $7FF.
TEST(MemoryMap, WorkRamMirrorsEvery2K) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {}));
    Main_Mem[0] = 0x5C;
    EXPECT_EQ(memGet8(0x0800), 0x5C);
    memSet8(0x1FFF, 0x77);
    EXPECT_EQ(Main_Mem[0x7FF], 0x77);
}

TEST(MemoryMap, UnmappedReadReturnsLastBusValue) {
    // LDA $5000: the last byte on the bus before the read is the operand's
    // high byte, $50.
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--code", "8000:AD0050EA", "--reset", "8000"}));
    for (int i = 0; i < 30; i++) cpuCycle();
    EXPECT_EQ(cpu.A, 0x50);
}

TEST(MemoryMap, BoardWriteOnSoundRegisterIsChained) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {}));
    // Static storage lets the lambda write to this without a capture, and a lambda with captures
    // would not convert to a plain function pointer.
    static uint8_t seen;
    seen = 0;
    testing::internal::CaptureStdout();
    memInitMapperSetPointer(0x4017, [](uint16_t, uint8_t v) { seen = v; });
    std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(log, "Set mapper wrapper set for address 4017\n");
    memSet8(0x4017, 0x40);
    EXPECT_EQ(seen, 0x40);
    // The same write reaches both the board's handler and the sound register.
    EXPECT_EQ(apu.reg[0x17], 0x40);
}

// A refused address is logged and its old handler stays in place, which the last check confirms
// for $2000.
TEST(MemoryMap, InstallersRefuseFixedRanges) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {}));
    testing::internal::CaptureStdout();
    memInitMapperGetPointer(0x401F, memGet8OpenBus);
    memInitMapperSetPointer(0x2000, memSet8OpenBus);
    memInitMapperPPUGetPointer(0x4000, memChrGet8None);
    memInitMapperPPUSetPointer(0x4000, memChrSet8None);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Ignored mapper get for address 401f\nIgnored mapper set for address 2000\n"
              "Ignored mapper ppu get for address 4000\nIgnored mapper ppu set for address 4000\n");
    EXPECT_EQ(memSet8ptr[0x2000], ppuSet8);
}

TEST(Controller, ReportOrderStrobeAndOppositeDirections) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {}));
    const uint8_t held[8] = {1, 0, 0, 1, 1, 1, 1, 1};  // A, Start, Up+Down, Left+Right
    memcpy(inValReads, held, 8);
    memSet8(0x4016, 1);
    memSet8(0x4016, 0);
    // The order is A, B, Select, Start, Up, Down, Left, Right. Of two opposite directions held
    // together only the first is reported, so Down and Right read 0. After the eighth read the
    // port returns 1.
    const uint8_t expect[11] = {1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1};
    for (int i = 0; i < 11; i++) EXPECT_EQ(memGet8(0x4016) & 1, expect[i]) << "read " << i;
    // Strobe held: every read reports A and the position stays.
    memSet8(0x4016, 1);
    inValReads[0] = 0;
    for (int i = 0; i < 3; i++) EXPECT_EQ(memGet8(0x4016) & 1, 0);
    memSet8(0x4016, 0);
    EXPECT_EQ(memGet8(0x4016) & 1, 0);
    EXPECT_EQ(memGet8(0x4016) & 1, 0);  // B
    // Upper bits come from the open bus; port 2 has no controller.
    memLastVal = 0xFF;
    // Only bits 5 to 7 are taken from the bus, so $FF gives $E0.
    EXPECT_EQ(inputGetP2(0x4017), 0xE0);
}

struct HeaderCase {
    const char* name;
    std::vector<uint8_t> header;  // 16 bytes
    uint32_t bodyBytes;
    uint8_t mapper;
    uint32_t prgOffset, prgSize, chrSize, ramSize;
    uint8_t nameTables;
};

class Header : public testing::TestWithParam<HeaderCase> {};

TEST_P(Header, Layout) {
    const HeaderCase& c = GetParam();
    std::vector<uint8_t> image = c.header;
    // The cases list just the first nine header bytes; this resize fills the rest of the header
    // and the whole body with zeros.
    image.resize(16 + c.bodyBytes, 0);
    mapperRomLayout lay;
    ASSERT_TRUE(mapperParseHeader(image.data(), (uint32_t)image.size(), &lay));
    EXPECT_EQ(lay.mapper, c.mapper);
    EXPECT_EQ(lay.prgOffset, c.prgOffset);
    EXPECT_EQ(lay.prgSize, c.prgSize);
    EXPECT_EQ(lay.chrSize, c.chrSize);
    EXPECT_EQ(lay.chrOffset, c.prgOffset + c.prgSize);
    EXPECT_EQ(lay.prgRAMSize, c.ramSize);
    EXPECT_EQ(lay.nameTables, c.nameTables);
}

// The board number joins two high nibbles: $40 in byte 6 gives 4, $10 in byte 7 gives 16. PRG is
// served before CHR when the body is short: 17384 bytes less 16384 of PRG leave 1000 for CHR. A
// trainer moves PRG to 16 + 512 = 528, but with only 100 body bytes the offset stops at the end of
// the image, 116, and PRG is empty. Board 5 gets 64 KB of RAM although byte 8 holds 1.
const HeaderCase kHeaders[] = {
    {"mapper4", {'N', 'E', 'S', 0x1A, 2, 1, 0x40, 0x00, 0}, 40960, 4, 16, 32768, 8192, 8192, 1},
    {"mapper16", {'N', 'E', 'S', 0x1A, 1, 1, 0x00, 0x10, 0}, 24576, 16, 16, 16384, 8192, 8192, 1},
    {"short_body_all_prg", {'N', 'E', 'S', 0x1A, 2, 1, 0x01, 0, 0}, 20000, 0, 16, 20000, 0, 8192, 2},
    {"chr_cut_to_file", {'N', 'E', 'S', 0x1A, 1, 2, 0x08, 0, 2}, 16384 + 1000, 0, 16, 16384, 1000, 16384, 3},
    {"zero_prg_takes_all", {'N', 'E', 'S', 0x1A, 0, 1, 0x00, 0, 0}, 5000, 0, 16, 5000, 0, 8192, 1},
    {"trainer_skipped", {'N', 'E', 'S', 0x1A, 1, 0, 0x04, 0, 0}, 512 + 16384, 0, 528, 16384, 0, 8192, 1},
    {"trainer_missing", {'N', 'E', 'S', 0x1A, 1, 0, 0x04, 0, 0}, 100, 0, 116, 0, 0, 8192, 1},
    {"mapper5_ram", {'N', 'E', 'S', 0x1A, 1, 0, 0x50, 0, 1}, 16384, 5, 16, 16384, 0, 65536, 1},
};

INSTANTIATE_TEST_SUITE_P(Rom, Header, testing::ValuesIn(kHeaders),
                         [](const testing::TestParamInfo<HeaderCase>& i) { return std::string(i.param.name); });

TEST(HeaderLimits, TooShortImageIsRefused) {
    uint8_t image[15] = {'N', 'E', 'S', 0x1A};
    mapperRomLayout lay;
    EXPECT_FALSE(mapperParseHeader(image, sizeof(image), &lay));
}

// The header parser accepts board 16, as the mapper16 case shows, so the refusal has to come from
// board initialisation.
TEST(MapperInit, UnsupportedBoardIsReportedAndRefused) {
    kestro_test::Machine m;
    std::string log;
    EXPECT_FALSE(kestro_test::loadBuilt(m, {"--mapper", "16", "--prg-kb", "32"}, &log));
    EXPECT_NE(log.find("Unsupported Mapper 16!\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Setting Mem Pointers"), std::string::npos);  // tables untouched
}

TEST(MapperInit, BankMaskRoundsUp) {
    // The size is rounded up to a power of two and reduced by one: 5 becomes 8, then 7. Exact
    // powers are not doubled.
    const std::pair<uint32_t, uint32_t> cases[] = {{8, 7}, {5, 7}, {1, 0}, {0x6000, 0x7FFF}, {0x4000, 0x3FFF}};
    for (auto [n, mask] : cases) EXPECT_EQ(mapperGetAndValue(n), mask) << n;
}

TEST(MapperInit, HooksAndPrgRamInstalled) {
    kestro_test::Machine m;
    std::string log;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "0", "--prg-kb", "16"}, &log));
    EXPECT_NE(log.find("32k PRG 8k CHR Mapper inited\n"), std::string::npos);
    EXPECT_NE(log.find("Using Common PRG ROM Fixed 16KB Bank\n"), std::string::npos);
    EXPECT_EQ(mapperCycle, mapperNone);
    memSet8(0x7FFF, 0x99);
    EXPECT_EQ(cpuPeek(0x7FFF), 0x99);
    // A 16 KB image fills the 32 KB window twice, so both addresses read offset $0123.
    EXPECT_EQ(cpuPeek(0x8123), cpuPeek(0xC123));
}

// ---- bank windows ----

TEST(BankWindows, ChrRamSlotsAlias) {
    testing::internal::CaptureStdout();
    chr1init(nullptr, 0);
    testing::internal::GetCapturedStdout();
    // Slots 0 and 5 both show bank 0, so the byte written at $0000 must appear at $1400, the first
    // byte of slot 5.
    chr1setBank0(0);
    chr1setBank5(0);
    chr1setRAM0(0x0000, 0x5A);
    EXPECT_EQ(chr1getROM5(0x1400), 0x5A);
}

TEST(BankWindows, OffsetsWrapBySize) {
    std::vector<uint8_t> rom(0x20000);
    // Each byte holds its 16 KB bank number, 0 to 7. The setters take byte offsets, so the full
    // size, $20000, wraps to bank 0.
    for (size_t i = 0; i < rom.size(); i++) rom[i] = (uint8_t)(i >> 14);
    testing::internal::CaptureStdout();
    prg16init(rom.data(), (uint32_t)rom.size());
    testing::internal::GetCapturedStdout();
    prg16setBank1((uint32_t)rom.size() - 0x4000);
    EXPECT_EQ(prg16GetROM1(0xC000), 7);
    prg16setBank1((uint32_t)rom.size());
    EXPECT_EQ(prg16GetROM1(0xC000), 0);
}

TEST(BankWindows, RomSizeNotPowerOfTwoStaysInsideMemory) {
    // 24 KB: the mask is 32 KB; every reachable byte must be readable.
    std::vector<uint8_t> rom(0x6000);
    // Each byte holds its 4 KB page number, 0 to 5. With the window at $4000, address $BFFF means
    // offset $7FFF; that is $1FFF past the end at $6000, so it reads page 1.
    for (size_t i = 0; i < rom.size(); i++) rom[i] = (uint8_t)(i >> 12);
    testing::internal::CaptureStdout();
    prg16init(rom.data(), (uint32_t)rom.size());
    prg32init(rom.data(), (uint32_t)rom.size());
    chr8init(rom.data(), 0x1000);  // smaller than its window
    testing::internal::GetCapturedStdout();
    prg16setBank0(0x4000);
    EXPECT_EQ(prg16GetROM0(0x8000), 4);
    EXPECT_EQ(prg16GetROM0(0xBFFF), 1);  // past the end: mirrors the start
    EXPECT_EQ(prg32GetROM0(0xFFFF), 1);
    EXPECT_EQ(chr8getROM0(0x1FFF), 0x0);
}

TEST(BankWindows, PrgRamShowsFirst8K) {
    std::vector<uint8_t> ram(0x10000, 0);
    // This marker sits one byte past the 8 KB window, so a window that reached too far would
    // return $EE at $7FFF.
    ram[0x2000] = 0xEE;
    testing::internal::CaptureStdout();
    prgRAM8init(ram.data());
    testing::internal::GetCapturedStdout();
    prgRAM8set8(0x6000, 0x11);
    EXPECT_EQ(ram[0], 0x11);
    EXPECT_EQ(prgRAM8get8(0x7FFF), 0);
}

TEST(BankWindows, ChrRomIgnoresWrites) {
    kestro_test::Machine m;
    ASSERT_TRUE(kestro_test::loadBuilt(m, {"--mapper", "3", "--prg-kb", "32", "--chr-kb", "32"}));
    memPPUSet8(0x0000, 0xAA);
    EXPECT_EQ(memPPUGet8(0x0000), 0);
}

}  // namespace
