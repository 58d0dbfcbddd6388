// Grumbolt and the racket character at the reset centre below the town: one
// NPC file for both, told apart by the NPC id. Who is there and which lines
// they hand each other depend on the player's progress through the reset
// centre's modes; Grumbolt may leave in the middle of a talk on his chair,
// which sinks through the floor.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aRST_PROFILE_ID = 257 };
enum : u16 { aRST_NPC_RESET = 0xD090, aRST_NPC_RACKET = 0xD091 };
enum { aRST_MODE_NUM = 16, aRST_ROW_NUM = 64, aRST_FIRST_ROW = 9 };

// The bits of reset_talk_word (the room keeps it).
enum : u16 {
    aRST_WORD_R_TURN = 0x0001,
    aRST_WORD_R_LOOK_G = 0x0002,
    aRST_WORD_R_LOOK_PLAYER = 0x0004,
    aRST_WORD_R_LOOK_IDLE = 0x0008,
    aRST_WORD_G_TURN = 0x0010,
    aRST_WORD_G_LOOK_R = 0x0020,
    aRST_WORD_G_LOOK_PLAYER = 0x0040,
    aRST_WORD_G_LOOK_IDLE = 0x0080,
    aRST_WORD_DEPART_CAMERA = 0x0100,
    aRST_WORD_JOKE_SHIFT = 10,
    aRST_WORD_JOKE_MASK = 0x0C00,
};

enum { aRST_LOOK_RANGE = 0x1555, aRST_LOOK_HALF_ANGLE = 10921 };
#define aRST_LOOK_DISTANCE 120.0f

// Where the chair carries Grumbolt, from the chair's position.
#define aRST_CHAIR_OFFSET_X 140.0f
#define aRST_CHAIR_OFFSET_Y 55.5f
#define aRST_CHAIR_OFFSET_Z 145.0f

struct Npc_Reset {
    Npc_actor npc;
    aNPC_actor_proc think_step;
    Actor* chair;
    u8 think_idx;
    u8 next_think_idx;
    u8 talk_step_idx;
    u8 talk_kind;
    u8 row_new;
    u8 look_kind;
    u8 reset_mode;
    u8 look_range_state;
    u8 sail_step;
    s16 timer;
    u8 leaving;  // 1: absent in this mode, goes at its first move (the room was not built yet)
};

// Start rows by mode.
extern const u8 reset_table[aRST_MODE_NUM];
extern const u8 racket_table[aRST_MODE_NUM];

// The mode the two read when they are built: the room's mode (0-7) plus 8
// while the player has talked to one of them since it last advanced. Read
// from the player's record, so that it is the same whether the room is
// built before them or after.
s32 aRST_get_reset_mode(void);
// Whether the character of an id is there in a mode.
s32 aRST_present(u16 npc_id, s32 mode);
// The look of a player by distance and the angle from him to the player
// against his facing: 0 out of range, 1 in range, 2 close in front.
u8 aRST_look_range_of(f32 distance, s16 angle_to_player, s16 facing);

void aRST_setup_think_proc(Actor* actor, Game_play* play, s32 row);
// The talk set-ups (called by the demo when a talk starts).
void aRST_set_force_talk_info(Actor* actor);
void aRST_set_norm_talk_info(Actor* actor);
// One step of his departure on the chair; 1 when it has finished.
s32 aRST_sailing_process(Actor* actor);
void aRST_set_position(Actor* actor, Game_play* play);
// Goes for a mode without him: his boots hidden (unless the chair took him), deleted.
void aRST_leave(Actor* actor);

void aRST_actor_ct(Actor* actor, Game_play* play);
void aRST_actor_move(Actor* actor, Game_play* play);
s32 aRST_talk_init(Actor* actor, Game_play* play);
s32 aRST_talk_end_chk(Actor* actor, Game_play* play);

extern Actor_profile actor_profile_257;
