// Full touch and the upright layout until
// they are built: nothing takes an event, nothing is drawn and no input is
// added.
#include "pc_main.h"
#include "pc_port_menus.h"
#include "pc_touch_pad.h"

#include <cstdio>
#include "pc_gx_screen.h"
#include "services/m_lib.h"

s32 g_pc_kestro_active = 0;



void pc_portrait_apply(void) {}



// With no window laid out the centres are the layout's defaults.
f32 pc_gx_ui_place_center(s32 place, f32* cx, f32* cy, f32* half_height) {
    const bool message = place == PC_UI_PLACE_MESSAGE;
    const f32 h = message ? 92.0f : 16.0f + 16.0f * 2.0f;
    if (cx) *cx = message ? 160.0f : 230.0f;
    if (cy) *cy = message ? 190.0f : 150.0f;
    if (half_height) *half_height = h;
    return h;
}

// No upright far view without the menus.
f32 pc_portrait_cull_scale(void) { return 1.0f; }
s32 pc_touch_world_to_window(void*, const xyz_t*, f32*, f32*) { return 0; }
// The upright far view is not in use: no far blocks.
__attribute__((weak)) s32 pc_portrait_view_blocks(struct Game_play*, s32*, s32*, s32) { return 0; }

// No full-touch game step.
void pc_touch_game_frame(void*) {}

// Full touch until it is built: it takes no finger, adds no input and never
// asks for the pad.
__attribute__((weak)) s32 pc_touch_full_finger_down(s64, f32, f32) { return 0; }
__attribute__((weak)) void pc_touch_full_finger_move(s64, f32, f32) {}
__attribute__((weak)) s32 pc_touch_full_finger_up(s64) { return 0; }
__attribute__((weak)) void pc_touch_full_read(u16*, s8*, s8*, s8*, s8*) {}
__attribute__((weak)) s32 pc_touch_full_on(void) { return 0; }
__attribute__((weak)) s32 pc_touch_full_pad_shown(void) { return 0; }
