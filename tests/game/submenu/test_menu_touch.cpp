// Touch in the menus on fake submenu, menu-info, tag and hand records: the
// input queue's timing, cursor walks that arrive, give up or get stuck, the
// cell table, inventory taps and drags (an item is never left hanging), the
// map, the notice board, the close icon's pulses, and the editors' swipes,
// wheel, fields and HUD keys.
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player_records/m_private_types.h"
#include "submenu/m_address_ovl.h"
#include "submenu/m_bank_ovl.h"
#include "submenu/m_calendar_ovl.h"
#include "submenu/m_design_canvas.h"
#include "submenu/m_diary_ovl.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_map_ovl.h"
#include "submenu/m_mscore_ovl.h"
#include "submenu/m_submenu.h"
#include "submenu/m_tag_ovl.h"
#include "submenu/m_timeIn_ovl.h"
#include "submenu/m_touch_pc.h"
#include "pc_main.h"
#include "pc_touch_hud.h"
#include "sdk/vi.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern s32 g_pc_window_w;
extern s32 g_pc_window_h;
extern s32 g_pc_ko_mode;
extern s32 mTG_pc_touch_table;
extern s32 mTG_pc_touch_col;
extern s32 mTG_pc_touch_row;

using namespace menu_touch;

namespace {

struct Pad {
    u16 buttons = 0;
    s8 sx = 0, sy = 0, cx = 0, cy = 0;
};

// A scene with one menu kind open and its records, all fake; the window is
// 640 x 480 so window fractions map straight onto the menus' space.
class MenuTouch : public ::testing::Test {
protected:
    void SetUp() override {
        play_.reset(new Game_play());
        ovl_.reset(new Submenu_Overlay());
        tag_.reset(new Tag_Overlay());
        hand_.reset(new Hand_Overlay());
        inv_.reset(new Inventory_Overlay());
        map_.reset(new Map_Overlay());
        std::memset(&priv_, 0, sizeof(priv_));
        for (Mail& m : priv_.mailbox) m.type = 0xFF;
        common_data.now_private = &priv_;
        kept_w_ = g_pc_window_w;
        kept_h_ = g_pc_window_h;
        g_pc_window_w = 640;
        g_pc_window_h = 480;
        kept_verbose_ = g_pc_verbose;
        g_pc_verbose = 1;
        pc_frame_counter = 1000;
        reset_menu();
        q_clear();
        walk_stop();
        mTG_pc_touch_table = -1;
        hand_->mail.type = 0xFF;
    }
    void TearDown() override {
        open(0);
        pc_touch_menu_frame(nullptr);
        q_clear();
        common_data.now_private = nullptr;
        g_pc_window_w = kept_w_;
        g_pc_window_h = kept_h_;
        g_pc_verbose = kept_verbose_;
    }
    Submenu* sub() { return &play_->submenu; }
    Menu_info* info(s32 kind) { return &ovl_->menu_info[kind]; }
    // Opens (kind > 0) or closes the fake menu.
    void open(s32 kind, s32 mode = 0) {
        Submenu* s = sub();
        s->overlay = kind > 0 ? ovl_.get() : nullptr;
        s->move_step = kind > 0 ? mSM_MOVE_PLAY : mSM_MOVE_WAIT;
        s->current_menu_kind = s->menu_kind = kind;
        if (kind <= 0) return;
        ovl_->tag_ovl = tag_.get();
        ovl_->hand_ovl = hand_.get();
        ovl_->inventory_ovl = kind == 1 ? inv_.get() : nullptr;
        ovl_->map_ovl = kind == 5 ? map_.get() : nullptr;
        info(kind)->menu_kind = kind;
        info(kind)->proc_status = mSM_OVL_PROC_PLAY;
        info(kind)->param1 = mode;
        inv_->page[0] = 1;
        pc_touch_menu_frame(play_.get());
    }
    void set_cursor(s32 table, s32 col, s32 row) {
        tag_->sel_tag = 0;
        tag_->tags[0].kind = 0;
        tag_->tags[0].table = table;
        tag_->tags[0].col = col;
        tag_->tags[0].row = row;
    }
    Pad read() {
        Pad p;
        pc_touch_menu_read(&p.buttons, &p.sx, &p.sy, &p.cx, &p.cy);
        return p;
    }
    // One game frame: the pad read, then the touch frame, then the tag
    // window honours a cursor request.
    Pad frame() {
        const Pad p = read();
        pc_touch_menu_frame(play_.get());
        if (mTG_pc_touch_table >= 0) set_cursor(mTG_pc_touch_table, mTG_pc_touch_col, mTG_pc_touch_row);
        pc_frame_counter++;
        return p;
    }
    void touch(s32 ev, s64 id, f32 x, f32 y) { pc_touch_menu_finger(ev, id, x / 640.0f, y / 480.0f); }
    void tap(f32 x, f32 y) {
        touch(0, 1, x, y);
        touch(2, 1, x, y);
    }

    std::unique_ptr<Game_play> play_;
    std::unique_ptr<Submenu_Overlay> ovl_;
    std::unique_ptr<Tag_Overlay> tag_;
    std::unique_ptr<Hand_Overlay> hand_;
    std::unique_ptr<Inventory_Overlay> inv_;
    std::unique_ptr<Map_Overlay> map_;
    Private_info priv_;
    s32 kept_w_ = 0, kept_h_ = 0, kept_verbose_ = 0;
};

// A cursor of a grid menu that moves one cell per stick push (on the push's
// first frame), as the game's menus do.
struct GridMenu {
    s32 col = 0, row = 0, cols = 8, rows = 8;
    s32 answer = 1;  // what the cursor function says
    bool frozen = false;
    bool was_pushed = false;
    void step(const Pad& p) {
        const bool pushed = p.sx != 0 || p.sy != 0 || (p.buttons & 0x000F) != 0;
        if (pushed && !was_pushed && !frozen) {
            if (p.sx > 0 || (p.buttons & 0x0002)) col = std::min(col + 1, cols - 1);
            if (p.sx < 0 || (p.buttons & 0x0001)) col = std::max(col - 1, 0);
            if (p.sy < 0 || (p.buttons & 0x0004)) row = std::min(row + 1, rows - 1);
            if (p.sy > 0 || (p.buttons & 0x0008)) row = std::max(row - 1, 0);
        }
        was_pushed = pushed;
    }
};
GridMenu* g_grid = nullptr;
s32 grid_cursor(Submenu*, s32* col, s32* row) {
    *col = g_grid->col;
    *row = g_grid->row;
    return g_grid->answer;
}

Pad queue_read() {
    Pad p;
    pc_touch_menus_read(&p.buttons, &p.sx, &p.sy, &p.cx, &p.cy);
    return p;
}

}  // namespace

TEST(MenuTouchQueue, EntriesPlayForTheirHoldFramesThenLeaveGapFrames) {
    q_clear();
    q_stick(0, -1);
    q_button(0x0100);
    std::vector<s32> ys, buttons;
    for (s32 i = 0; i < 11; i++) {
        const Pad p = queue_read();
        ys.push_back(p.sy);
        buttons.push_back(p.buttons);
        q_tick();
    }
    EXPECT_EQ(ys, (std::vector<s32>{60, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(buttons, (std::vector<s32>{0, 0, 0, 0, 0, 0x100, 0x100, 0, 0, 0, 0}));
    EXPECT_FALSE(q_busy());
    // A stick value of the queue replaces the pad's only while non-zero.
    Pad p;
    p.sx = 33;
    pc_touch_menus_read(&p.buttons, &p.sx, &p.sy, &p.cx, &p.cy);
    EXPECT_EQ(p.sx, 33);
}

TEST(MenuTouchQueue, AFullQueueDropsNewEntriesUntilSomeHavePlayed) {
    q_clear();
    for (s32 i = 0; i < 32; i++) q_add((u16)(i + 1), 0, 0, 0, 0, 2, 3);
    q_add(0x7777, 0, 0, 0, 0, 2, 3);
    EXPECT_EQ(q_count(), 32);
    for (s32 i = 0; i < 25; i++) q_tick();  // five entries played
    EXPECT_EQ(q_index(), 5);
    q_add(0x7777, 0, 0, 0, 0, 2, 3);
    EXPECT_EQ(q_index(), 0);
    EXPECT_EQ(q_count(), 28);
    EXPECT_EQ(queue_read().buttons, 6) << "the sixth entry plays next";
    // After a single played entry the room is made just the same.
    q_clear();
    for (s32 i = 0; i < 32; i++) q_add((u16)(i + 1), 0, 0, 0, 0, 2, 3);
    for (s32 i = 0; i < 5; i++) q_tick();
    q_add(0x7777, 0, 0, 0, 0, 2, 3);
    EXPECT_EQ(q_index(), 0);
    EXPECT_EQ(q_count(), 32);
    EXPECT_EQ(queue_read().buttons, 2);
    q_clear();
}

TEST(MenuTouchQueue, SharedGeometry) {
    EXPECT_EQ(swipe_steps(9, -40.0f, 14.0f), 2);
    EXPECT_EQ(swipe_steps(9, 5.0f, 14.0f), 1);
    EXPECT_EQ(swipe_steps(9, 500.0f, 14.0f), 9);
    const f32 xs[] = {0.0f, 10.0f}, ys[] = {0.0f, 0.0f};
    EXPECT_EQ(nearest(xs, ys, 2, 22.0f, 0.0f, 22.0f, 12.0f), 1);
    EXPECT_EQ(nearest(xs, ys, 2, 32.0f, 0.0f, 22.0f, 12.0f), 1) << "on the ellipse's edge";
    EXPECT_EQ(nearest(xs, ys, 2, 33.0f, 0.0f, 22.0f, 12.0f), -1);
    EXPECT_EQ(nearest(xs, ys, 2, 5.0f, 0.0f, 22.0f, 12.0f), 0) << "a tie goes to the first";
    EXPECT_EQ(nearest(xs, ys, 2, 0.0f, 12.5f, 22.0f, 12.0f), -1);
    EXPECT_TRUE(in_box(1.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f));
    EXPECT_FALSE(in_box(2.0f, 1.0f, 1.0f, 1.0f, 2.0f, 2.0f));
}

TEST_F(MenuTouch, WalksArriveGiveUpOrStopWhenTheCursorStays) {
    open(3);
    GridMenu grid;
    g_grid = &grid;
    auto run = [&](s32 frames) {
        s32 presses = 0;
        for (s32 i = 0; i < frames; i++) {
            const Pad p = queue_read();
            presses += (p.buttons & 0x0100) != 0;
            grid.step(p);
            pc_touch_menus_frame(sub());
            pc_frame_counter++;
        }
        return presses;
    };
    // Already there: A at once (two frames of it), and the walk ends.
    walk_to(grid_cursor, 0, 0, 0x0100);
    EXPECT_EQ(run(10), 2);
    EXPECT_FALSE(walk_active());
    // Three columns and two rows: columns first, one push per five frames.
    walk_to(grid_cursor, 3, 2, 0x0100);
    run(5 * 5 + 10);
    EXPECT_EQ(grid.col, 3);
    EXPECT_EQ(grid.row, 2);
    EXPECT_FALSE(walk_active());
    // D-pad steps.
    walk_to(grid_cursor, 1, 2, 0);
    walk_dpad();
    run(20);
    EXPECT_EQ(grid.col, 1);
    testing::internal::CaptureStdout();
    // Never ready: ends after 240 frames.
    grid.answer = 2;
    walk_to(grid_cursor, 5, 5, 0x0100);
    run(240);
    EXPECT_TRUE(walk_active());
    run(2);
    EXPECT_FALSE(walk_active());
    // A cursor that refuses to move: the seventh step that finds it unmoved
    // ends the walk, so seven pushes are made (the first step's and six more).
    grid.answer = 1;
    grid.frozen = true;
    walk_to(grid_cursor, 5, 1, 0);
    s32 pushes = 0;
    bool was = false;
    for (s32 i = 0; i < 200 && walk_active(); i++) {
        const Pad p = queue_read();
        const bool pushed = p.sx != 0 || p.sy != 0;
        pushes += pushed && !was;
        was = pushed;
        grid.step(p);
        pc_touch_menus_frame(sub());
        pc_frame_counter++;
    }
    EXPECT_FALSE(walk_active());
    EXPECT_EQ(pushes, 7);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[TOUCH] menu: the cursor did not get there\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[TOUCH] menu: the cursor stays at 1,2 (wanted 5,1)\n"), std::string::npos) << out;
}

TEST(MenuTouchCells, TheCellTableInOrder) {
    struct Case {
        s32 kind, mode;
        f32 X, Y;
        bool hit;
        Cell cell;
    };
    const Case cases[] = {
        {1, 0, 142 + 2 * 48 + 10, 236 + 48 + 10, true, {0, 2, 1}},
        {1, 0, 141, 240, false, {}},
        {1, 0, 142 + 5 * 48 - 1, 236 + 3 * 48 - 1, true, {0, 4, 2}},
        {1, 0, 406 + 48 + 1, 140 + 4 * 48 + 1, true, {1, 1, 4}},
        {1, 0, 210 + 55, 150 - 69, true, {3, 0, 0}},
        {1, 0, 352, 204, true, {2, 0, 0}},
        {14, 0, 226 + 3 * 48 + 1, 148 + 23, true, {6, 3, 0}},
        {14, 0, 150, 240, true, {0, 0, 0}},
        {17, 0, 368, 98, true, {11, 0, 0}},
        {17, 0, 516, 140 + 7 * 30 + 14, true, {10, 0, 7}},
        {17, 0, 516, 140 + 7 * 30 + 16, false, {}},
        {17, 0, 264 + 3 * 48, 140, true, {9, 3, 0}},
        {17, 0, 96, 140 + 4 * 48, true, {1, 0, 4}},
        {20, 0, 2 * (160 - 66), 2 * (120 - 69), true, {14, 0, 0}},
        {20, 0, 2 * (160 + 76), 2 * (120 - 71 + 16 * 8), true, {15, 0, 8}},
        {21, 0, 2 * 222, 2 * (54 + 20 * 6), true, {16, 1, 6}},
        {21, 0, 2 * 221, 2 * 54, true, {16, 0, 0}},
        {23, 1, 2 * (160 + 46), 2 * (120 - 69), true, {17, 1, 0}},
        {23, 0, 2 * (160 + 60), 2 * (120 - 69), false, {}},
        {23, 1, 2 * (160 + 60), 2 * (120 - 69), true, {17, 1, 0}},
        {24, 0, 2 * (160 - 61), 2 * (120 - 59), true, {22, 0, 0}},
        {24, 0, 2 * (160 - 16), 2 * (120 - 58), true, {18, 0, 0}},
        {24, 0, 2 * (160 + 86), 2 * (120 - 52 + 14.5f * 7), true, {21, 0, 7}},
        {24, 0, 2 * (160 - 104), 2 * (120 - 59), true, {20, 0, 0}},
        {11, 0, 224, 138, true, {5, 0, 0}},
        {11, 0, 406 + 48, 140, true, {1, 1, 0}},
        {5, 0, 200, 200, false, {}},
    };
    for (const Case& c : cases) {
        Cell got{-1, -1, -1};
        const bool hit = cell_at(c.kind, c.mode, c.X, c.Y, &got);
        EXPECT_EQ(hit, c.hit) << "kind " << c.kind << " at " << c.X << "," << c.Y;
        if (hit && c.hit) {
            EXPECT_EQ(got.table, c.cell.table) << "kind " << c.kind << " at " << c.X << "," << c.Y;
            EXPECT_EQ(got.col, c.cell.col) << "kind " << c.kind << " at " << c.X << "," << c.Y;
            EXPECT_EQ(got.row, c.cell.row) << "kind " << c.kind << " at " << c.X << "," << c.Y;
        }
    }
    EXPECT_EQ(tab_at(530 + 30, 166 + 74 * 2 + 31), 2);
    EXPECT_EQ(tab_at(530 + 31, 166), -1);
    EXPECT_EQ(tab_at(530, 166 + 32), -1);
}

TEST_F(MenuTouch, APocketTapWalksTheCursorAndPressesAOnceTheHandIsIdle) {
    open(1);
    set_cursor(0, 0, 0);
    hand_->move_state = mHD_MOVE_RUN;
    testing::internal::CaptureStdout();
    tap(142 + 2 * 48 + 10, 236 + 48 + 10);
    EXPECT_EQ(phase(), 1);
    s32 a_frames = 0;
    for (s32 i = 0; i < 3; i++) a_frames += (frame().buttons & 0x0100) != 0;
    EXPECT_EQ(a_frames, 0) << "the hand still moves";
    EXPECT_EQ(tag_->tags[0].col, 2);
    EXPECT_EQ(tag_->tags[0].row, 1);
    hand_->move_state = mHD_MOVE_STOP;
    for (s32 i = 0; i < 8; i++) a_frames += (frame().buttons & 0x0100) != 0;
    // A press lasts the reads of three frames from the one it is made in;
    // made in the frame step, after that frame's read, the next two see it.
    EXPECT_EQ(a_frames, 2);
    EXPECT_EQ(phase(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[TOUCH] pockets: A at table 0 2,1\n"), std::string::npos);
    // In a mode other than 0 and 13 the letters are out of reach from the pockets.
    open(1, 5);
    set_cursor(0, 0, 0);
    tap(406 + 10, 140 + 10);
    EXPECT_EQ(phase(), 0);
}

TEST_F(MenuTouch, ADraggedItemIsPutDownOrGoesBackNeverLeftInTheHand) {
    open(1);
    set_cursor(0, 0, 0);
    priv_.pockets[0] = 0x2100;
    auto drag_from_first = [&]() {
        touch(0, 4, 150, 244);
        touch(1, 4, 170, 244);
        ASSERT_EQ(phase(), 2);
    };
    auto grab = [&]() {
        s32 l = 0;
        for (s32 i = 0; i < 3; i++) {
            const Pad p = frame();
            l += (p.buttons & 0x0040) != 0;
            if (l > 0) hand_->item = 0x2100;  // the game's hand takes it
        }
        return l;
    };
    // Carried to another pocket: A there.
    drag_from_first();
    EXPECT_GT(grab(), 0);
    frame();
    EXPECT_EQ(phase(), 3);
    touch(1, 4, 142 + 3 * 48 + 5, 236 + 5);
    frame();
    EXPECT_EQ(tag_->tags[0].col, 3) << "the item follows the finger";
    touch(2, 4, 142 + 3 * 48 + 5, 236 + 5);
    EXPECT_EQ(phase(), 4);
    s32 a = 0;
    for (s32 i = 0; i < 6; i++) {
        a += (frame().buttons & 0x0100) != 0;
        if (a > 0) hand_->item = 0;
    }
    EXPECT_EQ(a, 2);
    // Put where it cannot go: the hand still holds it once the A has played
    // and the hand rests, so B sends it back to its pocket.
    set_cursor(0, 0, 0);
    drag_from_first();
    grab();
    frame();
    touch(2, 4, 142 + 2 * 48 + 5, 236 + 5);
    ASSERT_EQ(phase(), 4);
    a = 0;
    s32 back = 0;
    for (s32 i = 0; i < 12; i++) {
        const Pad p = frame();
        a += (p.buttons & 0x0100) != 0;
        back += (p.buttons & 0x0200) != 0;
    }
    EXPECT_EQ(a, 2);
    EXPECT_EQ(back, 2);
    EXPECT_EQ(phase(), 0);
    hand_->item = 0;
    // Released beside the tables: B sends it back.
    set_cursor(0, 0, 0);
    drag_from_first();
    grab();
    frame();
    touch(2, 4, 600, 20);
    s32 b = 0;
    for (s32 i = 0; i < 4; i++) b += (frame().buttons & 0x0200) != 0;
    EXPECT_EQ(b, 3);
    hand_->item = 0;
    // Lifted the moment L went in, before the hand showed the item: once
    // it does, B sends it back.
    set_cursor(0, 0, 0);
    drag_from_first();
    frame();
    ASSERT_NE(frame().buttons & 0x0040, 0);
    touch(2, 4, 600, 20);
    hand_->item = 0x2100;
    b = 0;
    for (s32 i = 0; i < 8; i++) b += (frame().buttons & 0x0200) != 0;
    EXPECT_EQ(b, 2);
    EXPECT_EQ(phase(), 0);
}

TEST_F(MenuTouch, AGrabThatNeverReachesItsCellGivesUp) {
    open(1);
    set_cursor(0, 0, 0);
    priv_.pockets[4] = 0x2100;
    touch(0, 4, 142 + 4 * 48 + 5, 244);
    touch(1, 4, 142 + 4 * 48 + 30, 244);
    ASSERT_EQ(phase(), 2);
    testing::internal::CaptureStdout();
    for (s32 i = 0; i < 92; i++) {
        read();
        pc_touch_menu_frame(play_.get());  // the tag window never follows
        pc_frame_counter++;
    }
    EXPECT_EQ(phase(), 0);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[TOUCH] pockets: gave up (phase 2)\n"), std::string::npos);
}

TEST_F(MenuTouch, TheMapCursorFollowsATapAndATapBesideTheMapCloses) {
    open(5);
    map_->cursor_col = 2;
    map_->cursor_row = 3;
    tap(343.4f + 44 * 2, 148.6f + 44 * 3);
    frame();
    EXPECT_EQ(info(5)->proc_status, mSM_OVL_PROC_PLAY) << "its own cell: nothing";
    tap(343.4f + 44 * 4 + 21, 148.6f + 44 * 0 - 21);
    frame();
    EXPECT_EQ(map_->cursor_col, 4);
    EXPECT_EQ(map_->cursor_row, 0);
    EXPECT_FLOAT_EQ(map_->cursor_target[0], 88.0f);
    EXPECT_FLOAT_EQ(map_->cursor_target[1], 0.0f);
    EXPECT_EQ(info(5)->proc_status, mSM_OVL_PROC_WAIT);
    info(5)->proc_status = mSM_OVL_PROC_PLAY;
    tap(100, 100);
    s32 b = 0;
    for (s32 i = 0; i < 5; i++) b += (frame().buttons & 0x0200) != 0;
    EXPECT_EQ(b, 2);
}

TEST_F(MenuTouch, TheCloseIconPulsesBUntilTheMenuCloses) {
    open(5);
    pc_touch_menu_frame(play_.get());
    pc_touch_menu_close();
    const s32 end = (s32)pc_frame_counter + 40;
    pc_frame_counter++;  // the tap came at the end of a frame
    std::vector<s32> left;
    for (s32 i = 0; i < 45; i++) {
        if (frame().buttons & 0x0200) left.push_back(end - ((s32)pc_frame_counter - 1));
    }
    EXPECT_EQ(left, (std::vector<s32>{34, 33, 32, 26, 25, 24, 18, 17, 16, 10, 9, 8, 2, 1}));
    pc_touch_menu_close();
    for (s32 i = 0; i < 5; i++) frame();
    open(0);
    s32 b = 0;
    for (s32 i = 0; i < 40; i++) b += (frame().buttons & 0x0200) != 0;
    EXPECT_EQ(b, 0) << "no pulses once the map has closed";
}

TEST_F(MenuTouch, NoticeBoardSwipesTurnPagesAndShortOnesAreTaps) {
    open(6);
    auto gesture = [&](f32 sx, f32 sy, f32 ex, f32 ey) {
        touch(0, 2, sx, sy);
        touch(2, 2, ex, ey);
        return frame();
    };
    EXPECT_EQ(gesture(300, 200, 259, 200).sx, 60) << "41 to the left: the next page";
    const Pad short_swipe = gesture(300, 200, 261, 200);
    EXPECT_EQ(short_swipe.sx, -60) << "39 is a tap in the left half";
    for (s32 i = 0; i < 8; i++) frame();
    EXPECT_EQ(gesture(450, 350, 450, 350).buttons & 0x0100, 0x0100);
}

TEST_F(MenuTouch, EditorSwipesWheelAndFields) {
    open(mSM_OVL_BANK);
    Bank_Overlay bank{};
    ovl_->bank_ovl = &bank;
    struct SwipeCase {
        f32 dy;
        s32 steps;
    };
    for (const SwipeCase& c : {SwipeCase{-40.0f, 2}, SwipeCase{-200.0f, 9}, SwipeCase{30.0f, 2}}) {
        q_clear();
        touch(0, 3, 300, 300);
        touch(1, 3, 300, 300 + 2 * c.dy);
        touch(2, 3, 300, 300 + 2 * c.dy);
        EXPECT_EQ(q_count(), c.steps) << c.dy;
        EXPECT_EQ(queue_read().sy, c.dy < 0 ? 60 : -60) << c.dy;
    }
    q_clear();
    ovl_->bank_ovl = nullptr;
    // The text editor's wheel.
    open(mSM_OVL_EDITOR);
    Edit_Overlay* fake_editor = reinterpret_cast<Edit_Overlay*>(&bank);
    ovl_->editor_ovl = fake_editor;
    const s32 kept_ko = g_pc_ko_mode;
    g_pc_ko_mode = 0;
    tap(2 * 86 + 10, 2 * 166);
    EXPECT_EQ(q_count(), 0) << "5 units from the centre";
    tap(2 * 86, 2 * (166 - 30));
    ASSERT_EQ(q_count(), 2);
    Pad p = queue_read();
    EXPECT_EQ(p.sy, 60);
    EXPECT_EQ(p.sx, 0);
    EXPECT_EQ(p.buttons, 0);
    for (s32 i = 0; i < 4; i++) q_tick();
    p = queue_read();
    EXPECT_EQ(p.buttons, 0x0100);
    EXPECT_EQ(p.sy, 60);
    g_pc_ko_mode = kept_ko;
    q_clear();
    ovl_->editor_ovl = nullptr;
    // The time input: the last field is the OK field and gets A.
    open(mSM_OVL_TIMEIN);
    TimeIn_Overlay time{};
    ovl_->timeIn_ovl = &time;
    tap(2 * (191.75f + 23.0f), 2 * 151.0f);
    EXPECT_FALSE(walk_active()) << "23 units right is outside the field";
    tap(2 * 191.75f, 2 * 151.0f);
    EXPECT_TRUE(walk_active());
    s32 a = 0;
    for (s32 i = 0; i < 60 && (walk_active() || q_busy()); i++) {
        const Pad q = frame();
        a += (q.buttons & 0x0100) != 0;
        if (q.sx > 0 && time.sel < 5) time.sel++;
    }
    EXPECT_EQ(time.sel, 5);
    EXPECT_EQ(a, 2);
    ovl_->timeIn_ovl = nullptr;
}

TEST_F(MenuTouch, EditorHudIconsAndKeys) {
    g_pc_window_w = 1280;
    g_pc_window_h = 720;
    const s32 kept_ko = g_pc_ko_mode;
    g_pc_ko_mode = 0;
    open(mSM_OVL_EDITOR);
    PCTouchHudIcon icons[16];
    const s32 n = pc_touch_menus_hud(sub(), icons, 0, 16);
    ASSERT_EQ(n, 9) << "done while it plays, then eight keys";
    EXPECT_EQ(icons[0].kind, 19);
    EXPECT_FLOAT_EQ(icons[0].x, (1280.0f - 0.08f * 720.0f) / 1280.0f);
    EXPECT_STREQ(icons[1].label, "abc");
    EXPECT_EQ(icons[4].glyph, 6);
    // H 720: seven keys in the first column, the eighth one column further left.
    const f32 m = 720.0f;
    EXPECT_FLOAT_EQ(icons[7].x * 1280.0f, 1280.0f - 0.08f * m);
    EXPECT_NEAR(icons[7].y * 720.0f, 0.13f * m + 0.085f * m + 6 * 0.115f * m, 1e-3);
    EXPECT_FLOAT_EQ(icons[8].x * 1280.0f, 1280.0f - 0.2f * m);
    EXPECT_NEAR(icons[8].y * 720.0f, 0.13f * m + 0.085f * m, 1e-3);
    EXPECT_EQ(pc_touch_menus_hud(sub(), icons, 0, 3), 3) << "keys beyond the capacity are dropped";
    // A key press and the close icon of the bank.
    pc_touch_menu_frame(play_.get());
    EXPECT_EQ(pc_touch_menus_icon(20, 12), 1);
    EXPECT_EQ(queue_read().buttons, 0x0800);
    q_clear();
    open(mSM_OVL_BANK);
    pc_touch_menu_frame(play_.get());
    EXPECT_EQ(pc_touch_menus_hud(sub(), icons, 0, 16), 4);
    EXPECT_EQ(icons[0].kind, 6);
    EXPECT_EQ(icons[1].kind, 19);
    EXPECT_FLOAT_EQ(icons[1].x * 1280.0f, 1280.0f - 0.2f * m);
    pc_touch_menu_close();
    EXPECT_EQ(queue_read().buttons, 0x0200);
    q_clear();
    open(0);
    pc_touch_menu_frame(play_.get());
    EXPECT_EQ(pc_touch_menus_icon(20, 12), 0) << "no menu of the family is open";
    g_pc_ko_mode = kept_ko;
}

TEST_F(MenuTouch, WhichMenusTakeTheTouch) {
    struct Case {
        s32 kind, mode;
        bool menu, menus;
    };
    const Case cases[] = {
        {1, 0, true, false}, {1, 14, false, false}, {5, 0, true, false}, {12, 0, true, true},
        {12, 1, true, true}, {10, 0, true, true},   {19, 0, false, false}, {26, 0, false, false},
    };
    for (const Case& c : cases) {
        open(c.kind, c.mode);
        EXPECT_EQ(pc_touch_menu_owns(play_.get()), c.menu) << c.kind << " mode " << c.mode;
        EXPECT_EQ(pc_touch_menus_owns(sub()), c.menus) << c.kind;
    }
    open(0);
    EXPECT_FALSE(pc_touch_menu_owns(play_.get()));
    EXPECT_FALSE(pc_touch_menu_owns(nullptr));
}

TEST_F(MenuTouch, DesignStrokesHoldAAndPaintBetweenFramesAndThePickTapsB) {
    open(mSM_OVL_DESIGN);
    std::unique_ptr<Design_Overlay> de(new Design_Overlay());
    de->color = 3;
    ovl_->design_ovl = de.get();
    // Pixel (px, py) of the canvas in the 640 x 480 space.
    auto at = [](s32 px, s32 py, f32* x, f32* y) {
        *x = 2.0f * (79.0f + 5.0f * (f32)px + 2.0f);
        *y = 2.0f * (40.0f + 5.0f * (f32)py + 2.0f);
    };
    f32 x, y;
    at(4, 4, &x, &y);
    touch(0, 5, x, y);
    EXPECT_EQ(de->cursor_x, 4);
    EXPECT_EQ(queue_read().buttons & 0x0100, 0x0100) << "A is held from the first pixel";
    at(10, 4, &x, &y);
    touch(1, 5, x, y);
    frame();
    EXPECT_EQ(de->cursor_x, 10);
    EXPECT_EQ(de->cursor_y, 4);
    at(10, 9, &x, &y);
    touch(1, 5, x, y);
    frame();
    EXPECT_EQ(de->cursor_y, 9);
    touch(2, 5, x, y);
    EXPECT_EQ(queue_read().buttons & 0x0100, 0) << "lifting releases A";
    // The eyedropper: a canvas tap presses B once and turns the toggle off.
    EXPECT_EQ(pc_touch_menus_icon(20, 15), 1);
    PCTouchHudIcon icons[8];
    ASSERT_EQ(pc_touch_menus_hud(sub(), icons, 0, 8), 4);
    EXPECT_STREQ(icons[3].label, "[Pick]");
    at(20, 20, &x, &y);
    tap(x, y);
    EXPECT_EQ(queue_read().buttons, 0x0200);
    ASSERT_EQ(pc_touch_menus_hud(sub(), icons, 0, 8), 4);
    EXPECT_STREQ(icons[3].label, "Pick");
    q_clear();
    // A colour of the palette column.
    tap(2.0f * (160.0f + 100.0f), 2.0f * (120.0f - (68.0f - 10.0f * 5.0f - 1.0f)));
    EXPECT_EQ(de->color, 5);
    ovl_->design_ovl = nullptr;
}

TEST_F(MenuTouch, ACalendarDayTapOpensTheDayAndWalksThereOrSaysItDidNot) {
    open(mSM_OVL_CALENDAR);
    std::unique_ptr<Calendar_Overlay> cd(new Calendar_Overlay());
    ovl_->calendar_ovl = cd.get();
    cd->page_shown = 2;
    for (s32 c = 3; c < 33; c++) cd->pages[2].cells[c] = (u8)(c - 2);
    testing::internal::CaptureStdout();
    tap(2.0f * (48 + 32 * 1 + 5), 2.0f * (57 + 20 * 0 + 5));  // cell 1: no day
    EXPECT_EQ(q_count(), 0);
    tap(2.0f * (48 + 32 * 5 + 5), 2.0f * (57 + 20 * 2 + 5));  // cell 19: day 17
    EXPECT_EQ(queue_read().buttons, 0x0100);
    EXPECT_TRUE(walk_active());
    // The day choice never opens: once A has played the walk gives up.
    for (s32 i = 0; i < 12 && walk_active(); i++) frame();
    EXPECT_FALSE(walk_active());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[TOUCH] calendar: day 17\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[TOUCH] menu: the cursor did not get there\n"), std::string::npos) << out;
    ovl_->calendar_ovl = nullptr;
}

TEST_F(MenuTouch, ScoreNotesAndAddressRowsFromTheirPlaces) {
    open(mSM_OVL_MSCORE);
    std::unique_ptr<Mscore_Overlay> ms(new Mscore_Overlay());
    ovl_->mscore_ovl = ms.get();
    testing::internal::CaptureStdout();
    tap(2.0f * (89 + 21 * 2 + 10), 2.0f * 120);   // lower row, third note
    tap(2.0f * (69 + 21 * 8), 2.0f * 80);         // past the upper row's eighth
    tap(2.0f * 250, 2.0f * 170);                  // the end button
    EXPECT_TRUE(walk_active());
    info(mSM_OVL_MSCORE)->proc_status = mSM_OVL_PROC_OBEY;  // the clear question
    ms->answer = 1;
    q_clear();
    tap(2.0f * 150, 2.0f * 150);
    EXPECT_EQ(q_count(), 2) << "up to the first answer, then A";
    EXPECT_EQ(queue_read().sy, 60);
    q_clear();
    ovl_->mscore_ovl = nullptr;
    // The address book's list page: 5 entries, the window at its rest.
    open(mSM_OVL_ADDRESS);
    std::unique_ptr<Address_Overlay> ad(new Address_Overlay());
    ovl_->address_ovl = ad.get();
    ad->state = mAD_STATE_SELECT;
    ad->page = 1;
    ad->entries[1] = 5;
    const f32 top = 134.0f + 3.0f * 4.0f / 7.0f;
    tap(2.0f * 150, 2.0f * (top + 12 * 3 + 1));
    tap(2.0f * 150, 2.0f * (top + 12 * 5 + 1));  // past the end
    tap(2.0f * 120, 2.0f * (top + 1));           // left of the list
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("[TOUCH] tune: note 10\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("[TOUCH] tune: note 8\n"), std::string::npos) << out;
    EXPECT_NE(out.find("[TOUCH] address: 3 of page 1\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("[TOUCH] address: 4"), std::string::npos) << out;
    EXPECT_EQ(out.find("[TOUCH] address: 0"), std::string::npos) << out;
    ovl_->address_ovl = nullptr;
    q_clear();
}

TEST_F(MenuTouch, WarningAnswersAndTheCardWarningsHalves) {
    open(mSM_OVL_WARNING);
    auto buttons_over = [&](s32 frames) {
        std::vector<u16> out;
        for (s32 i = 0; i < frames; i++) out.push_back(frame().buttons & 0x0300);
        return out;
    };
    tap(40, 200);  // outside the window: ignored
    EXPECT_EQ(buttons_over(3), (std::vector<u16>{0, 0, 0}));
    tap(400, 200);  // the right half: B
    EXPECT_EQ(buttons_over(4), (std::vector<u16>{0x200, 0x200, 0x200, 0}));
    tap(200, 200);  // the left half: the stick left, A ten frames later
    const Pad first = frame();
    EXPECT_EQ(first.sx, -60);
    std::vector<u16> a = buttons_over(12);
    EXPECT_EQ(a, (std::vector<u16>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0x100, 0x100, 0x100}));
    info(mSM_OVL_WARNING)->param1 = 2;
    tap(10, 10);  // a warning that only says something: A anywhere
    EXPECT_EQ(frame().buttons & 0x0100, 0x0100);
    // The card warning's halves, with its log line.
    open(mSM_OVL_CPWARNING);
    Bank_Overlay stand_in{};
    ovl_->cpwarning_ovl = reinterpret_cast<Cpwarning_Overlay*>(&stand_in);
    testing::internal::CaptureStdout();
    tap(2 * 100, 2 * 120);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "[TOUCH] diary question: yes\n");
    ASSERT_EQ(q_count(), 2);
    EXPECT_EQ(queue_read().sx, -60);
    q_clear();
    ovl_->cpwarning_ovl = nullptr;
}

TEST_F(MenuTouch, ActionListRowsCatalogArrowsAndTheNoticeBoardsTapAreas) {
    open(1);
    set_cursor(0, 0, 0);
    // An open action list: tag level 1 with its rows under the tap.
    tag_->sel_tag = 1;
    tag_->tags[1].kind = mTG_KIND_FIELD_DEFAULT;
    tag_->tags[1].open_rate = 1.0f;
    f32 x0, y0, h;
    s32 n;
    ASSERT_TRUE(mTG_PC_select_geometry(sub(), info(1), &x0, &y0, &h, &n));
    ASSERT_GT(n, 1);
    extern s32 mTG_pc_touch_sel_row;
    mTG_pc_touch_sel_row = -1;
    tap(2 * (x0 + 10), 2 * (y0 + h * 1 + 1));
    EXPECT_EQ(mTG_pc_touch_sel_row, 1);
    tap(2 * (x0 + 10), 2 * (y0 + h * (f32)n + 1));  // below the last row: back
    s32 b = 0;
    for (s32 i = 0; i < 4; i++) b += (frame().buttons & 0x0200) != 0;
    EXPECT_EQ(b, 3);
    tag_->sel_tag = 0;
    // The catalog's page arrows push the sub-stick.
    open(mSM_OVL_CATALOG);
    info(mSM_OVL_CATALOG)->position[0] = 10.0f;
    tap(2 * (152 + 10 + 13), 2 * 41);
    EXPECT_EQ(frame().cy, 60);
    for (s32 i = 0; i < 4; i++) frame();
    tap(2 * (152 + 10), 2 * (187 - 11));
    EXPECT_EQ(frame().cy, -60);
    for (s32 i = 0; i < 4; i++) frame();
    tap(2 * (152 + 10 + 15), 2 * 41);
    EXPECT_EQ(frame().cy, 0);
    // The notice board's up and down areas.
    open(6);
    tap(100, 400);
    EXPECT_EQ(frame().sy, 60);
    for (s32 i = 0; i < 8; i++) frame();
    tap(300, 400);
    EXPECT_EQ(frame().sy, -60);
}

TEST_F(MenuTouch, DesignToolsAndTheDiarysWriteButton) {
    open(mSM_OVL_DESIGN);
    std::unique_ptr<Design_Overlay> de(new Design_Overlay());
    ovl_->design_ovl = de.get();
    de->tool = 1;  // the paint tool acts once per tap
    tap(2 * (79 + 5 * 7 + 2), 2 * (40 + 5 * 3 + 2));
    EXPECT_EQ(de->cursor_x, 7);
    EXPECT_EQ(queue_read().buttons, 0x0100);
    q_clear();
    // The tool column: the current row presses right, another walks there.
    de->tool_row = 1;
    tap(2 * (160 - 110), 2 * (120 - (29 - 24 * 1 - 1)));
    EXPECT_EQ(queue_read().buttons, 0x0002);
    q_clear();
    tap(2 * (160 - 110), 2 * (120 - (29 - 24 * 3 - 1)));
    EXPECT_TRUE(walk_active());
    for (s32 i = 0; i < 30 && walk_active(); i++) {
        const Pad p = frame();
        if ((p.buttons & 0x0004) && de->tool_row < 4) de->tool_row++;
    }
    EXPECT_EQ(de->tool_row, 3);
    ovl_->design_ovl = nullptr;
    // The diary's write button, only while the diary is idle in mode 0.
    open(mSM_OVL_DIARY);
    std::unique_ptr<Diary_Overlay> diary(new Diary_Overlay());
    ovl_->diary_ovl = diary.get();
    diary->play_state = 1;
    tap(2 * 200, 2 * 200);
    EXPECT_EQ(q_count(), 0);
    diary->play_state = 0;
    info(mSM_OVL_DIARY)->param1 = 1;
    tap(2 * 200, 2 * 200);
    EXPECT_EQ(q_count(), 0);
    info(mSM_OVL_DIARY)->param1 = 0;
    tap(2 * 200, 2 * 200);
    EXPECT_EQ(queue_read().buttons, 0x0100);
    q_clear();
    ovl_->diary_ovl = nullptr;
}
