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


// The handheld link, with no handheld on any port: a probe stays busy for
// 120 frames and then reports that none answers; a boot always fails.
static s32 l_vnthbx_probe_frames = 0;
__attribute__((weak)) void mVnthbx_InitVar(void) { l_vnthbx_probe_frames = 0; }
__attribute__((weak)) void mVnthbx_EndComm(void) {}
__attribute__((weak)) s32 mVnthbx_ConnectEnabled(void) {
    if (l_vnthbx_probe_frames < 120) {
        l_vnthbx_probe_frames++;
        return 9;
    }
    return -1;
}
__attribute__((weak)) s32 mVnthbx_Boot(void*, u32) { return 0; }
