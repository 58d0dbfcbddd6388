// actor/field_actors/: the small actors of the field and of talks: the item
// that changes hands in a conversation (ac_handover_item), the tools manager
// that makes the props characters hold (ac_tools), the ground's drawer
// (ac_field_draw), the interiors' wall clock (ac_house_clock), the
// tailor's sewing machine (ac_misin) and the fishing float.
//
// The fishing float (profile 111) flies, lands, bobs and comes back on its
// own. The held rod writes the float's command and the points it needs every
// frame and reads back its status; the fish shadows write what a fish does
// and read the float's state for the fish. This one record serves all three.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"
#include "collision/m_collision_obj.h"

struct Game_play;

#define UKI_PROFILE 111

// What the rod tells the float, each frame.
enum Uki_command : s32 {
    aUKI_COMMAND_NONE = 0,     // no rod in the hand
    aUKI_COMMAND_CARRY = 1,    // rod held, nothing going on
    aUKI_COMMAND_READY = 2,    // back swing
    aUKI_COMMAND_CAST = 3,     // fly to the cast goal
    aUKI_COMMAND_AIR = 4,      // a cast that finds no water
    aUKI_COMMAND_PUTAWAY = 5,  // rod and catch being put away
    aUKI_COMMAND_PULL = 6,     // strike, or reel in
    aUKI_COMMAND_RETURN = 7,   // come back now, fish or not
    aUKI_COMMAND_WARP = 8,     // an event warp is pending
};

// What the float reports.
enum Uki_status : s32 {
    aUKI_STATUS_CARRIED = 1,
    aUKI_STATUS_READY = 2,
    aUKI_STATUS_CAST = 3,  // in flight
    aUKI_STATUS_LANDED = 4,
    aUKI_STATUS_BITTEN = 5,
    aUKI_STATUS_COMEBACK = 6,
    aUKI_STATUS_CAUGHT = 7,
};

// What the float does, the index of its state table.
enum Uki_state : s16 {
    aUKI_STATE_CARRY = 0,
    aUKI_STATE_READY = 1,
    aUKI_STATE_AIR = 2,
    aUKI_STATE_CAST = 3,
    aUKI_STATE_WAIT = 4,
    aUKI_STATE_HIT = 5,
    aUKI_STATE_TOUCH = 6,
    aUKI_STATE_BITE = 7,
    aUKI_STATE_CATCH = 8,
    aUKI_STATE_GET = 9,
    aUKI_STATE_FORCE = 10,
    aUKI_STATE_NUM = 11,
};

// What a fish is doing, written by the fish; the float clears it.
enum Uki_fish_state : s32 {
    aUKI_FISH_NONE = 0,
    aUKI_FISH_NIBBLE = 1,
    aUKI_FISH_BITTEN = 2,
};

// The float's state as the fish read it.
enum Uki_fish_facing : s32 {
    aUKI_FOR_FISH_IDLE = 0,
    aUKI_FOR_FISH_WAIT = 1,
    aUKI_FOR_FISH_TOUCHED = 2,
    aUKI_FOR_FISH_BITTEN = 3,
    aUKI_FOR_FISH_FIGHT = 4,
    aUKI_FOR_FISH_LANDED = 5,
    aUKI_FOR_FISH_CAUGHT = 6,
    aUKI_FOR_FISH_PUTAWAY = 7,
    aUKI_FOR_FISH_RELEASED = 8,
};

#define aUKI_FISH_KIND_NUM 53

struct Uki_actor;
// The item number of the hooked fish.
typedef u16 (*Uki_fish_item_proc)(Uki_actor* uki);

struct Uki_actor {
    Actor actor;  // its scale is written by the rod too
    // Written by the player.
    s32 command;
    xyz_t right_hand_pos;  // where the line leaves the rod hand
    xyz_t player_speed;
    s32 angle_speed_y;  // the player's turn this frame, -32768..32768
    xyz_t cast_goal_pos;
    xyz_t rod_top_pos;
    xyz_t left_hand_pos;
    f32 fish_scale;  // 0-1 while the catch is put away
    // Read by the player.
    s32 status;
    s32 fish_kind;      // 0-52, -1 when nothing is hooked; written by the fish
    Actor* fish_actor;  // the fish that took the float, later the catch
    Uki_fish_item_proc fish_item_proc;
    // Written by the fish.
    u8 touched;  // a nibble this frame
    s32 fish_state;
    xyz_t fish_pos;
    // The float's own.
    ClObjPipe col_pipe;
    s16 proc;  // Uki_state
    xyz_t flight_speed;
    xyz_t flight_accel;
    xyz_t line_speed;
    xyz_t line_accel;
    f32 bg_range;  // wall radius of the background check
    f32 bg_ground_dist;
    u8 splashed;
    s16 timer;
    s16 settle_timer;  // after a cast, before fish count
    s16 bob_state;
    xyz_t line_end_pos;
    s16 pitch, yaw, roll, swing_phase;
    s32 for_fish;  // Uki_fish_facing
    s32 color[3];
    u8 beached;
    f32 target_speed_y;  // the bobbing's aim and step for the vertical speed
    f32 speed_y_step;
};

void aUKI_actor_ct(Actor* actor, Game_play* play);
void aUKI_actor_dt(Actor* actor, Game_play* play);
void aUKI_actor_move(Actor* actor, Game_play* play);
// Installed by the move while the rod is in use.
void aUKI_actor_draw(Actor* actor, Game_play* play);
// Changes the state: the new state's entry step runs first (force has none).
void aUKI_set_proc(Uki_actor* uki, Game_play* play, s32 state, s32 arg);

// The positional one-shot sounds and the rumble it makes (the game's by
// default).
extern void (*aUKI_sound_trg)(u16 num, const xyz_t* pos);
extern void (*aUKI_vib_entry)(s32 strength, s32 pattern, s32 attack, s32 sustain, s32 release, f32 distance);

// The caught item of a fish kind: fish 0x2300 + kind, the trash items, or 0.
u16 aUKI_get_fish_type(Uki_actor* uki);

// What the float and the hand-over need of the fish: the fish-kind table
// (its first column the size class 0-7) and the fish models by item low byte.
extern s16 gyoei_type[aUKI_FISH_KIND_NUM][4];
extern Gfx* aGYO_displayList[aUKI_FISH_KIND_NUM];

// The float's model: the first rod's, or every other rod's (the inventory's
// player figure shows it on the rod it holds).
const Gfx* aUKI_float_model(s32 first_rod);
