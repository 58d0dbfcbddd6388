// Villager houses on the town item layer, the placement list, actor links,
// the villagers' furniture and the living maximum.
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_added.h"
#include "villagers/m_npc.h"
#include "villagers/m_post_office.h"
#include "field/m_field_make.h"
#include "frame/data_objects.h"
#include "records_fixture.h"
#include "field_builder.h"
#include "field/m_field_actor_bg.h"
#include "field/m_field_info.h"
#include "player_records/m_home_info_types.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

// Block numbers count from 1 and a town row holds 5 blocks, so block (2, 3) is index 2 * 5 + 1 =
// 11. The result points at that block's 256 units, read as uz * 16 + ux. There is no range check:
// bx 6 would give the first block of the next row.
u16* block_items(s32 bx, s32 bz) { return Save_Get(fg)[(bz - 1) * 5 + (bx - 1)]; }

// Every test starts with an empty item layer, no buried marks, an empty police box and no counted
// house places, so a test lays down each marker, item or house it relies on.
class NpcHouses : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
        std::memset(Save_Get(deposit), 0, sizeof(Save_Get(deposit)));
        std::memset(Save_Get(police_box), 0, sizeof(Save_Get(police_box)));
        // The count has to start at zero: mNpc_InitNpcData stores the number of places it finds on
        // the first start, and a later start keeps the stored number.
        Save_Set(house_place_num, 0);
    }
    // A villager without a house in slot i.
    static Animal_info& homeless(s32 i, u16 npc_id) {
        Animal_info& a = villager(i, npc_id, "Homer ");
        // 0xFF in the home fields is what marks a villager as homeless. They are overwritten here
        // because villager() hands out a home by default, as the housed villager in slot 1 of the
        // shuffle test shows.
        a.home_block_x = a.home_block_z = a.home_ut_x = a.home_ut_z = 0xFF;
        return a;
    }
    // Draws that leave the shuffle of the house places in list order.
    static std::vector<f32> identity_shuffle() { return std::vector<f32>(60, 0.0f); }
};

TEST_F(NpcHouses, AHouseTakesNineUnitsAndNeverTouchesTheBlockEdge) {
    // The house covers its centre and one unit on each side, so both centre coordinates must lie
    // in 1 to 14. A centre at 0 would need unit -1 and one at 15 would need unit 16, and such a
    // call must write nothing at all, not a clipped house.
    struct Case {
        s32 ux, uz;
        bool built;
    } cases[] = {{1, 1, true}, {14, 14, true}, {7, 9, true}, {0, 5, false}, {15, 5, false},
                 {5, 0, false}, {5, 15, false}};
    for (const Case& c : cases) {
        u16 items[256];
        // The filler 0x0001 is none of the values a house writes, so every written unit shows up
        // in the count of changes.
        std::fill(std::begin(items), std::end(items), 0x0001);
        mNpc_BuildHouse(items, nullptr, 0x5042, c.ux, c.uz);
        s32 changed = 0;
        for (s32 u = 0; u < 256; u++) changed += items[u] != 0x0001;
        if (!c.built) {
            EXPECT_EQ(changed, 0) << c.ux << "," << c.uz;
            continue;
        }
        EXPECT_EQ(changed, 9) << c.ux << "," << c.uz;
        for (s32 dz = -1; dz <= 1; dz++) {
            for (s32 dx = -1; dx <= 1; dx++) {
                // The centre holds the house item, the unit one column left and one row down holds
                // 0xA012, and the other seven hold 0xFFFF. For centre (7, 9) the 0xA012 lands on
                // unit (6, 10), index 10 * 16 + 6 = 166.
                const u16 want = dx == 0 && dz == 0 ? 0x5042 : (dx == -1 && dz == 1 ? 0xA012 : 0xFFFF);
                EXPECT_EQ(items[(c.uz + dz) * 16 + c.ux + dx], want) << c.ux << "," << c.uz << " " << dx << "," << dz;
            }
        }
    }
}

TEST_F(NpcHouses, WhatLayUnderAHouseGoesToThePoliceBoxAndItsBuriedMarksGo) {
    u16* items = block_items(2, 3);
    // Unit (4, 6) is the ring corner that receives 0xA012 for a house centred on (5, 5), so the
    // shirt has to be taken away before the ring is written or it would be lost.
    items[6 * 16 + 4] = 0x2400;  // a shirt on the ring
    items[5 * 16 + 5] = 0x5812;  // the place marker under the centre
    items[3 * 16 + 3] = 0x2401;  // outside the house: stays
    // The buried marks use the same block index as the items, with one 16-bit word for each row of
    // units and one bit for each column.
    u16* bits = Save_Get(deposit)[(3 - 1) * 5 + (2 - 1)];
    bits[4] = 0xFFFF;
    // This call counts blocks from 0, unlike block_items: (1, 2) here is block (2, 3) there. The
    // units 5, 5 are the house centre. The item written is the villager id plus 0x7000 cut to 16
    // bits, so 0xE007 becomes 0x5007.
    mNpc_BuildHouseBeforeFieldct(0xE007, 1, 2, 5, 5);
    EXPECT_EQ(items[5 * 16 + 5], 0x5007);
    EXPECT_EQ(items[6 * 16 + 4], 0xA012);
    EXPECT_EQ(items[3 * 16 + 3], 0x2401);
    EXPECT_EQ(Save_Get(police_box)[0], 0x2400);
    EXPECT_EQ(Save_Get(police_box)[1], 0) << "the marker is no lost item";
    EXPECT_EQ(bits[4], 0xFFFF & ~(7 << 4)) << "row 4 loses units 4-6";
    // Blocks outside the town write nothing.
    mNpc_BuildHouseBeforeFieldct(0xE007, 5, 0, 5, 5);
    mNpc_BuildHouseBeforeFieldct(0xE007, 0, 6, 5, 5);
    // All 5 * 6 blocks are searched because a column of 5 in row 0 would otherwise work out as
    // index 5, the first block of the next row. The one house allowed is the first one, at index
    // 11.
    for (s32 b = 0; b < 30; b++)
        for (s32 u = 0; u < 256; u++)
            if (Save_Get(fg)[b][u] == 0x5007) { EXPECT_EQ(b, (3 - 1) * 5 + (2 - 1)); }
}

// Places are collected block by block along each row, then handed to the homeless villagers in
// slot order. With the shuffle held still, slots 0, 2 and 3 take the three places in that order
// and slot 5 goes without.
TEST_F(NpcHouses, HomelessVillagersTakeShuffledPlacesWhileTheyLast) {
    // Places in scan order: block (1,1) unit (4,0) on the edge row, block
    // (3,2) unit (6,6), block (2,5) unit (9,9).
    block_items(1, 1)[0 * 16 + 4] = 0x5810;
    block_items(3, 2)[6 * 16 + 6] = 0x5824;
    block_items(2, 5)[9 * 16 + 9] = 0x5815;
    block_items(2, 5)[9 * 16 + 10] = 0x5825;  // no marker
    homeless(0, 0xE001);
    villager(1, 0xE002, "Housed");
    homeless(2, 0xE003);
    homeless(3, 0xE004);
    homeless(5, 0xE005);
    {
        scripted_rand::Script draws(identity_shuffle());
        mNpc_InitNpcData();
    }
    // The marker on the edge row counts as a place too, although no house can stand there.
    EXPECT_EQ(Save_Get(house_place_num), 3);
    const struct {
        s32 slot;
        // The expected uz is the marker's row plus one, so the marker at (6, 6) gives home unit
        // (6, 7). Code that wants the house itself must subtract that one again.
        u8 bx, bz, ux, uz;
    } homes[] = {{0, 1, 1, 4, 1}, {2, 3, 2, 6, 7}, {3, 2, 5, 9, 10}};
    for (const auto& h : homes) {
        const Animal_info& a = Save_Get(animals)[h.slot];
        EXPECT_EQ(a.home_block_x, h.bx) << h.slot;
        EXPECT_EQ(a.home_block_z, h.bz) << h.slot;
        EXPECT_EQ(a.home_ut_x, h.ux) << h.slot;
        EXPECT_EQ(a.home_ut_z, h.uz) << h.slot << ": the row in front of the house";
    }
    // Slot 0 still gets this place in its record; only the building is refused, because a centre
    // on row 0 has no room for its ring.
    EXPECT_EQ(block_items(1, 1)[0 * 16 + 4], 0x5810) << "a marker on the edge row gets no house";
    EXPECT_EQ(block_items(3, 2)[6 * 16 + 6], static_cast<u16>(0xE003 + 0x7000));
    EXPECT_EQ(block_items(2, 5)[9 * 16 + 9], static_cast<u16>(0xE004 + 0x7000));
    EXPECT_EQ(Save_Get(animals)[5].home_block_x, 0xFF) << "no place is left for slot 5";
    EXPECT_EQ(Save_Get(animals)[1].home_block_x, 2) << "a housed villager keeps its house";

    // A later start keeps the first count of places (the edge marker is
    // cleared so that the new place is the only one).
    block_items(1, 1)[0 * 16 + 4] = 0;
    // The earlier houses replaced their markers, so those places are not found again. This marker
    // is then the only place, and slot 5 is the only villager still without a home.
    block_items(4, 4)[8 * 16 + 8] = 0x5811;
    {
        scripted_rand::Script draws(identity_shuffle());
        mNpc_InitNpcData();
    }
    EXPECT_EQ(Save_Get(house_place_num), 3);
    EXPECT_EQ(Save_Get(animals)[5].home_block_x, 4);
    EXPECT_EQ(block_items(4, 4)[8 * 16 + 8], static_cast<u16>(0xE005 + 0x7000));
}

TEST_F(NpcHouses, TearingDownLeavesAMarkerAndAnEmptyRing) {
    mNpc_BuildHouseBeforeFieldct(0xE009, 2, 1, 7, 7);
    // The home names the row in front of the house, so row 8 here means a centre on row 7. The
    // block is counted from 1 again, which makes (3, 2) the block built above with (2, 1).
    mNpc_house_place home = {0, 3, 2, 7, 8};
    mNpc_DestroyHouse(&home);
    const u16* items = block_items(3, 2);
    // Any marker from 0x5810 to 0x5824 will do; what matters is that the next scan for house
    // places can find this spot again.
    EXPECT_GE(items[7 * 16 + 7], 0x5810);
    EXPECT_LE(items[7 * 16 + 7], 0x5824);
    for (s32 dz = -1; dz <= 1; dz++)
        for (s32 dx = -1; dx <= 1; dx++)
            if (dx || dz) { EXPECT_EQ(items[(7 + dz) * 16 + 7 + dx], 0) << dx << "," << dz; }
    // Homes outside the ranges are left alone.
    mNpc_BuildHouseBeforeFieldct(0xE009, 2, 1, 7, 7);
    // Each entry breaks one limit: block column 1 to 5, block row 1 to 6, unit column 1 to 14, and
    // unit row 2 to 15. The unit rows sit one higher because the centre is a row above: 1 would
    // mean centre 0 and 16 would mean centre 15.
    const mNpc_house_place bad[] = {{0, 0, 2, 7, 8}, {0, 6, 2, 7, 8}, {0, 3, 0, 7, 8}, {0, 3, 7, 7, 8},
                                    {0, 3, 2, 0, 8}, {0, 3, 2, 15, 8}, {0, 3, 2, 7, 1}, {0, 3, 2, 7, 16}};
    for (const mNpc_house_place& h : bad) {
        mNpc_DestroyHouse(&h);
        EXPECT_EQ(items[7 * 16 + 7], static_cast<u16>(0xE009 + 0x7000));
    }
}

TEST_F(NpcHouses, TheListTakesHomesAndLooksFromTheRecords) {
    const mNpc_house_look look = {2, 3, 4, 5, 430, 431};
    // The look table has 8 bytes for each villager and is indexed by the low part of the id, so
    // 0xE021 reads from byte 0x21 * 8 = 264.
    std::memcpy(npc_house_list + 0x21 * 8, &look, sizeof look);
    villager(4, 0xE021, "Looker", 3, 2).home_ut_x = 5;
    Save_Get(animals)[4].home_ut_z = 9;
    homeless(6, 0xE022);
    Npc_list list[16];
    mNpc_InitNpcList(list, 16);
    for (const Npc_list& e : list) {
        EXPECT_EQ(e.npc_id, 0);
        EXPECT_EQ(e.unused, 0xFFFF);
        EXPECT_EQ(e.room_layout, 203);
        EXPECT_EQ(e.wall, 0xFF);
    }
    mNpc_SetNpcList(list, Save_Get(animals), ANIMAL_NUM_MAX, 0);
    const Npc_list& e = list[4];
    EXPECT_EQ(e.npc_id, 0xE021);
    // A block is 16 units of 40, or 640, and the block number is used without subtracting one.
    // Here x is 1920 + 200 = 2120 and z is 1280 + 360 = 1640.
    EXPECT_FLOAT_EQ(e.home_pos[0], 640.0f * 3 + 5 * 40.0f);
    EXPECT_FLOAT_EQ(e.home_pos[2], 640.0f * 2 + 9 * 40.0f);
    EXPECT_FLOAT_EQ(e.pos[2], e.home_pos[2]);
    EXPECT_EQ(e.exist, 1);
    EXPECT_EQ(e.house_type, 2);
    EXPECT_EQ(e.house_color, 3);
    EXPECT_EQ(e.wall, 4);
    EXPECT_EQ(e.floor, 5);
    EXPECT_EQ(e.room_layout, 430);
    EXPECT_EQ(e.room_layout2, 431);
    // mNpc_GetRoomLayoutNo searches the shared list, not the local one filled above, so the entry
    // has to be copied there first. Its second argument picks between the two layouts, and an id
    // with no entry gives -1.
    common_data.npc_list[4] = e;
    EXPECT_EQ(mNpc_GetRoomLayoutNo(0xE021, 0), 430);
    EXPECT_EQ(mNpc_GetRoomLayoutNo(0xE021, 1), 431);
    EXPECT_EQ(mNpc_GetRoomLayoutNo(0xE022, 0), -1);
    EXPECT_EQ(list[6].npc_id, 0) << "without a house no entry";
    EXPECT_EQ(list[6].room_layout, 203);
    // The look table is a global that this fixture's own set-up does not clear, so the row written
    // above would carry over into later tests.
    std::memset(npc_house_list, 0, sizeof npc_house_list);
}

TEST_F(NpcHouses, TheLivingMaximumStaysBetweenFiveAndFifteen) {
    const struct {
        u8 from, up, down;
    } cases[] = {{14, 15, 13}, {15, 15, 14}, {6, 7, 5}, {5, 6, 5}};
    // One step up or down stops at the limit instead of passing it, so 15 stays 15 and 5 stays 5.
    // The unary plus in the messages prints the byte as a number, not as a character.
    for (const auto& c : cases) {
        u8 v = c.from;
        mNpc_AddNowNpcMax(&v);
        EXPECT_EQ(v, c.up) << +c.from;
        v = c.from;
        mNpc_SubNowNpcMax(&v);
        EXPECT_EQ(v, c.down) << +c.from;
    }
}

TEST_F(NpcHouses, AnActorIsLinkedToItsRecordAndEntry) {
    villager(3, 0xE030, "Linked");
    Npc_actor npc{};
    npc.actor.part = ACTOR_PART_NPC;
    npc.actor.id = 0x1234;
    // An index of 0 or more names the slot directly. With -1, as in the calls below, the record is
    // looked up through the actor's name.
    mNpc_SetNpcinfo(&npc.actor, 3);
    EXPECT_EQ(npc.animal_info, &Save_Get(animals)[3]);
    EXPECT_EQ(npc.animal_info2, &Save_Get(animals)[3]);
    EXPECT_EQ(npc.npc_list, &common_data.npc_list[3]);
    // An event NPC takes the slot of the villager it shows.
    common_data.event_npc[0] = {0xD005, 0xE030, 0xE030, 0, 0, 1};
    // Its id is its name; the actor's id is its profile row.
    Npc_actor ev{};
    ev.actor.part = ACTOR_PART_NPC;
    ev.actor.id = 102;
    ev.actor.fg_name = 0xD005;
    // The lookup goes from name 0xD005 to the event entry, from there to villager 0xE030, and then
    // to slot 3, where that villager lives.
    mNpc_SetNpcinfo(&ev.actor, -1);
    EXPECT_EQ(ev.npc_list, &common_data.npc_list[3]);
    EXPECT_EQ(ev.animal_info, &Save_Get(animals)[3]);
    // A masked registration lends its own record, and no list entry.
    common_data.mask_npc[0].npc_id = 0xD076;
    common_data.mask_npc[0].animal_id = 0xE030;
    common_data.mask_npc[0].exist = 1;
    Npc_actor masked{};
    masked.actor.part = ACTOR_PART_NPC;
    masked.actor.id = 103;
    masked.actor.fg_name = 0xD076;
    // Villager 0xE030 lives in slot 3, yet the link must go to the copy inside the registration
    // and not to the town's record.
    mNpc_SetNpcinfo(&masked.actor, -1);
    EXPECT_EQ(masked.animal_info, &common_data.mask_npc[0].animal);
    EXPECT_EQ(masked.npc_list, nullptr);
    common_data.mask_npc[0] = {};
    // No slot and no masked registration: nothing.
    Npc_actor none{};
    none.actor.part = ACTOR_PART_NPC;
    none.actor.fg_name = 0xD006;
    // The pointer is set beforehand so that the null expected below proves a failed lookup clears
    // an old link.
    none.animal_info = &Save_Get(animals)[0];
    mNpc_SetNpcinfo(&none.actor, -1);
    EXPECT_EQ(none.animal_info, nullptr);
    EXPECT_EQ(none.npc_list, nullptr);
    // Other parts are left alone.
    Npc_actor other{};
    other.actor.part = 1;
    mNpc_SetNpcinfo(&other.actor, 3);
    EXPECT_EQ(other.animal_info, nullptr);
}

// The island villager leaving (removed or saved): its unit goes into its
// own entry of the move-actor list of the block it was made in, found by
// its villager id; when its place names no unit, its home unit.
TEST_F(NpcHouses, TheIslandVillagerKeepsItsUnitInItsListEntry) {
    constexpr u16 kIslander = 0xE001;
    constexpr s16 kProfile = 259;  // the island villager's actor kind
    Home_info& home = Save_Get(homes)[0];
    home.island.animal.id.npc_id = kIslander;
    home.island.animal.home_ut_x = 8;
    home.island.animal.home_ut_z = 10;
    common_data.island_home = &home;
    // A position becomes a unit by dividing by 40: 3 * 40 + 20 = 140 gives 3. The point at 3000
    // lies in block 4, outside the 2 by 2 field, so the home unit (8, 10) set above is used
    // instead.
    struct {
        const char* name;
        xyz_t at;
        u8 ux, uz;
        s32 entry;  // its place in the list
    } cases[] = {
        {"on a free unit", {3 * 40 + 20, 0, 4 * 40 + 20}, 3, 4, 2},
        {"off the field", {3000, 0, 3000}, 8, 10, 2},
        {"first in its list, as the island's one villager", {6 * 40 + 20, 0, 7 * 40 + 20}, 6, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        terrain_test::FieldBuilder field(2, 2);
        mFI_move_actor* list = field.block_info(0, 0).move_actor;
        list[c.entry] = {static_cast<s16>(kIslander), 1, 1, 0xF1, -1};
        // This entry carries the actor's profile number, so a search by actor kind would move it.
        // It has to stay at (1, 1).
        list[5] = {kProfile, 1, 1, 0, -1};  // another kind's entry under the kind's own number
        mNpc_InitNpcList(&common_data.island_npc_list, 1);
        common_data.island_npc_list.pos[0] = c.at.x;
        common_data.island_npc_list.pos[2] = c.at.z;
        Npc_actor npc{};
        npc.actor.part = ACTOR_PART_NPC;
        npc.actor.id = kProfile;
        npc.actor.fg_name = kIslander;
        npc.actor.block_x = 0;
        npc.actor.block_z = 0;
        npc.actor.move_list_idx = static_cast<s16>(c.entry);
        npc.actor.world.position = c.at;
        npc.npc_list = &common_data.island_npc_list;
        mNpc_RenewalSetNpc(&npc.actor);
        EXPECT_EQ(list[c.entry].ut_x, c.ux);
        EXPECT_EQ(list[c.entry].ut_z, c.uz);
        EXPECT_EQ(list[5].ut_x, 1) << "the other entry is left alone";
        EXPECT_EQ(list[5].ut_z, 1);
        // Only the villager's own bit is set for the block: entry 2 gives 4 and entry 0 gives 1.
        EXPECT_EQ(mFI_GetMoveActorBitData(0, 0), 1u << c.entry);
    }
    // The shared pointer refers to a home record borrowed for this test, so it is dropped before
    // another test runs.
    common_data.island_home = nullptr;
}

TEST_F(NpcHouses, AVillagerChoosesAmongTheQualifyingPiecesOfItsRoom) {
    static mFM_fg_data_c room;
    std::memset(&room, 0, sizeof room);
    mFM_fg_data_c* table[mNpc_ROOM_LAYOUT_NUM] = {};
    // The table is indexed by layout number minus the base passed in the call, so layout 420 with
    // base 416 reads entry 4.
    table[4] = &room;
    Npc_list e{};
    e.room_layout = 420;
    EXPECT_EQ(mNpc_DecideNpcFurniture(table, &e, 416), 0) << "an empty room";
    room.items[0 * 16 + 0] = 0x1000;   // column 0: outside the scan
    room.items[2 * 16 + 3] = 0x15B0;   // excluded
    room.items[2 * 16 + 5] = 0x1004;   // qualifies
    room.items[9 * 16 + 10] = 0x3108;  // qualifies
    room.items[10 * 16 + 4] = 0x1008;  // row 10: outside the scan
    room.items[4 * 16 + 4] = 0x2400;   // no furniture
    {
        // Two pieces qualify, taken in row order, and the draw is scaled by their count: 0.4 * 2 =
        // 0.8 picks the first and 0.6 * 2 = 1.2 picks the second.
        scripted_rand::Script d({0.4f});
        EXPECT_EQ(mNpc_DecideNpcFurniture(table, &e, 416), 0x1004);
    }
    {
        scripted_rand::Script d({0.6f});
        EXPECT_EQ(mNpc_DecideNpcFurniture(table, &e, 416), 0x3108);
    }
    // 952 - 416 = 536 is beyond the last entry, so the index must be checked before the table is
    // read. The answer is 0, the same as for an empty room.
    e.room_layout = 952;
    EXPECT_EQ(mNpc_DecideNpcFurniture(table, &e, 416), 0) << "a layout past the table";
    // The items sit on the edges of the excluded ranges: 0x15AF passes and 0x15B0 does not, while
    // 0x1BA8, 0x1E34 and 0x1F90 are each the first to pass again.
    const struct {
        u16 item;
        s32 ok;
    } ranges[] = {{0x15AF, 1}, {0x15B0, 0}, {0x1BA7, 0}, {0x1BA8, 1}, {0x1BC8, 0}, {0x1DC7, 0},
                  {0x1DE8, 0}, {0x1E33, 0}, {0x1E34, 1}, {0x1F2C, 0}, {0x1F8F, 0}, {0x1F90, 1}};
    for (const auto& r : ranges) EXPECT_EQ(mNpc_CheckSelectFurniture(r.item), r.ok) << std::hex << r.item;
}

TEST_F(NpcHouses, TheSceneStartReadsTheRealRecords) {
    Private_info& p = resident(0, "Anna  ", 0xF001);
    Animal_info& a = villager(2, 0xE044, "Reader");
    a.cloth = 0x2411;
    EXPECT_EQ(mNpc_record_count(), 15);
    EXPECT_EQ(static_cast<u16>(mNpc_record_id(2)), 0xE044);
    EXPECT_EQ(mNpc_record_cloth(2), 0x2411);
    EXPECT_EQ(mNpc_record_knows_town_player(2), 0);
    // The player is put in the fourth memory, so the check has to look past the first one to find
    // a match.
    a.memory[3].player = p.personal_id;
    EXPECT_EQ(mNpc_record_knows_town_player(2), 1);
    // Indexes just outside the 15 records, on either side, must give 0 and not read a neighbouring
    // record.
    EXPECT_EQ(mNpc_record_id(15), 0);
    EXPECT_EQ(mNpc_record_id(-1), 0);
}

}  // namespace

namespace {

TEST_F(NpcHouses, PasswordLetterSlotsAreClearedByCount) {
    Animal_info& a = villager(0, 0xE001, "Letter");
    std::memset(a.hp_mail, 0xAB, sizeof a.hp_mail);
    // This neighbouring field is kept as a guard: clearing all four slots of 28 bytes must not
    // change it.
    const u8 after = a.race;
    mMpswd_ClearHPMail(a.hp_mail, 2);
    // With a count of 2, slots 0 and 1 become zero to their last byte, while slots 2 and 3 keep
    // the 0xAB fill.
    for (s32 s = 0; s < 4; s++)
        for (s32 b = 0; b < 28; b++) EXPECT_EQ(a.hp_mail[s][b], s < 2 ? 0 : 0xAB) << s << " " << b;
    mMpswd_ClearHPMail(a.hp_mail, 4);
    for (s32 s = 0; s < 4; s++) EXPECT_EQ(a.hp_mail[s][27], 0);
    EXPECT_EQ(a.race, after) << "nothing past the slots";
}

}  // namespace
