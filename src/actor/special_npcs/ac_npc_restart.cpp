// The restart character on the special NPC frame (indoor engine): the save
// talk, its card steps and their error lines, the retry menu, the format,
// and the way out to the title or through the house door.
#include "ac_npc_restart.h"

#include "ac_npc_p_sel_common.h"
#include "ac_npc_special.h"

#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_soncho.h"
#include "save/m_card.h"
#include "save/m_card_work.h"
#include "sound/m_bgm_pscomp.h"
#include "sound/s_audio.h"
#include "submenu/m_notice.h"
#include "villagers/m_npc_name.h"
#include "pc_main.h"

namespace {

// Runs one conversation that saves the town and then leaves the scene. The think code asks for the
// talk while `outcome` is at its start value; the talk steps write title or door into it, and
// after the talk the think code dispatches on it again to make the scene change. During the talk
// aNRST_talk_end_chk runs the current step on each call, and a step hands over to another through
// aNRST_setup_step. The steps wait for signals from the message script in one shared order value,
// which has to be cleared once used. Card work runs with the window locked, and the step that sees
// the final result unlocks it.
constexpr aNS_variant kVariant = aNS_HOUSE;
constexpr u8 kWaitAct = 0;
constexpr s32 kOrderColumn = 9;
constexpr u16 kDoorMusic = 12738;
constexpr s32 kSlotNameLen = 66;

// Rows are the message types, columns the villager's looks, and an entry is the first message of
// that looks' block. The offset added must stay inside the block: main blocks are 20 apart, so 19
// is the last one that fits (12533 + 19 = 12552, and 12553 is the next looks).
const s32 base_msg_table[3][6] = {
    {12493, 12513, 12533, 12553, 12573, 12593},
    {11017, 11023, 11029, 11035, 11041, 11047},
    {15124, 15134, 15144, 15154, 15164, 15174},
};

Npc_Restart* nrst(Actor* a) { return reinterpret_cast<Npc_Restart*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }

u16 order_value() { return mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn); }
void clear_order() { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn, 0); }
// A menu's answer: the order set and the window at a continue code.
bool answered(s32* choice) {
    // Both are needed: the order alone can arrive while the text is still running. `choice` is
    // untouched when this returns false.
    if (order_value() == 0 || !mMsg_Check_MainNormalContinue(window())) return false;
    // The next step may wait for the same order value. Left set, it would let step_before_save
    // pass on its first call, before its own message has signalled.
    clear_order();
    *choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    return true;
}

// Slot 1 loads string 1742 and any other value 1741. The measured length is passed on, not the
// size of the buffer.
void set_slot_name(s32 slot) {
    u8 name[kSlotNameLen];
    mString_Load_StringFromRom(name, sizeof name, aNRST_SLOT_NAME_STRING + (slot == 1 ? 1 : 0));
    mMsg_Set_free_str(window(), aNRST_SLOT_NAME_FREE_STR, name, mMsg_Get_Length_String(name, sizeof name));
}

// Before a save the slot is the one the card layer would write to.
void choose_slot(Npc_Restart* r) {
    const s32 slot = mCD_GetSaveHomeSlotNo();
    // Anything but 1 is taken as slot 0, so save_slot starts each try as 0 or 1.
    r->save_slot = slot == 1 ? 1 : 0;
    set_slot_name(r->save_slot);
}

// Puts back the values read in the constructor. If the player first chose to quit,
// step_before_save has zeroed both flags; when that save fails and he then goes on playing, they
// must return.
void restore_clock_flags(const Npc_Restart* r) {
    Save_Set(clock_changed, r->keep_clock_changed);
    Save_Set(time_back, r->keep_time_back);
}

// The scene's actors write their state back once per talk, however often
// the save is tried.
void save_actors_once(Npc_Restart* r, Game_play* play) {
    if (r->actors_saved) return;
    r->actors_saved = 1;
    Actor_info_save_actor(play);
}

// ---- the talk steps ------------------------------------------------------------------

void step_select(Actor* a, Game_play* play) {
    Npc_Restart* r = nrst(a);
    s32 c;
    if (!answered(&c)) return;
    if (c == 0) {
        r->outcome = aNRST_OUTCOME_TITLE;
    } else if (c == 1) {
        r->outcome = aNRST_OUTCOME_DOOR;
        restore_clock_flags(r);
    }
    // A freshly formatted card leads back to this step too, so it can run more than once in a
    // talk, and the slot is looked up anew each time.
    aNRST_setup_step(a, aNRST_STEP_BEFORE_SAVE);
    choose_slot(r);
    save_actors_once(r, play);
}

void step_before_save(Actor* a, Game_play*) {
    Npc_Restart* r = nrst(a);
    if (order_value() == 0) return;
    // A failed save can bring the talk back here from the retry menu; the flag keeps the automatic
    // notices from being written a second time.
    if (!r->notices_written) {
        r->notices_written = 1;
        mNtc_set_auto_nwrite_data();
    }
    // Quitting leaves no clock change behind in the saved town.
    if (r->outcome == aNRST_OUTCOME_TITLE) {
        Save_Set(clock_changed, 0);
        Save_Set(time_back, 0);
    }
    clear_order();
    // The save takes several calls, and the text must not advance meanwhile. step_save releases
    // the window.
    mMsg_Set_LockContinue(window());
    aNRST_setup_step(a, aNRST_STEP_SAVE);
}

void step_save(Actor* a, Game_play*) {
    Npc_Restart* r = nrst(a);
    // Called again with the same arguments until it stops being busy. The slot goes in by address,
    // so the name is set again below from what save_slot holds afterwards.
    const s32 result = mCD_SaveHome_bg(r->outcome == aNRST_OUTCOME_DOOR ? 1 : 0, &r->save_slot);
    const aNRST_save_outcome o = aNRST_save_result(mNpc_GetNpcLooks(a), result, r->outcome, Save_Get(card_save_flag));
    // Still busy: the step stays as it is and the window stays locked.
    if (!o.release) return;
    pc_log("[PC] restart: save result %d\n", (int)result);
    if (o.msg != 0) mMsg_Set_continue_msg_num(window(), o.msg);
    if (o.step >= 0) aNRST_setup_step(a, o.step);
    if (o.slot_name) set_slot_name(r->save_slot);
    // Released last, when the following message and the free string are already in place.
    mMsg_Unset_LockContinue(window());
}

// The retry menu after a failed save or format. The two saving choices go through step_before_save
// again, with the slot chosen afresh; the other two only settle the outcome.
void step_select2(Actor* a, Game_play* play) {
    Npc_Restart* r = nrst(a);
    s32 c;
    if (!answered(&c)) return;
    switch (c) {
        case 0:  // save and quit
            r->outcome = aNRST_OUTCOME_TITLE;
            aNRST_setup_step(a, aNRST_STEP_BEFORE_SAVE);
            choose_slot(r);
            break;
        case 1:  // save and go on
            r->outcome = aNRST_OUTCOME_DOOR;
            restore_clock_flags(r);
            aNRST_setup_step(a, aNRST_STEP_BEFORE_SAVE);
            choose_slot(r);
            break;
        case 2:  // quit without saving
            r->outcome = aNRST_OUTCOME_TITLE;
            aNRST_setup_step(a, aNRST_STEP_NONE);
            break;
        case 3:  // go on without saving
            r->outcome = aNRST_OUTCOME_DOOR;
            restore_clock_flags(r);
            break;
        default:
            break;
    }
    save_actors_once(r, play);
}

void step_select3(Actor* a, Game_play*) {
    s32 c;
    if (!answered(&c)) return;
    // Yes formats the card, no returns to the retry menu. The outcome chosen earlier stays in
    // place either way.
    if (c == 0) aNRST_setup_step(a, aNRST_STEP_BEFORE_INIT);
    else if (c == 1) aNRST_setup_step(a, aNRST_STEP_SELECT2);
}

void step_before_init(Actor* a, Game_play*) {
    if (order_value() == 0) return;
    clear_order();
    // Same handover as before a save: the lock is taken here and step_init gives it back when the
    // format has ended.
    mMsg_Set_LockContinue(window());
    aNRST_setup_step(a, aNRST_STEP_INIT);
}

void step_init(Actor* a, Game_play*) {
    Npc_Restart* r = nrst(a);
    const s32 result = mCD_card_format_bg(r->save_slot);
    // 1 is success and -1 failure; any other value means the format is still going and is asked
    // for again on the next call.
    if (result != 1 && result != -1) return;
    pc_log("[PC] restart: format result %d\n", (int)result);
    if (result == 1) {
        // Formatting has saved nothing yet, so the talk returns to the first menu, where the
        // outcome is chosen again.
        aNRST_setup_step(a, aNRST_STEP_SELECT);
        mMsg_Set_continue_msg_num(window(), aNRST_get_message(a, aNRST_MSG_MAIN, aNRST_MAIN_FORMATTED));
    } else {
        aNRST_setup_step(a, aNRST_STEP_SELECT2);
        mMsg_Set_continue_msg_num(window(), aNRST_get_message(a, aNRST_MSG_MAIN, aNRST_MAIN_FORMAT_FAILED));
    }
    mMsg_Unset_LockContinue(window());
}

// Indexed by the aNRST_STEP_ values, so the order must follow that enum. aNRST_STEP_NONE has no
// procedure.
const aNPC_actor_proc talk_steps[aNRST_STEP_NUM] = {
    nullptr,     step_select,  step_before_save, step_save,
    step_select2, step_select3, step_before_init, step_init,
};

// ---- the outcome steps ---------------------------------------------------------------

void think_start(Actor* a, Game_play*) { nrst(a)->npc.talk_request_proc = aNRST_talk_request; }

void think_title(Actor* a, Game_play* play) {
    play->change_request = PLAY_REQUEST_TITLE_MUSIC;
    play->wipe_type = 3;
    mPlib_request_main_invade_type1(play);
    Actor_info_save_actor(play);
    // The request is made once; think_none takes over while the scene goes away.
    nrst(a)->outcome = aNRST_OUTCOME_NONE;
}

void think_door(Actor* a, Game_play* play) {
    const s32 house = mHS_get_arrange_idx(common_data.player_no);
    // A player without a house gives a negative index, which is taken as house 0.
    const Door_data door = aNRST_door_of(house < 0 ? 0 : house);
    // Taken once: a change already under way is waited for, not asked again.
    if (goto_other_scene(play, &door, 0) != 1) return;
    common_data.fade_in_wipe_type = 1;
    play->change_request = PLAY_REQUEST_HOUSE_DOOR;
    mBGMPsComp_make_ps_wipe(kDoorMusic);
    nrst(a)->outcome = aNRST_OUTCOME_NONE;
}

void think_none(Actor*, Game_play*) {}

// Indexed by the aNRST_OUTCOME_ values; a new outcome also needs the bound in
// aNRST_think_main_proc raised.
const aNPC_actor_proc proc_table[4] = {think_start, think_title, think_door, think_none};

// ---- schedule and think --------------------------------------------------------------

void think_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNRST_think_init_proc(a, p);
    else aNRST_think_main_proc(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase != 0) {
        aNS_schedule_main(a, p);
        return;
    }
    // Set before the frame receives think_proc, which dispatches on it.
    nrst(a)->outcome = aNRST_OUTCOME_START;
    aNS_schedule_init(a, p, think_proc, kVariant);
}

// The profile carries this empty draw; aNRST_actor_draw reaches the frame through ct_data instead.
void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNRST_actor_move, aNRST_actor_draw, 5, nullptr, aNRST_talk_init, aNRST_talk_end_chk, 0};

}  // namespace

s32 aNRST_message_of(s32 looks, s32 type, s32 offset) {
    if (looks < 0 || looks > 5) looks = 2;
    if (type < 0 || type > 2) type = aNRST_MSG_MAIN;
    return base_msg_table[type][looks] + offset;
}

s32 aNRST_get_message(Actor* actor, s32 type, s32 offset) {
    return aNRST_message_of(mNpc_GetNpcLooks(actor), type, offset);
}

// Decides without touching any state. With looks 0, result 4 gives message 12493 + 13 = 12506, the
// format question as next step, and the slot name set again.
aNRST_save_outcome aNRST_save_result(s32 looks, s32 result, s32 outcome, s32 card_saved) {
    struct Row {
        s32 result;
        s8 type;
        s8 offset;
        s8 step;
        u8 slot_name;
    };
    static const Row rows[] = {
        {2, aNRST_MSG_CARD2, 1, aNRST_STEP_SELECT2, 1},  {3, aNRST_MSG_CARD2, 1, aNRST_STEP_SELECT2, 1},
        {4, aNRST_MSG_MAIN, aNRST_MAIN_FORMAT_ASK, aNRST_STEP_SELECT3, 1},
        {5, aNRST_MSG_MAIN, aNRST_MAIN_FORMAT_ASK, aNRST_STEP_SELECT3, 1},
        {6, aNRST_MSG_CARD2, 2, aNRST_STEP_SELECT2, 1},  {7, aNRST_MSG_CARD1, 5, aNRST_STEP_SELECT2, 1},
        {8, aNRST_MSG_CARD1, 1, aNRST_STEP_SELECT2, 0},  {9, aNRST_MSG_CARD1, 3, aNRST_STEP_SELECT2, 1},
        {10, aNRST_MSG_CARD1, 4, aNRST_STEP_SELECT2, 1}, {11, aNRST_MSG_CARD2, 0, aNRST_STEP_SELECT2, 1},
        {12, aNRST_MSG_MAIN, aNRST_MAIN_NO_SPACE, aNRST_STEP_SELECT2, 1},
        {21, aNRST_MSG_CARD2, 3, aNRST_STEP_SELECT2, 1},
    };
    // In order: no message, step unchanged, no slot name, window released. Busy changes only the
    // last.
    aNRST_save_outcome o = {0, -1, 0, 1};
    if (result == mCD_RESULT_BUSY) {
        o.release = 0;
        return o;
    }
    if (result == mCD_RESULT_SUCCESS) {
        o.msg = aNRST_message_of(looks, aNRST_MSG_MAIN,
                                 outcome == aNRST_OUTCOME_DOOR ? aNRST_MAIN_SAVED_GO_ON : aNRST_MAIN_SAVED_QUIT);
        o.step = aNRST_STEP_NONE;
        return o;
    }
    // Preset for no card and for results without a row; a matching row replaces it.
    o.step = aNRST_STEP_SELECT2;
    if (result == mCD_RESULT_NO_CARD) {
        o.msg = card_saved ? aNRST_message_of(looks, aNRST_MSG_MAIN, aNRST_MAIN_NO_CARD_SAVED)
                           : aNRST_message_of(looks, aNRST_MSG_CARD1, 2);
        return o;
    }
    for (const Row& row : rows) {
        if (row.result != result) continue;
        o.msg = aNRST_message_of(looks, row.type, row.offset);
        o.step = row.step;
        o.slot_name = row.slot_name;
        return o;
    }
    // A result not in the table gets the same line as result 8, and the retry menu.
    o.msg = aNRST_message_of(looks, aNRST_MSG_CARD1, 1);
    return o;
}

Door_data aNRST_door_of(s32 house) {
    static const s16 home_x[4] = {2128, 2352, 2128, 2352};
    static const s16 home_z[4] = {1488, 1488, 1768, 1768};
    static const u8 drt[4] = {1, 7, 1, 7};
    // Keeps the index within the four entries. House 5 becomes 1: x 2352, z 1488, direction 7,
    // door actor 0x5801.
    const s32 h = house & 3;
    Door_data door = {};
    door.next_scene = 7;
    door.direction = drt[h];
    door.exit_kind = 1;
    door.arg = 1;
    door.pos[0] = home_x[h];
    door.pos[1] = 0;
    door.pos[2] = home_z[h];
    door.door_actor = (u16)(0x5800 + h);
    door.wipe_type = 3;
    return door;
}

void aNRST_setup_step(Actor* actor, s32 step) {
    // A step out of range is ignored and the current one goes on.
    if (step < 0 || step >= aNRST_STEP_NUM) return;
    Npc_Restart* r = nrst(actor);
    r->talk_step_idx = step;
    r->talk_step = talk_steps[step];
}

void aNRST_actor_ct(Actor* actor, Game_play* play) {
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_Restart* r = nrst(actor);
    actor->col_status.weight = 255;
    aPSel_hold_player_and_camera(play);
    sAdo_SetOutMode(aPSel_sound_mode[Save_Get(sound_option) % 3]);
    sAdo_SetVoiceMode(aPSel_voice_mode[Save_Get(voice_option) % 3]);
    r->npc.hide_request = 0;
    r->npc.condition_flags = 0x1000;  // no feelings shown
    r->npc.record_last_talk = 0;
    r->actors_saved = 0;
    r->notices_written = 0;
    // Has to be read before any talk step runs, since quitting clears both flags in the save data.
    r->keep_clock_changed = Save_Get(clock_changed);
    r->keep_time_back = Save_Get(time_back);
}

void aNRST_actor_dt(Actor* actor, Game_play* play) { aNS_actor_dt(actor, play); }
void aNRST_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNRST_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNRST_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNRST_actor_move(Actor* actor, Game_play* play) {
    aNS_move_plain(actor, play);
    aPSel_keep_player_held(play);
}

void aNRST_think_init_proc(Actor* actor, Game_play*) {
    Npc_actor* npc = &nrst(actor)->npc;
    // The wait lasts one loop of its animation; its end runs the outcome step.
    if (aNS_set_request_act(npc, aNS_SPECIAL_PRIORITY, kWaitAct, 0)) npc->wait_loops = 1;
}

void aNRST_think_main_proc(Actor* actor, Game_play* play) {
    Npc_Restart* r = nrst(actor);
    // The outcome waits until the requested wait action has ended. This holds before the talk and
    // again after it.
    if (r->npc.action_step != 255) return;
    if (r->outcome >= 0 && r->outcome < 4) proc_table[r->outcome](actor, play);
}

void aNRST_talk_request(Actor* actor, Game_play*) { mDemo_Request(aNS_DEMO_SPEAK, actor, aNRST_set_talk_info); }

void aNRST_set_talk_info(Actor* actor) {
    aNS_set_talk_msg(actor, aNRST_get_message(actor, aNRST_MSG_MAIN, aNRST_MAIN_FIRST));
    mDemo_Set_camera(1);
}

s32 aNRST_talk_init(Actor* actor, Game_play*) {
    mDemo_Set_ListenAble();
    aNRST_setup_step(actor, aNRST_STEP_SELECT);
    // Withdrawn once the talk has begun, so that it is not requested again; think_start would set
    // it anew.
    nrst(actor)->npc.talk_request_proc = nullptr;
    return 1;
}

s32 aNRST_talk_end_chk(Actor* actor, Game_play* play) {
    // The step runs before the end check, so it still gets its turn on the call in which the talk
    // ends. The new wait action then leads think_main_proc to the chosen outcome.
    aNS_run_process(actor, play, nrst(actor)->talk_step);
    if (mDemo_Check(aNS_DEMO_SPEAK, actor)) return 0;
    aNRST_think_init_proc(actor, play);
    return 1;
}

Actor_profile actor_profile_176 = {
    aNRST_PROFILE_ID, ACTOR_PART_NPC,   0, 0, aNRST_NPC_ID, 3, {}, sizeof(Npc_Restart),
    aNRST_actor_ct,   aNRST_actor_dt,   aNRST_actor_init, draw_none, aNRST_actor_save,
};
