// The records and constants of m_kabu.h without its functions. The one global
// record holds them, so a file that sees only that record is not rebuilt when
// a function there changes.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc_types.h"

enum { Kabu_MARKET_A = 0, Kabu_MARKET_B = 1, Kabu_MARKET_C = 2 };

// The week's prices (24 bytes of the town image, little-endian).
struct Kabu_info {
    u16 price[7];  // 0 the Sunday buying price, 1-6 Monday to Saturday
    u16 market;    // 0 A (spike), 1 B (wave), 2 C (falling)
    lbRTC_time week_start;  // the Sunday that starts the week, 00:00:00
};
static_assert(sizeof(Kabu_info) == 24, "turnip record size");
