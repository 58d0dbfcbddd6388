// The foot race's control: the shrine found (or not), the race cycle frame
// by frame with the runners' hand-shakes played by the test, the half laps
// and the finishing order, the stop and restart; the course logic a runner
// calls (angle, waypoints with their draws, the checks) and the set-ups that
// touch the record.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"

#include "actor/event_ctrl/ac_tokyoso_control.h"
#include "actor/event_npcs/ac_tokyoso_npc.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>

using namespace special_npc_test;

namespace {

class TokyosoControl : public SpecialNpcScene {
protected:
    void SetUp() override {
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        SpecialNpcScene::SetUp();
    }
    void TearDown() override {
        mFI_town_block_kind[1 + 1 * mFI_TOWN_BLOCKS_X] = 0;
        SpecialNpcScene::TearDown();
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    }
    void shrine() {
        mFI_town_block_kind[1 + 1 * mFI_TOWN_BLOCKS_X] = 0x4;
        field_.item(16 + 4, 16 + 4, 0x5825);
    }
    Tokyoso_Control_actor* control() {
        return reinterpret_cast<Tokyoso_Control_actor*>(make(aTKC_PROFILE_ID));
    }
    void step(Tokyoso_Control_actor* c, s32 n = 1) {
        for (s32 i = 0; i < n; i++) aTKC_process_step(c, play());
    }
    // A runner record outside the engine: the course logic reads its name,
    // position and timer only.
    TokyosoNpc1_actor* runner(u16 name, f32 x = 0.0f, f32 z = 0.0f) {
        runners_.push_back(std::make_unique<TokyosoNpc1_actor>());
        TokyosoNpc1_actor* t = runners_.back().get();
        std::memset(static_cast<void*>(t), 0, sizeof(*t));
        t->npc.actor.fg_name = name;
        t->npc.actor.part = ACTOR_PART_NPC;
        t->npc.actor.world.position = {x, 0.0f, z};
        return t;
    }
    static constexpr s16 kShrine = 640 + 4 * 40 + 20;
    terrain_test::FieldBuilder field_{3, 3};
    std::vector<std::unique_ptr<TokyosoNpc1_actor>> runners_;
};

TEST_F(TokyosoControl, ReservesTheRecordPublishesTheClipAndWaitsForTheShrine) {
    Tokyoso_Control_actor* c = control();
    ASSERT_NE(c, nullptr);
    aTKC_race* race = aTKC_get_race();
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(aTKC_clip(), &c->clip);
    step(c, 5);
    EXPECT_EQ(c->process_idx, 0);
    EXPECT_EQ(race->stage, aTKC_STAGE_WAIT);
    shrine();
    step(c);
    EXPECT_EQ(race->shrine[0], kShrine);
    EXPECT_EQ(race->shrine[1], kShrine);
    EXPECT_EQ(race->stage, aTKC_STAGE_RUNNING);
    EXPECT_EQ(c->process_idx, 2);
    EXPECT_EQ(c->timer, 600);
    // A second control takes the record as it is.
    race->flags = 0x1234;
    Actor_delete(&c->actor);
    frame();
    EXPECT_EQ(aTKC_clip(), nullptr);
    c = control();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(aTKC_get_race(), race);
    EXPECT_EQ(race->flags, 0x1234);
}

TEST_F(TokyosoControl, OneCycleFrameByFrame) {
    shrine();
    Tokyoso_Control_actor* c = control();
    aTKC_race* race = aTKC_get_race();
    ASSERT_NE(race, nullptr);
    step(c);
    ASSERT_EQ(c->process_idx, 2);

    // Warm-up: held while a runner still warms up, then 600 frames.
    race->flags = aTKC_FLAG_WARMUP(1);
    step(c, 50);
    EXPECT_EQ(c->timer, 600);
    race->flags = 0;
    step(c, 599);
    EXPECT_EQ(c->process_idx, 2);
    step(c);
    EXPECT_EQ(c->process_idx, 3);
    EXPECT_EQ(race->flags, aTKC_FLAG_WAITING);
    EXPECT_EQ(c->timer, 120);

    // Ready: held until every signal is taken, then 120 frames.
    step(c, 10);
    EXPECT_EQ(c->timer, 120);
    race->flags &= static_cast<u16>(~(aTKC_FLAG_READY(0) | aTKC_FLAG_READY(1)));
    step(c, 10);
    EXPECT_EQ(c->timer, 120);
    race->flags = 0;
    step(c, 119);
    EXPECT_EQ(c->process_idx, 3);
    step(c);
    EXPECT_EQ(c->process_idx, 4);
    EXPECT_EQ(race->flags, aTKC_FLAG_WAITING);

    // Set: the race is on once the runners ran off and the starter fired.
    race->half_laps[0] = 5;
    race->finish[1] = 2;
    race->flags = aTKC_FLAG_STARTER;
    step(c, 3);
    EXPECT_EQ(c->process_idx, 4);
    race->flags = 0;
    step(c);
    EXPECT_EQ(c->process_idx, 5);
    EXPECT_EQ(race->flags, aTKC_FLAG_RACE_ON);
    EXPECT_EQ(race->half_laps[0], 0);
    EXPECT_EQ(race->finish[1], 0);

    // Go: half laps by the sign of the angle; 4000 itself does not count.
    struct Lap {
        s16 a0, a1;
        u8 laps0, laps1;
    } laps[] = {
        {4000, -4000, 0, 0}, {4001, 100, 1, 0},  {9000, 4001, 1, 1},  {-100, 8000, 1, 1},
        {-4001, 8000, 2, 1}, {-9000, -4001, 2, 2}, {4001, -6000, 3, 2},
    };
    for (const Lap& l : laps) {
        race->angle[0] = l.a0;
        race->angle[1] = l.a1;
        step(c);
        EXPECT_EQ(race->half_laps[0], l.laps0) << l.a0;
        EXPECT_EQ(race->half_laps[1], l.laps1) << l.a1;
    }
    // Both complete their ninth half lap on one frame: runner 0 first.
    race->half_laps[0] = race->half_laps[1] = 8;
    race->angle[0] = race->angle[1] = 5000;
    step(c);
    EXPECT_EQ(race->finish[0], 1);
    EXPECT_EQ(race->finish[1], 2);
    EXPECT_EQ(c->process_idx, 6);
    EXPECT_EQ(c->timer, 600);

    // Goal: held until both runners report, then 600 frames.
    race->flags |= aTKC_FLAG_GOAL(0);
    step(c, 20);
    EXPECT_EQ(c->timer, 600);
    race->flags |= aTKC_FLAG_GOAL(1);
    step(c, 599);
    EXPECT_EQ(c->process_idx, 6);
    step(c);
    EXPECT_EQ(c->process_idx, 7);
    EXPECT_EQ(race->flags, aTKC_FLAG_RACE_ENDED | aTKC_FLAG_CHANGING);

    // The change of runners: two hand-shakes, then warm-up again.
    step(c, 5);
    EXPECT_EQ(c->process_idx, 7);
    race->flags = 0;
    step(c);
    EXPECT_EQ(c->process_idx, 8);
    EXPECT_EQ(race->flags, aTKC_FLAG_WARMUP(0) | aTKC_FLAG_CHANGE(0));
    step(c, 3);
    EXPECT_EQ(c->process_idx, 8);
    race->flags = aTKC_FLAG_WARMUP(0);
    step(c);
    EXPECT_EQ(c->process_idx, 2);
    EXPECT_EQ(c->timer, 600);

    // The starter's going stops the cycle until a new starter resets it.
    race->stage = aTKC_STAGE_STOP;
    step(c);
    EXPECT_EQ(c->process_idx, 1);
    step(c, 10);
    EXPECT_EQ(c->process_idx, 1);
    race->stage = aTKC_STAGE_WAIT;
    step(c);
    EXPECT_EQ(c->process_idx, 2);
    EXPECT_EQ(race->stage, aTKC_STAGE_RUNNING);
}

TEST_F(TokyosoControl, SecondFinisherAloneStartsTheGoal) {
    shrine();
    Tokyoso_Control_actor* c = control();
    aTKC_race* race = aTKC_get_race();
    step(c);
    race->flags = 0;
    step(c, 600);
    race->flags = 0;
    step(c, 120);
    race->flags = 0;
    step(c);
    ASSERT_EQ(c->process_idx, 5);
    race->half_laps[1] = 8;
    race->angle[1] = 5000;
    step(c);
    EXPECT_EQ(race->finish[1], 1);
    EXPECT_EQ(c->process_idx, 5);
    step(c, 3);
    EXPECT_EQ(race->finish[1], 1);  // no second count
    race->half_laps[0] = 9;
    step(c);
    EXPECT_EQ(race->finish[0], 2);
    EXPECT_EQ(c->process_idx, 6);
}

TEST_F(TokyosoControl, CourseLogicARunnerCalls) {
    shrine();
    Tokyoso_Control_actor* c = control();
    step(c);
    aTKC_race* race = aTKC_get_race();
    const Tokyoso_Control_clip* clip = aTKC_clip();
    ASSERT_NE(clip, nullptr);
    const f32 cx = kShrine + 20.0f, cz = kShrine;

    // The angle around the course centre (20 east of the shrine).
    TokyosoNpc1_actor* odd = runner(0xD02F, cx + 100.0f, cz);
    TokyosoNpc1_actor* even = runner(0xD02E, cx, cz - 100.0f);
    EXPECT_EQ(clip->get_angle(odd), static_cast<s16>(atans_table(0.0f, -100.0f) + 0x4000));
    EXPECT_EQ(clip->get_angle(even), static_cast<s16>(atans_table(100.0f, 0.0f) + 0x4000));
    clip->run_proc(even);
    EXPECT_EQ(race->runner_pos[1][0], static_cast<s16>(cx));
    EXPECT_EQ(race->runner_pos[1][1], static_cast<s16>(cz - 100.0f));
    EXPECT_EQ(race->angle[1], clip->get_angle(even));
    EXPECT_EQ(race->runner_pos[0][0], 0);

    // Next waypoint: two draws, radius and speed by side, one less for the leader.
    race->flags = aTKC_FLAG_RACE_ON;
    race->angle[0] = 1000;
    race->angle[1] = 500;
    race->half_laps[0] = race->half_laps[1] = 2;
    {
        scripted_rand::Script s({0.5f, 0.25f});
        clip->next_run(odd);
        EXPECT_EQ(s.draws(), 2);
    }
    const f32 radius0 = 160.0f + 5.0f;
    const s16 t0 = static_cast<s16>(1000 + 6000);
    EXPECT_EQ(race->target_angle[0], t0);
    EXPECT_NEAR(odd->run_speed, 4.0f + radius0 * 0.011111111f - 1.0f, 1e-4);
    EXPECT_EQ(odd->target_x, static_cast<s16>(cos_s(t0) * radius0 + kShrine));
    EXPECT_EQ(odd->target_z, static_cast<s16>(kShrine - sin_s(t0) * radius0));
    EXPECT_EQ(odd->timer, 300);
    {
        scripted_rand::Script s({0.0f, 1.0f});
        clip->next_run(even);
    }
    const f32 radius1 = 160.0f + 20.0f - 35.0f;
    EXPECT_NEAR(even->run_speed, 4.0f + radius1 * 0.011111111f - 0.5f, 1e-4);
    EXPECT_EQ(race->target_angle[1], 500 + 4000);
    // The last half lap with a positive target: the goal instead, two more draws.
    race->half_laps[1] = 8;
    race->angle[1] = -2000;
    {
        scripted_rand::Script s({0.0f, 0.0f, 1.0f, 0.0f});
        clip->next_run(even);
        EXPECT_EQ(s.draws(), 4);
    }
    EXPECT_EQ(even->target_x, static_cast<s16>(10.0f - 5.0f + 220.0f + kShrine - 60.0f));
    EXPECT_EQ(even->target_z, static_cast<s16>(-5.0f + kShrine - 130.0f + 60.0f));
    race->angle[1] = -9000;  // target still negative: an ordinary waypoint
    {
        scripted_rand::Script s({0.0f, 0.0f});
        clip->next_run(even);
        EXPECT_EQ(s.draws(), 2);
    }

    // The run check: the waypoint timer's last frame, the angle near the target,
    // never on the run home.
    struct Check {
        const char* what;
        u8 laps;
        s16 angle, target, timer;
        s32 answer;
        s16 timer_after;
    } checks[] = {
        {"far, timer running", 2, 0, 10000, 5, 0, 4},
        {"timer at 1", 2, 0, 10000, 1, 1, 0},
        {"timer out long ago", 2, 0, 10000, 0, 0, 0},
        {"within 4095", 2, 5905, 10000, 5, 1, 4},
        {"4096 short", 2, 5904, 10000, 5, 0, 4},
        {"past the target", 2, 14095, 10000, 5, 1, 4},
        {"across the wrap", 2, -32000, 32000, 5, 1, 4},
        {"home stretch", 8, 10000, 10000, 1, 0, 1},
        {"last lap, target behind", 8, -5000, -5000, 5, 1, 4},
    };
    for (const Check& k : checks) {
        race->half_laps[0] = k.laps;
        race->angle[0] = k.angle;
        race->target_angle[0] = k.target;
        odd->timer = k.timer;
        EXPECT_EQ(clip->run_check(odd), k.answer) << k.what;
        EXPECT_EQ(odd->timer, k.timer_after) << k.what;
    }

    // Who leads, and the finish only while the race is on.
    struct Top {
        u8 laps0, laps1;
        s16 a0, a1;
        s32 top0, top1;
    } tops[] = {{3, 2, -30000, 30000, 1, 0}, {2, 2, 100, 50, 1, 0}, {2, 2, 50, 50, 0, 0}, {2, 2, 30000, -30000, 0, 1}};
    for (const Top& k : tops) {
        race->half_laps[0] = k.laps0;
        race->half_laps[1] = k.laps1;
        race->angle[0] = k.a0;
        race->angle[1] = k.a1;
        EXPECT_EQ(clip->top_check(odd), k.top0) << k.a0;
        EXPECT_EQ(clip->top_check(even), k.top1) << k.a0;
    }
    race->finish[0] = 2;
    EXPECT_EQ(clip->goal_check(odd), 2);
    race->flags = 0;
    EXPECT_EQ(clip->goal_check(odd), 0);
    EXPECT_EQ(clip->top_check(odd), 0);

    // Fixed spots and the warm-up spot.
    const s16 spots[4][2] = {{200, 0}, {160, 0}, {280, 40}, {280, 0}};
    for (s32 i = 0; i < 4; i++) {
        clip->next_pos(odd, i);
        EXPECT_EQ(odd->target_x, kShrine + spots[i][0]);
        EXPECT_EQ(odd->target_z, kShrine + spots[i][1]);
    }
    {
        scripted_rand::Script s({0.5f, 0.75f, 0.5f, 0.25f});
        clip->next_warmup(odd);
        clip->next_warmup(even);
    }
    EXPECT_EQ(odd->target_x, kShrine + 220);
    EXPECT_EQ(odd->target_z, kShrine + 20);
    EXPECT_EQ(even->target_x, kShrine + 140);
    EXPECT_EQ(even->target_z, kShrine - 20);
}

TEST_F(TokyosoControl, SetUpsThatMarkTheRecord) {
    Tokyoso_Control_actor* c = control();
    ASSERT_NE(c, nullptr);
    aTKC_race* race = aTKC_get_race();
    const Tokyoso_Control_clip* clip = aTKC_clip();
    TokyosoNpc1_actor* odd = runner(0xD031);
    TokyosoNpc1_actor* even = runner(0xD030);
    race->flags = 0x7FFF;
    clip->npc1_think_init(even, play(), 8);  // warm up: its warm-up bit taken
    EXPECT_EQ(race->flags, 0x7FFF & ~0x40);
    EXPECT_EQ(even->timer, 240);
    clip->npc1_think_init(odd, play(), 17);  // stand aside: its change bit taken
    EXPECT_EQ(race->flags, 0x7FFF & ~0x40 & ~0x800);
    race->goal_marks = 0;
    clip->npc1_think_init(odd, play(), 12);
    clip->npc1_think_init(even, play(), 12);
    EXPECT_EQ(race->goal_marks, (1 << ((0xD031 + 1) & 3)) | (1 << ((0xD030 + 1) & 3)));
    EXPECT_EQ(odd->npc.actor.col_status.weight, 254);
    // The goal's turn faces the point 10 ahead of it.
    EXPECT_EQ(odd->npc.request_act, 3);
    EXPECT_EQ(odd->npc.request_type, 3);
    EXPECT_EQ(odd->npc.request_data.x, 0);
    EXPECT_EQ(odd->npc.request_data.z, 10);
    // A leg is a run to the waypoint.
    odd->npc.request_priority = 0;
    odd->target_x = 123;
    odd->target_z = -45;
    clip->npc1_think_init(odd, play(), 3);
    EXPECT_EQ(odd->npc.request_act, 2);
    EXPECT_EQ(odd->npc.request_type, 3);
    EXPECT_EQ(odd->npc.request_data.x, 123);
    EXPECT_EQ(odd->npc.request_data.z, -45);
    clip->npc1_think_init(odd, play(), 99);  // outside the table: nothing
    clip->npc1_think_init(odd, play(), -1);
    // Marked runners watch; the mark is one bit per runner.
    EXPECT_EQ(aTKC_goal_mark(0xD02E), 1 << 3);
    EXPECT_EQ(aTKC_goal_mark(0xD02F), 1 << 0);
    EXPECT_EQ(aTKC_runner_idx(0xD02E), 1);
    EXPECT_EQ(aTKC_runner_idx(0xD02F), 0);
}

}  // namespace
