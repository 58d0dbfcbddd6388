/*
 * Checks file access on this platform: the short name shown for the ROM folder, opening files by
 * UTF-8 names, and choosing a file through an external dialog program. The dialog tests put shell
 * scripts named zenity or kdialog in a scratch folder, point PATH at it and let the picker run
 * them. A script made by fake_tool leaves its arguments in a file, so a test sees what was asked,
 * or by the file's absence that it did not run. The picking itself happens in a forked child,
 * whose result comes back as one string.
 */
#include "pc_file_picker.h"

#include "pc_settings.h"
#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using pi_test::read_text;
using pi_test::ScratchDir;
using pi_test::write_text;

namespace {

struct DescribeCase {
    std::string rom_dir;
    // Buffer size given to the function, with the terminating zero counted in.
    u32 size;
    std::string expected;
};

TEST(RomDirDescribe, ShortNamesForTheMenu) {
    const std::string hangul7 = "가나다라마바사";
    const std::string hangul8 = hangul7 + "아";
    // A name may take 14 columns, a Hangul syllable counting as 2, before it is cut and gets two
    // dots. For "a" and seven syllables that is 1 + 14 = 15, so six syllables stay: 18 bytes of
    // UTF-8, hence the substr. The buffer limits it too: 9 bytes hold two syllables (6), the dots
    // (2) and the zero (1), while 2 bytes cannot hold even the dots and give an empty string.
    const DescribeCase cases[] = {
        {"", 64, "rom (default)"},
        {"/home/user/games/", 64, "games"},
        {"/home/user/games", 64, "games"},
        {"games//\\", 64, "games"},
        {"C:\\Games\\Vantor", 64, "Vantor"},
        {"D:", 64, ""},
        {"/", 64, ""},
        {"rom", 64, "rom"},
        {"/x/abcdefghijklmn", 64, "abcdefghijklmn"},        // 14 letters fit
        {"/x/abcdefghijklmno", 64, "abcdefghijklmn.."},     // 15 do not
        {"/x/" + hangul7, 64, hangul7},                     // 7 syllables, width 14
        {"/x/" + hangul8 + "/", 64, hangul7 + ".."},        // 8 syllables
        {"/x/a" + hangul7, 64, "a" + hangul7.substr(0, 18) + ".."},
        {"/x/\xF0\x9F\x8E\xAE" "game", 64, "\xF0\x9F\x8E\xAE" "game"},  // a 4-byte character is 2 wide
        {"/x/abcdefghij", 8, "abcde.."},                  // the buffer runs out first
        {"/x/abcdefghij", 3, ".."},
        {"/x/abcdefghij", 2, ""},
        {"/x/" + hangul7, 9, "가나.."},
        {"/x/ab\xEA\xB0", 64, "ab.."},  // a character cut off by the end of the text
    };
    // The settings are global to the process, so later tests would see the last case's folder if
    // this copy were not put back at the end.
    PCSettings saved = g_pc_settings;
    for (const DescribeCase& c : cases) {
        SCOPED_TRACE(c.rom_dir);
        snprintf(g_pc_settings.rom_dir, sizeof g_pc_settings.rom_dir, "%s", c.rom_dir.c_str());
        // Eight spare bytes of # follow the size the function is told of; one that changes is a
        // write past the end.
        std::vector<char> buf(c.size + 8, '#');
        pc_rom_dir_describe(buf.data(), c.size);
        EXPECT_EQ(std::string(buf.data()), c.expected);
        for (u32 i = c.size; i < buf.size(); i++) EXPECT_EQ(buf[i], '#') << "byte " << i << " past the buffer";
    }
    g_pc_settings = saved;
}

TEST(RomDir, NoFolderPickerOnThisPlatform) {
    EXPECT_EQ(pc_rom_dir_can_pick(), 0);
    EXPECT_EQ(pc_rom_dir_pick(), 0);
    EXPECT_EQ(pc_rom_dir_changed(), 0);
}

TEST(FopenUtf8, OpensHangulPaths) {
    ScratchDir dir;
    write_text("디스크.iso", "disc");
    FILE* f = pc_fopen_utf8("디스크.iso", "rb");
    ASSERT_NE(f, nullptr);
    char buf[4];
    EXPECT_EQ(fread(buf, 1, 4, f), 4u);
    fclose(f);
    EXPECT_EQ(pc_fopen_utf8("없음.iso", "rb"), nullptr);
    EXPECT_EQ(pc_fopen_utf8(nullptr, "rb"), nullptr);
}

// The picker choice is made once per process, so each case runs in a child
// with its own environment; the child reports back through a pipe.
std::string in_child(const std::vector<std::pair<const char*, std::string>>& set,
                     const std::vector<const char*>& unset, const std::function<std::string()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return "pipe failed";
    // The child inherits a copy of text still in the stdio buffers, which would come out twice if
    // both processes flushed it.
    fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        for (const char* name : unset) unsetenv(name);
        for (const auto& [name, value] : set) setenv(name, value.c_str(), 1);
        std::string out = body();
        ssize_t n = write(fds[1], out.data(), out.size());
        (void)n;
        close(fds[1]);
        // Ends the child here without exit handlers; returning would let a second copy of the test
        // program run on.
        _exit(0);
    }
    // The read below sees the end of the pipe only when no process holds the write end, so the
    // parent has to drop its own.
    close(fds[1]);
    std::string out;
    char buf[512];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The mark makes the caller's comparison fail after a crash. A failed EXPECT inside body would
    // be recorded in the child alone, so body has to report through its string.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out += " [child failed]";
    return out;
}

class PickerTest : public testing::Test {
protected:
    void SetUp() override {
        mkdir("bin", 0755);
        mkdir("packs", 0755);
        write_text("packs/hd pack.zip", "PK");
    }
    // A stand-in dialog that records its arguments and prints the given lines.
    void fake_tool(const std::string& name, const std::string& output) {
        // Prints one argument a line, so an argument with spaces stays whole; > starts the file
        // anew on each run.
        std::string script = "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir_.path() + "/" + name + ".args'\n";
        if (!output.empty()) script += "printf '%s' '" + output + "'\n";
        write_text("bin/" + name, script);
        chmod(("bin/" + name).c_str(), 0755);
    }
    std::string bin() const { return dir_.path() + "/bin"; }
    std::string pack() const { return dir_.path() + "/packs/hd pack.zip"; }

    // Picks a file; reports availability, the name, and the file's first bytes.
    static std::string pick(s32 kind) {
        // A value the picker has to overwrite: after a cancel the tests expect an empty name, not
        // junk.
        char name[256];
        strcpy(name, "junk");
        FILE* f = kind < 0 ? pc_pick_patch_file(name, sizeof name) : pc_pick_file(kind, name, sizeof name);
        std::string out = "avail=" + std::to_string(pc_pick_file_available()) + " name=" + name;
        if (f) {
            char buf[8] = {};
            size_t n = fread(buf, 1, sizeof buf, f);
            fclose(f);
            out += " data=" + std::string(buf, n);
        } else {
            out += " null";
        }
        return out;
    }
    ScratchDir dir_;
};

TEST_F(PickerTest, NoDisplayMeansNoPicker) {
    fake_tool("zenity", pack());
    // PATH holds the scratch folder alone, which hides a zenity installed on the machine.
    std::string out = in_child({{"PATH", bin()}}, {"DISPLAY", "WAYLAND_DISPLAY"}, [] { return pick(1); });
    EXPECT_EQ(out, "avail=0 name= null");
    EXPECT_FALSE(std::ifstream(dir_.file("zenity.args")).good()) << "nothing was run";
    // An empty variable is no display either.
    out = in_child({{"PATH", bin()}, {"DISPLAY", ""}}, {"WAYLAND_DISPLAY"}, [] { return pick(1); });
    EXPECT_EQ(out, "avail=0 name= null");
}

TEST_F(PickerTest, NoProgramMeansNoPicker) {
    std::string out = in_child({{"PATH", bin()}, {"DISPLAY", ":0"}}, {"WAYLAND_DISPLAY"}, [] { return pick(0); });
    EXPECT_EQ(out, "avail=0 name= null");
}

TEST_F(PickerTest, ZenityIsPreferredAndGetsTheTitleAndFilter) {
    fake_tool("zenity", pack() + "\n");
    fake_tool("kdialog", pack() + "\n");
    std::string out = in_child({{"PATH", bin()}, {"DISPLAY", ":0"}}, {"WAYLAND_DISPLAY"}, [] { return pick(1); });
    EXPECT_EQ(out, "avail=1 name=hd pack.zip data=PK");
    EXPECT_EQ(read_text("zenity.args"), "--file-selection\n--title=HD texture pack (.zip)\n--file-filter=*.zip\n");
    EXPECT_FALSE(std::ifstream(dir_.file("kdialog.args")).good());

    out = in_child({{"PATH", bin()}, {"DISPLAY", ":0"}}, {"WAYLAND_DISPLAY"}, [] { return pick(-1); });
    EXPECT_EQ(out, "avail=1 name=hd pack.zip data=PK");
    EXPECT_EQ(read_text("zenity.args"),
              "--file-selection\n--title=Korean patch (.zip / .xdelta)\n--file-filter=*.zip *.xdelta\n");
}

TEST_F(PickerTest, KdialogUnderWaylandAndTheChoiceIsKept) {
    fake_tool("kdialog", pack() + "\r\n");
    std::string out = in_child({{"PATH", bin()}, {"WAYLAND_DISPLAY", "wayland-0"}}, {"DISPLAY"}, [this] {
        std::string first = pick(0);
        // zenity appears during the run; the choice made is not looked up again.
        fake_tool("zenity", pack());
        return first + " | " + pick(0);
    });
    EXPECT_EQ(out, "avail=1 name=hd pack.zip data=PK | avail=1 name=hd pack.zip data=PK");
    EXPECT_EQ(read_text("kdialog.args"), "--getopenfilename\n.\n*.zip *.xdelta\n");
    // zenity is preferred over kdialog, so a second lookup would have run it and left this file.
    EXPECT_FALSE(std::ifstream(dir_.file("zenity.args")).good());
}

// avail stays 1 in these cases: a cancel or a file that cannot be opened is not a missing picker.
// The name is filled in from the path even where the open fails.
TEST_F(PickerTest, CancelAndUnreadableChoices) {
    const struct {
        const char* what;
        std::string output;
        std::string expected;
    } cases[] = {
        {"cancelled: no output", "", "avail=1 name= null"},
        {"cancelled: empty line", "\n", "avail=1 name= null"},
        {"a file that is not there", dir_.path() + "/packs/gone.zip\n", "avail=1 name=gone.zip null"},
        {"only the first line counts", pack() + "\n/tmp/other.zip\n", "avail=1 name=hd pack.zip data=PK"},
        {"backslash folders", "C:\\packs\\win.zip\n", "avail=1 name=win.zip null"},
    };
    for (const auto& c : cases) {
        fake_tool("zenity", c.output);
        std::string out = in_child({{"PATH", bin()}, {"DISPLAY", ":0"}}, {}, [] { return pick(1); });
        EXPECT_EQ(out, c.expected) << c.what;
    }
}

TEST_F(PickerTest, QuotesInTheChosenPathReachOnlyTheFileOpen) {
    // The path is data: a name with shell characters is opened as it stands.
    std::string odd = dir_.path() + "/packs/it's $(touch pwned); x.zip";
    write_text(odd, "PK");
    // The name contains a single quote, which would end the quoted string fake_tool builds, so
    // this script reads the path from a file. IFS= and -r keep blanks and backslashes as they are.
    write_text("bin/zenity", "#!/bin/sh\nIFS= read -r line < '" + dir_.path() + "/choice'\nprintf '%s\\n' \"$line\"\n");
    chmod("bin/zenity", 0755);
    write_text("choice", odd + "\n");
    std::string out = in_child({{"PATH", bin()}, {"DISPLAY", ":0"}}, {}, [] { return pick(1); });
    EXPECT_EQ(out, "avail=1 name=it's $(touch pwned); x.zip data=PK");
    EXPECT_FALSE(std::ifstream(dir_.file("pwned")).good());
}

}  // namespace
