// The small quick fish that swim in three dimensions (fish 13, 16 and 28,
// the guppy 29 and the killifish 34): they steer pitch and heading, rise and
// dive between a floor and the surface, and ripple the surface at the top.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// Passed as a template argument to the state functions and the move, so each fish has its own pair
// of `normal` and `turn` and its own height rules.
enum Kind { SMALL, GUPI, MEDAKA };

f32 full_speed(const Museum_Fish_Prv_data* fish) { return fish->init.speed_min + fish->init.speed_range; }

// The sway widens with speed: at speed 0.5 and 35 degrees it is 17.5 degrees, or 3185 in 16-bit
// angle units. `bend` trails `yaw_step` and is what the joint callbacks later turn into a curved
// body.
void ease_heading(Museum_Fish_Prv_data* fish, f32 sway_deg) {
    fish->sway_amp = static_cast<s16>(static_cast<s32>(fish->speed * sway_deg * 182.04445f));
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 1365);
    ease_yaw_sway(fish, kF05_4, 1365, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF07_4, 910, 45);
}

// A new leg: speed and a random bend; the small fish of the river tank
// sometimes heads upstream for a long leg.
void new_leg(Museum_Fish_Prv_data* fish, Kind kind) {
    const Museum_Fish_Init_data& in = fish->init;
    // Drawn once and used for both the bend and the pitch below, so the two are linked. A draw of
    // 0.8 gives a bend of 45 degrees, added or subtracted by a second draw.
    const f32 r = fqrand();
    fish->timer = fish->timer_max = new_timer(fish);
    fish->target_speed = in.speed_min + Rnd_EX_f(in.speed_range);
    // Only a leg in the slower half of the speed range heads against the flow. `timer_max` keeps
    // the unstretched length, and the random bend below still applies to the upstream heading.
    if (kind == SMALL && fish->tank == 2 && fish->target_speed < in.speed_min + 0.5f * in.speed_range) {
        fish->target_yaw = atans_table(-fish->flow.z, -fish->flow.x);
        fish->timer = static_cast<s16>(fish->timer * 5);
    }
    const s32 a = static_cast<s32>((r - 0.3f) * 90.0f * 182.04445f);
    fish->target_yaw = static_cast<s16>(fqrand() < 0.5f ? fish->target_yaw + a : fish->target_yaw - a);
    // A gentle pitch is left alone; only one steeper than 20 degrees is drawn again.
    if (kind != SMALL && abs_s(fish->target_pitch) > 3640) {
        s32 p = static_cast<s32>((r - 0.3f) * 2.0f * in.turn_range * fqrand2());
        // Keeps the guppy from levelling out: a draw of 300 becomes 910, and 0 or -300 becomes
        // -910.
        if (kind == GUPI) p = p <= 0 ? (p > -910 ? -910 : p) : (p < 910 ? 910 : p);
        fish->target_pitch = static_cast<s16>(p);
    }
}

// Pushed far beyond what the pushes can reach in play: leaves the crowd.
void leave_crowd(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    fish->target_yaw = static_cast<s16>(search_position_angleY(&suisou_pos[fish->tank], &fish->position) +
                                        static_cast<s32>(90.0f * fqrand2() * 182.04445f));
    // Cleared so that the test in `normal` doesn't fire again on the next frame.
    fish->pushed = 0.0f;
    fish->timer = fish->timer_max = static_cast<s16>(new_timer(fish) >> 1);
    fish->target_speed = in.speed_min + in.speed_range;
}

// Declared ahead because the two states lead to each other: `normal` starts a turn through
// `turn_init`, and `turn` goes back through `normal_init`.
template <Kind K>
void normal(Museum_Fish_Prv_data* fish, Game_play* play);
template <Kind K>
void turn(Museum_Fish_Prv_data* fish, Game_play* play);

template <Kind K>
void normal_init(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    // In tank 2 the small fish keeps its target speed when it comes back from a turn before its
    // timer ran out, so a wall doesn't end the leg's pace.
    if (K != SMALL || fish->tank != 2) {
        fish->target_speed = in.speed_min + in.speed_range * fqrand();
    } else if (fish->timer < 0) {
        fish->target_speed = in.speed_min + Rnd_EX_f(in.speed_range);
    }
    fish->process = normal<K>;
}

template <Kind K>
void turn_init(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    const s16 w = fish->wall_angle;
    // Aims 115 degrees off the wall angle, on the side the fish already faces. With a wall angle
    // of 0, a heading of 3000 gives 20935 and one of -3000 gives -20935. The inner cast wraps the
    // difference, so the side stays right across the ends of the 16-bit range.
    fish->target_yaw = static_cast<s16>(static_cast<s16>(fish->angle.y - w) <= 0 ? w - 20935 : w + 20935);
    if (K != SMALL || fish->tank != 2) {
        fish->target_speed = in.speed_min + in.speed_range;
    } else if (fish->target_speed < 0.0f) {
        if (-in.speed_min > fqrand() * in.speed_range) {
            fish->target_speed = 0.0f;
        } else {
            fish->target_speed = in.speed_min + fqrand() * in.speed_range;
        }
    }
    fish->process = turn<K>;
}

// The order sets the priority: walls come before touch, and a touching fish puts off its new leg
// even when the timer has run out.
template <Kind K>
void normal(Museum_Fish_Prv_data* fish, Game_play*) {
    ease_heading(fish, 35.0f);
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        turn_init<K>(fish);
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        add_calc_short_angle2(&fish->target_yaw, mfish_get_escape_angle(fish), kF05_2, 2730, 91);
    } else if (fish->timer < 0) {
        new_leg(fish, K);
    } else if (fish->pushed > 30.0f * fish->init.body_length) {
        leave_crowd(fish);
    }
}

template <Kind K>
void turn(Museum_Fish_Prv_data* fish, Game_play*) {
    ease_heading(fish, 15.0f);
    // Back to normal swimming once the yaw step falls to just under one degree.
    if (abs_s(fish->yaw_step) <= 181) normal_init<K>(fish);
}

// One frame: the state picks the targets, then pitch and speed ease toward them, then the fish
// moves. The height limits come after the tank check, so they have the last word on `position.y`.
// `process` must already be set, which the constructors do through `normal_init`.
template <Kind K>
void move(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    fish->process(fish, play);
    fish->work_s2 = add_calc_short_angle2(&fish->angle.x, fish->target_pitch, kF08_4, 318, 45);
    add_calc_short_angle2(&fish->work_s1, fish->work_s2, kF07_4, 227, 45);
    // Slows down faster than it speeds up.
    if (fish->speed > fish->target_speed) {
        add_calc2(&fish->speed, fish->target_speed, 0.2f, 0.05f);
    } else {
        add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.02f);
    }
    // A backward drift dies out toward zero speed while the body levels. Otherwise a pitch beyond
    // 50 degrees pulls the target toward full speed.
    if (K != MEDAKA && fish->target_speed < 0.0f) {
        add_calc2(&fish->target_speed, 0.0f, 0.1f, 0.05f);
        add_calc_short_angle2(&fish->target_pitch, 0, kF08_2, 273, 91);
    } else if (abs_s(fish->angle.x) > 9102) {
        add_calc2(&fish->target_speed, full_speed(fish), 0.2f, 0.1f);
    }
    mfish_calc_speed_3d(fish);
    mfish_get_flow_vec(fish, play);
    mfish_pos_move_with_flow(fish);
    mfish_onefish_mv(fish, play);
    f32& anim = anim_speed(fish);
    if (K == SMALL && fish->tank == 2) {
        // `anim` is a reference, so this writes the fish's own animation speed at once; only the
        // last branch eases into it.
        anim = 1.0f + 2.0f * fish->speed;
    } else if (K == GUPI && fish->speed < fish->target_speed - 0.01f && fish->target_speed > 0.1f) {
        anim = 3.0f * fish->speed + 0.5f;
    } else {
        add_calc2(&anim, 2.0f * fish->speed + 0.5f, 0.2f, 0.1f);
    }
    if (K == GUPI) fish->wind_phase0 = static_cast<s16>(fish->wind_phase0 + static_cast<s32>(182.04445f * 3.0f));
    fish->check_pos = fish->position;
    Museum_Fish_BGCheck(fish);
    const f32 m = in.body_length;
    f32& y = fish->position.y;
    if (K == GUPI) {
        // The guppy's band is 30 high and hangs from this movable top: with a top of 115 and a
        // body length of 5, y stays within 90 to 110.
        f32& top = fish->height_offset;
        if (y < top - 30.0f + m) {
            y = top - 30.0f + m;
            if (fish->target_pitch > 0) {
                // Positive pitch points down. A guppy pressing on the lower edge mostly turns
                // upward, but one time in ten the band sinks by 5 to 15 instead and the fish keeps
                // diving.
                if (fqrand() < 0.1f) {
                    top = clamp_f(top - (5.0f + 10.0f * fqrand()), 85.0f, 115.0f);
                } else {
                    fish->target_pitch = -5461;
                }
            }
        } else if (y > top - m) {
            y = top - m;
            if (fish->target_pitch <= 0) {
                if (fqrand() < 0.1f) {
                    top = clamp_f(top + 5.0f + 10.0f * fqrand(), 85.0f, 115.0f);
                } else {
                    fish->target_pitch = 5461;
                }
            }
            // Ripples only while the band itself lies near the surface.
            if (top > 110.0f) mfish_hamon_make(fish, play);
        } else {
            // The leg's time runs only between the limits, so a fish held at an edge doesn't use
            // it up.
            fish->timer--;
        }
    } else {
        const f32 floor = K == MEDAKA ? 70.0f : 55.0f;
        const f32 surface = K == MEDAKA ? 100.0f : 115.0f;
        if (y < floor + m) {
            y = floor + m;
            if (fish->target_pitch > 0) fish->target_pitch = -5461;
        } else if (y > surface - m) {
            y = surface - m;
            if (K != MEDAKA) mfish_hamon_make(fish, play);
            fish->target_pitch = 5461;
        } else {
            fish->timer--;
        }
    }
    fish->target_pitch = clamp_s(fish->target_pitch, -in.turn_range, in.turn_range);
}

void bend_joint1(const Museum_Fish_Prv_data* fish, s_xyz* r) {
    r->x = clamp_s(r->x + fish->bend, -5461, 5461);
    r->y = clamp_s(r->y + fish->bend, -5461, 5461);
}

int sfish_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    if (joint == 1) {
        bend_joint1(fish, r);
    } else if (joint == 2) {
        // The second joint swings against the first and three times as far: a bend of 1000 adds
        // 1000 to joint 1's yaw and takes 3000 from this one, up to 60 degrees.
        r->y = clamp_s(r->y - 3 * fish->bend, -10922, 10922);
        r->x = clamp_s(r->x - (fish->bend >> 1), -5461, 5461);
    }
    return 1;
}

int gupi_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    if (joint == 1) {
        bend_joint1(fish, r);
    } else if (joint == 2) {
        // The swing grows while the fish is still gaining speed: at 0.5 with a target of 0.8 it is
        // 1.6 times the animation's own.
        if (fish->speed < fish->target_speed - 0.001f) {
            r->y = static_cast<s16>(r->y + static_cast<s32>((fish->target_speed - fish->speed) * 2.0f * r->y));
        }
        r->y = clamp_s(r->y - 3 * fish->bend, -10922, 10922);
        r->x = clamp_s(r->x - (fish->bend >> 1), -5461, 5461);
        r->z = static_cast<s16>(r->z + static_cast<s32>(-1.3f * fish->work_s1));
        Matrix_scale(1.05f, 1.1f, 1.0f, 1);
    }
    return 1;
}

void draw(Museum_Fish_Prv_data* fish, Game_play* play, f32 pitch_share, cKF_joint_before_proc before) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    // Moves the pitch's pivot ahead of the model, then steps back part of the way. With an offset
    // of 10 the body pitches about a point 15 ahead and sits 10 ahead when level. `pitch_share`
    // shows only part of the real pitch.
    Matrix_translate(0.0f, 0.0f, 1.5f * in.center_offset, 1);
    Matrix_RotateX(static_cast<s16>(static_cast<s32>(pitch_share * fish->angle.x)), 1);
    Matrix_translate(0.0f, 0.0f, -0.5f * in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, before);
}

}  // namespace

void mfish_small_fish_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_swimmer_ct(fish, play, 110.0f);
    // Needed before the first move, which calls through `process`.
    normal_init<SMALL>(fish);
}
void mfish_small_fish_mv(Museum_Fish_Prv_data* fish, Game_play* play) { move<SMALL>(fish, play); }
void mfish_small_fish_dw(Museum_Fish_Prv_data* fish, Game_play* play) { draw(fish, play, 0.7f, sfish_before_disp); }

void mfish_gupi_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_swimmer_ct(fish, play, 115.0f);
    normal_init<GUPI>(fish);
}
void mfish_gupi_mv(Museum_Fish_Prv_data* fish, Game_play* play) { move<GUPI>(fish, play); }
void mfish_gupi_dw(Museum_Fish_Prv_data* fish, Game_play* play) { draw(fish, play, 0.7f, gupi_before_disp); }

void mfish_medaka_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_swimmer_ct(fish, play, 110.0f);
    normal_init<MEDAKA>(fish);
}
void mfish_medaka_mv(Museum_Fish_Prv_data* fish, Game_play* play) { move<MEDAKA>(fish, play); }
void mfish_medaka_dw(Museum_Fish_Prv_data* fish, Game_play* play) { draw(fish, play, 0.75f, sfish_before_disp); }
