// The New Year fortune stand: a structure of two by two raised units that
// draws its own model and goes when the player leaves its block.
#pragma once
#include "ac_structure.h"

#define aMKJ_PROFILE 134
enum : u16 { aMKJ_ITEM = 0x5831, aMKJ_DOOR_ITEM = 0xF120 };

extern Gfx* aMKJ_model;

extern Actor_profile actor_profile_134;
