// The mailbox's two actions: the jump slides the player to the mailbox and
// holds; the landing plays the animation backwards, keeps a bee off until it
// passes frame 16.5 and lets the stick walk off only from frame 16 down.
#include "player_rig.h"

#include "frame/game.h"

#include <cmath>

using namespace player_rig;

namespace {

// Each test starts with a player already stepped towards Wait, for at most 8 frames.
class PlayerMail : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        // The stick lives in the shared game object, so it is centred here to keep a push from
        // reaching the next test.
        stick(0.0f, 0.0f);
        Rig::TearDown();
    }
    static void stick(f32 x, f32 y) {
        mCon& c = gamePT->mcon;
        c.x = x;
        c.y = y;
        // The fields are written directly, so the magnitude has to be worked out here to agree
        // with them: x 3 and y 4 give 5.
        c.magnitude = std::sqrt(x * x + y * y);
    }
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerMail, TheJumpSlidesToTheMailboxAndHolds) {
    const xyz_t box = {120.0f, 0.0f, 90.0f};
    mPlib_request_main_mail_jump_type1(play(), &box, 0x4000);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_MAIL_JUMP);
    EXPECT_EQ(player_->body_anime_index, 84);
    for (s32 f = 0; f < 300; f++) frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_MAIL_JUMP) << "held until the scene replaces it";
    EXPECT_NEAR(player_->actor.world.position.x, 120.0f, 0.5f);
    EXPECT_NEAR(player_->actor.world.position.z, 90.0f, 0.5f);
    EXPECT_NEAR(player_->actor.shape_info.rot.y, 0x4000, 2);
}

TEST_F(PlayerMail, LandingWalksOffOnlyFromFrameSixteen) {
    mPlib_request_main_mail_land_from_submenu();
    // The submenu only leaves an order, so the landing gets up to two frames to start.
    for (s32 f = 0; f < 2 && player_->main_index != mPlayer_INDEX_MAIL_LAND; f++) frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_MAIL_LAND) << "the submenu's order";
    EXPECT_EQ(player_->body_anime_index, 84);
    // Pushed from the very start, so that the walk request's late arrival shows the landing
    // holding the stick back.
    stick(0.0f, 1.0f);
    s32 frames = 0;
    bool settled = false;
    while (!player_->request_pending && frames < 300) {
        // Reading the animation frame on both sides of a step brackets the crossing: the bee
        // status may turn 1 only in the step that goes from above 16.5 to 16.5 or below.
        const f32 before = player_->body_skeleton.frame_ctrl.current;
        frame(player_);
        frames++;
        const f32 now = player_->body_skeleton.frame_ctrl.current;
        EXPECT_LT(now, before) << "played backwards";
        if (!settled && player_->bee_status == 1) {
            settled = true;
            EXPECT_LE(now, 16.5f);
            EXPECT_GT(before, 16.5f);
        }
        if (!settled) { EXPECT_NE(player_->bee_status, 1) << "no sting before 16.5"; }
    }
    EXPECT_TRUE(settled);
    ASSERT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_WALK);
    EXPECT_LE(player_->body_skeleton.frame_ctrl.current, 16.0f);
    // Together with the check above this puts the request between 15 and 16, so it came as soon as
    // it was allowed.
    EXPECT_GT(player_->body_skeleton.frame_ctrl.current, 15.0f) << "at once from 16 down";
    // Left alone, the landing ends in Wait.
    stick(0.0f, 0.0f);
    // The walk request is dropped, otherwise it would still be pending and the loop below would
    // end at once.
    player_->request_pending = 0;
    player_->request_priority = 0;
    ASSERT_TRUE(Player_actor_request_main_mail_land_all(play(), 20));
    frame(player_);
    frames = 0;
    while (!player_->request_pending && frames < 300) {
        frame(player_);
        frames++;
    }
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_WAIT);
    // Played backwards, the animation finishes near its first frame, so Wait may be asked for only
    // there.
    EXPECT_LE(player_->body_skeleton.frame_ctrl.current, 1.5f);
}

}  // namespace
