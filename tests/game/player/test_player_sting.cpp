// Bee stings and mosquito bites through whole frames: the sting's two
// animations with the swollen face at frame 21 of the second, the turn to the
// camera, the notice message demo and the return to Wait; who is refused;
// the rod told instead of being interrupted.
#include "player_rig.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"

#include <string>

using namespace player_rig;

namespace {

class PlayerSting : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        common_data.bee_out = 0;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
    }
    void TearDown() override {
        mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
        common_data.bee_out = 0;
        Rig::TearDown();
    }
    // A frame of the demo system as the play scene runs it (the requests
    // of the last frame, then the queue cleared), then of the player; what
    // the demo said.
    std::string demo_frame() {
        testing::internal::CaptureStderr();
        mDemo_Main(play());
        mDemo_stock_clear();
        frame(player_);
        return testing::internal::GetCapturedStderr();
    }
    // Runs the notice action with the demo system: its message demo must
    // name `message` (the rig has no message archive, so the demo ends as
    // soon as it asks for it); then the player goes back to Wait.
    void through_notice(s32 index, s32 message, s32 min_frames = 0, bool once = true) {
        std::string said;
        s32 f = 0;
        for (; f < 400 && player_->main_index == index; f++) said += demo_frame();
        EXPECT_EQ(player_->main_index, mPlayer_INDEX_WAIT) << f;
        EXPECT_GE(f, min_frames);
        EXPECT_NE(said.find("message " + std::to_string(message) + " "), std::string::npos) << said;
        const size_t first = said.find("message ");
        if (once) { EXPECT_EQ(said.find("message ", first + 1), std::string::npos) << "asked once: " << said; }
    }
    Player_actor* player_ = nullptr;
    Demo_clip demo_clip_{};
};

TEST_F(PlayerSting, BeeStingFrameByFrame) {
    player_->bee_chase = 1;
    common_data.bee_out = 1;
    player_->actor.shape_info.rot.y = player_->actor.world.angle.y = 0x1000;
    mPlib_request_main_stung_bee_type1(play());
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_STUNG_BEE);
    EXPECT_EQ(player_->body_anime_index, 119);
    EXPECT_EQ(player_->bee_chase, 0) << "the chase music ends with the sting";

    s32 frames = 1;
    s32 swelled_at = -1;
    f32 swell_frame = 0.0f;
    while (player_->main_index == mPlayer_INDEX_STUNG_BEE && frames < 400) {
        if (frames == 95) {
            EXPECT_EQ(player_->actor.shape_info.rot.y, 0x1000) << "no turn before the counter passes 94";
        }
        const bool swollen = common_data.player_bee_swell != 0;
        if (player_->request_pending && player_->requested_main_index == 98) {
            EXPECT_FLOAT_EQ(player_->main_data.stung_bee.timer, 253.0f);
        }
        frame(player_);
        frames++;
        if (!swollen && common_data.player_bee_swell) {
            swelled_at = frames;
            swell_frame = player_->body_skeleton.frame_ctrl.current;
            EXPECT_EQ(player_->body_anime_index, 120) << "in the second half";
            EXPECT_EQ(common_data.bee_out, 0);
        }
        if (swelled_at < 0) { EXPECT_EQ(common_data.bee_out, 1); }
    }
    ASSERT_EQ(player_->main_index, 98);
    EXPECT_GT(swelled_at, 0);
    EXPECT_GE(swell_frame, 21.0f);
    EXPECT_LT(swell_frame, 21.5f);
    // 253 counted frames, the request in the frame after, Notice_bee the next.
    EXPECT_EQ(frames, 255);
    EXPECT_EQ(player_->actor.shape_info.rot.y, static_cast<s16>(0x8000)) << "faces the camera";
    EXPECT_EQ(player_->request_priority, 26);
    EXPECT_EQ(player_->body_anime_index, 121);
    // The notice waits for its animation (hati3) as well.
    through_notice(98, 6068, 2 * (rig_frames(121) - 1));
}

TEST_F(PlayerSting, EndOfTheStingForTheBee) {
    mPlib_request_main_stung_bee_type1(play());
    frame(player_);
    s32 frames = 1;
    for (; frames < 300 && mPlib_Check_end_stung_bee() == 0; frames++) frame(player_);
    // The counter passes 162 in the 163rd frame of the sting.
    EXPECT_EQ(frames, 163);
}

TEST_F(PlayerSting, WhoIsStung) {
    Actor mosquito{};
    struct Case {
        const char* name;
        s32 main_index;
        s32 bee_status;
        bool demo_clip;
        s32 bee_index, mosquito_index;  // what is filed, -1 nothing
    } cases[] = {
        {"waiting", mPlayer_INDEX_WAIT, 1, false, 97, 108},
        {"walking, not yet", mPlayer_INDEX_WALK, 0, false, 97, -1},
        {"talking", mPlayer_INDEX_TALK, 1, false, -1, -1},
        {"demo wait", mPlayer_INDEX_DEMO_WAIT, 1, false, -1, -1},
        {"demo controller", mPlayer_INDEX_WAIT, 1, true, 97, -1},
        {"fishing", mPlayer_INDEX_RELAX_ROD, 1, false, -1, -1},
    };
    for (const Case& c : cases) {
        for (s32 which = 0; which < 2; which++) {
            player_->main_index = c.main_index;
            player_->bee_status = static_cast<u8>(c.bee_status);
            player_->request_pending = 0;
            player_->request_priority = 0;
            player_->main_data.relax_rod = {};
            if (c.demo_clip) {
                mDemo_clip_publish(&demo_clip_, CLIP_DEMO, &mosquito, 1);
            } else {
                mDemo_clip_withdraw(&demo_clip_, CLIP_DEMO);
            }
            if (which == 0) {
                mPlib_request_main_stung_bee_type1(play());
            } else {
                mPlib_request_main_stung_mosquito_type1(&mosquito);
            }
            const s32 want = which == 0 ? c.bee_index : c.mosquito_index;
            const char* kind = which == 0 ? " bee" : " mosquito";
            EXPECT_EQ(player_->request_pending != 0, want >= 0) << c.name << kind;
            if (want >= 0) {
                EXPECT_EQ(player_->requested_main_index, want) << c.name << kind;
                EXPECT_EQ(player_->request_priority, 25) << c.name << kind;
            }
            const bool fishing = c.main_index == mPlayer_INDEX_RELAX_ROD;
            EXPECT_EQ(player_->main_data.relax_rod.stung_bee, fishing && which == 0 ? 1 : 0) << c.name << kind;
            EXPECT_EQ(player_->main_data.relax_rod.stung_mosquito, fishing && which == 1 ? 1 : 0)
                << c.name << kind;
        }
    }
}

TEST_F(PlayerSting, MosquitoBiteFrameByFrame) {
    Actor mosquito{}, other{};
    mPlib_request_main_stung_mosquito_type1(&mosquito);
    frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_STUNG_MOSQUITO);
    EXPECT_EQ(player_->body_anime_index, 132);
    EXPECT_EQ(player_->part_table_index, 2);
    EXPECT_EQ(mPlib_Check_stung_mosquito(&mosquito), 1);
    EXPECT_EQ(mPlib_Check_stung_mosquito(&other), 0);
    s32 f = 0;
    for (; f < 200 && player_->main_index == mPlayer_INDEX_STUNG_MOSQUITO; f++) frame(player_);
    ASSERT_EQ(player_->main_index, mPlayer_INDEX_NOTICE_MOSQUITO);
    EXPECT_EQ(player_->request_priority, 26);
    EXPECT_EQ(player_->body_anime_index, 133);
    EXPECT_EQ(mPlib_Check_stung_mosquito(&mosquito), 1) << "the same mosquito carried on";
    // Another demo holds the stage: the notice waits for its message,
    // turning south with its own face meanwhile.
    player_->actor.shape_info.rot.y = 0x3000;
    ASSERT_TRUE(mDemo_Request(mDemo_TYPE_OUTDOOR, &player_->actor, nullptr));
    for (s32 k = 0; k < 30; k++) {
        demo_frame();
        ASSERT_EQ(player_->main_index, mPlayer_INDEX_NOTICE_MOSQUITO) << k;
        EXPECT_EQ(player_->eye_pattern, 4);
        EXPECT_EQ(player_->mouth_pattern, 4);
    }
    EXPECT_EQ(player_->actor.shape_info.rot.y, 0) << "turned to face south";
    mDemo_End(&player_->actor);
    through_notice(mPlayer_INDEX_NOTICE_MOSQUITO, 12387, 0, false);
    EXPECT_EQ(mPlib_Check_stung_mosquito(&mosquito), 0);
}

}  // namespace
