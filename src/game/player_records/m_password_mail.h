// The password letters players send to villagers: each villager record keeps
// one 28-byte letter slot per resident player.
#pragma once
#include "pc_types.h"

enum { mMpswd_HP_MAIL_SIZE = 28 };

// Zeroes n letter slots.
void mMpswd_ClearHPMail(void* slots, s32 n);
