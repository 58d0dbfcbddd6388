// The windmill structure of items 0x583C-0x5840: it marks its home unit and
// stands still, drawn as one model in its kind's palette. When it goes it
// flattens the nine units around its home.
#pragma once
#include "ac_structure.h"

#define aWIN_PROFILE 169
enum : u16 { aWIN_ITEM = 0x583C, aWIN_DOOR_ITEM = 0xF129, aWIN_KINDS = 5 };
enum { aWIN_PAL = 82 };  // the first kind's; each kind takes the next

extern Gfx* aWIN_model;

// The door item of a windmill item (its kind's; the first for any other).
u16 aWIN_door_item(u16 item);

extern Actor_profile actor_profile_169;
