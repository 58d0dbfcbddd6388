// Villagers travelling with a player: packed at the home station, taken in
// by the visited town's image, dropped again from the running copy after the
// station save, and recorded or taken back in the home town's image.
#include "records_fixture.h"

#include "villagers/m_npc_default.h"
#include "villagers/m_npc_travel.h"
#include "villagers/m_npc_house.h"

#include <cstring>
#include <memory>
#include "player_records/m_private_types.h"

// The villager a full town sends away: the tests name it (record 0) so each
// case knows whose house place comes free; -1 asks the real choice.
namespace {
s32 l_goodbye_pick = -1;
}  // namespace
// The linker's --wrap option sends calls of the mangled name to the __wrap_ function, and the
// __real_ name reaches the wrapped one. Both names spell out the mangling, so they must follow any
// change to the function's name or parameters.
extern "C" s32 __real__Z23mNpc_GetGoodbyAnimalIdxi(s32 exclude);
extern "C" s32 __wrap__Z23mNpc_GetGoodbyAnimalIdxi(s32 exclude) {
    return l_goodbye_pick >= 0 ? l_goodbye_pick : __real__Z23mNpc_GetGoodbyAnimalIdxi(exclude);
}

namespace {

// The travelling work record: the villager and its added-villager data.
struct Work {
    Animal_info animal;
    u8 data[mNpc_ADDED_DATA_SIZE];
};
static_assert(offsetof(Work, data) == sizeof(Animal_info), "the data follows the record");

// Byte offset of the added-villager area in the save: a 4-byte word of used bits, then data slots
// of mNpc_ADDED_DATA_SIZE bytes, so slot 2 starts at kAdded + 4 + 2 * mNpc_ADDED_DATA_SIZE. Bit n
// of the word stands for slot n.
constexpr u32 kAdded = 148624;

u8* added_area() { return reinterpret_cast<u8*>(&common_data.save.save) + kAdded; }
void set_used(u32 bits) { std::memcpy(added_area(), &bits, 4); }
u32 used() {
    u32 u;
    std::memcpy(&u, added_area(), 4);
    return u;
}
// A torn-down house leaves one of the block's house-place markers.
bool is_marker(u16 item) { return item >= 0x5810 && item <= 0x5824; }
// Block numbers count from 1 as in the villager records, while fg counts from 0 with five blocks
// to a row: block(3, 2) is fg[7]. Units inside a block are indexed x + 16 * z.
u16* block(s32 bx, s32 bz) { return Save_Get(fg)[(bz - 1) * 5 + (bx - 1)]; }

// Plays both towns through the one common_data.save. What must outlive a change of town is kept
// outside it: the work record in work_, the home image in home_ and the player's record in
// traveller_.
class Travel : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        work_ = std::make_unique<Work>();
        std::memset(work_.get(), 0, sizeof(Work));
        mNpc_ClearAnimalInfo(&work_->animal);
        make_home_town();
        // make_visited_town copies the traveller from this image after wiping the running save. A
        // test that goes home after packing must first store the save here again, or the leaver
        // would still be in its record.
        home_ = std::make_unique<Save_t>(common_data.save);
        l_goodbye_pick = 0;
    }
    void TearDown() override {
        // -1 goes back in because the pick outlives the fixture; later tests in the same program
        // then get the real choice.
        l_goodbye_pick = -1;
        RecordsTest::TearDown();
    }

    // Town A: six villagers with houses; record 2 plans to leave.
    void make_home_town() {
        Private_info& me = resident(0, "Alice ", 0xF001);
        common_data.player_no = 0;
        common_data.now_private = &me;
        for (s32 i = 0; i < 6; i++)
            house(i, static_cast<u16>(0xE010 + i), "Homer ", static_cast<u8>(1 + i % 5), static_cast<u8>(2 + i / 5), 8, 6);
        Save_Set(now_npc_max, 6);
        // The leaver is record 2: id 0xE012, block (1 + 2 % 5, 2 + 2 / 5) = (3, 2), house unit (8,
        // 6). The value 255 stands for nobody planning to leave.
        Save_Set(remove_animal_no, 2);
    }
    // Town B: other name, `n` villagers with houses in records 0..n-1.
    void make_visited_town(s32 n) {
        std::memset(&common_data.save, 0, sizeof common_data.save);
        std::memcpy(Save_Get(land_name), "Other ", 6);
        Save_Set(land_id, 0x3077);
        mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
        mNpc_ClearAnimalPersonalID(&Save_Get(last_remove_animal));
        for (s32 i = 0; i < n; i++)
            house(i, static_cast<u16>(0xE080 + i), "Guest ", static_cast<u8>(1 + i % 5), static_cast<u8>(1 + i / 5), 4, 6);
        Save_Set(now_npc_max, static_cast<u8>(n));
        Save_Set(remove_animal_no, 255);
        // The traveller comes as a visitor with its own record.
        traveller_ = home_->save.private_info[0];
        // Player number 4 marks the visitor. now_private points at a copy outside the save, so
        // what the visited town writes there survives until back_home puts the home image in.
        common_data.player_no = 4;
        common_data.now_private = &traveller_;
    }
    // bx and bz count from 1 as the record stores them; the build call wants them from 0. ux and
    // uz name the unit of the house item, but the record keeps the next row, so uz 6 gives
    // home_ut_z 7.
    static Animal_info& house(s32 i, u16 id, const char* name, u8 bx, u8 bz, u8 ux, u8 uz) {
        Animal_info& a = villager(i, id, name, bx, bz);
        a.id.looks = static_cast<u8>(i % 6);
        a.cloth = 0x2400;  // a villager always wears a shirt
        a.home_ut_x = ux;
        a.home_ut_z = static_cast<u8>(uz + 1);
        mNpc_BuildHouseBeforeFieldct(id, bx - 1, bz - 1, ux, uz);
        return a;
    }
    // pack and take_in make the same call. With player 0 in the home town it moves the leaver into
    // the work record; with player 4 in the visited town it moves the work record into the save.
    void pack() { mNpc_GetRemoveAnimal(&work_->animal, work_->data, 1); }
    void take_in() { mNpc_GetRemoveAnimal(&work_->animal, work_->data, 1); }
    // Puts the home image back and hands over foreigner_animal, which tells the home town where
    // its villager went. now_private must point into the restored save again, not at traveller_.
    void back_home() {
        common_data.save = *home_;
        common_data.player_no = 0;
        Private_info& me = Save_Get(private_info)[0];
        me.foreigner_animal = traveller_.foreigner_animal;
        common_data.now_private = &me;
    }

    std::unique_ptr<Work> work_;
    std::unique_ptr<Save_t> home_;
    Private_info traveller_ = {};
};

}  // namespace

TEST_F(Travel, TheLeaverTravelsToAnotherTownAndTheHomeTownLearnsWhere) {
    pack();
    EXPECT_EQ(work_->animal.id.npc_id, 0xE012);
    EXPECT_TRUE(mNpc_CheckFreeAnimalInfo(&Save_Get(animals)[2]));
    EXPECT_TRUE(is_marker(block(3, 2)[8 + 16 * 6])) << "the house place is free again";
    EXPECT_EQ(Save_Get(now_npc_max), 5);
    EXPECT_EQ(Save_Get(remove_animal_no), 255);
    *home_ = common_data.save;

    make_visited_town(7);
    Animal_info& waiting = villager(7, 0xE0A0, "Wait  ", 0xFF, 0xFF);  // no house place yet
    Save_Set(now_npc_max, 8);
    take_in();
    // Records 0 to 6 hold the guests and 7 the waiting villager, so the newcomer lands in 8. Its
    // home fields of 0xFF mean that it has no house place yet.
    const Animal_info& in = Save_Get(animals)[8];
    EXPECT_EQ(in.id.npc_id, 0xE012);
    EXPECT_EQ(in.home_block_x, 0xFF);
    EXPECT_EQ(in.home_ut_z, 0xFF);
    EXPECT_EQ(0, std::memcmp(in.previous_land_name, "Ivra  ", 6));
    EXPECT_EQ(in.previous_land_id, 0x3042);
    EXPECT_EQ(in.moved, 0);
    // The flag is set in the work record and not in the stored copy. A set flag makes a town
    // refuse the record, so one villager cannot be taken in twice.
    EXPECT_EQ(work_->animal.moved, 1);
    EXPECT_EQ(Save_Get(now_npc_max), 9);
    EXPECT_EQ(Save_Get(remove_history).day, common_data.time.now_time.day);
    EXPECT_EQ(mNpc_GetHaveAppeared_idx(0x12), 1);
    EXPECT_EQ(traveller_.foreigner_animal.id.npc_id, 0xE012);
    EXPECT_EQ(0, std::memcmp(traveller_.foreigner_animal.land_name, "Other ", 6));

    // The station save is written; the running copy drops the newcomer but
    // keeps the villager that waits for a house place.
    mNpc_ClearJustRemoveAnimal();
    EXPECT_TRUE(mNpc_CheckFreeAnimalInfo(&Save_Get(animals)[8]));
    EXPECT_EQ(waiting.id.npc_id, 0xE0A0);
    EXPECT_EQ(Save_Get(now_npc_max), 8);
    mNpc_ClearJustRemoveAnimal();
    EXPECT_EQ(waiting.id.npc_id, 0xE0A0) << "a second call frees nothing";

    back_home();
    // This villager has settled elsewhere, so the call records where it went and leaves record 2
    // free. A refused villager is put back by the same call.
    mNpc_SetReturnAnimal(&work_->animal);
    EXPECT_EQ(Save_Get(last_remove_animal).npc_id, 0xE012);
    EXPECT_EQ(0, std::memcmp(Save_Get(last_remove_land_name), "Other ", 6));
    EXPECT_EQ(Save_Get(return_animal).npc_id, 0xE012);
    EXPECT_TRUE(mNpc_CheckFreeAnimalInfo(&Save_Get(animals)[2]));
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&work_->animal.id)) << "the work record is cleared";
}

TEST_F(Travel, AVisitedTownRefusesWhatItCannotTake) {
    pack();
    const Animal_info packed = work_->animal;
    struct Case {
        const char* why;
        void (*set)(Animal_info& in);
    } cases[] = {
        {"already lives here", [](Animal_info& in) { Save_Get(animals)[3].id.npc_id = in.id.npc_id; }},
        {"left here last", [](Animal_info& in) { Save_Get(last_remove_animal).npc_id = in.id.npc_id; }},
        {"taken in already", [](Animal_info& in) { in.moved = 1; }},
        {"race out of range", [](Animal_info& in) { in.race = 32; }},
        {"looks out of range", [](Animal_info& in) { in.id.looks = 6; }},
    };
    for (const Case& c : cases) {
        make_visited_town(5);
        work_->animal = packed;
        c.set(work_->animal);
        // Two of the cases change the town and three the record, so both copies are taken after
        // c.set has run. A refusal must leave the save and the work record byte for byte as they
        // were.
        const Animal_info kept_in = work_->animal;
        std::unique_ptr<Save_t> before = std::make_unique<Save_t>(common_data.save);
        take_in();
        EXPECT_EQ(0, std::memcmp(&common_data.save, before.get(), sizeof(Save_t))) << c.why;
        EXPECT_EQ(0, std::memcmp(&work_->animal, &kept_in, sizeof(Animal_info))) << c.why;
    }
    // An empty work record is refused too.
    make_visited_town(5);
    mNpc_ClearAnimalInfo(&work_->animal);
    take_in();
    EXPECT_EQ(Save_Get(now_npc_max), 5);
}

TEST_F(Travel, AFullTownSendsOneAway) {
    pack();
    make_visited_town(15);
    take_in();
    // l_goodbye_pick is 0, so record 0 leaves and the newcomer moves into it: 15 - 1 + 1 keeps the
    // count at 15.
    EXPECT_EQ(Save_Get(animals)[0].id.npc_id, 0xE012);
    EXPECT_TRUE(is_marker(block(1, 1)[4 + 16 * 6])) << "the one sent away leaves its house place";
    EXPECT_EQ(Save_Get(now_npc_max), 15);
}

TEST_F(Travel, AnAddedTravellerNeedsADataSlotBeforeAnybodyLeaves) {
    // The leaver is an added villager of slot 2 with its data.
    Animal_info& leaver = Save_Get(animals)[2];
    // The ids of added villagers run with their slots: 0xE0EE is slot 2 and 0xE0F0 slot 4. name_id
    // 40 stays with the villager when its slot, and with it the id, changes.
    leaver.id.npc_id = 0xE0EE;
    leaver.id.name_id = 40;
    set_used(1u << 2);
    std::memset(added_area() + 4 + mNpc_ADDED_DATA_SIZE * 2, 0x5A, mNpc_ADDED_DATA_SIZE);
    pack();
    EXPECT_EQ(work_->data[0], 0x5A);
    EXPECT_EQ(used(), 0u) << "the data slot is released";
    const Animal_info packed = work_->animal;

    // Every data slot used, a free record: refused, nothing changed.
    make_visited_town(5);
    set_used(0x7FFFF);
    std::unique_ptr<Save_t> before = std::make_unique<Save_t>(common_data.save);
    take_in();
    EXPECT_EQ(0, std::memcmp(&common_data.save, before.get(), sizeof(Save_t)));
    EXPECT_EQ(work_->animal.moved, 0);

    // A full town whose leaver is an added villager gives its slot.
    make_visited_town(15);
    Save_Get(animals)[0].id.npc_id = 0xE0F0;
    set_used(0x7FFFF);
    work_->animal = packed;
    take_in();
    // The leaver held slot 4 under the id 0xE0F0, and the newcomer gets both. The id alone would
    // look unchanged, so name_id and the copied 0x5A data show that another villager lives here
    // now.
    EXPECT_EQ(Save_Get(animals)[0].id.npc_id, 0xE0F0) << "slot 4 again";
    EXPECT_EQ(Save_Get(animals)[0].id.name_id, 40);
    EXPECT_EQ(added_area()[4 + mNpc_ADDED_DATA_SIZE * 4], 0x5A);
    EXPECT_EQ(used(), 0x7FFFFu);

    // A full town of built-in villagers and no slot: nobody is sent away.
    make_visited_town(15);
    set_used(0x7FFFF);
    // The take-in above set the moved flag; without a new copy the town would refuse the record
    // for that reason and not for the lacking slot.
    work_->animal = packed;
    before = std::make_unique<Save_t>(common_data.save);
    take_in();
    EXPECT_EQ(0, std::memcmp(&common_data.save, before.get(), sizeof(Save_t)));
}

TEST_F(Travel, ARefusedVillagerComesBackToItsHouseWhenThePlaceIsStillFree) {
    pack();
    *home_ = common_data.save;
    back_home();
    // 0x5810 and 0x5824 are the two ends of the marker range, 0x5825 lies just past it and 0 is an
    // empty unit. On the last two the villager still gets a record, but no house.
    struct Case {
        u16 on_the_place;
        bool house;
    } cases[] = {{0x5810, true}, {0x5824, true}, {0x0000, false}, {0x5825, false}};
    const Work packed = *work_;
    for (const Case& c : cases) {
        back_home();
        block(3, 2)[8 + 16 * 6] = c.on_the_place;
        *work_ = packed;
        mNpc_SetReturnAnimal(&work_->animal);
        const s32 r = mNpc_SearchAnimalinfo(Save_Get(animals), 0xE012, ANIMAL_NUM_MAX);
        ASSERT_GE(r, 0) << std::hex << c.on_the_place;
        const Animal_info& a = Save_Get(animals)[r];
        EXPECT_EQ(Save_Get(now_npc_max), 6);
        if (c.house) {
            // 0xE012 + 0x7000 is 0x15012; cut to 16 bits, the house item is 0x5012.
            EXPECT_EQ(block(3, 2)[8 + 16 * 6], static_cast<u16>(0xE012 + 0x7000));
            EXPECT_EQ(a.home_block_x, 3);
            EXPECT_EQ(a.home_ut_z, 7);
        } else {
            EXPECT_EQ(block(3, 2)[8 + 16 * 6], c.on_the_place);
            EXPECT_EQ(a.home_block_x, 0xFF);
        }
    }
}

TEST_F(Travel, ComingBackToAFullTownNeverExceedsFifteen) {
    pack();
    *home_ = common_data.save;
    back_home();
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        if (mNpc_CheckFreeAnimalInfo(&Save_Get(animals)[i]))
            house(i, static_cast<u16>(0xE040 + i), "Late  ", 4, 4, static_cast<u8>(1 + i), 2);
    }
    Save_Set(now_npc_max, 15);
    Save_Set(remove_animal_no, 0);
    mNpc_SetReturnAnimal(&work_->animal);
    EXPECT_EQ(Save_Get(animals)[0].id.npc_id, 0xE012) << "record 0 made room";
    EXPECT_EQ(Save_Get(now_npc_max), 15);
    EXPECT_EQ(Save_Get(remove_animal_no), 255);
}

TEST_F(Travel, AVisitorNeitherPacksNorTakesBack) {
    common_data.player_no = 4;
    pack();
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&work_->animal.id));
    EXPECT_EQ(Save_Get(animals)[2].id.npc_id, 0xE012);
    common_data.player_no = 0;
    mNpc_GetRemoveAnimal(&work_->animal, work_->data, 0);
    EXPECT_EQ(Save_Get(animals)[2].id.npc_id, 0xE012) << "mode 0 packs nothing";
    Save_Set(remove_animal_no, 255);
    pack();
    EXPECT_TRUE(mNpc_CheckFreeAnimalPersonalID(&work_->animal.id));
    mNpc_SetReturnAnimal(nullptr);
}

TEST_F(Travel, AnOldHousePlaceCountsOnlyInsideTheTown) {
    struct Case {
        s32 bx, bz, ux, uz;
        s32 ok;
    } cases[] = {
        {0, 0, 0, 0, 1},   {4, 5, 15, 15, 1}, {5, 0, 0, 0, 0},  {0, 6, 0, 0, 0},  {-1, 0, 0, 0, 0},
        {0, -1, 0, 0, 0},  {0, 0, 16, 0, 0},  {0, 0, 0, 16, 0}, {0, 0, -1, 0, 0}, {0, 0, 0, -1, 0},
    };
    for (const Case& c : cases) {
        // Written for the accepted places alone, since the coordinates of a refused one name
        // another place or lie outside the array. The accepted rows are the town's two far
        // corners, fg[0] unit 0 and fg[29] unit 255.
        if (c.ok) Save_Get(fg)[c.bz * 5 + c.bx][c.ux + 16 * c.uz] = 0x5824;
        EXPECT_EQ(mNpc_CheckBuildHouse(c.bx, c.bz, c.ux, c.uz), c.ok) << c.bx << "," << c.bz << " " << c.ux << "," << c.uz;
    }
    Save_Get(fg)[0][0] = 0x5825;
    EXPECT_EQ(mNpc_CheckBuildHouse(0, 0, 0, 0), 0);
    Save_Get(fg)[0][0] = 0x580F;
    EXPECT_EQ(mNpc_CheckBuildHouse(0, 0, 0, 0), 0);
}
