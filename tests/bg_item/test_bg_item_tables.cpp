// Item classification, the draw tables' chains and positions, rebuilds and
// how tables and cut counts follow their blocks, the seasonal choice and the
// Christmas lights.
#include "bg_item_fixture.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_conv.h"
#include "field/m_field_move.h"
#include "services/m_time.h"

#include <map>

using namespace bg_item_test;

namespace {

const bIT_variant* const kVariants[4] = {&bIT_variant_normal, &bIT_variant_cherry, &bIT_variant_winter,
                                         &bIT_variant_xmas};

// Sand (attribute 10) shaped as hole 7; plain ground; a unit with no hole shape.
const u32 kSandHole7 = mCoBG_MakeCol(10, 2, 0, 2, 4, 2, 0);
const u32 kPlain = mCoBG_MakeCol(7, 0, 0, 0, 0, 0, 0);
const u32 kNoShape = mCoBG_MakeCol(7, 0, 0, 0, 0, 0, 1);

bIT_type_data type_of(u16 item, const bIT_variant* v, u32 col = kPlain) {
    bIT_type_data td;
    fg_no2fg_type(item, &td, col, v->type_data, v);
    return td;
}

// The entry indices of a chain, head first.
std::vector<s32> chain(const bIT_draw_tbl& t, s32 type) {
    std::vector<s32> out;
    for (s32 k = t.type_head[type], n = 0; k != 0 && n < 300; n++) {
        out.push_back(k);
        if (t.entry[k].next == 256) break;
        k += t.entry[k].next;
        if (k == 0) break;
    }
    return out;
}

xyz_t where(const bIT_draw_entry& e) { return {e.mtx.mf[3][0], e.mtx.mf[3][1], e.mtx.mf[3][2]}; }

}  // namespace

TEST(BgItemTypes, EveryItemNumberTakesAModelOrNothingInEveryVariant) {
    for (const bIT_variant* v : kVariants) {
        for (u32 n = 0; n < 0x10000; n++) {
            for (u32 col : {kPlain, kSandHole7}) {
                bIT_type_data td = type_of((u16)n, v, col);
                ASSERT_GE(td.type, 0) << std::hex << n;
                ASSERT_LE(td.type, v->nothing_type) << std::hex << n;
                ASSERT_NE(td.pos_x, nullptr);
                ASSERT_NE(td.pos_z, nullptr);
                if (td.type == v->nothing_type) continue;
                const bIT_draw_part* part = v->draw_part_table[td.type].part;
                ASSERT_NE(part, nullptr) << "item 0x" << std::hex << n << " type " << std::dec << td.type;
                for (s32 l = 0; l < part->list_num; l++)
                    ASSERT_LT(part->lists[l]->gfx_idx + td.variant, part->dl_num) << std::hex << n;
            }
        }
        // Buried marks: every hole shape has a crack model.
        const bIT_draw_part* crack = v->draw_part_table[13].part;
        EXPECT_EQ(crack->dl_num, 26);
    }
}

TEST(BgItemTypes, NumbersToDrawTypes) {
    struct Case {
        u16 item;
        s16 normal, xmas;
        s32 variant;
        bool west;
    };
    const Case cases[] = {
        {0x0001, 0, 0, 0, false},     {0x0005, 4, 4, 0, true},      {0x0007, 5, 5, 0, true},
        {0x000A, 6, 6, 2, false},     {0x000C, 7, 7, 0, true},      {0x0011 + 7, 11, 11, 7, false},
        {0x0043 + 24, 13, 13, 24, false}, {0x005D, 15, 15, 0, false}, {0x0060, 26, 33, 0, false},
        {0x0062, 10, 10, 0, false},   {0x0066, 19, 19, 3, false},   {0x0082, 53, 55, 0, false},
        {0x008C, 73, 75, 4, false},   {0x0092, 75, 77, 0, false},   {0x080C, 27, 27, 0, false},
        {0x084B, 34, 35, 2, false},   {0x085B, 43, 44, 0, false},   {0x0869, 68, 70, 0, false},
        {0x0006, 133, 135, 0, false}, {0x0093, 132, 134, 0, false}, {0x086A, 132, 134, 0, false},
        {0x2800, 76, 78, 0, false},   {0x1000, 85, 87, 0, false},   {0x15B0, 91, 93, 0, false},
        {0x1F2C, 125, 127, 0, false},
    };
    for (const Case& c : cases) {
        bIT_type_data n = type_of(c.item, &bIT_variant_normal);
        bIT_type_data x = type_of(c.item, &bIT_variant_xmas);
        EXPECT_EQ(n.type, c.normal) << std::hex << c.item;
        EXPECT_EQ(x.type, c.xmas) << std::hex << c.item;
        if (c.item != 0x000A) { EXPECT_EQ(n.variant, c.variant) << std::hex << c.item; }
        EXPECT_EQ(n.pos_x == pos_table2, c.west) << std::hex << c.item;
    }
    // The Christmas weeds all use their first model; holes and marks on sand.
    EXPECT_EQ(type_of(0x000A, &bIT_variant_normal).variant, 2);
    EXPECT_EQ(type_of(0x000A, &bIT_variant_xmas).variant, 0);
    EXPECT_EQ(type_of(0x0011, &bIT_variant_normal, kSandHole7).type, 12);
    EXPECT_EQ(type_of(0x002A, &bIT_variant_normal, kSandHole7).type, 14);
    // Table numbers without a model show the dummy.
    for (const bIT_variant* v : kVariants) {
        for (u16 item = 0x2000; item < 0x3000; item++) {
            s32 tn = mNT_get_itemTableNo(item);
            if (tn == 0 || tn == 18 || tn == 22 || tn == 29) { EXPECT_EQ(type_of(item, v).type, v->dummy_type); }
        }
    }
}

TEST(BgItemTypes, IndividualDrawAndTreeCounts) {
    for (u16 n : {0x0800, 0x0A00, 0x0001, 0x3FFF}) EXPECT_EQ(bIT_individual_draw_check(n), 1) << std::hex << n;
    for (u16 n : {0x0000, 0x0900, 0x09FF, 0x4000, 0xFFFF}) EXPECT_EQ(bIT_individual_draw_check(n), 0) << std::hex << n;
    std::map<u16, u8> cut;
    for (const bIT_tree_cut& t : tree_cut_tbl) EXPECT_TRUE(cut.emplace(t.item, t.count).second);
    EXPECT_EQ(cut.size(), 83u);
    EXPECT_EQ(cut[0x0801], 1);
    EXPECT_EQ(cut[0x0802], 2);
    EXPECT_EQ(cut[0x080C], 3);
    EXPECT_EQ(cut[0x005E], 3);
    EXPECT_EQ(cut[0x0082], 3);
    EXPECT_EQ(cut.count(0x0800), 0u);  // saplings, dead trees, stumps are not cut
    EXPECT_EQ(cut.count(0x084E), 0u);
    EXPECT_EQ(cut.count(0x0001), 0u);
}

TEST(BgItemTypes, VariantByDateAndOnTheIsland) {
    // Every day of a leap year against the calendar's ranges.
    static const s32 kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    lbRTC_time saved = common_data.time.now_time;
    mFI_InitClimate();
    for (s32 m = 1; m <= 12; m++) {
        for (s32 d = 1; d <= kDays[m - 1]; d++) {
            common_data.time.now_time.month = (u8)m;
            common_data.time.now_time.day = (u8)d;
            mTM_set_season();
            s32 md = m * 100 + d;
            s32 want = md <= 224 ? 80 : md <= 331 ? 1 : md <= 408 ? 79 : md <= 1210 ? 1 : md <= 1225 ? 81 : 80;
            EXPECT_EQ(common_data.time.bg_item_profile, want) << m << "/" << d;
        }
    }
    common_data.time.now_time.month = 12;
    common_data.time.now_time.day = 20;
    mFI_SetClimate(1);
    mTM_set_season();
    EXPECT_EQ(common_data.time.bg_item_profile, 1);
    mFI_InitClimate();
    common_data.time.now_time = saved;
}

class BgItemTables : public BgItemFixture {};

TEST_F(BgItemTables, ChainsPositionsAndMarks) {
    load({{1, 1}});
    // Block (1, 1): units 16-31 in x and z.
    item(16 + 2, 16 + 0) = 0x0008;   // grass, row 0 column 2
    item(16 + 6, 16 + 5) = 0x0009;   // grass, row 5 column 6
    item(16 + 3, 16 + 1) = 0x0005;   // fence, column 3
    item(16 + 3, 16 + 2) = 0x0001;   // stump, column 3
    item(16 + 4, 16 + 4) = 0x2800;   // apple
    item(16 + 7, 16 + 7) = 0x2800;   // buried apple on sand, hole shape 7
    field_->set(16 + 7, 16 + 7, kSandHole7);
    bury(16 + 7, 16 + 7);
    item(16 + 8, 16 + 8) = 0x2801;   // buried without a hole shape: not drawn
    field_->set(16 + 8, 16 + 8, kNoShape);
    bury(16 + 8, 16 + 8);
    item(16 + 9, 16 + 9) = 0x2530;   // stands on the ground height
    field_->keep(16 + 4, 16 + 4, 2);
    field_->level(1, 1, 1);
    player(16 * 40 + 300, 16 * 40 + 300);
    Actor* a = make_bg(1);
    ASSERT_NE(a, nullptr);
    bIT_item_data* w = bIT_actor_work(a);
    bIT_actor_move(a, play());
    const bIT_draw_tbl& t = w->draw_tbl[w->tbl_idx[0]];
    ASSERT_EQ(t.valid, 1);
    const f32 x0 = 640.0f, z0 = 640.0f, base = 120.0f;
    // Two grass units: the later in row order is the head, then the earlier, then the end.
    std::vector<s32> grass = chain(t, 6);
    ASSERT_EQ(grass, (std::vector<s32>{5 * 16 + 6 + 1, 2 + 1}));
    EXPECT_EQ(t.entry[3].next, -3);
    EXPECT_EQ(t.entry[0].next, 256);
    xyz_t g = where(t.entry[5 * 16 + 6 + 1]);
    EXPECT_FLOAT_EQ(g.x, x0 + 260.0f + 10.0f);  // row 5, column 6: offset index 1 + 8
    EXPECT_FLOAT_EQ(g.z, z0 + 220.0f + 0.0f);
    EXPECT_FLOAT_EQ(where(t.entry[1 * 16 + 3 + 1]).x, x0 + 120.0f);  // fence at the west edge
    EXPECT_FLOAT_EQ(where(t.entry[2 * 16 + 3 + 1]).x, x0 + 140.0f);  // stump at the centre
    xyz_t apple = where(t.entry[4 * 16 + 4 + 1]);
    EXPECT_FLOAT_EQ(apple.y, base + 1.0f + 20.0f);
    EXPECT_EQ(chain(t, 75 + 1), (std::vector<s32>{4 * 16 + 4 + 1}));
    // The buried apple shows the sand crack of shape 7; the other mark nothing.
    ASSERT_EQ(chain(t, 14), (std::vector<s32>{7 * 16 + 7 + 1}));
    EXPECT_EQ(t.entry[7 * 16 + 7 + 1].variant, 7);
    EXPECT_TRUE(chain(t, 75 + 5).empty());
    EXPECT_FLOAT_EQ(where(t.entry[9 * 16 + 9 + 1]).y, base + 10.0f * 0);
    // The matrix carries the 0.01 scale.
    EXPECT_FLOAT_EQ(t.entry[3].mtx.mf[0][0], 0.01f);
}

TEST_F(BgItemTables, GroundRaisedOnceUnderFixedObjects) {
    load({{1, 1}});
    item(16, 16) = 0x0005;  // fence: 4 steps, attribute 23
    item(17, 16) = 0x000C;  // map board: 7 steps
    item(18, 16) = 0x0800;  // sapling: kept height, attribute kept
    field_->keep(18, 16, 3);
    player(700, 700);
    ASSERT_NE(make_bg(1), nullptr);
    u32 fence = field_->col(16, 16), board = field_->col(17, 16), sapling = field_->col(18, 16);
    EXPECT_EQ(mCoBG_ColAttr(fence), 23u);
    EXPECT_EQ((fence >> 1) & 31, 4u);
    EXPECT_EQ(mCoBG_ColAttr(board), 23u);
    EXPECT_EQ((board >> 1) & 31, 7u);
    EXPECT_EQ(mCoBG_ColAttr(sapling), 7u);
    EXPECT_EQ((sapling >> 1) & 31, 3u);
}

TEST_F(BgItemTables, RebuildsFollowTheirBlocks) {
    load({{1, 1}, {0, 1}, {1, 0}, {0, 0}});
    item(16 + 5, 16 + 5) = 0x0804;  // a grown tree in block (1, 1)
    Actor* p = player(16 * 40 + 20, 16 * 40 + 20);
    Actor* a = make_bg(1);
    bIT_item_data* w = bIT_actor_work(a);
    bIT_actor_move(a, play());
    ASSERT_EQ(w->item_table.count, 4);
    for (s32 t = 0; t < 4; t++) EXPECT_EQ(w->draw_tbl[t].valid, 1);
    // Nothing signalled: nothing rebuilt.
    for (auto& t : w->draw_tbl) t.entry[256].next = 999;
    bIT_actor_move(a, play());
    for (auto& t : w->draw_tbl) EXPECT_EQ(t.entry[256].next, 999);
    // Two axe hits on the tree, then a crossing east: (0, 1) and (0, 0)
    // leave, (2, 1) and (2, 0) come; the player's block moves to entry 0.
    EXPECT_EQ(BIT_actor_tree_cutcount_check(play(), 21, 21), 2);
    EXPECT_EQ(BIT_actor_tree_cutcount_check(play(), 21, 21), 1);
    s32 kept_table = w->tbl_idx[0];
    load({{2, 1}, {1, 1}, {2, 0}, {1, 0}});
    common_data.new_bg_bit = 0x5;  // slots 0 and 2 were loaded anew
    p->world.position = {32 * 40 + 20, 0, 16 * 40 + 20};
    field_->info().item_born = 0;
    field_->info().fg_update = 0;
    mFI_BornItemON();
    bIT_actor_move(a, play());
    ASSERT_EQ(w->item_table.entry[1].block_x, 1);
    ASSERT_EQ(w->item_table.entry[1].block_z, 1);
    EXPECT_EQ(w->tbl_idx[1], kept_table);
    EXPECT_EQ(w->draw_tbl[kept_table].entry[256].next, 999);  // kept, not rebuilt
    s32 rebuilt = 0;
    for (s32 i = 0; i < 4; i++) rebuilt += w->draw_tbl[w->tbl_idx[i]].entry[256].next == 256;
    EXPECT_EQ(rebuilt, 2);
    // The cut count followed its block to entry 1.
    EXPECT_EQ(BIT_actor_tree_cutcount_check(play(), 21, 21), 0);
    EXPECT_EQ(BIT_actor_tree_cutcount_check(play(), 21, 21), 0);
    // A changed item layer rebuilds every table.
    mFI_SetFGUpData();
    bIT_actor_move(a, play());
    for (s32 i = 0; i < 4; i++) EXPECT_EQ(w->draw_tbl[w->tbl_idx[i]].entry[256].next, 256);
}

TEST_F(BgItemTables, FewerThanFourBlocksAndNoBlocks) {
    load({{1, 1}});
    player(700, 700);
    Actor* a = make_bg(1);
    bIT_item_data* w = bIT_actor_work(a);
    bIT_actor_move(a, play());
    EXPECT_EQ(w->item_table.count, 1);
    EXPECT_EQ(w->tbl_idx[1], -2);
    mFI_BornItemON();
    mFI_SetFGUpData();
    bIT_actor_move(a, play());  // indexes no table of an unmapped entry
    EXPECT_EQ(w->draw_tbl[w->tbl_idx[0]].valid, 1);
    load({});
    mFI_BornItemON();
    bIT_actor_move(a, play());
    EXPECT_EQ(w->item_table.count, 0);
}

TEST_F(BgItemTables, ChristmasLightsStepEvery32Frames) {
    load({{1, 1}});
    player(700, 700);
    Actor* a = make_bg(81);
    ASSERT_NE(a, nullptr);
    bXI_actor* x = reinterpret_cast<bXI_actor*>(a);
    struct Case {
        u32 frame;
        s16 unit00, unit01, unit11;
    };
    for (const Case& c : {Case{0, 0, 1, 2}, Case{31, 0, 1, 2}, Case{32, 2, 0, 1}, Case{64, 1, 2, 0}, Case{96, 0, 1, 2}}) {
        play()->frame_counter = c.frame;
        bXI_actor_move(a, play());
        for (s32 t = 0; t < 4; t++) {
            EXPECT_EQ(x->light_block[t].light[1].colour, c.unit00) << c.frame;
            EXPECT_EQ(x->light_block[t].light[2].colour, c.unit01) << c.frame;
            EXPECT_EQ(x->light_block[t].light[18].colour, c.unit11) << c.frame;
        }
    }
    EXPECT_EQ(bIT_actor_work(a)->draw_tbl[0].type_num, 135);
    EXPECT_EQ(bIT_actor_work(a)->draw_tbl[0].entry[5].light, &x->light_block[0].light[5]);
}
