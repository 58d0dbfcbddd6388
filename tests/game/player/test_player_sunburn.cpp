// The tan on a clock fixture: the worked sequence of a rank-up on day D and
// the fades of D+1, D+2 and D+5; the exposure rules (season days, hours,
// weather, umbrella, indoors, the island) with the mainland's 54000 frames
// and the island's 18000; rank 8 stays 8; a clock set back; and a saved record
// out of range brought back into it before anything fades.
#include "player_rig.h"

#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "field_builder.h"
#include "frame/m_common_data.h"
#include "frame/m_scene.h"
#include "services/lb_rtc.h"
#include "player_records/m_private_types.h"

using namespace player_rig;
using terrain_test::FieldBuilder;

namespace {

class PlayerSunburn : public Rig {
protected:
    void SetUp() override {
        Rig::SetUp();
        field_ = std::make_unique<FieldBuilder>(1, 1);
        field_->id(0x0000);
        saved_time_ = common_data.time.now_time;
        common_data.weather = 0;
        common_data.sunburn_count = 0;
        player_ = make_player(0);
        for (s32 f = 0; f < 8 && player_->main_index != mPlayer_INDEX_WAIT; f++) frame(player_);
        player_->sunburn_rankup = player_->sunburn_rankdown = 0;
        common_data.sunburn_count = 0;
    }
    void TearDown() override {
        common_data.time.now_time = saved_time_;
        common_data.weather = 0;
        Save_Set(scene_no, 0);
        field_.reset();
        Rig::TearDown();
    }
    static void clock(u16 year, u8 month, u8 day, u8 hour = 12, u8 min = 0) {
        lbRTC_time& t = common_data.time.now_time;
        t.year = year;
        t.month = month;
        t.day = day;
        t.hour = hour;
        t.min = min;
        t.sec = 0;
    }
    void tan(s8 rank, u8 keep, u16 y, u8 m, u8 d) {
        priv_->sunburn.rank = rank;
        priv_->sunburn.rankdown_days = keep;
        priv_->sunburn.last_changed = {y, m, d};
    }
    // Whether one exposure frame counts now (the counter moves).
    bool counts() {
        const s32 before = common_data.sunburn_count;
        Player_actor_Check_player_sunburn_rankup(player_);
        return common_data.sunburn_count != before;
    }
    // A scene's end then the next scene's start, as the actor's life cycle runs them.
    void scene_change() {
        Player_actor_Check_player_sunburn_for_dt(player_, play());
        player_->sunburn_rankup = player_->sunburn_rankdown = 0;
        Player_actor_Check_player_sunburn_for_ct(player_, play());
    }
    std::unique_ptr<FieldBuilder> field_;
    lbRTC_time saved_time_{};
    Player_actor* player_ = nullptr;
};

TEST_F(PlayerSunburn, WhenTheSunCounts) {
    struct Case {
        const char* what;
        u8 month, day, hour, min;
        bool counts;
    } cases[] = {
        {"15 July", 7, 15, 12, 0, false},     {"16 July", 7, 16, 12, 0, true},
        {"August", 8, 1, 12, 0, true},        {"15 September", 9, 15, 12, 0, true},
        {"16 September", 9, 16, 12, 0, false}, {"9:59", 8, 1, 9, 59, false},
        {"10:00", 8, 1, 10, 0, true},         {"16:59", 8, 1, 16, 59, true},
        {"17:00", 8, 1, 17, 0, false},        {"June", 6, 20, 12, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clock(2026, c.month, c.day, c.hour, c.min);
        tan(0, 0, 2026, 1, 1);
        EXPECT_EQ(counts(), c.counts);
    }
}

TEST_F(PlayerSunburn, NothingInRainUnderAnUmbrellaOrIndoors) {
    clock(2026, 8, 1);
    EXPECT_TRUE(counts());
    common_data.weather = 1;
    EXPECT_FALSE(counts()) << "rain";
    common_data.weather = 0;
    field_->id(0x6000);
    EXPECT_FALSE(counts()) << "indoors";
    field_->id(0x0000);
    Save_Set(scene_no, 0);
    for (s32 item = 0x2000; item < 0x3000; item++) {
        const s32 k = mPlib_Get_ItemNoToItemKind(static_cast<u16>(item));
        if (k >= 11 && k <= 50) {
            priv_->equip = static_cast<u16>(item);
            break;
        }
    }
    ASSERT_NE(priv_->equip, 0);
    EXPECT_FALSE(counts()) << "umbrella";
    priv_->equip = 0;
    EXPECT_TRUE(counts());
    // A mainland tan must pass a grace step before the next one.
    tan(3, 2, 2026, 8, 1);
    EXPECT_FALSE(counts());
    tan(3, 1, 2026, 7, 31);
    EXPECT_TRUE(counts());
}

// 54000 frames on the mainland, counted in a counter wide enough: nothing is
// due on the first frame; 18000 on the island, whatever the season.
TEST_F(PlayerSunburn, ExposureLimits) {
    struct Case {
        s32 scene;
        u8 month;
        s32 limit;
    } cases[] = {{0, 8, 54000}, {47, 8, 18000}, {47, 12, 18000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Save_Set(scene_no, c.scene);
        clock(2026, c.month, 2);
        tan(0, 0, 2026, 1, 1);
        player_->sunburn_rankup = 0;
        common_data.sunburn_count = 0;
        Player_actor_Check_player_sunburn_rankup(player_);
        EXPECT_EQ(player_->sunburn_rankup, 0) << "not on the first frame";
        common_data.sunburn_count = c.limit - 1;
        Player_actor_Check_player_sunburn_rankup(player_);
        EXPECT_EQ(player_->sunburn_rankup, 0);
        EXPECT_EQ(common_data.sunburn_count, c.limit);
        Player_actor_Check_player_sunburn_rankup(player_);
        EXPECT_EQ(player_->sunburn_rankup, 1);
    }
}

TEST_F(PlayerSunburn, TheWorkedSequence) {
    // Day D: a rank-up applied as the scene ends.
    clock(2026, 8, 10);
    tan(2, 0, 2026, 8, 1);
    player_->sunburn_rankup = 1;
    common_data.sunburn_count = 60000;
    Player_actor_Check_player_sunburn_for_dt(player_, play());
    EXPECT_EQ(priv_->sunburn.rank, 3);
    EXPECT_EQ(priv_->sunburn.rankdown_days, 2);
    EXPECT_EQ(priv_->sunburn.last_changed.day, 10);
    EXPECT_EQ(common_data.sunburn_count, 0);
    // D+1: the date moves on, one grace day left, no fade, a new tan may come.
    clock(2026, 8, 11);
    scene_change();
    EXPECT_EQ(priv_->sunburn.rank, 3);
    EXPECT_EQ(priv_->sunburn.rankdown_days, 1);
    EXPECT_EQ(priv_->sunburn.last_changed.day, 11);
    EXPECT_TRUE(counts());
    // D+2: no grace left, the date stays; the fade takes one rank, dated D+2.
    clock(2026, 8, 12);
    player_->sunburn_rankdown = 0;
    Player_actor_Check_player_sunburn_for_ct(player_, play());
    EXPECT_EQ(priv_->sunburn.rankdown_days, 0);
    EXPECT_EQ(priv_->sunburn.rank, 2);
    EXPECT_EQ(priv_->sunburn.last_changed.day, 12);
    EXPECT_EQ(player_->sunburn_rankdown, 1) << "kept until the next call finds nothing";
    EXPECT_FALSE(counts()) << "no exposure while a fade is pending";
    EXPECT_EQ(Player_actor_Set_player_sunburn_rankdown(player_, play()), 0);
    EXPECT_EQ(player_->sunburn_rankdown, 0);
}

TEST_F(PlayerSunburn, FiveDaysAwayFadeFourRanks) {
    tan(6, 2, 2026, 8, 10);  // a rank-up on day D
    clock(2026, 8, 15);      // back on D+5
    Player_actor_Check_player_sunburn_for_ct(player_, play());
    EXPECT_EQ(priv_->sunburn.rankdown_days, 0);
    EXPECT_EQ(priv_->sunburn.rank, 2);
    EXPECT_EQ(priv_->sunburn.last_changed.day, 15);
    // Rank 1 fading by three days stops at 0.
    tan(1, 0, 2026, 8, 12);
    player_->sunburn_rankdown = 0;
    Player_actor_Check_player_sunburn_for_ct(player_, play());
    EXPECT_EQ(priv_->sunburn.rank, 0);
}

TEST_F(PlayerSunburn, RankEightStaysAndAClockSetBackDoesNotFade) {
    clock(2026, 8, 10);
    tan(8, 0, 2026, 8, 10);
    player_->sunburn_rankup = 1;
    EXPECT_EQ(Player_actor_Set_player_sunburn_rankup(player_, play()), 1);
    EXPECT_EQ(priv_->sunburn.rank, 8);
    // The clock goes back three days: the date follows, nothing fades.
    clock(2026, 8, 7);
    tan(5, 0, 2026, 8, 10);
    Player_actor_Check_player_sunburn_for_ct(player_, play());
    EXPECT_EQ(priv_->sunburn.rank, 5);
    EXPECT_EQ(priv_->sunburn.last_changed.day, 7);
    EXPECT_EQ(player_->sunburn_rankdown, 0);
}

// A save's record is put into range before it can pick a fade: a rank past
// 8 or below 0 is clamped, a date that does not decode is today.
TEST_F(PlayerSunburn, ASavedRecordOutOfRange) {
    struct Case {
        s8 rank;
        lbRTC_ymd date;
        s8 rank_after;
        u8 day_after;
    } cases[] = {
        {100, {2026, 8, 9}, 7, 10},   // clamped to 8, then one day's fade
        {-5, {2026, 8, 1}, 0, 1},     // clamped to 0: nothing fades
        {4, {2026, 13, 40}, 4, 10},   // no such date: today, no fade
        {4, {0xFFFF, 0xFF, 0xFF}, 4, 10},
        {4, {2026, 2, 30}, 4, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<s32>(c.rank) << " " << c.date.month << "/" << +c.date.day);
        clock(2026, 8, 10);
        priv_->sunburn.rank = c.rank;
        priv_->sunburn.rankdown_days = 0;
        priv_->sunburn.last_changed = c.date;
        player_->sunburn_rankdown = 0;
        Player_actor_Check_player_sunburn_for_ct(player_, play());
        EXPECT_EQ(priv_->sunburn.rank, c.rank_after);
        EXPECT_EQ(priv_->sunburn.last_changed.day, c.day_after);
        EXPECT_LE(priv_->sunburn.last_changed.month, 12);
    }
}

}  // namespace
