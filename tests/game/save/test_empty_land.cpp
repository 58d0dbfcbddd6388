// The empty land and the town merge over whole images: what the empty land
// loses, trees it changes, owned houses only, islands only when there; the
// villagers who left, the memories merged, the event word carried over.
#include "card_fixture.h"
#include "save/m_flashrom.h"

#include "frame/m_common_data.h"
#include "villagers/m_mail.h"
#include "villagers/m_npc_record.h"
#include "player_records/m_private.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace {

using Image = std::vector<u8>;

// The bytes go through memcpy because an offset may not be aligned for T. The value is read in the
// host's byte order, and off + sizeof v must stay inside the image.
template <typename T>
T get(const Image& img, u32 off) {
    T v;
    std::memcpy(&v, &img[off], sizeof v);
    return v;
}
template <typename T>
void put(Image& img, u32 off, T v) {
    std::memcpy(&img[off], &v, sizeof v);
}

// A block is 16 rows of 16 two-byte units, 512 bytes, stored row by row. unit(3, 4, 5) is 3 * 512
// + 2 * (16 * 5 + 4) = 1704 bytes past SAVE_FG_OFFSET.
u32 unit(s32 block, s32 ux, s32 uz) { return SAVE_FG_OFFSET + 512 * block + 2 * (16 * uz + ux); }

using card_fixture::player;

}  // namespace

TEST(EmptyLand, WhatTheEmptyLandLoses) {
    struct Case {
        u16 item;
        s32 lost;
    };
    // Neighbouring values pin the edges of the cleared ranges: 0x0029 stays and 0x002A goes,
    // 0x0042 goes and 0x0043 stays, and likewise at 0x0900 and 0x0920.
    const Case cases[] = {{0x0029, 0}, {0x002A, 1}, {0x0042, 1}, {0x0043, 0}, {0x08FF, 0}, {0x0900, 1},
                          {0x0920, 1}, {0x0921, 0}, {0x1000, 1}, {0x2ABC, 1}, {0x3FFF, 1}, {0x4000, 0},
                          {0xFE22, 1}, {0xFE23, 0}, {0x0804, 0}};
    for (const Case& c : cases) EXPECT_EQ(mFRm_check_clear_fg(c.item), c.lost) << std::hex << c.item;
}

TEST(EmptyLand, TownHousesAndPoliceBox) {
    Image img(COMMON_DATA_SAVE_IMAGE_SIZE, 0);
    put<u16>(img, unit(3, 4, 5), 0x1234);
    // Each block has 16 two-byte rows here, so row 5 of block 3 lies 32 * 3 + 2 * 5 = 106 bytes
    // in; the bit number within the word is the unit's x.
    put<u16>(img, SAVE_DEPOSIT_OFFSET + 32 * 3 + 2 * 5, 0xFFFF);  // every unit of row 5 buried
    // Three cases of the tree change: 0x0836 must turn into 0x0804, 0x0804 must stay, and 0x0867
    // must turn into 0x0868.
    put<u16>(img, unit(7, 0, 0), 0x0836);
    put<u16>(img, unit(7, 1, 0), 0x0804);
    put<u16>(img, unit(7, 2, 0), 0x0867);
    put<u16>(img, 142036, 0x2100);

    // House 0 has an owner and an island; house 1 none.
    const u32 home0 = SAVE_HOMES_OFFSET, home1 = SAVE_HOMES_OFFSET + sizeof(Home_info);
    const Personal_id owner = player(0);
    std::memcpy(&img[home0], &owner, sizeof owner);
    Personal_id none;
    mPr_ClearPersonalID(&none);
    std::memcpy(&img[home1], &none, sizeof none);
    // Both houses get the same contents, so a difference afterwards comes from the owner or the
    // island.
    for (u32 home : {home0, home1}) {
        put<u16>(img, home + 48 + 2216 + 10, 0x1500);  // furniture in the second room
        img[home + 48 + 2210] = 3;
        img[home + 6696 + 30] = 0x77;  // a letter's byte
        put<u16>(img, home + 8556, 0x0123);
    }
    put<s32>(img, home0 + 8736 + 5628, 0);  // an island
    put<u16>(img, home0 + 8736 + 16 + 40, 0x1111);
    put<s32>(img, home1 + 8736 + 5628, -1);
    put<u16>(img, home1 + 8736 + 16 + 40, 0x1111);

    mFRm_toEmptyLand(img.data());

    EXPECT_EQ(get<u16>(img, unit(3, 4, 5)), 0);
    EXPECT_EQ(get<u16>(img, SAVE_DEPOSIT_OFFSET + 32 * 3 + 2 * 5) & (1u << 4), 0u) << "the buried bit goes";
    EXPECT_NE(get<u16>(img, SAVE_DEPOSIT_OFFSET + 32 * 3 + 2 * 5), 0) << "other units keep theirs";
    EXPECT_EQ(get<u16>(img, unit(7, 0, 0)), 0x0804);
    EXPECT_EQ(get<u16>(img, unit(7, 1, 0)), 0x0804);
    EXPECT_EQ(get<u16>(img, unit(7, 2, 0)), 0x0868);
    EXPECT_EQ(get<u16>(img, 142036), 0);

    // The expected mailbox is built with mMl_clear_mail_box, so the test does not assume that a
    // cleared one is all zeros.
    Mail cleared[MAIL_BOX_NUM];
    mMl_clear_mail_box(cleared, MAIL_BOX_NUM);
    EXPECT_EQ(get<u16>(img, home0 + 48 + 2216 + 10), 0);
    EXPECT_EQ(img[home0 + 48 + 2210], 0);
    EXPECT_EQ(std::memcmp(&img[home0 + 6696], cleared, sizeof cleared), 0);
    EXPECT_EQ(get<u16>(img, home0 + 8556), 0);
    EXPECT_EQ(get<u16>(img, home0 + 8736 + 16 + 40), 0);
    // No owner: rooms, mail and Wobblets stay; no island: left alone.
    EXPECT_EQ(get<u16>(img, home1 + 48 + 2216 + 10), 0x1500);
    EXPECT_EQ(img[home1 + 6696 + 30], 0x77);
    EXPECT_EQ(get<u16>(img, home1 + 8556), 0x0123);
    EXPECT_EQ(get<u16>(img, home1 + 8736 + 16 + 40), 0x1111);
}

TEST(EmptyLand, MergeOfVillagersAndMemories) {
    Image dst(COMMON_DATA_SAVE_IMAGE_SIZE, 0), src(COMMON_DATA_SAVE_IMAGE_SIZE, 0);
    auto villagers = [](Image& img) { return reinterpret_cast<Animal_info*>(&img[SAVE_ANIMALS_OFFSET]); };
    auto players = [](Image& img) { return reinterpret_cast<Private_info*>(&img[SAVE_PRIVATE_OFFSET]); };
    // Zero bytes are not relied on as empty records: the clear functions empty each villager and
    // player id before the test fills a few.
    for (Image* img : {&dst, &src}) {
        for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) mNpc_ClearAnimalInfo(&villagers(*img)[i]);
        for (s32 p = 0; p < PLAYER_NUM; p++) mPr_ClearPersonalID(&players(*img)[p].personal_id);
    }
    const Personal_id pl = player(1);
    players(src)[2].personal_id = pl;
    auto make = [](Animal_info& a, u16 id) {
        a.id.npc_id = id;
        a.id.land_id = 0x3021;
        std::memcpy(a.id.land_name, "AB    ", 6);
        a.id.looks = 1;
    };
    // A: in both, knows the player in both. B: left, listed. C: left, not listed.
    make(villagers(dst)[0], 0xE001);
    make(villagers(dst)[1], 0xE002);
    make(villagers(dst)[2], 0xE003);
    make(villagers(src)[5], 0xE001);
    // The player sits in memory 3 on one side and memory 0 on the other, and the villager in slots
    // 0 and 5, so the merge has to match by identity, not by position.
    Animal_memory& dm = villagers(dst)[0].memory[3];
    Animal_memory& sm = villagers(src)[5].memory[0];
    dm.player = pl;
    sm.player = pl;
    reinterpret_cast<u8*>(&dm)[40] = 10;
    reinterpret_cast<u8*>(&sm)[40] = 99;
    reinterpret_cast<u8*>(&dm)[60] = 1;
    reinterpret_cast<u8*>(&sm)[60] = 7;
    // Clearing B takes one off this byte, 8 to 7; C, which is not listed, must not lower it
    // further.
    dst[44] = 8;
    // The two words are joined bit by bit: 0x0001 | 0x00F0 = 0x00F1.
    put<u32>(dst, 140408, 0x0001);
    put<u32>(src, 140408, 0x00F0);

    std::vector<Animal_personal_id> list(ANIMAL_NUM_MAX);
    // The unused entries are all zero and must match no villager. B's id stands at entry 4
    // although B is in slot 1, so the two positions need not agree.
    for (auto& id : list) std::memset(&id, 0, sizeof id);
    list[4] = villagers(dst)[1].id;

    mFRm_mergeAnimal(dst.data(), src.data(), list.data());

    EXPECT_EQ(villagers(dst)[0].id.npc_id, 0xE001);
    EXPECT_EQ(reinterpret_cast<u8*>(&villagers(dst)[0].memory[3])[40], 10) << "the friendship stays";
    EXPECT_EQ(reinterpret_cast<u8*>(&villagers(dst)[0].memory[3])[60], 7) << "the rest comes from the source";
    EXPECT_TRUE(mNpc_CheckFreeAnimalInfo(&villagers(dst)[1]));
    EXPECT_EQ(dst[44], 7);
    EXPECT_EQ(villagers(dst)[2].id.npc_id, 0xE003) << "not in the list: stays";
    EXPECT_EQ(get<u32>(dst, 140408), 0x00F1u);

    // No source: only the event step, which then does nothing.
    const Image before = dst;
    mFRm_mergeAnimal(dst.data(), nullptr, list.data());
    // Whole images are compared, so a change to any byte fails, even though the list still names
    // B.
    EXPECT_EQ(dst, before);
}
