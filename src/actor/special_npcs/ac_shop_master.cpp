// The shop master actor of the four single-clerk shops and the core of the
// clerk machine: construction, the per-frame move, the action table, the
// message numbering and the helpers every flow of the machine shares.
#include "actor/special_npcs/ac_shop_master.h"

#include "actor/special_npcs/ac_npc_mamedanuki.h"
#include "actor/special_npcs/ac_npc_special.h"
#include "actor/structures/ac_shop_design.h"
#include "actors/m_clip.h"
#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "collision/collision_neighbours.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/game.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "pc_main.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_shop.h"
#include "player_records/m_shop_calendar.h"
#include "services/m_lib.h"
#include "villagers/m_town_tune.h"

#include <cstring>

namespace {

// Runs the shop clerks as a state machine: an action number selects a process, an init and an
// animation, and aNSC_setupAction switches between them. Each frame aNSC_actor_move has the engine
// call own_step between its two halves; own_step refreshes position, zones and player angle and
// then runs the current process, which may set up the next action. The single-clerk shops take
// their rows from one table, while the two-clerk shop overrides the greeting and goodbye and
// shares the middle range. The remaining helpers give the flows common access to messages,
// answers, speeds and the camera.
struct Anime {
    s32 animation;
    s32 talk_flag;
};

#define P(f) aNSC_##f
// Expands to both members of a row, process first and then init, so the braces around it in the
// table must hold nothing else.
#define MENU_OPEN P(buy_menu_open_wait), P(buy_menu_open_wait_init)
#define WIN_OPEN(f) P(f), P(msg_win_open_wait_init)
// Process and init of every action.
const struct {
    // Called once a frame from own_step for as long as the action lasts.
    aNSC_proc process;
    // Called once, when the action is set up. It is called without a null check, so a row that
    // needs no init has to name aNSC_none.
    aNSC_proc init;
} actions[aNSC_ACTION_NUM] = {
    {P(start_wait), P(none)},                                                 // 0
    {P(say_hello_approach), P(say_hello_approach_init)},                      // 1
    {P(say_hello_end_wait), P(say_hello_end_wait_init)},                      // 2
    {P(say_hello_end_wait), P(say_hello_end_wait_init)},                      // 3
    {P(say_hello_approach), P(say_hello_approach_init)},                      // 4
    {P(pc_input_pw_start_wait), P(input_island_name_start_wait_init)},        // 5
    {MENU_OPEN},                                                              // 6
    {P(buy_menu_close_wait), P(input_island_name_menu_close_wait_init)},      // 7
    {WIN_OPEN(msg_win_open_wait3)},                                           // 8
    {P(check_island_name), P(none)},                                          // 9
    {P(say_hello_approach), P(say_hello_approach_init)},                      // 10
    {P(check_statue_order), P(check_statue_order_init)},                      // 11
    {P(check_statue_order2), P(none)},                                        // 12
    {P(check_roof_col_order), P(check_roof_col_order_init)},                  // 13
    {P(check_roof_col_order2), P(check_roof_col_order2_init)},                // 14
    {P(check_col_chg_or_make_basement), P(check_col_chg_or_make_basement_init)},  // 15
    {P(present_balloon_start_wait), P(present_balloon_start_wait_init)},      // 16
    {P(present_balloon_trans_move), P(present_balloon_trans_move_init)},      // 17
    {P(present_balloon_trans_takeout), P(present_balloon_trans_takeout_init)},  // 18
    {P(present_balloon_trans_wait), P(none)},                                 // 19
    {P(present_balloon_end_wait), P(present_balloon_end_wait_init)},          // 20
    {P(request_Q_start_wait), P(none)},                                       // 21
    {P(request_Q_answer_wait), P(request_Q_answer_wait_init)},                // 22
    {P(request_Q_end_wait), P(request_Q_end_wait_init)},                      // 23
    {P(answer_buy_item), P(answer_buy_item_init)},                            // 24
    {P(buy_menu_open_wait), P(buy_menu_open_wait_init)},                      // 25
    {P(buy_menu_close_wait), P(buy_menu_close_wait_init)},                    // 26
    {P(msg_win_open_wait), P(msg_win_open_wait_init)},                        // 27
    {P(buy_sum_check), P(buy_sum_check_init)},                                // 28
    {P(buy_check), P(buy_check_init)},                                        // 29
    {P(buy_after_service), P(buy_after_service_init)},                        // 30
    {P(buy_continue_check), P(none)},                                         // 31
    {P(receive_check), P(none)},                                              // 32
    {P(answer_buy_item), P(buy_after_service_init)},                          // 33
    {MENU_OPEN},                                                              // 34
    {P(buy_menu_close_wait), P(order_select_menu_close_wait_init)},           // 35
    {WIN_OPEN(msg_win_open_wait2)},                                           // 36
    {P(order_check), P(order_check_init)},                                    // 37
    {P(sell_check_before), P(sell_check_before_init)},                        // 38
    {P(sell_check), P(none)},                                                 // 39
    {P(sell_answer0), P(sell_answer0_init)},                                  // 40
    {P(request_Q_end_wait), P(sell_answer1_init)},                            // 41
    {P(request_Q_end_wait), P(sell_item_init)},                               // 42
    {P(sell_item_with_ticket), P(sell_item_with_ticket_init)},                // 43
    {P(request_Q_end_wait), P(sell_refuse0_init)},                            // 44
    {P(request_Q_end_wait), P(sell_refuse0_init)},                            // 45
    {P(show_item_check), P(show_item_check_init)},                            // 46
    {P(chg_cloth_start_wait), P(chg_cloth_start_wait_init)},                  // 47
    {P(chg_cloth_end_wait), P(none)},                                         // 48
    {P(request_Q_pw_answer_wait), P(request_Q_answer_wait_init)},             // 49
    {P(pw_entry_send_addr_start_wait), P(pw_start_wait_init)},                // 50
    {MENU_OPEN},                                                              // 51
    {P(buy_menu_close_wait), P(pw_make_menu_close_wait_init)},                // 52
    {WIN_OPEN(pw_msg_win_open_wait)},                                         // 53
    {P(pw_send_addr_check), P(pw_send_addr_check_init)},                      // 54
    {P(pw_sel_item_start_wait), P(pw_start_wait_init)},                       // 55
    {MENU_OPEN},                                                              // 56
    {P(buy_menu_close_wait), P(pw_sel_item_menu_close_wait_init)},            // 57
    {WIN_OPEN(pw_msg_win_open_wait2)},                                        // 58
    {P(pw_send_check), P(none)},                                              // 59
    {P(pw_retry_sel_item_check), P(none)},                                    // 60
    {P(pc_input_pw_start_wait), P(pc_input_pw_start_wait_init)},              // 61
    {MENU_OPEN},                                                              // 62
    {P(buy_menu_close_wait), P(pc_chk_menu_close_wait_init)},                 // 63
    {WIN_OPEN(pc_msg_win_open_wait)},                                         // 64
    {P(pc_retry_input_pw_check), P(none)},                                    // 65
    {P(pc_present_start_wait), P(none)},                                      // 66
    {P(pc_present_trans_takeout), P(pc_present_trans_takeout_init)},          // 67
    {P(pc_present_trans_wait), P(none)},                                      // 68
    {P(pc_present_end_wait), P(pc_present_end_wait_init)},                    // 69
    {P(pc_remove_chk_remove), P(pc_remove_chk_remove_init)},                  // 70
    {P(mm_request_Q_answer_wait), P(mm_request_Q_answer_wait_init)},          // 71
    {P(mm_order_select_obj), P(mm_order_select_obj_init)},                    // 72
    {P(mm_order_select_place_z), P(mm_order_select_place_z_init)},            // 73
    {P(mm_order_select_place_x), P(mm_order_select_place_x_init)},            // 74
    {P(mm_order_chk_order), P(mm_order_chk_order_init)},                      // 75
    {P(mm_remove_chk_remove), P(pc_remove_chk_remove_init)},                  // 76
    {P(ms_present_start_wait), P(none)},                                      // 77
    {P(ms_present_trans_takeout), P(ms_present_trans_takeout_init)},          // 78
    {P(ms_present_trans_wait), P(none)},                                      // 79
    {P(wait), P(wait_init)},                                                  // 80
    {P(wait), P(walk_pl_same_zone_init)},                                     // 81
    {P(walk_pl_other_zone), P(walk_pl_same_zone_init)},                       // 82
    {P(wait), P(run_pl_same_zone_init)},                                      // 83
    {P(walk_pl_other_zone), P(run_pl_same_zone_init)},                        // 84
    {P(turn), P(wait_init)},                                                  // 85
    {P(goodbye_wait), P(goodbye_wait_init)},                                  // 86
    {P(say_goodbye), P(say_goodbye_init)},                                    // 87
    {P(exit_wait), P(none)},                                                  // 88
};
#undef WIN_OPEN
#undef MENU_OPEN

// Gives the animation number and talk flag that aNSC_setupAction hands to Animation_init. Unlisted
// actions stand in animation 6 with the flag set, so a new action needs a case only if it moves or
// acts. Action 17 gives {1, 1}, for instance, 18 gives {28, 1} and 19 gives {29, 1}.
Anime anime_of(s32 a) {
    switch (a) {
        case 0: case 80: case 86: case 88: return {6, 0};
        case 1: case 4: case 10: case 13: case 15: case 17: return {1, 1};
        case 81: case 82: case 85: return {1, 0};
        case 83: case 84: return {0, 0};
        case 18: case 67: case 78: return {28, 1};
        case 19: case 68: case 79: return {29, 1};
        default: return {6, 1};
    }
}

// The two-clerk shop's own rows: the greeting without house talk or
// balloon, nothing in 6 to 20, and the goodbye shared between two clerks.
struct Row {
    // One fully resolved action. It is returned by value, so a lookup result stays valid whatever
    // the init does to the clerk.
    aNSC_proc process;
    aNSC_proc init;
    Anime anime;
};
// The goodbye takes one action more here than in the common table: 87 is the extra wait,
// say_goodbye moves from 87 to 88 and exit_wait from 88 to 89. A number from 86 up therefore means
// different things for the two kinds of clerk.
Row twin_row(s32 a) {
    switch (a) {
        case 0: return {P(start_wait), P(none), {6, 0}};
        case 1:
        case 4: return {P(say_hello_approach), P(say_hello_approach_init), {1, 1}};
        case 2:
        case 3:
        case 5: return {P(say_hello_end_wait), P(say_hello_end_wait_init), {6, 1}};
        case 86: return {P(goodbye_wait), P(goodbye_wait_init), {6, 0}};
        case 87: return {P(goodbye_wait2), P(goodbye_wait_init), {6, 0}};
        case 88: return {P(say_goodbye), P(say_goodbye_init), {6, 1}};
        case 89: return {P(exit_wait), P(none), {6, 0}};
        default:
            // Buying, selling and the other flows in 21 to 85 are the very rows of the single
            // clerk, so a change to one of those rows changes both kinds of shop. Numbers outside
            // this range and without a case do nothing.
            if (a >= 21 && a <= 85) return {actions[a].process, actions[a].init, anime_of(a)};
            return {P(none), P(none), {6, 1}};
    }
}

// The index is not checked here. aNSC_setupAction tests the range first, and another caller would
// have to do the same.
Row row_of(const Shop_clerk_actor* clerk, s32 a) {
    if (aNSC_is_twin(clerk)) return twin_row(a);
    return {actions[a].process, actions[a].init, anime_of(a)};
}

// The cast relies on the actor being the first thing in the clerk's memory, and on the actor
// having been created with the size of a Shop_clerk_actor, as the profiles at the end request.
Shop_clerk_actor* clerk_of(Actor* actor) { return reinterpret_cast<Shop_clerk_actor*>(actor); }

// Profiles 65, 66 and 67 have a shop each; any other id, 48 among them, is the first shop. The
// result indexes ct_data.
s32 shop_of_profile(s16 id) {
    switch (id) {
        case 65: return aNSC_SHOP_CONV;
        case 66: return aNSC_SHOP_SUPER;
        case 67: return aNSC_SHOP_DEPART;
        default: return aNSC_SHOP_FIRST;
    }
}

Msg_window* win() { return mMsg_Get_base_window_p(); }

}  // namespace
#undef P

// Fills the rows that need no init or no process, so that a call through the table has a valid
// target.
void aNSC_none(Shop_clerk_actor*, Game_play*) {}

// Maps a clerk message number to its archive number, in blocks of a hundred that each have their
// own base. So 50 becomes 4269, 150 becomes 11333, 250 becomes 12000 and 450 becomes 2920. From
// 500 up there is one open block, where 500 becomes 9504. A negative number gives the fixed
// message 2090.
s32 aNSC_get_msg_no(s32 n) {
    if (n < 0) return 2090;
    if (n < 100) return 4219 + n;
    if (n < 200) return 11183 + n;
    if (n < 300) return 11750 + n;
    if (n < 400) return 15570 + n;
    if (n < 500) return 2470 + n;
    return 9004 + n;
}

// For the two-clerk shop the number is first translated by aNMD_clerk_no and then looked up in
// that shop's own numbering; the blocks above apply only to the single clerks.
s32 aNSC_get_msg_no(const Shop_clerk_actor* clerk, s32 n) {
    if (aNSC_is_twin(clerk)) return aNMD_get_msg_no(aNMD_clerk_no(n));
    return aNSC_get_msg_no(n);
}

void aNSC_setupAction(Shop_clerk_actor* clerk, Game_play* play, s32 action) {
    // The upper limit depends on the kind of clerk. A number out of range is ignored and the
    // current action simply goes on.
    if (action < 0 || action >= (aNSC_is_twin(clerk) ? aNSC_TWIN_ACTION_NUM : aNSC_ACTION_NUM)) return;
    pc_log("[PC] clerk %04X: action %d -> %d\n", clerk->npc.actor.fg_name, clerk->clerk_action, action);
    const Row row = row_of(clerk, action);
    clerk->clerk_action = action;
    // Action and process are stored before init runs, and nothing is written after it. An init may
    // therefore set up another action itself, and that later choice stands.
    clerk->clerk_process = row.process;
    // The animation starts before init, so an init that wants a different one can still replace
    // it. Without the clip table the action changes but the animation does not.
    if (const Npc_clip* clip = aNS_clip()) clip->Animation_init(&clerk->npc.actor, row.anime.animation, row.anime.talk_flag);
    row.init(clerk, play);
}

bool aNSC_forced_open(void) { return mSP_force_opend() != 0; }

// Takes an archive number, not a clerk number, and pushes the window on at once.
// aNSC_continue_with takes a clerk number and only sets what follows the present message.
void aNSC_change_msg(Shop_clerk_actor* clerk, s32 archive_no) {
    clerk->cur_msg_no = archive_no;
    mMsg_Set_continue_msg_num(win(), archive_no);
    mMsg_Set_ForceNext(win());
}

void aNSC_continue_with(Shop_clerk_actor* clerk, s32 clerk_no) {
    clerk->cur_msg_no = aNSC_get_msg_no(clerk, clerk_no);
    mMsg_Set_continue_msg_num(win(), clerk->cur_msg_no);
}

// Reads the order value that aNSC_clear_order_value sets to 0. Both must name the same pair (4,
// 9), or a handled order would be seen again.
u16 aNSC_order_value(void) { return mDemo_Get_OrderValue(4, 9); }
void aNSC_clear_order_value(void) { mDemo_Set_OrderValue(4, 9, 0); }
bool aNSC_at_continue(void) { return mMsg_Check_MainNormalContinue(win()) != 0; }
s32 aNSC_choice(void) { return mChoice_Get_ChoseNum(mChoice_Get_base_window_p()); }

// Succeeds only when the text has reached its continue point and a choice has been made; a
// negative number means none yet. On false, choice is left untouched.
bool aNSC_take_answer(s32* choice) {
    mChoice* cw = mChoice_Get_base_window_p();
    if (!aNSC_at_continue() || mChoice_Get_ChoseNum(cw) < 0) return false;
    *choice = mChoice_Get_ChoseNum(cw);
    // The choice is consumed here. Left in place, it would answer the next question before the
    // player had seen it.
    mChoice_Clear_ChoseNum(cw);
    return true;
}

void aNSC_set_item_name_str(u16 item, s32 slot) {
    u8 name[10];
    mIN_copy_name_str(name, item);
    // The measured length is passed instead of the full ten bytes, so the padding after a short
    // name stays out of the sentence. The article is set with the name so the text can use both.
    mMsg_Set_item_str_art(win(), slot, name, mMsg_Get_Length_String(name, sizeof name), mIN_get_item_article(item));
}

void aNSC_set_value_str(u32 value, s32 slot) {
    u8 text[66];
    std::memset(text, ' ', sizeof text);
    // Left-aligned, so the returned length ends at the last digit: the blanks
    // after it would stand between the number and the word that follows.
    const s32 n = mFont_UnintToString(text, sizeof text, value, 10, 1, 0, 0);
    mMsg_Set_free_str(win(), slot, text, n);
}

// Only a clerk with a melody instrument makes his melody. The constructor sets melody_inst to 0
// when he starts without a greeting, and then just the listening state is set.
void aNSC_Set_ListenAble(Shop_clerk_actor* clerk) {
    if (clerk->npc.melody_inst != 0) mMld_ActorMakeMelody(&clerk->npc.actor);
    mDemo_Set_ListenAble();
}

void aNSC_set_player_angle(void) {
    Game_play* play = reinterpret_cast<Game_play*>(gamePT);
    if (play == nullptr) return;
    Player_actor* player = reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
    if (player == nullptr) return;
    const xyz_t f = player->forward_pos;
    // Snaps the player's forward position to the middle of its 40-wide floor unit. The division is
    // a whole-number one: x = 130 gives 3, and 3.5 times 40 is 140. The player is then turned
    // towards that point rather than towards the raw position.
    const f32 cx = 40.0f * (static_cast<s32>(f.x) / 40 + 0.5f);
    const f32 cz = 40.0f * (static_cast<s32>(f.z) / 40 + 0.5f);
    const xyz_t at = player->actor.world.position;
    s_xyz angle = {0, atans_table(cz - at.z, cx - at.x), 0};
    // The null position leaves only the angle to be forced.
    Player_actor_Set_force_position_angle(player, nullptr, &angle, 0x20);
}

// True while either the speak or the talk demo belongs to this very clerk; a demo of another actor
// does not count.
bool aNSC_demo_runs(Shop_clerk_actor* clerk) {
    return mDemo_Check(aNSC_DEMO_SPEAK, &clerk->npc.actor) || mDemo_Check(aNSC_DEMO_TALK, &clerk->npc.actor);
}

void aNSC_set_stop_spd(Shop_clerk_actor* clerk) {
    clerk->npc.speed_target = 0.0f;
    clerk->npc.speed_accel = 0.0f;
    clerk->npc.speed_decel = 0.0f;
    // The actual speed is cleared along with the target, so the clerk halts at once instead of
    // slowing down. The walk and run settings leave it alone and change just the target and the
    // rates.
    clerk->npc.actor.speed = 0.0f;
}
void aNSC_set_walk_spd(Shop_clerk_actor* clerk) {
    clerk->npc.speed_target = 1.0f;
    clerk->npc.speed_accel = 0.1f;
    clerk->npc.speed_decel = 0.2f;
}
// Each value is four times the walking one, so the time to reach full speed stays in proportion.
void aNSC_set_run_spd(Shop_clerk_actor* clerk) {
    clerk->npc.speed_target = 4.0f;
    clerk->npc.speed_accel = 0.4f;
    clerk->npc.speed_decel = 0.8f;
}

bool aNSC_turn_to_player(Shop_clerk_actor* clerk) {
    Actor& a = clerk->npc.actor;
    // Turns by a step of 2048, a 32nd of a full turn of 65536 or 11.25 degrees, and reports
    // whether the angle has been reached. Callers repeat it until it returns true.
    const bool facing = chase_angle(&a.shape_info.rot.y, clerk->player_angle, 2048) != 0;
    // The movement direction follows the drawn one, otherwise the clerk would walk one way while
    // looking another.
    a.world.angle.y = a.shape_info.rot.y;
    return facing;
}

void aNSC_talk_demo_proc(Shop_clerk_actor* clerk, Game_play*) {
    if (!aNSC_demo_runs(clerk)) return;
    if (const Npc_clip* clip = aNS_clip()) clip->talk_demo_proc(&clerk->npc.actor);
}

void aNSC_sell_camera(Shop_clerk_actor* clerk, Game_play* play) {
    // Limits the camera to the actions from sell_check_before to chg_cloth_end_wait. The request
    // is made anew each frame, so it ends by itself when the action leaves this range.
    if (clerk->clerk_action < 38 || clerk->clerk_action > 48) return;
    const u16 item = clerk->talk_item;
    // The top hex digit is the kind and the next one the category. Item 0x2412 has kind 2 and
    // category 4 and counts as cloth; 0x2210 has kind 2 and category 2 and lies within the
    // ticket_tool range, while 0x2203 falls just below it and gets no camera.
    const s32 kind = item >> 12;
    const s32 category = (item >> 8) & 0xF;
    const bool furniture = kind == 1 || kind == 3;
    const bool cloth = kind == 2 && category == 4;
    const bool ticket_tool = kind == 2 && category == 2 && item >= 0x2204 && item <= 0x222B;
    if (!furniture && !cloth && !ticket_tool) return;
    xyz_t pos;
    mFI_UtNum2CenterWpos(&pos, clerk->talk_item_ut_x, clerk->talk_item_ut_z);
    // The unit number gives only a place on the floor, so the height is taken from the ground
    // there, with an offset of -40.
    pos.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(pos, -40.0f);
    Camera2_request_main_talk_pos(play, get_player_actor_withoutCheck(play), &pos, 5);
}

// ---- the actor ----

namespace {

void aNSC_BGcheck(Shop_clerk_actor* clerk) {
    mCoBG_BgCheckControll(nullptr, &clerk->npc.actor, 1, 0, 0, 8.0f, 0.0f);
}

void aNSC_set_zone_data(Shop_clerk_actor* clerk, Actor* player) {
    const aNSC_floor& f = aNSC_floor_of(clerk);
    const xyz_t& c = clerk->npc.actor.world.position;
    clerk->zone = static_cast<u8>(f.get_zone(c.x, c.z));
    // Without a player the last known player_zone is kept; the clerk's own zone is updated
    // regardless.
    if (player != nullptr) {
        clerk->player_zone = static_cast<u8>(f.get_zone(player->world.position.x, player->world.position.z));
    }
}

// Keeps a copy of the engine's angle to the player, which aNSC_turn_to_player then uses as its
// goal.
void aNSC_set_player_angl(Shop_clerk_actor* clerk) { clerk->player_angle = clerk->npc.actor.player_angle_y; }

// The clerk's own part of a frame, between the engine's two halves.
void own_step(Actor* actor, Game_play* play) {
    Shop_clerk_actor* clerk = clerk_of(actor);
    Actor* player = get_player_actor_withoutCheck(play);
    // The order counts: collision and the z limit settle the position first, the zones are worked
    // out from the settled position, and only then does the process run, so it decides on this
    // frame's values.
    aNSC_BGcheck(clerk);
    const aNSC_floor& f = aNSC_floor_of(clerk);
    // A negative lowest_z switches the limit off. It keeps the clerk from being pushed below that
    // z.
    if (f.lowest_z >= 0.0f && actor->world.position.z < f.lowest_z) actor->world.position.z = f.lowest_z;
    aNSC_set_zone_data(clerk, player);
    aNSC_set_player_angl(clerk);
    if (clerk->clerk_process != nullptr) clerk->clerk_process(clerk, play);
    // Comes after the process so that a talk begun in this frame is already served in it.
    aNSC_talk_demo_proc(clerk, play);
}

// One row per shop, indexed by the shop number. The rows name the shared move and draw, which is
// how those two reach the engine; the profiles do not carry them.
const Npc_ct_data ct_data[aNSC_SHOP_NUM] = {
    {aNSC_actor_move, aNSC_actor_draw, 0, nullptr, nullptr, nullptr, 1},
    {aNSC_actor_move, aNSC_actor_draw, 0, nullptr, nullptr, nullptr, 1},
    {aNSC_actor_move, aNSC_actor_draw, 0, nullptr, nullptr, nullptr, 1},
    {aNSC_actor_move, aNSC_actor_draw, 0, nullptr, nullptr, nullptr, 1},
};

}  // namespace

// Construction shared by the kinds of clerk. It sets no action, so a caller that gets true must
// still call aNSC_setupAction; on false the clerk's fields have not been set and the caller has to
// stop.
bool aNSC_clerk_ct(Actor* actor, Game_play* play, const Npc_ct_data* ct, u8 shop) {
    Shop_clerk_actor* clerk = clerk_of(actor);
    // The clerk makes no birth check: one stands behind each counter.
    if (!aNS_actor_ct(actor, play, ct, nullptr, false)) return false;
    clerk->shop = shop;
    clerk->npc.body_skeleton.morph_counter = 0.0f;
    clerk->talk_item = 0;
    // Shown from the first frame: his move never goes through the engine's
    // whole move, so its hidden start never applies to him.
    clerk->npc.hide_now = 0;
    actor->shape_info.shadow_on = 1;
    clerk->talk_start_timer = -1;
    // No action yet. Since -1 is no valid number, the first setup shows up in the log as a change
    // from -1.
    clerk->clerk_action = -1;
    return true;
}

void aNSC_actor_ct(Actor* actor, Game_play* play) {
    Shop_clerk_actor* clerk = clerk_of(actor);
    const s32 shop = shop_of_profile(actor->id);
    if (!aNSC_clerk_ct(actor, play, &ct_data[shop], static_cast<u8>(shop))) return;
    if (aNSC_forced_open()) clerk->npc.time_scale = 0.4f;
    s32 first = 0;
    // A door_actor of 0xFFFF skips the greeting: the clerk begins in action 80, plain waiting,
    // instead of 0, and gets no melody.
    if (common_data.door_data.door_actor == 0xFFFF) {
        clerk->npc.melody_inst = 0;
        first = 80;
    } else if (shop == aNSC_SHOP_DEPART && common_data.last_scene_no == 29) {
        clerk->npc.melody_inst = 0;
        actor->world.position.x = 320.0f;
        actor->world.position.z = 200.0f;
        actor->shape_info.rot.y = actor->world.angle.y = static_cast<s16>(0x8000);
        first = 80;
    }
    // Only a shop_status of exactly 1 sets the flag, and only in this shop.
    if (shop == aNSC_SHOP_DEPART) clerk->tokubai_flag = common_data.shop_status == 1 ? 1 : 0;
    // Has to come last, because the init of the first action may use the position, melody and flag
    // chosen above.
    aNSC_setupAction(clerk, play, first);
}

void aNSC_actor_dt(Actor* actor, Game_play* play) { aNS_actor_dt(actor, play); }
void aNSC_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNSC_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNSC_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNSC_actor_move(Actor* actor, Game_play* play) {
    // The engine's move is split so that own_step runs between its halves; calling the whole move
    // instead would leave the current action without its process.
    aNS_move_split(actor, play, own_step);
    if (aNSC_is_twin(clerk_of(actor))) aNMD_weight_ctrl(clerk_of(actor));
    // Runs after own_step, so an action changed in this frame already decides whether the camera
    // is asked for.
    aNSC_sell_camera(clerk_of(actor), play);
}

// Each shop keeps its own entry names; one body serves them all.
#define SHOP_ENTRIES(prefix)                                                                \
    void prefix##_actor_ct(Actor* a, Game_play* p) { aNSC_actor_ct(a, p); }               \
    void prefix##_actor_dt(Actor* a, Game_play* p) { aNSC_actor_dt(a, p); }               \
    void prefix##_actor_init(Actor* a, Game_play* p) { aNSC_actor_init(a, p); }           \
    void prefix##_actor_save(Actor* a, Game_play* p) { aNSC_actor_save(a, p); }
// Each use defines four forwarding functions for the profiles below. Move and draw are absent
// because ct_data supplies them.
SHOP_ENTRIES(aNSM)
SHOP_ENTRIES(aNCM)
SHOP_ENTRIES(aNSPM)
SHOP_ENTRIES(aNDM)
#undef SHOP_ENTRIES

namespace {
// Fills the profile's place between init and save. The clerk's real per-frame work is given by
// ct_data.
void none_proc1(Actor*, Game_play*) {}
}  // namespace

// The size must be that of Shop_clerk_actor, since the constructor writes the clerk's fields
// behind the plain actor. Its id of 48 has no case in shop_of_profile and reaches the first shop
// through the default.
Actor_profile actor_profile_48 = {48, ACTOR_PART_NPC, 0, 0, aNSC_ID_FIRST, 3, {}, sizeof(Shop_clerk_actor),
                                  aNSM_actor_ct, aNSM_actor_dt, aNSM_actor_init, none_proc1, aNSM_actor_save};
Actor_profile actor_profile_65 = {65, ACTOR_PART_NPC, 0, 0, aNSC_ID_CONV, 3, {}, sizeof(Shop_clerk_actor),
                                  aNCM_actor_ct, aNCM_actor_dt, aNCM_actor_init, none_proc1, aNCM_actor_save};
Actor_profile actor_profile_66 = {66, ACTOR_PART_NPC, 0, 0, aNSC_ID_SUPER, 3, {}, sizeof(Shop_clerk_actor),
                                  aNSPM_actor_ct, aNSPM_actor_dt, aNSPM_actor_init, none_proc1, aNSPM_actor_save};
Actor_profile actor_profile_67 = {67, ACTOR_PART_NPC, 0, 0, aNSC_ID_DEPART, 3, {}, sizeof(Shop_clerk_actor),
                                  aNDM_actor_ct, aNDM_actor_dt, aNDM_actor_init, none_proc1, aNDM_actor_save};
