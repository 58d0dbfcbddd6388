#include "pc_main.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void reset_flags() {
    g_pc_verbose = 0;
    g_pc_no_framelimit = 0;
    g_pc_sim_refresh = 0;
    g_pc_renderer_override = -1;
    g_pc_deterministic = 0;
    g_pc_deterministic_days = 0;
    g_pc_autosave_test = 0;
    g_pc_time_override = g_pc_min_override = g_pc_sec_override = -1;
    g_pc_model_viewer = 0;
    g_pc_model_viewer_start = 0;
}

int parse(std::vector<std::string> args) {
    reset_flags();
    args.insert(args.begin(), "PellavineIvra");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return pc_parse_args(static_cast<int>(argv.size()), argv.data());
}

}  // namespace

TEST(CommandLine, RendererNames) {
    struct Case { const char* name; int want; } cases[] = {
        {"vulkan", 1}, {"vk", 1}, {"d3d12", 2}, {"dx12", 2}, {"OpenGL", 0}, {"metal", 0}, {"Vulkan", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse({"--renderer", c.name}), -1);
        EXPECT_EQ(g_pc_renderer_override, c.want) << c.name;
    }
}

TEST(CommandLine, TimeOverrideTakesEachFieldInRange) {
    struct Case { const char* arg; int h, m, s; } cases[] = {
        {"5", 5, -1, -1}, {"17:30", 17, 30, -1}, {"5:55:00", 5, 55, 0},
        {"25:30", -1, 30, -1}, {"x", -1, -1, -1}, {"12:60:59", 12, -1, 59},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parse({"--time", c.arg, "--verbose"}), -1);
        EXPECT_EQ(g_pc_time_override, c.h) << c.arg;
        EXPECT_EQ(g_pc_min_override, c.m) << c.arg;
        EXPECT_EQ(g_pc_sec_override, c.s) << c.arg;
        EXPECT_EQ(g_pc_verbose, 1) << "the value is consumed, the next option still read";
    }
}

TEST(CommandLine, HelpStopsAfterEarlierOptionsTookEffect) {
    testing::internal::CaptureStdout();
    EXPECT_EQ(parse({"--deterministic", "-h", "--verbose"}), 0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_pc_deterministic, 1);
    EXPECT_EQ(g_pc_verbose, 0);
    EXPECT_EQ(out.rfind("Usage: PellavineIvra [options]\n", 0), 0u);
    EXPECT_NE(out.find("  --help, -h          Show this help message\n"), std::string::npos);
}

TEST(CommandLine, ModelViewerDoesNotSwallowAnOption) {
    EXPECT_EQ(parse({"--model-viewer", "-v"}), -1);
    EXPECT_EQ(g_pc_model_viewer, 1);
    EXPECT_EQ(g_pc_verbose, 1);
    EXPECT_EQ(parse({"--model-viewer", "7"}), -1);
    EXPECT_EQ(g_pc_model_viewer_start, 7);
}

TEST(CommandLine, UnknownAndTrailingOptionsAreIgnored) {
    EXPECT_EQ(parse({"--bogus", "--no-framelimit", "--sim-refresh", "50", "--days", "6", "--sim-refresh"}), -1);
    EXPECT_EQ(g_pc_no_framelimit, 1);
    EXPECT_EQ(g_pc_sim_refresh, 50);
    EXPECT_EQ(g_pc_deterministic_days, 6);
}

TEST(CommandLine, UnopenableOptionFilesFail) {
    pi_test::ScratchDir dir;
    testing::internal::CaptureStderr();
    EXPECT_EQ(parse({"--input-script", "missing/script.txt"}), 1);
    EXPECT_EQ(parse({"--audio-dump", "no/such/dir/out.wav"}), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[INPUT] cannot open script missing/script.txt"), std::string::npos);
    EXPECT_NE(err.find("[AUDIO] cannot write no/such/dir/out.wav"), std::string::npos);
}
