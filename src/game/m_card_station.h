// The station's check of the other card before a train trip.
#pragma once
#include "pc_types.h"

// One step per call: 25 while busy; 1 a town on the other card to travel
// to, 0 a passport trip is possible, else a save error code (20 the
// player's passport is already there, 19, 17, 12, 11, 9, 6, card states).
s32 mCD_CheckStation_bg(s32* out_slot);
