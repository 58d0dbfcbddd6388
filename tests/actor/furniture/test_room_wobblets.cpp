// Wobblets against a scripted rhythm counter: the dance frame of single,
// double and half time over two cycles, the resting pose when the voice is
// gone against the wait for its start, the start delays of loaded and placed
// figures, the step kept for the save, and figures switched off before and
// while they sing.
#include "kind_rig.h"
#include "pi_test.h"

extern cKF_Skeleton_R* const hnw_cKF_bs_r_table[128];
extern cKF_Animation_R* const hnw_cKF_ba_r_table[128];
extern cKF_Animation_R cKF_ba_r_int_hnw_off;

using namespace room_test;

namespace {

class RoomWobblets : public KindRig {
protected:
    // The figure's skeleton and dance at `frames`, and the resting pose.
    void skeletons(u16 index, s16 frames) {
        const s32 n = index - 364;
        // The old ones clear their objects as they go: before the new ones.
        dance_.reset();
        rest_.reset();
        dance_ = std::make_unique<KindSkeleton>(hnw_cKF_bs_r_table[n], hnw_cKF_ba_r_table[n], frames);
        rest_skeleton_ = {};
        rest_ = std::make_unique<KindSkeleton>(&rest_skeleton_, &cKF_ba_r_int_hnw_off, 9);
    }
    // A figure switched on and placed now, stepped until it sings.
    Ftr_record singing(u16 index) {
        Ftr_record p = piece(index, 1);
        p.work3 = 1;
        ct(&p);
        step(&p);
        step(&p);
        EXPECT_EQ(p.md_state, 2);
        return p;
    }
    std::vector<KindCall> calls(const char* what) {
        std::vector<KindCall> out;
        for (const KindCall& c : kind_script().calls)
            if (c.what == what) out.push_back(c);
        return out;
    }
    cKF_Skeleton_R rest_skeleton_{};
    std::unique_ptr<KindSkeleton> dance_, rest_;
};

}  // namespace

TEST_F(RoomWobblets, TheDanceFrameFollowsTheCounterInEachTempoOverTwoCycles) {
    const struct {
        u16 index;
        std::vector<f32> counter;
        std::vector<f32> frame;
    } cases[] = {
        // single: (129 - 1) c + 1
        {364, {0.25f, 0.75f, 0.125f, 0.5f}, {33.0f, 97.0f, 17.0f, 65.0f}},
        // double: the dance twice in a cycle
        {364 + 7, {0.25f, 0.75f, 0.125f, 0.5f}, {65.0f, 65.0f, 33.0f, 1.0f}},
        {364 + 89, {0.0f, 0.625f}, {1.0f, 33.0f}},
        // half: the first half of the dance, then after the wrap the second,
        // then after the next wrap the first again
        {364 + 121, {0.5f, 0.75f, 0.25f, 0.75f, 0.5f}, {33.0f, 49.0f, 81.0f, 113.0f, 33.0f}},
        {364 + 123, {0.0f, 0.0f}, {1.0f, 1.0f}},
        // neighbours of the special numbers keep single time
        {364 + 8, {0.25f}, {33.0f}},
        {364 + 120, {0.25f}, {33.0f}},
        {364 + 124, {0.25f}, {33.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        skeletons(c.index, 129);
        Ftr_record p = singing(c.index);
        for (size_t i = 0; i < c.counter.size(); i++) {
            kind_script().counter[key(&p)] = c.counter[i];
            step(&p);
            EXPECT_EQ(p.keyframe.animation, hnw_cKF_ba_r_table[c.index - 364]) << i;
            EXPECT_EQ(p.keyframe.frame_ctrl.current, c.frame[i]) << i;
            EXPECT_EQ(p.keyframe.frame_ctrl.end, 129.0f);
            EXPECT_EQ(p.keyframe.frame_ctrl.speed, 0.0f);
        }
    }
}

TEST_F(RoomWobblets, NoVoiceRestsWhileAWaitingVoiceHoldsTheFirstDanceFrame) {
    skeletons(364, 65);
    Ftr_record p = singing(364);
    // Waiting: the first dance frame, a short blend into the dance.
    kind_script().counter[key(&p)] = -1.5f;
    step(&p);
    EXPECT_EQ(p.keyframe.animation, hnw_cKF_ba_r_table[0]);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 0.0f);
    EXPECT_EQ(p.fwork0, 2.0f);
    // The blend eases out over two frames of dancing.
    kind_script().counter[key(&p)] = 0.5f;
    step(&p);
    EXPECT_EQ(p.fwork0, 1.0f);
    EXPECT_EQ(p.keyframe.frame_ctrl.current, 33.0f);
    step(&p);
    EXPECT_EQ(p.fwork0, 0.0f);
    // The voice gone: the resting pose.
    kind_script().counter[key(&p)] = -2.0f;
    step(&p);
    EXPECT_EQ(p.keyframe.animation, &cKF_ba_r_int_hnw_off);
    EXPECT_EQ(p.keyframe.frame_ctrl.end, 9.0f);
    EXPECT_EQ(p.fwork0, 4.0f);
    EXPECT_EQ(p.md_state, 2);
    // Just below -2 is still a wait.
    kind_script().counter[key(&p)] = -1.999f;
    step(&p);
    EXPECT_EQ(p.keyframe.animation, hnw_cKF_ba_r_table[0]);
}

TEST_F(RoomWobblets, LoadedFiguresWaitFiveFramesPlacedOnesStartAtOnceWithTheirStep) {
    const struct {
        s16 placed;
        u8 step;
        size_t start_call;
    } cases[] = {{0, 7, 5}, {1, 7, 2}, {0, 255, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placed);
        skeletons(400, 33);
        clear_records();
        Ftr_record p = piece(400, 1);
        p.work3 = c.placed;
        p.wobblet_step = c.step;
        ct(&p);
        size_t started = 0;
        for (size_t i = 1; i <= 8 && started == 0; i++) {
            step(&p);
            if (!calls("start").empty()) started = i;
        }
        EXPECT_EQ(started, c.start_call);
        EXPECT_EQ(calls("start"), (std::vector<KindCall>{{"start", key(&p), 400 - 364 + 1, (s8)c.step}}));
    }
}

TEST_F(RoomWobblets, TheEnginesStepIsKeptAndSwitchingOffStopsTheVoice) {
    skeletons(490, 17);
    Ftr_record p = singing(490);
    EXPECT_EQ(calls("start"), (std::vector<KindCall>{{"start", key(&p), 127, -1}}));
    kind_script().counter[key(&p)] = 0.5f;
    kind_script().delay[key(&p)] = 9;
    step(&p);
    EXPECT_EQ(p.wobblet_step, 9);
    EXPECT_EQ(calls("pos"), (std::vector<KindCall>{{"pos", key(&p), 127, 0}}));
    // The engine losing the voice keeps the step the figure had.
    kind_script().delay.erase(key(&p));
    step(&p);
    EXPECT_EQ(p.wobblet_step, 9);
    touch(&p);
    EXPECT_EQ(p.md_state, 3);
    EXPECT_EQ(calls("stop").size(), 1u);
    EXPECT_EQ(p.keyframe.animation, &cKF_ba_r_int_hnw_off);
    // Switched on again: a new step from the engine, after a long blend.
    clear_records();
    touch(&p);
    EXPECT_EQ(p.md_state, 1);
    EXPECT_EQ(p.wobblet_step, 255);
    EXPECT_EQ(p.fwork0, 10.0f);
    step(&p);
    EXPECT_EQ(calls("start"), (std::vector<KindCall>{{"start", key(&p), 127, -1}}));
    // Removed while singing: the voice stops.
    clear_records();
    dt(&p);
    EXPECT_EQ(calls("stop").size(), 1u);
}

TEST_F(RoomWobblets, AFigureSwitchedOffWhileItWaitsNeverStartsItsVoice) {
    skeletons(364, 129);
    Ftr_record p = piece(364, 1);
    p.work3 = 0;
    p.wobblet_step = 3;
    ct(&p);
    step(&p);
    step(&p);
    ASSERT_EQ(p.md_state, 1);
    // Pushed out as the oldest by the manager: switched off in this frame.
    p.switch_on = 0;
    p.switch_changed = 1;
    step(&p);
    EXPECT_EQ(p.md_state, 3);
    EXPECT_EQ(p.keyframe.animation, &cKF_ba_r_int_hnw_off);
    for (s32 i = 0; i < 20; i++) step(&p);
    EXPECT_TRUE(calls("start").empty());
    EXPECT_EQ(p.md_state, 3);
}

TEST_F(RoomWobblets, ABuiltFigureSwitchedOffRestsAndNeverSings) {
    skeletons(364, 129);
    Ftr_record p = piece(364, 0);
    ct(&p);
    EXPECT_EQ(p.md_state, 3);
    EXPECT_EQ(p.keyframe.animation, &cKF_ba_r_int_hnw_off);
    EXPECT_EQ(p.work2, 5);
    for (s32 i = 0; i < 20; i++) step(&p);
    EXPECT_TRUE(kind_script().calls.empty());
    // The table's rows follow the furniture index; the last row is the first.
    EXPECT_EQ(hnw_cKF_bs_r_table[127], hnw_cKF_bs_r_table[0]);
    EXPECT_NE(hnw_cKF_bs_r_table[126], hnw_cKF_bs_r_table[0]);
}
