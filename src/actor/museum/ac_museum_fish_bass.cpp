// The basses of tank 1 (fish 5 to 8): one agility number per fish scales
// their acceleration and turns; friction holds them at a cruising floor,
// some cruises and turns sway widely, and a turn without the wide sway is a
// fast dart.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

#include <cmath>

using namespace mfish_util;

namespace {

void bass_normal_init(Museum_Fish_Prv_data* fish, Game_play* play);
void bass_turn_init(Museum_Fish_Prv_data* fish, Game_play* play);
void bass_dummy_init(Museum_Fish_Prv_data* fish, Game_play* play);
void bass_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void bass_turn(Museum_Fish_Prv_data* fish, Game_play* play);
void bass_dummy(Museum_Fish_Prv_data* fish, Game_play* play);

// For a bass draw_offset is no drawing offset: y holds the agility from 0 to 1, x the speed that
// friction settles at, and z the strength of the tail beat. mfish_bass_dw therefore leaves it out
// of the position.
f32 agility(const Museum_Fish_Prv_data* fish) { return fish->draw_offset.y; }
f32 full_speed(const Museum_Fish_Prv_data* fish) { return fish->init.speed_min + fish->init.speed_range; }
bool wide(const Museum_Fish_Prv_data* fish) { return (fish->flags & MFISH_FLAG_WIDE_SWAY) != 0; }
// Converts to whole angle units first and halves after, so both steps truncate. quarter_deg(10) is
// 1820 / 4 = 455.
s16 half_deg(f32 d) { return static_cast<s16>(static_cast<s32>(182.04445f * d) / 2); }
s16 quarter_deg(f32 d) { return static_cast<s16>(static_cast<s32>(182.04445f * d) / 4); }

// Kind 0 restarts the tail beat in any case, for 15 steps; other kinds start a weaker beat of 20
// steps only if none is running. mfish_bass_mv counts work_s3 down.
void tail_anim_set(Museum_Fish_Prv_data* fish, s32 kind) {
    if (kind == 0) {
        fish->work_s3 = 15;
        fish->draw_offset.z = 4.0f;
    } else if (fish->work_s3 == 0) {
        fish->work_s3 = 20;
        fish->draw_offset.z = 3.0f;
    }
}

void bass_normal_init(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 a = agility(fish);
    const f32 e = in.speed_min + in.speed_range * fqrand();
    const f32 k = e / max_f(full_speed(fish), 1.0f);
    // A wide-sway cruise never follows another one.
    if (fqrand() > 0.25f && !wide(fish)) {
        fish->flags |= MFISH_FLAG_WIDE_SWAY;
    } else {
        // The flag has to be settled here, before the sway sizes below read it.
        fish->flags &= ~MFISH_FLAG_WIDE_SWAY;
    }
    if (e > fish->speed) {
        fish->target_speed = e;
        // Picks the speed this cruise will settle at; bass_base_FishMove eases toward it.
        fish->draw_offset.x = 0.15f + Rnd_EX_fx(0.1f);
        tail_anim_set(fish, 0);
    }
    fish->height_offset = Rnd_EX_fx(10.0f) * k;
    // Tilt grows with the height still to cover, 10 to 12 degrees a unit, and is negative for a
    // climb. At agility 1 a goal 2 units up gives -24 degrees, and the limit of 50 is met at about
    // 4.2 units.
    fish->target_pitch = clamp_s(
        static_cast<s32>(-(10.0f + 2.0f * a) * (in.swim_height + fish->height_offset - fish->position.y) * 182.04445f),
        -9102, 9102);
    fish->velocity.y = 0.0f;
    const s16 yaw = fish->angle.y;
    if (fqrand() > in.curve_rate) {
        fish->target_yaw = static_cast<s16>(fish->target_yaw + static_cast<s32>(Rnd_EX_fx(2.0f * in.turn_range)));
        const s16 left = static_cast<s16>(fish->target_yaw - yaw);
        // A change of less than 20 degrees is pushed 20 further the same way, so 1000 becomes 4640
        // and the cruise always has a visible turn in it.
        if (abs_s(left) <= 3639) fish->target_yaw = static_cast<s16>(fish->target_yaw + (left > 0 ? 3640 : -3640));
        fish->sway_amp = wide(fish) ? deg(30.0f * k + 20.0f) : deg(15.0f * k + 20.0f);
    } else {
        const s16 left = static_cast<s16>(fish->target_yaw - yaw);
        fish->target_yaw = static_cast<s16>(fish->target_yaw + (left > 0 ? 2730 : -2730));
        fish->sway_amp = wide(fish) ? deg(40.0f * k + 30.0f) : deg(10.0f * k + 30.0f);
    }
    fish->sway_phase = static_cast<s16>(static_cast<s16>(yaw - fish->target_yaw) > 0 ? 0 : 0x8000);
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    // The acceleration limit starts again from zero, so each new cruise builds up its push
    // gradually.
    fish->speed_aux = 0.0f;
    fish->process = bass_normal;
}

void bass_normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    const f32 a = agility(fish);
    // Outside a wide sway or a running tail beat there is no push at all, and the speed is left to
    // friction.
    if ((wide(fish) && fish->sway_amp > 3640) || fish->work_s3 > 0) {
        const f32 b = 0.02f + 0.03f * a;
        const f32 d = 0.02f * a;
        add_calc2(&fish->speed_aux, b + ((fish->sway_amp - 3640) / 364) * (d + 0.03f), 0.01f + 0.04f * a, d + 0.01f);
        // The square root splits the rate b into two equal parts: applied twice, the fraction
        // closes b of the gap. For b = 0.05 it is about 0.0253.
        add_calc(&fish->speed, fish->target_speed, 1.0f - sqrtf(1.0f - b), 0.5f * fish->speed_aux, 0.025f);
    }
    if (wide(fish)) {
        add_calc_short_angle2(&fish->sway_amp, 0, kF05_4, quarter_deg(4.0f), 45);
        // The sway of a wide cruise beats faster with speed, from 9 degrees a step at a standstill
        // to 12 at full speed.
        fish->sway_phase = static_cast<s16>(
            fish->sway_phase + static_cast<s32>(182.04445f * (3.0f * fish->speed / full_speed(fish) + 9.0f)));
    } else {
        add_calc_short_angle2(&fish->sway_amp, 0, kF05_4, 227, 45);
        fish->sway_phase = static_cast<s16>(fish->sway_phase + 1820);
    }
    // The same idea over four steps: applied four times, f closes 0.25 to 0.5 of the gap. At
    // agility 1 it is 0.1591 and the yaw limit below is 1137, the values the base cruise uses.
    const f32 f = 1.0f - powf(1.0f - (0.25f * a + 0.25f), 0.25f);
    ease_yaw_sway(fish, f, quarter_deg(15.0f * a + 10.0f), 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, f, quarter_deg(8.0f * a + 7.0f), 22);
    if (fish->speed < 0.01f) {
        bass_dummy_init(fish, play);
    } else if (fish->speed > 1.0f && (fish->flags & MFISH_FLAG_WALLS) != 0) {
        off_wall(fish);
    }
}

void bass_turn_init(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 a = agility(fish);
    s32 t = static_cast<s32>(75.0f * fqrand() * 182.04445f) + 8192;
    // Uses t as a size, so it must come before the sign is chosen. A 120 degree turn at agility 1
    // gives 11 degrees, and a 45 degree one at agility 0 gives 3.5.
    fish->turn_step = static_cast<s16>(
        static_cast<s32>(182.04445f * ((4.0f * a + 4.0f) * (t * 360.0f / 65536.0f) / 120.0f + 2.0f + a)));
    // A wall is asked before the remembered side, the reverse of mfish_turn_process_init.
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        if (static_cast<s16>(fish->angle.y - fish->wall_angle) < 0) t = -t;
    } else if ((fish->flags & (MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG)) != 0) {
        t = (fish->flags & MFISH_FLAG_TURN_POS) != 0 ? abs_s(t) : -abs_s(t);
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        if (static_cast<s16>(fish->touch_angle - fish->angle.y) < 0) t = -t;
    }
    // The side is added to the flags, never cleared here: a bass that turned
    // one way and then met a wall may carry both, and a later kept-side turn
    // then goes the positive way.
    fish->flags |= t > 0 ? MFISH_FLAG_TURN_POS : MFISH_FLAG_TURN_NEG;
    fish->target_yaw = static_cast<s16>(fish->target_yaw + t);
    // A wide turn comes at most one time in four, and not straight after a wide cruise or turn.
    // The target speed below depends on the result.
    if (fqrand() < 0.25f && !wide(fish)) {
        fish->flags |= MFISH_FLAG_WIDE_SWAY;
    } else {
        fish->flags &= ~MFISH_FLAG_WIDE_SWAY;
    }
    fish->target_speed = wide(fish) ? in.speed_min + 0.7f * in.speed_range : 1.75f;
    fish->draw_offset.x = 0.15f + Rnd_EX_fx(0.1f);
    fish->count = fqrand() < 0.2f ? static_cast<s16>(static_cast<s32>(1.0f + 3.0f * fqrand())) : 0;
    fish->speed_aux = 0.0f;
    fish->process = bass_turn;
}

void bass_turn(Museum_Fish_Prv_data* fish, Game_play* play) {
    const f32 a = agility(fish);
    // The push lasts only while the heading swings by more than 20 degrees; after that the falling
    // target and friction bring the fish down.
    if (abs_s(fish->yaw_step) > 3640) {
        const f32 e = 0.01f + 0.04f * a;
        add_calc2(&fish->speed_aux, 0.05f + 0.2f * a, e, e);
        add_calc(&fish->speed, fish->target_speed, kF09_2, 0.5f * fish->speed_aux, 0.05f);
    }
    add_calc2(&fish->target_speed, max_f(fish->init.speed_min, 0.0f), 0.1f + 0.15f * a, 0.05f + 0.15f * a);
    add_calc_short_angle2(&fish->sway_amp, 0, kF05_4, 455, 45);
    ease_yaw_sway(fish, kF08_2, static_cast<s16>(fish->turn_step / 2), 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_4, 455, 22);
    if (abs_s(static_cast<s16>(fish->angle.y - fish->target_yaw)) <= 363 && fish->speed < 0.1f) {
        if (fish->count <= 0) {
            bass_dummy_init(fish, play);
        } else {
            if (mfish_WallCheck(fish)) {
                tail_anim_set(fish, 1);
                bass_turn_init(fish, play);
            } else {
                bass_normal_init(fish, play);
            }
            // As in the base turn, a repeated turn has just drawn a new count, and that is the one
            // lowered here.
            fish->count--;
        }
    }
}

void bass_dummy_init(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->rest_yaw = mfish_get_hide_camera_angle(fish);
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        fish->rest_yaw = along_wall(fish);
    } else {
        // Done once, not every step: it draws the resting heading up to 22.5 degrees toward where
        // the fish was already going, so less turning is left.
        add_calc_short_angle2(&fish->rest_yaw, fish->target_yaw, kF05_2, 4096, 91);
    }
    fish->speed_aux = 0.0f;
    fish->process = bass_dummy;
}

void bass_dummy(Museum_Fish_Prv_data* fish, Game_play*) {
    add_calc_short_angle2(&fish->target_yaw, fish->rest_yaw, kF09_4, 455, 45);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF075_4, 227, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_4, 227, 45);
}

void bass_base_FishMove(Museum_Fish_Prv_data* fish, Game_play* play) {
    const f32 a = agility(fish);
    // Works from both sides: a fast bass slows and a slow or stopped one picks up, by at most 0.01
    // a step. From 1.15 with speed_keep 0.95 and a floor of 0.15, the next speed is 1.14.
    add_calc2(&fish->speed, fish->draw_offset.x, 1.0f - fish->init.speed_keep, 0.01f);
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
    const f32 climb = fabs_f(fish->speed * sin_s(fish->angle.x));
    add_calc(&fish->velocity.y, climb > 0.1f ? climb : 0.1f, 0.1f, 0.1f, 0.005f);
    // As in the base move, velocity.y is the largest step allowed toward the wanted height.
    const f32 left =
        add_calc(&fish->position.y, fish->init.swim_height + fish->height_offset, 0.1f, fish->velocity.y, 0.0f);
    // Once the height is all but reached, the tilt is levelled faster, in addition to the fading
    // in mfish_bass_mv.
    if (fabs_f(left) < 0.008f) add_calc_short_angle2(&fish->target_pitch, 0, kF097_2, half_deg(0.5f * a + 1.0f), 9);
    mfish_move_smooth(fish);
    mfish_get_flow_vec(fish, play);
    fish->position.x += fish->flow.x + fish->velocity.x;
    fish->position.z += fish->flow.z + fish->velocity.z;
    fish->position.y += fish->flow.y;
    fish->position.y = clamp_f(fish->position.y, 60.0f, 110.0f);
}

}  // namespace

void mfish_bass_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    mfish_base_ct(fish, play);
    fish->process = bass_normal;
    // Must follow mfish_base_ct, which clears draw_offset. Kind 7 is the slowest to react, kind 6
    // lies in between, and the others get full agility.
    fish->draw_offset.y = fish->kind == 7 ? 0.0f : (fish->kind == 6 ? 0.5f : 1.0f);
    fish->mode = 11;
}

// Follows the order of the base step, but the only choices are to turn or to cruise. The tail beat
// is set before the turn or cruise is begun.
void mfish_bass_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const f32 a = agility(fish);
    mfish_onefish_mv(fish, play);
    if (fish->pushed > 20.0f * fish->init.body_length) {
        fish->pushed = 0.0f;
        fish->timer = 0;
    }
    const s16 old = fish->timer;
    fish->timer--;
    if (old > 0) {
        // The comparison is with this file's own cruise, so a turn or a rest is not interrupted by
        // a wall or a touch.
        if (fish->process == bass_normal && facing_wall_or_touch(fish, 0x8000)) {
            fish->timer = fish->timer_max = new_timer(fish);
            tail_anim_set(fish, 1);
            bass_turn_init(fish, play);
        }
    } else {
        fish->timer = fish->timer_max = new_timer(fish);
        if (mfish_WallCheck(fish)) {
            tail_anim_set(fish, 1);
            bass_turn_init(fish, play);
        } else {
            tail_anim_set(fish, 0);
            bass_normal_init(fish, play);
        }
    }
    fish->bob_phase = static_cast<s16>(fish->bob_phase + 1820);
    fish->process(fish, play);
    // Only speed above 1.0 is bled off as the body straightens, where the base fish come down
    // toward 0.2.
    if (abs_s(fish->yaw_step) < abs_s(fish->bend)) add_calc2(&fish->speed, min_f(fish->speed, 1.0f), 0.2f, 0.5f);
    add_calc_short_angle2(&fish->angle.x, fish->target_pitch, kF095_2, half_deg(a + 3.0f), 9);
    add_calc_short_angle2(&fish->target_pitch, 0, kF095_2, half_deg(0.5f * a + 2.0f), 9);
    bass_base_FishMove(fish, play);
    Museum_Fish_BGCheck(fish);
    const f32 s = full_speed(fish);
    f32& anim = anim_speed(fish);
    if (fish->work_s3 > 0) {
        fish->work_s3--;
        // The tail beats hardest when the fish is furthest below its target speed and calms as the
        // gap closes. At agility 1 with draw_offset.z at 4, a gap of one full speed aims for 5.75
        // * 1.1, about 6.3; no gap aims for about 1.9.
        add_calc2(&anim, (1.75f + (fish->target_speed - fish->speed) * fish->draw_offset.z / s) * (0.4f + 0.7f * a),
                  0.5f, 0.5f);
    } else {
        // Without a beat the animation follows the speed, scaled by agility: at speed 1 it is
        // drawn toward 2.5 for agility 0.5 and 3.5 for agility 1.
        add_calc2(&anim, (2.0f * fish->speed + 0.5f) * (0.6f + 0.8f * a), 0.2f, 0.1f);
    }
}

void mfish_bass_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    // The position is used as it is, because draw_offset.y holds the agility and would lift the
    // fish by up to one unit.
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    Matrix_translate(0.0f, 0.25f * in.body_height, 1.5f * in.center_offset, 1);
    Matrix_RotateX(fish->angle.x, 1);
    Matrix_RotateZ(clamp_s(-(fish->bend >> 1), -3640, 3640), 1);
    Matrix_translate(0.0f, -0.25f * in.body_height, -0.5f * in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, mfish_before_disp);
}
