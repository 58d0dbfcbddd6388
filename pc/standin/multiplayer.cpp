// Multiplayer, until it is built: nobody to relay item-layer writes to; the
// quiet counter still counts.
#include "pc_types.h"

__attribute__((weak)) s32 pc_mp_fg_quiet = 0;
