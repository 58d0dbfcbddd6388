// The on-screen pad's shapes as its layout places them, shared by its input
// and drawing; the piece interface of the settings page that moves them.
#pragma once
#include "pc_types.h"

enum {
    PC_PAD_PIECES = 11,
    PC_PAD_SHAPES = 13,
    PC_PAD_STICK = 13,
    PC_PAD_SHAPE_NONE = 14,
    PC_PAD_PIECE_SAVE = 8,
    PC_PAD_PIECE_DPAD = 9,
    PC_PAD_PIECE_STICK = 10,
};

struct PCPadShape {
    f32 cx, cy, hw, hh;  // window pixels, y down
};

struct PCPadLayout {
    PCPadShape shapes[PC_PAD_SHAPES];
    f32 stick_x, stick_y, stick_radius;  // the stick's rest centre and radius
};

// Recomputes the shapes for the window size and the `touch_layout` setting.
const PCPadLayout* pc_touch_layout(void);

// The key text of a piece ("A" ... "STICK"), "" outside 0-10.
const char* pc_touch_piece_label(s32 piece);
// A piece as window fractions (centre, half-extents) and its size factor.
void pc_touch_piece_get(s32 piece, f32* x, f32* y, f32* half_w, f32* half_h, f32* size);
// Moves and sizes a piece (clamped to 0-1 and 0.5-2; NaN changes nothing).
void pc_touch_piece_set(s32 piece, f32 x, f32 y, f32 size);
// Back to the default: every piece (-1) or one.
void pc_touch_layout_reset(s32 piece);
// Forgets the parsed setting (tests).
void pc_touch_layout_forget(void);

// The pad's control under a finger and its console buttons.
struct PCPadControl {
    u16 buttons;
    u8 r, g, b;
    const char* label;
};
extern const PCPadControl g_pc_pad_controls[PC_PAD_SHAPES];

// 1 while the pad takes fingers: `touch_controls` 1, or full touch showing it.
s32 pc_touch_pad_enabled(void);
// The pad's fingers added to the buttons and the main stick (the part of
// pc_touch_read after full touch's input).
void pc_touch_pad_read(u16* buttons, s8* stick_x, s8* stick_y);
// 1 after a controller button, until the next finger reaches the pad.
s32 pc_touch_pad_hidden(void);
// Where the finger slots are (tests and drawing): in use, control, stick.
struct PCTouchFinger {
    s32 in_use;
    s64 id;
    f32 x, y;
    s32 control;
    f32 down_x, down_y;
    u32 down_time;
    s32 minimap_tap;
};
enum { PC_TOUCH_FINGERS = 10 };
const PCTouchFinger* pc_touch_fingers(void);
// The stick's centre while a finger holds it.
void pc_touch_stick_centre(f32* x, f32* y);
// Frees every slot and shows the pad (tests).
void pc_touch_pad_reset(void);

// Full touch plugs in here: each answers "not taken" until it is built.
s32 pc_touch_full_finger_down(s64 id, f32 x, f32 y);
void pc_touch_full_finger_move(s64 id, f32 x, f32 y);
s32 pc_touch_full_finger_up(s64 id);
void pc_touch_full_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y);
s32 pc_touch_full_on(void);
s32 pc_touch_full_pad_shown(void);
// The milliseconds clock of finger taps (null: SDL_GetTicks).
void pc_touch_set_clock(u32 (*clock)(void));
// Builds the pad's triangles for the current layout and fingers; returns
// them and their count (at most PC_TOUCH_VERTICES).
enum { PC_TOUCH_VERTICES = 6144 };
struct PCGfxUIVertex;
const PCGfxUIVertex* pc_touch_build(s32* count);
