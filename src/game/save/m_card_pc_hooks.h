// The port's hooks into the town save: images made from the common data,
// where they lie in the town file, the first save of a new player and the
// traveller's record written into the home town's image. The callers write
// the images to the card folders themselves.
#pragma once
#include "pc_types.h"

struct Game_play;

s32 mCD_PC_TripPending(void);
// 1 while a card procedure (a save, a load, a trip's saves) is between its
// first call and its answer: the card slots must stay where they point.
s32 mCD_PC_CardBusy(void);
void mCD_PC_SnapshotSave(u8* image);
u32 mCD_PC_LandFileInfo(const char** name, u32* file_size, u32* main_offset, u32* backup_offset);
s32 mCD_PC_AutoSaveSnapshot(u8* image, Game_play* play);
s32 mCD_PC_FirstSaveDue(void);
// The first save of a new player: 1 made, 0 refused or failed, and
// mCD_RESULT_BUSY (25) while its commit still runs in the background; the
// caller asks again in a later frame until it answers 1 or 0.
s32 mCD_PC_FirstSave(void);
// Called by the first save inside its card batch once its steps have made
// the new town file, just before the batch commits, with the file's slot:
// what it writes into the file lands in the same commit as the game's own
// writes. Null (the default): none. Only the first save calls it.
void mCD_PC_SetFirstSaveWriter(void (*writer)(s32 slot));
s32 mCD_PC_PatchTraveller(u8* image);
// Puts the field items that live actors hold back into a copy of the save
// area, when the play scene runs.
void mCD_PC_PutBackNames(u8* image);
// The town image the card procedures save: the save area of the common
// data with the field items that live actors hold put back, version,
// header and checksum; the rest of the image's 0x2E000 bytes zero.
void mCD_MakeLandImage(u8* image);
