// The shovel: digging a hole or digging out a stump, filling a hole, the
// blade bouncing off something hard, a swing through air, and digging up a
// buried item, putting it away or burying an item in a hole.
#include "m_player.h"
#include "m_player_lib.h"

#include "actor/field_actors/ac_ball.h"
#include "actor/field_actors/ac_snowman.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "camera_events/m_demo.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_math3d.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "services/m_lib.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"

#include <cmath>
#include <cstring>
#include "player_records/m_private_types.h"

// Runs the player's shovel actions as separate states, from a request through setup to per-frame
// work. A request function packs position, item and options into one record and asks for a state
// index. That state's setup copies the record into the scoop data and starts an animation. Its
// main function then steps the animation, fires effects, sounds and field changes at fixed frames,
// and requests what comes next. Digging up an item chains on to putting it away or to closing the
// hole. Setup clears the scoop data, so whatever must survive a change of state has to travel in
// the request.
s32 mFI_Wpos2DepositON(xyz_t pos);
void Player_actor_sound_GASAGOSO(Player_actor* player);
void Player_actor_sound_scoop1(Player_actor* player);
void Player_actor_sound_scoop_umeru(Player_actor* player);
void Player_actor_sound_scoop_hit(Player_actor* player);
void Player_actor_sound_scoop_shigemi(Player_actor* player);
void Player_actor_sound_kirikabu_scoop(Player_actor* player);
void Player_actor_sound_kirikabu_out(Player_actor* player);
void Player_actor_sound_ITEM_HORIDASHI(Player_actor* player);
void Player_actor_sound_karaburi(Player_actor* player);
void Player_actor_sound_scoop_tree_hit(Player_actor* player);
void Player_actor_sound_scoop_item_hit(Player_actor* player);
void Player_actor_sound_SE_HitScoopShell(Player_actor* player);

namespace {

// Animation indices, not state indices: they are compared with body_anime_index, while the states
// themselves are requested as 59 to 65.
constexpr s32 kGetScoop = 86;
constexpr s32 kPutinScoop = 89;

Player_main_scoop& data(Player_actor* player) { return player->main_data.scoop; }
const cKF_FrameControl& body(const Player_actor* player) { return player->body_skeleton.frame_ctrl; }
bool passing(const Player_actor* player, f32 frame) {
    return Player_actor_Check_AnimationFrame(&player->body_skeleton.frame_ctrl, frame) != 0;
}
// The exact float comparison is intended: it asks only whether the last step changed the frame.
// Once the animation holds on its last frame the answer is no, so frame events guarded by it
// cannot repeat there.
bool frame_moved(const Player_actor* player, f32 before) { return body(player).current != before; }

// Returns 0 before touching the request data when the priority check refuses, so a request that is
// already waiting is not overwritten by a refused one.
s32 request_scoop(Game_play* play, s32 index, const Player_request_scoop& r, s32 priority) {
    if (!Player_actor_check_request_main_able(play, index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    // Clears the whole request data, not just the scoop part, so nothing left by an earlier kind
    // of request remains around the new record.
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    player->request.data.scoop = r;
    Player_actor_request_main_index(play, index, priority);
    return 1;
}

// Every setup here calls this before using the scoop data. The reset puts timers, message state,
// got, keep and opened back to zero, then the request is copied in; a field set before this call
// would be lost.
void start(Player_actor* player, Game_play* play, s32 anime, f32 morph) {
    const Player_request_scoop r = player->request.data.scoop;
    player->main_data.scoop = {};
    data(player).req = r;
    s32 part_anime = anime, part_table = 0;
    Player_actor_SetupItem_Base1(player, anime, &part_anime, &part_table, morph);
    Player_actor_InitAnimation_Base2(player, play, anime, part_anime, 1.0f, 1.0f, 0.5f, morph, cKF_FRAMECONTROL_STOP,
                                     part_table);
}

bool is_stump(u16 item) { return mNT_ItIsStump(item) != 0; }
bool is_tree(u16 item) { return Player_actor_is_cuttable_tree(item) != 0; }
// Both ends are included: 0x1000 and 0x3FFF pass, while 0x0FFF and 0x4000 do not.
bool of_kinds_1_to_3(u16 item) { return item >= 0x1000 && item <= 0x3FFF; }

// Eases the facing toward the target and brakes any remaining movement. With move_follows false
// the movement direction is left alone, which lets Reflect_scoop slide backward while still facing
// what it hit.
void dig_turn(Player_actor* player, bool move_follows) {
    Actor& a = player->actor;
    const xyz_t& t = data(player).req.target_pos;
    // With the target exactly at the player's own x and z there is no direction to turn to, so the
    // current facing is kept.
    if (t.x != a.world.position.x || t.z != a.world.position.z) {
        add_calc_short_angle2(&a.shape_info.rot.y, atans_table(t.z - a.world.position.z, t.x - a.world.position.x),
                              0.292893f, 2500, 50);
    }
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    if (move_follows) a.world.angle.y = a.shape_info.rot.y;
}

// Leans toward the target until the frame given, then straightens up.
void lean(Player_actor* player, f32 limit) {
    Actor& a = player->actor;
    const xyz_t& t = data(player).req.target_pos;
    s16 target = 0;
    // The target angle stays 0 past the limit or with no horizontal distance, so the same easing
    // call below both leans the player and straightens them again.
    if (body(player).current < limit && (t.x != a.world.position.x || t.z != a.world.position.z)) {
        const f32 dx = t.x - a.world.position.x, dz = t.z - a.world.position.z;
        // Pitch comes from horizontal distance and height drop. A target 40 away and 40 below
        // gives 45 degrees, 0x2000; one at the player's own height gives 0, and a higher one gives
        // a negative angle.
        target = atans_table(std::sqrt(dx * dx + dz * dz), a.world.position.y - t.y);
    }
    add_calc_short_angle2(&a.shape_info.rot.x, target, 0.292893f, 273, 0);
}

// Passes the ground attribute under the point along with the effect. The last argument tells uses
// of one kind apart: for kind 82, digging sends 0 to 2 and filling sends 3 to 5.
void scoop_effect(Player_actor* player, Game_play* play, s32 kind, const xyz_t& at, s16 arg1) {
    Player_actor_make_effect(play, kind, at, player->actor.shape_info.rot.y,
                             static_cast<s16>(mCoBG_Wpos2Attribute(at)), arg1);
}

void tell_insects(s32 action, const xyz_t& at) {
    auto* insects = static_cast<Insect_clip*>(CLIP(CLIP_INSECT));
    s32 ux, uz;
    // The order of the tests matters: the clip and its function are checked before use, and ux and
    // uz are read only after the position has converted to a unit.
    if (insects != nullptr && insects->set_pl_act_tim != nullptr && mFI_Wpos2UtNum(&ux, &uz, at)) {
        insects->set_pl_act_tim(action, ux, uz);
    }
}

// The dig's effects, hole and sounds; Get_scoop shares them.
void dig_steps(Player_actor* player, Game_play* play) {
    Player_main_scoop& d = data(player);
    const xyz_t& t = d.req.target_pos;
    const s32 anime = player->body_anime_index;
    const bool stump = anime == 88;
    const bool get = anime == kGetScoop;
    // The stump animation reaches the shared steps 20 frames later: the hole step moves from frame
    // 20 to 40, and the scoop-out sound from 15 to 35.
    const f32 s = stump ? 20.0f : 0.0f;
    if (stump) {
        if (passing(player, 42.0f)) scoop_effect(player, play, 83, t, get ? 3 : 0);
    } else {
        if (passing(player, 14.0f)) scoop_effect(player, play, 82, t, 0);
        if (passing(player, 15.0f)) scoop_effect(player, play, 82, t, 1);
        if (passing(player, 16.0f)) scoop_effect(player, play, 82, t, 2);
        if (passing(player, 22.0f)) scoop_effect(player, play, 83, t, get ? 3 : 0);
    }
    bIT_clip* clip = bIT_get_clip();
    if (passing(player, 20.0f + s) && clip != nullptr) {
        // Get_scoop has already called dig_hole_effect_entry in its setup, so only the ground
        // decal is added here. Calling the entry again would dig the same hole twice.
        if (get) {
            mCoBG_RegistDecalCircle(&t, 12, 0.0f, 19.0f);
        } else if (clip->dig_hole_effect_entry != nullptr && clip->dig_hole_effect_entry(d.req.item_no, t, 12, 0)) {
            mCoBG_RegistDecalCircle(&t, 12, 0.0f, 19.0f);
            // Items 0 and 92 still get their hole, but nothing is sent flying out of it.
            if (d.req.item_no != 0 && d.req.item_no != 92 && clip->fly_entry != nullptr) {
                clip->fly_entry(d.req.item_no, t, player->actor.shape_info.rot.y);
            }
        }
    }
    if (passing(player, 15.0f + s)) {
        if (stump) {
            Player_actor_sound_kirikabu_out(player);
        } else {
            Player_actor_sound_scoop1(player);
            Player_actor_set_viblation_Dig_scoop();
        }
    }
    // A stump has two sounds: this one at frame 15 as the blade goes in, then the other at frame
    // 35 from the shifted step above.
    if (stump && passing(player, 15.0f)) {
        Player_actor_sound_kirikabu_scoop(player);
        Player_actor_set_viblation_Dig_scoop_stump();
    }
    // Frame 21 is also where Get_scoop starts growing the dug item from scale 0, so sound and item
    // appear together.
    if (get && passing(player, 21.0f)) Player_actor_sound_ITEM_HORIDASHI(player);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    if (passing(player, 14.0f)) tell_insects(3, t);
}

// The fill's hole, effects and sounds, shifted by 7 for Putin_scoop.
void fill_steps(Player_actor* player, Game_play* play, bool bury_hole) {
    const xyz_t& t = data(player).req.target_pos;
    // For example, the filling sound plays at frame 11 in Fill_scoop and 18 in Putin_scoop, and
    // the last effect at 40 and 47. Limits in Putin_scoop's main function are shifted by the same
    // 7.
    const f32 f = player->body_anime_index == kPutinScoop ? 7.0f : 0.0f;
    bIT_clip* clip = bIT_get_clip();
    // Putin_scoop passes bury_hole as false because its hole is dealt with elsewhere: by
    // player_drop_entry in its setup, or by Get_scoop's settle step when a declined item goes
    // back.
    if (bury_hole && passing(player, 18.0f + f) && clip != nullptr && clip->bury_hole_effect_entry != nullptr) {
        clip->bury_hole_effect_entry(0, t, 46);
    }
    if (passing(player, 13.0f + f)) scoop_effect(player, play, 82, t, 3);
    if (passing(player, 19.0f + f)) scoop_effect(player, play, 82, t, 4);
    if (passing(player, 25.0f + f)) scoop_effect(player, play, 82, t, 5);
    if (passing(player, 40.0f + f)) scoop_effect(player, play, 83, t, 2);
    if (passing(player, 11.0f + f)) {
        Player_actor_sound_scoop_umeru(player);
        Player_actor_set_viblation_Fill_scoop();
    }
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
}

// Shared closing work of every main function here, run after the animation has been stepped. With
// blink false the face follows the animation's texture pattern; Get_scoop switches to the normal
// eyes once its animation has ended.
void tail(Player_actor* player, Game_play* play, bool blink) {
    if (blink) Player_actor_set_eye_pattern_normal(player);
    else Player_actor_set_tex_anime_pattern(player);
    Player_actor_Excute_Corect_forStand(player, play);
    Player_actor_BGcheck_common_type1(player);
}

}  // namespace

// ---- requests ------------------------------------------------------------------------------
s32 Player_actor_request_main_dig_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 priority) {
    // Value initialisation zeroes the fields a request does not set. The later code relies on it:
    // a null struck_actor means no actor was hit, and a zero keep or golden_demo selects the
    // ordinary ending.
    Player_request_scoop r{};
    r.target_pos = *pos;
    r.item_no = item;
    return request_scoop(play, 59, r, priority);
}
s32 Player_actor_request_main_fill_scoop_all(Game_play* play, const xyz_t* pos, s32 priority) {
    Player_request_scoop r{};
    r.target_pos = *pos;
    return request_scoop(play, 60, r, priority);
}
s32 Player_actor_request_main_reflect_scoop_all(Game_play* play, const xyz_t* pos, u16 item, Actor* struck,
                                                s32 priority) {
    Player_request_scoop r{};
    r.target_pos = *pos;
    r.item_no = item;
    r.struck_actor = struck;
    return request_scoop(play, 61, r, priority);
}
s32 Player_actor_request_main_air_scoop_all(Game_play* play, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    Player_request_scoop r{};
    // A swing through air has no target, so the player's own position stands in for one.
    r.target_pos = player->actor.world.position;
    return request_scoop(play, 62, r, priority);
}
s32 Player_actor_request_main_get_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 priority) {
    Player_request_scoop r{};
    r.target_pos = *pos;
    r.item_no = item;
    return request_scoop(play, 63, r, priority);
}
s32 Player_actor_request_main_putaway_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 keep,
                                                s32 priority) {
    Player_request_scoop r{};
    r.target_pos = *pos;
    r.item_no = item;
    // A nonzero keep makes Putaway_scoop open the submenu with the item instead of going straight
    // back to waiting.
    r.keep = keep;
    return request_scoop(play, 64, r, priority);
}
s32 Player_actor_request_main_putin_scoop_all(Game_play* play, const xyz_t* pos, u16 item, s32 golden_demo,
                                              s32 priority) {
    Player_request_scoop r{};
    r.target_pos = *pos;
    r.item_no = item;
    // A nonzero golden_demo makes Putin_scoop finish with the golden-item demo rather than the
    // usual stroke transitions.
    r.golden_demo = golden_demo;
    return request_scoop(play, 65, r, priority);
}

// The inventory's order: the hole's position, the item and the golden-demo value.
void Player_actor_request_main_putin_scoop_from_submenu(Player_actor*, Game_play* play) {
    const Player_change_data* d = mPlib_Get_change_data_from_submenu_p();
    xyz_t pos;
    u16 item = 0;
    s32 value = 0;
    // The parameter block is read by byte offset: x, y and z at 0, 4 and 8, the 16-bit item at 12,
    // and the value at 16, with bytes 14 and 15 skipped. Whoever fills the block must keep this
    // layout. Copying bytes avoids any alignment demand on it.
    std::memcpy(&pos.x, d->param, sizeof(f32));
    std::memcpy(&pos.y, d->param + 4, sizeof(f32));
    std::memcpy(&pos.z, d->param + 8, sizeof(f32));
    std::memcpy(&item, d->param + 12, sizeof(item));
    std::memcpy(&value, d->param + 16, sizeof(value));
    Player_actor_request_main_putin_scoop_all(play, &pos, item, value, 31);
}

// ---- Dig_scoop -----------------------------------------------------------------------------
void Player_actor_setup_main_Dig_scoop(Player_actor* player, Game_play* play) {
    // The item is read from the request because the scoop data is not filled until start runs. The
    // animation chosen here later decides the stump timing in dig_steps and the main function.
    start(player, play, is_stump(player->request.data.scoop.item_no) ? 88 : 78, -5.0f);
    Player_actor_setup_main_Base(player, play);
    mISL_SetNowPlayerAction(1);
}

void Player_actor_main_Dig_scoop(Player_actor* player, Game_play* play) {
    dig_turn(player, true);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    // The steps run only if this call moved the animation, and after it has moved, so they test
    // the new frame.
    if (frame_moved(player, before)) dig_steps(player, play);
    tail(player, play, false);
    lean(player, 21.0f);
    Player_actor_Item_main(player, play);
    // The transition limit moves with the stump timing: 34.5 for an ordinary dig, 54.5 for a
    // stump.
    const f32 s = player->body_anime_index == 88 ? 20.0f : 0.0f;
    Player_actor_tool_stroke_transitions(player, play, end, 34.5f + s, Player_actor_CheckAndRequest_main_scoop_all);
}

// ---- Fill_scoop ----------------------------------------------------------------------------
void Player_actor_setup_main_Fill_scoop(Player_actor* player, Game_play* play) {
    start(player, play, 79, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Fill_scoop(Player_actor* player, Game_play* play) {
    dig_turn(player, true);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    // True makes this state close the hole itself, at frame 18.
    if (frame_moved(player, before)) fill_steps(player, play, true);
    lean(player, 42.0f);
    tail(player, play, true);
    Player_actor_Item_main(player, play);
    Player_actor_tool_stroke_transitions(player, play, end, 44.5f, Player_actor_CheckAndRequest_main_scoop_all);
}

// ---- Reflect_scoop ---------------------------------------------------------------------------
namespace {
void reflect_hit(Player_actor* player, Game_play* play) {
    const Player_request_scoop& r = data(player).req;
    const xyz_t& t = r.target_pos;
    // Holds the argument for the spray effect at the end; -1 means no branch has chosen one yet.
    s32 a = -1;
    if (is_tree(r.item_no)) {
        s32 ux, uz;
        if (mFI_Wpos2UtNum(&ux, &uz, t)) Player_actor_Set_EffectBgTree(play, r.item_no, 3, ux, uz);
        a = 7;
    } else if (r.item_no >= 106 && r.item_no <= 111) {
        Player_actor_Search_STONE_TC(player, &t);
        if (a < 0) a = 7;
    } else if (common_data.now_private != nullptr && common_data.now_private->reset_count > 1 &&
               r.item_no >= 131 && r.item_no <= 135) {
        // The effect receives the item number plus 5, so 131 is passed as 136 and 135 as 140. The
        // field itself is not changed in this branch.
        Player_actor_make_effect(play, 127, t, player->actor.shape_info.rot.y, 0, static_cast<s16>(r.item_no + 5));
        if (common_data.time.season == 3) {
            const f32 y = mCoBG_GetBgY_OnlyCenter_FromWpos(t, -33.0f);
            for (s32 i = 0; i < 5; i++) {
                Player_actor_make_effect(play, 52, {t.x + fqrand2() * 30.0f, y, t.z + fqrand2() * 30.0f}, 0, 0, 1);
            }
        }
        if (a < 0) a = 7;
    } else if (r.item_no >= 136 && r.item_no <= 140) {
        // Here the item in the field really is replaced by the one 5 higher: 136 becomes 141 and
        // 140 becomes 145. A second hit therefore no longer falls in this range.
        mFI_SetFG_common(static_cast<u16>(r.item_no + 5), t, 1);
        if (a < 0) a = 7;
        Player_actor_make_effect(play, 127, t, player->actor.shape_info.rot.y, 1, 0);
    }
    if (Actor* hit = r.struck_actor) {
        // The profile id must be checked before the cast, since struck_actor can be any kind of
        // actor. Only a flag is set here; the ball or snowman is not changed otherwise.
        if (hit->id == aBALL_PROFILE_ID) reinterpret_cast<Ball_actor*>(hit)->flags |= aBALL_FLAG_SHOVEL;
        else if (hit->id == aSMAN_PROFILE_ID) reinterpret_cast<Snowman_actor*>(hit)->flags |= aSMAN_FLAG_BREAK;
    }
    const Actor& me = player->actor;
    const f32 s = sin_s(me.shape_info.rot.y), c = cos_s(me.shape_info.rot.y);
    // Turns a local offset of 2 sideways and 37 ahead by the player's facing. At angle 0 the spray
    // is at x + 2, z + 37; after a quarter turn it is at x + 37, z - 2.
    const xyz_t spray = {me.world.position.x + 2.0f * c + 37.0f * s, me.world.position.y,
                         me.world.position.z + 37.0f * c - 2.0f * s};
    // An undecided hit takes the ground attribute at the spray point. Items from 0x1000 to 0x3FFF
    // keep -1, so the next line gives them no spray.
    if (a < 0 && !of_kinds_1_to_3(r.item_no)) a = static_cast<s32>(mCoBG_Wpos2Attribute(spray));
    if (a >= 0) Player_actor_make_effect(play, 83, spray, me.shape_info.rot.y, static_cast<s16>(a), 1);
}

void reflect_sound(Player_actor* player) {
    const Player_request_scoop& r = data(player).req;
    // The order of these tests sets the priority: a struck actor wins over the ground attribute,
    // which wins over the item, with the wood check and the plain hit last. Each path gives
    // exactly one vibration.
    if (r.struck_actor != nullptr) {
        Player_actor_set_viblation_Reflect_scoop_soft();
        // An actor with id 27 gets the soft vibration but no hit sound from here.
        if (r.struck_actor->id != 27) Player_actor_sound_scoop_item_hit(player);
    } else if (mCoBG_Wpos2Attribute(r.target_pos) == 9) {
        Player_actor_sound_scoop_shigemi(player);
        Player_actor_set_viblation_Reflect_scoop_soft();
    } else if (is_tree(r.item_no) || r.item_no == 0xF115) {
        Player_actor_sound_scoop_tree_hit(player);
        Player_actor_set_viblation_Reflect_scoop_hard();
    } else if (of_kinds_1_to_3(r.item_no)) {
        // This narrow range lies inside the wider item range, so it has to be tested within that
        // branch to get its own sound.
        if (r.item_no >= 0x2514 && r.item_no <= 0x251B) Player_actor_sound_SE_HitScoopShell(player);
        else Player_actor_sound_scoop_item_hit(player);
        Player_actor_set_viblation_Reflect_scoop_soft();
    } else if (mCoBG_WoodSoundEffect(&r.target_pos)) {
        Player_actor_sound_scoop_tree_hit(player);
        Player_actor_set_viblation_Reflect_scoop_hard();
    } else {
        Player_actor_sound_scoop_hit(player);
        Player_actor_set_viblation_Reflect_scoop_hard();
    }
}
}  // namespace

void Player_actor_setup_main_Reflect_scoop(Player_actor* player, Game_play* play) {
    start(player, play, 80, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Reflect_scoop(Player_actor* player, Game_play* play) {
    // Uses the frame from before this call's animation step. Up to the hit, movement follows the
    // facing; afterwards it must not, or the backward direction set at frame 13 would be
    // overwritten on the next call.
    dig_turn(player, body(player).current < 13.0f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (frame_moved(player, before) && passing(player, 13.0f)) {
        reflect_hit(player, play);
        player->actor.speed = 4.8f;
        // Subtracting 0x8000 is half a turn, so the speed above pushes the player backward. The
        // cast wraps the result: a facing of -0x6000 becomes 0x2000. Braking in dig_turn then
        // slows the slide on later calls.
        player->actor.world.angle.y = static_cast<s16>(player->actor.shape_info.rot.y - 0x8000);
        Player_actor_CheckAndSet_UZAI_forNpc(data(player).req.struck_actor, 0);
        reflect_sound(player);
        tell_insects(2, data(player).req.target_pos);
    }
    if (frame_moved(player, before)) Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    Player_actor_recover_lean_angle(player);
    tail(player, play, false);
    Player_actor_Item_main(player, play);
    Player_actor_tool_stroke_transitions(player, play, end, 29.5f, Player_actor_CheckAndRequest_main_scoop_all);
}

// Ends the recoil by stopping the player and pointing movement forward again, so the next state
// does not inherit a backward slide.
void Player_actor_settle_main_Reflect_scoop(Player_actor* player, Game_play*) {
    player->actor.speed = 0.0f;
    player->actor.world.angle.y = player->actor.shape_info.rot.y;
}

// ---- Air_scoop -------------------------------------------------------------------------------
void Player_actor_setup_main_Air_scoop(Player_actor* player, Game_play* play) {
    start(player, play, 85, -5.0f);
    Player_actor_setup_main_Base(player, play);
}

// Does not turn or lean, as there is nothing to face. It plays to the end and then waits, without
// the stroke transitions that let the other swings lead into another scoop.
void Player_actor_main_Air_scoop(Player_actor* player, Game_play* play) {
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (frame_moved(player, before)) {
        if (passing(player, 13.0f)) Player_actor_sound_karaburi(player);
        Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    }
    tail(player, play, false);
    Player_actor_Item_main(player, play);
    if (end) {
        // The priority is settled before the wait is requested at priority 1; Putaway_scoop and
        // Putin_scoop keep the same order at their ends.
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

// ---- Get_scoop ------------------------------------------------------------------------------
void Player_actor_Get_scoop_demo_ct(Actor* actor) {
    Player_actor* player = reinterpret_cast<Player_actor*>(actor);
    const u16 item = player->main_data.scoop.req.item_no;
    u8 name[10];
    mIN_copy_name_str(name, item);
    Msg_window* w = mMsg_Get_base_window_p();
    mMsg_Set_item_str_art(w, 0, name, mMsg_Get_Length_String(name, sizeof(name)), mIN_get_item_article(item));
    mDemo_Set_msg_num(6063);
    mDemo_Set_talk_display_name(0);
    mDemo_Set_camera(5);
    mDemo_Set_ListenAble();
    // Holds the message until Get_scoop's main function unlocks it, which happens only after the
    // digging animation has ended.
    mMsg_Set_LockContinue(w);
    static const u8 kColour[4] = {185, 245, 80, 255};
    mDemo_Set_talk_window_color(kColour);
    // Clears any earlier answer; otherwise the main function could take an old choice as the reply
    // about this item.
    mChoice_Clear_ChoseNum(mChoice_Get_base_window_p());
    mBGMPsComp_make_ps_fanfare(40, 360);
}

void Player_actor_setup_main_Get_scoop(Player_actor* player, Game_play* play) {
    start(player, play, kGetScoop, -5.0f);
    Player_main_scoop& d = data(player);
    u16 item = d.req.item_no;
    // The call takes the item by address and may change it, so the value is stored back before the
    // name, the inventory and later states use it. A negative slot means there is no room.
    const s32 slot = mPlib_Get_space_putin_item_forTICKET(&item);
    d.req.item_no = item;
    bIT_clip* clip = bIT_get_clip();
    if (clip != nullptr && clip->dig_hole_effect_entry != nullptr) {
        const u16* unit = mFI_GetUnitFG(d.req.target_pos);
        clip->dig_hole_effect_entry(unit != nullptr && *unit == 92 ? 92 : item, d.req.target_pos, 12, 40);
    }
    // The item enters the inventory at once, before the animation and message. got then tells the
    // later steps that there is nothing to ask and nothing to put back.
    if (slot >= 0) {
        Player_actor_putin_item(slot, item, nullptr);
        d.got = 1;
    }
    Player_actor_setup_main_Base(player, play);
    mISL_SetNowPlayerAction(1);
}

void Player_actor_main_Get_scoop(Player_actor* player, Game_play* play) {
    Player_main_scoop& d = data(player);
    // The first 86 calls face the hole. After that the player turns to angle 0 and the message
    // steps below begin.
    if (d.msg_timer < 86.0f) {
        dig_turn(player, true);
    } else {
        add_calc_short_angle2(&player->actor.shape_info.rot.y, 0, 0.292893f, 2500, 50);
        player->actor.world.angle.y = player->actor.shape_info.rot.y;
    }
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (frame_moved(player, before)) dig_steps(player, play);
    tail(player, play, end != 0);
    lean(player, 21.0f);
    const f32 f = body(player).current;
    // The item is hidden until frame 21, then grows evenly to full size at 27: frame 24 gives
    // 0.0016666666 * 3, about 0.005, and 27 onward gives 0.01.
    d.dug_item_scale = f < 21.0f ? 0.0f : f < 27.0f ? 0.0016666666f * (f - 21.0f) : 0.01f;
    s32 next = 0;
    if (d.msg_timer < 86.0f) {
        d.msg_timer += 1.0f;
    } else {
        Msg_window* w = mMsg_Get_base_window_p();
        switch (d.msg_state) {
        case 0:
            // The demo is requested again on each call until the check confirms it is running for
            // this player.
            if (mDemo_Check(9, &player->actor)) d.msg_state = 1;
            else mDemo_Request(9, &player->actor, Player_actor_Get_scoop_demo_ct);
            break;
        case 1:
            if (!end) break;
            // With the item already stored, the message may simply end. Without room it goes on to
            // message 6067, whose answer state 2 waits for. The lock is released only after that
            // route is set.
            if (d.got) {
                mMsg_Set_CancelNormalContinue(w);
                d.msg_state = 3;
            } else {
                mMsg_Set_continue_msg_num(w, 6067);
                d.msg_state = 2;
            }
            mMsg_Unset_LockContinue(w);
            break;
        case 2: {
            const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
            // Any value other than 0 or 1 means no answer yet, so the state waits. Choice 0 keeps
            // the item and 1 declines it.
            if (choice == 0 || choice == 1) {
                d.keep = choice == 0 ? 1 : 0;
                d.msg_state = 3;
            }
            break;
        }
        default:
            // Waits for the demo to finish. A stored or kept item leads to putting away (64), a
            // declined one to closing the hole (65).
            if (!mDemo_Check(9, &player->actor)) next = d.got || d.keep ? 64 : 65;
            break;
        }
    }
    Player_actor_Item_main(player, play);
    if (next == 64) Player_actor_request_main_putaway_scoop_all(play, &d.req.target_pos, d.req.item_no, d.keep, 21);
    else if (next == 65) Player_actor_request_main_putin_scoop_all(play, &d.req.target_pos, 0, 0, 21);
}

void Player_actor_settle_main_Get_scoop(Player_actor* player, Game_play*) {
    Player_main_scoop& d = data(player);
    mBGMPsComp_delete_ps_fanfare(40, 360);
    // Nothing goes back if the item was stored, chosen to be kept, or is 0. Leaving this state
    // before an answer is given counts as declining, so the item is not lost.
    if (d.got || d.keep || d.req.item_no == 0) return;
    // A declined item goes back where it came from: dropped into the hole
    // when the field items can, else buried in its unit again.
    bIT_clip* clip = bIT_get_clip();
    if (clip != nullptr && clip->drop_entry_v1 != nullptr &&
        clip->drop_entry_v1(d.req.item_no, player->left_hand_pos, d.req.target_pos) == 1) {
        return;
    }
    pc_warn("[PC] player: the dug item 0x%04X could not be dropped back; it is buried in its unit again\n",
           d.req.item_no);
    // Both calls are needed: the first writes the item into the unit, the second marks the unit as
    // holding a buried item.
    mFI_SetFG_common(d.req.item_no, d.req.target_pos, 1);
    mFI_Wpos2DepositON(d.req.target_pos);
}

// ---- Putaway_scoop ---------------------------------------------------------------------------
void Player_actor_setup_main_Putaway_scoop(Player_actor* player, Game_play* play) {
    start(player, play, 87, -3.0f);
    // Starts at the full size the item had when Get_scoop ended, since start has just cleared it
    // to 0.
    data(player).dug_item_scale = 0.01f;
    Player_actor_setup_main_Base(player, play);
    Player_actor_sound_GASAGOSO(player);
}

void Player_actor_main_Putaway_scoop(Player_actor* player, Game_play* play) {
    Player_main_scoop& d = data(player);
    Player_actor_Movement_Base_Braking_common(player, 0.32625f);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    Player_actor_Set_FootMark_Base1(player, play, 0, 0);
    tail(player, play, false);
    // Shrinks on every call, even when the animation frame has not moved: after ten calls 0.01 is
    // down to about 0.0032, after twenty to 0.001.
    d.dug_item_scale *= 0.89125f;
    Player_actor_Item_main(player, play);
    if (!end) return;
    if (d.req.keep) {
        // opened makes sure the submenu is opened once, although this branch is reached on every
        // call after the end. With keep set the state requests nothing itself and stays until
        // another request replaces it.
        if (!d.opened) {
            d.opened = 1;
            mSM_open_submenu_new2(&play->submenu, 1, 13, d.req.item_no, &d.req,
                                  static_cast<u16>(player->actor.shape_info.rot.y));
        }
        return;
    }
    Player_actor_SettleRequestMainIndexPriority(player);
    // Item 0x223B leads to the golden-item demo only while the demo numbered 3 has not been seen;
    // the same 3 is passed on as the demo's value.
    if (d.req.item_no == 0x223B && !mPlib_Check_golden_item_get_demo_end(3)) {
        Player_request_pass p{};
        p.values[0] = 3;
        Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, &p, 34);
    } else {
        Player_actor_request_main_wait_all(play, 0, -5.0f, 1);
    }
}

// ---- Putin_scoop -----------------------------------------------------------------------------
void Player_actor_setup_main_Putin_scoop(Player_actor* player, Game_play* play) {
    start(player, play, kPutinScoop, -5.0f);
    Player_main_scoop& d = data(player);
    bIT_clip* clip = bIT_get_clip();
    s32 ux, uz;
    // The item is handed over at setup, before the animation plays. Item 0, as sent after a
    // declined dig, skips this, so only the filling motion is shown.
    if (clip != nullptr && clip->player_drop_entry != nullptr && d.req.item_no != 0 &&
        mFI_Wpos2UtNum(&ux, &uz, d.req.target_pos)) {
        clip->player_drop_entry(play, d.req.item_no, ux, uz, 0);
    }
    Player_actor_setup_main_Base(player, play);
}

void Player_actor_main_Putin_scoop(Player_actor* player, Game_play* play) {
    dig_turn(player, true);
    Player_actor_Reinput_force_position_angle(player, play);
    f32 before = 0.0f;
    const s32 end = Player_actor_CulcAnimation_Base2(player, &before);
    if (frame_moved(player, before)) fill_steps(player, play, false);
    Player_actor_recover_lean_angle(player);
    tail(player, play, true);
    lean(player, 49.0f);
    Player_actor_Item_main(player, play);
    if (!data(player).req.golden_demo) {
        Player_actor_tool_stroke_transitions(player, play, end, 51.5f, Player_actor_CheckAndRequest_main_scoop_all);
    } else if (end) {
        Player_actor_SettleRequestMainIndexPriority(player);
        Player_request_pass p{};
        p.values[0] = 3;
        Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM, &p, 34);
    }
}
