// The station's check of the other card before a train trip.
#pragma once
#include "pc_types.h"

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
