/*
 * Drives the command-line parser and checks its return code, its messages and the global options
 * it sets. The parser returns -1 to go on with the start, 0 after printing the help, 1 when a
 * named file cannot be opened and 2 for a bad command line. The options are process-wide, so parse
 * resets them before each run and the fixture keeps the values found at the start of the test. Two
 * further tests cover opening the program's own files and deciding whether an error box may be
 * shown.
 */
#include "kept_objects.h"
#include "pc_main.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

// Gives each parse the same starting point, so one call's options cannot pass for the next one's.
// An option added here also belongs in the fixture's keep list, or its value leaks into later
// tests.
void reset_flags() {
    g_pc_verbose = 0;
    g_pc_no_framelimit = 0;
    g_pc_sim_refresh = 0;
    // -1 stands for "not given", since 0 is a real choice (OpenGL). The three time parts use -1
    // for the same reason: 0:0:0 is midnight.
    g_pc_renderer_override = -1;
    g_pc_deterministic = 0;
    g_pc_deterministic_days = 0;
    g_pc_autosave_test = 0;
    g_pc_time_override = g_pc_min_override = g_pc_sec_override = -1;
    g_pc_model_viewer = 0;
    g_pc_model_viewer_start = 0;
}

// Takes the list by value because the program name goes in front and the parser wants writable
// strings. The name is inserted before the pointers are collected, since inserting later would
// move the strings the pointers refer to. The closing null is not counted in the argument count.
int parse(std::vector<std::string> args) {
    reset_flags();
    args.insert(args.begin(), "PellavineIvra");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);  // as the system ends the list
    return pc_parse_args(static_cast<int>(argv.size()) - 1, argv.data());
}

// The options the parser sets are the program's for the rest of the
// process: each test puts them back as it found them, so that no later test
// (the clock's, say) runs with a time or a deterministic start given here.
class CommandLine : public testing::Test {
protected:
    // Runs before the test's first parse, so the values kept are those from before reset_flags
    // touched them.
    void SetUp() override {
        kept_.keep(g_pc_verbose, g_pc_no_framelimit, g_pc_sim_refresh, g_pc_renderer_override, g_pc_deterministic,
                   g_pc_deterministic_days, g_pc_autosave_test, g_pc_time_override, g_pc_min_override,
                   g_pc_sec_override, g_pc_model_viewer, g_pc_model_viewer_start);
    }
    pi_test::KeptObjects kept_;
};

}  // namespace

// Runs the parser with standard error captured; returns what it printed.
std::string parse_err(std::vector<std::string> args, int* rc) {
    testing::internal::CaptureStderr();
    *rc = parse(std::move(args));
    // GoogleTest allows one capture of standard error at a time, so a caller must not have its own
    // open around this function.
    return testing::internal::GetCapturedStderr();
}

// The override is back at -1 before each parse, so the 0 expected for OpenGL shows that the parser
// really wrote it.
TEST_F(CommandLine, RendererNamesAndTheNumbersSettingsStore) {
    struct Case { const char* name; int want; } cases[] = {
        {"vulkan", 1}, {"vk", 1}, {"d3d12", 2}, {"dx12", 2}, {"OpenGL", 0}, {"opengl", 0}, {"Vulkan", 1},
        {"0", 0}, {"1", 1}, {"2", 2},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse({"--renderer", c.name}), -1) << c.name;
        EXPECT_EQ(g_pc_renderer_override, c.want) << c.name;
    }
}

// Parts left out stay at -1 instead of becoming 0: "17:30" gives 17, 30, -1, while "5:55:00" gives
// 5, 55, 0.
TEST_F(CommandLine, TimeOverrideTakesHourMinuteAndSecond) {
    struct Case { const char* arg; int h, m, s; } cases[] = {
        {"5", 5, -1, -1}, {"17:30", 17, 30, -1}, {"5:55:00", 5, 55, 0}, {"0:0:0", 0, 0, 0}, {"23:59:59", 23, 59, 59},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse({"--time", c.arg, "--verbose"}), -1);
        EXPECT_EQ(g_pc_time_override, c.h) << c.arg;
        EXPECT_EQ(g_pc_min_override, c.m) << c.arg;
        EXPECT_EQ(g_pc_sec_override, c.s) << c.arg;
        EXPECT_EQ(g_pc_verbose, 1) << "the value is consumed, the next option still read";
    }
}

// Help is looked for ahead of the normal reading. It therefore wins over an unknown option or a
// bad renderer that would return 2, and over --deterministic standing before it. Even in "--time
// -h" the -h counts as help and not as the time.
TEST_F(CommandLine, HelpWinsOverEverything) {
    for (auto args : std::vector<std::vector<std::string>>{
             {"--deterministic", "-h", "--verbose"}, {"--bogus", "--help"}, {"--renderer", "metal", "-h"}, {"--time", "-h"}}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(parse(args), 0);
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(g_pc_deterministic, 0) << "nothing is taken before the help";
        // rfind with position 0 can match only at the very start, so this tests that the output
        // begins with the usage line.
        EXPECT_EQ(out.rfind("Usage: PellavineIvra [options]\n", 0), 0u);
        EXPECT_NE(out.find("  --help, -h          Show this help message\n"), std::string::npos);
        EXPECT_EQ(out.find("--model-viewer"), std::string::npos) << "there is no model viewer to offer";
        EXPECT_NE(out.find("README.md"), std::string::npos) << "the help names where the script format is";
    }
}

// The index is optional. A following -v is still read as an option and 7 is taken as the index,
// but a plain word such as x is refused, as the table of bad values below shows.
TEST_F(CommandLine, ModelViewerIsAcceptedIgnoredAndSaysSo) {
    int rc = 0;
    std::string err = parse_err({"--model-viewer", "-v"}, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(g_pc_verbose, 1) << "the next option is not taken as the index";
    EXPECT_NE(err.find("no model viewer"), std::string::npos);
    parse_err({"--model-viewer", "7", "--no-framelimit"}, &rc);
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(g_pc_model_viewer_start, 7);
    EXPECT_EQ(g_pc_no_framelimit, 1);
    parse_err({"--model-viewer"}, &rc);
    EXPECT_EQ(rc, -1) << "last on the line, without its index";
}

// The values 1000 and 36500 are the last ones accepted; the table of refused values has 1001 and
// 36501 just past them.
TEST_F(CommandLine, ValuesAreRead) {
    EXPECT_EQ(parse({"--no-framelimit", "--sim-refresh", "50", "--days", "6", "--deterministic", "--autosave"}), -1);
    EXPECT_EQ(g_pc_no_framelimit, 1);
    EXPECT_EQ(g_pc_sim_refresh, 50);
    EXPECT_EQ(g_pc_deterministic_days, 6);
    EXPECT_EQ(g_pc_deterministic, 1);
    EXPECT_EQ(g_pc_autosave_test, 1);
    EXPECT_EQ(parse({"--sim-refresh", "0", "--days", "0"}), -1);
    EXPECT_EQ(g_pc_sim_refresh, 0);
    EXPECT_EQ(parse({"--sim-refresh", "1000", "--days", "36500"}), -1) << "the top of each range is taken";
    EXPECT_EQ(g_pc_sim_refresh, 1000);
    EXPECT_EQ(g_pc_deterministic_days, 36500);
}

// A number must be the whole word and in range, so "60Hz" and "5:" fail, as do hour 24 and minute
// or second 60. A time of -1 is refused too, which keeps that value free to mean "not given". An
// option that needs a value and stands last is named itself, as there is no value to quote.
TEST_F(CommandLine, UnknownOptionsMissingAndBadValuesAreRefusedByName) {
    struct Case { std::vector<std::string> args; const char* named; } cases[] = {
        {{"--bogus"}, "'--bogus'"},
        {{"--verbose", "extra"}, "'extra'"},
        {{"-V"}, "'-V'"},
        {{"--renderer", "foo"}, "'foo' for --renderer"},
        {{"--renderer", "3"}, "'3' for --renderer"},
        {{"--renderer", "metal"}, "'metal' for --renderer"},
        {{"--time", "abc"}, "'abc' for --time"},
        {{"--time", "25:30"}, "'25:30' for --time"},
        {{"--time", "12:60"}, "'12:60' for --time"},
        {{"--time", "24"}, "'24' for --time"},
        {{"--time", "0:0:60"}, "'0:0:60' for --time"},
        {{"--time", "5:"}, "'5:' for --time"},
        {{"--time", "1:2:3:4"}, "'1:2:3:4' for --time"},
        {{"--time", "-1"}, "'-1' for --time"},
        {{"--days", "x"}, "'x' for --days"},
        {{"--days", "-1"}, "'-1' for --days"},
        {{"--days", "36501"}, "'36501' for --days"},
        {{"--sim-refresh", "1001"}, "'1001' for --sim-refresh"},
        {{"--sim-refresh", "60Hz"}, "'60Hz' for --sim-refresh"},
        {{"--sim-refresh", "-5"}, "'-5' for --sim-refresh"},
        {{"--model-viewer", "x"}, "'x' for --model-viewer"},
        {{"--sim-refresh"}, "--sim-refresh needs a value"},
        {{"--no-framelimit", "--renderer"}, "--renderer needs a value"},
        {{"--time"}, "--time needs a value"},
        {{"--days"}, "--days needs a value"},
        {{"--input-script"}, "--input-script needs a value"},
        {{"--audio-dump"}, "--audio-dump needs a value"},
    };
    for (const auto& c : cases) {
        int rc = 0;
        const std::string err = parse_err(c.args, &rc);
        EXPECT_EQ(rc, 2) << c.named;
        EXPECT_NE(err.find(c.named), std::string::npos) << err;
        // Exactly one line break means that one message is printed and no usage text follows it.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << "one line: " << err;
    }
}

// These command lines are well formed, so the result is 1 and not the 2 of a usage error. One
// capture spans both runs, which is why parse is called here and not parse_err.
TEST_F(CommandLine, UnopenableOptionFilesFail) {
    pi_test::ScratchDir dir;
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse({"--input-script", "missing/script.txt"}), 1);
    EXPECT_EQ(parse({"--audio-dump", "no/such/dir/out.wav"}), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[INPUT] cannot open script missing/script.txt"), std::string::npos);
    EXPECT_NE(err.find("[AUDIO] cannot write no/such/dir/out.wav"), std::string::npos);
}

// The program's own files (shader caches, the renderer's start guard) open
// only as regular files: a FIFO with their name is refused at once, where a
// plain open would wait for a writer or reader for ever.
TEST(ProgramFiles, OnlyRegularFilesOpenAndNothingBlocks) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(mkfifo("cache.bin", 0600), 0);
    ASSERT_EQ(mkdir("folder.bin", 0755), 0);
    for (const char* path : {"cache.bin", "folder.bin"}) {
        for (const char* mode : {"rb", "wb", "ab"}) {
            // The FIFO has no other end open, so a plain blocking open for reading or writing
            // would hang the test here instead of failing it.
            FILE* f = pc_fopen_regular(path, mode);
            EXPECT_EQ(f, nullptr) << path << " " << mode;
            if (f) fclose(f);
        }
    }
    // Reading does not create the file; a missing name just gives null.
    EXPECT_EQ(pc_fopen_regular("missing.bin", "rb"), nullptr);
    FILE* w = pc_fopen_regular("plain.bin", "wb");
    ASSERT_NE(w, nullptr) << "a missing file is made for writing";
    fputs("old text", w);
    fclose(w);
    FILE* a = pc_fopen_regular("plain.bin", "ab");
    ASSERT_NE(a, nullptr);
    fputs("+", a);
    fclose(a);
    EXPECT_EQ(pi_test::read_text("plain.bin"), "old text+");
    w = pc_fopen_regular("plain.bin", "wb");
    ASSERT_NE(w, nullptr);
    fputs("new", w);
    fclose(w);
    // The new text is shorter than the old on purpose: without truncation the file would read "new
    // text+".
    EXPECT_EQ(pi_test::read_text("plain.bin"), "new") << "writing starts the file afresh";
    FILE* r = pc_fopen_regular("plain.bin", "rb");
    ASSERT_NE(r, nullptr);
    char buf[8] = {};
    // Eight bytes are asked for and three arrive, so the file ends right after "new".
    EXPECT_EQ(fread(buf, 1, sizeof buf, r), 3u);
    fclose(r);
}

// A start-up error's message box waits for a click: it is shown only where
// someone can give one.
TEST(ErrorBox, ShownOnlyOnARealDisplayWithoutAScript) {
    // A box needs no script, the x11 or wayland driver and at least one display. Under x11 the
    // first display's name counts as well: "screen" is refused where "HDMI-1" passes with all else
    // equal. Under wayland a missing name does no harm. A null driver gives no box even with a
    // display listed.
    const struct {
        bool script;
        const char* driver;
        s32 displays;
        const char* first;
        bool want;
    } cases[] = {
        {false, "x11", 1, "HDMI-1", true},
        {false, "x11", 2, "XWAYLAND0", true},
        {false, "wayland", 1, nullptr, true},
        {true, "x11", 1, "HDMI-1", false},
        {true, "wayland", 1, "DP-2", false},
        {false, "x11", 1, "screen", false},
        {false, "dummy", 1, "0", false},
        {false, "offscreen", 1, "0", false},
        {false, nullptr, 1, "HDMI-1", false},
        {false, "x11", 0, nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pc_error_box_wanted(c.script, c.driver, c.displays, c.first), c.want)
            << c.script << " " << (c.driver ? c.driver : "(none)") << " " << c.displays << " "
            << (c.first ? c.first : "(none)");
}
