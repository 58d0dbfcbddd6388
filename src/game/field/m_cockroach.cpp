// Cockroach counts: the house record keeps the last visit time, the count
// and a second byte; the cottage keeps the date its owner last left, its
// count and a second byte. Counts grow at game start with the days of
// absence beyond six.
#include "m_cockroach.h"
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "services/lb_rtc.h"
#include "player_records/m_home.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

namespace {

// House record bytes: last visit (8), count, second byte.
constexpr s32 kHouseCount = 8;
// Cottage bytes: date (year u16, month, day), count, second byte.
constexpr s32 kCottageCount = 4;

// Copies the bytes out instead of casting the pointer, so the record needs no special alignment.
lbRTC_time house_time(const Home_info& h) {
    lbRTC_time t;
    std::memcpy(&t, h.goki, sizeof(t));
    return t;
}

// The first house whose host_house is not -1 supplies the cottage. Null means that no house has
// one, and callers test for it.
mISL_cottage* host_cottage() {
    for (Home_info& h : Save_Get(homes))
        if (h.island.host_house != -1) return &h.island.cottage;
    return nullptr;
}

// Hour, minute and second are replaced by fixed values, so two saved times on the same date give
// the same gap.
s32 days_from(lbRTC_time from) {
    from.hour = 1;
    from.min = 1;
    from.sec = 1;
    return lbRTC_GetIntervalDays(&from, &common_data.time.now_time);
}

// Up to six days change nothing. After that an empty room starts with the days beyond six, while
// one with a count gains the whole gap: 0 with gap 9 gives 3, 2 with gap 7 gives 9, and 5 with gap
// 8 is cut from 13 to 10.
u8 grown(u8 count, s32 gap) {
    if (gap <= 6) return count;
    return (u8)mCkRh_CorrectGokiCount(count > 0 ? count + gap : gap - 6);
}

// Finds the count byte to read or change, or null when the place keeps none. The cottage is tested
// first; otherwise the field id must be 0x6000 to 0x6003. With own_only the house is that of the
// current player, else the low two bits of the id, so 0x6002 means house 2.
u8* room_count(s32 scene, bool own_only) {
    mISL_cottage* cottage = host_cottage();
    if (scene == 47 && cottage != nullptr) return &cottage->state[kCottageCount];
    const u16 id = (u16)mFI_GetFieldId();
    if (id < 0x6000 || id > 0x6003) return nullptr;
    const s32 house = own_only ? mHS_get_arrange_idx(common_data.player_no) : (id & 3);
    if (house < 0 || house > 3) return nullptr;
    return &Save_Get(homes)[house].goki[kHouseCount];
}

}  // namespace

s32 mCkRh_CorrectGokiCount(s32 n) { return n < 0 ? 0 : n > 10 ? 10 : n; }

// The clearing must come first, as it covers the time bytes too. The result is a count of 0 with a
// visit dated now.
void mCkRh_InitGokiSaveData_1Room_ByHomeData(Home_info* home) {
    std::memset(home->goki, 0, sizeof(home->goki));
    std::memcpy(home->goki, &common_data.time.now_time, sizeof(lbRTC_time));
}

void mCkRh_InitGokiSaveData_1Room(s32 house) {
    if (house >= 0 && house < 4) mCkRh_InitGokiSaveData_1Room_ByHomeData(&Save_Get(homes)[house]);
}

void mCkRh_InitGokiSaveData_AllRoom(void) {
    for (s32 h = 0; h < 4; h++) mCkRh_InitGokiSaveData_1Room(h);
}

void mCkRh_InitGokiSaveData_InitNewPlayer(void) {
    for (s32 h = 0; h < 4; h++)
        if (mHS_get_pl_no_detail(h) == -1) mCkRh_InitGokiSaveData_1Room(h);
}

// Clears the date, the count and the second byte. A year of 0 then keeps
// mCkRh_DecideNowGokiFamilyCount from growing the cottage count.
void mCkRh_InitGokiSaveData_IslandPlayerRoom(void* cottage) {
    std::memset(static_cast<mISL_cottage*>(cottage)->state, 0, kCottageCount + 2);
}

// Overwrites only the time bytes; the count stays. Once this has run, the old absence can no
// longer be measured, so growth has to be worked out before it.
void mCkRh_SavePlayTime(s32 player) {
    if (player < 0 || player > 3) return;
    const s32 h = mHS_get_arrange_idx(player);
    if (h < 0 || h > 3) return;
    std::memcpy(Save_Get(homes)[h].goki, &common_data.time.now_time, sizeof(lbRTC_time));
}

void mCkRh_SetGoingOutCottageTime(s32 scene) {
    mISL_cottage* cottage = host_cottage();
    if (scene != 47 || common_data.field_type != 1 || cottage == nullptr) return;
    const lbRTC_ymd today = {common_data.time.now_time.year, common_data.time.now_time.month,
                             common_data.time.now_time.day};
    std::memcpy(cottage->state, &today, sizeof(today));
}

s32 mCkRh_DaysGapCompareWithSaveTime(s32 player) {
    const s32 h = mHS_get_arrange_idx(player);
    if (h < 0 || h > 3) return 0;
    return days_from(house_time(Save_Get(homes)[h]));
}

// The cottage keeps a date without a time of day, so the rest of the time starts at zero and
// days_from sets its fixed hour.
s32 mCkRh_DaysGapCompareWithCottageSaveTime(const void* c) {
    lbRTC_ymd d;
    std::memcpy(&d, static_cast<const mISL_cottage*>(c)->state, sizeof(d));
    lbRTC_time t = {};
    t.year = d.year;
    t.month = d.month;
    t.day = d.day;
    return days_from(t);
}

void mCkRh_DecideNowGokiFamilyCount(s32 player) {
    if (player < 0 || player > 3) return;
    const s32 h = mHS_get_arrange_idx(player);
    if (h < 0 || h > 3) return;
    Home_info& home = Save_Get(homes)[h];
    // The saved visit time is read but not renewed here, so a second call before
    // mCkRh_SavePlayTime would add the same gap again.
    home.goki[kHouseCount] = grown(home.goki[kHouseCount], mCkRh_DaysGapCompareWithSaveTime(player));
    mISL_cottage& cottage = home.island.cottage;
    u16 year;
    std::memcpy(&year, cottage.state, 2);
    // Bits 3 to 5 of size_info must hold at least 4: 0x20 passes, 0x18 does not. Year 0 means no
    // leaving date has been stored.
    if (((home.size_info >> 3) & 7) > 3 && year != 0)
        cottage.state[kCottageCount] =
            grown(cottage.state[kCottageCount], mCkRh_DaysGapCompareWithCottageSaveTime(&cottage));
}

s32 mCkRh_NowSceneGokiFamilyCount(void) {
    const u8* c = room_count(Save_Get(scene_no), false);
    return c == nullptr ? 0 : mCkRh_CorrectGokiCount(*c);
}

// Returns 1 when the room has a count, even if the limits of 0 and 10 swallowed the change.
s32 mCkRh_PlussGokiN_NowRoom(s32 n, s32 scene) {
    if (common_data.field_type != 1) return 0;
    u8* c = room_count(scene, true);
    if (c == nullptr) return 0;
    *c = (u8)mCkRh_CorrectGokiCount(*c + n);
    return 1;
}

s32 mCkRh_MinusGokiN_NowRoom(s32 n, s32 scene) { return mCkRh_PlussGokiN_NowRoom(-n, scene); }

void mCkRh_InitCanLookGokiCount(void) { common_data.goki_visible = 0; }

// Returns 1 only if the whole change fitted into 0 to 3. From 3, adding 1 leaves 3 and returns 0;
// from 1, taking 2 stores 0 and returns 0.
s32 mCkRh_CalcCanLookGokiCount(s32 n) {
    const s32 v = common_data.goki_visible + n;
    if (v < 0) {
        common_data.goki_visible = 0;
        return 0;
    }
    if (v >= 4) {
        common_data.goki_visible = 3;
        return 0;
    }
    common_data.goki_visible = (s16)v;
    return 1;
}

s32 mCkRh_GetCanLookGokiCount(void) {
    const s32 v = common_data.goki_visible;
    return v < 0 ? 0 : v > 3 ? 3 : v;
}
