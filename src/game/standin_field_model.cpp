// The town field model's services that the game framework uses, until that
// model is built: no field data, the outdoor field id, climate 0. Weak, so
// its own definitions replace them.
#include "m_debug.h"
#include "game_neighbours.h"

#define STANDIN __attribute__((weak))

STANDIN s32 mFI_GetClimate(void) { return 0; }
STANDIN s32 mFI_CheckFieldData(void) { return 0; }
STANDIN s32 mFI_GetFieldId(void) { return 0; }

// Debug text: nothing to show without a field.
STANDIN void mFI_PrintNowBGNum(gfxprint*) {}
STANDIN void mFI_PrintFgAttr(gfxprint*) {}
STANDIN void mFAs_PrintFieldAssessment(gfxprint*) {}
STANDIN void mAGrw_PrintFossilHaniwa_debug(gfxprint*) {}
