// The memory-card layer's start as the game entry calls it, until the save
// side is built. Weak, so its own definition replaces it.
#include "boot_neighbours.h"
#include "sdk/card.h"

__attribute__((weak)) void mCD_init_card(void) { CARDInit(); }
