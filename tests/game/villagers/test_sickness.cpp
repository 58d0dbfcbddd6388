// The sick villager: the record's doses and daily steps, the villager falling
// sick and the rewarded player, and twelve days of starts of play through the
// start data with the clock moved by the test.
#include "records_fixture.h"

#include "camera_events/m_event.h"
#include "frame/play_neighbours.h"
#include "save/m_start_data_init.h"
#include "villagers/m_npc_sick.h"
#include "villagers/m_quest_contest.h"

#include <vector>
#include "save/m_flashrom_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

lbRTC_time day(s32 d, s32 hour = 9) {
    // From 3 May 2004, a month without calendar events on these days.
    lbRTC_time t = {0, 0, static_cast<u8>(hour), 3, 0, 5, 2004};
    lbRTC_Add_DD(&t, d);
    return t;
}

class Sickness : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        me = &resident(0, "Alice ", 0xF001);
        you = &resident(1, "Bruno ", 0xF002);
        third = &resident(2, "Chloe ", 0xF003);
        common_data.now_private = me;
        ann = &villager(0, 0xE001, "Ann   ");
        villager(1, 0xE002, "Bob   ");
        Save_Set(remove_animal_no, 255);
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) mQst_ClearContest(&Save_Get(animals)[i].contest);
        mNpc_ClearSick(rec());
        common_data.time.now_time = day(0);
    }
    static Sick_animal* rec() { return &Save_Get(sick_animal); }
    void fall_sick(s32 d) {
        common_data.time.now_time = day(d);
        mNpc_InitSickAnimal(rec(), &ann->id, &common_data.time.now_time);
    }
    void start_of_day(s32 d) {
        common_data.time.now_time = day(d);
        mNpc_HealingSick(rec());
        mNpc_GetWorseSickAnimal(rec());
    }
    s32 dose(const Private_info* p, s32 d) {
        const lbRTC_time t = day(d, 15);
        return mNpc_PrescribeForSickAnimal(rec(), &p->personal_id, &t);
    }
    Private_info* me = nullptr;
    Private_info* you = nullptr;
    Private_info* third = nullptr;
    Animal_info* ann = nullptr;
};

}  // namespace

TEST_F(Sickness, ClearedRecordIsNobodyAndLevelFive) {
    std::memset(rec(), 0x5A, sizeof(Sick_animal));
    mNpc_ClearSick(rec());
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&rec()->id));
    EXPECT_EQ(rec()->level, 5);
    EXPECT_EQ(rec()->given_today, 0);
    EXPECT_EQ(rec()->recovering, 0);
    EXPECT_EQ(rec()->reserved, 0);
    for (const lbRTC_time* t : {&rec()->fall_time, &rec()->medicine_time, &rec()->recovery_time})
        EXPECT_TRUE(mNpc_SickTimeIs(t, &mNpc_sick_clear_time));
    for (const Personal_id& g : rec()->givers) EXPECT_TRUE(mPr_NullCheckPersonalID(&g));
    // The record sits where the town image keeps it.
    EXPECT_EQ(reinterpret_cast<u8*>(rec()) - common_data.save.image, 185996);
    EXPECT_EQ(mNpc_GetSickAnimalIdx(), -1);
    EXPECT_EQ(mNpc_CheckSickAnimal(&ann->id), 0);
}

// Four daily doses from level 1 schedule the recovery; the next start of play
// makes the villager well, still named in the record.
TEST_F(Sickness, FourthDoseSchedulesRecovery) {
    fall_sick(0);
    EXPECT_EQ(rec()->level, 1);
    EXPECT_EQ(mNpc_GetSickAnimalIdx(), 0);
    EXPECT_EQ(mNpc_CheckSickAnimal(&ann->id), 1);
    const Private_info* givers[4] = {me, you, me, third};
    for (s32 d = 1; d <= 4; d++) {
        start_of_day(d);
        EXPECT_EQ(rec()->given_today, 0) << d;
        EXPECT_EQ(mNpc_CheckSoonRecoverySick(rec()), 0) << d;
        const s32 level = dose(givers[d - 1], d);
        EXPECT_EQ(level, d < 4 ? d + 1 : 4) << d;
        EXPECT_TRUE(mPr_CheckCmpPersonalID(&rec()->givers[d], &givers[d - 1]->personal_id)) << d;
        // A second dose the same day changes nothing.
        EXPECT_EQ(dose(you, d), level);
    }
    EXPECT_TRUE(mNpc_SickTimeIs(&rec()->recovery_time, &mNpc_sick_zero_time));
    EXPECT_EQ(mNpc_CheckSoonRecoverySick(rec()), 1);
    EXPECT_EQ(rec()->level, 4);
    // Scheduled: no more doses, even on the next day before the start.
    rec()->given_today = 0;
    EXPECT_EQ(dose(you, 5), 4);
    start_of_day(5);
    EXPECT_EQ(rec()->level, 5);
    EXPECT_EQ(rec()->recovering, 1);
    EXPECT_EQ(std::memcmp(&rec()->recovery_time, &common_data.time.now_time, 8), 0);
    EXPECT_EQ(mNpc_GetSickAnimalIdx(), -1) << "well again no longer counts as sick";
    EXPECT_EQ(mNpc_record_is_sick(0), 0);
    EXPECT_TRUE(mNpc_CheckCmpAnimalPersonalID(&rec()->id, &ann->id)) << "the id stays for the reward";
    // Neither daily step touches a well villager's record any more.
    const Sick_animal before = *rec();
    start_of_day(11);
    EXPECT_EQ(std::memcmp(&before, rec(), sizeof before), 0);
}

TEST_F(Sickness, DosesThatChangeNothing) {
    fall_sick(0);
    Personal_id empty;
    mPr_ClearPersonalID(&empty);
    const lbRTC_time t = day(1);
    EXPECT_EQ(mNpc_PrescribeForSickAnimal(rec(), &empty, &t), 1);
    EXPECT_EQ(rec()->given_today, 0);
    // Not active: nobody sick.
    mNpc_ClearSick(rec());
    EXPECT_EQ(mNpc_PrescribeForSickAnimal(rec(), &me->personal_id, &t), 5);
    EXPECT_TRUE(mPr_NullCheckPersonalID(&rec()->givers[4]));
    // At level 0 the giver goes to slot 0.
    fall_sick(0);
    rec()->level = 0;
    EXPECT_EQ(mNpc_PrescribeForSickAnimal(rec(), &you->personal_id, &t), 1);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&rec()->givers[0], &you->personal_id));
    EXPECT_EQ(mNpc_CheckSickPersonalID(rec(), &you->personal_id), 1);
    EXPECT_EQ(mNpc_CheckSickPersonalID(rec(), &me->personal_id), 0);
    EXPECT_EQ(mNpc_CheckSickPersonalID(rec(), &empty), 0);
    EXPECT_EQ(mNpc_CheckSickPersonalID(nullptr, &you->personal_id), 0);
}

// The worsening: one day without a dose only clears the day's flag, two lower
// the level (not below 0); a last dose in the future drops it to 0.
TEST_F(Sickness, DailyWorsening) {
    const struct {
        s32 level, dose_day, today;
        s32 level_after;
        u8 flag_after;
        bool reference_moves;
    } cases[] = {
        {3, 1, 1, 3, 1, false}, {3, 1, 2, 3, 0, false}, {3, 1, 3, 2, 0, true},
        {0, 1, 3, 0, 0, true},  {3, 5, 4, 0, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dose on day " << c.dose_day << ", today " << c.today);
        fall_sick(0);
        rec()->level = static_cast<u8>(c.level);
        rec()->medicine_time = day(c.dose_day, 8);
        rec()->given_today = 1;
        common_data.time.now_time = day(c.today);
        mNpc_GetWorseSickAnimal(rec());
        EXPECT_EQ(rec()->level, c.level_after);
        EXPECT_EQ(rec()->given_today, c.flag_after);
        const lbRTC_time expect = c.reference_moves ? day(c.today) : day(c.dose_day, 8);
        EXPECT_EQ(std::memcmp(&rec()->medicine_time, &expect, 8), 0);
    }
    // No dose recorded at all and more than a day since falling sick.
    fall_sick(0);
    rec()->medicine_time = mNpc_sick_clear_time;
    rec()->level = 3;
    common_data.time.now_time = day(2);
    mNpc_GetWorseSickAnimal(rec());
    EXPECT_EQ(rec()->level, 0);
}

// The healing: ten days after falling sick, or a clock at or before that
// moment, heals outright and ends the medicine quest; nine days do not.
TEST_F(Sickness, HealingAfterTenDaysOrClockBack) {
    const struct {
        lbRTC_time now;
        bool healed;
    } cases[] = {
        {day(9, 23), false}, {day(10, 0), true}, {day(0, 9), true}, {day(-1), true}, {day(0, 10), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.now.day) << " " << int(c.now.hour));
        fall_sick(0);
        Quest_contest& contest = ann->contest;
        mQst_set_type(&contest.info, mQst_TYPE_CONTEST);
        mQst_set_kind(&contest.info, 8);
        common_data.time.now_time = c.now;
        mNpc_HealingSick(rec());
        EXPECT_EQ(mNpc_CheckFreeAnimalPersonalID(&rec()->id), c.healed);
        EXPECT_EQ(mQst_CheckFreeQuest(&contest.info), c.healed);
    }
    // A sick villager who no longer lives here: neither step changes it.
    fall_sick(0);
    rec()->given_today = 1;
    mNpc_ClearAnimalInfo(ann);
    const Sick_animal before = *rec();
    common_data.time.now_time = day(12);
    mNpc_HealingSick(rec());
    mNpc_GetWorseSickAnimal(rec());
    EXPECT_EQ(std::memcmp(&before, rec(), sizeof before), 0);
    EXPECT_EQ(mNpc_GetSickAnimalIdx(), -1);
}

TEST_F(Sickness, SickNameCheck) {
    EXPECT_EQ(mNpc_CheckCmpSickAnimalName(ann->id.name), 0);
    fall_sick(0);
    EXPECT_EQ(mNpc_CheckCmpSickAnimalName(reinterpret_cast<const u8*>("Ann   ")), 1);
    EXPECT_EQ(mNpc_CheckCmpSickAnimalName(reinterpret_cast<const u8*>("Bob   ")), 0);
    EXPECT_EQ(mNpc_CheckCmpSickAnimalName(nullptr), 0);
}

// ---- falling sick and the reward ----

// (int)(r x 100) at most 4 lets a villager fall sick; every other condition
// must also hold.
TEST_F(Sickness, OccurrenceCheck) {
    const auto check = [&](f32 r) {
        scripted_rand::Script s{r};
        return mQst_CheckOccurSick(rec(), Save_Get(animals), ANIMAL_NUM_MAX);
    };
    EXPECT_EQ(check(0.049f), 1);
    EXPECT_EQ(check(0.0f), 1);
    EXPECT_EQ(check(0.05f), 0);
    // A player on the first job.
    mEv_SetFirstJob();
    EXPECT_EQ(check(0.0f), 0);
    mEv_UnSetFirstJob();
    // Someone already sick, or a record still naming a villager.
    fall_sick(0);
    EXPECT_EQ(check(0.0f), 0);
    rec()->level = 5;
    EXPECT_EQ(check(0.0f), 0);
    mNpc_ClearSick(rec());
    // A medicine quest still open, or no villager with a free contest.
    mQst_set_type(&ann->contest.info, mQst_TYPE_CONTEST);
    mQst_set_kind(&ann->contest.info, 8);
    EXPECT_EQ(check(0.0f), 0);
    mQst_set_kind(&ann->contest.info, 3);
    mQst_set_type(&Save_Get(animals)[1].contest.info, mQst_TYPE_CONTEST);
    EXPECT_EQ(check(0.0f), 0);
    mQst_ClearContest(&Save_Get(animals)[1].contest);
    EXPECT_EQ(check(0.0f), 1);
    // A calendar event today (New Year's Day).
    common_data.time.now_time = {0, 0, 9, 1, 0, 1, 2005};
    ASSERT_NE(mEv_check_calendar_event(&common_data.time.now_time, 0), 119);
    EXPECT_EQ(check(0.0f), 0);
}

TEST_F(Sickness, ChoiceSkipsLeaverPresentAndBusyVillagers) {
    villager(2, 0xE003, "Cat   ");
    villager(3, 0xE004, "Dan   ");
    const auto decide = [](f32 r) {
        scripted_rand::Script s{r};
        return mQst_DecideSickAnimalIdx();
    };
    EXPECT_EQ(decide(0.0f), 0);
    EXPECT_EQ(decide(0.99f), 3);
    Save_Set(remove_animal_no, 0);
    me->present_state = 0xE002;
    mQst_set_type(&Save_Get(animals)[3].contest.info, mQst_TYPE_CONTEST);
    EXPECT_EQ(decide(0.0f), 2);
    EXPECT_EQ(decide(0.99f), 2);
    Save_Set(remove_animal_no, 2);
    EXPECT_EQ(decide(0.0f), 0);
    Save_Set(remove_animal_no, 15);  // 15 and above name nobody
    EXPECT_EQ(decide(0.0f), 0);
    common_data.now_private = nullptr;
    EXPECT_EQ(decide(0.0f), -1);
}

TEST_F(Sickness, FallingSickOpensTheMedicineQuest) {
    {
        scripted_rand::Script s{0.0f, 0.99f};
        mQst_OccurSick();
    }
    const Animal_info& bob = Save_Get(animals)[1];
    EXPECT_TRUE(mNpc_CheckCmpAnimalPersonalID(&rec()->id, &bob.id));
    EXPECT_EQ(rec()->level, 1);
    EXPECT_EQ(std::memcmp(&rec()->fall_time, &common_data.time.now_time, 8), 0);
    EXPECT_EQ(std::memcmp(&rec()->medicine_time, &common_data.time.now_time, 8), 0);
    EXPECT_EQ(bob.contest.info.type_kind, 34);
    EXPECT_EQ(mQst_progress(&bob.contest.info), 2);
    EXPECT_EQ(mQst_use_limit(&bob.contest.info), 1);
    EXPECT_EQ(bob.contest.item, 0x2267);
    const lbRTC_time limit = day(10);
    EXPECT_EQ(std::memcmp(&bob.contest.info.limit, &limit, 8), 0);
    // A draw of 5 in 100 makes nobody sick.
    mNpc_HealSick(rec());
    EXPECT_TRUE(mQst_CheckFreeQuest(&bob.contest.info));
    scripted_rand::Script s{0.05f, 0.0f};
    mQst_OccurSick();
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&rec()->id));
}

// Givers P, Q, P, Q, R: the first with the largest count is named.
TEST_F(Sickness, RewardNamesTheMostFrequentGiver) {
    const Private_info* P = me;
    const Private_info* Q = you;
    const Private_info* R = third;
    const struct {
        const Private_info* givers[5];
        const Private_info* named;
    } cases[] = {
        {{P, Q, P, Q, R}, P},
        {{nullptr, Q, R, R, Q}, Q},
        {{nullptr, R, Q, Q, P}, Q},
        {{nullptr, nullptr, nullptr, nullptr, R}, R},
    };
    for (const auto& c : cases) {
        fall_sick(0);
        Quest_contest& contest = ann->contest;
        mQst_ClearContest(&contest);
        mQst_set_type(&contest.info, mQst_TYPE_CONTEST);
        mQst_set_kind(&contest.info, 8);
        mQst_set_progress(&contest.info, 2);
        for (s32 i = 0; i < 5; i++)
            if (c.givers[i] != nullptr) rec()->givers[i] = c.givers[i]->personal_id;
        // Not while still sick.
        mQst_SetRewardSick();
        EXPECT_TRUE(mPr_NullCheckPersonalID(&contest.player));
        rec()->level = 5;
        mQst_SetRewardSick();
        EXPECT_TRUE(mPr_CheckCmpPersonalID(&contest.player, &c.named->personal_id));
        EXPECT_EQ(mQst_progress(&contest.info), 1);
        // A named player stays named.
        contest.player = R->personal_id;
        mQst_SetRewardSick();
        EXPECT_TRUE(mPr_CheckCmpPersonalID(&contest.player, &R->personal_id));
    }
}

// ---- twelve days through the start of play ----

namespace {

class SickTimeline : public Sickness {
protected:
    void SetUp() override {
        Sickness::SetUp();
        Save_Get(save_check).code = 0x56504C4Au;
        Save_Get(save_check).land_id = 0x3042;
        me->in_town = 1;
    }
    // A continued game of player 0 at 9:00 of day d, every draw 0.
    void start(s32 d, s32 hour = 9) {
        common_data.time.now_time = day(d, hour);
        scripted_rand::Script zeros(std::vector<f32>{});
        ASSERT_EQ(mSDI_StartDataInit(nullptr, 0, mSDI_MODE_FROM), 1);
    }
};

}  // namespace

TEST_F(SickTimeline, TwelveDays) {
    // Day 0: Ann falls sick.
    start(0);
    ASSERT_EQ(mNpc_GetSickAnimalIdx(), 0);
    EXPECT_EQ(rec()->level, 1);
    EXPECT_EQ(mQst_GetOccuredContestIdx(8), 0);
    // Days 1-4: a dose each day; the fourth schedules the recovery.
    const Private_info* givers[4] = {me, you, me, you};
    for (s32 d = 1; d <= 4; d++) {
        start(d);
        EXPECT_EQ(rec()->level, d) << d;
        EXPECT_EQ(rec()->given_today, 0) << d;
        dose(givers[d - 1], d);
    }
    EXPECT_EQ(mNpc_CheckSoonRecoverySick(rec()), 1);
    EXPECT_TRUE(mPr_NullCheckPersonalID(&ann->contest.player));
    // Day 5: well again, and Alice (first of the two with two doses) is named.
    start(5);
    EXPECT_EQ(rec()->level, 5);
    EXPECT_EQ(rec()->recovering, 1);
    EXPECT_EQ(mNpc_GetSickAnimalIdx(), -1);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&ann->contest.player, &me->personal_id));
    EXPECT_EQ(mQst_progress(&ann->contest.info), 1);
    // The record names Ann until the talk ends the quest; nobody else falls
    // sick meanwhile.
    start(6, 8);
    EXPECT_TRUE(mNpc_CheckCmpAnimalPersonalID(&rec()->id, &ann->id));
    mNpc_HealSick(rec());
    EXPECT_TRUE(mQst_CheckFreeQuest(&ann->contest.info));
    // Day 6, later start: Ann falls sick again; one dose on day 7.
    start(6);
    ASSERT_EQ(mNpc_GetSickAnimalIdx(), 0);
    start(7);
    EXPECT_EQ(dose(me, 7), 2);
    // Day 8 (a day without a dose) keeps the level; day 9 (two) lowers it.
    start(8);
    EXPECT_EQ(rec()->level, 2);
    EXPECT_EQ(rec()->given_today, 0);
    start(9);
    EXPECT_EQ(rec()->level, 1);
    start(10);
    EXPECT_EQ(rec()->level, 1);
    // Day 11: the clock was set back to before day 6's start: healed, and
    // (every draw 0) a new sickness starts at that time.
    start(5, 20);
    const lbRTC_time back = day(5, 20);
    EXPECT_EQ(std::memcmp(&rec()->fall_time, &back, 8), 0);
    EXPECT_EQ(rec()->level, 1);
    for (const Personal_id& g : rec()->givers) EXPECT_TRUE(mPr_NullCheckPersonalID(&g));
}
