// The records and constants of m_lighthouse.h without its functions. The one
// global record holds them, so a file that sees only that record is not
// rebuilt when a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"

// The town-wide quest record (8 bytes of the town image).
struct LightHouse_info {
    u16 year;  // of the start day
    u8 month;
    u8 day;       // 0: no quest
    u8 light;     // bit d: night d was lit
    u8 players;   // bit p: player p started it; bit 4 + p: player p lit it
    u8 cleared;   // bit p: player p was told the result
    u8 pad;
};
static_assert(sizeof(LightHouse_info) == 8, "lighthouse record size");
