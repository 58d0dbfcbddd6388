// The design editor's pointer hooks: cursor placement, pen lines by pen
// size, colour and palette choice, and doing nothing without an editor.
#include "menu_bench.h"

#include "submenu/m_design_canvas.h"
#include "submenu/m_design_pc_hooks.h"
#include "submenu/m_needlework.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace {

using Dots = std::set<std::pair<s32, s32>>;

// Fixture that hooks a Design_Overlay of its own into the submenu overlay, so the hooks act on de_
// and each test can read the result straight from its fields.
class DesignHooks : public menu_bench::MenuBench {
protected:
    void SetUp() override {
        open_bench();
        de_ = Design_Overlay{};
        // A non-zero ink is needed because painted() counts only non-zero pixels. It is also the
        // value that a refused colour choice must leave in place.
        de_.color = 5;
        saved_overlay_ = submenu()->overlay;
        submenu()->overlay = &ovl_base;
        ovl_base.design_ovl = &de_;
    }
    void TearDown() override {
        // de_ is a member of the fixture, so the pointer to it has to go before the fixture is
        // destroyed.
        ovl_base.design_ovl = nullptr;
        submenu()->overlay = saved_overlay_;
        close_bench();
    }
    Dots painted() {
        Dots out;
        for (s32 y = 0; y < 32; y++) {
            for (s32 x = 0; x < 32; x++) {
                if (mDE_get_pal_on_cursor(&de_, x, y) != 0) out.insert({x, y});
            }
        }
        return out;
    }
    Design_Overlay de_{};
    Submenu_Overlay* saved_overlay_ = nullptr;
};

TEST_F(DesignHooks, CursorIsClampedOntoTheCanvas) {
    // Each row gives the requested pixel, then the one expected after each axis is clamped to
    // 0..31 on its own: (-4, 40) lands on (0, 31).
    struct Case {
        s32 x, y, cx, cy;
    } cases[] = {{0, 0, 0, 0}, {31, 31, 31, 31}, {-4, 40, 0, 31}, {12, -1, 12, 0}, {32, 7, 31, 7}};
    for (const auto& c : cases) {
        mDE_PC_set_cursor(submenu(), c.x, c.y);
        EXPECT_EQ(std::make_pair(de_.cursor_x, de_.cursor_y), std::make_pair(c.cx, c.cy)) << c.x << "," << c.y;
        // A pixel is 5 units wide on screen and y grows downwards as negative values. The analog
        // position is the middle of that pixel: (12, 0) gives 60 and 0 on screen, and 62.5 and
        // -2.5 for analog.
        EXPECT_EQ(de_.cursor_scr_x, 5.0f * c.cx);
        EXPECT_EQ(de_.cursor_scr_y, -5.0f * c.cy);
        EXPECT_EQ(de_.analog_x, 5.0f * c.cx + 2.5f);
        EXPECT_EQ(de_.analog_y, -5.0f * c.cy - 2.5f);
    }
}

TEST_F(DesignHooks, PenLinesDotEveryPixelOfTheWayOnTheCanvas) {
    // Pen values 0, 1 and 2 draw squares of 1, 2 and 3 pixels. Pen 1 at (5, 5) covers x 5..6 and y
    // 4..5, and at an edge the square is pushed inwards instead of cut. On a slope, a halfway
    // point goes to the side of the line's end.
    struct Case {
        const char* what;
        u8 pen;
        s32 x0, y0, x1, y1;
        Dots dots;
    } cases[] = {
        {"short slope", 0, 0, 0, 2, 1, {{0, 0}, {1, 1}, {2, 1}}},
        {"one pixel", 0, 7, 7, 7, 7, {{7, 7}}},
        {"backwards steep", 0, 3, 4, 2, 0, {{3, 4}, {3, 3}, {2, 2}, {2, 1}, {2, 0}}},
        {"ends off the canvas", 0, -2, 0, 1, 0, {{0, 0}, {1, 0}}},
        {"pen 2 at the corner stays on", 1, 31, 0, 31, 0, {{30, 0}, {31, 0}, {30, 1}, {31, 1}}},
        {"pen 3 at the corner stays on", 2, 31, 0, 31, 0,
         {{29, 0}, {30, 0}, {31, 0}, {29, 1}, {30, 1}, {31, 1}, {29, 2}, {30, 2}, {31, 2}}},
        {"pen 2 footprint above the cursor", 1, 5, 5, 5, 5, {{5, 4}, {6, 4}, {5, 5}, {6, 5}}},
    };
    for (const auto& c : cases) {
        std::memset(de_.work_texture, 0, sizeof de_.work_texture);
        de_.pen_size = c.pen;
        mDE_PC_pen_line(submenu(), c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(painted(), c.dots) << c.what;
    }
}

TEST_F(DesignHooks, ColourAndPaletteChoices) {
    // The rows depend on their order, since a refused colour keeps the previous one: -3 expects
    // the 15 set just before it. Only 1 to 15 are accepted, and only they make the sound.
    struct Case {
        s32 colour;
        u8 expect;
        bool sound;
    } cases[] = {{0, 5, false}, {16, 5, false}, {1, 1, true}, {15, 15, true}, {-3, 15, false}};
    for (const auto& c : cases) {
        rec().sounds.clear();
        mDE_PC_set_color(submenu(), c.colour);
        EXPECT_EQ(de_.color, c.expect) << c.colour;
        EXPECT_EQ(rec().sounds, c.sound ? std::vector<u16>{1114} : std::vector<u16>{}) << c.colour;
    }
    // Only the sign of the direction counts, so -7 from 3 gives 2, and 0 steps forward. The number
    // wraps at both ends.
    struct Step {
        u8 from;
        s32 dir;
        u8 to;
    } steps[] = {{0, -1, 15}, {15, 1, 0}, {3, 1, 4}, {3, -7, 2}, {3, 0, 4}};
    for (const auto& s : steps) {
        de_.palette_no = s.from;
        mDE_PC_palette_step(submenu(), s.dir);
        EXPECT_EQ(de_.palette_no, s.to) << int(s.from) << " " << s.dir;
        // The cached palette pointer has to move together with the number.
        EXPECT_EQ(de_.palette_p, mNW_PaletteIdx2Palette(s.to));
    }
}

TEST_F(DesignHooks, NothingWithoutAnEditor) {
    // de_ is only unhooked, so it can still be checked for its SetUp values.
    ovl()->design_ovl = nullptr;
    mDE_PC_set_cursor(submenu(), 4, 4);
    mDE_PC_pen_line(submenu(), 0, 0, 9, 9);
    mDE_PC_set_color(submenu(), 3);
    mDE_PC_palette_step(submenu(), 1);
    EXPECT_EQ(de_.cursor_x, 0);
    EXPECT_TRUE(painted().empty());
    EXPECT_EQ(de_.color, 5);
    EXPECT_EQ(de_.palette_no, 0);
    EXPECT_TRUE(rec().sounds.empty());
}

}  // namespace
