// Pieces driven by the room's looping animation (the cracker's and the
// clapper's sound frames), the bath tub's steam, the pawns' camera-facing
// tops, the sword's highlight, the chests' open-close move and the pieces
// that only draw.
#include "kind_rig.h"
#include "graphics/m_rcp.h"
#include "pi_test.h"

extern cKF_Skeleton_R cKF_bs_r_int_baf_cracker, cKF_bs_r_int_baf_sisiodosi, cKF_bs_r_int_tix_pawnB,
    cKF_bs_r_int_rul_jpn_sai01;
extern cKF_Animation_R cKF_ba_r_int_baf_cracker, cKF_ba_r_int_baf_sisiodosi, cKF_ba_r_int_tix_pawnB,
    cKF_ba_r_int_rul_jpn_sai01;
extern Gfx int_tix_pawnB_top_model[128], int_sword_evw_model[128], int_rul_k_tanabata01_body_model[128],
    int_baf_araiba_onT_model[128], int_baf_jihanki02_on_model[128], int_baf_jihanki02_off_model[128],
    int_baf_jihanki02_onT_model[128], int_baf_jihanki02_offT_model[128], int_baf_musya_hako_on_model[128],
    int_baf_musya_atama_on_model[128], int_baf_musya_tare_onT_model[128], int_baf_musya_dou_onT_model[128],
    int_baf_musya_atama_onT_model[128];

using namespace room_test;

namespace {

struct OpenClose {
    Ftr_record* piece;
    f32 closed, open;
};
std::vector<OpenClose>& open_calls() {
    static std::vector<OpenClose> v;
    return v;
}
// Only records the call and leaves the animation alone, so a test sees the two frames the piece
// asks for and not their effect.
void rec_open_close(Ftr_record* piece, My_Room_actor*, Game_play*, f32 s, f32 e) {
    open_calls().push_back({piece, s, e});
}

// KindRig supplies the piece and its ct and step calls; the helpers here add what the manager does
// around them. Use room_ct with room_step for pieces whose animation the room plays, and plain ct
// with step for those that play their own.
class RoomAnimated : public KindRig {
protected:
    // The skeleton the room builds from the profile's key animation, as
    // the manager builds it, then the kind's ct.
    void room_ct(Ftr_record* p) {
        const Ftr_key_anime* k = aMR_profile_part_table[p->name].key_anime;
        ASSERT_NE(k, nullptr);
        cKF_SkeletonInfo_R_ct(&p->keyframe, k->skeleton, k->animation, &p->joint[0].x, &p->morph[0].x);
        cKF_SkeletonInfo_R_init_standard_repeat(&p->keyframe, k->animation, nullptr);
        // One play comes before the kind's ct, so the ct finds a valid pose and may still move the
        // current frame, as the clapper does.
        cKF_SkeletonInfo_R_play(&p->keyframe);
        p->keyframe.frame_ctrl.speed = 0.5f;
        ct(p);
    }
    // One frame of the manager: its step of the key animation, then mv.
    void room_step(Ftr_record* p) {
        // The animation moves before the kind's step, so a sound tied to a frame is tested against
        // the frame just reached.
        cKF_SkeletonInfo_R_play(&p->keyframe);
        // Set again on every step, so a speed the kind chose itself lasts for one play at the
        // most.
        p->keyframe.frame_ctrl.speed = 0.5f;
        step(p);
    }
    // Returns only the records this draw adds to the given buffer. The first word is cut to 32
    // bits, while the second stays whole because it can hold a host address.
    std::vector<std::pair<u32, u64>> draw(Ftr_record* p, THA_GA* buf) {
        const Gfx* start = THA_GA_getHeadPtr(buf);
        func(p->name)->dw(p, room_actor_, play(), bank_);
        std::vector<std::pair<u32, u64>> out;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(buf); g++) out.push_back({(u32)g->w0, g->w1});
        return out;
    }
};

}  // namespace

TEST_F(RoomAnimated, CrackerPopsOnExactlyFrames8And24OfEachLoop) {
    KindSkeleton skel(&cKF_bs_r_int_baf_cracker, &cKF_ba_r_int_baf_cracker, 30);
    Ftr_record p = piece(260);
    room_ct(&p);
    std::vector<f32> at;
    // Frames 1 to 30 at half a frame a step take 58 steps, so this is two loops and each sound
    // frame comes up twice. Halves are exact in a float, so 8.0 and 24.0 are met exactly.
    for (s32 i = 0; i < 2 * 58; i++) {
        const size_t before = sounds().size();
        room_step(&p);
        if (sounds().size() != before) at.push_back(p.keyframe.frame_ctrl.current);
    }
    EXPECT_EQ(at, (std::vector<f32>{8.0f, 24.0f, 8.0f, 24.0f}));
    EXPECT_EQ(sounds()[0].num, 33068);
    // Not while it is being placed or removed.
    sounds().clear();
    p.state = 13;
    // Sixty steps are more than one loop, so both sound frames pass while the piece stays silent.
    for (s32 i = 0; i < 60; i++) room_step(&p);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(RoomAnimated, ClappersStartAtTheirOwnFramesAndClackOnFrame20) {
    KindSkeleton skel(&cKF_bs_r_int_baf_sisiodosi, &cKF_ba_r_int_baf_sisiodosi, 120);
    // The start frame differs from build to build, so the test checks its range and its spread
    // over 40 builds, not a fixed value.
    std::set<f32> starts;
    for (s32 i = 0; i < 40; i++) {
        Ftr_record p = piece(248);
        room_ct(&p);
        const f32 f = p.keyframe.frame_ctrl.current;
        EXPECT_GE(f, 1.0f);
        EXPECT_LE(f, 119.0f);
        // A whole start frame matters: half steps from it land exactly on frame 20, where the
        // clack is.
        EXPECT_EQ(f, (f32)(s32)f);
        starts.insert(f);
    }
    EXPECT_GT(starts.size(), 10u);
    Ftr_record p = piece(248);
    room_ct(&p);
    p.keyframe.frame_ctrl.current = 18.0f;
    for (s32 i = 0; i < 3; i++) room_step(&p);  // 18.5, 19.0, 19.5
    EXPECT_TRUE(sounds().empty());
    room_step(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{24}));
    // A loop of 119 frames takes 238 steps, so 300 more steps pass frame 20 once again and stop
    // short of a third time.
    for (s32 i = 0; i < 300; i++) room_step(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{24, 24}));
}

TEST_F(RoomAnimated, BathTubSteamsOnItsTimerAndNotWhileQuiet) {
    Ftr_record p = piece(340);
    // A timer already below zero makes the first step puff at once and draw a new wait of 20 to
    // 39.
    p.work0 = -1;
    step(&p);
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_EQ(effects()[0].kind, 114);
    EXPECT_EQ(effects()[0].pos.y, p.position.y + 18.0f);
    EXPECT_EQ(effects()[0].arg0, 60);
    EXPECT_EQ(effects()[0].angle, 0);
    EXPECT_GE(p.work0, 20);
    EXPECT_LE(p.work0, 39);
    const s16 timer = p.work0;
    step(&p);
    EXPECT_EQ(p.work0, timer - 1);
    // In these states the timer is frozen as well as the steam: -1 does not fire and 5 does not
    // count down.
    for (s16 quiet : {12, 13, 14, 15}) {
        p.state = quiet;
        p.work0 = -1;
        step(&p);
        EXPECT_EQ(p.work0, -1) << quiet;
        p.work0 = 5;
        step(&p);
        EXPECT_EQ(p.work0, 5) << quiet;
    }
    EXPECT_EQ(effects().size(), 1u);
    // The next puff comes when the timer has run below zero.
    p.state = 0;
    // Zero is not yet due. The first step only takes the timer below zero, and the second one
    // puffs.
    p.work0 = 0;
    step(&p);
    EXPECT_EQ(effects().size(), 1u);
    step(&p);
    EXPECT_EQ(effects().size(), 2u);
}

TEST_F(RoomAnimated, PawnDrawsItsTopFacingTheCameraInsteadOfJoint1) {
    KindSkeleton skel(&cKF_bs_r_int_tix_pawnB, &cKF_ba_r_int_tix_pawnB, 20);
    Ftr_record p = piece(958);
    ct(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.5f);
    // The ct plays one half step from frame 1. The plain step then reaches 2.0 without the room's
    // play, so this piece drives its own animation.
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
    step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 2.0f);
    const auto cmds = draw(&p, opa());
    s32 tops = 0, joint1 = 0;
    for (size_t i = 0; i < cmds.size(); i++) {
        if (cmds[i] == std::make_pair(0xDE000000u, gfx_addr(int_tix_pawnB_top_model))) {
            tops++;
            ASSERT_GT(i, 0u);
            // The top's own matrix must come directly before its list; otherwise it would be drawn
            // with whatever matrix was loaded last.
            EXPECT_EQ(cmds[i - 1].first, 0xDA380003u);
        }
        // The skeleton's own list for joint 1 must not appear, or the piece would show two tops.
        if (cmds[i].second == gfx_addr(&skel.lists[1])) joint1++;
    }
    EXPECT_EQ(tops, 1);
    EXPECT_EQ(joint1, 0);
    EXPECT_NE(func(957), nullptr);
}

TEST_F(RoomAnimated, SwordSyncsThenSetsItsHighlightBeforeItsList) {
    Ftr_record p = piece(112);
    const auto cmds = draw(&p, opa());
    ASSERT_GE(cmds.size(), 2u);
    // The pipe sync has to be the first record, ahead of the colour change, so that drawing still
    // under way keeps the old colour.
    EXPECT_EQ(cmds.front(), std::make_pair(0xE7000000u, (u64)0));
    EXPECT_EQ(cmds.back(), std::make_pair(0xDE000000u, gfx_addr(int_sword_evw_model)));
}

TEST_F(RoomAnimated, ChestsOpenThroughTheRoomsMoveOnlyWhileItIsPublished) {
    KindSkeleton skel(&cKF_bs_r_int_rul_jpn_sai01, &cKF_ba_r_int_rul_jpn_sai01, 10);
    open_calls().clear();
    // Put into the room's clip before the piece steps, because the piece reaches the move through
    // the published clip.
    room_actor_->clip.open_close_common_move = rec_open_close;
    Ftr_record p = piece(33);
    ct(&p);
    // Built closed: one step played from frame 1, then held.
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
    step(&p);
    ASSERT_EQ(open_calls().size(), 1u);
    EXPECT_EQ(open_calls()[0].piece, &p);
    EXPECT_EQ(open_calls()[0].closed, 1.0f);
    // The closed and open ends are the first and last frames of the ten-frame animation.
    EXPECT_EQ(open_calls()[0].open, 10.0f);
    void* clip = CLIP(aMR_CLIP_SLOT);
    // With the slot empty the step must do without the move. The clip goes back before the check,
    // so a failure there does not leave the room unpublished for the teardown.
    CLIP(aMR_CLIP_SLOT) = nullptr;
    step(&p);
    CLIP(aMR_CLIP_SLOT) = clip;
    EXPECT_EQ(open_calls().size(), 1u);
    EXPECT_NE(func(32), nullptr);
}

TEST_F(RoomAnimated, DrawOnlyPiecesCallTheirListsInOrder) {
    const struct {
        u16 index;
        std::vector<Gfx*> lists;
    } cases[] = {
        {1061, {int_rul_k_tanabata01_body_model}},
        {330, {int_baf_araiba_onT_model}},
        {272,
         {int_baf_jihanki02_on_model, int_baf_jihanki02_off_model, int_baf_jihanki02_onT_model,
          int_baf_jihanki02_offT_model}},
        {943,
         {int_baf_musya_hako_on_model, int_baf_musya_atama_on_model, int_baf_musya_tare_onT_model,
          int_baf_musya_dou_onT_model, int_baf_musya_atama_onT_model}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Ftr_record p = piece(c.index);
        const auto cmds = draw(&p, opa());
        ASSERT_GE(cmds.size(), c.lists.size() + 1);
        // Counted from the end, so the lists must be the last records, with the matrix directly
        // before them. Index 272 has four lists and five records, which puts its first list at 1;
        // the wash stand's extra preset moves its own to 2.
        const size_t first = cmds.size() - c.lists.size();
        EXPECT_EQ(cmds[first - 1].first, 0xDA380003u);
        // The wash stand sets its lit preset before the matrix.
        EXPECT_EQ(first, c.index == 330 ? 2u : 1u);
        for (size_t i = 0; i < c.lists.size(); i++)
            EXPECT_EQ(cmds[first + i], std::make_pair(0xDE000000u, gfx_addr(c.lists[i]))) << i;
    }
}
