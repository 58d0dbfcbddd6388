// The 8-bit games' front end as the game-state machine uses it, until it is
// built. Weak, so its own definitions replace it.
#include "game_neighbours.h"

__attribute__((weak)) void ruvex_setCallback_getSaveChan(s32 (*)(s32*, s32*)) {}
