// scenes/: the game states other than play: trademark and title demo, map
// select, player select, save menu, second game and pre-reset, data reload,
// the disc-error screen, the fault clients and the 8-bit game state. They
// call frame, services, graphics, actors, the records and the save layer;
// what they call beyond that is named here.
//
// What the map select, the player select, the save menu and the 8-bit game
// state call of the layers around them: sound, save data, controller pak,
// the land and the player and villager records.
#pragma once
#include "pc_types.h"
#include "player_records/m_private.h"
#include "villagers/m_npc_record.h"
#include "save/m_land.h"

struct Game;

// Sound: whether the sound side is ready for an 8-bit game; hand it back.
u8 sAdo_SubGameOK(void);
void sAdo_SubGameEnd(void);
void sAdo_SysTrgStart(u16 sound);

#include "save/m_start_data_init.h"

// Controller pak: none in this system.
struct mCPk_c;
mCPk_c* mCPk_get_pkinfo(void);
s32 mCPk_PakOpen(mCPk_c* pak, s32 mode);
s32 mCPk_SavePak(Private_info* priv, void* animal, mCPk_c* pak);

// Save image and land.
s32 mFRm_CheckSaveData(void);

// Villager records.
void mNpc_ClearEventNpc(void);
void mNpc_ClearMaskNpc(void);

// Field model.
void mFI_ClearFieldData(void);
s32 mFI_SetClimate(s32 climate);

// Text: one line of game characters at (x, y) in the colour and scale.
void mFont_SetLineStrings_AndSpace(Game* game, const u8* str, s32 count, s32 r, s32 g, s32 b, f32 x, f32 y,
                                   f32 scale_x, f32 scale_y, s32 alpha);

// The last lines the font was asked to draw, kept for checking callers.
struct mFont_recent_line {
    u8 text[32];
    s32 count;
    s32 r, g, b, alpha;
    f32 x, y, scale;
};
#define MFONT_RECENT_LINES 16
extern mFont_recent_line mFont_recent_lines[MFONT_RECENT_LINES];
extern s32 mFont_recent_line_count;
