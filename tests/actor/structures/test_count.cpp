// The New Year's Eve boards on the structure bench with the clock set by
// hand: the remaining seconds by month and time, the digits and flap masks,
// flips that catch up a second passing meanwhile, the celebration started
// two seconds before midnight (none of it in a town left by its players)
// and its colour cycle.
#include "building_rig.h"

#include "actor/structures/ac_count.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"

#include <vector>

using namespace structure_bench;
using namespace building_rig;

namespace {

cKF_Animation_R opening = {bench_anime_flags, nullptr, nullptr, bench_anime_const, 0, 61};
constexpr s32 kUx = 20, kUz = 20;

void set_clock(s32 month, s32 day, s32 sec) {
    common_data.time.now_time.month = (u8)month;
    common_data.time.now_time.day = (u8)day;
    common_data.time.now_time.hour = (u8)(sec / 3600);
    common_data.time.now_time.min = (u8)(sec / 60 % 60);
    common_data.time.now_time.sec = (u8)(sec % 60);
    common_data.time.now_sec = sec;
}

class Countdown : public BuildingBench {
protected:
    void SetUp() override {
        BuildingBench::SetUp();
        kept_[0] = aCOU_clock_skeleton;
        kept_[1] = aCOU_celebration_skeleton;
        aCOU_clock_skeleton = &bench_skeleton[0];
        aCOU_celebration_skeleton = &bench_skeleton[0];
        aCOU_celebration_anime = &opening;
        play()->block_table.block_x = 1;
        play()->block_table.block_z = 1;
        CLIP(CLIP_COUNTDOWN) = nullptr;
        Save_Set(castoff_flag, 0);
        set_clock(12, 31, 23 * 3600);
    }
    void TearDown() override {
        aCOU_clock_skeleton = kept_[0];
        aCOU_celebration_skeleton = kept_[1];
        aCOU_celebration_anime = nullptr;
        Save_Set(castoff_flag, 0);
        BuildingBench::TearDown();
        CLIP(CLIP_COUNTDOWN) = nullptr;
    }
    // One frame of a board: move then draw, as the actor lists run them.
    void frame(Structure_actor* s) {
        move(s);
        if (s->actor.move != nullptr) s->actor.draw(&s->actor, play());
    }
    s32 shown(const Structure_actor* s) { return (s32)(intptr_t)s->pvalue0; }
    cKF_Skeleton_R* kept_[2] = {};  // the boards' own skeletons
};

TEST(CountdownClock, RemainingSecondsByMonthAndTime) {
    const struct {
        s32 month, sec, want;
    } cases[] = {
        {12, 0, 3599},         {12, 82799, 3599},     {12, 82800, 3599}, {12, 82801, 3599},
        {12, 86399, 1},        {12, 86398, 2},        {12, 84600, 1800}, {1, 0, 0},
        {1, 86399, 0},         {11, 85000, 0},
    };
    for (const auto& c : cases) {
        common_data.time.now_time.month = (u8)c.month;
        common_data.time.now_sec = c.sec;
        EXPECT_EQ(aCOU_setNowTime(), c.want) << c.month << " " << c.sec;
    }
}

TEST(CountdownClock, DigitsAndFlipMasks) {
    const struct {
        s32 seconds;
        s32 digits[4];  // seconds' ones, tens, minutes' ones, tens
    } digits[] = {{3599, {9, 5, 9, 5}}, {600, {0, 0, 0, 1}}, {599, {9, 5, 9, 0}}, {0, {0, 0, 0, 0}}, {3600, {0, 0, 0, 0}}};
    for (const auto& d : digits) {
        for (s32 i = 0; i < 4; i++) EXPECT_EQ(aCOU_getTime(d.seconds, i), d.digits[i]) << d.seconds << " " << i;
        EXPECT_EQ(aCOU_getTime(d.seconds, 4), 0);
        EXPECT_EQ(aCOU_getTime(d.seconds, -1), 0);
    }
    const struct {
        s32 from, to, mask;
    } masks[] = {{600, 599, 15}, {599, 598, 1}, {590, 589, 3}, {3599, 3598, 1}, {60, 59, 7}, {1, 0, 1}};
    for (const auto& m : masks) EXPECT_EQ(aCOU_flip_mask(m.from, m.to), m.mask) << m.from << " " << m.to;
}

TEST_F(Countdown, FlipsTurnThenCatchUp) {
    set_clock(12, 31, 86400 - 601);
    Structure_actor* s = build(aCOU_CLOCK_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->actor.world.position.z, centre(kUx, kUz).z + 40.0f);
    frame(s);
    EXPECT_EQ(item_at(kUx, kUz), aCOU_CLOCK_DOOR_ITEM);
    EXPECT_EQ(shown(s), 601);
    // 10:00 -> 09:59: all four flaps; a second passes during the flip.
    set_clock(12, 31, 86400 - 600);
    frame(s);
    EXPECT_EQ(shown(s), 601);
    EXPECT_EQ(s->ivalue3, 1);  // 10:01 -> 10:00
    // The flap turns through eight steps of 4096 (half a turn), and the new
    // count shows on the frame after the eighth.
    std::vector<f32> steps = {s->fvalue1};
    for (s32 i = 0; i < 9 && shown(s) == 601; i++) {
        frame(s);
        steps.push_back(s->fvalue1);
    }
    EXPECT_EQ(steps, (std::vector<f32>{1, 2, 3, 4, 5, 6, 7, 8, 0}));
    EXPECT_EQ(shown(s), 600);
    EXPECT_EQ(s->ivalue3, 0);
    set_clock(12, 31, 86400 - 599);
    frame(s);
    EXPECT_EQ(s->ivalue3, 15);
    EXPECT_FLOAT_EQ(s->fvalue1, 1.0f);
    set_clock(12, 31, 86400 - 597);  // two seconds pass meanwhile
    for (s32 i = 0; i < 7; i++) frame(s);
    EXPECT_EQ(shown(s), 600);
    EXPECT_EQ(s->ivalue2, 599);  // the wait skips while the flap turns
    frame(s);
    frame(s);
    EXPECT_EQ(shown(s), 599);
    // Caught up: 09:59 -> 09:57 turns the last flap only.
    frame(s);
    EXPECT_EQ(s->ivalue3, 1);
    EXPECT_EQ(s->ivalue2, 597);
}

TEST_F(Countdown, JanuaryShowsZeroWithoutFlips) {
    set_clock(1, 1, 10);
    Structure_actor* s = build(aCOU_CLOCK_ITEM, kUx, kUz);
    ASSERT_NE(s, nullptr);
    for (s32 i = 0; i < 30; i++) {
        set_clock(1, 1, 10 + i);
        frame(s);
        EXPECT_EQ(shown(s), 0);
        EXPECT_EQ(s->ivalue3, 0);
        EXPECT_FLOAT_EQ(s->fvalue1, 0.0f);
    }
}

TEST_F(Countdown, CelebrationStartsTwoSecondsBeforeMidnight) {
    for (s32 castoff : {0, 1}) {
        SCOPED_TRACE(castoff);
        Save_Set(castoff_flag, (u8)castoff);
        set_clock(12, 31, 86400 - 5);
        Structure_actor* board = build(aCOU_CELEBRATION_ITEM, kUx, kUz);
        Structure_actor* clock = build(aCOU_CLOCK_ITEM, kUx + 3, kUz);
        ASSERT_NE(board, nullptr);
        ASSERT_NE(clock, nullptr);
        auto* c = static_cast<aCOU_Clip*>(CLIP(CLIP_COUNTDOWN));
        ASSERT_NE(c, nullptr);
        s32 started_at = -1;
        for (s32 left = 5; left >= 0 && started_at < 0; left--) {
            set_clock(12, 31, 86400 - left);
            if (left == 0) set_clock(1, 1, 0);
            for (s32 f = 0; f < 60 && started_at < 0; f++) {
                frame(clock);
                frame(board);
                if (board->ivalue2 == aCOU_ACT_MOVE) started_at = left;
            }
        }
        if (castoff == 0) {
            EXPECT_EQ(started_at, 2);
            // The opening takes two seconds, then the colours cycle.
            s32 n = 0;
            while (board->ivalue2 != aCOU_ACT_HAPPY && n < 200) {
                frame(board);
                n++;
            }
            EXPECT_EQ(n, 120);
        } else {
            // Midnight has come: the board celebrates at once, without the opening.
            EXPECT_EQ(started_at, -1);
            EXPECT_EQ(board->ivalue2, aCOU_ACT_HAPPY);
        }
        Actor_info_delete(info(), &clock->actor, play());
        Actor_info_delete(info(), &board->actor, play());
        EXPECT_EQ(CLIP(CLIP_COUNTDOWN), nullptr);
    }
}

TEST_F(Countdown, CelebrationColoursCycle) {
    Structure_actor* board = build(aCOU_CELEBRATION_ITEM, kUx, kUz);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(rec().offsets.size(), 6u);
    static_cast<aCOU_Clip*>(CLIP(CLIP_COUNTDOWN))->anime_play();
    set_clock(1, 1, 30);
    frame(board);
    EXPECT_EQ(board->ivalue2, aCOU_ACT_HAPPY);
    std::vector<s32> top, side;
    for (s32 i = 0; i < 61; i++) {
        top.push_back(aCOU_light_index(4, board->ivalue2, board->action));
        side.push_back(aCOU_light_index(5, board->ivalue2, board->action));
        frame(board);
    }
    EXPECT_EQ(top[0], 1);
    EXPECT_EQ(top[19], 1);
    EXPECT_EQ(top[20], 2);
    EXPECT_EQ(top[59], 3);
    EXPECT_EQ(top[60], 1);
    EXPECT_EQ(side[40], 8);
    EXPECT_EQ(aCOU_light_index(4, aCOU_ACT_WAIT, 0), 1);
    EXPECT_EQ(aCOU_light_index(6, aCOU_ACT_MOVE, 30), 4);
}

}  // namespace
