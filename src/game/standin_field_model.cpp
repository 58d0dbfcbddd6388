// The town field model's services that the game framework uses, until that
// model is built: no field data, the outdoor field id, climate 0. Weak, so
// its own definitions replace them.
#include "game_neighbours.h"

#define STANDIN __attribute__((weak))

STANDIN s32 mFI_GetClimate(void) { return 0; }
STANDIN s32 mFI_CheckFieldData(void) { return 0; }
STANDIN s32 mFI_GetFieldId(void) { return 0; }
