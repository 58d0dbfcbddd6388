// The goldfish of tank 0 (fish 23 and 30): small 3-D swimmers that swim in
// bursts and glide, hold their heading without sway, and peck toward a
// player at the tank who carries their food.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"
#include "pc_main.h"

using namespace mfish_util;

namespace {

f32 full_speed(const Museum_Fish_Prv_data* fish) { return fish->init.speed_min + fish->init.speed_range; }
// 0 to 129 frames, measured against the time since timer_max was last set.
s16 burst_length() { return static_cast<s16>(static_cast<s32>(fqrand() * 130.0f)); }

void normal_init(Museum_Fish_Prv_data* fish);
void turn_init(Museum_Fish_Prv_data* fish);
void peck_init(Museum_Fish_Prv_data* fish, Game_play* play);
void normal(Museum_Fish_Prv_data* fish, Game_play* play);

// The heading follows target_yaw, and the bend follows the step the heading has just made. The
// body curves while the fish turns and straightens as the steps shrink, so the bend has to be
// eased second.
void ease_heading(Museum_Fish_Prv_data* fish) {
    fish->sway_amp = 0;
    fish->sway_phase = 0;
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF05_4, 1365, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF07_4, 910, 45);
}

void normal_init(Museum_Fish_Prv_data* fish) {
    fish->target_speed = fish->init.speed_min + fish->init.speed_range * fqrand();
    fish->process = normal;
}

// One branch at most is taken per frame, in order of rank: a peck beats a wall, a wall beats a
// touch, and a touch beats the timer. A fish held by an earlier branch keeps its expired timer
// until that branch lets go.
void normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    ease_heading(fish);
    if (mfish_peck_check(fish)) {
        peck_init(fish, play);
    } else if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        turn_init(fish);
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        // Moves the wished heading and not the angle itself, so the fish bends away over several
        // frames through ease_heading.
        add_calc_short_angle2(&fish->target_yaw, mfish_get_escape_angle(fish), kF05_2, 2730, 91);
    } else if (fish->timer < 0) {
        const f32 r = fqrand();
        fish->timer = fish->timer_max = new_timer(fish);
        fish->work_s3 = burst_length();
        fish->target_speed = in.speed_min + Rnd_EX_f(in.speed_range);
        // For r from 0 to 1 this is -27 to +63 degrees in angle units, and the coin toss below
        // picks the side. An r of 0.8 gives 45 degrees, about 8192.
        const s32 a = static_cast<s32>((r - 0.3f) * 90.0f * 182.04445f);
        fish->target_yaw = static_cast<s16>(fqrand() < 0.5f ? fish->target_yaw + a : fish->target_yaw - a);
    } else if (fish->pushed > 30.0f * in.body_length) {
        // Pushes stop well below this in play; kept as the rule stands.
        fish->target_yaw = static_cast<s16>(search_position_angleY(&suisou_pos[fish->tank], &fish->position) +
                                            static_cast<s32>(90.0f * fqrand2() * 182.04445f));
        // Cleared so that the branch doesn't fire again on the next frame.
        fish->pushed = 0.0f;
        fish->timer = fish->timer_max = static_cast<s16>(new_timer(fish) >> 1);
        fish->work_s3 = burst_length();
        fish->target_speed = full_speed(fish);
    }
}

// The turn's side comes from the wall angle even when no wall is touched
// (then 0): the peck's end turns the fish to +-115 degrees off +z.
void turn_init(Museum_Fish_Prv_data* fish) {
    const s16 w = fish->wall_angle;
    // The cast to s16 wraps the difference, so its sign tells on which side of the wall angle the
    // fish is heading, even across the +-180 degree seam. The turn goes on to that same side: with
    // w at 0, a heading of 1000 aims at 20935 and one of -1000 at -20935.
    fish->target_yaw = static_cast<s16>(static_cast<s16>(fish->angle.y - w) <= 0 ? w - 20935 : w + 20935);
    fish->target_speed = full_speed(fish);
    fish->process = mfish_kingyo_turn;
}

void peck_init(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_get_player_angle(fish, play, &fish->target_yaw, &fish->target_pitch, nullptr);
    // mfish_kingyo_peck takes its next aim only once this has run below zero.
    fish->timer = fish->timer_max = 120;
    fish->work_s3 = burst_length();
    fish->target_speed = fish->init.speed_min + fish->init.speed_range * fqrand();
    fish->process = mfish_kingyo_peck;
    pc_log("[PC] aquarium: fish %d pecks\n", (int)fish->kind);
}

int before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    if (joint == 1) {
        // 5461 units are 30 degrees, and the 14563 used for joint 2 is 80.
        r->x = clamp_s(r->x + fish->bend, -5461, 5461);
        r->y = clamp_s(r->y + fish->bend, -5461, 5461);
    } else if (joint == 2) {
        // The tail beats wider while the fish is still gaining speed. At speed 0.5 with a target
        // of 1.0 the added part is 0.5 * 2 times the keyed angle, which doubles the swing.
        if (fish->speed < fish->target_speed - 0.001f) {
            r->y = static_cast<s16>(r->y + static_cast<s32>(r->y * (fish->target_speed - fish->speed) * 2.0f));
        }
        // The sign is the reverse of joint 1's, so the tail swings against the curve of the body.
        r->y = clamp_s(r->y - 3 * fish->bend, -14563, 14563);
        r->x = clamp_s(r->x - (fish->bend >> 1), -5461, 5461);
        r->z = static_cast<s16>(r->z + static_cast<s32>(-1.3f * fish->work_s1));
        Matrix_scale(1.05f, 1.1f, 1.1f, 1);
    }
    return 1;
}

}  // namespace

// Pecks, walls and touches are not looked at until the turn is over, which is when the heading
// moves by less than one degree in a frame.
void mfish_kingyo_turn(Museum_Fish_Prv_data* fish, Game_play*) {
    ease_heading(fish);
    if (abs_s(fish->yaw_step) <= 181) normal_init(fish);
}

void mfish_kingyo_peck(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    // 30 degrees of sway per unit of speed: 0.5 gives 2730. The sway fades as the fish comes to a
    // halt.
    fish->sway_amp = static_cast<s16>(static_cast<s32>(fish->speed * 30.0f * 182.04445f));
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 1365);
    ease_yaw_sway(fish, kF05_4, 1820, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF07_4, 910, 45);
    // Until the timer runs out the aim stays as it is and the fish only answers to the glass or to
    // the player leaving.
    if (fish->timer >= 0) {
        const Museum_Fish_actor* act = MF_Control_Actor;
        if (act == nullptr || act->player_area != fish->tank) {
            turn_init(fish);
        } else if (mfish_peck_wall_check(fish, play)) {
            // The bounce: the fish is thrown back at -0.2 and mfish_kingyo_mv eases it toward
            // rest. Once its speed is near zero, the branch below draws a new target and it lunges
            // again.
            fish->target_speed = 0.0f;
            fish->speed = -0.2f;
        } else if (fabs_f(fish->speed) < 0.008f) {
            fish->target_speed = in.speed_min + in.speed_range * fqrand();
        }
        return;
    }
    f32 d = 0.0f;
    mfish_get_player_angle(fish, play, &fish->target_yaw, &fish->target_pitch, &d);
    s16& t = fish->target_yaw;
    // Keeps the aim between 15 and 165 degrees to either side, so the fish never heads straight
    // along the z axis. A yaw of 1000 becomes 2730, and -31000 becomes -30037.
    if (abs_s(t) <= 2729) {
        t = t <= 0 ? -2730 : 2730;
    } else if (abs_s(t) > 30037) {
        t = t <= 0 ? -30037 : 30037;
    }
    if ((fish->flags & MFISH_FLAG_TOUCH) != 0 && d > 40.0f) {
        // Far from the player, something touched turns the aim by 90 degrees, to the side on which
        // it already lies from the touch angle.
        t = static_cast<s16>(static_cast<s16>(t - fish->touch_angle) > 0 ? t + 0x4000 : t - 0x4000);
    }
    fish->target_pitch =
        static_cast<s16>(fish->target_pitch + static_cast<s32>(20.0f * fqrand2() * 182.04445f));
    fish->target_speed = max_f(in.speed_min + in.speed_range * fqrand(), 0.1f);
    fish->timer = fish->timer_max = d > 40.0f ? new_timer(fish) : static_cast<s16>(60);
    fish->work_s3 = burst_length();
}

void mfish_kingyo_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    const s16 y0 = static_cast<s16>(qrand());
    mfish_onefish_ct(fish, play);
    fish->speed = fish->target_speed = in.speed_min + in.speed_range * fqrand();
    // Heading and target start equal, so the fish doesn't begin with a turn.
    fish->angle.y = fish->target_yaw = y0;
    fish->angle.x = fish->target_pitch = static_cast<s16>(static_cast<s32>(fqrand2() * 2.0f * in.turn_range));
    fish->height_offset = 110.0f;
    fish->velocity.y = 0.0f;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->yaw_step = 0;
    fish->timer = fish->timer_max = new_timer(fish);
    fish->work_s3 = burst_length();
    fish->mode = 6;
    // Must run before the first mfish_kingyo_mv, which calls process without a test. It also draws
    // target_speed again, so the fish starts out changing speed.
    normal_init(fish);
}

void mfish_kingyo_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    // The state sets its targets first, and the easing and moving below act on them in the same
    // frame.
    fish->process(fish, play);
    fish->work_s2 = add_calc_short_angle2(&fish->angle.x, fish->target_pitch, kF08_4, 318, 45);
    // The smoothed pitch step, which before_disp uses to tilt the tail.
    add_calc_short_angle2(&fish->work_s1, fish->work_s2, kF07_4, 227, 45);
    if (fish->speed > fish->target_speed) {
        add_calc2(&fish->speed, fish->target_speed, 0.2f, 0.05f);
    } else {
        add_calc2(&fish->speed, fish->target_speed, 0.25f, 0.05f);
    }
    if (fish->target_speed < 0.0f) {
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
    const s16 elapsed = static_cast<s16>(fish->timer_max - fish->timer);
    // A burst lasts while the fish is clearly slower than its target or the burst time isn't over.
    // With timer_max 200, timer 150 and a burst of 80, 50 frames have gone and it swims on. After
    // that the target sinks toward 0.05 and the animation slows: the glide.
    if ((fish->target_speed - 0.01f > fish->speed || elapsed < fish->work_s3) && fish->target_speed > 0.1f) {
        anim = 4.0f * fish->speed + 2.5f;
    } else {
        add_calc2(&fish->target_speed, 0.05f, 0.01f, 0.002f);
        add_calc2(&anim, 2.0f * fish->speed + 0.5f, 0.2f, 0.1f);
    }
    fish->wind_phase0 = static_cast<s16>(fish->wind_phase0 + static_cast<s32>(182.04445f * 3.0f));
    fish->check_pos = fish->position;
    Museum_Fish_BGCheck(fish);
    const f32 m = in.body_length;
    // The body is held between 60 and 115, less its length at both ends: a length of 5 leaves 65
    // to 110. Negative pitch is nose up, so the floor sends the fish up and the surface sends it
    // down with a ripple. The timer stands still on frames that hit a limit.
    if (fish->position.y < 60.0f + m) {
        fish->position.y = 60.0f + m;
        if (fish->target_pitch > 0) fish->target_pitch = -5461;
    } else if (fish->position.y > 115.0f - m) {
        fish->position.y = 115.0f - m;
        fish->target_pitch = 5461;
        mfish_hamon_make(fish, play);
    } else {
        fish->timer--;
    }
    // Comes last, so that it also bounds the pitch set at the limits above and the random part a
    // peck adds.
    fish->target_pitch = clamp_s(fish->target_pitch, -in.turn_range, in.turn_range);
}

void mfish_kingyo_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    // The pitch turns about a point 1.5 offsets along the body, and the step back of 0.5 after it
    // leaves a level fish shifted by one offset. Only three quarters of the pitch are shown.
    Matrix_translate(0.0f, 0.0f, 1.5f * in.center_offset, 1);
    Matrix_RotateX(static_cast<s16>(static_cast<s32>(0.75f * fish->angle.x)), 1);
    Matrix_translate(0.0f, 0.0f, -0.5f * in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, before_disp);
}
