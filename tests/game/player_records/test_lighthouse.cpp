// The lighthouse quest: periods and nights across a month's end, the switch
// by hour and player, the results per player and their clearing.
#include "records_fixture.h"

#include "player_records/m_lighthouse.h"
#include "camera_events/m_event.h"

namespace {

// Drives the lighthouse quest by setting the clock and the current player in the shared
// common_data, then reading back the saved record. Starting stores the date and the starter's bit;
// the distance from that date gives the period and the night index. Switching on adds a night bit
// and a helper bit, and the event calls turn those bits into a result that can be cleared. In
// players the low four bits tell who started the quest and the next four who lit the lamp. The
// clock has to be set before a quest is started, because the start date is taken from it.
class Lighthouse : public RecordsTest {
protected:
    static LightHouse_info& rec() { return Save_Get(lighthouse); }
    static void at(u16 y, u8 mo, u8 d, u8 h = 12, u8 mi = 0, u8 s = 0) {
        common_data.time.now_time = {s, mi, h, d, static_cast<u8>(lbRTC_Week(y, mo, d)), mo, y};
    }
    // A quest started on 28 January 2004 by player 0.
    static void start_28_jan() {
        at(2004, 1, 28, 10);
        common_data.player_no = 0;
        mSC_LightHouse_Quest_Start();
    }
};

}  // namespace

TEST_F(Lighthouse, RecordSitsInTheTownImage) {
    start_28_jan();
    // Reading raw bytes pins the offset and field order of the save, which the accessor alone
    // would not notice. The year is stored low byte first: 0xD4 | 0x07 << 8 = 2004.
    const u8* img = common_data.save.image + 148588;
    EXPECT_EQ(img[0] | img[1] << 8, 2004);
    EXPECT_EQ(img[2], 1);
    EXPECT_EQ(img[3], 28);
    EXPECT_EQ(img[5], 1) << "player 0 started it";
}

TEST_F(Lighthouse, PeriodsAndNightsFromTheStartDay) {
    start_28_jan();
    struct {
        u8 mo, d;
        s32 period, night;
    } cases[] = {
        {1, 27, 3, 0}, {1, 28, 0, 0}, {1, 29, 1, 0}, {1, 30, 1, 1}, {2, 3, 1, 5},  {2, 4, 1, 6},
        {2, 5, 2, 6},  {2, 14, 2, 6}, {2, 15, 3, 6}, {3, 1, 3, 6},
    };
    // Day 0 is period 0, days 1 to 7 are the nights (period 1) and days 8 to 17 are period 2; the
    // tested dates outside that span, even the day before the start, give 3. 3 February is day 6,
    // so its night is 5. After the last night the index stays at 6.
    for (const auto& c : cases) {
        at(2004, c.mo, c.d, 23, 59, 59);
        EXPECT_EQ(mSC_LightHouse_get_period(&common_data.time.now_time), c.period) << int(c.mo) << "/" << int(c.d);
        EXPECT_EQ(mSC_LightHouse_day(&common_data.time.now_time), c.night) << int(c.mo) << "/" << int(c.d);
        EXPECT_EQ(mSC_LightHouse_travel_check(), c.period == 1 ? 1 : 0);
    }
    // Across the year's end.
    at(2003, 12, 30);
    mSC_LightHouse_Quest_Start();
    // Seven days after 30 December, so this is the last night, index 6. The 16th is day 17, still
    // period 2, and the 17th is day 18.
    at(2004, 1, 6);
    EXPECT_EQ(mSC_LightHouse_get_period(&common_data.time.now_time), 1);
    EXPECT_EQ(mSC_LightHouse_day(&common_data.time.now_time), 6);
    at(2004, 1, 16);
    EXPECT_EQ(mSC_LightHouse_get_period(&common_data.time.now_time), 2);
    at(2004, 1, 17);
    EXPECT_EQ(mSC_LightHouse_get_period(&common_data.time.now_time), 3);
    // A cleared record reads as period 3, night 0, the same as a date before the start.
    mSC_LightHouse_clear_data();
    EXPECT_EQ(mSC_LightHouse_get_period(&common_data.time.now_time), 3);
    EXPECT_EQ(mSC_LightHouse_day(&common_data.time.now_time), 0);
}

TEST_F(Lighthouse, SwitchingByHourAndPlayer) {
    start_28_jan();
    // Night 2 is 31 January.
    struct {
        u8 h, mi;
        u8 player;
        s32 may;
    } cases[] = {{17, 59, 0, 0}, {18, 0, 0, 1}, {21, 59, 1, 1}, {22, 0, 0, 0}, {23, 0, 0, 0}, {20, 0, 4, 0}};
    // Switching is open from 18:00 until just before 22:00. Player 1 may switch without having
    // started the quest, while player 4, a visitor, is refused at an hour that is otherwise fine.
    for (const auto& c : cases) {
        at(2004, 1, 31, c.h, c.mi);
        common_data.player_no = c.player;
        EXPECT_EQ(mSC_LightHouse_In_Check(), c.may) << int(c.h) << ":" << int(c.mi) << " player " << int(c.player);
    }
    at(2004, 1, 28, 20);
    common_data.player_no = 0;
    EXPECT_EQ(mSC_LightHouse_In_Check(), 0) << "not on the start day";
    // Lit at 20:00 of night 2: lit until 5:59 the next morning; at 6:00 the
    // lighthouse shows night 3's bit.
    at(2004, 1, 31, 20);
    common_data.player_no = 1;
    mSC_LightHouse_Switch_On();
    EXPECT_EQ(rec().light, 1 << 2);
    // Player 0's start bit plus player 1's helper bit, which sits four places higher: 1 + 32 = 33.
    EXPECT_EQ(rec().players, 1 | 1 << 5);
    EXPECT_EQ(mSC_LightHouse_In_Check(), 0) << "already lit tonight";
    at(2004, 2, 1, 5, 59, 59);
    EXPECT_EQ(mSC_LightHouse_Switch_Check(), 1);
    at(2004, 2, 1, 6, 0, 0);
    EXPECT_EQ(mSC_LightHouse_Switch_Check(), 0);
    // A visitor's switch-on marks only the night.
    at(2004, 2, 1, 20);
    common_data.player_no = 4;
    // The call does not refuse a visitor by itself; refusing is the work of
    // mSC_LightHouse_In_Check, which gave 0 for player 4 above.
    mSC_LightHouse_Switch_On();
    EXPECT_EQ(rec().light, 1 << 2 | 1 << 3);
    EXPECT_EQ(rec().players, 1 | 1 << 5);
    mSC_LightHouse_Delete_Player(1);
    EXPECT_EQ(rec().players, 1);
    // Outside the nights the lighthouse reads lit.
    at(2004, 2, 10, 3);
    EXPECT_EQ(mSC_LightHouse_Switch_Check(), 1);
}

TEST_F(Lighthouse, ResultsPerPlayerAndClearing) {
    struct Case {
        const char* what;
        u8 month;
        u8 light, players;
        s32 player;
        s32 result;
    } cases[] = {
        {"all lit, helped, January", 1, 0x7F, 0x01 | 0x10, 0, 1},
        {"all lit, helped, March", 3, 0x7F, 0x02 | 0x20, 1, 3},
        {"all lit, started but never lit", 1, 0x7F, 0x01, 0, 0},
        {"one night dark, started, January", 1, 0x3F, 0x01 | 0x10, 0, 2},
        {"one night dark, started, March", 3, 0x3F, 0x04, 2, 4},
        {"one night dark, never started", 3, 0x3F, 0x10, 0, 0},
        {"a visitor", 3, 0x7F, 0xFF, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSC_LightHouse_clear_data();
        // The record is written directly so that each case controls its bits. 0x7F means all seven
        // nights were lit, and 0x3F leaves night 6 dark.
        rec() = {2004, c.month, 1, c.light, c.players, 0, 0};
        // With a start on the 1st, the 12th is day 11, inside period 2 where results are given.
        // The 7th, used below, is day 6 and still a night.
        at(2004, c.month, 12);
        EXPECT_EQ(mSC_LightHouse_Event_Check(c.player), c.result);
        common_data.player_no = static_cast<u8>(c.player);
        EXPECT_EQ(mSC_LightHouse_Event_Check(-1), c.result) << "the current player";
        at(2004, c.month, 7);
        EXPECT_EQ(mSC_LightHouse_Event_Check(c.player), 0) << "no result during the nights";
    }
    EXPECT_EQ(mSC_LightHouse_Event_Present_Item(0), 0x1FE4);
    // The clock still stands in March, so it is the month in the record that chooses the present.
    rec().month = 1;
    EXPECT_EQ(mSC_LightHouse_Event_Present_Item(0), 0x30B0);

    // A success clears only its player; a failure tells every resident.
    rec() = {2004, 3, 1, 0x7F, 0x03 | 0x30, 0, 0};
    at(2004, 3, 12);
    mSC_LightHouse_Event_Clear(0);
    EXPECT_EQ(rec().cleared, 0x01);
    EXPECT_EQ(mSC_LightHouse_Event_Check(0), 0);
    EXPECT_EQ(mSC_LightHouse_Event_Check(1), 3);
    rec() = {2004, 3, 1, 0x3F, 0x03, 0, 0};
    common_data.player_no = 1;
    mSC_LightHouse_Event_Clear(-1);
    EXPECT_EQ(rec().cleared, 0x0F);
    EXPECT_EQ(mSC_LightHouse_Event_Check(0), 0);
    mSC_LightHouse_Event_Clear(4);
    EXPECT_EQ(rec().cleared, 0x0F);
}

TEST_F(Lighthouse, StartingAndTalkChecks) {
    at(2004, 3, 1);
    EXPECT_EQ(mSC_LightHouse_Event_Start(), 1) << "no quest";
    EXPECT_EQ(mSC_LightHouse_Talk_After_Check(), 0);
    start_28_jan();
    EXPECT_EQ(mSC_LightHouse_Talk_After_Check(), 1);
    const LightHouse_info kept = rec();
    for (u8 d : {28, 29, 4, 14}) {
        // The list stands for days 0, 1, 7 and 17 of the quest: 28 and 29 fall in January, 4 and
        // 14 in February.
        const u8 mo = d >= 28 ? 1 : 2;
        at(2004, mo, d);
        EXPECT_EQ(mSC_LightHouse_Event_Start(), 0) << int(d);
        EXPECT_EQ(std::memcmp(&rec(), &kept, sizeof kept), 0);
    }
    at(2004, 2, 15);
    EXPECT_EQ(mSC_LightHouse_Talk_After_Check(), 0);
    EXPECT_EQ(mSC_LightHouse_Event_Start(), 1);
    // mSC_LightHouse_Event_Start only empties the old record; the new date is written later by
    // mSC_LightHouse_Quest_Start.
    EXPECT_EQ(rec().day, 0) << "an old quest is cleared";
    // A visitor's accepting talk starts the quest without a start bit.
    common_data.player_no = 4;
    mSC_LightHouse_Quest_Start();
    EXPECT_EQ(rec().players, 0);
    EXPECT_EQ(rec().day, 15);
}
