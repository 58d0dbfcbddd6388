// Added villagers: blocks built by tools/make_added_villagers.py (good and
// hostile) registered and moved in over days, their slots and decoded
// records, and the players' password lists.
#include "villagers/m_npc_added.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc.h"
#include "villagers/m_npc_friendship.h"
#include "villagers/m_npc_name.h"
#include "villagers/m_town_tune.h"
#include "records_fixture.h"
#include "pi_test.h"
#include "frame/game_alloc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>
#include "player_records/m_home_info_types.h"
#include "player_records/m_private_types.h"

// Host memory for the decoder's buffer can be refused on request.
bool g_added_refuse_alloc = false;
// With the linker's wrap option for this symbol, calls to gamealloc_malloc land in the __wrap_
// function and __real_ reaches the normal allocator. The names contain the mangled parameter
// types, so a changed signature needs new names here and in the link options.
extern "C" void* __real__Z16gamealloc_mallocP9GameAllocm(GameAlloc*, u64);
extern "C" void* __wrap__Z16gamealloc_mallocP9GameAllocm(GameAlloc* alloc, u64 size) {
    return g_added_refuse_alloc ? nullptr : __real__Z16gamealloc_mallocP9GameAllocm(alloc, size);
}

namespace {

// The static local runs the block builder once per test process, on first use; later calls only
// return the directory.
const std::string& blocks_dir() {
    static const std::string dir = pi_test::tool_fixture_dir("make_added_villagers.py", "added_villagers");
    return dir;
}

// The function returns a value, so it can use EXPECT but not ASSERT. The resize pads a short file
// with zeros, so callers can still pass mAN_DATA_SIZE readable bytes.
std::vector<u8> block(const char* name) {
    std::vector<u8> b = pi_test::read_file(blocks_dir() + "/" + name);
    EXPECT_EQ(b.size(), static_cast<size_t>(mAN_DATA_SIZE)) << name;
    b.resize(mAN_DATA_SIZE);
    return b;
}

class AddedVillagers : public RecordsTest {
protected:
    // Starts with no added villager, no registration and an empty field. now_npc_max is 6 although
    // nobody lives here, so a town villager moving in shows as 7. Resident 0 is the one who brings
    // the blocks.
    void SetUp() override {
        RecordsTest::SetUp();
        std::memset(&Save_Get(added_animals), 0, sizeof(Save_Get(added_animals)));
        std::memset(&Save_Get(new_comer), 0, sizeof(Save_Get(new_comer)));
        std::memset(Save_Get(fg), 0, sizeof(Save_Get(fg)));
        common_data.add_animal_decoded = 0;
        Save_Set(now_npc_max, 6);
        player_ = &resident(0, "Anna  ", 0xF001);
        common_data.now_private = player_;
    }
    void TearDown() override {
        // The switch is a global, so a test that stopped early would otherwise leave later tests
        // without memory.
        g_added_refuse_alloc = false;
        RecordsTest::TearDown();
    }
    // Registers a block (or a default villager) today, then starts the next day.
    void bring(const std::vector<u8>* data, u16 npc_id = 0) {
        // Null data together with an id stands for a default villager; with a block the id is 0.
        mAN_set_new_comer_compress_data(data ? data->data() : nullptr, &player_->personal_id, npc_id);
        next_day();
    }
    // The date must change before the registration is looked at, since nobody moves in on the day
    // of the call. The day is raised without a carry into the month: the eleven refused blocks
    // below go from the 20th to the 31st.
    void next_day() {
        common_data.time.now_time.day++;
        mAN_regist_add_npc();
    }
    // Counts the town's slots only; a villager on a house's island is not included.
    s32 living() const {
        s32 n = 0;
        for (const Animal_info& a : Save_Get(animals)) n += mNpc_IsVillagerId(a.id.npc_id);
        return n;
    }
    Private_info* player_ = nullptr;
};

// Follows one block from registration to the villager record, the stored data and the decoded
// record. On the first day the registration stays pending with flag 1.
TEST_F(AddedVillagers, AGoodBlockMovesInTheNextDayWithItsRecordDecoded) {
    const std::vector<u8> data = block("good_max.bin");
    mAN_set_new_comer_compress_data(data.data(), &player_->personal_id, 0);
    mAN_regist_add_npc();
    EXPECT_EQ(living(), 0) << "not on the day it was brought";
    EXPECT_EQ(Save_Get(new_comer).flag, 1u);

    next_day();
    ASSERT_EQ(living(), 1);
    const Animal_info& a = Save_Get(animals)[0];
    // The villager id follows the data slot, slot 0 being 0xE0EC, while name_id is the number
    // written in the block.
    EXPECT_EQ(a.id.npc_id, 0xE0EC);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.id.name), 6), "Nibble");
    EXPECT_EQ(a.id.name_id, 200);
    EXPECT_EQ(a.id.looks, 3);
    EXPECT_EQ(a.race, 5);
    // The block holds a one-byte shirt number, which becomes an item of the 0x2400 range.
    EXPECT_EQ(a.cloth, 0x2412);
    EXPECT_EQ(a.umbrella, 7);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.word_ending), 4), "pip!");
    EXPECT_EQ(a.arrival, 2);
    EXPECT_EQ(a.id.land_id, 0x3042);
    EXPECT_EQ(mPr_CheckCmpPersonalID(&a.parent, &player_->personal_id), 1);
    EXPECT_EQ(Save_Get(now_npc_max), 7);
    EXPECT_EQ(Save_Get(added_animals).used, 1u);
    // The save keeps the block in its compressed form. The decoded record is a separate copy in
    // common_data, which the lookups below read.
    EXPECT_EQ(std::memcmp(Save_Get(added_animals).data[0], data.data(), mAN_DATA_SIZE), 0);
    EXPECT_EQ(Save_Get(new_comer).flag, 0u);
    EXPECT_EQ(Save_Get(remove_history).day, 21);
    EXPECT_EQ(Save_Get(grow_time).day, 21);

    const Add_animal_info* rec = mAN_getP_animalInfo(0xE0EC);
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->room_layout, 420);
    EXPECT_EQ(rec->room_layout2, 421);
    EXPECT_EQ(rec->draw_param, 0x1234);
    EXPECT_EQ(rec->param[7], 8);
    // The texture bytes of the builder: (i / 64 + i % 8) & 0xFF.
    EXPECT_EQ(rec->palette[9], 1);
    // The last byte is 6783 / 64 = 105 plus 6783 % 8 = 7, so 112; palette entry 9 above is 0 + 1.
    // The end of the decoded data is thus checked as well as its start.
    EXPECT_EQ(rec->after_textures[sizeof rec->after_textures - 1], ((6783 / 64) + 6783 % 8) & 0xFF);
    mNpc_house_look look;
    ASSERT_EQ(mNpc_GetHouseLook(0xE0EC, &look), 1);
    EXPECT_EQ(look.type, 3);
    EXPECT_EQ(look.floor, 6);
}

// A refused block must leave no trace: no villager, no used slot, no decoded bit, no higher
// maximum, and no registration that would be tried again each day.
TEST_F(AddedVillagers, HostileBlocksAreRefusedWhole) {
    const char* hostile[] = {"literal_only.bin", "size_2117.bin", "size_8902.bin", "cut.bin",
                             "bad_magic.bin",    "race_32.bin",   "looks_6.bin",   "shirt_ff.bin",         "layout_415.bin",
                             "layout2_952.bin",  "name_control.bin"};
    for (const char* name : hostile) {
        SCOPED_TRACE(name);
        const std::vector<u8> data = block(name);
        // The buffer is larger than the greatest decoded size, so a refusal comes from the block
        // and not from a lack of room.
        std::vector<u8> buffer(mAN_OPEN_MAX + 64);
        EXPECT_EQ(mAN_check_compress_data(data.data(), buffer.data(), static_cast<s32>(buffer.size())), 0);
        bring(&data);
        EXPECT_EQ(living(), 0);
        EXPECT_EQ(Save_Get(added_animals).used, 0u);
        EXPECT_EQ(common_data.add_animal_decoded, 0u);
        EXPECT_EQ(Save_Get(now_npc_max), 6);
        EXPECT_EQ(Save_Get(new_comer).flag, 0u) << "a block that can never move in is dropped";
    }
    for (const char* name : {"good_max.bin", "good_min_island.bin", "good_other.bin"}) {
        const std::vector<u8> data = block(name);
        std::vector<u8> buffer(mAN_OPEN_MAX);
        EXPECT_EQ(mAN_check_compress_data(data.data(), buffer.data(), static_cast<s32>(buffer.size())), 1) << name;
        // A buffer one byte short of the decoded size is never written past.
        const s32 size = mAN_get_open_size(data.data());
        // The vector really ends at the length passed on. The expected answer is a refusal, not a
        // shortened record.
        std::vector<u8> small(static_cast<size_t>(size - 1));
        EXPECT_EQ(mAN_check_compress_data(data.data(), small.data(), size - 1), 0) << name;
    }
}

// Each bring of someone already present must use up the registration and leave the count alone.
// The match can be the block's number, a villager in town, or one on a house's island.
TEST_F(AddedVillagers, TheSameNumberOrADefaultVillagerAlreadyHereAddsNothing) {
    const std::vector<u8> first = block("good_max.bin");
    bring(&first);
    ASSERT_EQ(living(), 1);
    const std::vector<u8> twin = block("good_same_number.bin");
    bring(&twin);
    EXPECT_EQ(living(), 1);
    EXPECT_EQ(Save_Get(added_animals).used, 1u);
    EXPECT_EQ(Save_Get(new_comer).flag, 0u);

    // Placed in slot 5 directly, so the count is 2 before the bring, and it must still be 2
    // afterwards.
    villager(5, 0xE010, "Native");
    bring(nullptr, 0xE010);
    EXPECT_EQ(living(), 2);
    // The villager of the first record, and one on a house's island.
    bring(nullptr, 0xE0EC);
    EXPECT_EQ(living(), 2);
    Save_Get(homes)[0].island.animal.id.npc_id = 0xE012;
    bring(nullptr, 0xE012);
    EXPECT_EQ(living(), 2);
    // The island is emptied again so that it cannot affect the next bring, which has to succeed.
    Save_Get(homes)[0].island.animal.id.npc_id = 0;
    bring(nullptr, 0xE011);
    ASSERT_EQ(living(), 3);
    // Slots 0 and 5 are taken, so the newcomer gets slot 1, the first free one.
    const Animal_info& a = Save_Get(animals)[1];
    EXPECT_EQ(a.id.npc_id, 0xE011);
    EXPECT_EQ(a.arrival, 2);
    // The list of villagers who have appeared is indexed by the low byte of the id, 0x11 for
    // 0xE011.
    EXPECT_EQ(mNpc_GetHaveAppeared_idx(0x11), 1);
    // An id that is no villager's adds nothing but is consumed.
    bring(nullptr, 0xD011);
    EXPECT_EQ(living(), 3);
    EXPECT_EQ(Save_Get(new_comer).flag, 0u);
}

// The villager goes to the home of resident 0, found through mHS_get_arrange_idx, because homes
// are not necessarily in player order. Race 31 and shirt 0xFE lie just below the values refused in
// race_32 and shirt_ff.
TEST_F(AddedVillagers, AnIslandBlockGoesToTheBringersIsland) {
    const std::vector<u8> data = block("good_min_island.bin");
    bring(&data);
    EXPECT_EQ(living(), 0);
    EXPECT_EQ(Save_Get(now_npc_max), 6) << "an island villager is no town villager";
    const Animal_info& island = Save_Get(homes)[mHS_get_arrange_idx(0)].island.animal;
    EXPECT_EQ(island.id.npc_id, 0xE0EC);
    EXPECT_EQ(island.id.name_id, 201);
    EXPECT_EQ(island.race, 31);
    EXPECT_EQ(island.cloth, 0x24FE);
}

// The same block is brought twice to a town of 15, first without and then with a free data slot.
// The order matters: the slot must be found before anyone is sent away, or the town would lose a
// villager for nothing.
TEST_F(AddedVillagers, AFullTownSendsOneAwayOnlyWhenTheDataHasASlot) {
    const u8 looks[15] = {0, 0, 0, 1, 1, 1, 3, 3, 3, 4, 4, 4, 5, 5, 2};
    for (s32 i = 0; i < 15; i++) villager(i, static_cast<u16>(0xE020 + i), "Full  ").id.looks = looks[i];
    // The least liked villager leaves.
    Animal_info& least = Save_Get(animals)[9];
    // A memory of the player with -50 points makes slot 9 the least liked; the others are given no
    // memory of the player.
    least.memory[0].player = player_->personal_id;
    least.memory[0].friendship = -50;
    mNpc_BuildHouseBeforeFieldct(least.id.npc_id, 1, 1, 5, 5);
    // The home position counts blocks one higher than the build call, and its z is one unit past
    // the house's. Both must describe the same house for the tear-down to find it.
    least.home_block_x = 2;
    least.home_block_z = 2;
    least.home_ut_x = 5;
    least.home_ut_z = 6;
    Save_Set(now_npc_max, 15);

    // All 19 data slots taken: nobody is sent away for nothing.
    Save_Get(added_animals).used = (1u << 19) - 1;
    const std::vector<u8> data = block("good_other.bin");
    bring(&data);
    EXPECT_EQ(Save_Get(animals)[9].id.npc_id, 0xE029);
    EXPECT_EQ(Save_Get(now_npc_max), 15);
    EXPECT_EQ(Save_Get(new_comer).flag, 0u);

    // With a free slot the least liked villager makes room.
    Save_Get(added_animals).used = 0;
    bring(&data);
    // The newcomer takes over the leaver's slot, so the maximum stays at 15.
    EXPECT_EQ(Save_Get(animals)[9].id.npc_id, 0xE0EC);
    EXPECT_EQ(Save_Get(animals)[9].home_block_x, 0xFF) << "the newcomer waits for a house";
    EXPECT_EQ(Save_Get(now_npc_max), 15);
    // Block 2, 2 is entry 1 * 5 + 1 = 6 of the field and unit 5, 5 is entry 5 * 16 + 5 = 85, where
    // the house was built. What replaces it may be any value of the range below.
    const u16 centre = Save_Get(fg)[(2 - 1) * 5 + (2 - 1)][5 * 16 + 5];
    EXPECT_GE(centre, 0x5810) << "the leaver's house is torn down";
    EXPECT_LE(centre, 0x5824);
}

// A lack of memory says nothing about the block, so the registration stays with flag 1 and the
// next day's attempt succeeds. A block that fails its checks is dropped at once instead.
TEST_F(AddedVillagers, NoMemoryForTheDecoderKeepsTheRegistrationForALaterStart) {
    const std::vector<u8> data = block("good_other.bin");
    mAN_set_new_comer_compress_data(data.data(), &player_->personal_id, 0);
    g_added_refuse_alloc = true;
    next_day();
    EXPECT_EQ(living(), 0);
    EXPECT_EQ(Save_Get(new_comer).flag, 1u);
    g_added_refuse_alloc = false;
    next_day();
    EXPECT_EQ(living(), 1);
    EXPECT_EQ(Save_Get(new_comer).flag, 0u);
}

TEST_F(AddedVillagers, ASlotLeftByAVillagerIsUsedAgain) {
    const std::vector<u8> a = block("good_max.bin");
    const std::vector<u8> b = block("good_other.bin");
    bring(&a);
    bring(&b);
    ASSERT_EQ(Save_Get(animals)[1].id.npc_id, 0xE0ED);
    // A villager leaves in two steps: the first frees the data slot and its decoded record, the
    // second the place in town. After both, a block with the same number 200 is accepted again.
    mAN_clear_compress_info_table(0xE0EC, &Save_Get(added_animals), common_data.add_animal_info);
    mNpc_ClearAnimalInfo(&Save_Get(animals)[0]);
    EXPECT_EQ(mAN_getP_animalInfo(0xE0EC), nullptr);
    const std::vector<u8> c = block("good_same_number.bin");
    bring(&c);
    EXPECT_EQ(Save_Get(animals)[0].id.npc_id, 0xE0EC);
    EXPECT_EQ(Save_Get(animals)[0].id.name_id, 200);
    // Bits 0 and 1: the gap at slot 0 was filled again, and slot 2 was not opened.
    EXPECT_EQ(Save_Get(added_animals).used, 3u);
}

// The 19 slots cover 0xE0EC to 0xE0FE, as 0xEC + 18 = 0xFE; 0xE0FF would be index 19. Setting all
// 32 bits of used makes a touched bit 19 visible.
TEST_F(AddedVillagers, TheLastAddedIdIndexesNoSlot) {
    Save_Get(added_animals).used = 0xFFFFFFFFu;
    common_data.add_animal_decoded = (1u << 19) - 1;
    EXPECT_EQ(mAN_getP_animalInfo(0xE0FF), nullptr);
    EXPECT_NE(mAN_getP_animalInfo(0xE0FE), nullptr);
    EXPECT_EQ(mAN_getP_animalInfo(0xE0EB), nullptr);
    mAN_clear_compress_info_table(0xE0FF, &Save_Get(added_animals), common_data.add_animal_info);
    EXPECT_EQ(Save_Get(added_animals).used, 0xFFFFFFFFu);
    EXPECT_EQ(common_data.add_animal_decoded, (1u << 19) - 1);
    mAN_clear_compress_info_table(0xE0FE, &Save_Get(added_animals), common_data.add_animal_info);
    EXPECT_EQ(Save_Get(added_animals).used, ~(1u << 18));
    // An id without a slot gets the parameters of slot 0, not null, so callers can read the result
    // in either case.
    EXPECT_EQ(mAN_getP_AnmHbyParam(0xE0FF), common_data.add_animal_info[0].param);
    EXPECT_EQ(mAN_getP_AnmHbyParam(0xE0ED), common_data.add_animal_info[1].param);
}

// What the default-villager lookups give an added villager: all of it from
// its decoded record, nothing before it is decoded.
TEST_F(AddedVillagers, TheDefaultLookupsReadAnAddedVillagersDecodedRecord) {
    // Writes a decoded record directly, without a block. The bit set at the end is what makes the
    // lookups accept the slot. Names and endings must fill their fixed lengths, hence the padding
    // in "Quill ".
    auto decode = [](s32 slot, u8 looks, u8 shirt, u8 umbrella, const char* name, const char* ending, u8 first) {
        Add_animal_info& rec = common_data.add_animal_info[slot];
        std::memset(&rec, 0, sizeof(rec));
        rec.number = static_cast<u8>(200 + slot);
        std::memcpy(rec.name, name, ANIMAL_NAME_LEN);
        std::memcpy(rec.word_ending, ending, ANIMAL_WORD_ENDING_LEN);
        rec.race = 9;
        rec.looks = looks;
        rec.cloth_no = shirt;
        rec.umbrella = umbrella;
        rec.cloth_taste_l = static_cast<u8>(0x30 + slot);
        rec.cloth_taste_h = static_cast<u8>(0x40 + slot);
        for (s32 i = 0; i < 8; i++) rec.param[i] = static_cast<u8>(first + 3 * i);
        common_data.add_animal_decoded |= 1u << slot;
    };
    decode(3, 4, 0x21, 6, "Quill ", "tsk!", 1);
    decode(5, 1, 0x07, 2, "Fenna ", "oop~", 2);
    const u16 quill = mNpc_ADDED_FIRST + 3, fenna = mNpc_ADDED_FIRST + 5, none = mNpc_ADDED_FIRST + 7;

    EXPECT_EQ(mNpc_GetLooks(quill), 4);
    EXPECT_EQ(mNpc_GetLooks(fenna), 1);
    // An undecoded villager gives 0, which is also a valid looks value, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(mNpc_GetLooks(none), 0);

    Animal_info a;
    mNpc_ClearAnimalInfo(&a);
    // A design other than 0xFF, so that the reset further down can be seen.
    a.cloth_design = 3;
    mNpc_SetDefAnimal_name(&a, quill);
    EXPECT_EQ(a.id.npc_id, quill);
    EXPECT_EQ(a.id.looks, 4);
    EXPECT_EQ(a.race, 9);
    EXPECT_EQ(a.cloth, 0x2421);
    EXPECT_EQ(a.umbrella, 6);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.word_ending), 4), "tsk!");
    EXPECT_EQ(a.id.land_id, Save_Get(land_id));
    EXPECT_EQ(mNpc_GetDefAnimalClothLAttr(&a), 0x33);
    EXPECT_EQ(mNpc_GetDefAnimalClothHAttr(&a), 0x43);

    // Worn and rained on: the defaults come back from the record.
    a.cloth = 0x2455;
    a.umbrella = 0;
    std::memcpy(a.word_ending, "xxxx", 4);
    mNpc_SetDefAnimalCloth(&a);
    mNpc_SetDefAnimalUmbrella(&a);
    EXPECT_EQ(a.cloth, 0x2421);
    EXPECT_EQ(a.cloth_design, 0xFF);
    EXPECT_EQ(a.umbrella, 6);
    Npc_actor npc;
    std::memset(&npc, 0, sizeof(npc));
    // The ending is reset through an actor, so a zeroed one is marked as a villager and pointed at
    // the record to change.
    npc.actor.part = ACTOR_PART_NPC;
    npc.animal_info = &a;
    mNpc_ResetWordEnding(&npc.actor);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(a.word_ending), 4), "tsk!");

    // Not decoded: nothing is taken from anywhere.
    Animal_info b;
    mNpc_ClearAnimalInfo(&b);
    b.id.npc_id = none;
    b.cloth = 0x2455;
    mNpc_SetDefAnimalCloth(&b);
    EXPECT_EQ(b.cloth, 0x2455);
    EXPECT_EQ(mNpc_GetDefAnimalClothLAttr(&b), 0);

    u8 name[ANIMAL_NAME_LEN] = {'-', '-', '-', '-', '-', '-'};
    // Numbers from 236 on are added villagers, so 236 + 5 reads slot 5. The dashes set before
    // would show any byte left unwritten.
    mNpc_LoadNpcNameString(name, 236 + 5);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 6), "Fenna ");
    decode(0, 2, 0x01, 1, "Orrin ", "hm..", 3);  // the first added number, 236
    mNpc_LoadNpcNameString(name, 236);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name), 6), "Orrin ");

    u8 param[12];
    EXPECT_EQ(mNpc_get_npc_param(param, 0xD001), 0) << "no villager";
    ASSERT_EQ(mNpc_get_npc_param(param, quill), 1);
    EXPECT_EQ(param[0], 1);
    // Parameter i is first + 3 * i, so the last is 1 + 21 = 22.
    EXPECT_EQ(param[7], 22);
    u8 other[12];
    ASSERT_EQ(mNpc_get_npc_param(other, fenna), 1);
    Animal_personal_id qa{}, fa{};
    qa.npc_id = quill;
    fa.npc_id = fenna;
    const s32 points = mNpc_GetMatchingPoint(&qa, &fa);
    EXPECT_EQ(points, mMG_paramC_matching_point(param, other));
    // Two failed lookups would also agree at 0, so the equality above needs this check beside it.
    EXPECT_NE(points, 0);
}

// Storing does not look at the content: the bad block takes slot 4 like a good one and is refused
// only when it is decoded. Slot 19 is past the end and sets no bit.
TEST_F(AddedVillagers, LoadingDecodesTheUsedSlotsAndSkipsDamagedOnes) {
    const std::vector<u8> good = block("good_other.bin");
    const std::vector<u8> bad = block("race_32.bin");
    mAN_set_cd(&Save_Get(added_animals), good.data(), 2);
    mAN_set_cd(&Save_Get(added_animals), bad.data(), 4);
    mAN_set_cd(&Save_Get(added_animals), good.data(), 19);  // no such slot
    EXPECT_EQ(Save_Get(added_animals).used, (1u << 2) | (1u << 4));
    mAN_regist_add_npc_info();
    EXPECT_EQ(common_data.add_animal_decoded, 1u << 2);
    // Slot 2 gives 0xE0EE, although the same block became 0xE0EC in the tests where it took slot
    // 0. The search by number goes through the decoded records, so 203, which none of them has,
    // gives 0.
    ASSERT_NE(mAN_getP_animalInfo(0xE0EE), nullptr);
    EXPECT_EQ(mAN_getP_animalInfo(0xE0EE)->number, 202);
    EXPECT_EQ(mAN_npc_num_2_npc_name(202), 0xE0EE);
    EXPECT_EQ(mAN_npc_num_2_npc_name(203), 0);
    EXPECT_EQ(mAN_get_free_compress_data_idx(&Save_Get(added_animals)), 0);
}

// An entry holds a used mark in byte 0 and the villager's number in byte 1, oldest first. Fifteen
// fit, so number 16 moves the others up by one and 1 is lost. Number 3, already listed, neither
// moves nor repeats.
TEST_F(AddedVillagers, ThePasswordListDropsTheOldestAndSkipsKnownVillagers) {
    for (u8 n = 1; n <= 15; n++) mAN_regist_pwdInfoTable(n);
    mAN_regist_pwdInfoTable(3);  // listed already
    EXPECT_EQ(player_->pwd_info[14][1], 15);
    mAN_regist_pwdInfoTable(16);
    EXPECT_EQ(player_->pwd_info[0][1], 2) << "the oldest dropped out";
    EXPECT_EQ(player_->pwd_info[14][1], 16);
    EXPECT_EQ(player_->pwd_info[14][0], 1);

    // A villager living here who knows the player: its password adds nothing.
    const std::vector<u8> data = block("good_other.bin");
    bring(&data);
    Save_Get(animals)[0].memory[0].player = player_->personal_id;
    for (auto& e : player_->pwd_info) std::memset(e, 0, 4);
    mAN_regist_pwdInfoTable(202);
    EXPECT_EQ(player_->pwd_info[0][0], 0);
    // The villager now remembers another player, so for this player the password counts as new and
    // is listed.
    Save_Get(animals)[0].memory[0].player = pid("Bob   ", "Ivra  ", 0xF002, 0x3042);
    mAN_regist_pwdInfoTable(202);
    EXPECT_EQ(player_->pwd_info[0][1], 202);
    mAN_regist_pwdInfoTable(9);
    EXPECT_EQ(mAN_check_pwdInfoTable(player_, &Save_Get(animals)[0].id), 0);
    // Removing entry 0 moves the later ones up, so 9 comes first and the last entry is free. An
    // index found before a removal is no longer valid after it.
    mAN_unregist_pwdInfoTable(player_, 0);
    EXPECT_EQ(player_->pwd_info[0][1], 9);
    EXPECT_EQ(player_->pwd_info[14][0], 0);
    EXPECT_EQ(mAN_check_pwdInfoTable(player_, &Save_Get(animals)[0].id), -1);
}

}  // namespace
