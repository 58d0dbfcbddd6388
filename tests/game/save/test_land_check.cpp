// The check of a town image from outside: the card tool's towns pass, and
// each count or index past its records or table is named, at its bounds and
// in the last record of each kind.
#include "m_save_image_hooks.h"

#include "card_tool_files.h"
#include "disc_data.h"
#include "field/m_field_conv.h"
#include "frame/data_objects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A card file must hold at least 0x10000 + 0x2E000 = 0x3E000 bytes for a town to be cut out of it.
constexpr size_t kMain = 0x10000, kPart = 0x2E000;

// Copies the bytes from 0x10000 up to, not including, 0x3E000. EXPECT_GE does not stop the
// function, so a short file is caught a second time and gives a zeroed image instead of iterators
// past its end.
std::vector<u8> image_of(const std::string& file) {
    const std::vector<u8> bytes = card_tool_files::bytes(file);
    EXPECT_GE(bytes.size(), kMain + kPart) << file;
    if (bytes.size() < kMain + kPart) return std::vector<u8>(kPart);
    return std::vector<u8>(bytes.begin() + kMain, bytes.begin() + kMain + kPart);
}

// The check answers null for a town that passes, and a std::string cannot be built from null, so a
// pass becomes the empty string. Tests compare with "" for a pass.
std::string problem(const std::vector<u8>& image) {
    const char* p = mFRm_LandIndexProblem(image.data());
    return p != nullptr ? p : "";
}

// The disc's block table holds `count` combination words while a test runs.
class LandCheck : public ::testing::Test {
protected:
    // The table is a global shared by the whole test program. Its first four bytes are kept as
    // they are, then replaced by a known count, so the verdict on a word does not depend on what
    // was loaded before.
    void SetUp() override {
        std::memcpy(saved_, data_combi_table_number, 4);
        words(kWords);
    }
    void TearDown() override { std::memcpy(data_combi_table_number, saved_, 4); }
    // The count is laid out high byte first, as the disc has it, and handed to put_disc_object:
    // 200 becomes 00 00 00 C8.
    static void words(u32 count) {
        const u8 be[4] = {u8(count >> 24), u8(count >> 16), u8(count >> 8), u8(count)};
        pi_test::put_disc_object(data_combi_table_number, be, 4);
    }
    // With this count the words 0 to 199 are known and 200 is the first one past the table.
    static constexpr u32 kWords = 200;
    u8 saved_[4] = {};
};

// Image values are stored low byte first: 0x5000 is written as 00 50, the same order the byte
// lists in the cases use.
void put16(std::vector<u8>& image, u32 at, u16 v) {
    image[at] = static_cast<u8>(v);
    image[at + 1] = static_cast<u8>(v >> 8);
}

u32 grid_unit(u32 block, u32 unit) { return mSI_FG + block * 2 * mSI_FG_UNITS + 2 * unit; }
// Each house has two island blocks, 0 and 1. Block 2 gives the first byte after the house's island
// grids, which one case uses on purpose.
u32 island_unit(u32 house, u32 block, u32 unit) {
    return mSI_HOMES + house * mSI_HOME_SIZE + mSI_HOME_ISLAND_FG + block * 2 * mSI_FG_UNITS + 2 * unit;
}

}  // namespace

TEST_F(LandCheck, TheToolsTownsPass) {
    // The later tests change single values in home_town and errand_town and expect a pass or one
    // named problem, which only means something if the untouched towns pass here.
    for (const char* file : {"this_town", "other_town", "home_town", "town_day", "errand_town", "winter_town",
                             "harvest_town", "sights_town", "buildings_town", "museum_town", "present_town"}) {
        EXPECT_EQ(problem(image_of(file)), "") << file;
    }
    EXPECT_NE(mFRm_LandIndexProblem(nullptr), nullptr);
}

TEST_F(LandCheck, CountsAndIndicesPastTheirTablesAreNamed) {
    // Index 3 is the last of four players and houses, and index 14 the last of fifteen villagers.
    // Aiming at these shows that the check reaches the end of each array.
    const u32 last_player = mSI_PLAYERS + 3 * mSI_PLAYER_SIZE + mSI_PLAYER_POCKETS;
    const u32 last_home = mSI_HOMES + 3 * mSI_HOME_SIZE + mSI_HOME_SIZE_INFO;
    const u32 last_animal = mSI_ANIMALS + 14 * mSI_ANIMAL_SIZE + mSI_ANIMAL_HOME;
    struct Case {
        const char* what;
        u32 at;
        // Written as stored, so wider values are low byte first: {5, 0, 0, 0} is 5 and four 0xFF
        // bytes are -1. The house byte packs two sizes of three bits each: 0x2D is 5 | 5 << 3,
        // size 5 with 5 ordered, and 0x30 is 6 << 3, only the order being too large.
        std::vector<u8> bytes;
        const char* named;  // "" where the value is within its table
    } cases[] = {
        {"fifteen villagers", mSI_NOW_NPC_MAX, {15}, ""},
        {"sixteen villagers", mSI_NOW_NPC_MAX, {16}, "villager count"},
        {"the last villager moving out", mSI_REMOVE_ANIMAL_NO, {14}, ""},
        {"no villager moving out", mSI_REMOVE_ANIMAL_NO, {0xFF}, ""},
        {"villager 15 moving out", mSI_REMOVE_ANIMAL_NO, {15}, "moving out"},
        {"sound option 2", mSI_SOUND_OPTION, {2}, ""},
        {"sound option 3", mSI_SOUND_OPTION, {3}, "sound option"},
        {"voice option 3", mSI_VOICE_OPTION, {3}, "voice option"},
        {"insect month 12", mSI_INSECT_TERM_MONTH, {12}, "insect month"},
        {"fishing half-month 24", mSI_FISH_TERM_NEXT, {24}, "half-month"},
        {"station 14", mSI_STATION_KIND, {14}, ""},
        {"station 15", mSI_STATION_KIND, {15}, "station kind"},
        {"station 0xFF", mSI_STATION_KIND, {0xFF}, "station kind"},
        {"monument row 5", mSI_MONUMENT_SET, {5}, "monument row"},
        {"ground set 2", mSI_GROUND_TEX_SET, {2}, ""},
        {"ground set 3", mSI_GROUND_TEX_SET, {3}, "ground texture"},
        {"five monuments", mSI_MONUMENT_NUM, {5, 0, 0, 0}, ""},
        {"six monuments", mSI_MONUMENT_NUM, {6, 0, 0, 0}, "monument count"},
        {"minus one monument", mSI_MONUMENT_NUM, {0xFF, 0xFF, 0xFF, 0xFF}, "monument count"},
        {"a bridge in block 5,6", mSI_ADDED_BRIDGE, {5, 6, 1}, ""},
        {"a bridge in block 0,1", mSI_ADDED_BRIDGE, {0, 1, 1}, "bridge"},
        {"a bridge in block 6,1", mSI_ADDED_BRIDGE, {6, 1, 1}, "bridge"},
        {"a bridge in block 1,7", mSI_ADDED_BRIDGE, {1, 7, 1}, "bridge"},
        {"no bridge, no block", mSI_ADDED_BRIDGE, {0, 0, 0}, ""},
        {"a pocket item no game makes", mSI_PLAYERS + mSI_PLAYER_POCKETS, {0xFF, 0xFF}, "pocket item"},
        {"the last player's last pocket", last_player + 2 * 14, {0x00, 0x50}, "pocket item"},
        {"house size 5, ordered 5", last_home, {0x2D}, ""},
        {"house size 6", mSI_HOMES + mSI_HOME_SIZE_INFO, {6}, "house size"},
        {"the last house ordered size 6", last_home, {0x30}, "house size"},
        {"the last villager's house in block 6", last_animal, {6, 1, 0, 0}, "villager's house"},
        {"a house in block 5,6 unit 15,15", last_animal, {5, 6, 15, 15}, ""},
        {"a house in block row 7", mSI_ANIMALS + mSI_ANIMAL_HOME, {1, 7, 0, 0}, "villager's house"},
        {"a house at unit 16", mSI_ANIMALS + mSI_ANIMAL_HOME, {1, 1, 0, 16}, "villager's house"},
        {"no house", mSI_ANIMALS + mSI_ANIMAL_HOME, {0xFF, 0xFF, 0xFF, 0xFF}, ""},
        // Bytes where a fifth player, house or sixteenth villager would lie
        // belong to other records: no rule of those reads them.
        {"past the last player", mSI_PLAYERS + 4 * mSI_PLAYER_SIZE + mSI_PLAYER_POCKETS, {0xFF, 0xFF}, ""},
        {"past the last house", mSI_HOMES + 4 * mSI_HOME_SIZE + mSI_HOME_SIZE_INFO, {0x3F}, ""},
        {"past the last villager", mSI_ANIMALS + 15 * mSI_ANIMAL_SIZE + mSI_ANIMAL_HOME, {9, 9, 99, 99}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh image for each case keeps one case's bytes from causing the next one's verdict.
        std::vector<u8> image = image_of("home_town");
        memcpy(image.data() + c.at, c.bytes.data(), c.bytes.size());
        const std::string said = problem(image);
        if (c.named[0] == 0) {
            EXPECT_EQ(said, "");
        } else {
            // Only a part of the message is looked for, so its wording can change around it. An
            // empty answer fails here too, which catches a bad value that was let through.
            EXPECT_NE(said.find(c.named), std::string::npos) << said;
        }
    }
}

TEST_F(LandCheck, GridItemsAndBlockWordsOutsideTheirTablesAreNamed) {
    // The last item of each kind-2 category and the one past it.
    u16 last_tool = 0, past_tool = 0;
    // Takes the first category that has between 1 and 255 items. With 36 items in category 2 the
    // last would be 0x2223 and the one past it 0x2224.
    for (u16 c = 0; c < 16 && past_tool == 0; c++) {
        // A count of 0 has no last item, and with 256 or more the number past the last would carry
        // into the category bits and name an item of the next category.
        if (item1_kinds[c] == 0 || item1_kinds[c] > 255) continue;
        last_tool = static_cast<u16>(0x2000 | c << 8 | (item1_kinds[c] - 1));
        past_tool = static_cast<u16>(last_tool + 1);
    }
    // A found value always has the 0x2000 bit set, so 0 can only mean that no category qualified.
    ASSERT_NE(past_tool, 0);
    struct Case {
        const char* what;
        u32 at;
        u16 value;
        const char* named;  // "" where the value is within its table
    } cases[] = {
        {"the last word of the table", mSI_COMBI, kWords - 1, ""},
        {"a word past the table", mSI_COMBI, kWords, "combination word"},
        {"the last block's word past the table", mSI_COMBI + 2 * 69, kWords, "combination word"},
        {"a known word turned", mSI_COMBI + 2 * 69, 0xC000 | (kWords - 1), ""},
        {"the largest word", mSI_COMBI, 0xFFFF, "combination word"},
        {"the last field object", grid_unit(0, 0), 0x0092, ""},
        {"past the field objects", grid_unit(0, 0), 0x0093, "town's grids"},
        {"before the flower rows", grid_unit(0, 0), 0x07FF, "town's grids"},
        {"the first flower row", grid_unit(0, 0), 0x0800, ""},
        {"the last flower row", grid_unit(0, 0), 0x0869, ""},
        {"before the boards", grid_unit(0, 0), 0x08FF, "town's grids"},
        {"the first board", grid_unit(0, 0), 0x0900, ""},
        {"past the flower rows", grid_unit(0, 0), 0x086A, "town's grids"},
        {"the last board", grid_unit(0, 0), 0x0920, ""},
        {"past the boards", grid_unit(0, 0), 0x0921, "town's grids"},
        {"a field object category with no rows", grid_unit(0, 0), 0x0A00, "town's grids"},
        {"the first furniture", grid_unit(29, 255), 0x1000, ""},
        {"the last furniture", grid_unit(29, 255), 0x345F, ""},
        {"past the furniture", grid_unit(29, 255), 0x3460, "town's grids"},
        {"the last furniture kind's end", grid_unit(29, 255), 0x3FFF, "town's grids"},
        {"the last item of a category", grid_unit(12, 77), last_tool, ""},
        {"past a category's items", grid_unit(12, 77), past_tool, "town's grids"},
        {"a villager's house", grid_unit(3, 40), 0x5000, ""},
        {"a house marker", grid_unit(3, 40), 0xA012, ""},
        {"an actor's reservation", grid_unit(3, 40), 0xFFFF, ""},
        {"the first island's first unit", island_unit(0, 0, 0), 0x0093, "island's grids"},
        {"the last island's last unit", island_unit(3, 1, 255), 0x3460, "island's grids"},
        {"the last island's last unit, a tree", island_unit(3, 1, 255), 0x0008, ""},
        // The bytes after the last island grid belong to the cottage, the
        // two after the last town grid are the first block's word.
        {"past the last island grid", island_unit(3, 2, 0), 0x3460, ""},
        {"past the last grid", grid_unit(30, 0), 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> image = image_of("errand_town");
        // Grid units and combination words are both two bytes wide, so one write serves both kinds
        // of case.
        put16(image, c.at, c.value);
        const std::string said = problem(image);
        if (c.named[0] == 0) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.named), std::string::npos) << said;
        }
    }
    // A disc without a block table knows no word at all.
    words(0);
    // The same town passes with 200 words. With a count of 0 even word 0 is past the table.
    // TearDown puts the saved count back.
    EXPECT_NE(problem(image_of("home_town")).find("combination word"), std::string::npos);
}

// Inputs in the fuzzer's form: bytes thrown over the grids and the words of a
// town. Each image is refused, or every unit and word it holds is one the
// game knows.
TEST_F(LandCheck, BytesThrownOverTheGridsAreRefusedOrKnown) {
    const std::vector<u8> town = image_of("errand_town");
    // The seed is fixed, so the 300 images are the same each time and a failing run number can be
    // repeated.
    u32 seed = 0x9E3779B9u, refused = 0;
    for (s32 run = 0; run < 300; run++) {
        std::vector<u8> image = town;
        // One to six bytes: run 0 throws 1, run 5 throws 6, run 6 starts again at 1.
        const u32 throws = 1 + run % 6;
        for (u32 t = 0; t < throws; t++) {
            seed = seed * 1664525u + 1013904223u;
            // The block words follow the grids directly, so one span in bytes covers both, two
            // bytes for each unit and each word.
            const u32 span = 2 * (mSI_FG_BLOCKS * mSI_FG_UNITS + mSI_COMBI_NUM);
            // The position comes from the bits above the lowest eight, the new value from the top
            // byte mixed with the lowest.
            image[mSI_FG + (seed >> 8) % span] = static_cast<u8>(seed >> 24 ^ seed);
        }
        if (!problem(image).empty()) {
            refused++;
            continue;
        }
        for (u32 u = 0; u < mSI_FG_BLOCKS * mSI_FG_UNITS; u++) {
            const u16 item = static_cast<u16>(image[mSI_FG + 2 * u] | image[mSI_FG + 2 * u + 1] << 8);
            // Each unit of an accepted image is tested again one by one, so a check that skips
            // part of the grids is found out.
            ASSERT_TRUE(mFRm_FieldItemOk(item)) << "run " << run << " unit " << u;
        }
        // The top two bits only turn a block and are masked off before the comparison: 0xC0C7 &
        // 0x3FFF is 199, still known, while 0xFFFF leaves 16383.
        for (u32 b = 0; b < mSI_COMBI_NUM; b++)
            ASSERT_LT((image[mSI_COMBI + 2 * b] | image[mSI_COMBI + 2 * b + 1] << 8) & 0x3FFF, kWords) << "run " << run;
    }
    // Both outcomes must occur: if every image were refused the loops above would never run, and
    // if none were, the bytes thrown would have tested no refusal.
    EXPECT_GT(refused, 0u);
    EXPECT_LT(refused, 300u);
}
