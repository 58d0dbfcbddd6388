// The card file table, names, comment lines, erased-land marks and the town
// image's header and checksums.
#include "save/m_card_file.h"
#include "save/m_flashrom.h"

#include "frame/m_common_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Parts 1 to 3 follow one another: 0x10000 + 0x2E000 = 0x3E000, and 0x3E000 + 0x2E000 = 0x6C000.
// Rows 4 and 8 start at 0 again. Arguments outside the table, -1 and 9, give 0 for both values.
TEST(CardFileTable, OffsetsSizesAndRows) {
    struct Row {
        s32 arg;
        u32 offset, size;
    };
    const Row rows[] = {{-1, 0, 0},       {0, 0, 0x10000},      {1, 0x10000, 0x2E000}, {2, 0x3E000, 0x2E000},
                        {3, 0x6C000, 0xE000}, {4, 0, 0x2000},   {8, 0, 0x3C000},       {9, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(mCD_get_offset(r.arg), r.offset) << r.arg;
        EXPECT_EQ(mCD_get_size(r.arg), r.size) << r.arg;
    }
    s32 result = 0;
    // Far smaller than any part, so the calls below must be refused before data is moved. Part 3
    // would end at 0x6C000 + 0xE000 = 0x7A000, beyond a town file of 0x72000 bytes.
    u8 data[16] = {};
    EXPECT_EQ(mCD_save_file(data, 9, 0, &result), -1);
    EXPECT_EQ(mCD_save_file(nullptr, 1, 0, &result), -1);
    EXPECT_EQ(mCD_save_file(data, 3, 0, &result), -1) << "part 3 would run past the file's end";
    EXPECT_EQ(mCD_load_file(data, -1, 0, &result), -1);
}

TEST(CardFileNames, NumbersAndPassportNames) {
    struct Num {
        s32 value;
        const char* text;
    };
    // The value is cut to a byte first: 300 - 256 = 44, and -1 becomes 255. No text is therefore
    // longer than three digits.
    for (const Num& n : {Num{0, "0"}, Num{7, "7"}, Num{40, "40"}, Num{255, "255"}, Num{300, "44"}, Num{-1, "255"}}) {
        // Four x's cover the longest case: "255" fills places 0 to 2 and place 3 must still hold
        // its x. The returned length is the only mark of where the text ends.
        char buf[8] = {'x', 'x', 'x', 'x'};
        const s32 len = mCD_set_number_str(buf, n.value);
        EXPECT_EQ(std::string(buf, len), n.text) << n.value;
        EXPECT_EQ(buf[len], 'x') << "no terminator";
    }
    struct Parse {
        const char* text;
        s32 value;
    };
    // Parsing stops after three digits, so "1234" gives 123. Empty text gives 0, and so does a
    // null pointer, which means a 0 doesn't prove that a digit was there.
    for (const Parse& p : {Parse{"12", 12}, Parse{"123", 123}, Parse{"1234", 123}, Parse{"", 0}, Parse{"9", 9}})
        EXPECT_EQ(mCD_set_to_num(p.text), p.value) << p.text;
    EXPECT_EQ(mCD_set_to_num(nullptr), 0);

    EXPECT_TRUE(mCD_CheckPassportFilename("PellavineIvra_PL_12"));
    // The underscore after PL is required, the number is not.
    EXPECT_TRUE(mCD_CheckPassportFilename("PellavineIvra_PL_"));
    EXPECT_FALSE(mCD_CheckPassportFilename("PellavineIvra_PL"));
    EXPECT_FALSE(mCD_CheckPassportFilename("PellavineIvra_MURA"));
    EXPECT_EQ(mCD_GetPassportFileIdx("PellavineIvra_PL_37"), 37);
    // The 16 covers the whole prefix, so the "0" after it isn't compared.
    EXPECT_TRUE(mCD_CheckFilename("PellavineIvra_MD0", "PellavineIvra_MD", 16));
    EXPECT_FALSE(mCD_CheckFilename("Pell", "PellavineIvra_MD", 16)) << "stops at the name's end";

    CARDStatus st{};
    // All other fields of the status stay zero, so this name and the company code are enough for a
    // match. Changing one company character is enough to lose it.
    std::strcpy(st.fileName, "PellavineIvra_PL_3");
    st.company[0] = st.company[1] = '7';
    EXPECT_TRUE(mCD_CheckPassportFileStatus(&st));
    st.company[1] = '8';
    EXPECT_FALSE(mCD_CheckPassportFileStatus(&st)) << "another maker's file";
}

// Expected lines from Python's shift_jis encoder.
TEST(CardFileNames, CommentLinesInShiftJis) {
    struct Case {
        // Six raw bytes, not a C string: the second case starts with a zero byte, so the functions
        // must go by the fixed length.
        const char* name;
        bool passport;
        std::string bytes;
    };
    // The spaces that pad a name leave no bytes in the line. "AB" gives 14 bytes and the blank
    // name 10, two for each letter.
    const Case cases[] = {
        {"AB    ", false, "\xA2\x82\x60\x82\x61\xA3\x91\xBA\x82\xCC\x8B\x4C\x98\x5E"},
        {"\x00\x01\x02\x03\x04\x05", true,
         std::string("\xA2\x82\xA0\x82\xA2\x82\xA4\x82\xA6\x82\xA8\x82\xA9\xA3\x82\xB3\x82\xF1\x82\xA8\x8F\x6F\x82\xA9"
                     "\x82\xAF\x92\x86")},
        {"      ", false, "\xA2\xA3\x91\xBA\x82\xCC\x8B\x4C\x98\x5E"},
    };
    for (const Case& c : cases) {
        u8 line[32];
        // Filled with 0xEE so that the zeros expected after the text, up to byte 31, must have
        // been written by the call.
        std::memset(line, 0xEE, sizeof line);
        if (c.passport) {
            mCD_get_passport_comment1(line, reinterpret_cast<const u8*>(c.name));
        } else {
            mCD_get_land_comment1(line, reinterpret_cast<const u8*>(c.name));
        }
        EXPECT_EQ(std::string(reinterpret_cast<char*>(line), c.bytes.size()), c.bytes);
        for (size_t i = c.bytes.size(); i < 32; i++) EXPECT_EQ(line[i], 0) << i;
    }
    // A six-letter name in the town line fits with its zero.
    u8 line[32];
    // Six letters take 12 bytes and the fixed parts 10, so the text ends at index 21 and the zero
    // follows at 22.
    mCD_get_land_comment1(line, reinterpret_cast<const u8*>("ABCDEF"));
    EXPECT_EQ(line[22], 0);
    EXPECT_EQ(line[21], 0x5E);
}

TEST(CardFileMarks, ErasedLandMarks) {
    u16 mark[4];
    for (int i = 0; i < 50; i++) {
        mCD_MakeProtectCode(mark);
        ASSERT_TRUE(mCD_CheckProtectCode(mark));
        ASSERT_EQ(mark[0], 0x3C1C);
        // The first word is fixed; the other three keep clear of both 0 and 65535. A 0 in one of
        // them, as in bad below, makes the check fail.
        for (int w = 1; w < 4; w++) ASSERT_TRUE(mark[w] >= 1 && mark[w] <= 65534);
    }
    u16 kept[4];
    std::memcpy(kept, mark, sizeof kept);
    EXPECT_TRUE(mCD_CompNoLandCode(mark, kept));
    // One bit in the last word, so a comparison that stopped before the fourth word would be
    // caught.
    kept[3] ^= 1;
    EXPECT_FALSE(mCD_CompNoLandCode(mark, kept));
    const u16 bad[4] = {0x3C1C, 5, 0, 9};
    EXPECT_FALSE(mCD_CheckProtectCode(bad));
    const u16 zero[4] = {};
    EXPECT_FALSE(mCD_CompNoLandCode(zero, zero)) << "a cleared mark never matches";
    EXPECT_TRUE(mCD_CheckInitProtectCode(zero));
    mCD_ClearNoLandProtectCode(mark);
    EXPECT_TRUE(mCD_CheckInitProtectCode(mark));
}

TEST(LandImage, ChecksumsCountEveryByte) {
    // Bytes are added as 16-bit words, low byte first: 01 02 is 0x0201. The odd 03 counts as a low
    // byte, giving 0x0204.
    const u8 three[3] = {0x01, 0x02, 0x03};
    EXPECT_EQ(mFRm_ReturnCheckSum(three, 3), 0x0201 + 0x03) << "an odd last byte counts";
    // 0xFFFF + 0x0002 = 0x10001, and only the low 16 bits are kept. The carry is not added back
    // in, which would give 2.
    const u8 wrap[4] = {0xFF, 0xFF, 0x02, 0x00};
    EXPECT_EQ(mFRm_ReturnCheckSum(wrap, 4), 0x0001);
    std::vector<u8> block(64);
    for (size_t i = 0; i < block.size(); i++) block[i] = static_cast<u8>(i * 13);
    u16 word;
    std::memcpy(&word, &block[18], 2);
    // The old checksum word is part of the sum, so it is passed in to be taken out again. The word
    // returned brings the whole block to 0.
    word = mFRm_GetFlatCheckSum(block.data(), 64, word);
    std::memcpy(&block[18], &word, 2);
    EXPECT_EQ(mFRm_ReturnCheckSum(block.data(), 64), 0);
    // The first byte, the high byte of the checksum word itself (bytes 18 and 19), and the last
    // byte. Flipping 0x40 shifts the sum by 0x40 or 0x4000, so it can't stay 0. The flips are kept
    // from round to round and the block is made flat again after each.
    for (size_t at : {0u, 19u, 63u}) {
        block[at] ^= 0x40;
        EXPECT_NE(mFRm_ReturnCheckSum(block.data(), 64), 0) << at;
        std::memcpy(&word, &block[18], 2);
        word = mFRm_GetFlatCheckSum(block.data(), 64, word);
        std::memcpy(&block[18], &word, 2);
        EXPECT_EQ(mFRm_ReturnCheckSum(block.data(), 64), 0) << at;
    }
}

class LandImageTest : public testing::Test {
protected:
    void SetUp() override {
        common_data_init();
        Save_Get(land_id) = 0x3042;
        std::memcpy(Save_Get(land_name), "TOWN  ", 6);
        common_data.time.now_time = lbRTC_time{1, 2, 3, 4, 5, 6, 2026};
        // 0xCD marks bytes that mFRm_MakeLandImage failed to write, such as the tail that must
        // come out as zeros.
        image_.assign(COMMON_DATA_SAVE_IMAGE_SIZE, 0xCD);
    }
    std::vector<u8> image_;
};

TEST_F(LandImageTest, MadeImagesCarryHeaderAndChecksum) {
    mFRm_MakeLandImage(image_.data());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&image_[4]), 4), "JLPV");
    s32 version;
    std::memcpy(&version, &image_[0], 4);
    EXPECT_EQ(version, 6);
    // The land id 0x3042 from SetUp, low byte first.
    EXPECT_EQ(image_[8], 0x42);
    EXPECT_EQ(image_[9], 0x30);
    EXPECT_EQ(image_[10], 1);
    EXPECT_EQ(mFRm_ReturnCheckSum(image_.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0);
    for (size_t i = COMMON_DATA_SAVE_DATA_SIZE; i < image_.size(); i++) ASSERT_EQ(image_[i], 0) << i;
    EXPECT_TRUE(mFRm_CheckLandImage(image_.data()));

    struct Damage {
        const char* what;
        size_t at;
        u8 value;
        bool ok = false;  // still a town image
    };
    const Damage damages[] = {
        {"a byte", 0x20000, 0x11},   {"game code", 4, 'K'}, {"land id high byte", 9, 0x31}, {"version 7", 0, 7},
        {"version 4", 0, 4},         {"version 5 (the earlier edition's)", 0, 5, true},
        {"a land id other than the town's own", 8, 0x43}};
    for (const Damage& d : damages) {
        std::vector<u8> bad = image_;
        const u8 old = bad[d.at];
        bad[d.at] = d.value;
        // The damage at 0x20000 is left uncorrected because there the broken sum is what must be
        // noticed.
        if (d.at != 0x20000) {
            // Keep the sum flat so only the header is at fault.
            u16 word;
            std::memcpy(&word, &bad[18], 2);
            // An odd offset is the high byte of its word. Raising byte 9 from 0x30 to 0x31 adds
            // 0x100 to the sum, so the checksum word drops by 0x100; version 6 to 7 at offset 0
            // takes just 1 off.
            word = static_cast<u16>(word - (d.at & 1 ? (d.value - old) << 8 : d.value - old));
            std::memcpy(&bad[18], &word, 2);
            ASSERT_EQ(mFRm_ReturnCheckSum(bad.data(), COMMON_DATA_SAVE_IMAGE_SIZE), 0) << d.what;
        }
        EXPECT_EQ(mFRm_CheckLandImage(bad.data()) != 0, d.ok) << d.what;
    }
    // A land id of 0x31xx fails even when it is the one expected.
    mFRm_chk_t header;
    std::memcpy(&header, image_.data(), sizeof header);
    header.land_id = 0x3100;
    EXPECT_FALSE(mFRm_CheckSaveData_common(&header, 0x3100));
    // A cleared header must fail even when 0xFFFF is the id asked for.
    mFRm_ClearSaveCheckData(&header);
    EXPECT_FALSE(mFRm_CheckSaveData_common(&header, 0xFFFF));
}

TEST_F(LandImageTest, InstallingAVersionFiveImageMovesItsTime) {
    mFRm_MakeLandImage(image_.data());
    s32 five = 5;
    std::memcpy(&image_[0], &five, 4);
    // Wipes the town in memory, so the land id and time checked below must come from the image.
    common_data_init();
    // Stale bytes behind the save data. The install has to clear them, as the last check shows on
    // the first one.
    std::memset(common_data.save.image + COMMON_DATA_SAVE_DATA_SIZE, 0x77, 0x800);
    mFRm_InstallLandImage(image_.data());
    EXPECT_EQ(Save_Get(land_id), 0x3042);
    EXPECT_TRUE(mFRm_CheckSaveData());
    // For a version 5 image the header's save time also ends up in board_last_run_time. The second
    // of 1 goes back to the time set in SetUp.
    EXPECT_EQ(std::memcmp(&Save_Get(board_last_run_time), Save_Get(save_check).save_time, 8), 0);
    EXPECT_EQ(Save_Get(board_last_run_time).sec, 1);
    EXPECT_EQ(common_data.save.image[COMMON_DATA_SAVE_DATA_SIZE], 0);
}

}  // namespace

#include "save/m_land.h"

namespace {

TEST(LandNameAndId, ComparesIdsAndVisitors) {
    const u8* empty = reinterpret_cast<const u8*>("      ");
    const u8* town = reinterpret_cast<const u8*>("ABCDEF");
    // An empty name matches nothing, not even another empty name.
    EXPECT_FALSE(mLd_CheckCmpLandName(empty, empty));
    EXPECT_FALSE(mLd_CheckCmpLandName(empty, town));
    EXPECT_TRUE(mLd_CheckCmpLandName(town, town));
    EXPECT_FALSE(mLd_CheckCmpLand(town, 0x3001, town, 0x3002));
    // mLd_CheckId takes more than mLd_MakeLandId hands out: 0xF3FF passes, while made ids stay
    // within 0x3000 to 0x30FF.
    for (u16 id : {0x3000, 0xF3FF, 0x30FF}) EXPECT_TRUE(mLd_CheckId(id)) << id;
    for (u16 id : {0x1000, 0x2FFF, 0x0000}) EXPECT_FALSE(mLd_CheckId(id)) << id;
    for (int i = 0; i < 64; i++) {
        const u16 id = mLd_MakeLandId();
        ASSERT_GE(id, 0x3000);
        ASSERT_LE(id, 0x30FF);
    }
    EXPECT_TRUE(mLd_PlayerManKindCheckNo(4));
    // The cast drops the high byte, 0x104 - 0x100 = 4, so this is the accepted number again.
    EXPECT_TRUE(mLd_PlayerManKindCheckNo(static_cast<u8>(0x104)));
    EXPECT_FALSE(mLd_PlayerManKindCheckNo(3));

    common_data_init();
    mLd_LandInfoInit();
    EXPECT_EQ(Save_Get(land_present), 1);
    EXPECT_EQ(Save_Get(land_id) & 0xFF00, 0x3000);
    std::memcpy(Save_Get(land_name), "ABCDEF", 6);
    EXPECT_TRUE(mLd_CheckThisLand(town, Save_Get(land_id)));
    // The card's name with a text-command byte is the town whose load made
    // it a space, wherever the byte stands; another name is not.
    struct Case {
        const char* town;
        const char* card;
        bool same;
    };
    // The literals are split after an escape because a hex escape takes in every hex digit that
    // follows: unsplit, the D, E and F would become part of it.
    const Case cases[] = {
        {"AB DEF", "AB\x7f" "DEF", true},
        {"AB DEF", "ABXDEF", false},
        {" BCDEF", "\x7f" "BCDEF", true},  // its first byte
        {"ABCDE ", "ABCDE\x80", true},     // its last, a tag's byte
        {"A CD F", "A\x80" "CD\x7f" "F", true},
    };
    for (const Case& c : cases) {
        std::memcpy(Save_Get(land_name), c.town, 6);
        EXPECT_EQ(mLd_CheckThisLand(reinterpret_cast<const u8*>(c.card), Save_Get(land_id)), c.same) << c.town;
    }
    mLd_ClearLandName(Save_Get(land_name));
    EXPECT_FALSE(mLd_CheckThisLand(Save_Get(land_name), Save_Get(land_id))) << "an empty name is no town";
    // This test has no fixture, so it clears the town from common_data itself before the next one
    // runs.
    common_data_init();
}

}  // namespace
