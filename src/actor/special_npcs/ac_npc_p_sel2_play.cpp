// The selection host's play branch: who plays (a resident, a new player or
// a traveller whose passport file is on the other card), the game start on
// the memory card, the clock change entered in the time-input menu, the
// birthday party and the other arrival events, the scene change, and the
// return to the title when nothing can be played.
#include "ac_npc_p_sel2.h"

#include "ac_npc_p_sel_common.h"
#include "ac_npc_special.h"

#include "actors/m_actor.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/m_scene.h"
#include "message/m_msg.h"
#include "message/m_txt.h"
#include "player/m_player_lib.h"
#include "player_records/m_home.h"
#include "player_records/m_lighthouse.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_soncho.h"
#include "save/m_card_game_start.h"
#include "save/m_card_work.h"
#include "services/lb_rtc.h"
#include "sound/m_bgm_pscomp.h"
#include "submenu/m_submenu.h"
#include "villagers/m_birthday.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_quest_reserve.h"

#include <cstring>
#include "save/m_flashrom_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

s32 mPr_GetThisLandMapIdx(const Private_map_info* map, s32 count);

namespace {

Npc_P_Sel2* h2(Actor* a) { return reinterpret_cast<Npc_P_Sel2*>(a); }
Msg_window* window() { return mMsg_Get_base_window_p(); }
void go(Actor* a, Game_play* p, s32 state) { aNPS2_change_talk_proc(a, p, state); }

// Player names are fixed at six characters with no terminator, so the name buffers and the choice
// entries take their length from here.
constexpr s32 kNameLen = 6;
constexpr u16 kPresentDemo = 198;
constexpr u16 kResetDemo = 207;
constexpr u16 kRideOffDemo = 23;
// Bit in the player's `state_flags`. `aNPS2_game_start_wait` sets or clears it on a home start,
// and `aNPS2_make_door_data` reads it to choose the party.
constexpr u32 kBirthdayPartyBit = 0x400;
constexpr u16 kStartWipeMusic = 4546;
constexpr s32 kChoiceQuit = 41;
constexpr s32 kChoiceMore = 441;
constexpr s32 kMapListLen = 8;

// The start decision, by d.
const s32 decision_msg[10] = {-1, 17, 22, 24, 35, 38, 17, 101, -1, 108};
// Indexed by the same `d` as `decision_msg`; -1 leaves the message or the state as it is. Rows 2
// to 5 hold the same pairs as rows 0 to 3 of the card tables, because `d` is then 2 plus the
// answer of `aNPS2_card_player_idx`. The two sets have to change together.
const s32 decision_next[10] = {-1, 19, 24, 25, 22, 27, 20, 13, -1, 19};
// The card player's outcome, by r (4: paging).
const s32 card_msg[5] = {22, 24, 35, 38, 100};
// Row 4 leads back to state 20, the state the start decision picks when the card holds several
// players.
const s32 card_next[5] = {24, 25, 22, 27, 20};
// Start modes of the memory-card start, by state - 23.
const s32 start_data[4] = {1, 3, 3, 2};

// Compact arrival point. `aNPS2_make_door_data` copies it into a `Door_data`, with the height
// fixed at 0.
struct Door_rec {
    s32 scene;
    u8 direction;
    u8 kind;
    u16 extra;
    s16 x, z;
};
const Door_rec home_data = {7, 0, 1, 1, 2240, 2240};
const Door_rec station_data = {7, 0, 0, 0, 1979, 760};
const Door_rec demo2_data = {16, 4, 0, 0, 120, 340};
// Indexed by the talk state minus `aNPS2_START_HOME`, so the order of the start states must match
// this order. Both middle entries arrive at the station.
const Door_rec* const data[4] = {&home_data, &station_data, &station_data, &demo2_data};
// House positions, indexed together with `homeZ` and `drt` by the arrangement index. Index 2 gives
// x 2128, z 1768 and direction 1. They replace the position and direction taken from `home_data`.
const s16 homeX[4] = {2128, 2352, 2128, 2352};
const s16 homeZ[4] = {1488, 1488, 1768, 1768};
const u8 drt[4] = {1, 7, 1, 7};

// The new-player entry of the choice, in the game's character code.
const u8 new_player_str[4] = {0x19, 0xED, 0x24, 0x12};

// The six entries of the choice being built.
struct Choice_build {
    u8 text[6][66];
    s32 len[6];
    s32 count = 0;
    // Pads the entry with spaces and records only the length given. `n` must not exceed the 66
    // bytes of an entry. A seventh entry is dropped silently.
    void add(const u8* s, s32 n) {
        if (count >= 6) return;
        std::memset(text[count], mFont_SPACE, sizeof text[count]);
        std::memcpy(text[count], s, (size_t)n);
        len[count++] = n;
    }
    void add_string(s32 n, Actor* speaker) {
        if (count >= 6) return;
        mChoice_Load_ChoseStringFromRom(mChoice_Get_base_window_p(), text[count], n, speaker);
        // An entry that loaded empty still holds its place in the list.
        const s32 n_len = mMsg_Get_Length_String(text[count], 66);
        // A length of 0 becomes 1, so the entries after it keep the choice numbers that the answer
        // handlers expect.
        len[count] = n_len > 0 ? n_len : 1;
        count++;
    }
    // Entries past `count` are passed as null with length 0. Only entries below `count` are read,
    // since `text` and `len` start uninitialised.
    void install() {
        const u8* t[6] = {};
        s32 l[6] = {};
        for (s32 i = 0; i < count; i++) {
            t[i] = text[i];
            l[i] = len[i];
        }
        mChoice_Set_choice_data(mChoice_Get_base_window_p(), t[0], l[0], t[1], l[1], t[2], l[2], t[3], l[3], t[4],
                                l[4], t[5], l[5]);
    }
};

// Null for any number outside the town's records. `player_no` can be such a number: a traveller
// from another town gets `PLAYER_NUM` or more, and an unreadable card player a negative one.
Private_info* record_of(s32 p) { return p >= 0 && p < PLAYER_NUM ? &Save_Get(private_info)[p] : nullptr; }

// The kanji level of the player about to play: the chosen one when the
// player chose one in this talk, else the player's own.
void take_player_kanji(Npc_P_Sel2* h) {
    if (h->host_flags & aNPS2_FLAG_KANJI_CHOSEN) return;
    // Without a town record the level in force stays unchanged.
    if (const Private_info* p = record_of(h->player_no)) mFont_kanji_override_level = p->kanji_level;
}

// Copies the level into the player's record only if it was chosen in this talk, so a resident's
// stored level is not overwritten by whatever level happens to be in force.
void write_chosen_kanji(Npc_P_Sel2* h) {
    if ((h->host_flags & aNPS2_FLAG_KANJI_CHOSEN) && common_data.now_private != nullptr)
        common_data.now_private->kanji_level = (u8)mFont_kanji_override_level;
}

void continue_with(Actor* a, Game_play* p, s32 msg, s32 next) {
    if (msg != -1) aNPS2_set_msg(a, msg);
    if (next != -1) go(a, p, next);
}

// A villager whose best friend is the current player and who is not the
// sick one, the highest friendship first; -1 none.
s32 best_guest_index(void) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return -1;
    const s32 sick = mNpc_GetSickAnimalIdx();
    s32 best = -1;
    s32 best_value = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        // The sick villager is passed over even with the highest friendship, so the answer can be
        // -1 although `aNPS2_chk_friendship_npc` finds a friend.
        if (i == sick) continue;
        const Animal_info& a = Save_Get(animals)[i];
        const s32 m = mNpc_CheckFriendship(&priv->personal_id, &a);
        // `m` is the villager's memory slot for this player; without a valid one the villager does
        // not know the player and cannot be a guest.
        if (m < 0 || m >= ANIMAL_MEMORY_NUM) continue;
        const s32 v = a.memory[m].friendship;
        // The first candidate is taken whatever its value, and a later one must be strictly
        // higher. With friendships 10, 40 and 40 the second villager wins, so ties go to the lower
        // index.
        if (best < 0 || v > best_value) {
            best = i;
            best_value = v;
        }
    }
    return best;
}

}  // namespace

// ---- the start decision ----------------------------------------------------------

void aNPS2_whats_happen_play(Actor* actor, Game_play* play) {
    // Picks a row of the decision tables from what the memory card holds. `passport_slot`,
    // `card_player_sum` and `card_player_idx` stay in the host for later states: the passport
    // erase reads the slot, and the game start reads the player index.
    Npc_P_Sel2* h = h2(actor);
    h->card_player_idx = -1;
    h->passport_slot = aPSel_steps.check_passport();
    s32 d;
    if (h->passport_slot < 0) {
        d = aNPS2_chk_off_skin() ? 9 : 1;
    } else {
        aNPS2_set_slot_name(h->passport_slot, 3);
        if (aPSel_steps.check_broken_passport(h->passport_slot)) {
            // Row 7 leads to state 13, which offers to erase the broken file. The file's players
            // are not counted in this case.
            d = 7;
        } else {
            h->card_player_sum = aPSel_steps.card_player_num();
            if (h->card_player_sum <= 0) {
                // A passport file with no players shares the row of a card player whose name
                // cannot be read.
                d = 5;
            } else if (h->card_player_sum == 1) {
                h->card_player_idx = 0;
                // A single card player is taken without a choice. An answer of 1, a traveller from
                // another town, gives row 3: message 24 and state 25.
                d = 2 + aNPS2_card_player_idx(actor);
            } else {
                h->card_page_top = 0;
                d = 6;
            }
        }
    }
    continue_with(actor, play, decision_msg[d], decision_next[d]);
}

// Classifies the card player at `card_player_idx`, which must be set first: 0 a resident who is
// away, 1 a player from another town, 2 a resident already marked as in town, 3 unreadable. It
// also stores the native number in `player_no`, even when that number is negative and the answer
// is 3.
s32 aNPS2_card_player_idx(Actor* actor) {
    Npc_P_Sel2* h = h2(actor);
    u8 name[kNameLen];
    if (!aPSel_steps.card_player_name(name, h->card_player_idx)) return 3;
    aNPS2_set_str_cpak_name(name);
    h->player_no = aPSel_steps.card_player_native(h->card_player_idx);
    if (h->player_no < 0) return 3;
    if (h->player_no < PLAYER_NUM) {
        aNPS2_set_str_ct_player_name(h->player_no);
        return Save_Get(private_info)[h->player_no].in_town == 1 ? 2 : 0;
    }
    return 1;
}

// Turns a choice into a town record for the erase states: 0 at home, 1 away or no such player.
// `player_no` changes only on 0, so the erase that follows acts on the player who was just
// accepted.
s32 aNPS2_player_no_set(Actor* actor, s32 n) {
    const s32 p = aNPS2_get_pl_no(n);
    if (p >= PLAYER_NUM) return 1;
    aNPS2_set_str_byebye_name(p);
    if (Save_Get(private_info)[p].in_town != 1) return 1;
    h2(actor)->player_no = p;
    aNPS2_set_str_ct_player_name(p);
    return 0;
}

// ---- choices ---------------------------------------------------------------------------

void aNPS2_set_choice_str(Actor* actor, s32 new_player) {
    // Empty records are skipped, so a choice number is not a record number. With records 0 and 2
    // in use, the choices are 0 and 1 and the extra entry is 2; `aNPS2_get_pl_no` turns a choice
    // back into a record.
    Choice_build b;
    s32 living = 0;
    for (const Private_info& p : Save_Get(private_info)) {
        if (mPr_NullCheckPersonalID(&p.personal_id)) continue;
        b.add(p.personal_id.player_name, kNameLen);
        living++;
    }
    // The extra entry appears only while a record is free. A full town lists its players alone,
    // which is why `aNPS2_select_player` rejects an answer past the last player there.
    if (living < PLAYER_NUM) {
        if (new_player) b.add(new_player_str, sizeof new_player_str);
        else b.add_string(kChoiceQuit, actor);
    }
    b.install();
}

void aNPS2_set_choice_str2(Actor* actor, s32 page) {
    Choice_build b;
    // Page 2 lists records 2 and 3, any other value records 0 and 1. Empty records are not
    // skipped, so choices 2 and 3 remain "more" and "quit", as `aNPS2_chk_clr_pl_data3` reads
    // them.
    const s32 first = page == 2 ? 2 : 0;
    for (s32 i = first; i < first + 2; i++) b.add(Save_Get(private_info)[i].personal_id.player_name, kNameLen);
    b.add_string(kChoiceMore, actor);
    b.add_string(kChoiceQuit, actor);
    b.install();
}

// ---- the talk states ---------------------------------------------------------------

void aNPS2_select_player_init(Actor* actor, Game_play*) { aNPS2_set_choice_str(actor, 1); }

void aNPS2_select_player(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    const s32 c = aNPS2_get_answer(6, true);
    // Unusable answers leave the state waiting. With two residents, 0 and 1 are residents and 2 is
    // the new player; in a full town the number after the last resident has no entry.
    if (c < 0 || c > h->player_sum || (c == h->player_sum && h->player_sum >= PLAYER_NUM)) return;
    aNPS2_clear_answer();
    if (c == h->player_sum) {
        if (aNPS2_chk_off_skin()) {
            aNPS2_set_msg(actor, 402);
            go(actor, play, aNPS2_MAIN_MENU);
            return;
        }
        h->player_no = aNPS2_get_free_pl_no();
        aNPS2_set_msg(actor, 19);
        go(actor, play, aNPS2_START_NEW);
        // A new player has no stored kanji level to take over, so the level starts at 0 unless one
        // was chosen in this talk.
        if (!(h->host_flags & aNPS2_FLAG_KANJI_CHOSEN)) mFont_kanji_override_level = 0;
        return;
    }
    h->player_no = aNPS2_get_pl_no(c);
    aNPS2_set_str_ct_player_name(h->player_no);
    if (Save_Get(private_info)[h->player_no].in_town == 1) {
        take_player_kanji(h);
        aNPS2_set_msg(actor, 18);
        go(actor, play, aNPS2_START_HOME);
    } else {
        aNPS2_set_msg(actor, 29);
        go(actor, play, 21);
    }
}

void aNPS2_chk_fuzai_player(Actor* actor, Game_play* play) {
    const s32 c = aNPS2_get_answer(7, true);
    if (c != 0 && c != 1) return;
    aNPS2_clear_answer();
    if (c == 0) {
        // `player_no` still holds the resident picked in `aNPS2_select_player`, so the kanji level
        // comes from that record.
        take_player_kanji(h2(actor));
        go(actor, play, aNPS2_START_HOME);
    } else {
        go(actor, play, aNPS2_SELECT_PLAYER);
    }
}

void aNPS2_chk_kitaku_player(Actor* actor, Game_play* play) {
    const s32 c = aNPS2_get_answer(1, true);
    if (c != 0 && c != 1) return;
    aNPS2_clear_answer();
    go(actor, play, c == 0 ? aNPS2_START_ARRIVE : aNPS2_MAIN_MENU);
}

void aNPS2_select_card_player_init(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    h->card_more_choice = -1;
    Choice_build b;
    // Up to four names fit without paging. From five on, a page holds three names and the "more"
    // entry.
    const bool paged = h->card_player_sum > 4;
    const s32 shown = paged ? 3 : h->card_player_sum;
    for (s32 i = 0; i < shown && h->card_page_top + i < h->card_player_sum; i++) {
        u8 name[kNameLen];
        if (!aPSel_steps.card_player_name(name, h->card_page_top + i)) {
            aNPS2_set_msg(actor, 38);
            go(actor, play, aNPS2_RETURN_TITLE);
            return;
        }
        b.add(name, kNameLen);
    }
    if (paged) {
        // The entry's number is stored because the last page can be short. With seven players the
        // pages start at 0, 3 and 6, and on the last one "more" is choice 1, not 3. Unpaged lists
        // keep -1, which no accepted answer equals.
        h->card_more_choice = b.count;
        b.add_string(kChoiceMore, actor);
    }
    b.install();
}

void aNPS2_select_card_player(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    const s32 c = aNPS2_get_answer(6, true);
    if (c < 0) return;
    s32 r;
    if (c == h->card_more_choice) {
        h->card_page_top += 3;
        // Wraps to the first page: with seven players, 6 becomes 9 and then 0.
        if (h->card_page_top >= h->card_player_sum) h->card_page_top = 0;
        r = 4;
    } else {
        // Choice numbers are relative to the page: choice 1 on the page starting at 3 is card
        // player 4.
        h->card_player_idx = h->card_page_top + c;
        r = aNPS2_card_player_idx(actor);
    }
    aNPS2_clear_answer();
    continue_with(actor, play, card_msg[r], card_next[r]);
}

s32 aNPS2_setup_load_data(Actor* actor, Game_play*) {
    Npc_P_Sel2* h = h2(actor);
    const s32 index = h->talk_action - aNPS2_START_HOME;
    s32 slot = -1;
    // Called again on each pass until the answer is no longer busy. The mode follows from the
    // start state: a home start is index 0 and mode 1, and index 3 gives mode 2.
    const s32 r = aPSel_steps.init_game_start(h->player_no, h->card_player_idx, start_data[index & 3], &slot);
    if (r != aPSel_CARD_BUSY) aNPS2_set_slot_name(slot, 4);
    return r;
}

// Runs in every start state. The order value goes from start to working and back to 0: the first
// step prepares clock and flags once, the second polls the card, and the scene change is requested
// once the talk is over and the write has succeeded.
void aNPS2_game_start_wait(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    Msg_window* w = window();
    // A talk over before its line reached the start point (hurried through,
    // or a line that ends first) still owes the start's write: it starts
    // now, with no window left to hold.
    if (!mDemo_Check(aNS_DEMO_SPEAK, actor) && !h->start_written && mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == 0) {
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, aNPS2_ORDER_WORK_START);
    }
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == aNPS2_ORDER_WORK_START) {
        mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, aNPS2_ORDER_WORKING);
        mMsg_Set_LockContinue(w);
        lbRTC_time saved;
        std::memcpy(&saved, Save_Get(save_check).save_time, sizeof saved);
        lbRTC_time now;
        lbRTC_GetTime(&now);
        // Compares the save's time with the clock before `aNPS2_time_check` sets it, so a time
        // entered in the menu does not raise `clock_changed` here. -1 means that the clock now
        // reads earlier than the save.
        if (lbRTC_IsOverTime(&saved, &now) == -1) {
            Save_Set(clock_changed, 1);
            Save_Set(time_back, 1);
        }
        // Must come before the party check, which reads the year from `now_time`; this call
        // refreshes `now_time` when an entered time is pending.
        aNPS2_time_check();
        if (h->talk_action == aNPS2_START_HOME && common_data.now_private != nullptr) {
            // The bit is also cleared when there is no party, so one left from an earlier start
            // cannot bring up the party again.
            if (aNPS2_chk_setup_birthday_demo()) common_data.now_private->state_flags |= kBirthdayPartyBit;
            else common_data.now_private->state_flags &= ~kBirthdayPartyBit;
        }
        // First of two writes: this one puts the chosen level into the record before the card step
        // begins. The start state after the visitor's is left out here and gets its level once the
        // step has succeeded.
        if (h->talk_action <= aNPS2_START_VISITOR) write_chosen_kanji(h);
    }
    if (mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == aNPS2_ORDER_WORKING) {
        const s32 r = aNPS2_setup_load_data(actor, play);
        if (r != aPSel_CARD_BUSY) {
            mMsg_Unset_LockContinue(w);
            mDemo_Set_OrderValue(aNS_ORDER_NPC_ROW, 9, 0);
            if (r == 0) {
                h->start_written = 1;
                // The load may have replaced the record.
                write_chosen_kanji(h);
            } else {
                // A failed start leaves `start_written` unset, so no scene change is requested and
                // the host goes back to the title.
                aNPS2_set_msg(actor, r == 7 ? 106 : 33);
                go(actor, play, aNPS2_RETURN_TITLE);
                return;
            }
        }
    }
    // The scene change waits for the card: a line that ends with an end code
    // lets the talk end while the town write is still under way, and the
    // write is never left behind by the change.
    if (!mDemo_Check(aNS_DEMO_SPEAK, actor) && h->start_written) h->start_request = 1;
}

bool aNPS2_card_working(Actor* actor) {
    const Npc_P_Sel2* h = h2(actor);
    const aNPC_actor_proc p = h->talk_process;
    // A game start is under way until its write has answered.
    if (p == aNPS2_game_start_wait && !h->start_written) return true;
    // The erase states count as working only while their order value says so. A question still on
    // screen does not.
    const bool card_state = p == aNPS2_game_start_wait || p == aNPS2_clr_village_data_cartridge ||
                            p == aNPS2_clr_pl_data || p == aNPS2_clr_passport_file;
    return card_state && mDemo_Get_OrderValue(aNS_ORDER_NPC_ROW, 9) == aNPS2_ORDER_WORKING;
}

void aNPS2_return_title(Actor* actor, Game_play* play) {
    // Waits for the host's last line to end. Moving to `aNPS2_DONE` afterwards keeps the request
    // from being made again on the next pass.
    if (mDemo_Check(aNS_DEMO_SPEAK, actor)) return;
    play->change_request = PLAY_REQUEST_TITLE_MUSIC;
    mPlib_request_main_invade_type1(play);
    Actor_info_save_actor(play);
    go(actor, play, aNPS2_DONE);
}

// ---- the clock and the arrival events ---------------------------------------------------

void aNPS2_time_check(void) {
    // Without a time entered in the menu the clock is left alone.
    if (common_data.time_pending != 1) return;
    lbRTC_time now;
    lbRTC_GetTime(&now);
    lbRTC_time d = now;
    const lbRTC_time& stamp = common_data.time_entered_clock;
    // Adds the time that has passed since the entry. If the clock read 10:00:30 at the entry and
    // reads 10:02:00 now, `d` is 1 minute 30 seconds, and an entered 18:00:00 becomes 18:01:30.
    lbRTC_Sub_ss(&d, stamp.sec);
    lbRTC_Sub_mm(&d, stamp.min);
    lbRTC_Sub_hh(&d, stamp.hour);
    // Only hours, minutes and seconds may be added; a date left in `d` would shift the entered
    // date.
    d.day = 0;
    d.month = 0;
    d.year = 0;
    lbRTC_time t = common_data.time_entered;
    lbRTC_Add_Date(&t, &d);
    // `now` is still the old clock here, so an entered time that lies before it is recorded as
    // turning the clock back.
    if (lbRTC_IsOverTime(&now, &t) == -1) Save_Set(time_back, 1);
    lbRTC_SetTime(&t);
    // Reads the clock back so that the party check and the door data see the new date.
    lbRTC_GetTime(&common_data.time.now_time);
}

s32 aNPS2_chk_friendship_npc(void) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr) return 0;
    for (const Animal_info& a : Save_Get(animals))
        if (mNpc_CheckFriendship(&priv->personal_id, &a) != -1) return 1;
    return 0;
}

// Every condition must hold for a party. A clock found to be behind the save rules it out, as does
// a player still at the part-time job.
s32 aNPS2_chk_setup_birthday_demo(void) {
    const Private_info* priv = common_data.now_private;
    if (priv == nullptr || Save_Get(clock_changed) != 0) return 0;
    if (mEv_ArbeitPlayer(common_data.player_no)) return 0;
    if (!mBm_check_birthday(-1)) return 0;
    // One party a year: `aNPS2_make_door_data` stores the year when it sets the party up.
    if (priv->birthday_card_year == common_data.time.now_time.year) return 0;
    if (mPr_GetPossessionItemIdx(priv, 0) == -1) return 0;
    if (!aNPS2_chk_friendship_npc()) return 0;
    // A party needs a guest who can come: the sick villager cannot.
    return best_guest_index() >= 0 ? 1 : 0;
}

u16 aNPS2_decide_birthday_npc(void) {
    const s32 i = best_guest_index();
    // Falls back to villager 0 so that the index stays valid when no guest is found.
    return Save_Get(animals)[i >= 0 ? i : 0].id.npc_id;
}

// Fills the door for the start state and also sets the wipe and the arrival events in
// `common_data`. `index` is the talk state minus `aNPS2_START_HOME`.
void aNPS2_make_door_data(Door_data* door, s32 index, Actor* actor) {
    Npc_P_Sel2* h = h2(actor);
    const Door_rec& rec = *data[index & 3];
    door->next_scene = rec.scene;
    door->direction = rec.direction;
    door->exit_kind = rec.kind;
    door->arg = rec.extra;
    door->pos[0] = rec.x;
    door->pos[1] = 0;
    door->pos[2] = rec.z;
    door->door_actor = 0;
    door->wipe_type = 3;
    if (index == 0) {
        // The house follows the arrangement index, not the player number. Index 3 gives x 2352, z
        // 1768, direction 7 and door actor 0x5803.
        const s32 a = mHS_get_arrange_idx(h->player_no) & 3;
        door->pos[0] = homeX[a];
        door->pos[2] = homeZ[a];
        door->direction = drt[a];
        door->door_actor = (u16)(0x5800 + a);
        common_data.fade_in_wipe_type = 1;
        Private_info* priv = common_data.now_private;
        if (priv == nullptr) return;
        // Cleared first, so only a party leaves a guest's id here.
        priv->present_state = 0;
        // The order of this chain is the priority: the party comes before the reset scolding, and
        // both before the lighthouse and the collection events. The two empty branches matter as
        // well, since they end the chain without an event.
        if (priv->state_flags & kBirthdayPartyBit) {
            common_data.profile_no_b = kPresentDemo;
            priv->present_state = aNPS2_decide_birthday_npc();
            // Stops a second party this year. The branch tests the stored bit and not the year, so
            // a repeated call after a refused scene change still picks the party.
            priv->birthday_card_year = common_data.time.now_time.year;
        } else if (common_data.reset_scold_flag == 1) {
            common_data.profile_no_b = kResetDemo;
        } else if (mSC_LightHouse_travel_check()) {
        } else if (mSC_LightHouse_Event_Check(h->player_no) != 0) {
            // The lighthouse and both collection events start the same demo as the party, but
            // leave `present_state` at 0. The collection events need a full set whose trophy has
            // not been received.
            common_data.profile_no_b = kPresentDemo;
        } else if (mPr_GetPossessionItemSum(priv, 0) == 0) {
        } else if (mSM_CHECK_ALL_FISH_GET() && !mSC_trophy_get(31)) {
            common_data.profile_no_b = kPresentDemo;
        } else if (mSM_CHECK_ALL_INSECT_GET() && !mSC_trophy_get(28)) {
            common_data.profile_no_b = kPresentDemo;
        }
    } else if (index == 1 || index == 2) {
        common_data.profile_no_a = kRideOffDemo;
        if (common_data.reset_scold_flag == 1) common_data.profile_no_b = kResetDemo;
        common_data.fade_in_wipe_type = 4;
    } else {
        common_data.fade_in_wipe_type = 3;
        mGH_animal_return_init();
    }
}

// Whether the town map can be used after this start: 1 yes, 0 no. A new player falls to the
// default and has none.
u8 aNPS2_map_usable(s32 state) {
    switch (state) {
    case aNPS2_START_HOME: {
        if (mEv_CheckFirstJob() != 1) return 1;
        const Quest_errand* job = mQst_GetFirstJobData();
        // The job's step is the kind without its two lowest bits: kind 13 gives 3. A missing job
        // counts as step 0, which withholds the map.
        const s32 k = job != nullptr ? job->info.type_kind >> 2 : 0;
        const Private_info* priv = common_data.now_private;
        // A converted player lacks the map only at step 0. For others steps 0 to 3 and 10 withhold
        // it, so step 3 answers 1 here but 0 on the next line.
        if (priv != nullptr && priv->converted == 1) return k == 0 ? 0 : 1;
        return (k >= 0 && k <= 3) || k == 10 ? 0 : 1;
    }
    case aNPS2_START_ARRIVE:
        return 1;
    case aNPS2_START_VISITOR: {
        const Private_info* priv = common_data.now_private;
        // A visitor has the map only if this town is among the eight entries of their own map
        // list.
        return priv != nullptr && mPr_GetThisLandMapIdx(priv->map, kMapListLen) != -1 ? 1 : 0;
    }
    default:
        return 0;
    }
}

s32 aNPS2_setup_game_start(Actor* actor, Game_play* play) {
    Npc_P_Sel2* h = h2(actor);
    // No scene change while the start's card write runs or is still owed.
    if (aNPS2_card_working(actor)) return 0;
    Door_data door;
    // Built before the change is requested, and again on each attempt until `goto_other_scene`
    // accepts with 1. The steps below run only then.
    aNPS2_make_door_data(&door, h->talk_action - aNPS2_START_HOME, actor);
    if (goto_other_scene(play, &door, 1) != 1) return 0;
    mBGMPsComp_make_ps_wipe(kStartWipeMusic);
    if (h->talk_action == aNPS2_START_ARRIVE || h->talk_action == aNPS2_START_VISITOR) common_data.submenu_first = 1;
    common_data.map_owned = aNPS2_map_usable(h->talk_action);
    return 1;
}
