// Public test ROMs of the picture and sound units, run headless.
//
// The newer ROMs report through $6000; the older ones only print their
// result, which they write as ASCII into the first name table, so the text
// is read back from there.
#include <gtest/gtest.h>

#include <string>

#include "kestro_test_util.h"
#include "pi_test.h"

namespace {

// Two parameterised suites load ROM images from under this directory into a Machine and run them
// until they give a verdict. One leaves the whole run to runResultProtocol and expects status 0.
// The other steps the frames itself, turns the name table in the global ppu into text after each
// frame, stops at the first verdict and then looks for the text listed for that ROM. A different
// verdict and running out of frames both fail, with the text in the message.
const std::string kRoms = pi_test::testroms_dir();

struct ProtocolRom {
    const char* path;
    int maxFrames;
};

class ProtocolRomTest : public ::testing::TestWithParam<ProtocolRom> {};

TEST_P(ProtocolRomTest, ReportsPassed) {
    PI_NEED_TESTROMS();
    kestro_test::Machine m;
    ASSERT_TRUE(m.loadFile(kRoms + "/" + GetParam().path)) << GetParam().path;
    int status = m.runResultProtocol(GetParam().maxFrames);
    EXPECT_EQ(status, 0) << m.resultText();
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so
// ppu_vbl_nmi/rom_singles/01-vbl_basics.nes becomes 01_vbl_basics. The directory is lost, so two
// ROMs in one instantiation must differ in file name.
std::string romName(const char* path) {
    std::string s = path;
    // Without a slash find_last_of returns npos, and npos + 1 wraps to 0, which keeps the whole
    // string.
    s = s.substr(s.find_last_of('/') + 1);
    s = s.substr(0, s.find_last_of('.'));
    std::string out;
    // The cast matters because isalnum is undefined for a negative char.
    for (char c : s) out += isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Roms, ProtocolRomTest,
    ::testing::Values(ProtocolRom{"ppu_vbl_nmi/rom_singles/01-vbl_basics.nes", 400},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/02-vbl_set_time.nes", 400},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/03-vbl_clear_time.nes", 400},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/04-nmi_control.nes", 200},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/05-nmi_timing.nes", 400},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/06-suppression.nes", 400},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/07-nmi_on_timing.nes", 400},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/08-nmi_off_timing.nes", 400},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/09-even_odd_frames.nes", 200},
                      ProtocolRom{"ppu_vbl_nmi/rom_singles/10-even_odd_timing.nes", 300},
                      ProtocolRom{"oam_read/oam_read.nes", 100},
                      ProtocolRom{"apu_test/rom_singles/1-len_ctr.nes", 100},
                      ProtocolRom{"apu_test/rom_singles/2-len_table.nes", 100},
                      ProtocolRom{"apu_test/rom_singles/3-irq_flag.nes", 100},
                      ProtocolRom{"apu_test/rom_singles/4-jitter.nes", 100},
                      ProtocolRom{"apu_test/rom_singles/5-len_timing.nes", 200},
                      ProtocolRom{"apu_test/rom_singles/6-irq_flag_timing.nes", 100},
                      ProtocolRom{"apu_test/rom_singles/7-dmc_basics.nes", 100},
                      ProtocolRom{"apu_test/rom_singles/8-dmc_rates.nes", 100}),
    [](const ::testing::TestParamInfo<ProtocolRom>& i) { return romName(i.param.path); });

struct ScreenRom {
    const char* path;
    const char* pass;  // the text the ROM prints when every case passed
    int maxFrames;
};

// The first name table as text, one row of 32 characters per line.
std::string screenText() {
    std::string s;
    for (int row = 0; row < 30; row++) {
        for (int col = 0; col < 32; col++) {
            // The index stays below 960, so the attribute bytes after the tile rows are left out.
            uint8_t c = ppu.VRAM[row * 32 + col];
            // A tile outside printable ASCII becomes a space, which keeps the following characters
            // in their columns.
            s += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : ' ';
        }
        // The line break also separates the rows for the search, so a verdict is found only when
        // it stands within one row.
        s += '\n';
    }
    return s;
}

// The ROM has finished when it printed a verdict: a "$nn" code or a word.
bool screenDone(const std::string& s) {
    // FAIL matches FAILED as well.
    if (s.find("PASSED") != std::string::npos || s.find("FAIL") != std::string::npos) return true;
    size_t d = s.find('$');
    // The npos test must come first: npos + 2 wraps to 1 and would pass the length test. Both
    // digits are required, so a code still being printed, such as "$0 ", does not end the run.
    // Only the first dollar sign is looked at.
    return d != std::string::npos && d + 2 < s.size() && isxdigit(static_cast<unsigned char>(s[d + 1])) &&
           isxdigit(static_cast<unsigned char>(s[d + 2]));
}

class ScreenRomTest : public ::testing::TestWithParam<ScreenRom> {};

TEST_P(ScreenRomTest, PrintsPassed) {
    PI_NEED_TESTROMS();
    kestro_test::Machine m;
    ASSERT_TRUE(m.loadFile(kRoms + "/" + GetParam().path)) << GetParam().path;
    // Declared outside the loop so that the last screen is still there for the final check and its
    // message.
    std::string text;
    for (int f = 0; f < GetParam().maxFrames; f++) {
        ASSERT_TRUE(m.frame()) << "frame " << f;
        text = screenText();
        // A failing code such as $02 also stops here; the comparison below then rejects it.
        if (screenDone(text)) break;
    }
    EXPECT_NE(text.find(GetParam().pass), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Roms, ScreenRomTest,
    ::testing::Values(ScreenRom{"sprite_hit_tests_2005.10.05/01.basics.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/02.alignment.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/03.corners.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/04.flip.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/05.left_clip.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/06.right_edge.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/07.screen_bottom.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/08.double_height.nes", "PASSED", 200},
                      ScreenRom{"sprite_hit_tests_2005.10.05/09.timing_basics.nes", "PASSED", 300},
                      ScreenRom{"sprite_hit_tests_2005.10.05/10.timing_order.nes", "PASSED", 300},
                      ScreenRom{"sprite_hit_tests_2005.10.05/11.edge_timing.nes", "PASSED", 300},
                      ScreenRom{"blargg_ppu_tests_2005.09.15b/palette_ram.nes", "$01", 200},
                      ScreenRom{"blargg_ppu_tests_2005.09.15b/sprite_ram.nes", "$01", 200},
                      ScreenRom{"blargg_ppu_tests_2005.09.15b/vbl_clear_time.nes", "$01", 200},
                      ScreenRom{"blargg_ppu_tests_2005.09.15b/vram_access.nes", "$01", 200}),
    [](const ::testing::TestParamInfo<ScreenRom>& i) { return romName(i.param.path); });

}  // namespace
