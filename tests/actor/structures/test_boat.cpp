// The island boat: its rocking, wake and steering rules as tables, and whole
// trips each way with a scripted boat demo (the state and progress word it
// shares with the boat) and a scripted player that takes each request.
#include "actor_fixture.h"
#include "building_rig.h"
#include "field_builder.h"
#include "actor/event_ctrl/ac_boat_demo.h"
#include "actor/structures/ac_boat.h"
#include "actor/structures/ac_structure.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "services/m_lib.h"

#include <cmath>
#include <memory>
#include <vector>

extern Actor_profile actor_profile_69;
extern cKF_Skeleton_R cKF_bs_r_obj_e_boat;

using namespace actor_test;

namespace {

// ---- the scripted player ---------------------------------------------------------------

struct Forced {
    xyz_t pos;
    s_xyz angle;
    u8 flags;
};

struct PlayerScript {
    s32 action = 0;
    s32 walk_frames = 0;  // frames of the demo walk still to go
    s32 hold = 0;         // frames the current pose still lasts
    std::vector<xyz_t> walk_goals;
    std::vector<s16> geton_angles;
    std::vector<xyz_t> getoff_goals;
    s32 waits = 0;
    std::vector<Forced> forced;
    s16 roll = 0;
    Actor* actor = nullptr;
} P;

s32 p_index() { return P.action; }
void p_walk(Game_play*, s32, f32 x, f32 z, f32) {
    P.walk_goals.push_back({x, 0.0f, z});
    P.action = aBT_PLAYER_DEMO_WALK;
    P.walk_frames = 3;
}
s32 p_walk_end() { return P.action == aBT_PLAYER_DEMO_WALK && P.walk_frames == 0; }
void p_geton(s16 angle, f32 x, f32 z) {
    P.geton_angles.push_back(angle);
    if (P.action != aBT_PLAYER_GETON) P.hold = 3;
    P.action = aBT_PLAYER_GETON;
    if (P.actor != nullptr) P.actor->world.position = {x, P.actor->world.position.y, z};
}
void p_getoff(const xyz_t* pos, s16) {
    P.getoff_goals.push_back(*pos);
    if (P.action != aBT_PLAYER_STANDUP) P.hold = 3;
    P.action = aBT_PLAYER_STANDUP;
}
void p_wait(Game_play*) { P.waits++; }
void p_roll(s16 angle) { P.roll = angle; }
void p_force(Game_play*, const xyz_t* pos, const s_xyz* angle, u8 flags) {
    P.forced.push_back({*pos, *angle, flags});
    if (P.actor != nullptr) P.actor->world.position = *pos;
}
// The player's own frame: each pose lasts a few frames and leads to the next.
void player_frame() {
    if (P.walk_frames > 0) P.walk_frames--;
    if (P.hold > 0 && --P.hold > 0) return;
    P.hold = 3;
    if (P.action == aBT_PLAYER_GETON) P.action = aBT_PLAYER_SITDOWN;
    else if (P.action == aBT_PLAYER_SITDOWN) P.action = aBT_PLAYER_SEATED;
    else if (P.action == aBT_PLAYER_STANDUP) P.action = aBT_PLAYER_DEMO_WAIT;
}

// ---- the scripted boat demo: the boatman's part is done at once -------------------------

struct DemoScript {
    std::vector<s32> progress;  // each new progress word the boat wrote
    s32 last = 0;
} D;

void demo_move(Actor* a, Game_play* play) {
    auto* d = reinterpret_cast<Boat_demo_actor*>(a);
    if (d->command != D.last) {
        D.progress.push_back(d->command);
        D.last = d->command;
    }
    switch (d->action) {
        case aBTD_ACT_BIRTH:
            d->boat = Actor_info_fgName_search(&play->actor_info, aBT_ITEM, ACTOR_PART_ITEM);
            if (d->boat == nullptr) return;
            d->boat->parent = a;
            d->action = aBTD_ACT_RIDE_WAIT;
            break;
        case aBTD_ACT_RIDE_WAIT:
            d->command = 1;  // the player agreed to ride
            d->action = aBTD_ACT_SEAT_WAIT;
            break;
        case aBTD_ACT_SEAT_WAIT:
            if (d->command >= 2) d->action = aBTD_ACT_SONG_WAIT;
            break;
        case aBTD_ACT_SONG_WAIT:
            d->command = 3;  // the song starts
            d->action = aBTD_ACT_DEPART;
            break;
        case aBTD_ACT_DEPART:
            d->action = aBTD_ACT_LAST_LEG_WAIT;
            break;
        case aBTD_ACT_LAST_LEG_WAIT:
            if (d->command >= 4) d->action = aBTD_ACT_DRAW_UP;
            break;
        case aBTD_ACT_DRAW_UP:
            if (d->command >= 5) d->action = aBTD_ACT_ARRIVE_WAIT;
            break;
        case aBTD_ACT_ARRIVE_WAIT:
            d->command = 6;  // the arrival call ends
            d->action = aBTD_ACT_ANCHOR_WAIT;
            break;
        case aBTD_ACT_ANCHOR_WAIT:
            if (d->command >= 7) d->action = aBTD_ACT_ANCHORED;
            break;
        default:
            break;
    }
}
void demo_ct(Actor* a, Game_play*) {
    auto* d = reinterpret_cast<Boat_demo_actor*>(a);
    d->action = aBTD_ACT_BIRTH;
    d->command = 0;
    d->boat = d->boatman = nullptr;
}
Actor_profile demo_double = {aBTD_PROFILE_ID, ACTOR_PART_CONTROL, 0, ACTOR_STATE_NO_MOVE_WHILE_CULLED, 0, 3, {},
                             sizeof(Boat_demo_actor), demo_ct, nullptr, demo_move, nullptr, nullptr};

// The town's dock unit (course point 0) and the island's (point 7).
constexpr s32 kTownUx = 85, kTownUz = 106;
constexpr s32 kIslandUx = 91, kIslandUz = 133;

class BoatTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        P = PlayerScript{};
        D = DemoScript{};
        field_ = std::make_unique<terrain_test::FieldBuilder>(7, 10, terrain_test::flat(24, 0));
        actor_dlftbls[aSTR_PROFILE_ID].profile = &actor_profile_69;
        actor_dlftbls[aBT_PROFILE_ID].profile = &actor_profile_200;
        actor_dlftbls[aBTD_PROFILE_ID].profile = &demo_double;
        aBT_player = {p_index, p_walk, p_walk_end, p_geton, p_getoff, p_wait, p_roll, p_force};
        Actor_info_make_actor(info(), play(), aSTR_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
        P.actor = make(FAKE_PLAYER);
    }
    void TearDown() override {
        aBT_player = aBT_player_default;
        PlayFixture::TearDown();
        field_.reset();
    }
    void stand_in(s32 ux, s32 uz) {
        play()->block_table.block_x = ux / 16;
        play()->block_table.block_z = uz / 16;
        if (P.actor != nullptr) P.actor->world.position = {40.0f * ux + 20.0f, 0.0f, 40.0f * uz + 20.0f};
    }
    Boat_actor* build(s32 ux, s32 uz) {
        stand_in(ux, uz);
        field_->item(ux, uz, aBT_ITEM);
        auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
        return reinterpret_cast<Boat_actor*>(
            clip->setupActor_proc(play(), aBT_ITEM, -1, 40.0f * ux + 20.0f, 40.0f * uz + 20.0f));
    }
    u16 item_at(s32 ux, s32 uz) { return field_->block_info(ux / 16, uz / 16).fg_top[(uz % 16) * 16 + ux % 16]; }
    void frame() {
        Actor_info_call_actor(play(), info());
        player_frame();
    }
    bool alive(const Actor* a) {
        for (Actor* x = info()->list[ACTOR_PART_ITEM].head; x != nullptr; x = x->next)
            if (x == a) return true;
        return false;
    }
    std::unique_ptr<terrain_test::FieldBuilder> field_;
};

TEST(BoatRules, RollSettlesByTwoAndDrawsTheSine) {
    struct Case {
        s32 speed, after;
    } cases[] = {{1000, 998}, {201, 200}, {199, 200}, {203, 201}, {197, 199}, {400, 398}, {200, 200}};
    for (const Case& c : cases) {
        Boat_actor b{};
        b.roll_speed = c.speed;
        b.roll_phase = 0x3000;
        aBT_roll_ctrl(&b);
        EXPECT_EQ(b.roll_speed, c.after) << c.speed;
        EXPECT_EQ(b.roll_phase, 0x3000 + c.after);
        EXPECT_EQ(b.actor.shape_info.rot.z, (s16)(sin_s((s16)(0x3000 + c.after)) * 1024.0f));
    }
    // A sitting-down kick settles back in 400 frames.
    Boat_actor b{};
    b.roll_speed = 200 + aBT_ROLL_KICK;
    s32 frames = 0;
    while (b.roll_speed != aBT_ROLL_SPEED && frames < 1000) {
        aBT_roll_ctrl(&b);
        frames++;
    }
    EXPECT_EQ(frames, 400);
}

TEST(BoatRules, WakeAlphaGrowsToFullAtFullSpeed) {
    const std::pair<f32, u8> cases[] = {{0.0f, 0}, {0.3125f, 75}, {0.625f, 150}, {0.7f, 150}, {0.61f, 146}};
    for (const auto& [speed, alpha] : cases) EXPECT_EQ(aBT_calc_furrow_alpha(speed), alpha) << speed;
}

TEST(BoatRules, RudderStepsAndClamps) {
    struct Case {
        f32 rudder;
        s16 diff, target;
        f32 after;
    } cases[] = {
        {10.0f, 0, 100, 0.0f},        // on course: straight
        {0.0f, 200, 100, 1.0f},       // small difference: step 2, halved
        {0.0f, -256, 100, -1.0f},     // the boundary is still small
        {0.0f, 257, 100, 1.0f},       // (14 x 257 - 3584) / 384 + 2 = 2
        {0.0f, 448, 100, 4.0f},       // 7 + 2 = 9, halved
        {0.0f, 640, 100, 8.0f},       // 16
        {0.0f, 4000, 100, 8.0f},      // at most 16
        {5.0f, 100, -100, 13.0f},     // rudder against the target's sign: 16
        {37.0f, 640, 100, 38.0f},     // clamped
        {-37.0f, -640, 100, -38.0f},  // clamped
    };
    for (const Case& c : cases) {
        Boat_actor b{};
        b.rudder = c.rudder;
        aBT_ctrl_rudder(&b, c.diff, c.target);
        EXPECT_FLOAT_EQ(b.rudder, c.after) << c.rudder << " " << c.diff << " " << c.target;
    }
}

TEST(BoatRules, WaveBendChasesBackToLevel) {
    struct Case {
        f32 a, b, rudder;
        s16 d;
        f32 a_after, b_after;
    } cases[] = {
        // The angle service moves at the game's frame rate: half the step per frame.
        {100.0f, 100.0f, 0.0f, 0, 85.0f, 90.0f},
        {0.0f, 0.0f, 0.0f, 10, -0.0f, 0.0f},          // within a step: level at once
        {1536.0f, 2304.0f, 0.0f, 0, 1516.0f, 2289.0f},  // full span: max(half, 40) and max(half, 30)
        {1536.0f, 2304.0f, 120.0f, 0, 1506.0f, 2274.0f},  // half of the rudder 60
        {0.0f, 0.0f, 0.0f, -1000, 984.0f, 990.0f},    // a heading change bends the waves
    };
    for (const Case& c : cases) {
        Boat_actor b{};
        b.wave_angle_a = c.a;
        b.wave_angle_b = c.b;
        b.rudder = c.rudder;
        aBT_calc_wave_angl(&b, c.d);
        EXPECT_FLOAT_EQ(b.wave_angle_a, c.a_after) << c.a << " " << c.d;
        EXPECT_FLOAT_EQ(b.wave_angle_b, c.b_after) << c.b << " " << c.d;
    }
}

TEST_F(BoatTest, OneBoatAtATime) {
    Boat_actor* first = build(kTownUx, kTownUz);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->direction, 0);
    EXPECT_EQ(first->actor.shape_info.rot.y, (s16)0xE000);
    EXPECT_FLOAT_EQ(first->actor.world.position.y, 21.0f);  // the sea's surface + 1
    EXPECT_EQ(first->roll_speed, aBT_ROLL_SPEED);
    Boat_actor* second = build(kTownUx + 2, kTownUz);
    frame();
    EXPECT_TRUE(alive(&first->actor));
    if (second != nullptr) { EXPECT_FALSE(alive(&second->actor)); }
}

TEST_F(BoatTest, LeavingTheDockBlockBeforeATripTakesTheBoatAway) {
    Boat_actor* boat = build(kTownUx, kTownUz);
    ASSERT_NE(boat, nullptr);
    frame();
    EXPECT_EQ(item_at(kTownUx, kTownUz), aBT_DOOR_ITEM);
    frame();
    ASSERT_EQ(boat->action, aBT_ACT_WAIT);
    // A demo that never asks for the trip.
    reinterpret_cast<Boat_demo_actor*>(boat->actor.parent)->action = aBTD_ACT_ANCHORED;
    stand_in(kTownUx - 32, kTownUz);
    frame();
    frame();
    EXPECT_FALSE(alive(&boat->actor));
    EXPECT_EQ(item_at(kTownUx, kTownUz), aBT_ITEM);
}

struct Trip {
    s32 ux, uz, direction;
    std::vector<s32> points;  // the check points taken, in order
    s32 last;
};

TEST_F(BoatTest, TripsBothWays) {
    const Trip trips[] = {
        {kTownUx, kTownUz, 0, {1, 2, 3, 4, 5, 6, 7, 8}, 7},
        {kIslandUx, kIslandUz, 1, {6, 5, 4, 3, 2, 1, 0, -1}, 0},
    };
    for (const Trip& t : trips) {
        SCOPED_TRACE(t.direction);
        TearDown();
        SetUp();
        Boat_actor* boat = build(t.ux, t.uz);
        ASSERT_NE(boat, nullptr);
        EXPECT_EQ(boat->direction, t.direction);
        std::vector<s32> points;
        std::vector<s32> actions;
        s32 frames = 0;
        bool seated_checked = false;
        f32 top_speed = 0.0f;
        while (boat->action != aBT_ACT_ANCHOR && frames < 40000) {
            frame();
            frames++;
            if (actions.empty() || actions.back() != boat->action) actions.push_back(boat->action);
            if ((boat->action == aBT_ACT_MOVE || boat->action == aBT_ACT_LAST_LEG || boat->action == aBT_ACT_DRAW_UP) &&
                (points.empty() || points.back() != boat->point_idx)) {
                points.push_back(boat->point_idx);
            }
            if (boat->action == aBT_ACT_SITDOWN_END_WAIT && !seated_checked) {
                seated_checked = true;
                EXPECT_EQ(boat->roll_speed, aBT_ROLL_SPEED + aBT_ROLL_KICK);
                EXPECT_FLOAT_EQ(boat->actor.velocity.y, -0.2f);
                EXPECT_EQ(boat->actor.child, P.actor);
            }
            top_speed = std::max(top_speed, boat->actor.speed);
        }
        ASSERT_EQ(boat->action, aBT_ACT_ANCHOR) << frames;
        const std::vector<s32> expected_actions = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
        EXPECT_EQ(actions, expected_actions);
        EXPECT_EQ(D.progress, (std::vector<s32>{1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(points, t.points);
        EXPECT_FLOAT_EQ(top_speed, aBT_FULL_SPEED);
        // Drawn up on the last point with the resting heading of its direction.
        EXPECT_FLOAT_EQ(boat->actor.world.position.x, aBT_chk_point[t.last].x);
        EXPECT_FLOAT_EQ(boat->actor.world.position.z, aBT_chk_point[t.last].z);
        EXPECT_EQ(boat->actor.shape_info.rot.y, aBT_init_angleY[t.direction]);
        EXPECT_EQ(boat->actor.child, nullptr);
        EXPECT_EQ(P.waits, 1);
        // Walked to the side of the boat and got on facing across it.
        ASSERT_FALSE(P.walk_goals.empty());
        const s16 side = (s16)(aBT_init_angleY[t.direction] + 0x4000);
        EXPECT_NEAR(P.walk_goals[0].x, 40.0f * t.ux + 20.0f + 56.0f * cos_s(side), 0.01f);
        EXPECT_NEAR(P.walk_goals[0].z, 40.0f * t.uz + 20.0f + 56.0f * sin_s(side), 0.01f);
        ASSERT_FALSE(P.geton_angles.empty());
        EXPECT_EQ(P.geton_angles[0], (s16)(aBT_init_angleY[t.direction] - 0x4000));
        EXPECT_EQ(P.getoff_goals.size(), 1u);
        // The seated player rode with the boat every frame of the trip.
        ASSERT_GT(P.forced.size(), 1000u);
        for (const Forced& f : P.forced) {
            ASSERT_EQ(f.flags, aBT_FORCE_FLAGS);
            ASSERT_EQ(f.angle.x, 0);
            ASSERT_EQ(f.angle.z, 0);
        }
        const Forced& last = P.forced.back();
        EXPECT_EQ(last.angle.y, (s16)(boat->actor.shape_info.rot.y + 0x8000));
        const auto* d = reinterpret_cast<Boat_demo_actor*>(boat->actor.parent);
        ASSERT_NE(d, nullptr);
        EXPECT_NEAR(last.pos.x, boat->actor.world.position.x + d->passenger_offset.x, 0.01f);
        EXPECT_NEAR(last.pos.z, boat->actor.world.position.z + d->passenger_offset.z, 0.01f);
        // The anchored boat goes once the player leaves its block.
        stand_in(t.ux - 32, t.uz);
        frame();
        frame();
        EXPECT_FALSE(alive(&boat->actor));
    }
}

// Without a skeleton of its own from the game data the boat wears its plain
// shape: once the disc fills the counts, that shape is all it draws.
TEST_F(BoatTest, WearsItsShapeUntilTheDataGivesItsOwn) {
    building_rig::FilledShapes filled({&cKF_bs_r_obj_e_boat});
    Boat_actor* boat = build(kTownUx, kTownUz);
    ASSERT_NE(boat, nullptr);
    EXPECT_EQ(building_rig::shapes_drawn(&boat->actor, play()), std::vector<s32>{aSTR_SHAPE_BOAT});
}

}  // namespace
