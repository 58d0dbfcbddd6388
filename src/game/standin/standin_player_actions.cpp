// The one player action not built yet, the crossing made while pushing a
// snowball, runs this placeholder: it stands with the standing animation, and
// after a frame gives up its priority and hands the player to Wait. Its
// settle step, which does nothing, also serves Talk.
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
    // The tool actions strike where their request aimed.
    player->main_data.pass.item_pos = {req.floats[0], req.floats[1], req.floats[2]};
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
