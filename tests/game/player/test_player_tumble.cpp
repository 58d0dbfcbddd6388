// Tripping while dashing (the slide, the rumble and marks at their frames,
// getting up only once both the slide and the fall are over, a balloon lost
// on the way), the dash turn that swings the body before the heading, and
// the fall that walks on when the feet land.
#include "player_rig.h"

#include "actor/field_actors/ac_balloon.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/m_common_data.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

struct Made {
    s32 kind;
    xyz_t pos;
    s16 angle, arg1;
    s32 frame;
};
std::vector<Made> made;
s32 game_frame = 0;
void make_effect(s32 kind, xyz_t pos, s32, s16 angle, Game*, u16, s16, s16 arg1) {
    made.push_back({kind, pos, angle, arg1, game_frame});
}

class PlayerTumble : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        // Lengths of the falls, the getting up and the skid.
        const std::pair<s32, s16> lengths[] = {{25, 24}, {26, 20}, {27, 20}, {28, 24}, {33, 24}, {34, 20}, {20, 8}};
        for (const auto& [anime, frames] : lengths) mPlib_anime_table[anime]->frames = frames;
        made.clear();
        game_frame = 0;
        effect_ = {};
        effect_.effect_make_proc = make_effect;
        CLIP(CLIP_EFFECT) = &effect_;
        p_ = make_player(0, {220.0f, 0.0f, 220.0f});
        // The cases hand the player a balloon of their own, or none.
        p_->balloon_actor = nullptr;
        for (s32 f = 0; f < 8 && p_->main_index != mPlayer_INDEX_WAIT; f++) frame(p_);
        ASSERT_EQ(p_->main_index, mPlayer_INDEX_WAIT);
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        Player_actor_Set_ItemNoSubmenu(0);
        p_->balloon_actor = nullptr;
        field_.reset();
        Rig::TearDown();
    }
    void step() {
        game_frame++;
        frame(p_);
    }
    // Runs until the player is in `index`; the frames it took, or -1.
    s32 until_in(s32 index, s32 limit = 400) {
        for (s32 f = 1; f <= limit; f++) {
            step();
            if (p_->main_index == index) return f;
        }
        return -1;
    }
    std::vector<Made> of_kind(s32 kind) const {
        std::vector<Made> out;
        for (const Made& m : made) {
            if (m.kind == kind) out.push_back(m);
        }
        return out;
    }

    std::unique_ptr<FieldBuilder> field_;
    Effect_clip effect_{};
    Player_actor* p_ = nullptr;
};

TEST_F(PlayerTumble, SlidesToAStopThenGetsUpIntoWait) {
    p_->actor.speed = 0.175f * 60.0f;  // stops on the 60th frame, long after the fall has played
    p_->actor.shape_info.rot.x = 3000;
    ASSERT_TRUE(Player_actor_request_main_tumble(play(), 20));
    ASSERT_EQ(until_in(11), 1);
    EXPECT_EQ(p_->body_anime_index, 33) << "empty hand";
    EXPECT_EQ(p_->request_priority, 20);
    EXPECT_FLOAT_EQ(p_->actor.speed, 0.175f * 59.0f) << "the first frame brakes once";
    ASSERT_EQ(of_kind(53).size(), 1u);
    EXPECT_EQ(of_kind(53)[0].arg1, 0);
    // From frame 1 at half speed, frame 10 is passed 18 frames in, 15 at 28, 17 at 32.
    s32 rumble_at = -1;
    for (s32 f = 2; f <= 40; f++) {
        step();
        if (rumble_at < 0 && !rumbles.empty()) rumble_at = f;
        if (f == 30) { EXPECT_EQ(p_->actor.shape_info.rot.x, 0) << "flat from frame 17 on"; }
    }
    EXPECT_EQ(rumble_at, 18);
    EXPECT_EQ(rumbles.size(), 1u);
    const auto marks = of_kind(53);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[1].arg1, 1);
    EXPECT_EQ(marks[1].frame, 28);
    ASSERT_EQ(of_kind(54).size(), 1u);
    EXPECT_EQ(of_kind(54)[0].frame, 32);
    // The animation ended at frame 24 but the slide goes on.
    EXPECT_EQ(p_->main_index, 11);
    s32 filed = 40;
    while (filed < 100 && !p_->request_pending) {
        step();
        filed++;
    }
    EXPECT_EQ(filed, 60) << "the slide stops on its 60th frame";
    EXPECT_EQ(p_->requested_main_index, 12);
    EXPECT_EQ(p_->request_priority, 21);
    const s32 getup = until_in(12);
    EXPECT_EQ(filed + getup, 61) << "the frame after the slide stopped";
    EXPECT_EQ(p_->request_priority, 21);
    EXPECT_EQ(p_->body_anime_index, 34);
    EXPECT_EQ(p_->main_data.tumble.balloon_shape, -1);
    const s32 up = until_in(mPlayer_INDEX_WAIT);
    EXPECT_EQ(up, 39) << "getting up plays its 20 frames at half speed, then Wait";
}

TEST_F(PlayerTumble, EndsOnlyWhenBothSlideAndFallAreOver) {
    // A slide that stops at once still waits for the fall to play out.
    p_->actor.speed = 0.1f;
    ASSERT_TRUE(Player_actor_request_main_tumble(play(), 20));
    const s32 f = until_in(12);
    EXPECT_EQ(f, 48) << "24 frames at half speed, then the getting-up request";
}

TEST_F(PlayerTumble, AnimationsByWhatTheHandHolds) {
    struct Case {
        u16 item;
        s32 fall, getup;
    };
    const Case cases[] = {
        {0x2201, 25, 26},  // axe: kind 0
        {0x2202, 25, 26},  // kind 53
        {0x2254, 25, 26},  // kind 71
        {0x2200, 28, 27},  // net: kind 9
        {0x2203, 28, 27},  // kind 51
        {0x224C, 28, 27},  // kind 63
        {0x2244, 28, 34},  // a balloon falls as held, but with no balloon actor it is kept
    };
    for (const Case& c : cases) {
        Player_actor_Set_ItemNoSubmenu(c.item);
        p_->request_priority = 0;
        p_->actor.speed = 0.0f;
        ASSERT_TRUE(Player_actor_request_main_tumble(play(), 20)) << c.item;
        ASSERT_EQ(until_in(11), 1) << c.item;
        EXPECT_EQ(p_->body_anime_index, c.fall) << c.item;
        ASSERT_GT(until_in(12), 0) << c.item;
        if (c.item == 0x2244) {
            EXPECT_EQ(p_->body_anime_index, 27) << "kept balloon";
            EXPECT_EQ(Player_actor_Get_ItemNoSubmenu(), 0x2244);
        } else {
            EXPECT_EQ(p_->body_anime_index, c.getup) << c.item;
        }
        ASSERT_GT(until_in(mPlayer_INDEX_WAIT), 0) << c.item;
    }
}

TEST_F(PlayerTumble, ABalloonGetsAwayInTheFall) {
    static Balloon_actor balloon;
    std::memset(&balloon, 0, sizeof(balloon));
    balloon.actor.id = aBL_PROFILE_ID;
    balloon.actor.world.position = {220.0f, 0.0f, 220.0f};
    balloon.request_mode = -1;
    p_->balloon_actor = &balloon.actor;
    Player_actor_Set_ItemNoSubmenu(0x2246);  // kind 57, shape 2
    p_->actor.speed = 0.0f;
    p_->actor.shape_info.rot.y = 0x1234;
    ASSERT_TRUE(Player_actor_request_main_tumble(play(), 20));
    ASSERT_EQ(until_in(11), 1);
    EXPECT_EQ(p_->body_anime_index, 28) << "the balloon is still held while falling";
    // The sway and the hand as the draws left them when the fall ends.
    p_->balloon_swing = {300, 0, -200};
    p_->balloon_wobble_angle = 150;
    p_->right_hand_pos = {231.0f, 27.0f, 226.0f};
    while (!(p_->request_pending && p_->requested_main_index == 12)) {
        step();
        ASSERT_EQ(p_->main_index, 11);
        ASSERT_EQ(balloon.request_mode, -1) << "held until the getting up";
    }
    const s16 lean = p_->balloon_lean_angle;
    const f32 frame_in_hand = p_->item_skeleton.frame_ctrl.current;
    step();
    ASSERT_EQ(p_->main_index, 12);
    EXPECT_EQ(p_->body_anime_index, 34) << "gets up empty-handed";
    EXPECT_EQ(p_->main_data.tumble.balloon_shape, 2);
    EXPECT_EQ(Player_actor_Get_ItemNoSubmenu(), 0);
    EXPECT_EQ(p_->held_item_kind, -1);
    // It flies off at once, from the hand, in the pose it swayed to.
    EXPECT_EQ(balloon.request_mode, aBL_MODE_FLY);
    EXPECT_EQ(balloon.request_shape, 2);
    EXPECT_EQ(balloon.request_angle.x, static_cast<s16>(lean + 300 + 150));
    EXPECT_EQ(balloon.request_angle.y, 0x1234);
    EXPECT_EQ(balloon.swing, -200);
    EXPECT_EQ(balloon.request_pos.x, 231.0f);
    EXPECT_EQ(balloon.request_pos.y, 27.0f);
    EXPECT_EQ(balloon.request_pos.z, 226.0f);
    EXPECT_EQ(balloon.frame, frame_in_hand);
    EXPECT_EQ(balloon.rise, 7.0f);
    // The balloon takes the request and rises.
    balloon.request_mode = -1;
    balloon.mode = aBL_MODE_FLY;
    s32 f = 1;
    while (f < 100 && !(p_->request_pending && p_->requested_main_index == mPlayer_INDEX_RELEASE_CREATURE)) {
        step();
        f++;
    }
    EXPECT_EQ(f, 39) << "at the end of getting up";
    EXPECT_EQ(p_->request_priority, 30);
    const Player_request_release& r = p_->request.data.release;
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.golden, 0);
    s32 shape = -1;
    std::memcpy(&shape, r.record, sizeof(shape));
    EXPECT_EQ(shape, 2);
    EXPECT_EQ(r.creature, &balloon.actor);
    step();
    EXPECT_EQ(p_->main_index, mPlayer_INDEX_RELEASE_CREATURE);
    EXPECT_EQ(balloon.request_mode, -1) << "watched, not sent off again";
}

TEST_F(PlayerTumble, TheFirstBalloonShapeGetsAwayToo) {
    struct {
        Actor actor;
        s32 state;
        s32 state2;
    } balloon{};  // the two state words the release reads follow the actor
    p_->balloon_actor = &balloon.actor;
    Player_actor_Set_ItemNoSubmenu(0x2244);  // kind 55, shape 0
    p_->actor.speed = 0.0f;
    ASSERT_TRUE(Player_actor_request_main_tumble(play(), 20));
    ASSERT_GT(until_in(12), 0);
    EXPECT_EQ(p_->main_data.tumble.balloon_shape, 0);
    EXPECT_EQ(until_in(mPlayer_INDEX_RELEASE_CREATURE, 60), 39);
}

TEST_F(PlayerTumble, TurnDashSwingsTheBodyAndTurnsTheHeadingAtTheSettle) {
    p_->actor.world.angle.y = p_->actor.shape_info.rot.y = 0;
    p_->actor.speed = 0.261f * 30.0f;
    ASSERT_TRUE(Player_actor_request_main_turn_dash(play(), 0x6000, 3));
    ASSERT_EQ(until_in(13), 1);
    EXPECT_EQ(p_->request_priority, 20);
    ASSERT_EQ(of_kind(47).size(), 1u);
    EXPECT_EQ(of_kind(47)[0].arg1, 0);
    // The body reaches the target well before the skid stops; the heading stays.
    for (s32 f = 2; f <= 25; f++) step();
    EXPECT_EQ(p_->actor.shape_info.rot.y, 0x6000);
    EXPECT_EQ(p_->actor.world.angle.y, 0);
    EXPECT_EQ(p_->main_index, 13) << "still skidding";
    EXPECT_GT(p_->actor.speed, 0.0f);
    const s32 more = until_in(mPlayer_INDEX_WAIT);
    EXPECT_EQ(25 + more, 31) << "the frame after the skid stopped";
    ASSERT_EQ(of_kind(45).size(), 1u);
    EXPECT_EQ(of_kind(45)[0].angle, 0) << "footprint along the old heading";
    EXPECT_EQ(of_kind(45)[0].arg1, 0);
    EXPECT_EQ(p_->actor.world.angle.y, 0x6000);
}

TEST_F(PlayerTumble, TurnDashTurnsOnlyUpward) {
    p_->actor.world.angle.y = p_->actor.shape_info.rot.y = 0x1000;
    p_->actor.speed = 0.0f;
    ASSERT_TRUE(Player_actor_request_main_turn_dash(play(), 0x0800, 3));
    ASSERT_EQ(until_in(13), 1);
    // The first step is the whole way round capped at 2500, never back down.
    EXPECT_EQ(p_->actor.shape_info.rot.y, 0x1000 + 2500);
}

TEST_F(PlayerTumble, FallKeepsOrStopsTheDrop) {
    // Gravity catches up within the frame, so the setup is looked at alone.
    for (s32 flags : {0, 1, 2, 3}) {
        p_->request.data.pass = {};
        p_->request.data.pass.values[0] = flags;
        p_->request.data.pass.floats[0] = -5.0f;
        p_->requested_main_index = 14;
        p_->actor.velocity.y = -3.0f;
        Player_actor_setup_main_Fall(p_, play());
        EXPECT_EQ(p_->actor.velocity.y, (flags & 1) ? 0.0f : -3.0f) << flags;
        EXPECT_EQ(p_->body_anime_index, 0);
    }
}

TEST_F(PlayerTumble, FallWalksOnLandingEvenWhenTheHandChanges) {
    ASSERT_TRUE(Player_actor_request_main_fall_all(play(), 1, 1, -5.0f));
    ASSERT_EQ(until_in(14, 2), 1);
    // Standing on the ground: Walk is filed in the first frame.
    EXPECT_EQ(p_->request_pending, 1);
    EXPECT_EQ(p_->requested_main_index, mPlayer_INDEX_WALK);
    p_->request_pending = 0;
    p_->request_priority = 0;
    ASSERT_TRUE(Player_actor_request_main_fall_all(play(), 1, 1, -5.0f));
    step();
    ASSERT_EQ(p_->main_index, 14);
    // A landing in the frame the hand changes: Walk first, Fall's re-filing loses.
    Player_actor_Set_ItemNoSubmenu(0x2201);
    p_->request_pending = 0;
    p_->request_priority = 0;
    step();
    EXPECT_EQ(p_->requested_main_index, mPlayer_INDEX_WALK);
    step();
    EXPECT_EQ(p_->main_index, mPlayer_INDEX_WALK);
}

TEST_F(PlayerTumble, FallSetsUpTheHandAgainAfterAChange) {
    p_->actor.world.position.y = 500.0f;  // high in the air: no landing for a while
    p_->actor.velocity.y = 0.0f;
    ASSERT_TRUE(Player_actor_request_main_fall_all(play(), 1, 1, -5.0f));
    ASSERT_EQ(until_in(14, 2), 1);
    EXPECT_EQ(p_->held_item_kind, -1);
    Player_actor_Set_ItemNoSubmenu(0x2201);
    step();
    EXPECT_EQ(p_->request_pending, 1);
    EXPECT_EQ(p_->requested_main_index, 14) << "Fall files itself again";
    step();
    EXPECT_EQ(p_->main_index, 14);
    EXPECT_EQ(p_->held_item_kind, 0) << "the axe is set up anew";
}

}  // namespace
