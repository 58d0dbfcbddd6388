// The pre-render record.
#include "m_prerender.h"

#include <cstring>

// Keeps a record of two frame buffers, a saved one and a render target, and builds the graphics
// commands that copy the first into the second. The record must be cleared before the two setup
// functions fill it, since clearing wipes their values. PreRender_CopyRGBC then draws the saved
// image through wallpaper_draw, paints over the saved buffer, and draws that buffer again in
// strips. The builders take a write position and return the advanced one, so each result must be
// passed on to the next call.
void PreRender_init(PreRender* render) { std::memset(render, 0, sizeof(*render)); }

// The bounds are inclusive: 320 by 240 gives right 319 and bottom 239. Only the pointers are
// stored, so the buffers must outlive their use through the record.
void PreRender_setup_savebuf(PreRender* render, s32 width, s32 height, void* fbuf, void* zbuf, void* cvg) {
    render->width_save = (u16)width;
    render->height_save = (u16)height;
    render->fbuf_save = fbuf;
    render->zbuf_save = zbuf;
    render->cvg_save = cvg;
    render->save_left = 0;
    render->save_top = 0;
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

// Nothing to release, as the setup functions allocate nothing.
void PreRender_cleanup(PreRender*) {}

// ---- wallpaper and frame copies ---------------------------------------------------

#include "frame/boot.h"
#include "frame/graph.h"
#include "libvinery/dlemu/dlemu.h"

static Gfx* put(Gfx* g, u32 w0, u64 w1) {
    g->w0 = w0;
    g->w1 = w1;
    return g + 1;
}
static u64 addr(const void* p) { return (u64)(uintptr_t)p; }
#define PIPESYNC 0xE7000000u

Gfx* wallpaper_draw(Gfx* list, void* image, void* palette, s32 w, s32 h, s32 format, f32 x, f32 y, f32 scale_x,
                    f32 scale_y, s32 size, u32 mode, s32 palette_count, u32 flags) {
    Gfx* g = list;
    Wallpaper_bg* bg = static_cast<Wallpaper_bg*>(gfxalloc(&g, sizeof(Wallpaper_bg)));
    // Without a background record the original list is returned, with no draw commands added.
    if (bg == nullptr) return list;
    bg->image_x = 0;
    bg->image_w = (u16)(4 * w + 1);
    // Positions are in quarter pixels, truncated toward zero: an x of 10.3 becomes 41.
    bg->frame_x = (s16)(s32)(4.0f * x);
    bg->image_y = 0;
    bg->image_h = (u16)(4 * h + 1);
    bg->frame_y = (s16)(s32)(4.0f * y);
    bg->image = addr(image);
    bg->image_load = 0xFFF4;
    bg->image_fmt = (u8)format;
    bg->image_siz = (u8)size;
    bg->image_pal = 0;
    bg->image_flip = 0;
    // Flag 8 brackets the draw: the sprite addresses are sent here and the poly ones again at the
    // end, so both blocks must stay paired.
    if (flags & 8) {
        g = put(g, 0xE1000000u, addr(ucode_GetSpriteDataStart()));
        g = put(g, 0xDD0007FFu, addr(ucode_GetSpriteTextStart()));
    }
    if (format == 2 && palette != nullptr) {
        g = put(g, 0xFD100000u, addr(palette));
        g = put(g, 0xE8000000u, 0);
        g = put(g, 0xF5000100u, 0x07000000u);
        g = put(g, 0xE6000000u, 0);
        // Sends the last index, not the count: 256 entries give 255.
        g = put(g, 0xF0000000u, (u64)(u32)((palette_count - 1) & 0x3FF) << 14);
        g = put(g, PIPESYNC, 0);
    } else {
        g = put(g, PIPESYNC, 0);
    }
    // Flag 0x10 takes the unscaled path, which ignores scale_x and scale_y and uses the low half
    // of mode. The other path uses the high half.
    if (flags & 0x10) {
        bg->frame_w = (u16)(4 * w);
        bg->frame_h = (u16)(4 * h);
        if (!(flags & 1)) g = put(g, 0xEF000000u | 0x200000u | (mode & 0xFFFF), (flags & 4) ? 1 : 0);
        g = put(g, 0x0A000000u, addr(bg));
    } else {
        // The frame grows with the scale while the source step shrinks: a width of 320 at scale 2
        // gives a frame_w of 2560 and a scale_w of 512. The scales must not be 0.
        bg->frame_w = (u16)(s32)((f32)(4 * w) * scale_x);
        bg->frame_h = (u16)(s32)((f32)(4 * h) * scale_y);
        bg->scale_w = (u16)(s32)(1024.0f / scale_x);
        bg->scale_h = (u16)(s32)(1024.0f / scale_y);
        bg->image_y_orig = bg->image_y;
        if (!(flags & 1)) g = put(g, 0xEF000CF0u | (mode & 0xFFFF0000u), (flags & 4) ? 1 : 0x00A03008u);
        if (!(flags & 2)) g = put(g, 0xFCFFFFFFu, 0xFFFCFC7Eu);
        g = put(g, 0x0B000000u, 12);
        g = put(g, 0x09000000u, addr(bg));
    }
    g = put(g, PIPESYNC, 0);
    if (flags & 8) {
        g = put(g, 0xE1000000u, addr(ucode_GetPolyDataStart()));
        g = put(g, 0xDD0007FFu, addr(ucode_GetPolyTextStart()));
    }
    return g;
}

// Makes buffer the drawing target and sets the clip area to its full size. For 320 by 240 the
// words carry 319, 1280 and 960.
Gfx* gfx_SetUpCFB(Gfx* g, void* buffer, s32 width, s32 height) {
    g = put(g, PIPESYNC, 0);
    g = put(g, 0xFF100000u | (u32)((width - 1) & 0xFFF), addr(buffer));
    g = put(g, 0xED000000u, ((u64)(u32)(width * 4) << 12) | (u32)(height * 4));
    return g;
}

// Draws into whichever buffer gfx_SetUpCFB selected last. Each coordinate is cut to 10 bits, so
// 1023 is the largest that survives.
Gfx* PreRender_ShowCoveredge(Gfx* g, s32 left, s32 top, s32 right, s32 bottom) {
    g = put(g, PIPESYNC, 0);
    g = put(g, 0xF9000000u, 0xFFFFFF08u);
    g = put(g, 0xEE000000u, 0xFFFFFFFFu);
    g = put(g, 0xEF000CF0u, 0x0FA54044u);
    g = put(g, 0xF6000000u | (((u32)right & 0x3FF) << 14) | (((u32)bottom & 0x3FF) << 2),
            (((u32)left & 0x3FF) << 14) | (((u32)top & 0x3FF) << 2));
    g = put(g, PIPESYNC, 0);
    return g;
}

// How many rows of two-byte pixels fit in 4096 bytes: a width of 320 gives 6. Widths above 2048
// give 0, which stops the strip loop.
s32 PreRender_strip_rows(s32 width) { return width > 0 ? 4096 / (2 * width) : 0; }

Gfx* PreRender_CopyRGBC(PreRender* render, Gfx* g, s32 x, s32 y) {
    const s32 W = render->width_save, H = render->height_save;
    if (x + W <= 0 || y + H <= 0 || W <= 0) return g;
    g = put(g, PIPESYNC, 0);
    g = gfx_SetUpCFB(g, render->fbuf, render->width, render->height);
    g = put(g, 0xEF000CF0u, 0x0F0A4004u);
    g = put(g, 0xFCFFFFFFu, 0xFFFCFC7Eu);
    // Flags 11 are 8, 2 and 1: wallpaper_draw switches to the sprite addresses and back, but
    // leaves out its own mode and combine commands, so the two just sent stay in force.
    g = wallpaper_draw(g, render->fbuf_save, nullptr, W, H, 0, (f32)x, (f32)y, 1.0f, 1.0f, 2, 0, 0, 11);
    // The saved buffer itself becomes the target here, so its picture must already have been
    // copied out above. The strips below read the altered contents.
    g = gfx_SetUpCFB(g, render->fbuf_save, W, H);
    g = PreRender_ShowCoveredge(g, 0, 0, W, H);
    g = gfx_SetUpCFB(g, render->fbuf, render->width, render->height);
    g = put(g, 0xEF100CF0u, 0x0F1A714Cu);
    g = put(g, 0xFCFFE3FFu, 0xFFFFFA38u);
    g = put(g, 0xFB000000u, 0xFFFFFF20u);
    const s32 rows = PreRender_strip_rows(W);
    // A negative position crops the source instead: a y of -10 with 240 rows starts at source row
    // 10, target row 0, with 230 rows left.
    const s32 sx = x < 0 ? -x : 0, dx = x < 0 ? 0 : x;
    s32 sy = y < 0 ? -y : 0, dy = y < 0 ? 0 : y;
    s32 left = y < 0 ? H + y : H;
    // Row length in 8-byte units, rounded up: 320 uncropped pixels give 80.
    const u32 line = (u32)((2 * W - 2 * sx + 7) / 8);
    while (left > 0 && rows > 0) {
        s32 n = left < rows ? left : rows;
        if (render->height > 0 && sy + n > render->height) n = render->height - sy;
        if (n <= 0) break;
        // The image is read as single bytes, two per pixel, hence 2 * W here and 2 * sx in the
        // coordinates.
        g = put(g, 0xFD880000u | (u32)((2 * W - 1) & 0xFFF), addr(render->fbuf_save));
        g = put(g, 0xF5880000u | (line << 9), 0x07000000u);
        g = put(g, 0xE6000000u, 0);
        g = put(g, 0xF4000000u | ((u32)(2 * sx * 4) << 12) | (u32)(sy * 4),
                0x07000000u | ((u64)(u32)((2 * W - 1) * 4) << 12) | (u32)((sy + n - 1) * 4));
        g = put(g, PIPESYNC, 0);
        g = put(g, 0xF5880000u | (line << 9), 0);
        g = put(g, 0xF2000000u | ((u32)(2 * sx * 4) << 12) | (u32)(sy * 4),
                ((u64)(u32)((2 * W - 1) * 4) << 12) | (u32)((sy + n - 1) * 4));
        // This command and the two after it form one textured rectangle and must stay together in
        // this order.
        g = put(g, 0xE4000000u | ((u32)((x + W) * 4) << 12) | (u32)((dy + n) * 4), ((u64)(u32)(dx * 4) << 12) | (u32)(dy * 4));
        g = put(g, 0xE1000000u, ((u64)(u32)(2 * sx * 32) << 16) | (u32)(sy * 32));
        // The step across is twice the step down, because each pixel covers two bytes of the
        // source row.
        g = put(g, 0xF1000000u, 0x08000400u);
        sy += n;
        dy += n;
        left -= n;
    }
    g = put(g, PIPESYNC, 0);
    return g;
}

void* sCPk_PakOpen(void*) { return nullptr; }
