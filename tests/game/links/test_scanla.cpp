// The card reader's cards: lookups by the caller's card value, the daily
// indices of each series, and the day's record of card letters.
#include "links/m_scanla.h"

#include "frame/m_common_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include "player_records/m_private_types.h"

namespace {

// The value a caller passes: the card's first byte, then its second.
u16 value_of(u16 card_id) { return static_cast<u16>((card_id >> 8) | (card_id << 8)); }

TEST(Scanla, CardTableRows) {
    struct Case {
        const char* what;
        u16 value;
        s32 letter, save_idx, paper;
        u16 npc, present;
        s32 special;
    } cases[] = {
        {"card 1", 0x0100, 0, 0, 16, 0xD05D, 0x3138, 1},
        {"card 2", 0x0200, 1, 1, 0, 0xD004, 0x112C, 1},
        {"card 11: a villager", 0x0B00, 10, 10, 55, 0xE000, 0x11C4, 0},
        {"the last E card", value_of(0x401A), 306, 306, 55, 0xD037, 0x13D0, 1},
        {"the last A card", value_of(273), 272, 272, 0, 0, 0, 0},
        {"the first B card", value_of(0x1001), 273, 273, 0, 0, 0, 0},
        {"the last B card", value_of(0x1804), 280, 280, 0, 0, 0, 0},
        {"the G cards", value_of(0x6801), 282, 282, 0, 0, 0, 0},
        {"the first E card", value_of(0x4003), 283, 283, 0, 0, 0, 0},
        {"A card 274 is none", value_of(274), -1, 446, -1, 0, 0, 1},
        {"A card 0 is none", 0x0000, -1, 446, -1, 0, 0, 1},
        {"E card 2 is none", value_of(0x4002), -1, 446, -1, 0, 0, 1},
        {"C card 5", value_of(0x2005), -2, 331, -1, 0, 0, 0},
        {"C card 119", value_of(0x2000 + 119), -2, 445, -1, 0, 0, 0},
        {"C card 130: capped", value_of(0x2000 + 130), -2, 446, -1, 0, 0, 0},
        {"N card 20", value_of(0xD014), -2, 326, -1, 0, 0, 1},
        {"N card 0", value_of(0xD000), -2, 306, -1, 0, 0, 1},
        {"N card 21", value_of(0xD015), -2, 446, -1, 0, 0, 1},
        {"D card", value_of(0x3001), -1, 446, -1, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mEA_animal_scanla_info_to_letter_no(c.value), c.letter);
        EXPECT_EQ(mEA_animal_scanla_info_to_save_idx(c.value), c.save_idx);
        EXPECT_EQ(mEA_animal_scanla_info_to_paper_idx(c.value), c.paper);
        EXPECT_EQ(mEA_animal_scanla_info_to_npc_no(c.value), c.npc);
        EXPECT_EQ(mEA_animal_scanla_info_to_present(c.value), c.present);
        EXPECT_EQ(mEA_animal_scanla_info_to_check_special_npc(c.value), c.special);
    }
}

TEST(Scanla, EveryRowIsFoundAtItsRow) {
    for (s32 i = 0; i < mEA_CARD_ROWS; i++) {
        ASSERT_EQ(mEA_animal_scanla_info_to_letter_no(value_of(mEA_scanla_convert_dat[i].card_id)), i) << i;
    }
}

TEST(Scanla, CardHeader) {
    struct Case {
        u16 id;
        u8 series;
        s32 flag, number;
    } cases[] = {{0x0001, 'A', 0, 1}, {0x1801, 'B', 1, 1}, {0xF9FF, 'P', 1, 0x1FF}, {0x2E05, 'C', 1, 5}};
    for (const Case& c : cases) {
        u8 series = 0;
        s32 flag = -1, number = -1;
        mEA_get_character_card_header(&series, &flag, &number, value_of(c.id));
        EXPECT_EQ(series, c.series) << c.id;
        EXPECT_EQ(flag, c.flag) << c.id;
        EXPECT_EQ(number, c.number) << c.id;
    }
}

class ScanlaDayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(&Save_Get(private_info)[0], 0, sizeof(Private_info));
        common_data.now_private = &Save_Get(private_info)[0];
        today(2004, 2, 29);
    }
    void TearDown() override { common_data.now_private = nullptr; }
    void today(u16 y, u8 m, u8 d) {
        common_data.time.now_time.year = y;
        common_data.time.now_time.month = m;
        common_data.time.now_time.day = d;
    }
    Private_info* me() { return common_data.now_private; }
};

TEST_F(ScanlaDayTest, SetAndCheck) {
    struct Case {
        s32 set, check, want;
    } cases[] = {
        {0, 0, 1}, {0, 1, 0}, {7, 7, 1}, {8, 8, 1}, {445, 445, 1}, {445, 446, 0},
        {446, 446, 2}, {500, 446, 2}, {446, 500, 2}, {1000, 1000, 2},
    };
    for (const Case& c : cases) {
        std::memset(me()->letter_card, 0, sizeof me()->letter_card);
        mEA_SetLetterScanla(c.set);
        EXPECT_EQ(mEA_CheckLetterScanla(c.check), c.want) << c.set << " " << c.check;
    }
    // Bit i sits in byte i / 8 at bit i % 8.
    std::memset(me()->letter_card, 0, sizeof me()->letter_card);
    mEA_SetLetterScanla(13);
    EXPECT_EQ(me()->letter_card[1], 1 << 5);
    mEA_SetLetterScanla(446);
    EXPECT_EQ(me()->letter_card[55], 1 << 6);
    EXPECT_EQ(me()->letter_card_date.year, 2004);
    EXPECT_EQ(me()->letter_card_date.month, 2);
    EXPECT_EQ(me()->letter_card_date.day, 29);
}

TEST_F(ScanlaDayTest, ANewDayClearsTheBitsOnce) {
    mEA_SetLetterScanla(3);
    mEA_InitLetterScanla();  // the same day: kept
    EXPECT_EQ(mEA_CheckLetterScanla(3), 1);
    today(2004, 3, 1);
    mEA_InitLetterScanla();
    EXPECT_EQ(mEA_CheckLetterScanla(3), 0);
    // The date stays the last letter's until a letter comes.
    EXPECT_EQ(me()->letter_card_date.day, 29);
    mEA_SetLetterScanla(9);
    mEA_InitLetterScanla();
    EXPECT_EQ(mEA_CheckLetterScanla(9), 1);
    // Another year or month alone is another day.
    for (auto [y, m] : {std::pair<u16, u8>{2005, 3}, {2005, 4}}) {
        mEA_SetLetterScanla(9);
        today(y, m, 1);
        mEA_InitLetterScanla();
        EXPECT_EQ(mEA_CheckLetterScanla(9), 0) << y << " " << int(m);
    }
}

TEST(Scanla, NoProgramLoadedHere) {
    // The program's resource is not in this build's archives: nothing is
    // loaded, and cleaning up twice is harmless.
    mEA_GetCardDLProgram();
    EXPECT_EQ(mEA_dl_scanla_program_p(), nullptr);
    EXPECT_EQ(mEA_dl_scanla_program_size(), 0u);
    mEA_CleanCardDLProgram();
    mEA_CleanCardDLProgram();
    EXPECT_EQ(mEA_dl_scanla_program_p(), nullptr);
}

}  // namespace
