// The chief's bridge offer (profile 110, npc id 0xD06E): on the day of the
// visit the chief walks by a river and offers to have a bridge built there;
// agreeing books it for the next day in his block, and the offer is over
// for good. Once booked he only tells the day it will stand.
#include "ac_ev_soncho.h"

#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "player_records/m_soncho.h"
#include "services/lb_rtc.h"

#include <cstring>

namespace {

// Runs each talk as a small state machine held in talk_proc. aESC_set_talk_info picks the opening
// message and arms the answer step, aESC_talk_init then notes that this player has heard the
// greeting, and aESC_talk_end_chk polls the armed step until the talk demo ends. The booking goes
// into the saved bridge record, the heard bits and the closing rotation into the event's save
// area, so neither depends on the actor staying alive.
constexpr s32 kSaveId = 34;
constexpr u8 kBooked = mEv_BRIDGE_BOOKED;

EvSoncho_actor* of(Actor* a) { return reinterpret_cast<EvSoncho_actor*>(a); }
Msg_window* win() { return mMsg_Get_base_window_p(); }
mEv_bridge& bridge() { return Save_Get(added_bridge); }
aESC_save* area() { return reinterpret_cast<aESC_save*>(mEv_get_save_area(aESC_EVENT, kSaveId)); }
bool visitor() { return common_data.player_no >= PLAYER_NUM; }

// True once order (4, 9) is 1 and the window has reached its normal continue point. The talk steps
// poll this and then reset the order to 0, so one answer can't also pass for the next.
bool answered() { return mDemo_Get_OrderValue(4, 9) == 1 && mMsg_Check_MainNormalContinue(win()); }

void closing(EvSoncho_actor*) { mMsg_Set_continue_msg_num(win(), aESC_owari_msg()); }

void talk_select(EvSoncho_actor* s, Actor* a) {
    if (!answered()) return;
    mDemo_Set_OrderValue(4, 9, 0);
    // Disarmed first, so booking or closing leaves no step behind; choice 0 in a talk without the
    // time greeting arms the second step again.
    s->talk_proc = aESC_TALK_NONE;
    const s32 choice = mChoice_Get_ChoseNum(mChoice_Get_base_window_p());
    if (choice == 1) {
        aESC_book_bridge(a->block_x, a->block_z);
        mSC_set_free_str_number(0, bridge().build_day);
    } else if (choice == 0) {
        if (s->time_greeting) {
            closing(s);
        } else {
            s->talk_proc = aESC_TALK_SECOND;
        }
    }
}

void talk_second(EvSoncho_actor* s) {
    if (!answered()) return;
    mDemo_Set_OrderValue(4, 9, 0);
    s->talk_proc = aESC_TALK_NONE;
    closing(s);
}

void aESC_set_talk_info(Actor* a) {
    EvSoncho_actor* s = of(a);
    s->talk_proc = aESC_TALK_NONE;
    if (bridge().flags & kBooked) {
        mSC_set_free_str_number(0, bridge().build_day);
        mDemo_Set_msg_num(12100 + static_cast<s32>(3.0f * fqrand()));
        return;
    }
    if (aESC_talked()) {
        mDemo_Set_msg_num(12094);
        s->time_greeting = 0;
    } else {
        mDemo_Set_msg_num(aESC_time_talk(common_data.time.now_time.hour));
        // Kept in the actor because aESC_talk_init sets the heard bit afterwards: by the time of
        // the answer aESC_talked can't tell which opening was used.
        s->time_greeting = 1;
    }
    s->talk_proc = aESC_TALK_SELECT;
}

void aESC_talk_request(Actor* a, Game_play*) { mDemo_Request(mDemo_TYPE_TALK, a, aESC_set_talk_info); }

s32 aESC_talk_init(Actor*, Game_play*) {
    aESC_save* save = area();
    if (save != nullptr && !visitor()) save->talked |= static_cast<u8>(1u << common_data.player_no);
    mDemo_Set_ListenAble();
    return 1;
}

s32 aESC_talk_end_chk(Actor* a, Game_play*) {
    EvSoncho_actor* s = of(a);
    if (s->talk_proc == aESC_TALK_SELECT) {
        talk_select(s, a);
    } else if (s->talk_proc == aESC_TALK_SECOND) {
        talk_second(s);
    }
    return mDemo_Check(mDemo_TYPE_TALK, a) ? 0 : 1;
}

void aESC_actor_move(Actor* a, Game_play* play) { aEVN_actor_move(a, play); }
void aESC_actor_draw(Actor* a, Game_play* play) { aEVN_actor_draw(a, play); }

const Npc_ct_data aESC_ct_data = {aESC_actor_move, aESC_actor_draw, 4, aESC_talk_request,
                                  aESC_talk_init,  aESC_talk_end_chk, 1};

void aESC_actor_ct(Actor* a, Game_play* play) {
    if (!aEVN_actor_ct(a, play, &aESC_ct_data, nullptr)) return;
    EvSoncho_actor* s = of(a);
    s->npc.greeting_timer = -1;
    s->npc.second_anime_kind = 3;
    s->talk_proc = aESC_TALK_NONE;
    s->time_greeting = 0;
    // An area that already exists is kept, with its heard bits and rotation; a new one starts at a
    // random rotation of 0-4.
    if (area() == nullptr) {
        if (auto* save = reinterpret_cast<aESC_save*>(mEv_reserve_save_area(aESC_EVENT, kSaveId))) {
            std::memset(save, 0, sizeof(aESC_save));
            save->rotation = static_cast<u8>(static_cast<s32>(5.0f * fqrand()));
        }
    }
    // This removes a chief created after the booking; the one who took it stays and answers with
    // 12100-12102.
    if (bridge().flags & kBooked) Actor_delete(a);
}
void aESC_actor_dt(Actor* a, Game_play* play) { aEVN_actor_dt(a, play, aESC_EVENT); }
void aESC_actor_save(Actor* a, Game_play* play) { aEVN_actor_save(a, play); }
void aESC_actor_init(Actor* a, Game_play* play) { aEVN_actor_init(a, play); }

}  // namespace

s32 aESC_time_talk(s32 hour) {
    if (hour >= 6 && hour <= 9) return 12083;
    if (hour >= 10 && hour <= 16) return 12084;
    if (hour >= 17 && hour <= 22) return 12085;
    // Hours 23 and 0-5 end up here.
    return 12086;
}

void aESC_book_bridge(s32 block_x, s32 block_z) {
    mEv_bridge& b = bridge();
    // A copy, so the game clock doesn't move. The added day can carry: 31 December gives 1 January
    // of the next year, hence all three date fields are stored.
    lbRTC_time t = common_data.time.now_time;
    lbRTC_Add_DD(&t, 1);
    b.flags = static_cast<u8>(b.flags | kBooked);
    b.build_year = t.year;
    b.build_month = t.month;
    b.build_day = t.day;
    b.block_x = static_cast<u8>(block_x);
    b.block_z = static_cast<u8>(block_z);
}

bool aESC_talked(void) {
    const aESC_save* save = area();
    return !visitor() && save != nullptr && (save->talked >> common_data.player_no & 1) != 0;
}

s32 aESC_owari_msg(void) {
    aESC_save* save = area();
    // Without an area, or with a stored value above 4, the rotation reads as 0. A stored 4 gives
    // 12093, or 12107 with the 0x80 bit set, and wraps to 0 for the next talk.
    const s32 rotation = save != nullptr && save->rotation < 5 ? save->rotation : 0;
    if (save != nullptr) save->rotation = static_cast<u8>((rotation + 1) % 5);
    return rotation + ((Save_Get(event_save).calendar.spot_counter & 0x80) != 0 ? 12103 : 12089);
}

Actor_profile actor_profile_110 = {
    110, ACTOR_PART_NPC, 0, 0, aESC_ID, 3, {}, sizeof(EvSoncho_actor),
    aESC_actor_ct, aESC_actor_dt, aESC_actor_init, none_proc2, aESC_actor_save,
};
