// One aquarium fish: its skeleton, the shared decision step and forward
// move, the base processes (rest, cruise, turn, peck at the player, peck at
// the bottom), the base draw, and the plain family that uses them as they are.
#include "ac_museum_fish.h"
#include "graphics/m_disc_store.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "services/m_lib.h"
#include "libcq/qrand.h"

using namespace mfish_util;

// ---- skeleton -------------------------------------------------------------------------------

bool mfish_util::kf_ready(const Museum_Fish_Keyframe* kf) {
    // Both kf_ready callers after construction, the animation step and the draw, skip the fish
    // when this is false, so a record with a missing table is neither played nor drawn.
    const cKF_Skeleton_R* s = kf->skeleton_data;
    const cKF_Animation_R* a = kf->animation_data;
    return s != nullptr && s->num_joints > 0 && s->joint_table != nullptr && a != nullptr && a->flag_table != nullptr;
}

// Sets up the keyframe state once, at construction. A fish with no skeleton or no joints fails
// both tests below, so nothing is constructed for it and it simply stays still and undrawn.
void mfish_util::build_skeleton(Museum_Fish_Prv_data* fish, f32 speed) {
    Museum_Fish_Keyframe* kf = &fish->keyframe;
    const cKF_Skeleton_R* s = kf->skeleton_data;
    if (s != nullptr && s->num_joints > 0 &&
        (!disc_skeleton_fits(s, MFISH_JOINT_MAX + 1, MFISH_JOINT_MAX) || !mfish_shape_fits(s, kf->animation_data))) {
        // Its pose would not fit the record's tables: the fish stays inert.
        mfish_note_inert(fish->kind, "has a skeleton beyond its tables; left inert");
        fish->flags &= ~MFISH_FLAG_SHOWN;
        // Clearing the pointer is what keeps the fish inert: kf_ready then fails in
        // mfish_onefish_mv and mfish_skeleton_draw, so the joint and morph tables are not touched
        // through them.
        kf->skeleton_data = nullptr;
    } else if (kf_ready(kf)) {
        cKF_SkeletonInfo_R_ct(&kf->skeleton_info, kf->skeleton_data, kf->animation_data, &kf->joint[0].x,
                              &kf->morph[0].x);
        cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(&kf->skeleton_info, kf->animation_data, nullptr,
                                                                speed, 0.0f);
    }
}

void mfish_onefish_ct(Museum_Fish_Prv_data* fish, Game_play*) {
    build_skeleton(fish, 1.0f);
    // timer counts down while timer_max keeps the starting value, so timer > timer_max - 10 picks
    // out the first steps of a phase. Code that restarts a phase normally has to set both.
    fish->timer = fish->timer_max = new_timer(fish);
    fish->angle = {0, static_cast<s16>(0xC000), 0};
    fish->flow = {0.0f, 0.0f, 0.0f};
}

void mfish_onefish_mv(Museum_Fish_Prv_data* fish, Game_play*) {
    if (kf_ready(&fish->keyframe)) cKF_SkeletonInfo_R_play(&fish->keyframe.skeleton_info);
}

// Draws with whatever matrix the caller has built, so the translate, rotate and scale calls must
// come first. The process data pointer is passed on to the joint callback as its arg.
void mfish_skeleton_draw(Museum_Fish_Prv_data* fish, Game_play* play, cKF_joint_before_proc before) {
    Museum_Fish_Keyframe* kf = &fish->keyframe;
    if (!mfish_load_matrix(play) || !kf_ready(kf)) return;
    cKF_Si3_draw_R_SV(&play->game, &kf->skeleton_info, mfish_matrix_bank(kf, play), before, nullptr, fish);
}

int mfish_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    // Only joint 2 is adjusted, which makes that part of the body follow the turn. A bend of 910
    // (5 degrees) with d = 2 takes 1820 from y and 455 from x; the limits are about 60 and 25
    // degrees.
    if (joint != 2) return 1;
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    s32 d = 2;
    // In tank 4 a larger push_power gives a smaller bend: 0.8 gives 1, 0.6 gives 2, and 0.5 or
    // less gives 3.
    if (fish->tank == 4) d = fish->init.push_power > 0.7f ? 1 : (fish->init.push_power > 0.5f ? 2 : 3);
    rotation->y = clamp_s(rotation->y - d * fish->bend, -0x2AAA, 0x2AAA);
    rotation->x = clamp_s(rotation->x - fish->bend / 2, -4551, 4551);
    return 1;
}

void mfish_onefish_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y + fish->draw_offset.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    // Pitch and roll are applied around a shifted point, which is why the shift is partly undone
    // after them. With both angles zero the two height terms cancel and a forward shift of one
    // center_offset remains.
    Matrix_translate(0.0f, 0.25f * in.body_height, 1.5f * in.center_offset, 1);
    Matrix_RotateX(fish->angle.x, 1);
    Matrix_RotateZ(clamp_s(-fish->bend / 2, -0xE38, 0xE38), 1);
    Matrix_translate(0.0f, -0.25f * in.body_height, -0.5f * in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, mfish_before_disp);
}

// ---- base construct, decision and move ------------------------------------------------

void mfish_base_ct(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->speed = 2.0f * fqrand();
    const s16 a = static_cast<s16>(qrand());
    fish->velocity.x = cos_s(a) * fish->speed;
    fish->velocity.z = sin_s(a) * fish->speed;
    // Heading and wanted heading start equal, so the fish does not begin life in the middle of a
    // turn.
    fish->angle.y = fish->target_yaw = a;
    // Kinds 4 and 9 start with no offset from their swim height, and kind 27 starts 0 to 5 units
    // above it.
    if (fish->kind == 4 || fish->kind == 9) {
        fish->height_offset = 0.0f;
    } else if (fish->kind == 27) {
        fish->height_offset = 5.0f * fqrand();
    } else {
        fish->height_offset = 10.0f * fqrand2();
    }
    fish->velocity.y = 0.0f;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->bob_phase = static_cast<s16>(qrand());
}

// mfish_onefish_ct must run first, because it writes a fixed angle that mfish_base_ct then
// replaces with the random heading. The cruise is entered directly, without its init function, so
// the first real choice is made when the timer runs out.
void mfish_ani_base_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    mfish_base_ct(fish, play);
    fish->process = mfish_normal_process;
    fish->mode = 0;
}

// True when the heading is within about 30 degrees of wall_angle, or when the touch direction plus
// opposite is that close to the heading. With opposite 0x7FFF, yaw 0 and touch_angle 0x8000 differ
// by -1 and match, while touch_angle 0 does not. The s16 cast makes the difference wrap around the
// circle.
bool mfish_util::facing_wall_or_touch(const Museum_Fish_Prv_data* fish, s32 opposite) {
    const s16 yaw = fish->angle.y;
    if ((fish->flags & MFISH_FLAG_WALLS) != 0 && abs_s(static_cast<s16>(yaw - fish->wall_angle)) <= 5460) return true;
    return (fish->flags & MFISH_FLAG_TOUCH) != 0 &&
           abs_s(static_cast<s16>(fish->touch_angle - yaw + opposite)) <= 5460;
}

// One decision step: choose a process if the timer has run out, run the current process, then tilt
// and move. Since the choice comes first, a newly chosen process already runs in the same step.
void mfish_base_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    // A fish pushed far enough relative to its length drops its current plan: a zero timer forces
    // a new choice just below.
    if (fish->pushed > 20.0f * in.body_length) {
        fish->pushed = 0.0f;
        fish->timer = 0;
    }
    // The test uses the value from before the decrement, so a timer of 2 gives two more steps and
    // the choice falls on the third.
    const s16 old = fish->timer;
    fish->timer--;
    if (old <= 0) {
        fish->timer = fish->timer_max = new_timer(fish);
        // The order is the priority: peck at the player, then turn from a wall ahead, then peck at
        // the bottom, and cruise when nothing else applies.
        if (mfish_peck_check(fish)) {
            // A peck gets a quarter of the usual time. timer_max is shortened too, because
            // mfish_peck_process measures its opening push from it.
            fish->timer = fish->timer_max = static_cast<s16>(fish->timer / 4);
            mfish_peck_process_init(fish, play);
        } else if (mfish_WallCheck(fish)) {
            mfish_turn_process_init(fish, play);
        } else if (mfish_ground_peck_before_check(fish, play)) {
            mfish_ground_peck_process_init(fish, play);
        } else {
            mfish_normal_process_init(fish, play);
        }
    } else if (fish->process == mfish_normal_process && facing_wall_or_touch(fish, 0x7FFF)) {
        // Between choices only a cruise is cut short by a wall or a touch; a turn, rest or peck
        // goes on until its own rules or the timer end it.
        fish->timer = fish->timer_max = new_timer(fish);
        mfish_turn_process_init(fish, play);
    }
    if (fish->mode == 10) {
        fish->draw_offset.y = 0.0f;
        fish->position.y = in.swim_height;
    } else {
        // The bob of tank 2 lives in the draw offset alone, so it does not disturb the height
        // easing. The phase gains about 10 degrees a step, one cycle in some 36 steps.
        fish->draw_offset.y = fish->tank == 2 ? 0.2f * sin_s(fish->bob_phase) : 0.0f;
    }
    fish->bob_phase = static_cast<s16>(fish->bob_phase + 1820);
    fish->process(fish, play);
    // When the body is bent more than the heading still turns, speed above 0.2 is bled off. Slower
    // or backward speeds are their own target here and stay as they are.
    if (abs_s(fish->yaw_step) < abs_s(fish->bend)) add_calc2(&fish->speed, min_f(fish->speed, 0.2f), 0.2f, 0.5f);
    // The nose follows target_pitch while target_pitch itself fades to level, so a tilt set once
    // by a process is a passing nudge unless the process keeps renewing it.
    add_calc_short_angle2(&fish->angle.x, fish->target_pitch, 0.051317f, 910, 91);
    add_calc_short_angle2(&fish->target_pitch, 0, 0.051317f, 455, 91);
    mfish_base_FishMove(fish, play);
}

void mfish_util::vertical_and_position(Museum_Fish_Prv_data* fish, Game_play* play, f32 flow_y_share,
                                       void (*smooth)(Museum_Fish_Prv_data*)) {
    const f32 climb = fabs_f(sin_s(fish->angle.x) * fish->speed);
    // velocity.y is not a signed velocity: it is the largest height step allowed below. It grows
    // with tilt and speed, and the 0.1 floor lets a level fish still reach its height. Processes
    // reset it to 0 so that a new height is approached gently.
    add_calc(&fish->velocity.y, climb > 0.1f ? climb : 0.1f, 0.1f, 0.1f, 0.005f);
    add_calc2(&fish->position.y, fish->init.swim_height + fish->height_offset, 0.1f, fish->velocity.y);
    smooth(fish);
    mfish_get_flow_vec(fish, play);
    fish->position.x += fish->flow.x + fish->velocity.x;
    fish->position.z += fish->flow.z + fish->velocity.z;
    fish->position.y += flow_y_share * fish->flow.y;
    // The clamp comes last so that neither the height goal nor the flow can carry the fish outside
    // 60 to 110.
    fish->position.y = clamp_f(fish->position.y, 60.0f, 110.0f);
}

void mfish_base_FishMove(Museum_Fish_Prv_data* fish, Game_play* play) {
    // Kind 24 loses a fixed share of its speed each step except while pecking; the others lose at
    // most 0.025. With speed_keep 0.9 and speed 1.0 that is 0.9 against 0.975.
    if (fish->kind == 24 && fish->process != mfish_peck_process) {
        fish->speed *= fish->init.speed_keep;
    } else {
        add_calc0(&fish->speed, 1.0f - fish->init.speed_keep, 0.025f);
    }
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
    vertical_and_position(fish, play, 1.0f, mfish_move_smooth);
}

// The skeleton is played with the animation speed set in the previous step; the new speed is
// worked out at the end, after the move and the background check.
void mfish_ani_base_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    mfish_base_mv(fish, play);
    Museum_Fish_BGCheck(fish);
    const f32 s = fish->init.speed_min + fish->init.speed_range;
    f32& anim = anim_speed(fish);
    if (fish->tank == 2) {
        // Runs from 1 for a still fish to 4 at the top cruising speed, set at once rather than
        // eased as in the last branch.
        anim = 1.0f + 3.0f * fish->speed / s;
    } else if (fish->timer > fish->timer_max - 10 && fish->target_speed > 0.0f) {
        anim = 1.25f + 4.0f * fish->speed / s;
    } else {
        add_calc2(&anim, 2.0f * fish->speed + 0.5f, 0.2f, 0.1f);
    }
    mfish_body_wind_anime_play(fish);
}

void mfish_ani_base_dw(Museum_Fish_Prv_data* fish, Game_play* play) { mfish_onefish_dw(fish, play); }

// ---- walls ahead and the hiding heading ----------------------------------------------------

s32 mfish_PosWallCheck(Museum_Fish_Prv_data* fish, const xyz_t* point) {
    // The index is checked before suisou_pos is read; a fish with a tank outside 0 to 4 is told
    // that no wall is near.
    if (fish->tank < 0 || fish->tank > 4) return 0;
    const xyz_t& c = suisou_pos[fish->tank];
    const f32 m = fish->init.wall_margin;
    const f32 hx = (fish->tank == 4 ? 180.0f : 45.0f) + m;
    // Tank 4 is long in x and has its +z limit much closer to the centre than its -z limit, so the
    // two z distances must stay separate.
    const f32 hz_far = (fish->tank == 4 ? 5.0f : 45.0f) + m;
    const f32 hz_near = 45.0f + m;
    // One bit per side, and a corner sets two. In tank 0 with a margin of -5 the half width is 40,
    // so a point 41 along +x and 42 along -z gives 4 | 0x10 = 0x14.
    s32 bits = 0;
    if (point->x > c.x + hx) {
        bits |= 4;
    } else if (point->x < c.x - hx) {
        bits |= 2;
    }
    if (point->z > c.z + hz_far) {
        bits |= 8;
    } else if (point->z < c.z - hz_near) {
        bits |= 0x10;
    }
    return bits;
}

s32 mfish_WallCheck(Museum_Fish_Prv_data* fish) {
    // The test point lies 30 units along the heading, so this reports a wall before the fish gets
    // there. It does not use the wall flags.
    const xyz_t ahead = {fish->position.x + 30.0f * sin_s(fish->angle.y), fish->position.y,
                         fish->position.z + 30.0f * cos_s(fish->angle.y)};
    return mfish_PosWallCheck(fish, &ahead) != 0 ? 1 : 0;
}

// Gives a heading within 45 degrees of +90 or -90, keeping to the side the fish already faces: 45
// degrees with d at 20 gives 70, and -100 gives -110. Yaw 0 counts as the negative side. In tank 2
// a fish on the negative side is sent to the positive one four times in five.
s16 mfish_get_hide_camera_angle(Museum_Fish_Prv_data* fish) {
    const s16 d = static_cast<s16>(static_cast<s32>(45.0f * fqrand() * 182.04445f));
    const s16 yaw = fish->angle.y;
    if (yaw > 0 || (fish->tank == 2 && fqrand() < 0.8f)) {
        return static_cast<s16>(yaw <= 0x4000 ? 0x4000 - d : 0x4000 + d);
    }
    return static_cast<s16>(yaw >= -0x3FFF ? -0x4000 + d : -0x4000 - d);
}

// ---- rest -------------------------------------------------------------------------------------

void mfish_dummy_process_init(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->rest_yaw = mfish_get_hide_camera_angle(fish);
    if (fish->tank == 2 && fish->angle.y < 0 && fish->rest_yaw > 0) {
        // Coming round to the other side needs some way on, so the fish gets a target speed of at
        // least 1.2 for it.
        fish->target_speed = max_f(fish->init.speed_min, 1.2f);
    }
    fish->process = mfish_dummy_process;
}

void mfish_dummy_process(Museum_Fish_Prv_data* fish, Game_play*) {
    // The headings form a chain: target_yaw drifts to rest_yaw, the body follows target_yaw, and
    // the bend follows the turn. Each link smooths the one before.
    add_calc_short_angle2(&fish->target_yaw, fish->rest_yaw, 0.054258f, 682, 45);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, 0.1591f, 910, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.1591f, 910, 45);
    if (fish->tank != 2) return;
    if (fish->target_yaw < 0) {
        // This is on top of the decrement in mfish_base_mv, so a tank 2 fish resting on the
        // negative side uses up its time twice as fast.
        fish->timer--;
    } else {
        add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.05f);
        add_calc0(&fish->target_speed, 0.05f, 0.1f);
    }
}

// ---- cruise -----------------------------------------------------------------------------------

void mfish_normal_process_init(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 t = in.speed_min + in.speed_range * fqrand();
    // Share of the top speed, with the divisor held at 1 or more. With speed_min 0.5, speed_range
    // 1.5 and a draw of 0.5, t is 1.25 and r is 0.625; a straight cruise then sways by 38.75
    // degrees.
    const f32 r = t / max_f(in.speed_min + in.speed_range, 1.0f);
    // A cruise only ever speeds the fish up here; if it is already faster, the earlier target
    // stays and friction does the slowing.
    if (t > fish->speed) fish->target_speed = t;
    fish->height_offset = Rnd_EX_fx(10.0f) * r;
    fish->target_pitch =
        static_cast<s16>(atans_table(fish->speed, in.swim_height + fish->height_offset - fish->position.y) / 16);
    fish->velocity.y = 0.0f;
    const s16 yaw = fish->angle.y;
    if (fqrand() > in.curve_rate) {
        fish->target_yaw = static_cast<s16>(fish->target_yaw + static_cast<s32>(Rnd_EX_fx(2.0f * in.turn_range)));
        push_past_20(fish);
        fish->sway_amp = deg(20.0f + 30.0f * r);
    } else {
        const s16 left = static_cast<s16>(fish->target_yaw - yaw);
        // Carries on turning the way the fish was already heading, 15 degrees further; a remainder
        // of exactly 0 goes the negative way.
        fish->target_yaw = static_cast<s16>(fish->target_yaw + (left > 0 ? 0xAAA : -0xAAA));
        fish->sway_amp = deg(40.0f * r + 30.0f);
    }
    fish->sway_phase = static_cast<s16>(static_cast<s16>(yaw - fish->target_yaw) > 0 ? 0 : 0x8000);
    // Forgetting the turn side here lets the next turn choose afresh; turns that follow one
    // another without a cruise keep their side.
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    fish->process = mfish_normal_process;
}

void mfish_normal_process(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (fish->sway_amp > 3640) {
        // A wider sway gives a harder push. At 7280 (40 degrees) the whole-number division gives
        // 10, so the largest step is 0.5 * (0.4 + 0.1) = 0.25.
        add_calc(&fish->speed, fish->target_speed, 0.10557f, 0.5f * (((fish->sway_amp - 3640) / 364) * 0.04f + 0.1f),
                 0.05f);
    } else if (fish->timer > fish->timer_max - 10) {
        add_calc(&fish->speed, fish->target_speed, 0.29289f, 0.75f, 0.05f);
    }
    add_calc_short_angle2(&fish->sway_amp, 0, 0.1591f, 227, 45);
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 1820);
    ease_yaw_sway(fish, 0.1591f, 1137, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.1591f, 682, 45);
    if (fish->speed < 0.01f || (fish->tank == 2 && fish->speed < 0.05f)) {
        // The timer is left alone, so the rest takes up what remains of the cruise.
        mfish_dummy_process_init(fish, play);
    } else if (fish->speed > 1.0f && (fish->flags & MFISH_FLAG_WALLS) != 0) {
        off_wall(fish);
    }
}

// ---- turn -------------------------------------------------------------------------------------

void mfish_turn_process_init(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    s16 a = deg(45.0f + 75.0f * fqrand());
    // Faster fish may turn more sharply: 15 degrees at top speed, and 9 at a standstill when the
    // top speed is 2.
    fish->turn_step = deg(7.5f + 7.5f * (0.5f + fish->speed) / (in.speed_min + in.speed_range + 0.5f));
    bool negative;
    // A remembered side wins over wall and touch, so a fish that needs several turns in a corner
    // does not swing back and forth. A wall is turned away from, while a touch is turned toward
    // touch_angle.
    if ((fish->flags & (MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG)) != 0) {
        negative = (fish->flags & MFISH_FLAG_TURN_NEG) != 0;
    } else if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        negative = static_cast<s16>(fish->angle.y - fish->wall_angle) < 0;
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        negative = static_cast<s16>(fish->touch_angle - fish->angle.y) < 0;
    } else {
        negative = false;
    }
    if (negative) a = static_cast<s16>(-a);
    set_turn_side(fish, !negative);
    fish->target_yaw = static_cast<s16>(fish->target_yaw + a);
    if (fish->tank == 2) {
        // Tank 2 forces most turns onto two headings. A target of 60 degrees gives b = 150 and
        // becomes -45; -30 gives 60 and becomes -135; targets from 90 to 135 wrap to a low b and
        // are kept.
        const s16 b = static_cast<s16>(fish->target_yaw + 0x4000);
        if (b > 0x6000) {
            fish->target_yaw = static_cast<s16>(0xE000);
        } else if (b >= -0x5FFF) {
            fish->target_yaw = static_cast<s16>(0xA000);
        }
    }
    fish->target_speed = in.speed_min + 0.7f * in.speed_range;
    // One turn in five gets 1 to 3 follow-up moves; the rest end in a rest.
    fish->count = fqrand() < 0.2f ? static_cast<s16>(static_cast<s32>(1.0f + 3.0f * fqrand())) : 0;
    fish->process = mfish_turn_process;
}

void mfish_turn_process(Museum_Fish_Prv_data* fish, Game_play* play) {
    if (abs_s(fish->yaw_step) > 3640) add_calc(&fish->speed, fish->target_speed, 0.051317f, 0.25f, 0.05f);
    add_calc2(&fish->target_speed, max_f(fish->init.speed_min, 0.0f), 0.5f, 0.2f);
    add_calc_short_angle2(&fish->sway_amp, 0, 0.1591f, 455, 45);
    ease_yaw_sway(fish, 0.10557f, static_cast<s16>(fish->turn_step / 2), 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.11989f, 682, 45);
    if (abs_s(static_cast<s16>(fish->angle.y - fish->target_yaw)) <= 363 && fish->speed < 0.1f) {
        if (fish->count > 0) {
            if (mfish_WallCheck(fish)) {
                mfish_turn_process_init(fish, play);
            } else {
                mfish_normal_process_init(fish, play);
            }
            // mfish_turn_process_init draws a new count, so after a repeated turn this lowers the
            // new one. A 0 then becomes -1, which the test above also takes as none left.
            fish->count--;
        } else {
            mfish_dummy_process_init(fish, play);
        }
    }
}

// ---- peck at the player --------------------------------------------------------------------

void mfish_peck_process_init(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    fish->velocity.y = 0.0f;
    s16 a = 0, p = 0;
    f32 d = 0.0f;
    mfish_get_player_angle(fish, play, &a, &p, &d);
    f32 s = in.speed_min + in.speed_range;
    if (d < 20.0f) {
        s *= 0.75f;
        fish->target_speed = max_f(s, 0.5f);
    }
    if (s > fish->speed) fish->target_speed = s;
    aim_within(fish, a, in.turn_range);
    if (p < 0) {
        fish->height_offset += 2.5f * fqrand();
    } else {
        fish->height_offset -= 2.5f * fqrand();
    }
    // Each peck shifts the height from where the last one left it, so without the limit repeated
    // pecks would walk the fish far from its swim height.
    fish->height_offset = clamp_f(fish->height_offset, -10.0f, 10.0f);
    fish->sway_amp = deg(20.0f + 30.0f * s / 8.0f);
    fish->sway_phase = static_cast<s16>((qrand() & 0x8000) != 0 ? 0x4000 : 0xC000);
    fish->flags &= ~(MFISH_FLAG_TURN_POS | MFISH_FLAG_TURN_NEG);
    fish->process = mfish_peck_process;
}

void mfish_peck_process(Museum_Fish_Prv_data* fish, Game_play* play) {
    f32 d = 0.0f;
    mfish_get_player_angle(fish, play, nullptr, nullptr, &d);
    if (fish->sway_amp > 2730) {
        // This branch starts at 2730 but the formula counts from 3640, so the quotient can be as
        // low as -2; the largest step is then still 0.01, not negative.
        add_calc(&fish->speed, fish->target_speed, 0.13397f,
                 0.5f * (((fish->sway_amp - 3640) / 364) * 0.04f + 0.1f), 0.05f);
    } else if (fish->timer > fish->timer_max - 16) {
        add_calc(&fish->speed, fish->target_speed, 0.051317f, 0.5f, 0.05f);
    } else if (d > 20.0f) {
        // Beyond 20 units from the player the speed is held up to 0.4, so the approach does not
        // stall.
        add_calc2(&fish->speed, max_f(fish->speed, 0.4f), 0.25f, 0.05f);
    }
    add_calc_short_angle2(&fish->sway_amp, 0, 0.069395f, 136, 45);
    fish->sway_phase = static_cast<s16>(fish->sway_phase + 1820);
    ease_yaw_sway(fish, 0.1591f, 1137, 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, 0.1591f, 682, 45);
    if (mfish_peck_wall_check(fish, play)) {
        if (fqrand() < 0.9f) {
            fish->speed = -0.3f - 0.3f * fqrand();
            fish->timer = 10;
        } else {
            fish->speed = -0.5f;
            fish->timer = static_cast<s16>(new_timer(fish) / 8);
        }
        // Restarting the phase puts the short recoil inside the 16-step window above, so the
        // backward speed is eased to the zero target.
        fish->timer_max = fish->timer;
        fish->target_speed = 0.0f;
    }
}

// ---- peck at the bottom ------------------------------------------------------------------------

static void ground_height(Museum_Fish_Prv_data* fish) {
    const xyz_t& c = suisou_pos[2];
    const f32 dx = fabs_f(fish->position.x - c.x);
    const f32 dz = fabs_f(fish->position.z - c.z);
    // The bottom is treated as a mound that falls off by 0.15 a unit from the centre. With
    // body_length 10, dx 20 and dz 8 the goal is 65 + 3 - 3 = 65; for a swim height of 80 the
    // offset stored is -15.
    const f32 g = 65.0f + 0.3f * fish->init.body_length - 0.15f * max_f(dx, dz);
    fish->height_offset = g - fish->init.swim_height;
}

void mfish_ground_peck_process_init(Museum_Fish_Prv_data* fish, Game_play*) {
    ground_height(fish);
    fish->target_pitch = 0x2AAA;
    fish->timer = static_cast<s16>(2 * static_cast<s32>(15.0f + Rnd_EX_f(30.0f)));
    // The process pointer tells a first peck from a repeat, so it must be tested before it is set
    // below. A first peck draws a count of 3 or 4 and each repeat uses one up.
    if (fish->process != mfish_ground_peck_process) {
        fish->count = static_cast<s16>(static_cast<s32>(3.0f + 2.0f * fqrand()));
    } else {
        fish->count--;
    }
    fish->target_speed = 0.5f;
    fish->process = mfish_ground_peck_process;
}

void mfish_ground_peck_process(Museum_Fish_Prv_data* fish, Game_play* play) {
    ground_height(fish);
    xyz_t_mult_v(&fish->flow, 0.1f);
    if (fish->position.y > fish->init.swim_height + fish->height_offset + 4.0f) {
        if (fish->target_pitch < 0x1C71) fish->target_pitch = 0x1C71;
        // Cancels the decrement of the decision step, so the way down does not use up the pecking
        // time. The extra decrement in mfish_dummy_process can still apply.
        fish->timer++;
        add_calc2(&fish->target_speed, 0.5f, 0.6f, 0.5f);
    } else if (static_cast<s16>(fish->target_pitch - fish->angle.x) > 0) {
        add_calc2(&fish->target_speed, 0.2f, 0.5f, 0.4f);
    } else if (fish->speed > 0.0f) {
        // Once the nose has tipped as far as wanted, a forward speed is turned into a small
        // backward one; later steps let the target speed fade.
        fish->speed = -0.2f;
    } else {
        add_calc0(&fish->target_speed, 0.2f, 0.1f);
    }
    // mfish_base_mv fades target_pitch each step, so this floor of 15 degrees keeps the nose
    // tilted for as long as the peck lasts.
    if (fish->target_pitch < 0xAAA) fish->target_pitch = 0xAAA;
    add_calc(&fish->speed, cos_s(fish->angle.x) * fish->target_speed, 0.29289f, 0.25f, 0.05f);
    // The rest process is reused for heading and bend, with the rest_yaw left by the last rest.
    mfish_dummy_process(fish, play);
}
