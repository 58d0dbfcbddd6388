// Three families of the wide sea tank that share the side-wall turn: the
// squid (fish 42), which swims in jet pulses; the flatfish (41 and 44),
// which lie on the bottom and glide off now and then; and the puffer (40),
// which puffs up its spines when certain fish bump into it.
#include "ac_museum_fish.h"
#include "ac_museum_fish_util.h"

#include "graphics/sys_matrix.h"

using namespace mfish_util;

namespace {

// The family's side-wall thresholds, L at the -x wall and R at the +x wall.
struct SideWall {
    // left and right are references because side_wall_turn writes new thresholds back. The squid
    // and the flatfish keep theirs in work_f[0] and [1], the puffer in draw_offset.x and z.
    f32& left;
    f32& right;
    s32 k;
    f32 fraction;
    bool squid;
};

void side_wall_turn(Museum_Fish_Prv_data* fish, SideWall s) {
    const Museum_Fish_Init_data& in = fish->init;
    const f32 b = max_f(fish->speed / (in.speed_min + in.speed_range), 0.4f);
    // Faster fish may turn faster, down to a floor. With k 5461, full speed gives 5461 / 4 = 1365
    // a call; at the least b, 0.4, the product 2184 is raised to 3640, giving 910. The squid uses
    // a fixed 910 and ignores k.
    const s16 max_step =
        s.squid ? static_cast<s16>(910) : static_cast<s16>(max_f(static_cast<f32>(static_cast<s32>(s.k * b)), 3640.0f) / 4);
    add_calc_short_angle2(&fish->angle.y, fish->target_yaw, s.fraction, max_step, 45);
    const f32 half_margin = 0.5f * in.wall_margin;
    const f32* wd = fish->wall_dist;
    // One branch runs per call, and the side walls come first. A fish already aimed away from the
    // near wall is eased to face straight off it; otherwise it takes a quarter turn from its
    // present heading, to whichever of wd[2] and wd[3] has more room.
    if (wd[0] < s.left - half_margin) {
        if (fish->target_yaw >= 0) {
            add_calc_short_angle2(&fish->target_yaw, 0x4000, kF05_2, 1365, 91);
        } else {
            fish->target_yaw = static_cast<s16>(wd[2] > wd[3] ? fish->angle.y + 0xC000 : fish->angle.y + 0x4000);
            // Redraws the threshold of the opposite wall between 15 and 75, so the next turn there
            // comes at a new distance.
            s.right = 15.0f + 60.0f * fqrand();
        }
    } else if (wd[1] < s.right - half_margin) {
        if (fish->target_yaw <= 0) {
            add_calc_short_angle2(&fish->target_yaw, static_cast<s16>(0xC000), kF05_2, 1365, 91);
        } else {
            fish->target_yaw = static_cast<s16>(wd[2] > wd[3] ? fish->angle.y + 0x4000 : fish->angle.y + 0xC000);
            s.left = 15.0f + 60.0f * fqrand();
        }
    } else if ((fish->flags & MFISH_FLAG_KUSA) != 0) {
        fish->position.z += 0.05f;
        // Within 110 degrees of 0x8000 (-z) the aim moves 1.5 degrees a call towards 0, which is
        // +z, the way the line above nudges the position.
        if (abs_s(static_cast<s16>(fish->target_yaw - 0x8000)) <= 20023) {
            fish->target_yaw = static_cast<s16>(fish->target_yaw <= 0 ? fish->target_yaw + 273 : fish->target_yaw - 273);
        }
    } else if ((fish->flags & MFISH_FLAG_TOUCH) != 0 && fish->pushed > 0.5f * in.body_length) {
        const Museum_Fish_Prv_data* a = fish->avoid_target;
        // The fish with the larger push_power is the one that turns away; with equal values
        // neither does.
        if (a != nullptr && in.push_power > a->init.push_power) {
            add_calc_short_angle2(&fish->target_yaw, mfish_get_escape_angle(fish), kF075_2, 455, 0);
        }
    } else if ((fish->flags & MFISH_FLAG_WALLS) != 0) {
        const s16 w = fish->wall_angle;
        fish->target_yaw = static_cast<s16>(static_cast<s16>(fish->angle.y - w) <= 0 ? w - 0x5000 : w + 0x5000);
    }
}

// ---- squid ---------------------------------------------------------------------------------

void ika_move_process(Museum_Fish_Prv_data* fish, Game_play* play);

void ika_move_process_init(Museum_Fish_Prv_data* fish) {
    // A pulse starts at full speed at once. work_f[6] keeps that starting speed so
    // ika_move_process can tell how far the pulse has run down, and work_f[7] is the vertical
    // speed it eases to.
    fish->speed = fish->work_f[6] = fish->init.speed_min + fqrand() * fish->init.speed_range;
    fish->work_f[7] = Rnd_EX_fx(0.05f);
    fish->process = ika_move_process;
}

void mantle_to(Museum_Fish_Prv_data* fish, f32 a, f32 b, f32 c, f32 d, f32 fraction, f32 max_step) {
    add_calc2(&fish->work_f[2], a, fraction, max_step);
    add_calc2(&fish->work_f[3], b, fraction, max_step);
    add_calc2(&fish->work_f[4], c, fraction, max_step);
    add_calc2(&fish->work_f[5], d, fraction, max_step);
}

void ika_move_process(Museum_Fish_Prv_data* fish, Game_play* play) {
    add_calc2(&fish->speed, 0.0f, 1.0f - fish->init.speed_keep, 0.025f);
    add_calc2(&fish->velocity.y, fish->work_f[7], 0.2f, 0.1f);
    // The body shape follows the share of the pulse left. From 1.2 the squid is stretched down to
    // 0.2, eases back to 1.0 until 0.12, then is short and wide until speed drops under 0.1 and a
    // new pulse starts. A pulse of 0.6 or less restarts before it gets past the stretched stage.
    if (fish->speed < fish->work_f[6] / 10.0f) {
        mantle_to(fish, 0.95f, 0.95f, 1.04f, 1.04f, 0.15f, 0.08f);
    } else if (fish->speed < fish->work_f[6] / 6.0f) {
        mantle_to(fish, 1.0f, 1.0f, 1.0f, 1.0f, 0.05f, 0.025f);
    } else {
        mantle_to(fish, 1.1f, 1.11f, 0.97f, 0.97f, 0.05f, 0.025f);
        fish->work_s3 = static_cast<s16>(fish->work_s3 + 182);
        // Rolls between 90 and 150 degrees; the top, 16384 + 10922 = 27306, still fits s16. The
        // phase stands still in the other stages and picks up from there on the next pulse.
        fish->angle.z = static_cast<s16>(16384 + static_cast<s32>(10922.0f * fabs_f(sin_s(fish->work_s3))));
    }
    if (fish->speed < 0.1f) ika_move_process_init(fish);
    mfish_ika_turn(fish, play);
}

int ika_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    const auto* fish = static_cast<const Museum_Fish_Prv_data*>(arg);
    const s16 w0 = fish->wind_phase0, w1 = fish->wind_phase1;
    const f32 g = 0.1f * sin_s(w0), l = 0.1f * cos_s(w1);
    const f32* f = fish->work_f;
    if (joint == 1) {
        r->x = clamp_s(r->x + static_cast<s32>(0.5f * fish->bend), -2730, 2730);
        Matrix_scale(1.0f, 1.0f + 0.035f * sin_s(static_cast<s16>(w0 + w1)), 1.0f + 0.035f * sin_s(w0), 1);
        Matrix_scale(f[2] + g, f[4] + l, f[5], 1);
    } else if (joint == 2) {
        r->y = clamp_s(r->y - 2 * fish->bend, -14563, 14563);
        Matrix_scale(1.0f, 1.0f + 0.07f * sin_s(static_cast<s16>(w0 - 0x4000)),
                     1.0f + 0.07f * sin_s(static_cast<s16>(w0 + 0x4000)), 1);
        // Undo the body's scale for the tail, unless a scale is 0.
        Matrix_scale(f[2] != 0.0f ? (f[3] + g) / f[2] : f[3] + g, f[4] != 0.0f ? (f[4] + l) / f[4] : f[4] + l, 1.0f, 1);
    }
    return 1;
}

// ---- flatfish ------------------------------------------------------------------------------

void hirame_wait_init(Museum_Fish_Prv_data* fish) {
    fish->timer = new_timer(fish);
    fish->process = mfish_hirame_wait_process;
}

void hirame_move_init(Museum_Fish_Prv_data* fish) {
    // The glide gets its whole speed here; the move state only slows it, and goes back to waiting
    // below 0.1.
    fish->speed = fish->init.speed_min + fqrand() * fish->init.speed_range;
    fish->process = mfish_hirame_move_process;
}

int hirame_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    auto* fish = static_cast<Museum_Fish_Prv_data*>(arg);
    // Runs once per joint callback, not once per frame, so the ripple rate depends on the number
    // of joints: four calls advance it by 3640, or 20 degrees.
    fish->wind_phase0 = static_cast<s16>(fish->wind_phase0 + 910);
    // Replaces the animated angle instead of adding to it. Speed 1 swings 30 degrees each way, and
    // a fish at rest has a straight tail.
    if (joint == 2) r->y = static_cast<s16>(static_cast<s32>(fish->speed * 5461.0f * sin_s(fish->wind_phase0)));
    return 1;
}

// ---- puffer --------------------------------------------------------------------------------

void hari_normal_process(Museum_Fish_Prv_data* fish, Game_play* play);

void hari_new_leg(Museum_Fish_Prv_data* fish) {
    const Museum_Fish_Init_data& in = fish->init;
    // While puffed up the fish hurries: the time left is cut to a tenth, so 200 becomes 20, and
    // the speed is drawn 1.3 times higher.
    if (fish->work_s4 < 1) {
        fish->timer = new_timer(fish);
        fish->target_speed = in.speed_min + Rnd_EX_f(in.speed_range);
    } else {
        fish->timer = static_cast<s16>(static_cast<s32>(0.1f * fish->timer));
        fish->target_speed = 1.3f * (in.speed_min + Rnd_EX_f(in.speed_range));
    }
}

void hari_normal_process_init(Museum_Fish_Prv_data* fish) {
    hari_new_leg(fish);
    // Marks the full length of this leg, from which mfish_hari_mv works out when to slow down.
    fish->timer_max = fish->timer;
    fish->speed_aux = 0.15f + Rnd_EX_f(0.15f);
    fish->process = hari_normal_process;
}

void hari_normal_process(Museum_Fish_Prv_data* fish, Game_play*) {
    if (fish->timer < 0) hari_new_leg(fish);
    mfish_hari_turn(fish);
}

bool puffs_at(const Museum_Fish_Prv_data* other) {
    return other != nullptr && (other->kind == 43 || other->kind == 31 || other->kind == 22);
}

void hari_hari_scale(Museum_Fish_Prv_data* fish) {
    const s16 before = fish->work_s4;
    fish->work_s4--;
    if (before > 0) {
        add_calc2(&fish->work_f[0], 1.0f, kF075_2, 0.1f);
        add_calc2(&fish->work_f[1], 1.15f, kF075_2, 0.1f);
    } else {
        // Holds the counter at 0 after the puff ends. mfish_hari_mv tests for exactly 0 before it
        // starts another, so a value left to run on to -1 would stop the fish from puffing up
        // again.
        fish->work_s4 = 0;
        add_calc2(&fish->work_f[0], 0.0f, kF075_2, 0.1f);
        add_calc2(&fish->work_f[1], 0.0f, kF075_2, 0.1f);
    }
}

int hari_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* r, xyz_t*) {
    auto* fish = static_cast<Museum_Fish_Prv_data*>(arg);
    if (joint == 3) r->y = clamp_s(r->y - 2 * fish->bend, -14563, 14563);
    if (fish->work_s4 > 0) fish->work_s5 = static_cast<s16>(fish->work_s5 + 336);
    // Joints 2 and 4 are scaled to nothing at rest, as work_f[0] and [1] ease to 0. Puffed up,
    // they throb between 0.8 and 1.0 of full size.
    if (joint == 2 || joint == 4) {
        const f32 d = 0.8f + 0.2f * fabs_f(sin_s(fish->work_s5));
        Matrix_scale(fish->work_f[0] * d, fish->work_f[1] * d, fish->work_f[1] * d, 1);
    }
    return 1;
}

void plain_draw(Museum_Fish_Prv_data* fish, Game_play* play, cKF_joint_before_proc before) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, before);
}

}  // namespace

void mfish_ika_turn(Museum_Fish_Prv_data* fish, Game_play*) {
    side_wall_turn(fish, {fish->work_f[0], fish->work_f[1], 182, kF09_4, true});
    // The squid's body stays straight in turns, so the bend is cleared after the shared turn.
    fish->bend = fish->yaw_step = 0;
}

void mfish_ika_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    fish->angle.y = 0x4000;
    ika_move_process_init(fish);
    // work_f[0] and [1] are wall thresholds, [2] to [5] the body scales, with 1.0 as the resting
    // shape, and [6] and [7] belong to the pulse set just above.
    fish->work_f[0] = fish->work_f[1] = 15.0f;
    fish->work_f[2] = fish->work_f[3] = fish->work_f[4] = fish->work_f[5] = 1.0f;
}

void mfish_ika_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    fish->process(fish, play);
    mfish_move_smooth(fish);
    mfish_get_flow_vec(fish, play);
    mfish_pos_move_flow(fish);
    mfish_pos_moveF(fish);
    // Clamped after the pulse's rise or fall has been applied, so drift cannot add up beyond this
    // band.
    fish->position.y = clamp_f(fish->position.y, 58.0f, 100.0f);
    Museum_Fish_BGCheck(fish);
    mfish_body_wind_anime_play(fish);
}

void mfish_ika_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    Matrix_translate(fish->position.x, fish->position.y, fish->position.z, 0);
    Matrix_RotateY(fish->angle.y, 1);
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_RotateZ(fish->angle.z, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, ika_before_disp);
}

void mfish_hirame_wait_process(Museum_Fish_Prv_data* fish, Game_play*) {
    add_calc2(&fish->speed, 0.0f, 1.0f - fish->init.speed_keep, 0.025f);
    if (mfish_calc_timer_s(&fish->timer) == 0) hirame_move_init(fish);
}

void mfish_hirame_move_process(Museum_Fish_Prv_data* fish, Game_play*) {
    add_calc2(&fish->speed, 0.0f, 1.0f - fish->init.speed_keep, 0.025f);
    // Changing state does not end the call, so the heading is eased once more; after that the wait
    // state leaves it fixed.
    if (fish->speed < 0.1f) hirame_wait_init(fish);
    side_wall_turn(fish, {fish->work_f[0], fish->work_f[1], 5461, kF05_4, false});
    fish->bend = fish->yaw_step = 0;
}

void mfish_hirame_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_ct(fish, play);
    mfish_base_ct(fish, play);
    hirame_wait_init(fish);
    fish->position.y = 58.0f;
    fish->work_f[0] = fish->work_f[1] = 15.0f;
    // Copied once the constructors have set the heading, so the first glide goes straight on
    // unless a wall or another fish turns it.
    fish->target_yaw = fish->angle.y;
}

void mfish_hirame_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    mfish_onefish_mv(fish, play);
    anim_speed(fish) = 1.2f * fish->speed + 0.25f;
    fish->process(fish, play);
    mfish_move_smooth(fish);
    mfish_pos_moveF(fish);
    // Settles back to 55, the lower bound of the clamp below; the fish starts slightly above, at
    // 58.
    add_calc2(&fish->position.y, 55.0f, 0.05f, 0.025f);
    fish->position.y = clamp_f(fish->position.y, 55.0f, 80.0f);
    Museum_Fish_BGCheck(fish);
}

void mfish_hirame_dw(Museum_Fish_Prv_data* fish, Game_play* play) { plain_draw(fish, play, hirame_before_disp); }

void mfish_hari_turn(Museum_Fish_Prv_data* fish) {
    side_wall_turn(fish, {fish->draw_offset.x, fish->draw_offset.z, 5461, kF09_4, false});
    // The heading is eased a second time, after side_wall_turn has already moved it, and this step
    // is the one that feeds the bend.
    fish->yaw_step = add_calc_short_angle2(&fish->angle.y, fish->target_yaw, kF075_4, 682, 22);
    add_calc_short_angle2(&fish->bend, fish->yaw_step, kF08_4, 227, 45);
}

void mfish_hari_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    const s16 r = static_cast<s16>(qrand());
    mfish_onefish_ct(fish, play);
    fish->speed = fish->target_speed = in.speed_min + fqrand() * in.speed_range;
    fish->angle.y = fish->target_yaw = r;
    fish->height_offset = fish->velocity.y = 0.0f;
    fish->draw_offset = {0.0f, 0.0f, 0.0f};
    fish->yaw_step = 0;
    fish->bob_phase = static_cast<s16>(qrand());
    fish->timer = fish->timer_max = new_timer(fish);
    fish->mode = 2;
    fish->avoid_target = fish->repel_target = nullptr;
    fish->speed_aux = 0.08f;
    // These are the wall thresholds that mfish_hari_turn passes by reference, so they have to
    // follow the line that zeroes the whole vector.
    fish->draw_offset.x = fish->draw_offset.z = 15.0f;
    hari_normal_process_init(fish);
    fish->work_f[0] = fish->work_f[1] = 0.0f;
    fish->work_s4 = fish->work_s5 = 0;
}

void mfish_hari_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    mfish_onefish_mv(fish, play);
    fish->process(fish, play);
    // The bobbing phase moves with speed, by up to 3 degrees a call at speed 1, so a fish that
    // stops also stops bobbing.
    fish->work_s1 = static_cast<s16>(fish->work_s1 + static_cast<s32>(fish->speed * 3.0f * fqrand() * 182.04445f));
    fish->height_offset = 5.0f * sin_s(fish->work_s1);
    if ((fish->flags & MFISH_FLAG_TOUCH) != 0) {
        // Starts a puff of roughly 150 to 200 calls, and contact during one does not extend it.
        // work_s4 is set before the new leg because hari_new_leg reads it to choose the short,
        // fast kind.
        if (fish->work_s4 == 0 && puffs_at(fish->avoid_target)) {
            fish->work_s4 = static_cast<s16>(150 + static_cast<s32>(fqrand() * 50.0f));
            hari_normal_process_init(fish);
        }
        add_calc2(&fish->position.y, in.swim_height + fish->height_offset, 0.02f, 0.05f);
    } else {
        add_calc2(&fish->position.y, in.swim_height + fish->height_offset, 0.1f, 0.1f);
    }
    add_calc2(&fish->pushed, 0.0f, 0.25f, 0.05f);
    fish->pushed = min_f(fish->pushed, 1.0f);
    // A body bent over 15 degrees whose yaw step is already smaller is coming out of a turn, so it
    // gets a push to 0.8 or more. Otherwise, once over 80 calls of the leg have gone, it slows to
    // speed_aux: with timer_max 300 that starts below 220. Before that it eases to target_speed,
    // more gently when slowing.
    if (abs_s(fish->bend) > 2730 && abs_s(fish->yaw_step) < abs_s(fish->bend)) {
        add_calc2(&fish->speed, max_f(fish->target_speed, 0.8f), 0.5f, 0.25f);
    } else if (fish->timer < fish->timer_max - 80) {
        add_calc2(&fish->speed, fish->speed_aux, 1.0f - in.speed_keep, 0.0025f);
    } else if (fish->speed > fish->target_speed) {
        add_calc2(&fish->speed, fish->target_speed, 0.1f, 0.01f);
    } else {
        add_calc2(&fish->speed, fish->target_speed, 0.2f, 0.02f);
    }
    anim_speed(fish) = 1.2f * fish->speed + 0.25f;
    fish->velocity.x = sin_s(fish->angle.y) * fish->speed;
    fish->velocity.z = cos_s(fish->angle.y) * fish->speed;
    mfish_get_flow_vec(fish, play);
    fish->position.x += fish->flow.x + fish->velocity.x;
    fish->position.z += fish->flow.z + fish->velocity.z;
    mfish_move_smooth(fish);
    mfish_body_wind_anime_play(fish);
    Museum_Fish_BGCheck(fish);
    // Applied after the tank check so that this floor holds whatever the check did to y.
    fish->position.y = max_f(fish->position.y, 55.0f - in.body_height);
    fish->timer--;
    // Comes last, so a puff started in this call already grows by one step before the draw.
    hari_hari_scale(fish);
}

void mfish_hari_dw(Museum_Fish_Prv_data* fish, Game_play* play) { plain_draw(fish, play, hari_before_disp); }
