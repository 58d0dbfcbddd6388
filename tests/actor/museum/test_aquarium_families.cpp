// The aquarium's remaining families: the small 3-D swimmers and the
// goldfish, the loach and goby, the catfish, the long fish, the eel on its
// rails, the crayfish, the jellyfish, octopus and seahorse, the squid,
// flatfish and puffer, and the frog with its lily pads.
#include "aquarium_rig.h"
#include "scripted_rand.h"

#include "graphics/sys_matrix.h"
#include "services/m_lib.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using aquarium_rig::Aquarium;
using aquarium_rig::made;

namespace {

// Distance from p to the segment a-b.
f32 segment_distance(const xyz_t& p, const xyz_t& a, const xyz_t& b) {
    // The point is projected onto the line through a and b, and the projection is clamped to the
    // segment. With a at the origin, b at (10, 0, 0) and p at (13, 4, 0), t is 1.3, held to 1, so
    // the distance is taken to b and comes out as 5.
    const xyz_t ab = {b.x - a.x, b.y - a.y, b.z - a.z};
    const f32 len2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    // Two equal end points give a zero length, where t stays 0 and the distance is to a. The eel's
    // crossings need this: their last and first points are both the junction, so the segment that
    // closes the path has no length.
    f32 t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const f32 dx = a.x + t * ab.x - p.x, dy = a.y + t * ab.y - p.y, dz = a.z + t * ab.z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Counts the effects of kind 69 in the shared recorder since it was last cleared, whatever fish
// asked for them. A test that checks a single step has to clear the recorder before that step.
s32 ripples() {
    s32 n = 0;
    for (const auto& m : made) n += m.kind == 69 ? 1 : 0;
    return n;
}

}  // namespace

// ---- small fish, guppy, killifish, goldfish ---------------------------------------------

TEST_F(Aquarium, FamiliesKeepTheirModes) {
    // The room comes first because lone() writes into the actor's fish records, and that actor
    // pointer is null until build() has run.
    build();
    const struct {
        s32 fish;
        s16 mode;
    } cases[] = {{13, 6}, {16, 6}, {28, 6}, {29, 6}, {34, 6}, {23, 6}, {30, 6}, {15, 6}, {27, 0}, {4, 10},
                 {9, 10}, {10, 7}, {39, 7}, {21, 7}, {26, 8}, {32, 5}, {35, 3}, {40, 2}, {33, 4}};
    // lone() wipes the record and runs the construction again, so mode and process are those the
    // fish starts with and nothing carries over from the room's own build.
    for (const auto& k : cases) {
        Museum_Fish_Prv_data* f = lone(k.fish);
        EXPECT_EQ(f->mode, k.mode) << k.fish;
        // Each family runs processes of its own (the goby, the frog and the
        // long fish none).
        if (k.fish != 27 && k.fish != 33 && k.fish != 10 && k.fish != 39 && k.fish != 21) {
            // Both checks are needed: a null process would also differ from the normal one and
            // pass the first check alone.
            EXPECT_NE(f->process, mfish_normal_process) << k.fish;
            EXPECT_NE(f->process, nullptr) << k.fish;
        }
    }
}

// The 3-D swimmers' step: the velocity along heading and pitch, then the
// current and the velocity added on every axis.
TEST(AquariumSwimStep, VelocityAlongHeadingAndPitchPlusTheCurrent) {
    // Angles are 16-bit with 0x10000 to the full turn, so 0x4000 is 90 degrees. Yaw 0 heads along
    // +z and yaw 0x4000 along +x, while a positive pitch points down: a quarter turn of pitch
    // turns speed 2 into -2 on y.
    const struct {
        s16 yaw, pitch;
        xyz_t velocity;
    } cases[] = {
        {0, 0, {0.0f, 0.0f, 2.0f}},
        {0x4000, 0, {2.0f, 0.0f, 0.0f}},
        {0, 0x4000, {0.0f, -2.0f, 0.0f}},
        {-0x8000, 0, {0.0f, 0.0f, -2.0f}},
    };
    for (const auto& c : cases) {
        Museum_Fish_Prv_data fish{};
        fish.angle.y = c.yaw;
        fish.angle.x = c.pitch;
        fish.speed = 2.0f;
        fish.position = {10.0f, 20.0f, 30.0f};
        fish.flow = {0.5f, -0.25f, 0.125f};
        // This call only fills in the velocity. The position checks further down still count from
        // the start point (10, 20, 30), so a position change made here would show up there.
        mfish_calc_speed_3d(&fish);
        EXPECT_NEAR(fish.velocity.x, c.velocity.x, 1e-3f) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(fish.velocity.y, c.velocity.y, 1e-3f) << c.yaw << " " << c.pitch;
        EXPECT_NEAR(fish.velocity.z, c.velocity.z, 1e-3f) << c.yaw << " " << c.pitch;
        // Uses the velocity left by the call above, so the two must run in this order. For yaw
        // 0x4000 the x position goes 10 + 0.5 of current + 2 of velocity = 12.5.
        mfish_pos_move_with_flow(&fish);
        EXPECT_NEAR(fish.position.x, 10.5f + c.velocity.x, 1e-3f);
        EXPECT_NEAR(fish.position.y, 19.75f + c.velocity.y, 1e-3f);
        EXPECT_NEAR(fish.position.z, 30.125f + c.velocity.z, 1e-3f);
    }
}

// The pitch a small fish is drawn with is a fixed share of its real pitch. It is read back from
// the matrix the draw leaves current, by transforming the model's origin and a point ahead of it.
TEST_F(Aquarium, SmallFishDrawPitchedByTheirShare) {
    build();
    const struct {
        s32 fish;
        f32 share;
    } cases[] = {{13, 0.7f}, {29, 0.7f}, {34, 0.75f}, {23, 0.75f}, {30, 0.75f}};
    for (const auto& k : cases) {
        Museum_Fish_Prv_data* f = lone(k.fish);
        f->position = {200.0f, 80.0f, 210.0f};
        // 0x2000 is 45 degrees, so a share of 0.7 should be drawn as 31.5 degrees and a share of
        // 0.75 as 33.75.
        f->angle = {0x2000, 0, 0};
        // No matrix call may come between this draw and the two reads below, since they go through
        // whatever matrix is current.
        mfish_init_data[k.fish].dw(f, play());
        xyz_t o{}, tip{};
        const xyz_t zero{0.0f, 0.0f, 0.0f}, ahead{0.0f, 0.0f, 1000.0f};
        Matrix_Position(&zero, &o);
        Matrix_Position(&ahead, &tip);
        // The angle comes from a ratio of two differences, so the model's draw scale cancels out.
        // The absolute value leaves the direction of the tilt unchecked.
        const f32 tilt = std::atan2(std::fabs(tip.y - o.y), tip.z - o.z);
        EXPECT_NEAR(tilt, k.share * static_cast<f32>(M_PI) / 4.0f, 2e-3f) << k.fish;
        // Turned about a point 1.5 centre offsets ahead, 0.5 back after the tilt.
        const f32 c = f->init.center_offset, a = k.share * static_cast<f32>(M_PI) / 4.0f;
        // With a centre offset of 10 and a tilt of 31.5 degrees, the origin lands at z = 210 + 15
        // - 5 * 0.853, about 220.7, and sits 5 * 0.522, about 2.6, off the height of 80.
        EXPECT_NEAR(o.z, 210.0f + 1.5f * c - 0.5f * c * std::cos(a), 1e-3f) << k.fish;
        EXPECT_NEAR(std::fabs(o.y - 80.0f), 0.5f * std::fabs(c) * std::sin(a), 1e-3f) << k.fish;
    }
}

TEST_F(Aquarium, CrowdRuleTurnsOutwardOnlyPast30BodyLengths) {
    // In play pushes stop at 10 body lengths, so the rule never fires; kept
    // as it stands: past 30 the fish heads out from the tank's centre at full
    // speed on a half-length leg.
    build();
    for (s32 i : {13, 29, 34, 23}) {
        // The record is set up once per fish and shared by both lengths, so the fields the rule
        // may change are put back at the top of the inner loop.
        Museum_Fish_Prv_data* f = lone(i);
        for (const f32 lengths : {29.9f, 30.5f}) {
            f->flags = MFISH_FLAG_SHOWN;
            f->timer = f->timer_max = 100;
            f->pushed = lengths * f->init.body_length;
            f->target_speed = 0.0f;
            const xyz_t& c = suisou_pos[f->tank];
            // Placing the fish 20 units to the +x side of its tank's centre makes outward the yaw
            // 0x4000, which the last check of the rule relies on.
            f->position = {c.x + 20.0f, 80.0f, c.z};
            f->process(f, play());
            if (lengths < 30.0f) {
                // Under the limit the process leaves the leg alone. It also shows that the process
                // does not count the timer down itself, or 100 would have become 99.
                EXPECT_EQ(f->timer, 100) << i;
                EXPECT_FLOAT_EQ(f->target_speed, 0.0f);
            } else {
                // The push is used up when the rule fires, so the same push cannot set it off
                // again on the next call.
                EXPECT_FLOAT_EQ(f->pushed, 0.0f) << i;
                EXPECT_FLOAT_EQ(f->target_speed, f->init.speed_min + f->init.speed_range);
                // The longest full leg is the base plus the whole range, so half of that bounds a
                // halved leg for whatever length was drawn.
                EXPECT_LE(f->timer, (f->init.timer_base + f->init.timer_range) / 2);
                // The cast back to 16 bits gives the difference the short way round the circle, so
                // a target just past 0x8000 does not look far away. The allowed 8192 units are 45
                // degrees to either side.
                EXPECT_LE(std::abs(static_cast<s16>(f->target_yaw - 0x4000)), 8192) << "outward along +x";
            }
        }
    }
}

TEST_F(Aquarium, CrayfishWalkPhaseEasesWithItsMaxBelowItsMin) {
    // The walk phase speed eases with a max of 22 below a min of 91, as the
    // walk makes the call: a large step is cut to 22, a small one grows to 91.
    build();
    Museum_Fish_Prv_data* f = lone(32);
    const struct {
        f32 target_speed;
        s16 after;
    } cases[] = {{0.1f, 22}, {0.0f, -91}, {-0.05f, -91}};
    for (const auto& k : cases) {
        f->process = mfish_zarigani_normal_process;
        f->flags = MFISH_FLAG_SHOWN;
        // The easing starts from the value already in the field, so it has to go back to 0 for
        // each row. Otherwise the second row would start from 22 and not end at -91.
        f->work_s5 = 0;
        f->target_speed = k.target_speed;
        f->timer = 100;
        mfish_zarigani_normal_process(f, play());
        EXPECT_EQ(f->work_s5, k.after) << k.target_speed;
    }
}

TEST_F(Aquarium, GuppyNewLegPitchKeepsAwayFromLevel) {
    build();
    Museum_Fish_Prv_data* f = lone(29);
    // A leg's pitch redraw from (r - 0.3): r = 0.3 gives 0, r a little more a
    // few units either way; each is pushed out to 910 on its side.
    for (const f32 r : {0.3f, 0.31f, 0.29f}) {
        for (u32 seed = 1; seed < 6; seed++) {
            sqrand(seed * 2654435761u);
            f->flags = MFISH_FLAG_SHOWN;
            f->pushed = 0.0f;
            // A timer below zero makes the process draw a new leg in this very call.
            f->timer = -1;
            // The old pitch lies well away from 910, so a call that kept it would fail the check.
            f->target_pitch = 4000;
            // The script hands out the listed numbers in order while it is in scope, so it must be
            // created before the process runs and be gone before the next pass creates its own.
            scripted_rand::Script s({r, 0.5f, 0.99f, 0.4f});
            f->process(f, play());
            // 910 units are 5 degrees. Draws of 0.31 and 0.29 fall on opposite sides of level,
            // hence the absolute value.
            EXPECT_EQ(std::abs(f->target_pitch), 910) << r;
        }
    }
}

TEST_F(Aquarium, SmallFishConstructPitchWithinTurnRange) {
    build();
    for (s32 i : {13, 16, 28, 29, 34, 23, 30, 15}) {
        for (u32 seed = 1; seed < 60; seed++) {
            sqrand(seed * 7919u);
            Museum_Fish_Prv_data* f = lone(i);
            EXPECT_LE(std::abs(f->angle.x), f->init.turn_range) << i;
            // The fish starts already at its target pitch, so the first frames bring no turn up or
            // down that no leg asked for.
            EXPECT_EQ(f->angle.x, f->target_pitch);
        }
    }
}

TEST_F(Aquarium, SmallFishAtTheSurfaceDivesAndRipplesOnAllowedFrames) {
    build();
    // Fish 13 and the goldfish ripple at 115 - length; the killifish stops at
    // 100 - length and never ripples.
    const struct {
        s32 fish;
        f32 top;
        bool ripples;
    } cases[] = {{13, 115.0f, true}, {16, 115.0f, true}, {23, 115.0f, true}, {34, 100.0f, false}};
    for (const auto& k : cases) {
        // Frame 16 divides by 8 and frame 17 does not, so the two cover a frame on which a ripple
        // is allowed and one on which it is held back.
        for (u32 frame : {16u, 17u}) {
            Museum_Fish_Prv_data* f = lone(k.fish);
            made.clear();
            play()->frame_counter = frame;
            // Half a unit above the highest place allowed, so the move has to pull the fish back.
            // The exact height check afterwards shows that it is clamped and not eased down.
            f->position = {suisou_pos[f->tank].x, k.top - f->init.body_length + 0.5f, suisou_pos[f->tank].z};
            // -5461 units are 30 degrees upwards. The dive that follows is the same angle with its
            // sign turned, and the fish takes it as its target, to be turned towards.
            f->angle.x = f->target_pitch = -5461;  // climbing
            f->flags &= ~MFISH_FLAG_WALLS;
            // Taken after lone(), which draws the leg's length, so that the check below can tell
            // whether the move counted it down.
            const s16 t = f->timer;
            mfish_init_data[k.fish].mv(f, play());
            EXPECT_FLOAT_EQ(f->position.y, k.top - f->init.body_length) << k.fish;
            EXPECT_EQ(f->target_pitch, 5461) << k.fish;
            EXPECT_EQ(f->timer, t) << "the leg timer waits at the surface";
            // Both conditions must hold. Fish 34 meets its ceiling at 100, below the water's
            // surface, and so asks for nothing even on frame 16.
            EXPECT_EQ(ripples(), (k.ripples && frame % 8 == 0) ? 1 : 0) << k.fish << " frame " << frame;
            if (!made.empty()) {
                // The ripple belongs on the water's surface, not at the fish, which lies a body
                // length lower.
                EXPECT_FLOAT_EQ(made[0].pos.y, 115.0f);
            }
        }
    }
}

TEST_F(Aquarium, RiverSmallFishHeadsUpstreamOnASlowLeg) {
    build();
    Museum_Fish_Prv_data* f = lone(13);  // tank 2
    s32 upstream = 0, plain = 0;
    for (u32 seed = 1; seed < 80; seed++) {
        sqrand(seed * 2654435761u);
        f->flags = MFISH_FLAG_SHOWN;
        f->pushed = 0.0f;
        f->timer = -1;
        // The process reads the current from the record. It is set again for each seed, so each
        // leg is drawn with the same current along +x.
        f->flow = {1.0f, 0.0f, 0.0f};
        f->process(f, play());
        // Which kind of leg was drawn shows only in its speed: an upstream leg stays in the lower
        // half of the speed range. The timer then has to agree, at five times its maximum for that
        // leg and exactly its maximum for a plain one.
        if (f->target_speed < f->init.speed_min + 0.5f * f->init.speed_range) {
            upstream++;
            EXPECT_EQ(f->timer, 5 * f->timer_max);
        } else {
            plain++;
            EXPECT_EQ(f->timer, f->timer_max);
        }
    }
    // Without these two counts the loop would also pass if one of its branches had never been
    // taken.
    EXPECT_GT(upstream, 0);
    EXPECT_GT(plain, 0);
    // Outside the river tank a slow leg keeps its length.
    Museum_Fish_Prv_data* g = lone(28);
    // Fish 28 serves as the counter case. It gets the same seeds, so slow draws come up here too,
    // yet the timer has to equal its maximum each time.
    for (u32 seed = 1; seed < 40; seed++) {
        sqrand(seed * 2654435761u);
        g->flags = MFISH_FLAG_SHOWN;
        g->timer = -1;
        g->process(g, play());
        EXPECT_EQ(g->timer, g->timer_max);
    }
}

TEST_F(Aquarium, GuppyBandStaysInItsRangeAndRipplesOnlyHigh) {
    // The display record has to be filled in before build(), because the room decides while it is
    // constructed which fish are there.
    show(29, 1);
    build();
    Museum_Fish_Prv_data* f = fish(29);
    // The two trackers start outside the band of 85 to 115, so the first frame replaces both and
    // neither start value can pass for a measured height.
    f32 lowest = 200.0f, highest = 0.0f;
    for (s32 n = 0; n < 6000; n++) {
        // The recorder keeps growing over the run. Remembering its size ties each ripple to the
        // band height of the frame that asked for it.
        const size_t before = made.size();
        frame();
        lowest = std::fmin(lowest, f->height_offset);
        highest = std::fmax(highest, f->height_offset);
        ASSERT_GE(f->height_offset, 85.0f);
        ASSERT_LE(f->height_offset, 115.0f);
        for (size_t m = before; m < made.size(); m++) {
            if (made[m].kind == 69) {
                EXPECT_GT(f->height_offset, 110.0f) << "frame " << n;
            }
        }
        EXPECT_LE(std::abs(f->target_pitch), 5461);
    }
    // Guards the ripple check above: had the band stayed high for the whole run, that check would
    // have shown nothing about the low part.
    EXPECT_LT(lowest, 110.0f) << "the band moved down at some point";
}

TEST_F(Aquarium, GoldfishPecksByItemAtTankZero) {
    show(23, 1);
    build();
    const struct {
        s16 area;
        u16 pocket;
        bool pecks;
    } cases[] = {
        {0, 0x2800, true},   // a category-8 item
        {0, 0x28FF, true},
        {0, 0x2806, false},  // the carps' bait only
        {0, 0x2900, false},
        {0, 0, false},
        {1, 0x2800, false},  // the player at another tank
    };
    for (const auto& k : cases) {
        // A new record for each row, since a row that starts a peck leaves the process switched
        // and the next row would no longer begin from the goldfish's usual one.
        Museum_Fish_Prv_data* f = lone(23);
        for (u16& p : priv.pockets) p = 0;
        // The item goes into the third pocket with the others empty, so the search has to look
        // past the first one.
        priv.pockets[2] = k.pocket;
        aq->player_area = k.area;
        f->flags = MFISH_FLAG_SHOWN;
        f->process(f, play());
        // The ordinary process does the switching, within the one call. Items 0x2800 to 0x28FF
        // count as bait except 0x2806, and only while the player stands in the area with the same
        // number as the goldfish's tank, 0.
        EXPECT_EQ(f->process == mfish_kingyo_peck, k.pecks) << std::hex << k.pocket << " area " << k.area;
        if (k.pecks) {
            EXPECT_EQ(f->timer, 120);
        }
    }
}

TEST_F(Aquarium, GoldfishPeckAimsOffStraightLines) {
    show(23, 1);
    build();
    Museum_Fish_Prv_data* f = lone(23);
    aq->player_area = 0;
    const struct {
        f32 dx, dz;  // player from the fish
        bool touch;
        s16 touch_angle;
        s16 aim;
    } cases[] = {
        {0.0f, 100.0f, false, 0, -2730},                       // straight ahead (+z): 15 degrees off
        {0.5f, 100.0f, false, 0, 2730},
        {0.0f, -100.0f, false, 0, -30037},                      // behind
        {0.5f, -100.0f, false, 0, 30037},
        {100.0f, 0.0f, false, 0, 0x4000},                      // to the side: as it is
        {100.0f, 0.0f, true, 0, static_cast<s16>(0x8000)},     // touched, player beyond 40: 90 degrees away
        {100.0f, 0.0f, true, 0x6000, 0},
        {30.0f, 0.0f, true, 0, 0x4000},                        // player within 40: no turn
    };
    for (const auto& k : cases) {
        // The fish is put back for each row because the player's place is given relative to it and
        // the peck itself may move it.
        f->position = {220.0f, 80.0f, 220.0f};
        place_player(220.0f + k.dx, 220.0f + k.dz, 0);
        player->world.position.y = 40.0f;
        f->flags = static_cast<s16>(MFISH_FLAG_SHOWN | (k.touch ? MFISH_FLAG_TOUCH : 0));
        f->touch_angle = k.touch_angle;
        f->process = mfish_kingyo_peck;
        f->timer = -1;
        mfish_kingyo_peck(f, play());
        // Dead ahead and dead behind are avoided: with the player at a half turn, 0x7FFF, the aim
        // is 15 degrees short of it, 32767 - 2730 = 30037. A touch turns the aim by a quarter on a
        // side that depends on the touch angle: from 0x4000, touch angle 0 gives 0x8000 and 0x6000
        // gives 0.
        EXPECT_EQ(f->target_yaw, k.aim) << k.dx << ", " << k.dz << " touch " << k.touch;
        EXPECT_EQ(f->timer_max, f->timer);
        // In each row one of the two offsets is zero or just half a unit, so their sum stands in
        // for the distance.
        if (std::fabs(k.dx) + std::fabs(k.dz) <= 40.0f) {
            EXPECT_EQ(f->timer, 60);
        }
        EXPECT_GE(f->target_speed, 0.1f);
    }
}

TEST_F(Aquarium, GoldfishPeckEndsOnlyWhenThePlayerLeaves) {
    show(23, 1);
    build();
    Museum_Fish_Prv_data* f = lone(23);
    aq->player_area = 0;
    // The bait is only needed to start pecking. With the pockets empty and the player still in the
    // area, the first call below has to leave the process as it is.
    for (u16& p : priv.pockets) p = 0;  // the bait put away: still pecking
    for (const s16 yaw : {static_cast<s16>(-100), static_cast<s16>(0), static_cast<s16>(100)}) {
        f->process = mfish_kingyo_peck;
        f->timer = 50;
        f->flags = MFISH_FLAG_SHOWN;
        f->wall_angle = 0;
        f->angle.y = f->target_yaw = yaw;
        f->speed = 0.0f;  // no sway: the heading holds
        aq->player_area = 0;
        mfish_kingyo_peck(f, play());
        EXPECT_EQ(f->process, mfish_kingyo_peck);
        aq->player_area = 3;
        // Heading, speed and timer are set again because the first call has already worked on
        // them, and the expected turn depends on the exact sign of the heading.
        f->angle.y = f->target_yaw = yaw;
        f->speed = 0.0f;
        f->timer = 50;
        // The turn the fish enters away from any wall: off a wall angle of 0.
        const s16 yaw_now = f->angle.y;
        mfish_kingyo_peck(f, play());
        EXPECT_EQ(f->process, mfish_kingyo_turn);
        // 20935 units are 115 degrees. The fish turns to the side of the wall angle it is already
        // on, and a heading equal to the wall angle counts with the negative side.
        EXPECT_EQ(f->target_yaw, yaw_now <= 0 ? -20935 : 20935) << yaw;
    }
}

TEST_F(Aquarium, GoldfishGlideSinksTargetSlowly) {
    build();
    Museum_Fish_Prv_data* f = lone(30);
    // An empty process leaves just the shared part of the goldfish's move at work, so a change of
    // the target speed can only come from the glide.
    f->process = [](Museum_Fish_Prv_data*, Game_play*) {};
    f->position = {220.0f, 85.0f, 220.0f};
    f->angle.x = f->target_pitch = 0;
    f->target_speed = 0.2f;
    f->speed = 0.2f;
    f->timer = f->timer_max = 200;
    f->work_s3 = 0;
    const f32 before = f->target_speed;
    mfish_kingyo_mv(f, play());
    // The way left is 0.2 - 0.05 = 0.15, and one percent of it is 0.0015.
    EXPECT_NEAR(before - f->target_speed, 0.0015f, 1e-5f) << "1% of the way to 0.05";
    f->work_s3 = 100;  // inside the burst: no glide
    f->timer = f->timer_max = 200;
    // Read again here because the first move has already lowered the target to about 0.1985.
    const f32 t = f->target_speed;
    mfish_kingyo_mv(f, play());
    EXPECT_FLOAT_EQ(f->target_speed, t);
}

// ---- loach and goby ---------------------------------------------------------------------

TEST_F(Aquarium, LoachRunsStartOnlyAfterTheFirstLanding) {
    build();
    Museum_Fish_Prv_data* f = lone(15);
    const f32 m = f->init.body_length;
    // Sets the loach one unit below its resting height of 50 plus its body length, pitched down
    // and with no speed, and moves it once, so that each call is exactly one landing. The count
    // passed in is the state the landing starts from.
    auto land = [&](s16 count) {
        f->process = [](Museum_Fish_Prv_data*, Game_play*) {};
        f->position = {420.0f, 50.0f + m - 1.0f, 220.0f};
        f->angle.x = f->target_pitch = 1000;
        f->count = count;
        f->speed = f->target_speed = 0.0f;
        mfish_dojou_mv(f, play());
    };
    // The first landing never starts a run.
    for (u32 seed = 1; seed < 20; seed++) {
        sqrand(seed * 2654435761u);
        land(0);
        // The count carries the loach's state: 0 means the next landing cannot start a run, -1
        // that it may, and 1 that a run has begun. A run therefore goes from 1 to 0 and then back
        // to -1, which gives it one repeat.
        EXPECT_EQ(f->count, -1);
        // -1820 units are 10 degrees upwards, a gentle rise that goes with the low ceiling of 75.
        // Runs use the steep pitch and a ceiling of 110.
        EXPECT_EQ(f->target_pitch, -1820);
        EXPECT_FLOAT_EQ(f->height_offset, 75.0f);
        EXPECT_FLOAT_EQ(f->position.y, 50.0f + m);
    }
    // A started run repeats once.
    land(1);
    EXPECT_EQ(f->count, 0);
    // 80 degrees would be 14563 units. The limit of 9102 is 50 degrees.
    EXPECT_EQ(f->target_pitch, -9102) << "-80 degrees held to the pitch limit";
    EXPECT_FLOAT_EQ(f->height_offset, 110.0f);
    s32 runs = 0;
    for (u32 seed = 1; seed < 60; seed++) {
        sqrand(seed * 2654435761u);
        land(-1);
        if (f->count == 1) {
            runs++;
            EXPECT_FLOAT_EQ(f->height_offset, 110.0f);
        } else {
            EXPECT_EQ(f->count, -1);
        }
    }
    // The start of a run is random, so over 59 seeds only a wide band is asked for: more than 10
    // and fewer than 50.
    EXPECT_GT(runs, 10);
    EXPECT_LT(runs, 50);
}

TEST_F(Aquarium, LoachDivesFromTheSurfaceWithOneRipple) {
    build();
    Museum_Fish_Prv_data* f = lone(15);
    const f32 m = f->init.body_length;
    const struct {
        f32 ceiling;
        s16 pitch;
        s32 ripples;
    } cases[] = {{110.0f, 9102, 1}, {75.0f, 1820, 0}};
    for (const auto& k : cases) {
        made.clear();
        // Frame 24 divides by 8, so the frame rule allows a ripple in both rows. The second row
        // has none because its ceiling of 75 is under water.
        play()->frame_counter = 24;
        f->process = [](Museum_Fish_Prv_data*, Game_play*) {};
        f->height_offset = k.ceiling;
        // One unit above the ceiling less the body length, so the move has to push the loach back
        // down.
        f->position = {420.0f, k.ceiling - m + 1.0f, 220.0f};
        f->angle.x = f->target_pitch = -3000;
        f->flags = MFISH_FLAG_SHOWN;
        const s16 t = f->timer;
        mfish_dojou_mv(f, play());
        EXPECT_FLOAT_EQ(f->position.y, k.ceiling - m);
        EXPECT_EQ(f->target_pitch, k.pitch) << "80 degrees down, held to the pitch limit";
        EXPECT_EQ(ripples(), k.ripples);
        EXPECT_EQ(f->timer, t) << "the timer stops against the ceiling";
    }
    // Between floor and ceiling the timer runs.
    f->position.y = 65.0f;
    f->height_offset = 75.0f;
    const s16 t = f->timer;
    mfish_dojou_mv(f, play());
    EXPECT_EQ(f->timer, t - 1);
}

TEST_F(Aquarium, GobyHopsAwayFromTheWallSideAndSinks) {
    build();
    Museum_Fish_Prv_data* f = lone(27);
    // The goby has a fixed starting place and faces -x, 0xC000 being three quarters of a turn.
    EXPECT_FLOAT_EQ(f->position.x, 450.0f);
    EXPECT_EQ(f->angle.y, static_cast<s16>(0xC000));
    const struct {
        s16 yaw, wall;
        bool positive;
    } cases[] = {{1000, 0, true}, {-1000, 0, false}, {0x4000, 0x3000, true}, {0x2000, 0x3000, false}};
    for (const auto& k : cases) {
        for (u32 seed = 1; seed < 6; seed++) {
            sqrand(seed * 2654435761u);
            f->position = {440.0f, 70.0f, 190.0f};
            f->flags = static_cast<s16>(MFISH_FLAG_SHOWN | MFISH_FLAG_WALL_NX);
            f->wall_angle = k.wall;
            f->angle.y = f->target_yaw = k.yaw;
            f->timer = -1;
            f->speed = 0.0f;
            // The hop's turn is decided before the wall check moves the flags.
            const s16 yaw_then = k.yaw;
            mfish_donko_mv(f, play());
            // The difference is cast to 16 bits so that its sign gives the turning direction even
            // across the wrap at 0x8000. With yaw 0x2000 and wall 0x3000 the goby sits on the
            // negative side of the wall angle and has to hop further that way.
            const s16 d = static_cast<s16>(f->target_yaw - yaw_then);
            // A hop may be drawn with no turn in it, and that has no side to check.
            if (d != 0) {
                EXPECT_EQ(d > 0, k.positive) << k.yaw << " wall " << k.wall;
            }
        }
    }
    // Alone it sinks, its fall tending to 0.95 a frame.
    f->position = {440.0f, 105.0f, 190.0f};
    // The fall starts from rest, so the closed formula at the end holds from the first of the 30
    // frames.
    f->velocity.y = 0.0f;
    f->flags = MFISH_FLAG_SHOWN;
    f32 last = f->position.y;
    for (s32 i = 0; i < 30; i++) {
        mfish_donko_mv(f, play());
        EXPECT_LT(f->position.y, last);
        last = f->position.y;
    }
    // Each frame closes 5% of the gap to -0.95. After 30 frames 0.95 to the 30th, about 0.215, of
    // the gap is left, which makes the fall speed about -0.746.
    EXPECT_NEAR(f->velocity.y, -0.95f * (1.0f - std::pow(0.95f, 30.0f)), 2e-3f);
}

// ---- catfish ------------------------------------------------------------------------------

TEST_F(Aquarium, CatfishRidesTheFloorSlope) {
    build();
    for (s32 i : {4, 9}) {
        Museum_Fish_Prv_data* f = lone(i);
        const xyz_t c = suisou_pos[1];
        const struct {
            f32 dx, dz, below;
        } cases[] = {{0, 0, 0}, {40, 0, 6}, {0, -40, 6}, {20, 40, 6}, {-20, 10, 3}};
        for (const auto& k : cases) {
            f->position = {c.x + k.dx, 70.0f, c.z + k.dz};
            f->speed = f->target_speed = 0.0f;
            f->velocity = {};
            mfish_namazu_mv(f, play());
            // The distances are measured after the move, since the height has to fit the place
            // where the fish ends up and not where it was put.
            const f32 dx = std::fabs(c.x - f->position.x), dz = std::fabs(c.z - f->position.z);
            // The floor is highest under the tank's centre and drops by 0.15 a unit along
            // whichever axis is further out. At (20, 40) only the 40 counts, which gives 6 lower
            // and not 9.
            EXPECT_NEAR(f->position.y, f->init.body_height + 60.0f - 0.15f * std::fmax(dx, dz), 1e-3f)
                << i << " " << k.dx << "," << k.dz;
            (void)k.below;
        }
    }
}

TEST_F(Aquarium, CatfishCruiseTargetsLeaveTheHeadingBy20Degrees) {
    build();
    Museum_Fish_Prv_data* f = lone(9);
    for (u32 seed = 1; seed < 200; seed++) {
        sqrand(seed * 2654435761u);
        f->angle.y = 1000;
        f->target_yaw = 1000;
        f->timer = 0;
        f->pushed = 0.0f;
        f->work_s5 = 1;  // a sweep's head-down time runs: no new sweep
        f->flags = MFISH_FLAG_SHOWN;
        f->position = {420.0f, 70.0f, 205.0f};  // no wall ahead
        f->angle.y = 1000;
        mfish_namazu_mv(f, play());
        // The move may count 1000 as the old target, so what is measured is how far the new one
        // lies from it, in either direction. 2730 units are 15 degrees and 3640 are 20.
        const s32 left = std::abs(static_cast<s16>(f->target_yaw - 1000));
        // 15 degrees on in the current sense, or a random aim at least 20 degrees off.
        EXPECT_TRUE(left == 2730 || (left >= 3640 && left <= f->init.turn_range)) << "seed " << seed << ": " << left;
    }
}

TEST_F(Aquarium, CatfishSweepAndRootDrop) {
    build();
    const struct {
        s32 fish;
        f32 drop;
    } cases[] = {{4, 750.0f}, {9, 850.0f}};
    for (const auto& k : cases) {
        Museum_Fish_Prv_data* f = lone(k.fish);
        s32 sweeps = 0;
        for (u32 seed = 1; seed < 100; seed++) {
            sqrand(seed * 2654435761u);
            // Zero means that no sweep is running. It has to be reset for each seed, or a sweep
            // begun earlier would still be counting and be counted again.
            f->work_s5 = 0;
            f->timer = 0;
            f->flags = MFISH_FLAG_SHOWN;
            mfish_namazu_mv(f, play());
            if (f->work_s5 > 0) {
                sweeps++;
                EXPECT_GE(f->work_s5, 299);
                EXPECT_LE(f->work_s5, 598);
            }
        }
        // Sweeps start at random at the end of a leg, so the 99 seeds have to give more than 5 and
        // fewer than 45.
        EXPECT_GT(sweeps, 5);
        EXPECT_LT(sweeps, 45);
        // Head fully down: the root drops by at most half its scale.
        for (const s16 head : {static_cast<s16>(6370), static_cast<s16>(2000), static_cast<s16>(0)}) {
            f->work_s3 = head;
            s_xyz r{};
            xyz_t t{0.0f, 5.0f, 0.0f};
            // The joint callback is called directly with the fish as its argument. The skeleton
            // arguments can be null here, and 0 selects the root joint.
            mfish_namazu_before_disp(nullptr, nullptr, 0, nullptr, nullptr, f, &r, &t);
            // The sine of the head angle is capped at one half. 6370 units are about 35 degrees
            // with a sine of 0.57, so the cap holds; 2000 units give 0.19, a drop of about 286 for
            // fish 4. Head 0 has to give 0 although y came in as 5, so the offset is replaced and
            // not added to.
            const f32 e = std::fmin(sin_s(head), 0.5f);
            EXPECT_NEAR(t.y, -e * k.drop * 2.0f, 1e-2f) << k.fish << " head " << head;
        }
        f->work_s3 = 6370;
        xyz_t t{};
        s_xyz r{};
        mfish_namazu_before_disp(nullptr, nullptr, 0, nullptr, nullptr, f, &r, &t);
        EXPECT_FLOAT_EQ(t.y, -k.drop);
    }
}

// ---- the long fish --------------------------------------------------------------------------

TEST_F(Aquarium, BigFishStartPlaces) {
    build();
    const xyz_t c = suisou_pos[3];
    const struct {
        s32 fish;
        f32 x, z;
        s16 yaw;
    } cases[] = {{39, c.x + 40.0f, 430.0f, static_cast<s16>(0xC000)}, {10, c.x - 40.0f, 530.0f, 0x4000},
                 {21, 0.0f, 0.0f, 0x4000}};
    for (const auto& k : cases) {
        // Seeded before lone() because the construction draws part of the starting place: x is
        // checked only to within 45 units, while z and the height are exact.
        sqrand(5);
        Museum_Fish_Prv_data* f = lone(k.fish);
        EXPECT_EQ(f->angle.y, k.yaw);
        EXPECT_EQ(f->target_yaw, k.yaw);
        // Fish 21 has zeros in its row for x and z, and they are not expectations. Only its
        // heading and height are checked.
        if (k.fish != 21) {
            EXPECT_NEAR(f->position.x, k.x, 45.0f);
            EXPECT_FLOAT_EQ(f->position.z, k.z);
        }
        EXPECT_FLOAT_EQ(f->position.y, f->init.swim_height);
    }
}

TEST_F(Aquarium, BigFishBacksOffFarFromTheWallBehind) {
    build();
    Museum_Fish_Prv_data* f = lone(39);  // W is the +x wall
    const struct {
        f32 w;
        s16 sway;
        f32 start, aim;
    } cases[] = {
        {40.0f, 0, 0.0f, -0.025f},   // far: backs off slowly
        {40.0f, 3000, 0.0f, 0.0f},   // looking round: only coasts
        {3.0f, 0, 0.0f, 0.025f},     // close: on
        {20.0f, 0, 0.01f, 0.01f},    // between, no wave: kept
    };
    for (const auto& k : cases) {
        // The wall distance is written by hand just before the move, so the speed decision can be
        // tested without placing the fish near a wall.
        f->wall_dist[1] = k.w;
        f->sway_amp = k.sway;
        f->work_s5 = 0;
        f->target_speed = k.start;
        f->timer = 100;
        const f32 before = f->target_speed;
        mfish_big_fish_mv(f, play());
        // An aim equal to the starting speed marks a row in which nothing may change. Both numbers
        // are the same literal, so the exact comparison holds.
        if (k.aim == before) {
            EXPECT_FLOAT_EQ(f->target_speed, before);
        } else {
            EXPECT_GT(std::fabs(f->target_speed - before), 0.0f);
            // One move may shift the target speed by at most 0.005, so an aim of -0.025 is not
            // reached in a single call. What can be checked is that the speed changes, by how much
            // at most, and in which direction.
            EXPECT_LE(std::fabs(f->target_speed - before), 0.005f + 1e-6f);
            EXPECT_EQ(f->target_speed < before, k.aim < before) << k.w;
        }
    }
}

TEST_F(Aquarium, StringfishNeverSwaysAndReversesPast60) {
    build();
    Museum_Fish_Prv_data* f = lone(21);
    const struct {
        f32 left, right;
        s32 sign;  // of the change of the target speed
    } cases[] = {{10.0f, 80.0f, 1}, {80.0f, 10.0f, -1}, {30.0f, 80.0f, 0}, {50.0f, 10.0f, 0}};
    // The fish faces +x, so the second distance is the room ahead and the first the room behind.
    // It goes on with 10 behind and 80 ahead and backs off with the two swapped; 30 behind or 50
    // behind leaves the speed at zero.
    for (const auto& k : cases) {
        f->position = {220.0f, 75.0f, 460.0f};
        f->wall_dist[0] = k.left;
        f->wall_dist[1] = k.right;
        f->target_speed = 0.0f;
        f->timer = 100;
        // A large sway is put into the record on purpose: if the move used it, the heading would
        // leave 0x4000.
        f->sway_amp = 5000;
        f->angle.y = f->target_yaw = 0x4000;
        mfish_ito_mv(f, play());
        const s32 sign = f->target_speed > 0.0f ? 1 : (f->target_speed < 0.0f ? -1 : 0);
        EXPECT_EQ(sign, k.sign) << k.left << " " << k.right;
        EXPECT_EQ(f->angle.y, 0x4000) << "no sway";
    }
}

// ---- eel ----------------------------------------------------------------------------------

TEST_F(Aquarium, EelRailsStartAndEndAtTheJunction) {
    const xyz_t junction = {228, 57, 192};
    const struct {
        const xyz_t* p;
        s32 n;
        bool ends_at_junction;
    } paths[] = {{unagi_rail_pos, 25, false},
                 {unagi_rail_pos2, 20, false},
                 {unagi_rail_pos3, 25, false},
                 {unagi_normal_to_reverse_rail_pos, 12, true},
                 {unagi_reverse_to_normal_rail_pos, 19, true}};
    for (const auto& k : paths) {
        EXPECT_EQ(k.p[0].x, junction.x);
        EXPECT_EQ(k.p[0].y, junction.y);
        EXPECT_EQ(k.p[0].z, junction.z);
        const xyz_t& last = k.p[k.n - 1];
        // The laps end on another point and return to the first by wrapping, while the two
        // crossings end on the junction itself. The exact comparison works because the coordinates
        // are whole numbers, which a float holds exactly.
        EXPECT_EQ(last.x == junction.x && last.y == junction.y && last.z == junction.z, k.ends_at_junction);
        for (s32 i = 0; i < k.n; i++) {
            EXPECT_GE(k.p[i].y, 56.0f);
            EXPECT_LE(k.p[i].y, 60.0f);
        }
    }
    // The point counts used by the lap code have to match the lengths the loop above walked, or a
    // lap would wrap too early or read past its path.
    for (s32 t = 0; t < 3; t++) EXPECT_EQ(unagi_rail_num_tbl[t], t == 1 ? 20 : 25);
    // A few points as printed.
    EXPECT_EQ(unagi_rail_pos[24].x, 221.0f);
    EXPECT_EQ(unagi_rail_pos2[19].z, 178.0f);
    EXPECT_EQ(unagi_rail_pos3[12].x, 237.0f);
    EXPECT_EQ(unagi_normal_to_reverse_rail_pos[9].z, 219.0f);
    EXPECT_EQ(unagi_reverse_to_normal_rail_pos[12].x, 180.0f);
}

TEST_F(Aquarium, EelNextRailTypeIsNeverTheCurrent) {
    build();
    Museum_Fish_Prv_data* f = lone(26);
    const struct {
        f32 draw;
        s16 now, next;
    } cases[] = {{0.1f, 0, 1}, {0.1f, 1, 0}, {0.5f, 1, 2}, {0.5f, 2, 1}, {0.9f, 2, 0}, {0.9f, 0, 2}};
    for (const auto& k : cases) {
        // The draws 0.1, 0.5 and 0.9 stand for types 0, 1 and 2. One that hits the present type
        // moves to the next and wraps: 0.5 from type 1 gives 2, and 0.9 from type 2 gives 0.
        scripted_rand::Script s({k.draw});
        f->work_s6 = k.now;
        EXPECT_EQ(mfish_unagi_get_next_rail_type(f), k.next) << k.draw << " from " << k.now;
    }
}

TEST_F(Aquarium, EelStartsOnRailZeroAimingAtPointOne) {
    build();
    Museum_Fish_Prv_data* f = lone(26);
    EXPECT_FLOAT_EQ(f->position.x, 225.0f);
    EXPECT_FLOAT_EQ(f->position.y, 55.0f);
    EXPECT_FLOAT_EQ(f->position.z, 185.0f);
    EXPECT_EQ(f->work_s6, 0);
    // This field is the index of the point the eel swims towards. It starts at 1 because point 0
    // is the junction, where a lap ends.
    EXPECT_EQ(f->work_s4, 1);
    EXPECT_EQ(f->process, mfish_unagi_rail_move);
}

TEST_F(Aquarium, EelLapOnRailOneEndsAtTheJunctionAfter20Points) {
    build();
    Museum_Fish_Prv_data* f = lone(26);
    f->work_s6 = 1;
    f->process = mfish_unagi_rail_move;
    f->work_s3 = 0;
    f->work_s4 = 1;
    s32 reached = 0;
    for (s32 i = 1; i <= 20; i++) {
        const s16 s3 = f->work_s3;
        // The eel is set right on the point it is heading for, so each call counts as one point
        // reached. The target runs from 1 to 19 and then wraps to 0, the junction, on the 20th
        // call.
        f->position = unagi_rail_pos2[f->work_s4];
        f->speed = 0.0f;
        scripted_rand::Script s({0.9f, 0.0f});  // at the end: to the crossing
        mfish_unagi_rail_move(f, play());
        reached++;
        if (i < 20) {
            // This field counts the points reached in the present lap. It has to rise by one with
            // each call and go back to 0 only when the lap ends.
            EXPECT_EQ(f->work_s3, s3 + 1);
            EXPECT_EQ(f->process, mfish_unagi_rail_move);
        }
    }
    EXPECT_EQ(reached, 20);
    EXPECT_EQ(f->process, mfish_unagi_normal_to_reverse) << "the 20th point (the junction) ends the lap";
    EXPECT_EQ(f->work_s3, 0);
}

TEST_F(Aquarium, EelStaysOnItsRailsFor2000Frames) {
    show(26, 1);
    for (s32 i : {2, 3, 23, 30, 34}) show(i, 1);  // company in its tank
    build();
    Museum_Fish_Prv_data* f = fish(26);
    // Process, type and count of the previous frame are kept so that a switch or the end of a lap
    // can be recognised by comparing them with the state after the frame.
    mfish_proc process = f->process;
    s16 type = f->work_s6, s3 = f->work_s3;
    bool off_rail = true;  // the start is off the rails
    s32 lap_ends = 0, checked = 0;
    for (s32 n = 0; n < 2000; n++) {
        frame();
        s32 count = 0;
        // The path depends on the process and the type, so it is looked up again after each frame.
        // The target index is then checked against the count of the path now in use.
        const xyz_t* path = mfish_unagi_path(f, &count);
        ASSERT_GE(f->work_s4, 0);
        ASSERT_LT(f->work_s4, count) << "frame " << n;
        if (f->process != process) {
            off_rail = true;  // the step after a switch may leave the path
        } else if (f->work_s3 == 0 && s3 != 0 &&
                   ((process == mfish_unagi_rail_move && s3 == count - 1) ||
                    (process == mfish_unagi_rail_move_reverse && s3 == 1))) {
            // Reached only when the process stayed the same and the count fell back to 0 from its
            // last value, count - 1 going forwards or 1 in reverse. That is a finished lap which
            // went straight on to another one.
            EXPECT_NE(f->work_s6, type) << "a lap never picks the type just left";
            lap_ends++;
            off_rail = true;
        }
        process = f->process;
        type = f->work_s6;
        s3 = f->work_s3;
        f32 best = 1e9f;
        for (s32 i = 0; i + 1 < count; i++) best = std::fmin(best, segment_distance(f->position, path[i], path[i + 1]));
        // Adds the stretch from the last point back to the first, which the loop leaves out and
        // which an eel on a lap really swims.
        best = std::fmin(best, segment_distance(f->position, path[count - 1], path[0]));
        if (!off_rail) {
            // The eel may leave the line for a moment where the path bends, but by no more than
            // the distance it covers in one step.
            EXPECT_LE(best, f->speed + 1e-3f) << "frame " << n;
            checked++;
        }
        // Comes after the check on purpose: the frame on which the eel gets back onto its path is
        // not judged itself, only those after it.
        if (best < 1e-3f) off_rail = false;
    }
    // Shows that the distance check really ran for most of the 2000 frames and was not kept off by
    // the flag.
    EXPECT_GT(checked, 1500);
}

// The path bodies driven fast, lap after lap through every switch: the
// target stays inside the path, a lap never picks the type just left, and
// the eel stays on the path but for the step after a switch.
TEST_F(Aquarium, EelPathsDrivenThroughEverySwitch) {
    build();
    Museum_Fish_Prv_data* f = lone(26);
    // Starting on the junction puts the eel on its path from the first step, so unlike the test
    // above nothing has to be waited for.
    f->position = unagi_rail_pos[0];
    mfish_proc process = f->process;
    s16 type = f->work_s6, s3 = f->work_s3;
    s32 lap_ends = 0, switches = 0;
    bool off_rail = false;
    for (s32 n = 0; n < 20000; n++) {
        // Set again at each step because the process may change the speed. The fixed 2.5 is also
        // the bound used for the distance from the path.
        f->speed = 2.5f;
        // Runs the path code alone, without the room's move, so that 20000 steps cover many laps
        // and no other fish can disturb the eel.
        f->process(f, play());
        s32 count = 0;
        const xyz_t* path = mfish_unagi_path(f, &count);
        ASSERT_GE(f->work_s4, 0);
        ASSERT_LT(f->work_s4, count) << "step " << n;
        if (f->process != process) {
            switches++;
            off_rail = true;
        } else if (f->work_s3 == 0 && s3 != 0 &&
                   ((process == mfish_unagi_rail_move && s3 == count - 1) ||
                    (process == mfish_unagi_rail_move_reverse && s3 == 1))) {
            EXPECT_NE(f->work_s6, type) << "a lap never picks the type just left";
            lap_ends++;
            off_rail = true;
        }
        process = f->process;
        type = f->work_s6;
        s3 = f->work_s3;
        f32 best = 1e9f;
        for (s32 i = 0; i + 1 < count; i++) best = std::fmin(best, segment_distance(f->position, path[i], path[i + 1]));
        best = std::fmin(best, segment_distance(f->position, path[count - 1], path[0]));
        if (!off_rail) {
            EXPECT_LE(best, 2.5f + 1e-3f) << "step " << n;
        }
        if (best < 1e-3f) off_rail = false;
    }
    EXPECT_GT(lap_ends, 20);
    EXPECT_GT(switches, 20);
}

// ---- crayfish -----------------------------------------------------------------------------

TEST_F(Aquarium, CrayfishAtEachWall) {
    build();
    Museum_Fish_Prv_data* f = lone(32);
    const struct {
        s16 flags;
        s16 wall;
        s16 yaw, target, bob;
        mfish_proc process;
        s16 aim;
    } cases[] = {
        // Facing away from the wall: a new speed, and the wall behind it.
        {MFISH_FLAG_WALL_PX, 0x4000, static_cast<s16>(0xC000), static_cast<s16>(0xC000), 0,
         mfish_zarigani_normal_process, static_cast<s16>(0x4000 + 0x7FFF)},
        // Head on: rears up, turned a quarter from the wall (the side by an exact match).
        {MFISH_FLAG_WALL_PX, 0x4000, 0x4000, 0x4000, 0, mfish_zarigani_stand_process, 0},
        {MFISH_FLAG_WALL_PX, 0x4000, 0x4000, 0x4000, 0x4000, mfish_zarigani_stand_process,
         static_cast<s16>(0x8000)},
        {MFISH_FLAG_WALL_NZ, static_cast<s16>(0x8000), static_cast<s16>(0x8000), static_cast<s16>(0x8000), 0,
         mfish_zarigani_stand_process, 0x4000},
        // Aiming past 35 degrees of the wall: turns 95 degrees off it.
        {MFISH_FLAG_WALL_PX, 0x4000, 0x4000, 0x4000 + 7000, 0, mfish_zarigani_normal_process,
         static_cast<s16>(0x4000 + 17294)},
        {MFISH_FLAG_WALL_PX, 0x4000, 0x4000, 0x4000 + 6300, 0, mfish_zarigani_stand_process,
         static_cast<s16>(0x8000)},
        // The far wall: never rears, turns 95 degrees.
        {MFISH_FLAG_WALL_PZ, 0, 0, 0, 0, mfish_zarigani_normal_process, -17294},
        {MFISH_FLAG_WALL_PZ, 0, 0, 10, 0, mfish_zarigani_normal_process, 17294},
        {MFISH_FLAG_WALL_PZ, 0, 0, 1, 0, mfish_zarigani_normal_process, 17294},
    };
    for (const auto& k : cases) {
        // Set back for each row, since a row in which the crayfish rears up leaves another process
        // behind.
        f->process = mfish_zarigani_normal_process;
        f->flags = static_cast<s16>(MFISH_FLAG_SHOWN | k.flags);
        f->wall_angle = k.wall;
        f->angle.y = k.yaw;
        f->target_yaw = k.target;
        f->timer = 100;
        f->bob_phase = k.bob;
        mfish_zarigani_normal_process(f, play());
        EXPECT_EQ(f->process, k.process) << std::hex << k.flags << " yaw " << k.yaw << " target " << k.target;
        // An aim of 0 in a rearing row stands for a quarter turn below the wall angle, 0x4000 -
        // 0x4000. The rows also show the limit of 35 degrees, about 6371 units: a target 6300 off
        // the wall still rears up, one 7000 off turns away by 17294, which is 95 degrees.
        if (k.process == mfish_zarigani_stand_process && k.aim == 0) {
            EXPECT_EQ(f->target_yaw, static_cast<s16>(k.wall - 0x4000));
        } else {
            EXPECT_EQ(f->target_yaw, k.aim) << std::hex << k.flags << " yaw " << k.yaw << " target " << k.target;
        }
    }
}

TEST_F(Aquarium, CrayfishWallSpeedPickMayStandOrBack) {
    build();
    Museum_Fish_Prv_data* f = lone(32);
    s32 still = 0, back = 0, on = 0;
    for (u32 seed = 1; seed < 600; seed++) {
        sqrand(seed * 2654435761u);
        f->process = mfish_zarigani_normal_process;
        f->flags = static_cast<s16>(MFISH_FLAG_SHOWN | MFISH_FLAG_WALL_PX);
        f->wall_angle = 0x4000;
        // The crayfish faces straight away from the +x wall, the one position in which the wall
        // makes it pick a new speed and not rear up or turn.
        f->angle.y = f->target_yaw = static_cast<s16>(0xC000);
        f->timer = 100;
        mfish_zarigani_normal_process(f, play());
        // An exact zero is a result of its own: about one pick in three stands still. A draw from
        // a continuous range would hardly ever hit it.
        if (f->target_speed == 0.0f) {
            still++;
        } else if (f->target_speed < 0.0f) {
            back++;
        } else {
            on++;
        }
        EXPECT_GE(f->target_speed, -0.05f);
        EXPECT_LE(f->target_speed, 0.1f);
    }
    // Out of 599 seeds the share may miss a third by 0.07, so between 158 and 241 of them have to
    // stand still.
    EXPECT_NEAR(still / 599.0f, 1.0f / 3.0f, 0.07f);
    EXPECT_GT(back, 0);
    EXPECT_GT(on, 0);
}

TEST_F(Aquarium, CrayfishTurnsOnTheSpot) {
    build();
    Museum_Fish_Prv_data* f = lone(32);
    const struct {
        s16 left, phase;
        bool steps;
    } cases[] = {{4000, 0, false}, {4000, -100, false}, {4000, 100, true}, {1000, 0, true}, {-4000, -1, false}};
    // The angle still to turn decides: with 1000 left, about 5 degrees, the crayfish walks on, and
    // with 4000 left, about 22 degrees, it steps only while the phase is above zero. Phase 0
    // itself does not count as a step.
    for (const auto& k : cases) {
        f->process = mfish_zarigani_normal_process;
        f->flags = MFISH_FLAG_SHOWN;
        f->angle.y = 0;
        f->target_yaw = k.left;
        f->bob_phase = k.phase;
        // There has to be some speed, or the crayfish would stay in place in each row and the
        // check would prove nothing.
        f->speed = 0.1f;
        f->timer = 100;
        f->position = {220.0f, 50.0f, 460.0f};
        mfish_zarigani_normal_process(f, play());
        const bool moved = f->position.x != 220.0f || f->position.z != 460.0f;
        EXPECT_EQ(moved, k.steps) << k.left << " phase " << k.phase;
    }
}

// ---- jellyfish, octopus, seahorse --------------------------------------------------------

TEST_F(Aquarium, JellyfishHasNoSkeletonAndTiltsAtFloorAndCeiling) {
    build();
    Museum_Fish_Prv_data* f = lone(35);
    // Both pointers have to be null, because drawing and animating must be able to tell that this
    // fish has no skeleton to play.
    EXPECT_EQ(f->keyframe.skeleton_info.skeleton, nullptr);
    EXPECT_EQ(f->keyframe.skeleton_data, nullptr);
    const f32 m = f->init.body_length;
    const struct {
        f32 y;
        s16 aim_before, aim;
    } cases[] = {{40.0f, 10000, -5461}, {40.0f, -10000, -5461}, {105.0f, 100, 21845}, {105.0f, -100, -21845},
                 {105.0f, 0, -21845}};
    for (const auto& k : cases) {
        f->position = {320.0f, k.y, 20.0f};
        f->target_pitch = k.aim_before;
        f->process = mfish_kurage_normal;
        f->flags = MFISH_FLAG_SHOWN;
        f->timer = 100;
        mfish_kurage_mv(f, play());
        // At the floor the aim is 30 degrees up whatever it was before. At the ceiling it is 120
        // degrees, which keeps the sign of the old aim, and an old aim of 0 takes the negative
        // side.
        EXPECT_EQ(f->target_pitch, k.aim) << k.y << " " << k.aim_before;
        EXPECT_GE(f->position.y, 55.0f + m - 1e-3f);
    }
}

TEST_F(Aquarium, JellyfishNewTiltNeverCrossesUpsideDown) {
    build();
    Museum_Fish_Prv_data* f = lone(35);
    s32 held = 0;
    for (s16 pitch : {static_cast<s16>(20000), static_cast<s16>(30000), static_cast<s16>(-20000),
                      static_cast<s16>(-30000), static_cast<s16>(1000)}) {
        for (u32 seed = 1; seed < 80; seed++) {
            sqrand(seed * 2654435761u);
            f->angle.x = pitch;
            f->timer = -1;
            f->flags = MFISH_FLAG_SHOWN;
            f->pushed = 0.0f;
            mfish_kurage_normal(f, play());
            const s16 flip = static_cast<s16>(pitch + 0x7FFF);
            if (pitch > 0x4000) {
                // Never below the point half a turn away: held just short of it.
                EXPECT_GE(f->target_pitch, static_cast<s16>(pitch + 0x7FFE)) << pitch;
                held += f->target_pitch == static_cast<s16>(pitch + 0x7FFE) ? 1 : 0;
            } else if (pitch < -0x4000) {
                // The same limit mirrored: for -20000 the bound wraps to 12770, and the target may
                // not lie above it.
                EXPECT_LE(f->target_pitch, static_cast<s16>(pitch - 0x7FFE)) << pitch;
                held += f->target_pitch == static_cast<s16>(pitch - 0x7FFE) ? 1 : 0;
            } else {
                EXPECT_LE(std::abs(f->target_pitch), 21845);
            }
            (void)flip;
        }
    }
    // At least one draw has to land exactly on the bound. Otherwise the limits could hold by luck
    // without the clamp ever having acted.
    EXPECT_GT(held, 0);
}

TEST_F(Aquarium, OctopusDrawsAndCollidesAtItsPot) {
    build();
    Museum_Fish_Prv_data* f = lone(45);
    // Far from the pot and too low, so the move has to pull the height to 58, and the collision
    // point can be told apart from the octopus's own position.
    f->position = {300.0f, 10.0f, 0.0f};
    mfish_tako_mv(f, play());
    EXPECT_FLOAT_EQ(f->position.y, 58.0f);
    EXPECT_FLOAT_EQ(f->check_pos.x, takotubo_pos.x);
    EXPECT_FLOAT_EQ(f->check_pos.y, takotubo_pos.y);
    EXPECT_FLOAT_EQ(f->check_pos.z, takotubo_pos.z);
    // Puts a different translation into the current matrix first. If the draw did not set its own,
    // the origin read back below would be (1, 2, 3).
    Matrix_translate(1.0f, 2.0f, 3.0f, 0);
    mfish_tako_dw(f, play());
    xyz_t at{};
    Matrix_Position_Zero(&at);
    EXPECT_FLOAT_EQ(at.x, takotubo_pos.x);
    EXPECT_FLOAT_EQ(at.y, takotubo_pos.y);
    EXPECT_FLOAT_EQ(at.z, takotubo_pos.z);
}

TEST_F(Aquarium, SeahorseTargetStaysInItsBox) {
    show(46, 1);
    build();
    Museum_Fish_Prv_data* f = fish(46);
    const xyz_t h = mfish_tatu_init_pos;
    EXPECT_FLOAT_EQ(f->position.x, h.x);
    s32 moves = 0;
    // For this fish the field holds the point it is swimming to, not an offset for drawing, which
    // is why it is compared with the box round the starting place.
    xyz_t last = f->draw_offset;
    for (s32 n = 0; n < 6000; n++) {
        // Each third frame the timer is forced to 0 so that a new target is drawn far more often
        // than in play. The frames between run the fish's own timer.
        f->timer = static_cast<s16>(n % 3 == 0 ? 0 : f->timer);
        frame();
        const xyz_t& t = f->draw_offset;
        ASSERT_GE(t.x, h.x - 40.0f);
        ASSERT_LE(t.x, h.x + 40.0f);
        ASSERT_GE(t.y, h.y - 10.0f);
        ASSERT_LE(t.y, h.y + 10.0f);
        ASSERT_GE(t.z, h.z - 7.5f);
        ASSERT_LE(t.z, h.z + 7.5f);
        if (t.x != last.x) moves++;
        last = t;
    }
    EXPECT_GT(moves, 500);
}

// ---- squid, flatfish, puffer ------------------------------------------------------------

TEST_F(Aquarium, SquidSideWallTurns) {
    build();
    Museum_Fish_Prv_data* f = lone(42);
    const f32 half = 0.5f * f->init.wall_margin;  // negative margin: thresholds move out
    const struct {
        f32 wd[4];
        s16 yaw, target;
        s16 aim;        // expected target (exact) or, with eased, the way it moved
        bool eased;
        s32 redrawn;    // 0 none, 1 R, 2 L
    } cases[] = {
        {{5.0f, 300.0f, 50.0f, 10.0f}, 0x1000, 0x1000, 0, true, 0},                                       // -x wall, target +x half
        {{5.0f, 300.0f, 50.0f, 10.0f}, static_cast<s16>(0xC000), static_cast<s16>(0xC000), 0, false, 1},  // into -x
        {{5.0f, 300.0f, 10.0f, 50.0f}, static_cast<s16>(0xC000), static_cast<s16>(0xC000), 0, false, 1},
        {{300.0f, 5.0f, 50.0f, 10.0f}, 0x4000, 0x4000, 0, false, 2},                                        // into +x
        {{300.0f, 5.0f, 50.0f, 10.0f}, static_cast<s16>(0xE000), static_cast<s16>(0xE000), 0, true, 0},
    };
    for (const auto& k : cases) {
        // 15 is a marker in both fields: a value that is still 15 was left alone, and one that
        // differs was drawn again by this turn.
        f->work_f[0] = f->work_f[1] = 15.0f;
        for (s32 i = 0; i < 4; i++) f->wall_dist[i] = k.wd[i];
        f->angle.y = k.yaw;
        f->target_yaw = k.target;
        f->flags = MFISH_FLAG_SHOWN;
        f->speed = 1.0f;
        sqrand(3);
        mfish_ika_turn(f, play());
        // Read after the call, because the new target is counted from the heading the turn leaves
        // behind.
        const s16 yaw = f->angle.y;
        if (k.eased) {
            EXPECT_NE(f->target_yaw, k.target);
            EXPECT_EQ(f->work_f[0], 15.0f);
            EXPECT_EQ(f->work_f[1], 15.0f);
        } else if (k.redrawn == 1) {
            // The squid turns to the side with more room. Heading into the -x wall at 0xC000 with
            // 50 against 10, it adds 0xC000 and ends at 0x8000, which is -z; with the distances
            // swapped it adds 0x4000 and ends at 0, which is +z.
            const s16 turn = static_cast<s16>(k.wd[2] > k.wd[3] ? 0xC000 : 0x4000);
            EXPECT_EQ(f->target_yaw, static_cast<s16>(yaw + turn));
            EXPECT_GE(f->work_f[1], 15.0f);
            EXPECT_LE(f->work_f[1], 75.0f);
            EXPECT_NE(f->work_f[1], 15.0f);
        } else {
            // The quarter turns are swapped here because the squid faces the other way: from
            // 0x4000, adding 0x4000 again gives 0x8000 and so the same roomier side.
            const s16 turn = static_cast<s16>(k.wd[2] > k.wd[3] ? 0x4000 : 0xC000);
            EXPECT_EQ(f->target_yaw, static_cast<s16>(yaw + turn));
            EXPECT_NE(f->work_f[0], 15.0f);
        }
        EXPECT_EQ(f->bend, 0);
        (void)half;
    }
}

TEST_F(Aquarium, WeedPushesTowardPlusZ) {
    build();
    Museum_Fish_Prv_data* f = lone(42);
    const struct {
        s16 target;
        s16 after;
    } cases[] = {{static_cast<s16>(0x8000), static_cast<s16>(0x8000 + 273)},
                 {0x7000, 0x7000 - 273},
                 {0x1000, 0x1000}};
    for (const auto& k : cases) {
        // The walls are set far off, so the weed is the one thing left that can turn the squid.
        for (s32 i = 0; i < 4; i++) f->wall_dist[i] = 100.0f;
        f->flags = static_cast<s16>(MFISH_FLAG_SHOWN | MFISH_FLAG_KUSA);
        f->target_yaw = k.target;
        f->position = {300.0f, 80.0f, 10.0f};
        mfish_ika_turn(f, play());
        EXPECT_FLOAT_EQ(f->position.z, 10.05f);
        // 273 units are 1.5 degrees, and each call turns the target by that much towards yaw 0 the
        // short way round: 0x8000 goes up through the wrap, 0x7000 goes down, and 0x1000 is close
        // enough to stay.
        EXPECT_EQ(f->target_yaw, k.after);
    }
}

TEST_F(Aquarium, FlatfishTakesNoCurrent) {
    show(41, 1);
    build();
    Museum_Fish_Prv_data* f = fish(41);
    f->process = mfish_hirame_wait_process;
    f->timer = 1000;
    f->speed = 0.0f;
    // The current is made large so that even one frame of it would show: x would go from 300 to
    // 303.
    f->flow = {3.0f, 3.0f, 3.0f};
    f->position = {300.0f, 55.0f, 10.0f};
    mfish_hirame_mv(f, play());
    EXPECT_FLOAT_EQ(f->position.x, 300.0f);
    EXPECT_FLOAT_EQ(f->position.z, 10.0f);
}

TEST_F(Aquarium, PufferPuffsWhenTouchedByItsThreeFish) {
    // The fish that do the touching have to be shown as well, since the puffer is handed their
    // records from the built room.
    for (s32 i : {40, 43, 31, 22, 37}) show(i, 1);
    build();
    Museum_Fish_Prv_data* f = fish(40);
    const struct {
        s32 by;
        s16 count_before;
        bool puffs;
    } cases[] = {{43, 0, true}, {31, 0, true}, {22, 0, true}, {37, 0, false}, {43, 60, false}};
    for (const auto& k : cases) {
        f->flags = static_cast<s16>(MFISH_FLAG_SHOWN | MFISH_FLAG_TOUCH);
        // The touch flag alone does not decide. The puffer looks at which fish touched it, so both
        // have to be set for each row.
        f->avoid_target = fish(k.by);
        f->work_s4 = k.count_before;
        f->timer = f->timer_max = 300;
        mfish_hari_mv(f, play());
        if (k.puffs) {
            EXPECT_GE(f->work_s4, 149) << k.by;
            EXPECT_LE(f->work_s4, 198) << k.by;
            EXPECT_LE(f->timer_max, 30) << "the timer cut to a tenth";
        } else {
            // While it is puffed up another touch does not start the time again: 60 just goes on
            // to 59. A touch by fish 37 leaves it at 0.
            EXPECT_EQ(f->work_s4, k.count_before > 0 ? k.count_before - 1 : 0) << k.by;
        }
    }
    // Puffed up, a new leg aims 30% faster on the same draw and its timer
    // is cut to a tenth.
    for (u32 seed = 1; seed < 20; seed++) {
        sqrand(seed * 2654435761u);
        // Draws the speed a leg would get without the puff. The seed is then set again below so
        // that the process draws the same number, which works because the speed is the first thing
        // it draws.
        const f32 plain = f->init.speed_min + Rnd_EX_f(f->init.speed_range);
        f->flags = MFISH_FLAG_SHOWN;
        for (s32 i = 0; i < 4; i++) f->wall_dist[i] = 100.0f;
        f->work_s4 = 100;
        f->timer = -1;
        sqrand(seed * 2654435761u);
        f->process(f, play());
        EXPECT_NEAR(f->target_speed, 1.3f * plain, 1e-5f);
        EXPECT_EQ(f->timer, 0);
    }
}

// ---- frog and pads ------------------------------------------------------------------------

class AquariumFrog : public Aquarium {
protected:
    // The order counts: the frog is marked as shown and the fake skeleton put into the table
    // before build(), which reads both. The second animation is set afterwards, on the record the
    // construction has filled in.
    Museum_Fish_Prv_data* frog() {
        show(33, 1);
        skeletons(fake);
        build();
        Museum_Fish_Prv_data* f = fish(33);
        f->keyframe.animation_data2 = &fake.animation;
        return f;
    }
    // A member and not a local, because the table and the frog's record hold pointers into it
    // until the test has been torn down.
    aquarium_rig::FakeSkeleton fake{4};
};

TEST_F(AquariumFrog, ConstructPlacesFrogAndPads) {
    Museum_Fish_Prv_data* f = frog();
    EXPECT_FLOAT_EQ(f->position.x, 453.9f);
    EXPECT_FLOAT_EQ(f->position.y, 116.0f);
    EXPECT_FLOAT_EQ(f->position.z, 250.4f);
    EXPECT_EQ(f->angle.y, 0x6000);
    EXPECT_GE(f->count, 1);
    EXPECT_LE(f->count, 8);
    // The frog works on the room's own pads through this pointer, so what it does to them can be
    // read from the actor.
    EXPECT_EQ(f->lily_pad, &aq->hasu);
    EXPECT_FLOAT_EQ(hasu_pos.x, 420.0f);
    EXPECT_FLOAT_EQ(hasu_pos.z, 220.0f);
}

TEST_F(AquariumFrog, RippleFramesFollowTheCountersOrder) {
    Museum_Fish_Prv_data* f = frog();
    f->keyframe.skeleton_data = nullptr;  // no croak of its own: the first counter is started by hand
    // The draws decide whether the next counter starts: 0.0 lies under 0.6 and lets it, 0.7 does
    // not. In the last row the second draw fails, and the 0.0 after it starts nothing either, so
    // only the first two ripples are left.
    const struct {
        f32 second, third;  // the 0.6 draws
        std::vector<std::pair<u32, s16>> ripples;
    } cases[] = {
        {0.0f, 0.0f, {{13, 60}, {23, 60}, {34, 10}, {44, 10}, {46, 35}, {56, 35}}},
        {0.0f, 0.7f, {{13, 60}, {23, 60}, {34, 10}, {44, 10}}},
        {0.7f, 0.0f, {{13, 60}, {23, 60}}},
    };
    for (const auto& k : cases) {
        made.clear();
        f->target_pitch = 1;  // the croak frame
        f->target_yaw = f->work_s0 = 0;
        scripted_rand::Script s({k.second, k.third});
        for (u32 n = 0; n < 80; n++) {
            // The frog's move is called directly and not through frame(), so the number that the
            // recorder stamps on each effect has to be advanced by hand.
            aquarium_rig::frame_now = n;
            mfish_kaeru_mv(f, play());
        }
        // An assertion that ends the test here, because the loop below indexes the expected list
        // by the number of ripples recorded.
        ASSERT_EQ(made.size(), k.ripples.size());
        for (size_t i = 0; i < made.size(); i++) {
            EXPECT_EQ(made[i].frame, k.ripples[i].first) << i;
            EXPECT_EQ(made[i].arg1, k.ripples[i].second) << i;
            EXPECT_EQ(made[i].arg0, 6);
            EXPECT_EQ(made[i].kind, 69);
            EXPECT_FLOAT_EQ(made[i].pos.y, 115.0f);
        }
        // The frog may take no more draws than the two scripted ones; a third would mean that a
        // counter had rolled again.
        EXPECT_FALSE(s.overran());
    }
    // The pad kicks: joint 9's pad first.
    EXPECT_FLOAT_EQ(made[0].pos.x, 420.0f - 33.6f);
    EXPECT_FLOAT_EQ(made[0].pos.z, 220.0f - 30.6f);
}

TEST_F(AquariumFrog, CroakLoopsCroakOnceEach) {
    Museum_Fish_Prv_data* f = frog();
    for (s32 loops = 1; loops <= 8; loops++) {
        f->work_s3 = 0;
        f->count = 1;
        f->target_pitch = f->target_yaw = f->work_s0 = 0;
        // The animation starts over for each number of loops, so the frog is at the same frame
        // whenever the scripted draw is taken.
        cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(&f->keyframe.skeleton_info, &fake.animation, nullptr,
                                                                0.5f, 0.0f);
        // The middle of one of eight equal slices, so that rounding cannot tip it into the next: 3
        // loops give 2.5 / 8 = 0.3125, and 0.3125 * 8 = 2.5 falls in the third slice.
        std::vector<f32> draws = {(loops - 1 + 0.5f) / 8.0f};
        // Later draws get 0.99, high enough to fail the 0.6 roll for further ripple counters.
        draws.resize(200, 0.99f);
        scripted_rand::Script s(draws);
        s32 croaks = 0;
        bool croaked = false;
        for (s32 n = 0; n < 200; n++) {
            mfish_kaeru_mv(f, play());
            if (f->work_s3 == 1) croaked = true;
            // The counter passes through 2 once for each croak, so counting that value counts the
            // croaks.
            if (f->target_pitch == 2) croaks++;
            // The state is 0 before the first croak too, so the loop may only stop once a croak
            // has been seen. The 200 frames end it if the frog never gets back to idle.
            if (croaked && f->work_s3 == 0) break;
        }
        EXPECT_TRUE(croaked);
        EXPECT_EQ(f->work_s3, 0) << "back to idle";
        EXPECT_EQ(croaks, loops);
    }
}

TEST_F(AquariumFrog, PadsBobAfterACroakAndTheFrogFollowsPadNine) {
    Museum_Fish_Prv_data* f = frog();
    f->target_pitch = 14;
    mfish_kaeru_mv(f, play());
    EXPECT_FLOAT_EQ(aq->hasu.pad_amp[2], 30.0f) << "kicked after the frame's easing";
    EXPECT_EQ(aq->hasu.pad_phase[2], static_cast<s16>(0x8000));
    mfish_kaeru_mv(f, play());
    // The first easing comes one frame after the kick: the swing drops by 0.5 and the phase moves
    // on by 910 units, which is 5 degrees.
    EXPECT_FLOAT_EQ(aq->hasu.pad_amp[2], 29.5f);
    EXPECT_EQ(aq->hasu.pad_phase[2], static_cast<s16>(0x8000 + 910));
    // Pad 0 has to stay still, which shows that the kick reached the one pad and not the whole
    // set.
    EXPECT_FLOAT_EQ(aq->hasu.pad_amp[0], 0.0f);
}

TEST_F(Aquarium, PadsWithoutTheFrogPlayButNeverBob) {
    // A pad skeleton of ten joints with a four-frame animation.
    cKF_Skeleton_R saved_s = cKF_bs_r_obj_museum5_hasu;
    // Both objects are shared by the whole program and are edited below, so copies are kept and
    // put back at the end for the tests that follow.
    cKF_Animation_R saved_a = cKF_ba_r_obj_museum5_hasu;
    cKF_bs_r_obj_museum5_hasu.num_joints = MFISH_HASU_JOINTS;
    cKF_bs_r_obj_museum5_hasu.num_dl_joints = MFISH_HASU_DRAWN;
    cKF_ba_r_obj_museum5_hasu.frames = 4;
    show(33, 0);
    build();
    // Without the frog nothing kicks the pads, which is why their swing has to stay at exactly 0
    // while their animation still plays.
    EXPECT_EQ(fish(33)->lily_pad, nullptr);
    EXPECT_TRUE(aq->hasu.ready);
    f32 last = aq->hasu.skeleton_info.frame_ctrl.current;
    s32 moved = 0;
    for (s32 n = 0; n < 100; n++) {
        frame();
        for (f32 a : aq->hasu.pad_amp) ASSERT_EQ(a, 0.0f);
        moved += aq->hasu.skeleton_info.frame_ctrl.current != last ? 1 : 0;
        last = aq->hasu.skeleton_info.frame_ctrl.current;
    }
    // The frame position has to change on more than 90 of the 100 frames, which leaves a little
    // room for frames on which it does not move.
    EXPECT_GT(moved, 90) << "the actor plays the pads";
    // A pad skeleton beyond the record's tables stays unbuilt.
    cKF_bs_r_obj_museum5_hasu.num_joints = MFISH_HASU_JOINTS + 1;
    mfish_hasu_ct(&aq->hasu);
    EXPECT_FALSE(aq->hasu.ready);
    cKF_bs_r_obj_museum5_hasu = saved_s;
    cKF_ba_r_obj_museum5_hasu = saved_a;
}
