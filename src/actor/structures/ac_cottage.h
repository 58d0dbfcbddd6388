// The island's two cottages, the player's and the island villager's: one
// code for both, differing by a table of data and functions per kind. Each
// raises the ground under it, opens its door for the player (and the
// villager) going in or coming out, leads into its interior and lights its
// window by night; the villager's cottage turns the player away while its
// villager receives no visitors.
#pragma once
#include "ac_structure.h"
#include "frame/m_door_data_types.h"

struct Animal_info;

#define aCOT_MY_PROFILE 202
#define aCOT_NPC_PROFILE 203
#define aCOT_MY_ITEM 0x5850
#define aCOT_NPC_ITEM 0x5851
#define aCOT_MY_DOOR_ITEM 0xF136
#define aCOT_NPC_DOOR_ITEM 0xF137
#define aCOT_GO_OUT_MSG 11007

// The door requests.
enum {
    aCOT_REQUEST_NONE = 0,
    aCOT_REQUEST_NPC_IN = 1,
    aCOT_REQUEST_NPC_OUT = 2,
    aCOT_REQUEST_PL_IN = 3,
    aCOT_REQUEST_PL_OUT = 4,
};

// The door states (the record's `action`).
enum {
    aCOT_CLOSED = 0,
    aCOT_WAIT_PL_IN = 1,
    aCOT_WAIT_PL_OUT = 2,
    aCOT_OPEN_IN = 3,
    aCOT_OPEN_PL_OUT = 4,
    aCOT_OPEN_NPC_OUT = 5,
    aCOT_NEXT = 6,
};

struct Cottage_data {
    cKF_Skeleton_R* skeleton;
    cKF_Animation_R* anime_in;
    cKF_Animation_R* anime_out;
    s16 unused_no;
    s16 pal_no;
    Gfx* window_model;
    const Structure_shadow_data* shadow;
    u16 door_item;
    const Door_data* door;
    void (*rewrite_door)(Structure_actor* s, Game_play* play);
    void (*set_bgOffset)(Structure_actor* s, s32 index);
    s32 (*check_door_pl_in)(Structure_actor* s, Game_play* play);
    s32 (*check_go_out)(Structure_actor* s);
    void (*demo_door_open)(Actor* actor);
    f32 (*light_aim)(Structure_actor* s);
    void (*ctrl_light)(Structure_actor* s);
};
extern Cottage_data Cottage_data_table[4];
const Cottage_data* Cottage_data_get(const Structure_actor* s);

extern Door_data Door_data_cottage_my;
extern Door_data Door_data_cottage_npc;
extern Actor_profile Cottage_My_Profile;
extern Actor_profile Cottage_Npc_Profile;

// The island villager of the loaded island, or null (no island, or none
// living there).
Animal_info* aCOT_island_villager(void);
// The door check of the closed state: 0 nothing, else the door action 1-5.
s32 Cottage_check_door_action(Structure_actor* s, Game_play* play);
