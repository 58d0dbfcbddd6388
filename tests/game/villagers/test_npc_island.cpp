// The island villager's cottage: templates, slots, the pieces players give
// and take, the visible room, the cottage built on a later day, and one
// visit with its received pieces, present and departure.
#include "records_fixture.h"

#include "actor/event_ctrl/ac_boat_demo.h"
#include "actor/furniture/ac_my_room.h"
#include "actor/quest/ac_quest_manager.h"
#include "field/m_field_make.h"
#include "frame/data_objects.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_island.h"
#include "villagers/m_npc_schedule.h"

#include <algorithm>
#include <cstring>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// The tests overwrite these tables and copy the old contents back afterwards, because the data
// outlives a single test. The length 257 is repeated in kept_grow_ and must match it, since the
// copies go by sizeof kept_grow_.
extern s8 npc_grow_list[257];
extern u16 mSP_ftr_list_island[10], mSP_ftr_list_island_ruvex[3];

namespace {

constexpr u16 kIsland = 0xE005;  // villager number 5 lives on islands
constexpr u16 kFirstLayout = 592;

// The code holds the index times four with the direction in the low two bits: ftr(200, 3) is
// 0x1000 + 800 + 3 = 0x1323. A dir outside 0 to 3 would run into a neighbouring index.
constexpr u16 ftr(s32 index, s32 dir = 0) { return static_cast<u16>(0x1000 + index * 4 + dir); }
// Best furniture of the template, normal pieces by footprint.
constexpr s32 B1 = 200, B2 = 201, BEYOND = 230;
// N0a, N0b and N0c get shape 4 and compete for the two one-unit placeholders, groups 0 and 1. N1
// has shape 3 and fits group 2; N2 has shape 5 and fits group 3.
constexpr s32 N0a = 300, N0b = 301, N0c = 302, N1 = 303, N2 = 304;

class IslandVillager : public RecordsTest {
protected:
    // Saves the shared tables before changing them, then builds one villager with a sixteen-slot
    // template, links the island to house 0 and makes it the chosen island. Tests that need no
    // host undo the last two steps themselves.
    void SetUp() override {
        RecordsTest::SetUp();
        std::memcpy(kept_grow_, npc_grow_list, sizeof kept_grow_);
        std::memcpy(kept_house_, npc_house_list, sizeof kept_house_);
        std::memset(npc_grow_list, 0, sizeof kept_grow_);
        // With the rest of the list zeroed, the 2 marks number 5 alone as an island villager,
        // which lets 0xE006 serve as the counterexample.
        npc_grow_list[5] = 2;
        // House entries are eight bytes per villager; bytes 2 and 3 come back as the wall and
        // floor numbers.
        npc_house_list[5 * 8 + 2] = 7;
        npc_house_list[5 * 8 + 3] = 9;
        for (s32 i : {B1, B2, N0a, N0b, N0c}) shape(i, 4);
        for (s32 i = 0; i < 12; i++) shape(210 + i, 4);
        shape(BEYOND, 4);
        shape(N1, 3);
        shape(N2, 5);

        std::memset(&room_, 0, sizeof room_);
        u16* c = room_.items;
        // Slots are counted in cell order over furniture and placeholders, skipping empty cells:
        // cells 0 to 5 become slots 0 to 5 and cells 20 to 29 become slots 6 to 15. So ftr(215) in
        // cell 25 is slot 11.
        c[0] = ftr(B1, 1);
        // Placeholder codes count up from 0xFEA8 by group times four plus direction: 0xFEB1 is 9
        // above it, hence group 2, direction 1. A normal piece given for that group is turned to
        // this direction.
        c[1] = 0xFEAA;  // group 0, direction 2
        c[2] = 0xFEAC;  // group 1, direction 0
        c[3] = ftr(B2, 3);
        c[4] = 0xFEB1;  // group 2, direction 1
        c[5] = 0xFEB7;  // group 3, direction 3
        for (s32 i = 0; i < 10; i++) c[20 + i] = ftr(210 + i);  // slots 6-15
        c[40] = ftr(BEYOND);                                     // a 17th piece: no slot
        c[41] = 0xFEA8;                                          // nor this
        mNpc_ClearIslandNpcRoomData();
        mFM_fg_data_c* rooms[1] = {&room_};
        mNpc_IslandNpcRoomDataSet(rooms, kFirstLayout);

        me = &resident(0, "Alice ", 0xF001);
        you = &resident(1, "Bruno ", 0xF002);
        common_data.now_private = me;
        home = &Save_Get(homes)[0];
        // The index of the house the island belongs to. House 0 naming itself is what makes it the
        // host when no island is chosen; -1 breaks the link.
        home->island.host_house = 0;
        islander = &home->island.animal;
        mNpc_ClearIslandAnimalInfo(islander);
        islander->id = anm(kIsland, "Isla  ");
        // The cottage's centre lies one row above this unit, at x 6, z 7, which is cell 6 + 16 * 7
        // = 118 of the acre.
        islander->home_ut_x = 6;
        islander->home_ut_z = 8;
        common_data.island_home = home;
        mNpc_ClearIslandPresentFtrInfo();
    }
    void TearDown() override {
        // Dropped before the base class tears down, so the global does not keep pointing at this
        // test's house.
        common_data.island_home = nullptr;
        for (s32 i : {B1, B2, N0a, N0b, N0c, N1, N2, BEYOND}) shape(i, 0);
        for (s32 i = 0; i < 12; i++) shape(210 + i, 0);
        std::memcpy(npc_grow_list, kept_grow_, sizeof kept_grow_);
        std::memcpy(npc_house_list, kept_house_, sizeof kept_house_);
        mNpc_ClearIslandNpcRoomData();
        RecordsTest::TearDown();
    }
    // Replaces the whole profile row, so nothing but the shape is set in it, then refreshes that
    // index. The write has to come first for the refresh to see the new shape.
    static void shape(s32 index, u8 s) {
        aMR_profile_rows[index] = {};
        aMR_profile_rows[index].shape = s;
        aMR_RefreshProfiles(index);
    }
    // Negative when the villager has no record of the player.
    s32 memory_of(const Private_info* p) const {
        return mNpc_GetAnimalMemoryIdx(&p->personal_id, islander->memory, ANIMAL_MEMORY_NUM);
    }
    // Gives 0 both for a player without a record and for one whose record holds no slots. Use
    // memory_of where that difference matters.
    u16 bits_of(const Private_info* p) const {
        const s32 m = memory_of(p);
        return m < 0 ? 0 : mNpc_GetIslandMemorySlotBits(&islander->memory[m]);
    }

    s8 kept_grow_[257];
    u8 kept_house_[sizeof npc_house_list];
    mFM_fg_data_c room_;
    Private_info* me = nullptr;
    Private_info* you = nullptr;
    Home_info* home = nullptr;
    Animal_info* islander = nullptr;
};

}  // namespace

TEST_F(IslandVillager, TemplatesAndIslandVillagers) {
    ASSERT_NE(mNpc_GetIslandRoomP(kIsland), nullptr);
    // Cell 3 still has direction 3, so the template keeps its pieces as they were laid out.
    EXPECT_EQ(mNpc_GetIslandRoomP(kIsland)[3], ftr(B2, 3));
    EXPECT_EQ(mNpc_GetIslandRoomInfoP(kIsland)->best_fg_id, 594);
    EXPECT_EQ(mNpc_GetIslandRoomP(0xE006), nullptr);
    EXPECT_EQ(mNpc_GetIslandRoomP(0), nullptr);
    s32 wall = 0, floor = 0;
    mNpc_GetIslandWallFloorIdx(&wall, &floor, kIsland);
    EXPECT_EQ(wall, 7);
    EXPECT_EQ(floor, 9);
    // A villager that is not an island one still gets an answer, wall 8 and floor 32, so callers
    // need not test for a template first.
    mNpc_GetIslandWallFloorIdx(&wall, &floor, 0xE006);
    EXPECT_EQ(wall, 8);
    EXPECT_EQ(floor, 32);
    struct Case {
        u16 id;
        s32 island;
    } cases[] = {{kIsland, 1}, {0xE006, 0}, {0xD005, 0}, {0xE0EC, 0}, {0xE0EB, 0}};
    // 0xD005 shares the low byte 05 with the island villager, so the upper part of the id has to
    // count as well. The other three ids lead to zeroed entries of npc_grow_list.
    for (const Case& c : cases) EXPECT_EQ(mNpc_CheckIslandAnimalTableNo(c.id), c.island) << std::hex << c.id;
    EXPECT_EQ(mNpc_CheckIslandAnimalID(&islander->id), 1);
    EXPECT_EQ(mNpc_CheckIslandAnimalID(nullptr), 0);
    EXPECT_EQ(mNpc_CheckIslandAnimal(nullptr), 0);
}

TEST_F(IslandVillager, EachPieceHasItsSlot) {
    struct Case {
        u16 item;
        s32 slot;
    } cases[] = {
        {ftr(B1, 0), 0}, {ftr(B1, 3), 0}, {ftr(B2, 1), 3}, {ftr(N0a, 1), 1}, {ftr(N1), 4},
        {ftr(N2, 2), 5}, {ftr(212), 8},   {ftr(BEYOND), -1}, {0x2100, -1},
    };
    // The direction plays no part in the lookup: B1 stands with direction 1 in the template, yet
    // directions 0 and 3 both find slot 0. A normal piece is matched by shape to its placeholder,
    // so N2 finds slot 5. ftr(212) is two after ftr(210) in slot 6, hence slot 8.
    for (const Case& c : cases) EXPECT_EQ(mNpc_GetIslandFtrIdx(c.item), c.slot) << std::hex << c.item;
    // No island chosen: the house whose island names itself is the host.
    common_data.island_home = nullptr;
    EXPECT_EQ(mNpc_GetIslandFtrIdx(ftr(B1)), 0);
    // With neither a chosen island nor a linked house there is no host, so even a piece of the
    // template finds no slot.
    home->island.host_house = -1;
    EXPECT_EQ(mNpc_GetIslandFtrIdx(ftr(B1)), -1);
}

TEST_F(IslandVillager, GivingPiecesFillsSlotsOnce) {
    EXPECT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B1, 2)), 1);
    // A player the villager never met gets a memory record.
    EXPECT_LT(memory_of(you), 0);
    // The slot is already held by the other player, whatever the direction. The refused gift still
    // creates the giver's memory record, as the next check shows.
    EXPECT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(B1, 0)), 0) << "the same best furniture twice";
    EXPECT_GE(memory_of(you), 0);
    EXPECT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(N0a, 0)), 1);
    EXPECT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(N0b, 3)), 1);
    // N0a took group 0 in slot 1 and N0b group 1 in slot 2, so the third piece of that shape has
    // nowhere to go.
    EXPECT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(N0c, 0)), 0) << "two one-unit pieces at most";
    EXPECT_EQ(mNpc_SetIslandFtr(&me->personal_id, 0x2100), 0);
    EXPECT_EQ(mNpc_SetIslandFtr(nullptr, ftr(B2)), 0);
    EXPECT_EQ(bits_of(me), 1u << 0);
    // Slots are recorded with the player who gave the piece: bit n stands for slot n, and together
    // the records cover the three pieces in the room.
    EXPECT_EQ(bits_of(you), (1u << 1) | (1u << 2));
    EXPECT_EQ(mNpc_GetIslandNormalFtrItem(islander, 0), ftr(N0a, 2)) << "turned to the placeholder's direction";
    // Given with direction 3 but stored with 0, since the placeholder of group 1, 0xFEAC, has
    // direction 0.
    EXPECT_EQ(mNpc_GetIslandNormalFtrItem(islander, 1), ftr(N0b, 0));
    EXPECT_EQ(mNpc_GetIslandRoomFtrNum(), 3);
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrIdx(0), memory_of(me));
    // This call takes a slot number and returns the index of the memory that holds it, or -1 for
    // an empty slot such as 3 and for 16, one past the last slot.
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrIdx(2), memory_of(you));
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrIdx(3), -1);
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrIdx(16), -1);
    // The memory's other bytes of the town name stay zero on the island.
    EXPECT_EQ(islander->memory[memory_of(you)].talk_land_name[0], 0);
}

TEST_F(IslandVillager, TheVisibleRoomShowsPresentSlotsOnly) {
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B1)), 1);
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(N0a)), 1);
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(215)), 1);
    u16 cells[256];
    // Works on a copy, because the call rewrites the cells in place and room_ has to stay as the
    // template was set up.
    std::memcpy(cells, room_.items, sizeof cells);
    mNpc_ChangeIslandRoom(cells);
    // B1 was given with direction 0 but is shown with 1: for best furniture the template's own
    // cell is kept.
    EXPECT_EQ(cells[0], ftr(B1, 1));
    EXPECT_EQ(cells[1], ftr(N0a, 2));
    EXPECT_EQ(cells[2], 0xFFFF);
    EXPECT_EQ(cells[3], 0xFFFF);
    EXPECT_EQ(cells[5], 0xFFFF);
    // Cell 24 holds ftr(214), slot 10, which nobody gave. Empty slots become 0xFFFF, for best
    // furniture and placeholders alike, while floor cells such as 10 stay 0.
    EXPECT_EQ(cells[24], 0xFFFF);
    EXPECT_EQ(cells[25], ftr(215));
    EXPECT_EQ(cells[40], ftr(BEYOND)) << "cells after the 16th slot stay";
    EXPECT_EQ(cells[41], 0xFEA8);
    EXPECT_EQ(cells[10], 0);
}

// Making the island villager's room (scene 48): with no piece given the
// room is the plain layout; once pieces are given it is the villager's
// template as the players furnished it. The return door's two units are set
// either way.
TEST_F(IslandVillager, TheRoomIsMadeFromTheVillagersRecordOncePiecesAreGiven) {
    mFM_fg_data_c plain{};
    // A different value in each cell shows which layout a grid cell came from, and from which
    // position.
    for (s32 u = 0; u < 256; u++) plain.items[u] = static_cast<u16>(0x2000 + u);
    plain.haniwa_step[2] = 7;
    const s32 kept_scene = Save_Get(scene_no);
    Save_Set(scene_no, 48);
    struct Case {
        const char* name;
        s32 pieces;
    } cases[] = {{"nothing given", 0}, {"three pieces", 3}};
    // The case without pieces must come first, since the gifts stay in the villager's record for
    // what follows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.pieces > 0) {
            ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B1)), 1);
            ASSERT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(N0a)), 1);
            ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(215)), 1);
        }
        ASSERT_EQ(mNpc_GetIslandRoomFtrNum(), c.pieces);
        Item_no grid[256];
        std::memset(grid, 0, sizeof grid);
        mFM_block_info block{};
        block.fg_top = grid;
        mFM_SetFG(&block, &plain, 743);
        EXPECT_EQ(block.fg_num, 743);
        // The block number and haniwa_step come from the plain layout's call in both cases; just
        // the cells are swapped for the template.
        EXPECT_EQ(block.haniwa_step[2], 7);
        // Units 131 and 132 are columns 3 and 4 of row 8 (8 * 16 + 3 and + 4).
        EXPECT_EQ(grid[131], 0x4080);
        EXPECT_EQ(grid[132], 0x4080);
        if (c.pieces == 0) {
            EXPECT_EQ(grid[0], 0x2000);
            EXPECT_EQ(grid[25], 0x2000 + 25);
            EXPECT_EQ(grid[255], 0x2000 + 255);
        } else {
            EXPECT_EQ(grid[0], ftr(B1, 1)) << "the template's best piece, as it stands there";
            EXPECT_EQ(grid[1], ftr(N0a, 2)) << "the given normal piece in its placeholder";
            EXPECT_EQ(grid[2], 0xFFFF) << "a slot nobody filled";
            EXPECT_EQ(grid[3], 0xFFFF);
            EXPECT_EQ(grid[25], ftr(215));
            EXPECT_EQ(grid[40], ftr(BEYOND));
            EXPECT_EQ(grid[10], 0) << "the template's empty floor, not the layout's";
            EXPECT_EQ(grid[255], 0);
        }
    }
    // A villager without a template keeps the plain layout.
    mNpc_ClearIslandNpcRoomData();
    // The three gifts are still in the villager's memories here. Without a template they have no
    // slots to stand in, so the plain layout is used.
    Item_no grid[256] = {};
    mFM_block_info block{};
    block.fg_top = grid;
    mFM_SetFG(&block, &plain, 743);
    EXPECT_EQ(grid[0], 0x2000);
    EXPECT_EQ(grid[131], 0x4080);
    Save_Set(scene_no, kept_scene);
}

// Who the island's host is, the field and the villagers answer alike: with
// no boat trip chosen, the house whose island names itself is the host for
// the room's make as for the count of its pieces, so a room with pieces is
// the villager's furnished template, never the plain layout.
TEST_F(IslandVillager, TheRoomAndItsPiecesNameOneHost) {
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B1)), 1);
    ASSERT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(N0a)), 1);
    // Forces the lookup to fall back on the house whose host_house names itself.
    common_data.island_home = nullptr;
    ASSERT_EQ(island_host(), home);
    EXPECT_EQ(mNpc_GetIslandRoomFtrNum(), 2);
    mFM_fg_data_c plain{};
    for (s32 u = 0; u < 256; u++) plain.items[u] = static_cast<u16>(0x2000 + u);
    const s32 kept_scene = Save_Get(scene_no);
    Save_Set(scene_no, 48);
    Item_no grid[256] = {};
    mFM_block_info block{};
    block.fg_top = grid;
    mFM_SetFG(&block, &plain, 743);
    EXPECT_EQ(grid[0], ftr(B1, 1));
    EXPECT_EQ(grid[1], ftr(N0a, 2));
    // No house names its island: no host, no pieces, the plain layout.
    home->island.host_house = -1;
    EXPECT_EQ(island_host(), nullptr);
    // Both gifts are still stored in the villager's memories, but without a host the count does
    // not reach them.
    EXPECT_EQ(mNpc_GetIslandRoomFtrNum(), 0);
    mFM_SetFG(&block, &plain, 743);
    EXPECT_EQ(grid[0], 0x2000);
    Save_Set(scene_no, kept_scene);
}

TEST_F(IslandVillager, TakingPiecesOut) {
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B1)), 1);
    ASSERT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(N1, 2)), 1);
    // Given with direction 2 and taken with 0: the erase matches the piece, not its direction. It
    // clears the stored item of group 2 and the giver's slot bit together.
    EXPECT_EQ(mNpc_EraseIslandFtr(ftr(N1, 0)), 1);
    EXPECT_EQ(mNpc_GetIslandNormalFtrItem(islander, 2), 0);
    EXPECT_EQ(bits_of(you), 0);
    EXPECT_EQ(mNpc_EraseIslandFtr(ftr(B1, 2)), 1);
    EXPECT_EQ(mNpc_EraseIslandFtr(ftr(B1, 2)), 0);
    EXPECT_EQ(mNpc_GetIslandRoomFtrNum(), 0);
    // Normal furniture whose placeholder slot is not in the room stays.
    mNpc_SetIslandNormalFtrItem(islander, 3, ftr(N2, 3));
    EXPECT_EQ(mNpc_EraseIslandFtr(ftr(N2)), 0);
    EXPECT_EQ(mNpc_GetIslandNormalFtrItem(islander, 3), ftr(N2, 3));
}

TEST_F(IslandVillager, TheCottageIsBuiltOnAnyDayButThePromisedOne) {
    const lbRTC_time& now = common_data.time.now_time;
    struct Case {
        lbRTC_ymd promised;
        bool built;
    } cases[] = {
        {{now.year, now.month, now.day}, false},
        {{now.year, now.month, static_cast<u8>(now.day - 1)}, true},
        {{static_cast<u16>(now.year - 1), now.month, now.day}, true},
        {{0xFFFF, 0xFF, 0xFF}, false},
        {{now.year, now.month, 0x80}, false},
        {{now.year, now.month, 0}, false},
    };
    // The rule is a comparison for a different day, not a wait for a date to pass. A date that is
    // not a real one, such as day 0, day 0x80 or all 0xFF, means no cottage is due.
    for (const Case& c : cases) {
        // Emptied for each case, or a cottage built by the one before would still be found.
        std::memset(home->island.fg[0], 0, sizeof home->island.fg[0]);
        home->island.npc_day = c.promised;
        mNpc_BuildIslandAnimalHome();
        const u16 centre = home->island.fg[0][6 + 16 * 7];
        EXPECT_EQ(centre, c.built ? 0x5851 : 0) << int(c.promised.day);
        // Building uses up the date, so the next call finds none and does not build again.
        if (c.built) { EXPECT_EQ(home->island.npc_day.day, 0xFF); }
    }
    // No villager, or an island not linked to its house: nothing.
    home->island.npc_day = {2000, 1, 1};
    home->island.host_house = -1;
    std::memset(home->island.fg[0], 0, sizeof home->island.fg[0]);
    mNpc_BuildIslandAnimalHome();
    EXPECT_EQ(home->island.fg[0][6 + 16 * 7], 0);
}

TEST_F(IslandVillager, ErasingTheVillagerLeavesAStructureMark) {
    std::memset(home->island.fg[0], 0, sizeof home->island.fg[0]);
    // The centre plus one unit around it is what the erase may touch. The 0xFFFF at x 7, z 8 is a
    // diagonal neighbour and gets cleared; the items at x 8 and z 9 lie two units away and must
    // survive.
    home->island.fg[0][6 + 16 * 7] = 0x5851;
    home->island.fg[0][7 + 16 * 8] = 0xFFFF;
    home->island.fg[0][8 + 16 * 7] = 0x2100;  // beside the ring
    home->island.fg[0][6 + 16 * 9] = 0x2100;
    // House numbers run from 0 to 3, so 4 is refused before anything changes.
    EXPECT_EQ(mNpc_EraseIslandAnimal(4), 0);
    EXPECT_EQ(mNpc_EraseIslandAnimal(0), 1);
    // The cottage item is replaced by a mark rather than by an empty cell.
    EXPECT_EQ(home->island.fg[0][6 + 16 * 7], 0x5871);
    EXPECT_EQ(home->island.fg[0][7 + 16 * 8], 0);
    EXPECT_EQ(home->island.fg[0][8 + 16 * 7], 0x2100);
    EXPECT_EQ(home->island.fg[0][6 + 16 * 9], 0x2100);
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&islander->id));
}

// ---- a visit

TEST_F(IslandVillager, AVisitTakesOnePiecePerFreeSlotAndCommitsForTheBoarder) {
    // Starts the visit from the saved record, which is empty here, so all slots count as free.
    mNpc_SetIslandRoomFtr(islander);
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrItemNo_keep(ftr(N0a)), 1);
    mNpc_SetIslandGetFtr(ftr(N0a, 3));
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrItemNo_keep(ftr(N0a, 1)), 0) << "the same piece again";
    mNpc_SetIslandGetFtr(ftr(N0b));
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrItemNo_keep(ftr(N0c)), 0) << "both one-unit groups are taken";
    // The set call does its own check: N0c is not stored, and B2 below lands in received[2]
    // directly after N0b.
    mNpc_SetIslandGetFtr(ftr(N0c));
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrItemNo_keep(ftr(B2)), 1);
    mNpc_SetIslandGetFtr(ftr(B2, 2));
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrItemNo_keep(ftr(B2)), 0);
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrItemNo_keep(ftr(BEYOND)), 0);
    EXPECT_EQ(mNpc_CheckIslandNpcRoomFtrItemNo_keep(0x2100), 0);
    const mNpc_island_ftr_work* w = mNpc_GetIslandFtrWork();
    // Normal pieces are turned to their placeholder already when received, from 3 to 2 here, while
    // B2 keeps the direction it was handed over with.
    EXPECT_EQ(w->received[0], ftr(N0a, 2));
    EXPECT_EQ(w->received[1], ftr(N0b, 0));
    EXPECT_EQ(w->received[2], ftr(B2, 2));
    EXPECT_EQ(w->received[3], 0);
    EXPECT_EQ(mNpc_GetIslandRoomFtrNum(), 0) << "nothing saved before departure";
    // Whoever gave them, the player who boards gets them.
    common_data.now_private = you;
    // Moves the received pieces into the record of now_private and empties the list, so the player
    // has to be switched before this call.
    mNpc_SetIslandGetFtrtoRoom();
    EXPECT_EQ(bits_of(you), (1u << 1) | (1u << 2) | (1u << 3));
    EXPECT_EQ(bits_of(me), 0);
    EXPECT_EQ(mNpc_GetIslandFtrWork()->slot_bits, (1u << 1) | (1u << 2) | (1u << 3));
    EXPECT_EQ(mNpc_GetIslandFtrWork()->received[0], 0);
}

TEST_F(IslandVillager, ThePresentNeedsTwoPiecesAndGoesBackToItsGiver) {
    ASSERT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(B2)), 1);
    mNpc_SetIslandPresentFtr();
    EXPECT_EQ(mNpc_CheckIslandPresentFtrIs(), 0) << "one piece: no present";
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(N1, 1)), 1);
    {
        // Two slots are filled, 3 and 4. A draw of 0.0 picks the first, B2, and 0.5 further down
        // picks the second, N1.
        scripted_rand::Script s({0.0f});
        mNpc_SetIslandPresentFtr();
    }
    ASSERT_EQ(mNpc_CheckIslandPresentFtrIs(), 1);
    EXPECT_EQ(mNpc_GetIslandPresentFtr(), ftr(B2, 0));
    EXPECT_TRUE(mPr_CheckCmpPersonalID(mNpc_GetIslandPresentFtrPersonalID(), &you->personal_id));
    EXPECT_EQ(bits_of(you), 0) << "taken out of the room";
    mNpc_SetIslandRoomFtr(islander);
    // Unscripted, so any clear best piece may come up. B2 has left the room but is still waiting
    // as the present, and must not be offered.
    EXPECT_EQ(mNpc_GetRandomBestFtr() != ftr(B2), true);
    // Unclaimed, it returns to its giver at departure.
    common_data.now_private = me;
    // The present goes to the player stored with it, not to now_private, unlike the pieces
    // received during the visit.
    mNpc_SetIslandGetFtrtoRoom();
    EXPECT_EQ(bits_of(you), 1u << 3);
    EXPECT_EQ(mNpc_CheckIslandPresentFtrIs(), 0);
    // The second filled slot is the normal piece, given as stored.
    {
        scripted_rand::Script s({0.5f});
        mNpc_SetIslandPresentFtr();
    }
    EXPECT_EQ(mNpc_GetIslandPresentFtr(), ftr(N1, 1));
    EXPECT_EQ(mNpc_GetIslandNormalFtrItem(islander, 2), 0);
}

TEST_F(IslandVillager, TradePicks) {
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B1)), 1);
    ASSERT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(B2)), 1);
    ASSERT_EQ(mNpc_SetIslandFtr(&you->personal_id, ftr(N2, 2)), 1);
    mNpc_SetIslandRoomFtr(islander);
    u16 item = 0xAAAA;
    // Looks for best furniture held by somebody else; the last argument is a piece to leave out, 0
    // for none. When nothing remains it returns null and sets the item to 0, and the left-out
    // piece matches in any direction.
    Animal_memory* holder = mNpc_GetOtherBestFtr(&me->personal_id, &item, 0);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(item, ftr(B2));
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&holder->player, &you->personal_id));
    EXPECT_EQ(mNpc_GetOtherBestFtr(&me->personal_id, &item, ftr(B2, 1)), nullptr);
    EXPECT_EQ(item, 0);
    EXPECT_EQ(mNpc_GetPlayerBestFtr(&me->personal_id, 0), ftr(B1));
    EXPECT_EQ(mNpc_GetPlayerBestFtr(&me->personal_id, ftr(B1)), 0);
    {
        scripted_rand::Script s({0.99f});
        // This player holds slots 3 and 5, and 0.99 picks the second. N2 is stored with direction
        // 3 but returned with 0, so the result names the piece and not how it stands.
        EXPECT_EQ(mNpc_GetPlayerFtr(&you->personal_id), ftr(N2, 0));
    }
    {
        scripted_rand::Script s({0.0f});
        // Slots 0 and 3 are filled and the placeholders are no best furniture, so the first
        // candidate is slot 6, ftr(210).
        EXPECT_EQ(mNpc_GetRandomBestFtr(), ftr(210)) << "the first clear best piece";
    }
    Private_info stranger = {};
    stranger.personal_id = pid("Zed   ", "Else  ", 0xF009, 0x3001);
    EXPECT_EQ(mNpc_GetPlayerFtr(&stranger.personal_id), 0);
}

TEST_F(IslandVillager, ItemListsAndTalkStates) {
    u16 list[3];
    mNpc_ClearIslandItemList(list, 3);
    EXPECT_EQ(mNpc_GetFreeIslandItemListIdx(list, 3), 0);
    for (u16 i = 1; i <= 3; i++) EXPECT_EQ(mNpc_SetIslandItemList(list, 3, i), 1);
    EXPECT_EQ(mNpc_SetIslandItemList(list, 3, 9), 0);
    EXPECT_EQ(mNpc_GetFreeIslandItemListIdx(list, 3), -1);
    mNpc_SetIslandGetLetter(1);
    mNpc_SetIslandCheckFtrMsg(2);
    EXPECT_EQ(mNpc_GetIslandGetLetter(), 1);
    EXPECT_EQ(mNpc_GetIslandCheckFtrMsg(), 2);
}

// The boat's two ends of a visit, as its demo runs them at the piers: the
// present set aside from two given pieces, the island's furniture, the room
// record, the schedule and the talk states; and the way back.
TEST_F(IslandVillager, TheBoatSetsTheVisitUpOnArrivalAndLetsItGoOnTheWayBack) {
    // The island's furniture lists (the usual one and the one in 5 of 100).
    u16 kept_island[10], kept_rare[3];
    std::memcpy(kept_island, mSP_ftr_list_island, sizeof kept_island);
    std::memcpy(kept_rare, mSP_ftr_list_island_ruvex, sizeof kept_rare);
    // One piece in each list makes the result tell which list was drawn from: N0a for the usual
    // one, N0b for the rare one.
    std::memset(mSP_ftr_list_island, 0, sizeof kept_island);
    std::memset(mSP_ftr_list_island_ruvex, 0, sizeof kept_rare);
    mSP_ftr_list_island[0] = ftr(N0a);
    mSP_ftr_list_island_ruvex[0] = ftr(N0b);
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B1)), 1);
    ASSERT_EQ(mNpc_SetIslandFtr(&me->personal_id, ftr(B2)), 1);
    // Set beforehand, so that the zeros checked after arrival show a reset and not just the
    // starting state.
    mNpc_SetIslandGetLetter(1);
    mNpc_SetIslandCheckFtrMsg(1);
    // Her pockets: a piece of slot 6 the villager can still take, room for more.
    std::memset(me->pockets, 0, sizeof me->pockets);
    std::memset(me->pocket_cond, 0, sizeof me->pocket_cond);
    me->pockets[0] = ftr(214);
    s32 slot = -1;
    EXPECT_EQ(aQMgr_check_trade_4(nullptr, me, &slot), 0) << "no present before the boat arrives";
    EXPECT_EQ(aQMgr_check_trade_9(nullptr, me, &slot), 0) << "no island furniture before the boat arrives";

    {
        // The 0.0 picks the first filled slot, B1, as the present. The 0.5 lies well outside 5 in
        // 100, so the island's furniture comes from the usual list.
        scripted_rand::Script draws({0.0f, 0.5f, 0.0f, 0.0f, 0.0f});
        aBTD_arrive_island();
    }
    ASSERT_EQ(mNpc_CheckIslandPresentFtrIs(), 1);
    EXPECT_EQ(mNpc_GetIslandPresentFtr(), ftr(B1));
    EXPECT_TRUE(mPr_CheckCmpPersonalID(mNpc_GetIslandPresentFtrPersonalID(), &me->personal_id));
    EXPECT_EQ(bits_of(me), 1u << 3) << "the present is out of the room";
    EXPECT_EQ(mNpc_GetIslandFtrWork()->slot_bits, 1u << 3);
    EXPECT_EQ(mNpc_GetIslandFurniture(), ftr(N0a));
    EXPECT_EQ(mNpc_GetIslandGetLetter(), 0);
    EXPECT_EQ(mNpc_GetIslandCheckFtrMsg(), 0);
    EXPECT_EQ(common_data.npc_schedule[mNPS_ISLAND_RECORD].villager, islander);
    // The villager may now hand her the present she gave it, and trade for
    // the island's furniture.
    EXPECT_EQ(aQMgr_check_trade_4(nullptr, me, &slot), 1);
    // Pocket 0 is occupied, so the first free one is 1.
    EXPECT_EQ(slot, 1);
    EXPECT_EQ(aQMgr_check_trade_3(nullptr, me, &slot), 0) << "she gave it herself";
    EXPECT_EQ(aQMgr_check_trade_9(nullptr, me, &slot), 1);

    mNpc_SetIslandGetLetter(1);
    // Runs before the trip back, which clears the visit. The present is put in its giver's record
    // here, and bit 0 joins bit 3 again.
    mNpc_SetIslandGetFtrtoRoom();  // boarding home: the present goes back to her
    aBTD_trip_back();
    EXPECT_EQ(mNpc_CheckIslandPresentFtrIs(), 0);
    EXPECT_EQ(mNpc_GetIslandGetLetter(), 0);
    EXPECT_EQ(common_data.npc_schedule[mNPS_ISLAND_RECORD].villager, nullptr);
    EXPECT_EQ(bits_of(me), (1u << 0) | (1u << 3));

    std::memcpy(mSP_ftr_list_island, kept_island, sizeof kept_island);
    std::memcpy(mSP_ftr_list_island_ruvex, kept_rare, sizeof kept_rare);
}
