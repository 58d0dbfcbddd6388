// The fishing-tourney records: tourney dates over 2000-2040 against
// Python's calendar, the past tourney days from a time, the villagers'
// simulated catches, the record storage and the winner's letter.
#include "records_fixture.h"

#include "player_records/m_fish_record.h"
#include "frame/brevik.h"
#include "villagers/m_mail.h"
#include "villagers/m_post_office.h"
#include "pi_test.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

namespace {

class FishRecord : public RecordsTest {
protected:
    // The letter is built in a buffer of the game's arena.
    void SetUp() override {
        RecordsTest::SetUp();
        brevik_InitArena(arena_, sizeof arena_);
    }
    void TearDown() override {
        brevik_CleanupArena();
        RecordsTest::TearDown();
    }
    alignas(16) static inline u8 arena_[16384];
    static Fish_record* recs() { return Save_Get(fishing_record); }
    static lbRTC_time t(u16 y, u8 mo, u8 d, u8 h = 12, u8 mi = 0) {
        return {0, mi, h, d, static_cast<u8>(lbRTC_Week(y, mo, d)), mo, y};
    }
    static void at(const lbRTC_time& now) { common_data.time.now_time = now; }
};

}  // namespace

TEST_F(FishRecord, RecordsSitInTheTownImage) {
    Personal_id who = pid("Alice ", "Ivra  ", 0xF001, 0x3042);
    at(t(2004, 6, 13, 10, 30));
    mEv_fishRecord_set(&who, 42);
    const u8* img = common_data.save.image + 147844;
    EXPECT_EQ(std::memcmp(img, "Alice ", 6), 0);
    EXPECT_EQ(img[16 + 2], 10);  // the catch's hour
    EXPECT_EQ(img[16 + 3], 13);
    EXPECT_EQ(img[24], 42);
}

TEST_F(FishRecord, TourneySundaysMatchThePythonCalendar) {
    const std::string out = testing::TempDir() + "fish_days_" + std::to_string(getpid()) + ".txt";
    ASSERT_EQ(pi_test::run_tool("shop_days_oracle.py", {out, "2000", "2040"}), 0);
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream f(line);
        s32 y = 0, lucky = 0, md = 0;
        f >> y >> lucky;
        std::vector<s32> want, got;
        while (f >> md) want.push_back(md);
        for (s32 month : {6, 11}) {
            for (s32 n = 0; n < 5; n++) {
                const lbRTC_ymd* d = mEv_fishday_day(y, month, n);
                if (d != nullptr) got.push_back(d->month * 100 + d->day);
            }
        }
        EXPECT_EQ(got, want) << y;
    }
    std::remove(out.c_str());
}

TEST_F(FishRecord, PastTourneyDaysNewestLast) {
    struct Case {
        const char* what;
        lbRTC_time time;
        s32 found;
        std::vector<s32> days;  // yyyymmdd of out[0..4]
    } cases[] = {
        {"1 December 2002", t(2002, 12, 1, 9), 1, {20020630, 20021103, 20021110, 20021117, 20021124}},
        {"a tourney Sunday before 18:00", t(2002, 11, 24, 17, 59), 1, {20020623, 20020630, 20021103, 20021110, 20021117}},
        {"the same Sunday from 18:00", t(2002, 11, 24, 18, 0), 1, {20020630, 20021103, 20021110, 20021117, 20021124}},
        {"May: last year's only", t(2003, 5, 1), 1, {20020630, 20021103, 20021110, 20021117, 20021124}},
        {"July: June's five Sundays", t(2003, 7, 1), 1, {20030601, 20030608, 20030615, 20030622, 20030629}},
        {"June: the Sundays before the day", t(2003, 6, 16), 1, {20021117, 20021124, 20030601, 20030608, 20030615}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lbRTC_ymd out[5] = {};
        EXPECT_EQ(mEv_fishday(out, &c.time), c.found);
        std::vector<s32> got;
        for (const lbRTC_ymd& d : out) got.push_back(d.year * 10000 + d.month * 100 + d.day);
        EXPECT_EQ(got, c.days);
    }
}

TEST_F(FishRecord, VillagerCatchesEveryHalfHourUntilTheEvening) {
    // Draws: the discarded one, then per catch the class (from 9:00) and
    // the size.
    struct Case {
        const char* what;
        lbRTC_time from;
        std::vector<f32> draws;
        s32 bar;
        s32 result, size;
        s32 draws_taken;
    } cases[] = {
        {"17:45 leaves one catch (class 2: 50 + 20 x 0.25)", t(2004, 6, 13, 17, 45), {0.9f, 0.99f, 0.5f}, 40, 1, 55, 3},
        {"from 18:00 no catch", t(2004, 6, 13, 18, 0), {0.9f}, 0, 0, 0, 1},
        {"17:15 catches twice and keeps the best", t(2004, 6, 13, 17, 15), {0.1f, 0.0f, 0.5f, 0.4f, 0.5f}, 0, 1, 40, 5},
        {"17:20 catches once", t(2004, 6, 13, 17, 20), {0.1f, 0.4f, 0.5f, 0.0f, 0.9f}, 0, 1, 40, 3},
        {"the bar holds against an equal catch", t(2004, 6, 13, 17, 45), {0.9f, 0.5f, 0.5f}, 40, 0, 40, 3},
        {"morning catches are small (class 0)", t(2004, 6, 13, 8, 45), {0.0f}, 0, 1, 30, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lbRTC_time time = c.from;
        Personal_id who;
        std::memset(&who, 0xAA, sizeof who);
        s32 size = -1;
        std::vector<f32> d = c.draws;
        if (c.draws_taken < 0) d.resize(64, 0.0f);
        scripted_rand::Script s(d);
        EXPECT_EQ(mEv_fishRecord_local(&who, &size, &time, c.bar), c.result);
        EXPECT_EQ(size, c.size);
        if (c.draws_taken >= 0 && c.result == 0) { EXPECT_EQ(s.draws(), c.draws_taken); }
        // A villager winner's name draws after the catches: the catches' own
        // draws are the first ones.
        if (c.draws_taken >= 0 && c.result == 1) { EXPECT_GE(s.draws(), c.draws_taken); }
        EXPECT_EQ(time.hour, 18);
        EXPECT_EQ(time.min, 0);
        if (c.result == 1) {
            const u8 land[5] = {0x98, 0xA6, 0x8F, 0xA1, 0x20};
            EXPECT_EQ(std::memcmp(who.land_name, land, 5), 0) << "the villagers' land name";
        }
    }
    // Sizes by class at the ends of the draw range.
    struct {
        s32 cls;
        f32 r;
        s32 size;
    } sizes[] = {{1, 0.0f, 30}, {1, 1.0f - 1.0f / 8388608.0f, 50}, {1, 0.999f, 49}, {2, 0.0f, 50},
                 {2, 1.0f - 1.0f / 8388608.0f, 70}, {0, 0.0f, 30}, {0, 0.999f, 10}, {7, 0.5f, 25}};
    for (const auto& c : sizes) {
        scripted_rand::Script s({c.r});
        EXPECT_EQ(mFR_fish_rndsize(c.cls), c.size) << c.cls << " " << c.r;
    }
}

TEST_F(FishRecord, FullRecordsOverwriteTheEarliest) {
    Personal_id alice = pid("Alice ", "Ivra  ", 0xF001, 0x3042);
    resident(0, "Alice ", 0xF001);
    // Recorded in date order (a record dated before the others drops them
    // as a clock set back).
    const lbRTC_time days[5] = {t(2003, 6, 1), t(2003, 6, 8), t(2003, 6, 15), t(2003, 11, 2), t(2003, 11, 9)};
    for (const lbRTC_time& d : days) {
        at(d);
        mEv_fishRecord_set(&alice, 33);
    }
    at(t(2003, 11, 16, 10));
    mEv_fishRecord_set(&alice, 44);
    // 1 June was the earliest: its record (slot 0) took the new day.
    EXPECT_EQ(recs()[0].time.day, 16);
    EXPECT_EQ(recs()[0].size, 44);
    EXPECT_EQ(recs()[1].time.day, 8);
    // The same day again keeps its record.
    at(t(2003, 11, 16, 11));
    mEv_fishRecord_set(&alice, 45);
    EXPECT_EQ(recs()[0].size, 45);
    EXPECT_EQ(recs()[0].time.hour, 11);
    // Sorting puts the dates in order, empty records last.
    mFR_delete_record(&recs()[1]);
    mFR_sort_record();
    const u8 want_days[4] = {15, 2, 9, 16};
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(recs()[i].time.day, want_days[i]) << i;
    EXPECT_EQ(recs()[4].size, 0);
    // The clock set back drops the later records.
    const lbRTC_time back = t(2003, 11, 5);
    mFR_delete_after_record(&back);
    EXPECT_EQ(recs()[2].size, 0);
    EXPECT_EQ(recs()[3].size, 0);
    EXPECT_NE(recs()[1].size, 0);
}

TEST_F(FishRecord, UpkeepMailsTheWinnerOnceTheDayIsOver) {
    Private_info& me = resident(0, "Alice ", 0xF001);
    Save_Get(homes)[0].personal_id = me.personal_id;
    Personal_id stranger = pid("Zed   ", "Other ", 0xF002, 0x3099);
    at(t(2003, 11, 9, 12));
    mEv_fishRecord_set(&stranger, 69);
    // The town player's record of the 16th, in the next slot.
    recs()[1] = recs()[0];
    recs()[1].holder = me.personal_id;
    recs()[1].time = t(2003, 11, 16, 12);
    Mail* box = Save_Get(homes)[0].mailbox;
    mMl_clear_mail_box(box, 10);
    // On the 16th at 17:00 the day is not over for the letter: nothing sent,
    // the stranger's record of another day goes.
    at(t(2003, 11, 16, 17));
    {
        scripted_rand::Script s(std::vector<f32>(64, 0.0f));
        mFR_fishmail();
    }
    EXPECT_EQ(mMl_chk_mail_free_space(box, 10), 0);
    s32 kept = 0;
    for (s32 i = 0; i < 5; i++) kept += recs()[i].size != 0;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(recs()[0].time.hour, 18) << "the day's villager catches were settled";
    EXPECT_EQ(recs()[0].size, 69) << "no villager beat it";
    // The next day the letter goes to the winner's house and the record goes.
    at(t(2003, 11, 17, 9));
    {
        scripted_rand::Script s(std::vector<f32>(64, 0.0f));
        mFR_fishmail();
    }
    ASSERT_EQ(mMl_chk_mail_free_space(box, 10), 1);
    EXPECT_EQ(box[0].letter_kind, 9);
    EXPECT_EQ(box[0].paper, 15);
    EXPECT_EQ(recs()[0].size, 0);
}

TEST_F(FishRecord, ALetterWaitsWhenTheMailboxAndPostOfficeAreFull) {
    Private_info& me = resident(0, "Alice ", 0xF001);
    Save_Get(homes)[0].personal_id = me.personal_id;
    at(t(2003, 11, 16, 12));
    mEv_fishRecord_set(&me.personal_id, 69);
    recs()[0].time.hour = 18;
    Mail* box = Save_Get(homes)[0].mailbox;
    for (s32 i = 0; i < 10; i++) box[i].type = 0;
    Save_Get(post_office).keep_mail_sum = 5;
    ASSERT_EQ(mPO_get_keep_mail_sum(), 5);
    at(t(2003, 11, 17, 9));
    mFR_Fishmail_send();
    EXPECT_EQ(recs()[0].size, 69) << "the record stays for the next upkeep";
}
