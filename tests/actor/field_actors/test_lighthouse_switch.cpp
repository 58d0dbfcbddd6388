// The lighthouse switch and lamp pole: what the time status makes of them,
// the pole's start and its stop phases frame by frame against an
// independent float model, the lever falling 48 frames after the swing
// back, a pole too slow to move, and the player's switch during the quest.
#include "../structures/building_rig.h"

#include "actor/field_actors/ac_lighthouse_switch.h"
#include "frame/m_common_data.h"
#include "frame/play_neighbours.h"
#include "player/m_player.h"
#include "services/m_controller.h"

#include <cmath>

using namespace structure_bench;
using namespace building_rig;

namespace {

// The status that the actor reads through aLS_GetNiceStatus. A test changes it between steps to
// make night fall or day break.
s32 g_status = aLS_DAY;
s32 status() { return g_status; }

// The length of 100 frames is what the daybreak test meets again as the start of the backward
// swing.
cKF_Animation_R pole_anime = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 100};
cKF_Animation_R lever_anime = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 30};

// The pole's speed as plain float arithmetic: moving, a start counter, the
// stop phase and countdown.
struct PoleModel {
    // These defaults are a pole at rest: speed 0 in phase 2 with countdown 0, which is neither
    // above 1 nor equal to 1, so stepping it never drops the lever.
    float s = 0.0f;
    bool moving = false;
    int counter = 0, phase = 2, countdown = 0;
    bool lever_falls = false;
    // Moves v towards target by a fraction of the gap, with the step held between min_step and
    // max_step in size, and stops at the target instead of passing it. From 0.17 towards 0 with
    // fraction 0.4 the first step is -0.068, which leaves 0.102.
    static void calc(float& v, float target, float fraction, float max_step, float min_step) {
        if (v == target) return;
        float step = (target - v) * fraction;
        if (std::fabs(step) < min_step) step = step > 0.0f ? min_step : -min_step;
        else step = std::fmax(-max_step, std::fmin(max_step, step));
        v += step;
        if ((step > 0.0f && v > target) || (step <= 0.0f && v < target)) v = target;
    }
    // One frame of the pole. The tests compare the result with the actor's speed by exact
    // equality, so the order and the float type of each operation matter here.
    void step() {
        lever_falls = false;
        if (moving) {
            // Counts 0 to 47 are the jerky start; after that the speed climbs by 0.0035 a step
            // until the 0.5 limit below, some 140 steps later.
            if (counter > 47) {
                s += 0.0035f;
            } else {
                // Two kicks, at counts 0 and 30, with a decay of 9% a step after each: 0.065
                // becomes 0.05915 on the next step.
                if (counter == 0) s = 0.065f;
                else if (counter == 30) s = 0.85f * 0.065f;
                else calc(s, 0.0f, 0.09f, 0.09f * 0.065f, 0.00001f);
                counter++;
            }
        } else if (phase == 0) {
            // From the full 0.5 this takes about 400 steps to fall below 0.1. The speed then rises
            // again to 0.17 in phase 1 for the swing back.
            s -= 0.001f;
            if (s < 0.1f) phase = 1;
        } else if (phase == 1) {
            calc(s, 0.17f, 0.4f, 1.0f, 0.001f);
            if (std::fabs(s - 0.17f) < 0.001f) {
                phase = 2;
                s = 0.17f;
                // The countdown is first lowered on the following step, so it reaches 1 after 49 -
                // 1 = 48 steps, and the lever falls then.
                countdown = 49;
            }
        } else {
            calc(s, 0.0f, 0.4f, 1.0f, 0.001f);
            if (countdown > 1) countdown--;
            if (countdown == 1) {
                lever_falls = true;
                // Zero matches neither test above, so the lever falls only once for each stop.
                countdown = 0;
            }
        }
        if (s < 0.0f) s = 0.0f;
        if (s > 0.5f) s = 0.5f;
    }
};

class LighthouseSwitch : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        // The actor asks for the status through this replaceable pointer. TearDown puts
        // aLS_nice_status back so that other tests do not get the fixed answer.
        aLS_GetNiceStatus = status;
        g_status = aLS_DAY;
        aLS_pole_skeleton = &bench_skeleton[0];
        aLS_pole_anime = &pole_anime;
        aLS_switch_skeleton = nullptr;
        aLS_switch_on_anime = aLS_switch_off_anime = &lever_anime;
        // The light is kept outside the actor and a quest night reads it at creation, so it must
        // not carry over from an earlier test.
        mRmTp_IndexLightSwitchOFF(aLS_LIGHT_INDEX);
    }
    void TearDown() override {
        aLS_GetNiceStatus = aLS_nice_status;
        aLS_pole_skeleton = nullptr;
        aLS_pole_anime = nullptr;
        aLS_switch_on_anime = aLS_switch_off_anime = nullptr;
        // The quest test ends with A still held, and this releases it.
        play()->game.pads[0].pressed.button = 0;
        BuildingBench::TearDown();
    }
    Lighthouse_Switch_actor* make_switch() {
        Actor* a = Actor_info_make_actor(info(), play(), aLS_PROFILE, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
        EXPECT_NE(a, nullptr);
        return reinterpret_cast<Lighthouse_Switch_actor*>(a);
    }
    void step(Lighthouse_Switch_actor* ls) { ls->actor.move(&ls->actor, play()); }
};

TEST_F(LighthouseSwitch, WhatTheTimeMakesOfIt) {
    const struct {
        s32 status;
        s32 light;  // light 14 before
        bool on;
        s32 light_after;
    } cases[] = {
        {aLS_NIGHT, 0, true, 1}, {aLS_DAY, 1, false, 0}, {aLS_NIGHT_QUEST, 0, false, 0}, {aLS_NIGHT_QUEST, 1, true, 1},
    };
    // Night lights the lamp and day puts it out whatever the light was before, while a quest night
    // keeps the light as it finds it. A lamp lit at creation has its pole at the full 0.5 at once,
    // without the two kicks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status * 10 + c.light);
        g_status = c.status;
        if (c.light) mRmTp_IndexLightSwitchON(aLS_LIGHT_INDEX);
        else mRmTp_IndexLightSwitchOFF(aLS_LIGHT_INDEX);
        Lighthouse_Switch_actor* ls = make_switch();
        EXPECT_EQ(ls->sw.on, c.on ? 1 : 0);
        EXPECT_EQ(ls->pole.moving, c.on ? 1 : 0);
        EXPECT_FLOAT_EQ(ls->pole.speed, c.on ? 0.5f : 0.0f);
        EXPECT_EQ(ls->lit_at_start, c.on ? 1 : 0);
        EXPECT_EQ(mRmTp_Index2LightSwitchStatus(aLS_LIGHT_INDEX), c.light_after);
        Actor_info_delete(info(), &ls->actor, play());
    }
}

TEST_F(LighthouseSwitch, DayThenNightfallStartsThePoleByItself) {
    Lighthouse_Switch_actor* ls = make_switch();
    step(ls);
    EXPECT_EQ(ls->sw.on, 0);
    g_status = aLS_NIGHT;
    PoleModel model;
    s32 started = -1;
    for (s32 f = 0; f < 200; f++) {
        step(ls);
        // On the frame where moving is first seen the model is only reset, not stepped. Its first
        // kick is compared on the next frame, so the two stay in step from there.
        if (started < 0 && ls->pole.moving) {
            started = f;
            model.moving = true;
            model.s = 0.0f;
            model.counter = 0;
            continue;
        }
        if (started >= 0) {
            model.step();
            ASSERT_EQ(ls->pole.speed, model.s) << f;  // bit for bit
        }
    }
    EXPECT_EQ(ls->sw.on, 1);
    ASSERT_GE(started, 0);
    // Recorded at creation, by day, and not changed by the later nightfall.
    EXPECT_EQ(ls->lit_at_start, 0);
    // Two kicks: the first at the start, the second 30 frames later.
    PoleModel kicks;
    kicks.moving = true;
    kicks.step();
    EXPECT_FLOAT_EQ(kicks.s, 0.065f);
    // The first step left the counter at 1, so the last of these 30 runs with it at 30 and gives
    // the second kick.
    for (s32 i = 1; i <= 30; i++) kicks.step();
    EXPECT_FLOAT_EQ(kicks.s, 0.85f * 0.065f);
}

TEST_F(LighthouseSwitch, DaybreakSlowsSwingsBackAndTheLeverFalls) {
    g_status = aLS_NIGHT;
    Lighthouse_Switch_actor* ls = make_switch();
    g_status = aLS_DAY;
    PoleModel model;
    // The model takes over the actor's speed and starts in phase 0. Unlike the start, the stop has
    // no frame of delay: the first step by day already slows the pole.
    model.s = ls->pole.speed;
    model.moving = false;
    model.phase = 0;
    s32 swing = -1, fell = -1, model_fell = -1;
    // The slowing alone takes about 400 frames, so the limit leaves ample room, and the loop ends
    // on the frame the lever falls.
    for (s32 f = 0; f < 1000 && fell < 0; f++) {
        step(ls);
        model.step();
        ASSERT_EQ(ls->pole.speed, model.s) << f;
        if (model.lever_falls) model_fell = f;
        if (swing < 0 && ls->pole.phase == 2) {
            swing = f;
            // The swing back plays the 100 frames in reverse, from 100 down to 1.
            EXPECT_FLOAT_EQ(ls->pole.keyframe.frame_ctrl.start, 100.0f);
            EXPECT_FLOAT_EQ(ls->pole.keyframe.frame_ctrl.end, 1.0f);
        }
        if (ls->sw.on == 0) fell = f;
    }
    ASSERT_GE(swing, 0);
    EXPECT_EQ(fell - swing, 48);
    EXPECT_EQ(fell, model_fell);
    EXPECT_FALSE(ls->pole.moving);
    // The stop is asked once: the pole's phases run on to the end.
    EXPECT_EQ(ls->pole.phase, 2);
}

TEST_F(LighthouseSwitch, TooSlowAPoleKeepsItsFrame) {
    Lighthouse_Switch_actor* ls = make_switch();
    ls->pole.phase = 2;
    // Phase 2 only brakes, so the speed cannot climb during the step, and 0.0079 is still too
    // little to turn the pole.
    for (f32 s : {0.0079f, 0.0f}) {
        ls->pole.speed = s;
        const f32 before = ls->pole.keyframe.frame_ctrl.current;
        step(ls);
        EXPECT_FLOAT_EQ(ls->pole.keyframe.frame_ctrl.current, before) << s;
    }
    ls->pole.moving = 1;
    // Past the kicks, so the step adds to the speed given below instead of replacing it with
    // 0.065.
    ls->pole.counter = 48;
    ls->pole.speed = 0.1f;
    const f32 before = ls->pole.keyframe.frame_ctrl.current;
    step(ls);
    EXPECT_GT(ls->pole.keyframe.frame_ctrl.current, before);
}

TEST_F(LighthouseSwitch, TheQuestsSwitchIsThePlayers) {
    g_status = aLS_NIGHT_QUEST;
    Lighthouse_Switch_actor* ls = make_switch();
    Player_actor* p = player({180.0f, 0.0f, 120.0f}, 0x6000);
    // No A: nothing; the lamp waits.
    for (s32 i = 0; i < 5; i++) step(ls);
    EXPECT_EQ(ls->sw.on, 0);
    EXPECT_EQ(ls->action_requested, 0);
    const struct {
        f32 x, z;
        s16 facing;
        // The cases close in on the limits: z 133.5 asks and 133.6 does not. As angles 0x7FFF and
        // 0x8000 are neighbours, yet only the first asks.
        bool asks;
    } cases[] = {
        {180.0f, 120.0f, 0x6000, true}, {180.0f, 133.5f, 0x6000, true}, {180.0f, 133.6f, 0x6000, false},
        {180.0f, 120.0f, 0x4000, false}, {180.0f, 120.0f, (s16)0x8000, false}, {180.0f, 120.0f, 0x7FFF, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.z << " " << c.facing);
        // Cleared for each case, or a request left by the one before would hide a refusal.
        ls->action_requested = 0;
        p->actor.world.position = {c.x, 0.0f, c.z};
        p->actor.shape_info.rot.y = c.facing;
        play()->game.pads[0].pressed.button = BUTTON_A;
        step(ls);
        play()->game.pads[0].pressed.button = 0;
        EXPECT_EQ(ls->action_requested, c.asks ? 1 : 0);
    }
    // The player's switch action starts: the lever goes on, then the pole.
    ls->action_requested = 1;
    p->main_index = 111;
    p->body_skeleton.frame_ctrl.current = 2.0f;
    step(ls);
    // The action is shown to the actor for a single step, which is enough to put the lever on and
    // use up the request.
    p->main_index = 0;
    EXPECT_EQ(ls->sw.on, 1);
    EXPECT_EQ(ls->action_requested, 0);
    // The pole starts some frames after the lever, so the loop waits for it, up to 80 frames.
    for (s32 i = 0; i < 80 && !ls->pole.moving; i++) step(ls);
    EXPECT_TRUE(ls->pole.moving);
    // A with the lamp on asks nothing.
    play()->game.pads[0].pressed.button = BUTTON_A;
    // The same place and facing as the first case that asked, so the lit lamp is what makes the
    // difference.
    p->actor.world.position = {180.0f, 0.0f, 120.0f};
    p->actor.shape_info.rot.y = 0x6000;
    step(ls);
    EXPECT_EQ(ls->action_requested, 0);
}

}  // namespace
