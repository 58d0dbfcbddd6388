// Saves killed at any moment: a child process runs a save and is killed
// just before its N-th card call that changes the card, for every N (the
// letters save also at points spread over its changes of the host's disk,
// its commit on its own thread as in the program). The card must then hold
// a good town (old or new), the design or letters file old or new, and no
// stray hidden copy once the card is mounted again.
#include "card_fixture.h"
#include "card_kill.h"
#include "write_kill.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_keep.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

std::vector<std::string> hidden_files(const char* path) {
    std::vector<std::string> out;
    if (DIR* d = opendir(path)) {
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) out.push_back(e->d_name);
        }
        closedir(d);
    }
    return out;
}

bool image_ok(const unsigned char* image) { return mFRm_CheckLandImage(image) != 0; }

class CardKill : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_town(arena_, sizeof arena_);
    }
    void TearDown() override {
        card_fixture::end_cards();
    }
    static s32 finish(s32 (*step)()) {
        s32 answer = 25;
        for (int i = 0; i < 400 && answer == 25; i++) answer = step();
        return answer;
    }
    static s32 town_save() {
        s32 slot;
        return mCD_SaveHome_bg(1, &slot);
    }
    // Runs `step` to its end in a child killed before changing call `n`;
    // true when the child was killed (false: the save ended first).
    static bool killed_run(s32 n, s32 (*step)()) {
        return card_kill::killed_run(n, [step] { return finish(step) == 0; }, "the save");
    }
    // The town file, when there is one, holds two good images whose
    // villager count is one of the two given.
    static void expect_good_town(int n, std::initializer_list<int> counts) {
        const Bytes town = pi_test::read_file("save/card_a/PellavineIvra_MURA");
        if (town.empty()) return;
        ASSERT_EQ(town.size(), 0x72000u) << n;
        for (u32 at : {0x10000u, 0x3E000u}) {
            EXPECT_TRUE(image_ok(&town[at])) << "kill before change " << n << " image at " << at;
            bool known = false;
            for (int c : counts) known = known || town[at + 44] == c;
            EXPECT_TRUE(known) << n;
        }
    }
    static void expect_load_cleans(int n) {
        CARDInit();
        mCD_LoadLand();
        EXPECT_EQ(hidden_files("save/card_a"), std::vector<std::string>{}) << n;
    }

    pi_test::ScratchDir dir_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

TEST_F(CardKill, FirstSave) {
    // The first save: nothing, a temporary file or a good town.
    Save_Get(now_npc_max) = 5;
    int n = 1;
    for (; killed_run(n, town_save); n++) {
        expect_good_town(n, {5});
        CARDInit();
        const s32 cond = mCD_LoadLand();
        EXPECT_EQ(cond, 0) << "a card with room or a town: " << n;
        EXPECT_EQ(hidden_files("save/card_a"), std::vector<std::string>{}) << n;
        common_data_init();
        Save_Get(land_id) = 0x3021;
        std::memcpy(Save_Get(land_name), "AB    ", 6);
        Save_Get(now_npc_max) = 5;
        std::remove("save/card_a/PellavineIvra_MURA");
        std::remove("save/card_a/PellavineIvra_MURA_d");
    }
    EXPECT_GT(n, 10) << "the first save changes the card many times";
}

TEST_F(CardKill, SaveOverATown) {
    // Every part old or new, each a good image.
    Save_Get(now_npc_max) = 5;
    ASSERT_EQ(finish(town_save), 0);
    const Bytes before = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    Save_Get(now_npc_max) = 6;
    int n = 1;
    for (; killed_run(n, town_save); n++) {
        expect_good_town(n, {5, 6});
        expect_load_cleans(n);
        pi_test::write_file("save/card_a/PellavineIvra_MURA", before);
        common_data_init();
        Save_Get(land_id) = 0x3021;
        std::memcpy(Save_Get(land_name), "AB    ", 6);
        Save_Get(card_save_flag) = 1;
        Save_Get(now_npc_max) = 6;
    }
    EXPECT_GT(n, 10);
}

// The letters save as the program runs it: one call a frame, the commit
// on its own thread while the calls go on.
bool letters_save_in_the_background(const Bytes* record, s32 file_no) {
    pc_card_set_background_commit(1);
    s32 answer = 25;
    for (int i = 0; i < 100000 && answer == 25; i++) {
        answer = mCD_SavePostOffice_bg(record->data(), 0, file_no);
        if (answer == 25) usleep(50);
    }
    pc_card_set_background_commit(0);
    return answer == 0;
}

TEST_F(CardKill, LettersSaveKilledAtAnyDiskChange) {
    if (!write_kill::kAvailable) GTEST_SKIP() << "tracing children needs x86-64 Linux";
    Save_Get(now_npc_max) = 5;
    ASSERT_EQ(finish(town_save), 0);
    ASSERT_EQ(finish([] {
                  u8 o[2], x[6], y[6];
                  return mCD_LET_GetSpaceSlot_check_light_main_bg(o, x, y);
              }),
              0);
    static Bytes record(mCD_LETTER_RECORD_SIZE, 0x31);
    ASSERT_TRUE(letters_save_in_the_background(&record, 5));
    Bytes loaded(mCD_LETTER_RECORD_SIZE);
    ASSERT_EQ(mCD_LoadLetter(0, 0, loaded.data()), 0);
    const Bytes town = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    const Bytes letters = pi_test::read_file("save/card_a/PellavineIvra_LT0");
    Save_Get(now_npc_max) = 6;
    std::fill(record.begin(), record.end(), 0x32);
    auto save = [] { return letters_save_in_the_background(&record, 0); };
    CARDInit();
    const write_kill::Run whole = write_kill::run(0, save);
    if (!whole.traced) GTEST_SKIP() << "this machine does not let a test trace its child";
    ASSERT_TRUE(whole.ok) << "the save fails without a kill";
    EXPECT_EQ(pi_test::read_file("save/card_a/PellavineIvra_LT0")[0x1460 + 100], 0x32);
    for (int n : write_kill::spread_points(whole.changes, 20, 0x1E77E5)) {
        pi_test::write_file("save/card_a/PellavineIvra_MURA", town);
        pi_test::write_file("save/card_a/PellavineIvra_LT0", letters);
        CARDInit();
        const write_kill::Run r = write_kill::run(n, save);
        ASSERT_TRUE(r.killed) << n << " of " << whole.changes;
        expect_good_town(n, {5, 6});
        const Bytes f = pi_test::read_file("save/card_a/PellavineIvra_LT0");
        ASSERT_EQ(f.size(), 0xA000u) << n;
        EXPECT_EQ(mFRm_ReturnCheckSum(&f[0x1460], mCD_LETTER_RECORD_SIZE), 0) << n;
        EXPECT_TRUE(f == letters || f[0x1460 + 100] == 0x32) << "the letters file old or new, killed at " << n;
        // A town saved without its letters file would have given away the
        // letters the file does not hold.
        const Bytes t = pi_test::read_file("save/card_a/PellavineIvra_MURA");
        if (f == letters) {
            EXPECT_TRUE(t == town) << "the town saved without its letters file, killed at " << n;
        }
        expect_load_cleans(n);
        common_data_init();
        Save_Get(land_id) = 0x3021;
        std::memcpy(Save_Get(land_name), "AB    ", 6);
        Save_Get(card_save_flag) = 1;
        Save_Get(now_npc_max) = 6;
        common_data.now_private = &Save_Get(private_info)[0];
    }
}

TEST_F(CardKill, DesignSave) {
    Save_Get(now_npc_max) = 5;
    ASSERT_EQ(finish(town_save), 0);
    static Bytes record(mCD_DESIGN_RECORD_SIZE, 0x31);
    ASSERT_EQ(finish([] {
                  u8 o[2], x[6], y[6];
                  return mCD_GetSpaceSlot_check_light_main_bg(o, x, y);
              }),
              0);
    ASSERT_EQ(finish([] { return mCD_SaveMydesign_bg(record.data(), 0, 5); }), 0);
    Bytes loaded(mCD_DESIGN_RECORD_SIZE);
    ASSERT_EQ(mCD_LoadMydesign(0, 0, loaded.data()), 0);
    const Bytes town = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    const Bytes design = pi_test::read_file("save/card_a/PellavineIvra_MD0");
    Save_Get(now_npc_max) = 6;
    std::fill(record.begin(), record.end(), 0x32);
    int n = 1;
    for (; killed_run(n, [] { return mCD_SaveMydesign_bg(record.data(), 0, 0); }); n++) {
        expect_good_town(n, {5, 6});
        const Bytes f = pi_test::read_file("save/card_a/PellavineIvra_MD0");
        ASSERT_EQ(f.size(), 0x10000u) << n;
        EXPECT_EQ(mFRm_ReturnCheckSum(&f[0x1460], mCD_DESIGN_RECORD_SIZE), 0) << n;
        EXPECT_TRUE(f[0x1460 + 100] == 0x31 || f[0x1460 + 100] == 0x32) << n;
        expect_load_cleans(n);
        pi_test::write_file("save/card_a/PellavineIvra_MURA", town);
        pi_test::write_file("save/card_a/PellavineIvra_MD0", design);
        common_data_init();
        Save_Get(land_id) = 0x3021;
        std::memcpy(Save_Get(land_name), "AB    ", 6);
        Save_Get(card_save_flag) = 1;
        Save_Get(now_npc_max) = 6;
        common_data.now_private = &Save_Get(private_info)[0];
    }
    EXPECT_GT(n, 10);
}

}  // namespace
