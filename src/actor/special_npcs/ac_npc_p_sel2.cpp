// The player-selection host on the special NPC frame (indoor engine): the
// actor, its message scheme by looks, the talk-state table, the main menu,
// the options menu with the clock, and the data menu.
#include "ac_npc_p_sel2.h"

#include "ac_npc_p_sel_common.h"
#include "ac_npc_special.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "save/m_card_sd.h"
#include "save/m_card_work.h"
#include "services/lb_rtc.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"
#include "villagers/m_npc_name.h"
#include "collision/m_collision_obj.h"
#include "player/m_player_lib.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Runs the host's single talk as a table of numbered states for play, options, erasing and SD-card
// work. The think function asks for the talk once the first wait is over; aNPS2_talk_init enters
// the main menu, and aNPS2_talk_end_chk then runs the current state's function each frame until
// the talk has closed and no card step is under way. Menu states wait for a message to set a
// shared order cell, read the choice, clear the cell and move on through aNPS2_change_talk_proc,
// which also runs the new state's init. The game start is polled from the move function while
// start_request is 1.
static_assert(sizeof(Npc_P_Sel2) == 3536, "the selection host's class is the engine's record and 96 bytes of its own");

namespace {

constexpr aNS_variant kVariant = aNS_HOUSE;
constexpr u8 kWaitAct = 0;
// The waiting states share the one order cell in this column, so a state has to clear it before
// the next one looks, or the old signal counts as a new answer.
constexpr s32 kOrderColumn = 9;
// The looping working sound of a card or SD step.
constexpr u8 kWorkingSound = 71;
// The slot names of the string archive (A, B).
constexpr s32 kSlotNameString = 1741;
constexpr s32 kNameLen = 6;

// The cast needs the engine's record to stay the first member of Npc_P_Sel2.
Npc_P_Sel2* h2(Actor* a) { return reinterpret_cast<Npc_P_Sel2*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }

// Rows are message groups, columns the six looks. The offset of a code within its group must stay
// below the gap between columns, or it lands in the next look's messages. The gaps are 40, 10, 20,
// 20, 3 and 20, so group 4 has room for codes 400 to 402 alone.
const s32 base_msg_table[aNPS2_MSG_GROUPS][6] = {
    {5106, 5146, 5186, 5226, 5266, 5306},       {14830, 14840, 14850, 14860, 14870, 14880},
    {9598, 9618, 9638, 9658, 9678, 9698},       {9835, 9855, 9875, 9895, 9915, 9935},
    {283, 286, 289, 292, 295, 298},             {20689, 20709, 20729, 20749, 20769, 20789},
};

void go(Actor* a, Game_play* p, s32 state) { aNPS2_change_talk_proc(a, p, state); }

// ---- main menu, options, clock, data menu -------------------------------------------

// State 4: play, options or data.
void whats_happen(Actor* a, Game_play* p) {
    const s32 c = aNPS2_get_answer(0, true);
    // -1 means no answer yet. The order is not cleared on this path, so the menu is polled again
    // next frame.
    if (c < 0 || c > 2) return;
    aNPS2_clear_answer();
    if (c == 0) {
        go(a, p, aNPS2_SD_CHECK);
    } else if (c == 1) {
        aNPS2_set_msg(a, 3);
        go(a, p, 5);
    } else {
        aNPS2_set_msg(a, 32);
        go(a, p, 6);
    }
}

// State 5: clock, sound, rumble, kanji or back.
void chk_option(Actor* a, Game_play* p) {
    // Asks for order value 3, so any other value in the cell does not count as this menu's answer.
    const s32 c = aNPS2_get_answer(3, true);
    if (c < 0 || c > 4) return;
    aNPS2_clear_answer();
    switch (c) {
    case 0:
        // With the town cast off the clock menu is not opened; code 109 and the main menu follow
        // instead.
        if (aNPS2_chk_off_skin()) {
            aNPS2_set_msg(a, 109);
            go(a, p, aNPS2_MAIN_MENU);
        } else {
            go(a, p, 16);
        }
        break;
    case 1: go(a, p, 1); break;
    case 2: go(a, p, 0); break;
    case 3: go(a, p, 38); break;
    default: go(a, p, aNPS2_MAIN_MENU); break;
    }
}

void setup_yure(Actor* a, Game_play* p) {
    if (aPSel_setup_yure_option()) go(a, p, aNPS2_MAIN_MENU);
}
// Sound, voices and the check after them are states 1, 2 and 3 in a row.
void setup_sound(Actor* a, Game_play* p) {
    if (aPSel_setup_sound_option()) go(a, p, 2);
}
void setup_voice(Actor* a, Game_play* p) {
    if (aPSel_setup_voice_option()) go(a, p, 3);
}
void setup_voice_ok(Actor* a, Game_play* p) {
    if (!mMsg_Check_MainNormalContinue(window())) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // Choice 0 accepts, 1 starts over from the sound, and anything else waits in this state.
    if (c == 0) go(a, p, aNPS2_MAIN_MENU);
    else if (c == 1) go(a, p, 1);
}
// State 38: how much kanji.
void chk_kanji(Actor* a, Game_play* p) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn) == 0) return;
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    aNPS2_clear_answer();
    // A zero result from the shared function leaves the flag as it was.
    if (aPSel_apply_kanji_answer(c)) h2(a)->host_flags |= aNPS2_FLAG_KANJI_CHOSEN;
    go(a, p, aNPS2_MAIN_MENU);
}

// States 16-18: the time-input menu in its deferred mode.
void ti_menu_open_msg_wait(Actor* a, Game_play* p) {
    if (mMsg_Check_MainNormalContinue(window())) go(a, p, 17);
}
// The window has to be out of the way before the time menu opens: state 17 asks for that in its
// init and waits for it in its process.
void ti_menu_open_wait_init(Actor*, Game_play*) { mMsg_request_main_disappear_wait_type1(window()); }
void ti_menu_open_wait(Actor* a, Game_play* p) {
    if (mMsg_Check_main_wait(window())) go(a, p, 18);
}
void ti_menu_close_wait_init(Actor*, Game_play* p) {
    mSM_open_submenu(&p->submenu, mSM_OVL_TIMEIN, 0, 0);
    mMsg_request_main_appear_wait_type1(window());
}
void ti_menu_close_wait(Actor* a, Game_play* p) {
    // Both must hold before the message is forced on: the menu has closed and the window has
    // reached its wait.
    if (p->submenu.open_flag != 0 || !mMsg_Check_not_series_main_wait(window())) return;
    mMsg_Set_ForceNext(window());
    go(a, p, aNPS2_MAIN_MENU);
}

// Free string n: the number in `digits` characters.
void set_number_str(s32 n, u32 value, s32 digits) {
    // digits may be at most 8, the size of the buffer; the callers here pass 4 and 2.
    u8 buf[8];
    std::memset(buf, mFont_SPACE, sizeof buf);
    mFont_UnintToString(buf, digits, value, digits, 1, 1, 0);
    mMsg_Set_free_str(window(), n, buf, digits);
}

// State 6: the data menu.
void chk_option2(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    const s32 c = aNPS2_get_answer(3, true);
    if (c < 0 || c > 5) return;
    aNPS2_clear_answer();
    const bool cast_off = aNPS2_chk_off_skin() != 0;
    switch (c) {
    case 0: {  // save the town to an SD card
        // For a cast-off town no code is set, and the message goes on as it was.
        if (!cast_off) aNPS2_set_msg(a, 201);
        h->host_flags |= aNPS2_FLAG_SD_FRESH;
        // The town's name and the date go into the window's strings ahead of state 28, so that its
        // messages can show them.
        mMsg_Set_item_str(window(), 0, Save_Get(sd_land_name), mMsg_Get_Length_String(Save_Get(sd_land_name), 8));
        lbRTC_time t;
        lbRTC_GetNukegaraTime(&t);
        set_number_str(5, t.year, 4);
        set_number_str(6, t.month, 2);
        set_number_str(7, t.day, 2);
        go(a, p, 28);
        break;
    }
    case 1:  // fetch a town from the SD card
        // The reverse of erasing a player: fetching needs the cast-off state and is turned away
        // with code 212 otherwise.
        if (cast_off) {
            aNPS2_set_msg(a, 500);
            go(a, p, 31);
        } else {
            aNPS2_set_msg(a, 212);
            go(a, p, aNPS2_MAIN_MENU);
        }
        break;
    case 2:  // erase a player
        if (cast_off) {
            aNPS2_set_msg(a, 402);
            go(a, p, aNPS2_MAIN_MENU);
        } else if (h->player_sum == 1) {
            // The only player is not erased. He becomes the current player for the message, and
            // the talk returns to the main menu.
            aNPS2_set_str_ct_player_name(aNPS2_get_only_one_pl_no());
            aNPS2_set_msg(a, 25);
            go(a, p, aNPS2_MAIN_MENU);
        } else {
            aNPS2_set_msg(a, 7);
            // player_sum is the constructor's count, not a fresh one.
            if (h->player_sum >= PLAYER_NUM) {
                aNPS2_set_choice_str2(a, 1);
                go(a, p, 11);
            } else {
                aNPS2_set_choice_str(a, 0);
                go(a, p, 9);
            }
        }
        break;
    case 3:  // erase the town
        aNPS2_set_msg(a, 13);
        go(a, p, 7);
        break;
    case 4:  // SD-card tools
        aNPS2_set_msg(a, 300);
        go(a, p, 39);
        break;
    default: go(a, p, aNPS2_MAIN_MENU); break;
    }
}

void none_proc(Actor*, Game_play*) {}

// ---- the state table ------------------------------------------------------------------

struct Tables {
    aNPC_actor_proc process[aNPS2_TALK_NUM];
    aNPC_actor_proc init[aNPS2_TALK_NUM];
};

// Built on the first call and constant afterwards. The lists inside are placed by position, so
// moving an entry changes which state it serves.
const Tables& tables() {
    static const Tables t = [] {
        // Zeroed, so a state without an init keeps null there, which aNPS2_change_talk_proc tests
        // for.
        Tables r{};
        const aNPC_actor_proc own[7] = {setup_yure, setup_sound, setup_voice, setup_voice_ok,
                                        whats_happen, chk_option, chk_option2};
        for (s32 i = 0; i < 7; i++) r.process[i] = own[i];
        const aNPC_actor_proc erase[9] = {aNPS2_chk_clr_village_data_cartridge,
                                          aNPS2_clr_village_data_cartridge,
                                          aNPS2_chk_clr_pl_data,
                                          aNPS2_chk_clr_pl_data2,
                                          aNPS2_chk_clr_pl_data3,
                                          aNPS2_chk_clr_pl_data3,
                                          aNPS2_chk_clr_passport_file,
                                          aNPS2_clr_passport_file,
                                          aNPS2_clr_pl_data};
        // Entry i serves state 7 + i: aNPS2_clr_pl_data, at 8, is state 15, the number its init
        // uses below. States 11 and 12 share one function.
        for (s32 i = 0; i < 9; i++) r.process[7 + i] = erase[i];
        r.init[15] = aNPS2_clr_pl_data_init;
        r.process[16] = ti_menu_open_msg_wait;
        r.process[17] = ti_menu_open_wait;
        r.process[18] = ti_menu_close_wait;
        r.init[17] = ti_menu_open_wait_init;
        r.init[18] = ti_menu_close_wait_init;
        r.process[19] = aNPS2_select_player;
        r.process[20] = aNPS2_select_card_player;
        r.process[21] = aNPS2_chk_fuzai_player;
        r.process[22] = aNPS2_chk_kitaku_player;
        // The four start states share one wait; talk_action still tells them apart.
        for (s32 i = 23; i <= 26; i++) r.process[i] = aNPS2_game_start_wait;
        r.process[27] = aNPS2_return_title;
        r.init[19] = aNPS2_select_player_init;
        r.init[20] = aNPS2_select_card_player_init;
        r.process[38] = chk_kanji;
        for (s32 s = 28; s <= 64; s++) {
            // State 38 lies inside the SD range but belongs to chk_kanji, entered just above;
            // without the skip this loop would overwrite it.
            if (s == 38) continue;
            r.process[s] = aNPS2_sd_process(s);
            r.init[s] = aNPS2_sd_init(s);
        }
        // talk_process is run without a null test, so no entry may stay empty. State 65 gets its
        // function here, as does any state for which aNPS2_sd_process returned null.
        for (s32 s = 0; s < aNPS2_TALK_NUM; s++)
            if (r.process[s] == nullptr) r.process[s] = none_proc;
        return r;
    }();
    return t;
}

// ---- schedule and think -------------------------------------------------------------

// The engine's wait with no loops to count waits for ever; the host calls
// the player once its wait has ended, so it waits one loop of its idle.
void think_init(Actor* a) {
    h2(a)->npc.wait_loops = 1;
    aNS_set_request_act(&h2(a)->npc, aNS_SPECIAL_PRIORITY, kWaitAct, 0);
}

void think_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) think_init(a);
    else aNPS2_think_main_proc(a, p);
}

void schedule_proc(Actor* a, Game_play* p, s32 phase) {
    if (phase == 0) aNS_schedule_init(a, p, think_proc, kVariant);
    else aNS_schedule_main(a, p);
}

void draw_none(Actor*, Game_play*) {}

const Npc_ct_data ct_data = {aNPS2_actor_move, aNPS2_actor_draw, 5, nullptr, aNPS2_talk_init, aNPS2_talk_end_chk, 0};

}  // namespace

// ---- the talk's machinery ---------------------------------------------------------

void aNPS2_change_talk_proc(Actor* actor, Game_play* play, s32 state) {
    // An out-of-range number is dropped and the present state goes on.
    if (state < 0 || state >= aNPS2_TALK_NUM) return;
    Npc_P_Sel2* h = h2(actor);
    h->talk_action = state;
    h->talk_process = tables().process[state];
    // A background step never takes the answer of the state before.
    h->bg_result = 255;
    h->start_written = 0;
    // Comes last, with the new state fully set, so an init that changes the state again is not
    // overwritten here.
    if (tables().init[state] != nullptr) tables().init[state](actor, play);
}

// Makes neighbouring numbers part of the flow: renumbering a state changes where this leads. From
// the last state, 65, the change to 66 is refused.
void aNPS2_next_talk_proc(Actor* actor, Game_play* play) {
    aNPS2_change_talk_proc(actor, play, h2(actor)->talk_action + 1);
}

// Code 212 for looks 1 is group 2 with offset 12, so 9618 + 12 = 9630. Codes from 500 up all
// belong to group 5.
s32 aNPS2_make_msg(Actor* actor, s32 code) {
    const s32 g = code < 0 ? 0 : code >= 500 ? 5 : code / 100;
    return h2(actor)->msg_base[g] + code - g * 100;
}

void aNPS2_set_msg_base(Actor* actor) {
    const s32 looks = mNpc_GetNpcLooks(actor);
    // Looks outside 0 to 5 take the first column, which keeps the read inside the table.
    const s32 l = looks >= 0 && looks < 6 ? looks : 0;
    for (s32 g = 0; g < aNPS2_MSG_GROUPS; g++) h2(actor)->msg_base[g] = base_msg_table[g][l];
}

void aNPS2_set_msg(Actor* actor, s32 code) { mMsg_Set_continue_msg_num(window(), aNPS2_make_msg(actor, code)); }

s32 aNPS2_get_answer(s32 order, bool at_continue) {
    const u16 v = mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn);
    if (v == 0 || (order != 0 && v != order)) return -1;
    // The signal can come before the window reaches its continue point; -1 leaves it in place for
    // a later frame.
    if (at_continue && !mMsg_Check_MainNormalContinue(window())) return -1;
    return mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
}

void aNPS2_clear_answer(void) { mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn, 0); }

// Choice 0 goes on to the next state and 1 to the given one. Any other choice stays here, and as
// the order is already cleared, the state then waits for the message to set it again.
void aNPS2_common_chk_return(Actor* actor, Game_play* play, s32 state) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn) == 0) return;
    aNPS2_clear_answer();
    const s32 c = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (c == 0) aNPS2_next_talk_proc(actor, play);
    else if (c == 1) go(actor, play, state);
}

void aNPS2_common_message_wait_no_sound(Actor* actor, Game_play* play) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn) == 0) return;
    aNPS2_clear_answer();
    // Locked before the next state begins, so the message cannot be continued during that state's
    // work until something releases it.
    mMsg_Set_LockContinue(window());
    aNPS2_next_talk_proc(actor, play);
}

void aNPS2_common_message_wait(Actor* actor, Game_play* play) {
    // Tested here as well as in the inner function, which clears the order. Without this test the
    // sound would be started on each frame of waiting.
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, kOrderColumn) == 0) return;
    aNPS2_common_message_wait_no_sound(actor, play);
    sAdo_SysLevStart(kWorkingSound);
}

// ---- players ----------------------------------------------------------------------------

s32 aNPS2_count_player_sum(void) {
    // A slot is taken when its personal ID is not the null one; the other player searches use the
    // same test.
    s32 n = 0;
    for (const Private_info& p : Save_Get(private_info))
        if (!mPr_NullCheckPersonalID(&p.personal_id)) n++;
    return n;
}

// n counts taken slots, while the result is a slot number. With slots 0 and 2 taken, n = 1 passes
// slot 0, skips slot 1 and returns 2. PLAYER_NUM means there is no such player.
s32 aNPS2_get_pl_no(s32 n) {
    for (s32 i = 0; i < PLAYER_NUM; i++) {
        if (mPr_NullCheckPersonalID(&Save_Get(private_info)[i].personal_id)) continue;
        if (n-- == 0) return i;
    }
    return PLAYER_NUM;
}

// PLAYER_NUM means the house is full, so test the result before using it as an index.
s32 aNPS2_get_free_pl_no(void) {
    for (s32 i = 0; i < PLAYER_NUM; i++)
        if (mPr_NullCheckPersonalID(&Save_Get(private_info)[i].personal_id)) return i;
    return PLAYER_NUM;
}

s32 aNPS2_get_only_one_pl_no(void) { return aNPS2_get_pl_no(0); }

// The lowest level among the players: levels 3 and 1 give 1. The starting 5 is the upper limit,
// and the result for a town without players.
s32 aNPS2_get_common_kanji_level(void) {
    s32 level = 5;
    for (const Private_info& p : Save_Get(private_info))
        if (!mPr_NullCheckPersonalID(&p.personal_id) && p.kanji_level < level) level = p.kanji_level;
    return level;
}

void aNPS2_set_str_ct_player_name(s32 p) {
    // Also drops the PLAYER_NUM that the slot searches return when they find nothing. A valid p
    // changes the current player for the whole game, not just a name in a message.
    if (p < 0 || p >= PLAYER_NUM) return;
    common_data.player_no = (u8)p;
    common_data.now_private = &Save_Get(private_info)[p];
}

// Free strings are split by number in this file: 1 is this name, 2 the name from the card, 3 and 4
// the card slots, 5 to 7 the date. Reusing a number overwrites the text it holds.
void aNPS2_set_str_byebye_name(s32 p) {
    if (p < 0 || p >= PLAYER_NUM) return;
    mMsg_Set_free_str_cl(window(), 1, Save_Get(private_info)[p].personal_id.player_name,
                         mMsg_Get_Length_String(Save_Get(private_info)[p].personal_id.player_name, kNameLen), 4);
}

void aNPS2_set_str_cpak_name(const u8* name) {
    mMsg_Set_free_str_cl(window(), 2, name, mMsg_Get_Length_String(name, kNameLen), 3);
}

void aNPS2_set_slot_name(s32 slot, s32 n) {
    u8 buf[66];
    // Slot 1 takes the second name, string 1742; any other value takes the first.
    mString_Load_StringFromRom(buf, sizeof buf, kSlotNameString + (slot == 1 ? 1 : 0));
    mMsg_Set_free_str(window(), n, buf, mMsg_Get_Length_String(buf, sizeof buf));
}

// Non-zero for a cast-off town. It changes the greeting, closes the clock menu and the erasing of
// players, and is required for fetching a town.
s32 aNPS2_chk_off_skin(void) { return mCD_castingoff_mura_chk(); }

// ---- the actor ----------------------------------------------------------------------

void aNPS2_actor_ct(Actor* actor, Game_play* play) {
    // If the engine's constructor declines, nothing below is set up and the player is not held.
    if (!aNS_actor_ct(actor, play, &ct_data, schedule_proc, true)) return;
    Npc_P_Sel2* h = h2(actor);
    actor->col_status.weight = MASSTYPE_IMMOVABLE;
    h->player_sum = aNPS2_count_player_sum();
    h->npc.draw_extra = 0;
    h->npc.record_last_talk = 0;
    aPSel_hold_player_and_camera(play);
    // The remainder keeps a saved option within 0 to 2 before it is used as an index.
    sAdo_SetOutMode(aPSel_sound_mode[Save_Get(sound_option) % 3]);
    sAdo_SetVoiceMode(aPSel_voice_mode[Save_Get(voice_option) % 3]);
    h->npc.hide_request = 0;
    h->npc.condition_flags = 0x1000;
    aNPS2_set_msg_base(actor);
    h->card_player_idx = -1;
    h->passport_slot = -1;
    h->photo_number = -1;
    h->start_request = 0;
    h->host_flags = 0;
    common_data.event.kanji_override = 1;
    // Starts from the saved players' levels, so it needs the save data in place.
    mFont_kanji_override_level = aNPS2_get_common_kanji_level();
}

void aNPS2_actor_dt(Actor* actor, Game_play* play) {
    aNS_actor_dt(actor, play);
    // Ends the override that the constructor switched on.
    common_data.event.kanji_override = 0;
}
void aNPS2_actor_init(Actor* actor, Game_play* play) { aNS_actor_init(actor, play); }
void aNPS2_actor_save(Actor* actor, Game_play* play) { aNS_actor_save(actor, play); }
void aNPS2_actor_draw(Actor* actor, Game_play* play) { aNS_actor_draw(actor, play); }

void aNPS2_actor_move(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    aNS_move_plain(actor, play);
    // Called once per frame until the start answers 1. Standing in the move function, the poll
    // does not depend on which talk state is running.
    if (h->start_request == 1 && aNPS2_setup_game_start(actor, play) == 1) h->start_request = 0;
    mSC_change_player_freeze(get_player_actor_withoutCheck(play), &play->game);
}

void aNPS2_think_main_proc(Actor* actor, Game_play*) {
    Npc_P_Sel2* h = h2(actor);
    // 255 marks the first wait as finished. talk_done keeps the host from asking again after the
    // talk has ended.
    if (h->npc.action_step == 255 && h->talk_done == 0) h->npc.talk_request_proc = aNPS2_talk_request;
}

void aNPS2_talk_request(Actor* actor, Game_play*) {
    mDemo_Request(aNS_DEMO_SPEAK, actor, aNPS2_set_talk_info_talk_request);
}

void aNPS2_set_talk_info_talk_request(Actor* actor) {
    // Code 107 is group 1 with offset 7, message 14837 for looks 0.
    aNS_set_talk_msg(actor, aNPS2_make_msg(actor, aNPS2_chk_off_skin() ? 107 : 0));
    mDemo_Set_camera(1);
}

s32 aNPS2_talk_init(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    aNPS2_change_talk_proc(actor, play, aNPS2_MAIN_MENU);
    mDemo_Set_ListenAble();
    h->npc.talk_request_proc = nullptr;
    h->start_request = 0;
    mDemo_Set_talk_return_demo_wait(1);
    const s32 here = mCD_GetThisLandSlotNo();
    // Falls back on land_slot when the town's slot is neither 0 nor 1. With -1 and a land_slot of
    // 0, s is 0: string 4 names slot A, string 3 names slot B, and slot 1 is set as the drive.
    const s32 s = here == 0 || here == 1 ? here : (common_data.land_slot == 1 ? 1 : 0);
    aNPS2_set_slot_name(s, 4);
    aNPS2_set_slot_name(s ^ 1, 3);
    mCsd_nowdrive_set(s ^ 1);
    return 1;
}

s32 aNPS2_talk_end_chk(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    // The state runs before the end is tested, so a card step it starts in this frame is already
    // seen by the test below.
    aNS_run_process(actor, play, h->talk_process);
    // A card step under way keeps the talk (and so its process) going after
    // the window has closed: abandoning it would leave the card half written.
    if (mDemo_Check(aNS_DEMO_SPEAK, actor) || aNPS2_card_working(actor)) return 0;
    think_init(actor);
    h->talk_done = 1;
    return 1;
}

// As the draw slot is empty, the host's own draw and move functions reach the engine through
// ct_data.
Actor_profile actor_profile_102 = {
    aNPS2_PROFILE_ID, ACTOR_PART_NPC,   0, 0, aNPS2_NPC_ID, 3, {}, sizeof(Npc_P_Sel2),
    aNPS2_actor_ct,   aNPS2_actor_dt,   aNPS2_actor_init, draw_none, aNPS2_actor_save,
};
