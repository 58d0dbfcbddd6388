// The walking plan of full-touch play: one record filled by a tap, stepped
// every game frame with a synthesised stick; it follows a villager, sidesteps
// obstacles a quarter turn at a time, gives up after 300 frames, and at the
// end turns the player and presses. An object reachable from several sides
// is tried side by side when pressing at one did nothing.
#include "pc_touch_full.h"

#include "pc_main.h"
#include "sdk/vi.h"

#include <cmath>

namespace {

constexpr u16 kA = 0x0100;
// Marks a side with no fixed facing; the yaw is then worked out from player to object on arrival.
// The value lies inside the u16 yaw range, so no side can ask for exactly this facing.
constexpr u16 kNoFacing = 0x7FFF;

// Mode 0 means no walk is running, yet the side list, the object position and the retry counter
// still matter then, because pc_touch_go_retry picks the next side from them.
PCTouchGoPlan s_go = {};

s32 frame() { return static_cast<s32>(pc_frame_counter); }

}  // namespace

PCTouchGoPlan* pc_touch_go(void) { return &s_go; }

void pc_touch_go_stop(void) {
    s_go.mode = 0;
    pc_touch_set_stick(0, 0, 0);
}

// Resets progress but leaves object_x/z, the side list and furniture as they are, so callers fill
// in what their mode needs. The far-off last position makes the first step count as movement.
void pc_touch_go_to(s32 mode, u16 button, const void* actor, f32 x, f32 z, f32 arrive, f32 act) {
    s_go.mode = mode;
    s_go.button = button;
    s_go.actor = actor;
    s_go.target_x = x;
    s_go.target_z = z;
    s_go.arrive = arrive;
    s_go.act = act;
    s_go.start_frame = frame();
    s_go.stuck_frames = 0;
    s_go.last_x = s_go.last_z = 1e9f;
    s_go.retry = 0;
    s_go.detour_frames = 0;
    s_go.detours = 0;
    s_go.detour_dir = 1;
}

void pc_touch_face_and_press(const PCTouchPlayerState* p, u16 button, f32 x, f32 z) {
    const f32 dx = x - p->x, dz = z - p->z;
    // Within one unit the direction is meaningless, so the player keeps the present facing.
    const u16 yaw = dx * dx + dz * dz <= 1.0f ? p->yaw : static_cast<u16>(pc_touch_yaw_to(dx, dz));
    pc_touch_face(yaw, button);
}

void pc_touch_talk_to(const PCTouchNpc* npc) {
    const f32 r = npc->reach;
    // A reach of 55 gives arrive 41 and act 51: the walk aims for 41, but a player stopped by an
    // obstacle may still press from up to 51 away.
    const f32 arrive = r <= 30.0f ? 30.0f : std::fmin(r - 14.0f, 42.0f);
    pc_touch_go_to(2, kA, npc->actor, npc->x, npc->z, arrive, r - 4.0f);
    pc_log("[TOUCH] talk to %04X\n", npc->name);
}

// Aims for a point on the line from object to player, 22 or 34 units out. A player 100 units along
// +x with button A gets the target (x + 34, z). The empty side list makes the step function press
// by distance to the object and start no detours.
void pc_touch_use_unit(const PCTouchPlayerState* p, u16 button, u16 item, const char* label, f32 x, f32 z) {
    const f32 dx = p->x - x, dz = p->z - z, d = std::sqrt(dx * dx + dz * dz);
    const f32 reach = button == 0x0200 ? 22.0f : 34.0f;
    f32 tx = x, tz = z + reach;
    if (d >= 1.0f) {
        tx = x + dx / d * reach;
        tz = z + dz / d * reach;
    }
    pc_touch_go_to(3, button, nullptr, tx, tz, 5.0f, 60.0f);
    s_go.side_count = 0;
    s_go.object_x = x;
    s_go.object_z = z;
    pc_log("[TOUCH] %s %04X at %.0f,%.0f\n", label, item, x, z);
}

void pc_touch_add_side(u16 angle, u16 facing, f32 x, f32 z, f32 distance) {
    if (s_go.side_count >= 4) return;
    // A full turn is 65536: angle 0 lies towards +z and 0x4000 becomes a quarter turn, towards +x.
    const f32 a = static_cast<f32>(angle) * (2.0f * static_cast<f32>(M_PI) / 65536.0f);
    s_go.side_x[s_go.side_count] = x + std::sin(a) * distance;
    s_go.side_z[s_go.side_count] = z + std::cos(a) * distance;
    s_go.side_facing[s_go.side_count] = facing;
    s_go.side_count++;
}

namespace {

void plan_sides(Game_play* play, const PCTouchPlayerState* p, s32 kind, f32 x, f32 z) {
    s_go.side_count = 0;
    const f32 dx = p->x - x, dz = p->z - z;
    const u16 yaw0 = dx * dx + dz * dz <= 1.0f ? 0 : static_cast<u16>(pc_touch_yaw_to(dx, dz));
    if (kind == 1 || kind == 2) {
        pc_touch_add_side(0, 0x8000, x, z, 36.0f);
    } else if (kind == 3) {
        u16 facing = 0;
        const u16 base = pc_touch_world()->mailbox_yaw(play, x, z, &facing) ? static_cast<u16>(facing - 0x2000) : 0;
        for (s32 k = 0; k < 4; k++) pc_touch_add_side(static_cast<u16>(base + k * 0x4000), kNoFacing, x, z, 30.0f);
    } else if (kind == 4) {
        // Rounds the direction from object to player to the nearest quarter turn, which is tried
        // first: 0x3000 becomes 0x4000, and 0xF000 wraps to 0.
        const u16 base = static_cast<u16>((yaw0 + 0x2000) & 0xC000);
        for (s32 k = 0; k < 4; k++) pc_touch_add_side(static_cast<u16>(base + k * 0x4000), kNoFacing, x, z, 36.0f);
    } else {
        pc_touch_add_side(0, 0x8000, x, z, 34.0f);
        pc_touch_add_side(0x4000, kNoFacing, x, z, 34.0f);
        pc_touch_add_side(0xC000, kNoFacing, x, z, 34.0f);
        pc_touch_add_side(0x8000, kNoFacing, x, z, 34.0f);
    }
}

}  // namespace

void pc_touch_use_obj(Game_play* play, const PCTouchPlayerState* p, s32 kind, u16 item, f32 x, f32 z) {
    // The sides must be planned before the walk starts, since side 0 supplies the first target;
    // each kind yields at least one.
    plan_sides(play, p, kind, x, z);
    s_go.side_index = 0;
    pc_touch_go_to(3, kA, nullptr, s_go.side_x[0], s_go.side_z[0], 5.0f, 60.0f);
    s_go.object_x = x;
    s_go.object_z = z;
    pc_log("[TOUCH] use %04X at %.0f,%.0f (%d sides)\n", item, x, z, s_go.side_count);
}

// The stored pointer is only compared with the current list, not followed, so it may belong to a
// villager who has left.
bool pc_touch_npc_alive(Game_play* play, const void* actor, PCTouchNpc* out) {
    if (actor == nullptr) return false;
    PCTouchNpc npcs[64];
    const s32 n = pc_touch_world()->npcs(play, npcs, 64);
    for (s32 i = 0; i < n; i++) {
        if (npcs[i].actor != actor) continue;
        if (out) *out = npcs[i];
        return true;
    }
    return false;
}

f32 pc_touch_walk_magnitude(f32 d) {
    // Full walking push of 61 holds down to 16.25 units, then falls in proportion: 37.5 at 10
    // units. The floor of 14 keeps the last steps from fading out.
    f32 m = 61.0f * std::fmin(0.3f * d, 4.875f) / 4.875f;
    if (d > 160.0f) m = 72.0f;
    return std::fmax(m, 14.0f);
}

void pc_touch_go_step(Game_play* play, const PCTouchPlayerState* p) {
    f32 tx = s_go.target_x, tz = s_go.target_z;
    if (s_go.mode == 2) {
        PCTouchNpc npc;
        if (!pc_touch_npc_alive(play, s_go.actor, &npc)) {
            s_go.mode = 0;
            return;
        }
        tx = s_go.target_x = npc.x;
        tz = s_go.target_z = npc.z;
    }
    f32 dx = tx - p->x, dz = tz - p->z;
    const f32 d = std::sqrt(dx * dx + dz * dz);
    const f32 movement = std::fabs(p->x - s_go.last_x) + std::fabs(p->z - s_go.last_z);
    s_go.stuck_frames = movement < 0.4f ? s_go.stuck_frames + 1 : 0;
    s_go.last_x = p->x;
    s_go.last_z = p->z;
    const f32 ox = s_go.object_x - p->x, oz = s_go.object_z - p->z, od = std::sqrt(ox * ox + oz * oz);
    const bool arrived = d <= s_go.arrive;
    const bool stuck = s_go.stuck_frames > 10;
    const bool close = (s_go.mode == 3 && s_go.side_count == 0 && od <= 46.0f) || (s_go.mode == 2 && d <= s_go.act);
    // Eleven nearly motionless frames start a detour, at most five per walk, each to the other
    // side from the last. Clearing the stuck count gives the new direction time to work and keeps
    // the test below from ending the plan at once.
    if (stuck && !arrived && !close && s_go.detours <= 4 && d > 10.0f && (s_go.mode == 2 || s_go.side_count > 0)) {
        s_go.detour_frames = 22;
        s_go.detour_dir = -s_go.detour_dir;
        s_go.detours++;
        s_go.stuck_frames = 0;
    }
    const bool still_stuck = s_go.stuck_frames > 10;
    if (arrived || (still_stuck && s_go.detour_frames == 0) || frame() - s_go.start_frame > 300) {
        const s32 mode = s_go.mode;
        s_go.mode = 0;
        pc_touch_set_stick(0, 0, 0);
        if (mode == 2) {
            if (d <= s_go.act) pc_touch_face_and_press(p, kA, tx, tz);
        } else if (mode == 3 && s_go.side_count > 0) {
            // More generous than the arrival distance of 5, so a player stopped just short of the
            // spot still presses.
            if (d <= 16.0f) {
                pc_touch_face_and_press(p, s_go.button, s_go.object_x, s_go.object_z);
                u16 yaw = 0;
                const u16 facing = s_go.side_facing[s_go.side_index];
                if (facing != kNoFacing) {
                    pc_touch_face(facing, s_go.button);
                    yaw = facing;
                } else {
                    const f32 fx = s_go.object_x - p->x, fz = s_go.object_z - p->z;
                    yaw = fx * fx + fz * fz <= 1.0f ? p->yaw : static_cast<u16>(pc_touch_yaw_to(fx, fz));
                }
                if (s_go.furniture) {
                    s8 sx, sy;
                    pc_touch_stick_for_yaw(play, yaw, &sx, &sy, 72.0f);
                    pc_touch_push_stick_after(sx, sy, 6, 30);
                }
                // Gives the game 40 calls to react to the press before the next side is tried. The
                // branch below sets 1 instead, because nothing was pressed and there is no
                // reaction to wait for.
                s_go.retry = 40;
                s_go.retry_scene = pc_touch_world()->scene();
            } else if (s_go.side_index + 1 < s_go.side_count) {
                s_go.retry = 1;
                s_go.retry_scene = pc_touch_world()->scene();
            } else {
                s_go.side_count = 0;
            }
        } else if (mode == 3) {
            if (od <= s_go.act) pc_touch_face_and_press(p, s_go.button, s_go.object_x, s_go.object_z);
        }
        return;
    }
    if (s_go.detour_frames > 0) {
        s_go.detour_frames--;
        // Turns the target vector by a quarter: with the target at (10, 0) and direction -1, the
        // player heads for (0, -10).
        const f32 ndx = static_cast<f32>(s_go.detour_dir) * -dz, ndz = static_cast<f32>(s_go.detour_dir) * dx;
        dx = ndx;
        dz = ndz;
    }
    s8 sx, sy;
    pc_touch_stick_for_yaw(play, static_cast<u16>(pc_touch_yaw_to(dx, dz)), &sx, &sy, pc_touch_walk_magnitude(d));
    pc_touch_set_stick(sx, sy, 0);
}

void pc_touch_go_retry(Game_play* play, const PCTouchPlayerState* p) {
    if (s_go.retry <= 0 || s_go.mode != 0 || pc_touch_face_pending()) return;
    const PCTouchWorld* w = pc_touch_world();
    // A message, a menu, a new action or another scene shows that the press worked or the
    // situation has changed, so the remaining sides are dropped.
    if (pc_touch_msg_open() || pc_touch_submenu_type(play) != 0 || !pc_touch_steerable_index(p->main_index) ||
        w->scene() != s_go.retry_scene || w->talk_demo()) {
        s_go.retry = 0;
        s_go.side_count = 0;
        return;
    }
    // Acts on the call that finds 1 and leaves 0 behind, so one press leads to at most one further
    // side.
    if (s_go.retry-- != 1) return;
    s_go.side_index++;
    if (s_go.side_index < s_go.side_count) {
        const f32 ox = s_go.object_x, oz = s_go.object_z;
        pc_touch_go_to(3, kA, nullptr, s_go.side_x[s_go.side_index], s_go.side_z[s_go.side_index], 5.0f, 60.0f);
        s_go.object_x = ox;
        s_go.object_z = oz;
        pc_log("[TOUCH] another side (%d of %d)\n", s_go.side_index + 1, s_go.side_count);
    } else {
        s_go.side_count = 0;
    }
}
