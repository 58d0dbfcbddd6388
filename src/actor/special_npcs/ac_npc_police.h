// The police officer outside the police box: stands at his post, does his
// morning exercise and dozes in the small hours, greets by the time of day,
// gives hints about the travelling visitors' events, tells how many lost
// items are kept, hands a visitor the town map, gives a due music present,
// and calls the player who just came out of the police box. At his
// construction the item lying on his post goes to the lost and found.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aPOL_PROFILE_ID = 71 };
enum : u16 { aPOL_NPC_ID = 0xD00D };
// The events on whose days he is not there.
enum { aPOL_RADIO_EXERCISE_EVENT = 35, aPOL_FD_EXERCISE_EVENT = 13 };
// Seconds of the day: exercise hour, doze hours.
enum { aPOL_EXERCISE_FROM = 21600, aPOL_EXERCISE_TO = 25199, aPOL_DOZE_FROM = 7200, aPOL_DOZE_TO = 14399 };
// The police box: its field id and its scene.
enum { aPOL_BOX_FIELD_ID = 0x3004, aPOL_BOX_SCENE = 17 };
// The music version he gives.
enum { aPOL_MUSIC_GIVER = 7 };
// Marks the unit of his post while the item lying there was taken.
enum : u16 { aPOL_POST_MARK = 0xFFFF };

struct Npc_Police {
    Npc_actor npc;
    aNPC_actor_proc talk_process;
    void (*setup_action)(Actor* actor, Game_play* play, s32 state);
    s32 called_out;      // 1 once he has called the player out of the police box
    u16 present_music;   // music present for the current player, 0 none
    u8 talk_state;       // the talk state his talk runs in
};

void aPOL_actor_ct(Actor* actor, Game_play* play);
void aPOL_actor_dt(Actor* actor, Game_play* play);
void aPOL_actor_init(Actor* actor, Game_play* play);
void aPOL_actor_save(Actor* actor, Game_play* play);
void aPOL_actor_move(Actor* actor, Game_play* play);
void aPOL_actor_draw(Actor* actor, Game_play* play);
void aPOL_talk_request(Actor* actor, Game_play* play);
s32 aPOL_talk_init(Actor* actor, Game_play* play);
s32 aPOL_talk_end_chk(Actor* actor, Game_play* play);
void aPOL_setupAction(Actor* actor, Game_play* play, s32 state);
void aPOL_think_proc(Actor* actor, Game_play* play, s32 phase);

// The greeting's message index for a time of day (without the visitor's 4).
s32 aPOL_greeting_index(s32 sec);
// 1 for a visitor from another town who holds no map of this one.
s32 aPOL_check_player(void);
// The hint message of the travelling visitors' events.
s32 aPOL_get_hint_msg_no(void);
// The message that follows a menu choice (free strings set on the way).
s32 aPOL_select_after_msg(s32 choice);

extern Actor_profile actor_profile_71;
