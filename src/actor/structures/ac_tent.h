// The camper's tent of the summer camp: raised ground, the unit in front
// kept clear, a glow by night and the walk-in door to its interior.
#pragma once
#include "ac_event_structure.h"

#define aTnt_PROFILE 242
extern Gfx* aTnt_model;
extern Structure_family aTnt_family;
extern Door_data aTnt_tent_enter_data;
