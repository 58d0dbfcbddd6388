// The town field model's later services, until they are built: climate 0,
// no field step, no scene start or end work, and the player's wading and the
// town's third ground step absent. Weak, so their own definitions replace
// them.
#include "m_debug.h"
#include "game_neighbours.h"
#include "actor_neighbours.h"
#include "play_neighbours.h"
#include "m_actor.h"
#include "standin_field_model.h"

#define STANDIN __attribute__((weak))

STANDIN s32 mFI_GetClimate(void) { return 0; }

// Debug text: nothing to show yet.
STANDIN void mFI_PrintNowBGNum(gfxprint*) {}
STANDIN void mFI_PrintFgAttr(gfxprint*) {}
STANDIN void mFAs_PrintFieldAssessment(gfxprint*) {}
STANDIN void mAGrw_PrintFossilHaniwa_debug(gfxprint*) {}

STANDIN void mFI_FieldMove(xyz_t) {}
STANDIN void mFI_SetBearActor(Game_play*, s32, f32, f32) {}

// ---- what the play scene starts and ends of the field model ----
STANDIN void mFI_ChangeClimate_ForEventNotice(void) {}
STANDIN void mFM_FieldInit(Game_play*) {}
STANDIN void mFM_Field_dt(void) {}
STANDIN void mFM_SetFieldInitData(s32, u16) {}
STANDIN void mFI_SetClimate(s32) {}
STANDIN void mFI_InitClimate(void) {}
STANDIN void mFI_ClearFieldIdentifiers(void) {}
STANDIN void mISL_ClearKeepIsland(void) {}

// The clay figures wait for the daily renewal.
STANDIN void mAGrw_OrderSetHaniwa(void) {}

// ---- the player's wading and the town's ground steps ----
STANDIN mFI_standin_terrain_c mFI_standin_terrain = {};

STANDIN s32 mFI_GetPlayerWadeScroll(void) { return mFI_standin_terrain.wade_scroll; }
STANDIN s32 mRF_CheckFieldStep3(void) { return mFI_standin_terrain.step3; }
