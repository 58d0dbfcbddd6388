// What the port's pointer controls call on the design editor: they turn a
// pointer position into a canvas pixel and call these, which do nothing
// while no design editor is open.
#pragma once
#include "pc_types.h"

struct Submenu;

// Puts the cursor on a pixel (clamped into 0-31).
void mDE_PC_set_cursor(Submenu* submenu, s32 x, s32 y);
// A line of pen footprints from one pixel to another; only the pixels on
// the canvas get a footprint, and each footprint lies wholly on it.
void mDE_PC_pen_line(Submenu* submenu, s32 x0, s32 y0, s32 x1, s32 y1);
// Chooses a colour 1-15; other values are ignored.
void mDE_PC_set_color(Submenu* submenu, s32 colour);
// The next (direction >= 0) or previous palette, wrapping.
void mDE_PC_palette_step(Submenu* submenu, s32 direction);
