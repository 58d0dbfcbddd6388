// Fitting the game's 640 x 480, 4:3 picture to a window of any shape, the
// HUD placements of the upright full-touch layout, and conversions between
// window fractions and the 640 x 480 UI space.
#pragma once
#include "pc_types.h"

// Window fitting, recomputed by pc_gx_update_aspect.
extern f32 g_aspect_factor;   // 4:3 / window aspect when wide, else 1
extern f32 g_aspect_offset;   // one side bar in 640-wide units when wide, else 0
extern s32 g_aspect_active;   // window wider than 4:3
extern f32 g_tall_factor;     // window aspect / 4:3 when tall, else 1
extern s32 g_tall_active;     // window narrower than 4:3
extern s32 g_ui_place;        // HUD placement 0-4
// The last projection as the game gave it, before fitting.
extern f32 g_proj_raw[4][4];
// 0: 3-D shows more world, 2-D keeps its shape; 1: stretch the picture;
// 2: like 0 but viewports and orthographic projections are fitted too.
// Back to 0 at each frame start.
extern s32 g_pc_widescreen_stretch;

enum {
    PC_UI_PLACE_FULL = 0,
    PC_UI_PLACE_TOP = 1,
    PC_UI_PLACE_BOTTOM = 2,
    PC_UI_PLACE_MESSAGE = 3,
    PC_UI_PLACE_CHOICE = 4,
};

// An affine map in normalised device coordinates: x' = sx x + ox, y' = sy y + oy.
struct PCGXPlace {
    f32 sx, ox, sy, oy;
};

void pc_gx_update_aspect(void);
bool pc_portrait_layout(void);
void pc_gx_3d_scale(f32* horizontal, f32* vertical);
// HUD band height in window pixels: the large (top) or small band.
f32 pc_gx_hud_band(s32 large);
// The affine of a HUD placement for the current window (fitting updated first).
void pc_gx_place_affine(s32 place, PCGXPlace* out);
void pc_gx_set_ui_place(s32 place);
void pc_gx_window_to_ui(f32* ui_x, f32* ui_y, f32 frac_x, f32 frac_y);
void pc_gx_ui_to_window(s32 place, f32* frac_x, f32* frac_y, f32 ui_x, f32 ui_y);
f32 pc_gx_ui_extra_half_width(void);

// Fits a raw projection (rows; ortho non-zero for orthographic) to the window
// with the current mode and placement.
void pc_gx_fit_projection_matrix(const f32 raw[4][4], s32 ortho, f32 out[4][4]);
// GXSetProjection's fitting: g_proj_raw into the GX state's projection, fitted,
// projection marked dirty.
void pc_gx_fit_projection(void);
// GXSetViewport's fitting of a viewport in 640 x 480 units (mode 2 only).
void pc_gx_fit_viewport(f32* x, f32* y, f32* width, f32* height);
