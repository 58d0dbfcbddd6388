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
