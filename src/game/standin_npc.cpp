// The villager engine's record fields the actor layer writes, until the
// engine is built: no villager record to write into.
#include "actor_neighbours.h"

__attribute__((weak)) void aNPC_set_draw_bank(Actor*, s16) {}
