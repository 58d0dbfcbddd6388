// The ground crawlers: pill bugs in their rock until that very rock is
// struck, the terrain mode they keep while on it, the dung beetle with its
// ball host, and the net.
#include "insect_rig.h"
#include "services/m_lib.h"

#include "collision/m_collision_obj.h"

using namespace insect_rig;

namespace {

// Runs insects of kinds 36, 38 and 41 one frame at a time and checks their action number, flags
// and pose after the step. A test makes an insect, lets its first step choose the starting state,
// plants a stimulus (the player's action in `clip`, the ball, the net, a dig) and steps again. The
// random numbers a step takes are fed through a Draws object scoped to that step. Stimuli stay set
// until a test clears them, so the table loops undo them before the next insect takes its first
// step.
class Crawler : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        clip = {};
        // Zeroed fields would name unit (0, 0), so -1 is written to keep the idle clip from
        // matching a unit.
        clip.pl_act_ut_x = -1;
        clip.pl_act_ut_z = -1;
        CLIP(CLIP_INSECT) = &clip;
        place_player({500.0f, 0.0f, 500.0f});
    }
    void TearDown() override {
        // The global clip points at a member of this fixture, so it has to be cleared before the
        // fixture is destroyed.
        CLIP(CLIP_INSECT) = nullptr;
        Town::TearDown();
    }
    Insect_actor& pill_bug() {
        Insect_actor& i = make(36, unit_centre(24, 24));
        step();
        return i;
    }
    // A dung beetle on its ball; the draw places it around the ball.
    Insect_actor& beetle(f32 r = 0.25f) {
        Insect_actor& i = make(41, unit_centre(24, 24));
        // The host must be set before the first step, which places the beetle around it. With no
        // parent that same step ends in action 15 instead. For the same reason a test that cares
        // about positions moves `ball` before it calls this.
        i.actor.parent = &ball;
        Draws d{r};
        step();
        return i;
    }
    void act(s32 action, s32 ux, s32 uz) {
        clip.pl_act = action;
        clip.pl_act_ut_x = ux;
        clip.pl_act_ut_z = uz;
    }
    Insect_clip clip{};
    // The beetle's host, a different object from the ball that ball_at moves to disturb insects.
    Actor ball{};
};

TEST_F(Crawler, APillBugLeavesItsRockOnlyWhenThatRockIsStruck) {
    struct Case {
        const char* what;
        s32 act, ux, uz;
        bool out;
    };
    // Both the action and the unit have to match: 1 or 2 on (24, 24) frees the bug, while the same
    // actions one unit away, or 3 and 4 on the right unit, leave it in action 3.
    const Case cases[] = {
        {"nothing", 0, -1, -1, false},
        {"the axe rebounds off the next rock", 1, 25, 24, false},
        {"the shovel rebounds off a rock on the next row", 2, 24, 23, false},
        {"a dig on its unit", 3, 24, 24, false},
        {"a tree shaken on its unit", 4, 24, 24, false},
        {"the axe rebounds off its rock", 1, 24, 24, true},
        {"the shovel rebounds off its rock", 2, 24, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Insect_actor& b = pill_bug();
        ASSERT_EQ(b.action, 3);
        EXPECT_EQ(b.actor.drawn, 0);
        EXPECT_EQ(b.bg_type, 4);
        EXPECT_EQ(b.bg_ut_x, 24);
        EXPECT_EQ(b.bg_ut_z, 24);
        EXPECT_EQ(b.item, 0x2D24);
        EXPECT_EQ(b.insect_flags & aINS_FLAG_EDGE_WALL, 0);
        // Nothing but the strike reaches it inside the rock.
        ball_at(b.actor.world.position);
        net_stops_at(b.actor.world.position);
        dig_at(b.actor.world.position);
        act(c.act, c.ux, c.uz);
        {
            // Only the bug that leaves is given a random number; one that stays in its rock is
            // expected to take none.
            Draws d(c.out ? std::initializer_list<f32>{0.5f} : std::initializer_list<f32>{});
            step();
        }
        EXPECT_EQ(b.action, c.out ? 4 : 3);
        EXPECT_EQ(b.actor.drawn, c.out ? 1 : 0);
        if (c.out) {
            EXPECT_FLOAT_EQ(b.actor.velocity.y, 12.0f);
            EXPECT_FLOAT_EQ(b.anime_frame, 0.0f);
        }
        // The next pass calls pill_bug(), which already runs a step, so a strike, dig or net left
        // over here would act on the new bug before its starting state is checked.
        player_fake.net_stopped = player_fake.dug = false;
        ball_at({-1000.0f, 0.0f, -1000.0f});
        act(0, -1, -1);
    }
}

TEST_F(Crawler, OutOfItsRockItIsDisturbedOnlyOnceOffTheRocksUnit) {
    Insect_actor& b = pill_bug();
    act(1, 24, 24);
    {
        Draws d{0.5f};
        step();
    }
    act(0, -1, -1);
    set_ground(true);
    step();
    EXPECT_EQ(b.action, 2) << "curled up on landing";
    {
        Draws d{0.5f};
        step();  // patience 0: it uncurls and walks
    }
    ASSERT_EQ(b.action, 0);
    // The ball sits right on the bug, at distance 0, so only the rock's unit can be what holds the
    // disturbance back.
    ball_at(b.actor.world.position);
    step();
    EXPECT_EQ(b.action, 0) << "still on the rock's unit";
    EXPECT_EQ(b.bg_type, 4);
    // Units are 40 wide, so this moves the bug exactly one unit over, off (24, 24). The next step
    // drops the remembered unit to -1 and switches bg_type from 4 to 2, and the ball takes effect
    // one step later.
    b.actor.world.position.x += 40.0f;
    step();
    EXPECT_EQ(b.bg_type, 2);
    EXPECT_EQ(b.bg_ut_x, -1);
    EXPECT_EQ(b.bg_ut_z, -1);
    EXPECT_EQ(b.action, 0) << "the frame it leaves the unit";
    step();
    EXPECT_EQ(b.action, 2) << "the ball now disturbs it";
    EXPECT_FLOAT_EQ(b.patience, 100.0f);
}

TEST_F(Crawler, DisturbanceByDistance) {
    struct Case {
        const char* what;
        f32 ball, net, dig;  // distances; 0 for none
        bool disturbed;
    };
    const Case cases[] = {
        {"the ball at 59", 59.0f, 0, 0, true},   {"the ball at 61", 61.0f, 0, 0, false},
        {"the net at 69", 0, 69.0f, 0, true},    {"the net at 71", 0, 71.0f, 0, false},
        {"a dig at 69", 0, 0, 69.0f, true},      {"a dig at 71", 0, 0, 71.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Insect_actor& b = pill_bug();
        // Puts the bug in the state it has after walking off its rock's unit, without playing
        // through the strike and landing. Left at (24, 24), it would ignore all three stimuli.
        b.bg_ut_x = b.bg_ut_z = -1;
        b.bg_type = 2;
        {
            Draws d{0.5f};
            aIDG_setupAction(&b, 0, play());
        }
        const xyz_t at = b.actor.world.position;
        // The stimuli lie on separate sides, the ball at +x, the net at +z and the dig at -x, and
        // a case uses just one. The limit falls between 59 and 61 for the ball and between 69 and
        // 71 for the net and the dig.
        if (c.ball > 0) ball_at({at.x + c.ball, 0.0f, at.z});
        if (c.net > 0) net_stops_at({at.x, 0.0f, at.z + c.net});
        if (c.dig > 0) dig_at({at.x - c.dig, 0.0f, at.z});
        step();
        EXPECT_EQ(b.action, c.disturbed ? 2 : 0);
        ball_at({-1000.0f, 0.0f, -1000.0f});
        player_fake.net_stopped = player_fake.dug = false;
    }
}

TEST_F(Crawler, NettedItHasFullAlphaAndFleesEveryFrameItIsHeld) {
    struct Case {
        s32 kind;
        s32 action;
        std::initializer_list<f32> draws;  // the crawlers turn from the player; the beetle flies
    };
    for (const Case& c : {Case{36, 1, {0.5f}}, Case{38, 1, {0.5f}}, Case{41, 15, {}}}) {
        SCOPED_TRACE(c.kind);
        Insect_actor& b = make(c.kind, unit_centre(24, 24));
        b.actor.arg = 1;  // put back by the player
        {
            Draws d(c.draws);
            step();
        }
        EXPECT_EQ(b.action, c.action);
        EXPECT_EQ(b.actor.drawn, 1);
        EXPECT_NE(b.insect_flags & aINS_FLAG_ESCAPE, 0);
        // Alpha and action are spoiled by hand so that the checks below can pass only if the held
        // step itself restores 255 and starts the flight again.
        b.alpha = 40;
        b.action = 0;
        net_holds(b);
        {
            Draws d(c.draws);
            step();
        }
        EXPECT_EQ(b.alpha, 255);
        EXPECT_EQ(b.action, c.action);
        player_fake.net_label = nullptr;
    }
}

TEST_F(Crawler, TheLifeOverFlagNeverChangesItsState) {
    Insect_actor& b = pill_bug();
    b.insect_flags |= aINS_FLAG_LIFE_OVER;
    steps(3);
    EXPECT_EQ(b.action, 3);
}

TEST_F(Crawler, ADungBeetleStartsBesideItsBall) {
    ball.world.position = unit_centre(24, 24);
    Insect_actor& b = beetle(0.25f);
    EXPECT_EQ(b.action, 9);
    EXPECT_EQ(b.item, 0x2D29);
    // With r = 0.25 the angle is 9159, about 50 degrees, and the beetle stands 23 units from the
    // ball along it. The cast goes through s32 because a larger draw passes the s16 range and has
    // to wrap: 0.95 gives 34804, which becomes -30732.
    const s16 a = static_cast<s16>(static_cast<s32>(36636.0f * 0.25f));
    EXPECT_NEAR(b.actor.world.position.x, ball.world.position.x + 23.0f * sin_s(a), 1e-3f);
    EXPECT_NEAR(b.actor.world.position.z, ball.world.position.z + 23.0f * cos_s(a), 1e-3f);
    EXPECT_EQ(b.actor.home.position.x, ball.world.position.x);
    EXPECT_EQ(b.actor.shape_info.rot.x, 8192);
    EXPECT_EQ(b.s32_work4, 0x8000);
    EXPECT_EQ(b.actor.col_status.weight, 50);
    EXPECT_EQ(b.pipe.attribute.radius, 4);
    EXPECT_EQ(b.pipe.attribute.height, 10);

    Insect_actor& lone = make(41, unit_centre(24, 24));
    step();
    EXPECT_EQ(lone.action, 15) << "without a ball it flies off";
    EXPECT_NE(lone.insect_flags & aINS_FLAG_ESCAPE, 0);
}

TEST_F(Crawler, TheBallsDistanceDecidesPushLookOrGiveUp) {
    struct Case {
        const char* what;
        f32 dx;
        bool gone;
        s32 action;
        bool host;
    };
    // A gap of 20 keeps it pushing, 26 to 60 makes it turn about but keep its host, and 61 makes
    // it give up and drop the host. Destroying the ball also drops the host, yet the action stays
    // 9.
    const Case cases[] = {
        {"pushing at 20", 20.0f, false, 9, true},
        {"rolled to 26", 26.0f, false, 10, true},
        {"rolled to 60", 60.0f, false, 10, true},
        {"rolled to 61", 61.0f, false, 12, false},
        {"the ball is destroyed", 20.0f, true, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        common_data.ball_flags = 0;
        ball.world.position = unit_centre(24, 24);
        Insect_actor& b = beetle();
        // The beetle stands on the -x side of the ball, so the heading toward the ball is +x,
        // 0x4000.
        b.actor.world.position = {ball.world.position.x - c.dx, 0.0f, ball.world.position.z};
        if (c.gone) common_data.ball_flags = 0x10;
        const s16 before = b.actor.shape_info.rot.y;
        step();
        EXPECT_EQ(b.action, c.action);
        EXPECT_EQ(b.actor.parent != nullptr, c.host);
        if (c.action == 9 && !c.gone) {
            EXPECT_EQ(b.actor.world.angle.y, 0x4000) << "toward the ball";
        }
        if (c.gone) { EXPECT_EQ(b.actor.shape_info.rot.y, before) << "no steering without a ball"; }
    }
    common_data.ball_flags = 0;
    // Once without a host it keeps walking without steering.
    Insect_actor& b = beetle();
    b.actor.parent = nullptr;
    step();
    EXPECT_EQ(b.action, 9);
}

TEST_F(Crawler, ItTurnsAboutInEightFramesAndFindsTheBallByContact) {
    ball.world.position = unit_centre(24, 24);
    Insect_actor& b = beetle();
    b.actor.world.position = {ball.world.position.x - 30.0f, 0.0f, ball.world.position.z};
    step();
    ASSERT_EQ(b.action, 10);
    steps(7);
    EXPECT_EQ(b.action, 10);
    step();
    EXPECT_EQ(b.action, 11);
    EXPECT_EQ(b.s32_work4, 0);
    EXPECT_EQ(b.actor.shape_info.rot.x, 0);

    // Turned away on purpose, so that 0x4000 after the step can only come from steering.
    b.actor.world.angle.y = 0;
    step();
    EXPECT_EQ(b.actor.world.angle.y, 0x4000) << "seeking, it steers toward the ball";
    Actor other{};
    // The hit flag alone is not enough: the actor that was hit has to be the beetle's own host.
    // The flag is set again for the second touch, so that check does not depend on what the first
    // step left in it.
    b.pipe.base.oc_flags |= ClObj_OC_HIT;
    b.pipe.base.hit_actor = &other;
    step();
    EXPECT_EQ(b.action, 11) << "a touch of something else";
    b.pipe.base.oc_flags |= ClObj_OC_HIT;
    b.pipe.base.hit_actor = &ball;
    step();
    EXPECT_EQ(b.action, 8) << "touching its ball it turns to push";
    steps(8);
    EXPECT_EQ(b.action, 9);
    EXPECT_EQ(b.s32_work4, 0x8000);
    EXPECT_EQ(b.actor.shape_info.rot.x, 8192);
}

TEST_F(Crawler, GivingUpSwaysThenWandersThenFliesOff) {
    ball.world.position = unit_centre(24, 24);
    Insect_actor& b = beetle();
    b.actor.world.position = {ball.world.position.x - 61.0f, 0.0f, ball.world.position.z};
    step();
    ASSERT_EQ(b.action, 12);
    b.actor.shape_info.rot.x = 0;
    // The pause has to outlast the 120 steps that follow. The state changes on step 121, and the
    // wandering after it ends on its 300th step.
    b.s32_work5 = 200;  // a long pause: no sway within the timer
    steps(120);
    EXPECT_EQ(b.action, 12);
    step();
    EXPECT_EQ(b.action, 13);
    steps(299);
    EXPECT_EQ(b.action, 13);
    step();
    EXPECT_EQ(b.action, 14);
    EXPECT_NE(b.insect_flags & aINS_FLAG_NO_CATCH, 0);
    EXPECT_FLOAT_EQ(b.actor.speed, 4.0f);
    step();
    EXPECT_TRUE(played(37, true));
}

TEST_F(Crawler, WaterAheadOnlyWhileOnTheGround) {
    Insect_actor& b = pill_bug();
    b.bg_ut_x = b.bg_ut_z = -1;
    b.bg_type = 2;
    {
        Draws d{0.5f};
        aIDG_setupAction(&b, 0, play());
    }
    b.actor.world.angle.y = 0x4000;
    field->set(25, 24, terrain_test::flat(12, 0));
    // Unit 25 begins at x = 1000, so the bug stands at 998, still in unit 24 and facing +x, with
    // the changed terrain 2 units ahead.
    b.actor.world.position.x = 25 * 40.0f - 2.0f;
    set_ground(false);
    step();
    EXPECT_EQ(b.action, 0) << "in the air";
    set_ground(true);
    step();
    EXPECT_EQ(b.action, 5);
}

}  // namespace
