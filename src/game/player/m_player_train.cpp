// Boarding and leaving the train in the station demos: the walk into the
// carriage and out onto the platform follow their animations' root motion to
// the place and facing the demo names; in the carriage the player sits, on
// the platform it stands and may be turned by the demo.
#include "m_player.h"
#include "m_player_lib.h"

namespace {

constexpr s32 kAnimeGetOn = 42;       // intrain1
constexpr s32 kAnimeSeated = 76;      // intrain_wait1
constexpr s32 kAnimeGetOff = 50;      // outtrain1
constexpr u16 kCarriageStep = 16900;  // the footstep sound on the carriage floor
constexpr s32 kOrderGetOff = 3;

// Walks along the animation's root motion to the requested place and facing
// (flags 7: ground plane, height and turning, blended over five frames).
void setup_train_walk(Player_actor* player, Game_play* play, s32 anime) {
    Actor* actor = &player->actor;
    const Player_request_pass& req = player->request.data.pass;
    const xyz_t target = {req.floats[0], req.floats[1], req.floats[2]};
    const s16 angle = static_cast<s16>(req.values[0]);
    actor->world.angle.y = angle;
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, &target, actor->shape_info.rot.y, angle,
                                             &player->body_skeleton, 7, 5.0f);
    Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
}

// One frame of the walk; true when its animation has ended.
s32 train_walk_frame(Player_actor* player, Game_play* play, bool getting_on) {
    Actor* actor = &player->actor;
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    if (player->body_skeleton.frame_ctrl.current != before) {
        // No prints on the carriage floor or the platform, only the steps.
        if (getting_on) {
            Player_actor_Set_FootMark_Base2(player, play, 1, kCarriageStep);
        } else {
            Player_actor_Set_FootMark_Base1(player, play, 1, 0);
        }
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
    return ended;
}

void settle_train_walk(Player_actor* player) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

}  // namespace

s32 Player_actor_request_main_demo_geton_train_wait_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GETON_TRAIN_WAIT, nullptr, priority);
}

void Player_actor_setup_main_Demo_geton_train(Player_actor* player, Game_play* play) {
    setup_train_walk(player, play, kAnimeGetOn);
}
void Player_actor_main_Demo_geton_train(Player_actor* player, Game_play* play) {
    if (!train_walk_frame(player, play, true)) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_demo_geton_train_wait_all(play, 19);
}
void Player_actor_settle_main_Demo_geton_train(Player_actor* player, Game_play*) { settle_train_walk(player); }

void Player_actor_setup_main_Demo_geton_train_wait(Player_actor* player, Game_play* play) {
    Player_actor_InitAnimation_Base1(player, play, kAnimeSeated, kAnimeSeated, 1.0f, 1.0f, 0.5f, -5.0f, 0);
    Player_actor_setup_main_Base(player, play);
}
void Player_actor_main_Demo_geton_train_wait(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
}

void Player_actor_setup_main_Demo_getoff_train(Player_actor* player, Game_play* play) {
    setup_train_walk(player, play, kAnimeGetOff);
}
void Player_actor_main_Demo_getoff_train(Player_actor* player, Game_play* play) {
    if (!train_walk_frame(player, play, false)) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    // The demo's order to get off is used up only when the wait was taken.
    if (Player_actor_request_main_demo_wait_all(play, 0, nullptr, 19) &&
        Player_actor_Get_DemoOrder() == kOrderGetOff) {
        Player_actor_Set_DemoOrder(0);
    }
}
void Player_actor_settle_main_Demo_getoff_train(Player_actor* player, Game_play*) { settle_train_walk(player); }

void Player_actor_setup_main_Demo_standing_train(Player_actor* player, Game_play* play) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, 0, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, 0, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    Player_actor_setup_main_Base(player, play);
}
void Player_actor_main_Demo_standing_train(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Demo_wait(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
}
