// The notice board's records and the automatic notices.
#include "m_notice.h"

#include "camera_events/m_event.h"
#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "field/m_field_shell.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "message/m_handbill.h"
#include "message/m_string.h"
#include "message/m_txt.h"
#include "pc_port_services.h"
#include "player_records/m_shop.h"
#include "save/m_land.h"
#include "submenu/submenu_neighbours.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"

#include <cstring>
#include "villagers/m_npc_record_types.h"

// clang-format off
const mNtc_auto_nwrite_c auto_nwrite_date_data[mNtc_AUTO_NUM] = {
    {0, 0x0101}, {1, 0x010F}, {2, 0x0119}, {3, 0x0201}, {4, 0x020F}, {5, 0x030F},
    {6, 0x030B}, {7, 0x0310}, {8, 0x0314},
    {9, 0x0403}, {10, 0x0415}, {11, 0x0506}, {12, 0x0514}, {13, 0x0608}, {14, 0x0617}, {15, 0x0619},
    {16, 0x0701}, {17, 0x0705}, {18, 0x070F}, {19, 0x0719}, {20, 0x0801}, {21, 0x081E}, {22, 0x0901},
    {23, 0x090F},
    {24, 0x090D}, {25, 0x0912}, {26, 0x0916},
    {27, 0x0A0A}, {28, 0x0A10}, {29, 0x0A14}, {30, 0x0A19}, {31, 0x0B08}, {32, 0x0B0A}, {33, 0x0B0C},
    {34, 0x0B17}, {35, 0x0C09}, {36, 0x0C14}, {37, 0x0C19}, {38, 0x0C1C},
    {39, mNtc_NO_DATE}, {40, mNtc_NO_DATE},
    {41, 0x031F}, {42, 0x0A1F},
};
// clang-format on

mNtc_auto_nwrite_c mNtc_auto_nwrite_data[mNtc_AUTO_NUM];

namespace {
// The handbill values are bases with a variant added: 30 + 0 to 3, 420 + an entry's kind (0 to 42,
// so up to 462), 496 + 3 x looks + 0 to 2, 578 + 0 to 3. The shop name is 1368 + the shop level.
enum {
    HANDBILL_FIRST = 30,
    HANDBILL_AUTO = 420,
    HANDBILL_TREASURE = 496,
    HANDBILL_FISHING = 578,
    STRING_SHOP_NAME = 1368,
    ITEM_TREASURE_MONEY = 0x2512,
};

// A time is cleared when all its bytes are 0xFF. In a board record this alone marks a free place,
// so mNtc_ClearPage and this test must agree on the pattern.
bool time_cleared(const lbRTC_time& t) {
    const u8* b = reinterpret_cast<const u8*>(&t);
    for (size_t i = 0; i < sizeof t; i++) {
        if (b[i] != 0xFF) return false;
    }
    return true;
}

const lbRTC_time& now_time() { return common_data.time.now_time; }

// With the month in the high byte, comparing the numbers orders the dates of a year: 20 March is
// 0x0314 and comes before 3 April, 0x0403.
u16 date_of(u8 month, u8 day) { return (u16)(month << 8 | day); }

// The date (month x 256 + day) of a list entry; the day byte goes back n.
u16 days_back(u8 month, s32 day, s32 n) { return date_of(month, (u8)(day - n)); }

// Keeps the handbill's body and drops its header and footer. Callers set the free strings before
// this call. The text is blanked first, so bytes the loader leaves alone are spaces.
void load_notice_text(u8* text, s32 handbill) {
    u8 header[mHandbill_HEADER_LEN];
    u8 footer[mHandbill_FOOTER_LEN];
    s32 name_pos = 0;
    std::memset(text, ' ', mNtc_TEXT_LEN);
    mHandbill_Load_HandbillFromRom2(header, sizeof header, &name_pos, footer, sizeof footer, text, mNtc_TEXT_LEN,
                                    handbill);
}

void write_two_digits(u8* out, s32 v) {
    out[0] = (u8)('0' + (v / 10) % 10);
    out[1] = (u8)('0' + v % 10);
}

// A month and day as the month text followed by the day text, without
// trailing spaces and with ruby replaced by its reading.
s32 month_day_text(u8* out, s32 cap, u8 month, u8 day) {
    u8 m[80], d[80];
    std::memset(m, ' ', sizeof m);
    std::memset(d, ' ', sizeof d);
    mString_Load_MonthStringFromRom(m, month);
    mString_Load_DayStringFromRom(d, day);
    s32 ml = mMsg_Get_Length_String(m, 66);
    s32 dl = mMsg_Get_Length_String(d, 66);
    ml = mFont_Change_RubyToKana(m, ml);
    dl = mFont_Change_RubyToKana(d, dl);
    s32 n = 0;
    for (s32 i = 0; i < ml && n < cap; i++) out[n++] = m[i];
    for (s32 i = 0; i < dl && n < cap; i++) out[n++] = d[i];
    return n;
}

// The braces zero the fields not set here. Six is also the hour from which
// mNtc_set_near_old_nwrite_data takes an entry of the same day as due.
lbRTC_time six_oclock(u16 year, u8 month, u8 day) {
    lbRTC_time t{};
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = 6;
    t.weekday = (u8)lbRTC_Week(year, month, day);
    return t;
}

bool before(u16 ya, u16 da, u16 yb, u16 db) { return ya != yb ? ya < yb : da < db; }
}  // namespace

mNtc_board_data* mNtc_board(void) { return Save_Get(notice); }

void mNtc_ClearPage(mNtc_board_data* record, s32 count) {
    if (record == nullptr) return;
    for (s32 i = 0; i < count; i++) {
        std::memset(record[i].text, ' ', mNtc_TEXT_LEN);
        std::memset(&record[i].time, 0xFF, sizeof(lbRTC_time));
    }
}

void mNtc_SetInitData(void) {
    mNtc_board_data* board = mNtc_board();
    for (s32 i = 0; i < 4; i++) {
        load_notice_text(board[i].text, HANDBILL_FIRST + i);
        board[i].time = now_time();
    }
    mNtc_ClearPage(&board[4], mNtc_NOTICE_NUM - 4);
}

// The count is the index of the first free place, so the notices must stand without gaps from
// place 0; one after a gap would not be counted.
s32 mNtc_notice_write_num(void) {
    const mNtc_board_data* board = mNtc_board();
    for (s32 i = 0; i < mNtc_NOTICE_NUM; i++) {
        if (time_cleared(board[i].time)) return i;
    }
    return mNtc_NOTICE_NUM;
}

void mNtc_notice_write(const mNtc_board_data* record) {
    if (record == nullptr) return;
    mNtc_board_data copy = *record;  // the record may be a notice of the board itself
    mNtc_board_data* board = mNtc_board();
    s32 n = mNtc_notice_write_num();
    if (n >= mNtc_NOTICE_NUM) {
        // A full board loses its oldest notice, place 0, and the others move down one to free the
        // last place. The ranges overlap, hence memmove.
        std::memmove(&board[0], &board[1], sizeof(mNtc_board_data) * (mNtc_NOTICE_NUM - 1));
        n = mNtc_NOTICE_NUM - 1;
    }
    board[n] = copy;
}

namespace {
// The Korean ending after a town's name: 4 bytes of the patch's added
// section at this key (this program's own numbering, as the keys of the
// map's Korean labels are).
constexpr s32 kKoLandEnding = 49460;
constexpr s32 kKoLandEndingLen = 4;

// The added section is copied only when it holds its tables (56,486 bytes
// at least), so the 4 bytes at the key are inside any copy.
static_assert(kKoLandEnding + kKoLandEndingLen <= 56486, "the ending lies inside every copy of the added section");

// The Korean ending, or null when the patch has none there (no copy of the
// added section, or nothing but zeros).
const u8* korean_land_ending(void) {
    if (!g_pc_ko_mode) return nullptr;
    const u8* p = reinterpret_cast<const u8*>(pc_ko_patched_str(kKoLandEnding, nullptr));
    if (p == nullptr) return nullptr;
    for (s32 i = 0; i < kKoLandEndingLen; i++)
        if (p[i] != 0) return p;
    return nullptr;
}
}  // namespace

// Returns the number of bytes written and adds no terminator. The buffer must hold LAND_NAME_LEN +
// 4 bytes, the length with the Korean ending.
s32 mNtc_set_landname_string(u8* buf) {
    s32 n = mMsg_Get_Length_String(Save_Get(land_name), LAND_NAME_LEN);
    std::memcpy(buf, Save_Get(land_name), (size_t)n);
    if (const u8* ko = korean_land_ending(); ko != nullptr) {
        std::memcpy(buf + n, ko, kKoLandEndingLen);
        return n + kKoLandEndingLen;
    }
    buf[n++] = '#';
    buf[n++] = '{';
    return n;
}

// ---- the list ----
void mNtc_copy_data_list(void) { std::memcpy(mNtc_auto_nwrite_data, auto_nwrite_date_data, sizeof mNtc_auto_nwrite_data); }

// Replaces the dates that shift with the year. The indexes are places in the unsorted table, so
// this must run after the copy and before the sort. With the vernal equinox on 21 March, entries 6
// to 8 become 11, 16 and 20 March.
void mNtc_operate_data_list(u16 year) {
    mNtc_auto_nwrite_c* l = mNtc_auto_nwrite_data;
    const s32 vernal = lbRk_VernalEquinoxDay(year);
    const s32 autumnal = lbRk_AutumnalEquinoxDay(year);
    l[6].date = days_back(3, vernal, 10);
    l[7].date = days_back(3, vernal, 5);
    l[8].date = days_back(3, vernal, 1);
    l[24].date = days_back(9, autumnal, 10);
    l[25].date = days_back(9, autumnal, 5);
    l[26].date = days_back(9, autumnal, 1);
    l[41].date = date_of(3, (u8)mEv_weekday2day(3, 6, 0));
    l[42].date = days_back(10, mEv_weekday2day(10, 6, 0), 7);
}

// Selection sort by ascending date. Whole entries are swapped, so the kind that picks the text
// stays with its date, but an entry's index need no longer equal its kind.
void mNtc_sort_data_list(void) {
    mNtc_auto_nwrite_c* l = mNtc_auto_nwrite_data;
    for (s32 i = 0; i < mNtc_AUTO_NUM - 1; i++) {
        s32 min = i;
        for (s32 j = i + 1; j < mNtc_AUTO_NUM; j++) {
            if (l[j].date < l[min].date) min = j;
        }
        if (min != i) {
            const mNtc_auto_nwrite_c t = l[i];
            l[i] = l[min];
            l[min] = t;
        }
    }
}

void mNtc_make_auto_nwrite_data_list(u16 year) {
    mNtc_copy_data_list();
    mNtc_operate_data_list(year);
    mNtc_sort_data_list();
}

s32 mNtc_get_auto_nwrite_data_last_idx(void) {
    for (s32 i = mNtc_AUTO_NUM - 1; i >= 0; i--) {
        if (mNtc_auto_nwrite_data[i].date != mNtc_NO_DATE) return i;
    }
    return 0;
}

// Finds the latest entry already due by scanning the sorted list from its end. On 1 January at 5
// o'clock the entry 0x0101 is not due yet, so the result is the last dated entry, with the
// previous year.
mNtc_nwrite_pos mNtc_set_near_old_nwrite_data(const lbRTC_time* t) {
    const u16 today = date_of(t->month, t->day);
    for (s32 i = mNtc_AUTO_NUM - 1; i >= 0; i--) {
        const u16 d = mNtc_auto_nwrite_data[i].date;
        if (d == mNtc_NO_DATE) continue;
        if (d < today || (d == today && t->hour >= 6)) return {t->year, i};
    }
    return {(u16)(t->year - 1), mNtc_get_auto_nwrite_data_last_idx()};
}

// Start of the span searched for tourneys: the last run of this visit, else the one kept in the
// save, else now, which leaves no past days.
lbRTC_time mNtc_set_fishing_term(void) {
    if (common_data.auto_nwrite_ran) return common_data.auto_nwrite_ran_time;
    if (!time_cleared(Save_Get(board_last_run_time))) return Save_Get(board_last_run_time);
    return now_time();
}

s32 mNtc_get_fishing_day(mNtc_fish_day* out, const lbRTC_time* previous) {
    lbRTC_ymd days[mNtc_FISH_NUM];
    std::memset(days, 0, sizeof days);
    lbRTC_time now = now_time();
    mEv_fishday(days, &now);
    const u16 prev_date = date_of(previous->month, previous->day);
    s32 n = 0;
    for (const lbRTC_ymd& d : days) {
        if (d.year == 0 || d.year == 0xFFFF || d.month == 0 || d.month > 12) continue;  // no tourney
        const u16 date = date_of(d.month, d.day);
        // A tourney on the day of the previous run counts if that run came before 18 o'clock: one
        // at 17:59 keeps it, one at 18:00 does not.
        const bool later = d.year > previous->year || (d.year == previous->year && date > prev_date) ||
                           (d.year == previous->year && date == prev_date && previous->hour <= 17);
        if (later) out[n++] = {d.year, d.month, d.day};
    }
    return n;
}

// Walks tourneys and dated entries together from newest to oldest and fills slots 4 down to 0, so
// reading from first up to 4 gives the order of time. At most five fit, and first = 5 means none.
// With the stored marker at index 3, pos at index 5 of the same year and no tourney, slot 4 gets
// 5, slot 3 gets 4 and first is 3.
mNtc_choice mNtc_decide_nwrite_data(mNtc_nwrite_pos pos, const lbRTC_time* previous, const mNtc_fish_day* fish,
                                    s32 fish_count) {
    mNtc_choice c{};
    c.first = 5;
    const s32 last_idx = mNtc_get_auto_nwrite_data_last_idx();
    const u16 prev_date = date_of(previous->month, previous->day);
    s32 f = fish_count - 1;
    s32 slot = 4;
    while (slot >= 0) {
        if (f >= 0) {
            const u16 fd = date_of(fish[f].month, fish[f].day);
            const u16 cur_date = mNtc_auto_nwrite_data[pos.idx].date;
            // On a shared date the tourney takes the higher slot and so is written after the
            // entry.
            if (!before(fish[f].year, fd, previous->year, prev_date) && !before(fish[f].year, fd, pos.year, cur_date)) {
                c.kind[slot] = -1;
                c.fish[slot] = f;
                c.year[slot] = fish[f].year;
                f--;
                c.first = slot--;
                continue;
            }
        }
        // Entries up to the marker, itself included, belong to earlier runs. The year is compared
        // first because the index starts again with each year.
        const bool after = pos.year != common_data.auto_nwrite_year ? pos.year > common_data.auto_nwrite_year
                                                                     : pos.idx > common_data.auto_nwrite_idx;
        if (!after) break;
        // This holds an index into the sorted list, not the entry's own kind, which
        // write_entry_notice looks up from it. A tourney has -1 here.
        c.kind[slot] = pos.idx;
        c.year[slot] = pos.year;
        c.first = slot--;
        if (--pos.idx < 0) {
            pos.idx = last_idx;
            pos.year--;
        }
    }
    return c;
}

namespace {
// harvest_year is the year for which free strings 2 and 4 are already set. They are worked out
// again for another year, or after the caller resets it to -1, which no u16 year equals.
void write_entry_notice(s32 idx, u16 year, s32* harvest_year) {
    u8 buf[80];
    const s32 n = mNtc_set_landname_string(buf);
    mHandbill_Set_free_str(0, buf, n);
    u8 shop[16];
    mString_Load_StringFromRom(shop, 10, STRING_SHOP_NAME + mSP_GetShopLevel());
    mHandbill_Set_free_str(1, shop, mMsg_Get_Length_String(shop, 10));
    if (*harvest_year != year) {
        lbRTC_ymd moon{};
        lbRk_HarvestMoonDay(&moon, year);
        s32 len = month_day_text(buf, sizeof buf, moon.month, moon.day);
        mHandbill_Set_free_str(2, buf, len);
        len = month_day_text(buf, sizeof buf, 9, (u8)lbRk_AutumnalEquinoxDay(year));
        mHandbill_Set_free_str(4, buf, len);
        *harvest_year = year;
    }
    const mNtc_auto_nwrite_c& e = mNtc_auto_nwrite_data[idx];
    mNtc_board_data notice;
    // The record is a local copied whole to the board, so its unused bytes are zeroed to keep
    // stray memory out of the save.
    std::memset(notice.unused, 0, sizeof notice.unused);
    notice.time = six_oclock(year, (u8)(e.date >> 8), (u8)(e.date & 0xFF));
    load_notice_text(notice.text, HANDBILL_AUTO + e.kind);
    mNtc_notice_write(&notice);
}

// Overwrites free strings 0 to 3, among them string 2 of the entry notices, which is why the
// caller resets harvest_year afterwards.
void write_fishing_notice(const mNtc_fish_day& day) {
    u8 buf[8];
    write_two_digits(buf, day.month);
    buf[2] = 0xE7;
    buf[3] = 0x11;
    mHandbill_Set_free_str(0, buf, 4);
    write_two_digits(buf, day.day);
    buf[2] = 0x15;
    buf[3] = 0x10;
    mHandbill_Set_free_str(1, buf, 4);
    Personal_id holder;
    std::memset(&holder, ' ', sizeof holder);
    s32 size = 0;
    const lbRTC_ymd ymd{day.year, day.month, day.day};
    mEv_fishRecord_holder(&holder, &size, &ymd);
    mHandbill_Set_free_str(2, holder.player_name, 6);
    write_two_digits(buf, size);
    mHandbill_Set_free_str(3, buf, 2);
    mNtc_board_data notice;
    std::memset(notice.unused, 0, sizeof notice.unused);
    notice.time = six_oclock(day.year, day.month, day.day);
    // Days 7 to 13 give 1, 14 to 20 give 2, 21 to 27 give 3 and the others 0, so a tourney on the
    // 14th uses handbill 580.
    load_notice_text(notice.text, HANDBILL_FISHING + (day.day / 7) % 4);
    mNtc_notice_write(&notice);
}

bool remembers_this_town(const Animal_info& a) {
    for (const Animal_memory& m : a.memory) {
        if (m.player.land_id == Save_Get(land_id) && mLd_CheckCmpLandName(m.player.land_name, Save_Get(land_name))) {
            return true;
        }
    }
    return false;
}
}  // namespace

// Buries an item and posts a villager's hint about it. The time of the hint is stamped at the very
// end, so a run that stops earlier does not start the three-day wait.
void mNtc_check_treasure(void) {
    const lbRTC_time now = now_time();
    if (now.hour < 6) return;
    const lbRTC_time& last_treasure = Save_Get(treasure_notice_time);
    if (!time_cleared(last_treasure) && lbRTC_GetIntervalDays(&last_treasure, &now) < 3) return;
    const lbRTC_time& last_run = Save_Get(auto_notice_time);
    if (!time_cleared(last_run) && lbRTC_IsEqualDate(last_run.year, last_run.month, last_run.day, now.year, now.month,
                                                     now.day) == 0) {
        return;
    }
    s32 candidates[ANIMAL_NUM_MAX];
    s32 count = 0;
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        const Animal_info& a = Save_Get(animals)[i];
        if (!mNpc_CheckFreeAnimalInfo(&a) && remembers_this_town(a)) candidates[count++] = i;
    }
    if (count == 0 || fqrand() >= 0.4f) return;
    const f32 r = fqrand();
    u16 item = ITEM_TREASURE_MONEY;
    // One draw makes three equal parts: below a third the money item stays, below two thirds the
    // selector gets 5, otherwise 3.
    if (r >= 1.0f / 3.0f) {
        mSP_SelectRandomItem_New(nullptr, &item, 1, nullptr, 0, r < 2.0f / 3.0f ? 5 : 3, 8, 0);
    }
    s32 bx = 0, bz = 0;
    // Burying comes before the notice is built because it supplies the block numbers for the text;
    // if it fails, no hint is posted.
    if (!mFI_SetTreasure(&bx, &bz, item)) return;
    s32 pick = (s32)(fqrand() * (f32)count);
    if (pick >= count) pick = count - 1;
    const Animal_info& who = Save_Get(animals)[candidates[pick]];
    u8 buf[80];
    mNpc_GetNpcWorldNameAnm(buf, &who.id);
    mHandbill_Set_free_str(1, buf, ANIMAL_NAME_LEN);
    u8 name[16];
    mIN_copy_name_str(name, item);
    mHandbill_Set_free_str_art(2, name, 10, mIN_get_item_article(item));
    buf[0] = (u8)('0' + bz);
    mHandbill_Set_free_str(3, buf, 1);
    buf[0] = (u8)('0' + bx);
    mHandbill_Set_free_str(4, buf, 1);
    const s32 n = mNtc_set_landname_string(buf);
    mHandbill_Set_free_str(5, buf, n);
    mNtc_board_data notice;
    std::memset(notice.unused, 0, sizeof notice.unused);
    notice.time = now;
    s32 extra = (s32)(fqrand() * 3.0f);
    if (extra > 2) extra = 2;
    // Each looks value has three texts: looks 2 with extra 1 gives 496 + 6 + 1 = 503.
    load_notice_text(notice.text, HANDBILL_TREASURE + 3 * who.id.looks + extra);
    mNtc_notice_write(&notice);
    Save_Get(treasure_notice_time) = now;
}

// Sets the marker later runs count from: the entry due at the last saved run, so entries since
// then still get posted. With no saved run it is the entry due now, which leaves no backlog.
void mNtc_auto_nwrite_time_ct(void) {
    const lbRTC_time now = now_time();
    mNtc_make_auto_nwrite_data_list(now.year);
    const lbRTC_time& kept = Save_Get(board_last_run_time);
    const mNtc_nwrite_pos pos = mNtc_set_near_old_nwrite_data(time_cleared(kept) ? &now : &kept);
    common_data.auto_nwrite_year = pos.year;
    common_data.auto_nwrite_idx = (u8)pos.idx;
}

void mNtc_clear_visit_markers(void) {
    common_data.auto_nwrite_ran = 0;
    std::memset(&common_data.auto_nwrite_ran_time, 0xFF, sizeof(lbRTC_time));
    common_data.treasure_checked = 0;
}

// Posts what fell due since the last run, or tries a treasure hint if nothing did. A marker year
// of 0 means no starting point is set, and the run is skipped.
void mNtc_set_auto_nwrite_data(void) {
    if (mEv_CheckTitleDemo() > 0) return;
    if ((mFI_GetFieldId() & 0xF000) != 0) return;
    if (common_data.auto_nwrite_year == 0) return;
    const lbRTC_time now = now_time();
    mNtc_make_auto_nwrite_data_list(now.year);
    // Must be read before the run times are overwritten below, or the span would start at this
    // run.
    const lbRTC_time previous = mNtc_set_fishing_term();
    mNtc_fish_day fish[mNtc_FISH_NUM];
    const s32 fish_count = mNtc_get_fishing_day(fish, &previous);
    const mNtc_nwrite_pos now_pos = mNtc_set_near_old_nwrite_data(&now);
    const mNtc_choice c = mNtc_decide_nwrite_data(now_pos, &previous, fish, fish_count);
    if (c.first < 5) {
        s32 harvest_year = -1;
        for (s32 s = c.first; s < 5; s++) {
            if (c.kind[s] < 0) {
                write_fishing_notice(fish[c.fish[s]]);
                harvest_year = -1;  // the fishing notice used the free strings
            } else {
                write_entry_notice(c.kind[s], c.year[s], &harvest_year);
            }
        }
    } else if (!common_data.treasure_checked) {
        // Must come before auto_notice_time is set below, because the check reads the previous
        // run's time from it.
        mNtc_check_treasure();
    }
    // The marker moves to the current entry even if more than five were due, so those left out are
    // not posted later.
    common_data.auto_nwrite_year = now_pos.year;
    common_data.auto_nwrite_idx = (u8)now_pos.idx;
    common_data.auto_nwrite_ran = 1;
    common_data.auto_nwrite_ran_time = now;
    Save_Get(board_last_run_time) = now;
    mFR_fishmail();
    common_data.treasure_checked = 1;
    Save_Get(auto_notice_time) = now;
}
