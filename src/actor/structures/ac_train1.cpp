// The passenger car: it follows the tender on its coupling, opens and closes
// its doors with the train's state (and marks the platform doorway for the
// player), and pins the player inside while riding in or boarding.
#include "ac_train.h"
#include "actor/structures/ac_structure_data.h"
#include "actor/controls/ac_arrival.h"

#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "m_train_control.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "sound/s_audio.h"

s32 mFI_SetFG_common(u16 item, xyz_t position, s32 flag);
Actor* get_player_actor_withoutCheck(Game_play* play);

Actor_profile actor_profile_73 = {aTR1_PROFILE_ID, ACTOR_PART_ITEM,  0,
                                  0x20000810,      mTRC_CAR_ITEM,    3,
                                  {},              sizeof(Structure_actor),
                                  aTR1_actor_ct,   aTR1_actor_dt,    aTR1_actor_move,
                                  aTR1_actor_draw, nullptr};
extern Actor_profile Train1_Profile __attribute__((alias("actor_profile_73")));

// The car's skeleton and door animations come with the game data; until
// then the skeleton wears the plain shape's joint table, which the data
// writes over with its own.
cKF_Skeleton_R cKF_bs_r_obj_train1_3 = {0, 0, aSTR_shape_joints[aSTR_SHAPE_TRAIN_CAR]};
cKF_Animation_R cKF_ba_r_obj_train1_3_open;
cKF_Animation_R cKF_ba_r_obj_train1_3_close;
PC_DATA_OBJECT(cKF_bs_r_obj_train1_3);
PC_DATA_OBJECT(cKF_ba_r_obj_train1_3_open);
PC_DATA_OBJECT(cKF_ba_r_obj_train1_3_close);

namespace {

constexpr s32 kCarPalette = 58;
constexpr u8 kForcePosition = 0x02 | 0x04 | 0x08;
constexpr u8 kForceFacing = 0x20;

struct DoorRow {
    cKF_Animation_R* anime;
    f32 speed;
    f32 end;
};

// By train state: the doors hold frame 1 (shut for the opening animation,
// open for the closing one) except while they move in states 4 and 6.
DoorRow door_row(s32 state) {
    switch (state) {
        case mTRC_STATE_STOPPED:
            return {&cKF_ba_r_obj_train1_3_open, 0.5f, 24.0f};
        case mTRC_STATE_STANDING:
            return {&cKF_ba_r_obj_train1_3_close, 0.0f, 32.0f};
        case mTRC_STATE_DOORS_CLOSE:
            return {&cKF_ba_r_obj_train1_3_close, 0.5f, 32.0f};
        default:
            return {&cKF_ba_r_obj_train1_3_open, 0.0f, 24.0f};
    }
}

Structure_actor* as_structure(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

void force_player_default(Game_play* play, const xyz_t* pos, s16 angle_y, u8 flags) {
    Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return;
    const s_xyz angle = {0, angle_y, 0};
    Player_actor_Set_force_position_angle(reinterpret_cast<Player_actor*>(player), pos, &angle, flags);
}

}  // namespace

void (*aTR1_force_player)(Game_play* play, const xyz_t* pos, s16 angle_y, u8 flags) = force_player_default;

void aTR1_chg_station_attr(s32 state) {
    if (mEv_CheckFirstIntro()) return;
    const xyz_t doorway = {aTR_DOORWAY_X, 0.0f, aTR_DOORWAY_Z};
    if (state == mTRC_STATE_STANDING) mCoBG_SetAttribute(doorway, 7);
    else if (state == mTRC_STATE_DOORS_CLOSE) mCoBG_SetAttribute(doorway, 32);
}

void aTR1_setupAction(Structure_actor* car, s32 state) {
    const DoorRow row = door_row(state);
    car->action = state;
    f32 current = 1.0f;
    if (state == mTRC_STATE_STOPPED || state == mTRC_STATE_DOORS_CLOSE) {
        if (mEv_CheckTitleDemo() <= 0 && car->fvalue0 != 1.0f) {
            if (aSTR_sound_trg != nullptr) aSTR_sound_trg(aTR_DOOR_SE, &car->actor.world.position);
        } else {
            // Made mid-movement (or in a title demo): show the end pose, silently.
            current = row.end;
        }
    }
    cKF_SkeletonInfo_R_init(&car->keyframe, car->keyframe.skeleton, row.anime, 1.0f, row.end, current, row.speed, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
    aTR1_chg_station_attr(state);
}

void aTR1_actor_ct(Actor* actor, Game_play*) {
    Structure_actor* s = as_structure(actor);
    // A skeleton that does not fit the structure's work tables is refused;
    // one of no joints draws nothing and is kept: its door's frames run.
    cKF_Skeleton_R* skeleton = cKF_bs_r_obj_train1_3.num_joints == 0
                                   ? &cKF_bs_r_obj_train1_3
                                   : aSTR_disc_skeleton(&cKF_bs_r_obj_train1_3, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, &cKF_ba_r_obj_train1_3_open, &s->work[0].x, &s->morph[0].x);
    s->fvalue0 = 1.0f;
    aTR1_setupAction(s, mTRC_STATE_STANDING);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    actor->world.angle.y = 0x4000;
    actor->shape_info.rot.y = 0x4000;
}

void aTR1_actor_dt(Actor* actor, Game_play*) {
    mFI_SetFG_common(0, actor->home.position, 0);
    if (actor->parent != nullptr && actor->parent->child == actor) actor->parent->child = nullptr;
    cKF_SkeletonInfo_R_dt(&as_structure(actor)->keyframe);
}

void aTR1_actor_move(Actor* actor, Game_play* play) {
    Structure_actor* s = as_structure(actor);
    Structure_actor* loco = actor->parent != nullptr ? as_structure(actor->parent) : nullptr;
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    if (!(mEv_CheckTitleDemo() > 0) && loco != nullptr) {
        aTR_coupling(&actor->world.position.x, &actor->speed, loco->fvalue0, loco->fvalue1);
    }
    const xyz_t& p = actor->world.position;
    if (s->ivalue2 == 1) {
        const xyz_t at = {p.x + 60.0f, p.y + 20.0f, p.z + 20.0f};
        if (aTR1_force_player != nullptr) aTR1_force_player(play, &at, 0, kForcePosition | kForceFacing);
    } else if (s->pvalue0 == (void*)1) {
        const xyz_t at = {p.x + 2.0f, p.y + 16.0f, p.z + 20.0f};
        if (aTR1_force_player != nullptr) aTR1_force_player(play, &at, 0, kForcePosition);
    }
    if (loco != nullptr && loco->action != s->action) aTR1_setupAction(s, loco->action);
    s->fvalue0 = 0.0f;
}

void aTR1_actor_draw(Actor* actor, Game_play* play) {
    Structure_actor* s = as_structure(actor);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment(kCarPalette) : nullptr;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, nullptr, nullptr, nullptr);
}

s32 aTRC_car_action(Actor* car) { return car != nullptr ? as_structure(car)->action : -1; }

void aTRC_car_set_ride_in(Actor* car, s32 flag) {
    if (car != nullptr) as_structure(car)->ivalue2 = flag;
}
