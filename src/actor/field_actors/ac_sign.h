// The field signs: items on the item layer (0x0900 + 8 x player + design
// shows that player's design; 0x0920 is the blank white board). No sign has
// an actor of its own: one sign actor draws every sign near the view point,
// lets the player read a sign and write a design onto it, and plays the
// pop of a white sign put down and the shrink of a sign picked up. It keeps
// itself in clip slot 58 while it exists.
#pragma once
#include "pc_types.h"
#include "actors/m_actor.h"

struct Game_play;

#define aSIGN_PROFILE_ID 194
#define aSIGN_CLIP_SLOT 58
#define aSIGN_SLOT_NUM 10
#define aSIGN_WHITE 0x0920
#define aSIGN_FIRST 0x0900
#define aSIGN_POCKET_WHITE 0x251E
#define aSIGN_MARKER 0xFE25

struct aSIGN_area {
    s32 block_z;
    s32 block_x;
    u16 rows[16];  // bit x of row z: the sign on that unit is drawn this frame
};

struct aSIGN_slot {
    s32 block_z, block_x, unit_z, unit_x;
    u16 item;
    xyz_t scale;
    f32 amplitude;
    s16 phase;
    s16 phase_step;
    s32 state;  // 0 free, 1 rising, 2 shrinking
};

struct Ac_Sign_actor;
typedef void (*aSIGN_PROC)(Ac_Sign_actor* sign, Game_play* play);

struct Ac_Sign_actor {
    Actor actor;
    aSIGN_PROC process;
    aSIGN_area area[2][2];
    aSIGN_slot slots[aSIGN_SLOT_NUM];
    s32 target_block_z, target_block_x, target_unit_z, target_unit_x;
    xyz_t target_pos;
    xyz_t request_pos;
    xyz_t target_pos2;
    s32 winter;
    s32 action;
};

enum {
    aSIGN_ACTION_WAIT = 0,
    aSIGN_ACTION_TALK = 1,
    aSIGN_ACTION_TALK_END = 2,
    aSIGN_ACTION_MENU_OPEN_WAIT = 3,
    aSIGN_ACTION_MENU_END_WAIT = 4,
    aSIGN_ACTION_SINGLE_BIRTH = 5,
};

void aSIGN_actor_ct(Actor* actor, Game_play* play);
void aSIGN_actor_dt(Actor* actor, Game_play* play);
void aSIGN_actor_move(Actor* actor, Game_play* play);
void aSIGN_actor_draw(Actor* actor, Game_play* play);
void aSIGN_setup_action(Ac_Sign_actor* sign, s32 action);

// 1 when a white sign will pop up at the position; 0 refused.
s32 aSIGN_set_white_sign(Game_play* play, xyz_t* pos);
// 1 when the sign at the position starts shrinking away; 0 refused.
s32 aSIGN_erase_white_sign(Game_play* play, xyz_t* pos);

// Debug commands. random_set(0) turns every item 0x0804 of the field into a
// random design sign; random_set(1) puts one on every empty unit whose unit
// numbers are both odd. all_clear removes every sign of the field.
void aSIGN_random_set(s32 empty_units);
void aSIGN_all_clear(void);
// Runs the command in debug register 2880 while register 2881 is not 0;
// a command that ran sets the register back to 0.
void aSIGN_debug_commands(void);

// One frame of every busy slot.
void aSIGN_single_all_check(Ac_Sign_actor* sign, Game_play* play);
// Marks the signs to draw this frame around the view point.
void aSIGN_actor_set_draw(Ac_Sign_actor* sign, Game_play* play);
// Whether a unit centre (at its kept height + 40) is on screen.
s32 aSIGN_no_cull_check(Game_play* play, const xyz_t* unit_centre);
// The nearest sign the player may read; 1 when found (target set).
s32 aSIGN_actor_set_target(Ac_Sign_actor* sign, Game_play* play);
// Rewrites the target sign with a design; nothing when it is no sign now.
void aSIGN_change_my_original(Ac_Sign_actor* sign, s32 design);
// The message of reading a sign: a visitor reads other words.
s32 aSIGN_talk_msg(void);
// Whether an item is a sign on the item layer.
s32 aSIGN_is_sign(u16 item);
// The board a sign item shows: player and design, or -1 for the blank board.
s32 aSIGN_board_of(u16 item, s32* player, s32* design);

// Where the sign actor's sounds go; tests listen here.
extern void (*aSIGN_sound_trg)(u16 num, const xyz_t* pos);
