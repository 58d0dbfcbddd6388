// The toys in the hand, worked with the tool button: one twirl of the open
// umbrella with its splash, the fan swung in a loop for as long as the button
// asks for it, and the party popper that goes off once and is used up.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_event.h"

namespace {

constexpr s32 kAnimeTwirl = 126;
constexpr s32 kAnimeFan = 140;
constexpr s32 kAnimePopper = 157;
constexpr s32 kFanPartTable = 4;
constexpr s32 kEffectDrops = 106;   // iam_ef_kasamizu
constexpr s32 kEffectPopper = 88;   // iam_ef_clacker

const cKF_FrameControl& body(Player_actor* player) { return player->body_skeleton.frame_ctrl; }

bool stick_off_centre() {
    return Player_actor_GetController_move_percentX() != 0.0f || Player_actor_GetController_move_percentY() != 0.0f;
}

// What all three do before their own frame events: brake, keep a forced
// place, advance the animation.
s32 frame_begin(Player_actor* player, Game_play* play, f32* before) {
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    return Player_actor_CulcAnimation_Base2(player, before);
}

void frame_end(Player_actor* player, Game_play* play, bool texture_face) {
    Player_actor_recover_lean_angle(player);
    if (texture_face) Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

bool passes(Player_actor* player, f32 before, f32 frame) {
    return body(player).current != before && Player_actor_Check_AnimationFrame(&body(player), frame);
}

void back_to_wait(Player_actor* player, Game_play* play) {
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

}  // namespace

// ---- requests -----------------------------------------------------------------------------
s32 Player_actor_request_main_rotate_umbrella_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_ROTATE_UMBRELLA, nullptr, priority);
}

s32 Player_actor_request_main_swing_fan_all(Game_play* play, s32 fresh, s32 priority) {
    Player_request_pass p{};
    p.values[0] = fresh;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_SWING_FAN, &p, priority);
}

s32 Player_actor_request_main_pull_cracker_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_PULL_CRACKER, nullptr, priority);
}

// ---- Rotate_umbrella ----------------------------------------------------------------------
void Player_actor_setup_main_Rotate_umbrella(Player_actor* player, Game_play* play) {
    Player_actor_InitAnimation_Base2(player, play, kAnimeTwirl, kAnimeTwirl, 1.0f, 1.0f, 1.0f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
    Player_actor_make_effect(play, kEffectDrops, player->actor.world.position, player->actor.shape_info.rot.y, 0, 0);
    Player_actor_sound_umbrella_rotate(player);
}

void Player_actor_main_Rotate_umbrella(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = frame_begin(player, play, &before);
    frame_end(player, play, true);
    if (ended) {
        back_to_wait(player, play);
    } else if (passes(player, before, 19.5f)) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_Set_status_for_bee(player, 1);
    } else if (body(player).current < 20.0f) {
        // The twirl cannot be cut short.
    } else if (Player_actor_CheckAndRequest_main_umbrella_all(player, play, 4)) {
    } else if (stick_off_centre()) {
        Player_actor_request_main_walk_all(play, nullptr, -5.0f, 0, 1);
    }
}

// ---- Swing_fan ----------------------------------------------------------------------------
void Player_actor_setup_main_Swing_fan(Player_actor* player, Game_play* play) {
    const bool fresh = player->request.data.pass.values[0] != 0;
    // A swing pressed again runs the arm on from where it is, without a jump.
    const f32 part_frame = fresh ? 1.0f : player->part_skeleton.frame_ctrl.current;
    Player_actor_InitAnimation_Base1(player, play, kAnimeFan, 0, 1.0f, part_frame, 0.5f, fresh ? -5.0f : 0.0f,
                                     kFanPartTable);
    Player_actor_setup_main_Base(player, play);
    Player_actor_set_eye_pattern(player, 5);
}

void Player_actor_main_Swing_fan(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    frame_begin(player, play, &before);
    if (passes(player, before, 1.5f)) Player_actor_sound_uchiwa(player);
    frame_end(player, play, false);
    if (passes(player, before, 7.5f)) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_Set_status_for_bee(player, 1);
        return;
    }
    if (body(player).current < 8.0f) return;
    if (Player_actor_CheckAndRequest_main_fan_all(player, play, 0, 4)) return;
    if (stick_off_centre()) Player_actor_request_main_walk_all(play, nullptr, -5.0f, 0, 1);
    if (body(player).current >= body(player).end - 0.5f) {
        Player_actor_SettleRequestMainIndexPriority(player);
        // Wait takes the arm's frame so that the pose does not jump.
        if (Player_actor_request_main_wait_all(play, 2, -5.0f, 1)) {
            player->request.data.wait.value = player->part_skeleton.frame_ctrl.current;
        }
    }
}

// ---- Pull_cracker -------------------------------------------------------------------------
void Player_actor_setup_main_Pull_cracker(Player_actor* player, Game_play* play) {
    Player_actor_InitAnimation_Base2(player, play, kAnimePopper, kAnimePopper, 1.0f, 1.0f, 0.5f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Pull_cracker(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = frame_begin(player, play, &before);
    if (passes(player, before, 19.0f)) {
        Player_actor_sound_cracker(player);
        Player_actor_make_effect(play, kEffectPopper, player->right_hand_pos, player->actor.shape_info.rot.y, 0, 0);
        // The popper is used up; the title demo's hand stays as recorded.
        if (mEv_CheckTitleDemo() <= 0) Player_actor_Set_ItemNoSubmenu(0);
    }
    frame_end(player, play, true);
    if (ended) back_to_wait(player, play);
}
