// The village chief on groundhog day (profile 237, npc id 0xD087): he talks
// about the weather while he waits, falls silent in the last minute before
// eight, gives his speech once the control says the animal has gone, and
// reports the speech's end to the control. A chief whose control has gone
// ends his speech all the same, with nobody to report to.
#include "ac_groundhog_npc.h"
#include "services/m_lib.h"

#include "actor/event_ctrl/ac_groundhog_control.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "collision/m_collision_bg.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "pc_main.h"

namespace {

constexpr s32 kSpeechMsg = 15797;
constexpr s32 kSpeechCamera = 14;
constexpr s32 kAnime = 6;
constexpr s32 kCeremonyStart = 28799;  // after this second of the day the ceremony may be under way

EvSpeechSoncho_actor* chief(Actor* a) { return reinterpret_cast<EvSpeechSoncho_actor*>(a); }
const Groundhog_Control_record* record() { return static_cast<const Groundhog_Control_record*>(CLIP(CLIP_GROUNDHOG)); }
Groundhog_Control_actor* control_of(Actor* a) { return reinterpret_cast<Groundhog_Control_actor*>(a->parent); }

void set_row(EvSpeechSoncho_actor* c, s32 row);

bool l_told_no_control = false;

void set_norm_talk_info(Actor*) { mDemo_Set_msg_num(aESS_norm_msg_no()); }
void aESS_norm_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, set_norm_talk_info); }
s32 aESS_norm_talk_end_chk(Actor* a, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_TALK, a)) return 0;
    const Groundhog_Control_record* rec = record();
    if (rec == nullptr || rec->term == aGHC_TERM_CEREMONY) set_row(chief(a), aESS_ROW_AFTER);
    else set_row(chief(a), rec->term == 4 ? aESS_ROW_SILENT : aESS_ROW_TALK);
    return 1;
}

void set_force_talk_info(Actor*) {
    mDemo_Set_msg_num(kSpeechMsg);
    mDemo_Set_camera(kSpeechCamera);
}
void aESS_force_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_SPEECH, a, set_force_talk_info); }
s32 aESS_force_talk_end_chk(Actor* a, Game_play*) {
    if (mDemo_Check(mDemo_TYPE_SPEECH, a)) return 0;
    if (a->parent != nullptr) {
        control_of(a)->rec.report = aGHC_REPORT_SPEECH_DONE;
    } else if (!l_told_no_control) {
        l_told_no_control = true;
        pc_log("[PC] groundhog chief: the ceremony's control has gone; the speech ends unreported\n");
    }
    set_row(chief(a), aESS_ROW_AFTER);
    return 1;
}

s32 aESS_talk_init(Actor* a, Game_play*) {
    chief(a)->npc.talk_request_proc = aEVN_no_talk_request;
    mDemo_Set_ListenAble();
    return 1;
}

// After eight: waiting for the speech while the ceremony runs, else talking.
s32 row_after_eight() {
    const u8* area = mEv_get_common_area(aGHC_EVENT, 0);
    return area != nullptr && area[0] == 1 ? aESS_ROW_WAIT_SPEECH : aESS_ROW_AFTER;
}

// Silenced in the last minute, he would never give his speech and the
// ceremony would wait for it for good: at eight he takes it up again.
void aESS_wait_eight(EvSpeechSoncho_actor* c) {
    const Groundhog_Control_record* rec = record();
    if (rec == nullptr || rec->term == aGHC_TERM_CEREMONY) set_row(c, row_after_eight());
}

void aESS_wait_speech(EvSpeechSoncho_actor* c) {
    Actor* parent = c->npc.actor.parent;
    if (parent != nullptr && control_of(&c->npc.actor)->rec.state == aGHC_STATE_SPEECH) set_row(c, aESS_ROW_SPEECH);
}

struct Row {
    void (*think)(EvSpeechSoncho_actor* c);
    aNPC_actor_proc talk_request;
    aNPC_talk_proc talk_end;
    u8 head_fix;
};
const Row dt_tbl[5] = {
    {nullptr, aESS_norm_talk_request, aESS_norm_talk_end_chk, 3},
    {aESS_wait_eight, aEVN_no_talk_request, aESS_norm_talk_end_chk, 3},
    {aESS_wait_speech, aEVN_no_talk_request, aESS_norm_talk_end_chk, 0},
    {nullptr, aESS_force_talk_request, aESS_force_talk_end_chk, 3},
    {nullptr, aESS_norm_talk_request, aESS_norm_talk_end_chk, 3},
};

void set_row(EvSpeechSoncho_actor* c, s32 row) {
    if (row < 0 || row > 4) row = aESS_ROW_AFTER;
    c->think_row = row;
    c->npc.talk_request_proc = dt_tbl[row].talk_request;
    c->npc.talk_end_check_proc = dt_tbl[row].talk_end;
    c->npc.head_fix = dt_tbl[row].head_fix;
}

void aESS_act_proc(Actor* a, Game_play*, s32 phase) {
    if (phase == 0) chief(a)->npc.action_step = 0;
}

void aESS_think_proc(Actor* a, Game_play* play, s32 phase) {
    EvSpeechSoncho_actor* c = chief(a);
    Npc_actor* npc = &c->npc;
    if (phase == 0) {
        npc->special_act_proc = aESS_act_proc;
        aEVN_set_request_act(npc, 2);
        const Groundhog_Control_record* rec = record();
        const s32 term = rec != nullptr ? rec->term : aGHC_TERM_CEREMONY;
        if (common_data.time.now_sec > kCeremonyStart) set_row(c, row_after_eight());
        else set_row(c, term == 4 ? aESS_ROW_SILENT : aESS_ROW_TALK);
        return;
    }
    (void)play;
    if (npc->action == aEVN_ACTION_SPECIAL) {
        if (dt_tbl[c->think_row].think != nullptr) dt_tbl[c->think_row].think(c);
    } else if (npc->action_step == aEVN_ACTION_ENDED) {
        if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr) {
            clip->Animation_init(a, kAnime, 0);
        }
        aEVN_set_request_act(npc, 2);
    }
    const Groundhog_Control_record* rec = record();
    npc->condition_flags = rec != nullptr && rec->animal != nullptr ? 55 : 311;
}

void aESS_schedule_proc(Actor* a, Game_play* play, s32 phase) {
    if (phase != 0) {
        aEVN_schedule_main(a, play);
        return;
    }
    Npc_actor* npc = &chief(a)->npc;
    npc->special_think_proc = aESS_think_proc;
    npc->condition_flags = 311;
    npc->hide_request = 0;
    npc->greeting_timer = -1;
    a->col_status.weight = MASSTYPE_HEAVY;
    npc->talk_turn_mode = 2;
    // He stands on the stage: 20 to the west and 20 above the ground there.
    a->world.position.x -= 20.0f;
    a->world.position.y = mCoBG_GetBgY_OnlyCenter_FromWpos2(a->world.position, -20.0f);
    if (const Npc_clip* clip = aEVN_clip()) clip->think_proc(a, play, 9, 0);
}

void aESS_actor_move(Actor* a, Game_play* play) {
    // The control is looked for every frame, so that one that went is never reported to.
    a->parent = Actor_info_name_search(&play->actor_info, aGHC_PROFILE_ID, ACTOR_PART_CONTROL);
    aEVN_actor_move(a, play);
}
void aESS_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aESS_ct_data = {aESS_actor_move, aESS_actor_draw, 5, nullptr, aESS_talk_init, nullptr, 1};

void aESS_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aESS_ct_data, aESS_schedule_proc)) return;
    if (const Npc_clip* clip = aEVN_clip(); clip != nullptr && clip->Animation_init != nullptr) {
        clip->Animation_init(a, kAnime, 0);
    }
}
void aESS_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, -1); }
void aESS_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aESS_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

s32 aESS_norm_msg_no(void) {
    const Groundhog_Control_record* rec = record();
    if (rec != nullptr && rec->term != aGHC_TERM_CEREMONY) return 15798 + static_cast<s32>(fqrand() * 5.0f);
    switch (common_data.weather) {
        case 0: return 15803 + static_cast<s32>(fqrand() * 5.0f);
        case 2: return 15808 + static_cast<s32>(fqrand() * 5.0f);
        default: return 15803;
    }
}

Actor_profile actor_profile_237 = {
    237, ACTOR_PART_NPC, 0, 0x30, aGHC_CHIEF_ID, 3, {}, sizeof(EvSpeechSoncho_actor),
    aESS_actor_ct, aESS_actor_dt, aESS_actor_init, none_proc1, aESS_actor_save,
};
