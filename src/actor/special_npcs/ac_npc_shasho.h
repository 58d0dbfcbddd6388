// The conductor of the trip carriage: walks once through the carriage, in
// through one door and out of the other, playing the doors and opening the
// back one, and deletes himself at the end. He never talks. The carriage's
// passenger makes him and hands him the walk's direction.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aNSS_PROFILE_ID = 225 };
enum : u16 { aNSS_NPC_ID = 0xD07A };

enum {
    aNSS_ACT_ENTER_WALK_BACK_DECK = 0,
    aNSS_ACT_ENTER_TURN_BACK_DECK = 1,
    aNSS_ACT_ENTER_BACK_DOOR = 2,
    aNSS_ACT_WALK_TO_FRONT_DOOR = 3,
    aNSS_ACT_EXIT_FRONT_DOOR = 4,
    aNSS_ACT_ENTER_FRONT_DOOR = 5,
    aNSS_ACT_WALK_TO_BACK_DOOR = 6,
    aNSS_ACT_EXIT_BACK_DOOR = 7,
    aNSS_ACT_EXIT_TURN_BACK_DECK = 8,
    aNSS_ACT_EXIT_WALK_BACK_DECK = 9,
    aNSS_ACT_NUM = 10,
    aNSS_ACT_END = -1,  // he is gone at the end of the frame
};

// The walks: 0 in through the front door and out on the back deck, 1 from
// the back deck out of the front door.
enum { aNSS_WALK_TO_BACK = 0, aNSS_WALK_TO_FRONT = 1 };

struct Npc_Shasho {
    Npc_actor npc;
    s32 action_no;       // -1 ends him
    s32 next_action_no;  // after the door animation; -1 ends him
    aNPC_actor_proc action_process;
    Actor* train_door;
};

void aNSS_actor_ct(Actor* actor, Game_play* play);
void aNSS_actor_dt(Actor* actor, Game_play* play);
void aNSS_actor_init(Actor* actor, Game_play* play);
void aNSS_actor_save(Actor* actor, Game_play* play);
void aNSS_actor_move(Actor* actor, Game_play* play);
void aNSS_actor_draw(Actor* actor, Game_play* play);
void aNSS_setupAction(Actor* actor, Game_play* play, s32 action);
// The door sound of this frame: the first of the door animation's two
// sound frames that the body reached or passed; at most one a frame.
void aNSS_set_door_SE(Actor* actor);
// Where the door sounds go (the sound layer's positioned one-shot).
extern void (*aNSS_sound_trg)(u16 num, const xyz_t* pos);

extern Actor_profile actor_profile_225;
