// HD texture packs are not built yet: no pack is ever found.
#include "pc_gfx.h"
#include "pc_gx_texture.h"

void pc_texture_pack_init(void) {}
void pc_texture_pack_frame(void) {}
void pc_texture_pack_preload_all(void) {}
void pc_texture_pack_shutdown(void) {}

s32 pc_texture_pack_active(void) { return 0; }
s32 pc_texture_pack_lookup(const void*, u32, s32, s32, s32, const void*, s32, s32, s32*, s32*, s32* out_index,
                           u64* out_pending) {
    if (out_index) *out_index = -1;
    if (out_pending) *out_pending = 0;
    return 0;
}
void pc_texture_pack_touch(s32) {}
