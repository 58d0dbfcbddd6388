// The bottom fish of tank 1: the loach (fish 15), which cruises near the
// floor and now and then runs up to the surface and dives back, and the goby
// (fish 27), which hops along the bottom held near one spot.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// Declared ahead because the two init functions store these states in fish->process, and the
// states call the inits in turn.
void dojou_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void dojou_turn(Museum_Fish_Prv_data* fish, Game_play* play);

f32 full_speed(const Museum_Fish_Prv_data* fish) { return fish->init.speed_min + fish->init.speed_range; }

// Leaves the timer alone, so a countdown interrupted by a turn carries on afterwards.
void dojou_normal_init(Museum_Fish_Prv_data* fish) {
    fish->target_speed = fish->init.speed_min + fish->init.speed_range * fqrand();
    fish->process = dojou_normal;
}

void dojou_turn_init(Museum_Fish_Prv_data* fish) {
    const s16 w = fish->wall_angle;
    // Aims 115 degrees (20935) off wall_angle, on the side the fish already leans to. The cast to
    // s16 makes the difference wrap: heading -30000 against wall 30000 gives 5536, not -60000, so
    // the plus side is taken.
    fish->target_yaw = static_cast<s16>(static_cast<s16>(fish->angle.y - w) <= 0 ? w - 20935 : w + 20935);
    fish->target_speed = full_speed(fish);
    fish->process = dojou_turn;
}

// The swimming wiggle is split by pitch. Here yaw gets the cos share, and mfish_dojou_mv gives
// pitch the sin share, so a level fish wags sideways and a vertical one wags in pitch.
s16 swayed_target(const Museum_Fish_Prv_data* fish) {
    return static_cast<s16>(fish->target_yaw +
                            static_cast<s32>(cos_s(fish->angle.x) * sin_s(fish->sway_phase) * fish->sway_amp));
}

void dojou_normal(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    // The wiggle grows with speed: 0.5 gives 15 degrees (2730), and a fish at rest does not wag.
    fish->sway_amp = static_cast<s16>(static_cast<s32>(fish->speed * 30.0f * 182.04445f));
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 1820);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, swayed_target(fish), kF07_4, 682, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_4, 455, 45);
    // Walls come before contact and contact before the timer, so a new course is drawn when
    // neither of the others applies.
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        dojou_turn_init(fish);
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        add_calc_short_angle2(&fish->target_yaw, mfish_get_escape_angle(fish), kF05_2, 2730, 91);
    } else if (fish->timer < 0) {
        const f32 r = fqrand();
        fish->timer = fish->timer_max = new_timer(fish);
        fish->target_speed = in.speed_min + Rnd_EX_f(in.speed_range);
        // r from 0 to 1 gives -27 to 63 degrees, and the coin toss below picks the side. The same
        // r also scales the new pitch, which is redrawn when the aim is steeper than 50 degrees.
        const s32 a = static_cast<s32>((r - 0.3f) * 90.0f * 182.04445f);
        fish->target_yaw = static_cast<s16>(fqrand() < 0.5f ? fish->target_yaw + a : fish->target_yaw - a);
        if (abs_s(fish->target_pitch) > 9102) {
            fish->target_pitch = static_cast<s16>(static_cast<s32>((r - 0.3f) * 2.0f * in.turn_range * fqrand2()));
        }
    }
}

void dojou_turn(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->sway_amp = static_cast<s16>(static_cast<s32>(fish->speed * 15.0f * 182.04445f));
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 1820);
    const f32 c = fabs_f(cos_s(fish->angle.x));
    // The step limits shrink as the fish tips up: level gives 2730 >> 2 = 682, and a pitch of 60
    // degrees, where c is 0.5, gives 1365 >> 2 = 341.
    const s16 yaw_max = static_cast<s16>(static_cast<s32>(15.0f * 182.04445f * c) >> 2);
    const s16 bend_max = static_cast<s16>(static_cast<s32>(10.0f * 182.04445f * c) >> 2);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, swayed_target(fish), kF07_4, yaw_max, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_4, bend_max, 45);
    // The turn ends once the yaw step falls below one degree, not when an exact heading is
    // reached.
    if (abs_s(fish->yaw_step) <= 181) dojou_normal_init(fish);
}

int dojou_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    if (joint == 1) {
        // Summed in s32 so that a large bend cannot wrap before the clamp.
        s32 x = r->x + fish->bend;
        if (x > 7280) x = 7281;
        r->x = clamp_s(x, -8192, 7281);
        r->y = clamp_s(r->y + fish->bend, -7281, 7281);
    } else if (joint == 2) {
        r->z = clamp_s(r->z - fish->work_s1, -7281, 7281);
        // draw_offset.x eases to 1 on steep runs, which widens the animated tail beat up to 1.8
        // times.
        r->y = clamp_s(static_cast<s32>((1.0f + 0.8f * fish->draw_offset.x) * r->y) - fish->bend, -14563, 14563);
    }
    return 1;
}

int donko_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    if (joint == 1) {
        r->x = clamp_s(r->x + (fish->bend >> 1), -3640, 3640);
    } else if (joint == 2) {
        r->y = clamp_s(r->y - 2 * fish->bend, -10922, 10922);
        r->x = clamp_s(r->x - (fish->bend >> 1), -3640, 3640);
    }
    return 1;
}

}  // namespace

void mfish_dojou_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_swimmer_ct(fish, play, 110.0f);
    // mfish_dojou_mv calls fish->process without a null test, so a state has to be set here.
    dojou_normal_init(fish);
}

void mfish_dojou_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    fish->process(fish, play);
    const s16 pitch_aim = static_cast<s16>(
        fish->target_pitch + static_cast<s32>(sin_s(fish->angle.x) * sin_s(fish->sway_phase) * fish->sway_amp));
    // The pitch step is kept in work_s2 and smoothed into work_s1, which bends joint 2 in
    // dojou_before_disp a little behind the body.
    fish->work_s2 = add_calc_short_angle2(&fish->angle.x, pitch_aim, kF09_2, 910, 91);
    add_calc_short_angle2(&fish->work_s1, fish->work_s2, kF09_2, 910, 91);
    if (fish->speed > fish->target_speed) {
        add_calc2(&fish->speed, fish->target_speed, 0.2f, 0.05f);
    } else {
        add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.02f);
    }
    if (fish->target_speed < 0.0f) {
        add_calc2(&fish->target_speed, 0.0f, 0.1f, 0.05f);
        add_calc_short_angle2(&fish->target_pitch, 0, kF08_2, 273, 91);
    } else if (abs_s(fish->angle.x) > 9102) {
        add_calc2(&fish->target_speed, 2.0f * full_speed(fish), 0.2f, 0.1f);
    }
    const f32 cp = cos_s(fish->angle.x);
    // Negative pitch points up: at -14563 (80 degrees) about 0.98 of the speed goes into +y.
    fish->velocity = {sin_s(fish->angle.y) * cp * fish->speed, -sin_s(fish->angle.x) * fish->speed,
                      cos_s(fish->angle.y) * cp * fish->speed};
    mfish_get_flow_vec(fish, play);
    mfish_pos_move_with_flow(fish);
    mfish_onefish_mv(fish, play);
    f32& anim = anim_speed(fish);
    if (abs_s(fish->target_pitch) > 2730) {
        add_calc2(&anim, 1.5f + 3.0f * fish->speed, 0.2f, 0.1f);
        add_calc2(&fish->draw_offset.x, 1.0f, 0.1f, 0.02f);
    } else {
        add_calc2(&anim, 1.5f * fish->speed + 0.5f, 0.2f, 0.1f);
        add_calc2(&fish->draw_offset.x, 0.0f, 0.1f, 0.02f);
    }
    fish->check_pos = fish->position;
    Museum_Fish_BGCheck(fish);
    const f32 m = in.body_length;
    f32& y = fish->position.y;
    f32& ceiling = fish->height_offset;
    if (y < 50.0f + m) {
        y = 50.0f + m;
        // Acts on a downward aim alone, so a fish already told to rise is not judged again while
        // it is still held at the floor. count is 0 before the first landing, -1 when a run may be
        // drawn and 1 during a first run. A run goes -1 to 1, then 0 for the repeat, and the
        // landing after that puts it back to -1.
        if (fish->target_pitch > 0) {
            // The first landing never starts a run; a started run repeats once.
            if ((fish->count < 0 && fqrand() < 0.5f) || fish->count > 0) {
                fish->target_pitch = -14563;
                ceiling = 110.0f;
                fish->count = fish->count > 0 ? static_cast<s16>(fish->count - 1) : static_cast<s16>(1);
            } else {
                if (fish->count == 0) fish->count = -1;
                fish->target_pitch = -1820;
                ceiling = 75.0f;
            }
        }
    } else if (y > ceiling - m) {
        y = ceiling - m;
        // height_offset serves as the ceiling here: 110 during a run and 75 while cruising. Above
        // 100 means the fish came up on a run, so it dives at 80 degrees; under the low ceiling it
        // dips by 10.
        if (ceiling > 100.0f) {
            fish->target_pitch = 14563;
            mfish_hamon_make(fish, play);
        } else {
            fish->target_pitch = 1820;
        }
    } else {
        if (fish->count > 0) {
            add_calc_short_angle2(&fish->target_pitch, fish->target_pitch > 0 ? 13653 : -13653, kF075_2, 45, 0);
        }
        // Reached between the limits alone, so frames held at floor or ceiling do not use up the
        // timer.
        fish->timer--;
    }
    // Has the last word on the pitches set above: 14563 takes full effect only if turn_range is at
    // least that.
    fish->target_pitch = clamp_s(fish->target_pitch, -in.turn_range, in.turn_range);
}

void mfish_dojou_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 c = cos_s(fish->angle.x);
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    // Moves the pitch pivot with the pitch. Level, c is 1 and the shifts are 1.5 and -0.5,
    // together one center_offset; vertical, both vanish and the model turns about position.
    Matrix_translate(0.0f, 0.0f, (fabs_f(c) + 0.5f * c) * in.center_offset, 1);
    Matrix_RotateX(fish->angle.x, 1);
    Matrix_translate(0.0f, 0.0f, -0.5f * in.center_offset * c, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, dojou_before_disp);
}

void mfish_donko_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    fish->position = {450.0f, 60.0f, 180.0f};
    fish->speed = fish->target_speed = 0.0f;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->height_offset = 0.0f;
    fish->velocity.y = 0.0f;
    fish->yaw_step = 0;
    fish->mode = 0;
    fish->angle.y = fish->target_yaw = static_cast<s16>(0xC000);
    fish->wind_phase0 = static_cast<s16>(qrand());
    fish->wind_phase1 = static_cast<s16>(qrand());
    fish->timer = new_timer(fish);
}

void mfish_donko_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    mfish_onefish_mv(fish, play);
    mfish_body_wind_anime_play(fish);
    f32& anim = anim_speed(fish);
    // For the first calls after a hop the animation speed is set outright, giving a sudden kick;
    // later it eases down.
    if (fish->timer > fish->timer_max - 10) {
        anim = 0.5f * (3.0f * fish->speed + 1.0f);
    } else {
        add_calc2(&anim, 2.0f * fish->speed + 0.125f, 0.2f, 0.1f);
    }
    const xyz_t& c = suisou_pos[fish->tank];
    // A weak spring holds the fish near one spot, offset from the tank's centre: 100 away in x
    // pulls back by 0.2 a call.
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed - 0.002f * (fish->position.x - (c.x + 22.5f));
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed - 0.002f * (fish->position.z - (c.z - 31.25f));
    // Constant sinking with drag: the fall speed levels off at 0.95, where (-0.95 - 0.05) * 0.95
    // gives -0.95 again.
    fish->velocity.y = (fish->velocity.y - 0.05f) * 0.95f;
    mfish_get_flow_vec(fish, play);
    mfish_move_smooth(fish);
    fish->position.x += 0.1f * fish->flow.x + fish->velocity.x;
    fish->position.z += 0.1f * fish->flow.z + fish->velocity.z;
    fish->position.y += fish->velocity.y;
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF075_4, 682, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 455, 45);
    add_calc_short_angle2(&fish->angle.x, static_cast<s16>(fish->target_pitch / 2), kF075_4, 682, 45);
    const s16 before = fish->timer;
    fish->timer--;
    if (before < 0) {
        const s16 r = static_cast<s16>(static_cast<s32>(fqrand() * in.turn_range));
        bool positive;
        // At a wall the hop turns farther to the side the heading already has from wall_angle; in
        // open water a coin toss decides.
        if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
            positive = static_cast<s16>(fish->angle.y - fish->wall_angle) > 0;
        } else {
            positive = fqrand() > 0.5f;
        }
        fish->target_yaw = static_cast<s16>(positive ? fish->angle.y + r : fish->angle.y - r);
        fish->target_speed = in.speed_min + fqrand() * in.speed_range;
        fish->timer = fish->timer_max = new_timer(fish);
    } else if (fish->timer > fish->timer_max - 20) {
        add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.025f);
    } else {
        fish->speed *= in.speed_keep;
    }
    if ((fish->flags & MFISH_FLAG_WALLS) != 0 && fish->speed > 0.05f) {
        const s16 w = fish->wall_angle;
        const s16 d = static_cast<s16>(fish->target_yaw - w);
        // Turns the aim along the wall. A difference of -1 to 95 degrees goes to w + 0x4000 and
        // the rest to w - 0x4000, so 0 takes the plus side and -5000 the minus side. The speed
        // test above spares a resting fish.
        const s16 aim = static_cast<s16>(d >= -181 && abs_s(d) <= 17293 ? w + 0x4000 : w - 0x4000);
        add_calc_short_angle2(&fish->target_yaw, aim, kF08_2, 455, 91);
    }
    Museum_Fish_DonkoBGCheck(fish);
}

void mfish_donko_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    Matrix_translate(0.0f, 0.0f, 1.5f * in.center_offset, 1);
    Matrix_RotateX(fish->angle.x, 1);
    Matrix_translate(0.0f, 0.0f, -0.5f * in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, donko_before_disp);
}
