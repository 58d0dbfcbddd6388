// The seams between scenes: walking in through a door (the animation's root
// motion carries the player while the building changes the scene), coming
// out of a door at a scene's start once the door demo runs, and standing
// still while the scene is being left.
#include "m_player.h"
#include "m_player_lib.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "pc_main.h"
#include "sound/m_bgm_pscomp.h"

#include <cstring>

namespace {

constexpr s32 kAnimeOpen = 13;       // open1
constexpr s32 kAnimeGoOutO = 57;     // go_out_o1
constexpr s32 kAnimeGoOutS = 58;     // go_out_s1
constexpr s32 kAnimeIntoS = 59;      // into_s1
constexpr s32 kAnimeWait = 0;        // wait1
constexpr f32 kOutsideFrame = 25.0f;  // where go_out_o1 shows the player already past the doorway
constexpr u8 kDoorMusicMode = 12;
constexpr s32 kPriorityPayment = 44;
constexpr s32 kPriorityReturn = 45;
// Door and Invade end only when the scene goes. A scene change that was
// refused would hold the player for good; after this many frames (half a
// minute) it steps back to waiting.
constexpr f32 kSceneGiveUp = 1800.0f;

void no_demo_setup(Actor*) {}

// Counts a frame of waiting for the scene to go; once the wait is over, and
// nothing else was asked of the player meanwhile, hands it to Wait.
bool scene_never_came(Player_actor* player, Game_play* play, const char* what) {
    Player_main_door& d = player->main_data.door;
    if (d.timer < kSceneGiveUp) {
        d.timer += 1.0f;
        return false;
    }
    if (player->request_pending) return false;
    pc_log("[PC] player: %s, but the scene did not change; the player stands again\n", what);
    player->request_priority = -1;
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    return true;
}

}  // namespace

// ---- requests -------------------------------------------------------------------------
s32 Player_actor_request_main_door(Game_play* play, const xyz_t* pos, s16 angle, s32 anime_flag, Door_data* label,
                                   s32 priority) {
    if (pos == nullptr || !Player_actor_check_request_main_able(play, mPlayer_INDEX_DOOR, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_request_door& r = player->request.data.door;
    r.angle = angle;
    // Root motion then never changes the player's height.
    r.pos = {pos->x, player->actor.world.position.y, pos->z};
    r.anime_flag = anime_flag;
    player->request.door_label = label;
    Player_actor_request_main_index(play, mPlayer_INDEX_DOOR, priority);
    return 1;
}

s32 Player_actor_request_main_outdoor(Game_play* play, s32 a, s32 b, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_OUTDOOR, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.outdoor = {a, b};
    Player_actor_request_main_index(play, mPlayer_INDEX_OUTDOOR, priority);
    return 1;
}

s32 Player_actor_request_main_invade(Game_play* play, s32 priority) {
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_INVADE, priority)) return 0;
    Player_actor_request_main_index(play, mPlayer_INDEX_INVADE, priority);
    return 1;
}

s32 Player_actor_request_main_invade_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_invade(play, priority);
}

// The library passes the door's place in the floats and the angle and the
// animation flag in the values; it names the door record itself.
s32 Player_actor_request_main_door_slot(Game_play* play, const Player_request_pass* pass, s32 priority) {
    if (pass == nullptr) return 0;
    const xyz_t pos = {pass->floats[0], pass->floats[1], pass->floats[2]};
    return Player_actor_request_main_door(play, &pos, static_cast<s16>(pass->values[0]), pass->values[1], nullptr,
                                          priority);
}
s32 Player_actor_request_main_outdoor_slot(Game_play* play, const Player_request_pass* pass, s32 priority) {
    if (pass == nullptr) return 0;
    return Player_actor_request_main_outdoor(play, pass->values[0], pass->values[1], priority);
}
s32 Player_actor_request_main_invade_slot(Game_play* play, const Player_request_pass*, s32 priority) {
    return Player_actor_request_main_invade_all(play, priority);
}

// ---- Door ------------------------------------------------------------------------------
void Player_actor_setup_main_Door(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const Player_request_door r = player->request.data.door;
    player->main_data.door = {};
    player->main_data.door.label = player->request.door_label;
    actor->world.angle.y = r.angle;
    // The animation's root carries the player through the doorway, measured
    // from the door; where the player stands now is blended out.
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, &r.pos, actor->shape_info.rot.y, r.angle,
                                             &player->body_skeleton, 5, 9.0f);
    const s32 anime = r.anime_flag ? kAnimeIntoS : kAnimeOpen;
    s32 part_anime = anime;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -9.0f);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -9.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
    Player_actor_setup_main_Base(player, play);
    mBGMPsComp_scene_mode(kDoorMusicMode);
}

void Player_actor_main_Door(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    f32 before = 0.0f;
    Player_actor_CulcAnimation_Base2(player, &before);
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Set_force_shadow_position_fromWorldPosition(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (scene_never_came(player, play, "walked through a door")) {
        cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    }
}

// ---- Outdoor ---------------------------------------------------------------------------
void Player_actor_setup_main_Outdoor(Player_actor* player, Game_play* play) {
    const Player_request_outdoor r = player->request.data.outdoor;
    player->main_data.outdoor = {};
    const s32 anime = r.b ? kAnimeGoOutS : kAnimeGoOutO;
    const f32 start = r.b || r.a ? 1.0f : kOutsideFrame;
    Player_actor_InitAnimation_Base2(player, play, anime, anime, start, start, 0.5f, 0.0f, cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Outdoor(Player_actor* player, Game_play* play) {
    Player_main_outdoor& d = player->main_data.outdoor;
    // Nothing moves until the door demo runs; the frame that finds it only
    // notes it.
    if (!d.started) {
        if (mDemo_Check(mDemo_TYPE_OUTDOOR, &player->actor)) {
            d.started = 1;
        } else {
            mDemo_Request(mDemo_TYPE_OUTDOOR, &player->actor, no_demo_setup);
        }
        return;
    }
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Set_force_shadow_position_fromAnimePosition(player);
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forOutdoor(player, play);
    Player_actor_Item_main(player, play);
    if (!end) return;
    if (common_data.payment_kind != 0) {
        Player_actor_request_main_complete_payment(play, kPriorityPayment);
    } else {
        Player_actor_request_main_return_outdoor_all(play, mPlayer_INDEX_WAIT, 3.0f, 0.0f, kPriorityReturn);
    }
}

// The door demo has done its work once the player is out: it ends here, so
// that the demo queue is free for the crossings, talks and messages after it.
void Player_actor_settle_main_Outdoor(Player_actor* player, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_OUTDOOR, &player->actor)) mDemo_End(&player->actor);
}

// ---- Invade ----------------------------------------------------------------------------
void Player_actor_setup_main_Invade(Player_actor* player, Game_play* play) {
    player->main_data.door = {};
    s32 part_anime = kAnimeWait;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeWait, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, kAnimeWait, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Invade(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type2(player);
    Player_actor_Item_main(player, play);
    scene_never_came(player, play, "waited for the scene to be left");
}
