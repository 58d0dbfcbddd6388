// Field items, until they are built: no bg-item maker hook is ever pending.
#include "actor_neighbours.h"

__attribute__((weak)) void mBI_move(Game_play*) {}

#include "play_neighbours.h"
__attribute__((weak)) void mBI_ct(void) {}
