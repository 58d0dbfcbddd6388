// The design editor's window: the mode tabs, the canvas from the shown
// texture in the current palette, the fifteen colour swatches, the pixel
// grid, the tool window, the palette number, the markers of the tool row
// and the colours, the preview rectangle and the cursor. The game's window
// pictures are not drawn; the window is flat rectangles in screen pixels
// (a nested list, the canvas alone takes up to a thousand of them) and the
// numbers are font text.
#include "m_design_ovl.h"

#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "message/m_font.h"

#include <vector>

namespace {

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }

// Canvas pixel (c, r) has its top-left corner at window (5c - 80, 80 - 5r);
// window units are screen pixels, y up, from the screen's centre plus the
// window's slide.
struct Painter {
    std::vector<Gfx> cmds;
    f32 ox = 0.0f, oy = 0.0f;  // the slide

    void put(u32 w0, u64 w1) { cmds.push_back(Gfx{w0, w1}); }
    void colour(u32 c) { put(0xFA000000u, c); }
    // A rectangle in window units: left, top, width, height (y up).
    void rect(f32 x, f32 y, f32 w, f32 h) {
        s32 l = static_cast<s32>(160.0f + ox + x), t = static_cast<s32>(120.0f - oy - y);
        s32 r = l + static_cast<s32>(w), b = t + static_cast<s32>(h);
        if (l < 0) l = 0;
        if (t < 0) t = 0;
        if (r > 320) r = 320;
        if (b > 240) b = 240;
        if (l >= r || t >= b) return;
        put(0xF6000000u | ((static_cast<u32>(r) & 0x3FF) << 14) | ((static_cast<u32>(b) & 0x3FF) << 2),
            ((static_cast<u32>(l) & 0x3FF) << 14) | ((static_cast<u32>(t) & 0x3FF) << 2));
    }
};

void frame_main(Painter& p, const Design_Overlay* de) {
    // The window's panel.
    p.colour(rgba(255, 245, 215, 230));
    p.rect(-124.0f, 102.0f, 248.0f, 200.0f);
    // The four mode tabs along the top.
    for (s32 m = 0; m < 4; m++) {
        p.colour(m == de->mode ? rgba(40, 235, 160, 180) : rgba(90, 70, 40, 180));
        p.rect(-80.0f + 40.0f * static_cast<f32>(m), 98.0f, 36.0f, 12.0f);
    }
    // The canvas, a run of equal pixels of a row at a time.
    for (s32 r = 0; r < mDE_SIDE; r++) {
        s32 c = 0;
        while (c < mDE_SIDE) {
            const u8 b = de->texture[mDE_texel_byte(c, r)];
            const s32 v = (c & 1) ? (b & 15) : (b >> 4);
            s32 end = c + 1;
            while (end < mDE_SIDE) {
                const u8 b2 = de->texture[mDE_texel_byte(end, r)];
                if (((end & 1) ? (b2 & 15) : (b2 >> 4)) != v) break;
                end++;
            }
            p.colour(rgba(de->rgb[v][0], de->rgb[v][1], de->rgb[v][2], 255));
            p.rect(5.0f * static_cast<f32>(c) - 80.0f, 80.0f - 5.0f * static_cast<f32>(r),
                   5.0f * static_cast<f32>(end - c), 5.0f);
            c = end;
        }
    }
    // The swatches of colours 1-15.
    for (s32 i = 1; i < 16; i++) {
        p.colour(rgba(de->rgb[i][0], de->rgb[i][1], de->rgb[i][2], 255));
        p.rect(88.0f, 63.0f - 10.0f * static_cast<f32>(i) + 4.0f, 12.0f, 8.0f);
    }
    if (de->grid_on) {
        p.colour(rgba(90, 90, 90, 110));
        for (s32 k = 0; k <= mDE_SIDE; k++) {
            const f32 at = 5.0f * static_cast<f32>(k) - 80.0f;
            p.rect(at, 80.0f, 1.0f, 160.0f);
            p.rect(-80.0f, 80.0f - 5.0f * static_cast<f32>(k), 160.0f, 1.0f);
        }
    }
}

void frame_tool(Painter& p, const Design_Overlay* de) {
    const u8 chosen[4] = {de->pen_size, de->paint_kind, de->frame_kind, de->mark_kind};
    for (s32 row = 0; row < 5; row++) {
        const f32 y = 16.0f - 24.0f * static_cast<f32>(row) + 8.0f;
        if (de->mode == mDE_MODE_TOOL) {
            // Every choice of every row.
            for (s32 col = 0; col < mDE_tool_columns(de, row); col++) {
                const bool on = row < 4 && chosen[row] == col;
                p.colour(on ? rgba(185, 160, 120, 255) : rgba(150, 130, 100, 255));
                p.rect(24.0f * static_cast<f32>(col) - 108.0f, y, 20.0f, 16.0f);
            }
        } else {
            p.colour(de->tool == row ? rgba(185, 160, 120, 255) : rgba(150, 130, 100, 255));
            p.rect(-108.0f, y, 20.0f, 16.0f);
        }
    }
}

void frame_marks(Painter& p, const Design_Overlay* de) {
    const bool tool_mode = de->mode == mDE_MODE_TOOL;
    p.colour(tool_mode ? rgba(185, 50, 50, 255) : rgba(215, 195, 195, 255));
    const f32 tx = tool_mode ? 24.0f * static_cast<f32>(de->tool_col) - 112.0f : -112.0f;
    p.rect(tx, 16.0f - 24.0f * static_cast<f32>(de->tool_row) + 4.0f, 4.0f, 8.0f);
    const bool pallet = de->mode == mDE_MODE_PALLET;
    p.colour(pallet ? rgba(235, 235, 235, 255) : rgba(205, 185, 185, 255));
    p.rect(104.0f, 63.0f - 10.0f * static_cast<f32>(de->color) + 4.0f, 6.0f, 8.0f);
    if (!pallet) return;
    if (de->palette_cursor != 0) {
        p.colour(rgba(255, 80, 80, 255));
        p.rect(110.0f, 63.0f - 10.0f * static_cast<f32>(de->palette_cursor) + 4.0f, 6.0f, 8.0f);
    } else {
        p.colour(rgba(185, 50, 50, 255));
        p.rect(110.0f, 71.0f + 4.0f, 6.0f, 8.0f);
    }
}

void frame_cursor(Painter& p, const Design_Overlay* de) {
    s32 cx = 0, cy = 0;
    if (mDE_cursor_picture(de, &cx, &cy) < 0) return;
    if (de->preview_on && de->cursor_kind != mDE_CURSOR_LINE && de->preview_w > 0) {
        const f32 left = static_cast<f32>(de->preview_x) - 80.0f, top = static_cast<f32>(de->preview_y) + 80.0f;
        const f32 w = 5.0f * static_cast<f32>(de->preview_w), h = 5.0f * static_cast<f32>(de->preview_h);
        p.colour(rgba(90, 90, 90, 255));
        p.rect(left, top, w, 1.0f);
        p.rect(left, top - h + 1.0f, w, 1.0f);
        p.rect(left, top, 1.0f, h);
        p.rect(left + w - 1.0f, top, 1.0f, h);
    }
    if (de->shape_started) {
        p.colour(rgba(185, 50, 50, 255));
        p.rect(de->start_scr_x - 80.0f, de->start_scr_y + 80.0f, 5.0f, 5.0f);
    }
    // The pixel under the cursor, framed, and the picture's point.
    const f32 x = de->cursor_scr_x - 80.0f, y = de->cursor_scr_y + 80.0f;
    p.colour(rgba(255, 255, 255, 255));
    p.rect(x - 1.0f, y + 1.0f, 7.0f, 1.0f);
    p.rect(x - 1.0f, y - 5.0f, 7.0f, 1.0f);
    p.rect(x - 1.0f, y + 1.0f, 1.0f, 7.0f);
    p.rect(x + 5.0f, y + 1.0f, 1.0f, 7.0f);
    p.colour(rgba(30, 30, 30, 255));
    p.rect(static_cast<f32>(cx) - 5.0f, static_cast<f32>(cy) + 5.0f, 3.0f, 3.0f);
}

}  // namespace

s32 mDE_cursor_picture(const Design_Overlay* de, s32* x, s32* y) {
    if (de->mode != mDE_MODE_MAIN) return -1;
    static const s8 offsets[15][2] = {{8, 13},  {1, 11},  {-3, 2}, {-1, 8}, {-1, 8}, {-1, 8}, {-1, 8}, {-1, 8},
                                      {8, 13},  {-3, 10}, {0, 5},  {0, 5},  {2, 7},  {-1, 5}, {-1, 5}};
    const s32 kind = de->cursor_kind < 15 ? de->cursor_kind : 0;
    *x = static_cast<s32>(de->cursor_scr_x) - 75 + offsets[kind][0];
    *y = static_cast<s32>(de->cursor_scr_y) + 75 + offsets[kind][1];
    return kind;
}

s32 mDE_palette_digits(const Design_Overlay* de, u8 digits[2]) {
    const s32 n = (de->palette_no & 15) + 1;
    if (n >= 10) {
        digits[0] = '1';
        digits[1] = static_cast<u8>('0' + n % 10);
        return 2;
    }
    digits[0] = static_cast<u8>('0' + n);
    return 1;
}

void mDE_design_ovl_draw(Submenu* submenu, Game_play* play) {
    Menu_info* info = &submenu->overlay->menu_info[mSM_OVL_DESIGN];
    info->return_draw_proc(submenu, play);
    const Design_Overlay* de = submenu->overlay->design_ovl;
    if (de == nullptr || play == nullptr) return;
    Graph* graph = play->game.graph;
    Painter p;
    p.ox = info->position[0];
    p.oy = info->position[1];
    p.put(0xE7000000u, 0);
    p.put(0xEF802C30u, 0x00504340u);
    p.put(0xFCFFFFFFu, 0xFFFDF6FBu);
    frame_main(p, de);
    frame_tool(p, de);
    frame_marks(p, de);
    frame_cursor(p, de);
    p.put(0xE7000000u, 0);
    p.put(0xDF000000u, 0);
    // The rectangles go into a list at the tail of the large buffer, called
    // from the menu list; without the room the window is left out this frame.
    Gfx* nested = gfx_buf_tail(gfx_buf_opaque(graph), static_cast<u32>(p.cmds.size()));
    if (nested != nullptr) {
        for (size_t i = 0; i < p.cmds.size(); i++) nested[i] = p.cmds[i];
        gfx_buf_append(gfx_buf_overlay(graph), 0xDE000000u, gfx_addr(nested));
    }
    // The palette number.
    u8 digits[2];
    const s32 n = mDE_palette_digits(de, digits);
    const bool pallet = de->mode == mDE_MODE_PALLET;
    const f32 sx = 160.0f + p.ox + 88.0f + (n == 1 ? 4.0f : 0.0f), sy = 120.0f - p.oy - 98.0f + 2.0f;
    mFont_SetLineStrings(&play->game, digits, n, pallet ? 215 : 130, pallet ? 30 : 100, pallet ? 30 : 60, sx, sy,
                         0.875f, 0.875f, 255, 0, 0, 0);
}
