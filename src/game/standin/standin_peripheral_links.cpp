// The handheld link and the card-reader programs, until peripheral links
// are built: nothing linked, nothing kept.
#include "frame/play_neighbours.h"
__attribute__((weak)) void mVnthbx_Finish(void) {}
__attribute__((weak)) void mEA_GetCardDLProgram(void) {}
__attribute__((weak)) void mEA_CleanCardDLProgram(void) {}
