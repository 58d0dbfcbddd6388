// The clock library: calendar arithmetic against the standard library's
// civil calendar, the add/subtract carries, the live and frozen clock, and
// the lunisolar table against its generator and against itself.
#include "services/lb_rtc.h"
#include "frame/m_common_data.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>

namespace {

using namespace std::chrono;

// Takes its arguments in calendar order and reorders them for the structure, which begins with the
// seconds. The weekday stays 0 unless given, and it isn't worked out from the date, which matters
// wherever whole structures are compared.
lbRTC_time T(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int wd = 0) {
    return lbRTC_time{static_cast<u8>(s), static_cast<u8>(mi), static_cast<u8>(h), static_cast<u8>(d),
                      static_cast<u8>(wd), static_cast<u8>(mo), static_cast<u16>(y)};
}

// Gives a day count from the standard library, so two results can be subtracted to get the
// expected number of days.
sys_days civil(int y, int m, int d) { return sys_days(year_month_day(year(y), month(m), day(d))); }

TEST(LbRtcCalendar, WeekdayAndValidityOfEveryDayMatchTheCivilCalendar) {
    for (sys_days d = civil(1901, 1, 1); d <= civil(2099, 12, 31); d += days(1)) {
        const year_month_day ymd(d);
        const int y = int(ymd.year()), m = unsigned(ymd.month()), dd = unsigned(ymd.day());
        // Both sides count the weekday from Sunday as 0.
        ASSERT_EQ(lbRTC_Week(y, m, dd), static_cast<int>(weekday(d).c_encoding())) << y << "-" << m << "-" << dd;
        const lbRTC_time t = T(y, m, dd, 23, 59, 59);
        ASSERT_EQ(lbRTC_IsValidTime(&t), 1);
        ASSERT_EQ(lbRTC_GetDaysByMonth(y, m), static_cast<int>(unsigned((ymd.year() / ymd.month() / last).day())));
    }
    // Each rejected row breaks a limit of the year, month, day, hour, minute or second. The 29th
    // of February passes in 2000, which is a leap year by the 400-year rule, and fails in 2001.
    struct Case {
        lbRTC_time t;
        int valid;
    } cases[] = {
        {T(2100, 2, 29), 0}, {T(1900, 1, 1), 0}, {T(2000, 2, 29), 1}, {T(2001, 2, 29), 0},  {T(2003, 4, 31), 0},
        {T(2003, 13, 1), 0}, {T(2003, 0, 1), 0}, {T(2003, 1, 0), 0},  {T(2003, 1, 1, 24), 0}, {T(2003, 1, 1, 0, 60), 0},
        {T(2003, 1, 1, 0, 0, 60), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(lbRTC_IsValidTime(&c.t), c.valid) << c.t.year << "-" << int(c.t.month);
    // Month 0 has no days; the function answers 0 for it.
    EXPECT_EQ(lbRTC_GetDaysByMonth(2003, 0), 0);
}

TEST(LbRtcCalendar, IntervalDaysOfRandomPairsMatchTheCivilCalendar) {
    // The fixed seed makes each run draw the same pairs, so a failure can be repeated.
    std::mt19937 rng(15);
    const int span = (civil(2099, 12, 31) - civil(1901, 1, 1)).count();
    for (int i = 0; i < 20000; i++) {
        // The modulus is span + 1 so that the last day, 2099-12-31, can be drawn too.
        sys_days a = civil(1901, 1, 1) + days(rng() % (span + 1));
        sys_days b = civil(1901, 1, 1) + days(rng() % (span + 1));
        const year_month_day ya(a), yb(b);
        const int ha = rng() % 24, hb = rng() % 24, ma = rng() % 60, mb = rng() % 60;
        const lbRTC_time from = T(int(ya.year()), unsigned(ya.month()), unsigned(ya.day()), ha, ma);
        const lbRTC_time to = T(int(yb.year()), unsigned(yb.month()), unsigned(yb.day()), hb, mb);
        // An end before the start, by date or by minute within the same date, must give 0 and not
        // a negative count.
        const bool to_earlier = b < a || (a == b && (hb * 60 + mb) < (ha * 60 + ma));
        // The result counts changes of date, not spans of 24 hours, so the hours matter only for
        // deciding which time is earlier.
        ASSERT_EQ(lbRTC_GetIntervalDays(&from, &to), to_earlier ? 0 : (b - a).count());
        const lbRTC_ymd da{static_cast<u16>(int(ya.year())), static_cast<u8>(unsigned(ya.month())),
                           static_cast<u8>(unsigned(ya.day()))};
        const lbRTC_ymd db{static_cast<u16>(int(yb.year())), static_cast<u8>(unsigned(yb.month())),
                           static_cast<u8>(unsigned(yb.day()))};
        // The version that takes bare dates is signed: it gives a negative count when the second
        // date is earlier.
        ASSERT_EQ(lbRTC_GetIntervalDays2(&da, &db), (b - a).count());
    }
    // One minute that crosses midnight, and the year, already counts as one day.
    const lbRTC_time a = T(2003, 12, 31, 23, 59), b = T(2004, 1, 1, 0, 0);
    EXPECT_EQ(lbRTC_GetIntervalDays(&a, &b), 1);
    const lbRTC_time c = T(2003, 12, 30, 23, 58);
    EXPECT_EQ(lbRTC_GetIntervalDays(&a, &c), 0);
    const lbRTC_time d = T(2004, 1, 1, 0, 0, 30);
    EXPECT_EQ(lbRTC_GetIntervalDays(&b, &d), 0) << "seconds are not compared";
}

TEST(LbRtcCalendar, ComparisonsAndWeeklyDays) {
    const lbRTC_time a = T(2003, 5, 5, 10, 20, 30, 1);
    lbRTC_time b = a;
    // Equal times count as reached and give 1. One second less in the second argument gives -1.
    EXPECT_EQ(lbRTC_IsOverTime(&a, &b), 1);
    b.sec = 29;
    EXPECT_EQ(lbRTC_IsOverTime(&a, &b), -1);
    b = a;
    b.weekday = 4;
    EXPECT_EQ(lbRTC_IsOverTime(&a, &b), 1) << "the weekday is ignored";
    // The mask picks the fields to compare. 0x77 leaves out the weekday, the one field that
    // differs here, and an empty mask compares nothing and so reports equal.
    EXPECT_EQ(lbRTC_IsEqualTime(&a, &b, 0x77), 1);
    EXPECT_EQ(lbRTC_IsEqualTime(&a, &b, lbRTC_WEEK), 0);
    EXPECT_EQ(lbRTC_IsEqualTime(&a, &b, 0), 1);
    // Unlike the masked comparison this one gives an order: -1 when the first date is earlier, 0
    // when equal and 1 when later. The year decides before the month and day, so December 2001 is
    // before January 2002.
    EXPECT_EQ(lbRTC_IsEqualDate(2001, 12, 31, 2002, 1, 1), -1);
    EXPECT_EQ(lbRTC_IsEqualDate(2002, 1, 2, 2002, 1, 1), 1);
    EXPECT_EQ(lbRTC_IsEqualDate(2002, 1, 1, 2002, 1, 1), 0);
    EXPECT_EQ(lbRTC_Week(2001, 1, 1), 1);
    EXPECT_EQ(lbRTC_Week(2000, 2, 29), 2);
    // The third argument is which occurrence and the fourth the weekday. The Thursdays of November
    // 2003 are the 6th, 13th, 20th and 27th, so occurrence 4 is the 27th. An occurrence past the
    // end falls back to the last one, and 0 gives the first.
    EXPECT_EQ(lbRTC_Weekly_day(2003, 11, 4, 4), 27);
    EXPECT_EQ(lbRTC_Weekly_day(2003, 11, 6, 4), 27);
    EXPECT_EQ(lbRTC_Weekly_day(2003, 11, 0, 4), 6);
    // The times are 59 minutes and 1 second apart. The result is in whole minutes and drops the
    // rest toward zero, so swapping the arguments gives -59 and not -60.
    const lbRTC_time x = T(2003, 1, 1, 1, 0), y = T(2003, 1, 1, 0, 0, 59);
    EXPECT_EQ(lbRTC_IntervalTime(&x, &y), 59);
    EXPECT_EQ(lbRTC_IntervalTime(&y, &x), -59);
    // The check returns 1 for a time that must be refused. The year 2000 is a valid calendar year
    // but lies below what a save may hold.
    lbRTC_time bad = T(2000, 1, 1);
    EXPECT_EQ(lbRTC_time_c_save_data_check(&bad), 1);
    // A time a save can hold: years 2001-2099, days up to 31, hours up to 23,
    // minutes and seconds up to 59, all inclusive.
    const struct {
        lbRTC_time t;
        s32 bad;
    } limits[] = {{T(2099, 12, 31, 23, 59, 59), 0}, {T(2100, 1, 1), 1},        {T(2001, 1, 1), 0},
                  {T(2003, 1, 32), 1},                 {T(2003, 1, 1, 0, 0, 60), 1}, {T(2003, 1, 1, 0, 60), 1},
                  {T(2003, 1, 1, 24), 1}};
    for (const auto& l : limits) EXPECT_EQ(lbRTC_time_c_save_data_check(&l.t), l.bad) << l.t.year << "-" << (int)l.t.day;
    // The weekday has to be in 0-6 but need not fit the date: the limits above accept 2001-01-01,
    // a Monday, with weekday 0.
    bad = T(2001, 1, 1, 0, 0, 0, 7);
    EXPECT_EQ(lbRTC_time_c_save_data_check(&bad), 1);
    bad.weekday = 6;
    EXPECT_EQ(lbRTC_time_c_save_data_check(&bad), 0);
}

TEST(LbRtcCalendar, AddAndSubtractCarryOneMonthAndKeepTheWeekday) {
    // Each row runs one operation on a time and gives the whole expected structure. Carries run
    // upward through the fields: 23:59 plus 61 minutes makes 120 minutes, so the minute is 0, two
    // hours carry, and 25 hours become 01:00 on the next day.
    struct Case {
        void (*op)(lbRTC_time*, s32);
        lbRTC_time in;
        s32 n;
        lbRTC_time out;
    } cases[] = {
        {lbRTC_Add_DD, T(2003, 12, 31, 0, 0, 0, 3), 1, T(2004, 1, 1, 0, 0, 0, 3)},
        {lbRTC_Add_DD, T(2004, 2, 28), 1, T(2004, 2, 29)},
        {lbRTC_Add_MM, T(2003, 12, 1), 12, T(2004, 12, 1)},
        {lbRTC_Add_MM, T(2003, 11, 1), 3, T(2004, 2, 1)},
        {lbRTC_Add_hh, T(2003, 12, 31, 23), 2, T(2004, 1, 1, 1)},
        {lbRTC_Add_mm, T(2003, 1, 1, 23, 59), 61, T(2003, 1, 2, 1, 0)},
        {lbRTC_Add_ss, T(2003, 1, 31, 23, 59, 59), 1, T(2003, 2, 1, 0, 0, 0)},
        {lbRTC_Sub_MM, T(2003, 3, 1), 3, T(2002, 12, 1)},
        {lbRTC_Sub_MM, T(2003, 3, 1), 15, T(2001, 12, 1)},
        {lbRTC_Sub_MM, T(2003, 3, 1), 4, T(2002, 11, 1)},
        {lbRTC_Sub_DD, T(2004, 3, 1), 1, T(2004, 2, 29)},
        {lbRTC_Sub_DD, T(2004, 1, 1, 0, 0, 0, 4), 1, T(2003, 12, 31, 0, 0, 0, 4)},
        {lbRTC_Sub_hh, T(2003, 5, 10, 2), 26, T(2003, 5, 9, 0)},
        {lbRTC_Sub_hh, T(2003, 5, 10, 2), 3, T(2003, 5, 9, 23)},
        {lbRTC_Sub_mm, T(2003, 1, 1, 0, 0), 1, T(2002, 12, 31, 23, 59)},
        {lbRTC_Sub_ss, T(2003, 1, 1, 0, 0, 0), 61, T(2002, 12, 31, 23, 58, 59)},
    };
    for (const Case& c : cases) {
        lbRTC_time t = c.in;
        c.op(&t, c.n);
        // The comparison covers the weekday as well, so an operation that recalculated it would
        // fail. The rows with weekday 3 and 4 move by a day and must still hold the old value.
        EXPECT_EQ(std::memcmp(&t, &c.out, sizeof t), 0)
            << c.in.year << "-" << int(c.in.month) << "-" << int(c.in.day) << " " << int(c.in.hour) << " n=" << c.n
            << " gave " << t.year << "-" << int(t.month) << "-" << int(t.day) << " " << int(t.hour) << ":" << int(t.min)
            << ":" << int(t.sec);
    }
    // Adds one to each field from the seconds upward. 59 + 1 seconds carry, the minutes reach 61
    // and the hours 25, so the day becomes 33. That is resolved against January's 31 days to 2
    // February before the month and year are added, giving 2 March 2004. Adding the month first
    // would give a different day. The weekday stays 5.
    lbRTC_time t = T(2003, 1, 31, 23, 59, 59, 5);
    const lbRTC_time iv = T(1, 1, 1, 1, 1, 1);
    lbRTC_Add_Date(&t, &iv);
    EXPECT_EQ(std::memcmp(&t, &(const lbRTC_time&)T(2004, 3, 2, 1, 1, 0, 5), sizeof t), 0)
        << t.year << "-" << int(t.month) << "-" << int(t.day);
}

// The clock's state lives in the global common_data, so it's reset on both sides of each test and
// no frozen time or fault flag carries over.
class LbRtcClock : public ::testing::Test {
protected:
    void SetUp() override { common_data_init(); }
    void TearDown() override { common_data_init(); }
};

TEST_F(LbRtcClock, LiveClockRunsOnFromASetTimeAndFrozenClockHoldsIt) {
    common_data.time.clock_live = 1;
    const lbRTC_time want = T(2005, 7, 9, 8, 7, 6);
    lbRTC_SetTime(&want);
    lbRTC_time got;
    lbRTC_GetTime(&got);
    // Real time passes between setting and reading, so the test accepts a difference from 0 up to
    // just under three seconds. Both times are turned into ticks to make the difference a plain
    // subtraction.
    const OSTime diff = lbRTC_RTCTimeToTicks(&got) - lbRTC_RTCTimeToTicks(&want);
    EXPECT_GE(diff, 0);
    EXPECT_LT(diff, OSSecondsToTicks(3));
    EXPECT_EQ(got.weekday, lbRTC_Week(got.year, got.month, got.day)) << "readers set the weekday";

    common_data.time.clock_live = 0;
    const lbRTC_time frozen = T(2010, 1, 2, 3, 4, 5);
    lbRTC_SetTime(&frozen);
    lbRTC_GetTime(&got);
    // The frozen clock gives back the stored structure byte for byte. Its weekday stays 0 although
    // 2010-01-02 is a Saturday, so the weekday is filled in for the live clock and not here.
    EXPECT_EQ(std::memcmp(&got, &frozen, sizeof got), 0);
    // Both flags are set here, and the trouble flag wins over the live one.
    common_data.time.clock_live = 1;
    common_data.time.clock_trouble = 1;
    lbRTC_GetTime(&got);
    EXPECT_EQ(std::memcmp(&got, &frozen, sizeof got), 0) << "clock trouble freezes the clock";

    lbRTC_time sample;
    EXPECT_EQ(lbRTC_IsOki(&sample), 0);
    EXPECT_EQ(lbRTC_IsAbnormal(), 0);
}

TEST_F(LbRtcClock, CastOffTownYearIsKeptWithinItsRange) {
    // Saved clock + offset at 2099-03-01: the year becomes 2098.
    const lbRTC_time t = T(2099, 3, 1, 10);
    common_data.save.save.land_hard_time = static_cast<u64>(lbRTC_RTCTimeToTicks(&t));
    // The reader adds this offset to the saved clock, so with 0 the saved time alone decides the
    // result.
    common_data.save.save.time_delta = 0;
    lbRTC_time got;
    lbRTC_GetNukegaraTime(&got);
    EXPECT_EQ(got.year, 2098);
    EXPECT_EQ(got.month, 3);
    EXPECT_EQ(got.hour, 10);
    // The weekday must belong to the corrected year, so it has to be worked out after the year is
    // changed.
    EXPECT_EQ(got.weekday, lbRTC_Week(2098, 3, 1));
    // At the other end the year 2000 and before become 2001; 2001 and 2098 stay.
    const int years[][2] = {{1999, 2001}, {2000, 2001}, {2001, 2001}, {2098, 2098}, {2099, 2098}};
    // Just the year is checked in this loop. The date, 1 June, exists in each year, so replacing
    // the year can't produce a missing day.
    for (const auto& y : years) {
        const lbRTC_time at = T(y[0], 6, 1, 10);
        common_data.save.save.land_hard_time = static_cast<u64>(lbRTC_RTCTimeToTicks(&at));
        lbRTC_GetNukegaraTime(&got);
        EXPECT_EQ(got.year, y[1]) << y[0];
    }
}

// ---------------------------------------------------------------- lunisolar

TEST(LbRkTable, CommittedTableIsTheGeneratorsOutput) {
    // The generator writes to a scratch directory and its text is compared with the committed
    // table. A change to either one alone fails here, so the table has to be regenerated along
    // with the generator.
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("make_lunisolar_table.py", {dir.file("table.inc")}), 0);
    EXPECT_EQ(pi_test::read_text(dir.file("table.inc")),
              pi_test::read_text(pi_test::source_dir() + "/src/game/services/lb_reki_table.inc"));
}

TEST(LbRkTable, KnownRowsAndLeapYears) {
    // Each pair is the Gregorian month and day on which a lunisolar month begins. Column 13 is the
    // leap month, with zeros when the year has none. In 2001 it begins on 5/23, between month 4 on
    // 4/24 and month 5 on 6/21.
    const u8 rows[3][13][2] = {
        {{2, 5}, {3, 6}, {4, 5}, {5, 4}, {6, 2}, {7, 2}, {7, 31}, {8, 29}, {9, 28}, {10, 27}, {11, 26}, {12, 26}, {0, 0}},
        {{1, 24}, {2, 23}, {3, 25}, {4, 24}, {6, 21}, {7, 21}, {8, 19}, {9, 17}, {10, 17}, {11, 15}, {12, 15}, {1, 13}, {5, 23}},
        {{2, 9}, {3, 11}, {4, 10}, {5, 9}, {6, 8}, {7, 7}, {8, 6}, {9, 4}, {10, 4}, {11, 2}, {12, 1}, {12, 31}, {0, 0}},
    };
    const int years[3] = {2000, 2001, 2100};
    for (int i = 0; i < 3; i++) {
        for (int m = 1; m <= 13; m++) {
            const u8* e = lbRk_ToSeiyoMonthAndDay(years[i], m);
            EXPECT_EQ(e[0], rows[i][m - 1][0]) << years[i] << " month " << m;
            EXPECT_EQ(e[1], rows[i][m - 1][1]) << years[i] << " month " << m;
        }
    }
    // The usual leap years, and 2033 with its leap month after month 11.
    const int leap[] = {2001, 2004, 2006, 2009, 2012, 2014, 2017, 2020, 2023, 2025, 2028, 2031, 2033,
                        2036, 2039, 2042, 2044, 2047, 2050, 2052, 2055, 2058, 2061, 2063, 2066, 2069,
                        2071, 2074, 2077, 2080, 2082, 2085, 2088, 2090, 2093, 2096, 2099};
    int n = 0;
    for (int y = 2000; y <= 2100; y++) {
        // The cursor n moves on a match and otherwise waits at the next expected year, so the list
        // must stay in ascending order and each year from 2000 to 2100 needs one comparison.
        const bool want = n < int(std::size(leap)) && leap[n] == y;
        if (want) n++;
        EXPECT_EQ(lbRk_IsKyuurekiLeapYear(y), want ? 1 : 0) << y;
        if (want) {
            EXPECT_TRUE(lbRk_KyuurekiLeapDays(y) == 29 || lbRk_KyuurekiLeapDays(y) == 30) << y;
        }
    }
    EXPECT_EQ(lbRk_IsLeapOnNextMonth(2033, 11), 1);
    EXPECT_EQ(lbRk_IsLeapOnNextMonth(2001, 4), 1);
    EXPECT_EQ(lbRk_IsLeapOnNextMonth(2001, 3), 0);
    // The leap month is numbered 13 in each year, wherever it falls; which month it follows has to
    // be asked separately.
    EXPECT_EQ(lbRk_IsLeapMonth(13), 1);
    EXPECT_EQ(lbRk_IsLeapMonth(12), 0);
}

// Walks every lunisolar day from 2000-01-01 to the end of 2100 in order:
// each converts to the Gregorian day after the previous one.
TEST(LbRkTable, EveryLunisolarDayFollowsTheLastAndRoundTrips) {
    // The first day of lunisolar 2000. The variable is carried through all the loops and isn't set
    // again at a new year, so a gap or an overlap between two years fails as well.
    sys_days expect = civil(2000, 2, 5);
    int count = 0;
    for (int y = 2000; y <= 2100; y++) {
        // Months in the order they run: the leap month after the month whose
        // start precedes it.
        int order[13];
        int k = 0;
        for (int m = 1; m <= 12; m++) {
            order[k++] = m;
            // For 2001 this gives 1, 2, 3, 4, 13, 5 and so on. Asking first whether the year has a
            // leap month keeps 13 out of ordinary years.
            if (lbRk_IsKyuurekiLeapYear(y) && lbRk_IsLeapOnNextMonth(y, m)) order[k++] = 13;
        }
        for (int i = 0; i < k; i++) {
            const int m = order[i];
            const int len = lbRk_KyuurekiDays(y, m);
            ASSERT_TRUE(len == 29 || len == 30) << y << " month " << m << " has " << len;
            for (int d = 1; d <= len; d++) {
                const lbRTC_ymd in{static_cast<u16>(y), static_cast<u8>(m), static_cast<u8>(d)};
                lbRTC_ymd g{};
                ASSERT_EQ(lbRk_ToSeiyouReki(&g, &in), 1) << y << "-" << m << "-" << d;
                const year_month_day want(expect);
                ASSERT_EQ(civil(g.year, g.month, g.day), expect)
                    << "lunisolar " << y << "-" << m << "-" << d << " gave " << g.year << "-" << int(g.month) << "-"
                    << int(g.day) << ", want " << int(want.year()) << "-" << unsigned(want.month()) << "-"
                    << unsigned(want.day());
                // The way back is sampled on one day in 211. As 211 is no multiple of 29 or 30,
                // the samples fall on different days of the month.
                if (count++ % 211 == 0) {
                    lbRTC_ymd back{};
                    ASSERT_EQ(lbRk_ToKyuuReki(&back, &g), 1);
                    EXPECT_EQ(back.year, in.year);
                    EXPECT_EQ(back.month, in.month);
                    EXPECT_EQ(back.day, in.day);
                }
                expect += days(1);
            }
        }
    }
}

TEST(LbRkTable, ConversionEdgesEquinoxesAndHarvestMoons) {
    // Lengths are the distance to the start of the next month: month 7 of 2000 runs from 7/31 to
    // 8/29, and the leap month of 2001 from 5/23 to 6/21, 29 days each.
    EXPECT_EQ(lbRk_KyuurekiDays(2000, 7), 29);
    EXPECT_EQ(lbRk_KyuurekiDays(2001, 13), 29);
    lbRTC_ymd out{1, 2, 3};
    const lbRTC_ymd leap{2001, 13, 1};
    ASSERT_EQ(lbRk_ToSeiyouReki(&out, &leap), 1);
    EXPECT_EQ(out.year, 2001);
    EXPECT_EQ(out.month, 5);
    EXPECT_EQ(out.day, 23);
    // The leap month after month 11 of 2033 runs into January 2034.
    const lbRTC_ymd late_leap{2033, 13, 15};
    ASSERT_EQ(lbRk_ToSeiyouReki(&out, &late_leap), 1);
    // The start on 22 December plus 14 days is 5 January 2034, so the conversion has to raise the
    // year although the input says 2033.
    EXPECT_EQ(civil(out.year, out.month, out.day), civil(2033, 12, 22) + days(14));

    // The rows leave the table's years, use months 0 and 14, ask for a leap month in 2000, which
    // has none, and pass day 0 or day 30 of a month with 29 days.
    const lbRTC_ymd bad[] = {{1999, 1, 1}, {2101, 1, 1}, {0, 1, 1},    {2000, 0, 1},
                             {2000, 14, 1}, {2000, 13, 1}, {2000, 7, 30}, {2000, 7, 0}};
    for (const lbRTC_ymd& b : bad) {
        lbRTC_ymd keep{7, 7, 7};
        EXPECT_EQ(lbRk_ToSeiyouReki(&keep, &b), 0) << b.year << "-" << int(b.month) << "-" << int(b.day);
        // A refused conversion must leave the output as it was; the caller has just the return
        // value to go by.
        EXPECT_EQ(keep.year, 7);
    }
    const lbRTC_ymd before{2000, 1, 1};
    // Lunisolar 2000 begins on 5 February, so 1 January falls in a year the table doesn't hold.
    EXPECT_EQ(lbRk_ToKyuuReki(&out, &before), 0) << "before the table's first day";

    EXPECT_EQ(lbRk_VernalEquinoxDay(2003), 21);
    EXPECT_EQ(lbRk_AutumnalEquinoxDay(2003), 23);
    for (int y = 2002; y <= 2099; y++) {
        lbRTC_ymd table{}, computed{};
        lbRk_HarvestMoonDay(&table, y);
        // The harvest moon is the 15th day of lunisolar month 8, so the dates from
        // lbRk_HarvestMoonDay are checked against the general conversion.
        const lbRTC_ymd in{static_cast<u16>(y), 8, 15};
        ASSERT_EQ(lbRk_ToSeiyouReki(&computed, &in), 1);
        EXPECT_EQ(table.year, y);
        EXPECT_EQ(table.month, computed.month) << y;
        EXPECT_EQ(table.day, computed.day) << y;
    }
    lbRTC_ymd h{};
    lbRk_HarvestMoonDay(&h, 2100);
    EXPECT_EQ(h.year, 2100);
    // Month 8 of 2100 begins on 4 September, which puts its 15th day on 18 September.
    EXPECT_EQ(civil(h.year, h.month, h.day), civil(2100, 9, 4) + days(14));
    lbRTC_ymd none{9, 9, 9};
    // For a year out of range the function writes nothing, so the preset 9 remains.
    lbRk_HarvestMoonDay(&none, 2150);
    EXPECT_EQ(none.year, 9);
}

}  // namespace
