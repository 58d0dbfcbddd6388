// Instruments: each melody kind's instrument and the restart at every
// press, the metronome's ticks, stop and rest frames, and the gong's one
// swing per touch and its flash before one wallpaper.
#include "kind_rig.h"
#include "player_records/m_room_type.h"
#include "pi_test.h"

extern cKF_Skeleton_R cKF_bs_r_int_mep_metro;
extern cKF_Animation_R cKF_ba_r_int_mep_metro;
extern cKF_Skeleton_R cKF_bs_r_int_tix_gong;
extern cKF_Animation_R cKF_ba_r_int_tix_gong;

using namespace room_test;

namespace {

class RoomInstruments : public KindRig {
protected:
    std::vector<s32> inst_starts() {
        std::vector<s32> out;
        for (const KindCall& c : kind_script().calls)
            if (c.what == "inst") out.push_back(c.a);
        return out;
    }
    s32 inst_pos_calls() {
        s32 n = 0;
        for (const KindCall& c : kind_script().calls) n += c.what == "inst_pos";
        return n;
    }
};

}  // namespace

TEST_F(RoomInstruments, EveryMelodyKindPlaysItsInstrumentAtEachPressInAnyState) {
    const struct {
        u16 index;
        s32 instrument;
    } cases[] = {{54, 0},   {55, 1},   {56, 2},   {192, 3},  {90, 4},  {114, 5},  {115, 6},  {125, 7},   {291, 8},
                 {925, 8},  {289, 9},  {290, 10}, {288, 11}, {207, 12}, {83, 13}, {116, 14}, {1155, 15}, {1293, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        clear_records();
        Ftr_record p = piece(c.index, 1);
        step(&p);  // untouched: the voice only follows the piece
        EXPECT_TRUE(inst_starts().empty());
        touch(&p);  // switched off: the press still plays
        p.state = 13;
        touch(&p);  // being born: the press still plays
        EXPECT_EQ(inst_starts(), (std::vector<s32>{c.instrument, c.instrument}));
        EXPECT_EQ(inst_pos_calls(), 3);
        for (const KindCall& call : kind_script().calls) EXPECT_EQ(call.id, key(&p));
    }
}

TEST_F(RoomInstruments, MelodyKindsStaySilentWithoutARoomManager) {
    Ftr_record p = piece(54, 1);
    p.switch_changed = 1;
    destroy_room();
    aMR_profile_part_table[54].func->mv(&p, nullptr, play(), bank_);
    EXPECT_TRUE(kind_script().calls.empty());
}

TEST_F(RoomInstruments, MetronomeTicksTwiceALoopAndComesToRestOnlyOnItsRestFrames) {
    KindSkeleton skel(&cKF_bs_r_int_mep_metro, &cKF_ba_r_int_mep_metro, 70);
    Ftr_record p = piece(247, 1);
    ct(&p);
    EXPECT_EQ(p.work1, 0);
    // Frames run in halves from 16.5; ticks on 30 and 60 only.
    std::vector<f32> ticks;
    for (s32 i = 0; i < 100; i++) {
        const f32 f = p.keyframe.frame_ctrl.current;
        const size_t before = sounds().size();
        step(&p);
        if (sounds().size() > before) ticks.push_back(f);
    }
    EXPECT_EQ(ticks, (std::vector<f32>{30.0f, 60.0f}));
    EXPECT_EQ(sound_nums(), (std::vector<u16>{25, 25}));
    // Touched at frame 66.5: it swings on through the loop's wrap, passes
    // 30 without a tick and rests on 47; a second touch while it stops is
    // ignored.
    ASSERT_EQ(p.keyframe.frame_ctrl.current, 66.5f);
    sounds().clear();
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{23}));
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{23}));
    sounds().clear();
    for (s32 i = 0; i < 200 && p.work1 == 0; i++) step(&p);
    EXPECT_EQ(p.work1, 1);
    EXPECT_EQ(p.switch_on, 0);
    const f32 rest = p.keyframe.frame_ctrl.current;
    EXPECT_TRUE(rest == 17.0f || rest == 47.0f) << rest;
    EXPECT_TRUE(sounds().empty());
    for (s32 i = 0; i < 50; i++) step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, rest);
    EXPECT_TRUE(sounds().empty());
    // Touched while standing: it runs again.
    touch(&p);
    EXPECT_EQ(sound_nums(), (std::vector<u16>{22}));
    EXPECT_EQ(p.switch_on, 1);
    EXPECT_EQ(p.work1, 0);
    step(&p);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, rest + 1.0f);
}

TEST_F(RoomInstruments, MetronomeStopsOnTheFirstRestFrameItReachesAndASavedOffOneStandsStill) {
    KindSkeleton skel(&cKF_bs_r_int_mep_metro, &cKF_ba_r_int_mep_metro, 70);
    Ftr_record p = piece(247, 1);
    ct(&p);
    touch(&p);  // frame 16.5: the next rest frame is 17
    step(&p);
    EXPECT_EQ(p.work1, 1);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 17.0f);

    sounds().clear();
    Ftr_record off = piece(247, 0);
    ct(&off);
    EXPECT_EQ(off.work1, 1);
    const f32 start = off.keyframe.frame_ctrl.current;
    for (s32 i = 0; i < 40; i++) step(&off);
    EXPECT_EQ(off.keyframe.frame_ctrl.current, start);
    EXPECT_TRUE(sounds().empty());
    // A quiet piece swings but neither clicks nor ticks.
    off.state = 12;
    touch(&off);
    for (s32 i = 0; i < 40; i++) step(&off);
    EXPECT_NE(off.keyframe.frame_ctrl.current, start);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(RoomInstruments, GongSwingsOncePerTouchAndFlashesOnlyBeforeWallpaper65) {
    KindSkeleton skel(&cKF_bs_r_int_tix_gong, &cKF_ba_r_int_tix_gong, 10);
    const struct {
        s32 wall;
        s16 state;
        std::vector<u16> sounds;
        std::vector<u16> sys;
        std::vector<s32> effects;
    } cases[] = {
        {65, 0, {372}, {33150}, {121}},
        {64, 0, {372}, {}, {}},
        {66, 0, {372}, {}, {}},
        {65, 13, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wall);
        room_->wallpaper = (u8)c.wall;
        ASSERT_EQ(mRmTp_GetWallIdx(), c.wall);
        clear_records();
        Ftr_record p = piece(1278, 1);
        ct(&p);
        // The built gong swings once, a frame per game frame, and a touch
        // meanwhile is ignored.
        s32 frames = 0;
        while (frames < 40 && p.keyframe.frame_ctrl.current < 10.0f) {
            if (frames == 3) {
                touch(&p);
            } else {
                step(&p);
            }
            frames++;
        }
        EXPECT_EQ(frames, 9);
        EXPECT_TRUE(sounds().empty());
        step(&p);
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 10.0f);
        p.state = c.state;
        touch(&p);
        EXPECT_EQ(sound_nums(), c.sounds);
        EXPECT_EQ(kind_script().sys, c.sys);
        EXPECT_EQ(effect_kinds(), c.effects);
        if (!c.effects.empty()) {
            EXPECT_EQ(effects()[0].pos.x, p.position.x);
        }
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 1.5f);
        step(&p);
        EXPECT_EQ(p.keyframe.frame_ctrl.current, 2.5f);
    }
}
