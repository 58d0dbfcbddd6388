// Multiplayer, until it is built: nobody to relay item-layer writes to; the
// quiet counter still counts.
#include "pc_types.h"

__attribute__((weak)) s32 pc_mp_fg_quiet = 0;

// No session to echo a positional sound to.
struct xyz_t;
__attribute__((weak)) void pc_mp_fx_sound(u16, const xyz_t*) {}
// No peers: item and buried-bit writes go unreported.
__attribute__((weak)) s32 pc_mp_fg_written(s32, s32, s32, s32, u16, u16) { return 0; }
__attribute__((weak)) s32 pc_mp_deposit_written(s32, s32, s32, s32, s32) { return 0; }
