// A boat ride through whole frames, with fakes in the boat's place writing
// the forced position and the roll: boarding (the tan count restarts, the bee
// chase ends, the shadow goes), sitting down eased onto the seat only when
// all three axes are forced, the crossing from the seat with the boat's or
// the standard border, the crossing's 38 frames, and getting off into
// Demo_wait with the shadow back.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

// Drives a real player actor on a 3 x 3 block field by filing requests, running frames and reading
// back the action index and the request data. The middle block, where the player starts at 960,
// has neighbours on all sides, so both north and south borders can be crossed. Tests either step
// the demo queue together with the player through demo_step(), or call frame() alone and write the
// boat's place and roll by hand. The boat's roll and common_data are shared state, so each test
// sets the values it depends on before the frame that reads them.
class PlayerBoat : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(3, 3);
        player_ = make_player(0, {960.0f, 0.0f, 960.0f});
        // Lets the new player settle into the wait action, giving up after 8 frames.
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        // The published clip is a member of this fixture, so it is withdrawn before the fixture
        // goes away. Tests that published nothing pass through here too.
        mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        field_.reset();
        Rig::TearDown();
    }
    // The order matters: mDemo_Main handles what the previous frame stocked, the stock is then
    // emptied, and the new frame can fill it for the next step. Clearing after the frame would
    // drop the player's offers before the queue saw them.
    void demo_step() {
        mDemo_Main(play());
        mDemo_stock_clear();
        frame(player_);
    }
    // Returns the 1-based count of frames run until the action is no longer index, or -1 at the
    // limit, so callers test for a result above 0. The action is checked only after a step, so at
    // least one frame runs even if it had already changed.
    s32 until_leaves(s32 index, s32 limit = 300) {
        for (s32 f = 1; f <= limit; f++) {
            demo_step();
            if (player_->main_index != index) return f;
        }
        return -1;
    }
    // Straight into the seat, as after sitting down.
    void seated() {
        // Drops the priority held by the current action, so that it does not stand against the new
        // request at 19.
        player_->request_priority = 0;
        ASSERT_TRUE(Player_actor_request_main_demo_geton_boat_wait_all(play(), 19));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETON_BOAT_WAIT);
    }
    std::unique_ptr<FieldBuilder> field_;
    Player_actor* player_ = nullptr;
    Demo_clip demo_clip_{};
};

TEST_F(PlayerBoat, BoardingSitsThePlayerDown) {
    // The chase is switched on by hand, so that the zeros checked after boarding show a real
    // change.
    player_->bee_chase = 1;
    common_data.bee_out = 1;
    common_data.sunburn_count = 5000;
    player_->actor.shape_info.rot.y = player_->actor.world.angle.y = 0;
    mPlib_request_main_demo_geton_boat_type1(0x4000, 1000.0f, 980.0f);
    // A request only files the next action; this frame makes it the current one.
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETON_BOAT);
    EXPECT_EQ(player_->request_priority, 19);
    EXPECT_EQ(player_->body_anime_index, 134);
    EXPECT_EQ(common_data.sunburn_count, 0) << "the tan count restarts";
    EXPECT_EQ(player_->bee_chase, 1) << "the chase ends once in the boat";
    ASSERT_GT(until_leaves(mPlayer_INDEX_DEMO_GETON_BOAT), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETON_BOAT_SITDOWN);
    EXPECT_EQ(player_->bee_chase, 0);
    EXPECT_EQ(common_data.bee_out, 0);
    EXPECT_EQ(player_->actor.shape_info.shadow_size_rate, 0.0f);
    // The facing ends at 0, a quarter turn from the requested 0x4000, with 2 units of slack for
    // the easing.
    EXPECT_NEAR(player_->actor.shape_info.rot.y, 0, 2) << "turned across the boat";
    EXPECT_EQ(player_->body_anime_index, 135);
    ASSERT_GT(until_leaves(mPlayer_INDEX_DEMO_GETON_BOAT_SITDOWN), 0);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETON_BOAT_WAIT);
    EXPECT_EQ(player_->body_anime_index, 136);
}

// The boat writes the seat every frame; the player eases onto it only when
// x, y and z are all forced, by at most 0.2 a frame, and the roll follows.
TEST_F(PlayerBoat, TheSeatNeedsAllThreeAxes) {
    // Flag 32 is set in each case, so only the bits 2, 4 and 8 decide. The second case lacks just
    // 4, the third lacks 2 and 8.
    struct Case {
        u8 flags;
        bool moves;
    } cases[] = {{2 | 4 | 8 | 32, true}, {2 | 8 | 32, false}, {4 | 32, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        player_->request_priority = 0;
        player_->actor.world.position = {960.0f, 0.0f, 960.0f};
        // The roll is level while the action starts and jumps to 1000 only afterwards, so the
        // easing counted below begins at 0.
        mPlib_Set_boat_angleZ(0);
        ASSERT_TRUE(Player_actor_request_main_demo_geton_boat_sitdown_all(play(), 19));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETON_BOAT_SITDOWN);
        mPlib_Set_boat_angleZ(1000);
        // The offsets from the start are +1, +2 and -2. Three frames at 0.2 cover only 0.6, so no
        // axis arrives early and each frame shows a full step. The cap holds per axis, not for the
        // length of the move.
        const xyz_t seat = {961.0f, 2.0f, 958.0f};
        const s_xyz angle = {0, 0x2000, 0};
        xyz_t before = player_->actor.world.position;
        for (s32 f = 0; f < 3; f++) {
            Player_actor_Set_force_position_angle(player_, &seat, &angle, c.flags);
            frame(player_);
            const xyz_t now = player_->actor.world.position;
            if (c.moves) {
                EXPECT_NEAR(now.x - before.x, 0.2f, 1e-4f);
                EXPECT_NEAR(now.y - before.y, 0.2f, 1e-4f);
                EXPECT_NEAR(now.z - before.z, -0.2f, 1e-4f);
                EXPECT_EQ(player_->actor.shape_info.rot.y, 0x2000);
            } else {
                EXPECT_EQ(now.x, before.x);
                EXPECT_EQ(now.z, before.z);
            }
            before = now;
        }
        // The roll eases toward the boat's: 0.55 of 1000 is 552, then 150 at most.
        EXPECT_EQ(static_cast<s16>(player_->main_data.pass.eased_roll), 450);
        EXPECT_EQ(player_->force_flags, 0) << "the forced place is used up each frame";
    }
}

// From the seat near the north edge, facing south (the boat heads north):
// the crossing border is the boat's speed x 0.9, or 0.5625 without a boat demo.
TEST_F(PlayerBoat, TheCrossingBorderFollowsTheBoat) {
    Actor boat{};
    struct Case {
        bool boat_demo;
        f32 boat_speed;
        // Distance south of the block border at z = 640. The pairs lie just either side of the
        // limit: 0.56 and 0.57 around 0.5625, 1.79 and 1.81 around 2.0 x 0.9 = 1.8. A boat demo at
        // speed 0 gives a limit of 0 and does not fall back to 0.5625, so 0.1 stays put.
        f32 lz;
        bool crosses;
    } cases[] = {
        {false, 0.0f, 0.56f, true},  {false, 0.0f, 0.57f, false}, {true, 2.0f, 1.79f, true},
        {true, 2.0f, 1.81f, false},  {true, 0.0f, 0.1f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.boat_demo << " " << c.lz);
        // Starts each case with a fresh demo state, so a crossing from the case before cannot be
        // mistaken for this one.
        mDemo_Init(play());
        boat.speed = c.boat_speed;
        if (c.boat_demo) {
            mDemo_clip_publish(&demo_clip_, CLIP_DEMO, &boat, 4);
        } else {
            mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        }
        // Sitting down happens in the middle of the block, away from the borders, and the stock is
        // emptied after it. Only the frame run at the border can then offer a crossing.
        player_->actor.world.position = {960.0f, 0.0f, 960.0f};
        seated();
        mDemo_stock_clear();
        player_->actor.world.position = {960.0f, 0.0f, 640.0f + c.lz};
        player_->actor.shape_info.rot.y = player_->actor.world.angle.y = 0;
        frame(player_);
        // Puts the exact distance back in case the frame moved the player, before the queue runs.
        player_->actor.world.position = {960.0f, 0.0f, 640.0f + c.lz};
        mDemo_Main(play());
        EXPECT_EQ(mDemo_Check(mDemo_TYPE_SCROLL3, &player_->actor) == 1, c.crosses);
        if (c.crosses) {
            EXPECT_TRUE(player_->request_pending);
            EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_DEMO_GETON_BOAT_WADE);
            // Direction 3 is north, toward smaller z. The border distance travels along in
            // floats[0].
            EXPECT_EQ(player_->request.data.pass.values[0], 3);
            EXPECT_NEAR(player_->request.data.pass.floats[0], c.boat_demo ? 1.8f : 0.5625f, 1e-5f);
            mDemo_End(&player_->actor);
        }
        mDemo_stock_clear();
    }
}

TEST_F(PlayerBoat, ACrossingLasts38Frames) {
    struct Case {
        s32 direction;
        f32 dz;  // how the end lies from the start
    } cases[] = {{3, -1.0f}, {4, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        player_->request_priority = 0;
        // One unit inside the border to be crossed: 641 for the north one at 640, 1279 for the
        // south one at 1280.
        player_->actor.world.position = {960.0f, 0.0f, c.direction == 3 ? 641.0f : 1279.0f};
        ASSERT_TRUE(Player_actor_request_main_demo_geton_boat_wade_all(play(), c.direction, 19, 1.0f));
        frame(player_);
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETON_BOAT_WADE);
        const Player_main_wade& w = player_->main_data.wade;
        EXPECT_EQ(w.direction, c.direction);
        EXPECT_GT((w.end_pos.z - w.start_pos.z) * c.dz, 0.0f) << "the end lies beyond the border";
        EXPECT_EQ(w.end_pos.x, w.start_pos.x);
        // Starts at 1 because the frame that entered the action counts. The cap of 100 ends the
        // loop if no request comes.
        s32 frames = 1;
        while (!player_->request_pending && frames < 100) {
            frame(player_);
            frames++;
        }
        EXPECT_EQ(frames, 38);
        EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_DEMO_GETON_BOAT_WAIT);
        frame(player_);
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETON_BOAT_WAIT);
    }
}

TEST_F(PlayerBoat, GettingOffEndsInDemoWait) {
    seated();
    // seated() skips boarding, so the hidden shadow is set here; the 1 at the end then shows that
    // getting off restores it.
    player_->actor.shape_info.shadow_size_rate = 0.0f;
    mPlib_Set_boat_angleZ(600);
    const xyz_t landing = {1000.0f, 0.0f, 1000.0f};
    mPlib_request_main_demo_getoff_boat_standup_type1(&landing, 0x4000);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETOFF_BOAT_STANDUP);
    EXPECT_EQ(player_->body_anime_index, 137);
    // The eased roll starts from the boat's 600, not from 0, and loses one capped step in the
    // first frame.
    EXPECT_EQ(static_cast<s16>(player_->main_data.pass.eased_roll), 600 - 150) << "eased from the boat's roll";
    ASSERT_GT(until_leaves(mPlayer_INDEX_DEMO_GETOFF_BOAT_STANDUP), 0);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_DEMO_GETOFF_BOAT);
    // Standing up hands the landing place and angle on to the next action through its request
    // data.
    EXPECT_EQ(player_->request.data.pass.values[0], 0x4000);
    EXPECT_EQ(player_->request.data.pass.floats[0], 1000.0f);
    ASSERT_GT(until_leaves(mPlayer_INDEX_DEMO_GETOFF_BOAT), 0);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_DEMO_WAIT);
    EXPECT_EQ(player_->actor.shape_info.shadow_size_rate, 1.0f);
}

}  // namespace
