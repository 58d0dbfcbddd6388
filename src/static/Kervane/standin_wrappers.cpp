// Framework wrappers that the game-state machine calls, until the display
// and the process bar are built: no display object, nothing shown.
#include "game/game_neighbours.h"

#define STANDIN __attribute__((weak))

STANDIN void* ZC_ZFWDisplay_getManager(void) { return nullptr; }
STANDIN void ZC_ZFWDisplay_setFrameRate(void*, u16) {}
STANDIN void* ZC_ZUTProcBar_getManager(void) { return nullptr; }
STANDIN void ZC_ZUTProcBar_setVisible(void*, bool) {}
STANDIN void ZC_ZUTProcBar_setVisibleHeapBar(void*, bool) {}
