// Game time until it is built: the clock does not advance.
#include "game_neighbours.h"

void mTM_time(void) {}
