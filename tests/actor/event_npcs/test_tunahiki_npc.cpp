// The tug of war on the real engine with the rope's record: the referee
// lays out the rope and starts the contest (or waits without the record);
// the pullers' places by name, their beat (the pull on at frame 6, off and a
// new drawn pull at 24), the row the rope's place sends them to, the rope
// held while one talks, their going when the referee goes; the rope's
// marked vertices shifted by 100 x the shown offset.
#include "special_npc_scene.h"
#include "scripted_rand.h"

#include "actor/event_ctrl/ac_tunahiki_control.h"
#include "actor/event_npcs/ac_tunahiki_npc.h"
#include "actor/field_actors/ac_rope.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"

#include <cstring>
#include <vector>

// Drives the referee and the pullers through the one record that mEv_reserve_save_area hands out.
// A test writes its state, position, next_pull and flags, runs frames or calls an actor's
// procedure directly, and reads back the actor's row and place and the record's bits. The fixture
// registers the profiles before anything is spawned and wipes the saved event data before and
// after a test, so the record of one test cannot start the contest of the next. The mesh test
// needs no scene and calls the rope's vertex code alone.
extern Actor_profile actor_profile_161;
extern Actor_profile actor_profile_162;

using namespace special_npc_test;

namespace {

TEST(TunahikiRopeMesh, MarkedVerticesShiftByTheOffset) {
    std::vector<aRP_vtx> mesh(aRP_VTX_NUM), out(aRP_VTX_NUM);
    // x is 10 times the index and z its negative, so a result that came from the wrong vertex
    // shows in its coordinates.
    for (s32 i = 0; i < aRP_VTX_NUM; i++) mesh[i] = {static_cast<s16>(i * 10), 5, static_cast<s16>(-i), {}};
    // Samples at the edges of the marked runs: 27, 29 and 30 move while 28 and 31 stay; 51, 52 and
    // 54 move while 50 and 53 stay.
    const std::vector<s32> marked = {16, 20, 27, 29, 30, 51, 52, 54, 59};
    const std::vector<s32> still = {0, 15, 28, 31, 50, 53};
    // The shift is cut toward zero, not rounded: 0.019 x 100 = 1.9 gives 1. The output buffer is
    // reused, so the 0.0 case also shows that x is written anew and not left at the previous
    // case's -30.
    struct Case {
        f32 offset;
        s32 shift;
    } cases[] = {{10.0f, 1000}, {-0.3f, -30}, {0.0f, 0}, {0.019f, 1}, {-10.0f, -1000}};
    for (const Case& c : cases) {
        aRP_make_vtx(out.data(), mesh.data(), c.offset);
        for (s32 i : marked) EXPECT_EQ(out[i].x, i * 10 + c.shift) << i << " " << c.offset;
        for (s32 i : still) EXPECT_EQ(out[i].x, i * 10) << i << " " << c.offset;
        for (s32 i = 0; i < aRP_VTX_NUM; i++) {
            EXPECT_EQ(out[i].y, 5);
            EXPECT_EQ(out[i].z, -i);
        }
    }
    s32 moving = 0;
    for (s32 i = 0; i < aRP_VTX_NUM; i++) moving += aRP_vtx_moves(i) ? 1 : 0;
    // The total covers the indices not sampled above; the four terms fit the runs 16-27, 29-30,
    // 51-52 and 54-59.
    EXPECT_EQ(moving, 12 + 2 + 2 + 6);
}

class Tunahiki : public SpecialNpcScene {
protected:
    void SetUp() override {
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        SpecialNpcScene::SetUp();
        add_special(161, 0xD05F, actor_profile_161);
        // The four pullers share profile 162; only the name id tells their side and place apart.
        for (u16 id = 0xD060; id <= 0xD063; id++) add_special(162, id, actor_profile_162);
        Actor_profile* p = add_profile(aRP_PROFILE_ID, ACTOR_PART_BG, 0x30, sizeof(Actor));
        *p = actor_profile_167;
        // Must follow the copy, which overwrites the whole profile, bank included.
        p->bank = 3;
    }
    void TearDown() override {
        SpecialNpcScene::TearDown();
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
    }
    aTNC_rope* reserve() { return reinterpret_cast<aTNC_rope*>(mEv_reserve_save_area(aTNC_EVENT, aTNC_AREA_ID)); }
    // One think call with scripted random numbers. The script ends with the call, so a test that
    // has to count the draws makes its own Script instead.
    void think(Npc_actor* n, const std::vector<f32>& r = {}) {
        scripted_rand::Script s(r);
        n->special_think_proc(&n->actor, play(), 1);
    }
};

TEST_F(Tunahiki, RefereeWaitsForTheRecordThenLaysTheRopeAndStarts) {
    auto* r = reinterpret_cast<TunahikiNpc0_actor*>(spawn(161, 0xD05F, 400.0f, 400.0f));
    ASSERT_NE(r, nullptr);
    for (int i = 0; i < 3; i++) frame();
    EXPECT_EQ(r->row, 1);
    EXPECT_EQ(r->rope, nullptr);
    // Reserved only now, so the three frames above ran without a record. Position and flags get
    // leftovers that the start has to clear to zero.
    aTNC_rope* rope = reserve();
    ASSERT_NE(rope, nullptr);
    rope->position = 3.0f;
    rope->flags = 0x8004;
    // Taken before the start because the referee itself steps back 30 in z. The rope is measured
    // from the old place, which leaves it 75 in z from where the referee then stands.
    const xyz_t before = r->npc.actor.world.position;
    ASSERT_TRUE(until([&] { return r->row == 0; }, 10));
    ASSERT_NE(r->rope, nullptr);
    EXPECT_EQ(rope->state, aTNC_CONTEST_RUNNING);
    EXPECT_EQ(rope->position, 0.0f);
    EXPECT_EQ(rope->flags, 0);
    EXPECT_FLOAT_EQ(r->rope->world.position.x, before.x + 20.0f);
    EXPECT_FLOAT_EQ(r->rope->world.position.z, before.z + 45.0f);
    EXPECT_FLOAT_EQ(r->npc.actor.world.position.z, before.z - 30.0f);
    // Copied out because r must not be read once the referee is deleted.
    Actor* laid = r->rope;
    // Raised again so that the clearing on the referee's departure can be told from the one at the
    // start.
    rope->flags = 0x8000;
    Actor_delete(&r->npc.actor);
    frame();
    EXPECT_EQ(rope->state, aTNC_CONTEST_REFEREE_GONE);
    EXPECT_EQ(rope->flags, 0);
    EXPECT_FALSE(alive(laid) && laid->part == ACTOR_PART_NPC);
}

TEST_F(Tunahiki, PullersStandBySideAlongTheRope) {
    aTNC_rope* rope = reserve();
    ASSERT_NE(rope, nullptr);
    // The places mirror each other about the spawn point: 0xD060 goes from 500, 500 to 585, 505
    // and 0xD063 to 415, 495. The cast is needed because 0xC000 does not fit an s16 inside braces.
    struct Case {
        u16 id;
        s16 dir;
        f32 dx, dz;
        s16 angle;
    } cases[] = {{0xD060, 1, 85, 5, 0x4000},
                 {0xD061, 1, 95, 5, 0x4000},
                 {0xD062, -1, -95, -5, static_cast<s16>(0xC000)},
                 {0xD063, -1, -85, -5, static_cast<s16>(0xC000)}};
    for (const Case& c : cases) {
        auto* t = reinterpret_cast<TunahikiNpc1_actor*>(spawn(162, c.id, 500.0f, 500.0f));
        ASSERT_NE(t, nullptr);
        frame();
        EXPECT_EQ(t->direction, c.dir) << std::hex << c.id;
        EXPECT_FLOAT_EQ(t->npc.actor.home.position.x, 500.0f + c.dx) << std::hex << c.id;
        EXPECT_FLOAT_EQ(t->npc.actor.home.position.z, 500.0f + c.dz) << std::hex << c.id;
        EXPECT_EQ(t->npc.actor.shape_info.rot.y, c.angle);
        EXPECT_EQ(t->row, 0);
        Actor_delete(&t->npc.actor);
        frame();
    }
}

TEST_F(Tunahiki, BeatPullsAndTheRopeSendsThemToTheirRow) {
    aTNC_rope* rope = reserve();
    ASSERT_NE(rope, nullptr);
    auto* t = reinterpret_cast<TunahikiNpc1_actor*>(spawn(162, 0xD062, 500.0f, 500.0f));
    ASSERT_NE(t, nullptr);
    frame();
    frame();
    EXPECT_EQ(t->row, 0);
    rope->state = aTNC_CONTEST_RUNNING;
    // A leftover that joining the contest has to reset to 0.
    rope->next_pull = 7.0f;
    ASSERT_TRUE(until([&] { return t->row != 0; }, 5));
    EXPECT_EQ(rope->next_pull, 0.0f);
    EXPECT_NE(t->npc.actor.flags & ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0u);
    // A reference into the actor, so the test can put the animation on a beat frame directly
    // instead of playing up to it.
    cKF_FrameControl& fc = t->npc.body_skeleton.frame_ctrl;
    t->npc.anime_state = 0;
    rope->next_pull = -6.0f;
    fc.current = 6.0f;
    think(&t->npc);
    EXPECT_EQ(rope->flags & aTNC_FLAG_PULL, aTNC_FLAG_PULL);
    EXPECT_EQ(rope->pull, -6.0f);
    // The first number picks the side: below 0.45 positive, below 0.9 negative, otherwise no pull
    // and no second draw. The second gives the size as 3 + 20 x r, so 0.5 makes 13 and 1.0 makes
    // 23.
    struct Draw {
        std::vector<f32> r;
        f32 next;
    } draws[] = {{{0.0f, 0.5f}, 13.0f}, {{0.449f, 0.0f}, 3.0f}, {{0.45f, 0.5f}, -13.0f},
                 {{0.899f, 1.0f}, -23.0f}, {{0.9f}, 0.0f}};
    for (const Draw& d : draws) {
        // Raised for each case, since the case before has just lowered it.
        rope->flags |= aTNC_FLAG_PULL;
        fc.current = 24.0f;
        scripted_rand::Script s(d.r);
        t->npc.special_think_proc(&t->npc.actor, play(), 1);
        EXPECT_EQ(s.draws(), static_cast<int>(d.r.size()));
        EXPECT_NEAR(rope->next_pull, d.next, 1e-4) << d.r[0];
        EXPECT_EQ(rope->flags & aTNC_FLAG_PULL, 0);
    }
    // Side B (direction -1): the rope's place and the next pull choose the row.
    struct Row {
        // For direction -1, a place above 5 gives row 2, and 5.0 itself is still row 1. A place
        // below -5 gives row 3 unless the next pull is positive: -5.01 with -1 gives 3, with 1 it
        // gives 1.
        f32 position, next;
        u8 row;
    } rows[] = {{5.01f, 0.0f, 2}, {5.0f, 0.0f, 1}, {-5.01f, -1.0f, 3}, {-5.01f, 1.0f, 1}, {-6.0f, 0.0f, 3},
                {0.0f, 9.0f, 1}};
    for (const Row& r : rows) {
        rope->position = r.position;
        rope->next_pull = r.next;
        // Frame 2 is neither beat frame, so the next pull set here is not redrawn before the row
        // is chosen.
        fc.current = 2.0f;
        t->npc.anime_state = 1;
        think(&t->npc);
        EXPECT_EQ(t->row, r.row) << r.position << " " << r.next;
        // The puller moves with the rope: home x is 500 - 95 = 405, so a place of 5.01 puts it at
        // 410.01.
        EXPECT_FLOAT_EQ(t->npc.actor.world.position.x, r.position + t->npc.actor.home.position.x);
    }
}

TEST_F(Tunahiki, ATalkingPullerHoldsTheRopeAndTheyGoWithTheReferee) {
    aTNC_rope* rope = reserve();
    ASSERT_NE(rope, nullptr);
    rope->state = aTNC_CONTEST_RUNNING;
    auto* a = reinterpret_cast<TunahikiNpc1_actor*>(spawn(162, 0xD060, 500.0f, 500.0f));
    auto* b = reinterpret_cast<TunahikiNpc1_actor*>(spawn(162, 0xD063, 600.0f, 500.0f));
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(until([&] { return a->row != 0 && b->row != 0; }, 5));
    a->npc.talk_init_proc(&a->npc.actor, play());
    // Each puller has its own talk bit; 0x40 moved up by the id's distance from 0xD060 gives 0x200
    // for 0xD063.
    EXPECT_EQ(rope->flags, 0x40);
    b->npc.talk_init_proc(&b->npc.actor, play());
    EXPECT_EQ(rope->flags, 0x40 | 0x200);
    // A live pull of 8 gives the rope a reason to move, so a place still at 0 shows that the talk
    // bits hold it.
    rope->flags |= aTNC_FLAG_PULL;
    rope->pull = 8.0f;
    rope->counter = 30;
    aTNC_rope_step(rope, 3);
    EXPECT_EQ(rope->position, 0.0f);
    // Changed during the talk to show that the end puts back the remembered row. It also clears
    // only its own bit; the other talker's 0x200 stays.
    a->row = 3;
    EXPECT_EQ(a->npc.talk_end_check_proc(&a->npc.actor, play()), 1);
    EXPECT_EQ(rope->flags, aTNC_FLAG_PULL | 0x200);
    EXPECT_EQ(a->row, 1);  // the row it talked in
    EXPECT_FLOAT_EQ(a->npc.body_skeleton.frame_ctrl.current, 15.5f);
    // The assignment drops the talk and pull bits too. Each leaving puller must add its bit to
    // those present: 0x0002 for 0xD060 and 0x0010 for 0xD063, beside the 0x0004 set here.
    rope->flags = 0x0004;  // another puller has already gone
    rope->state = aTNC_CONTEST_REFEREE_GONE;
    frame();
    frame();
    EXPECT_FALSE(alive(&a->npc.actor));
    EXPECT_FALSE(alive(&b->npc.actor));
    EXPECT_EQ(rope->flags, 0x0002 | 0x0004 | 0x0010);
}

}  // namespace
