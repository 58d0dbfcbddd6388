// The station's check of the other card before a train trip.
#pragma once
#include "pc_types.h"
#include "player_records/m_private.h"
#include "m_card_work.h"

// One step per call: 25 while busy; 1 a town on the other card to travel
// to, 0 a passport trip is possible, else a save error code (20 the
// player's passport is already there, 19, 17, 12, 11, 9, 6, card states).
s32 mCD_CheckStation_bg(s32* out_slot);

// 1 when the station left a destination town that may be taken: kept, with
// a valid id, header, version and checksum.
s32 mCD_KeptLandUsable(void);
// At the end of a train trip: the kept destination town becomes the common
// data with the traveller as visitor 4. Does nothing without a usable town.
void mCD_toNextLand(void);
// The destination town's diary record (the diary of its town file's part
// 0) kept by the station for the arrival, else empty diaries.
extern u8 l_keepDiary[mCD_DIARY_SIZE];

// Copies the belongings between a player record and a keep record, one way.
void mCD_CopyKeep(Private_info* priv, mCD_private_keep* keep, bool to_keep);
// Moves the belongings into the keep record (when given) and clears them in
// the player record.
void mCD_ClearPrivateItem(Private_info* priv, mCD_private_keep* keep);
// Puts the belongings back from a valid keep record.
void mCD_ReplaceKeep(Private_info* priv, const mCD_private_keep* keep);

// The passport trip, one step per call: 25 while busy; 0 done (out slot:
// this town's slot); else a save error code (11 no free passport number).
// The passport file is written before the town's main part.
s32 mCD_SaveStation_Passport_bg(s32* out_slot);

// The trip to the town on the other card, one step per call: 25 while busy;
// 0 done (out slot: this town's slot) with that town kept for the arrival;
// else a save error code (17, 19, 21, 22, 23, 2, 3, 4).
s32 mCD_SaveStation_NextLand_bg(s32* out_slot);

// Steps the station trips share, for other station procedures (one call,
// the procedure's work record and control block; 1 done and on to the next
// step, 0 busy, -1 failed with the save error code in the control block).
// The repair write of a half-broken town file; a failed write is passed
// over and the slot turns to the other card.
s32 mCD_SaveStatoin_NextLand_repair_land(mCD_memMgr* m, mCD_proc_ctrl* c);
// The kept destination's diary from part 0 of the other card's town file;
// the slot turns back to this town's card. Never fails.
s32 mCD_SaveStation_NextLand_load_others(mCD_memMgr* m, mCD_proc_ctrl* c);
// This town's image in the buffer with the traveller whole; the passport
// record in memory; a resident's belongings into the keep record.
s32 mCD_SaveStation_NextLand_set_data(mCD_memMgr* m, mCD_proc_ctrl* c);
// The buffer as the town file's main part, then as its backup part.
s32 mCD_SaveStation_NextLand_write_main(mCD_memMgr* m, mCD_proc_ctrl* c);
s32 mCD_SaveStation_NextLand_write_bk(mCD_memMgr* m, mCD_proc_ctrl* c);
// The buffer (part 0, see mCD_SaveHome_bg_set_others) at the start of the
// town file.
s32 mCD_SaveStation_NextLand_write_others(mCD_memMgr* m, mCD_proc_ctrl* c);
// A failed trip: the traveller's belongings back from the keep record when
// they were taken, the kept destination town dropped.
void mCD_SaveStation_NextLand_undo(void);
// The answer when neither part of the next town's file could be read, by
// the card result of the last read.
s32 mCD_NextLand_LoadFailedCode(s32 card_result);
