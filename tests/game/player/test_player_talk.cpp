// Talking: when the player tells the demo it is ready to speak (turned to
// its partner within 4999, at once without the turn flag or without a
// partner), and the reactions the conversation orders, each order read once.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "graphics/sys_matrix.h"

#include <cstdlib>

using namespace player_rig;

namespace {

std::vector<s32> made;
void effect_make(s32 kind, xyz_t, s32 priority, s16, Game*, u16 name, s16, s16) {
    EXPECT_EQ(priority, 2);
    EXPECT_EQ(name, 0xFFFF);
    if (kind == 103) made.push_back(kind);  // footprints and the like are not counted
}

class PlayerTalk : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        made.clear();
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        CLIP(CLIP_EFFECT) = &effect_;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        Rig::TearDown();
    }
    void talk(Actor* partner, s32 turn, s16 facing = 0) {
        mDemo_Init(play());
        player_->actor.shape_info.rot.y = player_->actor.world.angle.y = facing;
        player_->request_priority = 0;
        ASSERT_TRUE(mPlib_request_main_talk_type1(&play_->game, partner, turn));
    }
    void order(u16 value) { mDemo_Set_OrderValue(0, 0, value); }
    // Frames until the body animation is `anime` (at most `limit`), -1 never.
    s32 until_anime(s32 anime, s32 limit) {
        for (s32 f = 1; f <= limit; f++) {
            frame(player_);
            if (player_->body_anime_index == anime) return f;
        }
        return -1;
    }
    Effect_clip effect_{};
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerTalk, ReadyToSpeak) {
    Actor partner{};
    struct Case {
        const char* name;
        bool has_partner;
        s32 turn;
        s16 toward_player;  // the partner's angle toward the player
        s16 facing;
        s32 ready_frame;  // the first frame the player is marked ready
    } cases[] = {
        {"no turn", true, 0, 0, 0x4000, 1},
        {"turn, no partner", false, 1, 0, 0x4000, 1},
        {"turn, nearly facing", true, 1, 0, static_cast<s16>(0x8000 + 4000), 1},
        // 2500 a frame at most: half a turn needs twelve frames to come
        // within 4999, a quarter turn five.
        {"turn, facing away", true, 1, 0, 0, 12},
        {"turn, a quarter off", true, 1, 0x4000, 0, 5},
    };
    for (const Case& c : cases) {
        partner.player_angle_y = c.toward_player;
        talk(c.has_partner ? &partner : nullptr, c.turn, c.facing);
        s32 ready = -1;
        for (s32 f = 1; f <= 40 && ready < 0; f++) {
            frame(player_);
            ASSERT_EQ(player_->main_index, mPlayer_INDEX_TALK) << c.name;
            if (mDemo_Check_SpeakerAble()) ready = f;
        }
        EXPECT_EQ(ready, c.ready_frame) << c.name;
        if (c.turn && c.has_partner) {
            const s16 target = static_cast<s16>(c.toward_player + 0x8000);
            EXPECT_LT(std::abs(static_cast<s16>(target - player_->actor.shape_info.rot.y)), 5000) << c.name;
            for (s32 f = 0; f < 60; f++) frame(player_);
            EXPECT_EQ(player_->actor.shape_info.rot.y, target) << c.name;
            EXPECT_EQ(player_->actor.world.angle.y, target) << c.name;
        } else {
            EXPECT_EQ(player_->actor.shape_info.rot.y, c.facing) << c.name << ": no turn";
        }
    }
}

TEST_F(PlayerTalk, MayPutTheItemAway) {
    Actor partner{};
    for (s32 hide = 0; hide < 2; hide++) {
        player_->request_priority = 0;
        player_->unable_hand_item_in_demo = 0;
        Player_request_pass p{};
        p.actor = &partner;
        p.values[1] = hide;
        p.floats[0] = -5.0f;
        ASSERT_TRUE(Player_actor_request_main_pass(play(), mPlayer_INDEX_TALK, &p, 19));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_TALK);
        EXPECT_EQ(player_->unable_hand_item_in_demo, hide) << "the hide-item flag";
        player_->main_index = mPlayer_INDEX_WAIT;
    }
}

TEST_F(PlayerTalk, OrdersAndTheirReactions) {
    Actor partner{};
    talk(&partner, 0);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_TALK);
    EXPECT_EQ(player_->body_anime_index, 0);
    struct Case {
        u16 order;
        s32 from;   // the animation running when the order comes
        s32 anime;  // the animation after the order's frame
        s32 effects;
    } cases[] = {
        {2, 0, 110, 0},   {254, 0, 118, 0}, {255, 110, 0, 0}, {253, 0, 0, 1},
        {253, 111, 111, 1}, {7, 0, 0, 0},   {2, 111, 110, 0}, {1, 118, 118, 0},
    };
    for (const Case& c : cases) {
        if (player_->body_anime_index != c.from) {
            order(c.from == 0 ? 255 : c.from == 110 ? 2 : c.from == 118 ? 254 : 2);
            frame(player_);
            if (c.from == 111) { ASSERT_GT(until_anime(111, 200), 0); }
            ASSERT_EQ(player_->body_anime_index, c.from) << c.order;
        }
        made.clear();
        order(c.order);
        frame(player_);
        EXPECT_EQ(player_->body_anime_index, c.anime) << c.order << " from " << c.from;
        EXPECT_EQ(mDemo_Get_OrderValue(0, 0), 0) << "read once";
        EXPECT_EQ(static_cast<s32>(made.size()), c.effects) << c.order;
        if (c.effects) { EXPECT_EQ(made[0], 103); }
    }
}

TEST_F(PlayerTalk, ReactionsPlayOutIntoTheirFollowUps) {
    Actor partner{};
    talk(&partner, 0);
    frame(player_);
    // Shocked: the mark over the head at frame 5, then the lasting shock
    // with its own face, which stays.
    order(2);
    frame(player_);
    ASSERT_EQ(player_->body_anime_index, 110);
    bool marked = false;
    s32 f = 0;
    for (; f < 300 && player_->body_anime_index == 110; f++) {
        const f32 before = player_->body_skeleton.frame_ctrl.current;
        frame(player_);
        if (player_->feel_effect == 1) {
            EXPECT_FALSE(marked);
            EXPECT_LT(before, 5.0f);
            EXPECT_GE(player_->body_skeleton.frame_ctrl.current, 5.0f);
            marked = true;
            player_->feel_effect = 0;
        }
    }
    EXPECT_TRUE(marked);
    ASSERT_EQ(player_->body_anime_index, 111);
    for (s32 k = 0; k < 200; k++) {
        frame(player_);
        ASSERT_EQ(player_->body_anime_index, 111);
        ASSERT_EQ(player_->eye_pattern, 6);
        ASSERT_EQ(player_->mouth_pattern, 5);
    }
    // Startled: back to the standing pose at its end.
    order(254);
    frame(player_);
    ASSERT_EQ(player_->body_anime_index, 118);
    EXPECT_GT(until_anime(0, 300), 0);
    EXPECT_EQ(player_->mouth_pattern, 0);
    for (s32 k = 0; k < 100; k++) frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_TALK) << "the talk has no end of its own";
}

}  // namespace

namespace {
struct Mark {
    s32 kind;
    xyz_t at;
    s16 facing, arg_b;
};
std::vector<Mark> marks;
void mark_make(s32 kind, xyz_t at, s32, s16 facing, Game*, u16, s16, s16 arg_b) {
    marks.push_back({kind, at, facing, arg_b});
}
}  // namespace

// The mark the player feels is made where the skeleton's joint 25 (the head
// point over the face) is drawn, once, facing as she faces.
TEST_F(PlayerTalk, TheFeltMarkIsMadeOnceAtTheHeadPointJoint) {
    marks.clear();
    effect_.effect_make_proc = mark_make;
    player_->actor.shape_info.rot.y = 0x4000;
    player_->feel_effect = 9;  // sweat: kind 8
    player_->feel_effect_arg = 3;
    for (s32 joint : {24, 25, 25}) {
        Matrix_push();
        Matrix_translate(10.0f, 44.0f, -6.0f, 0);
        Player_actor_draw_After(&play()->game, nullptr, joint, nullptr, nullptr, player_, nullptr, nullptr);
        Matrix_pull();
    }
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, 8);
    EXPECT_FLOAT_EQ(marks[0].at.x, 10.0f);
    EXPECT_FLOAT_EQ(marks[0].at.y, 44.0f);
    EXPECT_FLOAT_EQ(marks[0].at.z, -6.0f);
    EXPECT_EQ(marks[0].facing, 0x4000);
    EXPECT_EQ(marks[0].arg_b, 3);
    EXPECT_EQ(player_->feel_effect, 0);
    // Without effects in the scene the feeling is still taken.
    CLIP(CLIP_EFFECT) = nullptr;
    player_->feel_effect = 9;
    Player_actor_draw_After(&play()->game, nullptr, 25, nullptr, nullptr, player_, nullptr, nullptr);
    EXPECT_EQ(player_->feel_effect, 0);
    EXPECT_EQ(marks.size(), 1u);
}
