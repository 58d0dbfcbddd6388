// Grasshoppers and crickets: the place they need, what startles them, their
// timers at both ends of the generator, hops, chirps, drowning and release.
#include "insect_rig.h"

namespace {

using insect_rig::Draws;
using insect_rig::unit_centre;
using insect_rig::effects;
using insect_rig::player_fake;
using insect_rig::sounds;

constexpr s32 U(s32 local) { return 16 + local; }
constexpr u32 kWater = 12;  // a river attribute

class Grasshopper : public insect_rig::Town {
protected:
    // A grasshopper sitting in block (1, 1), set straight into a state.
    Insect_actor& sitting(s32 kind, s32 state, s32 lx = 8, s32 lz = 8) {
        make(kind, unit_centre(U(lx), U(lz)));
        insect.actor.move = aIBT_actor_move;
        insect.f32_work2 = 640.0f + 320.0f;
        insect.f32_work3 = 640.0f + 320.0f;
        set_ground(true);
        aIBT_setupAction(&insect, state, play());
        return insect;
    }
};

TEST_F(Grasshopper, NeedsDryLevelGroundWithoutStructures) {
    struct Case {
        u16 item;
        bool rain;
        bool raised;
        bool removed;
    } cases[] = {
        {0x0000, false, false, false}, {0x0000, true, false, true},   {0x0000, false, true, true},
        {0xFFFF, false, false, true},  {0x0011, false, false, true},  {0x0029, false, false, true},
        {0x002A, false, false, false}, {0x0010, false, false, false}, {0x5123, false, false, true},
        {0x1000, false, false, true},  {0x3FFF, false, false, true},  {0x4000, false, false, false},
    };
    for (const Case& c : cases) {
        common_data.weather = c.rain ? 1 : 0;
        field->item(U(8), U(8), c.item).keep(U(8), U(8), c.raised ? 2 : 0);
        make(15, unit_centre(U(8), U(8)));
        step();
        EXPECT_EQ((insect.insect_flags & aINS_FLAG_REMOVE) != 0, c.removed) << std::hex << c.item << " rain " << c.rain;
        if (c.removed) continue;
        EXPECT_EQ(insect.action, 2);
        EXPECT_EQ(insect.item, 0x2D0F);
        EXPECT_EQ(insect.bg_type, 2);
        EXPECT_EQ(insect.actor.move, aIBT_actor_first_move);
        EXPECT_FALSE(insect.insect_flags & aINS_FLAG_EDGE_WALL);
        EXPECT_FLOAT_EQ(insect.f32_work2, 960.0f);
        EXPECT_FLOAT_EQ(insect.f32_work3, 960.0f);
        EXPECT_FLOAT_EQ(insect.actor.gravity, 0.2f);
        EXPECT_FLOAT_EQ(insect.actor.max_fall_speed, -20.0f);
    }
}

TEST_F(Grasshopper, PlaceIsCheckedAgainOnTheSecondAndThirdFrames) {
    // The ground of its unit rises on frame n; frames 1-3 test the place.
    for (s32 n : {2, 3, 4}) {
        field->keep(U(8), U(8), 0);
        make(13, unit_centre(U(8), U(8)));
        for (s32 frame = 1; frame <= 4; frame++) {
            if (frame == n) field->keep(U(8), U(8), 3);
            if (insect.insect_flags & aINS_FLAG_REMOVE) break;
            Draws d(frame == 2 && n > 2 ? std::vector<f32>{0.5f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ((insect.insect_flags & aINS_FLAG_REMOVE) != 0, n <= 3) << "rises on frame " << n;
    }
    EXPECT_EQ(insect.actor.move, aIBT_actor_move);
}

TEST_F(Grasshopper, DisturbanceRadiiWhileSitting) {
    place_player(unit_centre(U(8), U(12)));
    struct Case {
        char what;  // b ball, n net, d dig, s net on itself, p patience only
        f32 value;  // x offset, or the patience
        bool startled;
    } cases[] = {
        {'b', 59.9f, true}, {'b', 60.0f, false}, {'n', 69.9f, true}, {'n', 70.0f, false}, {'d', 69.9f, true},
        {'d', 70.0f, false}, {'s', 0.0f, false}, {'p', 90.0f, true}, {'p', 89.9f, false},
    };
    for (const Case& c : cases) {
        sitting(16, 3);
        player_fake = insect_rig::PlayerFake{};
        player_fake.active = true;
        common_data.ball_pos = {-1000.0f, 0.0f, -1000.0f};
        const xyz_t at = {insect.actor.world.position.x + c.value, 0.0f, insect.actor.world.position.z};
        if (c.what == 'b') ball_at(at);
        if (c.what == 'n') net_stops_at(at);
        if (c.what == 'd') dig_at(at);
        if (c.what == 's') {
            // Stopped on this very insect (the manager would not run a held
            // one's program; the sitting state is asked directly).
            net_stops_at(insect.actor.world.position);
            net_holds(insect);
            insect.action_proc(&insect, play());
            EXPECT_EQ(insect.s32_work4, 1) << "netted mark";
            EXPECT_EQ(insect.action, 3);
            continue;
        }
        if (c.what == 'p') insect.patience = c.value;
        {
            Draws d(c.startled ? std::vector<f32>{0.5f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ(insect.action, c.startled ? 0 : 3) << c.what << " " << c.value;
    }
}

TEST_F(Grasshopper, TimersAtBothEndsOfTheGenerator) {
    place_player(unit_centre(U(8), U(4)));  // 160 along -z: away from it is +z (0)
    struct Case {
        f32 r;
        s16 flee;   // heading away from the player with its spread
        s32 pause;  // pause after the last hop before turning
    } cases[] = {{0.0f, -8192, 10}, {0.99999f, 8191, 29}};
    for (const Case& c : cases) {
        sitting(14, 3);
        insect.patience = 95.0f;
        {
            Draws d({c.r});
            step();
        }
        ASSERT_EQ(insect.action, 0);
        EXPECT_EQ(insect.actor.world.angle.y, c.flee);
        EXPECT_EQ(insect.actor.shape_info.rot.y, c.flee);
        insect.patience = 80.0f;
        {
            Draws d({c.r});
            step();
        }
        EXPECT_EQ(insect.action, 2);
        EXPECT_EQ(insect.s32_work0, c.pause);
    }
    // The sitting time follows the play frame counter: 240..718 inside the
    // active area, 60 outside it.
    struct Wait {
        u32 frame;
        s32 lx;
        s32 timer;
    } waits[] = {{0, 8, 240}, {239, 8, 718}, {240, 8, 240}, {5, 15, 60}};
    for (const Wait& w : waits) {
        play()->frame_counter = w.frame;
        sitting(15, 3, w.lx);  // local x 15 is 300 from the block centre
        EXPECT_EQ(insect.s32_work0, w.timer) << w.frame;
    }
}

TEST_F(Grasshopper, HopsWhileFrightenedWithPausesOf8) {
    place_player(unit_centre(U(8), U(4)));
    {
        Draws d({0.5f});
        sitting(13, 0);
    }
    insect.patience = 90.0f;
    set_ground(false);
    step();
    EXPECT_TRUE(played(162, true)) << "the jumper buzzes in the air";
    set_ground(true);
    sounds.clear();
    step();  // timer 0: hop away from the player (+z)
    EXPECT_EQ(insect.actor.world.angle.y, 0);
    EXPECT_FLOAT_EQ(insect.actor.speed, 5.0f);
    EXPECT_FLOAT_EQ(insect.actor.velocity.y, 3.0f);
    EXPECT_FLOAT_EQ(insect.actor.gravity, 0.3f);
    EXPECT_EQ(insect.s32_work0, 8);
    for (s32 i = 0; i < 8; i++) step();
    EXPECT_EQ(insect.s32_work0, 0);
    EXPECT_FLOAT_EQ(insect.actor.speed, 0.0f) << "paused on the ground";
    // A wall ahead turns the hop a quarter either way.
    insect.actor.bg_check.result |= 0x80;
    insect.actor.world.angle.y = 0x1000;
    {
        Draws d({0.99999f});
        step();
    }
    EXPECT_EQ(insect.actor.world.angle.y, (s16)(0x1000 - 0x4000));
    // Kind 14 leaps far and high.
    {
        Draws d({0.5f});
        sitting(14, 0);
    }
    insect.patience = 90.0f;
    step();
    EXPECT_FLOAT_EQ(insect.actor.speed, 7.5f);
    EXPECT_FLOAT_EQ(insect.actor.velocity.y, 9.0f);
    EXPECT_FLOAT_EQ(insect.actor.gravity, 0.6f);
}

TEST_F(Grasshopper, OutsideItsAreaItHeadsBackWithoutATurn) {
    // Local unit (15, 8) of block (1, 1) is 300 east of the block centre.
    sitting(15, 2, 15, 8);
    insect.actor.world.position.z = 960.0f;  // level with the centre
    {
        Draws none;
        step();
    }
    EXPECT_EQ(insect.action, 3);
    EXPECT_EQ(insect.actor.world.angle.y, (s16)0xC000) << "toward -x";
    EXPECT_EQ(insect.s32_work0, 60);
}

TEST_F(Grasshopper, TurnTriesSkipWaterAndGiveUpAfter16) {
    // Everything 53 ahead of any heading is water: 16 tries, then it sits
    // with its old heading.
    field->fill(U(4), U(4), U(12), U(12), terrain_test::flat(kWater, 0));
    field->set(U(8), U(8), terrain_test::flat(7, 0));
    sitting(16, 2);
    insect.actor.world.angle.y = 1234;
    for (s32 i = 0; i < 15; i++) {
        Draws d({0.5f});
        step();
        ASSERT_EQ(insect.action, 2) << "try " << i;
    }
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 3);
    EXPECT_EQ(insect.actor.world.angle.y, 1234);
    // On dry ground the first try is taken: turned about, r = 0.5 adds nothing.
    field->fill(U(4), U(4), U(12), U(12), terrain_test::flat(7, 0));
    sitting(16, 2);
    insect.actor.shape_info.rot.y = 0x1000;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 3);
    EXPECT_EQ(insect.actor.world.angle.y, (s16)(0x1000 - 0x8000));
}

TEST_F(Grasshopper, SingersChirpWhenCalmAndNeverOnceNetted) {
    const u16 chirp[4] = {159, 158, 160, 157};
    for (s32 kind = 15; kind <= 18; kind++) {
        sitting(kind, 3);
        sounds.clear();
        insect.patience = 19.9f;
        step();
        EXPECT_TRUE(played(chirp[kind - 15], true)) << kind;
        EXPECT_FLOAT_EQ(insect.anime_frame, kind == 17 ? 1.0f : 0.0f) << "kind 17 beats its wings";
        sounds.clear();
        insect.patience = 20.0f;
        step();
        EXPECT_TRUE(sounds.empty()) << kind << " too restless to sing";
    }
    sitting(15, 3);
    insect.s32_work4 = 1;
    sounds.clear();
    step();
    EXPECT_TRUE(sounds.empty()) << "netted once, silent for good";
    // The netted mark also stops a fleeing one from hopping on.
    {
        Draws d({0.5f});
        sitting(15, 0);
    }
    insect.s32_work4 = 1;
    insect.patience = 100.0f;
    step();
    EXPECT_FLOAT_EQ(insect.actor.speed, 0.0f);
    EXPECT_EQ(insect.action, 0);
}

TEST_F(Grasshopper, WhatComesAfterSitting) {
    struct Case {
        s32 kind;
        u32 frame;
        s32 next;
    } cases[] = {{13, 20, 2}, {13, 21, 4}, {14, 220, 2}, {15, 19, 4}, {15, 20, 2}, {18, 219, 4}};
    for (const Case& c : cases) {
        sitting(c.kind, 3);
        insect.s32_work0 = 0;
        play()->frame_counter = c.frame;
        step();
        EXPECT_EQ(insect.action, c.next) << c.kind << " at " << c.frame;
    }
    // The hop ends back on the ground with a turn.
    sitting(13, 4);
    EXPECT_FLOAT_EQ(insect.actor.velocity.y, 4.0f);
    EXPECT_FLOAT_EQ(insect.actor.speed, 5.5f);
    set_ground(false);
    step();
    EXPECT_EQ(insect.action, 4);
    set_ground(true);
    step();
    EXPECT_EQ(insect.action, 2);
}

TEST_F(Grasshopper, DrownsInWater) {
    for (s32 state : {0, 1, 3}) {
        {
            Draws d(state == 3 ? std::vector<f32>{} : std::vector<f32>{0.5f});
            sitting(17, state);
        }
        effects.clear();
        sounds.clear();
        insect.actor.bg_check.result |= mCoBG_RES_IN_WATER;
        step();
        EXPECT_EQ(insect.action, 5) << state;
        ASSERT_EQ(effects.size(), 1u);
        EXPECT_EQ(effects[0].kind, 70);
        EXPECT_EQ(effects[0].priority, 1);
        EXPECT_EQ(effects[0].arg0, 4);
        EXPECT_FLOAT_EQ(effects[0].pos.y, -100.0f) << "the water height there (none in this town)";
        EXPECT_TRUE(played(1080, false));
        EXPECT_EQ(insect.insect_flags & (aINS_FLAG_REMOVE | aINS_FLAG_NO_CATCH), aINS_FLAG_REMOVE | aINS_FLAG_NO_CATCH);
        EXPECT_EQ(insect.actor.shape_info.shadow_on, 0);
    }
}

TEST_F(Grasshopper, LetGoItHopsAwayFromAbovePlayer) {
    place_player({900.0f, 50.0f, 900.0f}, 0x4000);
    struct Case {
        f32 r;
        s16 heading;
    } cases[] = {{0.0f, 5461}, {0.99999f, (s16)(0x4000 + 10922)}};
    for (const Case& c : cases) {
        make(18, unit_centre(U(8), U(8)), 1);
        {
            Draws d({c.r});
            step();
        }
        EXPECT_EQ(insect.action, 1);
        EXPECT_EQ(insect.item, 0x2D12);
        EXPECT_EQ(insect.actor.move, aIBT_actor_move);
        EXPECT_FLOAT_EQ(insect.actor.world.position.y, 90.0f);
        EXPECT_EQ(insect.actor.world.angle.y, c.heading);
        EXPECT_FLOAT_EQ(insect.actor.speed, 5.0f);
        EXPECT_FLOAT_EQ(insect.actor.velocity.y, 3.0f);
        EXPECT_EQ(insect.life_time, 0);
        EXPECT_EQ(insect.alpha_time, 80);
    }
}

TEST_F(Grasshopper, TurnRejectsALandingPoint40OrMoreAboveOrBelow) {
    // Flat ground at 0: the landing point is as far off as the insect's own height.
    struct Case {
        f32 y;
        bool taken;
    } cases[] = {{39.9f, true}, {40.0f, false}, {-39.9f, true}, {-40.0f, false}};
    for (const Case& c : cases) {
        sitting(16, 2);
        insect.actor.world.position.y = c.y;
        {
            Draws d({0.5f});
            step();
        }
        EXPECT_EQ(insect.action, c.taken ? 3 : 2) << c.y;
        EXPECT_EQ(insect.s32_work3, c.taken ? 0 : 1);
    }
}

}  // namespace
