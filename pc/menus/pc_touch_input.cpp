// Fingers on the on-screen pad: each new finger is offered to the menus, the
// Korean keyboard and full touch first; the pad keeps the rest, which press
// its buttons or steer its stick and are merged into controller port 0 at
// each pad read. Taps on the minimap open or close it.
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_minimap_hooks.h"
#include "pc_touch_full.h"
#include "pc_touch_pad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

// The table is indexed by the same control number as the layout's shapes, so both must keep one
// order. The SAVE entry has an empty button mask, because it is acted on when the finger lands and
// presses nothing at a pad read.
const PCPadControl g_pc_pad_controls[PC_PAD_SHAPES] = {
    {0x0100, 48, 184, 128, "A"},      {0x0200, 216, 72, 72, "B"},       {0x0400, 144, 144, 152, "X"},
    {0x0800, 144, 144, 152, "Y"},     {0x0040, 128, 128, 136, "L"},     {0x0020, 128, 128, 136, "R"},
    {0x0010, 112, 88, 200, "Z"},      {0x1000, 128, 128, 136, "START"}, {0, 64, 144, 200, "SAVE"},
    {0x0008, 112, 112, 120, nullptr}, {0x0004, 112, 112, 120, nullptr}, {0x0001, 112, 112, 120, nullptr},
    {0x0002, 112, 112, 120, nullptr},
};

namespace {

constexpr f32 kHitScale = 1.2f;
constexpr f32 kDeadZone = 0.12f;
constexpr f32 kStickRange = 80.0f;
constexpr u32 kTapMs = 300;
constexpr f32 kTapMove = 0.03f;

PCTouchFinger s_fingers[PC_TOUCH_FINGERS];
f32 s_stick_x = 0.0f, s_stick_y = 0.0f;
s32 s_hidden = 0;
u32 (*s_clock)(void) = SDL_GetTicks;

// Each control is tested as an ellipse reaching 1.2 times its half size, so a half width of 50
// pixels accepts touches up to 60 away. Where two overlap, the lower index wins. Shapes without a
// size are skipped, which also avoids dividing by zero.
s32 hit_control(const PCPadLayout* l, f32 x, f32 y) {
    for (s32 i = 0; i < PC_PAD_SHAPES; i++) {
        const PCPadShape& s = l->shapes[i];
        if (s.hw <= 0.0f || s.hh <= 0.0f) continue;
        const f32 dx = (x - s.cx) / (kHitScale * s.hw), dy = (y - s.cy) / (kHitScale * s.hh);
        if (dx * dx + dy * dy <= 1.0f) return i;
    }
    return PC_PAD_SHAPE_NONE;
}

// Sideways the zone stops 5% short of the middle; vertically it runs 5% past it. With the stick at
// the lower left of a 1000 by 500 window, it covers x below 450 and y above 225.
bool in_stick_zone(const PCPadLayout* l, f32 x, f32 y) {
    const f32 w = static_cast<f32>(g_pc_window_w), h = static_cast<f32>(g_pc_window_h);
    const bool x_ok = l->stick_x > 0.5f * w ? x > 0.55f * w : x < 0.45f * w;
    const bool y_ok = l->stick_y < 0.5f * h ? y < 0.55f * h : y > 0.45f * h;
    return x_ok && y_ok;
}

PCTouchFinger* find(s64 id) {
    for (PCTouchFinger& f : s_fingers)
        if (f.in_use && f.id == id) return &f;
    return nullptr;
}

bool stick_held(const PCTouchFinger* except) {
    for (const PCTouchFinger& f : s_fingers)
        if (&f != except && f.in_use && f.control == PC_PAD_STICK) return true;
    return false;
}

}  // namespace

s32 pc_touch_pad_enabled(void) {
    // Setting 1 shows the pad at all times, while 2 leaves the choice to full touch.
    return g_pc_settings.touch_controls == 1 || (g_pc_settings.touch_controls == 2 && pc_touch_full_pad_shown());
}

s32 pc_touch_pad_hidden(void) { return s_hidden; }
const PCTouchFinger* pc_touch_fingers(void) { return s_fingers; }

void pc_touch_stick_centre(f32* x, f32* y) {
    *x = s_stick_x;
    *y = s_stick_y;
}

void pc_touch_pad_reset(void) {
    for (PCTouchFinger& f : s_fingers) f = {};
    s_hidden = 0;
    s_stick_x = s_stick_y = 0.0f;
}

void pc_touch_set_clock(u32 (*clock)(void)) { s_clock = clock != nullptr ? clock : SDL_GetTicks; }
u32 pc_touch_ticks(void) { return s_clock(); }

void pc_touch_finger_down(s64 id, f32 x, f32 y) {
    // Positions arrive as fractions of the window. The first taker ends the chain, so its finger
    // never gets a slot here, and later moves and lifts rely on that.
    if (pc_gui_touch(0, id, x, y) || pc_ko_osk_touch(1, x, y) || pc_touch_full_finger_down(id, x, y)) return;
    if (!pc_touch_pad_enabled()) {
        if (!pc_touch_full_on()) pc_minimap_touch(x, y);
        return;
    }
    s_hidden = 0;
    // An id that already holds a slot reuses it, so one finger can't occupy two. When every slot
    // is taken, the new finger is dropped.
    PCTouchFinger* f = find(id);
    for (s32 i = 0; f == nullptr && i < PC_TOUCH_FINGERS; i++)
        if (!s_fingers[i].in_use) f = &s_fingers[i];
    if (f == nullptr) return;
    const PCPadLayout* l = pc_touch_layout();
    const f32 px = x * static_cast<f32>(g_pc_window_w), py = y * static_cast<f32>(g_pc_window_h);
    const s32 control = hit_control(l, px, py);
    *f = {1, id, px, py, control, px, py, s_clock(), control == PC_PAD_SHAPE_NONE && pc_minimap_at(x, y) ? 1 : 0};
    // Saving is requested once, on landing. Sliding onto SAVE later does nothing.
    if (control == PC_PAD_PIECE_SAVE) {
        pc_autosave_request_save();
        return;
    }
    if (control != PC_PAD_SHAPE_NONE) return;
    if (in_stick_zone(l, px, py) && !stick_held(f)) {
        // The stick centres itself under the finger, held one radius from the edges: with radius
        // 100, a touch at x 40 puts the centre at 100 and already pushes left by 0.6. The inner
        // max keeps the clamp's upper bound from falling below its lower one in a tiny window.
        const f32 r = l->stick_radius;
        f->control = PC_PAD_STICK;
        // The whole stick stays on the screen.
        s_stick_x = std::clamp(px, r, std::max(r, static_cast<f32>(g_pc_window_w) - r));
        s_stick_y = std::clamp(py, r, std::max(r, static_cast<f32>(g_pc_window_h) - r));
    } else if (pc_typing_editor_takes_text() && pc_typing_system_ime()) {
        SDL_StartTextInput();
    } else if (!g_pc_paused && pc_minimap_map_open()) {
        *f = {};
        // The slot is emptied before this toggle, so lifting the same finger can't toggle the map
        // again.
        pc_minimap_request_toggle();
    }
}

void pc_touch_finger_move(s64 id, f32 x, f32 y) {
    PCTouchFinger* f = find(id);
    if (f == nullptr) {
        pc_touch_full_finger_move(id, x, y);
        pc_gui_touch(1, id, x, y);
        return;
    }
    f->x = x * static_cast<f32>(g_pc_window_w);
    f->y = y * static_cast<f32>(g_pc_window_h);
    const f32 m = static_cast<f32>(std::min(g_pc_window_w, g_pc_window_h));
    // Moving over 3% of the shorter window side cancels the tap for good, even if the finger
    // returns.
    if (f->minimap_tap && (std::fabs(f->x - f->down_x) > kTapMove * m || std::fabs(f->y - f->down_y) > kTapMove * m))
        f->minimap_tap = 0;
    // A finger can slide from one button to another, but never turns into the stick; a stick
    // finger stays one until lifted.
    if (f->control != PC_PAD_STICK) f->control = hit_control(pc_touch_layout(), f->x, f->y);
}

void pc_touch_finger_up(s64 id) {
    PCTouchFinger* f = find(id);
    if (f == nullptr) {
        if (pc_touch_full_finger_up(id)) return;
        if (pc_gui_touch(2, id, 0.0f, 0.0f)) return;
    }
    pc_ko_osk_touch(0, 0.0f, 0.0f);
    if (f == nullptr) return;
    // Unsigned subtraction keeps the duration right when the millisecond clock wraps: from
    // 0xFFFFFFF0 to 0x64 gives 116.
    if (f->minimap_tap && s_clock() - f->down_time <= kTapMs && !g_pc_paused) pc_minimap_request_toggle();
    *f = {};
}

void pc_touch_handle_event(const SDL_Event* event) {
    if (event == nullptr) return;
    switch (event->type) {
    // The flag lasts until a finger next reaches the pad or the pad is reset.
    case SDL_CONTROLLERBUTTONDOWN: s_hidden = 1; break;
    case SDL_FINGERDOWN: pc_touch_finger_down(event->tfinger.fingerId, event->tfinger.x, event->tfinger.y); break;
    case SDL_FINGERMOTION: pc_touch_finger_move(event->tfinger.fingerId, event->tfinger.x, event->tfinger.y); break;
    case SDL_FINGERUP: pc_touch_finger_up(event->tfinger.fingerId); break;
    default: break;
    }
}

void pc_touch_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y) {
    // Full touch writes first, so a pad stick pushed past its dead zone replaces the main stick
    // value, while buttons are only added.
    pc_touch_full_read(buttons, stick_x, stick_y, substick_x, substick_y);
    pc_touch_pad_read(buttons, stick_x, stick_y);
}

void pc_touch_pad_read(u16* buttons, s8* stick_x, s8* stick_y) {
    if (!pc_touch_pad_enabled()) return;
    const f32 r = pc_touch_layout()->stick_radius;
    for (const PCTouchFinger& f : s_fingers) {
        if (!f.in_use) continue;
        if (f.control == PC_PAD_STICK) {
            if (r <= 0.0f) continue;
            f32 dx = (f.x - s_stick_x) / r, dy = (f.y - s_stick_y) / r;
            const f32 d = std::sqrt(dx * dx + dy * dy);
            // Inside the dead zone the caller's stick value is left alone. Nothing is rescaled
            // beyond it, so output starts near 10 of 80.
            if (d < kDeadZone) continue;
            // Past the rim only the direction counts: offsets of 0.9 and 1.2 have length 1.5 and
            // become 0.6 and 0.8, giving 48 and -64. Y is negated because screen y grows
            // downwards.
            if (d > 1.0f) dx /= d, dy /= d;
            *stick_x = static_cast<s8>(lrintf(dx * kStickRange));
            *stick_y = static_cast<s8>(lrintf(-dy * kStickRange));
        } else if (f.control < PC_PAD_SHAPES) {
            *buttons = static_cast<u16>(*buttons | g_pc_pad_controls[f.control].buttons);
        }
    }
}
