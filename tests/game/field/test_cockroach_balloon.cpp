// Cockroaches that come with days of absence and the rooms that show them;
// the present-balloon spawner's checks and chances.
#include "actor_fixture.h"
#include "field_builder.h"
#include "field/m_balloon.h"
#include "field/m_cockroach.h"
#include "field/m_field_assessment.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "scripted_rand.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include "player_records/m_home_info_types.h"

namespace {

class Cockroaches : public ::testing::Test {
protected:
    void SetUp() override { std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE); }
    void TearDown() override {
        field.reset();
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        common_data.time.now_time = {};
        common_data.field_type = 0;
        common_data.player_no = 0;
        common_data.goki_visible = 0;
    }
    static lbRTC_time day(u8 d) { return lbRTC_time{0, 0, 12, d, 0, 3, 2026}; }
    std::unique_ptr<terrain_test::FieldBuilder> field;
};

TEST_F(Cockroaches, DaysOfAbsenceBringThem) {
    // House 0 belongs to player 0 (the arrangement byte 0).
    struct Case {
        u8 count;
        u8 away;
        u8 want;
    } cases[] = {{0, 6, 0}, {0, 7, 1}, {0, 12, 6}, {0, 16, 10}, {0, 25, 10}, {3, 9, 10}, {2, 5, 2}, {1, 7, 8}};
    for (const Case& c : cases) {
        common_data.time.now_time = day(1);
        mCkRh_InitGokiSaveData_1Room(0);
        Save_Get(homes)[0].goki[8] = c.count;
        common_data.time.now_time = day((u8)(1 + c.away));
        mCkRh_DecideNowGokiFamilyCount(0);
        EXPECT_EQ(Save_Get(homes)[0].goki[8], c.want) << int(c.count) << " after " << int(c.away) << " days";
    }
    // Saving stamps the visit; the count is left as it is.
    mCkRh_SavePlayTime(0);
    EXPECT_EQ(mCkRh_DaysGapCompareWithSaveTime(0), 0);
    EXPECT_EQ(mCkRh_CorrectGokiCount(-3), 0);
    EXPECT_EQ(mCkRh_CorrectGokiCount(11), 10);
}

TEST_F(Cockroaches, OnlyTheOwnRoomChanges) {
    field = std::make_unique<terrain_test::FieldBuilder>(1, 1);
    field->id(0x6001);
    Save_Get(homes)[1].goki[8] = 4;
    Save_Get(scene_no) = 20;
    EXPECT_EQ(mCkRh_NowSceneGokiFamilyCount(), 4);
    common_data.field_type = 3;
    EXPECT_EQ(mCkRh_PlussGokiN_NowRoom(2, 20), 0) << "someone else's room";
    EXPECT_EQ(Save_Get(homes)[1].goki[8], 4);
    common_data.field_type = 1;
    EXPECT_EQ(mCkRh_MinusGokiN_NowRoom(5, 20), 1);
    EXPECT_EQ(Save_Get(homes)[0].goki[8], 0) << "the current player's house, clamped at 0";
    // Visible ones: 0-3.
    mCkRh_InitCanLookGokiCount();
    EXPECT_EQ(mCkRh_CalcCanLookGokiCount(3), 1);
    EXPECT_EQ(mCkRh_CalcCanLookGokiCount(2), 0);
    EXPECT_EQ(mCkRh_GetCanLookGokiCount(), 3);
    EXPECT_EQ(mCkRh_CalcCanLookGokiCount(-5), 0);
    EXPECT_EQ(mCkRh_GetCanLookGokiCount(), 0);
}

// The present balloon's actor is a fake profile the test installs.
class Balloons : public ::testing::Test {
protected:
    void SetUp() override {
        play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        field = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        // An empty town: rank 0.
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        mFAs_SetFieldRank();
        Balloon_init(play.get());
    }
    void TearDown() override {
        field.reset();
        common_data.time.now_time = {};
        common_data.balloon_state = 0;
    }
    void minute(u8 m) {
        common_data.time.now_time.min = m;
        Balloon_move(play.get());
    }
    std::unique_ptr<Game_play> play;
    std::unique_ptr<terrain_test::FieldBuilder> field;
};

TEST_F(Balloons, ChecksEveryFifthMinuteAndTheChanceGrows) {
    EXPECT_FLOAT_EQ(common_data.balloon_chance, 0.05f);
    {
        // Minute 3: one check (a miss, then the extra draw); the same minute
        // again and minute 4 draw nothing; minute 8 checks again.
        scripted_rand::Script s({0.9f, 0.0f, 0.9f, 1.0f - 1e-6f});
        minute(3);
        EXPECT_EQ(s.draws(), 2);
        EXPECT_FLOAT_EQ(common_data.balloon_chance, 0.075f) << "rank 0, goods 0, extra draw 0";
        minute(3);
        minute(4);
        EXPECT_EQ(s.draws(), 2);
        minute(8);
        EXPECT_EQ(s.draws(), 4);
        EXPECT_NEAR(common_data.balloon_chance, 0.125f, 1e-5f);
        EXPECT_EQ(common_data.balloon_state, 1);
    }
    // A hit asks for the balloon actor; none can be made here: retried each
    // frame in state 4 with no further draws.
    {
        scripted_rand::Script s({0.0f});
        minute(13);
        EXPECT_EQ(s.draws(), 1);
        EXPECT_EQ(common_data.balloon_state, 4);
        minute(14);
        EXPECT_EQ(s.draws(), 1);
    }
    // Out, then looked at: the next check adds 0.25 first.
    common_data.balloon_state = 2;
    minute(18);
    EXPECT_EQ(common_data.balloon_state, 2) << "no check while a balloon is out";
    Balloon_look_up();
    const f32 before = common_data.balloon_chance;
    {
        scripted_rand::Script s({0.99f, 0.0f});
        minute(23);
    }
    EXPECT_NEAR(common_data.balloon_chance, before + 0.25f + 0.025f, 1e-5f);
    Balloon_kill();
    EXPECT_EQ(common_data.balloon_state, 0);
    // Indoors nothing runs.
    field->id(0x6000);
    {
        scripted_rand::Script s({0.0f});
        minute(28);
        EXPECT_EQ(s.draws(), 0);
    }
}

// With a fake balloon profile in the balloon's row, a hit makes it: the
// balloon is out and the chance drops to a tenth of what was missing.
class BalloonActor : public actor_test::PlayFixture {};

TEST_F(BalloonActor, AHitMakesTheBalloon) {
    add_profile(Balloon_PROFILE, ACTOR_PART_BG, 0);
    terrain_test::FieldBuilder field(1, 1);
    Balloon_init(play());
    common_data.balloon_chance = 0.3f;
    common_data.time.now_time.min = 33;
    {
        scripted_rand::Script s({0.1f});
        Balloon_move(play());
        EXPECT_EQ(s.draws(), 1);
    }
    EXPECT_EQ(common_data.balloon_state, 2);
    EXPECT_NEAR(common_data.balloon_chance, 0.07f, 1e-6f);
    EXPECT_NE(Actor_info_name_search(info(), Balloon_PROFILE, ACTOR_PART_BG), nullptr);
    common_data.time.now_time = {};
    common_data.balloon_state = 0;
}

}  // namespace
