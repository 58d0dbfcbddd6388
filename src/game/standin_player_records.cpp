// The player, house and shop records' services that the game framework
// uses, until those records are built. Weak, so their own definitions
// replace them.
#include "game_neighbours.h"

#define STANDIN __attribute__((weak))

STANDIN void Kabu_manager(void) {}
