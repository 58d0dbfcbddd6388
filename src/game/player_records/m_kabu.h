// Turnip prices: the Sunday buying price, the market of the week and the
// shop's buying price for Monday to Saturday, drawn once a week.
#pragma once
#include "player_records/m_kabu_types.h"
#include "pc_types.h"
#include "services/lb_rtc.h"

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
