// The display-list emulator until it is built: the walk draws nothing.
#include "dlemu.h"

void dlemu_init(void) {}
void dlemu_set_ucode_info(s32, const DLEmuUcodeInfo*) {}
void dlemu_set_first_ucode(const void*) {}
void dlemu_taskstart(Gfx*) {}
void dlemu_cleanup(void) {}
void dlemu_refresh(void) {}
void dlemu_set_aflags(s32, u8) {}
u8 dlemu_get_aflags(s32) { return 0; }
