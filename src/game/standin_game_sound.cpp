// The game's music control and sound frame until the sound side is built:
// nothing plays. Weak, so the sound side's own definitions replace them.
#include "game_neighbours.h"

#define STANDIN __attribute__((weak))

STANDIN void mBGM_ct(void) {}
STANDIN void mBGM_init(void) {}
STANDIN void mBGM_main(Game*) {}
STANDIN void mBGM_cleanup(void) {}
STANDIN void mBGM_reset(void) {}
STANDIN void sAdo_GameFrame(void) {}
STANDIN void sAdo_SoftReset(void) {}
