// The fishing-tourney records. Sizes use single-precision arithmetic and
// keep integer parts, so the villagers' catches of a day come out the same
// on every run with the same draws.
#include "m_fish_record.h"

#include "m_home.h"
#include "m_private.h"
#include "m_shop.h"
#include "actor/controls/ac_event_manager.h"
#include "field/m_field_conv.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "pc_port_services.h"
#include "message/m_handbill.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_name.h"

#include <cstring>
#include "player_records/m_home_info_types.h"

namespace {

// The land name written for a villager holder.
const u8 l_name[5] = {0x98, 0xA6, 0x8F, 0xA1, 0x20};

}  // namespace

void mFR_set_villager_land_name(u8* land_name) {
    // Only five bytes are copied, so a sixth byte of the name keeps what the caller left there;
    // callers clear the field first.
    std::memcpy(land_name, l_name, sizeof l_name);
    if (!g_pc_ko_mode) return;
    // The patched land name: at most six bytes, blanks after a shorter text.
    static const char fallback[7] = {(char)0x98, (char)0xA6, (char)0x8F, (char)0xA1, 0x20, 0, 0};
    const char* text = pc_ko_patched_str(mFR_KO_LAND_NAME_STR, fallback);
    // Getting the very fallback pointer back means there is no patched text, and the bytes copied
    // above stand as they are.
    if (text == fallback) return;
    const size_t n = strnlen(text, LAND_NAME_LEN);
    std::memset(land_name, ' ', LAND_NAME_LEN);
    std::memcpy(land_name, text, n);
}

namespace {

// The array lives in the save data, so every write through this pointer changes the town itself.
Fish_record* records() { return Save_Get(fishing_record); }
const lbRTC_time& now() { return common_data.time.now_time; }

// Packs year, month and day so that comparing two keys compares the dates: 9 June 2002 gives
// 0x07D20609. The time of day is left out.
u32 date_key(const lbRTC_time& t) { return (u32)t.year << 16 | (u32)t.month << 8 | t.day; }
// Like date_key but down to the second, for comparisons within one day.
u64 stamp(const lbRTC_time& t) {
    return (u64)t.year << 40 | (u64)t.month << 32 | (u64)t.day << 24 | (u64)t.hour << 16 | (u64)t.min << 8 | t.sec;
}
// Size alone marks a slot as free; its date and holder are not looked at.
bool empty(const Fish_record& r) { return r.size == 0; }

// The one buffer behind mEv_fishday_day: each successful call overwrites it, so callers copy the
// date before asking for another.
lbRTC_ymd l_fishday;

}  // namespace

// Squaring the draw crowds class 2 towards 50 and the default class towards 30, while class 1 is
// spread evenly. A draw of 0.5 gives 40 in class 1, 55 in class 2 and 25 otherwise; fractions are
// cut off.
s32 mFR_fish_rndsize(s32 size_class) {
    const f32 r = fqrand();
    switch (size_class) {
    case 1: return static_cast<s32>(30.0f + 20.0f * r);
    case 2: return static_cast<s32>(50.0f + 20.0f * r * r);
    default: return static_cast<s32>(30.0f - 20.0f * r * r);
    }
}

// Later hours open larger classes: before 9 only class 0, from 9 classes 0 and 1, from 15 classes
// 0 to 2. Before 9 no draw is spent on the class, so an early catch uses one draw and a later one
// two.
s32 mFR_make_NpcRecord(s32 hour) {
    s32 size_class = 0;
    if (hour >= 15)
        size_class = static_cast<s32>(fqrand() * 3.0f);
    else if (hour >= 9)
        size_class = static_cast<s32>(fqrand() * 2.0f);
    return mFR_fish_rndsize(size_class);
}

void mFR_delete_record(Fish_record* rec) {
    if (rec != nullptr) std::memset(rec, 0, sizeof *rec);
}

// Matches the date only, so a record is found at any hour of its day. The result points into the
// save data, or is null when that day has none.
Fish_record* mFR_get_record(const lbRTC_time* date) {
    for (s32 i = 0; i < mFR_RECORD_NUM; i++)
        if (!empty(records()[i]) && date_key(records()[i].time) == date_key(*date)) return &records()[i];
    return nullptr;
}

Fish_record* mFR_get_free_record(void) {
    for (s32 i = 0; i < mFR_RECORD_NUM; i++)
        if (empty(records()[i])) return &records()[i];
    return nullptr;
}

// Meant for a full table: the record with the earliest date is wiped and its slot handed back
// empty. On equal dates the lower index goes.
Fish_record* mFR_recycle_record(void) {
    Fish_record* oldest = &records()[0];
    for (s32 i = 1; i < mFR_RECORD_NUM; i++)
        if (date_key(records()[i].time) < date_key(oldest->time)) oldest = &records()[i];
    mFR_delete_record(oldest);
    return oldest;
}

// Compares dates, not times, so a record stamped later on the same day stays.
void mFR_delete_after_record(const lbRTC_time* date) {
    for (s32 i = 0; i < mFR_RECORD_NUM; i++)
        if (!empty(records()[i]) && date_key(records()[i].time) > date_key(*date)) mFR_delete_record(&records()[i]);
}

// A holder who is none of the town's players gets no letter, so such a record is dropped once its
// day is not the given one.
void mFR_delete_npc_record(const lbRTC_time* date) {
    for (s32 i = 0; i < mFR_RECORD_NUM; i++) {
        Fish_record& r = records()[i];
        if (!empty(r) && date_key(r.time) != date_key(*date) && mPr_GetPrivateIdx(&r.holder) == -1)
            mFR_delete_record(&r);
    }
}

// Both clean-ups run first, so a past record is recycled only when all five slots are still taken.
// A player's record lost that way loses its present letter too.
Fish_record* mFR_new_record(const lbRTC_time* date) {
    mFR_delete_after_record(date);
    mFR_delete_npc_record(date);
    Fish_record* rec = mFR_get_free_record();
    return rec != nullptr ? rec : mFR_recycle_record();
}

// Replaces today's record without comparing sizes; whether the catch beats the old one must be
// decided before the call.
void mEv_fishRecord_set(const Personal_id* holder, s32 size) {
    if (holder == nullptr) return;
    Fish_record* rec = mFR_get_record(&now());
    if (rec == nullptr) rec = mFR_new_record(&now());
    rec->holder = *holder;
    rec->size = size;
    rec->time = now();
}

s32 mEv_fishRecord_local(Personal_id* holder_out, s32* size_out, lbRTC_time* time, s32 bar) {
    // One draw is spent before the catches begin; the draws that follow
    // must stay where every other run of the day expects them.
    (void)fqrand();
    s32 best = 0;
    lbRTC_time end = *time;
    end.hour = 17;
    end.min = 50;
    end.sec = 0;
    // One catch every 30 minutes, starting at the given time and ending before 17:50. From 6:00
    // that makes 24 catches, the last at 17:30; from 17:20 it makes one.
    while (stamp(*time) < stamp(end)) {
        const s32 catch_size = mFR_make_NpcRecord(time->hour);
        if (catch_size > best) best = catch_size;
        lbRTC_Add_mm(time, 30);
    }
    // The caller's time moves to 18:00 whether or not a villager wins, which marks the day as
    // settled.
    time->hour = 18;
    time->min = 0;
    time->sec = 0;
    // A tie keeps the standing record. The holder is not written then, so callers use it only
    // after a result of 1.
    if (bar >= best) {
        if (size_out != nullptr) *size_out = best;
        return 0;
    }
    if (holder_out != nullptr) {
        Personal_id id;
        std::memset(&id, 0, sizeof id);
        u8 name[16];
        std::memset(name, ' ', sizeof name);
        u16 npc = 0;
        if (mEvMN_GetJointEventRandomNpc(&npc))
            mNpc_GetNpcWorldNameTableNo(name, npc);
        else
            mNpc_GetRandomAnimalName(name);
        std::memcpy(id.player_name, name, sizeof id.player_name);
        std::memset(id.land_name, 0, sizeof id.land_name);
        mFR_set_villager_land_name(id.land_name);
        *holder_out = id;
    }
    if (size_out != nullptr) *size_out = best;
    return 1;
}

namespace {
// Settles a record's day: a villager that beats it takes it over.
void settle(Fish_record& r) {
    Personal_id v;
    s32 size = 0;
    // The record's own time is passed and comes back as 18:00:00. Settling it again finds no
    // catches left, best stays 0, and a positive size stands.
    if (mEv_fishRecord_local(&v, &size, &r.time, r.size)) {
        r.holder = v;
        r.size = size;
    }
}
}  // namespace

void mEv_fishRecord_holder(Personal_id* holder_out, s32* size_out, const lbRTC_ymd* date) {
    if (date == nullptr) return;
    for (s32 i = 0; i < mFR_RECORD_NUM; i++) {
        Fish_record& r = records()[i];
        if (empty(r) || r.time.year != date->year || r.time.month != date->month || r.time.day != date->day) continue;
        settle(r);
        if (holder_out != nullptr) *holder_out = r.holder;
        if (size_out != nullptr) *size_out = r.size;
        return;
    }
    // With no stored record the villagers' catches are simulated from 6:00 against a bar of 0.
    // Nothing is saved, so another call draws anew.
    lbRTC_time t = now();
    t.hour = 6;
    t.min = 0;
    t.sec = 0;
    Personal_id v;
    std::memset(&v, 0, sizeof v);
    s32 size = 0;
    mEv_fishRecord_local(&v, &size, &t, 0);
    if (holder_out != nullptr) *holder_out = v;
    if (size_out != nullptr) *size_out = size;
}

lbRTC_ymd* mEv_fishday_day(s32 year, s32 month, s32 n) {
    const s32 w = lbRTC_Week(static_cast<u16>(year), static_cast<u8>(month), 7);
    // The weekday of the 7th, Sunday being 0, gives the first Sunday, and n counts on from 0. In
    // June 2002 the 7th is a Friday (5), so n = 0 gives the 2nd and n = 4 the 30th. A month
    // without a fifth Sunday yields null.
    const s32 d = 7 * (n + 1) - w;
    if (d > lbRTC_GetDaysByMonth(static_cast<u16>(year), static_cast<u8>(month))) return nullptr;
    l_fishday = {static_cast<u16>(year), static_cast<u8>(month), static_cast<u8>(d)};
    return &l_fishday;
}

s32 mEv_fishday(lbRTC_ymd* out, const lbRTC_time* time) {
    if (out == nullptr || time == nullptr) return 0;
    lbRTC_time t = *time;
    // Six hours ahead, the date changes at 18:00, so a tourney day counts as past from the hour
    // its record is settled.
    lbRTC_Add_hh(&t, 6);
    const u32 today = date_key(t);
    s32 slot = 4;
    // The Sundays of one month, latest first, that lie before t's date.
    auto month_sundays = [&](s32 year, s32 month) {
        for (s32 n = 4; n >= 0 && slot >= 0; n--) {
            const lbRTC_ymd* d = mEv_fishday_day(year, month, n);
            if (d == nullptr) continue;
            if (((u32)d->year << 16 | (u32)d->month << 8 | d->day) >= today) continue;
            out[slot--] = *d;
        }
    };
    // Months are visited from latest to earliest while slots fill from 4 down, leaving out in
    // ascending order. Last year's two months hold at least eight Sundays, enough to fill all
    // five.
    if (t.month >= 11) month_sundays(t.year, 11);
    if (t.month >= 6) month_sundays(t.year, 6);
    month_sundays(t.year - 1, 11);
    month_sundays(t.year - 1, 6);
    return slot < 0 ? 1 : 0;
}

void mFR_fishRecord_last_holder(void) {
    for (s32 i = 0; i < mFR_RECORD_NUM; i++) {
        Fish_record& r = records()[i];
        if (!empty(r) && stamp(r.time) <= stamp(now())) settle(r);
    }
}

void mFR_sort_record(void) {
    Fish_record* r = records();
    for (s32 i = 0; i < mFR_RECORD_NUM - 1; i++) {
        for (s32 j = i + 1; j < mFR_RECORD_NUM; j++) {
            if (empty(r[j])) continue;
            // Empty slots sink to the end and the rest are ordered from the earliest day, which is
            // also the order the letters go out.
            if (empty(r[i]) || date_key(r[i].time) > date_key(r[j].time)) {
                const Fish_record tmp = r[i];
                r[i] = r[j];
                r[j] = tmp;
            }
        }
    }
}

void mFR_GetFishPresentMail(const Fish_record* rec, Mail* mail) {
    mMl_clear_mail(mail);
    const u16 present = mSP_SelectFishingPresent(mPr_GetPrivateIdx(&rec->holder));
    u8 name[10];
    mIN_copy_name_str(name, present);
    mHandbill_Set_free_str(0, name, 10);
    s32 name_pos = 0;
    mHandbill_Load_HandbillFromRom(mail->header, &name_pos, mail->footer, mail->body,
                                   574 + (((rec->time.day - 1) / 7) & 3));
    mail->header_name_pos = static_cast<u8>(name_pos);
    mail->type = 0;
    mail->letter_kind = 9;
    mail->present = present;
    mail->paper = 15;
    mail->to.personal_id = rec->holder;
    mail->to.kind = 0;
}

namespace {
// Puts the letter into the holder's house mailbox, else hands it to the
// post office while it keeps at most four; 1 when delivered.
bool deliver(Mail* mail, s32 player) {
    const s32 house = mHS_get_arrange_idx(player);
    if (house >= 0 && house <= 3) {
        Mail* box = Save_Get(homes)[house].mailbox;
        const s32 slot = mMl_chk_mail_free_space(box, 10);
        if (slot != -1) {
            mMl_copy_mail(&box[slot], mail);
            return true;
        }
    }
    if (mPO_get_keep_mail_sum() <= 4) return mPO_receipt_proc(mail, 0) != 0;
    return false;
}
}  // namespace

void mFR_Fishmail_send(void) {
    Mail* mail = static_cast<Mail*>(brevik_malloc(sizeof(Mail)));
    if (mail == nullptr) return;
    for (s32 i = 0; i < mFR_RECORD_NUM; i++) {
        Fish_record& r = records()[i];
        const s32 player = mPr_GetPrivateIdx(&r.holder);
        // A record settled today carries 18:00, so its letter waits until the clock reaches that
        // hour.
        if (r.size <= 0 || player == -1 || stamp(r.time) > stamp(now())) continue;
        mFR_GetFishPresentMail(&r, mail);
        // A record is cleared only once its letter is delivered; otherwise it stays and the next
        // call tries again.
        if (deliver(mail, player)) mFR_delete_record(&r);
    }
    brevik_free(mail);
}

void mFR_fishmail(void) {
    const lbRTC_time today = now();
    mFR_delete_after_record(&today);
    // Settling comes before the villagers' records are deleted, because it can hand a player's
    // record to a villager, and that one must then go as well.
    mFR_fishRecord_last_holder();
    mFR_delete_npc_record(&today);
    mFR_sort_record();
    mFR_Fishmail_send();
}
