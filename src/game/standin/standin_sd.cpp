// The SD-card stack's setting that the frame passes on in debug mode, until
// the stack is built.
#include "frame/game_neighbours.h"

__attribute__((weak)) void S_CRV32SET(s32) {}

