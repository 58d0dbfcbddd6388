// The toys through whole frames: the umbrella's twirl with its splash and
// sound that a new press restarts only from frame 20, the fan swung in a loop
// with the arm's frame carried on and the sound at frame 1.5, the end in Wait
// with the arm's pose, and the party popper that empties the hand at frame 19
// (but not in the title demo).
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_scene.h"

#include <algorithm>
#include <vector>
#include "player_records/m_private_types.h"

using namespace player_rig;

namespace {

struct Made {
    s32 kind;
    xyz_t pos;
    s16 angle;
};
std::vector<Made> made;
std::vector<u16> sounds;
void effect_make(s32 kind, xyz_t pos, s32 priority, s16 angle, Game*, u16 name, s16, s16) {
    EXPECT_EQ(priority, 2);
    EXPECT_EQ(name, 0xFFFF);
    // Only the toys' own effects; steps and dust are not what is tested here.
    if (kind == 106 || kind == 88) made.push_back({kind, pos, angle});
}
void effect_kill(s32, u16) {}

u16 item_of_kind(s32 lo, s32 hi) {
    for (s32 item = 0x2000; item < 0x3000; item++) {
        const s32 k = mPlib_Get_ItemNoToItemKind(static_cast<u16>(item));
        if (k >= lo && k <= hi) return static_cast<u16>(item);
    }
    return 0;
}

class PlayerToy : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        made.clear();
        sounds.clear();
        fx_sound_listener = [](u16 s) { sounds.push_back(s); };
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        effect_.effect_kill_proc = effect_kill;
        CLIP(CLIP_EFFECT) = &effect_;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        player_->actor.shape_info.rot.y = player_->actor.world.angle.y = 0x1234;
    }
    void TearDown() override {
        buttons(0, 0);
        mEv_SetTitleDemo(0);
        CLIP(CLIP_EFFECT) = nullptr;
        Rig::TearDown();
    }
    static void buttons(u16 pressed, u16 held) {
        gamePT->pads[0].pressed.button = pressed;
        gamePT->pads[0].now.button = held;
    }
    void hold(s32 lo, s32 hi) {
        const u16 item = item_of_kind(lo, hi);
        ASSERT_NE(item, 0);
        priv_->equip = item;
        // The item is taken out first; the toy acts once it is in the hand.
        for (s32 f = 0; f < 120; f++) frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
        made.clear();
        sounds.clear();
    }
    const cKF_FrameControl& body() { return player_->body_skeleton.frame_ctrl; }
    Effect_clip effect_{};
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerToy, ATwirlRestartsOnlyFromFrameTwenty) {
    hold(11, 50);
    ASSERT_TRUE(Player_actor_request_main_rotate_umbrella_all(play(), 4));
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_ROTATE_UMBRELLA);
    EXPECT_EQ(player_->body_anime_index, 126);
    EXPECT_EQ(body().speed, 1.0f);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].kind, 106);
    EXPECT_EQ(made[0].angle, 0x1234);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1074), 1);
    // A press every frame: refused below frame 20, the twirl restarts after.
    buttons(BUTTON_A, BUTTON_A);
    s32 frames = 0;
    while (!player_->request_pending && frames < 100) {
        frame(player_);
        frames++;
        if (!player_->request_pending) { EXPECT_LT(body().current, 20.5f); }
    }
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_ROTATE_UMBRELLA);
    EXPECT_GE(body().current, 20.0f);
    EXPECT_EQ(player_->request_priority, 4);
    frame(player_);
    EXPECT_EQ(made.size(), 2u) << "a new splash";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 1074), 2);
    EXPECT_LT(body().current, 3.0f);
    // Left alone it ends in Wait.
    buttons(0, 0);
    for (frames = 0; frames < 200 && player_->main_index == mPlayer_INDEX_ROTATE_UMBRELLA; frames++) frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
}

TEST_F(PlayerToy, TheFanLoopsWithTheArmCarried) {
    hold(71, 78);
    ASSERT_TRUE(Player_actor_request_main_swing_fan_all(play(), 1, 4));
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_SWING_FAN);
    EXPECT_EQ(player_->body_anime_index, 140);
    EXPECT_EQ(player_->part_table_index, 4);
    EXPECT_EQ(player_->eye_pattern, 5);
    // The sound once, at frame 1.5.
    s32 frames = 0;
    while (std::count(sounds.begin(), sounds.end(), 359) == 0 && frames < 10) {
        frame(player_);
        frames++;
    }
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 359), 1);
    EXPECT_GE(body().current, 1.5f);
    EXPECT_LT(body().current, 2.5f);
    // Held from frame 8 on: a repeated swing, the arm's frame kept.
    buttons(0, BUTTON_A);
    while (!player_->request_pending && frames < 100) {
        frame(player_);
        frames++;
    }
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_SWING_FAN);
    EXPECT_EQ(player_->request.data.pass.values[0], 0) << "not fresh";
    EXPECT_GE(body().current, 8.0f);
    const f32 arm = player_->part_skeleton.frame_ctrl.current;
    frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_SWING_FAN);
    EXPECT_NEAR(player_->part_skeleton.frame_ctrl.current, arm + 0.5f, 0.51f) << "no jump of the arm";
    EXPECT_EQ(player_->eye_pattern, 5);
    // Let go: Wait at the loop's end, with flags 2 and the arm's frame.
    buttons(0, 0);
    while (!player_->request_pending && frames < 300) {
        frame(player_);
        frames++;
    }
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_WAIT);
    EXPECT_EQ(player_->request.data.wait.flag, 2);
    EXPECT_EQ(player_->request.data.wait.value, player_->part_skeleton.frame_ctrl.current);
    EXPECT_GE(body().current, body().end - 0.5f);
}

TEST_F(PlayerToy, ThePopperEmptiesTheHand) {
    for (s32 title : {0, 1}) {
        SCOPED_TRACE(title);
        mEv_SetTitleDemo(title);
        hold(79, 79);
        const u16 popper = priv_->equip;
        made.clear();
        sounds.clear();
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_pull_cracker_all(play(), 4));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_PULL_CRACKER);
        EXPECT_EQ(player_->body_anime_index, 157);
        s32 frames = 0;
        while (made.empty() && frames < 100) {
            frame(player_);
            frames++;
            if (made.empty()) { EXPECT_EQ(priv_->equip, popper); }
        }
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0].kind, 88);
        EXPECT_EQ(made[0].pos.x, player_->right_hand_pos.x);
        EXPECT_GE(body().current, 19.0f);
        EXPECT_LT(body().current, 19.6f);
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 335), 1);
        EXPECT_EQ(priv_->equip, title ? popper : 0);
        for (; frames < 200 && player_->main_index == mPlayer_INDEX_PULL_CRACKER; frames++) frame(player_);
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
        EXPECT_EQ(made.size(), 1u) << "once";
    }
}

}  // namespace
