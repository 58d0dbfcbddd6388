// The castaway on the beach (see ac_ev_castaway.h). Lying, a talk either
// only mumbles or makes him stir; he gets up and speaks first, offering his
// gift at once when a pocket is free; then he wanders, offering it again in
// every talk until it is given. The gift is written into the pockets before
// its hand-over plays. Without his saved area (none could be had) he keeps
// no progress: he lies and mumbles and never stirs.
#include "ac_ev_castaway.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player/m_player_lib.h"
#include "player_records/m_shop.h"
#include "villagers/m_npc_house.h"
#include "pc_main.h"

namespace {

using Castaway = Ev_Dozaemon_actor;

Castaway* of(Actor* a) { return reinterpret_cast<Castaway*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
s32 rn(s32 n) { return static_cast<s32>(fqrand() * static_cast<f32>(n)); }

u16 flags() {
    const u16* f = aECST_flags();
    return f != nullptr ? *f : 0;
}
void set_flag(u16 bit) {
    if (u16* f = aECST_flags()) *f |= bit;
}
void clear_flag(u16 bit) {
    if (u16* f = aECST_flags()) *f &= static_cast<u16>(~bit);
}

void wait_request(Npc_actor* npc) {
    npc->request_priority = aEVN_REQUEST_PRIORITY;
    npc->request_act = aEVN_ACTION_WAIT;
    npc->request_type = 0;
}
void animation(Actor* a, s32 anime) {
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(a, anime, 0);
}

// ---- talk processes ----

void talk_end_wait(Castaway*, Game_play*) {}
void talk_stop_player(Castaway* c, Game_play* play) {
    Actor* a = &c->npc.actor;
    if (mDemo_Check(mDemo_TYPE_TALK, a) || mDemo_Check(mDemo_TYPE_SPEAK, a)) return;
    if (mPlib_get_player_actor_main_index() == 75)
        c->talk_process = talk_end_wait;
    else
        mPlib_request_main_demo_wait_type1(play, 0, nullptr);
}
void talk_give(Castaway* c, Game_play*);
void offer(Castaway* c, s32 msg_free, s32 msg_full, bool at_waking, bool as_continue) {
    const bool free = aMRC_free_slot() >= 0;
    const s32 msg = free ? msg_free : msg_full;
    aMRC_log_talk(&c->npc.actor, msg);
    if (as_continue)
        mMsg_Set_continue_msg_num(win(), msg);
    else
        mDemo_Set_msg_num(msg);
    if (!free) {
        c->talk_process = talk_end_wait;
        return;
    }
    c->talk_process = talk_give;
    c->give_step = 1;
    if (at_waking)
        set_flag(aECST_GIVEN_AT_WAKING);
    else
        clear_flag(aECST_GIVEN_AT_WAKING);
}
void talk_okiagaru(Castaway* c, Game_play*) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    offer(c, 9220, 9224, true, true);
}
u16 ageru() {
    u16 item = 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, 0, 12, 0);
    mDemo_Set_OrderValue(4, 1, 2);
    mDemo_Set_OrderValue(5, 0, item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    aMRC_give(item, 0);
    return item;
}
void talk_give(Castaway* c, Game_play*) {
    if (c->give_step == 1) {
        if (!mMsg_Check_MainNormalContinue(win())) c->give_step = 0;
        return;
    }
    if (!mMsg_Check_MainNormalContinue(win())) return;
    // The slot found free at the offer may have been filled since: the
    // gift waits for a later talk then.
    if (aMRC_free_slot() < 0) {
        mMsg_Set_continue_msg_num(win(), 9225);
        aMRC_log_talk(&c->npc.actor, 9225);
        c->talk_process = talk_end_wait;
        return;
    }
    const u16 item = ageru();
    pc_log("[PC] npc %04X: gives %04X\n", (unsigned)c->npc.actor.fg_name, (unsigned)item);
    set_flag(aECST_GIVEN);
    aMRC_visit.castaway_gift = 1;
    const s32 thanks = (flags() & aECST_GIVEN_AT_WAKING) ? 9222 : 9223;
    mMsg_Set_continue_msg_num(win(), thanks);
    aMRC_log_talk(&c->npc.actor, thanks);
    c->talk_process = talk_end_wait;
}

// ---- talk set-ups and requests ----

void set_norm_talk_info(Actor* a) {
    Castaway* c = of(a);
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
    if (aECST_flags() != nullptr && fqrand() < 0.35f) {
        mDemo_Set_msg_num(9208);
        aMRC_log_talk(a, 9208);
        c->talk_process = talk_stop_player;
        c->row_after_talk = aEDZ_ROW_GETTING_UP;
        mDemo_Set_talk_return_demo_wait(1);
        mPlib_Set_able_force_speak_label(a);
    } else {
        const s32 msg = 9209 + rn(5);
        mDemo_Set_msg_num(msg);
        aMRC_log_talk(a, msg);
        c->talk_process = talk_end_wait;
    }
}
}  // namespace

void aEDZ_set_force_talk_info(Actor* a) {
    Castaway* c = of(a);
    const s32 msg = 9214 + rn(6);
    mDemo_Set_msg_num(msg);
    aMRC_log_talk(a, msg);
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
    c->talk_process = talk_okiagaru;
    set_flag(aECST_GOT_UP);
    if (c->npc.umbrella != 0) c->saved_umbrella = static_cast<u8>(c->npc.umbrella);
    c->npc.umbrella = 0;
}
namespace {

void set_wander_talk_info(Actor* a) {
    Castaway* c = of(a);
    mDemo_Set_camera(3);
    mDemo_Set_talk_turn(1);
    if (aECST_flags() != nullptr && !(flags() & aECST_GIVEN)) {
        offer(c, 9221, 9225, false, false);
    } else {
        const s32 msg = 9226 + rn(6);
        mDemo_Set_msg_num(msg);
        aMRC_log_talk(a, msg);
        c->talk_process = talk_end_wait;
    }
}
void norm_talk_request(Actor* a, Game_play*) {
    Castaway* c = of(a);
    if (c->skip_request) {
        c->skip_request = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_TALK, a, set_norm_talk_info);
}
void force_talk_request(Actor* a, Game_play*) {
    Castaway* c = of(a);
    if (c->skip_request) {
        c->skip_request = 0;
        return;
    }
    mDemo_Request(mDemo_TYPE_SPEAK, a, aEDZ_set_force_talk_info);
}
void wander_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, set_wander_talk_info); }

// ---- think rows ----

void init_wait(Castaway* c, Game_play*) { wait_request(&c->npc); }
void init_collapsed(Castaway* c, Game_play*) {
    Npc_actor* npc = &c->npc;
    npc->action = 0;
    // The engine's wait starts its wait animation: his is lying.
    npc->wait_anime = 119;
    animation(&npc->actor, 119);
    wait_request(npc);
    npc->head_fix = 3;
    npc->talk_turn_mode = 2;
    npc->talk_anime = 120;
}
void init_getting_up(Castaway* c, Game_play*) {
    Npc_actor* npc = &c->npc;
    npc->action = 0;
    // Getting up is his wait animation until it has played once.
    npc->wait_anime = 118;
    animation(&npc->actor, 118);
    npc->body_skeleton.frame_ctrl.mode = 0;
    wait_request(npc);
    npc->head_fix = 3;
    npc->talk_turn_mode = 0;
    npc->talk_anime = 23;
    npc->actor.col_status.weight = 50;
}
void init_wander(Castaway* c, Game_play* play) {
    c->npc.wait_anime = -1;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->chg_schedule != nullptr)
        clip->chg_schedule(&c->npc.actor, play, 4);
    c->npc.talk_request_proc = wander_talk_request;
}
void anime_next(Castaway* c, Game_play* play) {
    if (c->npc.anime_state == 1) aEDZ_setup_think_proc(c, play, aEDZ_ROW_SPEAKS);
}

struct Row {
    aEDZ_proc think;
    aEDZ_proc init;
    aNPC_actor_proc talk_request;
    u8 value;
    u8 after_talk;
};
const Row kRows[5] = {
    {nullptr, init_wait, nullptr, 0, 0},
    {nullptr, init_collapsed, norm_talk_request, 0, 1},
    {anime_next, init_getting_up, nullptr, 0, 2},
    {nullptr, nullptr, force_talk_request, 0, 4},
    {nullptr, init_wander, nullptr, 0, 4},
};

void think_proc(Actor* a, Game_play* play, s32 phase) {
    Castaway* c = of(a);
    if (phase == 0) {
        a->col_status.weight = MASSTYPE_IMMOVABLE;
        c->npc.hide_request = 0;
        aEDZ_setup_think_proc(c, play, aEDZ_ROW_LYING);
        return;
    }
    if (c->think_process != nullptr) c->think_process(c, play);
}

void schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    of(a)->npc.special_think_proc = think_proc;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->think_proc != nullptr)
        clip->think_proc(a, play, 9, 0);
}

s32 aEDZ_talk_init(Actor* a, Game_play*) {
    of(a)->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    mDemo_Start(a);
    return 1;
}
s32 aEDZ_talk_end_chk(Actor* a, Game_play* play) {
    Castaway* c = of(a);
    aEDZ_run_talk(c, play);
    if (mDemo_Check(mDemo_TYPE_SPEAK, a) || mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    aEDZ_setup_think_proc(c, play, c->row_after_talk);
    if (c->saved_umbrella != 0) {
        c->npc.umbrella = c->saved_umbrella;
        c->saved_umbrella = 0;
    }
    return 1;
}

void aEDZ_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aEDZ_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEDZ_ct_data = {aEDZ_actor_move, aEDZ_actor_draw, 5, nullptr, aEDZ_talk_init, aEDZ_talk_end_chk, 0};

void aEDZ_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEDZ_ct_data, schedule_proc)) return;
    Castaway* c = of(a);
    c->npc.greeting_timer = -1;
    c->skip_request = 0;
    c->saved_umbrella = 0;
    common_data.event.once_flags |= aECST_ONCE_FLAG;
    f32 x = a->world.position.x;
    const u32 attr = mCoBG_Wpos2BgAttribute_Original(a->world.position);
    if (attr == 25) x -= 10.0f;
    else if (attr == 26) x += 10.0f;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->set_dst_pos != nullptr)
        clip->set_dst_pos(a, x, a->world.position.z - 10.0f);
    a->shape_info.rot.y = c->npc.target_angle;
    a->world.angle.y = c->npc.target_angle;
    u16* f = aECST_flags();
    if (f == nullptr) {
        f = reinterpret_cast<u16*>(mEv_reserve_save_area(aECST_EVENT, aECST_AREA_ID));
        if (f != nullptr) *f = 0;
    } else if (*f & aECST_GOT_UP) {
        Actor_delete(a);
        return;
    }
    if (aMRC_visit.castaway_gift == 1) Actor_delete(a);
}
void aEDZ_actor_dt(Actor* a, Game_play* play) {
    aEVN_actor_dt(a, play, mEv_check_status(aECST_EVENT, 4) ? aECST_EVENT : -1);
}
void aEDZ_actor_save(Actor* a, Game_play*) { mNpc_RenewalSetNpc(a); }
void aEDZ_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

u16* aECST_flags(void) { return reinterpret_cast<u16*>(mEv_get_save_area(aECST_EVENT, aECST_AREA_ID)); }

void aEDZ_setup_think_proc(Ev_Dozaemon_actor* c, Game_play* play, s32 row) {
    if (row < 0 || row > 4) row = aEDZ_ROW_WANDER;
    const Row& r = kRows[row];
    c->think_row = static_cast<u8>(row);
    c->think_process = r.think;
    c->npc.talk_request_proc = r.talk_request;
    c->row_value = r.value;
    c->row_after_talk = r.after_talk;
    if (r.init != nullptr) r.init(c, play);
    c->skip_request = 1;
}

void aEDZ_run_talk(Ev_Dozaemon_actor* c, Game_play* play) {
    if (c->talk_process != nullptr) c->talk_process(c, play);
}

Actor_profile actor_profile_168 = {
    aEDZ_PROFILE, ACTOR_PART_NPC, 0, 0, aEDZ_NPC_ID, 3, {}, sizeof(Ev_Dozaemon_actor),
    aEDZ_actor_ct, aEDZ_actor_dt, aEDZ_actor_init, none_proc2, aEDZ_actor_save,
};
