// Default villagers: the six of a new town, have-appeared bits, the event and
// masked registrations, and the name, sex, voice and song lookups.
#include "disc_data.h"
#include "records_fixture.h"

#include "frame/data_objects.h"
#include "villagers/m_npc_default.h"
#include "villagers/m_npc_name.h"

// Checks the default-villager tables and the lookups over them together with the resident records
// in the save. The tests write raw table bytes, swap them to host order with the conversion
// helper, call the mNpc functions and then read the residents, the have-appeared bits or the
// registered records back. Random numbers come from a script, so each shuffle has a known result
// and a known number of draws. The tables are globals shared by the tests, so the fixture zeroes
// them after each one.
extern s8 npc_grow_list[257];

namespace {

class VillagerDefaults : public RecordsTest {
protected:
    // Zeroes the global tables before the base class tears down, or shirts, permissions and songs
    // written by one test would reach the next.
    void TearDown() override {
        std::memset(npc_def_list, 0, sizeof(npc_def_list));
        std::memset(npc_grow_list, 0, sizeof(npc_grow_list));
        std::memset(npc_md_list, 0, sizeof(npc_md_list));
        RecordsTest::TearDown();
    }
    // Writes one 8-byte table record: the shirt high byte first in bytes 0-1, the umbrella in byte
    // 4 and the race in byte 5. Number 8 with shirt 0x2410 puts 0x24 at offset 64 and 0x10 at 65.
    // The conversion swaps in place, so both shirt bytes have to be written again before it runs a
    // second time on the same record.
    static void def(s32 number, u16 cloth, u8 umbrella, u8 race) {
        u8* d = npc_def_list + number * 8;
        d[0] = static_cast<u8>(cloth >> 8);
        d[1] = static_cast<u8>(cloth);
        d[4] = umbrella;
        d[5] = race;
        pi_test::convert_disc_records(d, 8, PC_FIXUP_REC8_LO);
    }
};

}  // namespace

// In the second case number 7 takes the place of the barred number 1. The other five villagers
// stay the same and all six looks must differ, so 1 and 7 share their looks.
TEST_F(VillagerDefaults, NewTownTakesOneVillagerOfEachLooks) {
    struct Case {
        const char* what;
        std::vector<std::pair<s32, s8>> permissions;
        std::vector<s32> villagers;  // numbers in record order
        std::vector<s32> appeared;   // marked without moving in
    } cases[] = {
        {"the unshuffled numbers", {}, {0, 1, 2, 4, 5, 8}, {}},
        {"permission -1 marks a number and passes it", {{1, -1}, {3, 2}}, {0, 2, 4, 5, 7, 8}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework runs SetUp once per test, so the second case calls it by hand. TearDown
        // does not run between the cases, which is why the permission list is cleared here as
        // well.
        SetUp();
        std::memset(npc_grow_list, 0, sizeof(npc_grow_list));
        for (const auto& p : c.permissions) npc_grow_list[p.first] = p.second;
        def(8, 0x2410, 3, 17);
        // Every swap exchanges entry 0 with itself: the numbers stay in order.
        scripted_rand::Script script(std::vector<f32>(2 * 236, 0.0f));
        mNpc_DecideLivingNpcMax(Save_Get(animals), 6);
        // Each of the 236 swaps takes two draws, 472 in all, so choosing the villagers afterwards
        // draws nothing more.
        EXPECT_EQ(script.draws(), 2 * 236);
        bool looks_seen[6] = {};
        for (size_t r = 0; r < c.villagers.size(); r++) {
            const Animal_info& a = Save_Get(animals)[r];
            EXPECT_EQ(a.id.npc_id, 0xE000 | c.villagers[r]) << r;
            EXPECT_EQ(a.id.looks, npc_looks_table[c.villagers[r]]);
            EXPECT_FALSE(looks_seen[a.id.looks]) << "looks twice";
            looks_seen[a.id.looks] = true;
            EXPECT_EQ(a.id.land_id, 0x3042);
            EXPECT_EQ(mNpc_GetHaveAppeared_idx(c.villagers[r]), 1);
        }
        EXPECT_EQ(mNpc_GetAnimalNum(), 6);
        for (s32 n : c.appeared) EXPECT_EQ(mNpc_GetHaveAppeared_idx(n), 1) << n;
        // Number 3 is passed over in both cases, with permission 0 and with permission 2, and
        // stays unmarked. Permission -1 is what marks a number that does not move in.
        EXPECT_EQ(mNpc_GetHaveAppeared_idx(3), 0);
        // A number past the 236 default villagers reads as already appeared, so it can't be picked
        // as a newcomer.
        EXPECT_EQ(mNpc_GetHaveAppeared_idx(300), 1);
    }
    // Looks at the save as the second case left it. Record 5 is villager 8, whose table entry was
    // filled with def.
    const Animal_info& v8 = Save_Get(animals)[5];
    EXPECT_EQ(v8.cloth, 0x2410) << "read big-endian from the disc table";
    EXPECT_EQ(v8.umbrella, 3);
    EXPECT_EQ(v8.race, 17);
}

TEST_F(VillagerDefaults, ShuffleDrawsPairsAndAFullTownCountsItsResidents) {
    villager(0, 0xE050, "Ann   ");
    villager(1, 0xE051, "Ben   ");
    // Two swaps: (1, 2), then (0, 0).
    scripted_rand::Script script{1.5f / 236, 2.5f / 236, 0.0f, 0.0f};
    s32 values[236];
    // A draw times 236, cut to a whole number, gives an entry: 1.5/236 gives 1 and 2.5/236 gives
    // 2. The half keeps float rounding from falling to the entry below.
    mNpc_MakeRandTable(values, 236, 2);
    EXPECT_EQ(values[1], 2);
    EXPECT_EQ(values[2], 1);
    EXPECT_EQ(script.left(), 0);
    // Numbers just outside 0-235 give permission 1 without reading the list.
    EXPECT_EQ(mNpc_GetDefGrowPermission(-1, npc_grow_list, 236), 1);
    EXPECT_EQ(mNpc_GetDefGrowPermission(236, npc_grow_list, 236), 1);
    EXPECT_EQ(mNpc_GetDefGrowPermissionName(0x1234), -1);
    mNpc_ResetHaveAppeared_common(Save_Get(npc_have_appeared), Save_Get(animals));
    // Numbers 0x50 and 0x51 share byte 10 of the bit array, as bits 0 and 1, which together make
    // 0x03.
    EXPECT_EQ(Save_Get(npc_have_appeared)[0x50 >> 3], 0x03);
    // Expects the count of default villagers with Ann's looks, less Ann herself, and less Ben too
    // if the table gives him the same looks.
    EXPECT_EQ(mNpc_GetLooks2NotHaveAppearedNum(npc_looks_table[0x50]),
              [] {
                  s32 n = 0;
                  for (s32 i = 0; i < 236; i++) n += npc_looks_table[i] == npc_looks_table[0x50];
                  return n;
              }() - (npc_looks_table[0x51] == npc_looks_table[0x50] ? 2 : 1));
    EXPECT_EQ(mNpc_GetLooks(0xE000), 2);
    EXPECT_EQ(mNpc_GetLooks(0xE000 + 235), 2);
    // 0xE0EC is 0xE000 + 236, the first id past the default table.
    EXPECT_EQ(mNpc_GetLooks(0xE0EC), 0) << "an added villager not decoded";
    EXPECT_EQ(mNpc_GetLooks(0xD001), 0);
}

TEST_F(VillagerDefaults, RegistrationsValidateShirtsAndBorrowRecords) {
    // A shirt that fails the check is stored as 0x2400: 0x1234 has another high byte, and 0x24FF
    // has a low byte out of range. 0xFE24 and 0 pass unchanged.
    const struct {
        u16 cloth, stored;
    } shirts[] = {{0x1234, 0x2400}, {0x24FF, 0x2400}, {0xFE24, 0xFE24}, {0x2455, 0x2455}, {0, 0}};
    for (const auto& s : shirts) {
        mNpc_ClearEventNpc();
        ASSERT_EQ(mNpc_RegistEventNpc(0xD010, 0xE001, 0xE001, s.cloth), 1);
        EXPECT_EQ(mNpc_GetSameEventNpc(0xD010)->cloth, s.stored) << std::hex << s.cloth;
    }
    // The last shirt's registration still holds slot 0, so these four fill slots 1-4.
    for (int i = 0; i < 4; i++) EXPECT_EQ(mNpc_RegistEventNpc(0xD020 + i, 0, 0, 0), 1);
    EXPECT_EQ(mNpc_RegistEventNpc(0xD030, 0, 0, 0), 0) << "five at most";
    mNpc_UnRegistEventNpc(mNpc_GetSameEventNpc(0xD021));
    // 0xD021 was the second of the four and sat in slot 2, which is now the first free one.
    EXPECT_EQ(mNpc_GetFreeEventNpcIdx(), 2);
    EXPECT_EQ(mNpc_GetSameEventNpc(0xD021), nullptr);

    def(4, 0x2433, 0, 0);
    Animal_info& resident = villager(3, 0xE009, "Pekoe ");
    resident.cloth = 0x2407;
    // No resident has id 0xE004, so the record is built from the default table, and shirt 0 asks
    // for the default shirt.
    ASSERT_EQ(mNpc_RegistMaskNpc(0xD076, 0xE004, 0), 1);
    const Mask_npc* stranger = mNpc_GetSameMaskNpc(0xD076);
    EXPECT_EQ(stranger->animal.id.npc_id, 0xE004) << "a fresh record with that villager's defaults";
    EXPECT_EQ(stranger->animal.id.looks, npc_looks_table[4]);
    EXPECT_EQ(stranger->cloth, 0x2433) << "the default shirt";
    // This id belongs to a resident, so the record is copied from him. The shirt 0x99 fails the
    // check and becomes 0x2400, not the resident's 0x2407.
    ASSERT_EQ(mNpc_RegistMaskNpc(0xD077, 0xE009, 0x99), 1);
    const Mask_npc* copy = mNpc_GetSameMaskNpc(0xD077);
    EXPECT_EQ(std::memcmp(copy->animal.id.name, "Pekoe ", 6), 0);
    EXPECT_EQ(copy->cloth, 0x2400);
    EXPECT_EQ(mNpc_RegistMaskNpc(0xD078, 0xE009, 0), 0) << "two at most";
    mNpc_ClearMaskNpc();
    EXPECT_EQ(mNpc_GetFreeMaskNpcIdx(), 0);
}

TEST_F(VillagerDefaults, SpecialNamesSexVoicesAndSongs) {
    const struct {
        s16 id;
        s32 sex, voice;
    } npcs[] = {{static_cast<s16>(0xD08E), 0, 9}, {static_cast<s16>(0xA004), 2, 2}, {static_cast<s16>(0xD007), 1, 8},
                {static_cast<s16>(0xD000), 0, 3}, {static_cast<s16>(0xA010), 0, 2}, {static_cast<s16>(0xD0FF), 0, 2}};
    for (const auto& n : npcs) {
        EXPECT_EQ(mNpc_GetActorSex(n.id), n.sex) << std::hex << n.id;
        EXPECT_EQ(mNpc_GetNpcSoundSpecNotAnimal(n.id), n.voice) << std::hex << n.id;
    }
    mNpc_ClearCacheName();
    EXPECT_EQ(mNpc_GetActorWorldNameP(static_cast<s16>(0xD0FF)), nullptr) << "no table entry, no name";
    u8 name[6];
    EXPECT_EQ(mNpc_GetCacheName(name, static_cast<s16>(0xD0FF), 1), 0);
    EXPECT_NE(mNpc_GetActorWorldNameP(static_cast<s16>(0xD08E)), nullptr);
    EXPECT_EQ(mNpc_GetCacheName(name, static_cast<s16>(0xD08E), 1), 1);

    const s32 sexes[8] = {1, 1, 0, 0, 0, 1, 2, 2};
    for (s32 looks = 0; looks < 8; looks++) EXPECT_EQ(mNpc_GetLooks2Sex(looks), sexes[looks]) << looks;
    EXPECT_EQ(mNpc_GetLooksSoundSpec(4), 3);
    EXPECT_EQ(mNpc_GetLooksSoundSpec(9), 2);

    // Each entry takes two bytes, so number 7 starts at offset 14. Bytes 0x2A and 0x11 read as
    // 0x2A11, whose low byte is the song index.
    npc_md_list[2 * 7] = 0x2A;
    npc_md_list[2 * 7 + 1] = 0x11;
    pi_test::convert_disc_records(npc_md_list + 2 * 7, 2, PC_FIXUP_U16);
    EXPECT_EQ(mNpc_GetMD(0xE007), 0x2A11);
    EXPECT_EQ(mNpc_GetMDIdx(0xE007), 0x11);
    EXPECT_EQ(mNpc_GetMDIdx(0xE008), -1);
    EXPECT_EQ(mNpc_GetMD(0xE000 + 236), 0);
    EXPECT_EQ(mNpc_GetMD(0xD007), 0);

    EXPECT_EQ(mNpc_GetNpcWorldNamePTableNo(0xE0FF), nullptr) << "low byte 0xFF";
    EXPECT_EQ(mNpc_GetNpcWorldNamePTableNo(0xE0F0), nullptr) << "an added villager not living here";
    // With no resident to take a name from, the placeholder name is copied instead. Once Mabel
    // lives here, the name comes from her record.
    mNpc_GetNpcWorldNameTableNo(name, 0xE0F0);
    EXPECT_EQ(std::memcmp(name, l_no_name_npc_name, 6), 0);
    villager(2, 0xE0F0, "Mabel ");
    EXPECT_EQ(std::memcmp(mNpc_GetNpcWorldNamePTableNo(0xE0F0), "Mabel ", 6), 0);
    u8 params[12];
    EXPECT_EQ(mNpc_get_npc_param(params, 0xE001), 0) << "no parameter resource";
}

TEST_F(VillagerDefaults, TitleSceneVillagersWithTheirHouses) {
    def(12, 0x2444, 1, 9);
    mNpc_title_demo_entry list[ANIMAL_NUM_MAX] = {};
    list[0] = {0xE00C, 2, 3, 7, 8};
    list[4] = {0xD001, 1, 1, 1, 1};
    // An id left in the record beforehand shows that an entry with a non-villager id clears the
    // record and doesn't merely skip it.
    Save_Get(animals)[4].id.npc_id = 0xE099;
    mNpc_SetAnimalTitleDemo(list, Save_Get(animals));
    const Animal_info& a = Save_Get(animals)[0];
    EXPECT_EQ(a.id.npc_id, 0xE00C);
    EXPECT_EQ(a.id.looks, npc_looks_table[12]);
    EXPECT_EQ(a.cloth, 0x2444);
    // The compare starts at home_unused, which stays 0, and runs on over the four home bytes in
    // the entry's order.
    const u8 home[5] = {0, 2, 3, 7, 8};
    EXPECT_EQ(std::memcmp(&a.home_unused, home, 5), 0);
    EXPECT_EQ(mNpc_CheckFreeAnimalInfo(&Save_Get(animals)[4]), 1) << "cleared, not a villager id";
    EXPECT_EQ(mNpc_GetAnimalNum(), 1);
}
