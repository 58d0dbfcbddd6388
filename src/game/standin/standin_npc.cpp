// The villager engine's record fields the actor layer writes, until the
// engine is built: no villager record to write into.
#include "actors/actor_neighbours.h"

__attribute__((weak)) void aNPC_set_draw_bank(Actor*, s16) {}

// No villager control actor exists, so clip slot 16 stays null and no NPC
// row is filled; the record's shape is in m_npc.h for the callers.
#include "villagers/m_npc.h"
