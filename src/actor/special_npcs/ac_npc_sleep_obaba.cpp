// The sleeping old woman on the special NPC frame (indoor engine): her
// special action alternates sleeps of 3 to 5 loops and cramps, each picked
// at random when the one before has ended.
#include "ac_npc_sleep_obaba.h"

#include "ac_npc_special.h"

#include "frame/m_play.h"
#include "libcq/qrand.h"

namespace {

constexpr aNS_variant kVariant = aNS_HOUSE;
constexpr u8 kRequestType = 2;

Npc_Sleep_Obaba* nso(Actor* a) { return reinterpret_cast<Npc_Sleep_Obaba*>(a); }

// Each wrap of the sleeping loop uses one of the loops she has left; the
// one after the last ends the sleep.
void aNSO_sleep(Actor* a, Game_play*) {
    Npc_actor* npc = &nso(a)->npc;
    if (npc->anime_state != 2) return;
    if (npc->wait_loops > 0) npc->wait_loops--;
    else npc->action_step = 255;
}

void aNSO_cramp(Actor* a, Game_play*) {
    Npc_actor* npc = &nso(a)->npc;
    if (npc->anime_state == 1) npc->action_step = 255;
}

const s16 animeSeqNo[aNSO_ACTION_NUM] = {aNSO_ANIME_SLEEP, aNSO_ANIME_CRAMP};
const aNPC_actor_proc process[aNSO_ACTION_NUM] = {aNSO_sleep, aNSO_cramp};
const s32 action[aNSO_ACTION_NUM] = {aNSO_ACTION_SLEEP, aNSO_ACTION_CRAMP};
const aNS_action_table actions = {animeSeqNo, process, nullptr, aNSO_ACTION_NUM};

void aNSO_act_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase == 0) aNSO_setupAction(a, play, aNSO_ACTION_SLEEP);
    else if (phase == 1) aNS_act_chg_data(a);
    else aNS_run_process(a, play, nso(a)->idle_process);
}

void aNSO_think_proc(Actor* a, Game_play* play, s32 phase) {
    Npc_actor* npc = &nso(a)->npc;
    if (phase == 0) {
        npc->think_interrupts = 0;
        aNS_think_init_act(a, aNSO_act_proc, kVariant, kRequestType);
        return;
    }
    if (npc->action_step != 255) return;
    // Sleep or cramp, each as likely, whatever came before.
    if (npc->action == aNS_special_act(kVariant)) aNSO_setupAction(a, play, action[(s32)(fqrand() * 2.0f) & 1]);
    aNS_request_special_act(npc, kVariant, kRequestType);
}

void aNSO_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, play, aNSO_think_proc, kVariant);
    else aNS_schedule_main(a, play);
}

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNSO_actor_move, aNSO_actor_draw, 5, nullptr, nullptr, nullptr, 1};

}  // namespace

void aNSO_setupAction(Actor* actor, Game_play* play, s32 act) {
    Npc_Sleep_Obaba* o = nso(actor);
    o->npc.action_step = 0;
    o->npc.wait_loops = (u8)(2 + (s32)(fqrand() * 3.0f));
    aNS_setupAction(actor, play, &actions, act, &o->idle_action, &o->idle_process);
}

void aNSO_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, aNSO_schedule_proc, true)) return;
    actor->world.position.x -= 6.0f;
    actor->world.position.z -= 24.0f;
}

void aNSO_actor_dt(Actor* actor, Game_play* play) { aNS_actor_dt(actor, play); }
void aNSO_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNSO_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNSO_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNSO_actor_move(Actor* actor, Game_play* play) {
    nso(actor)->npc.condition_flags = aNSO_CONDITIONS;
    aNS_move_plain(actor, play);
}

Actor_profile actor_profile_31 = {
    aNSO_PROFILE_ID, ACTOR_PART_NPC, 0, 0, aNSO_NPC_ID, 3, {}, sizeof(Npc_Sleep_Obaba),
    aNSO_actor_ct,   aNSO_actor_dt,  aNSO_actor_init, draw_none, aNSO_actor_save,
};
