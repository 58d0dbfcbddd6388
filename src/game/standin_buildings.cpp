// The train and the museum's display data as the play scene calls them,
// until buildings and the museum are built: no train, nothing on display.
#include "play_neighbours.h"
__attribute__((weak)) void mTRC_move(Game_play*) {}
__attribute__((weak)) void mMmd_MakeMuseumDisplayData(void) {}
