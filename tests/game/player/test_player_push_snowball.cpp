// Pushing a snowball: the snowball files the push and drives the player's
// place, facing and pace; a second push is refused while pushing, whatever
// its priority; a snowball broken in a crossing ends a continued push at once;
// the snowball's end request is ignored once the player is no longer pushing.
#include "player_rig.h"

using namespace player_rig;

namespace {

class PlayerPushSnowball : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerPushSnowball, TheSnowballDrivesThePush) {
    Actor snowball{}, other{};
    player_->crash_snowball_for_wade = 1;
    mPlib_request_main_push_snowball_type1(play(), &snowball);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PUSH_SNOWBALL);
    EXPECT_EQ(player_->crash_snowball_for_wade, 0) << "a new push forgets an old crash";
    EXPECT_EQ(player_->body_anime_index, 122);
    EXPECT_EQ(mPlib_Check_Label_main_push_snowball(&snowball), 1);
    EXPECT_EQ(mPlib_Check_Label_main_push_snowball(&other), 0);
    // Placed and paced by the snowball; the player stays pushing.
    for (s32 f = 0; f < 20; f++) {
        const xyz_t at = {100.0f + f, 0.0f, 100.0f};
        ASSERT_TRUE(mPlib_SetParam_for_push_snowball(&at, 0x4000, 1.0f));
        frame(player_);
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_PUSH_SNOWBALL);
        EXPECT_EQ(player_->actor.world.position.x, 100.0f + f);
    }
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0x4000);
    // No second push, whatever its priority.
    for (s32 priority : {2, 30, 45}) {
        EXPECT_FALSE(Player_actor_request_main_push_snowball_all(play(), &other, 0, priority)) << priority;
    }
    EXPECT_FALSE(player_->request_pending);
    // The snowball ends the push with Wait; afterwards its end is ignored.
    EXPECT_TRUE(mPlib_request_main_push_snowball_end_type1(play()));
    frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
    EXPECT_FALSE(mPlib_request_main_push_snowball_end_type1(play()));
}

TEST_F(PlayerPushSnowball, ABrokenSnowballEndsAContinuedPush) {
    Actor snowball{};
    player_->crash_snowball_for_wade = 1;
    ASSERT_TRUE(Player_actor_request_main_push_snowball_all(play(), &snowball, 1, 2));
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_PUSH_SNOWBALL);
    EXPECT_TRUE(player_->request_pending);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_WAIT);
    frame(player_);
    EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT);
}

}  // namespace
