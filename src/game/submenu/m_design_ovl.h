// The design editor (menu kind 25): the player paints one of the eight
// designs of the current player, or in the trip carriage the masked
// visitor's face, on the canvas of m_design_canvas.h. Four modes (main,
// palette, grid, tool), five main tools (pen, paint, frame, mark, undo), the
// stick with its repeat timing, and the store on the edit-end check's
// "save" answer. The per-frame procs read the pad from the record's
// `pad_held`, `pad_pressed`, `stick_x`, `stick_y` and `stick_value`, which
// the play step fills from the first controller.
#pragma once
#include "m_design_canvas.h"
#include "m_submenu.h"

extern Design_Overlay de_ovl_data;

// Pad bits the editor reads.
enum {
    mDE_BTN_A = 0x8000,
    mDE_BTN_B = 0x4000,
    mDE_BTN_Z = 0x2000,
    mDE_BTN_START = 0x1000,
    mDE_BTN_DUP = 0x0800,
    mDE_BTN_DDOWN = 0x0400,
    mDE_BTN_DLEFT = 0x0200,
    mDE_BTN_DRIGHT = 0x0100,
    mDE_BTN_Y = 0x0080,
    mDE_BTN_X = 0x0040,
    mDE_BTN_L = 0x0020,
    mDE_BTN_R = 0x0010,
    mDE_BTN_CUP = 0x0008,
    mDE_BTN_CDOWN = 0x0004
};

enum { mDE_MODE_MAIN, mDE_MODE_PALLET, mDE_MODE_GRID, mDE_MODE_TOOL };
enum { mDE_TOOL_PEN, mDE_TOOL_NURI, mDE_TOOL_WAKU, mDE_TOOL_MARK, mDE_TOOL_UNDO };
enum { mDE_CURSOR_PICK = 8, mDE_CURSOR_LINE = 9 };

void mDE_design_ovl_construct(Submenu* submenu);
void mDE_design_ovl_destruct(Submenu* submenu);
void mDE_design_ovl_set_proc(Submenu* submenu);
void mDE_design_ovl_init(Submenu* submenu);
void mDE_design_ovl_move(Submenu* submenu);
void mDE_design_ovl_draw(Submenu* submenu, Game_play* play);

// Opens the editor record on a texture (null: blank) and palette; mask:
// the masked visitor's face.
void mDE_setup_editor(Design_Overlay* de, const u8* texture, u8 palette_no, u8 design_no, s32 mask);
void mDE_setup_action(Design_Overlay* de, s32 mode);
void mDE_main_mode_setup_action(Design_Overlay* de, s32 tool);
void mDE_move_tool_decide(Design_Overlay* de);
// Whether the stick judgement allows a step this frame.
s32 mDE_judge_stick(Design_Overlay* de);
// The per-frame work of a play frame after START, L and R: the mode's proc,
// the mask, and the canvas as shown.
void mDE_play_frame(Design_Overlay* de);
// Columns of a tool-window row (4 marks, 5 face stamps in mask mode).
s32 mDE_tool_columns(const Design_Overlay* de, s32 row);
// The CRC-32 (the common polynomial) of a design's 512 texture bytes, as
// the store logs it.
u32 mDE_texture_crc32(const u8* texture);

// Where the design editor's window draws the cursor picture: -1 when none
// is drawn (not the main mode), else the cursor kind, with the picture's
// place in window units.
s32 mDE_cursor_picture(const Design_Overlay* de, s32* x, s32* y);
// Adds the window to the menu list with its origin at (x, y) of the menu
// view: frame and canvas, tool window, palette number, markers, cursor.
struct Graph;
void mDE_set_frame_dl(Graph* graph, const Design_Overlay* de, f32 x, f32 y);
// The palette number as drawn (1-16): the digits and their count.
s32 mDE_palette_digits(const Design_Overlay* de, u8 digits[2]);
