// The normal talk's strings: numbers, dates and calendar dates written into
// the message window's free and item strings, the talk actors' names, and
// the set-string order that fills a message's placeholders with words drawn
// from the string archive, never the same word twice running where the
// manager remembers the last one.
#include "ac_quest_manager.h"

#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_msg.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "player_records/m_shop.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_name.h"

#include <cstring>
#include "player_records/m_private_types.h"

// Fills the numbered free and item slots of the base message window with numbers, dates, archive
// words and villager names. aQMgr_order_set_string picks one of seven set procs by the value of
// the talk order, and these write through static buffers that the whole file shares. Random words
// pass through aQMgr_set_random_string, and the sets that must not repeat themselves keep its
// returned index in the manager's random_str bytes. Each fill overwrites the buffer it uses, so a
// text has to be handed to the window before the next one is built.
s32 aQMgr_constellation_string_no(s32 month, s32 day);

namespace {

enum { STR_LEN = 66 };

u8 l_aqmgr_str[STR_LEN];
u8 l_aqmgr_str_item[STR_LEN];
u8 l_aqmgr_str_free[STR_LEN];

// The leap-month word shown in place of a month name for a lunar leap month.
const u8 uru_tuki[5] = {0x02, 0x7D, 0x02, 0x11, 0x06};

Msg_window* window() { return mMsg_Get_base_window_p(); }

// Blanks all 66 bytes, so nothing of a longer earlier text is left behind when
// mMsg_Get_Length_String later measures the full buffer.
void clear(u8* buf) { std::memset(buf, mFont_SPACE, STR_LEN); }

s32 now_year() { return common_data.time.now_time.year; }

// Which bytes of the manager's random-string memory each set remembers.
enum { MEM_SET4 = 0, MEM_SET1 = 2, MEM_SET6 = 7, MEM_SET7 = 12 };

// Base, range and memory byte share one index, which is also the item slot. This set owns memory
// bytes 2 to 6; a sixth word would write into byte 7, where MEM_SET6 begins.
void set_string_1(u8* memory) {
    static const s32 bases[5] = {1697, 1657, 820, 788, 1044};
    static const s32 ranges[5] = {40, 40, 32, 32, 32};
    aQMgr_set_random_string_avoid_old(bases, ranges, memory + MEM_SET1, 5);
}

void set_string_2(u8*) {
    aQMgr_set_random_number_item_str(l_aqmgr_str_item, 0, 1, 10);
    aQMgr_set_random_number_item_str(l_aqmgr_str_item, 1, 10, 99);
    aQMgr_set_random_number_item_str(l_aqmgr_str_item, 2, 0, 9);
    clear(l_aqmgr_str);
    s32 level = mSP_GetShopLevel();
    // Four shop names lie at 1108 to 1111, so a level outside 0 to 3 takes the first instead of
    // reading an unrelated string.
    if (level < 0 || level > 3) level = 0;
    mString_Load_StringFromRom(l_aqmgr_str, STR_LEN, 1108 + level);
    mMsg_Set_item_str(window(), 3, l_aqmgr_str, mMsg_Get_Length_String(l_aqmgr_str, STR_LEN));
    aQMgr_set_random_string(l_aqmgr_str, 4, 1076, -1, 32);
}

void set_string_3(u8*) {
    // Passing -1 as the old index turns the repeat check off, so these three words may come up
    // twice running.
    aQMgr_set_random_string(l_aqmgr_str, 0, 1124, -1, 32);
    aQMgr_set_random_string(l_aqmgr_str, 1, 756, -1, 32);
    aQMgr_set_random_string(l_aqmgr_str, 2, 1184, -1, 32);
}

void set_string_4(u8* memory) {
    static const s32 bases[2] = {1112, 1172};
    static const s32 ranges[2] = {12, 12};
    aQMgr_set_random_string_avoid_old(bases, ranges, memory + MEM_SET4, 2);
    const Private_info* p = common_data.now_private;
    // Without a current player, month and day are both 0xFF, and that value goes to the
    // constellation lookup and into slots 3 and 4 as 255.
    const s32 month = p != nullptr ? p->birthday.month : 0xFF;
    const s32 day = p != nullptr ? p->birthday.day : 0xFF;
    clear(l_aqmgr_str);
    mString_Load_StringFromRom(l_aqmgr_str, STR_LEN, aQMgr_constellation_string_no(month, day));
    mMsg_Set_item_str(window(), 2, l_aqmgr_str, mMsg_Get_Length_String(l_aqmgr_str, STR_LEN));
    aQMgr_set_number_item_str(l_aqmgr_str_item, static_cast<u32>(month), 3);
    aQMgr_set_number_item_str(l_aqmgr_str_item, static_cast<u32>(day), 4);
}

void set_string_5(u8*) {
    Npc_clip* clip = static_cast<Npc_clip*>(CLIP(CLIP_NPC));
    if (clip == nullptr || clip->get_talk_actor_list == nullptr) return;
    // List entry i becomes free string i; an entry without an actor leaves its string as it was.
    for (s32 i = 0; i < 2; i++) aQMgr_set_npc_name_to_free_str(i, clip->get_talk_actor_list(i));
}

void set_string_6(u8* memory) {
    static const s32 bases[5] = {1888, 852, 980, 1012, 948};
    static const s32 ranges[5] = {32, 32, 32, 32, 32};
    aQMgr_set_random_string_avoid_old(bases, ranges, memory + MEM_SET6, 5);
}

void set_string_7(u8* memory) {
    static const s32 bases[1] = {1955};
    static const s32 ranges[1] = {32};
    aQMgr_set_random_string_avoid_old(bases, ranges, memory + MEM_SET7, 1);
}

typedef void (*set_string_proc)(u8* memory);
// Indexed by order value minus one, so the order of the rows is part of the message data's
// contract.
const set_string_proc l_set_string[7] = {set_string_1, set_string_2, set_string_3, set_string_4,
                                         set_string_5, set_string_6, set_string_7};

}  // namespace

void aQMgr_set_number_free_str(u32 value, s32 slot) {
    clear(l_aqmgr_str_free);
    const s32 len = mFont_UnintToString(l_aqmgr_str_free, STR_LEN, value, 10, 1, 0, 0);
    mMsg_Set_free_str(window(), slot, l_aqmgr_str_free, len);
}

// Unlike the free string version it writes into the caller's buffer, and a null buffer leaves the
// slot untouched.
void aQMgr_set_number_item_str(u8* buffer, u32 value, s32 slot) {
    if (buffer == nullptr) return;
    clear(buffer);
    const s32 len = mFont_UnintToString(buffer, STR_LEN, value, 10, 1, 0, 0);
    mMsg_Set_item_str(window(), slot, buffer, len);
}

void aQMgr_set_number_free_str_add_nen(s32 year, s32 slot) {
    clear(l_aqmgr_str_free);
    const s32 len = mString_Load_YearStringFromRom(l_aqmgr_str_free, year);
    mMsg_Set_free_str(window(), slot, l_aqmgr_str_free, len);
}

void aQMgr_set_number_free_str_add_gatu(s32 month, s32 slot) {
    clear(l_aqmgr_str_free);
    const s32 len = mString_Load_MonthStringFromRom(l_aqmgr_str_free, month);
    mMsg_Set_free_str(window(), slot, l_aqmgr_str_free, len);
}

void aQMgr_set_number_free_str_add_nichi(s32 day, s32 slot) {
    clear(l_aqmgr_str_free);
    const s32 len = mString_Load_DayStringFromRom(l_aqmgr_str_free, day);
    mMsg_Set_free_str(window(), slot, l_aqmgr_str_free, len);
}

namespace {
void set_date(const lbRTC_ymd& d, s32 month_slot, s32 day_slot) {
    // The leap month is a marker value and not a month number, so it must be caught before the
    // month name is looked up.
    if (d.month == lbRk_LEAP_MONTH) {
        mMsg_Set_free_str(window(), month_slot, uru_tuki, sizeof(uru_tuki));
    } else {
        aQMgr_set_number_free_str_add_gatu(d.month, month_slot);
    }
    aQMgr_set_number_free_str_add_nichi(d.day, day_slot);
}
}  // namespace

void aQMgr_set_calendar_free_str(s32 (*convert)(lbRTC_ymd*, const lbRTC_ymd*), s32 month_slot, s32 day_slot,
                                 s32 month, s32 day) {
    lbRTC_ymd in{static_cast<u16>(now_year()), static_cast<u8>(month), static_cast<u8>(day)};
    // Starting from a copy of the input means a null converter shows the given date unchanged.
    lbRTC_ymd out = in;
    if (convert != nullptr) convert(&out, &in);
    set_date(out, month_slot, day_slot);
}

void aQMgr_set_calendar_free_str_harvestmoon(s32 month_slot, s32 day_slot) {
    lbRTC_ymd d{};
    lbRk_HarvestMoonDay(&d, now_year());
    set_date(d, month_slot, day_slot);
}

s32 aQMgr_set_random_string(u8* buffer, s32 slot, s32 base, s32 old, s32 range) {
    s32 r = static_cast<s32>(fqrand() * static_cast<f32>(range));
    // The caller has already shortened the range by one, so stepping past the old word stays
    // inside the set. With 32 words and old 5, the draw is 0 to 30 and a drawn 5 becomes 6; the
    // top index 31 is reached only when old is 30.
    if (old >= 0 && r == old) r++;
    mString_Load_StringFromRom(buffer, STR_LEN, base + r);
    mMsg_Set_item_str(window(), slot, buffer, mMsg_Get_Length_String(buffer, STR_LEN));
    return r;
}

void aQMgr_set_random_string_avoid_old(const s32* bases, const s32* ranges, u8* memory, s32 count) {
    for (s32 k = 0; k < count; k++) {
        s32 old = -1;
        s32 range = ranges[k];
        // A remembered byte at or above the range means no earlier word, and the full range is
        // drawn. Otherwise the range loses one, to make room for the step past the old index.
        if (memory[k] < ranges[k]) {
            old = memory[k];
            range = ranges[k] - 1;
        }
        // The index is stored, not the string number, so it fits a byte as long as a range stays
        // at 256 or less.
        memory[k] = static_cast<u8>(aQMgr_set_random_string(l_aqmgr_str, k, bases[k], old, range));
    }
}

void aQMgr_set_random_number_item_str(u8* buffer, s32 slot, s32 low, s32 high) {
    // The top value is left out as long as fqrand() stays below 1: low 10 and high 99 with a draw
    // of 0.5 give 10 + 44 = 54, and 98 is the largest result.
    const s32 n = low + static_cast<s32>(static_cast<f32>(high - low) * fqrand());
    aQMgr_set_number_item_str(buffer, static_cast<u32>(n), slot);
}

void aQMgr_set_npc_name_to_free_str(s32 slot, Actor* actor) {
    if (actor == nullptr) return;
    const u16 kind = actor->fg_name >> 12;
    // Only names whose top four bits are 0xD or 0xE are looked up as villagers; for other actors
    // the free string keeps its earlier text.
    if (kind != 0xD && kind != 0xE) return;
    u8 name[6];
    mNpc_GetNpcWorldName(name, actor);
    mMsg_Set_free_str(window(), slot, name, mMsg_Get_Length_String(name, sizeof(name)));
}

void aQMgr_order_set_string(Quest_manager_actor* m) {
    // The message names the set; a value no set answers to is the first set.
    u16 v = m->order.value;
    if (v == 0 || v > 7) v = 1;
    l_set_string[v - 1](m->random_str);
}
