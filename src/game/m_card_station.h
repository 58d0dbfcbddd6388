// The station's check of the other card before a train trip.
#pragma once
#include "pc_types.h"
#include "m_private.h"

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

// The belongings a resident carries on a trip, kept while the town is saved
// without them.
struct mCD_private_keep {
    u16 pockets[mPr_POCKETS_NUM];
    u8 ticket_month;
    u8 ticket_count;
    u8 pocket_cond[mPr_POCKETS_NUM];
    u32 money;
    Quest_delivery delivery[mPr_DELIVERY_NUM];
    Quest_errand errand[mPr_ERRAND_NUM];
    Mail mailbox[MAIL_BOX_NUM];
    mPr_ftr_order_t ftr_order[5];
    u8 valid;
    Remail_info remail;
    mPr_animal_memory_t animal_memory;
};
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
