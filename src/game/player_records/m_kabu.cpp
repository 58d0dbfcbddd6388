// Turnip prices. All arithmetic is single precision, as the prices of a
// week are compared with those the clerks quote; a price is the integer
// part of its value.
#include "m_kabu.h"

#include "frame/m_common_data.h"
#include "libcq/qrand.h"

namespace {
Kabu_info& kabu() { return Save_Get(kabu_price_schedule); }
const lbRTC_time& now() { return common_data.time.now_time; }
// A time as one number that orders like the calendar, down to the second.
u64 stamp(const lbRTC_time& t) {
    return (u64)t.year << 40 | (u64)t.month << 32 | (u64)t.day << 24 | (u64)t.hour << 16 | (u64)t.min << 8 | t.sec;
}

// Per current market: the chance to go to A, then to B; C takes the rest.
const f32 next_trade_market_typeA[2] = {0.5f, 0.3f};
const f32 next_trade_market_typeB[2] = {0.6f, 0.2f};
const f32 next_trade_market_typeC[2] = {0.6f, 0.3f};
const f32* const next_trade_market[3] = {next_trade_market_typeA, next_trade_market_typeB, next_trade_market_typeC};

// Two single-precision steps below 0.15: the falling market's spread.
f32 typeC_spread() {
    const u32 bits = 0x3E199998u;
    f32 f;
    __builtin_memcpy(&f, &bits, sizeof f);
    return f;
}
}  // namespace

u16 Kabu_get_price(void) {
    const u8 wd = now().weekday;
    return kabu().price[wd < 7 ? wd : 0];
}

void Kabu_decide_price_sunday(void) {
    const f32 r = fqrand();
    kabu().price[0] = static_cast<u16>(100.0f * (1.0f + (r - 0.5f) * 0.6f));
}

void Kabu_decide_trade_market(void) {
    u16 t = kabu().market;
    if (t > 2) t = 0;
    f32 r = fqrand();
    const f32* row = next_trade_market[t];
    u16 next;
    if (row[0] > r) {
        next = Kabu_MARKET_A;
    } else {
        r -= row[0];
        next = row[1] > r ? Kabu_MARKET_B : Kabu_MARKET_C;
    }
    kabu().market = next;
}

void Kabu_decide_price_schedule_typeB(void) {
    Kabu_info& k = kabu();
    const f32 p0 = static_cast<f32>(k.price[0]);
    f32 f = p0, rise = 1.05f, drop = 0.1f;
    for (s32 day = 1; day <= 6; day++) {
        if (drop > fqrand()) {
            const f32 a = 0.7f * f, b = 0.8f * p0;
            f = a < b ? a : b;
            const f32 d = 0.3f * drop;
            drop = d < 0.1f ? d : 0.1f;
        } else {
            f = f * rise;
            rise = rise + 0.01f;
            drop = drop + 0.14f;
        }
        k.price[day] = static_cast<u16>(f);
    }
}

void Kabu_decide_price_schedule_typeA(void) {
    Kabu_decide_price_schedule_typeB();
    const s32 day = 1 + static_cast<s32>(fqrand() * 5.0f);
    kabu().price[day] = static_cast<u16>(8 * kabu().price[0]);
}

void Kabu_decide_price_schedule_typeC(void) {
    Kabu_info& k = kabu();
    f32 f = static_cast<f32>(k.price[0]);
    const f32 spread = typeC_spread();
    for (s32 day = 1; day <= 6; day++) {
        f = f * (0.8f + spread * fqrand());
        k.price[day] = static_cast<u16>(f);
    }
}

void Kabu_decide_price_without_sunday(void) {
    static void (*const process[3])(void) = {Kabu_decide_price_schedule_typeA, Kabu_decide_price_schedule_typeB,
                                             Kabu_decide_price_schedule_typeC};
    process[kabu().market <= 2 ? kabu().market : 0]();
}

void Kabu_set_schedule_day(void) {
    lbRTC_time t = now();
    t.hour = t.min = t.sec = 0;
    lbRTC_Sub_DD(&t, t.weekday);
    t.weekday = 0;
    kabu().week_start = t;
}

void Kabu_decide_price_schedule_without_sunday(void) {
    Kabu_decide_trade_market();
    Kabu_decide_price_without_sunday();
    Kabu_set_schedule_day();
}

void Kabu_decide_price_schedule(void) {
    Kabu_decide_price_sunday();
    Kabu_decide_price_schedule_without_sunday();
}

void Kabu_manager(void) {
    const lbRTC_time& t = now();
    const lbRTC_time& ws = kabu().week_start;
    if (lbRTC_IsEqualDate(t.year, t.month, t.day, ws.year, ws.month, ws.day) == 0) {
        Kabu_decide_price_schedule_without_sunday();
        return;
    }
    lbRTC_time end = ws, before = ws;
    lbRTC_Add_DD(&end, 7);
    lbRTC_Sub_DD(&before, 7);
    // At or after the week's end, or more than a week before its start (the
    // clock was set back): a new week.
    if (stamp(t) >= stamp(end) || stamp(t) < stamp(before)) Kabu_decide_price_schedule();
}
