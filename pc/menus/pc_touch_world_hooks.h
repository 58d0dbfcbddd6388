// Full touch's reach into the running game: the game's form of the touch
// world's calls (PCTouchWorld, pc_touch_full.h), made above the game, which
// full touch uses unless a test puts its own in.
#pragma once

struct PCTouchWorld;

const PCTouchWorld* pc_touch_world_real(void);
