// The flower insects (ladybugs, mantis, snail) and the mosquito: starts,
// startles and their radii, wandering limits, timers at both ends of the
// generator, the mosquito's approach and sting, releases.
#include "insect_rig.h"
#include "services/m_lib.h"

namespace {

using insect_rig::Draws;
using insect_rig::unit_centre;
using insect_rig::effects;
using insect_rig::player_fake;
using insect_rig::sounds;

// Turns a unit counted within block (1, 1) into a field unit. A block is 16 units wide, so local 8
// is field unit 24.
constexpr s32 U(s32 local) { return 16 + local; }

// Fixture for the insects that sit on a flower: the ladybugs, the mantis and the snail.
class Flower : public insect_rig::Town {
protected:
    // A flower insect on local unit (8, 8) of block (1, 1), started (its
    // first wait draws `r`).
    Insect_actor& on_flower(s32 kind, f32 r = 0.5f) {
        // The flower has to be there before the first step, since an insect on a unit that holds
        // something else is startled.
        field->item(U(8), U(8), 0x0840);
        make(kind, unit_centre(U(8), U(8)));
        Draws d({r});
        step();
        return insect;
    }
};

TEST_F(Flower, SitsAboveItsFlowerAndWaitsBetween180And359) {
    struct Case {
        f32 r;
        s32 timer;
    } cases[] = {{0.0f, 180}, {0.99999f, 359}};
    for (s32 kind : {24, 26, 32}) {
        for (const Case& c : cases) {
            on_flower(kind, c.r);
            EXPECT_EQ(insect.action, 5);
            EXPECT_FLOAT_EQ(insect.actor.world.position.y, 25.0f);
            EXPECT_FLOAT_EQ(insect.actor.home.position.y, 25.0f);
            EXPECT_EQ(insect.actor.shape_info.shadow_on, 0);
            EXPECT_EQ(insect.s32_work0, c.timer);
            EXPECT_EQ(insect.item, 0x2D00 + kind);
            EXPECT_EQ(insect.bg_type, 2);
        }
    }
    // The wander that follows lasts 2 (90 + n mod 60) frames.
    for (u32 frame : {0u, 59u, 60u}) {
        on_flower(25);
        play()->frame_counter = frame;
        // Clearing the timer by hand ends the wait in the next step. The wander's length then
        // comes from the frame counter and not from the generator: frame 59 gives 2 * 149 = 298,
        // and frame 60 starts over at 180.
        insect.s32_work0 = 0;
        step();
        EXPECT_EQ(insect.action, 4);
        EXPECT_EQ(insect.s32_work0, 2 * (90 + (s32)(frame % 60))) << frame;
        EXPECT_FLOAT_EQ(insect.target_speed, 0.4f);
    }
}

// Each pair of rows stands on either side of a limit. Ball and dig startle below 60 and the net
// below 70, with the limit itself outside. Items 0x083C to 0x084D hold the insect, and so does
// 0x0092. Patience startles only above 90.
TEST_F(Flower, StartleRadiiAndTheFlowerBeneath) {
    struct Case {
        char what;  // b ball, n net, d dig, f the flower item changed to value, p patience
        f32 value;
        bool startled;
    } cases[] = {
        {'b', 59.9f, true},     {'b', 60.0f, false},    {'n', 69.9f, true},       {'n', 70.0f, false},
        {'d', 59.9f, true},     {'d', 60.0f, false},    {'f', 0x083B, true},      {'f', 0x083C, false},
        {'f', 0x084D, false},   {'f', 0x084E, true},    {'f', 0x0092, false},     {'p', 90.0f, false},
        {'p', 90.01f, true},
    };
    for (const Case& c : cases) {
        on_flower(24);
        // The ball is moved far off and the player's fake reset, so what startled one row cannot
        // reach the next.
        common_data.ball_pos = {-1000.0f, 0.0f, -1000.0f};
        player_fake = insect_rig::PlayerFake{};
        player_fake.active = true;
        // The point lies on the ground while the insect sits at height 25. A ball at 59.9 is about
        // 64.9 away in a straight line and still startles, so the distance is measured on the
        // ground plan.
        const xyz_t at = {insect.actor.world.position.x + c.value, 0.0f, insect.actor.world.position.z};
        if (c.what == 'b') ball_at(at);
        if (c.what == 'n') net_stops_at(at);
        if (c.what == 'd') dig_at(at);
        // Item numbers this small are exact in an f32, so the cast gives back the number from the
        // table.
        if (c.what == 'f') field->item(U(8), U(8), (u16)c.value);
        if (c.what == 'p') insect.patience = c.value;
        {
            // Flying up takes one draw. The rows that stay seated get an empty list, as waiting
            // needs none.
            Draws d(c.startled ? std::vector<f32>{0.5f} : std::vector<f32>{});
            step();
        }
        EXPECT_EQ(insect.action, c.startled ? 0 : 5) << c.what << " " << c.value;
        if (c.startled) {
            // Seated on the flower the insect has no shadow; in flight it gets it back.
            EXPECT_EQ(insect.actor.shape_info.shadow_on, 1);
        }
    }
    // A unit without an item record counts as a flower.
    on_flower(25);
    field->block_info(1, 1).fg_top = nullptr;
    step();
    EXPECT_EQ(insect.action, 5);
}

// The ball, the net and the dig are all put at the snail's own position, well inside the radii
// that startle the others, and it still sits. Only losing its flower moves it.
TEST_F(Flower, TheSnailOnlyMindsItsFlower) {
    on_flower(32);
    ball_at(insect.actor.world.position);
    net_stops_at(insect.actor.world.position);
    dig_at(insect.actor.world.position);
    steps(3);
    EXPECT_EQ(insect.action, 5);
    field->item(U(8), U(8), 0x0001);
    {
        Draws d({0.5f});  // its crawl starts as the flight does
        step();
    }
    EXPECT_EQ(insect.action, 1);
    EXPECT_FLOAT_EQ(insect.target_speed, 0.1f);
    EXPECT_FLOAT_EQ(insect.speed_step, 0.025f);
    EXPECT_FLOAT_EQ(insect.actor.speed, 0.2f);
    EXPECT_FLOAT_EQ(insect.actor.gravity, 2.0f);
    EXPECT_FLOAT_EQ(insect.actor.max_fall_speed, -20.0f);
    EXPECT_FALSE(insect.insect_flags & aINS_FLAG_EDGE_WALL);
    // Along a plain wall it turns a quarter from the wall's face; the body
    // follows by half of 2048.
    insect.actor.bg_check.result = 0x80 | (2u << mCoBG_RES_WALL_COUNT_SHIFT);
    insect.actor.bg_check.wall_info[0] = {0x1000, 1};  // an item column: skipped
    insect.actor.bg_check.wall_info[1] = {0x2000, 0};
    // The body starts 5000 behind the new heading, far enough for the turn limit to apply, so it
    // gains exactly 1024.
    insect.actor.shape_info.rot.y = 0x6000 - 5000;
    step();
    EXPECT_EQ(insect.actor.world.angle.y, 0x6000);
    EXPECT_EQ(insect.actor.shape_info.rot.y, 0x6000 - 5000 + 1024);
    // At the end of its life it flies like the others.
    insect.insect_flags = aINS_FLAG_LIFE_OVER;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 2);
}

// Wandering is held in a square around home, each axis on its own: an offset of 15 comes back to
// 14 while the other axis is left alone. The new heading points inward. Heading 0 is toward +z and
// 16384 toward +x, so crossing at +x gives -16384, and a corner gives the diagonal between its two
// sides.
TEST_F(Flower, WanderingStaysWithin14OfHome) {
    struct Case {
        f32 dx, dz;
        s16 heading;  // 0: no limit crossed
        f32 x, z;     // offsets after the correction
    } cases[] = {
        {15.0f, 0.0f, -16384, 14.0f, 0.0f},    {-15.0f, 0.0f, 16384, -14.0f, 0.0f}, {0.0f, 15.0f, (s16)32768, 0.0f, 14.0f},
        {0.0f, -15.0f, 0, 0.0f, -14.0f},       {15.0f, 15.0f, -24576, 14.0f, 14.0f}, {-15.0f, -15.0f, 8192, -14.0f, -14.0f},
        {-15.0f, 15.0f, 24576, -14.0f, 14.0f}, {15.0f, -15.0f, -8192, 14.0f, -14.0f},
    };
    for (const Case& c : cases) {
        on_flower(26);
        insect.s32_work0 = 0;
        step();  // into the wander
        ASSERT_EQ(insect.action, 4);
        const xyz_t home = insect.actor.home.position;
        // Height 7 is deliberately wrong. The wander has to put the insect back to 25 as well.
        insect.actor.world.position = {home.x + c.dx, 7.0f, home.z + c.dz};
        // Starting 5000 away from the wanted heading makes the turn hit its limit of 1536,
        // whatever the row. The cast wraps the sum for the rows near the half turn.
        const s16 start = (s16)(c.heading + 5000);
        insect.actor.world.angle.y = start;
        insect.actor.speed = 0.4f;
        step();
        EXPECT_FLOAT_EQ(insect.actor.world.position.x, home.x + c.x) << c.dx << "," << c.dz;
        EXPECT_FLOAT_EQ(insect.actor.world.position.z, home.z + c.z);
        EXPECT_FLOAT_EQ(insect.actor.world.position.y, 25.0f);
        EXPECT_EQ((s16)insect.s32_work4, c.heading);
        EXPECT_FLOAT_EQ(insect.actor.speed, 0.0f);
        // With speed and speed step both at 0 the insect stands still while it turns, so it cannot
        // cross the limit again at once.
        EXPECT_FLOAT_EQ(insect.speed_step, 0.0f);
        EXPECT_EQ((s16)(start - insect.actor.world.angle.y), 768) << "half of 1536 toward home";
        // The correcting step is the first frame and these eight make nine; the tenth gives back
        // the speed step of 0.1.
        steps(8);
        EXPECT_FLOAT_EQ(insect.speed_step, 0.0f);
        step();
        EXPECT_FLOAT_EQ(insect.speed_step, 0.1f) << "restored after 10 frames";
    }
    // Inside the limits: a new heading once the old one is reached.
    on_flower(24);
    insect.s32_work0 = 0;
    step();
    // Heading and goal are both 0, so the goal counts as reached and a new one is drawn. The
    // highest draw gives 16383, just under a quarter turn, and the same step already turns 768
    // toward it.
    insect.actor.world.angle.y = 0;
    insect.s32_work4 = 0;
    {
        Draws d({0.99999f});
        step();
    }
    EXPECT_EQ((s16)insect.s32_work4, 16383);
    EXPECT_EQ(insect.actor.world.angle.y, 768);
}

// A released insect leaves near the direction the player faces. With the player at angle 0 the
// highest draw gives 10922, about 60 degrees to one side. The snail, released or netted, is put
// down and crawls in state 3.
TEST_F(Flower, LetGoOrNetted) {
    place_player({700.0f, 0.0f, 700.0f}, 0);
    make(24, unit_centre(U(8), U(8)), 1);
    {
        Draws d({0.99999f});
        step();
    }
    EXPECT_EQ(insect.action, 2);
    EXPECT_EQ(insect.actor.world.angle.y, 10922);
    EXPECT_FLOAT_EQ(insect.actor.speed, 4.0f);
    sounds.clear();
    step();
    EXPECT_TRUE(played(38, true));
    // The snail is put on the ground and crawls.
    make(32, {unit_centre(U(8), U(8)).x, 30.0f, unit_centre(U(8), U(8)).z}, 1);
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 3);
    EXPECT_FLOAT_EQ(insect.actor.world.position.y, 0.0f);
    EXPECT_FLOAT_EQ(insect.actor.home.position.y, 0.0f);
    sounds.clear();
    step();
    EXPECT_TRUE(sounds.empty()) << "a snail makes no sound";
    on_flower(32);
    // Being netted takes the snail off its flower at height 25 and ends the same way as a release.
    net_holds(insect);
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 3);
    EXPECT_FLOAT_EQ(insect.actor.world.position.y, 0.0f);
}

// ---- the mosquito ------------------------------------------------------------------------

class Mosquito : public insect_rig::Town {
protected:
    void SetUp() override {
        Town::SetUp();
        mPlib_fake_main_index = 49;  // holds its wings: no bob, no draws from it
    }
    // The first step runs the start and ends in state 2. The player is then set level with it and
    // 100 away, too far for hovering. Any other state is entered through the program's own setup
    // function, so its timers and speeds are set as usual.
    Insect_actor& circling(s32 state = 2) {
        make(39, {980.0f, 20.0f, 980.0f});
        step();
        insect.actor.player_dy = 0.0f;
        insect.actor.player_dist_xz = 100.0f;
        if (state != 2) aIKA_setupAction(&insect, state, play());
        return insect;
    }
};

TEST_F(Mosquito, StartsBelowTheUnitAndCircles) {
    make(39, unit_centre(U(8), U(8)));
    step();
    EXPECT_EQ(insect.action, 2);
    EXPECT_FLOAT_EQ(insect.actor.world.position.y, -30.0f);
    EXPECT_FLOAT_EQ(insect.actor.home.position.y, -30.0f);
    EXPECT_FLOAT_EQ(insect.bg_range, 6.0f);
    EXPECT_FLOAT_EQ(insect.bg_offset, -14.0f);
    EXPECT_EQ(insect.bg_type, 1);
    // 0x2D00 + 39 = 0x2D27, the same rule as for the flower insects.
    EXPECT_EQ(insect.item, 0x2D27);
    EXPECT_FLOAT_EQ(insect.actor.speed, 1.2f);
    // Out of reach it circles by 128 a frame and buzzes; walls reverse it.
    play()->block_table.block_x = 2;
    sounds.clear();
    insect.actor.shape_info.rot.y = 1000;
    step();
    EXPECT_EQ(insect.actor.shape_info.rot.y, 1128);
    EXPECT_EQ(insect.actor.world.angle.y, 1128);
    EXPECT_TRUE(played(207, true));
    // A wall, another wall bit and ground contact each turn it round. Three half turns leave one,
    // and the circling adds 128 in each of the three steps. The contact is cleared after each step
    // so that a turn is not repeated.
    for (u32 hit : {0x80u, 0x04u, mCoBG_RES_ON_GROUND}) {
        insect.actor.bg_check.result = hit;
        step();
        insect.actor.bg_check.result = 0;
    }
    EXPECT_EQ(insect.actor.shape_info.rot.y, (s16)(1128 + 0x8000 + 3 * 128));
}

// State 2 circles, 3 homes in and 4 hovers. The height limit works both ways and excludes 60
// itself; in another block even a player at the same height is ignored.
TEST_F(Mosquito, HomesInOnlyInItsBlockAndWithin60InHeight) {
    struct Case {
        u8 bx;
        f32 dy;
        s32 next;
    } cases[] = {{1, 59.9f, 3}, {1, -59.9f, 3}, {1, 60.0f, 2}, {2, 0.0f, 2}};
    for (const Case& c : cases) {
        circling();
        play()->block_table.block_x = c.bx;
        insect.actor.player_dy = c.dy;
        step();
        EXPECT_EQ(insect.action, c.next) << int(c.bx) << " " << c.dy;
    }
    // The last row left the player in block 2, so homing would end at once without this.
    play()->block_table.block_x = 1;
    // Homing: within 20 it hovers; it turns by half of 256 within 40, else of 512.
    struct Turn {
        f32 dist;
        s32 next;
        s16 angle;
    } turns[] = {{20.0f, 4, 0}, {40.0f, 3, 128}, {40.1f, 3, 256}};
    for (const Turn& t : turns) {
        circling(3);
        insect.actor.shape_info.rot.y = 0;
        // The player stands a quarter turn aside, more than the turn limits, so the result shows
        // the limit itself: 128 at 40 and 256 at 40.1.
        insect.actor.player_angle_y = 0x4000;
        insect.actor.player_dist_xz = t.dist;
        step();
        EXPECT_EQ(insect.action, t.next) << t.dist;
        if (t.next == 3) {
            EXPECT_EQ(insect.actor.world.angle.y, t.angle);
        }
    }
    circling(3);
    // The z block counts as much as the x block, and losing the player leads back to circling.
    play()->block_table.block_z = 0;
    step();
    EXPECT_EQ(insect.action, 2) << "lost the player";
}

// A request is only a question. The mosquito stays in state 4 until the player's fake reports the
// sting, then stands still in state 5 for as long as that report lasts.
TEST_F(Mosquito, HoversFor180FramesThenAsksToStingUntilItCan) {
    circling(4);
    insect.actor.player_dist_xz = 15.0f;
    // After 179 steps nothing may have been asked; the 180th brings the first request. The counter
    // stays at 180 from then on, so every later step asks again, which makes six after five more.
    steps(179);
    EXPECT_EQ(player_fake.sting_requests, 0);
    step();
    EXPECT_EQ(player_fake.sting_requests, 1);
    EXPECT_EQ(insect.s32_work4, 180);
    steps(5);
    EXPECT_EQ(player_fake.sting_requests, 6) << "a busy player is asked every frame";
    EXPECT_EQ(insect.action, 4);
    player_fake.stung = true;
    sounds.clear();
    step();
    EXPECT_EQ(insect.action, 5);
    EXPECT_TRUE(played(106, false));
    EXPECT_FLOAT_EQ(insect.actor.speed, 0.0f);
    sounds.clear();
    step();
    EXPECT_EQ(insect.action, 5);
    EXPECT_FALSE(played(207, true)) << "no buzz while stinging";
    // The end of the sting is what sends it off, and the escape takes one draw for its flight.
    player_fake.stung = false;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 0);
    EXPECT_EQ(insect.insect_flags & aINS_FLAG_ESCAPE, aINS_FLAG_ESCAPE);
    // Hovering it drifts off when the player moves away.
    circling(4);
    // Just beyond the 20 at which homing turned into hovering, so the two states share one limit.
    insect.actor.player_dist_xz = 20.1f;
    step();
    EXPECT_EQ(insect.action, 3);
}

// A demo is running when slot 40 or 41 is filled. State 3 is tried with 41 and the others with 40,
// so both slots are covered.
TEST_F(Mosquito, ADemoSendsItAwayExceptWhileStinging) {
    // The test only needs an address that is not null to fill the slot.
    static s32 demo_clip;
    for (s32 state : {2, 3, 4, 5}) {
        circling(state);
        insect.actor.player_dist_xz = 15.0f;
        // The sting report stays on, so state 5 has no other reason to end. A distance of 15
        // likewise keeps state 4 from drifting off.
        player_fake.stung = true;
        CLIP(state == 3 ? 41 : 40) = &demo_clip;
        {
            Draws d(state == 5 ? std::vector<f32>{} : std::vector<f32>{0.5f});
            step();
        }
        EXPECT_EQ(insect.action, state == 5 ? 5 : 0) << state;
        // Both slots are emptied, as a leftover demo would drive off the next mosquito.
        CLIP(40) = CLIP(41) = nullptr;
        player_fake.stung = false;
    }
}

// The bob is a sine whose phase grows by 384 a step and whose height is drawn again when the phase
// wraps. 32640 + 384 = 33024 passes 32767 and becomes -32512, so the old height 12 is replaced by
// 10 + 10r.
TEST_F(Mosquito, BobsUnevenly) {
    mPlib_fake_main_index = 0;
    circling();
    play()->block_table.block_x = 2;
    insect.s32_work3 = 32640;  // the next step wraps the phase
    insect.f32_work0 = 12.0f;
    insect.actor.max_fall_speed = 0.0f;
    {
        Draws d({0.99999f});
        step();
    }
    EXPECT_EQ((s16)insect.s32_work3, (s16)(32640 + 384));
    EXPECT_FLOAT_EQ(insect.f32_work0, 10.0f + 10.0f * 0.99999f);
    // The vertical speed is the difference between the new and the old offset, each with its own
    // height. Taking the new height for both would give a different value.
    EXPECT_NEAR(insect.actor.velocity.y,
                insect.f32_work0 * sin_s((s16)(32640 + 384)) - 12.0f * sin_s(32640), 1e-4f);
    // Showing a catch (action 49) stills its wings and the bob.
    insect.anime_frame = 1.4f;
    // With action 49 the wing frame falls to 0 and the phase keeps its value, so the bob can go on
    // from where it stopped.
    mPlib_fake_main_index = 49;
    step();
    EXPECT_FLOAT_EQ(insect.anime_frame, 0.0f);
    EXPECT_EQ((s16)insect.s32_work3, (s16)(32640 + 384));
}

TEST_F(Mosquito, LetGoNettedOrOld) {
    place_player({700.0f, 0.0f, 700.0f}, 0x100);
    make(39, unit_centre(U(8), U(8)), 1);
    {
        // The lowest draw gives the other end of the spread, 10922 to the other side of the
        // player's facing: 256 - 10922 = -10666.
        Draws d({0.0f});
        step();
    }
    EXPECT_EQ(insect.action, 1);
    EXPECT_EQ(insect.actor.world.angle.y, (s16)(0x100 - 10922));
    EXPECT_FLOAT_EQ(insect.actor.speed, 4.0f);
    EXPECT_FLOAT_EQ(insect.actor.max_fall_speed, 12.0f);
    insect.insect_flags |= aINS_FLAG_LIFE_OVER;
    step();
    EXPECT_FLOAT_EQ(insect.actor.gravity, 0.066f);
    EXPECT_EQ(insect.action, 1) << "life over does not restart a leaving one";

    circling();
    net_holds(insect);
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 1);
    // The net lets go here; otherwise it would hold the next mosquito too, and the old-age case
    // would prove nothing.
    player_fake.net_label = nullptr;
    circling(4);
    insect.insect_flags |= aINS_FLAG_LIFE_OVER;
    {
        Draws d({0.5f});
        step();
    }
    EXPECT_EQ(insect.action, 1);
}

}  // namespace
