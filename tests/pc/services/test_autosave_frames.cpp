// The autosave's clock in deterministic runs: its waits are counted in frames,
// so a save falls on the same frame however fast the frames run (the fast
// script runs and the sanitizer's slow runs must write the same card). The
// game's own clock is used; only the scene's state is faked.
#include "autosave_quiet_world.h"
#include "pc_autosave.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "sdk/vi.h"
#include "pc_autosave_hooks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

int g_play;
std::vector<u32> g_attempts;  // frames of the save attempts

PCAutosaveWorld quiet_town() {
    PCAutosaveWorld w = autosave_quiet_world();
    w.play_of = [](void*) { return reinterpret_cast<Game_play*>(&g_play); };
    w.player_no = []() -> s32 { return 0; };
    w.first_save_due = []() -> s32 { return 0; };
    w.first_save = [](void (*)(s32)) -> s32 { return 0; };
    w.snapshot = [](u8*, Game_play*) -> s32 {
        g_attempts.push_back(pc_frame_counter);
        return 0;
    };
    w.notify = [](const char*) {};
    return w;
}

class AutosaveFrames : public testing::Test {
protected:
    void SetUp() override {
        settings_ = g_pc_settings;
        g_pc_settings.autosave = 1;
        g_pc_settings.autosave_every = 1;
        g_pc_deterministic = 1;
        g_pc_autosave_test = 1;
        frame_ = pc_frame_counter;
        g_attempts.clear();
        pc_autosave_reset();
        pc_autosave_set_world(&world_);
    }
    void TearDown() override {
        pc_autosave_set_world(nullptr);
        pc_autosave_reset();
        g_pc_settings = settings_;
        g_pc_deterministic = 0;
        g_pc_autosave_test = 0;
        pc_frame_counter = frame_;
    }
    // Frames from `first` to `last`, each taking `pause` of real time.
    static void frames(u32 first, u32 last, std::chrono::microseconds pause) {
        for (u32 f = first; f <= last; f++) {
            pc_frame_counter = f;
            pc_autosave_frame(&g_play);
            if (pause.count() > 0) std::this_thread::sleep_for(pause);
        }
    }
    PCSettings settings_{};
    u32 frame_ = 0;
    const PCAutosaveWorld world_ = quiet_town();
};

TEST_F(AutosaveFrames, TheClockIsTheFrameCount) {
    const PCAutosaveWorld* game = pc_autosave_game_world();
    struct Case {
        u32 frame, ms;
    };
    for (const Case c : {Case{0, 0}, {1, 16}, {59, 983}, {60, 1000}, {3600, 60000}, {3601, 60016}, {4000000, 66666666}}) {
        pc_frame_counter = c.frame;
        EXPECT_EQ(game->ticks(), c.ms) << "frame " << c.frame;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(game->ticks(), c.ms) << "frame " << c.frame << ", later";
    }
}

TEST_F(AutosaveFrames, TheTimerSavesOnTheSameFramesAtAnySpeed) {
    // The timer starts at the first play frame (100); a minute later, and
    // then every 30 s while the save does not go through (the snapshot
    // refuses here).
    const std::vector<u32> expected = {100 + 3600, 100 + 3600 + 1800, 100 + 3600 + 3600};
    frames(100, 100 + 3600 + 3600, std::chrono::microseconds(0));
    EXPECT_EQ(g_attempts, expected) << "frames run at full speed";

    pc_autosave_reset();
    g_attempts.clear();
    frames(100, 100 + 3600 - 2, std::chrono::microseconds(0));
    // The last frames before the save slow, as a sanitizer build's do.
    frames(100 + 3600 - 1, 100 + 3600 + 1, std::chrono::microseconds(20000));
    frames(100 + 3600 + 2, 100 + 3600 + 3600, std::chrono::microseconds(0));
    EXPECT_EQ(g_attempts, expected) << "frames slowed around the save";
}

}  // namespace
