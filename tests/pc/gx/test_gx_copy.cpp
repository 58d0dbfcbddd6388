// Texture copies read a region of the drawn window back into a screen
// capture; display copies only close the open primitive.
#include "gx_recording_backend.h"

#include <algorithm>
#include <vector>

using gx_test::GxRecording;

namespace {

class GxCopy : public GxRecording {
protected:
    void TearDown() override {
        pc_gx_efb_capture_cleanup();
        GxRecording::TearDown();
    }
    static void copy(void* dest, u16 x, u16 y, u16 w, u16 h) {
        GXSetTexCopySrc(x, y, w, h);
        GXCopyTex(dest, GX_FALSE);
    }
    bool freed(s32 handle) const { return pc_gfx_tex_obj(handle) == nullptr; }
};

u8 g_dest[6][64];

TEST_F(GxCopy, SourceRectangleIsScaledAndClippedToTheWindow) {
    const struct {
        const char* name;
        s32 win_w, win_h;
        u16 x, y, w, h;
        bool reads;
        gx_test::Read expect;
    } cases[] = {
        {"inside", 640, 480, 10, 20, 30, 40, true, {10, 420, 30, 40, 1}},
        {"right edge", 640, 480, 600, 0, 100, 100, true, {600, 380, 40, 100, 1}},
        {"bottom edge", 640, 480, 0, 450, 50, 100, true, {0, 0, 50, 30, 1}},
        {"scaled window", 1280, 960, 10, 20, 100, 50, true, {20, 820, 200, 100, 1}},
        {"wide window", 1920, 1080, 320, 240, 320, 240, true, {960, 0, 960, 540, 1}},
        {"outside", 640, 480, 700, 0, 10, 10, false, {}},
        {"below", 640, 480, 0, 480, 10, 10, false, {}},
        {"zero width", 640, 480, 0, 0, 0, 10, false, {}},
        {"zero height", 640, 480, 0, 0, 10, 0, false, {}},
        {"wider than 4096", 640, 480, 0, 0, 4097, 10, false, {}},
        {"4096 is allowed", 640, 480, 0, 0, 4096, 10, true, {0, 470, 640, 10, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_window(c.win_w, c.win_h);
        rec_.reads.clear();
        rec_.images.clear();
        copy(g_dest[0], c.x, c.y, c.w, c.h);
        if (!c.reads) {
            EXPECT_TRUE(rec_.reads.empty());
            EXPECT_TRUE(rec_.images.empty());
            continue;
        }
        ASSERT_EQ(rec_.reads.size(), 1u);
        const gx_test::Read& r = rec_.reads[0];
        EXPECT_EQ(r.x, c.expect.x);
        EXPECT_EQ(r.y, c.expect.y);
        EXPECT_EQ(r.w, c.expect.w);
        EXPECT_EQ(r.h, c.expect.h);
        EXPECT_EQ(r.rgba, 1);
        ASSERT_EQ(rec_.images.size(), 1u);
        EXPECT_EQ(rec_.images[0].width, c.expect.w);
        EXPECT_EQ(rec_.images[0].height, c.expect.h);
    }
}

TEST_F(GxCopy, CaptureHoldsTheRegionTopRowFirstWithClampAndLinear) {
    copy(g_dest[0], 100, 200, 4, 3); // window rows 277-279 from the bottom
    ASSERT_EQ(rec_.images.size(), 1u);
    const gx_test::Image& img = rec_.images[0];
    EXPECT_EQ(img.format, PC_GFX_TEXFMT_RGBA8);
    ASSERT_EQ(img.data.size(), 4u * 3u * 4u);
    // The fake frame stores the window row (from the bottom) in green.
    EXPECT_EQ(img.data[1], (u8)279) << "first texture row is the top window row";
    EXPECT_EQ(img.data[2 * 16 + 1], (u8)277);
    EXPECT_EQ(img.data[0], 100);
    EXPECT_EQ(img.data[3 * 4], 103);

    const s32 handle = pc_gx_efb_capture_find(g_dest[0]);
    ASSERT_NE(handle, 0);
    const PCGfxTexture* t = pc_gfx_tex_obj(handle);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->wrap_s, PC_GFX_WRAP_CLAMP);
    EXPECT_EQ(t->wrap_t, PC_GFX_WRAP_CLAMP);
    EXPECT_EQ(t->min_filter, PC_GFX_FILTER_LINEAR);
    EXPECT_EQ(t->mag_filter, PC_GFX_FILTER_LINEAR);
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[1]), 0);
}

// A copy leaves the units' bindings as the GX draws left them.
TEST_F(GxCopy, CopyKeepsTextureBindings) {
    const s32 bound = pc_gfx_tex_new();
    pc_gfx_active_unit(0);
    pc_gfx_bind(bound);
    copy(g_dest[0], 0, 0, 8, 8);
    EXPECT_EQ(g_gfx_state.bound_texture[0], bound);
    EXPECT_EQ(g_gfx_state.active_unit, 0);
}

TEST_F(GxCopy, CopyDrawsTheOpenPrimitiveBeforeReading) {
    GXBegin(GX_TRIANGLES, GX_VTXFMT0, 6);
    GXPosition3f32(0, 0, 0);
    GXPosition3f32(1, 0, 0);
    GXPosition3f32(0, 1, 0);
    GXSetTexCopySrc(0, 0, 8, 8);
    EXPECT_TRUE(draws().empty()) << "setting the source is no reason to draw";
    GXCopyTex(g_dest[0], GX_TRUE);
    ASSERT_EQ(draws().size(), 1u);
    EXPECT_EQ(draws()[0].verts.size(), 3u);
    EXPECT_EQ(rec_.reads.size(), 1u);

    GXBegin(GX_POINTS, GX_VTXFMT0, 1);
    GXPosition3f32(0, 0, 0);
    GXCopyTex(nullptr, GX_FALSE);
    EXPECT_EQ(draws().size(), 2u) << "a copy to nowhere still closes the primitive";
    EXPECT_EQ(rec_.reads.size(), 1u);
}

TEST_F(GxCopy, CopyShowsASkippedFrameAfterAll) {
    g_pc_vi_skip = 1;
    copy(g_dest[0], 0, 0, 8, 8);
    EXPECT_EQ(g_pc_vi_skip, 0);
    EXPECT_EQ(g_pc_frame_copies, 1);
    EXPECT_EQ(rec_.reads.size(), 1u);
}

TEST_F(GxCopy, FourCapturesAtMostOldestGoesFirst) {
    s32 handles[5];
    for (int i = 0; i < 5; i++) {
        copy(g_dest[i], 0, 0, 8, 8);
        handles[i] = pc_gx_efb_capture_find(g_dest[i]);
        ASSERT_NE(handles[i], 0);
    }
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[0]), 0);
    EXPECT_TRUE(freed(handles[0]));
    for (int i = 1; i < 5; i++) {
        EXPECT_EQ(pc_gx_efb_capture_find(g_dest[i]), handles[i]);
        EXPECT_FALSE(freed(handles[i]));
    }
    // The sixth replaces the oldest of the remaining four.
    copy(g_dest[5], 0, 0, 8, 8);
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[1]), 0);
    EXPECT_TRUE(freed(handles[1]));
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[2]), handles[2]);
}

TEST_F(GxCopy, RepeatedCopyToOneAddressKeepsOneTexture) {
    copy(g_dest[0], 0, 0, 8, 8);
    const s32 first = pc_gx_efb_capture_find(g_dest[0]);
    copy(g_dest[1], 0, 0, 8, 8);
    copy(g_dest[0], 0, 0, 16, 16);
    const s32 second = pc_gx_efb_capture_find(g_dest[0]);
    EXPECT_NE(second, first);
    EXPECT_TRUE(freed(first));
    EXPECT_NE(pc_gx_efb_capture_find(g_dest[1]), 0);
    // Storing the same handle again does not delete it.
    pc_gx_efb_capture_store(g_dest[0], second);
    EXPECT_FALSE(freed(second));

    pc_gx_efb_capture_cleanup();
    EXPECT_TRUE(freed(second));
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[0]), 0);
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[1]), 0);
}

// A texture map bound to a capture that is replaced must not keep the old
// handle: the next draw would bind a deleted (or reused) texture.
TEST_F(GxCopy, ReplacedCaptureIsUnboundFromTextureMaps) {
    copy(g_dest[0], 0, 0, 8, 8);
    const s32 first = pc_gx_efb_capture_find(g_dest[0]);
    g_gx.texmap[3].handle = first;
    g_gx.texmap[3].width = 8;
    g_gx.texmap[4].handle = 99;
    g_gx.dirty = 0;
    copy(g_dest[0], 0, 0, 8, 8);
    EXPECT_EQ(g_gx.texmap[3].handle, 0);
    EXPECT_EQ(g_gx.texmap[3].width, 0);
    EXPECT_EQ(g_gx.texmap[4].handle, 99);
    EXPECT_TRUE(g_gx.dirty & PC_GX_DIRTY_TEXMAPS) << "the stage that sampled it now samples nothing";

    // With no map on the old texture, nothing needs rebuilding.
    g_gx.dirty = 0;
    copy(g_dest[0], 0, 0, 8, 8);
    EXPECT_EQ(g_gx.dirty & PC_GX_DIRTY_TEXMAPS, 0u);
}

// A capture whose texture could not be made is not kept: it would show
// nothing and push a good capture out of the four.
TEST_F(GxCopy, FailedTextureLeavesTheCapturesAsTheyWere) {
    copy(g_dest[0], 0, 0, 8, 8);
    const s32 good = pc_gx_efb_capture_find(g_dest[0]);
    ASSERT_NE(good, 0);
    copy(g_dest[1], 0, 0, 8, 8);
    copy(g_dest[2], 0, 0, 8, 8);
    copy(g_dest[3], 0, 0, 8, 8);

    static std::vector<PCGfxTexture*> failed;
    failed.clear();
    table_.tex_image = [](PCGfxTexture* t, s32, s32, s32, const void*, u64) -> s32 {
        failed.push_back(t);
        return 0;
    };
    copy(g_dest[0], 0, 0, 16, 16); // same address
    copy(g_dest[4], 0, 0, 16, 16); // a fifth address
    EXPECT_EQ(rec_.reads.size(), 6u) << "the region is still read";
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[0]), good) << "the old capture stays";
    EXPECT_FALSE(freed(good));
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[4]), 0);
    ASSERT_EQ(failed.size(), 2u);
    for (const PCGfxTexture* t : failed) EXPECT_EQ(t->used, 0) << "the failed texture is not left behind";
    for (int i = 1; i < 4; i++) EXPECT_NE(pc_gx_efb_capture_find(g_dest[i]), 0) << "address " << i;

    table_ = gx_test::make_recording_table();
    copy(g_dest[4], 0, 0, 8, 8);
    EXPECT_NE(pc_gx_efb_capture_find(g_dest[4]), 0) << "a later good copy is kept again";
}

// A frame whose drawing is skipped has nothing of its own in the window: a
// copy there (a replayed one, or any copy in the input script's fast mode)
// keeps the capture it already has.
TEST_F(GxCopy, CopyInASkippedFrameKeepsThePreviousCapture) {
    copy(g_dest[0], 0, 0, 8, 8);
    const s32 before = pc_gx_efb_capture_find(g_dest[0]);
    ASSERT_NE(before, 0);
    u8 list[64];
    GXBeginDisplayList(list, sizeof(list));
    copy(g_dest[0], 0, 0, 16, 16);
    const u32 size = GXEndDisplayList();
    ASSERT_NE(size, 0u);

    s32* flags[] = {&g_pc_vi_skip, &g_pc_skip_draw};
    for (s32* flag : flags) {
        rec_.reads.clear();
        *flag = 1;
        GXCallDisplayList(list, size);
        EXPECT_TRUE(rec_.reads.empty());
        EXPECT_EQ(pc_gx_efb_capture_find(g_dest[0]), before);
        *flag = 0;
    }
    g_pc_skip_draw = 1;
    copy(g_dest[1], 0, 0, 8, 8);
    EXPECT_EQ(pc_gx_efb_capture_find(g_dest[1]), 0) << "fast mode draws nothing to copy";
    g_pc_skip_draw = 0;

    GXCallDisplayList(list, size);
    EXPECT_EQ(rec_.reads.size(), 1u);
    EXPECT_NE(pc_gx_efb_capture_find(g_dest[0]), before) << "a drawn frame replaces the capture";
}

// A copy recorded into the frame's lists (a menu's backdrop) has the frame
// drawn though a script's fast run would skip it; one made while the frame
// is drawn leaves the skip as it is.
TEST_F(GxCopy, ACopyInTheFramesListsHasTheFrameDrawn) {
    u8 list[64];
    g_pc_skip_draw = 1;
    GXBeginDisplayList(list, sizeof(list));
    copy(g_dest[0], 0, 0, 16, 16);
    ASSERT_NE(GXEndDisplayList(), 0u);
    EXPECT_EQ(g_pc_skip_draw, 0);
    g_pc_skip_draw = 1;
    copy(g_dest[1], 0, 0, 8, 8);
    EXPECT_EQ(g_pc_skip_draw, 1);
    g_pc_skip_draw = 0;
}

TEST_F(GxCopy, DisplayCopyValuesAndIdleProcessor) {
    GXColor c = {0x10, 0x20, 0x30, 0x40};
    GXSetCopyClear(c, 0xFFFFFF);
    EXPECT_FLOAT_EQ(g_gx.clear_color[0], 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(g_gx.clear_color[3], 0x40 / 255.0f);
    EXPECT_EQ(g_gx.clear_depth, 1.0f);

    EXPECT_EQ(GXGetYScaleFactor(480, 480), 1.0f);
    EXPECT_EQ(GXGetYScaleFactor(240, 480), 2.0f);
    EXPECT_EQ(GXSetDispCopyYScale(1.0f), 256u);
    EXPECT_EQ(GXSetDispCopyYScale(1.5f), 384u);
    EXPECT_EQ(GXGetNumXfbLines(480, 1.0f), 480);
    EXPECT_EQ(GXGetNumXfbLines(241, 0.5f), 120);
    // Degenerate sizes and scales stay in range.
    EXPECT_EQ(GXGetYScaleFactor(0, 480), 0.0f);
    EXPECT_EQ(GXGetNumXfbLines(480, GXGetYScaleFactor(0, 480)), 0);
    EXPECT_EQ(GXGetNumXfbLines(480, 1e9f), 0xFFFF);
    EXPECT_EQ(GXSetDispCopyYScale(-1.0f), 0u);

    GXSetDispCopySrc(1, 2, 640, 480);
    GXSetDispCopyDst(640, 448);
    EXPECT_EQ(g_gx.disp_copy_src[3], 480);
    EXPECT_EQ(g_gx.disp_copy_dst[1], 448);
    GXSetTexCopyDst(32, 16, GX_TF_RGBA8, (GXBool)2);
    EXPECT_EQ(g_gx.tex_copy_dst_w, 32);
    EXPECT_EQ(g_gx.tex_copy_fmt, (u32)GX_TF_RGBA8);
    EXPECT_EQ(g_gx.tex_copy_mipmap, 2);

    static u8 fifo[256];
    EXPECT_EQ((void*)GXInit(fifo, sizeof(fifo)), (void*)fifo);
    GXBool flags[5] = {9, 9, 9, 9, 9};
    GXGetGPStatus(&flags[0], &flags[1], &flags[2], &flags[3], &flags[4]);
    EXPECT_EQ(pi_test::hex(flags, 5), "0000010100");
    GXGetGPStatus(nullptr, nullptr, &flags[2], nullptr, nullptr);
    u32 metric[4] = {7, 7, 7, 7};
    GXReadXfRasMetric(&metric[0], nullptr, &metric[2], &metric[3]);
    EXPECT_EQ(metric[0], 0u);
    EXPECT_EQ(metric[1], 7u);
    EXPECT_EQ(metric[3], 0u);
    EXPECT_EQ(GXSetDrawDoneCallback([] {}), nullptr);
    EXPECT_EQ(GXSetCurrentGXThread(), nullptr);
}

} // namespace
