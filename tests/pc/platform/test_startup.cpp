// The whole start-up in a child process: command line, settings, window, disc
// image, data objects, boot and the frame loop until the window is closed.
#include "pc_main.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using pi_test::ScratchDir;

namespace {

using Clock = std::chrono::steady_clock;

// How long the frame loop is watched before the window is closed.
constexpr double kWatchSeconds = 1.5;

// Watches the frame counter from a timer thread: notes the first time frames
// run, then, after kWatchSeconds, writes the frames and the time between the
// two looks to "frames.txt" and asks the program to quit (the quit is asked
// again every tick until the process ends).
struct Watch {
    bool started = false;
    u32 first_frame = 0;
    Clock::time_point first_time;
    bool written = false;
};
Watch s_watch;

bool in_image(const void* p) { return pc_in_image(p); }

// Which of the program's own code, its static data and a heap block the
// recorded image extent holds: the display-list code tells a pointer into
// the program from a console address by it.
std::string image_extent_report() {
    static const int constant_data = 7;
    void* heap = malloc(64);
    std::string r;
    r += in_image(reinterpret_cast<const void*>(&pc_main)) ? "code " : "-code ";
    r += in_image(&constant_data) ? "const " : "-const ";
    r += in_image(&g_pc_running) ? "data " : "-data ";
    r += in_image(&s_watch) ? "bss " : "-bss ";
    r += in_image(heap) ? "heap" : "-heap";
    free(heap);
    return r;
}

Uint32 watch_frames(Uint32 interval, void*) {
    u32 frame = *static_cast<volatile u32*>(&pc_frame_counter);
    Clock::time_point now = Clock::now();
    if (!s_watch.started) {
        // The boot passes a few frames while the framework sets the video
        // mode and then waits for the sound system; the pace is measured
        // once the game's own frames run.
        if (frame >= 10) {
            s_watch.started = true;
            s_watch.first_frame = frame;
            s_watch.first_time = now;
        }
        return interval;
    }
    double seconds = std::chrono::duration<double>(now - s_watch.first_time).count();
    if (seconds < kWatchSeconds) return interval;
    if (!s_watch.written) {
        if (FILE* f = fopen("frames.txt", "w")) {
            fprintf(f, "%u %f\n", frame - s_watch.first_frame, seconds);
            fclose(f);
        }
        if (FILE* f = fopen("image.txt", "w")) {
            fprintf(f, "%s\n", image_extent_report().c_str());
            fclose(f);
        }
        s_watch.written = true;
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    return interval;
}

// The child ends with the status the program gave to exit, after the
// program's own exit handlers, but without the sanitizer's exit-time leak
// check: SDL unloads the sound and OpenGL driver libraries at shutdown, and
// what those keep for the process then shows up with no library name, so the
// check would fail the start-up on allocations of the system's libraries.
// The modules' own tests keep the leak check.
void end_child(int status, void*) {
    fflush(stdout);
    fflush(stderr);
    _exit(status);
}

// Runs the program's main in this (child) process with standard output in
// "out.txt". A start that stops on a message box or hangs is ended by the
// alarm instead of holding up the test run.
[[noreturn]] void run_program(std::vector<std::string> args, bool watch) {
    alarm(60);
    on_exit(end_child, nullptr);
    // No sound is checked here; the silent driver keeps the run the same on
    // machines with and without a sound server.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!freopen("out.txt", "w", stdout)) _exit(90);
    if (watch) SDL_AddTimer(100, watch_frames, nullptr);
    // A start that is neither scripted nor deterministic looks for a new
    // release with the default settings: never from a test.
    g_pc_settings.auto_update = 0;
    args.insert(args.begin(), "PellavineIvra");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    exit(pc_main(static_cast<int>(args.size()), argv.data()));
}

void make_disc(const std::string& path, const std::vector<std::string>& files) {
    std::vector<std::string> args = {path};
    for (const auto& f : files) {
        args.push_back("--file");
        args.push_back(f);
    }
    ASSERT_EQ(pi_test::run_tool("make_disc.py", args), 0);
}

int count_lines_with(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t pos = text.find(needle); pos != std::string::npos; pos = text.find(needle, pos + 1)) n++;
    return n;
}

class Startup : public testing::Test {
protected:
    void SetUp() override {
        testing::FLAGS_gtest_death_test_style = "fast";
        ASSERT_EQ(pi_test::run_tool("make_relmap.py", {"PellavineIvra.relmap"}), 0);
    }
    ScratchDir dir_;
};

TEST_F(Startup, RunsFramesFromTheDiscImageUntilTheWindowCloses) {
    ASSERT_EQ(mkdir("rom", 0755), 0);
    make_disc("rom/game.iso", {"opening.bin=text:hello", "data/zeros.bin=zero:64", "notes.txt=text:x"});

    EXPECT_EXIT(run_program({"--verbose"}, true), testing::ExitedWithCode(0), "");

    std::string out = pi_test::read_text("out.txt");
    EXPECT_NE(out.find("[PC] Graphics: "), std::string::npos) << out;
    EXPECT_NE(out.find("[PC] Disc image: rom/game.iso"), std::string::npos) << out;
    EXPECT_NE(out.find("[PC] FST: 3 files indexed\n"), std::string::npos) << out;
    EXPECT_EQ(count_lines_with(out, "[PC] FST["), 3) << out;
    for (const char* name : {"opening.bin", "data/zeros.bin", "notes.txt"}) {
        EXPECT_NE(out.find(name), std::string::npos) << name << "\n" << out;
    }
    // The settings files are written with their defaults on a first start.
    EXPECT_FALSE(pi_test::read_text("settings.ini").empty());
    EXPECT_FALSE(pi_test::read_text("keybindings.ini").empty());

    // The frame loop ran and was held to the display rate: over the watched
    // time no more frames than 60 a second (with a little slack for when the
    // timer looked), and some frames at all.
    unsigned frames = 0;
    double seconds = 0;
    FILE* f = fopen("frames.txt", "r");
    ASSERT_NE(f, nullptr) << "the frame loop never ran long enough\n" << out;
    ASSERT_EQ(fscanf(f, "%u %lf", &frames, &seconds), 2);
    fclose(f);
    EXPECT_GE(seconds, kWatchSeconds);
    EXPECT_GT(frames, 5u);
    EXPECT_LE(frames, static_cast<unsigned>(60.0 * seconds) + 6) << frames << " frames in " << seconds << " s";

    EXPECT_EQ(pi_test::read_text("image.txt"), "code const data bss -heap\n");
}

TEST_F(Startup, WithoutADiscImageNamesTheFolderAndFails) {
    // Message boxes cannot be answered here: without a display connection
    // for them they fail at once, and the window itself opens off screen.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::string display = getenv("DISPLAY") ? getenv("DISPLAY") : "";
    unsetenv("DISPLAY");
    std::string folder = dir_.path() + "/rom";
    EXPECT_EXIT(run_program({"--verbose"}, false), testing::ExitedWithCode(1),
                "No Pellavine Ivra disc image \\(.iso, .ciso or .vntm\\) was found");
    EXPECT_EXIT(run_program({"--verbose"}, false), testing::ExitedWithCode(1), folder);
    // Without --verbose the port's output goes nowhere, but what stops the
    // start still reaches standard error: the refused image with its reason,
    // then, with a disc but a relocation map that is a folder, the fatal
    // message.
    ASSERT_EQ(mkdir("rom", 0755), 0);
    pi_test::write_text("rom/game.iso", "not a disc");
    EXPECT_EXIT(run_program({}, false), testing::ExitedWithCode(1), "rom/game.iso: cut short");
    make_disc("rom/game.iso", {"opening.bin=text:hello"});
    ASSERT_EQ(remove("PellavineIvra.relmap"), 0);
    ASSERT_EQ(mkdir("PellavineIvra.relmap", 0755), 0);
    EXPECT_EXIT(run_program({}, false), testing::ExitedWithCode(1),
                "FATAL: 재배치 맵 .*/PellavineIvra.relmap: 일반 파일이 아닙니다.*The relocation map .*/PellavineIvra.relmap is not "
                "a regular file");
    unsetenv("SDL_VIDEODRIVER");
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
}

// On the tests' virtual display nobody can answer a message box: the start
// without a disc ends with its message on standard error instead of waiting
// for a click (the alarm of run_program would end a wait as a failure).
TEST_F(Startup, WithoutADiscOnAVirtualDisplayEndsWithoutAMessageBox) {
    if (!getenv("DISPLAY")) GTEST_SKIP() << "needs the virtual X display the tests run under";
    unsetenv("SDL_VIDEODRIVER");
    EXPECT_EXIT(run_program({}, false), testing::ExitedWithCode(1),
                "No Pellavine Ivra disc image \\(.iso, .ciso or .vntm\\) was found");
}

}  // namespace
