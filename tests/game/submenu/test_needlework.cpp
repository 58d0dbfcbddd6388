// The needlework window on the menu bench: which record each mode changes,
// how the card and handheld modes end with their child, the place lookups'
// guards, and the icon and save-mark drawing.
#include "menu_bench.h"
#include "menu_dl_trace.h"

#include "submenu/m_needlework_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

// Drives the needlework window frame by frame and checks it at three levels: the player's saved
// designs, the window's status fields and the display list it records. The fixture gives each
// design its own palette number and first picture byte, so a lookup that lands on the wrong design
// shows in the value. The drawing tests open the window, build a name table from the live
// addresses, call a draw function directly and compare the recorded commands as text.
extern Gfx needlework_before_model[], inv_md_base_model_before[], inv_md_base_model_a[], inv_md_base_model_b[];
extern Gfx nee_win_model[], nee_win2_model[], nee_sav_markT_model[];
extern Gfx nee_win_d1T_model[], nee_win_d2T_model[], nee_win_d3T_model[], nee_win_d4T_model[];
extern Gfx nee_win_d5T_model[], nee_win_d6T_model[], nee_win_d7T_model[], nee_win_d8T_model[];
extern u16 nee_win_pal[16];
extern u8 nee_win_tex[512];

namespace {

using menu_bench::MenuBench;

class Needlework : public MenuBench {
protected:
    // Also called by hand between the cases of the window drawing test, so it has to rebuild all
    // the design state itself. Design 7, for example, ends up with palette 7 and a first picture
    // byte of 0x17.
    void SetUp() override {
        open_bench();
        for (s32 i = 0; i < 8; i++) {
            priv()->design_order[i] = (u8)i;
            Original_data* d = reinterpret_cast<Original_data*>(priv()->design[i]);
            mNW_InitOriginalData(d);
            d->palette = (u8)i;
            d->texture[0] = (u8)(0x10 + i);
        }
    }
    void TearDown() override { close_bench(); }
    Menu_info* nw() { return &ovl()->menu_info[mSM_OVL_NEEDLEWORK]; }
    // Opens the window and runs until it reaches the given state.
    void open(s32 mode, void* data, s32 state, s32 limit = 40) {
        mSM_open_submenu_new(submenu(), mSM_OVL_NEEDLEWORK, mode, 0, data);
        for (s32 i = 0; i < limit; i++) {
            frame();
            // The order of the conditions matters: nw() reads through ovl(), so both pointers are
            // tested before the status.
            if (ovl() != nullptr && ovl()->needlework_ovl != nullptr && nw()->proc_status == state) return;
        }
        FAIL() << "needlework never reached state " << state;
    }
    u8 saved_order(s32 place) { return priv()->design_order[place]; }
};

TEST_F(Needlework, OwnModesChangeThePlayerAtOnceAndOpenTheDesignTagFirst) {
    for (s32 mode : {0, 1}) {
        SCOPED_TRACE(mode);
        open(mode, nullptr, mSM_OVL_PROC_PLAY);
        ASSERT_EQ(ovl()->needlework_ovl, &nw_ovl_data);
        frame();  // the first Play frame
        Tag_Overlay* tag = ovl()->tag_ovl;
        ASSERT_NE(tag, nullptr);
        ASSERT_GE(tag->sel_tag, 0);
        EXPECT_EQ(tag->tags[0].table, mTG_TABLE_NEEDLEWORK);
        EXPECT_EQ(mNW_with_cporiginal_check(submenu()), 0);
        // The swap exchanges order entries and leaves the designs where they are: place 0 then
        // reads design 7, whose first byte is 0x10 + 7 = 0x17.
        mNW_swap_image_no(submenu(), 0, 7);
        EXPECT_EQ(saved_order(0), 7);
        EXPECT_EQ(saved_order(7), 0);
        EXPECT_EQ(mNW_get_image_texture(submenu(), 0)[0], 0x17);
        // A second swap restores the order, because the next mode runs on the same player record.
        mNW_swap_image_no(submenu(), 0, 7);
        run_until_closed(80, BUTTON_B);
        EXPECT_EQ(ovl()->needlework_ovl, nullptr);
    }
}

TEST_F(Needlework, CardModeWorksOnACopyThatRepairUndoesAndEndsWithItsChild) {
    // WAIT and not PLAY: in this mode the window gives way to its child and never plays, so
    // waiting for PLAY would run into the frame limit.
    open(2, nullptr, mSM_OVL_PROC_WAIT);
    for (s32 i = 0; i < 20 && submenu()->current_menu_kind != mSM_OVL_CPORIGINAL; i++) frame();
    ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_CPORIGINAL);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_CPORIGINAL].param1, 2);
    EXPECT_EQ(mNW_with_cporiginal_check(submenu()), 1);
    // Changes go to the copy; the player's record keeps its order.
    mNW_swap_image_no(submenu(), 1, 6);
    EXPECT_EQ(mNW_get_image_no(submenu(), 1), 6);
    EXPECT_EQ(saved_order(1), 1);
    // Place 2 still names design 2 in the copy, so saved design 2 is the one to compare.
    mNW_get_image_data(submenu(), 2)->palette = 15;
    EXPECT_EQ(reinterpret_cast<Original_data*>(priv()->design[2])->palette, 2);
    // Taken over, then given back as it was at the opening.
    mNW_next_data(submenu());
    EXPECT_EQ(saved_order(1), 6);
    EXPECT_EQ(reinterpret_cast<Original_data*>(priv()->design[2])->palette, 15);
    mNW_repair_data();
    EXPECT_EQ(saved_order(1), 1);
    EXPECT_EQ(reinterpret_cast<Original_data*>(priv()->design[2])->palette, 2);
    // The card window closes (B, then the edit-end check's answer): the
    // needlework window slides out (code 2) and ends without ever playing.
    frame(BUTTON_B);
    bool slid_out = false;
    for (s32 i = 0; i < 80 && submenu()->move_step != 0; i++) {
        // Checked before the frame runs, while the window's data is still there. The flag proves
        // that the expectations inside were reached at least once.
        if (ovl()->needlework_ovl != nullptr && nw()->next_proc_status == mSM_OVL_PROC_END) {
            EXPECT_EQ(nw()->move_flags, 2);
            EXPECT_EQ(nw()->play_started, 0);
            slid_out = true;
        }
        frame(close_button(i % 2 ? BUTTON_B : 0));
    }
    EXPECT_TRUE(slid_out);
    EXPECT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
}

TEST_F(Needlework, HandheldModesHandTheDataOnAndEndWithCodeZero) {
    for (s32 mode : {3, 4}) {
        SCOPED_TRACE(mode);
        // Static, so the address stays good for as long as a window holds it: the child receives
        // this very pointer and not a copy of the bytes.
        static u8 transfer[8 * 544] = {};
        open(mode, transfer, mSM_OVL_PROC_WAIT);
        for (s32 i = 0; i < 20 && submenu()->current_menu_kind != mSM_OVL_HBX; i++) frame();
        ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_HBX);
        Menu_info* hbx = &ovl()->menu_info[mSM_OVL_HBX];
        EXPECT_EQ(hbx->param1, mode);
        EXPECT_EQ(hbx->param_data, transfer);
        // The edit-end question answered "quit": the images window leaves.
        for (s32 i = 0; i < 40 && hbx->proc_status != mSM_OVL_PROC_PLAY; i++) frame();
        // The answer is written straight into the menu fields instead of being chosen with
        // buttons: the child waits on the question, which is already moving to its end with 2 in
        // param2. One frame lets the menu act on that before next_kind is cleared.
        hbx->proc_status = mSM_OVL_PROC_WAIT;
        hbx->next_kind = mSM_OVL_EDITENDCHK;
        ovl()->menu_info[mSM_OVL_EDITENDCHK].proc_status = mSM_OVL_PROC_MOVE;
        ovl()->menu_info[mSM_OVL_EDITENDCHK].next_proc_status = mSM_OVL_PROC_END;
        ovl()->menu_info[mSM_OVL_EDITENDCHK].param2 = 2;
        frame();
        hbx->next_kind = mSM_OVL_NONE;
        bool slid_out = false;
        for (s32 i = 0; i < 80 && submenu()->move_step != 0; i++) {
            if (ovl()->needlework_ovl != nullptr && nw()->next_proc_status == mSM_OVL_PROC_END) {
                EXPECT_EQ(nw()->move_flags, 0);
                EXPECT_EQ(nw()->play_started, 0);
                slid_out = true;
            }
            frame();
        }
        EXPECT_TRUE(slid_out);
    }
    // Without the transfer data the request is refused.
    mSM_open_submenu_new(submenu(), mSM_OVL_NEEDLEWORK, 3, 0, nullptr);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_NONE);
    mSM_open_submenu_new(submenu(), mSM_OVL_NEEDLEWORK, 4, 0, nullptr);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_NONE);
}

TEST_F(Needlework, LookupGuardsAndBits) {
    // A saved order entry that names no design reads as its place.
    priv()->design_order[3] = 8;
    priv()->design_order[4] = 0xFF;
    priv()->design_order[5] = 7;
    // The window is not open yet, so these read the player's own order. 8 and 0xFF lie outside
    // designs 0 to 7 and fall back to the place; 7, the last valid number, is kept.
    EXPECT_EQ(mNW_get_image_no(submenu(), 3), 3);
    EXPECT_EQ(mNW_get_image_no(submenu(), 4), 4);
    EXPECT_EQ(mNW_get_image_no(submenu(), 5), 7);
    EXPECT_EQ(mNW_get_image_pal(submenu(), 5), mNW_PaletteIdx2Palette(7));
    // One bad place is enough to refuse the whole swap, whichever argument it is: 8 is one past
    // the last place, -1 one before the first.
    mNW_swap_image_no(submenu(), 0, 8);
    mNW_swap_image_no(submenu(), -1, 0);
    EXPECT_EQ(saved_order(0), 0);
    EXPECT_EQ(mNW_get_image_data(submenu(), 8), nullptr);
    open(0, nullptr, mSM_OVL_PROC_PLAY);
    for (s32 n : {0, 7}) {
        EXPECT_FALSE(mNW_check_hide_flg(submenu(), n));
        mNW_on_hide_flg(submenu(), n);
        EXPECT_TRUE(mNW_check_hide_flg(submenu(), n));
    }
    mNW_on_hide_flg(submenu(), 8);
    // Bits 0 and 7 make 0x01 + 0x80 = 0x81. A flag for place 8 would give 0x181, so this also
    // shows that the call above set nothing.
    EXPECT_EQ(nw_ovl_data.hide_bits, 0x81);
    EXPECT_FALSE(mNW_check_hide_flg(submenu(), 8));
    // Bits 0 to 8 are all set, so the false answer for place 8 comes from the range check and not
    // from a clear bit.
    nw_ovl_data.mark_bits = 0x1FF;
    EXPECT_TRUE(mNW_check_mark_flg(submenu(), 7));
    EXPECT_FALSE(mNW_check_mark_flg(submenu(), 8));
    mNW_clear_mark_flg(submenu());
    mNW_clear_hide_flg(submenu());
    EXPECT_EQ(nw_ovl_data.mark_bits, 0);
    EXPECT_EQ(nw_ovl_data.hide_bits, 0);
}

// Picture addresses come from the lookups, which answer from the copy in card mode, so build this
// table after the window opens and again after any swap. Pictures are named by design and not by
// place: with 0 and 7 swapped, place 0 would show design 7.
menu_dl_trace::Names needlework_names(Submenu* submenu) {
    menu_dl_trace::Names names = {
        {needlework_before_model, "needlework_before_model"}, {inv_md_base_model_before, "inv_md_base_model_before"},
        {inv_md_base_model_a, "inv_md_base_model_a"},         {inv_md_base_model_b, "inv_md_base_model_b"},
        {nee_win_model, "nee_win_model"},                     {nee_win2_model, "nee_win2_model"},
        {nee_sav_markT_model, "nee_sav_markT_model"},         {nee_win_pal, "nee_win_pal"},
        {nee_win_tex, "nee_win_tex"}};
    const Gfx* places[8] = {nee_win_d1T_model, nee_win_d2T_model, nee_win_d3T_model, nee_win_d4T_model,
                            nee_win_d5T_model, nee_win_d6T_model, nee_win_d7T_model, nee_win_d8T_model};
    for (s32 i = 0; i < 8; i++) {
        names[places[i]] = "place " + std::to_string(i);
        names[mNW_get_image_texture(submenu, i)] = "design " + std::to_string(mNW_get_image_no(submenu, i));
        names[mNW_get_image_pal(submenu, i)] = "palette " + std::to_string(mNW_get_image_data(submenu, i)->palette);
    }
    return names;
}

// The drifting tile's own scroll list has no name: its binding reads as
// "seg 8 tile".
std::vector<std::string> trace_of(const menu_dl_trace::Names& names) {
    std::vector<std::string> trace = menu_dl_trace::read(graph_class, names);
    for (std::string& line : trace) {
        if (line.rfind("seg 8 ?", 0) == 0) line = "seg 8 tile";
    }
    return trace;
}

// A design's icon: its picture and palette on segments 8 and 9, white or
// dimmed, the icon's two models (the second the card window's own while it
// is open); nothing below a scale of 0.05.
TEST_F(Needlework, IconsShowTheDesignInTheIconModels) {
    open(0, nullptr, mSM_OVL_PROC_PLAY);
    const menu_dl_trace::Names names = needlework_names(submenu());
    Graph* graph = play()->game.graph;
    struct Case {
        const char* what;
        s32 dim;
        f32 scale;
        bool card;
        std::vector<std::string> lines;
    } cases[] = {
        {"below 0.05: nothing", 0, 0.04f, false, {}},
        {"white at half size", 0, 0.5f, false,
         {"mtx 10,-6 scale 0.5,0.5", "seg 8 design 2", "seg 9 palette 2", "prim 255,255,255,255",
          "inv_md_base_model_before", "inv_md_base_model_a"}},
        {"dimmed", 1, 0.3f, false,
         {"mtx 10,-6 scale 0.3,0.3", "seg 8 design 2", "seg 9 palette 2", "prim 0,0,0,80", "inv_md_base_model_before",
          "inv_md_base_model_a"}},
        {"the card window's second part while it is open", 0, 1.0f, true,
         {"mtx 10,-6", "seg 8 design 2", "seg 9 palette 2", "prim 255,255,255,255", "inv_md_base_model_before",
          "inv_md_base_model_b"}},
    };
    for (const Case& c : cases) {
        Cporiginal_Overlay* kept = ovl()->cporiginal_ovl;
        // A non-null pointer here is enough to make the draw choose the card window's model. The
        // old value goes back straight after the draw, so nothing later finds that window open.
        if (c.card) ovl()->cporiginal_ovl = reinterpret_cast<Cporiginal_Overlay*>(&nw_ovl_data);
        graph_setup_double_buffer(&graph_class);
        mNW_draw_original(submenu(), graph, 2, c.dim, 10.0f, -6.0f, c.scale);
        ovl()->cporiginal_ovl = kept;
        // The whole trace is compared, so an extra command fails too; at scale 0.04 not even a
        // matrix may be recorded.
        EXPECT_EQ(trace_of(names), c.lines) << c.what;
    }
    // The save mark blinks 0-20-0 over 40 frames.
    struct Mark { u32 frame; u8 prim_g, env_r, env_g; };
    // Frame 7 is phase 7 of 20: prim green 95 + 90 x 7 / 20 = 126, env red 60 x 7 / 20 = 21, env
    // green 210 + 40 x 7 / 20 = 224, fractions dropped. After 20 the phase falls, so frame 25
    // counts as 15 and 39 as 1; frame 40 starts again at 0.
    const Mark marks[] = {{0, 95, 0, 210}, {7, 126, 21, 224}, {20, 185, 60, 250}, {25, 162, 45, 240},
                          {39, 99, 3, 212}, {40, 95, 0, 210}};
    for (const Mark& m : marks) {
        const mNW_mark_colours c = mNW_sav_mark_colours(m.frame);
        EXPECT_EQ(c.prim_g, m.prim_g) << m.frame;
        EXPECT_EQ(c.env_r, m.env_r) << m.frame;
        EXPECT_EQ(c.env_b, m.env_r) << m.frame;
        EXPECT_EQ(c.env_g, m.env_g) << m.frame;
    }
}

// The window at (5, -3) and its mode's offset: the draw mode, the drifting
// tile, palette and background, the window of its style; each place not
// hidden with its design; in the card modes the save marks on the marked
// places, a hidden one too.
TEST_F(Needlework, TheWindowDrawsItsPlacesAndSaveMarks) {
    struct Case {
        const char* what;
        s32 mode, state;
        // An unbroken run of trace lines, searched for from its first entry; the trace may go on
        // after it.
        std::vector<std::string> lines;
        std::vector<std::string> absent;
    } cases[] = {
        {"mode 0, place 3 hidden", 0, mSM_OVL_PROC_PLAY,
         {"mtx 15,-3", "needlework_before_model", "seg 8 tile", "seg 9 nee_win_pal", "seg 11 nee_win_tex",
          "nee_win_model", "seg 9 palette 0", "seg 8 design 0", "place 0", "seg 9 palette 1", "seg 8 design 1",
          "place 1", "seg 9 palette 2", "seg 8 design 2", "place 2", "seg 9 palette 4", "seg 8 design 4", "place 4"},
         {"place 3", "nee_sav_markT_model", "nee_win2_model"}},
        {"mode 1 stands 46 to the right", 1, mSM_OVL_PROC_PLAY, {"mtx 51,-3", "needlework_before_model"}, {}},
        {"the card mode: the second style and the marks", 2, mSM_OVL_PROC_WAIT,
         {"mtx 5,-3", "needlework_before_model", "seg 8 tile", "seg 9 nee_win_pal", "seg 11 nee_win_tex",
          "nee_win2_model", "seg 9 palette 0", "seg 8 design 0", "place 0"},
         {"nee_win_model"}},
    };
    for (const Case& c : cases) {
        // The fixture has already opened a bench, so that one is closed before SetUp opens the
        // next. TearDown closes the last.
        close_bench();
        SetUp();
        open(c.mode, nullptr, c.state);
        const menu_dl_trace::Names names = needlework_names(submenu());
        mNW_on_hide_flg(submenu(), 3);
        // Set in every mode on purpose: mode 0 has the same bits and must still draw no mark.
        nw_ovl_data.mark_bits = 0x88;  // places 3 and 7
        // Written after the last frame, so no movement changes it before the draw. The mode's
        // offset comes on top: x 5 becomes 15 in mode 0 and 51 in mode 1, and stays 5 in mode 2.
        nw()->position[0] = 5.0f;
        nw()->position[1] = -3.0f;
        graph_setup_double_buffer(&graph_class);
        mNW_needlework_ovl_draw(submenu(), play());
        const std::vector<std::string> trace = trace_of(names);
        EXPECT_EQ(menu_dl_trace::slice(trace, c.lines[0], c.lines.size()), c.lines) << c.what;
        for (const auto& line : c.absent) {
            EXPECT_EQ(std::count(trace.begin(), trace.end(), line), 0) << c.what << ": " << line;
        }
        if (c.mode == 2) {
            // No frame runs between the draw and this line, so the counter, and with it the blink
            // colour, is the one the draw used.
            const mNW_mark_colours m = mNW_sav_mark_colours(play()->game.frame_counter);
            char prim[32], env[32];
            std::snprintf(prim, sizeof prim, "prim 0,%d,0,255", m.prim_g);
            std::snprintf(env, sizeof env, "env %d,%d,%d,255", m.env_r, m.env_g, m.env_b);
            // The marks follow the last place and share one colour setting. Both stand at the same
            // x, with y 58 apart: 13 for place 3 and -45 for place 7.
            EXPECT_EQ(menu_dl_trace::slice(trace, "place 7", 7),
                      (std::vector<std::string>{"place 7", prim, env, "mtx -51,13", "nee_sav_markT_model",
                                                "mtx -51,-45", "nee_sav_markT_model"}))
                << "marks on places 3 (hidden) and 7";
        }
    }
}

}  // namespace
