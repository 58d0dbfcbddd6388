// Falling into the hole of a broken reset stone: the player is pulled onto
// the hole's centre, drops in and struggles while the scene change to the
// secret base is asked for in the background. The three steps share one fall
// timer and one done flag, handed on through their requests; they never climb
// out, the scene change ends them.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"

namespace {

constexpr s32 kAnimeReady = 113;         // guratuku1
constexpr s32 kAnimeStruggle = 114;      // mogaku1
constexpr s32 kAnimeFall = 115;          // otiru1
constexpr s32 kAnimeFallUmbrella = 124;  // otiru2
constexpr s32 kSweatEffect = 30;
// The demo is asked for from this frame on; the change is started directly
// when the demo has not begun by the later one.
constexpr f32 kDemoFrame = 16.0f;
constexpr f32 kDirectFrame = 26.0f;

void start_root_motion(Player_actor* player, const xyz_t* anchor) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, anchor, actor->shape_info.rot.y,
                                             actor->shape_info.rot.y, &player->body_skeleton, 3, 5.0f);
}

void ask_sweat(Player_actor* player) {
    player->feel_effect = kSweatEffect + 1;
    player->feel_effect_arg = 1;
}

// The fall timer and done flag the next step inherits.
Player_request_pass carried(const Player_actor* player) {
    Player_request_pass p{};
    p.floats[0] = player->main_data.pass.timer;
    p.values[0] = player->main_data.pass.done_flag;
    return p;
}

void take_carried(Player_actor* player) {
    const Player_request_pass& req = player->request.data.pass;
    player->main_data.pass.timer = req.floats[0];
    player->main_data.pass.done_flag = req.values[0];
}

bool holds_umbrella(Player_actor* player) {
    const s32 kind = Player_actor_Get_ItemKind(player, player->requested_main_index);
    return kind >= 11 && kind <= 50;
}

void step(Player_actor* player) {
    Player_actor_CheckAndRequest_NextGoToSecretbase_common(player, &player->main_data.pass.timer,
                                                           &player->main_data.pass.done_flag);
}

}  // namespace

// ---- requests -----------------------------------------------------------------------------
s32 Player_actor_request_main_ready_secretbase_all(Game_play* play, const xyz_t* pos, s32 priority) {
    Player_request_pass p{};
    if (pos != nullptr) {
        p.floats[0] = pos->x;
        p.floats[1] = pos->y;
        p.floats[2] = pos->z;
    }
    return Player_actor_request_main_pass(play, mPlayer_INDEX_READY_SECRETBASE, &p, priority);
}

s32 Player_actor_request_main_fall_secretbase_all(Game_play* play, s32 done, s32 priority, f32 timer) {
    Player_request_pass p{};
    p.floats[0] = timer;
    p.values[0] = done;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_FALL_SECRETBASE, &p, priority);
}

s32 Player_actor_request_main_struggle_secretbase_all(Game_play* play, s32 done, s32 priority, f32 timer) {
    Player_request_pass p{};
    p.floats[0] = timer;
    p.values[0] = done;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_STRUGGLE_SECRETBASE, &p, priority);
}

// The scene change runs beside the fall: from the 16th frame the demo that
// changes the scene is asked for every frame; should it not have begun by the
// 26th, the change is started directly. Once it is under way (done) nothing
// more is asked. The timer then cycles 17-26 so that it never overflows.
void Player_actor_CheckAndRequest_NextGoToSecretbase_common(Player_actor* player, f32* timer, s32* done) {
    f32 t = *timer + 1.0f;
    if (t >= kDemoFrame && !*done) {
        mDemo_Request(mDemo_TYPE_SCENE_CHANGE, &player->actor, Player_actor_set_nextgoto_info_type3);
    }
    if (t >= kDirectFrame) {
        if (!*done) Player_actor_set_nextgoto_info_type2(player, 0, done);
        t = kDemoFrame;
    }
    *timer = t;
}

// ---- Ready_secretbase ---------------------------------------------------------------------
void Player_actor_setup_main_Ready_secretbase(Player_actor* player, Game_play* play) {
    const Player_request_pass& req = player->request.data.pass;
    const xyz_t centre = {req.floats[0], req.floats[1], req.floats[2]};
    player->main_data.pass.timer = 0.0f;
    player->main_data.pass.done_flag = 0;
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeReady, &part_anime, &part_table, -5.0f);
    Player_actor_set_root_base_transform(player);
    start_root_motion(player, &centre);
    Player_actor_InitAnimation_Base2(player, play, kAnimeReady, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Ready_secretbase(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    if (fc.current != before && Player_actor_Check_AnimationFrame(&fc, 5.0f)) {
        ask_sweat(player);
        Player_actor_sound_ResetKanshiCenterIn(player);
    }
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    step(player);
    if (ended) {
        const Player_request_pass p = carried(player);
        Player_actor_request_main_fall_secretbase_all(play, p.values[0], 28, p.floats[0]);
    }
}

void Player_actor_settle_main_Ready_secretbase(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    Player_actor_kill_effect(kSweatEffect);
}

// ---- Fall_secretbase ----------------------------------------------------------------------
void Player_actor_setup_main_Fall_secretbase(Player_actor* player, Game_play* play) {
    const s32 anime = holds_umbrella(player) ? kAnimeFallUmbrella : kAnimeFall;
    take_carried(player);
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    Player_actor_set_root_base_transform(player);
    start_root_motion(player, nullptr);
    Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Fall_secretbase(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    step(player);
    if (ended) {
        const Player_request_pass p = carried(player);
        Player_actor_request_main_struggle_secretbase_all(play, p.values[0], 28, p.floats[0]);
    }
}

void Player_actor_settle_main_Fall_secretbase(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
}

// ---- Struggle_secretbase ------------------------------------------------------------------
void Player_actor_setup_main_Struggle_secretbase(Player_actor* player, Game_play* play) {
    take_carried(player);
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeStruggle, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, kAnimeStruggle, kAnimeStruggle, 1.0f, 1.0f, 0.5f, -5.0f, 0);
    ask_sweat(player);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Struggle_secretbase(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_set_eye_pattern(player, 6);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    step(player);
}

void Player_actor_settle_main_Struggle_secretbase(Player_actor*, Game_play*) {
    Player_actor_kill_effect(kSweatEffect);
}
