// Stings: a bee's sting staggers the player, turns it to the camera and
// swells its face, then a message demo shows the player noticing; a
// mosquito's bite plays its own short animation and message. A player
// waiting for a bite with the rod is not stung: the rod is told instead.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "villagers/m_npc_talk_info.h"

namespace {

// The first two animations play one after the other within the stung action; the third belongs to
// the notice action that follows it.
constexpr s32 kAnimeSting1 = 119;  // hati1
constexpr s32 kAnimeSting2 = 120;  // hati2
constexpr s32 kAnimeNotice = 121;  // hati3
constexpr s32 kAnimeBite = 132;
constexpr s32 kAnimeBiteNotice = 133;
constexpr u16 kBeeChaseMusic = 67;
constexpr u16 kMessageMusic = 68;
constexpr u16 kMusicFade = 360;
constexpr s32 kMuseumScene = 38;
constexpr s32 kBitePartTable = 2;
const u8 kWindowColour[4] = {225, 165, 255, 255};

// Starts an animation from frame 1 with the item prepared for it.
void start_anime(Player_actor* player, Game_play* play, s32 anime, bool repeat, s32 forced_part_table = -1) {
    // The item setup proposes the part animation and its table. A forced table of 0 or more
    // replaces only the table, and the default of -1 keeps the proposal. Without repeat the
    // animation runs in stop mode, which suits the actions that wait for its end before moving on.
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    if (forced_part_table >= 0) part_table = forced_part_table;
    if (repeat) {
        Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    } else {
        Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                         cKF_FRAMECONTROL_STOP, part_table);
    }
}

// Called from the demo's setup callbacks, so the message and its music are prepared when the demo
// is set up, not when it is requested. The music started here is removed by the settle function of
// each notice action.
void set_message_demo(s32 message) {
    mDemo_Set_msg_num(message);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(5);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(kWindowColour);
    mBGMPsComp_make_ps_demo(kMessageMusic, kMusicFade);
}

// The notice actions' message: ask for the player's own message demo until
// it runs, then wait for it to end. True once it has. A demo queued while no
// other ran starts in the next frame's demo step, before the player moves: if
// it is not running then, it came and went (its message could not be shown),
// and asking again would keep the player here for good.
bool message_control(Player_actor* player, void (*setup)(Actor*)) {
    Player_main_notice_sting& n = player->main_data.notice_sting;
    switch (n.msg_state) {
    case 0:
        // The setups zero this data, so the wait normally takes a single call. A negative timer
        // would delay the request: from -2, two calls count up to 0 and the third moves on.
        if (n.timer < 0.0f) {
            n.timer += 1.0f;
        } else {
            n.msg_state = 1;
        }
        return false;
    case 1:
        // Testing for the running demo comes before the other branches, so a demo that started
        // since the last call is followed to its end and not taken for one that failed.
        if (mDemo_Check(9, &player->actor)) {
            n.msg_state = 2;
        } else if (n.requested) {
            n.msg_state = 3;
        } else if (mDemo_Request(9, &player->actor, setup) && !mDemo_CheckDemo()) {
            // Marked only if the request was accepted while no other demo ran. Otherwise the state
            // stays at 1 and the next call asks again, so a message blocked by another demo is
            // delayed, not lost.
            n.requested = 1;
        }
        return false;
    // Reaching state 3 still returns false; the caller sees true from the following call on, and
    // on every call after that.
    case 2:
        if (!mDemo_Check(9, &player->actor)) n.msg_state = 3;
        return false;
    default:
        return true;
    }
}

void face_toward(Player_actor* player, s16 target) {
    Actor* actor = &player->actor;
    // The drawn yaw is eased toward the target, then copied to the movement yaw so the two stay
    // equal.
    add_calc_short_angle2(&actor->shape_info.rot.y, target, 0.2928932f, 2500, 50);
    actor->world.angle.y = actor->shape_info.rot.y;
}

}  // namespace

// ---- requests -----------------------------------------------------------------------------
s32 Player_actor_request_main_stung_bee_all(Game_play* play, const Player_request_pass*, s32 priority) {
    // With the rod in its waiting action the sting is only noted in that action's data. The 0
    // returned then means no action change was requested, not that the sting was ignored.
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    if (player->main_index == mPlayer_INDEX_RELAX_ROD) {
        player->main_data.relax_rod.stung_bee = 1;
        return 0;
    }
    // The rod case must come before this test and return, as it never asks for an action change.
    if (Player_actor_Check_is_demo_mode(player->main_index)) return 0;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_STUNG_BEE, nullptr, priority);
}

s32 Player_actor_request_main_notice_bee_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_NOTICE_BEE, nullptr, priority);
}

s32 Player_actor_request_main_stung_mosquito_all(Game_play* play, const Player_request_pass* pass, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // These tests come before the rod's, so during the title demo or while a demo clip exists the
    // rod is not told of a bite either.
    if (mEv_CheckTitleDemo() > 0 || mDemo_clip_get(CLIP_DEMO) != nullptr) return 0;
    if (player->main_index == mPlayer_INDEX_RELAX_ROD) {
        player->main_data.relax_rod.stung_mosquito = 1;
        return 0;
    }
    // A bite needs a bee status of exactly 1, a condition the bee's sting does not have.
    if (Player_actor_Check_is_demo_mode(player->main_index) || player->bee_status != 1) return 0;
    Player_request_pass p{};
    // A null pass is allowed and leaves the mosquito null in the request.
    p.actor = pass != nullptr ? pass->actor : nullptr;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_STUNG_MOSQUITO, &p, priority);
}

s32 Player_actor_request_main_notice_mosquito(Game_play* play, Actor* mosquito, s32 priority) {
    Player_request_pass p{};
    p.actor = mosquito;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_NOTICE_MOSQUITO, &p, priority);
}

// ---- Stung_bee ----------------------------------------------------------------------------
void Player_actor_setup_main_Stung_bee(Player_actor* player, Game_play* play) {
    player->main_data.stung_bee.timer = 0.0f;
    start_anime(player, play, kAnimeSting1, false);
    Player_actor_setup_main_Base(player, play);
    // The quiet set here lasts beyond this action; it is lifted by the setup callback of the
    // notice message.
    mBGMPsComp_make_ps_quiet(kMusicFade);
    // The flag is cleared along with the chase music, so the music is removed only if a chase was
    // under way.
    if (player->bee_chase) {
        player->bee_chase = 0;
        mBGMPsComp_delete_ps_happening(kBeeChaseMusic, 0);
    }
    Player_actor_sound_hachi_sasareru(player);
}

void Player_actor_main_Stung_bee(Player_actor* player, Game_play* play) {
    // The timer counts calls from 0 and paces the whole action independently of the animations.
    // The turn begins when it reaches 95, on the 96th call, and the next action is requested at
    // 253, on the 254th.
    f32& timer = player->main_data.stung_bee.timer;
    Player_actor_Movement_Base_Braking(player);
    // 0x8000 does not fit a positive signed 16-bit angle; the cast makes it -32768, a half turn.
    if (timer > 94.0f) face_toward(player, static_cast<s16>(0x8000));
    // Placed after the braking and the turn, so an event's placement overrides both.
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    // The change of animation takes this branch alone, so the frame test for the second one starts
    // on the next call.
    if (player->body_anime_index == kAnimeSting1 && ended) {
        start_anime(player, play, kAnimeSting2, false);
    } else if (player->body_anime_index == kAnimeSting2) {
        const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
        // Requiring the frame to have moved keeps the swelling from being triggered again if the
        // animation stands still at 21.
        if (fc.current != before && Player_actor_Check_AnimationFrame(&fc, 21.0f)) {
            // The swollen face comes with the second half, not with the sting.
            mNpc_SetTalkBee();
            common_data.player_bee_swell = 1;
            common_data.bee_out = 0;
            mPlib_change_player_face(play);
        }
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (timer > 252.0f) {
        // The timer stops growing here, so the request is repeated on each call until the action
        // changes.
        Player_actor_request_main_notice_bee_all(play, 26);
    } else {
        timer += 1.0f;
    }
}

// ---- Notice_bee ---------------------------------------------------------------------------
void Player_actor_Notice_bee_demo_ct(Actor*) {
    set_message_demo(6068);
    // The quiet from the sting ends only after the message music has been set up on the line
    // above.
    mBGMPsComp_delete_ps_quiet();
}

void Player_actor_setup_main_Notice_bee(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    // Clears the message state, timer and requested mark; leftovers from an earlier action could
    // make the message appear already finished.
    player->main_data.notice_sting = {};
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeNotice, &part_anime, &part_table, -5.0f);
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
    // From here the animation moves the player through the world, beginning at the current
    // position and facing. The settle function ends this mode, so the two must stay paired.
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, nullptr, actor->shape_info.rot.y,
                                             actor->shape_info.rot.y, &player->body_skeleton, 4, 5.0f);
    Player_actor_InitAnimation_Base2(player, play, kAnimeNotice, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Notice_bee(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    // Uses the pose just calculated to move the actor, so it has to follow the animation step. The
    // forced placement comes after it and therefore wins.
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    if (!ended) {
        Player_actor_set_tex_anime_pattern(player);
    } else if (!common_data.player_decoy_flag) {
        Player_actor_set_eye_pattern_normal(player);
    }
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    const bool done = message_control(player, Player_actor_Notice_bee_demo_ct);
    // Message and animation can finish in either order, and the player is released only when both
    // have. The priority is settled first because the wait is requested with a priority of just 1.
    if (ended && done) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

void Player_actor_settle_main_Notice_bee(Player_actor* player, Game_play*) {
    // Pairs with the movement set up at the start of the action.
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    mBGMPsComp_delete_ps_demo(kMessageMusic, kMusicFade);
}

// ---- Stung_mosquito -----------------------------------------------------------------------
void Player_actor_setup_main_Stung_mosquito(Player_actor* player, Game_play* play) {
    player->main_data.notice_sting = {};
    // The mosquito is read from the request and kept here because the next action's request needs
    // it again.
    player->main_data.notice_sting.mosquito = player->request.data.pass.actor;
    start_anime(player, play, kAnimeBite, false, kBitePartTable);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Stung_mosquito(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    // The animation's end, not a timer, leads on to the notice, and the mosquito is handed over
    // with the request.
    if (ended) Player_actor_request_main_notice_mosquito(play, player->main_data.notice_sting.mosquito, 26);
}

// ---- Notice_mosquito ----------------------------------------------------------------------
void Player_actor_Notice_mosquito_demo_ct(Actor*) {
    set_message_demo(12387);
    // The museum's music status is changed only in that scene, and the settle function sets it to
    // 4 under the same test.
    if (Save_Get(scene_no) == kMuseumScene) mBGMPsComp_museum_status(0);
}

void Player_actor_setup_main_Notice_mosquito(Player_actor* player, Game_play* play) {
    player->main_data.notice_sting = {};
    player->main_data.notice_sting.mosquito = player->request.data.pass.actor;
    // This animation repeats, since the pose must last as long as the message does.
    start_anime(player, play, kAnimeBiteNotice, true, kBitePartTable);
    Player_actor_setup_main_Base(player, play);
    // The face is fixed once here. The action's main function runs no face animation, so these
    // patterns are not overwritten by it on later frames.
    Player_actor_set_eye_pattern(player, 4);
    Player_actor_set_mouth_pattern(player, 4);
}

void Player_actor_main_Notice_mosquito(Player_actor* player, Game_play* play) {
    // Unlike the bee's sting, the turn starts with the first call and aims at angle 0.
    face_toward(player, 0);
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    const bool done = message_control(player, Player_actor_Notice_mosquito_demo_ct);
    Player_actor_Item_main(player, play);
    // The message alone decides the end, because a repeating animation has no end to wait for.
    if (done) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

// The message music and the museum's music status are put back whatever
// action follows.
void Player_actor_settle_main_Notice_mosquito(Player_actor*, Game_play*) {
    mBGMPsComp_delete_ps_demo(kMessageMusic, kMusicFade);
    if (Save_Get(scene_no) == kMuseumScene) mBGMPsComp_museum_status(4);
}
