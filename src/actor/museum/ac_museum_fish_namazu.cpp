// The catfish of tank 1 (fish 4 and 9): slow bottom fish that cruise with a
// wide sway, rest sideways to the camera, turn in place and now and then
// sweep the ground head down; their height follows the sloped floor.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// The process pointer doubles as the state: mfish_namazu_mv compares it with normal to decide
// whether a cruise may be cut short.
void normal(Museum_Fish_Prv_data* fish, Game_play* play);
void ground(Museum_Fish_Prv_data* fish, Game_play* play);
void rest(Museum_Fish_Prv_data* fish, Game_play* play);
void turn(Museum_Fish_Prv_data* fish, Game_play* play);

// Picks a new speed aim; returns its share of the full speed.
f32 speed_pick(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 r = fqrand();
    const f32 e = in.speed_min + in.speed_range * r;
    const f32 f = max_f(in.speed_min + in.speed_range, 1.0f);
    // A draw at or below the current speed leaves the old target in place, so a new choice never
    // brakes the fish by itself. The returned share divides by at least 1, so a slow kind gets a
    // small share and a narrow sway: 0.5 at a full speed of 0.5 gives 0.5.
    if (e > fish->speed) fish->target_speed = e;
    fish->height_offset = 0.0f;
    fish->velocity.y = 0.0f;
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    return e / f;
}

void sway_side(Museum_Fish_Prv_data* fish) {
    fish->sway_phase = static_cast<s16>(static_cast<s16>(fish->angle.y - fish->target_yaw) <= 0 ? 0x8000 : 0);
}

// Carries the target further to the side the fish is already turning to. With yaw 0, a target of
// 1000 and step 2730 become 3730; a fish already on target goes to the negative side.
void further_on(Museum_Fish_Prv_data* fish, s16 step) {
    const s16 left = static_cast<s16>(fish->target_yaw - fish->angle.y);
    fish->target_yaw = static_cast<s16>(fish->target_yaw + (left <= 0 ? -step : step));
}

void normal_init(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 q = speed_pick(fish);
    // A higher curve_rate makes it likelier that the present curve is only drawn out by 15 degrees
    // instead of a new yaw being picked.
    if (fqrand() > in.curve_rate) {
        fish->target_yaw = static_cast<s16>(fish->target_yaw + static_cast<s32>(Rnd_EX_fx(2.0f * in.turn_range)));
        const s16 left = static_cast<s16>(fish->target_yaw - fish->angle.y);
        // A new yaw less than 20 degrees off the heading is moved on by another 20, so the cruise
        // always shows a visible turn: 1000 becomes 4640.
        if (abs_s(left) <= 3639) fish->target_yaw = static_cast<s16>(fish->target_yaw + (left <= 0 ? -3640 : 3640));
        fish->sway_amp = deg(q * 40.0f + 30.0f);
    } else {
        further_on(fish, 2730);
        fish->sway_amp = deg(q * 50.0f + 40.0f);
    }
    sway_side(fish);
    fish->process = normal;
}

void ground_init(Museum_Fish_Prv_data* fish) {
    const f32 q = speed_pick(fish);
    further_on(fish, 2730);
    fish->sway_amp = deg(q * 60.0f + 30.0f);
    sway_side(fish);
    fish->process = ground;
}

// Takes the yaw that the camera helper gives and eases it one step toward the present target, so
// that the rest pose leans to where the fish was going. The timer is not touched; it is what later
// ends the rest.
void rest_init(Museum_Fish_Prv_data* fish) {
    fish->rest_yaw = mfish_get_hide_camera_angle(fish);
    add_calc_short_angle2(&fish->rest_yaw, fish->target_yaw, kF05_2, 1820, 91);
    fish->process = rest;
}

void turn_init(Museum_Fish_Prv_data* fish) {
    // Picks a turn of 30 to 90 degrees, and a larger one may also go faster: turn_step runs from
    // about 0.83 to 1.5 degrees, of which turn allows half per frame.
    const f32 b_deg = 30.0f + fqrand() * 60.0f;
    s32 b = static_cast<s32>(b_deg * 182.04445f);
    fish->turn_step = deg(b_deg / 90.0f + 0.5f);
    bool negative;
    // The side is chosen by the first rule that applies: away from the wall angle, then the side
    // already flagged, then the shorter way to touch_angle, else positive. With yaw 0x1000 and
    // wall 0x2000 the offset is negative, so the target moves down, further from the wall.
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        negative = static_cast<s16>(fish->angle.y - fish->wall_angle) < 0;
    } else if ((fish->flags & (MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG)) != 0) {
        negative = (fish->flags & MFISH_FLAG_TURN_POS) == 0;
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        negative = static_cast<s16>(fish->touch_angle - fish->angle.y) < 0;
    } else {
        negative = false;
    }
    if (negative) b = -b;
    set_turn_side(fish, b > 0);
    fish->target_yaw = static_cast<s16>(fish->target_yaw + b);
    fish->target_speed = 0.06f;
    fish->process = turn;
}

// Speed is gained only while the sway is wider than 20 degrees, and more quickly the wider it is.
// At 40 degrees k is 10 and the step limit is 0.5 * (0.2 + 0.4) = 0.3. As the sway dies down the
// drag in fish_move takes over.
void cruise_speed(Museum_Fish_Prv_data* fish) {
    if (fish->sway_amp > 3640) {
        const s32 k = (fish->sway_amp - 3640) / 364;
        add_calc2(&fish->speed, fish->target_speed, 0.0382f, 0.5f * (k * 0.02f + 0.4f));
    }
}

void normal(Museum_Fish_Prv_data* fish, Game_play*) {
    cruise_speed(fish);
    add_calc_short_angle2(&fish->sway_amp, 0, kF09_4, 45, 22);
    // This step of about 1.25 degrees makes a sway cycle last some 289 frames; ground uses 546, or
    // 3 degrees, for 120 frames.
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 227);
    ease_yaw_sway(fish, kF09_4, 227, 11);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.0274f, 147, 11);
    if (fish->speed < 0.01f) {
        rest_init(fish);
    } else if (fish->speed > 1.0f && (fish->flags & MFISH_FLAG_WALLS) != 0) {
        off_wall(fish);
    }
}

// Works like normal, but the sway fades more slowly and swings faster. The early turn in
// mfish_namazu_mv does not apply to this state, so at a wall it aims 112.5 degrees off the wall
// angle itself.
void ground(Museum_Fish_Prv_data* fish, Game_play*) {
    cruise_speed(fish);
    add_calc_short_angle2(&fish->sway_amp, 0, kF09_4, 11, 4);
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 546);
    ease_yaw_sway(fish, kF075_4, 455, 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_4, 341, 22);
    if (fish->speed < 0.01f) {
        rest_init(fish);
    } else if (fish->speed > 1.0f && (fish->flags & MFISH_FLAG_WALLS) != 0) {
        const s16 w = fish->wall_angle;
        fish->target_yaw =
            static_cast<s16>(static_cast<s16>(fish->target_yaw - w) <= 0 ? w - 0x5000 : w + 0x5000);
    }
}

// The fish first finishes its old turn and lets its target slide to rest_yaw only below speed 0.5.
// Nothing here leaves the state; mfish_namazu_mv picks the next one when the timer runs out.
void rest(Museum_Fish_Prv_data* fish, Game_play*) {
    if (fish->speed < 0.5f) add_calc_short_angle2(&fish->target_yaw, fish->rest_yaw, kF09_4, 227, 22);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF095_4, 147, 11);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.0140f, 91, 11);
}

void turn(Museum_Fish_Prv_data* fish, Game_play*) {
    add_calc2(&fish->speed, fish->target_speed, kF095_2, 0.0625f);
    add_calc2(&fish->target_speed, 0.05f, kF09_2, 0.0025f);
    add_calc_short_angle2(&fish->sway_amp, 0, 0.0821f, 227, 22);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, 0.0177f,
                                           static_cast<s16>(fish->turn_step / 2), 9);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.0126f, 136, 45);
    if (fish->angle.y == fish->target_yaw) rest_init(fish);
}

void fish_move(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    add_calc2(&fish->speed, 0.05f, 1.0f - in.speed_keep, 0.025f);
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
    const f32 v = fabs_f(sin_s(fish->angle.x) * fish->speed);
    // velocity.y is not a velocity here but the step limit for the height easing on the next line.
    add_calc(&fish->velocity.y, v > 0.1f ? v : 0.1f, 0.1f, 0.1f, 0.005f);
    add_calc2(&fish->position.y, in.swim_height + fish->height_offset, 0.1f, fish->velocity.y);
    mfish_move_smooth(fish);
    fish->position.x += fish->velocity.x;
    fish->position.z += fish->velocity.z;
    fish->position.y = clamp_f(fish->position.y, 60.0f, 110.0f);
}

}  // namespace

int mfish_namazu_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t* t) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const s16 w0 = fish->wind_phase0, w1 = fish->wind_phase1;
    if (joint == 0) {
        // Lowers the root as the head tips down. The sine is capped at 0.5, reached at 30 degrees,
        // so the full 35 degree tilt lowers an offset of 1500 by 750 model units.
        const f32 e = min_f(sin_s(fish->work_s3), 0.5f);
        t->y = -(e * fish->draw_offset.y);
    } else if (joint == 1) {
        r->z = clamp_s(r->z + fish->work_s3, -5461, 5461);
        r->x = clamp_s(r->x + (fish->bend >> 2), -3640, 3640);
        Matrix_scale(1.0f, 1.0f + 0.01f * sin_s(static_cast<s16>(w0 + w1)), 1.0f + 0.01f * sin_s(w0), 1);
    } else if (joint == 2) {
        r->y = clamp_s(r->y - 2 * fish->bend, -10922, 10922);
        r->x = clamp_s(r->x - (fish->bend >> 2), -3640, 3640);
        // Takes back 0.6 of the head tilt that joint 1 added, so the rear of the body stays
        // flatter than the front. The bend is likewise doubled and reversed here to curl the tail.
        r->z = clamp_s(r->z - static_cast<s32>(0.6f * fish->work_s3), -5461, 5461);
        Matrix_scale(1.0f, 1.0f + 0.005f * sin_s(static_cast<s16>(w0 + 0x7FFF)),
                     1.0f + 0.005f * sin_s(static_cast<s16>(w0 + 0x4000)), 1);
    }
    return 1;
}

void mfish_namazu_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    fish->speed = 0.0f;
    fish->velocity = {0.0f, 0.0f, 0.0f};
    fish->angle.y = fish->target_yaw = static_cast<s16>(qrand());
    fish->height_offset = 0.0f;
    fish->draw_offset = {0.0f, fish->kind == 4 ? 1500.0f : 1700.0f, 0.0f};
    fish->bob_phase = static_cast<s16>(qrand());
    fish->yaw_step = fish->angle.y;
    fish->position.z += 40.0f;
    fish->mode = 10;
    fish->work_s3 = fish->work_s4 = fish->work_s5 = 0;
    // Comes last because it reads the yaw and speed set above and installs the first process. With
    // speed 0 any positive draw becomes the target speed.
    normal_init(fish);
}

void mfish_namazu_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    const xyz_t c = suisou_pos[fish->tank];
    mfish_onefish_mv(fish, play);
    // Zeroing the timer makes the test below choose a new state in this same frame.
    if (fish->pushed > 10.0f * in.body_length) {
        fish->pushed = 0.0f;
        fish->timer = 0;
    }
    const s16 before = fish->timer;
    fish->timer--;
    if (before <= 0) {
        fish->timer = fish->timer_max = new_timer(fish);
        // work_s5 is both the length of the ground sweep, 300 to 599 frames, and the lock against
        // starting another. It counts down whatever the process, so the head can stay low after
        // the ground state has ended.
        if (fish->work_s5 < 1 && fqrand() < 0.2f) {
            fish->work_s5 = static_cast<s16>(300 + static_cast<s32>(fqrand() * 300.0f));
            ground_init(fish);
        } else if (mfish_WallCheck(fish)) {
            turn_init(fish);
        } else {
            normal_init(fish);
        }
    } else if (fish->process == normal &&
               (((fish->flags & MFISH_FLAG_WALLS) != 0 &&
                 abs_s(static_cast<s16>(fish->wall_angle - fish->angle.y)) <= 8191) ||
                ((fish->flags & MFISH_FLAG_TOUCH) != 0 &&
                 abs_s(static_cast<s16>(fish->touch_angle - fish->angle.y + 0x7FFF)) <= 5460))) {
        // A cruise is cut short when the wall angle is within 45 degrees of the heading, or
        // touch_angle within 30 degrees of the opposite heading. The timer restarts so that the
        // turn gets a full term.
        fish->timer = fish->timer_max = new_timer(fish);
        turn_init(fish);
    }
    fish->bob_phase = static_cast<s16>(fish->bob_phase + 1820);
    fish->process(fish, play);
    const s32 lag = fish->yaw_step - fish->bend;
    // With the body bent more than 20 degrees and the bend within 30 degrees of yaw_step, speed is
    // eased toward 0.2, so the fish pushes itself through the turn.
    if (abs_s(fish->bend) > 3640 && lag >= -5460 && lag <= 5460) add_calc2(&fish->speed, 0.2f, 0.25f, 0.05f);
    if (fish->work_s5 >= 1) {
        fish->work_s4 = deg(35.0f);
        fish->work_s5--;
    } else {
        fish->work_s4 = 0;
    }
    add_calc_short_angle2(&fish->work_s3, fish->work_s4, kF08_2, 45, 9);
    anim_speed(fish) = 0.125f + 0.75f * fish->speed / (in.speed_min + in.speed_range);
    fish_move(fish);
    Museum_Fish_BGCheck(fish);
    const f32 dx = fabs_f(c.x - fish->position.x), dz = fabs_f(c.z - fish->position.z);
    // This assignment comes after the move and the check, so it replaces the height that fish_move
    // worked out. The larger of the two distances counts: 40 units from the tank centre puts the
    // fish 6 lower.
    fish->position.y = in.body_height + 60.0f - 0.15f * max_f(dx, dz);
    fish->wind_phase0 = static_cast<s16>(fish->wind_phase0 + static_cast<s32>(182.04445f * (2.0f + fqrand())));
    fish->wind_phase1 = static_cast<s16>(fish->wind_phase1 + static_cast<s32>(182.04445f * (1.0f + 0.5f * fqrand())));
}

void mfish_namazu_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, mfish_namazu_before_disp);
}
