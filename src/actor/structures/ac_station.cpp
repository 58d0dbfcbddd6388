// The station building. It has no door, window lights or raised ground of
// its own; its clock's hands follow the game clock and it publishes
// Station_clip for as long as it stands.
#include "ac_station.h"

#include "ac_station_master_talk.h"
#include "ac_structure_data.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_lights.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"

s32 mFI_SetFG_common(u16 item, xyz_t position, s32 flag);

// The move slot starts with aSTA_actor_init, whose first call does the one-time work and then puts
// aSTA_actor_move in its place.
Actor_profile actor_profile_60 = {aSTA_PROFILE_ID, ACTOR_PART_ITEM, 0,
                                  0x800,           aSTR_STATION_ITEM, 3,
                                  {},              sizeof(Structure_actor),
                                  aSTA_actor_ct,   aSTA_actor_dt,   aSTA_actor_init,
                                  aSTA_actor_draw, nullptr};
// A second name for the same object, not a copy: a change through one is seen through the other.
extern Actor_profile Station_Profile __attribute__((alias("actor_profile_60")));

// The three designs in summer and winter look, and their shadows, come with
// the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_station1);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_station1);
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_station2);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_station2);
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_station3);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_station3);
aSTR_DISC_ANIME(cKF_ba_r_obj_s_station1);
aSTR_DISC_ANIME(cKF_ba_r_obj_w_station1);
aSTR_DISC_ANIME(cKF_ba_r_obj_s_station2);
aSTR_DISC_ANIME(cKF_ba_r_obj_w_station2);
aSTR_DISC_ANIME(cKF_ba_r_obj_s_station3);
aSTR_DISC_ANIME(cKF_ba_r_obj_w_station3);
aSTR_DISC_SHADOW(aSTA_shadow_low_data0, 60.0f);
aSTR_DISC_SHADOW(aSTA_shadow_low_data1, 60.0f);
aSTR_DISC_SHADOW(aSTA_shadow_low_data2, 60.0f);
aSTR_DISC_SHADOW(aSTA_shadow_hi_data0, 60.0f);
aSTR_DISC_SHADOW(aSTA_shadow_hi_data1, 60.0f);
aSTR_DISC_SHADOW(aSTA_shadow_hi_data2, 60.0f);

Station_clip aSTC_clip;

namespace {

// Ordered by design, then summer before winter. The animation table below must keep the same
// order, since one index from model_index picks from both.
cKF_Skeleton_R* const skl[6] = {&cKF_bs_r_obj_s_station1, &cKF_bs_r_obj_w_station1, &cKF_bs_r_obj_s_station2,
                                &cKF_bs_r_obj_w_station2, &cKF_bs_r_obj_s_station3, &cKF_bs_r_obj_w_station3};
cKF_Animation_R* const ani[6] = {&cKF_ba_r_obj_s_station1, &cKF_ba_r_obj_w_station1, &cKF_ba_r_obj_s_station2,
                                 &cKF_ba_r_obj_w_station2, &cKF_ba_r_obj_s_station3, &cKF_ba_r_obj_w_station3};
// Shadows go by design alone, so these tables have three rows where the models have six.
const Structure_shadow_data* const shadow_low[3] = {&aSTA_shadow_low_data0, &aSTA_shadow_low_data1,
                                                    &aSTA_shadow_low_data2};
const Structure_shadow_data* const shadow_hi[3] = {&aSTA_shadow_hi_data0, &aSTA_shadow_hi_data1,
                                                   &aSTA_shadow_hi_data2};

// Added to the world position by the constructor and taken off again by the destructor. The home
// position is not shifted, and the door marker is placed from that one.
constexpr f32 kOffsetX = -20.0f;
constexpr s32 kMinuteJoint = 2;
constexpr s32 kHourJoint = 4;

Structure_actor* as_structure(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
// Season 3 selects the winter look. Type 7 belongs to design group 1, so it gives index 2, or 3 in
// winter; ivalue2 and season must be set first.
s32 model_index(const Structure_actor* s) { return s->ivalue2 * 2 + (s->season == 3 ? 1 : 0); }

// A stored type outside the fifteen looks draws the first one rather than
// reading past the tables.
s32 station_type() {
    const s32 type = Save_Get(station_kind);
    return type < aSTA_TYPE_NUM ? type : 0;
}

void aSTA_wait(Structure_actor*, Game_play*) {}

// Reads the skeleton back out of the keyframe, so the keyframe must have been constructed already.
// The animation starts at frame 0 in stop mode.
void aSTA_setup_action(Structure_actor* s, s32 action) {
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, ani[model_index(s)], 0.0f, 1.0f, 0.0f, 0.0f, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
    s->process = aSTA_wait;
    s->action = action;
}

}  // namespace

// Five types share a design: 0-4 give 0, 5-9 give 1 and 10-14 give 2. A type of 15 or more counts
// as type 0.
s32 aSTA_design_group(s32 type) { return (type < aSTA_TYPE_NUM ? type : 0) / 5; }
// Unlike the design, each type has a palette of its own: type 7 gives 42 + 7 = 49.
s32 aSTA_palette(s32 type) { return aSTA_PALETTE_FIRST + (type < aSTA_TYPE_NUM ? type : 0); }

// Returns 1 when the procedure was switched. A null master or an index outside the table returns 0
// and changes nothing, so the master stays in its current procedure.
s32 aSTC_clip_change_talk_proc(aSTM_talk* master, s32 index) {
    if (master == nullptr || index < 0 || index >= aSTM_PROC_NUM) return 0;
    master->talk_proc = aSTM_proc_table[index];
    return 1;
}

// Fills the function pointer before the slot can point at the clip, and leaves a slot that is
// already taken as it is.
void aSTC_clip_ct(void) {
    aSTC_clip.change_talk_proc = aSTC_clip_change_talk_proc;
    if (CLIP(CLIP_STATION) == nullptr) CLIP(CLIP_STATION) = &aSTC_clip;
}

void aSTC_clip_dt(void) {
    if (CLIP(CLIP_STATION) == &aSTC_clip) CLIP(CLIP_STATION) = nullptr;
}

void aSTA_actor_ct(Actor* actor, Game_play*) {
    Structure_actor* s = as_structure(actor);
    const s32 type = station_type();
    s->season = common_data.time.season;
    s->ivalue2 = aSTA_design_group(type);
    // The 13 is taken off again in aSTA_actor_draw to get the shadow group, so both places must
    // use the same number.
    s->ivalue0 = s->ivalue2 + 13;
    s->ivalue1 = aSTA_palette(type);
    const s32 index = model_index(s);
    cKF_SkeletonInfo_R_ct(&s->keyframe, aSTR_disc_skeleton(skl[index], aSTR_JOINT_MAX), ani[index], &s->work[0].x,
                          &s->morph[0].x);
    aSTA_setup_action(s, 0);
    actor->world.position.x += kOffsetX;
    actor->cull_width = 1260.0f;
    actor->cull_radius = 420.0f;
    // Sets the pose once. aSTA_wait does nothing and the animation is not played anywhere else
    // here, so the building keeps this pose; only the clock joints turn, at draw time.
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    aSTC_clip_ct();
}

void aSTA_actor_init(Actor* actor, Game_play* play) {
    // Each peer makes its own buildings: the door marker stays local.
    pc_mp_fg_quiet++;
    // The count is raised and lowered around this one call, so a quiet period already in force
    // outside stays in force.
    mFI_SetFG_common(aSTA_DOOR_ITEM, actor->home.position, 0);
    pc_mp_fg_quiet--;
    // Runs the real move once here, so the call spent on set-up is not lost.
    aSTA_actor_move(actor, play);
    actor->move = aSTA_actor_move;
}

void aSTA_actor_move(Actor* actor, Game_play* play) {
    Structure_actor* s = as_structure(actor);
    if (s->process != nullptr) s->process(s, play);
}

void aSTA_actor_dt(Actor* actor, Game_play*) {
    cKF_SkeletonInfo_R_dt(&as_structure(actor)->keyframe);
    actor->world.position.x -= kOffsetX;
    aSTC_clip_dt();
}

// The hands turn from the current clock angles at each draw, with no state kept in the actor.
// Other joints pass through unturned.
int aSTA_actor_draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void*, s_xyz*, xyz_t*) {
    if (joint == kMinuteJoint) Matrix_RotateZ((s16)-common_data.time.minute_angle, 1);
    else if (joint == kHourJoint) Matrix_RotateZ((s16)-common_data.time.hour_angle, 1);
    return 1;
}

void aSTA_actor_draw(Actor* actor, Game_play* play) {
    Structure_actor* s = as_structure(actor);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    // Room for one matrix per drawn joint, and at least one so that the request is never for zero
    // bytes.
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    LightsN* lights = Global_light_read(&play->global_light, graph);
    if (lights != nullptr) {
        // Lights are chosen for a point 1000 units above the building's position, not at its foot.
        const xyz_t at = {actor->world.position.x, actor->world.position.y + 1000.0f, actor->world.position.z};
        LightsN_list_check(lights, play->global_light.list, &at);
        LightsN_disp(lights, graph);
    }
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette =
        (clip != nullptr && clip->get_pal_segment != nullptr) ? clip->get_pal_segment((s16)s->ivalue1) : nullptr;
    _texture_z_light_fog_prim_npc(graph);
    // The palette goes into the list ahead of the skeleton's models, which are drawn after it.
    // Without a structure clip or a palette the command is left out and the building is still
    // drawn.
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, aSTA_actor_draw_before, nullptr, s);
    // Brings 13-15 back to 0-2; the test keeps another value of ivalue0 from indexing past the
    // shadow tables.
    const s32 group = s->ivalue0 - 13;
    if (group >= 0 && group < 3) {
        aSTR_draw_shadow(play, *shadow_low[group], 0);
        aSTR_draw_shadow(play, *shadow_hi[group], 1);
    }
}
