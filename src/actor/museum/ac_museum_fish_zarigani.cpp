// The crayfish of the river tank (fish 32): it walks the sloped floor with
// a leg cycle, waits, rears up facing the glass when it walks into a wall,
// and sometimes escapes with a backward tail-flip jump.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// Each frame the mover eases the speed, runs the step function held in `process`, advances the leg
// phase and then sets the body on the floor. The walk gives way to the wait when its timer runs
// out, or to the rearing stand when it heads into a wall. The wait leads back to the walk or into
// the jump, and both stand and jump end in the wait. The steps share bob_phase, advanced by
// work_s5, which drives gait, sway and joint bends. The floor bit is set after the step has run,
// so the jump reads the previous frame's result.
constexpr s16 kOnFloor = MFISH_FLAG_WIDE_SWAY;  // the same bit, the crayfish's own meaning

void wait_init(Museum_Fish_Prv_data* fish) {
    fish->timer = new_timer(fish);
    fish->process = mfish_zarigani_wait_process;
}

void stand_init(Museum_Fish_Prv_data* fish) {
    const s16 w = fish->wall_angle;
    // The turn to make once the rearing is over: a quarter turn off the wall angle, to the minus
    // side only when the heading equals that angle exactly.
    fish->target_yaw = static_cast<s16>(fish->angle.y == w ? w - 0x4000 : w + 0x4000);
    fish->timer = new_timer(fish);
    fish->process = mfish_zarigani_stand_process;
}

void jump_init(Museum_Fish_Prv_data* fish) {
    // The negative target drives the body against its heading. Zeroing work_s5 holds the leg phase
    // still for the whole jump.
    fish->target_speed = -1.2f;
    fish->speed = 0.0f;
    fish->velocity.y = 0.25f;
    fish->work_s5 = 0;
    fish->process = mfish_zarigani_jump_process;
}

// With its negative lowest speed it may stand still or back away.
void wall_speed_pick(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 r = fqrand() * in.speed_range;
    // The first draw only decides whether to stand still; otherwise a second draw sets the speed.
    // With a lowest speed of -0.2 and a range of 0.6, a first draw of 0.15 gives 0, while 0.3
    // leads to a fresh value between -0.2 and 0.4.
    fish->target_speed = r < -in.speed_min ? 0.0f : in.speed_min + fqrand() * in.speed_range;
}

void play_anim(Museum_Fish_Prv_data* fish) {
    if (kf_ready(&fish->keyframe)) cKF_SkeletonInfo_R_play(&fish->keyframe.skeleton_info);
}

int before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const s16 b = fish->bob_phase;
    switch (joint) {
        case 2: r->x = static_cast<s16>(r->x + (fish->angle.x >> 3)); break;
        // Widens the joint's distance from 16502 to two and a half times: 16602 is 100 away, gains
        // 150 and becomes 16752.
        case 3: r->z = static_cast<s16>(r->z + static_cast<s32>(1.5f * (r->z - 16502))); break;
        case 5:
        case 7:
            r->x = static_cast<s16>(r->x + static_cast<s32>(3.0f * 182.04445f * sin_s(b)));
            r->z = static_cast<s16>(r->z - static_cast<s32>(5.0f * 182.04445f * cos_s(b)));
            // The share of the turn these joints take follows the leg phase, from 0.8 of `bend` at
            // phase 0 down to none half a cycle later.
            r->z = static_cast<s16>(r->z + static_cast<s32>((0.4f + 0.4f * cos_s(b)) * fish->bend));
            break;
        case 8: {
            const s16 p = fish->angle.x;
            r->z = static_cast<s16>((r->z >> 2) + (p >= 0 ? 3 * p : p));
            break;
        }
        default: break;
    }
    return 1;
}

}  // namespace

void mfish_zarigani_normal_process_init(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->process = mfish_zarigani_normal_process;
}

void mfish_zarigani_normal_process(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->timer--;
    play_anim(fish);
    // The phase rate follows the wanted speed: 0.5 gives 16 degrees a frame, or 2912. At zero or
    // below, the cycle runs backward at 3 degrees.
    const s16 aim = fish->target_speed > 0.0f ? deg(fish->target_speed * 30.0f + 1.0f) : deg(-3.0f);
    // The max below the min is the call as the walk makes it.
    add_calc_short_angle2(&fish->work_s5, aim, kF075_2, 22, 91);
    const s16 b = fish->bob_phase;
    fish->yaw_step = add_calc_short_angle2(
        &fish->angle.y, static_cast<s16>(fish->target_yaw + static_cast<s32>(deg(3.0f) * sin_s(b))), kF09_2, 182, 91);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_2, 182, 91);
    add_calc_short_angle2(&fish->angle.x, static_cast<s16>(static_cast<s32>((2.5f + 2.5f * sin_s(b)) * 182.04445f)),
                          kF075_2, 182, 91);
    // While the heading is more than about 10 degrees off its target, the body advances only in
    // the positive half of the leg cycle and turns in place during the other half.
    const bool on_the_spot = abs_s(static_cast<s16>(fish->target_yaw - fish->angle.y)) > 1819 && b <= 0;
    if (!on_the_spot) {
        const f32 g = (0.5f + 0.5f * fabs_f(sin_s(b))) * fish->speed;
        fish->position.x += sin_s(fish->angle.y) * g;
        fish->position.z += cos_s(fish->angle.y) * g;
    }
    // There is no return here, so the wall test below can still replace the wait just begun with a
    // stand in the same frame.
    if (fish->timer < 0) {
        fish->target_speed = 0.0f;
        wait_init(fish);
    }
    if ((fish->flags & MFISH_FLAG_WALLS) == 0) return;
    const s16 w = fish->wall_angle;
    // At a quarter turn or more off the wall angle it already faces away, so it gets a new speed
    // and a target almost opposite the wall.
    if (abs_s(static_cast<s16>(fish->angle.y - w)) > 0x3FFF) {
        wall_speed_pick(fish);
        fish->target_yaw = static_cast<s16>(w + 0x7FFF);
    } else if (abs_s(static_cast<s16>(fish->target_yaw - w)) > 6370 || (fish->flags & MFISH_FLAG_WALL_PZ) != 0) {
        // A target more than about 35 degrees off the wall angle is moved to 95 degrees off, on
        // its own side: with the wall at 0, 8000 becomes 17294. Only a more direct approach,
        // without the WALL_PZ bit, makes it rear up.
        fish->target_yaw = static_cast<s16>(static_cast<s16>(fish->target_yaw - w) <= 0 ? w - 17294 : w + 17294);
    } else {
        stand_init(fish);
    }
}

void mfish_zarigani_wait_process(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    fish->timer--;
    add_calc_short_angle2(&fish->work_s5, 0, kF075_2, 22, 91);
    if (fish->timer >= 0) return;
    if (mfish_WallCheck(fish) && fqrand() < 0.2f) {
        fish->timer = new_timer(fish);
        jump_init(fish);
    } else {
        fish->timer = new_timer(fish);
        fish->target_speed = in.speed_min + fqrand() * in.speed_range;
        fish->target_yaw = static_cast<s16>(fish->target_yaw + static_cast<s32>(fqrand2() * 2.0f * in.turn_range));
        fish->process = mfish_zarigani_normal_process;
    }
}

void mfish_zarigani_stand_process(Museum_Fish_Prv_data* fish, Game_play*) {
    play_anim(fish);
    if (fish->timer > 0) {
        fish->timer--;
        add_calc_short_angle2(&fish->angle.x, deg(-45.0f), kF09_2, 91, 9);
        // The leg phase starts to pick up only once the full 45 degrees are reached, and it does
        // so very slowly.
        if (fish->angle.x == deg(-45.0f)) add_calc_short_angle2(&fish->work_s5, 91, 0.005f, 9, 0);
    } else {
        add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF075_2, 227, 9);
        add_calc_short_angle2(&fish->angle.x, 0, kF075_2, 136, 9);
        // Level pitch alone ends the stand. A turn still incomplete is carried on by the next
        // walk, since target_yaw is kept.
        if (fish->angle.x == 0) {
            fish->draw_offset = {0.0f, 0.0f, 0.0f};
            wait_init(fish);
            return;
        }
    }
    // Shifts the drawn body forward with the pitch, up to 10 units at 45 degrees; the position
    // itself stays put.
    const f32 f = 20.0f * (-fish->angle.x / 182.04445f) / 90.0f;
    fish->draw_offset.x = sin_s(fish->angle.y) * f;
    fish->draw_offset.z = cos_s(fish->angle.y) * f;
}

void mfish_zarigani_jump_process(Museum_Fish_Prv_data* fish, Game_play*) {
    // From 0.25 the upward velocity stays positive for fifteen updates and turns negative on the
    // sixteenth, which starts the levelling out below.
    fish->velocity.y = (fish->velocity.y - 0.015f) * 0.99f;
    fish->target_speed *= 0.95f;
    add_calc2(&fish->speed, fish->target_speed, 0.25f, 0.05f);
    fish->position.x += fish->speed * sin_s(fish->angle.y);
    // The pitch scales the vertical move, and the floor of 0.1 lets a level body still rise and
    // sink slowly.
    fish->position.y += fish->velocity.y * max_f(sin_s(fish->angle.x), 0.1f);
    fish->position.z += fish->speed * cos_s(fish->angle.y);
    if (fish->velocity.y > 0.0f) {
        add_calc_short_angle2(&fish->angle.x, deg(30.0f), kF05_2, 1365, 0);
    } else {
        add_calc_short_angle2(&fish->angle.x, 0, kF09_2, 273, 45);
        // Landing needs both a level body and the floor bit, so touching the floor while still
        // pitched does not end the jump.
        if (fish->angle.x == 0 && (fish->flags & kOnFloor) != 0) {
            fish->draw_offset.y = 0.0f;
            wait_init(fish);
            return;
        }
    }
    fish->draw_offset.y = 20.0f * (fish->angle.x / 182.04445f) / 90.0f;
}

void mfish_zarigani_ct(Museum_Fish_Prv_data* fish, Game_play*) {
    const Museum_Fish_Init_data& in = fish->init;
    build_skeleton(fish, 0.5f);
    fish->position = suisou_pos[fish->tank];
    fish->position.y = 53.0f;
    fish->angle.y = fish->target_yaw = static_cast<s16>(qrand());
    fish->timer = new_timer(fish);
    fish->speed = 0.0f;
    fish->target_speed = in.speed_min + fqrand() * in.speed_range;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->mode = 5;
    fish->process = mfish_zarigani_normal_process;
}

void mfish_zarigani_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const xyz_t c = suisou_pos[fish->tank];
    add_calc(&fish->speed, fish->target_speed, 0.1f, 0.2f, 0.01f);
    fish->process(fish, play);
    fish->bob_phase = static_cast<s16>(fish->bob_phase + fish->work_s5);
    Museum_Fish_objchk_pos_set(fish);
    Museum_Fish_BGCheck(fish);
    // The floor falls away from the tank's middle by the larger of the two distances: 100 off in x
    // and 40 in z gives 58 - 15 = 43.
    const f32 l = 58.0f - 0.15f * max_f(fabs_f(c.x - fish->position.x), fabs_f(c.z - fish->position.z));
    fish->flags &= ~kOnFloor;
    // Outside the jump the height is forced to the floor each frame; during it, only a body below
    // the floor is lifted back.
    if (l > fish->position.y || fish->process != mfish_zarigani_jump_process) {
        fish->flags |= kOnFloor;
        fish->position.y = l;
    }
}

void mfish_zarigani_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x + fish->draw_offset.x, fish->position.y + fish->draw_offset.y,
                     fish->position.z + fish->draw_offset.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    // Applied before the scale, so center_offset is in room units and turns with the body's pitch
    // and heading.
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_rotateXYZ(static_cast<s16>(0xC000), static_cast<s16>(0x8000), 0, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, before_disp);
}
