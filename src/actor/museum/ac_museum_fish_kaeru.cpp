// The frog of tank 1 (fish 33) and the lily pads it sits on: the frog plays
// an idle animation and now and then a croak with a sound; each croak sets
// off ripples and bobbing that run from pad to pad. Without the frog the
// room plays and draws the pads alone, still.
#include "ac_museum_fish.h"
#include "graphics/m_disc_store.h"
#include "ac_museum_fish_util.h"

#include "actors/m_clip.h"
#include "effect/ef_effect_control.h"
#include "graphics/sys_matrix.h"
#include "sound/s_audio.h"
#include "pc_main.h"

using namespace mfish_util;

const xyz_t hasu_pos = {420.0f, 0.0f, 220.0f};

namespace {

// Passed unchanged to sAdo_OngenTrgStart, with the frog's position as the place the croak comes
// from.
constexpr u16 kCroakSound = 119;
// The pads' joints in the order of their amplitudes and phases.
constexpr s32 kPadJoint[3] = {7, 4, 9};

// The null tests come first because both fit checks are handed these pointers. The animation is
// looked at only once the skeleton has passed.
bool hasu_fits(const cKF_Skeleton_R* s, const cKF_Animation_R* a) {
    if (s == nullptr || a == nullptr || s->joint_table == nullptr || a->flag_table == nullptr) return false;
    return disc_skeleton_fits(s, MFISH_HASU_JOINTS + 1, MFISH_JOINT_MAX) && mfish_hasu_anime_fits(s, a);
}

void hasu_build(Museum_Fish_Lily_pad* hasu) {
    // Cleared before the fit check, so that pads which don't fit still hold defined values:
    // mfish_kaeru_mv goes on easing and advancing them whether or not the pads are ready.
    hasu->pad_amp[0] = hasu->pad_amp[1] = hasu->pad_amp[2] = 0.0f;
    hasu->pad_phase[0] = hasu->pad_phase[1] = hasu->pad_phase[2] = 0;
    // This flag is what hasu_draw and mfish_hasu_mv test, so a skeleton_info that was never set up
    // is neither played nor drawn.
    hasu->ready = hasu_fits(&cKF_bs_r_obj_museum5_hasu, &cKF_ba_r_obj_museum5_hasu);
    if (!hasu->ready) return;
    cKF_SkeletonInfo_R_ct(&hasu->skeleton_info, &cKF_bs_r_obj_museum5_hasu, &cKF_ba_r_obj_museum5_hasu,
                          &hasu->joint[0].x, &hasu->morph[0].x);
    cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(&hasu->skeleton_info, &cKF_ba_r_obj_museum5_hasu,
                                                            nullptr, 0.5f, 0.0f);
}

TarnMtx* hasu_bank(Museum_Fish_Lily_pad* hasu, Game_play* play) {
    // Two sets of joint matrices take turns by frame parity, odd frames using 0 and even frames 1,
    // so that a frame doesn't overwrite the set the frame before it filled.
    return hasu->mtx[(play->frame_counter & 1) != 0 ? 0 : 1];
}

void hasu_draw(Museum_Fish_Lily_pad* hasu, Game_play* play, cKF_joint_before_proc before, cKF_joint_after_proc after,
               void* arg) {
    if (!hasu->ready) return;
    Matrix_translate(hasu_pos.x, hasu_pos.y, hasu_pos.z, 0);
    // 0x8000 is half of the 0x10000 units in a full circle, so the pads are drawn turned by 180
    // degrees.
    Matrix_RotateY(static_cast<s16>(0x8000), 1);
    Matrix_scale(0.01f, 0.01f, 0.01f, 1);
    if (!mfish_load_matrix(play)) return;
    cKF_Si3_draw_R_SV(&play->game, &hasu->skeleton_info, hasu_bank(hasu, play), before, after, arg);
}

// Runs for each joint as the pads are drawn and shifts the three pad joints along z by amplitude
// times sine. An amplitude of 30 at phase 0x4000 gives +30, at phase 0 nothing. The arg must be a
// fish whose lily_pad is set, which mfish_kaeru_dw checks.
int hasu_before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t* t) {
    const Museum_Fish_Lily_pad* hasu = static_cast<const Museum_Fish_Prv_data*>(arg)->lily_pad;
    for (s32 i = 0; i < 3; i++) {
        if (joint == kPadJoint[i]) t->z += hasu->pad_amp[i] * sin_s(hasu->pad_phase[i]);
    }
    return 1;
}

// Seats the frog on joint 9. Position takes x and z from the matrix as it stands after that joint,
// while y is worked out anew from the same amplitude and phase that move the joint (index 2), so
// frog and pad rise and sink together around 116.
void hasu_after_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != 9) return;
    auto* frog = static_cast<Museum_Fish_Prv_data*>(arg);
    const Museum_Fish_Lily_pad* hasu = frog->lily_pad;
    Matrix_Position_Zero(&frog->position);
    frog->position.y = 116.0f + hasu->pad_amp[2] * frog->init.scale * sin_s(hasu->pad_phase[2]);
}

void ripple(Game_play* play, f32 dx, f32 dz, s16 arg_b) {
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    // Without the effect clip the ripple is dropped, and the counters and the bobbing carry on.
    if (clip == nullptr || clip->effect_make_proc == nullptr) return;
    clip->effect_make_proc(69, {hasu_pos.x + dx, 115.0f, hasu_pos.z + dz}, 2, 0, &play->game, 0xFFFF, 6, arg_b);
}

void kick(Museum_Fish_Lily_pad* hasu, s32 i) {
    // The sine is zero at phase 0x8000, so the pad starts from its rest place without a jump and
    // swings to the negative side first as the phase grows.
    hasu->pad_amp[i] = 30.0f;
    hasu->pad_phase[i] = static_cast<s16>(0x8000);
}

}  // namespace

void mfish_hasu_ct(Museum_Fish_Lily_pad* hasu) { hasu_build(hasu); }

void mfish_hasu_mv(Museum_Fish_Lily_pad* hasu, Game_play*) {
    if (hasu->ready) cKF_SkeletonInfo_R_play(&hasu->skeleton_info);
}

// With no callbacks the joints keep their animated places, so the null arg is never read.
void mfish_hasu_dw(Museum_Fish_Lily_pad* hasu, Game_play* play) { hasu_draw(hasu, play, nullptr, nullptr, nullptr); }

void mfish_kaeru_ct(Museum_Fish_Prv_data* fish, Game_play* play) {
    Museum_Fish_Keyframe* kf = &fish->keyframe;
    kf->animation_data2 = &cKF_ba_r_act_mus_kaeru_a1_big;
    // A croak whose keys would not fit plays the idle animation instead.
    if (kf->skeleton_data != nullptr && !mfish_shape_fits(kf->skeleton_data, kf->animation_data2)) {
        // The switching in mfish_kaeru_mv goes by work_s3 and not by the animation, so the sound
        // and the ripples still come.
        kf->animation_data2 = kf->animation_data;
    }
    build_skeleton(fish, 0.5f);
    if (fish->lily_pad != nullptr) hasu_build(fish->lily_pad);
    (void)play;
    fish->position = {453.9f, 116.0f, 250.4f};
    fish->draw_offset = {-1.5f, 0.0f, -2.0f};
    fish->timer = 0;
    // For the frog these three fields are no angles but the ripple counters of joints 9, 7 and 4,
    // in that order. 0 means stopped, and 1 starts a run.
    fish->target_pitch = fish->work_s0 = fish->target_yaw = 0;
    fish->angle = {0, 0x6000, 0};
    fish->work_s3 = 0;
    // Gives 1 to 8 for an fqrand() from 0 up to but not including 1: the number of loop starts
    // until the frog changes between idle and croak.
    fish->count = static_cast<s16>(static_cast<s32>(1.0f + 8.0f * fqrand()));
    fish->mode = 4;
    fish->process = nullptr;
}

void mfish_kaeru_mv(Museum_Fish_Prv_data* fish, Game_play* play) {
    Museum_Fish_Keyframe* kf = &fish->keyframe;
    Museum_Fish_Lily_pad* hasu = fish->lily_pad;
    const bool frog_plays = kf_ready(kf);
    if (frog_plays) cKF_SkeletonInfo_R_play(&kf->skeleton_info);
    if (hasu != nullptr) {
        mfish_hasu_mv(hasu, play);
        for (s32 i = 0; i < 3; i++) {
            // 910 units are about 5 degrees, so a pad swings through one cycle in 72 frames. The
            // cast lets the phase wrap.
            hasu->pad_phase[i] = static_cast<s16>(hasu->pad_phase[i] + 910);
            add_calc0(&hasu->pad_amp[i], 0.2f, 0.5f);
        }
    }
    const cKF_FrameControl& fc = kf->skeleton_info.frame_ctrl;
    // True when the animation is back at its start frame, once per loop, since the 0.5 step is far
    // larger than the tolerance. If the frog isn't ready, the frame control isn't read.
    if (frog_plays && fabs_f(fc.current - fc.start) < 0.008f) {
        fish->count--;
        if (fish->count < 1) {
            // 0 is the idle animation and 1 the croak.
            fish->work_s3 = fish->work_s3 == 1 ? 0 : 1;
            fish->count = static_cast<s16>(static_cast<s32>(1.0f + 8.0f * fqrand()));
            cKF_Animation_R* next = fish->work_s3 == 1 ? kf->animation_data2 : kf->animation_data;
            cKF_SkeletonInfo_R_init_standard_repeat_speedsetandmorph(&kf->skeleton_info, next, nullptr, 0.5f, 0.0f);
        }
        // Stands outside the count test, so a croak that lasts several loops sounds and restarts
        // the first counter at each of them.
        if (fish->work_s3 == 1) {
            sAdo_OngenTrgStart(kCroakSound, &fish->position);
            fish->target_pitch = 1;
            pc_log("[PC] aquarium: croak\n");
        }
    }
    // The counters run first, third, second: a counter started by another
    // this frame counts up in the same frame only if it runs after it.
    if (fish->target_pitch > 0) {
        fish->target_pitch++;
        if (fish->target_pitch == 15 || fish->target_pitch == 25) {
            if (fish->target_pitch == 15) {
                if (hasu != nullptr) kick(hasu, 2);
                if (fqrand() < 0.6f) fish->work_s0 = 1;
            } else {
                fish->target_pitch = 0;
            }
            ripple(play, -33.6f, -30.6f, 60);
            pc_log("[PC] aquarium: ripple pad 9\n");
        }
    }
    if (fish->target_yaw > 0) {
        fish->target_yaw++;
        if (fish->target_yaw == 13 || fish->target_yaw == 23) {
            if (fish->target_yaw == 13) {
                if (hasu != nullptr) kick(hasu, 1);
            } else {
                fish->target_yaw = 0;
            }
            ripple(play, -3.3f, -17.7f, 35);
            pc_log("[PC] aquarium: ripple pad 4\n");
        }
    }
    if (fish->work_s0 > 0) {
        fish->work_s0++;
        if (fish->work_s0 == 23 || fish->work_s0 == 33) {
            if (fish->work_s0 == 23) {
                if (hasu != nullptr) kick(hasu, 0);
                if (fqrand() < 0.6f) fish->target_yaw = 1;
            } else {
                fish->work_s0 = 0;
            }
            ripple(play, -8.7f, -36.3f, 10);
            pc_log("[PC] aquarium: ripple pad 7\n");
        }
    }
}

void mfish_kaeru_dw(Museum_Fish_Prv_data* fish, Game_play* play) {
    const Museum_Fish_Init_data& in = fish->init;
    // The pads must be drawn first: hasu_after_disp writes the position the frog is drawn at
    // below. With no pads, or pads that aren't ready, the frog keeps the position from
    // mfish_kaeru_ct.
    if (fish->lily_pad != nullptr) hasu_draw(fish->lily_pad, play, hasu_before_disp, hasu_after_disp, fish);
    Matrix_translate(fish->position.x + fish->draw_offset.x, fish->position.y, fish->position.z + fish->draw_offset.z,
                     0);
    Matrix_rotateXYZ(fish->angle.x, fish->angle.y, fish->angle.z, 1);
    Matrix_translate(0.0f, 0.0f, in.center_offset, 1);
    Matrix_scale(in.scale, in.scale, in.scale, 1);
    mfish_skeleton_draw(fish, play, nullptr);
}
