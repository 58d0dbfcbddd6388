// The normal talk's first step: the first-job hints, then a weighted draw of
// one of 20 topics and the topic's decider, which turns it into a message
// number (and prepares the strings, memory, letter or trade the message's
// orders use) or refuses, in which case another table is drawn from.
#include "ac_quest_manager.h"

#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "field/m_island.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player_records/m_pockets.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_talk_info.h"
#include "villagers/m_quest_items.h"
#include "villagers/m_quest_reserve.h"
#include "pc_main.h"

#include <cstring>
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

// The one record of the current conversation, shared by the topic deciders and the orders that run
// later in the message. aQMgr_talk_normal_select_talk resets it, the decider that holds fills in
// its pocket slot, letter or memory, and other code reaches it through aQMgr_get_normal_info. A
// new conversation therefore overwrites the old one's choices.
Normal_info l_normal_info;

enum { STR_LEN = 66 };

Msg_window* window() { return mMsg_Get_base_window_p(); }
Private_info* player() { return common_data.now_private; }
Animal_info* client_record(Quest_manager_actor* m) { return mNpc_NpcAnimalInfo(*m->client); }

s32 base(const s32 (&table)[6], s32 looks) { return table[looks >= 0 && looks < 6 ? looks : 0]; }

// The variant of a topic: talk-select bits lo .. hi-1 of this personality,
// so that a topic's variants take turns.
s32 variant(s32 lo, s32 hi, s32 looks) { return mQst_GetIdxTalkSelect(lo, hi, looks); }

// Each table holds the first message number of one topic for looks 0-5. The deciders add their
// offsets to it, so the layout of a message block is fixed by the arithmetic in its decider.
const s32 l_normal3_normal[6] = {5414, 5786, 5821, 5855, 20874, 3815};
const s32 l_normal3_weather_time[6] = {5014, 7417, 7167, 7215, 10858, 163};
const s32 l_normal3_weather[6] = {8129, 7465, 8300, 8362, 10808, 3884};
const s32 l_normal_relation[6] = {17173, 17198, 17223, 17248, 17273, 17298};
const s32 l_normal_place[6] = {8151, 10906, 19285, 3840, 10066, 19360};
const s32 l_normal_friendship[6] = {2550, 11645, 19135, 732, 5062, 19160};
const s32 l_normal_sex_for_boy[6] = {18145, 8387, 10427, 11502, 18160, 13538};
const s32 l_normal_sex_for_girl[6] = {18175, 8345, 7369, 3779, 18190, 10111};
const s32 l_normal_address_native[6] = {18205, 8500, 19435, 9028, 18220, 19455};
const s32 l_normal_address_foreigner[6] = {18235, 9463, 7489, 10586, 18250, 10682};
const s32 l_game_hint[6] = {4593, 5370, 8197, 8212, 10328, 4011};
const s32 l_trade_free_item[6] = {4613, 5388, 6002, 7304, 10344, 2775};
const s32 l_trade_ftr[6] = {4881, 6201, 6090, 7333, 10441, 2748};
const s32 l_trade_free_item_money[6] = {4939, 7101, 6222, 9071, 10468, 2841};
const s32 l_trade_item[6] = {4860, 7080, 6248, 9104, 10499, 2819};
const s32 l_normal_player_action[6] = {9790, 8093, 19185, 10772, 10389, 19235};
const s32 l_ev_special[6] = {4569, 5346, 6277, 8476, 10042, 3425};
const s32 l_ev_cal[6] = {4494, 6125, 10162, 10246, 9966, 2951};
const s32 l_remove_yes[6] = {4603, 5380, 7381, 7391, 10338, 4005};

// ---- topic deciders -------------------------------------------------------

s32 aQMgr_decide_msg_normal_3_normal(Quest_manager_actor*, s32 looks) {
    return base(l_normal3_normal, looks) + variant(156, 176, looks);
}

s32 weather_kind() {
    // A weather value outside 0-2 is treated as 0, which keeps the message number inside the three
    // weather groups.
    const s32 w = common_data.weather;
    return w >= 0 && w <= 2 ? w : 0;
}

s32 aQMgr_decide_msg_normal_3_weather_time(Quest_manager_actor* m, s32 looks) {
    const s32 hour = common_data.time.now_time.hour;
    // The actor can bring its own division of the day. Without one the common aQMgr_get_time_kind
    // is used.
    const s32 time_kind = m->get_time_kind != nullptr ? m->get_time_kind(hour) : aQMgr_get_time_kind(hour);
    // Four variants for each of three weathers make 12 messages per time kind. For looks 0, time
    // kind 1, weather 2 and variant 3 the number is 5014 + 12 + 8 + 3 = 5037.
    return base(l_normal3_weather_time, looks) + 12 * time_kind + 4 * weather_kind() + variant(176, 180, looks);
}

s32 aQMgr_decide_msg_normal_3_weather(Quest_manager_actor*, s32 looks) {
    const s32 w = weather_kind();
    // For player numbers above 3 the first of the five messages for a weather is skipped: the draw
    // covers four bits and the extra 1 moves it to offsets 1-4. Looks 0, weather 1 and variant 2
    // give 8129 + 1 + 5 + 2 = 8137.
    if (common_data.player_no > 3) return base(l_normal3_weather, looks) + 1 + 5 * w + variant(181, 185, looks);
    return base(l_normal3_weather, looks) + 5 * w + variant(180, 185, looks);
}

void set_animal_name(s32 slot, const Animal_info* a) {
    u8 name[6];
    mNpc_GetNpcWorldNameAnm(name, &a->id);
    mMsg_Set_free_str(window(), slot, name, mMsg_Get_Length_String(name, sizeof(name)));
}

s32 aQMgr_decide_msg_normal_relationship(Quest_manager_actor* m, s32 looks) {
    const Animal_info* a = client_record(m);
    if (a == nullptr) return -1;
    // The villager itself is excluded first. The second entry stays empty until the first pick is
    // known, and the count of 1 keeps it out of the first search.
    Animal_personal_id exclude[2] = {a->id, {}};
    const Animal_info* first = mNpc_GetOtherAnimalPersonalID(exclude, 1);
    if (first == nullptr) return -1;
    // Has to be stored before the second search, or the same villager could be picked twice and be
    // said to have a relation with itself.
    exclude[1] = first->id;
    const Animal_info* second = mNpc_GetOtherAnimalPersonalID(exclude, 2);
    if (second == nullptr) return -1;
    const s32 relation = mNpc_GetRelation(&first->id, &second->id);
    const s32 sex1 = mNpc_GetLooks2Sex(first->id.looks);
    const s32 sex2 = mNpc_GetLooks2Sex(second->id.looks);
    // pair is 0 for a mixed pair, 1 for two villagers of sex 0 and 2 for any other equal pair.
    s32 pair = 0;
    if (sex1 == sex2) pair = sex1 == 0 ? 1 : 2;
    // A mixed pair names its sex-0 villager first.
    if (pair == 0 && sex1 == 1) {
        set_animal_name(14, second);
        set_animal_name(15, first);
    } else {
        set_animal_name(14, first);
        set_animal_name(15, second);
    }
    // Each pair kind has five numbers, one per relation. For looks 0, pair 2 and relation 3 the
    // message is 17173 + 10 + 3 = 17186.
    return base(l_normal_relation, looks) + 5 * pair + relation;
}

s32 aQMgr_decide_msg_normal_place(Quest_manager_actor*, s32 looks) {
    const s32 place = aQMgr_decide_place();
    // Two variants per place. aQMgr_decide_place returns 0-18, so the offsets run from 0 to 37.
    return base(l_normal_place, looks) + 2 * place + variant(185, 187, looks);
}

s32 aQMgr_decide_msg_normal_friendship(Quest_manager_actor* m, s32 looks) {
    // Upper bounds of the levels, inclusive: up to -51 is level 0, up to 29 level 1, up to 79
    // level 2 and the rest level 3. A player with no memory counts as 0 and lands in level 1.
    static const s8 l_friendship_table[4] = {-51, 29, 79, 127};
    const Private_info* p = player();
    Animal_info* a = client_record(m);
    const s32 idx = p != nullptr && a != nullptr ? mNpc_GetAnimalMemoryIdx(&p->personal_id, a->memory, ANIMAL_MEMORY_NUM)
                                                 : -1;
    const s32 f = idx >= 0 ? a->memory[idx].friendship : 0;
    const bool gift_given = idx >= 0 && (a->memory[idx].flags & 0x20) != 0;
    s32 v = variant(187, 189, looks);
    s32 level;
    // Level 4 takes precedence over the bounds: it needs flag 0x20 in the player's memory and that
    // memory to be the best friend's.
    if (idx >= 0 && gift_given && mNpc_GetAnimalMemoryBestFriend(a->memory, ANIMAL_MEMORY_NUM) == idx) {
        level = 4;
    } else {
        level = 3;
        for (s32 i = 0; i < 4; i++) {
            if (f <= l_friendship_table[i]) {
                level = i;
                break;
            }
        }
        // At the top level without flag 0x20 the wording depends on the pockets instead of the
        // turn: v is 0 when there is an empty pocket and 1 when there is none. Friendship 100 with
        // full pockets and looks 0 gives 2550 + 10 + 1 = 2561.
        if (level == 3 && !gift_given) {
            level = 5;
            l_normal_info.free_idx = aQMgr_get_free_possession_idx(0);
            v = l_normal_info.free_idx >= 0 ? 0 : 1;
        }
    }
    return base(l_normal_friendship, looks) + 2 * level + v;
}

s32 aQMgr_decide_msg_normal_sex(Quest_manager_actor*, s32 looks) {
    const Private_info* p = player();
    // The two tables use separate bit ranges, so talks with one kind of player do not advance the
    // turns of the other. With no current player the boy table is used.
    if (p != nullptr && p->sex != 0) return base(l_normal_sex_for_girl, looks) + variant(194, 199, looks);
    return base(l_normal_sex_for_boy, looks) + variant(189, 194, looks);
}

s32 aQMgr_decide_msg_normal_address(Quest_manager_actor*, s32 looks) {
    const Private_info* p = player();
    // Name and id are both handed to the check. A missing player is handled as one from another
    // town.
    if (p != nullptr && mLd_CheckThisLand(p->personal_id.land_name, p->personal_id.land_id)) {
        return base(l_normal_address_native, looks) + variant(199, 204, looks);
    }
    return base(l_normal_address_foreigner, looks) + variant(204, 209, looks);
}

s32 aQMgr_decide_msg_game_hint(Quest_manager_actor*, s32 looks) {
    return base(l_game_hint, looks) + variant(209, 214, looks);
}

// A trade topic holds when its pocket test finds a slot, which the trade
// then uses.
s32 aQMgr_decide_msg_check_possession(s32 (*test)(u16), const s32 (&table)[6], s32 lo, s32 hi, s32 looks,
                                      s32* slot, u16 excluded) {
    const s32 idx = test(excluded);
    // On refusal the slot keeps its former value and no variant is drawn, so a topic that cannot
    // be held does not use up one of its turns.
    if (idx == -1) return -1;
    *slot = idx;
    return base(table, looks) + variant(lo, hi, looks);
}

s32 aQMgr_decide_msg_trade_free_item(Quest_manager_actor* m, s32 looks) {
    return aQMgr_decide_msg_check_possession(aQMgr_get_free_possession_idx, l_trade_free_item, 214, 219, looks,
                                             &l_normal_info.free_idx, m->trade_item);
}

s32 aQMgr_decide_msg_trade_ftr(Quest_manager_actor* m, s32 looks) {
    // The item in m->trade_item is passed as the excluded one, so the search does not offer it
    // again as the furniture to trade.
    return aQMgr_decide_msg_check_possession(aQMgr_get_possession_ftr_cpt_wl, l_trade_ftr, 219, 224, looks,
                                             &l_normal_info.give_idx, m->trade_item);
}

s32 aQMgr_decide_msg_trade_free_item_money(Quest_manager_actor* m, s32 looks) {
    return aQMgr_decide_msg_check_possession(aQMgr_get_free_possession_idx_check_money, l_trade_free_item_money, 224,
                                             229, looks, &l_normal_info.free_idx, m->trade_item);
}

s32 aQMgr_decide_msg_trade_item(Quest_manager_actor*, s32 looks) {
    static const s32 mode_table[2] = {1, 2};
    const Private_info* p = player();
    if (p == nullptr) return -1;
    // One search per item range, both with condition 0. A negative result means that the player
    // carries nothing suitable from that range.
    const s32 slots[2] = {mPr_GetPossessionItemIdxKindWithCond(p, 0x2D00, 0x2D30, 0),
                          mPr_GetPossessionItemIdxKindWithCond(p, 0x2300, 0x2330, 0)};
    s32 c;
    if (slots[0] < 0 && slots[1] < 0) return -1;
    if (slots[0] >= 0 && slots[1] >= 0) {
        // When both ranges have an item each gets an even chance. Otherwise c is simply the range
        // that has one.
        c = static_cast<s32>(fqrand() * 2.0f);
    } else {
        c = slots[0] >= 0 ? 0 : 1;
    }
    l_normal_info.give_idx = slots[c];
    // Replaces the default 3 set by aQMgr_init_normal_info, and has to agree with c, which also
    // picks the wording: 4860 + 2 + 1 = 4863 for looks 0, the second range and variant 1.
    l_normal_info.item_flags = mode_table[c];
    return base(l_trade_item, looks) + 2 * c + variant(229, 231, looks);
}

s32 aQMgr_decide_msg_player_act(Quest_manager_actor* m, s32 looks) {
    const s32 n = mISL_GetNowPlayerActionNum_land();
    if (n <= 0) return -1;
    s32 k = mQst_GetRandom(n);
    for (s32 bit = 0; bit < 28; bit++) {
        if (!mISL_CheckNowPlayerAction(1u << bit)) continue;
        // k drops once per recorded action, so it reaches 0 at the drawn one. With actions 3 and 7
        // recorded and k = 1, bit 3 is passed over and bit 7 is used.
        if (k-- != 0) continue;
        // Unset as soon as it is drawn, so that the next villager does not comment on it too. The
        // bit number then goes to this villager's memory of the player, in the same 0-27 numbering
        // that aQMgr_decide_msg_other_act draws from.
        mISL_UnsetNowPlayerAction(1u << bit);
        Animal_info* a = client_record(m);
        const Private_info* p = player();
        if (a != nullptr && p != nullptr) mNpc_SetActionTalk(a->memory, &p->personal_id, bit);
        return base(l_normal_player_action, looks) + bit;
    }
    return -1;
}

// The special event's record: start time, kind at +8, end time at +20 and
// five goods at +28.
lbRTC_time special_end(const mEv_special_event& e) {
    lbRTC_time t;
    // data starts at +12 of the record, after the start time and the kind, so data + 8 is +20. The
    // copy is needed because data is raw bytes, which may not be aligned for the time type.
    std::memcpy(&t, e.data + 8, sizeof(t));
    return t;
}

u16 special_goods(const mEv_special_event& e, s32 i) {
    u16 g;
    // The goods follow the end time as 16-bit numbers. i must be 0-4: item 0 lies at +28 and item
    // 4 at +36.
    std::memcpy(&g, e.data + 16 + 2 * i, sizeof(g));
    return g;
}

s32 goods_string(u16 item) {
    // The top hex digit is the kind and the next one the category, so an item 0x26xx has kind 2
    // and category 6 and gives string 1374. -1 means that there is no wording for this item and
    // the caller should look at the next one.
    const s32 kind = item >> 12;
    const s32 category = (item >> 8) & 0xF;
    if (kind == 1 || kind == 3) return 1373;
    if (kind != 2) return -1;
    switch (category) {
        case 6: return 1374;
        case 7: return 1375;
        case 4: return 1376;
        default: return -1;
    }
}

s32 aQMgr_decide_msg_special_ev(Quest_manager_actor*, s32 looks) {
    const mEv_special_event& e = Save_Get(event_save).special_event;
    if (e.kind == -1) return -1;
    const lbRTC_time& now = common_data.time.now_time;
    // An event still to come is announced whatever its kind. Once it has begun, kind 0 can be
    // mentioned until its end time, the others just on the day they start.
    if (lbRTC_IsOverTime(&e.start, &now) == 1) {
        const bool start_day =
            lbRTC_IsEqualDate(now.year, now.month, now.day, e.start.year, e.start.month, e.start.day) == 0;
        if (e.kind != 0 && !start_day) return -1;
        const lbRTC_time end = special_end(e);
        if (e.kind == 0 && lbRTC_IsOverTime(&end, &now) == 1) return -1;
    }
    // Three variants per kind. The mask drops the top three bits, so they cannot push the message
    // number out of the block.
    const s32 msg = base(l_ev_special, looks) + 3 * (e.kind & 0x1FFFFFFF) + variant(231, 234, looks);
    if (e.kind == 0) {
        s32 str = -1;
        // Stops at the first item that has a wording. If none of the five has one the topic is
        // refused, since the message would name no goods.
        for (s32 i = 0; i < 5 && str < 0; i++) str = goods_string(special_goods(e, i));
        if (str < 0) return -1;
        u8 buf[STR_LEN];
        mString_Load_StringFromRom(buf, STR_LEN, str);
        mMsg_Set_free_str(window(), 11, buf, mMsg_Get_Length_String(buf, STR_LEN));
    }
    // Slots 12 and 13 already hold names from aQMgr_normal_set_free_str. The deciders run after
    // it, so the date replaces them for this message.
    aQMgr_set_number_free_str_add_gatu(e.start.month, 12);
    aQMgr_set_number_free_str_add_nichi(e.start.day, 13);
    return msg;
}

s32 aQMgr_decide_msg_calendar_ev(Quest_manager_actor*, s32 looks) {
    const s32 r = mEv_get_rumor();
    if (r == 0) return -1;
    // The mask strips the high bits of the rumor number and leaves its index: 0x60000005 becomes
    // 5, so looks 0 gives 4494 + 10 plus a variant of 0 or 1.
    const s32 msg = base(l_ev_cal, looks) + 2 * (r & 0x1FFFFFFF) + variant(234, 236, looks);
    const u32 rumor = static_cast<u32>(r);
    // These two rumors hold just in a certain part of the year, and outside it the topic is
    // refused so that another can be drawn.
    if (rumor == 0x60000005 && common_data.time.term_idx != 4) return -1;
    if (rumor == 0x60000001 && common_data.time.season != 3) return -1;
    if (rumor == 0x60000009 || rumor == 0x6000000A || rumor == 0x60000015 || rumor == 0x60000016) {
        aQMgr_set_number_free_str_add_nichi(mEv_get_next_weekday(0), 14);
    }
    if (rumor == 0x6000000D) aQMgr_set_number_free_str_add_nichi(mEv_get_next_weekday(6), 15);
    aQMgr_set_calendar_free_str_harvestmoon(16, 17);
    aQMgr_set_calendar_free_str(lbRk_ToSeiyouReki, 18, 19, 9, 13);
    return msg;
}

s32 aQMgr_decide_msg_remove(Quest_manager_actor* m, s32 looks) {
    // Refuses unless this villager is the one marked to leave.
    if (mLd_PlayerManKindCheck() || !aQMgr_check_client_remove(m)) return -1;
    return base(l_remove_yes, looks) + variant(236, 239, looks);
}

// Item 0 is an empty pocket and the lowest such slot wins. Full pockets and a missing player both
// give -1, which the callers treat as no room.
s32 first_empty_pocket() {
    const Private_info* p = player();
    if (p == nullptr) return -1;
    for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
        if (p->pockets[i] == 0) return i;
    }
    return -1;
}

// The field places the villager can speak of, tested in this order.
enum { BLOCK_ANY = 0, BLOCK_ALL = 1, BLOCK_POND = 2, BLOCK_NEVER_TESTED = 3 };
// test says how the block is examined: any bit of kind, all bits of kind, or a search for a pond
// that does not look at kind.
struct Place {
    u8 test;
    u32 kind;
};
// The order matters twice: the first entry that matches wins, and its position plus 1 is the place
// number that selects the message.
const Place l_aqmgr_block_kind[17] = {
    {BLOCK_ANY, 16},      {BLOCK_ANY, 2},      {BLOCK_ANY, 32},    {BLOCK_ANY, 0x10000}, {BLOCK_ANY, 1},
    {BLOCK_ANY, 0x20000}, {BLOCK_ANY, 8},      {BLOCK_ANY, 0x80000}, {BLOCK_ANY, 0x8000}, {BLOCK_ALL, 4},
    {BLOCK_ANY, 0x880},   {BLOCK_ANY, 0x4000}, {BLOCK_ALL, 512},   {BLOCK_POND, 0x400800}, {BLOCK_ANY, 0},
    {BLOCK_ANY, 64},      {BLOCK_ANY, 128},
};

}  // namespace

// ---- the conversation record ------------------------------------------------

Normal_info* aQMgr_get_normal_info(void) { return &l_normal_info; }

void aQMgr_init_normal_info(void) {
    l_normal_info.memory = nullptr;
    l_normal_info.mail = nullptr;
    l_normal_info.pay = 0;
    // -1 marks a slot not chosen yet. 0 would not do, since it is the first pocket.
    l_normal_info.give_idx = -1;
    l_normal_info.free_idx = -1;
    std::memset(l_normal_info.items, 0, sizeof(l_normal_info.items));
    std::memset(l_normal_info.keep_items, 0, sizeof(l_normal_info.keep_items));
    l_normal_info.item_flags = 3;
    l_normal_info.refused = 0;
}

// ---- pocket tests -------------------------------------------------------------

s32 aQMgr_get_free_possession_idx(u16) { return first_empty_pocket(); }

s32 aQMgr_get_free_possession_idx_check_money(u16) {
    const Private_info* p = player();
    // The trade needs at least 3000 in hand as well as a free pocket: 2999 refuses, 3000 goes on
    // to the search.
    if (p == nullptr || p->money <= 2999) return -1;
    return first_empty_pocket();
}

s32 aQMgr_get_possession_ftr_cpt_wl(u16 excluded) {
    const Private_info* p = player();
    if (p == nullptr) return -1;
    // Furniture of kind 1, then kind 3, then a carpet, then a wallpaper.
    for (s32 pass = 0; pass < 4; pass++) {
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) {
            const u16 item = p->pockets[i];
            // Skips items whose low condition bits are set, and the excluded item.
            if ((p->pocket_cond[i] & 0xF) != 0 || item == excluded) continue;
            const s32 kind = item >> 12;
            const s32 category = (item >> 8) & 0xF;
            const bool hit = (pass == 0 && kind == 1) || (pass == 1 && kind == 3) ||
                             (pass == 2 && kind == 2 && category == 6) || (pass == 3 && kind == 2 && category == 7);
            if (hit) return i;
        }
    }
    return -1;
}

s32 aQMgr_decide_place(void) {
    // Field ids 0x4000-0x4FFF have a place number of their own, 0, and skip the block tests.
    if ((mFI_GetFieldId() & 0xF000) == 0x4000) return 0;
    s32 bx = 0;
    s32 bz = 0;
    mQst_GetPlayerBlockNum(&bx, &bz);
    for (s32 i = 0; i < 17; i++) {
        const Place& pl = l_aqmgr_block_kind[i];
        bool hit = false;
        switch (pl.test) {
            case BLOCK_ANY: hit = mFI_CheckBlockKind_OR(bx, bz, pl.kind) != 0; break;
            case BLOCK_ALL: hit = mFI_CheckBlockKind(bx, bz, pl.kind) != 0; break;
            default: {
                s32 ux = 0;
                s32 uz = 0;
                // The pond is looked for in the block itself. Just the success matters here, the
                // position found is dropped.
                hit = mRF_SearchPond(&ux, &uz, bx, bz) != 0;
                break;
            }
        }
        if (hit) return i + 1;
    }
    // No entry matched, so the general number after the 17 places is used.
    return 18;
}

s32 aQMgr_check_client_remove(Quest_manager_actor* m) {
    const Animal_info* a = client_record(m);
    const u8 remove = Save_Get(remove_animal_no);
    // 255 in the save means that no villager is marked to leave.
    if (a == nullptr || remove == 255) return 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        // The mark is an index into the saved villagers, so the client's own index is found by
        // identity first and then compared. A client who is not in the list gives 0.
        if (mNpc_CheckCmpAnimalPersonalID(&Save_Get(animals)[i].id, &a->id)) return i == remove ? 1 : 0;
    }
    return 0;
}

// ---- the topic draw ---------------------------------------------------------------

// Weights by topic 0-19; slots 20-22 hold no topic. Each table sums to 100.
const u8 l_aqmgr_prob_table_1st[aQMgr_TOPIC_SLOTS] = {8, 5, 5, 5, 5, 5, 5, 5, 4, 6, 6, 6,
                                                      5, 4, 4, 5, 5, 4, 4, 4, 0, 0, 0};
// Gives no weight to topics 13-19, so it draws small talk or a trade after one of the later topics
// was refused.
const u8 l_aqmgr_prob_table_a[aQMgr_TOPIC_SLOTS] = {8, 6, 6, 10, 7, 7, 7, 6, 3, 10, 10, 10,
                                                    10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Gives no weight to the trades, topics 9-12, and most of it to topics 13-19. A player whose
// pockets do not suit one trade is not offered another right away.
const u8 l_aqmgr_prob_table_b[aQMgr_TOPIC_SLOTS] = {2, 2, 2, 2, 2, 2, 2, 2, 4, 0, 0, 0,
                                                    0, 10, 10, 15, 15, 10, 10, 10, 0, 0, 0};
// The last resort holds just topics 0-8, which do not depend on pockets, memories or events.
const u8 l_aqmgr_prob_table_fin[aQMgr_TOPIC_SLOTS] = {16, 10, 10, 16, 11, 11, 10, 9, 7, 0, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// The index is the topic number, the same one the weight tables use, so an entry moved here must
// be moved in all four tables too.
const aQMgr_decide_proc aQMgr_topic_proc[aQMgr_TOPIC_SLOTS] = {
    aQMgr_decide_msg_normal_3_normal,
    aQMgr_decide_msg_normal_3_weather_time,
    aQMgr_decide_msg_normal_3_weather,
    aQMgr_decide_msg_normal_relationship,
    aQMgr_decide_msg_normal_place,
    aQMgr_decide_msg_normal_friendship,
    aQMgr_decide_msg_normal_sex,
    aQMgr_decide_msg_normal_address,
    aQMgr_decide_msg_game_hint,
    aQMgr_decide_msg_trade_free_item,
    aQMgr_decide_msg_trade_ftr,
    aQMgr_decide_msg_trade_free_item_money,
    aQMgr_decide_msg_trade_item,
    aQMgr_decide_msg_memory,
    aQMgr_decide_msg_letter,
    aQMgr_decide_msg_player_act,
    aQMgr_decide_msg_other_act,
    aQMgr_decide_msg_special_ev,
    aQMgr_decide_msg_calendar_ev,
    aQMgr_decide_msg_remove,
    nullptr,
    nullptr,
    nullptr,
};

u8 aQMgr_decide_idx_prob_table(const u8* weights, s32 count) {
    // One cell per percent. With l_aqmgr_prob_table_1st topic 0 fills cells 0-7 and topic 1 cells
    // 8-12, so each topic's chance equals its weight.
    u8 decide_table[100];
    std::memset(decide_table, 0, sizeof(decide_table));
    s32 n = 0;
    // The bound on n keeps the writes inside the table if weights sum to more than 100. If they
    // sum to less, the cells left over stay topic 0 from the memset.
    for (s32 j = 0; j < count && n < 100; j++) {
        for (s32 w = 0; w < weights[j] && n < 100; w++) decide_table[n++] = static_cast<u8>(j);
    }
    // Thirty swaps mix the cells. They move entries without changing how many each topic has, so
    // the odds stay as weighted.
    for (s32 i = 0; i < 30; i++) {
        const s32 p = static_cast<s32>(fqrand() * 100.0f);
        const s32 q = static_cast<s32>(fqrand() * 100.0f);
        if (p < 0 || p >= 100 || q < 0 || q >= 100) continue;
        const u8 t = decide_table[p];
        decide_table[p] = decide_table[q];
        decide_table[q] = t;
    }
    const s32 pos = static_cast<s32>(fqrand() * 100.0f);
    return pos >= 0 && pos < 100 ? decide_table[pos] : 0;
}

// The topic is written out even when its decider refuses, because aQMgr_decide_normal_msg_no needs
// it to choose the next table. A slot without a decider counts as a refusal.
s32 aQMgr_decide_normal_msg_no_sub(Quest_manager_actor* m, s32* topic, const u8* weights, s32 looks) {
    *topic = aQMgr_decide_idx_prob_table(weights, aQMgr_TOPIC_SLOTS);
    if (*topic < 0 || *topic >= aQMgr_TOPIC_SLOTS) return -1;
    const aQMgr_decide_proc proc = aQMgr_topic_proc[*topic];
    return proc != nullptr ? proc(m, looks) : -1;
}

s32 aQMgr_decide_normal_msg_no(Quest_manager_actor* m, s32 looks) {
    s32 topic = 0;
    s32 msg = aQMgr_decide_normal_msg_no_sub(m, &topic, l_aqmgr_prob_table_1st, looks);
    if (msg != -1) return msg;
    // A refused topic is drawn again: after the small-talk and trade topics
    // from the table of remembered things, after those from the other one.
    for (s32 i = 0; i < 3; i++) {
        // topic is the one just refused and changes with each try, so the tables can alternate: a
        // refused trade 10 leads to table b, and if that draws topic 17 and is refused, table a is
        // next. With the first and last draws there are at most five.
        const u8* table = topic <= 14 ? l_aqmgr_prob_table_b : l_aqmgr_prob_table_a;
        msg = aQMgr_decide_normal_msg_no_sub(m, &topic, table, looks);
        if (msg != -1) return msg;
    }
    return aQMgr_decide_normal_msg_no_sub(m, &topic, l_aqmgr_prob_table_fin, looks);
}

s32 aQMgr_decide_fj_hint_msg_no(s32 looks) {
    Private_info* p = player();
    // The low seven bits count the hints given so far. Bit 0x80 is masked off here and is what
    // aQMgr_talk_normal_select_talk tests to leave the hints behind.
    const s32 count = p != nullptr ? (p->first_job_hint & 0x7F) : 0;
    // Ten numbers per looks value: looks 2 with three hints given makes 2113 + 20 + 3 = 2136. The
    // count is read before mPr_AddFirstJobHint changes the player's record.
    const s32 msg = 2113 + (looks >= 0 && looks < 6 ? looks : 0) * 10 + count;
    if (p != nullptr) mPr_AddFirstJobHint(p);
    return msg;
}

void aQMgr_island_set_free_str(Quest_manager_actor* m) {
    const Animal_info* a = client_record(m);
    if (a == nullptr) return;
    u8 fruit[10];
    // Filled with spaces first, so that a fruit name shorter than the buffer is padded and the
    // length can be measured without leftover bytes.
    std::memset(fruit, mFont_SPACE, sizeof(fruit));
    mIN_copy_name_str(fruit, Save_Get(town_fruit));
    mMsg_Set_free_str(window(), 10, fruit, mMsg_Get_Length_String(fruit, sizeof(fruit)));
    // Slots 10 to 12 hold the town's fruit, the land name in the villager's id and the player name
    // in its parent record.
    mLd_SetFreeStrLandMuraName(a->id.land_name, 11);
    mMsg_Set_free_str(window(), 12, a->parent.player_name,
                      mMsg_Get_Length_String(a->parent.player_name, PLAYER_NAME_LEN));
}

void aQMgr_normal_set_free_str(Quest_manager_actor* m) {
    const Animal_info* a = client_record(m);
    if (a == nullptr) return;
    aQMgr_island_set_free_str(m);
    const Animal_info* other = mNpc_GetOtherAnimalPersonalID(&a->id, 1);
    // Slot 13 is left as it was when there is no other villager to name.
    if (other != nullptr) set_animal_name(13, other);
}

void aQMgr_talk_normal_select_talk(Quest_manager_actor* m) {
    const s32 looks = mNpc_GetNpcLooks(*m->client);
    m->mail_memory = nullptr;
    mMsg_Unset_LockContinue(window());
    // Must come before any decider runs, since they write their slots, letter and memory into this
    // record.
    aQMgr_init_normal_info();
    m->wait_kind = aQMgr_WAIT_DEMO_ORDER;
    m->talk_step = 1;
    // Sets the common strings before the topic is drawn. Some deciders put their own text into the
    // same slots, and filling them afterwards would wipe it.
    aQMgr_normal_set_free_str(m);
    const Private_info* p = player();
    s32 msg;
    // While bit 0x80 is clear the player is still in the first-job stage and gets the next hint,
    // with no topic drawn at all.
    if (p != nullptr && (p->first_job_hint & 0x80) == 0) {
        msg = aQMgr_decide_fj_hint_msg_no(looks);
    } else {
        msg = aQMgr_decide_normal_msg_no(m, looks);
    }
    if (msg == -1) {
        // Every draw refused (the last table can still pick a topic that
        // needs two other villagers): the villager says its plain line
        // instead of sending the window to no message.
        msg = aQMgr_talk_common_get_common_msg(m, 0);
        pc_log("[PC] quest: no normal-talk topic held, message %d instead\n", msg);
    }
    m->msg_no = msg;
    // The number is set before the window is forced on, so that it moves to this message.
    mMsg_Set_continue_msg_num(window(), msg);
    mMsg_Set_ForceNext(window());
}
