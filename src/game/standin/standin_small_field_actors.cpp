// The snowball's size lives in the snowball actor's own record; until that
// actor is built, every snowball has the size a test sets here.
#include "collision/collision_neighbours.h"
__attribute__((weak)) f32 aSMAN_standin_ball_size = 0.0f;
__attribute__((weak)) f32 aSMAN_GetBallSize(Actor*) { return aSMAN_standin_ball_size; }

// The white sign board the pockets put down, until the sign actor is built:
// never planted.
__attribute__((weak)) s32 aSIGN_set_white_sign(Game_play*, xyz_t*) { return 0; }
__attribute__((weak)) s32 aSIGN_erase_white_sign(Game_play*, xyz_t*) { return 0; }
