// The public CPU test ROMs, run headless. Newer ROMs report through $6000;
// the older ones only print their verdict, which is read back from the name
// table they draw it into.
#include <gtest/gtest.h>

#include <string>

#include "kestro_test_util.h"
#include "pi_test.h"

namespace {

// Turns each row of kRoms into one test that loads the ROM, sets the held buttons and runs frames
// until a verdict appears or the frame budget is spent. Memory rows get the verdict as a status
// number, where 0 is a pass; Screen rows poll the first name table as text for a verdict word.
// Both paths end the stdout capture before the first assertion, because a fatal one returns at
// once and would leave the capture open for the next test.
enum class Report { Memory, Screen };

struct RomCase {
    const char* path;     // under the test-ROM folder
    Report report;
    int maxFrames;        // a hang fails instead of timing out
    uint8_t heldButtons;  // bit i = inValReads[i] held from power-on
};

// Works only for ROMs whose tile numbers match ASCII. Any other tile becomes a space, so the text
// stays 960 characters long and character n is row n / 32, column n % 32.
std::string screenText() {
    std::string s;
    for (int i = 0; i < 32 * 30; i++) {
        uint8_t t = ppu.ntPtr[0][i];
        s += (t >= 32 && t < 127) ? (char)t : ' ';
    }
    return s;
}

bool contains(const std::string& s, const char* w) { return s.find(w) != std::string::npos; }

// GoogleTest wants unique names made of letters, digits and underscores, so the folder, the
// extension and the punctuation go.
std::string caseName(const testing::TestParamInfo<RomCase>& info) {
    std::string n = info.param.path;
    n = n.substr(n.find_last_of('/') + 1);
    // Searching from index 2 steps over the dot of a one-digit prefix: 1.Branch_Basics.nes is cut
    // to 1.Branch_Basics, which the loop turns into 1_Branch_Basics.
    n = n.substr(0, n.find('.', 2));
    for (char& c : n)
        if (!isalnum((unsigned char)c)) c = '_';
    // Keeps the two cpu_timing_test rows apart; the second ends in _held2.
    if (info.param.heldButtons) n += "_held" + std::to_string(info.param.heldButtons);
    return n;
}

class CpuRom : public testing::TestWithParam<RomCase> {};

TEST_P(CpuRom, Passes) {
    PI_NEED_TESTROMS();
    const RomCase& rc = GetParam();
    kestro_test::Machine m;
    testing::internal::CaptureStdout();
    bool loaded = m.loadFile(pi_test::testroms_dir() + "/" + rc.path);
    // All eight entries are written, zeros included, so no button stays held from an earlier case.
    for (int i = 0; i < 8; i++) inValReads[i] = (rc.heldButtons >> i) & 1;
    if (rc.report == Report::Memory) {
        int status = loaded ? m.runResultProtocol(rc.maxFrames) : -1;
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(loaded);
        EXPECT_EQ(status, 0) << m.resultText();
        return;
    }
    std::string text;
    for (int f = 0; loaded && f < rc.maxFrames; f++) {
        if (!m.frame()) break;
        // Polls on frames 29, 59, 89 and so on. A budget that is not a multiple of 30 would leave
        // its last frames unread.
        if (f % 30 != 29) continue;
        text = screenText();
        // Failure words only end the wait early. The pass is decided below, so a ROM that never
        // prints a verdict fails too.
        if (contains(text, "PASSED") || contains(text, "Passed") || contains(text, "FAIL") ||
            contains(text, "Fail") || contains(text, "Error") || contains(text, "WRONG"))
            break;
    }
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(contains(text, "PASSED") || contains(text, "Passed")) << text;
}

const RomCase kRoms[] = {
    {"instr_test-v5/rom_singles/01-basics.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/02-implied.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/03-immediate.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/04-zero_page.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/05-zp_xy.nes", Report::Memory, 900, 0},
    {"instr_test-v5/rom_singles/06-absolute.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/07-abs_xy.nes", Report::Memory, 1500, 0},
    {"instr_test-v5/rom_singles/08-ind_x.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/09-ind_y.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/10-branches.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/11-stack.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/12-jmp_jsr.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/13-rts.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/14-rti.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/15-brk.nes", Report::Memory, 600, 0},
    {"instr_test-v5/rom_singles/16-special.nes", Report::Memory, 600, 0},
    {"instr_misc/rom_singles/01-abs_x_wrap.nes", Report::Memory, 600, 0},
    {"instr_misc/rom_singles/02-branch_wrap.nes", Report::Memory, 600, 0},
    {"instr_misc/rom_singles/03-dummy_reads.nes", Report::Memory, 600, 0},
    {"instr_misc/rom_singles/04-dummy_reads_apu.nes", Report::Memory, 900, 0},
    {"cpu_dummy_reads/cpu_dummy_reads.nes", Report::Screen, 900, 0},
    {"cpu_timing_test6/cpu_timing_test.nes", Report::Screen, 1500, 0},
    // B held at power-on: the unofficial instructions are timed too.
    {"cpu_timing_test6/cpu_timing_test.nes", Report::Screen, 1800, 0x02},
    {"branch_timing_tests/1.Branch_Basics.nes", Report::Screen, 900, 0},
    {"branch_timing_tests/2.Backward_Branch.nes", Report::Screen, 900, 0},
    {"branch_timing_tests/3.Forward_Branch.nes", Report::Screen, 900, 0},
};

INSTANTIATE_TEST_SUITE_P(TestRoms, CpuRom, testing::ValuesIn(kRoms), caseName);

}  // namespace
