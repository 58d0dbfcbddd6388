// The New Year fortune stand: a structure of two by two raised units that
// draws its own model and goes when the player leaves its block.
#pragma once
#include "ac_structure.h"

#define aMIK_PROFILE 134
enum : u16 { aMIK_ITEM = 0x5831, aMIK_DOOR_ITEM = 0xF120 };

extern Gfx* aMIK_model;

extern Actor_profile actor_profile_134;
