// Touch in the game's menus: the menus stay as they are and see only pad
// input. A queue of timed pad inputs plays into the following frames' pad
// reads, a cursor walk steps a menu's cursor to a wanted cell, and the
// handlers of the item-list menus, the map, the notice board, the warning
// window, the editors and the small menus turn finger events into that input.
#pragma once
#include "pc_types.h"

struct Game_play;
struct Submenu;
struct Menu_info;
struct PCTouchHudIcon;

// ---- the input queue and the cursor walk ----
namespace menu_touch {

enum { QUEUE_SIZE = 32 };

struct QueueEntry {
    u16 buttons;
    s8 stick_x, stick_y;
    s8 cstick_x, cstick_y;
    u8 hold;
    u8 gap;
};

// 0 the menu is not there, 1 column and row valid, 2 not ready yet.
typedef s32 (*CursorFn)(Submenu* submenu, s32* col, s32* row);

void q_add(u16 buttons, s8 sx, s8 sy, s8 cx, s8 cy, u8 hold, u8 gap);
void q_button(u16 buttons);
void q_stick(s32 dx, s32 dy);
void q_cstick(s32 dx, s32 dy);
bool q_busy();
void q_clear();
void q_tick();
s32 q_count();
s32 q_index();

void walk_to(CursorFn fn, s32 col, s32 row, u16 button);
void walk_dpad();
void walk_stop();
bool walk_active();
void walk_step(Submenu* submenu);

// Buttons held while non-zero (the design editor's pen).
extern u16 s_held;

Menu_info* info_of(Submenu* submenu, s32 kind);
bool playing(Submenu* submenu, s32 kind);
void local(Submenu* submenu, s32 kind, f32 x, f32 y, f32* lx, f32* ly);
bool in_box(f32 x, f32 y, f32 left, f32 top, f32 right, f32 bottom);
s32 nearest(const f32* xs, const f32* ys, s32 n, f32 x, f32 y, f32 rx, f32 ry);
s32 swipe_steps(s32 max, f32 distance, f32 step);

// ---- the item-list menus (tables of cells) ----
struct Cell {
    s32 table, col, row;
};
// The cell under (X, Y) of the 640 x 480 space, already corrected for the
// menu's slide; false over no cell.
bool cell_at(s32 kind, s32 mode, f32 X, f32 Y, Cell* out);
// The inventory's page tab under (X, Y), -1 none.
s32 tab_at(f32 X, f32 Y);
// Forgets every phase, press, push and pulse (tests).
void reset_menu();
s32 phase();

}  // namespace menu_touch

// Menus of the item lists, the map, the notice board, the warning window:
// the entry point of every menu touch.
bool pc_touch_menu_owns(Game_play* play);
void pc_touch_menu_finger(s32 event, s64 id, f32 x, f32 y);
void pc_touch_menu_frame(Game_play* play);
void pc_touch_menu_close(void);
void pc_touch_menu_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y);

// The editors and small menus.
bool pc_touch_menus_owns(Submenu* submenu);
void pc_touch_menus_finger(Submenu* submenu, s32 event, s64 id, f32 x, f32 y);
void pc_touch_menus_frame(Submenu* submenu);
void pc_touch_menus_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y);
s32 pc_touch_menus_hud(Submenu* submenu, PCTouchHudIcon* icons, s32 count, s32 capacity);
s32 pc_touch_menus_icon(s32 type, s32 action);
