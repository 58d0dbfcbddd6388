// Making the field of every scene, its grids and buried rows at their homes,
// the layouts and ground records filled in, and freeing exactly what was
// made.
#include "disc_data.h"
#include "field_hooks.h"
#include "frame/m_common_data.h"
#include "field/m_field_make.h"
#include "frame/data_objects.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_npc_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace {

class FieldMake : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        for (Home_info& h : Save_Get(homes)) h.island.host_house = -1;
        common_data.room_owner = 0xFFFF;
        std::memcpy(saved_combi_, data_combi_table, sizeof(saved_combi_));
        std::memcpy(saved_count_, data_combi_table_number, 4);
    }
    void TearDown() override {
        std::memcpy(data_combi_table, saved_combi_, sizeof(saved_combi_));
        std::memcpy(data_combi_table_number, saved_count_, 4);
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        common_data.room_owner = 0;
        g_fdinfo = nullptr;
    }
    // A combination table of n entries: entry i uses ground i and layout i
    // with block type i % 108 (big-endian, as the disc holds it, then
    // converted as the boot converts it).
    void combi_table(s32 n) {
        std::vector<u8> table(6 * n);
        for (s32 i = 0; i < n; i++) {
            u8* e = &table[i * 6];
            e[0] = (u8)(i >> 8);
            e[1] = (u8)i;
            e[2] = (u8)(i >> 8);
            e[3] = (u8)i;
            e[4] = (u8)(i % 108);
        }
        pi_test::put_disc_object(data_combi_table, table);
        const u8 count[4] = {0, 0, (u8)(n >> 8), (u8)n};
        pi_test::put_disc_object(data_combi_table_number, count, 4);
    }
    u8 saved_combi_[sizeof(data_combi_table)];
    u8 saved_count_[4];
};

TEST_F(FieldMake, EveryScenePointsItsGridsAndFreesWhatItMade) {
    for (s32 scene = 0; scene < 53; scene++) {
        Save_Set(scene_no, scene);
        common_data.room_owner = 0xFFFF;
        mFM_field_info* f = mFM_MakeField(scene, 64, 4);
        ASSERT_NE(f, nullptr) << scene;
        const mFM_fdd_c& fdd = data_fdd[scene];
        EXPECT_EQ(f->block_x_max, fdd.blocks_x) << scene;
        EXPECT_EQ(f->block_z_max, fdd.blocks_z) << scene;
        for (s32 i = 0; i < 4; i++) {
            EXPECT_EQ(f->bg_disp[i].block_x, 255);
            EXPECT_EQ(f->old_item_table_idx[i], -1);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(f->bg_disp_buf[i]) % 16, 0u) << scene;
            EXPECT_NE(f->bg_disp_buf[i], nullptr) << scene;
        }
        bool house = scene == 20 || scene == 21 || scene == 22 || (scene >= 40 && scene <= 45) || scene == 47;
        if (house) {
            EXPECT_EQ(f->field_id, 0x6000) << scene;
            EXPECT_EQ(common_data.room_owner, 0) << "0xFFFF builds house 0 and is stored back";
        } else {
            EXPECT_EQ(f->field_id, fdd.field_id) << scene;
        }
        s32 n = f->block_x_max * f->block_z_max;
        for (s32 i = 0; i < n; i++) {
            if (scene == 47) continue;  // no island host: the cottage has no grid
            EXPECT_NE(f->block_info[i].fg_top, nullptr) << scene << " block " << i;
        }
        if (scene == 6 || scene == 13) { EXPECT_NE(f->layer[0], nullptr); }
        mFM_FreeField(f);  // the leak checker sees anything left behind
    }
}

TEST_F(FieldMake, TownGridsAndBuriedRowsLiveInTheSaveData) {
    Save_Set(scene_no, 7);
    mFI_town_block_kind[8 * 7 + 2] = 0x80300800;
    mFI_town_block_kind[8 * 7 + 3] = 0x300800;
    mFM_field_info* f = mFM_MakeField(7, 64, 2);
    ASSERT_NE(f, nullptr);
    auto block = [&](s32 bx, s32 bz) -> mFM_block_info& { return f->block_info[bx + bz * 7]; };
    EXPECT_EQ(block(1, 1).fg_top, Save_Get(fg)[0]);
    EXPECT_EQ(block(5, 6).fg_top, Save_Get(fg)[29]);
    EXPECT_EQ(block(3, 4).deposit_top, Save_Get(deposit)[(4 - 1) * 5 + 2]);
    EXPECT_EQ(block(0, 3).fg_top, mFM_empty_fg) << "border";
    EXPECT_EQ(block(3, 7).fg_top, mFM_empty_fg) << "sea";
    EXPECT_EQ(block(0, 3).deposit_top, nullptr);
    EXPECT_EQ(mFM_empty_fg[17], 0xFFFF);
    EXPECT_EQ(block(2, 8).fg_top, nullptr) << "no island host";
    EXPECT_EQ(block(2, 8).deposit_top, nullptr);
    mFM_FreeField(f);
    // With a host the island blocks take its grids and rows.
    Save_Get(homes)[1].island.host_house = 1;
    f = mFM_MakeField(7, 64, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->block_info[2 + 8 * 7].fg_top, Save_Get(homes)[1].island.fg[0]);
    EXPECT_EQ(f->block_info[3 + 8 * 7].fg_top, Save_Get(homes)[1].island.fg[1]);
    EXPECT_EQ(f->block_info[3 + 8 * 7].deposit_top, Save_Get(homes)[1].island.deposit[1]);
    mFM_FreeField(f);
    std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
}

TEST_F(FieldMake, HouseRoomsUseTheHouseRecords) {
    Save_Set(scene_no, 41);  // upper floor
    common_data.room_owner = 2;
    mFM_field_info* f = mFM_MakeField(41, 64, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->field_id, 0x6002);
    EXPECT_EQ(f->block_info[0].fg_top, Save_Get(homes)[2].room[1].layer[0].items);
    EXPECT_EQ(f->layer[2], Save_Get(homes)[2].room[1].layer[3].items);
    EXPECT_EQ(f->block_info[0].deposit_top, nullptr) << "indoors has no buried rows";
    mFM_FreeField(f);
}

// A villager's room plays the villager's favourite song, for the room's
// music players to take: a built-in villager's from its table, an added
// one's from its decoded data (byte 24), 0x2A00 for one without a song; a
// player's room names none.
TEST_F(FieldMake, AVillagersRoomNamesItsSongForItsMusicPlayers) {
    combi_table(300);
    u8 kept_md[sizeof(npc_md_list)];
    std::memcpy(kept_md, npc_md_list, sizeof(kept_md));
    const Add_animal_info kept_rec = common_data.add_animal_info[2];
    const u32 kept_decoded = common_data.add_animal_decoded;
    npc_md_list[2 * 7] = 0x2A;
    npc_md_list[2 * 7 + 1] = 0x11;
    npc_md_list[2 * 8] = npc_md_list[2 * 8 + 1] = 0;
    pi_test::convert_disc_records(npc_md_list + 2 * 7, 4, PC_FIXUP_U16);
    std::vector<u8> open(mAN_HEAD_SIZE, 0);
    open[24] = 0x21;
    mAN_decode_data_to_info(&common_data.add_animal_info[2], open.data());
    common_data.add_animal_decoded = 1u << 2;
    struct {
        s32 scene;
        u16 owner;
        u16 song;
    } cases[] = {
        {6, 0xE007, 0x2A11},                // built-in, with a song
        {6, 0xE008, 0x2A00},                // built-in, none
        {6, mNpc_ADDED_FIRST + 2, 0x2A21},  // added, decoded
        {6, mNpc_ADDED_FIRST + 3, 0x2A00},  // added, not decoded
        {41, 2, 0},                         // a player's upper floor
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        Save_Set(scene_no, c.scene);
        common_data.room_owner = c.owner;
        mFM_field_info* f = mFM_MakeField(c.scene, 64, 1);
        ASSERT_NE(f, nullptr);
        if (c.scene == 6) {
            ASSERT_EQ(f->field_id, 0x4000);
        }
        EXPECT_EQ(mNpc_GetNowMD(), c.song);
        mFM_FreeField(f);
    }
    std::memcpy(npc_md_list, kept_md, sizeof(kept_md));
    common_data.add_animal_info[2] = kept_rec;
    common_data.add_animal_decoded = kept_decoded;
}

// The island cottage is the host's cottage room, all four layers; without
// a host its grid stays unset.
TEST_F(FieldMake, IslandCottageUsesTheHostsCottage) {
    Save_Set(scene_no, 47);
    Save_Get(homes)[3].island.host_house = 3;
    mFM_field_info* f = mFM_MakeField(47, 64, 1);
    ASSERT_NE(f, nullptr);
    const Player_room& room = Save_Get(homes)[3].island.cottage.room;
    EXPECT_EQ(f->block_info[0].fg_top, room.layer[0].items);
    EXPECT_EQ(f->layer[0], room.layer[1].items);
    EXPECT_EQ(f->layer[2], room.layer[3].items);
    mFM_FreeField(f);
    Save_Get(homes)[3].island.host_house = -1;
    mFM_block_info block{};
    mFM_SetFgUtPtoCottageInfo(&block, 1, 1);
    EXPECT_EQ(block.fg_top, nullptr);
    mFM_SetFgUtPtoHomeInfo(&block, 1, 1, 4, 0);
    EXPECT_EQ(block.fg_top, nullptr) << "no fifth house";
}

TEST_F(FieldMake, CombinationWordsSetGroundAndLayouts) {
    combi_table(300);
    // Ground records 0-293; record 5 carries a marked collision word and a
    // pond sound source.
    std::vector<mFM_bg_data_c> bgs(294);
    for (s32 i = 0; i < 294; i++) bgs[(size_t)i].bg_num = (u16)i;
    bgs[5].unit_col[17] = 0x0000003E;  // kept height 31
    bgs[5].sound_source[0] = {3, 2, 4};
    bgs[5].rom_start = 100;
    bgs[5].rom_end = 164;
    mFM_bg_data_c* bg_index[294];
    mFM_SortBGData(bg_index, bgs.data(), 294);
    // Layout records 5 and 7, as read from the file (big-endian).
    std::vector<mFM_fg_data_c> fgs(2);
    std::memset(fgs.data(), 0, fgs.size() * sizeof(mFM_fg_data_c));
    fgs[0].fg_num = pc_bswap16(5);
    fgs[0].items[3] = pc_bswap16(0x0804);
    fgs[0].haniwa_step[2] = 9;
    fgs[1].fg_num = pc_bswap16(7);
    mFM_ByteSwapFGData(fgs.data(), 2);
    EXPECT_EQ(fgs[0].fg_num, 5);
    EXPECT_EQ(fgs[0].items[3], 0x0804);
    mFM_fg_data_c* fg_index[416];
    mFM_SortFGData(fg_index, fgs.data(), 416, 2, 0);
    EXPECT_EQ(fg_index[5], &fgs[0]);

    Save_Set(scene_no, 4);
    Item_no grids[4][256] = {};
    mFM_block_info blocks[4] = {};
    for (s32 i = 0; i < 4; i++) blocks[i].fg_top = grids[i];
    // Block 0: combination 5 at level 2; block 1: 6 (no layout 6); block 2:
    // past the table; block 3: combination 7.
    const u16 words[4] = {0x8005, 6, 300, 7};
    mFM_BlockDataSet(0, blocks, words, bg_index, fg_index, 2, 2, 0, 416);
    EXPECT_EQ(blocks[0].bg_num, 0x8005);
    EXPECT_EQ(blocks[0].block_type, 5);
    EXPECT_EQ(blocks[0].block_kind, mRF_Type2BlockInfo(5));
    EXPECT_EQ(blocks[0].unit_col[17], 0x3Eu);
    EXPECT_EQ(blocks[0].keep_h[17], 31);
    EXPECT_EQ(blocks[0].bg_rom_size, 64u);
    EXPECT_EQ(blocks[0].sound_source[0].kind, 3);
    EXPECT_EQ(blocks[0].sound_source[0].x, 2 * 40 + 20.0f);
    EXPECT_EQ(blocks[0].fg_num, 5);
    EXPECT_EQ(grids[0][3], 0x0804);
    EXPECT_EQ(blocks[0].haniwa_step[2], 9);
    EXPECT_EQ(blocks[1].bg_num, 0) << "a missing layout leaves the block zeroed";
    EXPECT_EQ(blocks[1].fg_num, 0);
    EXPECT_EQ(blocks[2].bg_num, 0) << "a word past the table leaves the block zeroed";
    EXPECT_EQ(blocks[3].bg_num, 7);
    EXPECT_EQ(blocks[3].sound_source[0].x, 640.0f + 20.0f) << "block (1, 1)";
    EXPECT_EQ(blocks[3].sound_source[0].z, 640.0f + 20.0f);
    // A layout record outside its file's index is skipped, not written past it.
    fgs[1].fg_num = 900;
    mFM_SortFGData(fg_index, fgs.data(), 416, 2, 0);
    EXPECT_EQ(fg_index[5], &fgs[0]);
}

// The island villager's room (scene 48) takes the layout number its
// placement entry keeps, in the villager rooms' file (layouts 416-951): the
// last one is read as it is, one past the file's numbers is layout 0, which
// lies below the file's first and reads its first record.
TEST_F(FieldMake, TheIslandRoomsLayoutNumberIsBoundedByTheRoomsFile) {
    combi_table(300);
    std::vector<mFM_bg_data_c> bgs(294);
    for (s32 i = 0; i < 294; i++) bgs[(size_t)i].bg_num = (u16)i;
    mFM_bg_data_c* bg_index[294];
    mFM_SortBGData(bg_index, bgs.data(), 294);
    // The file's first and last records, 416 and 951.
    std::vector<mFM_fg_data_c> fgs(2);
    std::memset(fgs.data(), 0, fgs.size() * sizeof(mFM_fg_data_c));
    fgs[0].fg_num = pc_bswap16(416);
    fgs[0].items[9] = pc_bswap16(0x1416);
    fgs[1].fg_num = pc_bswap16(951);
    fgs[1].items[9] = pc_bswap16(0x1951);
    mFM_ByteSwapFGData(fgs.data(), 2);
    mFM_fg_data_c* fg_index[536];
    mFM_SortFGData(fg_index, fgs.data(), 536, 2, 416);
    Save_Set(scene_no, 48);
    struct Case {
        u16 layout;
        s32 fg_num;
        u16 item;
    } cases[] = {{951, 951, 0x1951}, {952, 0, 0x1416}, {0xFFFF, 0, 0x1416}, {416, 416, 0x1416}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        common_data.island_npc_list.room_layout = c.layout;
        Item_no grid[256] = {};
        mFM_block_info block{};
        block.fg_top = grid;
        const u16 words[1] = {5};
        mFM_BlockDataSet(0x4000, &block, words, bg_index, fg_index, 1, 1, 416, 536);
        EXPECT_EQ(block.bg_num, 5);
        EXPECT_EQ(block.fg_num, c.fg_num);
        EXPECT_EQ(grid[9], c.item);
        EXPECT_EQ(grid[131], 0x4080) << "the return door";
    }
    common_data.island_npc_list.room_layout = 0;
}

// The table and its count reach the field as the disc holds them and as the
// boot converts them: every 16- and 32-bit field keeps its value (bytes that
// differ, so either order mistake shows), and the count bounds the lookups.
TEST_F(FieldMake, CombinationTableFromTheDiscIsReadAsTheBootConvertedIt) {
    const u8 disc[3 * 6] = {0x00, 0x00, 0x00, 0x00, 0, 0,          // entry 0
                            0x01, 0x23, 0x01, 0x45, 0xFF, 0,       // ground 0x123, layout 0x145, type -1
                            0x00, 0x7A, 0x01, 0x9F, 0x42, 0};      // ground 122, layout 415, type 66
    pi_test::put_disc_object(data_combi_table, disc, sizeof disc);
    const u8 count[4] = {0x00, 0x00, 0x00, 0x03};
    pi_test::put_disc_object(data_combi_table_number, count, 4);
    EXPECT_EQ(mFM_CombiTableNumber(), 3);
    struct Case {
        u16 word;
        s32 bg, fg, type;
    } cases[] = {{0x0001, 0x123, 0x145, -1}, {0xC002, 122, 415, 66}, {0x4002, 122, 415, 66}};
    for (const Case& c : cases) {
        mFM_combi_c combi;
        ASSERT_TRUE(mFM_GetCombi(&combi, c.word)) << std::hex << c.word;
        EXPECT_EQ(combi.bg_num, c.bg) << std::hex << c.word;
        EXPECT_EQ(combi.fg_num, c.fg) << std::hex << c.word;
        EXPECT_EQ(combi.type, c.type) << std::hex << c.word;
    }
    mFM_combi_c combi;
    EXPECT_FALSE(mFM_GetCombi(&combi, 3)) << "one past the count";
    EXPECT_EQ(mFM_GetFgSearchBg(data_combi_table, 122), 415);

    const u8 big[4] = {0x00, 0x00, 0x01, 0x02};  // 258
    pi_test::put_disc_object(data_combi_table_number, big, 4);
    EXPECT_EQ(mFM_CombiTableNumber(), 258);
    const u8 huge[4] = {0x01, 0x00, 0x00, 0x00};
    pi_test::put_disc_object(data_combi_table_number, huge, 4);
    EXPECT_EQ(mFM_CombiTableNumber(), 369) << "no further than the table holds";
}

TEST_F(FieldMake, OverridesOfTheTitleDemoAndShops) {
    Save_Set(scene_no, 32);
    EXPECT_EQ(mFM_ChangeFGName(12, 0, 0), 203) << "border ring";
    EXPECT_EQ(mFM_ChangeFGName(12, 0, 7 * 7 + 3), 203);
    EXPECT_EQ(mFM_ChangeFGName(12, 0, 1 * 7 + 1), 221);
    EXPECT_EQ(mFM_ChangeFGName(12, 0, 6 * 7 + 5), 100);
    Save_Set(scene_no, 4);
    EXPECT_EQ(mFM_ChangeFGName(12, 0, 0), 12);
    EXPECT_EQ(mFM_ChangeBGName(40, 0), 40);
    // The island villager's room: the layout of the villager's own entry,
    // whatever the combination or the owner word names.
    const Npc_list kept = common_data.island_npc_list;
    common_data.island_npc_list.npc_id = 0xE001;
    common_data.island_npc_list.room_layout = 592;
    Save_Set(scene_no, 48);
    EXPECT_EQ(mFM_ChangeFGName(21, 0x4000, 0), 592);
    common_data.room_owner = 2;
    EXPECT_EQ(mFM_ChangeFGName(21, 0x4000, 0), 592);
    common_data.island_npc_list.room_layout = 808;
    EXPECT_EQ(mFM_ChangeFGName(21, 0x4000, 0), 808);
    common_data.island_npc_list = kept;
}

}  // namespace

s32 mFM_check_structure(Item_no n);
s32 mFM_check_player_clear_item(Item_no item, s32 check);
void mFM_clear_around_structure(s32 bx, s32 bz, s32 ux, s32 uz);
void mFM_SetFruit_title_demo(s32 scene);
u32* mFM_GetBkNum2Col(s32 bx, s32 bz);

namespace {

TEST_F(FieldMake, StartUnitEnclosedOnAllSidesLosesOneNeighbour) {
    Save_Set(scene_no, 4);
    mFM_field_info* f = mFM_MakeField(4, 16, 1);
    ASSERT_NE(f, nullptr);
    g_fdinfo = f;
    Item_no* g = f->block_info[0].fg_top;
    auto at = [&](s32 x, s32 z) -> Item_no& { return g[x + 16 * z]; };
    struct Case {
        Item_no left, right, up, down;
        s32 cleared;  // index of the neighbour cleared, -1 none
    } cases[] = {
        {0x0063, 0x0900, 0x0001, 0xA008, 2},   // a stump before a board before a snowman
        {0x0063, 0x0900, 0x5001, 0xA008, 1},   // a board before a snowman
        {0x0063, 0x0064, 0x5001, 0xA009, 3},   // a snowman
        {0x0063, 0x0064, 0x5001, 0x005E, -1},  // a special tree, which does not die, stays
        {0x0063, 0x0064, 0x5001, 0x0000, -1},  // not enclosed
    };
    for (const Case& c : cases) {
        at(4, 5) = c.left;
        at(6, 5) = c.right;
        at(5, 4) = c.up;
        at(5, 6) = c.down;
        mFM_clear_around_structure(0, 0, 5, 5);
        const Item_no was[4] = {c.left, c.right, c.up, c.down};
        const Item_no now[4] = {at(4, 5), at(6, 5), at(5, 4), at(5, 6)};
        for (s32 i = 0; i < 4; i++) EXPECT_EQ(now[i], i == c.cleared ? 0 : was[i]) << c.cleared << " " << i;
    }
    EXPECT_EQ(mFM_check_structure(0x0800), 0) << "a stage-0 sapling never blocks";
    EXPECT_EQ(mFM_check_structure(0xFFFF), 1);
    g_fdinfo = nullptr;
    mFM_FreeField(f);
}

// What the start unit's clearing takes for a plant (a stump or a smallest
// sapling; the larger saplings and grown or special trees), a board, a
// snowman, and what counts as a structure around it.
TEST_F(FieldMake, StartUnitClearingTellsItemKindsApart) {
    struct Case {
        Item_no item;
        s32 small_plant, board, snowman, large_plant, structure;
        const char* what;
    } cases[] = {
        {0x0001, 1, 0, 0, 0, 1, "first stump"},
        {0x0004, 1, 0, 0, 0, 1, "last stump of the first run"},
        {0x0070, 1, 0, 0, 0, 1, "stump"},
        {0x007E, 1, 0, 0, 0, 1, "last stump"},
        {0x0801, 1, 0, 0, 0, 1, "smallest sapling"},
        {0x0864, 1, 0, 0, 0, 1, "last smallest sapling"},
        {0x0802, 0, 0, 0, 1, 1, "middle sapling"},
        {0x0865, 0, 0, 0, 1, 1, "last middle sapling"},
        {0x0803, 0, 0, 0, 1, 1, "large sapling"},
        {0x0866, 0, 0, 0, 1, 1, "last large sapling"},
        {0x0804, 0, 0, 0, 1, 1, "grown tree"},
        {0x0868, 0, 0, 0, 1, 1, "last grown tree"},
        {0x005E, 0, 0, 0, 1, 1, "special tree"},
        {0x0069, 0, 0, 0, 1, 1, "special tree inside the fence run"},
        {0x0800, 0, 0, 0, 0, 0, "stage-0 sapling"},
        {0x085C, 0, 0, 0, 0, 0, "item between the tree runs"},
        {0x0900, 0, 1, 0, 0, 1, "first board"},
        {0x0920, 0, 1, 0, 0, 1, "last board"},
        {0x0921, 0, 0, 0, 0, 0, "past the boards"},
        {0xA008, 0, 0, 1, 0, 1, "first snowman"},
        {0xA010, 0, 0, 1, 0, 1, "last snowman"},
        {0xA011, 0, 0, 0, 0, 0, "past the snowmen"},
        {0x0005, 0, 0, 0, 0, 1, "first of the low structures"},
        {0x0010, 0, 0, 0, 0, 1, "last of the low structures"},
        {0x0011, 0, 0, 0, 0, 0, "past the low structures"},
        {0x0062, 0, 0, 0, 0, 0, "before the fences"},
        {0x0063, 0, 0, 0, 0, 1, "first fence"},
        {0x0067, 0, 0, 0, 0, 1, "last fence of the first run"},
        {0x0068, 0, 0, 0, 0, 0, "between the fence runs"},
        {0x006A, 0, 0, 0, 0, 1, "first of the second run"},
        {0x006F, 0, 0, 0, 0, 1, "last of the second run"},
        {0x0082, 0, 0, 0, 1, 1, "last special tree"},
        {0x0083, 0, 0, 0, 0, 1, "first of the third run"},
        {0x008C, 0, 0, 0, 0, 1, "last of the third run"},
        {0x008D, 0, 0, 0, 0, 0, "past the third run"},
        {0x4FFF, 0, 0, 0, 0, 0, "before the buildings"},
        {0x5000, 0, 0, 0, 0, 1, "first building"},
        {0x5FFF, 0, 0, 0, 0, 1, "last building"},
        {0x6000, 0, 0, 0, 0, 0, "past the buildings"},
        {0xFFFF, 0, 0, 0, 0, 1, "the reserved item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mFM_check_player_clear_item(c.item, 0) != 0, c.small_plant != 0);
        EXPECT_EQ(mFM_check_player_clear_item(c.item, 1) != 0, c.board != 0);
        EXPECT_EQ(mFM_check_player_clear_item(c.item, 2) != 0, c.snowman != 0);
        EXPECT_EQ(mFM_check_player_clear_item(c.item, 3) != 0, c.large_plant != 0);
        EXPECT_EQ(mFM_check_structure(c.item) != 0, c.structure != 0);
    }
    EXPECT_EQ(mFM_check_player_clear_item(0x0001, -1), 0);
    EXPECT_EQ(mFM_check_player_clear_item(0x0001, 4), 0);
}

TEST_F(FieldMake, TitleDemoFruitAndCollisionLookUps) {
    Save_Set(scene_no, 32);
    mFM_field_info* f = mFM_MakeField(32, 16, 1);
    ASSERT_NE(f, nullptr);
    g_fdinfo = f;
    f->block_info[5 + 5 * 7].bg_num = 0;  // a block the check accepts
    mFM_SetFruit_title_demo(32);
    EXPECT_EQ(f->block_info[5 + 5 * 7].fg_top[14 + 16 * 8], 0x80C);
    g_fdinfo = nullptr;
    mFM_FreeField(f);
    combi_table(10);
    Save_Get(combi_table)[1 + 3 * 7] = 4;
    data_bgd[7].bg_num = 4;
    EXPECT_EQ(mFM_GetBkNum2Col(1, 3), data_bgd[7].unit_col);
    EXPECT_EQ(mFM_GetBkNum2Col(0, 3), nullptr);
    EXPECT_EQ(mFM_GetBkNum2Col(6, 1), nullptr);
    Save_Get(combi_table)[1 + 3 * 7] = 10;  // past the table
    EXPECT_EQ(mFM_GetBkNum2Col(1, 3), nullptr);
    data_bgd[7].bg_num = 0;
}

}  // namespace
