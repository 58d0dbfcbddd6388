// The selection host's SD-card services: saving the town to an SD card,
// taking a town back (also in a cast-off town), abandoning it, the SD tools
// (prepare the town folder, format, delete all or chosen towns and photos,
// look at photos) and the check for a waiting SD town that every start of
// play passes. The save and SD layers do the work; the host starts their
// steps, waits for the answers and maps each to a message and a state.
#include "ac_npc_p_sel2.h"

#include "ac_npc_p_sel_common.h"
#include "ac_npc_special.h"

#include "camera_events/m_demo.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "message/m_string.h"
#include "save/m_card_sd.h"
#include "sound/s_audio.h"
#include "submenu/m_submenu.h"

#include <cstring>
#include <initializer_list>

namespace {

Npc_P_Sel2* h2(Actor* a) { return reinterpret_cast<Npc_P_Sel2*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
void go(Actor* a, Game_play* p, s32 state) { aNPS2_change_talk_proc(a, p, state); }

constexpr u8 kWorkingSound = 71;
// Marks bg_result as still without an answer. The mapped results run from 1 to 11, so none of them
// can be mistaken for it.
constexpr u8 kPending = 255;
constexpr s32 kTownsString = 484;
constexpr s32 kPhotosString = 1880;
constexpr s32 kPhotoDelay = 30;
// Zero is also what bg_step returns while a step runs, so the mappings below must number their
// outcomes from 1.
constexpr s32 kBusy = 0;  // a mapped result: the layer is still busy

// ---- result mappings --------------------------------------------------------------

bool in(s32 v, std::initializer_list<s32> set) {
    for (s32 s : set)
        if (v == s) return true;
    return false;
}

// slot ^ 1 is the other of the two card slots: 0 gives 1 and 1 gives 0. String 3 gets the slot the
// answer is about, string 4 its neighbour.
void name_slots(s32 slot) {
    aNPS2_set_slot_name(slot, 3);
    aNPS2_set_slot_name(slot ^ 1, 4);
}

// Maps the save layer's code to a column of O1, counted from 1. Code 45, for example, becomes 10,
// which common_sdcard turns into message 504 and state 28. A code that is not listed counts as 2.
s32 save_town_local(Npc_P_Sel2* h) {
    s32 slot = 0, sd = 0;
    // The flag is read again on each poll, so it must keep its value while a save is running, or
    // the poll would move over to the other save step halfway.
    const s32 code = (h->host_flags & aNPS2_FLAG_SD_FRESH) ? aPSel_steps.sd_save(&slot, &sd)
                                                           : aPSel_steps.sd_save_pileup(&slot, &sd);
    s32 r;
    if (code == aPSel_CARD_BUSY) return kBusy;
    if (code == 0) r = 1;
    else if (code == 7) r = 4;
    else if (in(code, {8, 14, 21, 22})) r = 3;
    else if (in(code, {12, 36})) r = 7;
    else if (in(code, {13, 41, 42, 46, 50})) r = 5;
    else if (code == 34) r = 6;
    else if (code == 35) r = 9;
    else if (code == 37) r = 8;
    else if (code == 45) {
        r = 10;
        // With the flag cleared, the next save goes through sd_save_pileup unless the flag has
        // been set again by then.
        h->host_flags &= (u8)~aNPS2_FLAG_SD_FRESH;
    } else if (code == 51) r = 11;
    else r = 2;
    // Result 1 has no message in O1, so the slot names are filled in just for the outcomes that
    // show one.
    if (r > 1) name_slots(slot);
    return r;
}

// Results 1 to 4 match the four filled columns of O4. The slot and sd values exist because the
// step wants somewhere to write them; they are not used.
s32 abandon_local(void) {
    s32 slot = 0, sd = 0;
    const s32 code = aPSel_steps.sd_abandon(&slot, &sd);
    if (code == aPSel_CARD_BUSY) return kBusy;
    if (code == 0) return 1;
    if (code == 7) return 4;
    if (in(code, {8, 21, 22})) return 3;
    return 2;
}

// Shared by state 34 with mode 0 and state 63 with mode 1. O2 and O3 therefore keep the same
// column order: code 35 becomes 10, which is message 218 and state 39 in both. An unknown code
// ends up as 6, the same as code 34.
s32 repayment_local(s32 mode) {
    s32 slot = 0, sd = 0;
    const s32 code = aPSel_steps.sd_repayment(&slot, &sd, mode);
    if (code == aPSel_CARD_BUSY) return kBusy;
    if (code == 0) return 1;
    if (in(code, {2, 4, 5, 6, 11, 36})) return 2;
    if (code >= 21 && code <= 23) return 3;
    if (code >= 27 && code <= 29) return 8;
    if (code == 34) return 6;
    if (code == 35) return 10;
    if (in(code, {41, 46, 50})) return 5;
    if (in(code, {42, 47})) return 8;
    if (code == 37) return 9;
    return 6;
}

// Serves state 33 through bg_step and state 60 directly, and the two read the results differently,
// so a renumbering here must be followed in both. Result 2 means a town can be fetched.
s32 check_repayment_local(void) {
    s32 slot = 0, sd = 0;
    const s32 code = aPSel_steps.sd_check_reten(&slot, &sd);
    if (code == aPSel_CARD_BUSY) return kBusy;
    // These two codes become results 4 and 6, for which state 60 shows messages straight away, so
    // the slot names have to be in place before returning.
    if (code == 27 || code == 49) name_slots(slot);
    if (code == 0) return 2;
    if (code == 21 || code == 34) return 5;
    if (code == 27) return 4;
    if (code == 28 || code == 29) return 1;
    if (code == 47) return 3;
    if (code == 49) return 6;
    return 7;
}

s32 format_local(Npc_P_Sel2* h) {
    // bg_init sets the delay to this value and bg_step lowers it after the call, so the test holds
    // on the first frame alone and the format is started once. Lowering the delay before the call
    // would mean the format never starts.
    if (h->bg_delay == aNPS2_BG_DELAY) aPSel_steps.sd_format_start();
    // The format and delete steps report waiting as mSD_RESULT_WAIT, not as aPSel_CARD_BUSY.
    const s32 code = aPSel_steps.sd_format_wait();
    if (code == mSD_RESULT_WAIT) return kBusy;
    if (code == 33) return 1;
    if (code == 34) return 4;
    if (code == 37) return 3;
    if (code == 50) return 5;
    return 2;
}

// One mapping for the three delete steps. Its results 1 to 6 index O6 for the delete-all states
// and O8 for a single town, so both tables need the same order of failures.
s32 delete_map(s32 code) {
    if (code == mSD_RESULT_WAIT) return kBusy;
    if (code == 0) return 1;
    if (code == 34) return 3;
    if (code == 35) return 5;
    if (code == 37) return 4;
    if (code == 42) return 6;
    return 2;
}

// The seven results are the seven filled columns of O9: code 36 becomes 6, which is message 207
// and state 4.
s32 reserve_local(void) {
    const s32 code = aPSel_steps.sd_make_directory();
    if (code == aPSel_CARD_BUSY) return kBusy;
    if (code == 0) return 1;
    if (in(code, {34, 41, 46})) return 3;
    if (code == 35) return 4;
    if (code == 36) return 6;
    if (code == 37) return 5;
    if (code == 51) return 7;
    return 2;
}

// The name of the SD town shown last (item string 0).
u8 l_sd_town_name[8];

s32 next_town_local(Npc_P_Sel2* h) {
    // The cursor as it was before the search tells an empty card from the end of the list. With
    // nothing found, a start at 0 gives 2 (message 312) and a start at 3 gives 3 (message 319).
    const s32 c0 = h->sd_village_cursor;
    u8 name[8];
    std::memset(name, ' ', sizeof name);
    const s32 code = aPSel_steps.sd_next_town(name, &h->sd_village_cursor);
    if (code == 0) {
        // Success with a cursor of -1 also means that no town was found, so the name is neither
        // kept nor shown.
        if (h->sd_village_cursor == -1) return c0 == 0 ? 2 : 3;
        // Kept beyond this call because delete_town passes this very name to the layer: the town
        // removed is the one last shown.
        std::memcpy(l_sd_town_name, name, sizeof name);
        mMsg_Set_item_str(window(), 0, name, mMsg_Get_Length_String(name, sizeof name));
        return 1;
    }
    if (code == aPSel_CARD_BUSY) return kBusy;
    if (code == 35) return 7;
    if (in(code, {36, 41, 46, 50})) return 4;
    if (code == mSD_RESULT_NO_MORE_FILE) return c0 == 0 ? 2 : 3;
    if (code == 37) return 6;
    return 5;
}

void set_now_drive_name(void) { aNPS2_set_slot_name(mCsd_nowdrive_get(), 3); }

s32 next_photo_local(Npc_P_Sel2* h) {
    // Reset first, so that a successful call which leaves -1 behind is recognised as no photo
    // found.
    h->photo_number = -1;
    const s32 code = aPSel_steps.sd_next_photo(&h->photo_number, &h->photo_cursor);
    if (code == 0) {
        if (h->photo_number != -1) return 1;
        set_now_drive_name();
        return 2;
    }
    if (code == 34) return 4;
    if (in(code, {36, 41, 46, 50})) return 3;
    if (code == 37) return 6;
    if (code == 35) return 5;
    return 2;
}

// ---- background steps -------------------------------------------------------------

void bg_init(Actor* a) {
    // Arms a step. It must run before bg_step polls for a new answer, or the result of the step
    // before would be returned at once.
    h2(a)->bg_delay = aNPS2_BG_DELAY;
    h2(a)->bg_result = kPending;
}

// One frame of a background step: the outcome once at least the delay has
// passed and the layer has answered, else 0.
template <typename Call>
s32 bg_step(Npc_P_Sel2* h, Call call) {
    // The layer is polled until it gives a result other than busy and then left alone; the result
    // is held while the delay runs out. With a delay of 10 and an answer on frame 3, the caller
    // sees the result on frame 10.
    if (h->bg_result == kPending) {
        const s32 r = call();
        if (r != kBusy) h->bg_result = (u8)r;
    }
    if (h->bg_delay > 0) h->bg_delay--;
    if (h->bg_delay > 0 || h->bg_result == kPending) return 0;
    // The result is returned again on later frames, so a caller has to leave its state once it
    // gets something other than 0.
    return h->bg_result;
}

// ---- outcome tables ----------------------------------------------------------------

struct Outcome {
    // Both arrays are indexed by result minus 1. A -1 in msg leaves the message alone and a -1 in
    // next leaves the state alone.
    s32 msg[11];
    s32 next[11];
    // Whether the working sound is stopped when the outcome is taken.
    bool stop;
};
// clang-format off
const Outcome O1 = {{-1, 33, 38, 106, 205, 206, 207, 217, 218, 504, 510}, {27, 27, 27, 27, 4, 4, 4, 4, 39, 28, 4}, true};
const Outcome O2 = {{216, 33, 38, 106, 205, 206, 207, 211, 217, 218, -1}, {27, 27, 27, 27, 4, 4, 4, 4, 4, 39, -1}, true};
// Differs from O2 in the success message alone, 210 in place of 216.
const Outcome O3 = {{210, 33, 38, 106, 205, 206, 207, 211, 217, 218, -1}, {27, 27, 27, 27, 4, 4, 4, 4, 4, 39, -1}, true};
const Outcome O4 = {{-1, 33, 38, 106, -1, -1, -1, -1, -1, -1, -1}, {27, 27, 27, 27, -1, -1, -1, -1, -1, -1, -1}, true};
const Outcome O5 = {{304, 305, 217, 206, 205, -1, -1, -1, -1, -1, -1}, {4, 39, 4, 4, 4, -1, -1, -1, -1, -1, -1}, true};
const Outcome O6 = {{309, 205, 206, 217, 218, 312, -1, -1, -1, -1, -1}, {39, 4, 4, 4, 39, 39, -1, -1, -1, -1, -1}, true};
// The one table that does not stop the working sound. State 50, whose message comes before this
// search, uses the wait without sound.
const Outcome O7 = {{311, 312, 319, 205, 206, 217, 218, -1, -1, -1, -1}, {52, 39, 39, 4, 4, 4, 39, -1, -1, -1, -1}, false};
// Success returns to state 50 instead of the tools menu, so the search for the next town to delete
// starts again with the cursor that delete_town has adjusted.
const Outcome O8 = {{314, 205, 206, 217, 218, 312, -1, -1, -1, -1, -1}, {50, 4, 4, 4, 39, 39, -1, -1, -1, -1, -1}, true};
const Outcome O9 = {{401, 205, 206, 218, 217, 207, 510, -1, -1, -1, -1}, {39, 4, 4, 39, 4, 4, 4, -1, -1, -1, -1}, true};
// clang-format on

void common_sdcard(Actor* a, Game_play* p, s32 r, const Outcome& o) {
    // 0 means the step is still running, so nothing happens this frame. The upper bound is the
    // number of columns in Outcome.
    if (r <= 0 || r > 11) return;
    // The continue lock is lifted for success and failure alike, or the player could not move on
    // from the message that follows.
    mMsg_Unset_LockContinue(window());
    if (o.next[r - 1] != -1) go(a, p, o.next[r - 1]);
    if (o.msg[r - 1] != -1) aNPS2_set_msg(a, o.msg[r - 1]);
    if (o.stop) sAdo_SysLevStop(kWorkingSound);
}

// ---- the states ----------------------------------------------------------------------

void confirm_to_4(Actor* a, Game_play* p) { aNPS2_common_chk_return(a, p, aNPS2_MAIN_MENU); }
void confirm_to_39(Actor* a, Game_play* p) { aNPS2_common_chk_return(a, p, 39); }
void confirm_to_64(Actor* a, Game_play* p) { aNPS2_common_chk_return(a, p, 64); }
void wait(Actor* a, Game_play* p) { aNPS2_common_message_wait(a, p); }
void wait_no_sound(Actor* a, Game_play* p) { aNPS2_common_message_wait_no_sound(a, p); }

void init_bg(Actor* a, Game_play*) { bg_init(a); }
void init_search(Actor*, Game_play*) { aNPS2_search_sd_drive(); }
void init_towns_bg(Actor* a, Game_play*) {
    u8 buf[66];
    mString_Load_StringFromRom(buf, sizeof buf, kTownsString);
    mMsg_Set_free_str(window(), 5, buf, mMsg_Get_Length_String(buf, sizeof buf));
    bg_init(a);
}
void init_photos_bg(Actor* a, Game_play*) {
    u8 buf[66];
    mString_Load_StringFromRom(buf, sizeof buf, kPhotosString);
    mMsg_Set_free_str(window(), 5, buf, mMsg_Get_Length_String(buf, sizeof buf));
    bg_init(a);
}
// Unlike init_towns_bg this does not arm a step, because state 51, which does the search, arms its
// own through init_bg.
void init_towns(Actor*, Game_play*) {
    u8 buf[66];
    mString_Load_StringFromRom(buf, sizeof buf, kTownsString);
    mMsg_Set_free_str(window(), 5, buf, mMsg_Get_Length_String(buf, sizeof buf));
}

void save_town(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    common_sdcard(a, p, bg_step(h, [h] { return save_town_local(h); }), O1);
}

// State 31: a cast-off town: fetch, abandon or nothing.
void chk_breaking_1(Actor* a, Game_play* p) {
    const s32 c = aNPS2_get_answer(0, false);
    if (c < 0 || c > 2) return;
    // Cleared before the state changes, so that the next question cannot take this answer for its
    // own. The other question states follow the same order.
    aNPS2_clear_answer();
    if (c == 0) {
        aNPS2_search_sd_drive();
        go(a, p, 32);
    } else if (c == 1) {
        go(a, p, 35);
    } else {
        go(a, p, aNPS2_MAIN_MENU);
        aNPS2_set_msg(a, 214);
    }
}

// State 33: is an SD town waiting?
void breaking_1_0(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    const s32 r = bg_step(h, [] { return check_repayment_local(); });
    if (r == 0) return;
    // Result 4 goes on to the fetch here, while state 60 turns it down with message 209. The lock
    // and the working sound are left as they are, since common_sdcard ends both once state 34 has
    // its outcome.
    if (r == 2 || r == 4) {
        go(a, p, 34);
        return;
    }
    // An answer the check does not know is a card problem: never fetch on it.
    const s32 msg = r == 1 ? 503 : r == 3 ? 502 : r == 6 ? 507 : 206;
    // No fetch follows on this path, so this state has to stop the sound and lift the lock itself.
    sAdo_SysLevStop(kWorkingSound);
    mMsg_Unset_LockContinue(window());
    go(a, p, aNPS2_MAIN_MENU);
    aNPS2_set_msg(a, msg);
}

void fetch_castoff(Actor* a, Game_play* p) {
    common_sdcard(a, p, bg_step(h2(a), [] { return repayment_local(0); }), O2);
}
// Mode 1 and O3 are the pair for the ordinary fetch, against mode 0 and O2 for the cast-off town.
void fetch(Actor* a, Game_play* p) { common_sdcard(a, p, bg_step(h2(a), [] { return repayment_local(1); }), O3); }
void abandon(Actor* a, Game_play* p) { common_sdcard(a, p, bg_step(h2(a), [] { return abandon_local(); }), O4); }

// State 39: the SD tools.
void chk_option_sdcard(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    const s32 c = aNPS2_get_answer(0, false);
    if (c < 0 || c > 4) return;
    aNPS2_clear_answer();
    switch (c) {
    case 0:
        aNPS2_set_msg(a, 400);
        aNPS2_search_sd_drive();
        go(a, p, 58);
        break;
    case 1:
        h->photo_cursor = 0;
        // Mode 2 is looking and mode 1 is deleting. The mode is handed to the film submenu,
        // selects message 317 or 308 when that closes, and decides whether the cursor may step
        // back.
        h->photo_mode = 2;
        go(a, p, 55);
        break;
    case 2: go(a, p, 40); break;
    case 3: go(a, p, 41); break;
    default: go(a, p, aNPS2_MAIN_MENU); break;
    }
}

// State 40: what to delete.
void chk_sdcard_delete(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    const s32 c = aNPS2_get_answer(0, false);
    if (c < 0 || c > 4) return;
    aNPS2_clear_answer();
    switch (c) {
    case 0:
        aNPS2_search_sd_drive();
        go(a, p, 44);
        break;
    case 1:
        aNPS2_search_sd_drive();
        go(a, p, 47);
        break;
    case 2:
        // Starting from 0 matters beyond the search itself: next_town_local takes a start at 0
        // with no find as a card without towns.
        h->sd_village_cursor = 0;
        aNPS2_search_sd_drive();
        go(a, p, 50);
        break;
    case 3:
        h->photo_cursor = 0;
        h->photo_mode = 1;
        aNPS2_set_msg(a, 310);
        go(a, p, 55);
        break;
    default: go(a, p, 39); break;
    }
}

void format(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    const s32 r = bg_step(h, [h] { return format_local(h); });
    // Results 2 and 5 lead to messages 305 and 205; the slot name is refreshed before
    // common_sdcard sets them.
    if (r == 2 || r == 5) set_now_drive_name();
    common_sdcard(a, p, r, O5);
}

void delete_all(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    // States 46 and 49 share this process, and the state number decides between towns and photos.
    // A further state using it would delete photos unless this test is extended.
    const bool towns = h->talk_action == 46;
    const s32 r = bg_step(h, [towns] { return delete_map(towns ? aPSel_steps.sd_remove_towns() : aPSel_steps.sd_remove_photos()); });
    if (r != 0) aNPS2_now_sd_drive();
    common_sdcard(a, p, r, O6);
}

void first_town_to_delete(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    const s32 r = bg_step(h, [h] { return next_town_local(h); });
    if (r != 0) aNPS2_now_sd_drive();
    common_sdcard(a, p, r, O7);
}

// State 52: delete this town?
void chk_delete_sel_v(Actor* a, Game_play* p) {
    const s32 c = aNPS2_get_answer(0, false);
    if (c < 0 || c > 2) return;
    aNPS2_clear_answer();
    if (c == 0) {
        go(a, p, 53);
    } else if (c == 1) {
        mMsg_Set_LockContinue(window());
        go(a, p, 51);
    } else {
        go(a, p, 39);
    }
}

void delete_town(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    const s32 r = bg_step(h, [] { return delete_map(aPSel_steps.sd_remove_town(l_sd_town_name)); });
    // The deleted town has left the list, so the cursor steps back from, say, 3 to 2; otherwise
    // the town that moved up would be skipped. Back at 0 with no towns left, the search reports an
    // empty card and not the end of the list.
    if (r == 1 && h->sd_village_cursor > 0) h->sd_village_cursor--;
    common_sdcard(a, p, r, O8);
}

// Finds the next photo and picks what follows. Flag 1 is the first search, with the message window
// still up; flag 0 is a search after the film submenu has closed, with the window hidden.
void delete_sel_p_first_local(Actor* a, Game_play* p, s32 flag) {
    const s32 r = next_photo_local(h2(a));
    switch (r) {
    // With the window still up, state 56 first waits for it to go. After that state 57 can be
    // entered again directly, and its init opens the submenu on the new photo.
    case 1: go(a, p, flag == 1 ? 56 : 57); break;
    case 2:
        aNPS2_set_msg(a, flag == 1 ? 312 : 319);
        go(a, p, 39);
        break;
    case 3:
        go(a, p, aNPS2_MAIN_MENU);
        aNPS2_set_msg(a, 205);
        break;
    case 4:
        go(a, p, aNPS2_MAIN_MENU);
        aNPS2_set_msg(a, 206);
        break;
    case 5:
        go(a, p, 39);
        aNPS2_set_msg(a, 218);
        break;
    default:
        go(a, p, aNPS2_MAIN_MENU);
        aNPS2_set_msg(a, 217);
        break;
    }
    // The window was hidden in state 56. When there is no further photo it has to come back, or
    // the message chosen above would not be seen.
    if (flag == 0 && r != 1) {
        mMsg_request_main_appear_wait_type1(window());
        mMsg_Set_ForceNext(window());
    }
}

void delete_sel_p_first_init(Actor* a, Game_play*) {
    aNPS2_search_sd_drive();
    init_photos_bg(a, nullptr);
    h2(a)->photo_delay = kPhotoDelay;
}
void delete_sel_p_first(Actor* a, Game_play* p) {
    // Holds the search until the message has written its answer into the talk order.
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == 0) return;
    aNPS2_clear_answer();
    delete_sel_p_first_local(a, p, 1);
}
void sbmn_w_init(Actor*, Game_play*) { mMsg_request_main_disappear_wait_type1(window()); }
void sbmn_w(Actor* a, Game_play* p) {
    // The film submenu opens in the init of state 57, so the state may not change before the
    // window has finished disappearing.
    if (mMsg_Check_main_wait(window())) go(a, p, 57);
}
void sbmn_e_init(Actor* a, Game_play* p) {
    mSM_open_submenu(&p->submenu, mSM_OVL_FILM, h2(a)->photo_mode, h2(a)->photo_number);
}
void sbmn_e(Actor* a, Game_play* p) {
    Npc_P_Sel2* h = h2(a);
    if (p->submenu.open_flag != 0) return;
    aNPS2_now_sd_drive();
    const s32 result = p->submenu.result_value;
    // Result 0 ends the viewing and returns to the tools with the window restored. Other results
    // go on to the next photo.
    if (result == 0) {
        mMsg_request_main_appear_wait_type1(window());
        mMsg_Set_ForceNext(window());
        aNPS2_set_msg(a, h->photo_mode == 2 ? 317 : 308);
        go(a, p, 39);
        return;
    }
    // Result 2 in delete mode takes one photo out of the list, so a cursor of 5 goes back to 4,
    // where the following photo now lies. At 0 it stays.
    if (result == 2 && h->photo_cursor > 0 && h->photo_mode == 1) h->photo_cursor--;
    delete_sel_p_first_local(a, p, 0);
}

void reserve(Actor* a, Game_play* p) {
    const s32 r = bg_step(h2(a), [] { return reserve_local(); });
    if (r != 0) aNPS2_now_sd_drive();
    common_sdcard(a, p, r, O9);
}

// State 60: a town waiting on an SD card? Without one the start decision
// follows silently.
void chk_repayment_bg_init(Actor*, Game_play*) { mMsg_Set_LockContinue(window()); }
void chk_repayment_bg(Actor* a, Game_play* p) {
    // Called without bg_step, so there is no minimum delay: the first answer that is not busy is
    // acted on in the same frame.
    const s32 r = check_repayment_local();
    if (r == kBusy) return;
    if (r == 2) {
        aNPS2_set_msg(a, 508);
        go(a, p, 61);
    } else if (r == 4) {
        aNPS2_set_msg(a, 209);
        go(a, p, 64);
    } else if (r == 6) {
        aNPS2_set_msg(a, 506);
        go(a, p, 64);
    } else {
        // Results 1, 3, 5 and 7 end here, so a card problem does not hold up the start of play,
        // whereas state 33 reports it.
        aNPS2_whats_happen_play(a, p);
    }
    mMsg_Unset_LockContinue(window());
}
void repay_confirm_init(Actor* a, Game_play*) {
    const s32 drive = mCsd_nowdrive_get();
    aNPS2_set_slot_name(drive, 3);
    aNPS2_set_slot_name(drive ^ 1, 4);
    // Arms the step that fetch polls in state 63, because the rows for 62 and 63 have no init. The
    // slot names are set here since check_repayment_local does not set them for result 2.
    bg_init(a);
}
// After message 209 or 506 has been answered, play starts just as it does without a waiting town.
void cannot_repayment_village(Actor* a, Game_play* p) {
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == 0) return;
    aNPS2_clear_answer();
    aNPS2_whats_happen_play(a, p);
}

struct Row {
    aNPC_actor_proc process;
    aNPC_actor_proc init;
};

// Gives the process and the init of an SD state. A null init means nothing has to be prepared on
// entry; a number that is not listed, such as 38, gives two nulls.
Row row_of(s32 state) {
    switch (state) {
    case 28: return {confirm_to_4, nullptr};
    case 29: return {wait, init_search};
    case 30: return {save_town, init_bg};
    case 31: return {chk_breaking_1, nullptr};
    case 32: return {wait, nullptr};
    case 33: return {breaking_1_0, init_bg};
    case 34: return {fetch_castoff, nullptr};
    case 35: return {confirm_to_4, nullptr};
    case 36: return {wait, nullptr};
    case 37: return {abandon, init_bg};
    case 39: return {chk_option_sdcard, nullptr};
    case 40: return {chk_sdcard_delete, nullptr};
    case 41: return {confirm_to_39, init_search};
    case 42: return {wait, nullptr};
    case 43: return {format, init_bg};
    case 44: return {confirm_to_39, init_towns_bg};
    case 45: return {wait, init_search};
    // No init here: the delay and the pending result were set in state 44. State 49 relies on
    // state 47 in the same way.
    case 46: return {delete_all, nullptr};
    case 47: return {confirm_to_39, init_photos_bg};
    case 48: return {wait, init_search};
    case 49: return {delete_all, nullptr};
    case 50: return {wait_no_sound, init_towns};
    case 51: return {first_town_to_delete, init_bg};
    case 52: return {chk_delete_sel_v, nullptr};
    case 53: return {wait, nullptr};
    case 54: return {delete_town, nullptr};
    case 55: return {delete_sel_p_first, delete_sel_p_first_init};
    case 56: return {sbmn_w, sbmn_w_init};
    case 57: return {sbmn_e, sbmn_e_init};
    case 58: return {wait, init_bg};
    case 59: return {reserve, nullptr};
    case 60: return {chk_repayment_bg, chk_repayment_bg_init};
    case 61: return {confirm_to_64, repay_confirm_init};
    case 62: return {wait, nullptr};
    case 63: return {fetch, nullptr};
    case 64: return {cannot_repayment_village, nullptr};
    default: return {nullptr, nullptr};
    }
}

}  // namespace

void aNPS2_search_sd_drive(void) {
    const s32 slot = mCsd_sdcard_slot_chk();
    // Another value than 0 or 1 names no slot, so the current drive is kept and its name is shown.
    if (slot == 0 || slot == 1) mCsd_nowdrive_set(slot);
    aNPS2_set_slot_name(mCsd_nowdrive_get(), 3);
}

void aNPS2_now_sd_drive(void) { set_now_drive_name(); }

aNPC_actor_proc aNPS2_sd_process(s32 state) { return row_of(state).process; }
aNPC_actor_proc aNPS2_sd_init(s32 state) { return row_of(state).init; }
