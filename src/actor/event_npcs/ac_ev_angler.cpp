// The fishing tourney's judge (see ac_ev_angler.h). His talk is a chain of
// actions driven by the messages: the entry and a rod, the pocket menu, the
// handed item judged, a tourney fish measured against the record, the prize
// of a new record. Pockets are written when an item changes hands; the
// order values only play the hand-over. Without his saved tourney area (no
// area could be had) he keeps no record: he only says that the tourney is
// closed.
#include "ac_ev_angler.h"
#include "ac_ev_npc.h"
#include "ac_merchant.h"

#include "actor/field_actors/ac_turi.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "player_records/m_fish_record.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "player_records/m_shop.h"

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

using Judge = Ev_Angler_actor;

// Player number 4 is the visitor. He has no bit in the saved record; his entry is a byte in the
// event's common area, while players 0-3 use entry_bits.
constexpr s32 kVisitor = 4;
constexpr u32 kNoRodFlag = 0x100000;

Judge* of(Actor* a) { return reinterpret_cast<Judge*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
Private_info* me() { return common_data.now_private; }

// The tourney's calls go through the stand's clip while it stands; the
// record is the same either way.
s32 msgno(u16 item) {
    const Turi_clip* c = aTRC_clip();
    return c != nullptr && c->get_msgno != nullptr ? c->get_msgno(item) : aTRC_clip_get_msgno(item);
}
void set_topname() {
    const Turi_clip* c = aTRC_clip();
    if (c != nullptr && c->set_topname != nullptr)
        c->set_topname();
    else
        aTRC_clip_set_topname();
}
s32 rndsize(s32 size_class) {
    const Turi_clip* c = aTRC_clip();
    return c != nullptr && c->fish_rndsize != nullptr ? c->fish_rndsize(size_class) : aTRC_clip_fish_rndsize(size_class);
}
void random_topsize() {
    const Turi_clip* c = aTRC_clip();
    if (c != nullptr && c->random_topsize != nullptr)
        c->random_topsize();
    else
        aTRC_clip_random_topsize();
}

u8* get_fish_common_area() { return mEv_get_common_area(aTRC_event_type(), aEANG_VISITOR_AREA_ID); }

// Player 2 sets bit 1 << 2, which is 4, and the other players' bits stay. If the area is missing
// nothing is noted, and aEANG_entry_check goes on answering no.
void entry_on() {
    if (common_data.player_no == kVisitor) {
        if (u8* c = get_fish_common_area(); c != nullptr) c[0] = 1;
        return;
    }
    aTRC_record* r = get_fish_save_area();
    if (r != nullptr && common_data.player_no < 4) r->entry_bits |= static_cast<u8>(1u << common_data.player_no);
}

bool now_top_check() {
    const Personal_id* top = getP_top_of_angler_pID();
    return me() != nullptr && top != nullptr && mPr_CheckCmpPersonalID(&me()->personal_id, top) == 1;
}

// The three ids are consecutive, and act9 relies on that when it adds the fish's offset to a
// message number.
bool tourney_fish(u16 item) { return aMRC_is(item, 3) && item >= 0x2305 && item <= 0x2307; }

// The talk's opening by the same order the first action follows.
enum class Opening { Closed, Entered, NoPocket, Rod, Enter };
// The order of the tests matters: an entered player is recognised before the rod is considered, so
// the rod goes only with the entry itself. The result is worked out twice per talk, for the
// message and again for the action, and both must come before entry_on, after which the answer
// would be Entered.
Opening opening() {
    if (aEANG_time_over_check() || get_fish_save_area() == nullptr) return Opening::Closed;
    if (aEANG_entry_check()) return Opening::Entered;
    if (aEANG_present_check()) return aMRC_free_slot() < 0 ? Opening::NoPocket : Opening::Rod;
    return Opening::Enter;
}

// The ending without a new record; the current record holder gets a message of his own.
void plain_end() {
    set_topname();
    mMsg_Set_continue_msg_num(win(), now_top_check() ? 4382 : 4336);
}

// Actions 1 to 3 form one sequence: the message window is put away, the pocket menu opens and
// closes, then the window comes back and the pick is judged. Each step waits for the one before to
// finish.
void act1_init(Judge*, Game_play*) { mMsg_request_main_disappear_wait_type1(win()); }
void act1(Judge* j, Game_play* play) {
    if (mMsg_Check_main_wait(win())) j->setup_action(j, play, 2);
}
void act2_init(Judge*, Game_play* play) { aMRC_open_pockets(play, 8, true); }
void act2(Judge* j, Game_play* play) {
    if (aMRC_pockets_closed(play)) j->setup_action(j, play, 3);
}
void act3_init(Judge*, Game_play*) {
    mMsg_request_main_appear_wait_type1(win());
    mMsg_Unset_LockContinue(win());
}
// Sorts the picked item. Nothing picked ends the talk, a tourney fish goes on to be measured,
// other fish and other things lead to a question in act5, and a tool is written straight back to
// its slot.
void act3(Judge* j, Game_play* play) {
    if (!mMsg_Check_not_series_main_wait(win())) return;
    j->handed_item = aMRC_picked(play, &j->handed_slot);
    mMsg_Set_ForceNext(win());
    const u16 item = j->handed_item;
    if (item == 0) {
        plain_end();
        j->setup_action(j, play, 0);
        return;
    }
    mDemo_Set_OrderValue(4, 1, 3);
    if (tourney_fish(item)) {
        mMsg_Set_continue_msg_num(win(), msgno(item));
        j->setup_action(j, play, 9);
    } else if (aMRC_is(item, 3)) {
        mMsg_Set_continue_msg_num(win(), msgno(item));
        j->setup_action(j, play, 5);
    } else if (aMRC_is(item, 2)) {
        mMsg_Set_continue_msg_num(win(), 6117);
        aMRC_set_pocket(j->handed_slot, item, 0);
        j->setup_action(j, play, 6);
    } else {
        mMsg_Set_continue_msg_num(win(), aTRC_OTHER_MSG);
        j->setup_action(j, play, 5);
    }
}
// The talk of a player who has already entered. The running message signals through order value
// (4, 9), and each action waits for its own number there: 1 here, 3 in act5, 2 in act8, 4 in act9.
// The value is cleared once taken, so that one signal is not answered twice.
void act4(Judge* j, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) != 1) return;
    mDemo_Set_OrderValue(4, 9, 0);
    if (mChoice_Get_ChoseNum(mChoice_Get_base_window_p()) == 0) {
        j->setup_action(j, play, 8);
    } else {
        j->setup_action(j, play, 0);
        plain_end();
    }
}
void act5(Judge* j, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) != 3) return;
    mDemo_Set_OrderValue(4, 9, 0);
    if (mChoice_Get_ChoseNum(mChoice_Get_base_window_p()) == 0) {
        // On the first choice the item returns to the slot it came from. On the other choice
        // nothing is written back, so the player does not get it again.
        aMRC_set_pocket(j->handed_slot, j->handed_item, 0);
        j->setup_action(j, play, 6);
    } else {
        j->setup_action(j, play, 0);
    }
}
// Only these two messages are held: the lock stays on while the hand-over is still playing and
// comes off when it is idle, so the text cannot run ahead of the item.
void act6(Judge* j, Game_play* play) {
    const s32 shown = mMsg_Get_msg_num(win());
    if (shown != 4340 && shown != 4368) return;
    if (!aMRC_hand_over_idle()) {
        mMsg_Set_LockContinue(win());
        return;
    }
    mMsg_Unset_LockContinue(win());
    j->setup_action(j, play, 0);
}
// Shows the prize. handed_item already holds the prize and no longer the fish, and act9 has put it
// in the pockets, so this step only feeds the hand-over.
void act7(Judge* j, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, j->handed_item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    j->setup_action(j, play, 0);
}
// Reached from act4 when the player wants to show something; it starts the pocket sequence at
// action 1.
void act8(Judge* j, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) != 2) return;
    j->setup_action(j, play, 1);
    mDemo_Set_OrderValue(4, 9, 0);
}
// Runs inside setup_action, so the size is drawn and its text is in free string 2 before act9
// first runs. 0x2305 gets class 0, 0x2306 class 1 and 0x2307 class 2.
void act9_init(Judge* j, Game_play*) {
    const s32 size_class = j->handed_item == 0x2306 ? 1 : j->handed_item == 0x2307 ? 2 : 0;
    const s32 size = rndsize(size_class);
    u8 buf[66];
    std::memset(buf, ' ', sizeof buf);
    const s32 len = mString_Load_NumberStringAddUnitFromRom(buf, size, aTRC_UNIT_STRING);
    mMsg_Set_free_str(win(), 2, buf, len);
    j->measured_size = size;
}
// An even draw between lists 0 and 2.
u16 select_prize() {
    u16 item = 0;
    const s32 list = fqrand() > 0.5f ? 2 : 0;
    mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, list, 8, 0);
    return item;
}
// Compares the measured size with the record once the message signals 4. A tie does not count as a
// new record, as the old size only has to be equal or larger to stand.
void act9(Judge* j, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 9) != 4) return;
    mDemo_Set_OrderValue(4, 9, 0);
    set_topname();
    // Read before the record is rewritten; afterwards the current player would always count as the
    // holder.
    const bool holder = now_top_check();
    const u16 fish = j->handed_item;
    if (get_top_of_angler_size() >= j->measured_size) {
        // For the holder the message follows the fish: 0x2306 gives 4383 + 1 = 4384. Others get
        // the message after the fish's own, and for a new record the one two after it.
        const s32 n = holder ? 4383 + (fish - 0x2305) : msgno(fish) + 1;
        mMsg_Set_continue_msg_num(win(), n);
        j->setup_action(j, play, 0);
        return;
    }
    mMsg_Set_continue_msg_num(win(), holder ? 4386 : msgno(fish) + 2);
    set_top_of_angler_size(j->measured_size);
    if (me() != nullptr) {
        set_top_of_angler_pID(&me()->personal_id);
        mEv_fishRecord_set(&me()->personal_id, j->measured_size);
    }
    j->setup_action(j, play, 7);
    // From here the field means the prize. The fish id was copied to a local above, and the
    // message is already chosen.
    j->handed_item = select_prize();
    aMRC_give(j->handed_item, 0);
    aMRC_set_item_name(0, j->handed_item);
}
// Gives the rod to a new entrant. opening() has checked that a slot is free, since the rod goes
// into the pockets without another test here.
void act10(Judge* j, Game_play* play) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    mDemo_Set_OrderValue(5, 0, aEANG_ROD);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
    aMRC_give(aEANG_ROD, 0);
    j->setup_action(j, play, 0);
}

// Fills the table places without work, so aEANG_setupAction can call an entry without testing for
// null.
void none(Judge*, Game_play*) {}

// Both tables are indexed by the same action number, 0-10. A new action needs an entry in each,
// and the limit in aEANG_setupAction has to follow.
constexpr aEANG_proc kInit[11] = {none, act1_init, act2_init, act3_init, none, none, none, none, none, act9_init, none};
constexpr aEANG_proc kProcess[11] = {none, act1, act2, act3, act4, act5, act6, act7, act8, act9, act10};

void aEANG_set_talk_info(Actor* a) {
    // Indexed by Opening, so the messages must stay in the order of that enum.
    static constexpr s32 kMsg[5] = {aEANG_MSG_CLOSED, aEANG_MSG_ENTERED, aEANG_MSG_NO_POCKET, aEANG_MSG_ROD,
                                    aEANG_MSG_ENTER};
    mDemo_Set_msg_num(kMsg[static_cast<s32>(opening())]);
    // Marks a new talk, so the next aEANG_talk_init chooses an action once.
    of(a)->talk_started = 0;
}
void aEANG_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aEANG_set_talk_info); }
s32 aEANG_talk_init(Actor* a, Game_play* play) {
    Judge* j = of(a);
    // Guards against a second call in the same talk. By then the player is entered, so opening()
    // would answer Entered and action 4 would replace the rod or the entry.
    if (j->talk_started == 0) {
        s32 action = 0;
        switch (opening()) {
            case Opening::Closed: action = 0; break;
            case Opening::Entered: action = 4; break;
            case Opening::Rod:
                entry_on();
                action = 10;
                break;
            case Opening::NoPocket: action = 0; break;
            case Opening::Enter:
                entry_on();
                action = 0;
                break;
        }
        j->setup_action(j, play, action);
        j->talk_started = 1;
    }
    mDemo_Set_ListenAble();
    return 1;
}
// Puts his destination 10 units along z from where he stands, which is why the constructor
// restores his position first.
void set_dst_here(Actor* a) {
    if (const Npc_clip* c = aEVN_clip(); c != nullptr && c->set_dst_pos != nullptr)
        c->set_dst_pos(a, a->world.position.x, a->world.position.z + 10.0f);
}
// Advances the talk by one step per call, before asking whether it is over. While it goes on, the
// animation follows what he holds: a fish gives 41 until anime_no is 34 and then 6, another item
// gives 32, empty hands 6.
s32 aEANG_talk_end_chk(Actor* a, Game_play* play) {
    Judge* j = of(a);
    aEANG_run_talk(j, play);
    if (!mDemo_Check(mDemo_TYPE_TALK, a)) {
        set_dst_here(a);
        return 1;
    }
    const HandOverItem_clip* h = aMRC_hand_over();
    s16 anime = 6;
    if (h != nullptr && h->holder == a) {
        if (aMRC_is(h->item, 3))
            anime = j->npc.anime_no == 34 ? 6 : 41;
        else
            anime = 32;
    }
    j->npc.talk_anime = anime;
    return 0;
}

void aEANG_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aEANG_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }
const Npc_ct_data aEANG_ct_data = {aEANG_actor_move, aEANG_actor_draw, 2, aEANG_talk_request,
                                   aEANG_talk_init,  aEANG_talk_end_chk, 1};

void fish_save_area_ct(Actor* a) {
    const s32 type = aTRC_event_type();
    if (mEv_get_common_area(type, aEANG_VISITOR_AREA_ID) == nullptr) {
        // The visitor's byte is cleared only when the area is newly reserved, so his entry
        // survives the judge being removed and created again.
        if (u8* c = mEv_reserve_common_area(type, aEANG_VISITOR_AREA_ID); c != nullptr) c[0] = 0;
    }
    // An existing record gives him back the place he had when last destroyed. A fresh one has no
    // place yet; it starts with size 0, and he stays where he was created.
    if (const aTRC_record* r = get_fish_save_area(); r != nullptr) {
        a->world.position.x = r->judge_x;
        a->world.position.z = r->judge_z;
    } else if (auto* fresh = reinterpret_cast<aTRC_record*>(mEv_reserve_save_area(type, aTRC_RECORD_ID));
               fresh != nullptr) {
        fresh->top_size = 0;
    }
    // Called last, when the record exists if one could be had.
    random_topsize();
}

void aEANG_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aEANG_ct_data, nullptr)) return;
    Judge* j = of(a);
    j->setup_action = aEANG_setupAction;
    fish_save_area_ct(a);
    set_dst_here(a);
    a->col_status.weight = MASSTYPE_HEAVY;
}
void aEANG_actor_dt(Actor* a, Game_play* play) {
    aEVN_actor_dt(a, play, -1);
    mEv_actor_dying_message(aTRC_event_type(), a);
    if (aTRC_record* r = get_fish_save_area(); r != nullptr) {
        // The place is kept in whole units: 1234.7 is stored as 1234.
        r->judge_x = static_cast<s16>(a->world.position.x);
        r->judge_z = static_cast<s16>(a->world.position.z);
    }
}
void aEANG_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aEANG_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

s32 aEANG_time_over_check(void) {
    const s32 hour = common_data.time.now_time.hour;
    // Hours 6 to 17 are open, so 17:59 still counts and 18:00 does not.
    return hour < 6 || hour > 17 ? 1 : 0;
}

// A rod is due only if the flag is clear and neither kind of rod is in the pockets or in the hand.
// Without a current player the answer is 0.
s32 aEANG_present_check(void) {
    const Private_info* p = me();
    if (p == nullptr) return 0;
    if (p->state_flags & kNoRodFlag) return 0;
    if (mPr_GetPossessionItemIdxWithCond(p, aEANG_ROD, 0) >= 0) return 0;
    if (mPr_GetPossessionItemIdxWithCond(p, aEANG_GOLD_ROD, 0) >= 0) return 0;
    if (p->equip == aEANG_ROD || p->equip == aEANG_GOLD_ROD) return 0;
    return 1;
}

bool aEANG_entry_check(void) {
    if (common_data.player_no == kVisitor) {
        const u8* c = get_fish_common_area();
        return c != nullptr && c[0] == 1;
    }
    const aTRC_record* r = get_fish_save_area();
    // The shift binds tighter than the mask: with entry_bits 5, player 2 reads 5 >> 2 & 1 = 1 and
    // player 1 reads 0. The test of player_no comes first and keeps the shift within 0-3.
    return r != nullptr && common_data.player_no < 4 && (r->entry_bits >> common_data.player_no & 1) != 0;
}

void aEANG_run_talk(Ev_Angler_actor* j, Game_play* play) {
    if (j->talk_process != nullptr) j->talk_process(j, play);
}

// The init step runs at once, the process step from the next aEANG_run_talk. An action that
// switches in the middle of its step therefore still finishes its remaining lines. A number out of
// range becomes 0, which does nothing.
void aEANG_setupAction(Ev_Angler_actor* j, Game_play* play, s32 action) {
    if (action < 0 || action > 10) action = 0;
    j->action = action;
    j->talk_process = kProcess[action];
    kInit[action](j, play);
}

Actor_profile actor_profile_8 = {
    aEANG_PROFILE, ACTOR_PART_NPC, 0, 0, aEANG_NPC_ID, 3, {}, sizeof(Ev_Angler_actor),
    aEANG_actor_ct, aEANG_actor_dt, aEANG_actor_init, none_proc2, aEANG_actor_save,
};
// A second name for the same object, not a copy; the alias attribute needs its target defined in
// this same source file.
extern Actor_profile Ev_Angler_Profile __attribute__((alias("actor_profile_8")));
