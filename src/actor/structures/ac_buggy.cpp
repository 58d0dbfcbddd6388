// The fortune-teller's wagon.
#include "ac_buggy.h"
#include "ac_structure_data.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "graphics/m_rcp.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"

#include <cstdlib>

Door_data aBGY_buggy_door_data = {18, 4, 0, 0, {160, 0, 300}, 0, 1};
Structure_family aBGY_family;

// The wagon's summer and winter skeletons, doors and windows, and its
// shadow, come with the game data.
aSTR_DISC_SKELETON(cKF_bs_r_obj_s_uranai);
aSTR_DISC_SKELETON(cKF_bs_r_obj_w_uranai);
aSTR_DISC_ANIME(cKF_ba_r_obj_s_uranai);
aSTR_DISC_ANIME(cKF_ba_r_obj_w_uranai);
aSTR_DISC_MODEL(obj_s_uranai_window_model);
aSTR_DISC_MODEL(obj_w_uranai_window_model);
aSTR_DISC_SHADOW(aBGY_shadow_data, 60.0f);
s32 (*aBGY_check_event)(u32 code) = mEv_CheckEvent;

namespace {

#define F(h) {100, {h, h, h, h, h}, 0}
const s16 kUnits[9][2] = {{-40, 40}, {0, 40}, {40, 40}, {-40, 0}, {0, 0}, {40, 0}, {-40, -40}, {0, -40}, {40, -40}};
const struct mCoBG_unit_offset kGround[9] = {
    {100, {8, 8, 0, 8, 8}, 1}, F(8), {100, {8, 8, 8, 0, 8}, 1},
    F(8),                      F(8), F(8),
    {100, {8, 0, 8, 8, 8}, 1}, F(8), {100, {8, 8, 8, 8, 0}, 1},
};
#undef F
aSTR_door_row kDoors[4];

s32 is_open() { return aBGY_check_event != nullptr && aBGY_check_event(aBGY_OPEN_EVENT) ? 1 : 0; }
s32 night(Structure_actor*, Game_play*) { return aSTR_is_night(common_data.time.now_sec); }

void talk_setup(Actor*) {
    static const u8 colour[4] = {145, 60, 40, 255};
    mDemo_Set_msg_num(aBGY_SHUT_MESSAGE);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(colour);
}

s32 check_player2(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    const u16 heading = (u16)player->actor.world.angle.y;
    return heading > 0x6000 && heading <= 0x9FFF && player->actor.speed > 0.0f;
}

void close_wait(Structure_actor* s, Game_play* play) {
    if (mDemo_Check(mDemo_TYPE_TALK, &s->actor)) return;
    if (is_open()) {
        if (aBGY_check_player(s, play) != 0) aSTR_setup_action(s, &aBGY_family, aBGY_OPEN_DOOR);
        return;
    }
    if (std::abs((s32)s->actor.player_angle_y) <= 8191) mDemo_Request(mDemo_TYPE_TALK, &s->actor, talk_setup);
}

void open_wait(Structure_actor* s, Game_play* play) {
    const xyz_t w = s->actor.world.position;
    if (aSTR_player_door_label(play) == static_cast<void*>(s)) {
        // The wagon's exit is at its own height.
        const f32 y = w.y;
        aEVS_rewrite_out_data(s, play, w.x, w.z + 100.0f, 0, &y);
        goto_other_scene(play, &aBGY_buggy_door_data, 1);
        return;
    }
    if (mPlib_check_player_actor_main_index_OutDoorMove(play)) return;
    const s32 at = aBGY_check_player(s, play);
    if (at == 0 || !is_open()) {
        aSTR_setup_action(s, &aBGY_family, aBGY_CLOSE_DOOR);
    } else if (at == 2 && check_player2(play)) {
        Player_actor* player = Player_actor_get(play);
        const xyz_t target = {w.x, player->actor.world.position.y, w.z + 64.0f};
        mPlib_request_main_door_type1(play, &target, (s16)-32767, 1, s);
    }
}

void close_door(Structure_actor* s, Game_play*) { aSTR_door_moving(s, &aBGY_family, aBGY_CLOSE_WAIT); }
void open_door(Structure_actor* s, Game_play*) { aSTR_door_moving(s, &aBGY_family, aBGY_OPEN_WAIT); }

Structure_actor* as(Actor* a) { return reinterpret_cast<Structure_actor*>(a); }

void buggy_ct(Actor* a, Game_play* play) {
    Structure_actor* s = as(a);
    s->season = common_data.time.season;
    cKF_Skeleton_R* skeleton = aBGY_family.skeleton[s->season == 3 ? 1 : 0];
    skeleton = aSTR_disc_skeleton(skeleton, aSTR_JOINT_MAX);
    cKF_SkeletonInfo_R_ct(&s->keyframe, skeleton, nullptr, &s->work[0].x, &s->morph[0].x);
    aSTR_set_bgOffset(s, &aBGY_family, 1);
    aEVS_take_front_unit(aEVS_front(s));
    aSTR_setup_action(s, &aBGY_family, aSTR_player_on_exit(s, play, &aBGY_family) ? aBGY_OPEN_WAIT : aBGY_CLOSE_WAIT);
    s->actor.talk_distance = 80.0f;
    s->keyframe_result = cKF_SkeletonInfo_R_play(&s->keyframe);
    s->keyframe_frame = 1;
    aSTR_ctrl_light(s, play, &aBGY_family, 1);
}

void buggy_dt(Actor* a, Game_play*) {
    aEVS_free_front_unit(aEVS_front(as(a)));
    cKF_SkeletonInfo_R_dt(&as(a)->keyframe);
}

void buggy_move(Actor* a, Game_play* play) { aEVS_site_move(as(a), play, &aBGY_family, true); }
void buggy_init(Actor* a, Game_play* play) { aSTR_base_init(as(a), play, &aBGY_family, buggy_move); }
void buggy_draw(Actor* a, Game_play* play) { aSTR_base_draw(as(a), play, &aBGY_family); }

const bool ready = [] {
    kDoors[aBGY_CLOSE_WAIT] = {close_wait, 1.0f, 1.0f, 0.0f, 0};
    kDoors[aBGY_OPEN_WAIT] = {open_wait, 17.0f, 17.0f, 0.0f, 0};
    kDoors[aBGY_CLOSE_DOOR] = {close_door, 1.0f, 17.0f, 0.5f, 0};
    kDoors[aBGY_OPEN_DOOR] = {open_door, 17.0f, 1.0f, 0.5f, 0};
    Structure_family& f = aBGY_family;
    f.skeleton[0] = &cKF_bs_r_obj_s_uranai;
    f.skeleton[1] = &cKF_bs_r_obj_w_uranai;
    f.door_anime[0] = &cKF_ba_r_obj_s_uranai;
    f.door_anime[1] = &cKF_ba_r_obj_w_uranai;
    f.window_model[0] = obj_s_uranai_window_model;
    f.window_model[1] = obj_w_uranai_window_model;
    f.door_table = kDoors;
    f.door_num = 4;
    f.ground.table[0] = kGround;
    f.ground.table[1] = kGround;
    f.ground.list = kUnits;
    f.ground.count = 9;
    f.ground.file = "src/actor/ac_buggy_move";
    f.ctrl_light = night;
    f.float_light = 1;
    f.door_item = 0xF118;
    f.exit_x = 0.0f;
    f.exit_z = 100.0f;
    f.entry_door = &aBGY_buggy_door_data;
    f.pal_no = 65;
    f.palette_xlu = 1;
    f.preset = _texture_z_light_fog_prim;
    f.frame_joint = 1;
    f.frame_env = 0;
    f.frame_alpha = 255;
    f.light_rgb[0] = 255;
    f.light_rgb[1] = 255;
    f.light_rgb[2] = 150;
    f.round_light = 1;
    f.window_joint = 7;
    f.window_xlu = 0;
    f.window_preset = _texture_z_light_fog_prim_shadow;
    f.shadow = &aBGY_shadow_data;
    return true;
}();

}  // namespace

s32 aBGY_check_player(Structure_actor* s, Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    const f32 dx = player->actor.world.position.x - s->actor.world.position.x;
    const f32 dz = player->actor.world.position.z - (s->actor.world.position.z + 60.0f);
    const f32 d2 = dx * dx + dz * dz;
    const u16 facing = (u16)player->actor.shape_info.rot.y;
    if (facing > 0x6000 && facing <= 0x9FFF && d2 < 480.0f) return 2;
    return d2 < 1200.0f ? 1 : 0;
}

Actor_profile actor_profile_93 = {aBGY_PROFILE, ACTOR_PART_ITEM, 0, 0x800, 0x5827, 3, {}, sizeof(Structure_actor),
                                  buggy_ct, buggy_dt, buggy_init, buggy_draw, nullptr};
extern Actor_profile Buggy_Profile __attribute__((alias("actor_profile_93")));
