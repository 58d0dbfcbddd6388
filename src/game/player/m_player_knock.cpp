// Knocking before going into a door that wants it, and switching on the
// lighthouse: both step to a spot along their animation's root motion and
// play one animation. The knock then asks for the door again, with the
// values the door was first asked with.
#include "m_player.h"
#include "m_player_lib.h"

#include <cstring>

void Player_actor_sound_knock(Player_actor* player);

namespace {

constexpr s32 kAnimeKnock = 117;    // knock1
constexpr s32 kAnimeLightOn = 143;  // light_on1
constexpr f32 kKnockFrames[2] = {13.0f, 20.0f};
constexpr s32 kPriorityRefile = 39;

// Root motion from where the player stands to the spot and facing, in the
// ground plane and in angle, blended over the given frames.
void start_root_motion(Player_actor* player, const xyz_t* spot, s16 angle, f32 blend) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, spot, actor->shape_info.rot.y, angle,
                                             &player->body_skeleton, 5, blend);
}

s32 root_motion_frame(Player_actor* player, Game_play* play, f32* before) {
    Actor* actor = &player->actor;
    const s32 end = Player_actor_CulcAnimation_Base2(player, before);
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    return end;
}

// Gives the door back as it was first asked for. The knock stands at 38, so
// a request that came in meanwhile is at least as strong as the door's 39
// and was filed first: it stays, with its own values.
void refile_door(Player_actor* player, Game_play* play) {
    Player_main_knock_door& d = player->main_data.knock_door;
    if (d.refiled) return;
    d.refiled = 1;
    if (player->request_pending) return;
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.door = d.req.door;
    player->request.door_label = d.label;
    Player_actor_request_main_index(play, d.req.next_main_index, kPriorityRefile);
}

}  // namespace

// ---- Knock_door ------------------------------------------------------------------------
s32 Player_actor_request_main_knock_door(Game_play* play, const xyz_t* pos, s16 angle, s32 priority) {
    if (pos == nullptr || !Player_actor_check_request_main_able(play, mPlayer_INDEX_KNOCK_DOOR, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    // The door's own values stay where its request left them.
    Player_request_knock_door& r = player->request.data.knock_door;
    r.next_main_index = player->requested_main_index;
    r.knock_pos = *pos;
    r.knock_angle = angle;
    Player_actor_request_main_index(play, mPlayer_INDEX_KNOCK_DOOR, priority);
    return 1;
}

void Player_actor_setup_main_Knock_door(Player_actor* player, Game_play* play) {
    player->main_data.knock_door = {};
    Player_main_knock_door& d = player->main_data.knock_door;
    d.req = player->request.data.knock_door;
    d.label = player->request.door_label;
    s32 part_anime = kAnimeKnock;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeKnock, &part_anime, &part_table, -5.0f);
    Player_actor_set_root_base_transform(player);
    start_root_motion(player, &d.req.knock_pos, d.req.knock_angle, 5.0f);
    Player_actor_InitAnimation_Base2(player, play, kAnimeKnock, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Knock_door(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 end = root_motion_frame(player, play, &before);
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    if (fc.current != before) {
        for (const f32 knock : kKnockFrames) {
            if (Player_actor_Check_AnimationFrame(&fc, knock)) Player_actor_sound_knock(player);
        }
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (end) refile_door(player, play);
}

void Player_actor_settle_main_Knock_door(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    player->actor.world.angle.y = player->main_data.knock_door.req.knock_angle;
}

// ---- Switch_on_lighthouse --------------------------------------------------------------
s32 Player_actor_request_main_switch_on_lighthouse_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority) {
    if (pos == nullptr || !Player_actor_check_request_main_able(play, mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE, priority)) {
        return 0;
    }
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_request_lighthouse& r = player->request.data.lighthouse;
    r.angle = angle;
    // The switch is reached on the level the player stands on.
    r.pos = {pos->x, player->actor.world.position.y, pos->z};
    Player_actor_request_main_index(play, mPlayer_INDEX_SWITCH_ON_LIGHTHOUSE, priority);
    return 1;
}

s32 Player_actor_request_main_lighthouse_slot(Game_play* play, const Player_request_pass* pass, s32 priority) {
    if (pass == nullptr) return 0;
    const xyz_t pos = {pass->floats[0], pass->floats[1], pass->floats[2]};
    return Player_actor_request_main_switch_on_lighthouse_all(play, &pos, static_cast<s16>(pass->values[0]), priority);
}

void Player_actor_setup_main_Switch_on_lighthouse(Player_actor* player, Game_play* play) {
    player->main_data.lighthouse = {};
    Player_main_lighthouse& d = player->main_data.lighthouse;
    d.req = player->request.data.lighthouse;
    player->actor.world.angle.y = d.req.angle;
    Player_actor_set_root_base_transform(player);
    start_root_motion(player, &d.req.pos, d.req.angle, 9.0f);
    Player_actor_InitAnimation_Base2(player, play, kAnimeLightOn, kAnimeLightOn, 1.0f, 1.0f, 0.5f, 9.0f,
                                     cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Switch_on_lighthouse(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 end = root_motion_frame(player, play, &before);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (!end) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

void Player_actor_settle_main_Switch_on_lighthouse(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    player->actor.world.angle.y = player->main_data.lighthouse.req.angle;
}
