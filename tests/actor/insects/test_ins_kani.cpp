// The crabs: the coconut crab dropping from a shaken or cut palm and rolling
// over, the crab surfacing or fleeing when startled, the hermit crab leaving
// a corner, the crab's sideways body, the heading cooldown and the net.
#include "insect_rig.h"
#include "services/m_lib.h"

using namespace insect_rig;

namespace {

class Crab : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        clip = {};
        // -1 matches no unit, so until a test sets an action the player has touched nothing. The
        // position_move entry is the real function, since the drop test compares the crab's
        // position_proc with it.
        clip.pl_act_ut_x = -1;
        clip.pl_act_ut_z = -1;
        clip.position_move = aINS_position_move;
        CLIP(CLIP_INSECT) = &clip;
        // Far from unit (24, 24), whose centre is at 980, so the player does not startle a crab
        // before the test wants it to.
        place_player({100.0f, 0.0f, 100.0f});
        field->item(24, 24, 0x00A0);  // a palm (any item not a stump)
    }
    void TearDown() override {
        CLIP(CLIP_INSECT) = nullptr;
        Town::TearDown();
    }
    // Returns the crab after its first frame, when its starting action is already set. Whatever
    // that frame can react to, such as the palm, the player's action or a dig, has to be in order
    // before the call.
    Insect_actor& crab(s32 kind) {
        Insect_actor& i = make(kind, unit_centre(24, 24));
        step();
        return i;
    }
    // Puts the player so that the direction from it to the insect is h.
    void player_behind(const Insect_actor& i, s16 h) {
        const xyz_t at = i.actor.world.position;
        // Steps back 100 from the insect along h. With h = 0x4000 the sine is 1 and the cosine 0,
        // so the player stands 100 to the west and the insect lies due east of it.
        place_player({at.x - 100.0f * sin_s(h), 0.0f, at.z - 100.0f * cos_s(h)});
    }
    Insect_clip clip{};
};

// The crab hangs in action 15, undrawn and tilted, and remembers its unit in s32_work4 and
// s32_work5. It lets go, action 16, when the player's act is 4 on exactly that unit or when the
// item on the unit has become a stump.
TEST_F(Crab, ACoconutCrabDropsFromAShakenOrCutPalm) {
    struct Case {
        const char* what;
        s32 act, ux, uz;
        u16 item;
        bool drops;
    };
    // The stump rows leave the player's act at 0, so the item alone can cause the drop. Their
    // codes test the ends of the stump ranges: 0x0004 drops and 0x0005 does not, 0x0077 drops and
    // 0x0078 does not, 0x007E drops and 0x007F does not.
    const Case cases[] = {
        {"nothing", 0, -1, -1, 0x00A0, false},
        {"the next palm shaken", 4, 25, 24, 0x00A0, false},
        {"a dig on its unit", 3, 24, 24, 0x00A0, false},
        {"its palm shaken", 4, 24, 24, 0x00A0, true},
        {"its palm cut to a stump", 0, -1, -1, 0x0070, true},
        {"stump 0x0077", 0, -1, -1, 0x0077, true},
        {"stump 0x007B", 0, -1, -1, 0x007B, true},
        {"stump 0x007E", 0, -1, -1, 0x007E, true},
        {"stump 0x0001", 0, -1, -1, 0x0001, true},
        {"stump 0x0004", 0, -1, -1, 0x0004, true},
        {"item 0x0005", 0, -1, -1, 0x0005, false},
        {"item 0x0078", 0, -1, -1, 0x0078, false},
        {"item 0x007F", 0, -1, -1, 0x007F, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The palm must stand again before the next crab is made, because crab() already runs a
        // frame and a stump left by the last case would spoil the hanging state asserted below.
        field->item(24, 24, 0x00A0);
        Insect_actor& k = crab(47);
        ASSERT_EQ(k.action, 15);
        EXPECT_EQ(k.item, 0x2D2F);
        EXPECT_FLOAT_EQ(k.actor.world.position.y, 65.0f);
        EXPECT_EQ(k.actor.shape_info.rot.x, 8704);
        EXPECT_EQ(k.actor.world.angle.x, 8704);
        EXPECT_EQ(k.actor.drawn, 0);
        EXPECT_EQ(k.s32_work4, 24);
        EXPECT_EQ(k.s32_work5, 24);
        field->item(24, 24, c.item);
        clip.pl_act = c.act;
        clip.pl_act_ut_x = c.ux;
        clip.pl_act_ut_z = c.uz;
        sounds.clear();
        step();
        EXPECT_EQ(k.action, c.drops ? 16 : 15);
        EXPECT_EQ(played(1144, false), c.drops);
        // The act's unit stays at (24, 24) after a case, so a shake left in place would reach the
        // next crab on its first frame.
        clip.pl_act = 0;
    }
    field->item(24, 24, 0x00A0);
}

// The first part checks on which side the crab falls, and the second follows the last of those
// crabs from landing until it stands again. With the player at x 100, west of the palm, it falls
// 30 to the east; with the player at 2000 it falls 30 to the west, and the z offset differs too.
TEST_F(Crab, ItDropsOnTheSideAwayFromThePlayerAndRollsOver) {
    struct Case {
        f32 player_x;
        f32 dx, dz;
    };
    for (const Case& c : {Case{100.0f, 30.0f, -18.0f}, Case{2000.0f, -30.0f, -25.0f}}) {
        SCOPED_TRACE(c.player_x);
        Insect_actor& k = crab(47);
        // Sharing the palm's z leaves x as the only thing that tells the sides apart.
        place_player({c.player_x, 0.0f, k.actor.home.position.z});
        clip.pl_act = 4;
        clip.pl_act_ut_x = 24;
        clip.pl_act_ut_z = 24;
        step();
        clip.pl_act = 0;
        ASSERT_EQ(k.action, 16);
        EXPECT_FLOAT_EQ(k.actor.world.position.x, k.actor.home.position.x + c.dx);
        EXPECT_FLOAT_EQ(k.actor.world.position.z, k.actor.home.position.z + c.dz);
        EXPECT_FLOAT_EQ(k.actor.world.position.y, 65.0f);
        EXPECT_EQ(k.actor.shape_info.rot.x, static_cast<s16>(0x8000));
        EXPECT_EQ(k.actor.drawn, 1);
        EXPECT_EQ(k.insect_flags & aINS_FLAG_NO_CATCH, 0);
        EXPECT_EQ(k.position_proc, aINS_position_move);
    }
    // This is the same object the loop used, still falling in action 16 from its second case. The
    // frame counts below build on that state, so nothing may remake the crab in between.
    Insect_actor& k = insect;
    set_ground(true);
    sounds.clear();
    step();
    EXPECT_EQ(k.action, 17) << "lands and bounces";
    EXPECT_FLOAT_EQ(k.actor.velocity.y, 6.0f);
    EXPECT_TRUE(played(1049, false));
    step();
    EXPECT_EQ(k.action, 18);
    sounds.clear();
    // The crab lies on its back for 180 frames. The first 59 are silent, the 60th brings the timer
    // to 120 and starts the sound, and 119 more still leave it in action 18. The next frame begins
    // the roll, action 19, which lasts 16 frames.
    steps(59);
    EXPECT_FALSE(played(21, true)) << "lies still while the timer is above 120";
    step();
    EXPECT_TRUE(played(21, true));
    steps(119);
    EXPECT_EQ(k.action, 18);
    step();
    EXPECT_EQ(k.action, 19);
    EXPECT_TRUE(played(1145, false));
    steps(15);
    EXPECT_EQ(k.action, 19);
    step();
    EXPECT_EQ(k.action, 0) << "back on its feet";
    EXPECT_FLOAT_EQ(k.patience, 100.0f);
}

// The limit for a dig lies between 59 and 61. A hidden crab, action 2, comes up through action 6
// with an effect, while a walking one, action 4, goes straight to fleeing, action 0.
TEST_F(Crab, AStartledCrabSurfacesWhenHiddenAndFleesWhenWalking) {
    struct Case {
        const char* what;
        s32 state;
        f32 dig;
        std::initializer_list<f32> draws;
        s32 action;
    };
    const Case cases[] = {
        {"hidden, dug at 59", 2, 59.0f, {0.5f, 0.5f}, 6},
        {"hidden, dug at 61", 2, 61.0f, {}, 2},
        {"walking, dug at 59", 4, 59.0f, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Insect_actor& k = crab(44);
        EXPECT_EQ(k.item, 0x2D2C);
        if (c.state == 4) {
            Draws d{0.5f, 0.5f, 0.5f, 0.5f};
            aIKN_setupAction(&k, 4, play());
            k.f32_work1 = 10.0f;  // no heading while walking
            // Drops whatever the setup produced, so the check for an empty list below speaks for
            // the dig frame alone.
            effects.clear();
        }
        dig_at({k.actor.world.position.x + c.dig, 0.0f, k.actor.world.position.z});
        {
            Draws d(c.draws);
            step();
        }
        // The fake player would otherwise still be digging when the next case's crab takes its
        // first frame.
        player_fake.dug = false;
        EXPECT_EQ(k.action, c.action);
        if (c.action == 6) {
            EXPECT_EQ(k.actor.drawn, 1);
            EXPECT_EQ(effects.back().kind, 84);
        }
        if (c.action == 0) { EXPECT_TRUE(effects.empty()) << "no surfacing"; }
    }
}

// The heading points away from the player and the body stands a quarter turn from it. In these
// cases the quarter is added for headings up to 0x4000, as in 0x1000 + 0x4000 = 20480, and
// subtracted from 0x8000 on, as in 0xC000 - 0x4000 = 0x8000.
TEST_F(Crab, ACrabWalksSideways) {
    struct Case {
        s16 heading;
        s16 body;
    };
    const Case cases[] = {
        {0, 16384},
        {0x1000, 20480},
        {0x4000, static_cast<s16>(0x8000)},
        {static_cast<s16>(0x8000), 16384},
        {static_cast<s16>(0xC000), static_cast<s16>(0x8000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        // crab() is not used here because it steps at once, and the player must be in place before
        // the first frame picks the heading.
        Insect_actor& k = make(44, unit_centre(24, 24), 1);
        player_behind(k, c.heading);
        {
            Draws d{0.5f};
            step();
        }
        EXPECT_EQ(k.action, 1);
        // A tolerance of 2 is allowed because the angle is worked back from positions that were
        // themselves placed by sine and cosine.
        EXPECT_NEAR(k.actor.world.angle.y, c.heading, 2);
        EXPECT_NEAR(static_cast<s16>(k.s32_work3), c.body, 2);
        EXPECT_EQ(k.actor.shape_info.rot.y, static_cast<s16>(k.s32_work3));
    }
}

// The sides are tried in the order 8, 4, 16, and the first open one gives a turn of +0x4000,
// -0x4000 or 0x8000. With all three walled the heading stays as it was, yet the crab still leaves
// its shell.
TEST_F(Crab, AHermitCrabLeavesACornerByTheFirstOpenSide) {
    struct Case {
        const char* what;
        u32 walls;  // side bits 8, 4, 16 of the wall group
        bool turns;
        s32 turn;
    };
    const Case cases[] = {
        {"all open", 0, true, 0x4000},
        {"8 walled", 8, true, -0x4000},
        {"8 and 4 walled", 8 | 4, true, 0x8000},
        {"4 walled", 4, true, 0x4000},
        {"all walled", 8 | 4 | 16, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Insect_actor& k = crab(46);
        ASSERT_EQ(k.action, 9);
        EXPECT_FLOAT_EQ(k.anime_frame, 2.0f);
        k.s32_work5 = 1;
        k.f32_work1 = 10.0f;  // a cooldown the corner ignores
        // Body and heading get different angles to show which one the turn starts from. It is the
        // body: with all sides open the result is 1000 + 0x4000 = 17384, while the walled-in crab
        // keeps 3000.
        k.actor.shape_info.rot.y = 1000;
        k.actor.world.angle.y = 3000;
        k.s32_work3 = 3000;
        k.patience = 100.0f;
        k.actor.bg_check.result = c.walls << mCoBG_RES_WALL_SHIFT;
        {
            Draws d(c.turns ? std::initializer_list<f32>{0.5f, 0.5f} : std::initializer_list<f32>{});
            step();
        }
        EXPECT_EQ(k.action, 7) << "out of its shell all the same";
        const s16 expect = c.turns ? static_cast<s16>(1000 + c.turn) : 3000;
        EXPECT_EQ(k.actor.world.angle.y, expect);
        EXPECT_EQ(static_cast<s16>(k.s32_work3), expect);
    }
}

TEST_F(Crab, AHeadingWithinTheCooldownIsIgnored) {
    struct Case {
        f32 cooldown;
        bool turns;
        std::initializer_list<f32> draws;
    };
    // Turned: the wall's spread and the cooldown. Refused: the wall's spread
    // and the jitter of the flight from the player.
    for (const Case& c : {Case{0.0f, true, {0.5f, 0.5f}}, Case{5.0f, false, {0.5f, 0.5f}}}) {
        SCOPED_TRACE(c.cooldown);
        Insect_actor& k = crab(46);
        aIKN_setupAction(&k, 0, play());
        k.patience = 50.0f;
        // A stored 1 falls to 0 and permits the turn; a stored 6 falls to 5 and refuses it.
        k.f32_work1 = c.cooldown + 1.0f;  // it falls by one first
        k.actor.world.angle.y = 0;
        k.actor.shape_info.rot.y = 0;
        k.actor.bg_check.result = 0x0080u;
        k.actor.world.position.y = 20.0f;  // above the shallows
        // Moving the last position along with the raised one keeps the lift to 20 from looking
        // like a movement made during the frame.
        k.actor.last_world_pos = k.actor.world.position;
        {
            Draws d(c.draws);
            step();
        }
        EXPECT_EQ(k.actor.world.angle.y, c.turns ? static_cast<s16>(0x8000) : 0);
        EXPECT_EQ(k.action, c.turns ? 8 : 0) << "a hermit crab that turned at a wall hides in its shell";
    }
}

// The escape is imposed again on each netted frame, so an action forced to 3 from outside is back
// at 1 after one step. The alpha starts at 0 here to show that being netted restores it to 255.
TEST_F(Crab, NettedItFleesEveryFrameWithFullAlpha) {
    Insect_actor& k = crab(44);
    k.alpha = 0;
    net_holds(k);
    {
        Draws d{0.5f};
        step();
    }
    EXPECT_EQ(k.action, 1);
    EXPECT_EQ(k.alpha, 255);
    EXPECT_EQ(k.actor.shape_info.rot.y, static_cast<s16>(k.s32_work3)) << "the escape faces its new heading";
    EXPECT_NE(k.insect_flags & aINS_FLAG_ESCAPE, 0);
    EXPECT_FLOAT_EQ(k.patience, 25.0f);
    k.action = 3;
    step();
    EXPECT_EQ(k.action, 1);
}

// Low patience and a height of 3 send a fleeing crab into action 11. It is not removed at once:
// with the tilt set to 3000 it needs six frames to finish turning, and the removal flag appears on
// the sixth together with the last effect.
TEST_F(Crab, CalmOnShallowGroundItSinksAndIsRemoved) {
    Insect_actor& k = crab(44);
    aIKN_setupAction(&k, 0, play());
    k.patience = 5.0f;
    k.f32_work1 = 10.0f;
    k.actor.world.position.y = 3.0f;
    step();
    EXPECT_EQ(k.action, 11);
    EXPECT_TRUE(played(1143, false));
    k.actor.shape_info.rot.z = 3000;
    steps(5);
    EXPECT_EQ(k.insect_flags & aINS_FLAG_REMOVE, 0) << "still turning";
    step();
    EXPECT_NE(k.insect_flags & aINS_FLAG_REMOVE, 0);
    ASSERT_FALSE(effects.empty());
    EXPECT_EQ(effects.back().kind, 70);
}

}  // namespace
