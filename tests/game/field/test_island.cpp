// The island record: set-up, assignment, the villager's day type and the
// player-action counters on the island and on the mainland.
#include "frame/m_common_data.h"
#include "field/m_field_info.h"
#include "field/m_field_make.h"
#include "field/m_island.h"

#include <gtest/gtest.h>

#include <cstring>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {

class Island : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
        for (s32 h = 0; h < 4; h++) Save_Get(homes)[h].island.host_house = -1;
        player = &Save_Get(private_info)[1];
        player->personal_id = id(0xF001);
        common_data.now_private = player;
        mISL_ClearNowPlayerAction_land();
    }
    void TearDown() override {
        mISL_ClearNowPlayerAction_land();
        common_data.island_home = nullptr;
        std::memset(&common_data.island_npc_list, 0, sizeof(common_data.island_npc_list));
        std::memset(mFI_town_block_kind, 0, sizeof(mFI_town_block_kind));
        common_data.now_private = nullptr;
        std::memset(common_data.save.image, 0, COMMON_DATA_SAVE_IMAGE_SIZE);
    }
    static Personal_id id(u16 player_id) {
        Personal_id p;
        std::memcpy(p.player_name, "ANNE  ", 6);
        std::memcpy(p.land_name, "ELMTON", 6);
        p.player_id = player_id;
        p.land_id = 0x3012;
        return p;
    }
    // House 2 hosts its island; its villager remembers the player in memory 3.
    Animal_memory& host_island_remembering_player() {
        Home_info& home = Save_Get(homes)[2];
        home.island.host_house = 2;
        home.island.animal.memory[3].player = player->personal_id;
        return home.island.animal.memory[3];
    }
    Private_info* player = nullptr;
};

TEST_F(Island, InitClearsAndCopiesTheTown) {
    std::memcpy(Save_Get(land_name), "ELMTON", 6);
    Save_Get(land_id) = 0x3055;
    Save_Get(ground_tex_set) = 2;
    mISL_island& island = Save_Get(homes)[0].island;
    std::memset(&island, 0x5A, sizeof(island));
    mISL_init(&island);
    EXPECT_EQ(island.host_house, -1);
    EXPECT_EQ(island.bg_variant[0], 0xFF);
    EXPECT_EQ(island.bg_variant[1], 0xFF);
    EXPECT_EQ(island.spare[0], 0xFF);
    EXPECT_EQ(island.spare[1], 0xFF);
    EXPECT_EQ(island.ground_tex_set, 2);
    EXPECT_EQ(std::memcmp(island.land, Save_Get(land_name), 10), 0);
    EXPECT_EQ(island.fg[1][255], 0);
    EXPECT_EQ(island.npc_day.year, 0);
}

TEST_F(Island, AssignedOnlyToTheOwnersHouse) {
    Save_Get(house_arrange) = 3 << 2;  // player 1 lives in house 3
    Save_Get(homes)[3].personal_id = player->personal_id;
    mISL_SetHouseIdx(1);
    EXPECT_EQ(Save_Get(homes)[3].island.host_house, 3);
    Save_Get(homes)[3].island.host_house = -1;
    Save_Get(homes)[3].personal_id = id(0xF002);
    mISL_SetHouseIdx(1);
    mISL_SetHouseIdx(4);
    for (s32 h = 0; h < 4; h++) EXPECT_EQ(Save_Get(homes)[h].island.host_house, -1);
}

TEST_F(Island, VillagerDayType) {
    common_data.time.now_time = {0, 0, 12, 9, 3, 6, 2026};
    struct Case {
        lbRTC_ymd day;
        s32 type;
    } cases[] = {{{2026, 6, 9}, 1}, {{0xFFFF, 255, 255}, 2}, {{0x8000, 128, 128}, 3}, {{2026, 6, 8}, 0}};
    mISL_island& island = Save_Get(homes)[0].island;
    for (const Case& c : cases) {
        island.npc_day = c.day;
        EXPECT_EQ(mISL_GetNpcDayType(&island), c.type) << c.day.year << "-" << int(c.day.month);
    }
    EXPECT_EQ(mISL_GetNpcDayType(nullptr), 0);
}

// Counters: a bit is set only when its count reaches its maximum, and held
// there; unsetting starts the count again. Island bit 0 needs 10, land bit 0
// needs 7 and land bit 24 needs 10.
TEST_F(Island, ActionBitsCountUpToTheirMaximum) {
    struct Case {
        s32 scene;
        u32 mask;
        s32 needed;
    } cases[] = {{47, 1u << 0, 10}, {47, 1u << 8, 5}, {7, 1u << 0, 7}, {7, 1u << 24, 10}, {7, 1u << 3, 6}};
    Animal_memory& memory = host_island_remembering_player();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scene " << c.scene << " mask " << std::hex << c.mask);
        Save_Get(scene_no) = c.scene;
        for (s32 i = 1; i < c.needed; i++) mISL_SetNowPlayerAction(c.mask);
        EXPECT_EQ(mISL_CheckNowPlayerAction(c.mask), 0);
        mISL_SetNowPlayerAction(c.mask);
        EXPECT_EQ(mISL_CheckNowPlayerAction(c.mask), 1);
        mISL_SetNowPlayerAction(c.mask);
        mISL_UnsetNowPlayerAction(c.mask);
        EXPECT_EQ(mISL_CheckNowPlayerAction(c.mask), 0);
        mISL_SetNowPlayerAction(c.mask);
        EXPECT_EQ(mISL_CheckNowPlayerAction(c.mask), c.needed == 1);
    }
    Save_Get(scene_no) = 47;
    mISL_SetNowPlayerAction(1u << 2);
    EXPECT_EQ(memory.action_talk, 1u << 2) << "the island word is the villager's memory of the player";
    mISL_ClearNowPlayerAction_island();
    EXPECT_EQ(memory.action_talk, 0u);
}

TEST_F(Island, IslandActionsNeedAHostAndAMemory) {
    Save_Get(scene_no) = 47;
    mISL_SetNowPlayerAction(1u << 2);
    EXPECT_EQ(mISL_CheckNowPlayerAction(1u << 2), 0) << "no island host";
    Animal_memory& memory = host_island_remembering_player();
    memory.player = id(0xF003);
    mISL_SetNowPlayerAction(1u << 2);
    EXPECT_EQ(mISL_CheckNowPlayerAction(1u << 2), 0) << "the villager does not remember the player";
    EXPECT_EQ(memory.action_talk, 0u);
}

// Crossing into another block on the mainland wipes the counted actions and
// sets only the destiny bit.
TEST_F(Island, BlockCrossingKeepsOnlyTheDestiny) {
    Save_Get(scene_no) = 7;
    for (s32 i = 0; i < 7; i++) mISL_SetNowPlayerAction(1u << 0 | 1u << 2);
    EXPECT_EQ(mISL_GetNowPlayerActionNum_land(), 2);
    player->destiny_kind = 4;
    mISL_MoveNowPlayerAction();
    EXPECT_EQ(mISL_GetNowPlayerActionNum_land(), 1);
    EXPECT_EQ(mISL_CheckNowPlayerAction(1u << 26), 1);
    EXPECT_EQ(mISL_CheckNowPlayerAction(1u << 2), 0);
    for (s32 i = 0; i < 6; i++) mISL_SetNowPlayerAction(1u << 0);
    EXPECT_EQ(mISL_CheckNowPlayerAction(1u << 0), 0) << "the count started again";
    player->destiny_kind = 1;
    mISL_MoveNowPlayerAction();
    EXPECT_EQ(mISL_GetNowPlayerActionNum_land(), 0);
}

}  // namespace

// The island the boatman's talk chose for the trip is the host the field, the
// island villager and the player's actions all read, over the house that
// merely holds an island; without a trip the holding house is the host.
TEST_F(Island, TheTripsIslandIsTheHost) {
    Animal_memory& memory = host_island_remembering_player();  // house 2 holds its island
    EXPECT_EQ(island_host(), &Save_Get(homes)[2]);
    Home_info& chosen = Save_Get(homes)[1];
    chosen.island.animal.memory[0].player = player->personal_id;
    common_data.island_home = &chosen;
    EXPECT_EQ(island_host(), &chosen);
    Save_Get(scene_no) = 47;
    mISL_SetNowPlayerAction(1u << 2);
    EXPECT_EQ(chosen.island.animal.memory[0].action_talk, 1u << 2) << "counted by the trip's island villager";
    EXPECT_EQ(memory.action_talk, 0u);
    common_data.island_home = nullptr;
    EXPECT_EQ(island_host(), &Save_Get(homes)[2]);
}

// The trip lays the island into the town's island row and, with it, the
// island villager's placement entry (its home on the island), so that the
// villagers' manager can place it; a villager that does not appear for this
// player leaves the entry empty.
TEST_F(Island, TheTripLaysOutTheIslandVillagersEntry) {
    mFI_town_block_kind[8 * mFI_TOWN_BLOCKS_X + 4] = 0x80200000u;
    mFI_town_block_kind[8 * mFI_TOWN_BLOCKS_X + 5] = 0x200000u;
    Home_info& home = Save_Get(homes)[0];
    home.personal_id = player->personal_id;
    home.island.host_house = 0;
    Animal_info& villager = home.island.animal;
    villager.id.npc_id = 0xE001;
    villager.id.land_id = 0x3012;
    villager.home_block_x = 4;
    villager.home_block_z = 8;
    villager.home_ut_x = 8;
    villager.home_ut_z = 10;
    home.island.npc_day = {0xFFFF, 0xFF, 0xFF};  // wanders: it appears for everyone
    common_data.island_home = &home;
    mISL_ChangeBG();
    const Npc_list& entry = common_data.island_npc_list;
    EXPECT_EQ(entry.npc_id, 0xE001);
    EXPECT_EQ(entry.exist, 1);
    // Its home unit's place, as the town villagers' entries take theirs.
    EXPECT_EQ(entry.home_pos[0], 640.0f * 4 + 40 * 8);
    EXPECT_EQ(entry.home_pos[2], 640.0f * 8 + 40 * 10);
    // Lying on the beach on a day of its own, it appears to the owner only.
    common_data.island_home = &Save_Get(homes)[3];
    Save_Get(homes)[3].island = home.island;
    mISL_ChangeBG();
    EXPECT_EQ(common_data.island_npc_list.npc_id, 0xE001) << "another's island, the villager wandering";
    Save_Get(homes)[3].island.npc_day = {2026, 11, 2};
    mISL_ChangeBG();
    EXPECT_EQ(common_data.island_npc_list.npc_id, 0) << "another's island, the villager on its beach day";
}
