// The island boat: rocks at its dock, takes the player aboard when the boat
// demo asks, rows the fixed course to the far dock at the boatman's pace,
// lets the player off and stays anchored. It hands the trip on to the boat
// demo (its parent) through the demo's state and progress word.
#pragma once
#include "actor/structures/ac_structure.h"
#include "graphics/c_keyframe.h"

struct Game_play;
struct Boat_actor;

#define aBT_PROFILE_ID 200
#define aBT_ITEM 0x584F
#define aBT_DOOR_ITEM 0xF14A
#define aBT_DEMO_PROFILE 201
#define aBT_DOCK_BLOCK_Z 6  // the town's dock row: trips from there go to the island
#define aBT_JOINT_NUM (aSTR_JOINT_MAX + 1)
#define aBT_POINT_NUM 8
#define aBT_ROLL_SPEED 200
#define aBT_ROLL_KICK 800
#define aBT_ROW_KICK 400
#define aBT_FULL_SPEED 0.625f
#define aBT_RUDDER_MAX 38.0f
#define aBT_BOATMAN_ROWING 126  // the boatman's action while he rows and sings
#define aBT_FORCE_FLAGS 0x2E    // x, y, z and the Y angle

// The seated player's actions the boat waits for.
enum {
    aBT_PLAYER_DEMO_WAIT = 75,
    aBT_PLAYER_DEMO_WALK = 76,
    aBT_PLAYER_GETON = 114,
    aBT_PLAYER_SITDOWN = 115,
    aBT_PLAYER_SEATED = 116,
    aBT_PLAYER_STANDUP = 118,
};

enum {
    aBT_ACT_BIRTH_WAIT,
    aBT_ACT_WAIT,
    aBT_ACT_RIDE_MOVE_START_WAIT,
    aBT_ACT_RIDE_MOVE_END_WAIT,
    aBT_ACT_RIDE_ON_START_WAIT,
    aBT_ACT_RIDE_ON_END_WAIT,
    aBT_ACT_SITDOWN_END_WAIT,
    aBT_ACT_MOVE_WAIT,
    aBT_ACT_MOVE,
    aBT_ACT_LAST_LEG,
    aBT_ACT_DRAW_UP,
    aBT_ACT_ARRIVE_CALL_END_WAIT,
    aBT_ACT_RIDE_OFF_START_WAIT,
    aBT_ACT_RIDE_OFF_END_WAIT,
    aBT_ACT_ANCHOR,
    aBT_ACT_NUM,
    aBT_ACT_GONE = -1,  // deleted at the end of the frame
};

typedef void (*aBT_PROC)(Boat_actor* boat, Game_play* play);

struct Boat_actor {
    Actor actor;
    cKF_SkeletonInfo_R keyframe;
    s_xyz work[aBT_JOINT_NUM];
    s_xyz morph[aBT_JOINT_NUM];
    aBT_PROC process;
    s32 action;
    s32 roll_phase;
    s32 roll_speed;
    s32 point_idx;
    s32 direction;  // 0 town's dock to the island, 1 back
    f32 furrow_scroll;
    f32 wave_angle_a;
    f32 wave_angle_b;
    f32 rudder;
};
// The manager makes the boat in one of its actor areas.
aSTR_ASSERT_FITS_AREA(Boat_actor);

struct aBT_point {
    f32 x, y, z;
};
extern const aBT_point aBT_chk_point[aBT_POINT_NUM];
extern const s32 aBT_first_point_idx[2];
extern const s32 aBT_last_point_idx[2];
extern const s16 aBT_init_angleY[2];

// What the boat asks of the player; the player library's by default, a
// test puts its own.
struct aBT_player_lib {
    s32 (*main_index)(void);
    void (*demo_walk)(Game_play* play, s32 value, f32 x, f32 z, f32 speed);
    s32 (*end_demo_walk)(void);
    void (*geton)(s16 angle, f32 x, f32 z);
    void (*getoff)(const xyz_t* pos, s16 angle);
    void (*wait)(Game_play* play);
    void (*set_angleZ)(s16 angle);
    void (*force)(Game_play* play, const xyz_t* pos, const s_xyz* angle, u8 flags);
};
extern aBT_player_lib aBT_player;
extern const aBT_player_lib aBT_player_default;

// The boatman's animation frame while he rows and sings, or null; reads the
// villager record by default.
extern cKF_FrameControl* (*aBT_boatman_rowing)(Actor* boatman);

void aBT_setupAction(Boat_actor* boat, Game_play* play, s32 action);
// The rocking oscillator's frame.
void aBT_roll_ctrl(Boat_actor* boat);
// One frame of steering towards the current check point.
void aBT_ctrl_direction(Boat_actor* boat);
// The rudder's step towards the heading difference diff.
void aBT_ctrl_rudder(Boat_actor* boat, s16 diff, s16 target);
void aBT_calc_wave_angl(Boat_actor* boat, s16 heading_change);
void aBT_calc_speed(Boat_actor* boat);
// The wake's alpha: 0 at rest, 150 from full speed.
u8 aBT_calc_furrow_alpha(f32 speed);
// Whether the boat's block is the player's (or a seamless neighbour).
s32 aBT_check_alive(Boat_actor* boat, Game_play* play);

extern Actor_profile actor_profile_200;
