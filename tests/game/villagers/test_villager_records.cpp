// The villager records: identity, clearing, searches and the random pick of
// another villager.
#include "records_fixture.h"
#include "player_records/m_private_types.h"
#include "villagers/m_npc_record_types.h"

namespace {
// Checks how villager records are told apart, cleared, searched and drawn at random. The tests
// place residents at chosen indices of the save's animals array with the fixture's villager
// helper, and build bare identities with anm for the comparisons. Random picks are scripted
// through pick, which returns the middle of choice k's share of n equal parts, so that scaling and
// truncating gives k again. For example pick(2, 3) is about 0.833, and times 3 that is 2.5, which
// cuts to 2.
f32 pick(s32 k, s32 n) { return (static_cast<f32>(k) + 0.5f) / static_cast<f32>(n); }
}  // namespace

using VillagerRecord = RecordsTest;

// A default villager is matched by its id, while an added villager can sit in any slot and is
// matched by its number instead. Both need the same town, and a blank town name matches nothing,
// not even itself.
TEST_F(VillagerRecord, IdentityByNameAndNumberForAddedVillagers) {
    struct Case {
        const char* what;
        Animal_personal_id a, b;
        s32 equal;
    } cases[] = {
        {"the same default villager", anm(0xE010, "Pekoe "), anm(0xE010, "Pekoe "), 1},
        {"default villagers of other numbers", anm(0xE010, "Pekoe "), anm(0xE011, "Pekoe "), 0},
        {"added villagers in different slots", anm(0xE0EC, "Mabel ", 3), anm(0xE0F0, "Mabel ", 3), 1},
        {"added villagers of other numbers", anm(0xE0EC, "Mabel ", 3), anm(0xE0EC, "Mabel ", 4), 0},
        {"0xE0FF counts as added", anm(0xE0FF, "Mabel ", 3), anm(0xE0EC, "Mabel ", 3), 1},
        {"added and default never", anm(0xE0EC, "Pekoe "), anm(0xE010, "Pekoe "), 0},
        {"blank town names never", anm(0xE010, "Pekoe ", 0, "      "), anm(0xE010, "Pekoe ", 0, "      "), 0},
        {"other town ids", anm(0xE010, "Pekoe "), anm(0xE010, "Pekoe ", 0, "Ivra  ", 0x3043), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mNpc_CheckCmpAnimalPersonalID(&c.a, &c.b), c.equal);
    }
    EXPECT_EQ(mNpc_CheckCmpAnimalPersonalID(&cases[0].a, nullptr), 0);
    EXPECT_EQ(mNpc_AddedSlot(0xE0EC), 0);
    // The slot is the id less 0xE0EC: 0xE0FE gives 18, the last of 19 slots.
    EXPECT_EQ(mNpc_AddedSlot(0xE0FE), 18);
    EXPECT_EQ(mNpc_AddedSlot(0xE0FF), -1) << "passes the added test but indexes no slot";
    // A true result here doesn't promise a usable slot. Code that indexes by slot has to check
    // mNpc_AddedSlot for -1 as well.
    EXPECT_TRUE(mNpc_IsAddedId(0xE0FF));
}

TEST_F(VillagerRecord, ClearedRecordAndMemoryKeepOnlyTheirKeptBits) {
    Animal_info& a = Save_Get(animals)[0];
    // Fills the record with a non-zero pattern, so that a field the clearing forgets shows up as
    // 0x5A.
    std::memset(&a, 0x5A, sizeof(a));
    mNpc_ClearAnimalInfo(&a);
    EXPECT_EQ(a.id.npc_id, 0);
    EXPECT_EQ(a.id.land_id, 0xFFFF);
    EXPECT_EQ(a.id.looks, 6);
    EXPECT_EQ(a.id.name[0], 0xBF);
    // The unused byte is zeroed while the four home bytes after it become 0xFF, the value a
    // villager without a house also has.
    const u8 home[5] = {0, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(std::memcmp(&a.home_unused, home, 5), 0);
    EXPECT_EQ(a.word_ending[3], ' ');
    EXPECT_EQ(a.in_house, 1);
    EXPECT_EQ(mQst_type(&a.contest.info), mQst_TYPE_NONE);
    EXPECT_EQ(a.contest.sub_kind, 4);
    EXPECT_EQ(a.previous_land_name[0], ' ');
    EXPECT_EQ(a.memory[6].last_talk.year, 0xFFFF);
    EXPECT_EQ(a.memory[6].mail.type, 0xFF);
    EXPECT_EQ(a.memory[6].mail.date.month, 0xFF);
    EXPECT_EQ(a.race, 0);
    // A cleared record counts as free.
    EXPECT_EQ(mNpc_CheckFreeAnimalInfo(&a), 1);

    Animal_memory& m = a.memory[2];
    m.flags = 0xFF;
    m.action_talk = 0x1234;
    m.friendship = 50;
    m.mail.header_name_pos = 7;
    mNpc_ClearAnimalMemory(&m, 1);
    // Clearing a memory drops the low four flag bits and keeps the high four, along with
    // action_talk and the mail's header_name_pos. A plain memset over the record would lose them.
    EXPECT_EQ(m.flags, 0xF0);
    EXPECT_EQ(m.action_talk, 0x1234u);
    EXPECT_EQ(m.friendship, 0);
    EXPECT_EQ(m.mail.header_name_pos, 7);
    EXPECT_EQ(m.talk_land_name[0], ' ');
    mNpc_ClearIslandAnimalMemory(&m, 1);
    // The island variant ends with zero bytes where the ordinary one leaves spaces.
    EXPECT_EQ(m.talk_land_name[0], 0);

    Animal_info island;
    std::memset(&island, 0x5A, sizeof(island));
    mNpc_ClearIslandAnimalInfo(&island);
    EXPECT_EQ(island.previous_land_name[0], 0) << "left as zero bytes";
    EXPECT_EQ(island.memory[0].talk_land_name[0], 0);
}

TEST_F(VillagerRecord, SearchesAndCounts) {
    villager(3, 0xE010, "Pekoe ");
    // The same villager is placed twice because the two searches differ: by id the highest index
    // wins, by personal id the lowest.
    villager(9, 0xE010, "Pekoe ");
    // House position 0xFF, 0xFF is what a cleared record has too, so only the id shows that this
    // record is in use.
    Animal_info& homeless = villager(5, 0xE020, "Bones ", 0xFF, 0xFF);
    homeless.race = 4;
    Save_Get(animals)[9].race = 4;
    EXPECT_EQ(mNpc_SearchAnimalinfo(Save_Get(animals), 0xE010, ANIMAL_NUM_MAX), 9) << "the highest index";
    EXPECT_EQ(mNpc_GetAnimalInfoP(0xE020), &homeless);
    EXPECT_EQ(mNpc_GetAnimalInfoP(0xE030), nullptr);
    EXPECT_EQ(mNpc_CheckFreeAnimalInfo(&homeless), 0) << "arrived, no house yet";
    // Records 3, 5 and 9 are taken, which leaves index 0 as the first free one.
    EXPECT_EQ(mNpc_GetFreeAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX), 0);
    EXPECT_EQ(mNpc_GetAnimalNum(), 3);
    EXPECT_EQ(mNpc_GetSameRaceNum(4), 2);
    // Free records also hold race 0, so a count by race alone would include them. Only record 3 is
    // a resident of that race.
    EXPECT_EQ(mNpc_GetSameRaceNum(0), 1) << "free records are not counted";
    EXPECT_EQ(mNpc_GetSameRaceNum(32), 0);
    EXPECT_EQ(mNpc_GetSameLooksNum(0), 3);
    // Cleared records hold looks 6, so asking for 6 shows that they are left out of this count
    // too.
    EXPECT_EQ(mNpc_GetSameLooksNum(6), 0);
    const Animal_personal_id wanted = anm(0xE010, "Pekoe ");
    EXPECT_EQ(mNpc_SearchAnimalPersonalID(&wanted), 3) << "the first match";

    Personal_id player = pid("Alice ", "Ivra  ", 0xF001, 0x3042);
    common_data.now_private = &Save_Get(private_info)[0];
    common_data.now_private->personal_id = player;
    // Record 3 gets its parent before the call, so only record 9 and the homeless one are still
    // open to receive the current player.
    Save_Get(animals)[3].parent = pid("Bob   ", "Ivra  ", 0xF002, 0x3042);
    mNpc_SetParentNameAllAnimal();
    EXPECT_EQ(Save_Get(animals)[9].parent.player_id, 0xF001);
    EXPECT_EQ(Save_Get(animals)[3].parent.player_id, 0xF002) << "a parent once set stays";
    EXPECT_EQ(mPr_NullCheckPersonalID(&Save_Get(animals)[0].parent), 1) << "free records get none";
}

TEST_F(VillagerRecord, OtherVillagerDrawsAmongTheRest) {
    villager(1, 0xE001, "Ann   ");
    // Ben alone lives in block (3, 3), which the block tests below depend on.
    villager(4, 0xE004, "Ben   ", 3, 3);
    villager(7, 0xE007, "Cat   ");
    villager(8, 0xE008, "Dan   ");
    const Animal_personal_id ben = anm(0xE004, "Ben   ");
    {
        scripted_rand::Script script{pick(2, 3)};
        // Without Ben the choices are records 1, 7 and 8 in that order, so choice 2 is record 8.
        EXPECT_EQ(mNpc_GetOtherAnimalPersonalID(&ben, 1), &Save_Get(animals)[8]);
        EXPECT_EQ(script.draws(), 1);
    }
    {
        // Block (2, 2) holds Ann, Cat and Dan: only Ben is left, and he is excluded.
        scripted_rand::Script script{};
        EXPECT_EQ(mNpc_GetOtherAnimalPersonalIDOtherBlock(&ben, 1, 2, 2, 1), nullptr);
        // With no candidate left, the function returns before it draws, so the random sequence
        // doesn't move on.
        EXPECT_EQ(script.draws(), 0);
    }
    {
        scripted_rand::Script script{pick(0, 1)};
        // No one is excluded this time, so Ben is the single candidate outside block (2, 2), and
        // one draw is still taken.
        EXPECT_EQ(mNpc_GetOtherAnimalPersonalIDOtherBlock(nullptr, 0, 2, 2, 1), &Save_Get(animals)[4]);
    }
    Animal_personal_id all[4] = {anm(0xE001, "Ann   "), ben, anm(0xE007, "Cat   "), anm(0xE008, "Dan   ")};
    scripted_rand::Script script{};
    EXPECT_EQ(mNpc_GetOtherAnimalPersonalID(all, 4), nullptr);
    // The list holds four entries, so a count of 15 has to be refused before the list is read.
    EXPECT_EQ(mNpc_GetOtherAnimalPersonalID(all, 15), nullptr) << "more than 14 entries";
    EXPECT_EQ(script.draws(), 0);
}
