// Keeping the aquarium's fish in their tanks and apart: the tank walls and
// rocks, the goby's den, the weed and fish-to-fish passes, the big fish of
// tank 3, the water current, steering along walls, escape headings, the
// player tests, the ripple, and the small motion and random routines.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "graphics/sys_math3d.h"
#include "player_records/m_pockets.h"
#include "pc_main.h"

using namespace mfish_util;

namespace {

// Indexed by tank 0 to 4; mfish_get_flow_vec tests tank_ok before reading it. It scales the
// finished current: a raw push of 1.5 becomes 0.075 in tank 0 but 0.3 in tank 2.
const f32 flow_strength[5] = {0.05f, 0.06f, 0.2f, 0.05f, 0.08f};
// One bit per fish kind, set once mfish_keep_finite has logged that kind, so a fish that keeps
// failing does not flood the log. mfish_steer_room_start clears it.
u64 l_nan_logged = 0;

bool tank_ok(s16 tank) { return tank >= 0 && tank <= 4; }

// Turns the wall flags into the yaw that faces the wall. Yaw 0 faces +z and 0x4000 faces +x. A +z
// wall and no wall both give 0, so readers must test the flags before they trust wall_angle.
void wall_angle_from_flags(Museum_Fish_Prv_data* fish) {
    const s16 f = fish->flags;
    s16 w = 0;
    if ((f & MFISH_FLAG_WALL_NX) != 0) {
        w = static_cast<s16>(0xC000);
    } else if ((f & MFISH_FLAG_WALL_PX) != 0) {
        w = 0x4000;
    }
    const bool x_wall = (f & (MFISH_FLAG_WALL_NX | MFISH_FLAG_WALL_PX)) != 0;
    if ((f & MFISH_FLAG_WALL_NZ) != 0) {
        // In a corner the result lies halfway between the two walls. With +x (0x4000) and -z it is
        // 0x7FFF - 0x2000 = 24575, about 135 degrees; with -x the halved angle is negative and the
        // sum wraps to about -135 degrees.
        w = x_wall ? static_cast<s16>(0x7FFF - w / 2) : static_cast<s16>(0x8000);
    } else if ((f & MFISH_FLAG_WALL_PZ) != 0) {
        w = x_wall ? static_cast<s16>(w / 2) : 0;
    }
    fish->wall_angle = w;
}

// The angle of (degrees) as s16, wrapping like the game's angle conversion.
s16 wrap_deg(f32 d) { return static_cast<s16>(static_cast<s32>(182.04445f * d)); }

}  // namespace

// ---- walls and rocks ---------------------------------------------------------------------------

void Museum_Fish_objchk_pos_set(Museum_Fish_Prv_data* fish) {
    // The wall, weed and fish passes measure from this point, not from position. A negative
    // center_offset puts it behind position along the yaw. It goes stale when position or yaw
    // changes, so it must be set again after a move.
    const f32 o = fish->init.center_offset;
    fish->check_pos = {fish->position.x + o * sin_s(fish->angle.y), fish->position.y,
                       fish->position.z + o * cos_s(fish->angle.y)};
}

// Keeps check_pos inside the tank's box and records which walls it met and how far off each one
// is. mfish_move_smooth reads wall_dist, so this pass has to run before it. A bad tank number
// leaves the fish untouched.
void Museum_Fish_BGCheck(Museum_Fish_Prv_data* fish) {
    if (!tank_ok(fish->tank)) return;
    const f32 m = fish->init.wall_margin;
    const s16 yaw = fish->angle.y;
    f32 fx = 1.0f, fz = 1.0f;
    const s16 mode = fish->mode;
    // The margin follows the fish's outline: full along its body, down to 0.3 across it, and less
    // when it bends. For margin -6, yaw 0 and no bend, fx is 0.3 and fz is 1, so the half widths
    // are 52.2 in x and 48 in z.
    if ((mode == 0 || mode == 1 || mode == 2 || mode == 11) && m < 0.0f) {
        const f32 b = 0.5f + 0.5f * fabs_f(cos_s(fish->bend));
        fx = 0.3f + 0.7f * fabs_f(sin_s(yaw)) * b;
        fz = 0.3f + 0.7f * fabs_f(cos_s(yaw)) * b;
    } else if (mode == 7 || mode == 9 || mode == 10) {
        const f32 b = 0.6f + 0.4f * fabs_f(cos_s(fish->bend));
        fx = 0.6f + 0.4f * fabs_f(sin_s(yaw)) * b;
        fz = 0.6f + 0.4f * fabs_f(cos_s(yaw)) * b;
    }
    const xyz_t& c = suisou_pos[fish->tank];
    f32 hx, hpz, hnz;
    if (fish->tank < 4) {
        hx = 54.0f + m * fx;
        hpz = hnz = 54.0f + m * fz;
    } else {
        // Tank 4 is wide and not symmetric in z: 14 units toward +z (9 for kind 43) and 30 toward
        // -z, before the margin is taken off.
        hx = 229.0f + m * fx;
        hpz = (fish->kind == 43 ? 9.0f : 14.0f) + m * fz;
        hnz = 30.0f + m * fz;
    }
    // Flags and angle describe this pass alone, so they are cleared before any test sets them.
    fish->flags &= ~MFISH_FLAG_WALLS;
    fish->wall_angle = 0;
    Museum_Fish_objchk_pos_set(fish);
    // The overshoot is measured at check_pos but taken off position. The offset between the two is
    // fixed while the yaw stands, so check_pos ends exactly on the limit.
    if (fish->check_pos.x > c.x + hx) {
        fish->position.x -= fish->check_pos.x - (c.x + hx);
        fish->flags |= MFISH_FLAG_WALL_PX;
    } else if (fish->check_pos.x < c.x - hx) {
        fish->position.x += (c.x - hx) - fish->check_pos.x;
        fish->flags |= MFISH_FLAG_WALL_NX;
    }
    if (fish->check_pos.z > c.z + hpz) {
        fish->position.z -= fish->check_pos.z - (c.z + hpz);
        fish->flags |= MFISH_FLAG_WALL_PZ;
    } else if (fish->check_pos.z < c.z - hnz) {
        fish->position.z += (c.z - hnz) - fish->check_pos.z;
        fish->flags |= MFISH_FLAG_WALL_NZ;
    }
    Museum_Fish_objchk_pos_set(fish);
    // Order is -x, +x, -z, +z. The distances come from the corrected check_pos, so they do not go
    // below zero beyond rounding.
    fish->wall_dist[0] = fish->check_pos.x - (c.x - hx);
    fish->wall_dist[1] = (c.x + hx) - fish->check_pos.x;
    fish->wall_dist[2] = fish->check_pos.z - (c.z - hnz);
    fish->wall_dist[3] = (c.z + hpz) - fish->check_pos.z;
    // The rocks can add wall flags of their own, so they are tested before the wall angle is made
    // from the flags.
    if (fish->tank < 4 && fish->kind != 26) Museum_Fish_ObjBGCheck(fish, fx, fz);
    wall_angle_from_flags(fish);
}

// Treats the rock as a box in one corner of the tank. The sides set 1000 units away lie far past
// the glass, so the shortest way out is never through them.
void Museum_Fish_ObjBGCheck(Museum_Fish_Prv_data* fish, f32 fx, f32 fz) {
    if (fish->tank < 0 || fish->tank > 3) return;
    const xyz_t& c = suisou_pos[fish->tank];
    f32 x_from, x_to, z_from, z_to, top;
    switch (fish->tank) {
    case 0: x_from = c.x - 20; x_to = c.x + 1000; z_from = c.z - 1000; z_to = c.z - 25; top = 85; break;
    case 1:
        x_from = c.x - 5; x_to = c.x + 1000; z_from = c.z - 1000; z_to = c.z - 10;
        // The top of this rock slopes: 70 at its edge at c.x - 5, 75 at c.x + 30, and it would
        // reach 80 at c.x + 65.
        top = 75.0f - 5.0f * cos_s(wrap_deg(180.0f * (fish->check_pos.x - (c.x - 5.0f)) / 70.0f));
        break;
    case 2: x_from = c.x - 1000; x_to = c.x - 5; z_from = c.z - 1000; z_to = c.z - 20; top = 80; break;
    default: x_from = c.x - 20; x_to = c.x + 1000; z_from = c.z - 1000; z_to = c.z - 5; top = 75; break;
    }
    const f32 up = top - fish->position.y;
    if (up <= 0.0f) return;
    const f32 m = fish->init.wall_margin;
    // Each value is the move along that axis that would clear the box on one side. With a negative
    // margin the fish overlaps the rock while both "hi" values are positive and both "lo" values
    // are negative.
    const f32 px_hi = x_to - (fish->position.x + m * fx);
    const f32 px_lo = x_from - (fish->position.x - m * fx);
    const f32 pz_hi = z_to - (fish->position.z + m * fz);
    const f32 pz_lo = z_from - (fish->position.z - m * fz);
    if (!(px_hi > 0.0f && pz_hi > 0.0f && px_lo < 0.0f && pz_lo < 0.0f)) return;
    f32 push_x, push_z;
    // The shorter way out is taken on each axis. The flag names the side the rock is on, and it is
    // held back if the glass has already set the opposite side, so a fish never carries both flags
    // of one axis.
    if (px_hi > -px_lo) {
        push_x = px_lo;
        if ((fish->flags & MFISH_FLAG_WALL_NX) == 0) fish->flags |= MFISH_FLAG_WALL_PX;
    } else {
        push_x = px_hi;
        if ((fish->flags & MFISH_FLAG_WALL_PX) == 0) fish->flags |= MFISH_FLAG_WALL_NX;
    }
    if (pz_hi > -pz_lo) {
        push_z = pz_lo;
        if ((fish->flags & MFISH_FLAG_WALL_NZ) == 0) fish->flags |= MFISH_FLAG_WALL_PZ;
    } else {
        push_z = pz_hi;
        if ((fish->flags & MFISH_FLAG_WALL_PZ) == 0) fish->flags |= MFISH_FLAG_WALL_NZ;
    }
    // Tank 0, margin -6, yaw 0, fish at c.x, c.z - 30: push_x is -21.8 and push_z is 11. At height
    // 80 the lift is 5, so the fish goes up; at height 70 the lift is 15, so it slides 11 along z
    // instead. Mode 10 is never lifted.
    if (min_f(fabs_f(push_x), fabs_f(push_z)) > up && fish->mode != 10) {
        // Over the rock is the shorter way.
        fish->position.y += up;
        if (fish->mode == 3) fish->target_pitch = 0x2000;
        // Brings this kind's pitch back toward 30 degrees (5461) by 2 degrees (364) on each pass
        // that lifts it.
        if (fish->kind == 15) {
            if (fish->target_pitch > 5461) {
                fish->target_pitch = static_cast<s16>(fish->target_pitch - 364);
            } else if (fish->target_pitch < -5461) {
                fish->target_pitch = static_cast<s16>(fish->target_pitch + 364);
            }
        }
    } else if (fabs_f(push_x) > fabs_f(push_z)) {
        fish->position.z += push_z;
    } else {
        fish->position.x += push_x;
    }
}

// Does the job of Museum_Fish_BGCheck for a smaller pen, c.x to c.x + 45 and c.z - 45 to c.z -
// 17.5, with a sloping floor. It fills the same flags, wall_angle and wall_dist, so later steering
// works unchanged.
void Museum_Fish_DonkoBGCheck(Museum_Fish_Prv_data* fish) {
    if (!tank_ok(fish->tank)) return;
    const s16 yaw = fish->angle.y;
    const f32 b = 0.5f + 0.5f * fabs_f(cos_s(fish->bend));
    const f32 fx = 0.3f + 0.7f * sin_s(yaw) * b;
    const f32 fz = 0.3f + 0.7f * cos_s(yaw) * b;
    const f32 m = fish->init.wall_margin;
    const xyz_t& c = suisou_pos[fish->tank];
    fish->flags &= ~MFISH_FLAG_WALLS;
    fish->wall_angle = 0;
    Museum_Fish_objchk_pos_set(fish);
    f32* wd = fish->wall_dist;
    wd[0] = fish->position.x + m * fx - c.x;
    wd[1] = c.x + 45.0f - (fish->position.x - m * fx);
    wd[2] = fish->position.z + m * fz - (c.z - 45.0f);
    wd[3] = c.z - 17.5f - (fish->position.z - m * fz);
    // A negative distance is the overshoot. Position is moved back by it and the distance set to
    // 0, because the floor code below uses these distances.
    if (wd[0] < 0.0f) {
        fish->position.x -= wd[0];
        wd[0] = 0.0f;
        fish->flags |= MFISH_FLAG_WALL_NX;
    } else if (wd[1] < 0.0f) {
        fish->position.x += wd[1];
        wd[1] = 0.0f;
        fish->flags |= MFISH_FLAG_WALL_PX;
    }
    if (wd[2] < 0.0f) {
        fish->position.z -= wd[2];
        wd[2] = 0.0f;
        fish->flags |= MFISH_FLAG_WALL_NZ;
    } else if (wd[3] < 0.0f) {
        fish->position.z += wd[3];
        wd[3] = 0.0f;
        fish->flags |= MFISH_FLAG_WALL_PZ;
    }
    wall_angle_from_flags(fish);
    // Floor height at x: 70 at c.x, 76 at c.x + 27.5, rising toward 82 at c.x + 55.
    auto bottom = [&c](f32 x) { return 76.0f - 6.0f * cos_s(wrap_deg(180.0f * (x - c.x) / 55.0f)); };
    f32 under = bottom(fish->check_pos.x) - fish->position.y;
    f32 ahead = bottom(fish->check_pos.x + sin_s(yaw)) - fish->position.y;
    // Within 5 units of a wall the floor is taken as lower, by half of what is missing: 1 unit
    // from the wall lowers it by 2. The same is worked out one unit ahead, so both ends of the
    // slope follow one rule.
    const f32 w = min_f(min_f(wd[0], wd[1]), min_f(wd[2], wd[3]));
    if (w < 5.0f) under -= (5.0f - w) / 2.0f;
    const f32 w2 = min_f(min_f(wd[3] - cos_s(yaw), wd[2] + cos_s(yaw)), min_f(wd[1] - sin_s(yaw), wd[0] + sin_s(yaw)));
    if (w2 < 5.0f) ahead -= (5.0f - w2) / 2.0f;
    // The slope over one unit of travel becomes the pitch. If the floor rises ahead, ahead exceeds
    // under and the pitch is negative, which is nose up in mfish_calc_speed_3d.
    fish->target_pitch = atans_table(1.0f, -(ahead - under));
    if (under > 0.0f) {
        fish->position.y += under;
        fish->velocity.y *= 0.95f;
    }
}

// ---- weeds and fish ----------------------------------------------------------------------------

void Museum_Fish_Kusa_Check(Museum_Fish_actor* actor) {
    for (Museum_Fish_Prv_data& fish : actor->fish) {
        fish.flags &= ~MFISH_FLAG_KUSA;
        if (fish.kind == 26 || fish.kind == 31 || fish.kind == 33) continue;
        const bool sea = fish.tank == 4;
        const f32 r = fish.init.body_length + (sea ? 10.0f : 5.0f);
        f32 gx = 0.0f, gz = 0.0f;
        s32 n = 0;
        for (s32 j = 0; j < MFISH_KUSA_NUM; j++) {
            if (kusa_group_tbl[j] != fish.tank) continue;
            // The height depends on the weed's place in the table: the first five reach 90, the
            // next five 115, the rest 80. A fish at or above the top passes over.
            const f32 top = j < 5 ? 90.0f : (j < 10 ? 115.0f : 80.0f);
            if (!(top > fish.check_pos.y)) continue;
            Museum_Fish_Keyframe* kf = &actor->kusa[j];
            const f32 dx = fish.check_pos.x - (kusa_pos[j].x + kf->tip_x);
            const f32 dz = fish.check_pos.z - (kusa_pos[j].z + kf->tip_z);
            const f32 dd = dx * dx + dz * dz;
            if (!(dd < r * r)) continue;
            const s16 v = atans_table(dz, dx);
            // A tenth of the overlap is undone per pass. For body length 7.5 in tank 0 the reach
            // is 12.5; at distance 2.5, t is 1, so the fish moves 1 unit, and with push power 0.4
            // the tip moves 0.6 the other way.
            const f32 t = (r - sqrtf(dd)) * 0.1f;
            const f32 sv = sin_s(v), cv = cos_s(v);
            gx += sv * t;
            // In tank 4 the z push on the fish is kept at 0.2 or more, so weeds there move fish
            // toward +z and never toward the back.
            gz += (sea ? max_f(cv, 0.2f) : cv) * t;
            kf->tip_x -= 1.5f * fish.init.push_power * t * sv;
            kf->tip_z -= 1.5f * fish.init.push_power * t * (sea ? max_f(cv, 0.1f) : cv);
            // The tip may lean at most 4 units from its base; a longer lean is scaled back with
            // its direction kept.
            const f32 len = sqrtf(kf->tip_x * kf->tip_x + kf->tip_z * kf->tip_z);
            if (len > 4.0f) {
                kf->tip_x *= 4.0f / len;
                kf->tip_z *= 4.0f / len;
            }
            kf->sway_speed = 637;
            n++;
        }
        if (n > 0) {
            fish.flags |= MFISH_FLAG_KUSA;
            fish.position.x += gx / n;
            fish.position.z += gz / n;
        }
    }
}

static bool shown(const Museum_Fish_Prv_data& f) { return (f.flags & MFISH_FLAG_SHOWN) != 0; }

// Finds each fish's nearest neighbour and pushes overlapping fish apart. Each pair is met twice,
// once from either side, and only r is moved. Overlaps use check_pos, which this pass does not
// update, so earlier moves do not change later overlaps.
void Museum_Fish_Object_Check(Museum_Fish_actor* actor, Game_play* play) {
    for (Museum_Fish_Prv_data& f : actor->fish) f.flags &= ~MFISH_FLAG_TOUCH;
    for (Museum_Fish_Prv_data& r : actor->fish) {
        const s32 rk = r.kind;
        // Kind 32 is left out here but not in the inner loop, so it pushes others without being
        // pushed. Kinds 10 and 39 are left out of both and handled by Museum_Fish_BigFishObjCheck.
        if (!shown(r) || rk == 10 || rk == 26 || rk == 32 || rk == 33 || rk == 39) continue;
        f32 nearest = 1e30f;
        r.repel_target = nullptr;
        f32 hx = 0.0f, hz = 0.0f, vy = 0.0f;
        s32 hn = 0, vn = 0;
        for (Museum_Fish_Prv_data& q : actor->fish) {
            const s32 qk = q.kind;
            if (&q == &r || !shown(q) || q.tank != r.tank || qk == 10 || qk == 26 || qk == 33 || qk == 39) continue;
            xyz_t d;
            xyz_t_sub(&r.check_pos, &q.check_pos, &d);
            const f32 dist = sqrtf(d.x * d.x + d.y * d.y + d.z * d.z);
            // The nearest fish is kept even without contact, since mfish_get_flow_vec pushes away
            // from repel_target over a much longer range.
            if (dist < nearest) {
                r.repel_target = &q;
                nearest = dist;
            }
            const f32 hs = r.init.body_height + q.init.body_height;
            const f32 ls = r.init.body_length + q.init.body_length;
            const f32 hd2 = d.x * d.x + d.z * d.z;
            if (!(fabs_f(d.y) < hs && hd2 < ls * ls)) continue;
            f32 hpen = ls - sqrtf(hd2);
            // Signed, unlike hpen: positive lifts a fish that is above its neighbour, negative
            // lowers one that is level or below. A fifth of each overlap is used per pass.
            f32 vpen = d.y > 0.0f ? hs - d.y : -d.y - hs;
            vpen *= 0.2f;
            hpen *= 0.2f;
            r.touch_angle = atans_table(d.z, d.x);
            r.flags |= MFISH_FLAG_TOUCH;
            q.touch_angle = static_cast<s16>(r.touch_angle + 0x7FFF);
            r.avoid_target = &q;
            const f32 rp = r.init.push_power;
            f32 qp = q.init.push_power;
            // A neighbour whose wall lies within a quarter turn of the touch angle counts with
            // double power. Powers 0.4 against 0.6 give w = 0.36; doubled, 1.2 / 1.6 * 0.6 = 0.45.
            if ((q.flags & MFISH_FLAG_WALLS) != 0 && abs_s(static_cast<s16>(q.wall_angle - r.touch_angle)) <= 0x3FFF) {
                qp *= 2.0f;
            }
            // A fish pushing harder than 1 gets a negative weight and moves
            // toward the fish it touches, as the game's fish did.
            const f32 w = qp / (rp + qp) * (1.0f - rp);
            hpen *= w;
            vpen *= w;
            // The fish parts along the axis with the smaller overlap. Mode 10 and kind 31 are only
            // moved sideways.
            if (fabs_f(vpen) > hpen || r.mode == 10 || rk == 31) {
                hx += sin_s(r.touch_angle) * hpen;
                hz += cos_s(r.touch_angle) * hpen;
                hn++;
            } else {
                vy += vpen;
                vn++;
            }
            if (q.init.push_power > rp && r.pushed <= 10.0f * r.init.body_length) r.pushed += hpen;
        }
        if (hn > 0) {
            r.position.x += hx / hn;
            r.position.z += hz / hn;
        }
        if (vn > 0) {
            const f32 avg = vy / vn;
            // The step in height is held to half a unit, but height_offset takes the whole
            // average, so in modes 0 and 11 the height the fish keeps to shifts with it.
            r.position.y += clamp_f(avg, -0.5f, 0.5f);
            if (r.mode == 0 || r.mode == 11) r.height_offset += avg;
        }
        if (hn > 0 && vn > 0 && r.avoid_target != nullptr) {
            r.touch_angle = atans_table(r.avoid_target->position.z - r.position.z,
                                        r.avoid_target->position.x - r.position.x);
        }
    }
    for (Museum_Fish_Prv_data& r : actor->fish) {
        if (r.tank == 3 && r.mode != 7) Museum_Fish_BigFishObjCheck(&r, play);
    }
}

// Handles contact with the two big fish. It takes them from the fish array by index, so entries 39
// and 10 must stay where they are.
void Museum_Fish_BigFishObjCheck(Museum_Fish_Prv_data* fish, Game_play*) {
    Museum_Fish_actor* act = MF_Control_Actor;
    if (act == nullptr) return;
    static const s32 big[2] = {39, 10};
    static const f32 band[2] = {430.0f, 530.0f};
    for (s32 i = 0; i < 2; i++) {
        Museum_Fish_Prv_data* b = &act->fish[big[i]];
        if (b == fish || !shown(*b)) continue;
        const s16 yaw = fish->angle.y;
        const f32 rx = b->init.body_length + fish->init.body_length * (0.7f + 0.3f * sin_s(yaw));
        const f32 rz = 10.0f + fish->init.body_length * (0.7f + 0.3f * cos_s(yaw));
        const f32 ry = b->init.body_height + fish->init.body_height;
        xyz_t d;
        xyz_t_sub(&fish->check_pos, &b->check_pos, &d);
        if (!(fabs_f(d.z) < rz && fabs_f(d.y) < ry && fabs_f(d.x) < rx)) continue;
        const f32 px = rx - fabs_f(d.x), pz = rz - fabs_f(d.z), py = ry - fabs_f(d.y);
        // The fish parts along the axis of least overlap. The small one moves up to 0.25 in
        // height, the big one at most 0.05, so the big fish hardly gives way.
        if (py < min_f(px, pz)) {
            const f32 s = min_f(py, 0.25f), t = min_f(py, 0.05f);
            if (d.y < 0.0f) {
                fish->position.y -= s;
                b->position.y += t;
            } else {
                fish->position.y += s;
                b->position.y -= t;
            }
        } else if (px > pz) {
            const f32 s = min_f(max_f(fabs_f(cos_s(yaw) * fish->speed), 0.5f), pz);
            if (d.z < 0.0f) {
                fish->position.z -= s;
                // The big fish is nudged in z only while it has not passed its band by 10 units:
                // entry 39 (band 430) is pushed toward +z below 440 and toward -z above 420.
                if (b->check_pos.z < band[i] + 10.0f) b->position.z += min_f(pz, 0.05f);
            } else {
                fish->position.z += s;
                if (b->check_pos.z > band[i] - 10.0f) b->position.z -= min_f(pz, 0.05f);
            }
        } else {
            const f32 s = min_f(max_f(fabs_f(sin_s(yaw) * fish->speed), 0.5f), px);
            if (d.x < 0.0f) {
                fish->position.x -= s;
                b->position.x += min_f(px, 0.05f);
            } else {
                fish->position.x += s;
                b->position.x -= min_f(px, 0.05f);
            }
        }
    }
}

// ---- current and steering ------------------------------------------------------------------

void mfish_get_flow_vec(Museum_Fish_Prv_data* fish, Game_play*) {
    // Builds the current for this fish into fish->flow. Nothing moves until mfish_pos_move_flow or
    // mfish_pos_move_with_flow adds it to position.
    if (!tank_ok(fish->tank)) return;
    const s16 tank = fish->tank;
    const xyz_t& c = suisou_pos[tank];
    xyz_t d;
    xyz_t_sub(&fish->position, &c, &d);
    const f32 hd = sqrtf(d.x * d.x + d.z * d.z);
    const f32 a = 0.2f + 0.1f * sin_s(wrap_deg(hd / 2.0f));
    xyz_t v = {cos_s(wrap_deg(6.0f * d.x)) * a, cos_s(wrap_deg(180.0f * d.y / 70.0f)) * a / 2.0f,
               cos_s(wrap_deg(6.0f * d.z)) * a};
    const s16 theta = atans_table(d.z, d.x);
    const s16 phi = MF_Control_Actor != nullptr ? MF_Control_Actor->flow_angle[tank] : 0;
    const f32 u = tank == 2 ? 2.0f : 1.5f;
    v.x += cos_s(static_cast<s16>(theta + phi)) * u;
    v.z += sin_s(static_cast<s16>(theta + phi)) * u;
    const s16 yaw = fish->angle.y;
    const f32 cp = cos_s(fish->angle.x);
    // The current acts most on a fish lying across it: the x part is full when the fish faces
    // along z, the z part when it faces along x. Pitch and bend weaken it further.
    v.x *= fabs_f(cp * cos_s(yaw));
    v.z *= fabs_f(cp * sin_s(yaw));
    if (fish->mode != 3) {
        v.x *= cos_s(fish->bend);
        v.z *= cos_s(fish->bend);
    }
    if (tank == 4) {
        v.z += 0.5f * cos_s(static_cast<s16>(yaw + 0x4000));
    } else if (tank == 2) {
        v.x -= 0.02f * fabs_f(cos_s(yaw));
        if (abs_s(static_cast<s16>(yaw - 0x8000)) <= 18203) v.x = min_f(v.x, -1.0f);
    }
    if (const Museum_Fish_Prv_data* q = fish->repel_target) {
        const f32 big_r = 2.0f * fish->init.body_length + q->init.body_length * (tank == 4 ? 10.0f : 5.0f);
        xyz_t dd;
        xyz_t_sub(&fish->position, &q->position, &dd);
        const f32 dl = sqrtf(dd.x * dd.x + dd.y * dd.y + dd.z * dd.z);
        // Two fish at one point give no direction to part them: nothing is added.
        if (dl > 0.0f && dl < big_r) {
            // The push is the neighbour's full power at contact and falls off by the square to 0
            // at big_r. With big_r 50, distance 25 and power 0.4 it is 0.4 * 0.25 = 0.1. Dividing
            // by dl turns dd into a plain direction.
            const f32 k = q->init.push_power * (dl - big_r) * (dl - big_r) / (big_r * big_r) / dl;
            v.x += dd.x * k;
            v.y += dd.y * k;
            v.z += dd.z * k;
        }
    }
    if (tank == 2 && v.x < 0.0f) v.x *= 1.1f;
    xyz_t_mult_v(&v, flow_strength[tank]);
    add_calc2(&fish->flow.x, v.x, 0.5f, 0.1f);
    add_calc2(&fish->flow.y, v.y, 0.5f, 0.1f);
    add_calc2(&fish->flow.z, v.z, 0.5f, 0.1f);
}

// Brakes and turns a fish before it reaches the glass, using wall_dist from the last wall pass.
// The wall direction is built as in wall_angle_from_flags, but from 20 units away.
void mfish_move_smooth(Museum_Fish_Prv_data* fish) {
    const f32* wd = fish->wall_dist;
    bool near20 = false, near5 = false;
    for (s32 i = 0; i < 4; i++) {
        near20 = near20 || wd[i] < 20.0f;
        near5 = near5 || wd[i] < 5.0f;
    }
    if (!near20) return;
    s16 w = 0;
    if (wd[1] < 20.0f) {
        w = 0x4000;
    } else if (wd[0] < 20.0f) {
        w = static_cast<s16>(0xC000);
    }
    if (wd[3] < 20.0f) {
        w = w == 0 ? 0 : static_cast<s16>(w / 2);
    } else if (wd[2] < 20.0f) {
        w = w == 0 ? static_cast<s16>(0x8000) : static_cast<s16>(0x7FFF - w / 2);
    }
    if ((fish->speed <= 0.0f && !near5) || fish->process == mfish_peck_process) return;
    const s16 diff = static_cast<s16>(fish->angle.y - w);
    // Braking applies within 45 degrees of the wall: strongest head on, fading to nothing at 45,
    // where cos(2 * diff) is 0.
    if (abs_s(diff) <= 0x1FFF) add_calc0(&fish->speed, 0.1f * cos_s(static_cast<s16>(2 * diff)), 0.02f);
    if (!(fish->tank == 0 || fish->mode == 10 || fish->mode == 11 || fish->kind == 25)) return;
    if (abs_s(diff) > 0x3FFF || abs_s(fish->yaw_step) > 0x71B) return;
    s16* target = fish->process == mfish_afish_dummy_process ? &fish->rest_yaw : &fish->target_yaw;
    const f32 k = diff > 0 ? 12.0f : 5.0f;
    const s16 max_step =
        static_cast<s16>(static_cast<s32>(182.04445f * (fish->speed * cos_s(diff) * k + 1.5f)) / 2);
    // The fish is turned to run along the wall, on the side it already leans to. With a +x wall
    // (0x4000) and yaw 0x5000 the goal is 0x8000. At speed 0.5, nearly head on with diff positive,
    // the step limit is (0.5 * 12 + 1.5) / 2, about 3.7 degrees.
    add_calc_short_angle2(target, static_cast<s16>(diff > 0 ? w + 0x4000 : w - 0x4000), 0.13397f, max_step, 91);
}

// Returns a heading at right angles to the neighbour, on the side the fish already leans to:
// neighbour at 0x2000 and yaw 0x3000 give 0x6000. A neighbour more than 90 degrees off the nose
// falls back to touch_angle. It also changes speed in modes 1, 2 and 6.
s16 mfish_get_escape_angle(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Prv_data* a = fish->avoid_target;
    if (a == nullptr) return fish->touch_angle;
    const s16 b = atans_table(a->position.z - fish->position.z, a->position.x - fish->position.x);
    const s16 diff = static_cast<s16>(fish->angle.y - b);
    if (abs_s(diff) > 0x3FFF) return fish->touch_angle;
    const Museum_Fish_Init_data& in = fish->init;
    if (fish->mode == 1 || fish->mode == 2) {
        // A neighbour heading the other way is passed at full speed; behind one going the same way
        // the fish slows to speed_min.
        if (abs_s(static_cast<s16>(a->angle.y - fish->angle.y)) > 0x4000) {
            add_calc2(&fish->target_speed, in.speed_min + in.speed_range, 0.1f, 0.3f);
        } else {
            add_calc2(&fish->target_speed, in.speed_min, 0.05f, 0.3f);
        }
    } else if (fish->mode == 6) {
        if (fish->speed > 0.0f) {
            add_calc2(&fish->speed, in.speed_min + in.speed_range, 0.25f, 0.1f);
        } else {
            fish->speed *= 0.95f;
        }
    }
    return static_cast<s16>(diff > 0 ? b + 0x4000 : b - 0x4000);
}

// ---- the player -------------------------------------------------------------------------------

f32 mfish_get_player_angle(Museum_Fish_Prv_data* fish, Game_play* play, s16* heading, s16* pitch, f32* distance) {
    Actor* p = get_player_actor_withoutCheck(play);
    s16 h = fish->angle.y, pt = 0;
    f32 dist = 10000.0f;  // no player: far away
    if (p != nullptr) {
        // The aim is 40 units above the player's position. The distance leaves out height, and a
        // player above the fish gives a negative pitch, nose up.
        const xyz_t d = {p->world.position.x - fish->position.x, p->world.position.y + 40.0f - fish->position.y,
                         p->world.position.z - fish->position.z};
        dist = sqrtf(d.x * d.x + d.z * d.z);
        h = atans_table(d.z, d.x);
        pt = atans_table(dist, -d.y);
    }
    if (heading != nullptr) *heading = h;
    if (pitch != nullptr) *pitch = pt;
    if (distance != nullptr) *distance = dist;
    return dist;
}

// The items are tested in order, so with both in the pockets only kinds 2 and 3 answer. Kind 24
// needs no item, just the player at its tank.
s32 mfish_peck_check(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_actor* act = MF_Control_Actor;
    if (act == nullptr || act->player_area != fish->tank) return 0;
    if (fish->kind == 24) return 1;
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return 0;
    if (mPr_GetPossessionItemIdx(priv, 0x2806) >= 0) return (fish->kind == 2 || fish->kind == 3) ? 1 : 0;
    if (mPr_GetPossessionItemIdxItem1Category(priv, 8) >= 0) return (fish->kind == 23 || fish->kind == 30) ? 1 : 0;
    return 0;
}

s32 mfish_peck_wall_check(Museum_Fish_Prv_data* fish, Game_play* play) {
    // The flags come first because wall_angle is 0 both for a +z wall and for no wall.
    if ((fish->flags & MFISH_FLAG_WALLS) == 0) return 0;
    if (abs_s(static_cast<s16>(fish->angle.y - fish->wall_angle)) > 0x1FFF) return 0;
    Actor* p = get_player_actor_withoutCheck(play);
    return p != nullptr && search_position_distance(&p->world.position, &fish->position) < 60.0f ? 1 : 0;
}

// Once the peck runs, count alone decides whether it goes on. Otherwise the fish must be low in
// one part of tank 2: with body length 10.6 and 40 units out, the height limit is 75 + 5.3 - 6 =
// 74.3.
s32 mfish_ground_peck_before_check(Museum_Fish_Prv_data* fish, Game_play*) {
    if (fish->process == mfish_ground_peck_process) return fish->count > 0 ? 1 : 0;
    if (fish->tank != 2) return 0;
    const xyz_t& c = suisou_pos[2];
    const f32 dx = fish->position.x - c.x, dz = fish->position.z - c.z;
    if (!(fish->position.x < c.x + 20.0f && fish->position.z > c.z - 10.0f)) return 0;
    if (!(fish->position.y < 75.0f + 0.5f * fish->init.body_length - 0.15f * max_f(fabs_f(dx), fabs_f(dz)))) return 0;
    return fqrand() > 0.2f ? 1 : 0;
}

// ---- effects, motion, random ------------------------------------------------------------------

void mfish_hamon_make(Museum_Fish_Prv_data* fish, Game_play* play) {
    // At most one ripple per eight frames, and near a wall only while the fish faces within about
    // 80 degrees of it.
    if ((play->frame_counter & 7) != 0) return;
    if ((fish->flags & MFISH_FLAG_WALLS) != 0 && abs_s(static_cast<s16>(fish->wall_angle - fish->angle.y)) > 14562) {
        return;
    }
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip == nullptr || clip->effect_make_proc == nullptr) return;
    clip->effect_make_proc(69, {fish->position.x, 115.0f, fish->position.z}, 2,
                           static_cast<s16>(fish->angle.y + 0x7FFF), &play->game, 0xFFFF, 7, 0);
}

void mfish_body_wind_anime_play(Museum_Fish_Prv_data* fish) {
    fish->wind_phase0 = static_cast<s16>(fish->wind_phase0 + static_cast<s32>(182.04445f * (1.5f + fqrand())));
    fish->wind_phase1 = static_cast<s16>(fish->wind_phase1 + static_cast<s32>(182.04445f * (0.5f + 0.5f * fqrand())));
}

void mfish_pos_move_flow(Museum_Fish_Prv_data* fish) { xyz_t_add(&fish->position, &fish->flow, &fish->position); }
void mfish_pos_move(Museum_Fish_Prv_data* fish) { xyz_t_add(&fish->position, &fish->velocity, &fish->position); }
void mfish_pos_move_with_flow(Museum_Fish_Prv_data* fish) {
    fish->position.x += fish->flow.x + fish->velocity.x;
    fish->position.y += fish->flow.y + fish->velocity.y;
    fish->position.z += fish->flow.z + fish->velocity.z;
}
// Positive pitch points down: speed 1, yaw 0 and pitch 0x2000 give y -0.707 and z 0.707.
// mfish_calc_speed leaves velocity.y alone, so a vertical speed set elsewhere survives it.
void mfish_calc_speed_3d(Museum_Fish_Prv_data* fish) {
    const f32 h = cos_s(fish->angle.x) * fish->speed;
    fish->velocity = {sin_s(fish->angle.y) * h, -sin_s(fish->angle.x) * fish->speed, cos_s(fish->angle.y) * h};
}
void mfish_set_speed(Museum_Fish_Prv_data* fish, f32 x, f32 y, f32 z) { fish->velocity = {x, y, z}; }
void mfish_calc_speed(Museum_Fish_Prv_data* fish) {
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
}
void mfish_pos_moveF(Museum_Fish_Prv_data* fish) {
    mfish_calc_speed(fish);
    mfish_pos_move(fish);
}
s16 mfish_calc_timer_s(s16* timer) {
    if (*timer != 0) (*timer)--;
    return *timer;
}

// Keeps the larger of |d| and sqrt(e) with d's sign, so results lean toward the ends of the range.
// For d = -0.3 and e = 0.25 the result is -0.5; Rnd_EX_f(10) then gives 2.5 and Rnd_EX_fx(10)
// gives -2.5.
static f32 rnd_ex(void) {
    f32 d = 2.0f * fqrand2();
    const f32 e = fqrand();
    if (e > d * d) d = d < 0.0f ? -sqrtf(e) : sqrtf(e);
    return d;
}
f32 Rnd_EX_f(f32 b) { return b * (rnd_ex() + 1.0f) / 2.0f; }
f32 Rnd_EX_fx(f32 b) { return b * rnd_ex() / 2.0f; }

void mfish_steer_room_start(void) { l_nan_logged = 0; }

// A position that is not finite would spread through every later distance and angle. Velocity and
// flow are cleared along with it, or the next move could bring the bad value straight back.
void mfish_keep_finite(Museum_Fish_Prv_data* fish) {
    const xyz_t& p = fish->position;
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) return;
    const s32 k = fish->kind;
    // The range test keeps the shift inside the 64-bit mask.
    if (k >= 0 && k < 64 && ((l_nan_logged >> k) & 1) == 0) {
        l_nan_logged |= 1ull << k;
        pc_log("[PC] aquarium: fish %d lost its position; put back at its tank's centre\n", (int)k);
    }
    fish->position = tank_ok(fish->tank) ? suisou_pos[fish->tank] : xyz_t{0.0f, 0.0f, 0.0f};
    fish->position.y = fish->init.swim_height;
    fish->velocity = fish->flow = {0.0f, 0.0f, 0.0f};
    fish->speed = fish->target_speed = fish->speed_aux = 0.0f;
    Museum_Fish_objchk_pos_set(fish);
}

// The start of a small swimmer: onefish set-up, a random speed in its range,
// a random heading and pitch, its swimming band's top, no sideways bend.
void mfish_swimmer_ct(Museum_Fish_Prv_data* fish, Game_play* play, f32 band_top) {
    const Museum_Fish_Init_data& in = fish->init;
    const s16 y0 = static_cast<s16>(qrand());
    mfish_onefish_ct(fish, play);
    // These fields are set after mfish_onefish_ct, so whatever it leaves in them is replaced.
    fish->speed = fish->target_speed = in.speed_min + in.speed_range * fqrand();
    fish->angle.y = fish->target_yaw = y0;
    fish->angle.x = fish->target_pitch = static_cast<s16>(static_cast<s32>(fqrand2() * 2.0f * in.turn_range));
    fish->height_offset = band_top;
    fish->velocity.y = 0.0f;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->bob_phase = static_cast<s16>(qrand());
    fish->yaw_step = 0;
    fish->timer = new_timer(fish);
    fish->mode = 6;
}
