// The villager records' services that the game framework uses, until they
// are built. Weak, so their own definitions replace them.
#include "m_debug.h"
#include "actor_neighbours.h"

#define STANDIN __attribute__((weak))

// Debug text of the villagers and quests.
STANDIN void mQst_PrintQuestInfo(gfxprint*) {}
STANDIN void mNpc_PrintRemoveInfo(gfxprint*) {}
STANDIN void mNpc_PrintRelation_fdebug(gfxprint*) {}
STANDIN void mNpc_PrintFriendship_fdebug(gfxprint*) {}

// Villager records, until they are built: no actor is linked to a record.

__attribute__((weak)) void mNpc_SetNpcinfo(Actor*, s8) {}
