// Dragonflies: where they may start, dashes and hovering, bounces and giving
// up, the patrol's range, water dips, the landing item, release and the net.
#include "insect_rig.h"

namespace {

using insect_rig::Draws;
using insect_rig::unit_centre;
using insect_rig::effects;
using insect_rig::player_fake;
using insect_rig::sounds;

// Local units of block (1, 1) as field units; local 8 is unit 24, whose centre is at 980.
constexpr s32 U(s32 local) { return 16 + local; }
// Ground attributes for the terrain helper. Of the two, only river water leads to a dip.
constexpr u32 kRiver = 12;
constexpr u32 kSea = 24;

// Fixture for kinds 9 to 12. Kind 12 is the patrol and flies in state 3, where the others dash and
// hover in states 2 and 4.
class Dragonfly : public insect_rig::Town {
protected:
    // A dragonfly of block (bx, bz) in the air over local unit (8, 8), set
    // straight into a state.
    Insect_actor& flying(s32 kind, s32 state, std::vector<f32> draws = {}, s32 bx = 1, s32 bz = 1) {
        make(kind, {bx * 640.0f + 340.0f, 60.0f, bz * 640.0f + 340.0f});
        insect.actor.move = aITB_actor_move;
        insect.actor.gravity = 0.1f;
        insect.bg_type = 1;
        insect.f32_work0 = 55.0f;
        insect.f32_work2 = bx * 640.0f + 320.0f;
        insect.f32_work3 = bz * 640.0f + 320.0f;
        {
            Draws d(draws);
            aITB_setupAction(&insect, state, play());
        }
        insect.actor.bg_check.result = 0;  // what the hover's look-ahead found is no concern here
        return insect;
    }
    // Fakes contact with one wall in front whose face points along the given angle.
    void wall_ahead(s16 angle) {
        insect.actor.bg_check.result = 0x80 | (1u << mCoBG_RES_WALL_SHIFT) | (1u << mCoBG_RES_WALL_COUNT_SHIFT);
        insect.actor.bg_check.wall_info[0] = {angle, 0};
    }
};

// An unfit unit is turned down before anything is drawn, so those rows get an empty list. Item
// 0x4FFF is still accepted, while 0x5001 and 0xFFFF are not.
TEST_F(Dragonfly, StartsOnlyOnAPlainUnitInDryWeather) {
    struct Case {
        u16 item;
        bool rain;
        bool raised;
        bool removed;
    } cases[] = {{0x0000, false, false, false}, {0x0000, true, false, true}, {0x0000, false, true, true},
                 {0xFFFF, false, false, true},  {0x5001, false, false, true}, {0x4FFF, false, false, false}};
    for (const Case& c : cases) {
        common_data.weather = c.rain ? 1 : 0;
        // The item and the raised ground are set before the insect is made, because its first step
        // judges the unit.
        field->item(U(8), U(8), c.item).keep(U(8), U(8), c.raised ? 1 : 0);
        make(9, unit_centre(U(8), U(8)));
        {
            Draws d(c.removed ? std::vector<f32>{} : std::vector<f32>{0.5f, 0.5f, 0.5f});
            step();
        }
        EXPECT_EQ((insect.insect_flags & aINS_FLAG_REMOVE) != 0, c.removed) << std::hex << c.item;
    }
    common_data.weather = 0;
    // Cruising height, heading and the first dash at both ends of the generator.
    struct Start {
        s32 kind;
        f32 r;
        f32 cruise;
        s16 heading;
        f32 target;
        s32 timer;
        s32 state;
    } starts[] = {
        {9, 0.0f, 52.0f, (s16)-32768, 2.0f, 20, 2},  {10, 0.99999f, 61.9999f, -32767, 3.99998f, 20, 2},
        {11, 0.0f, 52.0f, (s16)-32768, 2.4f, 24, 2}, {12, 0.99999f, 61.9999f, -32767, 5.99998f, 0, 3},
    };
    for (const Start& s : starts) {
        make(s.kind, unit_centre(U(8), U(8)));
        {
            Draws d({s.r, s.r, s.r});
            step();
        }
        EXPECT_EQ(insect.action, s.state);
        EXPECT_NEAR(insect.f32_work0, s.cruise, 1e-4f);
        // It starts at height 20, below the cruising height it has drawn.
        EXPECT_FLOAT_EQ(insect.actor.world.position.y, 20.0f);
        EXPECT_EQ(insect.actor.world.angle.y, s.heading);
        EXPECT_EQ(insect.actor.shape_info.rot.y, s.heading);
        EXPECT_NEAR(insect.target_speed, s.target, 1e-4f);
        EXPECT_EQ(insect.s32_work0, s.timer);
        EXPECT_FLOAT_EQ(insect.speed_step, 0.2f);
        EXPECT_FLOAT_EQ(insect.f32_work2, 960.0f);
        EXPECT_EQ(insect.bg_type, 1);
        EXPECT_FALSE(insect.insect_flags & aINS_FLAG_EDGE_WALL);
    }
}

// A dash ends in stages: the timer runs out, one step later the target speed drops to 0, and only
// when the real speed is 0 too does the hover begin.
TEST_F(Dragonfly, DashThenStopThenHover) {
    flying(10, 2, {0.0f});
    insect.actor.speed = insect.target_speed;  // the manager has eased it up
    for (s32 i = 0; i < 20; i++) step();
    EXPECT_EQ(insect.s32_work0, 0);
    EXPECT_FLOAT_EQ(insect.target_speed, 2.0f);
    step();
    EXPECT_FLOAT_EQ(insect.target_speed, 0.0f) << "the dash ends";
    step();
    EXPECT_EQ(insect.action, 2) << "still slowing down";
    // step() runs the program but not the easing of the speed, so the test slows the insect down
    // itself.
    insect.actor.speed = 0.0f;
    {
        Draws d({0.99999f});  // the hover's turn: +12288 near the block centre
        step();
    }
    EXPECT_EQ(insect.action, 4);
    EXPECT_EQ(insect.actor.world.angle.y, 12288);
    EXPECT_EQ(insect.s32_work0, 0);
    EXPECT_FLOAT_EQ(insect.patience, 0.0f);
    // It turns on the spot, then dashes again once within 511.
    insect.actor.shape_info.rot.y = 12288 - 1000;  // eases by 0.16334 of the rest: 837 left
    step();
    EXPECT_EQ(insect.action, 4);
    // 600 * 0.16334 is 98 when cut to a whole number, which leaves 502 and ends the turn. The 837
    // left before was still too much.
    insect.actor.shape_info.rot.y = 12288 - 600;  // 502 left after easing
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 2);
}

TEST_F(Dragonfly, FarFromTheBlockCentreTheHoverTurnsHome) {
    flying(9, 2, {0.5f});
    // 241 from the centre in x is far enough for the turn home, where an insect 20 away draws its
    // heading instead. The centre lies toward -x, which is angle 0xC000.
    insect.actor.world.position.x = insect.f32_work2 + 241.0f;
    insect.actor.world.position.z = insect.f32_work3;
    insect.actor.speed = insect.target_speed = 0.0f;
    insect.s32_work0 = 0;
    {
        // No value is supplied: the way home is worked out from the position alone.
        Draws none;
        step();
    }
    EXPECT_EQ(insect.action, 4);
    EXPECT_EQ(insect.actor.world.angle.y, (s16)0xC000);
}

// s32_work1 counts bounces in a row and a step without contact sets it back to 0. The first round
// stops at three, so the free step can show the reset before the second round goes to four.
TEST_F(Dragonfly, FourBouncesInARowAndItLeaves) {
    place_player({0.0f, 0.0f, 0.0f});
    flying(12, 3, {0.5f});
    for (s32 bump = 1; bump <= 3; bump++) {
        wall_ahead(0x4000);
        // The heading is set back before each bounce so that every round starts alike. With no
        // swing the insect leaves along 0x4000 + 0x8000 = 0xC000.
        insect.actor.world.angle.y = 0;
        {
            Draws d({0.0f});
            step();
        }
        EXPECT_EQ(insect.s32_work1, bump);
        EXPECT_EQ(insect.action, 3);
        EXPECT_EQ(insect.actor.world.angle.y, (s16)(0x4000 + 0x8000)) << "off the wall, no swing at r = 0";
    }
    insect.actor.bg_check.result = 0;
    step();
    EXPECT_EQ(insect.s32_work1, 0) << "a free frame resets the count";
    for (s32 bump = 1; bump <= 4; bump++) {
        insect.actor.bg_check.result = mCoBG_RES_ON_GROUND;  // ground only: n starts at 0
        insect.actor.world.angle.y = 100;
        // The draw object is made anew in each round, so every bounce has its own value. At
        // 0.99999 the swing is 8192 * 0.99999, cut to 8191.
        Draws d({0.99999f});
        step();
    }
    EXPECT_EQ(insect.action, 1);
    EXPECT_EQ(insect.insect_flags & aINS_FLAG_ESCAPE, aINS_FLAG_ESCAPE);
    // The swing goes the way of the old heading: h - n = 100 >= 0, n grows.
    EXPECT_EQ(insect.actor.world.angle.y, 8191);
}

// The limit itself is already outside: 479.9 from the block's centre stays on patrol and 480
// leaves. Only z is moved, so the distance is exactly d.
TEST_F(Dragonfly, ThePatrolLeavesAt480) {
    for (f32 d : {479.9f, 480.0f}) {
        flying(12, 3, {0.5f});
        insect.actor.world.position.x = insect.f32_work2;
        insect.actor.world.position.z = insect.f32_work3 - d;
        step();
        EXPECT_EQ(insect.action, d < 480.0f ? 3 : 1) << d;
    }
}

// The dip replaces the hover at the end of a dash. Block row 1 dips at frames 0 and 19 but not at
// 20, and row 3 still dips at 100. The last row has to be one that dips, because the rest of the
// test goes on with that insect.
TEST_F(Dragonfly, DipsTwiceIntoRiverWaterInTheUpperRows) {
    struct Case {
        s32 bz;
        u32 attr;
        u32 frame;
        bool dips;
    } cases[] = {{1, kRiver, 0, true},   {1, kRiver, 19, true}, {1, kRiver, 20, false},
                 {1, kSea, 0, false},    {1, 7, 0, false},      {3, kRiver, 100, true}};
    for (const Case& c : cases) {
        field->fill(0, 0, 63, 63, terrain_test::flat(c.attr, 0));
        play()->frame_counter = c.frame;
        flying(9, 2, {0.5f}, 1, c.bz);
        // No speed and no time left: the next step ends the dash and chooses between dip and
        // hover.
        insect.actor.speed = insect.target_speed = 0.0f;
        insect.s32_work0 = 0;
        {
            Draws d({0.5f});
            step();
        }
        EXPECT_EQ(insect.action, c.dips ? 5 : 4) << c.bz << " " << c.attr << " " << c.frame;
        if (c.dips) {
            // s32_work2 counts the dips and reaches 2 before the ordinary hover returns.
            EXPECT_EQ(insect.s32_work2, 1);
        }
    }
    // The dip: sink until in water, ripple and bounce up for 6 frames, hover
    // 20, and again once more; then an ordinary hover.
    effects.clear();
    EXPECT_FLOAT_EQ(insect.actor.max_fall_speed, -1.0f);
    // Without water contact the insect keeps sinking in state 5, however many steps pass.
    step();
    EXPECT_EQ(insect.action, 5);
    insect.actor.bg_check.result = mCoBG_RES_IN_WATER;
    step();
    EXPECT_EQ(insect.action, 6);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].kind, 69);
    EXPECT_EQ(effects[0].priority, 1);
    EXPECT_EQ(effects[0].arg0, 4);
    EXPECT_EQ(effects[0].arg1, 0);
    EXPECT_FLOAT_EQ(insect.actor.velocity.y, 4.0f);
    // The contact lasts one step only; from here the rise and the hover run on their timers.
    insect.actor.bg_check.result = 0;
    // The rise takes six steps, so five are not enough. The hover after it holds for 19 and
    // changes on the 20th.
    steps(5);
    EXPECT_EQ(insect.action, 6);
    step();
    EXPECT_EQ(insect.action, 7);
    steps(19);
    EXPECT_EQ(insect.action, 7);
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 5);
    EXPECT_EQ(insect.s32_work2, 2);
    insect.actor.bg_check.result = mCoBG_RES_IN_WATER;
    step();
    insect.actor.bg_check.result = 0;
    // The second dip has the same timing: six steps of rising and 19 of hovering end just before
    // the change.
    steps(6 + 19);
    EXPECT_EQ(insect.action, 7);
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 4) << "two dips done";
    // The patrol never dips.
    field->fill(0, 0, 63, 63, terrain_test::flat(kRiver, 0));
    play()->frame_counter = 0;
    // River water and frame 0 would let a dashing kind dip, so staying in state 3 for 30 steps is
    // due to the patrol itself.
    flying(12, 3, {0.5f});
    insect.actor.speed = insect.target_speed;
    steps(30);
    EXPECT_EQ(insect.action, 3);
}

// The landing goes from state 2 through the approach 8 to the rest 9, while s32_work3 is 2, and
// back to 2 with s32_work3 cleared. Patience has to be under 40 to begin it; 40 itself is too
// much.
TEST_F(Dragonfly, OnlyACalmOneLandsOnTheItemAndIsChasedOff) {
    field->item(U(8), U(8), 0xF115);
    for (f32 patience : {39.9f, 40.0f}) {
        flying(9, 2, {0.5f});
        insect.patience = patience;
        {
            Draws d(patience < 40.0f ? std::vector<f32>{0.0f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ(insect.action, patience < 40.0f ? 8 : 2) << patience;
    }
    flying(9, 2, {0.5f});
    {
        Draws d({0.0f});
        step();
    }
    ASSERT_EQ(insect.action, 8);
    EXPECT_EQ(insect.s32_work3, 2);
    EXPECT_FLOAT_EQ(insect.target_speed, 2.0f);
    EXPECT_FLOAT_EQ(insect.actor.speed, 1.0f);
    // Over the unit centre and at the landing height it rests; no wing beat.
    const xyz_t centre = unit_centre(U(8), U(8));
    // It is put close to the goal rather than on it, 4 aside and 2.9 above the landing height.
    // Both are within what counts as arrived.
    insect.actor.world.position = {centre.x + 4.0f, insect.f32_work1 + 2.9f, centre.z};
    insect.anime_frame = 0.5f;
    step();
    ASSERT_EQ(insect.action, 9);
    EXPECT_FLOAT_EQ(insect.anime_frame, 0.5f) << "no wing beat on the way in";
    EXPECT_EQ(insect.s32_work0, 200);
    step();
    EXPECT_FLOAT_EQ(insect.anime_frame, 1.0f) << "the wings beat at first";
    // With the step above, these make 19 wing beats. The frame read next has to stay the same in
    // the step after it.
    steps(18);
    const f32 still = insect.anime_frame;
    step();
    EXPECT_FLOAT_EQ(insect.anime_frame, still) << "and stop after 19 frames";
    // One, 18 and one step have passed, so these 180 complete the 200 of the timer. It still rests
    // then and starts on the following step.
    steps(180);
    EXPECT_EQ(insect.action, 9);
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 2) << "after 200 frames";
    EXPECT_EQ(insect.s32_work3, 0);
    EXPECT_FLOAT_EQ(insect.patience, 100.0f);
    // A player who makes it restless chases it off the item.
    flying(9, 9);
    // Set by hand, since entering state 9 directly skips the approach that would have done it.
    insect.s32_work3 = 2;
    insect.patience = 90.0f;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 2);
}

// Release, net and old age all end in state 1. With the lowest draw a released one heads 10922 to
// one side of the player's facing: 4096 - 10922 = -6826.
TEST_F(Dragonfly, LetGoNettedOrOldItFliesUpAndAway) {
    place_player({700.0f, 0.0f, 700.0f}, 0x1000);
    make(11, unit_centre(U(8), U(8)), 1);
    {
        Draws d({0.0f});
        step();
    }
    EXPECT_EQ(insect.action, 1);
    EXPECT_EQ(insect.actor.world.angle.y, (s16)(0x1000 - 10922));
    EXPECT_FLOAT_EQ(insect.actor.speed, 4.0f);
    EXPECT_FLOAT_EQ(insect.actor.max_fall_speed, 12.0f);
    EXPECT_EQ(insect.life_time, 0);
    EXPECT_EQ(insect.alpha_time, 80);
    step();
    EXPECT_FLOAT_EQ(insect.actor.gravity, 0.066f);

    flying(10, 2, {0.5f});
    // Nearly faded out when caught: the net has to bring it back to full opacity, or the catch
    // would be hard to see.
    insect.alpha = 12;
    net_holds(insect);
    step();
    EXPECT_EQ(insect.alpha, 255);
    EXPECT_EQ(insect.action, 1);
    // The net is emptied so that the next insect leaves because of its age alone.
    player_fake.net_label = nullptr;
    flying(10, 4, {0.5f});
    insect.insect_flags |= aINS_FLAG_LIFE_OVER;
    step();
    EXPECT_EQ(insect.action, 1);
}

TEST_F(Dragonfly, HoverEndsWithin511OfTheNewHeading) {
    // The turn eases by 0.16334 of what is left (truncated); 610 leaves 511,
    // 611 leaves 512, either way round.
    struct Case {
        s32 left;
        s32 next;
    } cases[] = {{610, 2}, {611, 4}, {-610, 2}, {-611, 4}};
    for (const Case& c : cases) {
        flying(9, 4, {0.5f});
        insect.actor.world.angle.y = 8000;
        // The body is placed the wanted amount short of the heading; a negative amount puts it
        // beyond, so the turn runs the other way.
        insect.actor.shape_info.rot.y = (s16)(8000 - c.left);
        {
            // Only the cases that finish the turn start a dash and need a draw.
            Draws d(c.next == 2 ? std::vector<f32>{0.5f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ(insect.action, c.next) << c.left;
    }
}

TEST_F(Dragonfly, ADipWhoseLookAheadGivesUpRisesAway) {
    // Sitting on the river bed every heading it looks along reports ground:
    // four bounces in the hover's look-ahead and it leaves for good, rising
    // (the dip's sinking does not replace the flight's climb).
    field->fill(0, 0, 63, 63, terrain_test::flat(kRiver, 0));
    play()->frame_counter = 0;
    flying(9, 2, {0.5f});
    // Height 0 puts it on the bed itself. The other values end the dash, so the next step enters
    // the hover and looks ahead.
    insect.actor.world.position.y = 0.0f;
    insect.actor.speed = insect.target_speed = 0.0f;
    insect.s32_work0 = 0;
    {
        // One draw is for the hover's turn and one for each of the four bounces, all within a
        // single step.
        Draws d({0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 1);
    // A dip sets -1 here, as the dip test checks, so 12 shows that the escape's value was kept.
    EXPECT_FLOAT_EQ(insect.actor.max_fall_speed, 12.0f);
    EXPECT_EQ(insect.insect_flags & aINS_FLAG_ESCAPE, aINS_FLAG_ESCAPE);
}

}  // namespace
