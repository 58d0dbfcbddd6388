// Balloons and the step-watch display, until the small field actors are
// built: none.
#include "play_neighbours.h"
__attribute__((weak)) void Balloon_init(Game_play*) {}
__attribute__((weak)) void Balloon_move(Game_play*) {}
__attribute__((weak)) void watch_my_step_ct(void) {}
__attribute__((weak)) void watch_my_step_move(Game_play*) {}
__attribute__((weak)) void watch_my_step_draw(Game_play*) {}
