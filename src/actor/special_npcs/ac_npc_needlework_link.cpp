// The tailor's services beyond the counter: design files on the memory
// cards (the slot check, the file menu, loading, the card-design screen,
// saving, formatting) and the handheld link (sending the editor and the
// designs, taking designs back, reading a design card, sending the card
// reader). Also the talk's shared words.
#include "ac_npc_needlework.h"
#include "ac_npc_needlework_states.h"

#include "actor/field_actors/link_neighbours.h"
#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_msg_data.h"
#include "message/m_string.h"
#include "player_records/m_private.h"
#include "save/m_card.h"
#include "save/m_card_keep.h"
#include "save/m_card_work.h"
#include "sound/s_audio.h"
#include "submenu/m_needlework.h"
#include "submenu/m_needlework_ovl.h"
#include "submenu/m_submenu.h"
#include "submenu/submenu_neighbours.h"
#include "villagers/m_npc_default.h"
#include "Kervane/kervwrap.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {
using N = Npc_Needlework;
// The busy sound runs on while a card save or a link transfer is polled, so a path that leaves
// such a state has to stop it with sAdo_SysLevStop.
enum { BUSY_SOUND = 71 };
// While a background card call answers with this value, the state returns with nothing changed and
// makes the same call again the next time it runs.
enum { CARD_BUSY = 25 };
}  // namespace

// ---- the shared words of the talk -------------------------------------------------------

namespace aNNW_talk {

Msg_window* win() { return mMsg_Get_base_window_p(); }
Submenu* submenu(Game_play* play) { return &play->submenu; }
// The states wait on order value 9 of group 4. A state that takes the cue clears it with
// clear_signal, since otherwise the next state to poll it would see the same cue and run on at
// once.
bool signal() { return mDemo_Get_OrderValue(4, 9) != 0; }
void clear_signal() { mDemo_Set_OrderValue(4, 9, 0); }
bool at_continue() { return mMsg_Check_MainNormalContinue(win()) == 1; }
bool closed() { return mMsg_Check_main_wait(win()) == 1; }
bool out_of_wait() { return mMsg_Check_not_series_main_wait(win()) == 1; }
s32 choice() { return mChoice_Get_ChoseNum(mChoice_Get_base_window_p()); }
void next_msg(s32 n) { mMsg_Set_continue_msg_num(win(), n); }
void switch_msg(s32 n) { mMsg_ChangeMsgData(win(), n); }
void force_on() { mMsg_Set_ForceNext(win()); }
void hide() { mMsg_request_main_disappear_wait_type1(win()); }
void show() { mMsg_request_main_appear_wait_type1(win()); }
// Locks the message's continue while slow work runs. Each path out of that work needs release(),
// or the conversation stays locked; next_msg may be called while the lock is still on.
void hold() { mMsg_Set_LockContinue(win()); }
void release() { mMsg_Unset_LockContinue(win()); }
bool submenu_closed(Game_play* play) { return play->submenu.open_flag == 0; }

// Claims the shutter ban under this actor's own label, and only when the check allows a change, so
// a ban held under another label is not overwritten.
void ban_shutter(N* n, Game_play* play) {
    const s32 label = n->npc.actor.fg_name;
    if (mSM_CheckAbleChange_unable_shutter_label(play, label)) mSM_Set_unable_shutter_label(play, label);
}
void release_shutter(N* n, Game_play* play) {
    // Label 0 lifts the ban. The owner check makes the call harmless when ban_shutter did not get
    // the label, so the exits can call it without knowing whether the claim succeeded.
    if (mSM_CheckOwner_unable_shutter_label(play, n->npc.actor.fg_name)) mSM_Set_unable_shutter_label(play, 0);
}
bool visitor() { return common_data.player_no >= 4; }
// Gives a pointer into the current player's own record, not a copy, so a write through it changes
// his design. It is null when there is no current player or the number lies outside 0 to
// mPr_DESIGN_NUM - 1, and callers have to test for that.
Original_data* player_design(s32 design_no) {
    Private_info* p = common_data.now_private;
    if (p == nullptr || design_no < 0 || design_no >= mPr_DESIGN_NUM) return nullptr;
    return reinterpret_cast<Original_data*>(p->design[design_no]);
}
// A worn design is stored as 0x100 plus its number, so design 3 matches a cloth_idx of 0x103.
bool wears(s32 design_no) {
    const Private_info* p = common_data.now_private;
    return p != nullptr && p->cloth_idx == 0x100 + design_no;
}

}  // namespace aNNW_talk

using namespace aNNW_talk;

// ---- memory-card designs --------------------------------------------------------------------

s32 aNNW_slot_check_class(s32 code) {
    // Card codes reach a message in two steps: code to class here, class to message in
    // aNNW_slot_check_msg. Codes 4 and 5 both become class 9, which gives message 560 with a
    // format offered; a code not listed falls to class 6 and message 555.
    switch (code) {
    case 2: return 11;
    case 3: return 12;
    case 4:
    case 5: return 9;
    case 6: return 10;
    case 11: return 7;
    case 13:
    case 23: return 4;
    case 21: return 8;
    default: return 6;
    }
}
s32 aNNW_slot_check_msg(s32 c, s32* format) {
    *format = c == 9;
    switch (c) {
    case 4: return 553;
    case 7: return 556;
    case 8: return 557;
    case 9: return 560;
    case 10: return 558;
    case 11:
    case 12: return 559;
    default: return 555;
    }
}
// Class numbers belong to their own pair of functions and must not be mixed. Class 4 means message
// 560 with a format offer here, but message 553 in the slot check and 555 in the save.
s32 aNNW_load_class(s32 code) {
    switch (code) {
    case 2: return 3;
    case 4: return 4;
    case 6: return 5;
    default: return 2;
    }
}
s32 aNNW_load_msg(s32 c, s32* format) {
    *format = c == 4;
    switch (c) {
    case 3: return 559;
    case 4: return 560;
    case 5: return 558;
    default: return 565;
    }
}
// Code 4 is the one that leads to a format offer after a save: it becomes class 12, then message
// 560. Unlisted codes become class 6, which aNNW_save_msg answers with its default, 557.
s32 aNNW_save_class(s32 code) {
    switch (code) {
    case 2: return 8;
    case 3: return 10;
    case 4: return 12;
    case 6: return 7;
    case 11: return 5;
    case 12: return 4;
    case 22: return 9;
    case 23: return 2;
    case 32: return 11;
    default: return 6;
    }
}
s32 aNNW_save_msg(s32 c, s32* format) {
    *format = c == 12;
    switch (c) {
    case 2: return 553;
    case 4: return 555;
    case 5: return 556;
    case 7: return 558;
    case 8:
    case 10: return 559;
    case 9: return 565;
    case 11: return 567;
    case 12: return 560;
    default: return 557;
    }
}

// Packs the rows that apply to the front of choice_msg, so a row number is not a file number. With
// only files 1 and 5 flagged the rows are 626, 630, 41, 0, 0, 0. The text numbers are kept in the
// actor because card_b3 works the file out from them.
void aNNW_make_select(N* n, const u8* files) {
    s32 k = 0;
    for (s32 f = 0; f < 5; f++)
        if (files[f]) n->choice_msg[k++] = (u16)(625 + f);
    if (files[5]) n->choice_msg[k++] = 630;
    n->choice_msg[k++] = 41;
    while (k < 6) n->choice_msg[k++] = 0;
    static u8 text[6][mMsg_STR_LEN];
    s32 len[6];
    mChoice* cw = mChoice_Get_base_window_p();
    for (s32 i = 0; i < 6; i++) {
        std::memset(text[i], 0, mMsg_STR_LEN);
        // A row with number 0 keeps a zeroed text and length 0, which is how unused rows are
        // passed to the choice window.
        len[i] = 0;
        if (n->choice_msg[i] == 0) continue;
        mChoice_Load_ChoseStringFromRom(cw, text[i], n->choice_msg[i], &n->npc.actor);
        len[i] = mMsg_STR_LEN;
    }
    mChoice_Set_choice_data(cw, text[0], len[0], text[1], len[1], text[2], len[2], text[3], len[3], text[4], len[4],
                            text[5], len[5]);
}

namespace {

void set_slot_name(s32 slot, s32 free_str) {
    u8 name[mMsg_STR_LEN];
    // The low bit of the slot picks string 1741 or 1742, so the index stays within the two names
    // whatever slot value comes in.
    mString_Load_StringFromRom(name, mMsg_STR_LEN, 1741 + (slot & 1));
    mMsg_Set_free_str(win(), free_str, name, mMsg_Get_Length_String(name, mMsg_STR_LEN));
}
void set_error_slot(N* n) {
    // Slot 0 is named when its entry is 255, and slot 1 in all other cases. The same slot goes
    // into format_slot, so a format accepted later works on the card the message named.
    const s32 slot = n->slot_ok[0] == 255 ? 0 : 1;
    set_slot_name(slot, 4);
    n->format_slot = (u8)slot;
}
void to_cporiginal_b1(N* n, Game_play* play) {
    hold();
    ban_shutter(n, play);
    s32 slot = mCD_GetThisLandSlotNo();
    // When the land's card is in neither slot, the remembered land_slot is used if it is 0 or 1,
    // and slot 0 otherwise. The result only fills in the names: free string 3 gets this slot and
    // string 5 the other one, through slot ^ 1.
    if (slot != 0 && slot != 1) slot = common_data.land_slot <= 1 ? common_data.land_slot : 0;
    set_slot_name(slot, 3);
    set_slot_name(slot ^ 1, 5);
    aNNW_change_talk_proc(n, 57);
}
// Besides naming the slot and building the file menu, this fixes card_slot, which the load, the
// save and their format offers use from here on. slot_files has to be filled by the slot check
// first.
void choose_slot(N* n, s32 slot) {
    set_slot_name(slot, 2);
    n->card_slot = (u8)slot;
    aNNW_make_select(n, n->slot_files[slot]);
}
// An error's message, and the format offer or the end of the talk.
void card_error(N* n, s32 msg, bool format, s32 format_return) {
    next_msg(msg);
    if (format) {
        // Records which step failed, so that format_af can repeat it after a successful format: 0
        // is the slot check, 1 the load and 2 the save.
        n->format_return = (u8)format_return;
        aNNW_change_talk_proc(n, 74);
    } else {
        aNNW_change_talk_proc(n, 78);
    }
}

}  // namespace

namespace aNNW_talk {

void card_b0(N* n, Game_play* play) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    to_cporiginal_b1(n, play);
}

void card_b1(N* n, Game_play* play) {
    // Polled until it stops answering busy; it fills slot_ok and both file lists. The lock and the
    // shutter ban taken in to_cporiginal_b1 stay on meanwhile and are dropped at the end of this
    // function for all three outcomes.
    const s32 code = mCD_GetSpaceSlot_check_light_main_bg(n->slot_ok, n->slot_files[0], n->slot_files[1]);
    if (code == CARD_BUSY) return;
    if (code == 0 && n->slot_ok[0] == 1 && n->slot_ok[1] == 1) {
        aNNW_change_talk_proc(n, 58);
        next_msg(12269);
    } else if (code == 0 && (n->slot_ok[0] == 1 || n->slot_ok[1] == 1)) {
        // With a single usable card there is nothing to ask, so the slot is chosen here and the
        // talk goes straight to the file menu that card_b2 would otherwise lead to.
        choose_slot(n, n->slot_ok[0] == 1 ? 0 : 1);
        aNNW_change_talk_proc(n, 59);
        next_msg(12294);
    } else {
        set_error_slot(n);
        s32 format = 0;
        // Code 0 can still arrive here when neither slot_ok entry is 1. It is passed on as 22,
        // which falls to class 6 and so gives message 555 with no format offer.
        const s32 msg = aNNW_slot_check_msg(aNNW_slot_check_class(code == 0 ? 22 : code), &format);
        card_error(n, msg, format, 0);
    }
    release();
    release_shutter(n, play);
}

void card_b2(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    const s32 c = choice();
    if (c != 0 && c != 1) return;
    choose_slot(n, c);
    aNNW_change_talk_proc(n, 59);
    force_on();
    next_msg(12294);
}

void card_b3(N* n, Game_play* play) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    const s32 c = choice();
    // A choice outside the six rows becomes entry 0, which matches neither branch below. Entry 41
    // is the closing row and leaves for state 1.
    const u16 entry = c >= 0 && c < 6 ? n->choice_msg[c] : 0;
    if (entry == 41) {
        next_msg(12272);
        aNNW_change_talk_proc(n, 1);
        force_on();
    } else if (entry >= 625 && entry <= 630) {
        // Turns the row's text number back into a file number: 627 gives file 2, and 630, the row
        // made from files[5], gives 5.
        n->design_file = (u8)(entry - 625);
        hold();
        ban_shutter(n, play);
        aNNW_change_talk_proc(n, 60);
    }
}

void card_load(N* n, Game_play* play) {
    // Unlike the save, the load is not polled: one call gives the final code. It fills the buffer
    // from mCO_get_card_data, the same one card_save writes back later.
    const s32 code = mCD_LoadMydesign(n->card_slot, n->design_file, mCO_get_card_data());
    release();
    release_shutter(n, play);
    if (code == 0) {
        // The window has to go before the design screen comes up; card_menu holds back until
        // closed() reports that it has.
        hide();
        aNNW_change_talk_proc(n, 61);
        return;
    }
    s32 format = 0;
    const s32 msg = aNNW_load_msg(aNNW_load_class(code), &format);
    if (format) n->format_slot = n->card_slot;
    card_error(n, msg, format, 1);
}

void card_menu(N* n, Game_play* play) {
    if (!closed()) return;
    mSM_open_submenu_new2(submenu(play), mSM_OVL_NEEDLEWORK, 2, common_data.player_no, nullptr, 0);
    aNNW_change_talk_proc_next(n);
}

void card_menu_closed(N* n, Game_play* play) {
    if (!submenu_closed(play)) return;
    // Cancelling returns to the ordinary talk without touching the card; otherwise the talk moves
    // towards the save. The window was hidden for the screen, so both ways set their message first
    // and then share the show and the forced advance.
    if (mCO_get_cancel_flg()) {
        next_msg(12272);
        aNNW_change_talk_proc(n, 1);
    } else {
        aNNW_change_talk_proc(n, 63);
        next_msg(12295);
    }
    show();
    force_on();
}

void card_a0(N* n, Game_play* play) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    hold();
    ban_shutter(n, play);
    aNNW_change_talk_proc(n, 64);
    // Must come before the first card_save poll. It is the counterpart of the mNW_repair_data call
    // that card_save makes when the save fails.
    mNW_next_data_new();
    sAdo_SysLevStart(BUSY_SOUND);
}

void card_save(N* n, Game_play* play) {
    const s32 code = mCD_SaveMydesign_bg(mCO_get_card_data(), n->card_slot, n->design_file);
    if (code == CARD_BUSY) return;
    // Stopped as soon as the answer is final and before the result is looked at, so success and
    // failure both end the sound.
    sAdo_SysLevStop(BUSY_SOUND);
    if (code == 0) {
        pc_log("[PC] tailor: designs kept on card %c, file %d\n", 'A' + (n->card_slot & 1), (int)n->design_file);
        // The change flag decides how a good save ends: set, the window is hidden and state 65
        // follows; clear, the talk simply goes on with message 12272.
        if (mCO_get_change_flg()) {
            aNNW_change_talk_proc(n, 65);
            hide();
        } else {
            next_msg(12272);
            aNNW_change_talk_proc(n, 1);
        }
        release();
        release_shutter(n, play);
        return;
    }
    // The player keeps the designs he had before the card screen.
    mNW_repair_data();
    set_slot_name(n->card_slot, 4);
    s32 format = 0;
    const s32 msg = aNNW_save_msg(aNNW_save_class(code), &format);
    release();
    release_shutter(n, play);
    if (format) n->format_slot = n->card_slot;
    card_error(n, msg, format, 2);
}

void card_a2(N* n, Game_play*) {
    if (closed()) aNNW_change_talk_proc(n, 52);
}

void format_chk(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    const s32 c = choice();
    if (c == 0) aNNW_change_talk_proc(n, 75);
    else if (c == 1) aNNW_change_talk_proc(n, 78);
}

void format_bf(N* n, Game_play* play) {
    if (!signal()) return;
    clear_signal();
    aNNW_change_talk_proc(n, 76);
    ban_shutter(n, play);
    hold();
}

void format(N* n, Game_play* play) {
    const s32 r = mCD_card_format_bg(n->format_slot);
    // Only 1 and -1 are final answers; anything else means calling again. 1 leads to message 563
    // and on to the retry, -1 to message 564 and the end of the talk.
    if (r != -1 && r != 1) return;
    release();
    release_shutter(n, play);
    next_msg(r == 1 ? 563 : 564);
    aNNW_change_talk_proc(n, r == 1 ? 77 : 78);
}

void format_af(N* n, Game_play* play) {
    if (!signal()) return;
    clear_signal();
    // Repeats the step that met the unformatted card, taking the lock and the shutter ban again
    // because format() has just released them.
    switch (n->format_return) {
    case 0:
        to_cporiginal_b1(n, play);
        break;
    case 1:
        hold();
        ban_shutter(n, play);
        aNNW_change_talk_proc(n, 60);
        break;
    default:
        hold();
        ban_shutter(n, play);
        aNNW_change_talk_proc(n, 64);
        // The failed save went through mNW_repair_data, so the new designs have to be put in place
        // again before the save is repeated.
        mNW_next_data_new();
        break;
    }
}

}  // namespace aNNW_talk

// ---- the handheld link ----------------------------------------------------------------------

u8 aNNW_trance_data[aNNW_TRANCE_SIZE];

namespace {

enum { LINK_BUSY = 9 };

// One call of a link step: the link's work is cleared at the first call;
// busy gives 0, an answer clears `started` and gives the mapped result.
template <class F>
s32 link_step(u8* started, F call, s32 done, s32 other) {
    // The reset happens once per step, because doing it on each poll would throw away the progress
    // of a running transfer. Steps share one flag in the actor, so it must be 0 again when the
    // next step begins; the clearing below sees to that.
    if (*started == 0) {
        mVnthbx_InitVar();
        *started = 1;
    }
    const s32 r = call();
    if (r == LINK_BUSY) return aNNW_LINK_BUSY;
    *started = 0;
    // Maps a final answer. With other = 2, as in aNNW_IsEditor, 1 gives 1, 0 gives 2 and the rest
    // give -1. With other = 0 a result of 0 also counts as failure, since returning 0 would read
    // as busy.
    if (r == 1) return done;
    return other != 0 && r == 0 ? other : -1;
}

// Records lie 544 bytes apart, so record 2 starts at byte 1088 and the eight of them fill the
// buffer exactly. The index is not checked.
Original_data* trance_record(s32 i) { return reinterpret_cast<Original_data*>(aNNW_trance_data + 544 * i); }

}  // namespace

s32 aNNW_check_HBX(u8* s) { return link_step(s, [] { return mVnthbx_ConnectEnabled(); }, 1, 0); }
s32 aNNW_IsEditor(u8* s) { return link_step(s, [] { return mVnthbx_IsEditor(); }, 1, 2); }
s32 aNNW_mVnthbx_boot(u8* s) {
    return link_step(s, [] { return mVnthbx_Boot(ZW_Get_HbyTarget_EditorLoader_data_p(), ZW_Get_HbyTarget_EditorLoader_size()); }, 1, 0);
}
s32 aNNW_SendPrg(u8* s) {
    return link_step(s, [] { return mVnthbx_Send(ZW_Get_HbyTarget_EditorProg_data_p(), ZW_Get_HbyTarget_EditorProg_size()); }, 1, 0);
}
s32 aNNW_SendData(u8* s) { return link_step(s, [] { return mVnthbx_Send(aNNW_trance_data, aNNW_TRANCE_SIZE); }, 1, 0); }
s32 aNNW_RecvData(u8* s) { return link_step(s, [] { return mVnthbx_Recv(aNNW_trance_data, aNNW_TRANCE_SIZE); }, 1, 0); }
// Asks for a single record of 544 bytes, which lands in record 0, where the full transfer handles
// all eight.
s32 aNNW_RecvData_scanla(u8* s) { return link_step(s, [] { return mVnthbx_Read(aNNW_trance_data, 544, 0); }, 1, 0); }
// Cannot go through link_step, because the meaning of its answers differs: -1 is busy, 0 is done,
// and scanla_prg_0 treats 1 and 2 as failure. A caller must not read -1 as an error here.
s32 aNNW_Send_scanla(u8* s) {
    if (*s == 0) {
        mVnthbx_InitVar();
        *s = 1;
    }
    const s32 r = mVnthbx_send_scnAppri(mEA_dl_scanla_program_p(), mEA_dl_scanla_program_size());
    // Its busy answer is -1; any other answer ends the transfer.
    if (r != -1) *s = 0;
    return r;
}

void aNNW_hbx_trance_data_init(void* sub) {
    Submenu* submenu = static_cast<Submenu*>(sub);
    for (s32 i = 0; i < aNNW_TRANCE_RECORDS; i++) {
        // With a submenu the records follow the order mNW_get_image_no gives, so record i need not
        // be design i; without one, the two numbers agree.
        const s32 no = submenu != nullptr ? mNW_get_image_no(submenu, i) : i;
        const Original_data* d = player_design(no);
        Original_data* r = trance_record(i);
        if (d == nullptr) {
            // An absent design becomes a zeroed record, so nothing from an earlier transfer is
            // sent in its place.
            std::memset(r, 0, sizeof(Original_data));
            continue;
        }
        std::memcpy(r, d, sizeof(Original_data));
        // The whole record is copied first and its texture then replaced by the handheld's form.
        // The other order would put the unconverted texture back. The player's own design is only
        // read.
        mNW_VNT_to_Hby_texture(d->texture, r->texture);
    }
}
void aNNW_hbx_trance_data_clear(void) { std::memset(aNNW_trance_data, 0, sizeof(aNNW_trance_data)); }
void aNNW_hbx_trance_data_end(void) {
    u8 texture[mNW_TEXTURE_SIZE];
    for (s32 i = 0; i < aNNW_TRANCE_RECORDS; i++) {
        Original_data* r = trance_record(i);
        // Converts through a local buffer, because the record's texture is the source and is then
        // overwritten. Run it once per received transfer: a second pass would treat already
        // converted textures as handheld data.
        mNW_HBY_to_VNT_texture(r->texture, texture);
        mNW_OverWriteOriginalTexture(r, texture);
    }
}

namespace {

void stop_and_release(N* n, Game_play* play) {
    sAdo_SysLevStop(BUSY_SOUND);
    release();
    release_shutter(n, play);
}
// The common way out of a failed step. It undoes all that link_start set up (sound, lock, shutter
// ban and link session) and forces the talk on to the given message in state 1.
void link_fail(N* n, Game_play* play, s32 msg) {
    stop_and_release(n, play);
    next_msg(msg);
    aNNW_change_talk_proc(n, 1);
    mVnthbx_EndComm();
    force_on();
}
// True only on the call that really starts the link, so callers prepare the transfer buffer once.
// Until the cue and the window are both ready it changes nothing.
bool link_start(N* n, Game_play* play) {
    if (!signal() || !at_continue()) return false;
    clear_signal();
    sAdo_SysLevStart(BUSY_SOUND);
    hold();
    ban_shutter(n, play);
    aNNW_change_talk_proc_next(n);
    mVnthbx_Init();
    return true;
}
void open_link_menu(Game_play* play, s32 argument) {
    mSM_open_submenu_new2(submenu(play), mSM_OVL_NEEDLEWORK, argument, 0, aNNW_trance_data, 0);
}

}  // namespace

namespace aNNW_talk {

void other_happen(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    static const s32 next[5] = {35, 41, 80, 86, 1};
    // Rows 0 to 4 map to first states, for instance row 2 to state 80; an answer outside them ends
    // in state 78.
    const s32 c = choice();
    aNNW_change_talk_proc(n, c >= 0 && c < 5 ? next[c] : 78);
    clear_signal();
}

void hbx_tool_bf(N* n, Game_play* play) {
    // The designs are put into the buffer now, although aNNW_SendData sends them only after the
    // probe and, where needed, the loader and the program.
    if (link_start(n, play)) aNNW_hbx_trance_data_init(submenu(play));
}
void hbx_load_bf(N* n, Game_play* play) {
    if (link_start(n, play)) aNNW_hbx_trance_data_clear();
}
void scanla_start(N* n, Game_play* play) { link_start(n, play); }

void hbx_probe(N* n, Game_play* play) {
    const s32 r = aNNW_check_HBX(&n->link_started);
    if (r == 1) {
        aNNW_change_talk_proc_next(n);
    } else if (r == -1) {
        // A failed probe is tried again at the next run. Counting from 0, five failures are let
        // through and the sixth gives up with message 12296.
        if (n->talk_counter <= 4) n->talk_counter++;
        else link_fail(n, play, 12296);
    }
}

void hbx_tool_0(N* n, Game_play* play) {
    const s32 r = aNNW_IsEditor(&n->link_started);
    if (r == 1) {
        aNNW_change_talk_proc(n, 69);
        stop_and_release(n, play);
        next_msg(12285);
        // An editor already running needs no loader, so the link is closed while the player is
        // asked what to do; the session has to be opened anew after that.
        mVnthbx_EndComm();
    } else if (r == 2 || r == -1) {
        // No answer is not an error here, unlike in hbx_load_check: it just means that the editor
        // still has to be sent. States 38, 39 and 40 then follow as loader, program and designs.
        aNNW_change_talk_proc(n, 38);
    }
}
void hbx_tool_af(N* n, Game_play* play) {
    const s32 r = aNNW_mVnthbx_boot(&n->link_started);
    if (r == 1) aNNW_change_talk_proc(n, 39);
    else if (r == -1) link_fail(n, play, 12298);
}
void hbx_tool_af2(N* n, Game_play* play) {
    const s32 r = aNNW_SendPrg(&n->link_started);
    if (r == 1) aNNW_change_talk_proc(n, 40);
    else if (r == -1) link_fail(n, play, 12298);
}
void hbx_tool_af3(N* n, Game_play* play) {
    const s32 r = aNNW_SendData(&n->link_started);
    if (r == 1) {
        stop_and_release(n, play);
        next_msg(12299);
        aNNW_change_talk_proc(n, 1);
        mVnthbx_EndComm();
    } else if (r == -1) {
        link_fail(n, play, 12298);
    }
}
void hbx_over_save(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    const s32 c = choice();
    if (c == 0) aNNW_change_talk_proc(n, 70);
    else if (c == 1) aNNW_change_talk_proc(n, 1);
}
void hbx_load_check(N* n, Game_play* play) {
    const s32 r = aNNW_IsEditor(&n->link_started);
    if (r == 1) {
        aNNW_change_talk_proc(n, 44);
    } else if (r == 2) {
        stop_and_release(n, play);
        next_msg(568);
        aNNW_change_talk_proc(n, 1);
        mVnthbx_EndComm();
    } else if (r == -1) {
        link_fail(n, play, 12302);
    }
}
void hbx_load_af(N* n, Game_play* play) {
    const s32 r = aNNW_RecvData(&n->link_started);
    if (r == -1) {
        link_fail(n, play, 12302);
    } else if (r == 1) {
        // Has to run before the menu opens, because open_link_menu hands this same buffer to the
        // design screen.
        aNNW_hbx_trance_data_end();
        stop_and_release(n, play);
        hide();
        aNNW_change_talk_proc(n, 66);
        mVnthbx_EndComm();
    }
}
void hbx_menu0(N* n, Game_play* play) {
    if (!closed()) return;
    open_link_menu(play, 3);
    aNNW_change_talk_proc_next(n);
}
void hbx_menu1(N* n, Game_play* play) {
    if (!submenu_closed(play)) return;
    if (mGB_get_change_flg()) {
        // When the screen reports a change, state 54 takes over with the window still hidden; only
        // the unchanged case brings the window back here.
        aNNW_change_talk_proc(n, 54);
        return;
    }
    next_msg(12303);
    show();
    force_on();
    aNNW_change_talk_proc(n, 1);
}

void scanla_load(N* n, Game_play* play) {
    const s32 r = aNNW_RecvData_scanla(&n->link_started);
    if (r == -1) {
        link_fail(n, play, 12290);
    } else if (r == 1) {
        // Only the sound stops here. The lock and the shutter ban stay on across the card screen
        // until scanla_menu2 releases them, so stop_and_release would be too early.
        sAdo_SysLevStop(BUSY_SOUND);
        hide();
        aNNW_change_talk_proc(n, 83);
        mVnthbx_EndComm();
    }
}
void scanla_menu0(N* n, Game_play* play) {
    if (!closed()) return;
    open_link_menu(play, 4);
    aNNW_change_talk_proc_next(n);
}
void scanla_menu1(N* n, Game_play* play) {
    if (!submenu_closed(play)) return;
    next_msg(12304);
    show();
    aNNW_change_talk_proc_next(n);
}
void scanla_menu2(N* n, Game_play* play) {
    // The window was asked to appear in the state before. Waiting until it has left its wait keeps
    // the release and the forced advance from coming before it is back.
    if (!out_of_wait()) return;
    release();
    release_shutter(n, play);
    force_on();
    aNNW_change_talk_proc(n, 89);
}
void scanla_prg_0(N* n, Game_play* play) {
    const s32 r = aNNW_Send_scanla(&n->link_started);
    // Compares with 0, 1 and 2 because this step passes on the link's raw answer; -1 matches
    // neither branch and so polls again.
    if (r == 0) {
        stop_and_release(n, play);
        next_msg(12304);
        aNNW_change_talk_proc(n, 89);
        mVnthbx_EndComm();
    } else if (r == 1 || r == 2) {
        link_fail(n, play, 12291);
    }
}
void scanla_prg_af(N* n, Game_play*) {
    if (!signal() || !at_continue()) return;
    clear_signal();
    const s32 c = choice();
    // Row 0 goes back to state 80, the same entry that other_happen uses for its third row, so the
    // transfer can be repeated from its start.
    if (c == 0) aNNW_change_talk_proc(n, 80);
    else if (c == 1) aNNW_change_talk_proc(n, 2);
    else if (c == 2) aNNW_change_talk_proc(n, 78);
}

}  // namespace aNNW_talk
