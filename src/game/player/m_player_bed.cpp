// Lying down on a bed, turning over and getting out again. The room manager
// decides when a walk against a bed means lying down, and what a sideways
// push of the stick means while the player lies: roll over to that side or
// get out there. In bed the player has no ground or collision checks; its
// height comes from the animations' root motion.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "frame/m_play.h"
#include "services/m_lib.h"

#include <cmath>

namespace {

// The L and R animations of a pair mirror each other. The index chosen in a setup is also read
// back in the main functions, as body_anime_index, to decide which way the body turns.
constexpr s32 kAnimeBedWait = 39;                      // bed_wait1
constexpr s32 kAnimeInL = 40, kAnimeInR = 41;          // inbed_L1, inbed_R1
constexpr s32 kAnimeRollL = 46, kAnimeRollR = 47;      // negaeri_L1, negaeri_R1
constexpr s32 kAnimeOutL = 48, kAnimeOutR = 49;        // outbed_L1, outbed_R1
constexpr s32 kEyesClosed = 2;
// Angles are s16 with 65536 to the full turn, so this is minus 90 degrees.
constexpr s16 kFlat = -16384;  // the pitch of a body lying flat

// Whether the left-hand animation fits a facing and a direction code: the
// code that gives it for each of the four facings.
bool left_for(s16 facing, s32 code, const s32 (&codes)[4]) {
    // Quarter turns: 0, 90, 180 and minus 90 degrees. The comparison is exact, so a facing even
    // one unit off matches no entry, the result is false and the callers take the right-hand
    // animation.
    static const s16 kFacing[4] = {0, 16384, -32768, -16384};
    for (s32 i = 0; i < 4; i++) {
        if (facing == kFacing[i]) return code == codes[i];
    }
    return false;
}
// Facing 16384 with head code 3 gives the left-hand animation; the same facing with another code
// gives the right-hand one.
bool lie_left(s16 facing, s32 head) { return left_for(facing, head, {1, 3, 2, 4}); }
// The codes here are sides of the room, not of the body. Facing 0 with side 2 gives left and with
// side 1 right; facing -32768 swaps the two.
bool side_left(s16 facing, s32 side) { return left_for(facing, side, {2, 4, 1, 3}); }

// Called before each start of root motion in these actions, so that they share one base pose;
// 0x4000 is a quarter turn.
void set_base_upright(Player_actor* player) {
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
}

// Body and part play the same animation here. The STOP mode makes it end instead of looping, and
// the main functions wait for that end to move on to the next action.
void start_once(Player_actor* player, Game_play* play, s32 anime, f32 morph) {
    Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, 0.5f, morph, cKF_FRAMECONTROL_STOP, 0);
}

// The first test keeps a counter that stands still on the frame from matching again, which would
// repeat the sound tied to it.
bool passes(Player_actor* player, f32 before, f32 frame) {
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    return fc.current != before && Player_actor_Check_AnimationFrame(&fc, frame);
}

// Eases the pitch and the turn of the body toward the lying pose.
void ease_pose(Player_actor* player, f32 pitch, f32 turn) {
    Actor* actor = &player->actor;
    // The factor is 1 - sqrt(0.5). The last two arguments bound the step: at most 1820 (10
    // degrees) a call, and at least 50, so that the angle reaches its target instead of creeping
    // toward it. left_for later needs an exact quarter turn.
    add_calc_short_angle2(&actor->shape_info.rot.x, static_cast<s16>(pitch), 0.29289323f, 1820, 50);
    // The turn is measured from world.angle.y, which the setups leave at the starting direction
    // while the drawn yaw moves. The sum is made in s32 and wraps in the cast: -32768 with a turn
    // of -16384 gives 16384.
    add_calc_short_angle2(&actor->shape_info.rot.y, static_cast<s16>(actor->world.angle.y + static_cast<s32>(turn)),
                          0.29289323f, 1820, 50);
}

// The room manager's word on a push to a side: without its clip every
// sideways push rolls the player over.
s32 ask_bed_action(Player_actor* player, s32 side) {
    auto* clip = static_cast<My_Room_clip*>(CLIP(aMR_CLIP_SLOT));
    if (clip == nullptr || clip->get_bed_action == nullptr) return 1;
    // The clip stores the function under another type, so what is registered there must really
    // take an actor and a side. Check_BedStick reads 1 as rolling over, 2 as getting out and other
    // values as nothing.
    auto entry = reinterpret_cast<s32 (*)(Actor*, s32)>(clip->get_bed_action);
    return entry(&player->actor, side);
}

s32 file_side(Game_play* play, s32 index, s32 side, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    // Both ways of leaving Wait_bed by the stick end here. The tests come before the request data
    // is written, so a refused request leaves data already filed as it was.
    if (player == nullptr || player->main_index != mPlayer_INDEX_WAIT_BED) return 0;
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_request_furniture& r = player->request.data.furniture;
    // Cleared first, so that no angle, place or furniture of an earlier request stays beside the
    // side code.
    r = {};
    r.code = side;
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

}  // namespace

// ---- requests -------------------------------------------------------------------------------
s32 Player_actor_Check_able_request_main_lie_bed(s32 main_index) {
    // This relies on the order of the index list: whatever stands between WAIT and DASH, both
    // included, may lead to lying down.
    return main_index >= mPlayer_INDEX_WAIT && main_index <= mPlayer_INDEX_DASH;
}

s32 Player_actor_request_main_lie_bed(Game_play* play, s32 direction_code, const xyz_t* pos, s32 head_code,
                                      s32 furniture, s32 priority) {
    // Returns 1 once the request is filed and 0 when it is refused: no player, no place, an action
    // outside the allowed range, or a priority that does not get through.
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || pos == nullptr) return 0;
    if (!Player_actor_Check_able_request_main_lie_bed(player->main_index)) return 0;
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_LIE_BED, priority)) return 0;
    Player_request_furniture& r = player->request.data.furniture;
    r = {};
    // Taken from a direction code rather than from the raw approach, because lie_left compares the
    // angle for equality.
    r.angle = Player_actor_Get_Angle_fromDirection(direction_code);
    // The height of the given place is ignored and the player's own is kept; the animation's root
    // motion lifts the body onto the bed.
    r.pos = {pos->x, player->actor.world.position.y, pos->z};
    r.code = head_code;
    r.furniture = furniture;
    Player_actor_request_main_index(play, mPlayer_INDEX_LIE_BED, priority);
    return 1;
}

// The library's entry passes the angle of the approach; the request takes
// its direction code.
s32 Player_actor_request_main_lie_bed_slot(Game_play* play, const Player_request_pass* pass, s32 priority) {
    // Layout of the pass: floats 0 to 2 are the place, value 0 the approach angle, value 1 the
    // head code and value 2 the furniture.
    const xyz_t pos = {pass->floats[0], pass->floats[1], pass->floats[2]};
    return Player_actor_request_main_lie_bed(play, Player_actor_Get_Direction_fromAngle(pass->values[0]), &pos,
                                             pass->values[1], pass->values[2], priority);
}

s32 Player_actor_request_main_wait_bed(Game_play* play, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // Lying still follows only from lying down or rolling over, whose main functions ask for it
    // when their animation ends.
    if (player->main_index != mPlayer_INDEX_LIE_BED && player->main_index != mPlayer_INDEX_ROLL_BED) return 0;
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_WAIT_BED, priority)) return 0;
    // The setup of Wait_bed reads nothing from the request, so it is left blank.
    player->request.data.furniture = {};
    Player_actor_request_main_index(play, mPlayer_INDEX_WAIT_BED, priority);
    return 1;
}

s32 Player_actor_request_main_roll_bed(Game_play* play, s32 side, s32 priority) {
    return file_side(play, mPlayer_INDEX_ROLL_BED, side, priority);
}

// Getting out needs the spot beside the bed free of villagers.
s32 Player_actor_request_main_standup_bed(Game_play* play, s32 side, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    // file_side makes the same test, but here it comes before the search for villagers, which
    // makes sense only from the lying place.
    if (player == nullptr || player->main_index != mPlayer_INDEX_WAIT_BED) return 0;
    const s16 facing = player->actor.shape_info.rot.y;
    f32 dx = 0.0f, dz = 0.0f;
    // The spot lies 40 units out to the chosen side and 5 along the bed. Side 1 is toward +x, 2
    // toward -x, 3 toward -z and 4 toward +z: with facing 0, side 1 tests x + 40, z + 5.
    switch (side) {
    case 1: dx = 40.0f, dz = facing == 0 ? 5.0f : -5.0f; break;
    case 2: dx = -40.0f, dz = facing == 0 ? -5.0f : 5.0f; break;
    case 3: dz = -40.0f, dx = facing == 16384 ? 5.0f : -5.0f; break;
    case 4: dz = 40.0f, dx = facing == 16384 ? 5.0f : -5.0f; break;
    default: break;
    }
    const xyz_t& p = player->actor.world.position;
    const xyz_t spot = {p.x + dx, p.y, p.z + dz};
    // A blocked spot files nothing and the player goes on lying. The released flag stays set, so a
    // stick still held to that side asks again on the next frame.
    if (Player_actor_SearchPosition_npc_forStand(play, &spot)) return 0;
    return file_side(play, mPlayer_INDEX_STANDUP_BED, side, priority);
}

// The side a stick angle points to for a player lying with this facing, 0
// for none: only a push across the body counts, within 2729 (15 degrees) of
// a right angle.
s32 Player_actor_Get_BedSide_fromStick(s16 a, s16 facing) {
    // Directions 1 and 2 are facings along x, where only sides 3 and 4 lie across the body; the
    // other facings can only give 1 and 2.
    const s32 code = Player_actor_Get_Direction_fromAngle(facing);
    if (code == 1 || code == 2) {
        // Side 3 is centred on the half turn, where s16 angles wrap, so it needs a test at both
        // ends: 32768 - 2729 = 30039 is the first value that counts.
        if (a < -30038 || a > 30038) return 3;
        if (a >= -2729 && a <= 2729) return 4;
        return 0;
    }
    // 16384 less and plus 2729. A stick angle of 16000 gives side 1, while a diagonal push of 8192
    // gives 0.
    if (a >= 13655 && a <= 19113) return 1;
    if (a >= -19113 && a <= -13655) return 2;
    return 0;
}

// ---- Lie_bed --------------------------------------------------------------------------------
void Player_actor_setup_main_Lie_bed(Player_actor* player, Game_play* play) {
    // Held as a copy, so the calls below cannot change the values this setup works from.
    const Player_request_furniture req = player->request.data.furniture;
    Actor* actor = &player->actor;
    const s32 anime = lie_left(req.angle, req.code) ? kAnimeInL : kAnimeInR;
    // The furniture is kept for the whole stay in bed; the 0 marks the stick as not yet let go.
    player->main_data.rest = {req.furniture, 0};
    // The logical yaw jumps to the requested angle at once, while the drawn yaw catches up through
    // root motion and ease_pose.
    actor->world.angle.y = req.angle;
    set_base_upright(player);
    // Starts root motion from where the player stands toward the requested place. Each start needs
    // the matching _dt call in the settle function.
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, &req.pos, actor->shape_info.rot.y, req.angle,
                                             &player->body_skeleton, 3, 17.0f);
    start_once(player, play, anime, -5.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_JUMP(player);
}

void Player_actor_main_Lie_bed(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    const f32 f = player->body_skeleton.frame_ctrl.current;
    // Linear progress from frame 4 to frame 19, then its square root, so the body tips over fast
    // at first. At frame 7.75 a quarter has passed, the root is 0.5 and the pitch target is -8192,
    // or 45 degrees.
    const f32 root = std::sqrt(get_percent_forAccelBrake(f, 4.0f, 19.0f, 0.0f, 0.0f));
    Player_actor_DisappearShadow_fromAnimationFrame(player, 0.0f, 15.0f);
    const f32 turn = 16384.0f * root;
    // The right-hand animation turns the body toward positive yaw and the left-hand one toward
    // negative, up to a quarter turn each.
    ease_pose(player, kFlat * root, player->body_anime_index == kAnimeInR ? turn : -turn);
    if (passes(player, before, 20.0f)) Player_actor_sound_BED_IN(player);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
    // The request checks main_index, which is still LIE_BED at this point.
    if (ended) Player_actor_request_main_wait_bed(play, 21);
}

void Player_actor_settle_main_Lie_bed(Player_actor* player, Game_play*) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    // Set outright, in case the easing has not quite arrived. The setup of Wait_bed copies this
    // pitch into the world angle.
    actor->shape_info.rot.x = kFlat;
    // The direction along the bed becomes the player's facing, from which the sides are worked out
    // while lying.
    actor->world.angle.y = actor->shape_info.rot.y;
    actor->shape_info.shadow_size_rate = actor->shape_info.shadow_alpha_rate = 0.0f;
}

// ---- Wait_bed -------------------------------------------------------------------------------
void Player_actor_setup_main_Wait_bed(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    // Only the flag is reset, so the furniture stored by Lie_bed stays. Without the reset, a stick
    // held through a roll would start the next one at once.
    player->main_data.rest.released = 0;
    // All three angles are taken over, flat pitch included; Check_BedStick reads its facing from
    // here.
    actor->world.angle = actor->shape_info.rot;
    Player_actor_InitAnimation_Base1(player, play, kAnimeBedWait, kAnimeBedWait, 1.0f, 1.0f, 0.5f, 0.0f, 0);
    // Set once is enough, because the main function of this action does not reset the eyes as
    // those of the other bed actions do.
    Player_actor_set_eye_pattern(player, kEyesClosed);
    Player_actor_setup_main_Base(player, play);
}

// A push of the stick counts only after it has been let go since the player
// lay down or rolled over.
void Player_actor_Check_BedStick(Player_actor* player, Game_play* play) {
    s32& released = player->main_data.rest.released;
    // Half a push or less counts as letting go.
    if (Player_actor_GetController_move_percentR() <= 0.5f) {
        released = 1;
        return;
    }
    const s32 side =
        Player_actor_Get_BedSide_fromStick(Player_actor_Get_ControllerAngle(&play->game), player->actor.world.angle.y);
    // A push along the body, or a diagonal one, also counts as letting go. A stick swept from one
    // side past the head to the other can therefore act without returning to the centre.
    if (side == 0) {
        released = 1;
        return;
    }
    if (!released) return;
    switch (ask_bed_action(player, side)) {
    case 1: Player_actor_request_main_roll_bed(play, side, 22); break;
    case 2: Player_actor_request_main_standup_bed(play, side, 22); break;
    default: break;
    }
}

void Player_actor_main_Wait_bed(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Stop(player, 0);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_Item_main(player, play);
    // Comes last, so that a roll or exit is filed after this frame's work on the lying pose is
    // done.
    Player_actor_Check_BedStick(player, play);
}

// Nothing to undo: this action starts no root motion, and the flat pose must stay for the roll or
// the exit that follows.
void Player_actor_settle_main_Wait_bed(Player_actor*, Game_play*) {}

// ---- Roll_bed -------------------------------------------------------------------------------
void Player_actor_setup_main_Roll_bed(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const s32 side = player->request.data.furniture.code;
    const s32 anime = side_left(actor->shape_info.rot.y, side) ? kAnimeRollL : kAnimeRollR;
    set_base_upright(player);
    // With no target place and the same yaw twice, the motion neither aims for a spot nor turns
    // the player; the animation alone moves the body across.
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, nullptr, actor->shape_info.rot.y,
                                             actor->shape_info.rot.y, &player->body_skeleton, 1, 5.0f);
    start_once(player, play, anime, -5.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_BED_NEGAERI(player);
}

void Player_actor_main_Roll_bed(Player_actor* player, Game_play* play) {
    const s32 ended = Player_actor_CulcAnimation_Base(player);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    // The eyes are handled as normal during the roll; the setup of Wait_bed closes them again.
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Item_main(player, play);
    if (ended) Player_actor_request_main_wait_bed(play, 26);
}

void Player_actor_settle_main_Roll_bed(Player_actor* player, Game_play*) {
    // Pitch and shadow are left alone here, since the player is still lying down.
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
}

// ---- Standup_bed ----------------------------------------------------------------------------
void Player_actor_setup_main_Standup_bed(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const s32 side = player->request.data.furniture.code;
    // The same side test as for the roll, so a push to one side picks the same hand in both
    // actions.
    const s32 anime = side_left(actor->shape_info.rot.y, side) ? kAnimeOutL : kAnimeOutR;
    set_base_upright(player);
    cKF_SkeletonInfo_R_AnimationMove_ct_base(&actor->world.position, nullptr, actor->shape_info.rot.y,
                                             actor->shape_info.rot.y, &player->body_skeleton, 3, 3.0f);
    start_once(player, play, anime, -3.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_BED_OUT(player);
}

void Player_actor_main_Standup_bed(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_AppearShadow_fromAnimationFrame(player, 12.0f, 8.0f);
    const f32 f = player->body_skeleton.frame_ctrl.current;
    // The pitch target rises from flat at frame 1 to upright at frame 21, speeding up and slowing
    // down over 3 frames each; halfway, at frame 11, it is -8192. The turn below is done earlier,
    // at frame 18.
    const f32 pitch = kFlat * (1.0f - get_percent_forAccelBrake(f, 1.0f, 21.0f, 3.0f, 3.0f));
    const f32 turn = 16384.0f * get_percent_forAccelBrake(f, 1.0f, 18.0f, 3.0f, 3.0f);
    // The quarter turn leaves the player facing away from the bed: with facing 0, side 1 takes the
    // right-hand animation and ends at 16384, toward +x.
    ease_pose(player, pitch, player->body_anime_index == kAnimeOutR ? turn : -turn);
    if (passes(player, before, 23.0f)) Player_actor_sound_LANDING(player);
    Player_actor_move_by_root_motion(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_set_eye_pattern_normal(player);
    // Correction for standing takes part again from here; the other three bed actions leave it
    // out.
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_Item_main(player, play);
    if (!ended) return;
    // The priority of the running action is settled first, because the wait is asked for with a
    // priority of only 1.
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

void Player_actor_settle_main_Standup_bed(Player_actor* player, Game_play*) {
    Actor* actor = &player->actor;
    cKF_SkeletonInfo_R_AnimationMove_dt(&player->body_skeleton);
    actor->world.angle.y = actor->shape_info.rot.y;
    // Any rest of the lying pose is cleared, or the player would walk away tilted.
    actor->shape_info.rot.x = actor->shape_info.rot.z = 0;
    actor->world.angle.x = actor->world.angle.z = 0;
    // Gives back the shadow that the settle function of Lie_bed took away.
    actor->shape_info.shadow_size_rate = actor->shape_info.shadow_alpha_rate = 1.0f;
}
