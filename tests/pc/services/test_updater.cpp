// The updater against releases served on loopback by
// tools/make_update_fixture.py (signed with a key made for the run), and its
// install, swap, journal and clean-up steps on a scratch program folder.
#include "graphics/sys_matrix.h"
#include "pc_ko_codec.h"
#include "pc_port_menus.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_update_internal.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A folder's files and their contents (links by their target), to show that
// a refused update changed nothing.
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
        const std::string rel = fs::relative(it->path(), dir).string();
        if (it->is_symlink()) {
            out[rel] = "-> " + fs::read_symlink(it->path()).string();
            it.disable_recursion_pending();
        } else if (it->is_directory()) {
            out[rel] = "/";
        } else {
            const std::string data = pi_test::read_text(it->path().string());
            out[rel] = std::to_string(data.size()) + " bytes, crc " +
                       std::to_string(ko_crc32(0, data.data(), data.size()));
        }
    }
    return out;
}

// A zip of stored entries.
std::vector<u8> stored_zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<u8> zip, central;
    auto u16 = [](std::vector<u8>& v, u32 x) {
        v.push_back(x & 0xFF);
        v.push_back(x >> 8 & 0xFF);
    };
    auto u32v = [&](std::vector<u8>& v, u32 x) {
        u16(v, x & 0xFFFF);
        u16(v, x >> 16);
    };
    for (const auto& [name, data] : entries) {
        const u32 crc = ko_crc32(0, data.data(), data.size());
        const u32 offset = static_cast<u32>(zip.size());
        u32v(zip, 0x04034B50);
        u16(zip, 20), u16(zip, 0), u16(zip, 0), u16(zip, 0), u16(zip, 0);
        u32v(zip, crc), u32v(zip, static_cast<u32>(data.size())), u32v(zip, static_cast<u32>(data.size()));
        u16(zip, static_cast<u32>(name.size())), u16(zip, 0);
        zip.insert(zip.end(), name.begin(), name.end());
        zip.insert(zip.end(), data.begin(), data.end());
        u32v(central, 0x02014B50);
        u16(central, 20), u16(central, 20), u16(central, 0), u16(central, 0), u16(central, 0), u16(central, 0);
        u32v(central, crc), u32v(central, static_cast<u32>(data.size())), u32v(central, static_cast<u32>(data.size()));
        u16(central, static_cast<u32>(name.size())), u16(central, 0), u16(central, 0), u16(central, 0),
            u16(central, 0);
        u32v(central, 0), u32v(central, offset);
        central.insert(central.end(), name.begin(), name.end());
    }
    const u32 at = static_cast<u32>(zip.size());
    zip.insert(zip.end(), central.begin(), central.end());
    u32v(zip, 0x06054B50);
    u16(zip, 0), u16(zip, 0), u16(zip, static_cast<u32>(entries.size())), u16(zip, static_cast<u32>(entries.size()));
    u32v(zip, static_cast<u32>(central.size())), u32v(zip, at);
    u16(zip, 0);
    return zip;
}

// Machine code for the small test programs: exit(0), exit(3), a crash (ud2)
// and a loop that never ends.
const std::string kExit0("\xB8\x3C\x00\x00\x00\x31\xFF\x0F\x05", 9);
const std::string kExit3("\xBF\x03\x00\x00\x00\xB8\x3C\x00\x00\x00\x0F\x05", 12);
const std::string kCrash("\x0F\x0B", 2);
const std::string kLoop("\xEB\xFE", 2);
// Where the test program's code lies and its entry points.
constexpr size_t kCodeAt = 512;

// What the updater takes for a program: an x86-64 ELF header with one
// loadable, executable segment over the whole file, the text, the code at
// kCodeAt (by default it ends at once with status 0, so it answers
// "--help"), zeros up to 1 MiB and a page (as tools/make_update_fixture.py
// makes it).
std::string stand_in_program(const std::string& text, size_t size = (1 << 20) + 4096, const std::string& code = kExit0) {
    std::string elf(size, '\0');
    auto put = [&](size_t at, u64 v, int n) {
        for (int i = 0; i < n; i++) elf[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
    };
    memcpy(elf.data(), "\x7f" "ELF\x02\x01\x01", 7);
    put(16, 3, 2), put(18, 62, 2), put(20, 1, 4), put(24, kCodeAt, 8), put(32, 64, 8);
    put(52, 64, 2), put(54, 56, 2), put(56, 1, 2);
    put(64, 1, 4), put(68, 5, 4), put(96, size, 8), put(104, size, 8), put(112, 0x1000, 8);
    elf.replace(120, text.size(), text);
    if (size >= kCodeAt + code.size()) elf.replace(kCodeAt, code.size(), code);
    return elf;
}

// A little-endian field of an ELF file.
u64 rd_le(const std::string& data, size_t at, int n) {
    u64 v = 0;
    for (int i = n - 1; i >= 0; i--) v = v << 8 | static_cast<u8>(data.at(at + static_cast<size_t>(i)));
    return v;
}

class UpdaterFolder : public ::testing::Test {
protected:
    pi_test::ScratchDir scratch;
    std::string game;
    PCSettings saved = g_pc_settings;

    void SetUp() override {
        game = scratch.file("game") + "/";
        fs::create_directories(game);
        pi_test::write_text(game + "PellavineIvra", "old program");
        pi_test::write_text(game + "PellavineIvra.relmap", "old map");
        pi_test::write_text(game + "settings.ini", "auto_update = 1\n");
        fs::create_directories(game + "save/card_a");
        pi_test::write_text(game + "save/card_a/town", "the player's town");
        pc_update_use_folder(game.c_str());
    }
    void TearDown() override {
        pc_update_use_folder("");
        g_pc_settings = saved;
    }
    s32 install(const std::vector<std::pair<std::string, std::string>>& entries, std::string* message) {
        const std::vector<u8> zip = stored_zip(entries);
        // A record left with other bytes: the install starts from nothing.
        PCUpdateStaging* st = new PCUpdateStaging;
        memset(st, 0xA5, sizeof *st);
        const s32 r = pc_update_install_package(game.c_str(), zip.data(), zip.size(), st);
        *message = st->message;
        delete st;
        return r;
    }
};

TEST_F(UpdaterFolder, EntriesOutsideTheAllowListAreRefusedBeforeAnyWrite) {
    const std::string outside = scratch.file("outside");
    fs::create_directories(outside);
    pi_test::write_text(outside + "/a.ttf", "someone else's");
    fs::create_symlink(outside, game + "fonts");
    const std::string top = "PellavineIvra-9.9.9/";
    struct Case {
        const char* entry;
        const char* message;
    } cases[] = {
        {"save/card_a/x", "the zip holds the player's files (save/card_a/x)"},
        {"settings.ini", "the zip holds the player's files (settings.ini)"},
        {"keybindings.ini", "the zip holds the player's files (keybindings.ini)"},
        {"update_old.txt", "the zip holds the player's files (update_old.txt)"},
        {"fonts/a.ttf", "fonts in the game folder is not a folder"},
        {"README.md", "unexpected file in the zip"},
        {"PellavineIvra.old", "unexpected file in the zip"},
        {"../escape", "unexpected file in the zip"},
    };
    const auto before = snapshot(game);
    const auto outside_before = snapshot(outside);
    for (const Case& c : cases) {
        std::string message;
        // The program comes first: a writer that checks as it goes would
        // already have staged it.
        EXPECT_EQ(install({{top + "PellavineIvra", stand_in_program("new")}, {top + c.entry, "x"}}, &message), 1) << c.entry;
        EXPECT_EQ(message, c.message) << c.entry;
        EXPECT_EQ(snapshot(game), before) << c.entry;
    }
    EXPECT_EQ(snapshot(outside), outside_before);
    // Without the program file the zip is not a release of this game.
    std::string message;
    EXPECT_EQ(install({{top + "PellavineIvra.relmap", "map"}}, &message), 1);
    EXPECT_EQ(message, "the zip is not this game's");
    EXPECT_EQ(snapshot(game), before);
    // A zip damaged after its first file is said to be damaged.
    std::vector<u8> zip = stored_zip({{top + "PellavineIvra", stand_in_program("new")}, {top + "PellavineIvra.relmap", "MAPDATA"}});
    const char kData[] = "MAPDATA";
    const size_t map_data = static_cast<size_t>(std::search(zip.begin(), zip.end(), kData, kData + 7) - zip.begin());
    ASSERT_LT(map_data, zip.size());
    zip[map_data] ^= 1;
    PCUpdateStaging* st = new PCUpdateStaging;
    EXPECT_EQ(pc_update_install_package(game.c_str(), zip.data(), zip.size(), st), 1);
    EXPECT_STREQ(st->message, "the zip is damaged");
    delete st;
    EXPECT_EQ(snapshot(game), before);
}

// A release whose program would not start here is refused before any
// file of it is written.
TEST_F(UpdaterFolder, AProgramThatIsNoLinuxX8664ExecutableIsRefused) {
    const std::string good = stand_in_program("new program");
    auto with = [&](size_t at, char value) {
        std::string p = good;
        p[at] = value;
        return p;
    };
    std::string far_headers = good;
    far_headers[32] = '\xF0', far_headers[33] = '\xFF', far_headers[34] = '\x0F';  // program headers past the end
    std::string no_load = with(64, 6);                                             // its one segment is not loadable
    auto with64 = [](std::string p, size_t at, u64 value) {
        for (int i = 0; i < 8; i++) p[at + i] = static_cast<char>(value >> (8 * i) & 0xFF);
        return p;
    };
    // A second loadable segment whose bytes run a page past the end.
    std::string past_end = with(56, 2);
    past_end = with64(past_end, 120, 1);                 // loadable, no flags
    past_end = with64(past_end, 128, good.size() - 16);  // its offset
    past_end = with64(past_end, 136, 0x200000);          // its address
    past_end = with64(past_end, 152, 4096);              // its size in the file
    past_end = with64(past_end, 160, 4096);              // and in memory
    const std::string entry_outside = with64(good, 24, good.size() + 0x1000);
    // A real program (this one) cut short after its first loadable segment,
    // as a download that stopped would leave it.
    const std::string real = pi_test::read_text("/proc/self/exe");
    ASSERT_GT(real.size(), 64u);
    const u64 phoff = rd_le(real, 32, 8);
    size_t first_end = 0;
    for (u64 i = 0; i < rd_le(real, 56, 2) && !first_end; i++) {
        const size_t ph = static_cast<size_t>(phoff + i * 56);
        if (rd_le(real, ph, 4) == 1) first_end = static_cast<size_t>(rd_le(real, ph + 8, 8) + rd_le(real, ph + 32, 8));
    }
    ASSERT_GT(first_end, 0u);
    ASSERT_LT(first_end + 8192, real.size());
    const std::string cut = real.substr(0, std::max<size_t>(first_end + 4096, (1 << 20) + 4096));
    // Headers the kernel cannot map, or whose entry is no code: in the
    // test program, and in this program as a faulty build or tool could leave it.
    const std::string more_in_file = with64(good, 104, good.size() - 16);
    const std::string entry_in_data = with(68, 6);  // its one segment readable and writable only
    const std::string off_the_page = with64(good, 80, 8);
    const std::string entry_at_end = with64(good, 24, good.size());
    struct Load {
        size_t at;
        u32 flags;
        u64 vaddr, filesz, memsz;
    };
    std::vector<Load> loads;
    for (u64 i = 0; i < rd_le(real, 56, 2); i++) {
        const size_t ph = static_cast<size_t>(phoff + i * 56);
        if (rd_le(real, ph, 4) == 1)
            loads.push_back({ph, static_cast<u32>(rd_le(real, ph + 4, 4)), rd_le(real, ph + 16, 8),
                             rd_le(real, ph + 32, 8), rd_le(real, ph + 40, 8)});
    }
    ASSERT_GE(loads.size(), 2u);
    std::string real_more_in_file = real, real_entry_in_data = real, real_off_the_page = real;
    for (const Load& l : loads)
        if (l.filesz > 0) {
            real_more_in_file = with64(real, l.at + 40, l.filesz - 16);
            break;
        }
    for (const Load& l : loads)
        if (!(l.flags & 1) && l.memsz > 0) real_entry_in_data = with64(real, 24, l.vaddr + 16);
    real_off_the_page = with64(real, loads[1].at + 8, rd_le(real, loads[1].at + 8, 8) + 8);
    struct Case {
        const char* what;
        std::string program;
    } cases[] = {
        {"empty", ""},
        {"a text", "#!/bin/sh\necho new program\n" + std::string(2 << 20, ' ')},
        {"too small", stand_in_program("new program", (1 << 20) - 1)},
        {"32-bit", with(4, 1)},
        {"big-endian", with(5, 2)},
        {"for another machine", with(18, static_cast<char>(183))},
        {"an object file", with(16, 1)},
        {"program headers outside", far_headers},
        {"nothing loadable", no_load},
        {"a segment past the end", past_end},
        {"the entry point outside every segment", entry_outside},
        {"a real program cut short", cut},
        {"more bytes in the file than in memory", more_in_file},
        {"the entry point in a segment that is no code", entry_in_data},
        {"a segment's offset and address apart below the page", off_the_page},
        {"the entry point at its segment's end", entry_at_end},
        {"a real program with more bytes in the file than in memory", real_more_in_file},
        {"a real program whose entry point is in its data", real_entry_in_data},
        {"a real program with a segment off the page", real_off_the_page},
    };
    const auto before = snapshot(game);
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(install({{"r/PellavineIvra.relmap", "new map"}, {"r/PellavineIvra", c.program}}, &message), 1)
            << c.what;
        EXPECT_EQ(message, "the program in the zip is not a Linux x86-64 program") << c.what;
        EXPECT_EQ(snapshot(game), before) << c.what;
    }
    std::string message;
    EXPECT_EQ(install({{"r/PellavineIvra", good}}, &message), 0) << message;
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), good);
    // This program answers "--help" too, if slowly on a loaded machine.
    const s32 trial = g_pc_update_trial_ms;
    g_pc_update_trial_ms = 120000;
    EXPECT_EQ(install({{"r/PellavineIvra", real}}, &message), 0) << message;
    g_pc_update_trial_ms = trial;
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), real);
    // What the kernel takes is taken: a segment a page above its offset,
    // memory beyond the file's bytes, the entry on the last byte of its code.
    const std::string a_page_up = with64(with64(good, 80, 0x1000), 24, 0x1000 + kCodeAt);
    EXPECT_EQ(install({{"r/PellavineIvra", a_page_up}}, &message), 0) << message;
    EXPECT_EQ(install({{"r/PellavineIvra", with64(good, 104, good.size() + 0x10000)}}, &message), 0) << message;
    const std::string last_byte = with64(good, 24, good.size() - 1);
    EXPECT_TRUE(pc_update_program_ok(reinterpret_cast<const u8*>(last_byte.data()), last_byte.size()));
    // The same with the segment a page up: the entry counts from its address.
    const std::string last_byte_up = with64(with64(good, 80, 0x1000), 24, 0x1000 + good.size() - 1);
    EXPECT_TRUE(pc_update_program_ok(reinterpret_cast<const u8*>(last_byte_up.data()), last_byte_up.size()));
    // Only the headers the program declares are its own: bytes after them
    // that look like one more segment are not read as one.
    std::string one_header = past_end;
    one_header[56] = 1;
    EXPECT_EQ(install({{"r/PellavineIvra", one_header}}, &message), 0) << message;
    // A program folder that is gone takes nothing, and says so.
    const std::vector<u8> zip = stored_zip({{"r/PellavineIvra", good}});
    PCUpdateStaging* st = new PCUpdateStaging;
    EXPECT_EQ(pc_update_install_package((game + "gone/").c_str(), zip.data(), zip.size(), st), 1);
    EXPECT_STREQ(st->message, "cannot write to the game folder (No such file or directory)");
    delete st;
}

// A program whose headers pass and which still cannot start here is found
// by starting it once with "--help" before the swap: refused, the old
// program kept, nothing of the release left.
TEST_F(UpdaterFolder, AStagedProgramThatDoesNotAnswerItsHelpIsRefusedBeforeTheSwap) {
    const s32 trial = g_pc_update_trial_ms;
    g_pc_update_trial_ms = 500;
    // A loader named that is no program.
    std::string loader = stand_in_program("");
    auto put = [&](size_t at, u64 v, int n) {
        for (int i = 0; i < n; i++) loader[at + i] = static_cast<char>(v >> (8 * i) & 0xFF);
    };
    put(56, 2, 2);
    put(120, 3, 4), put(124, 4, 4), put(128, 400, 8), put(152, 10, 8), put(160, 10, 8), put(168, 1, 8);
    loader.replace(400, 10, std::string("/dev/null\0", 10));
    struct Case {
        const char* what;
        std::string program;
        const char* message;
    } cases[] = {
        {"ends with status 3", stand_in_program("new", (1 << 20) + 4096, kExit3),
         "the program in the zip does not start (it ended with status 3)"},
        {"crashes", stand_in_program("new", (1 << 20) + 4096, kCrash),
         "the program in the zip does not start (it ended by signal 4)"},
        {"never ends", stand_in_program("new", (1 << 20) + 4096, kLoop),
         "the program in the zip does not start (no answer within 500 ms)"},
        {"names a loader that is no program", loader, "the program in the zip cannot be started"},
    };
    const auto before = snapshot(game);
    for (const Case& c : cases) {
        std::string message;
        EXPECT_EQ(install({{"r/PellavineIvra", c.program}, {"r/PellavineIvra.relmap", "new map"}}, &message), 1)
            << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(snapshot(game), before) << c.what;
    }
    g_pc_update_trial_ms = trial;
    // The one that answers goes in.
    std::string message;
    EXPECT_EQ(install({{"r/PellavineIvra", stand_in_program("new")}, {"r/PellavineIvra.relmap", "new map"}}, &message), 0)
        << message;
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), stand_in_program("new"));
}

// Killed while staging, an install leaves ".new" files with no journal:
// the next start removes those of a release's files and nothing else.
TEST_F(UpdaterFolder, AStartRemovesStaleStagedFilesOfAReleaseOnly) {
    fs::create_directories(game + "fonts");
    for (const char* f : {"PellavineIvra.new", "PellavineIvra.relmap.new", "fonts/menu.ttf.new"})
        pi_test::write_text(game + f, "half written");
    for (const char* f : {"save/card_a/town.new", "notes.new", "fonts/.hidden.new", "settings.ini.new"})
        pi_test::write_text(game + f, "the player's");
    fs::create_directories(game + "PellavineIvra.old.new");
    g_pc_settings.auto_update = 0;
    pc_update_init();
    for (const char* f : {"PellavineIvra.new", "PellavineIvra.relmap.new", "fonts/menu.ttf.new"})
        EXPECT_FALSE(fs::exists(game + f)) << f;
    for (const char* f : {"save/card_a/town.new", "notes.new", "fonts/.hidden.new", "settings.ini.new"})
        EXPECT_EQ(pi_test::read_text(game + f), "the player's") << f;
    EXPECT_TRUE(fs::is_directory(game + "PellavineIvra.old.new"));
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), "old program");
}

TEST_F(UpdaterFolder, SwapKeepsBackupsUnderTheFirstFreeName) {
    fs::remove_all(game + "fonts");
    fs::create_directories(game + "PellavineIvra.old/held");  // cannot be deleted
    pi_test::write_text(game + "PellavineIvra.1.old", "an older backup");
    std::string message;
    ASSERT_EQ(install({{"r/PellavineIvra", stand_in_program("new program")}, {"r/fonts/menu.ttf", "font"}}, &message), 0)
        << message;
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), stand_in_program("new program"));
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.1.old"), "old program");
    EXPECT_EQ(pi_test::read_text(game + "fonts/menu.ttf"), "font");
    EXPECT_EQ(fs::status(game + "PellavineIvra").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
    EXPECT_EQ(fs::status(game + "fonts/menu.ttf").permissions() & fs::perms::all, static_cast<fs::perms>(0644));
    EXPECT_EQ(pi_test::read_text(game + "update_old.txt"), "PellavineIvra.1.old\n");
    EXPECT_FALSE(fs::exists(game + PC_UPDATE_JOURNAL));
    EXPECT_FALSE(fs::exists(game + "PellavineIvra.new"));
}

TEST_F(UpdaterFolder, TenUndeletableBackupNamesRollTheWholeSwapBack) {
    fs::create_directories(game + "PellavineIvra.relmap.old/held");
    for (int k = 1; k <= 9; k++) fs::create_directories(game + "PellavineIvra.relmap." + std::to_string(k) + ".old/x");
    const auto before = snapshot(game);
    std::string message;
    EXPECT_EQ(install({{"r/PellavineIvra", stand_in_program("new program")}, {"r/PellavineIvra.relmap", "new map"}},
                      &message),
              2);
    EXPECT_EQ(snapshot(game), before);
    // With one name free again, the same release goes in.
    fs::remove_all(game + "PellavineIvra.relmap.9.old");
    EXPECT_EQ(install({{"r/PellavineIvra", stand_in_program("new program")}, {"r/PellavineIvra.relmap", "new map"}},
                      &message),
              0);
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap"), "new map");
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap.9.old"), "old map");
}

// A rename of the swap that fails (here the map's staged file is gone when
// its turn comes) undoes the renames before it: the program gets its old
// bytes back, a new file with nothing before it goes, no backup is left.
TEST_F(UpdaterFolder, ARenameThatFailsMidSwapPutsEveryFileBack) {
    fs::remove_all(game + "fonts");
    fs::permissions(game + "PellavineIvra", static_cast<fs::perms>(0755));
    const auto before = snapshot(game);
    static std::string s_game;
    s_game = game;
    g_pc_update_after_step = [](s32) {
        if (pi_test::read_text(s_game + "PellavineIvra") != "old program") fs::remove(s_game + "PellavineIvra.relmap.new");
    };
    std::string message;
    const s32 r = install({{"r/PellavineIvra", stand_in_program("new program")},
                           {"r/fonts/menu.ttf", "font"},
                           {"r/PellavineIvra.relmap", "new map"}},
                          &message);
    g_pc_update_after_step = nullptr;
    EXPECT_EQ(r, 2);
    EXPECT_EQ(message, "No such file or directory");
    fs::remove_all(game + "fonts");  // the folder the staging made stays, empty
    EXPECT_EQ(snapshot(game), before);
    EXPECT_EQ(fs::status(game + "PellavineIvra").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
}

// A swap stopped between two renames: the journal names both files.
TEST_F(UpdaterFolder, AnInterruptedSwapIsFinishedOrRolledBackAtTheNextStart) {
    const std::string journal = "ostrel-update 1\nPellavineIvra\tPellavineIvra.old\nPellavineIvra.relmap\t"
                                "PellavineIvra.relmap.old\nfonts/new.ttf\t\n";
    // Killed after the program was swapped and before the map was.
    fs::rename(game + "PellavineIvra", game + "PellavineIvra.old");
    pi_test::write_text(game + "PellavineIvra", "new program");
    pi_test::write_text(game + "PellavineIvra.relmap.new", "new map");
    fs::create_directories(game + "fonts");
    pi_test::write_text(game + "fonts/new.ttf.new", "font");
    pi_test::write_text(game + PC_UPDATE_JOURNAL, journal);
    pc_update_recover(game.c_str());
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), "new program");
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap"), "new map");
    EXPECT_EQ(pi_test::read_text(game + "fonts/new.ttf"), "font");
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap.old"), "old map");
    EXPECT_EQ(pi_test::read_text(game + "update_old.txt"), "PellavineIvra.old\nPellavineIvra.relmap.old\n");
    EXPECT_FALSE(fs::exists(game + PC_UPDATE_JOURNAL));
    EXPECT_FALSE(fs::exists(game + "PellavineIvra.relmap.new"));

    // A staged file lost as well: what was swapped goes back.
    SetUp();
    fs::remove(game + "update_old.txt");
    fs::remove_all(game + "fonts");
    pi_test::write_text(game + "PellavineIvra.old", "old program");
    pi_test::write_text(game + "PellavineIvra", "new program");
    fs::rename(game + "PellavineIvra.relmap", game + "PellavineIvra.relmap.old");
    pi_test::write_text(game + PC_UPDATE_JOURNAL,
                        "ostrel-update 1\nPellavineIvra\tPellavineIvra.old\nPellavineIvra.relmap\tPellavineIvra.relmap.old\n");
    pc_update_recover(game.c_str());
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), "old program");
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap"), "old map");
    EXPECT_FALSE(fs::exists(game + "PellavineIvra.old"));
    EXPECT_FALSE(fs::exists(game + "update_old.txt"));

    // Killed before any rename, with files an older install staged before
    // it gave them their modes: each goes in with its own.
    SetUp();
    fs::remove_all(game + "fonts");
    fs::remove(game + "update_old.txt");
    fs::remove(game + "PellavineIvra.old");
    fs::create_directories(game + "fonts");
    for (const char* f : {"PellavineIvra.new", "fonts/menu.ttf.new"}) {
        pi_test::write_text(game + f, "staged");
        fs::permissions(game + f, static_cast<fs::perms>(0600));
    }
    pi_test::write_text(game + PC_UPDATE_JOURNAL, "ostrel-update 1\nPellavineIvra\tPellavineIvra.old\nfonts/menu.ttf\t\n");
    pc_update_recover(game.c_str());
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), "staged");
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.old"), "old program");
    EXPECT_EQ(fs::status(game + "PellavineIvra").permissions() & fs::perms::all, static_cast<fs::perms>(0755));
    EXPECT_EQ(fs::status(game + "fonts/menu.ttf").permissions() & fs::perms::all, static_cast<fs::perms>(0644));
    fs::remove_all(game + "fonts");
    fs::remove(game + "update_old.txt");
    fs::remove(game + "PellavineIvra.old");
    pi_test::write_text(game + "PellavineIvra", "old program");

    // A journal naming anything but a release's files is not acted on.
    const auto before = snapshot(game);
    pi_test::write_text(game + "save/card_a/town.new", "x");
    pi_test::write_text(game + PC_UPDATE_JOURNAL, "ostrel-update 1\nsave/card_a/town\tsave/card_a/town.old\n");
    pc_update_recover(game.c_str());
    EXPECT_EQ(pi_test::read_text(game + "save/card_a/town"), "the player's town");
    fs::remove(game + "save/card_a/town.new");
    EXPECT_EQ(snapshot(game), before);
}

// An install stopped after each of its steps in turn, as a kill would stop
// it: the program's name holds an executable program at every stop (else
// nothing could start to finish the swap), and the next start leaves the
// whole old release or the whole new one. Backups are made as second names
// and, as on a folder without hard links, as copies.
TEST_F(UpdaterFolder, AnInstallStoppedAfterAnyStepLeavesAProgramThatStarts) {
    const std::string program = stand_in_program("new program");
    const std::vector<std::pair<std::string, std::string>> release = {
        {"r/PellavineIvra", program}, {"r/PellavineIvra.relmap", "new map"}, {"r/fonts/menu.ttf", "font"}};
    auto runnable = [&](const char* when, s32 step) {
        struct stat sb;
        ASSERT_EQ(lstat((game + "PellavineIvra").c_str(), &sb), 0) << "no program " << when << " step " << step;
        EXPECT_TRUE(S_ISREG(sb.st_mode)) << when << " step " << step;
        EXPECT_EQ(sb.st_mode & 0777, 0755u) << when << " step " << step;
        const std::string now = pi_test::read_text(game + "PellavineIvra");
        EXPECT_TRUE(now == "old program" || now == program) << when << " step " << step;
    };
    // 10: the install ended without reaching the step, 11: it failed.
    auto stop_after = [&](s32 step) {
        fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            static s32 stop_at;
            stop_at = step;
            g_pc_update_after_step = [](s32 done) {
                if (done == stop_at) _exit(0);
            };
            std::string message;
            _exit(install(release, &message) == 0 ? 10 : 11);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    };
    for (const bool by_copy : {false, true}) {
        g_pc_update_backup_by_copy = by_copy;
        s32 step = 0;
        for (;; step++) {
            fs::remove_all(game);
            SetUp();
            fs::permissions(game + "PellavineIvra", static_cast<fs::perms>(0755));
            const int ended = stop_after(step);
            ASSERT_TRUE(ended == 0 || ended == 10) << "step " << step << ": " << ended;
            runnable("stopped after", step);
            g_pc_settings.auto_update = 0;
            pc_update_init();
            runnable("started after", step);
            const bool updated = pi_test::read_text(game + "PellavineIvra") == program;
            if (ended == 10) {
                EXPECT_TRUE(updated);
            }
            EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap"), updated ? "new map" : "old map") << step;
            EXPECT_EQ(fs::exists(game + "fonts/menu.ttf"), updated) << step;
            for (const char* left : {"PellavineIvra.new", "PellavineIvra.relmap.new", "fonts/menu.ttf.new",
                                     "PellavineIvra.old", "PellavineIvra.relmap.old", PC_UPDATE_JOURNAL})
                EXPECT_FALSE(fs::exists(game + left)) << left << " after step " << step;
            if (ended == 10) break;
        }
        // Three files staged, the journal, two backups and three renames.
        EXPECT_GE(step, 9) << by_copy;
    }
    g_pc_update_backup_by_copy = false;
}

TEST_F(UpdaterFolder, ReplacedFilesAreDeletedOnlyByNamesAnUpdateWrites) {
    const std::string outside = scratch.file("outside");
    fs::create_directories(outside);
    pi_test::write_text(outside + "/victim.old", "keep");
    pi_test::write_text(outside + "/x.ttf.old", "keep");
    pi_test::write_text(scratch.file("escape.old"), "keep");
    pi_test::write_text(game + "PellavineIvra.relmap.old", "old map");
    fs::create_symlink(outside + "/victim.old", game + "PellavineIvra.old");
    fs::create_symlink(outside, game + "fonts");
    fs::create_directories(game + "PellavineIvra.2.old/held");
    pi_test::write_text(game + "notes.txt.old", "the player's");
    pi_test::write_text(game + "update_old.txt", "../escape.old\n" + scratch.file("escape.old") +
                                                     "\nPellavineIvra.old\nfonts/x.ttf.old\nnotes.txt.old\n"
                                                     "PellavineIvra.relmap.old\r\nPellavineIvra.2.old\n.old\n");
    pc_update_remove_replaced(game.c_str());
    EXPECT_FALSE(fs::exists(game + "PellavineIvra.relmap.old"));
    EXPECT_FALSE(fs::is_symlink(game + "PellavineIvra.old"));
    EXPECT_EQ(pi_test::read_text(outside + "/victim.old"), "keep");
    EXPECT_EQ(pi_test::read_text(outside + "/x.ttf.old"), "keep");
    EXPECT_EQ(pi_test::read_text(scratch.file("escape.old")), "keep");
    EXPECT_EQ(pi_test::read_text(game + "notes.txt.old"), "the player's");
    // What could not be deleted is tried again at the next start.
    EXPECT_EQ(pi_test::read_text(game + "update_old.txt"), "PellavineIvra.2.old\n");
    fs::remove_all(game + "PellavineIvra.2.old");
    pc_update_remove_replaced(game.c_str());
    EXPECT_FALSE(fs::exists(game + "update_old.txt"));
}

TEST(UpdaterAddress, OnlyTheReleaseHostOverHttpsOrLoopbackHttp) {
    const PCUpdateOrigin site{"github.com", false};
    const PCUpdateOrigin local{"127.0.0.1", true};
    struct Case {
        const PCUpdateOrigin* origin;
        const char* address;
        bool ok;
    } cases[] = {
        {&site, "https://github.com/o/r/releases/download/v2/p.zip", true},
        {&site, "https://api.github.com/repos/o/r/releases", true},
        {&site, "https://GitHub.com:443/x", true},
        {&site, "http://github.com/x", false},
        {&site, "https://evilgithub.com/x", false},
        {&site, "https://github.com.evil.org/x", false},
        {&site, "https://github.com@evil.org/x", false},
        {&site, "https://github.com:44x/x", false},
        {&site, "https://github.com/a b", false},
        {&site, "https://github.com/a\\b", false},
        {&site, "-o/etc/passwd", false},
        {&site, "--url=https://github.com/x", false},
        {&site, "file:///etc/passwd", false},
        {&site, "http://127.0.0.1:80/x", false},
        {&local, "http://127.0.0.1:8000/feed.json", true},
        {&local, "https://127.0.0.1:8000/x", true},
        {&local, "http://example.org/x.zip", false},
        {&local, "http://[::1]:80/x", false},
        {&local, "http://127.0.0.2/x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(pc_update_address_ok(c.address, c.origin), c.ok) << c.address;

    PCSettings saved = g_pc_settings;
    struct Feed {
        const char* repo;
        const char* feed;
        const char* address;  // null: refused
        const char* host;
    } feeds[] = {
        {"github.com/pellavine-ivra", "", "https://api.github.com/repos/pellavine-ivra/ostrel-port/releases?per_page=10",
         "github.com"},
        {"GitHub.COM/Owner", "", "https://api.github.com/repos/Owner/ostrel-port/releases?per_page=10", "github.com"},
        {"github.com/a/b", "", nullptr, ""},
        {"github.com", "", nullptr, ""},
        {"x", "http://127.0.0.1:5/f.json", "http://127.0.0.1:5/f.json", "127.0.0.1"},
        {"x", "http://[::1]:5/f.json", "http://[::1]:5/f.json", "[::1]"},
        {"x", "http://example.org/f.json", nullptr, ""},
        {"x", "https://releases.example.org/f.json", "https://releases.example.org/f.json", "releases.example.org"},
        {"x", "-K/etc/passwd", nullptr, ""},
    };
    for (const Feed& f : feeds) {
        snprintf(g_pc_settings.update_repo, sizeof g_pc_settings.update_repo, "%s", f.repo);
        snprintf(g_pc_settings.update_feed, sizeof g_pc_settings.update_feed, "%s", f.feed);
        char address[600];
        PCUpdateOrigin origin{};
        const bool ok = pc_update_feed_address(address, sizeof address, &origin);
        EXPECT_EQ(ok, f.address != nullptr) << f.repo << " " << f.feed;
        if (ok && f.address) {
            EXPECT_STREQ(address, f.address);
            EXPECT_STREQ(origin.host, f.host);
        }
    }
    g_pc_settings = saved;
}

// ---- Against the loopback release server ----

std::string s_root;       // the served folder: one release per case folder
std::string s_base;       // "http://127.0.0.1:PORT"
pid_t s_server = -1;

class UpdaterServer : public UpdaterFolder {
protected:
    const bool had_tmpdir_ = getenv("TMPDIR") != nullptr;
    const std::string tmpdir_ = had_tmpdir_ ? getenv("TMPDIR") : "";

    static void SetUpTestSuite() {
        char tmpl[] = "/tmp/pi_update_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        s_root = tmpl;
        fs::create_directories(s_root + "/tmp");
        struct Release {
            const char* name;
            std::vector<std::string> options;
        } releases[] = {
            {"good", {}},
            {"unsigned", {"--unsigned"}},
            {"no_sums", {"--no-sums"}},
            {"wrong_key", {"--wrong-key"}},
            {"damaged", {"--damage"}},
            {"far_package", {"--package-url=http://example.org/PellavineIvra-9.9.9-Linux-x86_64.zip"}},
            {"dash_package", {"--package-url=-o/tmp/x"}},
            {"big", {"--file", "PellavineIvra=" + s_root + "/big.bin"}},
            {"zip64", {"--zip64"}},
            {"stall", {"--stall"}},
            {"text_program", {"--entry", "PellavineIvra=#!/bin/sh", "--entry", "PellavineIvra.relmap=map"}},
            {"crashing_program", {"--file", "PellavineIvra=" + s_root + "/crash.bin", "--entry",
                                  "PellavineIvra.relmap=map"}},
        };
        pi_test::write_text(s_root + "/crash.bin", stand_in_program("new program", (1 << 20) + 4096, kCrash));
        // Bytes that do not compress: the package takes seconds to send.
        std::string big(3 << 20, '\0');
        std::mt19937 random(7);
        for (char& c : big) c = static_cast<char>(random());
        pi_test::write_text(s_root + "/big.bin", big);
        for (const Release& r : releases) {
            std::vector<std::string> args = {"release", s_root + "/" + r.name};
            args.insert(args.end(), r.options.begin(), r.options.end());
            ASSERT_EQ(pi_test::run_tool("make_update_fixture.py", args), 0) << r.name;
        }
        const std::string port_file = s_root + "/port";
        const std::string tool = pi_test::tools_dir() + "/make_update_fixture.py";
        s_server = fork();
        if (s_server == 0) {
            // The server ends with the test program, however that ends.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execl(pi_test::python().c_str(), "python3", tool.c_str(), "serve", s_root.c_str(), "--port-file",
                  port_file.c_str(), "--slow", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(s_server, 0);
        for (int i = 0; i < 600 && !fs::exists(port_file); i++) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(fs::exists(port_file)) << "the release server did not start";
        s_base = "http://127.0.0.1:" + std::to_string(std::stoi(pi_test::read_text(port_file)));
    }
    static void TearDownTestSuite() {
        if (s_server > 0) {
            kill(s_server, SIGTERM);
            waitpid(s_server, nullptr, 0);
            s_server = -1;
        }
        if (!s_root.empty()) fs::remove_all(s_root);
    }
    void use(const char* release) {
        snprintf(g_pc_settings.update_feed, sizeof g_pc_settings.update_feed, "%s/%s/feed.json", s_base.c_str(),
                 release);
        const std::string key = pi_test::read_text(s_root + "/" + release + "/key.pub");
        snprintf(g_pc_settings.update_key, sizeof g_pc_settings.update_key, "%.64s", key.c_str());
        // Downloads go to a folder of their own under TMPDIR.
        setenv("TMPDIR", (s_root + "/tmp").c_str(), 1);
    }
    static s32 wait_while(s32 state) {
        for (int i = 0; i < 1200 && pc_update_state() == state; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return pc_update_state();
    }
    void TearDown() override {
        UpdaterFolder::TearDown();
        if (had_tmpdir_) setenv("TMPDIR", tmpdir_.c_str(), 1);
        else unsetenv("TMPDIR");
        for (const auto& e : fs::directory_iterator(s_root + "/tmp")) ADD_FAILURE() << "left behind: " << e.path();
    }
};

TEST_F(UpdaterServer, ASignedReleaseIsInstalledAndItsBackupsGoAtTheNextStart) {
    use("good");
    pc_update_check_now();
    ASSERT_EQ(wait_while(1), 3) << pc_update_message();
    EXPECT_STREQ(pc_update_message(), "v9.9.9 is available");
    EXPECT_STREQ(pc_update_new_version(), "v9.9.9");
    EXPECT_EQ(pc_update_restart_path(), nullptr);
    ASSERT_TRUE(pc_update_start_download());
    ASSERT_EQ(wait_while(4), 5) << pc_update_message();
    EXPECT_STREQ(pc_update_message(), "v9.9.9 is installed");
    EXPECT_EQ(pc_update_progress(), 1000);
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), stand_in_program("new program v9.9.9\n"));
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap"), "new map v9.9.9\n");
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.old"), "old program");
    EXPECT_EQ(pc_update_restart_path(), game + "PellavineIvra");
    // Installed ends the updater's work for the run.
    pc_update_check_now();
    EXPECT_EQ(pc_update_state(), 5);
    pc_update_remove_replaced(game.c_str());
    EXPECT_FALSE(fs::exists(game + "PellavineIvra.old"));
    EXPECT_FALSE(fs::exists(game + "PellavineIvra.relmap.old"));
    EXPECT_FALSE(fs::exists(game + "update_old.txt"));
}

TEST_F(UpdaterServer, ReleasesThatCannotBeTrustedChangeNothing) {
    struct Case {
        const char* release;
        const char* message;
    } cases[] = {
        {"unsigned", "The update is not signed"},
        {"no_sums", "The update is not signed"},
        {"wrong_key", "The update's signature is not valid"},
        {"damaged", "The download is damaged (SHA-256 differs)"},
        {"far_package", "Could not download the update (the address is not the release host's)"},
        {"dash_package", "Could not download the update (the address is not the release host's)"},
    };
    const auto before = snapshot(game);
    for (const Case& c : cases) {
        pc_update_use_folder(game.c_str());
        use(c.release);
        pc_update_check_now();
        ASSERT_EQ(wait_while(1), 3) << c.release << ": " << pc_update_message();
        ASSERT_TRUE(pc_update_start_download());
        EXPECT_EQ(wait_while(4), 6) << c.release;
        EXPECT_STREQ(pc_update_message(), c.message) << c.release;
        EXPECT_EQ(pc_update_restart_path(), nullptr) << c.release;
        EXPECT_EQ(snapshot(game), before) << c.release;
    }
    // The right key of another release is no key for this one.
    use("good");
    snprintf(g_pc_settings.update_key, sizeof g_pc_settings.update_key, "%s",
             pi_test::read_text(s_root + "/wrong_key/key.pub").substr(0, 64).c_str());
    pc_update_use_folder(game.c_str());
    pc_update_check_now();
    ASSERT_EQ(wait_while(1), 3);
    pc_update_start_download();
    EXPECT_EQ(wait_while(4), 6);
    EXPECT_STREQ(pc_update_message(), "The update's signature is not valid");
    EXPECT_EQ(snapshot(game), before);
}

// Info-ZIP's zip -fz marks every size and the directory's offset as
// Zip64 ones.
TEST_F(UpdaterServer, AZip64ReleaseFromInfoZipIsInstalled) {
    use("zip64");
    pc_update_check_now();
    ASSERT_EQ(wait_while(1), 3) << pc_update_message();
    ASSERT_TRUE(pc_update_start_download());
    ASSERT_EQ(wait_while(4), 5) << pc_update_message();
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra"), stand_in_program("new program v9.9.9\n"));
    EXPECT_EQ(pi_test::read_text(game + "PellavineIvra.relmap"), "new map v9.9.9\n");
}

TEST_F(UpdaterServer, ASignedReleaseWithAProgramThatCannotRunIsNotInstalled) {
    use("text_program");
    const auto before = snapshot(game);
    pc_update_check_now();
    ASSERT_EQ(wait_while(1), 3) << pc_update_message();
    ASSERT_TRUE(pc_update_start_download());
    EXPECT_EQ(wait_while(4), 6);
    EXPECT_STREQ(pc_update_message(), "Could not install: the program in the zip is not a Linux x86-64 program");
    EXPECT_EQ(pc_update_restart_path(), nullptr);
    EXPECT_EQ(snapshot(game), before);
    // One that crashes at its start, signed and whole, is started once
    // before the swap and refused.
    pc_update_use_folder(game.c_str());
    use("crashing_program");
    pc_update_check_now();
    ASSERT_EQ(wait_while(1), 3) << pc_update_message();
    ASSERT_TRUE(pc_update_start_download());
    EXPECT_EQ(wait_while(4), 6);
    EXPECT_STREQ(pc_update_message(), "Could not install: the program in the zip does not start (it ended by signal 4)");
    EXPECT_EQ(pc_update_restart_path(), nullptr);
    EXPECT_EQ(snapshot(game), before);
}

// The server sends the headers and a little, then nothing: the download
// ends on its own, with either tool, and says why. (TearDown checks that
// the download folder went.)
TEST_F(UpdaterServer, AServerThatStallsEndsTheDownloadAndSaysSo) {
    const s32 stall = g_pc_update_stall_seconds;
    const char* curl = g_pc_update_curl;
    g_pc_update_stall_seconds = 1;
    struct Case {
        const char* curl;
        const char* message;
    } cases[] = {
        {curl, "Could not download the update (the server stopped sending; curl 28)"},
        {"/nonexistent/curl", "Could not download the update (the network failed or the server stopped sending; wget 4)"},
    };
    const auto before = snapshot(game);
    for (const Case& c : cases) {
        g_pc_update_curl = c.curl;
        pc_update_use_folder(game.c_str());
        use("stall");
        pc_update_check_now();
        ASSERT_EQ(wait_while(1), 3) << pc_update_message();
        ASSERT_TRUE(pc_update_start_download());
        EXPECT_EQ(wait_while(4), 6) << c.curl;
        EXPECT_STREQ(pc_update_message(), c.message);
        EXPECT_EQ(snapshot(game), before);
    }
    g_pc_update_curl = curl;
    g_pc_update_stall_seconds = stall;
}

// The program is killed in the middle of a download: its downloader goes
// with it, and the next start removes the folder it was writing into.
TEST_F(UpdaterServer, TheDownloaderDiesWithTheProgramAndItsFolderGoesAtTheNextStart) {
    use("stall");
    const std::string downloads = s_root + "/tmp";
    // Orphans come to this process, which can then see how they ended.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    const std::string address = s_base + "/stall/PellavineIvra-9.9.9-Linux-x86_64.zip";
    const pid_t program = fork();
    if (program == 0) {
        std::thread([&] {
            PCUpdateFetch how{nullptr, nullptr, 0, false, true};
            u8* out = nullptr;
            size_t length = 0;
            char err[160];
            pc_update_fetch(address.c_str(), 1 << 24, &how, &out, &length, err, sizeof err);
        }).detach();
        // Killed once the downloader writes.
        for (int i = 0; i < 600; i++) {
            for (const auto& e : fs::directory_iterator(downloads))
                if (fs::exists(e.path() / "download")) kill(getpid(), SIGKILL);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        _exit(3);
    }
    ASSERT_GT(program, 0);
    int status = 0;
    ASSERT_EQ(waitpid(program, &status, 0), program);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the download never started";
    // The downloader, reparented here, ends by the kernel's signal (long
    // before its own stall time).
    pid_t tool = 0;
    for (int i = 0; i < 400 && tool <= 0; i++) {
        tool = waitpid(-1, &status, WNOHANG);
        if (tool == s_server) tool = 0;
        if (tool <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_GT(tool, 0) << "the downloader outlived the program";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    // Its folder is there until the next start, which leaves alone a
    // folder that a running download holds, and a link.
    ASSERT_FALSE(fs::is_empty(downloads));
    const std::string held = downloads + "/ostrel-update-held";
    fs::create_directories(held);
    const int lock = open(held.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(flock(lock, LOCK_EX), 0);
    const std::string elsewhere = scratch.file("elsewhere");
    fs::create_directories(elsewhere);
    pi_test::write_text(elsewhere + "/keep", "keep");
    fs::create_directory_symlink(elsewhere, downloads + "/ostrel-update-link");
    g_pc_settings.auto_update = 0;
    pc_update_init();
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(downloads)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"ostrel-update-held", "ostrel-update-link"}));
    EXPECT_EQ(pi_test::read_text(elsewhere + "/keep"), "keep");
    close(lock);
    fs::remove(downloads + "/ostrel-update-link");
    pc_update_sweep_downloads();
    EXPECT_TRUE(fs::is_empty(downloads));
}

// A check still waiting for its server when the program ends (or the
// folder changes) is stopped, its downloader with it, and says nothing.
TEST_F(UpdaterServer, ACheckStoppedAtTheEndSaysNothing) {
    use("good");
    const std::string marker = s_root + "/good/feed.json.stall";
    pi_test::write_text(marker, "");
    const std::string downloads = s_root + "/tmp";
    pc_update_check_now();
    bool writing = false;
    for (int i = 0; i < 600 && !writing; i++) {
        for (const auto& e : fs::directory_iterator(downloads)) writing = writing || fs::exists(e.path() / "download");
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    fs::remove(marker);
    ASSERT_TRUE(writing);
    EXPECT_EQ(pc_update_state(), 1);
    testing::internal::CaptureStderr();
    pc_update_use_folder(game.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(pc_update_state(), 0);
}

// A check that cannot reach its server says so in one line of its own on
// standard error; the downloader's own words never reach it.
TEST_F(UpdaterServer, AFailedCheckIsOneLineOfTheProgramsOwn) {
    use("good");
    // A port nobody listens on.
    snprintf(g_pc_settings.update_feed, sizeof g_pc_settings.update_feed, "http://127.0.0.1:1/feed.json");
    struct Case {
        const char* curl;
        const char* line;
    } cases[] = {
        {g_pc_update_curl, "[UPDATE] Could not look for updates (cannot connect to the server; curl 7)\n"},
        {"/nonexistent/curl", "[UPDATE] Could not look for updates (the network failed or the server stopped sending; wget 4)\n"},
    };
    const char* curl = g_pc_update_curl;
    for (const Case& c : cases) {
        g_pc_update_curl = c.curl;
        pc_update_use_folder(game.c_str());
        testing::internal::CaptureStderr();
        pc_update_check_now();
        const s32 state = wait_while(1);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(state, 6);
        EXPECT_EQ(err, c.line);
    }
    g_pc_update_curl = curl;
}

TEST_F(UpdaterServer, CancellingTheDownloadKeepsTheOfferAndLeavesNothing) {
    use("big");
    const auto before = snapshot(game);
    pc_update_check_now();
    ASSERT_EQ(wait_while(1), 3);
    ASSERT_TRUE(pc_update_start_download());
    for (int i = 0; i < 1200 && pc_update_progress() == 0 && pc_update_state() == 4; i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(pc_update_state(), 4) << pc_update_message();
    EXPECT_GT(pc_update_progress(), 0);
    EXPECT_LT(pc_update_progress(), 1000);
    pc_update_cancel();
    EXPECT_EQ(wait_while(4), 3);
    EXPECT_STREQ(pc_update_message(), "v9.9.9 is available");
    EXPECT_EQ(snapshot(game), before);
}

TEST_F(UpdaterServer, TheCheckAtStartOffersButDownloadsNothingUnasked) {
    use("good");
    g_pc_settings.auto_update = 1;
    const auto before = snapshot(game);
    Matrix_now = nullptr;
    pc_update_init();
    // Nothing is looked for before the start-up has got past the disc.
    EXPECT_EQ(pc_update_state(), 0);
    pc_update_auto_check();
    ASSERT_EQ(wait_while(1), 3) << pc_update_message();
    // No game frame yet: no offer.
    for (int i = 0; i < 5; i++) pc_update_frame();
    EXPECT_EQ(g_pc_paused, 0);
    // After it, the pause menu opens at the offer, once.
    MtxF matrix;
    Matrix_now = &matrix;
    pc_update_frame();
    EXPECT_EQ(g_pc_paused, 1);
    pc_pause_menu_toggle();
    pc_update_frame();
    EXPECT_EQ(g_pc_paused, 0);
    EXPECT_EQ(pc_update_state(), 3);
    EXPECT_EQ(snapshot(game), before);
    // A skipped version is never offered by itself; a check by hand shows it.
    pc_update_use_folder(game.c_str());
    snprintf(g_pc_settings.update_skip, sizeof g_pc_settings.update_skip, "v9.9.9");
    pc_update_init();
    pc_update_auto_check();
    ASSERT_EQ(wait_while(1), 3);
    testing::internal::CaptureStdout();
    pc_update_frame();
    EXPECT_NE(testing::internal::GetCapturedStdout().find("[UPDATE] v9.9.9 skipped (update_skip)"), std::string::npos);
    pc_update_frame();
    EXPECT_EQ(g_pc_paused, 0);
    Matrix_now = nullptr;
    pc_update_check_now();
    EXPECT_EQ(wait_while(1), 3);
    EXPECT_EQ(snapshot(game), before);
    // Without the setting, nothing is looked for at start.
    pc_update_use_folder(game.c_str());
    g_pc_settings.auto_update = 0;
    pc_update_init();
    pc_update_auto_check();
    EXPECT_EQ(pc_update_state(), 0);
}

}  // namespace
