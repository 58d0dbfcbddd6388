// Villager compatibility, the town tune and the monument list and orders.
#include "records_fixture.h"

#include "villagers/m_town_tune.h"

using TownServices = RecordsTest;

// Pins the combined score of two villager records, then the part scores by themselves. Equal
// intelligence gives 127 and popularity 10 against 250 gives 240, the plain difference.
TEST_F(TownServices, CompatibilityScores) {
    struct Case {
        const char* what;
        u8 a[5], b[5];  // tribe, character, constellation, popularity, intelligence
        // The last three cases are the first one, worth 415, with a single field changed to a
        // value that is refused. The whole score then drops to 0, not just the part that field
        // feeds.
        s32 score;
    } cases[] = {
        {"characters 10 and 12, constellations 3 and 7, all else equal", {4, 10, 3, 50, 9}, {4, 12, 7, 50, 9}, 415},
        {"a low sum turns by the popularity difference", {3, 10, 0, 0, 0x80}, {9, 11, 1, 200, 0x7F}, 112},
        {"a good tribe pair in either order", {7, 0, 0, 0, 0}, {2, 3, 3, 0, 0xFF}, 128},
        {"character 20 in a record", {4, 20, 3, 50, 9}, {4, 12, 7, 50, 9}, 0},
        {"constellation 12 in a record", {4, 10, 3, 50, 9}, {4, 12, 12, 50, 9}, 0},
        {"tribe 64 in a record", {4, 10, 3, 50, 9}, {64, 12, 7, 50, 9}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mMG_paramC_matching_point(c.a, c.b), c.score);
    }
    EXPECT_EQ(mMG_get_tribe_point(24, 30), 128);
    EXPECT_EQ(mMG_get_tribe_point(25, 7), 0);
    EXPECT_EQ(mMG_get_tribe_point(1, 9), 32);
    EXPECT_EQ(mMG_get_character_point(3, 10), 0) << "pairs not listed";
    EXPECT_EQ(mMG_get_intelligence_point(0x12, 0x12), 127);
    EXPECT_EQ(mMG_get_popular_point(10, 250), 240);
}

TEST_F(TownServices, DefaultTuneNoteZeroOnTop) {
    mMld_SetDefaultMelody();
    EXPECT_EQ(Save_Get(town_tune), 0x78787ECEAEDE3FFEull);
    u8 notes[16];
    mMld_GetMelody(notes);
    const u8 expected[16] = {7, 8, 7, 8, 7, 14, 12, 14, 10, 14, 13, 14, 3, 15, 15, 14};
    EXPECT_EQ(std::memcmp(notes, expected, 16), 0);
    // The first note goes to the top four bits: 0xF1 leaves 1 there, and the closing 0x10 leaves 0
    // in the lowest four.
    const u8 loud[16] = {0xF1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0x10};
    mMld_SetSaveMelody(loud);
    EXPECT_EQ(Save_Get(town_tune), 0x123456789ABCDEF0ull) << "only the low four bits of each note";
}

TEST_F(TownServices, MonumentPlacesPricesAndOrders) {
    // The saved town blocks: (1, 1) four candidate markers; (2, 1) a
    // candidate, then a monument; (3, 1) an ordered monument.
    const auto put = [](s32 bx, s32 bz, s32 ux, s32 uz, u16 item) {
        // Blocks count from 1 here and units from 0, with 16 units to a row: block (2, 1), unit
        // (4, 2) is entry 36 of saved block 1.
        Save_Get(fg)[(bz - 1) * mFI_SAVED_BLOCKS_X + (bx - 1)][uz * 16 + ux] = item;
    };
    put(1, 1, 2, 1, 0x5810);
    put(1, 1, 5, 1, 0x5811);
    put(1, 1, 1, 3, 0x5812);
    put(1, 1, 9, 9, 0x5813);
    put(2, 1, 1, 1, 0x5814);
    put(2, 1, 4, 2, 0x5853);
    put(3, 1, 7, 7, 0x5865);
    mMM_place_c places[8];
    // Block (1, 1) gives three of its four markers, the later ones first, and 0x5813 is left out.
    // Block (2, 1) gives its monument instead of its candidate, so the count is 3 + 1 + 1.
    ASSERT_EQ(mMM_make_candidate_place_list(places, 8), 5);
    const u16 items[5] = {0x5812, 0x5811, 0x5810, 0x5853, 0x5865};
    for (int i = 0; i < 5; i++) EXPECT_EQ(places[i].item, items[i]) << i;
    EXPECT_EQ(places[0].unit_x, 1);
    EXPECT_EQ(places[0].unit_z, 3);
    EXPECT_EQ(places[3].block_x, 2);
    EXPECT_EQ(places[3].unit_x, 4);
    EXPECT_EQ(mMM_make_candidate_place_list(places, 2), 2);
    EXPECT_EQ(places[1].item, 0x5811);

    EXPECT_EQ(mMM_get_monument_price(0x5853), 18000);
    EXPECT_EQ(mMM_get_monument_price(0x5861), 30000);
    EXPECT_EQ(mMM_get_monument_price(0x5862), 0);
    // Numbers within a set start at 1. Number 7 of set 3 is held at 0x5861, and set 9 answers as
    // set 3 would: its number 2 is 0x5860, next after 0x585F.
    Save_Set(monument_set, 3);
    EXPECT_EQ(mMM_get_monument_name(1), 0x585F);
    EXPECT_EQ(mMM_get_monument_name(7), 0x5861);
    Save_Set(monument_set, 9);
    EXPECT_EQ(mMM_get_monument_name(2), 0x5860);
    EXPECT_EQ(mMM_check_monument_in_block(2, 1), 0x5853);

    Save_Set(monument_num, 1);
    const mMM_place_c onto_monument = {2, 1, 4, 2, 0x5857, {0, 0}};
    ASSERT_EQ(mMM_check_order(), 1);
    ASSERT_EQ(mMM_set_order(&onto_monument), 1);
    EXPECT_EQ(Save_Get(monument_num), 1) << "a standing monument is replaced";
    // An ordered monument is stored 15 above its finished item, so 0x5857 becomes 0x5866 at row 2,
    // column 4.
    EXPECT_EQ(mFI_BkNum2UtFGTop_field(2, 1)[2 * 16 + 4], 0x5857 + 15);
    EXPECT_EQ(mMM_check_order(), 0);
    EXPECT_EQ(mMM_set_order(&onto_monument), 0) << "one order at a time";
    // The pending order has to go first, or the next mMM_set_order would answer 0 as the one above
    // did.
    mMM_clear_order();
    const mMM_place_c onto_candidate = {1, 1, 2, 1, 0x5854, {0, 0}};
    ASSERT_EQ(mMM_set_order(&onto_candidate), 1);
    EXPECT_EQ(Save_Get(monument_num), 2);
    EXPECT_EQ(mMM_set_monument(), 0) << "no structure is built yet: the order stays";
    EXPECT_EQ(mMM_check_order(), 0);
}
