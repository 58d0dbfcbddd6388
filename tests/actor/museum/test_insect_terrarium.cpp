// What the insects share: the terrarium's bound and obstacle checks, the
// activity hours, the shadow, the straight move, the scare counters and the
// flap pulses.
#include "insect_room_rig.h"

#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using insect_room_rig::InsectRoom;

// Declared by hand so that the shadow test can count the calls to this display list by its
// address.
extern Gfx ef_shadow_insect_modelT[];

namespace {

// The braces zero the rest of the insect, so flags, type, speed and all counters start at 0. The
// tests lean on this when they compare a whole slot or flag word with an exact value.
Museum_insect at(f32 x, f32 y, f32 z) {
    Museum_insect r{};
    r.position = {x, y, z};
    r.light = -1;
    return r;
}

// Distance on the floor plane. Height is left out because the trunk and flower pushes work in x
// and z.
f32 dist_xz(const xyz_t& a, const xyz_t& b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// ---- hours ----------------------------------------------------------------------------------------

TEST(InsectHours, WindowsAreHalfOpenAndWrapPastMidnight) {
    // Times are seconds since midnight. The start belongs to the window and the end does not:
    // 57600 to 28800 runs from 16:00 over midnight, so 28799 is active and 28800 is not. An equal
    // start and end mean the whole day, which is why 3599 is active for 3600-3600. An end of 0 is
    // simply midnight: for 3600-0, 100 is outside and 3600 inside.
    const struct {
        s32 start, end, now, active;
    } cases[] = {
        {57600, 28800, 57600, 1}, {57600, 28800, 28799, 1}, {57600, 28800, 28800, 0}, {57600, 28800, 57599, 0},
        {57600, 28800, 0, 1},     {28800, 61200, 61199, 1}, {28800, 61200, 61200, 0}, {28800, 61200, 28800, 1},
        {28800, 61200, 28799, 0}, {0, 0, 12345, 1},         {0, 0, 0, 1},           {3600, 3600, 3599, 1},
        {3600, 3600, 3600, 1}, {3600, 0, 100, 0}, {3600, 0, 3600, 1},    {0, 3600, 0, 1},          {0, 3600, 3600, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(minsect_mind_at(c.start, c.end, c.now), c.active) << c.start << "-" << c.end << " at " << c.now;
    }
}

TEST_F(InsectRoom, TheDawnAndDuskCicadaTakesItsWindowByTheTimeNow) {
    build();
    // The choice switches 120 seconds before each nominal hour (14280 is 14400 - 120), which is as
    // early as the jitter can bring an hour forward. From 14280 the start taken is 57600, so the
    // window wraps and already holds the time now, whatever start the jitter gives.
    const struct {
        s32 now, start, end;
    } cases[] = {
        {0, 14400, 28800},      {14279, 14400, 28800}, {14280, 57600, 28800}, {28679, 57600, 28800},
        {28680, 57600, 68400},  {57479, 57600, 68400}, {57480, 14400, 68400}, {68279, 14400, 68400},
        {68280, 14400, 28800},  {86399, 14400, 28800},
    };
    for (const auto& c : cases) {
        at_time(c.now);
        sqrand(99);
        // The declarators are evaluated left to right, so a is the first draw after the seed and b
        // the second. Seeding with 99 again makes the call below see the same two values.
        const f32 a = fqrand2(), b = fqrand2();
        sqrand(99);
        Museum_insect r = at(0, 0, 0);
        r.type = 6;
        set_relax_active_time(&r, play());
        // The end is jittered first, then the start.
        EXPECT_EQ(r.active_end, c.end + static_cast<s32>(240.0f * a)) << c.now;
        EXPECT_EQ(r.active_start, c.start + static_cast<s32>(240.0f * b)) << c.now;
        // The flag must agree with the jittered hours, not the nominal ones. Near a boundary the
        // two can differ.
        EXPECT_EQ(r.mind_flag, minsect_mind_at(r.active_start, r.active_end, c.now));
    }
}

TEST_F(InsectRoom, JitterStaysWithinTwoMinutesAndSkipsAlwaysActiveKinds) {
    build();
    // Both begin outside any possible jitter, so the first sample replaces them.
    s32 lo = 1000, hi = -1000;
    for (s32 k = 0; k < 2000; k++) {
        Museum_insect r = at(0, 0, 0);
        r.type = 15;
        set_relax_active_time(&r, play());
        // The nominal window of type 15 is 57600 to 28800, so subtracting it leaves the bare
        // jitter of the start and of the end: 4000 samples in all.
        for (s32 d : {r.active_start - 57600, r.active_end - 28800}) {
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
    }
    // The first pair bounds the jitter. The second pair shows that it really spreads over that
    // range, so a jitter that is too small fails as well.
    EXPECT_GE(lo, -120);
    EXPECT_LE(hi, 119);
    EXPECT_LE(lo, -110);
    EXPECT_GE(hi, 110);
    // A kind that is always active draws nothing from the generator.
    sqrand(7);
    // Remembers the first value after the seed. Had the call below taken a draw, the final
    // fqrand2() would give the second value instead.
    const f32 first = fqrand2();
    sqrand(7);
    Museum_insect r = at(0, 0, 0);
    r.type = 28;
    set_relax_active_time(&r, play());
    EXPECT_EQ(r.active_start, 0);
    EXPECT_EQ(r.active_end, 0);
    EXPECT_EQ(fqrand2(), first) << "an always-active kind draws nothing";
}

TEST_F(InsectRoom, TheActivityFlagFollowsTheClock) {
    build();
    Museum_insect r = at(0, 0, 0);
    // The hours are set by hand, without jitter, so the boundaries are exact. The same insect is
    // asked at four times, so the answer must come from the clock and not from an earlier flag.
    r.active_start = 57600;
    r.active_end = 28800;
    const struct {
        s32 now, flag;
    } cases[] = {{57600, 1}, {28799, 1}, {28800, 0}, {40000, 0}};
    for (const auto& c : cases) {
        at_time(c.now);
        EXPECT_EQ(get_now_mind_flag(&r), c.flag) << c.now;
    }
}

// ---- bounds ------------------------------------------------------------------------------------

TEST(InsectChecks, FlyingInsectsAreHeldInXAndToldOfZ) {
    // The limits themselves count as inside: x 10 and 550 and z 40 and 360 raise no bit, while a
    // tenth beyond does. At a corner both axes report at once.
    const struct {
        f32 x, z;
        f32 out_x;
        u16 bits;
    } cases[] = {
        {9.9f, 200, 10, MINSECT_FLAG_X_MIN}, {10, 200, 10, 0},   {550, 200, 550, 0},
        {550.1f, 200, 550, MINSECT_FLAG_X_MAX}, {300, 39.9f, 300, MINSECT_FLAG_Z_MIN}, {300, 40, 300, 0},
        {300, 360, 300, 0}, {300, 360.1f, 300, MINSECT_FLAG_Z_MAX}, {0, 0, 10, MINSECT_FLAG_X_MIN | MINSECT_FLAG_Z_MIN},
    };
    for (const auto& c : cases) {
        Museum_insect r = at(c.x, 100, c.z);
        // The bound bits in 0x1E start set, so a bit left over from an earlier frame would show.
        // The present and tree bits belong to others and must survive.
        r.flags = MINSECT_FLAG_PRESENT | 0x1E | MINSECT_FLAG_TREE;
        // The z limits are passed with the maximum first, as in the garden's check below.
        minsect_fly_BGCheck(&r, 360, 40);
        EXPECT_EQ(r.position.x, c.out_x);
        EXPECT_EQ(r.position.z, c.z) << "z is never moved";
        EXPECT_EQ(r.flags, MINSECT_FLAG_PRESENT | MINSECT_FLAG_TREE | c.bits) << c.x << " " << c.z;
    }
}

TEST(InsectChecks, TheGardenClampsAllThreeAxes) {
    // Unlike the flying check this one moves z too, and it lifts the insect to 45. Standing at
    // exactly 45 does not count as touching the ground: the bit comes with 44.9 but not with 45.
    const struct {
        f32 x, y, z;
        xyz_t out;
        u16 bits;
    } cases[] = {
        {169, 50, 400, {170, 50, 400}, MINSECT_FLAG_X_MIN},
        {471, 50, 400, {470, 50, 400}, MINSECT_FLAG_X_MAX},
        {300, 44.9f, 369, {300, 45, 370}, MINSECT_FLAG_GROUND | MINSECT_FLAG_Z_MIN},
        {300, 45, 511, {300, 45, 510}, MINSECT_FLAG_Z_MAX},
        {170, 45, 370, {170, 45, 370}, 0},
    };
    for (const auto& c : cases) {
        Museum_insect r = at(c.x, c.y, c.z);
        // All the bits under test start set, so the call has to clear those that no longer hold.
        r.flags = 0x3E;
        minsect_garden_BGCheck(&r, 510, 370);
        EXPECT_EQ(r.position.x, c.out.x);
        EXPECT_EQ(r.position.y, c.out.y);
        EXPECT_EQ(r.position.z, c.out.z);
        EXPECT_EQ(r.flags, c.bits) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(InsectChecks, AFlowerHeadHoldsItsInsectWithin15AndTiltsIt) {
    const xyz_t centre{117, 66, 169};
    // Exactly 15 away stays; beyond comes back to 14.9 on the same line.
    Museum_insect r = at(centre.x + 15, 0, centre.z);
    // The insect comes in at height 0 and leaves at 65: the height is worked out afresh from the z
    // offset, as 65 less a quarter of it, and the old y plays no part.
    minsect_flower_BGCheck(&r, &centre);
    EXPECT_EQ(r.position.x, centre.x + 15);
    EXPECT_EQ(r.flags & MINSECT_FLAG_X_MIN, 0);
    EXPECT_EQ(r.position.y, 65.0f);
    r = at(centre.x + 12, 0, centre.z + 16);  // 20 away
    minsect_flower_BGCheck(&r, &centre);
    // The offset (12, 16) is 20 long and is scaled by 14.9 / 20 to (8.94, 11.92), so the height
    // becomes 65 - 11.92 / 4 = 62.02.
    EXPECT_NEAR(dist_xz(r.position, centre), 14.9f, 1e-4);
    EXPECT_NEAR(r.position.x - centre.x, 12 * 14.9f / 20, 1e-4);
    EXPECT_NEAR(r.position.y, 65.0f - (16 * 14.9f / 20) / 4, 1e-4);
    // On a flower the x-minimum bit means that the edge of the head was passed, on whichever side.
    // Here the insect left towards larger x and z.
    EXPECT_EQ(r.flags & MINSECT_FLAG_X_MIN, MINSECT_FLAG_X_MIN);
    r = at(centre.x, 0, centre.z - 8);
    // Starts with the bit set to show that a spot inside the head clears it. The z offset of -8
    // raises the insect by 2, to 67.
    r.flags = MINSECT_FLAG_X_MIN;
    minsect_flower_BGCheck(&r, &centre);
    EXPECT_EQ(r.flags, 0);
    EXPECT_EQ(r.position.y, 67.0f);
}

TEST(InsectChecks, CrawlersStayOnTheFloorAndOutOfTheTwoBlocks) {
    // Inside a block the insect leaves by the nearest edge. At (80, 200) it is 5 deep in x and 85
    // in z, so it goes to x 75. At (80, 120) both depths are 5 and z wins. At (550, 200) the near
    // edge is x 560, beyond the room's limit of 555, and it stays there for this call because the
    // room's limits are applied before the blocks.
    const struct {
        f32 x, y, z;
        f32 ox, oy, oz;
        u16 bits;
    } cases[] = {
        // the room's edges
        {4, 40, 100, 5, 40, 100, MINSECT_FLAG_X_MIN},
        {556, 40, 600, 555, 40, 595, MINSECT_FLAG_X_MAX | MINSECT_FLAG_Z_MAX},
        {300, 39, 44, 300, 40, 45, MINSECT_FLAG_GROUND | MINSECT_FLAG_Z_MIN},
        // block 0 (x 75-560, z 115-285): the shorter way out
        {80, 50, 200, 75, 50, 200, MINSECT_FLAG_X_MIN},
        {300, 50, 120, 300, 50, 115, MINSECT_FLAG_Z_MIN},
        {300, 50, 280, 300, 50, 285, MINSECT_FLAG_Z_MAX},
        {550, 50, 200, 560, 50, 200, MINSECT_FLAG_X_MAX},  // the room's edge holds it from the next frame
        // a tie goes out by z
        {80, 50, 120, 80, 50, 115, MINSECT_FLAG_Z_MIN},
        // block 1 (x 0-485, z 355-525)
        {480, 50, 400, 485, 50, 400, MINSECT_FLAG_X_MAX},
        {20, 50, 520, 20, 50, 525, MINSECT_FLAG_Z_MAX},
        // exactly on an edge: not pushed
        {75, 50, 200, 75, 50, 200, 0},
        {300, 50, 115, 300, 50, 115, 0},
        {485, 50, 400, 485, 50, 400, 0},
        {300, 50, 525, 300, 50, 525, 0},
        // the gap between the blocks and beside them
        {300, 50, 320, 300, 50, 320, 0},
        {40, 50, 200, 40, 50, 200, 0},
        {520, 50, 400, 520, 50, 400, 0},
    };
    for (const auto& c : cases) {
        Museum_insect r = at(c.x, c.y, c.z);
        // Every bound bit starts set and the present bit must come through, so the comparison
        // below covers both stale and missing bits.
        r.flags = MINSECT_FLAG_PRESENT | 0x3E;
        minsect_goki_BGCheck(&r);
        EXPECT_EQ(r.position.x, c.ox) << c.x << " " << c.z;
        EXPECT_EQ(r.position.y, c.oy);
        EXPECT_EQ(r.position.z, c.oz) << c.x << " " << c.z;
        EXPECT_EQ(r.flags, MINSECT_FLAG_PRESENT | c.bits) << c.x << " " << c.z;
    }
}

// The sign of the z velocity tells which side the insect came from, and it is put back there:
// moving by -2 at z 507 it returns to 508, moving by 2 at 501 it returns to 500. With no z
// velocity it stays where it is, even inside the board. The x limits 162 and 195 lie outside the
// board.
TEST(InsectChecks, SignBoardsAreWallsBetween500And508) {
    const struct {
        f32 x, z, vz;
        f32 out;
    } cases[] = {
        {180, 507, -2, 508}, {180, 501, 2, 500}, {180, 508, -1, 508}, {180, 499, -2, 499},
        {162, 507, -2, 507}, {195, 507, -2, 507}, {340, 502, 3, 500}, {340, 505, 0, 505},
        {250, 504, -10, 504},
    };
    for (const auto& c : cases) {
        Museum_insect r = at(c.x, 40, c.z);
        r.velocity.z = c.vz;
        minsect_kanban_BGCheck(&r);
        EXPECT_EQ(r.position.z, c.out) << c.x << " " << c.z << " " << c.vz;
    }
}

TEST(InsectChecks, TrunksAndRocksPushOutInTableOrder) {
    // Within trunk 0 (60, 5): out to 20.1 along the same line.
    Museum_insect r = at(60 + 6, 70, 5 + 8);
    // The offset (6, 8) is 10 long and grows to 20.1, about (12.06, 16.08). The extra tenth beyond
    // the radius of 20 keeps rounding from leaving the insect inside, where it would be pushed
    // again.
    minsect_tree_ObjCheck(&r);
    EXPECT_NEAR(dist_xz(r.position, minsect_tree_pos[0]), 20.1f, 2e-3);
    // An unchanged ratio of x to z offset shows that the push runs straight out from the trunk's
    // centre.
    EXPECT_NEAR((r.position.x - 60) / (r.position.z - 5), 6.0f / 8.0f, 1e-2);
    EXPECT_EQ(r.flags & MINSECT_FLAG_TREE, MINSECT_FLAG_TREE);
    EXPECT_EQ(r.position.y, 70.0f);
    // Exactly 20 away: no push, and the bit is cleared.
    r = at(60 + 20, 0, 5);
    r.flags = MINSECT_FLAG_TREE;
    minsect_tree_ObjCheck(&r);
    EXPECT_EQ(r.position.x, 80.0f);
    EXPECT_EQ(r.flags, 0);
    // The trunk in the garden (480, 245), from its far side.
    r = at(470, 0, 250);
    // The offset (-10, 5) is about 11.2 long, so the push leads to an x near 462, away from the
    // trunk.
    minsect_tree_ObjCheck(&r);
    EXPECT_NEAR(dist_xz(r.position, minsect_tree_pos[7]), 20.1f, 2e-3);
    EXPECT_LT(r.position.x, 470.0f);
    // Rocks: to exactly 22.
    r = at(265 + 10, 0, 388.5f);
    // Rocks have no extra tenth: 10 away becomes 22 away, at x 287.
    minsect_rock_ObjCheck(&r);
    EXPECT_NEAR(r.position.x, 265 + 22, 1e-3);
    EXPECT_EQ(r.flags & MINSECT_FLAG_ROCK, MINSECT_FLAG_ROCK);
    // Exactly 22 away is already outside, so the position stands and the stale rock bit is
    // cleared.
    r = at(425, 0, 480 - 22);
    r.flags = MINSECT_FLAG_ROCK;
    minsect_rock_ObjCheck(&r);
    EXPECT_EQ(r.position.z, 458.0f);
    EXPECT_EQ(r.flags, 0);
}

TEST_F(InsectRoom, GrasshoppersKeepTenApartAndOnlyTheMoverMoves) {
    show(13, 1);
    show(14, 1);
    build();
    Museum_insect* a = insect(13);
    Museum_insect* b = insect(14);
    // The flags are set outright, so both count as neighbours whatever the build left in them.
    a->flags = b->flags = MINSECT_FLAG_PRESENT;
    a->position = {300, 45, 400};
    b->position = {306, 45, 400};
    // The two stand 6 apart. The one passed in takes the whole push, from 300 to 306 - 10 = 296,
    // and the other keeps its place.
    minsect_batta_ObjCheck(a);
    EXPECT_NEAR(a->position.x, 296.0f, 1e-3);
    EXPECT_EQ(b->position.x, 306.0f);
    // Exactly 10 apart: left alone; a debug register widens the spacing.
    minsect_batta_ObjCheck(a);
    EXPECT_NEAR(a->position.x, 296.0f, 1e-3);
    // The register adds to the spacing: 10 + 2 puts the mover at 306 - 12 = 294.
    reg(2970, 2);
    minsect_batta_ObjCheck(a);
    EXPECT_NEAR(a->position.x, 294.0f, 1e-3);
    // Put back to 0 so that the wider spacing does not reach the steps below.
    reg(2970, 0);
    // One that is not present is not a neighbour.
    b->flags = 0;
    a->position = {300, 45, 400};
    minsect_batta_ObjCheck(a);
    EXPECT_EQ(a->position.x, 300.0f);
    // The crabs keep 12.5.
    Museum_insect* c = insect(46);
    Museum_insect* d = insect(44);
    c->flags = d->flags = MINSECT_FLAG_PRESENT;
    // The crabs stand 5 apart along z, so the mover goes back to 105 - 12.5 = 92.5.
    c->position = {200, 40, 100};
    d->position = {200, 40, 105};
    minsect_kani_ObjCheck(c);
    EXPECT_NEAR(c->position.z, 92.5f, 1e-3);
}

// ---- shadow ------------------------------------------------------------------------------------------

TEST(InsectShadow, FloorHeightsAndTheAlphaByte) {
    // The cases come in pairs around an edge, and the edge itself has the lower floor: z 39.9
    // gives 46 but z 40 gives 40, and x 120 gives 40 but x 120.1 gives 45.
    const struct {
        f32 x, z, g;
    } floors[] = {
        {300, -39.9f, 46}, {300, 39.9f, 46}, {300, 40, 40},  {300, 200, 45}, {120, 200, 40}, {120.1f, 200, 45},
        {440, 400, 40},    {300, 280, 40},   {300, 400, 45}, {300, 520, 40}, {300, 519, 45}, {600, 600, 40},
    };
    for (const auto& f : floors) EXPECT_EQ(minsect_floor_height(f.x, f.z), f.g) << f.x << " " << f.z;
    // The alpha is 140 less the height above the floor, cut to a whole number and to one byte,
    // then times the strength over 256. At height 0 and strength 255 that is 140 * 255 >> 8 = 139.
    // At 45.5 up, 94.5 is cut to 94, and 94 * 200 >> 8 = 73. At 141 up, -1 wraps to 255 and gives
    // 254.
    const struct {
        f32 y, g;
        u8 strength;
        u8 alpha;
    } alphas[] = {
        {40, 40, 255, 139},   {140, 40, 255, 39},  {180, 40, 255, 0},     {181, 40, 255, 254},  // wraps below 0
        {40, 40, 128, 70},    {40, 40, 0, 0},      {-75, 40, 255, 254},   {-76, 40, 255, 0},    // 256 -> 0
        {90.5f, 45, 200, 73},
    };
    for (const auto& a : alphas) {
        // The cast prints the strength as a number; a u8 would be streamed as a character.
        EXPECT_EQ(minsect_shadow_alpha(a.y, a.g, a.strength), a.alpha) << a.y << " " << a.g << " " << (int)a.strength;
    }
}

TEST_F(InsectRoom, AShadowOfScaleZeroIsStillDrawn) {
    build();
    Museum_insect r = at(300, 60, 200);
    r.type = 4;  // shadow scale 0
    // Moves the start of the shadow list to the buffer's present head, so that what was written
    // there earlier is not read as part of this draw.
    start[2] = THA_GA_getHeadPtr(gfx_buf_shadow(play()->game.graph));
    minsect_draw_shadow(&r, play());
    const std::vector<Gfx> list = shadow();
    EXPECT_EQ(calls_of(list, ef_shadow_insect_modelT), 1);
    bool alpha = false;
    for (const Gfx& g : list) {
        // 0xFA is the set-primitive-colour command and its second word is the RGBA colour, so
        // equality with a bare alpha also demands black. The insect is 15 above the floor of 45,
        // hence 140 - 15 = 125 before the strength is applied. The last such command in the list
        // decides.
        if (static_cast<u32>(g.w0) == 0xFA000000u) alpha = g.w1 == (255u * 125u) >> 8;
    }
    EXPECT_TRUE(alpha) << "black at the height's alpha";
    // Placed on the floor under the insect at the kind's scale.
    r.type = 47;
    r.position = {200, 90, 400};
    minsect_draw_shadow(&r, play());
    // Reads the matrix that the draw left current. Row 3 holds the translation: the insect's own x
    // and z, but the floor's 45 in place of its height of 90.
    MtxF m;
    Matrix_get(&m);
    EXPECT_NEAR(m.mf[3][0], 200.0f, 1e-3);
    EXPECT_NEAR(m.mf[3][1], 45.0f, 1e-3);
    EXPECT_NEAR(m.mf[3][2], 400.0f, 1e-3);
    EXPECT_NEAR(m.mf[0][0], 0.01f, 1e-6);
    EXPECT_NEAR(m.mf[1][1], 0.01f, 1e-6);
}

// ---- the straight move, scare counters and flap pulses -----------------------------------------------

TEST(InsectMove, TheStraightMoveTakesTheHeadingAndAlwaysTheClimb) {
    Museum_insect r = at(100, 50, 100);
    // The 9s in x and z are bait: were they used as they stand, the insect would move at speed 0.
    // Horizontal motion comes from speed and heading, while y is taken from the velocity as it is.
    r.velocity = {9, 2, 9};
    r.speed = 0;
    mID_insect_moveF(&r);
    EXPECT_EQ(r.position.x, 100.0f);
    EXPECT_EQ(r.position.z, 100.0f);
    EXPECT_EQ(r.position.y, 52.0f) << "speed 0 still climbs";
    r.speed = 2;
    // 0x4000 is a quarter turn and points along +x; heading 0 points along +z.
    r.angle.y = 0x4000;
    mID_insect_moveF(&r);
    EXPECT_NEAR(r.position.x, 102.0f, 1e-4);
    EXPECT_NEAR(r.position.z, 100.0f, 1e-4);
    EXPECT_EQ(r.position.y, 54.0f);
    r.angle.y = 0;
    mID_insect_moveF(&r);
    EXPECT_NEAR(r.position.z, 102.0f, 1e-4);
}

TEST_F(InsectRoom, ARunningPlayerScaresMoreAtTheEdgeOfTheRadius) {
    build();
    // Each kind keeps its scare counter in a slot of its own and has its own radius.
    const struct {
        void (*check)(Museum_insect*, Game_play*);
        s32 slot;
        f32 radius;
    } kinds[] = {{mi_semi_check_player, 3, 120}, {mi_tonbo_check_player, 9, 80},
                 {mi_batta_check_player, 7, 60}, {mi_tentou_check_player, 8, 80}};
    // A player at 1.5 counts as running and one at 1.4 does not. At distance 0 the runner
    // qualifies, but the gain works out as 0.
    const struct {
        f32 d, speed;
        bool gains;
    } cases[] = {{59, 1.5f, true}, {10, 1.5f, true}, {0, 1.5f, true}, {59, 1.4f, false}, {59, 0, false}};
    for (const auto& k : kinds) {
        for (const auto& c : cases) {
            // Adds the two sides of the radius: just inside, 8 * d / radius is cut to 7; exactly
            // on it, nothing is gained.
            for (f32 d : {c.d, k.radius - 0.01f, k.radius}) {
                Museum_insect r = at(200, 40, 300);
                place_player(200 + d, 300, 0);
                player_speed(c.speed);
                k.check(&r, play());
                // The gain grows with distance and is cut towards zero. At 59 it is 3 for a radius
                // of 120, 5 for 80 and 7 for 60.
                const s32 expect = (c.gains && d < k.radius) ? static_cast<s32>(8.0f * d / k.radius) : 0;
                EXPECT_EQ(r.swork[k.slot], expect) << "radius " << k.radius << " d " << d << " speed " << c.speed;
                for (s32 s = 0; s < 10; s++) {
                    if (s != k.slot) {
                EXPECT_EQ(r.swork[s], 0);
            }
                }
            }
        }
    }
    // The grasshopper's figures: +7 at 59, +1 at 10.
    Museum_insect r = at(200, 40, 300);
    player_speed(1.5f);
    place_player(259, 300, 0);
    mi_batta_check_player(&r, play());
    EXPECT_EQ(r.swork[7], 7);
    place_player(210, 300, 0);
    mi_batta_check_player(&r, play());
    // The same insect is used again, so the gains add up: 7, then 8 * 10 / 60 cut to 1, makes 8.
    EXPECT_EQ(r.swork[7], 8);
    // Height counts: the distance is in three dimensions.
    Museum_insect h = at(200, 40, 300);
    // The player stands straight above the insect, so the 59 is all height and still gives 7.
    place_player(200, 300, 0, 40 + 59);
    mi_batta_check_player(&h, play());
    EXPECT_EQ(h.swork[7], 7);
}

TEST(InsectFlap, APulseFromSevenRestsAFrameThenVisitsSixToZero) {
    Museum_insect r{};
    r.fwork[0] = 1.15f;
    // The count doubles as the index of the table entry being approached. Entries run from 6 down
    // to 0, so 7 lies above the table and costs a frame without moving the value.
    r.swork[6] = 7;
    mi_batta_hane_anime(&r);
    EXPECT_EQ(r.swork[6], 6) << "a frame's rest";
    EXPECT_EQ(r.fwork[0], 1.15f);
    // Entry 6 is 1.15: reached at once.
    mi_batta_hane_anime(&r);
    EXPECT_EQ(r.swork[6], 5);
    // Entry 5 is 0.5: 0.23 a frame, three frames.
    std::vector<f32> seen;
    // From 1.15 the value goes to 0.92, 0.69 and then 0.5: the last step is shortened to land on
    // the entry, and the count drops on that same frame.
    for (s32 k = 0; k < 3; k++) {
        mi_batta_hane_anime(&r);
        seen.push_back(r.fwork[0]);
    }
    EXPECT_EQ(r.swork[6], 4);
    EXPECT_EQ(seen.back(), 0.5f);
    EXPECT_NEAR(seen[0], 0.92f, 1e-6);
    // The limit of 100 keeps a pulse that never ends from hanging the test; the line after it then
    // reports the failure.
    for (s32 k = 0; k < 100 && r.swork[6] > 0; k++) mi_batta_hane_anime(&r);
    EXPECT_EQ(r.swork[6], 0);
    for (s32 k = 0; k < 10; k++) mi_batta_hane_anime(&r);
    EXPECT_EQ(r.swork[6], 0) << "the count never falls below 0";
    EXPECT_EQ(r.fwork[0], 1.15f) << "it ends on entry 0";
}

TEST(InsectFlap, EachPulseDrivesItsOwnSlots) {
    // The value is an index into fwork and the count an index into swork. Two pulses sharing a
    // value slot still keep separate counts.
    const struct {
        void (*pulse)(Museum_insect*);
        s32 value, count;
        f32 first_target;  // entry 6
        f32 step;
    } pulses[] = {
        {mi_semi_hane_anime, 0, 0, 1.15f, 0.23f},
        {mi_batta_suzumushi_hane_anime, 0, 9, 1.15f, 0.23f},
        {mi_batta_hane_anime, 0, 6, 1.15f, 0.23f},
        {mi_tentou_kama_anime, 1, 7, 1.15f, 0.115f},
        {mi_hachi_hane_anime, 1, 4, 1.15f, 0.115f},
    };
    for (const auto& p : pulses) {
        Museum_insect r{};
        r.swork[p.count] = 6;
        p.pulse(&r);
        // From 0 the first entry is more than one step off, so a single call moves the value by
        // exactly the step: 0.23 for the first three pulses, half of that for the last two.
        EXPECT_NEAR(r.fwork[p.value], p.step, 1e-6);
        for (s32 s = 0; s < 5; s++) {
            if (s != p.value) {
                EXPECT_EQ(r.fwork[s], 0.0f);
            }
        }
        for (s32 s = 0; s < 10; s++) {
            if (s != p.count) {
                EXPECT_EQ(r.swork[s], 0);
            }
        }
    }
}

// At the end of entry 0 these two pulses draw a new count far above the table instead of resting
// at 0, which gives the pause before the next pulse.
TEST(InsectFlap, JawsAndBeeWingsPauseAfterAPulse) {
    sqrand(4242);
    const struct {
        void (*pulse)(Museum_insect*);
        s32 value, count, lo, hi;
    } pulses[] = {{mi_tentou_kama_anime, 1, 7, 67, 186}, {mi_hachi_hane_anime, 1, 4, 187, 366}};
    for (const auto& p : pulses) {
        s32 lo = 10000, hi = -1;
        for (s32 n = 0; n < 300; n++) {
            Museum_insect r{};
            r.fwork[p.value] = 1.0f;  // entry 0 reached at once
            r.swork[p.count] = 0;
            p.pulse(&r);
            lo = std::min<s32>(lo, r.swork[p.count]);
            hi = std::max<s32>(hi, r.swork[p.count]);
        }
        EXPECT_GE(lo, p.lo);
        EXPECT_LE(hi, p.hi);
        // With 300 draws over 120 or 180 possible counts, coming within 5 of both ends is all but
        // certain, and the fixed seed makes the outcome repeatable.
        EXPECT_LE(lo, p.lo + 5);
        EXPECT_GE(hi, p.hi - 5);
    }
}

TEST_F(InsectRoom, ADebugRegisterWidensThePulse) {
    build();
    // 10 in the register stretches the entry by a tenth, from 0.5 to 0.55. Starting at 0.6, the
    // value gets there within one step, so the count drops at once.
    reg(2881, 10);
    Museum_insect r{};
    r.fwork[0] = 0.6f;
    r.swork[6] = 5;  // entry 0.5
    mi_batta_hane_anime(&r);
    EXPECT_EQ(r.swork[6], 4);
    EXPECT_NEAR(r.fwork[0], 0.55f, 1e-6) << "1.1 x the entry";
}

// ---- the trace for the binary32 transcription -----------------------------------------------------

namespace {

// Copies the bytes so that the trace carries the exact bits in hex; a printed decimal could be
// rounded.
u32 bits_of(f32 v) {
    u32 b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

}  // namespace

// Written only for test_insect_oracle.py, which computes every line again
// from its inputs in binary32 arithmetic of its own.
TEST_F(InsectRoom, TraceForTheTranscription) {
    const char* path = std::getenv("PI_INSECT_TRACE");
    if (path == nullptr) GTEST_SKIP() << "written for the transcription check only";
    FILE* out = std::fopen(path, "w");
    // Ends the test here if the file cannot be opened, before anything is written through a null
    // pointer.
    ASSERT_NE(out, nullptr) << path;
    build();
    void (*const scare[4])(Museum_insect*, Game_play*) = {mi_semi_check_player, mi_tonbo_check_player,
                                                          mi_batta_check_player, mi_tentou_check_player};
    // Parallel to the array above: slot[k] is the counter that scare[k] changes.
    const s32 slot[4] = {3, 9, 7, 8};
    sqrand(2024);
    for (s32 n = 0; n < 2000; n++) {
        const s32 k = n % 4;
        Museum_insect r = {};
        r.position = {600.0f * fqrand(), 40.0f + 60.0f * fqrand(), 600.0f * fqrand()};
        // Half the players near the insect, some exactly at a radius' distance.
        const f32 reach = (n % 3 == 0) ? 300.0f : 160.0f;
        // fqrand2() spans half a unit to either side, so the player is up to 150 or 80 away along
        // x and z and up to 20 in height.
        xyz_t p = {r.position.x + reach * fqrand2(), r.position.y + 40.0f * fqrand2(), r.position.z + reach * fqrand2()};
        // Places the player at the radius of the check in use, along x. As 7 and 4 share no
        // factor, all four checks get such cases. The draws above are made regardless, so the
        // random sequence stays the same.
        if (n % 7 == 0) p = {r.position.x + (k == 0 ? 120.0f : k == 2 ? 60.0f : 80.0f), r.position.y, r.position.z};
        const f32 speed = (n % 5 == 0) ? 1.4f : 3.0f * fqrand();
        // A random starting count, negative ones included, so the trace covers adding to any s16
        // and not just to 0.
        r.swork[slot[k]] = static_cast<s16>(qrand());
        place_player(p.x, p.z, 0, p.y);
        player_speed(speed);
        const s16 before = r.swork[slot[k]];
        scare[k](&r, play());
        // The inputs come first as raw bits, then the counter before and after the call, so a line
        // can be worked out again without any other line.
        std::fprintf(out, "scare %d %08X %08X %08X %08X %08X %08X %08X %d %d\n", static_cast<int>(k),
                     static_cast<unsigned>(bits_of(r.position.x)), static_cast<unsigned>(bits_of(r.position.y)),
                     static_cast<unsigned>(bits_of(r.position.z)), static_cast<unsigned>(bits_of(p.x)),
                     static_cast<unsigned>(bits_of(p.y)), static_cast<unsigned>(bits_of(p.z)),
                     static_cast<unsigned>(bits_of(speed)), static_cast<int>(before),
                     static_cast<int>(r.swork[slot[k]]));
    }
    void (*const flap[5])(Museum_insect*) = {mi_semi_hane_anime, mi_batta_suzumushi_hane_anime, mi_batta_hane_anime,
                                             mi_tentou_kama_anime, mi_hachi_hane_anime};
    // The slots match the order of flap: value[k] in fwork, count[k] in swork.
    const s32 value[5] = {0, 0, 0, 1, 1};
    const s32 count[5] = {0, 9, 6, 7, 4};
    // The starts lie on table entries, between them and above them. The counts below cover the
    // end, the middle and the top of the table, and the rest above it.
    const f32 starts[] = {0.0f, 1.0f, 1.15f, 0.5f, 0.77f, 2.0f};
    const s16 counts[] = {0, 3, 6, 7, 12};
    u32 seed = 77;
    for (s32 k = 0; k < 5; k++) {
        for (f32 v0 : starts) {
            for (s16 c0 : counts) {
                // A new seed for every run, wrapping at 32 bits and written on the run's first
                // line, so a run's random pauses can be drawn again on their own.
                seed = seed * 69069u + 1u;
                sqrand(seed);
                Museum_insect r = {};
                r.fwork[value[k]] = v0;
                r.swork[count[k]] = c0;
                std::fprintf(out, "flap %d %u %08X %d\n", static_cast<int>(k), static_cast<unsigned>(seed),
                             static_cast<unsigned>(bits_of(v0)), static_cast<int>(c0));
                // 400 frames outlast the longest pause of 366, so a run starting from count 0 also
                // gets past the pause.
                for (s32 f = 0; f < 400; f++) {
                    flap[k](&r);
                    std::fprintf(out, "f %08X %d\n", static_cast<unsigned>(bits_of(r.fwork[value[k]])),
                                 static_cast<int>(r.swork[count[k]]));
                }
            }
        }
    }
    std::fclose(out);
}
