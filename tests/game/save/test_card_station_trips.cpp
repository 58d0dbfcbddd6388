// The station trips on host-folder cards. Passport trip: the file's number
// and layout, the player's own passport rewritten in place, and what each
// failing write leaves (the passport is committed before the town drops the
// traveller's belongings). Trip to the other card's town: the town kept for
// the arrival, this town saved with the traveller whole, failures undone.
#include "save/m_card.h"
#include "save/m_card_file.h"
#include "save/m_card_game_start.h"
#include "save/m_card_pc_hooks.h"
#include "save/m_card_station.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "pi_test.h"
#include "card_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace card_fixture {
// While this is on, the ARAM wrappers below serve requests from ordinary memory. While it is off,
// new allocations go to the real allocator, and copies to or from blocks already handed out do
// nothing.
bool fake_aram = false;
VillagerCalls villager_calls{};
}  // namespace card_fixture

namespace {
// Three blocks of one diary each, laid end to end, so a single address range covers them all and
// is_fake can recognise a block by its address alone.
alignas(32) u8 g_aram[3][card_fixture::kDiarySize];
// Counts blocks handed out since the program started. Nothing here lowers it between tests, so a
// fourth request gets null.
int g_aram_blocks = 0;
bool is_fake(const void* block) {
    // The range is half open: the first byte of the first block counts as fake, the address just
    // past the third does not.
    const u8* b = static_cast<const u8*>(block);
    return b >= &g_aram[0][0] && b < &g_aram[0][0] + sizeof g_aram;
}
}  // namespace

// These names follow the linker's --wrap scheme: a call to the wrapped symbol lands in the __wrap_
// function, and the __real_ name reaches the function it replaces. The mangled part must match the
// symbol exactly, parameter types included, or calls will not be redirected.
extern "C" void* __real__Z20ZC__ZKRAllocFromAramj(u32 size);
extern "C" void* __wrap__Z20ZC__ZKRAllocFromAramj(u32 size) {
    if (!card_fixture::fake_aram) return __real__Z20ZC__ZKRAllocFromAramj(size);
    // A request larger than one diary is refused even when blocks are left, because the copies
    // below trust the caller's size and would otherwise run into the next block.
    if (g_aram_blocks == 3 || size > sizeof g_aram[0]) return nullptr;
    return g_aram[g_aram_blocks++];
}
extern "C" void __real__Z26ZC__ZKRMainRamToAram_blockPKvPvj(const void* src, void* block, u32 size);
extern "C" void __wrap__Z26ZC__ZKRMainRamToAram_blockPKvPvj(const void* src, void* block, u32 size) {
    // The block's address decides the route, not the switch, since a caller may still hold a fake
    // block after a test has ended. The real copy must never be given such a pointer.
    if (!is_fake(block)) return __real__Z26ZC__ZKRMainRamToAram_blockPKvPvj(src, block, size);
    if (card_fixture::fake_aram) std::memcpy(block, src, size);
}
extern "C" void __real__Z26ZC__ZKRAramToMainRam_blockPvS_j(void* block, void* dst, u32 size);
extern "C" void __wrap__Z26ZC__ZKRAramToMainRam_blockPvS_j(void* block, void* dst, u32 size) {
    if (!is_fake(block)) return __real__Z26ZC__ZKRAramToMainRam_blockPvS_j(block, dst, size);
    // With the switch off the destination keeps what it held, so a caller sees no new data and no
    // error.
    if (card_fixture::fake_aram) std::memcpy(dst, block, size);
}
extern "C" void __real__Z20mNpc_GetRemoveAnimalP11Animal_infoPvi(Animal_info* in, void* data, s32 mode);
extern "C" void __wrap__Z20mNpc_GetRemoveAnimalP11Animal_infoPvi(Animal_info* in, void* data, s32 mode) {
    card_fixture::VillagerCalls& v = card_fixture::villager_calls;
    // When recording, the call is counted and the real function is not run, so no villager is
    // really packed. The out record stays untouched too.
    if (!v.record) return __real__Z20mNpc_GetRemoveAnimalP11Animal_infoPvi(in, data, mode);
    v.leaver++;
    // Only the latest mode is kept, so it is meaningful for a single call. Tests that read it also
    // check that leaver is 1.
    v.leaver_mode = mode;
}
extern "C" void __real__Z26mNpc_ClearJustRemoveAnimalv(void);
extern "C" void __wrap__Z26mNpc_ClearJustRemoveAnimalv(void) {
    if (!card_fixture::villager_calls.record) return __real__Z26mNpc_ClearJustRemoveAnimalv();
    card_fixture::villager_calls.clear_just++;
}
extern "C" void __real__Z18mNpc_ClearInAnimalv(void);
extern "C" void __wrap__Z18mNpc_ClearInAnimalv(void) {
    // Unlike the two wrappers above, this one counts and then still runs the real clear, so
    // recording does not change what the game does here.
    if (card_fixture::villager_calls.record) card_fixture::villager_calls.clear_in++;
    __real__Z18mNpc_ClearInAnimalv();
}

namespace {

using namespace card_fixture;

// The failure a test wants: it gets the card call's name and channel and returns 1 to let the call
// go on, or a CARD_RESULT code to fail it. It is a plain function pointer, so lambdas given to it
// cannot capture; those that need memory use static variables.
s32 (*g_fail)(const char* call, s32 chan) = nullptr;
int g_creates = 0;

// Creates are counted before g_fail is asked, so a create that is made to fail still counts. With
// no failure set, the result is 1 and the call goes through.
s32 before(const char* call, s32 chan, const char*, void*) {
    if (std::strcmp(call, "CARDCreate") == 0) g_creates++;
    return g_fail ? g_fail(call, chan) : 1;
}

constexpr u32 kMoney = 4321;

class StationTrip : public testing::Test {
protected:
    // The order matters. fake_aram must be on before the diary buffers are allocated, and the
    // diary must be in its buffer before save_home writes the town file that home_ then records as
    // the starting state.
    void SetUp() override {
        brevik_InitArena(arena_, sizeof arena_);
        CARDInit();
        fake_aram = true;
        mCD_save_data_aram_malloc();
        at_home();
        // The town's own diary, saved into part 0 of its file.
        EXPECT_EQ(mCD_save_data_main_to_aram(diary(1).data(), kDiarySize, 2), 1);
        EXPECT_EQ(save_home(), 0);
        home_ = file("PellavineIvra_MURA");
        // The hook goes in only after the home save, so that save can neither fail nor be counted.
        // Resetting g_creates leaves a test with the creates of its own trip.
        faults_.before = before;
        pc_card_set_faults(&faults_);
        g_creates = 0;
    }
    // The first player at home in town "AB" with money and a pocket item.
    static void at_home() {
        // This resets memory only, not the card folders. A test that calls it again between cases
        // must also put the town file back itself.
        mCD_InitAll();
        common_data_init();
        town_with_player(player(0, 0x3021));
        Private_info& p = Save_Get(private_info)[0];
        // These three values are what the trips move: in_town tells whether the player is home,
        // and the money and pocket item show where the belongings are. expect_belongings_home
        // checks the same three.
        p.in_town = 1;
        p.money = kMoney;
        p.pockets[2] = 0x1234;
        common_data.player_no = 0;
        l_mcd_keep_startCond = 2;
    }
    void TearDown() override {
        // faults_ is a member of this fixture, so the card layer must let go of its address before
        // the object is destroyed.
        pc_card_set_faults(nullptr);
        pc_card_set_slot_b(nullptr);
        // An ASSERT that fails leaves a test body early, so g_fail and the recording flag are
        // reset here, not just at the end of a case.
        g_fail = nullptr;
        fake_aram = false;
        villager_calls = {};
        mCD_set_init_diary_data(l_keepDiary);
        end_town();
    }
    // What a finished trip reports. Answer 25 means still busy, so it is the starting value, and
    // -7 is a slot that no test expects.
    struct Run {
        s32 answer, slot, calls;
    };
    Run save() {
        Run r{25, -7, 0};
        // The trip runs in small steps, one per call, and the loop plays the part of the game's
        // frames. The limit of 400 stops a trip that never finishes: its answer stays 25 and the
        // test fails instead of hanging.
        while (r.answer == 25 && r.calls < 400) {
            r.answer = mCD_SaveStation_Passport_bg(&r.slot);
            r.calls++;
        }
        return r;
    }
    // Reads straight from the host folder, not through the card calls, so g_fail cannot affect it.
    // A missing file gives empty bytes, which tests use to check that no passport exists.
    static Bytes file(const std::string& name, const char* slot = "a") {
        return pi_test::read_file(std::string("save/card_") + slot + "/" + name);
    }
    Run next_land() {
        Run r{25, -7, 0};
        while (r.answer == 25 && r.calls < 400) {
            r.answer = mCD_SaveStation_NextLand_bg(&r.slot);
            r.calls++;
        }
        return r;
    }
    // A town file of another town, made from memory and put back.
    Bytes other_town_file() {
        // Only the two town parts and the diary are replaced; the remaining bytes come from home_.
        // Diary 9 differs from the home town's diary 1, so a test can tell which one was kept.
        const Bytes img = card_fixture::other_town_image();
        Bytes f = home_;
        std::copy(img.begin(), img.end(), f.begin() + kMain);
        std::copy(img.begin(), img.end(), f.begin() + kBackup);
        const Bytes d = diary(9);
        std::copy(d.begin(), d.end(), f.begin() + kDiary);
        return f;
    }
    static Bytes keep_diary() { return Bytes(l_keepDiary, l_keepDiary + kDiarySize); }
    // Built with the same routine that TearDown uses to reset l_keepDiary, so a kept diary that
    // was reset compares equal byte for byte.
    static Bytes empty_diary() {
        Bytes d(kDiarySize, 0);
        mCD_set_init_diary_data(d.data());
        return d;
    }
    static Bytes aram_diary() {
        Bytes d(kDiarySize);
        // Index 2 is the buffer SetUp fills through mCD_save_data_main_to_aram, so this reads back
        // the town's diary.
        EXPECT_EQ(mCD_save_data_aram_to_main(d.data(), kDiarySize, 2), 1);
        return d;
    }
    static Bytes part(const Bytes& f, u32 off) { return Bytes(f.begin() + off, f.begin() + off + 0x2E000); }
    // The first player's record in a town image.
    static Private_info image_player(const Bytes& image) { return image_player_n(image, 0); }
    static Private_info image_player_n(const Bytes& image, int n) {
        Private_info p;
        // The record's offset is measured in the live save and applied to the image, which works
        // because both share one layout. The copy avoids reading a record through a byte pointer
        // that may not be aligned for it.
        const size_t off = reinterpret_cast<const u8*>(&Save_Get(private_info)[n]) -
                           reinterpret_cast<const u8*>(&common_data.save);
        std::memcpy(&p, image.data() + off, sizeof p);
        return p;
    }
    void expect_belongings_home() {
        const Private_info& p = Save_Get(private_info)[0];
        EXPECT_EQ(p.in_town, 1);
        EXPECT_EQ(p.money, kMoney);
        EXPECT_EQ(p.pockets[2], 0x1234);
    }

    pi_test::ScratchDir dir_;
    PcCardFaults faults_{};
    Bytes home_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

TEST_F(StationTrip, ANewPassportTakesTheLowestFreeNumberAndCarriesTheBelongings) {
    struct Case {
        std::vector<int> present;
        int expected;
    };
    // With 0, 1 and 3 taken the new passport must be number 2, the first gap, not 4. The files
    // already present belong to other players, so none of them can be taken for the traveller's
    // own.
    for (const Case& k : {Case{{}, 0}, Case{{0, 1, 3}, 2}}) {
        SCOPED_TRACE(k.expected);
        for (int n : k.present)
            pi_test::write_file("save/card_b/PellavineIvra_PL_" + std::to_string(n), passport(player(5 + n, 0x4000)));
        const Run r = save();
        ASSERT_EQ(r.answer, 0);
        EXPECT_EQ(r.slot, 0);
        EXPECT_GE(r.calls, 112);
        const Bytes pp = file("PellavineIvra_PL_" + std::to_string(k.expected), "b");
        ASSERT_EQ(pp.size(), 0x8000u);
        EXPECT_EQ(std::memcmp(pp.data(), mCD_COMMENT_TITLE, std::strlen(mCD_COMMENT_TITLE)), 0);
        // The range summed starts at 0x3040 and is 13504 (0x34C0) bytes long, so it ends at
        // 0x6500. The zero check below starts at exactly that offset, and together they cover the
        // file from 0x3040 to its end.
        EXPECT_EQ(mFRm_ReturnCheckSum(pp.data() + 0x3040, 13504), 0);
        Private_info traveller;
        std::memcpy(&traveller, pp.data() + 0x3060, sizeof traveller);
        EXPECT_TRUE(mPr_CheckCmpPersonalID(&traveller.personal_id, &Save_Get(private_info)[0].personal_id));
        EXPECT_EQ(traveller.money, kMoney) << "the belongings travel in the passport";
        EXPECT_EQ(traveller.pockets[2], 0x1234);
        for (u32 i = 0x6500; i < 0x8000; i++) ASSERT_EQ(pp[i], 0) << i;

        const Bytes f = file("PellavineIvra_MURA");
        EXPECT_EQ(part(f, kMain), part(f, kBackup));
        EXPECT_EQ(mFRm_CheckLandImage(f.data() + kMain), 1);
        const Private_info home = image_player(part(f, kMain));
        EXPECT_EQ(home.in_town, 0);
        EXPECT_EQ(home.money, 0u) << "the town keeps no copy of what travels";
        EXPECT_EQ(home.pockets[2], 0);

        // The next case starts from a player at home again.
        for (int n = 0; n < 4; n++) std::remove(("save/card_b/PellavineIvra_PL_" + std::to_string(n)).c_str());
        // The trip emptied this record in memory too. Without refilling it, the second case would
        // carry no money and fail the kMoney check.
        Private_info& p = Save_Get(private_info)[0];
        p.in_town = 1;
        p.money = kMoney;
        p.pockets[2] = 0x1234;
    }
}

TEST_F(StationTrip, TheOwnPassportIsRewrittenInPlace) {
    pi_test::write_file("save/card_b/PellavineIvra_PL_5", passport(player(0, 0x3021)));
    const Run r = save();
    ASSERT_EQ(r.answer, 0);
    // The passport is found by its owner, not by its number: number 5 is reused although 0 is
    // free, and no create is attempted.
    EXPECT_EQ(g_creates, 0);
    EXPECT_TRUE(file("PellavineIvra_PL_0", "b").empty());
    const Bytes pp = file("PellavineIvra_PL_5", "b");
    ASSERT_EQ(pp.size(), 0x8000u);
    Private_info traveller;
    std::memcpy(&traveller, pp.data() + 0x3060, sizeof traveller);
    EXPECT_EQ(traveller.money, kMoney);
}

// A failure before the town's main part is written leaves the town file
// byte-equal, no passport made by this save, and the belongings at home.
TEST_F(StationTrip, AFailingPassportOrMainPartLeavesTheTownAndNoNewPassport) {
    struct Case {
        const char* what;
        s32 (*fail)(const char*, s32);
        s32 answer, slot;
    };
    const Case cases[] = {
        {"passport create", [](const char* c, s32 ch) -> s32 { return std::strcmp(c, "CARDCreate") == 0 && ch == 1 ? CARD_RESULT_BROKEN : 1; }, 4, 1},
        {"passport write", [](const char* c, s32 ch) -> s32 { return std::strcmp(c, "CARDWrite") == 0 && ch == 1 ? CARD_RESULT_BROKEN : 1; }, 4, 1},
        {"passport status", [](const char* c, s32 ch) -> s32 { return std::strcmp(c, "CARDSetStatus") == 0 && ch == 1 ? CARD_RESULT_BROKEN : 1; }, 4, 1},
        {"town main part", [](const char* c, s32 ch) -> s32 { return std::strcmp(c, "CARDWrite") == 0 && ch == 0 ? CARD_RESULT_BROKEN : 1; }, 4, 0},
    };
    // The cases share the same cards, so each must leave them as it found them. In the last case
    // the passport is already committed when the town write fails, so it has to be removed again.
    // The slot names the card that failed: 1 for the passport, 0 for the town.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        g_fail = k.fail;
        const Run r = save();
        g_fail = nullptr;
        EXPECT_EQ(r.answer, k.answer);
        EXPECT_EQ(r.slot, k.slot);
        EXPECT_EQ(file("PellavineIvra_MURA"), home_);
        EXPECT_TRUE(file("PellavineIvra_PL_0", "b").empty());
        expect_belongings_home();
    }
}

TEST_F(StationTrip, AFailingBackupPartStillEndsTheTrip) {
    static bool wrote = false, main_done = false;
    // Statics keep their values when the test is repeated in one process, so they are reset before
    // use.
    wrote = main_done = false;
    // Once the main part is committed (its file closed on card A), every
    // later write there fails: the backup part.
    g_fail = [](const char* c, s32 ch) -> s32 {
        if (ch != 0) return 1;
        // A close counts only after a write, so closing the file after merely reading it does not
        // arm the failure. The sequence is write, close, then the next write on card A fails.
        if (std::strcmp(c, "CARDClose") == 0 && wrote) main_done = true;
        if (std::strcmp(c, "CARDWrite") != 0) return 1;
        wrote = true;
        return main_done ? CARD_RESULT_BROKEN : 1;
    };
    const Run r = save();
    // Once the main part and the passport are both committed the trip counts as done: the
    // belongings exist in one place, and the old backup is still readable.
    EXPECT_EQ(r.answer, 0);
    const Bytes f = file("PellavineIvra_MURA");
    EXPECT_EQ(part(f, kBackup), part(home_, kBackup)) << "the old backup stays whole";
    EXPECT_EQ(image_player(part(f, kMain)).money, 0u);
    EXPECT_FALSE(file("PellavineIvra_PL_0", "b").empty());
}

TEST_F(StationTrip, NoFreePassportNumberCreatesNothing) {
    // Numbers 0 to 126 are all taken by another player, so there is neither a free number nor a
    // passport to rewrite. The save must stop before it touches either card.
    for (int n = 0; n < 127; n++)
        pi_test::write_file("save/card_b/PellavineIvra_PL_" + std::to_string(n), passport(player(5, 0x4000)));
    const Run r = save();
    EXPECT_EQ(r.answer, 11);
    EXPECT_EQ(g_creates, 0);
    EXPECT_EQ(file("PellavineIvra_MURA"), home_);
    expect_belongings_home();
}

TEST_F(StationTrip, TheNextTownIsKeptAndTheSavedTownKeepsTheTravellerWhole) {
    Bytes other = other_town_file();
    // Its main part broken: the backup is taken.
    other[kMain + 0x100] ^= 0x5A;
    pi_test::write_file("save/card_b/PellavineIvra_MURA", other);
    const Run r = next_land();
    ASSERT_EQ(r.answer, 0);
    EXPECT_EQ(r.slot, 0);
    EXPECT_GE(r.calls, 112);
    EXPECT_EQ(l_keepSave_set, 1);
    EXPECT_EQ(mCD_PC_TripPending(), 1);
    // The damaged main part differs from the backup by one byte, so comparing the whole image
    // shows which of the two was kept.
    EXPECT_EQ(Bytes(l_keepSave, l_keepSave + 0x2E000), part(other, kBackup));

    const Bytes f = file("PellavineIvra_MURA");
    EXPECT_EQ(part(f, kMain), part(f, kBackup));
    EXPECT_EQ(mFRm_CheckLandImage(f.data() + kMain), 1);
    const Private_info home = image_player(part(f, kMain));
    // This is the opposite of the passport trip, which writes the town with the player gone. Here
    // no passport file carries the belongings, so the saved town has to keep them.
    EXPECT_EQ(home.in_town, 1);
    EXPECT_EQ(home.money, kMoney) << "a lost trip loses nothing";
    EXPECT_EQ(home.pockets[2], 0x1234);
    // In memory the belongings went into the passport record.
    EXPECT_EQ(Save_Get(private_info)[0].money, 0u);
    EXPECT_EQ(Save_Get(private_info)[0].in_town, 0);
    // The three places must agree: the file still has the money, the live town record has none,
    // and the record that goes on to the arrival holds it.
    EXPECT_EQ(mCD_GetSaveFilePrivateP()->money, kMoney);
}

TEST_F(StationTrip, AVisitorGoingHomeIsWrittenIntoTheHomeTownAtOnce) {
    // The town on card B is the traveller's home; its record there has
    // savings and older belongings.
    Common_data* keep = new Common_data(common_data);
    Save_Get(land_id) = 0x3055;
    std::memcpy(Save_Get(land_name), "CD    ", 6);
    Private_info& at_home = Save_Get(private_info)[1];
    at_home.personal_id = player(1, 0x3055);
    // The home record and the traveller hold different values on purpose: bank 5000 against 1 and
    // money 1 against 777. The expected mix, money 777 with bank 5000, can come only from merging
    // the two.
    at_home.bank = 5000;
    at_home.money = 1;
    Bytes img(0x2E000);
    mFRm_MakeLandImage(img.data());
    common_data = *keep;
    delete keep;
    Bytes home_town = home_;
    std::copy(img.begin(), img.end(), home_town.begin() + kMain);
    std::copy(img.begin(), img.end(), home_town.begin() + kBackup);
    pi_test::write_file("save/card_b/PellavineIvra_MURA", home_town);

    Private_info* traveller = mPr_GetForeignerP();
    *traveller = Private_info{};
    traveller->personal_id = player(1, 0x3055);
    traveller->money = 777;
    traveller->bank = 1;
    // Set after common_data was restored, because the restore overwrites both now_private and
    // player_no.
    common_data.now_private = traveller;
    common_data.player_no = 4;

    const Run r = next_land();
    ASSERT_EQ(r.answer, 0);
    const Bytes f = file("PellavineIvra_MURA", "b");
    for (u32 off : {kMain, kBackup}) {
        SCOPED_TRACE(off);
        EXPECT_EQ(mFRm_CheckLandImage(f.data() + off), 1);
        const Private_info p = image_player_n(part(f, off), 1);
        EXPECT_EQ(p.money, 777u) << "the traveller as now";
        EXPECT_EQ(p.bank, 5000u) << "the savings stay the home town's";
        EXPECT_EQ(p.in_town, 1);
    }
    // If the kept image were the one read before the merge, the arrival would bring back the old
    // record with money 1.
    EXPECT_EQ(Bytes(l_keepSave, l_keepSave + 0x2E000), part(f, kMain)) << "the arrival takes the patched town";
}

TEST_F(StationTrip, AFailedNextTownTripKeepsNothingAndPutsTheBelongingsBack) {
    struct Case {
        const char* what;
        bool same_town;
        s32 (*fail)(const char*, s32);
        s32 answer;
        // Compared with the count of mNpc_ClearJustRemoveAnimal calls: 0 when the trip is refused
        // for the same town, 1 when the town write fails later.
        int frees_new_villagers;  // the failure came after the villager hand-over
    };
    const Case cases[] = {
        {"same town on both cards", true, nullptr, 23, 0},
        {"town main part", false, [](const char* c, s32 ch) -> s32 { return std::strcmp(c, "CARDWrite") == 0 && ch == 0 ? CARD_RESULT_BROKEN : 1; }, 4, 1},
    };
    const Bytes other = other_town_file();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        pi_test::write_file("save/card_b/PellavineIvra_MURA", k.same_town ? home_ : other);
        g_fail = k.fail;
        // Started afresh for each case so counts do not add up across cases. Recording also keeps
        // the real villager functions from changing the town between them.
        villager_calls = {true, 0, -1, 0, 0};
        const Run r = next_land();
        g_fail = nullptr;
        EXPECT_EQ(r.answer, k.answer);
        EXPECT_EQ(l_keepSave_set, 0);
        EXPECT_EQ(keep_diary(), empty_diary()) << "the destination's diary goes with its town";
        EXPECT_EQ(villager_calls.clear_just, k.frees_new_villagers);
        EXPECT_EQ(file("PellavineIvra_MURA"), home_);
        expect_belongings_home();
    }
}

// Both trips end with part 0 of this town's file, after its main and backup
// parts: the header and the town's diary from its ARAM buffer, summing to 0.
TEST_F(StationTrip, BothTripsWritePartZeroWithTheTownsDiary) {
    const Bytes now = diary(5);
    for (bool passport : {true, false}) {
        SCOPED_TRACE(passport ? "passport trip" : "next-town trip");
        at_home();
        // The trip before this one rewrote the town file, so the saved one is put back; otherwise
        // the second case would start with diary 5 already in it.
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        if (!passport) pi_test::write_file("save/card_b/PellavineIvra_MURA", other_town_file());
        // The buffer now holds diary 5 while the file still holds diary 1, so finding 5 in the
        // file proves the trip wrote part 0.
        ASSERT_EQ(mCD_save_data_main_to_aram(now.data(), kDiarySize, 2), 1);
        const Run r = passport ? save() : next_land();
        ASSERT_EQ(r.answer, 0);
        const Bytes f = file("PellavineIvra_MURA");
        EXPECT_EQ(Bytes(f.begin() + kDiary, f.begin() + kDiary + kDiarySize), now);
        // Guards the check above: if both diaries were equal, it would pass even when nothing was
        // written.
        EXPECT_NE(Bytes(home_.begin() + kDiary, home_.begin() + kDiary + kDiarySize), now);
        EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
    }
}

// The station keeps the destination's diary when part 0 of its file holds a
// whole one; the arrival puts a whole kept diary into the ARAM diary buffer,
// leaves the buffer alone otherwise, and resets the kept diary either way.
// The record of the town left survives the arrival's clear.
TEST_F(StationTrip, TheDestinationsDiaryAndTheTownLeftReachTheArrival) {
    // Two different diaries make the outcome readable: after the arrival the buffer holds 9 if the
    // kept diary was used and 5 if it was refused.
    const Bytes before = diary(5), there = diary(9);
    Bytes damaged = there;
    // One flipped bit is enough to make the diary fail its check, while the town parts beside it
    // stay good and the trip still goes through.
    damaged[100] ^= 1;
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "whole diary" : "damaged diary");
        at_home();
        const Personal_id second = player(1, 0x3021);
        // A second resident shows that the record of the town left covers more than the traveller.
        // Slot 2 is left empty and must come out as a null ID.
        Save_Get(private_info)[1].personal_id = second;
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        Bytes dest = other_town_file();
        if (!whole) std::copy(damaged.begin(), damaged.end(), dest.begin() + kDiary);
        pi_test::write_file("save/card_b/PellavineIvra_MURA", dest);
        ASSERT_EQ(mCD_save_data_main_to_aram(before.data(), kDiarySize, 2), 1);

        ASSERT_EQ(next_land().answer, 0);
        EXPECT_EQ(keep_diary(), whole ? there : empty_diary());
        // A kept diary that is not whole is refused by the arrival too.
        if (!whole) std::memcpy(l_keepDiary, damaged.data(), kDiarySize);
        // The arrival replaces the live town, so from here Save_Get reads the destination, and
        // only land_left still tells about the town left.
        mCD_toNextLand();
        ASSERT_EQ(common_data.player_no, 4);
        EXPECT_EQ(Save_Get(land_id), 0x3055);
        EXPECT_EQ(aram_diary(), whole ? there : before);
        EXPECT_EQ(keep_diary(), empty_diary());

        EXPECT_EQ(common_data.land_left.land_id, 0x3021);
        EXPECT_EQ(std::memcmp(common_data.land_left.land_name, "AB    ", 6), 0);
        const Personal_id first = player(0, 0x3021);
        EXPECT_TRUE(mPr_CheckCmpPersonalID(&common_data.land_left.residents[0], &first));
        EXPECT_TRUE(mPr_CheckCmpPersonalID(&common_data.land_left.residents[1], &second));
        EXPECT_TRUE(mPr_NullCheckPersonalID(&common_data.land_left.residents[2]));
    }
}

// The villager chosen to leave goes with the train (packed in mode 1); a
// visited host's folder in slot B takes no villager: the record is cleared.
TEST_F(StationTrip, TheLeavingVillagerTravelsUnlessSlotBIsAHostsFolder) {
    for (bool net : {false, true}) {
        SCOPED_TRACE(net ? "host's folder" : "card B");
        at_home();
        pi_test::write_file("save/card_a/PellavineIvra_MURA", home_);
        const std::string folder = net ? "save/card_b_net" : "save/card_b";
        std::filesystem::create_directories(folder);
        pi_test::write_file(folder + "/PellavineIvra_MURA", other_town_file());
        // A null folder returns slot B to the ordinary card, so the first case does not depend on
        // what ran earlier.
        pc_card_set_slot_b(net ? folder.c_str() : nullptr);
        villager_calls = {true, 0, -1, 0, 0};
        ASSERT_EQ(next_land().answer, 0);
        // The two counts mirror each other: on an ordinary card the villager is packed once and
        // nothing is cleared, and with a host's folder it is cleared once and never packed.
        EXPECT_EQ(villager_calls.leaver, net ? 0 : 1);
        if (!net) { EXPECT_EQ(villager_calls.leaver_mode, 1); }
        EXPECT_EQ(villager_calls.clear_in, net ? 1 : 0);
        EXPECT_EQ(villager_calls.clear_just, 0) << "nothing failed";
    }
}

}  // namespace
