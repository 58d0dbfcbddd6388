// The catalog: its pages' index lists and display order, the pages built
// from a player's collection bits, the preview's placement and price by
// kind, the page change, the order's hand-back, the previews' animation, the
// furniture preview's lit drawing and a catalog that finds no room.
#include "menu_bench.h"
#include "menu_models.h"

#include "actor/furniture/ac_my_room.h"
#include "frame/brevik.h"
#include "frame/m_lights.h"
#include "graphics/m_rcp.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_needlework.h"
#include "player_records/m_item_conv.h"
#include "player_records/m_shop.h"
#include "submenu/m_catalog_ovl.h"
#include "submenu/m_submenu_draw.h"
#include "submenu/m_tag_catalog.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

// The shop's goods lists and price tables (game data, zero on the bench).
extern u16 mSP_ftr_list_a[113];
// These bounds appear again as literal counts in save_goods and restore_goods, and as offsets into
// the one buffer that holds the copies. A changed bound has to be changed in all three places, or
// the restore writes the wrong slice back.
extern u16 mSP_ftr_list_b[114];
extern u16 mSP_cloth_list_a[72];
extern u16 mSP_binsen_list_a[21];
extern u16 mSP_wall_list_a[16];
extern u16 ftr_price_table[1304];
extern u16 cloth_price_table[255];
void mHD_hand_ovl_move(Submenu* submenu);

namespace {

using menu_bench::MenuBench;

// Tests name furniture by its index and compare with the item number made here, so the expected
// values follow the game's own conversion. Clothing, umbrellas, fossils and Wobblets go through it
// too, since they are furniture indexes as well.
Item_no ftr(s32 index) { return mNT_ftr_idx_to_ftr_item_no(index, 0); }

// Bit n lives in word n / 32 at place n % 32: furniture 215 is word 6, bit 23. Nothing checks n
// against the array's length, so the caller has to pass an index that the collection has room for.
void set_bit(u32* words, s32 n) { words[n / 32] |= 1u << (n % 32); }

// Fixture for tests that need a player and a running menu. The page tables, goods lists and prices
// are globals shared by the whole test program, so SetUp copies them before filling in known rows
// and TearDown puts them back. Tests set their collection bits first and call open_catalog
// afterwards, because the pages are built from the bits when the catalog opens.
class Catalog : public MenuBench {
protected:
    // The copies have to be taken before the tables are cleared, or TearDown would restore zeros.
    // ftr_collect is not among the fields cleared below, so the tests start from whatever
    // furniture bits open_bench leaves, and the empty-page test depends on there being none.
    void SetUp() override {
        open_bench();
        saved_rows_.assign(mCL_furniture_list, mCL_furniture_list + mCL_FURNITURE_ROWS);
        saved_haniwa_.assign(mCL_haniwa_idx_list, mCL_haniwa_idx_list + mCL_HANIWA_NUM);
        // A cleared row still carries index 0, that is, furniture 0. No test here sets furniture
        // bit 0, so the cleared rows add nothing to the page and its count depends on the rows
        // filled in below.
        std::memset(mCL_furniture_list, 0, sizeof(mCL_furniture_list));
        std::memset(mCL_haniwa_idx_list, 0, sizeof(mCL_haniwa_idx_list));
        // The furniture page's first rows: 214, 215, 218, 25, then 12 drawn
        // as class 13.
        const u16 rows[5] = {214, 215, 218, 25, 12};
        // The draw class is the second field of a row. It is 13 for the fifth row, furniture 12,
        // and 0 for the others, which is why furniture 12 later gets a vertical offset of -13 and
        // furniture 25 gets -3.
        for (s32 i = 0; i < 5; i++) mCL_furniture_list[i] = {rows[i], static_cast<u8>(i == 4 ? 13 : 0), 0};
        // Filled in descending order so that list order and index order disagree: entry 0 is 490,
        // entry 40 is 450 and entry 125 is 365. A page sorted by index would then fail the test
        // that owns both 450 and 365.
        for (s32 i = 0; i < mCL_HANIWA_NUM; i++) mCL_haniwa_idx_list[i] = static_cast<u16>(490 - i);
        std::memset(priv()->wall_collect, 0, sizeof(priv()->wall_collect));
        std::memset(priv()->carpet_collect, 0, sizeof(priv()->carpet_collect));
        std::memset(priv()->paper_collect, 0, sizeof(priv()->paper_collect));
        std::memset(priv()->music_collect, 0, sizeof(priv()->music_collect));
        // Music bits are spread over two fields, and both have to be cleared for the music page to
        // start empty.
        std::memset(priv()->music_collect_ext, 0, sizeof(priv()->music_collect_ext));
        save_goods();
    }
    // Runs in the reverse order of SetUp: the shared tables go back first and the bench closes
    // last. A derived fixture undoes its own table changes before calling this.
    void TearDown() override {
        restore_goods();
        std::copy(saved_rows_.begin(), saved_rows_.end(), mCL_furniture_list);
        std::copy(saved_haniwa_.begin(), saved_haniwa_.end(), mCL_haniwa_idx_list);
        close_bench();
    }

    // Packs five lists into goods_ end to end, starting at offsets 0, 113, 227, 299 and 320 with
    // the end at 336. The two price tables follow the same scheme in prices_, split at 1304.
    // restore_goods cuts at the same places, so the order of the inserts is part of the format.
    void save_goods() {
        goods_.assign(mSP_ftr_list_a, mSP_ftr_list_a + 113);
        goods_.insert(goods_.end(), mSP_ftr_list_b, mSP_ftr_list_b + 114);
        goods_.insert(goods_.end(), mSP_cloth_list_a, mSP_cloth_list_a + 72);
        goods_.insert(goods_.end(), mSP_binsen_list_a, mSP_binsen_list_a + 21);
        goods_.insert(goods_.end(), mSP_wall_list_a, mSP_wall_list_a + 16);
        prices_.assign(ftr_price_table, ftr_price_table + 1304);
        prices_.insert(prices_.end(), cloth_price_table, cloth_price_table + 255);
    }
    // Counterpart of save_goods. The offsets are running sums of the list lengths: 113, then 113 +
    // 114 = 227, + 72 = 299, + 21 = 320, + 16 = 336.
    void restore_goods() {
        const u16* g = goods_.data();
        std::copy(g, g + 113, mSP_ftr_list_a);
        std::copy(g + 113, g + 227, mSP_ftr_list_b);
        std::copy(g + 227, g + 299, mSP_cloth_list_a);
        std::copy(g + 299, g + 320, mSP_binsen_list_a);
        std::copy(g + 320, g + 336, mSP_wall_list_a);
        std::copy(prices_.begin(), prices_.begin() + 1304, ftr_price_table);
        std::copy(prices_.begin() + 1304, prices_.end(), cloth_price_table);
    }

    // Opens kind 20 as a clerk does and runs it to its first list frame.
    Catalog_Overlay* open_catalog() {
        mSM_open_submenu(submenu(), mSM_OVL_CATALOG, 0, 0);
        // The order of the tests in this condition matters. The overlay pointer is null until the
        // submenu has been loaded, and info() follows it without a check, so the two null tests
        // must come first. The limit of 60 frames turns a menu that never starts into a failed
        // assertion instead of an endless loop.
        for (s32 i = 0; i < 60 && !(ovl() != nullptr && ovl()->catalog_ovl != nullptr &&
                                    info()->proc_status == mSM_OVL_PROC_PLAY && info()->play_started);
             i++) {
            frame();
        }
        // One more frame after play has started, so that callers find a list that has already been
        // through an update.
        frame();
        // Null when the overlay or its catalog was never made. Callers assert on this before they
        // use info() or tag0().
        return ovl() != nullptr ? ovl()->catalog_ovl : nullptr;
    }
    // Follows ovl() without a check, so it may be used only once the overlay exists. tag0 below
    // has the same condition.
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_CATALOG]; }
    // The first tag window carries the list's cursor: its row and the front page's cursor move
    // together, as CursorRowMovesThePreview checks.
    Tag_Window* tag0() { return &ovl()->tag_ovl->tags[0]; }

    std::vector<mCL_furniture_row> saved_rows_;
    std::vector<u16> saved_haniwa_;
    std::vector<u16> goods_;
    std::vector<u16> prices_;
    std::vector<u8> small_arena_;  // outlives the bench's close
};

// A plain TEST with no fixture, since these lists need neither a player nor an open menu. It asks
// for single entries, totals and item numbers, and then checks that no list repeats an index.
TEST(CatalogPages, IndexListsInDisplayOrder) {
    // The rows sit where a list leaves simple counting. On the wall and carpet pages 67 and 68
    // take the places of 18 and 26, which move to the end. Clothing runs from 491 to 745, a span
    // of 255 indexes, but shows only 247. Entry 18 there is 517, not 509. An entry before the
    // start, one past the end, or an unknown category gives -1.
    struct Case {
        s32 category, n, index;
    } cases[] = {
        {mCL_WALL, 0, 0},       {mCL_WALL, 17, 17},     {mCL_WALL, 18, 67},     {mCL_WALL, 19, 19},
        {mCL_WALL, 26, 68},     {mCL_WALL, 66, 66},     {mCL_WALL, 67, 18},     {mCL_WALL, 68, 26},
        {mCL_WALL, 69, -1},     {mCL_CARPET, 18, 67},   {mCL_CARPET, 68, 26},   {mCL_CLOTH, 0, 491},
        {mCL_CLOTH, 17, 508},   {mCL_CLOTH, 18, 517},   {mCL_CLOTH, 246, 745},  {mCL_CLOTH, 247, -1},
        {mCL_UMBRELLA, 31, 881}, {mCL_UMBRELLA, 32, 1123}, {mCL_UMBRELLA, 47, 1138}, {mCL_UMBRELLA, 48, 1036},
        {mCL_UMBRELLA, 56, 1119}, {mCL_UMBRELLA, 60, 1139}, {mCL_UMBRELLA, 64, 1281}, {mCL_UMBRELLA, 65, -1},
        {mCL_PAPER, 63, 63},    {mCL_PAPER, 64, -1},    {mCL_FOSSIL, 1, 973},   {mCL_FOSSIL, 2, 972},
        {mCL_FOSSIL, 11, 981},  {mCL_FOSSIL, 12, 983},  {mCL_FOSSIL, 24, 995},  {mCL_FOSSIL, 25, -1},
        {mCL_MUSIC, 139, 139},  {mCL_MUSIC, 140, -1},   {mCL_MUSIC, -1, -1},    {9, 0, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mCL_category_index(c.category, c.n), c.index) << c.category << " entry " << c.n;
    }
    // Indexed by category number. A total is also the first entry that gives -1 in the table
    // above, for example 69 for the wall and 247 for clothing.
    const s32 totals[9] = {659, 69, 69, 247, 65, 64, 127, 25, 140};
    for (s32 c = 0; c < 9; c++) EXPECT_EQ(mCL_category_total(c), totals[c]) << c;
    // An index becomes an item by adding the kind's first item number: wall entry 18 is index 67,
    // so 0x2700 + 0x43 = 0x2743, and music 139 is 0x2A00 + 0x8B = 0x2A8B. Umbrella entries are
    // furniture indexes and go through the furniture conversion.
    EXPECT_EQ(mCL_category_item(mCL_WALL, 18), 0x2743);
    EXPECT_EQ(mCL_category_item(mCL_CARPET, 0), 0x2600);
    EXPECT_EQ(mCL_category_item(mCL_PAPER, 5), 0x20C5);
    EXPECT_EQ(mCL_category_item(mCL_MUSIC, 139), 0x2A8B);
    EXPECT_EQ(mCL_category_item(mCL_UMBRELLA, 64), ftr(1281));
    // Every index of a list once, each list below the most a page holds.
    for (s32 c = 1; c < 9; c++) {
        // The Wobblet order comes from a table that the Catalog fixture fills, and this test runs
        // without that fixture. The furniture page is left out for the same reason by starting the
        // loop at 1.
        if (c == mCL_HANIWA) continue;
        std::vector<s32> seen;
        for (s32 n = 0; n < mCL_category_total(c); n++) seen.push_back(mCL_category_index(c, n));
        // After sorting, equal indexes stand next to each other, so adjacent_find catches a repeat
        // wherever it was in the list.
        std::sort(seen.begin(), seen.end());
        EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << c;
        EXPECT_LT(mCL_category_total(c), mCL_LIST_MAX);
    }
}

// Checks the scale and vertical offset that a furniture row's draw class selects. Classes -1 and
// 41 lie outside the range and give the same pair as class 0, so an unknown class still gets a
// usable placement.
TEST(CatalogPages, DrawClasses) {
    struct Case {
        s32 draw_class;
        f32 scale, y;
    } cases[] = {{0, 0.9f, -3.0f}, {13, 0.9f, -13.0f}, {18, 0.49f, -29.0f}, {40, 0.82f, -30.0f}, {41, 0.9f, -3.0f},
                 {-1, 0.9f, -3.0f}};
    for (const Case& c : cases) {
        // Zero is not an expected value in any row, so an output that the call fails to write
        // shows up as a mismatch.
        f32 s = 0, y = 0;
        mCL_draw_class(c.draw_class, &s, &y);
        EXPECT_FLOAT_EQ(s, c.scale) << c.draw_class;
        EXPECT_FLOAT_EQ(y, c.y) << c.draw_class;
    }
}

// With nothing collected the catalog still opens, with nine pages in their plain order. The
// functions that depend on a current row, mCL_cursor_item, mCL_order_item and the tag's decide
// handler, must then answer 0.
TEST_F(Catalog, NoBitsNineEmptyPagesAndNoPreview) {
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    for (s32 c = 0; c < mCL_CATEGORY_NUM; c++) {
        EXPECT_EQ(cl->lists[c].count, 0) << c;
        EXPECT_EQ(cl->lists[c].complete, 0) << c;
        EXPECT_EQ(cl->order[c], c);
    }
    EXPECT_EQ(cl->previews[0].kind, mCL_KIND_NONE);
    EXPECT_EQ(cl->previews[1].kind, mCL_KIND_NONE);
    EXPECT_EQ(mCL_cursor_item(submenu()), 0);
    EXPECT_EQ(mTG_select_tag_decide_catalog(submenu(), info(), tag0()), 0) << "an empty row opens no order";
    // Starts at a value that is neither true nor false, so the check below proves that the call
    // writes the flag even when there is nothing to order.
    u8 sale = 9;
    EXPECT_EQ(mCL_order_item(submenu(), &sale), 0);
    EXPECT_EQ(sale, 0);
    // Emptied so that the search below sees the text of a single frame and not what was recorded
    // while the menu opened.
    rec().font_lines.clear();
    frame();
    // rfind with position 0 tests for a prefix. The position is printed three characters wide, so
    // zero appears with two blanks in front of it.
    EXPECT_TRUE(std::any_of(rec().font_lines.begin(), rec().font_lines.end(),
                            [](const std::string& l) { return l.rfind("  0 @", 0) == 0; }))
        << "an empty page shows position 0";
}

TEST_F(Catalog, PagesFollowTheBitsInTheTablesOrder) {
    // Furniture 12 and 215 are in the page's rows, 999 is not; the rows'
    // order holds, not the indexes'.
    for (s32 i : {12, 215, 999}) set_bit(priv()->ftr_collect, i);
    mCL_furniture_list[5] = {215, 0, 0};  // a row listed twice shows once
    // Wobblets share the furniture bits. Index 450 is set but is in none of the furniture rows, so
    // it must turn up on the Wobblet page and leave the furniture count at 2.
    set_bit(priv()->ftr_collect, 450);    // a Wobblet
    set_bit(priv()->ftr_collect, 365);
    set_bit(priv()->wall_collect, 18);
    set_bit(priv()->wall_collect, 67);
    set_bit(priv()->wall_collect, 3);
    // Goes through the player-record helpers rather than set_bit because the music bits are split
    // over two fields. All 140 are set, since a page counts as complete only when nothing is
    // missing.
    for (s32 i = 0; i < 140; i++) mPr_set_collect_bit(mPr_music_bits(priv()), i);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    const Catalog_list& f = cl->lists[mCL_FURNITURE];
    ASSERT_EQ(f.count, 2);
    // Row 1 of the table is 215 and row 4 is 12, so 215 leads although its index is higher. The
    // repeated row 5 and the unlisted 999 add nothing.
    EXPECT_EQ(f.items[0], ftr(215));
    EXPECT_EQ(f.items[1], ftr(12));
    EXPECT_EQ(cl->previews[0].item, ftr(215)) << "the first furniture entry is shown at opening";
    EXPECT_EQ(cl->previews[0].kind, mCL_KIND_FTR);
    const Catalog_list& h = cl->lists[mCL_HANIWA];
    ASSERT_EQ(h.count, 2);
    EXPECT_EQ(h.items[0], ftr(450)) << "the Wobblets' own order";
    EXPECT_EQ(h.items[1], ftr(365));
    // The owned indexes 3, 67 and 18 sit at list entries 3, 18 and 67. The page keeps that order
    // and closes the gaps, so they become rows 0, 1 and 2.
    const Catalog_list& w = cl->lists[mCL_WALL];
    ASSERT_EQ(w.count, 3);
    EXPECT_EQ(w.items[0], 0x2703);
    EXPECT_EQ(w.items[1], 0x2743) << "67 stands in the place of 18";
    EXPECT_EQ(w.items[2], 0x2712) << "18 comes last";
    for (s32 c = 0; c < mCL_CATEGORY_NUM; c++) {
        EXPECT_EQ(cl->lists[c].top, 0) << c;
        EXPECT_EQ(cl->lists[c].cursor, 0) << c;
    }
    EXPECT_EQ(cl->lists[mCL_MUSIC].count, 140);
    EXPECT_EQ(cl->lists[mCL_MUSIC].complete, 1);
    EXPECT_EQ(cl->lists[mCL_WALL].complete, 0);
}

// Runs mCL_set_preview over the kinds of item and checks what it derives: the kind, the price, the
// scale, the height and, for furniture, the piece's own offset. The goods lists and price tables
// are filled by hand so that each zero price has a known cause.
TEST_F(Catalog, PreviewPlacementAndPriceByKind) {
    mSP_ftr_list_a[0] = ftr(25);
    mSP_ftr_list_a[1] = ftr(450);
    mSP_ftr_list_a[2] = ftr(980);
    // A zero ends a goods list. It is written out here so that the list stops after the three
    // entries whatever the table held before.
    mSP_ftr_list_a[3] = 0;
    mSP_ftr_list_b[0] = ftr(218);  // a list no priority reaches
    mSP_ftr_list_b[1] = 0;
    mSP_cloth_list_a[0] = 0x2400;  // furniture 491's clothing
    mSP_cloth_list_a[1] = 0;
    mSP_binsen_list_a[0] = 0x20C2;
    mSP_binsen_list_a[1] = 0;
    mSP_wall_list_a[0] = 0x2705;
    mSP_wall_list_a[1] = 0;
    // These pieces get a price of 1000 plus their index, even those expected to show 0. A zero for
    // 218, 450, 980 or 492 therefore comes from the sale rules and not from an empty table.
    // Furniture 491 would give 1491 from this table, so the expected 350 proves that the clothing
    // price is used.
    for (s32 i : {25, 218, 450, 980, 850, 1281, 491, 492}) ftr_price_table[i] = static_cast<u16>(1000 + i);
    cloth_price_table[0] = 350;
    cloth_price_table[1] = 360;
    struct Case {
        Item_no item;
        u16 kind;
        u32 price;
        f32 scale, pos_y, y_offset;
    } cases[] = {
        {ftr(25), mCL_KIND_FTR, 1025, 0.9f, 42.0f, -3.0f},       // furniture in a goods list
        {ftr(12), mCL_KIND_FTR, 0, 0.9f, 42.0f, -13.0f},         // draw class 13, in no list
        {ftr(218), mCL_KIND_FTR, 0, 0.9f, 42.0f, -3.0f},         // only in a list no priority reaches
        {ftr(450), mCL_KIND_FTR, 0, 1.0f, 38.0f, -7.0f},         // a Wobblet: never for sale
        {ftr(980), mCL_KIND_FTR, 0, 0.65f, 45.0f, 0.0f},         // a fossil: never for sale
        {0x1F44, mCL_KIND_FTR, 0, 0.5f, 45.0f, -40.0f},          // the one small fossil
        {ftr(491), mCL_KIND_FTR, 350, 1.0f, 38.0f, -4.0f},       // clothing priced as its clothing item
        {ftr(492), mCL_KIND_FTR, 0, 1.0f, 38.0f, -4.0f},         // clothing in no list
        {ftr(850), mCL_KIND_FTR, 0, 1.0f, 36.0f, 0.0f},          // umbrellas always priced: below
        {ftr(1281), mCL_KIND_FTR, 0, 1.0f, 36.0f, 0.0f},
        {0x20C2, mCL_KIND_PAPER, 0, 0.28f, -93.0f, 0.0f},        // stationery: see below
        {0x2705, mCL_KIND_WALL, 0, 0.5f, -90.0f, 0.0f},
        {0x2605, mCL_KIND_CARPET, 0, 0.5f, -90.0f, 0.0f},
        {0x2A05, mCL_KIND_MUSIC, 0, 0.55f, -90.0f, 0.0f},
        {0x2205, mCL_KIND_NONE, 0, 0.0f, 0.0f, 0.0f},            // a tool is no catalog item
        {0, mCL_KIND_NONE, 0, 0.0f, 0.0f, 0.0f},
    };
    // These four rows take their price from the shop's own function, because stationery, wallpaper
    // and umbrellas are priced by its rules and not by a number set above. The rows are addressed
    // by position, so a case inserted before them means renumbering these lines.
    cases[8].price = mSP_ItemNo2ItemPrice(ftr(850));
    cases[9].price = mSP_ItemNo2ItemPrice(ftr(1281));
    cases[10].price = mSP_ItemNo2ItemPrice(0x20C2);
    cases[11].price = mSP_ItemNo2ItemPrice(0x2705);
    // Made on the heap and zeroed, outside any catalog. Its data pointer must be set by hand
    // before the first call, because mCL_set_preview writes picture data through it, as the design
    // wallpaper test shows.
    Catalog_preview* p = static_cast<Catalog_preview*>(std::calloc(1, sizeof(Catalog_preview)));
    ASSERT_NE(p, nullptr);
    p->data = p->area;
    for (const Case& c : cases) {
        // The same preview is used for the whole table, so whatever one item leaves behind would
        // show in the next. The last two rows rely on this: an item that is no catalog item has to
        // bring the price, scale and height back to 0 after the music row has set them.
        mCL_set_preview(p, c.item);
        EXPECT_EQ(p->kind, c.kind) << std::hex << c.item;
        EXPECT_EQ(p->price, c.price) << std::hex << c.item;
        EXPECT_FLOAT_EQ(p->scale, c.scale) << std::hex << c.item;
        EXPECT_FLOAT_EQ(p->pos_y, c.pos_y) << std::hex << c.item;
        // The piece's own offset and the counter of 15 are checked for furniture alone. The zeros
        // in the y_offset column of the other kinds are only there to fill the row.
        if (c.kind == mCL_KIND_FTR) {
            EXPECT_FLOAT_EQ(p->ftr.position.y, c.y_offset) << std::hex << c.item;
            EXPECT_EQ(p->counter, 15);
        }
    }
    // The expected prices of these rows came from the function under test's own source, so 0 would
    // match 0 without proving anything. These checks make sure a real price was compared.
    EXPECT_NE(cases[10].price, 0u) << "the stationery's price table gives a price";
    EXPECT_NE(cases[8].price, 0u) << "an umbrella in no goods list";
    EXPECT_NE(cases[9].price, 0u);
    std::free(p);
}

TEST_F(Catalog, PageChangeTakesFortyFramesAndFrontsAtTwenty) {
    set_bit(priv()->wall_collect, 4);
    set_bit(priv()->ftr_collect, 214);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    // A change to the page already shown is refused, and so is a category outside 0 to 8. All
    // three calls return 0 and must leave no change running, or the button press below would be
    // ignored.
    EXPECT_EQ(mCL_change_category(submenu(), 0), 0) << "the front page";
    EXPECT_EQ(mCL_change_category(submenu(), 9), 0);
    EXPECT_EQ(mCL_change_category(submenu(), -1), 0);
    // Gives the wallpaper page a scrolled position, so the zeros checked after the change show
    // that turning to a page resets it.
    cl->lists[mCL_WALL].top = 3;
    cl->lists[mCL_WALL].cursor = 2;
    // The page button, in a frame of its own: the next page comes, and that
    // frame shows the new page's item.
    frame(BUTTON_R);
    // The frame that takes the button sets the timer to its full 40 and does not count down yet,
    // so the change ends after the 40 further frames run below.
    EXPECT_EQ(cl->change_timer, 40);
    EXPECT_EQ(cl->category, mCL_WALL);
    EXPECT_EQ(cl->lists[mCL_WALL].top, 0);
    EXPECT_EQ(cl->lists[mCL_WALL].cursor, 0);
    EXPECT_EQ(rec().sounds.back(), 1052);
    EXPECT_EQ(cl->previews[cl->active].item, 0x2704);
    // While the timer runs another change is refused, even to a valid page. This keeps the two
    // previews paired with the old and the new page until the movement is over.
    EXPECT_EQ(mCL_change_category(submenu(), 5), 0) << "no second change while one runs";
    EXPECT_NE(ovl()->hand_move_proc, mHD_hand_ovl_move) << "the hand is off while the pages move";
    std::vector<s32> fronts;
    std::vector<f32> ys;
    // Entry f holds the state after f + 1 frames of the change, so fronts[18] belongs to frame 19
    // and fronts[19] to frame 20. The display order and the window's height are sampled together
    // to show that the swap falls on the highest point, where y is about 100.
    for (s32 f = 0; f < 40; f++) {
        frame();
        fronts.push_back(cl->order[0]);
        ys.push_back(info()->position[1]);
    }
    EXPECT_EQ(fronts[18], mCL_FURNITURE) << "frame 19 of the change";
    EXPECT_EQ(fronts[19], mCL_WALL) << "frame 20 brings the page in front";
    EXPECT_NEAR(ys[19], 100.0f, 0.01f) << "the bump's top at the turn";
    EXPECT_EQ(ys[39], 0.0f);
    EXPECT_EQ(cl->change_timer, 0);
    EXPECT_EQ(ovl()->hand_move_proc, mHD_hand_ovl_move) << "and on again after";
    // The new page takes the first place and the former front page the second, while the other
    // seven keep their places.
    EXPECT_EQ(std::vector<u8>(cl->order, cl->order + 9), (std::vector<u8>{1, 0, 2, 3, 4, 5, 6, 7, 8}));
    // The old page's preview stays drawable beside the new one.
    EXPECT_EQ(cl->previews[cl->active ^ 1].item, ftr(214));
}

TEST_F(Catalog, PageButtonTurnsToTheNextPage) {
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    // Sets the last page as current by hand instead of turning through eight pages of 40 frames.
    // order is changed to match, with 8 and 0 exchanged, so that it still names each page once.
    cl->category = 8;
    cl->order[0] = 8;
    cl->order[8] = 0;
    // Calls the tag's page-change handler directly, without a button press or a frame, so the
    // timer is seen at exactly 40. The tag window must stay a catalog list and go back to its
    // first row.
    mTG_move_change_catalog(submenu(), info(), tag0());
    EXPECT_EQ(cl->category, 0) << "after the last page the first";
    EXPECT_EQ(cl->change_timer, 40);
    EXPECT_EQ(tag0()->table, mTG_TABLE_CATALOG);
    EXPECT_EQ(tag0()->row, 0);
}

TEST_F(Catalog, OrderHandsBackTheItemAndWhetherItIsForSale) {
    mSP_ftr_list_a[0] = ftr(215);
    mSP_ftr_list_a[1] = 0;
    // Both pieces get a price but only 215 is in a goods list, so the flag is seen to follow the
    // list and not the price alone.
    ftr_price_table[215] = 1200;
    ftr_price_table[12] = 900;
    for (s32 i : {12, 215, 491}) set_bit(priv()->ftr_collect, i);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    // The furniture page holds two entries, 215 from table row 1 and 12 from table row 4, so row 2
    // is the first one past its end. Furniture 491 is on the clothing page and comes back as
    // 0x2400, the number the shop uses for it.
    struct Case {
        s32 category, row;
        Item_no item;
        u8 for_sale;
    } cases[] = {
        {mCL_FURNITURE, 0, ftr(215), 1},
        {mCL_FURNITURE, 1, ftr(12), 0},   // priced, but in no goods list: still handed back
        {mCL_CLOTH, 0, 0x2400, 0},        // clothing comes back as its clothing item
        {mCL_FURNITURE, 2, 0, 0},         // past the page's end
    };
    for (const Case& c : cases) {
        // The page is put in front directly, with no page change. mCL_order_item then answers for
        // the cursor row of that page, once mCL_item_data_set has rebuilt the preview for it.
        cl->order[0] = static_cast<u8>(c.category);
        cl->lists[c.category].cursor = static_cast<s16>(c.row);
        mCL_item_data_set(submenu(), c.category);
        u8 sale = 9;
        EXPECT_EQ(mCL_order_item(submenu(), &sale), c.item) << c.category << "/" << c.row;
        EXPECT_EQ(sale, c.for_sale) << c.category << "/" << c.row;
        // The tag's decide handler returns 41 when the row has an item to order and 0 when it has
        // none, whether or not the item is for sale.
        EXPECT_EQ(mTG_select_tag_decide_catalog(submenu(), info(), tag0()), c.item != 0 ? 41 : 0);
    }
}

TEST_F(Catalog, CursorRowMovesThePreview) {
    for (s32 i : {214, 215, 218}) set_bit(priv()->ftr_collect, i);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    ASSERT_EQ(tag0()->table, mTG_TABLE_CATALOG);
    // The control stick down, pushed twice.
    for (s32 i = 0; i < 2; i++) {
        // A full push at angle 0xC000, which is -0x4000 as a signed value, a quarter turn below
        // the horizontal. It lasts one frame. The stick is then centred for ten frames so that the
        // next push counts as a new one and moves a single row.
        play()->game.mcon.magnitude = 1.0f;
        play()->game.mcon.angle = static_cast<s16>(0xC000);
        frame();
        play()->game.mcon.magnitude = 0.0f;
        for (s32 f = 0; f < 10; f++) frame();
    }
    EXPECT_EQ(tag0()->row, 2);
    // The row in the tag window, the page's cursor and the active preview have to agree after a
    // move. Here two pushes lead from row 0 to row 2, the third owned piece.
    EXPECT_EQ(cl->lists[mCL_FURNITURE].cursor, 2);
    EXPECT_EQ(cl->previews[cl->active].item, ftr(218));
    EXPECT_EQ(mCL_cursor_item(submenu()), ftr(218));
}

TEST_F(Catalog, PreviewsTurnAndMusicBobs) {
    // A zeroed overlay of its own, without opening a menu, so that no other frame advances the
    // previews between the calls. Only the two previews are set up, which is what mCL_item_move
    // works on here.
    Catalog_Overlay* cl = static_cast<Catalog_Overlay*>(std::calloc(1, sizeof(Catalog_Overlay)));
    ASSERT_NE(cl, nullptr);
    for (Catalog_preview& p : cl->previews) p.data = p.area;
    mCL_set_preview(&cl->previews[0], ftr(25));
    mCL_set_preview(&cl->previews[1], 0x2A00);
    // A step is 1.25 degrees. From 358 the first gives 359.25 and the second 360.5, which wraps to
    // 0.5. A full turn is 360 / 1.25 = 288 steps, hence the loop below.
    cl->previews[0].ftr.angle_y = 358.0f;
    mCL_item_move(cl);
    EXPECT_FLOAT_EQ(cl->previews[0].ftr.angle_y, 359.25f);
    mCL_item_move(cl);
    EXPECT_FLOAT_EQ(cl->previews[0].ftr.angle_y, 0.5f) << "wraps after 360";
    for (s32 f = 0; f < 288; f++) mCL_item_move(cl);
    EXPECT_FLOAT_EQ(cl->previews[0].ftr.angle_y, 0.5f) << "a turn in 288 frames";
    // Music: counter 60 at opening, one less a frame.
    const Catalog_preview& m = cl->previews[1];
    // 2 + 288 = 290 moves have been made, so the counter has gone from 60 to -230. It is not
    // stopped at zero: the bob goes on with negative values.
    const s16 n = m.counter;
    EXPECT_EQ(n, 60 - 290);
    // Angles are in units of 65536 to a turn. The height swings 6 units around -90 at 1092 a
    // frame, about 60 frames a cycle, and uses the phase of counter n - 1. The sideways swing runs
    // at 546 a frame, so it takes twice as long.
    EXPECT_NEAR(m.pos_y, 6.0f * std::sin((n * 1092 - 1092) * 3.14159265 / 32768.0) - 90.0f, 0.01);
    EXPECT_NEAR(m.ftr.position.x, 6.0f * std::sin(static_cast<s16>(n * 546) * 3.14159265 / 32768.0), 0.01);
    std::free(cl);
}

TEST_F(Catalog, BlinkRisesAndFallsOverThirtyFrames) {
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    std::vector<s32> alphas;
    for (s32 f = 0; f < 30; f++) {
        frame();
        // Packs counter and alpha into one number, which works because alpha stays below 1000:
        // counter 14 with alpha 238 becomes 14238. The loop below takes them apart again by
        // division and remainder.
        alphas.push_back(cl->blink_counter * 1000 + cl->blink_alpha);
    }
    for (s32 v : alphas) {
        const s32 c = v / 1000, a = v % 1000;
        // Alpha changes by 17 a frame in both directions. Counter 14 gives 255 * 14 / 15 = 238,
        // counter 15 gives the peak of 255 and counter 16 is back at 238. Which counter the
        // sampling starts on does not matter, because each pair is checked by itself.
        EXPECT_EQ(a, c <= 14 ? 255 * c / 15 : 255 * (30 - c) / 15) << c;
    }
}

TEST_F(Catalog, NoRoomSlidesOutChoosingNothing) {
    // Gives the menu's allocator an arena of 8192 bytes, too little for the catalog. The buffer is
    // a fixture member because the allocator goes on using it after the test body returns.
    small_arena_.assign(8192, 0);
    brevik_InitArena(small_arena_.data(), static_cast<u32>(small_arena_.size()));
    mSM_open_submenu(submenu(), mSM_OVL_CATALOG, 0, 0);
    // The helper returns the number of frames used, so a result below the limit means the menu
    // closed without input. The chosen count must stay 0, since a caller would take anything else
    // as an order.
    EXPECT_LT(run_until_closed(200), 200) << "the menu closes by itself";
    EXPECT_EQ(submenu()->selected_count, 0);
    EXPECT_EQ(ovl()->catalog_ovl, nullptr);
}

// Three pieces whose profiles the room keeps: one with a skeleton, one with
// a texture animation and bank and construct entries (the construct sets up
// a skeleton of its own), one plain; each named in the game's name table.
namespace fake {
// A display list holding nothing but the end command. The tests care about its address, which they
// look for in the drawn commands, and not about any content.
Gfx list[1] = {{0xDF000000u, 0}};
// Both joints point to the same list, so a complete walk of the skeleton calls it twice. The
// skeleton drawing test counts on that number.
cKF_Joint_R joints[2] = {{list, 1, 0, {0, 0, 0}}, {list, 0, 0, {0, 10, 0}}};
cKF_Skeleton_R skeleton = {2, 2, joints};
u8 flags[2] = {0, 0};
s16 consts[9] = {};
s16 keys[1] = {};
s16 counts[1] = {};
// The final value, 4, is the last frame of the animation. The preview test waits for current to
// reach 4.0.
cKF_Animation_R animation = {flags, keys, counts, consts, -1, 4};
Ftr_key_anime key = {&skeleton, &animation};
void* textures[3] = {list, list, list};
Ftr_tex_anime tex = {textures, 3};
// Records of the calls made to dma and ct below. They are globals and outlive a test, so the
// fixture clears them in SetUp.
std::vector<u16> banked;
s32 built = 0;
// Notes which item was asked for and marks the first byte of the bank, so a test can tell both
// that the loader ran and where it was told to write.
void dma(u16 item, u8* bank) {
    banked.push_back(item);
    bank[0] = 0xAB;
}
// Builds the skeleton itself and starts it as an endless loop at the normal rate. The test expects
// the preview to override both afterwards, with half speed and a stop at the end, so this setup
// must differ from that result.
void ct(Ftr_record* piece, u8*) {
    built++;
    cKF_SkeletonInfo_R_ct(&piece->keyframe, &skeleton, &animation, &piece->joint[0].x, &piece->morph[0].x);
    cKF_SkeletonInfo_R_init_standard_repeat(&piece->keyframe, &animation, nullptr);
}
// Of the five entries, the first is the construct and the last the bank loader. The third, empty
// here, is the draw entry that lit::func fills.
Ftr_func func = {ct, nullptr, nullptr, nullptr, dma};
}  // namespace fake

// Adds working profiles for three pieces to the catalog fixture. The profile tables and names are
// shared globals too, so the old values are kept beside the new ones and put back in TearDown.
class CatalogProfiles : public Catalog {
protected:
    // The base fixture comes first, because it opens the bench and sets up the furniture page on
    // which all three pieces appear.
    void SetUp() override {
        Catalog::SetUp();
        for (s32 n = 0; n < 3; n++) {
            const s32 i = kPieces[n];
            rows_.push_back(aMR_profile_rows[i]);
            parts_.push_back(aMR_profile_part_table[i]);
            // Names are ten raw bytes with no terminator, so they are copied by length and not as
            // strings.
            std::memcpy(names_[n], ftrName_table[i], 10);
            // The third value is 3 for piece 215 and 4 for the others. The preview test expects
            // 215 to be moved 20 units to the left for its footprint and piece 218 to stay at 0.
            aMR_profile_rows[i] = {40.0f, 1.0f, static_cast<u8>(i == 215 ? 3 : 4), 0, 0, 0, 0, 0, 0};
            aMR_profile_part_table[i] = {};
        }
        aMR_profile_part_table[214].key_anime = &fake::key;
        aMR_profile_part_table[215].tex_anime = &fake::tex;
        aMR_profile_part_table[215].func = &fake::func;
        std::memcpy(ftrName_table[214], "SOFA      ", 10);
        std::memcpy(ftrName_table[215], "DESK      ", 10);
        std::memcpy(ftrName_table[218], "VASE      ", 10);
        // Has to follow the changes to the rows, parts and names, so that the profiles the catalog
        // reads are made from the new values. TearDown refreshes again for the same reason.
        // Otherwise later tests would still see the pieces of this fixture.
        for (s32 i : kPieces) aMR_RefreshProfiles(i);
        fake::banked.clear();
        fake::built = 0;
    }
    // Puts the row, parts and name of a piece back before refreshing its profile, and hands over
    // to the base fixture last.
    void TearDown() override {
        for (s32 n = 0; n < 3; n++) {
            aMR_profile_rows[kPieces[n]] = rows_[n];
            aMR_profile_part_table[kPieces[n]] = parts_[n];
            std::memcpy(ftrName_table[kPieces[n]], names_[n], 10);
            aMR_RefreshProfiles(kPieces[n]);
        }
        Catalog::TearDown();
    }
    static constexpr s32 kPieces[3] = {214, 215, 218};
    std::vector<aMR_profile_row> rows_;
    std::vector<aMR_profile_parts> parts_;
    u8 names_[3][10] = {};
};

TEST_F(CatalogProfiles, RowsAreNamedAndPreviewsBuildFromTheProfile) {
    for (s32 i : {214, 215, 218}) set_bit(priv()->ftr_collect, i);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    const Catalog_list& f = cl->lists[mCL_FURNITURE];
    ASSERT_EQ(f.count, 3);
    // The length is given because a stored name has no terminator. Without it the string would run
    // on into the next row's name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.names[0]), 10), "SOFA      ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.names[1]), 10), "DESK      ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.names[2]), 10), "VASE      ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.names[3]), 10), "          ") << "rows past the end";
    // The skeleton: built, half speed, played to its end and held there.
    Catalog_preview& sk = cl->previews[0];
    ASSERT_EQ(sk.item, ftr(214));
    EXPECT_EQ(sk.ftr.keyframe.skeleton, &fake::skeleton);
    EXPECT_FLOAT_EQ(sk.ftr.keyframe.frame_ctrl.speed, 0.5f);
    std::vector<f32> current, start;
    // Sixty moves are enough for the whole course: the animation advances half a frame a move, so
    // it needs at most 8 moves to reach frame 4, then holds for 15 and still has time to turn
    // back.
    for (s32 n = 0; n < 60; n++) {
        mCL_item_move(cl);
        current.push_back(sk.ftr.keyframe.frame_ctrl.current);
        start.push_back(sk.ftr.keyframe.frame_ctrl.start);
    }
    // Looks for the first move that shows frame 4 and then for the first later one that does not.
    // The distance of 16 is the arrival plus 15 moves held, and the next value, 4 - 0.5 = 3.5,
    // shows that playback has reversed.
    const auto first_end = std::find(current.begin(), current.end(), 4.0f);
    ASSERT_NE(first_end, current.end()) << "the animation reaches its last frame";
    const auto held = std::find_if(first_end, current.end(), [](f32 v) { return v != 4.0f; });
    EXPECT_EQ(held - first_end, 16) << "the end frame, then 15 frames held";
    ASSERT_NE(held, current.end());
    EXPECT_FLOAT_EQ(*held, 3.5f) << "then it plays back";
    EXPECT_FLOAT_EQ(start[held - current.begin()], 4.0f) << "start and end swapped";
    // The piece with bank and construct entries and a texture animation.
    cl->lists[mCL_FURNITURE].cursor = 1;
    // Builds the preview for the new cursor row in the one of the pair that is not shown and then
    // makes it active. This is why own is looked up through active only after the call.
    mCL_item_data_set(submenu(), mCL_FURNITURE);
    Catalog_preview& own = cl->previews[cl->active];
    ASSERT_EQ(own.item, ftr(215));
    // Comparing with a list of one element also proves that the loader ran once and was not called
    // for piece 214, which has no bank entry.
    EXPECT_EQ(fake::banked, std::vector<u16>{ftr(215)}) << "the bank loader gets the item";
    EXPECT_EQ(own.data[0], 0xAB) << "into the preview's data area";
    // The data area must start on a 32-byte boundary, which the pointer has to provide whatever
    // the position of the preview in memory.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(own.data) % 32, 0u);
    EXPECT_EQ(fake::built, 1);
    EXPECT_FLOAT_EQ(own.ftr.keyframe.frame_ctrl.speed, 0.5f) << "its own skeleton plays at half speed";
    EXPECT_EQ(own.ftr.keyframe.frame_ctrl.mode, cKF_FRAMECONTROL_STOP) << "and back and forth, not looping";
    EXPECT_FLOAT_EQ(own.ftr.position.x, -20.0f) << "two units: shifted by its footprint";
    // The texture animation advances a frame a move and wraps at its three frames: 4 % 3 = 1.
    for (s32 n = 0; n < 4; n++) mCL_item_move(cl);
    EXPECT_EQ(own.ftr.tex_anime_frame, 1) << "four steps of a three-frame texture animation";
    // The plain piece: nothing beyond its placement.
    cl->lists[mCL_FURNITURE].cursor = 2;
    mCL_item_data_set(submenu(), mCL_FURNITURE);
    // This preview goes into the slot that held piece 214, so a null skeleton also shows that the
    // earlier piece's animation state was cleared.
    EXPECT_EQ(cl->previews[cl->active].ftr.keyframe.skeleton, nullptr);
    EXPECT_FLOAT_EQ(cl->previews[cl->active].ftr.position.x, 0.0f);
}

TEST_F(Catalog, DesignWallpaperIsCopiedIntoThePreview) {
    // The player's first design is filled with one byte value that can be recognised wherever it
    // is copied. Wallpaper 0x2700 + 74 lies beyond the indexes the wall page lists, which end at
    // 68, so its picture must come from the player's record.
    Original_data* own = reinterpret_cast<Original_data*>(priv()->design[0]);
    std::memset(own->texture, 0x5A, sizeof(own->texture));
    Catalog_preview* p = static_cast<Catalog_preview*>(std::calloc(1, sizeof(Catalog_preview)));
    ASSERT_NE(p, nullptr);
    // A preview made by hand has a null data pointer, and the design is copied through it. The
    // palette takes the first 32 bytes and the texture starts at byte 32, the one checked below.
    p->data = p->area;
    mCL_set_preview(p, 0x2700 + 74);  // the owner's first design as wallpaper
    EXPECT_EQ(p->kind, mCL_KIND_WALL);
    EXPECT_EQ(p->data[32], 0x5A) << "the design's texture after its palette";
    std::free(p);
}

TEST_F(Catalog, OrderCommandClosesWithTheRowsItem) {
    // Row 0 for sale, row 1 not: each ordered in a catalog of its own.
    mSP_ftr_list_a[0] = ftr(214);
    mSP_ftr_list_a[1] = 0;
    // Both rows have a price and only the first is in a goods list, so the two orders differ in
    // the flag alone and both must hand back their item.
    ftr_price_table[214] = 1500;
    ftr_price_table[215] = 700;
    for (s32 i : {214, 215}) set_bit(priv()->ftr_collect, i);
    struct Case {
        s32 downs;
        Item_no item;
        u8 for_sale;
    } cases[] = {{0, ftr(214), 1}, {1, ftr(215), 0}};
    // Opens a new catalog for each case because an order closes the menu. The ten frames at the
    // end of the loop let the closed menu finish before the next one is opened.
    for (const Case& c : cases) {
        Catalog_Overlay* cl = open_catalog();
        ASSERT_NE(cl, nullptr);
        for (s32 i = 0; i < c.downs; i++) {
            play()->game.mcon.magnitude = 1.0f;
            play()->game.mcon.angle = static_cast<s16>(0xC000);
            frame();
            play()->game.mcon.magnitude = 0.0f;
            for (s32 f = 0; f < 10; f++) frame();
        }
        frame(BUTTON_A);  // the order command's tag
        // The first press opens the tag with the order command, and these frames let it finish
        // opening. A second press sent too early would not reach the command.
        for (s32 f = 0; f < 20; f++) frame();
        frame(BUTTON_A);  // "order"
        EXPECT_LT(run_until_closed(200), 200) << c.downs;
        EXPECT_EQ(submenu()->selected_count, 1) << c.downs;
        EXPECT_EQ(submenu()->selected_list[0].item, c.item) << c.downs;
        // The slot of the selected entry carries the for-sale flag here, not an inventory
        // position. The caller reads it to decide whether the order can be filled.
        EXPECT_EQ(submenu()->selected_list[0].slot, c.for_sale) << c.downs;
        for (s32 f = 0; f < 10; f++) frame();
    }
}

// What the catalog draws for two fixed states: the furniture page at rest
// with rows above and below the seven shown, the cursor on the third and a
// price, and a change from it to the complete wallpaper page before the
// pages swap. Places in menu units, the window at (10, 4).
TEST_F(Catalog, PagesRowsMarksAndTabsFromTheDiscsModels) {
    using menu_models::Drawn;
    // Brings the page to nine rows, two more than the seven shown, so the list can be scrolled to
    // have one row hidden above and one below.
    const u16 more[4] = {30, 31, 32, 33};
    for (s32 i = 0; i < 4; i++) mCL_furniture_list[5 + i] = {more[i], 0, 0};
    for (s32 i = 0; i < 9; i++) set_bit(priv()->ftr_collect, mCL_furniture_list[i].index);
    // The full set of 69 marks the wallpaper page complete, which is what brings out the star in
    // the change tests below.
    for (s32 i = 0; i < 69; i++) set_bit(priv()->wall_collect, i);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    ASSERT_EQ(cl->lists[mCL_FURNITURE].count, 9);
    ASSERT_EQ(cl->lists[mCL_WALL].complete, 1);
    // Maps the address of a model, palette or texture to a short label. The drawn commands are
    // read back as these labels, so the expected lists below can be written without addresses.
    std::map<const void*, std::string> names = {
        {kat_win_mode, "mode"}, {kat_win_model, "page"}, {kat_win_line_model, "row"},
        {kat_win_bell_model, "bell"}, {kat_win_yajirushiT_model, "arrow"}, {kat_win_hoshiT_model, "star"}};
    for (s32 c = 0; c < mCL_CATEGORY_NUM; c++) {
        const std::string n = std::to_string(c);
        names[mCL_win_data[c].palette] = "pal" + n;
        names[mCL_win_data[c].texture] = "tex" + n;
        names[mCL_win_data[c].tab] = "tab" + n;
        names[mCL_win_data[c].tab_picture] = "pic" + n;
        names[mCL_win_data[c].plate] = "plate" + n;
    }
    const u32 red = 0xCD0000FF, blue = 0x0A0A32FF, black = 0x000000FF, dark = 0x32327DFF, pale = 0x9191CDFF;
    const u32 lit = 0x00146EFF, lit_edge = 0x3232FFFF, white = 0xFFFFFFFF;
    // Builds the expected commands of one page in drawing order. c is the category, y the page's
    // height and cursor the visible row in red, while the flags say which marks appear. The order
    // is part of the check, since later parts lie over earlier ones.
    auto page = [&](s32 c, f32 y, s32 cursor, bool bell, bool up, bool down, bool star, u32 alpha) {
        const std::string n = std::to_string(c);
        std::vector<Drawn> out = {{"mode", 10, y, 1, 1, 0, 0}, {"seg 9 pal" + n, 10, y, 1, 1, 0, 0},
                                  {"seg 11 tex" + n, 10, y, 1, 1, 0, 0}, {"page", 10, y, 1, 1, 0, 0}};
        // Rows go down 18 units apart and all seven are drawn however few items the page has.
        for (s32 r = 0; r < 7; r++) out.push_back({"row", 10, y - 18.0f * r, 1, 1, r == cursor ? red : blue, 0});
        // The bell and the star set no colour of their own and take the last one in force. After
        // the rows that is the seventh row's colour, blue unless the cursor stands there, and once
        // an arrow has been drawn it is the arrow's.
        const u32 row_prim = out.back().prim;
        if (bell) out.push_back({"bell", 10, y, 1, 1, row_prim, 0});
        // The low byte is the blink's alpha, so at 0x80 the arrow's colour is 0x0032FF80.
        const u32 arrow = 0x0032FF00u | alpha;
        if (up) out.push_back({"arrow", 30, y + 79, 1, 1, arrow, 0});
        // The lower arrow is the same model with x and y scaled by -1, which turns it half round
        // to point down.
        if (down) out.push_back({"arrow", 30, y - 65, -1, -1, arrow, 0});
        if (star) out.push_back({"star", 10, y, 1, 1, up || down ? arrow : row_prim, 0});
        return out;
    };
    // Builds the expected tab strip. The tabs of the other pages are drawn at -y and the current
    // page's tab comes last at y, so that it lies over its neighbours. plate tells whether the
    // piece that joins the tab to its page is drawn.
    auto tabs = [&](s32 current, f32 y, bool plate) {
        std::vector<Drawn> out = {{"mode", 10, -y, 1, 1, 0, 0}};
        for (s32 c = 0; c < 9; c++) {
            if (c == current) continue;
            out.push_back({"tab" + std::to_string(c), 10, -y, 1, 1, black, dark});
            out.push_back({"pic" + std::to_string(c), 10, -y, 1, 1, pale, dark});
        }
        out.push_back({"tab" + std::to_string(current), 10, y, 1, 1, lit, lit_edge});
        out.push_back({"pic" + std::to_string(current), 10, y, 1, 1, white, lit_edge});
        if (plate) out.push_back({"plate" + std::to_string(current), 10, y, 1, 1, white, lit_edge});
        return out;
    };
    // Draws the catalog into fresh buffers and reads the commands back. The matrix stack starts as
    // the identity and is compared afterwards, because mCL_set_dl has to undo whatever it pushed
    // or changed.
    auto drawn = [&]() {
        graph_setup_double_buffer(&graph_class);
        MtxF_clear(Matrix_stack);
        mCL_set_dl(submenu(), play());
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << "the matrix stack back at its bottom";
        MtxF identity;
        MtxF_clear(&identity);
        EXPECT_EQ(std::memcmp(Matrix_stack, &identity, sizeof identity), 0) << "the caller's matrix kept";
        std::vector<Drawn> d = menu_models::read_overlay(names);
        // Colours before the page's own first are whatever came before.
        for (Drawn& x : d) {
            if (x.name == "mode" || x.name == "page" || x.name.rfind("seg ", 0) == 0) x.prim = x.env = 0;
        }
        return d;
    };
    info()->position[0] = 10.0f;
    info()->position[1] = 4.0f;
    cl->lists[mCL_FURNITURE].top = 1;
    cl->lists[mCL_FURNITURE].cursor = 2;
    cl->previews[cl->active].price = 300;
    cl->blink_alpha = 0x80;
    std::vector<Drawn> want = page(0, 4, 2, true, true, true, false, 0x80);
    std::vector<Drawn> strip = tabs(0, 4, true);
    // Env colours of the page are the last tab strip's of the frame before:
    // none yet in a fresh list.
    for (Drawn& x : want) x.env = 0;
    // The tab strip is drawn after the page, so it goes to the end of the expected list.
    want.insert(want.end(), strip.begin(), strip.end());
    // The page's background drifts with the menus' scroll: its tile list on
    // segment 8 starts 4 quarter texels a unit against it, 32 texels square.
    ovl()->bg_scroll[0] = 3.0f;
    // The two scroll values differ so that a mix-up of the axes would be noticed.
    ovl()->bg_scroll[1] = 5.0f;
    // Kept for the check further down that switching to the other preview leaves the drawing the
    // same.
    const std::vector<Drawn> at_rest = want;
    std::vector<Drawn> got = drawn();
    EXPECT_EQ(menu_models::mismatch(got, want), "") << "at rest";
    const Gfx* tile = menu_models::bound_at_call(8, kat_win_model);
    ASSERT_NE(tile, nullptr);
    // A scroll of 3 gives -12, which is 0x7F4 in eleven bits, and 5 gives -20, or 0x7EC. The first
    // word of the tile command is then 0xF27F47EC. The far corner adds 124, 31 texels in quarter
    // steps, because the last texel is counted.
    const u32 s0 = static_cast<u32>(-12) & 0x7FF, t0 = static_cast<u32>(-20) & 0x7FF;
    EXPECT_EQ(tile[1].w0, 0xF2000000u | s0 << 12 | t0);
    EXPECT_EQ(tile[1].w1, ((s0 + 124) << 12 & 0xFFFFFF) | ((t0 + 124) & 0xFFF));
    ovl()->bg_scroll[0] = ovl()->bg_scroll[1] = 0.0f;
    // The last seven rows shown: the arrow above only.
    cl->lists[mCL_FURNITURE].top = 2;
    // With top at 2 the rows shown are 2 to 8 of nine, so 2 + 7 reaches the count and the lower
    // arrow goes away.
    want = page(0, 4, 2, true, true, false, false, 0x80);
    for (Drawn& x : want) x.env = 0;
    want.insert(want.end(), strip.begin(), strip.end());
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "the last rows";
    cl->lists[mCL_FURNITURE].top = 1;
    // A row move builds the next preview in the other of the two: the bell
    // follows the one now shown.
    mCL_item_data_set(submenu(), mCL_FURNITURE);
    // Sets the prices so that only the preview now active has one. If the bell followed the other
    // preview it would be missing here.
    cl->previews[cl->active].price = 300;
    cl->previews[cl->active ^ 1].price = 0;
    EXPECT_EQ(menu_models::mismatch(drawn(), at_rest), "") << "the other preview shown";
    // A page of one item for sale: its bell, no arrows.
    cl->lists[mCL_FURNITURE].count = 1;
    cl->lists[mCL_FURNITURE].top = 0;
    cl->lists[mCL_FURNITURE].cursor = 0;
    // The six rows without an item are still drawn, in blue. One row is fewer than seven, so
    // neither arrow appears.
    want = page(0, 4, 0, true, false, false, false, 0x80);
    for (Drawn& x : want) x.env = 0;
    want.insert(want.end(), strip.begin(), strip.end());
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "one item";
    cl->lists[mCL_FURNITURE].count = 9;
    cl->lists[mCL_FURNITURE].top = 1;
    cl->lists[mCL_FURNITURE].cursor = 2;
    // Mid-change, before the swap: the new page at y with the new preview,
    // then the old one in front of it at -y; the tabs without the plate.
    cl->category = mCL_WALL;
    // At 30 the change is under way but the swap at 20 has not happened, so order still has the
    // furniture page in front while category already names the wallpaper page.
    cl->change_timer = 30;
    cl->lists[mCL_FURNITURE].top = 0;
    cl->blink_alpha = 0x40;
    // The new page is at its top with 69 rows, so it has a lower arrow only, and being complete it
    // shows the star in the arrow's colour. It gets the bell because the active preview has a
    // price. The old page's preview is set to 0, so that page has none.
    want = page(1, 4, 0, true, false, true, true, 0x40);
    std::vector<Drawn> old_page = page(0, -4, 2, false, false, true, false, 0x40);
    cl->previews[cl->active ^ 1].price = 0;
    want.insert(want.end(), old_page.begin(), old_page.end());
    for (Drawn& x : want) x.env = 0;
    strip = tabs(1, 4, false);
    want.insert(want.end(), strip.begin(), strip.end());
    got = drawn();
    EXPECT_EQ(menu_models::mismatch(got, want), "") << "changing";
    // The plate joins the tab only once the timer is below 20.
    cl->change_timer = 20;
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "changing, at 20";
    // Past the swap, the new page in front: the old one behind it still in
    // full at -y, the plate joining the lit tab to its page.
    cl->change_timer = 10;
    const u8 swapped[mCL_CATEGORY_NUM] = {mCL_WALL, mCL_FURNITURE, 2, 3, 4, 5, 6, 7, 8};
    // Writes the order that the swap leaves behind, since no frame runs here to do it. The two
    // pages then change places in the expected list: the one behind is drawn first.
    std::memcpy(cl->order, swapped, sizeof swapped);
    want = old_page;
    std::vector<Drawn> new_page = page(1, 4, 0, true, false, true, true, 0x40);
    want.insert(want.end(), new_page.begin(), new_page.end());
    for (Drawn& x : want) x.env = 0;
    strip = tabs(1, 4, true);
    want.insert(want.end(), strip.begin(), strip.end());
    EXPECT_EQ(menu_models::mismatch(drawn(), want), "") << "past the swap";

    // The flat previews on the furniture page at rest: each kind's models at
    // (x - 82 + x offset, y + 96 + y position), scaled by the preview's scale,
    // the picture's palette and texel data bound for the wall and floor, the
    // record turned by the bob's counter and switched after song 0x45.
    cl->change_timer = 0;
    cl->category = mCL_FURNITURE;
    for (s32 c = 0; c < mCL_CATEGORY_NUM; c++) cl->order[c] = static_cast<u8>(c);
    // The loop below changes this preview in place with mCL_set_preview, which does not switch
    // active. The pointer and the data addresses entered as labels therefore stay right for the
    // whole table.
    Catalog_preview* shown = &cl->previews[cl->active];
    // Paper 5 has ruled lines on the disc, papers 0 and 6 none.
    Gfx* lines5 = kat_paper_line_model + 5 * mSM_MODEL_GFX;
    // The two commands are kept because the model is a global array and is put back at the end of
    // the test. The replacement is a pipe sync followed by the end command.
    const Gfx saved_lines[2] = {lines5[0], lines5[1]};
    lines5[0] = Gfx{0xE7000000u, 0};
    lines5[1] = Gfx{0xDF000000u, 0};
    const std::map<const void*, std::string> flat = {
        {kat_paper_model + 5 * mSM_MODEL_GFX, "sheet5"}, {lines5, "lines5"},
        {kat_paper_model + 6 * mSM_MODEL_GFX, "sheet6"}, {kat_paper_line_model + 6 * mSM_MODEL_GFX, "lines6"},
        {kat_paper_model, "sheet0"}, {kat_paper_line_model, "lines0"},
        {kat_wall_model, "wall"},  {kat_floor_model, "floor"}, {kat_record_model, "record"},
        {kat_record2_model, "record2"}, {shown->data, "palette"}, {shown->data + 32, "texels"}};
    // The turn about Z of the matrix in force at the first call of `model`,
    // in degrees.
    auto turn_at = [](const void* model) {
        // Walks the overlay list and remembers the last matrix loaded (0xDA) until the model is
        // called (0xDE). The angle comes from the matrix's first row. If the model is never called
        // the result is 1000, which no angle can match.
        MtxF m{};
        for (const Gfx* g = graph_class.overlay_start; g < THA_GA_getHeadPtr(&graph_class.overlay_thaga); g++) {
            if ((g->w0 >> 24) == 0xDA) Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), &m);
            if ((g->w0 >> 24) == 0xDE && reinterpret_cast<const void*>(g->w1) == model) {
                return std::atan2(m.m[1], m.m[0]) * 180.0f / 3.14159265f;
            }
        }
        return 1000.0f;
    };
    struct FlatCase {
        const char* what;
        Item_no item;
        f32 x_offset;
        s16 counter;
        f32 turn;  // degrees, for the record
        std::vector<Drawn> want;
    };
    // The reader reports the matrix's diagonal as the scale, so a record turned by 22.5 degrees
    // shows 0.55 * cos(22.5) = about 0.508 instead of 0.55.
    const f32 c60 = 0.55f * std::cos(22.5f * 3.14159265f / 180.0f);
    // With the window at (10, 4), x is 10 - 82 = -72 plus the offset: 3 gives -69 and -2 gives
    // -74. The height is 4 + 96 - 93 = 7 for paper and 4 + 96 - 90 = 10 for the others. The
    // record's turn is 22.5 degrees times the cosine: 60 * 546 = 32760 is nearly half a turn, so
    // about -1, and 30 * 546 is nearly a quarter, so about 0.
    const FlatCase flats[] = {
        {"paper with lines", 0x20C5, 0, 0, 0,
         {{"sheet5", -72, 7, 0.28f, 0.28f, 0, 0}, {"lines5", -72, 7, 0.28f, 0.28f, 0, 0}}},
        {"paper without", 0x20C6, 3, 0, 0, {{"sheet6", -69, 7, 0.28f, 0.28f, 0, 0}}},
        {"first paper, without", 0x20C0, 0, 0, 0, {{"sheet0", -72, 7, 0.28f, 0.28f, 0, 0}}},
        {"wallpaper", 0x2703, 0, 0, 0,
         {{"seg 12 palette", -72, 10, 0.5f, 0.5f, 0, 0}, {"seg 13 texels", -72, 10, 0.5f, 0.5f, 0, 0},
          {"wall", -72, 10, 0.5f, 0.5f, 0, 0}}},
        {"carpet", 0x2603, 0, 0, 0,
         {{"seg 12 palette", -72, 10, 0.5f, 0.5f, 0, 0}, {"seg 13 texels", -72, 10, 0.5f, 0.5f, 0, 0},
          {"floor", -72, 10, 0.5f, 0.5f, 0, 0}}},
        // cos(60 x 546) is about -1: a sixteenth of a turn back.
        {"first record, counter 60", 0x2A00, -2, 60, -22.5f, {{"record", -74, 10, c60, c60, 0, 0}}},
        {"last first record, counter 0", 0x2A45, 0, 0, 22.5f, {{"record", -72, 10, c60, c60, 0, 0}}},
        // cos(30 x 546) is about 0.
        {"second record, counter 30", 0x2A46, 0, 30, 0.0f, {{"record2", -72, 10, 0.55f, 0.55f, 0, 0}}},
        {"nothing", 0, 0, 0, 0, {}},
    };
    for (const FlatCase& f : flats) {
        mCL_set_preview(shown, f.item);
        if (f.item == 0) {
            ASSERT_EQ(shown->kind, mCL_KIND_NONE);
        }
        // Set after mCL_set_preview because that call fills in starting values of its own, such as
        // a counter of 60 for music.
        shown->ftr.position.x = f.x_offset;
        shown->counter = f.counter;
        graph_setup_double_buffer(&graph_class);
        mCL_set_dl(submenu(), play());
        std::vector<Drawn> got = menu_models::read_overlay(flat);
        // This table is about models, places and bindings, so the colours are cleared and left out
        // of the comparison.
        for (Drawn& d : got) d.prim = d.env = 0;
        EXPECT_EQ(menu_models::mismatch(got, f.want), "") << f.what;
        if (shown->kind == mCL_KIND_MUSIC) {
            EXPECT_NEAR(turn_at(f.want[0].name == "record" ? kat_record_model : kat_record2_model), f.turn, 0.05f)
                << f.what;
        }
    }
    // An empty page shows no preview.
    mCL_set_preview(shown, 0x20C5);
    // The preview still holds a sheet of paper, so an empty result shows that the page's count
    // decides whether it is drawn.
    cl->lists[mCL_FURNITURE].count = 0;
    graph_setup_double_buffer(&graph_class);
    mCL_set_dl(submenu(), play());
    EXPECT_EQ(menu_models::mismatch(menu_models::read_overlay(flat), {}), "") << "empty page";
    lines5[0] = saved_lines[0];
    lines5[1] = saved_lines[1];
}

// ---- the furniture preview's drawing ----
// A piece with every part: two opaque and two translucent lists, a texture
// and palette, a highlight of kind 1 and a draw entry of its own that marks
// each buffer with a colour.
namespace lit {
// Separate arrays, though their contents are the same, so that their addresses differ and the
// reader can tell which model was called.
Gfx opa[1] = {{0xDF000000u, 0}}, opa2[1] = {{0xDF000000u, 0}};
Gfx xlu[1] = {{0xDF000000u, 0}}, xlu2[1] = {{0xDF000000u, 0}};
u8 texture[32], palette[32];
u8 frame_a[32], frame_b[32];
void* frames[2] = {frame_a, frame_b};
Ftr_tex_anime anime = {frames, 2};
// The arguments of the draw calls, in call order. The test empties them before each drawing, and a
// size of 1 then means that the piece's own draw ran once and not once per part.
std::vector<const Ftr_record*> drawn;
std::vector<const u8*> banks;
std::vector<const My_Room_actor*> rooms;
// Appends a colour command to both buffers, with a different value in each. Finding 0x11111111 and
// 0x22222222 in the commands read back shows where in each part the piece's own draw takes place.
void dw(Ftr_record* piece, My_Room_actor* room, Game_play* play, u8* bank) {
    drawn.push_back(piece);
    banks.push_back(bank);
    rooms.push_back(room);
    gfx_buf_append(gfx_buf_opaque(play->game.graph), 0xFA000000u, 0x11111111u);
    gfx_buf_append(gfx_buf_translucent(play->game.graph), 0xFA000000u, 0x22222222u);
}
Ftr_func func = {nullptr, nullptr, dw, nullptr, nullptr};
// Returns a zeroed profile with just the parts this test follows. The scale of 0.5 multiplies the
// preview's own scale, and a highlight of kind 1 belongs to the opaque part.
Ftr_profile profile() {
    Ftr_profile p{};
    p.model_opa = opa;
    p.model_opa2 = opa2;
    p.model_xlu = xlu;
    p.model_xlu2 = xlu2;
    p.texture = texture;
    p.palette = palette;
    p.tex_anime = &anime;
    p.scale = 0.5f;
    p.kankyo_kind = 1;
    p.func = &func;
    return p;
}

// What the preview's view was asked for.
std::vector<std::string> views;
// The function that change_view replaced. The test has to store it before installing the hook,
// since change_view calls it without a check.
mSM_CHANGE_VIEW_PROC real_change_view = nullptr;
// Writes the request down as text and passes it on unchanged, so the drawing goes on as it would
// without the hook.
void change_view(Graph* graph, s16 angle, s32 width, s32 height, f32 distance, f32 height_ofs, f32 x, f32 y) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%d %dx%d at %g up %g, corner %g,%g", angle, width, height, distance, height_ofs, x,
                  y);
    views.push_back(buf);
    real_change_view(graph, angle, width, height, distance, height_ofs, x, y);
}

// The commands of a list as short lines, following the calls into lists
// built in the frame's opaque and translucent buffers ("opa {" ... "}").
struct Reader {
    // Labels by address. walk looks here first, so a labelled list is reported by name and never
    // entered.
    std::map<const void*, std::string> names;
    std::vector<std::string> out;
    // Tells whether an address lies in the given frame buffer, which means that the list was built
    // during this drawing and is not a fixed model.
    bool in(const THA& tha, const void* p) const {
        return p >= static_cast<const void*>(tha.start) && p < static_cast<const void*>(tha.start + tha.size);
    }
    // Turns commands into lines. With an end pointer it reads up to there, as needed for the
    // overlay list, which has no end command yet. With a null end it stops at the list's own end
    // command (0xDF). Commands it does not know are skipped, so out holds only what the test
    // compares.
    void walk(const Gfx* g, const Gfx* end, s32 depth) {
        // Set by the light-count command of the same list and used further down to tell
        // directional lights from the ambient one. It starts again at 0 in each nested list.
        s32 lights = 0;
        for (; end == nullptr || g < end; g++) {
            const u32 w0 = static_cast<u32>(g->w0);
            const void* addr = reinterpret_cast<const void*>(static_cast<uintptr_t>(g->w1));
            char buf[96];
            switch (w0 >> 24) {
                case 0xDF:
                    if (end == nullptr) return;
                    break;
                case 0xDE: {
                    const auto it = names.find(addr);
                    if (it != names.end()) {
                        // An address without a label is followed only when it lies in the opaque
                        // or translucent buffer, and at most three levels deep. Other calls leave
                        // no line.
                        out.push_back(it->second);
                    } else if (depth < 3 && (in(graph_class.polygon_opaque_thaga.tha, addr) ||
                                             in(graph_class.polygon_translucent_thaga.tha, addr))) {
                        out.push_back(in(graph_class.polygon_opaque_thaga.tha, addr) ? "opa {" : "xlu {");
                        walk(static_cast<const Gfx*>(addr), nullptr, depth + 1);
                        out.push_back("}");
                    }
                    break;
                }
                case 0xCE: out.push_back("edge " + std::to_string(g->w1 & 255)); break;
                case 0xD5: out.push_back(w0 & 1 ? "alternative geometry" : "normal geometry"); break;
                case 0xDA: {
                    MtxF m;
                    Matrix_MtxtoMtxF(static_cast<const TarnMtx*>(addr), &m);
                    // The length of the matrix's first row gives the scale whatever the turn about
                    // Y, where a single element would change with the angle.
                    const f32 sx = std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1] + m.m[2] * m.m[2]);
                    std::snprintf(buf, sizeof buf, "mtx %.1f,%.1f,%.1f s%.2f", m.m[12], m.m[13], m.m[14], sx);
                    out.push_back(buf);
                    break;
                }
                case 0xFA:
                    std::snprintf(buf, sizeof buf, "prim %08x", static_cast<u32>(g->w1));
                    out.push_back(buf);
                    break;
                case 0xDB:
                    // Two of the values this command can set matter here. Index 2 is the number of
                    // lights, stored as 24 bytes a light, and index 6 is a segment's base, whose
                    // offset divided by 4 is the segment number. A segment is reported only when
                    // its address has a label.
                    if ((w0 & 0x00FF0000u) == 0x00020000u) {
                        lights = static_cast<s32>(g->w1 / 24);
                        out.push_back("lights " + std::to_string(lights));
                    } else if ((w0 & 0x00FF0000u) == 0x00060000u && names.count(addr) != 0) {
                        out.push_back("seg " + std::to_string((w0 & 0xFFFF) / 4) + " " + names.at(addr));
                    }
                    break;
                case 0xDC:
                    if (w0 == 0xDC08000Au) {
                        out.push_back("hilite");
                    } else if (w0 >= 0xDC08060Au && (w0 - 0xDC08060Au) % 0x300u == 0) {
                        // Light slots are 0x300 apart in the command word, so 0xDC08060A is light
                        // 0 and 0xDC08090A is light 1. Slots below the count are directional. The
                        // slot right after them holds the ambient colour, so with one light, slot
                        // 1 is the ambient one.
                        const s32 n = static_cast<s32>((w0 - 0xDC08060Au) / 0x300u);
                        const Light_entry* e = static_cast<const Light_entry*>(addr);
                        if (n < lights) {
                            std::snprintf(buf, sizeof buf, "light %d,%d,%d from %d,%d,%d", e->col[0], e->col[1],
                                          e->col[2], e->u.d.dir[0], e->u.d.dir[1], e->u.d.dir[2]);
                        } else {
                            std::snprintf(buf, sizeof buf, "ambient %d,%d,%d", e->col[0], e->col[1], e->col[2]);
                        }
                        out.push_back(buf);
                    }
                    break;
                default: break;
            }
        }
    }
};
}  // namespace lit

TEST_F(Catalog, FurniturePreviewIsLitAndDrawnOpaqueThenTranslucent) {
    set_bit(priv()->ftr_collect, 214);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    const Ftr_profile piece = lit::profile();
    Catalog_preview* shown = &cl->previews[cl->active];
    // The preview was built for piece 214 by opening the catalog. Its profile is replaced here by
    // one whose parts are all labelled, while its record and data area stay in use.
    shown->kind = mCL_KIND_FTR;
    shown->profile = &piece;
    lit::Reader r;
    r.names = {{lit::opa, "opa model"}, {lit::opa2, "opa model 2"}, {lit::xlu, "xlu model"},
               {lit::xlu2, "xlu model 2"}, {lit::texture, "texture"}, {lit::palette, "palette"},
               {lit::frame_a, "frame 0"}, {lit::frame_b, "frame 1"},
               {&z_gsCPModeSet_Data[2 * RCP_PRESET_RECORDS], "lit fog"}};
    // Turned half round, 0.8 of its size, moved by (10, -3, 5), then the
    // piece's own 0.5; the third step of its two-frame texture animation.
    shown->ftr.angle_y = 180.0f;
    shown->scale = 0.8f;
    shown->ftr.position = {10.0f, -3.0f, 5.0f};
    shown->ftr.tex_anime_frame = 3;
    // The offset lies inside the turn and the scale: (10, -3, 5) * 0.8 is (8, -2.4, 4), and half a
    // turn about Y changes the sign of x and z. The scale is 0.8 * 0.5 = 0.40.
    const std::string placed = "mtx -8.0,-2.4,-4.0 s0.40";
    // Segment 8 is bound twice: first to the still texture and then to the animation's frame 3 % 2
    // = 1, which is the one in force when the models are drawn. The matrix also appears twice,
    // before the models and again before the piece's own draw.
    const std::vector<std::string> opaque_part = {
        "lights 1", "light 255,255,245 from 0,60,60", "ambient 105,90,90", "seg 8 texture", "seg 9 palette",
        "hilite", "seg 8 frame 1", placed, "opa model", "opa model 2", placed, "prim 11111111"};
    // The same steps as the opaque part with the translucent models, but without the highlight,
    // since kind 1 draws it in the opaque part only.
    const std::vector<std::string> translucent_part = {
        "lights 1", "light 255,255,245 from 0,60,60", "ambient 105,90,90", "seg 8 texture", "seg 9 palette",
        "seg 8 frame 1", placed, "xlu model", "xlu model 2", placed, "prim 22222222"};
    // The real function is stored before the hook goes in, because the hook forwards to it.
    lit::real_change_view = ovl()->change_view_proc;
    ovl()->change_view_proc = lit::change_view;
    info()->position[0] = 10.0f;
    info()->position[1] = 4.0f;
    struct Case {
        const char* what;
        s32 index;
        std::vector<std::string> edge_on, edge_off;
    } cases[] = {
        {"a plain piece: the edge at 127", 214, {"edge 127"}, {"edge 144"}},
        {"a piece of its own edge", 65, {"edge 11"}, {"edge 144"}},
        {"a piece of the alternative geometry", 1046, {"edge 127", "alternative geometry"},
         {"edge 144", "normal geometry"}},
    };
    for (const Case& c : cases) {
        // Only the piece's index changes between the cases and the profile stays the same, so the
        // edge and geometry settings are seen to depend on the index.
        shown->ftr.name = static_cast<u16>(c.index);
        lit::drawn.clear();
        lit::banks.clear();
        lit::rooms.clear();
        lit::views.clear();
        graph_setup_double_buffer(&graph_class);
        mCL_set_dl(submenu(), play());
        r.out.clear();
        r.walk(graph_class.overlay_start, THA_GA_getHeadPtr(&graph_class.overlay_thaga), 0);
        // Each part: its combiner, its state, the light, the piece's
        // texture, its models and its own draw, the state undone; the
        // translucent part called at the end of the opaque one.
        auto part = [&](const char* open, const std::vector<std::string>& body) {
            std::vector<std::string> out = {open, "lit fog", "prim ffffffff"};
            out.insert(out.end(), c.edge_on.begin(), c.edge_on.end());
            out.insert(out.end(), body.begin(), body.end());
            out.insert(out.end(), c.edge_off.begin(), c.edge_off.end());
            return out;
        };
        // The translucent list is called from inside the opaque one, just before its end. Neither
        // part closes its own brace, so both closing braces come together at the end.
        std::vector<std::string> want = part("opa {", opaque_part);
        const std::vector<std::string> inner = part("xlu {", translucent_part);
        want.insert(want.end(), inner.begin(), inner.end());
        want.push_back("}");
        want.push_back("}");
        std::vector<std::string> got;
        // The window, rows and tabs come before the preview in the overlay list and the cursor
        // after it. The comparison starts at the first opaque call and takes as many lines as are
        // expected. The counts below then make sure that there is no second call further on.
        const auto from = std::find(r.out.begin(), r.out.end(), "opa {");
        for (auto it = from; it != r.out.end() && got.size() < want.size(); ++it) got.push_back(*it);
        EXPECT_EQ(got, want) << c.what;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), "opa {"), 1) << c.what;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), "hilite"), 1) << c.what << ": the opaque highlight only";
        ASSERT_EQ(lit::drawn.size(), 1u) << c.what;
        EXPECT_EQ(lit::drawn[0], &shown->ftr) << c.what << ": on the preview's piece";
        EXPECT_EQ(lit::banks[0], shown->data) << c.what << ": with its data area";
        EXPECT_EQ(lit::rooms[0], nullptr) << c.what << ": no room";
        // Its own view: 256 square, 330 away and 25 up at 2304, its corner
        // at (x + 15, 38 - y) in quarter pixels; the hand cursor's shadow's
        // and its own small views follow.
        ASSERT_FALSE(lit::views.empty()) << c.what;
        // With the window at (10, 4) the corner is (10 + 15) * 4 = 100 and (38 - 4) * 4 = 136.
        EXPECT_EQ(lit::views[0], "2304 256x256 at 330 up 25, corner 100,136") << c.what;
        EXPECT_EQ(std::count_if(lit::views.begin(), lit::views.end(),
                                [](const std::string& v) { return v.rfind("2304 ", 0) == 0; }),
                  1)
            << c.what;
        EXPECT_EQ(get_Matrix_now(), Matrix_stack) << c.what;
    }
    // A highlight of kind 2 goes with the translucent part; a piece of
    // translucent lists alone takes its texture there only.
    Ftr_profile glass = piece;
    glass.kankyo_kind = 2;
    glass.model_opa = glass.model_opa2 = nullptr;
    shown->profile = &glass;
    shown->ftr.name = 214;
    graph_setup_double_buffer(&graph_class);
    mCL_set_dl(submenu(), play());
    r.out.clear();
    r.walk(graph_class.overlay_start, THA_GA_getHeadPtr(&graph_class.overlay_thaga), 0);
    // The translucent part is nested at the end of the opaque one, so this position divides the
    // lines: what comes before belongs to the opaque part and what follows to the translucent one.
    const auto xlu_at = std::find(r.out.begin(), r.out.end(), "xlu {");
    ASSERT_NE(xlu_at, r.out.end());
    EXPECT_EQ(std::count(r.out.begin(), xlu_at, "hilite"), 0);
    EXPECT_EQ(std::count(xlu_at, r.out.end(), "hilite"), 1);
    EXPECT_EQ(std::count(r.out.begin(), xlu_at, "seg 8 texture"), 0);
    EXPECT_EQ(std::count(xlu_at, r.out.end(), "seg 8 texture"), 1);
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), "opa model"), 0);
    // The scene's own buffers branch over the preview's lists: each starts
    // with a branch to its head.
    const Gfx* opa_start = graph_class.polygon_opaque_start;
    const Gfx* xlu_start = graph_class.polygon_translucent_start;
    EXPECT_EQ(static_cast<u32>(opa_start[0].w0) >> 24, 0xDEu);
    EXPECT_EQ(reinterpret_cast<const Gfx*>(opa_start[0].w1), THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga));
    EXPECT_EQ(static_cast<u32>(xlu_start[0].w0) >> 24, 0xDEu);
    EXPECT_EQ(reinterpret_cast<const Gfx*>(xlu_start[0].w1),
              THA_GA_getHeadPtr(&graph_class.polygon_translucent_thaga));
    // Taken out before the fixture closes the bench, so that no later frame of this overlay goes
    // through the hook.
    ovl()->change_view_proc = lit::real_change_view;
}

// A piece on a skeleton: every joint's model inside the opaque part, the
// piece's texture in both parts.
TEST_F(CatalogProfiles, FurniturePreviewDrawsItsSkeletonInTheOpaquePart) {
    set_bit(priv()->ftr_collect, 214);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    Catalog_preview* shown = &cl->previews[cl->active];
    ASSERT_EQ(shown->item, ftr(214));
    ASSERT_EQ(shown->ftr.keyframe.skeleton, &fake::skeleton);
    // Works on a copy so that the profile shared by the tables is not changed. With its four
    // models removed, whatever is drawn as a model has to come from the skeleton.
    Ftr_profile piece = *shown->profile;
    piece.texture = lit::texture;
    piece.model_opa = piece.model_opa2 = piece.model_xlu = piece.model_xlu2 = nullptr;
    shown->profile = &piece;
    lit::Reader r;
    r.names = {{fake::list, "joint model"}, {lit::texture, "texture"}};
    graph_setup_double_buffer(&graph_class);
    mCL_set_dl(submenu(), play());
    r.walk(graph_class.overlay_start, THA_GA_getHeadPtr(&graph_class.overlay_thaga), 0);
    // The opaque part runs from here to the call of the translucent one, which divides the counts
    // below between the two parts.
    const auto opa_at = std::find(r.out.begin(), r.out.end(), "opa {");
    const auto xlu_at = std::find(r.out.begin(), r.out.end(), "xlu {");
    ASSERT_NE(opa_at, r.out.end());
    ASSERT_NE(xlu_at, r.out.end());
    EXPECT_EQ(std::count(opa_at, xlu_at, "joint model"), 2) << "both joints wear the model";
    EXPECT_EQ(std::count(xlu_at, r.out.end(), "joint model"), 0);
    EXPECT_EQ(std::count(opa_at, xlu_at, "seg 8 texture"), 1);
    EXPECT_EQ(std::count(xlu_at, r.out.end(), "seg 8 texture"), 1);
}

// Where the front page's texts stand, the window at (10, 4): the seven
// names 18 apart from (130, 49) at 0.875, white on the cursor's row and
// grey on the others; the position and count at 0.75 on line 178, moved
// right by how few digits they have; the price at (58, 164), or the
// not-for-sale text 9 further right.
TEST_F(Catalog, PageTextsStandInTheirPlaces) {
    const u16 more[4] = {30, 31, 32, 33};
    for (s32 i = 0; i < 4; i++) mCL_furniture_list[5 + i] = {more[i], 0, 0};
    for (s32 i = 0; i < 9; i++) set_bit(priv()->ftr_collect, mCL_furniture_list[i].index);
    Catalog_Overlay* cl = open_catalog();
    ASSERT_NE(cl, nullptr);
    Catalog_list& list = cl->lists[mCL_FURNITURE];
    ASSERT_EQ(list.count, 9);
    info()->position[0] = 10.0f;
    info()->position[1] = 4.0f;
    // Raw bytes in the game's own character codes, compared as they are. This text takes the place
    // of the price when the price is 0, and it starts at 58 + 9 = 67.
    const std::string not_for_sale = "\x1A\xF6\x01\x1A\xC3";
    // The position shown is top + cursor + 1: 1 + 2 + 1 = 4, 50 + 6 + 1 = 57 and 100 + 4 + 1 =
    // 105. It starts at x 172 with three digits, 176.5 with two and 185.5 with one. The count
    // starts at 207 with three digits and 211.5 with one. An empty page shows 0 for both, lights
    // no row and leaves the price out although one is set.
    struct Case {
        const char* what;
        s16 count, top, cursor;
        u32 price;
        std::vector<std::string> lines;
    } cases[] = {
        {"nine rows, the third lit, for sale", 9, 1, 2, 300,
         {"ROW 0      @130,49 rgb 155,155,155 s0.875", "ROW 1      @130,67 rgb 155,155,155 s0.875",
          "ROW 2      @130,85 rgb 255,255,255 s0.875", "ROW 3      @130,103 rgb 155,155,155 s0.875",
          "ROW 4      @130,121 rgb 155,155,155 s0.875", "ROW 5      @130,139 rgb 155,155,155 s0.875",
          "ROW 6      @130,157 rgb 155,155,155 s0.875", "  4 @185.5,178 rgb 255,0,0 s0.75",
          "  9 @211.5,178 rgb 20,20,70 s0.75", "  300 @58,164 rgb 255,0,0 s0.75"}},
        {"the first row lit, not for sale", 9, 0, 0, 0,
         {"ROW 0      @130,49 rgb 255,255,255 s0.875", "ROW 1      @130,67 rgb 155,155,155 s0.875",
          "ROW 2      @130,85 rgb 155,155,155 s0.875", "ROW 3      @130,103 rgb 155,155,155 s0.875",
          "ROW 4      @130,121 rgb 155,155,155 s0.875", "ROW 5      @130,139 rgb 155,155,155 s0.875",
          "ROW 6      @130,157 rgb 155,155,155 s0.875", "  1 @185.5,178 rgb 255,0,0 s0.75",
          "  9 @211.5,178 rgb 20,20,70 s0.75", not_for_sale + " @67,164 rgb 255,0,0 s0.75"}},
        {"two digits of position, three of count", 120, 50, 6, 12345,
         {"ROW 6      @130,157 rgb 255,255,255 s0.875", " 57 @176.5,178 rgb 255,0,0 s0.75",
          "120 @207,178 rgb 20,20,70 s0.75", "12345 @58,164 rgb 255,0,0 s0.75"}},
        {"three digits of position", 120, 100, 4, 5,
         {"ROW 6      @130,157 rgb 155,155,155 s0.875", "105 @172,178 rgb 255,0,0 s0.75",
          "120 @207,178 rgb 20,20,70 s0.75", "    5 @58,164 rgb 255,0,0 s0.75"}},
        {"an empty page: position 0, no price", 0, 0, 0, 300,
         {"ROW 6      @130,157 rgb 155,155,155 s0.875", "  0 @185.5,178 rgb 255,0,0 s0.75",
          "  0 @211.5,178 rgb 20,20,70 s0.75"}},
    };
    // Writes the names straight into the page's seven name slots. They belong to the visible rows
    // and drawing does not refill them, so row 6 keeps its name whatever top is set to.
    for (s32 r = 0; r < mCL_ROWS; r++) {
        const std::string name = "ROW " + std::to_string(r) + "     ";
        std::memcpy(list.names[r], name.data(), mCL_NAME_LEN);
    }
    for (const Case& c : cases) {
        // The counts of 120 are made up, as the page really has nine items. That works because the
        // test draws directly and runs no frame that would update the list.
        list.count = c.count;
        list.top = c.top;
        list.cursor = c.cursor;
        cl->previews[cl->active].price = c.price;
        rec().font_lines.clear();
        graph_setup_double_buffer(&graph_class);
        mCL_set_dl(submenu(), play());
        const std::vector<std::string>& got = rec().font_lines;
        // The tail of the page's lines: the whole page for the first cases.
        ASSERT_GE(got.size(), c.lines.size()) << c.what;
        // Compares the last lines only, so the later cases can list the few that matter. The order
        // is fixed: seven names, the position, the count and then the price.
        const std::vector<std::string> tail(got.end() - static_cast<long>(c.lines.size()), got.end());
        EXPECT_EQ(tail, c.lines) << c.what;
        // Seven names, the position and the count make nine lines, and the price or the
        // not-for-sale text is the tenth. An empty page lacks that last one.
        EXPECT_EQ(got.size(), static_cast<size_t>(c.count > 0 ? 10 : 9)) << c.what;
    }
    // Back to the real number of rows before the bench closes, since the closing menu may still
    // use the list.
    list.count = 9;
    list.top = 0;
}

}  // namespace
