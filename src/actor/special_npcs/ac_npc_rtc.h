// The start-up trouble character: the travelling musician in the scene the
// title sends the game to when the town could not be loaded or the console
// clock lost its time. He plays, explains the trouble and lets the player
// set the clock, erase a broken town, format the card, check the card again,
// go to the title or to the console's boot menu; then the screen fades out
// and the game goes where the player chose. An indoor NPC; the player is
// held and hidden meanwhile.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Door_data;

enum : s16 { aNRTC_PROFILE_ID = 174 };
enum : u16 { aNRTC_NPC_ID = 0xD066 };

// What happens once the talk is over.
enum {
    aNRTC_OUTCOME_START = 0,
    aNRTC_OUTCOME_TITLE = 1,
    aNRTC_OUTCOME_DOOR = 2,   // the player-select scene
    aNRTC_OUTCOME_CHECK = 3,  // read the card again
    aNRTC_OUTCOME_IPL = 4,    // the console's boot menu
    aNRTC_OUTCOME_NONE = 5,
    aNRTC_OUTCOME_NUM = 6,
};

// The talk steps.
enum {
    aNRTC_STEP_NONE = 0,
    aNRTC_STEP_BREAK_DATA,
    aNRTC_STEP_BREAK_DATA_2,
    aNRTC_STEP_RTC_ERR,
    aNRTC_STEP_TIMER_OPEN_MSG_WAIT,
    aNRTC_STEP_TIMER_OPEN_WAIT,
    aNRTC_STEP_TIMER_CLOSE_WAIT,
    aNRTC_STEP_DELETE_BF,
    aNRTC_STEP_DELETE,
    aNRTC_STEP_FORMAT_CHK,
    aNRTC_STEP_FORMAT,
    aNRTC_STEP_NUM,
};

enum {
    aNRTC_START_DELAY = 90,   // frames before he speaks
    aNRTC_FADE_FRAMES = 75,   // from the talk's end to a black screen
    aNRTC_FADE_STEPS = 24,    // the last frames of it, in which the screen darkens
    aNRTC_MUSIC_DELAY = 50,   // from the talk's end to the music wipe
    aNRTC_IDLE_MAX = 600,     // frames of waiting after which he plays again
};
enum { aNRTC_PLAY_ANIME = 121, aNRTC_ORDER_PLAY = 255, aNRTC_ORDER_PUT_DOWN = 253 };
enum {
    aNRTC_MSG_ERASED = 2526,
    aNRTC_MSG_ERASE_FAILED = 2527,
    aNRTC_MSG_ERASE_VALID = 2529,
    aNRTC_MSG_FORMAT_FAILED = 2535,
    aNRTC_MSG_FORMATTED = 2537,
};
enum { aNRTC_MUSIC_TITLE = 8642, aNRTC_MUSIC_OTHER = 25116 };

struct Npc_Rtc {
    Npc_actor npc;
    s32 talk_step_idx;
    aNPC_actor_proc talk_step;
    s32 thinking_paused;
    s32 outcome;
    s32 idle_count;
    s32 fade_timer;
    s32 music_timer;
    s32 start_delay;
};

// The opening message and the first talk step for a start status.
s32 aNRTC_opening_message(s32 status);
s32 aNRTC_first_step(s32 status);
// The overlay's alpha in the frame the fade timer reaches `left` (0: black);
// -1 when the frame writes none.
s32 aNRTC_fade_alpha(s32 left);
// The door to the player-select scene.
extern const Door_data aNRTC_door_data;

void aNRTC_actor_ct(Actor* actor, Game_play* play);
void aNRTC_actor_dt(Actor* actor, Game_play* play);
void aNRTC_actor_init(Actor* actor, Game_play* play);
void aNRTC_actor_save(Actor* actor, Game_play* play);
void aNRTC_actor_move(Actor* actor, Game_play* play);
void aNRTC_actor_draw(Actor* actor, Game_play* play);
void aNRTC_talk_request(Actor* actor, Game_play* play);
void aNRTC_set_talk_info(Actor* actor);
s32 aNRTC_talk_init(Actor* actor, Game_play* play);
s32 aNRTC_talk_end_chk(Actor* actor, Game_play* play);
void aNRTC_think_init_proc(Actor* actor, Game_play* play);
void aNRTC_think_main_proc(Actor* actor, Game_play* play);
void aNRTC_setup_step(Actor* actor, s32 step);

extern Actor_profile actor_profile_174;
