// Colour combiner (translation not built yet).
#include "dlemu.h"

u64 dlemu::highlow_errs[DL_COMBINE_ERR_KEYS];
u32 dlemu::last_highlow;
const u8 dlemu::tblc[32][4] = {};
const u8 dlemu::tbla[8][2] = {};

void dlemu::dl_G_SETCOMBINE_NOTEV() {}
void dlemu::dl_G_SETCOMBINE_TEV() {}
void dlemu::dl_G_SETCOMBINE() {}
void dlemu::combine() {}
void dlemu::combine_tev() {}
void dlemu::combine_manual() {}
s32 dlemu::combine_auto() { return -1; }
s32 dlemu::replace_combine_to_tev(Gfx*) { return -1; }
u64 dlemu::combine_key() const { return 0; }
