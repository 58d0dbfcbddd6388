// What the multiplayer reads of the running game: whether the play scene's
// screen wipe runs, from the scene's start until its fade-in is over.
#include "pc_mp_game.h"
#include "pc_mp_regions.h"
#include "pc_mp_villagers.h"
#include "pc_mp_world_hooks.h"

#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct MpWorld : testing::Test {
    const PcMpWorld world = g_pc_mp_world;
    const PcMpNpcWorld npc_world = g_pc_mp_npc_world;
    const PcMpRegionWorld region_world = g_pc_mp_region_world;
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));

    void SetUp() override {
        common_data_init();
        pc_mp_world_install();
        play->game.doing = 1;
        game_GameFrame = 1;
    }
    void TearDown() override {
        g_pc_mp_world = world;
        g_pc_mp_npc_world = npc_world;
        g_pc_mp_region_world = region_world;
        std::free(play);
        common_data_init();
    }
    bool running() { return g_pc_mp_world.wipe_running(play); }
};

// A scene starts as its set-up leaves it: the fade-in asked for, its wipe
// made only at the first step the scene runs. A first frame that runs none
// (the pause menu open) is still before the wipe, and so is the guest's
// first frame outdoors: her field request waits.
TEST_F(MpWorld, TheWipeRunsFromTheScenesStartUntilItsFadeInIsOver) {
    play->wipe_state = 0;
    play->change_request = PLAY_REQUEST_FADE_IN;
    play->wipe_type = 1;
    EXPECT_TRUE(running()) << "asked for, not yet made";
    Game_play_fbdemo_wipe_proc(play);
    ASSERT_EQ(play->wipe_state, 3);
    EXPECT_TRUE(running());
    for (s32 i = 0; i < 400 && play->change_request != 0; i++) Game_play_fbdemo_wipe_proc(play);
    ASSERT_EQ(play->change_request, 0);
    ASSERT_EQ(play->wipe_state, 0);
    EXPECT_FALSE(running()) << "the fade-in is over";
    // A door asked for: the wipe out of the scene is about to start.
    play->change_request = PLAY_REQUEST_DOOR;
    EXPECT_TRUE(running());
}

}  // namespace
