// Frame hub and pacing, driven by an injected clock and stand-in services.
#include "sdk/vi.h"

#include "pc_input_script.h"
#include "pc_main.h"
#include "pc_vi_internal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// 60,000,000 ticks a second: one 60 Hz period is exactly 1,000,000 ticks.
const u64 kFreq = 60000000;
const u64 P = kFreq / 60;
// Every read of the clock moves it a little, as a real counter does; it
// also lets the final spin of a wait make progress.
const u64 kReadStep = 100;

u64 g_now;
std::vector<std::string> g_log;
s32 g_poll_result;
s32 g_script_result;
s32 g_script_draws_next;
u32 g_script_frame_seen;
int g_presents;

u64 fake_now() {
    u64 v = g_now;
    g_now += kReadStep;
    return v;
}
u64 fake_freq() { return kFreq; }
void fake_sleep(u32 ms) { g_now += static_cast<u64>(ms) * (kFreq / 1000); }

s32 fake_poll() {
    g_log.push_back("poll");
    return g_poll_result;
}
void fake_audio() { g_log.push_back("audio"); }
void fake_update() { g_log.push_back("update"); }
void fake_texpack() { g_log.push_back("texpack"); }
void fake_minimap() { g_log.push_back("minimap"); }
void fake_touch() { g_log.push_back("touch"); }
void fake_gui() { g_log.push_back("gui"); }
// Per frame still to come, 'u' when the script leaves it undrawn: as the
// script's fast mode does, each call sets the draw of the next frame.
const char* g_script_made_next = nullptr;

s32 fake_script(u32 frame) {
    g_log.push_back("script");
    g_script_frame_seen = frame;
    if (g_script_made_next) g_pc_skip_draw = *g_script_made_next == 'u' ? 1 : 0;
    if (g_script_made_next && *g_script_made_next) g_script_made_next++;
    return g_script_result;
}
s32 fake_draws_next() { return g_script_draws_next; }
void fake_swap() {
    g_log.push_back("swap");
    g_presents++;
}
s32 fake_fill() { return 0; }

class ViTest : public ::testing::Test {
protected:
    void SetUp() override {
        static const PCViClock clock = {fake_now, fake_freq, fake_sleep};
        static const PCViHooks hooks = {fake_poll,   fake_audio, fake_update,  fake_texpack,
                                        fake_minimap, fake_touch, fake_gui,     fake_script,
                                        fake_draws_next, fake_swap, fake_fill};
        g_now = 1000 * P;
        g_log.clear();
        g_poll_result = 1;
        g_script_result = 1;
        g_script_draws_next = 0;
        g_presents = 0;
        g_pc_running = 1;
        g_pc_no_framelimit = 0;
        g_pc_sim_refresh = 0;
        g_pc_verbose = 0;
        pc_vi_set_clock(&clock);
        pc_vi_set_hooks(&hooks);
        pc_vi_reset();
    }
    void TearDown() override {
        pc_vi_set_clock(nullptr);
        pc_vi_set_hooks(nullptr);
        pc_vi_reset();
        g_pc_running = 1;
        g_pc_no_framelimit = 0;
        g_pc_sim_refresh = 0;
        g_pc_verbose = 0;
        g_pc_skip_draw = 0;
        g_script_made_next = nullptr;
    }

    // One game frame whose work takes `work` ticks, then the hub. Returns
    // whether the frame was presented.
    static bool frame(u64 work) {
        g_now += work;
        const int before = g_presents;
        VIWaitForRetrace();
        return g_presents != before;
    }

    // Pattern of presents as a string: 'd' drawn, 's' skipped.
    static std::string frames(int n, u64 drawn_work, u64 skipped_work) {
        std::string out;
        for (int i = 0; i < n; i++) out += frame(g_pc_vi_skip ? skipped_work : drawn_work) ? 'd' : 's';
        return out;
    }
};

TEST_F(ViTest, ServicesRunInOrderAndCountersAdvance) {
    VIWaitForRetrace();
    const std::vector<std::string> want = {"poll", "audio", "update", "texpack", "minimap", "touch", "gui", "script",
                                           "swap"};
    EXPECT_EQ(g_log, want);
    EXPECT_EQ(g_script_frame_seen, 0u);
    EXPECT_EQ(pc_frame_counter, 1u);
    EXPECT_EQ(VIGetRetraceCount(), 1u);
    frame(P / 10);
    EXPECT_EQ(g_script_frame_seen, 1u);
    EXPECT_EQ(pc_frame_counter, 2u);
}

TEST_F(ViTest, QuitReturnsAtOnceWithNoCountersAdvanced) {
    frame(0);
    const u64 end_before = pc_vi_pacing()->frame_start_time;
    g_log.clear();
    g_poll_result = 0;
    const int presents = g_presents;
    VIWaitForRetrace();
    EXPECT_EQ(g_pc_running, 0);
    EXPECT_EQ(g_log, std::vector<std::string>{"poll"});
    EXPECT_EQ(g_presents, presents);
    EXPECT_EQ(pc_frame_counter, 1u);
    EXPECT_EQ(VIGetRetraceCount(), 1u);
    EXPECT_EQ(pc_vi_pacing()->frame_start_time, end_before);
}

TEST_F(ViTest, ScriptEndStopsTheRunButTheFrameIsStillShown) {
    g_script_result = 0;
    EXPECT_TRUE(frame(0));
    EXPECT_EQ(g_pc_running, 0);
    EXPECT_EQ(pc_frame_counter, 1u);
}

TEST_F(ViTest, FramesTheScriptLeftUndrawnAreNotPresentedButKeepTheirPace) {
    // Per frame: 'u' made with the draw skipped (the script's fast mode),
    // 'd' drawn; only the drawn ones reach the screen.
    struct Case {
        const char* made;
        bool limit;
    };
    const Case cases[] = {{"uuudu", false}, {"duuud", false}, {"uuudu", true}, {"dddd", true}};
    for (const Case& c : cases) {
        SetUp();
        g_pc_no_framelimit = c.limit ? 0 : 1;
        g_script_made_next = c.made;
        frame(0);
        const u64 base = pc_vi_pacing()->sched_base;
        std::string shown;
        for (const char* m = c.made; *m; m++) {
            shown += frame(P / 4) ? 'd' : 'u';
            EXPECT_EQ(g_pc_vi_skip, 0) << c.made;
        }
        g_script_made_next = nullptr;
        g_pc_skip_draw = 0;
        EXPECT_EQ(shown, c.made);
        const u32 n = static_cast<u32>(std::strlen(c.made)) + 1;
        EXPECT_EQ(pc_frame_counter, n) << c.made;
        EXPECT_EQ(pc_vi_pacing()->skip_run, 0u) << c.made;
        // With the limiter every frame, drawn or not, waits for its deadline.
        if (c.limit) { EXPECT_GE(g_now, base + (n - 1) * P) << c.made; }
    }
}

TEST_F(ViTest, EarlyFramesWaitForTheirDeadline) {
    frame(0);
    const u64 base = pc_vi_pacing()->sched_base;
    for (u64 k = 2; k <= 4; k++) {
        EXPECT_TRUE(frame(P / 4));
        EXPECT_GE(g_now, base + k * P);
        EXPECT_LT(g_now, base + k * P + P / 100);
        EXPECT_EQ(g_pc_vi_skip, 0);
    }
}

TEST_F(ViTest, LateFramesSkipAtMostTwoDrawsInARow) {
    frame(0);
    // 2.5 periods of work puts the schedule 1.5 periods behind; frames that
    // each take one period keep it there.
    EXPECT_TRUE(frame(5 * P / 2));
    EXPECT_EQ(g_pc_vi_skip, 1);
    EXPECT_EQ(frames(10, P, P), "ssdssdssds");
    EXPECT_EQ(pc_vi_pacing()->stats_resets, 0u);
}

TEST_F(ViTest, InputScriptThatNeedsTheNextFrameDrawnPreventsTheSkip) {
    frame(0);
    g_script_draws_next = 1;
    EXPECT_TRUE(frame(5 * P / 2));
    EXPECT_EQ(g_pc_vi_skip, 0);
    EXPECT_EQ(frames(4, P, P), "dddd");
}

TEST_F(ViTest, CostlySkippedFramesHoldSkippingOff) {
    frame(0);
    frame(5 * P / 2);
    // Skipped frames that still cost 13 ms (over three quarters of a period)
    // gain nothing; drawn frames of 24 ms keep every frame late.
    const u64 skipped = 13 * kFreq / 1000;
    const u64 drawn = 24 * kFreq / 1000;
    std::string before_hold;
    while (pc_vi_pacing()->stats_holds == 0 && before_hold.size() < 40)
        before_hold += frame(g_pc_vi_skip ? skipped : drawn) ? 'd' : 's';
    EXPECT_EQ(before_hold, "ssdssdssdss");  // the 8th skipped frame sets the hold
    EXPECT_EQ(pc_vi_pacing()->skip_hold, 300u);
    EXPECT_EQ(g_pc_vi_skip, 0);

    EXPECT_EQ(frames(300, drawn, skipped), std::string(300, 'd'));
    // Once the hold is over, late frames skip again.
    EXPECT_NE(frames(10, drawn, skipped).find('s'), std::string::npos);
}

TEST_F(ViTest, CheapSkippedFramesDoNotHold) {
    frame(0);
    frame(5 * P / 2);
    // Skipped frames at a quarter period are what skipping is for.
    for (int i = 0; i < 40; i++) frame(g_pc_vi_skip ? P / 4 : 3 * P);
    EXPECT_EQ(pc_vi_pacing()->stats_holds, 0u);
}

TEST_F(ViTest, LongStallRestartsTheScheduleInsteadOfCatchingUp) {
    struct Case {
        u64 stall;
        bool reset;
        bool skip_next;
    } cases[] = {
        {9 * P, true, false},  // 150 ms: more than six periods late
        {5 * P, false, true},  // late, but within reach: skip draws to catch up
        {3 * P / 2, false, false},
    };
    for (const Case& c : cases) {
        SetUp();
        frame(0);
        frame(P / 10);
        frame(c.stall);
        SCOPED_TRACE(c.stall);
        EXPECT_EQ(pc_vi_pacing()->stats_resets, c.reset ? 1u : 0u);
        EXPECT_EQ(g_pc_vi_skip, c.skip_next ? 1 : 0);
        if (c.reset) {
            // The next frame keeps a full period instead of rushing.
            const u64 restart = pc_vi_pacing()->sched_base;
            frame(P / 10);
            EXPECT_GE(g_now, restart + P);
            EXPECT_LT(g_now, restart + P + P / 100);
        }
    }
}

TEST_F(ViTest, SmallLatenessIsAbsorbedSlowly) {
    frame(0);
    const u64 base = pc_vi_pacing()->sched_base;
    // Half a period late: the schedule moves by at most period / 256.
    frame(P + P / 2);
    EXPECT_EQ(pc_vi_pacing()->sched_base, base + P / 256);
    EXPECT_EQ(g_pc_vi_skip, 0);
}

TEST_F(ViTest, NoFrameLimitThenF3StartsAFreshSchedule) {
    g_pc_no_framelimit = 1;
    frame(0);
    for (int i = 0; i < 5; i++) {
        const u64 start = g_now + P / 10;
        EXPECT_TRUE(frame(P / 10));
        EXPECT_LT(g_now - start, P / 100);  // no wait
    }
    frame(5 * P);  // no skip however late
    EXPECT_EQ(g_pc_vi_skip, 0);
    EXPECT_EQ(pc_vi_pacing()->sched_base, 0u);

    g_pc_no_framelimit = 0;  // what F3 does
    const u64 start = g_now + P / 10;
    EXPECT_TRUE(frame(P / 10));
    const u64 base = pc_vi_pacing()->sched_base;
    EXPECT_GE(base, start);
    EXPECT_GE(g_now, base + P);
    EXPECT_LT(g_now, base + P + P / 100);
    EXPECT_EQ(g_pc_vi_skip, 0);
}

TEST_F(ViTest, SimulatedRefreshWaitsForTheNextRetrace) {
    g_pc_no_framelimit = 1;  // only the simulated display paces
    g_pc_sim_refresh = 50;
    const u64 tick = kFreq / 50;  // 20 ms
    frame(0);
    const u64 origin = pc_vi_pacing()->sim_origin;
    ASSERT_NE(origin, 0u);
    EXPECT_GE(g_now, origin + tick);
    EXPECT_LT(g_now, origin + tick + P / 100);

    struct Step {
        u64 work;
        u64 boundary;
    } steps[] = {{tick / 4, 2}, {tick + tick / 2, 4}, {tick / 10, 5}};
    for (const Step& s : steps) {
        frame(s.work);
        EXPECT_GE(g_now, origin + s.boundary * tick) << s.boundary;
        EXPECT_LT(g_now, origin + s.boundary * tick + P / 100) << s.boundary;
    }
}

TEST_F(ViTest, ScreenCopyUnskipsTheFrame) {
    frame(0);
    frame(5 * P / 2);
    ASSERT_EQ(g_pc_vi_skip, 1);
    g_pc_verbose = 1;
    ::testing::internal::CaptureStdout();
    pc_vi_frame_needs_draw();
    const std::string out = ::testing::internal::GetCapturedStdout();
    g_pc_verbose = 0;
    EXPECT_EQ(out, "[VI] frame 2: shown after all (it copies the screen)\n");
    EXPECT_EQ(g_pc_vi_skip, 0);
    EXPECT_EQ(g_pc_frame_copies, 1);
    EXPECT_TRUE(frame(P));
    EXPECT_EQ(g_pc_frame_copies, 0);
}

TEST_F(ViTest, SlowFramesAreReportedInVerboseRuns) {
    frame(0);
    struct Case {
        const char* what;
        s32 verbose;
        u64 work;
        const char* line;  // "" for nothing printed
    } cases[] = {
        {"30 ms of work, drawn", 1, 30 * kFreq / 1000,
         "[STUTTER] frame 1: total=30.0ms work=30.0ms swap=0.0ms pace=0.0ms audio_fill=7\n"},
        {"50 ms of work marks the next draw for skipping", 1, 50 * kFreq / 1000,
         "[STUTTER] frame 2: total=50.0ms work=50.0ms swap=0.0ms pace=0.0ms audio_fill=7\n"},
        {"the skipped frame", 1, 25 * kFreq / 1000,
         "[STUTTER] frame 3: total=25.0ms work=25.0ms swap=0.0ms pace=0.0ms audio_fill=7 (not shown)\n"},
        {"within 20 ms", 1, 10 * kFreq / 1000, ""},
        {"not verbose", 0, 30 * kFreq / 1000, ""},
    };
    PCViHooks hooks = {fake_poll,       fake_audio, fake_update, fake_texpack, fake_minimap, fake_touch,
                       fake_gui,        fake_script, fake_draws_next, fake_swap, [] { return 7; }};
    pc_vi_set_hooks(&hooks);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_pc_verbose = c.verbose;
        ::testing::internal::CaptureStdout();
        frame(c.work);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, c.line);
    }
}

TEST_F(ViTest, SlowPresentCountsInTheFramesTime) {
    // 12 ms of work and a 10 ms present: late, though the work alone is not.
    frame(0);
    PCViHooks hooks = {fake_poll,   fake_audio,  fake_update,     fake_texpack,
                       fake_minimap, fake_touch, fake_gui,        fake_script,
                       fake_draws_next, [] { g_now += 10 * kFreq / 1000; }, [] { return 3; }};
    pc_vi_set_hooks(&hooks);
    g_pc_verbose = 1;
    ::testing::internal::CaptureStdout();
    frame(12 * kFreq / 1000);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[STUTTER] frame 1: total=22.0ms work=12.0ms swap=10.0ms pace=0.0ms audio_fill=3\n");
}

// Sleeps stop once the deadline is within a millisecond; only that is spun.
TEST_F(ViTest, WaitSpinsOnlyItsLastMillisecond) {
    static u64 last_sleep_end;
    static int sleeps;
    static const PCViClock clock = {fake_now, fake_freq, [](u32 ms) {
                                        g_now += static_cast<u64>(ms) * (kFreq / 1000);
                                        last_sleep_end = g_now;
                                        sleeps++;
                                    }};
    pc_vi_set_clock(&clock);
    for (u64 work : {u64{0}, 3 * kFreq / 1000, 15 * kFreq / 1000 + kFreq / 2000}) {
        SCOPED_TRACE(work);
        frame(0);
        sleeps = 0;
        last_sleep_end = g_now;
        frame(work);
        const u64 end = g_now;
        EXPECT_LE(end - last_sleep_end, kFreq / 1000 + 4 * kReadStep) << "spun past the last millisecond";
        EXPECT_GT(sleeps, 0) << "a wait longer than a millisecond sleeps";
    }
}

TEST_F(ViTest, StatisticsLineCoversItsPeriod) {
    struct Case {
        const char* what;
        s32 verbose;
        bool skipping;
        int seconds;    // how long the frames run
        const char* head;  // start of the printed text ("" for nothing printed)
        const char* tail;  // and its end
    } cases[] = {
        {"verbose: every 5 seconds", 1, false, 5,
         "[VI] 5 s: 300 game frames (100% of full speed), 300 shown (60.0 a second); 0 not shown (0.0 ms each), "
         "0 schedule resets, 0 holds\n",
         ""},
        {"verbose: the next period starts where the last ended", 1, false, 10,
         "[VI] 5 s: 300 game frames (100% of full speed), 300 shown (60.0 a second); 0 not shown (0.0 ms each), "
         "0 schedule resets, 0 holds\n[VI] 5 s: 300 game frames (100% of full speed), 300 shown (60.0 a second); "
         "0 not shown (0.0 ms each), 0 schedule resets, 0 holds\n",
         ""},
        {"quiet and every frame shown: never", 0, false, 61, "", ""},
        {"quiet with frames not shown: every 60 seconds", 0, true, 61, "[VI] 60 s: ",
         " not shown (4.2 ms each), 0 schedule resets, 0 holds\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        g_pc_verbose = c.verbose;
        // The first call opens the period.
        frame(0);
        ::testing::internal::CaptureStdout();
        if (c.skipping) {
            // Slow draws, cheap skipped frames: skipping pays and goes on.
            frame(5 * P / 2);
            while (pc_frame_counter < static_cast<u32>(60 * c.seconds)) frame(g_pc_vi_skip ? P / 4 : 2 * P);
        } else {
            while (pc_frame_counter < static_cast<u32>(60 * c.seconds) + 1) frame(P / 4);
        }
        // The renderer's figures follow the statistics line when a window
        // an earlier test of this process opened presented the frames:
        // they are the renderer's (its counts are checked with it), not the
        // pacing's, and are left out here.
        std::string out;
        {
            const std::string all = ::testing::internal::GetCapturedStdout();
            size_t at = 0;
            while (at < all.size()) {
                size_t end = all.find('\n', at);
                end = end == std::string::npos ? all.size() : end + 1;
                if (all.compare(at, 18, "[VI] drawn frames:") != 0) out += all.substr(at, end - at);
                at = end;
            }
        }
        g_pc_verbose = 0;
        if (!c.tail[0]) {
            EXPECT_EQ(out, c.head);
        } else {
            EXPECT_EQ(out.rfind(c.head, 0), 0u) << out;
            ASSERT_GE(out.size(), strlen(c.tail)) << out;
            EXPECT_EQ(out.substr(out.size() - strlen(c.tail)), c.tail) << out;
            EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line\n" << out;
        }
    }
}

TEST_F(ViTest, RetraceCallbacksAreStoredNotCalled) {
    VIRetraceCallback a = [](u32) { ADD_FAILURE() << "called"; };
    VIRetraceCallback b = [](u32) { ADD_FAILURE() << "called"; };
    VISetPreRetraceCallback(nullptr);
    EXPECT_EQ(VISetPreRetraceCallback(a), nullptr);
    EXPECT_EQ(VISetPreRetraceCallback(b), a);
    VISetPostRetraceCallback(a);
    frame(0);
    frame(P);
    VISetPreRetraceCallback(nullptr);
    VISetPostRetraceCallback(nullptr);
}

}  // namespace
