// A whole run of the program driven by an input script: the synthetic game
// disc, deterministic and fast, buttons held, a screenshot, then QUIT.
#include "pc_main.h"
#include "pi_test.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void end_child(int status, void*) {
    fflush(stdout);
    fflush(stderr);
    _exit(status);
}

// The program's main in this (child) process, standard output in "out.txt".
// The child skips the sanitizer's exit-time leak check: the graphics and
// sound drivers keep allocations for the process that have no owner to name.
[[noreturn]] void run_program(std::vector<std::string> args) {
    alarm(120);
    on_exit(end_child, nullptr);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!freopen("out.txt", "w", stdout)) _exit(90);
    args.insert(args.begin(), "PellavineIvra");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    exit(pc_main(static_cast<int>(args.size()), argv.data()));
}

class ScriptRun : public testing::Test {
protected:
    void SetUp() override {
        testing::FLAGS_gtest_death_test_style = "fast";
        ASSERT_EQ(pi_test::run_tool_once("make_relmap.py", {"PellavineIvra.relmap"}), 0);
        ASSERT_EQ(mkdir("rom", 0755), 0);
        ASSERT_EQ(pi_test::run_tool_once("make_game_disc.py", {"game.iso"}), 0);
        ASSERT_EQ(std::rename("game.iso", "rom/game.iso"), 0);
    }
    pi_test::ScratchDir dir_;
};

TEST_F(ScriptRun, HoldsButtonsShootsAndQuits) {
    // A window size other than the default, so the picture's size is seen
    // to follow the window.
    pi_test::write_text("settings.ini", "[Graphics]\nwindow_width = 720\nwindow_height = 540\n");
    pi_test::write_text("s.txt",
                        "# hold A, then shoot and quit\n"
                        "10 A+su 20\n"
                        "40 SHOT run_1\n"
                        "45 QUIT\n");
    EXPECT_EXIT(run_program({"--verbose", "--deterministic", "--script-fast", "--input-script", "s.txt"}),
                testing::ExitedWithCode(0), "");
    const std::string out = pi_test::read_text("out.txt");
    EXPECT_NE(out.find("[INPUT] loaded 3 events from s.txt\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[INPUT] frame 40: saved shots/run_1.ppm\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[INPUT] frame 45: quit\n"), std::string::npos) << out;

    const auto ppm = pi_test::read_file("shots/run_1.ppm");
    int w = 0, h = 0, max = 0, used = 0;
    const std::string head(ppm.begin(), ppm.begin() + static_cast<long>(std::min<size_t>(ppm.size(), 32)));
    ASSERT_EQ(sscanf(head.c_str(), "P6\n%d %d\n%d\n%n", &w, &h, &max, &used), 3) << head;
    EXPECT_EQ(max, 255);
    EXPECT_EQ(w, 720);
    EXPECT_EQ(h, 540);
    EXPECT_EQ(ppm.size(), static_cast<size_t>(used) + static_cast<size_t>(w) * h * 3);
}

TEST_F(ScriptRun, ABadScriptEndsTheProgramBeforeAnyWindow) {
    pi_test::write_text("s.txt", "10 A\n20 fly 3\n");
    EXPECT_EXIT(run_program({"--verbose", "--input-script", "s.txt"}), testing::ExitedWithCode(1),
                "\\[INPUT\\] s.txt:2: unknown input in 'FLY'");
    const std::string out = pi_test::read_text("out.txt");
    EXPECT_EQ(out.find("[PC] Graphics"), std::string::npos) << "no window was opened\n" << out;
}

}  // namespace
