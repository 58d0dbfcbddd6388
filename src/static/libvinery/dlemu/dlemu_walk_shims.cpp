// TEMPORARY: weak stand-ins for members and services that other parts of the
// emulator and the module linker define. Each real definition replaces its
// weak one at link time; delete this file once all of them exist.
#include "dlemu.h"

__attribute__((weak)) u32 convert_partial_address(u32 address) { return address; }
__attribute__((weak)) void dlemu_refresh(void) {}
__attribute__((weak)) void dlemu::draw_state_init() {}
__attribute__((weak)) void dlemu::texture_startup() {}
__attribute__((weak)) void dlemu::set_light_count(u32 count) {
    if (count > DL_MAX_LIGHTS) count = DL_MAX_LIGHTS;
    if (count != num_lights) {
        num_lights = static_cast<u8>(count);
        mark_lights_dirty();
    }
}
__attribute__((weak)) void dlemu::set_light_color(u32 index, u8 r, u8 g, u8 b) {
    dl_light& l = lights[index & 7];
    l.color[0] = r;
    l.color[1] = g;
    l.color[2] = b;
    mark_lights_dirty();
}
__attribute__((weak)) void dlemu::set_fog_factors(s16 multiplier, s16 offset) {
    fog_multiplier = multiplier;
    fog_offset = offset;
    mark_fog_dirty();
}
