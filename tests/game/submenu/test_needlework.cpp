// The needlework window on the menu bench: which record each mode changes,
// how the card and handheld modes end with their child, the place lookups'
// guards, and the icon and save-mark drawing.
#include "menu_bench.h"

#include "submenu/m_needlework_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

using menu_bench::MenuBench;

class Needlework : public MenuBench {
protected:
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
        mNW_swap_image_no(submenu(), 0, 7);
        EXPECT_EQ(saved_order(0), 7);
        EXPECT_EQ(saved_order(7), 0);
        EXPECT_EQ(mNW_get_image_texture(submenu(), 0)[0], 0x17);
        mNW_swap_image_no(submenu(), 0, 7);
        run_until_closed(80, BUTTON_B);
        EXPECT_EQ(ovl()->needlework_ovl, nullptr);
    }
}

TEST_F(Needlework, CardModeWorksOnACopyThatRepairUndoesAndEndsWithItsChild) {
    open(2, nullptr, mSM_OVL_PROC_WAIT);
    for (s32 i = 0; i < 20 && submenu()->current_menu_kind != mSM_OVL_CPORIGINAL; i++) frame();
    ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_CPORIGINAL);
    EXPECT_EQ(ovl()->menu_info[mSM_OVL_CPORIGINAL].param1, 2);
    EXPECT_EQ(mNW_with_cporiginal_check(submenu()), 1);
    // Changes go to the copy; the player's record keeps its order.
    mNW_swap_image_no(submenu(), 1, 6);
    EXPECT_EQ(mNW_get_image_no(submenu(), 1), 6);
    EXPECT_EQ(saved_order(1), 1);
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
        static u8 transfer[8 * 544] = {};
        open(mode, transfer, mSM_OVL_PROC_WAIT);
        for (s32 i = 0; i < 20 && submenu()->current_menu_kind != mSM_OVL_HBX; i++) frame();
        ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_HBX);
        Menu_info* hbx = &ovl()->menu_info[mSM_OVL_HBX];
        EXPECT_EQ(hbx->param1, mode);
        EXPECT_EQ(hbx->param_data, transfer);
        // The edit-end question answered "quit": the images window leaves.
        for (s32 i = 0; i < 40 && hbx->proc_status != mSM_OVL_PROC_PLAY; i++) frame();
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
    EXPECT_EQ(mNW_get_image_no(submenu(), 3), 3);
    EXPECT_EQ(mNW_get_image_no(submenu(), 4), 4);
    EXPECT_EQ(mNW_get_image_no(submenu(), 5), 7);
    EXPECT_EQ(mNW_get_image_pal(submenu(), 5), mNW_PaletteIdx2Palette(7));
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
    EXPECT_EQ(nw_ovl_data.hide_bits, 0x81);
    EXPECT_FALSE(mNW_check_hide_flg(submenu(), 8));
    nw_ovl_data.mark_bits = 0x1FF;
    EXPECT_TRUE(mNW_check_mark_flg(submenu(), 7));
    EXPECT_FALSE(mNW_check_mark_flg(submenu(), 8));
    mNW_clear_mark_flg(submenu());
    mNW_clear_hide_flg(submenu());
    EXPECT_EQ(nw_ovl_data.mark_bits, 0);
    EXPECT_EQ(nw_ovl_data.hide_bits, 0);
}

TEST_F(Needlework, IconAndSaveMarkDrawing) {
    Graph* graph = play()->game.graph;
    THA_GA* list = gfx_buf_overlay(graph);
    const Gfx* before = THA_GA_getHeadPtr(list);
    mNW_draw_original(submenu(), graph, 2, 0, 10.0f, 10.0f, 0.04f);
    EXPECT_EQ(THA_GA_getHeadPtr(list), before);
    struct Case { s32 dim; u64 colour; };
    for (const Case& c : {Case{0, 0xFFFFFFFFull}, Case{1, 0x00000050ull}}) {
        before = THA_GA_getHeadPtr(list);
        mNW_draw_original(submenu(), graph, 2, c.dim, 10.0f, 10.0f, 0.05f);
        bool found = false, texture = false;
        for (const Gfx* g = before; g < THA_GA_getHeadPtr(list); g++) {
            if ((g->w0 >> 24) == 0xFA) found = g->w1 == c.colour;
            if ((g->w0 >> 24) == 0xFD) texture = g->w1 == gfx_addr(mNW_get_image_texture(submenu(), 2));
        }
        EXPECT_TRUE(found) << c.dim;
        EXPECT_TRUE(texture);
    }
    // The save mark blinks 0-20-0 over 40 frames.
    struct Mark { u32 frame; u8 prim_g, env_r, env_g; };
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

}  // namespace
