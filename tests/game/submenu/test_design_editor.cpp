// The design editor: opening, the stick's repeat timing and the cursor's
// margins, the pen, the colour pick and steps, the tool window's shortcuts,
// the frame tool and its corner, the modes, the edit-end answers and what
// they store, the masked visitor's face, and the window's drawing.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "camera_events/m_event_records_types.h"
#include "submenu/m_design_canvas.h"
#include "submenu/m_design_ovl.h"
#include "submenu/m_needlework.h"
#include "submenu/m_submenu_programs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

// Runs the editor alone, without the submenu around it: the tests set fields of de_ directly, feed
// input through step() and read the canvas and the recorded sounds back.
class DesignEditor : public menu_bench::MenuBench {
protected:
    void SetUp() override {
        open_bench();
        de_ = Design_Overlay{};
        // The third argument is the palette and the last one turns the mask on. With a null
        // texture the zeroed canvas stays blank, which painted() relies on.
        mDE_setup_editor(&de_, nullptr, 3, 0, 0);
    }
    void TearDown() override { close_bench(); }

    // One editor frame with these buttons and this stick.
    void step(u16 held = 0, u16 pressed = 0, s32 sx = 0, s32 sy = 0, f32 value = 0.0f) {
        de_.pad_held = static_cast<u16>(held | pressed);
        de_.pad_pressed = pressed;
        de_.stick_x = sx;
        de_.stick_y = sy;
        de_.stick_value = value;
        mDE_play_frame(&de_);
    }
    s32 px(s32 x, s32 y) { return mDE_get_pal_on_cursor(&de_, x, y); }
    // Counts pixels that are not colour 0, so drawing with colour 0 would not show here.
    s32 painted() {
        s32 n = 0;
        for (s32 y = 0; y < 32; y++) {
            for (s32 x = 0; x < 32; x++) n += px(x, y) != 0;
        }
        return n;
    }
    // Searches all sounds since the record was last cleared, so it tells neither order nor count.
    // Clear the record first when an earlier step may have played the same sound.
    bool heard(u16 sound) {
        return std::find(rec().sounds.begin(), rec().sounds.end(), sound) != rec().sounds.end();
    }

    Design_Overlay de_{};
};

// A canvas pixel is 5 window units and y runs downward as negative: pixel 15 stands at (75, -75).
// The free cursor starts half a pixel further on, in the pixel's middle, at 77.5.
TEST_F(DesignEditor, OpensOnPixelFifteenWithColourOneGridAndThePen) {
    EXPECT_EQ(de_.cursor_x, 15);
    EXPECT_EQ(de_.cursor_y, 15);
    EXPECT_EQ(de_.cursor_scr_x, 75.0f);
    EXPECT_EQ(de_.cursor_scr_y, -75.0f);
    EXPECT_EQ(de_.analog_x, 77.5f);
    EXPECT_EQ(de_.analog_y, -77.5f);
    EXPECT_EQ(de_.color, 1);
    EXPECT_EQ(de_.palette_cursor, 1);
    EXPECT_EQ(de_.grid_on, 1);
    EXPECT_EQ(de_.mode, mDE_MODE_MAIN);
    EXPECT_EQ(de_.tool, mDE_TOOL_PEN);
    EXPECT_EQ(de_.pen_size, 0);
    EXPECT_EQ(de_.palette_no, 3);
    EXPECT_EQ(de_.palette_p, mNW_PaletteIdx2Palette(3));
}

// Frames on which a held stick moves the cursor.
TEST_F(DesignEditor, StickMovesOnceAtThePushAndRepeatsOnlyWhenPushedFully) {
    struct Case {
        const char* what;
        s32 mode;
        u16 held;
        f32 value;
        std::vector<s32> moves;  // frames 0-31
    } cases[] = {
        {"half push: once", mDE_MODE_MAIN, 0, 0.5f, {0}},
        {"full push: every fourth frame", mDE_MODE_MAIN, 0, 1.0f, {0, 4, 8, 12, 16, 20, 24, 28}},
        {"drawing with the pen: every sixth frame, the free cursor a step behind", mDE_MODE_MAIN, mDE_BTN_A, 1.0f,
         {0, 12, 18, 24, 30}},
        {"palette: 24 full frames before the repeat", mDE_MODE_PALLET, 0, 1.0f, {0, 25, 30}},
        {"tool window: 24 full frames, every ninth", mDE_MODE_TOOL, 0, 1.0f, {0, 27}},
    };
    for (const auto& c : cases) {
        // A new editor for each case also drops the repeat counters left by the case before.
        de_ = Design_Overlay{};
        mDE_setup_editor(&de_, nullptr, 0, 0, 0);
        mDE_setup_action(&de_, c.mode);
        // Row 0 has three columns, and a cursor stopped at the end of the row would hide an extra
        // move.
        if (c.mode == mDE_MODE_TOOL) de_.tool_row = 1;  // six columns to walk
        std::vector<s32> moves;
        for (s32 f = 0; f < 32; f++) {
            // Each mode moves a different field, so the test watches the one that belongs to the
            // mode. From row 15 the canvas cursor has 16 rows below it, enough for the eight moves
            // of the fastest case.
            const s32 before = de_.mode == mDE_MODE_PALLET ? de_.palette_cursor
                               : de_.mode == mDE_MODE_TOOL ? de_.tool_col
                                                           : de_.cursor_y;
            // Down the canvas and the palette; right along the tool row.
            if (c.mode == mDE_MODE_TOOL) step(c.held, 0, 72, 0, c.value);
            else step(c.held, f == 0 ? c.held : 0, 0, -72, c.value);
            const s32 after = de_.mode == mDE_MODE_PALLET ? de_.palette_cursor
                              : de_.mode == mDE_MODE_TOOL ? de_.tool_col
                                                          : de_.cursor_y;
            if (after != before) moves.push_back(f);
        }
        EXPECT_EQ(moves, c.moves) << c.what;
    }
}

// The released frame makes the third frame a new push. Without it the stick would be on the third
// frame of one hold, and the next move would not come before frame 4, leaving the cursor at 16.
TEST_F(DesignEditor, StickReleasedAndPushedAgainMovesAtOnce) {
    step(0, 0, 72, 0, 1.0f);
    step(0, 0, 0, 0, 0.0f);
    step(0, 0, 72, 0, 1.0f);
    EXPECT_EQ(de_.cursor_x, 17);
}

// A pen of size n covers n more columns to the right and n more rows above, so x stops at 31 - n
// and y at n: size 2 ends at 29 and 2. The left and bottom limits do not change. The fill tool
// ignores the pen size and reaches (31, 0).
TEST_F(DesignEditor, CursorStopsWhereThePenFootprintStillFits) {
    struct Case {
        u8 tool, pen;
        s32 sx, sy;
        s32 x, y;  // where 40 pushes end
    } cases[] = {
        {mDE_TOOL_PEN, 0, 0, 72, 15, 0},   {mDE_TOOL_PEN, 0, 72, 0, 31, 15},  {mDE_TOOL_PEN, 0, 0, -72, 15, 31},
        {mDE_TOOL_PEN, 0, -72, 0, 0, 15},  {mDE_TOOL_PEN, 2, 0, 72, 15, 2},   {mDE_TOOL_PEN, 2, 72, 0, 29, 15},
        {mDE_TOOL_PEN, 1, 72, 72, 30, 1},  {mDE_TOOL_PEN, 2, 0, -72, 15, 31}, {mDE_TOOL_NURI, 2, 72, 72, 31, 0},
    };
    for (const auto& c : cases) {
        de_ = Design_Overlay{};
        mDE_setup_editor(&de_, nullptr, 0, 0, 0);
        // Set after the editor's setup, which puts the pen back to size 0, and before the tool is
        // chosen.
        de_.pen_size = c.pen;
        mDE_main_mode_setup_action(&de_, c.tool);
        for (s32 i = 0; i < 40; i++) {
            // A half push moves one pixel and does not repeat, and the released frame arms the
            // next one. At most 16 moves are needed from pixel 15, so 40 pushes press against the
            // margin for a while.
            step(0, 0, c.sx, c.sy, 0.5f);
            step();
        }
        EXPECT_EQ(de_.cursor_x, c.x) << int(c.tool) << " pen " << int(c.pen) << " " << c.sx << "," << c.sy;
        EXPECT_EQ(de_.cursor_y, c.y) << int(c.tool) << " pen " << int(c.pen) << " " << c.sx << "," << c.sy;
        // The window position must stop together with the pixel, or the cursor picture would drift
        // off the pixel that is drawn.
        EXPECT_EQ(de_.cursor_scr_x, 5.0f * c.x);
        EXPECT_EQ(de_.cursor_scr_y, -5.0f * c.y);
    }
}

TEST_F(DesignEditor, PenDrawsFromTheFrameAfterThePress) {
    step(mDE_BTN_A, mDE_BTN_A);
    EXPECT_EQ(painted(), 0) << "the press itself draws nothing";
    EXPECT_TRUE(heard(1104));
    // The button is held and no longer newly pressed; this is the frame that puts the first pixel
    // down.
    step(mDE_BTN_A);
    EXPECT_EQ(px(15, 15), 1);
    EXPECT_EQ(painted(), 1);
    // Drawing changes work_texture, while texture is what the window shows, so a frame that draws
    // has to bring the two together.
    EXPECT_EQ(std::vector<u8>(de_.texture, de_.texture + 512), std::vector<u8>(de_.work_texture, de_.work_texture + 512))
        << "the shown canvas follows";
    // The stroke was undone in one step.
    step(0, mDE_BTN_Y);
    EXPECT_EQ(painted(), 0);
    EXPECT_TRUE(heard(1115));
}

// A pen too large for its place pushes the cursor inward, even with the stick at rest: size 2 at
// (31, 0) moves it to (29, 2).
TEST_F(DesignEditor, PenPreviewIsTheFootprint) {
    struct Case {
        u8 pen;
        s32 x, y;          // cursor before
        s32 cx, cy;        // cursor after the pen's frame
        s32 w;
    } cases[] = {{0, 0, 0, 0, 0, 1}, {1, 31, 0, 30, 1, 2}, {2, 31, 0, 29, 2, 3}, {2, 10, 10, 10, 10, 3}};
    for (const auto& c : cases) {
        de_.pen_size = c.pen;
        de_.cursor_x = c.x;
        de_.cursor_y = c.y;
        // The cursor's place is held both as a pixel and in window units, so a test that moves it
        // by hand sets both.
        de_.cursor_scr_x = 5.0f * c.x;
        de_.cursor_scr_y = -5.0f * c.y;
        step();
        EXPECT_EQ(de_.cursor_x, c.cx) << int(c.pen);
        EXPECT_EQ(de_.cursor_y, c.cy) << int(c.pen);
        EXPECT_EQ(de_.preview_on, 1);
        EXPECT_EQ(de_.preview_x, 5 * c.cx);
        // The preview starts at the top of the footprint: size 2 on row 10 gives -50 + 10 = -40,
        // which is row 8. Position is in window units, but width and height are in pixels.
        EXPECT_EQ(de_.preview_y, -5 * c.cy + 5 * c.pen);
        EXPECT_EQ(de_.preview_w, c.w);
        EXPECT_EQ(de_.preview_h, c.w);
    }
}

TEST_F(DesignEditor, ColourPickAndStepsWrapOntoOneToFifteen) {
    // The pixel under the cursor is 0: picking it gives 15.
    step(mDE_BTN_B, mDE_BTN_B);
    EXPECT_EQ(de_.color, 15);
    EXPECT_EQ(de_.cursor_kind, mDE_CURSOR_PICK);
    // B stays held while the pixel under the cursor changes, so the next frame must read the
    // canvas again.
    mDE_set_pal_on_cursor(&de_, 15, 15, 7);
    step(mDE_BTN_B);
    EXPECT_EQ(de_.color, 7) << "held B keeps picking";
    step();
    EXPECT_TRUE(heard(1117));
    // C-stick down from 15 goes to 1 and the palette cursor follows.
    de_.color = 15;
    // C-stick down counts up through the colours. 15 + 1 goes to 1 and skips 0, which cannot be
    // chosen as a drawing colour here.
    step(0, mDE_BTN_CDOWN);
    EXPECT_EQ(de_.color, 1);
    EXPECT_EQ(de_.palette_cursor, 1);
    // A held C-stick up steps at the press and then every sixth frame.
    std::vector<s32> steps;
    u8 last = de_.color;
    for (s32 f = 0; f < 14; f++) {
        // The button is newly pressed on frame 0 alone, so the steps on frames 6 and 12 come from
        // holding it.
        step(mDE_BTN_CUP, f == 0 ? mDE_BTN_CUP : 0);
        if (de_.color != last) steps.push_back(f);
        last = de_.color;
    }
    EXPECT_EQ(steps, (std::vector<s32>{0, 6, 12}));
    EXPECT_EQ(de_.color, 13);  // 1 -> 15 -> 14 -> 13
}

// The tool window has five rows: pens, fills, frames, marks and undo. Up and down change the row
// and land on the column of that row's saved setting; left and right change the setting and wrap
// at the ends, from fill 5 to 0 and from pen 0 to 2.
TEST_F(DesignEditor, PadShortcutsWalkTheToolWindowAndChooseTheTool) {
    struct Case {
        const char* what;
        u8 row, col, setting;  // start: row, column, that row's setting
        u16 button;
        u8 row_after, col_after, tool;
        s32 setting_after;     // -1: not a setting row
    } cases[] = {
        {"up from the pens goes to undo", 0, 1, 1, mDE_BTN_DUP, 4, 0, mDE_TOOL_UNDO, -1},
        {"down from undo goes to the pens, column 0", 4, 0, 0, mDE_BTN_DDOWN, 0, 0, mDE_TOOL_PEN, 0},
        {"down takes the row's setting", 0, 0, 0, mDE_BTN_DDOWN, 1, 0, mDE_TOOL_NURI, 0},
        {"right wraps the fills", 1, 5, 5, mDE_BTN_DRIGHT, 1, 0, mDE_TOOL_NURI, 0},
        {"left wraps the pens", 0, 0, 0, mDE_BTN_DLEFT, 0, 2, mDE_TOOL_PEN, 2},
        {"right on the marks", 3, 1, 1, mDE_BTN_DRIGHT, 3, 2, mDE_TOOL_MARK, 2},
    };
    for (const auto& c : cases) {
        de_ = Design_Overlay{};
        mDE_setup_editor(&de_, nullptr, 0, 0, 0);
        de_.tool_row = c.row;
        de_.tool_col = c.col;
        // The index is the tool window's row. Row 4, undo, has no setting, so the write below is
        // guarded and such results carry -1.
        u8* settings[4] = {&de_.pen_size, &de_.paint_kind, &de_.frame_kind, &de_.mark_kind};
        if (c.row < 4) *settings[c.row] = c.setting;
        // heard() searches the whole record, and sound 50 from the case before would otherwise
        // pass for this one.
        rec().sounds.clear();
        step(0, c.button);
        EXPECT_EQ(de_.tool_row, c.row_after) << c.what;
        EXPECT_EQ(de_.tool_col, c.col_after) << c.what;
        EXPECT_EQ(de_.tool, c.tool) << c.what;
        if (c.setting_after >= 0) {
            EXPECT_EQ(*settings[c.row_after], c.setting_after) << c.what;
        }
        EXPECT_TRUE(heard(50)) << c.what;
    }
}

// Both corners count, so (15, 15) to (19, 19) is a square of 5 by 5 pixels. Its outline is 4 * 5 -
// 4 = 16, the filled kind 25 and the diagonal line of kind 4 is 5.
TEST_F(DesignEditor, FrameToolSpansTwoPressesAndBCancels) {
    struct Case {
        u8 kind;
        s32 painted;
    } cases[] = {{0, 16}, {2, 25}, {4, 5}};
    for (const auto& c : cases) {
        de_ = Design_Overlay{};
        mDE_setup_editor(&de_, nullptr, 0, 0, 0);
        de_.frame_kind = c.kind;
        mDE_main_mode_setup_action(&de_, mDE_TOOL_WAKU);
        step(mDE_BTN_A, mDE_BTN_A);
        EXPECT_EQ(de_.shape_started, 1);
        for (s32 i = 0; i < 4; i++) {
            // The push goes right and down, into the quadrant the tool starts with, so no push is
            // spent on turning the corner and four pushes give four pixels.
            step(0, 0, 72, -72, 0.5f);  // right and down together
            step();
        }
        EXPECT_EQ(de_.cursor_x, 19);
        EXPECT_EQ(de_.cursor_y, 19);
        // The size of the preview is checked for the rectangle kinds and not for the line.
        if (c.kind != 4) {
            EXPECT_EQ(de_.preview_w, 5);
            EXPECT_EQ(de_.preview_h, 5);
        }
        EXPECT_EQ(painted(), 0);
        // The second press draws in its own frame, while the pen waits for the frame after.
        step(mDE_BTN_A, mDE_BTN_A);
        EXPECT_EQ(de_.shape_started, 0);
        EXPECT_EQ(painted(), c.painted) << int(c.kind);
        EXPECT_EQ(px(15, 15), 1);
        EXPECT_EQ(px(19, 19), 1);
    }
    // B between the presses drops the shape; nothing is drawn.
    de_ = Design_Overlay{};
    mDE_setup_editor(&de_, nullptr, 0, 0, 0);
    mDE_main_mode_setup_action(&de_, mDE_TOOL_WAKU);
    step(mDE_BTN_A, mDE_BTN_A);
    step(0, 0, 72, 0, 0.5f);
    // While a shape is open, B drops it, preview included. The next A must therefore set a first
    // corner again and paint nothing.
    step(mDE_BTN_B, mDE_BTN_B);
    EXPECT_EQ(de_.shape_started, 0);
    EXPECT_EQ(de_.preview_on, 0);
    EXPECT_TRUE(heard(1120));
    step(mDE_BTN_A, mDE_BTN_A);
    EXPECT_EQ(de_.shape_started, 1) << "the next A starts a new shape";
    EXPECT_EQ(painted(), 0);
}

// On the first corner's column or row, a push to the other side is spent on turning the quadrant,
// and the next push moves the cursor. Going left from (15, 15) thus takes two pushes to reach
// column 14, and coming back takes one push to column 15 and one more to turn.
TEST_F(DesignEditor, FrameCornerTurnsBeforeTheCursorCrossesIt) {
    mDE_main_mode_setup_action(&de_, mDE_TOOL_WAKU);
    step(mDE_BTN_A, mDE_BTN_A);
    struct Move {
        s32 sx, sy;
        s32 x, y;
        // Bit 0 is set above the corner and bit 1 left of it: 0 is right-below, 1 right-above, 2
        // left-below and 3 left-above.
        u8 quadrant;
    } moves[] = {
        {-72, 0, 15, 15, 2},  // turns to left-below, stays
        {-72, 0, 14, 15, 2},  // now moves
        {72, 0, 15, 15, 2},   // back onto the corner's column
        {72, 0, 15, 15, 0},   // turns to right-below
        {0, 72, 15, 15, 1},   // turns to right-above
        {0, 72, 15, 14, 1},
    };
    for (const auto& m : moves) {
        step(0, 0, m.sx, m.sy, 0.5f);
        step();
        EXPECT_EQ(de_.cursor_x, m.x) << m.sx << "," << m.sy;
        EXPECT_EQ(de_.cursor_y, m.y) << m.sx << "," << m.sy;
        EXPECT_EQ(de_.quadrant, m.quadrant) << m.sx << "," << m.sy;
    }
}

// On the first corner itself a diagonal turns the corner picture when it
// points back across the corner, else the cursor steps.
TEST_F(DesignEditor, FrameCornerDiagonalsOnTheCorner) {
    struct Case {
        u8 prev;
        s32 sx, sy;
        u8 quadrant;
        s32 x, y;
    } cases[] = {
        {3, 72, -72, 0, 16, 16}, {2, 72, 72, 1, 16, 14}, {0, -72, 72, 3, 14, 14}, {1, -72, -72, 2, 14, 16},
        {0, 72, -72, 0, 16, 16},
    };
    for (const auto& c : cases) {
        de_ = Design_Overlay{};
        mDE_setup_editor(&de_, nullptr, 0, 0, 0);
        mDE_main_mode_setup_action(&de_, mDE_TOOL_WAKU);
        step(mDE_BTN_A, mDE_BTN_A);
        // The tool keeps the current and the previous quadrant, and both are set so that the frame
        // starts as if the cursor had rested in that quadrant.
        de_.quadrant = de_.quadrant_prev = c.prev;
        step(0, 0, c.sx, c.sy, 0.5f);
        EXPECT_EQ(de_.quadrant, c.quadrant) << int(c.prev) << " " << c.sx << "," << c.sy;
        EXPECT_EQ(de_.cursor_x, c.x) << int(c.prev) << " " << c.sx << "," << c.sy;
        EXPECT_EQ(de_.cursor_y, c.y) << int(c.prev) << " " << c.sx << "," << c.sy;
    }
}

// These three tools act in the frame of the press. The order matters: undo takes back the fill, so
// the stamp lands on a blank canvas and its pixels can be counted.
TEST_F(DesignEditor, PaintMarkAndUndoTools) {
    mDE_main_mode_setup_action(&de_, mDE_TOOL_NURI);
    de_.paint_kind = 5;
    de_.color = 4;
    step(0, mDE_BTN_A);
    EXPECT_EQ(de_.cursor_kind, 1);
    EXPECT_EQ(painted(), 1024);
    EXPECT_TRUE(heard(1109));
    mDE_main_mode_setup_action(&de_, mDE_TOOL_UNDO);
    step(0, mDE_BTN_A);
    EXPECT_EQ(de_.cursor_kind, 7);
    EXPECT_EQ(painted(), 0);
    mDE_main_mode_setup_action(&de_, mDE_TOOL_MARK);
    de_.mark_kind = mDE_MARK_SQUARE;
    step(0, mDE_BTN_A);
    EXPECT_EQ(de_.cursor_kind, 6);
    // The square is 12 pixels a side: 4 * 12 - 4 = 44. It starts 5 left of and 6 above the cursor,
    // so its corner is (15 - 5, 15 - 6) = (10, 9), in colour 4, which outlasts the tool changes.
    EXPECT_EQ(painted(), 44);  // the square's outline
    EXPECT_EQ(px(10, 9), 4);
}

// Row 0 of the palette window is the palette number, where A goes one up and B one down, wrapping
// between 15 and 0. Rows 1 to 15 are the colours, where A takes the colour and goes back to the
// main mode.
TEST_F(DesignEditor, PaletteModeTakesPalettesAndColours) {
    mDE_setup_action(&de_, mDE_MODE_PALLET);
    de_.palette_no = 15;
    de_.palette_cursor = 0;
    step(0, mDE_BTN_A);
    EXPECT_EQ(de_.palette_no, 0);
    EXPECT_EQ(de_.palette_p, mNW_PaletteIdx2Palette(0));
    // A second overlay converts palette 0 on its own for comparison. This has to happen before B
    // below changes the palette again.
    Design_Overlay shown{};
    shown.palette_p = mNW_PaletteIdx2Palette(0);
    mDE_pallet_RGB5A3_to_RGB24(&shown);
    EXPECT_EQ(0, std::memcmp(de_.rgb, shown.rgb, sizeof shown.rgb)) << "the swatches follow the palette";
    step(0, mDE_BTN_B);
    EXPECT_EQ(de_.palette_no, 15);
    EXPECT_TRUE(heard(1112));
    // Up from the number's row lands on colour 15, so the palette cursor wraps over sixteen rows,
    // 0 included.
    step(0, 0, 0, 72, 0.5f);  // up from row 0 wraps to colour 15
    EXPECT_EQ(de_.palette_cursor, 15);
    step();
    step(0, mDE_BTN_A);
    EXPECT_EQ(de_.color, 15);
    EXPECT_EQ(de_.mode, mDE_MODE_MAIN);
    EXPECT_TRUE(heard(1114));
}

TEST_F(DesignEditor, GridAndToolModes) {
    mDE_setup_action(&de_, mDE_MODE_GRID);
    step(0, mDE_BTN_A);
    EXPECT_EQ(de_.grid_on, 0);
    EXPECT_TRUE(heard(1111));
    mDE_setup_action(&de_, mDE_MODE_TOOL);
    // The stick walks the tool window differently from the pad. Right stops at the end of a row,
    // as at column 2 of the pens, and a push up or down keeps the column or stays put: from fill 3
    // the pens row above has no column 3, so the cursor remains at (1, 3). Rows still wrap from 0
    // to 4.
    struct Move {
        s32 sx, sy;
        u8 row, col;
    } moves[] = {{0, 72, 4, 0},  {0, -72, 0, 0}, {72, 0, 0, 1}, {72, 0, 0, 2}, {72, 0, 0, 2},
                 {0, -72, 1, 2}, {72, 0, 1, 3},  {0, 72, 1, 3}, {0, -72, 2, 3}, {72, 0, 2, 4}, {0, -72, 2, 4}};
    for (const auto& m : moves) {
        step(0, 0, m.sx, m.sy, 0.5f);
        step();
        EXPECT_EQ(de_.tool_row, m.row) << m.sx << "," << m.sy;
        EXPECT_EQ(de_.tool_col, m.col) << m.sx << "," << m.sy;
    }
    // The cursor rests on row 2, column 4, so A chooses the frame tool and stores the column as
    // its kind.
    step(0, mDE_BTN_A);
    EXPECT_EQ(de_.mode, mDE_MODE_MAIN);
    EXPECT_EQ(de_.tool, mDE_TOOL_WAKU);
    EXPECT_EQ(de_.frame_kind, 4);
    EXPECT_TRUE(heard(51));
}

// There are four modes, 0 to 3. One step past either end comes round, so a caller may pass the
// current mode plus or minus one.
TEST_F(DesignEditor, ModesCycleBothWays) {
    struct Case {
        s32 from, to;
    } cases[] = {{-1, 3}, {4, 0}, {2, 2}};
    for (const auto& c : cases) {
        mDE_setup_action(&de_, c.from);
        EXPECT_EQ(de_.mode, c.to) << c.from;
    }
}

// A new mask texture is colour 15 throughout. Opening it masked blanks the outside to 0, editing
// keeps it so, and storing turns it back to 15.
TEST_F(DesignEditor, MaskKeepsTheOutsideBlankAndStoredAsFifteen) {
    de_ = Design_Overlay{};
    Mask_cat_info mc{};
    mDE_maskcat_init(&mc);
    mDE_setup_editor(&de_, mc.mask_texture, 15, 0, 1);
    EXPECT_EQ(px(0, 0), 0) << "outside the circle is 0 while editing";
    EXPECT_EQ(px(15, 15), 15);
    // With the mask on, the stamp row offers five columns for the face stamps.
    EXPECT_EQ(mDE_tool_columns(&de_, 3), 5);
    mDE_main_mode_setup_action(&de_, mDE_TOOL_NURI);
    de_.paint_kind = 5;
    de_.color = 3;
    // Fill 5 covers the whole canvas, so the outside being 0 afterwards shows that the mask is
    // applied again after drawing.
    step(0, mDE_BTN_A);
    EXPECT_EQ(px(0, 0), 0);
    EXPECT_EQ(px(15, 15), 3);
    mDE_main_mode_setup_action(&de_, mDE_TOOL_MARK);
    // The cursor picture is chosen while a frame runs, so one idle frame is needed after the tool
    // change. The plain stamps have picture 6.
    step();
    EXPECT_EQ(de_.cursor_kind, 10) << "face stamps";
    mDE_save_maskcat_texture(&de_);
    EXPECT_EQ(px(0, 0), 15);
}

TEST_F(DesignEditor, WindowShowsCursorOnlyInTheMainModeAndThePaletteNumber) {
    struct Offset {
        u8 kind;
        s32 x, y;
    } offsets[] = {{0, 8, 13},  {1, 1, 11}, {2, -3, 2},  {3, -1, 8}, {4, -1, 8},  {5, -1, 8}, {6, -1, 8}, {7, -1, 8},
                   {8, 8, 13},  {9, -3, 10}, {10, 0, 5},  {11, 0, 5}, {12, 2, 7},  {13, -1, 5}, {14, -1, 5}};
    // The cursor is on pixel 15, at (75, -75), and the canvas corner is at (-75, 75) from the
    // window's middle. The two cancel, so what is left is the offset of the picture itself.
    for (const auto& o : offsets) {
        de_.cursor_kind = o.kind;
        s32 x = 0, y = 0;
        EXPECT_EQ(mDE_cursor_picture(&de_, &x, &y), o.kind);
        EXPECT_EQ(x, 75 - 75 + o.x) << int(o.kind);
        EXPECT_EQ(y, -75 + 75 + o.y) << int(o.kind);
    }
    for (s32 mode : {1, 2, 3}) {
        mDE_setup_action(&de_, mode);
        s32 x = 0, y = 0;
        // In the three other modes no cursor picture is drawn, which the function reports with -1.
        EXPECT_EQ(mDE_cursor_picture(&de_, &x, &y), -1) << mode;
    }
    struct Digits {
        u8 palette;
        std::string shown;
    } digits[] = {{0, "1"}, {8, "9"}, {9, "10"}, {15, "16"}};
    for (const auto& d : digits) {
        de_.palette_no = d.palette;
        u8 out[2] = {0, 0};
        // The number shown is one higher than the stored index, so 9 becomes \"10\". The function
        // gives characters and their count with no terminator, hence the string built from a
        // length.
        const s32 n = mDE_palette_digits(&de_, out);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), static_cast<size_t>(n)), d.shown);
    }
}

TEST(DesignStore, ChecksumIsTheCommonCrc32) {
    // The ramp is cast to a byte and so runs from 0 to 255 twice. It depends on the order of the
    // bytes, which a block of zeros cannot show.
    std::vector<u8> zeros(512, 0), ramp(512);
    for (s32 i = 0; i < 512; i++) ramp[static_cast<size_t>(i)] = static_cast<u8>(i);
    EXPECT_EQ(mDE_texture_crc32(zeros.data()), 0xb2aa7578u);
    EXPECT_EQ(mDE_texture_crc32(ramp.data()), 0x1c613576u);
}

// ---- the whole program through the submenu ----
class DesignProgram : public menu_bench::MenuBench {
protected:
    void SetUp() override { open_bench(); }
    void TearDown() override { close_bench(); }

    // Marks the eight designs so that each can be told apart: design i has palette i + 2 and all
    // its pixels in colour i. The order table is the identity, so place n is design n.
    Design_Overlay* open_editor(s32 place) {
        Original_data* d = reinterpret_cast<Original_data*>(priv()->design);
        for (s32 i = 0; i < 8; i++) {
            d[i].palette = static_cast<u8>(i + 2);
            std::memset(d[i].texture, 0x11 * i, 512);
            priv()->design_order[i] = static_cast<u8>(i);
        }
        mSM_open_submenu(submenu(), mSM_OVL_DESIGN, place, 0);
        // The overlay is created some frames after the request, and both pointers may be null
        // until then. The wait ends at the play state or after 60 frames. The result may be null,
        // so callers assert it first.
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->design_ovl != nullptr &&
                                    ovl()->menu_info[mSM_OVL_DESIGN].proc_status == mSM_OVL_PROC_PLAY);
             i++) {
            frame();
        }
        return ovl() != nullptr ? ovl()->design_ovl : nullptr;
    }
    // Opens the edit-end check with START and answers it: the cursor moved
    // down `downs` times, then A.
    void answer(s32 downs) {
        frame(0x1000);
        for (s32 i = 0; i < 30; i++) frame();
        frame(0x8000);
        for (s32 i = 0; i < 10; i++) frame();
        for (s32 i = 0; i < downs; i++) {
            frame(mSM_TRIG_DOWN);
            frame();
        }
        frame(0x8000);
        for (s32 i = 0; i < 60; i++) frame();
    }
    // Reads the stored design in the private data, not the editor's working copy.
    Original_data* design(s32 n) { return reinterpret_cast<Original_data*>(priv()->design) + n; }
};

TEST_F(DesignProgram, OpensOnThePlacesDesignWithItsPalette) {
    Design_Overlay* de = open_editor(2);
    ASSERT_NE(de, nullptr);
    EXPECT_EQ(de->design_no, 2);
    EXPECT_EQ(de->palette_no, 4);
    EXPECT_EQ(de->texture[100], 0x22);
}

// ---- the window's display list ----
#define DES_OBJECTS(X)                                                                                           \
    X(des_win_before) X(des_win_suuji_before) X(des_win_before_model) X(des_win_area1_model)                     \
    X(des_win_area2_model) X(des_win_area3_model) X(des_win_area4_model) X(des_win_before_model_2)               \
    X(des_win_waku_model) X(des_win_toubai_model) X(des_win_main_model) X(des_win_color_before_model)            \
    X(des_win_color_model) X(des_win_waku2_model) X(des_win_grid_model) X(des_win_grid2_model)                   \
    X(des_tool_pen_all_model) X(des_tool_nuri_all_model) X(des_tool_waku_all_model) X(des_tool_mark_all_model)   \
    X(des_tool_kao_all_model) X(des_tool_pen1T_model) X(des_tool_nuriT_model) X(des_tool_waku1T_model)           \
    X(des_tool_mark1T_model) X(des_tool_undoT_model) X(des_tool_pen1_tex_rgb_ia8) X(des_tool_pen2_tex_rgb_ia8)   \
    X(des_tool_nuri1_tex_rgb_ia8) X(des_tool_nuri3_tex_rgb_ia8) X(des_tool_waku1_tex_rgb_ia8)                    \
    X(des_tool_waku4_tex_rgb_ia8) X(des_tool_mark1_tex_rgb_ia8) X(des_tool_mark2_tex_rgb_ia8)                    \
    X(des_tool_kao1_tex) X(des_tool_kao2_tex) X(des_win_shikiri_model) X(des_win_suuji1_model)                   \
    X(des_win_suuji2_model) X(des_win_suuji3_model) X(des_win_suuji4_model) X(des_win_suuji0_tex_rgb_i4)         \
    X(des_win_suuji1_tex_rgb_i4) X(des_win_suuji3_tex_rgb_i4) X(des_win_suuji9_tex_rgb_i4)                       \
    X(des_win_marking_model) X(des_win_marking2T_model) X(des_sen_waku_model) X(des_cursor_penT_model)           \
    X(des_cursor_waku1T_model) X(des_cursor_waku2T_model) X(des_cursor_wakuT_model) X(des_cursor_spT_model)
// These declarations stand outside the unnamed namespace, because inside it the names would refer
// to different objects local to this file. That is why the namespace is closed and opened again
// around them.
#define DES_EXTERN(name) extern u8 name[];
}  // namespace
DES_OBJECTS(DES_EXTERN)
namespace {
// The same list of names makes the declarations and this table from an address to its text, so the
// trace can print a name. A new picture has to be added to the list once.
#define DES_NAME(name) {name, #name},

// One state of the editor and the part of the display list it must give. The first entry of lines
// equals from, and the number of lines sets how much of the trace is compared. The setups capture
// nothing, so they fit a plain function pointer.
struct DesignDrawCase {
    const char* what;
    void (*setup)(Design_Overlay* de);
    const char* from;  // the first line of the part looked at
    std::vector<std::string> lines;
    std::vector<std::string> absent;  // lines the whole list must not hold
};

TEST_F(DesignProgram, WindowListsTheDiscsPicturesInOrder) {
    // The window at (10, -20); palette 2 (shown as 3), colour 1, cursor on
    // pixel 15,15 with the pen, grid on; tools: pen 1, fill 2, frame 3, mark 1.
    auto base = [](Design_Overlay* de) {
        mDE_setup_editor(de, nullptr, 2, 0, 0);
        // Written after the setup, so these values replace the palette's own swatches. The three
        // channels differ, so swapped channels would show: colour 4 is 40, 20, 251.
        for (s32 i = 0; i < 16; i++) {
            de->rgb[i][0] = static_cast<u8>(10 * i);
            de->rgb[i][1] = static_cast<u8>(5 * i);
            de->rgb[i][2] = static_cast<u8>(255 - i);
        }
        // Settings count from 0 and picture names from 1, so pen size 1 must show the picture of
        // pen2.
        de->pen_size = 1;
        de->paint_kind = 2;
        de->frame_kind = 3;
        de->mark_kind = 1;
        de->tool_row = 1;
        de->color = 4;
    };
    std::vector<std::string> swatches = {"des_win_color_before_model"};
    // Colour 0 has no swatch. Colour 1 sits at the window's own height, -20, and each next one 10
    // lower, so colour 15 is at -160.
    for (s32 i = 1; i < 16; i++) {
        swatches.push_back("mtx 10," + std::to_string(-20 - 10 * (i - 1)));
        swatches.push_back("prim " + std::to_string(10 * i) + "," + std::to_string(5 * i) + "," +
                           std::to_string(255 - i) + ",255");
        swatches.push_back("des_win_color_model");
    }
    // The matrix must return to the window's own place before the grid, or the grid would be drawn
    // at the last swatch.
    swatches.insert(swatches.end(), {"mtx 10,-20", "des_win_waku2_model", "des_win_grid_model", "des_win_grid2_model",
                                     "des_win_before"});
    // Positions in the trace include the window's (10, -20). The tab of the current mode has the
    // colour 40,235,160 and the others 90,70,40. Tabs are drawn in the order 1, 2, 4, 3, which the
    // expected lines have to follow.
    const DesignDrawCase cases[] = {
        {"frame, tabs of the main mode, canvas", base, "mtx 10,-20",
         {"mtx 10,-20", "des_win_before_model", "prim 40,235,160,180", "des_win_area1_model", "prim 90,70,40,180",
          "des_win_area2_model", "prim 90,70,40,180", "des_win_area4_model", "prim 90,70,40,180", "des_win_area3_model",
          "des_win_before_model_2", "des_win_waku_model", "point", "tlut palette", "timg canvas",
          "des_win_toubai_model", "des_win_main_model", "bilerp"},
         {}},
        {"the tab of the tool mode", [](Design_Overlay* de) { mDE_setup_editor(de, nullptr, 2, 0, 0); mDE_setup_action(de, mDE_MODE_TOOL); },
         "des_win_before_model",
         {"des_win_before_model", "prim 90,70,40,180", "des_win_area1_model", "prim 90,70,40,180",
          "des_win_area2_model", "prim 90,70,40,180", "des_win_area4_model", "prim 40,235,160,180",
          "des_win_area3_model"},
         {}},
        {"swatches 1-15 ten units apart, grid", base, "des_win_color_before_model", swatches, {}},
        {"grid off: its two lists go", [](Design_Overlay* de) { mDE_setup_editor(de, nullptr, 2, 0, 0); de->grid_on = 0; },
         "des_win_waku2_model", {"des_win_waku2_model", "des_win_before"},
         {"des_win_grid_model", "des_win_grid2_model"}},
        {"tool window of the main mode: the chosen tools", base, "des_win_before",
         {"des_win_before", "seg 8 des_tool_pen2_tex_rgb_ia8", "seg 9 des_tool_nuri3_tex_rgb_ia8",
          "seg 12 des_tool_waku4_tex_rgb_ia8", "seg 11 des_tool_mark2_tex_rgb_ia8", "des_tool_pen1T_model",
          "des_tool_nuriT_model", "des_tool_waku1T_model", "des_tool_mark1T_model", "des_tool_undoT_model"},
         {}},
        {"tool window of the tool mode, masked: every choice, face stamps",
         [](Design_Overlay* de) {
             mDE_setup_editor(de, nullptr, 2, 0, 1);
             // The tool mode lists each row from its first picture, so the chosen stamp 1 must not
             // show: segment 11 gets kao1, while the main mode puts the picture of the chosen
             // setting there.
             de->mark_kind = 1;
             mDE_setup_action(de, mDE_MODE_TOOL);
         },
         "des_win_before",
         {"des_win_before", "seg 8 des_tool_pen1_tex_rgb_ia8", "seg 9 des_tool_nuri1_tex_rgb_ia8",
          "seg 12 des_tool_waku1_tex_rgb_ia8", "seg 11 des_tool_kao1_tex", "des_tool_pen_all_model",
          "des_tool_nuri_all_model", "des_tool_waku_all_model", "des_tool_kao_all_model", "des_tool_undoT_model"},
         {}},
        {"palette number 3: one digit two units left", base, "prim 255,245,215,180",
         {"prim 255,245,215,180", "des_win_shikiri_model", "des_win_suuji_before", "des_win_suuji3_model",
          "des_win_suuji4_model", "mtx 8,-20", "seg 8 des_win_suuji3_tex_rgb_i4", "des_win_suuji2_model"},
         {"des_win_suuji1_model"}},
        {"palette number 10 in the palette mode: two digits",
         [](Design_Overlay* de) {
             // Index 9 is shown as 10, which needs both digit models at the window's own place. A
             // single digit uses just the second model, moved two units left, from 10 to 8.
             mDE_setup_editor(de, nullptr, 9, 0, 0);
             mDE_setup_action(de, mDE_MODE_PALLET);
         },
         "prim 215,30,30,255",
         {"prim 215,30,30,255", "des_win_shikiri_model", "des_win_suuji_before", "des_win_suuji3_model",
          "des_win_suuji4_model", "seg 8 des_win_suuji1_tex_rgb_i4", "des_win_suuji1_model",
          "seg 8 des_win_suuji0_tex_rgb_i4", "des_win_suuji2_model", "des_win_before"},
         {}},
        {"markers of the main mode", base, "des_win_suuji2_model",
         {"des_win_suuji2_model", "des_win_before", "mtx -102,-28", "prim 215,195,195,255",
          "des_win_marking_model", "mtx 120,3", "prim 205,185,185,255", "env 105,85,115,255",
          "des_win_marking2T_model"},
         {}},
        {"markers of the tool mode",
         [](Design_Overlay* de) {
             mDE_setup_editor(de, nullptr, 2, 0, 0);
             mDE_setup_action(de, mDE_MODE_TOOL);
             // Rows and columns of the tool window are 24 units apart. The main mode's marker for
             // row 1 stands at (-102, -28); two rows down and two columns right give (-54, -76).
             de->tool_col = 2;
             de->tool_row = 3;
         },
         "des_win_suuji2_model",
         {"des_win_suuji2_model", "des_win_before", "mtx -54,-76", "prim 185,50,50,255", "des_win_marking_model"},
         {}},
        {"palette mode: the palette cursor on a colour, no cursor picture",
         [](Design_Overlay* de) {
             mDE_setup_editor(de, nullptr, 2, 0, 0);
             mDE_setup_action(de, mDE_MODE_PALLET);
             // In this mode the marker follows the palette cursor: row 5 is at -7, ten below the 3
             // that the main mode gives for colour 4.
             de->palette_cursor = 5;
         },
         "prim 235,235,235,255",
         {"prim 235,235,235,255", "env 105,85,115,255", "des_win_marking2T_model", "mtx 120,-7",
          "prim 255,80,80,255", "env 30,30,30,255", "des_win_marking2T_model"},
         {"des_cursor_penT_model", "des_sen_waku_model"}},
        {"palette mode: the palette cursor on the number's row",
         [](Design_Overlay* de) {
             mDE_setup_editor(de, nullptr, 2, 0, 0);
             mDE_setup_action(de, mDE_MODE_PALLET);
             // Row 0 lies above the colours, at 51, and takes the marker model also used for the
             // tools.
             de->palette_cursor = 0;
         },
         "env 105,85,115,255",
         {"env 105,85,115,255", "des_win_marking2T_model", "mtx 120,51", "prim 185,50,50,255",
          "des_win_marking_model"},
         {}},
        {"the pen's picture at the cursor: pixel 15,15 plus (8, 13)", base, "des_win_marking2T_model",
         {"des_win_marking2T_model", "mtx 18,-7", "des_cursor_penT_model"}, {"des_sen_waku_model"}},
        {"the preview's four bars",
         [](Design_Overlay* de) {
             // Sizes are given in pixels of 5 units: 3 by 2 becomes 15 by 10, with bars 2 units
             // thick. The second bar lies 10 above the first and is 17 long, so it also covers the
             // corner over the fourth bar, which stands 15 to the right of the third.
             mDE_setup_editor(de, nullptr, 2, 0, 0);
             de->preview_on = 1;
             de->preview_x = 20;
             de->preview_y = -30;
             de->preview_w = 3;
             de->preview_h = 2;
         },
         "prim 90,90,90,255",
         {"prim 90,90,90,255", "mtx -52,19 scale 15,2", "des_sen_waku_model", "mtx -52,29 scale 17,2",
          "des_sen_waku_model", "mtx -52,19 scale 2,10", "des_sen_waku_model", "mtx -37,19 scale 2,10",
          "des_sen_waku_model", "mtx 18,-7", "des_cursor_penT_model"},
         {}},
        {"a rectangle spanned in quadrant 1: both corners turned a quarter",
         [](Design_Overlay* de) {
             mDE_setup_editor(de, nullptr, 2, 0, 0);
             de->cursor_kind = 2;
             de->shape_started = 1;
             de->start_scr_x = 50.0f;
             de->start_scr_y = -40.0f;
             // Quadrant 1 turns both corner pictures by 90 degrees. The start corner comes from
             // the start fields: 10 + 50 - 78 = -18 and -20 - 40 + 78 = 18.
             de->quadrant = 1;
         },
         "des_win_marking2T_model",
         {"des_win_marking2T_model", "mtx -18,18 turn 90", "des_cursor_waku1T_model", "mtx 6,-18 turn 90",
          "des_cursor_waku2T_model"},
         {"des_cursor_wakuT_model"}},
        {"a line started: its start mark, then the line cursor",
         [](Design_Overlay* de) {
             mDE_setup_editor(de, nullptr, 2, 0, 0);
             // A line uses one unturned picture at both ends. The one at the cursor is moved by
             // its own offset (-3, 10): 10 - 3 = 7 and -20 + 10 = -10.
             de->cursor_kind = mDE_CURSOR_LINE;
             de->shape_started = 1;
             de->start_scr_x = 50.0f;
             de->start_scr_y = -40.0f;
         },
         "des_win_marking2T_model",
         {"des_win_marking2T_model", "mtx -18,25", "des_cursor_wakuT_model", "mtx 7,-10", "des_cursor_wakuT_model"},
         {"des_cursor_waku2T_model"}},
    };
    menu_dl_trace::Names names = {DES_OBJECTS(DES_NAME)};
    for (const auto& c : cases) {
        Design_Overlay de{};
        c.setup(&de);
        // The canvas and palette addresses belong to this case's overlay. They are named after the
        // setup, which chooses the palette, and erased at the end so that a later object at the
        // same address does not inherit the name.
        names[de.texture] = "canvas";
        names[de.palette_p] = "palette";
        // Starts a fresh display list, so the trace holds the drawing of this case and the lines
        // that must be absent are not found from an earlier one.
        graph_setup_double_buffer(&graph_class);
        mDE_set_frame_dl(&graph_class, &de, 10.0f, -20.0f);
        // Each push in the drawing needs its pop. One left over would move whatever is drawn after
        // the window and use up the stack over time.
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what << ": the matrix stack back at its bottom";
        const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        EXPECT_EQ(menu_dl_trace::slice(trace, c.from, c.lines.size()), c.lines) << c.what;
        for (const auto& line : c.absent) {
            EXPECT_EQ(std::count(trace.begin(), trace.end(), line), 0) << c.what << ": " << line;
        }
        names.erase(de.texture);
        names.erase(de.palette_p);
    }
    // The open editor's own draw puts the window at its menu's place, with
    // the design's texture and palette on the canvas.
    Design_Overlay* de = open_editor(2);
    ASSERT_NE(de, nullptr);
    Menu_info* info = &ovl()->menu_info[mSM_OVL_DESIGN];
    // The draw is called directly with no frame in between, so the opening movement cannot change
    // this position before the trace is read.
    info->position[0] = 3.0f;
    info->position[1] = 7.0f;
    names[de->texture] = "canvas";
    names[de->palette_p] = "palette";
    graph_setup_double_buffer(&graph_class);
    mDE_design_ovl_draw(submenu(), play());
    const std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    using Lines = std::vector<std::string>;
    EXPECT_EQ(menu_dl_trace::slice(trace, "mtx 3,7", 2), (Lines{"mtx 3,7", "des_win_before_model"}));
    EXPECT_EQ(menu_dl_trace::slice(trace, "tlut palette", 2), (Lines{"tlut palette", "timg canvas"}));
}

// Each case changes a pixel and the palette, then answers the closing question. Saving must store
// both and report it in the selected slot; going on and quitting must leave the stored design as
// it was.
TEST_F(DesignProgram, EditEndAnswersDecideWhatIsStored) {
    struct Case {
        const char* what;
        s32 downs;
        bool stored, still_open;
    } cases[] = {{"save", 0, true, false}, {"go on", 1, false, true}, {"quit", 2, false, false}};
    for (const auto& c : cases) {
        // Opening again also resets the eight designs, so a design saved by one case does not
        // reach the next.
        Design_Overlay* de = open_editor(1);
        ASSERT_NE(de, nullptr) << c.what;
        // Pixel (0, 0) is the high nibble of byte 0, which is why the check shifts by 4. Design 1
        // starts with colour 1 there and with palette 3, so 9 and 12 can come from a save alone.
        mDE_set_pal_on_cursor(de, 0, 0, 9);
        // The pixel was set outside an editor frame, so the shown canvas is brought in line by
        // hand.
        std::memcpy(de->texture, de->work_texture, 512);
        de->palette_no = 12;
        // Cleared beforehand, so a 1 afterwards must come from this answer.
        submenu()->selected_list[0].slot = 0;
        answer(c.downs);
        EXPECT_EQ(design(1)->texture[0] >> 4, c.stored ? 9 : 1) << c.what;
        EXPECT_EQ(design(1)->palette, c.stored ? 12 : 3) << c.what;
        EXPECT_EQ(submenu()->selected_list[0].slot, c.stored ? 1 : 0) << c.what;
        // The overlay may be gone after the answer, so its state is read through the submenu again
        // and not through the pointer from before.
        const bool open = ovl() != nullptr && ovl()->design_ovl != nullptr &&
                          ovl()->menu_info[mSM_OVL_DESIGN].proc_status == mSM_OVL_PROC_PLAY;
        EXPECT_EQ(open, c.still_open) << c.what;
        if (c.still_open) {
            EXPECT_EQ(mDE_get_pal_on_cursor(ovl()->design_ovl, 0, 0), 9) << "the canvas is kept";
            // The editor is still open after going on. It has to be quit here, or the wait below
            // would not see it close and the next case could not open it anew.
            answer(2);
        }
        run_until_closed(200);
    }
}

}  // namespace
