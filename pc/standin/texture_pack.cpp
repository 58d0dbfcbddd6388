// HD texture packs are not built yet: no pack is ever found.
#include "pc_gfx.h"

void pc_texture_pack_init(void) {}
void pc_texture_pack_frame(void) {}
void pc_texture_pack_preload_all(void) {}
void pc_texture_pack_shutdown(void) {}
