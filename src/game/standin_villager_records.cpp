// The villager records' services that the game framework uses, until they
// are built. Weak, so their own definitions replace them.
#include "m_debug.h"

#define STANDIN __attribute__((weak))

// Debug text of the villagers and quests.
STANDIN void mQst_PrintQuestInfo(gfxprint*) {}
STANDIN void mNpc_PrintRemoveInfo(gfxprint*) {}
STANDIN void mNpc_PrintRelation_fdebug(gfxprint*) {}
STANDIN void mNpc_PrintFriendship_fdebug(gfxprint*) {}
