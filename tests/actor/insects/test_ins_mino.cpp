// The bagworm and the spider on their threads: hidden until their tree is
// shaken, the drop on the side away from the player, the swing of a second
// shake with its halving impulse, the wait that lasts as long as the swing,
// a cut tree, and the escape on the ground.
#include "insect_rig.h"

#include <cmath>

using namespace insect_rig;

namespace {

// Fixture with a tree on unit (24, 24) and an insect clip that is a member of the fixture. The
// tests shake the tree by writing the player's action and target unit straight into that clip.
class Bagworm : public Town {
protected:
    void SetUp() override {
        Town::SetUp();
        clip = {};
        // Unit -1 cannot match the tree's unit, so each test starts with no action aimed at it.
        clip.pl_act_ut_x = -1;
        clip.pl_act_ut_z = -1;
        clip.position_move = aINS_position_move;
        CLIP(CLIP_INSECT) = &clip;
        place_player({100.0f, 0.0f, 100.0f});
        field->item(24, 24, 0x00A0);  // a tree
    }
    void TearDown() override {
        // The global slot points into this fixture, so it is emptied before the fixture goes away.
        CLIP(CLIP_INSECT) = nullptr;
        Town::TearDown();
    }
    // The manager's order: the position move, then the program.
    void frame() {
        // The pointer may be null, hence the test. A test that calls step() alone runs the program
        // without this position move.
        if (insect.position_proc != nullptr) insect.position_proc(&insect);
        step();
    }
    // The single step takes a new insect through its start into the hidden state 2.
    Insect_actor& hanger(s32 kind) {
        Insect_actor& i = make(kind, unit_centre(24, 24));
        step();
        return i;
    }
    // Both the action code and the unit have to fit for the tree to count as shaken; switching off
    // resets the two together.
    void shake(bool on) {
        clip.pl_act = on ? 4 : 0;
        clip.pl_act_ut_x = on ? 24 : -1;
        clip.pl_act_ut_z = on ? 24 : -1;
    }
    // Drops the insect and runs it until it hangs still (state 5).
    void hang(Insect_actor& i) {
        // The shake lasts exactly one frame. If it stayed on, the later frames could count as the
        // second shake that starts a swing.
        shake(true);
        frame();
        shake(false);
        for (s32 n = 0; n < 400 && i.action != 5; n++) frame();
        // ASSERT_EQ returns from the function it stands in, so this helper has to be void, and the
        // calling test still runs on after a failure.
        ASSERT_EQ(i.action, 5);
    }
    Insect_clip clip{};
};

TEST_F(Bagworm, HiddenUntilItsTreeIsShaken) {
    Insect_actor& i = hanger(35);
    EXPECT_EQ(i.action, 2);
    // The item follows from the kind: 0x2D00 + 35 = 0x2D23.
    EXPECT_EQ(i.item, 0x2D23);
    EXPECT_EQ(i.actor.drawn, 0);
    EXPECT_FLOAT_EQ(i.actor.world.position.y, 65.0f);
    EXPECT_EQ(i.s32_work4, 24);
    EXPECT_EQ(i.s32_work5, 24);
    EXPECT_EQ(i.insect_flags & aINS_FLAG_EDGE_WALL, 0);
    // Two near misses come first, each wrong in one respect: action 4 on unit (25, 24), then
    // action 1 on the right unit (24, 24). Only the third try has both right.
    clip.pl_act = 4;
    clip.pl_act_ut_x = 25;
    clip.pl_act_ut_z = 24;
    step();
    EXPECT_EQ(i.action, 2) << "the next tree";
    clip.pl_act = 1;
    clip.pl_act_ut_x = 24;
    step();
    EXPECT_EQ(i.action, 2) << "the axe on its tree";
    shake(true);
    step();
    EXPECT_EQ(i.action, 3);
    EXPECT_EQ(i.actor.drawn, 1);
    EXPECT_EQ(i.insect_flags & aINS_FLAG_NO_CATCH, 0);
}

TEST_F(Bagworm, ItDropsOnTheSideAwayFromThePlayer) {
    // dx and dz are offsets from home and length is the thread's first value. Lengths count
    // downward as negative numbers, so stop is the length the insect has to pass while falling.
    struct Case {
        const char* what;
        f32 player_x;
        f32 dx, dz, length;
        f32 stop;
    };
    const Case cases[] = {
        {"player west", 100.0f, 30.0f, -18.0f, 0.0f, -41.0f},
        {"player east", 2000.0f, -30.0f, -25.0f, -6.0f, -47.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Insect_actor& i = hanger(37);
        // The player shares the insect's z, so only the x side can decide the drop: x 100 is west
        // of the tree and gives +30, x 2000 is east of it and gives -30.
        place_player({c.player_x, 0.0f, i.actor.home.position.z});
        const xyz_t home = i.actor.home.position;
        shake(true);
        step();
        shake(false);
        EXPECT_FLOAT_EQ(i.actor.world.position.x, home.x + c.dx);
        EXPECT_FLOAT_EQ(i.actor.world.position.z, home.z + c.dz);
        EXPECT_FLOAT_EQ(i.f32_work0, c.length);
        EXPECT_FLOAT_EQ(i.f32_work3, home.z + c.dz);
        EXPECT_FLOAT_EQ(i.actor.world.position.y, 65.0f);
        // It falls past the stop length once, bounces back and settles there.
        f32 lowest = 0.0f;
        s32 n = 0;
        for (; n < 400 && i.action != 5; n++) {
            frame();
            if (i.f32_work0 < lowest) lowest = i.f32_work0;
        }
        EXPECT_EQ(i.action, 5);
        // The two bounds allow an overshoot of less than 25: with the player west, the lowest
        // length lies between -66 and -41.
        EXPECT_LT(lowest, c.stop);
        EXPECT_GT(lowest, c.stop - 25.0f);
        EXPECT_GT(i.f32_work0, lowest) << "it bounced";
    }
}

// The impulse sits in the low 16 bits of work_ptr.value and is read as a signed number. It changes
// sign and halves at each change.
TEST_F(Bagworm, ASecondShakeSwingsItWithAHalvingImpulse) {
    Insect_actor& i = hanger(35);
    hang(i);
    shake(true);
    frame();
    shake(false);
    EXPECT_EQ(static_cast<s16>(i.work_ptr.value), -128);
    std::vector<s32> impulses{-128};
    for (s32 n = 0; n < 2000 && static_cast<s16>(i.work_ptr.value) != 0; n++) {
        frame();
        const s32 d = static_cast<s16>(i.work_ptr.value);
        // Only changes are recorded, so the list does not depend on how many frames each impulse
        // lasts. After 16 the next entry is 0, not -8: the swing ends there.
        if (d != impulses.back()) impulses.push_back(d);
    }
    EXPECT_EQ(impulses, (std::vector<s32>{-128, 64, -32, 16, 0}));
    EXPECT_EQ(i.actor.shape_info.rot.y, static_cast<s16>(0x8000));
    EXPECT_EQ(i.s32_work3, 0);
    EXPECT_FLOAT_EQ(i.actor.world.position.x, i.f32_work1) << "back at the pivot";
}

TEST_F(Bagworm, TheWaitLastsAsLongAsTheSwing) {
    Insect_actor& i = hanger(35);
    hang(i);
    // A timer of 2 is sure to run out within the 20 frames below while the impulse is still at
    // work, which separates the two conditions for leaving state 5.
    i.s32_work0 = 2;
    shake(true);
    frame();
    shake(false);
    for (s32 n = 0; n < 20; n++) frame();
    EXPECT_EQ(i.action, 5) << "the timer ran out during the swing";
    EXPECT_EQ(i.s32_work0, 0);
    for (s32 n = 0; n < 2000 && static_cast<s16>(i.work_ptr.value) != 0; n++) frame();
    // The impulse reaching 0 ends the loop, and the move to state 6 is checked one frame later.
    frame();
    EXPECT_EQ(i.action, 6);
    // Climbing back it hides again above its home height.
    for (s32 n = 0; n < 2000 && i.action == 6; n++) frame();
    EXPECT_EQ(i.action, 2);
    EXPECT_EQ(i.actor.drawn, 0);
}

TEST_F(Bagworm, ACutTreeDropsItToTheGroundWhereItCrawlsOff) {
    struct Case {
        s32 kind;
        f32 frame;
        f32 speed;
    };
    for (const Case& c : {Case{35, 2.0f, 0.75f}, Case{37, 0.0f, 1.5f}}) {
        SCOPED_TRACE(c.kind);
        Insect_actor& i = hanger(c.kind);
        hang(i);
        // The stump stands for a single frame. The tree is put back at once, which does not stop
        // the fall and gives the next kind a tree to hang from.
        field->item(24, 24, 0x0072);  // a stump
        frame();
        field->item(24, 24, 0x00A0);
        EXPECT_EQ(i.action, 9);
        // This is the same function that SetUp put in the clip, so from here on frame() moves the
        // insect as well.
        EXPECT_EQ(i.position_proc, aINS_position_move);
        EXPECT_FLOAT_EQ(i.anime_frame, c.frame);
        {
            Draws d{0.5f};
            for (s32 n = 0; n < 200 && i.action == 9; n++) frame();
        }
        EXPECT_EQ(i.action, 1);
        EXPECT_FLOAT_EQ(i.actor.world.position.y, 0.0f);
        EXPECT_FLOAT_EQ(i.target_speed, c.speed);
        EXPECT_NE(i.insect_flags & aINS_FLAG_ESCAPE, 0);
    }
}

TEST_F(Bagworm, EscapingItRunsStraightUntilCalm) {
    // The last argument of 1 starts the insect in state 1, with no tree or thread involved.
    Insect_actor& i = make(35, unit_centre(24, 24), 1);
    {
        Draws d{0.5f};
        step();
    }
    ASSERT_EQ(i.action, 1);
    EXPECT_FLOAT_EQ(i.patience, 25.0f);
    i.actor.world.angle.y = 0;
    // The result reports one wall with face angle 0x2000. The same contact serves both steps, so
    // only the patience differs: at 25 the heading stays 0, at 9 it becomes 0x2000 + 0x4000 =
    // 0x6000.
    i.actor.bg_check.result = 0x0080u | (1u << mCoBG_RES_WALL_COUNT_SHIFT);
    i.actor.bg_check.wall_info[0] = {0x2000, 0};
    step();
    EXPECT_EQ(i.actor.world.angle.y, 0) << "patience 25";
    i.patience = 9.0f;
    step();
    EXPECT_EQ(i.actor.world.angle.y, 0x6000) << "along the wall";
}

}  // namespace
