// Turnip weeks: scripted draws against a single-precision numpy model of
// every market, the spike of market A over many seeds, and when the clock
// starts a new week.
#include "records_fixture.h"

#include "player_records/m_kabu.h"
#include "libcq/qrand.h"
#include "pi_test.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One value just below 1: the largest fqrand can give.
const f32 TOP = 1.0f - 1.0f / 8388608.0f;

class Kabu : public RecordsTest {
protected:
    static Kabu_info& k() { return Save_Get(kabu_price_schedule); }
    static void at(u16 y, u8 mo, u8 d, u8 h = 12) {
        common_data.time.now_time = {0, 0, h, d, static_cast<u8>(lbRTC_Week(y, mo, d)), mo, y};
    }
};

struct WeekCase {
    const char* what;
    u16 market_before;
    std::vector<f32> draws;
};

}  // namespace

TEST_F(Kabu, WeeksFollowTheSinglePrecisionModel) {
    const std::vector<WeekCase> cases = {
        {"A to A, rises then a fall, spike on Friday", 0, {0.5f, 0.1f, 0.5f, 0.5f, 0.5f, 0.05f, 0.5f, 0.5f, TOP}},
        {"A to B on the first threshold", 0, {0.0f, 0.5f, 0.05f, 0.5f, 0.01f, 0.9f, 0.9f, 0.9f}},
        {"A to C just past both thresholds", 0, {TOP, 0.8f, TOP, 0.0f, 0.5f, 0.25f, TOP, 0.1f}},
        {"B to A, spike on Monday", 1, {0.25f, 0.59f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.0f}},
        {"B to B in the middle band", 1, {0.75f, 0.7f, 0.09f, 0.02f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {"B to C", 1, {0.33f, 0.81f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
        {"C to A", 2, {0.9f, 0.3f, TOP, TOP, TOP, TOP, TOP, TOP, 0.79f}},
        {"C to B at the edge", 2, {0.1f, 0.6f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f}},
        {"C to C, the largest spread", 2, {0.5f, 0.95f, TOP, TOP, TOP, TOP, TOP, TOP}},
        {"a market past C counts as A", 7, {0.5f, 0.49f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}},
    };
    const std::string out = testing::TempDir() + "kabu_" + std::to_string(getpid()) + ".txt";
    std::vector<std::string> args = {out};
    for (const WeekCase& c : cases) {
        std::string a = std::to_string(c.market_before);
        for (f32 r : c.draws) {
            char buf[32];
            std::snprintf(buf, sizeof buf, ",%.9g", static_cast<double>(r));
            a += buf;
        }
        args.push_back(a);
    }
    ASSERT_EQ(pi_test::run_tool("kabu_oracle.py", args), 0);
    std::ifstream in(out);
    at(2004, 5, 20);
    for (const WeekCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        std::istringstream want(line);
        k().market = c.market_before;
        scripted_rand::Script script(c.draws);
        Kabu_decide_price_schedule();
        EXPECT_EQ(script.left(), 0) << "every scripted draw is taken";
        EXPECT_FALSE(script.overran());
        s32 v = 0;
        want >> v;
        EXPECT_EQ(k().market, v);
        for (s32 d = 0; d < 7; d++) {
            want >> v;
            EXPECT_EQ(k().price[d], v) << "day " << d;
        }
    }
    std::remove(out.c_str());
}

TEST_F(Kabu, SundayPriceAndFirstRiseEdges) {
    at(2004, 5, 20);
    struct {
        f32 r;
        u16 price;
    } sunday[] = {{0.0f, 70}, {0.5f, 100}, {0.99f, 129}, {TOP, 130}};
    for (const auto& c : sunday) {
        scripted_rand::Script s({c.r});
        Kabu_decide_price_sunday();
        EXPECT_EQ(k().price[0], c.price) << c.r;
    }
    // Market B from 100: a first rise is 100 x 1.05 in single precision, 104.
    k().price[0] = 100;
    k().market = Kabu_MARKET_B;
    {
        scripted_rand::Script s({0.1f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
        Kabu_decide_price_schedule_typeB();
    }
    EXPECT_EQ(k().price[1], 104);
    // After a rise the chance of a drop grows by 0.14 (0.1 -> 0.24): a draw
    // of 0.235 falls, 0.245 rises. A fall takes 0.7 of the price (104.99 ->
    // 73) unless 0.8 of Sunday's is lower; a rise takes the next factor, 1.06.
    struct {
        f32 r;
        u16 tuesday;
    } b_cases[] = {{0.235f, 73}, {0.245f, 111}};
    for (const auto& c : b_cases) {
        scripted_rand::Script s({0.5f, c.r, 0.5f, 0.5f, 0.5f, 0.5f});
        Kabu_decide_price_schedule_typeB();
        EXPECT_EQ(k().price[2], c.tuesday) << c.r;
    }
    // Market C from 100: Monday is 80 at the lowest draw, 94 just below the
    // top and 95 only at the top; never a rise.
    struct {
        f32 r;
        u16 monday;
    } c_cases[] = {{0.0f, 80}, {0.9999f, 94}, {TOP, 95}};
    for (const auto& c : c_cases) {
        scripted_rand::Script s({c.r, c.r, c.r, c.r, c.r, c.r});
        Kabu_decide_price_schedule_typeC();
        EXPECT_EQ(k().price[1], c.monday) << c.r;
        for (s32 d = 2; d <= 6; d++) EXPECT_LE(k().price[d], k().price[d - 1]);
    }
}

TEST_F(Kabu, MarketASpikesOnExactlyOneWeekday) {
    at(2004, 5, 20);
    s32 spike_days[7] = {};
    for (u32 seed = 1; seed <= 1000; seed++) {
        sqrand(seed);
        Kabu_decide_price_sunday();
        Kabu_decide_price_schedule_typeA();
        const s32 p0 = k().price[0];
        ASSERT_GE(p0, 70);
        ASSERT_LE(p0, 130);
        s32 spikes = 0;
        for (s32 d = 1; d <= 6; d++) {
            if (k().price[d] == 8 * p0) {
                spikes++;
                spike_days[d]++;
            }
        }
        ASSERT_EQ(spikes, 1) << "seed " << seed;
        ASSERT_NE(k().price[6], 8 * p0) << "never on Saturday, seed " << seed;
    }
    for (s32 d = 1; d <= 5; d++) EXPECT_GT(spike_days[d], 100) << "each of Monday to Friday takes its share";
}

TEST_F(Kabu, TheClockStartsANewWeekOnlyPastTheWeek) {
    // A week begun on Sunday 16 May 2004.
    at(2004, 5, 19, 15);
    sqrand(7);
    Kabu_decide_price_schedule();
    const lbRTC_time ws = k().week_start;
    EXPECT_EQ(ws.year, 2004);
    EXPECT_EQ(ws.month, 5);
    EXPECT_EQ(ws.day, 16);
    EXPECT_EQ(ws.hour, 0);
    EXPECT_EQ(ws.weekday, 0);
    struct {
        const char* what;
        u16 y;
        u8 mo, d;
        bool new_sunday;  // a full new week (the Sunday price drawn)
        bool redraw;      // the weekday prices drawn again
    } cases[] = {
        {"three days on", 2004, 5, 22, false, false},
        {"three days back", 2004, 5, 13, false, false},
        {"the week's own Sunday", 2004, 5, 16, false, true},
        {"seven days on: the next Sunday", 2004, 5, 23, true, true},
        {"eight days back", 2004, 5, 8, true, true},
        {"seven days back", 2004, 5, 9, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        k().week_start = ws;
        k().price[0] = 1;
        k().price[1] = 1;
        at(c.y, c.mo, c.d, 9);
        // A full week draws 9 at most; the weekday prices alone one fewer.
        scripted_rand::Script s({0.99f, 0.7f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f});
        Kabu_manager();
        EXPECT_EQ(k().price[0] != 1, c.new_sunday);
        EXPECT_EQ(k().price[1] != 1, c.redraw);
        if (c.redraw) { EXPECT_EQ(lbRTC_Week(k().week_start.year, k().week_start.month, k().week_start.day), 0); }
    }
    // The day's price: Sunday is the buying price.
    at(2004, 5, 16);
    EXPECT_EQ(Kabu_get_price(), k().price[0]);
    at(2004, 5, 19);
    EXPECT_EQ(Kabu_get_price(), k().price[3]);
}
