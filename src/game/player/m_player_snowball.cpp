// What the player tells a snowball it pushes: whether it is the snowball of
// the push or of the crossing, where the crossing carries it, whether a
// crossing may start; and the snowball's own say over the player's place,
// facing and pace while it is pushed.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/game.h"

#include <cstring>

s32 Player_actor_Check_Label_main_push_snowball(Game_play* play, Actor* actor) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->main_index != mPlayer_INDEX_PUSH_SNOWBALL) return 0;
    return actor != nullptr && player->main_data.pass.label == actor ? 1 : 0;
}

s32 Player_actor_Check_Label_main_wade_snowball(Game_play* play, Actor* actor) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->main_index != mPlayer_INDEX_WADE_SNOWBALL) return 0;
    return actor != nullptr && player->main_data.pass.label == actor ? 1 : 0;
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

// The crossing keeps the snowball where the push left it, beside the player.
s32 Player_actor_GetSnowballPos_forWadeSnowball(Player_actor* player, xyz_t* out) {
    if (player->main_index == mPlayer_INDEX_WADE_SNOWBALL && out != nullptr) {
        const Player_main_pass& w = player->main_data.pass;
        *out = w.item_pos;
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
    if (player == nullptr || player->main_index != mPlayer_INDEX_PUSH_SNOWBALL) return 0;
    Player_request_pass p{};
    p.values[0] = direction;
    p.floats[0] = snowball_pos->x;
    p.floats[1] = snowball_pos->y;
    p.floats[2] = snowball_pos->z;
    p.actor = player->main_data.pass.label;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_WADE_SNOWBALL, &p, priority);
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
    if (player->main_index == mPlayer_INDEX_WADE_SNOWBALL && player->main_data.pass.label != snowball) return 0;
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
