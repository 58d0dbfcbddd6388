// The eel of tank 0 (fish 26): it follows fixed rails near the bottom lap
// after lap, switching between three loops, crossing paths that reverse
// its travel, and the loops travelled backwards; its body is a wave along
// five joints whose bends lag behind one another.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

// All five paths begin at {228, 57, 192}, and both crossings end there too. Laps finish at that
// point, so the eel can change path without a jump; moving it means changing it in every table.
const xyz_t unagi_rail_pos[25] = {
    {228, 57, 192}, {231, 57, 203}, {237, 57, 215}, {245, 58, 225}, {252, 59, 233}, {254, 60, 245}, {248, 60, 255},
    {238, 60, 256}, {231, 60, 247}, {222, 60, 240}, {212, 60, 243}, {203, 60, 249}, {196, 60, 248}, {191, 60, 241},
    {191, 60, 234}, {187, 60, 223}, {183, 60, 212}, {181, 60, 203}, {182, 57, 191}, {187, 56, 183}, {193, 56, 176},
    {201, 56, 172}, {209, 56, 173}, {216, 56, 176}, {221, 56, 182},
};
const xyz_t unagi_rail_pos2[20] = {
    {228, 57, 192}, {236, 57, 201}, {244, 57, 204}, {250, 58, 213}, {254, 59, 225}, {250, 60, 238}, {243, 60, 242},
    {235, 60, 238}, {226, 60, 233}, {215, 60, 229}, {205, 60, 228}, {198, 60, 229}, {191, 60, 227}, {186, 60, 222},
    {181, 60, 216}, {181, 60, 207}, {184, 60, 196}, {191, 60, 186}, {201, 57, 177}, {213, 56, 178},
};
const xyz_t unagi_rail_pos3[25] = {
    {228, 57, 192}, {231, 57, 203}, {229, 57, 213}, {222, 58, 225}, {212, 59, 226}, {204, 60, 227}, {197, 60, 230},
    {193, 60, 236}, {195, 60, 246}, {201, 60, 253}, {212, 60, 256}, {222, 60, 255}, {237, 60, 254}, {243, 60, 246},
    {240, 60, 232}, {232, 60, 227}, {223, 60, 225}, {209, 60, 225}, {198, 60, 220}, {190, 60, 209}, {187, 60, 196},
    {191, 60, 184}, {197, 60, 178}, {207, 59, 173}, {221, 57, 180},
};
const xyz_t unagi_normal_to_reverse_rail_pos[12] = {
    {228, 57, 192}, {236, 57, 201}, {244, 57, 204}, {250, 58, 213}, {254, 59, 225}, {250, 60, 238},
    {243, 60, 242}, {235, 60, 236}, {226, 60, 228}, {225, 60, 219}, {228, 58, 208}, {228, 57, 192},
};
const xyz_t unagi_reverse_to_normal_rail_pos[19] = {
    {228, 57, 192}, {218, 56, 178}, {204, 57, 176}, {191, 58, 186}, {184, 59, 196}, {189, 60, 208}, {198, 60, 215},
    {205, 60, 224}, {204, 60, 235}, {196, 60, 242}, {188, 60, 241}, {183, 60, 233}, {180, 60, 219}, {181, 60, 207},
    {184, 60, 196}, {191, 59, 186}, {204, 57, 176}, {218, 56, 178}, {228, 57, 192},
};
const xyz_t* const unagi_rail_tbl[3] = {unagi_rail_pos, unagi_rail_pos2, unagi_rail_pos3};
const s32 unagi_rail_num_tbl[3] = {25, 20, 25};

namespace {

constexpr s32 kToReverseNum = 12;
constexpr s32 kToNormalNum = 19;

// A loop number outside 0 to 2 falls back to loop 0, which keeps the table reads in range.
s32 rail_type(const Museum_Fish_Prv_data* fish) {
    const s32 t = fish->work_s6;
    return t >= 0 && t < 3 ? t : 0;
}

// The point of a path the eel aims at. After a lap ends backward on a
// longer loop, the index is the new loop's last while this frame still
// moves on along the old one: every read is held to the path's own count
// (an index beyond it reads the path's last point).
const xyz_t& point_of(const xyz_t* path, s32 count, s32 index) {
    return path[index < 0 ? 0 : (index >= count ? count - 1 : index)];
}

void aim_target(Museum_Fish_Prv_data* fish, const xyz_t& p) {
    add_calc_short_angle2(&fish->target_yaw, search_position_angleY(&fish->position, &p), kF05_2, 455, 45);
}

void rail_move_init(Museum_Fish_Prv_data* fish) {
    const s32 t = rail_type(fish);
    aim_target(fish, point_of(unagi_rail_tbl[t], unagi_rail_num_tbl[t], fish->work_s4));
    fish->work_s3 = 0;
    fish->work_s4 = 1;
    fish->process = mfish_unagi_rail_move;
}

void to_reverse_init(Museum_Fish_Prv_data* fish) {
    aim_target(fish, point_of(unagi_normal_to_reverse_rail_pos, kToReverseNum, fish->work_s4));
    fish->work_s3 = 0;
    fish->work_s4 = 1;
    fish->process = mfish_unagi_normal_to_reverse;
}

// work_s6 must already hold the new loop, because its count gives the starting index: loop 1 has
// 20 points, so work_s4 becomes 19.
void reverse_init(Museum_Fish_Prv_data* fish) {
    const s32 t = rail_type(fish);
    fish->work_s3 = 0;
    fish->work_s4 = static_cast<s16>(unagi_rail_num_tbl[t] - 1);
    aim_target(fish, unagi_rail_tbl[t][fish->work_s4]);
    fish->process = mfish_unagi_rail_move_reverse;
}

void to_normal_init(Museum_Fish_Prv_data* fish) {
    fish->work_s3 = 0;
    fish->work_s4 = 18;
    aim_target(fish, unagi_reverse_to_normal_rail_pos[18]);
    fish->process = mfish_unagi_reverse_to_normal;
}

// Draws the wave back to rest after mfish_unagi_mv has raised it: work_s0 toward -546, about -3
// degrees, and target_pitch toward 25 or 30 degrees. The 25 applies near the ends of a path: with
// n = 25, while work_s3 is up to 2 or above 20.
void aim_wind(Museum_Fish_Prv_data* fish, s32 n) {
    if (fish->work_s3 > n - 5 || fish->work_s3 <= 2) {
        add_calc_short_angle2(&fish->target_pitch, deg(25.0f), kF09_2, 136, 0);
    } else {
        add_calc_short_angle2(&fish->target_pitch, deg(30.0f), kF095_2, 45, 0);
    }
    add_calc_short_angle2(&fish->work_s0, -546, kF095_2, 4, 0);
}

// What a reached point leads to.
enum Next { GO_ON, SWITCHED };

// One frame along a path: move toward the target, step past a reached
// point with `reach`, then the wave aims. `path` is the path read at the
// frame's start.
template <typename Reach>
void path_body(Museum_Fish_Prv_data* fish, const xyz_t* path, s32 n, s32 wind_n, bool crossing_back, Reach reach) {
    const f32 s = fish->speed;
    // A bent body waves less: bend 0 gives factor 1, 45 degrees about 0.71, and beyond 90 degrees
    // it is held at 0 instead of turning negative.
    const f32 e = max_f(cos_s(fish->bend), 0.0f);
    const xyz_t target = point_of(path, n, fish->work_s4);
    // The distance is taken before the move so that the unused part of the step can go toward the
    // next point. With speed 0.5 and 0.2 left, the eel reaches the point and moves another 0.3,
    // which keeps its speed even.
    const f32 f = search_position_distance(&fish->position, &target);
    const f32 left = chase_xyz_t(&fish->position, &target, s);
    if (left < 0.008f) {
        // After a switch `path` is still the old one and the init function has already aimed, so
        // the frame ends without the leftover move or the wave aims.
        if (reach() == SWITCHED) return;
        if (s - f > 0.0f) chase_xyz_t(&fish->position, &point_of(path, n, fish->work_s4), s - f);
    }
    aim_wind(fish, wind_n);
    aim_target(fish, point_of(path, n, fish->work_s4));
    if (crossing_back) {
        add_calc_short_angle2(&fish->sway_amp, static_cast<s16>(static_cast<s32>(fish->target_pitch * e)), kF09_2, 136,
                              0);
    } else {
        add_calc_short_angle2(&fish->sway_amp, static_cast<s16>(static_cast<s32>(fish->target_pitch * e)), kF08_2, 273,
                              0);
    }
    // mfish_unagi_mv adds work_s5 to sway_phase on the next frame; at -546 with a straight body,
    // one wave takes about 120 frames.
    add_calc_short_angle2(&fish->work_s5, static_cast<s16>(static_cast<s32>(fish->work_s0 * e)), kF09_2, 18, 0);
}

int before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t* t) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const f32 a = fish->sway_amp;
    const s16 p = fish->sway_phase;
    f32 y;
    // 0x4000 is a quarter turn of phase and 0x7FFF almost half, so joints 3 and 4 swing against 1
    // and 5. Joints 2 to 4 also subtract bend, sway_phase_a and sway_speed, where each follows the
    // one before, so a turn passes from joint to joint. With sway_amp 4551, phase 0x4000 and no
    // bends, joint 1 gets 2275 and joint 3 about -4551.
    switch (joint) {
        case 1:
            y = 0.5f * a * sin_s(p);
            t->z += fish->height_offset * sin_s(static_cast<s16>(p + 0x4000));
            break;
        case 2: y = 0.75f * a * sin_s(static_cast<s16>(p + 0x4000)) - fish->bend; break;
        case 3: y = a * sin_s(static_cast<s16>(p + 0x7FFF)) - 1.1f * fish->keyframe.sway_phase_a; break;
        case 4: y = 0.75f * a * sin_s(static_cast<s16>(p + 0x7FFF)) - 1.2f * fish->keyframe.sway_speed; break;
        case 5: y = 0.5f * a * sin_s(p); break;
        default: return 1;
    }
    r->y = clamp_s(static_cast<s32>(y), -0x4000, 0x4000);
    return 1;
}

}  // namespace

// The result differs from the current loop, because a repeat moves on to the next number, 2
// wrapping to 0. On loop 1, draws of 1 and 2 both give 2, and 0 gives 0. The caller has to store
// the result in work_s6.
s16 mfish_unagi_get_next_rail_type(Museum_Fish_Prv_data* fish) {
    s32 r = static_cast<s32>(3.0f * fqrand());
    if (r > 2) r = 2;
    if (r == fish->work_s6) r = r == 2 ? 0 : r + 1;
    return static_cast<s16>(r);
}

// Tells the path from the process pointer, so a movement function with its own path needs a case
// here. Laps in both directions share the loop tables.
const xyz_t* mfish_unagi_path(const Museum_Fish_Prv_data* fish, s32* count) {
    if (fish->process == mfish_unagi_normal_to_reverse) {
        *count = kToReverseNum;
        return unagi_normal_to_reverse_rail_pos;
    }
    if (fish->process == mfish_unagi_reverse_to_normal) {
        *count = kToNormalNum;
        return unagi_reverse_to_normal_rail_pos;
    }
    const s32 t = rail_type(fish);
    *count = unagi_rail_num_tbl[t];
    return unagi_rail_tbl[t];
}

void mfish_unagi_rail_move(Museum_Fish_Prv_data* fish, Game_play*) {
    const s32 t = rail_type(fish);
    const s32 n = unagi_rail_num_tbl[t];
    path_body(fish, unagi_rail_tbl[t], n, n, false, [fish, n]() {
        // work_s3 counts reached points. On a 25-point loop it starts at 0 with target 1, stands
        // at 24 once point 24 is reached, and reaching point 0 then ends the lap at the shared
        // point.
        if (fish->work_s3 < n - 1) {
            fish->work_s3++;
        } else {
            fish->work_s3 = 0;
            if (fqrand() > 0.5f) {
                to_reverse_init(fish);
                return SWITCHED;
            }
            fish->work_s6 = mfish_unagi_get_next_rail_type(fish);
        }
        const s32 now = unagi_rail_num_tbl[rail_type(fish)];
        fish->work_s4 = static_cast<s16>(fish->work_s4 >= now - 1 ? 0 : fish->work_s4 + 1);
        return GO_ON;
    });
}

void mfish_unagi_normal_to_reverse(Museum_Fish_Prv_data* fish, Game_play*) {
    path_body(fish, unagi_normal_to_reverse_rail_pos, kToReverseNum, kToReverseNum, true, [fish]() {
        // Points 11 and 0 are the same place. Reaching point 11 sets work_s3 to 11 and the target
        // to 0, where the eel already is, so the switch comes on the next frame. The new loop is
        // stored before reverse_init reads it.
        if (fish->work_s3 > 10) {
            fish->work_s3 = 0;
            fish->work_s6 = mfish_unagi_get_next_rail_type(fish);
            reverse_init(fish);
            return SWITCHED;
        }
        fish->work_s3++;
        fish->work_s4 = static_cast<s16>(fish->work_s4 > 10 ? 0 : fish->work_s4 + 1);
        return GO_ON;
    });
}

void mfish_unagi_rail_move_reverse(Museum_Fish_Prv_data* fish, Game_play*) {
    const s32 t = rail_type(fish);
    const s32 n = unagi_rail_num_tbl[t];
    path_body(fish, unagi_rail_tbl[t], n, n, false, [fish, n]() {
        // The first point reached, n - 1, finds work_s3 at 0 and loads n - 1; from then on work_s3
        // equals the index just reached. It is therefore 1 when the eel arrives at point 0, which
        // ends the lap.
        if (fish->work_s3 >= 2) {
            fish->work_s3--;
        } else if (fish->work_s3 == 1) {
            fish->work_s3 = 0;
            if (fqrand() > 0.5f) {
                to_normal_init(fish);
                return SWITCHED;
            }
            fish->work_s6 = mfish_unagi_get_next_rail_type(fish);
        } else {
            fish->work_s3 = static_cast<s16>(n - 1);
        }
        // The count is read anew because work_s6 may just have changed: going from loop 1 to loop
        // 0, the next target must be 24, not 19.
        const s32 now = unagi_rail_num_tbl[rail_type(fish)];
        fish->work_s4 = static_cast<s16>(fish->work_s4 <= 0 ? now - 1 : fish->work_s4 - 1);
        return GO_ON;
    });
}

void mfish_unagi_reverse_to_normal(Museum_Fish_Prv_data* fish, Game_play*) {
    path_body(fish, unagi_reverse_to_normal_rail_pos, kToNormalNum, kToNormalNum, false, [fish]() {
        // Counts down like a backward lap, from point 18, where the eel already is, to point 0.
        // The new loop must be in work_s6 before rail_move_init picks its table.
        if (fish->work_s3 >= 2) {
            fish->work_s3--;
        } else if (fish->work_s3 == 1) {
            fish->work_s3 = 0;
            fish->work_s6 = mfish_unagi_get_next_rail_type(fish);
            rail_move_init(fish);
            return SWITCHED;
        } else {
            fish->work_s3 = 18;
        }
        fish->work_s4 = static_cast<s16>(fish->work_s4 <= 0 ? 18 : fish->work_s4 - 1);
        return GO_ON;
    });
}

void mfish_unagi_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    fish->mode = 8;
    fish->position = {225.0f, 55.0f, 185.0f};
    fish->timer = new_timer(fish);
    fish->work_s3 = 0;
    fish->work_s4 = 1;
    // The y part serves as a cruising speed, not a height: mfish_unagi_mv slows the eel toward it,
    // and mfish_unagi_dw adds x and z alone.
    fish->draw_offset = {0.0f, 0.1f, 0.0f};
    fish->target_pitch = 4551;
    fish->work_s0 = -546;
    fish->work_s6 = 0;
    fish->speed = 0.05f;
    fish->angle.y = 9102;
    // Comes last because it aims from position and reads work_s4 and work_s6.
    rail_move_init(fish);
}

void mfish_unagi_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    mfish_onefish_mv(fish, play);
    const s16 before = fish->timer;
    fish->timer--;
    if (before < 0) {
        fish->target_speed = in.speed_min + Rnd_EX_f(in.speed_range);
        fish->timer = fish->timer_max = new_timer(fish);
        // A faster burst gets a wider and quicker wave: g = 0.5 gives 37.5 degrees and -4.5
        // degrees. aim_wind then draws both back to rest.
        const f32 g = fish->target_speed / (in.speed_min + in.speed_range);
        fish->target_pitch = static_cast<s16>(static_cast<s32>(75.0f * 182.04445f * g));
        fish->work_s0 = static_cast<s16>(static_cast<s32>(-9.0f * 182.04445f * g));
        fish->draw_offset.y = 0.05f + 0.1f * fqrand();
    }
    // For 40 frames from a renewal the speed heads for target_speed. Later it heads for the
    // cruising speed, but just while yaw_step is smaller than bend, so while a turn is dying down;
    // otherwise it is left alone.
    if (fish->timer > fish->timer_max - 40) {
        fish->speed_aux = 0.1f * cos_s(fish->yaw_step);
        add_calc2(&fish->speed, fish->target_speed, 0.15f, fish->speed_aux);
    } else if (abs_s(fish->yaw_step) < abs_s(fish->bend)) {
        fish->speed_aux = 0.05f * cos_s(fish->yaw_step);
        add_calc2(&fish->speed, max_f(cos_s(fish->yaw_step), 0.0f) * fish->draw_offset.y, 0.025f, fish->speed_aux);
    }
    const f32 s = fish->speed;
    // While the eel faces another way than it is aimed, the drawn body slides off the rail, and
    // the pull to 0 brings it back. position stays on the path, so the reach test is unaffected.
    add_calc2(&fish->draw_offset.x, 0.0f, 0.025f, 0.5f);
    add_calc2(&fish->draw_offset.z, 0.0f, 0.025f, 0.5f);
    fish->draw_offset.x += (sin_s(fish->angle.y) - sin_s(fish->target_yaw)) * s;
    fish->draw_offset.z += (cos_s(fish->angle.y) - cos_s(fish->target_yaw)) * s;
    fish->sway_phase = static_cast<s16>(fish->sway_phase + fish->work_s5);
    // The turn limit grows with speed: 0.1 gives 15 degrees, or 2730 units, and a quarter of that
    // is 682. max_f keeps the limit at 477 or more when the eel nearly stops.
    const s16 yaw_max = static_cast<s16>(static_cast<s32>((10.0f + 50.0f * max_f(s, 0.01f)) * 182.04445f) / 4);
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF08_4, yaw_max, 45);
    // These three lines must keep their order, as each one follows the value updated just before
    // it.
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF075_4, 227, 22);
    add_calc_short_angle2(&fish->keyframe.sway_phase_a, fish->bend, kF08_4, 227, 22);
    add_calc_short_angle2(&fish->keyframe.sway_speed, fish->keyframe.sway_phase_a, kF085_4, 227, 22);
    // Runs after the turn and the phase step, so the target_yaw and work_s5 it sets act on the
    // next frame, while its sway_amp is used right below.
    fish->process(fish, play);
    add_calc2(&fish->height_offset, 0.04f * fish->sway_amp, 0.25f, 91.0f);
    Museum_Fish_objchk_pos_set(fish);
}

void mfish_unagi_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x + fish->draw_offset.x, fish->position.y, fish->position.z + fish->draw_offset.z,
                     0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    // Placed after the rotation, the offset runs along the eel's own z axis; placed before the
    // scale, it is not scaled.
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, before_disp);
}
