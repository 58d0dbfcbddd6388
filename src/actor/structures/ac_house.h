// The villagers' houses: a building of the shared structure pattern whose
// look comes from its villager's placement entry, whose windows are lit
// while the villager is at home and awake at night, and whose door opens
// for the villager (on the villager engine's request), for a player who
// knocks while the villager receives visitors and for a player coming out.
#pragma once
#include "ac_structure.h"

#define aHUS_PROFILE_ID 40
// The island villager's cottage, whose door takes the same requests.
#define aHUS_COTTAGE_NPC_PROFILE_ID 203
#define aHUS_ITEM_FIRST 0x5000
#define aHUS_TYPE_NUM 5
// The room of each window and shadow model, in commands.
#define aHUS_MODEL_GFX 4
#define aHUS_COLOR_NUM 5

// The requests of the door.
enum {
    aHUS_REQUEST_NONE = 0,
    aHUS_REQUEST_VILLAGER_IN = 1,
    aHUS_REQUEST_VILLAGER_OUT = 2,
    aHUS_REQUEST_PLAYER_IN = 3,
    aHUS_REQUEST_PLAYER_OUT = 4,
};

// The processes (the `action` of the record).
enum {
    aHUS_ACTION_WAIT = 0,
    aHUS_ACTION_OPEN_DOOR_WAIT = 1,
    aHUS_ACTION_OPEN_DOOR = 2,
    aHUS_ACTION_INSIDE = 3,
};

// The away check's answers in fvalue0.
#define aHUS_AWAY 1.0f
#define aHUS_ASLEEP 2.0f

// The messages of a shut door: asleep by looks, away.
#define aHUS_MSG_ASLEEP 4963
#define aHUS_MSG_AWAY 11006

// The door item of a house, as 16 bits (0x5000: 0xF005).
u16 aHUS_door_item(u16 item);
// The villager id of a house.
inline u16 aHUS_villager_id(u16 item) { return (u16)(item - 0x7000); }

void aHUS_actor_ct(Actor* actor, Game_play* play);
void aHUS_actor_dt(Actor* actor, Game_play* play);
void aHUS_actor_init(Actor* actor, Game_play* play);
void aHUS_actor_move(Actor* actor, Game_play* play);
void aHUS_actor_draw(Actor* actor, Game_play* play);

// 1 when the door stays shut (fvalue0 then says away or asleep).
s32 aHUS_odekake_check(Structure_actor* house, Game_play* play);
// 1 when the windows should be lit now.
s32 aHUS_light_target(Structure_actor* house, Game_play* play);
