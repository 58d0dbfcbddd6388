// Colour combiner (no combiner yet).
#include "dlemu.h"

void dlemu::dl_G_SETCOMBINE_NOTEV() {}
void dlemu::dl_G_SETCOMBINE_TEV() {}
void dlemu::dl_G_SETCOMBINE() {}
