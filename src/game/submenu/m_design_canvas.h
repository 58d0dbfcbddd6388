// The design editor's canvas and its painting tools: a 32 x 32 picture of
// 4-bit palette indexes in the console's tiled layout, pens, marks and face
// stamps, the flood fill, pattern fills, frame shapes, the masked visitor's
// circular mask and a one-step undo. Free functions over the editor's record.
#pragma once
#include "pc_types.h"

struct Mask_cat_info;

#define mDE_TEX_SIZE 512
#define mDE_SIDE 32

// The part of the design editor's record the painting tools use.
struct Design_Overlay {
    const u16* palette_p;           // the current palette (RGB5A3)
    u8 texture[mDE_TEX_SIZE];       // the canvas as shown and saved
    u8 work_texture[mDE_TEX_SIZE];  // the canvas the tools paint on
    u8 undo_texture[mDE_TEX_SIZE];  // the canvas before the last step
    u8 rgb[16][3];
    s32 cursor_x, cursor_y;
    s32 start_x, start_y;
    u8 color;       // 1-15
    u8 paint_kind;  // 0-5
    u8 undo_toggle;
    // The cursor on screen and under the stick, the pen and the palette.
    f32 cursor_scr_x, cursor_scr_y;
    f32 analog_x, analog_y;
    u8 pen_size;    // 0-2
    u8 palette_no;  // 0-15
    // The editor around the canvas: the frame shape's first corner on
    // screen, the preview rectangle (corner in window units, size in
    // pixels), which cursor picture shows, modes and tools.
    f32 start_scr_x, start_scr_y;
    s32 preview_x, preview_y, preview_w, preview_h;
    u8 preview_on;
    u8 cursor_kind;     // 0-14
    u8 shape_started;   // between the two presses of the frame tool
    u8 design_no;       // 0-7
    u8 grid_on;
    u8 tool_col, tool_row;  // tool-window cursor, row 0-4
    u8 frame_kind;      // 0 rectangle, 1 ellipse, 2-3 filled, 4 line
    u8 mark_kind;       // 0-3, face stamps 0-4 in mask mode
    u8 palette_cursor;  // 0 the palette-number row, 1-15 a colour
    u8 mode;            // 0 main, 1 palette, 2 grid, 3 tool
    u8 tool;            // 0 pen, 1 paint, 2 frame, 3 mark, 4 undo
    void (*mode_proc)(Design_Overlay* de);
    void (*tool_proc)(Design_Overlay* de);
    // The stick's repeat and the colour steps of the C-stick.
    u8 stick_active, stick_moved;
    u32 repeat_count, repeat_interval;
    u32 full_count, full_threshold;
    f32 stick_value;
    u8 stroke_on, pick_on;
    u8 cdown_held, cup_held;
    u32 color_count, color_interval;
    u8 quadrant, quadrant_prev;  // where the cursor lies from the first corner
    u8 pick_held;
    u8 analog_draw;
    u8 mask_mode;  // editing the masked visitor's face
    // This frame's pad: held and newly pressed buttons and the stick
    // (about -72 to 72, up positive).
    u16 pad_held, pad_pressed;
    s32 stick_x, stick_y;
};

// Byte of a pixel in the tiled layout; even x is its high nibble.
s32 mDE_texel_byte(s32 x, s32 y);
s32 mDE_get_pal_on_cursor(const Design_Overlay* de, s32 x, s32 y);
void mDE_set_pal_on_cursor(Design_Overlay* de, s32 x, s32 y, u8 value);
void mDE_pallet_RGB5A3_to_RGB24(Design_Overlay* de);
s32 mDE_set_texture_template(Design_Overlay* de, const u8* bitmap, s32 x, s32 y, s32 height, s32 width, s32 ox,
                             s32 oy);
// Stamps of the pens (size 0-2), the four marks and the five face stamps.
void mDE_pen_write(Design_Overlay* de, s32 pen, s32 x, s32 y);
enum { mDE_MARK_HEART, mDE_MARK_STAR, mDE_MARK_CIRCLE, mDE_MARK_SQUARE, mDE_MARK_KAO1 };
void mDE_mark_write(Design_Overlay* de, s32 mark, s32 x, s32 y);
void mDE_farbado(Design_Overlay* de, s32 x, s32 y, u8 value);
void mDE_paint(Design_Overlay* de, u8 value);
void mDE_waku_set_main_start_end(const Design_Overlay* de, s32* left, s32* top, s32* right, s32* bottom);
void mDE_waku_square_write(Design_Overlay* de, s32 filled);
void mDE_waku_circle_write(Design_Overlay* de, u8 filled);
void mDE_waku_line(Design_Overlay* de, s32 x0, s32 y0, s32 x1, s32 y1);
void mDE_mask_cat_mask(Design_Overlay* de);
void mDE_save_maskcat_texture(Design_Overlay* de);
void mDE_maskcat_init(Mask_cat_info* mask_cat);
void mDE_set_undo_texture(Design_Overlay* de);
void mDE_undo(Design_Overlay* de);
void mDE_print_texture(Design_Overlay* de);
// Entry i of the sine table (320 entries, 256 x sin(2 pi i / 256)).
s16 mDE_sin_cos(s32 i);
