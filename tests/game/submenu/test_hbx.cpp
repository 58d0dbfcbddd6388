// The handheld design images window on the menu bench: which own design the
// player wears, copying an image onto an own design, the edit-end answers,
// the card's single image and the image quad's drawing.
#include "menu_bench.h"

#include "submenu/m_hand_ovl.h"
#include "submenu/m_hbx_ovl.h"
#include "submenu/m_needlework_ovl.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <vector>
#include "player_records/m_private_types.h"

extern Gfx hbx_gfx_table[8][32];
extern Gfx cad_win_model[];
extern Gfx cad_win_mode[];
extern Gfx hbx_win_w_before_model[];
extern Gfx hbx_win_w1T_model[];

namespace {

using menu_bench::MenuBench;

class Hbx : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        for (s32 i = 0; i < 8; i++) {
            priv()->design_order[i] = (u8)i;
            Original_data* d = reinterpret_cast<Original_data*>(priv()->design[i]);
            mNW_InitOriginalData(d);
            d->texture[0] = (u8)(0x10 + i);
        }
        // Eight received images, each byte its image's number and place.
        images_.resize(8 * mGB_IMAGE_BYTES);
        for (size_t i = 0; i < images_.size(); i++) images_[i] = (u8)(i / mGB_IMAGE_BYTES * 31 + i % 7);
        for (s32 i = 0; i < 8; i++) images_[i * mGB_IMAGE_BYTES + 10] = (u8)i;  // palette numbers
    }
    void TearDown() override { close_bench(); }
    Menu_info* gb() { return &ovl()->menu_info[mSM_OVL_HBX]; }
    // Opens the needlework window in a handheld mode and runs until its
    // child plays.
    void open(s32 mode) {
        mSM_open_submenu_new(submenu(), mSM_OVL_NEEDLEWORK, mode, 0, images_.data());
        for (s32 i = 0; i < 80; i++) {
            frame();
            if (ovl() != nullptr && ovl()->hbx_ovl != nullptr && gb()->proc_status == mSM_OVL_PROC_PLAY &&
                gb()->play_started)
                return;
        }
        FAIL() << "the images window never played";
    }
    // The edit-end question starting to close with an answer.
    void answer(s32 param2) {
        gb()->proc_status = mSM_OVL_PROC_WAIT;
        gb()->next_kind = mSM_OVL_EDITENDCHK;
        Menu_info* q = &ovl()->menu_info[mSM_OVL_EDITENDCHK];
        q->proc_status = mSM_OVL_PROC_MOVE;
        q->next_proc_status = mSM_OVL_PROC_END;
        q->param2 = param2;
        mGB_hbx_ovl_move(submenu());
        // The question's own end hands the chain back.
        gb()->next_kind = mSM_OVL_NONE;
    }
    std::vector<u8> images_;
};

TEST_F(Hbx, TheWornOwnDesignIsTheLastSlotOfItsNumber) {
    struct Case {
        u16 cloth;
        std::vector<u8> order;
        s32 worn;
    };
    const std::vector<Case> cases = {
        {0x2400 - 0x2400 + 5, {0, 1, 2, 3, 4, 5, 6, 7}, mGB_NO_WORN},  // a shop cloth
        {256 + 5, {0, 1, 2, 3, 4, 5, 6, 7}, 5},
        {256 + 2, {2, 1, 2, 3, 4, 5, 6, 2}, 7},  // the last match counts
        {256 + 7, {0, 1, 2, 3, 4, 5, 6, 6}, mGB_NO_WORN},
        {256 + 0, {7, 6, 5, 4, 3, 2, 1, 0}, 7},
    };
    for (const Case& c : cases) {
        priv()->cloth_idx = c.cloth;
        std::memcpy(priv()->design_order, c.order.data(), 8);
        open(3);
        EXPECT_EQ(ovl()->hbx_ovl->worn_slot, c.worn) << c.cloth;
        EXPECT_EQ(mGB_get_change_flg(), 0);
        answer(2);
        run_until_closed(200);
    }
}

TEST_F(Hbx, CopyingLandsByteExactAndMarksTheWornDesign) {
    priv()->cloth_idx = 256 + 5;
    open(3);
    ASSERT_EQ(ovl()->hbx_ovl->worn_slot, 5);
    // Outside the images or the own designs: nothing changes.
    const Original_data before = *mNW_get_image_data(submenu(), 5);
    for (auto [held, slot] : std::vector<std::pair<u16, u16>>{
             {0xFE8D, 0xFE2B}, {0xFE96, 0xFE2B}, {0xFE90, 0xFE25}, {0xFE90, 0xFE2E}, {0x2201, 5}}) {
        mGB_copy_image(submenu(), held, slot);
        EXPECT_EQ(std::memcmp(mNW_get_image_data(submenu(), 5), &before, sizeof before), 0) << held << " " << slot;
    }
    EXPECT_EQ(mGB_get_change_flg(), 0);
    // Image 3 onto own design 2 (not worn), then image 2 onto 5 (worn).
    mGB_copy_image(submenu(), 0xFE8E + 3, 0xFE26 + 2);
    EXPECT_EQ(std::memcmp(mNW_get_image_data(submenu(), 2), &images_[3 * mGB_IMAGE_BYTES], mGB_IMAGE_BYTES), 0);
    EXPECT_EQ(mGB_get_change_flg(), 0);
    mGB_copy_image(submenu(), 0xFE8E + 2, 0xFE26 + 5);
    EXPECT_EQ(std::memcmp(mNW_get_image_data(submenu(), 5), &images_[2 * mGB_IMAGE_BYTES], mGB_IMAGE_BYTES), 0);
    EXPECT_EQ(mGB_get_change_flg(), 1);
    // The first image onto the first design, the last onto the last.
    mGB_copy_image(submenu(), 0xFE8E, 0xFE26);
    EXPECT_EQ(std::memcmp(mNW_get_image_data(submenu(), 0), &images_[0], mGB_IMAGE_BYTES), 0);
    mGB_copy_image(submenu(), 0xFE8E + 7, 0xFE26 + 7);
    EXPECT_EQ(std::memcmp(mNW_get_image_data(submenu(), 7), &images_[7 * mGB_IMAGE_BYTES], mGB_IMAGE_BYTES), 0);
    EXPECT_EQ(mGB_get_image_texture(submenu(), 7), &images_[7 * mGB_IMAGE_BYTES + 32]);
    EXPECT_EQ(mGB_get_image_name(submenu(), 1), &images_[mGB_IMAGE_BYTES]);
    EXPECT_EQ(mGB_get_image_texture(submenu(), 8), nullptr);
}

TEST_F(Hbx, TheEditEndAnswersKeepGoOnOrQuit) {
    priv()->cloth_idx = 256 + 5;
    // Keep: the copied design reaches the player's record; the window leaves.
    open(3);
    mGB_copy_image(submenu(), 0xFE8E + 4, 0xFE26 + 5);
    answer(0);
    EXPECT_EQ(gb()->proc_status, mSM_OVL_PROC_MOVE);
    EXPECT_EQ(gb()->next_proc_status, mSM_OVL_PROC_END);
    EXPECT_EQ(gb()->move_flags, 2);
    EXPECT_EQ(std::memcmp(priv()->design[5], &images_[4 * mGB_IMAGE_BYTES], mGB_IMAGE_BYTES), 0);
    EXPECT_EQ(mGB_get_change_flg(), 1);
    run_until_closed(200);
    // Go on: back to Play, nothing stored.
    open(3);
    mGB_copy_image(submenu(), 0xFE8E + 1, 0xFE26 + 5);
    answer(1);
    EXPECT_EQ(gb()->proc_status, mSM_OVL_PROC_PLAY);
    EXPECT_EQ(std::memcmp(priv()->design[5], &images_[4 * mGB_IMAGE_BYTES], mGB_IMAGE_BYTES), 0);
    // Quit: the window leaves, the change forgotten.
    answer(2);
    EXPECT_EQ(gb()->next_proc_status, mSM_OVL_PROC_END);
    EXPECT_EQ(mGB_get_change_flg(), 0);
    EXPECT_EQ(std::memcmp(priv()->design[5], &images_[4 * mGB_IMAGE_BYTES], mGB_IMAGE_BYTES), 0);
    run_until_closed(200);
    // An answer while another child closes is not the question's.
    open(3);
    gb()->proc_status = mSM_OVL_PROC_WAIT;
    gb()->next_kind = mSM_OVL_WARNING;
    mGB_hbx_ovl_move(submenu());
    EXPECT_EQ(gb()->proc_status, mSM_OVL_PROC_WAIT);
    gb()->next_kind = mSM_OVL_NONE;
}

// The player's way with an image: A on it offers the grab, the grab puts
// its image in the hand, the stick carries it across to the own designs, A
// there asks first (after the tags closed and the slot was decided again)
// and the put copies it; A on an own design with an empty hand refuses.
TEST_F(Hbx, AnImageIsCarriedOntoAnOwnDesignThroughThePutQuestion) {
    open(3);
    Tag_Overlay* tag = ovl()->tag_ovl;
    Hand_Overlay* hand = ovl()->hand_ovl;
    auto settle = [&](u16 button) {
        frame(button);
        for (s32 i = 0; i < 30; i++) frame();
    };
    for (s32 i = 0; i < 20; i++) frame();
    tag->tags[0].table = mTG_TABLE_HBX;
    tag->tags[0].col = 2;
    tag->tags[0].row = 0;
    settle(BUTTON_A);
    EXPECT_EQ(tag->tags[1].kind, mTG_KIND_CATCH);
    settle(BUTTON_B);
    settle(BUTTON_L);
    EXPECT_EQ(hand->item, mGB_IMAGE_FIRST + 2);
    settle(BUTTON_CRIGHT);
    settle(BUTTON_CRIGHT);
    EXPECT_EQ(tag->tags[0].table, mTG_TABLE_HBX_NW) << "right of the images' last column";
    EXPECT_EQ(tag->tags[0].col, 0);
    EXPECT_EQ(tag->tags[0].row, 1);
    frame(BUTTON_A);
    EXPECT_EQ(tag->sel_tag, 0) << "no tag yet: the tags close and the slot is decided again";
    EXPECT_NE(tag->flags & 3, 0);
    for (s32 i = 0; i < 30; i++) frame();
    ASSERT_EQ(tag->sel_tag, 1);
    EXPECT_EQ(tag->tags[1].kind, mTG_KIND_PUT_CHK);
    EXPECT_EQ(tag->flags & 7, 0);
    settle(BUTTON_A);
    EXPECT_EQ(std::memcmp(mNW_get_image_data(submenu(), 2), &images_[2 * mGB_IMAGE_BYTES], mGB_IMAGE_BYTES), 0);
    EXPECT_EQ(hand->item, 0);
    rec().sounds.clear();
    settle(BUTTON_A);
    EXPECT_EQ(tag->sel_tag, 0) << "an empty hand opens nothing on an own design";
    EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 4106), 1);
    settle(BUTTON_CLEFT);
    EXPECT_EQ(tag->tags[0].table, mTG_TABLE_HBX);
    EXPECT_EQ(tag->tags[0].col, 3);
    EXPECT_EQ(tag->tags[0].row, 0);
}

// The handheld's images (four by two) and the card's one image beside the
// own designs (two by four): the stick crosses between them.
TEST_F(Hbx, TheStickCrossesBetweenTheImagesAndTheOwnDesigns) {
    struct Case {
        const char* what;
        s32 table, col, row, dir;
        s32 moved, table_after, col_after, row_after;
    };
    const s32 R = mSM_TRIG_RIGHT, L = mSM_TRIG_LEFT;
    const Case handheld[] = {
        {"right of the images' top row", mTG_TABLE_HBX, 3, 0, R, 1, mTG_TABLE_HBX_NW, 0, 1},
        {"right of their lower row", mTG_TABLE_HBX, 3, 1, R, 1, mTG_TABLE_HBX_NW, 0, 2},
        {"left of the designs' second row", mTG_TABLE_HBX_NW, 0, 1, L, 1, mTG_TABLE_HBX, 3, 0},
        {"left of their third row", mTG_TABLE_HBX_NW, 0, 2, L, 1, mTG_TABLE_HBX, 3, 1},
        {"left of the images stays", mTG_TABLE_HBX, 0, 0, L, 0, mTG_TABLE_HBX, 0, 0},
    };
    const Case card[] = {
        {"right of the card's image", mTG_TABLE_CARD, 0, 0, R, 1, mTG_TABLE_CARD_NW, 0, 1},
        {"left of the designs", mTG_TABLE_CARD_NW, 0, 3, L, 1, mTG_TABLE_CARD, 0, 0},
        {"right of the designs stays", mTG_TABLE_CARD_NW, 1, 0, R, 0, mTG_TABLE_CARD_NW, 1, 0},
    };
    for (s32 mode : {3, 4}) {
        open(mode);
        Tag_Window* t = &ovl()->tag_ovl->tags[0];
        for (const Case& c : mode == 3 ? std::vector<Case>(std::begin(handheld), std::end(handheld))
                                       : std::vector<Case>(std::begin(card), std::end(card))) {
            t->table = c.table;
            t->col = c.col;
            t->row = c.row;
            ovl()->trigger = c.dir;
            EXPECT_EQ(mTG_move_cursol_base(submenu(), t, gb()), c.moved) << c.what;
            EXPECT_EQ(t->table, c.table_after) << c.what;
            EXPECT_EQ(t->col, c.col_after) << c.what;
            EXPECT_EQ(t->row, c.row_after) << c.what;
        }
        ovl()->trigger = 0;
        answer(2);
        run_until_closed(200);
    }
}

TEST_F(Hbx, ACardShowsOneImageOnItsOwnTables) {
    open(4);
    EXPECT_EQ(ovl()->tag_ovl->tags[0].table, mTG_TABLE_CARD);
    EXPECT_NE(mGB_get_image_texture(submenu(), 0), nullptr);
    EXPECT_EQ(mGB_get_image_texture(submenu(), 1), nullptr) << "a card holds one image";
    const Original_data before = *mNW_get_image_data(submenu(), 3);
    mGB_copy_image(submenu(), 0xFE8E + 1, 0xFE26 + 3);
    EXPECT_EQ(std::memcmp(mNW_get_image_data(submenu(), 3), &before, sizeof before), 0);
    answer(2);
    run_until_closed(200);
    open(3);
    EXPECT_EQ(ovl()->tag_ovl->tags[0].table, mTG_TABLE_HBX);
}

TEST_F(Hbx, TheImageQuadIsNotDrawnBelowAScaleOfOneTwentieth) {
    open(3);
    for (auto [scale, drawn] : std::vector<std::pair<f32, bool>>{{0.049f, false}, {0.05f, true}, {1.0f, true}}) {
        graph_setup_double_buffer(&graph_class);
        mGB_draw_hbx(submenu(), &graph_class, 2, 0, 10.0f, 20.0f, scale);
        EXPECT_EQ(!overlay_opcodes().empty(), drawn) << scale;
    }
    graph_setup_double_buffer(&graph_class);
    mGB_draw_hbx(submenu(), &graph_class, 2, 1, 10.0f, 20.0f, 1.0f);
    const std::vector<u8> ops = overlay_opcodes();
    EXPECT_EQ(std::count(ops.begin(), ops.end(), 0xDE), 2) << "the base model's two lists";
}

TEST_F(Hbx, TheWindowDrawsEveryImageOfTheHandheldAndTheCardsOne) {
    open(3);
    graph_setup_double_buffer(&graph_class);
    mGB_hbx_ovl_draw(submenu(), play());
    std::vector<const void*> segment8, calls;
    const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
    for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
        if ((u32)g->w0 == 0xDB060020u) segment8.push_back(reinterpret_cast<const void*>(g->w1));
        if ((u32)(g->w0 >> 24) == 0xDE) calls.push_back(reinterpret_cast<const void*>(g->w1));
    }
    for (s32 i = 0; i < 8; i++) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), hbx_gfx_table[i]), calls.end()) << i;
        EXPECT_NE(std::find(segment8.begin(), segment8.end(), &images_[i * mGB_IMAGE_BYTES + 32]), segment8.end()) << i;
    }
    answer(2);
    run_until_closed(200);
    open(4);
    graph_setup_double_buffer(&graph_class);
    mGB_hbx_ovl_draw(submenu(), play());
    std::vector<std::pair<u32, const void*>> cmds;
    head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
    for (const Gfx* g = graph_class.overlay_start; g < head; g++) cmds.push_back({(u32)g->w0, reinterpret_cast<const void*>(g->w1)});
    const auto card = std::find(cmds.begin(), cmds.end(), std::make_pair(0xDE000000u, (const void*)cad_win_model));
    ASSERT_NE(card, cmds.end());
    EXPECT_NE(std::find(cmds.begin(), card, std::make_pair(0xDB060020u, (const void*)&images_[32])), card);
    EXPECT_NE(std::find(cmds.begin(), card, std::make_pair(0xDB060024u, (const void*)mGB_get_image_pal(submenu(), 0))),
              card);
}

// Both frames drift their background with the menus' scroll: after the
// set-up model and before the panels, a call of a tile list whose offset is
// the frame's place less four times the scroll (the handheld's from
// (220, 360), the card's from its origin).
TEST_F(Hbx, BothFramesScrollTheirBackgroundBeforeTheirPanels) {
    struct Case {
        s32 mode;
        const Gfx* before;
        const Gfx* after;
        u32 x, y;
    } cases[] = {{3, hbx_win_w_before_model, hbx_win_w1T_model, 220 - 4 * 5, 360 - 4 * 3},
                 {4, cad_win_mode, cad_win_model, (0u - 4 * 5) & 0x7FF, (0u - 4 * 3) & 0x7FF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        open(c.mode);
        ovl()->bg_scroll[0] = 5.0f;
        ovl()->bg_scroll[1] = 3.0f;
        graph_setup_double_buffer(&graph_class);
        mGB_hbx_ovl_draw(submenu(), play());
        std::vector<const Gfx*> calls;
        for (const Gfx* g = graph_class.overlay_start; g < THA_GA_getHeadPtr(&graph_class.overlay_thaga); g++)
            if ((u32)(g->w0 >> 24) == 0xDE) calls.push_back(reinterpret_cast<const Gfx*>(g->w1));
        const auto before = std::find(calls.begin(), calls.end(), c.before);
        const auto after = std::find(calls.begin(), calls.end(), c.after);
        ASSERT_NE(before, calls.end());
        ASSERT_NE(after, calls.end());
        std::vector<const Gfx*> tiles;
        for (auto it = before + 1; it != after; ++it)
            for (const Gfx* g = *it; (u32)(g->w0 >> 24) != 0xDF && g < *it + 4; g++)
                if ((u32)(g->w0 >> 24) == 0xF2) tiles.push_back(g);
        ASSERT_EQ(tiles.size(), 1u) << "one scrolled tile between the set-up and the panels";
        EXPECT_EQ((u32)(tiles[0]->w0 >> 12) & 0xFFF, c.x);
        EXPECT_EQ((u32)tiles[0]->w0 & 0xFFF, c.y);
        answer(2);
        run_until_closed(200);
    }
}

}  // namespace
