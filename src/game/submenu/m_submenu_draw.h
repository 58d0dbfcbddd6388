// The geometry behind the shared drawing procs: where an item icon lands and
// how it is tinted, the eye of a model view, the blinking of marks.
#pragma once
#include "pc_types.h"
#include "services/m_lib_types.h"
#include "villagers/m_mail.h"

struct mSM_icon_geometry {
    bool drawn;      // false below scale 0.05 or with the left edge at 320 or beyond
    bool faded;      // a present or quest box past stage 22
    u32 r, g, b;
    s32 alpha;
    s32 lod;
    f32 left, top;   // screen pixels, y down
    f32 size;        // pixels each way
    f32 tex_step;    // texture step per pixel
};
mSM_icon_geometry mSM_item_icon_geometry(s32 wrap, s32 selectable, s32 stage, f32 x, f32 y, f32 scale);
// Which texture of its table an icon takes.
s32 mSM_item_icon_frame(u16 item, s32 wrap, s32 stage);
// An item icon of the disc: a 32 x 32 picture of 4-bit colour indexes in
// the console's tiled layout and its 16-colour palette (RGB5A3).
struct mSM_icon_tex {
    u8 tex[512];
    u16 pal[16];
};
#define mSM_ICON_TABLE_LEN 128
// The picture an icon shows (null: none; the texture may start 32 bytes
// into its record for a caught fish's or insect's second look).
const mSM_icon_tex* mSM_item_icon_texture(u16 item, s32 wrap, s32 stage, const u8** texels);
// 0..1..0 over 40 frames, brightest at frame 20.
f32 mSM_mark_blink(u32 frame);
// Which of the six letter icons a letter shows.
s32 mSM_mail_icon(const Mail* mail);

struct mSM_view_eye {
    xyz_t eye, target, up;
};
mSM_view_eye mSM_change_view_eye(s16 angle, f32 distance, f32 height_ofs);

// A model of the disc in the menu list: its commands address their own
// vertices through segment mSM_MODEL_SEGMENT, which is pointed at the model
// before it is called. A model the disc left empty draws nothing.
struct Gfx;
struct Graph;
#define mSM_MODEL_SEGMENT 10
#define mSM_MODEL_GFX 32
// Defines a model object of that size, registered for the disc's data
// (pc_data_objects.h), empty (one end command) until the disc fills it.
#define mSM_MODEL_OBJECT(name)                                                    \
    alignas(16) Gfx name[mSM_MODEL_GFX] = {{static_cast<u64>(0xDF000000u), 0}}; \
    PC_DATA_OBJECT(name)
void mSM_draw_model(Graph* graph, const Gfx* model);
struct THA_GA;
// The same into another of the frame's lists.
void mSM_draw_model_list(THA_GA* list, const Gfx* model);
// The same for a model that is none or does not end inside its object:
// nothing is drawn.
void mSM_draw_disc_model(THA_GA* list, const Gfx* model);
// Loads into the list the model matrix of a piece placed at (x, y) of the
// menus' plane (16 units a point, depth 140), scaled by (sx, sy) about that
// point. Nothing when the frame's matrices have run out.
void mSM_load_plane_matrix(Graph* graph, THA_GA* list, f32 x, f32 y, f32 sx, f32 sy);
// A window over its background: the draw mode's model, the background's tile
// drifting against the menus' scroll (segment 8), its palette (9) and texture
// (11), then the window's model, which draws the background through them.
void mSM_draw_drifting_window(Graph* graph, const f32* bg_scroll, const Gfx* mode, const void* palette,
                              const void* texture, const Gfx* window);
