// Object collision: registration rules, which pairs are tested, how owners
// are pushed apart by their weights, and the triangle pass.
#include "actor_fixture.h"

using namespace actor_test;

namespace {

// Pipes stay in pipes_ for the whole test because registration takes a pointer to each base, which
// CollisionCheck_OC later works on. Holding them through unique_ptr keeps the addresses fixed
// while the vector grows.
class ObjectCollision : public PlayFixture {
protected:
    // Places the shape by x and z alone, apart from the owner's position, so a test sets an
    // overlap without moving an actor. Registering it is left to the caller. Two pipes with the
    // default flags accept each other, since 0x39 & 0x20 is not zero.
    ClObjPipe* pipe_for(Actor* owner, s16 x, s16 z, u8 oc = 0x39, u8 own = 0x20, s16 radius = 10) {
        pipes_.push_back(std::make_unique<ClObjPipe>());
        ClObjPipe* p = pipes_.back().get();
        ClObjPipe_ct(play(), p);
        ClObjPipeData data = {{oc, own, ClObj_TYPE_PIPE}, 1, {radius, 30, 0, {x, 0, z}}};
        ClObjPipe_set5(play(), p, owner, &data);
        return p;
    }
    CollisionCheck* check() { return &play()->collision_check; }
    std::vector<std::unique_ptr<ClObjPipe>> pipes_;
};

// The overlap is 10 + 10 - 16 = 4, and each owner takes the other's part of the total weight: with
// 100 against 50, A moves 4 * 50 / 150 = 4/3 and B 4 * 100 / 150 = 8/3.
TEST_F(ObjectCollision, PushesByWeight) {
    struct Case {
        // 255 does not move at all. 254 stands firm against 10, yields the whole 4 to 255 and
        // halves it with another 254. Two weights of 0 also halve it, where the plain share would
        // divide by zero.
        u8 wa, wb;
        f32 push_a, push_b;  // along x; A stands left of B, they overlap by 4
    } cases[] = {
        {50, 50, -2.0f, 2.0f},   {100, 50, -4.0f / 3.0f, 8.0f / 3.0f}, {255, 254, 0.0f, 4.0f},
        {254, 255, -4.0f, 0.0f}, {254, 254, -2.0f, 2.0f},               {255, 255, 0.0f, 0.0f},
        {0, 0, -2.0f, 2.0f},     {254, 10, 0.0f, 4.0f},                 {10, 254, -4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        Actor* a = make(FAKE_BG);
        Actor* b = make(FAKE_BG);
        a->col_status.weight = c.wa;
        b->col_status.weight = c.wb;
        // Each case needs an empty list: pipes of earlier cases are still in pipes_, but their
        // owners are deleted. The indices 0 and 1 below rely on it.
        CollisionCheck_ct(play(), check());
        ClObjPipe* pa = pipe_for(a, 0, 0);
        ClObjPipe* pb = pipe_for(b, 16, 0);
        ASSERT_EQ(CollisionCheck_setOC(play(), check(), &pa->base), 0);
        ASSERT_EQ(CollisionCheck_setOC(play(), check(), &pb->base), 1);
        CollisionCheck_OC(play(), check());
        EXPECT_NEAR(a->col_status.push.x, c.push_a, 1e-5) << (int)c.wa << "/" << (int)c.wb;
        EXPECT_NEAR(b->col_status.push.x, c.push_b, 1e-5) << (int)c.wa << "/" << (int)c.wb;
        EXPECT_EQ(a->col_status.push.z, 0.0f);
        EXPECT_TRUE(pa->base.oc_flags & ClObj_OC_HIT);
        EXPECT_TRUE(pb->element.flags & ClObjElem_HIT);
        EXPECT_EQ(pa->base.hit_actor, b);
        EXPECT_EQ(pb->base.hit_actor, a);
        Actor_info_delete(info(), a, play());
        Actor_info_delete(info(), b, play());
    }
}

// Two centres on one spot give no direction, so the push falls back to x, with A going to -x. The
// overlap is 10 + 10 = 20, or 10 for each.
TEST_F(ObjectCollision, CoincidentCentresPushAlongX) {
    Actor* a = make(FAKE_BG);
    Actor* b = make(FAKE_BG);
    CollisionCheck_ct(play(), check());
    ClObjPipe* pa = pipe_for(a, 5, 5);
    ClObjPipe* pb = pipe_for(b, 5, 5);
    CollisionCheck_setOC(play(), check(), &pa->base);
    CollisionCheck_setOC(play(), check(), &pb->base);
    CollisionCheck_OC(play(), check());
    EXPECT_FLOAT_EQ(a->col_status.push.x, -10.0f);
    EXPECT_FLOAT_EQ(b->col_status.push.x, 10.0f);
    EXPECT_EQ(a->col_status.push.z, 0.0f);
    // Pushes reach the position through the move.
    a->velocity = {0, 0, 0};
    // With the velocity zeroed only the push is left to apply. It is added to the actor's own
    // position, hence -10 and not 5 - 10 = -5 from the pipe's centre.
    Actor_position_move(a);
    EXPECT_FLOAT_EQ(a->world.position.x, -10.0f);
}

// Two pipes of no radius on one spot touch with no overlap: each owner still
// moves one unit's share apart along x, A towards -x and B towards +x.
TEST_F(ObjectCollision, CoincidentCentresWithoutOverlapPushOneUnitApart) {
    // The unit is shared by weight as an overlap would be: 100 against 50 gives A 50 / 150 = 1/3
    // and B 2/3. Flags 0x79 add bit 0x40 to 0x39, which keeps that side still and hands the
    // partner the whole unit.
    struct Case {
        const char* what;
        u8 wa, wb;
        u8 oc_a, oc_b;
        f32 push_a, push_b;
    } cases[] = {
        {"equal weights", 50, 50, 0x39, 0x39, -0.5f, 0.5f},
        {"A twice as heavy", 100, 50, 0x39, 0x39, -1.0f / 3.0f, 2.0f / 3.0f},
        {"A immovable", 255, 50, 0x39, 0x39, 0.0f, 1.0f},
        {"B immovable", 50, 255, 0x39, 0x39, -1.0f, 0.0f},
        {"A pushes only its partner", 50, 50, 0x79, 0x39, 0.0f, 1.0f},
        {"B pushes only its partner", 50, 50, 0x39, 0x79, -1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Actor* a = make(FAKE_BG);
        Actor* b = make(FAKE_BG);
        a->col_status.weight = c.wa;
        b->col_status.weight = c.wb;
        CollisionCheck_ct(play(), check());
        ClObjPipe* pa = pipe_for(a, 7, -3, c.oc_a, 0x20, 0);
        ClObjPipe* pb = pipe_for(b, 7, -3, c.oc_b, 0x20, 0);
        CollisionCheck_setOC(play(), check(), &pa->base);
        CollisionCheck_setOC(play(), check(), &pb->base);
        CollisionCheck_OC(play(), check());
        ASSERT_TRUE(pa->base.oc_flags & ClObj_OC_HIT) << "touching pipes hit";
        EXPECT_NEAR(a->col_status.push.x, c.push_a, 1e-6);
        EXPECT_NEAR(b->col_status.push.x, c.push_b, 1e-6);
        EXPECT_EQ(a->col_status.push.z, 0.0f);
        EXPECT_EQ(b->col_status.push.z, 0.0f);
        Actor_info_delete(info(), a, play());
        Actor_info_delete(info(), b, play());
    }
}

// A pair needs consent both ways: each side's oc flags must contain the other's own kind. 0x11 &
// 0x20 is 0, so that pair is dropped although B's 0x39 accepts A. Bit 0x01 switches a side on, and
// bit 0x04, set in 0x3D, keeps the hit but drops the push.
TEST_F(ObjectCollision, KindsOwnersAndFlags) {
    struct Case {
        u8 oc_a, own_a, oc_b, own_b;
        bool same_owner;
        bool hit;
        bool pushed;
    } cases[] = {
        {0x39, 0x20, 0x39, 0x20, false, true, true},
        {0x11, 0x20, 0x39, 0x20, false, false, false},  // A collides with kind 0x10 only
        {0x39, 0x00, 0x39, 0x20, false, false, false},  // A has no own kind for B
        {0x39, 0x20, 0x39, 0x20, true, false, false},
        {0x38, 0x20, 0x39, 0x20, false, false, false},  // A off
        {0x3D, 0x20, 0x39, 0x20, false, true, false},   // no push
    };
    for (const Case& c : cases) {
        Actor* a = make(FAKE_BG);
        Actor* b = c.same_owner ? a : make(FAKE_BG);
        CollisionCheck_ct(play(), check());
        ClObjPipe* pa = pipe_for(a, 0, 0, c.oc_a, c.own_a);
        ClObjPipe* pb = pipe_for(b, 16, 0, c.oc_b, c.own_b);
        CollisionCheck_setOC(play(), check(), &pa->base);
        CollisionCheck_setOC(play(), check(), &pb->base);
        CollisionCheck_OC(play(), check());
        EXPECT_EQ((pb->base.oc_flags & ClObj_OC_HIT) != 0, c.hit) << std::hex << (int)c.oc_a;
        EXPECT_EQ(b->col_status.push.x != 0.0f, c.pushed) << std::hex << (int)c.oc_a;
        Actor_info_delete(info(), a, play());
        // In the same-owner case b is a, which has just been deleted.
        if (b != a) Actor_info_delete(info(), b, play());
    }
}

// The overlap is 4 again. Instead of 2 each, the partner of the 0x79 side takes all 4 and loses
// its speed.
TEST_F(ObjectCollision, PartnerOnlyStopsThePartner) {
    Actor* a = make(FAKE_BG);
    Actor* b = make(FAKE_BG);
    b->speed = 5;
    CollisionCheck_ct(play(), check());
    ClObjPipe* pa = pipe_for(a, 0, 0, 0x79);
    ClObjPipe* pb = pipe_for(b, 16, 0);
    pa->base.own_flags |= ClObj_OWN_MARK_TOUCH;
    CollisionCheck_setOC(play(), check(), &pa->base);
    CollisionCheck_setOC(play(), check(), &pb->base);
    CollisionCheck_OC(play(), check());
    EXPECT_EQ(a->col_status.push.x, 0.0f);
    EXPECT_FLOAT_EQ(b->col_status.push.x, 4.0f);
    EXPECT_EQ(b->speed, 0.0f);
    EXPECT_TRUE(pb->base.own_flags & ClObj_OWN_TOUCHED);
    EXPECT_FALSE(pa->base.own_flags & ClObj_OWN_TOUCHED);

    // The other way round: B pushes only its partner A, which stops.
    Actor* c = make(FAKE_BG);
    Actor* d = make(FAKE_BG);
    c->speed = 5;
    d->speed = 3;
    // Drops A's and B's pipes, which stand on the same spots and would push C and D too.
    CollisionCheck_ct(play(), check());
    ClObjPipe* pc = pipe_for(c, 0, 0);
    ClObjPipe* pd = pipe_for(d, 16, 0, 0x79);
    CollisionCheck_setOC(play(), check(), &pc->base);
    CollisionCheck_setOC(play(), check(), &pd->base);
    CollisionCheck_OC(play(), check());
    EXPECT_FLOAT_EQ(c->col_status.push.x, -4.0f);
    EXPECT_EQ(d->col_status.push.x, 0.0f);
    EXPECT_EQ(c->speed, 0.0f);
    EXPECT_EQ(d->speed, 3.0f);
}

TEST_F(ObjectCollision, RegistrationRefusals) {
    Actor* a = make(FAKE_BG);
    CollisionCheck_ct(play(), check());
    ClObjPipe* p = pipe_for(a, 0, 0);
    // The same pipe can fill the list, as registration does not look for duplicates. Each call
    // returns the slot it used, and -1 once the list is full.
    for (int i = 0; i < COLLISION_CHECK_OC_MAX; i++) ASSERT_EQ(CollisionCheck_setOC(play(), check(), &p->base), i);
    EXPECT_EQ(CollisionCheck_setOC(play(), check(), &p->base), -1);

    // The shape is cleared before the refusals.
    CollisionCheck_clear(play(), check());
    // Planted marks show where each refusal happens: the pause check returns before the shape is
    // reset and leaves them, the deleted-owner check comes after the reset and finds them gone.
    p->base.oc_flags |= ClObj_OC_HIT;
    p->element.flags |= ClObjElem_HIT;
    play()->pause.paused = 1;
    EXPECT_EQ(CollisionCheck_setOC(play(), check(), &p->base), -1);
    EXPECT_TRUE(p->base.oc_flags & ClObj_OC_HIT);  // refused while paused, before clearing
    play()->pause.paused = 0;
    Actor_delete(a);
    EXPECT_EQ(CollisionCheck_setOC(play(), check(), &p->base), -1);
    EXPECT_FALSE(p->base.oc_flags & ClObj_OC_HIT);
    EXPECT_FALSE(p->element.flags & ClObjElem_HIT);

    Actor* b = make(FAKE_BG);
    ClObjPipe* q = pipe_for(b, 0, 0);
    check()->flags |= COLLISION_CHECK_FROZEN;
    EXPECT_EQ(CollisionCheck_setOC(play(), check(), &q->base), -1);
    check()->flags = 0;

    // Triangle sets: only triangles, at most 10.
    EXPECT_EQ(CollisionCheck_setOCC(play(), check(), &q->base), -1);
    ClObjTris tris;
    ClObjTris_ct(play(), &tris);
    tris.base.shape = ClObj_TYPE_TRIS;
    tris.base.actor = b;
    for (int i = 0; i < COLLISION_CHECK_OCC_MAX; i++) ASSERT_EQ(CollisionCheck_setOCC(play(), check(), &tris.base), i);
    EXPECT_EQ(CollisionCheck_setOCC(play(), check(), &tris.base), -1);
}

// Triangle sets go into a list of their own, but the same CollisionCheck_OC call tests them
// against the registered pipes. A pipe reaches from height 0 to 30, so triangles at 10 cut through
// it.
TEST_F(ObjectCollision, TrianglePass) {
    Actor* holder = make(FAKE_BG);
    Actor* other = make(FAKE_BG);
    CollisionCheck_ct(play(), check());
    // Two flat triangles at height 10 over the same ground: the pipe meets both.
    static const ClObjTrisElemData elems[2] = {
        {1, {}, {{-50, 10, -50}, {-50, 10, 50}, {50, 10, 0}}},
        {1, {}, {{-40, 10, -40}, {-40, 10, 40}, {40, 10, 0}}},
    };
    ClObjTrisData data = {{0x00, 0x02, ClObj_TYPE_TRIS}, 0, 2, elems};
    ClObjTris tris;
    ClObjTrisElem storage[2];
    ClObjTris_ct(play(), &tris);
    ClObjTris_set5_nzm(play(), &tris, holder, &data, storage);
    // The normal follows the vertex order: (0, 0, 100) x (100, 0, 50) = (0, 10000, 0), which
    // points up.
    EXPECT_NEAR(storage[0].attribute.normal.y, 1.0f, 1e-5);
    ClObjPipe* p = pipe_for(other, 0, 0);
    ClObjPipe* own = pipe_for(holder, 0, 0);
    CollisionCheck_setOC(play(), check(), &p->base);
    CollisionCheck_setOC(play(), check(), &own->base);
    // A stale position is planted to prove that registration wipes it; left in place, it would
    // pass for a hit on the second triangle later.
    storage[1].attribute.hit_pos = {7, 7, 7};
    ASSERT_EQ(CollisionCheck_setOCC(play(), check(), &tris.base), 0);
    EXPECT_EQ(storage[1].attribute.hit_pos.x, 0.0f);  // cleared at registration
    CollisionCheck_OC(play(), check());
    EXPECT_TRUE(tris.base.own_flags & ClObj_OWN_TRIS_HIT);
    EXPECT_EQ(tris.base.hit_actor, other);
    EXPECT_NE(storage[0].attribute.hit_pos.y, 0.0f);  // the first triangle only
    EXPECT_EQ(storage[1].attribute.hit_pos.y, 0.0f);
    // The holder's own pipe, registered after the other one, is skipped:
    // otherwise it would be the last hit.
    xyz_t centre;
    CollisionCheck_workTrisElemCenter(&storage[0], &centre);
    EXPECT_NEAR(centre.x, -50.0f / 3.0f, 1e-4);
}

TEST_F(ObjectCollision, JointSpheres) {
    Actor* a = make(FAKE_BG);
    Actor* b = make(FAKE_BG);
    CollisionCheck_ct(play(), check());
    ClObjJntSphElem ea[2] = {}, eb[1] = {};
    ea[0].element.flags = 1;
    ea[0].center = {0, 0, 0};
    ea[0].radius = 10;
    // Switched on, this sphere would be 4 away from B's and overlap by 16. The push of 2 shows
    // that it is passed over.
    ea[1].element.flags = 0;  // off
    ea[1].center = {20, 0, 0};
    ea[1].radius = 10;
    eb[0].element.flags = 1;
    eb[0].center = {16, 0, 0};
    eb[0].radius = 10;
    ClObjJntSph sa = {{a, nullptr, 0x39, 0x20, ClObj_TYPE_JNTSPH}, 2, ea};
    ClObjJntSph sb = {{b, nullptr, 0x39, 0x20, ClObj_TYPE_JNTSPH}, 1, eb};
    CollisionCheck_setOC(play(), check(), &sa.base);
    CollisionCheck_setOC(play(), check(), &sb.base);
    CollisionCheck_OC(play(), check());
    EXPECT_FLOAT_EQ(a->col_status.push.x, -2.0f);
    EXPECT_FLOAT_EQ(b->col_status.push.x, 2.0f);
    EXPECT_TRUE(ea[0].element.flags & ClObjElem_HIT);
    EXPECT_FALSE(ea[1].element.flags & ClObjElem_HIT);

    // A sphere against a pipe, both ways round.
    Actor* c = make(FAKE_BG);
    CollisionCheck_ct(play(), check());
    // Wiped so that only the new contact counts. The pipe stands 16 along z, which again gives 10
    // + 10 - 16 = 4, or 2 each.
    a->col_status.push = {0, 0, 0};
    ClObjPipe* p = pipe_for(c, 0, 16);
    CollisionCheck_setOC(play(), check(), &p->base);
    CollisionCheck_setOC(play(), check(), &sa.base);
    CollisionCheck_OC(play(), check());
    EXPECT_FLOAT_EQ(a->col_status.push.z, -2.0f);
    EXPECT_FLOAT_EQ(c->col_status.push.z, 2.0f);
}

}  // namespace
