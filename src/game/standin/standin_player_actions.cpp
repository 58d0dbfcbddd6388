// The player actions not built yet share one placeholder: it stands with the
// standing animation, and after a frame gives up its priority and hands the
// player to Wait. Later work replaces rows of the action table one by one.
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

// ---- the player steps built later (the colour flash, the net's
// correction, the radio exercise and the
// indoor camera), neutral until
// they are built: the core calls them in its frame order and they change
// nothing. Weak, so their own definitions replace them.
#define STANDIN __attribute__((weak))

STANDIN void Player_actor_Check_player_change_color_for_main(Player_actor*, Game_play*) {}
STANDIN void Player_actor_Reset_item_net_catch_correct_pos(Player_actor*) {}
STANDIN void Player_actor_Set_Indoor_Camera_Index(Player_actor*, Game_play*) {}
STANDIN s32 Player_actor_check_cancel_event_without_priority(Game_play*) { return 0; }
// The radio exercise files nothing until it is built.
STANDIN s32 Player_actor_CheckAndRequest_main_radio_exercise_all(Player_actor*, Game_play*) { return 0; }
STANDIN void Player_actor_Set_RadioExerciseCommand(Player_actor*, Game_play*, s32) {}
