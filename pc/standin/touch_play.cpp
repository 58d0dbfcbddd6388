// Full touch's player and ground queries until full touch is built: no
// player is free for it and no window point reaches the ground.
#include "pc_types.h"

struct xyz_t;

__attribute__((weak)) s32 pc_touch_player_free(void*) { return 0; }
__attribute__((weak)) s32 pc_touch_window_to_ground(void*, xyz_t*, f32, f32) { return 0; }
