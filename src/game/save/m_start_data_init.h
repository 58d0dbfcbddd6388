// Preparing the common data for play at a game start: a first half by start
// mode (new game, new player, from the town, from a passport, error) and the
// daily renewal every start runs after it.
#pragma once
#include "pc_types.h"

struct Game;

enum {
    mSDI_MODE_NEW = 0,
    mSDI_MODE_NEW_PLAYER = 1,
    mSDI_MODE_FROM = 2,
    mSDI_MODE_PAK = 3,
    mSDI_MODE_ERR = 4,
};

s32 mSDI_StartDataInit(Game* game, s32 player_no, s32 mode);
s32 mSDI_StartInitBefore(Game* game, s32 player_no, s32 mode, s32 malloc_flag);
void mSDI_StartInitAfter(Game* game, s32 renew_reserve, s32 mode, s32 list_flag);

s32 mSDI_StartInitNew(Game* game, s32 player_no, s32 malloc_flag);
s32 mSDI_StartInitNewPlayer(Game* game, s32 player_no, s32 malloc_flag);
s32 mSDI_StartInitFrom(Game* game, s32 player_no, s32 malloc_flag);
s32 mSDI_StartInitPak(Game* game, s32 player_no, s32 malloc_flag);
s32 mSDI_StartInitErr(Game* game, s32 player_no, s32 malloc_flag);

void decide_fruit(u16* fruit);
void decide_fish_location(u8* location);
void title_game_haniwa_data_init(void);
void mSDI_ClearMoneyPlayerHomeStationBlock(void);
void mSDI_PullTree(void);
void mSDI_PullTreeBlock(s32 block, s32 column);
void mSDI_PullTreeUT(u16* unit);
void mSDI_PullTreeUnderPlayerBlock(void);
void mSDI_set_haniwa_post(void);
void ruvex_emu_initial_common_data(void);
