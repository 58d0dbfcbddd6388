// The game start on host-folder cards: the start conditions' answers and
// timing, the town written back, and the passport erased or rewritten
// beside it with the roll-back of a failed passport step.
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_game_start.h"
#include "save/m_card_pc_hooks.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "pi_test.h"
#include "card_fixture.h"
#include "scenes/ruvex_town_save.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace card_fixture;

s32 (*g_answer)(const char* call, s32 chan, const char* name) = nullptr;
int g_writes = 0;

s32 before(const char* call, s32 chan, const char* name, void*) {
    if (std::strcmp(call, "CARDWrite") == 0 || std::strcmp(call, "CARDCreate") == 0 ||
        std::strcmp(call, "CARDDelete") == 0)
        g_writes++;
    return g_answer ? g_answer(call, chan, name) : 1;
}


class GameStart : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_cards(arena_, sizeof arena_);
        town_with_player(player(0, 0x3021));
        Save_Get(private_info)[0].in_town = 1;
        faults_.before = before;
        pc_card_set_faults(&faults_);
        g_writes = 0;
    }
    void TearDown() override {
        g_answer = nullptr;
        end_town();
        // A finished start loads the 8-bit games' shared save; later saves
        // of other tests must not find it set up.
        std::memset(ruvexCommonSave, 0, sizeof ruvexCommonSave);
    }
    void save_town() {
        ASSERT_EQ(save_home(), 0);
        g_writes = 0;
    }
    struct Run {
        s32 answer, slot, calls;
    };
    Run start(s32 player_no, s32 idx, s32 cond) {
        Run r{25, -7, 0};
        while (r.answer == 25 && r.calls < 400) {
            r.answer = mCD_InitGameStart_bg(player_no, idx, cond, &r.slot);
            r.calls++;
        }
        return r;
    }
    Bytes file(const std::string& name, const char* slot = "a") {
        return pi_test::read_file(std::string("save/card_") + slot + "/" + name);
    }
    static Bytes part(const Bytes& f, u32 off) { return Bytes(f.begin() + off, f.begin() + off + 0x2E000); }

    pi_test::ScratchDir dir_;
    PcCardFaults faults_{};
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

}  // namespace

TEST_F(GameStart, ConditionsWithoutCardWork) {
    struct Case {
        s32 cond, player;
        s32 answer, calls;
        s32 kind;
    };
    const Case cases[] = {
        {0, 0, 0, 3, 15},    // a new town answers at once, silently
        {7, 0, 0, 3, 15},    // out of range counts as a new town
        {2, 1, 0, 112, 16},  // a new player: held like any card procedure
        {1, 0, 7, 112, -1},  // no town file on either card
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cond);
        common_data.start_kind = -1;
        // A new player needs a valid town in memory.
        Save_Get(save_check).code = mFRm_GAME_CODE;
        Save_Get(save_check).land_id = 0x3021;
        const Run r = start(c.player, 0, c.cond);
        EXPECT_EQ(r.answer, c.answer);
        EXPECT_EQ(r.calls, c.calls);
        if (c.answer == 0) { EXPECT_EQ(r.slot, 0); }
        EXPECT_EQ(common_data.start_kind, c.kind);
        EXPECT_EQ(g_writes, 0);
        EXPECT_EQ(l_memMgr.slot, -1) << "the record is released";
        EXPECT_EQ(l_mcd_keep_startCond, c.answer == 0 ? (c.cond > 5 ? 0 : c.cond) : l_mcd_keep_startCond);
        common_data_init();
        Save_Get(land_id) = 0x3021;
        std::memcpy(Save_Get(land_name), "AB    ", 6);
        Save_Get(private_info)[0].personal_id = player(0, 0x3021);
        common_data.now_private = &Save_Get(private_info)[0];
    }
}

TEST_F(GameStart, AResidentContinuesAndTheTownIsWrittenBack) {
    save_town();
    Save_Get(private_info)[0].reset_code = 0;
    const Run r = start(0, 0, 1);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.calls, 112);
    EXPECT_EQ(r.slot, 0);
    const Bytes f = file("PellavineIvra_MURA");
    ASSERT_EQ(f.size(), 0x72000u);
    EXPECT_EQ(part(f, kMain), part(f, kBackup));
    Private_info saved;
    std::memcpy(&saved, &f[kMain + SAVE_PRIVATE_OFFSET], sizeof saved);
    EXPECT_NE(saved.reset_code, 0u) << "the new reset code reached the card";
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);

    // Condition 5 makes the data and then fails.
    common_data.start_kind = -1;
    const Run five = start(0, 0, 5);
    EXPECT_EQ(five.answer, 2);
    EXPECT_EQ(common_data.start_kind, 7);
}

TEST_F(GameStart, PassportOfAResidentComingHomeIsErasedAfterTheTown) {
    save_town();
    pi_test::write_file("save/card_b/PellavineIvra_PL_3", passport(player(0, 0x3021)));
    ASSERT_EQ(mCD_GetPlayerNum(), 1);

    // The erase fails: the old backup goes back over the new main part and
    // the erase's code is given with the passport's slot.
    const Bytes before_file = file("PellavineIvra_MURA");
    g_answer = [](const char* call, s32 chan, const char*) -> s32 {
        return std::strcmp(call, "CARDDelete") == 0 && chan == 1 ? CARD_RESULT_BROKEN : 1;
    };
    Run r = start(0, 0, 3);
    EXPECT_EQ(r.answer, 4);
    EXPECT_EQ(r.slot, 1);
    Bytes f = file("PellavineIvra_MURA");
    EXPECT_EQ(part(f, kMain), part(before_file, kBackup));
    EXPECT_EQ(part(f, kBackup), part(before_file, kBackup));
    EXPECT_FALSE(file("PellavineIvra_PL_3", "b").empty());
    EXPECT_EQ(Save_Get(private_info)[0].reset_code, 0u) << "a failed start clears the reset code";

    g_answer = nullptr;
    ASSERT_EQ(mCD_GetPlayerNum(), 1);
    r = start(0, 0, 3);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(r.slot, 0);
    EXPECT_TRUE(file("PellavineIvra_PL_3", "b").empty()) << "the passport is gone";
    f = file("PellavineIvra_MURA");
    EXPECT_EQ(part(f, kMain), part(f, kBackup));
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
}

TEST_F(GameStart, AVisitorsPassportIsRewrittenWithTheNewResetCode) {
    save_town();
    const Personal_id guest = player(5, 0x3055);
    pi_test::write_file("save/card_b/PellavineIvra_PL_0", passport(guest));
    ASSERT_EQ(mCD_GetPlayerNum(), 1);
    const Run r = start(4, 0, 3);
    EXPECT_EQ(r.answer, 0);
    EXPECT_EQ(common_data.player_no, 4);
    const Bytes pp = file("PellavineIvra_PL_0", "b");
    ASSERT_EQ(pp.size(), 0x8000u);
    EXPECT_EQ(mFRm_ReturnCheckSum(&pp[0x3040], 13504), 0);
    Private_info rec;
    std::memcpy(&rec, &pp[0x3060], sizeof rec);
    EXPECT_TRUE(mPr_CheckCmpPersonalID(&rec.personal_id, &guest));
    EXPECT_NE(rec.reset_code, 0u);
    EXPECT_EQ(std::memcmp(&pp[0], "PellavineIvra", 13), 0);

    // A passport whose sum is off is not taken: the start fails, nothing
    // is written.
    Bytes bad = passport(guest);
    bad[0x3040 + 200] ^= 1;
    pi_test::write_file("save/card_b/PellavineIvra_PL_0", bad);
    char name[32] = "PellavineIvra_PL_0";
    mCD_SetCardPrivateTable(&l_mcd_card_private_table[0], &guest, name);
    g_writes = 0;
    EXPECT_NE(start(4, 0, 3).answer, 0);
    EXPECT_EQ(g_writes, 0);
}

namespace {
const char* old_edition(s32, const char* name, void*) {
    return std::strncmp(name, "OLD", 3) == 0 ? "VPMJ77" : nullptr;
}
Bytes old_file(u8 fill, bool main_good, bool backup_good) {
    Bytes f(0x72000, 0);
    for (u32 off : {0x2000u, 0x20000u}) {
        const bool good = off == 0x2000u ? main_good : backup_good;
        std::fill(f.begin() + off + 32, f.begin() + off + 64, static_cast<u8>(fill + (off == 0x2000u ? 0 : 1)));
        u16 sum = mFRm_GetFlatCheckSum(&f[off], 0x1E000, 0);
        if (!good) sum ^= 0x10;
        std::memcpy(&f[off], &sum, 2);
    }
    return f;
}
}  // namespace

TEST_F(GameStart, EarlierEditionFilesAndTheEraseSave) {
    faults_.game_code = old_edition;
    pc_card_set_faults(&faults_);
    std::vector<u8> dest(mCD_OLD_DATA_SIZE, 0);
    // This edition's own files are never taken.
    pi_test::write_file("save/card_a/THIS", old_file(0x10, true, true));
    EXPECT_EQ(mCD_CheckLoadOldData(dest.data()), 0);
    // Main copy damaged, backup good: the backup's start is handed over.
    pi_test::write_file("save/card_b/OLD1", old_file(0x20, false, true));
    CARDInit();
    EXPECT_EQ(mCD_CheckLoadOldData(nullptr), 1);
    EXPECT_EQ(mCD_CheckLoadOldData(dest.data()), 1);
    EXPECT_EQ(dest[40], 0x21) << "the backup copy";
    // A second earlier-edition file without a good copy is passed over.
    pi_test::write_file("save/card_a/OLD2", old_file(0x40, false, false));
    CARDInit();
    std::fill(dest.begin(), dest.end(), 0);
    EXPECT_EQ(mCD_CheckLoadOldData(dest.data()), 1);
    EXPECT_EQ(dest[40], 0x21);

    // The erase-player save: a failing backup write still answers 0.
    faults_.game_code = nullptr;
    pc_card_set_faults(&faults_);
    save_town();
    // Writes after the main part's transaction closed fail.
    static bool wrote, closed;
    wrote = closed = false;
    g_answer = [](const char* call, s32, const char*) -> s32 {
        if (std::strcmp(call, "CARDWrite") == 0) {
            if (closed) return CARD_RESULT_BROKEN;
            wrote = true;
        }
        if (std::strcmp(call, "CARDClose") == 0 && wrote) closed = true;
        return 1;
    };
    const Bytes before_file = file("PellavineIvra_MURA");
    Save_Get(private_info)[0].money = 4321;
    s32 answer = 25, slot = -7, calls = 0;
    while (answer == 25 && calls < 400) {
        answer = mCD_SaveErasePlayer_bg(&slot);
        calls++;
    }
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(calls, 112);
    const Bytes f = file("PellavineIvra_MURA");
    Private_info saved;
    std::memcpy(&saved, &f[kMain + SAVE_PRIVATE_OFFSET], sizeof saved);
    EXPECT_EQ(saved.money, 4321u);
    EXPECT_TRUE(closed);
    EXPECT_EQ(part(f, kBackup), part(before_file, kBackup)) << "the old backup stays whole";
}

// From its first call to its answer the start is a card procedure running:
// what points the card slots elsewhere waits for the answer.
TEST_F(GameStart, TheCardIsBusyFromTheFirstCallToTheAnswer) {
    Save_Get(save_check).code = mFRm_GAME_CODE;
    Save_Get(save_check).land_id = 0x3021;
    EXPECT_EQ(mCD_PC_CardBusy(), 0);
    s32 slot = -1, calls = 0, answer = 25;
    bool busy_throughout = true;
    while (answer == 25 && calls < 400) {
        answer = mCD_InitGameStart_bg(1, 0, 2, &slot);
        calls++;
        if (answer == 25 && mCD_PC_CardBusy() != 1) busy_throughout = false;
    }
    EXPECT_EQ(answer, 0);
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(busy_throughout);
    EXPECT_EQ(mCD_PC_CardBusy(), 0);
}
