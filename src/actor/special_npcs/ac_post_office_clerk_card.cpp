// The post office clerk's card service: checking the cards, choosing a slot
// and a letters file, loading it, the letter-folder screen, saving the file
// with the town, and formatting a damaged card. The card layer's steps run
// one a frame; while one runs the window is held and the shutter menu is
// locked, and both are let go at every decision.
#include "ac_post_office_clerk.h"

#include "ac_npc_special.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_msg_data.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player_records/m_private.h"
#include "save/m_card.h"
#include "save/m_card_keep.h"
#include "save/m_card_work.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// Drives the clerk's card service as a chain of talk states: check the cards, pick a slot, pick a
// file, load it, edit the folders, save, or format. A process that runs a card step polls it
// through a service function, and an outcome function turns the result into a message and a next
// state, or returns 0 to poll again. Before a step runs, hold locks the window and the shutter;
// release must follow once an outcome exists. The states share card_slot, card_file and
// letter_buffer on the clerk, so slot and file must be chosen before loading or saving.
Npc_Post_Girl* pg(Actor* a) { return reinterpret_cast<Npc_Post_Girl*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
void go(Actor* a, Game_play* p, s32 state) { pg(a)->setup_action(a, p, state); }

enum { SLOT_NAME_STRING = 1741, FILE_CHOICE_STRING = 625, NEW_FILE_CHOICE = 630, QUIT_CHOICE = 41 };
enum { MSG_SLOT_ASK = 7129, MSG_SLOT_TAKEN = 7131, MSG_LOADED = 7133, MSG_SAVED = 7135, MSG_QUIT = 2281 };
enum { MSG_FORMAT_YES = 9146, MSG_FORMAT_NO = 9148, MSG_OTHER_FAULT = 9140 };
// While a check, load or save returns CARD_BUSY, its outcome function returns 0 and the state
// calls the same step again on its next run. Formatting reports in its own way: 1 done, -1 failed,
// and any other value means it is still going.
enum { CARD_BUSY = 25, FORMAT_DONE = 1, FORMAT_FAILED = -1 };
enum { CARD_WORK_SOUND = 71 };

// The label the clerk holds the shutter lock under.
s32 label_of(Actor* a) { return a->fg_name; }

// Keeps the text from going on and locks the shutter menu under the clerk's label. Each hold needs
// a matching release on the way out, or the talk stays stuck on the current message.
void hold(Actor* a, Game_play* p) {
    mMsg_Set_LockContinue(window());
    aPG_ban_shutter(label_of(a), p);
}
void release(Actor* a, Game_play* p) {
    mMsg_Unset_LockContinue(window());
    aPG_release_shutter(label_of(a), p);
}

const u8* files_of(const Npc_Post_Girl* c, s32 slot) { return slot == 1 ? c->slot_b_files : c->slot_a_files; }

// A result the card layer gives no row: the service ends as for any other
// fault instead of running the step again forever.
const aPG_card_outcome kOtherFault = {MSG_OTHER_FAULT, aPG_TALK_END};

}  // namespace

// ---- result tables ---------------------------------------------------------------------

s32 aPG_slot_check_outcome(s32 result, const u8* usable, aPG_card_outcome* out) {
    // On result 0 the two usable flags decide. With {1, 1} the player is asked for a slot, with
    // {1, 0} or {0, 1} the slot question is skipped and the file choice comes next, and with
    // neither flag at 1 the talk ends with 9138. A flag of 255 does not count as usable.
    switch (result) {
    case CARD_BUSY:
        return 0;
    case 0: {
        const bool a = usable[0] == 1, b = usable[1] == 1;
        *out = a && b ? aPG_card_outcome{MSG_SLOT_ASK, aPG_CARD_SLOT}
             : a || b ? aPG_card_outcome{MSG_SLOT_TAKEN, aPG_CARD_FILE}
                      : aPG_card_outcome{9138, aPG_TALK_END};
        return 1;
    }
    case 13:
    case 23:
        *out = {9130, aPG_TALK_END};
        return 1;
    case 12:
    case 22:
        *out = {9134, aPG_TALK_END};
        return 1;
    case 11:
        *out = {9136, aPG_TALK_END};
        return 1;
    case 21:
        *out = {9138, aPG_TALK_END};
        return 1;
    // Both 4 and 5 offer formatting here. The load and save tables do so for 4 only, and there a 5
    // falls into the default row.
    case 4:
    case 5:
        *out = {9144, aPG_CARD_FORMAT_ASK};
        return 1;
    case 2:
        *out = {9142, aPG_TALK_END};
        return 1;
    default:
        *out = kOtherFault;
        return 1;
    }
}

// A load ends in aPG_CARD_CLOSE on success, which leads on to the folder screen, in the format
// question on 4, and in the end of the talk for the remaining results.
s32 aPG_load_outcome(s32 result, aPG_card_outcome* out) {
    switch (result) {
    case CARD_BUSY:
        return 0;
    case 0:
        *out = {MSG_LOADED, aPG_CARD_CLOSE};
        return 1;
    case 22:
        *out = {9154, aPG_TALK_END};
        return 1;
    case 2:
        *out = {9142, aPG_TALK_END};
        return 1;
    case 4:
        *out = {9144, aPG_CARD_FORMAT_ASK};
        return 1;
    default:
        *out = kOtherFault;
        return 1;
    }
}

// The caller must look at the raw result as well as the row: only 0 means the file was written,
// and aPG_card_save puts the letters back for anything else.
s32 aPG_save_outcome(s32 result, aPG_card_outcome* out) {
    switch (result) {
    case CARD_BUSY:
        return 0;
    case 0:
        *out = {MSG_SAVED, aPG_CARD_BACK};
        return 1;
    case 22:
        *out = {9154, aPG_TALK_END};
        return 1;
    case 11:
        *out = {9136, aPG_TALK_END};
        return 1;
    case 12:
        *out = {9134, aPG_TALK_END};
        return 1;
    case 2:
    case 3:
        *out = {9142, aPG_TALK_END};
        return 1;
    case 4:
        *out = {9144, aPG_CARD_FORMAT_ASK};
        return 1;
    case 21:
        *out = {9138, aPG_TALK_END};
        return 1;
    case 32:
        *out = {9158, aPG_TALK_END};
        return 1;
    default:
        *out = kOtherFault;
        return 1;
    }
}

// A finished format goes back to aPG_CARD_BEFORE, so the card is checked again from the start
// rather than used straight away. There is no default row: a value other than 1 or -1 keeps the
// state polling.
s32 aPG_format_outcome(s32 result, aPG_card_outcome* out) {
    if (result == FORMAT_DONE) {
        *out = {9150, aPG_CARD_BEFORE};
        return 1;
    }
    if (result == FORMAT_FAILED) {
        *out = {9152, aPG_TALK_END};
        return 1;
    }
    return 0;
}

// ---- services ------------------------------------------------------------------------------

void aPG_ban_shutter(s32 label, Game_play* play) {
    // The lock is taken only when the label may change it, so a lock held by someone else stays in
    // place.
    if (mSM_CheckAbleChange_unable_shutter_label(play, label)) mSM_Set_unable_shutter_label(play, label);
}

void aPG_release_shutter(s32 label, Game_play* play) {
    // Only the owner clears the lock, which makes a release without a successful ban harmless to
    // another holder.
    if (mSM_CheckOwner_unable_shutter_label(play, label)) mSM_Set_unable_shutter_label(play, 0);
}

// Slot 1 loads string 1742, any other value string 1741. The length stops before the padding
// spaces so that none appear inside the message. free_str picks which placeholder of the message
// text is filled.
void aPG_set_slot_name(s32 slot, s32 free_str) {
    u8 name[mMsg_STR_LEN];
    mString_Load_StringFromRom(name, sizeof(name), SLOT_NAME_STRING + (slot == 1 ? 1 : 0));
    mMsg_Set_free_str(window(), free_str, name, mMl_strlen(name, sizeof(name), mFont_SPACE));
}

// One call fills the usable flags and both file lists on the clerk. The arrays are meant to be
// read once the result is no longer CARD_BUSY.
s32 aPG_check_slot(Npc_Post_Girl* c) {
    return mCD_LET_GetSpaceSlot_check_light_main_bg(c->slot_usable, c->slot_a_files, c->slot_b_files);
}

// Builds the file menu for card_slot and records in file_choice_index which file each visible row
// stands for, since missing files leave no gap. For files {1, 0, 1, 0, 0, 1} the rows are strings
// 625, 627, 630 and 41, and the index becomes {0, 2, 5, 255, 255, 255}.
void aPG_make_file_select(Npc_Post_Girl* c) {
    u8 text[6][mMsg_STR_LEN];
    s32 len[6] = {};
    std::memset(text, mFont_SPACE, sizeof(text));
    std::memset(c->file_choice_index, 255, sizeof(c->file_choice_index));
    mChoice* cw = mChoice_Get_base_window_p();
    const u8* files = files_of(c, c->card_slot);
    s32 n = 0;
    for (s32 i = 0; i < 5; i++) {
        if (files[i] != 1) continue;
        mChoice_Load_ChoseStringFromRom(cw, text[n], FILE_CHOICE_STRING + i, nullptr);
        c->file_choice_index[n++] = (u8)i;
    }
    // Entry 5 is the new-file row. It is left out when all five files are listed; the menu then
    // holds five files and the quit row, which fills the six places exactly.
    if (files[5] == 1 && n <= 4) {
        mChoice_Load_ChoseStringFromRom(cw, text[n], NEW_FILE_CHOICE, nullptr);
        c->file_choice_index[n++] = 5;
    }
    // The quit row gets no index of its own: its place keeps the 255 from the memset, and
    // aPG_card_select_file reads that as quitting.
    mChoice_Load_ChoseStringFromRom(cw, text[n], QUIT_CHOICE, nullptr);
    n++;
    for (s32 i = 0; i < n; i++) len[i] = mMl_strlen(text[i], mMsg_STR_LEN, mFont_SPACE);
    mChoice_Set_choice_data(cw, text[0], len[0], text[1], len[1], text[2], len[2], text[3], len[3], text[4], len[4],
                            text[5], len[5]);
}

// card_slot must be set before the menu is built, because aPG_make_file_select takes the file list
// from it.
void aPG_card_decide_slot(Npc_Post_Girl* c, s32 slot) {
    aPG_set_slot_name(slot, 2);
    c->card_slot = slot;
    aPG_make_file_select(c);
}

// Slot 0 is chosen when its flag is 255, otherwise slot 1, even if neither flag is 255.
// card_error_slot is the slot aPG_format_card works on later, and the name goes into string 4 for
// the fault messages.
void aPG_set_error_slot(Npc_Post_Girl* c) {
    const s32 slot = c->slot_usable[0] == 255 ? 0 : 1;
    aPG_set_slot_name(slot, 4);
    c->card_error_slot = slot;
}

s32 aPG_load_file(Npc_Post_Girl* c) {
    return mCD_LoadLetter(c->card_slot, c->card_file, c->letter_buffer);
}

s32 aPG_save_file(Npc_Post_Girl* c) { return mCD_SavePostOffice_bg(c->letter_buffer, c->card_slot, c->card_file); }

s32 aPG_format_card(Npc_Post_Girl* c) { return mCD_card_format_bg(c->card_error_slot); }

// ---- the states ----------------------------------------------------------------------------

void aPG_card_refuse_msg_end_wait(Actor* a, Game_play* p) {
    if (mMsg_Get_msg_num(window()) == pg(a)->last_msg_no) go(a, p, aPG_REPAY_AFTER);
}

void aPG_card_chk_condition_before_init(Actor*, Game_play*) { aPG_clear_answer(); }

void aPG_card_chk_condition_before(Actor* a, Game_play* p) {
    if (aPG_answer_ready()) go(a, p, aPG_CARD_CHECK);
}

void aPG_card_chk_condition_init(Actor* a, Game_play* p) {
    hold(a, p);
    // The home slot is used when it is 0 or 1, then land_slot if that is in range, then 0. The
    // value must be 0 or 1 because the other slot's name is found with town ^ 1.
    s32 town = mCD_GetThisLandSlotNo();
    if (town != 0 && town != 1) town = common_data.land_slot <= 1 ? common_data.land_slot : 0;
    aPG_set_slot_name(town, 3);
    aPG_set_slot_name(town ^ 1, 5);
}

void aPG_card_chk_condition(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    // The card is not touched until the announcing message is on screen and has reached its
    // continue point. From then on each run polls the check once.
    if (mMsg_Get_msg_num(window()) != c->last_msg_no || !mMsg_Check_MainNormalContinue(window())) return;
    aPG_card_outcome out;
    if (!aPG_slot_check_outcome(aPG_check_slot(c), c->slot_usable, &out)) return;
    release(a, p);
    // This outcome means exactly one slot is usable, so testing the first flag is enough. The slot
    // name and the menu are set before the message that shows them is queued.
    if (out.next_state == aPG_CARD_FILE) aPG_card_decide_slot(c, c->slot_usable[0] == 1 ? 0 : 1);
    aPG_Set_continue_msg_num(c, out.msg_no);
    if (out.next_state != aPG_CARD_SLOT && out.next_state != aPG_CARD_FILE) aPG_set_error_slot(c);
    go(a, p, out.next_state);
}

void aPG_card_select_slot(Actor* a, Game_play* p) {
    if (!aPG_answer_ready()) return;
    Npc_Post_Girl* c = pg(a);
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    aPG_clear_answer();
    aPG_card_decide_slot(c, choice == 1 ? 1 : 0);
    aPG_ChangeMsgData(c, MSG_SLOT_TAKEN);
    go(a, p, aPG_CARD_FILE);
}

void aPG_card_select_file(Actor* a, Game_play* p) {
    if (!aPG_answer_ready()) return;
    Npc_Post_Girl* c = pg(a);
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // A choice outside the table counts as quitting, so the index is never read out of bounds.
    const u8 index = choice >= 0 && choice < 6 ? c->file_choice_index[choice] : 255;
    if (index == 255) {
        aPG_ChangeMsgData(c, MSG_QUIT);
        go(a, p, aPG_CARD_BACK);
        return;
    }
    // The hold taken here covers the whole load and is let go in aPG_card_load_file once there is
    // an outcome.
    hold(a, p);
    c->card_file = index;
    go(a, p, aPG_CARD_LOAD);
}

void aPG_card_load_file(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    aPG_card_outcome out = kOtherFault;
    // Without the buffer nothing can be loaded into it.
    if (c->letter_buffer != nullptr && !aPG_load_outcome(aPG_load_file(c), &out)) return;
    // The slot is recorded as the error slot on success too. It matters when the outcome is the
    // format question, which then formats the card that was just read.
    aPG_set_slot_name(c->card_slot, 4);
    c->card_error_slot = c->card_slot;
    release(a, p);
    aPG_Set_continue_msg_num(c, out.msg_no);
    go(a, p, out.next_state);
}

void aPG_card_save_menu_close_wait_init(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    if (common_data.now_private != nullptr)
        std::memcpy(c->letter_backup, common_data.now_private->mailbox, sizeof(c->letter_backup));
    Submenu* submenu = &p->submenu;
    // The letter folders hand their cancel back in param3 as they close; a
    // screen that never opened leaves none.
    submenu->param3 = 0;
    mSM_open_submenu_new(submenu, mSM_OVL_INVENTORY, 14, 0, c->letter_buffer);
    mMl_clear_mail(&submenu->mail);
}

void aPG_card_save_menu_close_wait(Actor* a, Game_play* p) {
    if (p->submenu.menu_kind != 0 || p->submenu.open_flag != 0) return;
    Npc_Post_Girl* c = pg(a);
    // A param3 of 1 means the screen was cancelled and nothing is saved. Either way the window has
    // to open first, so the real next state waits in after_window_action while aPG_WIN_OPEN runs.
    if (p->submenu.param3 == 1) {
        aPG_ChangeMsgData(c, MSG_QUIT);
        c->after_window_action = aPG_CARD_BACK;
    } else {
        aPG_ChangeMsgData(c, MSG_LOADED);
        c->after_window_action = aPG_CARD_SAVE_WAIT;
    }
    go(a, p, aPG_WIN_OPEN);
}

void aPG_card_save_start_wait(Actor* a, Game_play* p) {
    if (!aPG_answer_ready()) return;
    aPG_clear_answer();
    go(a, p, aPG_CARD_SAVE);
}

void aPG_card_save_init(Actor* a, Game_play* p) { hold(a, p); }

void aPG_card_save(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    aPG_card_outcome out = kOtherFault;
    // The -1 stands for a missing buffer: the save is skipped, out keeps the general fault, and
    // the letters are restored as after a failed write.
    s32 result = -1;
    if (c->letter_buffer != nullptr) {
        result = aPG_save_file(c);
        if (!aPG_save_outcome(result, &out)) return;
    }
    // The folders on the card are as they were: so are the pockets.
    if (result != 0 && common_data.now_private != nullptr)
        std::memcpy(common_data.now_private->mailbox, c->letter_backup, sizeof(c->letter_backup));
    aPG_set_slot_name(c->card_slot, 4);
    c->card_error_slot = c->card_slot;
    release(a, p);
    aPG_ChangeMsgData(c, out.msg_no);
    c->after_window_action = out.next_state;
    go(a, p, aPG_WIN_OPEN);
}

void aPG_card_chk_initialize(Actor* a, Game_play* p) {
    if (!aPG_answer_ready()) return;
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    // Only 0 and 1 move on. With another value the answer is left uncleared and the state simply
    // waits.
    if (choice == 0) {
        aPG_clear_answer();
        aPG_Set_continue_msg_num(pg(a), MSG_FORMAT_YES);
        go(a, p, aPG_CARD_FORMAT_WAIT);
    } else if (choice == 1) {
        aPG_clear_answer();
        aPG_Set_continue_msg_num(pg(a), MSG_FORMAT_NO);
        go(a, p, aPG_TALK_END);
    }
}

void aPG_card_initialize_start_wait(Actor* a, Game_play* p) {
    if (!aPG_answer_ready()) return;
    aPG_clear_answer();
    go(a, p, aPG_CARD_FORMAT);
}

void aPG_card_initialize_init(Actor* a, Game_play* p) {
    hold(a, p);
    // This sound runs until it is stopped by the same number, which aPG_card_initialize does when
    // the format has ended, well or badly.
    sAdo_SysLevStart(CARD_WORK_SOUND);
}

void aPG_card_initialize(Actor* a, Game_play* p) {
    Npc_Post_Girl* c = pg(a);
    aPG_card_outcome out;
    if (!aPG_format_outcome(aPG_format_card(c), &out)) return;
    release(a, p);
    sAdo_SysLevStop(CARD_WORK_SOUND);
    aPG_Set_continue_msg_num(c, out.msg_no);
    go(a, p, out.next_state);
}
