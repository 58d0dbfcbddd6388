// Being startled: the player stands and turns for a while, then jumps in
// fright. A bee let out of a tree starts the bee chase when the player
// leaves the fright, however it is left.
#include "m_player.h"
#include "m_player_lib.h"

#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"

#include <cstring>

namespace {
// Counted from the end of the delay, so a shock with a delay of 24 lasts 68 steps.
constexpr f32 kFrightLength = 44.0f;
constexpr s32 kWaitPose = 0;
constexpr s32 kFright = 110;
constexpr s32 kFrightHold = 111;

// The two poses are started through Base1. The fright itself is started with
// cKF_FRAMECONTROL_STOP, so that the main step sees it end and can go over to the hold.
void start(Player_actor* player, Game_play* play, s32 anime, bool repeat) {
    s32 part_anime = anime, part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    if (repeat) {
        Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    } else {
        Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                         cKF_FRAMECONTROL_STOP, part_table);
    }
}
}  // namespace

s32 Player_actor_request_main_shock_all(Game_play* play, s16 angle, s32 bee, s32 quiet, s32 priority, f32 delay) {
    // A refusal returns before the shared request data is touched.
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_SHOCK, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_request_shock& r = player->request.data.shock;
    r.delay = delay;
    r.angle = angle;
    r.bee = static_cast<u8>(bee);
    r.quiet = quiet;
    Player_actor_request_main_index(play, mPlayer_INDEX_SHOCK, priority);
    return 1;
}

// The library's slot: the facing, the bee and quiet flags and the delay.
s32 Player_actor_request_main_shock_slot(Game_play* play, const Player_request_pass* pass, s32 priority) {
    if (pass == nullptr) return 0;
    // The facing is cut to 16 bits, so 40000 arrives as -25536, the same direction in a 65536-step
    // turn.
    return Player_actor_request_main_shock_all(play, static_cast<s16>(pass->values[0]), pass->values[1],
                                               pass->values[2], priority, pass->floats[0]);
}

void Player_actor_setup_main_Shock(Player_actor* player, Game_play* play) {
    // Copied first, since the state keeps its own request while later ones overwrite the shared
    // buffer.
    const Player_request_shock r = player->request.data.shock;
    player->main_data.shock = {};
    Player_main_shock& d = player->main_data.shock;
    d.req = r;
    d.end = r.delay + kFrightLength;
    start(player, play, kWaitPose, true);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Shock(Player_actor* player, Game_play* play) {
    Player_main_shock& d = player->main_data.shock;
    Actor& a = player->actor;
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    add_calc_short_angle2(&a.shape_info.rot.y, d.req.angle, 0.2928932f, 2500, 50);
    a.world.angle.y = a.shape_info.rot.y;
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    // Taken before any switch below, so an animation started in this call has its marks and its
    // end tested from the next call on.
    const s32 anime = player->body_anime_index;
    if (anime == kFright && player->body_skeleton.frame_ctrl.current != before &&
        Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, 5.0f)) {
        player->feel_effect = 1;
        player->feel_effect_arg = 0;
    }
    // The timer is raised at the end of the step, so with a delay of 24 the fright starts in the
    // 25th call, and with 0 in the first.
    if (anime == kWaitPose && d.timer >= d.req.delay) start(player, play, kFright, false);
    else if (anime == kFright && end) start(player, play, kFrightHold, true);
    Player_actor_recover_lean_angle(player);
    // The index is read afresh here, so that the face fits an animation started a few lines above.
    if (player->body_anime_index == kFright) {
        Player_actor_set_tex_anime_pattern(player);
    } else if (player->body_anime_index == kFrightHold) {
        Player_actor_set_eye_pattern(player, 6);
        Player_actor_set_mouth_pattern(player, 5);
    } else {
        Player_actor_set_eye_pattern_normal(player);
        Player_actor_set_mouth_pattern(player, 0);
    }
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    if (d.timer < d.end) {
        d.timer += 1.0f;
        // The quietened flag makes this happen once, though the timer stays past 12. The bee from
        // a shaken tree comes with quiet 0 and skips it.
        if (d.req.bee && d.req.quiet && !d.quietened && d.timer >= 12.0f) {
            mBGMPsComp_make_ps_quiet(0);
            d.quietened = 1;
        }
    }
    // The timer stops at the end value, so waiting is asked for again each frame until the state
    // is left.
    if (d.timer >= d.end) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

// The chase is started on leaving and not in the main step, so a shock cut short by another state
// still brings the bee. The quiet music is removed before the chase music is asked for.
void Player_actor_settle_main_Shock(Player_actor* player, Game_play*) {
    const Player_main_shock& d = player->main_data.shock;
    if (!d.req.bee) return;
    player->bee_chase = 1;
    mBGMPsComp_delete_ps_quiet();
    mBGMPsComp_make_ps_happening(67, 360);
}
