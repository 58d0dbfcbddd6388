// The pre-render record.
#include "m_prerender.h"

#include <cstring>

// Fills a record that describes two separate buffer sets, one to render and one to save. Zeroing
// must come first, as it wipes what either setup stored; the setups can then run in any order.
// Only pointers are kept, and cleanup frees none of them.
void PreRender_init(PreRender* render) { std::memset(render, 0, sizeof(*render)); }

void PreRender_setup_savebuf(PreRender* render, s32 width, s32 height, void* fbuf, void* zbuf, void* cvg) {
    render->width_save = (u16)width;
    render->height_save = (u16)height;
    render->fbuf_save = fbuf;
    render->zbuf_save = zbuf;
    render->cvg_save = cvg;
    render->save_left = 0;
    render->save_top = 0;
    // Edges are inclusive: a width of 320 gives 319.
    render->save_right = (u16)(width - 1);
    render->save_bottom = (u16)(height - 1);
}

void PreRender_setup_renderbuf(PreRender* render, s32 width, s32 height, void* fbuf, void* zbuf) {
    render->width = (u16)width;
    render->height = (u16)height;
    render->fbuf = fbuf;
    render->zbuf = zbuf;
    render->render_left = 0;
    render->render_top = 0;
    render->render_right = (u16)(width - 1);
    render->render_bottom = (u16)(height - 1);
}

void PreRender_cleanup(PreRender*) {}
