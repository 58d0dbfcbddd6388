// Screen wipes stepped frame by frame: durations, steps and what they draw;
// the frame-buffer grid builds and frees.
#include "frame/m_common_data.h"
#include "services/m_fbdemo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class Wipes : public ::testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        // The durations expected below follow from these two rates, for example 30 frames for a
        // plain fade; changing them here means working out those numbers again.
        common_data.wipe_rate = 28;
        common_data.fade_rate = 30;
    }
    void TearDown() override { common_data_init(); }
    // Runs the wipe as the play scene does; returns the frames until done.
    template <typename Record>
    int run(const Wipe_ops& ops, Record* r, s32 type, std::vector<int>* trace = nullptr, int limit = 400) {
        // Startup comes last because the starting point depends on the type: the normal wipe
        // begins at 333 for type 1 and at 612 for type 0. Each frame then moves, draws and tests
        // for the end, so the result counts moves, the finishing frame is drawn too, and -1 means
        // the limit ran out.
        ops.init(r);
        ops.setcolor_rgba8888(r, 0x000000FF);
        ops.settype(r, type);
        ops.startup(r);
        for (int f = 1; f <= limit; f++) {
            ops.move(r, 1);
            Gfx list[32];
            Gfx* g = list;
            ops.draw(r, &g);
            // The trace records how many commands each frame wrote, which shows whether anything
            // was drawn at all.
            if (trace) trace->push_back(static_cast<int>(g - list));
            if (ops.is_finish(r)) return f;
        }
        return -1;
    }
};

TEST_F(Wipes, FadeTimings) {
    fbdemo_fade f;
    std::vector<int> drawn;
    EXPECT_EQ(run(wipe_fade_proc, &f, 2, &drawn), 30) << "fade out";
    EXPECT_EQ(f.alpha, 255);
    EXPECT_EQ(drawn[0], 4) << "set-up call, colour, rectangle, sync";

    std::vector<int> alphas;
    // Stepped by hand instead of through run, because run records command counts and this needs
    // the alpha after every move.
    wipe_fade_proc.init(&f);
    wipe_fade_proc.settype(&f, 1);
    wipe_fade_proc.startup(&f);
    int frames = 0;
    while (!wipe_fade_proc.is_finish(&f) && frames < 100) {
        wipe_fade_proc.move(&f, 1);
        alphas.push_back(f.alpha);
        frames++;
    }
    EXPECT_EQ(frames, 10 + 6 + 30) << "fade in: black 10, then 6, then clears in 30";
    for (int i = 0; i < 16; i++) EXPECT_EQ(alphas[i], 255) << i;
    // Integer division gives 255 / 30 = 8, so the first clearing frame has alpha 247. Thirty equal
    // steps of 8 would stop at 15, so the check for 0 at the end shows that the remainder is
    // spread or made up.
    EXPECT_EQ(alphas[16], 255 - 255 / 30);
    EXPECT_EQ(alphas.back(), 0);

    drawn.clear();
    EXPECT_EQ(run(wipe_fade_proc, &f, 6, &drawn), 85 + 30);
    // The 85 waiting frames write no commands; drawing starts with the 30 frames of the fade that
    // follows, 115 in all.
    for (int i = 0; i < 85; i++) ASSERT_EQ(drawn[i], 0) << "clear for 85 frames: nothing drawn";
    EXPECT_EQ(drawn.back(), 4);

    drawn.clear();
    EXPECT_EQ(run(wipe_fade_proc, &f, 7, &drawn, 200), -1) << "type 7 never moves";
    for (int d : drawn) EXPECT_EQ(d, 0);

    // A length of 0 must not reach a division. The fade jumps to full cover on its first move.
    common_data.fade_rate = 0;
    EXPECT_EQ(run(wipe_fade_proc, &f, 3), 1) << "a fade of no length finishes at once";
    EXPECT_EQ(f.alpha, 255);
}

TEST_F(Wipes, KelvashClosesAndOpensInItsFrameCounts) {
    fbdemo_kelvash k;
    // The high bits of the type choose the pattern: 0, 0x80 and 0x40 give patterns 0, 1 and 2. Bit
    // 0 chooses the direction and is clear in these rows, which all close.
    struct Case {
        s32 type;
        int frames;
        int first_step, last_step;
    } cases[] = {{0, 54, 14, 8}, {0x80, 60, 13, 7}, {0x40, 60, 13, 7}};
    for (const Case& c : cases) {
        wipe_kelvash_proc.init(&k);
        wipe_kelvash_proc.settype(&k, c.type);
        wipe_kelvash_proc.startup(&k);
        std::vector<int> steps;
        int frames = 0;
        // The cap of 200 makes a wipe that never finishes fail the frame count instead of hanging
        // the test.
        while (!wipe_kelvash_proc.is_finish(&k) && frames < 200) {
            const int before = k.progress;
            wipe_kelvash_proc.move(&k, 1);
            steps.push_back(k.progress - before);
            frames++;
        }
        EXPECT_EQ(frames, c.frames) << std::hex << c.type;
        EXPECT_EQ(steps.front(), c.first_step);
        EXPECT_EQ(k.progress, KELVASH_FULL);
        EXPECT_EQ(k.pattern, c.type == 0 ? 0 : (c.type == 0x80 ? 1 : 2));
        // Opening runs back from covered to clear in the same count.
        EXPECT_EQ(run(wipe_kelvash_proc, &k, c.type | 1), c.frames);
        // With bit 0 set, as in 0x80 | 1 = 0x81, progress runs down to 0 and the closing flag is
        // cleared.
        EXPECT_EQ(k.progress, 0);
        EXPECT_EQ(k.closing, 0);
    }
    // The last full step before the clamp shrinks to 8 (7).
    wipe_kelvash_proc.init(&k);
    wipe_kelvash_proc.settype(&k, 0);
    wipe_kelvash_proc.startup(&k);
    // Progress is placed just short of the end by hand, so a single move must land exactly on the
    // full value and not pass it.
    k.progress = 540;
    wipe_kelvash_proc.move(&k, 1);
    EXPECT_EQ(k.progress, KELVASH_FULL);
}

TEST_F(Wipes, WipeOneMovesBySpeedAndSurvivesAZeroFrameStep) {
    fbdemo_wipe1 w;
    wipe_normal_proc.init(&w);
    wipe_normal_proc.settype(&w, 1);
    wipe_normal_proc.startup(&w);
    // Type 1 runs from 333 up to 612 by 84 per move, three times the wipe rate of 28: 417, 501,
    // 585, then 669 held at 612, hence four moves. Type 2 takes the same way back and is held at
    // 333.
    EXPECT_EQ(w.position, 333);
    wipe_normal_proc.move(&w, 1);
    EXPECT_EQ(w.position, 333 + 84);
    EXPECT_EQ(run(wipe_normal_proc, &w, 1), 4);
    EXPECT_EQ(w.position, 612);
    EXPECT_EQ(run(wipe_normal_proc, &w, 2), 4);
    EXPECT_EQ(w.position, 333);
    wipe_normal_proc.init(&w);
    wipe_normal_proc.settype(&w, 0);
    wipe_normal_proc.startup(&w);
    wipe_normal_proc.move(&w, 0);
    EXPECT_EQ(w.position, 612 - 84) << "a frame step of 0 counts as one";
    // A frame step of 2 moves half as far, 84 / 2 = 42, so the step works as a divisor. That is
    // why 0 has to be treated as 1.
    wipe_normal_proc.move(&w, 2);
    EXPECT_EQ(w.position, 612 - 84 - 42);
}

TEST_F(Wipes, ProjectionAndLookAtOfTheWipes) {
    fbdemo_wipe1 w;
    wipe_normal_proc.init(&w);
    wipe_normal_proc.settype(&w, 0);
    wipe_normal_proc.startup(&w);
    MtxF p, l;
    // Decode the fixed-point matrices by the layout of the data model.
    auto decode = [](const TarnMtx& m, MtxF* out) {
        for (int k = 0; k < 8; k++) {
            const u32 hi = m.m[k], lo = m.m[8 + k];
            // Each element is 16.16 fixed point cut in two: the first eight words hold the whole
            // parts in pairs, the last eight the fractions. For 1.0, the upper half of hi is 1 and
            // lo adds 0, giving 65536 / 65536.
            const s32 a = static_cast<s32>((hi & 0xFFFF0000u) | (lo >> 16));
            const s32 b = static_cast<s32>((hi << 16) | (lo & 0xFFFF));
            out->m[2 * k] = a / 65536.0f;
            out->m[2 * k + 1] = b / 65536.0f;
        }
    };
    decode(w.projection, &p);
    decode(w.lookat, &l);
    // The expected values describe a 60 degree view, halved to 30 here, with a 4:3 picture, near
    // plane 10 and far plane 12800. The scale is 1.732 vertically and 1.299 across.
    const double cot = 1.0 / std::tan(30.0 * M_PI / 180.0);
    EXPECT_NEAR(p.m[0], cot * 3.0 / 4.0, 1e-3);
    EXPECT_NEAR(p.m[5], cot, 1e-3);
    EXPECT_NEAR(p.m[10], (10.0 + 12800.0) / (10.0 - 12800.0), 1e-3);
    EXPECT_NEAR(p.m[14], 2.0 * 10 * 12800 / (10.0 - 12800.0), 1e-2);
    // The divisor is near plus far: 131072 / 12810 = 10.23, cut to 10.
    EXPECT_EQ(w.persp_norm, static_cast<u16>(131072 / 12810));
    EXPECT_NEAR(l.m[14], -400.0, 1e-2) << "the eye 400 in front of the origin";
    EXPECT_NEAR(l.m[0], 1.0, 1e-4);

    // Its draw loads the projection, the look-at and the model and calls the
    // model, which ends at once.
    Gfx list[32];
    Gfx* g = list;
    wipe_normal_proc.draw(&w, &g);
    std::vector<u32> ops;
    // This walks the written commands in memory order, not in the order they would run, so the
    // inline list's end mark 0xDF turns up in the middle.
    for (Gfx* c = list; c < g; c++) ops.push_back(static_cast<u32>(c->w0 >> 24));
    // The texture-scroll list (tile sync, tile size, end) lies inline,
    // branched over.
    EXPECT_EQ(ops, (std::vector<u32>{0xE7, 0xDE, 0xE8, 0xF2, 0xDF, 0xDB, 0xFA, 0xDA, 0xDB, 0xDA, 0xDA, 0xDA, 0xDA, 0xDE, 0xE7}));
    EXPECT_EQ(wipe1_modelT[0].w0, 0xDF000000u);
    EXPECT_EQ(ef_wipe1_modelT[0].w0, 0xDF000000u);
}

TEST(WipeTypes, KindsAndSettypeArguments) {
    EXPECT_EQ(fbdemo_wipe_proc(0), &wipe_normal_proc);
    EXPECT_EQ(fbdemo_wipe_proc(1), &wipe_kelvash_proc);
    EXPECT_EQ(fbdemo_wipe_proc(2), &wipe_fade_proc);
    EXPECT_EQ(fbdemo_wipe_proc(3), &wipe_fade_proc);
    EXPECT_EQ(fbdemo_wipe_proc(4), &wipe_kelvash_proc);
    EXPECT_EQ(fbdemo_wipe_proc(5), &wipe_kelvash_proc);
    EXPECT_EQ(fbdemo_wipe_proc(6), &wipe_fade_proc);
    EXPECT_EQ(fbdemo_wipe_proc(9), &wipe_kelvash_proc) << "above 6 counts as 1";
    // The pattern bit is joined with the direction: kind 4 adds 0x80 and kind 5 adds 0x40,
    // matching the types tested above, while kind 1 passes the direction through unchanged.
    EXPECT_EQ(fbdemo_wipe_settype_arg(4, 1), 0x81);
    EXPECT_EQ(fbdemo_wipe_settype_arg(5, 2), 0x42);
    EXPECT_EQ(fbdemo_wipe_settype_arg(1, 2), 2);
}

TEST(FrameBufferGrid, BuildsItsListAndFreesEverything) {
    fbdemo_t grid;
    ASSERT_EQ(fbdemo_init(&grid, 10, 7), &grid);
    // 10 by 7 cells need 11 by 8 points, so the last index is 11 * 7 + 10 = 87. At 32 pixels a
    // cell, that corner lies at 320, 224.
    EXPECT_EQ(grid.vertices[0][11 * 7 + 10].x, 320);
    EXPECT_EQ(grid.vertices[1][11 * 7 + 10].y, 224);
    EXPECT_EQ(grid.vertices[0][1].s, 2048);
    EXPECT_EQ(grid.vertices[0][0].cn[2], 120);
    // (90 + 1) * 7 + 2 = 639 commands, so the end mark has to sit at index 638. A change to the
    // builder must keep this count in step with the allocation.
    const int commands = (10 * 9 + 1) * 7 + 2;
    EXPECT_EQ(grid.list[commands - 1].w0, 0xDF000000u) << "the list fills its allocation exactly";
    // Point 3 starts at 3 * 32 = 96, so 100 can only show up in the vertices if the draw copies
    // the points over.
    grid.points[3].x = 100.0f;
    Gfx list[16];
    Gfx* g = list;
    fbdemo_draw(&grid, &g);
    EXPECT_EQ(g - list, 7);
    EXPECT_EQ(grid.vertices[0][3].x, 100) << "the update copied the points into the drawn buffer";
    // The two vertex buffers take turns, so the next update writes to the other one and leaves the
    // vertices of the list just queued alone.
    EXPECT_EQ(grid.current, 1);
    fbdemo_cleanup(&grid);
    EXPECT_EQ(grid.list, nullptr);
    EXPECT_EQ(grid.points, nullptr);
    // A grid with no columns is refused with a null result.
    EXPECT_EQ(fbdemo_init(&grid, 0, 7), nullptr);
}

}  // namespace
