// The post office's letter-card terminal: an invisible actor the player
// talks to; through a card reader on a handheld it reads a villager's
// letter card, and the letter with its present goes into the player's
// house mailbox, once per card and day.
#pragma once
#include "actors/m_actor.h"
#include "villagers/m_mail.h"

struct Game_play;

#define aPT_PROFILE_ID 245
#define aPT_CARD_SIZE 2048
#define aPT_FACING 0xC000
#define aPT_CONNECT_FRAMES 60

struct Pterminal_actor {
    Actor actor;
    s32 message;      // the talk's first message
    s32 start_state;  // entered when the talk starts
    s32 state;
    s32 counter;      // frames in a connection check
    s32 trans_se_on;
    s32 trans_se_req;
};

enum {
    aPT_STATE_WAIT,
    aPT_STATE_FIRST_QUESTION,
    aPT_STATE_CONNECT_TO_RCV,
    aPT_STATE_CONNECT_TO_SND,
    aPT_STATE_SEND,
    aPT_STATE_READ_QUESTION,
    aPT_STATE_RECEIVE,
    aPT_STATE_NUM,
};

extern u8 aPT_card_buffer[aPT_CARD_SIZE];

s32 aPT_Setup(Pterminal_actor* terminal, Game_play* play, s32 state);
// The current state's frame; runs while the terminal's talk runs.
void aPT_state_main(Pterminal_actor* terminal, Game_play* play);
// The first free letter of the current player's house mailbox, -1 when full.
s32 aPT_CheckMailBoxVac(void);
// Delivers the letter of the card in the card buffer; 1 when delivered.
s32 aPT_SendMail(const u8* card, Mail* out);
// Whether the player stands at the terminal, facing it.
s32 aPT_player_at_terminal(const xyz_t* pos, s16 facing);
// The special characters' sender names.
const u8* aPT_get_old_npc_name_p_for_pterminal(u16 npc, u8* buffer);

// Where the looping sound goes (the game's by default); tests listen here.
extern void (*aPT_sys_lev_start)(u8 num);
extern void (*aPT_sys_lev_stop)(u8 num);

extern Actor_profile actor_profile_245;
