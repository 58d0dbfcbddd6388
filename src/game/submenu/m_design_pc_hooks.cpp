// The design editor's pointer hooks.
#include "m_design_pc_hooks.h"

#include "m_design_canvas.h"
#include "m_needlework.h"
#include "m_submenu.h"
#include "sound/s_audio.h"

#include <cstdlib>

namespace {

Design_Overlay* design(Submenu* submenu) {
    if (submenu == nullptr || submenu->overlay == nullptr) return nullptr;
    return submenu->overlay->design_ovl;
}

s32 clamp31(s32 v) { return v < 0 ? 0 : v > 31 ? 31 : v; }

// A footprint moved so that it lies wholly on the canvas.
void pen_dot(Design_Overlay* de, s32 x, s32 y) {
    // The limits keep room for the wider footprints: at size 1 a dot at (31, 0) is written at (30,
    // 1), at size 2 at (29, 2).
    if (de->pen_size == 1) {
        mDE_pen_write(de, 1, x < 30 ? x : 30, y > 1 ? y : 1);
    } else if (de->pen_size == 2) {
        mDE_pen_write(de, 2, x < 29 ? x : 29, y > 2 ? y : 2);
    } else {
        mDE_set_pal_on_cursor(de, x, y, de->color);
    }
}

}  // namespace

void mDE_PC_set_cursor(Submenu* submenu, s32 x, s32 y) {
    Design_Overlay* de = design(submenu);
    if (de == nullptr) return;
    x = clamp31(x);
    y = clamp31(y);
    de->cursor_x = x;
    de->cursor_y = y;
    // A pixel is 5 units wide and y is negated because rows run downwards: pixel (3, 2) gives (15,
    // -10) here, and its centre (17.5, -12.5) in the analog pair below.
    de->cursor_scr_x = 5.0f * static_cast<f32>(x);
    de->cursor_scr_y = -5.0f * static_cast<f32>(y);
    de->analog_x = 5.0f * static_cast<f32>(x) + 2.5f;
    de->analog_y = -5.0f * static_cast<f32>(y) - 2.5f;
}

void mDE_PC_pen_line(Submenu* submenu, s32 x0, s32 y0, s32 x1, s32 y1) {
    Design_Overlay* de = design(submenu);
    if (de == nullptr) return;
    // Bresenham's walk with dy kept negative, so one error term serves every direction. From (0,
    // 0) to (2, 1) it visits (0, 0), (1, 1) and (2, 1).
    const s32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const s32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    s32 e = dx + dy, x = x0, y = y0;
    for (;;) {
        // Pixels outside are skipped without ending the walk, so a line that starts off the canvas
        // still paints where it enters.
        if (x >= 0 && x <= 31 && y >= 0 && y <= 31) pen_dot(de, x, y);
        // Tested after the dot, so the end pixel is painted and equal ends give one dot.
        if (x == x1 && y == y1) break;
        const s32 e2 = 2 * e;
        if (e2 >= dy) {
            e += dy;
            x += sx;
        }
        if (e2 <= dx) {
            e += dx;
            y += sy;
        }
    }
}

void mDE_PC_set_color(Submenu* submenu, s32 colour) {
    Design_Overlay* de = design(submenu);
    if (de == nullptr || colour < 1 || colour > 15) return;
    de->color = static_cast<u8>(colour);
    sAdo_SysTrgStart(1114);
}

void mDE_PC_palette_step(Submenu* submenu, s32 direction) {
    Design_Overlay* de = design(submenu);
    if (de == nullptr) return;
    // Adding 15 under the mask steps back without going negative: 0 becomes 15.
    de->palette_no = static_cast<u8>(direction < 0 ? (de->palette_no + 15) & 15 : (de->palette_no + 1) & 15);
    de->palette_p = mNW_PaletteIdx2Palette(de->palette_no);
    mDE_pallet_RGB5A3_to_RGB24(de);
    sAdo_SysTrgStart(1112);
}
