// The display-list walk until it is built: the walk draws nothing.
#include "dlemu.h"

dlemu dlemu_class;

void dlemu::dl_G_NOOP() {}
void dlemu::dl_G_SPNOOP() {}
void dlemu::dl_G_MOVEWORD() {}
void dlemu::dl_G_LOAD_UCODE() {}
void dlemu::dl_G_DL() {}
void dlemu::dl_G_ENDDL() {}
void dlemu::dl_G_RDPHALF_1() {}
void dlemu::dl_G_SETZIMG() {}
void dlemu::dl_G_SETCIMG() {}
void dlemu::dl_G_CULLDL() {}
void dlemu::dl_G_BRANCH_Z() {}

void dlemu_init(void) {}
void dlemu_set_ucode_info(s32, const DLEmuUcodeInfo*) {}
void dlemu_set_first_ucode(const void*) {}
void dlemu_taskstart(Gfx*) {}
void dlemu_cleanup(void) {}
void dlemu_refresh(void) {}
void dlemu_set_aflags(s32, u8) {}
u8 dlemu_get_aflags(s32) { return 0; }
