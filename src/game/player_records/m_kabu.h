// Turnip prices: the Sunday buying price, the market of the week and the
// shop's buying price for Monday to Saturday, drawn once a week.
#pragma once
#include "pc_types.h"
#include "services/lb_rtc.h"

enum { Kabu_MARKET_A = 0, Kabu_MARKET_B = 1, Kabu_MARKET_C = 2 };

// The week's prices (24 bytes of the town image, little-endian).
struct Kabu_info {
    u16 price[7];  // 0 the Sunday buying price, 1-6 Monday to Saturday
    u16 market;    // 0 A (spike), 1 B (wave), 2 C (falling)
    lbRTC_time week_start;  // the Sunday that starts the week, 00:00:00
};
static_assert(sizeof(Kabu_info) == 24, "turnip record size");

u16 Kabu_get_price(void);
void Kabu_manager(void);
void Kabu_decide_price_schedule(void);
void Kabu_decide_price_schedule_without_sunday(void);
void Kabu_decide_price_sunday(void);
void Kabu_decide_trade_market(void);
void Kabu_decide_price_without_sunday(void);
void Kabu_decide_price_schedule_typeA(void);
void Kabu_decide_price_schedule_typeB(void);
void Kabu_decide_price_schedule_typeC(void);
void Kabu_set_schedule_day(void);
