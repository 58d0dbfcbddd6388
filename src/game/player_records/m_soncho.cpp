// The village chief's events, trophies and the radio exercise's cards.
#include "m_soncho.h"

#include "m_pockets.h"
#include "m_private.h"
#include "m_shop.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"

#include <cstring>
#include <initializer_list>
#include "player_records/m_private_types.h"

// Finds which of the chief's events is running, names it, and records and hands out its trophy,
// and also runs the conversation around the exercise cards. A talk begins in
// mSC_Radio_Set_Talk_Proc, which picks the opening message and sets talk_step; mSC_Radio_Talk_Proc
// then runs the handler for that step on each call until an empty step is reached. The handlers
// share msg_idx, item and the demo order values, while the player's radio bytes carry the card's
// progress from day to day.
s32 mCD_calendar_event_check(s32 year, s32 month, s32 day, s32 player, s32 event);

namespace {

// Maps the chief's event index to the event code that the mEv functions take. The index also
// serves as trophy number and as position in soncho_item_table.
const s32 event_table[mSC_EVENT_NUM] = {1,  94, 88, 83, 91, 87,  104, 20,  11,  85,  86, 89,  90, 81,
                                        98, 92, 37, 43, 100, 101, 41, 99, 102, 105, 95, 106, 64, 56};
// The zeros at 0, 4, 13 and 25 are not handed out: mSC_trophy_item works out those items itself.
const u16 soncho_item_table[mSC_EVENT_NUM] = {
    0,      0x30C0, 0x30C4, 0x32C0, 0,      0x3084, 0x3088, 0x30BC, 0x32E8, 0x30B8, 0x30C8, 0x30E0, 0x33B4, 0,
    0x3000, 0x3230, 0x3278, 0x30DC, 0x3124, 0x306C, 0x32EC, 0x308C, 0x3250, 0x30D0, 0x30A0, 0,      0x33FC, 0x33F4};
// Reorders name indices into string order: name 1 is string 1784 + 14 = 1798.
const u8 chg_string_idx[29] = {0,  14, 8,  3,  11, 7,  24, 4,  2,  5,  6,  9,  10, 1, 18,
                               12, 13, 17, 20, 21, 16, 19, 22, 25, 15, 26, 27, 23, 28};

constexpr s32 STATUS_RUNNING = 16;
constexpr s32 STATUS_LEAVING = 4;

Private_info* me() { return common_data.now_private; }
const lbRTC_time& now() { return common_data.time.now_time; }
Msg_window* win() { return mMsg_Get_base_window_p(); }

bool has_free_pocket() { return me() != nullptr && mPr_GetPossessionItemIdx(me(), 0) != -1; }

bool with_calendar(const mSC_talk_npc* npc) {
    return mCD_calendar_event_check(now().year, now().month, now().day, -1, npc->event_no) != 0;
}

void set_number(s32 slot, u32 n) { mSC_set_free_str_number(slot, n); }

void set_free_item_name(s32 slot, u16 item) {
    u8 name[10];
    mIN_copy_name_str(name, item);
    mMsg_Set_free_str_art(win(), slot, name, mMsg_Get_Length_String(name, sizeof name), mIN_get_item_article(item));
}

HandOverItem_clip* hand_over() { return static_cast<HandOverItem_clip*>(CLIP(CLIP_HAND_OVER_ITEM)); }
// The item actor lives all scene long; no holder is what says no item is in hand.
bool hand_over_empty() { return hand_over() == nullptr || hand_over()->holder == nullptr; }

void next(mSC_talk_npc* npc) {
    // msg_idx holds the offset of the message to come and moves on afterwards: 3 queues 13349 and
    // leaves 4.
    mMsg_Set_continue_msg_num(win(), 13346 + npc->msg_idx);
    npc->msg_idx++;
}

u8 radio_count() { return me() != nullptr ? me()->radio[4] : 0; }

}  // namespace

s32 mSC_get_soncho_event(void) {
    // Index 22 is passed over here and tested after the loop, so it is answered only when no other
    // event in the table is running.
    for (s32 i = 0; i < mSC_EVENT_NUM; i++)
        if (i != 22 && mEv_check_status(event_table[i], STATUS_RUNNING)) return i;
    if (mEv_check_status(102, STATUS_RUNNING)) return 22;
    if (mEv_check_status(4, STATUS_RUNNING)) return mSC_EVENT_LIGHTHOUSE_A;
    if (mEv_check_status(5, STATUS_RUNNING)) return mSC_EVENT_LIGHTHOUSE_B;
    if (mEv_check_status(35, STATUS_RUNNING)) return mSC_EVENT_RADIO;
    return -1;
}

// The first running code wins, in the order 15, 12, 14; 3 means none of them runs.
s32 mSC_get_soncho_field_event(void) {
    if (mEv_check_status(15, STATUS_RUNNING)) return 0;
    if (mEv_check_status(12, STATUS_RUNNING)) return 1;
    if (mEv_check_status(14, STATUS_RUNNING)) return 2;
    return 3;
}

void mSC_delete_soncho(Actor* actor, Game* game) {
    const s32 ev = mSC_get_soncho_event();
    // These two events are tracked by the field event codes, so the actor is reported under the
    // first of those codes that is in the leaving state.
    if (ev == 8 || ev == 20) {
        for (s32 code : {12, 15, 14}) {
            if (mEv_check_status(code, STATUS_LEAVING)) {
                mEv_actor_dying_message(code, actor);
                return;
            }
        }
        return;
    }
    if (ev == 0) {
        Game_play* play = reinterpret_cast<Game_play*>(game);
        if (play == nullptr) return;
        // Event 0 sends no dying message; its actor is looked up by name and deleted directly.
        Actor* a = Actor_info_name_search(&play->actor_info, 132, 4);
        if (a != nullptr) Actor_delete(a);
        return;
    }
    if (ev >= 1 && ev < mSC_EVENT_NUM) {
        mEv_actor_dying_message(event_table[ev], actor);
    } else if (ev == mSC_EVENT_LIGHTHOUSE_A) {
        mEv_actor_dying_message(4, actor);
    } else if (ev == mSC_EVENT_LIGHTHOUSE_B) {
        mEv_actor_dying_message(5, actor);
    }
}

void mSC_item_string_set(u16 item, s32 slot) {
    u8 name[10];
    mIN_copy_name_str(name, item);
    mMsg_Set_item_str_art(win(), slot, name, mMsg_Get_Length_String(name, sizeof name), mIN_get_item_article(item));
}

void mSC_get_event_name_str(u8* buf, s32 size, s32 name_idx) {
    if (buf == nullptr || name_idx < 0 || name_idx > 28) return;
    mString_Load_StringFromRom(buf, size, 1784 + chg_string_idx[name_idx]);
}

void mSC_event_name_set(s32 event_idx) {
    if (event_idx < 0 || event_idx >= mSC_EVENT_NUM) return;
    u8 buf[66];
    std::memset(buf, ' ', sizeof buf);
    s32 at = 0;
    // Event 4 carries the town's name in front. The padding spaces are cut off so that the event
    // name follows directly, and the name loader gets only the room that remains.
    if (event_idx == 4) {
        const u8* land = Save_Get(land_name);
        s32 n = LAND_NAME_LEN;
        while (n > 0 && land[n - 1] == ' ') n--;
        std::memcpy(buf, land, static_cast<size_t>(n));
        at = n;
    }
    mSC_get_event_name_str(buf + at, static_cast<s32>(sizeof buf) - at, event_idx);
    mMsg_Set_item_str(win(), 1, buf, mMsg_Get_Length_String(buf, sizeof buf));
}

void mSC_set_free_str_number(s32 slot, u32 n) {
    u8 buf[3];
    // One to three digits: 7 takes 1, 42 takes 2 and 100 takes 3. The buffer holds three, so n
    // must stay below 1000.
    const s32 digits = n < 10 ? 1 : n >= 100 ? 3 : 2;
    mFont_UnintToString(buf, digits, n, digits, 1, 0, 0);
    mMsg_Set_free_str(win(), slot, buf, digits);
}

s32 mSC_trophy_get(s32 trophy) {
    if (me() == nullptr || trophy < 0 || trophy >= mSC_TROPHY_NUM) return 0;
    // Trophies 0 to 27 are bits of the first word, and from 28 on they are bits of the second:
    // trophy 32 is bit 4 of trophy2. mSC_trophy_set must split at the same number.
    if (trophy < 28) return (me()->trophy >> trophy) & 1;
    return (me()->trophy2 >> (trophy - 28)) & 1;
}

void mSC_trophy_set(s32 trophy) {
    if (me() == nullptr || trophy < 0 || trophy >= mSC_TROPHY_NUM) return;
    if (trophy < 28)
        me()->trophy |= 1u << trophy;
    else
        me()->trophy2 |= 1u << (trophy - 28);
}

// Some events draw at random, so two calls may differ; a caller must keep the answer it got. An
// index out of range gives 0x2800.
u16 mSC_trophy_item(s32 event_idx) {
    if (event_idx < 0 || event_idx >= mSC_EVENT_NUM) return 0x2800;
    switch (event_idx) {
    case 0: return static_cast<u16>(0x2B00 + static_cast<s32>(fqrand() * 16.0f));
    case 4: return mSP_GetRandomStationToyItemNo();
    // Picks one of nine furniture pieces in a row, indices 1262 to 1270.
    case 13: return mNT_ftr_idx_to_ftr_item_no(1262 + static_cast<s32>(fqrand() * 9.0f), 0);
    case 25: return me() != nullptr && me()->sex == 1 ? 0x30E4 : 0x30D4;
    default: return soncho_item_table[event_idx];
    }
}

s32 mSC_check_ArbeitPlayer(void) { return mSC_trophy_get(32); }

// ---- the radio exercise ----

s32 mSC_Radio_many_taisou_card(void) {
    if (me() == nullptr) return 0;
    s32 n = 0;
    for (u16 card = mSC_CARD_FIRST; card <= mSC_CARD_LAST; card++) n += mPr_GetPossessionItemSumWithCond(me(), card, 0);
    return n;
}

// Searches by card number, not by pocket order. The first card is also the answer when none is
// held, so check the count before trusting it.
u16 mSC_Radio_have_taisou_card(void) {
    if (me() == nullptr) return mSC_CARD_FIRST;
    for (u16 card = mSC_CARD_FIRST; card <= mSC_CARD_LAST; card++)
        if (mPr_GetPossessionItemIdxWithCond(me(), card, 0) != -1) return card;
    return mSC_CARD_FIRST;
}

// Answers 1 when the card was stamped today, 2 when it was stamped earlier this year, and 0 for
// another year or a stamp dated after today.
s32 mSC_Radio_time_check(void) {
    if (me() == nullptr) return 0;
    const u8* r = me()->radio;
    const u16 year = static_cast<u16>(r[0] | r[1] << 8);
    if (year != now().year) return 0;
    // Month and day are packed so that they compare in calendar order: July 25 is 0x0719 and
    // August 1 is 0x0801.
    const u32 stamp = (u32)r[2] << 8 | r[3];
    const u32 today = (u32)now().month << 8 | now().day;
    if (today == stamp) return 1;
    return today > stamp ? 2 : 0;
}

// August 18 still answers 1, August 19 answers 0.
s32 mSC_Radio_limit_check(void) { return now().month <= 7 || now().day <= 18 ? 1 : 0; }

void mSC_Radio_delete_taisou_card(void) {
    if (me() == nullptr) return;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        const u16 item = me()->pockets[i];
        // The slot must be the one the search finds for this card. Once it is emptied, a duplicate
        // further on becomes the match, so duplicates go too, while cards in another condition
        // stay.
        if (item >= mSC_CARD_FIRST && item <= mSC_CARD_LAST && mPr_GetPossessionItemIdxWithCond(me(), item, 0) == i)
            mPr_SetPossessionItem(me(), i, 0, 0);
    }
}

// Replaces the card in its own slot, so no free pocket is needed. Nothing happens if the card is
// not held.
void mSC_Radio_change_taisou_card(u16 card, u16 item) {
    if (me() == nullptr) return;
    const s32 slot = mPr_GetPossessionItemIdxWithCond(me(), card, 0);
    if (slot != -1) mPr_SetPossessionItem(me(), slot, item, 0);
}

void mSC_Radio_stamp_card(s32 count) {
    if (me() == nullptr) return;
    u8* r = me()->radio;
    // The year goes low byte first, as mSC_Radio_time_check reads it. Byte 4 is the count that
    // radio_count returns.
    r[0] = static_cast<u8>(now().year);
    r[1] = static_cast<u8>(now().year >> 8);
    r[2] = now().month;
    r[3] = now().day;
    r[4] = static_cast<u8>(count);
    r[5] = 0;
}

// Ten messages belong to one event: event 3 with k 5 is 12928 + 30 + 5 = 12963.
s32 mSC_Radio_msg(const mSC_talk_npc* npc, s32 k) { return 12928 + 10 * npc->event_no + k; }

namespace {

// Hands item over into the first free pocket and stamps the card count.
void give_new(mSC_talk_npc* npc, u16 item, s32 count) {
    npc->item = item;
    // Callers test has_free_pocket first, and the stamp below is made without looking at whether
    // the item found room.
    mPr_SetFreePossessionItem(me(), item, 0);
    mSC_Radio_stamp_card(count);
}

// Chooses a case from the cards held, the last stamp date and the stored count, changes pockets
// and stamp at once, and returns the opening message. The later steps mostly play out messages and
// the handing over.
s32 radio_first_talk(mSC_talk_npc* npc) {
    // Step 9 does nothing, so the talk ends after one message unless a case below sets another
    // step.
    npc->talk_step = 9;
    if (common_data.player_no == 4 || me() == nullptr) return 13371;
    const s32 t = mSC_Radio_time_check();
    if (t == 1) {
        // Already stamped today: 13363 is followed by one of 13364 to 13366, which step 6 queues
        // through msg_idx.
        npc->msg_idx = static_cast<u8>(18 + static_cast<s32>(fqrand() * 3.0f));
        npc->talk_step = 6;
        return 13363;
    }
    const s32 n = mSC_Radio_many_taisou_card();
    s32 c = radio_count();
    s32 kase;
    if (n == 0) {
        // No card is held. Past the date limit, no new round starts for a finished count of 13 or
        // for a player without a usable stamp this year.
        if (mSC_Radio_limit_check() == 0 && (c == 13 || t == 0))
            kase = 0;
        else if (t == 0)
            kase = 2;
        else
            kase = c == 12 ? 6 : c > 12 ? 2 : 3;
    } else if (n >= 2) {
        kase = 1;
    } else if (t == 2) {
        // The held card's own number gives the progress, not the stored count. The fourth card,
        // offset 3, makes c 4; when c reaches 13 the prize takes the place of a further card.
        c = ((mSC_Radio_have_taisou_card() - mSC_CARD_FIRST) + 1) & 0xFF;
        kase = c <= 12 ? 4 : 5;
    } else {
        // One card without a usable stamp from this year is collected just like surplus cards.
        kase = 1;
    }
    const bool cal = with_calendar(npc);
    switch (kase) {
    case 0:
        npc->msg_idx = static_cast<u8>(22 + static_cast<s32>(fqrand() * 3.0f));
        npc->talk_step = 6;
        return 13367;
    case 1:
        mSC_Radio_delete_taisou_card();
        npc->talk_step = 0;
        return 13372;
    case 2:
        // Offset 2 is the message for full pockets. With room it becomes 3, and steps 2 and 3 play
        // the two messages around the handing over.
        npc->msg_idx = 2;
        if (has_free_pocket()) {
            give_new(npc, mSC_CARD_FIRST, 0);
            npc->msg_idx = 3;
            npc->talk_step = 2;
        } else {
            npc->talk_step = 6;
        }
        return cal ? 13347 : 13346;
    case 3:
        npc->msg_idx = 14;
        // Shows the number of the card about to be given, counted from 1. With a stored count of 3
        // it shows 5, and the new card has offset 4. It is set before the pocket test, so both
        // outcomes can use it.
        set_number(0, static_cast<u32>(c + 2));
        if (has_free_pocket()) {
            c++;
            give_new(npc, static_cast<u16>(mSC_CARD_FIRST + c), c);
            npc->msg_idx = 15;
            npc->talk_step = 2;
        } else {
            npc->talk_step = 6;
        }
        return cal ? 13359 : 13358;
    case 4: {
        const u16 held = mSC_Radio_have_taisou_card();
        npc->msg_idx = 6;
        mSC_Radio_stamp_card(c);
        // The stamp and the new card are already in place here; the inspection in step 1 only
        // shows it.
        mSC_Radio_change_taisou_card(held, static_cast<u16>(mSC_CARD_FIRST + c));
        set_number(0, static_cast<u32>(c + 1));
        npc->talk_step = 1;
        return 13351;
    }
    case 5: {
        const u16 held = mSC_Radio_have_taisou_card();
        npc->msg_idx = 9;
        mSC_Radio_stamp_card(c);
        npc->item = mSC_CARD_PRIZE;
        mSC_Radio_change_taisou_card(held, mSC_CARD_PRIZE);
        set_free_item_name(1, mSC_CARD_PRIZE);
        npc->talk_step = 1;
        return 13354;
    }
    default:  // 6
        // Offset 28 serves full pockets. With room, 27 is used, and step 2 raises it to 28, which
        // talk_newcard recognises.
        npc->msg_idx = 28;
        set_number(0, static_cast<u32>(c + 2));
        if (has_free_pocket()) {
            c++;
            set_free_item_name(1, mSC_CARD_PRIZE);
            give_new(npc, mSC_CARD_PRIZE, c);
            npc->msg_idx = 27;
            npc->talk_step = 2;
        } else {
            npc->talk_step = 6;
        }
        return cal ? 13359 : 13358;
    }
}

}  // namespace

// Outside the exercise, k picks one of the event's ten messages: 9 without a regular player, 5 to
// 8 when the trophy is already owned, 0 or 1 before it is given. Only the last case leads on to
// the giving in steps 4 and 5.
s32 mSC_Radio_Set_Talk_Proc(mSC_talk_npc* npc) {
    if (npc == nullptr) return 0;
    if (npc->event_no == mSC_EVENT_RADIO) return radio_first_talk(npc);
    s32 k;
    if (common_data.player_no == 4 || me() == nullptr) {
        k = 9;
        npc->talk_step = 8;
    } else if (mSC_trophy_get(npc->event_no)) {
        k = with_calendar(npc) ? 6 + static_cast<s32>(fqrand() * 3.0f) : 5;
        npc->talk_step = 7;
    } else {
        k = with_calendar(npc) ? 1 : 0;
        npc->talk_step = 4;
    }
    return mSC_Radio_msg(npc, k);
}

namespace {

Game_play* play_of(Game* game) { return reinterpret_cast<Game_play*>(game); }

void talk_pickup_all(mSC_talk_npc* npc, Game* game) {
    // Order value 4,9 is the progress of this step: 1 starts the handing over and locks the
    // message, 2 waits until no item is in hand, and then the lock is released.
    if (mDemo_Get_OrderValue(4, 9) == 1) {
        mPlib_request_main_give_type1(play_of(game), mSC_CARD_FIRST, 7, 0, 0);
        mDemo_Set_OrderValue(4, 9, 2);
        mMsg_Set_LockContinue(win());
        mDemo_Set_OrderValue(4, 1, 3);
    } else if (mDemo_Get_OrderValue(4, 9) == 2 && hand_over_empty()) {
        mMsg_Unset_LockContinue(win());
        mDemo_Set_OrderValue(4, 9, 0);
        npc->talk_step = 9;
    }
}

// Moves through four stages kept in order value 4,9. Messages and the item in hand wait for one
// another, so the order value, the message lock and request_mode have to change in this order.
void talk_inspection(mSC_talk_npc* npc, Game* game) {
    switch (mDemo_Get_OrderValue(4, 9)) {
    case 1:
        mPlib_request_main_give_type1(play_of(game), mSC_CARD_FIRST, 8, 0, 0);
        mDemo_Set_OrderValue(4, 9, 2);
        next(npc);
        break;
    case 2:
        if (hand_over() != nullptr && hand_over()->request_mode == 2) {
            mDemo_Set_OrderValue(4, 1, 3);
            hand_over()->request_mode = 8;
            mDemo_Set_OrderValue(4, 9, 3);
            mMsg_Unset_LockContinue(win());
            npc->talk_action = 32;
        }
        break;
    case 3: {
        const s32 m = mMsg_Get_msg_num(win());
        // The first inspection message, 13352 for a card or 13355 for the prize, must finish
        // before the talk is locked again to wait for the empty hand.
        if ((m == 13355 || m == 13352) && mMsg_Check_MainNormalContinue(win())) {
            mDemo_Set_OrderValue(4, 9, 4);
            mMsg_Set_LockContinue(win());
        }
        break;
    }
    case 4:
        if (hand_over_empty()) {
            npc->talk_action = -1;
            mDemo_Set_OrderValue(4, 9, 0);
            // The count was stamped when the talk began, so 13 here means the prize was just
            // earned; step 3 then hands it over.
            npc->talk_step = radio_count() <= 12 ? 9 : 3;
            mMsg_Unset_LockContinue(win());
            next(npc);
        }
        break;
    default: break;
    }
}

void talk_next(mSC_talk_npc* npc, Game*) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    next(npc);
    // Used for steps 2 and 6: the first leads to talk_newcard, the second to an empty step.
    npc->talk_step++;
}

void hand_order(u16 item) {
    mDemo_Set_OrderValue(5, 0, item);
    mDemo_Set_OrderValue(5, 1, 7);
    mDemo_Set_OrderValue(5, 2, 0);
}

void talk_newcard(mSC_talk_npc* npc, Game*) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    // The item already lies in the pocket; this only orders the handing over to be shown.
    hand_order(npc->item);
    // Only a prize given for a lost card arrives here with 28, and it joins the closing message
    // 13357 that the ordinary prize also ends on.
    if (npc->msg_idx == 28)
        mMsg_Set_continue_msg_num(win(), 13357);
    else
        next(npc);
    npc->talk_step = 9;
}

void talk_before_give(mSC_talk_npc* npc, Game*) {
    if (!mMsg_Check_MainNormalContinue(win())) return;
    // Tested before talk_give, which marks the trophy as owned whether or not the item found a
    // pocket.
    if (has_free_pocket()) {
        mMsg_Set_continue_msg_num(win(), mSC_Radio_msg(npc, 3));
        npc->talk_step = 5;
    } else {
        mMsg_Set_continue_msg_num(win(), mSC_Radio_msg(npc, 2));
        npc->talk_step = 9;
    }
}

void talk_give(mSC_talk_npc* npc, Game*) {
    if (mDemo_Get_OrderValue(4, 1) != 2) return;
    // Drawn once and kept, so the name shown, the item handed over and the item stored agree even
    // for random trophies.
    const u16 item = mSC_trophy_item(npc->event_no);
    npc->item = item;
    mSC_item_string_set(item, 0);
    hand_order(item);
    if (me() != nullptr) mPr_SetFreePossessionItem(me(), item, 0);
    // From now on a talk about this event takes the branch for an owned trophy.
    mSC_trophy_set(npc->event_no);
    npc->talk_step = 9;
}

// Serves steps 7, 8 and 9, where the talk has nothing left to do.
void talk_none(mSC_talk_npc*, Game*) {}

}  // namespace

void mSC_Radio_Talk_Proc(mSC_talk_npc* npc, Game* game) {
    static void (*const proc[10])(mSC_talk_npc*, Game*) = {talk_pickup_all, talk_inspection, talk_next,
                                                           talk_newcard,    talk_before_give, talk_give,
                                                           talk_next,       talk_none,        talk_none,
                                                           talk_none};
    // The table has ten entries, so a step above 9 must not reach it.
    if (npc == nullptr || npc->talk_step > 9) return;
    proc[npc->talk_step](npc, game);
}

void mSC_change_player_freeze(Actor* player, Game* game) {
    if (player == nullptr) return;
    // In main index 75 the player is left as is, and no wait is requested.
    if (mPlib_get_player_actor_main_index() == 75) return;
    mPlib_request_main_demo_wait_type1(play_of(game), 0, nullptr);
}
