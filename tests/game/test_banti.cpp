// The on-screen clock: digit flips, the permission latch, the corner test
// with its slide, and the projection the corner test uses.
#include "m_banti.h"
#include "m_common_data.h"
#include "m_play.h"
#include "play_neighbours.h"
#include "sys_matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace banti_rec {
// The clock code calls the getter below, so whatever a test writes here is the permission value
// the next banti_move sees. SetUp and TearDown both put it back to 0.
s32 able_display = 0;
}
s32 mPlib_Get_address_able_display(void) { return banti_rec::able_display; }

namespace {

class Banti : public ::testing::Test {
protected:
    // The zeroed play record gets an identity projection, so w is 1 for each point and world x and
    // y run from -1 to 1 across the 320 by 240 screen.
    void SetUp() override {
        common_data_init();
        banti_rec::able_display = 0;
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        for (int i = 0; i < 4; i++) play_->projection_view_mtx.mf[i][i] = 1.0f;
        saved_stack_ = Matrix_stack;
        saved_now_ = Matrix_now;
        // The global matrix stack borrows the fixture's own slots. TearDown must restore the saved
        // pointers, because slots_ is gone once the fixture is destroyed.
        Matrix_stack = Matrix_now = slots_;
    }
    void TearDown() override {
        Matrix_stack = saved_stack_;
        Matrix_now = saved_now_;
        std::free(play_);
        banti_rec::able_display = 0;
        common_data_init();
    }
    void set_time(u8 hour, u8 min) {
        common_data.time.now_time.hour = hour;
        common_data.time.now_time.min = min;
    }
    Game_play* play_ = nullptr;
    MtxF slots_[4];
    MtxF* saved_stack_ = nullptr;
    MtxF* saved_now_ = nullptr;
};

// banti_ct runs at the first time and banti_move at the second, so only rows whose digit differs
// may start a flip timer. From 12:59 to 13:00 the hour goes from 12 to 1: the tens row turns blank
// and the units row goes from 2 to 1, while the PM row stays.
TEST_F(Banti, DigitFlipsAt12And1) {
    struct Case {
        u8 h0, m0, h1, m1;
        bool flips[BANTI_FLIP_NUM];
    } cases[] = {
        // month day weekday ampm h10 h1 m10 m1
        {11, 59, 12, 0, {false, false, false, true, false, true, true, true}},
        {12, 59, 13, 0, {false, false, false, false, true, true, true, true}},
        {9, 41, 9, 42, {false, false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        set_time(c.h0, c.m0);
        banti_ct();
        set_time(c.h1, c.m1);
        banti_move(play_);
        for (int i = 0; i < BANTI_FLIP_NUM; i++) {
            EXPECT_EQ(banti.flip_timer[i] != 0, c.flips[i]) << (int)c.h0 << ":" << (int)c.m0 << " row " << i;
        }
        // With the move above this makes 30 frames; the shown time is compared only after them.
        for (int f = 1; f < 30; f++) banti_move(play_);
        EXPECT_EQ(banti.shown_time.hour, c.h1) << "shown once the flips end";
        EXPECT_EQ(banti.shown_time.min, c.m1);
    }
    EXPECT_EQ(banti_hour12(0), 12);
    EXPECT_EQ(banti_hour12(13) / 10, 0) << "1:00 has a blank hour tens";
}

// Counts the moves until hide_reason takes the requested value; the wait depends on both the old
// and the new value. The limit of 200 makes a latch that never switches fail instead of hang.
TEST_F(Banti, PermissionLatchTimes) {
    struct Case {
        s32 hide_reason;
        s32 value;
        int frames;
    } cases[] = {{0, 2, 1}, {0, 1, 51}, {1, 0, 77}, {0, 3, 19}};
    for (const Case& c : cases) {
        banti_ct();
        banti.hide_reason = c.hide_reason;
        banti.slide_state = 2;  // held hidden: the slide does not touch the reason
        banti.offset = 1300.0f;
        banti_rec::able_display = c.value;
        int n = 0;
        while (banti.hide_reason != c.value && n < 200) {
            banti_move(play_);
            n++;
        }
        EXPECT_EQ(n, c.frames) << "value " << c.value << " from " << c.hide_reason;
    }
}

TEST_F(Banti, StandingBehindTheClockMovesItToTheLeft) {
    Actor player{};
    player.world.position = {0.5f, -0.5f, 0.0f};  // screen (240, 180)
    // The list points at a local actor, so no move may run after this test body; TearDown only
    // frees play_.
    play_->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    banti_ct();
    ASSERT_EQ(banti.slide_state, 0);
    int n = 0;
    while (banti.position_hide == 0 && n < 50) {
        banti_move(play_);
        n++;
    }
    EXPECT_EQ(n, 12) << "entering, 10 frames counted, then the test";
    while (banti.slide_state != 2 && n < 100) {
        banti_move(play_);
        n++;
    }
    EXPECT_EQ(banti.slide_state, 2);
    // The change of side happens in the move after the slide has reached state 2, while the clock
    // is hidden.
    banti_move(play_);
    EXPECT_EQ(banti.on_left, 1);
    EXPECT_EQ(banti.position_hide, 0);
    // Clearing the reason by hand skips the latch, whose release from 1 to 0 takes 77 moves, more
    // than the 40 allowed below.
    banti.hide_reason = 0;
    for (int i = 0; i < 40 && banti.slide_state != 0; i++) banti_move(play_);
    EXPECT_EQ(banti.slide_state, 0) << "back in the lower left";
    EXPECT_EQ(banti.offset, 0.0f);
}

TEST_F(Banti, ProjectionPutsPointsBehindTheEyeOffScreen) {
    xyz_t screen;
    const xyz_t centre = {0.0f, 0.0f, 0.0f};
    Game_play_Projection_Trans(play_, &centre, &screen);
    EXPECT_FLOAT_EQ(screen.x, 160.0f);
    EXPECT_FLOAT_EQ(screen.y, 120.0f);
    play_->projection_view_mtx.mf[2][3] = 1.0f;  // w = z + 1
    play_->projection_view_mtx.mf[3][3] = 1.0f;
    // At z = -1 w is 0, where a plain division is not finite. At z = -2 w is -1, and plain
    // division would mirror x = 0.5 to 160 - 80 = 80, a place on the screen.
    for (f32 z : {-1.0f, -2.0f}) {
        const xyz_t behind = {0.5f, 0.5f, z};
        Game_play_Projection_Trans(play_, &behind, &screen);
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y)) << z;
        EXPECT_TRUE(screen.x < 0.0f || screen.x > 320.0f) << z;
    }
}

}  // namespace
