// The input script's commands on the town's events and clock: end the
// part-time job or finish it as the game does, make a special event happen
// today (and place its visitor on a house plot), and move the console clock
// to a time of day.
#include "pc_input_script.h"
#include "pc_script_game.h"

#include "actor/controls/ac_intro_demo.h"
#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "sdk/os.h"
#include "services/lb_rtc.h"

#include <cstdio>
#include <initializer_list>

namespace {

constexpr s32 kWeeklyVisitor = 68;
// The event place a visitor to a house plot keeps.
constexpr s32 kLotPlace = 81;
// The reserved house plots' items.
constexpr u16 kFirstLot = 0x5810, kLastLot = 0x5824;
constexpr s32 kDaySeconds = 86400;

// A visitor has no flags of its own: its number would name another
// player's flag of the next kind.
s32 player_flag(u32 base) { return common_data.player_no < PLAYER_NUM ? mEv_CheckEvent(base + common_data.player_no) : 0; }

void end_job(u32 frame) {
    if (common_data.player_no < PLAYER_NUM) {
        for (u32 base : {mEv_FLAG_FIRST_JOB, mEv_FLAG_JOB_STAGE2, mEv_FLAG_JOB_STAGE3}) {
            mEv_EventOFF(base + common_data.player_no);
        }
    }
    printf("[INPUT] frame %u: part-time job over\n", frame);
}

void finish_job(Game_play* play, u32 frame) {
    aID_first_job(play);
    printf("[INPUT] frame %u: part-time job finished (job %d, VTL wait %d)\n", frame, mEv_CheckFirstJob(),
           player_flag(mEv_FLAG_JOB_STAGE2));
}

// The visitor of a special event that comes to a house plot; 0 for others.
u16 lot_visitor(s32 type) {
    switch (type) {
        case 75: return 0x5826;
        case 76: return 0x5828;
        case 77: return 0x5827;
        default: return 0;
    }
}

void log_lots(u32 frame) {
    for (s32 bz = 1; bz <= 6; bz++) {
        for (s32 bx = 1; bx <= 5; bx++) {
            const Item_no* items = mFI_BkNumtoUtFGTop(bx, bz);
            if (items == nullptr) continue;
            for (s32 u = 0; u < 256; u++) {
                if (items[u] < kFirstLot || items[u] > kLastLot) continue;
                printf("[INPUT] frame %u: lot block %d,%d unit %d,%d\n", frame, bx, bz, u % 16, u / 16);
            }
        }
    }
}

void place_visitor(s32 type, s32 placement, u32 frame) {
    const u16 actor = lot_visitor(type);
    if (actor == 0) {
        printf("[INPUT] frame %u: visitor %d does not come to a lot\n", frame, type);
        return;
    }
    if (mEv_get_common_place(type, kLotPlace) != nullptr) {
        printf("[INPUT] frame %u: visitor %d is placed already\n", frame, type);
        return;
    }
    mEv_place* place = mEv_reserve_common_place(type, kLotPlace);
    if (place == nullptr) return;
    place->actor_name = actor;
    place->block_x = placement >> 24 & 0xFF;
    place->block_z = placement >> 16 & 0xFF;
    place->unit_x = placement >> 8 & 0xFF;
    place->unit_z = placement & 0xFF;
}

void special_event(Game_play* play, const PCScriptEvent* ev, u32 frame) {
    const lbRTC_time& t = common_data.time.now_time;
    const u16 today = static_cast<u16>(t.month << 8 | t.day);
    u16 tomorrow = static_cast<u16>(today + 1);
    if (t.day >= lbRTC_GetDaysByMonth(t.year, t.month)) tomorrow = static_cast<u16>((t.month % 12 + 1) << 8 | 1);
    mEv_calendar_save& calendar = Save_Get(event_save).calendar;
    const s32 type = ev->a;
    if (type == kWeeklyVisitor) {
        calendar.weekly_event = kWeeklyVisitor;
        calendar.weekly_date = today;
        calendar.weekly_state = 0;
        if (t.weekday == 0 || t.weekday == 6) printf("[INPUT] frame %u: Brackett comes on weekdays only\n", frame);
    } else {
        mEv_ClearSpecialEvent();
        calendar.special.type = static_cast<s8>(type);
        calendar.special.flag = 1;
        calendar.special.first_date = today;
        calendar.special.current_date = today;
        calendar.special.end_date = tomorrow;
        calendar.special.value = 6;
    }
    calendar.event_year = t.year;
    mEv_init_force(&play->event);
    printf("[INPUT] frame %u: special event %d today\n", frame, type);
    log_lots(frame);
    if (ev->b != 0) place_visitor(type, ev->b, frame);
}

// One more event type on today's list: the list is rebuilt from the
// calendar, with the extra type, at once.
void today_event(Game_play* play, const PCScriptEvent* ev, u32 frame) {
    if (!mEv_set_today_extra(ev->a)) {
        printf("[INPUT] frame %u: event %d is not on the calendar\n", frame, ev->a);
        return;
    }
    mEv_init_force(&play->event);
    printf("[INPUT] frame %u: event %d today\n", frame, ev->a);
}

void clock_to(const PCScriptEvent* ev, u32 frame) {
    const lbRTC_time& t = common_data.time.now_time;
    const s32 now = t.hour * 3600 + t.min * 60 + t.sec;
    s64 add = static_cast<s64>(ev->a) - now;
    if (add <= 0) add += kDaySeconds;
    printf("[INPUT] frame %u: clock %04d-%02d-%02d %02d:%02d:%02d + %lld s\n", frame, t.year, t.month, t.day, t.hour,
           t.min, t.sec, static_cast<long long>(add));
    pc_os_advance_clock(static_cast<s32>(add));
}

}  // namespace

s32 pc_script_event_command(const PCScriptEvent* ev, u32 frame) {
    Game_play* play = pc_script_play();
    switch (ev->kind) {
        case PC_SCRIPT_NOJOB: end_job(frame); return 1;
        case PC_SCRIPT_JOBDONE: finish_job(play, frame); return 1;
        case PC_SCRIPT_SPEVENT: special_event(play, ev, frame); return 1;
        case PC_SCRIPT_CLOCK: clock_to(ev, frame); return 1;
        case PC_SCRIPT_EVENT: today_event(play, ev, frame); return 1;
        default: return 0;
    }
}
