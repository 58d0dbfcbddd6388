// Two gentle families of the aquarium: the crucian carps of tank 0 (fish 0,
// 1 and 14), which drift rather than stop and rest along a wall, and the
// arowana of tank 3 (fish 25), which glides on after its turns and whose
// body swells with the water.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// The side of a new turn as these families choose it: away from a wall,
// else the side already taken, else away from a touched fish (compared as
// plain numbers), else positive.
bool turn_negative(const Museum_Fish_Prv_data* fish) {
    // The s16 cast wraps the difference, so a heading just past the half-turn still compares
    // properly: heading 0x7000 against wall angle -0x7000 gives -0x2000, a negative turn. The sign
    // chosen widens the gap from wall_angle.
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) return static_cast<s16>(fish->angle.y - fish->wall_angle) < 0;
    // Turns that follow one another without a cruise between them keep their side here, because
    // cruise_init is what clears these two flags.
    if ((fish->flags & (MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG)) != 0) {
        return (fish->flags & MFISH_FLAG_TURN_NEG) != 0;
    }
    if ((fish->flags & MFISH_FLAG_TOUCH) != 0) return fish->touch_angle < fish->angle.y;
    return false;
}

// The cruise set-up the two families share with the base one; `climb`
// tells how the target pitch is found, the amplitudes are per family.
void cruise_init(Museum_Fish_Prv_data* fish, bool steep_pitch, f32 rnd_a, f32 rnd_b, f32 curve_a, f32 curve_b) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 t = in.speed_min + in.speed_range * fqrand();
    // The divisor is held at 1 or more, so r shows how lively this cruise is and a kind with a
    // tiny top speed gets a small r: 0.3 out of 0.5 gives 0.3, not 0.6. The height change and the
    // sway both scale with it.
    const f32 r = t / max_f(in.speed_min + in.speed_range, 1.0f);
    // A draw slower than the present speed leaves the old target in place, so a new cruise does
    // not brake the fish.
    if (t > fish->speed) fish->target_speed = t;
    fish->height_offset = Rnd_EX_fx(10.0f) * r;
    const f32 climb = in.swim_height + fish->height_offset - fish->position.y;
    if (steep_pitch) {
        // There are 182.04445 angle units to a degree (65536 to a circle), so this asks for 12
        // degrees per unit of height left and reaches the 60 degree limit (0x2AAA) at 5 units. The
        // product is kept in s32 until it is clamped: 20 units would give about -43690, which an
        // s16 cannot hold.
        fish->target_pitch = clamp_s(static_cast<s32>(climb * -12.0f * 182.04445f), -0x2AAA, 0x2AAA);
    } else {
        // Dividing by 16 flattens the path: a right angle, 0x4000, becomes 1024, less than 6
        // degrees.
        fish->target_pitch = static_cast<s16>(atans_table(fish->speed, climb) / 16);
    }
    fish->velocity.y = 0.0f;
    const s16 yaw = fish->angle.y;
    // curve_rate is the chance of carrying on with the present curve; the rest of the draws pick a
    // fresh heading.
    if (fqrand() > in.curve_rate) {
        fish->target_yaw = static_cast<s16>(fish->target_yaw + static_cast<s32>(Rnd_EX_fx(2.0f * in.turn_range)));
        push_past_20(fish);
        fish->sway_amp = deg(rnd_a + rnd_b * r);
    } else {
        const s16 left = static_cast<s16>(fish->target_yaw - yaw);
        // Moves the goal another 20 degrees (0xE38 is 3640 units) to the side the fish is still
        // turning to: with 1000 units left it now has 4640. With nothing left it goes to the
        // negative side.
        fish->target_yaw = static_cast<s16>(fish->target_yaw + (left > 0 ? 0xE38 : -0xE38));
        fish->sway_amp = deg(curve_a + curve_b * r);
    }
    // Starts the sway in one half of its cycle or the other, depending on which side of the goal
    // the heading lies, so it has to follow the last change to target_yaw.
    fish->sway_phase = static_cast<s16>(static_cast<s16>(yaw - fish->target_yaw) > 0 ? 0 : 0x8000);
    // Frees the next turn to choose its side anew; left set, they would make turn_negative repeat
    // the last side.
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    fish->speed_aux = 0.0f;
}

// Top speed of the kind. It divides the sway and animation rates below, so speed_min and
// speed_range must not add up to zero.
f32 full_speed(const Museum_Fish_Prv_data* fish) { return fish->init.speed_min + fish->init.speed_range; }

// ---- crucian carps ----------------------------------------------------------------------------

void afish_normal_init(Museum_Fish_Prv_data* fish, Game_play* play);
void afish_turn_init(Museum_Fish_Prv_data* fish, Game_play* play);
void afish_dummy_init(Museum_Fish_Prv_data* fish, Game_play* play);
void afish_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void afish_turn(Museum_Fish_Prv_data* fish, Game_play* play);

void afish_normal_init(Museum_Fish_Prv_data* fish, Game_play*) {
    cruise_init(fish, true, 20.0f, 30.0f, 30.0f, 40.0f);
    fish->process = afish_normal;
}

// Cruise driven by the tail: cruise_init gives a sway amplitude that fades each frame, and the
// fish is pushed toward target_speed as long as the amplitude stays above 3640, or 20 degrees.
void afish_normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (fish->sway_amp > 3640) {
        // The integer division makes the push grow in whole steps of 364 units (2 degrees): an
        // amplitude of 7280 gives 10 steps, so speed_aux heads for 0.06. Half of speed_aux then
        // limits how fast the speed may change.
        add_calc2(&fish->speed_aux, ((fish->sway_amp - 3640) / 364) * 0.003f + 0.03f, 0.25f, 0.02f);
        add_calc2(&fish->speed, fish->target_speed, 0.10557f, 0.5f * fish->speed_aux);
    }
    add_calc_short_angle2(&fish->sway_amp, 0, 0.054258f, 136, 45);
    // The tail beats 6 degrees a frame when still and 10 at full speed; the cast lets the phase
    // wrap around the circle.
    fish->sway_phase = static_cast<s16>(
        fish->sway_phase + static_cast<s32>(182.04445f * (6.0f + 4.0f * fish->speed / full_speed(fish))));
    ease_yaw_sway(fish, 0.054258f, 682, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.025996f, 682, 45);
    if (fish->speed < 0.01f && fish->sway_amp <= 181) {
        afish_dummy_init(fish, play);
    } else if (fish->speed > 1.0f && (fish->flags & MFISH_FLAG_WALLS) != 0) {
        off_wall(fish);
    }
}

// Picks a turn of 45 to 120 degrees. Wider turns also go faster: turn_step is 4 degrees (728
// units) for the smallest and 6.5 degrees (1183) for the widest, and afish_turn uses half of it as
// its limit.
void afish_turn_init(Museum_Fish_Prv_data* fish, Game_play*) {
    const f32 a_deg = 45.0f + 75.0f * fqrand();
    s16 a = deg(a_deg);
    fish->turn_step = static_cast<s16>(abs_s(static_cast<s32>(182.04445f * (4.0f * a_deg / 120.0f + 2.5f))));
    // The side is settled before set_turn_side is called, since turn_negative itself looks at the
    // side already taken.
    const bool negative = turn_negative(fish);
    if (negative) a = static_cast<s16>(-a);
    set_turn_side(fish, !negative);
    fish->target_yaw = static_cast<s16>(fish->target_yaw + a);
    // One turn in five is given 1 to 3 follow-up moves; the others end in the rest.
    fish->count = fqrand() < 0.2f ? static_cast<s16>(static_cast<s32>(1.0f + 3.0f * fqrand())) : 0;
    fish->speed_aux = 0.0f;
    fish->target_speed = fish->init.speed_min + 0.5f * fish->init.speed_range;
    fish->process = afish_turn;
}

void afish_turn(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (abs_s(fish->yaw_step) > 5461) {
        add_calc2(&fish->speed_aux, 0.15f, 0.15f, 0.1f);
        add_calc(&fish->speed, fish->target_speed, 0.051317f, 0.5f * fish->speed_aux, 0.05f);
    }
    add_calc2(&fish->target_speed, max_f(fish->init.speed_min, 0.0f), 0.15f, 0.2f);
    add_calc_short_angle2(&fish->sway_amp, 0, 0.1591f, 455, 45);
    ease_yaw_sway(fish, 0.10557f, static_cast<s16>(fish->turn_step / 2), 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.085309f, 455, 45);
    // The turn is over once the heading is within 2 degrees of its goal and the fish has nearly
    // stopped. The cast keeps the difference right across the half-turn.
    if (abs_s(static_cast<s16>(fish->angle.y - fish->target_yaw)) <= 363 && fish->speed < 0.1f) {
        if (fish->count > 0) {
            // Gives mfish_afish_mv ten frames of livelier animation for the new move.
            fish->work_s3 = 10;
            if (mfish_WallCheck(fish)) {
                afish_turn_init(fish, play);
            } else {
                afish_normal_init(fish, play);
            }
            // Runs after the init, so following another turn it lowers the newly rolled count: a
            // roll of 0 becomes -1, which the test above also takes as no moves left.
            fish->count--;
        } else {
            afish_dummy_init(fish, play);
        }
    }
}

void afish_dummy_init(Museum_Fish_Prv_data* fish, Game_play*) {
    // This angle survives, in part, in open water; beside a wall it is replaced by the direction
    // along that wall.
    fish->rest_yaw = mfish_get_hide_camera_angle(fish);
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        fish->rest_yaw = along_wall(fish);
    } else {
        // A single easing step, not a loop: it shifts the resting angle toward the present goal by
        // at most 1365 units, about 7.5 degrees.
        add_calc_short_angle2(&fish->rest_yaw, fish->target_yaw, 0.2254f, 1365, 91);
    }
    // Entering the rest cannot raise the target above the present speed: with speed_min 0.5, a
    // speed of 2 gives 0.5 and a speed of 0.05 stays 0.05.
    fish->target_speed = min_f(fish->speed, max_f(fish->init.speed_min, 0.1f));
    fish->speed_aux = 0.0f;
    fish->process = mfish_afish_dummy_process;
}

// Water drag and the step itself. The speed settles toward 0.05 or 0.08 instead of zero, which is
// what keeps a carp drifting. A turning fish loses at most 0.001 a frame against 0.005 otherwise,
// so it carries its speed through the turn.
void afish_base_FishMove(Museum_Fish_Prv_data* fish, Game_play* play) {
    const f32 k = 1.0f - fish->init.speed_keep;
    if (fish->process == afish_turn || fish->yaw_step >= 3640) {
        add_calc2(&fish->speed, 0.05f, k, 0.001f);
    } else {
        add_calc2(&fish->speed, 0.08f, k, 0.005f);
    }
    add_calc0(&fish->speed_aux, 0.5f, 0.01f);
    // Pitch shortens the horizontal part of the velocity, so a steeply climbing carp covers less
    // ground.
    const f32 cp = cos_s(fish->angle.x);
    fish->velocity.x = sin_s(fish->angle.y) * cp * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * cp * fish->speed;
    vertical_and_position(fish, play, 1.0f, mfish_move_smooth);
}

void afish_base_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    // A fish pushed further than 20 body lengths gives up its present move: the zeroed timer makes
    // the test below choose a new one in this same frame.
    if (fish->pushed > 20.0f * fish->init.body_length) {
        fish->pushed = 0.0f;
        fish->timer = 0;
    }
    const s16 old = fish->timer;
    fish->timer--;
    if (old <= 0) {
        fish->timer = fish->timer_max = new_timer(fish);
        fish->work_s3 = 10;
        if (mfish_WallCheck(fish)) {
            afish_turn_init(fish, play);
        } else {
            afish_normal_init(fish, play);
        }
    } else if (fish->process == afish_normal && facing_wall_or_touch(fish, 0x7FFF)) {
        fish->timer = fish->timer_max = new_timer(fish);
        fish->work_s3 = 10;
        afish_turn_init(fish, play);
    }
    fish->draw_offset.y = 0.0f;
    fish->bob_phase = static_cast<s16>(fish->bob_phase + 1820);
    // Called after the timer block so that a process chosen above already runs this frame.
    fish->process(fish, play);
    // The body is still bent more than the heading is changing, so the turn is dying out: brake
    // toward 0.2. The min_f keeps a fish slower than that from being sped up.
    if (abs_s(fish->yaw_step) < abs_s(fish->bend) && abs_s(fish->yaw_step) > 364) {
        add_calc2(&fish->speed, min_f(fish->speed, 0.2f), 0.2f, 0.5f);
    }
    // The nose follows target_pitch while the target itself sinks back to level, so a climb or
    // dive set by cruise_init fades out unaided.
    add_calc_short_angle2(&fish->angle.x, fish->target_pitch, 0.051317f, 455, 91);
    add_calc_short_angle2(&fish->target_pitch, 0, 0.051317f, 182, 91);
    afish_base_FishMove(fish, play);
}

// ---- arowana ------------------------------------------------------------------------------------

void aroana_normal_init(Museum_Fish_Prv_data* fish, Game_play* play);
void aroana_turn_init(Museum_Fish_Prv_data* fish, Game_play* play);
void aroana_long_init(Museum_Fish_Prv_data* fish, Game_play* play);
void aroana_dummy_init(Museum_Fish_Prv_data* fish, Game_play* play);
void aroana_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void aroana_turn(Museum_Fish_Prv_data* fish, Game_play* play);
void aroana_long(Museum_Fish_Prv_data* fish, Game_play* play);
void aroana_dummy(Museum_Fish_Prv_data* fish, Game_play* play);

// Where the arowana goes when a cruise or turn runs down: four times in five it glides on,
// otherwise it slows to a stop.
void glide_or_rest(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (fqrand() < 0.8f) {
        aroana_long_init(fish, play);
    } else {
        aroana_dummy_init(fish, play);
    }
}

void aroana_normal_init(Museum_Fish_Prv_data* fish, Game_play*) {
    cruise_init(fish, false, 10.0f, 20.0f, 20.0f, 30.0f);
    fish->process = aroana_normal;
}

void aroana_normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (fish->sway_amp > 3640) {
        add_calc2(&fish->speed_aux, ((fish->sway_amp - 3640) / 364) * 0.002f + 0.03f, 0.25f, 0.02f);
        add_calc2(&fish->speed, fish->target_speed, 0.10557f, 0.5f * fish->speed_aux);
    } else if (fish->timer > fish->timer_max - 10) {
        add_calc2(&fish->speed_aux, 0.25f, 0.2f, 0.5f);
        add_calc2(&fish->speed, fish->target_speed, 0.025321f, 0.5f * fish->speed_aux);
    }
    // The limit is half the carp's, so the arowana's tail goes on beating for longer.
    add_calc_short_angle2(&fish->sway_amp, 0, 0.012741f, 68, 22);
    fish->sway_phase = static_cast<s16>(
        fish->sway_phase + static_cast<s32>(182.04445f * (6.0f + 4.0f * fish->speed / full_speed(fish))));
    ease_yaw_sway(fish, 0.054258f, 682, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.025996f, 682, 45);
    if (fish->speed < 0.01f && fish->sway_amp <= 181) {
        glide_or_rest(fish, play);
    } else if (fish->speed > 1.0f && (fish->flags & MFISH_FLAG_WALLS) != 0) {
        off_wall(fish);
    }
}

void aroana_turn_init(Museum_Fish_Prv_data* fish, Game_play*) {
    const f32 a_deg = 45.0f + 55.0f * fqrand();
    s16 a = deg(a_deg);
    fish->turn_step = static_cast<s16>(abs_s(static_cast<s32>(182.04445f * (2.5f * a_deg / 120.0f + 2.0f))));
    const bool negative = turn_negative(fish);
    if (negative) a = static_cast<s16>(-a);
    set_turn_side(fish, !negative);
    fish->target_yaw = static_cast<s16>(fish->target_yaw + a);
    fish->count = fqrand() < 0.2f ? static_cast<s16>(static_cast<s32>(1.0f + 2.0f * fqrand())) : 0;
    fish->speed_aux = 0.0f;
    fish->target_speed = fish->init.speed_min + 0.2f * fish->init.speed_range;
    fish->process = aroana_turn;
}

void aroana_turn(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (abs_s(fish->yaw_step) > 4551) {
        add_calc2(&fish->speed_aux, 0.1f, 0.15f, 0.1f);
        add_calc2(&fish->speed, fish->target_speed, 0.051317f, 0.5f * fish->speed_aux);
    }
    add_calc2(&fish->target_speed, max_f(fish->init.speed_min, 0.0f), 0.15f, 0.2f);
    add_calc_short_angle2(&fish->sway_amp, 0, 0.1591f, 455, 45);
    ease_yaw_sway(fish, 0.10557f, static_cast<s16>(fish->turn_step / 2), 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.069395f, 227, 22);
    if (abs_s(static_cast<s16>(fish->angle.y - fish->target_yaw)) <= 363 && fish->speed < 0.1f) {
        if (fish->count < 1) {
            glide_or_rest(fish, play);
        } else {
            if (mfish_WallCheck(fish)) {
                aroana_turn_init(fish, play);
            } else {
                aroana_normal_init(fish, play);
            }
            fish->count--;
        }
    }
}

void aroana_long_init(Museum_Fish_Prv_data* fish, Game_play*) {
    // The floor of 0.2 gets an almost still fish moving again, which sets the glide apart from the
    // rest.
    fish->target_speed = max_f(fish->speed, 0.2f);
    fish->speed_aux = 0.0f;
    fish->process = aroana_long;
}

void aroana_long(Museum_Fish_Prv_data* fish, Game_play* play) {
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, 0.025996f, 227, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.054258f, 227, 45);
    add_calc2(&fish->speed_aux, 0.05f, 0.25f, 0.025f);
    add_calc2(&fish->speed, fish->target_speed, 0.1f, fish->speed_aux);
    // Tests the room's frame counter, not a timer of the fish, so the chance to stop comes once
    // every 64 frames, three times in four. A glide begun just before such a frame can be very
    // short.
    if ((play->frame_counter & 63) == 0 && fqrand() < 0.75f) aroana_dummy_init(fish, play);
}

void aroana_dummy_init(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->target_speed = fish->speed;
    fish->speed_aux = 0.0f;
    fish->process = aroana_dummy;
}

void aroana_dummy(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, 0.054258f, 455, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.054258f, 364, 45);
    add_calc2(&fish->speed_aux, 0.05f, 0.25f, 0.025f);
    add_calc2(&fish->speed, fish->target_speed, 0.1f, fish->speed_aux);
    // The target fades to zero and the speed follows it, so the fish comes to a gradual halt. The
    // process has no exit of its own; the timer in aroana_base_mv ends it.
    add_calc0(&fish->target_speed, 0.01f, 0.001f);
}

void aroana_base_FishMove(Museum_Fish_Prv_data* fish, Game_play* play) {
    const bool slow = fish->process == aroana_turn || fish->process == aroana_long || fish->yaw_step >= 3640;
    // Drag pulls toward zero here, with a limit of 0.001 in a turn or glide against 0.02
    // otherwise; the glide depends on that low limit to hold its speed.
    add_calc0(&fish->speed, 1.0f - fish->init.speed_keep, slow ? 0.001f : 0.02f);
    add_calc0(&fish->speed_aux, 0.5f, 0.01f);
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
    vertical_and_position(fish, play, 1.0f, mfish_move_smooth);
}

void aroana_base_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (fish->pushed > 20.0f * fish->init.body_length) {
        fish->pushed = 0.0f;
        fish->timer = 0;
    }
    const s16 old = fish->timer;
    fish->timer--;
    if (old <= 0) {
        fish->timer = fish->timer_max = new_timer(fish);
        if (mfish_WallCheck(fish)) {
            aroana_turn_init(fish, play);
        } else {
            aroana_normal_init(fish, play);
        }
    } else if (fish->process == aroana_normal && facing_wall_or_touch(fish, 0x7FFF)) {
        fish->timer = fish->timer_max = new_timer(fish);
        aroana_turn_init(fish, play);
    }
    fish->draw_offset.y = 0.0f;
    // 5 degrees a frame, a cycle of about 72 frames, half the carp's rate.
    fish->bob_phase = static_cast<s16>(fish->bob_phase + 910);
    fish->process(fish, play);
    if (abs_s(fish->yaw_step) < abs_s(fish->bend) && abs_s(fish->yaw_step) > 364) {
        add_calc2(&fish->speed, min_f(fish->speed, 0.2f), 0.2f, 0.5f);
    }
    add_calc_short_angle2(&fish->angle.x, fish->target_pitch, 0.051317f, 910, 91);
    add_calc_short_angle2(&fish->target_pitch, 0, 0.051317f, 455, 91);
    aroana_base_FishMove(fish, play);
}

// Joint callback for the drawing: joint 1 swells by up to 2.5 percent and joint 2 by up to 5
// percent, out of step with it. With a at 0x4000 and b at 0, joint 1 is 1.025 high while joint 2
// is about 0.95.
int aroana_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const s16 a = fish->wind_phase0, b = fish->wind_phase1;
    if (joint == 1) {
        Matrix_scale(1.0f, 1.0f + 0.025f * sin_s(static_cast<s16>(a + b)), 1.0f + 0.025f * sin_s(a), 1);
    } else if (joint == 2) {
        // Adds the turn's bend to the animated rotation, limited to 40 degrees sideways and 20
        // degrees on x. The sums are made in int and clamped before they are stored, so a strong
        // bend cannot wrap to the other side.
        rotation->y = clamp_s(rotation->y - 2 * fish->bend, -7281, 7281);
        rotation->x = clamp_s(rotation->x - fish->bend / 4, -3640, 3640);
        Matrix_scale(1.0f, 1.0f + 0.05f * sin_s(static_cast<s16>(a + 0x7FFF)),
                     1.0f + 0.05f * sin_s(static_cast<s16>(a + 0x4000)), 1);
    }
    return 1;
}

}  // namespace

// Eases the goal toward rest_yaw and the heading toward the goal, so the carp swings round softly.
// Nothing here leaves the rest: afish_base_mv does, when the timer runs out or the fish is pushed
// too far.
void mfish_afish_dummy_process(Museum_Fish_Prv_data* fish, Game_play*) {
    add_calc_short_angle2(&fish->target_yaw, fish->rest_yaw, 0.054258f, 682, 45);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, 0.1591f, 910, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.1591f, 910, 45);
}

void mfish_afish_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    mfish_base_ct(fish, play);
    fish->speed_aux = 0.0f;
    fish->speed = fish->init.speed_min;
    // Set after both shared constructors, so these values replace whatever they stored. The
    // process is assigned without its init; the first full cruise set-up comes when afish_base_mv
    // next makes a choice.
    fish->process = afish_normal;
    fish->mode = 0;
}

void mfish_afish_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    afish_base_mv(fish, play);
    Museum_Fish_BGCheck(fish);
    f32& anim = anim_speed(fish);
    if (fish->work_s3 > 0) {
        fish->work_s3--;
        // For the frames counted by work_s3 the animation speeds up with the speed still to be
        // gained: target 2, speed 0.5 and top speed 2 give 3.75. Afterwards it eases back to a
        // rate that follows the swimming speed.
        anim = 1.5f + 3.0f * (fish->target_speed - fish->speed) / full_speed(fish);
    } else {
        add_calc2(&anim, 2.0f * fish->speed + 0.5f, 0.2f, 0.1f);
    }
}

void mfish_afish_dw(Museum_Fish_Prv_data* fish, Game_play* play) { mfish_onefish_dw(fish, play); }

void mfish_aroana_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    mfish_base_ct(fish, play);
    fish->process = aroana_normal;
    fish->mode = 0;
}

void mfish_aroana_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    aroana_base_mv(fish, play);
    Museum_Fish_BGCheck(fish);
    // Runs from 0.5 at a standstill to 2.5 at top speed.
    anim_speed(fish) = 0.5f + 2.0f * fish->speed / full_speed(fish);
    mfish_body_wind_anime_play(fish);
}

void mfish_aroana_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    Matrix_translate(fish->position.x, fish->position.y + fish->draw_offset.y, fish->position.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    // Applied between rotation and scale, so the offset runs along the fish's own length and is
    // not shrunk by init.scale.
    Matrix_translate(0.0f, 0.0f, fish->init.center_offset, 1);
    Matrix_scale(fish->init.scale, fish->init.scale, fish->init.scale, 1);
    mfish_skeleton_draw(fish, play, aroana_before_disp);
}
