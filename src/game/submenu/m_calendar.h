// The calendar record's services: marking days played and events taken part
// in, testing marks, dropping marks that left the twelve-month window or lie
// after a clock set back, and checking a loaded record. Player numbers 0-3
// are the town's players, 4 a visitor (no record), -1 the current player.
#pragma once
#include "pc_types.h"
#include "submenu/m_calendar_types.h"

enum { mCD_KIND_NONE = 255 };

// The record of a player (-1 current); null for the visitor or a bad number.
Calendar_info* mCD_calendar_record(s32 player);

void mCD_calendar_clear(s32 player);
void mCD_calendar_check_delete(s32 player, u16 year, u8 month, u8 day);
void mCD_calendar_wellcome_on(void);
void mCD_calendar_event_on(u16 year, u8 month, u8 day, u8 kind);
// Numbers are taken wide as the event characters pass them: year, month 1-12,
// day 1-31, kind 0-28, 101-103 or 255.
s32 mCD_calendar_event_check(s32 year, s32 month, s32 day, s32 player, s32 kind);
s32 mCD_visiter_chk(s32 player, u8 month, u8 day);
s32 mCD_soncho_chk(u16 year, u8 month, u8 day, s32 player);
s32 mCD_sp_soncho_chk(u16 year, u8 month, u8 day, const Calendar_info* cal);
s32 mCD_calendar_check_harvest_moon_viewing(const Calendar_info* cal, u8 month);
s32 mCD_GetIntervalMonths(u16 year1, u8 month1, u16 year2, u8 month2);
void mCD_calendar_clear_interval(Calendar_info* cal, s32 months);
void mCD_calendar_clear_day(Calendar_info* cal, u16 year, u8 month, u8 day);
s32 mCD_make_icon(u16 year, u8 month, u8 day, s32 player);

// A record read from a save is outside input: one with a value no record can
// hold (a day bit past the month's 31 days, a lock above 1, a nonzero
// reserved byte, a newest month outside 2001-2099 / 1-12 unless both are 0)
// is zeroed. 1 when it was zeroed.
s32 mCD_calendar_repair(Calendar_info* cal);
// Repairs the four players' records after a save is loaded, logging each.
void mCD_calendar_check_loaded(void);
