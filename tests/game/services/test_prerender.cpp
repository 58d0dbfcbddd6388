// Frame copies: the background draw of a wallpaper and the strips of the
// coverage copy.
#include "frame/graph.h"
#include "services/m_prerender.h"
#include "libvinery/dlemu/dlemu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Counts commands of one opcode, following the branches over data blocks.
int count(const Gfx* from, const Gfx* to, u32 opcode, const Gfx** found = nullptr) {
    int n = 0;
    for (const Gfx* g = from; g < to;) {
        // Block data sits between the commands, so it must be jumped over; read as commands, its
        // bytes could match the opcode by chance.
        if (g->w0 == 0xDE010000u) {  // a branch over a data block
            g = reinterpret_cast<const Gfx*>((uintptr_t)g->w1);
            continue;
        }
        if (((u32)g->w0 >> 24) == opcode) {
            n++;
            if (found) *found = g;
        }
        g++;
    }
    return n;
}

TEST(PreRender, RecordSetUp) {
    PreRender r;
    PreRender_init(&r);
    PreRender_setup_savebuf(&r, 640, 480, nullptr, nullptr, nullptr);
    PreRender_setup_renderbuf(&r, 640, 480, nullptr, nullptr);
    EXPECT_EQ(r.width_save, 640);
    // The right and bottom edges are inclusive, so 640 by 480 gives 639 and 479.
    EXPECT_EQ(r.save_right, 639);
    EXPECT_EQ(r.render_bottom, 479);
    EXPECT_EQ(r.fbuf_save, nullptr);
}

TEST(PreRender, CoverageCopyStrips) {
    // Six rows of 320 16-bit pixels take 3,840 bytes; a seventh would make 4,480, more than 4,096
    // bytes of texture memory.
    EXPECT_EQ(PreRender_strip_rows(320), 6);
    static u16 save[320 * 14];
    static u16 render_buf[320 * 240];
    PreRender r;
    PreRender_init(&r);
    PreRender_setup_savebuf(&r, 320, 14, save, nullptr, nullptr);
    PreRender_setup_renderbuf(&r, 320, 240, render_buf, nullptr);
    std::vector<Gfx> list(512);
    struct Case {
        const char* what;
        s32 x, y;
        int rects;
    } cases[] = {
        {"whole image: 6 + 6 + 2 rows", 0, 0, 3},
        {"off the left edge", -320, 0, 0},
        {"off the top edge", 0, -14, 0},
        {"half above the top: 7 rows", 0, -7, 2},
    };
    for (const Case& c : cases) {
        // The list is reused without clearing, so counting must stop at the returned end. At y =
        // -7, seven rows stay visible, more than one strip holds, hence two rectangles.
        Gfx* end = PreRender_CopyRGBC(&r, list.data(), c.x, c.y);
        EXPECT_EQ(count(list.data(), end, 0xE4), c.rects) << c.what;
        // An image wholly off screen must add nothing, not even set-up commands.
        if (c.rects == 0) { EXPECT_EQ(end, list.data()) << c.what; }
    }
}

TEST(PreRender, WallpaperBackgroundObject) {
    static u8 image[64 * 32 * 2];
    std::vector<Gfx> list(64);
    Gfx* end = wallpaper_draw(list.data(), image, nullptr, 64, 32, 0, 10.0f, 20.0f, 2.0f, 0.5f, 2, 0, 0, 0);
    const Gfx* draw = nullptr;
    ASSERT_EQ(count(list.data(), end, 0x09, &draw), 1) << "a scaled background draw";
    const Wallpaper_bg* bg = reinterpret_cast<const Wallpaper_bg*>((uintptr_t)draw->w1);
    // Positions and sizes count quarter pixels: x is 10 * 4 = 40, the width 64 * 2.0 * 4 = 512.
    // Scales are inverse, with 1024 as one: 1024 / 2.0 = 512, 1024 / 0.5 = 2048.
    EXPECT_EQ(bg->image_w, 257);
    EXPECT_EQ(bg->frame_x, 40);
    EXPECT_EQ(bg->frame_w, 512);
    EXPECT_EQ(bg->frame_h, 64);
    EXPECT_EQ(bg->scale_w, 512);
    EXPECT_EQ(bg->scale_h, 2048);
    EXPECT_EQ(bg->image_load, 0xFFF4);
}

}  // namespace
