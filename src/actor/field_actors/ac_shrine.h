// The town's shrine: the fountain in the shrine block that talks with a
// four-choice menu (the town's rating and its reward, the card exchange of
// villagers, giving up expired quest items, the handheld minigame), and
// publishes the clip the New Year visitors and the reward character use.
#pragma once
#include "actor/structures/ac_structure.h"

struct Game_play;

#define aSHR_PROFILE_ID 92
#define aSHR_ITEM 0x5825
#define aSHR_DOOR_ITEM 0xF116
#define CLIP_SHRINE 50
#define aSHR_TALK_DISTANCE 100.0f
#define aSHR_TALK_ANGLE 4095
#define aSHR_REWARD_NPC 0xD08E
#define aSHR_REWARD_TROPHY 29
#define aSHR_REWARD_EFFECT 123
#define aSHR_TRANS_SE 71
#define aSHR_WATER_SE 90

// The shrine's clip: the visitors' offering throw and the reward flag.
struct Shrine_clip {
    void (*anime_play)(void);
    s32 play_flag;    // set by anime_play; the shrine does not read it
    s32 reward_flag;  // 1 while the reward character is in town
};

enum {
    aSHR_ACT_WAIT,
    aSHR_ACT_TALK,
    aSHR_ACT_OFFERING,
    aSHR_ACT_REWARD,
    aSHR_ACT_TALK_END,
    // 5 to 20: the card exchange and the handheld minigame.
    aSHR_ACT_CARD_FIRST = 5,
    aSHR_ACT_MINIGAME_FIRST = 15,
    aSHR_ACT_NUM = 21,
};

// The talk menu's messages.
enum {
    aSHR_MSG_MENU = 4388,
    aSHR_MSG_OFFER_NONE = 4403,
    aSHR_MSG_OFFER_NOT_EXPIRED = 4391,
    aSHR_MSG_OFFER_ASK = 4392,
    aSHR_MSG_OFFER_CLIENT_HERE = 4393,
    aSHR_MSG_OFFER_TARGET_HERE = 4394,
    aSHR_MSG_OFFER_TAKEN = 4395,
    aSHR_MSG_MINIGAME = 4400,
    aSHR_MSG_CARD_VISITOR = 8278,
    aSHR_MSG_CARD_NEWCOMER = 8279,
    aSHR_MSG_CARD = 8280,
    aSHR_MSG_REWARD = 11344,
};

// The structure record's fields as the shrine names them.
#define aSHR_offer_step ivalue2
#define aSHR_new_year ivalue3
#define aSHR_trans_se_req fvalue1
#define aSHR_trans_se_now fvalue2

// The leaf type by the calendar's term and the season: 3 blossom (1-8
// April), 2 Christmas (11-25 December), 1 winter, 0 otherwise.
s32 aSHR_getLeaftype(s32 term, s32 season);

// Whether a player standing at player_pos may start the talk.
s32 aSHR_talk_check(Structure_actor* shrine, Game_play* play);

// The rating: the town's condition, rank and whether the reward is due
// give the message (the reward's own message when due).
s32 aSHR_rating_msg(s32 condition, s32 rank, s32 reward);
// Whether the reward is due for this rank, condition and player.
s32 aSHR_reward_due(Game_play* play, s32 rank, s32 condition);

void aSHR_setup_action(Structure_actor* shrine, Game_play* play, s32 action);
// The link actions call this on every frame in which a transfer is busy.
void aSHR_SetTransSE(Structure_actor* shrine);
void aSHR_SetTransSE_move(Structure_actor* shrine);

// The action functions and initialisers of the link exchanges, filled in
// where those are built.
typedef void (*aSHR_ACTION_PROC)(Structure_actor* shrine, Game_play* play);
extern aSHR_ACTION_PROC aSHR_link_init[aSHR_ACT_NUM - aSHR_ACT_CARD_FIRST];
extern aSHR_ACTION_PROC aSHR_link_proc[aSHR_ACT_NUM - aSHR_ACT_CARD_FIRST];

// Where the looping sounds go (the game's by default); tests listen here.
extern void (*aSHR_sys_lev_start)(u8 num);
extern void (*aSHR_sys_lev_stop)(u8 num);

// The town assessment's rank and condition (the field's by default).
extern s32 (*aSHR_field_rank)(s32* rank, s32* column, s32* row);

extern Actor_profile actor_profile_92;
