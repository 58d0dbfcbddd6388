// The full-touch HUD as a model: which round icons exist in the current
// situation and where, which one a finger is on, and what a tap on each does.
// The list holds no state: it is rebuilt from the game for every hit test and
// every drawn frame. Also decides when full touch hands the screen to the
// on-screen pad.
#include "pc_touch_full.h"
#include "pc_minimap_hooks.h"

#include "pc_gx_screen.h"
#include "pc_main.h"
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"

#include <cmath>

namespace {

f32 win_w() { return static_cast<f32>(g_pc_window_w); }

// Kind alone identifies an icon, except for kind 20, which several icons can share and which
// therefore needs its param compared too.
bool finger_on_icon(s32 kind, s32 param) {
    const PCFullTouchFinger* f = pc_touch_full_fingers();
    for (s32 i = 0; i < PC_FULL_FINGERS; i++)
        if (f[i].in_use && f[i].role == 1 && f[i].icon_kind == kind && (kind != 20 || f[i].icon_param == param))
            return true;
    return false;
}

bool room_camera_wanted(Game_play* play) {
    return pc_touch_world()->camera_changeable(play) && !pc_touch_exercise_possible(play);
}

bool main_index_shows_hud(s32 i) { return (i >= 7 && i <= 15) || (i >= 19 && i <= 65) || (i >= 67 && i <= 74); }

s32 tool_icon(PCTouchHudIcon* icons, s32 count, s32 capacity, s32 kind, f32 x, f32 y, f32 r, u16 item, s32 param) {
    const s32 before = count;
    count = pc_touch_add_icon(icons, count, capacity, kind, x, y, r);
    // A full list returns the count unchanged; going on would then overwrite the last icon, which
    // belongs to something else.
    if (count == before) return count;
    PCTouchHudIcon& ic = icons[count - 1];
    ic.item = item;
    ic.glyph = pc_touch_tool_glyph(item, &ic.gold);
    ic.param = param;
    return count;
}

}  // namespace

// Returns 0 for no icons, 1 for normal play, 2 for a touch menu, 3 for the chosen pad, 4 for room
// arranging and 5 for Kestro. The order matters: Kestro also makes pc_touch_full_pad_shown true,
// so it must be tested first.
s32 pc_touch_hud_mode(Game_play* play) {
    if (!pc_touch_full_on() || g_pc_paused || pc_gui_chat_active()) return 0;
    if (g_pc_kestro_active) return 5;
    if (pc_touch_room_on()) return 4;
    // A pad the player asked for keeps one icon to turn it off again; a pad shown for want of a
    // play scene or a touch menu gets none.
    if (pc_touch_full_pad_shown()) return pc_touch_pad_wanted() ? 3 : 0;
    const PCTouchWorld* w = pc_touch_world();
    PCTouchPlayerState p;
    if (!pc_touch_player(play, &p) || w->reset_flag()) return 0;
    if (pc_touch_menu_owns(play)) return w->submenu_move_step(play) == 3 ? 2 : 0;
    if (pc_touch_submenu_type(play) != 0 || pc_touch_msg_open() || w->title_demo(play)) return 0;
    return main_index_shows_hud(p.main_index) ? 1 : 0;
}

s32 pc_touch_full_pad_shown(void) {
    if (!pc_touch_full_on()) return 0;
    if (pc_touch_pad_wanted() || g_pc_kestro_active) return 1;
    if (pc_touch_room_on()) return 0;
    Game_play* play = pc_touch_play();
    if (play == nullptr) return 1;
    return pc_touch_submenu_type(play) != 0 && !pc_touch_menu_owns(play);
}

// Takes window pixels and stores fractions: x of the width, y of the height, the radius of the
// shorter side. The caller must have ruled out a shorter side of 0. Clearing the entry matters
// because the arrays are reused between calls.
s32 pc_touch_add_icon(PCTouchHudIcon* icons, s32 count, s32 capacity, s32 kind, f32 x, f32 y, f32 radius) {
    if (count >= capacity) return count;
    const f32 S = pc_touch_shorter_side();
    PCTouchHudIcon& ic = icons[count];
    ic = {};
    ic.kind = kind;
    ic.x = x / win_w();
    ic.y = y / static_cast<f32>(g_pc_window_h);
    ic.radius = radius / S;
    return count + 1;
}

s32 pc_touch_full_hud(PCTouchHudIcon* icons, s32 capacity) {
    Game_play* play = pc_touch_play();
    const s32 mode = pc_touch_hud_mode(play);
    const f32 S = pc_touch_shorter_side(), W = win_w();
    // Written as a negation so that a NaN size is turned away along with zero.
    if (mode == 0 || !(S > 0.0f)) return 0;
    s32 n = 0;
    if (mode == 3) {
        n = pc_touch_add_icon(icons, n, capacity, 2, W / 2.0f, 0.19f * S, 0.045f * S);
    } else if (mode == 5) {
        n = pc_touch_add_icon(icons, n, capacity, 18, W / 2.0f, 0.19f * S, 0.045f * S);
    } else {
        const f32 y = 0.085f * S, left = 0.08f * S, right = W - 0.08f * S, r = 0.05f * S;
        if (mode == 2) {
            n = pc_touch_add_icon(icons, n, capacity, 2, left, y, r);
            const PCTouchWorld* w = pc_touch_world();
            Submenu* sub = play ? w->submenu(play) : nullptr;
            if (play == nullptr || !pc_touch_menus_owns(sub) || w->board_reading(play))
                n = pc_touch_add_icon(icons, n, capacity, 6, right, y, r);
            else
                n = pc_touch_menus_hud(sub, icons, n, capacity);
        } else if (mode == 4) {
            n = pc_touch_room_hud(icons, 0, capacity);
        } else {
            n = pc_touch_add_icon(icons, n, capacity, 0, left, y, r);
            n = pc_touch_add_icon(icons, n, capacity, 1, 0.2f * S, y, r);
            n = pc_touch_add_icon(icons, n, capacity, 2, 0.32f * S, y, r);
            n = pc_touch_add_icon(icons, n, capacity, 3, right, y, r);
            n = pc_touch_add_icon(icons, n, capacity, 4, W - 0.2f * S, y, r);
            if (pc_touch_room_available(play)) n = pc_touch_add_icon(icons, n, capacity, 5, W - 0.32f * S, y, r);
            // Running height of the left column. With S = 720 it starts at 154.8; the two camera
            // icons push the light switch down to 327.6, and without them it takes their place.
            f32 y2 = y + 0.13f * S;
            if (room_camera_wanted(play)) {
                n = pc_touch_add_icon(icons, n, capacity, 15, left, y2, 0.9f * r);
                n = pc_touch_add_icon(icons, n, capacity, 16, left, y2 + 0.12f * S, 0.9f * r);
                y2 += 0.24f * S;
            }
            if (pc_touch_world()->light_switch()) n = pc_touch_add_icon(icons, n, capacity, 17, left, y2, 0.9f * r);
            // Upright, the window is too narrow for the tools to sit between the icons at 0.32 S
            // from both edges, so they move below that row.
            const f32 ty = pc_portrait_layout() ? 0.215f * S : 0.085f * S;
            u8* cond = nullptr;
            u16* equipped = nullptr;
            const u16* items = pc_touch_world()->pockets(&cond, &equipped);
            const u16 held = equipped ? *equipped : 0;
            n = tool_icon(icons, n, capacity, 7, W / 2.0f, ty, 0.058f * S, held, 0);
            const s32 prev = pc_touch_tool_neighbour(-1), next = pc_touch_tool_neighbour(1);
            // A neighbour of -2 leaves the icon out, while another negative value draws it with
            // item 0. When both directions lead to the same candidate, it appears on the left
            // only.
            if (prev != -2)
                n = tool_icon(icons, n, capacity, 8, W / 2.0f - 0.125f * S, ty, 0.04f * S,
                              prev >= 0 && items ? items[prev] : 0, prev);
            if (next != -2 && next != prev)
                n = tool_icon(icons, n, capacity, 9, W / 2.0f + 0.125f * S, ty, 0.04f * S,
                              next >= 0 && items ? items[next] : 0, next);
        }
    }
    // Runs last so that icons added by the menus and the room arranger get their pressed state
    // here as well.
    for (s32 i = 0; i < n; i++) {
        icons[i].pressed = finger_on_icon(icons[i].kind, icons[i].param);
        if (icons[i].kind == 2) icons[i].lit = pc_touch_pad_wanted();
    }
    return n;
}

// Every icon the HUD can hold is tappable, not only those of a shorter list.
s32 pc_touch_icon_at(s32* param, f32 x, f32 y) {
    static PCTouchHudIcon icons[PC_HUD_CAPACITY];
    const s32 n = pc_touch_full_hud(icons, PC_HUD_CAPACITY);
    const f32 W = win_w(), H = static_cast<f32>(g_pc_window_h), S = pc_touch_shorter_side();
    for (s32 i = 0; i < n; i++) {
        const f32 dx = x - icons[i].x * W, dy = y - icons[i].y * H;
        // The touch area is 1.3 times the drawn radius, 46.8 pixels for a 36-pixel icon. Where
        // enlarged areas overlap, the earlier icon in the list wins. param is written on a hit
        // only.
        const f32 r = 1.3f * icons[i].radius * S;
        if (std::sqrt(dx * dx + dy * dy) <= r) {
            if (param) *param = icons[i].param;
            return icons[i].kind;
        }
    }
    return PC_HUD_NONE;
}

// Kinds 7, 8 and 9 have no case here, so a tap on a tool icon does nothing through this function.
void pc_touch_icon_tapped(s32 kind, s32 param) {
    Game_play* play = pc_touch_play();
    switch (kind) {
        case 0:
            if (!g_pc_paused) pc_pause_menu_toggle();
            break;
        case 1: pc_autosave_request_save(); break;
        case 2: pc_touch_pad_wanted_flip(); break;
        case 3:
            if (pc_touch_player_free(play)) pc_touch_press(0x1000, 0);
            break;
        case 4: pc_minimap_request_toggle(); break;
        case 5: pc_touch_room_toggle(); break;
        case 6: pc_touch_menu_close(); break;
        case 10:
        case 11:
        case 12:
        case 13: pc_touch_room_icon(kind); break;
        case 15:
        case 16: {
            // A running camera move is left to finish, so that the level read next is a settled
            // one.
            if (play == nullptr || pc_touch_camera_busy()) break;
            const bool zoom = kind == 16;
            const s32 level = pc_touch_world()->room_camera_level(play, zoom ? 1 : 0);
            // Cycles through three levels: 0 and 1 go up by one push of 60, and 2 returns to 0 by
            // two pushes of -60. Zoom uses the vertical axis with the sign reversed.
            const s32 steps = level < 2 ? 1 : 2;
            const s8 v = static_cast<s8>(level < 2 ? 60 : -60);
            if (zoom) pc_touch_camera_steps(steps, 0, static_cast<s8>(-v));
            else pc_touch_camera_steps(steps, v, 0);
            pc_log("[TOUCH] camera %s %d -> %d\n", zoom ? "zoom" : "angle", level, level > 1 ? 0 : level + 1);
            break;
        }
        case 17:
            pc_touch_press(0x0008, 0);
            pc_log("[TOUCH] light switch\n");
            break;
        case 18:
            pc_touch_combo(0x0070, 20);
            pc_log("[TOUCH] Kestro: exit\n");
            break;
        case 19:
        case 20: pc_touch_menus_icon(kind, param); break;
        default: break;
    }
}
