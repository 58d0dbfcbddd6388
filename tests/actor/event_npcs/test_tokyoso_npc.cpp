// The foot race on the real engine with the real control: the starter
// begins the race and the runners take their first rows; a side called to
// its start walks there and runs off only after the shot; the starter's
// set, call and shot (sound and dust); runners falling and reaching the
// goal; the record's flags taken as the control's hand-shakes; the going of
// the starter and the runners; without the record both stand and talk.
#include "special_npc_scene.h"
#include "field_builder.h"
#include "scripted_rand.h"
#include "sound_log.h"

#include "actor/event_ctrl/ac_tokyoso_control.h"
#include "actor/event_npcs/ac_tokyoso_npc.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "graphics/c_keyframe.h"
#include "sound/s_audio.h"

#include <cstring>
#include <vector>

extern Actor_profile actor_profile_122;
extern Actor_profile actor_profile_123;

using namespace special_npc_test;

namespace {

struct RaceEffects {
    static inline std::vector<std::pair<s32, u16>> made;
    static void make(s32 kind, xyz_t, s32, s16, Game*, u16 name, s16, s16) { made.push_back({kind, name}); }
    static s32 count(s32 kind) {
        s32 n = 0;
        for (const auto& m : made) n += m.first == kind ? 1 : 0;
        return n;
    }
};

class Tokyoso : public SpecialNpcScene {
protected:
    void SetUp() override {
        with_model_ = true;
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        SpecialNpcScene::SetUp();
        add_special(122, aTKN0_ID, actor_profile_122);
        for (u16 id = aTKN1_FIRST_ID; id < aTKN1_FIRST_ID + 4; id++) add_special(123, id, actor_profile_123);
        effects_.effect_make_proc = RaceEffects::make;
        CLIP(CLIP_EFFECT) = &effects_;
        RaceEffects::made.clear();
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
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
    TokyosoNpc0_actor* starter() {
        return reinterpret_cast<TokyosoNpc0_actor*>(spawn(122, aTKN0_ID, 900.0f, 900.0f));
    }
    TokyosoNpc1_actor* runner(u16 id) { return reinterpret_cast<TokyosoNpc1_actor*>(spawn(123, id, 950.0f, 900.0f)); }
    Effect_clip effects_{};
    terrain_test::FieldBuilder field_{3, 3};
};

TEST_F(Tokyoso, StarterBeginsTheRaceAndRunnersTakeTheirFirstRows) {
    shrine();
    Tokyoso_Control_actor* c = control();
    ASSERT_NE(c, nullptr);
    TokyosoNpc0_actor* s = starter();
    ASSERT_NE(s, nullptr);
    std::vector<TokyosoNpc1_actor*> r;
    for (u16 id = aTKN1_FIRST_ID; id < aTKN1_FIRST_ID + 4; id++) {
        r.push_back(runner(id));
        ASSERT_NE(r.back(), nullptr);
    }
    aTKC_race* race = aTKC_get_race();
    ASSERT_TRUE(until([&] { return race->stage == aTKC_STAGE_BEGUN; }, 20));
    EXPECT_EQ(s->row, 2);
    ASSERT_TRUE(until([&] { return r[3]->row >= 18; }, 20));
    // The first two warm up, the others watch until a race is on.
    EXPECT_GE(r[0]->row, 5);
    EXPECT_LE(r[0]->row, 7);
    EXPECT_GE(r[1]->row, 5);
    EXPECT_LE(r[1]->row, 7);
    EXPECT_TRUE(until([&] { return r[2]->row == 19 && r[3]->row == 19; }, 60));
    EXPECT_NE(r[2]->npc.actor.flags & ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0u);
    EXPECT_EQ(r[2]->think_state, 0);  // watching, not yet done congratulating
    EXPECT_EQ(r[2]->talk_row, 9);
    EXPECT_EQ(r[2]->after_talk, 18);
    // The watchers congratulate once the race is over.
    race->flags |= aTKC_FLAG_RACE_ON;
    ASSERT_TRUE(until([&] { return r[3]->row == 21; }, 30));
    EXPECT_EQ(r[3]->npc.condition_flags & 0x14, 0x14u);
    EXPECT_EQ(r[3]->think_state, 0);
    {
        // Cheering: one source held at each runner, renewed frame by frame
        // (49 for an odd name, 47 for an even one), never a new one-shot.
        ASSERT_TRUE(until([&] { return r[2]->row == 21; }, 30));
        SoundLog log;
        for (s32 f = 0; f < 5; f++) frame();
        ASSERT_EQ(r[2]->row, 21);
        ASSERT_EQ(r[3]->row, 21);
        s32 held[2] = {0, 0};
        for (const sound_log::Sound& snd : log.sounds()) {
            EXPECT_FALSE(!snd.held && (snd.number == 47 || snd.number == 49)) << "a one-shot cheer";
            for (s32 i = 0; i < 2; i++) {
                if (!snd.held || snd.key != static_cast<s32>(reinterpret_cast<uintptr_t>(r[2 + i]))) continue;
                EXPECT_EQ(snd.number, i == 0 ? 47 : 49) << "runner " << std::hex << r[2 + i]->npc.actor.fg_name;
                held[i]++;
            }
        }
        EXPECT_EQ(held[0], 5) << "once a frame";
        EXPECT_EQ(held[1], 5) << "once a frame";
    }
    race->flags = aTKC_FLAG_WARMUP(1);  // the other side is called
    ASSERT_TRUE(until([&] { return r[3]->row == 22; }, 10));
    EXPECT_EQ(r[3]->think_state, 2);
    // A starter's removal stops the race; each runner goes once, marking its bit.
    Actor_delete(&s->npc.actor);
    frame();
    EXPECT_EQ(race->stage, aTKC_STAGE_STOP);
    frame();
    frame();
    for (TokyosoNpc1_actor* t : r) EXPECT_FALSE(alive(&t->npc.actor));
    EXPECT_EQ(race->flags, 0x1F);
    EXPECT_EQ(c->process_idx, 1);
    // A new starter resets the race; the control starts a new cycle.
    s = starter();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(race->stage, aTKC_STAGE_WAIT);
    EXPECT_EQ(race->flags, 0);
    ASSERT_TRUE(until([&] { return race->stage == aTKC_STAGE_BEGUN; }, 20));
    EXPECT_EQ(c->process_idx, 2);
}

TEST_F(Tokyoso, ASideCalledToItsStartRunsOffOnlyAfterTheShot) {
    // The control without a shrine stays in its first step: the test plays
    // its signals.
    control();
    aTKC_race* race = aTKC_get_race();
    ASSERT_NE(race, nullptr);
    race->shrine[0] = race->shrine[1] = 820;
    race->stage = aTKC_STAGE_RUNNING;
    TokyosoNpc0_actor* s = starter();
    TokyosoNpc1_actor* r = runner(aTKN1_FIRST_ID + 1);  // odd: side 0
    ASSERT_NE(s, nullptr);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(until([&] { return r->row >= 5 && r->row <= 7 && s->row == 2; }, 30));
    // To the start: side 0 takes its signal, side 1's stays; the starter
    // takes his and waits for the next.
    race->goal_marks = 0xF;
    race->half_laps[1] = 5;  // the other side leads: no fall in this test
    race->flags |= aTKC_FLAG_READY(0) | aTKC_FLAG_READY(1) | aTKC_FLAG_STARTER;
    ASSERT_TRUE(until([&] { return (race->flags & aTKC_FLAG_READY(0)) == 0; }, 400));
    EXPECT_NE(race->flags & aTKC_FLAG_READY(1), 0);
    EXPECT_EQ(race->flags & aTKC_FLAG_STARTER, 0);
    EXPECT_EQ(s->row, 3);
    EXPECT_EQ(race->goal_marks, 0xF & ~aTKC_goal_mark(r->npc.actor.fg_name));
    EXPECT_EQ(r->next_row, 8);
    EXPECT_EQ(r->target_x, 820 + 200);
    EXPECT_EQ(r->target_z, 820);
    ASSERT_TRUE(until([&] { return r->row == 9; }, 3000));
    // Set: the runner holds while the starter's signal is up.
    race->flags = aTKC_FLAG_READY(0) | aTKC_FLAG_STARTER;
    RaceEffects::made.clear();
    ASSERT_TRUE(until([&] { return s->row == 4; }, 5));
    EXPECT_EQ(r->row, 9);
    ASSERT_TRUE(until([&] { return s->row == 5; }, 400));
    EXPECT_EQ(s->timer, 115);
    EXPECT_EQ(r->row, 9);
    // The shot: the signal taken, the dust once; the runner is off.
    ASSERT_TRUE(until([&] { return s->row == 6; }, 200));
    EXPECT_EQ(race->flags & aTKC_FLAG_STARTER, 0);
    EXPECT_EQ(RaceEffects::count(1), 1);
    ASSERT_TRUE(until([&] { return r->row == aTKN1_ROW_RUN; }, 10));
    EXPECT_EQ(r->run_flags & 1, 1);
    EXPECT_EQ(race->flags & aTKC_FLAG_READY(0), 0);
    // While it runs the record follows its place.
    race->flags |= aTKC_FLAG_RACE_ON;
    for (int i = 0; i < 5; i++) frame();
    EXPECT_EQ(r->row, aTKN1_ROW_RUN);
    EXPECT_NEAR(race->runner_pos[0][0], r->npc.actor.world.position.x, 12.0f);
    EXPECT_NEAR(race->runner_pos[0][1], r->npc.actor.world.position.z, 12.0f);
    EXPECT_FLOAT_EQ(r->npc.speed_target, r->run_speed);
    // Home second: the goal row by its place, its goal bit, the run step off.
    race->finish[0] = 2;
    r->timer = 1;
    ASSERT_TRUE(until([&] { return r->row != aTKN1_ROW_RUN; }, 5));
    EXPECT_EQ(r->row, 15);
    EXPECT_EQ(r->run_flags & 1, 0);
    EXPECT_NE(race->flags & aTKC_FLAG_GOAL(0), 0);
    ASSERT_TRUE(until([&] { return r->row == 16; }, 200));
    // Its change signal sends it to the watching spot, taken once there.
    race->flags |= aTKC_FLAG_CHANGE(0);
    ASSERT_TRUE(until([&] { return r->row == 1; }, 10));
    EXPECT_EQ(r->next_row, 18);
    EXPECT_EQ(r->target_x, 820 + 280);
    EXPECT_EQ(r->target_z, 820 + 40);
    ASSERT_TRUE(until([&] { return r->row >= 18; }, 3000));
    EXPECT_EQ(race->flags & aTKC_FLAG_CHANGE(0), 0);
}

TEST_F(Tokyoso, TheLeaderMayFallAndRaisesTheTumbleOnce) {
    control();
    TokyosoNpc1_actor* r = runner(aTKN1_FIRST_ID);  // even: side 1
    ASSERT_NE(r, nullptr);
    aTKC_race* race = aTKC_get_race();
    ASSERT_NE(race, nullptr);
    race->stage = aTKC_STAGE_BEGUN;
    ASSERT_TRUE(until([&] { return r->row >= 5; }, 30));
    race->flags = aTKC_FLAG_RACE_ON;
    r->run_flags = 1;
    aTKN1_setup_think_proc(r, play(), aTKN1_ROW_RUN);
    race->half_laps[1] = 3;
    race->half_laps[0] = 1;
    r->timer = 1;  // the waypoint's time is up: a new leg
    {
        // the new leg's two draws, the fall's draw below 0.1, the dust's
        scripted_rand::Script sc({0.5f, 0.5f, 0.05f, 0.9f});
        r->npc.special_think_proc(&r->npc.actor, play(), 1);
        EXPECT_EQ(sc.draws(), 4);
    }
    EXPECT_EQ(r->row, 12);
    // The stumble's frame 8 raises the tumble once; its end gets it up.
    cKF_FrameControl& fc = r->npc.body_skeleton.frame_ctrl;
    fc.start = 1.0f;
    fc.end = 20.0f;
    fc.speed = 1.0f;
    RaceEffects::made.clear();
    auto think = [&](int draws = 0) {
        scripted_rand::Script sc({0.5f, 0.5f});
        r->npc.special_think_proc(&r->npc.actor, play(), 1);
        EXPECT_EQ(sc.draws(), draws);
    };
    r->npc.anime_state = 0;
    for (f32 at : {7.0f, 8.0f, 9.0f}) {
        fc.current = at;
        think();
    }
    EXPECT_EQ(RaceEffects::count(53), 1);
    EXPECT_EQ(r->row, 12);
    r->npc.anime_state = 1;
    r->npc.actor.speed = 0.5f;  // still sliding
    think();
    EXPECT_EQ(r->row, 12);
    r->npc.actor.speed = 0.0f;
    think();
    EXPECT_EQ(r->row, 13);
    r->npc.anime_state = 1;
    think(2);
    EXPECT_EQ(r->row, 10);  // not home yet: a new leg (two draws), a turn, then the run
    EXPECT_EQ(RaceEffects::count(53), 1);
}

TEST_F(Tokyoso, ARunnerThePlayerStopsRunsOn) {
    control();
    TokyosoNpc1_actor* r = runner(aTKN1_FIRST_ID);
    ASSERT_NE(r, nullptr);
    aTKC_race* race = aTKC_get_race();
    ASSERT_NE(race, nullptr);
    race->stage = aTKC_STAGE_BEGUN;
    ASSERT_TRUE(until([&] { return r->row >= 5; }, 30));
    aTKN1_setup_think_proc(r, play(), aTKN1_ROW_RUN);
    struct Case {
        u8 talk_area;
        u8 row;
        int draws;
    } cases[] = {{0, aTKN1_ROW_RUN, 0}, {1, aTKN1_ROW_RUN, 2}, {1, 9, 0}};
    for (const Case& c : cases) {
        aTKN1_setup_think_proc(r, play(), c.row);
        r->timer = 0;
        r->npc.talk_state = 2;  // the engine's interrupt takes the frame
        r->npc.talk_area = c.talk_area;
        scripted_rand::Script sc({0.5f, 0.5f});
        aTKN1_schedule_main(r, play());
        EXPECT_EQ(sc.draws(), c.draws) << int(c.talk_area) << " " << int(c.row);
        EXPECT_EQ(r->timer, c.draws ? 300 : 0);
        EXPECT_EQ(r->row, c.row);
    }
    r->npc.talk_state = 0;
}

TEST_F(Tokyoso, WithoutTheRaceTheyStandAndTalk) {
    TokyosoNpc0_actor* s = starter();
    TokyosoNpc1_actor* r = runner(aTKN1_FIRST_ID + 2);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 30; i++) frame();
    EXPECT_EQ(s->row, 0);
    EXPECT_EQ(r->row, 0);
    EXPECT_NE(s->npc.talk_request_proc, aEVN_no_talk_request);
    EXPECT_NE(r->npc.talk_request_proc, aEVN_no_talk_request);
    // Talking asks the demo with a line from its looks' messages.
    s->skip_talk = 0;
    s->npc.talk_request_proc(&s->npc.actor, play());
    r->skip_talk = 0;
    r->npc.talk_request_proc(&r->npc.actor, play());
    Actor_delete(&s->npc.actor);
    Actor_delete(&r->npc.actor);
    frame();
}

}  // namespace
