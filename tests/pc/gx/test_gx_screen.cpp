// Screen fitting for 4:3, wide and upright windows: the fitting globals, the
// projection and viewport fitting by widescreen mode, the HUD placements of
// the upright full-touch layout and the window <-> UI conversions.
#include "pc_gx_screen.h"

#include "pc_gx_state.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "sdk/vi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const f32 kT = 0.421875f;  // 1080 x 1920: (1080 / 1920) / (4 / 3)

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        saved_w_ = g_pc_window_w;
        saved_h_ = g_pc_window_h;
        saved_touch_ = g_pc_settings.touch_controls;
        g_pc_widescreen_stretch = 0;
        g_ui_place = 0;
        g_gx.proj_type = 0;
        g_gx.dirty = 0;
    }
    void TearDown() override {
        g_pc_window_w = saved_w_;
        g_pc_window_h = saved_h_;
        g_pc_settings.touch_controls = saved_touch_;
        g_pc_widescreen_stretch = 0;
        g_ui_place = 0;
        pc_gx_update_aspect();
    }
    static void window(s32 w, s32 h, s32 touch = 0) {
        g_pc_window_w = w;
        g_pc_window_h = h;
        g_pc_settings.touch_controls = touch;
        pc_gx_update_aspect();
    }
    // A projection whose every element is distinct and non-zero.
    static void raw(f32 m[4][4]) {
        for (int r = 0; r < 4; r++)
            for (int c = 0; c < 4; c++) m[r][c] = 1.0f + r * 4 + c;
    }

private:
    s32 saved_w_ = 0, saved_h_ = 0, saved_touch_ = 0;
};

TEST_F(Screen, WindowFitting) {
    struct C { s32 w, h; s32 wide; f32 factor, offset; s32 tall; f32 t; };
    const C cases[] = {
        {640, 480, 0, 1.0f, 0.0f, 0, 1.0f},
        {1280, 960, 0, 1.0f, 0.0f, 0, 1.0f},   // exactly 4:3
        {1288, 960, 0, 1.0f, 0.0f, 0, 1.0f},   // 1.3417: within 0.01 of 4:3
        {1290, 960, 1, 0.992248f, 2.48062f, 0, 1.0f},
        {1920, 1080, 1, 0.75f, 80.0f, 0, 1.0f},
        {1080, 1920, 0, 1.0f, 0.0f, 1, kT},
        {1000, 960, 0, 1.0f, 0.0f, 1, 0.78125f},
    };
    for (const C& c : cases) {
        window(c.w, c.h);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(g_aspect_active, c.wide);
        EXPECT_NEAR(g_aspect_factor, c.factor, 1e-5);
        EXPECT_NEAR(g_aspect_offset, c.offset, 1e-3);
        EXPECT_EQ(g_tall_active, c.tall);
        EXPECT_NEAR(g_tall_factor, c.t, 1e-6);
    }
}

TEST_F(Screen, ProjectionFittingByWindowAndMode) {
    // Expected: row 0 and row 1 multipliers of a raw matrix, or nothing.
    struct C { s32 w, h, touch, mode, ortho; f32 row0, row1; bool only_00; };
    const C cases[] = {
        {1920, 1080, 0, 0, 0, 0.75f, 1.0f, true},  // only element (0, 0) takes the factor
        {1920, 1080, 0, 0, 1, 0.75f, 1.0f, true},
        {1920, 1080, 0, 2, 0, 1.0f, 1.0f, false},  // mode 2: perspective left alone
        {1920, 1080, 0, 2, 1, 0.75f, 1.0f, true},
        {1920, 1080, 0, 1, 1, 1.0f, 1.0f, false},  // mode 1: nothing is fitted
        {1080, 1920, 2, 1, 0, 1.0f, 1.0f, false},
        {1280, 960, 0, 0, 0, 1.0f, 1.0f, false},
        {1080, 1920, 2, 0, 0, 1.45f, 1.45f * kT, false},
        {1080, 1920, 0, 0, 0, 1.0f, kT, false},
        {1080, 1920, 2, 2, 0, 1.0f, 1.0f, false},  // tall perspective only in mode 0
        {1080, 1920, 0, 2, 1, 1.0f, kT, false},    // tall orthographic: placement 0 affine
    };
    f32 in[4][4], out[4][4];
    raw(in);
    for (const C& c : cases) {
        window(c.w, c.h, c.touch);
        g_pc_widescreen_stretch = c.mode;
        pc_gx_fit_projection_matrix(in, c.ortho, out);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " touch " << c.touch << " mode " << c.mode
                                        << " ortho " << c.ortho);
        for (int r = 0; r < 4; r++)
            for (int col = 0; col < 4; col++) {
                f32 k = 1.0f;
                if (r == 0 && (!c.only_00 || col == 0)) k = c.row0;
                if (r == 1 && !c.only_00) k = c.row1;
                EXPECT_NEAR(out[r][col], in[r][col] * k, 1e-4) << "element " << r << "," << col;
            }
    }
}

TEST_F(Screen, TallOrthographicProjectionTakesThePlacement) {
    window(1080, 1920, 2);
    g_ui_place = PC_UI_PLACE_TOP;
    f32 in[4][4], out[4][4];
    raw(in);
    pc_gx_fit_projection_matrix(in, 1, out);
    PCGXPlace a;
    pc_gx_place_affine(PC_UI_PLACE_TOP, &a);
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(out[0][i], a.sx * in[0][i] + a.ox * in[3][i], 1e-4);
        EXPECT_NEAR(out[1][i], a.sy * in[1][i] + a.oy * in[3][i], 1e-4);
        EXPECT_EQ(out[2][i], in[2][i]);
        EXPECT_EQ(out[3][i], in[3][i]);
    }
}

TEST_F(Screen, ViewportFitting) {
    struct C { s32 w, h, mode; f32 in[4]; f32 out[4]; };
    const C cases[] = {
        {1920, 1080, 2, {0, 0, 320, 240}, {80, 0, 240, 240}},
        {1920, 1080, 2, {0, 0, 640, 480}, {0, 0, 640, 480}},  // full screen left alone
        {1920, 1080, 0, {0, 0, 320, 240}, {0, 0, 320, 240}},  // only mode 2 fits viewports
        {1920, 1080, 1, {10, 20, 30, 40}, {10, 20, 30, 40}},
        {1280, 960, 2, {0, 0, 320, 240}, {0, 0, 320, 240}},
        {1920, 1080, 2, {100, 50, 200, 100}, {155, 50, 150, 100}},
        // Tall: placement 0 scales y by t about the centre.
        {1080, 1920, 2, {0, 0, 320, 240}, {0, (1 - kT) * 240, 320, kT * 240}},
    };
    for (const C& c : cases) {
        window(c.w, c.h);
        g_pc_widescreen_stretch = c.mode;
        f32 v[4] = {c.in[0], c.in[1], c.in[2], c.in[3]};
        pc_gx_fit_viewport(&v[0], &v[1], &v[2], &v[3]);
        for (int i = 0; i < 4; i++)
            EXPECT_NEAR(v[i], c.out[i], 1e-3) << c.w << "x" << c.h << " mode " << c.mode << " value " << i;
    }
}

TEST_F(Screen, HudPlacements) {
    struct C { s32 w, h, touch, place; PCGXPlace want; };
    const C cases[] = {
        // Upright full touch: bands at top and bottom, message and choice windows.
        {1080, 1920, 2, 0, {1, 0, kT, 0}},
        {1080, 1920, 2, 1, {1, 0, kT, 0.251875f}},
        {1080, 1920, 2, 2, {1, 0, kT, -0.538125f}},
        {1080, 1920, 2, 3, {1.22f, 0, 1.22f * kT, 0.8666875f}},
        {1080, 1920, 2, 4, {1.5f, -0.65625f, 1.5f * kT, -0.5952344f}},
        {1080, 1920, 2, 7, {1, 0, kT, 0}},
        // Upright without full touch: every placement is placement 0.
        {1080, 1920, 0, 1, {1, 0, kT, 0}},
        {1080, 1920, 0, 3, {1, 0, kT, 0}},
        // Wide and 4:3 windows: no placement moves anything.
        {1920, 1080, 2, 3, {0.75f, 0, 1, 0}},
        {640, 480, 2, 4, {1, 0, 1, 0}},
    };
    for (const C& c : cases) {
        window(c.w, c.h, c.touch);
        PCGXPlace a;
        pc_gx_place_affine(c.place, &a);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " touch " << c.touch << " place " << c.place);
        EXPECT_NEAR(a.sx, c.want.sx, 1e-5);
        EXPECT_NEAR(a.ox, c.want.ox, 1e-5);
        EXPECT_NEAR(a.sy, c.want.sy, 1e-5);
        EXPECT_NEAR(a.oy, c.want.oy, 1e-5);
    }
}

TEST_F(Screen, ScaleBandsAndExtraWidth) {
    struct C { s32 w, h, touch; f32 sx, sy, extra, band_large; };
    const C cases[] = {
        {1920, 1080, 0, 0.75f, 1.0f, 160.0f * (1 / 0.75f - 1), 313.2f},
        {640, 480, 0, 1.0f, 1.0f, 0.0f, 139.2f},
        {1080, 1920, 2, 1.45f, 1.45f * kT, 0.0f, 313.2f},
        {1080, 1920, 0, 1.0f, kT, 0.0f, 313.2f},
    };
    for (const C& c : cases) {
        window(c.w, c.h, c.touch);
        f32 sx, sy;
        pc_gx_3d_scale(&sx, &sy);
        EXPECT_NEAR(sx, c.sx, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(sy, c.sy, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(pc_gx_ui_extra_half_width(), c.extra, 1e-3) << c.w << "x" << c.h;
        EXPECT_NEAR(pc_gx_hud_band(1), c.band_large, 1e-3);
        EXPECT_EQ(pc_portrait_layout(), c.touch == 2 && c.h > c.w);
    }
}

TEST_F(Screen, WindowAndUiConversions) {
    struct C { s32 w, h, touch, place; f32 ux, uy, fx, fy; };
    const C cases[] = {
        {640, 480, 0, 0, 320, 240, 0.5f, 0.5f},
        {1920, 1080, 0, 0, 0, 0, 0.125f, 0.0f},      // the left side bar is outside the UI
        {1920, 1080, 0, 0, 640, 480, 0.875f, 1.0f},
        {1080, 1920, 0, 0, 320, 0, 0.5f, 0.5f * (1 - kT)},
        {1080, 1920, 2, 1, 320, 0, 0.5f, 0.5f * (1 - (kT + 0.251875f))},
    };
    for (const C& c : cases) {
        window(c.w, c.h, c.touch);
        f32 fx, fy;
        pc_gx_ui_to_window(c.place, &fx, &fy, c.ux, c.uy);
        EXPECT_NEAR(fx, c.fx, 1e-5) << c.w << "x" << c.h << " place " << c.place;
        EXPECT_NEAR(fy, c.fy, 1e-5) << c.w << "x" << c.h << " place " << c.place;
        if (c.place == 0) {  // the way back is under placement 0
            f32 ux, uy;
            pc_gx_window_to_ui(&ux, &uy, fx, fy);
            EXPECT_NEAR(ux, c.ux, 1e-3);
            EXPECT_NEAR(uy, c.uy, 1e-3);
        }
    }
}

TEST_F(Screen, SelectingAPlacementRefitsOnlyATallOrthographicProjection) {
    // A tall window in full touch with an orthographic projection set, and an
    // open primitive that has all its vertices (skipped frame: nothing draws).
    window(1080, 1920, 2);
    f32 in[4][4];
    raw(in);
    std::memcpy(g_proj_raw, in, sizeof(in));
    g_gx.proj_type = 1;
    pc_gx_fit_projection();
    const s32 saved_skip = g_pc_vi_skip;
    g_pc_vi_skip = 1;
    auto open_complete_primitive = [] {
        g_gx.in_primitive = 1;
        g_gx.prim_vert_count = 1;
        g_gx.vert_count = 1;
        g_gx.vertex_pending = 0;
    };

    // The placement already in force: nothing at all happens.
    open_complete_primitive();
    g_gx.dirty = 0;
    pc_gx_set_ui_place(0);
    EXPECT_EQ(g_gx.in_primitive, 1);
    EXPECT_EQ(g_gx.dirty, 0u);
    // Out of range: ignored too.
    pc_gx_set_ui_place(5);
    pc_gx_set_ui_place(-1);
    EXPECT_EQ(g_ui_place, 0);
    EXPECT_EQ(g_gx.in_primitive, 1);

    // A new placement completes the primitive first, then refits.
    pc_gx_set_ui_place(PC_UI_PLACE_TOP);
    EXPECT_EQ(g_ui_place, PC_UI_PLACE_TOP);
    EXPECT_EQ(g_gx.in_primitive, 0);
    EXPECT_TRUE(g_gx.dirty & PC_GX_DIRTY_PROJECTION);
    f32 want[4][4];
    pc_gx_fit_projection_matrix(in, 1, want);
    EXPECT_NEAR(g_gx.proj[1][3], want[1][3], 1e-5);
    EXPECT_NE(g_gx.proj[1][3], in[1][3]);

    // A perspective projection is not refitted by a placement.
    g_gx.proj_type = 0;
    g_gx.dirty = 0;
    open_complete_primitive();
    pc_gx_set_ui_place(PC_UI_PLACE_BOTTOM);
    EXPECT_EQ(g_ui_place, PC_UI_PLACE_BOTTOM);
    EXPECT_EQ(g_gx.in_primitive, 1);
    EXPECT_EQ(g_gx.dirty, 0u);
    g_gx.in_primitive = 0;
    g_pc_vi_skip = saved_skip;
}

}  // namespace
