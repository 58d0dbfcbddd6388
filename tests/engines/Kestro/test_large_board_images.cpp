// The large boards loaded from image files through the cartridge loader, as
// a user's ROM is: CHR-less and odd-sized images, 512 KB of CHR-ROM, and the
// 64 KB of PRG-RAM board 5 always gets. PRG bytes hold their 4 KB bank number.
#include <gtest/gtest.h>

#include <string>

#include "kestro_build.h"

namespace {

// One byte to read back after the writes. The flag chooses the PPU bus, otherwise the CPU bus is
// read.
struct Probe {
    bool ppu;
    uint16_t address;
    int value;
};

struct ImageCase {
    const char* name;
    std::vector<std::string> args;
    const char* logLine;
    // Address and value pairs, made in this order on the CPU bus. Order matters where one write
    // selects the bank that the next one fills.
    std::vector<std::pair<uint16_t, uint8_t>> writes;
    std::vector<Probe> probes;
};

class LargeBoardImage : public testing::TestWithParam<ImageCase> {};

// Stops at once if the image does not load, since the probes would then say nothing. All writes
// are made before the first probe.
TEST_P(LargeBoardImage, LoadsAndMaps) {
    const ImageCase& c = GetParam();
    kestro_test::Machine m;
    std::string log;
    ASSERT_TRUE(kestro_test::loadBuilt(m, c.args, &log));
    EXPECT_NE(log.find(c.logLine), std::string::npos) << log;
    testing::internal::CaptureStdout();
    for (const auto& w : c.writes) memSet8(w.first, w.second);
    testing::internal::GetCapturedStdout();
    for (const Probe& p : c.probes) {
        int got = p.ppu ? kestro_test::ppuPeek(p.address) : kestro_test::cpuPeek(p.address);
        EXPECT_EQ(got, p.value) << (p.ppu ? "PPU " : "CPU ") << std::hex << p.address;
    }
}

// Expected values follow from the sizes. Board 112: the 0x10 at 0xC000 adds a ninth bank bit, so 3
// becomes 0x103 and the stamps read 3 and 1. Board 19: 40 KB ends in 8 KB bank 4, which holds 4 KB
// banks 8 and 9. Board 5: RAM banks 3 and 7 must not overlap. Board 85: 96 KB has 12 banks, so 12
// wraps to 0. Board 24: 30 wraps to 6 in 24 KB.
INSTANTIATE_TEST_SUITE_P(
    Images, LargeBoardImage,
    testing::Values(
        ImageCase{"Board112Chr512K",
                  {"--mapper", "112", "--prg-kb", "128", "--chr-kb", "512", "--chr-stamp-high"},
                  "Mapper 206 (and Variants) inited",
                  {{0xC000, 0x10}, {0x8000, 4}, {0xA000, 3}},
                  {{true, 0x1002, 3}, {true, 0x1001, 1}, {true, 0x0002, 0}}},
        ImageCase{"Board19ChrLessOddPrg",
                  {"--mapper", "19", "--prg-kb", "40", "--chr-kb", "0", "--header-prg", "3"},
                  "Namco Mapper inited",
                  {{0x8000, 5}, {0xE000, 2}},
                  {{true, 0x0000, 0}, {true, 0x1FFF, 0}, {false, 0x8000, 4}, {false, 0xE000, 8}, {false, 0xFFFF, 9}}},
        ImageCase{"Board5RamIs64K",
                  {"--mapper", "5", "--prg-kb", "64", "--chr-kb", "8", "--ram-units", "1"},
                  "PMX5 inited",
                  {{0x5113, 7}, {0x6000, 0x42}, {0x5113, 3}, {0x6000, 0x24}, {0x5113, 7}},
                  {{false, 0x6000, 0x42}, {false, 0xE000, 14}}},
        ImageCase{"Board85OddPrgRepeats",
                  {"--mapper", "85", "--prg-kb", "96", "--chr-kb", "0"},
                  "VRC7 inited",
                  {{0x8000, 11}, {0x8010, 12}},
                  {{false, 0x8000, 22}, {false, 0xA000, 0}, {false, 0xE000, 22}}},
        ImageCase{"Board24OddChr",
                  {"--mapper", "24", "--prg-kb", "64", "--chr-kb", "24"},
                  "VRC6 inited",
                  {{0xD000, 23}, {0xD001, 30}},
                  {{true, 0x0000, 23}, {true, 0x0400, 6}}}),
    [](const testing::TestParamInfo<ImageCase>& i) { return std::string(i.param.name); });

}  // namespace
