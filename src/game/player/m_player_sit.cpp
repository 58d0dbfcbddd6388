// Sitting down on a seat in a house room and getting up again. The room
// manager decides when walking against a seat means sitting down and names
// the seat, which is carried through so that the sounds are the seat's own.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "services/m_lib.h"

namespace {

constexpr s32 kAnimeSitdown = 35;      // sitdown1
constexpr s32 kAnimeSitdownWait = 36;  // sitdown_wait1
constexpr s32 kAnimeStandup = 37;      // standup1

// Gives the skeleton a fixed base, turned by 0x4000, a quarter of a full turn, and raised by 1000.
// Both setups that use root motion call it before they start that motion.
void set_base_upright(Player_actor* player) {
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
}

// Body and part share one animation, which stops at its last frame; the main steps wait for that
// end to go on to the next state.
void start_once(Player_actor* player, Game_play* play, s32 anime, f32 morph) {
    Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, 0.5f, morph, cKF_FRAMECONTROL_STOP, 0);
}

// Needs the frame value from before this step's animation update. Without the first test a mark
// would fire again while the animation stands still on it.
bool passes(Player_actor* player, f32 before, f32 frame) {
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    return fc.current != before && Player_actor_Check_AnimationFrame(&fc, frame);
}

// The closing steps shared by the three states. The seated state passes false for correct, which
// leaves out the correction meant for a standing player.
void finish_frame(Player_actor* player, Game_play* play, bool correct) {
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    if (correct) Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
}

// Files a request that carries nothing but the seat. The rest of the data is cleared, and a
// refused request leaves it untouched.
s32 file_seat(Game_play* play, s32 index, s32 seat, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || !Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_request_furniture& r = player->request.data.furniture;
    r = {};
    r.furniture = seat;
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

}  // namespace

// ---- requests -------------------------------------------------------------------------------
s32 Player_actor_Check_able_request_main_sitdown(s32 main_index) {
    // Relies on the order of the state indices: a state added between WAIT and DASH would be able
    // to sit down too.
    return main_index >= mPlayer_INDEX_WAIT && main_index <= mPlayer_INDEX_DASH;
}

s32 Player_actor_request_main_sitdown(Game_play* play, s32 direction, const xyz_t* pos, s32 seat, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || pos == nullptr) return 0;
    if (!Player_actor_Check_able_request_main_sitdown(player->main_index)) return 0;
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_SITDOWN, priority)) return 0;
    Player_request_furniture& r = player->request.data.furniture;
    r = {};
    r.angle = Player_actor_Get_Angle_fromIndex(direction);
    // Only x and z come from the seat; the height stays the player's own, and the animation
    // supplies the rise.
    r.pos = {pos->x, player->actor.world.position.y, pos->z};
    r.furniture = seat;
    Player_actor_request_main_index(play, mPlayer_INDEX_SITDOWN, priority);
    return 1;
}

// The library's entry passes the angle of the direction index.
s32 Player_actor_request_main_sitdown_slot(Game_play* play, const Player_request_pass* pass, s32 priority) {
    // The request takes a direction index and turns it back into an angle, so the player ends up
    // facing one of the indexed directions even if the angle given lies between two.
    const xyz_t pos = {pass->floats[0], pass->floats[1], pass->floats[2]};
    return Player_actor_request_main_sitdown(play, Player_actor_Get_Index_fromAngle(pass->values[0]), &pos,
                                             pass->values[1], priority);
}

s32 Player_actor_request_main_sitdown_wait(Game_play* play, s32 seat, s32 priority) {
    return file_seat(play, mPlayer_INDEX_SITDOWN_WAIT, seat, priority);
}

// Standing up needs the spot in front of the seat free of villagers.
s32 Player_actor_request_main_standup(Game_play* play, s32 seat, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    const s16 facing = player->actor.shape_info.rot.y;
    const xyz_t& p = player->actor.world.position;
    // The spot is 35 ahead of the player: with a facing of 0 it is at z + 35, with 0x4000 at x +
    // 35. If it is taken the request returns 0, and the seated state asks again while the stick is
    // held.
    const xyz_t spot = {p.x + 35.0f * sin_s(facing), p.y, p.z + 35.0f * cos_s(facing)};
    if (Player_actor_SearchPosition_npc_forStand(play, &spot)) return 0;
    return file_seat(play, mPlayer_INDEX_STANDUP, seat, priority);
}

// ---- Sitdown --------------------------------------------------------------------------------
void Player_actor_setup_main_Sitdown(Player_actor* player, Game_play* play) {
    const Player_request_furniture req = player->request.data.furniture;
    Actor* actor = &player->actor;
    player->main_data.rest = {req.furniture, 0};
    // The movement angle takes the new direction at once, while the visible rotation is left as it
    // is. The root motion below is given both angles and brings the body round during the
    // animation.
    actor->world.angle.y = req.angle;
    set_base_upright(player);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, &req.pos, actor->shape_info.rot.y, req.angle,
                                             &player->body_skeleton, 5, 5.0f);
    start_once(player, play, kAnimeSitdown, -3.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_JUMP(player);
}

void Player_actor_main_Sitdown(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    const s32 seat = player->main_data.rest.furniture;
    // The seat number goes along with the sound, which is why it is handed through each request.
    if (passes(player, before, 18.0f)) Player_actor_sound_SIT(player, seat);
    Player_actor_DisappearShadow_fromAnimationFrame(player, 0.0f, 15.0f);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    finish_frame(player, play, true);
    // The seat is passed on because the next state reads it from its own request.
    if (ended) Player_actor_request_main_sitdown_wait(play, seat, 21);
}

// Ends the root motion begun in the setup and takes the angle the body really reached. The shadow
// is set to 0 outright, so it is gone even if the fade had not finished; it stays so until the
// player stands up.
void Player_actor_settle_main_Sitdown(Player_actor* player, Game_play*) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    actor->world.angle.y = actor->shape_info.rot.y;
    actor->shape_info.shadow_size_rate = actor->shape_info.shadow_alpha_rate = 0.0f;
}

// ---- Sitdown_wait ---------------------------------------------------------------------------
void Player_actor_setup_main_Sitdown_wait(Player_actor* player, Game_play* play) {
    // Taken over at once, as the request to stand up will reuse the same buffer.
    player->main_data.rest = {player->request.data.furniture.furniture, 0};
    Player_actor_InitAnimation_Base1(player, play, kAnimeSitdownWait, kAnimeSitdownWait, 1.0f, 1.0f, 0.5f, -5.0f, 0);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Sitdown_wait(Player_actor* player, Game_play* play) {
    // No root motion runs here, so the player is held in place explicitly.
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    finish_frame(player, play, false);
    // Any tilt of the stick on either axis is enough. The request has priority 22, one above the
    // 21 that led into this state.
    if (Player_actor_GetController_move_percentX() != 0.0f || Player_actor_GetController_move_percentY() != 0.0f) {
        Player_actor_request_main_standup(play, player->main_data.rest.furniture, 22);
    }
    // The one seat with a sound of its own keeps it going while the player sits.
    auto* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip != nullptr && clip->call_sit_down_ongen_pos_se != nullptr) {
        clip->call_sit_down_ongen_pos_se(&player->actor.world.position);
    }
}

// The setup starts no root motion, and the shadow must stay hidden for Standup to bring back, so
// there is nothing to undo.
void Player_actor_settle_main_Sitdown_wait(Player_actor*, Game_play*) {}

// ---- Standup --------------------------------------------------------------------------------
void Player_actor_setup_main_Standup(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const s32 seat = player->request.data.furniture.furniture;
    player->main_data.rest = {seat, 0};
    set_base_upright(player);
    // No target position is given and both angles are the same, so the animation alone carries the
    // player off the seat, without turning him.
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, nullptr, actor->shape_info.rot.y,
                                             actor->shape_info.rot.y, &player->body_skeleton, 1, 0.0f);
    start_once(player, play, kAnimeStandup, -3.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_STANDUP(player, seat);
}

void Player_actor_main_Standup(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    // The landing sound belongs to the moment the feet come down, whereas the seat's own sound was
    // already played in the setup.
    if (passes(player, before, 17.0f)) Player_actor_sound_LANDING(player);
    Player_actor_AppearShadow_fromAnimationFrame(player, 12.0f, 8.0f);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    finish_frame(player, play, true);
    if (!ended) return;
    // Standing up was asked for with priority 22 and waiting only with 1, so the priority is
    // settled first.
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

// Counterpart of the Sitdown settling: it ends the root motion and sets the shadow to full size
// and strength. Without this a state left early would keep a half-faded shadow.
void Player_actor_settle_main_Standup(Player_actor* player, Game_play*) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    actor->shape_info.shadow_size_rate = actor->shape_info.shadow_alpha_rate = 1.0f;
}
