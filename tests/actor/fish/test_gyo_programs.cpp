// The fish programs with the float's record: the notice cone by rod column,
// the landing scare, the settle timer, the nibbles, the bite window at its
// last frame, a pull during the nibbles, the junk rule, the catch taken or
// let go, the flight from the player, and the sea fish's leash.
#include "fish_rig.h"
#include "services/m_lib.h"

#include "scripted_rand.h"

#include <cmath>
#include <vector>

s32 mFI_Wpos2UtNum(s32* ut_x, s32* ut_z, xyz_t wpos);

using namespace fish_rig;

namespace {

// The river program's numbers. The sea program's are 4 higher, so the bare numbers in the sea
// cases below read as 4 = SWIM, 5 = WAIT, 6 = ESCAPE and 10 = COMEBACK.
enum : s32 { SWIM = 0, WAIT = 1, ESCAPE = 2, NEAR = 3, TOUCH = 4, BITE = 5, COMEBACK = 6 };

// Helpers around one current fish. settled() must come first, since float_at() and until() work on
// the fish it stores. A block takes one fish, so a test that loops over cases has to end the old
// fish before settling the next.
class FishLine : public FishTown {
protected:
    // A fish of the kind settled in block (1, 1), waiting and facing upstream.
    Gyoei_actor* settled(s32 kind) {
        fish = make_fish(kind, {820.0f, 0.0f, 820.0f});
        if (fish == nullptr) return nullptr;
        frame();  // the program's init
        fish->timer = 1000;
        return fish;
    }
    // The float at a distance and angle (degrees) off the fish's heading.
    void float_at(f32 degrees, f32 distance) {
        // A full turn is 65536, so a degree is 182.04445: 90 degrees give 16384. The cast to s16
        // wraps a sum past 32767 round to the negative half, which is the same heading.
        const s16 a = static_cast<s16>(fish->actor.shape_info.rot.y + static_cast<s32>(degrees * 182.04445f));
        const xyz_t& p = fish->actor.world.position;
        uki->actor.world.position = {p.x + sin_s(a) * distance, p.y, p.z + cos_s(a) * distance};
        // A float at rest, with no splash and nothing left to settle. A case that needs other
        // values must set them after this call, as LandingScareAndSettleTimer does.
        uki->for_fish = aUKI_FOR_FISH_WAIT;
        uki->settle_timer = 0;
        uki->splashed = 0;
        uki->status = aUKI_STATUS_LANDED;
    }
    // Runs frames until the fish takes the action (or leaves); false when it
    // never does within the limit.
    bool until(s32 action, s32 limit) {
        // The frame runs before the check, so a limit of 1 asks for the action in the very next
        // frame. A fish that has left ends the loop at once with false.
        for (s32 i = 0; i < limit; i++) {
            frame();
            if (fish->exist != 1 || fish->action == action) return fish->exist == 1;
        }
        return false;
    }

    Gyoei_actor* fish = nullptr;
};

// The float is placed once and a single frame decides. Rows sit on both sides of a limit, such as
// 45 and 55 degrees around 50. The golden rod rows reuse an angle refused without it: 55 passes
// once the limit is 60, and 9 once it is 15.
TEST_F(FishLine, NoticeConeByRodColumn) {
    struct Case {
        const char* what;
        s32 kind;
        bool golden;
        f32 degrees;
        f32 distance;
        bool notices;
    };
    const Case cases[] = {
        {"column 3 inside 50 degrees", 0, false, 45.0f, 30.0f, true},
        {"column 3 outside 50 degrees", 0, false, 55.0f, 30.0f, false},
        {"golden rod: 60 degrees", 0, true, 55.0f, 30.0f, true},
        {"column 3 within 50 units", 0, false, 0.0f, 48.0f, true},
        {"column 3 beyond 50 units", 0, false, 0.0f, 52.0f, false},
        {"column 1 inside 7 degrees", 18, false, 5.0f, 20.0f, true},
        {"column 1 outside 7 degrees", 18, false, 9.0f, 20.0f, false},
        {"golden rod: 15 degrees", 18, true, 9.0f, 20.0f, true},
        {"column 4 behind the fish", 8, false, 170.0f, 30.0f, true},
        {"column 2 beyond 40 units", 2, false, 0.0f, 42.0f, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(settled(c.kind), nullptr) << c.what;
        golden_rod(c.golden);
        float_at(c.degrees, c.distance);
        frame();
        EXPECT_EQ(fish->action, c.notices ? NEAR : WAIT) << c.what;
        EXPECT_EQ((fish->gyo_flags & aGYO_FLAG_AT_FLOAT) != 0, c.notices) << c.what;
        // Frees the block; with this fish still in it the next settled() would get nullptr.
        aGYO_destruct(fish, play());
    }
}

// The splash rows keep the settle timer at 40, so the float cannot be noticed yet and an escape
// has to come from the splash. The last two rows drop the splash and differ in the timer alone: 1
// still hides the float, 0 shows it.
TEST_F(FishLine, LandingScareAndSettleTimer) {
    struct Case {
        const char* what;
        s32 kind;
        f32 distance;
        f32 degrees;
        u8 splashed;
        s16 settle;
        s32 action;
    };
    const Case cases[] = {
        {"small fish, landing within 17", 0, 16.5f, 90.0f, 1, 40, ESCAPE},
        {"small fish, landing at 18", 0, 18.0f, 90.0f, 1, 40, WAIT},
        {"larger fish, landing within 22", 2, 21.5f, 90.0f, 1, 40, ESCAPE},
        {"larger fish, landing at 23", 2, 23.0f, 90.0f, 1, 40, WAIT},
        {"settling float is ignored", 0, 20.0f, 0.0f, 0, 1, WAIT},
        {"settled float is noticed", 0, 20.0f, 0.0f, 0, 0, NEAR},
    };
    for (const Case& c : cases) {
        ASSERT_NE(settled(c.kind), nullptr) << c.what;
        float_at(c.degrees, c.distance);
        uki->splashed = c.splashed;
        uki->settle_timer = c.settle;
        frame();
        EXPECT_EQ(fish->action, c.action) << c.what;
        if (c.action == ESCAPE) {
            // The bearing from the fish to the float plus half a turn (0x8000), wrapped by the
            // cast. The allowance of 64 is about a third of a degree, since the bearing is
            // measured after the frame has run.
            const s16 away = static_cast<s16>(
                search_position_angleY(&fish->actor.world.position, &uki->actor.world.position) + 0x8000);
            EXPECT_LE(std::abs(static_cast<s16>(fish->actor.world.angle.y - away)), 64) << c.what;
        }
        aGYO_destruct(fish, play());
    }
}

// From the approach to the bite: up to five touches with pauses, then the
// decision; the junk rule with and without a free pocket.
struct Bite_case {
    const char* what;
    bool full_pockets;
    f32 junk_draw;
    s32 kind_on_line;
};

class FishBite : public FishLine, public ::testing::WithParamInterface<Bite_case> {};

TEST_P(FishBite, FiveTouchesThenTheBite) {
    const Bite_case& c = GetParam();
    pockets_full(c.full_pockets);
    ASSERT_NE(settled(0), nullptr);
    float_at(0.0f, 10.0f);
    ASSERT_TRUE(until(NEAR, 1));
    ASSERT_TRUE(until(TOUCH, 1));
    EXPECT_EQ(uki->fish_state, aUKI_FISH_NIBBLE);
    EXPECT_EQ(uki->fish_actor, &fish->actor);
    EXPECT_EQ(uki->fish_kind, 0);
    uki->for_fish = aUKI_FOR_FISH_TOUCHED;
    // One draw for each of the five decisions, then one for junk if a pocket is free. Comparing
    // the number drawn with the list's length at the end shows that full pockets skip the junk
    // draw: five draws against six.
    std::vector<f32> draws(5, 0.9f);  // never the early decision
    if (!c.full_pockets) draws.push_back(c.junk_draw);
    {
        scripted_rand::Script script(draws);
        s32 touches = 0;
        for (s32 i = 0; i < 2000 && fish->action == TOUCH; i++) {
            // Cleared before the frame so that the sum counts new touches and not one left
            // standing.
            uki->touched = 0;
            frame();
            touches += uki->touched;
        }
        EXPECT_EQ(fish->action, BITE) << c.what;
        EXPECT_EQ(touches, 4) << c.what << ": the fifth time it decides";
        EXPECT_EQ(script.draws(), static_cast<int>(draws.size())) << c.what;
    }
    EXPECT_EQ(uki->fish_state, aUKI_FISH_BITTEN);
    EXPECT_EQ(fish->type, c.kind_on_line) << c.what;
    EXPECT_EQ(uki->fish_kind, c.kind_on_line) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Junk, FishBite,
                         ::testing::Values(Bite_case{"a free pocket, no junk", false, 0.9f, 0},
                                           Bite_case{"a free pocket, junk", false, 0.01f, 49},
                                           Bite_case{"full pockets never junk", true, 0.0f, 0}));

class FishWindow : public FishLine {
protected:
    // A sea block (1, 1) with land on its west side within reach of the
    // shore probes.
    void sea() {
        field->kind(1, 1, 0x800);
        field->fill(16, 16, 31, 31, terrain_test::flat(24, 0));
        // The land must be laid after the water, as it overwrites columns 16 to 18. Its edge is at
        // 19 * 40 = 760, 60 from a fish at x 820.
        field->fill(16, 16, 18, 31, terrain_test::flat(7, 0));
    }
    void river() {
        field->kind(1, 1, 0x80);
        field->fill(16, 16, 31, 31, terrain_test::flat(kRiverWater, 0));
    }
    // A fish of the kind biting the float; the sea program numbers its
    // actions 4 higher.
    void biting(s32 kind) {
        // For a sea fish NEAR 3 becomes 7, TOUCH becomes 8 and BITE becomes 9.
        const s32 shift = aGYO_prog_type[kind] == 1 ? 4 : 0;
        ASSERT_NE(settled(kind), nullptr);
        float_at(0.0f, 5.0f);
        ASSERT_TRUE(until(NEAR + shift, 1));
        ASSERT_TRUE(until(TOUCH + shift, 1));
        uki->for_fish = aUKI_FOR_FISH_TOUCHED;
        scripted_rand::Script script({0.1f, 0.9f});  // the early decision; no junk
        ASSERT_TRUE(until(BITE + shift, 1));
        // The float's own routine does not run here, so its answer to the bite is written by hand.
        uki->for_fish = aUKI_FOR_FISH_BITTEN;
    }
};

// The timer equals the window on the bite frame. For a window of 20, 19 frames leave the fish on
// the line and the 20th decides: a hook set just before it still counts, otherwise the fish is
// lost.
TEST_F(FishWindow, LastWindowFrameHooksTheNextLoses) {
    struct Case {
        const char* what;
        s32 kind;
        bool golden;
        s32 window;
    };
    const Case cases[] = {
        {"bite column 4", 0, false, 90},
        {"bite column 4, golden rod", 0, true, 120},
        {"bite column 1", 7, false, 20},
        {"bite column 1, golden rod", 7, true, 24},
        {"bite column 0 (a sea fish)", 38, false, 16},
        {"bite column 0, golden rod", 38, true, 22},
    };
    for (const Case& c : cases) {
        for (bool hook : {true, false}) {
            golden_rod(c.golden);
            if (c.kind == 38) sea();
            biting(c.kind);
            EXPECT_EQ(fish->timer, c.window) << c.what;
            frames(c.window - 1);
            ASSERT_EQ(fish->exist, 1) << c.what;
            // Counted as a difference: frame() moves the manager alone, so shadows from earlier
            // cases are still on the list.
            const s32 kage_before = listed(GYO_KAGE_PROFILE);
            if (hook) uki->for_fish = aUKI_FOR_FISH_LANDED;
            frame();
            if (hook) {
                EXPECT_EQ(fish->action, c.kind == 38 ? 10 : COMEBACK) << c.what;
                EXPECT_EQ(fish->exist, 1) << c.what;
            } else {
                EXPECT_EQ(fish->exist, 0) << c.what << ": the window ran out";
                EXPECT_EQ(uki->fish_state, aUKI_FISH_NONE) << c.what;
                EXPECT_EQ(listed(GYO_KAGE_PROFILE), kage_before + 1) << c.what;
            }
            if (fish->exist) aGYO_destruct(fish, play());
            river();
        }
    }
}

// No bite has happened yet, so a float on its way back cannot hook the fish. The fish ends in the
// same frame, lets go of the float and leaves a splash and an escaping shadow.
TEST_F(FishWindow, PullDuringTheNibblesSplashesTheFishOff) {
    ASSERT_NE(settled(0), nullptr);
    float_at(0.0f, 10.0f);
    ASSERT_TRUE(until(NEAR, 1));
    ASSERT_TRUE(until(TOUCH, 1));
    uki->status = aUKI_STATUS_COMEBACK;
    scripted_rand::Script script({0.9f});
    frame();
    EXPECT_EQ(fish->exist, 0);
    EXPECT_EQ(uki->fish_state, aUKI_FISH_NONE);
    EXPECT_EQ(effects_of(70, 0), 1) << "a splash";
    EXPECT_EQ(listed(GYO_KAGE_PROFILE), 1);
}

// Follows a hooked fish to both endings. The order of steps matters: the heading is stored in the
// frame after the hook, the model shows one frame later, and then the float reports the catch.
TEST_F(FishWindow, TakenAndLetGo) {
    for (bool let_go : {false, true}) {
        biting(0);
        uki->for_fish = aUKI_FOR_FISH_LANDED;
        player->shape_info.rot.y = 0x1234;
        frame();
        ASSERT_EQ(fish->action, COMEBACK);
        frame();
        EXPECT_EQ(fish->release_angle, 0x1234);
        frame();
        EXPECT_EQ(fish->draw_type, 1) << "drawn as the model";
        uki->for_fish = aUKI_FOR_FISH_CAUGHT;
        frame();
        EXPECT_NE(fish->gyo_flags & aGYO_FLAG_FLAPPING, 0);
        if (!let_go) {
            uki->for_fish = aUKI_FOR_FISH_PUTAWAY;
            uki->fish_scale = 0.5f;
            frame();
            EXPECT_NE(fish->gyo_flags & aGYO_FLAG_TAKEN, 0);
            EXPECT_FLOAT_EQ(fish->actor.scale.x, 0.005f);
            uki->for_fish = aUKI_FOR_FISH_IDLE;
            frame();
            EXPECT_EQ(fish->exist, 0);
            EXPECT_EQ(uki->fish_actor, nullptr);
        } else {
            // On release the manager's fish ends at once and resets the float's state itself. A
            // separate actor takes over: its argument is 0x2300 plus the kind, here 0, and the
            // float now points at it.
            uki->for_fish = aUKI_FOR_FISH_RELEASED;
            frame();
            EXPECT_EQ(fish->exist, 0);
            EXPECT_EQ(uki->for_fish, aUKI_FOR_FISH_IDLE);
            Actor* r = first_listed(GYO_RELEASE_PROFILE);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(uki->fish_actor, r);
            EXPECT_EQ(r->arg, 0x2300);
            EXPECT_EQ(r->home.angle.y, 0x1234) << "the heading it was hooked at";
        }
    }
}

TEST_F(FishWindow, JunkLeavesTheRealFishSwimmingAway) {
    struct Case {
        const char* what;
        bool sea;
        s32 junk;
        bool shadow;
    };
    const Case cases[] = {
        {"river: can", false, 49, true},
        {"river: tire", false, 51, true},
        {"sea: boot", true, 50, false},
        {"sea: tire", true, 51, true},
    };
    for (const Case& c : cases) {
        if (c.sea) sea();
        biting(c.sea ? 36 : 0);
        // Written over after the bite, so the junk needs no draw of its own. biting() has to run
        // with the real kind, since that picks the program and the shift.
        fish->type = c.junk;
        const s32 before = listed(GYO_KAGE_PROFILE);
        uki->for_fish = aUKI_FOR_FISH_LANDED;
        frames(2);
        EXPECT_EQ(fish->action, c.sea ? 10 : COMEBACK) << c.what;
        EXPECT_EQ(listed(GYO_KAGE_PROFILE), before + (c.shadow ? 1 : 0)) << c.what;
        EXPECT_EQ(fish->exist, 1) << c.what << ": the junk stays on the line";
        aGYO_destruct(fish, play());
        river();
    }
}

TEST_F(FishLine, SecondFishHeldOffWhileOneHoldsTheFloat) {
    field->fill(32, 16, 47, 31, terrain_test::flat(kRiverWater, 0));
    ASSERT_NE(settled(0), nullptr);
    Gyoei_actor* first = fish;
    float_at(0.0f, 10.0f);
    ASSERT_TRUE(until(NEAR, 1));
    // The sum comes to 660, unit 16 and so still in block (1, 1), where the first fish lives.
    Gyoei_actor* second = make_fish(0, {660.0f + 640.0f - 650.0f + 10.0f, 0.0f, 820.0f});
    ASSERT_EQ(second, nullptr) << "same block";
    second = make_fish(0, {1300.0f, 0.0f, 820.0f});
    ASSERT_NE(second, nullptr);
    frame();
    second->timer = 1000;
    // The float right in front of the second fish too.
    const s16 h = second->actor.shape_info.rot.y;
    // Steps back 10 from the float along the second fish's heading, so the float lies dead ahead
    // at a distance the first fish noticed. What holds the second one off is then the float
    // already having a fish.
    second->actor.world.position = {uki->actor.world.position.x - sin_s(h) * 10.0f, first->actor.world.position.y,
                                    uki->actor.world.position.z - cos_s(h) * 10.0f};
    frame();
    EXPECT_NE(second->gyo_flags & aGYO_FLAG_FLOAT_BUSY, 0);
    EXPECT_EQ(second->action, WAIT);
}

TEST_F(FishLine, FleesFromADashOrAToolHit) {
    struct Case {
        const char* what;
        s32 action;
        bool net;
        f32 distance;
        bool flees;
    };
    // Distance alone does not scare: the walk row is at 50 and the fish stays. The dash rows
    // straddle 110, the net rows 150.
    const Case cases[] = {
        {"dash within 110", 10, false, 109.0f, true},
        {"dash at 111", 10, false, 111.0f, false},
        {"walk within 110", 1, false, 50.0f, false},
        {"net stop within 150", 1, true, 149.0f, true},
        {"net stop at 151", 1, true, 151.0f, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(settled(0), nullptr) << c.what;
        mPlib_fake_main_index = c.action;
        insect_rig::player_fake.net_stopped = c.net;
        player->world.position = {fish->actor.world.position.x + c.distance, fish->actor.world.position.y,
                                  fish->actor.world.position.z};
        const s32 before = listed(GYO_KAGE_PROFILE);
        frame();
        EXPECT_EQ(fish->exist == 0, c.flees) << c.what;
        EXPECT_EQ(listed(GYO_KAGE_PROFILE), before + (c.flees ? 1 : 0)) << c.what;
        if (fish->exist) aGYO_destruct(fish, play());
        // Undone before the next settled(), which runs a frame: a dashing player still close by
        // could scare the new fish in its first one.
        mPlib_fake_main_index = 0;
        insect_rig::player_fake.net_stopped = false;
        player->world.position = {1000.0f, 0.0f, 1000.0f};
    }
}

TEST_F(FishLine, SeaFishInTheOpenSeaStays) {
    field->kind(1, 1, 0x800 | 0x400000);
    field->fill(16, 16, 31, 31, terrain_test::flat(24, 0));
    ASSERT_NE(settled(36), nullptr);
    EXPECT_EQ(fish->action, 5);
    // Dead ahead and near, yet five frames leave the fish waiting at the very same spot.
    float_at(0.0f, 10.0f);
    const xyz_t at = fish->actor.world.position;
    frames(5);
    EXPECT_EQ(fish->action, 5);
    EXPECT_FLOAT_EQ(fish->actor.world.position.x, at.x);
    EXPECT_FLOAT_EQ(fish->actor.world.position.z, at.z);
}

TEST_F(FishLine, SeaFishLeash) {
    struct Case {
        const char* what;
        u32 probe_height;  // ground offset of the unit 10 toward -z
        bool shore_near;   // a non-water unit within 80
        s16 heading;       // -1: not turned
    };
    const Case cases[] = {
        {"shallow water behind: back, toward +z", 1, true, 0},
        {"deep water near the shore: free", 0, true, -1},
        {"far from the shore: back, toward -z", 0, false, static_cast<s16>(0x8000)},
    };
    for (const Case& c : cases) {
        field->kind(1, 1, 0x800);
        // Refills the whole 64 x 64 unit field, which wipes the land strip and the shallow unit of
        // the case before.
        field->fill(0, 0, 63, 63, terrain_test::flat(24, 0));
        if (c.shore_near) field->fill(14, 16, 15, 31, terrain_test::flat(7, 0));
        ASSERT_NE(settled(36), nullptr) << c.what;
        fish->actor.world.position.x = 17 * 40.0f + 20.0f;
        fish->actor.last_world_pos = fish->actor.world.position;
        s32 ux = 0, uz = 0;
        // With z 820 the probe falls at 810, in unit 20 (800 to 840) like the fish itself. The
        // unit is worked out from the fish's real position in case it has drifted.
        const xyz_t probe = {fish->actor.world.position.x, 0.0f, fish->actor.world.position.z - 10.0f};
        mFI_Wpos2UtNum(&ux, &uz, probe);
        field->set(ux, uz, terrain_test::flat(24, c.probe_height));
        fish->actor.world.angle.y = 0x2000;
        fish->actor.shape_info.rot.y = 0x2000;
        fish->actor.speed = 0.0f;
        frame();
        if (c.heading == -1) {
            EXPECT_EQ(fish->action, 4) << c.what;
        } else {
            EXPECT_EQ(fish->action, 6) << c.what << ": turned, then the escape";
            EXPECT_EQ(fish->actor.shape_info.rot.y, c.heading) << c.what;
        }
        aGYO_destruct(fish, play());
    }
}

}  // namespace
