// The museum curator: stands in the museum's entrance room, takes the
// player's donations into the museum records, tells which donation completes
// a skeleton or a collection and how full the museum is, hands out a new
// music item when one is due, and dozes and sleeps by day. An indoor NPC.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;

enum : s16 { aCR_PROFILE_ID = 181 };
enum : u16 { aCR_NPC_ID = 0xD06D };

// Idle actions.
enum { aCR_IDLE_AWAKE = 0, aCR_IDLE_DOZING = 1, aCR_IDLE_ASLEEP = 2, aCR_IDLE_NUM = 3 };
enum { aCR_TALK_STATE_NUM = 37 };
// Frames of dozing before he sleeps.
enum { aCR_DOZE_FRAMES = 360 };
// Seconds since midnight of his day: he sleeps from 6:00 until 18:00.
enum { aCR_DAY_START = 21600, aCR_DAY_END = 64800 };
// The bit of Common_data's npc_talk_flags that says he greeted this visit.
enum { aCR_GREETED_BIT = 0x01 };
// Exhibits when every collection is complete.
enum { aCR_ALL_EXHIBITS = 136 };
// The exhibition rooms: coming back from one keeps the greeting.
enum { aCR_ROOM_FIRST = 36, aCR_ROOM_LAST = 39 };
// The music version he gives.
enum { aCR_MUSIC_GIVER = 9 };

struct Npc_Curator {
    Npc_actor npc;
    s32 idle_action;  // 0 awake, 1 dozing, 2 asleep
    aNPC_actor_proc idle_process;
    s32 doze_timer;   // frames of dozing left
    s32 talk_step;    // the talk state, 0..36
    aNPC_actor_proc talk_process;
    void (*setup_talk_action)(Actor* actor, Game_play* play, s32 state);
    s32 check_msg_no;  // the message a state waits for
    s32 give_pocket;   // pocket of the item the player chose to show
    u16 give_item;     // that item; 0 none chosen
    u16 music_item;    // music item still to give; 0 none
};

// The profile's functions and the engine's entries.
void aCR_actor_ct(Actor* actor, Game_play* play);
void aCR_actor_dt(Actor* actor, Game_play* play);
void aCR_actor_init(Actor* actor, Game_play* play);
void aCR_actor_save(Actor* actor, Game_play* play);
void aCR_actor_move(Actor* actor, Game_play* play);
void aCR_actor_draw(Actor* actor, Game_play* play);
void aCR_talk_request(Actor* actor, Game_play* play);
void aCR_set_talk_info(Actor* actor);
s32 aCR_talk_init(Actor* actor, Game_play* play);
s32 aCR_talk_end_chk(Actor* actor, Game_play* play);
void aCR_setupAction(Actor* actor, Game_play* play, s32 action);
void aCR_setupTalkAction(Actor* actor, Game_play* play, s32 state);

// 1 while his sleeping hours run (6:00 up to, not including, 18:00).
s32 aCR_check_sleep_time(void);
// Exhibits displayed in all four collections (136 when complete).
s32 aCR_countDisplayed(void);
// The museum report's message by how full the museum is.
s32 aCR_get_msg_no_after_talk(void);
// The opening message: index time + 3 x greeted + 6 x resident + 12 x all
// complete (time 0 asleep by day, 1 dozing by day, 2 night).
s32 aCR_opening_msg(s32 time, s32 greeted, s32 resident, s32 all_complete);
// The skeleton type (0..6) of a fossil item, -1 for none.
s32 aCR_get_fossil_type(u16 item);
// 1 when every part of a skeleton type is displayed.
s32 aCR_chk_fossil_parts_complete_sub(s32 type);

// The reaction to an item shown: the row of donate_act.
enum {
    aCR_DONATE_NONE = 0,
    aCR_DONATE_NOT_COLLECTED = 1,
    aCR_DONATE_UNKNOWN_FOSSIL = 2,
    aCR_DONATE_SELF = 3,     // + collection (0 fossil, 1 painting, 2 fish, 3 insect)
    aCR_DONATE_OTHER = 7,    // + collection
    aCR_DONATE_FORMER = 11,  // + collection
    aCR_DONATE_NEW_FOSSIL_SINGLE = 15,  // + 0..4 for 8060, 8064, 8068, 8072, 8076
    aCR_DONATE_NEW_FOSSIL = 20,
    aCR_DONATE_NEW_PAINTING = 21,  // + 0..2, chosen at random
    aCR_DONATE_NEW_INSECT_SPECIAL = 24,
    aCR_DONATE_NEW_INSECT = 25,
    aCR_DONATE_NEW_FISH = 26,
    aCR_DONATE_ROWS = 27,
};
struct aCR_donate_row {
    s32 msg_no;
    s32 next_state;
};
extern const aCR_donate_row aCR_donate_act[aCR_DONATE_ROWS];
// The row for an item (a painting's row before its random message is chosen
// is aCR_DONATE_NEW_PAINTING); *player_index is the giver for the
// other-player rows, else -1.
s32 aCR_get_donate_idx(u16 item, s32* player_index);

extern Actor_profile actor_profile_181;
