// A new town from start to its timed autosave, as the game runs it: the
// start data for a new town with a pinned generator and clock, the town's
// first save through the port's hook, then frames of the autosave until the
// timer saves; then the same town continued twelve days later and saved
// again. The town file must pass the card checker and the records checker
// (sick villager, kept letters, police box), and two runs must write the
// same bytes (each run starts from a differently filled heap, so
// a byte the save never sets shows as a difference).
#include "save/m_card.h"
#include "save/m_card_pc_hooks.h"
#include "save/m_card_work.h"
#include "save/m_start_data_init.h"

#include "frame/brevik.h"
#include "libcq/qrand.h"
#include "frame/m_common_data.h"
#include "camera_events/m_event.h"
#include "player_records/m_home.h"
#include "save/m_land.h"
#include "player_records/m_private.h"
#include "pc_autosave.h"
#include "pc_main.h"
#include "pc_os_internal.h"
#include "pc_settings.h"
#include "sdk/card.h"
#include "sdk/vi.h"
#include "autosave_quiet_world.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "player_records/m_home_info_types.h"

s32 mCD_LoadLand(void);

namespace {

constexpr u32 kArenaSize = 2 * 1024 * 1024;
alignas(32) u8 g_arena[kArenaSize];

// The autosave's view of a quiet moment outdoors in the play scene, on a
// clock the test moves; what it reads of the town and the player and the
// save hooks are the game's own.
u32 g_ticks = 1000;
int g_snapshots = 0;
int g_fake_play;

PCAutosaveWorld quiet_outdoors() {
    PCAutosaveWorld w = autosave_quiet_world();
    w.ticks = [] { return g_ticks; };
    w.play_of = [](void*) { return reinterpret_cast<Game_play*>(&g_fake_play); };
    // The play scene here is a stand-in: the snapshot takes the town as it
    // is in memory.
    w.snapshot = [](u8* image, Game_play*) -> s32 {
        const s32 r = mCD_PC_AutoSaveSnapshot(image, nullptr);
        g_snapshots += r;
        return r;
    };
    w.notify = [](const char*) {};
    return w;
}

// One run in a forked child, in the folder given; the exit status names the
// step that went wrong (0: all went well).
int run_town(const std::string& folder, u8 heap_fill) {
    if (mkdir(folder.c_str(), 0755) != 0 || chdir(folder.c_str()) != 0) return 10;
    // The new town's generation talks a lot without a disc: kept in the
    // run's folder, shown when the run fails.
    if (!freopen("run.log", "w", stdout)) return 10;
    std::memset(g_arena, heap_fill, sizeof g_arena);
    brevik_InitArena(g_arena, sizeof g_arena);
    g_pc_deterministic = 1;
    g_pc_autosave_test = 1;
    g_pc_settings.autosave = 1;
    g_pc_settings.autosave_every = 1;
    pc_frame_counter = 0;
    pc_os_clock_start();
    sqrand(12345);
    CARDInit();
    mCD_InitAll();
    common_data_init();
    pc_autosave_reset();

    // A new town, its first player; then what the intro settles: the names
    // typed, the house taken, the intro over.
    if (mSDI_StartDataInit(nullptr, 0, mSDI_MODE_NEW) != 1) return 11;
    std::memcpy(Save_Get(land_name), "PINE  ", 6);
    Private_info* priv = common_data.now_private;
    if (priv == nullptr || common_data.player_no != 0) return 12;
    std::memcpy(priv->personal_id.player_name, "ANNA  ", 6);
    mLd_CopyLandName(priv->personal_id.land_name, Save_Get(land_name));
    const s32 house = mHS_get_arrange_idx(0);
    if (house < 0 || house > 3) return 13;
    Save_Get(homes)[house].personal_id = priv->personal_id;
    mEv_UnSetFirstIntro();

    if (mCD_PC_FirstSave() != 1) return 14;
    const std::vector<unsigned char> first = pi_test::read_file("save/card_a/PellavineIvra_MURA");

    const PCAutosaveWorld world = quiet_outdoors();
    pc_autosave_set_world(&world);
    // A second a frame: the timer is due after a minute.
    for (int frame = 0; frame < 120 && g_snapshots == 0; frame++) {
        pc_frame_counter++;
        g_ticks += 1000;
        pc_autosave_frame(&g_fake_play);
    }
    pc_autosave_set_world(nullptr);
    if (g_snapshots != 1) return 15;
    const std::vector<unsigned char> autosaved = pi_test::read_file("save/card_a/PellavineIvra_MURA");
    if (autosaved == first) return 16;
    // The new town as first saved, for the checkers.
    std::error_code ec;
    std::filesystem::create_directories("first_card", ec);
    pi_test::write_file("first_card/PellavineIvra_MURA", autosaved);

    // The same town continued ten days later on a pinned clock and
    // generator, then saved again by the timer.
    lbRTC_time later = common_data.time.now_time;
    lbRTC_Add_DD(&later, 10);
    later.hour = 10;
    later.min = 0;
    later.sec = 0;
    common_data_init();
    if (mCD_LoadLand() != 0) return 20;
    common_data.time.clock_live = 0;
    common_data.time.now_time = later;
    sqrand(67890);
    if (mSDI_StartDataInit(nullptr, 0, mSDI_MODE_FROM) != 1) return 17;
    g_snapshots = 0;
    pc_autosave_set_world(&world);
    for (int frame = 0; frame < 120 && g_snapshots == 0; frame++) {
        pc_frame_counter++;
        g_ticks += 1000;
        pc_autosave_frame(&g_fake_play);
    }
    pc_autosave_set_world(nullptr);
    if (g_snapshots != 1) return 18;
    if (pi_test::read_file("save/card_a/PellavineIvra_MURA") == autosaved) return 19;
    return 0;
}

using Bytes = std::vector<unsigned char>;

std::map<std::string, Bytes> folder(const std::string& path) {
    std::map<std::string, Bytes> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(path, ec))
        files[e.path().filename().string()] = pi_test::read_file(e.path().string());
    return files;
}

std::string names(const std::map<std::string, Bytes>& files) {
    std::string all;
    for (const auto& f : files) all += f.first + " ";
    return all;
}

class TownFirstAutosave : public testing::Test {
protected:
    pi_test::ScratchDir dir_;
};

}  // namespace

TEST_F(TownFirstAutosave, ANewTownSavesTheSameBytesEveryRun) {
    const u8 fills[2] = {0x00, 0xA5};
    for (int run = 0; run < 2; run++) {
        fflush(nullptr);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const int r = run_town("run" + std::to_string(run), fills[run]);
            fflush(nullptr);
            _exit(r);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        const std::string log = pi_test::read_text("run" + std::to_string(run) + "/run.log");
        ASSERT_TRUE(WIFEXITED(status)) << "run " << run << "\n" << log;
        ASSERT_EQ(WEXITSTATUS(status), 0) << "run " << run << " stopped at step " << WEXITSTATUS(status) << "\n" << log;
        EXPECT_NE(log.find("[AUTOSAVE] on the timer (card A)"), std::string::npos) << log;
    }
    for (int run = 0; run < 2; run++) {
        EXPECT_EQ(pi_test::run_tool("check_card.py", {"run" + std::to_string(run) + "/save/card_a",
                                                      "826f8268826d8264"}), 0);
        // The continued town's villager and post records.
        EXPECT_EQ(pi_test::run_tool("check_town_records.py", {"run" + std::to_string(run) + "/save/card_a"}), 0);
        EXPECT_EQ(pi_test::run_tool("check_turnips.py", {"run" + std::to_string(run) + "/save/card_a"}), 0);
        // The villagers and their houses: six of different looks in the new
        // town, the same rules ten days on; the town's grids assessed.
        const std::string first_card = "run" + std::to_string(run) + "/first_card";
        const std::string later_card = "run" + std::to_string(run) + "/save/card_a";
        EXPECT_EQ(pi_test::run_tool("check_villagers.py", {first_card, "--new"}), 0);
        EXPECT_EQ(pi_test::run_tool("check_villagers.py", {later_card}), 0);
        // The house records; mother's first letter came at the later start
        // (the first start only noted the day).
        EXPECT_EQ(pi_test::run_tool("check_house_shop.py", {first_card}), 0);
        EXPECT_EQ(pi_test::run_tool("check_house_shop.py", {later_card, "--first-letter"}), 0);
        for (const std::string& card : {first_card, later_card}) {
            const Bytes file = pi_test::read_file(card + "/PellavineIvra_MURA");
            ASSERT_GE(file.size(), 0x10000u + 0x2D800u);
            const std::string image = card == first_card ? first_card + ".img" : later_card + "_later.img";
            pi_test::write_file(image, Bytes(file.begin() + 0x10000, file.begin() + 0x10000 + 0x2D800));
            const pi_test::CommandResult r = pi_test::run_command("'" + pi_test::python() + "' '" + pi_test::tools_dir() +
                                                                  "/check_town.py' --rank '" + image + "'");
            EXPECT_EQ(r.status, 0) << r.output;
            EXPECT_NE(r.output.find(" rank "), std::string::npos) << r.output;
        }
    }
    // Every file of both cards, byte for byte (no copy left half-written).
    for (const char* card : {"card_a", "card_b"}) {
        SCOPED_TRACE(card);
        const std::map<std::string, Bytes> a = folder(std::string("run0/save/") + card);
        const std::map<std::string, Bytes> b = folder(std::string("run1/save/") + card);
        ASSERT_EQ(names(a), names(b));
        if (std::string(card) == "card_a") { EXPECT_EQ(a.count("PellavineIvra_MURA"), 1u); }
        for (const auto& [name, bytes] : a) {
            const Bytes& other = b.at(name);
            ASSERT_EQ(bytes.size(), other.size()) << name;
            std::string diffs;
            int n = 0;
            for (size_t i = 0; i < bytes.size(); i++) {
                if (bytes[i] == other[i]) continue;
                if (n++ < 16) diffs += " " + std::to_string(i);
            }
            EXPECT_EQ(n, 0) << name << ": bytes that differ between runs, first at:" << diffs;
        }
    }
}
