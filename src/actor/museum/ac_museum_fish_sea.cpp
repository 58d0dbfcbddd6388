// The long swimmers of the sea tank: the fossil fish (fish 31), which
// patrols the tank at a fixed height with a turn rate that builds up slowly,
// and the sea fish (22, 36, 43, 47) and sea breams (37, 38), which swim laps
// along the tank, turn back at random distances from its ends and keep clear
// of each other.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

f32 full_speed(const Museum_Fish_Prv_data* fish) { return fish->init.speed_min + fish->init.speed_range; }
bool touching(const Museum_Fish_Prv_data* fish) { return (fish->flags & MFISH_FLAG_TOUCH) != 0; }

void sea_matrix(Museum_Fish_Prv_data* fish) {
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    Matrix_translate(0.0f, 0.0f, fish->init.center_offset, 1);
    Matrix_scale(fish->init.scale, fish->init.scale, fish->init.scale, 1);
}

// A random bend of the course at the end of a leg, toward the roomier side.
void leg_bend(Museum_Fish_Prv_data* fish, f32 r) {
    const s16 yaw = fish->angle.y;
    const s32 by = static_cast<s32>(fish->init.turn_range * r);
    fish->target_yaw = yaw;
    if ((fish->wall_dist[3] - fish->wall_dist[2]) * cos_s(yaw) < 0.0f) {
        fish->target_yaw = static_cast<s16>(fish->target_yaw + by);
    } else {
        fish->target_yaw = static_cast<s16>(fish->target_yaw - by);
    }
}

// ---- fossil fish ---------------------------------------------------------------------------

void kaseki_normal(Museum_Fish_Prv_data* fish, Game_play* play);

void kaseki_normal_init(Museum_Fish_Prv_data* fish) {
    fish->timer = new_timer(fish);
    fish->target_speed = fish->init.speed_min + fqrand() * fish->init.speed_range;
    fish->process = kaseki_normal;
}

// Eases the target toward the direction along the wall, 90 degrees from the wall angle on the side
// the fish already faces, by at most 455 (2.5 degrees) a frame. It stays out of the way near an
// end wall once the body bends more than 5 degrees, since that turn is already under way.
void kaseki_move_wall_smooth(Museum_Fish_Prv_data* fish, Game_play*) {
    const s16 w = fish->wall_angle;
    const s16 yaw = fish->angle.y;
    if (min_f(fish->wall_dist[0], fish->wall_dist[1]) < 40.0f && abs_s(fish->bend) > 910) return;
    const s16 e = static_cast<s16>(static_cast<s16>(yaw - w) > 0 ? w + 0x4000 : w - 0x4000);
    const s32 product = static_cast<s32>(static_cast<s16>(fish->target_yaw - yaw)) * static_cast<s16>(e - yaw);
    // A negative product means the target and the wall direction lie on opposite sides of the
    // heading; pulling then would reverse a turn in progress. With yaw 0, target 100 and e -1000
    // it is -100000, so the target is kept.
    if (product < -909) return;
    add_calc_short_angle2(&fish->target_yaw, e, kF075_2, 455, 0);
}

// A quarter turn at an end wall toward the roomier side, or, once the target
// points away from that end, an easing toward the far end.
void end_wall_turn(Museum_Fish_Prv_data* fish, bool minus_end, f32 fraction, s16 max_step, s16 min_step) {
    const s16 yaw = fish->angle.y;
    const bool roomy_minus_z = fish->wall_dist[2] > fish->wall_dist[3];
    if (minus_end) {
        if (fish->target_yaw < 0) {
            fish->target_yaw = static_cast<s16>(roomy_minus_z ? yaw - 0x4000 : yaw + 0x4000);
        } else {
            add_calc_short_angle2(&fish->target_yaw, 0x4000, fraction, max_step, min_step);
        }
    } else {
        if (fish->target_yaw > 0) {
            fish->target_yaw = static_cast<s16>(roomy_minus_z ? yaw + 0x4000 : yaw - 0x4000);
        } else {
            add_calc_short_angle2(&fish->target_yaw, static_cast<s16>(0xC000), fraction, max_step, min_step);
        }
    }
}

void kaseki_normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    s32 c = static_cast<s32>(abs_s(fish->yaw_step) * 0.5f * fish->init.turn_range / 32749.0f);
    if (c < 910) c = 910;
    // This cap follows the lower bound on purpose: rest_yaw starts at 0 and mfish_kaseki_mv raises
    // it slowly, so early in a turn it holds the limit below 910. At 182 the step limit is 45.
    if (c > fish->rest_yaw) c = fish->rest_yaw;
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF085_4, static_cast<s16>(c / 4), 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF09_4, static_cast<s16>(static_cast<s32>(182.04445f * 4.0f) / 4),
                          45);
    const f32 l = 10.0f - 0.5f * fish->init.wall_margin;
    const s16 ease_max = static_cast<s16>(static_cast<s32>(182.04445f * 25.0f) / 2);
    // The end walls come first, then the other walls. An expired timer waits until the fish is
    // clear of both, so no random bend is added during an avoiding turn.
    if (fish->wall_dist[0] < l) {
        end_wall_turn(fish, true, kF075_2, ease_max, 91);
    } else if (fish->wall_dist[1] < l) {
        end_wall_turn(fish, false, kF075_2, ease_max, 91);
    } else if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        kaseki_move_wall_smooth(fish, play);
    } else if (fish->timer < 0) {
        leg_bend(fish, fqrand());
        fish->timer = new_timer(fish);
        fish->target_speed = fish->init.speed_min + fqrand() * fish->init.speed_range;
    }
}

int kaseki_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const s16 a = fish->wind_phase0, b = fish->wind_phase1;
    const s16 bend = fish->bend;
    if (joint == 1) {
        rotation->x = clamp_s(rotation->x + static_cast<s32>(0.5f * bend), -1820, 1820);
        Matrix_scale(1.0f, 1.0f + 0.02f * sin_s(static_cast<s16>(a + b)), 1.0f + 0.02f * sin_s(a), 1);
    } else if (joint == 2) {
        // The bend is shared by joints 2 and 3, each taking 1.25 times it in reverse and stopping
        // at 50 degrees, so the long body curves instead of folding at one place.
        rotation->y = clamp_s(rotation->y - static_cast<s32>(1.25f * bend), -9102, 9102);
        rotation->x = clamp_s(rotation->x - static_cast<s32>(0.25f * bend), -1820, 1820);
        Matrix_scale(1.0f, 1.0f + 0.045f * sin_s(static_cast<s16>(a + 0x7FFF)),
                     1.0f + 0.045f * sin_s(static_cast<s16>(a + 0x4000)), 1);
    } else if (joint == 3) {
        rotation->y = clamp_s(rotation->y - static_cast<s32>(1.25f * bend), -9102, 9102);
        rotation->x = clamp_s(rotation->x, -7281, 7281);
    }
    return 1;
}

// ---- sea fish and sea bream ---------------------------------------------------------------

void seafish_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void seafish_turn(Museum_Fish_Prv_data* fish, Game_play* play);
void tai_normal(Museum_Fish_Prv_data* fish, Game_play* play);
void tai_turn(Museum_Fish_Prv_data* fish, Game_play* play);

void seafish_normal_init(Museum_Fish_Prv_data* fish) {
    fish->timer = fish->timer_max = new_timer(fish);
    fish->target_speed = fish->init.speed_min + fqrand() * fish->init.speed_range;
    // For the sea fish speed_aux is the slow gliding speed that mfish_seafish_mv aims for once 80
    // frames of the leg have passed.
    fish->speed_aux = 0.15f + Rnd_EX_f(0.15f);
    fish->process = seafish_normal;
}

void tai_normal_init(Museum_Fish_Prv_data* fish) {
    // The old process must be read before it is replaced. Coming out of a turn calls for a new
    // timer and speed; from the constructor sea_ct has already drawn them.
    if (fish->process == tai_turn) {
        fish->timer = fish->timer_max = new_timer(fish);
        fish->target_speed = fish->init.speed_min + fish->init.speed_range * fqrand();
    }
    fish->process = tai_normal;
}

// Aims away from a touched side wall; a large change enters the turn.
void side_wall_turn_init(Museum_Fish_Prv_data* fish, bool check_target, mfish_proc turn) {
    const s16 wall = fish->wall_angle;
    if (abs_s(fish->yaw_step) > 8192) return;
    if (check_target && abs_s(static_cast<s32>(fish->target_yaw) - static_cast<s32>(wall)) > 16384) return;
    // At an x wall the fish is sent almost straight back, 170 degrees from the wall angle; at the
    // others 95 degrees, just clear of running along the wall. With wall 0 and yaw 0x1000 the
    // latter gives a target of 17294.
    const s32 t = (fish->flags & (MFISH_FLAG_WALL_NX | MFISH_FLAG_WALL_PX)) != 0 ? 30947 : 17294;
    const s16 w = static_cast<s16>(static_cast<s16>(fish->angle.y - wall) > 0 ? wall + t : wall - t);
    // The old target has to be compared before it is overwritten. A change of up to 45 degrees is
    // left to the normal process, which steers there by itself.
    if (abs_s(static_cast<s16>(w - fish->target_yaw)) > 8192) fish->process = turn;
    fish->target_yaw = w;
}

// Spacing from the nearest fish of the tank, vertically and in depth; the
// jellyfish is never made room for.
void keep_spacing(Museum_Fish_Prv_data* fish, f32 z_fraction) {
    const Museum_Fish_Prv_data* r = fish->repel_target;
    if (r == nullptr || r->kind == 35) return;
    const f32 g = r->init.body_length + fish->init.body_length;
    const f32 d = fabs_f(r->position.z - fish->position.z);
    const f32 rate = d < g ? (g - d) / g * 0.1f : 0.0f;
    const f32 hs = r->init.body_height + fish->init.body_height;
    if (r->position.y < fish->position.y) {
        const f32 h = r->position.y + hs;
        // Height changes only while the two bodies overlap vertically, and the aim lies 2 units
        // past the point of contact so that the easing does not stall just short of it. At equal
        // heights this fish goes down.
        if (fish->position.y < h) add_calc2(&fish->position.y, h + 2.0f, 0.2f, rate);
    } else {
        const f32 h = r->position.y - hs;
        if (fish->position.y > h) add_calc2(&fish->position.y, h - 2.0f, 0.2f, rate);
    }
    add_calc2(&fish->position.z, r->position.z < fish->position.z ? r->position.z + g : r->position.z - g, z_fraction,
              rate);
}

// The course rules after the end walls: weeds, side walls, a touched fish,
// the leg's end. Returns whether the leg ended by its timer.
bool course_rest(Museum_Fish_Prv_data* fish, Game_play* play, bool bream) {
    // Among the weeds the fish drifts toward plus z, and a target within 110 degrees of minus z is
    // turned back toward 0 by 1.5 degrees a frame, by the side it is already on.
    if ((fish->flags & MFISH_FLAG_KUSA) != 0) {
        fish->position.z += 0.05f;
        if (abs_s(static_cast<s16>(fish->target_yaw - 0x7FFF)) <= 20023) {
            fish->target_yaw = static_cast<s16>(fish->target_yaw + (fish->target_yaw > 0 ? -273 : 273));
        }
    } else if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        side_wall_turn_init(fish, !bream, bream ? tai_turn : seafish_turn);
    } else if (touching(fish) && fish->pushed > 0.5f * fish->init.body_length) {
        const Museum_Fish_Prv_data* a = fish->avoid_target;
        // The two families compare the other way round: a bream turns aside when its push_power is
        // smaller than the neighbour's, a sea fish when its own is larger. Equal powers make
        // neither turn.
        if (a != nullptr && (bream ? fish->init.push_power < a->init.push_power
                                   : fish->init.push_power > a->init.push_power)) {
            add_calc_short_angle2(&fish->target_yaw, mfish_get_escape_angle(fish), kF075_2, 455, 0);
        }
    } else if (fish->timer < 0) {
        return true;
    }
    (void)play;
    return false;
}

void new_leg_timer(Museum_Fish_Prv_data* fish) {
    fish->timer = fish->timer_max = new_timer(fish);
    fish->target_speed = fish->init.speed_min + Rnd_EX_f(fish->init.speed_range);
}

void seafish_normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    // Below two thirds of full speed the lower bound of 3640 applies, a limit of 910 (5 degrees) a
    // frame; at full speed it is 1365. Full speed must not be zero.
    const f32 k = max_f(fish->speed / full_speed(fish), 0.4f);
    s32 m = static_cast<s32>(k * 5461.0f);
    if (m < 3640) m = 3640;
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF05_4, static_cast<s16>(m / 4), 45);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF07_4, 455, 45);
    keep_spacing(fish, 0.1f);
    const f32 half_margin = 0.5f * fish->init.wall_margin;
    // Here draw_offset is no drawing offset: x holds the turning distance for the minus x end and
    // z that for the plus x end.
    if (fish->wall_dist[0] < fish->draw_offset.x - half_margin) {
        // Read before end_wall_turn overwrites the target, so that the distance is drawn once as
        // the turn begins. The new value, 15 to 75, is for the opposite end; this end's limit
        // stays fixed while the fish comes round.
        const bool turned = fish->target_yaw < 0;
        end_wall_turn(fish, true, kF05_2, 1365, 91);
        if (turned) fish->draw_offset.z = 15.0f + 60.0f * fqrand();
    } else if (fish->wall_dist[1] < fish->draw_offset.z - half_margin) {
        const bool turned = fish->target_yaw > 0;
        end_wall_turn(fish, false, kF05_2, 1365, 91);
        if (turned) fish->draw_offset.x = 15.0f + 60.0f * fqrand();
    } else if (course_rest(fish, play, false)) {
        leg_bend(fish, fqrand());
        new_leg_timer(fish);
    }
}

void seafish_turn(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF075_4, 682, 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 227, 45);
    // The turn counts as done within 3 degrees instead of at an exact match, and the normal
    // process finishes the rest.
    if (abs_s(fish->yaw_step) <= 545) seafish_normal_init(fish);
}

// The turning limit widens with yaw_step and turn_range, held between 910 and 4551 (5 and 25
// degrees) before the division by 4. A yaw_step of 8192 with a turn_range of 16384 gives 3073, or
// 768 a frame.
void tai_normal(Museum_Fish_Prv_data* fish, Game_play* play) {
    s32 m = static_cast<s32>(abs_s(fish->yaw_step) * 0.75f * fish->init.turn_range / 32749.0f);
    m = m < 910 ? 910 : (m > 4551 ? 4551 : m);
    ease_yaw_sway(fish, kF07_4, static_cast<s16>(m / 4), 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF085_4, 227, 22);
    keep_spacing(fish, 0.05f);
    // Unlike the sea fish, a bream keeps one turning distance for both ends, redrawn between 30
    // and 110 when a turn begins.
    const f32 limit = fish->draw_offset.x - 0.5f * fish->init.wall_margin;
    if (fish->wall_dist[0] < limit) {
        const bool turned = fish->target_yaw < 0;
        end_wall_turn(fish, true, kF05_2, 1365, 91);
        if (turned) fish->draw_offset.x = 30.0f + 80.0f * fqrand();
    } else if (fish->wall_dist[1] < limit) {
        const bool turned = fish->target_yaw > 0;
        end_wall_turn(fish, false, kF05_2, 1365, 91);
        if (turned) fish->draw_offset.x = 30.0f + 80.0f * fqrand();
    } else if (course_rest(fish, play, true)) {
        const f32 r = fqrand();
        const s16 yaw = fish->angle.y;
        fish->target_yaw = yaw;
        if (fqrand() < 0.1f) {
            const bool back = (yaw < 0 && fish->wall_dist[2] > fish->wall_dist[3]) ||
                              (yaw >= 0 && fish->wall_dist[2] <= fish->wall_dist[3]);
            // One leg in ten ends in a near reversal of 157.5 degrees that swings through the
            // roomier side. Heading 0x4000 with more room at plus z gives -0x3000, passing through
            // 0.
            fish->target_yaw = static_cast<s16>(back ? yaw - 0x7000 : yaw + 0x7000);
        } else {
            leg_bend(fish, r);
        }
        new_leg_timer(fish);
    }
}

void tai_turn(Museum_Fish_Prv_data* fish, Game_play*) {
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF075_4, 682, 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 227, 22);
    if (abs_s(fish->yaw_step) <= 545) tai_normal_init(fish);
}

// Does the part common to both families. It does not choose a process, so the caller must run its
// own normal_init afterwards, and must set the turning distances after this has cleared
// draw_offset.
void sea_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    const s16 y0 = static_cast<s16>(qrand());
    mfish_onefish_ct(fish, play);
    fish->speed = fish->target_speed = fish->init.speed_min + fqrand() * fish->init.speed_range;
    fish->angle.y = fish->target_yaw = y0;
    fish->height_offset = 0.0f;
    fish->velocity.y = 0.0f;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->bob_phase = static_cast<s16>(qrand());
    fish->yaw_step = 0;
    fish->timer = fish->timer_max = new_timer(fish);
    fish->mode = 2;
    fish->avoid_target = fish->repel_target = nullptr;
}

// Steps shared by the two families' moves after the process: heading and
// current carry the fish.
void sea_swim(Museum_Fish_Prv_data* fish, Game_play* play) {
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
    mfish_get_flow_vec(fish, play);
    fish->position.x += fish->flow.x + fish->velocity.x;
    fish->position.z += fish->flow.z + fish->velocity.z;
}

// Counts the timer for every state, so each move must call it exactly once a frame; the processes
// only test and renew the timer.
void sea_floor_and_timer(Museum_Fish_Prv_data* fish, f32 floor_base) {
    const f32 floor = floor_base - fish->init.body_height;
    if (fish->position.y < floor) fish->position.y = floor;
    fish->timer--;
}

void ease_pushed(Museum_Fish_Prv_data* fish) {
    add_calc2(&fish->pushed, 0.0f, 0.25f, 0.05f);
    if (fish->pushed > 1.0f) fish->pushed = 1.0f;
}

int seafish_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const s16 a = fish->wind_phase0, b = fish->wind_phase1;
    if (joint == 1) {
        rotation->x = clamp_s(rotation->x + static_cast<s32>(0.5f * fish->bend), -2730, 2730);
        Matrix_scale(1.0f, 1.0f + 0.035f * sin_s(static_cast<s16>(a + b)), 1.0f + 0.035f * sin_s(a), 1);
    } else if (joint == 2) {
        // The single tail joint takes the whole bend, doubled and reversed, up to 80 degrees.
        rotation->y = clamp_s(rotation->y - 2 * fish->bend, -14563, 14563);
        Matrix_scale(1.0f, 1.0f + 0.07f * sin_s(static_cast<s16>(a + 0x7FFF)),
                     1.0f + 0.07f * sin_s(static_cast<s16>(a + 0x4000)), 1);
    }
    return 1;
}

int tai_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    if (joint == 1) {
        // The shift acts on the sum, so the animation's own rotation is cut to an eighth along
        // with the bend: 0 and 8000 give 1000.
        rotation->x = clamp_s((rotation->x + fish->bend) >> 3, -2730, 2730);
    } else if (joint == 2) {
        rotation->y = clamp_s(rotation->y - static_cast<s32>(1.5f * fish->bend), -16384, 16384);
    }
    return 1;
}

}  // namespace

// ---- fossil fish ------------------------------------------------------------------------------

void mfish_kaseki_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    fish->speed = fish->target_speed = fish->init.speed_min + fish->init.speed_range * fqrand();
    fish->angle.y = static_cast<s16>(fqrand() > 0.5f ? 0x4000 : 0xC000);
    fish->target_yaw = fish->angle.y;
    fish->velocity.y = 0.0f;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->bob_phase = static_cast<s16>(qrand());
    fish->yaw_step = 0;
    fish->rest_yaw = 0;
    fish->timer = new_timer(fish);
    fish->mode = 1;
    fish->avoid_target = fish->repel_target = nullptr;
    kaseki_normal_init(fish);
    // The first process call reads wall_dist before the move reaches its own check, so one check
    // is made here.
    Museum_Fish_BGCheck(fish);
}

void mfish_kaseki_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    fish->process(fish, play);
    add_calc2(&fish->position.y, fish->init.swim_height, 0.5f, 0.1f);
    // rest_yaw is the cap on the turning rate in kaseki_normal. In a turn of more than 10 degrees
    // it climbs toward 3640 by at most 45 a frame, so from 182 it needs at least 77 frames; on a
    // straight course it drops back five times as fast.
    if (abs_s(fish->yaw_step) <= 1820) {
        add_calc_short_angle2(&fish->rest_yaw, 182, kF075_2, 227, 0);
    } else {
        add_calc_short_angle2(&fish->rest_yaw, 3640, kF075_2, 45, 0);
    }
    if (min_f(fish->wall_dist[0], fish->wall_dist[1]) < 20.0f) {
        // Close to an end the fish slows to 0.35 as it goes into the turn, and picks up toward 0.8
        // once yaw_step has fallen below the bend and the body is nearly straight.
        if (abs_s(fish->yaw_step) < abs_s(fish->bend) && abs_s(fish->bend) < 3640) {
            add_calc2(&fish->speed, 0.8f, 0.25f, 0.1f);
        } else {
            add_calc2(&fish->speed, 0.35f, 0.05f, 0.05f);
        }
    } else if (fish->speed > fish->target_speed) {
        add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.01f);
    } else {
        add_calc2(&fish->speed, fish->target_speed, 0.3f, 0.02f);
    }
    const f32 cb = cos_s(fish->bend);
    const f32 c = cb > 0.5f ? cb : 0.5f;
    // The advance pulses with the body wave. Swimming straight it varies between 0.6 and 1 times
    // the speed; from a bend of 60 degrees on, c stays at 0.5 and the range narrows to 0.8 to 1.
    const f32 s = fish->speed * (1.0f - c * (0.2f * sin_s(fish->wind_phase0) + 0.2f));
    fish->velocity.x = sin_s(fish->angle.y) * s;
    fish->velocity.z = cos_s(fish->angle.y) * s;
    fish->position.x += fish->velocity.x;
    fish->position.z += fish->velocity.z;
    mfish_onefish_mv(fish, play);
    anim_speed(fish) = 0.25f + 0.75f * fish->speed;
    mfish_body_wind_anime_play(fish);
    Museum_Fish_BGCheck(fish);
    sea_floor_and_timer(fish, 55.0f);
}

void mfish_kaseki_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    sea_matrix(fish);
    mfish_skeleton_draw(fish, play, kaseki_before_disp);
}

// ---- sea fish -----------------------------------------------------------------------------------

void mfish_seafish_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    sea_ct(fish, play);
    fish->draw_offset.x = fish->draw_offset.z = 15.0f;
    seafish_normal_init(fish);
}

void mfish_seafish_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    fish->process(fish, play);
    fish->work_s1 = static_cast<s16>(fish->work_s1 + static_cast<s32>(fish->speed * fqrand() * 3.0f * 182.04445f));
    fish->height_offset = 5.0f * sin_s(fish->work_s1);
    // While touched the fish returns to its cruising height much more slowly, so this does not
    // cancel the vertical shift made by keep_spacing, whose step can reach 0.1.
    if (touching(fish)) {
        add_calc2(&fish->position.y, fish->init.swim_height + fish->height_offset, 0.02f, 0.05f);
    } else {
        add_calc2(&fish->position.y, fish->init.swim_height + fish->height_offset, 0.1f, 0.1f);
    }
    ease_pushed(fish);
    // The cases are in order of priority: a kick to at least 0.8 when coming out of a bend of over
    // 15 degrees, then the glide after 80 frames, then the leg's speed, which is approached more
    // gently from above than from below.
    if (abs_s(fish->bend) > 2730 && abs_s(fish->yaw_step) < abs_s(fish->bend)) {
        add_calc2(&fish->speed, max_f(fish->target_speed, 0.8f), 0.5f, 0.25f);
    } else if (fish->timer < fish->timer_max - 80) {
        add_calc2(&fish->speed, fish->speed_aux, 1.0f - fish->init.speed_keep, 0.0025f);
    } else if (fish->speed > fish->target_speed) {
        add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.01f);
    } else {
        add_calc2(&fish->speed, fish->target_speed, 0.2f, 0.02f);
    }
    anim_speed(fish) = fish->speed * 1.2f + 0.5f * 0.5f;
    sea_swim(fish, play);
    mfish_onefish_mv(fish, play);
    mfish_body_wind_anime_play(fish);
    Museum_Fish_BGCheck(fish);
    sea_floor_and_timer(fish, 55.0f);
}

void mfish_seafish_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    sea_matrix(fish);
    mfish_skeleton_draw(fish, play, seafish_before_disp);
}

// ---- sea bream ------------------------------------------------------------------------------------

void mfish_tai_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    sea_ct(fish, play);
    fish->draw_offset.x = 30.0f;
    tai_normal_init(fish);
}

void mfish_tai_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    fish->process(fish, play);
    fish->work_s1 = static_cast<s16>(fish->work_s1 + static_cast<s32>(182.04445f * (3.0f * fqrand() * fish->speed + 0.1f)));
    fish->height_offset = 5.0f * sin_s(fish->work_s1);
    if (touching(fish)) {
        add_calc2(&fish->position.y, fish->init.swim_height + fish->height_offset, 0.02f, 0.05f);
    } else {
        add_calc2(&fish->position.y, fish->init.swim_height + fish->height_offset, 0.1f, 0.125f);
    }
    // The sway depends on the state: 5 degrees per unit of speed in a turn of over 20 degrees, a
    // fixed aim of 5 degrees while touched, otherwise 30 per unit. At speed 0.5 a cruising bream
    // thus aims for 15 degrees.
    if (abs_s(fish->yaw_step) > 3640) {
        const s32 t = static_cast<s32>(5.0f * fish->speed * 182.04445f);
        add_calc_short_angle2(&fish->sway_amp, static_cast<s16>(t > 0 ? t : 0), kF075_2, 455, 91);
    } else if (touching(fish)) {
        add_calc_short_angle2(&fish->sway_amp, 910, kF09_2, 455, 45);
    } else {
        const s32 t = static_cast<s32>(30.0f * fish->speed * 182.04445f);
        add_calc_short_angle2(&fish->sway_amp, static_cast<s16>(t > 0 ? t : 0), kF075_2, 910, 91);
    }
    fish->sway_phase = static_cast<s16>(fish->sway_phase + static_cast<s32>(10.0f * 0.5f * 182.04445f));
    // Applies while yaw_step is ahead of the bend by 5 degrees or more, up to 60 degrees in all.
    if (abs_s(fish->yaw_step) <= 10922 && abs_s(fish->yaw_step) - abs_s(fish->bend) > 909) {
        // A turn is starting: slow down gently.
        add_calc2(&fish->speed_aux, 0.0f, 0.1f, 0.002f);
        add_calc2(&fish->speed, 0.16f, 1.0f - fish->init.speed_keep, 0.001f);
    } else {
        // For the bream speed_aux is a step limit, not a speed. A turn runs it down to 0, so
        // afterwards the pace comes back gradually as the limit grows toward 0.05.
        add_calc2(&fish->speed_aux, 0.05f, 0.1f, 0.005f);
        add_calc2(&fish->speed, max_f(fish->target_speed, fish->init.speed_min), 0.05f, fish->speed_aux);
    }
    // The heading and current are applied after the process has set the yaw and before the check,
    // so the check sees this frame's position. The floor limit comes last and overrides the height
    // easing above.
    sea_swim(fish, play);
    mfish_onefish_mv(fish, play);
    anim_speed(fish) = fish->speed * 1.5f + 0.1f * 0.5f;
    ease_pushed(fish);
    mfish_body_wind_anime_play(fish);
    Museum_Fish_BGCheck(fish);
    sea_floor_and_timer(fish, 55.0f);
}

void mfish_tai_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    sea_matrix(fish);
    mfish_skeleton_draw(fish, play, tai_before_disp);
}
