// Falling into a pitfall: the player is pulled onto the pit's centre, drops
// in, struggles until enough effort has been put in with A and the stick,
// climbs out and stands again. Each step requests the next, so an event or a
// demo of higher priority may take over in between.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "field/m_island.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr s32 kAnimeReady = 113;        // guratuku1
constexpr s32 kAnimeStruggle = 114;     // mogaku1
constexpr s32 kAnimeFall = 115;         // otiru1
constexpr s32 kAnimeFallUmbrella = 124; // otiru2
constexpr s32 kAnimeClimb = 112;        // deru1
constexpr s32 kAnimeClimbUmbrella = 123;  // deru2
constexpr s32 kSweatEffect = 30;
constexpr f32 kEffortNeeded = 20.0f;
constexpr u32 kIslandActionPitfall = 8192;

// The kind is looked up for requested_main_index, the state being entered, so the setups of Fall
// and Climbup can choose their animation with it. Both ends of the range count: kinds 11 and 50
// give true, 10 and 51 give false.
bool holds_umbrella(Player_actor* player) {
    const s32 kind = Player_actor_Get_ItemKind(player, player->requested_main_index);
    return kind >= 11 && kind <= 50;
}

// Root motion in the ground plane and in height, the actor's offset from the
// anchor blended out over five frames.
void start_root_motion(Player_actor* player, const xyz_t* anchor) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, anchor, actor->shape_info.rot.y,
                                             actor->shape_info.rot.y, &player->body_skeleton, 3, 5.0f);
}

// One action's animation played once from frame 1, with the item prepared for it.
void start_once(Player_actor* player, Game_play* play, s32 anime, f32 speed) {
    // Both locals are filled in by the item setup and then handed to the animation setup, so the
    // item has to be prepared first.
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, speed, -5.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
}

// Killing takes the effect number itself, while ask_sweat below stores the number plus one: 30
// here, 31 there. The two must keep that difference.
void kill_sweat() {
    Player_actor_kill_effect(kSweatEffect);
}

void ask_sweat(Player_actor* player) {
    player->feel_effect = kSweatEffect + 1;
    player->feel_effect_arg = 0;
}

// What every frame of the pitfall ends with.
void finish_frame(Player_actor* player, Game_play* play) {
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
}

}  // namespace

// ---- requests -----------------------------------------------------------------------------
s32 Player_actor_request_main_fall_pitfall_all(Game_play* play, s32 priority) {
    // No data goes with these three requests. Only Ready_pitfall reads a position from its
    // request; the later steps start from where the player already stands.
    return Player_actor_request_main_pass(play, mPlayer_INDEX_FALL_PITFALL, nullptr, priority);
}
s32 Player_actor_request_main_struggle_pitfall_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_STRUGGLE_PITFALL, nullptr, priority);
}
s32 Player_actor_request_main_climbup_pitfall_all(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_CLIMBUP_PITFALL, nullptr, priority);
}

// ---- Ready_pitfall ------------------------------------------------------------------------
void Player_actor_setup_main_Ready_pitfall(Player_actor* player, Game_play* play) {
    // The first three floats of the request are the x, y and z of the pit's centre, so whoever
    // requests this state has to fill them.
    const Player_request_pass& req = player->request.data.pass;
    const xyz_t centre = {req.floats[0], req.floats[1], req.floats[2]};
    // The pending mark is dropped on entry, so it does not outlast the state it led to.
    player->pitfall_pending = 0;
    s32 part_anime = 0;
    s32 part_table = 0;
    // start_once does not fit here, because the root motion is started between the item setup and
    // the animation setup. Fall and Climbup start it after both.
    Player_actor_SetupItem_Base1(player, kAnimeReady, &part_anime, &part_table, -5.0f);
    Player_actor_set_root_base_transform(player);
    start_root_motion(player, &centre);
    Player_actor_InitAnimation_Base2(player, play, kAnimeReady, part_anime, 1.0f, 1.0f, 0.5f, -5.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Ready_pitfall(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    // The frame from before the advance is kept in before. The root motion is applied after this
    // call, so the player moves by the frame just reached.
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    // The comparison with before keeps a frame on which the animation did not advance from asking
    // for the sweat again at frame 5.
    if (fc.current != before && Player_actor_Check_AnimationFrame(&fc, 5.0f)) ask_sweat(player);
    finish_frame(player, play);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    // This only asks for the next state. Ready goes on running until the change is made, and its
    // settle then ends what its setup began.
    if (ended) Player_actor_request_main_fall_pitfall_all(play, 28);
}

void Player_actor_settle_main_Ready_pitfall(Player_actor* player, Game_play*) {
    // This ends the root motion begun in setup, so each state that starts one needs the call in
    // its settle. The sweat asked for at frame 5 is stopped as well, so it does not run on through
    // the fall; Struggle asks for its own.
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    kill_sweat();
}

// ---- Fall_pitfall -------------------------------------------------------------------------
void Player_actor_setup_main_Fall_pitfall(Player_actor* player, Game_play* play) {
    start_once(player, play, holds_umbrella(player) ? kAnimeFallUmbrella : kAnimeFall, 0.5f);
    Player_actor_set_root_base_transform(player);
    // There is no anchor this time: Ready has already drawn the player to the centre, so no offset
    // is left to blend out.
    start_root_motion(player, nullptr);
    Player_actor_setup_main_Base(player, play);
    // Told once on entry to the fall, so a Ready that is interrupted before the drop does not
    // count as this island action.
    mISL_SetNowPlayerAction(kIslandActionPitfall);
}

void Player_actor_main_Fall_pitfall(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    finish_frame(player, play);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (ended) Player_actor_request_main_struggle_pitfall_all(play, 28);
}

void Player_actor_settle_main_Fall_pitfall(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
}

// ---- Struggle_pitfall ---------------------------------------------------------------------
void Player_actor_setup_main_Struggle_pitfall(Player_actor* player, Game_play* play) {
    // Both fields start afresh on each entry, so effort from an earlier pit does not count. The
    // target equals the 0.5 the animation starts with, so the speed stays level until the player
    // does something.
    Player_main_struggle_pitfall& s = player->main_data.struggle_pitfall;
    s.effort = 0.0f;
    s.target_speed = 0.5f;
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, kAnimeStruggle, &part_anime, &part_table, -5.0f);
    // No root motion is started here, since the player struggles on the spot. The end of the
    // animation is not looked at either; only the effort ends this state.
    Player_actor_InitAnimation_Base1(player, play, kAnimeStruggle, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, part_table);
    ask_sweat(player);
    Player_actor_setup_main_Base(player, play);
}

// The effort of one frame from A and the stick; the struggle animation speeds
// up with it and slows back to 0.5 without it. True once enough is put in.
s32 Player_actor_ControlAnimationSpeed_Struggle_pitfall(Player_actor* player) {
    Player_main_struggle_pitfall& s = player->main_data.struggle_pitfall;
    // The total is tested before this frame's effort is added, so the frame that crosses the limit
    // still returns 0. From 19.9, a push of 0.3 gives 20.2, and the next call returns 1. The total
    // is not lowered during the state, so later calls keep returning 1.
    if (s.effort >= kEffortNeeded) return 1;
    const f32 now = Player_actor_GetController_recognize_percentR();
    const f32 old = Player_actor_GetController_old_recognize_percentR();
    // Moving the stick in or out counts by half the change in its deflection, in either direction:
    // going from 0 to 1 adds 0.5 to whatever the button gives. Holding it still adds nothing.
    f32 push = Player_actor_CheckController_forStruggle_pitfall() + 0.5f * std::fabs(old - now);
    // Turning counts only when the stick was tilted on both frames, since a centred stick has no
    // direction to compare.
    if (now > 0.0f && old > 0.0f) {
        // The cast to 16 bits wraps the difference to the shorter way round. From 30000 to -30000
        // the raw difference is 60000, which becomes -5536 and adds about 0.11. Widening before
        // abs also keeps -32768 in range.
        const s16 turn = static_cast<s16>(Player_actor_GetController_old_move_angle() -
                                          Player_actor_GetController_move_angle());
        push += 0.00002f * static_cast<f32>(std::abs(static_cast<s32>(turn)));
    }
    s.effort += push;
    // The fixed loss means a push must exceed 0.0174 to raise the target. Without any push, the
    // target needs about 115 frames to sink from 1.0 to 0.5.
    s.target_speed += 0.25f * push - 0.00435f;
    // The clamp keeps idle frames from building up a debt that later effort would first have to
    // repay.
    if (s.target_speed < 0.5f) s.target_speed = 0.5f;
    if (s.target_speed > 1.0f) s.target_speed = 1.0f;
    f32& speed = player->body_skeleton.frame_ctrl.speed;
    // The speed closes 10.875 percent of the gap per frame, so bursts of effort are smoothed: from
    // 0.5 towards 1.0 the first step reaches about 0.554. The part skeleton gets the same value so
    // that both animations stay in step.
    speed += 0.10875f * (s.target_speed - speed);
    player->part_skeleton.frame_ctrl.speed = speed;
    return 0;
}

void Player_actor_main_Struggle_pitfall(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    // The speed is adjusted before the animation advances, so this frame's effort already shows in
    // this frame's motion.
    const s32 done = Player_actor_ControlAnimationSpeed_Struggle_pitfall(player);
    Player_actor_CulcAnimation_Base(player);
    finish_frame(player, play);
    // Set after finish_frame, so eye pattern 6 has the last word over the texture pattern chosen
    // there.
    Player_actor_set_eye_pattern(player, 6);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    // Since done stays true, the request is repeated on each further frame in this state, and one
    // that is turned down is not lost.
    if (done) Player_actor_request_main_climbup_pitfall_all(play, 29);
}

void Player_actor_settle_main_Struggle_pitfall(Player_actor*, Game_play*) { kill_sweat(); }

// ---- Climbup_pitfall ----------------------------------------------------------------------
void Player_actor_setup_main_Climbup_pitfall(Player_actor* player, Game_play* play) {
    const s32 anime = holds_umbrella(player) ? kAnimeClimbUmbrella : kAnimeClimb;
    bIT_clip* clip = bIT_get_clip();
    // The unit is looked up from where the player stands before the climb's root motion begins,
    // which is still the pit.
    const xyz_t& pos = player->actor.world.position;
    const u16* cell = mFI_GetUnitFG(pos);
    s32 ux, uz;
    // The order matters: cell is tested before it is read, and ux and uz are used only when the
    // conversion succeeded. If any test fails, pit_exit is skipped and the climb goes ahead all
    // the same.
    if (clip != nullptr && clip->pit_exit != nullptr && cell != nullptr && *cell != 0 &&
        mFI_Wpos2UtNum(&ux, &uz, pos)) {
        clip->pit_exit(*cell, ux, uz, 0);
    }
    start_once(player, play, anime, 1.0f);
    Player_actor_set_root_base_transform(player);
    start_root_motion(player, nullptr);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Climbup_pitfall(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    // This follows the advance of the animation, so the shadow is worked out from the frame just
    // reached, within the span from 12 to 44.
    Player_actor_AppearShadow_fromAnimationFrame(player, 12.0f, 44.0f);
    finish_frame(player, play);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (ended) {
        // The climb was requested with priority 29 and the wait below asks with only 1, so the
        // standing priority has to be settled first for the wait to get through.
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

void Player_actor_settle_main_Climbup_pitfall(Player_actor* player, Game_play*) {
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
}
