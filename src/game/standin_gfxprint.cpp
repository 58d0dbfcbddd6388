// The debug text printer's default flags until the printer is built.
#include "game_neighbours.h"

u8 __gfxprint_default_flags = 0;
