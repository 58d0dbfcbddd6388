// Arranging a house room by touch: the edit model (where pieces stand in the
// room's item layers, which units they cover, whether a piece fits, what each
// edit does to the room record) and the gestures, HUD icons and hints of the
// furniture mode. One edit waits at a time; the room manager applies it from
// its own step while the room is quiet.
#pragma once
#include "pc_types.h"

struct Game_play;
struct Player_room;
struct PCTouchHudIcon;

// Entry points for full touch and the room manager.
bool pc_touch_room_available(Game_play* play);
void pc_touch_room_toggle(void);
bool pc_touch_room_on(void);
bool pc_touch_full_furniture_mode(void);
void pc_touch_room_frame(Game_play* play);
bool pc_touch_room_edits_pending(s32 house, s32 floor);
void pc_touch_room_apply_edits(Player_room* room);
void pc_touch_room_finger(s32 event, s64 id, f32 x, f32 y);
s32 pc_touch_room_hud(PCTouchHudIcon* icons, s32 count, s32 capacity);
void pc_touch_room_icon(s32 type);
bool pc_touch_full_furniture_outline(f32 corners[8], s32* kind);
bool pc_touch_full_furniture_floor(f32 corners[8], s32* width, s32* depth);
const char* pc_touch_full_furniture_hint(bool korean);
void pc_touch_room_draw(Game_play* play);

namespace room_touch {

enum { OP_NONE, OP_MOVE, OP_TURN, OP_STORE, OP_PLACE };
enum { MSG_NO_FIT = 1, MSG_POCKETS_FULL = 2, MSG_NOT_EMPTY = 3, MSG_ROOM_FULL = 4 };
enum : u16 { FILLER = 0xFE22 };

struct Unit {
    s32 x, z;
};

// The one waiting edit. `piece` is the number that stood on the source when
// the edit was made: an edit whose piece has changed is dropped.
struct PCRoomEdit {
    s32 op;
    s32 house, floor;
    s32 src_x, src_z;
    s32 dst_x, dst_z;
    s32 step;
    s32 pocket;
    u16 item;
    u16 piece;
};

struct PCRoomDrag {
    s32 active, moved;
    s64 finger;
    s32 pocket;
    u16 number;
    s32 src_x, src_z;
    s32 grab_x, grab_z;
    s32 dst_x, dst_z;
    s32 fits;
    f32 start_x, start_y;
};

s32 footprint(u16 number, s32 x, s32 z, Unit out[4]);
bool piece_at(const Player_room* room, s32 x, s32 z, Unit* anchor);
bool fits(const Player_room* room, u16 number, s32 x, s32 z, const Unit* ignore, s32 ignore_count);
s32 piece_count(const Player_room* room);
u16 pocket_piece(u16 item);
bool move_piece(Player_room* room, Unit src, u16 number, Unit dst);
bool room_bounds(s32* x0, s32* z0, s32* x1, s32* z1);
Player_room* current_room(s32* house, s32* floor);
void queue(const PCRoomEdit& edit);
void say(s32 message);

// State for the gestures and tests.
const PCRoomEdit& pending();
const PCRoomDrag& drag();
s32 message();
bool selection(Unit* anchor);
s32 slot_count();
s32 slot_pocket(s32 i);
// The layout of pocket slot i: centre in pixels, radius in pixels.
void slot_place(s32 i, f32 w, f32 h, f32* x, f32* y, f32* r);
// A finger event with the room unit under it (has_unit 0 where the finger
// is off the floor); window fractions.
void finger(s32 event, s64 id, f32 x, f32 y, bool has_unit, s32 ux, s32 uz);
// The pocket slots offered for placing, from the current pockets.
void rebuild_slots();
// The mode flag as the toggle and the frame step set it.
void set_on(bool on);
// Back to the state of a fresh start (tests).
void reset();

}  // namespace room_touch
