// The game start on the memory card, and the passport record of the
// travelling player in memory.
#pragma once
#include "pc_types.h"

struct mCD_memMgr;
struct Private_info;
struct Animal_info;

// The passport record: checksum word, the player, the villager that travels
// along and its compressed data; the first 13,504 bytes go to the file at
// 0x3040.
constexpr u32 mCD_FOREIGNER_FILE_SIZE = 16384;
constexpr u32 mCD_FOREIGNER_PRIVATE = 0x20;
constexpr u32 mCD_FOREIGNER_ANIMAL = 0x26C0;
constexpr u32 mCD_FOREIGNER_ANIMAL_SIZE = 1664;
constexpr u32 mCD_FOREIGNER_ANIMAL_DATA = 0x2D40;
constexpr u32 mCD_FOREIGNER_ANIMAL_DATA_SIZE = 1865;
constexpr u32 mCD_PASSPORT_RECORD = 0x3040;
constexpr u32 mCD_PASSPORT_RECORD_SIZE = 13504;

extern u8 l_mcd_foreigner_file[mCD_FOREIGNER_FILE_SIZE];
// The start condition of the last game start (0-5).
extern s32 l_mcd_keep_startCond;

// One step per call: 25 while busy, 0 done (out slot: the town's slot, 0
// for conditions 0 and 2), else a save error code.
s32 mCD_InitGameStart_bg(s32 player_no, s32 card_idx, s32 cond, s32* out_slot);
s32 mCD_LoadPrivate_idx(mCD_memMgr* m, Private_info* priv, Animal_info* animal, s32 idx);
void mCD_set_passport_icon(u8* buf, s32 sex, s32 face);
Private_info* mCD_GetSaveFilePrivateP(void);
// Makes the passport record's 13,504 bytes sum to 0.
void mCD_SetForeignerChecksum(void);

// The earlier edition's town save: 1 when either card holds one with a good
// copy; its head and four player records (30,752 bytes) go to `dest` when
// given.
constexpr u32 mCD_OLD_DATA_SIZE = 30752;
s32 mCD_CheckLoadOldData(u8* dest);
// The town saved (main and backup parts) after a player's record was
// erased: 25 busy, 0 done, else a save error code.
s32 mCD_SaveErasePlayer_bg(s32* out_slot);
