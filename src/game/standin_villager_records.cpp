// Villager records, until they are built: no actor is linked to a record.
#include "actor_neighbours.h"

__attribute__((weak)) void mNpc_SetNpcinfo(Actor*, s8) {}
