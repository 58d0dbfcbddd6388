// The train car's sliding door (see ac_train_door.h).
#include "actor/structures/ac_train_door.h"

#include "actor/structures/ac_structure_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "pc_data_objects.h"
#include "sound/s_audio.h"

// The door's skeleton and animation come with the game data; until they are
// in, the skeleton has no joints and nothing is drawn.
aSTR_DISC_SKELETON(cKF_bs_r_obj_romtrain_door);
aSTR_DISC_ANIME(cKF_ba_r_obj_romtrain_door);

// A null pointer here mutes the door, since aTRD_set_door_SE tests it before each call.
void (*aTRD_sound_trg)(u16 se, const xyz_t* pos) = sAdo_OngenTrgStart;

namespace {

// Paired by index with se_no: passing frame 2 plays 1042 and passing frame 27 plays 1043, so both
// tables must keep the same order and length.
const f32 chk_pat[2] = {2.0f, 27.0f};
const u16 se_no[2] = {1042, 1043};

// Needs the frame control as the play step has just left it. The return ends the scan at the first
// frame passed, so one call starts at most one sound.
void aTRD_set_door_SE(Train_door_actor* d) {
    for (s32 i = 0; i < 2; i++) {
        if (cKF_FrameControl_passCheck_now(&d->keyframe.frame_ctrl, chk_pat[i])) {
            if (aTRD_sound_trg != nullptr) aTRD_sound_trg(se_no[i], &d->actor.world.position);
            return;
        }
    }
}

void aTRD_actor_ct(Actor* actor, Game_play*) {
    Train_door_actor* d = reinterpret_cast<Train_door_actor*>(actor);
    cKF_Skeleton_R* skeleton = aSTR_disc_skeleton(&cKF_bs_r_obj_romtrain_door, aTRD_JOINT_NUM);
    cKF_SkeletonInfo_R_ct(&d->keyframe, skeleton, &cKF_ba_r_obj_romtrain_door, &d->work[0].x, &d->morph[0].x);
    // The range is frame 1 to aTRD_LAST_FRAME in stop mode, so a request gives a single pass and
    // not a loop.
    cKF_SkeletonInfo_R_init(&d->keyframe, skeleton, &cKF_ba_r_obj_romtrain_door, 1.0f, aTRD_LAST_FRAME, 1.0f, 0.0f,
                            0.0f, cKF_FRAMECONTROL_STOP, nullptr);
    d->keyframe.morph_counter = 0.0f;
    cKF_SkeletonInfo_R_play(&d->keyframe);
    d->open_request = 0;
}

void aTRD_actor_dt(Actor* actor, Game_play*) {
    cKF_SkeletonInfo_R_dt(&reinterpret_cast<Train_door_actor*>(actor)->keyframe);
}

void aTRD_actor_move(Actor* actor, Game_play*) {
    Train_door_actor* d = reinterpret_cast<Train_door_actor*>(actor);
    cKF_FrameControl& fc = d->keyframe.frame_ctrl;
    // The request is consumed here. One that comes while the door is already running only sets the
    // same speed again and does not restart the animation.
    if (d->open_request == 1) {
        d->open_request = 0;
        fc.speed = 0.5f;
    }
    if (cKF_SkeletonInfo_R_play(&d->keyframe) == 1) {
        // Opened and shut again: back to the first frame to wait.
        fc.current = fc.start;
        // Without this the rewound animation would set off again on the next move; the door now
        // waits for another open_request.
        fc.speed = 0.0f;
    }
    aTRD_set_door_SE(d);
}

void aTRD_actor_draw(Actor* actor, Game_play* play) {
    Train_door_actor* d = reinterpret_cast<Train_door_actor*>(actor);
    cKF_Skeleton_R* skeleton = d->keyframe.skeleton;
    if (skeleton == nullptr || skeleton->num_joints == 0) return;
    Graph* g = play->game.graph;
    // One matrix for each joint that has a display list, and room for at least one so that the
    // size asked for is not zero.
    auto* matrices = static_cast<TarnMtx*>(THA_GA_alloc16(
        gfx_buf_opaque(g), sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim(g);
    _texture_z_light_fog_prim_xlu(g);
    cKF_Si3_draw_R_SV(&play->game, &d->keyframe, matrices, nullptr, nullptr, d);
}

}  // namespace

Actor_profile actor_profile_19 = {
    aTRD_PROFILE_ID, ACTOR_PART_BG, 0, 0x30, aTRD_ITEM, 11, {}, sizeof(Train_door_actor),
    aTRD_actor_ct, aTRD_actor_dt, aTRD_actor_move, aTRD_actor_draw, nullptr,
};
extern Actor_profile TrainDoor_Profile __attribute__((alias("actor_profile_19")));
