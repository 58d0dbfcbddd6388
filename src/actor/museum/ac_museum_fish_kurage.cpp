// Three inhabitants of the sea tank that do not swim like fish: the
// jellyfish (fish 35), which drifts by pulsing its bell and is drawn from
// two display lists; the octopus (fish 45), which stays in its pot; and the
// seahorse (fish 46), which hovers from point to point near its home.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "frame/m_gfx_buf.h"
#include "graphics/sys_matrix.h"

using namespace mfish_util;

extern Gfx act_mus_kurage_sakana_body_model[];
extern Gfx act_mus_kurage_sakana_foot_model[];
extern Gfx obj_takotubo_model[];

// Both the octopus and its pot are drawn at this position and scale, and mfish_tako_mv pins
// check_pos to it, so a change here moves them together.
const xyz_t takotubo_pos = {378.0f, 50.0f, -20.0f};
const f32 takotubo_scale = 0.013f;
const xyz_t mfish_tatu_init_pos = {270.0f, 80.0f, -27.5f};

namespace {

// The start value is kept beside the running timer so that mfish_kurage_mv can tell the first 20
// frames of a spell from the rest.
void new_timer_max(Museum_Fish_Prv_data* fish) { fish->timer = fish->timer_max = new_timer(fish); }

void drift_init(Museum_Fish_Prv_data* fish) {
    new_timer_max(fish);
    fish->target_speed = fish->init.speed_min + fqrand() * fish->init.speed_range;
    fish->process = mfish_kurage_normal;
}

// Sets the new yaw 135 degrees (0x6000) to one side of the wall angle. The side comes from the
// sign of pitch times yaw offset, because a negative pitch makes the bell travel against its yaw.
// With wall 0 and yaw 0x2000, a positive pitch gives 0x6000 and a negative one -0x6000. The target
// pitch is left as it was.
void turn_init(Museum_Fish_Prv_data* fish) {
    const s16 w = fish->wall_angle;
    const s32 side = fish->angle.x * static_cast<s32>(static_cast<s16>(fish->angle.y - w));
    fish->target_yaw = static_cast<s16>(side <= 0 ? w - 0x6000 : w + 0x6000);
    fish->target_speed = fish->init.speed_min + fish->init.speed_range;
    new_timer_max(fish);
    fish->process = mfish_kurage_turn;
}

bool load_xlu_matrix(Game_play* play) {
    TarnMtx* m = _Matrix_to_Mtx_new(play->game.graph);
    if (m == nullptr) return false;
    return gfx_buf_append(gfx_buf_translucent(play->game.graph), 0xDA380003u, gfx_addr(m));
}

void call_list(THA_GA* buf, const Gfx* list) { gfx_buf_append(buf, 0xDE000000u, gfx_addr(list)); }

}  // namespace

// ---- jellyfish ------------------------------------------------------------------------------

void mfish_kurage_normal(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    // The order is a priority: a wall contact wins over an expired timer, and the built-up push is
    // looked at only when neither applies.
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        turn_init(fish);
    } else if (fish->timer < 0) {
        fish->target_yaw = static_cast<s16>(qrand());
        fish->target_pitch = clamp_s(static_cast<s16>(qrand()), -21845, 21845);
        // A new aim never takes the bell across upside down.
        const s16 p = fish->angle.x;
        const s16 flip = static_cast<s16>(p + 0x7FFF);
        if (p > 0x4000 && fish->target_pitch < flip) {
            fish->target_pitch = static_cast<s16>(p + 0x7FFE);
        } else if (p < -0x4000 && fish->target_pitch > flip) {
            fish->target_pitch = static_cast<s16>(p - 0x7FFE);
        }
        new_timer_max(fish);
        fish->target_speed = in.speed_min + fqrand() * in.speed_range;
    } else if (fish->pushed > 10.0f * in.body_length) {
        fish->pushed = 0.0f;
        // Turns the aim 45 to 90 degrees to a random side. The push is zeroed first so that it has
        // to build up again, and this spell gets half the usual time.
        const s32 f = static_cast<s32>((0.5f + 0.5f * fqrand()) * 90.0f * 182.04445f);
        fish->target_yaw = static_cast<s16>(fqrand() < 0.5f ? fish->target_yaw + f : fish->target_yaw - f);
        fish->target_pitch = fish->target_pitch <= 0 ? deg(60.0f * fqrand2() - 90.0f) : deg(60.0f * fqrand2() + 90.0f);
        fish->timer = fish->timer_max = static_cast<s16>(new_timer(fish) / 2);
        fish->target_speed = in.speed_min + fqrand() * in.speed_range;
    }
}

// Ends only when both angles equal their targets exactly, which the easing in mfish_kurage_mv
// brings about. If time runs out first, the aim stays and only the timer and full target speed are
// renewed, since that move lets target_speed decay every frame.
void mfish_kurage_turn(Museum_Fish_Prv_data* fish, Game_play*) {
    if (fish->angle.x == fish->target_pitch && fish->angle.y == fish->target_yaw) {
        drift_init(fish);
    } else if (fish->timer < 0) {
        new_timer_max(fish);
        fish->target_speed = fish->init.speed_min + fish->init.speed_range;
    }
}

void mfish_kurage_ct(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    // No skeleton: the bell is drawn from its display lists alone.
    fish->keyframe.skeleton_data = nullptr;
    fish->keyframe.animation_data = nullptr;
    const s16 r = static_cast<s16>(qrand());
    fish->speed = fish->target_speed = in.speed_min + fqrand() * in.speed_range;
    fish->angle.y = fish->target_yaw = r;
    fish->angle.x = fish->target_pitch = deg(fqrand2() * 100.0f);
    fish->height_offset = 0.05f;
    fish->velocity = {0.0f, 0.0f, 0.0f};
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->bob_phase = static_cast<s16>(qrand());
    fish->work_s1 = fish->turn_step = fish->bend = fish->yaw_step = 0;
    new_timer_max(fish);
    fish->avoid_target = fish->repel_target = nullptr;
    fish->mode = 3;
    // This has to run before the first move, because it sets the process pointer that
    // mfish_kurage_mv calls without a null test.
    drift_init(fish);
}

// The process picks targets first, then angles and speed ease toward them, the current and wall
// pushes are added, and the position is checked and limited. What the check finds is therefore
// acted on by the process in the next frame.
void mfish_kurage_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    fish->process(fish, play);
    fish->height_offset = 0.035f;
    // For the jellyfish sway_amp is the phase of the bell's pulse and wind_phase0 is its step per
    // frame. The step settles at 1183, about 6.5 degrees, so one pulse takes some 55 frames.
    fish->sway_amp = static_cast<s16>(fish->sway_amp + fish->wind_phase0);
    fish->wind_phase1 = static_cast<s16>(fish->wind_phase1 + fish->turn_step);
    // turn_step drives the wobble that mfish_kurage_dw runs round the bell: 364 (2 degrees) a
    // frame gives a round in 180 frames, and 1456 (8 degrees) while touched gives one in 45.
    add_calc_short_angle2(&fish->turn_step, (fish->flags & MFISH_FLAG_TOUCH) != 0 ? 1456 : 364, kF05_2, 91, 9);
    fish->yaw_step = deg(12.0f * fish->speed + 0.2f);
    // Each spell is a spurt followed by a glide. For its first 20 frames speed_aux, the limit on
    // how fast speed may follow, is raised toward 0.1, while target_speed sinks toward 0.05 all
    // the time.
    if (fish->timer > fish->timer_max - 20) add_calc2(&fish->speed_aux, 0.1f, 0.5f, 0.02f);
    add_calc2(&fish->speed, fish->target_speed, 0.1f, fish->speed_aux);
    add_calc2(&fish->target_speed, 0.05f, 0.05f, 0.01f);
    add_calc_short_angle2(&fish->wind_phase0, 1183, kF09_4, 45, 45);
    // A faster bell may turn faster: at speed 0.5 yaw_step is 6.2 degrees, about 1128, and a
    // quarter of it, 282, limits both angles.
    const s16 turn_max = static_cast<s16>(fish->yaw_step >> 2);
    add_calc_short_angle2(&fish->angle.x, fish->target_pitch, kF09_4, turn_max, 45);
    add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF09_4, turn_max, 45);
    const f32 k = 0.9f + 0.1f * sin_s(fish->wind_phase0);
    // The bell moves along its own upright axis. Pitch 0 goes straight up, 90 degrees goes level
    // along the yaw, and more than 90 sinks because the cosine turns negative.
    const f32 sp = sin_s(fish->angle.x) * fish->speed * k;
    fish->velocity = {sin_s(fish->angle.y) * sp, cos_s(fish->angle.x) * fish->speed * k, cos_s(fish->angle.y) * sp};
    mfish_get_flow_vec(fish, play);
    const f32* wd = fish->wall_dist;
    // The push grows evenly as the wall nears: at distance 70 the flow aim is 0.01 * 50 = 0.5.
    // Entries 0 and 1 push toward plus and minus x, 2 and 3 toward plus and minus z; if both of a
    // pair are close, only the first acts.
    if (wd[0] < 120.0f) {
        add_calc2(&fish->flow.x, 0.01f * (120.0f - wd[0]), 0.25f, 0.2f);
    } else if (wd[1] < 120.0f) {
        add_calc2(&fish->flow.x, -0.01f * (120.0f - wd[1]), 0.25f, 0.2f);
    }
    if (wd[2] < 20.0f) {
        add_calc2(&fish->flow.z, 0.01f * (20.0f - wd[2]), 0.25f, 0.2f);
    } else if (wd[3] < 20.0f) {
        add_calc2(&fish->flow.z, -0.01f * (20.0f - wd[3]), 0.25f, 0.2f);
    }
    const f32 m = in.body_length;
    f32& y = fish->position.y;
    // The vertical aim is 0 at the edge of the zone and reaches 0.1 ten units further on, at m +
    // 55 below and 110 - m above.
    if (y < m + 65.0f) {
        add_calc2(&fish->flow.y, 0.01f * (10.0f - (y - (m + 55.0f))), 0.25f, 0.2f);
    } else if (y > 100.0f - m) {
        add_calc2(&fish->flow.y, -0.01f * (10.0f - (110.0f - m - y)), 0.25f, 0.2f);
    }
    mfish_pos_move_with_flow(fish);
    fish->check_pos = fish->position;
    Museum_Fish_BGCheck(fish);
    // The ceiling sinks by a fifth of the distance to the plus z wall, so 50 units away from it
    // the limit is 10 lower.
    const f32 ceiling = 110.0f - m - 0.2f * fish->wall_dist[3];
    if (y < 55.0f + m) {
        y = 55.0f + m;
        // At the floor the pitch aim becomes -30 degrees, which rises; at the ceiling it becomes
        // 120 degrees on the side already aimed at, where the cosine of -0.5 carries the bell
        // down.
        fish->target_pitch = -5461;
    } else if (y > ceiling) {
        y = ceiling;
        fish->target_pitch = fish->target_pitch <= 0 ? -21845 : 21845;
    }
    fish->timer--;
}

void mfish_kurage_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const f32 s = fish->init.scale;
    // Width is multiplied by e and height divided by its square, so the volume stays the same
    // through the pulse. At speed 0.1 and the peak of the sine, e is 1.035 and the height falls to
    // about 0.93; higher speed lowers e and stretches the bell.
    const f32 e = 1.0f + fish->height_offset * sin_s(fish->sway_amp) - 0.3f * (fish->speed - 0.1f);
    const s16 w = fish->wind_phase1;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    Matrix_scale(s * e, s / (e * e), s * e, 1);
    // Turning by w, scaling and turning back moves the stretched axis round the bell without
    // spinning the model itself. The second turn must undo the first exactly.
    Matrix_RotateY(w, 1);
    Matrix_scale(1.0f + 0.1f * sin_s(w), 1.0f, 1.0f + 0.1f * cos_s(w), 1);
    Matrix_RotateY(static_cast<s16>(-w), 1);
    THA_GA* xlu = gfx_buf_translucent(play->game.graph);
    if (!load_xlu_matrix(play)) return;
    call_list(xlu, act_mus_kurage_sakana_body_model);
    if (!load_xlu_matrix(play)) return;
    call_list(xlu, act_mus_kurage_sakana_foot_model);
}

// ---- octopus and its pot ------------------------------------------------------------------

void mfish_tako_ct(Museum_Fish_Prv_data* fish, Game_play* play) { mfish_onefish_ct(fish, play); }

// The shared move runs first so that its results can be overridden here. The octopus is drawn at
// takotubo_pos, so its position has no part in where it appears.
void mfish_tako_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    fish->position.y = max_f(fish->position.y, 58.0f);
    fish->check_pos = takotubo_pos;
}

void mfish_tako_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    Matrix_translate(takotubo_pos.x, takotubo_pos.y, takotubo_pos.z, 0);
    Matrix_scale(takotubo_scale, takotubo_scale, takotubo_scale, 1);
    mfish_skeleton_draw(fish, play, nullptr);
}

void mfish_takotubo_dw(Game_play* play) {
    Matrix_translate(takotubo_pos.x, takotubo_pos.y, takotubo_pos.z, 0);
    Matrix_scale(takotubo_scale, takotubo_scale, takotubo_scale, 1);
    if (!mfish_load_matrix(play)) return;
    call_list(gfx_buf_opaque(play->game.graph), obj_takotubo_model);
}

// ---- seahorse -----------------------------------------------------------------------------

void mfish_tatu_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    fish->work_s3 = 0;
    fish->position = fish->draw_offset = mfish_tatu_init_pos;
    fish->work_s4 = fish->angle.y;
}

void mfish_tatu_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    Museum_Fish_BGCheck(fish);
    const s16 before = fish->timer;
    fish->timer--;
    if (before <= 0) {
        const xyz_t& home = mfish_tatu_init_pos;
        fish->timer = new_timer(fish);
        xyz_t& t = fish->draw_offset;
        // Each new point is a step from the last one, not from home, and the clamps keep this
        // random walk in a box: x 230 to 310, y 70 to 90, z -35 to -20.
        t.x = clamp_f(t.x + 20.0f * fqrand2(), home.x - 40.0f, home.x + 40.0f);
        t.y = clamp_f(t.y + 10.0f * fqrand2(), home.y - 10.0f, home.y + 10.0f);
        t.z = clamp_f(t.z + 2.5f * fqrand2(), home.z - 7.5f, home.z + 7.5f);
        fish->work_s4 = static_cast<s16>(t.x > fish->position.x ? 0xC000 : 0x4000);
    }
    add_calc_short_angle2(&fish->angle.y, fish->work_s4, kF075_2, 256, 2);
    add_calc2(&fish->position.x, fish->draw_offset.x, kF075_2, 10.0f);
    add_calc2(&fish->position.y, fish->draw_offset.y, kF075_2, 10.0f);
    add_calc2(&fish->position.z, fish->draw_offset.z, kF075_2, 10.0f);
    fish->position.y = clamp_f(fish->position.y, 60.0f, 100.0f);
}

void mfish_tatu_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    // The offset comes after the rotation and before the scale, so it follows the fish's heading
    // and is measured in tank units, not model units.
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, nullptr);
}
