// The locomotive: it copies the train's state from Train_data, turns its
// wheels, puffs smoke and steam, drags the tender on its coupling, carries
// the engineer and goes (with the car) when the train leaves the area.
#include "ac_train.h"
#include "actor/structures/ac_structure_data.h"

#include "actors/m_clip.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "ac_structure.h"
#include "m_train_control.h"
#include "pc_data_objects.h"
#include "services/m_lib.h"
#include "villagers/m_npc.h"

#include <cmath>

s32 mFI_SetFG_common(u16 item, xyz_t position, s32 flag);

Actor_profile actor_profile_72 = {aTR0_PROFILE_ID, ACTOR_PART_ITEM,  0,
                                  0x20000810,      mTRC_LOCO_ITEM,   3,
                                  {},              sizeof(Structure_actor),
                                  aTR0_actor_ct,   aTR0_actor_dt,    aTR0_actor_move,
                                  aTR0_actor_draw, nullptr};
extern Actor_profile Train0_Profile __attribute__((alias("actor_profile_72")));

// The locomotive's skeleton, wheel animation and tender model come with the
// game data; until they are in, the skeleton wears the plain shape's joint
// table, which the data writes over with its own, and has no joints, and the
// tender's list only ends (a longer list the data leads elsewhere).
cKF_Skeleton_R cKF_bs_r_obj_train1_1 = {0, 0, aSTR_shape_joints[aSTR_SHAPE_TRAIN]};
cKF_Animation_R cKF_ba_r_obj_train1_1;
alignas(16) Gfx obj_train1_2_model[64] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(cKF_bs_r_obj_train1_1);
PC_DATA_OBJECT(cKF_ba_r_obj_train1_1);
PC_DATA_OBJECT(obj_train1_2_model);

namespace {

constexpr f32 kStill = 0.008f;
constexpr s32 kLocoPalette = 57;
constexpr u32 kTenderTlut = 0xF0800000u | (15u << 16) | 16u;
const xyz_t kSmokeOffset = {36.0f, 110.0f, 0.0f};
const xyz_t kSteamOffset[2] = {{15.0f, 21.0f, 42.0f}, {22.0f, 21.0f, 42.0f}};
const s16 kSteamAngle[2] = {-12288, 1024};
const xyz_t kEngineerOffset = {-40.0f, 47.0f, 20.0f};

Structure_actor* as_structure(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

void make_effect(Game_play* play, s32 kind, const Actor* loco, const xyz_t& offset, s16 angle) {
    auto* clip = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (clip == nullptr || clip->effect_make_proc == nullptr) return;
    const xyz_t& p = loco->world.position;
    const xyz_t at = {p.x + offset.x, p.y + offset.y, p.z + offset.z};
    clip->effect_make_proc(kind, at, 1, angle, &play->game, loco->fg_name, 0, 0);
}

void smoke_and_steam(Structure_actor* loco, Game_play* play) {
    const f32 speed = loco->actor.speed;
    if (std::fabs(speed) < kStill) return;
    const bool title = mEv_CheckTitleDemo() > 0;
    s32 countdown = (s32)(intptr_t)loco->pvalue0;
    if (countdown > 0) {
        countdown--;
    } else {
        countdown = speed >= 1.0f ? (s32)(12.0f / speed) : 12;
        if (!title) make_effect(play, aTR_SMOKE_EFFECT, &loco->actor, kSmokeOffset, 0);
    }
    loco->pvalue0 = (void*)(intptr_t)countdown;
    if (loco->keyframe_result == 1 && !title) {
        const s32 frame = loco->keyframe_frame;
        if (frame >= 2 && frame <= 5) make_effect(play, aTR_STEAM_EFFECT, &loco->actor, kSteamOffset[0], kSteamAngle[0]);
        if (frame >= 13 && frame <= 16) make_effect(play, aTR_STEAM_EFFECT, &loco->actor, kSteamOffset[1], kSteamAngle[1]);
    }
}

void engineer(Structure_actor* loco, Game_play* play) {
    Actor* driver = static_cast<Actor*>(loco->pvalue1);
    if (driver == nullptr) {
        auto* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
        if (clip == nullptr || clip->setupActor_proc == nullptr) return;
        if (clip->setupActor_proc(play, aTR0_ENGINEER, -1, -1, -1, -1, -1, 0, 0) == 1) {
            loco->pvalue1 = Actor_info_fgName_search(&play->actor_info, aTR0_ENGINEER, ACTOR_PART_NPC);
        }
        return;
    }
    const xyz_t& p = loco->actor.world.position;
    driver->world.position = xyz_t{p.x + kEngineerOffset.x, p.y + kEngineerOffset.y, p.z + kEngineerOffset.z};
}

bool out_of_area(Structure_actor* loco, Game_play* play) {
    s32 bx = 0, bz = 0;
    mFI_Wpos2BlockNum(&bx, &bz, loco->actor.world.position);
    const s32 dx = bx - (s32)play->block_table.block_x;
    return dx > 1 || dx < -1 || bz != (s32)play->block_table.block_z || loco->action == mTRC_STATE_NONE;
}

}  // namespace

void aTR_coupling(f32* x, f32* speed, f32 front_x, f32 front_speed) {
    const f32 predicted = *x + 0.5f * *speed;
    const f32 target = front_x - aTR_COUPLING_DISTANCE;
    const f32 gap = predicted - target;
    if (gap > aTR_COUPLING_SLACK) {
        // Run into the front one: take its speed, or bounce back a little.
        *speed = std::fabs(front_speed) < kStill ? -0.23f : front_speed;
        *x = target + aTR_COUPLING_SLACK;
    } else if (gap <= 0.0f) {
        // Left behind: the coupling pulls.
        if (std::fabs(*speed) < kStill) *speed = front_speed + 0.8f;
        else if (*speed < front_speed) *speed = front_speed + 0.5f * (front_speed - *speed);
        else *speed = front_speed;
        *x = target;
    } else {
        chase_f(speed, 0.0f, 0.0025f);
        *x = predicted;
    }
}

void aTR0_actor_ct(Actor* actor, Game_play*) {
    Structure_actor* s = as_structure(actor);
    // A skeleton that does not fit the structure's work tables is refused;
    // one of no joints draws nothing and is kept: its wheels' frames run.
    cKF_Skeleton_R* skeleton = cKF_bs_r_obj_train1_1.num_joints == 0
                                   ? &cKF_bs_r_obj_train1_1
                                   : aSTR_disc_skeleton(&cKF_bs_r_obj_train1_1, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, &cKF_ba_r_obj_train1_1, &s->work[0].x, &s->morph[0].x);
    cKF_SkeletonInfo_R_init(&s->keyframe, skeleton, &cKF_ba_r_obj_train1_1, 1.0f, 25.0f, 1.0f, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_REPEAT, nullptr);
    cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    actor->cull_width = 600.0f;
    actor->world.angle.y = 0x4000;
    actor->shape_info.rot.y = 0x4000;
    // The train's present state from the start: the car (made after the
    // locomotive, so moved before it) then sees on its first move whether
    // its doors are in the middle of moving and shows their end silently.
    s->action = common_data.train_data.state;
    s->fvalue0 = actor->world.position.x - aTR_COUPLING_DISTANCE;
}

void aTR0_actor_dt(Actor* actor, Game_play*) {
    Structure_actor* s = as_structure(actor);
    mFI_SetFG_common(0, actor->home.position, 0);
    if (s->pvalue1 != nullptr) {
        Actor_delete(static_cast<Actor*>(s->pvalue1));
        s->pvalue1 = nullptr;
    }
    // Destroyed with its car: the car holds no pointer to it any longer.
    if (actor->child != nullptr && actor->child->parent == actor) actor->child->parent = nullptr;
    common_data.train_data.cleared_byte = 0;
    cKF_SkeletonInfo_R_dt(&s->keyframe);
}

void aTR0_actor_move(Actor* actor, Game_play* play) {
    Structure_actor* s = as_structure(actor);
    const s32 whole = (s32)s->keyframe.frame_ctrl.current;
    cKF_SkeletonInfo_R_play(&s->keyframe);
    if (whole != s->keyframe_frame) {
        s->keyframe_frame = whole;
        s->keyframe_result = 1;
    } else {
        s->keyframe_result = 0;
    }

    const Train_data& t = common_data.train_data;
    s->action = t.state;
    actor->world.position.x = t.pos.x;
    actor->world.position.z = t.pos.z;
    actor->speed = t.speed;

    smoke_and_steam(s, play);

    if (mEv_CheckTitleDemo() == 1) {
        s->fvalue0 = actor->world.position.x - aTR_COUPLING_DISTANCE;
    } else {
        aTR_coupling(&s->fvalue0, &s->fvalue1, actor->world.position.x, actor->speed);
    }

    engineer(s, play);

    const f32 wheel = actor->speed / 40.0f * 10.0f;
    s->keyframe.frame_ctrl.speed = wheel > 0.5f ? 0.5f : wheel;

    if (out_of_area(s, play)) {
        if (s->pvalue1 != nullptr) {
            Actor_delete(static_cast<Actor*>(s->pvalue1));
            s->pvalue1 = nullptr;
        }
        if (actor->child != nullptr) Actor_delete(actor->child);
        Actor_delete(actor);
    }
}

void aTR0_actor_draw(Actor* actor, Game_play* play) {
    Structure_actor* s = as_structure(actor);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment(kLocoPalette) : nullptr;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    Matrix_push();
    Matrix_translate(s->fvalue0, actor->world.position.y, actor->world.position.z, 0);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m != nullptr) {
        gfx_buf_append(opa, 0xDA380003u, gfx_addr(m));
        if (palette != nullptr) {
            gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
            // The tender's colours: the palette as the look-up table of
            // slot 15, sixteen colours.
            gfx_buf_append(opa, kTenderTlut, gfx_addr(palette));
        }
        gfx_buf_append(opa, 0xDE000000u, gfx_addr(obj_train1_2_model));
    }
    Matrix_pull();
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, nullptr, nullptr, nullptr);
}
