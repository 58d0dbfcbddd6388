// The island cottages (see ac_cottage.h).
#include "ac_cottage.h"

#include "ac_structure_base.h"
#include "ac_structure_data.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_rcp.h"
#include "pc_data_objects.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_room_type.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_schedule.h"

#include <cstdint>
#include <initializer_list>
#include "player_records/m_home_info_types.h"

// The models come with the game data; until they are in, the skeletons wear
// the plain shapes' joint tables (which the data writes over with its own)
// and have no joints, and the lists only end.
cKF_Skeleton_R cKF_bs_r_obj_s_myhome_i = {0, 0, aSTR_shape_joints[aSTR_SHAPE_COTTAGE_MY]};
cKF_Skeleton_R cKF_bs_r_obj_s_house_i = {0, 0, aSTR_shape_joints[aSTR_SHAPE_COTTAGE_NPC]};
cKF_Animation_R cKF_ba_r_obj_s_myhome_i;
cKF_Animation_R cKF_ba_r_obj_s_myhome_i_out;
cKF_Animation_R cKF_ba_r_obj_s_house_i;
cKF_Animation_R cKF_ba_r_obj_s_house_i_out;
aSTR_DISC_MODEL(obj_s_myhome_i_window_model);
aSTR_DISC_MODEL(obj_s_house_i_window_model);
alignas(16) Vtx bIT_DR_SHADOW_c_cottage_my_v[16] = {};
alignas(16) Vtx bIT_DR_SHADOW_c_cottage_npc_v[16] = {};
alignas(16) Gfx bIT_DR_SHADOW_c_cottage_my_model[2] = {{(u64)0xDF000000, 0}};
alignas(16) Gfx bIT_DR_SHADOW_c_cottage_npc_model[2] = {{(u64)0xDF000000, 0}};
PC_DATA_OBJECT(cKF_bs_r_obj_s_myhome_i);
PC_DATA_OBJECT(cKF_bs_r_obj_s_house_i);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome_i);
PC_DATA_OBJECT(cKF_ba_r_obj_s_myhome_i_out);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house_i);
PC_DATA_OBJECT(cKF_ba_r_obj_s_house_i_out);
PC_DATA_OBJECT(bIT_DR_SHADOW_c_cottage_my_v);
PC_DATA_OBJECT(bIT_DR_SHADOW_c_cottage_npc_v);
PC_DATA_OBJECT(bIT_DR_SHADOW_c_cottage_my_model);
PC_DATA_OBJECT(bIT_DR_SHADOW_c_cottage_npc_model);

Door_data Door_data_cottage_my = {47, 4, 0, 0, {200, 0, 380}, 0, 1};
Door_data Door_data_cottage_npc = {48, 4, 0, 0, {160, 0, 300}, 0, 1};

namespace {

constexpr f32 kLightStep = 0.019532442f;
constexpr f32 kDoorEnd = 51.0f;
constexpr u16 kMusicWipe = 585;
constexpr f32 kExitOffset = 48.29f;
constexpr s32 kLightJoint = 5;
constexpr s32 kWindowJoint = 6;

const u8 kShadowFix[16] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
const Structure_shadow_data kShadowMy = {16, kShadowFix, 60.0f, bIT_DR_SHADOW_c_cottage_my_v,
                                         bIT_DR_SHADOW_c_cottage_my_model};
const Structure_shadow_data kShadowNpc = {16, kShadowFix, 60.0f, bIT_DR_SHADOW_c_cottage_npc_v,
                                          bIT_DR_SHADOW_c_cottage_npc_model};

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }
s32 kind(const Structure_actor* s) { return s->ivalue2 & 3; }
s32 door_action(const Structure_actor* s) { return (s32)(intptr_t)s->pvalue0; }
void set_door_action(Structure_actor* s, s32 v) { s->pvalue0 = (void*)(intptr_t)v; }

Home_info* island_home() { return common_data.island_home; }

// The island villager's schedule record; none without a villager (no other
// villager's record is read for an empty cottage).
Npc_schedule* schedule() {
    Animal_info* v = aCOT_island_villager();
    return v != nullptr ? mNPS_get_schedule_area(v) : nullptr;
}
bool turns_away_now() {
    const Npc_schedule* r = schedule();
    return r != nullptr && r->current_kind == 2;
}

// ---- the kinds' functions ----

void sound_out(Structure_actor* s, u16 se) {
    if (aSTR_sound_trg != nullptr) aSTR_sound_trg(se, &s->actor.world.position);
}

void fill_exit(Structure_actor* s, Game_play* play, xyz_t exit, u8 direction) {
    Door_data& d = common_data.structure_exit_door_data;
    d = Door_data{};
    d.next_scene = play->scene_no;
    d.direction = direction;
    d.exit_kind = 0;
    d.arg = 2;
    d.pos[0] = (s16)exit.x;
    d.pos[1] = (s16)mCoBG_GetBgY_OnlyCenter_FromWpos2(exit, 0.0f);
    d.pos[2] = (s16)exit.z;
    d.door_actor = s->actor.fg_name;
    d.wipe_type = 1;
}
bool changing_scene(Game_play* play) {
    return play->change_request != 0 && play->change_request != PLAY_REQUEST_FADE_IN;
}
void my_rewrite_door(Structure_actor* s, Game_play* play) {
    if (changing_scene(play)) return;
    const xyz_t w = s->actor.world.position;
    fill_exit(s, play, {w.x + kExitOffset, 0.0f, w.z + kExitOffset}, 1);
    const Home_info* island = island_home();
    const s32 house = island != nullptr ? island->island.host_house : 0;
    common_data.room_owner = (u16)(house < 0 ? 0 : house & 3);
}
void npc_rewrite_door(Structure_actor* s, Game_play* play) {
    if (changing_scene(play)) return;
    const xyz_t h = s->actor.home.position;
    fill_exit(s, play, {h.x, 0.0f, h.z + 60.0f}, 0);
    const Animal_info* v = aCOT_island_villager();
    common_data.room_owner = v != nullptr ? v->id.npc_id : 0xFFFF;
}

#define G(c, a, b, d, e, sl) {100, {c, a, b, d, e}, sl}
const struct mCoBG_unit_offset kMyGround[16] = {
    G(4, 4, 4, 4, 4, 0),      G(10, 4, 10, 10, 10, 1),  G(10, 10, 10, 10, 4, 1), G(4, 4, 4, 4, 4, 0),
    G(10, 4, 10, 10, 10, 1),  G(10, 10, 10, 10, 10, 0), G(10, 10, 10, 10, 10, 0), G(4, 4, 4, 4, 4, 0),
    G(10, 10, 4, 10, 10, 1),  G(10, 10, 10, 10, 10, 0), G(10, 10, 10, 0, 10, 1),  G(0, 0, 0, 0, 0, 0),
    G(4, 4, 4, 4, 4, 0),      G(4, 4, 4, 4, 4, 0),      G(0, 0, 0, 0, 0, 0),      G(0, 0, 0, 0, 0, 0),
};
#undef G

void set_offset(xyz_t at, const struct mCoBG_unit_offset& r, s32 line) {
    if (aSTR_set_offset != nullptr) aSTR_set_offset(at, aSTR_unit_offset_value(&r), "../src/actor/ac_cottage.c", line);
}
void my_set_bgOffset(Structure_actor* s, s32) {
    const xyz_t h = s->actor.home.position;
    for (s32 dz = -1; dz <= 2; dz++) {
        for (s32 dx = -1; dx <= 2; dx++) {
            set_offset({h.x + 40.0f * dx, h.y, h.z + 40.0f * dz}, kMyGround[(dz + 1) * 4 + dx + 1], __LINE__);
        }
    }
}
void npc_set_bgOffset(Structure_actor* s, s32) {
    static const struct mCoBG_unit_offset raised = {100, {7, 7, 7, 7, 7}, 0};
    static const struct mCoBG_unit_offset step = {100, {0, 0, 0, 0, 0}, 0};
    const xyz_t h = s->actor.home.position;
    for (s32 z : {40, 0, -40}) {
        for (s32 x : {-40, 0, 40}) {
            set_offset({h.x + x, h.y, h.z + z}, x == 0 && z == 40 ? step : raised, __LINE__);
        }
    }
}

s32 my_check_door_pl_in(Structure_actor* s, Game_play* play) {
    const Actor* player = get_player_actor_withoutCheck(play);
    if (player == nullptr) return 0;
    const f32 dx = player->world.position.x - (s->actor.world.position.x + 20.0f);
    const f32 dz = player->world.position.z - (s->actor.world.position.z + 20.0f);
    if (dx * dx + dz * dz >= 1600.0f || dx + dz >= 40.0f) return 0;
    const s16 facing = player->shape_info.rot.y;
    if (facing < -32767 || facing > -16385) return 0;
    return chkTrigger(BUTTON_A) ? 1 : 0;
}
s32 npc_check_door_pl_in(Structure_actor*, Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->forward_item != aCOT_NPC_DOOR_ITEM) return 0;
    // A cottage with nobody living in it stays shut.
    if (aCOT_island_villager() == nullptr) return 0;
    return chkTrigger(BUTTON_A) ? 1 : 0;
}

s32 my_check_go_out(Structure_actor*) { return 0; }
s32 npc_check_go_out(Structure_actor*) { return turns_away_now() ? 1 : 0; }

void my_demo_door_open(Actor*) {
    mDemo_Set_house_info(3, 0);
    mDemo_Set_camera(7);
}
void npc_demo_door_open(Actor*) {
    mDemo_Set_house_info(4, 40);
    mDemo_Set_camera(7);
}

f32 my_light_aim(Structure_actor*) {
    const Home_info* island = island_home();
    if (island == nullptr) return 0.0f;
    return mRmTp_Index2LightSwitchStatus(8 + (island->island.host_house & 3)) ? 1.0f : 0.0f;
}
f32 npc_light_aim(Structure_actor* s) {
    const Npc_schedule* r = schedule();
    const s32 t = common_data.time.now_sec;
    return r != nullptr && r->current_kind != 2 && (t > 64799 || t <= 18000) && s->request != aCOT_REQUEST_NPC_OUT
               ? 1.0f
               : 0.0f;
}
void my_ctrl_light(Structure_actor* s) { s->fvalue0 = my_light_aim(s); }
void npc_ctrl_light(Structure_actor* s) {
    // The window's light follows its villager's schedule: each change is
    // logged with what made it (fvalue1 keeps the last aim).
    const f32 aim = npc_light_aim(s);
    if (aim != s->fvalue1) {
        const Npc_schedule* r = schedule();
        const s32 t = common_data.time.now_sec;
        const char* why = aim > 0.0f                    ? "its villager awake at night"
                          : r == nullptr                ? "nobody's schedule"
                          : r->current_kind == 2        ? "its villager asleep"
                          : !(t > 64799 || t <= 18000)  ? "daytime"
                                                        : "its villager coming out";
        pc_log("[PC] cottage %04X: window light %s (%s)\n", (unsigned)s->actor.fg_name, aim > 0.0f ? "on" : "off", why);
        s->fvalue1 = aim;
    }
    chase_f(&s->fvalue0, aim, kLightStep);
}

// ---- the door states ----

void move_closed(Structure_actor* s, Game_play* play);
void move_wait_pl_in(Structure_actor* s, Game_play* play);
void move_wait_pl_out(Structure_actor* s, Game_play* play);
void move_open_in(Structure_actor* s, Game_play* play);
void move_open_out(Structure_actor* s, Game_play* play);
void move_next(Structure_actor*, Game_play*) {}

void setup_door_anime(Structure_actor* s, bool out, f32 start) {
    const Cottage_data* d = Cottage_data_get(s);
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, out ? d->anime_out : d->anime_in, start, kDoorEnd,
                            start, 0.5f, 0.0f, cKF_FRAMECONTROL_STOP, nullptr);
}

void setup_state(Structure_actor* s, s32 state) {
    static const aSTR_PROCESS_PROC kState[7] = {move_closed,   move_wait_pl_in, move_wait_pl_out, move_open_in,
                                                move_open_out, move_open_out,   move_next};
    s->action = state;
    s->process = kState[state];
    switch (state) {
        case aCOT_CLOSED:
            s->request = aCOT_REQUEST_NONE;
            set_door_action(s, 0);
            break;
        case aCOT_OPEN_IN:
            setup_door_anime(s, false, 1.0f);
            break;
        case aCOT_OPEN_PL_OUT:
            setup_door_anime(s, true, 25.0f);
            break;
        case aCOT_OPEN_NPC_OUT:
            setup_door_anime(s, true, 1.0f);
            break;
        default:
            break;
    }
}

void speak_go_out(Actor*) {
    static const u8 colour[4] = {145, 60, 40, 255};
    const Animal_info* v = aCOT_island_villager();
    mDemo_Set_msg_num(aCOT_GO_OUT_MSG + (v != nullptr ? v->id.looks % 6 : 0));
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(colour);
}

void move_closed(Structure_actor* s, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_DOOR, &s->actor)) {
        setup_state(s, door_action(s) == 1 ? aCOT_WAIT_PL_IN : aCOT_WAIT_PL_OUT);
        return;
    }
    if (mDemo_Check(mDemo_TYPE_SPEAK, &s->actor)) return;
    const s32 r = Cottage_check_door_action(s, play);
    if (r == 0) return;
    set_door_action(s, r);
    switch (r) {
        case 1:
            mDemo_Request(mDemo_TYPE_DOOR, &s->actor, Cottage_data_get(s)->demo_door_open);
            break;
        case 2:
            setup_state(s, aCOT_OPEN_PL_OUT);
            break;
        case 3:
            setup_state(s, aCOT_OPEN_IN);
            break;
        case 4:
            setup_state(s, aCOT_OPEN_NPC_OUT);
            break;
        case 5:
            mDemo_Request(mDemo_TYPE_SPEAK, &s->actor, speak_go_out);
            break;
        default:
            break;
    }
}

void move_wait_pl_in(Structure_actor* s, Game_play* play) {
    if (aSTR_player_door_label(play) != static_cast<void*>(s)) return;
    mBGMPsComp_make_ps_wipe(kMusicWipe);
    setup_state(s, aCOT_OPEN_IN);
}

void move_wait_pl_out(Structure_actor* s, Game_play* play) {
    if (mPlib_check_player_outdoor_start(play)) setup_state(s, aCOT_OPEN_PL_OUT);
}

void set_doorSE(Structure_actor* s) {
    static const f32 kIn[4] = {10.0f, 14.0f, 35.0f, 50.0f};
    static const f32 kOut[4] = {2.0f, 8.0f, 33.0f, 40.0f};
    const bool in = s->request == aCOT_REQUEST_NPC_IN || s->request == aCOT_REQUEST_PL_IN;
    const f32* frames = in ? kIn : kOut;
    for (s32 i = 0; i < 4; i++) {
        if (cKF_FrameControl_passCheck_now(&s->keyframe.frame_ctrl, frames[i])) {
            sound_out(s, (u16)(6 + i));
            return;
        }
    }
}

void move_open_in(Structure_actor* s, Game_play* play) {
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    set_doorSE(s);
    if (s->keyframe_result != 1) return;
    if (door_action(s) == 1) {
        const Cottage_data* d = Cottage_data_get(s);
        d->rewrite_door(s, play);
        goto_other_scene(play, d->door, 0);
        play->change_request = PLAY_REQUEST_HOUSE_DOOR;
        mDemo_End(&s->actor);
        setup_state(s, aCOT_NEXT);
    } else {
        setup_state(s, aCOT_CLOSED);
    }
}

void move_open_out(Structure_actor* s, Game_play*) {
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    set_doorSE(s);
    if (s->keyframe_result == 1) setup_state(s, aCOT_CLOSED);
}

// ---- construction, frames, drawing ----

void common_ct(Structure_actor* s) {
    const Cottage_data* d = Cottage_data_get(s);
    cKF_Skeleton_R* skeleton = d->skeleton;
    // One of no joints draws nothing and is kept: its animation still runs.
    if (skeleton != nullptr && skeleton->num_joints != 0) skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    cKF_SkeletonInfo_R_init(&s->keyframe, s->keyframe.skeleton, d->anime_in, 1.0f, kDoorEnd, 1.0f, 0.5f, 0.0f,
                            cKF_FRAMECONTROL_STOP, nullptr);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    d->set_bgOffset(s, 1);
    s->fvalue0 = d->light_aim(s);
    s->fvalue1 = s->fvalue0;
}

void my_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    s->ivalue2 = s->season == 3 ? 1 : 0;
    a->world.position.x += 20.0f;
    a->world.position.z += 20.0f;
    common_ct(s);
    setup_state(s, aCOT_CLOSED);
}
void npc_ct(Actor* a, Game_play*) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    s->ivalue2 = s->season == 3 ? 3 : 2;
    common_ct(s);
    aSTR_change_FGUnit(s, 1);
    setup_state(s, aCOT_CLOSED);
}
void my_dt(Actor* a, Game_play*) { cKF_SkeletonInfo_R_dt(&as(a)->keyframe); }
void npc_dt(Actor* a, Game_play*) {
    aSTR_change_FGUnit(as(a), 0);
    cKF_SkeletonInfo_R_dt(&as(a)->keyframe);
}

void cottage_move(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    if (s->process != nullptr) s->process(s, play);
    Cottage_data_get(s)->ctrl_light(s);
}

void cottage_init(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    pc_mp_fg_quiet++;
    mFI_SetFG_common(Cottage_data_get(s)->door_item, a->home.position, 0);
    pc_mp_fg_quiet--;
    cottage_move(a, play);
    a->move = cottage_move;
}

u32 rgba(u32 r, u32 g, u32 b, u32 al) { return (r << 24) | (g << 16) | (b << 8) | al; }

struct DrawContext {
    Structure_actor* s;
    Game_play* play;
};

int draw_before(Game*, cKF_SkeletonInfo_R*, int joint, Gfx** model, u8*, void* arg, s_xyz*, xyz_t*) {
    auto* c = static_cast<DrawContext*>(arg);
    if (joint == kLightJoint) {
        const f32 l = c->s->fvalue0;
        gfx_buf_append(gfx_buf_opaque(c->play->game.graph), 0xFA000000u,
                       rgba((u32)(255.0f * l + 0.5f), (u32)(255.0f * l + 0.5f), (u32)(150.0f * l + 0.5f), 255));
    } else if (joint == kWindowJoint) {
        *model = nullptr;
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
    const f32 l = c->s->fvalue0;
    Gfx* window = Cottage_data_get(c->s)->window_model;
    _texture_z_light_fog_prim_shadow(graph);
    if (l > 0.0f) {
        gfx_buf_append(buf, 0xFA000000u | (u32)(l * 120.0f + 0.5f), rgba(255, 255, 150, 0));
    } else {
        gfx_buf_append(buf, 0xFA000000u, 0u);
    }
    gfx_buf_append(buf, 0xDA380003u, gfx_addr(m));
    // Geometry mode: clear every bit, then set the ones given.
    gfx_buf_append(buf, 0xD9000000u, 0x210455u);
    aSTR_call_model(buf, window);
    gfx_buf_append(buf, 0xD9000000u, 0x210445u);
    aSTR_call_model(buf, window);
    gfx_buf_append(buf, 0xD9FFFFAFu, 0u);
}

void cottage_draw(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    cKF_Skeleton_R* skeleton = s->keyframe.skeleton;
    if (skeleton == nullptr) return;
    Graph* graph = play->game.graph;
    THA_GA* opa = gfx_buf_opaque(graph);
    auto* matrices = static_cast<TarnMtx*>(
        THA_GA_alloc16(opa, sizeof(TarnMtx) * (skeleton->num_dl_joints > 0 ? skeleton->num_dl_joints : 1)));
    if (matrices == nullptr) return;
    _texture_z_light_fog_prim_npc(graph);
    const auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u16* palette = (clip != nullptr && clip->get_pal_segment != nullptr)
                       ? clip->get_pal_segment(Cottage_data_get(s)->pal_no)
                       : nullptr;
    if (palette != nullptr) gfx_buf_append(opa, 0xDB060020u, gfx_addr(palette));
    DrawContext context = {s, play};
    cKF_Si3_draw_R_SV(&play->game, &s->keyframe, matrices, draw_before, draw_after, &context);
    const auto* items = static_cast<bIT_clip*>(CLIP(CLIP_BG_ITEM));
    const Structure_shadow_data* sh = Cottage_data_get(s)->shadow;
    if (items != nullptr && items->draw_shadow != nullptr && sh != nullptr) {
        const bIT_shadow_data shadow = {(s32)sh->vtx_num, sh->vtx_fix, sh->size, sh->vtx, sh->dl};
        items->draw_shadow(play, &shadow, 1);
    }
}

}  // namespace

Cottage_data Cottage_data_table[4] = {
    {&cKF_bs_r_obj_s_myhome_i, &cKF_ba_r_obj_s_myhome_i, &cKF_ba_r_obj_s_myhome_i_out, 54, 96,
     obj_s_myhome_i_window_model, &kShadowMy, aCOT_MY_DOOR_ITEM, &Door_data_cottage_my, my_rewrite_door,
     my_set_bgOffset, my_check_door_pl_in, my_check_go_out, my_demo_door_open, my_light_aim, my_ctrl_light},
    {&cKF_bs_r_obj_s_myhome_i, &cKF_ba_r_obj_s_myhome_i, &cKF_ba_r_obj_s_myhome_i_out, 54, 96,
     obj_s_myhome_i_window_model, &kShadowMy, aCOT_MY_DOOR_ITEM, &Door_data_cottage_my, my_rewrite_door,
     my_set_bgOffset, my_check_door_pl_in, my_check_go_out, my_demo_door_open, my_light_aim, my_ctrl_light},
    {&cKF_bs_r_obj_s_house_i, &cKF_ba_r_obj_s_house_i, &cKF_ba_r_obj_s_house_i_out, 55, 97,
     obj_s_house_i_window_model, &kShadowNpc, aCOT_NPC_DOOR_ITEM, &Door_data_cottage_npc, npc_rewrite_door,
     npc_set_bgOffset, npc_check_door_pl_in, npc_check_go_out, npc_demo_door_open, npc_light_aim, npc_ctrl_light},
    {&cKF_bs_r_obj_s_house_i, &cKF_ba_r_obj_s_house_i, &cKF_ba_r_obj_s_house_i_out, 55, 97,
     obj_s_house_i_window_model, &kShadowNpc, aCOT_NPC_DOOR_ITEM, &Door_data_cottage_npc, npc_rewrite_door,
     npc_set_bgOffset, npc_check_door_pl_in, npc_check_go_out, npc_demo_door_open, npc_light_aim, npc_ctrl_light},
};

const Cottage_data* Cottage_data_get(const Structure_actor* s) { return &Cottage_data_table[kind(s)]; }

Animal_info* aCOT_island_villager(void) {
    Home_info* island = common_data.island_home;
    if (island == nullptr || !mNpc_IsVillagerId(island->island.animal.id.npc_id)) return nullptr;
    return &island->island.animal;
}

s32 Cottage_check_door_action(Structure_actor* s, Game_play* play) {
    const Cottage_data* d = Cottage_data_get(s);
    if (d->check_door_pl_in(s, play)) {
        if (d->check_go_out(s)) return 5;
        s->request = aCOT_REQUEST_PL_IN;
        return 1;
    }
    switch (s->request) {
        case aCOT_REQUEST_NPC_IN:
            return 3;
        case aCOT_REQUEST_NPC_OUT:
            return 4;
        case aCOT_REQUEST_PL_OUT:
            return mPlib_check_player_outdoor_start(play) ? 2 : 0;
        default:
            return 0;
    }
}

Actor_profile actor_profile_202 = {aCOT_MY_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aCOT_MY_ITEM, 3, {},
                                    sizeof(Structure_actor), my_ct, my_dt, cottage_init, cottage_draw, nullptr};
Actor_profile actor_profile_203 = {aCOT_NPC_PROFILE, ACTOR_PART_ITEM, 0, 0, aCOT_NPC_ITEM, 3, {},
                                     sizeof(Structure_actor), npc_ct, npc_dt, cottage_init, cottage_draw, nullptr};
extern Actor_profile Cottage_My_Profile __attribute__((alias("actor_profile_202")));
extern Actor_profile Cottage_Npc_Profile __attribute__((alias("actor_profile_203")));
