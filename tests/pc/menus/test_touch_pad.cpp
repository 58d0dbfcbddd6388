// The on-screen pad: its layout string, fingers on its buttons and stick,
// and the triangles it draws.
#include "pc_platform.h"
#include "pc_port_menus.h"
#include "pc_settings.h"
#include "pc_gx_vertex.h"
#include "pc_touch_pad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// No test in this file changes this value, so the pad sees a clock that stands still at 1000 and
// the results don't depend on how fast a test runs.
u32 s_now = 1000;
u32 fake_clock(void) { return s_now; }

// The pad and its settings are global, so the fixture gives every test the same start and puts
// back what was there before.
class TouchPad : public ::testing::Test {
protected:
    // The globals are copied before anything overwrites them. The 1280 by 720 window must match
    // the divisors in down and move, and the empty layout string gives the default placement that
    // the tests measure from.
    void SetUp() override {
        saved_ = g_pc_settings;
        saved_w_ = g_pc_window_w;
        saved_h_ = g_pc_window_h;
        g_pc_window_w = 1280;
        g_pc_window_h = 720;
        g_pc_settings.touch_layout[0] = '\0';
        g_pc_settings.touch_controls = 1;
        pc_touch_layout_forget();
        pc_touch_pad_reset();
        pc_touch_set_clock(fake_clock);
    }
    // Settings and window size go back before the layout is forgotten, so nothing worked out from
    // the test's values is kept alongside the restored ones.
    void TearDown() override {
        pc_touch_pad_reset();
        pc_touch_set_clock(nullptr);
        g_pc_settings = saved_;
        g_pc_window_w = saved_w_;
        g_pc_window_h = saved_h_;
        pc_touch_layout_forget();
    }
    // snprintf cuts text that is too long for the field and still ends it with a zero.
    static void set_layout(const char* text) { snprintf(g_pc_settings.touch_layout, sizeof(g_pc_settings.touch_layout), "%s", text); }
    // A finger at window pixels.
    static void down(s64 id, f32 x, f32 y) { pc_touch_finger_down(id, x / 1280.0f, y / 720.0f); }
    static void move(s64 id, f32 x, f32 y) { pc_touch_finger_move(id, x / 1280.0f, y / 720.0f); }
    // Indexes shapes, not pieces: the D-pad is one piece (9) but has a shape for each arm, with 9
    // the upper and 12 the right one. The result refers into the layout itself, so tests that need
    // a lasting value copy it.
    static const PCPadShape& shape(s32 i) { return pc_touch_layout()->shapes[i]; }
    struct Read {
        u16 buttons;
        s8 x, y;
    };
    // The arguments stand for what a controller has already reported. The pad changes these local
    // copies in place, and the result is the two merged.
    static Read read(u16 buttons = 0, s8 x = 0, s8 y = 0) {
        pc_touch_pad_read(&buttons, &x, &y);
        return {buttons, x, y};
    }
    PCSettings saved_{};
    s32 saved_w_ = 0, saved_h_ = 0;
};

TEST_F(TouchPad, DefaultLayoutFollowsTheWindow) {
    const PCPadShape& a = shape(0);
    // Sizes and side offsets scale with the window's height: 1064 is 1280 - 0.3 * 720, and the
    // half-size 75.6 is 0.105 * 720.
    EXPECT_FLOAT_EQ(a.cx, 1064.0f);
    EXPECT_FLOAT_EQ(a.cy, 504.0f);
    EXPECT_FLOAT_EQ(a.hw, 75.6f);
    EXPECT_FLOAT_EQ(a.hh, 75.6f);
    EXPECT_FLOAT_EQ(shape(7).cx, 640.0f);
    EXPECT_FLOAT_EQ(shape(8).cx, 640.0f - 0.24f * 720.0f);
    EXPECT_FLOAT_EQ(pc_touch_layout()->stick_radius, 0.16f * 720.0f);
    f32 x, y, hw, hh, size;
    pc_touch_piece_get(9, &x, &y, &hw, &hh, &size);
    EXPECT_FLOAT_EQ(x, 0.17f * 720.0f / 1280.0f);
    EXPECT_FLOAT_EQ(y, 0.4f);
    // The D-pad's box reaches to the end of an arm: an offset of 0.08 plus an arm half-size of
    // 0.045 gives 0.125 of the height, which is 90 pixels.
    EXPECT_NEAR(hw, 0.125f * 720.0f / 1280.0f, 1e-6);
    EXPECT_NEAR(hh, 0.125f, 1e-6);
    EXPECT_EQ(size, 1.0f);
    EXPECT_STREQ(pc_touch_piece_label(7), "START");
    EXPECT_STREQ(pc_touch_piece_label(11), "");
    // Positions are fractions of the window, so a window of size zero must give zeros and not the
    // result of a division by zero.
    g_pc_window_w = g_pc_window_h = 0;
    pc_touch_piece_get(0, &x, &y, &hw, &hh, &size);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(hw, 0.0f);
}

TEST_F(TouchPad, LayoutStrings) {
    struct Case {
        const char* text;
        f32 ax, ay, ahw;  // A's centre (window fraction) and half-size (pixels)
    };
    const f32 dx = 1064.0f / 1280.0f, dy = 504.0f / 720.0f;
    // An entry counts only if its name matches in case, both positions lie in 0 to 1 and the size
    // in 0.5 to 2, limits included. A bad entry is dropped whole, not clamped, and leaves the
    // default; among good entries for one piece the last wins.
    const Case cases[] = {
        {"", dx, dy, 75.6f},
        {"A=0.5,0.5,1", 0.5f, 0.5f, 75.6f},
        {"a=0.5,0.5,1", dx, dy, 75.6f},
        {"A=0.5,0.5,3", dx, dy, 75.6f},
        {"A=0.5,0.5,0.4", dx, dy, 75.6f},
        {"A=1.01,0.5,1", dx, dy, 75.6f},
        {"A=nan,0.5,1", dx, dy, 75.6f},
        {"A=0.5,inf,1", dx, dy, 75.6f},
        {"A=0.5,0.5", dx, dy, 75.6f},
        {"A0.5,0.5,1", dx, dy, 75.6f},
        {"A=0.1,0.2,1;A=0.3,0.4,2", 0.3f, 0.4f, 151.2f},
        {"B=0.1,0.1,1;junk;A= 0.25, 0.75,0.5 trailing", 0.25f, 0.75f, 37.8f},
        {"A=0,1,2", 0.0f, 1.0f, 151.2f},
    };
    for (const Case& c : cases) {
        set_layout(c.text);
        f32 x, y;
        pc_touch_piece_get(0, &x, &y, nullptr, nullptr, nullptr);
        EXPECT_NEAR(x, c.ax, 1e-5) << c.text;
        EXPECT_NEAR(y, c.ay, 1e-5) << c.text;
        EXPECT_NEAR(shape(0).hw, c.ahw, 1e-3) << c.text;
    }
    // The D-pad moves and scales as one piece.
    set_layout("DPAD=0.5,0.5,2");
    // At size 2 the arm offset doubles from 0.08 to 0.16 of the height, 115.2 pixels, so the upper
    // arm sits at y 244.8 and the right one at x 755.2.
    EXPECT_FLOAT_EQ(shape(9).cx, 640.0f);
    EXPECT_NEAR(shape(9).cy, 360.0f - 0.16f * 720.0f, 1e-3);
    EXPECT_NEAR(shape(12).cx, 640.0f + 0.16f * 720.0f, 1e-3);
    EXPECT_NEAR(shape(12).hw, 0.09f * 720.0f, 1e-3);
    set_layout("STICK=0.9,0.1,0.5");
    EXPECT_FLOAT_EQ(pc_touch_layout()->stick_x, 1152.0f);
    EXPECT_NEAR(pc_touch_layout()->stick_radius, 0.08f * 720.0f, 1e-3);
}

TEST_F(TouchPad, PiecesWrittenInOrderAndClamped) {
    // The stick is set before A, yet A comes first in the string: entries follow piece order, not
    // call order.
    pc_touch_piece_set(10, 0.15f, 0.7f, 1.0f);
    pc_touch_piece_set(0, 0.8f, 0.7f, 1.2f);
    EXPECT_STREQ(g_pc_settings.touch_layout, "A=0.8000,0.7000,1.200;STICK=0.1500,0.7000,1.000");
    // Unlike the parser, the setter clamps: size 3 becomes 2, 0.1 becomes 0.5, -1 becomes 0 and
    // infinity becomes 1. NaN has no nearest limit, so that call changes nothing, and neither does
    // piece 11, which is past the last one.
    pc_touch_piece_set(0, 0.5f, 0.5f, 3.0f);
    pc_touch_piece_set(1, -1.0f, std::numeric_limits<f32>::infinity(), 0.1f);
    pc_touch_piece_set(2, std::numeric_limits<f32>::quiet_NaN(), 0.5f, 1.0f);
    pc_touch_piece_set(11, 0.5f, 0.5f, 1.0f);
    EXPECT_STREQ(g_pc_settings.touch_layout, "A=0.5000,0.5000,2.000;B=0.0000,1.0000,0.500;STICK=0.1500,0.7000,1.000");
    f32 size = 0;
    pc_touch_piece_get(0, nullptr, nullptr, nullptr, nullptr, &size);
    EXPECT_EQ(size, 2.0f);
    // A valid index removes just that piece's entry, 20 is out of range and does nothing, and -1
    // clears them all.
    pc_touch_layout_reset(1);
    EXPECT_STREQ(g_pc_settings.touch_layout, "A=0.5000,0.5000,2.000;STICK=0.1500,0.7000,1.000");
    pc_touch_layout_reset(20);
    EXPECT_STREQ(g_pc_settings.touch_layout, "A=0.5000,0.5000,2.000;STICK=0.1500,0.7000,1.000");
    pc_touch_layout_reset(-1);
    EXPECT_STREQ(g_pc_settings.touch_layout, "");
    // Every piece set: the string stays inside its field.
    for (s32 i = 0; i < 11; i++) pc_touch_piece_set(i, 0.123456f, 0.654321f, 1.5f);
    EXPECT_LT(strlen(g_pc_settings.touch_layout), sizeof(g_pc_settings.touch_layout));
    // The stick's entry is written last, so finding it complete shows that nothing was cut off the
    // end.
    EXPECT_NE(std::string(g_pc_settings.touch_layout).find("STICK=0.1235,0.6543,1.500"), std::string::npos);
}

TEST_F(TouchPad, FingersPressButtonsAndSlideBetweenThem) {
    const PCPadShape a = shape(0), b = shape(1), save = shape(8);
    down(1, a.cx, a.cy);
    EXPECT_EQ(read().buttons, 0x0100);
    // Inside the 1.2x ellipse but outside the drawn one.
    down(2, a.cx + 1.15f * a.hw, a.cy);
    // Finger 1 still holds slot 0, so this one is in slot 1. It lies 86.9 pixels from A's centre,
    // between the drawn 75.6 and the accepted 90.7.
    EXPECT_EQ(pc_touch_fingers()[1].control, 0);
    pc_touch_finger_up(2);
    move(1, b.cx, b.cy);
    EXPECT_EQ(read().buttons, 0x0200) << "A let go, B pressed";
    // Buttons are only added.
    EXPECT_EQ(read(0x0001).buttons, 0x0201);
    pc_touch_finger_up(1);
    EXPECT_EQ(read().buttons, 0);
    // SAVE presses no button, sliding onto it neither.
    down(3, save.cx, save.cy);
    // Slot 0 is free again after the release, so the new finger takes it. It holds the control
    // even though no button bit results.
    EXPECT_EQ(pc_touch_fingers()[0].control, 8);
    EXPECT_EQ(read().buttons, 0);
    pc_touch_finger_up(3);
    // Empty screen outside the stick zone, then onto a button.
    down(4, 900.0f, 200.0f);
    EXPECT_EQ(pc_touch_fingers()[0].control, PC_PAD_SHAPE_NONE);
    move(4, a.cx, a.cy);
    EXPECT_EQ(read().buttons, 0x0100);
    pc_touch_finger_up(4);
    // With the pad off fingers never press anything.
    g_pc_settings.touch_controls = 0;
    down(5, a.cx, a.cy);
    EXPECT_EQ(read().buttons, 0);
    // The touch isn't just muted: it takes no slot at all.
    EXPECT_EQ(pc_touch_fingers()[0].in_use, 0);
}

TEST_F(TouchPad, StickSteersWithDeadZoneAndRange) {
    const f32 r = pc_touch_layout()->stick_radius;
    // The stick's centre moves to where the finger lands, so a touch alone gives no deflection.
    down(1, 300.0f, 500.0f);
    ASSERT_EQ(pc_touch_fingers()[0].control, PC_PAD_STICK);
    f32 cx, cy;
    pc_touch_stick_centre(&cx, &cy);
    EXPECT_FLOAT_EQ(cx, 300.0f);
    EXPECT_FLOAT_EQ(cy, 500.0f);
    // Inside the dead zone the controller's values stay.
    move(1, 300.0f + 0.1f * r, 500.0f);
    Read v = read(0, 33, -12);
    EXPECT_EQ(v.x, 33);
    EXPECT_EQ(v.y, -12);
    // Deflection is measured in radii from the centre and capped at 80, so two radii still read
    // 80. Half a radius reads 40 below, which shows that the dead zone isn't subtracted from the
    // travel.
    move(1, 300.0f + 2.0f * r, 500.0f);
    v = read();
    EXPECT_EQ(v.x, 80);
    EXPECT_EQ(v.y, 0);
    move(1, 300.0f, 500.0f - 0.5f * r);
    v = read();
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 40) << "the console's y points up";
    // The stick keeps its finger wherever it goes; a second finger in the
    // zone gets nothing.
    move(1, 1200.0f, 100.0f);
    EXPECT_EQ(pc_touch_fingers()[0].control, PC_PAD_STICK);
    down(2, 200.0f, 600.0f);
    EXPECT_EQ(pc_touch_fingers()[1].control, PC_PAD_SHAPE_NONE);
    // Both fingers must go before the next touch, because the stick has one owner at a time.
    pc_touch_finger_up(1);
    pc_touch_finger_up(2);
    // Near the corner the whole stick stays on screen.
    down(3, 2.0f, 718.0f);
    pc_touch_stick_centre(&cx, &cy);
    // With a radius of 115.2 the centre is pushed from (2, 718) to (115.2, 604.8).
    EXPECT_FLOAT_EQ(cx, r);
    EXPECT_FLOAT_EQ(cy, 720.0f - r);
}

TEST_F(TouchPad, TheEleventhFingerIsIgnored) {
    for (s32 i = 0; i < 11; i++) down(100 + i, 700.0f + i, 300.0f);
    for (s32 i = 0; i < 10; i++) EXPECT_EQ(pc_touch_fingers()[i].id, 100 + i);
    // This id never got a slot, so its release must not free one that belongs to another finger.
    pc_touch_finger_up(110);
    for (s32 i = 0; i < 10; i++) EXPECT_EQ(pc_touch_fingers()[i].in_use, 1);
    // The same id again takes its own slot.
    down(103, shape(0).cx, shape(0).cy);
    EXPECT_EQ(pc_touch_fingers()[3].control, 0);
}

TEST_F(TouchPad, ControllerButtonHidesThePadUntilTheNextTouch) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    pc_touch_handle_event(&e);
    EXPECT_EQ(pc_touch_pad_hidden(), 1);
    // SDL_Event is a union, so the controller event's bytes are cleared before the finger fields
    // are filled in.
    e = {};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 9;
    e.tfinger.x = shape(0).cx / 1280.0f;
    e.tfinger.y = shape(0).cy / 720.0f;
    pc_touch_handle_event(&e);
    EXPECT_EQ(pc_touch_pad_hidden(), 0);
    EXPECT_EQ(read().buttons, 0x0100);
    // Only the type changes; the finger id stays 9, so the release matches the press.
    e.type = SDL_FINGERUP;
    pc_touch_handle_event(&e);
    EXPECT_EQ(read().buttons, 0);
}

TEST_F(TouchPad, DrawnShapesAndLabels) {
    s32 n = 0;
    const PCGfxUIVertex* v = pc_touch_build(&n);
    // These are ASSERTs because the lines below index the array directly.
    ASSERT_GT(n, 0);
    ASSERT_LE(n, PC_TOUCH_VERTICES);
    // Base, ring, knob: the knob in the middle of the base, idle alpha.
    const f32 r = pc_touch_layout()->stick_radius;
    // Each shape takes six vertices, so the knob starts at 12 and A at 18. The first vertex is on
    // the left edge, half a radius from the knob's centre.
    EXPECT_FLOAT_EQ(v[12].position[0], pc_touch_layout()->stick_x - 0.5f * r);
    EXPECT_EQ(v[12].color[3], 112);
    // A's ellipse follows, idle.
    EXPECT_EQ(v[18].color[3], 104);
    EXPECT_EQ(v[18].shape[0], 1.0f);
    // START's label: 5 letters, 29 cells wide, centred on the shape.
    const PCPadShape st = shape(7);
    const f32 h = 0.75f * std::min(st.hw, st.hh), cell = h / 7.0f;
    // The limits start reversed so the first match sets both. If nothing matches, the width is
    // hugely negative and the check fails.
    f32 x0 = 1e9f, x1 = -1e9f;
    for (s32 i = 0; i < n; i++) {
        // Label vertices are told apart by a zero shape value and alpha 224. The window of 30
        // cells each way is about twice what a centred label needs, so one that is too wide would
        // still be measured.
        if (v[i].shape[0] != 0.0f || v[i].color[3] != 224) continue;
        if (std::fabs(v[i].position[1] - st.cy) > h) continue;
        if (std::fabs(v[i].position[0] - st.cx) > 30.0f * cell) continue;
        x0 = std::min(x0, v[i].position[0]);
        x1 = std::max(x1, v[i].position[0]);
    }
    EXPECT_NEAR(x1 - x0, 29.0f * cell, 1e-3);
    EXPECT_NEAR((x0 + x1) / 2.0f, st.cx, 1e-3);
    // A stick finger three radii right: the knob one radius right of the centre.
    down(1, 300.0f, 500.0f);
    move(1, 300.0f + 3.0f * r, 500.0f);
    v = pc_touch_build(&n);
    // The base moves to the finger's landing point. The knob's centre stops at 415.2, one radius
    // out, which puts its left edge at 357.6.
    EXPECT_FLOAT_EQ(v[0].position[0], 300.0f - r);
    EXPECT_FLOAT_EQ(v[12].position[0], 300.0f + r - 0.5f * r);
    EXPECT_EQ(v[12].color[3], 176);
}

}  // namespace
