// The play scene's camera record. Modes: 1 normal, 2 wade, 3 talk, 4 simple,
// 5 item, 6 lock, 7 door, 8 custom talk, 9 demo, 10 staff roll,
// 11 interpolation, 12 simple fishing, 13 its return; 14 is "no request".
#pragma once
#include "pc_types.h"
#include "m_lib.h"

struct Actor;

enum {
    CAMERA2_MODE_NORMAL = 1,
    CAMERA2_MODE_ITEM = 5,
    CAMERA2_MODE_LOCK = 6,
    CAMERA2_MODE_NONE = 14,
};

// Where a mode looks from and at, and its lens.
typedef struct Camera2_view {
    xyz_t eye;
    xyz_t center;
    f32 fovy;
    f32 near_clip;
    f32 far_clip;
} Camera2_view;

typedef struct Camera2 {
    s32 main_index;         // the running mode
    s32 requested_index;    // the mode asked for this frame; 14 none
    s32 required_priority;  // a request needs at least this priority
    u8 mode_work[0x80];     // the running mode's own state
    Camera2_view now;       // what the view is given this frame
    xyz_t up;
    Camera2_view target;    // where the mode is easing to
    s16 angle_y;            // yaw from the eye to the centre
    xyz_t mic;              // the sound listener's position
    s32 normal_index[2];    // the player's two D-pad steps, 0-2 each
    struct {
        s32 active;
        Actor* talk_actors[2];
        f32 margin;
        xyz_t area_start;
        xyz_t area_end;
        f32 half_width;
    } culling;
    struct {
        Camera2_view view;
        s32 morph;
        s32 priority;
    } lock;
    struct {
        Camera2_view start;
        Camera2_view end;
        s32 frames;
        s32 frame;
        s32 reverse;
    } interpolation;
    s32 normal_state;  // museum heading and tilt bits, 4096 otherwise
    s32 frame_counter;
} Camera2;
