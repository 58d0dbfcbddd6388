// The calendar record each player keeps in the town save: which days of the
// last twelve months the player played and took part in events, the yearly
// event flags, and the diary lock. Its layout is part of the save image.
#pragma once
#include "pc_types.h"

// Flags of the yearly events (bits of `event_flags`).
enum {
    mCD_FLAG_JUNE_SUNDAY = 0x01,   // kind 11, the third Sunday of June
    mCD_FLAG_LAND_DAY = 0x02,      // kind 4, the town's July day
    mCD_FLAG_AUG12 = 0x04,         // kind 16
    mCD_FLAG_AUG21 = 0x08,         // kind 1
    mCD_FLAG_MOON_SEP = 0x10,      // kind 17 in September
    mCD_FLAG_MOON_OCT = 0x20,      // kind 17 in October
    mCD_FLAG_NOV11 = 0x40,         // kind 19
};

struct Calendar_info {
    u32 played_days[12];  // word m-1 for month m; bit d-1 for day d
    u32 event_days[12];
    u16 event_flags;
    u8 diary_locked;      // 1: other players may not read the diary
    u8 reserved;
    u16 last_year;        // the newest month kept; 0 when new
    u8 last_month;        // 1-12; 0 when new
    u8 pad;
};
static_assert(sizeof(Calendar_info) == 104, "calendar record is 104 bytes");
static_assert(__builtin_offsetof(Calendar_info, event_flags) == 96, "yearly flags");
static_assert(__builtin_offsetof(Calendar_info, diary_locked) == 98, "diary lock");
static_assert(__builtin_offsetof(Calendar_info, last_year) == 100, "newest year");
static_assert(__builtin_offsetof(Calendar_info, last_month) == 102, "newest month");
