// The balloon and the windmill in the hand. The balloon's frames, spring and
// swing over a scripted hand path are compared with an independent
// single-precision transcription (balloon_reference.py beside this file
// prints the tables); its set-up, the shrinking balloon and the bobbing have
// their own cases. The windmill's movement, its spin target with the wind
// that never brakes, and the wading player that spins from the wind only.
#include "player_rig.h"

#include "frame/m_kankyo.h"

#include <cmath>
#include <iterator>

using namespace player_rig;

namespace {

// The state after one balloon_frame. spring is compared with balloon_swing.z and swing with
// balloon_swing.x; both are whole angle units, while the speeds keep their fractions.
struct Row {
    f32 frame, speed;
    s32 spring;
    f32 spring_speed;
    s32 swing;
};
// Row 0 is the first draw and stays at rest. After that the spring speed loses 0.0014 x the
// previous spring, and its whole part is added to the spring: 30 - 0.0014 x 30 = 29.958, so 30 +
// 29 = 59. The cut is toward zero, so near the turn -1.1094 takes off 1: 787 becomes 786. Adding
// first and cutting afterwards would give 785.
const Row kSpring30[] = {
    {31.000000f, -0.085000f, 0, 30.00000f, 0},
    {30.915001f, -0.081041f, 30, 30.00000f, -811},
    {30.833958f, -0.077083f, 59, 29.95800f, -1439},
    {30.756874f, -0.073124f, 88, 29.87540f, -1926},
    {30.683750f, -0.069166f, 117, 29.75220f, -2303},
    {30.614584f, -0.065207f, 146, 29.58840f, -2595},
    {30.549376f, -0.061249f, 175, 29.38400f, -2821},
    {30.488127f, -0.057290f, 204, 29.13900f, -2996},
    {30.430836f, -0.053332f, 232, 28.85340f, -3132},
    {30.377504f, -0.049373f, 260, 28.52860f, -3237},
    {31.000000f, -0.085000f, 288, 28.16460f, -3071},
    {31.000000f, -0.085000f, 315, 27.76140f, -2914},
    {31.000000f, -0.085000f, 342, 27.32040f, -2765},
    {31.000000f, -0.085000f, 368, 26.84160f, -2624},
    {31.000000f, -0.085000f, 394, 26.32640f, -2490},
    {31.000000f, -0.085000f, 419, 25.77480f, -2363},
    {31.000000f, -0.085000f, 444, 25.18820f, -2242},
    {31.000000f, -0.085000f, 468, 24.56660f, -2127},
    {31.000000f, -0.085000f, 491, 23.91140f, -2018},
    {31.000000f, -0.085000f, 514, 23.22400f, -1915},
    {29.184233f, -0.081041f, 536, 22.50440f, -1756},
    {27.372423f, -0.077083f, 557, 21.75400f, -1605},
    {25.564571f, -0.073124f, 577, 20.97420f, -1462},
    {23.760679f, -0.069166f, 597, 20.16640f, -1326},
    {21.960745f, -0.065207f, 616, 19.33060f, -1197},
    {20.164766f, 0.000000f, 634, 18.46820f, -657},
    {18.433998f, 0.000000f, 651, 17.58060f, -239},
    {16.703228f, 0.000000f, 667, 16.66920f, 85},
    {16.000000f, 0.000000f, 682, 15.73540f, 336},
    {16.000000f, 0.000000f, 696, 14.78060f, 530},
    {16.000000f, 0.000000f, 709, 13.80620f, 503},
    {16.000000f, 0.000000f, 721, 12.81360f, 478},
    {16.000000f, 0.000000f, 732, 11.80420f, 454},
    {16.000000f, 0.000000f, 742, 10.77940f, 431},
    {16.000000f, 0.000000f, 751, 9.74060f, 409},
    {16.000000f, 0.000000f, 759, 8.68920f, 389},
    {16.000000f, 0.000000f, 766, 7.62660f, 370},
    {16.000000f, 0.000000f, 772, 6.55420f, 352},
    {16.000000f, 0.000000f, 777, 5.47340f, 334},
    {16.000000f, 0.000000f, 781, 4.38560f, 317},
    {16.000000f, 0.000000f, 784, 3.29220f, 301},
    {16.000000f, 0.000000f, 786, 2.19460f, 286},
    {16.000000f, 0.000000f, 787, 1.09420f, 272},
    {16.000000f, 0.000000f, 787, -0.00760f, 259},
    {16.000000f, 0.000000f, 786, -1.10940f, 246},
    {16.000000f, 0.000000f, 784, -2.20980f, 234},
    {16.000000f, 0.000000f, 781, -3.30740f, 222},
    {16.000000f, 0.000000f, 777, -4.40080f, 211},
};
// The same hand path with a harder start, so the frame, speed and swing columns match the table
// above and the spring alone differs. At row 24, 2017 + 63 passes the limit and is held at 2048.
// The speed goes on falling there by 0.0014 x 2048 = 2.8672 a frame, so the spring leaves the
// limit only once the speed reaches -1.99977: 2048 - 1 = 2047.
const Row kSpring100[] = {
    {31.000000f, -0.085000f, 0, 100.00000f, 0},
    {30.915001f, -0.081041f, 100, 100.00000f, -811},
    {30.833958f, -0.077083f, 199, 99.86000f, -1439},
    {30.756874f, -0.073124f, 298, 99.58140f, -1926},
    {30.683750f, -0.069166f, 397, 99.16420f, -2303},
    {30.614584f, -0.065207f, 495, 98.60840f, -2595},
    {30.549376f, -0.061249f, 592, 97.91540f, -2821},
    {30.488127f, -0.057290f, 689, 97.08660f, -2996},
    {30.430836f, -0.053332f, 785, 96.12200f, -3132},
    {30.377504f, -0.049373f, 880, 95.02300f, -3237},
    {31.000000f, -0.085000f, 973, 93.79100f, -3071},
    {31.000000f, -0.085000f, 1065, 92.42880f, -2914},
    {31.000000f, -0.085000f, 1155, 90.93781f, -2765},
    {31.000000f, -0.085000f, 1244, 89.32081f, -2624},
    {31.000000f, -0.085000f, 1331, 87.57921f, -2490},
    {31.000000f, -0.085000f, 1416, 85.71581f, -2363},
    {31.000000f, -0.085000f, 1499, 83.73341f, -2242},
    {31.000000f, -0.085000f, 1580, 81.63480f, -2127},
    {31.000000f, -0.085000f, 1659, 79.42281f, -2018},
    {31.000000f, -0.085000f, 1736, 77.10020f, -1915},
    {29.184233f, -0.081041f, 1810, 74.66981f, -1756},
    {27.372423f, -0.077083f, 1882, 72.13581f, -1605},
    {25.564571f, -0.073124f, 1951, 69.50101f, -1462},
    {23.760679f, -0.069166f, 2017, 66.76961f, -1326},
    {21.960745f, -0.065207f, 2048, 63.94581f, -1197},
    {20.164766f, 0.000000f, 2048, 61.07861f, -657},
    {18.433998f, 0.000000f, 2048, 58.21141f, -239},
    {16.703228f, 0.000000f, 2048, 55.34421f, 85},
    {16.000000f, 0.000000f, 2048, 52.47701f, 336},
    {16.000000f, 0.000000f, 2048, 49.60981f, 530},
    {16.000000f, 0.000000f, 2048, 46.74261f, 503},
    {16.000000f, 0.000000f, 2048, 43.87542f, 478},
    {16.000000f, 0.000000f, 2048, 41.00822f, 454},
    {16.000000f, 0.000000f, 2048, 38.14102f, 431},
    {16.000000f, 0.000000f, 2048, 35.27382f, 409},
    {16.000000f, 0.000000f, 2048, 32.40662f, 389},
    {16.000000f, 0.000000f, 2048, 29.53942f, 370},
    {16.000000f, 0.000000f, 2048, 26.67222f, 352},
    {16.000000f, 0.000000f, 2048, 23.80502f, 334},
    {16.000000f, 0.000000f, 2048, 20.93782f, 317},
    {16.000000f, 0.000000f, 2048, 18.07063f, 301},
    {16.000000f, 0.000000f, 2048, 15.20343f, 286},
    {16.000000f, 0.000000f, 2048, 12.33623f, 272},
    {16.000000f, 0.000000f, 2048, 9.46903f, 259},
    {16.000000f, 0.000000f, 2048, 6.60183f, 246},
    {16.000000f, 0.000000f, 2048, 3.73463f, 234},
    {16.000000f, 0.000000f, 2048, 0.86743f, 222},
    {16.000000f, 0.000000f, 2047, -1.99977f, 211},
};

// Four stretches: ten frames forward, ten down, ten up and a little back, then still. Going down
// pushes the frame up to its top of 31, where the speed starts again at -0.085. Going up pulls it
// down by about 1.73 a frame until it is held at 16. While the hand sinks the swing shrinks by the
// root of 0.9 a frame: -3237 becomes -3071. The tables hold for this path alone, so a change here
// needs new tables.
xyz_t hand_step(s32 n) {
    if (n < 10) return {0.0f, 0.0f, 3.0f};
    if (n < 20) return {0.0f, -2.0f, 0.0f};
    if (n < 30) return {0.0f, 1.5f, -1.0f};
    return {0.0f, 0.0f, 0.0f};
}

class PlayerBalloon : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        // A player at rest facing +z, with a full-size item. The scale matters because a balloon
        // below full size gets no spring, and 31 is the top frame that the set-up and the tables
        // count from.
        player_->actor.shape_info.rot = {0, 0, 0};
        player_->item_scale = 1.0f;
        player_->item_skeleton.frame_ctrl.end = 31.0f;
    }
    // One game frame of the held balloon: the item step, then the draw's movement.
    void balloon_frame(s32 n) {
        const xyz_t h = hand_step(n);
        // The steps are written straight into the player, so the movement depends on the script
        // and not on a drawn hand.
        player_->right_hand_step[0] = h.x;
        player_->right_hand_step[1] = h.y;
        player_->right_hand_step[2] = h.z;
        Player_actor_Item_main_balloon_normal(player_, nullptr);
        Player_actor_Item_Movement_balloon_normal(player_, nullptr);
        // Set-up raises this flag and the first movement sees it, which is why row 0 shows no
        // spring or swing. Left raised, it would hold the balloon at rest in the rows after it as
        // well.
        player_->balloon_first_frame = 0;  // the draw's end
    }
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerBalloon, SetupStartsAtTheTopAtRest) {
    // Values away from rest, so the checks below show that the set-up overwrites them and doesn't
    // merely find them right.
    player_->actor.shape_info.rot.x = 0x300;
    player_->item_skeleton.frame_ctrl.current = 5.0f;
    player_->item_skeleton.frame_ctrl.speed = 0.4f;
    player_->balloon_swing = {10, 20, 30};
    Player_actor_Item_Setup_main_balloon_normal(player_);
    EXPECT_EQ(player_->balloon_lean_angle, -0x300);
    EXPECT_EQ(player_->balloon_swing.x, 0);
    EXPECT_EQ(player_->balloon_swing.z, 0);
    EXPECT_EQ(player_->balloon_first_frame, 1u);
    EXPECT_EQ(player_->balloon_spring_speed, 30.0f);
    EXPECT_EQ(player_->item_skeleton.frame_ctrl.current, 31.0f);
    EXPECT_EQ(player_->item_skeleton.frame_ctrl.speed, 0.0f);
}

TEST_F(PlayerBalloon, FollowsTheIndependentTranscription) {
    struct Run {
        f32 spring_speed;
        const Row* rows;
        size_t count;
    } runs[] = {{30.0f, kSpring30, std::size(kSpring30)}, {100.0f, kSpring100, std::size(kSpring100)}};
    for (const Run& r : runs) {
        SCOPED_TRACE(r.spring_speed);
        // Both runs share one player, so the set-up has to come first to clear the spring and
        // swing of the run before. It also sets the spring speed to 30, so the run's own speed
        // must be written after it.
        Player_actor_Item_Setup_main_balloon_normal(player_);
        player_->balloon_spring_speed = r.spring_speed;
        for (size_t n = 0; n < r.count; n++) {
            balloon_frame(static_cast<s32>(n));
            const Row& w = r.rows[n];
            // Floats get a small tolerance for rounding. The two angles are whole numbers and must
            // match exactly, which would show a cut made at the wrong step.
            ASSERT_NEAR(player_->item_skeleton.frame_ctrl.current, w.frame, 1e-4f) << n;
            ASSERT_NEAR(player_->item_skeleton.frame_ctrl.speed, w.speed, 1e-5f) << n;
            ASSERT_EQ(player_->balloon_swing.z, w.spring) << n;
            ASSERT_NEAR(player_->balloon_spring_speed, w.spring_speed, 1e-3f) << n;
            ASSERT_EQ(player_->balloon_swing.x, w.swing) << n;
            // The spring's limit is checked in every frame; the second run reaches it.
            ASSERT_LE(std::abs(player_->balloon_swing.z), 2048);
        }
    }
}

TEST_F(PlayerBalloon, AShrinkingBalloonKeepsItsFrameAndNoSpring) {
    Player_actor_Item_Setup_main_balloon_normal(player_);
    // Five frames bring the spring to 117, as in row 4 of the first table, so there is something
    // for the shrinking to clear.
    for (s32 n = 0; n < 5; n++) balloon_frame(n);
    ASSERT_NE(player_->balloon_swing.z, 0);
    player_->item_scale = 0.5f;
    // 25 lies between 0.7 x 31 = 21.7 and 31, where the speed gains 0.0039585 a frame. Below 21.7
    // the tables show it at 0, from row 25 on, where the frame is 20.16. The frame itself must
    // stay at 25 because the item step, which moves it, isn't run here.
    player_->item_skeleton.frame_ctrl.current = 25.0f;
    player_->item_skeleton.frame_ctrl.speed = 0.0f;
    Player_actor_Item_Movement_balloon_normal(player_, nullptr);
    EXPECT_EQ(player_->balloon_swing.z, 0);
    EXPECT_EQ(player_->item_skeleton.frame_ctrl.current, 25.0f);
    EXPECT_FLOAT_EQ(player_->item_skeleton.frame_ctrl.speed, 0.0039585f) << "between 0.7 E and E it rises";
}

TEST_F(PlayerBalloon, ItBobsOnlyWhileWalkingOrRunning) {
    struct Case {
        s32 action;
        bool bobs;
    } cases[] = {{mPlayer_INDEX_WAIT, false}, {mPlayer_INDEX_WALK, true}, {mPlayer_INDEX_RUN, true}, {10, false}};
    for (const Case& c : cases) {
        // The set-up also has to clear the bobbing: without that, the run after the walk would
        // count on from 4800, and action 10 would begin with a phase that isn't 0.
        Player_actor_Item_Setup_main_balloon_normal(player_);
        player_->main_index = c.action;
        player_->actor.speed = 4.0f;
        // Step 40 is past the scripted path, so the hand is still and the walking alone can start
        // the bobbing. Of the four frames the first adds nothing; the other three add 400 x 4.0 =
        // 1600 each, 4800 in all.
        for (s32 n = 0; n < 4; n++) balloon_frame(40);
        EXPECT_EQ(player_->balloon_wobble_phase != 0, c.bobs) << c.action;
        EXPECT_EQ(player_->balloon_wobble_angle != 0, c.bobs) << c.action;
        if (c.bobs) { EXPECT_EQ(player_->balloon_wobble_phase, 3 * 1600) << "400 x speed a frame after the first draw"; }
    }
}

TEST_F(PlayerBalloon, TheLeanEasesBackWithinItsStep) {
    player_->balloon_lean_angle = 0;
    // The goal is the negated pitch, so the balloon stays upright while the player leans.
    player_->actor.shape_info.rot.x = -0x2000;  // goal 0x2000
    Player_actor_Item_set_balloon_lean_angle(player_);
    EXPECT_EQ(player_->balloon_lean_angle, 250) << "0.046 of 0x2000 is 377: the step stops at 250";
    player_->balloon_lean_angle = 0x1F00;
    Player_actor_Item_set_balloon_lean_angle(player_);
    // Near the goal the fraction is below the limit of 250 and decides the step: 0x100 is 256, and
    // 256 x 0.0460608 = 11.79, cut to 11.
    EXPECT_EQ(player_->balloon_lean_angle, 0x1F00 + static_cast<s32>(0x100 * 0.0460608f));
}

TEST_F(PlayerBalloon, TheWindmillsMovement) {
    struct Case {
        xyz_t last, now;
        u32 valid;
        f32 speed;
        s16 elevation, heading;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 5}, 1, 5.0f, 0, 0},
        {{0, 0, 0}, {5, 0, 0}, 1, 5.0f, 0, 0x4000},
        {{1, 1, 1}, {1, 4, 1}, 1, 3.0f, 0x4000, 0},
        {{0, 0, 0}, {3, 0, 4}, 0, 0.0f, 0, 0},  // the first draw: no movement yet
        {{2, 2, 2}, {2, 2, 2}, 1, 0.0f, 0, 0},
    };
    for (const Case& c : cases) {
        player_->windmill_last_pos = c.last;
        player_->windmill_pos = c.now;
        player_->windmill_pos_valid = c.valid;
        // Stale angles on purpose: the cases without movement must write 0 and not leave the old
        // values.
        player_->windmill_move_angle[0] = player_->windmill_move_angle[1] = 123;
        Player_actor_Item_windmill_CulcParam(player_);
        EXPECT_NEAR(player_->windmill_move_speed, c.speed, 1e-5f);
        EXPECT_EQ(player_->windmill_move_angle[0], c.elevation);
        EXPECT_EQ(player_->windmill_move_angle[1], c.heading);
    }
}

// Spin targets: from the hand along the hub's axis, from the wind, and the
// wind ignored against a hand-driven spin; a wading player spins from the
// wind only. Values with the hub facing +z and square angles are exact.
TEST_F(PlayerBalloon, TheWindNeverBrakesTheSpin) {
    struct Case {
        s32 action;
        bool moved;
        f32 move_speed;
        s16 heading;
        f32 wind;
        s16 wind_angle;
        f32 target;
    } cases[] = {
        {mPlayer_INDEX_WALK, true, 2.0f, 0, 0.0f, 0, 16.0f},
        {mPlayer_INDEX_WALK, true, 2.0f, 0, 0.5f, 0, 21.0f},
        {mPlayer_INDEX_WALK, true, 2.0f, 0, 0.5f, static_cast<s16>(0x8000), 16.0f},  // against: ignored
        {mPlayer_INDEX_WALK, true, 2.0f, static_cast<s16>(0x8000), 0.5f, static_cast<s16>(0x8000), -21.0f},
        {mPlayer_INDEX_WALK, true, 2.0f, 0x4000, 0.0f, 0, 0.0f},  // across the hub: no spin
        {mPlayer_INDEX_WAIT, false, 2.0f, 0, 0.3f, 0, 3.0f},     // standing: the wind alone
        {mPlayer_INDEX_WAIT, false, 2.0f, 0, 0.3f, static_cast<s16>(0x8000), -3.0f},
        {15, true, 2.0f, 0, 0.3f, static_cast<s16>(0x8000), -3.0f},  // wading: the wind alone
        {117, true, 2.0f, 0, 0.0f, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " heading " << c.heading << " wind " << c.wind);
        Actor& a = player_->actor;
        player_->main_index = c.action;
        // Whether the player moved is told by the last position against the present one. With both
        // equal, the hand speed of 2.0 still set below must not count, as the standing cases show.
        a.last_world_pos = a.world.position;
        if (c.moved) a.world.position.x = a.last_world_pos.x + 1.0f;
        // Turning is cleared too, so the difference in position is the only movement in a case.
        // The zero windmill angle makes the hub face +z, which keeps the expected values exact.
        for (f32& s : player_->angle_step) s = 0.0f;
        player_->windmill_angle = {0, 0, 0};
        player_->windmill_move_speed = c.move_speed;
        player_->windmill_move_angle[0] = 0;
        player_->windmill_move_angle[1] = c.heading;
        // The wind is passed in, so the result doesn't depend on the global wind the next test has
        // to still.
        EXPECT_NEAR(Player_actor_Item_windmill_Get_target_speed(player_, c.wind, c.wind_angle), c.target, 1e-3f);
        a.world.position = a.last_world_pos;
    }
}

// The spin eases toward its target with steps that grow with it: toward 16
// at most 0.5 x (0.3 + 0.48) a frame; near the target the fraction decides.
TEST_F(PlayerBalloon, TheSpinEasesTowardItsTarget) {
    // The wind is global and outlives this test, so it is saved here and put back at the end. The
    // checks between are EXPECTs, which carry on after a failure; an ASSERT would return before
    // the wind is restored.
    const auto wind = mEnv_wind_info;
    mEnv_wind_info.power = 0.0f;  // still air: the hand alone
    Actor& a = player_->actor;
    player_->main_index = mPlayer_INDEX_WALK;
    a.last_world_pos = a.world.position;
    // The player must count as moving, or the hand is ignored and the target is 0 in still air.
    a.world.position.x += 1.0f;
    player_->windmill_angle = {0, 0, 0};
    player_->windmill_move_speed = 2.0f;
    player_->windmill_move_angle[0] = player_->windmill_move_angle[1] = 0;
    // The spin is kept as the speed of the item's animation, the field the balloon uses for its
    // own frame speed.
    f32& speed = player_->item_skeleton.frame_ctrl.speed;
    speed = 0.0f;
    Player_actor_Item_windmill_CulcRotationSpeed(player_);
    // The fraction, 1 - root of 0.9 or about 0.0513, would give 16 x 0.0513 = 0.82, so the limit
    // of 0.39 decides. The second call adds the same again.
    EXPECT_NEAR(speed, 0.39f, 1e-5f);
    Player_actor_Item_windmill_CulcRotationSpeed(player_);
    EXPECT_NEAR(speed, 0.78f, 1e-5f);
    speed = 15.9f;
    Player_actor_Item_windmill_CulcRotationSpeed(player_);
    EXPECT_NEAR(speed, 15.99f, 1e-5f) << "below the smallest step it moves by 0.09";
    speed = 14.0f;
    Player_actor_Item_windmill_CulcRotationSpeed(player_);
    // The gap of 2 gives 2 x 0.0513 = 0.103, between the smallest step of 0.09 and the limit of
    // 0.39, so here the fraction itself is used.
    EXPECT_NEAR(speed, 14.0f + 2.0f * (1.0f - std::sqrt(0.9f)), 1e-4f);
    mEnv_wind_info = wind;
}

}  // namespace
