// Switch and touch pieces: the two-pose doll and pot (the pot's fire kept
// over two rebuilds, its steam and its touch lock), the fan's spin, the
// nodding figure, the compass needle's swing, the stream's fade, the mouth
// figure's surprise and rumble, the piggy bank's wallet, the waste bin's
// sound track, the eye dolls and the balloons.
#include "kind_rig.h"
#include "player_records/m_private_types.h"
#include "services/m_vibctl.h"
#include "graphics/m_rcp.h"
#include "pi_test.h"

#include <array>

// Runs single furniture pieces frame by frame and checks how they answer a touch, mostly through
// the record's work fields, its animation frame and the sounds. KindRig supplies the record, the
// callbacks and the room; the fixture here adds recorders for rumble and looping sounds and a
// wallet. touch() is itself a whole frame with the switch signal set, so it advances animations
// and timers just as step() does, and the frame counts below include it. Loop sounds pile up until
// a test clears them.
extern cKF_Skeleton_R cKF_bs_r_int_rul_jny_rosia01;
extern cKF_Animation_R cKF_ba_r_int_rul_jny_rosia01;
extern cKF_Skeleton_R cKF_bs_r_int_tix_nabe;
extern cKF_Animation_R cKF_ba_r_int_tix_nabe;
extern cKF_Skeleton_R cKF_bs_r_int_tix_fan01;
extern cKF_Animation_R cKF_ba_r_int_tix_fan01;
extern cKF_Skeleton_R cKF_bs_r_int_rul_jny_hariko01;
extern cKF_Animation_R cKF_ba_r_int_rul_jny_hariko01;
extern cKF_Skeleton_R cKF_bs_r_int_baf_gomi04;
extern cKF_Animation_R cKF_ba_r_int_baf_gomi04;
extern cKF_Skeleton_R cKF_bs_r_int_tix_balloon3;
extern cKF_Animation_R cKF_ba_r_int_tix_balloon3;
extern u8 int_tix_darumaM_eye1_TA_tex_txt[512];
extern u8 int_tix_darumaM_eye2_TA_tex_txt[512];
extern Gfx int_tix_darumaM_5_model[128];

using namespace room_test;

namespace {

std::vector<std::array<s32, 7>>& rumbles() {
    static std::vector<std::array<s32, 7>> v;
    return v;
}
// The float argument is dropped, so a test can compare the seven integers only.
void rec_rumble(s32 a, s32 b, s32 c, s32 d, s32 e, s32 f, s32 g, f32) { rumbles().push_back({a, b, c, d, e, f, g}); }

struct LoopSound {
    s32 key;
    u8 num;
};
std::vector<LoopSound>& touch_loops() {
    static std::vector<LoopSound> v;
    return v;
}
void rec_touch_loop(s32 key, u8 num, const xyz_t*) { touch_loops().push_back({key, num}); }

class RoomTouch : public KindRig {
protected:
    void SetUp() override {
        KindRig::SetUp();
        rumbles().clear();
        touch_loops().clear();
        aMR_rumble = rec_rumble;
        aMR_sound_pos = rec_touch_loop;
        std::memset(&wallet_, 0, sizeof(wallet_));
    }
    void TearDown() override {
        aMR_rumble = mVibctl_entry;
        aMR_sound_pos = sAdo_OngenPos;
        // now_private may point at wallet_, a member that dies with the fixture, so it must not
        // stay set.
        common_data.now_private = nullptr;
        KindRig::TearDown();
    }
    std::vector<u8> loop_nums() {
        std::vector<u8> out;
        for (const LoopSound& l : touch_loops()) out.push_back(l.num);
        return out;
    }
    Private_info wallet_;
};

}  // namespace

TEST_F(RoomTouch, NestingDollMovesToTheOtherPoseOncePerRestingTouchAndKeepsItOverTheRoom) {
    KindSkeleton skel(&cKF_bs_r_int_rul_jny_rosia01, &cKF_ba_r_int_rul_jny_rosia01, 46);
    Ftr_record p = piece(1022, 1);
    ct(&p);
    EXPECT_EQ(p.work0, 1);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.0f);
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{122}));
    // work0 names the pose being moved to and turns over at the touch, long before the animation
    // arrives there.
    EXPECT_EQ(p.work0, 0);
    touch(&p);  // moving: ignored
    EXPECT_EQ(sound_nums(), (std::vector<u16>{122}));
    for (s32 i = 0; i < 100; i++) step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 46.0f);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
    // dt saves work0 as the switch. The 0 is all that the second record receives, and it is enough
    // to build the doll at frame 46.
    dt(&p);
    EXPECT_EQ(p.switch_on, 0);
    Ftr_record again = piece(1022, p.switch_on);
    ct(&again);
    EXPECT_EQ(again.work0, 0);
    EXPECT_EQ(again.keyframe.frame_ctrl.current, 46.0f);
    // Back to frame 1 at the next touch.
    touch(&again);
    for (s32 i = 0; i < 100; i++) step(&again);
    EXPECT_EQ(again.keyframe.frame_ctrl.current, 1.0f);
    EXPECT_EQ(again.work0, 1);
}

TEST_F(RoomTouch, PotKeepsItsFireOverTwoRebuilds) {
    KindSkeleton skel(&cKF_bs_r_int_tix_nabe, &cKF_ba_r_int_tix_nabe, 8);
    for (u8 lit : {1, 0}) {
        SCOPED_TRACE(lit);
        Ftr_record p = piece(1143, lit);
        // Three visits make two rebuilds. Only switch_on passes from one record to the next, so a
        // dt that saved the wrong value would show up at the following ct.
        for (s32 visit = 0; visit < 3; visit++) {
            ct(&p);
            EXPECT_EQ(p.work0, lit);
            EXPECT_EQ(p.work1, lit);
            EXPECT_EQ(p.keyframe.frame_ctrl.current, lit ? 1.0f : 8.0f);
            for (s32 i = 0; i < 3; i++) step(&p);
            dt(&p);
            Ftr_record next = piece(1143, p.switch_on);
            p = next;
        }
    }
}

TEST_F(RoomTouch, LitPotSteamsAndRefusesTouchesFor19Frames) {
    KindSkeleton skel(&cKF_bs_r_int_tix_nabe, &cKF_ba_r_int_tix_nabe, 8);
    Ftr_record p = piece(1143, 1);
    ct(&p);
    // A negative wait makes the steam due in the next frame; once it is out, work2 holds a new
    // wait of 10 to 30.
    p.work2 = -1;
    step(&p);
    ASSERT_EQ(effect_kinds(), (std::vector<s32>{113}));
    EXPECT_EQ(effects()[0].pos.y, p.position.y + 18.0f);
    EXPECT_EQ(effects()[0].arg0, 6);
    EXPECT_GE(p.work2, 10);
    EXPECT_LE(p.work2, 30);
    EXPECT_EQ(loop_nums(), (std::vector<u8>{80}));
    // Put out: sound 22, the flame shown until the lock ends.
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{22}));
    EXPECT_EQ(p.work0, 0);
    // work0 is the switch state and work1 the flame shown. They part here, as the fire is already
    // out but still drawn.
    EXPECT_EQ(p.work1, 1);
    // Runs 18 frames after the touch. With the touch's own frame that makes the 19 locked ones:
    // the touch at k == 18 is refused and the one right after the loop is taken.
    for (s32 k = 1; k < 19; k++) {
        if (k == 18) {
            touch(&p);  // the animation has ended, the lock has not
        } else {
            step(&p);
        }
    }
    EXPECT_EQ(sound_nums(), (std::vector<u16>{22}));
    EXPECT_EQ(p.work0, 0);
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{22, 23}));
    EXPECT_EQ(p.work0, 1);
    // Quiet pieces neither boil nor steam.
    clear_records();
    touch_loops().clear();
    p.state = 12;
    p.work2 = -1;
    // 40 frames outlast the longest wait of 30, so steam that was merely delayed would still be
    // caught.
    for (s32 i = 0; i < 40; i++) step(&p);
    EXPECT_TRUE(effects().empty());
    EXPECT_TRUE(touch_loops().empty());
}

TEST_F(RoomTouch, FanSpinsUpAndDownAndTurnsItsBladesOnlyWhileMoving) {
    KindSkeleton skel(&cKF_bs_r_int_tix_fan01, &cKF_ba_r_int_tix_fan01, 20);
    Ftr_record p = piece(34, 0);
    ct(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    for (s32 i = 0; i < 5; i++) step(&p);
    // While the fan stands still, neither the picture nor the hum may start by itself.
    EXPECT_EQ(p.tex_anime_frame, 0);
    EXPECT_TRUE(touch_loops().empty());
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{22}));
    // From rest, the first frame gains 0.5 * 0.02532059, about 0.0127, so the speed eases in and
    // does not jump to 0.5.
    EXPECT_FLOAT_EQ(p.fwork0, 0.5f * 0.02532059f);
    f32 last = p.fwork0;
    for (s32 i = 0; i < 600; i++) {
        step(&p);
        // The speed may level off but must not dip on its way up, and the exact 0.5 after the loop
        // shows that it arrives instead of only coming close.
        ASSERT_GE(p.fwork0, last);
        last = p.fwork0;
    }
    EXPECT_EQ(p.fwork0, 0.5f);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.5f);
    // At full speed the picture turns every frame, 0..5 round.
    const s16 before = p.tex_anime_frame;
    step(&p);
    // The picture wraps after 5: from 5 the next is (5 + 1) % 6 = 0.
    EXPECT_EQ(p.tex_anime_frame, (before + 1) % 6);
    for (s32 i = 0; i < 6; i++) {
        step(&p);
        ASSERT_GE(p.tex_anime_frame, 0);
        ASSERT_LE(p.tex_anime_frame, 5);
    }
    sounds().clear();
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{23}));
    for (s32 i = 0; i < 1000; i++) step(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    // Cleared only after the blades have stopped, because the frames of slowing down may still
    // have hummed.
    touch_loops().clear();
    const s16 still = p.tex_anime_frame;
    for (s32 i = 0; i < 10; i++) step(&p);
    EXPECT_EQ(p.tex_anime_frame, still);
    EXPECT_TRUE(touch_loops().empty());
}

TEST_F(RoomTouch, NoddingFigureNodsHalfAFrameAPerFrameAndIgnoresTouchesMeanwhile) {
    KindSkeleton skel(&cKF_bs_r_int_rul_jny_hariko01, &cKF_ba_r_int_rul_jny_hariko01, 5);
    Ftr_record p = piece(1025);
    ct(&p);
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{123}));
    step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{123}));
    // The refused touch neither restarts the nod nor holds it up: its frame takes the pose from
    // 1.5 to 2.0 like any other.
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 2.0f);
    for (s32 i = 0; i < 20; i++) step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 5.0f);
    p.state = 13;
    touch(&p);  // quiet: it nods without a sound
    EXPECT_EQ(sound_nums(), (std::vector<u16>{123}));
    // The speed field reads 0.25 although the nod above covered 0.5 in one frame, so the field is
    // not the distance moved per frame.
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.25f);
}

TEST_F(RoomTouch, CompassSwingsAfterEightFramesOfATurnAndSettles) {
    Ftr_record p = piece(1065);
    ct(&p);
    p.state = 9;
    // Seven frames are one short of the swing; the next step() is the eighth and sets it off.
    for (s32 i = 0; i < 7; i++) step(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    step(&p);
    // The needle is thrown to -45 and takes its first 0.2 back in the same frame, which leaves
    // -44.8. State 11 below gives the mirror image, 44.8.
    EXPECT_FLOAT_EQ(p.fwork0, -45.0f + 0.2f);
    EXPECT_EQ(p.work2, 800);
    p.state = 0;
    for (s32 i = 0; i < 300; i++) step(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    EXPECT_EQ(p.work2, 0);
    // A turn's count starts in the wait before it.
    p.state = 11;
    // Eight frames of state 11 alone do nothing. One frame of state 10 has to come first, and then
    // the same eight frames end in a swing.
    for (s32 i = 0; i < 8; i++) step(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    p.state = 10;
    step(&p);
    p.state = 11;
    for (s32 i = 0; i < 8; i++) step(&p);
    EXPECT_FLOAT_EQ(p.fwork0, 45.0f - 0.2f);
}

TEST_F(RoomTouch, StreamFadesBySixAndTakesTouchesOnlyWhenStill) {
    Ftr_record p = piece(1034, 0);
    ct(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    touch(&p);
    EXPECT_EQ(p.work0, 1);
    step(&p);
    EXPECT_EQ(p.fwork0, 6.0f);
    touch(&p);  // fading: no change
    EXPECT_EQ(p.work0, 1);
    // The touch is refused but its frame still fades, from 6 to 12. The touch that switched the
    // stream on had left the value at 0.
    EXPECT_EQ(p.fwork0, 12.0f);
    for (s32 i = 0; i < 60; i++) step(&p);
    // From 12, 60 frames of 6 would give 372, so the value is held at 255. Being at rest there is
    // what lets the next touch through.
    EXPECT_EQ(p.fwork0, 255.0f);
    EXPECT_FALSE(touch_loops().empty());
    EXPECT_EQ(touch_loops()[0].num, 75);
    touch(&p);
    EXPECT_EQ(p.work0, 0);
    touch_loops().clear();
    step(&p);
    EXPECT_EQ(p.fwork0, 249.0f);
    // The loop sound stops with the switch, although the stream is still nearly opaque at 249.
    EXPECT_TRUE(touch_loops().empty());
}

TEST_F(RoomTouch, MouthFigureStartlesThePlayerAndRumblesOnce) {
    Actor* pl = player(100.0f, 100.0f, 0x1234);
    ASSERT_NE(pl, nullptr);
    Ftr_record p = piece(1030);
    ct(&p);
    room_actor_->surprise = 0;
    touch(&p);
    EXPECT_EQ(room_actor_->surprise, 1);
    // The kind handed to the player's surprise is the value given to player() above, so the player
    // has to exist before the touch.
    EXPECT_EQ(room_actor_->surprise_kind, 0x1234);
    EXPECT_EQ(p.work0, 50);
    s32 active = 0;
    for (s32 i = 0; i < 60; i++) {
        // Counted before the frame runs, so the first count is the state the touch itself left.
        // With the timer at 50 this gives 51, and the touch at i == 10 does not lengthen it.
        if (p.work1 == 1) active++;
        if (i == 10) {
            touch(&p);  // ignored while active
        } else {
            step(&p);
        }
    }
    EXPECT_EQ(active, 51);
    // Exactly one record, so neither the later frames nor the refused touch rumble again.
    EXPECT_EQ(rumbles(), (std::vector<std::array<s32, 7>>{{100, 1, 1, 13, 0, 7, 7}}));
}

TEST_F(RoomTouch, PiggyBankTakesOneBellOnlyFromAFullWallet) {
    Ftr_record p = piece(1019);
    // With now_private null the touch must end without a sound and without reading a wallet.
    touch(&p);  // no player record
    EXPECT_TRUE(sounds().empty());
    common_data.now_private = &wallet_;
    wallet_.money = 2;
    touch(&p);
    touch(&p);
    touch(&p);
    // Two bells and three touches: the third finds 0 and takes nothing. The amount is unsigned, so
    // one more subtraction would wrap to a huge sum.
    EXPECT_EQ(wallet_.money, 0u);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{124, 124}));
    // A frame without a touch takes nothing and makes no sound.
    step(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{124, 124}));
}

TEST_F(RoomTouch, WasteBinSoundsEachTrackFrameInBothOfItsFrames) {
    KindSkeleton skel(&cKF_bs_r_int_baf_gomi04, &cKF_ba_r_int_baf_gomi04, 140);
    Ftr_record p = piece(287);
    ct(&p);
    touch(&p);
    // The run ends when work0 drops to 0; the 400 is only a guard against a loop that never ends.
    for (s32 i = 0; i < 400 && p.work0 == 1; i++) step(&p);
    EXPECT_EQ(p.work0, 0);
    // Nine sounds in track order, each twice, because the animation spends two game frames on each
    // of these track frames.
    EXPECT_EQ(sound_nums(), (std::vector<u16>{1061, 1061, 1027, 1027, 1028, 1028, 1029, 1029, 1030, 1030, 1031, 1031,
                                              1032, 1032, 1033, 1033, 1034, 1034}));
    sounds().clear();
    for (s32 i = 0; i < 20; i++) step(&p);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(RoomTouch, EyeDollShowsItsSecondEyeWhileSwitchedOn) {
    for (u8 on : {0, 1}) {
        Ftr_record p = piece(255, on);
        const Gfx* start = THA_GA_getHeadPtr(opa());
        func(255)->dw(&p, room_actor_, play(), bank_);
        std::vector<std::pair<u32, u64>> cmds;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(opa()); g++) cmds.push_back({(u32)g->w0, g->w1});
        ASSERT_EQ(cmds.size(), 3u);
        EXPECT_EQ(cmds[0].first, 0xDA380003u);
        // The model list is the same for both dolls. Only the texture address in the segment
        // command changes with the switch.
        EXPECT_EQ(cmds[1], (std::pair<u32, u64>{0xDB060020, gfx_addr(on ? int_tix_darumaM_eye2_TA_tex_txt
                                                                      : int_tix_darumaM_eye1_TA_tex_txt)}));
        EXPECT_EQ(cmds[2], (std::pair<u32, u64>{0xDE000000, gfx_addr(int_tix_darumaM_5_model)}));
    }
}

TEST_F(RoomTouch, BalloonsSpeedUpTo125BeforeSettlingBack) {
    KindSkeleton skel(&cKF_bs_r_int_tix_balloon3, &cKF_ba_r_int_tix_balloon3, 30);
    Ftr_record p = piece(1038);
    ct(&p);
    EXPECT_EQ(p.keyframe.animation, &cKF_ba_r_int_tix_balloon3);
    for (s32 i = 0; i < 100; i++) step(&p);
    EXPECT_FLOAT_EQ(p.fwork0, 0.5f);
    touch(&p);
    for (s32 i = 0; i < 30; i++) step(&p);
    // A touch during the speeding up must neither turn it round nor add to it, so the peak stays
    // at 1.25.
    touch(&p);  // still speeding up: goes on
    f32 top = 0.0f;
    for (s32 i = 0; i < 200; i++) {
        step(&p);
        top = std::max(top, p.fwork0);
    }
    EXPECT_FLOAT_EQ(top, 1.25f);
    // fwork1 is the speed aimed for. It is back at 0.5 once the peak has passed, and fwork0
    // follows it down.
    EXPECT_EQ(p.fwork1, 0.5f);
    for (s32 i = 0; i < 200; i++) step(&p);
    EXPECT_FLOAT_EQ(p.fwork0, 0.5f);
    // The animation runs at fwork0, so the two must agree when the balloons have settled.
    EXPECT_EQ(p.keyframe.frame_ctrl.speed, p.fwork0);
}

TEST_F(RoomTouch, StreamDrawsItsScrollAndFadedColourInTheTranslucentList) {
    THA_GA* xlu = gfx_buf_translucent(play()->game.graph);
    for (s16 made : {1, 0}) {
        SCOPED_TRACE(made);
        Ftr_record p = piece(1034, 1);
        p.made = made;
        p.fwork0 = 100.7f;
        // The two counters differ on purpose: made 1 takes the 3 from play and made 0 the 5 from
        // game, so a mix-up shows in the scroll.
        play()->frame_counter = 3;
        play()->game.frame_counter = 5;
        const u32 frame = made == 1 ? 3 : 5;
        // A made piece uses its fade value cut to a whole number, 100.7 to 100; otherwise the
        // stream is drawn fully opaque.
        const u32 alpha = made == 1 ? 100 : 255;
        const Gfx* start = THA_GA_getHeadPtr(xlu);
        func(1034)->dw(&p, room_actor_, play(), bank_);
        std::vector<Gfx> cmds;
        for (const Gfx* g = start; g < THA_GA_getHeadPtr(xlu); g++) cmds.push_back(*g);
        ASSERT_EQ(cmds.size(), 4u);
        EXPECT_EQ((u32)cmds[0].w0, 0xDA380003u);
        EXPECT_EQ((u32)cmds[1].w0, 0xFA0000FFu);
        // The alpha fills the low byte: 100 gives 0x78A0FF64 and 255 gives 0x78A0FFFF.
        EXPECT_EQ(cmds[1].w1, (u64)(0x78A0FF00u | alpha));
        EXPECT_EQ((u32)cmds[2].w0, 0xDB060024u);
        // The scroll list: tile 0 runs 6 texels a frame, tile 1 stands.
        const Gfx* list = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(cmds[2].w1));
        // The offset is 6 * 3 = 18 for the made piece and 6 * 5 = 30 for the other.
        const Gfx* want = two_tex_scroll_selkor(play()->game.graph, 0, 0, (s32)(6 * frame), 32, 32, 1, 0, 0, 32, 32);
        for (s32 i = 0; i < 3; i++) {
            EXPECT_EQ(list[i].w0, want[i].w0) << i;
            EXPECT_EQ(list[i].w1, want[i].w1) << i;
        }
        const Gfx* other = two_tex_scroll_selkor(play()->game.graph, 0, 0, (s32)(6 * frame + 6), 32, 32, 1, 0, 0, 32,
                                                 32);
        // The list for one frame later must differ; otherwise the equal records above would prove
        // nothing about the scroll.
        EXPECT_NE(std::memcmp(list, other, 2 * sizeof(Gfx)), 0);
    }
}
