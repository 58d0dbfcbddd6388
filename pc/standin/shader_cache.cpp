// Program cache file not built yet: nothing is found and nothing is saved,
// so every specialised program is compiled from source when a draw needs it.
#include "pc_gx_shader_internal.h"

s32 pc_gx_cache_load(void) { return 0; }
void pc_gx_cache_store(const PCGXProgramSlot*) {}
void pc_gx_cache_close(void) {}
