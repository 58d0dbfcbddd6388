// Full-touch fingers and the input they synthesise: up to ten fingers, each
// given a role when it goes down (HUD icon, tool strip, world, touch menu,
// room editor); presses, stick, C-stick and held buttons merged into the pad
// read of port 0; and the once-per-game-frame step that resolves the pending
// tap and tool change and steers with the live world finger.
#include "pc_touch_full.h"
#include "pc_touch_world_hooks.h"

#include "pc_main.h"
#include "pc_minimap_hooks.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "sdk/vi.h"

#include <cmath>

namespace {

constexpr u16 kA = 0x0100, kStart = 0x1000, kR = 0x0020;
// Fractions of the shorter window side: with S = 1000 a finger has moved after 35 pixels, the
// stick anchor trails at most 110 behind, a swipe needs over 50 and a flick over 60.
constexpr f32 kMoved = 0.035f, kAnchor = 0.11f, kSwipe = 0.05f, kFlick = 0.06f;
constexpr u32 kTapMs = 300, kHoldMs = 279;

PCFullTouchFinger s_fingers[PC_FULL_FINGERS];

u16 s_press = 0;
s32 s_press_from = 0;
s8 s_stick_x = 0, s_stick_y = 0;
s32 s_dash = 0;
s8 s_pulse_x = 0, s_pulse_y = 0;
s32 s_pulse_from = 0, s_pulse_until = 0;
s8 s_cstick_x = 0, s_cstick_y = 0;
s32 s_cstick_until = 0;
u16 s_combo = 0;
s32 s_combo_until = 0;
s32 s_hold_a = 0;
s32 s_face_pending = 0;
u16 s_face_yaw = 0, s_face_button = 0;
s32 s_cam_steps = 0;
s8 s_cam_dx = 0, s_cam_dy = 0;
s32 s_cam_next = 0;
s32 s_tap_pending = 0;
f32 s_tap_x = 0.0f, s_tap_y = 0.0f;
s32 s_tool_step = 0;
s32 s_pad_wanted = 0;
s32 s_scene = -1;

const PCTouchWorld* s_world = nullptr;

s32 frame() { return static_cast<s32>(pc_frame_counter); }
f32 win_w() { return static_cast<f32>(g_pc_window_w); }
f32 win_h() { return static_cast<f32>(g_pc_window_h); }

PCFullTouchFinger* find(s64 id) {
    for (PCFullTouchFinger& f : s_fingers)
        if (f.in_use && f.id == id) return &f;
    return nullptr;
}

PCFullTouchFinger* world_finger() {
    for (PCFullTouchFinger& f : s_fingers)
        if (f.in_use && f.role == 3) return &f;
    return nullptr;
}

void clear_steering() {
    s_stick_x = s_stick_y = 0;
    s_dash = 0;
}

s8 clamp_s8(s32 v) { return static_cast<s8>(v < -128 ? -128 : (v > 127 ? 127 : v)); }

// The drag stick: screen directions, 14 at the slightest drag up to 72 at 0.11 S.
void drag_stick(f32 dx, f32 dy, f32 d, f32 S) {
    // Callers must pass d above 0. With S = 1000 a drag of 55 is half of the 110 reach and gives
    // 14 + 29 = 43. Window y grows downward and stick y upward, hence the minus below.
    const f32 m = 14.0f + 58.0f * std::fmin(d / (kAnchor * S), 1.0f);
    s_stick_x = clamp_s8(pc_round(dx / d * m));
    s_stick_y = clamp_s8(pc_round(-dy / d * m));
}

// Steers in one of two ways: a held finger is walked toward over the ground, a moved one acts as a
// drag stick. The early returns leave the stick alone, so callers clear the steering first and the
// player then stands still.
void world_finger_step(Game_play* play, const PCTouchPlayerState* p, PCFullTouchFinger* f) {
    const f32 S = pc_touch_shorter_side();
    const u32 age = pc_touch_ticks() - f->down_time;
    // A still press becomes a hold that lasts until release, even if the finger then travels. A
    // press begun on the player is left out because the game frame turns it into holding A.
    if (!f->moved && !f->held && !f->on_player && age > kHoldMs) f->held = 1;
    if (f->moved && !f->held && age < kTapMs && pc_touch_exercise_possible(play)) return;  // room for a flick
    if (f->held) {
        f32 g[3];
        if (!pc_touch_window_to_ground(play, g, f->x / win_w(), f->y / win_h())) return;
        const f32 dx = g[0] - p->x, dz = g[2] - p->z;
        const f32 d = std::sqrt(dx * dx + dz * dz);
        // Within 14 units the player counts as arrived and the stick stays at zero; from there to
        // 40 units the player walks, and beyond 40 the dash is added.
        if (d < 14.0f) return;
        pc_touch_stick_for_yaw(play, static_cast<u16>(pc_touch_yaw_to(dx, dz)), &s_stick_x, &s_stick_y, 72.0f);
        s_dash = d > 40.0f;
        return;
    }
    if (f->moved) {
        const f32 dx = f->x - f->anchor_x, dy = f->y - f->anchor_y;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        // The dead zone also keeps d = 0 away from the division in drag_stick.
        if (d < 0.01f * S) return;
        drag_stick(dx, dy, d, S);
        s_dash = d > 0.055f * S;
    }
}

}  // namespace

// ---- Shared state -------------------------------------------------------------

const PCTouchWorld* pc_touch_world(void) { return s_world ? s_world : pc_touch_world_real(); }
void pc_touch_world_set(const PCTouchWorld* world) { s_world = world; }

s32 pc_touch_full_on(void) { return g_pc_settings.touch_controls == 2; }

f32 pc_touch_shorter_side(void) { return std::fmin(win_w(), win_h()); }

Game_play* pc_touch_play(void) { return pc_touch_world()->current_play(); }

bool pc_touch_player(Game_play* play, PCTouchPlayerState* out) {
    return play != nullptr && pc_touch_world()->player(play, out);
}

bool pc_touch_title(void) {
    Game_play* play = pc_touch_play();
    return play != nullptr && pc_touch_world()->title_demo(play);
}

bool pc_touch_msg_open(void) { return pc_touch_world()->msg_open(); }

s32 pc_touch_submenu_type(Game_play* play) { return play ? pc_touch_world()->submenu_type(play) : 0; }

bool pc_touch_steerable_index(s32 i) { return (i >= 7 && i <= 10) || i == 103 || i == 104; }
bool pc_touch_seated_index(s32 i) { return i == 28 || i == 36; }

bool pc_touch_player_free(Game_play* play) {
    PCTouchPlayerState p;
    if (!pc_touch_player(play, &p)) return false;
    return !pc_touch_msg_open() && pc_touch_submenu_type(play) == 0 && !pc_touch_world()->title_demo(play) &&
           pc_touch_steerable_index(p.main_index);
}

bool pc_touch_exercise_possible(Game_play* play) {
    PCTouchPlayerState p;
    if (!pc_touch_player(play, &p) || p.handin) return false;
    // Index 112 passes before the place is looked at. Otherwise indoors needs the radio music, and
    // outdoors needs both the event and the player standing in the shrine block.
    if (p.main_index == 112) return true;
    const PCTouchWorld* w = pc_touch_world();
    if (w->indoors_field()) return w->radio_bgm();
    return w->exercise_event() && w->shrine_block(p.x, p.z);
}

s32 pc_round(f32 v) { return static_cast<s32>(std::nearbyint(v)); }

// ---- Synthesised input ------------------------------------------------------------

void pc_touch_press(u16 buttons, s32 delay) {
    s_press = buttons;
    s_press_from = frame() + delay;
}

void pc_touch_push_cstick(s8 x, s8 y, s32 frames) {
    s_cstick_x = x;
    s_cstick_y = y;
    s_cstick_until = frame() + frames;
}

void pc_touch_push_stick_after(s8 x, s8 y, s32 delay, s32 frames) {
    s_pulse_x = x;
    s_pulse_y = y;
    s_pulse_from = frame() + delay;
    s_pulse_until = frame() + delay + frames;
}

// The value lasts only until the next game frame clears the steering, so a caller that steers must
// set it again every frame.
void pc_touch_set_stick(s8 x, s8 y, s32 dash) {
    s_stick_x = x;
    s_stick_y = y;
    s_dash = dash;
}

// Only records the request: the next game frame turns the player and presses the button one frame
// later, or drops it if the player isn't free.
void pc_touch_face(u16 yaw, u16 button) {
    s_face_pending = 1;
    s_face_yaw = yaw;
    s_face_button = button;
}
void pc_touch_face_cancel(void) { s_face_pending = 0; }
bool pc_touch_face_pending(void) { return s_face_pending != 0; }

void pc_touch_camera_steps(s32 steps, s8 dx, s8 dy) {
    s_cam_steps = steps;
    s_cam_dx = dx;
    s_cam_dy = dy;
    s_cam_next = frame();
}
bool pc_touch_camera_busy(void) { return s_cam_steps > 0; }

void pc_touch_combo(u16 buttons, s32 frames) {
    s_combo = buttons;
    s_combo_until = frame() + frames;
}

s32 pc_touch_pad_wanted(void) { return s_pad_wanted; }
void pc_touch_pad_wanted_flip(void) { s_pad_wanted = !s_pad_wanted; }
void pc_touch_tool_step(s32 step) { s_tool_step = step; }

const PCFullTouchFinger* pc_touch_full_fingers(void) { return s_fingers; }

void pc_touch_full_stick(s8* x, s8* y, s32* dash, s32* hold_a) {
    if (x) *x = s_stick_x;
    if (y) *y = s_stick_y;
    if (dash) *dash = s_dash;
    if (hold_a) *hold_a = s_hold_a;
}

// Forgotten fingers get no release: a later move or up with their id finds no slot and does
// nothing. The world set by pc_touch_world_set survives.
void pc_touch_full_reset(void) {
    for (PCFullTouchFinger& f : s_fingers) f = {};
    s_press = 0;
    s_press_from = 0;
    clear_steering();
    s_pulse_x = s_pulse_y = 0;
    s_pulse_from = s_pulse_until = 0;
    s_cstick_x = s_cstick_y = 0;
    s_cstick_until = 0;
    s_combo = 0;
    s_combo_until = 0;
    s_hold_a = 0;
    s_face_pending = 0;
    s_cam_steps = 0;
    s_tap_pending = 0;
    s_tool_step = 0;
    s_pad_wanted = 0;
    s_scene = -1;
    pc_touch_go_stop();
    pc_touch_go()->side_count = 0;
    pc_touch_go()->retry = 0;
    pc_touch_tool_reset();
}

// Merges into values the caller has already filled. Buttons are added, while the sticks are
// overwritten here only when a push, pulse or steady direction is active, so otherwise the pad's
// own reading remains.
void pc_touch_full_read(u16* buttons, s8* stick_x, s8* stick_y, s8* substick_x, s8* substick_y) {
    if (!pc_touch_full_on() || g_pc_paused) return;
    const s32 now = frame();
    if (s_cstick_until - now > 0) {
        *substick_x = s_cstick_x;
        *substick_y = s_cstick_y;
    }
    if (s_combo_until - now > 0) *buttons |= s_combo;
    if (s_hold_a) *buttons |= kA;
    if (now - s_pulse_from >= 0 && s_pulse_until - now > 0) {
        *stick_x = s_pulse_x;
        *stick_y = s_pulse_y;
    } else if (s_stick_x != 0 || s_stick_y != 0) {
        *stick_x = s_stick_x;
        *stick_y = s_stick_y;
        if (s_dash) *buttons |= kR;
    }
    // Lasts three frames: a press asked for at frame 100 with delay 1 is seen on 101, 102 and 103.
    if (s_press != 0 && now - s_press_from >= 0 && now - s_press_from <= 2) *buttons |= s_press;
    pc_touch_menu_read(buttons, stick_x, stick_y, substick_x, substick_y);
}

// ---- Fingers ---------------------------------------------------------------------

s32 pc_touch_full_finger_down(s64 id, f32 fx, f32 fy) {
    Game_play* play = pc_touch_play();
    PCFullTouchFinger* f = find(id);
    const f32 x = fx * win_w(), y = fy * win_h();
    if (!pc_touch_full_on()) return 0;
    // The whole window is START here and a new finger gets no slot, so its release returns 0. With
    // the pad wanted, the touch goes on to the tests below.
    if (pc_touch_title() && !s_pad_wanted) {
        pc_touch_press(kStart, 0);
        pc_log("[TOUCH] title: START\n");
        return 1;
    }
    s32 param = 0;
    const s32 icon = pc_touch_icon_at(&param, x, y);
    // While the pad is shown only icons 2 and 18 are taken here; 0 tells the caller that the touch
    // wasn't consumed.
    if (pc_touch_full_pad_shown() && icon != 2 && icon != 18) return 0;
    for (s32 i = 0; f == nullptr && i < PC_FULL_FINGERS; i++)
        if (!s_fingers[i].in_use) f = &s_fingers[i];
    if (f == nullptr) return 1;  // an eleventh finger is swallowed
    *f = {};
    f->in_use = 1;
    f->id = id;
    f->x = f->start_x = f->anchor_x = x;
    f->y = f->start_y = f->anchor_y = y;
    f->down_time = pc_touch_ticks();
    if (icon == 14) {
        f->role = 5;
        f->icon_kind = icon;
        f->icon_param = param;
        pc_touch_room_finger(0, id, fx, fy);
    } else if (icon == 7 || icon == 8 || icon == 9) {
        f->role = 2;
        f->icon_kind = icon;
        f->icon_param = param;
    } else if (icon != PC_HUD_NONE) {
        f->role = 1;
        f->icon_kind = icon;
        f->icon_param = param;
    } else if (pc_touch_room_on()) {
        f->role = 5;
        pc_touch_room_finger(0, id, fx, fy);
    } else if (pc_touch_menu_owns(play)) {
        f->role = 4;
        pc_touch_menu_finger(0, id, fx, fy);
    } else if (pc_minimap_at(fx, fy) && pc_touch_player_free(play)) {
        // The minimap borrows icon kind 4, which the release accepts on an unmoved finger even
        // without an icon match.
        f->role = 1;
        f->icon_kind = 4;
    } else {
        // The newest world finger takes over, so at most one has role 3. The older one keeps its
        // slot with role 0: its moves and release steer nothing and can't clear the new finger's
        // stick.
        for (PCFullTouchFinger& o : s_fingers)
            if (&o != f && o.in_use && o.role == 3) o.role = 0;
        f->role = 3;
        pc_touch_go_stop();
        pc_touch_go()->side_count = 0;
        pc_touch_go()->retry = 0;
        PCTouchPlayerState p;
        f32 d2 = 0.0f;
        // Decides what a long press will mean: holding A if it began on the player, walking to the
        // finger otherwise.
        if (pc_touch_player(play, &p)) f->on_player = pc_touch_hit_actor(play, p.x, p.y, p.z, 34.0f, &d2, x, y);
    }
    return 1;
}

void pc_touch_full_finger_move(s64 id, f32 fx, f32 fy) {
    PCFullTouchFinger* f = find(id);
    if (f == nullptr) return;
    const f32 S = pc_touch_shorter_side();
    f->x = fx * win_w();
    f->y = fy * win_h();
    // Each axis is tested alone against the start, and the flag stays set until release, so a
    // finger that returns to its start isn't a tap.
    if (!f->moved && (std::fabs(f->x - f->start_x) > kMoved * S || std::fabs(f->y - f->start_y) > kMoved * S))
        f->moved = 1;
    if (f->role == 4) pc_touch_menu_finger(1, id, fx, fy);
    if (f->role == 5) pc_touch_room_finger(1, id, fx, fy);
    // Pulls the anchor along behind the finger. With S = 1000 and the finger 200 to its right, the
    // anchor moves to 110 behind, so turning back changes the stick at once instead of after the
    // excess 90.
    if (f->role == 3 && f->moved && !f->held) {
        const f32 dx = f->x - f->anchor_x, dy = f->y - f->anchor_y;
        const f32 d = std::sqrt(dx * dx + dy * dy), keep = kAnchor * S;
        if (d > keep) {
            f->anchor_x = f->x - dx / d * keep;
            f->anchor_y = f->y - dy / d * keep;
        }
    }
}

s32 pc_touch_full_finger_up(s64 id) {
    PCFullTouchFinger* f = find(id);
    if (f == nullptr) return 0;
    const u32 duration = pc_touch_ticks() - f->down_time;
    const f32 S = pc_touch_shorter_side();
    if (f->role == 1) {
        s32 param = 0;
        // Apart from the kind 4 case, an icon fires only if the finger lifts on the kind it went
        // down on; kind 20 must match its parameter too.
        const s32 kind = pc_touch_icon_at(&param, f->x, f->y);
        if ((kind == f->icon_kind && (kind != 20 || param == f->icon_param)) || (f->icon_kind == 4 && !f->moved))
            pc_touch_icon_tapped(f->icon_kind, f->icon_param);
    } else if (f->role == 2) {
        const f32 dx = f->x - f->start_x;
        // A swipe to the left steps by 1 and to the right by -1, wherever on the strip it began; a
        // short touch counts only on kinds 8 and 9.
        if (std::fabs(dx) > kSwipe * S) s_tool_step = dx < 0.0f ? 1 : -1;
        else if (f->icon_kind == 8) s_tool_step = -1;
        else if (f->icon_kind == 9) s_tool_step = 1;
    } else if (f->role == 4) {
        pc_touch_menu_finger(2, id, f->x / win_w(), f->y / win_h());
    } else if (f->role == 5) {
        pc_touch_room_finger(2, id, f->x / win_w(), f->y / win_h());
    } else if (f->role == 3) {
        if (!f->a_held) {
            const f32 dx = f->x - f->start_x, dy = f->y - f->start_y;
            const f32 d = std::sqrt(dx * dx + dy * dy);
            // A quick flick where exercising is possible becomes ten frames of C-stick: an offset
            // of 80, -60 has d = 100 and gives 48, 36.
            if (f->moved && duration <= kTapMs && d > kFlick * S && pc_touch_exercise_possible(pc_touch_play())) {
                pc_touch_push_cstick(clamp_s8(pc_round(dx / d * 60.0f)), clamp_s8(pc_round(-dy / d * 60.0f)), 10);
                pc_log("[TOUCH] exercise %.0f,%.0f\n", dx / d, -dy / d);
            } else if (!f->moved && !f->held && duration <= kTapMs) {
                s_tap_pending = 1;
                s_tap_x = f->x / win_w();
                s_tap_y = f->y / win_h();
            }
        }
        clear_steering();
        s_hold_a = 0;
    }
    *f = {};
    return 1;
}

// ---- The game frame ------------------------------------------------------------------

void pc_touch_full_game_frame(void* game) {
    const PCTouchWorld* w = pc_touch_world();
    Game_play* play = game ? w->play_of(game) : nullptr;
    PCTouchPlayerState p;
    const bool have_player = pc_touch_player(play, &p);
    PCFullTouchFinger* wf = world_finger();
    if (!pc_touch_full_on()) {
        s_pad_wanted = 0;
        return;
    }
    pc_touch_room_frame(play);
    pc_touch_menu_frame(play);
    const s32 now = frame();
    // Each step is a push of three frames and the next starts six after it, so frames 100 to 102
    // push, 103 to 105 rest and 106 pushes again.
    if (s_cam_steps > 0 && now - s_cam_next >= 0) {
        pc_touch_push_cstick(s_cam_dx, s_cam_dy, 3);
        s_cam_steps--;
        s_cam_next = now + 6;
    }
    // Without a player, or while paused, pending taps and turns are thrown away, so that none
    // fires late when play resumes.
    if (play == nullptr || !have_player || g_pc_paused) {
        pc_touch_go_stop();
        clear_steering();
        s_tap_pending = 0;
        s_face_pending = 0;
        return;
    }
    // Handled before the tap, so a turn requested by this frame's tap waits for the next frame.
    // The button follows one frame after the turn.
    if (s_face_pending) {
        s_face_pending = 0;
        if (pc_touch_player_free(play)) {
            w->player_face(play, s_face_yaw);
            pc_touch_press(s_face_button, 1);
            pc_log("[TOUCH] press %X at %.0f,%.0f facing %04X\n", s_face_button, p.x, p.z, s_face_yaw);
        }
    }
    const bool msg = pc_touch_msg_open();
    const bool sub = pc_touch_submenu_type(play) != 0;
    // Ends a running stick pulse at once, so it doesn't carry on into a message or submenu.
    if (msg || sub) s_pulse_until = now;
    if (s_tap_pending) {
        s_tap_pending = 0;
        pc_touch_tap(play, s_tap_x, s_tap_y);
    }
    if (s_tool_step != 0) {
        const s32 step = s_tool_step;
        s_tool_step = 0;
        if (pc_touch_tool_can_change(play)) {
            const s32 n = pc_touch_tool_neighbour(step);
            if (n != -2) pc_touch_tool_take(n, step);
        }
    }
    const s32 scene = w->scene();
    if (scene != s_scene || (p.main_index >= 16 && p.main_index <= 18)) {
        pc_touch_go_stop();
        s_face_pending = 0;
    }
    s_scene = scene;
    pc_touch_go_retry(play, &p);
    const bool pad = pc_touch_full_pad_shown() != 0;
    if (wf && wf->on_player && !wf->moved && !wf->a_held && pc_touch_ticks() - wf->down_time > kHoldMs && !sub &&
        !msg && !pad) {
        wf->a_held = 1;
        pc_touch_go_stop();
        pc_log("[TOUCH] A held\n");
    }
    // Taken afresh from the finger each frame, so A is let go once that finger is gone.
    s_hold_a = wf != nullptr && wf->a_held;
    if (wf && wf->a_held) {
        clear_steering();
        const f32 S = pc_touch_shorter_side();
        const f32 dx = wf->x - wf->start_x, dy = wf->y - wf->start_y;
        const f32 d = std::sqrt(dx * dx + dy * dy);
        if (d > kMoved * S) drag_stick(dx, dy, d, S);
    } else if (pc_touch_player_free(play)) {
        clear_steering();
        if (wf && !pad) world_finger_step(play, &p, wf);
        else if (pc_touch_go()->mode != 0) pc_touch_go_step(play, &p);
    } else {
        if (msg || sub) pc_touch_go_stop();
        clear_steering();
        // When seated, the player can still be steered by a real drag or hold, but without the
        // dash.
        if (pc_touch_seated_index(p.main_index) && wf && (wf->moved || wf->held) && !pad && !msg && !sub) {
            world_finger_step(play, &p, wf);
            s_dash = 0;
        }
    }
}

// The port's per-game-frame services call the full-touch step under this name.
void pc_touch_game_frame(void* game) { pc_touch_full_game_frame(game); }
