// actor/field_actors/: the small actors of the field (the fishing float so
// far); for now the float's record as the player sees it.
//
// The fishing float (profile 111) flies, lands, bobs and comes back on its
// own. The held rod writes the float's command and the points it needs every
// frame and reads back its status; the fish it hooked is known only through
// the float. The float owns every other field and adds them behind these.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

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

struct Uki_actor;
// The item number of the hooked fish.
typedef u16 (*Uki_fish_item_proc)(Uki_actor* uki);

struct Uki_actor {
    Actor actor;  // its scale is written by the rod too
    // Written by the player.
    s32 command;
    xyz_t right_hand_pos;
    xyz_t player_speed;
    s32 angle_speed_y;  // the player's turn this frame, -32768..32768
    xyz_t cast_goal_pos;
    xyz_t rod_top_pos;
    xyz_t left_hand_pos;
    f32 fish_scale;  // 0-1 while the catch is put away
    // Read by the player.
    s32 status;
    s32 fish_kind;  // below 0 when nothing is hooked
    Actor* fish_actor;
    Uki_fish_item_proc fish_item_proc;
};
