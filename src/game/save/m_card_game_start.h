// The game start on the memory card, and the passport record of the
// travelling player in memory.
#pragma once
#include "pc_types.h"

struct mCD_memMgr;
struct mCD_proc_ctrl;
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

// The game start's control record: its arguments (stored at every call),
// the card-access sound choice (2 none), the passport action (0 none,
// 1 erase, 2 rewrite) and where a failed passport step left its code.
struct mCD_game_start_t {
    s32 player_no;
    s32 card_idx;
    s32 cond;
    s32 sound;
    s32 action;
    s32 passport_err;
    s32 passport_slot;
    s32 town_slot;
};
extern mCD_game_start_t l_mcd_game_start;

// The game start's own steps, which the SD-card start runs too: 1 next
// (the step number moved on), 0 busy, -1 failed. They read the control
// record above.
s32 mCD_InitGameStart_bg_get_slot(mCD_memMgr* m, mCD_proc_ctrl* c);
s32 mCD_InitGameStart_bg_check_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c);
s32 mCD_InitGameStart_bg_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c);
s32 mCD_InitGameStart_bg_set_data(mCD_memMgr* m, mCD_proc_ctrl* c);
s32 mCD_InitGameStart_bg_write_main(mCD_memMgr* m, mCD_proc_ctrl* c);
s32 mCD_InitGameStart_bg_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c);
// The traveller whose passport record is in memory becomes the current
// player (sanitised), with the villager that travels along: 1, or 0 when
// the player is not usable here.
s32 mCD_InitGameStart_take_traveller(s32 player_no);
// A call's arguments into the control record; a condition outside 0-5 is 0,
// and condition 0 starts no looping sound.
void mCD_InitGameStart_set_args(s32 player_no, s32 card_idx, s32 cond);
// The end of a game start: the looping sound stops, the work record goes,
// and after a success the 8-bit games' save is loaded.
void mCD_InitGameStart_release(mCD_memMgr* m, bool load_ruvex);
// A failed game start forgets the reset marks it set and the villagers it
// placed.
void mCD_InitGameStart_clear_reset(void);
void mCD_InitGameStart_clear_villager_lists(void);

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
