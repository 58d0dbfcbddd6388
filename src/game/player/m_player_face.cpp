// The player's eyes and mouth: the idle blink, the patterns an animation
// plays, and the face column of the action table.
#include "m_player.h"
#include "m_player_lib.h"

#include "libcq/qrand.h"
#include "services/m_lib.h"
#include "pc_data_objects.h"

namespace {
// Whether a pattern list holds frame `i` inside the data object it lies in
// (a list outside every such object is the program's own).
bool pattern_in_room(const u8* list, s32 i) {
    if (!pc_data_object_find(list, 1, nullptr)) return true;
    return pc_data_object_find(list, static_cast<u64>(i) + 1, nullptr) != 0;
}
}  // namespace

const u8 Player_blink_table[16] = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 1, 1, 0, 0};

void Player_actor_set_eye_pattern(Player_actor* player, s32 pattern) { player->eye_pattern = pattern; }
void Player_actor_set_mouth_pattern(Player_actor* player, s32 pattern) { player->mouth_pattern = pattern; }
void* Player_actor_Get_eye_tex_p(Player_actor* player) { return mPlib_Get_eye_tex_p(player->eye_pattern); }
void* Player_actor_Get_mouth_tex_p(Player_actor* player) { return mPlib_Get_mouth_tex_p(player->mouth_pattern); }

void Player_actor_set_eye_pattern_normal(Player_actor* player) {
    if (player->blink_timer != 0) player->blink_timer--;
    if (player->blink_timer == 0) {
        if (player->blink_repeat > 0) {
            player->blink_timer = 16;
            player->blink_repeat--;
        } else {
            // The count of quick blinks is drawn before the long wait.
            player->blink_repeat = static_cast<s32>(fqrand() * 3.0f);
            player->blink_timer = static_cast<s16>(get_random_timer(60, 120));
        }
    }
    player->blink_frame = player->blink_timer > 15 ? 0 : player->blink_timer;
    player->eye_pattern = Player_blink_table[player->blink_frame];
}

void Player_actor_set_tex_anime_pattern(Player_actor* player) {
    const u8* eye = mPlib_Get_PlayerEyeTexAnimation_p(player->body_anime_index);
    const u8* mouth = mPlib_Get_PlayerMouthTexAnimation_p(player->body_anime_index);
    if (eye == nullptr && mouth == nullptr) return;
    const f32 f = player->body_skeleton.frame_ctrl.current;
    if (f < 1.0f || f > player->body_skeleton.frame_ctrl.duration) return;
    const s32 i = static_cast<s32>(f - 1.0f);
    // The lists are the disc's: a frame past a list's room keeps the pattern.
    if (eye != nullptr && pattern_in_room(eye, i)) player->eye_pattern = eye[i];
    if (mouth != nullptr && pattern_in_room(mouth, i)) player->mouth_pattern = mouth[i];
}

void Player_actor_SetupTextureAnimation(Player_actor* player) {
    const s32 face = Player_actor_Get_action_row(player->main_index)->face;
    if (face & 2) player->eye_pattern = 0;
    if (face & 4) player->mouth_pattern = 0;
}
