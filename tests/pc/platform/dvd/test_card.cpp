#include "sdk/card.h"

#include "pi_test.h"
#include "../../../static/Kervane/heap_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <dirent.h>
#include <unistd.h>
#include <vector>

using pi_test::read_file;
using pi_test::ScratchDir;
using pi_test::write_file;

namespace {

const char* const kName33 = "abcdefghijklmnopqrstuvwxyz0123456";  // 33 characters
const char* const kName32 = "abcdefghijklmnopqrstuvwxyz012345";   // 32 characters

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

s64 size_of(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

// A host file of the given size without writing its bytes.
void make_sized(const std::string& path, s64 size) {
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    ASSERT_EQ(ftruncate(fileno(f), size), 0);
    fclose(f);
}

s32 file_number(s32 chan, const char* name) {
    for (s32 i = 0; i < CARD_MAX_FILE; i++) {
        CARDStatus st;
        if (CARDGetStatus(chan, i, &st) == CARD_RESULT_READY && strncmp(st.fileName, name, 32) == 0) return i;
    }
    return -1;
}

class CardTest : public testing::Test {
protected:
    void SetUp() override {
        pc_card_set_slot_b(nullptr);
        CARDInit();
        // Mounted by the asynchronous call, which also makes ready each slot's
        // last result: a fault an earlier test forced stays that result else.
        ASSERT_EQ(CARDMountAsync(CARD_SLOT_A, nullptr, nullptr, nullptr), CARD_RESULT_READY);
        ASSERT_EQ(CARDMountAsync(CARD_SLOT_B, nullptr, nullptr, nullptr), CARD_RESULT_READY);
    }
    void TearDown() override {
        for (CARDFileInfo* r : {&r1_, &r2_, &r3_}) CARDClose(r);
        pc_card_set_slot_b(nullptr);
        // A test that stopped early must not leave later ones committing in
        // the background.
        pc_card_set_background_commit(0);
    }
    ScratchDir dir_;
    CARDFileInfo r1_{}, r2_{}, r3_{};
};

TEST_F(CardTest, InitCreatesTheSlotFolders) {
    EXPECT_TRUE(exists("save/card_a"));
    EXPECT_TRUE(exists("save/card_b"));
    EXPECT_STREQ(pc_card_dir(0), "save/card_a");
    EXPECT_STREQ(pc_card_dir(1), "save/card_b");
    EXPECT_STREQ(pc_card_dir(2), "");
    EXPECT_STREQ(pc_card_dir(-1), "");
}

TEST_F(CardTest, ResultCodes) {
    ASSERT_EQ(CARDCreate(0, "exists", 8192, &r1_), CARD_RESULT_READY);
    CARDClose(&r1_);
    CARDStatus st{};
    s32 a = 0, b = 0;
    const struct {
        const char* what;
        std::function<s32()> call;
        s32 expected;
    } cases[] = {
        {"mount slot 2", [] { return CARDMount(2, nullptr, nullptr); }, CARD_RESULT_NOCARD},
        {"mount slot -1", [] { return CARDMount(-1, nullptr, nullptr); }, CARD_RESULT_NOCARD},
        {"unmount", [] { return CARDUnmount(1); }, CARD_RESULT_READY},
        {"unmount slot 2", [] { return CARDUnmount(2); }, CARD_RESULT_NOCARD},
        {"check slot 2", [] { return CARDCheck(2); }, CARD_RESULT_NOCARD},
        {"result code", [] { return CARDGetResultCode(0); }, CARD_RESULT_READY},
        {"format slot 5", [] { return CARDFormat(5); }, CARD_RESULT_NOCARD},
        {"probe slot 2", [&] { return CARDProbeEx(2, &a, &b); }, CARD_RESULT_NOCARD},
        {"probe without outputs", [] { return CARDProbeEx(0, nullptr, nullptr); }, CARD_RESULT_READY},
        {"open slot 2", [&] { return CARDOpen(2, "exists", &r2_); }, CARD_RESULT_NOCARD},
        {"open absent", [&] { return CARDOpen(0, "absent", &r2_); }, CARD_RESULT_NOFILE},
        {"open case differs", [&] { return CARDOpen(0, "EXISTS", &r2_); }, CARD_RESULT_NOFILE},
        {"open 33 characters", [&] { return CARDOpen(0, kName33, &r2_); }, CARD_RESULT_NOFILE},
        {"open empty name", [&] { return CARDOpen(0, "", &r2_); }, CARD_RESULT_NOFILE},
        {"open ../", [&] { return CARDOpen(0, "../card_b/x", &r2_); }, CARD_RESULT_NOFILE},
        {"fast open 127", [&] { return CARDFastOpen(0, 127, &r2_); }, CARD_RESULT_FATAL_ERROR},
        {"fast open -1", [&] { return CARDFastOpen(0, -1, &r2_); }, CARD_RESULT_FATAL_ERROR},
        {"fast open unused", [&] { return CARDFastOpen(0, 126, &r2_); }, CARD_RESULT_NOFILE},
        {"fast open slot 3", [&] { return CARDFastOpen(3, 0, &r2_); }, CARD_RESULT_NOCARD},
        {"create slot 2", [&] { return CARDCreate(2, "x", 8192, &r2_); }, CARD_RESULT_NOCARD},
        {"create 33 characters", [&] { return CARDCreate(0, kName33, 8192, &r2_); }, CARD_RESULT_NAMETOOLONG},
        {"create empty", [&] { return CARDCreate(0, "", 8192, &r2_); }, CARD_RESULT_NAMETOOLONG},
        {"create with /", [&] { return CARDCreate(0, "a/b", 8192, &r2_); }, CARD_RESULT_NAMETOOLONG},
        {"create with \\", [&] { return CARDCreate(0, "a\\b", 8192, &r2_); }, CARD_RESULT_NAMETOOLONG},
        {"create with :", [&] { return CARDCreate(0, "a:b", 8192, &r2_); }, CARD_RESULT_NAMETOOLONG},
        {"create with ..", [&] { return CARDCreate(0, "a..b", 8192, &r2_); }, CARD_RESULT_NAMETOOLONG},
        {"create 8191 bytes", [&] { return CARDCreate(0, "x", 8191, &r2_); }, CARD_RESULT_FATAL_ERROR},
        {"create 0 bytes", [&] { return CARDCreate(0, "x", 0, &r2_); }, CARD_RESULT_FATAL_ERROR},
        {"create 12288 bytes", [&] { return CARDCreate(0, "x", 12288, &r2_); }, CARD_RESULT_FATAL_ERROR},
        {"create existing", [&] { return CARDCreate(0, "exists", 8192, &r2_); }, CARD_RESULT_EXIST},
        {"read unopened", [&] { return CARDRead(&r3_, &a, 4, 0); }, CARD_RESULT_NOFILE},
        {"write unopened", [&] { return CARDWrite(&r3_, &a, 4, 0); }, CARD_RESULT_NOFILE},
        {"read null record", [&] { return CARDRead(nullptr, &a, 4, 0); }, CARD_RESULT_NOFILE},
        {"close unopened", [&] { return CARDClose(&r3_); }, CARD_RESULT_READY},
        {"delete slot 2", [] { return CARDDelete(2, "exists"); }, CARD_RESULT_NOCARD},
        {"delete absent", [] { return CARDDelete(0, "absent"); }, CARD_RESULT_NOFILE},
        {"delete 33 characters", [] { return CARDDelete(0, kName33); }, CARD_RESULT_NOFILE},
        {"rename slot 2", [] { return CARDRename(2, "exists", "y"); }, CARD_RESULT_NOCARD},
        {"rename bad old", [] { return CARDRename(0, kName33, "y"); }, CARD_RESULT_NOFILE},
        {"rename bad new", [] { return CARDRename(0, "exists", kName33); }, CARD_RESULT_NAMETOOLONG},
        {"rename absent", [] { return CARDRename(0, "absent", "y"); }, CARD_RESULT_NOFILE},
        {"rename onto itself", [] { return CARDRename(0, "exists", "exists"); }, CARD_RESULT_EXIST},
        {"free blocks slot 2", [&] { return CARDFreeBlocks(2, &a, &b); }, CARD_RESULT_NOCARD},
        {"status slot 2", [&] { return CARDGetStatus(2, 0, &st); }, CARD_RESULT_NOCARD},
        {"status 127", [&] { return CARDGetStatus(0, 127, &st); }, CARD_RESULT_FATAL_ERROR},
        {"status unused", [&] { return CARDGetStatus(0, 100, &st); }, CARD_RESULT_NOFILE},
        {"set status unused", [&] { return CARDSetStatus(0, 100, &st); }, CARD_RESULT_NOFILE},
        {"set status -1", [&] { return CARDSetStatus(0, -1, &st); }, CARD_RESULT_FATAL_ERROR},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
    EXPECT_FALSE(exists("save/card_a/x"));
    EXPECT_FALSE(exists("save/x"));
}

// A slot folder that is a file (or cannot be used) is a broken card for
// every call that needs the card, never a healthy empty one; a missing folder
// is made again.
TEST_F(CardTest, ASlotFolderThatIsAFileIsABrokenCard) {
    ASSERT_EQ(rmdir("save/card_a"), 0);
    pi_test::write_text("save/card_a", "not a folder");
    s32 a = 0, b = 0;
    CARDStatus st{};
    const struct {
        const char* what;
        std::function<s32()> call;
    } calls[] = {
        {"mount", [] { return CARDMount(0, nullptr, nullptr); }},
        {"check", [] { return CARDCheck(0); }},
        {"result code", [] { return CARDGetResultCode(0); }},
        {"probe", [&] { return CARDProbeEx(0, &a, &b); }},
        {"free blocks", [&] { return CARDFreeBlocks(0, &a, &b); }},
        {"create", [&] { return CARDCreate(0, "x", 8192, &r1_); }},
        {"open", [&] { return CARDOpen(0, "x", &r1_); }},
        {"delete", [] { return CARDDelete(0, "x"); }},
        {"status", [&] { return CARDGetStatus(0, 0, &st); }},
    };
    for (const auto& c : calls) EXPECT_EQ(c.call(), CARD_RESULT_BROKEN) << c.what;
    EXPECT_EQ(CARDMount(1, nullptr, nullptr), CARD_RESULT_READY) << "the other slot is unaffected";
    ASSERT_EQ(remove("save/card_a"), 0);
    EXPECT_EQ(CARDMount(0, nullptr, nullptr), CARD_RESULT_READY) << "a missing folder is made again";
    EXPECT_TRUE(exists("save/card_a"));
    if (geteuid() != 0) {  // the superuser may use any folder
        ASSERT_EQ(chmod("save/card_b", 0), 0);
        EXPECT_EQ(CARDMount(1, nullptr, nullptr), CARD_RESULT_BROKEN);
        chmod("save/card_b", 0755);
    } else if (chown("save/card_b", 65534, 65534) == 0) {  // not where that owner cannot be given
        // Another owner's folder that the user may still read is a card.
        ASSERT_EQ(chmod("save/card_b", 0700), 0);
        EXPECT_EQ(CARDMount(1, nullptr, nullptr), CARD_RESULT_READY);
        ASSERT_EQ(chown("save/card_b", 0, 0), 0);
        chmod("save/card_b", 0755);
    }
}

// Something under a file's name that is not a regular file is a damaged
// file: opening it says so instead of "no file", so nothing is started in
// its place, and a create under the name is refused without touching it.
TEST_F(CardTest, ANameThatIsNoRegularFileIsADamagedFile) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"a folder", [](const std::string& p) { ASSERT_EQ(mkdir(p.c_str(), 0755), 0); }},
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0644), 0); }},
        {"a link that leads nowhere", [](const std::string& p) { ASSERT_EQ(symlink("gone", p.c_str()), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make("save/card_a/town");
        EXPECT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_BROKEN);
        EXPECT_EQ(CARDOpen(0, "other", &r1_), CARD_RESULT_NOFILE) << "a missing name is still no file";
        EXPECT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_EXIST);
        struct stat st;
        EXPECT_EQ(lstat("save/card_a/town", &st), 0) << "left where it was";
        ASSERT_EQ(remove("save/card_a/town"), 0);
    }
}

// A card folder that can be read but not written still opens and reads its
// files; only its writes fail. (The superuser may write any folder.)
TEST_F(CardTest, AFolderThatCannotBeWrittenStillReads) {
    ASSERT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_READY);
    const u8 text[4] = {'P', 'I', 'N', 'E'};
    ASSERT_EQ(CARDWrite(&r1_, text, 4, 0), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    ASSERT_EQ(chmod("save/card_a/town", 0444), 0);
    ASSERT_EQ(chmod("save/card_a", 0555), 0);
    EXPECT_EQ(CARDMount(0, nullptr, nullptr), CARD_RESULT_READY);
    EXPECT_EQ(CARDCheck(0), CARD_RESULT_READY);
    ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
    u8 back[4] = {};
    EXPECT_EQ(CARDRead(&r1_, back, 4, 0), CARD_RESULT_READY);
    EXPECT_EQ(std::memcmp(back, text, 4), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(CARDWrite(&r1_, text, 4, 0), CARD_RESULT_IOERROR);
        EXPECT_EQ(CARDCreate(0, "more", 8192, &r2_), CARD_RESULT_IOERROR);
    }
    CARDClose(&r1_);
    chmod("save/card_a", 0755);
    chmod("save/card_a/town", 0644);
}

// The writes a card takes: a write to an open file, a new file alone or in
// a batch (as the game's saves make them), a delete and a rename.
enum class CardWrite { kWrite, kCreate, kCreateInBatch, kDelete, kRename };

// Makes the slot's folder read-only and tries those writes there in turn: 0
// when all were refused and standard error said so in one line naming the
// folder and the card, in a child of its own (the mount is seen by it alone).
int try_writes_to_a_read_only_folder(s32 chan, std::initializer_list<CardWrite> writes) {
    const std::string folder = chan == 0 ? "save/card_a" : "save/card_b";
    const char* dir = folder.c_str();
    bool ro = false;
    if (geteuid() == 0) {  // a read-only mount binds the superuser too
        ro = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
             mount(dir, dir, nullptr, MS_BIND, nullptr) == 0 &&
             mount(nullptr, dir, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    } else {
        ro = chmod(dir, 0555) == 0;
    }
    if (!ro) return 2;
    // Standard error into a file for the count (the death test reads the
    // real one).
    fflush(stderr);
    const int real_err = dup(2);
    const int log = open("err.log", O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (real_err < 0 || log < 0 || dup2(log, 2) < 0) return 3;
    const u8 text[4] = {'O', 'A', 'K', 0};
    CARDFileInfo f{};
    bool refused = true;
    for (CardWrite w : writes) {
        switch (w) {
        case CardWrite::kWrite:
            refused = refused && CARDOpen(chan, "town", &f) == CARD_RESULT_READY &&
                      CARDWrite(&f, text, 4, 0) == CARD_RESULT_IOERROR;
            CARDClose(&f);
            break;
        case CardWrite::kCreate:
            refused = refused && CARDCreate(chan, "more", 8192, &f) == CARD_RESULT_IOERROR;
            break;
        case CardWrite::kCreateInBatch:
            pc_card_batch_begin();
            refused = refused && CARDCreate(chan, "more", 8192, &f) == CARD_RESULT_IOERROR;
            pc_card_batch_end();
            break;
        case CardWrite::kDelete:
            refused = refused && CARDDelete(chan, "town") == CARD_RESULT_IOERROR;
            break;
        case CardWrite::kRename:
            refused = refused && CARDRename(chan, "town", "moved") == CARD_RESULT_IOERROR;
            break;
        }
    }
    fflush(stderr);
    dup2(real_err, 2);
    const std::string err = pi_test::read_text("err.log");
    fputs(err.c_str(), stderr);
    const std::string head =
        "[PC] The card folder " + folder + " (card " + std::string(1, static_cast<char>('A' + chan)) + ") cannot be written (";
    const bool once = err.find(head) == 0 && err.find("): the game cannot save to it\n") != std::string::npos &&
                      std::count(err.begin(), err.end(), '\n') == 1;
    return refused && once ? 0 : 1;
}

TEST_F(CardTest, AFolderThatCannotBeWrittenSaysSoOnce) {
    ASSERT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    EXPECT_EXIT(_exit(try_writes_to_a_read_only_folder(
                    0, {CardWrite::kWrite, CardWrite::kCreate, CardWrite::kDelete, CardWrite::kRename})),
                testing::ExitedWithCode(0), "cannot be written");
    chmod("save/card_a", 0755);
}

// Each kind of write, the first and only one to a folder that cannot be
// written, is the one that says so, on either card.
TEST_F(CardTest, EachWriteToAFolderThatCannotBeWrittenSaysSo) {
    for (s32 chan : {0, 1}) {
        ASSERT_EQ(CARDCreate(chan, "town", 8192, &r1_), CARD_RESULT_READY);
        ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    }
    struct Case {
        s32 chan;
        CardWrite write;
        const char* what;
    };
    const Case cases[] = {
        {0, CardWrite::kWrite, "write"},   {0, CardWrite::kCreate, "create"}, {0, CardWrite::kCreateInBatch, "batch"},
        {0, CardWrite::kDelete, "delete"}, {0, CardWrite::kRename, "rename"}, {1, CardWrite::kWrite, "card B write"},
        {1, CardWrite::kCreateInBatch, "card B batch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(_exit(try_writes_to_a_read_only_folder(c.chan, {c.write})), testing::ExitedWithCode(0),
                    "cannot be written");
    }
    chmod("save/card_a", 0755);
    chmod("save/card_b", 0755);
}

TEST_F(CardTest, NamesUpToThirtyTwoCharactersWork) {
    ASSERT_EQ(CARDCreate(0, kName32, 8192, &r1_), CARD_RESULT_READY);
    EXPECT_TRUE(exists(std::string("save/card_a/") + kName32));
    CARDClose(&r1_);
    EXPECT_EQ(CARDOpen(0, kName32, &r1_), CARD_RESULT_READY);
    CARDStatus st;
    ASSERT_EQ(CARDGetStatus(0, r1_.fileNo, &st), CARD_RESULT_READY);
    EXPECT_EQ(std::string(st.fileName, 32), kName32);
}

TEST_F(CardTest, ProbeReportsTheGeometry) {
    s32 mem = 0, sector = 0;
    ASSERT_EQ(CARDProbeEx(1, &mem, &sector), CARD_RESULT_READY);
    EXPECT_EQ(mem, 64);
    EXPECT_EQ(sector, 8192);
    s32 bytes = 0, files = 0;
    ASSERT_EQ(CARDFreeBlocks(0, &bytes, &files), CARD_RESULT_READY);
    EXPECT_EQ(bytes, 1019 * 8192);
    EXPECT_EQ(files, 127);
}

TEST_F(CardTest, CreateMakesAZeroedFileAndFillsTheRecord) {
    r1_.offset = 99;
    ASSERT_EQ(CARDCreate(1, "town", 3 * 8192, &r1_), CARD_RESULT_READY);
    EXPECT_EQ(r1_.chan, 1);
    EXPECT_EQ(r1_.fileNo, 0);
    EXPECT_EQ(r1_.offset, 0);
    EXPECT_EQ(r1_.length, 3 * 8192);
    EXPECT_EQ(r1_.iBlock, 0);
    std::vector<unsigned char> bytes = read_file("save/card_b/town");
    ASSERT_EQ(bytes.size(), 3u * 8192u);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 3 * 8192);

    CARDStatus st;
    ASSERT_EQ(CARDGetStatus(1, 0, &st), CARD_RESULT_READY);
    EXPECT_EQ(memcmp(st.gameName, "VPLJ", 4), 0);
    EXPECT_EQ(memcmp(st.company, "77", 2), 0);
    EXPECT_EQ(st.length, 3u * 8192u);
    EXPECT_EQ(st.iconAddr, 0xFFFFFFFFu);
    EXPECT_EQ(st.commentAddr, 0xFFFFFFFFu);
    EXPECT_EQ(st.bannerFormat, 0);
    EXPECT_EQ(st.offsetData, 0u);
    u32 now = static_cast<u32>(time(nullptr) - 946684800);
    EXPECT_LE(now - st.time, 5u);
}

TEST_F(CardTest, BlocksAreCountedFromHostSizes) {
    // 1,018 blocks in files of odd sizes: 1,017 blocks exactly plus one byte.
    make_sized("save/card_a/big", 1017LL * 8192);
    make_sized("save/card_a/tiny", 1);
    s32 bytes = 0, files = 0;
    ASSERT_EQ(CARDFreeBlocks(0, &bytes, &files), CARD_RESULT_READY);
    EXPECT_EQ(bytes, 8192);
    EXPECT_EQ(files, 125);
    EXPECT_EQ(CARDCreate(0, "two", 2 * 8192, &r1_), CARD_RESULT_INSSPACE);
    EXPECT_FALSE(exists("save/card_a/two"));
    ASSERT_EQ(CARDCreate(0, "one", 8192, &r1_), CARD_RESULT_READY);
    // Now 1,019 blocks are used.
    EXPECT_EQ(CARDCreate(0, "more", 8192, &r2_), CARD_RESULT_INSSPACE);
    ASSERT_EQ(CARDFreeBlocks(0, &bytes, nullptr), CARD_RESULT_READY);
    EXPECT_EQ(bytes, 0);
    // More than the card holds still reports no room rather than a negative.
    make_sized("save/card_a/huge", 100LL * 8192);
    ASSERT_EQ(CARDFreeBlocks(0, &bytes, &files), CARD_RESULT_READY);
    EXPECT_EQ(bytes, 0);
    EXPECT_EQ(files, 123);
    // Slot B has its own blocks.
    EXPECT_EQ(CARDCreate(1, "more", 8192, &r2_), CARD_RESULT_READY);
}

TEST_F(CardTest, FullDirectoryRefusesANewFile) {
    for (int i = 0; i < 127; i++) make_sized("save/card_a/f" + std::to_string(i), 0);
    s32 files = -1;
    ASSERT_EQ(CARDFreeBlocks(0, nullptr, &files), CARD_RESULT_READY);
    EXPECT_EQ(files, 0);
    EXPECT_EQ(CARDCreate(0, "extra", 8192, &r1_), CARD_RESULT_NOENT);
    EXPECT_FALSE(exists("save/card_a/extra"));
    // Once one file is gone its number is free again.
    ASSERT_EQ(CARDDelete(0, "f5"), CARD_RESULT_READY);
    ASSERT_EQ(CARDCreate(0, "extra", 8192, &r1_), CARD_RESULT_READY);
}

TEST_F(CardTest, FilesCopiedInByHandAreListedAtTheNextMount) {
    ASSERT_EQ(CARDCreate(0, "first", 8192, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDCreate(0, "second", 8192, &r2_), CARD_RESULT_READY);
    ASSERT_EQ(r2_.fileNo, 1);
    CARDClose(&r1_);
    ASSERT_EQ(CARDDelete(0, "first"), CARD_RESULT_READY);

    pi_test::write_text("save/card_a/copied", std::string(100, 'c'));
    pi_test::write_text("save/card_a/.hidden", "h");
    mkdir("save/card_a/folder", 0755);
    ASSERT_EQ(CARDMount(0, nullptr, nullptr), CARD_RESULT_READY);
    EXPECT_EQ(file_number(0, "copied"), 0);  // the lowest free number
    EXPECT_EQ(file_number(0, "second"), 1);  // numbers stay while a file exists
    EXPECT_EQ(file_number(0, ".hidden"), -1);
    EXPECT_EQ(file_number(0, "folder"), -1);

    ASSERT_EQ(CARDFastOpen(0, 0, &r1_), CARD_RESULT_READY);
    EXPECT_EQ(r1_.length, 100);
    char buf[100];
    EXPECT_EQ(CARDRead(&r1_, buf, 100, 0), CARD_RESULT_READY);
    EXPECT_EQ(std::string(buf, 100), std::string(100, 'c'));
    EXPECT_EQ(CARDOpen(0, ".hidden", &r3_), CARD_RESULT_NOFILE);

    // A file removed by hand is dropped at the next look-up.
    CARDClose(&r1_);
    ASSERT_EQ(remove("save/card_a/copied"), 0);
    EXPECT_EQ(CARDOpen(0, "copied", &r1_), CARD_RESULT_NOFILE);
    EXPECT_EQ(CARDFastOpen(0, 0, &r1_), CARD_RESULT_NOFILE);
}

// The card keeps its listing between calls while nothing in the folder
// changes; each change by hand is still seen at the next call, including a
// slot path that now leads to another folder.
TEST_F(CardTest, ChangesByHandShowAtTheNextCallWhileTheListingIsKept) {
    const struct {
        const char* what;
        std::function<void()> change;
        const char* gone;   // a name the card listed before
        s32 gone_result;    // what opening it says now
        const char* found;  // a name the card must find now, or null
    } cases[] = {
        {"a file renamed", [] { ASSERT_EQ(rename("save/card_a/town", "save/card_a/village"), 0); }, "town",
         CARD_RESULT_NOFILE, "village"},
        {"a file made a folder",
         [] {
             ASSERT_EQ(remove("save/card_a/town"), 0);
             ASSERT_EQ(mkdir("save/card_a/town", 0755), 0);
         },
         "town", CARD_RESULT_BROKEN, nullptr},
        {"the slot folder swapped for another",
         [] {
             ASSERT_EQ(rename("save/card_a", "save/card_a_old"), 0);
             ASSERT_EQ(mkdir("save/card_a", 0755), 0);
             pi_test::write_text("save/card_a/other", std::string(8192, 'o'));
         },
         "town", CARD_RESULT_NOFILE, "other"},
        {"the save folder moved away with its slots",
         [] {
             ASSERT_EQ(rename("save", "save_old"), 0);
             ASSERT_EQ(mkdir("save", 0755), 0);
             ASSERT_EQ(mkdir("save/card_a", 0755), 0);
             pi_test::write_text("save/card_a/other", std::string(8192, 'o'));
         },
         "town", CARD_RESULT_NOFILE, "other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all("save");
        std::filesystem::remove_all("save_old");
        CARDInit();
        ASSERT_EQ(CARDMount(0, nullptr, nullptr), CARD_RESULT_READY);
        ASSERT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_READY);
        ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
        // Listed, then looked up twice with nothing changed in between.
        ASSERT_EQ(CARDMount(0, nullptr, nullptr), CARD_RESULT_READY);
        ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
        ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
        c.change();
        EXPECT_EQ(CARDOpen(0, c.gone, &r1_), c.gone_result);
        CARDClose(&r1_);
        if (c.found) {
            ASSERT_EQ(CARDOpen(0, c.found, &r1_), CARD_RESULT_READY);
            EXPECT_EQ(r1_.length, 8192);
            EXPECT_GE(file_number(0, c.found), 0);
            CARDClose(&r1_);
        }
        EXPECT_EQ(file_number(0, c.gone), -1) << "the number of a file that went is free";
    }
}

TEST_F(CardTest, ReadAndWriteStayInsideTheFile) {
    ASSERT_EQ(CARDCreate(0, "data", 8192, &r1_), CARD_RESULT_READY);
    const s32 len = r1_.length;
    char buf[8192] = {};
    const struct {
        s32 length;
        s32 offset;
        s32 expected;
    } cases[] = {
        {16, len - 8, CARD_RESULT_LIMIT},
        {16, len - 16, CARD_RESULT_READY},
        {len, 0, CARD_RESULT_READY},
        {len + 1, 0, CARD_RESULT_LIMIT},
        {0, len, CARD_RESULT_READY},
        {1, len, CARD_RESULT_LIMIT},
        {-1, 0, CARD_RESULT_LIMIT},
        {16, -16, CARD_RESULT_LIMIT},
        {16, INT_MAX - 8, CARD_RESULT_LIMIT},  // offset + length wraps in 32 bits
        {INT_MAX, 16, CARD_RESULT_LIMIT},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CARDRead(&r1_, buf, c.length, c.offset), c.expected) << "read " << c.length << " at " << c.offset;
        EXPECT_EQ(CARDWrite(&r1_, buf, c.length, c.offset), c.expected) << "write " << c.length << " at " << c.offset;
    }
    EXPECT_EQ(size_of("save/card_a/data"), 8192) << "writes never grow a file";
}

TEST_F(CardTest, WrittenBytesReadBackAndReachTheHostFile) {
    ASSERT_EQ(CARDCreate(0, "data", 2 * 8192, &r1_), CARD_RESULT_READY);
    const char text[] = "village";
    ASSERT_EQ(CARDWrite(&r1_, text, 7, 8190), CARD_RESULT_READY);
    char back[7] = {};
    ASSERT_EQ(CARDRead(&r1_, back, 7, 8190), CARD_RESULT_READY);
    EXPECT_EQ(std::string(back, 7), "village");
    // The host file changes when the record closes.
    EXPECT_EQ(read_file("save/card_a/data"), std::vector<unsigned char>(2 * 8192, 0));
    CARDClose(&r1_);
    std::vector<unsigned char> host = read_file("save/card_a/data");
    ASSERT_EQ(host.size(), 2u * 8192u);
    EXPECT_EQ(std::string(host.begin() + 8190, host.begin() + 8197), "village");

    EXPECT_EQ(CARDRead(&r1_, back, 7, 0), CARD_RESULT_NOFILE);
    ASSERT_EQ(CARDOpen(0, "data", &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDRead(&r1_, back, 7, 8190), CARD_RESULT_READY);
    EXPECT_EQ(std::string(back, 7), "village");
}

TEST_F(CardTest, TwoRecordsOpenTwoHostFilesAndDeleteClosesBoth) {
    ASSERT_EQ(CARDCreate(0, "shared", 8192, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDOpen(0, "shared", &r2_), CARD_RESULT_READY);
    EXPECT_EQ(r2_.fileNo, r1_.fileNo);
    ASSERT_EQ(CARDWrite(&r1_, "abcd", 4, 0), CARD_RESULT_READY);
    char buf[4];
    ASSERT_EQ(CARDRead(&r2_, buf, 4, 0), CARD_RESULT_READY);
    EXPECT_EQ(std::string(buf, 4), "abcd");
    CARDClose(&r2_);
    EXPECT_EQ(CARDRead(&r1_, buf, 4, 0), CARD_RESULT_READY) << "closing one leaves the other open";

    ASSERT_EQ(CARDOpen(0, "shared", &r2_), CARD_RESULT_READY);
    ASSERT_EQ(CARDDelete(0, "shared"), CARD_RESULT_READY);
    EXPECT_FALSE(exists("save/card_a/shared"));
    EXPECT_EQ(CARDRead(&r1_, buf, 4, 0), CARD_RESULT_NOFILE);
    EXPECT_EQ(CARDRead(&r2_, buf, 4, 0), CARD_RESULT_NOFILE);

    // The freed number goes to the next file, which old records cannot reach.
    ASSERT_EQ(CARDCreate(0, "next", 8192, &r3_), CARD_RESULT_READY);
    EXPECT_EQ(r3_.fileNo, r1_.fileNo);
    EXPECT_EQ(CARDWrite(&r1_, "zz", 2, 0), CARD_RESULT_NOFILE);
}

TEST_F(CardTest, EightOpenFilesAtMostAndARecordReusesItsSlot) {
    ASSERT_EQ(CARDCreate(0, "f", 8192, &r1_), CARD_RESULT_READY);
    CARDFileInfo more[8] = {};
    for (int i = 0; i < 7; i++) ASSERT_EQ(CARDOpen(0, "f", &more[i]), CARD_RESULT_READY) << i;
    EXPECT_EQ(CARDOpen(0, "f", &more[7]), CARD_RESULT_LIMIT);
    EXPECT_EQ(CARDCreate(0, "g", 8192, &more[7]), CARD_RESULT_LIMIT);
    EXPECT_FALSE(exists("save/card_a/g"));
    EXPECT_EQ(file_number(0, "g"), -1);
    // Opening again with a record that holds a slot closes and reuses it.
    EXPECT_EQ(CARDOpen(0, "f", &r1_), CARD_RESULT_READY);
    EXPECT_EQ(CARDOpen(0, "f", &more[0]), CARD_RESULT_READY);
    char c;
    EXPECT_EQ(CARDRead(&more[0], &c, 1, 0), CARD_RESULT_READY);
    for (CARDFileInfo& r : more) CARDClose(&r);
    EXPECT_EQ(CARDOpen(0, "f", &more[7]), CARD_RESULT_READY);
    CARDClose(&more[7]);
}

TEST_F(CardTest, RenameMovesTheHostFileAndKeepsTheNumber) {
    ASSERT_EQ(CARDCreate(0, "old", 8192, &r1_), CARD_RESULT_READY);
    s32 number = r1_.fileNo;
    ASSERT_EQ(CARDWrite(&r1_, "xy", 2, 0), CARD_RESULT_READY);
    ASSERT_EQ(CARDRename(0, "old", "new"), CARD_RESULT_READY);
    char buf[2];
    EXPECT_EQ(CARDRead(&r1_, buf, 2, 0), CARD_RESULT_NOFILE) << "renaming closes the file";
    EXPECT_FALSE(exists("save/card_a/old"));
    EXPECT_TRUE(exists("save/card_a/new"));
    EXPECT_EQ(file_number(0, "new"), number);
    EXPECT_EQ(CARDOpen(0, "old", &r1_), CARD_RESULT_NOFILE);
    ASSERT_EQ(CARDOpen(0, "new", &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDRead(&r1_, buf, 2, 0), CARD_RESULT_READY);
    EXPECT_EQ(std::string(buf, 2), "xy");

    ASSERT_EQ(CARDCreate(0, "other", 8192, &r2_), CARD_RESULT_READY);
    EXPECT_EQ(CARDRename(0, "new", "other"), CARD_RESULT_EXIST);
    EXPECT_TRUE(exists("save/card_a/new"));
}

TEST_F(CardTest, HostFilesOutsideTheDirectoryAreNeverOverwritten) {
    pi_test::write_text("save/card_a/.keep", "precious");
    ASSERT_EQ(CARDCreate(0, "mine", 8192, &r1_), CARD_RESULT_READY);
    EXPECT_EQ(CARDRename(0, "mine", ".keep"), CARD_RESULT_EXIST);
    EXPECT_EQ(CARDCreate(0, ".keep", 8192, &r2_), CARD_RESULT_EXIST);
    EXPECT_EQ(pi_test::read_text("save/card_a/.keep"), "precious");
    EXPECT_TRUE(exists("save/card_a/mine"));
}

TEST_F(CardTest, FormatKeepsTheFiles) {
    ASSERT_EQ(CARDCreate(0, "keep", 8192, &r1_), CARD_RESULT_READY);
    EXPECT_EQ(CARDFormat(0), CARD_RESULT_READY);
    EXPECT_TRUE(exists("save/card_a/keep"));
    EXPECT_EQ(CARDOpen(0, "keep", &r2_), CARD_RESULT_READY);
}

TEST_F(CardTest, StatusCarriesTheGamesMetadata) {
    ASSERT_EQ(CARDCreate(0, "meta", 8192, &r1_), CARD_RESULT_READY);
    CARDStatus st{};
    st.bannerFormat = 2;
    st.iconAddr = 0x40;
    st.iconFormat = 0x5555;
    st.iconSpeed = 0xAAAA;
    st.commentAddr = 0x20;
    memcpy(st.gameName, "XXXX", 4);  // not stored
    ASSERT_EQ(CARDSetStatus(0, r1_.fileNo, &st), CARD_RESULT_READY);
    CARDStatus back;
    memset(&back, 0xEE, sizeof back);
    ASSERT_EQ(CARDGetStatus(0, r1_.fileNo, &back), CARD_RESULT_READY);
    EXPECT_EQ(back.bannerFormat, 2);
    EXPECT_EQ(back.iconAddr, 0x40u);
    EXPECT_EQ(back.iconFormat, 0x5555);
    EXPECT_EQ(back.iconSpeed, 0xAAAA);
    EXPECT_EQ(back.commentAddr, 0x20u);
    EXPECT_EQ(memcmp(back.gameName, "VPLJ", 4), 0);
    EXPECT_STREQ(back.fileName, "meta");
    EXPECT_EQ(back.offsetBanner, 0u);
    EXPECT_EQ(back.offsetIconTlut, 0u);
    // The length follows the host file, even when it changes outside.
    make_sized("save/card_a/meta", 100);
    ASSERT_EQ(CARDGetStatus(0, r1_.fileNo, &back), CARD_RESULT_READY);
    EXPECT_EQ(back.length, 100u);
}

TEST_F(CardTest, SlotBCanPointAtTheVisitFolder) {
    ASSERT_EQ(CARDCreate(1, "home", 8192, &r1_), CARD_RESULT_READY);
    CARDClose(&r1_);
    ASSERT_EQ(mkdir("save/card_b_net", 0755), 0);
    pi_test::write_text("save/card_b_net/visit", std::string(8192, 'v'));

    pc_card_set_slot_b("save/card_b_net");
    EXPECT_EQ(pc_card_slot_b_is_net(), 1);
    EXPECT_STREQ(pc_card_dir(1), "save/card_b_net");
    EXPECT_STREQ(pc_card_dir(0), "save/card_a");
    ASSERT_EQ(CARDMount(1, nullptr, nullptr), CARD_RESULT_READY);
    EXPECT_EQ(file_number(1, "visit"), 0);
    EXPECT_EQ(file_number(1, "home"), -1);
    EXPECT_EQ(CARDOpen(1, "home", &r1_), CARD_RESULT_NOFILE);
    ASSERT_EQ(CARDOpen(1, "visit", &r1_), CARD_RESULT_READY);

    // A file left open across the switch keeps writing to its own folder.
    pc_card_set_slot_b(nullptr);
    EXPECT_EQ(pc_card_slot_b_is_net(), 0);
    EXPECT_STREQ(pc_card_dir(1), "save/card_b");
    ASSERT_EQ(CARDWrite(&r1_, "w", 1, 0), CARD_RESULT_READY);
    CARDClose(&r1_);
    EXPECT_EQ(pi_test::read_text("save/card_b_net/visit")[0], 'w');
    EXPECT_EQ(CARDOpen(1, "visit", &r2_), CARD_RESULT_NOFILE);
    EXPECT_EQ(CARDOpen(1, "home", &r2_), CARD_RESULT_READY);
    CARDClose(&r2_);

    // Pointed again at the folder it already uses: its files stay listed.
    pc_card_set_slot_b(nullptr);
    EXPECT_EQ(CARDOpen(1, "home", &r2_), CARD_RESULT_READY);
    EXPECT_GE(file_number(1, "home"), 0);
}

TEST_F(CardTest, AsyncCallsReportThroughTheirCallback) {
    static std::vector<std::pair<s32, s32>> calls;
    calls.clear();
    CARDCallback cb = [](s32 chan, s32 result) { calls.push_back({chan, result}); };
    CARDStatus st{};
    char buf[4] = {};
    const struct {
        const char* what;
        std::function<s32()> call;
        s32 chan;
        s32 expected;
    } cases[] = {
        {"mount", [&] { return CARDMountAsync(1, nullptr, nullptr, cb); }, 1, CARD_RESULT_READY},
        {"mount slot 2", [&] { return CARDMountAsync(2, nullptr, nullptr, cb); }, 2, CARD_RESULT_NOCARD},
        {"check", [&] { return CARDCheckAsync(0, cb); }, 0, CARD_RESULT_READY},
        {"format", [&] { return CARDFormatAsync(1, cb); }, 1, CARD_RESULT_READY},
        {"create", [&] { return CARDCreateAsync(1, "a", 8192, &r1_, cb); }, 1, CARD_RESULT_READY},
        {"write", [&] { return CARDWriteAsync(&r1_, "abcd", 4, 0, cb); }, 1, CARD_RESULT_READY},
        {"read", [&] { return CARDReadAsync(&r1_, buf, 4, 0, cb); }, 1, CARD_RESULT_READY},
        {"read past end", [&] { return CARDReadAsync(&r1_, buf, 4, 8190, cb); }, 1, CARD_RESULT_LIMIT},
        {"set status", [&] { return CARDSetStatusAsync(1, 0, &st, cb); }, 1, CARD_RESULT_READY},
        {"delete", [&] { return CARDDeleteAsync(1, "a", cb); }, 1, CARD_RESULT_READY},
        {"delete again", [&] { return CARDDeleteAsync(1, "a", cb); }, 1, CARD_RESULT_NOFILE},
    };
    for (const auto& c : cases) {
        calls.clear();
        EXPECT_EQ(c.call(), c.expected) << c.what;
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].first, c.chan) << c.what;
        EXPECT_EQ(calls[0].second, c.expected) << c.what;
    }
    EXPECT_EQ(std::string(buf, 4), "abcd");
    // No callback is fine too.
    EXPECT_EQ(CARDCheckAsync(0, nullptr), CARD_RESULT_READY);
}

TEST_F(CardTest, FailedHostCreateLeavesNoEntryBehind) {
    // Slot B pointed at a path that is a file: a broken card, where nothing
    // is made.
    pi_test::write_text("save/not_a_folder", "x");
    pc_card_set_slot_b("save/not_a_folder");
    EXPECT_EQ(CARDCreate(1, "lost", 8192, &r1_), CARD_RESULT_BROKEN);
    EXPECT_EQ(file_number(1, "lost"), -1);
    s32 files = 0;
    EXPECT_EQ(CARDFreeBlocks(1, nullptr, &files), CARD_RESULT_BROKEN);
    char c;
    EXPECT_EQ(CARDRead(&r1_, &c, 1, 0), CARD_RESULT_NOFILE);

    // A folder in the way of a new file's name.
    pc_card_set_slot_b(nullptr);
    ASSERT_EQ(mkdir("save/card_b/taken", 0755), 0);
    EXPECT_EQ(CARDCreate(1, "taken", 8192, &r1_), CARD_RESULT_EXIST);
    EXPECT_EQ(file_number(1, "taken"), -1);
}

// The directory's answers (a file's status, a lookup by number, the last
// result) follow what the slot's folder was last found to be; every call
// that goes to the folder looks again, and a new slot folder or a fresh
// start is looked at before the directory answers for it.
TEST_F(CardTest, TheDirectoryAnswersWithWhatTheFolderWasLastFoundToBe) {
    ASSERT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    const s32 town = file_number(0, "town");
    ASSERT_GE(town, 0);
    CARDStatus st{};

    // The folder is taken away behind the mounted card and a file put in
    // its place: what goes to the folder sees it at once.
    ASSERT_EQ(rename("save/card_a", "save/card_a_moved"), 0);
    pi_test::write_text("save/card_a", "not a folder");
    EXPECT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_BROKEN);
    EXPECT_EQ(CARDGetStatus(0, town, &st), CARD_RESULT_BROKEN);
    EXPECT_EQ(CARDGetResultCode(0), CARD_RESULT_BROKEN);
    EXPECT_NE(CARDFastOpen(0, town, &r1_), CARD_RESULT_READY);

    // A fresh start looks at the folder again.
    ASSERT_EQ(remove("save/card_a"), 0);
    ASSERT_EQ(rename("save/card_a_moved", "save/card_a"), 0);
    CARDInit();
    EXPECT_EQ(CARDGetStatus(0, town, &st), CARD_RESULT_READY);
    EXPECT_EQ(CARDFastOpen(0, town, &r1_), CARD_RESULT_READY);
    CARDClose(&r1_);

    // Slot B moved to a folder that is a file: broken before any call has
    // gone to it, though its old folder was found healthy.
    ASSERT_EQ(CARDCheck(1), CARD_RESULT_READY);
    pi_test::write_text("save/not_a_folder", "x");
    pc_card_set_slot_b("save/not_a_folder");
    EXPECT_EQ(CARDGetStatus(1, 0, &st), CARD_RESULT_BROKEN);
    EXPECT_EQ(CARDFastOpen(1, 0, &r2_), CARD_RESULT_BROKEN);
    EXPECT_EQ(CARDGetResultCode(1), CARD_RESULT_BROKEN);
}

}  // namespace

namespace {

std::vector<std::string> hidden_files(const char* dir) {
    std::vector<std::string> out;
    if (DIR* d = opendir(dir)) {
        while (struct dirent* de = readdir(d)) {
            if (de->d_name[0] == '.' && strcmp(de->d_name, ".") != 0 && strcmp(de->d_name, "..") != 0)
                out.push_back(de->d_name);
        }
        closedir(d);
    }
    return out;
}

}  // namespace

// Writes stay in a hidden copy until the last record on the file closes; an
// abandoned open (unmount, delete, slot change, kill) leaves the file as it
// was, and leftover copies go at the next init or mount.
TEST_F(CardTest, WritesBetweenOpenAndCloseAreOneTransaction) {
    ASSERT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    const std::vector<unsigned char> zeros(8192, 0);
    EXPECT_TRUE(hidden_files("save/card_a").empty()) << "no write, no copy";

    struct Case {
        const char* name;
        std::function<void()> abandon;
        bool kept;
    };
    const Case cases[] = {
        {"close", [&] { CARDClose(&r1_); }, true},
        {"unmount", [&] { CARDUnmount(0); }, false},
        {"reopen with the record", [&] { CARDOpen(0, "town", &r1_); }, false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
        ASSERT_EQ(CARDOpen(0, "town", &r2_), CARD_RESULT_READY);
        ASSERT_EQ(CARDWrite(&r1_, "one", 3, 0), CARD_RESULT_READY);
        ASSERT_EQ(CARDWrite(&r2_, "two", 3, 8000), CARD_RESULT_READY);
        char back[3];
        ASSERT_EQ(CARDRead(&r1_, back, 3, 8000), CARD_RESULT_READY) << "records share one copy";
        EXPECT_EQ(std::string(back, 3), "two");
        EXPECT_EQ(hidden_files("save/card_a").size(), 1u);
        EXPECT_EQ(read_file("save/card_a/town"), zeros) << c.name;
        CARDClose(&r2_);
        EXPECT_EQ(read_file("save/card_a/town"), zeros) << c.name << ": another record still holds it";
        c.abandon();
        std::vector<unsigned char> host = read_file("save/card_a/town");
        ASSERT_EQ(host.size(), 8192u);
        if (c.kept) {
            EXPECT_EQ(std::string(host.begin(), host.begin() + 3), "one") << c.name;
            EXPECT_EQ(std::string(host.begin() + 8000, host.begin() + 8003), "two") << c.name;
        } else {
            EXPECT_EQ(host, zeros) << c.name;
        }
        EXPECT_TRUE(hidden_files("save/card_a").empty()) << c.name;
        CARDClose(&r1_);
        CARDMount(0, nullptr, nullptr);
        ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
        ASSERT_EQ(CARDWrite(&r1_, zeros.data(), 8192, 0), CARD_RESULT_READY);
        CARDClose(&r1_);
    }

    // A copy left by a killed process is never listed and goes at the mount.
    write_file("save/card_a/.town.pitx", std::vector<unsigned char>(8192, 7));
    ASSERT_EQ(CARDMount(0, nullptr, nullptr), CARD_RESULT_READY);
    EXPECT_TRUE(hidden_files("save/card_a").empty());
    EXPECT_EQ(read_file("save/card_a/town"), zeros);
    EXPECT_EQ(file_number(0, ".town.pitx"), -1);
}

// In a batch a file is created, written over several opens, renamed and
// read back, all in one hidden copy; only the batch's end gives the card the
// file, under its last name.
TEST_F(CardTest, BatchHoldsAFilesWholeLifeInOneCopy) {
    for (s32 background : {0, 1}) {
        SCOPED_TRACE(background);
        pc_card_set_background_commit(background);
        pc_card_batch_begin();
        ASSERT_EQ(CARDCreate(0, "temp", 16384, &r1_), CARD_RESULT_READY);
        EXPECT_EQ(r1_.length, 16384);
        ASSERT_EQ(CARDWrite(&r1_, "head", 4, 0), CARD_RESULT_READY);
        ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
        ASSERT_EQ(CARDOpen(0, "temp", &r1_), CARD_RESULT_READY) << "a created file opens by name";
        ASSERT_EQ(CARDWrite(&r1_, "tail", 4, 16380), CARD_RESULT_READY);
        ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
        CARDStatus st{};
        ASSERT_EQ(CARDGetStatus(0, r1_.fileNo, &st), CARD_RESULT_READY);
        EXPECT_EQ(st.length, 16384u);
        s32 free_bytes = 0;
        ASSERT_EQ(CARDFreeBlocks(0, &free_bytes, nullptr), CARD_RESULT_READY);
        EXPECT_EQ(free_bytes, (CARD_USABLE_BLOCKS - 2) * CARD_SECTOR_SIZE) << "its blocks are in use";
        ASSERT_EQ(CARDRename(0, "temp", "town"), CARD_RESULT_READY);
        ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
        char back[4];
        ASSERT_EQ(CARDRead(&r1_, back, 4, 0), CARD_RESULT_READY);
        EXPECT_EQ(std::string(back, 4), "head");
        ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
        EXPECT_FALSE(exists("save/card_a/temp"));
        EXPECT_FALSE(exists("save/card_a/town")) << "nothing reaches the card before the batch's end";
        EXPECT_EQ(hidden_files("save/card_a").size(), 1u);

        s32 r = pc_card_batch_end();
        if (background) {
            EXPECT_EQ(r, CARD_RESULT_BUSY);
            for (int i = 0; i < 10000 && r == CARD_RESULT_BUSY; i++) {
                usleep(1000);
                r = pc_card_batch_poll();
            }
        }
        EXPECT_EQ(r, CARD_RESULT_READY);
        const std::vector<unsigned char> town = read_file("save/card_a/town");
        ASSERT_EQ(town.size(), 16384u);
        EXPECT_EQ(std::string(town.begin(), town.begin() + 4), "head");
        EXPECT_EQ(std::string(town.end() - 4, town.end()), "tail");
        EXPECT_EQ(std::count(town.begin() + 4, town.end() - 4, 0), 16384 - 8);
        EXPECT_TRUE(hidden_files("save/card_a").empty());
        EXPECT_FALSE(exists("save/card_a/temp"));
        ASSERT_EQ(CARDDelete(0, "town"), CARD_RESULT_READY);
    }
    pc_card_set_background_commit(0);
}

namespace {
// Descriptors this process holds, by a listing of /proc/self/fd.
int open_descriptors() {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) n += e.is_symlink() ? 1 : 0;
    return n;
}
}  // namespace

// A commit over a file keeps the file it replaces open across the rename
// and lets go of it afterwards, on whichever thread commits: many saves
// over one file leave no descriptor behind, and the file holds the last
// one's bytes.
TEST_F(CardTest, CommitsOverAFileLeaveNoDescriptorOpen) {
    ASSERT_EQ(CARDCreate(0, "town", 16384, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    struct Case {
        const char* name;
        s32 background;
        bool batch;
    };
    const Case cases[] = {
        {"a close outside a batch", 0, false},
        {"a batch committed at its end", 0, true},
        {"a batch committed in the background", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        pc_card_set_background_commit(c.background);
        const int before = open_descriptors();
        for (char round = 'a'; round < 'a' + 5; round++) {
            if (c.batch) pc_card_batch_begin();
            ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
            ASSERT_EQ(CARDWrite(&r1_, &round, 1, 8192), CARD_RESULT_READY);
            ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
            if (c.batch) {
                s32 r = pc_card_batch_end();
                for (int i = 0; i < 10000 && r == CARD_RESULT_BUSY; i++) {
                    usleep(1000);
                    r = pc_card_batch_poll();
                }
                ASSERT_EQ(r, CARD_RESULT_READY);
                // The answer comes with the file already in place.
                ASSERT_EQ(read_file("save/card_a/town").at(8192), static_cast<unsigned char>(round));
            }
        }
        pc_card_batch_wait();
        EXPECT_EQ(open_descriptors(), before);
        EXPECT_EQ(read_file("save/card_a/town").at(8192), 'e');
        EXPECT_TRUE(hidden_files("save/card_a").empty());
    }
    pc_card_set_background_commit(0);
}

// Each batch's result is asked by its number: a background commit that
// failed stays failed after another batch ended well (as the game's own
// procedure may end one in the frame between), a number never ended or
// too old is no success, and a failing commit leaves the file as it was.
TEST_F(CardTest, BatchResultsAreAskedByTheirNumber) {
    ASSERT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    const std::vector<unsigned char> before = read_file("save/card_a/town");
    EXPECT_EQ(pc_card_batch_result(0), CARD_RESULT_FATAL_ERROR) << "no batch has the number 0";
    PcCardFaults faults{};
    faults.commit = [](const char*, void*) -> s32 { return CARD_RESULT_IOERROR; };
    pc_card_set_faults(&faults);
    pc_card_set_background_commit(1);
    pc_card_batch_begin();
    ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "lost", 4, 0), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    EXPECT_EQ(pc_card_batch_end(), CARD_RESULT_BUSY);
    const u32 failed = pc_card_batch_serial();
    pc_card_set_faults(nullptr);
    pc_card_batch_begin();  // another batch, ending well, after it
    EXPECT_EQ(pc_card_batch_end(), CARD_RESULT_READY);
    EXPECT_EQ(pc_card_batch_serial(), failed + 1);
    EXPECT_EQ(pc_card_batch_poll(), CARD_RESULT_READY) << "the last batch's";
    EXPECT_EQ(pc_card_batch_result(failed), CARD_RESULT_IOERROR);
    EXPECT_EQ(pc_card_batch_result(failed + 1), CARD_RESULT_READY);
    EXPECT_EQ(pc_card_batch_result(failed + 2), CARD_RESULT_FATAL_ERROR) << "not ended yet";
    EXPECT_EQ(read_file("save/card_a/town"), before);
    EXPECT_TRUE(hidden_files("save/card_a").empty());
    for (int i = 0; i < 8; i++) {
        pc_card_batch_begin();
        pc_card_batch_end();
    }
    EXPECT_EQ(pc_card_batch_result(failed), CARD_RESULT_FATAL_ERROR) << "too old to be known";
    pc_card_set_background_commit(0);
}

// A file created in a batch reads as zeros where nothing was written yet
// and as its own bytes where something was (a read across both sees both);
// a write dropped over bytes never written leaves zeros there again, one
// over written bytes what the last close left.
TEST_F(CardTest, ABatchsNewFileReadsItsOwnBytesAndZerosElsewhere) {
    constexpr s32 kSize = 3 * CARD_SECTOR_SIZE;
    std::vector<unsigned char> want(kSize, 0);
    std::memcpy(&want[CARD_SECTOR_SIZE + 100], "mid", 3);
    const auto reads_back = [&](const char* what) {
        SCOPED_TRACE(what);
        ASSERT_EQ(CARDOpen(0, "fresh", &r1_), CARD_RESULT_READY);
        std::vector<unsigned char> all(kSize, 0xEE);
        ASSERT_EQ(CARDRead(&r1_, all.data(), kSize, 0), CARD_RESULT_READY);
        EXPECT_EQ(all, want);
        char one[4] = {1, 1, 1, 1};
        ASSERT_EQ(CARDRead(&r1_, one, 4, 2 * CARD_SECTOR_SIZE + 8), CARD_RESULT_READY);
        EXPECT_EQ(std::string(one, 4), std::string(4, '\0')) << "a sector never written";
    };
    pc_card_batch_begin();
    ASSERT_EQ(CARDCreate(0, "fresh", kSize, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "mid", 3, CARD_SECTOR_SIZE + 100), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    reads_back("after the close");
    ASSERT_EQ(CARDWrite(&r1_, "drop", 4, 2 * CARD_SECTOR_SIZE + 8), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "DROP", 4, CARD_SECTOR_SIZE + 100), CARD_RESULT_READY);
    ASSERT_EQ(pc_card_discard(&r1_), CARD_RESULT_READY);
    reads_back("after the dropped writes");
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    ASSERT_EQ(pc_card_batch_end(), CARD_RESULT_READY);
    EXPECT_EQ(read_file("save/card_a/fresh"), want);
    ASSERT_EQ(CARDDelete(0, "fresh"), CARD_RESULT_READY);
}

// A close inside a batch counts as a commit: writes dropped after it (an
// unmount, a discard) go back to what that close left, and the batch's end
// writes that. A file created and deleted in one batch leaves nothing.
TEST_F(CardTest, BatchKeepsWhatEachCloseCommitted) {
    ASSERT_EQ(CARDCreate(0, "town", 8192, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    pc_card_batch_begin();
    ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "kept", 4, 100), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "lost", 4, 100), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "gone", 4, 8188), CARD_RESULT_READY);
    ASSERT_EQ(CARDUnmount(0), CARD_RESULT_READY);
    CARDClose(&r1_);
    ASSERT_EQ(CARDMount(0, nullptr, nullptr), CARD_RESULT_READY);
    ASSERT_EQ(CARDOpen(0, "town", &r2_), CARD_RESULT_READY);
    char back[4];
    ASSERT_EQ(CARDRead(&r2_, back, 4, 100), CARD_RESULT_READY);
    EXPECT_EQ(std::string(back, 4), "kept") << "reads inside the batch see its committed state";
    ASSERT_EQ(CARDWrite(&r2_, "drop", 4, 0), CARD_RESULT_READY);
    ASSERT_EQ(pc_card_discard(&r2_), CARD_RESULT_READY);

    ASSERT_EQ(CARDCreate(0, "passing", 8192, &r3_), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r3_, "x", 1, 0), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r3_), CARD_RESULT_READY);
    ASSERT_EQ(CARDDelete(0, "passing"), CARD_RESULT_READY);
    EXPECT_EQ(CARDOpen(0, "passing", &r3_), CARD_RESULT_NOFILE);

    EXPECT_EQ(read_file("save/card_a/town"), std::vector<unsigned char>(8192, 0)) << "untouched until the end";
    ASSERT_EQ(pc_card_batch_end(), CARD_RESULT_READY);
    std::vector<unsigned char> want(8192, 0);
    std::memcpy(&want[100], "kept", 4);
    EXPECT_EQ(read_file("save/card_a/town"), want);
    EXPECT_FALSE(exists("save/card_a/passing"));
    EXPECT_TRUE(hidden_files("save/card_a").empty());

    // A commit that cannot take its name fails the batch's end and leaves
    // neither the file nor its copy.
    pc_card_batch_begin();
    ASSERT_EQ(CARDCreate(0, "blocked", 8192, &r3_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r3_), CARD_RESULT_READY);
    ASSERT_EQ(mkdir("save/card_a/blocked", 0755), 0);
    pi_test::write_text("save/card_a/blocked/in_the_way", "x");
    EXPECT_EQ(pc_card_batch_end(), CARD_RESULT_IOERROR);
    EXPECT_TRUE(hidden_files("save/card_a").empty());
    std::remove("save/card_a/blocked/in_the_way");
    rmdir("save/card_a/blocked");

    // Outside a batch a close commits at once again.
    ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "next", 4, 0), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    const std::vector<unsigned char> after = read_file("save/card_a/town");
    EXPECT_EQ(std::string(after.begin(), after.begin() + 4), "next");
}

// The bytes a batch keeps to undo its writes live until the batch's end: a
// new town file's worth. On the game's thread plain new takes the game's
// current heap, so they must come from host memory, or the save eats the
// reserve the game's own allocations need.
TEST_F(CardTest, BytesKeptForUndoLeaveTheGamesHeapAlone) {
    constexpr s32 kChunk = 8192, kChunks = 16;
    ASSERT_EQ(CARDCreate(0, "town", kChunk * kChunks, &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    heap_test::RootArena arena(0x100000);
    pc_card_batch_begin();
    ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDWrite(&r1_, "first", 5, 0), CARD_RESULT_READY);
    ASSERT_EQ(CARDClose(&r1_), CARD_RESULT_READY);
    ASSERT_EQ(CARDOpen(0, "town", &r1_), CARD_RESULT_READY);
    const std::vector<u8> chunk(kChunk, 0x5A);
    ZKRHeap::sCurrentHeap = arena.root;
    const s32 before = arena.root->getTotalFreeSize();
    for (s32 i = 0; i < kChunks; i++) {
        ASSERT_EQ(CARDWrite(&r1_, chunk.data(), kChunk, i * kChunk), CARD_RESULT_READY) << i;
    }
    const s32 taken = before - arena.root->getTotalFreeSize();
    ZKRHeap::sCurrentHeap = nullptr;
    EXPECT_LT(taken, kChunk) << "the kept bytes came from the game's heap";
    // The kept bytes still undo the writes: a discard goes back to what the
    // last close left.
    ASSERT_EQ(pc_card_discard(&r1_), CARD_RESULT_READY);
    ASSERT_EQ(pc_card_batch_end(), CARD_RESULT_READY);
    std::vector<unsigned char> want(kChunk * kChunks, 0);
    std::memcpy(want.data(), "first", 5);
    EXPECT_EQ(read_file("save/card_a/town"), want);
}

// The fault backend answers for the calls it picks and lets the others run.
TEST_F(CardTest, FaultBackendAnswersInsteadOfTheCard) {
    struct State {
        int busy = 2;
        std::vector<std::string> calls;
    } state;
    PcCardFaults faults{};
    faults.user = &state;
    faults.sector_size = 512;
    faults.before = [](const char* call, s32, const char* name, void* user) -> s32 {
        State* st = static_cast<State*>(user);
        st->calls.push_back(std::string(call) + ":" + (name ? name : ""));
        if (strcmp(call, "CARDProbeEx") == 0 && st->busy > 0) {
            st->busy--;
            return -1;
        }
        if (name && strcmp(name, "locked") == 0) return CARD_RESULT_IOERROR;
        return 1;
    };
    pc_card_set_faults(&faults);
    s32 mem = 0, sector = 0;
    EXPECT_EQ(CARDProbeEx(0, &mem, &sector), -1);
    EXPECT_EQ(CARDProbeEx(0, &mem, &sector), -1);
    EXPECT_EQ(CARDProbeEx(0, &mem, &sector), CARD_RESULT_READY);
    EXPECT_EQ(sector, 512);
    EXPECT_EQ(CARDCreate(0, "locked", 8192, &r1_), CARD_RESULT_IOERROR);
    EXPECT_FALSE(exists("save/card_a/locked"));
    EXPECT_EQ(CARDGetResultCode(0), CARD_RESULT_IOERROR) << "the last result is the forced one";
    EXPECT_EQ(CARDCreate(0, "free", 8192, &r1_), CARD_RESULT_READY);
    pc_card_set_faults(nullptr);
    EXPECT_EQ(CARDProbeEx(0, &mem, &sector), CARD_RESULT_READY);
    EXPECT_EQ(sector, 8192);
    EXPECT_EQ(state.calls.back(), "CARDCreate:free");
}
