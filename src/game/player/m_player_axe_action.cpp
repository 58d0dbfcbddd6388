// The axe strokes: into a tree (the tree's hit counter drops, the last hit
// fells it into its stump, a bee tree may let a bee out), into nothing, off
// something hard (the player bounces back and the struck thing reacts), and
// the stroke on which a worn axe breaks, followed by its message.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/field_actors/ac_ball.h"
#include "actor/field_actors/ac_snowman.h"
#include "actors/m_clip.h"
#include "actors/actor_neighbours.h"
#include "libcq/qrand.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "field/m_field_move.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "graphics/sys_math3d.h"
#include "message/m_msg.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"

#include <cstring>
#include "player_records/m_private_types.h"

// The frame steps below call these: the swing sound at frame 10, the hit or cut sound at frame 15,
// and a broken sound when change_axe reaches certain stages.
void Player_actor_sound_AXE_FURI(Player_actor* player);
void Player_actor_sound_axe_ball_hit(Player_actor* player);
void Player_actor_sound_axe_broken1(Player_actor* player);
void Player_actor_sound_axe_broken2(Player_actor* player);
void Player_actor_sound_axe_broken3(Player_actor* player);
void Player_actor_sound_AXE_HIT(Player_actor* player, const xyz_t* unit);
void Player_actor_sound_AXE_CUT(Player_actor* player, const xyz_t* unit);

namespace {

// The moment of contact, shared by the cut, the bounce and the break. Effects, the hit on the
// tree, recoil and the change of axe hang on this one frame.
constexpr f32 kHitFrame = 15.0f;

Player_main_axe& data(Player_actor* player) { return player->main_data.axe; }
const cKF_FrameControl& body(const Player_actor* player) { return player->body_skeleton.frame_ctrl; }
// The per-frame functions skip their steps while the animation stands still, so an event tied to a
// frame is not repeated on a held frame.
bool passing(const Player_actor* player, f32 frame) {
    return Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, frame) != 0;
}

// A refused request returns before the pending request data is touched. A return of 1 means filed,
// which the caller takes as its cue to store the new wear.
s32 request_axe(Game_play* play, s32 index, const Player_request_axe& r, s32 priority) {
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.axe = r;
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

// Copies the request into the action's own data, because a follow-up request filed during the
// stroke overwrites the request block. Clearing main_data.axe first resets the bee and message
// state left from an earlier stroke.
void setup_stroke(Player_actor* player, Game_play* play, s32 anime) {
    const Player_request_axe r = player->request.data.axe;
    player->main_data.axe = {};
    data(player).req = r;
    s32 part_anime = anime, part_table = 0;
    // Fills in part_anime and part_table, so it has to run before the animation is started with
    // them.
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, -5.0f);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, -5.0f, cKF_FRAMECONTROL_STOP,
                                     part_table);
    Player_actor_setup_main_Base(player, play);
}

// Turns the body gradually towards the target. A target at the player's own x and z gives no
// direction, so the facing is left as it is. With move_follows false, only the body turns and the
// direction of travel stays.
void face_target(Player_actor* player, bool move_follows) {
    Actor& a = player->actor;
    const xyz_t& t = data(player).req.target_pos;
    if (t.x == a.world.position.x && t.z == a.world.position.z) return;
    const s16 to = atans_table(t.z - a.world.position.z, t.x - a.world.position.x);
    add_calc_short_angle2(&a.shape_info.rot.y, to, 0.292893f, 2500, 50);
    if (move_follows) a.world.angle.y = a.shape_info.rot.y;
}

// Turns body and travel direction together towards heading 0.
void face_front(Player_actor* player) {
    add_calc_short_angle2(&player->actor.shape_info.rot.y, 0, 0.292893f, 2500, 50);
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

void axe_effect(Player_actor* player, Game_play* play, const xyz_t& at, s16 variant) {
    Player_actor_make_effect(play, 62, at, player->actor.shape_info.rot.y,
                             static_cast<s16>(Player_actor_Get_ground_attribute(player)), variant);
}

// The blade's hit effect: 24 ahead, 7 to the side and 20 up.
void hit_effect(Player_actor* player, Game_play* play, s16 variant) {
    const Actor& a = player->actor;
    const f32 s = sin_s(a.world.angle.y), c = cos_s(a.world.angle.y);
    const f32 lx = -7.0f, lz = 24.0f;
    // Rotates the offset (-7, 24) by the travel direction. At heading 0 the effect lies at x - 7,
    // z + 24; at a quarter turn, 0x4000, it lies at x + 24, z + 7.
    const xyz_t at = {a.world.position.x + lx * c + lz * s, a.world.position.y + 20.0f,
                      a.world.position.z - lx * s + lz * c};
    axe_effect(player, play, at, variant);
}

// Applies one hit to the tree on the target's unit. When the count is used up and the item turns
// into a stump, the field is changed; otherwise the tree stays and the player feels a hard knock.
void cut_tree(Player_actor* player, Game_play* play, bool from_break) {
    Player_main_axe& d = data(player);
    const Player_request_axe& r = d.req;
    s32 ux, uz;
    if (!mFI_Wpos2UtNum(&ux, &uz, r.target_pos)) return;
    bIT_clip* clip = bIT_get_clip();
    // Starts at 1 so that the tree stays standing when the clip offers no hit counter.
    s32 left = 1;
    const bool counted = clip != nullptr && clip->tree_cutcount_check != nullptr;
    if (counted) {
        left = clip->tree_cutcount_check(play, ux, uz);
        const u16 item = r.item_no;
        // These three items start the bee countdown instead of dropping fruit. A breaking axe does
        // not start it, because Player_actor_main_Broken_axe never runs the countdown.
        if (item == 94 || item == 122 || item == 129) {
            if (mPlib_able_birth_bee() && !from_break) d.bee_timer = 5;
        } else if (clip->tree_fruit_drop != nullptr) {
            xyz_t ignored;
            clip->tree_fruit_drop(item, ux, uz, &ignored);
        }
    }
    u16 after = r.item_no;
    if (counted && left < 1) {
        mISL_SetNowPlayerAction(0x80);
        if (r.item_no >= 2132 && r.item_no <= 2139 && mFI_CheckInIsland()) mISL_SetNowPlayerAction(0x40);
        after = bg_item_fg_sub(r.item_no, 0);
    }
    s32 mode = 0;
    // A used-up count is not enough by itself: the replacement item must also be a stump before
    // height, field and fall mode change.
    if (counted && left < 1 && mNT_ItIsStump(after)) {
        const u8* height = obj_hight_table_item0_nogrow(after);
        if (height != nullptr) {
            mCoBG_SetPlussOffset(r.target_pos, static_cast<s8>(height[5]), height[4]);
        }
        mFI_SetFG_common(after, r.target_pos, 1);
        Player_actor_set_viblation_Axe_cut();
        // The mode tells the effect on which side of the player the tree stands: 1 for a larger x,
        // 2 for a smaller or equal one, and 0 for a tree that is not felled. A target at x 140
        // with the player at 100 gives 1.
        mode = r.target_pos.x > player->actor.world.position.x ? 1 : 2;
    } else {
        Player_actor_set_viblation_Axe_hard();
    }
    // Takes the item as it was before the hit, even though the field may already hold the stump.
    Player_actor_Set_EffectBgTree(play, r.item_no, mode, ux, uz);
}

// The axe in the hand becomes what this stroke made of it.
void change_axe(Player_actor* player) {
    const u16 next = data(player).req.axe_item_no;
    if (next == Player_actor_Get_ItemNoSubmenu()) return;
    Player_actor_Set_ItemNoSubmenu(next);
    common_data.axe_damage = 0;
    s32 part_anime = player->body_anime_index, part_table = 0;
    // Sets up the held item again for the running body animation, since the item has just changed
    // in mid-stroke.
    Player_actor_SetupItem_Base1(player, player->body_anime_index, &part_anime, &part_table, -5.0f);
    // Not every stage has a sound: going from 0x223D to 0x223E plays one, from 0x223E to 0x223F
    // plays none.
    if (next == 0x223E) Player_actor_sound_axe_broken1(player);
    else if (next == 0x2241) Player_actor_sound_axe_broken2(player);
    else if (next == 0) Player_actor_sound_axe_broken3(player);
}

// What the swing does at the frames of its animation.
void swing_steps(Player_actor* player, Game_play* play, bool from_break) {
    Player_actor_SetEffectStart_axe_common(player, play);
    if (passing(player, kHitFrame)) {
        hit_effect(player, play, 0);
        cut_tree(player, play, from_break);
    }
    if (passing(player, 10.0f)) Player_actor_sound_AXE_FURI(player);
    if (passing(player, kHitFrame)) {
        Player_actor_sound_AXE_CUT(player, &data(player).req.target_pos);
        change_axe(player);
    }
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
}

// Decides what the struck thing does, and the first match ends the search. An actor that is
// neither ball nor snowman and is not handled as an NPC falls through to the item on the ground.
void reactions(Player_actor* player, Game_play* play) {
    const Player_request_axe& r = data(player).req;
    if (Actor* hit = r.struck_actor) {
        if (hit->id == aBALL_PROFILE_ID) {
            reinterpret_cast<Ball_actor*>(hit)->flags |= aBALL_FLAG_AXE;
            return;
        }
        if (hit->id == aSMAN_PROFILE_ID) {
            reinterpret_cast<Snowman_actor*>(hit)->flags |= aSMAN_FLAG_BREAK;
            return;
        }
        if (Player_actor_CheckAndSet_UZAI_forNpc(hit, 0)) return;
    }
    if (r.item_no >= 106 && r.item_no <= 111 && Player_actor_Search_STONE_TC(player, &r.target_pos)) return;
    const Private_info* priv = common_data.now_private;
    // These items stay on the field; just the effect plays, with its variant taken from the item,
    // so 131 passes 136.
    if (priv != nullptr && priv->reset_count > 1 && r.item_no >= 131 && r.item_no <= 135) {
        Player_actor_make_effect(play, 127, r.target_pos, player->actor.shape_info.rot.y, 0,
                                 static_cast<s16>(r.item_no + 5));
        if (common_data.time.season == 3) {
            // The height is looked up once at the target, and the five scattered effects share it.
            const f32 y = mCoBG_GetBgY_OnlyCenter_FromWpos(r.target_pos, -32.0f);
            for (s32 i = 0; i < 5; i++) {
                const xyz_t at = {r.target_pos.x + fqrand2() * 30.0f, y, r.target_pos.z + fqrand2() * 30.0f};
                Player_actor_make_effect(play, 52, at, player->actor.shape_info.rot.y,
                                         static_cast<s16>(Player_actor_Get_ground_attribute(player)), 1);
            }
        }
        return;
    }
    // The item is replaced by the one five higher, so 136 becomes 141. The results, 141 to 145,
    // are outside the ranges of Player_actor_is_hard_object, so a later stroke no longer finds a
    // hard object there.
    if (r.item_no >= 136 && r.item_no <= 140) {
        mFI_SetFG_common(static_cast<u16>(r.item_no + 5), r.target_pos, 1);
        Player_actor_make_effect(play, 127, r.target_pos, 0, 1, 0);
    }
}

void reflect_steps(Player_actor* player, Game_play* play) {
    const Player_request_axe& r = data(player).req;
    // Must come before the recoil below: hit_effect places itself by the travel direction, which
    // is about to be reversed.
    if (passing(player, kHitFrame)) hit_effect(player, play, 2);
    Player_actor_SetEffectStart_axe_common(player, play);
    if (passing(player, 10.0f)) Player_actor_sound_AXE_FURI(player);
    if (!passing(player, kHitFrame)) {
        Player_actor_Set_FootMark_Base1(player, play, 0, 0);
        return;
    }
    // The recoil: the travel direction is turned by half a circle while the body keeps facing the
    // target, so the player slides backwards.
    player->actor.speed = 4.8f;
    player->actor.world.angle.y = static_cast<s16>(player->actor.shape_info.rot.y - 0x8000);
    reactions(player, play);
    if (r.struck_actor != nullptr) {
        Player_actor_set_viblation_Axe_soft();
        // An actor with id 27 still gives the soft vibration but not the ball sound.
        if (r.struck_actor->id != 27) Player_actor_sound_axe_ball_hit(player);
    } else {
        Player_actor_sound_AXE_HIT(player, &r.target_pos);
        Player_actor_set_viblation_Axe_hard();
    }
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    change_axe(player);
    auto* insects = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    s32 ux, uz;
    // Insects are told of the blow only if their clip is loaded, offers the function, and the
    // target lies on a numbered unit.
    if (insects != nullptr && insects->set_pl_act_tim != nullptr && mFI_Wpos2UtNum(&ux, &uz, r.target_pos)) {
        insects->set_pl_act_tim(1, ux, uz);
    }
}

// Shared by the axe actions after their frame steps and before the next action is chosen.
void common_tail(Player_actor* player, Game_play* play) {
    Player_actor_recover_lean_angle(player);
    Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
    Player_actor_Item_main(player, play);
}

}  // namespace

// The end of a tool stroke (axe or shovel): Wait at the end, the priority
// settles at the given frame, and half a frame later the next stroke (through
// the tool's own check) or a walk may follow.
void Player_actor_tool_stroke_transitions(Player_actor* player, Game_play* play, s32 end, f32 settle_frame,
                                          s32 (*next_stroke)(Player_actor*, Game_play*, s32)) {
    // Settling comes before the request for Wait, which is filed with the low priority of 1. The
    // callback next_stroke is called unchecked and must not be null.
    if (end) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
        return;
    }
    if (passing(player, settle_frame)) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_Set_status_for_bee(player, 1);
        // Returning here keeps a new stroke from starting on the settling frame itself.
        return;
    }
    // A cutting swing settles at 16.5 and so can be followed from 17.0; an air swing settles at
    // 35.5 and waits until 36.0.
    if (body(player).current < settle_frame + 0.5f) return;
    // A new stroke is tried before walking, so pressing the button while the stick is tilted gives
    // the stroke.
    if (next_stroke(player, play, 4)) return;
    if (Player_actor_GetController_move_percentX() != 0.0f || Player_actor_GetController_move_percentY() != 0.0f) {
        Player_actor_request_main_walk_all(play, nullptr, -5.0f, 0, 1);
    }
}

// ---- requests ------------------------------------------------------------------------------
s32 Player_actor_request_main_swing_axe_all(Game_play* play, const xyz_t* pos, u16 item, u16 axe, s32 ux, s32 uz,
                                            s32 priority) {
    // Value initialisation leaves the fields not set here at zero, so this request carries no
    // struck actor.
    Player_request_axe r{};
    r.target_pos = *pos;
    r.item_no = item;
    r.axe_item_no = axe;
    r.ut_x = ux;
    r.ut_z = uz;
    return request_axe(play, 38, r, priority);
}
s32 Player_actor_request_main_air_axe_all(Game_play* play, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // The axe asked for is the one already in the hand, and no wear is worked out for an air
    // swing.
    Player_request_axe r{};
    r.target_pos = player->actor.world.position;
    r.axe_item_no = Player_actor_Get_ItemNoSubmenu();
    return request_axe(play, 39, r, priority);
}
s32 Player_actor_request_main_reflect_axe_all(Game_play* play, const xyz_t* pos, u16 item, u16 axe, Actor* struck,
                                              s32 priority) {
    Player_request_axe r{};
    r.target_pos = *pos;
    r.item_no = item;
    r.axe_item_no = axe;
    r.struck_actor = struck;
    return request_axe(play, 40, r, priority);
}
s32 Player_actor_request_main_broken_axe_type_swing(Game_play* play, const xyz_t* pos, u16 item, s32 ux, s32 uz,
                                                    s32 priority) {
    // axe_item_no stays 0, which makes change_axe empty the hand at contact. Both breaking
    // requests use index 41, and break_type tells the action whether it cuts or bounces.
    Player_request_axe r{};
    r.target_pos = *pos;
    r.item_no = item;
    r.ut_x = ux;
    r.ut_z = uz;
    r.break_type = 0;
    return request_axe(play, 41, r, priority);
}
s32 Player_actor_request_main_broken_axe_type_reflect(Game_play* play, const xyz_t* pos, u16 item, Actor* struck,
                                                      s32 priority) {
    Player_request_axe r{};
    r.target_pos = *pos;
    r.item_no = item;
    r.struck_actor = struck;
    r.break_type = 1;
    return request_axe(play, 41, r, priority);
}

// ---- Swing_axe -----------------------------------------------------------------------------
void Player_actor_setup_main_Swing_axe(Player_actor* player, Game_play* play) { setup_stroke(player, play, 31); }

// Movement comes first, then the animation, its frame steps, the bee countdown and the common
// tail; the next action is chosen last.
void Player_actor_main_Swing_axe(Player_actor* player, Game_play* play) {
    Player_main_axe& d = data(player);
    face_target(player, true);
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (body(player).current != before) swing_steps(player, play, false);
    // swing_steps sets the timer to 5 at contact and this block runs in the same call, so a bee
    // gets up to five tries, at 5, 4, 3, 2 and 1. The first success stores its angle and ends the
    // countdown.
    if (d.bee_timer > 0) {
        if (Player_actor_Check_BirthBee_common(player, d.req.item_no, d.req.ut_x, d.req.ut_z, &d.bee_angle)) {
            d.bee_timer = 0;
            d.bee_birth = 1;
        } else {
            d.bee_timer--;
        }
    }
    common_tail(player, play);
    // Once a bee is out, the usual follow-ups are held back. From frame 17 the shock is requested
    // on each call until another action takes over or the animation ends.
    if (!end && d.bee_birth) {
        if (body(player).current >= 17.0f) {
            Player_actor_request_main_shock_all(play, d.bee_angle, 1, 1, 21, 60.0f);
        }
        return;
    }
    Player_actor_tool_stroke_transitions(player, play, end, 16.5f, Player_actor_CheckAndRequest_main_axe_all);
}

// ---- Air_axe -------------------------------------------------------------------------------
void Player_actor_setup_main_Air_axe(Player_actor* player, Game_play* play) { setup_stroke(player, play, 61); }

// With no target there is no turning, no contact step and no change of axe; just the swing sound,
// the effect and the footmarks.
void Player_actor_main_Air_axe(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (body(player).current != before) {
        Player_actor_SetEffectStart_axe_common(player, play);
        if (passing(player, 10.0f)) Player_actor_sound_AXE_FURI(player);
        Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    }
    common_tail(player, play);
    Player_actor_tool_stroke_transitions(player, play, end, 35.5f, Player_actor_CheckAndRequest_main_axe_all);
}

// ---- Reflect_axe ---------------------------------------------------------------------------
void Player_actor_setup_main_Reflect_axe(Player_actor* player, Game_play* play) { setup_stroke(player, play, 60); }

void Player_actor_main_Reflect_axe(Player_actor* player, Game_play* play) {
    // After contact the travel direction must no longer follow the body, or the reversed direction
    // set by reflect_steps would be lost and the recoil with it.
    face_target(player, body(player).current < kHitFrame);
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (body(player).current != before) reflect_steps(player, play);
    common_tail(player, play);
    Player_actor_tool_stroke_transitions(player, play, end, 30.5f, Player_actor_CheckAndRequest_main_axe_all);
}

// Stops the recoil and lines travel up with the body again, so the next action does not inherit
// the backward motion.
void Player_actor_settle_main_Reflect_axe(Player_actor* player, Game_play*) {
    player->actor.speed = 0.0f;
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

// ---- Broken_axe ----------------------------------------------------------------------------
void Player_actor_Broken_axe_demo_ct(Actor*) {
    static const u8 kColour[4] = {225, 165, 255, 255};
    mDemo_Set_msg_num(12391);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(5);
    mDemo_Set_ListenAble();
    mDemo_Set_talk_window_color(kColour);
    // The same pair of numbers is passed on deletion in Player_actor_settle_main_Broken_axe, so
    // the two calls must be changed together.
    mBGMPsComp_make_ps_demo(125, 360);
}

void Player_actor_setup_main_Broken_axe(Player_actor* player, Game_play* play) {
    setup_stroke(player, play, 141);
    // Guarantees that change_axe empties the hand, whatever the request carried.
    data(player).req.axe_item_no = 0;
}

// Two things run side by side: the animation goes from 141 to 142, while msg_state steps from the
// delay through the message to Wait.
void Player_actor_main_Broken_axe(Player_actor* player, Game_play* play) {
    Player_main_axe& d = data(player);
    // Read before the animation advances, so the call in which 141 ends still counts as breaking.
    // Once 142 runs, the frame steps and the restart below are skipped.
    const bool breaking = player->body_anime_index == 141;
    if (breaking && body(player).current < kHitFrame) face_target(player, true);
    else face_front(player);
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (breaking && body(player).current != before) {
        if (passing(player, kHitFrame)) axe_effect(player, play, player->actor.world.position, 3);
        // reflect_steps brings its own recoil, so just the swing branch has to set one here. That
        // branch passes true to keep bees out of a breaking stroke.
        if (d.req.break_type == 1) {
            reflect_steps(player, play);
        } else {
            if (passing(player, kHitFrame)) {
                player->actor.speed = 4.8f;
                player->actor.world.angle.y = static_cast<s16>(player->actor.shape_info.rot.y - 0x8000);
            }
            swing_steps(player, play, true);
        }
    }
    if (breaking && end) {
        Player_actor_InitAnimation_Base1(player, play, 142, 142, 1.0f, 1.0f, 0.5f, 0.0f, 0);
    }
    common_tail(player, play);
    switch (d.msg_state) {
    case 0:
        // Counts calls, not animation frames: the 80th call moves on to state 1, and the message
        // is first asked for on the call after it.
        d.msg_timer += 1.0f;
        if (d.msg_timer >= 80.0f) d.msg_state = 1;
        break;
    case 1:
        // The request is repeated until the demo check answers for this player, so a refused
        // request just delays the message.
        if (mDemo_Check(9, &player->actor)) d.msg_state = 2;
        else mDemo_Request(9, &player->actor, Player_actor_Broken_axe_demo_ct);
        break;
    case 2:
        // Waits here until the demo is no longer active for this player.
        if (!mDemo_Check(9, &player->actor)) d.msg_state = 3;
        break;
    default:
        // The usual stroke transitions are not used in this action, so no new stroke or walk is
        // requested from here before the message is over.
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
        break;
    }
}

// Clean-up when the action is left: it clears the speed and takes back the music set up for the
// message.
void Player_actor_settle_main_Broken_axe(Player_actor* player, Game_play*) {
    player->actor.speed = 0.0f;
    mBGMPsComp_delete_ps_demo(125, 360);
}
