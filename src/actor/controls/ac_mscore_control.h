// The town-tune board's control actor: an invisible actor of the play scene
// that opens the town-tune score when the player presses A facing the board,
// and links that score with a handheld running the card-reader application:
// from the score the player can have the application sent to the handheld
// and read a scanned tune card, whose 16 notes become the town tune and
// whose song number releases a song for every player.
#pragma once
#include "actors/m_actor.h"

struct Game_play;
struct MScore_Control_Actor;

#define aMSC_PROFILE_ID 240
#define aMSC_CARD_SIZE 20
#define aMSC_TUNE_SIZE 16
#define aMSC_NO_SONG 255

enum {
    aMSC_MENU_OPEN_WAIT,
    aMSC_MENU_CLOSE_WAIT,
    aMSC_REQUEST_FORCE_TALK,
    aMSC_SELECT_READ_PRG_OR_DATA,
    aMSC_CHECK_CONNECT_HBY_D_START_WAIT,
    aMSC_CHECK_CONNECT_HBY_D_END_WAIT,
    aMSC_READ_DATA,
    aMSC_CHECK_CONNECT_HBY_P_START_WAIT,
    aMSC_CHECK_CONNECT_HBY_P_END_WAIT,
    aMSC_SEND_PRG,
    aMSC_SELECT_READ_DATA_OR_NOT,
    aMSC_FORCE_MENU_OPEN_WAIT,
    aMSC_TALK_END_WAIT,
    aMSC_STATE_NUM,
};

// The talk that offers the link, and its outcomes.
enum {
    aMSC_MSG_OFFER = 15834,
    aMSC_MSG_READ_FAILED = 15836,
    aMSC_MSG_SEND_FAILED = 15837,
    aMSC_MSG_NO_HANDHELD = 15839,
    aMSC_MSG_SENT = 15840,
};

typedef void (*aMSC_PROC)(MScore_Control_Actor* actor, Game_play* play);

struct MScore_Control_Actor {
    Actor actor;
    aMSC_PROC state_proc;
    s32 state;
    s32 frame_counter;
    u8 card[aMSC_CARD_SIZE];  // 16 notes, then the song number (1-16; 255 none)
    u8 tune[aMSC_TUNE_SIZE];
};

void aMSC_setupAction(MScore_Control_Actor* actor, s32 state);
// The facing and the item ahead that open the score (the player's A aside).
bool aMSC_faces_board(s16 facing, u16 item_ahead);

extern Actor_profile actor_profile_240;
