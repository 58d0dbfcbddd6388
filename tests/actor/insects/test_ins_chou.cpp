// Butterflies: where they may start, what disturbs them in which state, their
// timers at both ends of the generator and their flight when let go.
#include "insect_rig.h"
#include "services/m_lib.h"

#include "field/m_field_info.h"

namespace {

using insect_rig::Draws;
using insect_rig::unit_centre;
using insect_rig::effects;
using insect_rig::player_fake;
using insect_rig::sounds;

// Field units of block (1, 1): local unit l is field unit 16 + l.
constexpr s32 U(s32 local) { return 16 + local; }

class Butterfly : public insect_rig::Town {
protected:
    // A butterfly already flying, set straight into a state without its start.
    Insect_actor& flying(s32 kind, s32 state, s32 lx = 5, s32 lz = 5) {
        make(kind, unit_centre(U(lx), U(lz)));
        insect.actor.move = aICH_actor_move;
        insect.s32_work4 = lx;
        insect.s32_work5 = lz;
        insect.actor.world.position.y = 200.0f;  // high enough not to climb
        aICH_setupAction(&insect, state, play());
        return insect;
    }
};

TEST_F(Butterfly, StartsOnlyOnAPlainUnitUnlessItNeedsNoFlower) {
    struct Case {
        s32 kind;
        u16 item;
        bool raised;  // the unit's height differs from its kept height
        bool removed;
    } cases[] = {
        {0, 0x0000, false, false}, {0, 0xFFFF, false, true}, {0, 0x5000, false, true},  {0, 0x0845, true, true},
        {2, 0x4FFF, false, false}, {1, 0x50FF, false, true}, {3, 0xFFFF, true, false}, {40, 0x5000, true, false},
    };
    for (const Case& c : cases) {
        field->item(U(5), U(5), c.item).keep(U(5), U(5), c.raised ? 3 : 0);
        make(c.kind, unit_centre(U(5), U(5)));
        if (c.removed) {
            Draws none({});
            step();
            EXPECT_TRUE(insect.insect_flags & aINS_FLAG_REMOVE) << c.kind << " on " << std::hex << c.item;
            EXPECT_EQ(insect.actor.move, aICH_actor_init) << "nothing more is set up";
            continue;
        }
        // The flower search of the first flight: kinds 3 and 40 only roll for
        // keeping their target; the others search (and retry wider) as well.
        const bool searches = c.kind != 3 && c.kind != 40;
        {
            Draws d(searches ? std::vector<f32>{0.9f, 0.0f, 0.0f, 0.0f, 0.0f} : std::vector<f32>{0.9f});
            step();
        }
        EXPECT_FALSE(insect.insect_flags & aINS_FLAG_REMOVE) << c.kind << " on " << std::hex << c.item;
        EXPECT_EQ(insect.action, 2);
        EXPECT_EQ(insect.actor.move, aICH_actor_move);
        EXPECT_EQ(insect.item, 0x2D00 + c.kind);
        EXPECT_EQ(insect.bg_type, 2);
        EXPECT_FLOAT_EQ(insect.actor.world.position.y, -30.0f) << "30 below the unit's centre ground";
        EXPECT_EQ(insect.s32_work4, 5);
        EXPECT_EQ(insect.s32_work5, 5);
    }
}

TEST_F(Butterfly, DisturbanceRadiiWhileLandingHoveringAndResting) {
    // The ball, the net and the shovel count strictly within 60 (x-z) in
    // states 3 to 5; kind 2 then flees, kind 0 just flies on.
    struct Case {
        s32 kind;
        s32 state;
        char what;  // b ball, n net, d dig, p patience only
        f32 off;    // x offset from the butterfly, or the patience
        s32 next;
    } cases[] = {
        {2, 4, 'b', 59.9f, 0}, {2, 4, 'b', 60.0f, 5}, {2, 4, 'n', 59.9f, 0}, {2, 4, 'n', 60.0f, 5},
        {2, 4, 'd', 59.9f, 0}, {2, 4, 'd', 60.0f, 5}, {0, 4, 'b', 59.9f, 2}, {0, 5, 'd', 59.9f, 2},
        {2, 3, 'p', 90.0f, 0}, {2, 3, 'p', 89.9f, 3}, {0, 3, 'n', 0.0f, 2},  {2, 5, 'p', 90.0f, 0},
    };
    for (const Case& c : cases) {
        field->item(U(5), U(5), 0x0845);
        flying(c.kind, c.state);
        insect.s32_work0 = 1;        // the hover or rest ends this frame unless disturbed
        insect.target_speed = 2.0f;  // still approaching the landing spot
        const xyz_t at = {insect.actor.world.position.x + c.off, 0.0f, insect.actor.world.position.z};
        player_fake = insect_rig::PlayerFake{};
        player_fake.active = true;
        common_data.ball_pos = {-1000.0f, 0.0f, -1000.0f};
        if (c.what == 'b') ball_at(at);
        if (c.what == 'n') net_stops_at(at);
        if (c.what == 'd') dig_at(at);
        if (c.what == 'p') insect.patience = c.off;
        // A butterfly back to flying keeps its flower (one draw); one that
        // rests draws its resting time.
        {
            Draws d(c.next == 2 || c.next == 5 ? std::vector<f32>{0.2f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ(insect.action, c.next) << c.kind << " in " << c.state << " by " << c.what << " " << c.off;
    }
}

TEST_F(Butterfly, FleeingKindsLeaveFlightOnlyAbove90) {
    // In flight only the manager's patience counts, and only above 90; the
    // small kinds never leave their flight for it.
    struct Case {
        s32 kind;
        f32 patience;
        s32 next;
    } cases[] = {{2, 90.0f, 2}, {2, 90.01f, 0}, {3, 90.01f, 0}, {40, 90.0f, 2}, {0, 100.0f, 2}, {1, 100.0f, 2}};
    for (const Case& c : cases) {
        {
            Draws d({0.2f});  // the first flight keeps its target
            field->item(U(5), U(5), 0x0845);
            flying(c.kind, 2);
        }
        ball_at(insect.actor.world.position);  // no effect while flying
        insect.patience = c.patience;
        {
            Draws d(c.kind == 40 ? std::vector<f32>{0.5f} : std::vector<f32>{});  // kind 40's altitude timer
            step();
        }
        EXPECT_EQ(insect.action, c.next) << c.kind << " at " << c.patience;
    }
}

TEST_F(Butterfly, TimersAtBothEndsOfTheGenerator) {
    struct Case {
        f32 r;
        s32 rest;       // frames resting
        f32 high_mode;  // kind 40's first altitude period
    } cases[] = {{0.0f, 15, 600.0f}, {0.99999f, 44, 600.0f + 0.99999f * 300.0f}};
    for (const Case& c : cases) {
        field->item(U(5), U(5), 0x0845);
        flying(0, 4);
        insect.s32_work0 = 1;
        {
            Draws d({c.r});
            step();
        }
        ASSERT_EQ(insect.action, 5);
        EXPECT_FLOAT_EQ(insect.anime_frame, 1.0f) << "wings held open";
        EXPECT_EQ(insect.s32_work0, c.rest);
        steps(c.rest - 1);
        EXPECT_EQ(insect.action, 5);
        EXPECT_FLOAT_EQ(insect.anime_frame, 1.0f) << "no flapping while resting";
        {
            Draws d({0.2f});
            step();
        }
        EXPECT_EQ(insect.action, 2) << "after " << c.rest << " frames";

        {
            Draws d({0.2f});
            flying(40, 2);
        }
        {
            Draws d({c.r});
            step();
        }
        EXPECT_EQ(insect.s32_work1, 1) << "the first flight is high";
        EXPECT_FLOAT_EQ(insect.f32_work3, c.high_mode);
    }
}

TEST_F(Butterfly, RestsAfter240FramesOnlyOverTheRestingFlower) {
    for (u16 item : {(u16)0x0845, (u16)0x0846}) {
        field->item(U(5), U(5), item);
        {
            Draws d({0.2f});
            flying(1, 2);
        }
        EXPECT_FLOAT_EQ(insect.f32_work3, 120.0f);
        // Hold the butterfly still above its unit: only the program runs here.
        for (s32 i = 0; i < 240; i++) {
            step();
            insect.actor.world.position = {unit_centre(U(5), U(5)).x, 200.0f, unit_centre(U(5), U(5)).z};
            insect.work_ptr.value = 0;
            insect.s32_work3 = 0;
        }
        EXPECT_EQ(insect.action, 2);
        EXPECT_FLOAT_EQ(insect.f32_work3, 0.0f);
        step();
        EXPECT_EQ(insect.action, item == 0x0845 ? 3 : 2) << std::hex << item;
    }
}

TEST_F(Butterfly, LetGoOrNettedItFliesOffAndFades) {
    place_player(unit_centre(U(7), U(7)), 0x2000);
    struct Case {
        f32 r;
        s16 heading;
    } cases[] = {{0.0f, (s16)(0x2000 - 10922)}, {0.99999f, (s16)(0x2000 + 10922)}};
    for (const Case& c : cases) {
        make(2, unit_centre(U(5), U(5)), 1);
        {
            Draws d({c.r});
            step();
        }
        EXPECT_EQ(insect.action, 1);
        EXPECT_EQ(insect.actor.world.angle.y, c.heading);
        EXPECT_EQ(insect.actor.shape_info.rot.y, c.heading);
        EXPECT_EQ(insect.life_time, 0);
        EXPECT_EQ(insect.alpha_time, 80);
        EXPECT_EQ(insect.insect_flags & (aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE), aINS_FLAG_NO_CATCH | aINS_FLAG_ESCAPE);
        EXPECT_FLOAT_EQ(insect.actor.speed, 1.5f);
    }
    // Without a player nothing is drawn and the heading stays.
    remove_player();
    make(0, unit_centre(U(5), U(5)), 1);
    insect.actor.world.angle.y = 77;
    {
        Draws none;
        step();
    }
    EXPECT_EQ(insect.actor.world.angle.y, 77);

    // Held in the net: full alpha, flapping, state 1 again every frame.
    place_player(unit_centre(U(7), U(7)));
    field->item(U(5), U(5), 0x0845);
    flying(0, 4);
    insect.alpha = 40;
    insect.anime_frame = 1.9f;
    net_holds(insect);
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.alpha, 255);
    EXPECT_EQ(insect.action, 1);
    EXPECT_NEAR(insect.anime_frame, 0.1f, 1e-5f);
    insect.alpha_time = 30;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.alpha_time, 80) << "the fade starts over while held";
}

TEST_F(Butterfly, LeavesAtTheBlockEdgeAndAtTheEndOfItsLife) {
    struct Case {
        s32 lx;
        bool leaves;
    } cases[] = {{0, true}, {1, false}, {14, false}, {15, true}};
    for (const Case& c : cases) {
        flying(2, 0, c.lx, 7);
        insect.patience = 100.0f;
        {
            Draws d(c.leaves ? std::vector<f32>{0.5f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ(insect.action, c.leaves ? 1 : 0) << "unit " << c.lx;
    }
    flying(3, 0);
    insect.patience = 100.0f;
    insect.insect_flags |= aINS_FLAG_LIFE_OVER;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 1);
}

TEST_F(Butterfly, LoopFlightTurnsHalfItsStepAndCountsCorners) {
    field->item(U(5), U(5), 0x0845);
    {
        Draws d({0.2f});
        flying(0, 2);
    }
    // The first corner is 10 along +x and +z; far away from it the turn step
    // is 1024, of which chase_angle moves half a frame.
    insect.f32_work0 = insect.actor.world.position.x + 100.0f;
    insect.f32_work1 = insect.actor.world.position.z - 10.0f;
    insect.actor.shape_info.rot.y = 0;
    step();
    EXPECT_EQ(insect.actor.shape_info.rot.y, 512);
    EXPECT_EQ(insect.actor.world.angle.y, 512);
    EXPECT_EQ(insect.s32_work3, 0);
    // Nearer than 15 the step doubles.
    insect.f32_work0 = insect.actor.world.position.x + 4.0f;
    insect.f32_work1 = insect.actor.world.position.z - 10.0f;
    insect.actor.shape_info.rot.y = 0;
    step();
    EXPECT_EQ(insect.actor.shape_info.rot.y, 1024);
    // Past corner 3 (-10, -10 from the target point) the index wraps and the
    // flower search runs.
    insect.s32_work3 = 3;
    insect.work_ptr.value = 0;
    insect.f32_work0 = insect.actor.world.position.x + 5.0f;  // the butterfly is 5 past the corner on x
    insect.f32_work1 = insect.actor.world.position.z + 20.0f;
    {
        Draws d({0.2f});
        step();
    }
    EXPECT_EQ(insect.s32_work3, 0);
    EXPECT_EQ(insect.work_ptr.value, 1);
    {
        Draws none;
        step();
    }
    EXPECT_EQ(insect.s32_work3, 0) << "one advance per pass";
}

TEST_F(Butterfly, EachLoopCornerCountsOnceThePathCrossesIt) {
    // Corners (10, 10), (10, -10), (-10, 10), (-10, -10) from the target
    // point; a corner is passed once the butterfly is beyond it on x or on z,
    // on the side the path leaves it.
    struct Case {
        s32 corner;
        f32 dx, dz;  // the butterfly relative to the target point
        bool passed;
    } cases[] = {
        {0, 10.5f, 0.0f, true},   {0, 9.5f, 9.5f, false},    {0, 0.0f, 10.5f, true},
        {1, 9.5f, 0.0f, true},    {1, 10.5f, -9.5f, false},  {1, 10.5f, -10.5f, true},
        {2, -10.5f, 0.0f, true},  {2, -9.5f, 9.5f, false},   {2, -9.5f, 10.5f, true},
        {3, -9.5f, 0.0f, true},   {3, -10.5f, -9.5f, false}, {3, -10.5f, -10.5f, true},
    };
    for (const Case& c : cases) {
        field->item(U(5), U(5), 0x0845);
        {
            Draws d({0.2f});
            flying(0, 2);
        }
        const xyz_t at = insect.actor.world.position;
        insect.f32_work0 = at.x - c.dx;
        insect.f32_work1 = at.z - c.dz;
        insect.s32_work3 = c.corner;
        {
            Draws d(c.passed && c.corner == 3 ? std::vector<f32>{0.2f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ(insect.work_ptr.value, c.passed ? 1 : 0) << c.corner << " at " << c.dx << "," << c.dz;
        EXPECT_EQ(insect.s32_work3, c.passed ? (c.corner + 1) % 4 : c.corner);
    }
}

TEST_F(Butterfly, FlowerSearchStepsToANearbyStandableLowUnit) {
    // r picks -1, 0 or +1 units (-2, 0, +2 when retried wider) on x, then on z.
    struct Case {
        const char* what;
        u16 candidate_item;  // at local (6, 4)
        u8 candidate_height; // its centre height offset (10 a step)
        f32 y;               // the butterfly's height
        std::vector<f32> draws;
        s32 ux, uz;          // the target unit after the search
    } cases[] = {
        {"taken", 0x0000, 0, 200.0f, {0.9f, 0.99999f, 0.0f}, 6, 4},
        {"nothing may stand there: no wider try", 0x5000, 0, 200.0f, {0.9f, 0.99999f, 0.0f}, 5, 5},
        {"too high: the wider step", 0x0000, 23, 200.0f, {0.9f, 0.99999f, 0.0f, 0.99999f, 0.5f}, 7, 5},
        {"20 above is too high", 0x0000, 0, -20.0f, {0.9f, 0.99999f, 0.0f, 0.0f, 0.0f}, 5, 5},
        {"under 20 above is low enough", 0x0000, 0, -19.9f, {0.9f, 0.99999f, 0.0f}, 6, 4},
        {"a flower kept half the time", 0x0000, 0, 200.0f, {0.49f}, 5, 5},
        {"and only under 0.5", 0x0000, 0, 200.0f, {0.5f, 0.99999f, 0.0f}, 6, 4},
    };
    for (const Case& c : cases) {
        field->fill(U(1), U(1), U(14), U(14), terrain_test::flat(7, 0));
        field->item(U(5), U(5), 0x0849).item(U(6), U(4), c.candidate_item);
        field->set(U(6), U(4), terrain_test::flat(7, c.candidate_height));
        make(1, unit_centre(U(5), U(5)));
        insect.actor.move = aICH_actor_move;
        insect.s32_work4 = 5;
        insect.s32_work5 = 5;
        insect.actor.world.position.y = c.y;
        {
            Draws d(c.draws);
            aICH_setupAction(&insect, 2, play());
        }
        EXPECT_EQ(insect.s32_work4, c.ux) << c.what;
        EXPECT_EQ(insect.s32_work5, c.uz) << c.what;
        const bool moved = c.ux != 5 || c.uz != 5;
        EXPECT_FLOAT_EQ(insect.f32_work0, moved ? unit_centre(U(c.ux), U(c.uz)).x : insect.actor.world.position.x) << c.what;
        EXPECT_FLOAT_EQ(insect.f32_work1, moved ? unit_centre(U(c.ux), U(c.uz)).z : insect.actor.world.position.z) << c.what;
    }
    // Candidates past units 1..14 keep the old coordinate.
    field->fill(U(1), U(1), U(14), U(14), terrain_test::flat(7, 0));
    make(0, {unit_centre(U(14), U(1)).x + 5.0f, 0.0f, unit_centre(U(14), U(1)).z + 5.0f});
    insect.actor.move = aICH_actor_move;
    insect.s32_work4 = 14;
    insect.s32_work5 = 1;
    insect.actor.world.position.y = 200.0f;
    {
        Draws d({0.9f, 0.99999f, 0.0f});
        aICH_setupAction(&insect, 2, play());
    }
    EXPECT_EQ(insect.s32_work4, 14);
    EXPECT_EQ(insect.s32_work5, 1);
    EXPECT_FLOAT_EQ(insect.f32_work0, unit_centre(U(14), U(1)).x) << "the target point moves to the centre";
}

TEST_F(Butterfly, LandsOnOneOfThreeSpotsOfTheFlower) {
    // The spot by the play frame counter mod 3: offsets from the unit centre
    // and the resting height offset (3 lower for the small kinds).
    struct Case {
        u32 frame;
        s32 kind;
        f32 ox, oz;
        f32 offset;
    } cases[] = {{0, 2, -11.0f, -4.0f, -22.0f}, {1, 2, 10.0f, -8.0f, -22.0f}, {5, 2, 2.0f, 14.0f, -24.0f},
                 {3, 0, -11.0f, -4.0f, -25.0f}, {4, 1, 10.0f, -8.0f, -25.0f}, {2, 0, 2.0f, 14.0f, -27.0f}};
    const xyz_t centre = unit_centre(U(5), U(5));
    for (const Case& c : cases) {
        for (f32 off : {1.9f, 2.1f}) {
            field->item(U(5), U(5), 0x0845);
            play()->frame_counter = c.frame;
            flying(c.kind, 3);
            insect.target_speed = 2.0f;
            insect.actor.world.position = {centre.x + c.ox + off, 200.0f, centre.z + c.oz - off};
            step();
            EXPECT_FLOAT_EQ(insect.bg_offset, c.offset) << c.frame << " kind " << c.kind;
            EXPECT_EQ(insect.action, off < 2.0f ? 4 : 3) << c.frame << " kind " << c.kind << " off " << off;
        }
    }
}

TEST_F(Butterfly, FleesAwayFromThePlayerSwingingEvery32Frames) {
    struct Case {
        u32 game_frame;
        s16 turned;  // half of 1536 toward away (+z) -/+ 4096
    } cases[] = {{0, -768}, {31, -768}, {32, 768}, {64, -768}};
    for (const Case& c : cases) {
        flying(2, 0);
        place_player({insect.actor.world.position.x, 0.0f, insect.actor.world.position.z - 100.0f});
        insect.patience = 80.0f;
        insect.actor.shape_info.rot.y = 0;
        play()->game.frame_counter = c.game_frame;
        step();
        EXPECT_EQ(insect.actor.shape_info.rot.y, c.turned) << c.game_frame;
        EXPECT_EQ(insect.actor.world.angle.y, c.turned);
        EXPECT_EQ(insect.action, 0);
    }
    // Calmer than 70 it flies loops again around the unit it reached.
    insect.patience = 69.9f;
    insect.actor.world.position.x += 40.0f;
    field->item(U(6), U(5), 0x0845);  // a flower there: the search keeps it
    {
        Draws d({0.2f});
        step();
    }
    EXPECT_EQ(insect.action, 2);
    EXPECT_EQ(insect.s32_work4, 6);
}

}  // namespace
