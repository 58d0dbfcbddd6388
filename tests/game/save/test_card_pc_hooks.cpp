// The port's save hooks: the file layout they report, the snapshot's
// refusals in order, the first save through the card, the traveller patch.
#include "card_fixture.h"
#include "save/m_card_pc_hooks.h"

#include "save/m_card.h"
#include "save/m_card_work.h"
#include "save/m_flashrom.h"

#include "scenes/ruvex_town_save.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/m_common_data.h"
#include "player_records/m_private.h"
#include "pi_test.h"
#include "sdk/card.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>
#include "player_records/m_home_info_types.h"

// The actor layer's put-back, seen through a wrapper: while a test asks, it
// marks the copy it is given (as an actor holding a field item would change
// it) and counts; otherwise the real one runs.
constexpr u32 kHeldItemAt = 0x1000;  // a byte of the save area past the header
static bool g_mark_put_back = false;
static int g_put_backs = 0;
extern "C" void __real__Z33Actor_info_PC_restore_fgdata_copyP9Game_playPh(Game_play* play, u8* copy);
extern "C" void __wrap__Z33Actor_info_PC_restore_fgdata_copyP9Game_playPh(Game_play* play, u8* copy) {
    if (!g_mark_put_back) return __real__Z33Actor_info_PC_restore_fgdata_copyP9Game_playPh(play, copy);
    g_put_backs++;
    copy[kHeldItemAt] ^= 0x5A;
}

namespace {

using card_fixture::player;

class PcHooks : public testing::Test {
protected:
    void SetUp() override {
        card_fixture::fresh_cards(arena_, sizeof arena_);
        card_fixture::town_with_player(card_fixture::player(0, 0x3021, "AB    "));
        for (int i = 0; i < 4; i++) mPr_ClearPersonalID(&Save_Get(homes)[i].personal_id);
        Save_Get(homes)[0].personal_id = Save_Get(private_info)[0].personal_id;
        Save_Get(house_arrange) = 0xE4;  // player n lives in house n
        common_data.player_no = 0;
        l_keepSave_set = 0;
    }
    void TearDown() override {
        card_fixture::end_town();
        std::memset(ruvexCommonSave, 0, sizeof ruvexCommonSave);
    }
    pi_test::ScratchDir dir_;
    alignas(32) static inline u8 arena_[2 * 1024 * 1024];
};

}  // namespace

TEST_F(PcHooks, FileLayoutAndSnapshot) {
    const char* name = nullptr;
    u32 size = 0, main = 0, backup = 0;
    EXPECT_EQ(mCD_PC_LandFileInfo(&name, &size, &main, &backup), 188416u);
    EXPECT_STREQ(name, "PellavineIvra_MURA");
    EXPECT_EQ(size, 0x72000u);
    EXPECT_EQ(main, 65536u);
    EXPECT_EQ(backup, 253952u);

    std::vector<u8> img(0x2E000, 0xAB);
    mCD_PC_SnapshotSave(img.data());
    EXPECT_EQ(mFRm_ReturnCheckSum(img.data(), 0x2E000), 0);
    EXPECT_EQ(img[0], 6);
    EXPECT_EQ(img[0x2D800], 0xAB) << "the tail is the caller's";
}

TEST_F(PcHooks, AutoSaveSnapshotRefusalsInOrder) {
    std::vector<u8> img(0x2E000, 0);
    struct Case {
        const char* why;
        void (*spoil)();
    };
    const Case cases[] = {
        {"no player", [] { common_data.now_private = nullptr; }},
        {"never saved to a card", [] { Save_Get(card_save_flag) = 0; }},
        {"a visitor", [] { common_data.player_no = 4; }},
        {"the scolding visit", [] { common_data.reset_scold_flag = 1; }},
        {"a trip pending", [] { l_keepSave_set = 1; }},
        {"another town's player", [] { common_data.now_private->personal_id.land_id = 0x3055; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SetUp();
        Save_Get(card_save_flag) = 1;
        c.spoil();
        EXPECT_EQ(mCD_PC_AutoSaveSnapshot(img.data(), nullptr), 0);
        EXPECT_EQ(mCD_PC_FirstSaveDue(), 0);
        l_keepSave_set = 0;
        TearDown();
    }
    SetUp();
    Save_Get(card_save_flag) = 1;
    ASSERT_EQ(mCD_PC_AutoSaveSnapshot(img.data(), nullptr), 1);
    EXPECT_EQ(mFRm_ReturnCheckSum(img.data(), 0x2E000), 0);
    EXPECT_NE(Save_Get(homes)[0].flags & 2, 0) << "the owner's first-save bit is set";
}

TEST_F(PcHooks, FirstSaveThroughTheCard) {
    EXPECT_EQ(mCD_PC_FirstSave(), 1);
    EXPECT_EQ(Save_Get(card_save_flag), 1);
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
    EXPECT_EQ(mCD_PC_FirstSave(), 0) << "only once: the town is saved now";

    // A visitor never gets one.
    Save_Get(card_save_flag) = 0;
    common_data.player_no = 4;
    EXPECT_EQ(mCD_PC_FirstSave(), 0);

    // Nor while the game's own card procedure is under way: the bit stays.
    common_data.player_no = 0;
    Save_Get(homes)[0].flags = 0;
    l_memMgr.ctrl_a.step = 1;
    EXPECT_EQ(mCD_PC_FirstSave(), 0);
    EXPECT_EQ(Save_Get(homes)[0].flags & 2, 0);
    l_memMgr.ctrl_a.step = 0;
}

// The card's commit held on its thread until the test lets it go, then
// answering as the test says.
static std::atomic<bool> g_commit_go{false};
static std::atomic<s32> g_commit_answer{1};
static s32 held_commit(const char*, void*) {
    while (!g_commit_go.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return g_commit_answer.load();
}

// The program commits card writes on a thread of their own. The first save
// does not wait for that commit: it answers busy while the commit runs, for
// as many calls as the commit takes (they are not counted against its
// limit), and answers for good once the commit has ended; a failed commit
// is a failed first save, its bit given back, and a later one can be made.
TEST_F(PcHooks, FirstSaveAnswersOnceItsBackgroundCommitEnds) {
    struct Case {
        const char* what;
        s32 commit;  // 1: the commit succeeds
        s32 made;
    };
    for (const Case c : {Case{"the commit succeeds", 1, 1}, Case{"the commit fails", CARD_RESULT_IOERROR, 0}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::remove("save/card_a/PellavineIvra_MURA");
        PcCardFaults faults{};
        faults.commit = held_commit;
        g_commit_go = false;
        g_commit_answer = c.commit;
        pc_card_set_faults(&faults);
        pc_card_set_background_commit(1);
        EXPECT_EQ(mCD_PC_FirstSave(), 25) << "the frame goes on while the commit runs";
        EXPECT_NE(Save_Get(homes)[0].flags & 2, 0) << "the bit is set while the save runs";
        for (int i = 0; i < 1500; i++) ASSERT_EQ(mCD_PC_FirstSave(), 25) << "call " << i;
        EXPECT_EQ(pi_test::read_file("save/card_a/PellavineIvra_MURA").size(), 0u) << "not on the card yet";
        g_commit_go = true;
        s32 made = 25;
        for (int i = 0; i < 1000 && made == 25; i++) {
            made = mCD_PC_FirstSave();
            if (made == 25) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        pc_card_set_background_commit(0);
        pc_card_set_faults(nullptr);
        EXPECT_EQ(made, c.made);
        EXPECT_EQ(mCD_PC_CardBusy(), 0) << "nothing of the save left running";
        if (c.made == 1) {
            EXPECT_EQ(Save_Get(card_save_flag), 1);
            EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
        } else {
            EXPECT_EQ(Save_Get(homes)[0].flags & 2, 0) << "the bit given back";
            EXPECT_EQ(pi_test::read_file("save/card_a/PellavineIvra_MURA").size(), 0u);
            EXPECT_EQ(mCD_PC_FirstSave(), 1) << "a later first save is made";
            EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
        }
        TearDown();
    }
}

// What the first save's writer saw and did: it changes a byte of the town
// image in both parts of the new file (the checksum kept), so that the
// card shows whether its writes were committed.
struct WriterSeen {
    int calls = 0;
    s32 slot = -1;
    bool in_batch = false;
    u8 marked = 0;  // the byte as the writer left it
};
static WriterSeen g_writer;
constexpr u32 kMarkAt = 0x1001;
static void mark_new_file(s32 slot) {
    g_writer.calls++;
    g_writer.slot = slot;
    g_writer.in_batch = pc_card_batch_active() != 0;
    std::vector<u8> img(0x2E000);
    CARDFileInfo info;
    ASSERT_EQ(CARDOpen(slot, "PellavineIvra_MURA", &info), CARD_RESULT_READY);
    ASSERT_EQ(CARDRead(&info, img.data(), 0x2E000, 0x10000), CARD_RESULT_READY);
    img[kMarkAt] ^= 0x6D;
    g_writer.marked = img[kMarkAt];
    img[18] = img[19] = 0;
    const u16 sum = mFRm_GetFlatCheckSum(img.data(), 0x2E000, 0);
    std::memcpy(&img[18], &sum, 2);
    EXPECT_EQ(CARDWrite(&info, img.data(), 0x2E000, 0x10000), CARD_RESULT_READY);
    EXPECT_EQ(CARDWrite(&info, img.data(), 0x2E000, 0x3E000), CARD_RESULT_READY);
    EXPECT_EQ(CARDClose(&info), CARD_RESULT_READY);
}

static s32 failing_commit(const char*, void*) { return CARD_RESULT_IOERROR; }

// The first save lets its writer in once its steps have made the new file,
// inside its card batch: the writer's bytes are committed with the game's
// own, in the one commit (a failed commit takes them along), and the game's
// own saves from its menus never call it.
TEST_F(PcHooks, FirstSaveWriterWritesWithinTheGamesCommit) {
    struct Case {
        const char* what;
        bool commit_fails;
    };
    for (const Case c : {Case{"the commit succeeds", false}, Case{"the commit fails", true}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::remove("save/card_a/PellavineIvra_MURA");
        g_writer = WriterSeen{};
        PcCardFaults faults{};
        if (c.commit_fails) faults.commit = failing_commit;
        pc_card_set_faults(&faults);
        mCD_PC_SetFirstSaveWriter(mark_new_file);
        const s32 made = mCD_PC_FirstSave();
        pc_card_set_faults(nullptr);
        EXPECT_EQ(g_writer.calls, 1);
        EXPECT_EQ(g_writer.slot, 0);
        EXPECT_TRUE(g_writer.in_batch) << "inside the game's batch, before its commit";
        const std::vector<u8> file = pi_test::read_file("save/card_a/PellavineIvra_MURA");
        if (c.commit_fails) {
            EXPECT_EQ(made, 0);
            EXPECT_EQ(file.size(), 0u) << "neither the game's nor the writer's bytes on the card";
        } else {
            EXPECT_EQ(made, 1);
            ASSERT_EQ(file.size(), 0x72000u);
            EXPECT_EQ(file[0x10000 + kMarkAt], g_writer.marked);
            EXPECT_EQ(file[0x3E000 + kMarkAt], g_writer.marked);
            EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
        }

        // The game's own save of the town, as its menu makes it.
        s32 slot = -1, answer = mCD_RESULT_BUSY;
        for (int i = 0; i < 1000 && answer == mCD_RESULT_BUSY; i++) answer = mCD_SaveHome_bg(1, &slot);
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(g_writer.calls, 1) << "the menu's save never calls it";
        mCD_PC_SetFirstSaveWriter(nullptr);
        TearDown();
    }
}

// A card that never answers: the first save gives up after its limit of
// calls, a failed save, and leaves no card procedure open behind it, so the
// autosave and a later first save can reach the card again.
static s32 card_never_ready(const char* call, s32, const char*, void*) {
    return std::strncmp(call, "CARDWrite", 9) == 0 ? CARD_RESULT_BUSY : 1;
}

TEST_F(PcHooks, FirstSaveThatGivesUpLeavesTheCardFree) {
    std::remove("save/card_a/PellavineIvra_MURA");
    PcCardFaults faults{};
    faults.before = card_never_ready;
    pc_card_set_faults(&faults);
    EXPECT_EQ(mCD_PC_FirstSave(), 0) << "given up: not made";
    EXPECT_EQ(Save_Get(homes)[0].flags & 2, 0) << "the bit given back";
    EXPECT_EQ(pc_card_batch_active(), 0) << "no card procedure left open";
    EXPECT_EQ(mCD_PC_CardBusy(), 0);
    pc_card_set_faults(nullptr);
    EXPECT_EQ(mCD_PC_FirstSave(), 1) << "the card answers again: the save is made";
    EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a"}), 0);
}

// A save made while the play scene runs holds the field items that actors
// carry, put back before the checksum is taken; outside the play scene
// nothing is put back.
TEST_F(PcHooks, CardSavesPutBackTheItemsActorsHold) {
    static Game playing{};
    playing.exec = play_main;
    static Game elsewhere{};
    Game* const old = gamePT;
    g_mark_put_back = true;
    const u8 in_memory = common_data.save.image[kHeldItemAt];
    for (Game* game : {&playing, &elsewhere}) {
        SCOPED_TRACE(game == &playing ? "playing" : "elsewhere");
        gamePT = game;
        g_put_backs = 0;
        ASSERT_EQ(card_fixture::save_home(), 0);
        const std::vector<u8> file = pi_test::read_file("save/card_a/PellavineIvra_MURA");
        ASSERT_EQ(file.size(), 0x72000u);
        for (u32 part : {card_fixture::kMain, card_fixture::kBackup}) {
            const u8* image = file.data() + part;
            EXPECT_EQ(mFRm_CheckLandImage(image), 1) << "the checksum covers what was put back";
            EXPECT_EQ(image[kHeldItemAt], game == &playing ? static_cast<u8>(in_memory ^ 0x5A) : in_memory);
        }
        EXPECT_EQ(g_put_backs, game == &playing ? 1 : 0);
        EXPECT_EQ(common_data.save.image[kHeldItemAt], in_memory) << "only the copy changes";
    }
    g_mark_put_back = false;
    gamePT = old;
}

TEST_F(PcHooks, TravellerPatchKeepsTheHomeTownsSavings) {
    // The home town's image holds the traveller as player 1 with savings.
    std::vector<u8> home(0x2E000, 0);
    Private_info rec{};
    rec.personal_id = player(3, 0x3055, "HOME  ");
    rec.bank = 777;
    rec.money = 5;
    std::memcpy(&home[SAVE_PRIVATE_OFFSET + PRIVATE_INFO_SIZE], &rec, sizeof rec);
    u16 sum = mFRm_GetFlatCheckSum(home.data(), 0x2E000, 0);
    std::memcpy(&home[18], &sum, 2);

    Private_info* me = mPr_GetForeignerP();
    *me = rec;
    me->bank = 1;
    me->money = 999;
    me->in_town = 0;
    common_data.now_private = me;
    common_data.player_no = 4;

    std::vector<u8> damaged = home;
    damaged[1000] ^= 1;
    EXPECT_EQ(mCD_PC_PatchTraveller(damaged.data()), 0);

    ASSERT_EQ(mCD_PC_PatchTraveller(home.data()), 1);
    Private_info out;
    std::memcpy(&out, &home[SAVE_PRIVATE_OFFSET + PRIVATE_INFO_SIZE], sizeof out);
    EXPECT_EQ(out.money, 999u);
    EXPECT_EQ(out.bank, 777u);
    EXPECT_EQ(out.in_town, 1);
    EXPECT_EQ(mFRm_ReturnCheckSum(home.data(), 0x2E000), 0);

    // Not the visitor record: refused.
    common_data.now_private = &Save_Get(private_info)[0];
    EXPECT_EQ(mCD_PC_PatchTraveller(home.data()), 0);
}
