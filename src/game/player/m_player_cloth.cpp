// Changing clothes on the spot while a clerk, the tailor or a Halloween
// visitor talks to the player. An ordinary change turns the player to the
// camera and dresses it with an effect and a sound; a trick shows a spooky
// effect at once and rewrites the player's own cloth record as well. Either
// way the drawn cloth changes partway through, and the player goes back to
// the talk it came from, or to the demo wait.
#include "m_player.h"
#include "services/m_lib.h"
#include "m_player_lib.h"

#include "camera_events/m_camera2.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

constexpr s32 kAnimeDress = 73;
constexpr s32 kAnimeTrick = 125;
constexpr s32 kEffectDress = 85;   // iam_ef_kigae
constexpr s32 kEffectTrick = 103;  // iam_ef_halloween

struct Change_cloth {
    Actor* partner;
    s32 talk_value;
    s32 prev_main_index;
    u16 item;
    u16 cloth;
};
static_assert(sizeof(Change_cloth) <= sizeof(Player_main_data), "fits the running data");
Change_cloth& data(Player_actor* player) { return *reinterpret_cast<Change_cloth*>(player->main_data.bytes); }

}  // namespace

s32 Player_actor_request_main_change_cloth_all(Game_play* play, Actor* partner, s32 talk_value, s32 prev_main_index,
                                               u16 item, u16 cloth, s32 ordinary, s32 priority) {
    Player_request_pass p{};
    p.actor = partner;
    p.values[7] = talk_value;
    p.prev_main_index = prev_main_index;
    p.values[0] = item;
    p.values[1] = cloth;
    p.values[2] = ordinary;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_CHANGE_CLOTH, &p, priority);
}

// The talk the change was asked for in is resumed afterwards.
s32 Player_actor_request_main_change_cloth_forNPC(Game_play* play, u16 item, u16 cloth, s32 ordinary) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    const bool talking = player->main_index == mPlayer_INDEX_TALK;
    return Player_actor_request_main_change_cloth_all(play, talking ? player->main_data.talk.partner : nullptr,
                                                      talking ? player->main_data.talk.turn : 0, player->main_index,
                                                      item, cloth, ordinary, 19);
}

void Player_actor_setup_main_Change_cloth(Player_actor* player, Game_play* play) {
    const Player_request_pass r = player->request.data.pass;
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    Change_cloth& d = data(player);
    d.partner = r.actor;
    d.talk_value = r.values[7];
    d.prev_main_index = r.prev_main_index;
    d.item = static_cast<u16>(r.values[0]);
    d.cloth = static_cast<u16>(r.values[1]);
    const bool ordinary = r.values[2] != 0;
    const s32 anime = ordinary ? kAnimeDress : kAnimeTrick;
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, ordinary ? 1.0f : 0.5f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    Player_actor_setup_main_Base(player, play);
    if (!ordinary) {
        Player_actor_make_effect(play, kEffectTrick, player->feel_pos, player->actor.shape_info.rot.y, 0, 0);
    }
}

void Player_actor_main_Change_cloth(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    Change_cloth& d = data(player);
    const bool ordinary = player->body_anime_index == kAnimeDress;
    if (ordinary) {
        add_calc_short_angle2(&actor->shape_info.rot.y, static_cast<s16>(getCamera2AngleY(&play->game) + 0x8000),
                              0.2928932f, 2500, 50);
        actor->world.angle.y = actor->shape_info.rot.y;
    }
    Player_actor_Movement_Base_Stop(player, 0);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Reinput_force_position_angle(player, play);
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    if (fc.current != before) {
        if (ordinary && Player_actor_Check_AnimationFrame(&fc, 16.0f)) {
            Player_actor_sound_wear(player);
            Player_actor_make_effect(play, kEffectDress, player->feel_pos, actor->shape_info.rot.y, 0, 0);
        }
        if (Player_actor_Check_AnimationFrame(&fc, ordinary ? 36.0f : 18.0f)) {
            // A trick keeps the cloth it put on: the saved record and the
            // catalog take it too. A clerk's change is saved by the clerk.
            Private_info* priv = common_data.now_private;
            if (!ordinary && priv != nullptr) {
                mPlib_change_player_cloth_info(&priv->cloth_idx, d.item);
                mPr_SetItemCollectBit(d.item);
            }
            mPlib_change_player_cloth(play, d.cloth);
        }
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (!ended) return;
    Player_actor_SettleRequestMainIndexPriority(player);
    if (d.prev_main_index == mPlayer_INDEX_TALK) {
        Player_request_pass p{};
        p.actor = d.partner;
        p.values[0] = d.talk_value;
        p.values[1] = 0;
        p.floats[0] = -12.0f;
        Player_actor_request_main_pass(play, mPlayer_INDEX_TALK, &p, 19);
    } else {
        Player_actor_request_main_demo_wait_all(play, 0, nullptr, 19);
    }
}
