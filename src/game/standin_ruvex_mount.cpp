// The 8-bit games' archive mount as the game entry calls it, until the
// front end is built: nothing is mounted. Weak, so its own definition
// replaces it.
#include "boot_neighbours.h"

__attribute__((weak)) void ruvex_mount_archive(void) {}
