// The records and constants of m_fish_record.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"
#include "player_records/m_personal_id_types.h"

struct Mail;

enum { mFR_RECORD_NUM = 5 };
static_assert(mFR_RECORD_NUM == 5, "the town image holds five records");

// One tourney day's best catch (28 bytes of the town image); all zeros
// when empty.
struct Fish_record {
    Personal_id holder;
    lbRTC_time time;  // the catch; 18:00:00 once the day's villager catches are settled
    s32 size;         // 0 empty
};
static_assert(sizeof(Fish_record) == 28, "tourney record size");
