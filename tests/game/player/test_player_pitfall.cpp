// A fall into a pitfall through whole frames: pulled onto the pit, the fall,
// the struggle that ends after twenty A presses (or as much stick waggling),
// the climb out that starts the pit's exit and the return to Wait; the
// umbrella's own animations; the sweat effect asked for and removed.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

struct PitCall {
    char what;  // f fall, s stop, e exit
    u16 item;
    s32 ux, uz;
};
std::vector<PitCall> pit_calls;
std::vector<s32> kills;
FieldBuilder* pit_field = nullptr;

s32 pit_fall(u16 item, s32 ux, s32 uz, s16) {
    pit_calls.push_back({'f', item, ux, uz});
    pit_field->item(ux, uz, static_cast<u16>(item + 25));
    return 1;
}
s32 pit_fall_stop(u16 item, s32 ux, s32 uz, s16) {
    pit_calls.push_back({'s', item, ux, uz});
    pit_field->item(ux, uz, static_cast<u16>(item - 25));
    return 1;
}
s32 pit_exit(u16 item, s32 ux, s32 uz, s16) {
    pit_calls.push_back({'e', item, ux, uz});
    return 1;
}
void effect_make(s32, xyz_t, s32, s16, Game*, u16, s16, s16) {}
void effect_kill(s32 kind, u16 name) {
    EXPECT_EQ(name, 0xFFFF);
    kills.push_back(kind);
}

class PlayerPitfall : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        pit_field = field_.get();
        pit_calls.clear();
        kills.clear();
        clip_ = {};
        clip_.pit_fall = pit_fall;
        clip_.pit_fall_stop = pit_fall_stop;
        clip_.pit_exit = pit_exit;
        CLIP(CLIP_BG_ITEM) = &clip_;
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        effect_.effect_kill_proc = effect_kill;
        CLIP(CLIP_EFFECT) = &effect_;
        player_ = make_player(0, {100.0f, 0.0f, 100.0f});
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        press(0, 0.0f, 0.0f, 0, 0);
        CLIP(CLIP_BG_ITEM) = nullptr;
        CLIP(CLIP_EFFECT) = nullptr;
        pit_field = nullptr;
        field_.reset();
        Rig::TearDown();
    }
    // This frame's A trigger and the stick now and last frame.
    static void press(s32 a, f32 now, f32 old, s16 angle, s16 old_angle) {
        gamePT->pads[0].pressed.button = a ? BUTTON_A : 0;
        mCon& c = gamePT->mcon;
        c.magnitude2 = now;
        c.last_magnitude2 = old;
        c.angle = angle;
        c.last_angle = old_angle;
    }
    // Frames until the action changes (at most `limit`); the frames it took.
    s32 until_change(s32 limit) {
        const s32 from = player_->main_index;
        for (s32 f = 1; f <= limit; f++) {
            frame(player_);
            if (player_->main_index != from) return f;
        }
        return -1;
    }
    bIT_clip clip_{};
    Effect_clip effect_{};
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerPitfall, FromThePitfallBackToWait) {
    field_->item(5, 5, 42);
    player_->actor.world.position = {230.0f, 0.0f, 214.0f};
    frame(player_);
    ASSERT_EQ(pit_calls.size(), 1u);
    EXPECT_EQ(*mFI_GetUnitFG({220.0f, 0.0f, 220.0f}), 67) << "the pit is open";
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_READY_PITFALL);
    EXPECT_EQ(player_->pitfall_pending, 0);
    EXPECT_EQ(player_->body_anime_index, 113);

    // Pulled onto the centre while the sweat starts at frame 5.
    bool sweat = false;
    s32 frames = 0;
    while (player_->main_index == mPlayer_INDEX_READY_PITFALL && frames < 200) {
        const f32 before = player_->body_skeleton.frame_ctrl.current;
        frame(player_);
        frames++;
        if (player_->feel_effect == 31) {
            EXPECT_FALSE(sweat) << "asked once";
            EXPECT_LT(before, 5.0f);
            sweat = true;
            player_->feel_effect = 0;  // the draw step would take it
        }
    }
    EXPECT_TRUE(sweat);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_FALL_PITFALL);
    EXPECT_NEAR(player_->actor.world.position.x, 220.0f, 0.01f);
    EXPECT_NEAR(player_->actor.world.position.z, 220.0f, 0.01f);
    EXPECT_EQ(player_->request_priority, 27);
    ASSERT_EQ(kills.size(), 1u) << "the sweat ends with the pull";
    EXPECT_EQ(kills[0], 30);
    EXPECT_EQ(player_->body_anime_index, 115);

    ASSERT_GT(until_change(200), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_STRUGGLE_PITFALL);
    EXPECT_EQ(player_->body_anime_index, 114);
    EXPECT_EQ(player_->feel_effect, 31);
    player_->feel_effect = 0;

    // No effort: the player stays, the animation at half speed.
    press(0, 0.0f, 0.0f, 0, 0);
    EXPECT_EQ(until_change(300), -1);
    EXPECT_FLOAT_EQ(player_->body_skeleton.frame_ctrl.speed, 0.5f);
    EXPECT_EQ(player_->eye_pattern, 6);

    // Twenty presses; the one after the twentieth frees the player.
    for (s32 n = 0; n < 20; n++) {
        press(1, 0.0f, 0.0f, 0, 0);
        frame(player_);
        press(0, 0.0f, 0.0f, 0, 0);
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_STRUGGLE_PITFALL) << "after press " << n + 1;
    }
    EXPECT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_CLIMBUP_PITFALL);
    EXPECT_EQ(player_->request_priority, 29) << "filed at 29";
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_CLIMBUP_PITFALL);
    EXPECT_EQ(player_->request_priority, 29);
    EXPECT_EQ(player_->body_anime_index, 112);
    ASSERT_EQ(kills.size(), 2u);
    ASSERT_EQ(pit_calls.size(), 2u);
    EXPECT_EQ(pit_calls[1].what, 'e');
    EXPECT_EQ(pit_calls[1].item, 67);
    EXPECT_EQ(pit_calls[1].ux, 5);
    EXPECT_EQ(pit_calls[1].uz, 5);
    EXPECT_EQ(player_->body_skeleton.frame_ctrl.speed, 1.0f) << "the climb plays at full speed";

    ASSERT_GT(until_change(200), 0);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    EXPECT_EQ(player_->actor.shape_info.shadow_size_rate, 1.0f);
}

TEST_F(PlayerPitfall, AnUmbrellaFallsAndClimbsItsOwnWay) {
    struct Case {
        u16 held;
        s32 fall, climb;
    } cases[] = {{0, 115, 112}, {0x2201, 115, 112}, {0x220E, 124, 123}};
    for (const Case& c : cases) {
        priv_->equip = c.held;
        Player_request_pass none{};
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_pass(play_.get(), mPlayer_INDEX_FALL_PITFALL, &none, 28));
        frame(player_);
        EXPECT_EQ(player_->body_anime_index, c.fall) << std::hex << c.held;
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_climbup_pitfall_all(play_.get(), 29));
        frame(player_);
        EXPECT_EQ(player_->body_anime_index, c.climb) << std::hex << c.held;
    }
    EXPECT_TRUE(pit_calls.empty()) << "no item under the player: no pit to leave";
}

// Values from an independent single-precision transcription of the effort
// step (effort, target speed, animation speed after each frame).
TEST_F(PlayerPitfall, EffortFromButtonsAndStick) {
    struct Frame {
        s32 a;
        f32 now, old;
        s16 angle, old_angle;
        s32 done;
        f32 effort, target, speed;
    };
    auto run = [&](const char* name, const std::vector<Frame>& frames, s32 repeat_first = 1) {
        player_->main_data.struggle_pitfall = {0.0f, 0.5f};
        player_->body_skeleton.frame_ctrl.speed = 0.5f;
        for (size_t i = 0; i < frames.size(); i++) {
            const Frame& f = frames[i];
            for (s32 r = 0; r < (i == 0 ? repeat_first : 1); r++) {
                press(f.a, f.now, f.old, f.angle, f.old_angle);
                const s32 done = Player_actor_ControlAnimationSpeed_Struggle_pitfall(player_);
                if (r + 1 < repeat_first) continue;
                EXPECT_EQ(done, f.done) << name << " " << i;
            }
            EXPECT_FLOAT_EQ(player_->main_data.struggle_pitfall.effort, f.effort) << name << " " << i;
            EXPECT_FLOAT_EQ(player_->main_data.struggle_pitfall.target_speed, f.target) << name << " " << i;
            EXPECT_FLOAT_EQ(player_->body_skeleton.frame_ctrl.speed, f.speed) << name << " " << i;
            EXPECT_FLOAT_EQ(player_->part_skeleton.frame_ctrl.speed, f.speed) << name << " " << i;
        }
    };
    run("presses", {
        {1, 0, 0, 0, 0, 0, 1.0f, 0.74565f, 0.52671444f},
        {0, 0, 0, 0, 0, 0, 1.0f, 0.7413f, 0.5500506f},
        {1, 0, 0, 0, 0, 0, 2.0f, 0.98695f, 0.59756345f},
    });
    // Twenty presses every other frame: the frame after the twentieth reports done.
    {
        player_->main_data.struggle_pitfall = {0.0f, 0.5f};
        player_->body_skeleton.frame_ctrl.speed = 0.5f;
        s32 done_at = -1;
        for (s32 i = 0; i < 41 && done_at < 0; i++) {
            press(i % 2 == 0, 0.0f, 0.0f, 0, 0);
            if (Player_actor_ControlAnimationSpeed_Struggle_pitfall(player_)) done_at = i;
        }
        EXPECT_EQ(done_at, 39);
        EXPECT_FLOAT_EQ(player_->main_data.struggle_pitfall.effort, 20.0f);
        EXPECT_FLOAT_EQ(player_->body_skeleton.frame_ctrl.speed, 0.99157935f);
        EXPECT_FLOAT_EQ(player_->main_data.struggle_pitfall.target_speed, 1.0f);
    }
    // A held A counts on its first frame only (the trigger), nine more frames idle.
    {
        player_->main_data.struggle_pitfall = {0.0f, 0.5f};
        player_->body_skeleton.frame_ctrl.speed = 0.5f;
        for (s32 i = 0; i < 10; i++) {
            press(i == 0, 0.0f, 0.0f, 0, 0);
            gamePT->pads[0].now.button = BUTTON_A;
            Player_actor_ControlAnimationSpeed_Struggle_pitfall(player_);
        }
        gamePT->pads[0].now.button = 0;
        EXPECT_FLOAT_EQ(player_->main_data.struggle_pitfall.effort, 1.0f);
        EXPECT_FLOAT_EQ(player_->main_data.struggle_pitfall.target_speed, 0.70649993f);
        EXPECT_FLOAT_EQ(player_->body_skeleton.frame_ctrl.speed, 0.6518205f);
    }
    // Waggling the stick between two radii and two directions half a turn apart.
    run("waggle", {
        {0, 0.9f, 0.3f, 0x4000, -0x4000, 0, 0.95535994f, 0.73448998f, 0.52550077f},
        {0, 0.3f, 0.9f, -0x4000, 0x4000, 0, 1.9107199f, 0.96897995f, 0.57372916f},
        {0, 0.9f, 0.3f, 0x4000, -0x4000, 0, 2.8660798f, 1.0f, 0.62008613f},
    });
    // The angle counts only while both radii are above zero.
    run("released", {
        {0, 0.0f, 0.9f, 0x4000, -0x4000, 0, 0.45f, 0.60815f, 0.5117613f},
    });
    run("idle", {{0, 0, 0, 0, 0, 0, 0.0f, 0.5f, 0.5f}, {0, 0, 0, 0, 0, 0, 0.0f, 0.5f, 0.5f}});
}

}  // namespace
