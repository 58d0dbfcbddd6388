// The lighthouse quest record and the questions asked of it.
#include "m_lighthouse.h"

#include "camera_events/m_event.h"
#include "frame/m_common_data.h"
#include "services/m_time.h"

#include <cstring>

namespace {

// Keeps one town-wide quest in the save record and derives its whole state from the start date.
// mSC_LightHouse_get_period sorts a time into start day (0), the seven nights (1), the result days
// (2) or no running quest (3), and nearly every other question goes through it. Quest_Start writes
// the date, Switch_On collects the lit nights and who lit them, and Event_Check and Event_Clear
// hand out the result once per resident.
LightHouse_info& rec() { return Save_Get(lighthouse); }
const lbRTC_time& now() { return common_data.time.now_time; }
bool has_quest() { return rec().day != 0; }
u32 date_key(u16 y, u8 m, u8 d) { return (u32)y << 16 | (u32)m << 8 | d; }

lbRTC_time start_time() {
    lbRTC_time t{};
    t.year = rec().year;
    t.month = rec().month;
    t.day = rec().day;
    return t;
}

// Whole calendar days from the start date to t's date; -1 before it.
s32 days_from_start(const lbRTC_time& t) {
    const lbRTC_time s = start_time();
    // Packed as year, month, day, the dates compare in calendar order.
    if (date_key(t.year, t.month, t.day) < date_key(s.year, s.month, s.day)) return -1;
    return lbRTC_GetIntervalDays(&s, &t);
}

s32 current(s32 player) { return player == -1 ? common_data.player_no : player; }

}  // namespace

// For a quest begun on 10 March, the 11th to 17th are period 1 and the 18th to 27th period 2. A
// date before the start gives -1 and ends up as 3.
s32 mSC_LightHouse_get_period(const lbRTC_time* t) {
    if (t == nullptr || !has_quest()) return 3;
    const s32 d = days_from_start(*t);
    if (d == 0) return 0;
    if (d >= 1 && d <= 7) return 1;
    if (d >= 8 && d <= 17) return 2;
    return 3;
}

s32 mSC_LightHouse_day(const lbRTC_time* t) {
    if (t == nullptr || !has_quest()) return 0;
    const s32 d = days_from_start(*t) - 1;
    if (d < 0) return 0;
    // Clamped to a valid bit of light, so the result alone does not show that a night is running.
    return d > 6 ? 6 : d;
}

s32 mSC_LightHouse_Event_Check(s32 player) {
    const s32 b = current(player);
    if (b < 0 || b > 3 || mSC_LightHouse_get_period(&now()) != 2 || ((rec().cleared >> b) & 1)) return 0;
    const bool january = rec().month == 1;
    // Success needs all seven nights and goes to residents who lit at least one; failure is told
    // to those who started the quest.
    if ((rec().light & 0x7F) == 0x7F) {
        if (!((rec().players >> (4 + b)) & 1)) return 0;
        return january ? 1 : 3;
    }
    if (!((rec().players >> b) & 1)) return 0;
    return january ? 2 : 4;
}

void mSC_LightHouse_Event_Clear(s32 player) {
    const s32 b = current(player);
    if (b < 0 || b > 3) return;
    // The result is asked before the player is marked: after a failure
    // every resident is told at once.
    const s32 result = mSC_LightHouse_Event_Check(b);
    rec().cleared = static_cast<u8>(rec().cleared | (1u << b));
    if (result == 2 || result == 4) rec().cleared = static_cast<u8>(rec().cleared | 0x0F);
}

// Reads the start month, so it must be asked before the record is cleared.
u16 mSC_LightHouse_Event_Present_Item(s32) { return rec().month == 1 ? 0x30B0 : 0x1FE4; }

void mSC_LightHouse_clear_data(void) { std::memset(&rec(), 0, sizeof(LightHouse_info)); }

s32 mSC_LightHouse_Event_Start(void) {
    if (!has_quest()) return 1;
    if (mSC_LightHouse_get_period(&now()) != 3) return 0;
    mSC_LightHouse_clear_data();
    return 1;
}

s32 mSC_LightHouse_Talk_After_Check(void) {
    return mSC_LightHouse_get_period(&now()) != 3 && (rec().players & 0x0F) != 0 ? 1 : 0;
}

void mSC_LightHouse_Quest_Start(void) {
    mSC_LightHouse_clear_data();
    lbRTC_ymd today;
    mTM_set_renew_time(&today, &now());
    rec().year = today.year;
    rec().month = today.month;
    rec().day = today.day;
    // Only a resident has a start bit; a visitor's would land on the first
    // resident's switch-on bit.
    const s32 p = common_data.player_no;
    if (p <= 3) rec().players = static_cast<u8>(rec().players | (1u << p));
}

s32 mSC_LightHouse_Switch_Check(void) {
    lbRTC_time t = now();
    // Six hours back, the small hours belong to the evening before: 02:00 on the 12th counts as
    // 20:00 on the 11th.
    lbRTC_Sub_hh(&t, 6);
    if (!has_quest() || mSC_LightHouse_get_period(&t) != 1) return 1;
    return (rec().light >> mSC_LightHouse_day(&t)) & 1;
}

s32 mSC_LightHouse_In_Check(void) {
    const s32 p = common_data.player_no;
    if (p > 3 || mEv_CheckFirstJob() || !has_quest() || mSC_LightHouse_get_period(&now()) != 1) return 0;
    if (now().hour < 18 || now().hour > 21) return 0;
    return ((rec().light >> mSC_LightHouse_day(&now())) & 1) == 0 ? 1 : 0;
}

// Checks neither period nor hour; mSC_LightHouse_In_Check does that.
void mSC_LightHouse_Switch_On(void) {
    rec().light = static_cast<u8>(rec().light | (1u << mSC_LightHouse_day(&now())));
    const s32 p = common_data.player_no;
    if (p <= 3) rec().players = static_cast<u8>(rec().players | (1u << (4 + p)));
}

void mSC_LightHouse_Delete_Player(s32 player) {
    if (player < 0 || player > 3) return;
    // The lit nights stay, but this slot loses its claim to the success reward.
    rec().players = static_cast<u8>(rec().players & ~(1u << (4 + player)));
}

s32 mSC_LightHouse_travel_check(void) { return mSC_LightHouse_get_period(&now()) == 1 ? 1 : 0; }
