// The shrine spirit on the special NPC frame (outdoor engine): it waits
// hidden until its light shows it, calls the player, hands the golden axe
// over and waits for the light to take it away again.
#include "ac_npc_hem.h"

#include "ac_npc_special.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actor/field_actors/ac_shrine.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "field/m_field_assessment.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "player_records/m_pockets.h"
#include "player_records/m_soncho.h"
#include "pc_main.h"

namespace {

constexpr aNS_variant kVariant = aNS_FIELD;
// Range, correction, vertical velocity, ground check and footsteps, the
// forward, obstacle and talk-area checks and low head requests off.
constexpr u32 kConditions = 0x137;
constexpr u8 kRangeNone = 1;
constexpr u8 kHeavy = 254;
constexpr u16 kPresentKind = 7;
constexpr u16 kHandOverValue = 2;

Npc_Hem* hem(Actor* a) { return reinterpret_cast<Npc_Hem*>(a); }

void aNHM_appear_wait(Actor* a, Game_play*) {
    if (common_data.spirit_shown != 1) return;
    hem(a)->npc.hide_request = 0;
    hem(a)->npc.talk_request_proc = aNHM_talk_request;
}

void aNHM_disappear_wait(Actor* a, Game_play*) {
    if (common_data.spirit_shown == 0) hem(a)->leave_now = 1;
}

const s16 animeSeqNo[aNHM_IDLE_NUM] = {aNHM_ANIME, aNHM_ANIME};
const aNPC_actor_proc process[aNHM_IDLE_NUM] = {aNHM_appear_wait, aNHM_disappear_wait};
const aNS_action_table actions = {animeSeqNo, process, nullptr, aNHM_IDLE_NUM};

// Talk procedure 0: at the hand-over code the axe goes into the item row
// for the engine to hand over, and the window waits for it.
void aNHM_trans_demo_start_wait_talk_proc(Actor* a, Game_play*) {
    if (aNS_timing_code() != aNS_CODE_HAND_OVER) return;
    Npc_Hem* h = hem(a);
    // With full pockets nothing is handed: the engine lets the code pass.
    if (h->axe_placed) aNS_supply_item(aNHM_AXE, kPresentKind, kHandOverValue);
    h->axe_given = 1;
    aNS_wait_handover_init();
    aNHM_set_talk_proc(a, aNHM_TALK_END_WAIT);
}

void aNHM_trans_demo_end_wait_talk_proc(Actor* a, Game_play*) {
    if (aNS_wait_handover()) aNHM_set_talk_proc(a, aNHM_TALK_NONE);
}

const aNPC_actor_proc talk_procs[aNHM_TALK_NUM] = {aNHM_trans_demo_start_wait_talk_proc,
                                                   aNHM_trans_demo_end_wait_talk_proc, nullptr};

void aNHM_act_init_proc(Actor* a, Game_play* play) {
    Npc_Hem* h = hem(a);
    if (h->axe_given != 1) {
        aNHM_setupAction(a, play, aNHM_IDLE_APPEAR_WAIT);
        return;
    }
    Effect_clip* effect = static_cast<Effect_clip*>(CLIP(CLIP_EFFECT));
    if (effect != nullptr && effect->effect_make_proc != nullptr)
        effect->effect_make_proc(aNHM_LIGHT_EFFECT, a->world.position, 0, 0, &play->game, a->fg_name, 0, 0);
    aNHM_setupAction(a, play, aNHM_IDLE_DISAPPEAR_WAIT);
}

void aNHM_act_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase == 0) aNHM_act_init_proc(a, play);
    else if (phase == 1) aNS_act_chg_data(a);
    else aNS_run_process(a, play, hem(a)->idle_process);
}

void aNHM_think_proc(Actor* a, Game_play*, s32 phase) {
    if (phase == 0) {
        aNS_think_init_act(a, aNHM_act_proc, kVariant, 0);
        return;
    }
    Npc_actor* npc = &hem(a)->npc;
    if (npc->action_step == 255) {
        npc->condition_flags = kConditions;
        npc->range_kind = kRangeNone;
        aNS_request_special_act(npc, kVariant, 0);
    }
}

// It stays hidden until its light shows it.
void aNHM_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aNS_schedule_main(a, play);
        return;
    }
    Npc_Hem* h = hem(a);
    h->npc.greeting_timer = -1;
    h->npc.condition_flags = kConditions;
    h->npc.range_kind = kRangeNone;
    h->talk_delay = aNHM_TALK_DELAY;
    a->col_status.weight = kHeavy;
    a->world.position.x += 20.0f;
    a->world.position.z -= 20.0f;
    aNS_schedule_init(a, play, aNHM_think_proc, kVariant, false);
}

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNHM_actor_move, aNHM_actor_draw, 5, nullptr, aNHM_talk_init, aNHM_talk_end_chk, 0};

}  // namespace

void aNHM_set_talk_proc(Actor* actor, s32 proc) {
    if (proc < 0 || proc >= aNHM_TALK_NUM) return;
    hem(actor)->talk_process = talk_procs[proc];
}

void aNHM_setupAction(Actor* actor, Game_play* play, s32 action) {
    Npc_Hem* h = hem(actor);
    h->npc.action_step = 0;
    aNS_setupAction(actor, play, &actions, action, &h->idle_action, &h->idle_process);
}

void aNHM_actor_ct(Actor* actor, Game_play* play) { aNS_actor_ct(actor, play, &ct_data, aNHM_schedule_proc, true); }
void aNHM_actor_dt(Actor* actor, Game_play* play) { aNS_actor_dt(actor, play); }
void aNHM_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNHM_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNHM_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNHM_actor_move(Actor* actor, Game_play* play) {
    aNS_move_plain(actor, play);
    if (hem(actor)->leave_now != 1) return;
    Shrine_clip* shrine = static_cast<Shrine_clip*>(CLIP(CLIP_SHRINE));
    if (shrine != nullptr) shrine->reward_flag = 0;
    Actor_delete(actor);
}

void aNHM_talk_request(Actor* actor, Game_play*) {
    mDemo_Request(aNS_DEMO_SPEAK, actor, aNHM_set_force_talk_info_talk_request);
}

void aNHM_set_force_talk_info_talk_request(Actor* actor) {
    Npc_Hem* h = hem(actor);
    aNS_set_talk_msg(actor, aNHM_MSG);
    Private_info* player = common_data.now_private;
    h->axe_placed = player != nullptr && mPr_SetFreePossessionItem(player, aNHM_AXE, 0) == 1 ? 1 : 0;
    if (h->axe_placed) {
        // The reward is recorded only once the axe is the player's: with full
        // pockets the shrine offers it again another day.
        mSC_trophy_set(aNHM_TROPHY);
        mFAs_ClearGoodField();
        mDemo_Set_talk_return_get_golden_axe_demo(1);
    } else {
        pc_log("[PC] shrine spirit: the pockets are full; the axe stays with the shrine\n");
    }
}

s32 aNHM_talk_init(Actor* actor, Game_play*) {
    Npc_Hem* h = hem(actor);
    h->talk_delay--;
    if (h->talk_delay > 0) return 0;
    h->npc.talk_request_proc = nullptr;
    aNHM_set_talk_proc(actor, aNHM_TALK_START_WAIT);
    mDemo_Set_ListenAble();
    return 1;
}

s32 aNHM_talk_end_chk(Actor* actor, Game_play* play) {
    aNS_run_process(actor, play, hem(actor)->talk_process);
    return mDemo_Check(aNS_DEMO_SPEAK, actor) ? 0 : 1;
}

Actor_profile actor_profile_243 = {
    aNHM_PROFILE_ID, ACTOR_PART_NPC,  0, 0, aNHM_NPC_ID, 3, {}, sizeof(Npc_Hem),
    aNHM_actor_ct,   aNHM_actor_dt,   aNHM_actor_init, draw_none, aNHM_actor_save,
};
