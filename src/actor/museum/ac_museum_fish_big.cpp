// The long fish that patrol a tank along x (the big fish 10 and 39 of tank
// 3, the stringfish 21 of the river tank): they face +x or -x only, hang in
// the water with a slow tail wave, and swim on or drift back at each
// decision.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// Sets up what both public constructors share. Heading 0x4000 is a quarter turn, where sin is 1
// and cos 0, so forward() drives the fish along +x with no z part. The speeds, timer and heading
// are written after mfish_onefish_ct, so they override whatever it leaves there.
void long_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    fish->position.y = fish->init.swim_height;
    mfish_onefish_ct(fish, play);
    fish->speed = fish->target_speed = fish->height_offset = fish->velocity.y = 0.0f;
    fish->yaw_step = 0;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->mode = 7;
    fish->wind_phase0 = static_cast<s16>(qrand());
    fish->wind_phase1 = static_cast<s16>(qrand());
    fish->sway_amp = fish->rest_yaw = fish->work_s3 = fish->work_s5 = 0;
    fish->timer = new_timer(fish);
    fish->angle.y = fish->target_yaw = 0x4000;
}

void speed_pick(Museum_Fish_Prv_data* fish) {
    fish->target_speed = fish->init.speed_min + fqrand() * fish->init.speed_range;
}

// Snaps the present heading to an exact side by its sign: 3000 gives 0x4000 (+x), -3000 gives
// 0xC000 (-x), and 0 counts as -x.
s16 facing_side(const Museum_Fish_Prv_data* fish) {
    return static_cast<s16>(fish->angle.y <= 0 ? 0xC000 : 0x4000);
}

// Breathing depths of joints 1 and 2 and the thrust share of the tail.
struct Look {
    f32 d1, d2, k;
};
// k evens out the thrust: fish 39 draws its push with Rnd_EX_f(1.0f) and takes 0.06 of it, while
// the default case draws with Rnd_EX_f(0.06f) and takes it whole.
Look look_of(const Museum_Fish_Prv_data* fish) {
    if (fish->kind == 39) return {0.015f, 0.025f, 0.06f};
    if (fish->kind == 10) return {0.02f, 0.035f, 0.06f};
    return {0.025f, 0.05f, 1.0f};
}

// Adds to the joint angles before they are drawn. work_s6 is the phase of the tail wave and
// work_s5 its size as an angle. Joint 2 runs a quarter turn behind joint 1 and joint 3 half a
// turn, so the bend travels down the body. The clamps hold the sums within 20, 30 or 40 degrees.
int long_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t* t) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const Look l = look_of(fish);
    const s16 w0 = fish->wind_phase0, w1 = fish->wind_phase1, p = fish->work_s6;
    const f32 a = fish->work_s5;
    if (joint == 1) {
        r->x = clamp_s(r->x + fish->bend / 2, -3640, 3640);
        r->y = clamp_s(r->y + static_cast<s32>(sin_s(p) * 0.5f * a), -5461, 5461);
        // Shifts the body to and fro along z, a quarter turn out of step with the yaw. With
        // draw_offset.x 1, k 0.06 and a wave of 1820 (10 degrees) the shift peaks near 109, before
        // in.scale applies.
        t->z += l.k * fish->draw_offset.x * a * sin_s(static_cast<s16>(p - 0x4000));
        Matrix_scale(1.0f, 1.0f + l.d1 * sin_s(static_cast<s16>(w0 + w1)), 1.0f + l.d1 * sin_s(w0), 1);
    } else if (joint == 2) {
        r->y = clamp_s(r->y + static_cast<s32>(sin_s(static_cast<s16>(p - 0x4000)) * 0.75f * a - 2 * fish->bend),
                       -7281, 7281);
        r->x = clamp_s(r->x - fish->bend / 2, -3640, 3640);
        Matrix_scale(1.0f, 1.0f + l.d2 * sin_s(static_cast<s16>(w0 + 0x7FFF)),
                     1.0f + l.d2 * sin_s(static_cast<s16>(w0 + 0x4000)), 1);
    } else if (joint == 3 && fish->kind == 39) {
        r->y = clamp_s(r->y + static_cast<s32>(a * sin_s(static_cast<s16>(p - 0x8000)) - fish->bend), -5461, 5461);
    }
    return 1;
}

// The center_offset shift comes after the rotation and before the scale, so it runs along the
// fish's own axis in world units. lift raises the drawn model and leaves position untouched.
void long_dw(Museum_Fish_Prv_data* fish, Game_play* play, f32 lift) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y + lift, fish->position.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, long_before_disp);
}

void forward(Museum_Fish_Prv_data* fish, Game_play* play) {
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
    mfish_get_flow_vec(fish, play);
}

}  // namespace

void mfish_big_fish_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    long_ct(fish, play);
    // These lines override the shared heading and shift x, so long_ct has to run first.
    if (fish->kind == 39) {
        fish->angle.y = fish->target_yaw = static_cast<s16>(0xC000);
        fish->position.z = 430.0f;
        fish->position.x += 40.0f;
    } else if (fish->kind == 10) {
        fish->position.z = 530.0f;
        fish->position.x -= 40.0f;
    }
}

void mfish_ito_ct(Museum_Fish_Prv_data* fish, Game_play* play) { long_ct(fish, play); }

void mfish_big_fish_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    const bool pira = fish->kind == 39;
    // The room behind the tail: fish 39 faces -x, so it measures to the +x wall, and fish 10 the
    // reverse. Copied before the move, it serves the speed rule and the decision below alike.
    const f32 w = pira ? fish->wall_dist[1] : fish->wall_dist[0];
    mfish_onefish_mv(fish, play);
    mfish_body_wind_anime_play(fish);
    anim_speed(fish) = pira ? 0.5f * (1.0f + 0.2f * sin_s(fish->wind_phase0))
                            : 0.5f * (0.5f + 0.1f * sin_s(fish->wind_phase0));
    add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.02f);
    // With more than 35 behind it the fish eases into a backward drift, or to a halt while a look
    // round (sway over 10 degrees) dies down. Under 5 it eases forward off the wall. In between
    // the tail drives it: a wave of 20 degrees asks for 20 * 0.1 / 180, about 0.011.
    if (w > 35.0f) {
        if (fish->sway_amp <= 1820) {
            add_calc2(&fish->target_speed, -0.025f, kF095_2, 0.005f);
        } else {
            add_calc2(&fish->target_speed, 0.0f, 1.0f - in.speed_keep, 0.005f);
        }
    } else if (w < 5.0f) {
        add_calc2(&fish->target_speed, pira ? 0.025f : 0.04f, kF095_2, 0.005f);
    } else if (fish->work_s5 > 1820) {
        add_calc2(&fish->target_speed, fish->work_s5 / 182.04445f * 0.1f / 180.0f, kF095_2, 0.005f);
    }
    forward(fish, play);
    fish->position.x += 0.1f * fish->flow.x + fish->velocity.x;
    fish->position.z += 0.1f * fish->flow.z + fish->velocity.z;
    ease_yaw_sway(fish, kF08_4, 341, 9);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 227, 4);
    add_calc_short_angle2(&fish->sway_amp, 0, kF095_2, 91, 9);
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 546);
    add_calc(&fish->position.y, in.swim_height + fish->height_offset, kF095_2, 0.15f, 0.05f);
    fish->work_s6 = static_cast<s16>(fish->work_s6 + fish->work_s4);
    // The wave size passes two filters: rest_yaw slides from its burst value to work_s3, and
    // work_s5 follows rest_yaw. At speed 0 or less work_s5 heads for 0, which stills the tail
    // during a drift back.
    add_calc_short_angle2(&fish->rest_yaw, fish->work_s3, kF09_4, 36, 4);
    add_calc_short_angle2(&fish->work_s5, fish->speed > 0.0f ? fish->rest_yaw : 0, kF09_4, 113, 4);
    add_calc2(&fish->draw_offset.x, fish->draw_offset.z, 0.25f, 0.02f);
    // The test uses the value before the decrement: a timer of 2 is seen as 2, 1, 0 and then -1,
    // which decides.
    const s16 before = fish->timer;
    fish->timer--;
    if (before < 0) {
        // Swims on when the wall behind is under 10 away; farther out it drifts back towards that
        // wall.
        if (w < 10.0f) {
            fish->target_yaw = facing_side(fish);
            speed_pick(fish);
            if (fqrand() < 0.5f) {
                fish->work_s4 = deg(3.0f + 2.0f * fqrand2());
                if (pira) {
                    fish->rest_yaw = deg(20.0f + 10.0f * fqrand());
                    fish->work_s3 = deg(10.0f * fqrand());
                    fish->draw_offset.z = Rnd_EX_f(1.0f);
                } else {
                    fish->rest_yaw = deg(15.0f + 5.0f * fqrand());
                    fish->work_s3 = deg(10.0f * fqrand());
                    fish->draw_offset.z = Rnd_EX_f(0.5f);
                }
            } else {
                // Stops to look round.
                fish->work_s4 = deg(3.0f + 2.0f * fqrand2());
                fish->rest_yaw = fish->work_s3 = 0;
                fish->draw_offset.z = 0.0f;
                fish->sway_amp = deg(45.0f);
                fish->sway_phase = 0;
            }
        } else {
            fish->target_speed = -0.01f;
            fish->height_offset = 5.0f * fqrand2();
            fish->work_s4 = fish->rest_yaw = fish->work_s3 = 0;
            fish->draw_offset.z = 0.0f;
        }
        fish->timer = new_timer(fish);
    }
    Museum_Fish_BGCheck(fish);
}

void mfish_ito_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    mfish_onefish_mv(fish, play);
    mfish_body_wind_anime_play(fish);
    anim_speed(fish) = 0.5f * (3.0f + 0.6f * sin_s(fish->wind_phase0));
    fish->draw_offset.y = 0.2f * sin_s(fish->wind_phase0);
    add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.02f);
    const f32 l = fish->wall_dist[0], r = fish->wall_dist[1];
    // Eases the speed towards the roomier side, which works because this fish faces +x. With 100
    // on the left and 180 on the right the gap is 80, so the target heads for 0.1; a gap of 60 or
    // less leaves it alone.
    if (fabs_f(r - l) > 60.0f) add_calc2(&fish->target_speed, r > l ? 0.1f : -0.1f, kF095_2, 0.005f);
    forward(fish, play);
    fish->position.x += 0.1f * fish->flow.x + fish->velocity.x;
    fish->position.z += 0.1f * fish->flow.z + fish->velocity.z;
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF08_4, 341, 9);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 227, 4);
    add_calc(&fish->position.y, in.swim_height + fish->height_offset, kF095_2, 0.15f, 0.05f);
    fish->work_s6 = static_cast<s16>(fish->work_s6 + 1820);
    add_calc_short_angle2(&fish->rest_yaw, fish->work_s3, kF09_4, 36, 4);
    add_calc_short_angle2(&fish->work_s5, fish->rest_yaw, kF09_4, 113, 4);
    add_calc2(&fish->draw_offset.x, fish->draw_offset.z, 0.25f, 0.001f);
    const s16 before = fish->timer;
    fish->timer--;
    if (before < 0) {
        // Swimming on needs more than 5 of room at the +x wall as well as the draw; otherwise the
        // fish backs off at 0.1.
        if (fqrand() > 0.5f && fish->wall_dist[1] > 5.0f) {
            fish->target_yaw = facing_side(fish);
            speed_pick(fish);
            fish->rest_yaw = deg(20.0f + 10.0f * fqrand());
            fish->work_s3 = deg(10.0f * fqrand());
            fish->draw_offset.z = Rnd_EX_f(0.06f);
        } else {
            fish->target_speed = -0.1f;
            fish->height_offset = 5.0f * fqrand2();
            fish->rest_yaw = fish->work_s3 = 0;
            fish->draw_offset.z = 0.0f;
        }
        fish->timer = new_timer(fish);
    }
    Museum_Fish_BGCheck(fish);
}

void mfish_big_fish_dw(Museum_Fish_Prv_data* fish, Game_play* play) { long_dw(fish, play, 0.0f); }
void mfish_ito_dw(Museum_Fish_Prv_data* fish, Game_play* play) { long_dw(fish, play, fish->draw_offset.y); }
