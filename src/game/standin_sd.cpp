// The SD-card stack's setting that the frame passes on in debug mode, until
// the stack is built.
#include "game_neighbours.h"

__attribute__((weak)) void S_CRV32SET(s32) {}
// No SD-card adapter sits in a card slot on this system.
__attribute__((weak)) s32 mCsd_sdcard_selectslot_sweet_chk(s32) { return 0; }
