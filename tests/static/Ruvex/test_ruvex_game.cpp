// A whole game run of the 8-bit front end over a disc archive "ruvex.arc":
// the list from "GAME", the game number's entry loaded into the core, the
// work-RAM mirror, the battery RAM, card games from the host ROM folder,
// failed loads, and the end of the run with the player's record.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../Kervane/archive_image.h"
#include "../Kervane/heap_arena.h"
#include "../Kervane/map_disc.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRArchive.h"
#include "Kervane/ZUtility/ZUTGamePad.h"
#include "Ruvex/ruvex/kestroinfo.h"
#include "Ruvex/ruvex/ruvex_game.h"
#include "Ruvex/ruvex/ruvex_save.h"
#include "scenes/ruvex_town_save.h"
#include "pc_main.h"
#include "pc_tarvik.h"
#include "frame/boot.h"
#include "pi_test.h"
#include "scenes/ruvex_emu.h"

// The built-in games' tag lists come from the program's table; a test that
// needs a tag the table does not use puts its own list in their place.
static std::vector<u8> g_tag_list;
extern "C" void __real__Z19kestroinfo_tags_seti(s32 index);
extern "C" void __wrap__Z19kestroinfo_tags_seti(s32 index) {
    if (g_tag_list.empty())
        __real__Z19kestroinfo_tags_seti(index);
    else
        kestroinfo_tags_use(g_tag_list.data(), (u32)g_tag_list.size());
}

namespace {

using Bytes = std::vector<unsigned char>;

// A board-0 cartridge: stores the marker in work RAM $07F0 and battery RAM
// $6000, then loops.
Bytes cartridge(u8 marker, size_t cut = 0) {
    Bytes img(16 + 16384 + 8192, 0);
    const u8 header[16] = {'N', 'E', 'S', 0x1A, 1, 1, 0x02, 0};  // battery
    memcpy(img.data(), header, 16);
    const u8 code[] = {0xA9, marker, 0x8D, 0xF0, 0x07, 0x8D, 0x00, 0x60, 0x4C, 0x08, 0x80};
    memcpy(img.data() + 16, code, sizeof(code));
    u8* v = img.data() + 16 + 0x3FFA;
    const u8 vectors[6] = {0x08, 0x80, 0x00, 0x80, 0x08, 0x80};
    memcpy(v, vectors, 6);
    if (cut) img.resize(cut);
    return img;
}

void* t_malloc(u32 size, u32 align) {
    void* p = std::aligned_alloc(align, (size + align - 1) / align * align);
    if (p) memset(p, 0xFF, size);
    return p;
}
void t_free(void* p) { std::free(p); }
s32 t_size(void*) { return 0; }
u32 t_total(void) { return 0; }
MY_MALLOC_FUNCS g_alloc = {t_malloc, t_free, t_size, t_total};

class RuvexRun : public testing::Test {
protected:
    virtual std::vector<std::string> archive() {
        pi_test::write_file("a.bin", cartridge(0x11));
        pi_test::write_file("b.bin", cartridge(0x22));
        pi_test::write_file("c.bin", cartridge(0x33, 16 + 8000));  // cut short
        return {"--root", "RUVEX", "--file", "GAME/a=a.bin", "--file", "GAME/x/b=b.bin", "--file", "GAME/c=c.bin",
                "--file", "noise.bin.szs=rep:3000:szs"};
    }
    virtual Bytes arcImage() { return archive_test::build("ruvex.arc", archive()); }
    void SetUp() override {
        arena.root->becomeSystemHeap();
        ASSERT_NE(ZKRAram::create(0x100000, 0x200000, 8, 8, 8), nullptr);
        ZKRFileLoader::sCurrentVolume = nullptr;
        ZKRArchive::sCurrentDirID = 0;
        Bytes arc = arcImage();
        map_disc::open_files({{"ruvex.arc", arc}});
        ruvex_arc = nullptr;
        ruvex_mount_archive();
        ASSERT_NE(ruvex_arc, nullptr);
        save_game_image = 0;
    }
    void TearDown() override {
        ruvexCommon.cleanup();
        if (ruvex_arc) static_cast<ZKRArchive*>(ruvex_arc)->unmount();
        ruvex_arc = nullptr;
        map_disc::close_disc();
    }
    pi_test::ScratchDir dir;
    heap_test::RootArena arena{0x800000};
};

TEST_F(RuvexRun, ListsTheArchiveAndLoadsTheGameNumbersEntry) {
    ASSERT_EQ(ruvex_init(2, &g_alloc, 1, &g_alloc), 0);
    std::vector<std::string> list(ruvexCommon.kestrorom_filename_ptrs,
                                  ruvexCommon.kestrorom_filename_ptrs + ruvexCommon.kestrorom_count);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], ":GAME");
    const s32 idx = ruvex_rom_load_check();
    ASSERT_GE(idx, 0);
    // Game 2 is the second file entry in list order.
    int files = 0;
    for (s32 i = 0; i <= idx; i++) files += list[i][0] != ':';
    EXPECT_EQ(files, 2);
    EXPECT_EQ(pc_tarvik_initialized(), 1);
    for (int f = 0; f < 6; f++) ruvex_1frame();
    const u8 marker = list[idx] == "GAME/x/b" ? 0x22 : list[idx] == "GAME/a" ? 0x11 : 0x33;
    EXPECT_EQ(ruvexCommon.sp[0x7F0], marker);  // the mirror follows the core
    // The end of the run: the player's record is set up again.
    ruvexCommonSave[0] = 0;
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    EXPECT_EQ(ruvex_cleanup(), 0);
    EXPECT_EQ(pc_tarvik_initialized(), 0);
    EXPECT_EQ(ruvexCommon.kestroromp, nullptr);
    // A damaged record of another player: the image is left alone.
    ASSERT_EQ(ruvex_init(1, &g_alloc, 0, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    ruvexCommonSave[64 + 3 * 1632 + 20] ^= 1;
    EXPECT_EQ(ruvex_cleanup(), 1);
}

TEST_F(RuvexRun, EveryFileLoadsAndMissingGamesFail) {
    // The three file entries load, the one cut short too.
    for (s32 g = 1; g <= 3; g++) {
        ASSERT_EQ(ruvex_init(g, &g_alloc, 0, &g_alloc), 0) << g;
        EXPECT_GE(ruvex_rom_load_check(), 0) << g;
        EXPECT_EQ(pc_tarvik_initialized(), 1) << g;
        ruvex_cleanup();
    }
    // No fourth file: the start fails instead of looping.
    EXPECT_EQ(ruvex_init(4, &g_alloc, 0, &g_alloc), (s32)0xFFFFFFFF);
    EXPECT_EQ(ruvexCommon.kestroromp, nullptr);
}

// What the front end printed while fn ran (its lines show in verbose runs).
template <typename F>
std::string verbose_log(F&& fn) {
    const s32 was = g_pc_verbose;
    g_pc_verbose = 1;
    testing::internal::CaptureStdout();
    fn();
    const std::string out = testing::internal::GetCapturedStdout();
    g_pc_verbose = was;
    return out;
}

// A board-0 cartridge of the given PRG and CHR counts holding bytes bytes
// after its header, whose program stores the marker in work RAM $07F0; its
// vectors at the given offset of the PRG bytes.
Bytes short_cartridge(u8 prg_banks, u8 chr_banks, u32 bytes, u32 vectors, u8 marker) {
    Bytes img(16 + bytes, 0);
    const u8 header[16] = {'N', 'E', 'S', 0x1A, prg_banks, chr_banks};
    memcpy(img.data(), header, 16);
    const u8 code[] = {0xA9, marker, 0x8D, 0xF0, 0x07, 0x4C, 0x05, 0x80};
    memcpy(img.data() + 16, code, sizeof(code));
    if (vectors + 6 <= bytes) {
        const u8 v[6] = {0x05, 0x80, 0x00, 0x80, 0x05, 0x80};
        memcpy(img.data() + 16 + vectors, v, 6);
    }
    return img;
}

// Images shorter than their headers say, in the archive.
class RuvexShortImages : public RuvexRun {
protected:
    std::vector<std::string> archive() override {
        pi_test::write_file("1.bin", short_cartridge(1, 1, 16384, 0x3FFA, 0x41));       // CHR missing
        pi_test::write_file("2.bin", short_cartridge(0, 1, 32768, 0x7FFA, 0x42));       // no PRG count
        pi_test::write_file("3.bin", short_cartridge(2, 0, 20000, 0x7FFA - 20000, 0x43));  // 20,000 bytes
        return {"--root", "RUVEX", "--file", "GAME/1=1.bin", "--file", "GAME/2=2.bin", "--file", "GAME/3=3.bin",
                "--file", "noise.bin.szs=rep:3000:szs"};
    }
};

// The front end hands the bridge its whole ROM buffer, zeros past the
// image: PRG and CHR take the header's sizes out of it (all of it PRG
// without a PRG count), the reset line says what was placed, and a program
// whose vectors the image holds runs. The 20,000-byte image's vectors lie
// where the buffer holds zeros, so it starts at 0 and stores nothing.
TEST_F(RuvexShortImages, ShortImagesLoadFromTheWholeBuffer) {
    struct Case {
        s32 game;
        const char* reset;
        u8 marker;  // 0: the program does not run
    } cases[] = {
        {1, "ksKestroReset() OK PC=8000, prg_size = 0x4000, chr_size = 0x2000\n", 0x41},
        {2, "ksKestroReset() OK PC=8000, prg_size = 0xc0000, chr_size = 0x0\n", 0x42},
        {3, "ksKestroReset() OK PC=0, prg_size = 0x8000, chr_size = 0x0\n", 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(ruvex_init(c.game, &g_alloc, 0, &g_alloc), 0) << c.game;
        s32 loaded = -1;
        const std::string log = verbose_log([&] { loaded = ruvex_rom_load_check(); });
        ASSERT_GE(loaded, 0) << c.game;
        EXPECT_NE(log.find(c.reset), std::string::npos) << log;
        for (int f = 0; f < 3; f++) ruvex_1frame();
        if (c.marker) {
            EXPECT_EQ(ruvexCommon.sp[0x7F0], c.marker) << c.game;
        } else {
            EXPECT_EQ(pc_tarvik_initialized(), 1) << c.game;
        }
        ruvex_cleanup();
    }
    // Quiet runs print nothing of it.
    ASSERT_EQ(ruvex_init(1, &g_alloc, 0, &g_alloc), 0);
    testing::internal::CaptureStdout();
    ASSERT_GE(ruvex_rom_load_check(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("ksKestroReset"), std::string::npos);
}

// Each resident plays on their own record of the town's image, the first
// and the last included.
TEST_F(RuvexRun, ResidentsPlayOnTheirRecordsOfTheTownsImage) {
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    for (s32 player = 0; player < 4; player++) {
        ASSERT_EQ(ruvex_init(1, &g_alloc, player, &g_alloc), 0) << player;
        ASSERT_GE(ruvex_rom_load_check(), 0) << player;
        EXPECT_EQ(ruvexCommon.save_recordp, ruvexCommonSave + 64 + player * 1632) << player;
        EXPECT_EQ(ruvex_cleanup(), 0) << player;
    }
}

// The end of a run that saves the game's image (the game's debug setting)
// leaves the town's image as the run left it, even one whose check fails.
TEST_F(RuvexRun, ARunSavingTheGamesImageStoresNoRecord) {
    const struct {
        u8 saving_image;
        s32 cleanup;     // 1: the damaged image was seen and left unsaved
    } cases[] = {{0, 1}, {1, 0}};
    for (const auto& c : cases) {
        ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
        ruvexCommonSave[64 + 3 * 1632 + 20] ^= 1;
        save_game_image = c.saving_image;
        ASSERT_EQ(ruvex_init(1, &g_alloc, 0, &g_alloc), 0);
        ASSERT_GE(ruvex_rom_load_check(), 0);
        const std::vector<u8> before(ruvexCommonSave, ruvexCommonSave + sizeof(ruvexCommonSave));
        EXPECT_EQ(ruvex_cleanup(), c.cleanup) << int(c.saving_image);
        if (c.saving_image) {
            EXPECT_EQ(std::vector<u8>(ruvexCommonSave, ruvexCommonSave + sizeof(ruvexCommonSave)), before);
        }
    }
    save_game_image = 0;
}

// L and R held on controller 1 pause the game only while the boot's debug
// flag gives the developer keys; otherwise the frame runs.
TEST_F(RuvexRun, TheBootsDebugFlagGivesTheDeveloperKeys) {
    static PADStatus fed[4];
    const ZUTGamePad::PadIO io = {
        [](PADStatus* status) -> u32 {
            std::memcpy(status, fed, sizeof fed);
            return 0;
        },
        [](u32) -> BOOL { return 1; }, [](s32, u32) {}};
    ZUTGamePad::setPadIO(&io);
    const u32 flags = osAppNMIBuffer[NMI_FLAGS_WORD];
    ASSERT_EQ(ruvex_init(1, &g_alloc, 0, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    const struct {
        u32 boot_flags;
        s32 frames;
    } cases[] = {{0, 1}, {BOOT_FLAG_ZURUMODE, 0}, {BOOT_FLAG_DEBUG_DISPLAY, 1}};
    for (const auto& c : cases) {
        for (s32 port = 0; port < 4; port++) {
            std::memset(&fed[port], 0, sizeof(PADStatus));
            fed[port].err = port == 0 ? PAD_ERR_NONE : PAD_ERR_NO_CONTROLLER;
        }
        fed[0].button = RUVEX_PAD_L | RUVEX_PAD_R;
        ZUTGamePad::read();
        osAppNMIBuffer[NMI_FLAGS_WORD] = c.boot_flags;
        ruvex_1frame();
        EXPECT_EQ(ruvexCommon.frames_run, c.frames) << c.boot_flags;
    }
    osAppNMIBuffer[NMI_FLAGS_WORD] = flags;
    std::memset(fed, 0, sizeof fed);
    for (PADStatus& status : fed) status.err = PAD_ERR_NO_CONTROLLER;
    ZUTGamePad::read();
    ZUTGamePad::setPadIO(nullptr);
}

TEST_F(RuvexRun, CardGamesAndVisitors) {
    ASSERT_EQ(mkdir("kestro_roms", 0755), 0);
    pi_test::write_file("kestro_roms/one.kestro", cartridge(0x44));
    pi_test::write_file("kestro_roms/two.kestro", Bytes(16, 1));
    s32 count = 0;
    EXPECT_EQ(ruvex_get_rvd_titles(&count, nullptr, 0), 1);
    EXPECT_EQ(count, 2);
    // A visitor plays on a scratch record; the town's image is not touched.
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    std::vector<u8> before(ruvexCommonSave, ruvexCommonSave + sizeof(ruvexCommonSave));
    ASSERT_EQ(ruvex_init(-1, &g_alloc, 5, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    for (int f = 0; f < 4; f++) ruvex_1frame();
    EXPECT_EQ(ruvexCommon.sp[0x7F0], 0x44);
    EXPECT_EQ(ruvex_cleanup(), 0);
    EXPECT_EQ(std::vector<u8>(ruvexCommonSave, ruvexCommonSave + sizeof(ruvexCommonSave)), before);
    ASSERT_EQ(ruvex_init(1, &g_alloc, 4, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    EXPECT_EQ(ruvexCommon.save_recordp, ruvexCommon.scratch_record);
    ruvex_cleanup();
    // A 16-byte card game fails its load.
    ASSERT_EQ(ruvex_init(-2, &g_alloc, 0, &g_alloc), 0);
    EXPECT_EQ(ruvex_rom_load_check(), -1);
}

// Card games' save images in the card folders: found by the check file on
// either slot, read from the save file or its "~" backup, never deleted for
// lacking a status the folder layer cannot keep.
TEST_F(RuvexRun, CardGameSaveImagesFromTheCardFolders) {
    ASSERT_EQ(mkdir("kestro_roms", 0755), 0);
    pi_test::write_file("kestro_roms/one.kestro", cartridge(0x44));
    ASSERT_EQ(mkdir("save", 0755), 0);
    ASSERT_EQ(mkdir("save/card_a", 0755), 0);
    ASSERT_EQ(mkdir("save/card_b", 0755), 0);
    // An END-only tag list: records of 11 bytes, an image of 108.
    const u32 n = 11, size = (n + 16) * 4;
    auto image = [&](u8 mark) {
        Bytes b(size, 0);
        ruvex_save_data_init(b.data(), n, ruvex_card_save_id);
        b[64 + 2 * n + 8] = mark;  // player 2's data
        ruvex_save_data_setup(b.data(), n, ruvex_card_save_id);
        return b;
    };
    auto exists = [](const std::string& p) {
        struct stat st;
        return stat(p.c_str(), &st) == 0;
    };
    struct Case {
        const char* what;
        const char* folder;     // where the files lie, or null for none
        int save;               // save file: 0 none, 1 good, 2 damaged, 3 short
        bool backup;            // a good "~" backup with mark 0x66
        s32 code;               // the load's card result
        u8 mark;                // player 2's data byte after the load (0 = fresh)
        bool save_left, backup_left;
    } cases[] = {
        {"no check file on either slot", nullptr, 0, false, -4, 0, false, false},
        {"good save on slot B, stale backup dropped", "save/card_b", 1, true, 0, 0x55, true, false},
        {"damaged save, backup takes its place", "save/card_a", 2, true, 0, 0x66, true, false},
        {"image longer than its file", "save/card_a", 3, false, -4, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* f : {"save/card_a", "save/card_b"}) {
            unlink((std::string(f) + "/one.kestro").c_str());
            unlink((std::string(f) + "/one.kestro~").c_str());
        }
        std::string save, backup;
        if (c.folder) {
            save = std::string(c.folder) + "/one.kestro";
            backup = save + "~";
            Bytes b = image(0x55);
            if (c.save == 2) b[64 + 2 * n + 8] ^= 0xFF;
            if (c.save == 3) b.resize(size - 1);
            pi_test::write_file(save, b);
            if (c.backup) pi_test::write_file(backup, image(0x66));
        }
        ASSERT_EQ(ruvex_init(-1, &g_alloc, 2, &g_alloc), 0);
        ASSERT_GE(ruvex_rom_load_check(), 0);
        EXPECT_EQ(ruvexCommon.record_size, n);
        EXPECT_EQ(ruvexCommon.save_recordp, ruvexCardSave + 64 + 2 * n);
        EXPECT_STREQ(ruvexCommon.save_file_name, "one.kestro");
        // The load itself read the image; what it left is checked first.
        if (c.folder) {
            EXPECT_EQ(ruvex_save_data_check(ruvexCardSave, -1, ruvex_card_save_id), 0);
            EXPECT_EQ(ruvexCardSave[64 + 2 * n + 8], c.mark);
            EXPECT_EQ(exists(save), c.save_left);
            EXPECT_EQ(exists(backup), c.backup_left);
            if (c.backup && c.save == 2) { EXPECT_EQ(pi_test::read_file(save), image(0x66)); }
        } else {
            EXPECT_EQ(std::vector<u8>(ruvexCardSave, ruvexCardSave + size), std::vector<u8>(size, 0));
        }
        // Loading again (the files as the first load left them) answers
        // with the card result.
        EXPECT_EQ(ruvex_common_save_initial(), c.code);
        ruvex_cleanup();
    }
}

// The test disc's archive as the tools make it: cartridges in nested
// folders, run through the whole front end by game number.
class RuvexToolDisc : public RuvexRun {
protected:
    Bytes arcImage() override {
        static Bytes built;
        if (built.empty()) {
            EXPECT_EQ(pi_test::run_tool("make_ruvex_arc.py", {"tool_ruvex.arc"}), 0);
            built = pi_test::read_file("tool_ruvex.arc");
        }
        return built;
    }
    // The game number of a list entry: its place among the file entries.
    s32 gameOf(const std::string& entry) {
        EXPECT_EQ(ruvex_init(1, &g_alloc, 0, &g_alloc), 0);
        s32 files = 0, game = -1;
        for (s32 i = 0; i < ruvexCommon.kestrorom_count; i++) {
            const std::string e = ruvexCommon.kestrorom_filename_ptrs[i];
            if (e[0] != ':') files++;
            if (e == entry) game = files;
        }
        ruvex_cleanup();
        return game;
    }
};

TEST_F(RuvexToolDisc, BatteryAndScoreCartridgesRun) {
    const s32 battery = gameOf("GAME/sound/save/battery.kestro");
    const s32 score = gameOf("GAME/score.kestro");
    ASSERT_GT(battery, 0);
    ASSERT_GT(score, 0);
    ASSERT_EQ(ruvex_init(battery, &g_alloc, 0, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    for (int f = 0; f < 3; f++) ruvex_1frame();
    ASSERT_NE(emuPrgRAM, nullptr);
    EXPECT_EQ(emuPrgRAM[0], 0x5A);
    EXPECT_EQ(emuPrgRAM[1], 0xA5);
    ruvex_cleanup();
    // The score program writes its defaults at frame 30, then a higher score.
    ASSERT_EQ(ruvex_init(score, &g_alloc, 0, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    struct Step {
        int until;
        u8 at0507, at0509;
    } steps[] = {{20, 0x00, 0x00}, {60, 0x01, 0x02}, {100, 0x01, 0x09}};
    int frame = 0;
    for (const Step& s : steps) {
        for (; frame < s.until; frame++) ruvex_1frame();
        SCOPED_TRACE(frame);
        if (s.at0507) {
            EXPECT_EQ(ruvexCommon.sp[0x507], s.at0507);
            EXPECT_EQ(ruvexCommon.sp[0x509], s.at0509);
        } else {  // nothing written yet
            EXPECT_FALSE(ruvexCommon.sp[0x507] == 0x01 && ruvexCommon.sp[0x509] == 0x02);
        }
    }
}

// The archive of a disc whose built-in game is damaged: it mounts, the
// front end starts and lists the game, and game 1's load fails, so the room
// that asked for it gets the failed start back.
class RuvexUnplayableDisc : public RuvexRun {
protected:
    Bytes arcImage() override {
        EXPECT_EQ(pi_test::run_tool("make_ruvex_arc.py", {"--unplayable", "unplayable_ruvex.arc"}), 0);
        return pi_test::read_file("unplayable_ruvex.arc");
    }
};

TEST_F(RuvexUnplayableDisc, GameOneIsListedButDoesNotLoad) {
    ASSERT_EQ(ruvex_init(1, &g_alloc, 0, &g_alloc), 0);
    std::vector<std::string> list(ruvexCommon.kestrorom_filename_ptrs,
                                  ruvexCommon.kestrorom_filename_ptrs + ruvexCommon.kestrorom_count);
    EXPECT_EQ(list, (std::vector<std::string>{":GAME", "GAME/damaged.kestro"}));
    EXPECT_LT(ruvex_rom_load_check(), 0);
    EXPECT_EQ(pc_tarvik_initialized(), 0);
}

// The pulse cartridge's tone at the mix callback: after the priming, no
// silent gap, and its pitch that of timer 253 slowed by one emulated frame
// per 60 Hz game frame.
TEST_F(RuvexToolDisc, PulseSoundsAtItsPitch) {
    const s32 pulse = gameOf("GAME/sound/pulse.kestro");
    ASSERT_GT(pulse, 0);
    ASSERT_EQ(ruvex_init(pulse, &g_alloc, 0, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    std::vector<double> left;
    bool primed = false;
    for (int f = 0; f < 40; f++) {
        ruvex_1frame();
        const s32 count = f % 3 == 1 ? 533 : 534;
        const s16* out = tarvik_mix_callback(count);
        ASSERT_NE(out, nullptr);
        bool any = false;
        for (s32 i = 0; i < count; i++) any = any || out[2 * i] != 0;
        if (any) primed = true;
        if (!primed) continue;
        EXPECT_TRUE(any) << "a silent mix after the priming at frame " << f;
        for (s32 i = 0; i < count; i++) left.push_back(out[2 * i]);
    }
    ASSERT_GT(left.size(), 8000u);
    double mean = 0;
    for (double v : left) mean += v;
    mean /= left.size();
    // Rising crossings through the mean, placed between samples.
    std::vector<double> rises;
    for (size_t i = 1; i < left.size(); i++) {
        const double a = left[i - 1] - mean, b = left[i] - mean;
        if (a < 0 && b >= 0) rises.push_back((i - 1) + a / (a - b));
    }
    ASSERT_GT(rises.size(), 100u);
    const double hz = (rises.size() - 1) * 32000.0 / (rises.back() - rises.front());
    const double want = 1789773.0 / (16 * 254) * 60.0 / 60.0988;
    EXPECT_NEAR(hz, want, want * 0.005);
}

}  // namespace

namespace {

// Public test ROMs as card games of the host ROM folder, run through the
// whole front end: each reports success in its $6000 area.
TEST_F(RuvexRun, PublicTestRomsPassAsCardGames) {
    PI_NEED_TESTROMS();
    const std::string roms = pi_test::testroms_dir() + "/instr_test-v5/rom_singles/";
    const Bytes first = pi_test::read_file(roms + "01-basics.nes");
    if (first.empty()) GTEST_SKIP() << "no test ROMs";
    ASSERT_EQ(mkdir("kestro_roms", 0755), 0);
    pi_test::write_file("kestro_roms/a.kestro", first);
    pi_test::write_file("kestro_roms/B.Kestro", pi_test::read_file(roms + "02-implied.nes"));
    for (s32 game = 1; game <= 2; game++) {
        ASSERT_EQ(ruvex_init(-game, &g_alloc, 0, &g_alloc), 0);
        ASSERT_GE(ruvex_rom_load_check(), 0) << game;
        int status = 0x80;
        for (int f = 0; f < 900 && status >= 0x80; f++) {
            ruvex_1frame();
            if (emuPrgRAM[1] == 0xDE && emuPrgRAM[2] == 0xB0 && emuPrgRAM[3] == 0x61) status = emuPrgRAM[0];
        }
        EXPECT_EQ(status, 0) << "game " << game << ": " << reinterpret_cast<const char*>(emuPrgRAM + 4);
        ruvex_cleanup();
    }
}

}  // namespace

namespace {

// A game that writes $FF over its score table at $0507-$050A, then its
// default (zeros), waits, and raises the first score byte by one.
Bytes score_cartridge() {
    Bytes img(16 + 16384 + 8192, 0);
    const u8 header[16] = {'N', 'E', 'S', 0x1A, 1, 1, 0, 0};
    memcpy(img.data(), header, 16);
    const u8 code[] = {0xA9, 0xFF, 0x8D, 0x07, 0x05, 0x8D, 0x08, 0x05, 0x8D, 0x09, 0x05, 0x8D, 0x0A, 0x05,
                       0x20, 0x40, 0x80,                                   // JSR delay
                       0xA9, 0x00, 0x8D, 0x07, 0x05, 0x8D, 0x08, 0x05, 0x8D, 0x09, 0x05, 0x8D, 0x0A, 0x05,
                       0x20, 0x40, 0x80, 0x20, 0x40, 0x80,                 // two delays
                       0xAD, 0x07, 0x05, 0x18, 0x69, 0x01, 0x8D, 0x07, 0x05,  // $0507 += 1
                       0x4C, 0x2E, 0x80};
    memcpy(img.data() + 16, code, sizeof(code));
    const u8 delay[] = {0xA2, 0x00, 0xA0, 0x00, 0xCA, 0xD0, 0xFD, 0x88, 0xD0, 0xFA, 0x60};
    memcpy(img.data() + 16 + 0x40, delay, sizeof(delay));
    const u8 vectors[6] = {0x2E, 0x80, 0x00, 0x80, 0x2E, 0x80};
    memcpy(img.data() + 16 + 0x3FFA, vectors, 6);
    return img;
}

class RuvexScores : public RuvexRun {
protected:
    std::vector<std::string> archive() override {
        pi_test::write_file("a.bin", cartridge(0x11));
        pi_test::write_file("s.bin", score_cartridge());
        return {"--root", "RUVEX", "--file", "GAME/1=a.bin", "--file", "GAME/2=a.bin", "--file", "GAME/3=s.bin",
                "--file", "noise.bin.szs=rep:3000:szs"};
    }
};

// Game 3's list follows two scores at $0507 and $0509 (data offset 0x13):
// the saved ones appear once the game has written its defaults, and the
// game's new score goes back into the player's record.
TEST_F(RuvexScores, SavedScoresInjectedAndNewOnesKept) {
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    u8* rec = ruvexCommonSave + 64 + 2 * 1632;
    rec[4] = 0x04;  // game bit 2 played before
    rec[7] = 0x40;
    rec[8 + 0x13] = 0x40;
    rec[8 + 0x16] = 0x07;
    ruvex_save_data_setup(ruvexCommonSave, 1632, ruvex_town_save_id);
    ASSERT_EQ(ruvex_init(3, &g_alloc, 2, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    ASSERT_STREQ(ruvexCommon.kestrorom_filename_ptrs[ruvexCommon.kestrorom_idx], "GAME/3");
    for (int f = 0; f < 60; f++) ruvex_1frame();
    EXPECT_EQ(ruvexCommon.sp[0x507], 0x41);  // injected 0x40, then raised by the game
    EXPECT_EQ(ruvexCommon.sp[0x50A], 0x07);
    EXPECT_EQ(rec[8 + 0x13], 0x41);
    EXPECT_EQ(ruvexCommon.highscore_flagsp[0], 1);
    EXPECT_EQ(ruvex_cleanup(), 0);
    EXPECT_EQ(ruvex_save_data_check(ruvexCommonSave, -1, ruvex_town_save_id), 0);
    // A first play writes the list's defaults into the record.
    rec[4] = 0;
    rec[7] = 0;
    rec[8 + 0x13] = 0x55;
    ruvex_save_data_setup(ruvexCommonSave, 1632, ruvex_town_save_id);
    ASSERT_EQ(ruvex_init(3, &g_alloc, 2, &g_alloc), 0);
    ASSERT_GE(ruvex_rom_load_check(), 0);
    EXPECT_EQ(rec[8 + 0x13], 0);
    EXPECT_EQ(rec[4], 0x04);
}

}  // namespace

// A tag list's "ROM" tag reloads the image from that entry of the ROM list:
// the core runs the entry's program, and the tags after it check the new
// image. An entry that is no file leaves the image as it was.
TEST_F(RuvexRun, ARomTagReloadsTheImageFromItsEntry) {
    // Entries: 0 ":GAME", 1 "GAME/a" (marker 0x11), then ":GAME/x",
    // "GAME/x/b" (0x22) and "GAME/c" (cut inside its program: its vectors
    // lie in the buffer's zeros); game 1 is GAME/a.
    auto sum16 = [](const Bytes& b) {
        u32 sum = 0;
        for (size_t i = 0; i < b.size(); i += 2) sum += (u32)(b[i] << 8 | (i + 1 < b.size() ? b[i + 1] : 0));
        return (u16)sum;
    };
    const u16 a_sum = sum16(cartridge(0x11)), b_sum = sum16(cartridge(0x22));
    struct Case {
        u8 entry;
        std::vector<u8> after;  // tags after the "ROM" tag
        bool loads;
        u8 marker;
    } cases[] = {
        {3, {}, true, 0x22},
        {4, {}, true, 0},  // nothing of a's longer image is left past c's
        {3, {'I', 'C', 'S', 2, (u8)(b_sum >> 8), (u8)b_sum}, true, 0x22},
        {3, {'I', 'C', 'S', 2, (u8)(a_sum >> 8), (u8)a_sum}, false, 0},  // the image is b's now
        {0, {}, true, 0x11},   // a folder marker
        {40, {}, true, 0x11},  // past the list
    };
    for (const Case& c : cases) {
        g_tag_list = {'G', 'I', 'D', 1, 'T', 'R', 'O', 'M', 1, c.entry};
        g_tag_list.insert(g_tag_list.end(), c.after.begin(), c.after.end());
        g_tag_list.insert(g_tag_list.end(), {'E', 'N', 'D', 0});
        ASSERT_EQ(ruvex_init(1, &g_alloc, 0, &g_alloc), 0);
        ASSERT_EQ(std::string(ruvexCommon.kestrorom_filename_ptrs[3]), "GAME/x/b");
        s32 loaded = -1;
        const std::string log = verbose_log([&] { loaded = ruvex_rom_load_check(); });
        EXPECT_NE(log.find("ロムデータ参照: " + std::to_string(c.entry) + "\n"), std::string::npos) << log;
        EXPECT_EQ(loaded >= 0, c.loads) << +c.entry;
        if (c.loads) {
            for (int f = 0; f < 6; f++) ruvex_1frame();
            if (c.marker) {
                EXPECT_EQ(ruvexCommon.sp[0x7F0], c.marker) << +c.entry;
            } else {
                EXPECT_NE(log.find("ksKestroReset() OK PC=0,"), std::string::npos) << log;
                EXPECT_NE(ruvexCommon.sp[0x7F0], 0x33) << "its program does not start";
            }
        }
        ruvex_cleanup();
    }
    g_tag_list.clear();
}
