// The four player houses outside: a building of the shared structure
// pattern whose size, roof colour, mark and collection flags follow the
// house record, whose windows follow the room's light switch, whose door
// leads into the ground floor of its size (or, for the owner's save, into
// the save scene) and which takes part in the first intro's house choice.
#pragma once
#include "ac_structure.h"

#define aMHS_PROFILE_ID 43
#define aMHS_ITEM_FIRST 0x5800
#define aMHS_HOUSE_NUM 4
#define aMHS_SIZE_NUM 4
// The room of each window and shadow model, in commands.
#define aMHS_MODEL_GFX 4

// The requests of the door: the structure manager's 4 and 5 (the player came
// out), and the save door the clay figure asks for.
enum {
    aMHS_REQUEST_NONE = 0,
    aMHS_REQUEST_OUT = 4,
    aMHS_REQUEST_OUT2 = 5,
    aMHS_REQUEST_SAVE = 6,
};

// The processes; the house keeps the current one's index in ivalue0 (its
// `action` is the house index).
enum {
    aMHS_ACTION_WAIT = 0,
    aMHS_ACTION_OPEN_DOOR_WAIT = 1,
    aMHS_ACTION_OPEN_DOOR = 2,
    aMHS_ACTION_INSIDE = 3,
};

#define aMHS_SAVE_SCENE 34
#define aMHS_LIGHT_FULL 0x3FFF

// The size of a house record's size byte (bits 0-2; a larger value from a
// save or a peer reads as the largest size).
s32 aMHS_house_size(u8 size_info);
// The palette of a roof colour byte (colours outside 0-11 draw as colour 0).
s32 aMHS_roof_palette(u8 roof_color);
// The mark a house shows: the owner's design 0-7, or -1 for the default mark
// (choice 255, any other value off the designs, or no owner).
s32 aMHS_mark_design(s32 house);

// The door-closed flag of a house (kept per house).
extern s32 aMHS_door_closed_flag[aMHS_HOUSE_NUM];

// The raised-ground record of unit (row, column) for a side and size, as the
// collision layer takes it.
u64 aMHS_ground_value(s32 side, s32 size, s32 row, s32 column);

// 1 when the player stands at the door, facing it, and A was newly pressed
// (with the scolding visit due the press is only noted for the visitor).
s32 aMHS_check_player_sub(Structure_actor* house, Game_play* play);

void aMHS_actor_ct(Actor* actor, Game_play* play);
void aMHS_actor_dt(Actor* actor, Game_play* play);
void aMHS_actor_init(Actor* actor, Game_play* play);
void aMHS_actor_move(Actor* actor, Game_play* play);
void aMHS_actor_draw(Actor* actor, Game_play* play);
