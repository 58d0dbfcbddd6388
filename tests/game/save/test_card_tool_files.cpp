// The card files written by the tools/ builder, read through the card layer
// and the game's loader, repair, station check and passport trip: an
// independent writer of the town and passport layout against the game.
#include "card_fixture.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_game_start.h"
#include "save/m_card_station.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "pi_test.h"
#include "card_tool_files.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include "villagers/m_npc_record_types.h"

namespace {

using card_tool_files::put;
using Bytes = std::vector<unsigned char>;

const char* const kTown = "PellavineIvra_MURA";

class CardToolFiles : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_cards(arena_, sizeof arena_);
        ASSERT_FALSE(card_tool_files::dir().empty());
    }
    void TearDown() override {
        card_fixture::end_town();
    }
    // Loads the town at the title, then plays as its first player.
    s32 load_and_play() {
        CARDInit();
        const s32 cond = mCD_LoadLand();
        common_data.now_private = &Save_Get(private_info)[0];
        common_data.player_no = 0;
        l_mcd_keep_startCond = 2;
        return cond;
    }
    s32 station_check() {
        s32 answer = mCD_RESULT_BUSY, slot = -1;
        for (int n = 0; answer == mCD_RESULT_BUSY && n < 50; n++) answer = mCD_CheckStation_bg(&slot);
        return answer;
    }
    static void clear_card(char slot) { std::filesystem::remove_all(card_tool_files::card_dir(slot)); }

    pi_test::ScratchDir dir_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

}  // namespace

TEST_F(CardToolFiles, TownFilesLoadAsTheLoaderReadsThem) {
    struct Case {
        const char* file;
        s32 condition;
        bool from_backup;
        u16 land_id;
        const char* land_name;
        const char* player;
    };
    const Case cases[] = {
        {"this_town", 0, false, 0x3021, "PINE  ", "ANNA  "},
        {"other_town", 0, false, 0x3055, "OAK   ", "BERT  "},
        {"bad_main", 0, true, 0x3021, "PINE  ", "ANNA  "},
        {"bad_backup", 0, false, 0x3021, "PINE  ", "ANNA  "},
        {"bad_both", 2, false, 0, nullptr, nullptr},
        {"short", 2, false, 0, nullptr, nullptr},
        {"home_town", 0, false, 0x3021, "PINE  ", "ANNA  "},
    };
    // Card B is out: a broken town on A is the loader's answer, not B's room.
    PcCardFaults no_b{};
    no_b.before = [](const char*, s32 chan, const char*, void*) { return chan == 1 ? CARD_RESULT_NOCARD : 1; };
    pc_card_set_faults(&no_b);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        common_data_init();
        clear_card('a');
        put(c.file, 'a', kTown);
        CARDInit();
        EXPECT_EQ(mCD_LoadLand(), c.condition);
        EXPECT_EQ(common_data.land_slot, 0);
        if (c.condition != 0) continue;
        EXPECT_EQ(l_mcd_err_debug[5], c.from_backup ? 1 : 0) << "which copy was taken";
        EXPECT_EQ(Save_Get(land_id), c.land_id);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(Save_Get(land_name)), 6), c.land_name);
        const Personal_id& pid = Save_Get(private_info)[0].personal_id;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pid.player_name), 6), c.player);
        EXPECT_EQ(pid.land_id, c.land_id);
        EXPECT_EQ(pid.player_id, 0xF000);
        EXPECT_EQ(mFRm_CheckSaveData(), 1);
        // The town to go on playing: ANNA alone and at home, one villager.
        if (std::string(c.file) == "home_town") {
            EXPECT_EQ(Save_Get(private_info)[0].in_town, 1);
            for (s32 p = 1; p < PLAYER_NUM; p++)
                EXPECT_TRUE(mPr_NullCheckPersonalID(&Save_Get(private_info)[p].personal_id)) << p;
            EXPECT_EQ(Save_Get(animals)[0].id.npc_id, 0xE000);
            EXPECT_EQ(Save_Get(animals)[0].id.looks, 0);
        }
    }
    pc_card_set_faults(nullptr);
}

TEST_F(CardToolFiles, ABrokenCopyIsRepairedFromTheGoodOne) {
    struct Case {
        const char* file;
        s32 broken;      // the copy found broken; -1: nothing to repair
    };
    const Case cases[] = {{"bad_main", 0}, {"bad_backup", 1}, {"bad_both", -1}, {"this_town", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        clear_card('a');
        put(c.file, 'a', kTown);
        CARDInit();
        mCD_memMgr* m = &l_memMgr;
        mCD_ClearMemMgr_com2(m);
        ASSERT_EQ(mCD_bg_get_area_common(m, &m->ctrl_a, mCD_FILE_LAND, 2), 1);
        m->slot = 0;
        m->broken_part = -1;
        const s32 found = mCD_check_broken_land(m);
        EXPECT_EQ(found, c.broken >= 0 ? 1 : 0);
        if (c.broken >= 0) {
            EXPECT_EQ(m->broken_part, c.broken);
            ASSERT_EQ(mCD_repair_load_land(m), 1);
            s32 r = 0;
            for (int n = 0; r == 0 && n < 100; n++) r = mCD_repair_land(m);
            EXPECT_EQ(r, 1);
        }
        mCD_ClearMemMgr_com2(m);
        const int checked = pi_test::run_tool("check_card.py", {"save/card_a", "826f8268826d8264"});
        EXPECT_EQ(checked == 0, c.broken >= 0 || std::string(c.file) == "this_town");
    }
}

TEST_F(CardToolFiles, TheStationSeesTheOtherCardsTown) {
    put("this_town", 'a', kTown);
    ASSERT_EQ(load_and_play(), 0);
    struct Case {
        const char* file;  // on card B; null: an empty card
        s32 answer;
    };
    const Case cases[] = {
        {"other_town", 1},  // another town: the trip is on
        {"this_town", 12},  // the same town twice
        {"bad_both", 17},   // nothing good to go to
        {nullptr, 0},       // room for a passport
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "empty");
        clear_card('b');
        if (c.file) put(c.file, 'b', kTown);
        CARDInit();
        EXPECT_EQ(station_check(), c.answer);
    }
}

TEST_F(CardToolFiles, PassportsAreFoundOrRefused) {
    put("this_town", 'a', kTown);
    ASSERT_EQ(load_and_play(), 0);
    struct Case {
        const char* file;
        s32 station;  // 20: the player's own passport is there; 0: not taken, room for one
        s32 broken;
    };
    const Case cases[] = {{"passport", 20, 0}, {"passport_bad_sum", 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        clear_card('b');
        put(c.file, 'b', "PellavineIvra_PL_3");
        CARDInit();
        EXPECT_EQ(mCD_CheckPassportFile(), 1) << "a passport file is on card B";
        EXPECT_EQ(mCD_CheckBrokenPassportFile(1), c.broken);
        EXPECT_EQ(station_check(), c.station);
    }
}

TEST_F(CardToolFiles, AFullCardGivesNoPassportNumberAndCreatesNothing) {
    put("this_town", 'a', kTown);
    card_tool_files::put_all("full", 'b');
    ASSERT_EQ(load_and_play(), 0);
    const Bytes town = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    s32 answer = mCD_RESULT_BUSY, slot = -1;
    for (int n = 0; answer == mCD_RESULT_BUSY && n < 400; n++) answer = mCD_SaveStation_Passport_bg(&slot);
    EXPECT_EQ(answer, 11);
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator("save/card_b")) {
        (void)e;
        files++;
    }
    EXPECT_EQ(files, 127u);
    EXPECT_EQ(pi_test::read_file("save/card_a/PellavineIvra_MURA"), town);
}

namespace {

// What a card's folder holds, without opening anything that is not a
// regular file: each entry's name, kind and, for a file, its bytes.
std::string card_state(char slot) {
    namespace fs = std::filesystem;
    const fs::path root = card_tool_files::card_dir(slot);
    std::error_code ec;
    const fs::file_status top = fs::symlink_status(root, ec);
    if (fs::is_regular_file(top)) {
        const Bytes b = pi_test::read_file(root.string());
        return "a file of " + std::to_string(b.size()) + " bytes";
    }
    if (!fs::is_directory(top)) return "nothing";
    std::vector<std::string> lines;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::string line = fs::relative(e.path(), root).string();
        if (e.is_regular_file()) {
            const Bytes b = pi_test::read_file(e.path().string());
            unsigned sum = 0;
            for (unsigned char c : b) sum = sum * 31 + c;
            line += " file " + std::to_string(b.size()) + " " + std::to_string(sum);
        } else {
            line += e.is_directory() ? " folder" : " other";
        }
        lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

}  // namespace

// A town file on card A that is there but cannot be used is named on
// standard error and left as it is, whatever card B holds: the load reports
// the card problem instead of offering card B's room for a new town, and a
// good town on card B still loads.
TEST_F(CardToolFiles, AnUnusableTownOnCardAIsReportedAndKept) {
    const std::string town_path = card_tool_files::card_dir('a') + "/" + kTown;
    const Bytes good = card_tool_files::bytes("this_town");
    struct Damage {
        const char* what;
        void (*make)(const std::string& path, const Bytes& good);
        s32 condition;
        const char* said;
    };
    const Damage damages[] = {
        {"both copies fail their sums", [](const std::string&, const Bytes&) { put("bad_both", 'a', kTown); }, 2,
         "neither of its two copies"},
        {"version 0x7FFFFFFF", [](const std::string&, const Bytes&) { put("bad_version", 'a', kTown); }, 2,
         "neither of its two copies"},
        {"cut short", [](const std::string&, const Bytes&) { put("short", 'a', kTown); }, 2, "where a town file holds"},
        {"no bytes", [](const std::string& p, const Bytes&) { pi_test::write_file(p, {}); }, 2, "holds 0 bytes"},
        {"one sector too long",
         [](const std::string& p, const Bytes& g) {
             Bytes longer = g;
             longer.resize(g.size() + 0x2000);
             pi_test::write_file(p, longer);
         },
         2, "where a town file holds"},
        {"a folder with the town's name",
         [](const std::string& p, const Bytes& g) {
             std::filesystem::create_directories(p);
             pi_test::write_file(p + "/kept", g);
         },
         5, "is not a regular file"},
        {"a FIFO with the town's name", [](const std::string& p, const Bytes&) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); },
         5, "is not a regular file"},
        {"card A a plain file",
         [](const std::string&, const Bytes& g) {
             std::filesystem::remove_all(card_tool_files::card_dir('a'));
             pi_test::write_file(card_tool_files::card_dir('a'), g);
         },
         5, "is damaged"},
    };
    struct CardB {
        const char* what;
        const char* file;  // null: an empty card with room for a town
        const char* name;
    };
    const CardB card_bs[] = {
        {"card B empty", nullptr, nullptr},
        {"card B with a passport", "passport", "PellavineIvra_PL_3"},
        {"card B with a good town", "other_town", kTown},
    };
    for (const Damage& d : damages) {
        for (const CardB& b : card_bs) {
            SCOPED_TRACE(std::string(d.what) + ", " + b.what);
            common_data_init();
            clear_card('a');
            clear_card('b');
            std::filesystem::create_directories(card_tool_files::card_dir('a'));
            std::filesystem::create_directories(card_tool_files::card_dir('b'));
            if (b.file) put(b.file, 'b', b.name);
            d.make(town_path, good);
            const std::string a_before = card_state('a'), b_before = card_state('b');
            CARDInit();
            testing::internal::CaptureStderr();
            const s32 condition = mCD_LoadLand();
            const std::string said = testing::internal::GetCapturedStderr();
            const bool b_town = b.file && std::string(b.file) == "other_town";
            if (b_town) {
                EXPECT_EQ(condition, 0);
                EXPECT_EQ(common_data.land_slot, 1);
                EXPECT_EQ(Save_Get(land_id), 0x3055) << "card B's own town";
            } else {
                EXPECT_EQ(condition, d.condition) << "the card-problem scene, not a new town";
                EXPECT_EQ(common_data.land_slot, 0);
                EXPECT_EQ(Save_Get(land_id), 0);
            }
            EXPECT_NE(said.find("save/card_a"), std::string::npos) << said;
            EXPECT_NE(said.find(d.said), std::string::npos) << said;
            EXPECT_EQ(card_state('a'), a_before) << "card A is left as it was";
            EXPECT_EQ(card_state('b'), b_before);
        }
    }
    clear_card('a');
    std::filesystem::create_directories(card_tool_files::card_dir('a'));
}

// A card whose folder can be read but not written still gives its town;
// only its writes fail. (Run as the superuser the folder stays writable, so
// this then shows only that the town loads.)
TEST_F(CardToolFiles, AReadOnlyCardStillLoadsItsTown) {
    clear_card('b');
    std::filesystem::create_directories(card_tool_files::card_dir('b'));
    put("this_town", 'a', kTown);
    const std::string a = card_tool_files::card_dir('a');
    ASSERT_EQ(chmod((a + "/" + kTown).c_str(), 0444), 0);
    ASSERT_EQ(chmod(a.c_str(), 0555), 0);
    CARDInit();
    testing::internal::CaptureStderr();
    const s32 condition = mCD_LoadLand();
    const std::string said = testing::internal::GetCapturedStderr();
    chmod(a.c_str(), 0755);
    chmod((a + "/" + kTown).c_str(), 0644);
    EXPECT_EQ(condition, 0) << said;
    EXPECT_EQ(common_data.land_slot, 0);
    EXPECT_EQ(Save_Get(land_id), 0x3021);
    EXPECT_EQ(said.find("[CARD]"), std::string::npos) << said;
}

// With damage on both cards the lower condition is reported, card A on a
// tie: a damaged town file (2) before a card that cannot be read (5).
TEST_F(CardToolFiles, DamageOnBothCardsReportsTheLowerCondition) {
    struct Case {
        const char* a;  // a built file, or "fifo"
        const char* b;
        s32 condition, slot;
    } cases[] = {
        {"bad_both", "fifo", 2, 0},
        {"fifo", "bad_both", 2, 1},
        {"short", "bad_both", 2, 0},
        {"fifo", "fifo", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        common_data_init();
        for (char slot : {'a', 'b'}) {
            clear_card(slot);
            std::filesystem::create_directories(card_tool_files::card_dir(slot));
            const std::string what = slot == 'a' ? c.a : c.b;
            if (what == "fifo") {
                ASSERT_EQ(mkfifo((card_tool_files::card_dir(slot) + "/" + kTown).c_str(), 0644), 0);
            } else {
                put(what, slot, kTown);
            }
        }
        CARDInit();
        testing::internal::CaptureStderr();
        EXPECT_EQ(mCD_LoadLand(), c.condition);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(common_data.land_slot, c.slot);
        EXPECT_NE(said.find("card_a"), std::string::npos) << "both cards are named: " << said;
        EXPECT_NE(said.find("card_b"), std::string::npos) << said;
    }
    clear_card('a');
    clear_card('b');
}


// A town whose records lie beyond what the game writes, its checksum made
// to hold, loads with those records brought back within the game's limits
// and says so once; the next save writes the mended values, not the damage.
TEST_F(CardToolFiles, DamagedRecordsAreMendedAtLoadAndSavedMended) {
    struct Case {
        const char* name;
        u32 at;     // offset in the town image (in the diary record for a diary case)
        u32 size;   // bytes compared
        Bytes mended;
        const char* said;
        bool diary = false;
    } cases[] = {
        {"wallet", 448 + 148, 4, {0x9F, 0x86, 0x01, 0x00}, "wallet"},                    // 99,999
        {"loan", 448 + 152, 4, {0x70, 0x3A, 0x0F, 0x00}, "loan"},                        // 998,000
        {"savings", 448 + 4532, 4, {0xFF, 0xC9, 0x9A, 0x3B}, "savings"},                 // 999,999,999
        {"pocket", 448 + 100, 2, {0x00, 0x00}, "pocket"},
        {"villager_home", 115024 + 1425, 4, {0xFF, 0xFF, 0xFF, 0xFF}, "villager homes"},
        {"villager_count", 44, 1, {0x01}, "villager count"},
        {"house_size", 41792 + 38, 1, {0x2D}, "house sizes"},
        {"player_name", 448, 6, {'A', 'N', ' ', 'A', ' ', ' '}, "names"},
        {"design_palette", 448 + 4544 + 10, 1, {0x00}, "design palettes"},  // 16
        {"town_design_palette", 143392 + 10, 1, {0x03}, "design palettes"},
        {"design_order", 448 + 8896, 8, {0, 1, 2, 3, 4, 5, 6, 7}, "design order"},
        {"catalog_marks", 448 + 4232 + 160, 4, {0xFF, 0xFF, 0xFF, 0x00}, "catalog marks"},  // furniture 1280-1303
        {"song_marks", 448 + 4444 + 16, 4, {0xFF, 0x0F, 0x00, 0x00}, "catalog marks"},     // songs 128-139
        {"order", 448 + 4122, 4, {0, 0, 0, 0}, "orders"},
        {"fortune", 448 + 4116, 1, {0}, "fortune"},
        {"bridge", 143360, 8, Bytes(8, 0), "bridge record"},
        // The first page of the first player: 992 spaces in the 8-bit form.
        {"diary", 2, 8, Bytes(8, ' '), "diary pages", true},
        {"diary", 2 + 984, 8, Bytes(8, ' '), "diary pages", true},
    };
    // The diary goes through the save buffers kept in ARAM, as in the game.
    card_fixture::fake_aram = true;
    mCD_save_data_aram_malloc();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clear_card('a');
        clear_card('b');
        card_fixture::end_town();
        card_fixture::fresh_cards(arena_, sizeof arena_);
        put(std::string("damaged/") + c.name, 'a', kTown);
        testing::internal::CaptureStderr();
        ASSERT_EQ(load_and_play(), 0) << "the town is played, not refused";
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_EQ(said.find('\n'), said.rfind('\n')) << "said once: " << said;
        if (c.diary) {
            Bytes diary(mCD_DIARY_SIZE);
            ASSERT_TRUE(mCD_save_data_aram_to_main(diary.data(), mCD_DIARY_SIZE, 2));
            EXPECT_EQ(Bytes(diary.begin() + c.at, diary.begin() + c.at + c.size), c.mended);
        } else {
            EXPECT_EQ(Bytes(common_data.save.image + c.at, common_data.save.image + c.at + c.size), c.mended);
        }
        s32 answer = 25, slot = -1;
        for (s32 calls = 0; calls < 400 && answer == 25; calls++) answer = mCD_SaveHome_bg(1, &slot);
        ASSERT_EQ(answer, 0);
        ASSERT_TRUE(slot == 0 || slot == 1);
        const Bytes file = pi_test::read_file(card_tool_files::card_dir(slot == 0 ? 'a' : 'b') + "/" + kTown);
        ASSERT_EQ(file.size(), 0x72000u);
        if (c.diary) {
            const u32 at = mCD_DIARY_OFFSET + c.at;
            EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + c.size), c.mended) << "the diary saved";
            continue;
        }
        for (const u32 image : {card_fixture::kMain, card_fixture::kBackup}) {
            EXPECT_EQ(Bytes(file.begin() + image + c.at, file.begin() + image + c.at + c.size), c.mended)
                << "image at " << image;
        }
    }
    // The last value of each record the game writes loads untouched and
    // without a word: palette 15, the order 7 to 0, the last furniture,
    // wallpaper and song marks and the first wallpaper's and carpet's,
    // orders of the last furniture piece, wallpaper and song at shop level
    // 3 and of the first wallpaper, fortune 5.
    clear_card('a');
    clear_card('b');
    card_fixture::end_town();
    card_fixture::fresh_cards(arena_, sizeof arena_);
    put("genuine_edges", 'a', kTown);
    const Bytes edges = pi_test::read_file(card_tool_files::card_dir('a') + "/" + kTown);
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_and_play(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (const auto& [at, size] : {std::pair<u32, u32>{448 + 4544 + 10, 1}, {448 + 8896, 8}, {448 + 4232 + 160, 4},
                                   {448 + 4412, 16}, {448 + 4444 + 16, 4}, {448 + 4122, 16}, {448 + 4116, 1}}) {
        EXPECT_EQ(Bytes(common_data.save.image + at, common_data.save.image + at + size),
                  Bytes(edges.begin() + card_fixture::kMain + at, edges.begin() + card_fixture::kMain + at + size))
            << "at " << at;
    }
    card_fixture::fake_aram = false;
    // An undamaged town loads without a word.
    clear_card('a');
    card_fixture::end_town();
    card_fixture::fresh_cards(arena_, sizeof arena_);
    put("home_town", 'a', kTown);
    testing::internal::CaptureStderr();
    ASSERT_EQ(load_and_play(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// Every genuine town the tools write (the stages' and the demo's, a town
// of each kind the game keeps) loads with no mend line, its image and its
// diary exactly as the file holds them: a mend that changed what the game
// itself writes would show here before a player's save kept the loss.
TEST_F(CardToolFiles, EveryGenuineTownLoadsUnmended) {
    // Files that are broken or mended on purpose, and what is no town.
    const std::vector<std::string> not_genuine = {"bad_main", "bad_backup", "bad_both", "short", "bad_version",
                                                  "mended_names", "passport", "passport_bad_sum", "design_file"};
    card_fixture::fake_aram = true;
    mCD_save_data_aram_malloc();
    s32 towns = 0;
    for (const auto& e : std::filesystem::directory_iterator(card_tool_files::dir())) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || std::find(not_genuine.begin(), not_genuine.end(), name) != not_genuine.end())
            continue;
        const Bytes file = pi_test::read_file(e.path().string());
        if (file.size() != 0x72000u) continue;
        SCOPED_TRACE(name);
        towns++;
        clear_card('a');
        clear_card('b');
        card_fixture::end_town();
        card_fixture::fresh_cards(arena_, sizeof arena_);
        put(name, 'a', kTown);
        testing::internal::CaptureStderr();
        CARDInit();
        const s32 cond = mCD_LoadLand();
        const std::string said = testing::internal::GetCapturedStderr();
        ASSERT_EQ(cond, 0);
        EXPECT_EQ(said.find("mended"), std::string::npos) << said;
        EXPECT_TRUE(std::equal(file.begin() + card_fixture::kMain,
                               file.begin() + card_fixture::kMain + COMMON_DATA_SAVE_IMAGE_SIZE,
                               common_data.save.image))
            << "the town image changed at load";
        Bytes diary(mCD_DIARY_SIZE);
        ASSERT_TRUE(mCD_save_data_aram_to_main(diary.data(), mCD_DIARY_SIZE, 2));
        EXPECT_TRUE(std::equal(diary.begin(), diary.end(), file.begin() + mCD_DIARY_OFFSET))
            << "the diary changed at load";
    }
    EXPECT_GT(towns, 40) << "the tools' towns";
    card_fixture::fake_aram = false;
    clear_card('a');
}
