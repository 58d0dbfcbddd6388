// The tag windows on the menu bench: which command tag a slot opens, where
// tags stand, the cursor between tables, grabbing, marks, drops and returns,
// the put search on a small field, and the commands as changes of the
// player's records and requests.
#include "menu_bench.h"
#include "field_builder.h"

#include "player/m_player_lib.h"
#include "player_records/m_pockets.h"
#include "submenu/m_hand_ovl.h"
#include "submenu/m_inventory_ovl.h"
#include "submenu/m_submenu_items.h"
#include "submenu/m_tag_ovl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The word lists are compared by address, so a list has to hold these very objects; a copy with
// the same label would not match.
extern mTG_tag_word mTG_tag_word_tukamu, mTG_tag_word_zimennioku, mTG_tag_word_yameru, mTG_tag_word_tegamiwokaku,
    mTG_tag_word_1maitukamu, mTG_tag_word_100, mTG_tag_word_1000, mTG_tag_word_10000, mTG_tag_word_30000,
    mTG_tag_word_suteru, mTG_tag_word_heyanioku;

using menu_bench::MenuBench;

namespace {

// Tests open the inventory on the bench, then write pockets, hand or cursor straight into the
// records and overlays and call a single handler. The result then depends on the state just set
// and not on frames run in between. Tests that need time to pass call frame() or the frame handler
// themselves.
class TagWindows : public MenuBench {
protected:
    void SetUp() override { open_bench(); }
    // Cases write the field type and the scene straight into the shared common_data. Both go back
    // to 0 here, so that a room chosen by one case does not decide the tags of a later test.
    void TearDown() override {
        common_data.field_type = 0;
        common_data.save.save.scene_no = 0;
        close_bench();
    }
    // The overlay is tested for null first, since it may not exist until the menu has run some
    // frames. A failed ASSERT returns from this helper alone, not from the calling test.
    void open_inventory(s32 mode = 0, s32 param2 = 0) {
        mSM_open_submenu(submenu(), mSM_OVL_INVENTORY, mode, param2);
        for (s32 i = 0; i < 40 && (ovl() == nullptr || ovl()->menu_info[1].proc_status != mSM_OVL_PROC_PLAY); i++) {
            frame();
        }
        ASSERT_NE(ovl(), nullptr);
        frame();
        ASSERT_NE(inv(), nullptr);
    }
    Inventory_Overlay* inv() { return ovl()->inventory_ovl; }
    Tag_Overlay* tag() { return ovl()->tag_ovl; }
    Hand_Overlay* hand() { return ovl()->hand_ovl; }
    Menu_info* info() { return &ovl()->menu_info[mSM_OVL_INVENTORY]; }
    // Builds a loose tag for handlers that take the tag as an argument, leaving the overlay's own
    // tags alone. Fields not set here are zero. Pocket 3 becomes column 3, row 0.
    Tag_Window slot_tag(s32 table, s32 slot) {
        Tag_Window t{};
        t.table = table;
        t.col = slot % mTG_table_data[table].cols;
        t.row = slot / mTG_table_data[table].cols;
        return t;
    }
    // Puts the cursor (tag 0) on a slot.
    void cursor(s32 table, s32 slot) {
        // Commands without a tag argument find their slot through tag 0. Resetting sel_tag also
        // leaves a command tag that an earlier call selected.
        Tag_Window& t = tag()->tags[0];
        t.table = table;
        t.col = slot % mTG_table_data[table].cols;
        t.row = slot / mTG_table_data[table].cols;
        tag()->sel_tag = 0;
    }
    s32 sounds(u16 s) const {
        s32 n = 0;
        for (u16 x : recorder_.sounds) n += x == s;
        return n;
    }
    // Copies the list as it stands at the moment of the call, so a comparison checks both order
    // and length. For the wallet's kind it has to run after the decide call, which fills that
    // list.
    std::vector<const mTG_tag_word*> words(s32 kind) {
        std::vector<const mTG_tag_word*> out;
        for (s32 i = 0; i < mTG_label_table[kind].count; i++) out.push_back(mTG_label_table[kind].words[i]);
        return out;
    }
};

// ---- which tag a pocket opens ----
struct DecideCase {
    const char* what;
    u16 item;
    u8 cond;
    u8 field_type;
    s32 scene;
    // Goes into param1 of a copied menu info, which is where the decide handler looks for the
    // purpose the inventory was opened for.
    s32 mode;
    u16 equip;
    u8 water_ok;
    u8 scoop_ok;
    // 0 means that the slot opens no command tag.
    s32 kind;
};

TEST_F(TagWindows, PocketDecideFollowsConditionsThenItemThenOverrides) {
    // Neighbouring rows differ in one input to show which one decides. Item 0x2201 gives 11 with
    // condition 1 and 8 with condition 2, though nothing else changes. Two tickets give 31, but 32
    // once the shovel is held and scoop_ok is set, while an insect under those same conditions
    // still gives 7.
    const DecideCase cases[] = {
        {"wrapped present", 0x2201, 1, 0, 0, 0, 0, 0, 0, 11},
        {"errand item", 0x2201, 2, 0, 0, 0, 0, 0, 0, 8},
        {"white sign outdoors", 0x251E, 0, 0, 0, 0, 0, 0, 0, 72},
        {"exercise card", 0x2523, 0, 1, 0, 0, 0, 0, 0, 70},
        {"furniture in own room", 0x1004, 0, 1, 0, 0, 0, 0, 0, 12},
        {"one glimmet outdoors", 0x2D30, 0, 0, 0, 0, 0, 0, 0, 7},
        {"one sheet outdoors", 0x2005, 0, 0, 0, 0, 0, 0, 0, 3},
        {"three sheets in own room", 0x2085, 0, 1, 0, 0, 0, 0, 0, 67},
        {"balloon outdoors", 0x2244, 0, 0, 0, 0, 0, 0, 0, 73},
        {"balloon elsewhere", 0x2244, 0, 3, 0, 0, 0, 0, 0, 8},
        {"one ticket is plain", 0x2C08, 0, 0, 0, 0, 0, 0, 0, 1},
        {"two tickets outdoors", 0x2C09, 0, 0, 0, 0, 0, 0, 0, 31},
        {"two tickets with a shovel over soil", 0x2C09, 0, 0, 0, 0, 0x2202, 0, 1, 32},
        {"carpet in own room", 0x2601, 0, 1, 0, 0, 0, 0, 0, 14},
        {"wallpaper in the basement", 0x2701, 0, 1, 43, 0, 0, 0, 0, 12},
        {"carpet in the basement", 0x2601, 0, 1, 42, 0, 0, 0, 0, 12},
        {"wallpaper upstairs", 0x2701, 0, 1, 46, 0, 0, 0, 0, 13},
        {"past the last ticket stack", 0x2C61, 0, 0, 0, 0, 0, 0, 0, 1},
        {"fish on land", 0x2301, 0, 0, 0, 0, 0, 0, 0, 8},
        {"fish at the water", 0x2301, 0, 0, 0, 0, 0, 1, 0, 7},
        {"insect never buried", 0x2D01, 0, 0, 0, 0, 0x2202, 0, 1, 7},
        {"sapling outdoors", 0x2900, 0, 0, 0, 0, 0, 0, 0, 9},
        {"other room: tool", 0x2201, 0, 3, 0, 0, 0, 0, 0, 8},
        {"other room: lucky bag", 0x2E00, 0, 3, 0, 0, 0, 0, 0, 18},
        {"selling", 0x2201, 0, 0, 0, 5, 0, 0, 0, 28},
        {"giving", 0x2201, 0, 0, 0, 6, 0, 0, 0, 29},
        {"mailbox mode opens nothing", 0x2201, 0, 0, 0, 1, 0, 0, 0, 0},
    };
    open_inventory();
    for (const DecideCase& c : cases) {
        SCOPED_TRACE(c.what);
        priv()->pockets[3] = c.item;
        priv()->pocket_cond[3] = c.cond;
        priv()->equip = c.equip;
        common_data.field_type = c.field_type;
        common_data.save.save.scene_no = c.scene;
        inv()->water_ok = c.water_ok;
        inv()->scoop_ok = c.scoop_ok;
        // Marks outrank the pocket's own item, so a bit left over here would hide the result of
        // the row.
        inv()->mark_bits = 0;
        // A copy, so that the mode can change from row to row without touching the live inventory.
        Menu_info mi = *info();
        mi.param1 = c.mode;
        Tag_Window t = slot_tag(mTG_TABLE_ITEM, 3);
        EXPECT_EQ(mTG_select_tag_decide_item(submenu(), &mi, &t), c.kind);
    }
    priv()->pockets[3] = 0x2201;
    priv()->pocket_cond[3] = 0;
    inv()->mark_bits = 1 << 3;
    Tag_Window t = slot_tag(mTG_TABLE_ITEM, 3);
    EXPECT_EQ(mTG_select_tag_decide_item(submenu(), info(), &t), mTG_KIND_PUT_ALL) << "marked pockets come first";
    // The mark on pocket 3 is still set here: an empty pocket opens nothing, even when it is
    // marked.
    priv()->pockets[3] = 0;
    EXPECT_EQ(mTG_select_tag_decide_item(submenu(), info(), &t), 0) << "an empty pocket";
}

// A on the inventory's design tab opens the designs beside the pockets; A
// on a design there offers what fits the room she stands in, and in the
// other modes what the opener asked for.
TEST_F(TagWindows, TheDesignTabOpensTheDesignsAndADesignItsCommands) {
    open_inventory();
    // Set beforehand so that the check for 0 below proves that the decide call cleared it.
    inv()->design_wait = 1;
    cursor(mTG_TABLE_INVENTORY_WC_ORG, 0);
    recorder_.sounds.clear();
    mTG_move_decide(submenu(), info(), &tag()->tags[0]);
    EXPECT_EQ(tag()->sel_tag, 0) << "no command tag";
    EXPECT_EQ(sounds(2), 1);
    EXPECT_EQ(info()->proc_status, mSM_OVL_PROC_WAIT);
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_WAIT);
    EXPECT_EQ(inv()->design_wait, 0);
    EXPECT_EQ(inv()->hide_select, 1);
    // The design window opens over several frames, during which the inventory has to stay in its
    // wait state. The loop gives up after 40.
    for (s32 i = 0; i < 40 && submenu()->current_menu_kind != mSM_OVL_NEEDLEWORK; i++) frame();
    ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_NEEDLEWORK);
    Menu_info* nw = &ovl()->menu_info[mSM_OVL_NEEDLEWORK];
    EXPECT_EQ(nw->param1, 1);
    struct Case {
        const char* what;
        // Mode 1 chooses by place and mode 0 by param3. Place needs both field type and scene:
        // type 1 gives 55 in scene 20 but 57 in scene 43, and scene 20 with type 3 gives 56. In
        // mode 0 a param3 of 0, 1 and 2 gives 54, 74 and 75.
        s32 mode, param3;
        u8 field_type;
        s32 scene;
        s32 kind;
    };
    const Case cases[] = {
        {"outdoors", 1, 0, 0, 0, 56},
        {"in her own room", 1, 0, 1, 20, 55},
        {"in her basement", 1, 0, 1, 43, 57},
        {"in another's room", 1, 0, 3, 20, 56},
        {"chosen for the opener", 0, 0, 0, 0, 54},
        {"chosen to change", 0, 1, 0, 0, 74},
        {"chosen to put", 0, 2, 0, 0, 75},
    };
    for (const Case& c : cases) {
        Menu_info m = *nw;
        m.param1 = c.mode;
        m.param3 = c.param3;
        common_data.field_type = c.field_type;
        common_data.save.save.scene_no = c.scene;
        cursor(mTG_TABLE_NEEDLEWORK, 3);
        mTG_move_decide(submenu(), &m, &tag()->tags[0]);
        EXPECT_EQ(tag()->sel_tag, 1) << c.what;
        EXPECT_EQ(tag()->tags[1].kind, c.kind) << c.what;
    }
}

TEST_F(TagWindows, KindListsHoldTheirWords) {
    // The order matters as well as the content, because the row the cursor stands on picks the
    // word at that index.
    EXPECT_EQ(words(3), (std::vector<const mTG_tag_word*>{&mTG_tag_word_tukamu, &mTG_tag_word_tegamiwokaku,
                                                          &mTG_tag_word_zimennioku, &mTG_tag_word_yameru}));
    EXPECT_EQ(words(67).size(), 5u);
    EXPECT_EQ(words(67)[1], &mTG_tag_word_1maitukamu);
    EXPECT_EQ(words(67)[3], &mTG_tag_word_heyanioku);
    EXPECT_EQ(mTG_label_table[0].count, 0);
    EXPECT_EQ(mTG_label_table[76].count, 0);
    // Labels are fixed fields of eight bytes padded with spaces, so the length is given instead of
    // relying on a terminator.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mTG_tag_word_30000.label), 8), "30000   ");
}

TEST_F(TagWindows, WalletOffersTheBagsItCanFill) {
    struct Case {
        u32 money;
        s32 kind;
        std::vector<const mTG_tag_word*> list;
    };
    // A bag is offered when the wallet holds at least its amount. 9999 therefore stops at the
    // 1,000 bag and 29999 at the 10,000 bag. Below 100 no bag can be filled, and the wallet opens
    // no tag at all.
    const Case cases[] = {
        {99, 0, {}},
        {100, 26, {&mTG_tag_word_100, &mTG_tag_word_yameru}},
        {9999, 26, {&mTG_tag_word_100, &mTG_tag_word_1000, &mTG_tag_word_yameru}},
        {29999, 26, {&mTG_tag_word_100, &mTG_tag_word_1000, &mTG_tag_word_10000, &mTG_tag_word_yameru}},
        {30000, 26,
         {&mTG_tag_word_100, &mTG_tag_word_1000, &mTG_tag_word_10000, &mTG_tag_word_30000, &mTG_tag_word_yameru}},
    };
    open_inventory();
    Tag_Window t = slot_tag(mTG_TABLE_MONEY, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.money);
        priv()->money = c.money;
        EXPECT_EQ(mTG_select_tag_decide_money(submenu(), info(), &t), c.kind);
        // All amounts share kind 26, whose list the decide call has just rewritten. With kind 0
        // the list is not shown, so its content is left unchecked.
        if (c.kind != 0) { EXPECT_EQ(words(26), c.list); }
    }
}

TEST_F(TagWindows, LettersOfferThrowingAwayOnlyWhenReadAndOutdoors) {
    struct Case {
        const char* what;
        u8 type;
        u16 present;
        u8 field_type;
        s32 mode;
        s32 kind;
    };
    // Throwing away needs a read letter, no present and field type 0. Type 2 gives 19 outdoors and
    // 20 in a room, unread type 0 gives 20 even outdoors, and a present gives 21. Mode 7 overrides
    // this: a letter to send gives 30 and a received one opens nothing.
    const Case cases[] = {
        {"read, outdoors", 2, 0, 0, 0, 19},
        {"read, in a room", 2, 0, 1, 0, 20},
        {"unread, outdoors", 0, 0, 0, 0, 20},
        {"read with a present", 4, 0x2201, 0, 0, 21},
        {"to send, outdoors", 1, 0, 0, 0, 22},
        {"to send, in a room", 1, 0, 3, 0, 23},
        {"post office: to send", 1, 0, 0, 7, 30},
        {"post office: received", 2, 0, 0, 7, 0},
        {"unused", 255, 0, 0, 0, 0},
    };
    open_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mail& m = priv()->mailbox[3];
        // The same slot serves each row, so it is cleared first; otherwise the present of one row
        // would still be there in the next.
        mMl_clear_mail(&m);
        m.type = c.type;
        m.present = c.present;
        common_data.field_type = c.field_type;
        cursor(mTG_TABLE_MAIL, 3);
        Menu_info mi = *info();
        mi.param1 = c.mode;
        EXPECT_EQ(mTG_select_tag_decide_mail(submenu(), &mi, &tag()->tags[0]), c.kind);
    }
}

TEST_F(TagWindows, FigureOffersRemovalForUmbrellasAndNothingWhenEmpty) {
    open_inventory();
    Tag_Window t = slot_tag(mTG_TABLE_PLAYER, 0);
    // Both umbrella numbers lead to the removal kind 62, an ordinary tool to 8, and an empty hand
    // to no tag.
    const std::pair<u16, s32> cases[] = {{0, 0}, {0x2224, 62}, {0x2266, 62}, {0x2202, 8}};
    for (auto [equip, kind] : cases) {
        priv()->equip = equip;
        EXPECT_EQ(mTG_select_tag_decide_player(submenu(), info(), &t), kind) << std::hex << equip;
    }
    // Not every table has a decide handler. The lookup answers null for these two, so a caller has
    // to test the result before calling it.
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPEDIT), nullptr);
    EXPECT_EQ(mTG_get_decide_proc(mTG_TABLE_CPEDIT_END), nullptr);
}

// ---- window geometry ----
TEST_F(TagWindows, WindowScalesFollowTheKindRows) {
    // Expected scale, text offset and window offset for one kind and one text size in w and h.
    struct Golden {
        s32 kind;
        f32 w, h;
        f32 win_scale[2], text_ofs[2], win_ofs[2];
    };
    // Worked by hand from the window-kind rows.
    const Golden cases[] = {
        {0, 120, 0, {1, 1}, {-59, 8}, {62, -16}},
        {2, 36, 32, {0.5714286f, 0.4324324f}, {-14, 15}, {47, -14}},
        {2, 84, 80, {1, 1}, {-38, 39}, {78, -26}},
        {3, 108, 0, {1, 1}, {-40, 13}, {57.5f, -0.5f}},
    };
    for (const Golden& g : cases) {
        SCOPED_TRACE(g.kind);
        Tag_Window t{};
        t.table = mTG_TABLE_ITEM;
        t.row = 2;
        mTG_set_tag_win_scale_p(&t, g.kind, g.w, g.h);
        // For kind 2 the text offset moves by half the change in size: width 36 to 84 takes it
        // from -14 to -38, and height 32 to 80 takes it from 15 to 39.
        for (s32 i = 0; i < 2; i++) {
            EXPECT_NEAR(t.win_scale[i], g.win_scale[i], 1e-4f);
            EXPECT_NEAR(t.text_ofs[i], g.text_ofs[i], 1e-4f);
            EXPECT_NEAR(t.win_ofs[i], g.win_ofs[i], 1e-4f);
        }
    }
    Tag_Window q{};
    q.table = mTG_TABLE_ITEM;
    q.row = 0;
    mTG_set_tag_win_scale_p(&q, 1, 120, 0);
    // Written with the computed scale, so the check covers the arrow's placement apart from the
    // scaling. At a scale of 1 it would come to 14 - 34 = -20.
    EXPECT_NEAR(q.win_ofs[1], 1 * 10 + 4 - q.win_scale[1] * 34, 1e-4f) << "the top pocket row's quest arrow";
}

TEST_F(TagWindows, CommandTagsStayOnTheScreen) {
    // Lists of two and four rows give a short and a tall command tag without depending on what the
    // shared label table holds.
    static const mTG_tag_word* const two[] = {&mTG_tag_word_tukamu, &mTG_tag_word_yameru};
    static const mTG_tag_word* const four[] = {&mTG_tag_word_tukamu, &mTG_tag_word_zimennioku,
                                               &mTG_tag_word_tegamiwokaku, &mTG_tag_word_yameru};
    const mTG_label_row row2 = {two, 2};
    const mTG_label_row row4 = {four, 4};
    // Builds a shown name tag at a chosen place. Its scales and offsets are computed first,
    // because the command tag is placed from them, and the arrow is set since 0 stands for a
    // hidden tag.
    auto name_tag = [](f32 x, f32 y, s32 table_row) {
        Tag_Window t{};
        t.table = mTG_TABLE_ITEM;
        t.row = table_row;
        t.base_pos[0] = x;
        t.base_pos[1] = y;
        mTG_set_tag_win_scale_p(&t, 0, 60, 0);
        t.arrow = 1;
        return t;
    };
    // A name tag on the left: the command tag stands to its right.
    Tag_Window T = name_tag(-77, -10, 0);
    // The command tag starts from the name tag's base position and is moved from there, so the
    // position must be filled in before the call. S is reset before each further placement for the
    // same reason.
    Tag_Window S{};
    S.base_pos[0] = T.base_pos[0];
    S.base_pos[1] = T.base_pos[1];
    mTG_init_tag_data_select_win_after_item(&S, &T, &row4);
    EXPECT_GT(S.win_ofs[0], 0.0f);
    EXPECT_EQ(S.arrow, 0);
    // Far right: turned to the left of the name tag.
    T = name_tag(100, -10, 0);
    S = Tag_Window{};
    S.base_pos[0] = T.base_pos[0];
    S.base_pos[1] = T.base_pos[1];
    mTG_init_tag_data_select_win_after_item(&S, &T, &row4);
    EXPECT_LT(S.win_ofs[0], 0.0f) << "a right edge at 167 or more turns the tag";
    // Middle pocket row, two rows: always upward, never above 120.
    T = name_tag(-29, -34, 1);
    S = Tag_Window{};
    S.base_pos[0] = T.base_pos[0];
    S.base_pos[1] = T.base_pos[1];
    mTG_init_tag_data_select_win_after_item(&S, &T, &row2);
    EXPECT_GT(S.win_ofs[1], 0.0f) << "opens upward";
    // The upper edge is base plus offset plus 74 times the scale. This tag has room below the
    // limit of 120, while the next one, starting at 110, has to be pushed down until its edge
    // meets 120 exactly.
    EXPECT_LE(S.base_pos[1] + S.win_ofs[1] + S.win_scale[1] * 74.0f, 120.0f + 1e-3f);
    T = name_tag(-29, 110, 1);
    S = Tag_Window{};
    S.base_pos[0] = T.base_pos[0];
    S.base_pos[1] = T.base_pos[1];
    mTG_init_tag_data_select_win_after_item(&S, &T, &row2);
    EXPECT_NEAR(S.base_pos[1] + S.win_ofs[1] + S.win_scale[1] * 74.0f, 120.0f, 1e-3f) << "pushed down to 120";
    // Pushed left by its overrun between 131 and 167.
    T = name_tag(20, -10, 0);
    S = Tag_Window{};
    S.base_pos[0] = T.base_pos[0];
    S.base_pos[1] = T.base_pos[1];
    mTG_init_tag_data_select_win_after_item(&S, &T, &row4);
    // An edge between the two limits moves the tag left by the part beyond 131, so an edge at 150
    // would move it by 19. The offset stays positive, which shows that the tag was pushed and not
    // turned over to the other side.
    const f32 e = mTG_calc_right_edge_select(&S);
    EXPECT_LE(e, 131.0f + 1e-3f);
    EXPECT_GT(S.win_ofs[0], 0.0f);
}

TEST_F(TagWindows, NameTagOfAPresentAndOfADesignUmbrella) {
    // The present text is a shared global. It is given a known value here and zeroed at the end of
    // the test, so that later tests do not see it.
    std::memcpy(mTG_present_str, "Gift!", 5);
    open_inventory();
    priv()->pockets[0] = 0x2201;
    // Condition 1 makes the name tag show the present text in place of the name of item 0x2201, so
    // the content stays hidden.
    priv()->pocket_cond[0] = 1;
    // Design names are ten bytes padded with spaces. Umbrella 0x2226 shows the name of design 2,
    // and the check compares its first eight characters.
    std::memcpy(priv()->design[2], "Checkers  ", 10);
    priv()->pockets[1] = 0x2226;
    cursor(mTG_TABLE_ITEM, 0);
    mTG_init_tag_data_item_win(submenu());
    EXPECT_EQ(std::string(tag()->tags[0].line0, 5), "Gift!");
    EXPECT_NE(tag()->tags[0].arrow, 0);
    cursor(mTG_TABLE_ITEM, 1);
    mTG_init_tag_data_item_win(submenu());
    EXPECT_EQ(std::string(tag()->tags[0].line0, 8), "Checkers");
    cursor(mTG_TABLE_ITEM, 2);
    mTG_init_tag_data_item_win(submenu());
    EXPECT_EQ(tag()->tags[0].arrow, 0) << "an empty pocket hides the tag";
    std::memset(mTG_present_str, 0, 5);
}

TEST_F(TagWindows, ALetterWithAnUnknownHeaderStyleReadsAsPlain) {
    open_inventory();
    // Of these values, style 11 has a name style of its own, 5. The others, among them 12 just
    // past it and 255 at the end of the byte's range, fall back to 2.
    for (u8 style : {0, 11, 12, 200, 255}) {
        SCOPED_TRACE(style);
        Mail& m = priv()->mailbox[0];
        mMl_clear_mail(&m);
        m.type = 2;
        m.letter_kind = style;
        m.to.kind = 0;
        m.from.kind = 0;
        cursor(mTG_TABLE_MAIL, 0);
        mTG_init_tag_data_item_win(submenu());
        EXPECT_EQ(tag()->tags[0].name_style, style == 11 ? 5 : 2);
    }
}

// ---- the frame ----
TEST_F(TagWindows, CommandTagWaitsForTheNameTagThenTakesButtons) {
    open_inventory();
    priv()->pockets[0] = 0x2201;
    // Fifteen set bits, one for each pocket.
    inv()->item_mask = 0x7FFF;
    cursor(mTG_TABLE_ITEM, 0);
    mTG_init_tag_data_item_win(submenu());
    // Starts the name tag half open. A call adds 0.125, so the four calls below bring it from 0.5
    // to 1.0, and the fifth is the first that lets the command tag grow.
    tag()->tags[0].open_rate = 0.5f;
    mTG_move_decide(submenu(), info(), &tag()->tags[0]);
    ASSERT_EQ(tag()->sel_tag, 1);
    EXPECT_EQ(tag()->tags[1].kind, 1);
    EXPECT_EQ(sounds(50), 1);
    Tag_Window* t1 = &tag()->tags[1];
    hand()->move_state = mHD_MOVE_STOP;
    mTG_normal_move(submenu(), info(), tag(), t1, inv());
    EXPECT_FLOAT_EQ(tag()->tags[0].open_rate, 0.625f) << "the name tag grows first";
    EXPECT_FLOAT_EQ(t1->open_rate, 0.0f);
    for (s32 i = 0; i < 3; i++) mTG_normal_move(submenu(), info(), tag(), t1, inv());
    mTG_normal_move(submenu(), info(), tag(), t1, inv());
    EXPECT_NEAR(t1->open_rate, 0.185f, 1e-6f);
    // A press of down while the command tag is still growing must be lost, not kept for later.
    ovl()->trigger = 0x0004;
    mTG_normal_move(submenu(), info(), tag(), t1, inv());
    EXPECT_EQ(t1->row, 0) << "no buttons before it is open";
    t1->open_rate = 1.0f;
    recorder_.sounds.clear();
    // Four presses on a list of three rows: two of them move the cursor from row 0 to row 2 with a
    // sound, and the other two meet the end in silence.
    for (s32 i = 0; i < 4; i++) mTG_normal_move(submenu(), info(), tag(), t1, inv());
    EXPECT_EQ(t1->row, 2) << "three rows";
    EXPECT_EQ(sounds(1), 2) << "the end of the list makes no sound";
    ovl()->trigger = 0x4000;
    mTG_normal_move(submenu(), info(), tag(), t1, inv());
    EXPECT_EQ(tag()->ret_tag, -1) << "back to the name tag, which closes and opens again";
    EXPECT_EQ(sounds(4099), 1);
    ovl()->trigger = 0;
}

TEST_F(TagWindows, CancelInTheErrandHandOverClosesTheMenu) {
    // In mode 4 the menu brings up a command tag by itself, so sel_tag is already above 0 with no
    // press of A. Cancelling it has no name tag to go back to and ends the whole menu instead.
    open_inventory(4, 0);
    Tag_Window* t = &tag()->tags[tag()->sel_tag];
    ASSERT_GT(tag()->sel_tag, 0);
    t->open_rate = 1.0f;
    recorder_.sounds.clear();
    ovl()->trigger = 0x4000;
    mTG_select_tag_base(submenu(), info(), t);
    ovl()->trigger = 0;
    EXPECT_EQ(sounds(49), 1);
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_END);
}

TEST_F(TagWindows, TouchRowBeyondTheListIsDroppedAndButtonsStillRead) {
    open_inventory();
    priv()->pockets[0] = 0x2201;
    inv()->item_mask = 0x7FFF;
    cursor(mTG_TABLE_ITEM, 0);
    mTG_move_decide(submenu(), info(), &tag()->tags[0]);
    Tag_Window* t1 = &tag()->tags[1];
    t1->open_rate = 1.0f;
    // Row 7 lies outside the three rows of this list. The request is consumed and reset to -1
    // without an effect, and the press of down in the same call still moves the cursor from row 0
    // to row 1.
    mTG_PC_touch_select_row(7);
    ovl()->trigger = 0x0004;
    mTG_select_tag_base(submenu(), info(), t1);
    ovl()->trigger = 0;
    EXPECT_EQ(mTG_pc_touch_sel_row, -1);
    EXPECT_EQ(t1->row, 1);
    f32 x, y, lh;
    s32 rows;
    EXPECT_EQ(mTG_PC_select_geometry(submenu(), info(), &x, &y, &lh, &rows), 1);
    EXPECT_EQ(rows, 3);
    EXPECT_FLOAT_EQ(lh, 16.0f);
    // The geometry is offered for a fully open tag, since rows of a growing window would not yet
    // stand where a touch expects them.
    t1->open_rate = 0.5f;
    EXPECT_EQ(mTG_PC_select_geometry(submenu(), info(), &x, &y, &lh, &rows), 0) << "still growing";
}

TEST_F(TagWindows, TouchCursorFollowsTheSlotRules) {
    open_inventory();
    cursor(mTG_TABLE_ITEM, 0);
    struct Case {
        s32 table, col, row, moved;
    };
    // Refused are the slot the cursor is already on, column 1 of the single wallet slot, letter
    // row 5, as ten letters in two columns end at row 4, and the bg slot with an empty hand.
    const Case cases[] = {{mTG_TABLE_ITEM, 0, 0, 0}, {mTG_TABLE_ITEM, 4, 2, 1}, {mTG_TABLE_MONEY, 1, 0, 0},
                          {mTG_TABLE_MONEY, 0, 0, 1}, {mTG_TABLE_MAIL, 1, 5, 0}, {mTG_TABLE_BG, 0, 0, 0}};
    for (const Case& c : cases) {
        cursor(mTG_TABLE_ITEM, 0);
        mTG_PC_touch_cursor(c.table, c.col, c.row);
        EXPECT_EQ(mTG_pc_touch_move(submenu(), info(), &tag()->tags[0]), c.moved) << c.table << " " << c.col;
        // The request is used up whether the cursor moved or not, so a refused touch does not come
        // back on the next frame.
        EXPECT_EQ(mTG_pc_touch_table, -1);
    }
}

// ---- cursor ----
TEST_F(TagWindows, CursorCrossesTablesByWhatTheHandHolds) {
    struct Case {
        const char* what;
        u16 held;
        s32 from_table, from_slot;
        s32 dir;
        s32 to_table, to_col, to_row;
    };
    // In these rows 8 is up, 4 down and 1 right. From the top pocket row the held item picks the
    // table: a bag goes to the wallet and a shirt to the figure. With an empty hand the column
    // decides, 1 leading to the figure and 3 to the wallet. Pocket 14 is column 4, row 2, from
    // where a shirt reaches the bg slot but a carpet stays.
    const Case cases[] = {
        {"bag up to the wallet", 0x2100, mTG_TABLE_ITEM, 0, 8, mTG_TABLE_MONEY, 0, 0},
        {"shirt up to the figure", 0x2401, mTG_TABLE_ITEM, 4, 8, mTG_TABLE_PLAYER, 0, 0},
        {"empty hand, column 1 up", 0, mTG_TABLE_ITEM, 1, 8, mTG_TABLE_PLAYER, 0, 0},
        {"empty hand, column 3 up", 0, mTG_TABLE_ITEM, 3, 8, mTG_TABLE_MONEY, 0, 0},
        {"shirt down to the bg slot", 0x2401, mTG_TABLE_ITEM, 14, 4, mTG_TABLE_BG, 0, 0},
        {"carpet stays", 0x2601, mTG_TABLE_ITEM, 14, 4, mTG_TABLE_ITEM, 4, 2},
        {"letters right needs an empty hand", 0x2201, mTG_TABLE_MAIL, 1, 1, mTG_TABLE_MAIL, 1, 0},
        {"letters right to the tabs", 0, mTG_TABLE_MAIL, 3, 1, mTG_TABLE_WCHANGE, 0, 1},
        {"pockets right to letters", 0, mTG_TABLE_ITEM, 9, 1, mTG_TABLE_MAIL, 0, 3},
        {"wallet down", 0, mTG_TABLE_MONEY, 0, 4, mTG_TABLE_ITEM, 4, 0},
    };
    open_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hand()->item = c.held;
        hand()->item_cond = 0;
        cursor(c.from_table, c.from_slot);
        ovl()->trigger = c.dir;
        mTG_move_cursol_base(submenu(), &tag()->tags[0], info());
        EXPECT_EQ(tag()->tags[0].table, c.to_table);
        EXPECT_EQ(tag()->tags[0].col, c.to_col);
        EXPECT_EQ(tag()->tags[0].row, c.to_row);
    }
    // Leaves the bench with an empty hand and no direction held.
    hand()->item = 0;
    ovl()->trigger = 0;
}

TEST_F(TagWindows, CollectionLeftWrapsTheHandToThePageTabs) {
    open_inventory();
    inv()->page[0] = 2;
    cursor(mTG_TABLE_COLLECT, 8 * 3);
    ovl()->trigger = mSM_TRIG_LEFT;
    EXPECT_EQ(mTG_move_cursol_base(submenu(), &tag()->tags[0], info()), 1);
    ovl()->trigger = 0;
    EXPECT_EQ(tag()->tags[0].table, mTG_TABLE_WCHANGE);
    EXPECT_EQ(tag()->tags[0].row, 1);
    // The cursor leaves at the left edge and lands on the tabs, so the hand gets the wrapping
    // motion instead of an ordinary run.
    EXPECT_EQ(hand()->move_state, mHD_MOVE_WRAP_LEFT);
}

// ---- grabbing ----
TEST_F(TagWindows, TakingOnePieceSplitsTheStack) {
    struct Case {
        u16 pocket, left, held;
    };
    // The number of pieces is part of the item number. Tickets keep it less one in the low three
    // bits: 0x2C0B is four, which leaves three as 0x2C0A and one as 0x2C08. Paper counts in steps
    // of 0x40, so 0x20C5 splits into 0x2085 and 0x2005. A single ticket and a number past the
    // stacks are left alone.
    const Case cases[] = {{0x2C0B, 0x2C0A, 0x2C08}, {0x20C5, 0x2085, 0x2005}, {0x2D33, 0x2D32, 0x2D30},
                          {0x2C61, 0x2C61, 0}, {0x2C08, 0x2C08, 0}};
    open_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pocket);
        hand()->item = 0;
        priv()->pockets[6] = c.pocket;
        cursor(mTG_TABLE_ITEM, 6);
        mTG_1catch_proc(submenu(), info());
        EXPECT_EQ(priv()->pockets[6], c.left);
        EXPECT_EQ(hand()->item, c.held);
        EXPECT_EQ(hand()->src_idx, 6);
    }
}

TEST_F(TagWindows, MoneyBagsRollTheShownWallet) {
    open_inventory();
    // One below the smallest bag, so the grab must change neither wallet nor hand.
    priv()->money = 99;
    cursor(mTG_TABLE_MONEY, 0);
    mTG_catch_proc(submenu(), info());
    EXPECT_EQ(priv()->money, 99u);
    EXPECT_EQ(hand()->item, 0);
    priv()->money = 30500;
    // The bag takes 30,000 out of the wallet at once, while the shown amount follows over 42
    // frames. The step is 30000 / 42 cut to 714.
    EXPECT_EQ(mTG_make_money_sack(submenu(), info(), 0x2102), 1);
    EXPECT_EQ(priv()->money, 500u);
    EXPECT_EQ(hand()->item, 0x2102);
    EXPECT_EQ(hand()->wait_timer, 42);
    EXPECT_EQ(inv()->money_step, -714);
    inv()->money = 30500;
    hand()->move_state = mHD_MOVE_RUN;
    // 42 steps of 714 make 29,988, which would leave 512 on show. The last step therefore has to
    // settle on the wallet's real 500.
    for (s32 i = 0; i < 42; i++) mTG_move_func(submenu());
    EXPECT_EQ(inv()->money, 500) << "the shown wallet ends on the wallet";
}

TEST_F(TagWindows, GrabbingAPresentFromALetter) {
    open_inventory();
    Mail& m = priv()->mailbox[0];
    mMl_clear_mail(&m);
    m.type = 2;
    m.present = 0x2201;
    // Every pocket but number 7 is filled. A present can be taken out of its letter while one
    // pocket is free to receive it.
    for (s32 i = 0; i < 15; i++) priv()->pockets[i] = 0x2202;
    priv()->pockets[7] = 0;
    cursor(mTG_TABLE_MAIL, 0);
    mTG_catch_proc(submenu(), info());
    EXPECT_EQ(hand()->item, 0x2201);
    EXPECT_EQ(hand()->item_cond, 1) << "given as a wrapped present";
    EXPECT_EQ(m.present, 0);
    EXPECT_EQ(m.type, 2);
    hand()->item = 0;
    m.present = 0x2201;
    // With the last pocket filled the same grab lifts the whole letter, present included, and its
    // place in the mailbox becomes unused, type 255.
    priv()->pockets[7] = 0x2202;
    mTG_catch_proc(submenu(), info());
    EXPECT_EQ(hand()->item, 0);
    EXPECT_EQ(hand()->mail.present, 0x2201) << "no free pocket: the whole letter moves";
    EXPECT_EQ(m.type, 255);
}

TEST_F(TagWindows, MarksFollowTheSetRules) {
    open_inventory();
    Mail& m = priv()->mailbox[2];
    mMl_clear_mail(&m);
    m.type = 0;
    // Starts at a value that is neither 0 nor 1, so the check below shows that the call wrote its
    // result.
    s32 r = -1;
    EXPECT_EQ(mTG_mark_mainX(submenu(), info(), mTG_TABLE_MAIL, 2, 3, &r), 0) << "unread letters outdoors";
    m.type = 2;
    EXPECT_EQ(mTG_mark_mainX(submenu(), info(), mTG_TABLE_MAIL, 2, 3, &r), 1);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(mTG_mark_mainX(submenu(), info(), mTG_TABLE_MAIL, 5, 4, &r), 1) << "clear all on any slot";
    EXPECT_EQ(inv()->mark_mail_bits, 0);
    priv()->pockets[1] = 0x2301;
    EXPECT_EQ(mTG_mark_mainX(submenu(), info(), mTG_TABLE_ITEM, 1, 1, &r), 0) << "a fish";
    // The same fish in the same pocket, with the mode changed to 5 in a copy: what may be marked
    // depends on what the menu was opened for.
    Menu_info shop = *info();
    shop.param1 = 5;
    EXPECT_EQ(mTG_mark_mainX(submenu(), &shop, mTG_TABLE_ITEM, 1, 1, &r), 1) << "sold in the shop";
    EXPECT_EQ(inv()->mark_bits, 1 << 1);
    // A grab clears the screen's marks, the letters' with the pockets'.
    m.type = 2;
    EXPECT_EQ(mTG_mark_mainX(submenu(), info(), mTG_TABLE_MAIL, 2, 1, &r), 1);
    // Pocket 0 is not itself marked; pocket 1 and letter 2 are. Grabbing from it clears both sets
    // all the same.
    priv()->pockets[0] = 0x2201;
    cursor(mTG_TABLE_ITEM, 0);
    mTG_catch_proc(submenu(), info());
    EXPECT_EQ(hand()->item, 0x2201);
    EXPECT_EQ(hand()->haniwa_state, 1);
    EXPECT_EQ(inv()->mark_bits, 0);
    EXPECT_EQ(inv()->mark_mail_bits, 0);
}

// ---- drops and returns ----
TEST_F(TagWindows, WalletDropStopsAtItsLimit) {
    open_inventory();
    Tag_Window t = slot_tag(mTG_TABLE_MONEY, 0);
    hand()->item = 0x2103;
    // Both the present and the next action start as holding, so a next action of opening can come
    // from the drop alone.
    hand()->act = mHD_ACT_HOLD;
    hand()->next_act = mHD_ACT_HOLD;
    // Bag 0x2103 is worth 100: 99,899 + 100 = 99,999 just fits. One bell more would make 100,000,
    // which brings the warning and leaves the hand holding.
    priv()->money = 99899;
    mTG_drop_item(submenu(), info(), &t);
    EXPECT_EQ(hand()->next_act, mHD_ACT_OPEN) << "99,999 is accepted";
    hand()->next_act = mHD_ACT_HOLD;
    priv()->money = 99900;
    mTG_drop_item(submenu(), info(), &t);
    EXPECT_EQ(hand()->next_act, mHD_ACT_HOLD);
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_WARNING);
    EXPECT_EQ(submenu()->param1, 2);
}

TEST_F(TagWindows, ReturnedStacksJoinOrFindTheFirstEmptyPocket) {
    struct Case {
        u16 held, source;
        s32 to_slot;
    };
    // Two tickets and three make five and join in pocket 4. Three and three would make six, so
    // they go to the empty pocket 2, and so does a stack of another ticket number. The two and
    // three in the last row also join.
    const Case cases[] = {{0x2C09, 0x2C0A, 4}, {0x2C0A, 0x2C0A, 2}, {0x2C09, 0x2C12, 2}, {0x2D31, 0x2D32, 4}};
    open_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        // Filling the rest with a tool leaves pocket 2 as the one empty place, so a stack that
        // cannot join has a single possible target.
        for (s32 i = 0; i < 15; i++) priv()->pockets[i] = 0x2202;
        priv()->pockets[2] = 0;
        priv()->pockets[4] = c.source;
        hand()->item = c.held;
        hand()->item_cond = 0;
        hand()->src_table = mTG_TABLE_ITEM;
        hand()->src_idx = 4;
        hand()->returning = 0;
        hand()->act = mHD_ACT_HOLD;
        mTG_hand_return_item(submenu(), &tag()->tags[0]);
        EXPECT_EQ(hand()->src_idx, c.to_slot);
        EXPECT_EQ(hand()->returning, 1);
    }
}

TEST_F(TagWindows, TheFigureTakesClothesToolsAndFood) {
    struct Case {
        u16 item;
        s16 req;
        u16 sound;
    };
    const Case cases[] = {{0x2267, 2, 284}, {0x2401, 2, 284}, {0x2202, 1, 94}, {0x2801, 3, 0}};
    open_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        recorder_.sounds.clear();
        // Cleared for each item, so that a request left by the previous row cannot pass for this
        // one.
        ovl()->pl_change_req = 0;
        hand()->item = c.item;
        hand()->act = mHD_ACT_HOLD;
        hand()->returning = 0;
        Tag_Window t = slot_tag(mTG_TABLE_PLAYER, 0);
        mTG_hand_drop_item(submenu(), &t);
        EXPECT_EQ(ovl()->pl_change_req, c.req);
        // 0 in the table means that no sound is expected by name, so nothing is checked for that
        // row.
        if (c.sound != 0) { EXPECT_EQ(sounds(c.sound), 1); }
    }
}

TEST_F(TagWindows, AnOpenedBagNeverOverfillsTheWallet) {
    open_inventory();
    // 99,950 + 100 would pass 99,999. The limit is tested again when the hand opens, since the
    // wallet may have changed after the drop was accepted, and the bag is neither spent nor lost.
    priv()->money = 99950;
    hand()->item = 0x2103;
    hand()->item_cond = 0;
    hand()->src_table = mTG_TABLE_MONEY;
    hand()->returning = 1;
    cursor(mTG_TABLE_MONEY, 0);
    mHD_open_end_proc(submenu());
    EXPECT_EQ(priv()->money, 99950u);
    EXPECT_EQ(hand()->item, 0x2103) << "the bag stays in the hand";
    // The bag is still in the hand from the refused call, so the second call opens that same bag,
    // now with exactly enough room.
    priv()->money = 99899;
    mHD_open_end_proc(submenu());
    EXPECT_EQ(priv()->money, 99999u);
    EXPECT_EQ(hand()->item, 0);
}

// ---- commands ----
TEST_F(TagWindows, BuyingFromTheWobbletPaysWithBags) {
    struct Case {
        const char* what;
        u32 wallet;
        std::vector<u16> bags;
        s32 price;
        u32 after;
        s32 bags_left;
        // The speed of the shown wallet, its change divided by 42 and cut: from 50 to 550 gives
        // 11, from 480 to 0 gives -11. 0 leaves it unchecked.
        s32 step;
    };
    // Bags are opened when the wallet falls short, and the change stays in it: 50 + 1000 - 500 =
    // 550. In the second row one bag makes 400, still under 480, so both go and 300 + 200 - 480 =
    // 20 is left.
    const Case cases[] = {
        {"a 1,000 bag for 500", 50, {0x2100}, 500, 550, 0, 11},
        {"two 100 bags for 480", 300, {0x2103, 0x2103}, 480, 20, 0, 0},
        {"exact funds", 480, {}, 480, 0, 0, -11},
    };
    open_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(priv()->pockets, 0, sizeof(priv()->pockets));
        std::memset(priv()->pocket_cond, 0, sizeof(priv()->pocket_cond));
        for (size_t i = 0; i < c.bags.size(); i++) priv()->pockets[i] = c.bags[i];
        priv()->money = c.wallet;
        // The goods lie in a byte array, eight bytes an entry, so entry 1 starts at byte 8 with
        // the item, then the state at 10 and the price at 12. param2 picks house 1 and the
        // cursor's column picks the entry.
        Home_info* home = &common_data.save.save.homes[1];
        u16 item = 0x2201;
        s16 state = 2;
        std::memcpy(home->wobblet_keep + 8, &item, 2);
        std::memcpy(home->wobblet_keep + 10, &state, 2);
        std::memcpy(home->wobblet_keep + 12, &c.price, 4);
        Menu_info mi = *info();
        mi.param2 = 1;
        tag()->tags[0].col = 1;
        inv()->money_step = 0;
        mTG_get_proc(submenu(), &mi);
        EXPECT_EQ(priv()->money, c.after);
        s32 bags = 0;
        // The bag test counts as 1 or 0, so the sum is the number of bags still in the pockets.
        for (u16 p : priv()->pockets) bags += mSM_item_is_money_bag(p);
        EXPECT_EQ(bags, c.bags_left);
        EXPECT_EQ(mPr_GetPossessionItemIdx(priv(), 0x2201) >= 0, true);
        if (c.step != 0) { EXPECT_EQ(inv()->money_step, c.step); }
    }
}

TEST_F(TagWindows, LuckyBagNeedsThreeFreePockets) {
    open_inventory();
    for (s32 i = 0; i < 15; i++) priv()->pockets[i] = 0x2202;
    priv()->pockets[0] = 0x2E01;
    // Two free pockets, one short of the three needed. The bag must stay closed and the free
    // pockets empty, so nothing is handed out in part.
    priv()->pockets[5] = 0;
    priv()->pockets[9] = 0;
    cursor(mTG_TABLE_ITEM, 0);
    mTG_hukubukuro_open_proc(submenu(), info());
    EXPECT_EQ(submenu()->param1, 9);
    EXPECT_EQ(priv()->pockets[0], 0x2E01);
    EXPECT_EQ(priv()->pockets[5], 0);
}

TEST_F(TagWindows, ReleasingTheLastOfAStackKeepsTheRest) {
    open_inventory();
    priv()->pockets[3] = 0x2D32;
    cursor(mTG_TABLE_ITEM, 3);
    // Clears the request that submenus leave for the player, so that the index read below comes
    // from this release.
    mPlib_Clear_change_data_from_submenu();
    mTG_release_proc(submenu(), info());
    // One insect leaves the stack, three becoming two, while the selected list keeps the number
    // the stack had before.
    EXPECT_EQ(priv()->pockets[3], 0x2D31);
    Player_change_data* d = mPlib_Get_change_data_from_submenu_p();
    EXPECT_EQ(d->main_index, mPlayer_INDEX_RELEASE_CREATURE);
    s32 insect;
    std::memcpy(&insect, d->param + 8, 4);
    EXPECT_EQ(submenu()->selected_list[0].item, 0x2D32);
    EXPECT_EQ(submenu()->selected_count, 1);
}

TEST_F(TagWindows, GivingChoosesTheHandOverKind) {
    open_inventory(6);
    priv()->pockets[2] = 0x2801;
    priv()->pocket_cond[2] = 1;
    cursor(mTG_TABLE_ITEM, 2);
    mPlib_Clear_change_data_from_submenu();
    mTG_give_proc(submenu(), info());
    EXPECT_EQ(submenu()->hand_over_kind, 5);
    EXPECT_EQ(submenu()->selected_list[0].item, 0x2801);
    Player_change_data* d = mPlib_Get_change_data_from_submenu_p();
    EXPECT_EQ(d->main_index, mPlayer_INDEX_GIVE);
    s32 present;
    // The request's parameters are raw bytes, so the flag is copied out of them. It is 1 because
    // the pocket's condition marks the item as a present.
    std::memcpy(&present, d->param + 20, 4);
    EXPECT_EQ(present, 1);
}

// ---- the put search on a small field ----
class PutSearch : public TagWindows {
protected:
    void SetUp() override {
        TagWindows::SetUp();
        field_ = new terrain_test::FieldBuilder(3, 3);
        // The centre of unit (24, 24), as 20 + 40 * 24 = 980. From there the neighbouring unit
        // centres lie exactly 40 away.
        player()->actor.world.position = {20.0f + 40.0f * 24, 0.0f, 20.0f + 40.0f * 24};
    }
    void TearDown() override {
        delete field_;
        TagWindows::TearDown();
    }
    // Turns a found position into one of eight directions. 0 is +z, straight ahead when the
    // player's angle is 0, and the numbers go round through +x at 2 to -z at 4. -1 means her own
    // unit or one further away than a neighbour.
    s32 dir_of(const xyz_t& p) {
        const s32 dx = (s32)(p.x - player()->actor.world.position.x) / 40;
        const s32 dz = (s32)(p.z - player()->actor.world.position.z) / 40;
        static const s32 offs[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};
        for (s32 d = 0; d < 8; d++) {
            if (offs[d][0] == dx && offs[d][1] == dz) return d;
        }
        return -1;
    }
    terrain_test::FieldBuilder* field_ = nullptr;
};

TEST_F(PutSearch, FirstDirectionByFacing) {
    // A direction d covers 0x2000 of angle, from d * 0x2000 - 0x0FFF to d * 0x2000 + 0x1000. So
    // 0x1000 is still 0 and 0x1001 already 1, while -0x1000, the same as 0xF000, is the upper end
    // of 7.
    const std::pair<s16, s32> cases[] = {{0, 0},       {0x1000, 0},  {0x1001, 1},  {-0x0FFF, 0}, {-0x1000, 7},
                                         {0x3001, 2},  {0x5001, 3},  {0x7001, 4},  {-0x7000, 4}, {-0x6FFF, 5}};
    for (auto [a, d] : cases) EXPECT_EQ(mTG_first_put_direction(a), d) << std::hex << a;
}

TEST_F(PutSearch, FansOutFromStraightAhead) {
    xyz_t out[9];
    player()->actor.shape_info.rot.y = 0;
    ASSERT_EQ(mTG_search_put_pos2(&player()->actor, out, 0, 0, 9, 0, 0, 0), 9);
    EXPECT_EQ(dir_of(out[0]), -1) << "the player's own unit first";
    // The search goes outward from straight ahead, changing sides at each angle, and comes to the
    // unit behind her last.
    const s32 order[8] = {0, 1, 7, 2, 6, 3, 5, 4};
    for (s32 i = 0; i < 8; i++) EXPECT_EQ(dir_of(out[i + 1]), order[i]) << i;
    // The first flag now leaves out her own unit and the last keeps the front half: directions 0,
    // 1, 7, 2 and 6.
    ASSERT_EQ(mTG_search_put_pos2(&player()->actor, out, 0, 1, 9, 0, 0, 1), 5) << "front only";
    EXPECT_EQ(dir_of(out[0]), 0);
    for (s32 f : {0, 1, 2, 3, 4}) EXPECT_NE(dir_of(out[f]), 4);
    // Items fill units: the search skips them.
    field_->item(24, 25, 0x2201);
    ASSERT_EQ(mTG_search_put_pos(&player()->actor, out, 0, 1, 0, 0, 0), 1);
    EXPECT_EQ(dir_of(out[0]), 1);
}

TEST_F(PutSearch, StrictRefusesSlopeEdgesAndHoles) {
    using terrain_test::flat;
    xyz_t out[9];
    player()->actor.shape_info.rot.y = 0;
    // A raised unit two ahead makes the unit ahead a slope edge.
    field_->set(24, 26, flat(7, 2));
    // The two searches differ in the strict flag alone, so the unit ahead missing here and found
    // below is due to that flag and not to the field.
    s32 n = mTG_search_put_pos2(&player()->actor, out, 0, 1, 9, 0, 1, 0);
    for (s32 i = 0; i < n; i++) EXPECT_NE(dir_of(out[i]), 0);
    n = mTG_search_put_pos2(&player()->actor, out, 0, 1, 9, 0, 0, 0);
    bool ahead = false;
    for (s32 i = 0; i < n; i++) ahead |= dir_of(out[i]) == 0;
    EXPECT_TRUE(ahead) << "the plain search takes it";
}

TEST_F(PutSearch, ACornerIsReachedOnlyPastAnOpenSide) {
    using terrain_test::flat;
    // Facing 0 the corner ahead-right (direction 1) is reached through the
    // unit to the right (direction 2) or the one ahead (direction 0).
    struct Case {
        const char* name;
        bool wall_right, wall_ahead;
        bool taken;
    } cases[] = {
        {"both open", false, false, true},
        {"right walled", true, false, true},
        {"ahead walled", false, true, true},
        {"both walled", true, true, false},
    };
    player()->actor.shape_info.rot.y = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unit (25, 24) is to her right and (24, 25) ahead. A height of 8 walls a unit off, and 0
        // leaves it level with her own.
        field_->set(25, 24, flat(7, c.wall_right ? 8 : 0));
        field_->set(24, 25, flat(7, c.wall_ahead ? 8 : 0));
        xyz_t out[9];
        const s32 n = mTG_search_put_pos2(&player()->actor, out, 0, 1, 9, 0, 0, 0);
        bool corner = false;
        for (s32 i = 0; i < n; i++) corner |= dir_of(out[i]) == 1;
        EXPECT_EQ(corner, c.taken);
    }
    // Both sides open, but a wall between each of them and the corner (the
    // corner raised): it is not taken either.
    field_->set(25, 24, flat(7, 0));
    field_->set(24, 25, flat(7, 0));
    // Raising the corner itself puts the wall on its own edges, so open sides no longer help to
    // reach it.
    field_->set(25, 25, flat(7, 8));
    xyz_t out[9];
    const s32 n = mTG_search_put_pos2(&player()->actor, out, 0, 1, 9, 0, 0, 0);
    bool sides = false;
    for (s32 i = 0; i < n; i++) {
        EXPECT_NE(dir_of(out[i]), 1);
        sides |= dir_of(out[i]) == 0;
    }
    // Shows that the search did return places, so that the missing corner is not just an empty
    // result.
    EXPECT_TRUE(sides) << "the open side itself is taken";
}

TEST_F(PutSearch, PuttingDownEmptiesThePocketWhereTheItemLands) {
    open_inventory();
    priv()->pockets[3] = 0x2201;
    player()->actor.shape_info.rot.y = 0;
    cursor(mTG_TABLE_ITEM, 3);
    mTG_field_put_proc(submenu(), info());
    // Without the field items' actor the drop fails and the pocket stays.
    EXPECT_EQ(priv()->pockets[3], 0x2201);
    // The same warning as for an exchange with no unit free. A pocket is emptied after a
    // successful drop, never ahead of it.
    EXPECT_EQ(submenu()->param1, 7);
}

}  // namespace

// ---- the shutter and the item debug screen ----
#include "frame/game.h"
#include "services/m_debug.h"
#include "submenu/m_shutter_ovl.h"

bool mItemDebug_FurnitureCanUse(s32 index);

namespace {

TEST_F(TagWindows, ShutterClosesHoldsOpensThenOpensTheFilm) {
    // With no capture yet the shutter stays at its starting angle. Setting the flag below lets it
    // move, so the recorded angles begin before the first step.
    submenu()->capture_last = 0;
    mSM_open_submenu(submenu(), mSM_OVL_SHUTTER, 0, 0);
    std::vector<u16> angles;
    for (s32 i = 0; i < 60 && (ovl() == nullptr || ovl()->shutter_ovl == nullptr); i++) frame();
    ASSERT_NE(ovl()->shutter_ovl, nullptr);
    angles.push_back(ovl()->shutter_ovl->blade_angle);
    submenu()->capture_last = 1;
    Menu_info* st = &ovl()->menu_info[mSM_OVL_SHUTTER];
    // One sample a frame while the shutter moves, with a bound of 40 so that a stuck shutter fails
    // the checks instead of hanging the run.
    while (st->proc_status == mSM_OVL_PROC_MOVE && angles.size() < 40) {
        frame();
        angles.push_back(ovl()->shutter_ovl->blade_angle);
    }
    // From the first step to fully open: 8 closing, 8 held, 8 opening.
    const size_t first = std::find(angles.begin(), angles.end(), (u16)2096) - angles.begin();
    const size_t closed = std::find(angles.begin(), angles.end(), (u16)0x4000) - angles.begin();
    ASSERT_LT(closed, angles.size());
    EXPECT_EQ(closed - first, 7u) << "closed on the eighth frame";
    // Seven steps of 2096 make 14,672. The eighth would reach 16,768, past 0x4000 or 16,384, and
    // is cut there. The closed angle is then seen nine times, once on arrival and eight times
    // held, and opening takes eight more steps to 0x8000.
    EXPECT_EQ(angles[closed - 1], 7 * 2096);
    EXPECT_EQ(std::count(angles.begin(), angles.end(), (u16)0x4000), 9) << "held for eight more";
    EXPECT_EQ(angles.back(), 0x8000);
    EXPECT_EQ(angles.size() - first, 24u);
    s32 waited = 0;
    // Counts the frames between the open shutter and the request for the film window, which must
    // come after exactly 40.
    while (submenu()->menu_kind != mSM_OVL_FILM && waited < 60) {
        frame();
        waited++;
    }
    EXPECT_EQ(waited, 40);
    EXPECT_EQ(submenu()->param2, -1);
    EXPECT_EQ(submenu()->capture_last, 1) << "the film keeps the shutter's capture";
    EXPECT_LT(run_until_closed(200, BUTTON_B), 200) << "B ends both";
    EXPECT_EQ(submenu()->move_step, 0);
}

TEST_F(TagWindows, ItemDebugOnlyAtTheDeveloperLevelAndAlone) {
    // The debug screen reads the global game pointer, so it is aimed at the bench's game for this
    // test and put back at the end.
    Game* saved = gamePT;
    gamePT = &play()->game;
    // Gives one frame of input on pad 1. b is both newly pressed and down, while held is down
    // without a new press, which is how a modifier button looks. The press is cleared afterwards
    // so that it counts once.
    auto press = [&](u16 b, u16 held = 0) {
        play()->game.pads[1].pressed.button = b;
        play()->game.pads[1].now.button = (u16)(b | held);
        mItemDebug_ItemDebugMain();
        play()->game.pads[1].pressed.button = 0;
    };
    struct Case {
        s32 level, room, filled;
    };
    // The screen must ignore the buttons below level 2 and while a room is open at level 2. The
    // last row alone meets both conditions and fills a pocket.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 0, 0}, Case{2, 1, 0}, Case{2, 0, 1}}) {
        SCOPED_TRACE(c.level * 10 + c.room);
        zurumode_flag = c.level;
        std::memset(priv()->pockets, 0, sizeof(priv()->pockets));
        recorder_.room_open = c.room;
        std::memset(priv()->pockets, 0, sizeof(priv()->pockets));
        press(BUTTON_START);
        press(BUTTON_DUP);
        press(BUTTON_DUP);  // paper
        press(BUTTON_DRIGHT);
        press(BUTTON_DDOWN);
        EXPECT_EQ(priv()->pockets[0], c.filled ? 0x2001 : 0);
        // The same button opens and closes the screen, so it is pressed again only where the
        // screen did open.
        if (c.filled) press(BUTTON_START);
    }
    zurumode_flag = 2;
    recorder_.room_open = 0;
    press(BUTTON_START);
    press(BUTTON_DUP);  // furniture
    std::memset(priv()->pockets, 0, sizeof(priv()->pockets));
    // With A held a step is 100 and with B held it is 10: 12 * 100 + 5 * 10 = 1250, which the next
    // step of 100 takes past the end.
    for (s32 i = 0; i < 12; i++) press(BUTTON_DRIGHT, BUTTON_A);
    for (s32 i = 0; i < 5; i++) press(BUTTON_DRIGHT, BUTTON_B);
    press(BUTTON_DRIGHT, BUTTON_A);  // 1250 + 100 passes the last furniture
    press(BUTTON_DDOWN);
    EXPECT_EQ(priv()->pockets[0], mItemDebug_FurnitureCanUse(0) ? 0x1000 : 0) << "wrapped to furniture 0";
    press(BUTTON_DUP);  // paper, number 0
    // 25 * 10 = 250, and one more step of 10 passes the last paper number and wraps to 0. Going
    // left from 0 does not wrap the other way.
    for (s32 i = 0; i < 25; i++) press(BUTTON_DRIGHT, BUTTON_B);
    press(BUTTON_DRIGHT, BUTTON_B);  // 250 + 10 passes 255
    press(BUTTON_DLEFT);             // stops at 0
    std::memset(priv()->pockets, 0, sizeof(priv()->pockets));
    press(BUTTON_DDOWN);
    EXPECT_EQ(priv()->pockets[0], 0x2000);
    press(BUTTON_START);
    // Numbers outside the furniture range, above as well as below 0, are answered with false.
    EXPECT_FALSE(mItemDebug_FurnitureCanUse(1304));
    EXPECT_FALSE(mItemDebug_FurnitureCanUse(-1));
    zurumode_flag = 0;
    gamePT = saved;
}

}  // namespace

// ---- the inventory driven by the pad over a small field ----
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"

namespace {

struct Dropped {
    u16 item;
    s32 ux, uz;
};
std::vector<Dropped> g_dropped;
terrain_test::FieldBuilder* g_field = nullptr;
// Stands in for the field's drop. It notes item and unit, puts the item on the test field so that
// later searches find the unit taken, and returns 1 for success.
s32 fake_drop(Game_play*, u16 item, s32 ux, s32 uz, s16) {
    g_dropped.push_back({item, ux, uz});
    if (g_field != nullptr) g_field->item(ux, uz, item);
    return 1;
}

TEST_F(PutSearch, PadScriptPutsAPocketItemOnTheGround) {
    bIT_clip clip{};
    clip.player_drop_entry = fake_drop;
    // The registered clip is a local variable, so the pointer is set back to null before the test
    // returns.
    CLIP(CLIP_BG_ITEM) = &clip;
    g_field = field_;
    g_dropped.clear();
    priv()->pockets[3] = 0x2201;
    player()->actor.shape_info.rot.y = 0;
    auto idle = [&](s32 n) {
        for (s32 i = 0; i < n; i++) frame();
    };
    // One frame of input followed by 16 idle ones, which gives tags and hand time to settle. A
    // press during a tag's growth would be ignored.
    auto tap = [&](u16 pressed, u16 held = 0) {
        frame(pressed, held);
        idle(16);
    };
    tap(BUTTON_START);
    idle(30);
    ASSERT_NE(ovl(), nullptr);
    ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_INVENTORY);
    for (s32 i = 0; i < 3; i++) tap(0, mSM_TRIG_RIGHT);
    EXPECT_EQ(mTG_get_table_idx(&tag()->tags[0]), 3);
    tap(BUTTON_A);
    ASSERT_EQ(tag()->sel_tag, 1);
    EXPECT_EQ(tag()->tags[1].kind, mTG_KIND_FIELD_DEFAULT);
    tap(0, mSM_TRIG_DOWN);
    EXPECT_EQ(tag()->tags[1].row, 1);
    // A single frame and no idle ones, since run_until_closed counts the frames of the closing
    // itself.
    frame(BUTTON_A);
    EXPECT_LT(run_until_closed(120), 120);
    ASSERT_EQ(g_dropped.size(), 1u);
    EXPECT_EQ(g_dropped[0].item, 0x2201);
    EXPECT_EQ(g_dropped[0].ux, 24) << "the player's own unit on a free field";
    EXPECT_EQ(g_dropped[0].uz, 24);
    EXPECT_EQ(priv()->pockets[3], 0);
    // Again: L on an empty pocket grabs nothing, A opens nothing, B closes.
    idle(5);
    tap(BUTTON_START);
    idle(30);
    ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_INVENTORY);
    for (s32 i = 0; i < 4; i++) tap(0, mSM_TRIG_RIGHT);
    tap(BUTTON_L);
    EXPECT_EQ(hand()->item, 0);
    tap(BUTTON_A);
    EXPECT_EQ(tag()->sel_tag, 0);
    frame(BUTTON_B);
    EXPECT_LT(run_until_closed(120), 120);
    CLIP(CLIP_BG_ITEM) = nullptr;
    g_field = nullptr;
}

// Tools change hands by pad as a player does it: Y, the stick onto the
// shovel, A and A ("grab"), up onto the figure, A; the figure holds it. The
// net the same way sends the shovel back into the pocket the net left.
TEST_F(TagWindows, PadPutsToolsInTheFiguresHand) {
    std::memset(priv()->pockets, 0, sizeof priv()->pockets);
    priv()->pockets[0] = 0x2200;
    priv()->pockets[1] = 0x2202;
    priv()->equip = 0;
    auto idle = [&](s32 n) {
        for (s32 i = 0; i < n; i++) frame();
    };
    auto tap = [&](u16 pressed, u16 held = 0) {
        frame(pressed, held);
        idle(16);
    };
    struct Step {
        s32 moves_right;
        u16 tool, left_in_pocket0, left_in_pocket1, held_before;
    };
    // The second step builds on the first. The shovel leaves pocket 1 and is held; then the net is
    // taken from pocket 0, and the shovel it replaces goes back into that same pocket.
    for (const Step& s : {Step{1, 0x2202, 0x2200, 0, 0}, Step{0, 0x2200, 0x2202, 0, 0x2202}}) {
        SCOPED_TRACE(s.tool);
        idle(5);
        tap(BUTTON_Y);
        idle(30);
        ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_INVENTORY);
        for (s32 i = 0; i < s.moves_right; i++) tap(0, mSM_TRIG_RIGHT);
        tap(BUTTON_A);
        ASSERT_EQ(tag()->sel_tag, 1);
        tap(BUTTON_A);
        EXPECT_EQ(hand()->item, s.tool);
        tap(0, mSM_TRIG_UP);
        idle(14);  // the hand glides up to the figure
        EXPECT_EQ(tag()->tags[0].table, mTG_TABLE_PLAYER);
        // While the tool is still in the menu's hand the figure keeps what it held; the change
        // comes with the next A.
        EXPECT_EQ(priv()->equip, s.held_before);
        tap(BUTTON_A);
        idle(60);
        EXPECT_EQ(priv()->equip, s.tool);
        EXPECT_EQ(hand()->item, 0);
        EXPECT_EQ(priv()->pockets[0], s.left_in_pocket0);
        EXPECT_EQ(priv()->pockets[1], s.left_in_pocket1);
        frame(BUTTON_B);
        EXPECT_LT(run_until_closed(120), 120);
    }
}

}  // namespace

namespace {

TEST_F(TagWindows, DroppingOnAnUnusedLetterDoesNothing) {
    open_inventory();
    mMl_clear_mail(&priv()->mailbox[4]);
    hand()->item = 0x2201;
    hand()->act = mHD_ACT_HOLD;
    hand()->next_act = mHD_ACT_HOLD;
    recorder_.sounds.clear();
    cursor(mTG_TABLE_MAIL, 4);
    mTG_drop_item(submenu(), info(), &tag()->tags[0]);
    EXPECT_EQ(hand()->next_act, mHD_ACT_HOLD);
    EXPECT_TRUE(recorder_.sounds.empty());
    // The same drop on the same slot, with the letter now in use, so the refusal above came from
    // the unused letter and not from the item.
    priv()->mailbox[4].type = 2;
    mTG_drop_item(submenu(), info(), &tag()->tags[0]);
    EXPECT_EQ(hand()->next_act, mHD_ACT_OPEN) << "a letter in use takes the present";
}

TEST_F(TagWindows, PuttingIntoStorageEmptiesThePocketAndCloses) {
    open_inventory(9);
    priv()->pockets[5] = 0x2201;
    cursor(mTG_TABLE_ITEM, 5);
    recorder_.sounds.clear();
    mTG_putin_proc(submenu(), info());
    // The pocket is emptied at once, while the item and its pocket number go to the selected list
    // for whoever opened the menu.
    EXPECT_EQ(priv()->pockets[5], 0);
    EXPECT_EQ(submenu()->selected_list[0].item, 0x2201);
    EXPECT_EQ(submenu()->selected_list[0].slot, 5);
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_END);
    EXPECT_EQ(sounds(49), 1);
}

// Letters from card files or other players may carry any bytes: the name tag
// and the decide never read past their tables.
TEST_F(TagWindows, LettersWithRandomBytesOpenSafely) {
    open_inventory();
    // A fixed seed gives the same letters on every run, so a failure can be repeated. The byte is
    // taken from bits 16 to 23, since the low bits of such a generator repeat quickly.
    u32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (u8)(seed >> 16);
    };
    for (s32 i = 0; i < 3000; i++) {
        Mail& m = priv()->mailbox[i % 10];
        u8* raw = reinterpret_cast<u8*>(&m);
        for (size_t b = 0; b < sizeof(Mail); b++) raw[b] = next();
        // 255 would make the letter count as unused and skip the paths under test, so it is
        // replaced by a type in use.
        if (m.type == 255) m.type = 2;
        priv()->pocket_cond[i % 15] = next();
        priv()->pockets[i % 15] = (u16)(next() << 8 | next());
        common_data.field_type = next() & 3;
        cursor(i & 1 ? mTG_TABLE_MAIL : mTG_TABLE_ITEM, i % 10);
        mTG_init_tag_data_item_win(submenu());
        const Tag_Window& t = tag()->tags[0];
        ASSERT_LE(t.arrow, 2);
        ASSERT_LE(t.name_style, 12);
        // The decide handlers take a tag they may write to, so they get a copy, and the live tag
        // stays as the name tag left it.
        Tag_Window w = t;
        const s32 kind = (i & 1) ? mTG_select_tag_decide_mail(submenu(), info(), &w)
                                 : mTG_select_tag_decide_item(submenu(), info(), &w);
        // The kind is used as an index into the label table, so any result has to lie inside it,
        // whatever bytes went in.
        ASSERT_GE(kind, 0);
        ASSERT_LT(kind, mTG_LABEL_NUM);
    }
    common_data.field_type = 0;
}

TEST_F(PutSearch, TheExchangeLeavesTheGivenUpItem) {
    open_inventory(13, 0x2202);
    // Every unit around taken: no place, no shovel, the window stays.
    for (s32 z = 23; z <= 25; z++)
        for (s32 x = 23; x <= 25; x++) field_->item(x, z, 0x2900);
    // The item given up is in the hand and not in a pocket, so with no place found the window has
    // to stay open; closing would lose it.
    hand()->item = 0x2201;
    hand()->item_cond = 0;
    recorder_.sounds.clear();
    mTG_exchange_proc(submenu());
    EXPECT_EQ(submenu()->menu_kind, mSM_OVL_WARNING);
    EXPECT_EQ(submenu()->param1, 7);
    EXPECT_NE(info()->next_proc_status, mSM_OVL_PROC_END);
}

TEST_F(PutSearch, TheExchangePutsTheGivenUpItemDown) {
    bIT_clip clip{};
    clip.player_drop_entry = fake_drop;
    CLIP(CLIP_BG_ITEM) = &clip;
    g_field = field_;
    g_dropped.clear();
    open_inventory(13, 0x2202);
    hand()->item = 0x2201;
    hand()->item_cond = 0;
    recorder_.sounds.clear();
    mTG_exchange_proc(submenu());
    ASSERT_EQ(g_dropped.size(), 1u);
    EXPECT_EQ(g_dropped[0].item, 0x2201);
    EXPECT_EQ(info()->next_proc_status, mSM_OVL_PROC_END);
    EXPECT_EQ(sounds(49), 0) << "a plain put down closes without the sound";
    // Emptied between the two exchanges, so the size check proves that the second one dropped an
    // item of its own.
    g_dropped.clear();
    // Condition 1 marks the item as wrapped, and it must lie on the ground as 0x251F and not show
    // as the tool itself.
    hand()->item = 0x2239;
    hand()->item_cond = 1;
    mTG_exchange_proc(submenu());
    ASSERT_EQ(g_dropped.size(), 1u);
    EXPECT_EQ(g_dropped[0].item, 0x251F) << "a wrapped golden tool goes down wrapped";
    CLIP(CLIP_BG_ITEM) = nullptr;
    g_field = nullptr;
}

}  // namespace

namespace {

// Command tags after a plain name tag of width 120 (rates 1, scales 1,
// window offset (62, -16)), worked by hand from the anchor and window rows;
// the command tag's own rates come from its list.
TEST_F(TagWindows, CommandTagGoldenPlacements) {
    static const mTG_tag_word* const two[] = {&mTG_tag_word_tukamu, &mTG_tag_word_yameru};
    const mTG_label_row row2 = {two, 2};
    struct Golden {
        const char* what;
        f32 tx, ty;
        s32 trow;
        f32 base_x, base_y;
        // window offset = a * scale + b * rate + c, per axis (scale and rate
        // of the command tag)
        f32 ox[3], oy[3];
    };
    // With scale and rate both 1 the first row gives an x offset of 70 - 33 - 34 = 3 and a y
    // offset of -74 + 10 + 7 = -57. Turning left flips the signs of the x terms, and opening
    // upward those of the y terms. The base moves as well: 81 to the right in the first and last
    // rows, 43 when turned.
    const Golden cases[] = {
        {"down, to the right", -77, -10, 0, 4, -38, {70, -33, -34}, {-74, 10, 7}},
        {"turned left at the right edge", 100, -10, 0, 143, -38, {-70, 33, 34}, {-74, 10, 7}},
        {"middle row, upward", -29, -34, 1, 52, -38, {70, -33, -34}, {74, -10, -7}},
    };
    for (const Golden& g : cases) {
        SCOPED_TRACE(g.what);
        Tag_Window T{};
        T.table = mTG_TABLE_ITEM;
        T.row = g.trow;
        T.base_pos[0] = g.tx;
        T.base_pos[1] = g.ty;
        mTG_set_tag_win_scale_p(&T, 0, 120, 0);
        T.arrow = 1;
        Tag_Window S{};
        S.base_pos[0] = g.tx;
        S.base_pos[1] = g.ty;
        mTG_init_tag_data_select_win_after_item(&S, &T, &row2);
        EXPECT_NEAR(S.base_pos[0], g.base_x, 1e-3f);
        EXPECT_NEAR(S.base_pos[1], g.base_y, 1e-3f);
        // The list's own scale and rate are read back from the result, so this checks the
        // placement alone and not how the size was found.
        EXPECT_NEAR(S.win_ofs[0], g.ox[0] * S.win_scale[0] + g.ox[1] * S.size_rate[0] + g.ox[2], 1e-3f);
        EXPECT_NEAR(S.win_ofs[1], g.oy[0] * S.win_scale[1] + g.oy[1] * S.size_rate[1] + g.oy[2], 1e-3f);
    }
}

}  // namespace
