// camera_events/: the play camera, the demo queue and the event calendar. It
// calls frame, services, graphics, actors, the field and the player records;
// what the demos need of the player library is named in demo_neighbours.h.
//
// The play scene's camera record and the camera's operations. Modes:
// 1 normal, 2 wade, 3 talk, 4 simple, 5 item, 6 lock, 7 door, 8 custom talk,
// 9 demo, 10 staff roll, 11 interpolation, 12 simple fishing, 13 its return;
// 14 is "no request" and never a mode.
//
// A mode request is taken when its priority is at least the required
// priority, which it then becomes; Camera2_change_priority sets the required
// priority directly (0 releases it). Every frame Camera2_process runs the
// mode, eases toward the mode's target and writes the play scene's view, the
// heading (eye to centre, 65536 a turn), the sound listener (the centre) and
// the talk culling.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"

struct Actor;
struct Game;
struct Game_play;

enum {
    CAMERA2_MODE_NORMAL = 1,
    CAMERA2_MODE_WADE = 2,
    CAMERA2_MODE_TALK = 3,
    CAMERA2_MODE_SIMPLE = 4,
    CAMERA2_MODE_ITEM = 5,
    CAMERA2_MODE_LOCK = 6,
    CAMERA2_MODE_DOOR = 7,
    CAMERA2_MODE_CUSTOM_TALK = 8,
    CAMERA2_MODE_DEMO = 9,
    CAMERA2_MODE_STAFF_ROLL = 10,
    CAMERA2_MODE_INTER = 11,
    CAMERA2_MODE_FISHING = 12,
    CAMERA2_MODE_FISHING_RETURN = 13,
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

// The camera's constants (the disc's values are unknown: these are this
// port's own). Distances and pitches (degrees) of the normal camera are
// indexed [heading index][tilt index]; the heading index also turns the yaw
// by heading_deg. Easing is the fraction of the way to the target covered
// each frame (1 jumps).
typedef struct Camera2_data {
    f32 normal_distance[3][3];
    f32 normal_pitch_deg[3][3];
    f32 heading_deg[3];
    f32 yaw_deg;        // outdoors the heading is fixed: 0 looks down -z
    f32 center_height;  // the centre above the followed point
    f32 fovy;
    f32 near_clip;
    f32 far_clip;
    f32 ease;
    f32 talk_distance;   // talk framing: distance beyond the talkers' spread
    f32 talk_pitch_deg;
    f32 item_distance;   // the item camera's distance
    f32 cull_margin;     // actors' own width in the talk culling
    f32 reach_epsilon;   // a mode is at its target within this distance
    s32 demo2_frames;    // frames of the move to a demo point
    s32 inter_frames;    // frames of the carpet and wallpaper view
} Camera2_data;
extern Camera2_data camera2_data;
// The port's own constants, as the data object starts.
extern const Camera2_data camera2_data_default;

typedef struct Camera2 {
    s32 main_index;         // the running mode
    s32 requested_index;    // the mode taken this frame; 14 none
    s32 required_priority;  // a request needs at least this priority
    Camera2_view now;       // what the view is given this frame
    xyz_t up;
    Camera2_view target;    // where the mode is easing to
    s16 angle_y;            // yaw from the eye to the centre
    xyz_t mic;              // the sound listener's position
    s32 normal_index[2];    // [0] heading, [1] tilt: the player's D-pad steps, 0-2 each
    s32 normal_moving;      // the normal camera has not yet settled after a step
    s32 normal_change_timer;  // 80 when a view setting changes, down by 1 a frame in the normal mode
    s32 reached;            // the mode is at its target this frame
    s32 started;            // a view has been written once
    struct {
        Actor* actors[2];   // talkers (null: the fixed point)
        xyz_t point;        // a fixed partner position (talk at a position)
        s32 has_point;
        s32 item;           // staff roll: type, kind, parameter
        s32 kind;
        s32 param;
    } talk;
    struct {
        xyz_t start_eye, start_center, goal;
        s32 frames, frame;
        s32 upright;  // the start's eye already had the upright layout's view
    } wade;
    struct {
        Camera2_view view;
        s16 angle;
    } simple;
    struct {
        Camera2_view view;
        s32 morph;
        s32 priority;
    } lock;
    struct {
        Camera2_view start;
        Camera2_view end;
        s32 frames;
        s32 accel;
        s32 brake;
        s32 frame;
        s32 reverse;
    } inter;  // demo, interpolation and the move to a demo point
    struct {
        xyz_t from, to;
    } fishing;
    struct {
        s32 active;
        Actor* talk_actors[2];
        xyz_t area_start;   // the eye
        xyz_t area_end;     // the talkers' midpoint
        f32 half_width;     // the talkers' separation; callers add their margin
    } culling;
    s32 normal_state;  // museum heading and tilt bits, 4096 otherwise
    s32 frame_counter;
} Camera2;

// ---- the frame -----------------------------------------------------------------
// Starts the normal mode at priority 0 on the player (else the scene's start
// position) and makes this the live camera.
void Init_Camera2(Game_play* play);
// Forgets the live camera (play cleanup).
void Camera2_cleanup(Game_play* play);
void Camera2_process(Game_play* play);
void Camera2_draw(Game_play* play);
void Camera2_ClearActorTalking_Cull(Game_play* play);

// ---- requests ------------------------------------------------------------------
void Camera2_change_priority(Game_play* play, s32 priority);
s32 Camera2_Check_main_index(Game_play* play, s32 mode);
s32 Camera2_request_main_normal(Game_play* play, s32 unused, s32 priority);
// 1 when taken: the centre goes straight to target over frames (0: at once).
s32 Camera2_request_main_wade(Game_play* play, const xyz_t* target, s32 priority, s32 frames);
s32 Camera2_request_main_simple(Game_play* play, const xyz_t* eye, const xyz_t* center, s32 unused, s32 priority,
                                s16 angle);
s32 Camera2_request_main_simple_fishing(Game_play* play, const xyz_t* from, const xyz_t* to, s32 priority);
s32 Camera2_request_main_simple_fishing_return(Game_play* play, const xyz_t* from, s32 priority);
s32 Camera2_request_main_item(Game_play* play, s32 priority);
s32 Camera2_request_main_door(Game_play* play, Actor* door, s32 priority);
// 0 below the required priority; else the six settings are kept and mode 6 taken.
s32 Camera2_request_main_lock(Game_play* play, const xyz_t* center, const xyz_t* eye, f32 fovy, s32 morph, f32 near_clip,
                              f32 far_clip, s32 priority);
s32 Camera2_request_main_talk(Game_play* play, Actor* player, Actor* speaker, s32 priority);
// Ignored (0) when already aimed at that point.
s32 Camera2_request_main_talk_pos(Game_play* play, Actor* actor, const xyz_t* pos, s32 priority);
s32 Camera2_request_main_needlework_talk(Game_play* play, Actor* other, Actor* speaker, s32 priority);
s32 Camera2_request_main_staff_roll(Game_play* play, Actor* player, Actor* actor, s32 type, s32 kind, s32 param);
// From the present view to centre, seen from the direction (x, y, z angles)
// at the distance, over frames with acceleration and braking frames.
s32 Camera2_request_main_demo_fromNowPos(Game_play* play, const xyz_t* center, const s_xyz* direction, s32 priority,
                                         f32 distance, s32 frames, s32 accel, s32 brake);
// The present view moved so that its centre comes to target (the eye keeps
// its offset), at priority, over the constants' demo2_frames.
s32 Camera2_request_main_demo_fromNowPos2(Game_play* play, const xyz_t* target, s32 priority);
s32 Camera2_request_BuySikimono_WallPaper(Game_play* play, const xyz_t* center, const xyz_t* eye);
void Camera2_Inter_set_reverse_mode(Game_play* play);

// ---- getters (a null game means the live camera) ------------------------------
s16 getCamera2AngleY(Game* game);
xyz_t* Camera2_getCenterPos_p(Game* game = nullptr);
xyz_t* Camera2_getEyePos_p(Game* game = nullptr);
xyz_t* Camera2_getMicPos_p(Game* game);
// Scenes 38 and 39 in the normal mode: heading bits 0x01 << i (settled) or
// 0x08 << i (still turning) for heading index i, tilt bits 0x40 << j
// (settled) or 0x200 << j (still tilting) for tilt index j; else 4096.
s32 Camera2NormalState_get(Game_play* play);
// The live camera (null outside the play scene).
Camera2* Camera2_live(void);

// ---- talk culling ---------------------------------------------------------------
// 1 when the mode (talk, simple, item, door, custom talk) is at its target.
s32 Camera2_CheckCullingMode(void);
// 1 when (x, z) lies in the strip from the eye to the talkers, widened by margin.
s32 Camera2_CheckEnterCullingArea(f32 x, f32 z, f32 margin);
