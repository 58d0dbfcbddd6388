// Screen fitting: the game draws a 640 x 480, 4:3 picture; the window may be
// wider (desktop) or taller than wide (phone held upright). 3-D scenes show
// more of the world instead of stretching, 2-D layers keep their shape, and
// the upright full-touch layout moves the HUD into bands and windows that the
// game selects while it draws.
#include "pc_gx_screen.h"

#include "pc_gx_state.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"

#include <cstring>

f32 g_aspect_factor = 1.0f;
f32 g_aspect_offset = 0.0f;
s32 g_aspect_active = 0;
f32 g_tall_factor = 1.0f;
s32 g_tall_active = 0;
s32 g_ui_place = 0;
f32 g_proj_raw[4][4];
s32 g_pc_widescreen_stretch = 0;


namespace {

const f32 kAspect43 = 4.0f / 3.0f;
const f32 kPortraitZoom = 1.45f;

// The window size as the platform last read it; a size the platform has not
// read yet counts as the game's own screen.
void window_size(f32* w, f32* h) {
    *w = g_pc_window_w > 0 ? static_cast<f32>(g_pc_window_w) : 640.0f;
    *h = g_pc_window_h > 0 ? static_cast<f32>(g_pc_window_h) : 480.0f;
}

} // namespace

void pc_gx_update_aspect(void) {
    f32 w, h;
    window_size(&w, &h);
    const f32 r = w / h;
    // Windows within 0.01 of 4:3 are left alone.
    if (r > kAspect43 + 0.01f) {
        g_aspect_factor = kAspect43 / r;
        g_aspect_offset = (1.0f - g_aspect_factor) / 2.0f * 640.0f;
        g_aspect_active = 1;
    } else {
        g_aspect_factor = 1.0f;
        g_aspect_offset = 0.0f;
        g_aspect_active = 0;
    }
    if (r < kAspect43 - 0.01f) {
        g_tall_factor = r / kAspect43;
        g_tall_active = 1;
    } else {
        g_tall_factor = 1.0f;
        g_tall_active = 0;
    }
}

bool pc_portrait_layout(void) { return g_pc_settings.touch_controls == 2 && g_pc_window_h > g_pc_window_w; }

void pc_gx_3d_scale(f32* horizontal, f32* vertical) {
    pc_gx_update_aspect();
    f32 sx = g_aspect_active ? g_aspect_factor : 1.0f;
    f32 sy = g_tall_active ? g_tall_factor : 1.0f;
    if (pc_portrait_layout()) {
        sx *= kPortraitZoom;
        sy *= kPortraitZoom;
    }
    if (horizontal) *horizontal = sx;
    if (vertical) *vertical = sy;
}

f32 pc_gx_hud_band(s32 large) {
    f32 w, h;
    window_size(&w, &h);
    const f32 m = w < h ? w : h;
    return (large ? 0.29f : 0.16f) * m;
}

void pc_gx_place_affine(s32 place, PCGXPlace* out) {
    pc_gx_update_aspect();
    PCGXPlace a = {g_aspect_active ? g_aspect_factor : 1.0f, 0.0f, 1.0f, 0.0f};
    if (g_tall_active) {
        f32 W, H;
        window_size(&W, &H);
        const f32 t = g_tall_factor;
        a.sy = t;
        if (pc_portrait_layout()) {
            if (place == PC_UI_PLACE_TOP) {
                a.oy = 1.0f - t - 2.0f * pc_gx_hud_band(1) / H;
            } else if (place == PC_UI_PLACE_BOTTOM) {
                a.oy = (t - 1.0f) + 2.0f * (0.02f * H) / H;
            } else if (place == PC_UI_PLACE_MESSAGE || place == PC_UI_PLACE_CHOICE) {
                f32 cx = 0.0f, cy = 0.0f, hh = 0.0f;
                pc_gx_ui_place_center(place, &cx, &cy, &hh);
                const bool message = place == PC_UI_PLACE_MESSAGE;
                const f32 e = message ? 1.22f : 1.5f;
                const f32 vx = cx / 160.0f - 1.0f;
                const f32 vy = 1.0f - cy / 120.0f;
                const f32 window_half = (W / 320.0f) * (hh * e * 0.5f);
                // f: where the window's centre lands, in device y.
                const f32 f = message ? 1.0f - 2.0f * (pc_gx_hud_band(0) + 0.05f * W + window_half) / H
                                      : 2.0f * (0.06f * H + window_half) / H - 1.0f;
                a.sx = e;
                a.ox = message ? vx * (1.0f - e) : -vx * e;  // the choice window is centred
                a.sy = e * t;
                a.oy = f - e * t * vy;
            }
        }
    }
    if (out) *out = a;
}

void pc_gx_fit_projection_matrix(const f32 raw_in[4][4], s32 ortho, f32 out[4][4]) {
    f32 raw[4][4];  // out may be the same matrix
    std::memcpy(raw, raw_in, sizeof(raw));
    std::memcpy(out, raw, sizeof(raw));
    const s32 mode = g_pc_widescreen_stretch;
    if (mode == 1) return;  // the picture is stretched to the window
    pc_gx_update_aspect();
    if (!g_tall_active) {
        if ((mode == 0 || ortho) && g_aspect_active) out[0][0] *= g_aspect_factor;
        return;
    }
    if (!ortho) {
        if (mode != 0) return;
        f32 sx, sy;
        pc_gx_3d_scale(&sx, &sy);
        for (s32 i = 0; i < 4; i++) {
            out[0][i] *= sx;
            out[1][i] *= sy;
        }
        return;
    }
    PCGXPlace a;
    pc_gx_place_affine(g_ui_place, &a);
    for (s32 i = 0; i < 4; i++) {
        out[0][i] = a.sx * raw[0][i] + a.ox * raw[3][i];
        out[1][i] = a.sy * raw[1][i] + a.oy * raw[3][i];
    }
}

void pc_gx_fit_projection(void) {
    pc_gx_fit_projection_matrix(g_proj_raw, g_gx.proj_type != 0, g_gx.proj);
    g_gx.dirty |= PC_GX_DIRTY_PROJECTION;
}

void pc_gx_fit_viewport(f32* x, f32* y, f32* width, f32* height) {
    if (g_pc_widescreen_stretch != 2) return;
    pc_gx_update_aspect();
    if (!g_aspect_active && !g_tall_active) return;
    if (*x < 1.0f && *y < 1.0f && *width > 639.0f && *height > 479.0f) return;  // full screen
    if (!g_tall_active) {
        *x = g_aspect_offset + g_aspect_factor * *x;
        *width = g_aspect_factor * *width;
        return;
    }
    PCGXPlace a;
    pc_gx_place_affine(PC_UI_PLACE_FULL, &a);
    *x = ((*x / 640.0f * 2.0f - 1.0f) * a.sx + a.ox + 1.0f) * 0.5f * 640.0f;
    *width = a.sx * *width;
    *y = (1.0f - ((1.0f - *y / 480.0f * 2.0f) * a.sy + a.oy)) * 0.5f * 480.0f;
    *height = a.sy * *height;
}

void pc_gx_set_ui_place(s32 place) {
    if (place < 0 || place > 4 || place == g_ui_place) return;
    g_ui_place = place;
    pc_gx_update_aspect();
    if (g_tall_active && g_gx.proj_type != 0) {
        // Only what is drawn from here on takes the new placement.
        pc_gx_flush_if_begin_complete();
        g_gx.dirty |= PC_GX_DIRTY_PROJECTION;
        pc_gx_fit_projection();
    }
}

void pc_gx_ui_to_window(s32 place, f32* frac_x, f32* frac_y, f32 ui_x, f32 ui_y) {
    PCGXPlace a;
    pc_gx_place_affine(place, &a);
    const f32 nx = ui_x / 640.0f * 2.0f - 1.0f;
    const f32 ny = 1.0f - ui_y / 480.0f * 2.0f;
    if (frac_x) *frac_x = 0.5f * (a.sx * nx + a.ox + 1.0f);
    if (frac_y) *frac_y = 0.5f * (1.0f - (a.sy * ny + a.oy));
}

void pc_gx_window_to_ui(f32* ui_x, f32* ui_y, f32 frac_x, f32 frac_y) {
    PCGXPlace a;
    pc_gx_place_affine(PC_UI_PLACE_FULL, &a);
    if (ui_x) *ui_x = ((frac_x * 2.0f - 1.0f - a.ox) / a.sx + 1.0f) * 0.5f * 640.0f;
    if (ui_y) *ui_y = 480.0f * 0.5f * (1.0f - (1.0f - frac_y * 2.0f - a.oy) / a.sy);
}

f32 pc_gx_ui_extra_half_width(void) {
    pc_gx_update_aspect();
    return g_aspect_active ? 160.0f * (1.0f / g_aspect_factor - 1.0f) : 0.0f;
}
