// The snow hut of winter: raised ground, the unit in front kept clear, a
// window lit from 18:00 to 5:59:59 and the walk-in door to its interior.
#pragma once
#include "ac_event_structure.h"

#define aKKR_PROFILE 106
extern Gfx* aKKR_model;
extern Gfx* aKKR_window_model;
extern Structure_family aKKR_family;
extern Door_data aKKR_kamakura_enter_data;
// Lit from 18:00:00 to 5:59:59.
s32 aKKR_night(s32 now_sec);
