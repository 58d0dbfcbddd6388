// The disc-error screen until it is built: never shown.
#include "game_neighbours.h"

s32 dvderr_draw(void) { return 0; }
