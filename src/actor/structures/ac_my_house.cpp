// The player house outside: construction from the house record, the door
// processes and their decisions (door demo, intro choice, save door), the
// lights by the room switch, the raised ground by size and side, the exit
// record and the drawing with mark, collection flags and window.
#include "ac_my_house.h"
#include "services/m_lib.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"
#include "actor/controls/ac_intro_demo.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_kankyo.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_rcp.h"
#include "graphics/sys_matrix.h"
#include "pc_data_objects.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "player_records/m_room_type.h"
#include "services/m_controller.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_needlework.h"

#include <cstdint>
#include <initializer_list>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

Actor_profile actor_profile_43 = {
    aMHS_PROFILE_ID, ACTOR_PART_ITEM, 0, 0, aMHS_ITEM_FIRST, 3, {}, sizeof(Structure_actor),
    aMHS_actor_ct,   aMHS_actor_dt,   aMHS_actor_init, aMHS_actor_draw, nullptr,
};
extern Actor_profile MyHouse_Profile __attribute__((alias("actor_profile_43")));

// The models come with the game data; until they are in, the skeletons have
// no joints and the lists only end. A skeleton's joint table is the plain
// home shape's until the data writes its own.
#define aMHS_MODEL(season, n)                                                                          \
    cKF_Skeleton_R cKF_bs_r_obj_##season##_myhome##n = {0, 0, aSTR_shape_joints[aSTR_SHAPE_MY_HOUSE]}; \
    cKF_Animation_R cKF_ba_r_obj_##season##_myhome##n;                                                 \
    cKF_Animation_R cKF_ba_r_obj_##season##_myhome##n##_out;
aMHS_MODEL(s, 1) aMHS_MODEL(s, 2) aMHS_MODEL(s, 3) aMHS_MODEL(s, 4)
aMHS_MODEL(w, 1) aMHS_MODEL(w, 2) aMHS_MODEL(w, 3) aMHS_MODEL(w, 4)
#undef aMHS_MODEL
PC_DATA_OBJECT(cKF_bs_r_obj_s_myhome1);
PC_DATA_OBJECT(cKF_bs_r_obj_s_myhome2);
PC_DATA_OBJECT(cKF_bs_r_obj_s_myhome3);
PC_DATA_OBJECT(cKF_bs_r_obj_s_myhome4);
PC_DATA_OBJECT(cKF_bs_r_obj_w_myhome1);
PC_DATA_OBJECT(cKF_bs_r_obj_w_myhome2);
PC_DATA_OBJECT(cKF_bs_r_obj_w_myhome3);
PC_DATA_OBJECT(cKF_bs_r_obj_w_myhome4);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome1);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome2);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome3);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome4);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome1);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome2);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome3);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome4);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome1_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome2_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome3_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome4_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome1_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome2_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome3_out);
PC_DATA_OBJECT(cKF_ba_r_obj_w_myhome4_out);

// Until the disc's data fills them, the models are empty lists: each starts
// with its end command (a longer list the data leads elsewhere). The window
// models by size and season.
#define aMHS_WINDOW(name) alignas(16) Gfx name[aMHS_MODEL_GFX] = {{(u64)0xDF000000, 0}}; PC_DATA_OBJECT(name)
aMHS_WINDOW(obj_s_myhome1_window_model);
aMHS_WINDOW(obj_w_myhome1_window_model);
aMHS_WINDOW(obj_s_myhome2_window_model);
aMHS_WINDOW(obj_w_myhome2_window_model);
aMHS_WINDOW(obj_s_myhome3_window_model);
aMHS_WINDOW(obj_w_myhome3_window_model);
aMHS_WINDOW(obj_s_myhome4_window_model);
aMHS_WINDOW(obj_w_myhome4_window_model);
#undef aMHS_WINDOW
#define aMHS_EMPTY {{{(u64)0xDF000000, 0}}, {{(u64)0xDF000000, 0}}}
alignas(16) Vtx aMHS_shadow_vtx[aMHS_SIZE_NUM][2][18] = {};
alignas(16) Gfx aMHS_shadow_dl[aMHS_SIZE_NUM][2][aMHS_MODEL_GFX] = {aMHS_EMPTY, aMHS_EMPTY, aMHS_EMPTY, aMHS_EMPTY};
#undef aMHS_EMPTY
alignas(32) u8 obj_myhome_mark_tex_txt[512] = {};
alignas(32) u16 obj_myhome_mark_pal[16] = {};
PC_DATA_OBJECT(aMHS_shadow_vtx);
PC_DATA_OBJECT(aMHS_shadow_dl);
PC_DATA_OBJECT(obj_myhome_mark_tex_txt);
PC_DATA_OBJECT(obj_myhome_mark_pal);

s32 aMHS_door_closed_flag[aMHS_HOUSE_NUM];

namespace {

Gfx* const kWindowModel[aMHS_SIZE_NUM][2] = {
    {obj_s_myhome1_window_model, obj_w_myhome1_window_model},
    {obj_s_myhome2_window_model, obj_w_myhome2_window_model},
    {obj_s_myhome3_window_model, obj_w_myhome3_window_model},
    {obj_s_myhome4_window_model, obj_w_myhome4_window_model},
};
cKF_Skeleton_R* const kSkeleton[aMHS_SIZE_NUM][2] = {
    {&cKF_bs_r_obj_s_myhome1, &cKF_bs_r_obj_w_myhome1}, {&cKF_bs_r_obj_s_myhome2, &cKF_bs_r_obj_w_myhome2},
    {&cKF_bs_r_obj_s_myhome3, &cKF_bs_r_obj_w_myhome3}, {&cKF_bs_r_obj_s_myhome4, &cKF_bs_r_obj_w_myhome4},
};
cKF_Animation_R* const kAnimeIn[aMHS_SIZE_NUM][2] = {
    {&cKF_ba_r_obj_s_myhome1, &cKF_ba_r_obj_w_myhome1}, {&cKF_ba_r_obj_s_myhome2, &cKF_ba_r_obj_w_myhome2},
    {&cKF_ba_r_obj_s_myhome3, &cKF_ba_r_obj_w_myhome3}, {&cKF_ba_r_obj_s_myhome4, &cKF_ba_r_obj_w_myhome4},
};
cKF_Animation_R* const kAnimeOut[aMHS_SIZE_NUM][2] = {
    {&cKF_ba_r_obj_s_myhome1_out, &cKF_ba_r_obj_w_myhome1_out},
    {&cKF_ba_r_obj_s_myhome2_out, &cKF_ba_r_obj_w_myhome2_out},
    {&cKF_ba_r_obj_s_myhome3_out, &cKF_ba_r_obj_w_myhome3_out},
    {&cKF_ba_r_obj_s_myhome4_out, &cKF_ba_r_obj_w_myhome4_out},
};

const u8 kEdgeAlpha[aMHS_SIZE_NUM] = {96, 64, 112, 96};
const u8 kRoofHeight[aMHS_SIZE_NUM] = {11, 14, 15, 14};

const u8 kShadowWest[18] = {1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0};
const u8 kShadowEast[18] = {0, 0, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 1};

// Per unit: centre, four corners, slate; the value 11 stands for the roof
// height of the size.
constexpr u8 H = 11;
const u8 kGroundBytes[2][16][6] = {
    {
        {4, 4, 4, 4, 4, 0}, {4, 4, 4, 0, 4, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0},
        {H, H, 4, H, H, 1}, {H, H, H, H, H, 0}, {H, H, H, 0, H, 1}, {0, 0, 0, 0, 0, 0},
        {H, 4, H, H, H, 1}, {H, H, H, H, H, 0}, {H, H, H, H, H, 0}, {4, 4, 4, 0, 4, 1},
        {4, 4, 4, 4, 4, 0}, {H, 4, H, H, H, 1}, {H, H, H, H, 4, 1}, {4, 4, 4, 4, 4, 0},
    },
    {
        {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {4, 4, 0, 4, 4, 1}, {4, 4, 4, 4, 4, 0},
        {0, 0, 0, 0, 0, 0}, {H, H, 0, H, H, 1}, {H, H, H, H, H, 0}, {H, H, H, 4, H, 1},
        {4, 4, 0, 4, 4, 1}, {H, H, H, H, H, 0}, {H, H, H, H, H, 0}, {H, H, H, H, 4, 1},
        {4, 4, 4, 4, 4, 0}, {H, 4, H, H, H, 1}, {H, H, H, H, 4, 1}, {4, 4, 4, 4, 4, 0},
    },
};
const s16 kGroundRowZ[4] = {90, 40, 0, -40};
const s16 kGroundColumnX[2][4] = {{-40, 0, 40, 80}, {-80, -40, 0, 40}};

const Door_data kInteriorDoor[aMHS_SIZE_NUM] = {
    {20, 4, 0, 0, {120, 0, 220}, 0, 1},
    {21, 4, 0, 0, {160, 0, 300}, 0, 1},
    {22, 4, 0, 0, {200, 0, 380}, 0, 1},
    {40, 4, 0, 0, {200, 0, 380}, 0, 1},
};
const Door_data kSaveDoor = {aMHS_SAVE_SCENE, 4, 0, 0, {100, 0, 120}, 0, 1};

constexpr f32 kDoorEnd = 51.0f;
constexpr s16 kLightStep = 320;
constexpr u16 kMusicWipe = 585;
constexpr s32 kWindowJoint = 12;
constexpr f32 kExitOffset = 48.29f;
constexpr s32 kDemoIntro = 1;
// The demo kind of a door that goes straight into the house's scene.
constexpr s32 kDemoDoor2 = mDemo_TYPE_DOOR2;

Structure_actor* house_of(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
s32 index_of(const Structure_actor* s) { return s->action & 3; }
s32 side_of(const Structure_actor* s) { return s->action & 1; }
s32 size_of(const Structure_actor* s) { return s->ivalue2 >= 0 && s->ivalue2 < aMHS_SIZE_NUM ? s->ivalue2 : 0; }
s32 winter(const Structure_actor* s) { return s->season == 3 ? 1 : 0; }
s32 door_kind(const Structure_actor* s) { return (s32)s->fvalue2; }

// The intro demo while it runs in slot 40 during the first intro.
Intro_Demo_actor* intro_demo() {
    const auto* clip = static_cast<Demo_clip*>(CLIP(CLIP_DEMO));
    if (clip == nullptr || clip->kind != kDemoIntro || clip->actor == nullptr || !mEv_CheckFirstIntro()) {
        return nullptr;
    }
    return reinterpret_cast<Intro_Demo_actor*>(clip->actor);
}

void setup_animation(Structure_actor* s, f32 speed) {
    const s32 kind = door_kind(s);
    const bool out = kind == 1 || kind == 2;
    const f32 start = kind == 1 ? 25.0f : 1.0f;
    cKF_Animation_R* anime = (out ? kAnimeOut : kAnimeIn)[size_of(s)][winter(s)];
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, anime, start, kDoorEnd, start, speed, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
}

void process_wait(Structure_actor* s, Game_play* play);
void process_open_door_wait(Structure_actor* s, Game_play* play);
void process_open_door(Structure_actor* s, Game_play* play);
void process_inside(Structure_actor*, Game_play*) {}
const aSTR_PROCESS_PROC kProcess[4] = {process_wait, process_open_door_wait, process_open_door, process_inside};

void setup_action(Structure_actor* s, s32 action) {
    s->ivalue0 = action;
    s->process = kProcess[action];
    aMHS_door_closed_flag[index_of(s)] = 1;
}

void set_demo_info(Actor* actor) {
    mDemo_Set_house_info(side_of(house_of(actor)) == 0 ? 3 : 5, 40);
    mDemo_Set_camera(7);
}
void set_demo_info_save(Actor* actor) {
    set_demo_info(actor);
    mBGMPsComp_make_ps_wipe(kMusicWipe);
}

// -1 outside the intro; else 0 nothing yet, 1 the demo lets the player in,
// 2 the player stands waiting at this house.
s32 check_player_in_intro_demo(Structure_actor* s, Game_play* play) {
    Intro_Demo_actor* demo = intro_demo();
    if (demo == nullptr) return -1;
    if (s->fvalue3 == 1.0f && demo->may_enter) return 1;
    if (mPlib_check_label_player_demo_wait(play, s)) {
        s->fvalue3 = 1.0f;
        demo->house_no = index_of(s);
        demo->house_free = mPr_NullCheckPersonalID(&Save_Get(homes)[index_of(s)].personal_id) ? 1 : 2;
        return 2;
    }
    if (aMHS_check_player_sub(s, play)) mPlib_request_main_demo_wait_type1(play, 0, &s->actor);
    return 0;
}

// 1 the door opens for the player going in, 4 for the player coming out.
s32 check_player(Structure_actor* s, Game_play* play) {
    switch (door_kind(s)) {
        case 0: {
            const s32 intro = check_player_in_intro_demo(s, play);
            if (intro == 2 || intro == 0) return 0;
            if (intro == 1) {
                if (mDemo_Check(kDemoDoor2, &s->actor)) return 1;
                mDemo_Request(kDemoDoor2, &s->actor, set_demo_info);
                return 0;
            }
            if (mDemo_Check(mDemo_TYPE_DOOR, &s->actor)) return 1;
            if (aMHS_check_player_sub(s, play)) mDemo_Request(mDemo_TYPE_DOOR, &s->actor, set_demo_info);
            return 0;
        }
        case 3:
            if (mDemo_Check(kDemoDoor2, &s->actor)) return 1;
            mDemo_Request(kDemoDoor2, &s->actor, set_demo_info_save);
            return 0;
        default:
            return 4;
    }
}

void set_door_se(Structure_actor* s) {
    static const f32 kIn[4] = {10.0f, 14.0f, 35.0f, 50.0f};
    static const f32 kOut[4] = {2.0f, 8.0f, 33.0f, 40.0f};
    const s32 kind = door_kind(s);
    const f32* frames = (kind == 1 || kind == 2) ? kOut : kIn;
    for (s32 i = 0; i < 4; i++) {
        if (cKF_FrameControl_passCheck_now(&s->keyframe.frame_ctrl, frames[i])) {
            if (aSTR_sound_trg != nullptr) aSTR_sound_trg((u16)(6 + i), &s->actor.world.position);
            return;
        }
    }
}

void process_wait(Structure_actor* s, Game_play* play) {
    switch (check_player(s, play)) {
        case 1:
            setup_action(s, aMHS_ACTION_OPEN_DOOR_WAIT);
            break;
        case 4:
            if (mPlib_check_player_outdoor_start(play)) {
                setup_animation(s, 0.5f);
                setup_action(s, aMHS_ACTION_OPEN_DOOR);
            }
            break;
        default:
            break;
    }
}

void process_open_door_wait(Structure_actor* s, Game_play* play) {
    if (aSTR_player_door_label(play) != static_cast<void*>(s)) return;
    mBGMPsComp_make_ps_wipe(kMusicWipe);
    setup_animation(s, 0.5f);
    setup_action(s, aMHS_ACTION_OPEN_DOOR);
}

void rewrite_pl_out_data(Structure_actor* s, Game_play* play) {
    const f32 dx = side_of(s) == 0 ? kExitOffset : -kExitOffset;
    const xyz_t exit = {s->actor.world.position.x + dx, 0.0f, s->actor.world.position.z + kExitOffset};
    Door_data& d = common_data.structure_exit_door_data;
    d = Door_data{};
    d.next_scene = play->scene_no;
    d.direction = side_of(s) == 0 ? 1 : 7;
    d.exit_kind = 0;
    d.arg = 2;
    d.pos[0] = (s16)exit.x;
    d.pos[1] = (s16)mCoBG_GetBgY_OnlyCenter_FromWpos2(exit, 0.0f);
    d.pos[2] = (s16)exit.z;
    d.door_actor = s->actor.fg_name;
    d.wipe_type = 1;
    common_data.room_owner = (u16)index_of(s);
}

void process_open_door(Structure_actor* s, Game_play* play) {
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = (s32)s->keyframe.frame_ctrl.current;
    if (s->keyframe_result != 1) {
        aMHS_door_closed_flag[index_of(s)] = 0;
        return;
    }
    switch (door_kind(s)) {
        case 0:
            rewrite_pl_out_data(s, play);
            goto_other_scene(play, &kInteriorDoor[size_of(s)], 0);
            play->change_request = PLAY_REQUEST_HOUSE_DOOR;
            if (Intro_Demo_actor* demo = intro_demo()) demo->may_enter = 0;
            mDemo_End(&s->actor);
            setup_action(s, aMHS_ACTION_INSIDE);
            break;
        case 3:
            if (s->actor.world.angle.z == 0) s->actor.world.angle.z = 1;
            setup_action(s, aMHS_ACTION_INSIDE);
            break;
        default:
            setup_action(s, aMHS_ACTION_WAIT);
            break;
    }
    s->fvalue2 = 0.0f;
    s->request = aMHS_REQUEST_NONE;
}

void ctrl_light(Structure_actor* s, bool at_once) {
    const s16 target = mRmTp_Index2LightSwitchStatus(index_of(s) * 2) ? aMHS_LIGHT_FULL : 0;
    if (at_once) {
        s->actor.world.angle.x = target;
    } else {
        chase_s(&s->actor.world.angle.x, target, kLightStep);
    }
}

void set_bg_offset(Structure_actor* s, s32) {
    if (aSTR_set_offset == nullptr) return;
    const xyz_t home = s->actor.home.position;
    for (s32 r = 0; r < 4; r++) {
        for (s32 c = 0; c < 4; c++) {
            const xyz_t at = {home.x + kGroundColumnX[side_of(s)][c], home.y, home.z + kGroundRowZ[r]};
            aSTR_set_offset(at, aMHS_ground_value(side_of(s), size_of(s), r, c), "../src/actor/ac_my_house.c", __LINE__);
        }
    }
}

// ---- drawing ----

u32 rgba(u32 r, u32 g, u32 b, u32 a) { return (r << 24) | (g << 16) | (b << 8) | a; }
f32 light_level(const Structure_actor* s) { return (f32)s->actor.world.angle.x / (f32)aMHS_LIGHT_FULL; }

struct DrawContext {
    Structure_actor* house;
    Game_play* play;
};

int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void* arg, s_xyz* rotation, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    Structure_actor* s = c->house;
    const s32 size = size_of(s);
    switch (joint) {
        case 1:
            if (s->actor.gravity != 1.0f) *model = nullptr;
            break;
        case 3:
        case 5:
            if (s->actor.speed != 1.0f) {
                *model = nullptr;
                break;
            }
            {
                const s16 angle = joint == 3 ? (s16)(mEnv_GetWindAngleS() + (side_of(s) == 0 ? 0 : 0x4000))
                                             : s->actor.arg;
                if (size == 0) {
                    rotation->y = (s16)(rotation->y + angle);
                } else {
                    rotation->x = (s16)(rotation->x + angle);
                    if (size == 1) rotation->z = (s16)(rotation->z + (s16)0xC000);
                }
            }
            break;
        case 6:
            if (aMHS_door_closed_flag[index_of(s)]) rotation->y = (s16)0xC013;
            break;
        case 8: {
            const f32 l = light_level(s);
            gfx_buf_append(gfx_buf_opaque(c->play->game.graph), 0xFA000000u | (u32)(120.0f * l),
                           rgba((u32)(255.0f * l), (u32)(255.0f * l), (u32)(150.0f * l), 255));
            break;
        }
        case kWindowJoint:
            *model = nullptr;
            break;
        default:
            break;
    }
    return 1;
}

void draw_after(Game*, cKF_SkeletonInfo_R*, int joint, Gfx**, u8*, void* arg, s_xyz*, xyz_t*) {
    if (joint != kWindowJoint) return;
    auto* c = static_cast<DrawContext*>(arg);
    Graph* graph = c->play->game.graph;
    TarnMtx* m = _Matrix_to_Mtx_new(graph);
    if (m == nullptr) return;
    THA_GA* buf = gfx_buf_shadow(graph);
    const f32 l = light_level(c->house);
    _texture_z_light_fog_prim_shadow(graph);
    gfx_buf_append(buf, 0xFA000000u | (u32)(120.0f * l), l > 0.0f ? rgba(255, 255, 150, 0) : 0u);
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    gfx_buf_append(buf, 0xDE000000u, gfx_addr(kWindowModel[size_of(c->house)][winter(c->house)]));
}

void draw_ta(Graph* graph, u32 mode, u32 alpha) {
    for (THA_GA* buf : {gfx_buf_opaque(graph), gfx_buf_shadow(graph)}) {
        gfx_buf_append(buf, 0xD5020000u | mode, 0);
        gfx_buf_append(buf, 0xCE000000u, alpha);
    }
}

}  // namespace

s32 aMHS_house_size(u8 size_info) {
    const s32 size = size_info & 7;
    return size < aMHS_SIZE_NUM ? size : aMHS_SIZE_NUM - 1;
}

s32 aMHS_roof_palette(u8 roof_color) { return (roof_color < 12 ? roof_color : 0) + 25; }

s32 aMHS_mark_design(s32 house) {
    const u8 choice = Save_Get(homes)[house & 3].flag_design;
    if (choice > 7 || mHS_get_pl_no_detail(house & 3) < 0) return -1;
    return choice;
}

u64 aMHS_ground_value(s32 side, s32 size, s32 row, s32 column) {
    const u8* bytes = kGroundBytes[side & 1][(row & 3) * 4 + (column & 3)];
    struct mCoBG_unit_offset record = {100, {}, bytes[5]};
    for (s32 k = 0; k < 5; k++) record.height[k] = (s8)(bytes[k] == H ? kRoofHeight[size & 3] : bytes[k]);
    return aSTR_unit_offset_value(&record);
}

s32 aMHS_check_player_sub(Structure_actor* s, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    const f32 dx = player->world.position.x - s->fvalue0;
    const f32 dz = player->world.position.z - s->fvalue1;
    if (dx * dx + dz * dz >= 1600.0f) return 0;
    const bool side0 = side_of(s) == 0;
    if ((side0 ? dx + dz : -dx + dz) >= 40.0f) return 0;
    const u16 facing = (u16)player->shape_info.rot.y;
    if (side0 ? !(facing > 0x8000 && facing < 0xC000) : !(facing > 0x4000 && facing < 0x8000)) return 0;
    if (!chkTrigger(BUTTON_A)) return 0;
    if (common_data.reset_scold_flag) {
        common_data.reset_scold_reason = 1;
        return 0;
    }
    return 1;
}

void aMHS_actor_ct(Actor* actor, Game_play* play) {
    Structure_actor* s = house_of(actor);
    const s32 k = (actor->fg_name - aMHS_ITEM_FIRST) & 3;
    const Home_info& home = Save_Get(homes)[k];
    s->action = k;
    s->ivalue2 = aMHS_house_size(home.size_info);
    s->pvalue0 = (void*)(intptr_t)aMHS_roof_palette(home.roof_color);
    s->pvalue1 = (void*)(intptr_t)(mEv_CheckFirstIntro() ? 1 : 0);
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = kSkeleton[size_of(s)][winter(s)];
    // One of no joints draws nothing and is kept: its animation still runs.
    if (skeleton != nullptr && skeleton->num_joints != 0) skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    const bool side0 = side_of(s) == 0;
    actor->world.position.x += side0 ? 20.0f : -20.0f;
    actor->world.position.z += 20.0f;
    actor->shape_info.rot.y = side0 ? 0x4000 : 0;
    actor->cull_width = 450.0f;
    actor->cull_radius = 450.0f;
    s->fvalue0 = actor->home.position.x + (side0 ? 40.0f : -40.0f);
    s->fvalue1 = actor->home.position.z + 40.0f;
    s->fvalue2 = 0.0f;
    s->fvalue3 = 0.0f;
    actor->world.angle.z = 0;
    ctrl_light(s, true);
    const s32 owner = mHS_get_pl_no_detail(k);
    actor->speed = owner >= 0 && mPr_CheckFishCompleteTalk(owner) ? 1.0f : 0.0f;
    actor->gravity = owner >= 0 && mPr_CheckInsectCompleteTalk(owner) ? 1.0f : 0.0f;
    setup_action(s, aMHS_ACTION_WAIT);
    setup_animation(s, 0.0f);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = 1;
    set_bg_offset(s, 1);
    aMHS_door_closed_flag[k] = 1;
}

void aMHS_actor_dt(Actor* actor, Game_play*) { cKF_SkeletonInfo_R_dt(&house_of(actor)->keyframe); }

void aMHS_actor_init(Actor* actor, Game_play* play) {
    Structure_actor* s = house_of(actor);
    pc_mp_fg_quiet++;
    mFI_SetFG_common((u16)(0xF106 + index_of(s)), actor->home.position, 0);
    pc_mp_fg_quiet--;
    actor->move = aMHS_actor_move;
    aMHS_actor_move(actor, play);
}

void aMHS_actor_move(Actor* actor, Game_play* play) {
    Structure_actor* s = house_of(actor);
    switch (s->request) {
        case aMHS_REQUEST_OUT:
            s->fvalue2 = 1.0f;
            break;
        case aMHS_REQUEST_OUT2:
            s->fvalue2 = 2.0f;
            break;
        case aMHS_REQUEST_SAVE:
            s->fvalue2 = 3.0f;
            break;
        default:
            s->fvalue2 = 0.0f;
            break;
    }
    set_door_se(s);
    actor->arg = (s16)(actor->arg - (s16)(s32)(mEnv_GetWindPowerF() * 1000.0f));
    if (s->process != nullptr) s->process(s, play);
    ctrl_light(s, false);
    if (actor->world.angle.z >= 1) {
        goto_other_scene(play, &kSaveDoor, 1);
        common_data.fade_in_wipe_type = 3;
        play->change_request = PLAY_REQUEST_HOUSE_DOOR;
        actor->world.angle.z = -1;
    }
}

void aMHS_actor_draw(Actor* actor, Game_play* play) {
    Structure_actor* s = house_of(actor);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    draw_ta(graph, 1, kEdgeAlpha[size_of(s)]);
    _texture_z_light_fog_prim(graph);
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr)
                       ? clip->get_pal_segment((s16)(intptr_t)s->pvalue0)
                       : nullptr;
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    const void* mark_tex = obj_myhome_mark_tex_txt;
    const void* mark_pal = obj_myhome_mark_pal;
    const s32 design = aMHS_mark_design(index_of(s));
    if (design >= 0) {
        const auto* data = reinterpret_cast<const Original_data*>(
            Save_Get(private_info)[mHS_get_pl_no_detail(index_of(s))].design[design]);
        mark_tex = data->texture;
        mark_pal = mNW_PaletteIdx2Palette(data->palette);
    }
    gfx_buf_append(opa, 0xDB060024u, gfx_addr(mark_tex));
    if (mark_pal != nullptr) gfx_buf_append(opa, 0xDB060028u, gfx_addr(mark_pal));
    DrawContext context = {s, play};
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, draw_after, &context);
    const auto* items = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
    if (items != nullptr && items->draw_shadow != nullptr) {
        const s32 side = side_of(s);
        const bIT_shadow_data shadow = {18, side == 0 ? kShadowWest : kShadowEast, 60.0f,
                                        aMHS_shadow_vtx[size_of(s)][side], aMHS_shadow_dl[size_of(s)][side]};
        Matrix_translate(actor->world.position.x, actor->world.position.y, actor->world.position.z, 0);
        Matrix_scale(0.01f, 0.01f, 0.01f, 1);
        items->draw_shadow(play, &shadow, 0);
    }
    draw_ta(graph, 0, 144);
}
