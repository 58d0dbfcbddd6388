// Three small duties of the player's frame that belong to no action: the
// D-pad steps of the normal camera while standing, walking, running or
// resting; the timer of the colour flash that furniture asks for; and the
// net's catch correction, cleared so that each frame records it afresh.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_event.h"
#include "frame/m_play.h"
#include "services/m_controller.h"

namespace {

constexpr u16 kPadUp = 0x0008;
constexpr u16 kPadDown = 0x0004;
constexpr u16 kPadRight = 0x0002;
constexpr u16 kPadLeft = 0x0001;
constexpr s32 kLastCameraIndex = 2;
// The flash's cycle: its drawing reads the timer in steps of 9.96 frames.
constexpr f32 kFlashCycle = 79.68f;

// One step of a camera index, refused (and silent) past either end.
void step(s32& index, s32 by, void (*sound)(void)) {
    const s32 to = index + by;
    if (to < 0 || to > kLastCameraIndex) return;
    index = to;
    sound();
}

}  // namespace

s32 Player_actor_check_able_change_camera_normal_index(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // The exercise's gestures are made on the stick the camera would use.
    if (Player_actor_Check_AbleRadioExercise(player)) return 0;
    if (mEv_CheckTitleDemo() > 0) return 0;
    if (!mPlib_Check_scene_able_change_camera_pos()) return 0;
    return Player_actor_Get_action_row(player->main_index)->camera_normal;
}

void Player_actor_Set_Indoor_Camera_Index(Player_actor*, Game_play* play) {
    if (!Player_actor_check_able_change_camera_normal_index(play)) return;
    s32* index = play->camera.normal_index;
    if (chkTrigger(kPadUp)) {
        step(index[0], -1, Player_actor_sound_camera_move1);
    } else if (chkTrigger(kPadDown)) {
        step(index[0], 1, Player_actor_sound_camera_move2);
    }
    if (chkTrigger(kPadRight)) {
        step(index[1], -1, Player_actor_sound_camera_move1);
    } else if (chkTrigger(kPadLeft)) {
        step(index[1], 1, Player_actor_sound_camera_move1);
    }
}

void Player_actor_Check_player_change_color_for_main(Player_actor* player, Game_play*) {
    if (!player->change_color_request) {
        // A frame without a request ends the flash; the next one starts over.
        player->change_color_flag = 0;
        return;
    }
    player->change_color_request = 0;
    if (!player->change_color_flag) {
        player->change_color_flag = 1;
        player->change_color_timer = 0.0f;
        return;
    }
    player->change_color_timer += 1.0f;
    if (player->change_color_timer >= kFlashCycle) player->change_color_timer = 0.0f;
}

void Player_actor_Reset_item_net_catch_correct_pos(Player_actor* player) { player->net_correct_set = 0; }
