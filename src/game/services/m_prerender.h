// Frame copies between buffers: the pre-render record naming a render
// buffer and a save buffer with their sizes.
#pragma once
#include "pc_types.h"

typedef struct PreRender {
    u16 width, height;            // render size
    u16 width_save, height_save;  // save size
    void* fbuf;
    void* fbuf_save;
    void* cvg_save;
    void* zbuf;
    void* zbuf_save;
    u16 save_left, save_top, save_right, save_bottom;
    u16 render_left, render_top, render_right, render_bottom;
} PreRender;

void PreRender_init(PreRender* render);
void PreRender_setup_savebuf(PreRender* render, s32 width, s32 height, void* fbuf, void* zbuf, void* cvg);
void PreRender_setup_renderbuf(PreRender* render, s32 width, s32 height, void* fbuf, void* zbuf);
void PreRender_cleanup(PreRender* render);

struct Gfx;

// Background object of the sprite microcode, as wallpaper_draw fills it.
typedef struct Wallpaper_bg {
    u16 image_x;
    u16 image_w;
    s16 frame_x;
    u16 frame_w;
    u16 image_y;
    u16 image_h;
    s16 frame_y;
    u16 frame_h;
    u64 image;
    u16 image_load;
    u8 image_fmt;
    u8 image_siz;
    u16 image_pal;
    u16 image_flip;
    u16 scale_w;
    u16 scale_h;
    s32 image_y_orig;
} Wallpaper_bg;

// Appends the draw of an image as a background object; flags: 1 no other
// modes, 2 no combiner, 8 microcode switch, 0x10 copy at size.
Gfx* wallpaper_draw(Gfx* list, void* image, void* palette, s32 w, s32 h, s32 format, f32 x, f32 y, f32 scale_x,
                    f32 scale_y, s32 size, u32 mode, s32 palette_count, u32 flags);
Gfx* gfx_SetUpCFB(Gfx* list, void* buffer, s32 width, s32 height);
Gfx* PreRender_ShowCoveredge(Gfx* list, s32 left, s32 top, s32 right, s32 bottom);
Gfx* PreRender_CopyRGBC(PreRender* render, Gfx* list, s32 x, s32 y);
// Rows per strip of the coverage copy for a save width.
s32 PreRender_strip_rows(s32 width);
void* sCPk_PakOpen(void* pak);
