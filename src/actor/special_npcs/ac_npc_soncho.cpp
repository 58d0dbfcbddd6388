// The village chief on the special NPC frame (outdoor engine): one think
// step that hands his walking to the engine's wander schedule inside a
// circle around his home, and the talk that marks a player's first meeting.
#include "ac_npc_soncho.h"
#include "services/m_lib.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_soncho.h"
#include "libcq/qrand.h"
#include "villagers/m_npc_house.h"

namespace soncho {
namespace {

// Sets the chief up mostly as tables for the special NPC frame. The schedule procedure starts the
// think procedure, which enters step 0, and that step's init passes his walking to the engine's
// wander schedule. Each move renews the circle he must stay in. A talk goes from the request
// through the message choice to the talk start and end check, sharing the think state and the same
// tables.
constexpr aNS_variant kVariant = aNS_FIELD;
constexpr u8 kWaitAct = 0;
constexpr u8 kHeavy = 255;
constexpr u8 kWanderMass = 80;
constexpr u8 kAnimeProp = 3;  // the secondary animation of his stick

Npc_Soncho* ns(Actor* a) { return reinterpret_cast<Npc_Soncho*>(a); }

void none_proc1(Actor*, Game_play*) {}

// Not used by his one step: the engine's wait action at priority 4.
void aNS_normal_wait_init(Actor* a, Game_play*) {
    Npc_actor* npc = &ns(a)->npc;
    // The data is cleared only when the request was accepted, so a refused one leaves the existing
    // data alone.
    if (::aNS_set_request_act(npc, aNS_SPECIAL_PRIORITY, kWaitAct, 0)) npc->request_data = {};
}

void aNS_wander_init(Actor* a, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->chg_schedule != nullptr) clip->chg_schedule(a, play, aNS_WANDER_SCHEDULE);
    // Replaces the 255 that aNS_think_init_proc sets before entering the step; in the opposite
    // order he would keep the heavy weight while walking.
    a->col_status.weight = kWanderMass;
}

// The numbers are indices into the tables below: 2 picks aNS_wander_init and 1 picks
// aNS_norm_talk_request. Reordering those tables means changing this row too.
const aNS_think_row dt_tbl[] = {{0, 2, 1, 0, 0}};
const aNPC_actor_proc proc_table[] = {none_proc1};
const aNPC_actor_proc init_table[] = {none_proc1, aNS_normal_wait_init, aNS_wander_init};
const aNPC_actor_proc talk_request_table[] = {none_proc1, aNS_norm_talk_request, none_proc1};
const aNPC_actor_proc proc[] = {none_proc1};
const aNS_think_tables tables = {dt_tbl, 1, proc_table, init_table, talk_request_table, proc, 1};

void aNS_think_init_proc(Actor* a, Game_play* play) {
    a->col_status.weight = kHeavy;
    ns(a)->npc.hide_request = 0;
    aNS_setup_think_proc(a, play, 0);
}

void aNS_think_main_proc(Actor* a, Game_play* play) { aNS_think_table_main(a, play, &ns(a)->think); }

void aNS_think_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase == 0) aNS_think_init_proc(a, play);
    else aNS_think_main_proc(a, play);
}

// He shows himself in his think's first phase, not here.
void aNS_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, play, aNS_think_proc, kVariant, false);
    else aNS_schedule_main(a, play);
}

// Inside this namespace the plain names in this table are his own functions, not the frame's
// functions of the same name.
const Npc_ct_data ct_data = {aNS_actor_move, aNS_actor_draw, 5, nullptr, aNS_talk_init, aNS_talk_end_chk, 0};

}  // namespace

s32 aNS_setup_think_proc(Actor* actor, Game_play* play, s32 step) {
    return ::aNS_setup_think_proc(actor, play, &tables, &ns(actor)->think, step);
}

s32 aNS_norm_talk_msg(void) {
    // Gives 15103 to 15105: a random value of 0.5 becomes 1.5, is cut to 1 and yields 15104. A
    // fourth line would run into 15106, the lighthouse message.
    if (mSC_check_ArbeitPlayer()) return aNS_MSG_LATER + (s32)(fqrand() * 3.0f);
    return mSC_LightHouse_travel_check() ? aNS_MSG_FIRST_LIGHTHOUSE : aNS_MSG_FIRST;
}

void aNS_actor_ct(Actor* actor, Game_play* play) {
    if (!::aNS_actor_ct(actor, play, &ct_data, aNS_schedule_proc, true)) return;
    Npc_Soncho* s = ns(actor);
    s->npc.greeting_timer = -1;
    s->npc.second_anime_kind = kAnimeProp;
    s->think.suppress = 0;
}

// The leading :: selects the frame's function, as the plain name also belongs to this wrapper.
void aNS_actor_dt(Actor* actor, Game_play* play) { ::aNS_actor_dt(actor, play); }
void aNS_actor_init(Actor* actor, Game_play* play) { ::aNS_actor_init(actor, play); }
// Unlike the wrappers around it, this does not call the frame's function of the same name.
void aNS_actor_save(Actor* actor, Game_play*) { mNpc_RenewalSetNpc(actor); }
void aNS_actor_draw(Actor* actor, Game_play* play) { ::aNS_actor_draw(actor, play); }

void aNS_actor_move(Actor* actor, Game_play* play) {
    // Written before aNS_move_plain so that this frame's movement already uses them.
    Npc_actor* npc = &ns(actor)->npc;
    // The engine keeps him within the circle around his home.
    npc->range_centre_x = actor->home.position.x;
    npc->range_centre_z = actor->home.position.z;
    npc->range_radius = aNS_RANGE_RADIUS;
    npc->range_mode = 1;
    aNS_move_plain(actor, play);
}

void aNS_norm_talk_request(Actor* actor, Game_play*) {
    if (aNS_talk_request_suppressed(&ns(actor)->think)) return;
    // The message, turn and camera are set in the callback, not here, since this only asks for a
    // talk.
    mDemo_Request(aNS_DEMO_TALK, actor, aNS_set_norm_talk_info);
}

void aNS_set_norm_talk_info(Actor* actor) {
    mDemo_Set_talk_turn(1);
    mDemo_Set_camera(3);
    // The procedure table has a single entry, so 0 is the only valid index.
    ns(actor)->think.talk_proc = 0;
    aNS_set_talk_msg(actor, aNS_norm_talk_msg());
}

s32 aNS_talk_init(Actor* actor, Game_play*) {
    // Stops him from asking for another talk while this one runs.
    ns(actor)->npc.talk_request_proc = nullptr;
    mDemo_Set_ListenAble();
    mDemo_Start(actor);
    // Runs at the start of every talk, not just the first.
    mSC_trophy_set(aNS_TROPHY);
    return 1;
}

s32 aNS_talk_end_chk(Actor* actor, Game_play* play) {
    return aNS_talk_end_chk_table(actor, play, &tables, &ns(actor)->think);
}

}  // namespace soncho

namespace {
void draw_none(Actor*, Game_play*) {}
}  // namespace

Actor_profile actor_profile_231 = {
    aNSC_PROFILE_ID,      ACTOR_PART_NPC,       0, 0, aNSC_NPC_ID, 3, {}, sizeof(soncho::Npc_Soncho),
    soncho::aNS_actor_ct, soncho::aNS_actor_dt, soncho::aNS_actor_init, draw_none, soncho::aNS_actor_save,
};
