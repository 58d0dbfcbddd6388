// The debug map select: the pass-through start, list navigation and its
// key repeat, the set-up panel's rows, the name conversion, the colours of
// the command stream, the two editors no row enters, and the stored texts
// against Python's shift_jis codec.
#include "fake_hub.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "services/m_debug.h"
#include "scenes/m_select.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Fixture for the map select. The scene object is raw zeroed memory, so its lifetime runs by hand:
// construct() calls game_ct, frame() feeds pad 0 and runs one exec, and constructed_ tells
// TearDown whether game_dt is still due before the memory is freed.
class Select : public ::testing::Test {
protected:
    void SetUp() override {
        new_Debug_mode();
        common_data_init();
        // Minus one means no start is requested, so the scene stays on the list. The scene writes
        // the same value back once it has used a start code.
        common_data.start_kind = -1;
        common_data.now_private = &Save_Get(private_info)[0];
        // Exactly six bytes are copied, without a terminator. The third, 0x90, converts to the
        // same data value as a space, which the restore test relies on.
        std::memcpy(Save_Get(private_info)[0].personal_id.player_name, "Ab\x90 z!", 6);
        // The fields run second, minute, hour, day, weekday, month, year, so this is 14:30:05 on
        // 20 May 2004.
        common_data.time.now_time = {5, 30, 14, 20, 3, 5, 2004};
        sel_ = static_cast<Game_select*>(std::calloc(1, sizeof(Game_select)));
    }
    void TearDown() override {
        if (constructed_) game_dt(&sel_->game);
        std::free(sel_);
        common_data_init();
    }
    void construct(u16 course = 0, u16 top = 0) {
        // The remembered place has to be in the common data before game_ct, because select_init
        // opens the list there.
        common_data.select_last_course_no = course;
        common_data.select_last_top_no = top;
        game_ct(&sel_->game, select_init, &graph_class, GAME_DLF_SELECT);
        constructed_ = true;
    }
    // One frame with these buttons held (pressed: those not held last frame)
    // and this stick.
    void frame(u16 held, s8 stick_y = 0) {
        graph_setup_double_buffer(&graph_class);
        Pad_input& pad = sel_->game.pads[0];
        // The old state is kept before the new one is written, since a press is worked out from
        // the two. A button held over two calls is pressed only in the first, so a test that wants
        // a second press puts frame(0) between.
        pad.last = pad.now;
        pad.now.button = held;
        pad.now.stick_y = stick_y;
        pad.pressed.button = held & ~pad.last.button;
        sel_->game.exec(&sel_->game);
    }
    // The colour words written into the opaque list this frame.
    std::vector<u32> colours() const {
        std::vector<u32> out;
        const THA& tha = graph_class.polygon_opaque_thaga.tha;
        for (const Gfx* g = reinterpret_cast<const Gfx*>(tha.start); g < reinterpret_cast<const Gfx*>(tha.head); g++) {
            // The top byte of w0 is the command code. Commands with 0xFA carry their colour in w1,
            // and the others are skipped.
            if ((g->w0 >> 24) == 0xFA) out.push_back(static_cast<u32>(g->w1));
        }
        return out;
    }
    static bool has(const std::vector<u32>& v, u32 c) { return std::find(v.begin(), v.end(), c) != v.end(); }

    FakeHub hub_;
    Game_select* sel_ = nullptr;
    bool constructed_ = false;
};

}  // namespace

// A start kind inside the table leaves the list in the very first frame: doing drops to 0, the
// next scene is set and the code is consumed. A kind outside it is consumed too, but the scene
// goes on running.
TEST_F(Select, StartKindStartsTheCourseAtOnceAndDrawsTheWaitScreen) {
    EXPECT_EQ(game_select_class_size, sizeof(Game_select));
    common_data.start_kind = 15;
    construct();
    EXPECT_EQ(sel_->option_cursor, 10);
    EXPECT_EQ(sel_->view.flags, 10);
    EXPECT_EQ(Save_Get(private_info)[0].loan, 1000u);
    frame(0);
    EXPECT_EQ(sel_->game.doing, 0);
    EXPECT_EQ(sel_->game.next_game_init, reload_data_init);
    EXPECT_EQ(Save_Get(scene_no), 15);
    EXPECT_EQ(common_data.start_kind, -1);
    // The clock's second count is rebuilt from the set time: 50400 + 1800 + 5 = 52205.
    EXPECT_EQ(common_data.time.now_sec, 14 * 3600 + 30 * 60 + 5);
    const std::vector<u32> c = colours();
    EXPECT_TRUE(has(c, 0xFFFFFFFFu)) << "the wait message in white";
    EXPECT_FALSE(has(c, 0xFF9B96FFu)) << "no title";
    // A code past the table starts nothing and is reset.
    if (constructed_) game_dt(&sel_->game);
    // Everything from the first start is wiped, so the second construct() begins from the same
    // zeroed memory as SetUp gives.
    std::memset(sel_, 0, sizeof(Game_select));
    common_data.start_kind = 60;
    construct();
    frame(0);
    EXPECT_EQ(sel_->game.doing, 1);
    EXPECT_EQ(common_data.start_kind, -1);
    // The label of course 16.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(nf_tbl[15].label)), std::string("16:\x8c" "start demo 1"));
}

// The list holds courses 0 to 52 and shows 15 of them from top_no on, wrapping past 52. With top
// 45 the last visible course is 45 + 14 - 53 = 6.
TEST_F(Select, ListNavigationAndWindow) {
    struct Case {
        const char* name;
        u16 course, top;
        u16 button;
        s32 want_course, want_top;
    };
    // The window moves when the selection reaches its edge. From course 13 with top 0, down gives
    // 14, the last visible one, so top becomes 1. From 52 with top 40 the window ends at course 1,
    // so moving to 0 leaves top alone.
    const Case cases[] = {
        {"up from the first wraps to the last", 0, 0, BUTTON_DUP, 52, 52},
        {"down onto the window's last line", 13, 0, BUTTON_DDOWN, 14, 1},
        {"down inside the window", 5, 0, BUTTON_DDOWN, 6, 0},
        {"down from the last wraps to the first", 52, 38, BUTTON_DDOWN, 0, 39},
        {"wrapping window: down from the last stays", 52, 40, BUTTON_DDOWN, 0, 40},
        {"up onto the first line scrolls back", 1, 1, BUTTON_DUP, 0, 0},
        {"wrapping window: down inside", 50, 45, BUTTON_DDOWN, 51, 45},
        {"wrapping window: down onto its last line", 5, 45, BUTTON_DDOWN, 6, 46},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case's scene is destroyed before its memory is cleared and built again.
        // Clearing also empties the pad state, so the one frame below counts as a fresh press.
        if (constructed_) game_dt(&sel_->game);
        std::memset(sel_, 0, sizeof(Game_select));
        construct(c.course, c.top);
        frame(c.button);
        EXPECT_EQ(sel_->course_no, c.want_course);
        EXPECT_EQ(sel_->top_no, c.want_top);
    }
}

// The pad repeats 32 frames after the press and then every 6, while the stick takes 16 and then 3,
// half of each.
TEST_F(Select, HeldDirectionRepeats) {
    struct Case {
        const char* name;
        u16 held;
        s8 stick;
        std::vector<int> moves;  // frames (1-based) on which the course moved
    };
    const Case cases[] = {
        {"pad down", BUTTON_DDOWN, 0, {1, 33, 39, 45}},
        {"stick down", 0, -60, {1, 17, 20, 23, 26}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (constructed_) game_dt(&sel_->game);
        std::memset(sel_, 0, sizeof(Game_select));
        construct(0, 0);
        std::vector<int> moves;
        // The run stops at the last expected move, so an extra move before it shows up in the
        // list.
        for (int f = 1; f <= c.moves.back(); f++) {
            const s32 before = sel_->course_no;
            frame(c.held, c.stick);
            if (sel_->course_no != before) moves.push_back(f);
        }
        EXPECT_EQ(moves, c.moves);
    }
    // Letting the stick go stops the repeat.
    frame(0, 0);
    EXPECT_EQ(sel_->step_speed, 0);
}

// Walks the set-up panel with real presses and checks what A does on each row. The values are
// preset near their upper ends, so that one or two presses show both the step and the wrap.
TEST_F(Select, PanelRowsAndTheirActions) {
    Private_info& me = Save_Get(private_info)[0];
    me.sunburn.rank = 8;
    common_data.weather = 3;
    construct();
    frame(BUTTON_DRIGHT);
    EXPECT_EQ(sel_->mode, SELECT_MODE_SETUP);
    // From row 10 down wraps to 0, up wraps back to 10.
    frame(BUTTON_DDOWN);
    EXPECT_EQ(sel_->option_cursor, 0);
    frame(BUTTON_DUP);
    EXPECT_EQ(sel_->option_cursor, 10);
    // Each press is followed by a frame with nothing held, otherwise the next down would count as
    // held and not as pressed. The row must lie in 0 to 10, or the loop never ends.
    auto to_row = [&](s32 row) {
        while (sel_->option_cursor != row) {
            frame(BUTTON_DDOWN);
            frame(0);
        }
    };
    to_row(3);
    frame(BUTTON_A);
    EXPECT_EQ(common_data.weather, 4);
    EXPECT_EQ(common_data.weather_intensity, 3);
    // The saved byte packs the weather into the high four bits and the intensity into the low
    // four: 4 * 16 + 3 = 67. After the wrap to weather 0 only the intensity 3 is left.
    EXPECT_EQ(common_data.save.save.saved_weather, 67);
    frame(0);
    frame(BUTTON_A);
    EXPECT_EQ(common_data.weather, 0);
    EXPECT_EQ(common_data.save.save.saved_weather, 3);
    to_row(4);
    frame(BUTTON_A);
    EXPECT_EQ(me.sex, 1);
    frame(0);
    frame(BUTTON_A);
    EXPECT_EQ(me.sex, 0);
    to_row(5);
    // Seven is the last face, so one press wraps to 0.
    me.face = 7;
    frame(BUTTON_A);
    EXPECT_EQ(me.face, 0);
    to_row(6);
    frame(BUTTON_A);
    EXPECT_EQ(common_data.player_bee_swell, 1);
    to_row(7);
    frame(BUTTON_A);
    EXPECT_EQ(common_data.player_decoy_flag, 1);
    to_row(9);
    frame(BUTTON_A);
    EXPECT_EQ(me.sunburn.rank, 0);
    // Rank 8 has just wrapped to 0. Starting again from 2 shows a plain step, which also stamps
    // today's date and sets the days until the rank goes down.
    me.sunburn.rank = 2;
    frame(0);
    frame(BUTTON_A);
    EXPECT_EQ(me.sunburn.rank, 3);
    EXPECT_EQ(me.sunburn.last_changed.year, 2004);
    EXPECT_EQ(me.sunburn.last_changed.month, 5);
    EXPECT_EQ(me.sunburn.last_changed.day, 20);
    EXPECT_EQ(me.sunburn.rankdown_days, 2);
    // Rows without an action, and A on the list does not start in mode 1.
    to_row(1);
    frame(BUTTON_A);
    EXPECT_EQ(sel_->mode, SELECT_MODE_SETUP);
    EXPECT_EQ(sel_->game.doing, 1);
    // Pad left returns to the list without the row's action that frame.
    to_row(3);
    const s16 weather = common_data.weather;
    // Both buttons are new in this frame. The change of mode wins, so the weather under the cursor
    // must not step.
    frame(BUTTON_DLEFT | BUTTON_A);
    EXPECT_EQ(sel_->mode, SELECT_MODE_LIST);
    EXPECT_EQ(common_data.weather, weather);
}

// The player's name is held in converted form in name_buf while the scene runs and is converted
// back when a course starts. START works from the set-up panel too, where A does not.
TEST_F(Select, StartingACourseRemembersThePlaceAndRestoresTheName) {
    construct(20, 10);
    EXPECT_EQ(sel_->name_buf[2], 0) << "0x90 becomes 0";
    EXPECT_EQ(sel_->name_buf[0], static_cast<u8>('A' + 112));
    frame(BUTTON_DRIGHT);
    frame(BUTTON_START);
    EXPECT_EQ(sel_->game.doing, 0);
    EXPECT_EQ(Save_Get(scene_no), 20);
    EXPECT_EQ(common_data.select_last_course_no, 20);
    EXPECT_EQ(common_data.select_last_top_no, 10);
    // The third byte comes back as a space and not as 0x90, because both codes share data value 0
    // and 0 converts back to 32.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Save_Get(private_info)[0].personal_id.player_name), 6),
              std::string("Ab  z!", 6));
    EXPECT_TRUE(has(colours(), 0xFFFFFFFFu));

    struct Conv {
        u8 code, data;
    };
    // Apart from the space, the pairs follow adding 112 within a byte: 0xFF gives 367 - 256 =
    // 0x6F, and 0x90 gives 256, which wraps to 0.
    const Conv table[] = {{32, 0}, {0x90, 0}, {'A', 'A' + 112}, {0xFF, 0x6F}, {0x10, 0x80}};
    for (const Conv& c : table) EXPECT_EQ(fcode2data(c.code), c.data) << int(c.code);
    EXPECT_EQ(data2fcode(0), 32);
    for (int c = 0; c < 256; c++) {
        // 0x90 cannot survive the round trip, and the space is covered by the check above. The
        // remaining codes must come back unchanged.
        if (c != 32 && c != 0x90) { EXPECT_EQ(data2fcode(fcode2data(static_cast<u8>(c))), c); }
    }
}

TEST_F(Select, ColoursOfTheMainScreen) {
    construct(3, 0);
    frame(0);
    std::vector<u32> c = colours();
    EXPECT_TRUE(has(c, 0xFF9B96FFu)) << "title";
    EXPECT_TRUE(has(c, 0xFF1414FFu)) << "selected course in mode 0";
    EXPECT_TRUE(has(c, 0xB4B4FFFFu)) << "panel cursor in mode 0";
    EXPECT_EQ(std::count(c.begin(), c.end(), 0xC8C837FFu), 15) << "14 other lines and the panel heading";
    // The panel has rows 0 to 10. One is drawn in the cursor colour, which leaves ten in this one.
    EXPECT_EQ(std::count(c.begin(), c.end(), 0xFFFF37FFu), 10);
    frame(BUTTON_DRIGHT);
    c = colours();
    EXPECT_TRUE(has(c, 0xFF7878FFu));
    EXPECT_TRUE(has(c, 0x7878FFFFu));
    // The mode is written directly because no panel row leads to this editor.
    sel_->mode = SELECT_MODE_CLOTH;
    frame(0);
    EXPECT_TRUE(has(colours(), 0xFFB4B4FFu));
}

TEST_F(Select, DateEditorAndClothPicker) {
    construct();
    // The clock is switched off so that the compared times come from the edits and not from time
    // passing.
    common_data.time.clock_live = 0;
    sel_->mode = SELECT_MODE_TIME;
    struct Case {
        s32 field;
        u16 button;
        bool b_held;
        lbRTC_time start;
        lbRTC_time want;
    };
    // The weekday in the start column is a dummy 0, and the wanted one shows that it is
    // recomputed. Each field wraps without carrying: 31 January moved to February is cut to the
    // 28th, December follows January downwards in the same year, and minute 55 plus the B step of
    // 10 gives 5 with the hour unchanged.
    const Case cases[] = {
        {0, BUTTON_DUP, false, {0, 0, 0, 1, 0, 1, 2099}, {0, 0, 0, 1, 2, 1, 1901}},
        {0, BUTTON_DDOWN, false, {0, 0, 0, 1, 0, 1, 1901}, {0, 0, 0, 1, 4, 1, 2099}},
        {1, BUTTON_DUP, false, {0, 0, 0, 31, 0, 1, 2003}, {0, 0, 0, 28, 5, 2, 2003}},
        {1, BUTTON_DDOWN, false, {0, 0, 0, 15, 0, 1, 2003}, {0, 0, 0, 15, 1, 12, 2003}},
        {2, BUTTON_DUP, false, {0, 0, 0, 30, 0, 4, 2003}, {0, 0, 0, 1, 2, 4, 2003}},
        {2, BUTTON_DDOWN, false, {0, 0, 0, 1, 0, 4, 2003}, {0, 0, 0, 30, 3, 4, 2003}},
        {3, BUTTON_DDOWN, false, {0, 0, 0, 1, 0, 1, 2000}, {0, 0, 23, 1, 6, 1, 2000}},
        {4, BUTTON_DUP, true, {0, 55, 0, 1, 0, 1, 2000}, {0, 5, 0, 1, 6, 1, 2000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        sel_->time_cursor = c.field;
        common_data.time.now_time = c.start;
        // Releases the last case's button, so that the same button counts as pressed again.
        frame(0);
        frame(static_cast<u16>(c.button | (c.b_held ? BUTTON_B : 0)));
        const lbRTC_time& t = common_data.time.now_time;
        EXPECT_EQ(t.year, c.want.year);
        EXPECT_EQ(t.month, c.want.month);
        EXPECT_EQ(t.day, c.want.day);
        EXPECT_EQ(t.hour, c.want.hour);
        EXPECT_EQ(t.min, c.want.min);
        EXPECT_EQ(t.weekday, c.want.weekday);
    }
    // The last case leaves the date at 1 January 2000, which falls in season 3.
    EXPECT_EQ(common_data.time.season, 3);
    // Pad left and right move the field, wrapping.
    sel_->time_cursor = 0;
    frame(0);
    frame(BUTTON_DLEFT);
    EXPECT_EQ(sel_->time_cursor, 4);
    // Held: the press, 22 frames later (the counter runs from 16 to -6),
    // then every sixth frame.
    sel_->time_cursor = 4;
    common_data.time.now_time.min = 0;
    frame(0);
    std::vector<int> steps;
    for (int f = 1; f <= 35; f++) {
        const u8 before = common_data.time.now_time.min;
        frame(BUTTON_DUP);
        if (common_data.time.now_time.min != before) steps.push_back(f);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 23, 29, 35}));
    frame(BUTTON_A);
    EXPECT_EQ(sel_->mode, SELECT_MODE_SETUP);

    // Cloth: down moves on, up back, wrapping over 0x2401-0x24FF.
    Private_info& me = Save_Get(private_info)[0];
    sel_->mode = SELECT_MODE_CLOTH;
    me.cloth = 0x24FF;
    frame(0);
    frame(BUTTON_DDOWN);
    EXPECT_EQ(me.cloth, 0x2401);
    frame(0);
    frame(BUTTON_DUP);
    EXPECT_EQ(me.cloth, 0x24FF);
    frame(0);
    // B makes the step 10 here as well: 0x24FF - 10 = 0x24F5.
    frame(BUTTON_DUP | BUTTON_B);
    EXPECT_EQ(me.cloth, 0x24F5);
    frame(BUTTON_START);
    EXPECT_EQ(sel_->mode, SELECT_MODE_SETUP);
}

TEST(SelectTexts, StoredBytesAreTheShiftJisOfTheTexts) {
    pi_test::ScratchDir dir;
    ASSERT_EQ(pi_test::run_tool("make_select_texts.py", {dir.file("texts.inc")}), 0);
    // The tool writes the texts afresh into a scratch folder, and the result must equal the stored
    // file. A text changed on one side only fails here.
    EXPECT_EQ(pi_test::read_text(dir.file("texts.inc")),
              pi_test::read_text(pi_test::source_dir() + "/src/game/scenes/m_select_texts.inc"));
    // The closing zero is part of the comparison, so a longer label fails too.
    const u8 first[] = {0x20, 0x31, 0x3A, 0x8C, 0xCC, 0xA8, 0xB0, 0xD9, 0xC4, 0xDE, 0x20, 0xBA, 0xB0, 0xBD, 0x31, 0};
    EXPECT_EQ(std::memcmp(nf_tbl[0].label, first, sizeof first), 0);
    for (int i = 0; i < SELECT_COURSE_NUM; i++) {
        // A row's position is also its scene number, so rows cannot be reordered on their own. The
        // number takes two characters and the colon one, which puts 0x8C at index 3.
        EXPECT_EQ(nf_tbl[i].scene, i);
        EXPECT_NE(nf_tbl[i].start, nullptr);
        EXPECT_EQ(nf_tbl[i].label[3], 0x8C);
    }
    const u8 random_weather[] = {0x8D, 0xD7, 0xDD, 0xC0, 0xDE, 0xD1, 0};
    EXPECT_EQ(std::memcmp(select_weather_names[4], random_weather, sizeof random_weather), 0);
}
