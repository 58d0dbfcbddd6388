// The shop building in the town, in its four sizes: the small shop with its
// hinged door that stands open through the opening hours, and the
// convenience store, supermarket and department store with an automatic
// door that opens as the player comes near. Each leads into its shop room,
// answers a player at the shut door with a message, and takes part in the
// door hit check of a knock on the closed shop.
#pragma once
#include "ac_structure_base.h"

enum {
    aSHOP_SIZE_SMALL = 0,
    aSHOP_SIZE_CONVENI = 1,
    aSHOP_SIZE_SUPER = 2,
    aSHOP_SIZE_DEPART = 3,
    aSHOP_SIZE_NUM = 4,
};

#define aSHOP_PROFILE 42
#define aCNV_PROFILE 95
#define aSPR_PROFILE 96
#define aDPT_PROFILE 97

// The door sounds: the small shop's hinged door and the sliding doors.
#define aSHOP_SE_KNOCK_OPEN 1133
#define aSHOP_SE_KNOCK_CLOSE 1135
#define aSHOP_SE_CLOSE 8
#define aSHOP_SE_SHUT 9
#define aSHOP_SE_SLIDE_OPEN 1099
#define aSHOP_SE_SLIDE_CLOSE 1100
#define aSHOP_SE_SLIDE_KNOCK_OPEN 1134
#define aSHOP_SE_SLIDE_KNOCK_CLOSE 1136

// The door approach of the larger sizes.
enum {
    aSHOP_PLAYER_AWAY = 0,
    aSHOP_PLAYER_NEAR = 1,
    aSHOP_PLAYER_IN_POSITION = 2,
};

// The description of each size (models filled from the game data).
extern Structure_family aSHOP_family[aSHOP_SIZE_NUM];
extern Door_data aSHOP_entry_door[aSHOP_SIZE_NUM];

// The shop's state and the lottery day; tests answer here.
extern s32 (*aSHOP_shop_state)(void);
extern s32 (*aSHOP_lottery_day)(void);
extern s32 (*aSHOP_first_job)(void);

// The size of a shop building actor by its profile, -1 for any other.
s32 aSHOP_size_of(const Structure_actor* shop);
// Open: the state of an open shop or of its event sale.
s32 aSHOP_is_open_state(s32 state);
// The message at the shut door of a size by shop state, lottery day and
// time of day in seconds.
s32 aSHOP_close_message(s32 size, s32 state, s32 lottery_day, s32 now_sec);
// The door approach: the small shop answers 1 (in position) or 0; the
// larger sizes 2, 1 or 0.
s32 aSHOP_check_player(Structure_actor* shop, Game_play* play);
// The player walking towards the door.
s32 aSHOP_check_player2(Game_play* play);
// The point the door walk leads to, at height y.
xyz_t aSHOP_door_walk_target(const Structure_actor* shop, f32 y);
