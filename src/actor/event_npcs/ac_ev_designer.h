// The car-wash designer (profile 46, NPC id 0xD002): stands by his car on
// his day and asks the player to wash it. 100 presses of A within 1,080
// frames earn a piece of clothing: from the event list with 361 or more
// frames left, else from list A. Three winners are remembered and only
// chatted with afterwards.
#pragma once
#include "villagers/m_npc.h"
#include "player_records/m_personal_id.h"

struct Game_play;
struct Ev_Designer_actor;
typedef void (*aEDSN_proc)(Ev_Designer_actor* designer, Game_play* play);

// The game's run-time area (76, 0): three s32 words, read and written
// through aEDSN_game_word (the area need not be aligned).
enum { aEDSN_SCRUBS_WORD = 0, aEDSN_RESULT_WORD = 1, aEDSN_PLAYED_WORD = 2 };

// The designer's part of the saved special event.
struct aEDSN_record {
    Personal_id winner[3];
    s32 winners;  // 0-3
    u16 prize[3];
};
static_assert(__builtin_offsetof(aEDSN_record, winners) == 48, "winners so far");
static_assert(__builtin_offsetof(aEDSN_record, prize) == 52, "their prizes");
static_assert(sizeof(aEDSN_record) <= 60, "fits the special event's data");

struct Ev_Designer_actor {
    Npc_actor npc;
    u8 think_row;
    u8 row_after_talk;
    u8 force_talk_index;
    u8 saved_umbrella;
    aEDSN_proc think_process;
    aEDSN_proc talk_process;
    u16 prize;
    u8 msg_row;  // 1 when the player wears clothing of the event list
    s16 timer;
    u8 camera_held;
    u8 talk_lock;
    f32 scrub_speed;
    u8* game;  // the run-time area; none without one
    Actor* car;
    s32 talk_proc_idx;  // the current talk process, 0-5
};

enum {
    aEDSN_PROFILE = 46,
    aEDSN_NPC_ID = 0xD002,
    aEDSN_EVENT = 76,
    aEDSN_CAR_PROFILE = 99,
    aEDSN_GAME_FRAMES = 1080,
    aEDSN_SCRUBS = 100,
    aEDSN_QUICK_LEFT = 361,
    aEDSN_PLAYED_FLAG = (s32)0xC0000000,
};

aEDSN_record* aEDSN_record_p(void);
// Word n of the game area (0 without one), and its setter.
s32 aEDSN_game_word(const Ev_Designer_actor* designer, s32 n);
void aEDSN_set_game_word(Ev_Designer_actor* designer, s32 n, s32 value);
// The winners so far as the save holds them, kept to 0-3.
s32 aEDSN_winners(void);
// The winner entry of the current player, -1 none.
s32 aEDSN_check_present(void);
// The message of a column in the designer's table for a row (0 or 1).
s32 aEDSN_msg(s32 row, s32 column);
void aEDSN_setup_think_proc(Ev_Designer_actor* designer, Game_play* play, s32 row);
void aEDSN_set_talk_proc(Ev_Designer_actor* designer, s32 index);
void aEDSN_run_talk(Ev_Designer_actor* designer, Game_play* play);
// One frame of the game (row 3).
void aEDSN_game_step(Ev_Designer_actor* designer, Game_play* play);
