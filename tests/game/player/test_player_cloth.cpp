// Changing clothes through whole frames: the ordinary change turns to the
// camera, dresses with sound 284 and effect 85 at frame 16 and draws the new
// cloth at 36 without touching the saved record; the trick shows effect 103
// at once and at frame 18 writes the saved cloth and its catalog bit. The
// change returns to the talk it came from, or to Demo_wait.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "camera_events/m_camera2.h"
#include "camera_events/demo_neighbours.h"
#include "frame/m_common_data.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"

using namespace player_rig;

namespace {

// Records what a clothes change sets off, while the tests step the player frame by frame and note
// the animation position at which each thing first happens. The effect clip and the sound listener
// take plain functions, so their results go into these two file-wide lists, which SetUp empties
// for each test. Both tests run until the player files its next request and then read that request
// before any frame consumes it.
std::vector<s32> made;
std::vector<u16> sounds;
void effect_make(s32 kind, xyz_t, s32, s16, Game*, u16, s16, s16) {
    // Other effect kinds are dropped, so the tests can compare the list exactly.
    if (kind == 85 || kind == 103) made.push_back(kind);
}
// Does nothing, but fills a slot that the cleared clip would otherwise leave null.
void effect_kill(s32, u16) {}

class PlayerCloth : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        made.clear();
        sounds.clear();
        fx_sound_listener = [](u16 s) { sounds.push_back(s); };
        effect_ = {};
        effect_.effect_make_proc = effect_make;
        effect_.effect_kill_proc = effect_kill;
        // Installed before the player is made, so the first frames already find it.
        CLIP(CLIP_EFFECT) = &effect_;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        // The clip is a fixture member, so the global pointer is cleared before it goes away.
        CLIP(CLIP_EFFECT) = nullptr;
        Rig::TearDown();
    }
    Effect_clip effect_{};
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerCloth, AnOrdinaryChangeDrawsTheClothOnly) {
    priv_->cloth_idx = 3;
    priv_->cloth = 0x2403;
    // The new item and its index go together: 0x2405 is 0x2400 + 5, as 0x2411 is 0x2400 + 17 in
    // the trick.
    mPlib_request_main_change_cloth_forNPC_type1(play(), 0x2405, 5, 1);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_CHANGE_CLOTH);
    EXPECT_EQ(player_->body_anime_index, 73);
    EXPECT_EQ(player_->body_skeleton.frame_ctrl.speed, 1.0f);
    EXPECT_TRUE(made.empty());
    // -1 means not seen yet, so each position is stored once, at its first occurrence.
    s32 dressed_at = -1, drawn_at = -1;
    s32 frames = 0;
    while (!player_->request_pending && frames < 200) {
        // A frame that adds to aram_reads has loaded data, and the first such frame is taken as
        // the moment the new cloth is drawn.
        const size_t reads = aram_reads.size();
        frame(player_);
        frames++;
        const f32 now = player_->body_skeleton.frame_ctrl.current;
        if (dressed_at < 0 && !made.empty()) dressed_at = static_cast<s32>(now);
        if (drawn_at < 0 && aram_reads.size() > reads) drawn_at = static_cast<s32>(now);
    }
    EXPECT_EQ(dressed_at, 16);
    EXPECT_EQ(made, std::vector<s32>{85});
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 284), 1);
    EXPECT_EQ(drawn_at, 36);
    EXPECT_EQ(priv_->cloth_idx, 3) << "the clerk saves the cloth, not the player";
    EXPECT_EQ(priv_->cloth, 0x2403);
    EXPECT_EQ(player_->requested_main_index, mPlayer_INDEX_DEMO_WAIT) << "not asked in a talk";
    // 0x8000 is half a turn. The cast wraps the sum back into s16: a camera angle of 0x1000 gives
    // 0x9000, which is -0x7000.
    EXPECT_EQ(player_->actor.shape_info.rot.y,
              static_cast<s16>(getCamera2AngleY(&play()->game) + 0x8000)) << "turned to the camera";
}

TEST_F(PlayerCloth, ATrickRewritesTheSavedCloth) {
    Actor visitor{};
    // The change must start from a talk, since that is what it goes back to.
    ASSERT_TRUE(mPlib_request_main_talk_type1(&play()->game, &visitor, 1));
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_TALK);
    priv_->cloth_idx = 3;
    priv_->cloth = 0x2403;
    mPlib_request_main_change_cloth_forNPC_type1(play(), 0x2411, 17, 0);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_CHANGE_CLOTH);
    EXPECT_EQ(player_->body_anime_index, 125);
    EXPECT_EQ(player_->body_skeleton.frame_ctrl.speed, 0.5f);
    EXPECT_EQ(made, std::vector<s32>{103}) << "the spooky effect at once";
    const s16 facing = player_->actor.shape_info.rot.y;
    // Copied before the write at frame 18, as the base for the comparison below.
    const Private_info before = *priv_;
    s32 frames = 0;
    f32 written_at = -1.0f;
    while (!player_->request_pending && frames < 300) {
        frame(player_);
        frames++;
        if (written_at < 0.0f && priv_->cloth == 0x2411) written_at = player_->body_skeleton.frame_ctrl.current;
    }
    // At speed 0.5 the position moves in half frames, so the window allows 18.0 or 18.5. A cloth
    // that was not written leaves -1 and fails here.
    EXPECT_GE(written_at, 18.0f);
    EXPECT_LT(written_at, 18.6f);
    EXPECT_EQ(priv_->cloth_idx, 0x11);
    // Puts the old cloth fields back into a copy of the new record. Whatever still differs was
    // changed outside those two fields.
    Private_info cleared = *priv_;
    cleared.cloth_idx = before.cloth_idx;
    cleared.cloth = before.cloth;
    EXPECT_NE(std::memcmp(&cleared, &before, sizeof(before)), 0) << "the catalog bit is set";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 284), 0) << "no dressing sound";
    EXPECT_EQ(made.size(), 1u);
    EXPECT_EQ(player_->actor.shape_info.rot.y, facing) << "a trick does not turn";
    ASSERT_EQ(player_->requested_main_index, mPlayer_INDEX_TALK) << "back to the talk";
    // The visitor and the 1 match what the talk was first requested with, so it resumes with the
    // same partner.
    EXPECT_EQ(player_->request.data.pass.actor, &visitor);
    EXPECT_EQ(player_->request.data.pass.values[0], 1);
    EXPECT_EQ(player_->request.data.pass.floats[0], -12.0f);
}

}  // namespace
