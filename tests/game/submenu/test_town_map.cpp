// The town map on the menu bench: where the cursor starts, its moves and the
// edges, which buttons close it in each mode, the block pictures, the house
// labels of players and villagers, the facilities and the texts drawn.
#include "field_builder.h"
#include "menu_bench.h"

#include "submenu/m_map_ovl.h"

#include "camera_events/m_event.h"
#include "field/m_field_info.h"
#include "frame/data_objects.h"
#include "graphics/sys_matrix.h"
#include "player_records/m_private.h"
#include "villagers/m_npc_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_private_types.h"

extern s32 g_pc_ko_mode;
// The Korean patch's texts as the test program's fake answers them (test_haniwa.cpp).
namespace haniwa_fakes {
extern const char* patched;
}

namespace {

using menu_bench::MenuBench;

// Grid coordinates (border included) of a town block's centre.
xyz_t block_centre(s32 bx, s32 bz) {
    return {(bx + 0.5f) * mFI_BLOCK_SIZE, 0.0f, (bz + 0.5f) * mFI_BLOCK_SIZE};
}

class TownMap : public MenuBench {
protected:
    void SetUp() override {
        open_bench();
        field_ = new terrain_test::FieldBuilder(mFI_TOWN_BLOCKS_X, mFI_TOWN_BLOCKS_Z);
        std::memset(mFI_town_block_type, 0, sizeof mFI_town_block_type);
        std::memset(mFI_town_block_kind, 0, sizeof mFI_town_block_kind);
        std::memset(Save_Get(combi_table), 0, sizeof Save_Get(combi_table));
        std::memset(&Save_Get(added_bridge), 0, sizeof Save_Get(added_bridge));
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        for (Private_info& p : Save_Get(private_info)) mPr_ClearPersonalID(&p.personal_id);
        std::memcpy(akiya_str, "vacant", 6);
        std::memcpy(Save_Get(land_name), "Oak   ", 6);
        common_data.field_type = 0;
        common_data.structure_exit_door_data.next_scene = 0;
        put_player(3, 4);
    }
    void TearDown() override {
        mEv_UnSetFirstIntro();
        delete field_;
        close_bench();
    }
    void put_player(s32 bx, s32 bz) { player()->actor.world.position = block_centre(bx, bz); }
    void resident(s32 i, const char* name, s8 sex) {
        Personal_id& id = Save_Get(private_info)[i].personal_id;
        std::memcpy(id.player_name, name, 6);
        id.player_id = static_cast<u16>(0xF000 | i);
        id.land_id = 0x3001;
        Save_Get(private_info)[i].sex = sex;
    }
    void villager(s32 i, const char* name, s32 bx, s32 bz, f32 height, u8 looks = 2) {
        Animal_info& a = Save_Get(animals)[i];
        a.id.npc_id = static_cast<u16>(0xE000 + i);
        a.id.looks = looks;
        std::memcpy(a.id.name, name, 6);
        a.home_block_x = static_cast<u8>(bx);
        a.home_block_z = static_cast<u8>(bz);
        a.home_ut_x = 4;
        a.home_ut_z = 5;
        common_data.npc_list[i].home_pos[1] = height;
    }
    bool at(s32 status) {
        return ovl() != nullptr && submenu()->current_menu_kind == mSM_OVL_MAP &&
               ovl()->menu_info[mSM_OVL_MAP].proc_status == status;
    }
    void open(s32 mode) {
        mSM_open_submenu(submenu(), mSM_OVL_MAP, mode, 0);
        for (s32 i = 0; i < 80 && !at(mSM_OVL_PROC_PLAY); i++) frame();
        ASSERT_TRUE(at(mSM_OVL_PROC_PLAY));
    }
    Map_Overlay* map() { return ovl()->map_ovl; }
    const mMP_block_label& block(s32 col, s32 row) { return map()->blocks[row * mMP_BLOCK_X + col]; }
    std::string label(s32 col, s32 row, s32 i) {
        return std::string(reinterpret_cast<const char*>(block(col, row).labels[i]->name), 6);
    }
    terrain_test::FieldBuilder* field_ = nullptr;
};

TEST_F(TownMap, CursorStartsOnThePlayersBlock) {
    open(1);
    EXPECT_EQ(map()->cursor_col, 2);
    EXPECT_EQ(map()->cursor_row, 3);
    EXPECT_EQ(map()->player_known, 1);
    EXPECT_EQ(map()->cursor_pos[0], 44.0f);
    EXPECT_EQ(map()->cursor_pos[1], -66.0f);
    EXPECT_EQ(map()->cursor_target[0], 44.0f);
    EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 380), 1);
}

TEST_F(TownMap, WithoutAPlayerPositionTheCursorStartsTopLeftUnmarked) {
    struct Case { const char* what; bool actor; s32 bx, bz; };
    const Case cases[] = {
        {"no player actor", false, 3, 4},
        {"on the border column", true, 0, 4},
        {"on the border row below", true, 3, 7},
        {"outside the field", true, 9, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_player(c.actor);
        put_player(c.bx, c.bz);
        open(1);
        EXPECT_EQ(map()->cursor_col, 0);
        EXPECT_EQ(map()->cursor_row, 0);
        EXPECT_EQ(map()->player_known, 0);
        EXPECT_EQ(map()->cursor_pos[0], 0.0f);
        EXPECT_EQ(map()->cursor_pos[1], 0.0f);
        frame(BUTTON_B);
        run_until_closed(100);
        ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
    }
    // The last block of the town still counts.
    set_player(true);
    put_player(5, 6);
    open(1);
    EXPECT_EQ(map()->player_known, 1);
    EXPECT_EQ(map()->cursor_col, 4);
    EXPECT_EQ(map()->cursor_row, 5);
}

TEST_F(TownMap, CursorMovesOneBlockAndStopsAtTheEdges) {
    open(1);
    struct Case { u8 col, row; u16 button; u8 to_col, to_row; };
    const Case cases[] = {
        {2, 3, BUTTON_CLEFT, 1, 3},
        {2, 3, BUTTON_CRIGHT, 3, 3},
        {2, 3, BUTTON_CUP, 2, 2},
        {2, 3, BUTTON_CDOWN, 2, 4},
        {0, 3, BUTTON_CLEFT, 0, 3},   // the left edge
        {3, 3, BUTTON_CRIGHT, 4, 3},
        {4, 3, BUTTON_CRIGHT, 4, 3},  // the right edge
        {2, 0, BUTTON_CUP, 2, 0},     // the top
        {2, 1, BUTTON_CUP, 2, 0},
        {2, 4, BUTTON_CDOWN, 2, 5},
        {2, 5, BUTTON_CDOWN, 2, 5},   // the bottom
        {2, 3, BUTTON_CLEFT | BUTTON_CRIGHT, 1, 3},  // left is tested first
        {2, 3, BUTTON_CDOWN | BUTTON_CUP, 2, 4},     // then down
        {2, 3, BUTTON_CUP | BUTTON_CRIGHT, 2, 2},    // then up
        {0, 3, BUTTON_CLEFT | BUTTON_CRIGHT, 0, 3},  // left at the edge takes the press
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << (int)c.col << "," << (int)c.row << " button " << c.button);
        map()->cursor_col = c.col;
        map()->cursor_row = c.row;
        map()->cursor_pos[0] = map()->cursor_target[0] = 22.0f * c.col;
        map()->cursor_pos[1] = map()->cursor_target[1] = -22.0f * c.row;
        rec().sounds.clear();
        frame(c.button);
        EXPECT_EQ(map()->cursor_col, c.to_col);
        EXPECT_EQ(map()->cursor_row, c.to_row);
        const bool moved = c.col != c.to_col || c.row != c.to_row;
        EXPECT_EQ(at(mSM_OVL_PROC_WAIT), moved);
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 1), moved ? 1 : 0);
        for (s32 i = 0; i < 40 && !at(mSM_OVL_PROC_PLAY); i++) frame();
        ASSERT_TRUE(at(mSM_OVL_PROC_PLAY));
        EXPECT_NEAR(map()->cursor_pos[0], 22.0f * c.to_col, 0.1f);
        EXPECT_NEAR(map()->cursor_pos[1], -22.0f * c.to_row, 0.1f);
        EXPECT_EQ(map()->cursor_target[0], 22.0f * c.to_col);
        EXPECT_EQ(map()->cursor_target[1], -22.0f * c.to_row);
        frame();  // let go, so that the next press is new
    }
}

TEST_F(TownMap, PulseRunsOnPlayFramesOnly) {
    open(1);
    const s32 start = map()->pulse;
    for (s32 i = 0; i < 20; i++) frame();
    EXPECT_EQ(map()->pulse, (start + 20) % 18);
    frame(BUTTON_CRIGHT);
    const s32 moved = map()->pulse;
    frame();
    EXPECT_TRUE(at(mSM_OVL_PROC_WAIT));
    EXPECT_EQ(map()->pulse, moved);
}

TEST_F(TownMap, ButtonsThatCloseByMode) {
    struct Case { s32 mode; u16 button; bool closes; };
    const Case cases[] = {
        {1, BUTTON_X, true},  {0, BUTTON_X, false}, {0, BUTTON_A, true},     {1, BUTTON_A, true},
        {0, BUTTON_B, true},  {1, BUTTON_START, true}, {0, BUTTON_Y, false}, {1, BUTTON_Z, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " button " << c.button);
        open(c.mode);
        rec().sounds.clear();
        frame(c.button);
        const Menu_info& info = ovl()->menu_info[mSM_OVL_MAP];
        EXPECT_EQ(info.proc_status == mSM_OVL_PROC_MOVE && info.next_proc_status == mSM_OVL_PROC_END, c.closes);
        EXPECT_EQ(std::count(rec().sounds.begin(), rec().sounds.end(), 381), c.closes ? 1 : 0);
        if (!c.closes) frame(BUTTON_B);
        run_until_closed(100);
        ASSERT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
    }
}

TEST_F(TownMap, BlockPicturesFollowTheTypesThatHaveOne) {
    // Types before, at and past each bound; the grid's first blocks qualify in order.
    const u8 types[] = {10, 11, 60, 61, 62, 63, 255, 0, 40};
    for (s32 i = 0; i < 9; i++) mFI_town_block_type[i] = types[i];
    for (s32 i = 9; i < mFI_TOWN_BLOCKS; i++) mFI_town_block_type[i] = 0;
    l_map_pal[11] = 1;
    l_map_pal[63] = 0;
    l_map_pal[40] = 3;  // only the low bit picks one of the two palettes
    l_map_pal[39] = 1;
    open(1);
    const u8 expect[] = {11, 60, 63, 255, 40};
    for (s32 i = 0; i < 5; i++) EXPECT_EQ(map()->block_type[i], expect[i]) << i;
    for (s32 i = 5; i < mMP_BLOCKS; i++) EXPECT_EQ(map()->block_type[i], 39) << i;
    EXPECT_EQ(map()->block_pal[0], 1);
    EXPECT_EQ(map()->block_pal[2], 0);
    EXPECT_EQ(map()->block_pal[4], 1);
    EXPECT_EQ(map()->block_pal[29], 1);
    l_map_pal[11] = l_map_pal[40] = l_map_pal[39] = 0;
}

TEST_F(TownMap, TheAddedBridgeSwapsItsBlocksPicture) {
    for (s32 bz = 1; bz <= 6; bz++)
        for (s32 bx = 1; bx <= 5; bx++) mFI_town_block_type[bz * 7 + bx] = 20;
    pluss_bridge[20] = 77;
    struct Case { u8 x, z, flags; s32 swapped; };
    const Case cases[] = {
        {3, 2, 1, 7},    // block 3,2 is the eighth picture
        {3, 2, 0, -1},   // not built
        {3, 2, 2, -1},   // only bit 0 means built
        {1, 1, 1, 0},
        {5, 6, 1, 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (int)c.x << "," << (int)c.z << " flags " << (int)c.flags);
        Save_Get(added_bridge) = {c.x, c.z, c.flags, 0, 0, 0, 0};
        open(1);
        for (s32 i = 0; i < mMP_BLOCKS; i++) EXPECT_EQ(map()->block_type[i], i == c.swapped ? 77 : 20) << i;
        frame(BUTTON_B);
        run_until_closed(100);
    }
    // An entry of 255 keeps the block's own picture.
    pluss_bridge[20] = 255;
    Save_Get(added_bridge) = {3, 2, 1, 0, 0, 0, 0};
    open(1);
    EXPECT_EQ(map()->block_type[7], 20);
    pluss_bridge[20] = 0;
}

TEST_F(TownMap, PlayerHouseBlockListsResidentsThenVacantHouses) {
    resident(1, "Bea   ", 1);
    resident(3, "Dan   ", 0);
    open(0);
    const mMP_block_label& b = block(2, 1);
    EXPECT_EQ(b.kind, mMP_KIND_PLAYERS);
    ASSERT_EQ(b.count, 4);
    EXPECT_EQ(label(2, 1, 0), "Bea   ");
    EXPECT_EQ(b.labels[0]->sex, 1);
    EXPECT_EQ(label(2, 1, 1), "Dan   ");
    EXPECT_EQ(b.labels[1]->sex, 0);
    EXPECT_EQ(label(2, 1, 2), "vacant");
    EXPECT_EQ(b.labels[2]->sex, mMP_VACANT);
    EXPECT_EQ(b.labels[3]->sex, mMP_VACANT);
}

TEST_F(TownMap, ThePlayerBeingIntroducedHasAVacantHouse) {
    resident(0, "Ann   ", 1);
    resident(1, "Bea   ", 1);
    common_data.player_no = 0;
    mEv_SetFirstIntro();
    open(0);
    EXPECT_EQ(label(2, 1, 0), "Bea   ");
    EXPECT_EQ(label(2, 1, 1), "vacant");
    EXPECT_EQ(block(2, 1).labels[1]->sex, mMP_VACANT);
}

TEST_F(TownMap, VillagerHousesHighestTerraceFirst) {
    Save_Get(combi_table)[0] = 2 << 14;  // three height steps
    villager(0, "Low   ", 3, 4, 50.0f);    // bottom terrace: layer 2
    villager(1, "Top   ", 3, 4, 230.0f);   // top: layer 0
    villager(2, "Mid   ", 3, 4, 150.0f);   // middle: layer 1
    villager(3, "Alone ", 1, 1, 230.0f, 0);
    open(0);
    const mMP_block_label& b = block(2, 3);
    EXPECT_EQ(b.kind, mMP_KIND_VILLAGERS);
    ASSERT_EQ(b.count, 3);
    EXPECT_EQ(label(2, 3, 0), "Top   ");
    EXPECT_EQ(label(2, 3, 1), "Mid   ");
    EXPECT_EQ(label(2, 3, 2), "Low   ");
    EXPECT_EQ(b.labels[0]->layer, 0);
    EXPECT_EQ(b.labels[2]->layer, 2);
    EXPECT_EQ(b.labels[0]->sex, 0);
    EXPECT_EQ(block(0, 0).count, 1);
    EXPECT_EQ(block(0, 0).labels[0]->sex, 1);
}

TEST_F(TownMap, TerraceLayerByHeightAndSteps) {
    struct Case { bool three; f32 height; s32 layer; };
    const Case cases[] = {
        {true, 0.0f, 2},    {true, 99.0f, 2},  {true, 100.0f, 1}, {true, 219.0f, 1}, {true, 220.0f, 0},
        {false, 99.0f, 1},  {false, 100.0f, 0}, {false, 300.0f, 0},
    };
    for (const Case& c : cases) {
        Save_Get(combi_table)[0] = c.three ? (2 << 14) : 0;
        EXPECT_EQ(mMP_check_layer(c.height), c.layer) << c.three << " " << c.height;
    }
}

TEST_F(TownMap, HousesOutsideTheTownOrPastFourGetNoLabel) {
    villager(0, "Out   ", 0, 3, 0.0f);   // border column
    villager(1, "Far   ", 3, 7, 0.0f);   // border row
    villager(2, "NoHome", 0xFF, 2, 0.0f);
    for (s32 i = 3; i < 8; i++) villager(i, "Crowd ", 2, 2, 0.0f);  // five in one block
    villager(8, "Lodger", 3, 2, 0.0f);  // the player-house block already holds four
    open(0);
    s32 labels = 0;
    for (const mMP_block_label& b : map()->blocks) labels += b.kind == mMP_KIND_VILLAGERS ? b.count : 0;
    EXPECT_EQ(block(1, 1).count, 4);
    EXPECT_EQ(block(2, 1).count, 4);
    EXPECT_EQ(block(2, 1).kind, mMP_KIND_PLAYERS);
    EXPECT_EQ(labels, 4);
}

TEST_F(TownMap, FacilitiesByTheFirstBitInOrder) {
    struct Case { u32 bits; s16 kind; };
    const Case cases[] = {
        {0x00000002u, mMP_KIND_SHOP},   {0x0000000Au, mMP_KIND_SHOP},    {0x00000008u, mMP_KIND_POLICE},
        {0x00000018u, mMP_KIND_POLICE}, {0x00000014u, mMP_KIND_POST},    {0x00000004u, mMP_KIND_SHRINE},
        {0x00000024u, mMP_KIND_SHRINE}, {0x00000020u, mMP_KIND_STATION}, {0x00010020u, mMP_KIND_STATION},
        {0x00010000u, mMP_KIND_JUNK},   {0x00030000u, mMP_KIND_JUNK},    {0x00020000u, mMP_KIND_MUSEUM},
        {0x000A0000u, mMP_KIND_MUSEUM}, {0x00080000u, mMP_KIND_TAILORS}, {0x40080000u, mMP_KIND_TAILORS},
        {0x40000000u, mMP_KIND_DOCK},   {0x00000001u, -1},               {0x80000000u, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(mMP_check_bg_kind(c.bits), c.kind) << std::hex << c.bits;
    mFI_town_block_kind[2 * 7 + 4] = 0x00000010u;  // block 3,1 (row 1) holds the post office
    mFI_town_block_kind[2 * 7 + 3] = 0x00000002u;  // the player-house block keeps its houses
    villager(0, "Shopsy", 1, 6, 0.0f);
    mFI_town_block_kind[6 * 7 + 1] = 0x00000002u;  // a villager's block keeps its house
    open(0);
    EXPECT_EQ(block(3, 1).kind, mMP_KIND_POST);
    EXPECT_EQ(block(3, 1).count, 2);
    EXPECT_EQ(block(2, 1).kind, mMP_KIND_PLAYERS);
    EXPECT_EQ(block(0, 5).kind, mMP_KIND_VILLAGERS);
    EXPECT_EQ(block(0, 5).count, 1);
    EXPECT_EQ(block(4, 4).count, 0);
}

TEST(TownMapData, HousePlaceFromTheList) {
    u8 saved[sizeof mMP_house_pos_list];
    std::memcpy(saved, mMP_house_pos_list, sizeof saved);
    std::memset(mMP_house_pos_list, 0, sizeof mMP_house_pos_list);
    auto entry = [](s32 i, u16 name, std::vector<u8> places) {
        u8* e = &mMP_house_pos_list[i * 12];
        std::memcpy(e, &name, 2);
        std::memcpy(e + 2, places.data(), 9);
    };
    entry(0, 100, {1, 1, 5, 2, 2, 6, 3, 3, 7});
    entry(1, 200, {4, 4, 1, 8, 9, 2, 12, 12, 8});
    entry(2, 952, {0, 0, 4, 0, 0, 4, 0, 0, 4});
    entry(3, 300, {4, 4, 3, 4, 4, 3, 4, 4, 3});  // past the end
    struct Case { u16 name; s32 ux, uz; s32 pos; };
    const Case cases[] = {
        {200, 4, 5, 1}, {200, 8, 10, 2}, {200, 12, 13, 8},
        {200, 8, 9, 1},   // no candidate: the entry's first
        {100, 3, 4, 7},
        {300, 4, 5, 5},   // behind the end mark: the list's first place
        {999, 1, 2, 5},
    };
    for (const Case& c : cases) EXPECT_EQ(mMP_house_pos(c.name, c.ux, c.uz), c.pos) << c.name << " " << c.ux;
    std::memcpy(mMP_house_pos_list, saved, sizeof saved);
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) == 0; });
}

TEST_F(TownMap, WindowNamesWhatStandsUnderTheCursor) {
    resident(0, "Ann   ", 1);
    villager(0, "Kiki  ", 3, 4, 0.0f);
    villager(1, "Rolf  ", 3, 4, 0.0f);
    mFI_town_block_kind[4 * 7 + 4] = 0x00000004u;  // the shrine right of the player's block
    open(1);
    EXPECT_TRUE(has(rec().font_lines, "Oak @")) << "town name";
    EXPECT_TRUE(std::any_of(rec().font_lines.begin(), rec().font_lines.end(), [](const std::string& l) {
        return l.rfind("Oak", 0) == 0 && l.find("rgb 60,60,255") != std::string::npos;
    }));
    rec().font_lines.clear();
    frame();
    EXPECT_TRUE(has(rec().font_lines, "Kiki @"));
    EXPECT_TRUE(has(rec().font_lines, "Rolf @"));
    for (const std::string& l : rec().font_lines) {
        if (l.rfind("Kiki", 0) == 0 || l.rfind("Rolf", 0) == 0) {
            EXPECT_NE(l.find("rgb 255,75,40 s0.75"), std::string::npos) << l;
        }
    }
    // The shrine: its text and second line in the facility colour.
    frame(BUTTON_CRIGHT);
    for (s32 i = 0; i < 30 && !at(mSM_OVL_PROC_PLAY); i++) frame();
    rec().font_lines.clear();
    frame();
    s32 facility = 0;
    for (const std::string& l : rec().font_lines) facility += l.find("rgb 120,95,205") != std::string::npos;
    EXPECT_EQ(facility, 2);
    // The player houses: a resident and three vacant houses.
    map()->cursor_col = 2;
    map()->cursor_row = 1;
    rec().font_lines.clear();
    frame();
    s32 vacant = 0, named = 0;
    for (const std::string& l : rec().font_lines) {
        vacant += l.rfind("vacant", 0) == 0 && l.find("rgb 165,145,140") != std::string::npos;
        named += l.rfind("Ann", 0) == 0 && l.find("rgb 255,75,40") != std::string::npos;
    }
    EXPECT_EQ(vacant, 3);
    EXPECT_EQ(named, 1);
}

// In Korean mode a facility's text and its length are the patch's, drawn
// on one line: the second line of the shrine's Japanese label is not drawn.
TEST_F(TownMap, KoreanFacilityTextIsThePatchsOnOneLine) {
    mFI_town_block_kind[4 * 7 + 4] = 0x00000004u;  // the shrine right of the player's block
    open(1);
    map()->cursor_col = 3;
    map()->cursor_row = 3;
    struct Case {
        s32 mode;
        const char* patched;
        s32 lines;
        const char* first;
    } cases[] = {{0, nullptr, 2, nullptr}, {1, "KOSHRINE", 1, "KOSHRINE @"}, {1, nullptr, 1, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        g_pc_ko_mode = c.mode;
        haniwa_fakes::patched = c.patched;
        rec().font_lines.clear();
        frame();
        std::vector<std::string> facility;
        for (const std::string& l : rec().font_lines) {
            if (l.find("rgb 120,95,205") != std::string::npos) facility.push_back(l);
        }
        ASSERT_EQ(static_cast<s32>(facility.size()), c.lines);
        if (c.first != nullptr) {
            EXPECT_EQ(facility[0].rfind(c.first, 0), 0u) << facility[0];
        }
    }
    g_pc_ko_mode = 0;
    haniwa_fakes::patched = nullptr;
}

// The window's drawing: the window model, each block's picture through its
// palette 22 pixels apart from the grid's corner, the info window for the
// block under the cursor with one icon a label (a villager on an upper
// terrace shows that terrace's), a marker for every villager's house, the
// player's mark and the cursor, pulsing in its colour.
TEST_F(TownMap, DrawsTheWindowTheBlocksTheMarkersAndTheCursor) {
    static u8 pictures[2][512];
    const u8* saved_tex[256];
    std::memcpy(saved_tex, l_map_texture, sizeof saved_tex);
    const u8 saved_pal = l_map_pal[12];
    for (s32 t = 0; t < 256; t++) l_map_texture[t] = t == 12 ? pictures[1] : pictures[0];
    l_map_pal[12] = 1;
    for (s32 bz = 1; bz <= 6; bz++)
        for (s32 bx = 1; bx <= 5; bx++) mFI_town_block_type[bz * mFI_TOWN_BLOCKS_X + bx] = bx == 2 && bz == 1 ? 12 : 11;
    villager(0, "Kiki  ", 3, 4, 0.0f);
    villager(1, "Rolf  ", 3, 4, 200.0f);  // an upper terrace
    mFI_town_block_kind[6 * 7 + 1] = 0x00000004u;  // the shrine in the bottom left block
    open(1);
    frame();
    struct Rect {
        f32 left, top, size;
        u64 tex, pal;
        size_t after;  // models drawn before it
    };
    std::vector<Rect> rects;
    std::vector<u64> models;
    std::vector<u32> prims;
    std::vector<MtxF> places;  // the matrix each model is drawn with
    MtxF mtx{};
    u64 tex = 0, pal = 0;
    const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
    for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
        const u32 op = static_cast<u32>(g->w0 >> 24);
        if (op == 0xFD) tex = g->w1;
        if (op == 0xF0) pal = g->w1;
        if (op == 0xFA) prims.push_back(static_cast<u32>(g->w1));
        if (op == 0xDA) Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), &mtx);
        if (op == 0xDE) {
            models.push_back(g->w1);
            places.push_back(mtx);
        }
        if (op == 0xE4) {
            const f32 l = static_cast<f32>((g->w1 >> 12) & 0xFFF) / 4.0f, t = static_cast<f32>(g->w1 & 0xFFF) / 4.0f;
            const f32 r = static_cast<f32>((g->w0 >> 12) & 0xFFF) / 4.0f;
            rects.push_back({l, t, r - l, tex, pal, models.size()});
        }
    }
    ASSERT_EQ(rects.size(), 32u) << "the blocks, the column and the row";
    for (s32 i = 0; i < 30; i++) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(rects[i].left, 171.7f + 22.0f * (i % 5), 0.3f);
        EXPECT_NEAR(rects[i].top, 74.3f + 22.0f * (i / 5), 0.3f);
        EXPECT_NEAR(rects[i].size, 22.0f, 0.3f);
        const bool warm = i == 1;  // block 2,1: type 12, palette 1
        EXPECT_EQ(rects[i].tex, gfx_addr(warm ? pictures[1] : pictures[0]));
        EXPECT_EQ(rects[i].pal, gfx_addr(l_kan_tizu_pal[warm ? 1 : 0]));
        EXPECT_EQ(rects[i].after, 1u) << "over the window";
    }
    // The cursor's column 2 and row 3 as numbers 2 and 3 of the one table,
    // side by side at the top right of the info frame, drawn over the frame
    // and the name's panel and under the icons.
    for (s32 i = 0; i < 2; i++) {
        SCOPED_TRACE(i == 0 ? "column" : "row");
        const Rect& r = rects[30 + i];
        const mMP_picture& want = l_map_block_no_tex[i == 0 ? 2 : 3];
        EXPECT_EQ(r.tex, gfx_addr(want.tex));
        EXPECT_EQ(r.pal, gfx_addr(want.pal));
        EXPECT_NEAR(r.left, 160.0f - 36.0f + 12.0f * i, 0.3f);
        EXPECT_NEAR(r.top, 134.0f, 0.3f);
        EXPECT_NEAR(r.size, 10.0f, 0.3f);
        EXPECT_EQ(r.after, 3u);
    }
    // The cursor starts on the player's block, where both villagers live.
    const std::vector<u64> want = {gfx_addr(kan_win_model),          gfx_addr(kan_win_info2_model),
                                   gfx_addr(kan_win_name_model),     gfx_addr(kan_icon_villager_model),
                                   gfx_addr(kan_icon_layer1_model),  gfx_addr(kan_mark_model),
                                   gfx_addr(kan_mark_model),         gfx_addr(kan_now_model),
                                   gfx_addr(kan_cursor_model)};
    // Rolf's house on the top terrace first, with the kind's icon; Kiki's
    // a terrace lower, with that terrace's icon.
    EXPECT_EQ(models, want);
    // Where they stand, in the window's units (16 to the matrix's unit):
    // the window at its centre; each house marker at its block's top left
    // corner plus its place's offset, in its terrace's colour; the
    // player's mark on her block's corner; the cursor over the middle of
    // the block under it, at the pulse's scale.
    auto at = [&](size_t i, f32 x, f32 y) {
        EXPECT_NEAR(places[i].mf[3][0] / 16.0f, x, 0.01f) << i;
        EXPECT_NEAR(places[i].mf[3][1] / 16.0f, y, 0.01f) << i;
    };
    ASSERT_EQ(places.size(), want.size());
    at(0, 0.0f, 0.0f);
    const f32 corner_x = 11.7f + 22.0f * 2, corner_y = 45.7f - 22.0f * 3;  // block 3,4
    const mMP_block_label& home = map()->blocks[3 * mMP_BLOCK_X + 2];
    const f32 dx[3] = {5.0f, 13.0f, 17.0f}, dy[3] = {-4.0f, -11.0f, -18.0f};
    for (s32 k = 0; k < 2; k++) {
        const s32 pos = home.labels[k]->pos;
        at(5 + k, corner_x + dx[pos % 3], corner_y + dy[pos / 3]);
    }
    at(7, corner_x, corner_y);
    at(8, corner_x + 11.0f, corner_y - 11.0f);
    const f32 pulses[18] = {1.0f,  1.015f, 1.03f, 1.04f, 1.05f, 1.06f, 1.07f,  1.08f, 1.09f,
                            1.1f,  1.09f,  1.08f, 1.07f, 1.06f, 1.05f, 1.04f,  1.03f, 1.015f};
    EXPECT_NEAR(places[8].mf[0][0] / 16.0f, pulses[map()->pulse], 1e-4f);
    ASSERT_GE(prims.size(), 4u);
    EXPECT_EQ(prims[0], 0xA0D0F0FFu) << "the window in mode 1's colour";
    EXPECT_EQ(prims[prims.size() - 2], 0xFFC040FFu) << "Kiki's house a terrace down";
    EXPECT_EQ(prims[prims.size() - 3], 0xFF6040FFu) << "Rolf's on the top terrace";
    const u32 g = (prims.back() >> 16) & 0xFF;
    EXPECT_EQ(prims.back() & 0xFF00FFFFu, 0xFF00FFFFu) << "the cursor in (255, g, 255)";
    EXPECT_EQ(g, std::vector<u32>({0, 1, 2, 5, 10, 20, 50, 75, 90, 100, 90, 75, 50, 20, 10, 5, 2, 1})[map()->pulse]);
    // Other places in the block: code 5 (column 2, row 1) and 7 (1, 2).
    home.labels[0]->pos = 5;
    home.labels[1]->pos = 7;
    frame();
    places.clear();
    head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
    for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
        if ((g->w0 >> 24) == 0xDA) Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), &mtx);
        if ((g->w0 >> 24) == 0xDE) places.push_back(mtx);
    }
    ASSERT_EQ(places.size(), want.size());
    at(5, corner_x + 17.0f, corner_y - 11.0f);
    at(6, corner_x + 13.0f, corner_y - 18.0f);
    // Over the shrine: the frame of its two lines and its one icon; over a
    // block with nothing, the frame of none and no icon.
    auto models_at = [&](s32 col, s32 row) {
        map()->cursor_col = static_cast<u8>(col);
        map()->cursor_row = static_cast<u8>(row);
        frame();
        std::vector<u64> out;
        const Gfx* end = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* c = graph_class.overlay_start; c < end; c++)
            if ((c->w0 >> 24) == 0xDE) out.push_back(c->w1);
        return out;
    };
    models = models_at(0, 5);
    ASSERT_GE(models.size(), 5u);
    EXPECT_EQ(models[1], gfx_addr(kan_win_info2_model));
    EXPECT_EQ(models[3], gfx_addr(kan_icon_shrine_model));
    EXPECT_EQ(models[4], gfx_addr(kan_mark_model));
    models = models_at(4, 5);
    ASSERT_GE(models.size(), 4u);
    EXPECT_EQ(models[1], gfx_addr(kan_win_info0_model));
    EXPECT_EQ(models[3], gfx_addr(kan_mark_model)) << "no icon";
    // A villager alone in her block: the frame of one label and her icon.
    s16& count = map()->blocks[3 * mMP_BLOCK_X + 2].count;
    const s16 two = count;
    count = 1;
    models = models_at(2, 3);
    ASSERT_GE(models.size(), 4u);
    EXPECT_EQ(models[1], gfx_addr(kan_win_info1_model));
    EXPECT_EQ(models[3], gfx_addr(kan_icon_villager_model));
    count = two;
    // The column's and the row's numbers wherever the cursor stands, to the
    // last column and row, each through its own picture's palette.
    struct Place { s32 col, row; };
    for (const Place p : {Place{0, 0}, Place{4, 5}, Place{4, 0}, Place{0, 5}, Place{3, 1}}) {
        SCOPED_TRACE(testing::Message() << "cursor at " << p.col << "," << p.row);
        map()->cursor_col = static_cast<u8>(p.col);
        map()->cursor_row = static_cast<u8>(p.row);
        frame();
        std::vector<u64> texs, pals;
        std::vector<u32> ops;  // each picture's commands from its texture on
        std::vector<bool> tinted;
        bool combined = false;
        const Gfx* end = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* c = graph_class.overlay_start; c < end; c++) {
            const u32 op = static_cast<u32>(c->w0 >> 24);
            if (op == 0xFD) texs.push_back(c->w1);
            if (op == 0xF0) pals.push_back(c->w1);
            if (op == 0xFD || (!ops.empty() && ops.back() != 0xF1)) ops.push_back(op);
            if (op == 0xDE) combined = false;
            if (op == 0xFC) combined = c->w0 == 0xFC11FE23u && c->w1 == 0xFFFFF3F9u;
            if (op == 0xFD) tinted.push_back(combined);
        }
        // Texels through the palette times the primitive colour, set again
        // after the models in between.
        EXPECT_EQ(tinted, std::vector<bool>(32, true));
        // Texture, palette, palette load, rectangle, its texture start and step.
        const std::vector<u32> one = {0xFD, 0xF0, 0xD2, 0xE4, 0xE1, 0xF1};
        ASSERT_EQ(ops.size(), one.size() * 32);
        for (size_t k = 0; k < 32; k++) {
            EXPECT_EQ(std::vector<u32>(ops.begin() + k * 6, ops.begin() + k * 6 + 6), one) << k;
        }
        ASSERT_EQ(texs.size(), 32u);
        ASSERT_EQ(pals.size(), 32u);
        EXPECT_EQ(texs[30], gfx_addr(l_map_block_no_tex[p.col].tex));
        EXPECT_EQ(pals[30], gfx_addr(l_map_block_no_tex[p.col].pal));
        EXPECT_EQ(texs[31], gfx_addr(l_map_block_no_tex[p.row].tex));
        EXPECT_EQ(pals[31], gfx_addr(l_map_block_no_tex[p.row].pal));
    }
    std::memcpy(l_map_texture, saved_tex, sizeof saved_tex);
    l_map_pal[12] = saved_pal;
}

// The block pictures while the window stands partly off the screen, as it
// does sliding in and out: a picture over an edge starts at that edge with
// its texture cut by as much (1/32 texel, 1489 a pixel: 32 texels over 22
// pixels); one wholly past an edge is not drawn.
TEST_F(TownMap, BlockPicturesOverTheScreensEdgeAreCut) {
    static u8 picture[512];
    const u8* saved_tex[256];
    std::memcpy(saved_tex, l_map_texture, sizeof saved_tex);
    for (const u8*& t : l_map_texture) t = picture;
    open(1);
    struct Case {
        f32 x, y;       // the window's place
        size_t drawn;   // pictures drawn
        f32 left, top;  // the first one's place on the screen
        u32 s0, t0;     // where its texture starts
        size_t numbers; // the info window's column and row pictures drawn (10 wide, from 124 and 136)
    };
    const Case cases[] = {
        {0.0f, 0.0f, 30, 171.7f, 74.3f, 0, 0, 2},
        {-180.0f, 0.0f, 30, 0.0f, 74.3f, 386, 0, 0},    // the left column 8.3 off the screen
        {-200.0f, 0.0f, 24, 0.0f, 74.3f, 293, 0, 0},    // gone; the next one 6.3 off
        {0.0f, 90.0f, 30, 171.7f, 0.0f, 0, 730, 2},     // the top row 15.7 above it
        {0.0f, 110.0f, 25, 171.7f, 0.0f, 0, 637, 2},    // gone; the next one 13.7 above
        {0.0f, -100.0f, 15, 171.7f, 174.3f, 0, 0, 2},   // the lower three rows below it
        {150.0f, 0.0f, 0, 0.0f, 0.0f, 0, 0, 2},         // all right of it
        {-134.0f, 0.0f, 30, 37.7f, 74.3f, 0, 0, 1},     // the column's picture just wholly off
        {-133.0f, 0.0f, 30, 38.7f, 74.3f, 0, 0, 2},     // a pixel of it left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "window at " << c.x << "," << c.y);
        ovl()->menu_info[mSM_OVL_MAP].position[0] = c.x;
        ovl()->menu_info[mSM_OVL_MAP].position[1] = c.y;
        frame();
        ASSERT_TRUE(at(mSM_OVL_PROC_PLAY));
        struct Rect {
            f32 left, top, right, bottom;
            u32 s0, t0, step;
        };
        std::vector<Rect> rects;
        size_t numbers = 0;
        bool block = false;  // a block's picture, not the info window's numbers
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
            if ((g->w0 >> 24) == 0xFD) block = g->w1 == gfx_addr(picture);
            numbers += !block && (g->w0 >> 24) == 0xE4;
            if (!block) continue;
            if ((g->w0 >> 24) == 0xE4) {
                rects.push_back({static_cast<f32>((g->w1 >> 12) & 0xFFF) / 4.0f, static_cast<f32>(g->w1 & 0xFFF) / 4.0f,
                                 static_cast<f32>((g->w0 >> 12) & 0xFFF) / 4.0f, static_cast<f32>(g->w0 & 0xFFF) / 4.0f,
                                 0, 0, 0});
            }
            if ((g->w0 >> 24) == 0xE1 && !rects.empty()) {
                rects.back().s0 = static_cast<u32>(g->w1 >> 16);
                rects.back().t0 = static_cast<u32>(g->w1 & 0xFFFF);
            }
            if ((g->w0 >> 24) == 0xF1 && !rects.empty()) rects.back().step = static_cast<u32>(g->w1);
        }
        EXPECT_EQ(numbers, c.numbers);
        ASSERT_EQ(rects.size(), c.drawn);
        if (c.drawn == 0) continue;
        const Rect& r = rects[0];
        EXPECT_NEAR(r.left, c.left, 0.3f);
        EXPECT_NEAR(r.top, c.top, 0.3f);
        // It ends where the whole picture would.
        EXPECT_NEAR(r.right, c.left != 0.0f ? c.left + 22.0f : 22.0f - c.s0 / 1489.0f * 32.0f, 0.3f);
        EXPECT_NEAR(r.bottom, c.top != 0.0f ? c.top + 22.0f : 22.0f - c.t0 / 1489.0f * 32.0f, 0.3f);
        EXPECT_EQ(r.s0, c.s0);
        EXPECT_EQ(r.t0, c.t0);
        EXPECT_EQ(r.step, 1489u << 16 | 1489u) << "its 32 texels over 22 pixels";
    }
    std::memcpy(l_map_texture, saved_tex, sizeof saved_tex);
}

// Each of the cursor's 18 pulse frames: its scale and the green of its
// colour (255, g, 255).
TEST_F(TownMap, CursorPulsesThroughItsEighteenFrames) {
    const f32 scales[18] = {1.0f, 1.015f, 1.03f, 1.04f, 1.05f, 1.06f, 1.07f, 1.08f, 1.09f,
                            1.1f, 1.09f,  1.08f, 1.07f, 1.06f, 1.05f, 1.04f, 1.03f, 1.015f};
    const u32 greens[18] = {0, 1, 2, 5, 10, 20, 50, 75, 90, 100, 90, 75, 50, 20, 10, 5, 2, 1};
    open(1);
    bool seen[18] = {};
    for (s32 i = 0; i < 18; i++) {
        frame();
        const s32 pulse = map()->pulse;
        ASSERT_GE(pulse, 0);
        ASSERT_LT(pulse, 18);
        seen[pulse] = true;
        // The cursor is the last model drawn, in the last colour set.
        MtxF mtx{}, cursor{};
        u32 colour = 0;
        const Gfx* head = THA_GA_getHeadPtr(&graph_class.overlay_thaga);
        for (const Gfx* g = graph_class.overlay_start; g < head; g++) {
            const u32 op = static_cast<u32>(g->w0 >> 24);
            if (op == 0xDA) Matrix_MtxtoMtxF(reinterpret_cast<const TarnMtx*>(g->w1), &mtx);
            if (op == 0xDE) cursor = mtx;
            if (op == 0xFA) colour = static_cast<u32>(g->w1);
        }
        EXPECT_NEAR(cursor.mf[0][0] / 16.0f, scales[pulse], 1e-4f) << pulse;
        EXPECT_EQ(colour, 0xFF00FFFFu | greens[pulse] << 16) << pulse;
    }
    EXPECT_EQ(std::count(std::begin(seen), std::end(seen), true), 18);
}

TEST_F(TownMap, WorkRecordComesFromTheArenaAndGoesBack) {
    open(1);
    EXPECT_NE(map(), nullptr);
    frame(BUTTON_X);
    run_until_closed(100);
    EXPECT_EQ(submenu()->current_menu_kind, mSM_OVL_NONE);
    EXPECT_EQ(ovl()->map_ovl, nullptr);
}

}  // namespace
