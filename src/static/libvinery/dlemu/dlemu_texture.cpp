// Tiles, texture memory and palettes (no texture loads yet).
#include "dlemu.h"

void dlemu::dl_G_SETTILE_SELKOR() {}
void dlemu::dl_G_LOADTLUT() {}
void dlemu::dl_G_SETTILESIZE() {}
void dlemu::dl_G_LOADBLOCK() {}
void dlemu::dl_G_LOADTILE() {}
void dlemu::dl_G_SETTILE() {}
void dlemu::dl_G_SETTIMG() {}
