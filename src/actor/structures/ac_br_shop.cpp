// The broker's tent. The sale's end and the count sold are the broker's
// record in the saved special event, which the sale in the tent writes.
#include "ac_br_shop.h"
#include "ac_structure_data.h"

#include "actor/event_ctrl/ac_broker_design.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_rcp.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "services/lb_rtc.h"

#include <cstdlib>

Door_data aBRS_br_shop_door_data = {12, 4, 0, 0, {160, 0, 280}, 0, 1};
Structure_family aBRS_family;

// The tent's summer and winter skeletons, cloth doors and windows, and its
// shadow's vertices and list come with the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_yamishop);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_yamishop);
aSTR_DISC_ANIME(cKF_ba_r_obj_s_yamishop);
aSTR_DISC_ANIME(cKF_ba_r_obj_w_yamishop);
aSTR_DISC_MODEL(obj_s_yamishop_window_model);
aSTR_DISC_MODEL(obj_w_yamishop_window_model);
alignas(16) Vtx obj_yamishop_shadow_v[8];
PC_DATA_OBJECT(obj_yamishop_shadow_v);
aSTR_DISC_MODEL(obj_yamishop_shadowT_model);
s32 (*aBRS_check_event)(u32 code) = mEv_CheckEvent;

namespace {

#define F(h) {100, {h, h, h, h, h}, 0}
const s16 kUnits[9][2] = {{-40, 40}, {0, 40}, {40, 40}, {-40, 0}, {0, 0}, {40, 0}, {-40, -40}, {0, -40}, {40, -40}};
const struct mCoBG_unit_offset kGround[9] = {F(9), F(9), F(9), F(9), F(9), F(9), F(9), F(9), F(9)};
#undef F
const u8 kShadowMove[8] = {1, 0, 0, 1, 1, 0, 0, 1};
const Structure_shadow_data kShadow = {8, kShadowMove, 60.0f, obj_yamishop_shadow_v, obj_yamishop_shadowT_model};
aSTR_door_row kDoors[4];

bool on_sale() { return aBRS_check_event != nullptr && aBRS_check_event(aBRS_SALE_EVENT) != 0; }
bool sale_over() { return lbRTC_IsOverRTC(&aBRD_record()->end) != 0; }
// The flag stays as construction set it: the sale's state at that moment.
s32& may_close(Structure_actor* s) { return s->ivalue2; }

s32 light(Structure_actor* s, Game_play*) {
    return s->action != aBRS_CLOSE_WAIT && aSTR_is_night(common_data.time.now_sec) ? 1 : 0;
}

void talk_setup(Actor*) {
    static const u8 colour[4] = {145, 60, 40, 255};
    mDemo_Set_msg_num(aBRS_SHUT_MESSAGE);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(1);
    mPlib_Set_able_hand_all_item_in_demo(1);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(colour);
}

void close_wait(Structure_actor* s, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_TALK, &s->actor)) return;
    if (aBRS_open_check(s) == 2) {
        aSTR_setup_action(s, &aBRS_family, aBRS_OPEN_DOOR);
        return;
    }
    if (std::abs((s32)s->actor.player_angle_y) <= 0x1FFF) mDemo_Request(mDemo_TYPE_TALK, &s->actor, talk_setup);
}

void open_wait(Structure_actor* s, Game_play* play) {
    const xyz_t w = s->actor.world.position;
    if (aSTR_player_door_label(play) == static_cast<void*>(s)) {
        // The exit is at the tent's own height.
        const f32 y = w.y;
        aEVS_rewrite_out_data(s, play, w.x, w.z + 100.0f, 0, &y);
        goto_other_scene(play, &aBRS_br_shop_door_data, 1);
        return;
    }
    if (mPlib_check_player_actor_main_index_OutDoorMove(play)) return;
    if (aBRS_check_player(s, play)) {
        Player_actor* player = Player_actor_get(play);
        const xyz_t target = {w.x, player->actor.world.position.y, w.z + 64.0f};
        mPlib_request_main_door_type1(play, &target, (s16)0x8000, 1, s);
    } else if (aBRS_open_check(s) != 2) {
        aSTR_setup_action(s, &aBRS_family, aBRS_CLOSE_DOOR);
    }
}

void close_door(Structure_actor* s, Game_play*) { aSTR_door_moving(s, &aBRS_family, aBRS_CLOSE_WAIT); }
void open_door(Structure_actor* s, Game_play*) { aSTR_door_moving(s, &aBRS_family, aBRS_OPEN_WAIT); }

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

void br_shop_ct(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = aBRS_family.skeleton[s->season == 3 ? 1 : 0];
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    aSTR_set_bgOffset(s, &aBRS_family, 1);
    aEVS_take_front_unit(aEVS_front(s));
    s->actor.talk_distance = 80.0f;
    s32 action = aBRS_OPEN_WAIT;
    may_close(s) = 0;
    if (aSTR_player_on_exit(s, play, &aBRS_family) || !on_sale() || sale_over()) {
        may_close(s) = 1;
        if (!aSTR_player_on_exit(s, play, &aBRS_family)) action = aBRS_CLOSE_WAIT;
    }
    aSTR_setup_action(s, &aBRS_family, action);
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = 1;
    aSTR_ctrl_light(s, play, &aBRS_family, 1);
}

void br_shop_dt(Actor* a, Game_play*) {
    aEVS_free_front_unit(aEVS_front(as(a)));
    cKF_SkeletonInfo_R_dt(&as(a)->keyframe);
    if (aBRD_record()->goods_sold >= aBRS_SOLD_OUT) mEv_special_event_soldout(aBRS_SOLDOUT_EVENT);
}

void br_shop_move(Actor* a, Game_play* play) { aEVS_site_move(as(a), play, &aBRS_family, true); }
void br_shop_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &aBRS_family, br_shop_move); }
void br_shop_draw(Actor* a, Game_play* play) { aSTR_base_draw(as(a), play, &aBRS_family); }

const bool ready = [] {
    kDoors[aBRS_CLOSE_WAIT] = {close_wait, 1.0f, 1.0f, 0.0f, 0};
    kDoors[aBRS_OPEN_WAIT] = {open_wait, 17.0f, 17.0f, 0.0f, 0};
    kDoors[aBRS_CLOSE_DOOR] = {close_door, 1.0f, 17.0f, 0.5f, 0};
    kDoors[aBRS_OPEN_DOOR] = {open_door, 17.0f, 1.0f, 0.5f, 0};
    Structure_family& f = aBRS_family;
    f.skeleton[0] = &cKF_bs_r_obj_s_yamishop;
    f.skeleton[1] = &cKF_bs_r_obj_w_yamishop;
    f.door_anime[0] = &cKF_ba_r_obj_s_yamishop;
    f.door_anime[1] = &cKF_ba_r_obj_w_yamishop;
    f.window_model[0] = obj_s_yamishop_window_model;
    f.window_model[1] = obj_w_yamishop_window_model;
    f.door_table = kDoors;
    f.door_num = 4;
    f.ground.table[0] = kGround;
    f.ground.table[1] = kGround;
    f.ground.list = kUnits;
    f.ground.count = 9;
    f.ground.file = "src/actor/ac_br_shop_move";
    f.ctrl_light = light;
    f.float_light = 1;
    f.door_item = 0xF117;
    f.exit_x = 0.0f;
    f.exit_z = 100.0f;
    f.entry_door = &aBRS_br_shop_door_data;
    f.pal_no = 64;
    f.preset = _texture_z_light_fog_prim;
    f.frame_joint = 1;
    f.frame_env = 0;
    f.frame_alpha = 255;
    f.light_rgb[0] = 255;
    f.light_rgb[1] = 255;
    f.light_rgb[2] = 150;
    f.round_light = 1;
    f.window_joint = 5;
    f.window_xlu = 0;
    f.window_preset = _texture_z_light_fog_prim_shadow;
    f.shadow = &kShadow;
    return true;
}();

}  // namespace

s32 aBRS_open_check(Structure_actor* s) {
    if (!on_sale()) return 1;
    return may_close(s) == 1 && sale_over() ? 1 : 2;
}

s32 aBRS_check_player(Structure_actor* s, Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    const f32 dx = player->actor.world.position.x - s->actor.world.position.x;
    const f32 dz = player->actor.world.position.z - (s->actor.world.position.z + 60.0f);
    const u16 facing = (u16)player->actor.shape_info.rot.y;
    return facing >= 0x6001 && facing <= 0x9FFF && dx * dx + dz * dz < 800.0f ? 1 : 0;
}

Actor_profile actor_profile_54 = {aBRS_PROFILE, ACTOR_PART_ITEM, 0, 0x800, aBRS_ITEM, 3, {}, sizeof(Structure_actor),
                                  br_shop_ct, br_shop_dt, br_shop_init, br_shop_draw, nullptr};
extern Actor_profile BrShop_Profile __attribute__((alias("actor_profile_54")));
