// The frame every special NPC file is written on: the engine's calls in the
// order the engine expects them, the idle-action, talk-state and think-table
// idioms over the file's own tables, the waits of a talk and the demo-code
// rules of an item exchange.
#include "ac_npc_special.h"

#include "actor/field_actors/ac_handover_item.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "submenu/m_submenu.h"
#include "pc_main.h"

namespace {

// Each entry point looks up the engine's table in the clip slot, tests the entry it needs and
// calls it, so without an engine the forwarders do nothing. The three table styles share one
// pattern: check the index, copy the table entries into the caller's own fields, then run the
// entry's init. The schedule plug-in installs a think procedure, which in turn installs an act
// procedure and asks for the special action. The waits come mostly in pairs, an init called once
// and a check called every frame until it returns 1. The frame itself remembers nothing but which
// kinds of bad index it has logged.
Npc_actor* npc_of(Actor* a) { return reinterpret_cast<Npc_actor*>(a); }

// Files hand in their own indexes; a bad one is a fault of the file, logged
// once per kind so that a broken table does not flood the log.
void log_refused(const char* what, s32 index) {
    // These flags last for the whole run and are shared by every NPC, so after the first bad
    // action index of one file a bad action of another stays silent too.
    static bool action, talk, think;
    // The kind is told apart by its letters: "action" starts with a, "talk state" has a as its
    // second letter, and "think step" has neither. A new kind of message needs a new test here.
    bool* flag = what[0] == 'a' ? &action : what[1] == 'a' ? &talk : &think;
    if (*flag) return;
    *flag = true;
    pc_log("[PC] npc: %s %d is outside the file's table; refused\n", what, (int)index);
}

}  // namespace

// The same request has another number in each build: think 9 in the field engine, 6 in the house
// engine. Any value but aNS_HOUSE counts as field.
u8 aNS_special_think(aNS_variant v) { return v == aNS_HOUSE ? aNS_HOUSE_SPECIAL_THINK : aNS_FIELD_SPECIAL_THINK; }
u8 aNS_special_act(aNS_variant v) { return v == aNS_HOUSE ? aNS_HOUSE_SPECIAL_ACT : aNS_FIELD_SPECIAL_ACT; }
u8 aNS_talk_act(aNS_variant v) { return v == aNS_HOUSE ? aNS_HOUSE_TALK_ACT : aNS_FIELD_TALK_ACT; }

// Looked up again on every call and not kept, so callers notice when the engine's table appears or
// goes away between two frames.
const Npc_clip* aNS_clip(void) { return static_cast<const Npc_clip*>(CLIP(CLIP_NPC)); }

// ---- construction and forwarding ----------------------------------------------

s32 aNS_actor_ct(Actor* actor, Game_play* play, const Npc_ct_data* ct, aNPC_phase_proc schedule,
                 bool birth_check) {
    const Npc_clip* clip = aNS_clip();
    // These tests come before the first write, so a return of 0 from here leaves the actor as it
    // was.
    if (clip == nullptr || clip->actor_ct == nullptr || ct == nullptr) return 0;
    // A character placed by a scene's actor list is made without a name:
    // the engine, the window and the birth check know it by its kind's NPC id.
    if (actor->fg_name == 0 && actor->dlftbl != nullptr && actor->dlftbl->profile != nullptr)
        actor->fg_name = actor->dlftbl->profile->name;
    // When a check is asked for but the engine offers none, the birth counts as refused. After a
    // refusal the actor must not be touched, so this returns at once.
    if (birth_check && (clip->actor_birth_check == nullptr || clip->actor_birth_check(actor, play) != 1)) return 0;
    // The engine picks the schedule from the kind while it constructs, so
    // the special one must be in place before.
    if (ct->schedule_kind == 5) npc_of(actor)->special_schedule_proc = schedule;
    clip->actor_ct(actor, play, ct);
    return 1;
}

// This and the forwarders down to aNS_move_plain test both the table and the entry, so they may be
// called while no engine is there; the call is then dropped without a report.
void aNS_actor_dt(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->actor_dt != nullptr) clip->actor_dt(actor, play);
}

void aNS_actor_init(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->actor_init != nullptr) clip->actor_init(actor, play);
}

void aNS_actor_save(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->actor_save != nullptr) clip->actor_save(actor, play);
}

void aNS_actor_draw(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->actor_draw != nullptr) clip->actor_draw(actor, play);
}

void aNS_move_plain(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->actor_move != nullptr) clip->actor_move(actor, play);
}

void aNS_move_split(Actor* actor, Game_play* play, aNPC_actor_proc own_step) {
    const Npc_clip* clip = aNS_clip();
    // Both halves are needed or nothing runs: own_step is skipped as well, so a file's step can
    // rely on the first half having run this frame.
    if (clip == nullptr || clip->actor_move_show_before == nullptr || clip->actor_move_show_after == nullptr) return;
    clip->actor_move_show_before(actor, play);
    if (own_step != nullptr) own_step(actor, play);
    clip->actor_move_show_after(actor, play);
}

// ---- schedule, think and act plug-ins -----------------------------------------

void aNS_schedule_init(Actor* actor, Game_play* play, aNPC_phase_proc think, aNS_variant v, bool show) {
    Npc_actor* npc = npc_of(actor);
    // Must be set before think_proc is called below, because that call starts the special think,
    // which is this procedure.
    npc->special_think_proc = think;
    // With show false the request is left as it stands, and the file has to clear it itself when
    // the NPC should appear.
    if (show) npc->hide_request = 0;
    const Npc_clip* clip = aNS_clip();
    if (clip != nullptr && clip->think_proc != nullptr) clip->think_proc(actor, play, aNS_special_think(v), 0);
}

void aNS_schedule_main(Actor* actor, Game_play* play) {
    const Npc_clip* clip = aNS_clip();
    if (clip == nullptr || clip->think_proc == nullptr) return;
    // Phase 1 is the interrupt check and phase 2 the think main. A nonzero answer means something
    // else took over, and the file's main is left out for this frame.
    if (clip->think_proc(actor, play, -1, 1) == 0) clip->think_proc(actor, play, -1, 2);
}

s32 aNS_set_request_act(Npc_actor* npc, u8 priority, u8 act, u8 type) {
    // Only a lower priority loses: with 4 pending, a request at 3 returns 0 and changes nothing,
    // while another at 4 overwrites the first. Callers that store more request data must look at
    // the result first.
    if (priority < npc->request_priority) return 0;
    npc->request_priority = priority;
    npc->request_act = act;
    npc->request_type = type;
    return 1;
}

s32 aNS_request_special_act(Npc_actor* npc, aNS_variant v, u8 type) {
    return aNS_set_request_act(npc, aNS_SPECIAL_PRIORITY, aNS_special_act(v), type);
}

void aNS_think_init_act(Actor* actor, aNPC_phase_proc act, aNS_variant v, u8 type) {
    Npc_actor* npc = npc_of(actor);
    // The procedure goes in before the request, so it is in place when the special action starts.
    // The result of the request is not checked; aNS_think_main_act asks again once an action has
    // ended.
    npc->special_act_proc = act;
    aNS_request_special_act(npc, v, type);
}

s32 aNS_think_main_act(Actor* actor, aNS_variant v, u8 type) {
    Npc_actor* npc = npc_of(actor);
    // 255 marks an ended action. If a stronger request wins this frame, the step is still 255 on
    // the next call until another action starts, and the special action is asked for again.
    if (npc->action_step == 255) {
        aNS_request_special_act(npc, v, type);
        return 0;
    }
    return npc->action == aNS_special_act(v) ? 1 : 0;
}

void aNS_act_chg_data(Actor* actor) { npc_of(actor)->act_obj_kind = 1; }

// ---- idle actions ------------------------------------------------------------------

s32 aNS_setupAction(Actor* actor, Game_play* play, const aNS_action_table* table, s32 action, s32* action_field,
                    aNPC_actor_proc* process_field) {
    // The index is signed, so both ends are tested. A refused action leaves the animation and the
    // caller's two fields alone, and the old process goes on running.
    if (table == nullptr || action < 0 || action >= table->count) {
        log_refused("action", action);
        return 0;
    }
    const Npc_clip* clip = aNS_clip();
    if (table->anime != nullptr && clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(actor, table->anime[action], 0);
    *action_field = action;
    *process_field = table->process != nullptr ? table->process[action] : nullptr;
    // Runs last, so that the init finds the new action number and process in place and may itself
    // enter another action without being overwritten afterwards.
    if (table->init_proc != nullptr && table->init_proc[action] != nullptr) table->init_proc[action](actor, play);
    return 1;
}

void aNS_run_process(Actor* actor, Game_play* play, aNPC_actor_proc process) {
    // A null process is a normal value here: aNS_setupAction stores one for an action that has no
    // work per frame.
    if (process != nullptr) process(actor, play);
}

// ---- talk states ------------------------------------------------------------------

s32 aNS_setupTalkAction(Actor* actor, Game_play* play, const aNS_talk_table* table, s32 state, s32* state_field,
                        aNPC_actor_proc* process_field) {
    if (table == nullptr || state < 0 || state >= table->count) {
        log_refused("talk state", state);
        return 0;
    }
    *state_field = state;
    *process_field = table->process != nullptr ? table->process[state] : nullptr;
    if (table->init_proc != nullptr && table->init_proc[state] != nullptr) table->init_proc[state](actor, play);
    const Npc_clip* clip = aNS_clip();
    // Comes after the init, unlike in aNS_setupAction, so an animation that the init starts is
    // replaced by the state's own or the generic one.
    if (clip != nullptr && clip->Animation_init != nullptr)
        clip->Animation_init(actor, table->anime != nullptr ? (s32)table->anime[state] : (s32)aNS_TALK_ANIME, 1);
    return 1;
}

// ---- think-table style --------------------------------------------------------------

s32 aNS_setup_think_proc(Actor* actor, Game_play* play, const aNS_think_tables* tables, aNS_think_state* state,
                         s32 step) {
    if (tables == nullptr || step < 0 || step >= tables->count) {
        log_refused("think step", step);
        return 0;
    }
    // The count covers only the step. The row's main, init and talk request indexes must fit their
    // tables, which carry no length of their own.
    const aNS_think_row& row = tables->dt_tbl[step];
    state->step = (u8)step;
    state->main = tables->proc_table != nullptr ? tables->proc_table[row.main] : nullptr;
    npc_of(actor)->talk_request_proc = tables->talk_request_table != nullptr ? tables->talk_request_table[row.talk_request]
                                                                             : nullptr;
    state->talk_proc = row.talk_proc;
    state->resume = row.resume;
    // The row is already copied, so an init may change the resume step or the talk request for
    // this visit only; entering the step again restores them from the table.
    if (tables->init_table != nullptr && tables->init_table[row.init] != nullptr) tables->init_table[row.init](actor, play);
    // The request function changed this frame: the engine may already have
    // called the old one, so the new one waits a frame before it asks.
    state->suppress = 1;
    return 1;
}

void aNS_think_table_main(Actor* actor, Game_play* play, const aNS_think_state* state) {
    if (state->main != nullptr) state->main(actor, play);
}

s32 aNS_talk_request_suppressed(aNS_think_state* state) {
    // Reading the flag also clears it, so a request function should ask once per call. A second
    // question in the same frame would get 0 and let the request through.
    if (!state->suppress) return 0;
    state->suppress = 0;
    return 1;
}

s32 aNS_talk_end_chk_table(Actor* actor, Game_play* play, const aNS_think_tables* tables, aNS_think_state* state) {
    // The talk procedure runs before the end check, also in the frame in which the talk turns out
    // to be over. It can therefore still choose another resume step.
    if (tables->talk_proc_table != nullptr && state->talk_proc < tables->talk_proc_count &&
        tables->talk_proc_table[state->talk_proc] != nullptr)
        tables->talk_proc_table[state->talk_proc](actor, play);
    if (aNS_talk_running(actor)) return 0;
    aNS_setup_think_proc(actor, play, tables, state, state->resume);
    return 1;
}

// ---- talks ----------------------------------------------------------------------

void aNS_set_talk_msg(Actor* actor, s32 msg_no) {
    mDemo_Set_msg_num(msg_no);
    pc_log("[PC] npc %04X: talk %d\n", (unsigned)actor->fg_name, (int)msg_no);
}

s32 aNS_talk_running(Actor* actor) {
    // A demo of kind aNS_DEMO_SPEECH is not looked at, so an NPC in one reads as not talking.
    return mDemo_Check(aNS_DEMO_TALK, actor) || mDemo_Check(aNS_DEMO_SPEAK, actor) ? 1 : 0;
}

// ---- waits ------------------------------------------------------------------------

s32 aNS_wait_answer(s32 msg_no, s32* choice) {
    Msg_window* w = mMsg_Get_base_window_p();
    // The number is compared first so that the end of an earlier message is not taken for the
    // answer. Until both tests hold, *choice stays unwritten.
    if (mMsg_Get_msg_num(w) != msg_no || !mMsg_Check_MainNormalContinue(w)) return 0;
    if (choice != nullptr) *choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    return 1;
}

s32 aNS_wait_msg_end(s32 msg_no) {
    Msg_window* w = mMsg_Get_base_window_p();
    if (msg_no >= 0 && mMsg_Get_msg_num(w) != msg_no) return 0;
    return mMsg_Check_MainNormalContinue(w) ? 1 : 0;
}

// Asked for once; aNS_wait_close is then polled until the window has gone.
void aNS_wait_close_init(void) { mMsg_request_main_disappear_wait_type1(mMsg_Get_base_window_p()); }

s32 aNS_wait_close(void) { return mMsg_Check_main_wait(mMsg_Get_base_window_p()) ? 1 : 0; }

void aNS_wait_menu_init(Game_play* play, s32 kind, s32 param1, s32 param2) {
    Submenu* submenu = &play->submenu;
    // A refused menu never opens: it must read as closed with nothing chosen,
    // not hand back what an earlier menu chose.
    submenu->selected_list[0].item = 0;
    // The slot is reset with the item because aNS_wait_menu takes either one as the sign that
    // nothing was chosen.
    submenu->selected_list[0].slot = mSM_SLOT_NONE;
    mSM_open_submenu(submenu, kind, param1, param2);
}

s32 aNS_wait_menu(Game_play* play, u16* item, s32* pocket) {
    const Submenu* submenu = &play->submenu;
    // Asked for but not yet linked, or open: still waiting.
    if (submenu->menu_kind != 0 || submenu->open_flag != 0) return 0;
    const mSM_selected_item& chosen = submenu->selected_list[0];
    // Item and pocket are reported together: an item of 0 in slot 3 gives 0 and -1, never 0 and 3.
    const bool none = chosen.item == 0 || chosen.slot >= mSM_SLOT_NONE;
    if (item != nullptr) *item = none ? 0 : chosen.item;
    if (pocket != nullptr) *pocket = none ? -1 : chosen.slot;
    return 1;
}

void aNS_wait_reopen_init(bool unlock) {
    Msg_window* w = mMsg_Get_base_window_p();
    mMsg_request_main_appear_wait_type1(w);
    if (unlock) mMsg_Unset_LockContinue(w);
}

s32 aNS_wait_reopen(void) { return mMsg_Check_not_series_main_wait(mMsg_Get_base_window_p()) ? 1 : 0; }

void aNS_continue_msg(s32 msg_no, bool force) {
    Msg_window* w = mMsg_Get_base_window_p();
    // Set before the forced advance, so that the window already knows the next message when it is
    // told to go on.
    mMsg_Set_continue_msg_num(w, msg_no);
    if (force) mMsg_Set_ForceNext(w);
}

void aNS_wait_code_init(bool clear) {
    // Without the wipe, a code left from an earlier exchange that equals the awaited one would end
    // the wait in its first frame.
    if (clear) mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, 0);
}

s32 aNS_wait_code(u16 code) { return aNS_timing_code() == code ? 1 : 0; }

// Every lock needs its release: aNS_wait_handover gives it when it returns 1, and
// aNS_wait_reopen_init does so when called with unlock set.
void aNS_wait_handover_init(void) { mMsg_Set_LockContinue(mMsg_Get_base_window_p()); }

s32 aNS_wait_handover(void) {
    const HandOverItem_clip* clip = static_cast<const HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM));
    // Without the hand-over there is no item to wait for: a held window
    // would never be released.
    if (clip != nullptr && clip->holder != nullptr) return 0;
    mMsg_Unset_LockContinue(mMsg_Get_base_window_p());
    return 1;
}

// ---- the talk demo's codes ------------------------------------------------------

u16 aNS_timing_code(void) { return mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING); }

void aNS_supply_item(u16 item, u16 value1, u16 value2) {
    mDemo_Set_OrderValue(aNS_ORDER_ITEM_ROW, 0, item);
    mDemo_Set_OrderValue(aNS_ORDER_ITEM_ROW, 1, value1);
    mDemo_Set_OrderValue(aNS_ORDER_ITEM_ROW, 2, value2);
}

// Zero replaces the code, so aNS_timing_code reads 0 afterwards. A state that still needs the
// value has to read it first.
void aNS_take_code(void) { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, aNS_ORDER_TIMING, 0); }
