// The net: readying it (sliding to a stop, standing, walking with it
// raised), the swing in which creatures offer themselves and the catch is
// decided, the empty or blocked stop, and after a catch the pull-in, the
// catch message and putting the net and the catch away.
#include "m_player.h"
#include "m_player_lib.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "graphics/sys_matrix.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"
#include "pc_main.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

void Player_actor_sound_slip(Player_actor* player);
void Player_actor_sound_GASAGOSO(Player_actor* player);
void Player_actor_sound_AMI_FURI(const xyz_t* position);
void Player_actor_sound_AMI_HIT(const xyz_t* position);
void Player_actor_sound_AMI_GET(const xyz_t* position);

namespace {

constexpr f32 kSlipBrake = 0.23925f;
constexpr f32 kBrake = 0.32625f;
constexpr f32 kCatchFrom = 6.0f;  // the swing offers and hits only above this frame

bool is_net(s32 kind) { return kind == 9 || kind == 10; }
// Asks what the inventory has equipped now, which can differ from the tool still in the hand;
// held_kind gives the latter.
bool hand_is_net() { return is_net(Player_actor_Get_ItemKind_from_submenu()); }

const cKF_FrameControl& body(const Player_actor* player) { return player->body_skeleton.frame_ctrl; }
bool passing(const Player_actor* player, f32 frame) {
    return Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, frame) != 0;
}

// A flag other than 0 marks a catch that is not an Insect_actor, so the cast is made only for flag
// 0. Callers get null both for no catch and for such a creature, and must test for it.
Insect_actor* caught_insect(Player_actor* player) {
    if (player->net_catch_label == nullptr || player->net_catch_flag != 0) return nullptr;
    return reinterpret_cast<Insect_actor*>(player->net_catch_label);
}

// The insect is in the player's hand this frame: the manager skips its own
// movement and draws it at the hand. Renewed every frame it stays there.
void hold(Insect_actor* insect, const xyz_t& at) {
    // Only the translation row is filled in after the clearing, so the matrix carries a position
    // and no rotation.
    MtxF_clear(&insect->held_mtx);
    insect->held_mtx.mf[3][0] = at.x;
    insect->held_mtx.mf[3][1] = at.y;
    insect->held_mtx.mf[3][2] = at.z;
    insect->held = 1;
}

s32 held_kind(Player_actor* player) { return Player_actor_Get_ItemKind(player, player->main_index); }

// The body animation with the net following it; repeating or played once.
void start_pose(Player_actor* player, Game_play* play, s32 anime, f32 morph, bool repeat) {
    // The net's animation defaults to the body's; the item set-up may replace it and choose the
    // table that goes with it.
    s32 part_anime = anime;
    s32 part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, morph);
    if (repeat) {
        Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph, part_table);
    } else {
        Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph,
                                         cKF_FRAMECONTROL_STOP, part_table);
    }
}

void net_effect(Player_actor* player, Game_play* play, s32 kind, const xyz_t& pos, s16 arg1) {
    Player_actor_make_effect(play, kind, pos, player->actor.world.angle.y,
                             static_cast<s16>(Player_actor_Get_ground_attribute(player)), arg1);
}

// The shared end of most frames here. Stop_net makes the same three calls itself because it needs
// the result of the last one.
void tail(Player_actor* player, Game_play* play) {
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

void turn_to_front(Player_actor* player) {
    add_calc_short_angle2(&player->actor.shape_info.rot.y, 0, 0.292893f, 2500, 50);
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

s32 request_plain(Game_play* play, s32 index, s32 priority) {
    // Tested before anything is touched: the request record is shared, and wiping it for a refused
    // request would destroy the data of one already accepted. Callers therefore add their own
    // values only after this returns 1.
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

s32 request_net_only(Game_play* play, s32 index, s32 priority) {
    // Refuses when the inventory no longer has a net equipped, so a slip, swing or pull cannot
    // begin without one. The other net requests skip this test.
    if (!hand_is_net()) return 0;
    return request_plain(play, index, priority);
}

Msg_window* window() { return mMsg_Get_base_window_p(); }

}  // namespace

// ---- requests --------------------------------------------------------------------------
s32 Player_actor_request_main_slip_net(Game_play* play, s32 priority) { return request_net_only(play, 42, priority); }
s32 Player_actor_request_main_ready_net(Game_play* play, s32 priority) { return request_plain(play, 43, priority); }
s32 Player_actor_request_main_ready_walk_net(Game_play* play, s32 priority) {
    return request_plain(play, 44, priority);
}
s32 Player_actor_request_main_swing_net(Game_play* play, s32 priority) { return request_net_only(play, 45, priority); }
s32 Player_actor_request_main_stop_net(Game_play* play, s32 priority) { return request_plain(play, 47, priority); }
s32 Player_actor_request_main_pull_net(Game_play* play, s32 priority) { return request_net_only(play, 46, priority); }
// The value is passed on from Pull_net's last_one and decides whether the extra message about a
// completed collection is shown.
s32 Player_actor_request_main_notice_net(Game_play* play, s32 completes, s32 priority) {
    if (!request_plain(play, 48, priority)) return 0;
    Player_actor_get(play)->request.data.pass.values[0] = completes;
    return 1;
}
// A nonzero keep means the player chose to keep a catch that found no room, and makes Putaway_net
// open the inventory at its end.
s32 Player_actor_request_main_putaway_net(Game_play* play, s32 keep, s32 priority) {
    if (!request_plain(play, 49, priority)) return 0;
    Player_actor_get(play)->request.data.pass.values[0] = keep;
    return 1;
}

// ---- Slip_net ------------------------------------------------------------------------------
void Player_actor_setup_main_Slip_net(Player_actor* player, Game_play* play) {
    player->main_data.net = {};
    start_pose(player, play, 32, -5.0f, true);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_slip(player);
    net_effect(player, play, 47, player->actor.world.position, 1);
}

void Player_actor_main_Slip_net(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const s32 stopped = Player_actor_Movement_Base_Braking_common(player, kSlipBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    f32& t = player->main_data.net.timer;
    // With half a step per frame, the whole part is 0, 1, 1, 2, 2, 3, 3 and so on, so the effect
    // comes on frame 1, pauses for two frames, then comes for two. The cap keeps the number within
    // an s16 argument.
    t += 0.5f;
    if (t > 1000.0f) t = 1000.0f;
    const s32 whole = static_cast<s32>(t);
    if (whole % 2 == 0) net_effect(player, play, 55, player->actor.world.position, static_cast<s16>(whole));
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    // The order matters: a net that was put away ends the state first, then letting go of the
    // control swings even while still sliding, and only a player at rest settles into the ready
    // pose.
    if (!hand_is_net()) Player_actor_request_main_wait_all(play, 0, -5.0f, 34);
    else if (!Player_actor_CheckController_forNet(play)) Player_actor_request_main_swing_net(play, 22);
    else if (stopped) Player_actor_request_main_ready_net(play, 13);
}

void Player_actor_settle_main_Slip_net(Player_actor* player, Game_play* play) {
    const xyz_t foot = player->right_foot_pos;
    Player_actor_make_effect(play, 67, foot, player->actor.world.angle.y,
                             static_cast<s16>(Player_actor_Get_ground_attribute(player)), 0);
}

// ---- Ready_net -----------------------------------------------------------------------------
void Player_actor_setup_main_Ready_net(Player_actor* player, Game_play* play) {
    start_pose(player, play, 24, -5.0f, true);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Ready_net(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kSlipBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    // An event warp comes first so that no swing or walk can delay it.
    if (mPlib_check_player_warp_forEvent()) Player_actor_request_main_wait_all(play, 0, -5.0f, 34);
    else if (held_kind(player) != Player_actor_Get_ItemKind_from_submenu()) {
        Player_actor_request_main_wait_all(play, 0, 0.0f, 34);
    } else if (!Player_actor_CheckController_forNet(play)) {
        Player_actor_request_main_swing_net(play, 22);
    } else if (Player_actor_GetController_move_percentX() != 0.0f ||
               Player_actor_GetController_move_percentY() != 0.0f) {
        Player_actor_request_main_ready_walk_net(play, 12);
    }
}

// ---- Ready_walk_net --------------------------------------------------------------------------
void Player_actor_setup_main_Ready_walk_net(Player_actor* player, Game_play* play) {
    start_pose(player, play, 23, -5.0f, true);
    Player_actor_setup_main_Base(player, play);
}

namespace {
f32 movement_ready_walk_net(Player_actor* player, Game_play* play) {
    Actor* actor = &player->actor;
    const f32 r = Player_actor_GetController_move_percentR();
    f32 f;
    // The turning share grows with the stick: 0.01 up to a tilt of 0.05, 0.5 at full tilt, and a
    // straight line between. A tilt of 0.5 gives 0.01 + 0.45 * 0.5157895, about 0.242. The slope
    // 0.49 / 0.95 makes both ends meet without a jump.
    if (r >= 1.0f) f = 0.5f;
    else if (r <= 0.05f) f = 0.01f;
    else f = 0.01f + (r - 0.05f) * 0.5157895f;
    const s16 stick = Player_actor_Get_ControllerAngle(&play->game);
    // The root turns the share f into one that reaches f after two steps, as long as the step
    // limits do not intervene. For f = 0.5 it is 0.2929, and two such steps leave 0.7071 * 0.7071
    // = 0.5 of the angle.
    add_calc_short_angle2(&actor->shape_info.rot.y, stick, 1.0f - std::sqrt(1.0f - f), 2500, 50);
    actor->world.angle.y = actor->shape_info.rot.y;
    // Used as a divisor below, so it must not be 0.
    const f32 s = Player_actor_Culc_over_speed_normalize_NoneZero(player, &actor->world.position);
    // Measured after the turn. Full tilt straight ahead with s = 1 aims at 1.8, a stick 60 degrees
    // aside at 0.9, and a quarter turn or more at 0, so the player turns on the spot first.
    const f32 c = cos_s(static_cast<s16>(stick - actor->shape_info.rot.y));
    const f32 target = c > 0.0f ? 1.8f * r / s * c : 0.0f;
    // Both branches stop exactly at the target instead of swinging around it. From rest to 1.8 the
    // speed goes 0.609, 1.218, 1.8; braking back to 0 takes six frames.
    if (target > actor->speed) {
        actor->speed += 0.609f;
        if (actor->speed > target) actor->speed = target;
    } else if (target < actor->speed) {
        actor->speed -= kBrake;
        if (actor->speed < target) actor->speed = target;
    }
    Actor_position_moveF(actor);
    // Returned so that the stride can undo the slope's share in the speed.
    return s;
}

void stride_ready_walk_net(Player_actor* player, f32 slope) {
    const Actor& a = player->actor;
    const u32 walls = (a.bg_check.result & mCoBG_RES_WALL_COUNT_MASK) >> mCoBG_RES_WALL_COUNT_SHIFT;
    f32 speed;
    // Between two walls the legs move at the lowest rate, whatever the speed.
    if (walls == 2) {
        speed = 0.22f;
    } else {
        // Multiplying by the slope factor cancels the division made in the movement, so the step
        // rate follows the stick rather than the ground. Full speed gives 0.252, and anything
        // below about 76 percent of it ends at the floor of 0.22.
        speed = 0.252f * std::sqrt(a.speed * slope / 1.8f);
        if (walls == 1) {
            const s16 d = static_cast<s16>(a.bg_check.wall_info[0].angleY - a.world.angle.y);
            // Walking along the wall puts its angle a quarter turn from the heading and leaves the
            // rate alone; walking straight at it makes the sine 0 and the rate drops to the floor.
            speed *= std::sqrt(std::fabs(sin_s(d)));
        }
        if (speed < 0.22f) speed = 0.22f;
    }
    // Body and net must share one rate or the net would drift out of step.
    player->body_skeleton.frame_ctrl.speed = speed;
    player->part_skeleton.frame_ctrl.speed = speed;
}
}  // namespace

void Player_actor_main_Ready_walk_net(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    const f32 slope = movement_ready_walk_net(player, play);
    Player_actor_Reinput_force_position_angle(player, play);
    stride_ready_walk_net(player, slope);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_SetEffect_Walk(player, play, 6.0f, 9.0f);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    const bool warp = mPlib_check_player_warp_forEvent() != 0;
    // These requests are not exclusive: several may be made in one frame, and their priorities (1
    // to fall, 22 to swing, 13 to stand) are left to sort them out.
    if (!warp) {
        if ((player->actor.bg_check.result & mCoBG_RES_ON_GROUND) == 0) {
            Player_request_pass p{};
            p.values[0] = 1;
            p.floats[0] = -5.0f;
            Player_actor_request_main_pass(play, 14, &p, 1);  // Fall
        }
        if (!Player_actor_CheckController_forNet(play)) Player_actor_request_main_swing_net(play, 22);
        if (player->actor.speed == 0.0f && Player_actor_GetController_move_percentX() == 0.0f &&
            Player_actor_GetController_move_percentY() == 0.0f) {
            Player_actor_request_main_ready_net(play, 13);
        }
        // With the same net still equipped the frame ends here. Otherwise, or on a warp, the
        // player goes over to plain walking, blended in for the warp and switched at once for a
        // changed tool.
        if (held_kind(player) == Player_actor_Get_ItemKind_from_submenu()) return;
    }
    Player_actor_request_main_walk_all(play, nullptr, warp ? -5.0f : 0.0f, 0, 22);
}

// ---- Swing_net -----------------------------------------------------------------------------
namespace {
// The first passing offer: a forced catch, else the first entry whose target
// lies within its radius plus the net's reach of the net head.
bool capture(Player_actor* player, Actor** actor, u8* kind) {
    // A forced catch ignores distance and the offers in the table.
    if (player->net_catch_force_actor != nullptr) {
        *actor = player->net_catch_force_actor;
        *kind = player->net_catch_force_kind;
        return true;
    }
    const s32 n = player->net_catch_count;
    // Checked before indexing, so a count outside the table's size yields no catch at all.
    if (n < 1 || n > mPlayer_NET_CATCH_MAX) return false;
    // Net kind 10 reaches further: an offer with radius 10 is caught up to 31 away, with the other
    // net up to 25. The edge counts as caught.
    const f32 reach = Player_actor_Get_ItemKind_from_submenu() == 10 ? 21.0f : 15.0f;
    const xyz_t& head = player->net_head_pos[0];
    for (s32 i = 0; i < n; i++) {
        const xyz_t& t = player->net_catch_pos[i];
        const f32 dx = t.x - head.x, dy = t.y - head.y, dz = t.z - head.z;
        if (std::sqrt(dx * dx + dy * dy + dz * dz) <= player->net_catch_radius[i] + reach) {
            *actor = player->net_catch_actor[i];
            *kind = player->net_catch_kind_byte[i];
            return true;
        }
    }
    return false;
}

// 1 caught now, 2 caught before, 0 nothing.
s32 catch_check(Player_actor* player) {
    s32 result = 0;
    if (body(player).current > kCatchFrom) {
        player->main_data.net.timer += 0.5f;
        Actor* actor = nullptr;
        u8 kind = 0;
        // The first catch stands: later offers in the same swing are ignored and reported as 2.
        if (player->net_catch_label != nullptr) {
            result = 2;
        } else if (capture(player, &actor, &kind)) {
            player->net_catch_label = actor;
            player->net_catch_flag = kind;
            if (actor == nullptr) {
                player->net_catch_kind = -1;
            } else if (kind == 0) {
                const s32 k = reinterpret_cast<Insect_actor*>(actor)->type;
                // Insect types above 48 are taken as type 1, so the kind never exceeds the special
                // value 48.
                player->net_catch_kind = k > 48 ? 1 : k;
            } else {
                // Creatures that are not insects get the numbers 8 and 38, which catch_item turns
                // into items 0x2D08 and 0x2D26.
                player->net_catch_kind = actor->id == 164 ? 8 : 38;
            }
            Player_actor_sound_AMI_GET(&player->net_head_pos[0]);
            result = 1;
        }
    }
    // Creatures offer themselves anew every frame.
    Player_actor_Reset_Item_net_catch_request_table(player);
    return result;
}

// Whether the net struck an actor or the ground or a wall; water only splashes.
bool obstacle_check(Player_actor* player, Game_play* play, Actor** struck) {
    *struck = nullptr;
    if (body(player).current <= kCatchFrom) return false;
    // An actor takes precedence, and the ground is then not examined, so no splash is made either.
    if (Player_actor_Check_OBJtoLine_forItem_net(player, struck)) return true;
    const xyz_t& a = player->net_ring_pos[0];
    const xyz_t& b = player->net_ring_pos[1];
    xyz_t rev = {0.0f, 0.0f, 0.0f};
    const s32 r = mCoBG_LineCheck_RemoveFg(&rev, nullptr, 7, a.x, a.y, a.z, b.x, b.y, b.z);
    // Results 4 and 8 make a splash, 1 and 2 stop the net, and both can occur together. For 4 the
    // splash lies at the fixed height 20, for 8 alone at the water surface.
    if (r & (4 | 8)) {
        xyz_t at = b;
        at.y = (r & 4) ? 20.0f : mCoBG_GetWaterHeight(b);
        Player_actor_make_effect(play, 57, at, player->actor.world.angle.y,
                                 static_cast<s16>(mCoBG_Wpos2Attribute(b)), 1);
    }
    return (r & (1 | 2)) != 0;
}
}  // namespace

void Player_actor_setup_main_Swing_net(Player_actor* player, Game_play* play) {
    player->main_data.net = {};
    s32 part_anime = 30, part_table = 0;
    Player_actor_SetupItem_Base1(player, 30, &part_anime, &part_table, -5.0f);
    Player_actor_SetupItem_Base2(player, held_kind(player), 7, 3, 1, 0.5f, -5.0f);
    Player_actor_InitAnimation_Base2(player, play, 30, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
    // The traces of the last swing must be gone before the first check: an old label would count
    // at once as an earlier catch and caught_insect would return that actor.
    Player_actor_Reset_Item_net_catch_request_table(player);
    player->net_catch_label = nullptr;
    player->net_catch_flag = 0;
    player->net_catch_lock = 0;
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_AMI_FURI(&player->net_head_pos[0]);
}

void Player_actor_main_Swing_net(Player_actor* player, Game_play* play) {
    Actor* struck = nullptr;
    // Both checks use the net's place and frame from before this frame's animation step, and the
    // catch is still decided in the frame in which the net strikes something.
    const bool hit = obstacle_check(player, play, &struck);
    const s32 caught = catch_check(player);
    if (Insect_actor* insect = caught_insect(player)) {
        // Still inside the net, so the insect is moved along with the net head without being
        // marked as held in the hand.
        insect->held = 0;
        Player_actor_CorrectSomething_net(player, &player->net_head_pos[0]);
    }
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    // Stays 0 when the net strikes, as the animation is not advanced then; the strike itself ends
    // the swing.
    s32 end = 0;
    if (hit) {
        // The struck net holds back: the stroke goes half a frame back.
        player->body_skeleton.frame_ctrl.current -= 0.5f;
        player->part_skeleton.frame_ctrl.current -= 0.5f;
    } else {
        f32 before = 0.0f;
        end = Player_actor_CulcAnimation_Base2(player, &before);
    }
    player->main_data.net.hit = hit ? 1 : 0;
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    // A catch alone does not cut the swing short; it plays on until its end or until something is
    // struck.
    if (!end && !hit) return;
    if (caught != 0) {
        // The striking sound is left out when the catch was made in this very frame, because
        // catch_check has just played the catching sound. Sound and vibration also depend on the
        // request being accepted.
        if (Player_actor_request_main_pull_net(play, 26) && caught == 2 && hit) {
            Player_actor_sound_AMI_HIT(&player->net_head_pos[0]);
            Player_actor_set_viblation_Swing_net();
        }
    } else if (Player_actor_request_main_stop_net(play, 26)) {
        // The struck actor is null when the ground or a wall stopped the net, or when the swing
        // met nothing.
        Player_actor_CheckAndSet_UZAI_forNpc(struck, 1);
        if (hit) {
            Player_actor_sound_AMI_HIT(&player->net_head_pos[0]);
            Player_actor_set_viblation_Swing_net();
        }
    }
}

void Player_actor_settle_main_Swing_net(Player_actor* player, Game_play* play) {
    const f32 f = body(player).current;
    // The effect appears only if the swing ended above frame 8.5 and no later than 9. It lies 50
    // units ahead: at angle 0 that is 50 further along z, after a quarter turn 50 along x.
    if (!(f > 8.5f && f <= 9.0f)) return;
    const s16 angle = player->actor.world.angle.y;
    const xyz_t at = {player->actor.world.position.x + 50.0f * sin_s(angle), player->actor.world.position.y,
                      player->actor.world.position.z + 50.0f * cos_s(angle)};
    Player_actor_make_effect(play, 57, at, angle, static_cast<s16>(mCoBG_Wpos2Attribute(at)), 0);
}

// ---- Stop_net ------------------------------------------------------------------------------
void Player_actor_setup_main_Stop_net(Player_actor* player, Game_play* play) {
    player->main_data.net.timer = 0.0f;
    // The body is frozen in the pose in which the swing ended, so no animation is set up here;
    // only the net goes through a motion of its own.
    player->body_skeleton.frame_ctrl.speed = 0.0f;
    player->part_skeleton.frame_ctrl.speed = 0.0f;
    Player_actor_SetupItem_Base2(player, held_kind(player), 11, 4, 0, 0.5f, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Stop_net(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_set_eye_pattern_normal(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    // With the body still, the end of the net's motion, reported by the item routine, is what ends
    // the state.
    if (Player_actor_Item_main(player, play)) Player_actor_request_main_wait_all(play, 0, -5.0f, 34);
}

// ---- the catch message -------------------------------------------------------------------
s32 Player_actor_Get_mushi_msg_num(s32 kind) {
    // The messages lie in three blocks: kind 31 gives 2635, 32 gives 12225, 39 gives 12232, 40
    // gives 6072 and 47 gives 6079. Negative kinds and 48 fall back to 2604.
    if (kind >= 0 && kind <= 31) return 2604 + kind;
    if (kind >= 32 && kind <= 39) return 12193 + kind;
    if (kind >= 40 && kind <= 47) return 6032 + kind;
    return 2604;
}

namespace {
u16 catch_item(Player_actor* player) {
    // Tested first because the item field read below exists on insects alone. The result is 0 when
    // there is no catch.
    if (player->net_catch_flag != 0) return player->net_catch_kind == 8 ? 0x2D08 : 0x2D26;
    Insect_actor* insect = caught_insect(player);
    return insect != nullptr ? static_cast<u16>(insect->item) : 0;
}

void talk_demo_common(s32 msg, const u8 (&colour)[4]) {
    mDemo_Set_msg_num(msg);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(5);
    mDemo_Set_ListenAble();
    // The lock is taken here in the demo's callback, and notice_message lifts it step by step.
    mMsg_Set_LockContinue(window());
    mDemo_Set_talk_window_color(colour);
    mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
}
}  // namespace

void Player_actor_Pull_net_demo_ct(Actor* actor) {
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    s32 msg = 2604;
    // The callback runs some time after the catch; if the label has been cleared by then, the
    // default message is used.
    if (player->net_catch_label != nullptr) {
        if (player->net_catch_flag == 1) player->net_catch_lock = 1;
        // Kind 48 is announced by a pocket item in the range 0x2D30 to 0x2D35. With 468 added,
        // 0x2D30 (11568) gives 12036 and 0x2D35 gives 12041, directly after 12035, which is used
        // when no such item or no player record is found.
        if (player->net_catch_kind == 48) {
            const s32 slot = common_data.now_private != nullptr
                                 ? mPr_GetPossessionItemIdxKindWithCond(common_data.now_private, 0x2D30, 0x2D35, 0)
                                 : -1;
            msg = slot < 0 ? 12035 : common_data.now_private->pockets[slot] + 468;
        } else if (player->main_index == 46 && player->main_data.net.last_one) {
            u8 name[10];
            const u16 item = catch_item(player);
            mIN_copy_name_str(name, item);
            // The name and article go into the window's item string 0 before the message that
            // shows them is chosen.
            mMsg_Set_item_str_art(window(), 0, name, mMsg_Get_Length_String(name, sizeof(name)),
                                  mIN_get_item_article(item));
            msg = 2638;
        } else {
            msg = Player_actor_Get_mushi_msg_num(player->net_catch_kind);
        }
    }
    static const u8 kColour[4] = {185, 245, 80, 255};
    pc_log("[PC] player: the net's catch, kind %d, message %d\n", player->net_catch_kind, msg);
    talk_demo_common(msg, kColour);
    // Stopped later by Notice_net, either when the completion message starts or in its settle
    // step.
    mBGMPsComp_make_ps_fanfare(40, 360);
}

// ---- Pull_net ------------------------------------------------------------------------------
void Player_actor_setup_main_Pull_net(Player_actor* player, Game_play* play) {
    player->main_data.net = {};
    s32 part_anime = 22, part_table = 0;
    Player_actor_SetupItem_Base1(player, 22, &part_anime, &part_table, 10.0f);
    Player_actor_SetupItem_Base2(player, held_kind(player), 6, 7, 0, 0.5f, -10.0f);
    Player_actor_InitAnimation_Base2(player, play, 22, part_anime, 1.0f, 1.0f, 0.5f, 10.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
    // Has to be asked before Notice_net records the insect as collected, or the last one could no
    // longer be told apart. Kind 48 is not recorded there and is left out here too.
    if (player->net_catch_label != nullptr && player->net_catch_kind != 48) {
        player->main_data.net.last_one = mSM_CHECK_LAST_INSECT_GET(player->net_catch_kind) ? 1 : 0;
    }
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Pull_net(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    // The pull first plays in the swing's direction; the turn starts after frame 17, once the
    // catch has passed into the hand.
    if (body(player).current > 17.0f) turn_to_front(player);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (Insect_actor* insect = caught_insect(player)) {
        // Up to frame 15 the insect stays at the net head, after that it is held in the left hand.
        if (body(player).current > 15.0f) {
            hold(insect, player->left_hand_pos);
            Player_actor_CorrectSomething_net(player, &player->left_hand_pos);
        } else {
            Player_actor_CorrectSomething_net(player, &player->net_head_pos[0]);
        }
    }
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    Player_main_net& d = player->main_data.net;
    bool ready = false;
    // The first 50 calls only count. From then on the demo is requested on each frame until it is
    // seen running.
    if (d.msg_timer < 50.0f) {
        d.msg_timer += 1.0f;
    } else if (mDemo_Check(9, &player->actor)) {
        ready = true;
    } else {
        mDemo_Request(9, &player->actor, Player_actor_Pull_net_demo_ct);
    }
    // Both the finished pull and the running message are needed, as Notice_net starts with the
    // message already on screen.
    if (end && ready) Player_actor_request_main_notice_net(play, d.last_one, 27);
}

// ---- Notice_net ----------------------------------------------------------------------------
namespace {
void remove_mark(Player_main_net& d) {
    // The flag makes this harmless to call twice, and keeps it from removing an effect this state
    // did not make.
    if (!d.mark) return;
    Player_actor_kill_effect(112);
    d.mark = 0;
}

// The catch message's steps; 49 or 84 once the message is over.
s32 notice_message(Player_actor* player, Game_play* play, s32 end) {
    Player_main_net& d = player->main_data.net;
    Msg_window* w = window();
    if (d.msg_state == 0) {
        // Without a completed collection the function goes on into step 2 within the same call.
        if (!d.completes) {
            d.msg_state = 2;
        } else if (end && mMsg_Check_MainNormalContinue(w)) {
            // The next message is set before the lock is lifted, because the window may move on as
            // soon as it is free.
            mMsg_Set_continue_msg_num(w, 2639);
            mMsg_Unset_LockContinue(w);
            d.msg_state = 1;
            return 0;
        }
    }
    if (d.msg_state == 1) {
        // Waits until the window has left the normal state, then changes pose and fanfare and
        // locks the window again so that step 2 decides how it continues.
        if (mMsg_Check_MainNormal(w)) return 0;
        Player_actor_SetupItem_Base2(player, held_kind(player), 12, 9, 0, 0.5f, -5.0f);
        Player_actor_InitAnimation_Base2(player, play, 129, 129, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
        mBGMPsComp_delete_ps_fanfare(40, 360);
        mBGMPsComp_make_ps_fanfare(75, 360);
        mMsg_Set_LockContinue(w);
        remove_mark(d);
        d.msg_state = 2;
        return 0;
    }
    if (d.msg_state == 2) {
        // A catch already in the pockets needs no question, so the message is simply allowed to
        // end. Otherwise message 2637 follows and step 3 waits for its answer.
        if (d.got) {
            mMsg_Set_CancelNormalContinue(w);
            d.msg_state = 4;
        } else {
            mMsg_Set_continue_msg_num(w, 2637);
            d.msg_state = 3;
        }
        mMsg_Unset_LockContinue(w);
        return 0;
    }
    if (d.msg_state == 3) {
        const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
        // Any other value means no answer yet. Choice 0 keeps the catch, choice 1 lets it go.
        if (choice != 0 && choice != 1) return 0;
        d.keep = choice == 0 ? 1 : 0;
        d.msg_state = 4;
        return 0;
    }
    if (d.msg_state == 4) {
        // Waits for the demo itself to end. Step 5 then gives the same result on each later call,
        // so the request is repeated until it is granted.
        if (mDemo_Check(9, &player->actor)) return 0;
        d.msg_state = 5;
        remove_mark(d);
    }
    // Pocketed or kept leads to Putaway_net (49); the rest leads to letting the creature go (84).
    return d.got || d.keep ? 49 : 84;
}
}  // namespace

void Player_actor_setup_main_Notice_net(Player_actor* player, Game_play* play) {
    const s32 completes = player->request.data.pass.values[0];
    player->main_data.net = {};
    Player_main_net& d = player->main_data.net;
    d.completes = completes;
    const s32 kind = player->net_catch_kind;
    if (player->net_catch_label != nullptr && kind >= 0) {
        u16 item = catch_item(player);
        // The search takes the item by pointer and may exchange it, so the value stored below must
        // be the one it leaves behind. A negative slot means no room; got stays 0 and the player
        // will be asked.
        const s32 slot = mPlib_Get_space_putin_item_forHITODAMA(&item);
        if (slot >= 0) {
            Player_actor_putin_item(slot, item, nullptr);
            d.got = 1;
        }
        // Recorded even when the pockets were full and whatever the player answers afterwards.
        if (kind != 48) mSM_COLLECT_INSECT_SET(kind);
        if (kind == 38 || kind == 39 || kind == 45) {
            Player_actor_make_effect(play, 112, player->left_hand_pos, 0, 0, 0);
            d.mark = 1;
        }
    }
    // Completes the turn to the front that Pull_net began, should it not have finished.
    player->actor.shape_info.rot.y = 0;
    player->actor.world.angle.y = 0;
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Notice_net(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CorrectSomething_net(player, &player->left_hand_pos);
    if (Insect_actor* insect = caught_insect(player)) hold(insect, player->left_hand_pos);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    // The animated face belongs to pose 129 and is used only while that pose is still playing.
    if (end || player->body_anime_index != 129) Player_actor_set_eye_pattern_normal(player);
    else Player_actor_set_tex_anime_pattern(player);
    tail(player, play);
    switch (notice_message(player, play, end)) {
    // For a catch already pocketed keep is 0, so Putaway_net returns straight to waiting; with 1
    // it opens the inventory.
    case 49: Player_actor_request_main_putaway_net(play, player->main_data.net.keep, 28); break;
    case 84:
        // A catch that vanished before the message has nothing to let go.
        if (player->net_catch_flag == 1 || player->net_catch_label == nullptr) {
            Player_actor_request_main_wait_all(play, 0, -5.0f, 34);
        } else {
            Player_request_release r{};
            r.creature = player->net_catch_label;
            Player_actor_request_main_release_creature_all(play, 0, 0, r.record, r.creature, 30);
        }
        break;
    default: break;
    }
}

void Player_actor_settle_main_Notice_net(Player_actor* player, Game_play* play) {
    Player_main_net& d = player->main_data.net;
    // Fanfare 75 replaces 40 only for a completed collection, so the same flag tells which one to
    // stop.
    mBGMPsComp_delete_ps_fanfare(d.completes ? 75 : 40, 360);
    if (player->net_catch_kind == 8 || player->net_catch_kind < 0) Player_actor_Reset_bee_chase(player);
    if (!d.got) {
        // Let go: an insect with argument 1 leaves once it is out of view.
        if (Insect_actor* insect = caught_insect(player)) {
            insect->held = 1;
            insect->actor.arg = 1;
        }
    }
}

// ---- Putaway_net ---------------------------------------------------------------------------
void Player_actor_setup_main_Putaway_net(Player_actor* player, Game_play* play) {
    // Copied into the running data because the request record is wiped by the next request, while
    // keep is needed at the end of the animation.
    const s32 keep = player->request.data.pass.values[0];
    player->main_data.net = {};
    player->main_data.net.keep = keep;
    s32 part_anime = 38, part_table = 0;
    Player_actor_SetupItem_Base1(player, 38, &part_anime, &part_table, -5.0f);
    Player_actor_SetupItem_Base2(player, held_kind(player), 8, 8, 0, 0.5f, -5.0f);
    Player_actor_InitAnimation_Base2(player, play, 38, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_GASAGOSO(player);
}

void Player_actor_main_Putaway_net(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Insect_actor* insect = caught_insect(player);
    // Frames in which the animation did not advance are skipped, so the shrinking follows the
    // motion and not the number of calls.
    if (insect != nullptr && body(player).current != before) {
        if (passing(player, 17.0f)) {
            auto* clip = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
            // The insect is removed through the clip's own routine, if present. The label is
            // cleared right after, so caught_insect returns null from here on and the removed
            // actor is not touched again.
            if (clip != nullptr && clip->destruct != nullptr) clip->destruct(&insect->actor, play);
            player->net_catch_label = nullptr;
        } else if (body(player).current < 17.0f) {
            // Each step keeps 0.89125 of the size, so after 20 steps about a tenth is left.
            insect->actor.scale.x *= 0.89125f;
            insect->actor.scale.y *= 0.89125f;
            insect->actor.scale.z *= 0.89125f;
            Player_actor_CorrectSomething_net(player, &player->left_hand_pos);
            hold(insect, player->left_hand_pos);
        }
    }
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    if (!end) return;
    Player_main_net& d = player->main_data.net;
    // Only insects have a flag of 0. The test uses the kind, not the label, since the actor was
    // already removed at frame 17.
    if (d.keep && player->net_catch_flag == 0 && player->net_catch_kind >= 0) {
        // The inventory takes over: it trades a pocket item for the catch and
        // orders the player back itself.
        if (!d.msg_state) {
            // The end is reported on later frames as well; this mark makes sure the inventory is
            // opened once. The item passed is 0x2D00 plus the kind, so kind 5 gives 0x2D05.
            d.msg_state = 1;
            mSM_open_submenu_new2(&play->submenu, 1, 13, 0x2D00 + player->net_catch_kind, nullptr,
                                  static_cast<u16>(player->actor.shape_info.rot.y));
        }
        return;
    }
    // Reached by a catch already in the pockets or one with no insect to trade; the priority is
    // settled first because the wait is requested with 1.
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}
