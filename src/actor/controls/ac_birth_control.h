// actor/controls/: invisible control actors of the town scenes: the birth
// control that makes the actors a block holds, the event manager that
// places the day's event structures and characters, and the intro demo of a
// new player's first day.
//
// Birth control: when the player's block is set up it makes the roaming
// actors of its list, the actors of its kind-0xA items (mailboxes, clay
// figures, snowmen, nameplates) and, through the structure manager's clip,
// its buildings; in seamless mode the neighbouring blocks too.
#pragma once
#include "actors/m_actor.h"

struct Game_play;
struct Actor_profile;

// Its row is one no other kind has (the box manager has row 14).
#define aBC_PROFILE_ID 49

// Blocks the control follows at once: the birth block and its eight
// neighbours.
enum { aBC_BLOCK_NUM = 9 };

struct aBC_block {
    s8 block_x;  // -1 free
    s8 block_z;
    u8 pending;  // 1 while an item pass is due
    u8 logged;   // 1 once its set-up was reported
    s16 made;    // actors made for it since it was set up
};

struct Birth_Control_actor {
    Actor actor;
    aBC_block blocks[aBC_BLOCK_NUM];
};

// The item-to-profile rows of kind 0xA (index item - 0xA000); -1 none.
enum { aBC_KIND_A_NUM = 0x13 };
extern const s16 aBC_kind_a_profile[aBC_KIND_A_NUM];

// The profile of a roaming actor name that is not an NPC; -1 none.
s16 aBC_name_profile(u16 name);

// One frame of the control.
void aBC_setupActor(Birth_Control_actor* control, Game_play* play);

extern Actor_profile actor_profile_49;
