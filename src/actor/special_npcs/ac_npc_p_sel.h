// The new-town host: the travelling musician of the player-selection room
// when no town exists yet. He plays while the frozen, hidden player
// watches, then asks for the game's options (rumble, sound output, voices,
// kanji), fades the screen to black, writes the new town to the memory card
// and leads on to the first opening demo scene. An indoor NPC.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aNPS_PROFILE_ID = 101 };
enum : u16 { aNPS_NPC_ID = 0xD018 };

// Talk states of the options conversation.
enum {
    aNPS_TALK_CHK_SETUP_SOUND = 0,
    aNPS_TALK_SETUP_SOUND = 1,
    aNPS_TALK_SETUP_VOICE = 2,
    aNPS_TALK_CONFIRM = 3,
    aNPS_TALK_CONFIRM2 = 4,
    aNPS_TALK_SETUP_YURE = 5,
    aNPS_TALK_KANJI_LV = 6,
    aNPS_TALK_END = 7,
    aNPS_TALK_NUM = 8,
};
// Frames before he first speaks, from the talk's end to the game start, and
// from the talk's end to the wipe music; the last frames of the fade.
enum { aNPS_FIRST_CALL = 440, aNPS_START_DELAY = 150, aNPS_WIPE_DELAY = 80, aNPS_FADE_FRAMES = 69 };
// Frames of hesitation after which he picks up the guitar again.
enum { aNPS_IDLE_MAX = 600 };
// The guitar-playing animation and the two emotion orders.
enum { aNPS_GUITAR_ANIME = 121, aNPS_ORDER_GUITAR = 255, aNPS_ORDER_PUT_DOWN = 253 };
enum { aNPS_MSG_NEW = 2503, aNPS_MSG_SAVED = 2506 };

struct Npc_P_Sel {
    Npc_actor npc;
    s32 talk_action;
    s32 after_voice_action;
    aNPC_actor_proc talk_process;
    s32 start_requested;
    s32 idle_count;
    s32 countdown;
    s32 wipe_countdown;
};

void aNPS_actor_ct(Actor* actor, Game_play* play);
void aNPS_actor_dt(Actor* actor, Game_play* play);
void aNPS_actor_init(Actor* actor, Game_play* play);
void aNPS_actor_save(Actor* actor, Game_play* play);
void aNPS_actor_move(Actor* actor, Game_play* play);
void aNPS_actor_draw(Actor* actor, Game_play* play);
void aNPS_talk_request(Actor* actor, Game_play* play);
void aNPS_set_talk_info_talk_request(Actor* actor);
s32 aNPS_talk_init(Actor* actor, Game_play* play);
s32 aNPS_talk_end_chk(Actor* actor, Game_play* play);
void aNPS_change_talk_proc(Actor* actor, s32 state);
// One frame of the host's own think while no talk runs.
void aNPS_think_main_proc(Actor* actor, Game_play* play);
// One step of the new town's card write; 1 once the scene change is asked.
s32 aNPS_setup_game_start(Game_play* play);
// The fade's alpha with `countdown` frames left before the start (0-69);
// 0 earlier.
u8 aNPS_fade_alpha(s32 countdown);

extern Actor_profile actor_profile_101;
