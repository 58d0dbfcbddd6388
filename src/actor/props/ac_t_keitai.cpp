// The phone (see ac_t_keitai.h). Its timing runs on the frame control even
// when the model's data is missing or larger than the record's work tables:
// then nothing is drawn, but the holder's take-out and put-away still end.
#include "ac_t_keitai.h"

#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_disc_store.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

cKF_Skeleton_R cKF_bs_r_tol_keitai_1;
PC_DATA_OBJECT(cKF_bs_r_tol_keitai_1);
cKF_Animation_R cKF_ba_r_tol_keitai_1_keitai_on1;
PC_DATA_OBJECT(cKF_ba_r_tol_keitai_1_keitai_on1);
cKF_Animation_R cKF_ba_r_tol_keitai_1_keitai_off1;
PC_DATA_OBJECT(cKF_ba_r_tol_keitai_1_keitai_off1);

f32 aTKT_takeout_scale(f32 f) {
    if (f < 10.0f) return 0.0f;
    if (f > 20.0f) return 1.0f;
    return (f - 10.0f) / 10.0f;
}

f32 aTKT_putaway_scale(f32 f) {
    if (f < 33.0f) return 1.0f;
    if (f > 41.0f) return 0.0f;
    return 1.0f - (f - 33.0f) / 8.0f;
}

namespace {

TKeitai_actor* keitai_of(Prop_actor* p) { return reinterpret_cast<TKeitai_actor*>(p); }

void set_scale(Actor* a, f32 s) { a->scale = {s, s, s}; }

void aTKT_takeout(Prop_actor* p, Game_play*) {
    set_scale(&p->tool.actor, aTKT_takeout_scale(keitai_of(p)->skeleton.frame_ctrl.current));
}
void aTKT_putaway(Prop_actor* p, Game_play*) {
    set_scale(&p->tool.actor, aTKT_putaway_scale(keitai_of(p)->skeleton.frame_ctrl.current));
}
void aTKT_held(Prop_actor* p, Game_play*) {
    TKeitai_actor* k = keitai_of(p);
    set_scale(&p->tool.actor, 1.0f);
    k->skeleton.frame_ctrl.current = k->skeleton.frame_ctrl.end;
}

const Prop_proc kProcs[aTPR_MODE_NUM] = {aTPR_none, aTKT_takeout, aTKT_putaway, aTPR_destruct, aTKT_held};

struct Row {
    cKF_Animation_R* animation;
    f32 start, end;
};
const Row kRows[aTPR_MODE_NUM] = {
    {&cKF_ba_r_tol_keitai_1_keitai_on1, 1.0f, 1.0f},   {&cKF_ba_r_tol_keitai_1_keitai_on1, 1.0f, 68.0f},
    {&cKF_ba_r_tol_keitai_1_keitai_off1, 1.0f, 61.0f}, {&cKF_ba_r_tol_keitai_1_keitai_off1, 1.0f, 61.0f},
    {&cKF_ba_r_tol_keitai_1_keitai_on1, 1.0f, 68.0f},
};

bool setup(Prop_actor* p, s32 mode, Game_play*) {
    if (!aTPR_setupAction(p, kProcs, mode, false)) return false;
    const Row& r = kRows[mode];
    cKF_SkeletonInfo_R* s = &keitai_of(p)->skeleton;
    cKF_SkeletonInfo_R_init(s, s->skeleton, r.animation, r.start, r.end, r.start, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
    // An animation shorter than the row (none read from the disc) must not
    // wrap the frame before the row's end.
    if (s->frame_ctrl.duration < r.end) s->frame_ctrl.duration = r.end;
    return true;
}

// Built only when it fits (the work tables hold the root and three joints).
bool skeleton_usable(const cKF_SkeletonInfo_R* s) { return s->skeleton != nullptr; }
bool animation_usable(const cKF_SkeletonInfo_R* s) {
    return s->animation != nullptr && s->animation->flag_table != nullptr &&
           s->animation->const_value_table != nullptr;
}

void aTKT_actor_ct(Actor* actor, Game_play* play) {
    TKeitai_actor* k = reinterpret_cast<TKeitai_actor*>(actor);
    // A skeleton that does not fit the prop's work tables and matrices (its
    // drawn joints) is refused: the prop is then unseen.
    const bool fits =
        disc_keyframe_fits(&cKF_bs_r_tol_keitai_1, nullptr, aTKT_JOINT_WORK_NUM, aTKT_JOINT_WORK_NUM, "mobile phone");
    cKF_SkeletonInfo_R_ct(&k->skeleton, fits ? &cKF_bs_r_tol_keitai_1 : nullptr, &cKF_ba_r_tol_keitai_1_keitai_on1,
                          &k->joint_work[0].x, &k->morph_work[0].x);
    k->object_data = &cKF_bs_r_tol_keitai_1;
    setup(&k->prop, aTPR_MODE_TAKEOUT, play);
}

void aTKT_actor_dt(Actor* actor, Game_play*) {
    cKF_SkeletonInfo_R_dt(&reinterpret_cast<TKeitai_actor*>(actor)->skeleton);
}

void aTKT_actor_move(Actor* actor, Game_play* play) {
    TKeitai_actor* k = reinterpret_cast<TKeitai_actor*>(actor);
    if (k->prop.tool.request_mode != k->prop.mode) setup(&k->prop, k->prop.tool.request_mode, play);
    if (skeleton_usable(&k->skeleton) && animation_usable(&k->skeleton)) {
        cKF_SkeletonInfo_R_play(&k->skeleton);
    } else {
        cKF_FrameControl_play(&k->skeleton.frame_ctrl);
    }
    if (k->prop.process != nullptr) k->prop.process(&k->prop, play);
}

void aTKT_actor_draw(Actor* actor, Game_play* play) {
    TKeitai_actor* k = reinterpret_cast<TKeitai_actor*>(actor);
    if (!skeleton_usable(&k->skeleton)) return;
    Graph* graph = play->game.graph;
    const u32 joints = k->skeleton.skeleton->num_dl_joints;
    // A matrix is four display-list records long.
    TarnMtx* mtx = reinterpret_cast<TarnMtx*>(gfx_buf_tail(gfx_buf_opaque(graph), joints * 4u));
    if (mtx == nullptr && joints != 0) return;
    aTPR_draw_matrix(&k->prop.tool);
    _texture_z_light_fog_prim_npc(graph);
    Matrix_scale(actor->scale.x, actor->scale.y, actor->scale.z, 1);
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    gfx_buf_append(gfx_buf_opaque(graph), 0xDA380003u, gfx_addr(m));
    cKF_Si3_draw_R_SV(&play->game, &k->skeleton, mtx, nullptr, nullptr, nullptr);
}

}  // namespace

Actor_profile actor_profile_20 = {
    20, ACTOR_PART_BG, 0, 0x30, 0, 45, {}, sizeof(TKeitai_actor),
    aTKT_actor_ct, aTKT_actor_dt, aTKT_actor_move, aTKT_actor_draw, nullptr,
};
