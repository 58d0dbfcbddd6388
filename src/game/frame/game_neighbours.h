// What the game-state machine and the frame loop call of the layers around
// them (sound, controller and rumble, game time, save data, disc-error
// screen, 8-bit games, SD card); the framework wrappers come with ZCWrap.h.
#pragma once
#include "Kervane/ZCWrap.h"
#include "pc_types.h"

struct Game;
struct Pad_input;

// Music and the game's sound system.
void mBGM_ct(void);
void mBGM_init(void);
void mBGM_main(Game* game);
void mBGM_cleanup(void);
void mBGM_reset(void);
void sAdo_GameFrame(void);
void sAdo_SoftReset(void);

// Controller stick record and rumble.
void mCon_ct(Game* game);
void mCon_dt(Game* game);
void mVibctl_ct(void);
void mVibctl_init(void);
void mVibctl_cleanup(void);
void mVibctl_reset(void);

// Display lists: starts the frame's lists with a clear colour.
struct Graph;
void DisplayList_initialize(Graph* graph, u8 red, u8 green, u8 blue, Game* game);

// Game time, once per frame.
void mTM_time(void);

// Town field model: the climate (0 or 1), whether field data exists and the
// current field id (0 outdoors, bits 0xF000 for interiors).
s32 mFI_GetClimate(void);
s32 mFI_CheckFieldData(void);
s32 mFI_GetFieldId(void);

// Player records: the turnip-price manager, once per change of day.
void Kabu_manager(void);

// Events: the title demo being played (positive), 0 in a real game, -1
// while untouched.
s32 mEv_CheckTitleDemo(void);
void mEv_SetTitleDemo(s32 number);

// Debug text printers: bit 0x40 chooses high resolution for new printers.
extern u8 __gfxprint_default_flags;

// Save data and memory cards.
// 1 when the town's save is marked as cast off by its players.
s32 mCD_castingoff_mura_chk(void);
void mCD_save_data_aram_malloc(void);
s32 mLd_CheckStartFlag(void);
void mLd_StartFlagOn(void);
// Slot (0 or 1) of this town's file for the current player, else -1.
s32 mCD_GetThisLandSlotNo_code(s32* player_no, s32* card_results);
s32 mCD_GetThisLandSlotNo(void);

// Disc-error screen: 1 when it drew its own frame.
s32 dvderr_draw(void);

// 8-bit games: the callback that gives the current land's save slot.
void ruvex_setCallback_getSaveChan(s32 (*callback)(s32*, s32*));

// SD card: the CRV 32 debug setting.
void S_CRV32SET(s32 value);
