// The short actions a dash or a step off an edge falls into: tripping and
// getting up again (a held balloon gets away), a sharp turn that skids on in
// the old direction, and dropping in the waiting pose until the feet land.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/field_actors/ac_balloon.h"

#include "field/m_field_conv.h"
#include "field/m_island.h"
#include "services/m_lib.h"

#include <cmath>
#include <cstring>

// Each action is a setup that runs at its start and a main that runs per frame, with a settle for
// the sharp turn as well. The request functions pack one integer and one float into a pass
// request, and the setups of the turn and the fall read them back from the player. Control runs
// from the tumble to getting up, then to waiting or to the release of a lost balloon; the turn
// ends in waiting and the fall in walking. Getting up and turning share the tumble member of the
// main data, so each setup clears it before filling its own field.
void Player_actor_sound_Tumble(Player_actor* player);
void Player_actor_sound_slip(Player_actor* player);

namespace {
// These go out as main action indices in the requests, and kFall is also used to look up the held
// item, so they must agree with the player's action numbering.
constexpr s32 kTumble = 11;
constexpr s32 kTumbleGetup = 12;
constexpr s32 kTurnDash = 13;
constexpr s32 kFall = 14;

constexpr f32 kSlideBrake = 0.175f;
constexpr f32 kSkidBrake = 0.261f;
constexpr u32 kIslandActionTumble = 0x400000;

constexpr s32 kAnimeWait = 0;
constexpr s32 kAnimeRunSlip = 20;

constexpr s32 kEffectFootprint = 45;
constexpr s32 kEffectTurnFeet = 47;
constexpr s32 kEffectTumble = 53;
constexpr s32 kEffectBodyprint = 54;

bool is_net(s32 k) { return k == 9 || k == 10; }
// These kinds also lie inside the long-things range of tumble_anime, so a balloon that is still
// held falls with 28.
bool is_balloon(s32 k) { return k >= 55 && k <= 62; }

// The fall and the getting up by what the hand holds: small things, long
// things, or an empty hand.
s32 tumble_anime(s32 k, bool getup) {
    // The ranges leave no gap from 0 to 89: 53 and 54 are cut out of the long things and count as
    // small ones. Anything outside, such as the -1 of an emptied hand, reaches the last line. In
    // the second row the getting up has the lower number, 27 against 28.
    if ((k >= 0 && k <= 8) || k == 53 || k == 54 || (k >= 71 && k <= 89)) return getup ? 26 : 25;
    if ((k >= 9 && k <= 52) || (k >= 55 && k <= 70)) return getup ? 27 : 28;
    return getup ? 34 : 33;
}

void effect(Player_actor* player, Game_play* play, s32 kind, const xyz_t& pos, s16 angle, s16 arg1) {
    Player_actor_make_effect(play, kind, pos, angle, static_cast<s16>(Player_actor_Get_ground_attribute(player)), arg1);
}

// The held item for a fall: the net swings with the body, anything else
// keeps its own pose from the frame it was at.
void hold_for_tumble(Player_actor* player, s32 k, s32 net_anime, s32 net_state) {
    // A kind of -1 takes the second branch too, so an emptied hand goes through the same
    // load-or-destruct call as a real item.
    if (is_net(k)) {
        Player_actor_LoadOrDestruct_Item(player, k, net_anime, 0.5f, -5.0f, -1.0f, cKF_FRAMECONTROL_STOP);
        Player_actor_Set_now_item_main_index(player, net_state);
    } else {
        Player_actor_LoadOrDestruct_Item(player, k, mPlib_Get_BasicItemAnimeIndex_fromItemKind(k), 0.5f, -5.0f, -1.0f,
                                         cKF_FRAMECONTROL_REPEAT);
        Player_actor_Set_now_item_main_index(player, Player_actor_Get_BasicItemMainIndex_fromItemKind(k));
    }
    // The kind is recorded as the one now in the hand; main Fall compares this same field with the
    // looked-up kind to notice a change.
    player->held_item_kind = static_cast<s8>(k);
}

void start_once(Player_actor* player, Game_play* play, s32 anime) {
    Player_actor_InitAnimation_Base2(player, play, anime, anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
}

// The morph argument reaches the body animation alone; the item is set up with a fixed -5.
void start_repeating(Player_actor* player, Game_play* play, s32 anime, f32 morph) {
    s32 part_anime = anime, part_table = 0;
    // This must come before the animation starts, since it receives pointers to the part animation
    // and part table that the next call uses. The initial values stand if it leaves them alone.
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base1(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph, part_table);
}

// The item is run last, after the position correction and the ground check, so that it works from
// the player's final place in this frame. Main Fall depends on the check having been made here
// before it reads the ground flag.
void tail(Player_actor* player, Game_play* play) {
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

s32 request(Game_play* play, s32 index, s32 value, f32 morph, s32 priority) {
    // The braces zero every other field, so a request that needs no argument carries no leftover
    // values.
    Player_request_pass p{};
    p.values[0] = value;
    p.floats[0] = morph;
    return Player_actor_request_main_pass(play, index, &p, priority);
}
}  // namespace

s32 Player_actor_request_main_tumble(Game_play* play, s32 priority) { return request(play, kTumble, 0, 0.0f, priority); }
s32 Player_actor_request_main_tumble_getup(Game_play* play, s32 priority) {
    return request(play, kTumbleGetup, 0, 0.0f, priority);
}
s32 Player_actor_request_main_turn_dash_all(Game_play* play, s16 target, s32 priority) {
    return request(play, kTurnDash, target, 0.0f, priority);
}
s32 Player_actor_request_main_turn_dash(Game_play* play, s16 target, s32 priority) {
    return Player_actor_request_main_turn_dash_all(play, target, priority);
}
s32 Player_actor_request_main_fall_all(Game_play* play, s32 flags, s32 priority, f32 morph) {
    return request(play, kFall, flags, morph, priority);
}

// ---- Tumble --------------------------------------------------------------------------------
void Player_actor_setup_main_Tumble(Player_actor* player, Game_play* play) {
    // The kind is looked up for the action being entered. The same k then picks both the item's
    // pose and the body's animation, which keeps the two matched.
    const s32 k = Player_actor_Get_ItemKind(player, player->requested_main_index);
    hold_for_tumble(player, k, 10, 5);
    start_once(player, play, tumble_anime(k, false));
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_Tumble(player);
    effect(player, play, kEffectTumble, player->actor.world.position, player->actor.world.angle.y, 0);
    mISL_SetNowPlayerAction(kIslandActionTumble);
}

void Player_actor_main_Tumble(Player_actor* player, Game_play* play) {
    const s32 stopped = Player_actor_Movement_Base_Braking_common(player, kSlideBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    // This is a reference, so the tests below see the frame after the animation has advanced,
    // while before holds the frame it came from.
    const cKF_FrameControl& fc = player->body_skeleton.frame_ctrl;
    // Once the animation stops at its end the frame no longer changes; without this test an event
    // on the frame where it rests could fire again on each call.
    if (fc.current != before) {
        const xyz_t& at = player->actor.world.position;
        const s16 facing = player->actor.world.angle.y;
        if (Player_actor_Check_AnimationFrame(&fc, 10.0f)) Player_actor_set_viblation_Tumble();
        else if (Player_actor_Check_AnimationFrame(&fc, 15.0f)) effect(player, play, kEffectTumble, at, facing, 1);
        else if (Player_actor_Check_AnimationFrame(&fc, 17.0f)) effect(player, play, kEffectBodyprint, at, facing, 0);
    }
    // The body straightens as it lands, reaching flat at frame 17.
    const f32 b = 17.0f - fc.current;
    if (b > 0.0f) {
        add_calc_short_angle2(&player->actor.shape_info.rot.x, 0, 1.0f - std::sqrt(1.0f - 1.0f / b), 1820, 0);
    } else {
        // At frame 17 b is zero and cannot be divided by, so from there on the tilt is simply
        // written as zero.
        player->actor.shape_info.rot.x = 0;
    }
    Player_actor_set_tex_anime_pattern(player);
    tail(player, play);
    // Both must hold: a slide that outlasts the animation keeps the last pose until the player
    // stands still, and a short slide still lets the fall play out.
    if (stopped && ended) Player_actor_request_main_tumble_getup(play, 21);
}

// ---- Tumble_getup --------------------------------------------------------------------------
void Player_actor_setup_main_Tumble_getup(Player_actor* player, Game_play* play) {
    s32 k = Player_actor_Get_ItemKind(player, player->requested_main_index);
    player->main_data.tumble = {};
    // Main reads any value from zero up as a released balloon, so the zero left by the clearing
    // would not do as the mark for none.
    player->main_data.tumble.balloon_shape = -1;
    // A balloon kind without a balloon actor skips the release and stays in the hand as an
    // ordinary held item.
    if (is_balloon(k) && player->balloon_actor != nullptr) {
        // The string slipped in the fall: the balloon rises from the hand in
        // the pose it swayed to, the hand is empty from here on and the
        // player watches the balloon go.
        const s32 shape = mPlib_Get_ItemKindTOBalloonShapeType(k);
        player->main_data.tumble.balloon_shape = shape;
        const s_xyz sway = {static_cast<s16>(player->balloon_lean_angle + player->balloon_swing.x +
                                             player->balloon_wobble_angle),
                            player->actor.shape_info.rot.y, 0};
        // The request reads the item skeleton's current frame, so it has to come before
        // hold_for_tumble sets that item up again.
        Ac_Balloon_request_fly(player->balloon_actor, play, shape, &sway, player->balloon_swing.z,
                               &player->right_hand_pos, player->item_skeleton.frame_ctrl.current, 7.0f);
        Player_actor_Set_ItemNoSubmenu(0);
        // Changing k here empties the hand for both calls below: hold_for_tumble records -1 and
        // tumble_anime gives 34 instead of the 27 of a held balloon.
        k = -1;
    }
    hold_for_tumble(player, k, 9, 6);
    start_once(player, play, tumble_anime(k, true));
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Tumble_getup(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, kSlideBrake);
    f32 before = 0.0f;
    const s32 ended = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_set_tex_anime_pattern(player);
    tail(player, play);
    if (!ended) return;
    // The shape was kept from setup because the item kind was replaced by -1 there and can no
    // longer tell which balloon it was.
    const s32 shape = player->main_data.tumble.balloon_shape;
    if (shape < 0) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
        return;
    }
    // The shape goes into the first bytes of the record and the rest stay zero. Copying the bytes
    // avoids treating the byte array as an integer.
    u8 record[16] = {};
    std::memcpy(record, &shape, sizeof(shape));
    Player_actor_request_main_release_creature_all(play, 2, 0, record, player->balloon_actor, 30);
}

// ---- Turn_dash -----------------------------------------------------------------------------
void Player_actor_setup_main_Turn_dash(Player_actor* player, Game_play* play) {
    // The angle travelled in a wider integer; the sign survives both conversions, so -0x8000 comes
    // back as -0x8000.
    const s16 target = static_cast<s16>(player->request.data.pass.values[0]);
    player->main_data.tumble = {};
    player->main_data.tumble.target_angle = target;
    start_repeating(player, play, kAnimeRunSlip, -5.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_slip(player);
    effect(player, play, kEffectTurnFeet, player->actor.world.position, player->actor.world.angle.y, 0);
}

void Player_actor_main_Turn_dash(Player_actor* player, Game_play* play) {
    Actor& a = player->actor;
    // This braking goes on along the world angle, which the turning of the body below leaves
    // alone.
    const s32 stopped = Player_actor_Movement_Base_Braking_common(player, kSkidBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    // Only the body turns; the skid keeps the old heading until the settle.
    const s16 left = add_calc_short_angle3(&a.shape_info.rot.y, player->main_data.tumble.target_angle, 0.29289323f,
                                           2500, 50);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    // The turn is over when the skid has stopped and no angle is left. The share of 0.29289323
    // used above is one minus the root of one half, so two uncapped steps halve the remaining
    // angle.
    if (stopped && left == 0) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -12.0f, 1);
    }
}

void Player_actor_settle_main_Turn_dash(Player_actor* player, Game_play* play) {
    Actor& a = player->actor;
    // The print is made before the next line, while the world angle still holds the direction of
    // the skid. After that line the heading is the one the body turned to, and later movement
    // follows it.
    effect(player, play, kEffectFootprint, player->right_foot_pos, a.world.angle.y, 0);
    a.world.angle.y = a.shape_info.rot.y;
}

// ---- Fall ----------------------------------------------------------------------------------
void Player_actor_setup_main_Fall(Player_actor* player, Game_play* play) {
    const Player_request_pass r = player->request.data.pass;
    start_repeating(player, play, kAnimeWait, r.floats[0]);
    // Bit 0 starts the fall from rest; without it the vertical speed is kept.
    if (r.values[0] & 1) player->actor.velocity.y = 0.0f;
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Fall(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking(player);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base(player);
    Player_actor_recover_lean_angle(player);
    Player_actor_set_eye_pattern_normal(player);
    tail(player, play);
    // The flag was refreshed by tail just above, so a landing is answered in the frame it happens.
    if (player->actor.bg_check.result & mCoBG_RES_ON_GROUND) {
        Player_actor_request_main_walk_all(play, nullptr, -5.0f, 4, 1);
    }
    // A change of hand while falling sets the held item up anew.
    if (player->held_item_kind != Player_actor_Get_ItemKind(player, kFall)) {
        // Flags of 0 let the restarted fall keep its downward speed, where bit 0 would halt the
        // player in the air.
        Player_actor_request_main_fall_all(play, 0, 1, 0.0f);
    }
}
