/*
 * Checks the DVD calls of the PC platform layer against disc images built by a script and against
 * loose files on the host. A path becomes an entry number through DVDConvertPathToEntrynum,
 * DVDFastOpen turns that number into a filled DVDFileInfo, and DVDReadPrio reads through the
 * record until DVDClose; DVDOpen goes straight from path to record. The settings, the open disc
 * and the path table are shared by the whole process, so the fixture resets them around the tests.
 * Tests that use an image must build it before calling pc_disc_init, while loose files are looked
 * up relative to the working folder.
 */
#include "pc_disc.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sdk/dvd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The output path becomes the script's first argument. ASSERT_EQ leaves only this helper, so after
// a failed build the calling test still runs on to its next check.
void make_disc(const std::string& out, std::vector<std::string> args) {
    args.insert(args.begin(), out);
    ASSERT_EQ(pi_test::run_tool("make_disc.py", args), 0) << out;
}

void put(const std::string& path, const std::string& text) {
    fs::path p(path);
    // A bare name such as secret.txt has no parent part, so there is no folder to create for it.
    if (p.has_parent_path()) fs::create_directories(p.parent_path());
    pi_test::write_text(path, text);
}

// The result is cut to the number of bytes delivered, so a short read shows up as a shorter
// string. A negative result becomes marker text, which keeps a failed read distinct from an empty
// file.
std::string read_all(DVDFileInfo* fi) {
    std::string s(fi->length, '\0');
    s32 got = DVDReadPrio(fi, s.data(), static_cast<s32>(fi->length), 0, 2);
    if (got < 0) return "<read failed>";
    s.resize(static_cast<size_t>(got));
    return s;
}

// Opens the path, reads the whole file and closes it.
std::string open_and_read(const char* path) {
    DVDFileInfo fi{};
    // Failure comes back as text, so a table of cases can expect a refused path in the same way as
    // file contents.
    if (!DVDOpen(path, &fi)) return "<not opened>";
    std::string s = read_all(&fi);
    // ASSERT_EQ returns without a value and would not compile in a function that returns a string,
    // hence EXPECT_EQ.
    EXPECT_EQ(DVDClose(&fi), TRUE);
    return s;
}

// Every test starts as the program does: no paths registered, no loose-file
// folder chosen, no disc image open, in a scratch folder.
class Dvd : public ::testing::Test {
protected:
    void SetUp() override {
        g_pc_settings.rom_dir[0] = '\0';
        g_pc_settings.korean = 0;
        g_pc_settings.ko_image[0] = '\0';
        pc_disc_shutdown();
        pc_dvd_reset();
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the image is closed while
        // the scratch folder object still exists.
        pc_disc_shutdown();
        pc_dvd_reset();
    }
    pi_test::ScratchDir dir;
};

TEST_F(Dvd, EntryNumbers) {
    make_disc("game.iso", {"--file", "COPYDATE=text:copy", "--file", "data/a.bin=text:abc"});
    ASSERT_EQ(pc_disc_init(), 1);

    // Numbers are given out in order of first request and keyed by the exact text, so a leading
    // slash or another letter case takes a new one: 0, 1, then 2 for /DATA/a.bin. The null and
    // 256-character paths get -1 and use up no number, which is why the 255-character path gets 3.
    // That name is not in the image, so a number does not promise that a file exists.
    s32 a = DVDConvertPathToEntrynum("/data/a.bin");
    s32 b = DVDConvertPathToEntrynum("data/a.bin");
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(DVDConvertPathToEntrynum("/data/a.bin"), a);
    EXPECT_EQ(DVDConvertPathToEntrynum("/DATA/a.bin"), 2);
    EXPECT_EQ(DVDConvertPathToEntrynum(nullptr), -1);
    EXPECT_EQ(DVDConvertPathToEntrynum(std::string(256, 'x').c_str()), -1);
    EXPECT_EQ(DVDConvertPathToEntrynum(std::string(255, 'x').c_str()), 3);

    // Both spellings name the same disc file.
    DVDFileInfo fa{}, fb{};
    ASSERT_EQ(DVDFastOpen(a, &fa), TRUE);
    ASSERT_EQ(DVDFastOpen(b, &fb), TRUE);
    EXPECT_EQ(fa.startAddr, fb.startAddr);
    EXPECT_EQ(fa.length, 3u);
    // The marker in cb.addr tells a disc file from a host file while it is open; closing sets the
    // field back to null.
    EXPECT_EQ(fa.cb.addr, DVD_DISC_FILE_MARKER);
    EXPECT_EQ(read_all(&fa), "abc");
    DVDClose(&fa);
    DVDClose(&fb);
    EXPECT_EQ(fa.cb.addr, nullptr);

    DVDFileInfo fi{};
    // Numbers 0 to 3 are taken by now, so 4 is the first unregistered one. -1 is what a failed
    // path lookup returns, so passing that on must fail as well.
    for (s32 bad : {-1, 4, 1000}) EXPECT_EQ(DVDFastOpen(bad, &fi), FALSE) << bad;
}

TEST_F(Dvd, PathTableHolds512Paths) {
    char path[32];
    for (int i = 0; i < DVD_PATH_TABLE_SIZE; i++) {
        snprintf(path, sizeof path, "/p%03d", i);
        ASSERT_EQ(DVDConvertPathToEntrynum(path), i);
    }
    // The capture spans both refused calls, and the message is searched for rather than compared
    // whole, so further output from the second call does not matter.
    testing::internal::CaptureStderr();
    EXPECT_EQ(DVDConvertPathToEntrynum("/one-too-many"), -1);
    DVDFileInfo fi{};
    EXPECT_EQ(DVDOpen("/another", &fi), FALSE);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[PC/DVD] Entry table full (512 entries)! Cannot register: /one-too-many\n"), std::string::npos)
        << err;
    // Paths registered before keep their numbers.
    EXPECT_EQ(DVDConvertPathToEntrynum("/p000"), 0);
    EXPECT_EQ(DVDConvertPathToEntrynum("/p511"), 511);
}

TEST_F(Dvd, EntryRegisteredBeforeTheDiscOpensUsesTheDisc) {
    make_disc("game.iso", {"--file", "COPYDATE=text:copy", "--file", "x.bin=text:from disc"});
    // The loose copies differ from the disc files in their text, so the bytes read show which
    // source was used.
    put("assets/COPYDATE", "loose");
    put("assets/x.bin", "loose x");
    // The number is taken while no disc is open. It stands for the path alone; the source is
    // chosen when the file is opened.
    s32 e = DVDConvertPathToEntrynum("/x.bin");
    ASSERT_EQ(pc_disc_init(), 1);
    DVDFileInfo fi{};
    ASSERT_EQ(DVDFastOpen(e, &fi), TRUE);
    EXPECT_EQ(read_all(&fi), "from disc");
    DVDClose(&fi);
    // Files the image lacks come from the loose folder.
    put("assets/only_loose.bin", "only loose");
    EXPECT_EQ(open_and_read("/only_loose.bin"), "only loose");
}

// Nearer folders win over those further up, and on one level assets/files wins over assets. A
// folder without COPYDATE is passed over even if it comes earlier, but the last row shows assets
// being used when no folder has the file.
TEST_F(Dvd, LooseFileFolderIsTheFirstHoldingCopydate) {
    struct Case {
        std::vector<std::string> with_copydate;  // relative to the working folder w/x
        std::vector<std::string> without;
        const char* want;
    } cases[] = {
        {{"assets/files", "assets", "../assets"}, {}, "assets/files"},
        {{"assets", "../assets/files"}, {"assets/files"}, "assets"},
        {{"../assets/files", "../assets"}, {"assets"}, "../assets/files"},
        {{"../assets", "../../assets"}, {}, "../assets"},
        {{"../../assets/files", "../../assets"}, {"../assets/files"}, "../../assets/files"},
        {{"../../assets"}, {"assets/files"}, "../../assets"},
        {{}, {"assets", "../assets"}, "assets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.want);
        pc_dvd_reset();
        pi_test::ScratchDir sub;
        // Working two levels down keeps ../../assets inside this case's own scratch folder.
        fs::create_directories("w/x");
        ASSERT_EQ(chdir("w/x"), 0);
        for (const auto& d : c.with_copydate) {
            put(d + "/COPYDATE", "c");
            // The file holds the name of its own folder, so the text read back names the folder
            // that was chosen.
            put(d + "/which.txt", d);
        }
        for (const auto& d : c.without) put(d + "/which.txt", d);
        EXPECT_EQ(open_and_read("/which.txt"), c.want);
        EXPECT_EQ(open_and_read("which.txt"), c.want);
        // Once chosen, the folder is kept.
        std::string late = std::string(c.want) == "assets/files" ? "../../assets/files" : "assets/files";
        // The late folder would win a fresh search in the rows that use assets/files, so still
        // reading the old text proves that the choice was remembered. This is also why
        // pc_dvd_reset must run before the next case.
        put(late + "/COPYDATE", "c");
        put(late + "/which.txt", "late");
        EXPECT_EQ(open_and_read("/which.txt"), c.want);
        // Leaves w/x before sub is destroyed at the end of this pass.
        ASSERT_EQ(chdir(sub.path().c_str()), 0);
    }
}

TEST_F(Dvd, LoosePathsMayNotClimbOutOfTheFolder) {
    // This file exists right beside assets, so a refusal of ../secret.txt cannot be put down to a
    // missing file. The ..file case shows that only a whole .. component is refused, not a name
    // that starts with two dots.
    put("secret.txt", "secret");
    put("assets/COPYDATE", "c");
    put("assets/sub/file.txt", "in sub");
    put("assets/..file", "dots");
    struct Case { const char* path; const char* want; } cases[] = {
        {"/sub/file.txt", "in sub"},
        {"sub/file.txt", "in sub"},
        {"/../secret.txt", "<not opened>"},
        {"../secret.txt", "<not opened>"},
        {"/sub/../../secret.txt", "<not opened>"},
        {"/sub/../file.txt", "<not opened>"},
        {"/sub/..", "<not opened>"},
        {"/..file", "dots"},
        {"/sub", "<not opened>"},  // a folder is not a file
        {"/missing.txt", "<not opened>"},
    };
    for (const auto& c : cases) EXPECT_EQ(open_and_read(c.path), c.want) << c.path;
}

TEST_F(Dvd, FailedOpenLeavesTheRecordAlone) {
    DVDFileInfo fi;
    // A non-zero pattern also exposes a failed open that merely clears the record.
    memset(&fi, 0xAB, sizeof fi);
    DVDFileInfo before = fi;
    EXPECT_EQ(DVDOpen("/nowhere.bin", &fi), FALSE);
    EXPECT_EQ(memcmp(&fi, &before, sizeof fi), 0);
}

TEST_F(Dvd, Reads) {
    // Alignment 1 packs the files back to back, so a read of 4 bytes at offset 8 of one.bin gives
    // its last two bytes and then AB from two.bin.
    make_disc("game.iso", {"--file", "COPYDATE=text:c", "--file", "one.bin=text:0123456789", "--file",
                           "two.bin=text:ABCDEFGHIJ", "--align", "1"});
    put("assets/COPYDATE", "c");
    put("assets/loose.bin", "loose bytes");
    ASSERT_EQ(pc_disc_init(), 1);

    DVDFileInfo disc{}, host{};
    ASSERT_EQ(DVDOpen("/one.bin", &disc), TRUE);
    ASSERT_EQ(DVDOpen("/loose.bin", &host), TRUE);
    EXPECT_EQ(host.startAddr, 0u);
    EXPECT_EQ(host.length, 11u);
    const u32 image_size = static_cast<u32>(fs::file_size("game.iso"));

    // The two sources treat the end differently. A disc read is bounded by the image and fails
    // with -1 beyond it, while a host read returns what is left: 11 bytes from offset 6 leave 5,
    // and offset 50 leaves 0.
    struct Case {
        const char* name;
        DVDFileInfo* fi;
        s32 offset, length, want_result;
        const char* want_bytes;
    } cases[] = {
        {"disc, whole", &disc, 0, 10, 10, "0123456789"},
        {"disc, middle", &disc, 3, 4, 4, "3456"},
        {"disc, past the file's end is not clamped", &disc, 8, 4, 4, "89AB"},
        {"disc, past the image's end", &disc, static_cast<s32>(image_size), 4, -1, ""},
        {"disc, negative offset", &disc, -1, 4, -1, ""},
        {"host, whole", &host, 0, 11, 11, "loose bytes"},
        {"host, short at the end", &host, 6, 10, 5, "bytes"},
        {"host, past the end", &host, 50, 4, 0, ""},
        {"host, zero length", &host, 0, 0, 0, ""},
        {"host, negative length", &host, 0, -5, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string buf(16, '\0');
        s32 got = DVDReadPrio(c.fi, buf.data(), c.length, c.offset, 2);
        EXPECT_EQ(got, c.want_result);
        if (got > 0) { EXPECT_EQ(buf.substr(0, static_cast<size_t>(got)), c.want_bytes); }
    }
    EXPECT_EQ(DVDClose(&disc), TRUE);
    EXPECT_EQ(DVDClose(&host), TRUE);
    char b[4];
    EXPECT_EQ(DVDReadPrio(&host, b, 4, 0, 2), -1);  // closed
    EXPECT_EQ(DVDClose(&host), TRUE);               // closing twice is harmless
}

struct CallbackLog {
    int calls = 0;
    s32 result = 0;
    DVDFileInfo* fi = nullptr;
};
// The callback receives only the result and the file record, so what it saw has to be kept in a
// global that is cleared before each use.
CallbackLog g_cb;

void record_callback(s32 result, DVDFileInfo* fi) {
    g_cb.calls++;
    g_cb.result = result;
    g_cb.fi = fi;
}

TEST_F(Dvd, AsyncReadsFinishAndCallBackBeforeReturning) {
    put("assets/COPYDATE", "c");
    put("assets/a.bin", "async!");
    DVDFileInfo fi{};
    ASSERT_EQ(DVDOpen("/a.bin", &fi), TRUE);

    // The file has 6 bytes, so 10 requested from offset 2 deliver 4, and offset 100 still calls
    // back, with 0. The last row has no callback to report a count, so its buffer is checked
    // instead.
    struct Case { s32 offset, length; bool with_callback; s32 want; } cases[] = {
        {0, 6, true, 6},
        {2, 10, true, 4},
        {100, 4, true, 0},
        {0, 6, false, 0},
    };
    for (const auto& c : cases) {
        g_cb = {};
        char buf[16] = {};
        EXPECT_EQ(DVDReadAsyncPrio(&fi, buf, c.length, c.offset, c.with_callback ? record_callback : nullptr, 2), TRUE);
        if (c.with_callback) {
            EXPECT_EQ(g_cb.calls, 1);
            EXPECT_EQ(g_cb.result, c.want);
            EXPECT_EQ(g_cb.fi, &fi);
        } else {
            EXPECT_EQ(g_cb.calls, 0);
            EXPECT_STREQ(buf, "async!");
        }
    }
    DVDClose(&fi);
    g_cb = {};
    // On a closed file the call itself still returns TRUE; the failure reaches the caller only as
    // -1 in the callback.
    EXPECT_EQ(DVDReadAsyncPrio(&fi, nullptr, 4, 0, record_callback, 2), TRUE);
    EXPECT_EQ(g_cb.result, -1);

    // Streaming does nothing and calls nothing.
    g_cb = {};
    EXPECT_EQ(DVDPrepareStreamAsync(&fi, 0x8000, 0, record_callback), TRUE);
    EXPECT_EQ(g_cb.calls, 0);
}

TEST_F(Dvd, DriveStatusAndDiscId) {
    DVDInit();
    EXPECT_EQ(DVDGetDriveStatus(), 0);
    EXPECT_EQ(DVDGetCommandBlockStatus(nullptr), 0);
    EXPECT_EQ(DVDCheckDisk(), 0);
    EXPECT_EQ(DVDCancelStream(nullptr), 0);
    const DVDDiskID* id = DVDGetCurrentDiskID();
    ASSERT_EQ(sizeof *id, 32u);
    // The name and company fields are compared by explicit length, so no terminating zero is
    // needed in the record.
    EXPECT_EQ(std::string(id->gameName, 4), "VPKE");
    EXPECT_EQ(std::string(id->company, 2), "77");
    EXPECT_EQ(id->diskNumber, 0);
    EXPECT_EQ(id->gameVersion, 0);
    testing::internal::CaptureStderr();
    // The call must return here, or the captured text could not be compared.
    OSDVDFatalError();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[PC/DVD] Fatal DVD error\n");
}

}  // namespace
