// The demo's crossing and the events' small actions through whole frames:
// Demo_wade's 37 frames that slow toward the end and hand over to the demo
// walk, Hide and Groundhog that hold, the car wash's cycle of five animations
// played four times each with its sweat, then Tired's pant, the lottery drum
// that returns to the talk, and the offering that leads to the prayer and
// Demo_wait.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/m_common_data.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

// Runs one player actor through the event-driven actions frame by frame and checks what each
// leaves behind: a follow-up request, a sound, an effect or a new action. The fixture swaps in its
// own effect clip and sound listener, which write into these file-level vectors, so a test counts
// entries instead of hearing or seeing them. A request filed in one frame is acted on in the next,
// which is why the tests look at the pending request first and then run one more frame. The
// waiting loops have a frame limit, so an action that never ends fails a check instead of hanging
// the run.
std::vector<s32> made, killed;
std::vector<u16> sounds;
void effect_make(s32 kind, xyz_t, s32, s16, Game*, u16, s16, s16) { made.push_back(kind); }
void effect_kill(s32 kind, u16) { killed.push_back(kind); }

class PlayerEvent : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(3, 3);
        made.clear();
        killed.clear();
        sounds.clear();
        // The lambda captures nothing and reaches the list because that sits at namespace scope.
        fx_sound_listener = [](u16 s) { sounds.push_back(s); };
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        effect_.effect_kill_proc = effect_kill;
        // The clip points into this fixture object, so it is installed before the first player
        // frame and has to be cleared again before the fixture is destroyed.
        CLIP(CLIP_EFFECT) = &effect_;
        player_ = make_player(0, {960.0f, 0.0f, 960.0f});
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        field_.reset();
        Rig::TearDown();
    }
    s32 count(u16 sound) { return static_cast<s32>(std::count(sounds.begin(), sounds.end(), sound)); }
    // Returns how many frames it took for the action to change, counting from 1, or -1 if it was
    // still running after the limit. Tests of actions that hold therefore expect -1.
    s32 until_leaves(s32 index, s32 limit = 400) {
        for (s32 f = 1; f <= limit; f++) {
            frame(player_);
            if (player_->main_index != index) return f;
        }
        return -1;
    }
    Effect_clip effect_{};
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerEvent, ADemoCrossingSlowsAndWalksOn) {
    // The goal and the end flag are stored before the crossing starts; the request filed at its
    // end must carry these same four values to the demo walk.
    mPlib_Set_goal_player_demo_walk(960.0f, 400.0f, 1.5f);
    mPlib_Set_end_player_demo_walk(1);
    player_->actor.world.position = {960.0f, 0.0f, 645.0f};
    ASSERT_TRUE(Player_actor_request_main_demo_wade_all(play(), 3, 19));  // north
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WADE);
    // The reference stays usable after the loop because the loop stops when the request is filed,
    // before the frame that would replace the action.
    const Player_main_wade& w = player_->main_data.wade;
    EXPECT_NEAR(w.end_pos.z, 640.0f - 18.00001f, 1e-3f);
    std::vector<f32> z = {player_->actor.world.position.z};
    // Starts at 1 because the setup frame has already run, which also keeps one z entry for each
    // counted frame.
    s32 frames = 1;
    while (!player_->request_pending && frames < 100) {
        frame(player_);
        frames++;
        z.push_back(player_->actor.world.position.z);
    }
    EXPECT_EQ(frames, 38) << "timer 0-36 inclusive, then the request";
    EXPECT_NEAR(z.back(), w.end_pos.z, 1e-3f);
    // North is falling z, so each difference is a positive step. With 38 entries the late step is
    // z[35] - z[36], which leaves out the final entry.
    const f32 early = z[3] - z[4], late = z[z.size() - 3] - z[z.size() - 2];
    EXPECT_GT(early, late) << "fastest at the start";
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_DEMO_WALK);
    EXPECT_EQ(player_->request.data.pass.floats[0], 960.0f);
    EXPECT_EQ(player_->request.data.pass.floats[1], 400.0f);
    EXPECT_NEAR(player_->request.data.pass.floats[2], 1.5f, 1e-5f);
    EXPECT_EQ(player_->request.data.pass.values[0], 1);
    EXPECT_EQ(player_->request_priority, 19);
}

TEST_F(PlayerEvent, HideAndGroundhogHold) {
    for (s32 index : {mPlayer_INDEX_HIDE, mPlayer_INDEX_GROUNDHOG}) {
        // Both rounds use the same player, so the priority is cleared to keep the first action's
        // 43 from weighing on the second request.
        player_->request_priority = 0;
        ASSERT_TRUE(index == mPlayer_INDEX_HIDE ? Player_actor_request_main_hide(play(), 43)
                                                : Player_actor_request_main_groundhog(play(), 43));
        frame(player_);
        EXPECT_EQ(player_->main_index, index);
        EXPECT_EQ(until_leaves(index, 200), -1) << index << " holds";
    }
}

TEST_F(PlayerEvent, TheCarWashCyclesThenTires) {
    const xyz_t start = {900.0f, 0.0f, 900.0f}, end = {950.0f, 0.0f, 910.0f};
    // The start point applies as soon as washing begins. The end point and the angle are checked
    // again only when Tired takes over.
    mPlib_request_main_wash_car_type1(play(), &start, &end, 0x2000, nullptr);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_WASH_CAR);
    EXPECT_EQ(player_->actor.world.position.x, 900.0f);
    EXPECT_EQ(player_->body_anime_index, 98);
    // No speed from the event: frozen, and no sweat.
    for (s32 f = 0; f < 30; f++) frame(player_);
    EXPECT_EQ(player_->body_skeleton.frame_ctrl.current, 1.0f);
    EXPECT_EQ(player_->main_data.pass.effect_flag, 0);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WASH_CAR);
    // With speed: 98 four times, then 99 four times ... and round to 98.
    ASSERT_TRUE(mPlib_Set_AnimeSpeedWashCar(2.0f));
    std::vector<s32> order;
    for (s32 f = 0; f < 2000 && order.size() < 23; f++) {
        const f32 before = player_->body_skeleton.frame_ctrl.current;
        const s32 anime = player_->body_anime_index;
        frame(player_);
        // A new play shows either as another animation or as the frame counter dropping back. The
        // second test is needed because repeats of one animation keep the same index.
        if (player_->body_anime_index != anime || player_->body_skeleton.frame_ctrl.current < before) {
            order.push_back(player_->body_anime_index);
        }
    }
    // The first play of 98 began before recording, so only its three repeats appear. Then come 4 x
    // 4 entries for 99 to 102 and four more for 98: 3 + 16 + 4 = 23, the count at which the loop
    // stops.
    const std::vector<s32> expect = {98, 98, 98, 99, 99, 99, 99, 100, 100, 100, 100, 101, 101, 101, 101,
                                     102, 102, 102, 102, 98, 98, 98, 98};
    EXPECT_EQ(order, expect);
    EXPECT_EQ(player_->main_data.pass.effect_flag, 1) << "the sweat shows";
    // By the 23rd entry five animations, 98 to 102, have finished their fourth play, hence at
    // least five kills.
    EXPECT_GE(std::count(killed.begin(), killed.end(), 30), 5) << "ended after each fourth play";
    ASSERT_TRUE(mPlib_Set_EndWashCar());
    frame(player_);
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_TIRED);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_TIRED);
    EXPECT_EQ(player_->actor.world.position.x, 950.0f);
    EXPECT_EQ(player_->actor.world.position.z, 910.0f);
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0x2000);
    EXPECT_EQ(player_->body_anime_index, 97);
    EXPECT_EQ(player_->eye_pattern, 4);
    // The pant at frame 10 of each round, with a puff of dust.
    sounds.clear();
    made.clear();
    s32 f = 0;
    for (; f < 40 && count(344) == 0; f++) frame(player_);
    EXPECT_EQ(count(344), 1);
    EXPECT_GE(player_->body_skeleton.frame_ctrl.current, 10.0f);
    // The loop stops in the very frame the sound arrives, so the counter may stand slightly past
    // 10 but not a whole frame further.
    EXPECT_LT(player_->body_skeleton.frame_ctrl.current, 10.6f);
    EXPECT_EQ(std::count(made.begin(), made.end(), 1), 1);
    EXPECT_EQ(until_leaves(mPlayer_INDEX_TIRED, 200), -1) << "the event ends it";
}

TEST_F(PlayerEvent, TheDrumReturnsToTheTalk) {
    Actor partner{};
    struct Case {
        bool talking;
        s32 next;
    } cases[] = {{true, mPlayer_INDEX_TALK}, {false, mPlayer_INDEX_DEMO_WAIT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.talking);
        // The player carries over from one case to the next, and so would the priority of the
        // previous round.
        player_->request_priority = 0;
        if (c.talking) {
            ASSERT_TRUE(mPlib_request_main_talk_type1(&play()->game, &partner, 1));
            frame(player_);
            ASSERT_EQ(player_->main_index, mPlayer_INDEX_TALK);
        } else {
            // The first case leaves the player in Talk; this request takes him out of it, so that
            // the drum starts without a conversation to return to.
            ASSERT_TRUE(Player_actor_request_main_wait_all(play(), 0, -5.0f, 1));
            frame(player_);
        }
        const xyz_t drum = {980.0f, 0.0f, 960.0f};
        mPlib_request_main_rotate_octagon_type1(play(), &drum, 0x4000);
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_ROTATE_OCTAGON);
        EXPECT_EQ(player_->body_anime_index, 103);
        s32 spun_at = -1;
        // Counts only frames after the setup frame. The drum turns in the 16th frame with setup
        // included, 2 x (9 - 1), so it reads 15 here.
        s32 frames = 0;
        while (!player_->request_pending && frames < 300) {
            frame(player_);
            frames++;
            if (spun_at < 0 && mPlib_Check_RotateOctagon(play())) spun_at = frames;
        }
        EXPECT_GE(player_->body_skeleton.frame_ctrl.current, 0.0f);
        EXPECT_EQ(spun_at, 15) << "the drum turns from frame 9: 2 x (9 - 1) frames after the start, counting the first";
        EXPECT_EQ(player_->requested_main_index, c.next);
        if (c.talking) {
            // Read before the next frame acts on the request. The talk must resume with the same
            // partner and the same value 1 it was first requested with.
            EXPECT_EQ(player_->request.data.pass.actor, &partner);
            EXPECT_EQ(player_->request.data.pass.values[0], 1);
        }
        frame(player_);
        EXPECT_NEAR(player_->actor.world.position.x, 980.0f, 0.5f);
    }
}

TEST_F(PlayerEvent, TheOfferingLeadsToPrayerAndDemoWait) {
    const xyz_t shrine = {960.0f, 0.0f, 980.0f};
    mPlib_request_main_throw_money_type1(play(), &shrine, 0);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_THROW_MONEY);
    EXPECT_EQ(player_->body_anime_index, 105);
    s32 coins_at = -1, effect_at = -1;
    s32 frames = 1;
    // Watches the action instead of the pending request, so on leaving the loop the prayer is
    // already set up and its animation can be checked at once.
    while (player_->main_index == mPlayer_INDEX_THROW_MONEY && frames < 300) {
        frame(player_);
        frames++;
        const f32 now = player_->body_skeleton.frame_ctrl.current;
        // Keeps the animation frame at which the sound was first seen, with the fraction cut off,
        // so 9.5 would count as 9. The separate counts below make sure it was not played twice.
        if (coins_at < 0 && count(1125)) coins_at = static_cast<s32>(now);
        if (effect_at < 0 && std::count(made.begin(), made.end(), 118)) effect_at = static_cast<s32>(now);
    }
    EXPECT_EQ(coins_at, 9);
    EXPECT_EQ(effect_at, 33);
    EXPECT_EQ(count(1125), 1);
    EXPECT_EQ(std::count(made.begin(), made.end(), 118), 1);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PRAY);
    EXPECT_EQ(player_->body_anime_index, 156);
    // Anything above zero rules out the -1 of an action that never ends.
    EXPECT_EQ(until_leaves(mPlayer_INDEX_PRAY) > 0, true);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WAIT);
    EXPECT_NEAR(player_->actor.world.position.z, 980.0f, 0.5f);
}

}  // namespace
