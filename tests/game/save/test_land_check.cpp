// The check of a town image from outside: the card tool's towns pass, and
// each count or index past its records or table is named, at its bounds and
// in the last record of each kind.
#include "save/m_save_image_hooks.h"

#include "card_tool_files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kMain = 0x10000, kPart = 0x2E000;

std::vector<u8> image_of(const std::string& file) {
    const std::vector<u8> bytes = card_tool_files::bytes(file);
    EXPECT_GE(bytes.size(), kMain + kPart) << file;
    if (bytes.size() < kMain + kPart) return std::vector<u8>(kPart);
    return std::vector<u8>(bytes.begin() + kMain, bytes.begin() + kMain + kPart);
}

std::string problem(const std::vector<u8>& image) {
    const char* p = mFRm_LandIndexProblem(image.data());
    return p != nullptr ? p : "";
}

}  // namespace

TEST(LandCheck, TheToolsTownsPass) {
    for (const char* file : {"this_town", "other_town", "home_town", "town_day", "errand_town", "winter_town",
                             "harvest_town", "sights_town", "buildings_town", "museum_town", "present_town"}) {
        EXPECT_EQ(problem(image_of(file)), "") << file;
    }
    EXPECT_NE(mFRm_LandIndexProblem(nullptr), nullptr);
}

TEST(LandCheck, CountsAndIndicesPastTheirTablesAreNamed) {
    const u32 last_player = mSI_PLAYERS + 3 * mSI_PLAYER_SIZE + mSI_PLAYER_POCKETS;
    const u32 last_home = mSI_HOMES + 3 * mSI_HOME_SIZE + mSI_HOME_SIZE_INFO;
    const u32 last_animal = mSI_ANIMALS + 14 * mSI_ANIMAL_SIZE + mSI_ANIMAL_HOME;
    struct Case {
        const char* what;
        u32 at;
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
        std::vector<u8> image = image_of("home_town");
        memcpy(image.data() + c.at, c.bytes.data(), c.bytes.size());
        const std::string said = problem(image);
        if (c.named[0] == 0) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(c.named), std::string::npos) << said;
        }
    }
}
