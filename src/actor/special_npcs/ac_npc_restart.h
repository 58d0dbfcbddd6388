// The restart character: one of the town's villagers in the save scene of
// the player's house. He asks whether to save and quit or save and go on,
// saves the town to the memory card, answers every card error with its own
// line and a retry menu (formatting the card where it is unusable), and then
// sends the game to the title or the player out of the house door. An
// indoor NPC; the player is held and hidden meanwhile.
#pragma once
#include "pc_types.h"
#include "villagers/m_npc.h"

struct Game_play;
struct Door_data;

enum : s16 { aNRST_PROFILE_ID = 176 };
enum : u16 { aNRST_NPC_ID = 0xD06A };

// What happens once the talk is over.
enum { aNRST_OUTCOME_START = 0, aNRST_OUTCOME_TITLE = 1, aNRST_OUTCOME_DOOR = 2, aNRST_OUTCOME_NONE = 3 };

// The talk steps.
enum {
    aNRST_STEP_NONE = 0,
    aNRST_STEP_SELECT,
    aNRST_STEP_BEFORE_SAVE,
    aNRST_STEP_SAVE,
    aNRST_STEP_SELECT2,  // the retry menu
    aNRST_STEP_SELECT3,  // the format question
    aNRST_STEP_BEFORE_INIT,
    aNRST_STEP_INIT,     // the format
    aNRST_STEP_NUM,
};

// Message tables: the main talk and the two card-error groups.
enum { aNRST_MSG_MAIN = 0, aNRST_MSG_CARD1 = 1, aNRST_MSG_CARD2 = 2 };
// Offsets into the main table.
enum {
    aNRST_MAIN_FIRST = 0,
    aNRST_MAIN_NO_CARD_SAVED = 3,
    aNRST_MAIN_SAVED_GO_ON = 6,
    aNRST_MAIN_FORMAT_ASK = 13,
    aNRST_MAIN_FORMATTED = 16,
    aNRST_MAIN_FORMAT_FAILED = 17,
    aNRST_MAIN_NO_SPACE = 18,
    aNRST_MAIN_SAVED_QUIT = 19,
};
// The slot names of the string archive (A, B) and the free string they go to.
enum { aNRST_SLOT_NAME_STRING = 1741, aNRST_SLOT_NAME_FREE_STR = 4 };

struct Npc_Restart {
    Npc_actor npc;
    s32 talk_step_idx;
    aNPC_actor_proc talk_step;
    s32 outcome;
    s32 save_slot;
    u8 actors_saved;
    u8 notices_written;
    u8 keep_clock_changed;
    u8 keep_time_back;
};

// The message of a table for the villager's looks (0-5; anything else
// counts as 2) at an offset.
s32 aNRST_message_of(s32 looks, s32 type, s32 offset);
s32 aNRST_get_message(Actor* actor, s32 type, s32 offset);

// What a save result leads to: the next message (0 none), the next step
// (-1 unchanged), whether the slot name is set again and whether the held
// window is released.
struct aNRST_save_outcome {
    s32 msg;
    s32 step;
    u8 slot_name;
    u8 release;
};
aNRST_save_outcome aNRST_save_result(s32 looks, s32 result, s32 outcome, s32 card_saved);

// The door of the outcome "leave through the house" for a house index.
Door_data aNRST_door_of(s32 house);

void aNRST_actor_ct(Actor* actor, Game_play* play);
void aNRST_actor_dt(Actor* actor, Game_play* play);
void aNRST_actor_init(Actor* actor, Game_play* play);
void aNRST_actor_save(Actor* actor, Game_play* play);
void aNRST_actor_move(Actor* actor, Game_play* play);
void aNRST_actor_draw(Actor* actor, Game_play* play);
void aNRST_talk_request(Actor* actor, Game_play* play);
void aNRST_set_talk_info(Actor* actor);
s32 aNRST_talk_init(Actor* actor, Game_play* play);
s32 aNRST_talk_end_chk(Actor* actor, Game_play* play);
void aNRST_think_init_proc(Actor* actor, Game_play* play);
void aNRST_think_main_proc(Actor* actor, Game_play* play);
// Enters a talk step.
void aNRST_setup_step(Actor* actor, s32 step);

extern Actor_profile actor_profile_176;
