// The music player's song list on the menu bench, and the record rack behind
// it: which room's rack a scene reaches, the bit layout, the rows of kept
// songs and where the list opens on a given song.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "field/m_field_conv.h"
#include "field/m_field_info.h"
#include "player_records/m_pockets.h"
#include "submenu/m_music_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

extern Gfx mus_win_mode[], mus_win_model[], mus_win_yajiT_model[], mus_win_waku1T_model[], mus_win_waku2T_model[];
extern Gfx mus_win_recordT_model[], mus_win_liveT_model[], mus_win_markT_model[];
extern u16 mus_win_pal[16];
extern u8 mus_win_tex[512];

namespace {

using menu_bench::MenuBench;

class MusicRack : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        std::memset(&field_, 0, sizeof field_);
        for (Home_info& h : Save_Get(homes)) std::memset(h.music_box, 0, sizeof h.music_box);
        std::memset(dummy_md_rack, 0, sizeof dummy_md_rack);
        in_room(0x6000);
    }
    void TearDown() override {
        g_fdinfo = nullptr;
        common_data.island_home = nullptr;
        close_bench();
    }
    void in_room(u16 field_id) {
        field_.field_id = field_id;
        g_fdinfo = &field_;
        Save_Get(scene_no) = 20;
    }
    void keep(std::initializer_list<s32> bits) {
        for (s32 b : bits) mMU_md_rack_set_on(b);
    }
    Menu_info* mu() { return &ovl()->menu_info[mSM_OVL_MUSIC]; }
    void open(s32 bit) {
        mSM_open_submenu(submenu(), mSM_OVL_MUSIC, bit, 0);
        for (s32 i = 0; i < 60; i++) {
            frame();
            if (ovl() != nullptr && ovl()->music_ovl != nullptr && mu()->proc_status == mSM_OVL_PROC_PLAY &&
                mu()->play_started)
                return;
        }
        FAIL() << "the song list never played";
    }
    mFM_field_info field_;
};

TEST_F(MusicRack, BitsLiveInFiveWordsAndOnlyZeroTo139Count) {
    struct Case { s32 bit; s32 word; u32 mask; };
    const Case cases[] = {{0, 0, 1u}, {31, 0, 1u << 31}, {32, 1, 1u}, {69, 2, 1u << 5},
                          {70, 2, 1u << 6}, {128, 4, 1u}, {139, 4, 1u << 11}};
    const u32* rack = Save_Get(homes)[0].music_box;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        mMU_md_rack_set_on(c.bit);
        EXPECT_EQ(rack[c.word], c.mask);
        EXPECT_EQ(mMU_md_rack_get(c.bit), 1);
        EXPECT_EQ(mMU_md_rack_get(c.bit + 1), 0);
        mMU_md_rack_set_off(c.bit);
        EXPECT_EQ(rack[c.word], 0u);
        EXPECT_EQ(mMU_md_rack_get(c.bit), 0);
    }
    // Outside the rack nothing is read or written, not even its neighbours.
    std::memset(Save_Get(homes)[0].music_box, 0xFF, 20);
    const u8 after_rack = reinterpret_cast<u8*>(Save_Get(homes)[0].music_box)[20];
    for (s32 bad : {-1, 140, 160, 1000}) {
        EXPECT_EQ(mMU_md_rack_get(bad), 0) << bad;
        mMU_md_rack_set_off(bad);
    }
    EXPECT_EQ(rack[4], 0xFFFFFFFFu);
    EXPECT_EQ(reinterpret_cast<u8*>(Save_Get(homes)[0].music_box)[20], after_rack);
    std::memset(Save_Get(homes)[0].music_box, 0, 20);
    for (s32 bad : {-1, 140}) mMU_md_rack_set_on(bad);
    for (u32 w = 0; w < 5; w++) EXPECT_EQ(rack[w], 0u);
    EXPECT_EQ(reinterpret_cast<u8*>(Save_Get(homes)[0].music_box)[20], after_rack);
}

TEST_F(MusicRack, EachSceneReachesItsOwnRoomsRackOrNone) {
    common_data.island_home = &Save_Get(homes)[3];
    Save_Get(homes)[3].island.host_house = 3;
    struct Case { u16 field_id; s32 scene; u32* rack; };
    const Case cases[] = {
        {0x6000, 20, Save_Get(homes)[0].music_box}, {0x6001, 41, Save_Get(homes)[1].music_box},
        {0x6003, 20, Save_Get(homes)[3].music_box}, {0x6002, 20, Save_Get(homes)[2].music_box},
        {0x0000, 47, Save_Get(homes)[3].music_box},  // the island cottage of the house it belongs to
        {0x0000, 7, dummy_md_rack}, {0x6004, 20, dummy_md_rack}, {0x5FFF, 20, dummy_md_rack},
        {0x4000, 20, dummy_md_rack}, {0x3001, 20, dummy_md_rack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field_id);
        in_room(c.field_id);
        Save_Get(scene_no) = c.scene;
        EXPECT_EQ(mMU_GetNowSceneMusicRackP(), c.rack);
    }
    // A write outside the rooms shows in no house.
    in_room(0x0000);
    Save_Get(scene_no) = 7;
    mMU_md_rack_set_on(12);
    EXPECT_EQ(mMU_md_rack_get(12), 1);
    for (s32 h = 0; h < 4; h++)
        for (u32 w : Save_Get(homes)[h].music_box) EXPECT_EQ(w, 0u) << h;
    // The cottage without its house record: the dummy.
    common_data.island_home = nullptr;
    Save_Get(scene_no) = 47;
    EXPECT_EQ(mMU_GetNowSceneMusicRackP(), dummy_md_rack);
}

TEST_F(MusicRack, RowsListKeptSongsInOrderAndCursorPlacesNameRackBits) {
    // Song 3 both forms, song 10 live only, song 69 record only.
    keep({3, 73, 80, 69});
    Music_Overlay w{};
    mMU_move_disp_idx_set(&w);
    ASSERT_EQ(w.rows, 3);
    EXPECT_EQ(w.rows_md[0][0], 3);
    EXPECT_EQ(w.rows_md[0][1], 3);
    EXPECT_EQ(w.rows_md[1][0], -1);
    EXPECT_EQ(w.rows_md[1][1], 10);
    EXPECT_EQ(w.rows_md[2][0], 69);
    EXPECT_EQ(w.rows_md[2][1], -1);
    EXPECT_EQ(w.rows_md[3][0], -1);
    struct Case { s32 top; s32 cursor; s32 bit; };
    const Case cases[] = {{0, 0, 3}, {0, 1, 73}, {0, 2, -1}, {0, 3, 80}, {0, 4, 69}, {0, 5, -1},
                          {0, 6, -1}, {1, 2, 69}, {1, 1, 80}, {0, -1, -1}};
    for (const Case& c : cases) {
        w.top = static_cast<s16>(c.top);
        EXPECT_EQ(mMU_csr_idx_2_md_idx(&w, c.cursor), c.bit) << c.top << " " << c.cursor;
    }
    EXPECT_EQ(mMU_csr_idx_2_md_idx(nullptr, 0), -1);
    // A rebuilt list after songs left forgets the old rows.
    mMU_md_rack_set_off(69);
    mMU_md_rack_set_off(80);
    mMU_move_disp_idx_set(&w);
    EXPECT_EQ(w.rows, 1);
    EXPECT_EQ(w.rows_md[1][0], -1);
    EXPECT_EQ(w.rows_md[2][0], -1);
    // Marks: one bit per rack bit.
    w.mark_bits[2] = 1u << 6;
    EXPECT_EQ(mMU_mark_chk(&w, 70), 1);
    EXPECT_EQ(mMU_mark_chk(&w, 69), 0);
    EXPECT_EQ(mMU_mark_chk(&w, 140), 0);
    EXPECT_EQ(mMU_mark_chk(&w, -1), 0);
}

TEST_F(MusicRack, OpeningOnASongPlacesTheViewOnItsRow) {
    // Twenty kept songs: songs 0, 3, 6, ... 57 (record), and song 33's live
    // form (song 33 is the 12th kept song).
    for (s32 i = 0; i < 20; i++) mMU_md_rack_set_on(i * 3);
    mMU_md_rack_set_on(70 + 33);
    struct Case { s32 bit; s16 top; s16 cursor; };
    const Case cases[] = {
        {70 + 33, 8, 7},   // the 12th, live: top 11 - 3, cursor (11 - 8) x 2 + 1
        {33, 8, 6},        // the same row's record
        {0, 0, 0},         // the first row
        {6, 0, 4},         // i = 2: still the top
        {9, 0, 6},         // i = 3: top 0, cursor 6
        {12, 1, 6},        // i = 4: top 1
        {48, 13, 6},       // i = 16 = rows - 4: top 13
        {51, 13, 8},       // i = 17 > rows - 4: the last seven rows
        {57, 13, 12},      // the last row
        {1, 0, 0},         // not kept: the list's start
        {140, 0, 0},       // not a rack bit
        {-1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        open(c.bit);
        Music_Overlay* w = ovl()->music_ovl;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->rows, 20);
        EXPECT_EQ(w->top, c.top);
        // The tag windows start on the cursor place the list chose.
        Tag_Overlay* tag = ovl()->tag_ovl;
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(tag->tags[0].table, mTG_TABLE_MUSIC_MAIN);
        EXPECT_EQ(mTG_get_table_idx(&tag->tags[0]), c.cursor);
        EXPECT_EQ(w->cursor, c.cursor);
        EXPECT_EQ(ovl()->shared_flag, 1);
        run_until_closed(80, BUTTON_B);
        ASSERT_EQ(ovl()->music_ovl, nullptr);
    }
}

TEST_F(MusicRack, FewRowsNeverScroll) {
    for (s32 n : {1, 6}) {
        SCOPED_TRACE(n);
        for (Home_info& h : Save_Get(homes)) std::memset(h.music_box, 0, sizeof h.music_box);
        for (s32 i = 0; i < n; i++) mMU_md_rack_set_on(i);
        open(n - 1);
        EXPECT_EQ(ovl()->music_ovl->top, 0);
        EXPECT_EQ(ovl()->music_ovl->cursor, (n - 1) * 2);
        run_until_closed(80, BUTTON_B);
    }
}

// The cursor reaches every kept song: the main stick steps through the
// list and scrolls it past the seventh row, the C stick pages and jumps to
// the ends, the stick's sides pick the record or the live form. A on a kept
// song opens its commands (taking out every marked song when it is marked
// among them); X marks a kept song only.
TEST_F(MusicRack, TheCursorScrollsOverTheWholeRackAndASongOpensItsCommands) {
    for (s32 song = 0; song < 12; song++) mMU_md_rack_set_on(song);
    mMU_md_rack_set_on(70 + 11);
    open(0);
    Music_Overlay* w = ovl()->music_ovl;
    Tag_Overlay* tag = ovl()->tag_ovl;
    ASSERT_NE(w, nullptr);
    for (s32 i = 0; i < 20; i++) frame();
    // One push of the main stick (0x4000 a quarter turn, 0 right), then the
    // hand's flight to the new place.
    auto push = [&](s16 angle) {
        gamePT->mcon.magnitude = 1.0f;
        gamePT->mcon.angle = angle;
        frame();
        gamePT->mcon.magnitude = 0.0f;
        for (s32 i = 0; i < 30; i++) frame();
    };
    auto press = [&](u16 buttons) {
        frame(buttons);
        for (s32 i = 0; i < 30; i++) frame();
    };
    constexpr s16 kDown = static_cast<s16>(0xC000), kUp = 0x4000, kRight = 0, kLeft = static_cast<s16>(0x8000);
    struct Step {
        const char* what;
        std::function<void()> act;
        s16 top;
        s32 cursor;  // row in view x 2 + column
    };
    const Step steps[] = {
        {"down five rows", [&] { for (s32 i = 0; i < 5; i++) push(kDown); }, 0, 10},
        {"down past the seventh row scrolls", [&] { for (s32 i = 0; i < 5; i++) push(kDown); }, 5, 10},
        {"down to the last song", [&] { push(kDown); }, 5, 12},
        {"down at the last song stays", [&] { push(kDown); }, 5, 12},
        {"right to its live form", [&] { push(kRight); }, 5, 13},
        {"right again stays", [&] { push(kRight); }, 5, 13},
        {"C stick left to the top, the column kept", [&] { press(BUTTON_CLEFT); }, 0, 1},
        {"C stick right to the end", [&] { press(BUTTON_CRIGHT); }, 5, 13},
        {"left to the record", [&] { push(kLeft); }, 5, 12},
        {"up scrolls back once the row is at the top", [&] { for (s32 i = 0; i < 6; i++) push(kUp); }, 4, 2},
        {"page up to the top", [&] { press(BUTTON_CUP); }, 0, 0},
        {"page down", [&] { press(BUTTON_CDOWN); }, 5, 12},
        {"left at the records stays", [&] { push(kLeft); }, 5, 12},
    };
    for (const Step& st : steps) {
        rec().sounds.clear();
        st.act();
        const bool stays = std::string(st.what).find("stays") != std::string::npos;
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 1) == 0, stays) << st.what << ": the step's sound";
        EXPECT_EQ(w->top, st.top) << st.what;
        EXPECT_EQ(mTG_get_table_idx(&tag->tags[0]), st.cursor) << st.what;
        EXPECT_EQ(w->cursor, st.cursor) << st.what;
    }
    EXPECT_EQ(mMU_csr_idx_2_md_idx(w, w->cursor), 11) << "the twelfth song, past the seventh row";
    // A opens its commands: listen, take out, quit.
    press(BUTTON_A);
    EXPECT_EQ(tag->sel_tag, 1);
    EXPECT_EQ(tag->tags[1].kind, 49);
    press(BUTTON_B);
    EXPECT_EQ(tag->sel_tag, 0);
    // X marks the song; A on a marked song offers taking out all of them.
    rec().sounds.clear();
    press(BUTTON_X);
    EXPECT_EQ(mMU_mark_chk(w, 11), 1);
    EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 1118), 1);
    press(BUTTON_A);
    EXPECT_EQ(tag->tags[1].kind, 50);
    press(BUTTON_B);
    // Song 3 is marked too: a marked song that is not the cursor's.
    press(BUTTON_CLEFT);
    for (s32 i = 0; i < 3; i++) push(kDown);
    press(BUTTON_X);
    EXPECT_EQ(mMU_mark_chk(w, 3), 1);
    press(BUTTON_X);
    EXPECT_EQ(mMU_mark_chk(w, 3), 0) << "X again clears it";
    push(kRight);
    press(BUTTON_A);
    EXPECT_EQ(tag->sel_tag, 0) << "no live form of song 3 kept: nothing to open";
    rec().sounds.clear();
    press(BUTTON_X);
    EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 4106), 1) << "nothing kept there to mark";
    push(kLeft);
    press(BUTTON_A);
    EXPECT_EQ(tag->tags[1].kind, 49) << "song 11 is marked, song 3 is not";
    press(BUTTON_B);
    // The first song marked alone.
    std::memset(w->mark_bits, 0, sizeof w->mark_bits);
    press(BUTTON_CLEFT);
    press(BUTTON_X);
    EXPECT_EQ(mMU_mark_chk(w, 0), 1);
    press(BUTTON_A);
    EXPECT_EQ(tag->tags[1].kind, 50);
}

TEST_F(MusicRack, TitlesShowTheVisibleRowsWithTheCursorRowLit) {
    keep({75, 2});  // song 5 live only; song 2 record only
    open(75);
    Music_Overlay* w = ovl()->music_ovl;
    // Both rows are named through the record's item, whatever form is kept.
    u8 name[10];
    std::memset(name, ' ', 10);
    mIN_copy_name_str(name, 0x2A05);
    EXPECT_EQ(std::memcmp(w->names[1], name, 10), 0);
    std::memset(name, ' ', 10);
    mIN_copy_name_str(name, 0x2A02);
    EXPECT_EQ(std::memcmp(w->names[0], name, 10), 0);
    for (s32 i = 2; i < 7; i++) EXPECT_EQ(std::memcmp(w->names[i], "          ", 10), 0) << i;
    rec().font_lines.clear();
    frame();
    std::vector<std::string> lit, dim;
    for (const std::string& l : rec().font_lines) {
        if (l.find("rgb 255,215,50 s0.875") != std::string::npos) lit.push_back(l);
        if (l.find("rgb 115,110,70 s0.875") != std::string::npos) dim.push_back(l);
    }
    ASSERT_EQ(lit.size(), 1u);  // the cursor's row: row 1
    ASSERT_EQ(dim.size(), 1u);  // only the two kept rows are drawn
    EXPECT_NE(lit[0].find("@79,76"), std::string::npos) << lit[0];
    EXPECT_NE(dim[0].find("@79,56"), std::string::npos) << dim[0];
}

TEST(MusicBlink, AlphaRisesOverFifteenFramesAndFalls) {
    struct Case { s32 c; u8 alpha; };
    const Case cases[] = {{0, 0}, {1, 17}, {14, 238}, {15, 255}, {16, 238}, {29, 17}};
    for (const Case& c : cases) EXPECT_EQ(mMU_blink_alpha(c.c), c.alpha) << c.c;
}

TEST_F(MusicRack, ListeningHandsTheSongOverAndTakingOutFillsEmptyPockets) {
    keep({3, 73, 80, 69});
    open(0);
    Music_Overlay* w = ovl()->music_ovl;
    ASSERT_NE(w, nullptr);
    Tag_Window& cursor = ovl()->tag_ovl->tags[0];
    auto on = [&](s32 place) {
        cursor.table = mTG_TABLE_MUSIC_MAIN;
        const s32 cols = mTG_table_data[mTG_TABLE_MUSIC_MAIN].cols;
        cursor.col = place % cols;
        cursor.row = place / cols;
        w->top = 0;
    };
    // Listening: the song under the cursor (its live form here), count 1.
    on(1);
    mTG_music_listen_proc(submenu(), mu());
    EXPECT_EQ(submenu()->selected_count, 1);
    EXPECT_EQ(submenu()->selected_list[0].item, 0x2A00 + 73);
    EXPECT_EQ(submenu()->selected_list[0].slot, 1);

    struct Case {
        const char* what;
        std::vector<s32> marked;
        s32 place;
        s32 free_pockets;
        std::vector<u16> pockets;   // the free pockets afterwards, in order
        std::vector<s32> left;      // rack bits still on
        bool warned;
    };
    const std::vector<Case> cases = {
        {"the cursor's song alone", {}, 3, 2, {0x2A00 + 80, 0}, {3, 69, 73}, false},
        {"all marked songs, in song order", {80, 3}, 0, 3, {0x2A00 + 3, 0x2A00 + 80, 0}, {69, 73}, false},
        {"marked songs while pockets last", {80, 69, 3}, 4, 2, {0x2A00 + 3, 0x2A00 + 69}, {73, 80}, false},
        {"the cursor off the marks takes its own song", {80}, 0, 2, {0x2A00 + 3, 0}, {69, 73, 80}, false},
        {"no pocket free", {}, 3, 0, {}, {3, 69, 73, 80}, true},
    };
    for (const Case& c : cases) {
        std::memset(dummy_md_rack, 0, sizeof dummy_md_rack);
        for (Home_info& h : Save_Get(homes)) std::memset(h.music_box, 0, sizeof h.music_box);
        keep({3, 73, 80, 69});
        std::memset(w->mark_bits, 0, sizeof w->mark_bits);
        for (s32 b : c.marked) w->mark_bits[b / 32] |= 1u << (b % 32);
        for (s32 i = 0; i < mPr_POCKETS_NUM; i++) priv()->pockets[i] = i < mPr_POCKETS_NUM - c.free_pockets ? 0x2201 : 0;
        mu()->proc_status = mSM_OVL_PROC_PLAY;
        rec().sounds.clear();
        on(c.place);
        mTG_music_takeout_proc(submenu(), mu());
        std::vector<u16> got;
        for (s32 i = mPr_POCKETS_NUM - c.free_pockets; i < mPr_POCKETS_NUM; i++) got.push_back(priv()->pockets[i]);
        EXPECT_EQ(got, c.pockets) << c.what;
        std::vector<s32> left;
        for (s32 b = 0; b < mMU_RACK_BITS; b++) {
            if (mMU_md_rack_get(b)) left.push_back(b);
        }
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 4099) == 1, c.warned) << c.what;
    }
}

// The list at (1, 2): the window over its drifting background, the scroll
// marks in blinking cyan (the lower one turned half round), the columns'
// frames, the record and live icons of the rows in view, then the marks
// of the marked entries in the phase's greens.
TEST_F(MusicRack, WindowMarksColumnsIconsAndMarkedEntries) {
    for (s32 song = 0; song < 10; song++) mMU_md_rack_set_on(song);
    mMU_md_rack_set_on(70 + 3);
    open(0);
    Music_Overlay* w = ovl()->music_ovl;
    ASSERT_EQ(w->rows, 10);
    const menu_dl_trace::Names names = {
        {mus_win_mode, "mus_win_mode"},       {mus_win_model, "mus_win_model"},
        {mus_win_yajiT_model, "mus_win_yajiT_model"}, {mus_win_waku1T_model, "mus_win_waku1T_model"},
        {mus_win_waku2T_model, "mus_win_waku2T_model"}, {mus_win_recordT_model, "record"},
        {mus_win_liveT_model, "live"},         {mus_win_markT_model, "mark"},
        {mus_win_pal, "mus_win_pal"},          {mus_win_tex, "mus_win_tex"}};
    struct Case {
        const char* what;
        s16 top;
        std::vector<std::string> marks;
    } cases[] = {
        {"the first rows: only the mark down", 0, {"prim 0,255,255,120", "mtx -27,-80 turn 180", "mus_win_yajiT_model"}},
        {"one row down: both marks", 1,
         {"prim 0,255,255,120", "mtx -27,76", "mus_win_yajiT_model", "mtx -27,-80 turn 180", "mus_win_yajiT_model"}},
        {"the last rows: only the mark up", 3, {"prim 0,255,255,120", "mtx -27,76", "mus_win_yajiT_model"}},
    };
    for (const Case& c : cases) {
        w->top = c.top;
        w->blink_alpha = 120;
        std::memset(w->mark_bits, 0, sizeof w->mark_bits);
        w->mark_bits[0] = 1u << 2;       // song 2's record
        w->mark_bits[73 / 32] |= 1u << (73 % 32);  // song 3's live form
        play()->game.frame_counter = 13;  // the phase 7 of 0-10-0
        mu()->position[0] = 1.0f;
        mu()->position[1] = 2.0f;
        graph_setup_double_buffer(&graph_class);
        mMU_set_dl(submenu(), play(), mu(), w);
        std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
        for (std::string& line : trace) {
            if (line.rfind("seg 8 ?", 0) == 0) line = "seg 8 tile";
        }
        std::vector<std::string> want = {"mtx 1,2", "mus_win_mode", "seg 8 tile", "seg 9 mus_win_pal",
                                         "seg 11 mus_win_tex", "mus_win_model"};
        want.insert(want.end(), c.marks.begin(), c.marks.end());
        want.insert(want.end(), {"mtx 1,2", "mus_win_waku1T_model", "mus_win_waku2T_model"});
        for (s32 i = 0; i < 7; i++) {
            const s32 row = c.top + i;
            want.push_back("mtx 50," + std::to_string(58 - 20 * i));
            want.push_back("record");
            if (row == 3) {
                want.push_back("mtx 76," + std::to_string(58 - 20 * i));
                want.push_back("live");
            }
        }
        want.insert(want.end(), {"prim 0,158,0,255", "env 42,241,42,255"});
        for (s32 i = 0; i < 7; i++) {
            const s32 row = c.top + i;
            if (row == 2) want.insert(want.end(), {"mtx 50," + std::to_string(58 - 20 * i), "mark"});
            if (row == 3) want.insert(want.end(), {"mtx 76," + std::to_string(58 - 20 * i), "mark"});
        }
        EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.begin() + std::min(trace.size(), want.size())), want)
            << c.what;
    }
}

}  // namespace
