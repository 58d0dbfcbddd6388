// The aquarium's fish: walls, rocks, pushing, the current, the player
// tests, the base processes, each family's character, and a long run of
// every family together.
#include "aquarium_rig.h"

#include "services/m_lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using aquarium_rig::Aquarium;

namespace {

// A fish placed so that its check point lies at (x, z) with the heading.
void put(Museum_Fish_Prv_data* f, f32 x, f32 y, f32 z, s16 yaw) {
    // The check point sits center_offset ahead of position along the heading, so that offset is
    // subtracted here. At yaw 0x4000 the sine is 1 and the cosine 0: position.x becomes x -
    // center_offset and z stays as given.
    f->angle.y = yaw;
    f->position = {x - f->init.center_offset * sin_s(yaw), y, z - f->init.center_offset * cos_s(yaw)};
}

}  // namespace

TEST_F(Aquarium, WallFlagsAndAngles) {
    build();
    Museum_Fish_Prv_data* f = lone(12);  // tank 2, mode 0, margin -8
    const xyz_t c = suisou_pos[2];
    // Offsets are from the tank centre, and 80 lies beyond the 54 half-size, so each non-zero
    // offset hits a wall. Corner flags are the OR of two walls (0x04 | 0x10 = 0x14) and the corner
    // angle points between them. The -z corners are built from 0x7FFF, so they come out one unit
    // off an exact eighth turn: 0x7FFF - 0x2000 is 0x5FFF.
    const struct {
        f32 dx, dz;
        s16 flags;
        s16 angle;
    } cases[] = {
        {80, 0, 0x04, 0x4000},
        {-80, 0, 0x02, static_cast<s16>(0xC000)},
        {0, 80, 0x10, 0},
        {0, -80, 0x08, static_cast<s16>(0x8000)},
        {80, 80, 0x14, 0x2000},
        {-80, 80, 0x12, static_cast<s16>(0xE000)},
        {80, -80, 0x0C, static_cast<s16>(0x7FFF - 0x2000)},
        {-80, -80, 0x0A, static_cast<s16>(0x7FFF + 0x2000)},
        {0, 0, 0x00, 0},
    };
    for (const auto& k : cases) {
        f->mode = 0;
        put(f, c.x + k.dx, 100.0f, c.z + k.dz, 0);
        Museum_Fish_BGCheck(f);
        EXPECT_EQ(f->flags & MFISH_FLAG_WALLS, k.flags) << k.dx << ", " << k.dz;
        EXPECT_EQ(f->wall_angle, k.angle) << k.dx << ", " << k.dz;
        // Back inside the walls: a second check finds nothing to move.
        const xyz_t p = f->position;
        // The clamp has to be stable: if a corrected fish were moved again, it would creep every
        // frame while resting against a wall.
        Museum_Fish_BGCheck(f);
        EXPECT_FLOAT_EQ(f->position.x, p.x);
        EXPECT_FLOAT_EQ(f->position.z, p.z);
    }
    // Facing +x the half-size is 54 + margin x (0.3 + 0.7 (0.5 + 0.5)) = 46.
    put(f, c.x + 100.0f, 100.0f, c.z, 0x4000);
    // wall_dist[1] is the gap to the +x wall, 0 after the clamp, and wall_dist[0] the gap to the
    // -x wall. The same 46 applies on both sides, so the far gap is 46 + 46 = 92.
    Museum_Fish_BGCheck(f);
    EXPECT_NEAR(f->check_pos.x, c.x + 46.0f, 1e-3f);
    EXPECT_NEAR(f->wall_dist[1], 0.0f, 1e-3f);
    EXPECT_NEAR(f->wall_dist[0], 92.0f, 1e-3f);
    // Facing along z the side walls' margin is scaled by mode: 0.3 for the
    // swimming modes, 0.6 for the gliding ones, 1 for the others.
    const struct {
        s16 mode;
        f32 half_x;
    } margins[] = {{0, 54.0f - 8.0f * 0.3f}, {11, 54.0f - 8.0f * 0.3f}, {7, 54.0f - 8.0f * 0.6f},
                   {9, 54.0f - 8.0f * 0.6f}, {10, 54.0f - 8.0f * 0.6f}, {5, 46.0f}};
    // With the margin of -8 the expected half-sizes are 51.6 for factor 0.3, 49.2 for 0.6 and 46
    // for 1. A negative margin shrinks the tank, so a smaller factor lets the side of the fish
    // come closer to the glass.
    for (const auto& k : margins) {
        f->mode = k.mode;
        put(f, c.x + 100.0f, 100.0f, c.z, 0);
        Museum_Fish_BGCheck(f);
        EXPECT_NEAR(f->check_pos.x, c.x + k.half_x, 1e-3f) << "mode " << k.mode;
    }
}

// Tank 4 is not symmetric about its centre in z. The +z limit is 14 units from the centre for fish
// 22 and 9 for fish 43, each before the fish's own wall margin is added, and only the +z flag may
// be raised.
TEST_F(Aquarium, SeaTankBackWallKeepsFish43FurtherOut) {
    build();
    const xyz_t c = suisou_pos[4];
    for (s32 i : {22, 43}) {
        Museum_Fish_Prv_data* f = lone(i);
        f->mode = 5;  // margin factors of 1
        put(f, c.x, 80.0f, c.z + 100.0f, 0);
        Museum_Fish_BGCheck(f);
        const f32 back = (i == 43 ? 9.0f : 14.0f) + f->init.wall_margin;
        EXPECT_NEAR(f->check_pos.z, c.z + back, 1e-3f) << "fish " << i;
        EXPECT_EQ(f->flags & MFISH_FLAG_WALLS, MFISH_FLAG_WALL_PZ);
    }
}

TEST_F(Aquarium, RocksLiftOrPushByMode) {
    build();
    Museum_Fish_Prv_data* f = lone(0);  // tank 0: rock from x - 20, z up to c.z - 25, top 85
    const xyz_t c = suisou_pos[0];
    const struct {
        s16 mode;
        f32 x, y, z;
        bool lifted;
    } cases[] = {
        {0, c.x + 20, 84.5f, c.z - 40, true},    // half a unit under the top: over it
        {10, c.x + 20, 84.5f, c.z - 40, false},  // mode 10 never climbs
        {0, c.x + 20, 60.0f, c.z - 30, false},   // deep: pushed out along z
        {0, c.x + 20, 90.0f, c.z - 40, false},   // above the rock
    };
    // Tank 1's rock begins 5 left of the centre: a fish whose margin reaches
    // just past it is pushed out; one just short of it is left alone.
    Museum_Fish_Prv_data* g = lone(5);  // tank 1, margin -6
    const xyz_t c1 = suisou_pos[1];
    // The margin of -6 gives a reach of 6. From -10.9 the fish reaches -4.9, which is 0.1 past the
    // rock's edge at -5, and must move; from -11.1 it reaches only -5.1 and must stay exactly
    // where it was.
    for (f32 x : {c1.x - 10.9f, c1.x - 11.1f}) {
        g->position = {x, 60.0f, c1.z - 30.0f};
        g->angle.y = 0;
        // Positions written by hand are followed by objchk_pos_set, so that the rock check works
        // from the new place and not from the point of an earlier one.
        Museum_Fish_objchk_pos_set(g);
        Museum_Fish_ObjBGCheck(g, 1.0f, 1.0f);
        const bool moved = g->position.x != x || g->position.z != c1.z - 30.0f;
        EXPECT_EQ(moved, x > c1.x - 11.0f) << x - c1.x;
    }
    // The eel (fish 26) never meets the rock of its tank; another fish there is pushed out.
    for (s32 i : {26, 14}) {
        // This goes through Museum_Fish_BGCheck, not the rock check alone, so the eel's exemption
        // is tested where the whole collision pass runs. Since the eel may not move at all, the
        // walls must leave it alone here too.
        Museum_Fish_Prv_data* e = lone(i);
        e->mode = 0;
        put(e, c.x + 20.0f, 60.0f, c.z - 40.0f, 0);
        const xyz_t before = e->position;
        Museum_Fish_BGCheck(e);
        EXPECT_EQ(e->position.x != before.x || e->position.z != before.z, i != 26) << "fish " << i;
    }
    for (const auto& k : cases) {
        f->mode = k.mode;
        f->flags = MFISH_FLAG_SHOWN;
        f->position = {k.x, k.y, k.z};
        f->angle.y = 0;
        Museum_Fish_objchk_pos_set(f);
        Museum_Fish_ObjBGCheck(f, 1.0f, 1.0f);
        // A lift changes height only: y snaps from 84.5 to the rock top at 85 while z is kept. The
        // other cases must keep their height, and those below the top must shift in x or z
        // instead.
        if (k.lifted) {
            EXPECT_FLOAT_EQ(f->position.y, 85.0f) << k.mode;
            EXPECT_FLOAT_EQ(f->position.z, k.z);
        } else {
            EXPECT_FLOAT_EQ(f->position.y, k.y) << k.mode;
            if (k.y < 85.0f) {
                EXPECT_TRUE(f->position.z != k.z || f->position.x != k.x) << "pushed out";
            }
        }
    }
}

// Fish 24 pecks by area alone: 3 passes with empty pockets and 0 does not. Fish 2 and 3 need both
// area 0 and item 0x2806 in a pocket, while fish 0 and 11 refuse even with both.
TEST_F(Aquarium, PeckNeedsThePlayersTankAndBait) {
    for (s32 f : {2, 3, 11, 23, 24, 30, 0}) show(f, 1);
    build();
    const struct {
        s32 area;
        u16 pocket;
        s32 fish;
        s32 pecks;
    } cases[] = {
        {3, 0, 24, 1},      {0, 0, 24, 0},      {0, 0x2806, 2, 1},  {0, 0x2806, 3, 1},  {0, 0x2806, 11, 0},
        {0, 0x2806, 0, 0},  {0, 0, 2, 0},       {1, 0x2806, 2, 0},  {0, 0, 23, 0},
    };
    for (const auto& k : cases) {
        aq->player_area = static_cast<s16>(k.area);
        // Pockets are emptied for each case so that bait from the one before cannot carry over.
        // The item goes into slot 4, not the first, so a check that looked only at slot 0 would
        // fail.
        for (u16& p : priv.pockets) p = 0;
        priv.pockets[4] = k.pocket;
        EXPECT_EQ(mfish_peck_check(fish(k.fish)), k.pecks) << k.area << " " << k.pocket << " " << k.fish;
    }
}

TEST_F(Aquarium, PeckWallNeedsGlassAndPlayerNear) {
    show(2, 1);
    build();
    Museum_Fish_Prv_data* f = fish(2);
    f->position = {220.0f, 80.0f, 270.0f};
    f->angle.y = 0;
    f->flags = MFISH_FLAG_SHOWN | MFISH_FLAG_WALL_PZ;
    f->wall_angle = 0;
    place_player(220.0f, 300.0f, 0);
    // place_player takes no height, so it is set here to the fish's own 80, which leaves only the
    // distance along z between them.
    player->world.position.y = 80.0f;
    EXPECT_EQ(mfish_peck_wall_check(f, play()), 1);
    f->angle.y = 0x2000;
    EXPECT_EQ(mfish_peck_wall_check(f, play()), 0) << "facing more than 45 degrees off the glass";
    // The angle limit is exclusive: 0x2000, exactly 45 degrees, is refused and 0x1FFF, one unit
    // less, is accepted.
    f->angle.y = 0x1FFF;
    EXPECT_EQ(mfish_peck_wall_check(f, play()), 1);
    // The player goes from 30 units in front of the fish to 70 with all else unchanged, so
    // distance alone turns the result to 0.
    place_player(220.0f, 340.0f, 0);
    EXPECT_EQ(mfish_peck_wall_check(f, play()), 0);
}

// Rnd_EX_fx(10) is centred on zero and spans -5 to 5, while Rnd_EX_f(10) runs from 0 to 10. With
// an even spread, 20000 draws put about 200 in each outer tenth of a unit, so lo and hi should get
// well past 4.9.
TEST_F(Aquarium, RandomHelpersStayInTheirRanges) {
    f32 lo = 0.0f, hi = 0.0f;
    for (s32 i = 0; i < 20000; i++) {
        const f32 a = Rnd_EX_fx(10.0f);
        const f32 b = Rnd_EX_f(10.0f);
        ASSERT_LE(std::fabs(a), 5.0f);
        ASSERT_GE(b, 0.0f);
        ASSERT_LE(b, 10.0f);
        lo = std::fmin(lo, a);
        hi = std::fmax(hi, a);
    }
    EXPECT_LT(lo, -4.9f);
    EXPECT_GT(hi, 4.9f);
    // Each draw takes two steps of the shared generator.
    sqrand(7);
    Rnd_EX_f(1.0f);
    const u32 after = qrand();
    sqrand(7);
    qrand();
    qrand();
    // One Rnd_EX_f call followed by qrand must give the third value of the seeded sequence. The
    // number of steps matters because all users share one generator: an extra step would shift
    // every later draw.
    EXPECT_EQ(qrand(), after);
}

TEST_F(Aquarium, CruiseTurnsAtLeast20Degrees) {
    build();
    Museum_Fish_Prv_data* f = lone(12);
    s32 pushed = 0;
    for (s32 i = 0; i < 400; i++) {
        f->angle.y = static_cast<s16>(qrand());
        f->target_yaw = f->angle.y;
        f->speed = 0.0f;
        mfish_normal_process_init(f, play());
        // The cast to s16 wraps the difference to the shorter way round. From heading 0x7000 to
        // target 0x9000 it gives 0x2000, not a turn of almost a full circle the other way.
        const s32 d = static_cast<s16>(f->target_yaw - f->angle.y);
        // A full circle is 65536 units, so 0xAAA (2730) is 15 degrees and 0xE38 (3640) is 20.
        ASSERT_GE(std::abs(d), 0xAAA) << "never within 15 degrees";
        if (std::abs(d) == 0xE38) pushed++;
        ASSERT_EQ(f->process, mfish_normal_process);
    }
    EXPECT_GT(pushed, 20) << "targets within 20 degrees are pushed to exactly 20";
}

TEST_F(Aquarium, HeavyFishPulledTowardWhatItTouches) {
    show(43, 1);
    show(22, 1);
    build();
    Museum_Fish_Prv_data* a = fish(43);
    Museum_Fish_Prv_data* b = fish(22);
    // Close enough to touch, far enough apart that the push is sideways.
    a->position = {300.0f, 80.0f, 20.0f};
    b->position = {330.0f, 80.0f, 20.0f};
    a->angle.y = b->angle.y = 0;
    Museum_Fish_objchk_pos_set(a);
    Museum_Fish_objchk_pos_set(b);
    // Both fish must end up with a larger x: fish 43 starts at 300 and moves toward its neighbour,
    // and fish 22 starts at 330 and moves away. The links are not symmetric either, as one is kept
    // in repel_target and the other in avoid_target.
    const f32 ax = a->position.x, bx = b->position.x;
    Museum_Fish_Object_Check(aq, play());
    EXPECT_GT(a->position.x, ax) << "a push power above 1 moves fish 43 toward the fish it touches";
    EXPECT_GT(b->position.x, bx) << "the other is pushed away";
    EXPECT_EQ(a->repel_target, b);
    EXPECT_EQ(b->avoid_target, a);
}

TEST_F(Aquarium, PushedStopsGrowingPastTenBodyLengths) {
    show(12, 1);
    show(19, 1);
    build();
    Museum_Fish_Prv_data* weak = fish(12);   // push 0.6
    Museum_Fish_Prv_data* strong = fish(19);  // push 0.7
    for (s32 i = 0; i < 5000; i++) {
        // The check moves the fish apart, so both are put back 2 units from each other in every
        // round to keep them touching. Only the fish with the lower push, 0.6 against 0.7, gathers
        // a pushed total; the stronger one stays at exactly 0.
        weak->position = {220.0f, 80.0f, 460.0f};
        strong->position = {222.0f, 80.0f, 460.0f};
        Museum_Fish_objchk_pos_set(weak);
        Museum_Fish_objchk_pos_set(strong);
        Museum_Fish_Object_Check(aq, play());
    }
    EXPECT_GT(weak->pushed, 10.0f * weak->init.body_length);
    EXPECT_LT(weak->pushed, 20.0f * weak->init.body_length) << "the reset above 20 lengths never fires";
    EXPECT_FLOAT_EQ(strong->pushed, 0.0f);
}

TEST_F(Aquarium, CurrentOfTheRiverTankAndCoincidentFish) {
    show(12, 1);
    show(17, 1);
    build();
    Museum_Fish_Prv_data* f = fish(12);
    // Without a repel_target the flow holds the current alone. It starts at zero and needs
    // repeated calls to build up, hence the 30 rounds before it is read.
    f->repel_target = nullptr;
    f->position = {220.0f, 80.0f, 460.0f};
    f->angle.y = static_cast<s16>(0x8000);
    f->bend = 0;
    f->flow = {};
    for (s32 i = 0; i < 30; i++) mfish_get_flow_vec(f, play());
    EXPECT_LE(f->flow.x, -0.2f) << "facing away from the viewer, the river carries the fish toward -x";
    // Two fish at one point: the repulsion adds nothing rather than NaN.
    Museum_Fish_Prv_data* g = fish(17);
    // With equal positions the vector between the fish has zero length, so normalising it without
    // a guard would divide by zero and spread NaN through flow into position.
    g->position = f->position;
    f->repel_target = g;
    mfish_get_flow_vec(f, play());
    EXPECT_TRUE(std::isfinite(f->flow.x) && std::isfinite(f->flow.y) && std::isfinite(f->flow.z));
    f->avoid_target = g;
    f->touch_angle = 1234;
    f->angle.y = 0x1000;
    // The result is the bearing of 0 plus a quarter turn, 0x4000. Neither the touch_angle of 1234
    // nor the fish's own heading of 0x1000 is added in.
    EXPECT_EQ(mfish_get_escape_angle(f), static_cast<s16>(0x4000)) << "heading 0 to a point on top, past its side";
}

TEST_F(Aquarium, LostPositionGoesBackToTheTankCentre) {
    show(12, 1);
    build();
    // NaN compares false with everything, so ordinary wall limits cannot catch it and it needs a
    // test of its own. The tolerance of 5 below leaves room for movement within the same frame.
    fish(12)->position.x = NAN;
    frame();
    EXPECT_TRUE(std::isfinite(fish(12)->position.x));
    EXPECT_NEAR(fish(12)->position.x, suisou_pos[2].x, 5.0f);
}

TEST_F(Aquarium, SkeletonBeyondTheBankLeavesTheFishInert) {
    aquarium_rig::FakeSkeleton big(10), fits(9);
    // The table entries are replaced before build(), which sets the fish up from them. Size 10 is
    // one too many for the bank and 9 just fits; the oversized fish loses its SHOWN flag even
    // though show() asked for it.
    mfish_init_data[0].skeleton = &big.skeleton;
    mfish_init_data[0].animation = &big.animation;
    mfish_init_data[1].skeleton = &fits.skeleton;
    mfish_init_data[1].animation = &fits.animation;
    show(0, 1);
    show(1, 1);
    build();
    EXPECT_EQ(fish(0)->flags & MFISH_FLAG_SHOWN, 0);
    EXPECT_NE(fish(1)->flags & MFISH_FLAG_SHOWN, 0);
    const xyz_t p = fish(0)->position;
    frames(20);
    EXPECT_FLOAT_EQ(fish(0)->position.x, p.x) << "never moves";
}

// ---- families ----------------------------------------------------------------------------------

TEST_F(Aquarium, CrucianCarpDriftsAndNeverPecks) {
    for (s32 f : {0, 1, 14}) show(f, 1);
    build();
    // This is the bait and area for which fish 2 and 3 do peck, so a result of 0 comes from the
    // fish themselves and not from an unmet condition.
    priv.pockets[0] = 0x2806;
    place_player(220.0f, 220.0f, 0);
    frames(2000);
    aq->player_area = 0;
    for (s32 i : {0, 1, 14}) EXPECT_EQ(mfish_peck_check(fish(i)), 0);
    // With nothing to push it, the drift settles near 0.08.
    Museum_Fish_Prv_data* f = fish(0);
    f->process = mfish_afish_dummy_process;
    f->position = suisou_pos[0];
    f->position.y = 80.0f;
    // Heading, target and rest yaw agree and no bend or turn step is left, so nothing asks for a
    // turn. The timer of 30000 is far above the 800 rounds, and the position is reset each round
    // to keep the fish at the tank centre, away from the walls.
    f->angle.y = f->target_yaw = f->rest_yaw = 0x4000;
    f->yaw_step = f->bend = 0;
    f->flow = {};
    f->speed = 0.0f;
    f->timer = 30000;
    for (s32 i = 0; i < 800; i++) {
        f->position = {suisou_pos[0].x, 80.0f, suisou_pos[0].z};
        mfish_afish_mv(f, play());
    }
    EXPECT_NEAR(f->speed, 0.08f, 0.01f);
}

TEST_F(Aquarium, ArowanaGlidesOnAfterATurn) {
    show(25, 1);
    build();
    Museum_Fish_Prv_data* f = fish(25);
    s32 glides = 0;
    f32 slowest_glide = 10.0f;
    mfish_proc last = f->process;
    for (s32 i = 0; i < 6000; i++) {
        frame();
        if (f->process != last) {
            last = f->process;
            // A glide is recognised by its effects, since no process is named for it: the process
            // has just changed to something other than the cruise, speed_aux is 0 and the target
            // speed is at least 0.2.
            if (f->target_speed >= 0.2f && f->speed_aux == 0.0f && f->process != mfish_normal_process) {
                glides++;
                slowest_glide = std::fmin(slowest_glide, f->target_speed);
            }
        }
    }
    EXPECT_GT(glides, 0);
    EXPECT_GE(slowest_glide, 0.2f);
}

TEST_F(Aquarium, FossilFishKeepsItsHeightAndStartsWithoutATurnCap) {
    show(31, 1);
    build();
    Museum_Fish_Prv_data* f = fish(31);
    // For this fish rest_yaw holds the turn cap, not a heading. It starts at 0 and may never
    // exceed 3640, which is 20 degrees, as checked on every frame below.
    EXPECT_EQ(f->rest_yaw, 0) << "turn cap 0 after construction";
    EXPECT_EQ(f->mode, 1);
    f32 lo = 1000.0f, hi = -1000.0f;
    for (s32 i = 0; i < 3000; i++) {
        frame();
        // The early frames are left out of the height range so that the starting position does not
        // count.
        if (i > 100) {
            lo = std::fmin(lo, f->position.y);
            hi = std::fmax(hi, f->position.y);
        }
        ASSERT_LE(f->rest_yaw, 3640);
    }
    EXPECT_GE(lo, 55.0f - f->init.body_height);
    EXPECT_NEAR(hi, f->init.swim_height, 0.5f);
}

TEST_F(Aquarium, FossilFishQuarterTurnAtTheEndWall) {
    show(31, 1);
    build();
    Museum_Fish_Prv_data* f = fish(31);
    const f32 l = 10.0f - 0.5f * f->init.wall_margin;
    EXPECT_FLOAT_EQ(l, 20.25f);
    f->angle.y = f->target_yaw = 0x4000;
    // The gap to the +x wall ahead, 20, is just under the 20.25 threshold, so the turn is due.
    // Sideways there are 30 units toward -z and 10 toward +z, so heading 0x4000 must become
    // 0x8000.
    f->wall_dist[0] = 200.0f;
    f->wall_dist[1] = 20.0f;
    f->wall_dist[2] = 30.0f;
    f->wall_dist[3] = 10.0f;
    f->flags = MFISH_FLAG_SHOWN;
    // The process is called directly because a full frame would run the wall check and overwrite
    // these hand-set distances.
    f->process(f, play());
    EXPECT_EQ(f->target_yaw, static_cast<s16>(0x4000 + 0x4000)) << "toward the roomier -z side";
}

TEST_F(Aquarium, CarpBacksOffTheGlass) {
    show(2, 1);
    build();
    priv.pockets[0] = 0x2806;
    aq->player_area = 0;
    Museum_Fish_Prv_data* f = fish(2);
    f->timer = 0;
    place_player(220.0f, 300.0f, 0);
    player->world.position.y = 80.0f;
    frame();
    // Pecking now: put its nose on the +z glass toward the player.
    s32 backs = 0;
    for (s32 i = 0; i < 200; i++) {
        f->position = {220.0f, 80.0f, 268.0f};
        f->angle.y = 0;
        Museum_Fish_BGCheck(f);
        // The wall flag and angle are forced after Museum_Fish_BGCheck, which rewrites both; set
        // earlier, they would be lost.
        f->flags |= MFISH_FLAG_WALL_PZ;
        f->wall_angle = 0;
        const s16 before = f->timer;
        f->process(f, play());
        // A negative speed marks a round in which the fish backed off. It must lie between -0.15
        // and -0.05, while target_speed is already the forward 0.05 that the fish returns to.
        if (f->speed < 0.0f) {
            backs++;
            EXPECT_GE(f->speed, -0.15f);
            EXPECT_LE(f->speed, -0.05f);
            EXPECT_TRUE(f->timer == 60 || f->timer >= f->init.timer_base) << before;
            EXPECT_FLOAT_EQ(f->target_speed, 0.05f);
        }
    }
    EXPECT_GT(backs, 0);
}

TEST_F(Aquarium, BassWideSwayAlternatesAndDartsAt175) {
    show(5, 1);
    build();
    Museum_Fish_Prv_data* f = fish(5);
    for (s32 i = 0; i < 200; i++) {
        const bool was_wide = (f->flags & MFISH_FLAG_WIDE_SWAY) != 0;
        // WIDE_SWAY is deliberately not among the cleared flags: it is how one decision remembers
        // the last, and the rule that two wide sways never follow each other depends on it.
        f->flags &= ~(MFISH_FLAG_WALLS | MFISH_FLAG_TOUCH | MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
        f->work_s3 = 0;
        // A decision each frame: timer at 0.
        f->timer = 0;
        f->position = suisou_pos[1];
        f->position.y = 80.0f;
        mfish_bass_mv(f, play());
        const bool now_wide = (f->flags & MFISH_FLAG_WIDE_SWAY) != 0;
        if (was_wide) {
            ASSERT_FALSE(now_wide) << "two wide sways never follow each other";
        }
    }
    // A turn without the wide sway is a dart.
    f->flags = MFISH_FLAG_SHOWN | MFISH_FLAG_WIDE_SWAY;
    f->position = suisou_pos[1];
    f->angle.y = 0x4000;
    f->position.x += 40.0f;
    f->timer = 0;
    mfish_bass_mv(f, play());
    EXPECT_EQ(f->flags & MFISH_FLAG_WIDE_SWAY, 0);
    // 1.75, then eased once toward its minimum speed by at most 0.2.
    EXPECT_FLOAT_EQ(f->target_speed, 1.55f);
}

TEST_F(Aquarium, SeaBreamSlowsGentlyIntoATurn) {
    show(37, 1);
    build();
    Museum_Fish_Prv_data* f = fish(37);
    f->speed = 0.4f;
    f->bend = 0;
    f->angle.y = 0;
    f->target_yaw = 0x2000;
    f->yaw_step = 0x2000;
    f->speed_aux = 0.05f;
    f->timer = 1000;
    f->timer_max = 1000;
    f->sway_amp = 0;
    const f32 before = f->speed;
    mfish_tai_mv(f, play());
    EXPECT_LT(f->speed, before);
    // The speed may fall by at most 0.001 in one call, so going from 0.4 to 0.3 at that rate takes
    // 100 calls. The extra 1e-6 only absorbs float rounding.
    EXPECT_LE(before - f->speed, 0.001f + 1e-6f);
}

TEST_F(Aquarium, SeaFishNeverMakesRoomForTheJellyfish) {
    show(22, 1);
    show(35, 1);
    build();
    Museum_Fish_Prv_data* f = fish(22);
    Museum_Fish_Prv_data* j = fish(35);
    j->position = f->position;
    f->repel_target = j;
    const xyz_t p = f->position;
    f->process = f->process;  // cruise
    f->yaw_step = 0;
    f->target_yaw = f->angle.y;
    // Walls far away on all sides, no pending turn and a running timer take away the other reasons
    // to steer, leaving the jellyfish as the only thing that could shift the fish in y or z.
    for (f32& d : f->wall_dist) d = 100.0f;
    f->flags = MFISH_FLAG_SHOWN;
    f->timer = 100;
    f->process(f, play());
    EXPECT_FLOAT_EQ(f->position.y, p.y);
    EXPECT_FLOAT_EQ(f->position.z, p.z);
}

// ---- all together ----------------------------------------------------------------------------

namespace {

struct Trace {
    std::vector<f32> v;
    // The comparison is exact, with no tolerance: the two runs must match to the last bit, and a
    // single extra random draw is enough to make them differ.
    bool operator==(const Trace& o) const { return v == o.v; }
};

}  // namespace


// Runs every fish together from a fixed seed and records the positions of the shown ones, so that
// two runs can be compared. Each frame also checks that the fish stay finite and near their tanks.
// On the first bad position run() reports a failure and returns the trace gathered so far, so the
// caller has to look at HasFailure() before using it.
class AquariumSoak : public Aquarium {
protected:
    Trace run(s32 frames_n) {
        for (s32 i = 0; i < MFISH_NUM; i++) show(i, 1 + i % 5);
        // The seed and the frame counter are reset before build(), so any draw made while the fish
        // are constructed repeats as well. Left as the previous run ended, either could make the
        // second trace differ.
        sqrand(99);
        play()->frame_counter = 0;
        build();
        Trace t;
        place_player(220.0f, 300.0f, static_cast<s16>(0x8000));
        priv.pockets[0] = 0x2806;
        for (s32 n = 0; n < frames_n; n++) {
            // The player moves twice during the run, so a run shorter than 1201 frames does not
            // reach all three places.
            if (n == 500) place_player(420.0f, 540.0f, static_cast<s16>(0x8000));
            if (n == 1200) place_player(320.0f, 60.0f, 0);
            frame();
            for (s32 i = 0; i < MFISH_NUM; i++) {
                Museum_Fish_Prv_data* f = fish(i);
                if ((f->flags & MFISH_FLAG_SHOWN) == 0) continue;
                // Only the frog and the goby keep no process.
                if (i != 33 && i != 27) {
                    EXPECT_NE(f->process, nullptr) << i;
                }
                const xyz_t& p = f->position;
                // Finiteness is tested before the tank limits because NaN would pass all of those
                // comparisons as false. The fatal ASSERT macros need a void function, so a failure
                // is added and the trace returned by hand.
                if (!(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))) {
                    ADD_FAILURE() << "fish " << i << " at frame " << n;
                    return t;
                }
                const xyz_t& c = suisou_pos[f->tank];
                // Walls hold the check point, not position, which lies center_offset away from it,
                // so 40 units of slack are added. An ordinary tank allows 54 + 40 = 94 each way;
                // tank 4 allows 269 in x, 70 toward -z and 54 toward +z.
                const f32 hx = (f->tank == 4 ? 229.0f : 54.0f) + 40.0f;
                const f32 hz_far = (f->tank == 4 ? 14.0f : 54.0f) + 40.0f;
                const f32 hz_near = (f->tank == 4 ? 30.0f : 54.0f) + 40.0f;
                if (p.x < c.x - hx || p.x > c.x + hx || p.z < c.z - hz_near || p.z > c.z + hz_far || p.y < 40.0f ||
                    p.y > (i == 33 ? 120.0f : 115.0f)) {
                    ADD_FAILURE() << "fish " << i << " left its tank at frame " << n << ": " << p.x << ", " << p.y
                                  << ", " << p.z;
                    return t;
                }
                t.v.push_back(p.x);
                t.v.push_back(p.y);
                t.v.push_back(p.z);
            }
        }
        return t;
    }
};

TEST_F(AquariumSoak, AllFamiliesFor2000Frames) {
    const Trace a = run(2000);
    // A failed first run returns a short trace, so the test stops here instead of comparing it
    // with a second one.
    ASSERT_FALSE(HasFailure());
    // The built families swim between 60 and 110 (the fossil fish and the sea
    // fish keep to their own floor).
    for (s32 i : {0, 1, 2, 3, 5, 6, 7, 8, 11, 12, 14, 17, 18, 19, 20, 24, 25}) {
        // These limits are tighter than the 40 to 115 checked on each frame, but they are read
        // once, from where the first run left the fish, and so must come before the second run
        // rebuilds the aquarium.
        EXPECT_GE(fish(i)->position.y, 60.0f) << i;
        EXPECT_LE(fish(i)->position.y, 110.0f) << i;
    }
    const Trace b = run(2000);
    EXPECT_TRUE(a == b) << "the same seed gives the same swim";
}
