// The diagonal bridge: a sway animation whose speed comes from the player
// and whose strength blends the boards between their base pose and the
// animation; the ground across the river is laid at construction.
#include "ac_bridge_a.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"

#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "actors/actor_neighbours.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/m_rcp.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/m_lib.h"
#include "sound/s_audio.h"
#include "pc_data_objects.h"
#include "pc_main.h"

#include <cstdio>

// The skeletons come with the game data; until they are in, they have no
// joints and wear the plain bridge shape's joint table, which the data
// writes over with its own.
cKF_Skeleton_R cKF_bs_r_obj_s_bridgeA = {0, 0, aSTR_shape_joints[aSTR_SHAPE_BRIDGE]};
PC_DATA_OBJECT(cKF_bs_r_obj_s_bridgeA);
cKF_Skeleton_R cKF_bs_r_obj_w_bridgeA = {0, 0, aSTR_shape_joints[aSTR_SHAPE_BRIDGE]};
PC_DATA_OBJECT(cKF_bs_r_obj_w_bridgeA);
cKF_Skeleton_R* aBridgeA_skeleton[2] = {&cKF_bs_r_obj_s_bridgeA, &cKF_bs_r_obj_w_bridgeA};
// The boards' sway of each season, filled by the game data (their key
// tables in the shared stores); until then they hold no keys and the boards
// keep their base pose.
cKF_Animation_R cKF_ba_r_obj_s_bridgeA;
PC_DATA_OBJECT(cKF_ba_r_obj_s_bridgeA);
cKF_Animation_R cKF_ba_r_obj_w_bridgeA;
PC_DATA_OBJECT(cKF_ba_r_obj_w_bridgeA);
cKF_Animation_R* aBridgeA_anime[2] = {&cKF_ba_r_obj_s_bridgeA, &cKF_ba_r_obj_w_bridgeA};
const s16 aBridgeA_base_r_table[6] = {0, 0, -8246, 16438, -16329, 8137};

namespace {

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }

struct Layout {
    s8 dx, index, dz;
};
const Layout kLayout[2][7] = {
    {{0, 0, 0}, {0, 1, -1}, {-1, 1, 0}, {1, 3, 0}, {0, 3, 1}, {1, 5, -1}, {-1, 5, 1}},
    {{0, 0, 0}, {0, 4, -1}, {1, 4, 0}, {-1, 2, 0}, {0, 2, 1}, {-1, 5, -1}, {1, 5, 1}},
};
const struct mCoBG_unit_offset kRewrite[6] = {
    {31, {4, 4, 4, 4, 4}, 0}, {27, {4, 0, 4, 4, 4}, 1}, {28, {4, 4, 0, 4, 4}, 1},
    {29, {4, 4, 4, 0, 4}, 1}, {30, {4, 4, 4, 4, 0}, 1}, {31, {0, 0, 0, 0, 0}, 0},
};

s32 second(const Structure_actor* s) { return s->actor.fg_name == aBridgeA_ITEM2 ? 1 : 0; }

void set_bg_offset(Structure_actor* s) {
    const xyz_t& w = s->actor.world.position;
    const f32 g0 = mCoBG_GetBgY_OnlyCenter_FromWpos2(w, 0.0f);
    for (s32 i = 0; i < 7; i++) {
        const Layout& l = kLayout[second(s)][i];
        const xyz_t at = {w.x + 40.0f * l.dx, w.y, w.z + 40.0f * l.dz};
        const bool level = l.index == 5 && mCoBG_GetBgY_OnlyCenter_FromWpos2(at, 0.0f) == g0;
        aSTR_set_offset(at, aSTR_unit_offset_value(&kRewrite[level ? 0 : l.index]), "src/actor/ac_bridge_a", __LINE__);
        if (i != 0) mFI_SetFG_common(0xFFFF, at, 0);
    }
}

void fade(Structure_actor* s) {
    add_calc(&s->fvalue1, 0.0f, (0.4f + 0.1f * s->fvalue0) * 0.08f, 0.1f, 0.01f);
}

// The boards' Z angles as this frame's pose draws them (joints 2-5 the
// skeleton has), for the log: "z a b c d".
void log_boards(const Structure_actor* s, const char* what) {
    char angles[64] = "";
    s32 at = 0;
    const cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    const s32 joints = skeleton != nullptr ? skeleton->num_joints : 0;
    for (s32 j = 2; j <= 5 && j < joints; j++) {
        const s16 animated = s->work[1 + j].z;
        at += std::snprintf(angles + at, sizeof angles - (size_t)at, " %d", (int)aBridgeA_joint_z(j, animated, s->fvalue1));
    }
    pc_log("[PC] bridge %04X: the boards %s, z%s\n", (unsigned)s->actor.fg_name, what, at > 0 ? angles : " (no boards)");
}

// ivalue0 counts the frames of a sway (0 at rest); its first and
// kSwayLogFrame-th frames and its end are logged with the boards' angles.
constexpr s32 kSwayLogFrame = 20;

void bridge_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (Actor* player = get_player_actor_withoutCheck(play)) aBridgeA_player_check(s, player);
    else fade(s);
    s->keyframe.frame_ctrl.speed = 0.5f * s->fvalue0;
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    if (s->fvalue1 == 0.0f) {
        s->fvalue0 = 0.0f;
        s->keyframe.frame_ctrl.current = 0.0f;
        if (s->ivalue0 > 0) log_boards(s, "at rest");
        s->ivalue0 = 0;
        return;
    }
    s->ivalue0++;
    if (s->ivalue0 == 1 || s->ivalue0 == kSwayLogFrame) log_boards(s, "sway");
}

const Structure_family& family() {
    static const Structure_family f = [] {
        Structure_family r{};
        r.door_item = aBridgeA_DOOR_ITEM;
        return r;
    }();
    return f;
}

void bridge_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    a->world.position.y += 1.5f;
    cKF_Skeleton_R* skeleton = aBridgeA_skeleton[winter(s)];
    // One of no joints draws nothing and is kept: its animation still runs.
    if (skeleton != nullptr && skeleton->num_joints != 0) skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, aBridgeA_anime[winter(s)], &s->work[0].x, &s->morph[0].x);
    cKF_SkeletonInfo_R_init_standard_repeat(&s->keyframe, aBridgeA_anime[winter(s)], nullptr);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    a->shape_info.rot.y = second(s) ? (s16)0xC000 : 0;
    set_bg_offset(s);
    s->fvalue0 = 0.0f;
    s->fvalue1 = 0.0f;
    s->ivalue0 = 0;
    sAdo_RegistPlussBridge(&a->world.position);
}

void bridge_dt(Actor* a, Game_play*) {
    cKF_SkeletonInfo_R_dt(&as(a)->keyframe);
    sAdo_DeletePlussBridge();
}

void bridge_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &family(), bridge_move); }

int before_disp(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    const Structure_actor* s = static_cast<const Structure_actor*>(arg);
    if (joint > 1 && rotation != nullptr) rotation->z = aBridgeA_joint_z(joint, rotation->z, s->fvalue1);
    return 1;
}

void bridge_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim(graph);
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, before_disp, nullptr, s);
}

}  // namespace

void aBridgeA_player_check(Structure_actor* s, const Actor* player) {
    const f32 speed = 0.75f * player->speed;
    const f32 dx = player->world.position.x - s->actor.world.position.x;
    const f32 dz = player->world.position.z - s->actor.world.position.z;
    const f32 u = second(s) ? dx - dz : dz + dx;
    const f32 v = second(s) ? dz + dx : dx - dz;
    // Walking slowly never sets the boards swaying: only a speed above 0.1
    // starts or keeps the sway.
    if (u > -40.0f && u < 40.0f && v > -80.0f && v < 80.0f && speed > 0.1f) {
        if (speed > s->fvalue0) {
            s->fvalue1 = 1.0f;
            s->fvalue0 = speed;
        } else {
            add_calc(&s->fvalue0, speed, 0.1f, 0.1f, 0.01f);
            add_calc(&s->fvalue1, 1.0f, 0.1f, 0.1f, 0.01f);
            return;
        }
    }
    fade(s);
}

s16 aBridgeA_joint_z(s32 joint, s16 animated, f32 amount) {
    if (joint < 2 || joint > 5) return animated;
    return (s16)((f32)aBridgeA_base_r_table[joint] * (1.0f - amount) + (f32)animated * amount);
}

Actor_profile actor_profile_188 = {aBridgeA_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aBridgeA_ITEM, 3, {},
                                   sizeof(Structure_actor), bridge_ct, bridge_dt, bridge_init, bridge_draw, nullptr};
extern Actor_profile Bridge_A_Profile __attribute__((alias("actor_profile_188")));
