// What a tap points at: the world and the window are mapped onto each other
// with the projection the frame was drawn with (row vectors, y down in the
// window), and a tap is resolved, in a fixed order, to a message choice, the
// player, a dig spot, a villager, a swing or cast, a tall thing, an item, a
// piece of furniture or bare ground; each ends in a press or a walk.
#include "pc_touch_full.h"

#include "pc_gx_screen.h"
#include "pc_main.h"
#include "pc_platform.h"

#include <cfloat>
#include <cmath>

namespace {

// Finds what lies under a tap and answers with a button press, a stick push or a walk. The
// finger's place is known in two forms: window pixels, compared with projected actors and things,
// and a ground point found by inverting the same projection. Game state comes through the
// pc_touch_world() table. pc_touch_tap runs its tests one after another and stops at the first
// that applies, so their order decides between overlapping targets. Walks with several standing
// places share the plan from pc_touch_go, which is cleared before a new target is chosen.
constexpr u16 kA = 0x0100, kB = 0x0200;

f32 win_w() { return static_cast<f32>(g_pc_window_w); }
f32 win_h() { return static_cast<f32>(g_pc_window_h); }
// False for NaN as well as for infinities, since a comparison with NaN fails.
bool finite(f32 v) { return std::fabs(v) <= FLT_MAX; }

bool flower(u16 item) { return (item >= 0x083C && item <= 0x084D) || item == 0x0092; }
// The gap between the two ranges, 0x083C to 0x084D, belongs to flower().
bool tree(u16 item) { return (item >= 0x0800 && item <= 0x083B) || (item >= 0x084E && item <= 0x0869); }

// Projects a point to window pixels.
bool to_pixels(Game_play* play, f32 x, f32 y, f32 z, f32* px, f32* py) {
    f32 wx = 0, wy = 0;
    if (!pc_touch_world_to_window_f(play, x, y, z, &wx, &wy)) return false;
    *px = wx * win_w();
    *py = wy * win_h();
    return true;
}

// Builds an ellipse around the projected line from the actor's feet to its top. An actor 80 pixels
// tall gives half 40, so rx is 30 and ry 50, which reaches 10 pixels past head and feet. The floor
// of 3% of the shorter side keeps distant actors large enough to hit.
bool actor_box(Game_play* play, f32 ax, f32 ay, f32 az, f32 height, f32* cx, f32* cy, f32* rx, f32* ry) {
    f32 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!to_pixels(play, ax, ay, az, &x0, &y0) || !to_pixels(play, ax, ay + height, az, &x1, &y1)) return false;
    *cx = 0.5f * (x0 + x1);
    *cy = 0.5f * (y0 + y1);
    const f32 half = std::fmax(std::fabs(y1 - y0) * 0.5f, 0.03f * pc_touch_shorter_side());
    *rx = 0.75f * half;
    *ry = 1.25f * half;
    return true;
}

constexpr s32 kNpcMax = 64;

// Distance is measured relative to each villager's own ellipse and squared, so 1 is its edge and
// the smallest value wins. The loose form stretches the ellipse by half, for taps that just miss.
bool npc_near(Game_play* play, bool loose, f32 px, f32 py, PCTouchNpc* out) {
    PCTouchNpc npcs[kNpcMax];
    const s32 n = pc_touch_world()->npcs(play, npcs, kNpcMax);
    f32 best = 2.0f;
    bool found = false;
    for (s32 i = 0; i < n; i++) {
        f32 cx = 0, cy = 0, rx = 1, ry = 1;
        if (!actor_box(play, npcs[i].x, npcs[i].y, npcs[i].z, 38.0f, &cx, &cy, &rx, &ry)) continue;
        if (loose) {
            rx *= 1.5f;
            ry *= 1.5f;
        }
        const f32 u = (px - cx) / rx, v = (py - cy) / ry, d = u * u + v * v;
        if (d <= 1.0f && d < best) {
            best = d;
            *out = npcs[i];
            found = true;
        }
    }
    return found;
}

f32 unit_centre(s32 i) { return 20.0f + 40.0f * static_cast<f32>(i); }
// Floor rather than a plain cast, so that -10 falls in unit -1 and not in unit 0.
s32 unit_of(f32 v) { return static_cast<s32>(std::floor(v / 40.0f)); }

// Finds a tall thing whose projected outline covers the finger. A finger on the upper part of such
// a thing meets the ground behind it, so the search runs five rows toward larger z but only one
// row back.
bool thing_at(Game_play* play, const f32* g, f32* ox, f32* oz, u16* oitem, f32 px, f32 py) {
    const PCTouchWorld* w = pc_touch_world();
    const s32 i0 = unit_of(g[0]), j0 = unit_of(g[2]);
    f32 best = -1e9f;
    bool found = false;
    for (s32 j = j0 - 1; j <= j0 + 5; j++) {
        for (s32 i = i0 - 2; i <= i0 + 2; i++) {
            const f32 cx = unit_centre(i), cz = unit_centre(j);
            const u16 item = w->unit_item(cx, cz);
            const f32 h = item ? pc_touch_thing_height(item) : 0.0f;
            if (h == 0.0f) continue;
            const f32 by = w->ground_y(cx, g[1], cz);
            // Kind 1 has its base half a unit further along z than the unit's centre.
            const f32 bz = cz + (pc_touch_obj_kind(item) == 1 ? 20.0f : 0.0f);
            f32 bx = 0, byp = 0, tx = 0, ty = 0, sx = 0, sy = 0;
            if (!to_pixels(play, cx, by, bz, &bx, &byp) || !to_pixels(play, cx, by + h, bz, &tx, &ty) ||
                !to_pixels(play, cx + 20.0f, by, bz, &sx, &sy))
                continue;
            // The projected half-width of a unit plus 10%; it also sets the slack allowed above
            // the top and below the base.
            const f32 hw = 1.1f * std::fabs(sx - bx);
            if (px < bx - hw || px > bx + hw || py < ty - 0.3f * hw || py > byp + 0.5f * hw) continue;
            // Where outlines overlap, the thing with the largest z is taken.
            if (cz > best) {
                best = cz;
                *ox = cx;
                *oz = cz;
                *oitem = item;
                found = true;
            }
        }
    }
    return found;
}

bool dig_spot(u16 item, f32 x, f32 z) {
    return pc_touch_world()->buried(x, z) || (item >= 0x0011 && item <= 0x0042) || item == 0x005C || item == 0x005D;
}

// Finds the unit nearest the finger, for taps that are close but not exact. Distance is counted in
// projected unit widths, so the limit means the same near the camera and far from it. The same
// search serves dig spots and items, chosen by the flag.
bool unit_near(Game_play* play, const f32* g, bool dig, f32* ox, f32* oz, u16* oitem, f32 px, f32 py, f32 limit,
               u16 equipped) {
    const PCTouchWorld* w = pc_touch_world();
    const bool indoors = pc_touch_indoors();
    const s32 held = equipped ? w->item_kind(equipped) : -1;
    const s32 i0 = unit_of(g[0]), j0 = unit_of(g[2]);
    f32 best = limit;
    bool found = false;
    for (s32 j = j0 - 2; j <= j0 + 3; j++) {
        for (s32 i = i0 - 2; i <= i0 + 2; i++) {
            const f32 cx = unit_centre(i), cz = unit_centre(j);
            const u16 item = w->unit_item(cx, cz);
            if (dig) {
                if (!dig_spot(item, cx, cz)) continue;
            } else {
                if (pc_touch_item_button(item, indoors) == 0 || w->buried(cx, cz) || flower(item)) continue;
                // With a tool of kinds 0 to 8 in hand, a near miss does not pick a tree; a tap on
                // the tree's own outline is still caught by thing_at.
                if (tree(item) && held >= 0 && held <= 8) continue;
            }
            const f32 ph = dig ? 0.0f : pc_touch_thing_height(item);
            // Dig spots are flat on the ground, tall things use their full height, and other items
            // get 16 units so that their visible body counts too.
            const f32 top = dig ? 0.0f : (ph != 0.0f ? ph : 16.0f);
            const f32 by = w->ground_y(cx, g[1], cz);
            f32 bx = 0, byp = 0, tx = 0, ty = 0, sx = 0, sy = 0;
            if (!to_pixels(play, cx, by, cz, &bx, &byp) || !to_pixels(play, cx, by + top, cz, &tx, &ty) ||
                !to_pixels(play, cx + 20.0f, by, cz, &sx, &sy))
                continue;
            // The side is 20 units off the centre: the unit is twice that wide.
            const f32 u = 2.0f * std::fabs(sx - bx);
            // Less than a pixel wide is too small to divide by.
            if (u < 1.0f) continue;
            const f32 vx = tx - bx, vy = ty - byp, len2 = vx * vx + vy * vy;
            // Nearest point on the line from base to top, clamped to its ends. For a dig spot the
            // line has no length, and the base itself is used.
            f32 t = len2 > 0.0f ? ((px - bx) * vx + (py - byp) * vy) / len2 : 0.0f;
            t = std::fmin(std::fmax(t, 0.0f), 1.0f);
            const f32 ex = px - (bx + t * vx), ey = py - (byp + t * vy);
            f32 d = std::sqrt(ex * ex + ey * ey) / u;
            // Tall things count as twice as far, so a small item 0.6 widths away beats a tree 0.4
            // away, which scores 0.8.
            if (!dig && ph != 0.0f) d *= 2.0f;
            if (d < best) {
                best = d;
                *ox = cx;
                *oz = cz;
                *oitem = item;
                found = true;
            }
        }
    }
    return found;
}

bool furniture(u16 item) {
    const u16 kind = item >> 12;
    return kind == 1 || kind == 3;
}

}  // namespace

bool pc_touch_indoors(void) {
    const u32 top = pc_touch_world()->field_id() >> 12 & 0xF;
    return top == 0x6 || top == 0x3 || top == 0x4;
}

// The button that acts on an item, or 0 when there is nothing to act on. Furniture depends on the
// place: B outdoors and A indoors. Codes matched by no earlier rule get A.
u16 pc_touch_item_button(u16 item, bool indoors) {
    if (item == 0) return 0;
    if (flower(item) || (item >= 0x0008 && item <= 0x000A)) return kB;
    const u16 kind = item >> 12;
    if (kind == 2 || kind == 8) return kB;
    if ((kind == 1 || kind == 3) && !indoors) return kB;
    return kA;
}

// The ranges do not overlap, so the order of the tests does not matter. 0 means an ordinary item,
// and callers rely on that to choose between pc_touch_use_obj and pc_touch_use_unit.
s32 pc_touch_obj_kind(u16 item) {
    if (item == 0x0007 || (item >= 0x000B && item <= 0x000F)) return 1;
    if ((item >= 0x0900 && item <= 0x0920) || item == 0xF115) return 2;
    if (item >= 0xF001 && item <= 0xF004) return 3;
    if (item >= 0xF10E && item <= 0xF111) return 4;
    if (item >= 0xF005 && item <= 0xF105) return 5;
    return 0;
}

// World units. The value 0 doubles as "not tall": thing_at skips such items and unit_near gives
// them its low height.
f32 pc_touch_thing_height(u16 item) {
    static const u16 kGrown[] = {0x0801, 0x0806, 0x080E, 0x0816, 0x081E, 0x0826, 0x082E,
                                 0x0833, 0x0838, 0x0850, 0x0855, 0x085E, 0x0864};
    if (tree(item)) {
        for (u16 g : kGrown)
            if (g == item) return 35.0f;
        return 75.0f;
    }
    switch (pc_touch_obj_kind(item)) {
        case 1: return 55.0f;
        case 2:
        case 3: return 38.0f;
        case 4: return 40.0f;
        case 5: return 60.0f;
        default: return 0.0f;
    }
}

// Gives window fractions from 0 to 1 across the visible area, and leaves the outputs alone on
// failure. The matrix is laid out for row vectors, so the translation sits in m[12] to m[15].
bool pc_touch_world_to_window_f(Game_play* play, f32 x, f32 y, f32 z, f32* wx, f32* wy) {
    if (play == nullptr || win_w() <= 0.0f || win_h() <= 0.0f) return false;
    const f32* m = pc_touch_world()->view_proj(play);
    if (m == nullptr) return false;
    const f32 cx = m[0] * x + m[4] * y + m[8] * z + m[12];
    const f32 cy = m[1] * x + m[5] * y + m[9] * z + m[13];
    const f32 w = m[3] * x + m[7] * y + m[11] * z + m[15];
    if (!(w >= 1.0f)) return false;  // behind or too close to the eye (NaN too)
    f32 sx, sy;
    pc_gx_3d_scale(&sx, &sy);
    // The centre of view maps to 0.5. The sign of y is flipped because window y grows downward: a
    // scaled value of 0.5 gives oy 0.25.
    const f32 ox = 0.5f * (cx / w * sx + 1.0f), oy = 0.5f * (1.0f - cy / w * sy);
    if (!finite(ox) || !finite(oy)) return false;
    *wx = ox;
    *wy = oy;
    return true;
}

// The position is read as three consecutive floats, so xyz_t must begin with x, y and z in that
// order.
s32 pc_touch_world_to_window(void* play, const xyz_t* pos, f32* x, f32* y) {
    if (pos == nullptr) return 0;
    const f32* p = reinterpret_cast<const f32*>(pos);
    return pc_touch_world_to_window_f(static_cast<Game_play*>(play), p[0], p[1], p[2], x, y) ? 1 : 0;
}

// With the height fixed, the projection becomes two linear equations in x and z, solved here by
// determinants. It must use the same matrix and 3D scale as pc_touch_world_to_window_f, or taps
// drift away from what is drawn.
bool pc_touch_window_to_plane(Game_play* play, f32* x, f32* z, f32 wx, f32 wy, f32 h) {
    if (play == nullptr || win_w() <= 0.0f || win_h() <= 0.0f) return false;
    const f32* m = pc_touch_world()->view_proj(play);
    if (m == nullptr) return false;
    f32 sx, sy;
    pc_gx_3d_scale(&sx, &sy);
    if (sx == 0.0f || sy == 0.0f) return false;
    const f32 nx = (2.0f * wx - 1.0f) / sx, ny = (1.0f - 2.0f * wy) / sy;
    // m[r*4+c]: clip x uses column 0, clip y column 1, w column 3.
    const f32 a = m[0] - nx * m[3], b = m[8] - nx * m[11];
    const f32 e = -(m[12] - nx * m[15] + (m[4] - nx * m[7]) * h);
    const f32 c = m[1] - ny * m[3], d = m[9] - ny * m[11];
    const f32 f = -(m[13] - ny * m[15] + (m[5] - ny * m[7]) * h);
    const f32 det = a * d - b * c;
    // A determinant near zero means the plane is seen edge-on and has no single answer. The
    // negated test also rejects NaN.
    if (!(std::fabs(det) >= 1e-9f)) return false;
    const f32 rx = (e * d - b * f) / det, rz = (a * f - e * c) / det;
    if (!finite(rx) || !finite(rz)) return false;
    *x = rx;
    *z = rz;
    return true;
}

// The ground height depends on the point being sought, so it is refined in three rounds: meet a
// level plane, read the ground there, and use that height for the next plane. The player's height
// is a close first guess; without a player it starts from 0.
bool pc_touch_window_to_ground(Game_play* play, f32* pos, f32 wx, f32 wy) {
    PCTouchPlayerState p;
    f32 h = pc_touch_player(play, &p) ? p.y : 0.0f;
    f32 x = 0.0f, z = 0.0f;
    for (s32 round = 0; round < 3; round++) {
        if (!pc_touch_window_to_plane(play, &x, &z, wx, wy, h)) return false;
        h = pc_touch_world()->ground_y(x, h, z);
        if (!finite(h)) return false;
    }
    pos[0] = x;
    pos[1] = h;
    pos[2] = z;
    return true;
}

// The factor is 32768 / pi, making a full turn 65536. Yaw 0 points along +z and a step along +x
// gives 16384, a quarter turn.
s16 pc_touch_yaw_to(f32 dx, f32 dz) { return static_cast<s16>(pc_round(std::atan2(dx, dz) * 10430.378f)); }

void pc_touch_stick_for_yaw(Game_play* play, u16 yaw, s8* sx, s8* sy, f32 magnitude) {
    const u16 cam = play ? pc_touch_world()->camera_yaw(play) : 0;
    // The quarter turn makes the camera's own yaw come out as stick straight up: equal yaws give
    // an angle of 90 degrees, so x is 0 and y the full magnitude. The 16-bit arithmetic wraps by
    // itself.
    const s16 a16 = static_cast<s16>(static_cast<u16>(yaw - cam + 0x4000));
    const f32 a = static_cast<f32>(a16) * (2.0f * static_cast<f32>(M_PI) / 65536.0f);
    const s32 x = pc_round(std::cos(a) * magnitude), y = pc_round(std::sin(a) * magnitude);
    *sx = static_cast<s8>(x < -128 ? -128 : (x > 127 ? 127 : x));
    *sy = static_cast<s8>(y < -128 ? -128 : (y > 127 ? 127 : y));
}

bool pc_touch_hit_actor(Game_play* play, f32 ax, f32 ay, f32 az, f32 height, f32* dist2, f32 px, f32 py) {
    f32 cx = 0, cy = 0, rx = 1, ry = 1;
    if (!actor_box(play, ax, ay, az, height, &cx, &cy, &rx, &ry)) return false;
    const f32 u = (px - cx) / rx, v = (py - cy) / ry;
    *dist2 = u * u + v * v;
    return *dist2 <= 1.0f;
}

s32 pc_touch_choice_at(f32 x, f32 y) {
    PCTouchChoiceWin c;
    // Rows can be chosen only in state 2; in other states the tap falls through to the caller as
    // -1.
    if (!pc_touch_world()->choice(&c) || c.state != 2 || c.count < 1) return -1;
    if (pc_portrait_choice_buttons()) return pc_portrait_button_at(c.count, x, y);
    f32 ux, uy;
    pc_gx_window_to_ui(&ux, &uy, x, y);
    ux *= 0.5f;
    uy *= 0.5f;
    // Maps a scale of 0.4167 to 0 and 1.0 to 1, so the width runs from 24 to 120.
    const f32 f = (c.scale - 0.41666666f) / 0.5833334f;
    const f32 width = 24.0f + 96.0f * f;
    const f32 left = c.x + c.offset_x - 160.0f, top = c.y + c.offset_y - 120.0f;
    if (ux < left - 24.0f || ux > left + width + 12.0f || uy < top - 4.0f) return -1;
    // Rows are 16 high and start 2 above top: a tap 20 below top gives 22 / 16, which is row 1.
    const s32 row = static_cast<s32>(std::floor((uy - top + 2.0f) / 16.0f));
    return row >= 0 && row < c.count ? row : -1;
}

void pc_touch_tap(Game_play* play, f32 x, f32 y) {
    const PCTouchWorld* w = pc_touch_world();
    PCTouchPlayerState p;
    if (play == nullptr || !pc_touch_player(play, &p)) return;
    PCTouchGoPlan* go = pc_touch_go();
    // Clears what an earlier tap left in the plan; pc_touch_add_side below would otherwise run
    // with old sides still counted.
    go->side_count = 0;
    go->retry = 0;
    go->furniture = 0;
    const f32 px = x * win_w(), py = y * win_h();
    if (pc_touch_msg_open()) {
        const s32 choice = pc_touch_choice_at(x, y);
        if (choice >= 0) {
            // The row has to be selected before A is pressed, because A confirms the current one.
            w->choice_select(choice);
            pc_touch_press(kA, 1);
            pc_log("[TOUCH] choice %d\n", choice);
            return;
        }
        PCTouchChoiceWin c;
        // While a choice window is present, a tap outside its rows is ignored, so it cannot
        // confirm a row by accident.
        if (w->choice(&c) && c.state != 0) return;
        pc_touch_press(w->msg_main_index() == 3 ? kB : kA, 0);
        return;
    }
    if (pc_touch_submenu_type(play) != 0) return;
    if (pc_touch_seated_index(p.main_index)) {
        f32 g[3];
        if (!pc_touch_window_to_ground(play, g, x, y)) return;
        const f32 dx = g[0] - p.x, dz = g[2] - p.z;
        // A tap within one unit of the player gives no usable direction, so yaw 0 is taken.
        const u16 yaw = dx * dx + dz * dz <= 1.0f ? 0 : static_cast<u16>(pc_touch_yaw_to(dx, dz));
        s8 sx, sy;
        pc_touch_stick_for_yaw(play, yaw, &sx, &sy, 72.0f);
        pc_touch_push_stick_after(sx, sy, 0, 12);
        pc_log("[TOUCH] up toward %.0f,%.0f\n", g[0], g[2]);
        return;
    }
    if (!pc_touch_steerable_index(p.main_index)) {
        pc_touch_press(kA, 0);
        return;
    }
    const bool indoors = pc_touch_indoors();
    const s32 held = p.equipped ? w->item_kind(p.equipped) : -1;
    const bool shovel = (held == 53 || held == 54) && !indoors;
    f32 g[3];
    const bool ground = pc_touch_window_to_ground(play, g, x, y);
    f32 d2;
    // The player comes before all other targets, so a tap on the figure presses A even with a
    // villager or dig spot behind it.
    if (pc_touch_hit_actor(play, p.x, p.y, p.z, 34.0f, &d2, px, py)) {
        pc_touch_press(kA, 0);
        pc_log("[TOUCH] A\n");
        return;
    }
    f32 ux, uz;
    u16 uitem;
    // Dig spots come before villagers, but only with a shovel outdoors.
    if (shovel && ground && unit_near(play, g, true, &ux, &uz, &uitem, px, py, 0.9f, p.equipped)) {
        pc_touch_use_unit(&p, kA, uitem, "dig", ux, uz);
        return;
    }
    PCTouchNpc npc;
    if (npc_near(play, false, px, py, &npc)) {
        pc_touch_talk_to(&npc);
        return;
    }
    // The player and villager tests work in pixels and can succeed without a ground point;
    // everything below needs one.
    if (!ground) return;
    const f32 dx = g[0] - p.x, dz = g[2] - p.z, d = std::sqrt(dx * dx + dz * dz);
    const bool net = held == 9 || held == 10, rod = held == 51 || held == 52;
    // Checked before trees and items, so a nearby tap uses the tool whatever lies there. Beyond 90
    // or 170 units the tap is treated as if the hand held something else.
    if ((net && d < 90.0f) || (rod && d < 170.0f)) {
        pc_touch_face_and_press(&p, kA, g[0], g[2]);
        pc_log("[TOUCH] %s at %.0f,%.0f\n", net ? "swing" : "cast", g[0], g[2]);
        return;
    }
    f32 tx = unit_centre(unit_of(g[0])), tz = unit_centre(unit_of(g[2]));
    u16 item = w->unit_item(tx, tz);
    // A buried item counts as bare ground, so the tap does not act on it as if it lay in the open.
    if (!indoors && w->buried(tx, tz)) item = 0;
    if (!indoors) {
        f32 ox, oz;
        u16 oitem;
        // A tall thing under the finger replaces the unit found on the ground behind it.
        if (thing_at(play, g, &ox, &oz, &oitem, px, py)) {
            const s32 kind = pc_touch_obj_kind(oitem);
            if (kind != 0) {
                pc_touch_use_obj(play, &p, kind, oitem, ox, oz);
                return;
            }
            item = oitem;
            tx = ox;
            tz = oz;
        }
    }
    u16 button = pc_touch_item_button(item, indoors);
    // Near misses count only when the exact unit offers nothing. With a shovel they are skipped,
    // because bare ground is then itself a target.
    if (button == 0 && !indoors && !shovel) {
        if (unit_near(play, g, false, &ux, &uz, &uitem, px, py, 1.0f, p.equipped)) {
            const s32 kind = pc_touch_obj_kind(uitem);
            if (kind != 0) {
                pc_touch_use_obj(play, &p, kind, uitem, ux, uz);
                return;
            }
            item = uitem;
            tx = ux;
            tz = uz;
            button = pc_touch_item_button(item, indoors);
        } else if (npc_near(play, true, px, py, &npc)) {
            pc_touch_talk_to(&npc);
            return;
        }
    }
    if (button == 0 && shovel) button = kA;
    s32 cols[4], rows[4], n = 0;
    // This code stands on a unit covered by furniture that is stored in a neighbouring unit. The
    // 3x3 search looks for the piece whose footprint includes the tapped unit and moves the target
    // to it.
    if (indoors && item == 0xFE22) {
        const s32 ti = unit_of(tx), tj = unit_of(tz);
        bool done = false;
        for (s32 dj = -1; dj <= 1 && !done; dj++) {
            for (s32 di = -1; di <= 1 && !done; di++) {
                const s32 ci = ti + di, cj = tj + dj;
                const u16 other = w->unit_item(unit_centre(ci), unit_centre(cj));
                if (!furniture(other)) continue;
                const s32 k = w->footprint(other, ci, cj, cols, rows);
                for (s32 q = 0; q < k && !done; q++) {
                    if (cols[q] != ti || rows[q] != tj) continue;
                    item = other;
                    tx = unit_centre(ci);
                    tz = unit_centre(cj);
                    done = true;
                }
            }
        }
        button = pc_touch_item_button(item, indoors);
    }
    if (button == kA && indoors && furniture(item)) {
        const s32 ti = unit_of(tx), tj = unit_of(tz);
        n = w->footprint(item, ti, tj, cols, rows);
        // With no footprint reported, the piece is taken to cover its own unit only.
        if (n <= 0) {
            n = 1;
            cols[0] = ti;
            rows[0] = tj;
        }
        s32 c0 = cols[0], c1 = cols[0], r0 = rows[0], r1 = rows[0];
        for (s32 q = 1; q < n && q < 4; q++) {
            c0 = cols[q] < c0 ? cols[q] : c0;
            c1 = cols[q] > c1 ? cols[q] : c1;
            r0 = rows[q] < r0 ? rows[q] : r0;
            r1 = rows[q] > r1 ? rows[q] : r1;
        }
        // Middle of the covered rectangle: columns 3 and 4 span 120 to 200, and 20 * (3 + 4 + 1)
        // gives 160.
        const f32 cx = 20.0f * static_cast<f32>(c0 + c1 + 1), cz = 20.0f * static_cast<f32>(r0 + r1 + 1);
        // The low two bits of the item are its quarter turns, so side 0 follows the way the piece
        // is turned, and the walk starts with that side.
        const u16 base = static_cast<u16>((item & 3) * 0x4000);
        const f32 span_rows = static_cast<f32>(r1 - r0 + 1), span_cols = static_cast<f32>(c1 - c0 + 1);
        for (s32 k = 0; k < 4; k++) {
            const u16 a = static_cast<u16>(base + k * 0x4000);
            // Half the piece's extent plus 14 units of standing room. Angles 0 and 0x8000 lie
            // along z and use the rows, so a piece two rows deep gives 54.
            const f32 dist = (a == 0 || a == 0x8000) ? 20.0f * span_rows + 14.0f : 20.0f * span_cols + 14.0f;
            pc_touch_add_side(a, 0x7FFF, cx, cz, dist);
        }
        go->side_index = 0;
        pc_touch_go_to(3, kA, nullptr, go->side_x[0], go->side_z[0], 5.0f, 60.0f);
        go->object_x = cx;
        go->object_z = cz;
        go->furniture = 1;
        pc_log("[TOUCH] furniture %04X at %.0f,%.0f\n", item, cx, cz);
        return;
    }
    if (button != 0) {
        pc_touch_use_unit(&p, button, item, button == kB ? "pick up" : "use", tx, tz);
        return;
    }
    pc_touch_go_to(1, 0, nullptr, g[0], g[2], 6.0f, 6.0f);
    pc_log("[TOUCH] walk to %.0f,%.0f\n", g[0], g[2]);
}
