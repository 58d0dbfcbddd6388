// The four ground actions the player spends most of its time in: Wait, Walk,
// Run and Dash. They turn the stick into speed and facing, keep the stride in
// step with the speed, leave dust, footprints and footsteps, and offer every
// tool, the tree shake, picking up and the block crossing. Run and Dash share
// Walk's movement and differ in animation, thresholds and a few transitions.
// All arithmetic stays in single precision: the thresholds below are met or
// missed by the last bit of the stride.
#include "m_player.h"
#include "m_player_lib.h"

#include "libcq/qrand.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "collision/m_collision_bg.h"
#include "camera_events/m_event.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_info.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include "player_records/m_private_types.h"

namespace {
constexpr f32 kWalkTop = 4.875f;    // full stick without a dash button
constexpr f32 kDashTop = 7.5f;      // full stick with B, L or R held
// From rest a flat walk passes 4.872 after eight frames and is capped at 4.875 on the ninth.
// Letting go of the stick then takes fifteen frames at kSlowDown to reach zero, so stopping is
// about half as quick as starting.
constexpr f32 kSpeedUp = 0.609f;    // a frame
constexpr f32 kSlowDown = 0.32625f; // a frame
// This factor, the 7.5 divisor in CulcAnimation_Walk and the 0.048 in Get_stride_measure belong
// together: 0.6 * 0.6 / 7.5 / 0.048 is 1, so the measure comes out as speed times slope. Changing
// one of them alone shifts every Run and Dash threshold.
constexpr f32 kStrideFactor = 0.59999996f;
// Lowest stride given to a player moving freely or touching one wall. It reads back as a measure
// of 0.22 * 0.22 / 0.048, about 1.01, which lies well below kRunAbove.
constexpr f32 kWallStride = 0.22f;
constexpr f32 kRunAbove = 3.525f;
// Equal to kWalkTop on purpose or not, the two meet here: a full-stick walk on flat ground has a
// measure of about 4.8749994 before rounding, a hair under this limit. Reordering the float
// arithmetic can therefore tip a plain run into Dash.
constexpr f32 kDashAbove = 4.875f;

bool title_demo() { return mEv_CheckTitleDemo() > 0; }

bool on_ground(const Player_actor* player) { return (player->actor.bg_check.result & mCoBG_RES_ON_GROUND) != 0; }

// Builds a one-value request for actions without a request function of their own here. Value means
// something different for each index: Turn_dash gets the stick angle, Fall gets 1 and Tumble gets
// 0. The fields not set stay zero through the empty initialiser.
s32 request_pass(Game_play* play, s32 index, s32 value, f32 morph, s32 priority) {
    Player_request_pass p{};
    p.values[0] = value;
    p.floats[0] = morph;
    return Player_actor_request_main_pass(play, index, &p, priority);
}

// Ground actions share the opening of their transitions: falling, then the
// tools in the order axe, net, rod, shovel, umbrella, fan, cracker, then the
// tree shake.
void request_fall_and_tools(Player_actor* player, Game_play* play, s32 net_index) {
    // None of these steps returns early. A falling player still has the tool requests made after
    // this one in the same frame, with priority 4 against 1 here, so both the order and the
    // priority number matter when adding a request.
    if (!on_ground(player)) request_pass(play, 14, 1, -5.0f, 1);  // Fall
    Player_actor_CheckAndRequest_main_axe_all(player, play, 4);
    if (Player_actor_CheckController_forNet(play)) {
        // The value 42 chooses the slipping net swing that Dash uses; any other value gives the
        // ordinary ready pose.
        if (net_index == 42) Player_actor_request_main_slip_net(play, 4);
        else Player_actor_request_main_ready_net(play, 4);
    }
    if (Player_actor_CheckController_forRod(play)) Player_actor_request_main_ready_rod(play, 4);
    Player_actor_CheckAndRequest_main_scoop_all(player, play, 4);
    Player_actor_CheckAndRequest_main_umbrella_all(player, play, 4);
    Player_actor_CheckAndRequest_main_fan_all(player, play, 1, 4);
    Player_actor_CheckAndRequest_main_cracker_all(player, play, 4);
    Player_actor_CheckAndRequest_main_shake_tree_all(player, play);
}

void request_crossing(Player_actor* player, Game_play* play) {
    Player_actor_Set_ScrollDemo_forWade(player, play, title_demo() ? 0 : 1);
}

bool is_flower(u16 item) { return item == 146 || (item >= 2108 && item <= 2125); }
}  // namespace

// ---- shared small services ------------------------------------------------------------
void Player_actor_make_effect(Game_play* play, s32 kind, const xyz_t& pos, s16 angle, s16 arg0, s16 arg1) {
    // The clip and its function pointer are both tested because either may be unset; the effect is
    // then dropped without a sign to the caller.
    auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (effect == nullptr || effect->effect_make_proc == nullptr) return;
    effect->effect_make_proc(kind, pos, 2, angle, &play->game, 0xFFFF, arg0, arg1);
}

void Player_actor_kill_effect(s32 kind) {
    auto* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (effect != nullptr && effect->effect_kill_proc != nullptr) effect->effect_kill_proc(kind, 0xFFFF);
}

void Player_actor_set_root_base_transform(Player_actor* player) {
    cKF_SkeletonInfo_R_Animation_Set_base_shape_trs(&player->body_skeleton, 0, 0, 0x4000, 0.0f, 1000.0f, 0.0f);
}

void Player_actor_move_by_root_motion(Player_actor* player) {
    Actor* actor = &player->actor;
    // The animation writes position and facing straight into the actor, so the ordinary
    // speed-driven movement is stopped afterwards instead of being run on top of it.
    cKF_SkeletonInfo_R_AnimationMove_base(&actor->world.position, &actor->shape_info.rot.y, &actor->scale,
                                          actor->world.angle.y, &player->body_skeleton);
    Player_actor_Movement_Base_Stop(player, 0);
}

s32 Player_actor_Get_ground_attribute(const Player_actor* player) {
    return static_cast<s32>((player->actor.bg_check.result & mCoBG_RES_ATTR_MASK) >> mCoBG_RES_ATTR_SHIFT);
}

// ---- requests ---------------------------------------------------------------------------
s32 Player_actor_request_main_wait_all(Game_play* play, s32 flag, f32 morph, s32 priority) {
    // The permission check comes before the memset because all actions share one request buffer. A
    // refused request returns 0 and leaves the data of the one already accepted untouched.
    if (!Player_actor_check_request_main_able(play, mPlayer_INDEX_WAIT, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.wait.flag = flag;
    player->request.data.wait.morph = morph;
    Player_actor_request_main_index(play, mPlayer_INDEX_WAIT, priority);
    return 1;
}

// Walk, Run and Dash store their request in the same layout as Wait, and setup_moving reads it
// back that way. In flag, bit 1 shows the take-out effect, bit 2 uses the start position and bit 4
// restarts the stride; the last two count for Walk alone.
static s32 request_moving(Game_play* play, s32 index, const xyz_t* start, f32 morph, s32 flag, s32 priority) {
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.wait.flag = flag;
    player->request.data.wait.morph = morph;
    // Filling in the position does not by itself move the player: setup_moving looks at bit 2 of
    // flag. The caller has to pass the two together, since bit 2 without a position would place
    // the player at the zeroed start_pos.
    if (start != nullptr) {
        player->request.data.wait.start_pos = *start;
        player->request.data.wait.has_start_pos = 1;
    }
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

s32 Player_actor_request_main_walk_all(Game_play* play, const xyz_t* start_pos, f32 morph, s32 flag, s32 priority) {
    return request_moving(play, mPlayer_INDEX_WALK, start_pos, morph, flag, priority);
}
s32 Player_actor_request_main_run_all(Game_play* play, f32 morph, s32 flag, s32 priority) {
    return request_moving(play, mPlayer_INDEX_RUN, nullptr, morph, flag, priority);
}
s32 Player_actor_request_main_dash_all(Game_play* play, f32 morph, s32 flag, s32 priority) {
    return request_moving(play, mPlayer_INDEX_DASH, nullptr, morph, flag, priority);
}

// ---- Wait ---------------------------------------------------------------------------------
void Player_actor_setup_main_Wait(Player_actor* player, Game_play* play) {
    const Player_request_wait req = player->request.data.wait;
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    // Bit 4 means something else here than in a walk request: it leaves the radio exercise
    // progress alone. Without it the next index and timer start over, and radio_reset tells the
    // first Wait frame to reset the command reader too.
    if ((req.flag & 4) == 0) {
        player->main_data.wait.radio_reset = 1;
        player->radio_exercise_next_index = -1;
        player->radio_exercise_wait_timer = 0.0f;
    }
    s32 part_anime = 0;
    s32 part_table = 0;
    // The part animation gets a morph that is zero or negative whatever the sign of the request,
    // so 5 and -5 both arrive as -5. The body below receives the value with its sign intact.
    Player_actor_SetupItem_Base1(player, 0, &part_anime, &part_table, -std::fabs(req.morph));
    Player_actor_InitAnimation_Base1(player, play, 0, part_anime, 1.0f, 1.0f, 0.5f, req.morph, part_table);
    if (req.flag & 1) Player_actor_SetEffect_forTakeout_item(player, play);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_Set_RadioExerciseCommand_Wait(Player_actor* player, Game_play* play) {
    Player_actor_Set_RadioExerciseCommand(player, play, player->main_data.wait.radio_reset);
    // The reset is a one-shot: the first frame after setup passes 1, later frames pass 0, so a
    // command sequence can build up over several frames.
    player->main_data.wait.radio_reset = 0;
}

void Player_actor_request_proc_index_fromWait(Player_actor* player, Game_play* play) {
    request_fall_and_tools(player, play, 43);  // Ready_net
    if (Player_actor_GetController_move_percentX() != 0.0f || Player_actor_GetController_move_percentY() != 0.0f) {
        // Flag 4 starts the walk clip at frame 1, since there is no stride to carry on from a
        // standing pose. The changes between Walk, Run and Dash pass 0 instead and keep the
        // current frame.
        Player_actor_request_main_walk_all(play, nullptr, -5.0f, 4, 1);
    }
    Player_actor_CheckAndRequest_main_pickup_all(player, play, 0);
    Player_actor_CheckAndRequest_main_radio_exercise_all(player, play, 0);
}

// Requests come last so that they judge the state left by this frame's braking, animation and
// ground check. The frame number stored in before is not needed, as standing has no footfalls.
void Player_actor_main_Wait(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Set_RadioExerciseCommand_Wait(player, play);
    Player_actor_Movement_Base_Braking_common(player, 0.23925f);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
    Player_actor_request_proc_index_fromWait(player, play);
}

// ---- Walk, Run, Dash: setup ------------------------------------------------------------
namespace {
void setup_moving(Player_actor* player, Game_play* play, s32 anime, bool may_restart) {
    const Player_request_wait req = player->request.data.wait;
    if (may_restart && (req.flag & 2) != 0) player->actor.world.position = req.start_pos;
    // The current frame has to be read before InitAnimation_Base1 replaces the clip. Carrying it
    // over keeps the feet in phase: a walk at frame 6 becomes a run at frame 6, and the footfalls
    // at 1 and 9 stay in step.
    const f32 start = may_restart && (req.flag & 4) != 0 ? 1.0f : player->body_skeleton.frame_ctrl.current;
    s32 part_anime = 0;
    s32 part_table = 0;
    Player_actor_SetupItem_Base3(player, anime, &part_anime, &part_table, -std::fabs(req.morph));
    Player_actor_InitAnimation_Base1(player, play, anime, part_anime, start, 1.0f, 0.5f, req.morph, part_table);
    if (req.flag & 1) Player_actor_SetEffect_forTakeout_item(player, play);
    Player_actor_setup_main_Base(player, play);
}
}  // namespace

void Player_actor_setup_main_Walk_common(Player_actor* player, Game_play* play) { setup_moving(player, play, 1, true); }
void Player_actor_setup_main_Walk(Player_actor* player, Game_play* play) {
    Player_actor_setup_main_Walk_common(player, play);
}
void Player_actor_setup_main_Run_common(Player_actor* player, Game_play* play) { setup_moving(player, play, 3, false); }
void Player_actor_setup_main_Run(Player_actor* player, Game_play* play) {
    Player_actor_setup_main_Run_common(player, play);
}
void Player_actor_setup_main_Dash(Player_actor* player, Game_play* play) { setup_moving(player, play, 19, false); }

// A stop mid-stride sounds the landing foot.
void Player_actor_settle_main_Walk(Player_actor* player, Game_play*) {
    if (player->requested_main_index != mPlayer_INDEX_WAIT) return;
    const f32 f = player->body_skeleton.frame_ctrl.current;
    // Frames 1 and 9 are the footfalls, so the short spans up to 2 and from 9 to 10 stay silent
    // because that foot has just come down. Stopping at frame 5 or 12 sounds a step, stopping at
    // 1.5 or 9.5 does not.
    if ((f > 2.0f && f < 9.0f) || f > 10.0f) Player_actor_sound_FootStep2(player);
}

// ---- movement and stride ---------------------------------------------------------------
f32 Player_actor_Movement_Walk(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const f32 r = Player_actor_GetController_move_percentR();
    f32 f;
    if (r >= 1.0f) f = 0.5f;
    else if (r <= 0.05f) f = 0.01f;
    else f = 0.01f + (r - 0.05f) * 0.5157895f;
    const s16 stick = Player_actor_Get_ControllerAngle(&play->game);
    // 1 - sqrt(1 - f) is the share that covers f when applied twice. For f = 0.5 it is about
    // 0.293, and two turns of that size leave 0.707 * 0.707, or half, of the angle.
    add_calc_short_angle2(&actor->world.angle.y, stick, 1.0f - std::sqrt(1.0f - f), 2500, 50);
    actor->shape_info.rot.y = actor->world.angle.y;

    f32 w = Player_actor_Culc_over_speed_normalize_NoneZero(player, &actor->world.position);
    // Dividing by w slows the player on a slope, while the stride multiplies by it again. With w =
    // 1.25 the walking target drops to 3.9 but the measure stays 4.875, so a slope alone does not
    // change the action.
    f32 target = (Player_actor_CheckController_forDush() ? kDashTop : kWalkTop) * r / w;
    const f32 c = cos_s(static_cast<s16>(stick - actor->world.angle.y));
    // Speed falls off while the facing still lags behind the stick: 60 degrees off halves the
    // target, and 90 degrees or more makes it zero. The player then brakes until the turn has
    // caught up.
    target = c > 0.0f ? target * c : 0.0f;
    if (target > actor->speed) {
        actor->speed += kSpeedUp;
        // Clamping to the target stops the speed from swinging around it, and lets it reach
        // exactly 0, which the change from Walk to Wait compares against.
        if (actor->speed > target) actor->speed = target;
    } else if (target < actor->speed) {
        actor->speed -= kSlowDown;
        if (actor->speed < target) actor->speed = target;
    }
    // Walking onto a slope from flat ground is slowed from the half step before it.
    if (w == 1.0f) {
        const f32 half = 0.5f * actor->speed;
        const xyz_t ahead = {actor->world.position.x + half * sin_s(actor->world.angle.y), actor->world.position.y,
                             actor->world.position.z + half * cos_s(actor->world.angle.y)};
        const f32 ahead_w = Player_actor_Culc_over_speed_normalize_NoneZero(player, &ahead);
        if (ahead_w != 1.0f) {
            // The cut is made at once rather than by kSlowDown: at speed 4 the ground 2 units
            // ahead is tested, and a factor of 1.25 there gives 3.2 this very frame. Returning the
            // new w keeps the stride unchanged across the edge.
            actor->speed = actor->speed / ahead_w;
            w = ahead_w;
        }
    }
    Player_actor_Movement_Base(player);
    return w;
}

// Derives the clip speed from the movement speed and writes it to body and parts alike, so the two
// stay in step. Get_stride_measure reads it back later, which is why walls affect the choice of
// action as well as the look.
s32 Player_actor_CulcAnimation_Walk(Player_actor* player, f32 slope, f32* frame_before) {
    const Actor* actor = &player->actor;
    // At speed 4.875 on flat ground this gives 0.6 * sqrt(0.65), about 0.484; at 7.5 it gives 0.6.
    f32 a = kStrideFactor * std::sqrt(actor->speed * slope / 7.5f);
    const u32 result = actor->bg_check.result;
    const u32 walls = (result & mCoBG_RES_WALL_COUNT_MASK) >> mCoBG_RES_WALL_COUNT_SHIFT;
    if (walls == 2) {
        // Squeezed between two walls unless they lie on both sides.
        if (((result >> mCoBG_RES_WALL_SHIFT) & 0xCu) != 0xCu) a = kWallStride;
    } else {
        if (walls == 1) {
            const s16 d = static_cast<s16>(actor->bg_check.wall_info[0].angleY - actor->shape_info.rot.y);
            // Moving along the wall puts d at a quarter turn and keeps the full stride. At 45
            // degrees it drops to about 0.84 of it, and head-on the sine is 0, so the lower limit
            // below takes over and the feet keep shuffling.
            a = a * std::sqrt(std::fabs(sin_s(d)));
        }
        if (a < kWallStride) a = kWallStride;
    }
    player->body_skeleton.frame_ctrl.speed = a;
    player->part_skeleton.frame_ctrl.speed = a;
    return Player_actor_CulcAnimation_Base2(player, frame_before);
}

// Undoes the square root of CulcAnimation_Walk to get back speed times slope, as changed by walls.
// A clip speed of 0.6 reads as 7.5. It is valid once the stride of this frame has been set.
f32 Player_actor_Get_stride_measure(Player_actor* player) {
    const f32 a = player->body_skeleton.frame_ctrl.speed;
    return a * a / 0.048f;
}

// ---- feet: footprints, footsteps and dust ------------------------------------------------
void Player_actor_SetEffect_Walk(Player_actor* player, Game_play* play, f32 left_frame, f32 right_frame) {
    const cKF_FrameControl* fc = &player->body_skeleton.frame_ctrl;
    const s16 attr = static_cast<s16>(Player_actor_Get_ground_attribute(player));
    if (Player_actor_Check_AnimationFrame(fc, left_frame)) {
        Player_actor_make_effect(play, 68, player->left_foot_pos, player->left_foot_angle.y, attr, 0);
    }
    if (Player_actor_Check_AnimationFrame(fc, right_frame)) {
        Player_actor_make_effect(play, 68, player->right_foot_pos, player->right_foot_angle.y, attr, 0);
    }
}

void Player_actor_SetEffect_Run(Player_actor* player, Game_play* play, f32 left_frame, f32 right_frame) {
    Player_actor_SetEffect_Walk(player, play, left_frame, right_frame);
}

s32 Player_actor_SetEffectRemoveFlower_Dash(Player_actor* player, Game_play* play, const xyz_t*, s16 angle) {
    // Three footfalls in four stop here, before the ground is looked up. The test uses the unit
    // under the player's own position, not the foot, so both feet try the same flower.
    if (static_cast<s32>(fqrand() * 4.0f) != 0) return 0;
    const xyz_t& p = player->actor.world.position;
    u16* unit = mFI_GetUnitFG(p);
    if (unit == nullptr || !is_flower(*unit)) return 0;
    // Copied out of the field before the effect and the fade are started, so both get the same
    // item number even if the unit changes in between.
    const u16 flower = *unit;
    // Units are 40 wide, so unit number 3 has its centre at 20 + 120 = 140. The height is looked
    // up afterwards because it needs the finished x and z.
    xyz_t centre = {20.0f + 40.0f * static_cast<f32>(mFI_WposX2UtNumX(p.x)), 0.0f,
                    20.0f + 40.0f * static_cast<f32>(mFI_WposZ2UtNumZ(p.z))};
    centre.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(centre, 0.0f);
    Player_actor_make_effect(play, 108, centre, angle, static_cast<s16>(flower), 0);
    bIT_clip* clip = bIT_get_clip();
    if (clip != nullptr && clip->fade_entry != nullptr) clip->fade_entry(flower, centre);
    mISL_SetNowPlayerAction(32);
    mISL_UnsetNowPlayerAction(16);
    return 1;
}

s32 Player_actor_SetEffect_Dash(Player_actor* player, Game_play* play, f32 left_frame, f32 right_frame) {
    const cKF_FrameControl* fc = &player->body_skeleton.frame_ctrl;
    const s16 attr = static_cast<s16>(Player_actor_Get_ground_attribute(player));
    s32 trampled = 0;
    struct Foot {
        f32 frame;
        const xyz_t* pos;
        s16 angle;
    };
    const Foot feet[2] = {{left_frame, &player->left_foot_pos, player->left_foot_angle.y},
                          {right_frame, &player->right_foot_pos, player->right_foot_angle.y}};
    for (const Foot& foot : feet) {
        if (!Player_actor_Check_AnimationFrame(fc, foot.frame)) continue;
        // A foot that tramples a flower raises no dust. The result also goes through
        // SearchAnimation_Dash to the pickup request at the end of the frame.
        if (Player_actor_SetEffectRemoveFlower_Dash(player, play, foot.pos, foot.angle)) {
            trampled = 1;
            continue;
        }
        Player_actor_make_effect(play, 31, *foot.pos, foot.angle, attr, 0);
    }
    return trampled;
}

void Player_actor_SearchAnimation_Walk(Player_actor* player, Game_play* play, f32 frame_before) {
    // An unchanged frame means the clip did not advance. Without this exit a stride held at a
    // footfall could leave prints and effects again on every frame.
    if (player->body_skeleton.frame_ctrl.current == frame_before) return;
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_SetEffect_Walk(player, play, 1.0f, 9.0f);
}

void Player_actor_SearchAnimation_Run(Player_actor* player, Game_play* play, f32 frame_before) {
    Player_actor_SearchAnimation_Walk(player, play, frame_before);
}

s32 Player_actor_SearchAnimation_Dash(Player_actor* player, Game_play* play, f32 frame_before) {
    if (player->body_skeleton.frame_ctrl.current == frame_before) return 0;
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    return Player_actor_SetEffect_Dash(player, play, 1.0f, 9.0f);
}

// ---- the ground ahead -------------------------------------------------------------------
s32 Player_actor_Check_FlatPlace(Player_actor* player) {
    static const f32 kAcross[3] = {-20.0f, 0.0f, 20.0f};
    static const f32 kAhead[4] = {0.0f, 28.284271f, 56.568542f, 84.85281f};
    const xyz_t& p = player->actor.world.position;
    const s16 a = player->actor.shape_info.rot.y;
    const f32 s = sin_s(a), c = cos_s(a);
    for (f32 ahead : kAhead) {
        for (f32 side : kAcross) {
            // Ahead runs along (s, c) and side along (c, -s), at right angles to it. Facing angle
            // 0, the points span x - 20 to x + 20 and z to z + 84.85; after a quarter turn the
            // long side lies along x.
            const xyz_t point = {p.x + side * c + ahead * s, p.y, p.z - side * s + ahead * c};
            xyz_t n = {0.0f, 1.0f, 0.0f};
            mCoBG_GetBgNorm_FromWpos(&n, point);
            // The comparison is exact, so even a slight slope counts as not flat. The normal
            // starts as straight up, and a lookup that leaves it alone therefore passes as level.
            if (n.x != 0.0f || n.z != 0.0f) return 0;
        }
    }
    return 1;
}

// ---- Walk, Run, Dash: the frame ----------------------------------------------------------
namespace {
void moving_frame_end(Player_actor* player, Game_play* play) {
    Player_actor_set_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}
}  // namespace

void Player_actor_request_proc_index_fromWalk(Player_actor* player, Game_play* play) {
    request_crossing(player, play);
    request_fall_and_tools(player, play, 43);
    Player_actor_CheckAndRequest_main_pickup_all(player, play, 0);
    // Run uses the same limit for going back, with at-or-above here and below there, so there is
    // no gap or overlap between the two actions.
    if (Player_actor_Get_stride_measure(player) >= kRunAbove) Player_actor_request_main_run_all(play, -5.0f, 0, 1);
    // Speed alone is not enough: with the stick held against the facing the target is zero too,
    // and the player must stay in Walk to finish turning. Run and Dash have no such exit and reach
    // Wait by way of Walk.
    if (player->actor.speed == 0.0f && Player_actor_GetController_move_percentX() == 0.0f &&
        Player_actor_GetController_move_percentY() == 0.0f) {
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

// The order is fixed by what passes between the steps: movement yields the slope, the animation
// turns it into the stride and the previous frame, the foot effects need that frame, and the
// requests read the stride.
void Player_actor_main_Walk(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const f32 slope = Player_actor_Movement_Walk(player, play);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Walk(player, slope, &before);
    Player_actor_SearchAnimation_Walk(player, play, before);
    moving_frame_end(player, play);
    Player_actor_request_proc_index_fromWalk(player, play);
}

void Player_actor_request_proc_index_fromRun_common(Player_actor* player, Game_play* play) {
    request_crossing(player, play);
    request_fall_and_tools(player, play, 43);
    Player_actor_CheckAndRequest_main_pickup_all(player, play, 0);
    const f32 m = Player_actor_Get_stride_measure(player);
    // At most one step up or down is requested: a sudden halt in Dash goes to Run first and to
    // Walk from there, each keeping the stride frame.
    if (m < kRunAbove) Player_actor_request_main_walk_all(play, nullptr, -5.0f, 0, 1);
    else if (m >= kDashAbove) Player_actor_request_main_dash_all(play, -5.0f, 0, 1);
}

void Player_actor_request_proc_index_fromRun(Player_actor* player, Game_play* play) {
    Player_actor_request_proc_index_fromRun_common(player, play);
}

void Player_actor_main_Run(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const f32 slope = Player_actor_Movement_Walk(player, play);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Walk(player, slope, &before);
    Player_actor_SearchAnimation_Run(player, play, before);
    moving_frame_end(player, play);
    Player_actor_request_proc_index_fromRun(player, play);
}

void Player_actor_request_proc_index_fromDash_common(Player_actor* player, Game_play* play, s32 trampled) {
    request_crossing(player, play);
    request_fall_and_tools(player, play, 42);  // Slip_net
    Player_actor_CheckAndRequest_main_pickup_all(player, play, trampled);
    // Angles count 65536 to a full turn, so 18203 is just about 100 degrees. A sharper reversal
    // than that asks for the skidding turn, with a higher priority than the Run request below.
    if (Player_actor_Get_DiffWorldAngleToControllerAngle(player) > 18203) {
        request_pass(play, 13, Player_actor_Get_ControllerAngle(&play->game), -5.0f, 3);  // Turn_dash
    }
    if (Player_actor_Get_stride_measure(player) < kDashAbove) Player_actor_request_main_run_all(play, -5.0f, 0, 1);
    const Private_info* priv = common_data.now_private;
    // The tests run left to right, and the random number is drawn only once all of them hold. The
    // last one needs a speed of at least 5.625, more than a full walk reaches.
    if (!title_demo() && priv != nullptr && priv->destiny_kind == 3 && Player_actor_Check_FlatPlace(player) &&
        player->actor.speed / kDashTop >= 0.75f) {
        // Of the 65536 values 110 are multiples of 600, so a qualifying frame has a chance of
        // about 1 in 596 to trip the player. Priority 6 is the highest used in these transitions.
        const s32 n = static_cast<s32>(fqrand() * 65536.0f) % 600;
        if (n == 0) request_pass(play, 11, 0, -5.0f, 6);  // Tumble
    }
}

void Player_actor_request_proc_index_fromDash(Player_actor* player, Game_play* play, s32 trampled) {
    Player_actor_request_proc_index_fromDash_common(player, play, trampled);
}

void Player_actor_main_Dash(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const f32 slope = Player_actor_Movement_Walk(player, play);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Walk(player, slope, &before);
    const s32 trampled = Player_actor_SearchAnimation_Dash(player, play, before);
    moving_frame_end(player, play);
    Player_actor_request_proc_index_fromDash(player, play, trampled);
}
