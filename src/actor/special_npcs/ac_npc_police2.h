// The police box officer: keeps the town's lost and found. He greets the
// player who comes in through the door, follows him about the room on a grid
// of 20 zones, offers an item the player checks on the shelf, and when the
// player walks into the exit he sends him out and packs the list.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aPOL2_PROFILE_ID = 76 };
enum : u16 { aPOL2_NPC_ID = 0xD010 };
enum {
    aPOL2_ACT_GREET,
    aPOL2_ACT_STAND,
    aPOL2_ACT_WALK_SAME,
    aPOL2_ACT_WALK_OTHER,
    aPOL2_ACT_RUN_SAME,
    aPOL2_ACT_RUN_OTHER,
    aPOL2_ACT_TURN,
    aPOL2_ACT_ANSWER,
    aPOL2_ACT_TALK_END,
    aPOL2_ACT_NUM,
};
// The room's units the player may face: the shelf's 20 places and the exit.
enum : u16 { aPOL2_SHELF_FIRST = 0xF14A, aPOL2_SHELF_LAST = 0xF169, aPOL2_EXIT = 0x4081 };
// Beyond this z the player stands at the entrance.
#define aPOL2_ENTRANCE_Z 360.0f
#define aPOL2_STAND_DIST_SQ 2450.0f
#define aPOL2_WALK_DIST_SQ 5000.0f

struct Npc_Police2 {
    Npc_actor npc;
    s32 action_no;
    aNPC_actor_proc action_process;
    u8 items_told;    // 1 once his greeting said items are kept
    u8 zone;          // his zone, 0-19
    u8 target_zone;   // the zone whose centre he walks to
    u8 player_zone;   // the player's zone
    s16 player_angle;
    s16 offered_slot;  // the list entry he asks about; -1 none
    s32 entry_hold;    // 1 from a door entry until the player first walks in
};

void aPOL2_actor_ct(Actor* actor, Game_play* play);
void aPOL2_actor_dt(Actor* actor, Game_play* play);
void aPOL2_actor_init(Actor* actor, Game_play* play);
void aPOL2_actor_save(Actor* actor, Game_play* play);
void aPOL2_actor_move(Actor* actor, Game_play* play);
void aPOL2_actor_draw(Actor* actor, Game_play* play);
void aPOL2_setupAction(Actor* actor, Game_play* play, s32 action);

// The zone (row x 4 + column) of a room position.
s32 aPOL2_get_zone(f32 x, f32 z);
// The zone to walk to next from his zone toward the player's.
s32 aPOL2_get_next_zone(s32 player_zone, s32 own_zone);
// A zone's centre.
void aPOL2_zone_centre(s32 zone, f32* x, f32* z);
// The movement he chooses this frame (an action number).
s32 aPOL2_decide_next_move_act(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_76;
