// Letting a creature go: the head follows it for the first 60 frames only,
// Wait comes at 84 (the golden demo when asked), the inventory's insect is
// made through the insect clip, and a balloon that never comes down is given
// up on after a bounded wait.
#include "actor/field_actors/ac_balloon.h"
#include "player_rig.h"

#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "pc_main.h"

#include <cstring>
#include <string>

using namespace player_rig;

namespace {

// make_insect is a plain function with no fixture to write to, so it reports through these three.
// SetUp clears the actor and the kind; made_at keeps its last value until the next call, so it
// means something only once made_kind has changed from -1.
Insect_actor made_insect{};
s32 made_kind = -1;
xyz_t made_at{};
Actor* make_insect(Game_play*, s32 kind, xyz_t at) {
    made_kind = kind;
    made_at = at;
    return &made_insect.actor;
}

class PlayerRelease : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        // The global clip table holds the address of this fixture member. TearDown has to take it
        // out again before the fixture goes, or the next user of the table would read a dead
        // object.
        clip_ = {};
        clip_.make_actor = make_insect;
        CLIP(CLIP_INSECT) = &clip_;
        made_insect = {};
        made_kind = -1;
        p_ = make_player(0, {100.0f, 0.0f, 100.0f});
        for (s32 f = 0; f < 8 && p_->main_index != mPlayer_INDEX_WAIT; f++) frame(p_);
    }
    void TearDown() override {
        CLIP(CLIP_INSECT) = nullptr;
        Rig::TearDown();
    }
    Insect_clip clip_{};
    Player_actor* p_ = nullptr;
};

TEST_F(PlayerRelease, TheHeadFollowsForSixtyFramesAndWaitComesAt84) {
    for (const s32 golden : {0, 1}) {
        SCOPED_TRACE(golden);
        Insect_actor insect{};
        insect.actor.world.position = {160.0f, 40.0f, 100.0f};  // to the player's right
        // The first pass leaves a priority and perhaps a filed request behind; clearing both lets
        // the request at 30 through on the second pass too.
        p_->request_priority = 0;
        p_->request_pending = 0;
        ASSERT_TRUE(Player_actor_request_main_release_creature_all(play(), 0, golden, nullptr, &insect.actor, 30));
        // filed is the first frame on which some action other than the release is pending. Frames
        // count from 1, so 0 still means none, and the bound of 120 turns a release that hangs
        // into a failed comparison.
        s32 f = 0, filed = 0;
        s16 yaw_at_59 = 0;
        while (f < 120 && filed == 0) {
            frame(p_);
            f++;
            if (f == 59) yaw_at_59 = p_->head_turn_angle[1];
            if (p_->request_pending && p_->requested_main_index != mPlayer_INDEX_RELEASE_CREATURE) filed = f;
        }
        EXPECT_NE(yaw_at_59, 0) << "the head turned toward the insect";
        // A whole turn is 65536, so 60 degrees is 65536 / 6 = 10922, rounded down.
        EXPECT_LE(std::abs(yaw_at_59), 10922) << "at most 60 degrees";
        EXPECT_EQ(filed, 84);
        EXPECT_EQ(p_->requested_main_index, golden ? mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM : 7);
        EXPECT_LT(std::abs(p_->head_turn_angle[1]), std::abs(yaw_at_59)) << "back toward the front after 60";
        frame(p_);
        EXPECT_EQ(p_->head_turn_angle[1], 0) << "the settle straightens the head";
        p_->request_priority = 0;
        p_->request_pending = 0;
        Player_actor_request_main_wait_all(play(), 0, -5.0f, 45);
        frame(p_);
    }
}

TEST_F(PlayerRelease, TheInventorysInsectIsMadeFromItsRecord) {
    const f32 feet = p_->actor.world.position.y;
    mPlib_request_main_release_creature_insect_from_submenu(17, 0);
    frame(p_);
    frame(p_);
    ASSERT_EQ(p_->main_index, mPlayer_INDEX_RELEASE_CREATURE);
    EXPECT_EQ(made_kind, 17);
    EXPECT_FLOAT_EQ(made_at.y, feet + 13.0f) << "13 above the feet";
    EXPECT_EQ(p_->main_data.release.creature, &made_insect.actor);
    // made_here tells a creature the action made itself from one handed to it, such as a caught
    // fish, which has 0.
    EXPECT_EQ(p_->main_data.release.made_here, 1);
}

TEST_F(PlayerRelease, ABalloonThatNeverLandsIsGivenUp) {
    static Balloon_actor balloon;
    std::memset(&balloon, 0, sizeof(balloon));
    balloon.actor.id = aBL_PROFILE_ID;
    balloon.mode = aBL_MODE_FLY;
    // -1 differs from the mode checked at the end, so finding aBL_MODE_FLY there proves that the
    // release wrote its request.
    balloon.request_mode = -1;
    balloon.actor.world.position = {100.0f, 300.0f, 100.0f};
    p_->balloon_actor = &balloon.actor;
    ASSERT_TRUE(Player_actor_request_main_release_creature_all(play(), 2, 0, nullptr, nullptr, 30));
    const s32 verbose = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    s32 f = 0;
    // The cap keeps a player who is held for good from hanging the test.
    while (f < 4000 && !(p_->request_pending && p_->requested_main_index == 7)) {
        frame(p_);
        f++;
    }
    frame(p_);
    frame(p_);
    const std::string out = testing::internal::GetCapturedStdout();
    // Restored ahead of the checks, so the flag is back whatever they find.
    g_pc_verbose = verbose;
    EXPECT_GT(f, 84) << "a flying balloon holds the player past 84";
    EXPECT_LT(f, 4000) << "but not for good";
    EXPECT_EQ(f, 1800) << "half a minute";
    EXPECT_EQ(p_->main_index, mPlayer_INDEX_WAIT);
    const size_t said = out.find("never came down");
    EXPECT_NE(said, std::string::npos) << out;
    // The first and last match coincide for a single line, but also when there is none, so the
    // check above is needed as well.
    EXPECT_EQ(said, out.rfind("never came down")) << "one line";
    // From the pockets it left in its release pose, above her feet.
    EXPECT_EQ(balloon.request_mode, aBL_MODE_FLY);
    EXPECT_EQ(balloon.frame, -1.0f);
    EXPECT_EQ(balloon.request_angle.x, 0);
    EXPECT_EQ(balloon.request_angle.y, p_->actor.shape_info.rot.y);
    EXPECT_EQ(balloon.request_angle.z, 0);
    EXPECT_EQ(balloon.swing, 0);
    EXPECT_EQ(balloon.rise, 7.0f);
    EXPECT_EQ(balloon.request_pos.y, p_->actor.world.position.y + 17.5f);
    p_->balloon_actor = nullptr;
}

}  // namespace
