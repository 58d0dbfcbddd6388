// The message data's ARAM set-up as the game entry calls it, until messages
// are built: no message data. Weak, so its own definition replaces it.
#include "boot_neighbours.h"

__attribute__((weak)) void mMsg_aram_init2(void) {}
