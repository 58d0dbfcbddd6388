// The town save through the card layer onto host-folder cards: the first
// save, an unchanged save, a repairing save, the reuse of an erased town's
// file and the slot searches' codes.
#include "card_fixture.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_game_start.h"
#include "save/m_card_sd.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "villagers/m_npc_record.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dirent.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

struct Calls {
    std::vector<std::string> log;  // "call name"
};
Calls* g_calls = nullptr;
s32 (*g_answer)(const std::string&, const char*) = nullptr;
bool g_no_card_b = false;

s32 record(const char* call, s32 chan, const char* name, void*) {
    if (g_calls) g_calls->log.push_back(std::string(call) + " " + (name ? name : ""));
    if (g_no_card_b && chan == 1 && std::strcmp(call, "CARDProbeEx") == 0) return CARD_RESULT_NOCARD;
    return g_answer ? g_answer(call, name) : 1;
}

std::vector<std::string> folder(const char* path) {
    std::vector<std::string> out;
    if (DIR* d = opendir(path)) {
        while (dirent* e = readdir(d))
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

class CardSave : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_town(arena_, sizeof arena_);
        PcCardFaults f{};
        f.before = record;
        pc_card_set_faults(&f);
        g_calls = &calls_;
    }
    void TearDown() override {
        // A test that stopped early must not leave later ones committing in
        // the background.
        pc_card_set_background_commit(0);
        pc_card_set_faults(nullptr);
        g_calls = nullptr;
        g_answer = nullptr;
        g_no_card_b = false;
        mCD_InitAll();
        mCD_ClearMemMgr_com2(&l_memMgr);
        brevik_CleanupArena();
    }
    // Runs a save to its answer; the answer, the slot and the calls taken.
    struct Run {
        s32 answer, slot, calls;
        bool busy_before;
    };
    Run save(s32 mode) {
        Run r{25, -7, 0, true};
        while (r.answer == 25 && r.calls < 400) {
            r.answer = mCD_SaveHome_bg(mode, &r.slot);
            r.calls++;
        }
        return r;
    }
    std::vector<unsigned char> town(const char* slot = "a") {
        return pi_test::read_file(std::string("save/card_") + slot + "/PellavineIvra_MURA");
    }
    int count(const std::string& prefix) {
        int n = 0;
        for (const std::string& s : calls_.log) n += s.rfind(prefix, 0) == 0;
        return n;
    }

    pi_test::ScratchDir dir_;
    Calls calls_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

TEST_F(CardSave, FirstSaveCreatesWritesAndRenamesTheTownFile) {
    std::vector<s32> answers;
    s32 slot = -7;
    for (int call = 1; call <= 112; call++) answers.push_back(mCD_SaveHome_bg(1, &slot));
    for (int call = 1; call <= 111; call++) ASSERT_EQ(answers[call - 1], 25) << call;
    EXPECT_EQ(answers[111], 0);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(l_memMgr.slot, -1) << "the record is released";

    EXPECT_EQ(folder("save/card_a"), std::vector<std::string>{"PellavineIvra_MURA"});
    EXPECT_TRUE(folder("save/card_b").empty());
    // Created under the temporary name, written part 1, 2, 0, status, renamed.
    std::vector<std::string> order;
    for (const std::string& s : calls_.log) {
        if (s.rfind("CARDCreate", 0) == 0 || s.rfind("CARDRename", 0) == 0 || s.rfind("CARDSetStatus", 0) == 0)
            order.push_back(s);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"CARDCreate PellavineIvra_MURA_d", "CARDSetStatus ",
                                               "CARDRename PellavineIvra_MURA_d"}));
    const std::vector<unsigned char> file = town();
    ASSERT_EQ(file.size(), 0x72000u);
    EXPECT_EQ(file[0x10000 + 0x22B1A], 1) << "the image carries the card-save flag";
    EXPECT_EQ(Save_Get(card_save_flag), 1);
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a", "826082612020"}), 1)
        << "the name check sees the padded name";
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a", "82608261"}), 0);

    CARDStatus st{};
    s32 result = 0;
    while (mCD_get_file_status_bg(&st, "PellavineIvra_MURA", 0, &result) == 0) {
    }
    EXPECT_EQ(st.iconAddr, 64u);
    EXPECT_EQ(st.commentAddr, 0u);
    EXPECT_EQ(st.bannerFormat & 3, 1);
    EXPECT_EQ(st.iconSpeed & 3, 3);
}

// The save's card changes are one batch: the town file appears only whole,
// under its own name, with no temporary file on the way. With the commit in
// the background the save answers only once it has ended.
TEST_F(CardSave, ASavesChangesReachTheCardAtItsAnswer) {
    for (s32 background : {0, 1}) {
        SCOPED_TRACE(background);
        pc_card_set_background_commit(background);
        std::remove("save/card_a/PellavineIvra_MURA");
        Save_Get(card_save_flag) = 0;
        Save_Get(now_npc_max) = static_cast<u8>(5 + background);
        s32 answer = 25, slot = -7;
        // Calls made while the commit runs on its thread do not count towards
        // the limit: how many there are depends on the disk and the machine's
        // load, not on the save.
        for (int call = 1; call <= 400 && answer == 25; call++) {
            answer = mCD_SaveHome_bg(1, &slot);
            const std::vector<std::string> names = folder("save/card_a");
            EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"PellavineIvra_MURA"} ||
                        (names.size() == 1 && names[0][0] == '.'))
                << call << ": only a hidden copy or the whole file";
            if (answer == 25 && pc_card_batch_poll() == CARD_RESULT_BUSY) call--;
        }
        ASSERT_EQ(answer, 0);
        EXPECT_EQ(folder("save/card_a"), std::vector<std::string>{"PellavineIvra_MURA"});
        const std::vector<unsigned char> file = town();
        ASSERT_EQ(file.size(), 0x72000u);
        for (u32 at : {0x10000u, 0x3E000u}) {
            EXPECT_NE(mFRm_CheckLandImage(&file[at]), 0) << at;
            EXPECT_EQ(file[at + 44], 5 + background) << at;
        }
    }
    pc_card_set_background_commit(0);
}

TEST_F(CardSave, LaterSavesWriteTheTownsOwnFileAndRepairABrokenCopy) {
    ASSERT_EQ(save(1).answer, 0);
    calls_.log.clear();
    // The same data again: both images and part 0 are read, their changed
    // sectors only are written; no file is created or renamed.
    Run again = save(1);
    EXPECT_EQ(again.answer, 0);
    EXPECT_EQ(again.slot, 0);
    EXPECT_EQ(count("CARDCreate"), 0);
    EXPECT_EQ(count("CARDRename"), 0);
    // 23 + 23 + 8 chunks, and the first 40,960 bytes of the main copy for
    // each of the two slot checks and both copies for the broken-copy check.
    EXPECT_EQ(count("CARDRead PellavineIvra_MURA"), 23 + 23 + 8 + 2 + 2);
    EXPECT_LE(count("CARDWrite"), 2 + 2 + 1) << "the header and clock sectors at most";

    // A damaged main copy is repaired from the backup before the new image
    // is written; both end valid and equal.
    std::vector<unsigned char> file = town();
    file[0x10000 + 0x1234] ^= 0x5A;
    pi_test::write_file("save/card_a/PellavineIvra_MURA", file);
    Save_Get(now_npc_max) = 9;
    Run fixed = save(0);
    EXPECT_EQ(fixed.answer, 0);
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
    file = town();
    EXPECT_EQ(file[0x10000 + 44], 9);
}

// A decoy (her belongings were away with a passport when the town started)
// who saves and plays on has her belongings at home from then on; a quitting
// save ends her being a decoy. Others keep their byte as it was.
TEST_F(CardSave, AContinuingSaveBringsADecoysBelongingsHome) {
    Private_info& me = Save_Get(private_info)[0];
    struct Case {
        s32 mode;
        u8 decoy;
        u8 in_town_after, decoy_after;
    } cases[] = {{1, 1, 1, 1}, {1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " decoy " << int(c.decoy));
        common_data.now_private = &me;
        me.in_town = 0;
        common_data.player_decoy_flag = c.decoy;
        ASSERT_EQ(save(c.mode).answer, 0);
        EXPECT_EQ(me.in_town, c.in_town_after);
        EXPECT_EQ(common_data.player_decoy_flag, c.decoy_after);
    }
    // Without a current player the decoy's save still succeeds.
    common_data.now_private = nullptr;
    common_data.player_decoy_flag = 1;
    EXPECT_EQ(save(1).answer, 0);
    EXPECT_EQ(common_data.player_decoy_flag, 1);
    common_data.player_decoy_flag = 0;
}

TEST_F(CardSave, SlotChoiceAndItsCodes) {
    // Another town's file on card A only: the save reports 22 (14 changed),
    // after the hold, and the card-save flag is set back.
    Save_Get(land_id) = 0x3077;
    ASSERT_EQ(save(1).answer, 0);
    Save_Get(land_id) = 0x3021;
    Save_Get(card_save_flag) = 1;
    Run other = save(1);
    EXPECT_EQ(other.answer, 22);
    EXPECT_EQ(other.calls, 112);
    EXPECT_EQ(Save_Get(card_save_flag), 1);

    // A new town: card A holds a town file (9), card B a passport file (10).
    pi_test::write_file("save/card_b/PellavineIvra_PL_3", std::vector<unsigned char>(0x8000, 0));
    Save_Get(card_save_flag) = 0;
    Run full = save(1);
    EXPECT_EQ(full.answer, 9);
    EXPECT_EQ(full.slot, 0);
    EXPECT_EQ(Save_Get(card_save_flag), 0);

    // Card B without the passport: the new town goes there.
    std::remove("save/card_b/PellavineIvra_PL_3");
    Run b = save(1);
    EXPECT_EQ(b.answer, 0);
    EXPECT_EQ(b.slot, 1);
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_b"}), 0);
}

TEST_F(CardSave, AnErasedTownsFileIsReusedByItsMark) {
    ASSERT_EQ(save(1).answer, 0);
    // Erase by hand: a mark in part 0, the image headers cleared.
    std::vector<unsigned char> file = town();
    u16 mark[4];
    mCD_MakeProtectCode(mark);
    std::memcpy(&file[mCD_MARK_OFFSET], mark, sizeof mark);
    std::memset(&file[0x10000 + 4], 0xFF, 4);
    std::memset(&file[0x3E000 + 4], 0xFF, 4);
    pi_test::write_file("save/card_a/PellavineIvra_MURA", file);

    Save_Get(card_save_flag) = 0;
    u16 other[4] = {mark[0], static_cast<u16>(mark[1] ^ 1), mark[2], mark[3]};
    std::memcpy(l_keep_noLandCode, other, sizeof other);
    Run wrong = save(1);
    EXPECT_EQ(wrong.answer, 8) << "a valid mark other than the kept one";

    std::memcpy(l_keep_noLandCode, mark, sizeof mark);
    calls_.log.clear();
    Run reuse = save(1);
    EXPECT_EQ(reuse.answer, 0);
    EXPECT_EQ(reuse.slot, 0);
    EXPECT_EQ(count("CARDCreate"), 0);
    EXPECT_EQ(count("CARDRename"), 0);
    EXPECT_TRUE(mCD_CheckInitProtectCode(l_keep_noLandCode)) << "a good save clears the kept mark";
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
}

TEST_F(CardSave, FailuresAreHeldAndReported) {
    // A failing status write: the slot's translated code after the hold.
    g_answer = [](const std::string& call, const char*) -> s32 {
        return call == "CARDSetStatus" ? CARD_RESULT_IOERROR : 1;
    };
    Run failed = save(1);
    EXPECT_EQ(failed.answer, 2);
    EXPECT_EQ(failed.calls, 112);
    EXPECT_EQ(failed.slot, 0);
    EXPECT_EQ(Save_Get(card_save_flag), 0) << "set back";
    g_answer = nullptr;
    // The temporary file of the failed first save is removed by the next.
    EXPECT_EQ(folder("save/card_a"), std::vector<std::string>{"PellavineIvra_MURA_d"});
    EXPECT_EQ(save(1).answer, 0);
    EXPECT_EQ(folder("save/card_a"), std::vector<std::string>{"PellavineIvra_MURA"});

    // The commit at the save's end fails (its file's name is taken by a
    // folder once the rename was asked for): no town, the flag set back, no
    // copy left behind, as with a failure before it.
    std::remove("save/card_a/PellavineIvra_MURA");
    Save_Get(card_save_flag) = 0;
    static bool renamed;
    renamed = false;
    g_answer = [](const std::string& call, const char*) -> s32 {
        if (call == "CARDRename") renamed = true;
        if (renamed && call == "CARDUnmount" && mkdir("save/card_a/PellavineIvra_MURA", 0755) == 0)
            pi_test::write_text("save/card_a/PellavineIvra_MURA/in_the_way", "x");
        return 1;
    };
    Run uncommitted = save(1);
    g_answer = nullptr;
    EXPECT_TRUE(renamed);
    EXPECT_EQ(uncommitted.answer, 2);
    EXPECT_EQ(Save_Get(card_save_flag), 0) << "set back";
    EXPECT_EQ(folder("save/card_a"), std::vector<std::string>{"PellavineIvra_MURA"});
    EXPECT_EQ(folder("save/card_a/PellavineIvra_MURA"), std::vector<std::string>{"in_the_way"});
    std::remove("save/card_a/PellavineIvra_MURA/in_the_way");
    rmdir("save/card_a/PellavineIvra_MURA");
    EXPECT_EQ(save(1).answer, 0);

    // No arena: the area step gives up after 100 attempts with 22.
    brevik_CleanupArena();
    Run none = save(1);
    EXPECT_EQ(none.answer, 22);
    EXPECT_EQ(none.calls, 112);
    EXPECT_EQ(l_mcd_err_debug[1], 1);
    brevik_InitArena(arena_, sizeof arena_);
}

TEST(CardWorkRecord, DriverAndAramRules) {
    mCD_ClearMemMgr_com(&l_memMgr);
    EXPECT_EQ(l_memMgr.slot, -1);
    EXPECT_EQ(l_memMgr.broken_part, -1);
    EXPECT_EQ(l_memMgr.saved_flag, -1);
    mCD_memMgr m{};
    EXPECT_EQ(mCD_GetHighPriority_common(&m, 12, 12), 12);
    EXPECT_EQ(m.slot, 0);
    EXPECT_EQ(mCD_GetHighPriority_common(&m, 22, 9), 9);
    EXPECT_EQ(m.slot, 1);
    u8 data[16] = {};
    EXPECT_EQ(mCD_save_data_main_to_aram(data, 16, 1), 0) << "the letters block holds nothing";
    EXPECT_EQ(mCD_save_data_main_to_aram(data, 16, 7), 0) << "indexes above 2 are refused";
    EXPECT_EQ(mCD_save_data_aram_to_main(data, 16, 3), 0);
    EXPECT_EQ(mCD_get_aram_save_data_max_size(), 53696u);
}

}  // namespace

s32 mCD_LoadLand(void);
s32 mCD_EraseLand_bg(s32* out_slot);
s32 mCD_EraseBrokenLand_bg(s32* out_slot);
s32 mCD_CheckBrokenPassportFile(s32 slot);

namespace {

class CardLoad : public CardSave {
protected:
    void saved_town(u16 id = 0x3021) {
        Save_Get(land_id) = id;
        ASSERT_EQ(save(1).answer, 0);
        common_data_init();
    }
    template <typename Fn>
    Run erase(Fn fn) {
        Run r{25, -7, 0, true};
        while (r.answer == 25 && r.calls < 400) {
            r.answer = fn(&r.slot);
            r.calls++;
        }
        return r;
    }
};

TEST_F(CardLoad, LoadTakesAGoodCopyAndReportsConditions) {
    saved_town();
    EXPECT_EQ(mCD_LoadLand(), 0);
    EXPECT_EQ(Save_Get(land_id), 0x3021);
    EXPECT_EQ(common_data.land_slot, 0);
    EXPECT_EQ(l_mcd_err_debug[5], 0);

    // Broken main, good backup: the backup is taken, flag 5 ("O") raised.
    std::vector<unsigned char> file = town();
    file[0x10000 + 0x100] ^= 1;
    pi_test::write_file("save/card_a/PellavineIvra_MURA", file);
    common_data_init();
    EXPECT_EQ(mCD_LoadLand(), 0);
    EXPECT_EQ(Save_Get(land_id), 0x3021);
    EXPECT_EQ(l_mcd_err_debug[5], 1);

    // Both broken (and no card in slot B): condition 2, nothing copied.
    g_no_card_b = true;
    file[0x3E000 + 0x100] ^= 1;
    pi_test::write_file("save/card_a/PellavineIvra_MURA", file);
    common_data_init();
    EXPECT_EQ(mCD_LoadLand(), 2);
    EXPECT_EQ(Save_Get(land_id), 0);

    // A town file of another length is broken too, and read no further.
    file.resize(0x3F000);
    pi_test::write_file("save/card_a/PellavineIvra_MURA", file);
    EXPECT_EQ(mCD_LoadLand(), 2);
    EXPECT_EQ(Save_Get(land_id), 0);
    // The broken-town erase deletes it.
    Run gone = erase(mCD_EraseBrokenLand_bg);
    EXPECT_EQ(gone.answer, 0);
    EXPECT_EQ(gone.calls, 170);
    EXPECT_TRUE(folder("save/card_a").empty());
    g_no_card_b = false;

    // Empty cards: room for a town. A passport file only: 1.
    EXPECT_EQ(mCD_LoadLand(), 0);
    std::vector<unsigned char> passport(0x8000, 0);
    passport[0x3040 + 5] = 1;  // its record's checksum fails
    pi_test::write_file("save/card_a/PellavineIvra_PL_1", passport);
    pi_test::write_file("save/card_b/PellavineIvra_PL_2", std::vector<unsigned char>(0x8000, 0));
    EXPECT_EQ(mCD_LoadLand(), 1);
    EXPECT_EQ(mCD_CheckBrokenPassportFile(0), 1) << "an empty identity";
    EXPECT_EQ(mCD_CheckBrokenPassportFile(2), 0);
}

// The town taken from one card turns the SD-card stack to the other slot; a
// load that takes no town leaves the drive alone.
TEST_F(CardLoad, TheTownsCardTurnsTheSdDriveToTheOtherSlot) {
    saved_town();
    const std::vector<unsigned char> file = town();
    struct Case {
        const char* on;
        s32 land_slot, drive;
    } cases[] = {{"a", 0, 1}, {"b", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on);
        std::remove("save/card_a/PellavineIvra_MURA");
        std::remove("save/card_b/PellavineIvra_MURA");
        pi_test::write_file(std::string("save/card_") + c.on + "/PellavineIvra_MURA", file);
        common_data_init();
        mCsd_nowdrive_set(-1);
        EXPECT_EQ(mCD_LoadLand(), 0);
        EXPECT_EQ(common_data.land_slot, c.land_slot);
        EXPECT_EQ(mCsd_nowdrive_get(), c.drive);
    }
    std::remove("save/card_b/PellavineIvra_MURA");
    std::remove("save/card_a/PellavineIvra_MURA");
    common_data_init();
    mCsd_nowdrive_set(-1);
    mCD_LoadLand();
    EXPECT_EQ(mCsd_nowdrive_get(), -1);
}

// The start-up reset forgets the passport of an earlier traveller.
TEST_F(CardLoad, TheStartUpResetForgetsTheLastPassport) {
    std::memset(l_mcd_foreigner_file, 0x5A, mCD_FOREIGNER_FILE_SIZE);
    mCD_InitAll();
    const Private_info* traveller = reinterpret_cast<const Private_info*>(l_mcd_foreigner_file + mCD_FOREIGNER_PRIVATE);
    EXPECT_TRUE(mPr_NullCheckPersonalID(&traveller->personal_id));
    const Animal_info* along = reinterpret_cast<const Animal_info*>(l_mcd_foreigner_file + mCD_FOREIGNER_ANIMAL);
    EXPECT_TRUE(mNpc_CheckFreeAnimalInfo(along));
    for (u32 i : {0u, 1u, mCD_FOREIGNER_ANIMAL_DATA, mCD_PASSPORT_RECORD_SIZE, mCD_FOREIGNER_FILE_SIZE - 1}) {
        EXPECT_EQ(l_mcd_foreigner_file[i], 0) << i;
    }
}

TEST_F(CardLoad, EraseLeavesAMarkThatTheNextLoadKeeps) {
    saved_town();
    ASSERT_EQ(mCD_LoadLand(), 0);
    // The delete fails: the erased file stays with its mark.
    g_answer = [](const std::string& call, const char*) -> s32 {
        return call == "CARDDelete" ? CARD_RESULT_IOERROR : 1;
    };
    Run erased = erase(mCD_EraseLand_bg);
    g_answer = nullptr;
    EXPECT_EQ(erased.answer, 0);
    EXPECT_EQ(erased.calls, 170);
    std::vector<unsigned char> file = town();
    u16 mark[4];
    std::memcpy(mark, &file[mCD_MARK_OFFSET], sizeof mark);
    EXPECT_TRUE(mCD_CheckProtectCode(mark));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&file[32])), std::string(mCD_COMMENT_ERASED));

    common_data_init();
    EXPECT_EQ(mCD_LoadLand(), 0);
    EXPECT_EQ(std::memcmp(l_keep_noLandCode, mark, sizeof mark), 0);
    // The next new town reuses the file by that mark.
    Save_Get(land_id) = 0x3055;
    calls_.log.clear();
    EXPECT_EQ(save(1).answer, 0);
    EXPECT_EQ(count("CARDCreate"), 0);
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);

    // A plain erase without a town on the card: the slot's code, held.
    common_data_init();
    Save_Get(card_save_flag) = 1;
    Save_Get(land_id) = 0x3099;
    Run none = erase(mCD_EraseLand_bg);
    EXPECT_EQ(none.calls, 170);
    EXPECT_EQ(none.answer, 22) << "another town's file (14) is reported as 22";
}

}  // namespace
