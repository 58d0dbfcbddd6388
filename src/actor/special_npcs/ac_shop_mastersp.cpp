// The lottery-day shop master on the special NPC frame (indoor engine, think
// table): waiting at the counter, the draw at the drum, fetching and handing
// over a prize, the first-job finale and the goodbye.
#include "ac_shop_mastersp.h"

#include "ac_npc_special.h"

#include "actor/event_ctrl/ac_garagara.h"
#include "actor/furniture/ac_my_room.h"
#include "actor/structures/ac_shop_design.h"
#include "actors/actor_neighbours.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_obj.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "villagers/m_npc_house.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "libcq/qrand.h"

#include <cstdlib>
#include "player_records/m_private_types.h"

// Runs the lottery counter as two linked state machines: think rows from dt_tbl say what he does
// between talks, and talk procedures from proc react while a talk is open. aSHM_talk_end_chk joins
// them by starting the row in step_after_talk when the talk closes. A draw takes five tickets,
// fixes the result, walks the player to the drum and starts it; a win then sends him along a route
// of points to fetch the prize and hand it over. draw_result, route, step_after_route and
// step_after_talk carry the state from step to step, so each must be set before the row that reads
// it starts.
static_assert(sizeof(Npc_Shop_Mastersp) == 3552, "the lottery master's class is 3,552 bytes");

namespace {

constexpr aNS_variant kVariant = aNS_HOUSE;
using M = Npc_Shop_Mastersp;
M* sm(Actor* a) { return reinterpret_cast<M*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }

// Engine actions of the house variant he asks for.
enum { ACT_WAIT = 0, ACT_WALK = 2, ACT_TURN = 3 };
// The player's actions he waits on.
enum { PL_DEMO_WAIT = 75, PL_DEMO_WALK = 76, PL_ROTATE_OCTAGON = 87 };
enum : u16 { EXIT_ITEM = 0x4081 };
// The base of a run of event numbers, one per player; player_no is added before each use.
enum : u32 { FIRST_JOB_LAST_STAGE = 0x2000000E };

// ---- talks -------------------------------------------------------------------------

struct Talk_row {
    s32 msg;
    u8 proc;
    u8 turn;
    u8 camera;
};
// talk_row picks a line from this table for talk-button talks and from speak_table for forced
// ones. The proc column is an index into the procedure table: 4305 starts with talk_try.
const Talk_row talk_table[3] = {{4305, 0, 1, 3}, {4319, 6, 1, 3}, {4324, 6, 1, 3}};
const Talk_row speak_table[11] = {
    {4254, 7, 0, 1}, {4320, 6, 1, 1}, {4313, 3, 1, 3}, {4314, 3, 1, 3}, {4315, 3, 1, 3}, {4309, 1, 1, 3},
    {4323, 4, 1, 3}, {4316, 5, 1, 3}, {4317, 2, 1, 3}, {4326, 3, 1, 1}, {2090, 3, 1, 3},
};
enum {
    MSG_DRAW = 4308,
    MSG_TOO_FEW = 4307,
    MSG_AGAIN = 4311,
    MSG_NO_MORE = 4310,
};
const u16 draw_sound[3] = {127, 353, 354};

// ---- the walking points and routes ---------------------------------------------------

const s16 base_table_x[4] = {160, 240, 240, 240};
// Read together with base_table_x by shop level, so level 0 stands at (160, 140) and level 2 at
// (240, 300).
const s16 base_table_z[4] = {140, 140, 300, 300};
// The used length of each root_table row. It cannot be told from the rows themselves, since unused
// cells are 0 and point 0 is a real target, the counter.
const u8 root_max[aSHM_ROUTES] = {1, 3, 3, 2, 2, 3, 2, 2, 3, 3};
// The first nine rows come in threes, one set per prize: 3 * draw_result leads to the prize, the
// next row to the player at the drum, and the one after back to point 0. Prize 1 thus uses rows 3,
// 4 and 5. Row 9 goes to the player for the first-job finale, which returns by row 5.
const u8 root_table[aSHM_ROUTES][3] = {{1}, {4, 5, 6}, {5, 4, 0}, {7, 2}, {8, 9},
                                       {8, 7, 0}, {4, 3}, {5, 6}, {5, 4, 0}, {7, 8, 10}};

s16 angle_to_player(const M* m) { return m->npc.actor.player_angle_y; }
// Widened to s32 before the sign is dropped, so -32768 gives 32768, a value s16 cannot hold.
s32 abs_angle(const M* m) { return std::abs((s32)angle_to_player(m)); }

Player_actor* player_of(Game_play* play) {
    return reinterpret_cast<Player_actor*>(get_player_actor_withoutCheck(play));
}
const Shop_Design_clip* design_clip() { return static_cast<const Shop_Design_clip*>(CLIP(CLIP_SHOP_DESIGN)); }
const Garagara_clip* drum_clip() { return static_cast<const Garagara_clip*>(CLIP(CLIP_GARAGARA)); }
const My_Room_clip* room_clip() { return static_cast<const My_Room_clip*>(CLIP(aMR_CLIP_SLOT)); }

void drum_start(s32 result) {
    const Garagara_clip* c = drum_clip();
    if (c != nullptr && c->anime_start_proc != nullptr) c->anime_start_proc(result);
}
void drum_delete_ball() {
    const Garagara_clip* c = drum_clip();
    if (c != nullptr && c->delete_ball_proc != nullptr) c->delete_ball_proc();
}

// a (s16), 0 (s16), b (s16), c (s16), 0 (s32), as the house engine reads them.
s32 set_request_act(M* m, u8 priority, u8 act, u8 type, s16 a, s16 b, s16 c) {
    Npc_actor* npc = &m->npc;
    if (priority < npc->request_priority) return 0;
    npc->request_priority = priority;
    npc->request_act = act;
    npc->request_type = type;
    npc->request_data = {};
    npc->request_data.kind = (u8)a;
    npc->request_data.x = b;
    npc->request_data.z = c;
    return 1;
}

bool demo_running(M* m) { return aNS_talk_running(&m->npc.actor) != 0; }

// ---- think rows ---------------------------------------------------------------------

void none_proc(Actor*, Game_play*) {}

void normal_wait_init(Actor* a, Game_play*) { set_request_act(sm(a), 4, ACT_WAIT, 2, 1, 0, 0); }
void normal_turn_init(Actor* a, Game_play*) {
    M* m = sm(a);
    // The target lies 10 units further along z than he does, so the turn leaves him facing
    // straight out from the counter.
    set_request_act(m, 4, ACT_TURN, 3, 0, (s16)m->npc.actor.world.position.x,
                    (s16)(m->npc.actor.world.position.z + 10.0f));
}
void move_init(Actor* a, Game_play*) {
    M* m = sm(a);
    set_request_act(m, 4, ACT_WALK, 3, 0, m->points[m->route_point][0], m->points[m->route_point][1]);
}
void move_turn_init(Actor* a, Game_play*) {
    M* m = sm(a);
    set_request_act(m, 4, ACT_TURN, 3, 0, m->points[m->route_point][0], m->points[m->route_point][1]);
}
void hirou_init(Actor* a, Game_play*) {
    M* m = sm(a);
    // Turns him towards a spot 10 units beyond the standing point, where the prize is. The timer
    // then paces hirou.
    set_request_act(m, 4, ACT_TURN, 3, 0, m->points[m->route_point][0], (s16)(m->points[m->route_point][1] - 10));
    m->step_timer = 20;
}
// First half of the finale: he speaks, then row 14 takes him along route 9 to the player, and
// step_after_route brings up row 23.
void happy_academy_init(Actor* a, Game_play*) {
    M* m = sm(a);
    m->step_after_route = 23;
    aSHM_set_start_avoid_pos(m, 9);
}
void happy_academy2_init(Actor* a, Game_play*) {
    M* m = sm(a);
    // With the event off, aSHM_set_start_think no longer picks row 22, so the finale does not
    // start over when he is back at the counter.
    mEv_EventOFF(FIRST_JOB_LAST_STAGE + common_data.player_no);
    m->step_after_route = 24;
    aSHM_set_start_avoid_pos(m, 5);
}

s32 player_go_away(Game_play* play) {
    Player_actor* p = player_of(play);
    return p != nullptr && design_clip() != nullptr && p->forward_item == EXIT_ITEM ? 1 : 0;
}

// Reports a press of the button at a displayed prize. After a hit, step_timer ignores the next 10
// calls so one press does not count repeatedly. Empty units, units marked as given and 0xFFFF do
// not count.
s32 player_buy(M* m, Game_play* play) {
    if (m->step_timer > 0) {
        m->step_timer--;
        return 0;
    }
    Player_actor* p = player_of(play);
    const Shop_Design_clip* d = design_clip();
    if (p == nullptr || d == nullptr || p->a_pressed != 1 || d->unitnum2itemno_proc == nullptr) return 0;
    s32 ux = 0, uz = 0;
    mFI_Wpos2UtNum(&ux, &uz, p->forward_pos);
    const u16 item = d->unitnum2itemno_proc(ux, uz);
    if (item == 0 || item == aSHM_GIVEN || item == 0xFFFF) return 0;
    m->step_timer = 10;
    return 1;
}

void normal_wait_common(M* m, Game_play* play) {
    // Leaving is tested first, so at the exit the goodbye wins over a press at a prize.
    if (player_go_away(play)) aSHM_setup_think_proc(m, play, 4);
    else if (player_buy(m, play)) aSHM_setup_think_proc(m, play, 5);
}
void normal_wait(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (abs_angle(m) > aSHM_FRONT_ANGLE) {
        aSHM_setup_think_proc(m, play, 2);
        m->npc.actor.talk_distance = 55.0f;
    }
    // Runs even after the switch to row 2 above, so a goodbye or a prize talk can still replace
    // that row in the same call.
    normal_wait_common(m, play);
}
void normal_wait2(Actor* a, Game_play* play) {
    M* m = sm(a);
    // Row 1, used when no prize is left, handles front and side by itself: it changes the talk
    // distance and keeps its row, where rows 0 and 2 swap with each other.
    m->npc.actor.talk_distance = abs_angle(m) <= aSHM_FRONT_ANGLE ? 100.0f : 55.0f;
    normal_wait_common(m, play);
}
void normal_wait3(Actor* a, Game_play* play) {
    M* m = sm(a);
    // Strictly less here and strictly greater in normal_wait, so an angle exactly on the limit
    // keeps the present row instead of flipping between them.
    if (abs_angle(m) < aSHM_FRONT_ANGLE) {
        aSHM_setup_think_proc(m, play, 0);
        m->npc.actor.talk_distance = 100.0f;
    }
    normal_wait_common(m, play);
}
void normal_turn(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (m->npc.action == ACT_TURN) aSHM_set_start_think(m, play);
}
void move(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (m->npc.action != ACT_WALK && m->npc.action != ACT_WAIT) return;
    // One point of the route is reached. Past the last one the row in step_after_route takes over;
    // on route 3, with two points, that happens when route_step becomes 2.
    m->route_step++;
    if (m->route_step >= root_max[m->route]) {
        aSHM_setup_think_proc(m, play, m->step_after_route);
        return;
    }
    m->route_point = root_table[m->route][m->route_step];
    aSHM_setup_think_proc(m, play, 13);
}
void move_turn(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (m->npc.action == ACT_TURN) aSHM_setup_think_proc(m, play, 13);
}

f32 base_x(const M* m) { return m->points[0][0]; }
f32 base_z(const M* m) { return m->points[0][1]; }

// Repeats the walk request until the player is seen walking. Rows 16 to 20 advance like this one
// by one, each waiting for the player's state to change, so no step runs ahead of the player.
void move_player(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (mPlib_get_player_actor_main_index(play) == PL_DEMO_WALK) aSHM_setup_think_proc(m, play, 17);
    else mPlib_request_main_demo_walk_type1(play, 0, base_x(m), base_z(m) + 80.0f, 2.0f);
}
void wait_player(Actor* a, Game_play* play) {
    if (mPlib_get_player_actor_main_index(play) != PL_DEMO_WALK) aSHM_setup_think_proc(sm(a), play, 18);
}
void wait_player2(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (mPlib_get_player_actor_main_index(play) == PL_ROTATE_OCTAGON) {
        aSHM_setup_think_proc(m, play, 19);
        return;
    }
    const xyz_t pos = {base_x(m), m->npc.actor.world.position.y, base_z(m) + 78.0f};
    mPlib_request_main_rotate_octagon_type1(play, &pos, (s16)0x8000);
}
void wait_player3(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (mPlib_Check_RotateOctagon(play) != 1) return;
    aSHM_setup_think_proc(m, play, 20);
    // The drum starts once the player's turning action reports 1, and is given the result fixed
    // earlier by fukubiki_before_process.
    drum_start(m->draw_result);
}
void wait_player4(Actor* a, Game_play* play) {
    M* m = sm(a);
    // When the action is over, prizes 0 to 2 lead to rows 6 to 8, each with its own winning line.
    if (mPlib_Check_RotateOctagon(play) == 0) aSHM_setup_think_proc(m, play, m->draw_result + 6);
}
void hirou(Actor* a, Game_play* play) {
    M* m = sm(a);
    // Halfway through the 20-call pause the furniture disappears. The slot must still hold the
    // prize's number here; give_player overwrites it later.
    if (m->step_timer == 10) aSHM_remove_gift(m, mSP_GetShopInfo()->lottery_goods[m->draw_result]);
    if (m->step_timer > 0) {
        m->step_timer--;
        return;
    }
    // A prize that lay on no unit leaves no mark anywhere.
    if (m->prize_unit_x >= 0) mFI_UtNumtoFGSet_common(aSHM_GIVEN, m->prize_unit_x, m->prize_unit_z, 0);
    // Prize routes start at 3 * draw_result, so the next number is the walk from the prize to the
    // player. Row 10 then hands it over.
    aSHM_set_start_avoid_pos(m, m->route + 1);
    m->step_after_route = 10;
    aSHM_setup_think_proc(m, play, 14);
}
void happy_academy3(Actor* a, Game_play* play) {
    // The player was left in the demo wait by the last talk and is released first; he turns back
    // to his normal rows only once the player has left that state.
    if (mPlib_get_player_actor_main_index(play) == PL_DEMO_WAIT) mPlib_request_main_wait_type3(play);
    else aSHM_setup_think_proc(sm(a), play, 3);
}

void norm_talk_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_TALK, a, aSHM_set_norm_talk_info); }
void force_talk_request(Actor* a, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, a, aSHM_set_force_talk_info); }

// What he does outside a talk. main runs from aSHM_think_main, init once on entering the row,
// talk_request while he is open to a talk; talk_row and after_talk name the line to speak and the
// row to follow it.
struct Think_row {
    aNPC_actor_proc main;
    aNPC_actor_proc init;
    aNPC_actor_proc talk_request;
    u8 talk_row;
    u8 after_talk;
};
// Other code names rows by number, so inserting one shifts them all. A win with prize 0 runs 16 to
// 20, then 6, 14 and 13 along the route, 21, 14 and 13 again, 10, and at last 11 or 12.
const Think_row dt_tbl[aSHM_THINK_ROWS] = {
    {normal_wait, normal_wait_init, norm_talk_request, 0, 3},
    {normal_wait2, normal_wait_init, norm_talk_request, 1, 3},
    {normal_wait3, normal_wait_init, norm_talk_request, 2, 3},
    {normal_turn, normal_turn_init, none_proc, 0, 3},
    {none_proc, normal_wait_init, force_talk_request, 0, 15},
    {none_proc, normal_wait_init, force_talk_request, 1, 3},
    {none_proc, normal_wait_init, force_talk_request, 2, 14},
    {none_proc, normal_wait_init, force_talk_request, 3, 14},
    {none_proc, normal_wait_init, force_talk_request, 4, 14},
    {none_proc, normal_wait_init, force_talk_request, 5, 3},
    {none_proc, normal_wait_init, force_talk_request, 6, 14},
    {none_proc, normal_wait_init, force_talk_request, 7, 3},
    {none_proc, normal_wait_init, force_talk_request, 8, 3},
    {move, move_init, none_proc, 0, 14},
    {move_turn, move_turn_init, none_proc, 0, 13},
    {none_proc, none_proc, none_proc, 0, 15},  // after the goodbye he stands until the scene ends
    {move_player, none_proc, none_proc, 0, 16},
    {wait_player, none_proc, none_proc, 0, 17},
    {wait_player2, none_proc, none_proc, 0, 18},
    {wait_player3, none_proc, none_proc, 0, 19},
    {wait_player4, none_proc, none_proc, 0, 20},
    {hirou, hirou_init, none_proc, 0, 21},
    {none_proc, happy_academy_init, force_talk_request, 9, 14},
    {none_proc, happy_academy2_init, force_talk_request, 10, 14},
    {happy_academy3, normal_wait_init, none_proc, 0, 24},
};

// ---- talk procedures --------------------------------------------------------------------

void set_draw_or_refuse(M* m) {
    // Fewer than five tickets of this month's kind end the talk without a draw.
    if (check_lottery_ticket(m->ticket_month) != 1) {
        mMsg_Set_continue_msg_num(win(), MSG_TOO_FEW);
        aSHM_change_talk_proc(m, 6);
        return;
    }
    // A prize must have a pocket to go to: with none left once the tickets
    // are taken there is no draw and the tickets stay where they are.
    if (!aSHM_pocket_free_after_tickets(m->ticket_month)) {
        mMsg_Set_continue_msg_num(win(), MSG_TOO_FEW);
        aSHM_change_talk_proc(m, 6);
        return;
    }
    mMsg_Set_continue_msg_num(win(), MSG_DRAW);
    fukubiki_before_process(m);
}

void talk_try(Actor* a, Game_play*) {
    M* m = sm(a);
    if (mMsg_Check_MainNormalContinue(win()) != 1) return;
    // draw_result holds the menu choice for a moment; fukubiki_before_process replaces it with the
    // real result. A value other than 0 or 1 leaves this procedure in place for the next call.
    m->draw_result = (s16)mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (m->draw_result == 0) set_draw_or_refuse(m);
    else if (m->draw_result == 1) aSHM_change_talk_proc(m, 6);
}
void talk_hazure(Actor* a, Game_play*) {
    M* m = sm(a);
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) != 3) return;
    // Resets the signal from the message once it is used, so the next procedure waiting on the
    // same slot does not see an old value.
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    const s32 again = check_lottery_ticket(m->ticket_month);
    mMsg_Set_continue_msg_num(win(), again == 1 ? MSG_AGAIN : MSG_NO_MORE);
    // With tickets for another draw he moves to talk_retry; otherwise talk_tamakesi clears the
    // ball when the talk ends.
    aSHM_change_talk_proc(m, again == 1 ? 2 : 5);
}
void talk_retry(Actor* a, Game_play*) {
    M* m = sm(a);
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) != 2) return;
    // The ball of the last draw goes first, whatever the answer, so a new draw finds the drum
    // empty.
    drum_delete_ball();
    m->draw_result = (s16)mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
    if (m->draw_result == 0) {
        // The ticket count needs no second test: both ways into this procedure have passed
        // check_lottery_ticket.
        if (aSHM_pocket_free_after_tickets(m->ticket_month)) {
            fukubiki_before_process(m);
        } else {
            mMsg_Set_continue_msg_num(win(), MSG_TOO_FEW);
            aSHM_change_talk_proc(m, 6);
        }
    } else if (m->draw_result == 1) {
        aSHM_change_talk_proc(m, 6);
    }
}
void stop_player(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == 1) {
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
        // The bounds keep a miss, which has no sound of its own, from reading past the three
        // entries.
        if (m->draw_result >= 0 && m->draw_result < 3) sAdo_SysTrgStart(draw_sound[m->draw_result]);
    }
    if (demo_running(m)) return;
    // Once the talk is over, the player is put in the demo wait so that he stands still for the
    // walk to the drum or the prize.
    if (mPlib_get_player_actor_main_index(play) == PL_DEMO_WAIT) aSHM_change_talk_proc(m, 6);
    else mPlib_request_main_demo_wait_type1(play, 0, nullptr);
}
// Shows the handing over. The prize itself went into a pocket in to_atari; here the item number is
// passed to the demo and the slot is marked as given.
void give_player(Actor* a, Game_play*) {
    M* m = sm(a);
    u16* slot = &mSP_GetShopInfo()->lottery_goods[m->draw_result];
    mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 1, 2);
    // Must be read before the slot is overwritten below, or the marker would be shown in place of
    // the prize.
    mDemo_Set_OrderValue(aNS_ORDER_ITEM_ROW, 0, *slot);
    mDemo_Set_OrderValue(aNS_ORDER_ITEM_ROW, 1, 7);
    mDemo_Set_OrderValue(aNS_ORDER_ITEM_ROW, 2, 0);
    *slot = aSHM_GIVEN;
    aSHM_change_talk_proc(m, 3);
    aSHM_set_start_avoid_pos(m, m->route + 1);
    // The slot is already marked, so this prize no longer counts. With nothing left to win, or too
    // few tickets, row 11 ends the lottery talk; otherwise row 12 offers another draw.
    m->step_after_route = check_null_lottery() || check_lottery_ticket(m->ticket_month) == 0 ? 11 : 12;
}
void talk_tamakesi(Actor* a, Game_play*) {
    // Relies on aSHM_talk_end_chk calling the procedure before it tests for the end, which gives
    // this one last call with the talk closed.
    if (!demo_running(sm(a))) drum_delete_ball();
}
void say_goodbye(Actor* a, Game_play*) {
    if (mMsg_Check_idling_now(win()) != 1) return;
    mMsg_request_main_disappear_wait_type1(win());
    aSHM_change_talk_proc(sm(a), 8);
}
void exit_wait(Actor*, Game_play* play) {
    if (mMsg_Check_main_wait(win()) != 1) return;
    // Once a scene change is pending the music calls are left out, so later calls do not repeat
    // the wipe.
    if (play->change_request == 0) {
        mBGMPsComp_scene_mode(14);
        mBGMPsComp_volume_talk_end();
        mBGMPsComp_make_ps_wipe(405);
    }
    goto_other_scene(play, &common_data.structure_exit_door_data, 1);
}

const aNPC_actor_proc proc[9] = {talk_try, talk_hazure, talk_retry, stop_player, give_player,
                                 talk_tamakesi, none_proc, say_goodbye, exit_wait};

// ---- frame plug-ins -------------------------------------------------------------------

void think_proc(Actor* a, Game_play* play, s32 phase) {
    M* m = sm(a);
    if (phase == 0) {
        m->npc.actor.col_status.weight = MASSTYPE_HEAVY;
        m->npc.hide_request = 0;
        aSHM_set_start_think(m, play);
        // Set only at this start, so the kind of ticket he accepts stays the same even if the
        // clock passes into a new month.
        m->ticket_month = common_data.time.now_time.month;
        return;
    }
    const s32 step = m->think_step;
    // The waiting rows 0 to 2 and row 24 run on every call. The others hold until action_step
    // reads 255, which is why move and move_turn can take the action they see as finished.
    if (step <= 2 || step == 24 || m->npc.action_step == 255) aSHM_think_main(m, play);
    else if (m->npc.action == ACT_WALK) m->npc.turn_step = 4096;
}

void schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, play, think_proc, kVariant);
    else aNS_schedule_main(a, play);
}

const Npc_ct_data ct_data = {aSHM_actor_move, aSHM_actor_draw, 5, none_proc, aSHM_talk_init, aSHM_talk_end_chk, 0};

}  // namespace

// ---- the rows and talks --------------------------------------------------------------

void aSHM_setup_think_proc(M* m, Game_play* play, s32 row) {
    if (row < 0 || row >= aSHM_THINK_ROWS) return;
    const Think_row& r = dt_tbl[row];
    m->think_step = row;
    m->think_main = r.main;
    m->npc.talk_request_proc = r.talk_request;
    m->talk_row = r.talk_row;
    m->step_after_talk = r.after_talk;
    r.init(&m->npc.actor, play);
}

void aSHM_think_main(M* m, Game_play* play) {
    if (m->think_main != nullptr) m->think_main(&m->npc.actor, play);
}

void aSHM_set_start_think(M* m, Game_play* play) {
    // The finale applies to residents only and comes before any waiting row; a visitor's player
    // number is not looked up in the events.
    if (mLd_PlayerManKindCheck() == 0 && mEv_CheckEvent(FIRST_JOB_LAST_STAGE + common_data.player_no)) {
        aSHM_setup_think_proc(m, play, 22);
        return;
    }
    m->npc.actor.talk_distance = 55.0f;
    // Without prizes the facing does not matter here, as row 1 handles both cases. Otherwise the
    // angle picks row 0 with talk distance 100 or row 2 with 55.
    if (check_null_lottery()) {
        aSHM_setup_think_proc(m, play, 1);
    } else if (abs_angle(m) < aSHM_FRONT_ANGLE) {
        m->npc.actor.talk_distance = 100.0f;
        aSHM_setup_think_proc(m, play, 0);
    } else {
        aSHM_setup_think_proc(m, play, 2);
    }
}

// Some procedures need preparing as they are chosen: 3 relies on the player returning to the demo
// wait, and 7 waits for an idling state that has to be requested.
s32 aSHM_change_talk_proc(M* m, s32 n) {
    if (n < 0 || n >= 9) return 0;
    m->talk_process = proc[n];
    if (n == 3) mDemo_Set_talk_return_demo_wait(1);
    if (n == 7) mMsg_Set_idling_req(win());
    return 1;
}

namespace {
void set_talk_from(M* m, const Talk_row& row) {
    aNS_set_talk_msg(&m->npc.actor, row.msg);
    mDemo_Set_talk_turn(row.turn);
    mDemo_Set_camera(row.camera);
    aSHM_change_talk_proc(m, row.proc);
}
}  // namespace

// Called back by the demo request. A row outside the table leaves message and procedure as they
// are.
void aSHM_set_norm_talk_info(Actor* a) {
    M* m = sm(a);
    if (m->talk_row < 0 || m->talk_row >= 3) return;
    set_talk_from(m, talk_table[m->talk_row]);
}

void aSHM_set_force_talk_info(Actor* a) {
    M* m = sm(a);
    if (m->talk_row < 0 || m->talk_row >= 11) return;
    set_talk_from(m, speak_table[m->talk_row]);
    // The lottery's own lines come without his voice melody.
    if (m->talk_row >= 2 && m->npc.voice_melody != 0) {
        m->saved_voice = m->npc.voice_melody;
        m->npc.voice_melody = 0;
    }
}

s32 aSHM_talk_init(Actor* a, Game_play*) {
    // Stops further talk requests while this one runs; aSHM_setup_think_proc puts in the new row's
    // request afterwards.
    sm(a)->npc.talk_request_proc = none_proc;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}

// The procedure runs before the end test, so it can still change step_after_talk in the closing
// call. While the talk goes on the result is 0.
s32 aSHM_talk_end_chk(Actor* a, Game_play* play) {
    M* m = sm(a);
    if (m->talk_process != nullptr) m->talk_process(a, play);
    if (demo_running(m)) return 0;
    aSHM_setup_think_proc(m, play, m->step_after_talk);
    if (m->saved_voice != 0) m->npc.voice_melody = (s16)m->saved_voice;
    return 1;
}

// ---- points and routes -------------------------------------------------------------------

s32 aSHM_ftr_revise_x(s32 unit_kind) { return unit_kind == 0 ? -20 : 0; }
s32 aSHM_ftr_revise_z(s32 unit_kind) { return unit_kind == 2 ? 0 : -40; }

// Fills the points that the routes refer to and places him on point 0. At level 0 with a kind 0
// prize in slot 0, point 1 becomes (160 - 20, 140 - 2 - 40) = (140, 98).
void aSHM_set_base_position(M* m, Game_play* play) {
    s32 level = mSP_GetShopLevel();
    if (level < 0 || level > 3) level = 0;
    const s16 bx = base_table_x[level], bz = base_table_z[level];
    const u16* prizes = mSP_GetShopInfo()->lottery_goods;
    s16 rx[3], rz[3];
    for (s32 k = 0; k < 3; k++) {
        const s32 kind = aMR_GetFurnitureUnit(prizes[k]);
        rx[k] = (s16)aSHM_ftr_revise_x(kind);
        rz[k] = (s16)aSHM_ftr_revise_z(kind);
    }
    const s16 pts[10][2] = {
        {bx, bz},
        {(s16)(bx + rx[0]), (s16)(bz - 2 + rz[0])},
        {(s16)(bx + 80 + rx[1]), (s16)(bz - 2 + rz[1])},
        {(s16)(bx - 80 + rx[2]), (s16)(bz - 2 + rz[2])},
        {(s16)(bx - 80), bz},
        {(s16)(bx - 80), (s16)(bz + 80)},
        {(s16)(bx - 40), (s16)(bz + 80)},
        {(s16)(bx + 80), bz},
        {(s16)(bx + 80), (s16)(bz + 80)},
        {(s16)(bx + 40), (s16)(bz + 80)},
    };
    for (s32 i = 0; i < 10; i++) {
        m->points[i][0] = pts[i][0];
        m->points[i][1] = pts[i][1];
    }
    const Actor* player = get_player_actor_withoutCheck(play);
    m->points[10][0] = player != nullptr ? (s16)player->world.position.x : 0;
    // Point 10 is the player's place as he enters, 60 units short in z so that the two do not
    // overlap. It is not updated afterwards.
    m->points[10][1] = player != nullptr ? (s16)(player->world.position.z - 60.0f) : 0;
    m->npc.actor.world.position.x = bx;
    m->npc.actor.world.position.z = bz;
}

// Loads the first point of a route but starts no movement; the caller sets step_after_route and
// lets row 14 follow, directly or after a talk.
void aSHM_set_start_avoid_pos(M* m, s32 route) {
    if (route < 0 || route >= aSHM_ROUTES) return;
    m->route = (s16)route;
    m->route_step = 0;
    m->route_point = root_table[route][0];
}

// ---- tickets and the draw -------------------------------------------------------------------

s32 check_null_lottery(void) {
    const u16* l = mSP_GetShopInfo()->lottery_goods;
    for (s32 k = 0; k < 3; k++)
        if (l[k] != 0 && l[k] != aSHM_GIVEN) return 0;
    return 1;
}

// Returns how many tickets a pocket holds, 1 to 8, or 0 if it has none for this month. An item
// with any of its low four condition bits set does not count.
s32 search_lottery_ticket(const Private_info* priv, s32 pocket, s32 month) {
    if (priv == nullptr || pocket < 0 || pocket >= mPr_POCKETS_NUM) return 0;
    if ((priv->pocket_cond[pocket] & 0xF) != 0) return 0;
    const u16 item = priv->pockets[pocket];
    // The item number carries month and count: 0x2C13 has 2 in bits 3 to 6 and 3 in the low bits,
    // so it is four tickets for month 3.
    if ((item >> 12) != 2 || ((item >> 8) & 0xF) != 0xC || ((item >> 3) & 0xF) + 1 != month) return 0;
    return (item & 7) + 1;
}

s32 check_lottery_ticket(s32 month) {
    const Private_info* priv = common_data.now_private;
    s32 sum = 0;
    // Stops as soon as five are found. A missing player record adds 0 for each pocket and so gives
    // no draw.
    for (s32 i = 0; i < mPr_POCKETS_NUM && sum < 5; i++) sum += search_lottery_ticket(priv, i, month);
    return sum >= 5 ? 1 : 0;
}

namespace {
// The reverse of the decoding in search_lottery_ticket. n must be at least 1, since 0 would give
// the number just below this month's range.
u16 ticket_item(s32 month, s32 n) { return (u16)(0x2C00 + 8 * (month - 1) + (n - 1)); }

void uketori_lottery_ticket_amari(Private_info* priv, s32 pocket, s32 taken, s32 month) {
    const s32 left = search_lottery_ticket(priv, pocket, month) - taken;
    mPr_SetPossessionItem(priv, pocket, ticket_item(month, left), 0);
}
}  // namespace

// Takes five tickets in pocket order. With 3 and 4 in two pockets the first is emptied, 2 are
// still owed, and the second is rewritten as 2. The total must have been checked beforehand, as a
// shortage is not reported.
void uketori_lottery_ticket(s32 month) {
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return;
    s32 remain = 5;
    for (s32 i = 0; i < mPr_POCKETS_NUM && remain > 0; i++) {
        const s32 n = search_lottery_ticket(priv, i, month);
        if (n <= 0) continue;
        // An exact match empties the pocket here, so the function for leftovers is called only
        // with at least one ticket remaining.
        if (n <= remain) mPr_SetPossessionItem(priv, i, 0, 0);
        else uketori_lottery_ticket_amari(priv, i, remain, month);
        remain -= n;
    }
}

// Plays through uketori_lottery_ticket without changing anything, to see whether a pocket would be
// free. With full pockets and all tickets in one stack of 8, three remain in place and the answer
// is 0.
s32 aSHM_pocket_free_after_tickets(s32 month) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return 0;
    s32 remain = 5;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (priv->pockets[i] == 0) return 1;
        const s32 n = search_lottery_ticket(priv, i, month);
        if (n > 0 && remain > 0) {
            if (n <= remain) return 1;  // this pocket is emptied
            remain -= n;
        }
    }
    return 0;
}

s32 aSHM_draw_slot(f32 r) {
    // Out of 100 steps, 0 to 4 win slot 0, 5 to 14 slot 1 and 15 to 34 slot 2; the rest miss. An r
    // of 0.149 gives 14 and so slot 1.
    const s32 d = (s32)(100.0f * r);
    if (d <= 4) return 0;
    if (d <= 14) return 1;
    if (d <= 34) return 2;
    return aSHM_MISS;
}

void fukubiki_before_process(M* m) {
    const f32 r = fqrand();
    // The tickets go before the prize is stored, because the pocket it needs may be the one they
    // empty.
    uketori_lottery_ticket(m->ticket_month);
    aSHM_change_talk_proc(m, 3);
    // Replaces the follow-up row of the current talk, so that its end leads to the drum and not
    // back to waiting.
    m->step_after_talk = 16;
    m->draw_result = (s16)aSHM_draw_slot(r);
    // A slot whose prize is gone turns into a miss; the chance does not pass to another prize. The
    // tickets are spent all the same.
    if (m->draw_result < aSHM_MISS && to_atari(m) == 0) m->draw_result = aSHM_MISS;
}

// Settles a win at once, before the drum turns: the prize's name goes into the message, the item
// into a free pocket, and the route to the prize is loaded. Returns 0 without changes when the
// slot has nothing to give.
s32 to_atari(M* m) {
    if (m->draw_result < 0 || m->draw_result >= 3) return 0;
    const u16 prize = mSP_GetShopInfo()->lottery_goods[m->draw_result];
    if (prize == 0 || prize == aSHM_GIVEN) return 0;
    u8 name[10];
    mIN_copy_name_str(name, prize);
    mMsg_Set_item_str_art(win(), 0, name, mMsg_Get_Length_String(name, 10), mIN_get_item_article(prize));
    if (common_data.now_private != nullptr) mPr_SetFreePossessionItem(common_data.now_private, prize, 1);
    aSHM_set_start_avoid_pos(m, 3 * m->draw_result);
    m->step_after_route = 21;
    return 1;
}

s32 aSHM_get_Fgitem_pos(u16 item, s32* x, s32* z) {
    const Item_no* top = mFI_BkNumtoUtFGTop(0, 0);
    if (top == nullptr) return 0;
    // The room is 16 by 16 units stored row by row, so index 37 is x 5, z 2. The first match is
    // taken if the item lies there more than once.
    for (s32 i = 0; i < 256; i++) {
        if (top[i] == item) {
            *x = i % 16;
            *z = i / 16;
            return 1;
        }
    }
    return 0;
}

void aSHM_remove_gift(M* m, u16 item) {
    s32 x = 0, z = 0;
    if (!aSHM_get_Fgitem_pos(item, &x, &z)) {
        // A negative unit tells hirou that there is no place to mark, and clears what an earlier
        // prize left there.
        m->prize_unit_x = -1;
        m->prize_unit_z = -1;
        return;
    }
    const My_Room_clip* room = room_clip();
    if (room != nullptr && room->unitnum2ftritemno_ftrid != nullptr && room->ftrid2extinguish_furniture != nullptr) {
        u16 ftr_item = 0;
        s32 ftr_id = 0;
        // The item number alone is not enough to remove furniture; the unit first has to be turned
        // into the furniture's id.
        if (room->unitnum2ftritemno_ftrid(&ftr_item, &ftr_id, x, z, 0) == 1) room->ftrid2extinguish_furniture(ftr_id);
    }
    m->prize_unit_x = x;
    m->prize_unit_z = z;
}

// ---- the profile's functions -------------------------------------------------------------

void aSHM_actor_ct(Actor* a, Game_play* play) {
    // If the frame refuses the set-up, the points and the saved voice are left untouched.
    if (!aNS_actor_ct(a, play, &ct_data, schedule_proc, true)) return;
    M* m = sm(a);
    aSHM_set_base_position(m, play);
    // 0 means nothing to restore, which aSHM_talk_end_chk tests at the end of each talk.
    m->saved_voice = 0;
}
void aSHM_actor_dt(Actor* a, Game_play* play) { aNS_actor_dt(a, play); }
void aSHM_actor_init(Actor* a, Game_play* play) { aNS_actor_init(a, play); }
void aSHM_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aSHM_actor_move(Actor* a, Game_play* play) { aNS_move_plain(a, play); }
void aSHM_actor_draw(Actor* a, Game_play* play) { aNS_actor_draw(a, play); }

namespace {
void draw_none(Actor*, Game_play*) {}
}  // namespace

// The profile holds the empty draw_none; his own move and draw functions reach the frame through
// ct_data.
Actor_profile actor_profile_116 = {
    aSHM_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aSHM_NPC_ID, 3, {}, sizeof(Npc_Shop_Mastersp),
    aSHM_actor_ct,   aSHM_actor_dt,  aSHM_actor_init, draw_none, aSHM_actor_save,
};
