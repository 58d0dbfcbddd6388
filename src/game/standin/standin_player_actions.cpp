// The player actions not built yet share one placeholder: it stands with the
// standing animation, and after a frame gives up its priority and hands the
// player to Wait. Wait itself only stands and blinks until its own action is
// built. Later work replaces rows of the action table one by one.
#include "player/m_player.h"
#include "player/m_player_lib.h"

#include <cstring>

void Player_actor_settle_main_Placeholder(Player_actor*, Game_play*) {}

void Player_actor_setup_main_Placeholder(Player_actor* player, Game_play* play) {
    Player_actor_setup_stand(player, play, -5.0f);
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    // Keep what the request named, for the queries that read the running action.
    const Player_request_pass& req = player->request.data.pass;
    player->main_data.pass.partner = req.actor;
    player->main_data.pass.label = req.actor;
    player->main_data.pass.talk_value = req.values[7];
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Placeholder(Player_actor* player, Game_play* play) {
    Player_actor_main_stand_begin(player, play, 0.32625f);
    Player_actor_Item_main(player, play);
    player->main_data.pass.timer += 1.0f;
    if (player->main_data.pass.timer < 2.0f || player->request_pending) return;
    player->request_priority = -1;
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

s32 Player_actor_request_main_wait_all(Game_play* play, s32 flag, f32 morph, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_WAIT, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.wait.flag = flag;
    player->request.data.wait.morph = morph;
    Player_actor_request_main_index(play, mPlayer_INDEX_WAIT, priority);
    return 1;
}

static s32 request_moving(Game_play* play, s32 index, const xyz_t* start, f32 morph, s32 flag, s32 priority) {
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.wait.flag = flag;
    player->request.data.wait.morph = morph;
    if (start != nullptr) {
        player->request.data.wait.start_pos = *start;
        player->request.data.wait.has_start_pos = 1;
    }
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

s32 Player_actor_request_main_walk_all(Game_play* play, const xyz_t* start_pos, f32 morph, s32 flag, s32 priority) {
    return request_moving(play, mPlayer_INDEX_WALK, start_pos, morph, flag, priority);
}
s32 Player_actor_request_main_run_all(Game_play* play, f32 morph, s32 flag, s32 priority) {
    return request_moving(play, mPlayer_INDEX_RUN, nullptr, morph, flag, priority);
}
s32 Player_actor_request_main_dash_all(Game_play* play, f32 morph, s32 flag, s32 priority) {
    return request_moving(play, mPlayer_INDEX_DASH, nullptr, morph, flag, priority);
}

void Player_actor_setup_main_Wait(Player_actor* player, Game_play* play) {
    Player_actor_setup_stand(player, play, player->request.data.wait.morph);
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Wait(Player_actor* player, Game_play* play) {
    Player_actor_main_stand_common(player, play, 0.32625f, 1);
}
