// The carps of tank 0 (fish 2, 3 and 11): slow, heavy strokes driven by a
// tail beat, a glide after most cruises and turns, their own wall steering,
// and a peck at the player holding their food.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// Each init function sets up a state and stores its body in process, which koi_base_mv calls once
// per frame. The states start one another, so they are declared ahead.
void koi_normal_init(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_turn_init(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_dummy_init(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_long_init(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_peck_init(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_turn(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_dummy(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_long(Museum_Fish_Prv_data* fish, Game_play* play);
void koi_peck(Museum_Fish_Prv_data* fish, Game_play* play);

f32 full_speed(const Museum_Fish_Prv_data* fish) { return fish->init.speed_min + fish->init.speed_range; }

// Starts a tail beat: work_s3 is its length in frames and draw_offset.x its strength, read by
// mfish_koi_mv. Kind 0 replaces a running beat and lasts 25 to 30 frames. Kind 1 (20 to 23) and
// kind 2 (45 to 50) are taken only when no beat is running.
void tail_anim_set(Museum_Fish_Prv_data* fish, s32 kind) {
    const f32 r = fqrand();
    if (kind == 0) {
        fish->work_s3 = static_cast<s16>(25 + static_cast<s32>(6.0f * r));
        fish->draw_offset.x = 6.5f;
    } else if (fish->work_s3 == 0) {
        fish->work_s3 = static_cast<s16>(kind == 1 ? 20 + static_cast<s32>(4.0f * r) : 45 + static_cast<s32>(6.0f * r));
        fish->draw_offset.x = kind == 1 ? 5.0f : 1.0f;
    }
}

// Four times in five the fish glides. Neither koi_long nor koi_dummy ends by itself: the timer in
// koi_base_mv does that.
void glide_or_rest(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (fqrand() < 0.8f) {
        koi_long_init(fish, play);
    } else {
        koi_dummy_init(fish, play);
    }
}

void koi_move_smooth(Museum_Fish_Prv_data* fish) {
    const f32* wd = fish->wall_dist;
    bool near20 = false, near10 = false;
    for (s32 i = 0; i < 4; i++) {
        near20 = near20 || wd[i] < 20.0f;
        near10 = near10 || wd[i] < 10.0f;
    }
    if (!near20) return;
    // Becomes the heading that points at the near wall or corner, with 0 along +z and 0x4000 along
    // +x.
    s16 w = 0;
    if (wd[1] < 20.0f) {
        w = 0x4000;
    } else if (wd[0] < 20.0f) {
        w = static_cast<s16>(0xC000);
    }
    if (wd[3] < 20.0f) {
        // Halving turns a side heading toward the corner: 0x4000 becomes 0x2000, or 45 degrees.
        // With no side wall near it stays 0, straight at the +z wall.
        w = static_cast<s16>(w >> 1);
    } else if (wd[2] < 20.0f) {
        // In a corner this gives about 135 degrees to the same side: 0x4000 becomes 0x5FFF. With
        // no side wall near it is the half turn toward -z.
        w = w == 0 ? static_cast<s16>(0x8000) : static_cast<s16>(0x7FFF - w / 2);
    }
    // A fish that stands still or backs off is steered only within 10 units of a wall. A pecking
    // fish is left alone, or it would be turned away from the glass it swims at.
    if ((fish->speed <= 0.0f && !near10) || fish->process == koi_peck) return;
    const s16 d = static_cast<s16>(fish->angle.y - w);
    // Brakes a fish heading within 45 degrees of the wall direction. The doubled angle makes the
    // braking strongest head-on and lets it fade to nothing at 45 degrees.
    if (abs_s(d) <= 0x1FFF) add_calc0(&fish->speed, cos_s(static_cast<s16>(2 * d)) * 0.05f, 0.0025f);
    // A fish already facing away, or turning by 15 degrees or more a frame, needs no further
    // steering.
    if (abs_s(d) > 0x3FFF || abs_s(fish->yaw_step) > 2729) return;
    // While resting, koi_dummy pulls target_yaw toward rest_yaw each frame, so a change to
    // target_yaw would be undone.
    s16* target = fish->process == koi_dummy ? &fish->rest_yaw : &fish->target_yaw;
    // A faster fish may turn harder. At speed 1 head-on this is 6.5 degrees, 1183 units, halved to
    // 591.
    const s16 max_step = static_cast<s16>(
        static_cast<s16>(static_cast<s32>(182.04445f * (fish->speed * cos_s(d) * 5.0f + 1.5f))) / 2);
    // The goal lies 90 degrees off the wall direction, on the side the fish already leans to, so
    // it slides along the wall.
    add_calc_short_angle2(target, static_cast<s16>(d > 0 ? w + 0x4000 : w - 0x4000), kF06_2, max_step, 91);
}

// The cruise and peck bodies' first four steps. The sway phase moves on by
// `phase_step`, or, when that is 0, by the speed the stroke has just set.
void stroke(Museum_Fish_Prv_data* fish, f32 aux_base, f32 aux_fraction, f32 aux_max, s32 phase_step) {
    // The stroke pushes only while the sway is wider than 20 degrees or a tail beat is running.
    // After that, speed is left to the drag in koi_base_FishMove.
    if (abs_s(fish->sway_amp) > 3640 || fish->work_s3 > 0) {
        // The integer division counts whole steps of 2 degrees above 20. A sway of 7280 gives 10
        // steps and adds 0.035 to aux_base. Half of speed_aux then limits how fast the speed may
        // change.
        add_calc2(&fish->speed_aux, ((fish->sway_amp - 3640) / 364) * 0.0035f + aux_base, aux_fraction, aux_max);
        add_calc2(&fish->speed, fish->target_speed, kF06_2, 0.5f * fish->speed_aux);
    }
    add_calc_short_angle2(&fish->sway_amp, 0, kF095_4, 68, 22);
    // 3 degrees a frame when still and 5 at full speed, so the sway quickens with the swimming.
    if (phase_step == 0) phase_step = static_cast<s32>(182.04445f * (2.0f * fish->speed / full_speed(fish) + 3.0f));
    fish->sway_phase = static_cast<s16>(fish->sway_phase + phase_step);
    ease_yaw_sway(fish, kF08_4, 455, 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 364, 22);
}

void koi_normal_init(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 r = fqrand();
    const f32 e = in.speed_min + in.speed_range * r;
    const f32 k = e / max_f(full_speed(fish), 1.0f);
    // Only a draw above the present speed starts a beat and sets a new target. Otherwise the old
    // target_speed stands.
    if (e > fish->speed) {
        tail_anim_set(fish, 0);
        fish->target_speed = e;
    }
    fish->height_offset = Rnd_EX_fx(10.0f) * k;
    // 10 degrees of pitch per unit of height error, held to 50. A fish 2 units too low gets -3640,
    // 20 degrees nose up.
    fish->target_pitch = clamp_s(
        static_cast<s32>((in.swim_height + fish->height_offset - fish->position.y) * -10.0f * 182.04445f), -9102, 9102);
    fish->velocity.y = 0.0f;
    const s16 yaw = fish->angle.y;
    if (fqrand() > in.curve_rate) {
        fish->target_yaw = static_cast<s16>(fish->target_yaw + static_cast<s32>(Rnd_EX_fx(2.0f * in.turn_range)));
        const s16 left = static_cast<s16>(fish->target_yaw - yaw);
        // A new course differs from the heading by at least 20 degrees: a remainder of 1000 grows
        // to 4640, and -500 to -4140. A remainder of 0 goes to the negative side.
        if (abs_s(left) <= 3639) fish->target_yaw = static_cast<s16>(fish->target_yaw + (left > 0 ? 3640 : -3640));
        fish->sway_amp = deg(30.0f * k + 20.0f);
    } else {
        const s16 left = static_cast<s16>(fish->target_yaw - yaw);
        // The fish keeps the side it is turning to and goes 20 degrees further, with a wider sway
        // than in the branch above.
        fish->target_yaw = static_cast<s16>(fish->target_yaw + (left > 0 ? 3640 : -3640));
        fish->sway_amp = deg(40.0f * k + 30.0f);
    }
    fish->sway_phase = static_cast<s16>(static_cast<s16>(yaw - fish->target_yaw) > 0 ? 0x8000 : 0);
    // Forgets the side of the last turn, so that koi_turn_init keeps a side only between turns
    // that have no cruise or peck in between.
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    fish->speed_aux = 0.0f;
    fish->process = koi_normal;
}

void koi_normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    stroke(fish, 0.03f, 0.35f, 0.05f, 0);
    // Both the speed and the sway must have died down before the cruise ends.
    if (fish->speed < 0.01f && fish->sway_amp <= 181) {
        glide_or_rest(fish, play);
    } else if (fish->speed > 1.0f && (fish->flags & MFISH_FLAG_WALLS) != 0) {
        off_wall(fish);
    }
}

void koi_turn_init(Museum_Fish_Prv_data* fish, Game_play*) {
    // 60 to 90 degrees.
    s32 a = static_cast<s32>(30.0f * fqrand() * 182.04445f) + 10922;
    // The turn's step limit grows with its angle: 60 degrees give 3.5 degrees a frame (637), and
    // 90 give 4.25 (773). koi_turn uses half of it.
    fish->turn_step = static_cast<s16>(
        abs_s(static_cast<s32>(182.04445f * (a * 360.0f / 65536.0f / 120.0f * 3.0f + 2.0f))));
    // A wall decides the side first, then the side kept from the last turn, then a touch. With
    // none of these the turn is positive. A wall turn widens the angle to wall_angle, while a
    // touch turn goes toward touch_angle.
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        if (static_cast<s16>(fish->angle.y - fish->wall_angle) < 0) a = -a;
    } else if ((fish->flags & (MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG)) != 0) {
        a = (fish->flags & MFISH_FLAG_TURN_POS) != 0 ? abs_s(a) : -abs_s(a);
        fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        if (static_cast<s16>(fish->touch_angle - fish->angle.y) < 0) a = -a;
    }
    // The side is added to the flags: only a kept side clears them first.
    fish->flags |= a > 0 ? MFISH_FLAG_TURN_POS : MFISH_FLAG_TURN_NEG;
    fish->target_yaw = static_cast<s16>(fish->target_yaw + a);
    // One turn in five may be followed by another action at once, with a count of 1 or 2. The
    // others have 0 and end in a glide or a rest.
    fish->count = fqrand() < 0.2f ? static_cast<s16>(static_cast<s32>(1.0f + 2.0f * fqrand())) : 0;
    fish->speed_aux = 0.0f;
    fish->target_speed = fish->init.speed_min;
    fish->process = koi_turn;
}

void koi_turn(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (abs_s(fish->yaw_step) > 6371 || fish->work_s3 > 0) {
        add_calc2(&fish->speed_aux, 0.08f, 0.2f, 0.1f);
        add_calc2(&fish->speed, fish->target_speed, kF09_2, 0.5f * fish->speed_aux);
    }
    add_calc2(&fish->target_speed, max_f(fish->init.speed_min, 0.0f), 0.15f, 0.2f);
    add_calc_short_angle2(&fish->sway_amp, 0, kF05_4, 455, 45);
    ease_yaw_sway(fish, kF08_2, static_cast<s16>(fish->turn_step / 2), 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_4, 227, 45);
    // The turn is over when the heading moves by less than 2 degrees a frame and the fish is slow.
    // A count above 0 is used only if the body has straightened too. If it is still bent, the fish
    // glides or rests instead.
    if (abs_s(fish->yaw_step) <= 363 && fish->speed < 0.1f) {
        if (fish->count > 0 && abs_s(fish->bend) <= 363) {
            if (mfish_WallCheck(fish)) {
                tail_anim_set(fish, 1);
                koi_turn_init(fish, play);
            } else {
                koi_normal_init(fish, play);
            }
            // After a new turn this lowers the count koi_turn_init has just drawn: 2 becomes 1,
            // and 0 becomes -1, which the test above reads as none left.
            fish->count--;
        } else {
            glide_or_rest(fish, play);
        }
    }
}

void koi_dummy_init(Museum_Fish_Prv_data* fish, Game_play*) {
    // The start value for both branches: a wall replaces it, and open water draws it toward the
    // present target, so the order matters.
    fish->rest_yaw = mfish_get_hide_camera_angle(fish);
    if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        fish->rest_yaw = along_wall(fish);
    } else {
        add_calc_short_angle2(&fish->rest_yaw, fish->target_yaw, kF06_2, 1365, 91);
    }
    // A rest never begins with a speed-up: the target is at most the present speed.
    fish->target_speed = min_f(fish->speed, max_f(fish->init.speed_min, 0.1f));
    fish->speed_aux = 0.0f;
    fish->process = koi_dummy;
}

void koi_dummy(Museum_Fish_Prv_data* fish, Game_play*) {
    // Eased in two stages, target_yaw toward rest_yaw and the heading toward target_yaw, so the
    // fish drifts round gently.
    add_calc_short_angle2(&fish->target_yaw, fish->rest_yaw, kF08_4, 682, 45);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF075_4, 682, 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 455, 22);
    add_calc2(&fish->speed_aux, 0.05f, 0.25f, 0.025f);
    add_calc2(&fish->speed, fish->target_speed, 0.1f, fish->speed_aux);
    // The target itself fades to 0, so a resting fish comes to a stop, whereas koi_long keeps its
    // target.
    add_calc2(&fish->target_speed, 0.0f, 0.02f, 0.01f);
}

void koi_long_init(Museum_Fish_Prv_data* fish, Game_play*) {
    // Even a fish that has almost stopped glides on at 0.05, and a fast one is brought down to
    // 0.5.
    fish->target_speed = clamp_f(fish->speed, 0.05f, 0.5f);
    fish->speed_aux = 0.0f;
    fish->process = koi_long;
}

void koi_long(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF08_4, 364, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF085_4, 227, 45);
    add_calc2(&fish->speed_aux, 0.05f, 0.25f, 0.025f);
    add_calc2(&fish->speed, fish->target_speed, 0.1f, fish->speed_aux);
}

void koi_peck_init(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    fish->velocity.y = 0.0f;
    s16 y = 0, p = 0;
    f32 d = 0.0f;
    mfish_get_player_angle(fish, play, &y, &p, &d);
    f32 e = in.speed_min + in.speed_range * fqrand();
    // Close to the player the drawn speed is cut by a quarter.
    if (d < 60.0f) {
        e *= 0.75f;
        fish->target_speed = min_f(e, 0.75f);
    }
    if (e > fish->speed) fish->target_speed = e;
    const f32 k = e / 8.0f;
    aim_within(fish, y, in.turn_range);
    // A negative pitch means the player lies above, so the swimming height is raised, and
    // otherwise lowered. The clamp keeps repeated pecks from carrying the fish more than 10 units
    // off its height.
    if (p < 0) {
        fish->height_offset += 2.5f * fqrand();
    } else {
        fish->height_offset -= 2.5f * fqrand();
    }
    fish->height_offset = clamp_f(fish->height_offset, -10.0f, 10.0f);
    fish->sway_amp = deg(40.0f * k + 30.0f);
    // A random bit starts the sway a quarter turn to one side or the other.
    fish->sway_phase = static_cast<s16>((qrand() & 0x8000) != 0 ? 0x4000 : 0xC000);
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    fish->speed_aux = 0.0f;
    fish->process = koi_peck;
}

void koi_peck(Museum_Fish_Prv_data* fish, Game_play* play) {
    // The fixed step of 546 is 3 degrees a frame, so a peck sways evenly at whatever speed the
    // fish has.
    stroke(fish, 0.04f, 0.4f, 0.1f, 546);
    if (!mfish_peck_wall_check(fish, play)) return;
    // The nose is at the glass near the player: back off.
    if (fqrand() < 0.8f) {
        // Backs off at 0.05 to 0.15 for 60 frames. The rarer case below backs off at 0.1 to 0.15
        // for a full timer. The state stays koi_peck until the timer lets koi_base_mv choose
        // again.
        fish->speed = -0.05f - 0.1f * fqrand();
        fish->timer = 60;
    } else {
        fish->speed = -0.1f - 0.05f * fqrand();
        fish->timer = new_timer(fish);
    }
    fish->target_speed = 0.05f;
    fish->timer_max = fish->timer;
}

void koi_base_FishMove(Museum_Fish_Prv_data* fish, Game_play* play) {
    // Turning or gliding without a tail beat, the fish loses speed at a limit of 0.0005 a frame in
    // place of 0.01. This is what lets it coast.
    const bool coast = (fish->process == koi_turn || fish->process == koi_long) && fish->work_s3 <= 0;
    add_calc0(&fish->speed, 1.0f - fish->init.speed_keep, coast ? 0.0005f : 0.01f);
    add_calc0(&fish->speed_aux, 0.5f, 0.01f);
    // The steeper the pitch, the less of the speed goes into level movement.
    const f32 cp = cos_s(fish->angle.x);
    fish->velocity.x = sin_s(fish->angle.y) * cp * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * cp * fish->speed;
    // koi_move_smooth goes along as the wall steering, so it isn't called directly from here.
    vertical_and_position(fish, play, 0.05f, koi_move_smooth);
}

void koi_base_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    // A fish pushed far enough drops what it is doing: a timer of 0 makes the test below choose a
    // new state in this same frame.
    if (fish->pushed > 20.0f * fish->init.body_length) {
        fish->pushed = 0.0f;
        fish->timer = 0;
    }
    const s16 old = fish->timer;
    fish->timer--;
    if (old <= 0) {
        fish->timer = fish->timer_max = new_timer(fish);
        // A peck comes before a wall, and a cruise is what is left. A peck gets half the usual
        // time, so the fish looks again sooner.
        if (mfish_peck_check(fish)) {
            fish->timer = static_cast<s16>(fish->timer >> 1);
            fish->timer_max = static_cast<s16>(fish->timer_max >> 1);
            tail_anim_set(fish, 0);
            koi_peck_init(fish, play);
        } else if (mfish_WallCheck(fish)) {
            tail_anim_set(fish, 1);
            koi_turn_init(fish, play);
        } else {
            tail_anim_set(fish, 0);
            koi_normal_init(fish, play);
        }
    } else if (fish->process == koi_normal && facing_wall_or_touch(fish, 0x7FFF)) {
        fish->timer = fish->timer_max = new_timer(fish);
        tail_anim_set(fish, 1);
        koi_turn_init(fish, play);
    }
    fish->bob_phase = static_cast<s16>(fish->bob_phase + 1820);
    // Called after the choice above, so a state just started acts in the same frame.
    fish->process(fish, play);
    if (abs_s(fish->bend) < abs_s(fish->yaw_step) && abs_s(fish->yaw_step) > 364) {
        // When the heading turns faster than the body bends, the speed is raised toward 0.1. The
        // max_f means a faster fish isn't slowed here.
        add_calc2(&fish->speed, max_f(fish->speed, 0.1f), 0.2f, 0.25f);
    }
    add_calc_short_angle2(&fish->angle.x, fish->target_pitch, kF095_2, 273, 9);
    // The pitch goal fades as the angle follows it, so the fish levels out unless a new cruise
    // sets another pitch.
    add_calc_short_angle2(&fish->target_pitch, 0, kF095_2, 91, 9);
    koi_base_FishMove(fish, play);
}

int koi_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation,
                    xyz_t* translation) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    // How much of the keyed motion is shown: 1 leaves it whole.
    const f32 k = fish->draw_offset.z;
    if (joint == 0) {
        translation->x *= k;
        translation->y *= k;
        // Scales the movement around 1400 and not around 0, so the body stays in place. With k at
        // 0.5 a key of 1500 becomes 1450.
        translation->z = 1400.0f + (translation->z - 1400.0f) * k;
    } else if (joint == 1) {
        rotation->y = static_cast<s16>(static_cast<s32>(k * rotation->y));
    } else if (joint == 2) {
        // The tail swings against the body's bend at twice its size, up to 80 degrees.
        rotation->y = clamp_s(rotation->y - static_cast<s32>(2.0f * fish->bend), -14563, 14563);
        rotation->x = clamp_s(rotation->x - (fish->bend >> 3), -4551, 4551);
    }
    return 1;
}

}  // namespace

void mfish_koi_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    mfish_base_ct(fish, play);
    // Set directly, without koi_normal_init, so the first cruise starts with no new course or beat
    // from there.
    fish->process = koi_normal;
    fish->speed = fish->init.speed_min;
    // Full keyed motion from the first frame. At 0 koi_before_disp would flatten it.
    fish->draw_offset.z = 1.0f;
    fish->mode = 9;
}

void mfish_koi_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    koi_base_mv(fish, play);
    // After the move, so the wall and touch state is that of the new position when the next
    // frame's states read it.
    Museum_Fish_BGCheck(fish);
    // Once in 256 frames a resting or gliding fish has a 30 percent chance of a long, weak beat.
    if ((fish->process == koi_dummy || fish->process == koi_long) && (play->frame_counter & 0xFF) == 0 &&
        fqrand() < 0.3f) {
        tail_anim_set(fish, 2);
    }
    const f32 s = full_speed(fish);
    f32& anim = anim_speed(fish);
    if (fish->work_s3 > 0) {
        fish->work_s3--;
        // The tail beats faster the further the speed lags behind its target. With target 1.0,
        // speed 0.5, full speed 1.0 and strength 6.5 the goal is 3.4. With the target reached it
        // is 0.15.
        add_calc2(&anim, max_f(fish->target_speed - fish->speed, 0.0f) * fish->draw_offset.x / s + 0.15f, 0.5f,
                  0.5f);
        // The goal runs from 1.0 at target 0 down to 0.2 at full speed, so the keyed motion
        // shrinks in strong strokes. After the beat it grows back to 1.
        add_calc2(&fish->draw_offset.z, 0.2f + (s - fish->target_speed) * 0.8f / s, 0.5f, 0.1f);
    } else {
        add_calc2(&anim, 2.0f * fish->speed / s + 0.3f, 0.2f, 0.1f);
        add_calc2(&fish->draw_offset.z, 1.0f, 0.1f, 0.025f);
    }
}

void mfish_koi_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    // Pitch and roll turn about a point a quarter of the height up and 1.5 offsets along the body.
    // The second translate takes the height back out and leaves one offset in z.
    Matrix_translate(0.0f, 0.25f * in.body_height, 1.5f * in.center_offset, 1);
    Matrix_RotateX(fish->angle.x, 1);
    // The fish leans against its bend by a quarter of it, up to 20 degrees.
    Matrix_RotateZ(clamp_s(-(fish->bend >> 2), -3640, 3640), 1);
    Matrix_translate(0.0f, -0.25f * in.body_height, -0.5f * in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, koi_before_disp);
}
