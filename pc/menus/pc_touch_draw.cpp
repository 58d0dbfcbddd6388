// Draws the on-screen pad over the finished frame: the stick and the pad's
// shapes with their labels and arrows, lit while pressed, as 2-D triangles
// in one call of the UI pipeline (its shapes cut ellipses and rings out of
// quads, so no texture is needed).
#include "pc_main.h"
#include "pc_gfx_backend.h"
#include "pc_gx_state.h"
#include "pc_gx_vertex.h"
#include "pc_input_script.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_touch_pad.h"

#include <cmath>
#include <cstring>

#include "sdk/vi.h"

namespace {

struct Rgba {
    u8 r, g, b, a;
};

constexpr Rgba kBase = {32, 32, 40, 80};
constexpr Rgba kEdge = {255, 255, 255, 112};
constexpr Rgba kLabel = {255, 255, 255, 224};
constexpr u8 kPressedAlpha = 192, kIdleAlpha = 104;
constexpr u8 kKnobHeld = 176, kKnobIdle = 112;

// One array holds all the shapes and is refilled from index 0 by each build, so a pointer from
// pc_touch_build shows new contents after the next call.
PCGfxUIVertex s_vertices[PC_TOUCH_VERTICES];
s32 s_vertex_count = 0;
s32 s_preview = 0;

// Once the array is full further vertices are dropped silently, so the shapes latest in the draw
// order go missing and the count stays within bounds.
void vertex(Rgba c, f32 x, f32 y, f32 lx, f32 ly, s32 kind, f32 inner) {
    if (s_vertex_count >= PC_TOUCH_VERTICES) return;
    PCGfxUIVertex& v = s_vertices[s_vertex_count++];
    v = {};
    v.position[0] = x;
    v.position[1] = y;
    v.local[0] = lx;
    v.local[1] = ly;
    v.color[0] = c.r, v.color[1] = c.g, v.color[2] = c.b, v.color[3] = c.a;
    v.shape[0] = static_cast<f32>(kind);
    v.shape[1] = inner;
}

// Two triangles share the diagonal from x0,y0 to x1,y1. The local coordinates run from -1 to 1
// whatever the size, so an ellipse or ring can be cut from them in any proportion.
void quad(Rgba c, f32 x0, f32 y0, f32 x1, f32 y1, s32 kind, f32 inner) {
    vertex(c, x0, y0, -1, -1, kind, inner);
    vertex(c, x1, y0, 1, -1, kind, inner);
    vertex(c, x1, y1, 1, 1, kind, inner);
    vertex(c, x0, y0, -1, -1, kind, inner);
    vertex(c, x1, y1, 1, 1, kind, inner);
    vertex(c, x0, y1, -1, 1, kind, inner);
}

void ellipse(Rgba c, f32 cx, f32 cy, f32 rx, f32 ry) { quad(c, cx - rx, cy - ry, cx + rx, cy + ry, 1, 0.0f); }

void ring(Rgba c, f32 cx, f32 cy, f32 rx, f32 ry, f32 inner) { quad(c, cx - rx, cy - ry, cx + rx, cy + ry, 2, inner); }

void triangle(Rgba c, f32 x0, f32 y0, f32 x1, f32 y1, f32 x2, f32 y2) {
    vertex(c, x0, y0, 0, 0, 0, 0.0f);
    vertex(c, x1, y1, 0, 0, 0, 0.0f);
    vertex(c, x2, y2, 0, 0, 0, 0.0f);
}

// 5 x 7 bitmaps of the labels' letters, bit 4 the leftmost column.
const u8* glyph(char c) {
    static const struct {
        char c;
        u8 rows[7];
    } kGlyphs[] = {
        {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}}, {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
        {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}}, {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
        {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}}, {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
        {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}}, {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
        {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}}, {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
        {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    };
    for (const auto& g : kGlyphs)
        if (g.c == c) return g.rows;
    return nullptr;
}

// Each letter is 5 cells wide with a 1-cell gap and none after the last, hence 6n - 1. With h = 14
// a cell is 2, and three letters take 17 cells, 34 wide, starting 17 left of cx.
void text(const char* s, Rgba c, f32 cx, f32 cy, f32 h) {
    const f32 cell = h / 7.0f;
    const s32 n = static_cast<s32>(strlen(s));
    f32 x = cx - static_cast<f32>(6 * n - 1) * cell / 2.0f;
    const f32 y = cy - h / 2.0f;
    for (s32 k = 0; k < n; k++, x += 6.0f * cell) {
        const u8* rows = glyph(s[k]);
        if (rows == nullptr) continue;
        for (s32 i = 0; i < 7; i++)
            for (s32 j = 0; j < 5; j++)
                if (rows[i] & (0x10 >> j))
                    quad(c, x + j * cell, y + i * cell, x + (j + 1) * cell, y + (i + 1) * cell, 0, 0.0f);
    }
}

void arrow(const PCPadShape& shape, s32 control, Rgba c) {
    // The tip lies s from the centre and the base 0.6 s behind it: hw = 40 gives 18 and 10.8.
    // Window y grows downward, so control 9 points up, 10 down, 11 left and the rest right.
    const f32 s = 0.45f * shape.hw, b = 0.6f * s, cx = shape.cx, cy = shape.cy;
    switch (control) {
    case 9: triangle(c, cx, cy - s, cx - s, cy + b, cx + s, cy + b); break;
    case 10: triangle(c, cx, cy + s, cx + s, cy - b, cx - s, cy - b); break;
    case 11: triangle(c, cx - s, cy, cx + b, cy + s, cx + b, cy - s); break;
    default: triangle(c, cx + s, cy, cx - b, cy - s, cx - b, cy + s); break;
    }
}

// The fingers are read before anything is emitted, because the pressed flags choose each fill and
// the knob position depends on the stick finger. Later shapes are blended over earlier ones, so a
// fill comes before its ring and label.
void build(const PCPadLayout* l) {
    f32 base_x = l->stick_x, base_y = l->stick_y, knob_x = base_x, knob_y = base_y;
    const f32 r = l->stick_radius;
    bool pressed[PC_PAD_SHAPES] = {};
    bool held = false;
    for (s32 i = 0; i < PC_TOUCH_FINGERS; i++) {
        const PCTouchFinger& f = pc_touch_fingers()[i];
        if (!f.in_use || f.control == PC_PAD_SHAPE_NONE) continue;
        if (f.control < PC_PAD_SHAPES) {
            pressed[f.control] = true;
            continue;
        }
        // Here the control is past the shapes, which means the stick; its base then follows
        // pc_touch_stick_centre instead of the layout's resting place.
        held = true;
        pc_touch_stick_centre(&base_x, &base_y);
        f32 dx = f.x - base_x, dy = f.y - base_y;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        // Pulls the knob back onto the rim without changing its direction: with r = 100, an offset
        // of 150, 200 has d = 250 and becomes 60, 80.
        if (d > r && d > 0.0f) dx *= r / d, dy *= r / d;
        knob_x = base_x + dx;
        knob_y = base_y + dy;
    }
    s_vertex_count = 0;
    ellipse(kBase, base_x, base_y, r, r);
    ring(kEdge, base_x, base_y, r, r, 0.94f);
    ellipse({200, 200, 208, held ? kKnobHeld : kKnobIdle}, knob_x, knob_y, 0.5f * r, 0.5f * r);
    for (s32 i = 0; i < PC_PAD_SHAPES; i++) {
        const PCPadShape& s = l->shapes[i];
        const PCPadControl& c = g_pc_pad_controls[i];
        ellipse({c.r, c.g, c.b, pressed[i] ? kPressedAlpha : kIdleAlpha}, s.cx, s.cy, s.hw, s.hh);
        ring(kEdge, s.cx, s.cy, s.hw, s.hh, 0.9f);
        if (c.label != nullptr)
            text(c.label, kLabel, s.cx, s.cy, 0.75f * (s.hw < s.hh ? s.hw : s.hh));
        else
            arrow(s, i, kLabel);
    }
}

}  // namespace

const PCGfxUIVertex* pc_touch_build(s32* count) {
    build(pc_touch_layout());
    if (count != nullptr) *count = s_vertex_count;
    return s_vertices;
}

void pc_touch_preview(s32 on) { s_preview = on; }

void pc_touch_draw(void) {
    if (g_pc_skip_draw || g_pc_vi_skip) return;
    // The preview passes over the enabled, hidden, paused and chat tests, but not over the
    // skipped-frame test above.
    if (!s_preview && (!pc_touch_pad_enabled() || pc_touch_pad_hidden() || g_pc_paused || pc_gui_chat_active())) return;
    s32 n = 0;
    const PCGfxUIVertex* v = pc_touch_build(&n);
    pc_gfx_viewport(0, 0, g_pc_window_w, g_pc_window_h);
    pc_gfx_depth_test(0);
    pc_gfx_scissor_test(0);
    // Quads and arrows wind in opposite directions, so culling either side would lose one of them.
    pc_gfx_cull(PC_GFX_CULL_NONE);
    pc_gfx_color_write(1, 1);
    pc_gfx_blend(1);
    pc_gfx_blend_subtract(0);
    pc_gfx_blend_func_separate(PC_GFX_BLEND_SRC_ALPHA, PC_GFX_BLEND_INV_SRC_ALPHA, PC_GFX_BLEND_ZERO,
                               PC_GFX_BLEND_ONE);
    pc_gfx_draw_ui(0, v, n, nullptr, 0, static_cast<f32>(g_pc_window_w), static_cast<f32>(g_pc_window_h));
    // Runs after the draw because the calls above replaced the viewport, depth, scissor, cull and
    // blend state directly in the backend.
    pc_gx_restore_after_kestro();
}
