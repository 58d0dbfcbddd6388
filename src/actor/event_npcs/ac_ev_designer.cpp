// The car-wash designer (see ac_ev_designer.h). His rows: waiting for a
// talk, calling the player to the car, the start talk, the game, the
// result talk. The prize is written into the pockets when its hand-over is
// asked for; the winner is recorded once the hand-over is over. With three
// winners the record is full: any other player only chats. Without the
// game's run-time area (none could be had) there is nothing to count in:
// he only greets.
#include "ac_ev_designer.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "camera_events/m_camera2.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"
#include "services/m_controller.h"
#include "services/m_lib.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

using Designer = Ev_Designer_actor;

constexpr s32 kMsg[2][27] = {
    {1825, 1826, 1827, 1828, 1829, 1830, 1831, 1832, 1833, 1834, 1835, 1836, 1837, 1838,
     1839, 1840, 1841, 1842, 1843, 1863, 1864, 1865, 1866, 1867, 1835, 1836, 1868},
    {1844, 1845, 1846, 1861, 1847, 1848, 1849, 1862, 1850, 1851, 1852, 1853, 1854, 1855,
     1856, 1857, 1858, 1859, 1860, 1863, 1864, 1865, 1866, 1867, 1852, 1853, 1868},
};
constexpr s32 kStartIdx[2] = {0, 4};
constexpr s32 kResultIdx[3] = {12, 14, 16};
constexpr s32 kNextTalkProc[3] = {3, 3, 5};
struct Force {
    s32 column;
    s32 camera;
    s32 talk_proc;
};
constexpr Force kForce[2] = {{10, 8, 5}, {25, 3, 2}};
constexpr u16 kCarItem = 0x5828;

Designer* of(Actor* a) { return reinterpret_cast<Designer*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
s32 rn(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

void set_pl_talk_lock(Designer* d, bool on) {
    if (d->talk_lock == (on ? 1 : 0)) return;
    d->talk_lock = on ? 1 : 0;
    if (on)
        mPlib_Set_able_force_speak_label(&d->npc.actor);
    else
        mPlib_Reset_able_force_speak_label();
}
void request(Npc_actor* npc, u8 priority, u8 act, u8 type) {
    npc->request_priority = priority;
    npc->request_act = act;
    npc->request_type = type;
    std::memset(&npc->request_data, 0, sizeof npc->request_data);
}
Actor* player_actor(Game_play* play) {
    return play != nullptr ? reinterpret_cast<Actor*>(Player_actor_get(play)) : nullptr;
}
void turn_to_player(Designer* d, Game_play* play) {
    Actor* p = player_actor(play);
    if (p == nullptr) return;
    const s16 to = search_position_angleY(&d->npc.actor.world.position, &p->world.position);
    chase_angle(&d->npc.actor.shape_info.rot.y, to, 2048);
    d->npc.actor.world.angle.y = d->npc.actor.shape_info.rot.y;
}

// ---- talk processes ----

void tp_inventory_check(Designer* d, Game_play*) {
    if (mDemo_Get_OrderValue(4, 9) == 0 || !mMsg_Check_MainNormalContinue(win())) return;
    if (aMRC_free_slot() < 0) {
        d->row_after_talk = 0;
        aEDSN_set_talk_proc(d, 5);
    } else {
        mDemo_Set_talk_return_demo_wait(1);
        if (mPlib_Check_now_handin_item() && mPlib_get_player_actor_main_index() == 66) {
            mMsg_Set_continue_msg_num(win(), aEDSN_msg(d->msg_row, 26));
            aEDSN_set_talk_proc(d, 1);
        } else {
            mDemo_Set_talk_change_player(0);
            mMsg_Set_continue_msg_num(win(), aEDSN_msg(d->msg_row, 19));
            aEDSN_set_talk_proc(d, 5);
        }
        mDemo_KeepCamera(8);
    }
    mDemo_Set_OrderValue(4, 9, 0);
}
void tp_close_umb_end_wait(Designer* d, Game_play*) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    mMsg_Set_LockContinue(win());
    if (mPlib_get_player_actor_main_index() != 66) return;
    // The item still in the hand is put away by the player's own talk
    // action; the talk goes on once the hands are free.
    if (mPlib_Check_now_handin_item()) return;
    mMsg_Unset_LockContinue(win());
    mDemo_Set_talk_change_player(0);
    aEDSN_set_talk_proc(d, 5);
}
u16 draw_prize(s32 selector) {
    aEDSN_record* r = aEDSN_record_p();
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, r->prize, aEDSN_winners(), 2, selector, 0);
    return item;
}
void tp_check_result(Designer* d, Game_play* play) {
    turn_to_player(d, play);
    if (!mMsg_Check_MainNormalContinue(win())) return;
    s32 result = d->game != nullptr ? aEDSN_game_word(d, aEDSN_RESULT_WORD) : 2;
    if (result < 0 || result > 2) result = 2;
    u16 prize = 0;
    if (result == 0) {
        prize = draw_prize(3);
    } else if (result == 1) {
        prize = draw_prize(0);
    } else {
        mEv_set_status(aEDSN_EVENT, 64);
        mDemo_Set_talk_change_player(1);
    }
    d->prize = prize;
    mEv_EventON(static_cast<u32>(aEDSN_PLAYED_FLAG));
    if (Actor* p = player_actor(play); p != nullptr)
        d->npc.target_angle = search_position_angleY(&d->npc.actor.world.position, &p->world.position);
    mMsg_Set_continue_msg_num(win(), aEDSN_msg(d->msg_row, kResultIdx[result]));
    aEDSN_set_talk_proc(d, kNextTalkProc[result]);
}
void tp_demo_start_wait(Designer* d, Game_play*) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, d->prize);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 1);
    aMRC_give(d->prize, 0);
    mMsg_request_main_disappear_wait_type1(win());
    aEDSN_set_talk_proc(d, 4);
}
void tp_demo_end_wait(Designer* d, Game_play* play) {
    turn_to_player(d, play);
    if (aEDSN_check_present() >= 0 || !mMsg_Check_main_wait(win()) || !aMRC_hand_over_idle()) return;
    aEDSN_record* r = aEDSN_record_p();
    const s32 n = aEDSN_winners();
    // A full record takes no more winners.
    if (n < 3 && common_data.now_private != nullptr) {
        mPr_CopyPersonalID(&r->winner[n], &common_data.now_private->personal_id);
        r->prize[n] = d->prize;
        r->winners = n + 1;
    }
    mMsg_request_main_appear_wait_type1(win());
    mDemo_Set_talk_change_player(1);
    aEDSN_set_talk_proc(d, 5);
}
void tp_talk_end_wait(Designer* d, Game_play* play) { turn_to_player(d, play); }

constexpr aEDSN_proc kTalkProc[6] = {tp_inventory_check, tp_close_umb_end_wait, tp_check_result,
                                     tp_demo_start_wait, tp_demo_end_wait,      tp_talk_end_wait};

// ---- talk set-ups and requests ----

void set_norm_talk_info(Actor* a) {
    Designer* d = of(a);
    const Private_info* me = common_data.now_private;
    d->msg_row = me != nullptr && mSP_SearchItemCategoryPriority(me->cloth, 2, 3, nullptr) ? 1 : 0;
    const s32 winner = aEDSN_check_present();
    s32 column;
    if (d->game != nullptr && aEDSN_game_word(d, aEDSN_PLAYED_WORD) == 1) {
        column = 21 + rn(3);
        d->row_after_talk = 0;
        aEDSN_set_talk_proc(d, 5);
    } else if (winner < 0 && (d->game == nullptr || aEDSN_winners() >= 3)) {
        // No game to play: nowhere to count it, or no winner left to record.
        column = d->game == nullptr ? kStartIdx[me != nullptr && me->sex == 1 ? 1 : 0] : 21 + rn(3);
        d->row_after_talk = 0;
        aEDSN_set_talk_proc(d, 5);
    } else if (winner < 0) {
        column = mEv_CheckEvent(static_cast<u32>(aEDSN_PLAYED_FLAG))
                     ? 8
                     : kStartIdx[me != nullptr && me->sex == 1 ? 1 : 0] + rn(4);
        d->npc.greeting_timer = -1;
        set_pl_talk_lock(d, true);
        aEDSN_set_talk_proc(d, 0);
    } else {
        column = mSP_SearchItemCategoryPriority(aEDSN_record_p()->prize[winner], 2, 3, nullptr) ? 17 : 18;
        d->row_after_talk = 0;
        aEDSN_set_talk_proc(d, 5);
    }
    mDemo_Set_msg_num(aEDSN_msg(d->msg_row, column));
}
void set_force_talk_info(Actor* a) {
    Designer* d = of(a);
    const s32 i = d->force_talk_index < 2 ? d->force_talk_index : 1;
    mDemo_Set_talk_change_player(0);
    mDemo_Set_msg_num(aEDSN_msg(d->msg_row, kForce[i].column));
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(kForce[i].camera);
    if (i == 0) {
        mDemo_Set_talk_return_demo_wait(1);
        d->camera_held = 1;
    }
    aEDSN_set_talk_proc(d, kForce[i].talk_proc);
}
void norm_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, set_norm_talk_info); }
void force_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_SPEAK, a, set_force_talk_info); }

// ---- think rows ----

void row0_init(Designer* d, Game_play*) {
    d->npc.umbrella = d->saved_umbrella;
    d->npc.greeting_timer = 0;
    set_pl_talk_lock(d, false);
}
void row0(Designer* d, Game_play*) {
    Npc_actor* npc = &d->npc;
    if (npc->action_step != aEVN_ACTION_ENDED) return;
    if (npc->action == 3) {
        request(npc, 1, 0, 0);
    } else if (npc->action == 7 || npc->action == 8) {
        request(npc, 1, 3, 3);
        npc->request_data.x = static_cast<s16>(npc->actor.world.position.x);
        npc->request_data.z = static_cast<s16>(npc->actor.world.position.z + 40.0f);
    }
}
void row1_init(Designer* d, Game_play*) {
    d->npc.umbrella = 0;
    request(&d->npc, 4, 3, 2);
    d->npc.request_data.kind = 1;
}
void row1(Designer* d, Game_play* play) {
    if (mPlib_get_player_actor_main_index() == 85) {
        aEDSN_setup_think_proc(d, play, 2);
        return;
    }
    Actor* p = player_actor(play);
    if (d->car == nullptr || p == nullptr) return;
    mPlib_request_main_wash_car_type1(play, &d->car->world.position, &p->world.position, p->shape_info.rot.y,
                                      &d->npc.actor);
}
void row3_init(Designer* d, Game_play*) {
    d->npc.umbrella = 0;
    d->timer = aEDSN_GAME_FRAMES;
    d->scrub_speed = 0.0f;
    aEDSN_set_game_word(d, aEDSN_SCRUBS_WORD, 0);
}
void row3(Designer* d, Game_play* play) { aEDSN_game_step(d, play); }
void row4_init(Designer* d, Game_play* play) {
    row1_init(d, play);
    if (play != nullptr) Camera2_change_priority(play, 0);
    mDemo_Set_camera(1);
    d->camera_held = 0;
    mPlib_Set_EndWashCar();
    aEDSN_set_game_word(d, aEDSN_PLAYED_WORD, 1);
}

struct Row {
    aEDSN_proc think;
    aEDSN_proc init;
    aNPC_actor_proc talk_request;
    u8 force;
    u8 after_talk;
};
const Row kRows[5] = {
    {row0, row0_init, norm_talk_request, 0, 1},
    {row1, row1_init, nullptr, 0, 2},
    {nullptr, nullptr, force_talk_request, 0, 3},
    {row3, row3_init, nullptr, 0, 4},
    {nullptr, row4_init, force_talk_request, 1, 0},
};

void think_proc(Actor* a, Game_play* play, s32 phase) {
    Designer* d = of(a);
    if (phase == 0) {
        a->col_status.weight = 254;
        d->npc.hide_request = 0;
        if (Actor* car = Actor_info_fgName_search(&play->actor_info, kCarItem, ACTOR_PART_ITEM); car != nullptr) {
            a->world.position.x = car->world.position.x + 40.0f;
            a->world.position.z = car->world.position.z + 80.0f;
        }
        aEDSN_setup_think_proc(d, play, 0);
        return;
    }
    if (d->think_process != nullptr) d->think_process(d, play);
}
void schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    Designer* d = of(a);
    d->npc.special_think_proc = think_proc;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->think_proc != nullptr)
        clip->think_proc(a, play, 9, 0);
    u8* area = mEv_get_common_area(aEDSN_EVENT, 0);
    if (area == nullptr) {
        area = mEv_reserve_common_area(aEDSN_EVENT, 0);
        d->game = area;
        aEDSN_set_game_word(d, aEDSN_SCRUBS_WORD, 0);
        aEDSN_set_game_word(d, aEDSN_RESULT_WORD, 2);
        aEDSN_set_game_word(d, aEDSN_PLAYED_WORD, 0);
    }
    d->game = area;
}

s32 aEDSN_talk_init(Actor* a, Game_play*) {
    of(a)->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEDSN_talk_end_chk(Actor* a, Game_play* play) {
    Designer* d = of(a);
    aEDSN_run_talk(d, play);
    if (mDemo_Check(mDemo_TYPE_SPEAK, a) || mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    aEDSN_setup_think_proc(d, play, d->row_after_talk);
    return 1;
}

void aEDSN_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    Designer* d = of(a);
    if (d->car == nullptr) {
        for (Actor* b = play->actor_info.list[ACTOR_PART_ITEM].head; b != nullptr; b = b->next) {
            if (b->id == aEDSN_CAR_PROFILE) {
                d->car = b;
                break;
            }
        }
    } else if (d->car->id != aEDSN_CAR_PROFILE || (d->car->move == nullptr && d->car->draw == nullptr)) {
        Actor_delete(a);
    }
}
void aEDSN_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
void none_request(Actor*, Game_play*) {}
const Npc_ct_data aEDSN_ct_data = {aEDSN_actor_move, aEDSN_actor_draw, 5, none_request,
                                   aEDSN_talk_init,  aEDSN_talk_end_chk, 0};

void aEDSN_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEDSN_ct_data, schedule_proc)) return;
    Designer* d = of(a);
    d->saved_umbrella = static_cast<u8>(d->npc.umbrella);
}
void aEDSN_actor_dt(Actor* a, Game_play* play) {
    Designer* d = of(a);
    if (d->camera_held) {
        mDemo_Set_camera(1);
        Camera2_change_priority(play, 0);
        d->camera_held = 0;
    }
    aEVN_actor_dt(a, play, aEDSN_EVENT);
}
void aEDSN_actor_save(Actor* a, Game_play* play) {
    const s32 pending = common_data.event.pending_demo_kind;
    Designer* d = of(a);
    if (pending < 13 || pending > 15) aEDSN_set_game_word(d, aEDSN_PLAYED_WORD, 0);
    aEVN_actor_save(a, play);
}
void aEDSN_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

aEDSN_record* aEDSN_record_p(void) {
    return reinterpret_cast<aEDSN_record*>(Save_Get(event_save).special_event.data);
}

s32 aEDSN_game_word(const Ev_Designer_actor* d, s32 n) {
    s32 v = 0;
    if (d->game != nullptr && n >= 0 && n < 3) std::memcpy(&v, d->game + 4 * n, sizeof v);
    return v;
}

void aEDSN_set_game_word(Ev_Designer_actor* d, s32 n, s32 value) {
    if (d->game != nullptr && n >= 0 && n < 3) std::memcpy(d->game + 4 * n, &value, sizeof value);
}

s32 aEDSN_winners(void) {
    const s32 n = aEDSN_record_p()->winners;
    return n < 0 ? 0 : n > 3 ? 3 : n;
}

s32 aEDSN_check_present(void) {
    const Private_info* me = common_data.now_private;
    if (me == nullptr) return -1;
    const s32 n = aEDSN_winners();
    for (s32 i = 0; i < n; i++) {
        if (mPr_CheckCmpPersonalID(&me->personal_id, &aEDSN_record_p()->winner[i]) == 1) return i;
    }
    return -1;
}

s32 aEDSN_msg(s32 row, s32 column) {
    if (row < 0 || row > 1) row = 0;
    if (column < 0 || column > 26) column = 0;
    return kMsg[row][column];
}

void aEDSN_setup_think_proc(Ev_Designer_actor* d, Game_play* play, s32 row) {
    if (row < 0 || row > 4) row = 0;
    const Row& r = kRows[row];
    d->think_row = static_cast<u8>(row);
    d->think_process = r.think;
    d->npc.talk_request_proc = r.talk_request;
    d->force_talk_index = r.force;
    d->row_after_talk = r.after_talk;
    if (r.init != nullptr) r.init(d, play);
}

void aEDSN_set_talk_proc(Ev_Designer_actor* d, s32 index) {
    if (index < 0 || index > 5) index = 5;
    d->talk_proc_idx = index;
    d->talk_process = kTalkProc[index];
}

void aEDSN_run_talk(Ev_Designer_actor* d, Game_play* play) {
    if (d->talk_process != nullptr) d->talk_process(d, play);
}

void aEDSN_game_step(Ev_Designer_actor* d, Game_play* play) {
    const bool counting = d->game != nullptr;
    if (chkTrigger(BUTTON_A)) {
        aEDSN_set_game_word(d, aEDSN_SCRUBS_WORD, aEDSN_game_word(d, aEDSN_SCRUBS_WORD) + 1);
        d->scrub_speed += 0.61f;
        if (d->scrub_speed > 2.25f) d->scrub_speed = 2.25f;
    } else {
        d->scrub_speed -= 0.07f;
        if (d->scrub_speed < 0.0f) d->scrub_speed = 0.0f;
    }
    mPlib_Set_AnimeSpeedWashCar(d->scrub_speed);
    d->timer--;
    if (d->timer < 1) {
        aEDSN_set_game_word(d, aEDSN_RESULT_WORD, 2);
        aEDSN_setup_think_proc(d, play, 4);
    } else if (counting && aEDSN_game_word(d, aEDSN_SCRUBS_WORD) > aEDSN_SCRUBS - 1) {
        aEDSN_set_game_word(d, aEDSN_RESULT_WORD, d->timer >= aEDSN_QUICK_LEFT ? 0 : 1);
        aEDSN_setup_think_proc(d, play, 4);
    }
    Npc_actor* npc = &d->npc;
    if (npc->action_step == aEVN_ACTION_ENDED && npc->action == 3) {
        request(npc, 1, 0, 2);
        npc->request_data.kind = 1;
    }
}

Actor_profile actor_profile_46 = {
    aEDSN_PROFILE, ACTOR_PART_NPC, 0, 0x30, aEDSN_NPC_ID, 3, {}, sizeof(Ev_Designer_actor),
    aEDSN_actor_ct, aEDSN_actor_dt, aEDSN_actor_init, none_proc2, aEDSN_actor_save,
};
