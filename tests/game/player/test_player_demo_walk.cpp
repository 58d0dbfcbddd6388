// The demo's puppet: Demo_wait turning on the demo's word and handing over to
// Demo_walk on order 1; Demo_walk landing exactly on its goal (the last steps
// halving, the snap within 0.5), standing for a goal within 10, staying with
// the continue flag, and its turn speed.
#include "player_rig.h"
#include "services/m_lib.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"

#include <cmath>
#include <cstdlib>

using namespace player_rig;

namespace {

std::vector<s32> killed;
void effect_make(s32, xyz_t, s32, s16, Game*, u16, s16, s16) {}
void effect_kill(s32 kind, u16 name) {
    EXPECT_EQ(name, 0xFFFF);
    killed.push_back(kind);
}

class PlayerDemoWalk : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        killed.clear();
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        effect_.effect_kill_proc = effect_kill;
        CLIP(CLIP_EFFECT) = &effect_;
        player_ = make_player(0, {100.0f, 0.0f, 100.0f});
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        Rig::TearDown();
    }
    void demo_wait() {
        player_->request_priority = 0;
        mPlib_request_main_demo_wait_type1(play(), 0, nullptr);
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WAIT);
    }
    Effect_clip effect_{};
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerDemoWalk, DemoWaitTurnsAndWalksOnOrder) {
    demo_wait();
    // The demo asks for a turn; it is cleared once reached.
    mDemo_Set_OrderValue(0, 5, 1);
    mDemo_Set_OrderValue(0, 6, 0x3000);
    s32 f = 0;
    for (; f < 60 && mDemo_Get_OrderValue(0, 5) != 0; f++) frame(player_);
    EXPECT_LT(f, 60);
    EXPECT_EQ(player_->actor.world.angle.y, 0x3000);
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0x3000);
    // A spooky effect started by an order is removed with the action.
    mDemo_Set_OrderValue(0, 0, 253);
    frame(player_);
    EXPECT_TRUE(killed.empty());
    // Order 1: walk to the goal in the order values.
    mPlib_Set_goal_player_demo_walk(160.0f, 40.0f, 2.0f);
    mDemo_Set_OrderValue(0, 1, 1);
    frame(player_);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_DEMO_WALK);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WALK);
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0], 103);
    EXPECT_EQ(player_->request_priority, 18);
    EXPECT_EQ(player_->body_anime_index, 1);
    s32 frames = 0;
    for (; frames < 300 && player_->main_index == mPlayer_INDEX_DEMO_WALK; frames++) frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WAIT);
    EXPECT_EQ(player_->actor.world.position.x, 160.0f);
    EXPECT_EQ(player_->actor.world.position.z, 40.0f);
    EXPECT_EQ(mDemo_Get_OrderValue(0, 9), 1) << "arrived";
    EXPECT_EQ(mDemo_Get_OrderValue(0, 1), 0) << "the walk order is used up";
}

TEST_F(PlayerDemoWalk, ArrivingExactly) {
    struct Case {
        const char* name;
        xyz_t start;
        f32 gx, gz, speed;
        s32 keep_on;
        s32 anime;      // 0 stands, 1 walks
        s32 after;      // the action after arrival
    } cases[] = {
        {"far", {100, 0, 100}, 220.0f, 100.0f, 2.0f, 0, 1, mPlayer_INDEX_DEMO_WAIT},
        {"within 10, stands", {100, 0, 100}, 106.0f, 104.0f, 2.0f, 0, 0, mPlayer_INDEX_DEMO_WAIT},
        {"within 10, continue", {100, 0, 100}, 106.0f, 104.0f, 2.0f, 1, 1, mPlayer_INDEX_DEMO_WALK},
        {"exactly 10", {100, 0, 100}, 110.0f, 100.0f, 2.0f, 0, 1, mPlayer_INDEX_DEMO_WAIT},
        {"far, continue", {100, 0, 100}, 100.0f, 180.0f, 1.0f, 1, 1, mPlayer_INDEX_DEMO_WALK},
    };
    for (const Case& c : cases) {
        player_->actor.world.position = c.start;
        player_->actor.speed = 0.0f;
        player_->request_priority = 0;
        mDemo_Set_OrderValue(0, 9, 7);
        ASSERT_TRUE(Player_actor_request_main_demo_walk(play(), c.gx, c.gz, c.speed, c.keep_on, 19)) << c.name;
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WALK) << c.name;
        EXPECT_EQ(player_->body_anime_index, c.anime) << c.name;
        EXPECT_EQ(mDemo_Get_OrderValue(0, 8), c.keep_on) << c.name;
        std::vector<f32> left;
        s32 arrived_at = -1;
        s32 halvings = 0;
        for (s32 f = 0; f < 400; f++) {
            const f32 dx = c.gx - player_->actor.world.position.x, dz = c.gz - player_->actor.world.position.z;
            const f32 d = std::sqrt(dx * dx + dz * dz);
            left.push_back(d);
            if (mDemo_Get_OrderValue(0, 9) == 1) {
                arrived_at = f;
                break;
            }
            frame(player_);
            // Within a step of the goal the speed is half of what is left,
            // all of it below 0.5.
            if (d < 1.0f) {
                EXPECT_FLOAT_EQ(player_->actor.speed, d < 0.5f ? d : d * 0.5f) << c.name << " at " << d;
                halvings++;
            }
        }
        ASSERT_GE(arrived_at, 0) << c.name;
        EXPECT_GT(halvings, 0) << c.name;
        EXPECT_EQ(player_->actor.world.position.x, c.gx) << c.name;
        EXPECT_EQ(player_->actor.world.position.z, c.gz) << c.name;
        EXPECT_EQ(left.back(), 0.0f) << c.name;
        frame(player_);
        EXPECT_EQ(player_->main_index, c.after) << c.name;
        if (c.after == mPlayer_INDEX_DEMO_WALK) {
            for (s32 f = 0; f < 20; f++) frame(player_);
            EXPECT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WALK) << c.name << ": stays at the goal";
            EXPECT_EQ(player_->actor.world.position.x, c.gx) << c.name;
            player_->request_priority = 0;
            mPlib_request_main_demo_wait_type1(play(), 0, nullptr);
            frame(player_);
        }
    }
}

TEST_F(PlayerDemoWalk, TurnSpeedFollowsTheWalkingSpeed) {
    struct Case {
        f32 speed;
        s32 step;  // the first frame's turn toward a goal 4000 off the moving angle
    } cases[] = {
        {3.525f, 1171},  // fraction 0.5, eased: 1 - sqrt(0.5)
        {7.0f, 1171},
        {1.0f, 270},     // 0.01 + (1 / 3.525 - 0.05) * 0.5157895
        {0.1f, 50},      // 0.01: below the least step
        {0.17625f, 50},
    };
    for (const Case& c : cases) {
        player_->actor.world.position = {100.0f, 0.0f, 100.0f};
        player_->actor.speed = 0.0f;
        const s16 toward = static_cast<s16>(4000);
        player_->actor.world.angle.y = player_->actor.shape_info.rot.y = 0;
        const f32 gx = 100.0f + 2000.0f * sin_s(toward), gz = 100.0f + 2000.0f * cos_s(toward);
        mPlib_Set_goal_player_demo_walk(gx, gz, c.speed);
        player_->body_anime_index = 1;
        f32 k = 0.0f;
        Player_actor_Movement_Demo_walk(player_, &k);
        EXPECT_NEAR(player_->actor.world.angle.y, c.step, 4) << c.speed;
        EXPECT_EQ(player_->actor.shape_info.rot.y, player_->actor.world.angle.y) << "walking: the facing follows";
        EXPECT_EQ(k, 1.0f);
    }
    // Standing (a goal within 10) keeps the facing.
    player_->body_anime_index = 0;
    player_->actor.world.angle.y = player_->actor.shape_info.rot.y = 0;
    f32 k = 0.0f;
    Player_actor_Movement_Demo_walk(player_, &k);
    EXPECT_NE(player_->actor.world.angle.y, 0);
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0);
}

}  // namespace

TEST_F(PlayerDemoWalk, CrossingABlockBorderStartsTheDemoWade) {
    // Walking toward a block border: only with a block beyond it does the
    // walk ask for the crossing demo, once within 18 of the border.
    struct Case {
        s32 bx, bz;     // the field's blocks
        xyz_t start;    // block 0 or 1
        f32 gx, gz;     // still inside the start block, past the band
        s32 direction;  // 0: no block beyond
        f32 band;       // the coordinate at which the band begins
    } cases[] = {
        {1, 1, {600.0f, 0.0f, 320.0f}, 636.0f, 320.0f, 0, 0.0f},
        {2, 1, {600.0f, 0.0f, 320.0f}, 636.0f, 320.0f, 1, 622.0f},
        {2, 1, {680.0f, 0.0f, 320.0f}, 644.0f, 320.0f, 2, 658.00001f},
        {1, 2, {320.0f, 0.0f, 680.0f}, 320.0f, 644.0f, 3, 658.00001f},
        {1, 2, {320.0f, 0.0f, 600.0f}, 320.0f, 636.0f, 4, 622.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        TearDown();
        SetUp();
        terrain_test::FieldBuilder field(c.bx, c.bz);
        player_->actor.world.position = c.start;
        demo_wait();
        mPlib_Set_goal_player_demo_walk(c.gx, c.gz, 1.0f);
        mDemo_Set_OrderValue(0, 1, 1);
        frame(player_);
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WALK);
        // The demo queue runs after the actors: its start files Demo_wade
        // with the direction at priority 19.
        xyz_t asked_at = {-1.0f, 0.0f, -1.0f};
        bool asked = false;
        for (s32 f = 0; f < 200 && player_->main_index == mPlayer_INDEX_DEMO_WALK && !asked; f++) {
            frame(player_);
            mDemo_Main(play());
            if (player_->request_pending && player_->requested_main_index == mPlayer_INDEX_DEMO_WADE) {
                asked = true;
                asked_at = player_->actor.world.position;
            }
        }
        if (c.direction == 0) {
            EXPECT_FALSE(asked) << "no block beyond: no crossing";
            continue;
        }
        ASSERT_TRUE(asked);
        const f32 along = c.direction <= 2 ? asked_at.x : asked_at.z;
        if (c.direction == 1 || c.direction == 4) {
            EXPECT_GE(along, c.band);
            EXPECT_LT(along, c.band + 2.0f);
        } else {
            EXPECT_LE(along, c.band);
            EXPECT_GT(along, c.band - 2.0f);
        }
        EXPECT_EQ(player_->wade_direction, c.direction);
        EXPECT_TRUE(mDemo_Check(mDemo_TYPE_SCROLL2, &player_->actor));
        EXPECT_EQ(player_->request.data.pass.values[0], c.direction);
        EXPECT_EQ(player_->request_priority, 19);
    }
}
