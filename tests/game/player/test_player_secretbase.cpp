// Stepping onto the hole of a broken reset stone: the shared fall timer, the
// scene-change demo asked for from the 16th frame, the direct change at the
// 26th when no demo began, nothing more once the change is under way, the
// timer and flag handed from one step to the next, and the umbrella's fall.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"

#include <algorithm>
#include <vector>
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

std::vector<s32> kills;
std::vector<u16> sounds;
void effect_make(s32, xyz_t, s32, s16, Game*, u16, s16, s16) {}
void effect_kill(s32 kind, u16 name) {
    EXPECT_EQ(name, 0xFFFF);
    kills.push_back(kind);
}

class PlayerSecretbase : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        kills.clear();
        sounds.clear();
        fx_sound_listener = [](u16 s) { sounds.push_back(s); };
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        effect_.effect_kill_proc = effect_kill;
        CLIP(CLIP_EFFECT) = &effect_;
        Save_Set(scene_no, 9);
        common_data.structure_exit_door_data = {};
        player_ = make_player(0, {230.0f, 0.0f, 214.0f});
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        player_->actor.world.angle.y = player_->actor.shape_info.rot.y = 0;
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        Save_Set(scene_no, 0);
        field_.reset();
        Rig::TearDown();
    }
    // One game frame; the demo queue runs first when asked, as the scene runs it.
    void step(bool run_demos) {
        if (run_demos) mDemo_frame(play_.get());
        mDemo_stock_clear();
        frame(player_);
    }
    Effect_clip effect_{};
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
};

// The scene never starts the demo: the timer runs 1-16, then 17-26 and back to
// 16; the change is started directly at 26 and never again.
TEST_F(PlayerSecretbase, WithoutTheDemoTheChangeStartsAt26) {
    field_->item(5, 5, 143);
    frame(player_);
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_READY_SECRETBASE);
    EXPECT_EQ(player_->request_priority, 26);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_READY_SECRETBASE);
    EXPECT_EQ(player_->body_anime_index, 113);
    std::vector<f32> timers = {player_->main_data.pass.timer};
    s32 changed_at = -1;
    for (s32 f = 0; f < 40; f++) {
        play_->next_scene_no = 0;
        step(false);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_READY_SECRETBASE);
        timers.push_back(player_->main_data.pass.timer);
        if (play_->next_scene_no == 52) {
            EXPECT_EQ(changed_at, -1) << "the change is started once";
            changed_at = static_cast<s32>(timers.size());
        }
    }
    const std::vector<f32> expect = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                     22, 23, 24, 25, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 16, 17, 18, 19, 20, 21};
    EXPECT_EQ(timers, expect);
    EXPECT_EQ(changed_at, 26) << "the frame whose timer reached 26";
    EXPECT_EQ(player_->main_data.pass.done_flag, 1);
    const Door_data& back = common_data.structure_exit_door_data;
    EXPECT_EQ(back.next_scene, 9);
    EXPECT_EQ(back.door_actor, 0x5827);
    EXPECT_EQ(back.wipe_type, 1);
    // Done: the demo queue gets nothing more to start.
    step(true);
    step(true);
    EXPECT_EQ(mDemo_Get_info()->state, mDemo_STATE_NONE);
}

// The scene starts the demo the frame after it is first asked for (timer 16):
// its set-up changes the scene and sets the running step's done flag.
TEST_F(PlayerSecretbase, TheDemoIsAskedFromTheSixteenthFrame) {
    field_->item(5, 5, 141);
    frame(player_);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_READY_SECRETBASE);
    s32 started_after = -1;
    f32 last = 0.0f;
    for (s32 f = 0; f < 30 && started_after < 0; f++) {
        last = player_->main_data.pass.timer;
        mDemo_frame(play_.get());
        if (mDemo_Get_info()->state != mDemo_STATE_NONE) {
            started_after = static_cast<s32>(last);
            break;
        }
        mDemo_stock_clear();
        frame(player_);
    }
    EXPECT_EQ(started_after, 16);
    EXPECT_EQ(mDemo_Get_info()->kind, mDemo_TYPE_SCENE_CHANGE);
    EXPECT_EQ(play_->next_scene_no, 52);
    EXPECT_EQ(player_->main_data.pass.done_flag, 1);
    mDemo_stock_clear();
    mDemo_End(&player_->actor);
    play_->next_scene_no = 0;
    for (s32 f = 0; f < 15; f++) step(true);
    EXPECT_EQ(mDemo_Get_info()->state, mDemo_STATE_NONE) << "no demo asked for once done";
    EXPECT_EQ(play_->next_scene_no, 0) << "and no second change at 26";
}

// Ready pulls the player onto the centre with the sweat and sound 1140 at
// frame 5; the fall and the struggle inherit timer and flag and keep counting.
TEST_F(PlayerSecretbase, TheStepsHandOnTimerAndFlag) {
    field_->item(5, 5, 145);
    frame(player_);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_READY_SECRETBASE);
    s32 sweat = 0;
    s32 frames = 0;
    while (player_->main_index == mPlayer_INDEX_READY_SECRETBASE && frames < 300) {
        const f32 before = player_->body_skeleton.frame_ctrl.current;
        sounds.clear();
        step(false);
        frames++;
        if (player_->feel_effect == 31) {
            sweat++;
            EXPECT_LT(before, 5.0f);
            EXPECT_EQ(player_->feel_effect_arg, 1);
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1140), 1);
            player_->feel_effect = 0;
        } else {
            EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1140), 0);
        }
        if (player_->request_pending) {
            EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_FALL_SECRETBASE);
            EXPECT_EQ(player_->request.data.pass.floats[0], player_->main_data.pass.timer);
            EXPECT_EQ(player_->request.data.pass.values[0], 1);
        }
    }
    EXPECT_EQ(sweat, 1);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_FALL_SECRETBASE);
    EXPECT_EQ(player_->request_priority, 27) << "the fall's own standing priority";
    EXPECT_NEAR(player_->actor.world.position.x, 220.0f, 0.01f);
    EXPECT_NEAR(player_->actor.world.position.z, 220.0f, 0.01f);
    EXPECT_EQ(player_->body_anime_index, 115);
    EXPECT_EQ(player_->main_data.pass.done_flag, 1);
    EXPECT_GE(player_->main_data.pass.timer, 16.0f);
    EXPECT_LE(player_->main_data.pass.timer, 26.0f);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0], 30);

    frames = 0;
    while (player_->main_index == mPlayer_INDEX_FALL_SECRETBASE && frames < 300) {
        step(false);
        frames++;
    }
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_STRUGGLE_SECRETBASE);
    EXPECT_EQ(player_->body_anime_index, 114);
    EXPECT_EQ(player_->feel_effect, 31);
    EXPECT_EQ(player_->feel_effect_arg, 1);
    EXPECT_EQ(player_->main_data.pass.done_flag, 1);
    play_->next_scene_no = 0;
    for (s32 f = 0; f < 400; f++) step(true);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_STRUGGLE_SECRETBASE) << "no way out but the scene change";
    EXPECT_EQ(player_->eye_pattern, 6);
    EXPECT_EQ(play_->next_scene_no, 0);
    EXPECT_EQ(mDemo_Get_info()->state, mDemo_STATE_NONE);
}

// A fall or a struggle filed with a timer not yet done: the change comes
// 26 counts after stepping on, whichever step is running.
TEST_F(PlayerSecretbase, TheCountCarriesIntoLaterSteps) {
    struct Case {
        s32 index;
        f32 timer;
        s32 frames_to_change;
    } cases[] = {
        {mPlayer_INDEX_FALL_SECRETBASE, 20.0f, 6},
        {mPlayer_INDEX_STRUGGLE_SECRETBASE, 24.0f, 2},
        {mPlayer_INDEX_STRUGGLE_SECRETBASE, 0.0f, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        player_->request_priority = 0;
        Player_request_pass p{};
        p.floats[0] = c.timer;
        ASSERT_TRUE(Player_actor_request_main_pass(play_.get(), c.index, &p, 28));
        play_->next_scene_no = 0;
        play_->change_request = 0;
        s32 at = -1;
        for (s32 f = 1; f <= 30 && at < 0; f++) {
            step(false);
            if (play_->next_scene_no == 52) at = f;
        }
        EXPECT_EQ(at, c.frames_to_change);
        EXPECT_EQ(player_->main_index, c.index);
    }
}

TEST_F(PlayerSecretbase, AnUmbrellaFallsItsOwnWay) {
    struct Case {
        u16 held;
        s32 anime;
    } cases[] = {{0, 115}, {0x2201, 115}, {0x220E, 124}};
    Save_Set(scene_no, 0);  // outdoors, where the hand shows what it holds
    for (const Case& c : cases) {
        priv_->equip = c.held;
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_fall_secretbase_all(play_.get(), 1, 28, 17.0f));
        frame(player_);
        EXPECT_EQ(player_->body_anime_index, c.anime) << std::hex << c.held;
        EXPECT_EQ(player_->main_data.pass.done_flag, 1);
    }
}

}  // namespace
