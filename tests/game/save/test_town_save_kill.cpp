// The first day's saves killed part-way: a new town's first save after its
// player met a villager (the game's own card save makes the town file, the
// autosave writing the town into both copies before the game's commit) and
// a later autosave over that town. Each runs in a traced child killed at 20 seeded points spread
// over all of the save's writes to the host disk. After each kill the card
// must hold the town as it was before the save, as the game's save left it
// or as the autosave left it, byte for byte; the card checker (header,
// checksums, both copies) must pass; and the game, mounting the card again,
// must read that town and leave no hidden copy behind. Each save runs
// twice: with the card's commits ending before the frame does, and with
// them on their own thread while the frames go on, as the program runs.
#include "save/m_card.h"
#include "save/m_card_pc_hooks.h"
#include "save/m_card_work.h"
#include "save/m_start_data_init.h"
#include "pc_autosave_hooks.h"

#include "camera_events/m_event.h"
#include "frame/brevik.h"
#include "frame/m_common_data.h"
#include "libcq/qrand.h"
#include "player_records/m_home.h"
#include "player_records/m_private.h"
#include "save/m_land.h"
#include "villagers/m_npc_friendship.h"
#include "pc_autosave.h"
#include "pc_main.h"
#include "pc_os_internal.h"
#include "pc_settings.h"
#include "sdk/card.h"
#include "sdk/vi.h"
#include "autosave_quiet_world.h"
#include "pi_test.h"
#include "write_kill.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "player_records/m_home_info_types.h"

namespace {

using Bytes = std::vector<unsigned char>;

constexpr const char* kTown = "save/card_a/PellavineIvra_MURA";
constexpr u32 kMain = 0x10000, kImage = 0x2E000;
constexpr u32 kMoneyBefore = 1200, kMoneyAfter = 34567;

alignas(32) u8 g_arena[2 * 1024 * 1024];
u32 g_ticks = 100000;
int g_fake_play;
const char* g_notified;
// Set: the child ends as soon as the game's own first save is done.
bool g_stop_after_game_save;

PCAutosaveWorld quiet_outdoors() {
    PCAutosaveWorld w = autosave_quiet_world();
    w.ticks = [] { return g_ticks; };
    w.play_of = [](void*) { return reinterpret_cast<Game_play*>(&g_fake_play); };
    // The play scene is a stand-in: the town is saved as it is in memory.
    w.snapshot = [](u8* image, Game_play*) { return mCD_PC_AutoSaveSnapshot(image, nullptr); };
    w.notify = [](const char* text) { g_notified = text; };
    w.first_save = [](void (*into_new_file)(s32 slot)) {
        const s32 made = pc_autosave_game_world()->first_save(into_new_file);
        if (g_stop_after_game_save && made != 25) {
            fflush(nullptr);
            _exit(made == 1 ? 0 : 3);
        }
        return made;
    };
    return w;
}
const PCAutosaveWorld g_world = quiet_outdoors();

// The console to /dev/null while the town is made (it talks a lot without
// a disc) and in the children; back after.
struct Quiet {
    int out = dup(1), err = dup(2);
    Quiet() {
        fflush(nullptr);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        close(null);
    }
    ~Quiet() {
        fflush(nullptr);
        dup2(out, 1);
        dup2(err, 2);
        close(out);
        close(err);
    }
};

// A new town whose player has met a villager: its first save is due.
bool new_town() {
    Quiet quiet;
    brevik_InitArena(g_arena, sizeof g_arena);
    g_pc_deterministic = 1;
    g_pc_autosave_test = 1;
    g_pc_settings.autosave = 1;
    g_pc_settings.autosave_every = 1;
    pc_frame_counter = 0;
    pc_os_clock_start();
    sqrand(4242);
    CARDInit();
    mCD_InitAll();
    common_data_init();
    pc_autosave_reset();
    if (mSDI_StartDataInit(nullptr, 0, mSDI_MODE_NEW) != 1) return false;
    std::memcpy(Save_Get(land_name), "PINE  ", 6);
    Private_info* priv = common_data.now_private;
    if (priv == nullptr) return false;
    std::memcpy(priv->personal_id.player_name, "ANNA  ", 6);
    mLd_CopyLandName(priv->personal_id.land_name, Save_Get(land_name));
    const s32 house = mHS_get_arrange_idx(0);
    if (house < 0 || house > 3) return false;
    Save_Get(homes)[house].personal_id = priv->personal_id;
    mEv_UnSetFirstIntro();
    priv->money = kMoneyBefore;
    mNpc_SetAnimalPersonalID2Memory(&Save_Get(animals)[0].id);
    return mCD_PC_FirstSaveDue() == 1;
}

// One frame of the autosave at a quiet moment outdoors; true when it
// showed `expected`.
bool autosave_frame(const char* expected, bool by_hand) {
    Quiet quiet;
    g_notified = nullptr;
    pc_autosave_set_world(&g_world);
    if (by_hand) pc_autosave_request_save();
    pc_frame_counter++;
    pc_autosave_frame(&g_fake_play);
    pc_autosave_set_world(nullptr);
    return g_notified != nullptr && std::strcmp(g_notified, expected) == 0;
}

constexpr const char* kFirstNote = "Autosave: the town is saved for the first time; it now saves by itself.";
bool first_save() { return autosave_frame(kFirstNote, false); }
bool save_by_hand() { return autosave_frame("Saved.", true); }
// The first save stopped once the game's own save made the town file.
bool first_save_stopped() {
    g_stop_after_game_save = true;
    return first_save();
}

// The same with the card's commits on their own thread, as the program has
// them: the frames go on while a commit runs (this run counts frames, so
// each commit ends by the next frame), and a kill may fall in the commit
// while the game runs on. True when the note was seen in any of the frames.
bool frames_in_the_background(const char* note, bool by_hand) {
    pc_card_set_background_commit(1);
    bool seen = autosave_frame(note, by_hand);
    for (int i = 0; i < 4; i++) seen = autosave_frame(note, false) || seen;
    pc_card_set_background_commit(0);
    return seen;
}
bool first_save_in_the_background() { return frames_in_the_background(kFirstNote, false); }
bool save_by_hand_in_the_background() { return frames_in_the_background("Saved.", true); }
bool first_save_stopped_in_the_background() {
    g_stop_after_game_save = true;
    return first_save_in_the_background();
}
// The town file made by the game's own save, as a new game's first save
// makes it.
bool game_save_only() {
    Quiet quiet;
    return mCD_PC_FirstSave() == 1;
}

std::vector<std::string> files_of(const char* path) {
    std::vector<std::string> out;
    if (DIR* d = opendir(path)) {
        while (dirent* e = readdir(d)) {
            if (std::strcmp(e->d_name, ".") && std::strcmp(e->d_name, "..")) out.push_back(e->d_name);
        }
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

u32 money_in(const Bytes& file) {
    const u32 at = kMain + SAVE_PRIVATE_OFFSET + offsetof(Private_info, money);
    u32 m = 0;
    std::memcpy(&m, &file[at], 4);
    return m;
}

// The game mounting the card again in a child: 0 no town file, 1 the town
// read; 2 a failed read or the wrong town; 3 a hidden copy left. The money
// the game read is written to "read_money".
int game_reads(void) {
    fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        Quiet quiet;
        CARDInit();
        mCD_InitAll();
        common_data_init();
        const s32 cond = mCD_LoadLand();
        int code = 0;
        if (cond != 0) {
            code = 2;
        } else if (Save_Get(land_id) != 0) {
            code = std::memcmp(Save_Get(land_name), "PINE  ", 6) == 0 ? 1 : 2;
            FILE* f = std::fopen("read_money", "w");
            if (f) {
                std::fprintf(f, "%u", Save_Get(private_info)[0].money);
                std::fclose(f);
            }
        }
        for (const std::string& f : files_of("save/card_a")) {
            if (f[0] == '.') code = 3;
        }
        fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 9;
}

struct SaveKind {
    const char* name;
    const char* test_name;
    // Makes the card's state before the save from the new town.
    bool (*before)();
    bool (*save)();
    // The save's own earlier step that leaves a good town (may be null).
    bool (*first_half)();
    u32 money;  // the player's money the save writes
};

bool nothing_saved() { return true; }
bool town_saved_once() {
    if (!game_save_only()) return false;
    common_data.now_private->money = kMoneyAfter;
    return true;
}

const SaveKind kKinds[] = {
    {"the first save after meeting a villager", "FirstSaveAfterAVillager", nothing_saved, first_save, first_save_stopped,
     kMoneyBefore},
    {"an autosave over the town", "AutosaveOverTheTown", town_saved_once, save_by_hand, nullptr, kMoneyAfter},
    {"the first save, its commits in the background", "FirstSaveCommittedInTheBackground", nothing_saved,
     first_save_in_the_background, first_save_stopped_in_the_background, kMoneyBefore},
    {"an autosave, its commit in the background", "AutosaveCommittedInTheBackground", town_saved_once,
     save_by_hand_in_the_background, nullptr, kMoneyAfter},
};

class TownSaveKill : public testing::TestWithParam<SaveKind> {
protected:
    void TearDown() override {
        pc_autosave_set_world(nullptr);
        pc_autosave_reset();
        pc_card_set_faults(nullptr);
        mCD_InitAll();
        mCD_ClearMemMgr_com2(&l_memMgr);
        brevik_CleanupArena();
        common_data_init();
        g_pc_deterministic = 0;
        g_pc_autosave_test = 0;
    }
    pi_test::ScratchDir dir_;
};

// The card's town file as a reference run leaves it; empty without one.
Bytes after_run(bool (*body)(), const Bytes& before) {
    CARDInit();
    const write_kill::Run r = write_kill::run(0, body);
    EXPECT_TRUE(r.ok);
    Bytes out = pi_test::read_file(kTown);
    if (before.empty()) std::remove(kTown);
    else pi_test::write_file(kTown, before);
    return out;
}

TEST_P(TownSaveKill, KilledAnywhereLeavesAGoodTown) {
    if (!write_kill::kAvailable) GTEST_SKIP() << "tracing children needs x86-64 Linux";
    const SaveKind& kind = GetParam();
    SCOPED_TRACE(kind.name);
    ASSERT_TRUE(new_town());
    ASSERT_TRUE(kind.before());
    const Bytes before = pi_test::read_file(kTown);

    // The states a save may leave: reference runs to their end.
    CARDInit();
    const write_kill::Run whole = write_kill::run(0, kind.save);
    if (!whole.traced) GTEST_SKIP() << "this machine does not let a test trace its child";
    ASSERT_TRUE(whole.ok) << "the save fails without a kill";
    const Bytes saved = pi_test::read_file(kTown);
    ASSERT_EQ(saved.size(), 0x72000u);
    ASSERT_EQ(money_in(saved), kind.money);
    ASSERT_NE(saved, before);
    if (before.empty()) std::remove(kTown);
    else pi_test::write_file(kTown, before);
    std::vector<Bytes> good = {saved};
    if (!before.empty()) good.push_back(before);
    if (kind.first_half) {
        // The autosave writes the town into the new file before the game's
        // commit: once the game's save is done, nothing is left to write.
        good.push_back(after_run(kind.first_half, before));
        EXPECT_EQ(good.back(), saved) << "the game's commit holds the town as the autosave writes it";
    }

    for (int n : write_kill::spread_points(whole.changes, 20, 0x5EED)) {
        SCOPED_TRACE("killed before disk change " + std::to_string(n) + " of " + std::to_string(whole.changes));
        CARDInit();
        const write_kill::Run r = write_kill::run(n, kind.save);
        ASSERT_TRUE(r.killed);

        const Bytes file = pi_test::read_file(kTown);
        bool known = before.empty() && file.empty();
        for (const Bytes& g : good) known = known || file == g;
        EXPECT_TRUE(known) << "the town file is none of the states a save may leave (" << file.size() << " bytes)";
        if (!file.empty()) {
            EXPECT_EQ(pi_test::run_tool("check_card.py", {"save/card_a", "826f8268826d8264"}), 0);
        }
        const int read = game_reads();
        EXPECT_EQ(read, file.empty() ? 0 : 1) << "0 no town, 1 the town, 2 unreadable, 3 a hidden copy left";
        if (read == 1) { EXPECT_EQ(pi_test::read_text("read_money"), std::to_string(money_in(file))); }

        // Back to the card before the save.
        std::remove("read_money");
        for (const std::string& f : files_of("save/card_a")) {
            if (f[0] == '.' || f.rfind("PellavineIvra_MURA", 0) == 0) std::remove(("save/card_a/" + f).c_str());
        }
        if (!before.empty()) pi_test::write_file(kTown, before);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TownSaveKill, testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.test_name); });

}  // namespace
