// The shop floor design: the layouts of the five floors in their three
// variants (checked against the layouts written out as text), the goods it
// lays on a room for each kind of day, the item a clerk finds at a unit and
// what a sale leaves behind.
#include "actor_fixture.h"
#include "field_builder.h"
#include "actor/event_ctrl/ac_garagara.h"
#include "actor/furniture/ac_my_room.h"
#include "actor/structures/ac_shop_design.h"
#include "actor/structures/ac_shop_manekin.h"
#include "actor/structures/ac_shop_umbrella.h"
#include "actors/m_clip.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"
#include "frame/m_common_data.h"
#include "player_records/m_shop.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include "camera_events/m_event_records_types.h"

using namespace actor_test;

namespace {

using Cells = std::map<std::pair<int, int>, u16>;  // (row, column) -> item

// A layout as "row 1: 1:2 3:4; rows 7-10: 1:8 5:0" with codes in hex.
Cells parse_layout(const std::string& text) {
    // Groups are split at semicolons and each one is read word by word, so the blanks between the
    // head, the rows and the cells are needed. "rows 7-10: 1:8 5:0" puts 0xFE08 in column 1 and
    // 0xFE00 in column 5 of rows 7, 8, 9 and 10. A unit named twice keeps the later code.
    Cells out;
    std::stringstream groups(text);
    std::string group;
    while (std::getline(groups, group, ';')) {
        std::stringstream g(group);
        std::string head, rows, cell;
        g >> head >> rows;
        int r0 = 0, r1 = 0;
        if (head == "rows") {
            // "7-10:" gives r0 = 7 and r1 = 10, both included in the loop below.
            std::sscanf(rows.c_str(), "%d-%d:", &r0, &r1);
        } else {
            std::sscanf(rows.c_str(), "%d:", &r0);
            // A single row is a range of one, so both heads share the cell loop.
            r1 = r0;
        }
        while (g >> cell) {
            int col = 0;
            unsigned code = 0;
            // The column is decimal but the code is hex: "4:D" is column 4, code 0xFE0D.
            std::sscanf(cell.c_str(), "%d:%x", &col, &code);
            for (int r = r0; r <= r1; r++) out[{r, col}] = static_cast<u16>(0xFE00 + code);
        }
    }
    return out;
}

// The layout expected for one scene on one shop_status. Codes in the text are offsets from 0xFE00,
// the base of the reserve point numbers.
struct LayoutCase {
    s32 scene;
    s32 status;
    const char* text;
};
// Each of the five scenes is listed for statuses 0, 1 and 4. Code 9 is the point that takes the
// rare item; it occurs in scenes 24 and 29, and not on status 1. Scene 29 has the same text for
// statuses 0 and 4, and for status 1 it differs just by the lack of 5:9 in row 7.
const LayoutCase kLayouts[] = {
    {9, 0, "row 1: 1:2 3:4 4:3 5:6 6:6; row 3: 1:1; row 4: 3:0 4:D 5:8 6:5; row 5: 1:A"},
    {9, 1, "row 1: 1:2 3:4 4:3 5:6 6:B; row 3: 1:1; row 4: 3:8 4:8 5:8 6:5; row 5: 1:A"},
    {9, 4, "row 1: 1:2 3:4 4:3 5:8 6:8; row 3: 1:1; row 4: 3:8 4:8 5:8 6:8; row 5: 1:A"},
    {23, 0, "row 1: 2:5 3:8 4:8 5:D 6:1 7:1 9:2; row 3: 2:3 3:4 4:0 5:0 9:2; row 5: 2:6 3:6 4:6 5:A"},
    {23, 1, "row 1: 2:8 3:8 4:8 5:8 6:1 7:1 9:2; row 3: 2:3 3:4 4:6 5:6 9:2; row 5: 2:B 3:B 4:5 5:A"},
    {23, 4, "row 1: 2:8 3:8 4:8 5:8 6:1 7:1 9:2; row 3: 2:3 3:4 4:8 5:8 9:2; row 5: 2:8 3:8 4:8 5:8"},
    {24, 0, "row 1: 1:9 5:2 7:2 9:2; row 4: 1:5 3:4 5:4 7:1 8:1 9:1; row 5: 1:5 3:3 5:3; row 6: 1:8 3:6 5:0; "
            "row 7: 1:8 3:6 5:0; row 8: 1:8 3:C 5:0; row 9: 1:D 3:B 5:A"},
    {24, 1, "row 1: 5:2 7:2 9:2; row 4: 1:B 3:4 5:4 7:1 8:1 9:1; row 5: 1:B 3:3 5:3; row 6: 1:B 3:8 5:5; "
            "row 7: 1:6 3:8 5:5; row 8: 1:6 3:8 5:5; row 9: 1:6 3:8 5:A"},
    {24, 4, "row 1: 1:9 5:2 7:2 9:2; row 4: 1:8 3:4 5:4 7:1 8:1 9:1; row 5: 1:8 3:3 5:3; row 6: 1:8 3:8 5:8; "
            "row 7: 1:8 3:8 5:8; row 8: 1:8 3:8 5:8; row 9: 1:8 3:8 5:A"},
    {25, 0, "row 3: 2:6 3:6 4:6 5:C 6:B; row 4: 1:5; row 5: 1:5; row 6: 1:5 5:0; rows 7-10: 1:8 5:0; row 11: 1:D 5:A"},
    {25, 1, "row 3: 2:5 3:5 4:5 5:5 6:5; rows 4-7: 1:B; rows 6-7: 5:8; rows 8-10: 1:6 5:8; row 11: 1:6 5:A"},
    {25, 4, "row 3: 2:8 3:8 4:8 5:8 6:8; rows 4-5: 1:8; rows 6-10: 1:8 5:8; row 11: 1:8 5:A"},
    {29, 0, "row 3: 1:3; row 4: 1:3 3:2 5:2; row 5: 1:3 8:2; row 6: 1:4; row 7: 1:4 5:9 8:2; row 8: 1:4; row 9: 8:2; "
            "row 10: 2:1 3:1 4:1 5:1 6:1"},
    {29, 4, "row 3: 1:3; row 4: 1:3 3:2 5:2; row 5: 1:3 8:2; row 6: 1:4; row 7: 1:4 5:9 8:2; row 8: 1:4; row 9: 8:2; "
            "row 10: 2:1 3:1 4:1 5:1 6:1"},
    {29, 1, "row 3: 1:3; row 4: 1:3 3:2 5:2; row 5: 1:3 8:2; row 6: 1:4; row 7: 1:4 8:2; row 8: 1:4; row 9: 8:2; "
            "row 10: 2:1 3:1 4:1 5:1 6:1"},
};

// Gives each test a one-block field, an empty shop record and scene 9 on status 0, not forced
// open. The design takes scene, status and goods from global data while it is being made, so a
// test has to set these before make_design().
class ShopDesignTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        // Kept so that TearDown can put the scene back; the save data is global and outlives the
        // test.
        kept_scene_ = Save_Get(scene_no);
        std::memset(&Save_Get(shop), 0, sizeof(Shop_info));
        std::memset(&Save_Get(event_save), 0, sizeof(Save_Get(event_save)));
        common_data.shop_status = 0;
        common_data.shop_forced_open = 0;
        field_ = std::make_unique<terrain_test::FieldBuilder>(1, 1);
        // The block id decides whether the design treats the field as a shop room. With 0x2000 it
        // publishes no clip and lays no goods, so tests that need either rely on this id.
        field_->id(0x3001);
        // Scene 9 is the small shop, whose layout most tests below count on, for example furniture
        // at row 1 column 1 and clothing at row 3 column 1.
        set_scene(9);
    }
    void TearDown() override {
        // The play goes first, while the field still exists; the field is released after it.
        PlayFixture::TearDown();
        field_.reset();
        Save_Get(scene_no) = kept_scene_;
        common_data.shop_status = 0;
        common_data.shop_forced_open = 0;
        std::memset(&Save_Get(shop), 0, sizeof(Shop_info));
    }
    // Writes the save data and nothing else. The grid changes when a design is made or
    // aSD_ChangeSpecialLayout runs.
    void set_scene(s32 scene) { Save_Get(scene_no) = scene; }
    // The units of block (0, 0), 16 to a row, row after row. Writing through the pointer changes
    // the live field.
    Item_no* grid() { return mFI_BkNumtoUtFGTop(0, 0); }
    // Takes the row first, whereas the clip's procedures take the column first: at(6, 7) is the
    // unit that unitnum2itemno_proc(7, 6) asks about. at(4, 3) reads entry 4 * 16 + 3 = 67.
    u16 at(int row, int col) { return grid()[row * 16 + col]; }
    // The layout, the goods and the clip are in place as soon as this returns, with no frame run.
    // The cast relies on the actor being the first member of Shop_Design_actor.
    Shop_Design_actor* make_design() {
        return reinterpret_cast<Shop_Design_actor*>(
            Actor_info_make_actor(info(), play(), aSD_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
    }
    // Besides running actors, one frame after Actor_delete is what the tests allow for a deletion
    // to take effect, including the withdrawal of the clip.
    void frames(s32 n) {
        for (s32 i = 0; i < n; i++) Actor_info_call_actor(play(), info());
    }
    // Null until a design has been made in a shop room, and null again once that design is gone,
    // so tests look it up anew each time instead of keeping the pointer.
    Shop_Design_clip* clip() { return static_cast<Shop_Design_clip*>(CLIP(CLIP_SHOP_DESIGN)); }
    // The drum is a separate actor in the background part, so it is searched for by name; null
    // means none was made.
    Actor* drum() { return Actor_info_name_search(info(), aGaragara_PROFILE_ID, ACTOR_PART_BG); }
    // Clears aSD_GOODS_LIST_LEN entries before filling, so nothing of an earlier case is left
    // behind the new items. The list must have room for that many, and items must not be longer.
    void set_goods(std::initializer_list<u16> items, u16* list) {
        std::memset(list, 0, sizeof(u16) * aSD_GOODS_LIST_LEN);
        s32 i = 0;
        for (u16 it : items) list[i++] = it;
    }
    // Every unit that is not part of `expected` still holds its filler.
    void expect_grid(const Cells& expected, u16 filler) {
        for (int r = 0; r < 16; r++) {
            for (int c = 0; c < 16; c++) {
                auto it = expected.find({r, c});
                EXPECT_EQ(it == expected.end() ? filler : it->second, at(r, c)) << "row " << r << " col " << c;
            }
        }
    }

    std::unique_ptr<terrain_test::FieldBuilder> field_;
    s32 kept_scene_ = 0;
};

// Calls the layout function directly, with no design actor, so the grid holds bare reserve point
// codes and no goods are laid over them.
TEST_F(ShopDesignTest, EachFloorAndDayGetsItsOwnReservePoints) {
    for (const LayoutCase& k : kLayouts) {
        SCOPED_TRACE(std::to_string(k.scene) + " status " + std::to_string(k.status));
        // Stale reserve points of the room go; walls (0xFFFF) stay.
        for (int i = 0; i < 256; i++) grid()[i] = 0;
        // Row 0 column 0 stands for a wall, while the two codes below lie on units that no layout
        // uses. A correct run keeps the first and clears the other two.
        grid()[0] = 0xFFFF;
        grid()[15 * 16 + 15] = 0xFE07;
        grid()[14 * 16 + 14] = 0xFE0D;
        common_data.shop_status = k.status;
        aSD_ChangeSpecialLayout(k.scene);
        Cells want = parse_layout(k.text);
        // The layout texts know nothing of the wall, so it is added by hand; the stale points are
        // left out and are therefore expected to be 0.
        want[{0, 0}] = 0xFFFF;
        expect_grid(want, 0);
    }
}

// Status 3 alone leaves the grid as it is, and shop_forced_open lifts that. Statuses 2 and 5 do
// rewrite it, while scenes 7 and 46 are untouched whatever their status here.
TEST_F(ShopDesignTest, LotteryDayKeepsTheRoomsGridUnlessForcedOpenAndOtherScenesAreLeftAlone) {
    struct Case {
        s32 scene, status;
        u8 forced;
        bool changed;
    } const cases[] = {
        {9, 3, 0, false}, {9, 3, 1, true}, {25, 3, 0, false}, {9, 2, 0, true}, {9, 5, 0, true},
        {7, 0, 0, false}, {46, 1, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.scene) + " " + std::to_string(k.status) + " " + std::to_string(k.forced));
        for (int i = 0; i < 256; i++) grid()[i] = 0;
        // Row 2 column 2 is not a point of scene 9's layout, so this code survives only if the
        // layout was not applied.
        grid()[2 * 16 + 2] = 0xFE02;
        common_data.shop_status = k.status;
        common_data.shop_forced_open = k.forced;
        aSD_ChangeSpecialLayout(k.scene);
        EXPECT_EQ(k.changed ? 0 : 0xFE02, at(2, 2));
        // Row 1 column 1 is 0xFE02 in scene 9's layouts, and each case marked as changed uses
        // scene 9. Together the two checks tell a new layout from a grid that was merely cleared.
        EXPECT_EQ(k.changed ? 0xFE02 : 0, at(1, 1));
    }
}

// An answer of 0 means the item has no point and is not laid. The order of the rules matters where
// ranges overlap: 0x3030 and 0x304F give 0xFE05, although their neighbours 0x302F and 0x3050 give
// the furniture point 0xFE02. Sold-out signs map to the point of their kind, such as 0xFE11 to
// 0xFE02, but the rare marker 0xFE17 gives 0.
TEST_F(ShopDesignTest, ReservePointOfAnItemIsTheFirstMatchingRule) {
    struct Case {
        u16 item;
        // Some answers depend on the day: 0x2902 goes to 0xFE08 on statuses 0 and 1 but to 0xFE05
        // on status 5, and 0x2806 has a point on status 2 but none on status 0.
        s32 status;
        u16 code;
    } const cases[] = {
        {0x224C, 0, 0xFE0B}, {0x2253, 0, 0xFE0B}, {0x2254, 0, 0xFE06}, {0x225B, 0, 0xFE06}, {0x225C, 0, 0xFE08},
        {0x2E00, 0, 0xFE08}, {0x3030, 0, 0xFE05}, {0x304F, 0, 0xFE05}, {0x302F, 0, 0xFE02}, {0x3050, 0, 0xFE02},
        {0x2267, 0, 0xFE0D}, {0xFE1B, 0, 0xFE0D}, {0x251E, 0, 0xFE0C}, {0xFE1A, 0, 0xFE0C}, {0x1000, 0, 0xFE02},
        {0x1FFC, 0, 0xFE02}, {0x2000, 0, 0xFE00}, {0x2100, 0, 0xFE00}, {0x2101, 0, 0},      {0x2B00, 0, 0xFE00},
        {0x2B0F, 0, 0xFE00}, {0x2B10, 0, 0},      {0xFE0F, 0, 0xFE00}, {0x2200, 0, 0xFE06}, {0x2203, 0, 0xFE06},
        {0x222C, 0, 0xFE06}, {0x2239, 0, 0xFE06}, {0x2268, 0, 0xFE06}, {0x2269, 0, 0},      {0xFE15, 0, 0xFE06},
        {0x2204, 0, 0xFE0A}, {0x222B, 0, 0xFE0A}, {0xFE18, 0, 0xFE0A}, {0x222D, 0, 0xFE0B}, {0x2238, 0, 0xFE0B},
        {0xFE19, 0, 0xFE0B}, {0x2400, 0, 0xFE01}, {0x24FF, 0, 0xFE01}, {0xFE10, 0, 0xFE01}, {0x2600, 0, 0xFE03},
        {0x2645, 0, 0xFE03}, {0x2646, 0, 0},      {0xFE12, 0, 0xFE03}, {0x2700, 0, 0xFE04}, {0x2745, 0, 0xFE04},
        {0xFE13, 0, 0xFE04}, {0xFE11, 0, 0xFE02}, {0x2900, 0, 0xFE05}, {0x2901, 0, 0xFE05}, {0x2902, 0, 0xFE08},
        {0x290A, 2, 0xFE05}, {0x2902, 5, 0xFE05}, {0x2902, 1, 0xFE08}, {0x290B, 2, 0},      {0x2806, 2, 0xFE08},
        {0x2806, 0, 0},      {0xFE14, 0, 0xFE05}, {0xFE16, 0, 0xFE08}, {0xFE17, 0, 0},      {0xFE0E, 0, 0},
        {0xFE22, 0, 0},      {0x0000, 0, 0},      {0x2800, 0, 0},
    };
    for (const Case& k : cases) {
        // The function takes just the item; the day reaches it through this global.
        common_data.shop_status = k.status;
        EXPECT_EQ(k.code, aSD_ItemName2ReservePointName(k.item)) << std::hex << k.item << " status " << k.status;
    }
}

// Status 0 in the small shop: each item on the first free point of its kind,
// the surplus of a kind not shown, the rare item on its own point (none on
// this floor), the points left over unusable.
TEST_F(ShopDesignTest, NormalDayLaysTheGoodsListOnTheSmallShop) {
    Shop_info& shop = Save_Get(shop);
    // Points are filled in list order. 0x1000 takes the floor's single 0xFE02 point, so 0x1004 and
    // the sign 0xFE11, which want the same code, are not shown. 0x2B01 likewise finds the one
    // 0xFE00 point already taken by 0x2000.
    set_goods({0x1000, 0x1004, 0x2400, 0x2000, 0x2267, 0x2902, 0x2900, 0x2204, 0x2700, 0x2600, 0x2201, 0xFE11,
               0x2B01},
              shop.goods);
    shop.rare_goods = 0x1010;
    shop.event_goods[0] = 0x2201;  // the bargain list is not used today
    Shop_Design_actor* sd = make_design();
    ASSERT_NE(nullptr, sd);
    // This compares addresses: the design works on the list in the save data itself, which is how
    // a sale can mark an item sold out for later visits.
    EXPECT_EQ(sd->goods_list, shop.goods);
    // The count takes in the three entries that found no point, as it is the number of filled
    // entries and not of goods on show.
    EXPECT_EQ(13, sd->goods_count);
    EXPECT_EQ(39, sd->list_length);
    EXPECT_EQ(0, sd->actor.arg);
    // Row 1 has two 0xFE06 points, in columns 5 and 6, but the list has one item for them. The
    // second is therefore closed with 0xFFFF instead of keeping its code.
    const Cells want = {
        {{1, 1}, 0x1000}, {{1, 3}, 0x2700}, {{1, 4}, 0x2600}, {{1, 5}, 0x2201}, {{1, 6}, 0xFFFF},
        {{3, 1}, 0x2400}, {{4, 3}, 0x2000}, {{4, 4}, 0x2267}, {{4, 5}, 0x2902}, {{4, 6}, 0x2900},
        {{5, 1}, 0x2204},
    };
    expect_grid(want, 0);
    EXPECT_EQ(nullptr, drum());
    ASSERT_NE(nullptr, clip());
    // The owner is how other code can tell that the actor behind a clip is still there.
    EXPECT_EQ(&sd->actor, clip()->owner);
    Actor_delete(&sd->actor);
    frames(1);
    EXPECT_EQ(nullptr, clip());
}

// Each case builds a whole room and compares all 256 units, so an item laid in excess fails as
// surely as one that was not laid.
TEST_F(ShopDesignTest, PlacementGoldensByDay) {
    struct Case {
        const char* name;
        s32 scene, status;
        u8 forced;
        std::vector<u16> goods, bargain;
        u16 rare;
        Cells want;
        bool drum;
        xyz_t drum_pos;
    };
    // Surplus shows in the bargain case: five 0x2E00 meet four 0xFE08 points in row 1, columns 2
    // to 5, and three 0x2400 meet two 0xFE01 points, so one of each is dropped. 0x224C takes the
    // first 0xFE0B point, row 5 column 2, and the second is closed.
    const std::vector<Case> cases = {
        // Bargain day in the corner shop: the bargain list on the bargain grid,
        // and no rare item even where a point would take it.
        {"bargain", 23, 1, 0, {0x2201}, {0x2E00, 0x2E00, 0x2E00, 0x2E00, 0x2E00, 0x224C, 0x2400, 0x2400, 0x2400},
         0x1010,
         {{{1, 2}, 0x2E00}, {{1, 3}, 0x2E00}, {{1, 4}, 0x2E00}, {{1, 5}, 0x2E00}, {{1, 6}, 0x2400},
          {{1, 7}, 0x2400}, {{1, 9}, 0xFFFF}, {{3, 2}, 0xFFFF}, {{3, 3}, 0xFFFF}, {{3, 4}, 0xFFFF},
          {{3, 5}, 0xFFFF}, {{3, 9}, 0xFFFF}, {{5, 2}, 0x224C}, {{5, 3}, 0xFFFF}, {{5, 4}, 0xFFFF},
          {{5, 5}, 0xFFFF}},
         false, {}},
        // Lucky-bag sale in the supermarket: the rare item stands on its point.
        {"lucky bag", 24, 4, 0, {0x2E00, 0x2E00, 0x2A00, 0x2400}, {}, 0x1010,
         {{{1, 1}, 0x1010}, {{1, 5}, 0xFFFF}, {{1, 7}, 0xFFFF}, {{1, 9}, 0xFFFF}, {{4, 1}, 0x2E00},
          {{4, 3}, 0xFFFF}, {{4, 5}, 0xFFFF}, {{4, 7}, 0x2400}, {{4, 8}, 0xFFFF}, {{4, 9}, 0xFFFF},
          {{5, 1}, 0x2E00}, {{5, 3}, 0xFFFF}, {{5, 5}, 0xFFFF}, {{6, 1}, 0xFFFF}, {{6, 3}, 0xFFFF},
          {{6, 5}, 0xFFFF}, {{7, 1}, 0xFFFF}, {{7, 3}, 0xFFFF}, {{7, 5}, 0xFFFF}, {{8, 1}, 0xFFFF},
          {{8, 3}, 0xFFFF}, {{8, 5}, 0xFFFF}, {{9, 1}, 0xFFFF}, {{9, 3}, 0xFFFF}, {{9, 5}, 0xFFFF}},
         false, {}},
        // Lottery day in the department store: the room's own grid (three
        // furniture points and one clothing point) gets the prizes third,
        // first, second, nothing else; the drum stands at its kind's place.
        {"lottery", 25, 3, 0, {0x2400, 0x1000}, {}, 0x1010,
         {{{2, 2}, 0x1108}, {{2, 3}, 0x1100}, {{2, 4}, 0x1104}, {{5, 5}, 0xFFFF}},
         true, {240.0f, 60.0f, 350.0f}},
        // Lottery day opened out of hours: the normal grid, no goods, no drum.
        {"forced open", 9, 3, 1, {0x2400, 0x1000}, {}, 0x1010,
         {{{1, 1}, 0xFFFF}, {{1, 3}, 0xFFFF}, {{1, 4}, 0xFFFF}, {{1, 5}, 0xFFFF}, {{1, 6}, 0xFFFF},
          {{3, 1}, 0xFFFF}, {{4, 3}, 0xFFFF}, {{4, 4}, 0xFFFF}, {{4, 5}, 0xFFFF}, {{4, 6}, 0xFFFF},
          {{5, 1}, 0xFFFF}},
         false, {}},
        // The small shop's lottery: its drum at kind 0's place.
        {"small lottery", 9, 3, 0, {}, {}, 0,
         {{{2, 2}, 0x1108}, {{2, 3}, 0x1100}, {{2, 4}, 0x1104}, {{5, 5}, 0xFFFF}},
         true, {160.0f, 60.0f, 190.0f}},
        // The upper floor has no drum.
        {"upper floor lottery", 29, 3, 0, {}, {}, 0,
         {{{2, 2}, 0x1108}, {{2, 3}, 0x1100}, {{2, 4}, 0x1104}, {{5, 5}, 0xFFFF}},
         false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int i = 0; i < 256; i++) grid()[i] = 0;
        // The room's own lottery-day points.
        grid()[2 * 16 + 2] = grid()[2 * 16 + 3] = grid()[2 * 16 + 4] = 0xFE02;
        // These four points matter only on an unforced lottery day. In the other cases the floor's
        // own layout wipes them, so they must not show up in the expected grid.
        grid()[5 * 16 + 5] = 0xFE01;
        Shop_info& shop = Save_Get(shop);
        std::memset(shop.goods, 0, sizeof(shop.goods));
        std::memset(shop.event_goods, 0, sizeof(shop.event_goods));
        // Status 1 is stocked from the bargain list and the other selling days from this one. The
        // bargain case fills both, so 0x2201 appearing on its floor would mean the wrong list was
        // used.
        for (size_t i = 0; i < k.goods.size(); i++) shop.goods[i] = k.goods[i];
        for (size_t i = 0; i < k.bargain.size(); i++) shop.event_goods[i] = k.bargain[i];
        shop.rare_goods = k.rare;
        // First, second and third prize in this order. The three furniture points get them as
        // third, first, second, so columns 2, 3 and 4 of row 2 read 0x1108, 0x1100, 0x1104.
        shop.lottery_goods[0] = 0x1100;
        shop.lottery_goods[1] = 0x1104;
        shop.lottery_goods[2] = 0x1108;
        common_data.shop_status = k.status;
        common_data.shop_forced_open = k.forced;
        set_scene(k.scene);
        Shop_Design_actor* sd = make_design();
        ASSERT_NE(nullptr, sd);
        expect_grid(k.want, 0);
        Actor* d = drum();
        // An assert, because a drum that is absent or unexpected makes the position checks below
        // meaningless.
        ASSERT_EQ(k.drum, d != nullptr);
        if (d != nullptr) {
            EXPECT_FLOAT_EQ(k.drum_pos.x, d->world.position.x);
            EXPECT_FLOAT_EQ(k.drum_pos.y, d->world.position.y);
            EXPECT_FLOAT_EQ(k.drum_pos.z, d->world.position.z);
            EXPECT_EQ(0, d->arg);
            // Deleting the design does not stand in for this: the drum is an actor of its own, and
            // one left over would be found by drum() in the next case.
            Actor_delete(d);
        }
        // The actor's argument holds the kind of shop, 0 to 3 for scenes 9, 23, 24 and 25. Scene
        // 29, the upper floor, has -1.
        EXPECT_EQ(k.scene == 9 ? 0 : k.scene == 23 ? 1 : k.scene == 24 ? 2 : k.scene == 25 ? 3 : -1, sd->actor.arg);
        Actor_delete(&sd->actor);
        // Completes the deletion, so that the next case starts without a published clip.
        frames(1);
        EXPECT_EQ(nullptr, clip());
    }
}

TEST_F(ShopDesignTest, OutsideAShopRoomThereAreNoGoodsAndNoClip) {
    // Has to come before make_design(), which looks at the id while it sets itself up.
    field_->id(0x2000);
    Save_Get(shop).goods[0] = 0x2400;
    // A point and an item that fit each other: in a shop room 0x2400 would be laid here, so the
    // code staying put shows that no goods were laid.
    grid()[3 * 16 + 1] = 0xFE01;
    Shop_Design_actor* sd = make_design();
    ASSERT_NE(nullptr, sd);
    EXPECT_EQ(nullptr, clip());
    // The floor's layout is still set, but nothing is laid and no point is
    // closed.
    EXPECT_EQ(0xFE01, at(3, 1));
    // Nothing was written here beforehand, so this code can only come from the layout, which
    // depends on the scene and not on the block id.
    EXPECT_EQ(0xFE02, at(1, 1));
}

// ---- the clerk's questions --------------------------------------------------------

struct RoomFake {
    // 0xFFFF stands for no furniture. The fake gives the same answer for whichever unit is asked
    // about, so a test sets it to the piece it is about to use.
    static inline u16 cover_item = 0xFFFF;
    static inline s32 cover_id = 0;
    // Ids of the pieces the design asked to have removed, in order of the calls. It is static and
    // outlives a test, so it has to be cleared before each use.
    static inline std::vector<s32> removed;
    static s32 unit2ftr(u16* item, s32* id, s32, s32, s32) {
        *item = cover_item;
        *id = cover_id;
        // The result says whether a piece was found, but both outputs are written either way.
        return cover_item != 0xFFFF;
    }
    static void extinguish(s32 id) { removed.push_back(id); }
};
// Records the units at which a mannequin was stripped or an umbrella folded, as (column, row).
// Members are static because the clips take plain functions, which cannot carry a fixture object.
struct CallLog {
    static inline std::vector<std::pair<s32, s32>> naked, umbrella;
    static void strip(s32 x, s32 z) { naked.push_back({x, z}); }
    static void fold(s32 x, s32 z) { umbrella.push_back({x, z}); }
};

// Puts fakes in place of the room, mannequin and umbrella clips, so that a sale can be checked by
// the calls it makes without those actors being present.
class ShopSaleTest : public ShopDesignTest {
protected:
    void SetUp() override {
        ShopDesignTest::SetUp();
        room_.unitnum2ftritemno_ftrid = RoomFake::unit2ftr;
        room_.ftrid2extinguish_furniture = RoomFake::extinguish;
        RoomFake::cover_item = 0xFFFF;
        RoomFake::removed.clear();
        CallLog::naked.clear();
        CallLog::umbrella.clear();
        // The owner must not be null: the design does not call a clip without one. The dummy actor
        // serves only to fill that field.
        manekin_ = {&dummy_, nullptr, CallLog::strip, nullptr};
        umbrella_ = {&dummy_, nullptr, CallLog::fold};
        CLIP(aMR_CLIP_SLOT) = &room_;
        CLIP(CLIP_SHOP_MANEKIN) = &manekin_;
        CLIP(CLIP_SHOP_UMBRELLA) = &umbrella_;
    }
    void TearDown() override {
        CLIP(aMR_CLIP_SLOT) = nullptr;
        ShopDesignTest::TearDown();
    }
    My_Room_clip room_{};
    Shop_Manekin_clip manekin_{};
    Shop_Umbrella_clip umbrella_{};
    Actor dummy_{};
};

// The answer is the item itself if it can be sold and 0xFFFF otherwise. Pairs of neighbours fix
// the ends of the ranges: 0x2645 is answered but 0x2646 is not. Empty units, walls and sold-out
// signs all count as nothing to sell.
TEST_F(ShopSaleTest, ItemAtAUnitIsOnlyASaleableOne) {
    Shop_Design_actor* sd = make_design();
    ASSERT_NE(nullptr, sd);
    struct Case {
        u16 on_unit;
        u16 answer;
    } const cases[] = {
        {0x1000, 0x1000}, {0x3FFC, 0x3FFC}, {0x2000, 0x2000}, {0x2100, 0x2100}, {0x2101, 0xFFFF}, {0x2600, 0x2600},
        {0x2645, 0x2645}, {0x2646, 0xFFFF}, {0x2745, 0x2745}, {0x2746, 0xFFFF}, {0x24FF, 0x24FF}, {0x2268, 0x2268},
        {0x2269, 0xFFFF}, {0x290A, 0x290A}, {0x290B, 0xFFFF}, {0x2B0F, 0x2B0F}, {0x2B10, 0xFFFF}, {0x2806, 0x2806},
        {0x2805, 0xFFFF}, {0x2E00, 0x2E00}, {0x2E01, 0xFFFF}, {0x251E, 0x251E}, {0x251D, 0xFFFF}, {0xFE0E, 0xFFFF},
        {0xFE11, 0xFFFF}, {0xFE1B, 0xFFFF}, {0xFE1C, 0xFFFF}, {0x0000, 0xFFFF}, {0xFFFF, 0xFFFF}, {0x0804, 0xFFFF},
    };
    for (const Case& k : cases) {
        // Row 6, column 7 in the grid is asked for as (7, 6). The two numbers differ on purpose of
        // the check: swapped arguments would read another unit.
        grid()[6 * 16 + 7] = k.on_unit;
        EXPECT_EQ(k.answer, clip()->unitnum2itemno_proc(7, 6)) << std::hex << k.on_unit;
    }
    // A unit under the second unit of a larger piece answers the piece; with
    // no room clip nothing.
    grid()[6 * 16 + 7] = aSD_FTR_COVER;
    // The cover value on the unit does not say which piece lies there, so the answer has to come
    // from the room clip.
    RoomFake::cover_item = 0x1008;
    EXPECT_EQ(0x1008, clip()->unitnum2itemno_proc(7, 6));
    CLIP(aMR_CLIP_SLOT) = nullptr;
    EXPECT_EQ(0xFFFF, clip()->unitnum2itemno_proc(7, 6));
    // Outside the field.
    EXPECT_EQ(0xFFFF, clip()->unitnum2itemno_proc(-1, 6));
    // Rows run from 0 to 15 and the field is one block, so 16 is the first row past the end.
    EXPECT_EQ(0xFFFF, clip()->unitnum2itemno_proc(7, 16));
}

// The result is 1 for goods that stay on the floor after a sale, here 0x2000 and 0x2100, and 0 for
// the rest. The sum grows in both cases. Unit and list get the same marker except for clothing,
// whose unit becomes 0xFFFF while the list keeps 0xFE10.
TEST_F(ShopSaleTest, SaleReportTable) {
    struct Case {
        const char* name;
        s32 status;
        u16 item;  // on the unit and in the list
        // An item equal to this is marked 0xFE17 instead of with the sign of its kind, but not on
        // status 1, where 0x1004 gets the plain 0xFE11.
        u16 rare;
        s32 result;
        u16 unit_after;
        u16 list_after;
        bool stripped, folded, removed;
    } const cases[] = {
        {"letter paper", 0, 0x2000, 0, 1, 0x2000, 0x2000, false, false, false},
        {"money bag", 0, 0x2100, 0, 1, 0x2100, 0x2100, false, false, false},
        {"lucky bag", 4, 0x2E00, 0, 0, 0xFE16, 0xFE16, false, false, false},
        {"cracker", 5, 0x225C, 0, 0, 0xFE16, 0xFE16, false, false, false},
        {"pinwheel", 0, 0x224C, 0, 0, 0xFE19, 0xFE19, false, false, false},
        {"fan", 0, 0x225B, 0, 0, 0xFE15, 0xFE15, false, false, false},
        {"clothing", 0, 0x2410, 0, 0, 0xFFFF, 0xFE10, true, false, false},
        {"sapling", 0, 0x2901, 0, 0, 0xFE14, 0xFE14, false, false, false},
        {"seeds", 0, 0x2905, 0, 0, 0xFE16, 0xFE16, false, false, false},
        {"halloween seeds", 2, 0x2905, 0, 0, 0xFE14, 0xFE14, false, false, false},
        {"cracker-day seeds", 5, 0x290A, 0, 0, 0xFE14, 0xFE14, false, false, false},
        {"candy", 2, 0x2806, 0, 0, 0xFE16, 0xFE16, false, false, false},
        {"furniture", 0, 0x1000, 0, 0, 0xFE11, 0xFE11, false, false, true},
        {"seasonal furniture", 0, 0x3030, 0, 0, 0xFE14, 0xFE14, false, false, true},
        {"rare furniture", 0, 0x1004, 0x1004, 0, 0xFE17, 0xFE17, false, false, true},
        {"rare seasonal furniture", 0, 0x3030, 0x3030, 0, 0xFE17, 0xFE17, false, false, true},
        {"rare on a bargain day", 1, 0x1004, 0x1004, 0, 0xFE11, 0xFE11, false, false, true},
        {"carpet", 0, 0x2645, 0, 0, 0xFE12, 0xFE12, false, false, false},
        {"wallpaper", 0, 0x2700, 0, 0, 0xFE13, 0xFE13, false, false, false},
        {"signboard", 0, 0x251E, 0, 0, 0xFE1A, 0xFE1A, false, false, false},
        {"medicine", 0, 0x2267, 0, 0, 0xFE1B, 0xFE1B, false, false, false},
        {"umbrella", 0, 0x2204, 0, 0, 0xFE18, 0xFE18, false, true, false},
        {"last umbrella", 0, 0x222B, 0, 0, 0xFE18, 0xFE18, false, true, false},
        {"paint", 0, 0x2238, 0, 0, 0xFE19, 0xFE19, false, false, false},
        {"tool", 0, 0x2200, 0, 0, 0xFE15, 0xFE15, false, false, false},
        {"second tool", 0, 0x2268, 0, 0, 0xFE15, 0xFE15, false, false, false},
        {"diary", 0, 0x2B0F, 0, 0, 0xFE0F, 0xFE0F, false, false, false},
        // A bargain day whose sale event is already over still takes the
        // item off the floor and the list.
        {"bargain day, sale over", 1, 0x2600, 0, 0, 0xFE12, 0xFE12, false, false, false},
        {"bargain day furniture, sale over", 1, 0x1008, 0, 0, 0xFE11, 0xFE11, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Shop_info& shop = Save_Get(shop);
        common_data.shop_status = k.status;
        for (int i = 0; i < 256; i++) grid()[i] = 0;
        // The sale must mark the list the day was stocked from, so the checks follow the same
        // choice.
        u16* list = k.status == 1 ? shop.event_goods : shop.goods;
        // The item sits between two others so that the checks on list[0] and list[2] can show that
        // no neighbour was marked.
        set_goods({0x2B00, k.item, 0x2201}, list);
        shop.rare_goods = k.rare;
        RoomFake::cover_item = k.item;
        // An arbitrary id that must come back in the removal log, proving that the piece found at
        // the unit is the one taken away.
        RoomFake::cover_id = 9;
        RoomFake::removed.clear();
        CallLog::naked.clear();
        CallLog::umbrella.clear();
        Shop_Design_actor* sd = make_design();
        ASSERT_NE(nullptr, sd);
        // Written after the design is made, since making it lays out the grid afresh. Row 2 column
        // 3 is no point of this floor, so what is found there later comes from the sale alone.
        grid()[2 * 16 + 3] = k.item;
        shop.sales_sum = 100;
        // Column first, then row, counted in units over the whole field; the block part is 0 here.
        EXPECT_EQ(k.result, clip()->report_goods_sales_proc(3 + 16 * 0, 2));
        // The price is added to the sum and does not replace it, hence the starting value of 100.
        EXPECT_EQ(100 + mSP_ItemNo2ItemPrice_Vora(k.item), shop.sales_sum);
        EXPECT_EQ(k.unit_after, at(2, 3));
        EXPECT_EQ(k.list_after, list[1]);
        EXPECT_EQ(0x2B00, list[0]);
        EXPECT_EQ(0x2201, list[2]);
        EXPECT_EQ(k.stripped ? 1u : 0u, CallLog::naked.size());
        if (k.stripped) { EXPECT_EQ(std::make_pair(3, 2), CallLog::naked[0]); }
        EXPECT_EQ(k.folded ? 1u : 0u, CallLog::umbrella.size());
        if (k.folded) { EXPECT_EQ(std::make_pair(3, 2), CallLog::umbrella[0]); }
        // Asserted and not just expected, because the next line reads the first entry.
        ASSERT_EQ(k.removed ? 1u : 0u, RoomFake::removed.size());
        if (k.removed) { EXPECT_EQ(9, RoomFake::removed[0]); }
        Actor_delete(&sd->actor);
        frames(1);
    }
}

// On a later visit the list holds signs in place of the sold goods. They are laid like goods:
// 0xFE11 asks for a 0xFE02 point and gets row 1 column 1, and 0xFE18 asks for 0xFE0A and gets row
// 5 column 1.
TEST_F(ShopSaleTest, SoldOutSignsGoBackOnTheirKindsPointsAndTheRareMarkerIsNotLaid) {
    Shop_info& shop = Save_Get(shop);
    set_goods({0xFE11, 0xFE12, 0xFE17, 0xFE10, 0xFE18}, shop.goods);
    Shop_Design_actor* sd = make_design();
    ASSERT_NE(nullptr, sd);
    EXPECT_EQ(0xFE11, at(1, 1));
    EXPECT_EQ(0xFE12, at(1, 4));
    EXPECT_EQ(0xFE10, at(3, 1));
    EXPECT_EQ(0xFE18, at(5, 1));
    for (int i = 0; i < 256; i++) EXPECT_NE(0xFE17, grid()[i]);
}

TEST_F(ShopSaleTest, WithoutThePublishedDesignASaleChangesNothing) {
    Shop_info& shop = Save_Get(shop);
    set_goods({0x2600}, shop.goods);
    Shop_Design_actor* sd = make_design();
    ASSERT_NE(nullptr, sd);
    // A copy, because clip() is null once the design is deleted, while the procedure itself can
    // still be called through the copy.
    Shop_Design_clip kept = *clip();
    Actor_delete(&sd->actor);
    frames(1);
    ASSERT_EQ(nullptr, clip());
    grid()[2 * 16 + 3] = 0x2600;
    shop.sales_sum = 5;
    // 0 is also the result of an ordinary sale, so the result alone does not show that nothing
    // happened; the sum, the unit and the list have to be checked too.
    EXPECT_EQ(0, kept.report_goods_sales_proc(3, 2));
    EXPECT_EQ(5u, shop.sales_sum);
    EXPECT_EQ(0x2600, at(2, 3));
    EXPECT_EQ(0x2600, shop.goods[0]);
}

// The whole sale of a piece of clothing and an umbrella in the small shop
// with its real mannequins and stand, and the room built again afterwards.
TEST_F(ShopDesignTest, SellingStripsTheMannequinAndFoldsTheUmbrellaAndTheNextVisitShowsThem) {
    mCoBG_InitMoveBgData();
    Shop_info& shop = Save_Get(shop);
    set_goods({0x2410, 0x2208}, shop.goods);
    // The design comes first so that the goods already lie on the grid when the mannequins and the
    // stand are made. The lambda reads the current goods list, which lets the second call show the
    // state after the sale.
    auto build = [&]() {
        Shop_Design_actor* sd = make_design();
        auto* sm = reinterpret_cast<Shop_Manekin_actor*>(
            Actor_info_make_actor(info(), play(), aSM_PROFILE_ID, 100, 0, 100, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
        auto* su = reinterpret_cast<Shop_Umbrella_actor*>(Actor_info_make_actor(
            info(), play(), aShopUmbrella_PROFILE_ID, 100, 0, 100, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
        EXPECT_NE(nullptr, sd);
        EXPECT_NE(nullptr, sm);
        EXPECT_NE(nullptr, su);
        return std::make_tuple(sd, sm, su);
    };
    auto [sd, sm, su] = build();
    ASSERT_EQ(1, sm->count);
    ASSERT_EQ(1, su->count);
    EXPECT_EQ(0x2410, sm->entries[0].item);
    EXPECT_EQ(0, sm->entries[0].naked);
    // Clothing on row 3 column 1, the umbrella on row 5 column 1.
    EXPECT_EQ(0x2410, clip()->unitnum2itemno_proc(1, 3));
    EXPECT_EQ(0, clip()->report_goods_sales_proc(1, 3));
    // The mannequin is bare at once, with no frame run in between. The umbrella is given ten
    // frames below before its process is checked.
    EXPECT_EQ(1, sm->entries[0].naked);
    EXPECT_EQ(0xFFFF, at(3, 1));
    EXPECT_EQ(0xFFFF, clip()->unitnum2itemno_proc(1, 3)) << "nothing more to sell there";
    EXPECT_EQ(0, clip()->report_goods_sales_proc(1, 5));
    EXPECT_EQ(0xFE18, at(5, 1));
    EXPECT_EQ(0xFFFF, clip()->unitnum2itemno_proc(1, 5));
    frames(10);
    EXPECT_EQ(aShopUmbrella_PROC_NONE, su->entries[0].process);
    // These marks are the only trace of the sale that carries over to the second build.
    EXPECT_EQ(0xFE10, shop.goods[0]);
    EXPECT_EQ(0xFE18, shop.goods[1]);
    Actor_delete(&sd->actor);
    Actor_delete(&sm->actor);
    Actor_delete(&su->actor);
    frames(1);
    // Wipes the markers the sale left on the units, so whatever the next build shows must come
    // from the goods list.
    for (int i = 0; i < 256; i++) grid()[i] = 0;
    auto [sd2, sm2, su2] = build();
    ASSERT_EQ(1, sm2->count);
    EXPECT_EQ(1, sm2->entries[0].naked) << "the sold piece leaves a bare mannequin";
    // The list now holds 0xFE10, which no longer tells which piece was sold, so the bare mannequin
    // has 0x2400 and not the 0x2410 of before.
    EXPECT_EQ(0x2400, sm2->entries[0].item);
    EXPECT_EQ(0, su2->count) << "the sold umbrella's unit holds its sign";
    EXPECT_EQ(0xFE18, at(5, 1));
    (void)sd2;
}

TEST_F(ShopSaleTest, WithoutMannequinsOrStandASaleStillLeavesItsMarker) {
    // Undoes what SetUp published; the first two sales below run with both slots empty.
    CLIP(CLIP_SHOP_MANEKIN) = nullptr;
    CLIP(CLIP_SHOP_UMBRELLA) = nullptr;
    Shop_info& shop = Save_Get(shop);
    set_goods({0x2410, 0x2208}, shop.goods);
    Shop_Design_actor* sd = make_design();
    ASSERT_NE(nullptr, sd);
    EXPECT_EQ(0, clip()->report_goods_sales_proc(1, 3));
    EXPECT_EQ(0xFFFF, at(3, 1));
    EXPECT_EQ(0, clip()->report_goods_sales_proc(1, 5));
    EXPECT_EQ(0xFE18, at(5, 1));
    // A clip whose owner is gone is not called either.
    manekin_.owner = nullptr;
    umbrella_.owner = nullptr;
    CLIP(CLIP_SHOP_MANEKIN) = &manekin_;
    CLIP(CLIP_SHOP_UMBRELLA) = &umbrella_;
    // The first sales left 0xFFFF and 0xFE18 on these units, so the goods are put back to give the
    // second pair something to sell.
    grid()[3 * 16 + 1] = 0x2410;
    grid()[5 * 16 + 1] = 0x2208;
    clip()->report_goods_sales_proc(1, 3);
    clip()->report_goods_sales_proc(1, 5);
    // Covers both halves of the test: neither empty slots nor clips without an owner led to a
    // call.
    EXPECT_TRUE(CallLog::naked.empty());
    EXPECT_TRUE(CallLog::umbrella.empty());
}

// A floor without a room manager (nothing to take the piece away) still
// marks a sold piece sold out on its unit and in the stock, so it cannot be
// bought twice.
TEST_F(ShopSaleTest, WithoutTheRoomManagerSoldFurnitureIsMarkedSoldOut) {
    // Only the room slot is emptied. The marker must not depend on the room clip finding or
    // removing the piece.
    CLIP(aMR_CLIP_SLOT) = nullptr;
    struct Case {
        const char* name;
        u16 item, rare, marker;
    } const cases[] = {
        {"furniture", 0x1000, 0, 0xFE11},
        {"seasonal furniture", 0x3030, 0, 0xFE14},
        {"rare furniture", 0x1004, 0x1004, 0xFE17},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Shop_info& shop = Save_Get(shop);
        common_data.shop_status = 0;
        for (int i = 0; i < 256; i++) grid()[i] = 0;
        set_goods({0x2B00, k.item, 0x2201}, shop.goods);
        shop.rare_goods = k.rare;
        Shop_Design_actor* sd = make_design();
        ASSERT_NE(nullptr, sd);
        // As the grid is laid out anew for each case, the piece is placed by hand on a unit
        // outside the layout.
        grid()[2 * 16 + 3] = k.item;
        shop.sales_sum = 0;
        EXPECT_EQ(0, clip()->report_goods_sales_proc(3, 2));
        EXPECT_EQ(mSP_ItemNo2ItemPrice_Vora(k.item), shop.sales_sum);
        EXPECT_EQ(k.marker, at(2, 3));
        // The unit and the stock are checked separately, because a marker on the unit alone would
        // be lost when the room is built again.
        EXPECT_EQ(k.marker, shop.goods[1]);
        EXPECT_TRUE(RoomFake::removed.empty());
        Actor_delete(&sd->actor);
        frames(1);
    }
}

}  // namespace
