// Talking: the conversation itself belongs to the demo and message systems;
// the player stands, turns to its partner, tells the demo when it is ready to
// speak and plays the reactions the conversation orders (shocked, startled,
// a spooky effect, back to normal). The demo ends the talk.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"
#include "services/m_lib.h"

#include <cmath>

namespace {

constexpr s32 kAnimeWait = 0;     // wait1
constexpr s32 kAnimeShock = 110;  // gaaan1
constexpr s32 kAnimeShocked = 111;  // gaaan2
constexpr s32 kAnimeStartle = 118;  // biku1
constexpr s32 kSpookyEffect = 103;

void change_anime(Player_actor* player, Game_play* play, s32 anime, bool repeat) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    if (repeat) {
        Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    } else {
        Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                         cKF_FRAMECONTROL_STOP, part_table);
    }
}

}  // namespace

// The shock mark over the head, started as the shocked pose passes frame 5.
void Player_actor_Set_FeelEffect_common(Player_actor* player, f32 frame_before) {
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    if (fc.current == frame_before || player->body_anime_index != kAnimeShock) return;
    if (!Player_actor_Check_AnimationFrame(&fc, 5.0f)) return;
    player->feel_effect = 1;
    player->feel_effect_arg = 0;
}

// The reaction a demo order asks for; with no order a played-out reaction
// settles into its follow-up pose.
void Player_actor_ReactDemoOrder(Player_actor* player, Game_play* play, s32 order, s32 ended) {
    switch (order) {
    case 2: change_anime(player, play, kAnimeShock, false); break;
    case 254: change_anime(player, play, kAnimeStartle, false); break;
    case 255: change_anime(player, play, kAnimeWait, true); break;
    case 253:
        Player_actor_make_effect(play, kSpookyEffect, player->feel_pos, player->actor.shape_info.rot.y, 0, 0);
        break;
    case 0:
        if (!ended) break;
        if (player->body_anime_index == kAnimeShock) {
            change_anime(player, play, kAnimeShocked, true);
        } else if (player->body_anime_index == kAnimeStartle) {
            change_anime(player, play, kAnimeWait, true);
        }
        break;
    default: break;
    }
}

// The face of the reactions: the shocked and startled poses animate it, the
// lasting shock holds it, otherwise the idle blink.
void Player_actor_SetFace_DemoOrder(Player_actor* player) {
    switch (player->body_anime_index) {
    case kAnimeShock:
    case kAnimeStartle: Player_actor_set_tex_anime_pattern(player); break;
    case kAnimeShocked:
        Player_actor_set_eye_pattern(player, 6);
        Player_actor_set_mouth_pattern(player, 5);
        break;
    default:
        Player_actor_set_eye_pattern_normal(player);
        Player_actor_set_mouth_pattern(player, 0);
        break;
    }
}

// Talk's request is the pass form: partner, then the turn flag (values 0),
// the hide-item flag (values 1) and the morph (floats 0).
void Player_actor_setup_main_Talk(Player_actor* player, Game_play* play) {
    const Player_request_pass req = player->request.data.pass;
    if (req.values[1]) player->unable_hand_item_in_demo = 1;
    player->main_data.talk = {req.actor, req.values[0]};
    const f32 morph = req.floats[0];
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeWait, &part_anime, &part_table, -std::fabs(morph));
    Player_actor_InitAnimation_Base1(player, play, kAnimeWait, part_anime, 1.0f, 1.0f, 0.5f, morph, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_Movement_Talk(Player_actor* player) {
    Actor* actor = &player->actor;
    Player_actor_Movement_Base_Braking(player);
    const Player_main_talk& t = player->main_data.talk;
    // With nobody to turn to there is nothing to wait for: ready at once, or
    // the demo would wait for good.
    if (!t.turn || t.partner == nullptr) {
        mDemo_Set_SpeakerAble();
        return;
    }
    const s16 target = static_cast<s16>(t.partner->player_angle_y + 0x8000);
    add_calc_short_angle2(&actor->shape_info.rot.y, target, 0.29289323f, 2500, 50);
    actor->world.angle.y = actor->shape_info.rot.y;
    if (!mDemo_Check_SpeakerAble() &&
        mDemo_Check_DiffAngle_forTalk(static_cast<s16>(target - actor->shape_info.rot.y))) {
        mDemo_Set_SpeakerAble();
    }
}

void Player_actor_main_Talk(Player_actor* player, Game_play* play) {
    const s32 order = Player_actor_RecieveDemoOrder_EffectOrder();
    Player_actor_Movement_Talk(player);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Set_FeelEffect_common(player, before);
    Player_actor_ReactDemoOrder(player, play, order, ended);
    Player_actor_recover_lean_angle(player);
    Player_actor_SetFace_DemoOrder(player);
    Player_actor_Excute_Corect_forBrake(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}
