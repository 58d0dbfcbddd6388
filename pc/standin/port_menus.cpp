// The touch layers of the game's menus, editors and room arranging until they
// are built: nothing takes an event, nothing is drawn and no input is added.
#include "pc_port_menus.h"
#include "menus/pc_touch_full.h"


s32 g_pc_kestro_active = 0;

// The touch editor of the house rooms: nothing pending, nothing drawn.
struct Game_play;
__attribute__((weak)) void pc_touch_room_draw(Game_play*) {}
__attribute__((weak)) bool pc_touch_room_edits_pending(s32, s32) { return false; }
__attribute__((weak)) void pc_touch_room_apply_edits(u16**) {}

// Room arranging by touch: never on, never available, no icons.
__attribute__((weak)) s32 pc_touch_room_on(void) { return 0; }
__attribute__((weak)) s32 pc_touch_room_available(Game_play*) { return 0; }
__attribute__((weak)) void pc_touch_room_toggle(void) {}
__attribute__((weak)) void pc_touch_room_icon(s32) {}
__attribute__((weak)) s32 pc_touch_room_hud(PCTouchHudIcon*, s32 count, s32) { return count; }
__attribute__((weak)) void pc_touch_room_frame(Game_play*) {}
__attribute__((weak)) void pc_touch_room_finger(s32, s64, f32, f32) {}
__attribute__((weak)) s32 pc_touch_full_furniture_mode(void) { return 0; }
__attribute__((weak)) s32 pc_touch_full_furniture_floor(f32*, s32*, s32*) { return 0; }
__attribute__((weak)) s32 pc_touch_full_furniture_outline(f32*, s32*) { return 0; }
__attribute__((weak)) const char* pc_touch_full_furniture_hint(s32) { return ""; }

// Touch in the game's menus and editors: no menu owns the touch.
__attribute__((weak)) s32 pc_touch_menu_owns(Game_play*) { return 0; }
__attribute__((weak)) void pc_touch_menu_finger(s32, s64, f32, f32) {}
__attribute__((weak)) void pc_touch_menu_frame(Game_play*) {}
__attribute__((weak)) void pc_touch_menu_close(void) {}
__attribute__((weak)) void pc_touch_menu_read(u16*, s8*, s8*, s8*, s8*) {}
__attribute__((weak)) s32 pc_touch_menus_owns(Submenu*) { return 0; }
__attribute__((weak)) s32 pc_touch_menus_hud(Submenu*, PCTouchHudIcon*, s32 count, s32) { return count; }
__attribute__((weak)) s32 pc_touch_menus_icon(s32, s32) { return 0; }
