// The handheld link, the card-reader programs and the SD-card picture
// buffer, until peripheral links are built: nothing linked, nothing kept.
#include "play_neighbours.h"
__attribute__((weak)) void mVnthbx_Finish(void) {}
__attribute__((weak)) void mEA_GetCardDLProgram(void) {}
__attribute__((weak)) void mEA_CleanCardDLProgram(void) {}
__attribute__((weak)) void mCsd_Set_EfbTextureBuffer_p(void*, u32) {}
__attribute__((weak)) void mSD_static_clear(void) {}
