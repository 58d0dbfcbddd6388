// The handheld link and the card-reader programs, until peripheral links
// are built: nothing linked, nothing kept.
#include "frame/play_neighbours.h"
__attribute__((weak)) void mVnthbx_Finish(void) {}
__attribute__((weak)) void mEA_GetCardDLProgram(void) {}
__attribute__((weak)) void mEA_CleanCardDLProgram(void) {}

// The SD-card stack's setting that the frame passes on in debug mode, until
// the stack is built.
#include "frame/game_neighbours.h"

__attribute__((weak)) void S_CRV32SET(s32) {}


// The handheld link's set-up and end: nothing linked.
__attribute__((weak)) void mVnthbx_InitVar(void) {}
__attribute__((weak)) void mVnthbx_EndComm(void) {}
