// What the card slots hold (travelling players, this town's slot, where a
// town save goes) and the design and letter files kept beside the town
// file, on host-folder cards.
#include "card_fixture.h"
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_keep.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Null, or the answers a test wants from the card calls. It is a plain function pointer, so the
// lambdas put in it can't capture anything.
s32 (*g_answer)(const char* call, s32 chan, const char* name) = nullptr;

// Fits g_answer to the callback form of the fault table. 1 lets a call go on as usual, while a
// negative value such as -5 becomes the call's failure.
s32 before(const char* call, s32 chan, const char* name, void*) { return g_answer ? g_answer(call, chan, name) : 1; }

using card_fixture::player;

// A passport file whose record names the player and sums to 0 (or not).
Bytes passport(const Personal_id& pid, bool good_sum = true) {
    Bytes f(0x8000, 0);
    // The id sits 0x20 bytes into the record, which starts at 0x3040. The record is 13504 bytes
    // (0x34C0), so it ends at 0x6500, well inside the 0x8000-byte file.
    std::memcpy(&f[0x3060], &pid, sizeof pid);
    f[0x3040 + 100] = 0x11;
    // Taken while the two sum bytes at the head of the record are still 0 and after all other
    // bytes are set. A byte changed after this would spoil the sum.
    u16 sum = mFRm_GetFlatCheckSum(&f[0x3040], 13504, 0);
    // Flipping the lowest bit moves the stored sum by exactly one, so the record can no longer sum
    // to 0.
    if (!good_sum) sum ^= 1;
    std::memcpy(&f[0x3040], &sum, 2);
    return f;
}

// Fixture for the tests below: fresh cards, a town whose player is player(0), and a fault table
// that changes nothing until a test edits it. The save procedures work in small steps, one per
// call, so the helpers call them again and again until they answer.
class CardKeep : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_cards(arena_, sizeof arena_);
        card_fixture::town_with_player(player(0));
        faults_.before = before;
        // The table is a fixture member, so it lives as long as the test. Tests that edit it later
        // hand it over again with this same call.
        pc_card_set_faults(&faults_);
    }
    void TearDown() override {
        // The hook is a global and would outlive the fixture, so one left set would make card
        // calls fail in the next test.
        g_answer = nullptr;
        card_fixture::end_cards();
    }
    s32 save_town() { return card_fixture::save_home(); }
    template <typename Fn>
    s32 run(Fn fn, int* calls = nullptr) {
        s32 answer = 25;
        int n = 0;
        while (answer == 25 && n < 400) {
            answer = fn();
            n++;
        }
        if (calls) *calls = n;
        return answer;
    }
    // Runs the design check, or the letter check when letter is true. ok gets one flag per card;
    // in a and b, entries 0 to 4 tell which file numbers exist and entry 5 whether another file
    // fits.
    s32 space(u8* ok, u8* a, u8* b, bool letter = false) {
        return run([&] {
            return letter ? mCD_LET_GetSpaceSlot_check_light_main_bg(ok, a, b)
                          : mCD_GetSpaceSlot_check_light_main_bg(ok, a, b);
        });
    }
    // A number from 0 to 4 names an existing file to overwrite, and 5 asks for a new file under
    // the lowest free number.
    s32 save_design(const Bytes& rec, s32 slot, s32 no) {
        return run([&] { return mCD_SaveMydesign_bg(rec.data(), slot, no); });
    }
    Bytes file(const std::string& name, const char* slot = "a") {
        return pi_test::read_file(std::string("save/card_") + slot + "/" + name);
    }
    // The first four bytes are left 0 because the save writes its checksum and compare code there.
    // Comparisons with a saved file therefore start at byte 4.
    static Bytes design_record(u8 fill) {
        Bytes r(mCD_DESIGN_RECORD_SIZE, fill);
        r[0] = r[1] = r[2] = r[3] = 0;
        return r;
    }

    pi_test::ScratchDir dir_;
    PcCardFaults faults_{};
    // Static, so one block serves all tests in turn; SetUp hands it to the card fixture afresh for
    // each.
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

TEST_F(CardKeep, CardPlayerTableTakesValidPassportsOfTheOtherCard) {
    // The player table is filled only when this town's own file is on a card, so the town must be
    // saved first.
    ASSERT_EQ(save_town(), 0);
    // Sixteen passport files on card B: one with a bad sum, one naming
    // nobody, fourteen of the rest fit the table.
    Personal_id nobody;
    mPr_ClearPersonalID(&nobody);
    pi_test::write_file("save/card_b/PellavineIvra_PL_0", passport(player(1), false));
    pi_test::write_file("save/card_b/PellavineIvra_PL_1", passport(nobody));
    // Writes 16 good passports, two more than the table's 14 rows. They hold players 3 to 18, so
    // none repeats player 1 of the bad-sum file.
    for (int i = 2; i < 18; i++) {
        pi_test::write_file("save/card_b/PellavineIvra_PL_" + std::to_string(i), passport(player(i + 1)));
    }

    EXPECT_EQ(mCD_GetPlayerNum(), 14);
    EXPECT_EQ(l_memMgr.buf, nullptr) << "the work record is released";
    for (s32 row = 0; row < 14; row++) {
        // 4 stands for a player who is none of this town's residents; a resident gives his own
        // index instead, as row 5 does below.
        EXPECT_EQ(mCD_CheckCardPlayerNative(row), 4) << row;
        u8 name[6];
        ASSERT_EQ(mCD_GetCardPrivateNameCopy(name, row), 1);
        EXPECT_NE(name[5], 'B') << "the bad-sum file stays out";
        // Compares the name without its number, since which 14 of the 16 files get in is not fixed
        // here.
        EXPECT_EQ(std::string(l_mcd_card_private_table[row].name, 17), "PellavineIvra_PL_");
    }
    // Copying the id of row 5 into resident 2 turns that traveller into a local, so the answer for
    // the row changes from 4 to 2.
    Save_Get(private_info)[2].personal_id = l_mcd_card_private_table[5].pid;
    EXPECT_EQ(mCD_CheckCardPlayerNative(5), 2) << "resident 2 of this town";
    u8 name[6];
    // Row 14 is one past the last row. That and a null buffer both answer 0 rather than 1.
    EXPECT_EQ(mCD_GetCardPrivateNameCopy(name, 14), 0);
    EXPECT_EQ(mCD_GetCardPrivateNameCopy(nullptr, 0), 0);
    EXPECT_EQ(mCD_CheckCardPlayerNative(-1), -1);
    // The second argument is the number of rows to clear. An emptied row then answers -1, the same
    // as a row number out of range.
    mCD_ClearCardPrivateTable_com(&l_mcd_card_private_table[3], 1);
    EXPECT_EQ(mCD_CheckCardPlayerNative(3), -1) << "an empty row";
}

TEST_F(CardKeep, WithoutThisTownsFileThePlayerTableIsLeftAlone) {
    // A mark put in by hand: if the failed search cleared the table, row 0 would answer -1 below
    // instead of 4.
    l_mcd_card_private_table[0].pid = player(3);
    EXPECT_EQ(mCD_GetPlayerNum(), -1);
    EXPECT_EQ(mCD_CheckCardPlayerNative(0), 4);
    EXPECT_EQ(mCD_GetThisLandSlotNo(), -1);
    // Starting values that the search can't return, which proves that it writes its outputs even
    // when it fails.
    s32 index = 7, results[2] = {9, 9};
    EXPECT_EQ(mCD_GetThisLandSlotNo_code(&index, results), -1);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(results[0], CARD_RESULT_NOFILE);
    EXPECT_EQ(results[1], CARD_RESULT_NOFILE);
}

TEST_F(CardKeep, SlotsOfThisTownAndOfTheNextTownSave) {
    // A new town, nothing kept: the first card with room.
    EXPECT_EQ(mCD_GetSaveHomeSlotNo(), 0);
    // Set before the save, because the lookup below finds player 5 among the residents in the
    // saved file and gives his index, 1.
    Save_Get(private_info)[1].personal_id = player(5);
    ASSERT_EQ(save_town(), 0);
    EXPECT_EQ(mCD_GetThisLandSlotNo(), 0);
    EXPECT_EQ(mCD_GetSaveHomeSlotNo(), 0) << "a saved town goes to its own slot";

    const Personal_id p5 = player(5);
    s32 index = -7, results[2] = {9, 9};
    EXPECT_EQ(mCD_GetLandSlotNo_code_com(Save_Get(land_name), 0x3021, &p5, &index, results), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], CARD_RESULT_NOCARD) << "slot B is not tried once the town is found";
    // The results pointer may be null, and in the call with the other name the index pointer may
    // be too.
    EXPECT_EQ(mCD_GetThisLandSlotNo_code(&index, nullptr), 0);
    EXPECT_EQ(index, 0) << "the current player is resident 0";
    // The id is still the right one, so this shows that the name must match as well.
    const u8 other_name[6] = {'Z', 'Z', ' ', ' ', ' ', ' '};
    EXPECT_EQ(mCD_GetLandSlotNo_code_com(other_name, 0x3021, &p5, nullptr, nullptr), -1);

    // Another town (never saved): card A is taken, so card B.
    Save_Get(card_save_flag) = 0;
    // The file on card A still holds id 0x3021, so with 0x3055 in memory it counts as another
    // town's.
    Save_Get(land_id) = 0x3055;
    EXPECT_EQ(mCD_GetSaveHomeSlotNo(), 1);
    // A kept erased-town mark that card A's file carries: card A.
    Bytes town = file("PellavineIvra_MURA");
    // Makes a fresh code in l_keep_noLandCode. The same 8 bytes then go into the file, and that
    // match sends the save to card A although the ids still differ.
    mCD_MakeProtectCode(l_keep_noLandCode);
    std::memcpy(&town[mCD_MARK_OFFSET], l_keep_noLandCode, 8);
    pi_test::write_file("save/card_a/PellavineIvra_MURA", town);
    EXPECT_EQ(mCD_GetSaveHomeSlotNo(), 0);

    // Cards of another sector size are reported per slot.
    faults_.sector_size = 512;
    pc_card_set_faults(&faults_);
    EXPECT_EQ(mCD_GetLandSlotNo_code_com(Save_Get(land_name), 0x3021, &p5, &index, results), -1);
    // Card A gave no town, so the search went on to card B and both slots carry a result. Compare
    // the found case above, where slot B stayed at NOCARD.
    EXPECT_EQ(results[0], -2);
    EXPECT_EQ(results[1], -2);
}

TEST_F(CardKeep, SpaceCheckListsFilesAndRoom) {
    u8 ok[2], a[6], b[6];
    EXPECT_EQ(space(ok, a, b), mCD_RESULT_NO_SAVE) << "a town never saved";
    ASSERT_EQ(save_town(), 0);
    // The files are all zeros and still count as taken, so the check goes by their presence and
    // not by a valid record.
    pi_test::write_file("save/card_a/PellavineIvra_MD0", Bytes(0x10000, 0));
    pi_test::write_file("save/card_a/PellavineIvra_MD2", Bytes(0x10000, 0));
    for (int i = 0; i < 5; i++) pi_test::write_file("save/card_b/PellavineIvra_MD" + std::to_string(i), Bytes(0x10000, 0));
    EXPECT_EQ(space(ok, a, b), 0);
    EXPECT_EQ(ok[0], 1);
    EXPECT_EQ(ok[1], 1);
    // Numbers 0 and 2 are taken, 1, 3 and 4 are free, and the last 1 says there is room for
    // another file.
    EXPECT_EQ(Bytes(a, a + 6), (Bytes{1, 0, 1, 0, 0, 1}));
    EXPECT_EQ(Bytes(b, b + 6), (Bytes{1, 1, 1, 1, 1, 0})) << "five files: usable, but no room for a sixth";
    // The letter check looks for letter files only.
    EXPECT_EQ(space(ok, a, b, true), 0);
    EXPECT_EQ(Bytes(a, a + 6), (Bytes{0, 0, 0, 0, 0, 1}));
    // A new design on card B, which holds all five: 12, the town untouched.
    const Bytes before = file("PellavineIvra_MURA");
    // Run once more for designs, as the last check was the one for letters.
    EXPECT_EQ(space(ok, a, b), 0);
    EXPECT_EQ(save_design(design_record(3), 1, 5), mCD_RESULT_NO_SPACE);
    EXPECT_EQ(file("PellavineIvra_MURA"), before);
}

TEST_F(CardKeep, DesignSaveTakesTheLowestFreeNumberAndLoadsBack) {
    ASSERT_EQ(save_town(), 0);
    pi_test::write_file("save/card_a/PellavineIvra_MD0", Bytes(0x10000, 0));
    pi_test::write_file("save/card_a/PellavineIvra_MD2", Bytes(0x10000, 0));
    u8 ok[2], a[6], b[6];
    ASSERT_EQ(space(ok, a, b), 0);
    // A marker for the town file: it turns up at byte 44 of the main copy, which starts at
    // 0x10000, if the current town was written along with the design.
    Save_Get(now_npc_max) = 11;
    int calls = 0;
    const Bytes rec = design_record(0x42);
    EXPECT_EQ(run([&] { return mCD_SaveMydesign_bg(rec.data(), 0, 5); }, &calls), 0);
    // 111 calls answer 25 and the 112th answers 0, far below the limit of 400 in run.
    EXPECT_EQ(calls, 112) << "the answer is held to the 112th call";

    const Bytes f = file("PellavineIvra_MD1");
    ASSERT_EQ(f.size(), 0x10000u);
    // The title further on counts from one, so file number 1 carries the digit 2.
    EXPECT_EQ(std::string(f.begin(), f.begin() + 13), "PellavineIvra");
    // "デザインの保存２" in Shift-JIS.
    EXPECT_EQ(Bytes(f.begin() + 32, f.begin() + 48),
              (Bytes{0x83, 0x66, 0x83, 0x55, 0x83, 0x43, 0x83, 0x93, 0x82, 0xCC, 0x95, 0xDB, 0x91, 0xB6, 0x82, 0x51}));
    // The record starts at 0x1460, after the header. Summing all of it, stored checksum included,
    // must give 0.
    EXPECT_EQ(mFRm_ReturnCheckSum(&f[0x1460], mCD_DESIGN_RECORD_SIZE), 0);
    // Skips the checksum and the compare code, which the save filled in and rec does not have.
    EXPECT_TRUE(std::equal(rec.begin() + 4, rec.end(), f.begin() + 0x1460 + 4));
    EXPECT_TRUE(std::all_of(f.begin() + 0x1460 + mCD_DESIGN_RECORD_SIZE, f.end(), [](unsigned char c) { return c == 0; }));
    // The town was saved with it, both copies.
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
    EXPECT_EQ(file("PellavineIvra_MURA")[0x10000 + 44], 11);

    Bytes back(mCD_DESIGN_RECORD_SIZE, 0);
    EXPECT_EQ(mCD_LoadMydesign(0, 1, back.data()), 0);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), f.begin() + 0x1460));
    u16 code;
    std::memcpy(&code, &f[0x1460 + 2], 2);
    // Loading remembers the file's compare code, kept at byte 2 of the record. An overwrite goes
    // through only if the file on the card still carries that code.
    EXPECT_EQ(S_comp_code, code);
    // Overwriting the file just loaded succeeds and gives a new code.
    EXPECT_EQ(save_design(design_record(0x43), 0, 1), 0);
    EXPECT_EQ(file("PellavineIvra_MD1")[0x1460 + 10], 0x43);

    // A damaged file or a number above 4 loads as an empty record.
    Bytes damaged = file("PellavineIvra_MD1");
    // One bit changes and the stored checksum does not, so the record no longer sums to 0.
    damaged[0x1460 + 500] ^= 1;
    pi_test::write_file("save/card_a/PellavineIvra_MD1", damaged);
    EXPECT_EQ(mCD_LoadMydesign(0, 1, back.data()), 0);
    EXPECT_EQ(back[4], ' ') << "blank folder names";
    // Wiped so that the blanks left by the load before can't satisfy the next check.
    std::fill(back.begin(), back.end(), 0);
    EXPECT_EQ(mCD_LoadMydesign(0, 7, back.data()), 0);
    EXPECT_EQ(back[4], ' ');
    EXPECT_EQ(mCD_LoadMydesign(0, 3, back.data()), mCD_RESULT_NO_CARD) << "a missing file";
}

TEST_F(CardKeep, OverwritingAChangedOrVanishedFileIs32) {
    ASSERT_EQ(save_town(), 0);
    u8 ok[2], a[6], b[6];
    ASSERT_EQ(space(ok, a, b), 0);
    const Bytes rec = design_record(7);
    ASSERT_EQ(save_design(rec, 0, 5), 0);
    Bytes loaded(mCD_DESIGN_RECORD_SIZE);
    // Makes S_comp_code the code of file 0; the second half of the test depends on the two being
    // equal before the file is altered.
    ASSERT_EQ(mCD_LoadMydesign(0, 0, loaded.data()), 0);

    // File 3 does not exist: 32 before the town is written.
    const Bytes town = file("PellavineIvra_MURA");
    EXPECT_EQ(save_design(rec, 0, 3), 32);
    EXPECT_EQ(file("PellavineIvra_MURA"), town);

    // File 0 now carries another compare code (saved elsewhere): 32, the
    // town rolled back to its backup and still valid, the file unchanged.
    Bytes f = file("PellavineIvra_MD0");
    // The first two 16-bit words of the record: w[0] is the checksum and w[1] the compare code.
    u16 w[2];
    std::memcpy(w, &f[0x1460], 4);
    w[1] = static_cast<u16>(w[1] + 0x10);
    // One word gains 0x10 and the other loses 0x10, so the total is unchanged even if a word
    // wraps. The file stays valid and can be refused only for its code.
    w[0] = static_cast<u16>(w[0] - 0x10);  // the sum stays 0
    std::memcpy(&f[0x1460], w, 4);
    ASSERT_EQ(mFRm_ReturnCheckSum(&f[0x1460], mCD_DESIGN_RECORD_SIZE), 0);
    pi_test::write_file("save/card_a/PellavineIvra_MD0", f);
    // Makes the new town differ from the backup, so a main copy that was not rolled back would
    // show.
    Save_Get(now_npc_max) = 13;
    EXPECT_EQ(save_design(design_record(9), 0, 0), 32);
    EXPECT_EQ(file("PellavineIvra_MD0"), f);
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
    const Bytes after = file("PellavineIvra_MURA");
    // The main copy runs from 0x10000 to 0x3E000, 0x2E000 bytes, and the backup follows directly,
    // so the two ranges don't overlap.
    EXPECT_TRUE(std::equal(after.begin() + 0x10000, after.begin() + 0x3E000, after.begin() + 0x3E000))
        << "main copy rolled back to the backup";
}

TEST_F(CardKeep, AFailedFileCreateRollsTheTownBack) {
    ASSERT_EQ(save_town(), 0);
    const Bytes town = file("PellavineIvra_MURA");
    // Fails only the creation of a design file. Calls on the town file still go through, so there
    // is a written town to roll back. The name is tested for null before it is compared.
    g_answer = [](const char* call, s32, const char* name) -> s32 {
        return std::strcmp(call, "CARDCreate") == 0 && name && std::strncmp(name, "PellavineIvra_MD", 16) == 0 ? -5 : 1;
    };
    Save_Get(now_npc_max) = 14;
    EXPECT_EQ(save_design(design_record(1), 0, 5), mCD_RESULT_IO);
    const Bytes after = file("PellavineIvra_MURA");
    // Compared with the file read before the save, not with the backup, so this also rules out
    // both copies having become the new town.
    EXPECT_TRUE(std::equal(after.begin() + 0x10000, after.begin() + 0x3E000, town.begin() + 0x10000))
        << "the main copy is the old town again";
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
    // The town from the first save is still on the card, so it must still count as saved.
    EXPECT_EQ(Save_Get(card_save_flag), 1);
}

// Every saving procedure keeps the soft reset off from its first call to its
// answer, success or failure, and gives it back with the answer.
TEST_F(CardKeep, SavesHoldOffTheSoftResetUntilTheyAnswer) {
    struct Case {
        const char* what;
        std::function<s32()> call;
    };
    const Bytes rec = design_record(7);
    u8 ok[2], a[6], b[6];
    // The order matters: the space check and design saves need the saved town, and the failing
    // case comes last because its hook stays set until TearDown.
    const std::vector<Case> cases = {
        {"town save", [] { s32 slot; return mCD_SaveHome_bg(1, &slot); }},
        {"space check", [&] { return mCD_GetSpaceSlot_check_light_main_bg(ok, a, b); }},
        {"design save", [&] { return mCD_SaveMydesign_bg(rec.data(), 0, 5); }},
        {"failing design save", [&] { return mCD_SaveMydesign_bg(rec.data(), 0, 5); }},
    };
    for (const Case& c : cases) {
        if (std::strcmp(c.what, "failing design save") == 0) {
            g_answer = [](const char* call, s32, const char* name) -> s32 {
                return std::strcmp(call, "CARDCreate") == 0 && name && std::strncmp(name, "PellavineIvra_MD", 16) == 0
                           ? -5
                           : 1;
            };
        }
        // Set to 1 for each case, so the 0 seen during the save must come from the procedure
        // itself, from its very first call on.
        SoftResetEnable = 1;
        s32 answer = 25;
        int calls = 0;
        while (answer == 25 && calls < 400) {
            answer = c.call();
            calls++;
            if (answer == 25) { ASSERT_EQ(SoftResetEnable, 0) << c.what << " at call " << calls; }
        }
        EXPECT_NE(answer, 25) << c.what;
        // Checked right after the answering call: the reset must come back in that same call, not
        // a later one.
        EXPECT_EQ(SoftResetEnable, 1) << c.what << " answered " << answer;
    }
}

TEST_F(CardKeep, LetterFilesKeepTheirOwnCompareCode) {
    ASSERT_EQ(save_town(), 0);
    u8 ok[2], a[6], b[6];
    ASSERT_EQ(space(ok, a, b, true), 0);
    Bytes letters(mCD_LETTER_RECORD_SIZE, 0x21);
    // Slot 1 is card B and 5 asks for a new file, which becomes number 0. The town file stays on
    // card A.
    ASSERT_EQ(run([&] { return mCD_SavePostOffice_bg(letters.data(), 1, 5); }), 0) << "on card B";
    const Bytes f = file("PellavineIvra_LT0", "b");
    ASSERT_EQ(f.size(), 0xA000u);
    EXPECT_EQ(mFRm_ReturnCheckSum(&f[0x1460], mCD_LETTER_RECORD_SIZE), 0);
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);

    Bytes back(mCD_LETTER_RECORD_SIZE, 0);
    ASSERT_EQ(mCD_LoadLetter(1, 0, back.data()), 0);
    EXPECT_EQ(back[100], 0x21);
    // A design loaded in between does not make the letter file foreign.
    ASSERT_EQ(space(ok, a, b), 0);
    ASSERT_EQ(save_design(design_record(5), 0, 5), 0);
    Bytes d(mCD_DESIGN_RECORD_SIZE);
    ASSERT_EQ(mCD_LoadMydesign(0, 0, d.data()), 0);
    // Makes sure the test can tell the two codes apart. If the letters save compared with the code
    // of the last loaded design, the overwrite below would be refused.
    ASSERT_NE(S_comp_code, S_comp_code_letter);
    letters[100] = 0x22;
    EXPECT_EQ(run([&] { return mCD_SavePostOffice_bg(letters.data(), 1, 0); }), 0);
    EXPECT_EQ(file("PellavineIvra_LT0", "b")[0x1460 + 100], 0x22);
    // Wiped first, so the blank at byte 4 must come from the empty record that a number above 4
    // loads.
    std::fill(back.begin(), back.end(), 0);
    EXPECT_EQ(mCD_LoadLetter(1, 9, back.data()), 0);
    EXPECT_EQ(back[4], ' ');
}

// The letters save's files go to the disk as the town save's do: in one
// commit at its answer, on the card's commit thread while the game's frames
// go on (its syncs took the frame 12-41 ms on the game thread). A commit
// that fails is a failed save, the letters file left as it was.
namespace letters_commit {
// Guards the list and the flag below, since a commit may run on another thread while the test
// reads them.
std::mutex lock;
std::vector<std::string> paths;
std::thread::id game_thread;
// Turns false at the first commit on the game thread and stays so until the test sets it again. It
// also stays true if nothing was committed, so the list of paths has to be checked with it.
bool off_thread = true;
const char* refuse;  // the file whose commit fails, or null
// Stands in for the commit step: it notes the path and thread, then answers 0 for a file whose
// path contains refuse and 1 for the others.
s32 commit(const char* path, void*) {
    std::lock_guard<std::mutex> hold(lock);
    paths.push_back(path);
    off_thread = off_thread && std::this_thread::get_id() != game_thread;
    return refuse && std::strstr(path, refuse) ? 0 : 1;
}
}  // namespace letters_commit

TEST_F(CardKeep, ALettersSaveIsCommittedOffTheGameThread) {
    namespace lc = letters_commit;
    ASSERT_EQ(save_town(), 0);
    u8 ok[2], a[6], b[6];
    ASSERT_EQ(space(ok, a, b, true), 0);
    // Set before the hook goes in, since the hook compares with it from its first call.
    lc::game_thread = std::this_thread::get_id();
    faults_.commit = lc::commit;
    pc_card_set_faults(&faults_);
    // The good save must come first: it creates the letters file that both failing saves then
    // overwrite and must leave alone.
    const struct {
        const char* what;
        const char* refuse;
        bool background;
    } cases[] = {
        {"a good commit", nullptr, true},
        {"the letters file's commit fails", "PellavineIvra_LT0", true},
        {"the same, the commit before the answer", "PellavineIvra_LT0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* refuse = c.refuse;
        pc_card_set_background_commit(c.background);
        lc::off_thread = true;
        const Bytes town = file("PellavineIvra_MURA");
        // 6 for the good save and 7 for the failing ones, so a failed save that kept its town
        // would differ from the file read just above.
        Save_Get(now_npc_max) = refuse ? 7 : 6;  // the town changes with each save
        lc::paths.clear();
        // Changed without the lock: the save before has ended and its commits were waited for, so
        // no other thread is in the hook.
        lc::refuse = refuse;
        Bytes letters(mCD_LETTER_RECORD_SIZE, refuse ? 0x22 : 0x21);
        s32 answer = 25;
        int calls = 0;
        // Allows far more calls than run does, with a pause after each, because the commit
        // thread's progress depends on the disk and not on the number of calls.
        for (; calls < 20000 && answer == 25; calls++) {
            answer = mCD_SavePostOffice_bg(letters.data(), 0, refuse ? 0 : 5);
            if (answer == 25) usleep(100);
        }
        // Lets outstanding commits end before the files and the list are examined.
        pc_card_batch_wait();
        EXPECT_EQ(answer == 0, refuse == nullptr) << answer;
        std::vector<std::string> seen;
        {
            std::lock_guard<std::mutex> hold(lc::lock);
            seen = lc::paths;
        }
        // Matches the end of the path, slash included, so a file whose name merely contains this
        // one doesn't count. The length is tested first because the subtraction would wrap on a
        // shorter path.
        auto committed = [&](const char* name) {
            for (const std::string& p : seen)
                if (p.size() >= std::strlen(name) && p.compare(p.size() - std::strlen(name), std::string::npos, name) == 0)
                    return true;
            return false;
        };
        EXPECT_TRUE(committed("/PellavineIvra_LT0")) << seen.size() << " files committed";
        // With the background commit off, at least one commit must have run on the game thread,
        // which makes the flag false.
        EXPECT_EQ(lc::off_thread, c.background);
        // The town gave its letters to the file: it is kept only with it.
        if (refuse) {
            EXPECT_TRUE(file("PellavineIvra_MURA") == town);
        } else {
            EXPECT_TRUE(committed("/PellavineIvra_MURA"));
            EXPECT_FALSE(file("PellavineIvra_MURA") == town);
        }
        // The file holds the letters of the good save both times.
        const Bytes f = file("PellavineIvra_LT0");
        ASSERT_EQ(f.size(), 0xA000u);
        EXPECT_EQ(mFRm_ReturnCheckSum(&f[0x1460], mCD_LETTER_RECORD_SIZE), 0);
        EXPECT_EQ(f[0x1460 + 100], 0x21);
        EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
        if (!refuse) {
            // The next save overwrites a file last loaded.
            Bytes back(mCD_LETTER_RECORD_SIZE);
            // Gives the overwrites that follow the right compare code, so they get as far as the
            // commit that is to fail instead of being refused earlier.
            ASSERT_EQ(mCD_LoadLetter(0, 0, back.data()), 0);
        }
    }
    // The setting is not part of the fixture, so it is put back by hand for the tests after this
    // one.
    pc_card_set_background_commit(0);
    lc::refuse = nullptr;
}

}  // namespace

namespace {

TEST_F(CardKeep, PassportEraseDeletesTheBrokenOnesOnly) {
    Personal_id nobody;
    mPr_ClearPersonalID(&nobody);
    pi_test::write_file("save/card_b/PellavineIvra_PL_0", passport(player(1), false));
    pi_test::write_file("save/card_b/PellavineIvra_PL_1", passport(player(2)));
    pi_test::write_file("save/card_b/PellavineIvra_PL_2", passport(nobody));
    // Half the size of a real passport file, so it counts as broken too.
    pi_test::write_file("save/card_b/PellavineIvra_PL_3", Bytes(0x4000, 0));
    EXPECT_EQ(mCD_CheckBrokenPassportFile(1), 1);
    // Here 0 means "not finished" and 1 "done", so run, which waits while the answer is 25, can't
    // be used.
    s32 answer = 0;
    int calls = 0;
    while (answer == 0 && calls < 400) {
        answer = mCD_ErasePassportFile_bg(1);
        calls++;
    }
    EXPECT_EQ(answer, 1);
    // 169 calls answer 0 and the 170th answers 1.
    EXPECT_EQ(calls, 170);
    EXPECT_EQ(file("PellavineIvra_PL_1", "b").size(), 0x8000u) << "the good one stays";
    for (const char* gone : {"PellavineIvra_PL_0", "PellavineIvra_PL_2", "PellavineIvra_PL_3"}) {
        // fopen gives null for a file that is gone, which is what the check wants.
        EXPECT_FALSE(std::fopen((std::string("save/card_b/") + gone).c_str(), "rb")) << gone;
    }
    EXPECT_EQ(mCD_CheckBrokenPassportFile(1), 0);
    faults_.sector_size = 512;
    pc_card_set_faults(&faults_);
    answer = 0;
    // calls goes on from 170, which leaves up to 630 more calls for this second run.
    while (answer == 0 && calls < 800) {
        answer = mCD_ErasePassportFile_bg(1);
        calls++;
    }
    EXPECT_EQ(answer, -1) << "a card of another sector size";
}

TEST_F(CardKeep, RecheckAfterAClockChangeGivesTheTitlesNextStep) {
    s32 next = 0;
    Save_Set(scene_no, 12);
    EXPECT_EQ(mCD_ReCheckLoadLand(&next), mCD_RECHECK_NO_TOWN);
    EXPECT_EQ(next, mCD_RECHECK_NO_TOWN);
    EXPECT_EQ(common_data.last_home_visit[0], -1);
    ASSERT_EQ(save_town(), 0);
    // Set again just before the load. The load brings in the saved town, so the 12 must be carried
    // across it.
    Save_Set(scene_no, 12);
    EXPECT_EQ(mCD_ReCheckLoadLand(&next), mCD_RECHECK_TOWN);
    EXPECT_EQ(Save_Get(scene_no), 12) << "the scene number is kept across the load";
    faults_.sector_size = 512;
    pc_card_set_faults(&faults_);
    EXPECT_EQ(mCD_ReCheckLoadLand(&next), mCD_RECHECK_CARD_PROBLEM);
}

}  // namespace

namespace {

TEST_F(CardKeep, NewGameSearchAndTheTownSuffix) {
    mCD_ClearMemMgr_com2(&l_memMgr);
    // Put in after the clear, since clearing resets the record. The same pair of steps comes
    // before the second search.
    l_memMgr.buf = static_cast<u8*>(mCD_malloc_32(40960));
    // No town file anywhere: slot B (the last tried) with its card's code.
    EXPECT_EQ(mCD_get_this_land_slot_no_game_start(&l_memMgr), -1);
    // The search went past card A without finding a town, so the record is left at the last slot
    // tried.
    EXPECT_EQ(l_memMgr.slot, 1);
    EXPECT_EQ(l_memMgr.cards[0].code, mCD_RESULT_NO_CARD);
    mCD_ClearMemMgr_com2(&l_memMgr);
    // Another town's file on card A: 14, pointing at card B.
    Save_Get(land_id) = 0x3077;
    ASSERT_EQ(save_town(), 0);
    // Back to the first id once the file is written, so card A now holds a town with another id
    // than the one in memory.
    Save_Get(land_id) = 0x3021;
    l_memMgr.buf = static_cast<u8*>(mCD_malloc_32(40960));
    EXPECT_EQ(mCD_get_this_land_slot_no_game_start(&l_memMgr), -1);
    EXPECT_EQ(l_memMgr.cards[0].code, mCD_RESULT_OTHER_LAND);
    mCD_ClearMemMgr_com2(&l_memMgr);

    // Without a message archive the suffix is empty: the trimmed name.
    u8 text[72];
    // The name is a fixed field of six bytes, filled up with spaces and without an end mark.
    std::memcpy(Save_Get(land_name), "AB    ", 6);
    // The answer is the length without the padding: 2 for "AB". The other 70 of the 72 bytes are
    // filled with spaces.
    EXPECT_EQ(mLd_GetLandNameStringAddMura(text), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), 72), "AB" + std::string(70, ' '));
}

}  // namespace
