// The field's once-a-frame step and the small state it keeps: the block kind
// under the player, the player's wade state, the block pair actors are born
// in and whether the island's climate holds.
#pragma once
#include "m_field_info.h"

struct Game_play;

enum {
    mFI_WADE_NONE,
    mFI_WADE_START,
    mFI_WADE_NOW,
    mFI_WADE_END,
    mFI_WADE_NO_PLAYER,
};

void mFI_FieldMove(xyz_t pos);
void mFI_SetPlayerBlockKind(xyz_t pos);
u32 mFI_CheckPlayerBlockInfo(void);
s32 mFI_CheckInIsland(void);
s32 mFI_CheckInJustIslandOutdoor(void);
s32 mFI_GetNowBGNum(void);

void mFI_SetPlayerWade(Game_play* play);
s32 mFI_GetPlayerWade(void);
s32 mFI_CheckPlayerWade(s32 state);
s32 mFI_GetPlayerWadeScroll(void);

void mFI_SetBearActor(Game_play* play, s32 keep_previous, f32 x, f32 z);
s32 mFI_ActorisBorn(void);
void mFI_ActorBornOFF(void);

void mFI_InitClimate(void);
s32 mFI_SetClimate(s32 c);
s32 mFI_GetClimate(void);
s32 mFI_CheckBeforeScenePerpetual(void);
void mFI_ChangeClimate_ForEventNotice(void);
