// What the player tells a snowball it pushes: whether it is the snowball of
// the push or of the crossing, where the crossing carries it, whether a
// crossing may start; and the snowball's own say over the player's place,
// facing and pace while it is pushed. Also the two actions of the push: the
// push itself and the crossing of a block border with the snowball ahead.
#include "m_player.h"
#include "m_player_lib.h"
#include "m_player_wade.h"

#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_move.h"
#include "frame/m_common_data.h"
#include "frame/game.h"
#include "services/m_lib.h"

#include <cstring>

s32 Player_actor_Check_Label_main_push_snowball(Game_play* play, Actor* actor) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->main_index != mPlayer_INDEX_PUSH_SNOWBALL) return 0;
    return actor != nullptr && player->main_data.pass.label == actor ? 1 : 0;
}

s32 Player_actor_Check_Label_main_wade_snowball(Game_play* play, Actor* actor) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->main_index != mPlayer_INDEX_WADE_SNOWBALL) return 0;
    return actor != nullptr && player->main_data.wade.snowball == actor ? 1 : 0;
}

s32 Player_actor_SetParam_for_push_snowball(Game_play* play, const xyz_t* pos, s16 angle, f32 speed) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->main_index != mPlayer_INDEX_PUSH_SNOWBALL || pos == nullptr) return 0;
    player->actor.world.position = *pos;
    player->actor.shape_info.rot.y = angle;
    player->actor.world.angle.y = angle;
    player->body_skeleton.frame_ctrl.speed = speed;
    player->part_skeleton.frame_ctrl.speed = speed;
    return 1;
}

// The crossing keeps the snowball where the push left it beside the player:
// the player's position plus the offset the crossing carries. The answer
// itself says nothing.
s32 Player_actor_GetSnowballPos_forWadeSnowball(Player_actor* player, xyz_t* out) {
    if (player->main_index == mPlayer_INDEX_WADE_SNOWBALL && out != nullptr) {
        const xyz_t& at = player->actor.world.position;
        const xyz_t& off = player->main_data.wade.snowball_offset;
        *out = {at.x + off.x, at.y + off.y, at.z + off.z};
    }
    return 0;
}

s32 Player_actor_CheckCondition_forWadeSnowball(Game_play* play, const xyz_t* pos, s16 angle) {
    if (pos == nullptr) return 0;
    const s32 villagers = mEv_CheckTitleDemo() > 0 ? 0 : 1;
    return Player_actor_CheckAbleMoveWadeBlock(play, pos, angle, 910, villagers, 0.65f);
}

s32 Player_actor_request_main_wade_snowball_all(Game_play* play, s32 direction, const xyz_t* snowball_pos,
                                                s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->main_index != mPlayer_INDEX_PUSH_SNOWBALL || snowball_pos == nullptr) return 0;
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_WADE_SNOWBALL, priority)) return 0;
    Actor* snowball = player->main_data.pass.label;
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_request_wade& r = player->request.data.wade;
    r.direction = direction;
    r.snowball_offset = *snowball_pos;
    r.snowball = snowball;
    Player_actor_request_main_index(play, mPlayer_INDEX_WADE_SNOWBALL, priority);
    return 1;
}

void Player_actor_Init_ScrollDemo_forWade_snowball(Actor* actor) {
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    Player_actor_request_main_wade_snowball_all(play, player->wade_direction, &player->wade_snowball_pos, 2);
    mPlib_strength_request_main_wade_snowball_priority(play);
}

s32 Player_actor_Set_ScrollDemo_forWade_snowball(Player_actor* player, s32 direction, const xyz_t* snowball_pos) {
    if (mPlib_Get_unable_wade()) {
        player->cancel_wade_time = player->frame_counter;
        player->cancel_wade = 1;
        return 0;
    }
    player->wade_direction = direction;
    player->wade_snowball_pos = *snowball_pos;
    mDemo_Request(mDemo_TYPE_SCROLL, &player->actor, Player_actor_Init_ScrollDemo_forWade_snowball);
    return 1;
}

// ---- Push_snowball ------------------------------------------------------------------------
// The snowball drives the push: it places the player, faces it and sets the
// animation's pace each frame; the player only animates, leaves prints and
// dust, and gives up when the snowball broke in a crossing.
s32 Player_actor_request_main_push_snowball_all(Game_play* play, Actor* snowball, s32 continued, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // One push at a time; a crossing hands over only its own snowball.
    if (player->main_index == mPlayer_INDEX_PUSH_SNOWBALL) return 0;
    if (player->main_index == mPlayer_INDEX_WADE_SNOWBALL && player->main_data.wade.snowball != snowball) return 0;
    Player_request_pass p{};
    p.actor = snowball;
    p.values[0] = continued;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_PUSH_SNOWBALL, &p, priority);
}

void Player_actor_setup_main_Push_snowball(Player_actor* player, Game_play* play) {
    constexpr s32 kAnimePush = 122;
    const Player_request_pass r = player->request.data.pass;
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    player->main_data.pass.label = r.actor;
    if (r.values[0] == 0) player->crash_snowball_for_wade = 0;
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimePush, &part_anime, &part_table, -5.0f);
    if (part_anime != kAnimePush) part_table = 3;
    Player_actor_InitAnimation_Base1(player, play, kAnimePush, part_anime, 0.0f, 0.0f, 0.5f, -5.0f, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Push_snowball(Player_actor* player, Game_play* play) {
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    Player_actor_CulcAnimation_Base2(player, &before);
    if (player->body_skeleton.frame_ctrl.current != before) {
        Player_actor_Set_FootMark_Base1(player, play, 0, 0);
        Player_actor_SetEffect_Run(player, play, 1.0f, 9.0f);
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
    if (player->crash_snowball_for_wade) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

// ---- Wade_snowball ------------------------------------------------------------------------
// The crossing made while pushing: the same 36-frame glide as Wade, with the
// pushing pose held still and the snowball kept at its offset ahead. A
// snowball that breaks on the way drops the pose for the standing one, and
// the crossing then ends in Walk; a whole one is pushed on in the new block.
namespace {
constexpr s32 kAnimeWait1 = 0;

void start_wait1(Player_actor* player, Game_play* play) {
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeWait1, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, kAnimeWait1, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
}
}  // namespace

void Player_actor_setup_main_Wade_snowball(Player_actor* player, Game_play* play) {
    const Player_request_wade r = player->request.data.wade;
    Player_main_wade& w = player->main_data.wade;
    w.snowball_offset = r.snowball_offset;
    w.snowball = r.snowball;
    Player_actor_begin_wade_glide(player, play, r.direction);
}

void Player_actor_main_Wade_snowball(Player_actor* player, Game_play* play) {
    Player_main_wade& w = player->main_data.wade;
    Player_actor_wade_glide_step(player, play);
    if (player->body_anime_index != kAnimeWait1 && player->crash_snowball_for_wade) start_wait1(player, play);
    // The pushing pose stays frozen for the crossing.
    if (player->body_anime_index == kAnimeWait1) {
        f32 before = 0.0f;
        Player_actor_CulcAnimation_Base2(player, &before);
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_BGcheck_common_type2(player);
    Player_actor_Item_main(player, play);
    if (w.timer > 36.0f) {
        Player_actor_SettleRequestMainIndexPriority(player);
        if (player->body_anime_index == kAnimeWait1 || player->crash_snowball_for_wade) {
            Player_actor_request_main_walk_all(play, &w.end_pos, -5.0f, 6, 1);
        } else {
            Player_actor_request_main_push_snowball_all(play, w.snowball, 1, 2);
        }
    } else {
        w.timer += 1.0f;
    }
}

void Player_actor_settle_main_Wade_snowball(Player_actor* player, Game_play* play) {
    Player_actor_end_wade(player, play);
}
