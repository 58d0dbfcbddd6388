// The rod: the back swing that looks for water ahead, the cast onto it or
// into the air, waiting while the float bobs, striking and pulling the fish
// out, or reeling in an empty line; after a catch the catch message, the
// fish into the pockets and the collection, and putting the rod away. The
// float decides bites and how the pull goes; these actions react to what it
// reports through the held rod.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/field_actors/ac_uki.h"
#include "actor/fish/ac_gyoei.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_conv.h"
#include "field/m_field_move.h"
#include "field/m_island.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"

#include <cstring>

// Rod actions are numbered 50 to 58, and they share one pattern: a request function clears and
// fills request.data, a setup function moves what it needs into a cleared main_data, and a main
// function steps the action and requests the next one. A catch runs 50, 51, 53, 55, 56, 57, then
// 58 or the release action; 50 can also lead to 52, and 53 to 54, both of which end in waiting.
// Priorities rise along the catch path from 21 to 30, so a later step outranks the one before it.
// What outlives a change of action sits in the float behind player->bobber, in the held rod's
// animation frame and in values passed through the request.
void Player_actor_sound_ROD_STROKE(Player_actor* player);
void Player_actor_sound_ROD_STROKE_small(Player_actor* player);
void Player_actor_sound_ROD_BACK(Player_actor* player);

namespace {

constexpr f32 kBrake = 0.32625f;
constexpr f32 kCastReach = 100.0f;     // how far ahead the cast lands
constexpr f32 kTooHighWater = 60.0f;   // water this far above the feet is out of reach
constexpr f32 kLandingTestFrom = 10.0f;
constexpr f32 kMessageDelay = 42.0f;   // frames the fish is held up before the message
constexpr s32 kMarkedFish = 34;        // this fish is shown with an arrow mark

Uki_actor* uki(Player_actor* player) { return reinterpret_cast<Uki_actor*>(player->bobber); }
s32 held_kind(Player_actor* player) { return Player_actor_Get_ItemKind(player, player->main_index); }
const cKF_FrameControl& body(const Player_actor* player) { return player->body_skeleton.frame_ctrl; }
bool passing(const Player_actor* player, f32 frame) {
    return Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, frame) != 0;
}
// Callers read this before they load another item animation and hand it back to hold_rod, so the
// rod carries on from the frame it had reached.
f32 rod_frame(const Player_actor* player) { return player->item_skeleton.frame_ctrl.current; }

// The rod takes the item animation and state the action asks for.
void hold_rod(Player_actor* player, s32 item_anime, s32 state, s32 mode, f32 morph, f32 frame) {
    // The kind depends on the current main_index, and kinds other than 51 and 52 leave the held
    // item untouched. An item_anime that does not fit the kind is dropped as well, so neither the
    // animation nor the item state changes then.
    const s32 kind = held_kind(player);
    if (kind != 51 && kind != 52) return;
    if (!Player_actor_Check_ItemAnimationToItemKind(kind, item_anime)) return;
    Player_actor_LoadOrDestruct_Item(player, kind, item_anime, 0.5f, morph, frame, mode);
    Player_actor_Set_now_item_main_index(player, state);
    player->held_item_kind = static_cast<s8>(kind);
}

// The body animation from frame 1 with the arms the held item gives.
void start_pose(Player_actor* player, Game_play* play, s32 anime, f32 morph, s32 mode) {
    // The arms default to the body animation with part table 0. SetupItem_Base1 gets both by
    // pointer and can replace them to suit the held item, so it has to run before
    // InitAnimation_Base2 uses them.
    s32 part_anime = anime, part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, morph);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph, mode, part_table);
}

void rod_effect(Player_actor* player, Game_play* play) {
    Player_actor_make_effect(play, 78, player->actor.world.position, player->actor.world.angle.y,
                             static_cast<s16>(Player_actor_Get_ground_attribute(player)), 0);
}

void stand(Player_actor* player, Game_play* play) {
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
}

s32 request_plain(Game_play* play, s32 index, s32 priority) {
    // A refused request returns 0 and leaves request.data as it was, so a payload already placed
    // there survives. An accepted one wipes the data, which is why the request functions with
    // arguments write them after this returns 1.
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

void settle_and_wait(Player_actor* player, Game_play* play) {
    // Waiting is requested with priority 1, far below the 21 and up that the rod actions use, so
    // the running action's priority is settled first.
    Player_actor_SettleRequestMainIndexPriority(player);
    Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
}

// A point the float may land on: open water, no boat or moving floor over
// it, and a surface the rod reaches from where the player stands.
bool castable(const xyz_t& p, f32 feet) {
    f32 floor = 0.0f;
    // A result of -1 means that no moving floor lies over the point; any other result rules it
    // out.
    if (mCoBG_GetMoveBgHeight(&floor, &p) != -1) return false;
    if (!mCoBG_CheckWaterAttribute(mCoBG_Wpos2BgAttribute_Original(p))) return false;
    // The limit works upward only. Water 40 below the feet gives -40 and passes, while water 70
    // above them gives 70 and fails.
    return mCoBG_GetWaterHeight(p) - feet < kTooHighWater;
}

// The back swing's look ahead: Cast_rod onto the water or Air_rod.
void request_landing(Player_actor* player, Game_play* play) {
    const Actor& a = player->actor;
    const s16 facing = a.shape_info.rot.y;
    const f32 feet = a.world.position.y;
    // The y of 0 is a placeholder for the lookups. The real surface height is filled in after all
    // the points have passed.
    xyz_t centre = {a.world.position.x + kCastReach * sin_s(facing), 0.0f,
                    a.world.position.z + kCastReach * cos_s(facing)};
    // The offsets run along the world axes and do not turn with the player. Standing at x 0, z 0
    // with a facing of 0, the centre is (0, 100) and the other points are (-10, 110), (10, 110),
    // (-10, 90) and (10, 90), so the float needs a patch of water and not just a single spot.
    static const f32 kAround[5][2] = {{0.0f, 0.0f}, {-10.0f, 10.0f}, {10.0f, 10.0f}, {-10.0f, -10.0f}, {10.0f, -10.0f}};
    for (const auto& o : kAround) {
        // One unsuitable point among the five is enough to turn the cast into Air_rod.
        if (!castable({centre.x + o[0], 0.0f, centre.z + o[1]}, feet)) {
            Player_actor_request_main_air_rod(play, 21);
            return;
        }
    }
    // From here centre is the cast target, with its y on the water surface. Cast_rod receives all
    // three coordinates through the request's floats.
    centre.y = mCoBG_GetWaterHeight(centre);
    if (centre.y - feet < kTooHighWater) Player_actor_request_main_cast_rod(play, &centre, 21);
    else Player_actor_request_main_air_rod(play, 21);
}

Msg_window* window() { return mMsg_Get_base_window_p(); }

}  // namespace

// ---- requests --------------------------------------------------------------------------
s32 Player_actor_request_main_ready_rod(Game_play* play, s32 priority) { return request_plain(play, 50, priority); }
s32 Player_actor_request_main_cast_rod(Game_play* play, const xyz_t* target, s32 priority) {
    // The target has to be stored after request_plain, which zeroes request.data; written earlier
    // it would be lost.
    if (!request_plain(play, 51, priority)) return 0;
    Player_request_pass& p = Player_actor_get(play)->request.data.pass;
    p.floats[0] = target->x;
    p.floats[1] = target->y;
    p.floats[2] = target->z;
    return 1;
}
s32 Player_actor_request_main_air_rod(Game_play* play, s32 priority) { return request_plain(play, 52, priority); }
s32 Player_actor_request_main_relax_rod(Game_play* play, s32 priority) { return request_plain(play, 53, priority); }
s32 Player_actor_request_main_collect_rod(Game_play* play, s32 priority) { return request_plain(play, 54, priority); }
s32 Player_actor_request_main_vib_rod(Game_play* play, s32 priority) { return request_plain(play, 55, priority); }
s32 Player_actor_request_main_fly_rod(Game_play* play, s32 priority) { return request_plain(play, 56, priority); }
s32 Player_actor_request_main_notice_rod(Game_play* play, s16 angle, s32 priority) {
    if (!request_plain(play, 57, priority)) return 0;
    // The facing at the time of the catch travels along here: Notice_rod stores it and passes it
    // to Putaway_rod, since the player's own angle changes while the fish is shown.
    Player_actor_get(play)->request.data.pass.values[0] = angle;
    return 1;
}
s32 Player_actor_request_main_putaway_rod(Game_play* play, s16 angle, s32 keep, s32 priority) {
    if (!request_plain(play, 58, priority)) return 0;
    Player_request_pass& p = Player_actor_get(play)->request.data.pass;
    p.values[0] = angle;
    // A nonzero keep means that the fish found no free pocket and the player still wants it, so
    // Putaway_rod has to open the inventory. With 0 there is nothing left to store.
    p.values[1] = keep;
    return 1;
}

// ---- Ready_rod -------------------------------------------------------------------------
void Player_actor_setup_main_Ready_rod(Player_actor* player, Game_play* play) {
    // Clearing main_data as a whole gives the new action zeroed fields, whatever the previous
    // action left there. The other rod setups depend on this for their flags and timers too.
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    start_pose(player, play, 68, -5.0f, cKF_FRAMECONTROL_STOP);
    hold_rod(player, 18, 12, 0, -5.0f, -1.0f);
    player->rod_top_valid = 0;
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Ready_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_set_eye_pattern_normal(player);
    stand(player, play);
    Player_actor_Item_main(player, play);
    // The comparison is >= and not ==, so an animation step that jumps over frame 10 still
    // triggers the test. It comes after stand, so it uses this frame's corrected position.
    if (body(player).current >= kLandingTestFrom) request_landing(player, play);
}

// ---- Cast_rod --------------------------------------------------------------------------
void Player_actor_setup_main_Cast_rod(Player_actor* player, Game_play* play) {
    const Player_request_pass& p = player->request.data.pass;
    const xyz_t target = {p.floats[0], p.floats[1], p.floats[2]};
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    player->main_data.cast_rod.target_pos = target;
    // No body animation is started here: the swing begun by Ready_rod runs on, and the main
    // function waits for its end. The rod likewise keeps item animation 18 at its present frame
    // with no morph, and only its state changes from 12 to 13.
    hold_rod(player, 18, 13, 0, 0.0f, rod_frame(player));
    rod_effect(player, play);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Cast_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    // The check against before keeps the sound from repeating while the animation stands still on
    // frame 20.
    if (body(player).current != before && passing(player, 20.0f)) Player_actor_sound_ROD_STROKE(player);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_set_eye_pattern_normal(player);
    stand(player, play);
    Player_actor_Item_main(player, play);
    // Priority 22 is just above the 21 with which the cast itself was requested.
    if (end) Player_actor_request_main_relax_rod(play, 22);
}

// ---- Air_rod ---------------------------------------------------------------------------
void Player_actor_setup_main_Air_rod(Player_actor* player, Game_play* play) {
    // Both frames must be read before the animations below are loaded, because loading sets new
    // current frames.
    const f32 body_frame = body(player).current;
    const f32 rod = rod_frame(player);
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    // The empty cast goes on from the frame the swing had reached.
    s32 part_anime = 75, part_table = 0;
    Player_actor_SetupItem_Base1(player, 75, &part_anime, &part_table, 0.0f);
    // body_frame serves as the starting frame and the morph is 0, so animation 75 takes over in
    // mid swing without a visible break.
    Player_actor_InitAnimation_Base2(player, play, 75, part_anime, body_frame, body_frame, 0.5f, 0.0f,
                                     cKF_FRAMECONTROL_STOP, part_table);
    hold_rod(player, 20, 14, 0, 0.0f, rod);
    rod_effect(player, play);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Air_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (body(player).current != before && passing(player, 20.0f)) Player_actor_sound_ROD_STROKE_small(player);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_set_tex_anime_pattern(player);
    stand(player, play);
    Player_actor_Item_main(player, play);
    // With no float on the water there is nothing to wait for, so the empty cast ends in the plain
    // waiting action.
    if (end) settle_and_wait(player, play);
}

// ---- Relax_rod -------------------------------------------------------------------------
void Player_actor_setup_main_Relax_rod(Player_actor* player, Game_play* play) {
    std::memset(&player->main_data, 0, sizeof(player->main_data));  // the sting flags start clear
    // The pose repeats because this action has no length of its own; it is left when the float
    // reports a bite or its return.
    start_pose(player, play, 70, -3.0f, cKF_FRAMECONTROL_REPEAT);
    hold_rod(player, 17, 15, 1, -5.0f, 180.0f);
    Player_actor_setup_main_Base(player, play);
}

namespace {
void request_from_relax_rod(Player_actor* player, Game_play* play, s32 status) {
    // The warp flag is read once, so the command given here and the choices in the switch agree
    // within a frame.
    const bool warp = mPlib_check_player_warp_forEvent() != 0;
    // A pending event warp calls the float straight back.
    if (warp) Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_WARP);
    switch (status) {
    case aUKI_STATUS_CAST:
        // While the float reports CAST, the cast command is given again on each pass. During a
        // warp it is held back so that it does not replace the WARP command just set.
        if (!warp) Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_CAST);
        break;
    case aUKI_STATUS_BITTEN: Player_actor_request_main_vib_rod(play, 26); break;
    case aUKI_STATUS_COMEBACK:
        // A float that has come back normally leads to Collect_rod. Under a warp it gets RETURN
        // instead, and the action is not changed here.
        if (!warp) Player_actor_request_main_collect_rod(play, 26);
        else Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_RETURN);
        break;
    default:
        // Without a float there is nothing to pull or call back, so neither the controller nor the
        // sting flags are looked at.
        if (uki(player) == nullptr) break;
        // The controller is tested before the stings, so a pull made in the same frame as a sting
        // wins. In a warp the same input gives RETURN in place of PULL.
        if (Player_actor_CheckController_forRod(play)) {
            Player_actor_Item_Set_Command_forUki(player, warp ? aUKI_COMMAND_RETURN : aUKI_COMMAND_PULL);
        } else if (!warp && (player->main_data.relax_rod.stung_bee || player->main_data.relax_rod.stung_mosquito)) {
            // A bee or a mosquito reached the player: the line comes in instead.
            Player_actor_Item_Set_Command_forUki(player, aUKI_COMMAND_RETURN);
        }
        break;
    }
}
}  // namespace

void Player_actor_main_Relax_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    // The player's angle is set from the float before the movement step, so movement and position
    // correction in this frame already use it.
    Player_actor_SetPlayerAngle_forUki(player);
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_set_eye_pattern_normal(player);
    stand(player, play);
    // Item_main steps the rod and returns the float's status, so it has to run before the next
    // action is chosen; the choice is then based on this frame's status.
    const s32 status = Player_actor_Item_main(player, play);
    request_from_relax_rod(player, play, status);
    Player_actor_request_camera2_main_simple_fishing(player, play);
}

// ---- Vib_rod ---------------------------------------------------------------------------
void Player_actor_setup_main_Vib_rod(Player_actor* player, Game_play* play) {
    // Relax_rod and Vib_rod share item animation 17. Taking its frame now and passing it to
    // hold_rod keeps the rod from jumping back when the bite begins.
    const f32 rod = rod_frame(player);
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    start_pose(player, play, 69, -3.0f, cKF_FRAMECONTROL_REPEAT);
    hold_rod(player, 17, 17, 1, -5.0f, rod);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Vib_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_SetPlayerAngle_forUki(player);
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_set_eye_pattern_normal(player);
    stand(player, play);
    // No button is read here. The result of Item_main alone ends the struggle, and a nonzero value
    // starts the pull out of the water.
    if (Player_actor_Item_main(player, play)) Player_actor_request_main_fly_rod(play, 27);
    Player_actor_request_camera2_main_simple_fishing(player, play);
}

// ---- Fly_rod ---------------------------------------------------------------------------
void Player_actor_setup_main_Fly_rod(Player_actor* player, Game_play* play) {
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    start_pose(player, play, 64, 0.0f, cKF_FRAMECONTROL_STOP);
    hold_rod(player, 15, 18, 0, -5.0f, -1.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_ROD_BACK(player);
}

void Player_actor_main_Fly_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    stand(player, play);
    const s32 caught = Player_actor_Item_main(player, play);
    // Both conditions are needed: end says the body animation has finished, caught that the held
    // rod has reported the catch. Whichever comes later decides when the fish is shown, so the
    // pull is not cut short.
    if (end && caught) Player_actor_request_main_notice_rod(play, player->actor.shape_info.rot.y, 28);
    Player_actor_request_camera2_main_simple_return(player, play);
}

void Player_actor_settle_main_Fly_rod(Player_actor*, Game_play* play) {
    // The catch message follows this action, so the camera gets a change of priority here.
    // Collect_rod, which goes back to waiting, asks for the normal camera instead.
    Player_actor_request_camera2_change_priority(play);
}

// ---- Collect_rod -----------------------------------------------------------------------
void Player_actor_setup_main_Collect_rod(Player_actor* player, Game_play* play) {
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    start_pose(player, play, 71, 0.0f, cKF_FRAMECONTROL_STOP);
    hold_rod(player, 15, 16, 0, -5.0f, -1.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_ROD_BACK(player);
    rod_effect(player, play);
}

void Player_actor_main_Collect_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    stand(player, play);
    const s32 empty = Player_actor_Item_main(player, play);
    // As in Fly_rod, the later of the body animation and the rod's report sets the end, but this
    // path goes to waiting because the line came in empty.
    if (end && empty) settle_and_wait(player, play);
    Player_actor_request_camera2_main_simple_return(player, play);
}

void Player_actor_settle_main_Collect_rod(Player_actor*, Game_play* play) {
    Player_actor_request_camera2_main_normal(play);
}

// ---- the catch message -------------------------------------------------------------------
s32 Player_actor_Get_sakana_msg_num(s32 kind) {
    // The messages lie in three separate blocks, each with its own base: kind 31 gives 4934, kind
    // 32 gives 12233 and kind 40 gives 6081. A negative kind falls through to 4903.
    if (kind >= 0 && kind <= 31) return 4903 + kind;
    if (kind >= 32 && kind <= 39) return 12201 + kind;
    if (kind >= 40) return 6041 + kind;
    return 4903;
}

namespace {
u16 fish_item(Player_actor* player) {
    Uki_actor* u = uki(player);
    // The float can be gone by the time this is called, so 0 stands for no item and callers that
    // act on the item must test for it.
    if (u == nullptr || u->fish_item_proc == nullptr) return 0;
    return u->fish_item_proc(u);
}
// The value -1 means no float. The kind tests below rely on it being negative, as 0 is a valid
// fish kind.
s32 fish_kind(Player_actor* player) { return uki(player) != nullptr ? uki(player)->fish_kind : -1; }
}  // namespace

void Player_actor_Notice_rod_demo_ct(Actor* actor) {
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    const s32 kind = fish_kind(player);
    s32 msg = 4903;
    // Kinds above 48 are tested first because they have messages of their own, such as 6592 for
    // kind 49. Notice_rod also leaves them out of the collection, so they cannot be the last fish
    // missing from it.
    if (kind > 48) {
        msg = 6543 + kind;
    } else if (kind >= 0 && player->main_index == 57 && player->main_data.notice_rod.last_one) {
        // Message 4937 takes the fish's name from item string 0, so the string and its article
        // must be set before the message number is handed over.
        const u16 item = fish_item(player);
        u8 name[10];
        mIN_copy_name_str(name, item);
        mMsg_Set_item_str_art(window(), 0, name, mMsg_Get_Length_String(name, sizeof(name)),
                              mIN_get_item_article(item));
        msg = 4937;
    } else if (kind >= 0) {
        msg = Player_actor_Get_sakana_msg_num(kind);
    }
    pc_log("[PC] player: the rod's catch, kind %d, message %d\n", kind, msg);
    mDemo_Set_msg_num(msg);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(5);
    mDemo_Set_ListenAble();
    // The lock holds the message at its end until notice_message has picked the text that follows,
    // or none, and releases it.
    mMsg_Set_LockContinue(window());
    static const u8 kColour[4] = {185, 245, 80, 255};
    mDemo_Set_talk_window_color(kColour);
    // An answer left from an earlier question would otherwise be taken at once as the reply to the
    // keep-or-release question.
    mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
    mBGMPsComp_make_ps_fanfare(40, 360);
}

// ---- Notice_rod ------------------------------------------------------------------------
namespace {
void show_mark(Player_actor* player, Game_play* play) {
    Player_main_notice_rod& d = player->main_data.notice_rod;
    // This is called again on later frames while a step waits, so the mark flag keeps the effect
    // from being made twice.
    if (d.mark || fish_kind(player) != kMarkedFish) return;
    Player_actor_make_effect(play, 112, player->left_hand_pos, 0, 0, 0);
    d.mark = 1;
}

void remove_mark(Player_actor* player) {
    Player_main_notice_rod& d = player->main_data.notice_rod;
    // Only a mark made by show_mark is killed, so calling this at several steps does no harm.
    if (!d.mark) return;
    Player_actor_kill_effect(112);
    d.mark = 0;
}

// The catch message's steps; 58 or 84 once the message is over.
s32 notice_message(Player_actor* player, Game_play* play, s32 end) {
    Player_main_notice_rod& d = player->main_data.notice_rod;
    // The first 42 calls just count, and the message is requested from the 43rd on.
    if (d.msg_timer < kMessageDelay) {
        d.msg_timer += 1.0f;
        return 0;
    }
    Msg_window* w = window();
    // A normal catch goes 0, 3, 5, 6. Completing the collection inserts 1 and 2 before 3, and full
    // pockets insert 4 before 5.
    switch (d.msg_state) {
    case 0:
        // The request is repeated on each frame until mDemo_Check reports that this player holds
        // the demo. Only then does the message sequence move on.
        if (mDemo_Check(9, &player->actor)) d.msg_state = d.last_one ? 1 : 3;
        else mDemo_Request(9, &player->actor, Player_actor_Notice_rod_demo_ct);
        return 0;
    case 1:
        if (!end) return 0;
        show_mark(player, play);
        if (mMsg_Check_MainNormalContinue(w)) {
            // The next message has to be set before the lock is released, or the window could go
            // on without it.
            mMsg_Set_continue_msg_num(w, 4938);
            mMsg_Unset_LockContinue(w);
            d.msg_state = 2;
        }
        return 0;
    case 2:
        if (mMsg_Check_MainNormal(w)) return 0;
        // The collection is complete: a cheer to its own fanfare.
        Player_actor_InitAnimation_Base2(player, play, 129, 129, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP, 0);
        // Fanfare 40 was started with the message. It is removed before 76 starts, and settle
        // later deletes 76 because last_one is set.
        mBGMPsComp_delete_ps_fanfare(40, 360);
        mBGMPsComp_make_ps_fanfare(76, 360);
        mMsg_Set_LockContinue(w);
        remove_mark(player);
        d.msg_state = 3;
        return 0;
    case 3:
        // For the last fish, end now refers to the cheer animation started in step 2, so the cheer
        // plays out before the message may go on.
        if (!end) return 0;
        // The last fish had its mark in step 1 and lost it for the cheer, so the mark is not shown
        // again here.
        if (!d.last_one) show_mark(player, play);
        // A fish already in a pocket needs no question and the message may close. With full
        // pockets, message 4936 asks for the choice that step 4 reads.
        if (d.got) {
            mMsg_Set_CancelNormalContinue(w);
            d.msg_state = 5;
        } else {
            mMsg_Set_continue_msg_num(w, 4936);
            d.msg_state = 4;
        }
        mMsg_Unset_LockContinue(w);
        return 0;
    case 4: {
        const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
        // Values other than 0 and 1 mean that no answer has been given yet. Choice 0 sets keep to
        // 1, and choice 1 sets it to 0.
        if (choice != 0 && choice != 1) return 0;
        d.keep = choice == 0 ? 1 : 0;
        d.msg_state = 5;
        return 0;
    }
    case 5:
        if (mDemo_Check(9, &player->actor)) return 0;
        remove_mark(player);
        d.msg_state = 6;
        [[fallthrough]];
    // Step 6 lands here again if the action has not changed yet, so the same answer is repeated.
    // With got 1, or got 0 and keep 1, it is 58; with both 0 it is 84, the release.
    default: return d.got || d.keep ? 58 : 84;
    }
}
}  // namespace

void Player_actor_setup_main_Notice_rod(Player_actor* player, Game_play* play) {
    const s16 angle = static_cast<s16>(player->request.data.pass.values[0]);
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    Player_main_notice_rod& d = player->main_data.notice_rod;
    d.angle = angle;
    const s32 kind = fish_kind(player);
    if (kind >= 0) {
        // A negative slot means no free pocket. got then stays 0 from the clear above, and the
        // message later asks what to do with the fish.
        const s32 slot = mPlib_Get_space_putin_item();
        const Actor* fish = uki(player) != nullptr ? uki(player)->fish_actor : nullptr;
        pc_log("[PC] player: caught fish kind %d (item %04X, size class %d, scale %.3f), pocket %d\n", kind,
               fish_item(player), aGYO_size_class(kind), fish != nullptr ? static_cast<double>(fish->scale.x) : 0.0,
               slot);
        if (slot >= 0) {
            Player_actor_putin_item(slot, fish_item(player), nullptr);
            d.got = 1;
        }
        if (kind <= 48) {
            // The check must come before the fish is recorded, since recording it changes the
            // collection the check looks at.
            d.last_one = mSM_CHECK_LAST_FISH_GET(kind) ? 1 : 0;
            mSM_COLLECT_FISH_SET(kind);
        }
        if (kind == 43 && mFI_CheckInIsland()) mISL_SetNowPlayerAction(0x80000000u);
    }
    Player_actor_InitAnimation_Base2(player, play, 65, 65, 1.0f, 1.0f, 0.5f, -3.0f, cKF_FRAMECONTROL_STOP, 0);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Notice_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    // The body turns toward yaw 0 by at most 2500 units a frame, and world.angle is set to match.
    // The facing from before the turn is safe in d.angle.
    add_calc_short_angle2(&player->actor.shape_info.rot.y, 0, 0.292893f, 2500, 50);
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    if (end) Player_actor_set_eye_pattern_normal(player);
    else Player_actor_set_tex_anime_pattern(player);
    stand(player, play);
    Player_actor_Item_main(player, play);
    const Player_main_notice_rod& d = player->main_data.notice_rod;
    switch (notice_message(player, play, end)) {
    case 58: Player_actor_request_main_putaway_rod(play, d.angle, d.keep, 29); break;
    case 84: {
        Actor* fish = uki(player) != nullptr ? uki(player)->fish_actor : nullptr;
        if (fish != nullptr) {
            // The live fish is handed over as the creature, so the release setup takes it as it is
            // and never reads this record. The zeros only fill the parameter.
            const u8 at_zero[16] = {};
            Player_actor_request_main_release_creature_all(play, 1, 0, at_zero, fish, 30);
        } else {
            // The float and its fish went while the message ran: nothing to let go.
            Player_actor_request_main_wait_all(play, 0, -5.0f, 34);
        }
        break;
    }
    default: break;
    }
}

void Player_actor_settle_main_Notice_rod(Player_actor* player, Game_play*) {
    mBGMPsComp_delete_ps_fanfare(player->main_data.notice_rod.last_one ? 76 : 40, 360);
}

// ---- Putaway_rod -----------------------------------------------------------------------
void Player_actor_setup_main_Putaway_rod(Player_actor* player, Game_play* play) {
    // The request is copied by value, so the angle and keep are at hand whatever the calls below
    // do with the request.
    const Player_request_pass p = player->request.data.pass;
    std::memset(&player->main_data, 0, sizeof(player->main_data));
    Player_main_putaway_rod& d = player->main_data.putaway_rod;
    d.angle = static_cast<s16>(p.values[0]);
    d.keep = p.values[1];
    start_pose(player, play, 66, -3.0f, cKF_FRAMECONTROL_STOP);
    hold_rod(player, 15, 19, 0, -5.0f, -1.0f);
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_GASAGOSO(player);
}

void Player_actor_main_Putaway_rod(Player_actor* player, Game_play* play) {
    f32 before = 0.0f;
    Player_actor_Movement_Base_Braking_common(player, kBrake);
    Player_actor_Reinput_force_position_angle(player, play);
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_set_tex_anime_pattern(player);
    Player_main_putaway_rod& d = player->main_data.putaway_rod;
    d.timer += 1.0f;
    stand(player, play);
    Player_actor_Item_main(player, play);
    if (!end) return;
    if (d.keep) {
        // The float is asked again here because it may have gone since the message ended; an item
        // of 0 then skips the trade.
        const u16 item = fish_item(player);
        if (item != 0) {
            // The inventory trades a pocket item for the fish and orders the
            // player back itself.
            if (!d.opened) {
                // The flag is set with the first opening, so the inventory is not opened again on
                // the following frames while this action waits.
                d.opened = 1;
                mSM_open_submenu_new2(&play->submenu, 1, 13, item, nullptr, static_cast<u16>(d.angle));
            }
            return;
        }
        // In this branch opened only limits the log entry to one, and control goes on to the
        // waiting request below.
        if (!d.opened) {
            d.opened = 1;
            pc_log("[PC] player: the kept fish went with its float; nothing to trade\n");
        }
    }
    // This point is reached when the fish already went into a pocket during Notice_rod, or when a
    // fish to be kept no longer exists.
    settle_and_wait(player, play);
}
