// The burrow animal of groundhog day (profile 233, npc id 0xD081): made by
// the groundhog control at 8:00, it comes up out of the ground, speaks of
// the weather to come, goes back down, tells the control it has gone and
// deletes itself.
#include "ac_groundhog_npc.h"
#include "services/m_lib.h"

#include "actor/event_ctrl/ac_groundhog_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "effect/ef_effect_control.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"

namespace {

// Plays the groundhog day animal through three rows: it appears, speaks, and retires. set_row
// installs a row's talk request and animation, and aEMJ_think_proc calls the row's think while the
// special action runs. The end of an animation moves it out of the first row, the end of the
// speech out of the second, and the end of the last animation deletes it. The groundhog control's
// record is how the control hears of this, and it may be missing.
constexpr s32 kEffect = 93;
constexpr s32 kTalkAnime = 81;

EvMajin_actor* animal(Actor* a) { return reinterpret_cast<EvMajin_actor*>(a); }
Groundhog_Control_record* record() { return static_cast<Groundhog_Control_record*>(CLIP(CLIP_GROUNDHOG)); }
Effect_clip* effects() { return static_cast<Effect_clip*>(CLIP(CLIP_EFFECT)); }

void set_row(EvMajin_actor* m, s32 row);

// The message is drawn when the demo asks for it, since aEMJ_msg_no makes a new random draw on
// each call.
void set_force_talk_info(Actor*) { mDemo_Set_msg_num(aEMJ_msg_no()); }
void aEMJ_force_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_SPEECH, a, set_force_talk_info); }
s32 aEMJ_talk_init(Actor* a, Game_play*) {
    // Swaps out the forcing request once the speech has started, so that it is not requested
    // again.
    animal(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    return 1;
}
s32 aEMJ_talk_end_chk(Actor* a, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_SPEECH, a)) return 0;
    set_row(animal(a), aEMJ_ROW_RETIRE);
    return 1;
}

void aEMJ_appear(EvMajin_actor* m) {
    if (m->npc.anime_state == 1) set_row(m, aEMJ_ROW_SPEECH);
}
// Empty because the demo drives this row: aEMJ_talk_end_chk moves on when the speech is over.
void aEMJ_speech(EvMajin_actor*) {}
void aEMJ_retire(EvMajin_actor* m) {
    if (m->npc.anime_state != 1) return;
    // The report goes out before the delete and only if the control's record exists; the animal
    // leaves either way.
    if (Groundhog_Control_record* rec = record()) rec->report = aGHC_REPORT_ANIMAL_GONE;
    Actor_delete(&m->npc.actor);
}

struct Row {
    void (*think)(EvMajin_actor* m);
    aNPC_actor_proc talk_request;
    s32 anime;
};
// Indexed by the aEMJ_ROW values, so the order must match them. Only the middle row asks for a
// talk.
const Row dt_tbl[3] = {
    {aEMJ_appear, aEVN_no_talk_request, 82},
    {aEMJ_speech, aEMJ_force_talk_request, 81},
    {aEMJ_retire, aEVN_no_talk_request, 83},
};

void set_row(EvMajin_actor* m, s32 row) {
    // A row out of range becomes the retiring one, so think_row can index dt_tbl unchecked and a
    // bad value still ends with the animal leaving.
    if (row < 0 || row > 2) row = aEMJ_ROW_RETIRE;
    m->think_row = row;
    m->npc.talk_request_proc = dt_tbl[row].talk_request;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr) {
        clip->Animation_init(&m->npc.actor, dt_tbl[row].anime, 0);
    }
}

void aEMJ_act_proc(Actor* a, Game_play*, s32 phase) {
    if (phase == 0) animal(a)->npc.action_step = 0;
}

void aEMJ_think_proc(Actor* a, Game_play* play, s32 phase) {
    EvMajin_actor* m = animal(a);
    Npc_actor* npc = &m->npc;
    // Phase 0 sets everything up once: the act, the effect at its feet and the first row. Later
    // phases only run the row.
    if (phase == 0) {
        npc->special_act_proc = aEMJ_act_proc;
        aEVN_set_request_act(npc, 2);
        if (Effect_clip* ec = effects(); ec != nullptr && ec->effect_make_proc != nullptr) {
            ec->effect_make_proc(kEffect, a->world.position, 3, a->shape_info.rot.y, &play->game, 0xFFFF, 0, 0);
        }
        set_row(m, aEMJ_ROW_APPEAR);
        return;
    }
    if (npc->action == aEVN_ACTION_SPECIAL) dt_tbl[m->think_row].think(m);
    else if (npc->action_step == aEVN_ACTION_ENDED) aEVN_set_request_act(npc, 2);
}

void aEMJ_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    Npc_actor* npc = &animal(a)->npc;
    // Set before think_proc is called below, so the think is already in place when the engine
    // starts it.
    npc->special_think_proc = aEMJ_think_proc;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    a->world.position.x += 20.0f;
    a->world.position.z += 20.0f;
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aEMJ_actor_move(Actor* a, Game_play* play) {
    aEVN_actor_move(a, play);
    // Comes after the engine's move, so the shadow stays off whatever that move did to it.
    a->shape_info.shadow_on = 0;
}
void aEMJ_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

// The talk request is left null here because set_row fills that slot for each row.
const Npc_ct_data aEMJ_ct_data = {aEMJ_actor_move, aEMJ_actor_draw, 5, nullptr, aEMJ_talk_init, aEMJ_talk_end_chk, 0};

void aEMJ_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEMJ_ct_data, aEMJ_schedule_proc)) return;
    Npc_actor* npc = &animal(a)->npc;
    npc->head_fix = 3;
    npc->talk_anime = kTalkAnime;
    npc->wait_anime = kTalkAnime;
    npc->talk_turn_mode = 2;
}
void aEMJ_actor_dt(Actor* a, Game_play* play) {
    // The pointer is cleared only if it still names this actor, so the record of another animal is
    // left alone.
    if (Groundhog_Control_record* rec = record(); rec != nullptr && rec->animal == a) rec->animal = nullptr;
    // A negative event number skips the dying message to the event system; the control learns of
    // the end through its record.
    aEVN_actor_dt(a, play, -1);
    if (Effect_clip* ec = effects(); ec != nullptr && ec->effect_kill_proc != nullptr) ec->effect_kill_proc(kEffect, 0xFFFF);
}
void aEMJ_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aEMJ_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

// Weather 0 draws from 15791 to 15793 and weather 2 from 15794 to 15796; a draw of 0.7 in weather
// 2 gives 15796. Any other weather has the one fixed message.
s32 aEMJ_msg_no(void) {
    switch (common_data.weather) {
        case 0: return 15791 + static_cast<s32>(fqrand() * 3.0f);
        case 2: return 15794 + static_cast<s32>(fqrand() * 3.0f);
        default: return 15791;
    }
}

Actor_profile actor_profile_233 = {
    233, ACTOR_PART_NPC, 0, 0x30, aGHC_ANIMAL_ID, 3, {}, sizeof(EvMajin_actor),
    aEMJ_actor_ct, aEMJ_actor_dt, aEMJ_actor_init, none_proc1, aEMJ_actor_save,
};
