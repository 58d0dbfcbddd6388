// The ground actions on the rig: Wait, Walk, Run and Dash frame by frame
// against an independent float32 model of the stick, the turn, the speed and
// the stride (tools/walk_oracle.py), the thresholds that are met or missed by
// the last bit, the stride against walls, the dust, footprints and footsteps
// at the feet's frames, and the one-frame forced placement.
#include "player_rig.h"

#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "libcq/qrand.h"
#include "pi_test.h"
#include "services/m_controller.h"
#include "services/m_lib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace player_rig;

namespace {

// ---- a recorder of the effects and footsteps ---------------------------------------------
struct Made {
    // Three kinds are matched by number in the tests below: 44 is counted as a footprint, 68 as
    // dust and 96 as a ripple.
    s32 kind;
    xyz_t pos;
    s16 angle;
    s16 arg0;
};
// Kept at file scope because the effect hook and the two wrapped sound calls are plain functions
// with no fixture to reach. SetUp empties all three recorders, so no test sees another's entries.
std::vector<Made> made;
// The parameter list has to match effect_make_proc. The unnamed arguments are dropped; the angle
// is kept because the tests use it to tell which foot an effect came from.
void record_effect(s32 kind, xyz_t pos, s32, s16 angle, Game*, u16, s16 arg0, s16) {
    made.push_back({kind, pos, angle, arg0});
}
std::vector<u16> walk_labels;
std::vector<std::pair<u8, f32>> statuses;

}  // namespace

// The linker's symbol wrapping sends calls here, and what follows __wrap_ must be the callee's
// exact mangled name, hence extern "C" to stop it being mangled again. The 14 in it covers
// sAdo_PlyWalkSe; the next letter, t, is the mangled unsigned short and PK5xyz_t the pointer. If
// the wrapped function's parameters change, this name must change too, or calls are no longer
// caught.
extern "C" void __wrap__Z14sAdo_PlyWalkSetPK5xyz_t(u16 label, const xyz_t*) { walk_labels.push_back(label); }
// Built the same way: h is the unsigned char status and f the float level. Calls are stored in
// order, so back() is the latest one.
extern "C" void __wrap__Z22sAdo_PlayerStatusLevelhf(u8 status, f32 level) { statuses.push_back({status, level}); }

namespace {

// Puts a recording effect clip, a fixed camera and a centred stick on top of the rig. A test
// normally calls standing(), sets the stick or button, then steps with frame() and looks at the
// player and the recorders.
class PlayerGround : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        made.clear();
        walk_labels.clear();
        statuses.clear();
        // The clip is a plain member that nothing else initialises, so it is zeroed before the one
        // hook is filled in; otherwise its other fields would hold garbage.
        std::memset(&clip_, 0, sizeof(clip_));
        clip_.effect_make_proc = record_effect;
        // The global clip table now points into this fixture, so TearDown has to clear the entry
        // before the fixture is destroyed.
        CLIP(CLIP_EFFECT) = &clip_;
        play()->camera.angle_y = static_cast<s16>(0x8000);  // looking north, as the town's camera does
        common_data.floor_se_idx = 0xFF;                    // outdoors: no room floor
        stick(0.0f, 0);
    }
    void TearDown() override {
        CLIP(CLIP_EFFECT) = nullptr;
        stick(0.0f, 0);
        gamePT->mcon.angle = 0;
        Rig::TearDown();
    }

    // The stick at radius r and angle a (0 right, 0x4000 up).
    static void stick(f32 r, s16 a) {
        mCon& c = gamePT->mcon;
        c.magnitude = r;
        c.angle = a;
        // Angles are 16-bit with 32768 units to half a turn, so a * pi / 32768 gives radians:
        // 0x4000 is 16384, or pi / 2, which puts nearly all of r on y.
        c.x = r == 0.0f ? 0.0f : r * std::cos(a * 3.14159265f / 32768.0f);
        c.y = r == 0.0f ? 0.0f : r * std::sin(a * 3.14159265f / 32768.0f);
        // Keeps a non-zero magnitude from going with a centred x and y should both products round
        // to zero.
        if (r != 0.0f && c.x == 0.0f && c.y == 0.0f) c.y = r;
    }
    static void dash_button(bool held) {
        // Replaces the whole button word of the first pad, so any other held button is released as
        // well. 0x4000 is the B button.
        gamePT->pads[0].now.button = held ? 0x4000 : 0;
    }

    // Lets go of the stick and B first, so that nothing asks for a move while the new player
    // settles. It steps at most 8 frames and stops at the first one in Wait. The result can be
    // null, or a player not yet in Wait, so callers check it.
    Player_actor* standing() {
        stick(0.0f, 0);
        dash_button(false);
        Player_actor* p = make_player(0, {240.0f, 0.0f, 400.0f});
        for (s32 f = 0; f < 8 && p != nullptr && p->main_index != mPlayer_INDEX_WAIT; f++) frame(p);
        return p;
    }

    Effect_clip clip_;
};

struct Frame {
    // One frame of scripted input: stick radius, stick angle, and whether B is held (non-zero).
    f32 r;
    s16 angle;
    s32 dash;
};

// Takes the list by value and returns it extended, so calls nest into phases: repeat(repeat({}, a,
// 30), b, 25) is 30 frames of a followed by 25 of b.
std::vector<Frame> repeat(std::vector<Frame> v, Frame f, s32 n) {
    for (s32 i = 0; i < n; i++) v.push_back(f);
    return v;
}

// ---- against the oracle ------------------------------------------------------------------
TEST_F(PlayerGround, EveryFrameMatchesTheFloatModel) {
    // The scripts without B rely on the button being up at the start.
    ASSERT_TRUE(chkButton(0x4000) == 0);
    struct Script {
        const char* name;
        std::vector<Frame> frames;
    };
    const s16 up = 0x4000, down = static_cast<s16>(0xC000), right = 0;
    // The 0.72 and 0.73 scripts lie on either side of the point where Walk becomes Run.
    std::vector<Script> scripts = {
        {"full stick", repeat({}, {1.0f, up, 0}, 40)},
        {"0.72 walks", repeat({}, {0.72f, up, 0}, 40)},
        {"0.73 runs", repeat({}, {0.73f, up, 0}, 40)},
        {"with B", repeat({}, {1.0f, up, 1}, 40)},
        {"release", repeat(repeat({}, {1.0f, up, 0}, 30), {0.0f, up, 0}, 25)},
        {"reversal", repeat(repeat({}, {1.0f, up, 0}, 30), {1.0f, down, 0}, 40)},
        {"0.05", repeat({}, {0.05f, right, 0}, 30)},
        {"turning to the right", repeat(repeat({}, {1.0f, up, 0}, 20), {0.6f, right, 0}, 30)},
        {"dash reversed", repeat(repeat({}, {1.0f, up, 1}, 30), {1.0f, down, 1}, 5)},
    };
    for (const Script& s : scripts) {
        SCOPED_TRACE(s.name);
        std::vector<std::string> args;
        pi_test::ScratchDir dir;
        args.push_back(dir.file("walk.txt"));
        // The angle is passed unsigned, so the camera's 0x8000 goes out as 32768 and not -32768.
        args.push_back(std::to_string(static_cast<u16>(play()->camera.angle_y)));
        for (const Frame& f : s.frames) {
            char b[64];
            // Nine significant digits are enough to restore a 32-bit float exactly, so the model
            // works from the same bits as the game. Fewer could move an input such as 0.72f across
            // a threshold.
            std::snprintf(b, sizeof b, "%.9g,%d,%d", f.r, f.angle, f.dash);
            args.push_back(b);
        }
        ASSERT_EQ(pi_test::run_tool("walk_oracle.py", args), 0);
        std::ifstream in(args[0]);

        Player_actor* p = standing();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(p->main_index, mPlayer_INDEX_WAIT);
        // The model's arguments hold the output path, the camera angle and the frames, but no
        // starting direction, so the player is put at 0 here for each script.
        p->actor.world.angle.y = p->actor.shape_info.rot.y = 0;
        s32 n = 0;
        std::string line;
        for (const Frame& f : s.frames) {
            // Running out of model lines ends the comparison quietly; the check on n after the
            // loop catches output that is empty or too short.
            if (!std::getline(in, line)) break;
            SCOPED_TRACE(testing::Message() << "frame " << n);
            std::istringstream is(line);
            s32 action, facing;
            f32 speed, stride;
            is >> action >> speed >> stride >> facing;
            stick(f.r, f.angle);
            dash_button(f.dash != 0);
            frame(p);
            // Asserted, not expected: once the actions differ, every later frame would differ too
            // and bury the first mismatch.
            ASSERT_EQ(p->main_index, action);
            // For actions 11 and 13 only the action itself is compared. The script ends there,
            // before n is raised.
            if (action == 11 || action == 13) break;
            // Speeds are compared for exact equality, without a tolerance, so reordering the float
            // arithmetic in the game code can fail this test.
            ASSERT_EQ(p->actor.speed, speed);
            ASSERT_EQ(p->actor.world.angle.y, facing);
            ASSERT_EQ(p->actor.shape_info.rot.y, facing);
            // In Wait the animation speed is not compared with the model's stride.
            if (action != mPlayer_INDEX_WAIT) { ASSERT_EQ(p->body_skeleton.frame_ctrl.speed, stride); }
            n++;
        }
        EXPECT_GT(n, 4);
        dash_button(false);
        // The next script makes its own player, so this one has to go first.
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

// ---- the values the transitions turn on ------------------------------------------------------
TEST_F(PlayerGround, FullStickRunsButNeverDashesWithoutAButton) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    p->actor.world.angle.y = p->actor.shape_info.rot.y = static_cast<s16>(0x8000);
    stick(1.0f, 0x4000);
    std::vector<s32> indexes;
    // At about 0.609 a frame, 4.875 is reached in roughly eight frames, so 40 leaves the speed
    // long settled.
    for (s32 f = 0; f < 40; f++) {
        frame(p);
        indexes.push_back(p->main_index);
    }
    EXPECT_EQ(p->actor.speed, 4.875f);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_RUN);
    // Floats near 4.875 are about 0.00000048 apart, so 4.8749995 is the very next one below it.
    // Rounding in the measure is what keeps a full stick out of Dash, and a change to that
    // arithmetic could tip it over.
    EXPECT_EQ(Player_actor_Get_stride_measure(p), 4.8749995f) << "just below the dash threshold";
    // Speed climbs by 0.609 a frame from the frame Walk is set up.
    EXPECT_EQ(indexes[0], mPlayer_INDEX_WAIT);
    // A change of action takes two frames: Wait files the request in the first, and Walk is set up
    // in the second.
    EXPECT_EQ(indexes[1], mPlayer_INDEX_WALK);
    // Running on, with B held, dashes.
    dash_button(true);
    for (s32 f = 0; f < 12; f++) frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_DASH);
    EXPECT_EQ(p->actor.speed, 7.5f);
    // TearDown in this fixture centres the stick but does not touch the button, so the test
    // releases it.
    dash_button(false);
}

TEST_F(PlayerGround, WalkTurnsIntoRunOnlyAboveSeventyTwoPointThreePercent) {
    // The first two radii differ by only 0.0001, which pins the threshold between them.
    for (const auto& [r, runs] : {std::pair{0.723f, false}, std::pair{0.7231f, true}, std::pair{0.72f, false}}) {
        SCOPED_TRACE(r);
        Player_actor* p = standing();
        ASSERT_NE(p, nullptr);
        p->actor.world.angle.y = p->actor.shape_info.rot.y = static_cast<s16>(0x8000);
        stick(r, 0x4000);
        for (s32 f = 0; f < 30; f++) frame(p);
        // A false entry accepts any action but Run; the message prints the index that was reached.
        EXPECT_EQ(p->main_index == mPlayer_INDEX_RUN, runs) << p->main_index;
        Actor_info_delete(&play_->actor_info, &p->actor, play());
    }
}

TEST_F(PlayerGround, ReleasingTheStickWaitsInTheFirstFrameOfSpeedZero) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    p->actor.world.angle.y = p->actor.shape_info.rot.y = static_cast<s16>(0x8000);
    stick(0.5f, 0x4000);
    for (s32 f = 0; f < 20; f++) frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_WALK);
    stick(0.0f, 0);
    s32 frames_to_zero = 0;
    // The limit of 40 stops the loop from running forever if the speed never comes to exactly
    // zero.
    while (p->actor.speed != 0.0f && frames_to_zero < 40) {
        const f32 before = p->actor.speed;
        frame(p);
        frames_to_zero++;
        if (p->actor.speed != 0.0f) {
            // Each slowing frame takes off exactly 0.32625. The step that lands on zero is left
            // out because it can be shorter: from 0.2 a full step would go below zero.
            EXPECT_EQ(p->actor.speed, before - 0.32625f);
            EXPECT_FALSE(p->request_pending) << "no Wait while still moving";
        }
    }
    EXPECT_EQ(p->actor.speed, 0.0f);
    // The request is filed in the same frame that the speed reaches zero, but Wait itself only
    // takes over in the next frame.
    EXPECT_TRUE(p->request_pending);
    EXPECT_EQ(p->requested_main_index, mPlayer_INDEX_WAIT);
    frame(p);
    EXPECT_EQ(p->main_index, mPlayer_INDEX_WAIT);
}

// ---- stride against walls ----------------------------------------------------------------------
TEST_F(PlayerGround, StrideAgainstWalls) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    struct Case {
        const char* name;
        f32 speed;
        u32 walls;
        u32 flags;
        s16 wall_angle;
        f32 want;
    };
    // 0.59999996f is the float just below 0.6f, and the results are compared exactly, so the
    // constant cannot be rounded. At speed 4.875 this gives 0.6 * sqrt(0.65), about 0.484.
    const f32 full = 0.59999996f * std::sqrt(4.875f / 7.5f);
    // 0.22 is the lowest stride. Speed 0.1 would give about 0.069 and is raised to it. One wall
    // scales the stride by the root of the sine: at 0x2000 (45 degrees) 0.484 * 0.841 is about
    // 0.407, while at 0x0800 (11.25 degrees) 0.484 * 0.442 is about 0.214 and is raised again. Two
    // walls give the minimum unless both side flags, 0xC, are set.
    const Case cases[] = {
        {"open ground", 4.875f, 0, 0, 0, full},
        {"open ground, slow", 0.1f, 0, 0, 0, 0.22f},
        {"two walls", 4.875f, 2, 0, 0, 0.22f},
        {"two walls on both sides", 4.875f, 2, 0xC, 0, full},
        {"two walls, one side", 4.875f, 2, 0x4, 0, 0.22f},
        {"one wall alongside", 4.875f, 1, 0, 0x4000, full * std::sqrt(std::fabs(sin_s(0x4000)))},
        {"one wall at a shallow angle", 4.875f, 1, 0, 0x0800, 0.22f},
        {"one wall at 45 degrees", 4.875f, 1, 0, 0x2000, full * std::sqrt(std::fabs(sin_s(0x2000)))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p->actor.speed = c.speed;
        // With the player facing 0, a case's wall angle is also the angle between player and wall.
        p->actor.shape_info.rot.y = 0;
        // The wall count and the side flags share one word, each shifted to its own place.
        // Assigning the whole word also clears whatever the last case or frame left there.
        p->actor.bg_check.result = (c.walls << mCoBG_RES_WALL_COUNT_SHIFT) | (c.flags << mCoBG_RES_WALL_SHIFT);
        p->actor.bg_check.wall_info[0].angleY = c.wall_angle;
        f32 before;
        Player_actor_CulcAnimation_Walk(p, 1.0f, &before);
        EXPECT_EQ(p->body_skeleton.frame_ctrl.speed, c.want);
        // Both skeletons must get the same speed, or the two animations would drift apart.
        EXPECT_EQ(p->part_skeleton.frame_ctrl.speed, c.want);
    }
}

// ---- feet ---------------------------------------------------------------------------------------
TEST_F(PlayerGround, WalkingPrintsEachFootOncePerCycleWithDustAndFootsteps) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    p->actor.world.angle.y = p->actor.shape_info.rot.y = static_cast<s16>(0x8000);
    stick(0.5f, 0x4000);
    for (s32 f = 0; f < 3; f++) frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_WALK);
    // Marker values tell the feet apart in the recorded effects: x 1 with angle 111 is the left
    // foot, x 4 with angle 222 the right.
    p->left_foot_pos = {1.0f, 2.0f, 3.0f};
    p->right_foot_pos = {4.0f, 5.0f, 6.0f};
    p->left_foot_angle.y = 111;
    p->right_foot_angle.y = 222;
    made.clear();
    walk_labels.clear();
    s32 cycles_left = 0, cycles_right = 0;
    const f32 end = p->body_skeleton.frame_ctrl.end;
    for (s32 f = 0; f < 400; f++) {
        const f32 before = p->body_skeleton.frame_ctrl.current;
        const size_t first = made.size();
        frame(p);
        const f32 now = p->body_skeleton.frame_ctrl.current;
        // The left foot lands at animation frame 1. A frame number that falls means the loop
        // wrapped and counts as that landing; the second part catches a plain crossing such as 0.8
        // to 1.2.
        const bool passed_left = now < before || (before < 1.0f && now >= 1.0f);
        // The right foot lands at frame 9: a step from 8.7 to 9.1 counts, and so does a wrap that
        // comes out at 9 or later.
        const bool passed_right = (before < 9.0f && now >= 9.0f) || (now < before && now >= 9.0f);
        s32 prints = 0, dust = 0;
        for (size_t i = first; i < made.size(); i++) {
            const Made& m = made[i];
            if (m.kind == 44) prints++;
            if (m.kind == 68) dust++;
            if (m.kind == 44 || m.kind == 68) {
                EXPECT_TRUE((m.angle == 111 && m.pos.x == 1.0f) || (m.angle == 222 && m.pos.x == 4.0f));
            }
        }
        EXPECT_EQ(prints, (passed_left ? 1 : 0) + (passed_right ? 1 : 0)) << before << " -> " << now;
        EXPECT_EQ(dust, prints);
        cycles_left += passed_left;
        cycles_right += passed_right;
    }
    // Without several landings of each foot, the per-frame checks above could pass by comparing
    // zero with zero.
    EXPECT_GT(cycles_left, 2);
    EXPECT_GT(cycles_right, 2);
    EXPECT_EQ(walk_labels.size(), static_cast<size_t>(cycles_left + cycles_right)) << "a footstep per print";
    (void)end;
}

TEST_F(PlayerGround, RippleEveryEighthFrameAtAlternateFeet) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    p->left_foot_angle.y = 111;
    p->right_foot_angle.y = 222;
    made.clear();
    std::vector<s16> ripples;
    std::vector<s32> at;
    for (s32 f = 0; f < 40; f++) {
        const size_t first = made.size();
        frame(p);
        for (size_t i = first; i < made.size(); i++) {
            if (made[i].kind == 96) {
                // The angle stands for the foot, so alternate feet show up as neighbouring entries
                // that differ.
                ripples.push_back(made[i].angle);
                at.push_back(f);
            }
        }
    }
    ASSERT_GE(ripples.size(), 4u);
    for (size_t i = 1; i < ripples.size(); i++) {
        EXPECT_EQ(at[i] - at[i - 1], 8);
        EXPECT_NE(ripples[i], ripples[i - 1]);
    }
    // Without the effect manager the timer stands still.
    CLIP(CLIP_EFFECT) = nullptr;
    // Read after the effect entry is cleared, so the frame that follows is the only thing that
    // could move the timer.
    const f32 t = p->ripple_timer;
    frame(p);
    EXPECT_EQ(p->ripple_timer, t);
}

TEST_F(PlayerGround, WaitLeavesBothFootprintsWhenItEnds) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    made.clear();
    stick(0.5f, 0x4000);
    frame(p);  // Wait asks for Walk
    // The frame that only files the request prints nothing, so the prints counted below come from
    // the handover to Walk.
    EXPECT_EQ(std::count_if(made.begin(), made.end(), [](const Made& m) { return m.kind == 44; }), 0);
    frame(p);  // Walk is set up: Wait settles
    EXPECT_EQ(p->main_index, mPlayer_INDEX_WALK);
    EXPECT_GE(std::count_if(made.begin(), made.end(), [](const Made& m) { return m.kind == 44; }), 2);
}

TEST_F(PlayerGround, MovementStatusFollowsTheActionAndTheStride) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    statuses.clear();
    frame(p);
    // back() on an empty vector is undefined, so the test must stop here if no status was sent.
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back().first, 0);
    p->actor.world.angle.y = p->actor.shape_info.rot.y = static_cast<s16>(0x8000);
    stick(1.0f, 0x4000);
    dash_button(true);
    for (s32 f = 0; f < 30; f++) frame(p);
    ASSERT_EQ(p->main_index, mPlayer_INDEX_DASH);
    EXPECT_EQ(statuses.back().first, 3);
    // The level is the stride as a share of 0.6, capped at 1: a stride of 0.3 would give 0.5.
    EXPECT_EQ(statuses.back().second, std::min(1.0f, p->body_skeleton.frame_ctrl.speed / 0.6f));
    dash_button(false);
}

// ---- forced placement ----------------------------------------------------------------------------
TEST_F(PlayerGround, ForcedPlacementLastsOneFrame) {
    Player_actor* p = standing();
    ASSERT_NE(p, nullptr);
    const xyz_t pos = {500.0f, 7.0f, 600.0f};
    const s_xyz angle = {1, 0x1234, 3};
    // Only the y angle: position untouched, world and shape angle y set.
    const xyz_t was = p->actor.world.position;
    // The flags choose which parts apply. In this test 2 is position x, 4 position y, 8 position z
    // and 32 the y angle, so the rest of pos and angle is ignored here.
    Player_actor_Set_force_position_angle(p, &pos, &angle, 32);
    xyz_t got_pos = {};
    s_xyz got_angle = {};
    EXPECT_EQ(Player_actor_Get_force_position_angle(p, &got_pos, &got_angle), 32);
    EXPECT_EQ(got_angle.y, 0x1234);
    EXPECT_EQ(got_pos.x, 0.0f) << "unflagged parts are not written";
    frame(p);
    EXPECT_EQ(p->actor.world.angle.y, 0x1234);
    EXPECT_EQ(p->actor.shape_info.rot.y, 0x1234);
    EXPECT_EQ(p->actor.world.position.x, was.x);
    // The frame uses up the request; without this the player would be held in place on every later
    // frame.
    EXPECT_EQ(p->force_flags, 0);
    // With no flag set there is nothing to write, so null outputs are accepted.
    EXPECT_EQ(Player_actor_Get_force_position_angle(p, nullptr, nullptr), 0);
    // Position x and z while walking: the move of the frame is overridden.
    stick(1.0f, 0x4000);
    for (s32 f = 0; f < 5; f++) frame(p);
    Player_actor_Set_force_position_angle(p, &pos, nullptr, 2 | 8);
    // A call with flags 0 must leave the waiting request of 2 | 8 = 10 as it is, not cancel it.
    Player_actor_Set_force_position_angle(p, nullptr, nullptr, 0);
    EXPECT_EQ(p->force_flags, 10) << "flags 0 change nothing";
    frame(p);
    EXPECT_EQ(p->actor.world.position.x, 500.0f);
    EXPECT_EQ(p->actor.world.position.z, 600.0f);
    frame(p);
    EXPECT_NE(p->actor.world.position.z, 600.0f) << "the next frame moves on";
    // Only y: x and z stay the frame's own.
    const f32 x_before = p->actor.world.position.x;
    Player_actor_Set_force_position_angle(p, &pos, nullptr, 4);
    // Called directly and not through frame(), so no movement runs and x has to stay exactly as it
    // was.
    Player_actor_Reinput_force_position_angle(p, play());
    EXPECT_EQ(p->actor.world.position.y, 7.0f);
    EXPECT_EQ(p->actor.world.position.x, x_before);
}

TEST(PlayerDirections, WallIndexesAndBlockDirections) {
    // Wall indexes go up in quarter turns from -32768, so index i stands for -32768 + i * 16384;
    // index 2 gives 0.
    const s16 walls[4] = {-32768, -16384, 0, 16384};
    for (s32 i = 0; i < 4; i++) {
        EXPECT_EQ(Player_actor_Get_Angle_fromIndex(i), walls[i]);
        EXPECT_EQ(Player_actor_Get_Index_fromAngle(walls[i]), i);
    }
    // Indexes outside 0 to 3 give angle 0, the same value as index 2.
    EXPECT_EQ(Player_actor_Get_Angle_fromIndex(4), 0);
    EXPECT_EQ(Player_actor_Get_Angle_fromIndex(-1), 0);
    // An angle that is not one of the four gives index 0, which is also the index of -32768.
    EXPECT_EQ(Player_actor_Get_Index_fromAngle(5), 0);
    // Directions count from 1 and follow a different order from the wall indexes, so the two
    // numberings cannot be swapped. 0 is left for no direction.
    const std::pair<s32, s16> dirs[] = {{1, 0x4000}, {2, -0x4000}, {3, -0x8000}, {4, 0}};
    for (const auto& [d, a] : dirs) {
        EXPECT_EQ(Player_actor_Get_Angle_fromDirection(d), a);
        EXPECT_EQ(Player_actor_Get_Direction_fromAngle(a), d);
    }
    EXPECT_EQ(Player_actor_Get_Angle_fromDirection(0), 0);
    EXPECT_EQ(Player_actor_Get_Angle_fromDirection(5), 0);
    // The match is exact: one unit past 0x4000 is already no direction.
    EXPECT_EQ(Player_actor_Get_Direction_fromAngle(0x4001), 0);
}

}  // namespace

namespace {
// The frames at which each foot of an animation touches down in one loop.
std::vector<s32> touch_frames(bool right, s32 anime) {
    std::vector<s32> out;
    // The range has to reach past the latest landing in the table below, which is frame 111.
    for (s32 f = 1; f <= 130; f++) {
        // Sampling halfway between frames puts each whole frame strictly between two samples: 9
        // lies between 8.5 and 9.5, so it is reported once, as f = 9.
        const f32 now = static_cast<f32>(f) + 0.5f;
        const bool hit = right ? Player_actor_Check_RightFootMark_AnimeFrame_fromAnimeIndex(anime, now, 1.0f, 200.0f)
                               : Player_actor_Check_LeftFootMark_AnimeFrame_fromAnimeIndex(anime, now, 1.0f, 200.0f);
        if (hit) out.push_back(f);
    }
    return out;
}

TEST(PlayerFootMarks, TouchDownFramesByAnimation) {
    struct Row {
        // An empty list means that foot never lands in the animation. In the rows the right foot
        // comes before the left.
        s32 anime;
        std::vector<s32> right, left;
        u8 sound;
    };
    // Marks and sound are separate properties: animation 7 has left landings at 9 and 20 but no
    // sound, while 51 has a single right landing and does sound.
    const Row rows[] = {
        {1, {9}, {1}, 1},           {3, {9}, {1}, 1},          {19, {9}, {1}, 1},
        {5, {11, 24}, {6, 17}, 1},  {7, {}, {9, 20}, 0},       {30, {10}, {7}, 0},
        {42, {8, 28, 50, 71, 88, 111}, {19, 40, 61, 82, 101}, 1},
        {51, {16}, {}, 1},          {87, {12}, {16}, 0},       {134, {9}, {}, 1},
        {141, {5, 24, 37}, {12, 33}, 0}, {0, {}, {}, 0},       {2, {}, {}, 0},
    };
    // No rig is needed: a zeroed player with only its body animation index set is enough for the
    // sound check.
    Player_actor p{};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.anime);
        EXPECT_EQ(touch_frames(true, r.anime), r.right);
        EXPECT_EQ(touch_frames(false, r.anime), r.left);
        p.body_anime_index = r.anime;
        EXPECT_EQ(Player_actor_CheckAble_FootMark_Sound(&p), r.sound);
    }
    // An index below or above the valid ones must give no landings and no sound, and not read
    // outside a table.
    for (s32 bad : {-1, 161}) {
        EXPECT_TRUE(touch_frames(true, bad).empty());
        p.body_anime_index = bad;
        EXPECT_EQ(Player_actor_CheckAble_FootMark_Sound(&p), 0);
    }
}
}  // namespace
