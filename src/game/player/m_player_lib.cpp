// The player library's request entry points, the submenu's orders, the
// queries and the small pieces of shared state, and the player's table of 72
// entry points through which the library reaches the player record.
#include "m_player_lib.h"
#include "services/m_lib.h"
#include "m_player.h"

#include "actor/field_actors/ac_uki.h"
#include "actor/props/ac_t_umbrella.h"
#include "camera_events/m_camera2.h"
#include "frame/m_common_data.h"
#include "services/m_controller.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "field/m_field_pal.h"
#include "frame/m_gfx_buf.h"
#include "frame/game_neighbours.h"
#include "frame/m_play.h"
#include "player_records/m_private.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include "player_records/m_private_types.h"

// ---- finding the player ------------------------------------------------------------
Actor* get_player_actor_withoutCheck(Game_play* play) {
    // Only the head of the player part's list is looked at, and a null play or an empty list gives
    // null. Callers that need a player record must go through Player_actor_get, which also tests
    // presence and id.
    return play != nullptr ? play->actor_info.list[ACTOR_PART_PLAYER].head : nullptr;
}

// The player record, only while it exists: the library answers 0 otherwise.
Player_actor* Player_actor_get(Game_play* play) {
    // The presence flag is tested before play is used, so callers may pass the running game's
    // pointer even in a scene that has no player.
    if (!common_data.player_present || play == nullptr) return nullptr;
    Actor* actor = get_player_actor_withoutCheck(play);
    // The cast below is only valid for an actor with id 0, so a list head with another id counts
    // as no player.
    if (actor == nullptr || actor->id != 0) return nullptr;
    return reinterpret_cast<Player_actor*>(actor);
}

namespace {
// Serves callers that hold no play record. The cast does not check what kind of game is running.
// live_player hands the pointer to Player_actor_get, which tests the presence flag before reading
// through it.
Game_play* live_play() { return reinterpret_cast<Game_play*>(gamePT); }
Player_actor* live_player() { return Player_actor_get(live_play()); }
Player_actor* player_of(Game* game) { return Player_actor_get(reinterpret_cast<Game_play*>(game)); }

// F must be exactly the function type that Player_actor_fill_entry_table stored under k. The table
// keeps one common pointer type, so the compiler cannot notice a mismatch.
template <class F>
F slot(Player_actor* player, s32 k) {
    return reinterpret_cast<F>(player->entry_table[k]);
}

// Common path of the request entry points: find the player, then call slot k of that player's own
// table. It fits slots 0 to 34, which share one signature. The answer is 0 without a player,
// otherwise whatever the slot returns. The record is passed by address and lives only for the
// call, so a slot that wants to keep it must copy it.
s32 request_slot(Game_play* play, s32 k, const Player_request_pass& pass, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    return slot<Player_request_slot>(player, k)(play, &pass, priority);
}

// Layout shared by the position requests: floats 0 to 2 hold x, y, z and value 0 holds the angle.
// Everything else starts at zero, and a null position leaves the origin. slot_pos reads the same
// layout back, so the two must change together.
Player_request_pass pass_pos_angle(const xyz_t* pos, s16 angle) {
    Player_request_pass p{};
    if (pos != nullptr) {
        p.floats[0] = pos->x;
        p.floats[1] = pos->y;
        p.floats[2] = pos->z;
    }
    p.values[0] = angle;
    return p;
}

// The running talk's partner and value, when the player is in Talk.
void pass_talk_partner(Player_actor* player, Player_request_pass& p) {
    // The talk fields of main_data are read only while Talk is the running action. In another
    // action the partner stays null and value 7 stays 0.
    if (player->main_index == mPlayer_INDEX_TALK) {
        p.actor = player->main_data.talk.partner;
        // Value 7 lies clear of values 0 to 3, which the calling requests use for their own
        // arguments, so filling those afterwards does not overwrite the turn.
        p.values[7] = player->main_data.talk.turn;
    }
    // The running action is recorded whether or not it is Talk.
    p.prev_main_index = player->main_index;
}

// Angles are signed 16-bit with 65536 to a full turn, so 16384 is a quarter turn. Direction 0
// gives the half turn -32768, 1 gives -16384, 2 gives 0 and 3 gives 16384. A direction outside 0
// to 3 gives 0, the same as direction 2.
s16 direction_angle(s32 direction) {
    static const s16 angles[4] = {-32768, -16384, 0, 16384};
    return direction >= 0 && direction <= 3 ? angles[direction] : 0;
}
}  // namespace

// Answers 1 without testing any state.
s32 mPlib_check_DynamicLinkFile_m_player(void) { return 1; }

// Without a player the answer is 0, which is also a real action index. A caller that has to tell
// the two apart must test Player_actor_get first, as running_in does.
s32 mPlib_get_player_actor_main_index(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? player->main_index : 0;
}

// The running action of the live play scene's player (0 without one), for
// callers that hold no play record (the music's time signal).
s32 mPlib_get_player_actor_main_index(void) { return mPlib_get_player_actor_main_index(live_play()); }

// Unlike the running index, this has a distinct answer for nothing: -1 when there is no player or
// no request is pending.
s32 mPlib_get_player_actor_request_main_index(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || !player->request_pending) return -1;
    return player->requested_main_index;
}

// ---- the request slots (0-34) ------------------------------------------------------
s32 Player_actor_request_main_pass(Game_play* play, s32 main_index, const Player_request_pass* pass, s32 priority) {
    // The test comes before any write, so a refused request leaves the data of an earlier accepted
    // one untouched.
    if (!Player_actor_check_request_main_able(play, main_index, priority)) return 0;
    Player_actor* player = Player_actor_get(play);
    // The whole data block is cleared first, so an action that reads a field its requester did not
    // fill finds zero and not a value from the previous request. A null pass leaves everything at
    // zero.
    std::memset(&player->request.data, 0, sizeof(player->request.data));
    // The record is copied by value, which lets the entry points build it as a local variable.
    if (pass != nullptr) player->request.data.pass = *pass;
    // The index is filed last, once the data it belongs to is complete.
    Player_actor_request_main_index(play, main_index, priority);
    return 1;
}

// Each expansion defines a function with the signature that slots 0 to 34 share, so it goes into
// the entry table without a wrapper. The number is the action index; the record reaches the action
// unchanged.
#define PASS_SLOT(name, index)                                                                   \
    s32 Player_actor_request_main_##name(Game_play* play, const Player_request_pass* pass, s32 priority) { \
        return Player_actor_request_main_pass(play, index, pass, priority);                      \
    }
PASS_SLOT(talk_all, 66)
PASS_SLOT(recieve_wait, 67)
PASS_SLOT(give_slot, 71)
PASS_SLOT(demo_wait_slot, 75)
PASS_SLOT(demo_walk_all, 76)
PASS_SLOT(demo_geton_train, 77)
PASS_SLOT(demo_getoff_train, 79)
PASS_SLOT(demo_standing_train_all, 80)
#undef PASS_SLOT

s32 Player_actor_request_main_demo_wait_all(Game_play* play, s32 value, Actor* label, s32 priority) {
    // Uses the same layout as mPlib_request_main_demo_wait_type1, value 0 plus the actor, so both
    // routes give the action the same data.
    Player_request_pass p{};
    p.values[0] = value;
    p.actor = label;
    return Player_actor_request_main_pass(play, mPlayer_INDEX_DEMO_WAIT, &p, priority);
}
s32 Player_actor_request_main_hide(Game_play* play, s32 priority) {
    // A null pass means the action starts with all its request data at zero.
    return Player_actor_request_main_pass(play, mPlayer_INDEX_HIDE, nullptr, priority);
}
s32 Player_actor_request_main_groundhog(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_GROUNDHOG, nullptr, priority);
}
s32 Player_actor_request_main_fail_emu(Game_play* play, s32 priority) {
    return Player_actor_request_main_pass(play, mPlayer_INDEX_FAIL_EMU, nullptr, priority);
}

namespace {
// The wrappers from here on adapt request functions with separate parameters to the shared slot
// signature. Each one unpacks the record the way its mPlib_request_main entry point packed it, so
// a change of layout has to be made on both sides.
s32 slot_refuse(Game_play* play, const Player_request_pass*, s32 priority) {
    return Player_actor_request_main_refuse(play, priority);
}
s32 slot_return_demo(Game_play* play, const Player_request_pass* p, s32 priority) {
    // Value 0 carries the index of the action to go to; mPlib_request_main_wait_type3, for
    // example, stores mPlayer_INDEX_WAIT there.
    return Player_actor_request_main_return_demo_all(play, p->values[0], p->floats[0], priority);
}
s32 slot_wait(Game_play* play, const Player_request_pass* p, s32 priority) {
    return Player_actor_request_main_wait_all(play, p->values[0], p->floats[0], priority);
}
xyz_t slot_pos(const Player_request_pass* p) { return {p->floats[0], p->floats[1], p->floats[2]}; }
s32 slot_geton_boat(Game_play* play, const Player_request_pass* p, s32 priority) {
    const xyz_t pos = slot_pos(p);
    // The angle was widened to s32 when stored, so narrowing it back loses nothing: -32768 comes
    // back as -32768.
    return Player_actor_request_main_demo_geton_boat_all(play, &pos, static_cast<s16>(p->values[0]), priority);
}
s32 slot_getoff_boat_standup(Game_play* play, const Player_request_pass* p, s32 priority) {
    const xyz_t pos = slot_pos(p);
    return Player_actor_request_main_demo_getoff_boat_standup_all(play, &pos, static_cast<s16>(p->values[0]),
                                                                  priority);
}
s32 slot_hide(Game_play* play, const Player_request_pass*, s32 priority) {
    return Player_actor_request_main_hide(play, priority);
}
s32 slot_groundhog(Game_play* play, const Player_request_pass*, s32 priority) {
    return Player_actor_request_main_groundhog(play, priority);
}
s32 slot_wash_car(Game_play* play, const Player_request_pass* p, s32 priority) {
    const xyz_t start = slot_pos(p);
    // Floats 0 to 2 are taken by the start, so the end point travels in values 1 to 3 as whole
    // numbers and is turned back into floats here.
    const xyz_t end = {static_cast<f32>(p->values[1]), static_cast<f32>(p->values[2]), static_cast<f32>(p->values[3])};
    return Player_actor_request_main_wash_car_all(play, &start, &end, static_cast<s16>(p->values[0]), p->actor,
                                                  priority);
}
s32 slot_rotate_octagon(Game_play* play, const Player_request_pass* p, s32 priority) {
    const xyz_t pos = slot_pos(p);
    // The partner, value 7 and the previous action were filled by pass_talk_partner, so the action
    // receives the talk it interrupts.
    return Player_actor_request_main_rotate_octagon_all(play, p->actor, p->values[7], p->prev_main_index, &pos,
                                                        static_cast<s16>(p->values[0]), priority);
}
s32 slot_throw_money(Game_play* play, const Player_request_pass* p, s32 priority) {
    const xyz_t pos = slot_pos(p);
    return Player_actor_request_main_throw_money_all(play, &pos, static_cast<s16>(p->values[0]), priority);
}
s32 slot_pray(Game_play* play, const Player_request_pass* p, s32 priority) {
    const xyz_t pos = slot_pos(p);
    return Player_actor_request_main_pray_all(play, &pos, static_cast<s16>(p->values[0]), priority);
}
s32 slot_mail_jump(Game_play* play, const Player_request_pass* p, s32 priority) {
    const xyz_t pos = slot_pos(p);
    return Player_actor_request_main_mail_jump_all(play, &pos, static_cast<s16>(p->values[0]), priority);
}
// The priority that comes through the table is dropped here; the function called takes none. The
// number given by the entry point therefore has no effect on this request.
s32 slot_change_cloth(Game_play* play, const Player_request_pass* p, s32) {
    return Player_actor_request_main_change_cloth_forNPC(play, static_cast<u16>(p->values[0]),
                                                         static_cast<u16>(p->values[1]), p->values[2]);
}
s32 slot_push_snowball(Game_play* play, const Player_request_pass* p, s32 priority) {
    return Player_actor_request_main_push_snowball_all(play, p->actor, p->values[0], priority);
}
s32 slot_golden_item2(Game_play* play, const Player_request_pass* p, s32 priority) {
    return Player_actor_request_main_demo_get_golden_item2_all(play, p->values[0], priority);
}
s32 slot_golden_axe_wait(Game_play* play, const Player_request_pass*, s32 priority) {
    return Player_actor_request_main_demo_get_golden_axe_wait_all(play, priority);
}
}  // namespace

// ---- the query slots (35-71) ---------------------------------------------------------
namespace {
s32 slot_check_priority(Game_play* play, s32 priority) { return Player_actor_check_request_main_priority(play, priority); }
// Gives the label of the door in use only while Door is the running action. A door request that is
// still pending keeps its label in request.door_label and is not reported here.
Door_data* slot_door_label(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr && player->main_index == mPlayer_INDEX_DOOR ? player->main_data.door.label : nullptr;
}
// The queries of this group find the player themselves and answer 0, 0.0 or null without one. That
// keeps them valid when called directly with a play record that has no player.
s32 slot_net_table(Game_play* play, Actor* actor, s32 kind, const xyz_t* pos, f32 radius) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Set_Item_net_catch_request_table(player, play, actor, kind, pos, radius) : 0;
}
f32 slot_net_timer(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Get_Item_net_catch_swing_timer(player, play) : 0.0f;
}
s32 slot_net_force(Game_play* play, Actor* actor, s32 kind) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Set_Item_net_catch_request_force(player, play, actor, kind) : 0;
}
// The setter returns nothing, so the 1 means only that a player was there to receive the position
// and angle.
s32 slot_set_force(Game_play* play, const xyz_t* pos, const s_xyz* angle, u8 flags) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    Player_actor_Set_force_position_angle(player, pos, angle, flags);
    return 1;
}
u8 slot_get_force(Game_play* play, xyz_t* pos, s_xyz* angle) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Get_force_position_angle(player, pos, angle) : 0;
}
// This slot takes the action index alone and no play record. It cannot be reached through forward,
// which passes play as the first argument.
s32 slot_cancel_for_warp(s32 main_index) { return Player_actor_check_cancel_request_change_proc_index(main_index); }
Actor* slot_get_net_label(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Get_item_net_catch_label(player) : nullptr;
}
s32 slot_change_net_label(Game_play* play, Actor* actor, s32 flag) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Change_item_net_catch_label(player, actor, flag) : 0;
}
// The tool queries that answer for the player with a position out (or in).
template <s32 (*Query)(Player_actor*, xyz_t*)>
s32 slot_tool_out(Game_play* play, xyz_t* pos) {
    // The query is a template argument, so each tool gets its own plain function whose address
    // fits in the table. pos is handed on without a null test.
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Query(player, pos) : 0;
}
template <s32 (*Query)(Player_actor*, const xyz_t*)>
s32 slot_tree(Game_play* play, const xyz_t* pos) {
    // The tree queries take the position as input, so a null one is answered with 0 before the
    // query runs.
    Player_actor* player = Player_actor_get(play);
    return player != nullptr && pos != nullptr ? Query(player, pos) : 0;
}
s32 slot_vib_unit(Game_play* play, const xyz_t* pos) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Check_VibUnit_OneFrame(player, pos) : 0;
}
// play is ignored and stands in the signature only so that the slot can be called like its
// neighbours.
s32 slot_scene_able_submenu(Game_play*) { return Player_actor_CheckScene_AbleSubmenu(); }
s32 slot_end_stung_bee(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Check_end_stung_bee(player) : 0;
}
s32 slot_item_for_window(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_Get_itemNo_forWindow(player) : 0;
}
s32 slot_wade_snowball(Game_play* play, s32 direction, const xyz_t* pos) {
    Player_actor* player = Player_actor_get(play);
    // The direction is passed on unchecked; only a missing player or position is turned into 0
    // here.
    return player != nullptr && pos != nullptr ? Player_actor_Set_ScrollDemo_forWade_snowball(player, direction, pos)
                                               : 0;
}
s32 slot_snowball_pos(Game_play* play, xyz_t* out) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? Player_actor_GetSnowballPos_forWadeSnowball(player, out) : 0;
}
s32 slot_bee_status(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr ? player->bee_status : 0;
}
}  // namespace

// Must run for a player before request_slot, slot or forward is used on it, since they call
// through the table without testing the entry. It writes each of the slots 0 to 71 once. Some
// lines stand out of numerical order, which does not matter because the slot number is given
// explicitly.
void Player_actor_fill_entry_table(Player_actor* player) {
    Player_entry* t = player->entry_table;
    // The cast wipes out the function's real type. Calling through the table is valid only after
    // casting back to that same type, so a changed signature here must be matched at the place
    // that uses the slot number.
    auto put = [t](s32 k, auto fn) { t[k] = reinterpret_cast<Player_entry>(fn); };
    // Slots 0 to 34 are called through request_slot as play, record, priority.
    put(0, Player_actor_request_main_invade_slot);
    put(1, slot_refuse);
    put(2, slot_return_demo);
    put(3, slot_wait);
    put(4, Player_actor_request_main_talk_all);
    put(5, Player_actor_request_main_hold_slot);
    put(6, Player_actor_request_main_recieve_wait);
    put(7, Player_actor_request_main_give_slot);
    put(8, Player_actor_request_main_sitdown_slot);
    put(9, Player_actor_request_main_close_furniture_slot);
    put(10, Player_actor_request_main_lie_bed_slot);
    put(11, slot_hide);
    put(12, slot_groundhog);
    put(13, Player_actor_request_main_door_slot);
    put(14, Player_actor_request_main_outdoor_slot);
    put(15, slot_wash_car);
    put(16, slot_rotate_octagon);
    put(17, slot_throw_money);
    put(18, slot_pray);
    put(19, slot_mail_jump);
    put(20, Player_actor_request_main_demo_wait_slot);
    put(21, Player_actor_request_main_demo_walk_all);
    put(22, Player_actor_request_main_demo_geton_train);
    put(23, Player_actor_request_main_demo_getoff_train);
    put(24, Player_actor_request_main_demo_standing_train_all);
    put(25, Player_actor_request_main_stung_bee_all);
    put(26, Player_actor_request_main_shock_slot);
    put(27, slot_change_cloth);
    put(28, slot_push_snowball);
    put(29, Player_actor_request_main_stung_mosquito_all);
    put(30, Player_actor_request_main_lighthouse_slot);
    put(31, slot_geton_boat);
    put(32, slot_getoff_boat_standup);
    put(33, slot_golden_item2);
    put(34, slot_golden_axe_wait);
    // From here on the slots are queries and each has a signature of its own, which the caller has
    // to spell out, usually through the argument types given to forward.
    put(35, slot_check_priority);
    put(36, slot_door_label);
    put(37, slot_net_table);
    put(38, slot_net_timer);
    put(39, slot_net_force);
    put(40, slot_set_force);
    put(41, slot_get_force);
    put(42, Player_actor_Get_WadeEndPos);
    put(45, Player_actor_able_submenu_request_main_index);
    put(46, Player_actor_check_able_change_camera_normal_index);
    put(47, mPlib_Check_able_force_speak_label);
    // Called with an action index only, unlike the play-first slots around it.
    put(48, slot_cancel_for_warp);
    put(49, slot_get_net_label);
    put(50, slot_change_net_label);
    put(51, slot_tool_out<Player_actor_Check_StopNet>);
    put(52, slot_tool_out<Player_actor_Check_HitAxe>);
    put(53, slot_vib_unit);
    put(54, slot_tool_out<Player_actor_Check_HitScoop>);
    put(55, slot_tool_out<Player_actor_Check_DigScoop>);
    put(56, Player_actor_check_request_change_item);
    put(43, Player_actor_Check_Label_main_push_snowball);
    put(44, Player_actor_SetParam_for_push_snowball);
    put(60, slot_wade_snowball);
    put(64, Player_actor_Check_Label_main_wade_snowball);
    put(65, slot_snowball_pos);
    put(66, Player_actor_CheckCondition_forWadeSnowball);
    put(58, slot_end_stung_bee);
    put(59, slot_bee_status);
    put(67, slot_item_for_window);
    put(70, Player_actor_Check_stung_mosquito);
    put(68, Player_actor_check_cancel_event_without_priority);
    put(57, Player_actor_Check_RotateOctagon);
    put(61, slot_tree<Player_actor_Check_tree_shaken>);
    put(62, slot_tree<Player_actor_Check_tree_shaken_little>);
    put(63, slot_tree<Player_actor_Check_tree_shaken_big>);
    put(69, slot_scene_able_submenu);
    put(71, Player_actor_Check_reflect);
}

// ---- request entry points ------------------------------------------------------------
void mPlib_request_main_invade_type1(Game_play* play) { request_slot(play, 0, {}, 2); }
void mPlib_request_main_refuse_type1(Game_play* play) { request_slot(play, 1, {}, 34); }
void mPlib_request_main_wait_type3(Game_play* play) {
    Player_request_pass p{};
    p.values[0] = mPlayer_INDEX_WAIT;
    // Float 0 accompanies the target action; slot_return_demo passes it on as the argument after
    // the index.
    p.floats[0] = 3.0f;
    request_slot(play, 2, p, 19);
}

s32 mPlib_request_main_talk_end_type1(Game* game, s32 return_demo_wait, s32 golden_axe) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    if (Player_actor_get(play) == nullptr) return 0;
    // The demo wait is tested first, so it wins when both flags are set. It is requested with
    // value 0 and no label.
    if (return_demo_wait) {
        Player_request_pass p{};
        return request_slot(play, 20, p, 19);
    }
    // The golden axe wait goes in at 33, well above the 19 used by the two other ways of ending
    // the talk.
    if (golden_axe) return request_slot(play, 34, {}, 33);
    Player_request_pass p{};
    // With neither flag set this is the same request as mPlib_request_main_wait_type3, but the
    // result is returned to the caller.
    p.values[0] = mPlayer_INDEX_WAIT;
    p.floats[0] = 3.0f;
    return request_slot(play, 2, p, 19);
}

void mPlib_request_main_demo_get_golden_item2_type1(Game_play* play, s32 tool) {
    Player_request_pass p{};
    p.values[0] = tool;
    request_slot(play, 33, p, 34);
}

s32 mPlib_request_main_talk_type1(Game* game, Actor* partner, s32 turn) {
    Player_request_pass p{};
    p.actor = partner;
    // The turn goes into value 0 here. Once Talk runs, pass_talk_partner takes it from the
    // action's own data and hands it on as value 7.
    p.values[0] = turn;
    p.values[1] = 0;
    p.floats[0] = -5.0f;
    return request_slot(reinterpret_cast<Game_play*>(game), 4, p, 19);
}

s32 mPlib_request_main_hold_type1(Game_play* play, s32 value, s32 direction, const xyz_t* pos) {
    // The helper fills floats 0 to 2 and value 0, so the remaining arguments start at value 1 and
    // float 3. Calling it later would wipe them, because it builds a fresh record.
    Player_request_pass p = pass_pos_angle(pos, direction_angle(direction));
    p.values[1] = value;
    p.values[2] = 1;
    p.floats[3] = -5.0f;
    return request_slot(play, 5, p, 9);
}

void mPlib_request_main_recieve_wait_type1(Game_play* play, u16 item, s32 value) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    Player_request_pass p{};
    // Partner and turn are collected now, while Talk is still the running action; once the change
    // has happened they could no longer be read from it.
    pass_talk_partner(player, p);
    p.values[0] = item;
    p.values[1] = value;
    request_slot(play, 6, p, 19);
}

s32 mPlib_request_main_give_type1(Game_play* play, u16 item, s32 a, s32 b, s32 c) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    Player_request_pass p{};
    pass_talk_partner(player, p);
    // Give's request: item, letter flag, present kind, hand-over value.
    p.values[0] = item;
    // The parameters are not stored in their own order. A call with a = 1, b = 2 and c = 3 leaves
    // 3 in value 1, 1 in value 2 and 2 in value 3.
    p.values[2] = a;
    p.values[3] = b;
    p.values[1] = c;
    return request_slot(play, 7, p, 19);
}

void mPlib_request_main_sitdown_type1(Game_play* play, s32 direction, const xyz_t* pos, s32 value) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || pos == nullptr) return;
    // Only x and z come from the given position; the height stays the player's own, so the request
    // does not move him up or down. The bed, door, lighthouse and boarding requests build their
    // position in the same way.
    const xyz_t at = {pos->x, player->actor.world.position.y, pos->z};
    Player_request_pass p = pass_pos_angle(&at, direction_angle(direction));
    p.values[1] = value;
    request_slot(play, 8, p, 2);
}

s32 mPlib_request_main_close_furniture_type1(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    // Closing makes sense only while the player stands at an opened piece; in any other action
    // nothing is filed and the answer is 0.
    if (player == nullptr || player->main_index != mPlayer_INDEX_WAIT_OPEN_FURNITURE) return 0;
    // The request picks the closing animation from how the piece was opened.
    return request_slot(play, 9, {}, 23);
}

void mPlib_request_main_lie_bed_type1(Game_play* play, s32 direction_code, const xyz_t* pos, s32 a, s32 b) {
    // This table is not the one in direction_angle. Codes run from 1 to 4 and the order differs: 1
    // gives 16384, 2 gives -16384, 3 gives the half turn -32768 and 4 gives 0.
    static const s16 angles[4] = {16384, -16384, -32768, 0};
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || pos == nullptr) return;
    const xyz_t at = {pos->x, player->actor.world.position.y, pos->z};
    // The code is shifted down by one to index the table. Code 3 reads entry 2, which is -32768; a
    // code such as 0 or 5 falls back to angle 0.
    const s16 angle = direction_code >= 1 && direction_code <= 4 ? angles[direction_code - 1] : 0;
    Player_request_pass p = pass_pos_angle(&at, angle);
    p.values[1] = a;
    p.values[2] = b;
    request_slot(play, 10, p, 9);
}

// 43 is the highest priority used by the requests here, shared by hide, groundhog and outdoor.
void mPlib_request_main_hide_type1(Game_play* play) { request_slot(play, 11, {}, 43); }
void mPlib_request_main_groundhog_type1(Game_play* play) { request_slot(play, 12, {}, 43); }

// Shared by both door requests, which differ in priority only. The answer is 0 without a player or
// a position and when the slot refuses.
static s32 request_door(Game_play* play, const xyz_t* pos, s16 angle, s32 value, void* label, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || pos == nullptr) return 0;
    const xyz_t at = {pos->x, player->actor.world.position.y, pos->z};
    Player_request_pass p = pass_pos_angle(&at, angle);
    p.values[1] = value;
    // The label is stored only after the request was accepted. Writing it earlier would let a
    // refused request replace the label of a door request that is still pending.
    if (!request_slot(play, 13, p, priority)) return 0;
    // The label has its own field because the record has no place for it. The caller must pass a
    // pointer to Door_data, since the cast from void does not check.
    player->request.door_label = static_cast<Door_data*>(label);
    return 1;
}
s32 mPlib_request_main_door_type1(Game_play* play, const xyz_t* pos, s16 angle, s32 value, void* label) {
    return request_door(play, pos, angle, value, label, 7);
}
void mPlib_request_main_door_type2(Game_play* play, const xyz_t* pos, s16 angle, s32 value, void* label) {
    // Asks at 19 in place of 7, so it can get through where type 1 is refused. The result is
    // dropped.
    request_door(play, pos, angle, value, label, 19);
}

void mPlib_request_main_outdoor_type1(Game_play* play, s32 a, s32 b) {
    Player_request_pass p{};
    p.values[0] = a;
    p.values[1] = b;
    request_slot(play, 14, p, 43);
}

void mPlib_request_main_wash_car_type1(Game_play* play, const xyz_t* pos1, const xyz_t* pos2, s16 angle,
                                       Actor* actor) {
    Player_request_pass p = pass_pos_angle(pos1, angle);
    // Without a second position the end point stays at 0, 0, 0.
    if (pos2 != nullptr) {
        // Values are whole numbers, so the fraction is cut off: an x of 100.75 arrives as 100.
        // slot_wash_car turns the three back into floats.
        p.values[1] = static_cast<s32>(pos2->x);
        p.values[2] = static_cast<s32>(pos2->y);
        p.values[3] = static_cast<s32>(pos2->z);
    }
    p.actor = actor;
    request_slot(play, 15, p, 19);
}

void mPlib_request_main_rotate_octagon_type1(Game_play* play, const xyz_t* pos, s16 angle) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    Player_request_pass p = pass_pos_angle(pos, angle);
    // Adds to the record that already holds position and angle. It touches only the actor, value 7
    // and the previous action, so nothing is overwritten.
    pass_talk_partner(player, p);
    request_slot(play, 16, p, 19);
}
void mPlib_request_main_throw_money_type1(Game_play* play, const xyz_t* pos, s16 angle) {
    request_slot(play, 17, pass_pos_angle(pos, angle), 19);
}
void mPlib_request_main_pray_type1(Game_play* play, const xyz_t* pos, s16 angle) {
    request_slot(play, 18, pass_pos_angle(pos, angle), 19);
}
void mPlib_request_main_mail_jump_type1(Game_play* play, const xyz_t* pos, s16 angle) {
    // Asks at 9, lower than the 19 of the throw money and pray requests beside it.
    request_slot(play, 19, pass_pos_angle(pos, angle), 9);
}

// The sting requests decide themselves about the rod, demos and the bee status.
void mPlib_request_main_stung_bee_type1(Game_play* play) { request_slot(play, 25, {}, 25); }

void mPlib_request_main_stung_mosquito_type1(Actor* mosquito) {
    Player_request_pass p{};
    p.actor = mosquito;
    // The caller supplies only the actor, so the player is taken from the running scene.
    request_slot(live_play(), 29, p, 25);
}

void mPlib_request_main_switch_on_lighthouse_type1(Game_play* play, const xyz_t* pos, s16 angle) {
    (void)play;
    // The play argument is ignored and the running game is used for both the player lookup and the
    // request.
    Game_play* live = live_play();
    Player_actor* player = Player_actor_get(live);
    if (player == nullptr || pos == nullptr) return;
    const xyz_t at = {pos->x, player->actor.world.position.y, pos->z};
    request_slot(live, 30, pass_pos_angle(&at, angle), 9);
}

void mPlib_request_main_demo_geton_boat_type1(s16 angle, f32 x, f32 z) {
    Game_play* play = live_play();
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    // The caller gives only the two ground coordinates; the height is the player's.
    const xyz_t at = {x, player->actor.world.position.y, z};
    request_slot(play, 31, pass_pos_angle(&at, angle), 19);
}

void mPlib_request_main_demo_getoff_boat_standup_type1(const xyz_t* pos, s16 angle) {
    // Here the height comes from the given position, unlike the request for getting on.
    request_slot(live_play(), 32, pass_pos_angle(pos, angle), 19);
}

void mPlib_request_main_shock_type1(Game_play* play, s16 a, s32 b, f32 c) {
    Player_request_pass p{};
    p.floats[0] = c;
    p.values[0] = a;
    p.values[1] = 0;
    // a and b land in values 0 and 2 with a fixed 0 between them, while c travels as float 0.
    p.values[2] = b;
    request_slot(play, 26, p, 14);
}

void mPlib_request_main_change_cloth_forNPC_type1(Game_play* play, u16 cloth_item, u16 value, s32 value2) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    Player_request_pass p{};
    // The talk partner is passed along in the record, but slot_change_cloth reads only values 0 to
    // 2.
    pass_talk_partner(player, p);
    p.values[0] = cloth_item;
    p.values[1] = value;
    p.values[2] = value2;
    request_slot(play, 27, p, 19);
}

void mPlib_request_main_push_snowball_type1(Game_play* play, Actor* snowball) {
    Player_request_pass p{};
    p.actor = snowball;
    request_slot(play, 28, p, 2);
}

s32 mPlib_request_main_push_snowball_end_type1(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    // Ends a push only if one is running, so a late call cannot throw the player out of another
    // action.
    if (player == nullptr || player->main_index != mPlayer_INDEX_PUSH_SNOWBALL) return 0;
    Player_request_pass p{};
    p.values[0] = 0;
    p.floats[0] = -5.0f;
    // Priority 1 is the lowest used here, so nearly any other request goes before this return to
    // Wait.
    return request_slot(play, 3, p, 1);
}

void mPlib_request_main_demo_wait_type1(Game_play* play, s32 value, Actor* label) {
    Player_request_pass p{};
    p.values[0] = value;
    p.actor = label;
    request_slot(play, 20, p, 19);
}

void mPlib_request_main_demo_walk_type1(Game_play* play, s32 value, f32 goal_x, f32 goal_z, f32 speed) {
    Player_request_pass p{};
    p.floats[0] = goal_x;
    // The record holds x, z and speed here, not a position: float 1 is the z of the goal and no
    // height is sent. slot_pos must not be used on it.
    p.floats[1] = goal_z;
    p.floats[2] = speed;
    p.values[0] = value;
    request_slot(play, 21, p, 19);
}

void mPlib_request_main_demo_geton_train_type1(Game_play* play, const xyz_t* pos) {
    // The facing is fixed at half a turn; the caller chooses only the place.
    request_slot(play, 22, pass_pos_angle(pos, -32768), 19);
}

void mPlib_request_main_demo_getoff_train_type1(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return;
    // Uses the place and facing the player has at this moment, so the action begins without moving
    // or turning him.
    request_slot(play, 23, pass_pos_angle(&player->actor.world.position, player->actor.shape_info.rot.y), 19);
}

void mPlib_request_main_demo_standing_train_type1(Game_play* play) { request_slot(play, 24, {}, 19); }

// ---- the submenu's orders -------------------------------------------------------------
namespace {
// Holds a single order. The submenu writes it and the player code reads it, and a new order
// replaces the one before it.
Player_change_data l_change_data;

template <class T>
void put_param(s32 offset, T value) {
    // Values are copied as bytes, so param may hold mixed types at any offset. The offset is not
    // checked: offset plus the size of T must stay inside param, and the reader must use the same
    // offset and type.
    std::memcpy(l_change_data.param + offset, &value, sizeof(T));
}
void order(s32 main_index) {
    // Clears the previous order with all its parameters, so order must be called before put_param.
    // Parameters written earlier would be lost, and those not written read as zero.
    std::memset(&l_change_data, 0, sizeof(l_change_data));
    l_change_data.main_index = main_index;
    // This flag marks the order as waiting. While it is set, the submenu, shutter and event warp
    // tests below all refuse.
    l_change_data.order_set = 1;
}
}  // namespace

// Hands out the record itself and not a copy, so writing through the pointer changes the waiting
// order.
Player_change_data* mPlib_Get_change_data_from_submenu_p(void) { return &l_change_data; }
// Clearing the record also resets order_set, which lets the submenu, shutter and warp tests pass
// again.
void mPlib_Clear_change_data_from_submenu(void) { std::memset(&l_change_data, 0, sizeof(l_change_data)); }
s32 mPlib_Check_SetOrderSubmenu(void) { return l_change_data.order_set != 0 ? 1 : 0; }

void mPlib_request_main_give_from_submenu(u16 item, s32 mode, s32 present, s32 value) {
    order(mPlayer_INDEX_GIVE);
    // The item starts at byte 12, the same place as in the scoop order; bytes 0 to 11 stay zero
    // because this order carries no position.
    put_param<u16>(12, item);
    put_param<s32>(16, mode);
    put_param<s32>(20, present);
    put_param<s32>(24, value);
}
void mPlib_request_main_putin_scoop_from_submenu(const xyz_t* pos, u16 item, s32 value) {
    order(mPlayer_INDEX_PUTIN_SCOOP);
    // Bytes 0 to 11 hold x, y and z as floats. A null position leaves them at zero.
    if (pos != nullptr) {
        put_param<f32>(0, pos->x);
        put_param<f32>(4, pos->y);
        put_param<f32>(8, pos->z);
    }
    put_param<u16>(12, item);
    put_param<s32>(16, value);
}
void mPlib_request_main_release_creature_gyoei_from_submenu(u16 item, u16 value, s32 value2) {
    order(mPlayer_INDEX_RELEASE_CREATURE);
    // The first word says which kind of release this is: 0 for an insect, 1 for gyoei, 2 for a
    // balloon. The layout from byte 8 onward depends on it, so a reader must look at this word
    // first.
    put_param<s32>(0, 1);
    put_param<s32>(4, value2);
    put_param<u16>(8, item);
    put_param<u16>(10, value);
}
void mPlib_request_main_release_creature_insect_from_submenu(s32 insect, s32 value) {
    order(mPlayer_INDEX_RELEASE_CREATURE);
    put_param<s32>(0, 0);
    put_param<s32>(4, value);
    Player_actor* player = live_player();
    if (player != nullptr) {
        const Actor& a = player->actor;
        // The release point lies 7 units in front of the player and 13 above his position. With a
        // facing of 0 the sine is 0 and the cosine 1, so z grows by 7 and x stays; with a facing
        // of 16384 it is x that grows by 7.
        put_param<f32>(8, a.world.position.x + 7.0f * sin_s(a.shape_info.rot.y));
        put_param<f32>(12, a.world.position.y + 13.0f);
        put_param<f32>(16, a.world.position.z + 7.0f * cos_s(a.shape_info.rot.y));
    }
    // Follows the three floats at bytes 8, 12 and 16. It is written even without a player, in
    // which case the position stays zero.
    put_param<s32>(20, insect);
}
void mPlib_request_main_release_creature_balloon_from_submenu(u16 item, s32 value) {
    order(mPlayer_INDEX_RELEASE_CREATURE);
    put_param<s32>(0, 2);
    put_param<s32>(4, value);
    // The order carries the balloon's shape, not the item number, so the conversion is done here.
    put_param<s32>(8, mPlib_Get_itemNOTOBalloonShapeType(item));
}
void mPlib_request_main_wait_from_submenu(void) { order(mPlayer_INDEX_WAIT); }
void mPlib_request_main_demo_get_golden_item_from_submenu(void) { order(mPlayer_INDEX_DEMO_GET_GOLDEN_ITEM); }
void mPlib_request_main_mail_land_from_submenu(void) { order(mPlayer_INDEX_MAIL_LAND); }
void mPlib_request_main_demo_wait_from_submenu(Actor* label) {
    order(mPlayer_INDEX_DEMO_WAIT);
    put_param<s32>(0, 0);
    // The pointer sits at byte 8, and Player_actor_request_main_demo_wait_from_submenu reads it
    // from the same place. It is stored as a bare address, so the actor must still exist when the
    // order is carried out.
    put_param<Actor*>(8, label);
    // From now on only this actor passes the force speak test. With a null label the earlier
    // setting is kept.
    if (label != nullptr) mPlib_Set_able_force_speak_label(label);
}

// The submenu's order for Wait: Wait at priority 31 with morph -5.
void Player_actor_request_main_wait_from_submenu(Player_actor*, Game_play* play) {
    Player_actor_request_main_wait_all(play, 0, -5.0f, 31);
}

// The other orders file their action at priority 31 with the order's values.
void Player_actor_request_main_order_from_submenu(Player_actor*, Game_play* play) {
    const Player_change_data* d = &l_change_data;
    Player_request_pass p{};
    static_assert(sizeof(p.values) + sizeof(p.floats) >= 48, "the order's values fit the pass record");
    // The parameter bytes are copied as they are, first into the values and then on into the
    // floats. Bytes 0 to 3 become value 0, and the item at byte 12 lands in value 3. A float
    // stored at byte 0 therefore arrives as its bit pattern in value 0, not as a converted number.
    std::memcpy(p.values, d->param, sizeof(p.values));
    std::memcpy(p.floats, d->param + sizeof(p.values), sizeof(p.floats));
    // The order itself is not cleared here; that is left to mPlib_Clear_change_data_from_submenu.
    Player_actor_request_main_pass(play, d->main_index, &p, 31);
}

// The submenu's Demo_wait: its hide-item flag and data, at priority 31.
void Player_actor_request_main_demo_wait_from_submenu(Player_actor*, Game_play* play) {
    s32 flag;
    Actor* label;
    // Reads back at offsets 0 and 8, the ones used when the order was written, and copies bytes in
    // the same way.
    std::memcpy(&flag, l_change_data.param, sizeof(flag));
    std::memcpy(&label, l_change_data.param + 8, sizeof(label));
    Player_actor_request_main_demo_wait_all(play, flag, label, 31);
}

// ---- priority tests ---------------------------------------------------------------------
namespace {
// Only a positive answer from the priority check counts as winning.
bool beats(Game_play* play, s32 priority) { return Player_actor_check_request_main_priority(play, priority) > 0; }
// The check answers nonzero when a change to this action would be cancelled, so zero means it may
// go ahead.
bool not_cancelled(s32 index) { return Player_actor_check_cancel_request_change_proc_index(index) == 0; }
s32 running(Game_play* play) { return mPlib_get_player_actor_main_index(play); }
}  // namespace

s32 mPlib_check_request_main_talk_type1_priority(Game* game) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    if (Player_actor_get(play) == nullptr) return 0;
    const s32 m = running(play);
    // Refuses while the player is already in Talk (66), in demo wait (75), demo walk (76) or
    // standing on the train (80), as well as in 85 and 86. A priority of 19 does not help in these
    // actions.
    if (m == 75 || m == 76 || m == 86 || m == 66 || m == 85 || m == 80) return 0;
    return beats(play, 19) && not_cancelled(66) ? 1 : 0;
}
s32 mPlib_check_request_main_speak_type1_priority(Game* game) {
    Game_play* play = reinterpret_cast<Game_play*>(game);
    // The same test as for talk but without the list of excluded actions, so speech can be
    // possible where a new talk is not.
    return beats(play, 19) && not_cancelled(66) ? 1 : 0;
}
// The priorities in these two tests, 7 and 19, are those the matching door requests use. They must
// stay equal, or the test would answer for a different request than the one later made.
s32 mPlib_check_request_main_door_type1_priority(Game_play* play) { return beats(play, 7) && not_cancelled(16); }
s32 mPlib_check_request_main_door_type2_priority(Game_play* play) { return beats(play, 19) && not_cancelled(16); }
s32 mPlib_check_request_main_wade_priority(Game_play* play) {
    // A pending request for action 105 is tested as itself; in every other case the ordinary wade,
    // 15, is assumed.
    const s32 index = mPlib_get_player_actor_request_main_index(play) == 105 ? 105 : 15;
    return beats(play, 2) && not_cancelled(index);
}
s32 mPlib_check_request_main_demo_wade_priority(Game_play* play) { return beats(play, 19) && not_cancelled(81); }
s32 mPlib_check_request_main_demo_geton_boat_wade_priority(Game_play* play) {
    return beats(play, 19) && not_cancelled(117);
}
// No condition is attached to going outdoors, so neither the player nor the running action is
// looked at.
s32 mPlib_check_request_main_outdoor_priority(Game_play*) { return 1; }
s32 mPlib_check_priority_event_type1(Game_play* play) { return beats(play, 17) ? 1 : 0; }

s32 mPlib_strength_request_main_index_priority(Game_play* play, s32 priority) {
    Player_actor* player = Player_actor_get(play);
    // The priority can only go up. With 19 stored, asking for 19 or less changes nothing and
    // returns 0, while asking for 20 stores 20 and returns 1.
    if (player == nullptr || player->request_priority >= priority) return 0;
    player->request_priority = priority;
    return 1;
}
static s32 strength_for(Game_play* play, s32 index) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // Once the action is running there is nothing left to protect, so this counts as success
    // without a change.
    if (player->main_index == index) return 1;
    if (player->request_pending && player->requested_main_index == index) {
        // Lifts a pending request to at least 19 so that weaker requests cannot push it out before
        // it starts. One already at 25 keeps its 25.
        if (player->request_priority < 19) player->request_priority = 19;
        return 1;
    }
    return 0;
}
s32 mPlib_strength_request_main_wade_priority(Game_play* play) { return strength_for(play, 15); }
s32 mPlib_strength_request_main_demo_wade_priority(Game_play* play) { return strength_for(play, 81); }
s32 mPlib_strength_request_main_wade_snowball_priority(Game_play* play) { return strength_for(play, 105); }
s32 mPlib_strength_request_main_demo_geton_boat_wade_priority(Game_play* play) { return strength_for(play, 117); }
s32 mPlib_strength_request_main_door_priority(Game_play* play) { return strength_for(play, 16); }

// ---- ability tests ------------------------------------------------------------------------
s32 mPlib_check_request_change_item(void) {
    Game_play* play = live_play();
    // Without a player the answer is 1, the opposite of most tests here, so a 1 alone does not
    // prove that a player exists.
    if (Player_actor_get(play) == nullptr) return 1;
    const s32 index = Player_actor_check_request_change_item(play);
    // The inner check returns an action index, and an index inside the table's range means a
    // change of item is requested.
    return index >= 0 && index < mPlayer_MAIN_INDEX_NUM ? 1 : 0;
}

s32 mPlib_CheckScene_AbleSubmenu(void) {
    // The inner scene test takes no player, so his existence is checked here first.
    if (live_player() == nullptr) return 0;
    return Player_actor_CheckScene_AbleSubmenu();
}

s32 mPlib_able_submenu_type1(Game_play* play) {
    if (Player_actor_get(play) == nullptr) return 0;
    // An order that is still waiting blocks the submenu; opening it again could replace the order
    // before it is carried out.
    if (!beats(play, 19) || mPlib_Check_SetOrderSubmenu()) return 0;
    // Zero or above means an item change is under way, and the submenu has to wait for it.
    if (Player_actor_check_request_change_item(play) >= 0) return 0;
    if (common_data.player_warp_for_event) return 0;
    if (!Player_actor_able_submenu_request_main_index(play)) return 0;
    return mPlib_CheckScene_AbleSubmenu();
}

s32 mPlib_Check_able_shutter(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // The answer comes from the row of the running action in the action table, so a new action
    // gets its shutter behaviour there and not here.
    return Player_actor_Get_action_row(player->main_index)->shutter_able;
}
s32 mPlib_able_shutter_type1(Game_play* play) {
    // In contrast to the submenu test no priority is compared; the flag in the action's row
    // decides in its place.
    if (!mPlib_Check_able_shutter(play) || mPlib_Check_SetOrderSubmenu()) return 0;
    if (Player_actor_check_request_change_item(play) >= 0 || common_data.player_warp_for_event) return 0;
    return mPlib_CheckScene_AbleSubmenu();
}

s32 mPlib_able_player_warp_forEvent(void) {
    Game_play* play = live_play();
    Player_actor* player = Player_actor_get(play);
    // An event warp already asked for blocks a second one.
    if (common_data.player_warp_for_event || mEv_CheckFirstIntro() || player == nullptr) return 0;
    if (common_data.payment_demo_pending || common_data.fail_emu_demo_pending) return 0;
    if (mPlib_Check_SetOrderSubmenu() || Player_actor_check_request_change_item(play) >= 0) return 0;
    // There are two ways to a yes. If priority 17 would win, only the event cancel check can still
    // refuse. Otherwise the switch below decides.
    if (beats(play, 17)) return Player_actor_check_cancel_event_without_priority(play) ? 0 : 1;
    switch (player->main_index) {
    // These actions hold a priority that 17 does not beat but may still be left for an event, as
    // long as no other request is pending.
    case 53: case 43: case 44: case 19: case 36: case 28: case 95: return player->request_pending ? 0 : 1;
    default: return 0;
    }
}
s32 mPlib_request_player_warp_forEvent(void) {
    // Sets the flag without testing anything, so callers should ask
    // mPlib_able_player_warp_forEvent first. While it is set, the submenu and the shutter are
    // refused.
    common_data.player_warp_for_event = 1;
    return 1;
}
s32 mPlib_cancel_player_warp_forEvent(void) {
    common_data.player_warp_for_event = 0;
    return 1;
}
s32 mPlib_check_player_warp_forEvent(void) { return common_data.player_warp_for_event; }

s32 mPlib_able_birth_bee(void) {
    // Any one of the first intro, the reset scolding, a bee that is already out or the title demo
    // prevents a new bee.
    if (mEv_CheckFirstIntro() || common_data.reset_scold_flag || common_data.bee_out || mEv_CheckTitleDemo() > 0) return 0;
    return 1;
}

s32 mPlib_Check_scene_able_change_camera_pos(void) {
    if (g_fdinfo == nullptr) return 0;
    // The top four bits of the field id give its class. An id of 0x4003 gives 0x4000 and passes;
    // classes other than 0x4000 and 0x6000 depend on the scene number being 36 to 39.
    const s32 cls = mFI_GetFieldId() & 0xF000;
    if (cls == 0x4000 || cls == 0x6000) return 1;
    const s32 scene = Save_Get(scene_no);
    return scene >= 36 && scene <= 39 ? 1 : 0;
}

// The float argument is unnamed and has no influence on the answer.
s32 mPlib_check_able_change_camera_normal_index(f32) {
    Game_play* play = live_play();
    if (Player_actor_get(play) == nullptr) return 0;
    return Player_actor_check_able_change_camera_normal_index(play);
}

s32 mPlib_Get_address_able_display(void) {
    Player_actor* player = live_player();
    return player != nullptr ? player->address_display : 0;
}

// ---- action classification -----------------------------------------------------------------
static s32 running_in(Game_play* play, std::initializer_list<s32> set) {
    // This test has to come first: running gives 0 without a player, and 0 is in the outdoor
    // lists, so a missing player would count as moving outdoors.
    if (Player_actor_get(play) == nullptr) return 0;
    const s32 m = running(play);
    for (s32 v : set) {
        if (v == m) return 1;
    }
    return 0;
}
s32 mPlib_check_player_actor_main_index_Furniture_Move(Game_play* play) { return running_in(play, {21, 22}); }
s32 mPlib_check_player_actor_main_index_RecieveMove(Game_play* play) { return running_in(play, {67, 68, 69, 70}); }
s32 mPlib_check_player_actor_main_index_Pitfall(Game_play* play) { return running_in(play, {93, 94, 95, 96}); }
s32 mPlib_check_player_actor_main_index_OutDoorMove(Game_play* play) {
    return running_in(play, {0, 1, 5, 6, 17, 73, 106});
}
s32 mPlib_check_player_actor_main_index_OutDoorMove2(Game_play* play) {
    // The list of OutDoorMove without action 6.
    return running_in(play, {0, 1, 5, 17, 73, 106});
}
// These are the four wade actions that also have their own strength function above.
s32 mPlib_check_player_actor_main_index_AllWade(Game_play* play) { return running_in(play, {15, 81, 105, 117}); }
s32 mPlib_check_player_actor_main_index_catch_insect(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return 0;
    // Action 45 counts as a catch only when the net holds an actor; 46, 48 and 49 count without
    // that condition.
    if (player->main_index == 45) return player->net_catch_label != nullptr ? 1 : 0;
    return running_in(play, {46, 48, 49});
}
s32 mPlib_check_player_actor_main_index_catch_fish(Game_play* play) { return running_in(play, {56, 57, 58}); }
s32 mPlib_check_player_actor_start_switch_on_lighthouse(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    // The action alone is not enough. The body animation must have moved past frame 1, so the
    // answer turns to 1 shortly after the action begins.
    return player != nullptr && player->main_index == 111 && player->body_skeleton.frame_ctrl.current > 1.0f ? 1 : 0;
}
s32 mPlib_check_player_outdoor_start(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    return player != nullptr && player->main_index == 17 && player->main_data.outdoor.started ? 1 : 0;
}
s32 mPlib_check_label_player_demo_wait(Game_play* play, void* label) {
    Player_actor* player = Player_actor_get(play);
    // Lets the owner of a demo wait recognise its own one. The stored data is compared by address
    // and only while action 75 runs; a null label matches a wait that was filed without one.
    return player != nullptr && player->main_index == 75 && player->main_data.demo_wait.data == label ? 1 : 0;
}
s32 mPlib_check_player_open_umbrella(Game_play* play) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr || player->umbrella_actor == nullptr) return 0;
    // Counts only when the opening has finished, so an umbrella that is still unfolding gives 0.
    return reinterpret_cast<TUmbrella_actor*>(player->umbrella_actor)->open_finished ? 1 : 0;
}
s32 mPlib_Check_CorrectPlayerPos_forEvent(void) {
    Player_actor* player = live_player();
    return player != nullptr ? Player_actor_Get_action_row(player->main_index)->event_position_correction : 0;
}
s32 mPlib_Check_UKI_COMEBACK_STATUS(void) {
    Player_actor* player = live_player();
    if (player == nullptr || player->bobber == nullptr) return 0;
    return reinterpret_cast<Uki_actor*>(player->bobber)->status == 6 ? 1 : 0;
}

// ---- forwarders to the query slots ------------------------------------------------------------
namespace {
template <class R, class... A>
R forward(Game_play* play, s32 k, R none, A... args) {
    Player_actor* player = Player_actor_get(play);
    if (player == nullptr) return none;
    // The slot's type is built from R and the types of the arguments, which are deduced by value.
    // They must match the stored function exactly: a const xyz_t pointer and a plain one make
    // different types, and an integer literal would be taken as int where the slot expects s16.
    return slot<R (*)(Game_play*, A...)>(player, k)(play, args...);
}
}  // namespace
s32 mPlib_Check_HitAxe(xyz_t* pos) { return forward<s32>(live_play(), 52, 0, pos); }
// The output is set to the origin before the query, so it holds defined numbers even when there is
// no player. pos must therefore not be null.
s32 mPlib_Get_end_player_pos(xyz_t* pos) {
    *pos = {0.0f, 0.0f, 0.0f};
    return forward<s32>(live_play(), 42, 0, pos);
}
s32 mPlib_Check_VibUnit_OneFrame(const xyz_t* pos) { return forward<s32>(live_play(), 53, 0, pos); }
s32 mPlib_Check_StopNet(xyz_t* pos) { return forward<s32>(live_play(), 51, 0, pos); }
Actor* mPlib_Get_item_net_catch_label(void) { return forward<Actor*>(live_play(), 49, nullptr); }
s32 mPlib_Change_item_net_catch_label(Actor* actor, s32 kind) { return forward<s32>(live_play(), 50, 0, actor, kind); }
s32 mPlib_Check_HitScoop(xyz_t* pos) { return forward<s32>(live_play(), 54, 0, pos); }
s32 mPlib_Check_DigScoop(xyz_t* pos) { return forward<s32>(live_play(), 55, 0, pos); }
s32 mPlib_Check_reflect(Game_play* play, xyz_t* pos) { return forward<s32>(play, 71, 0, pos); }
s32 mPlib_Check_tree_shaken(const xyz_t* tree) { return forward<s32>(live_play(), 61, 0, tree); }
s32 mPlib_Check_tree_shaken_little(const xyz_t* tree) { return forward<s32>(live_play(), 62, 0, tree); }
s32 mPlib_Check_tree_shaken_big(const xyz_t* tree) { return forward<s32>(live_play(), 63, 0, tree); }
s32 mPlib_Get_status_for_bee(void) { return forward<s32>(live_play(), 59, 0); }
s32 mPlib_Check_end_stung_bee(void) { return forward<s32>(live_play(), 58, 0); }
s32 mPlib_Check_stung_mosquito(Actor* actor) { return forward<s32>(live_play(), 70, 0, actor); }
s32 mPlib_Check_RotateOctagon(Game_play* play) { return forward<s32>(play, 57, 0); }
s32 mPlib_Check_Label_main_push_snowball(Actor* actor) { return forward<s32>(live_play(), 43, 0, actor); }
s32 mPlib_SetParam_for_push_snowball(const xyz_t* pos, s16 angle, f32 speed) {
    // pos, angle and speed keep their declared types s16 and f32 in the deduction, which is what
    // makes the call fit slot 44.
    return forward<s32>(live_play(), 44, 0, pos, angle, speed);
}
s32 mPlib_Set_ScrollDemo_forWade_snowball(s32 direction, const xyz_t* pos) {
    return forward<s32>(live_play(), 60, 0, direction, pos);
}
s32 mPlib_Check_Label_main_wade_snowball(Actor* actor) { return forward<s32>(live_play(), 64, 0, actor); }
s32 mPlib_GetSnowballPos_forWadeSnowball(xyz_t* pos) { return forward<s32>(live_play(), 65, 0, pos); }
s32 mPlib_CheckCondition_forWadeSnowball(const xyz_t* pos, s16 angle) {
    return forward<s32>(live_play(), 66, 0, pos, angle);
}
// The slot answers with s32 and the item number is its low 16 bits. Without a player the result is
// 0.
u16 mPlib_Get_itemNo_forWindow(void) { return static_cast<u16>(forward<s32>(live_play(), 67, 0)); }

s32 mPlib_Check_able_force_speak_label(Game* game, Actor* actor) {
    // The same function is stored as slot 47, so both routes give one answer. A null actor is
    // refused even when no label is set.
    Player_actor* player = player_of(game);
    // No label set lets any actor speak; a label lets only its actor.
    return player != nullptr && actor != nullptr &&
                   (player->force_speak_label == nullptr || player->force_speak_label == actor)
               ? 1
               : 0;
}

// ---- setters and small state ------------------------------------------------------------------
namespace {
// Holds -1 until a frame is first set.
s32 l_seamless_wade_frame = -1;
mPlib_controller_data l_title_demo_controller;
}  // namespace

void mPlib_Set_able_force_speak_label(Actor* actor) {
    Player_actor* player = live_player();
    // Without a player the label is dropped, not remembered for later. The player keeps the bare
    // pointer until it is replaced or reset.
    if (player != nullptr) player->force_speak_label = actor;
}
void mPlib_Reset_able_force_speak_label(void) {
    Player_actor* player = live_player();
    if (player != nullptr) player->force_speak_label = nullptr;
}
void mPlib_Set_unable_wade(s32 flag) { common_data.unable_wade = static_cast<u8>(flag); }
s32 mPlib_Get_unable_wade(void) { return common_data.unable_wade; }
void mPlib_Set_seamless_wade_frame(s32 frame) { l_seamless_wade_frame = frame; }
s32 mPlib_Get_seamless_wade_frame(void) { return l_seamless_wade_frame; }

void mPlib_Set_goal_player_demo_walk(f32 x, f32 z, f32 speed) {
    // Demo order values are 16-bit whole numbers, so the goal loses its fraction: 120.7 is stored
    // as 120. The step through s32 matters for negative input, because converting a negative float
    // straight to an unsigned type is undefined.
    mDemo_Set_OrderValue(0, 2, static_cast<u16>(static_cast<s32>(x)));
    mDemo_Set_OrderValue(0, 4, static_cast<u16>(static_cast<s32>(z)));
    // Speed is stored in hundredths to keep two decimals: 2.5 is stored as 250 and the getter
    // multiplies by 0.01 again. The two factors must change together.
    mDemo_Set_OrderValue(0, 7, static_cast<u16>(static_cast<s32>(speed * 100.0f)));
}
void mPlib_Get_goal_player_demo_walk(f32* x, f32* z, f32* speed) {
    // Each output may be null, so a caller can ask for just the parts it needs.
    if (x != nullptr) *x = static_cast<f32>(mDemo_Get_OrderValue(0, 2));
    if (z != nullptr) *z = static_cast<f32>(mDemo_Get_OrderValue(0, 4));
    if (speed != nullptr) *speed = static_cast<f32>(mDemo_Get_OrderValue(0, 7)) * 0.01f;
}
void mPlib_Set_continue_player_after_demo_walk(s32 flag) { mDemo_Set_OrderValue(0, 8, static_cast<u16>(flag)); }
s32 mPlib_Get_continue_player_after_demo_walk(void) { return mDemo_Get_OrderValue(0, 8); }
void mPlib_Set_end_player_demo_walk(s32 flag) { mDemo_Set_OrderValue(0, 9, static_cast<u16>(flag)); }
s32 mPlib_Get_end_player_demo_walk(void) { return mDemo_Get_OrderValue(0, 9); }

s32 mPlib_Set_EndWashCar(void) {
    Player_actor* player = live_player();
    // main_data is written through the fields of the running action, so the flag may be set only
    // while Wash_car runs. In another action the write could hit data with a different meaning.
    if (player == nullptr || player->main_index != mPlayer_INDEX_WASH_CAR) return 0;
    player->main_data.pass.end_flag = 1;
    return 1;
}
s32 mPlib_Set_AnimeSpeedWashCar(f32 speed) {
    Player_actor* player = live_player();
    if (player == nullptr || player->main_index != mPlayer_INDEX_WASH_CAR) return 0;
    player->body_skeleton.frame_ctrl.speed = speed;
    // Body and part animation get the same speed, otherwise they would drift apart.
    player->part_skeleton.frame_ctrl.speed = speed;
    return 1;
}
s32 mPlib_Check_now_handin_item_kind(void) {
    Player_actor* player = live_player();
    // The kind is -1 without a player, so that 0 stays free as a real kind;
    // mPlib_Check_now_handin_item relies on the sign.
    return player != nullptr ? player->held_item_kind : -1;
}
s32 mPlib_Check_now_handin_item(void) { return mPlib_Check_now_handin_item_kind() >= 0 ? 1 : 0; }
void mPlib_Set_able_hand_all_item_in_demo(s32 flag) {
    Player_actor* player = live_player();
    if (player != nullptr) player->able_hand_all_item_in_demo = static_cast<u8>(flag);
}
void mPlib_Set_crash_snowball_for_wade(s32 value) {
    Player_actor* player = live_player();
    if (player != nullptr) player->crash_snowball_for_wade = value;
}
void mPlib_Set_boat_angleZ(s16 angle) {
    Player_actor* player = live_player();
    if (player != nullptr) player->boat_angle_z = angle;
}
void mPlib_Set_change_color_request(void) {
    Player_actor* player = live_player();
    // Only raises the flag; the change itself is not made here. A call without a player is lost.
    if (player != nullptr) player->change_color_request = 1;
}
s32 mPlib_Change_main_talk_data_talk_actor_p(Actor* actor) {
    Player_actor* player = live_player();
    if (player == nullptr || player->main_index != mPlayer_INDEX_TALK) return 0;
    // Replaces the partner in the running talk, so later calls to pass_talk_partner hand on the
    // new actor.
    player->main_data.talk.partner = actor;
    return 1;
}
s32 mPlib_CheckButtonOnly_forDush(void) {
    // Any one of the three button masks is enough, and the stick is not considered.
    return chkButton(0x4000) || chkButton(0x0020) || chkButton(0x0010) ? 1 : 0;
}
s32 mPlib_Check_golden_item_get_demo_end(s32 tool) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || tool < 0 || tool > 3) return 0;
    // The four tools each own one bit of golden_item. With the bits at 0100, tool 2 gives 1 and
    // the others give 0. The range test above keeps the shift within those four bits.
    return (priv->golden_item >> tool) & 1;
}

mPlib_controller_data* mPlib_Get_controller_data_for_title_demo_p(void) { return &l_title_demo_controller; }
void mPlib_Clear_controller_data_for_title_demo(void) {
    std::memset(&l_title_demo_controller, 0, sizeof(l_title_demo_controller));
    // Has to follow the clear, which would otherwise set the item to 0.
    l_title_demo_controller.item = 0x2000;
}
void mPlib_SetData1_controller_data_for_title_demo(s32 button1, s32 button2, f32 stick_x, f32 stick_y) {
    // The cast below lets the pad code work on this record, which is valid only while both
    // structures place the stick fields alike. The assertion stops the build if the offset of
    // last_magnitude2 moves in one of them.
    static_assert(offsetof(mPlib_controller_data, last_magnitude2) == offsetof(mCon, last_magnitude2),
                  "the recorded stick has the pad code's layout");
    mPlib_controller_data& d = l_title_demo_controller;
    mCon_calc(reinterpret_cast<mCon*>(&d), stick_x, stick_y);
    d.btn1_trigger = button1 && d.btn1_trigger == 0 ? 1 : 0;
    d.btn1_held = button1 ? 1 : 0;
    d.btn2_trigger = button2 && d.btn2_trigger == 0 ? 1 : 0;
    d.btn2_held = button2 ? 1 : 0;
}
void mPlib_SetData2_controller_data_for_title_demo(u16 item) { l_title_demo_controller.item = item; }

s32 mPlib_Set_ItemFlowerPalletFromItemKind(Game_play* play, s32 kind) {
    // Also refuses before field information exists, since the palettes belong to the field.
    if (g_fdinfo == nullptr || play == nullptr || kind < 80 || kind > 89) return 0;
    // Kinds 80 to 82 use the first flower palette, 83 to 85 the second, 86 to 88 the third and 89
    // the fourth. Kind 84, for example, gives 1.
    const s32 which = kind <= 82 ? 0 : kind <= 85 ? 1 : kind <= 88 ? 2 : 3;
    u16* palette = mFM_get_pal_p(mFM_PAL_FLOWER1 + which);
    if (palette == nullptr) return 0;
    // Appends a command that points graphics segment 11 at the palette; 11 * 4 is the segment's
    // offset in the command word. It goes into the opaque list, so it affects what is drawn from
    // that list afterwards and has to be called before the flower is drawn.
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xDB060000u | (11 * 4), gfx_addr(palette));
    return 1;
}
s32 mPlib_Set_ItemFlowerPalletFromItemNo(Game_play* play, u16 item) {
    // Items whose kind lies outside 80 to 89 are refused by the kind version with 0, so any item
    // number may be passed.
    return mPlib_Set_ItemFlowerPalletFromItemKind(play, mPlib_Get_ItemNoToItemKind(item));
}
