// Around the mailbox scene: the player jumps to the mailbox (the confirm
// animation played forward, held there) and lands back in the field (the
// same animation backwards), free to walk off once it is back in its first
// part.
#include "m_player.h"
#include "m_player_lib.h"

namespace {

constexpr s32 kAnimeConfirm = 84;  // confirm1
// The landing plays backwards, so the frame falls towards this value and walking is possible from
// here down.
constexpr f32 kWalkOffFrame = 16.0f;

bool stick_off_centre() {
    return Player_actor_GetController_move_percentX() != 0.0f || Player_actor_GetController_move_percentY() != 0.0f;
}

}  // namespace

// Position goes into floats 0 to 2 and the angle into values[0], the places
// Player_actor_setup_main_Mail_jump reads. With a null pos the zeroed pass sends the player to the
// origin.
s32 Player_actor_request_main_mail_jump_all(Game_play* play, const xyz_t* pos, s16 angle, s32 priority) {
    Player_request_pass p{};
    if (pos != nullptr) {
        p.floats[0] = pos->x;
        p.floats[1] = pos->y;
        p.floats[2] = pos->z;
    }
    p.values[0] = angle;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_MAIL_JUMP, &p, priority);
}

s32 Player_actor_request_main_mail_land_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_MAIL_LAND, nullptr, priority);
}

// Asks at 31, well above the 1 used for the requests that end the landing, and ignores whether the
// gate accepted it.
void Player_actor_request_main_mail_land_from_submenu(Player_actor*, Game_play* play) {
    Player_actor_request_main_mail_land_all(play, 31);
}

// ---- Mail_jump ----------------------------------------------------------------------------
void Player_actor_setup_main_Mail_jump(Player_actor* player, Game_play* play) {
    const Player_request_pass& r = player->request.data.pass;
    const xyz_t pos = {r.floats[0], r.floats[1], r.floats[2]};
    const s16 angle = static_cast<s16>(r.values[0]);
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeConfirm, &part_anime, &part_table, -8.0f);
    // Whatever part table the item setup chose is replaced by 3; 0 stays 0.
    if (part_table != 0) part_table = 3;
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
    // Sets up the move from the player's present position and shape angle to the requested ones.
    // The main step then applies it through the skeleton, so the position follows the animation.
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, &pos, actor->shape_info.rot.y, angle,
                                             &player->body_skeleton, 5, 8.0f);
    Player_actor_InitAnimation_Base2(player, play, kAnimeConfirm, part_anime, 1.0f, 1.0f, 0.5f, -8.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    Player_actor_setup_main_Base(player, play);
}

// No request is made here: the stop mode holds the last frame, and the action lasts until
// something else, such as the landing, is requested.
void Player_actor_main_Mail_jump(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    Player_actor_CulcAnimation_Base(player);
    // Uses the skeleton pose just computed, so it has to follow the animation step.
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

// Ends the animation-driven move and copies the shown facing into the world angle, so the next
// action starts with both angles equal.
void Player_actor_settle_main_Mail_jump(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

// ---- Mail_land ----------------------------------------------------------------------------
void Player_actor_setup_main_Mail_land(Player_actor* player, Game_play* play) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeConfirm, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base3(player, play, kAnimeConfirm, kAnimeConfirm, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Mail_land(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, 0.23925f);
    f32 before = 0.0f;
    // before receives the frame from before this step; comparing it with the current one tells
    // whether the animation moved.
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    // The request gate accepts only a priority above the current one, so the priority is settled
    // before wait is asked for at 1.
    if (ended) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    } else if (fc.current != before && Player_actor_Check_AnimationFrame(&fc, 16.5f)) {
        // Reached on the step where frame 16.5 is checked as passed, just before walking off is
        // possible, so the walk request below meets a settled priority. A frame that did not move
        // is kept out by the comparison with before.
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_Set_status_for_bee(player, 1);
    } else if (fc.current > kWalkOffFrame) {
        // Still in the first part of the landing.
    } else if (stick_off_centre()) {
        // Asked at priority 1 and repeated on later frames while the stick is held, until an
        // action change takes effect or the animation ends.
        Player_actor_request_main_walk_all(play, nullptr, -5.0f, 0, 1);
    }
}
