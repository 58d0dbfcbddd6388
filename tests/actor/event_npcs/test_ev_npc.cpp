// The event NPC frame: construction through the birth check, the request
// that keeps an NPC in its own action, the own think's return after a talk,
// and the steps own actions are made of (loop counts on the script of
// random draws, turns, walks, the move range at its radius and at the block
// edge, messages by looks, indexes from ids).
#include "actor_fixture.h"
#include "scripted_rand.h"

#include "actor/event_npcs/ac_ev_npc.h"
#include "actors/m_clip.h"
#include "field/m_field_info.h"
#include "frame/game.h"

#include <cmath>
#include <string>
#include <vector>

using namespace actor_test;

namespace {

// A fake NPC clip replaces the engine, and its functions write their calls into one shared trace,
// so the tests can check both which engine steps ran and in what order. The helpers under test
// work on a single zeroed actor that the fixture owns, and the tests set its fields by hand
// instead of spawning it. Plain counters record the callbacks that an event NPC would supply
// itself. Trace, counters and answers are globals, so SetUp or the test itself has to reset them
// before they are read.
std::vector<std::string> g_trace;
s32 g_birth_answer = 1;

s32 fake_birth_check(Actor*, Game_play*) {
    g_trace.push_back("birth check");
    return g_birth_answer;
}
// The trace text depends on whether the schedule is already in place when the engine's constructor
// runs. That pins the order: setting the schedule after this call would give "ct" and fail the
// test.
void fake_ct(Actor* a, Game_play*, const Npc_ct_data* d) {
    g_trace.push_back(reinterpret_cast<Npc_actor*>(a)->special_schedule_proc != nullptr ? "ct with schedule"
                                                                                      : "ct");
    reinterpret_cast<Npc_actor*>(a)->ct_data = d;
}
void fake_anime(Actor*, s32 anime, s32) { g_trace.push_back("anime " + std::to_string(anime)); }
s32 g_interrupt = 0;
// Only phase 1 can report an interrupt; phase 2 returns 0 whatever g_interrupt holds.
s32 fake_think(Actor*, Game_play*, s32 think, s32 phase) {
    g_trace.push_back("think " + std::to_string(think) + " " + std::to_string(phase));
    return phase == 1 ? g_interrupt : 0;
}
void schedule(Actor*, Game_play*, s32) {}

class EvNpc : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        g_trace.clear();
        g_birth_answer = 1;
        g_interrupt = 0;
        clip_.actor_birth_check = fake_birth_check;
        clip_.actor_ct = fake_ct;
        clip_.Animation_init = fake_anime;
        clip_.think_proc = fake_think;
        CLIP(CLIP_NPC) = &clip_;
        std::memset(&e_, 0, sizeof(e_));
        // Zero is a valid action number, so after the memset the empty queue has to be marked with
        // -1.
        e_.next_action = -1;
        // Turns at the play scene's frame rate, one step a frame.
        kept_frame_ = game_GameFrame_2F;
        game_GameFrame_2F = 1.0f;
    }
    // The frame rate is a global outside the fixture, so the value kept in SetUp is put back for
    // the tests that follow.
    void TearDown() override {
        game_GameFrame_2F = kept_frame_;
        PlayFixture::TearDown();
    }
    f32 kept_frame_ = 0.5f;
    Npc_clip clip_{};
    EvNpc_actor e_;
};

const Npc_ct_data kData = {nullptr, nullptr, 5, nullptr, nullptr, nullptr, 0};

// The trace shows that a refusal stops before the engine's constructor. The actor is zeroed again
// between the two halves, otherwise the schedule left by the first would hide a wrong write in the
// second.
TEST_F(EvNpc, ConstructionAsksTheBirthCheckFirst) {
    EXPECT_TRUE(aEVN_actor_ct(&e_.npc.actor, play(), &kData, schedule));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"birth check", "ct with schedule"}));
    EXPECT_EQ(e_.npc.ct_data, &kData);
    g_trace.clear();
    std::memset(&e_, 0, sizeof(e_));
    g_birth_answer = 0;
    EXPECT_FALSE(aEVN_actor_ct(&e_.npc.actor, play(), &kData, schedule));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"birth check"}));
    EXPECT_EQ(e_.npc.special_schedule_proc, nullptr) << "a refused NPC gets nothing more";
    // Without the engine there is nothing to build on: the actor goes.
    CLIP(CLIP_NPC) = nullptr;
    Actor* a = make(FAKE_NPC);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(aEVN_actor_ct(a, play(), &kData, schedule));
    EXPECT_EQ(a->move, nullptr);
}

// Phase 1 asks for an interrupt and phase 2 does the thinking. With an answer of 1 the second call
// must be missing from the trace.
TEST_F(EvNpc, ScheduleMainThinksOnlyWithoutAnInterrupt) {
    aEVN_schedule_main(&e_.npc.actor, play());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"think -1 1", "think -1 2"}));
    g_trace.clear();
    g_interrupt = 1;
    aEVN_schedule_main(&e_.npc.actor, play());
    EXPECT_EQ(g_trace, (std::vector<std::string>{"think -1 1"}));
}

s32 g_setups = 0;
// -99 means that no setup was called. -1 could not serve here, because it already means an empty
// queue.
s32 g_last_setup = -99;
void count_setup(EvNpc_actor*, Game_play*, s32 action) {
    g_setups++;
    g_last_setup = action;
}
// 7 differs from the 2 that the rows queue, so the action set up tells whether the queue or this
// choice was used.
s32 choose_seven(EvNpc_actor*, Game_play*) { return 7; }

// Step 255 marks an ended action and 24 is the NPC's own action. When 24 has ended, the queued
// action wins and the chooser is asked only if the queue holds -1. After a talk (8) or the
// engine's wait (0), the NPC only requests 24 again with the given angle, and nothing is set up in
// that call even with 2 queued.
TEST_F(EvNpc, TheOwnThinkRestartsAfterAnActionOrATalk) {
    struct Case {
        const char* name;
        u8 action;
        u8 step;
        s32 queued;
        s32 setup;   // the action set up, or -99 none
        bool request;
    } cases[] = {
        {"own action still running: left alone", 24, 3, -1, -99, false},
        {"own action ended: the file's choice", 24, 255, -1, 7, true},
        {"own action ended: the queued one", 24, 255, 2, 2, true},
        {"a talk ended: back to the own action", 8, 255, 2, -99, true},
        {"the engine's wait ended", 0, 255, -1, -99, true},
        {"a walk of the engine ended", 1, 255, -1, -99, false},
        {"a talk still running", 8, 0, -1, -99, false},
    };
    for (const Case& c : cases) {
        std::memset(&e_, 0, sizeof(e_));
        e_.npc.action = c.action;
        e_.npc.action_step = c.step;
        e_.next_action = c.queued;
        // Nonzero start values make the later checks mean something: the timer must drop from 33
        // to 0 on a setup, and the angle must change from 100 to 0x4000 when only the request is
        // made.
        e_.npc.walk_timer = 33;
        e_.npc.target_angle = 100;
        g_setups = 0;
        g_last_setup = -99;
        aEVN_think_main_common(&e_, play(), 0x4000, 2, choose_seven, count_setup);
        EXPECT_EQ(g_last_setup, c.setup) << c.name;
        EXPECT_EQ(e_.npc.request_priority, c.request ? 4 : 0) << c.name;
        EXPECT_EQ(e_.npc.request_act, c.request ? 24 : 0) << c.name;
        EXPECT_EQ(e_.npc.request_type, c.request ? 2 : 0) << c.name;
        if (c.setup != -99) {
            EXPECT_EQ(e_.next_action, -1) << c.name;
            EXPECT_EQ(e_.npc.walk_timer, 0) << c.name;
        }
        if (c.request && c.setup == -99) { EXPECT_EQ(e_.npc.target_angle, 0x4000) << c.name; }
    }
}

s32 g_process_calls = 0;
void process(EvNpc_actor*, Game_play*) { g_process_calls++; }
// Sets action 3 with its process function and animation 42, the values the phase 0 checks look
// for.
void init_to_action(EvNpc_actor* e, Game_play*) { aEVN_setupAction(e, 3, process, 42); }

// Phase 0 runs the init function, which installs the process, so it has to come before phase 2,
// which calls that process once per frame. Phase 1 is seen here by the act_obj_kind of 1 it
// leaves. Once the step is 255, phase 2 must leave the count at 500.
TEST_F(EvNpc, OwnActionPhases) {
    aEVN_act_phase(&e_, play(), 0, init_to_action);
    EXPECT_EQ(e_.action, 3);
    EXPECT_EQ(e_.npc.action_step, 0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"anime 42"}));
    aEVN_act_phase(&e_, play(), 1, init_to_action);
    EXPECT_EQ(e_.npc.act_obj_kind, 1);
    g_process_calls = 0;
    // An action that never ends runs for as long as it is left.
    for (int n = 0; n < 500; n++) aEVN_act_phase(&e_, play(), 2, init_to_action);
    EXPECT_EQ(g_process_calls, 500);
    e_.npc.action_step = 255;
    aEVN_act_phase(&e_, play(), 2, init_to_action);
    EXPECT_EQ(g_process_calls, 500) << "an ended action is not run";
}

// The count is the base plus the range times the draw, cut down: 4 * 0.249 is 0.996 and adds
// nothing, 4 * 0.25 adds 1, and 4 * 0.999 adds 3. So the largest result is base + range - 1, and a
// range of 1 adds as little as 0. A draw is used up even with range 0, which keeps later draws in
// the same place of the sequence.
TEST_F(EvNpc, LoopCountsDrawEvenWithoutARange) {
    struct Case {
        u8 base, range;
        f32 r;
        u8 count;
    } cases[] = {{3, 4, 0.0f, 3}, {3, 4, 0.249f, 3}, {3, 4, 0.25f, 4}, {3, 4, 0.999f, 6}, {5, 0, 0.9f, 5},
                 {0, 1, 0.99f, 0}};
    for (const Case& c : cases) {
        scripted_rand::Script s{c.r};
        EXPECT_EQ(aEVN_loop_count(c.base, c.range), c.count) << (int)c.base << "+" << (int)c.range << " r" << c.r;
        EXPECT_EQ(s.draws(), 1);
    }
    // Counting the loops down: only finished loops count, and a counter of
    // 2 lasts three loops.
    e_.npc.wait_loops = 2;
    e_.npc.anime_state = 0;
    EXPECT_FALSE(aEVN_wait_loops(&e_.npc));
    EXPECT_EQ(e_.npc.wait_loops, 2);
    // State 2 stands for a finished loop. From 2, two calls return false and the third returns
    // true and sets the step to 255.
    e_.npc.anime_state = 2;
    EXPECT_FALSE(aEVN_wait_loops(&e_.npc));
    EXPECT_FALSE(aEVN_wait_loops(&e_.npc));
    EXPECT_NE(e_.npc.action_step, 255);
    EXPECT_TRUE(aEVN_wait_loops(&e_.npc));
    EXPECT_EQ(e_.npc.action_step, 255);
}

// The looks pick the base message and the draw adds 0, 1 or 2: 3 * 0.333 is 0.999 and stays at
// 200, while 3 * 0.334 is 1.002 and gives 201. Looks outside the six entries, here 6 and -1, fall
// back to the first one.
TEST_F(EvNpc, MessagesByLooksAndAChoiceOfThree) {
    const s32 base[6] = {100, 200, 300, 400, 500, 600};
    struct Case {
        s32 looks;
        f32 r;
        s32 msg;
    } cases[] = {{0, 0.0f, 100}, {1, 0.333f, 200}, {1, 0.334f, 201}, {5, 0.999f, 602}, {3, 0.67f, 402},
                 {6, 0.0f, 100}, {-1, 0.5f, 101}};
    for (const Case& c : cases) {
        scripted_rand::Script s{c.r};
        EXPECT_EQ(aEVN_msg_no(base, c.looks), c.msg) << c.looks << " r" << c.r;
    }
}

// The index is the id minus the first id: 0xD02B - 0xD028 = 3, the last of four. One past the end
// and one before the start both give 0, so the result can be used as an index without a further
// check.
TEST_F(EvNpc, IndexesFromIdsStayInTheirTable) {
    struct Case {
        u16 id;
        s32 index;
    } cases[] = {{0xD028, 0}, {0xD02B, 3}, {0xD02C, 0}, {0xD027, 0}, {0xFFFF, 0}};
    for (const Case& c : cases) EXPECT_EQ(aEVN_index_of(c.id, 0xD028, 4, "test"), c.index) << std::hex << c.id;
}

// 5000 takes three steps: 2048, 4096, then the remaining 904 without passing the target. The turn
// returns true in the call that arrives, not in the one after it. The drawn rotation and the world
// angle must move together.
TEST_F(EvNpc, TurnsAndWalks) {
    e_.npc.actor.shape_info.rot.y = 0;
    e_.npc.target_angle = 5000;
    EXPECT_FALSE(aEVN_turn(&e_.npc, aEVN_TURN_STEP));
    EXPECT_EQ(e_.npc.actor.shape_info.rot.y, 2048);
    EXPECT_EQ(e_.npc.actor.world.angle.y, 2048);
    EXPECT_FALSE(aEVN_turn(&e_.npc, aEVN_TURN_STEP));
    EXPECT_TRUE(aEVN_turn(&e_.npc, aEVN_TURN_STEP));
    EXPECT_EQ(e_.npc.actor.world.angle.y, 5000);
    struct Case {
        s16 timer;
        u8 blocked;
        // A walk goes on up to a timer of 60 and ends at 61. A nonzero ground check result ends it
        // early, at whatever the timer stands.
        bool ended;
    } cases[] = {{0, 0, false}, {60, 0, false}, {61, 0, true}, {5, 2, true}, {5, 1, true}};
    for (const Case& c : cases) {
        e_.npc.walk_timer = c.timer;
        e_.npc.bg_check_result = c.blocked;
        EXPECT_EQ(aEVN_walk_ended(&e_.npc), c.ended) << c.timer << "/" << (int)c.blocked;
    }
}

// A position exactly on the circle is left alone, while 361 from a radius of 60 comes back to 360.
// In the block rows the distance from home is below the radius, for instance 40 against 100 going
// east, so the block edge alone can cause the change.
TEST_F(EvNpc, TheMoveRangeAtItsRadiusAndAtTheBlockEdge) {
    const f32 b = mFI_BLOCK_SIZE;
    struct Case {
        const char* name;
        xyz_t home, pos;
        f32 radius;
        bool revised;
        f32 x, z;  // where it stands after
    } cases[] = {
        {"inside the circle", {2 * b + 300, 0, 3 * b + 300}, {2 * b + 330, 0, 3 * b + 300}, 60, false,
         2 * b + 330, 3 * b + 300},
        {"on the circle", {2 * b + 300, 0, 3 * b + 300}, {2 * b + 360, 0, 3 * b + 300}, 60, false, 2 * b + 360,
         3 * b + 300},
        {"just past it: back on it", {2 * b + 300, 0, 3 * b + 300}, {2 * b + 361, 0, 3 * b + 300}, 60, true,
         2 * b + 360, 3 * b + 300},
        {"past the wider circle", {2 * b + 300, 0, 3 * b + 300}, {2 * b + 300, 0, 3 * b + 401}, 100, true,
         2 * b + 300, 3 * b + 400},
        {"into the next block east", {3 * b - 30, 0, 3 * b + 300}, {3 * b + 10, 0, 3 * b + 300}, 100, true,
         2 * b + 319, 3 * b + 300},
        {"into the block west", {2 * b + 30, 0, 3 * b + 300}, {2 * b - 10, 0, 3 * b + 300}, 100, true, 2 * b,
         3 * b + 300},
        {"into the block south", {2 * b + 300, 0, 4 * b - 20}, {2 * b + 300, 0, 4 * b + 5}, 100, true,
         2 * b + 300, 3 * b + 319},
        {"last point of the own block", {2 * b + 300, 0, 3 * b + 300}, {3 * b - 1, 0, 3 * b + 300}, 400, false,
         3 * b - 1, 3 * b + 300},
    };
    for (const Case& c : cases) {
        std::memset(&e_, 0, sizeof(e_));
        // The block is set by hand and stays 2, 3 even where the position already lies in a
        // neighbouring block. The edge is judged against this stored block.
        e_.npc.actor.block_x = 2;
        e_.npc.actor.block_z = 3;
        e_.npc.actor.home.position = c.home;
        e_.npc.actor.world.position = c.pos;
        EXPECT_EQ(aEVN_revise_moveRange(&e_.npc, c.radius), c.revised) << c.name;
        EXPECT_NEAR(e_.npc.actor.world.position.x, c.x, 0.05) << c.name;
        EXPECT_NEAR(e_.npc.actor.world.position.z, c.z, 0.05) << c.name;
        // The result 3 goes into the same field that ends a walk, so a revised position also shows
        // up as a blocked one.
        EXPECT_EQ(e_.npc.bg_check_result, c.revised ? 3 : 0) << c.name;
    }
}

}  // namespace
