// The on-screen clock: digit flips, the permission latch, the corner test
// with its slide, and the projection the corner test uses.
#include "services/m_banti.h"
#include "disc_block.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/play_neighbours.h"
#include "graphics/sys_matrix.h"

#include "pc_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace banti_rec {
// Read by the wrapper on each call, so a test can change the answer between two moves. The fixture
// zeroes it before and after each test.
s32 able_display = 0;
}
// The player's clock-banner mode, through a link-time wrapper.
extern "C" s32 __wrap__Z30mPlib_Get_address_able_displayv(void) { return banti_rec::able_display; }

namespace {

// Gives each test fresh common data, a zeroed play and a matrix stack of its own. The clock's
// state is the global banti, so a test has to call banti_ct before it moves or draws the clock.
class Banti : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        banti_rec::able_display = 0;
        play_ = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
        // An identity projection keeps w at 1, so world x and y from -1 to 1 cover the 320 by 240
        // screen: 0.5 gives 160 + 80 = 240.
        for (int i = 0; i < 4; i++) play_->projection_view_mtx.mf[i][i] = 1.0f;
        saved_stack_ = Matrix_stack;
        saved_now_ = Matrix_now;
        // Both pointers move together, to the bottom of the test's own slots, and TearDown puts
        // the old ones back before the slots go away.
        Matrix_stack = Matrix_now = slots_;
    }
    void TearDown() override {
        Matrix_stack = saved_stack_;
        Matrix_now = saved_now_;
        std::free(play_);
        banti_rec::able_display = 0;
        common_data_init();
    }
    // Sets hour and minute and leaves the date and seconds alone, so the date rows have no reason
    // to flip.
    void set_time(u8 hour, u8 min) {
        common_data.time.now_time.hour = hour;
        common_data.time.now_time.min = min;
    }
    Game_play* play_ = nullptr;
    MtxF slots_[4];
    MtxF* saved_stack_ = nullptr;
    MtxF* saved_now_ = nullptr;
};

TEST_F(Banti, DigitFlipsAt12And1) {
    struct Case {
        u8 h0, m0, h1, m1;
        // One entry per row in the order below. From 11:59 to 12:00 the hour tens stay 1, while
        // am/pm, the hour ones and both minute digits change.
        bool flips[BANTI_FLIP_NUM];
    } cases[] = {
        // month day weekday ampm h10 h1 m10 m1
        {11, 59, 12, 0, {false, false, false, true, false, true, true, true}},
        {12, 59, 13, 0, {false, false, false, false, true, true, true, true}},
        {9, 41, 9, 42, {false, false, false, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        set_time(c.h0, c.m0);
        // The clock must be set up at the old time: it flips the rows that differ between the time
        // it shows and the new one.
        banti_ct();
        set_time(c.h1, c.m1);
        banti_move(play_);
        for (int i = 0; i < BANTI_FLIP_NUM; i++) {
            EXPECT_EQ(banti.flip_timer[i] != 0, c.flips[i]) << (int)c.h0 << ":" << (int)c.m0 << " row " << i;
        }
        // With the move above this makes 30 moves, the full length of a flip. The shown time takes
        // the new value once they have run out.
        for (int f = 1; f < 30; f++) banti_move(play_);
        EXPECT_EQ(banti.shown_time.hour, c.h1) << "shown once the flips end";
        EXPECT_EQ(banti.shown_time.min, c.m1);
    }
    EXPECT_EQ(banti_hour12(0), 12);
    // 13 becomes 1 on the 12-hour clock, and 1 / 10 is 0, which the hour tens show as blank.
    EXPECT_EQ(banti_hour12(13) / 10, 0) << "1:00 has a blank hour tens";
}

TEST_F(Banti, PermissionLatchTimes) {
    // Each case gives the reason held at the start, the value asked for and the number of moves
    // until the latch takes it. The wait depends on both: 0 to 1 takes 51 moves, 1 to 0 takes 77.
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
        // The 200 limit ends the loop if the latch does not follow; the count then differs from
        // the expected one and the test fails.
        while (banti.hide_reason != c.value && n < 200) {
            banti_move(play_);
            n++;
        }
        EXPECT_EQ(n, c.frames) << "value " << c.value << " from " << c.hide_reason;
    }
}

TEST_F(Banti, StandingBehindTheClockMovesItToTheLeft) {
    // The lower left is free: no minimap there.
    const s32 minimap = g_pc_settings.minimap;
    g_pc_settings.minimap = 0;
    Actor player{};
    player.world.position = {0.5f, -0.5f, 0.0f};  // screen (240, 180)
    // The play holds a pointer to this local actor, so the clock may be moved only while the test
    // body is running.
    play_->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    banti_ct();
    ASSERT_EQ(banti.slide_state, 0);
    int n = 0;
    // Stops at the move that sets position_hide. The expected 12 is one move to enter, ten counted
    // and one for the test itself.
    while (banti.position_hide == 0 && n < 50) {
        banti_move(play_);
        n++;
    }
    EXPECT_EQ(n, 12) << "entering, 10 frames counted, then the test";
    // n runs on from the first loop, so 100 limits the moves of both loops together.
    while (banti.slide_state != 2 && n < 100) {
        banti_move(play_);
        n++;
    }
    EXPECT_EQ(banti.slide_state, 2);
    // The side changes one move after the slide reaches state 2, while the clock is out of sight,
    // and position_hide is cleared in that same move.
    banti_move(play_);
    EXPECT_EQ(banti.on_left, 1);
    EXPECT_EQ(banti.position_hide, 0);
    // The reason is cleared by hand and not left to the latch, which can take longer than the 40
    // moves below: 77 from 1 to 0 in PermissionLatchTimes.
    banti.hide_reason = 0;
    for (int i = 0; i < 40 && banti.slide_state != 0; i++) banti_move(play_);
    EXPECT_EQ(banti.slide_state, 0) << "back in the lower left";
    EXPECT_EQ(banti.offset, 0.0f);
    g_pc_settings.minimap = minimap;
}

TEST_F(Banti, StandingBehindTheClockHidesItWhereTheMinimapSits) {
    const s32 minimap = g_pc_settings.minimap;
    g_pc_settings.minimap = 1;
    Actor player{};
    player.world.position = {0.5f, -0.5f, 0.0f};  // screen (240, 180)
    play_->actor_info.list[ACTOR_PART_PLAYER].head = &player;
    banti_ct();
    // 60 moves go well past the 12 after which position_hide is set in the test above, so a change
    // of side would have had time to show.
    for (int n = 0; n < 60; n++) banti_move(play_);
    EXPECT_EQ(banti.position_hide, 1);
    EXPECT_EQ(banti.on_left, 0) << "the lower left holds the minimap";
    g_pc_settings.minimap = minimap;
}

TEST_F(Banti, ProjectionPutsPointsBehindTheEyeOffScreen) {
    xyz_t screen;
    const xyz_t centre = {0.0f, 0.0f, 0.0f};
    Game_play_Projection_Trans(play_, &centre, &screen);
    EXPECT_FLOAT_EQ(screen.x, 160.0f);
    EXPECT_FLOAT_EQ(screen.y, 120.0f);
    // The first index is the input component and the second the output, so these two entries add z
    // and 1 into w.
    play_->projection_view_mtx.mf[2][3] = 1.0f;  // w = z + 1
    play_->projection_view_mtx.mf[3][3] = 1.0f;
    // z = -1 makes w 0, a division by zero if done plainly. z = -2 makes w -1, where a plain
    // division would turn x = 0.5 into -0.5 and put the point on screen at 80.
    for (f32 z : {-1.0f, -2.0f}) {
        const xyz_t behind = {0.5f, 0.5f, z};
        Game_play_Projection_Trans(play_, &behind, &screen);
        EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y)) << z;
        EXPECT_TRUE(screen.x < 0.0f || screen.x > 320.0f) << z;
    }
}

}  // namespace

#include "graphics/evw_anime.h"
#include "frame/graph.h"
#include "frame/THA_GA.h"
#include "frame/m_gfx_buf.h"

#include <vector>

namespace {

// Every value texture the clock binds, one picture for all: the tables are
// the disc's, and a value without a texture is not drawn.
alignas(32) u8 banti_test_texture[64];
// Fills the shared texture tables for as long as the object lives. The destructor sets them to
// null and does not bring back earlier contents, so each drawing test makes its own.
struct Textures {
    Textures() { set(banti_test_texture); }
    ~Textures() { set(nullptr); }
    static void set(const void* t) {
        for (auto* table : {num_a_tex_table, num_tex_b_table}) std::fill(table, table + BANTI_DIGIT_TEXTURES, t);
        for (auto* table : {week_tex_table, week_tex_b_table}) std::fill(table, table + 7, t);
        for (auto* table : {tex_table, tex_b_table}) std::fill(table, table + 2, t);
    }
};

TEST_F(Banti, FlippingRowsDrawTheirNewValueAndAnimation) {
    Textures textures;
    struct Case {
        s32 row;
        u8 hour, min;
        s32 value;
    } values[] = {{2, 9, 0, 32}, {2, 12, 0, 1}, {2, 0, 0, 1}, {3, 13, 0, 1}, {4, 12, 47, 4}, {5, 12, 47, 7}};
    // Row 2 is the hour tens: 9:00 has none and gives 32, the value for a blank, while 0:00 reads
    // as 12 and gives 1. Rows 4 and 5 split minute 47 into 4 and 7.
    for (const Case& c : values) {
        lbRTC_time t{};
        t.hour = c.hour;
        t.min = c.min;
        EXPECT_EQ(banti_row_value(c.row, t), c.value) << c.row << " " << (int)c.hour << ":" << (int)c.min;
    }

    // 11:59 to 12:00, ten frames into the flips.
    set_time(11, 59);
    banti_ct();
    set_time(12, 0);
    for (int f = 0; f < 10; f++) banti_move(play_);
    // A flip counts down from 30, so ten moves leave 20. The animation frame checked below, 30 -
    // 20 = 10, rests on this.
    ASSERT_EQ(banti.flip_timer[BANTI_MIN_ONES], 20);

    // A colour animation on the minute-ones row shows which frame was drawn.
    // Its record and colours lie where the disc's would.
    pi_test::DiscArray<EVW_ANIME_COL_PRIM> prim(30);
    pi_test::DiscArray<EVW_ANIME_COL_ENV> env(30);
    // The red value of each key is its own index, so the colour found in the drawn list tells
    // which key was used.
    for (int k = 0; k < 30; k++) prim[k] = {static_cast<u8>(k), 0, 0, 255, 0};
    pi_test::DiscArray<EVW_ANIME_COLREG_MANUAL_DATA> manual(1);
    manual[0] = {30, prim, env};
    const Evw_Anime saved = clk_num_evw_anime[5][0];
    // The negative first field marks this as the last entry, so the walk over the row's animations
    // ends here.
    clk_num_evw_anime[5][0] = {-1, 0, EVW_ANIME_TYPE_COLREG_MANUAL, {}, manual};

    // An address word taken from the drawn list is cast back to a pointer below, so this buffer
    // has to lie where such a word can hold its address.
    static Gfx font[256], opa[256], xlu[64], bg[64];
    Graph graph{};
    THA_GA_ct(&graph.font_thaga, font, sizeof(font));
    THA_GA_ct(&graph.polygon_opaque_thaga, opa, sizeof(opa));
    THA_GA_ct(&graph.polygon_translucent_thaga, xlu, sizeof(xlu));
    THA_GA_ct(&graph.bg_opaque_thaga, bg, sizeof(bg));
    play_->game.graph = &graph;
    // A value far from the flip's frame 10, so an animation that ran on the play's own counter
    // would show another key.
    play_->frame_counter = 777;
    banti_draw(play_);
    // Put back before the checks, because an ASSERT that fails leaves the test at once and the
    // table would keep pointing at this test's local arrays.
    clk_num_evw_anime[5][0] = saved;

    EXPECT_EQ(play_->frame_counter, 777u) << "the play counter is put back";
    EXPECT_EQ(THA_GA_getHeadPtr(&graph.polygon_opaque_thaga), opa) << "the animation wrote into the clock's list";
    // Copies just the commands written so far, from the buffer's start to the list's head; what
    // lies beyond is unused room.
    const std::vector<Gfx> cmds(font, THA_GA_getHeadPtr(&graph.font_thaga));
    auto called = [&](const void* model) {
        for (const Gfx& g : cmds) {
            if (g.w0 == 0xDE000000u && g.w1 == gfx_addr(model)) return true;
        }
        return false;
    };
    EXPECT_FALSE(called(clk_num_b_model[0])) << "the month does not flip";
    EXPECT_FALSE(called(clk_num_b_model[2])) << "the hour tens stay 1";
    EXPECT_TRUE(called(clk_num_b_model[3]));
    EXPECT_TRUE(called(clk_num_b_model[4]));
    EXPECT_TRUE(called(clk_num_b_model[5]));
    EXPECT_TRUE(called(clk_ampm_b_model));
    // These models are drawn for all six number rows, flipping or not, unlike the (b) models
    // above.
    for (int row = 0; row < 6; row++) EXPECT_TRUE(called(clk_num_aT_model[row])) << row;

    // After the minute-ones (b) model: its (b) texture before it, the
    // animation's list bound to segment 8 at frame 30 - 20 after it.
    size_t i = 0;
    while (i < cmds.size() && !(cmds[i].w0 == 0xDE000000u && cmds[i].w1 == gfx_addr(clk_num_b_model[5]))) i++;
    // Keeps the look at the following command in range, and fails if the model was not found.
    ASSERT_LT(i + 1, cmds.size());
    EXPECT_EQ(cmds[i - 1].w0, 0xDB060020u);
    EXPECT_EQ(cmds[i - 1].w1, gfx_addr(num_tex_b_table[0]));
    ASSERT_EQ(cmds[i + 1].w0, 0xDB060020u);
    const Gfx* bound = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(cmds[i + 1].w1));
    // The top byte of the colour word is red, which is the key's index here.
    EXPECT_EQ(bound[0].w1 >> 24, 10u) << "key 10 of the colour animation";
    EXPECT_GE(bound, font);
    EXPECT_LT(bound, font + 256) << "records taken from the clock's own buffer";
    // The graph is a local of this test, so the play must not keep its address.
    play_->game.graph = nullptr;
}


// The colon between hours and minutes blinks: drawn on odd seconds only.
TEST_F(Banti, ColonIsDrawnOnOddSecondsOnly) {
    Textures textures;
    set_time(10, 15);
    banti_ct();
    static Gfx font[256], opa[256], xlu[64], bg[64];
    Graph graph{};
    play_->game.graph = &graph;
    struct Case {
        u8 sec;
        bool colon;
    } cases[] = {{0, false}, {1, true}, {30, false}, {59, true}};
    for (const Case& c : cases) {
        // The lists start afresh for each case, so a colon drawn for one second cannot be found
        // again in the next.
        THA_GA_ct(&graph.font_thaga, font, sizeof(font));
        THA_GA_ct(&graph.polygon_opaque_thaga, opa, sizeof(opa));
        THA_GA_ct(&graph.polygon_translucent_thaga, xlu, sizeof(xlu));
        THA_GA_ct(&graph.bg_opaque_thaga, bg, sizeof(bg));
        // No move comes between this and the draw, so the blink depends on the second read while
        // drawing.
        common_data.time.now_time.sec = c.sec;
        banti_draw(play_);
        const Gfx* end = THA_GA_getHeadPtr(&graph.font_thaga);
        // Without this an empty list would pass the even seconds, where no colon is expected.
        ASSERT_GT(end, font) << "the clock was drawn";
        bool called = false;
        for (const Gfx* g = font; g < end; g++) {
            if (g->w0 == 0xDE000000u && g->w1 == gfx_addr(clk_sec_model)) called = true;
        }
        EXPECT_EQ(called, c.colon) << "second " << int(c.sec);
    }
    play_->game.graph = nullptr;
}

// What the disc leaves out is not drawn: a value without its texture draws
// no model, and a flip animation whose list has no last entry inside its
// room is not walked (segment 9 then holds the empty list, as when nothing
// flips).
TEST_F(Banti, ValuesAndFlipsTheDiscLeftOutAreNotDrawn) {
    Textures textures;
    set_time(11, 59);
    banti_ct();
    set_time(12, 0);
    for (int f = 0; f < 10; f++) banti_move(play_);
    // If the row were not flipping, its (b) model would be missing anyway and the first check
    // below would prove nothing.
    ASSERT_NE(banti.flip_timer[BANTI_MIN_ONES], 0);
    static Gfx font[512], opa[512], xlu[64], bg[64];
    Graph graph{};
    play_->game.graph = &graph;
    // Returns a copy because the next draw writes over the same buffer. Addresses inside the
    // commands still point into the buffer itself and hold good until that next draw.
    auto draw = [&]() {
        THA_GA_ct(&graph.font_thaga, font, sizeof(font));
        THA_GA_ct(&graph.polygon_opaque_thaga, opa, sizeof(opa));
        THA_GA_ct(&graph.polygon_translucent_thaga, xlu, sizeof(xlu));
        THA_GA_ct(&graph.bg_opaque_thaga, bg, sizeof(bg));
        banti_draw(play_);
        return std::vector<Gfx>(font, THA_GA_getHeadPtr(&graph.font_thaga));
    };
    // Gives the command that follows the model's call, or zeros if the model was not drawn, which
    // then fail the segment check.
    auto after = [](const std::vector<Gfx>& cmds, const void* model) {
        for (size_t i = 0; i + 1 < cmds.size(); i++)
            if (cmds[i].w0 == 0xDE000000u && cmds[i].w1 == gfx_addr(model)) return cmds[i + 1];
        return Gfx{0, 0};
    };
    // The minute ones' new value (0) without a texture: its flip model is
    // not drawn, and segment 9 holds the empty list for the row.
    num_tex_b_table[0] = nullptr;
    std::vector<Gfx> cmds = draw();
    for (const Gfx& g : cmds) EXPECT_FALSE(g.w0 == 0xDE000000u && g.w1 == gfx_addr(clk_num_b_model[5]));
    // The texture goes back first, so that the second half tests the animation list alone.
    num_tex_b_table[0] = banti_test_texture;
    // An animation that runs to the end of its room without a last entry.
    for (Evw_Anime& e : clk_num_evw_anime[5]) e = {2, 0, EVW_ANIME_TYPE_SCROLL1, {}, nullptr};
    cmds = draw();
    const Gfx next = after(cmds, clk_num_b_model[5]);
    // The low byte is the segment number times four: 0x24 is 36, segment 9, where 0x20 was segment
    // 8.
    EXPECT_EQ(next.w0, 0xDB060024u) << "segment 9";
    EXPECT_NE(next.w1, 0u);
    const Gfx* bound = reinterpret_cast<const Gfx*>(static_cast<uintptr_t>(next.w1));
    EXPECT_EQ(bound[0].w0 >> 24, 0xDFu) << "the empty list, not an animation";
    // Clears the row's entries, so a later test does not meet the list without an end.
    for (Evw_Anime& e : clk_num_evw_anime[5]) e = {};
    play_->game.graph = nullptr;
}

}  // namespace
