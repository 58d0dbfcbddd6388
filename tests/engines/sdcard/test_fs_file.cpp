// File operations against mkfs.fat images, checked both ways: what the
// library writes fsck.fat accepts and mtools reads back, and what mtools
// wrote the library reads.
#include <cstring>

#include "fs_fixture.h"
#include "fs_internal.h"

namespace {

using fsfix::Fs;
using fsfix::mimg;
using fsfix::sh;

// The letters step by 7 and shift by one more after 97 bytes, so the text does not simply repeat
// every 26 bytes and a piece read from the wrong offset is likely to differ. With seed 1, byte 0
// is 'B' and byte 97 is 'F', since 97 * 7 + 1 + 1 leaves 5. Capital letters alone also come
// through the captured output of mtype unchanged.
std::string pattern(size_t n, int seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; i++) s[i] = static_cast<char>('A' + (i * 7 + seed + i / 97) % 26);
    return s;
}

// The helpers share img, the image's path on the host. Library calls work on the inserted card,
// the tools on the image file, and check_clean is the step that brings the second up to date with
// the first.
class FsFile : public Fs {
protected:
    std::string img;
    // A bare FAT16 volume of 16,384 sectors with 1 KiB clusters.
    void fresh(int fat = 16, int spc = 2, u32 sectors = 16384, const std::string& extra = "") {
        img = path("card.img");
        fsfix::mkfs(img, sectors, fat, spc, extra);
        insert(img, sectors);
        // A volume without a partition table mounts with this warning instead of 0, so here the
        // warning is the good result.
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
    void remount() {
        ASSERT_EQ(FS_Umount(info), 0);
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
    // Writes the card out and has fsck.fat check it.
    void check_clean() {
        eject(img);
        auto r = fsfix::fsck(img);
        EXPECT_EQ(r.status, 0) << r.output;
        // The message is searched for separately, so a wrong free count fails the test whatever
        // the exit status is.
        EXPECT_EQ(r.output.find("Free cluster summary wrong"), std::string::npos) << r.output;
        // Mounting again lets a test go on with the library after the check. The tests close their
        // files before they come here.
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
    // Reads the image file, not the card, so changes made through the library show only after
    // check_clean. A failure comes back as text, which makes the comparison fail with the tool's
    // own output in the message. Names take forward slashes here.
    std::string mtype(const std::string& name) {
        auto r = sh("mtype -i " + mimg(img) + " ::" + name);
        return r.status == 0 ? r.output : "mtype failed: " + r.output;
    }
};

TEST_F(FsFile, WrittenFilesReadBackAndCheckClean) {
    fresh();
    const std::string small = "hello, card\n";
    const std::string big = pattern(5000, 1);  // five clusters and a bit
    EXPECT_EQ(write_file("\\HELLO.TXT", small), "");
    // Written in lower case and read back in upper case: the library has to treat both as one
    // name.
    EXPECT_EQ(write_file("\\big.dat", big), "");
    EXPECT_EQ(read_file("\\HELLO.TXT"), small);
    EXPECT_EQ(read_file("\\BIG.DAT"), big);
    // Appending across clusters, in odd pieces.
    FS_FILE* f;
    // Flag 0x100 opens at the end of the file. With 1 KiB clusters, 5000 bytes fill four and leave
    // 904 in a fifth, so 120 bytes are free there. The single byte takes one, and the 3000 that
    // follow fill 119, then two whole clusters, then 833 bytes of the eighth.
    ASSERT_EQ(FS_Open(info, &f, "\\BIG.DAT", 0x104), 0);
    u32 pos;
    EXPECT_EQ(FS_Getpos(f, &pos), 0);
    EXPECT_EQ(pos, 5000u);
    std::string more = pattern(3001, 2);
    FS_IO_RESULT r;
    EXPECT_EQ(FS_Write(f, more.data(), 1, 0, &r), 0);
    EXPECT_EQ(FS_Write(f, more.data() + 1, 3000, 0, &r), 0);
    EXPECT_EQ(r.bytes, 3000u);
    EXPECT_EQ(r.direction, 0x2000);
    EXPECT_EQ(FS_Close(f), 0);
    check_clean();
    EXPECT_EQ(mtype("HELLO.TXT"), small);
    EXPECT_EQ(mtype("BIG.DAT"), big + more);
    // Read once more after the new mount, so the bytes cannot come from state the earlier mount
    // held.
    EXPECT_EQ(read_file("\\BIG.DAT"), big + more);
}

TEST_F(FsFile, WhatMtoolsWroteTheLibraryReads) {
    img = path("card.img");
    // Four sectors make a 2 KiB cluster, so the 9000 bytes below need a chain of five FAT12
    // entries.
    fsfix::mkfs(img, 16384, 12, 4);
    const std::string text = pattern(9000, 3);
    pi_test::write_text(path("src.txt"), text);
    auto r = sh("mmd -i " + mimg(img) + " ::SUB && mcopy -i " + mimg(img) + " " + fsfix::q(path("src.txt")) +
                " ::SUB/DATA.TXT && mcopy -i " + mimg(img) + " " + fsfix::q(path("src.txt")) +
                " '::A rather long name.txt'");
    ASSERT_EQ(r.status, 0) << r.output;
    insert(img, 16384);
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    EXPECT_EQ(info->fat_kind, 2);
    EXPECT_EQ(read_file("\\SUB\\DATA.TXT"), text);
    // The 8.3 alias drops the spaces, keeps six letters in upper case and adds ~1.
    EXPECT_EQ(read_file("\\ARATHE~1.TXT"), text);
    // Long names are not matched.
    FS_FILE* f;
    // The code is FS_ERR_PATH, not FS_ERR_NOT_FOUND: the name already fails as an 8.3 name.
    EXPECT_EQ(FS_Open(info, &f, "\\A rather long name.txt", 1), FS_ERR_PATH);
}

TEST_F(FsFile, ReadNoticesAndSeeks) {
    fresh();
    const std::string data = pattern(2048, 4);  // exactly two clusters
    ASSERT_EQ(write_file("\\F.BIN", data), "");
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\F.BIN", 1), 0);
    char buf[4096];
    FS_IO_RESULT r;
    // code is what FS_Read returns, status what it leaves in the result. Reaching the end gives
    // FS_NOTE_SHORT in status while the call still returns 0, even if the full length was
    // delivered, as with 2038 + 10 = 2048. Only a read that starts at the end returns FS_NOTE_EOF.
    struct {
        s32 seek;
        u32 length;
        u16 code, status;
        u32 bytes;
    } rows[] = {
        {2038, 10, 0, FS_NOTE_SHORT, 10},   // ends exactly at the end
        {2038, 100, 0, FS_NOTE_SHORT, 10},  // runs past it
        {2048, 1, FS_NOTE_EOF, FS_NOTE_EOF, 0},
        {0, 100, 0, 0, 100},
        {1000, 48, 0, 0, 48},  // up to a cluster boundary
        {1023, 2, 0, 0, 2},    // across one
    };
    for (auto& row : rows) {
        // The rows share one open file, so each sets its own position. After the row at 2048 the
        // next goes back to 0, which makes the seek work backwards as well.
        ASSERT_EQ(FS_Seek(f, row.seek, FS_SEEK_SET), 0);
        EXPECT_EQ(FS_Read(f, buf, row.length, 0, &r), row.code) << row.seek;
        EXPECT_EQ(r.status, row.status) << row.seek;
        EXPECT_EQ(r.bytes, row.bytes) << row.seek;
        EXPECT_EQ(std::string(buf, r.bytes), data.substr(row.seek, r.bytes));
    }
    EXPECT_EQ(FS_Read(f, buf, 1, 1, &r), FS_ERR_RESERVED);
    // Positions outside 0 to the size are refused, from either end, and so is an unknown origin.
    EXPECT_EQ(FS_Seek(f, -1, FS_SEEK_SET), FS_ERR_PARAM);
    EXPECT_EQ(FS_Seek(f, 1, FS_SEEK_END), FS_ERR_PARAM);
    EXPECT_EQ(FS_Seek(f, 0, 3), FS_ERR_PARAM);
    // 2048 - 48 gives 2000, and 20 further on is the 2020 expected below.
    EXPECT_EQ(FS_Seek(f, -48, FS_SEEK_END), 0);
    EXPECT_EQ(FS_Seek(f, 20, FS_SEEK_CUR), 0);
    u32 pos;
    EXPECT_EQ(FS_Getpos(f, &pos), 0);
    EXPECT_EQ(pos, 2020u);
    EXPECT_EQ(FS_Write(f, "x", 1, 0, &r), FS_ERR_MODE);
    EXPECT_EQ(FS_Close(f), 0);
    // The pointer still names the record after the close, and the second close is told apart by
    // its code.
    EXPECT_EQ(FS_Close(f), FS_ERR_BAD_FILE);
    // At the size of a whole-cluster file the position is past the chain;
    // the next write appends a cluster.
    ASSERT_EQ(FS_Open(info, &f, "\\F.BIN", 4), 0);
    EXPECT_EQ(FS_Seek(f, 0, FS_SEEK_END), 0);
    // 2048 bytes are two full clusters, so no cluster holds this position and 0xFFFF marks that. A
    // file without clusters has 0 here instead.
    EXPECT_EQ(f->cur_cluster, 0xFFFF);
    EXPECT_EQ(FS_Write(f, "tail", 4, 0, &r), 0);
    EXPECT_EQ(FS_Close(f), 0);
    check_clean();
    EXPECT_EQ(mtype("F.BIN"), data + "tail");
}

TEST_F(FsFile, OpenFlags) {
    fresh();
    ASSERT_EQ(write_file("\\EXIST.TXT", "12345"), "");
    // The rows fix which flags go together. Flag 1 opens for reading and is refused with 0x100,
    // 0x200, 0x400 or 0x800, which append, create, create only if new, and truncate. 0x200 and
    // 0x400 also work with no access flag. In the path with nine names the depth is reported,
    // although its directories do not exist either.
    struct {
        const char* path;
        u16 flags, code;
    } rows[] = {
        {"\\EXIST.TXT", 0, FS_ERR_FLAGS},
        {"\\EXIST.TXT", 0x008, FS_ERR_FLAGS},
        {"\\EXIST.TXT", 0x1000, FS_ERR_FLAGS},
        {"\\EXIST.TXT", 0x001 | 0x800, FS_ERR_FLAGS},
        {"\\EXIST.TXT", 0x001 | 0x100, FS_ERR_FLAGS},
        {"\\EXIST.TXT", 0x001 | 0x400, FS_ERR_FLAGS},
        {"\\NONE.TXT", 0x001, FS_ERR_NOT_FOUND},
        {"\\NONE.TXT", 0x004, FS_ERR_NOT_FOUND},
        {"\\NONE.TXT", 0x201, FS_ERR_FLAGS},
        {"\\EXIST.TXT", 0x400, FS_ERR_EXISTS},
        {"\\NODIR\\A.TXT", 0x200, FS_ERR_NO_DIR},
        {"\\", 0x204, FS_ERR_PATH},
        {"NOSLASH.TXT", 0x204, FS_ERR_PATH},
        {"\\A\\B\\C\\D\\E\\F\\G\\H\\I", 0x204, FS_ERR_DEPTH},
        {"\\EXIST.TXT", 0x001, 0},
        {"\\EXIST.TXT", 0x002, 0},
        {"\\NEW.TXT", 0x200, 0},
        {"\\NEW2.TXT", 0x400, 0},
    };
    for (auto& row : rows) {
        // A made-up pointer value shows that a failed open leaves the caller's variable untouched.
        FS_FILE* f = reinterpret_cast<FS_FILE*>(0x10);
        EXPECT_EQ(FS_Open(info, &f, row.path, row.flags), row.code) << row.path << " " << row.flags;
        if (row.code == 0)
            EXPECT_EQ(FS_Close(f), 0);
        else
            EXPECT_EQ(f, reinterpret_cast<FS_FILE*>(0x10));
    }
    // Appending, and truncating in place.
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\EXIST.TXT", 0x102), 0);
    FS_IO_RESULT r;
    EXPECT_EQ(FS_Write(f, "67", 2, 0, &r), 0);
    EXPECT_EQ(FS_Close(f), 0);
    EXPECT_EQ(read_file("\\EXIST.TXT"), "1234567");
    ASSERT_EQ(write_file("\\LONG.DAT", pattern(4000, 5)), "");
    FS_ENTRY_INFO before;
    {
        char work[64] = "\\LONG.DAT";
        char* comps[8];
        u16 n;
        u32 s;
        u16 o, p;
        FS_divide_fpathname(work, comps, &n, 0);
        ASSERT_EQ(FS_get_entry(info, &before, comps, n, &s, &o, &p), 0);
    }
    // The old contents took four clusters. Size and first cluster must be 0 as soon as the open
    // returns, and fsck.fat would report the four as lost if they had not been freed.
    ASSERT_EQ(FS_Open(info, &f, "\\LONG.DAT", 0x804), 0);
    EXPECT_EQ(f->size, 0u);
    EXPECT_EQ(f->first_cluster, 0);
    EXPECT_EQ(FS_Write(f, "short", 5, 0, &r), 0);
    EXPECT_EQ(FS_Close(f), 0);
    check_clean();
    EXPECT_EQ(mtype("LONG.DAT"), "short");
    EXPECT_EQ(mtype("EXIST.TXT"), "1234567");
    EXPECT_EQ(mtype("NEW.TXT"), "");
}

TEST_F(FsFile, OpenPathsAreGuarded) {
    fresh();
    FS_FILE *a, *b, *c;
    ASSERT_EQ(FS_Open(info, &a, "\\a.txt", 0x204), 0);
    EXPECT_EQ(FS_Open(info, &b, "\\A.TXT", 0x204), FS_ERR_OPEN);
    // The open path is compared after case and repeated backslashes are evened out, so another
    // spelling does not get round the guard.
    EXPECT_EQ(FS_Open(info, &b, "\\\\a.txt", 0x004), FS_ERR_OPEN);
    // A shorter name that is a prefix of an open one is another file.
    EXPECT_EQ(FS_Open(info, &b, "\\A.TX", 0x204), 0);
    EXPECT_EQ(FS_Close(b), 0);
    EXPECT_EQ(FS_Close(a), 0);
    ASSERT_EQ(FS_Open(info, &a, "\\A.TXT", 1), 0);
    // Two readers may share a file, but while either has it open it can be neither deleted nor
    // renamed.
    EXPECT_EQ(FS_Open(info, &b, "\\A.TXT", 1), 0);
    EXPECT_EQ(FS_Delete(info, "\\A.TXT"), FS_ERR_BUSY);
    EXPECT_EQ(FS_Rename(info, "\\A.TXT", "\\B.TXT"), FS_ERR_BUSY);
    EXPECT_EQ(FS_Close(a), 0);
    EXPECT_EQ(FS_Close(b), 0);
    // Five records.
    FS_FILE* fs[5];
    char name[16];
    for (int i = 0; i < 5; i++) {
        snprintf(name, sizeof name, "\\F%d", i);
        ASSERT_EQ(FS_Open(info, &fs[i], name, 0x204), 0);
    }
    // The sixth open fails for want of a record alone: the path is valid, and the earlier files
    // were closed so that exactly five are in use.
    EXPECT_EQ(FS_Open(info, &c, "\\F5", 0x204), FS_ERR_NO_RECORD);
    for (auto* f : fs) EXPECT_EQ(FS_Close(f), 0);
}

TEST_F(FsFile, PathLengthLimits) {
    fresh();
    // Parents have to exist first, so the path is built one level at a time. Each level adds nine
    // characters, a backslash and eight letters, and six of them make 54.
    ASSERT_EQ(FS_Mkdir(info, "\\D1234567"), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\D1234567\\D2345678"), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\D1234567\\D2345678\\D3456789"), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\D1234567\\D2345678\\D3456789\\D4567890"), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\D1234567\\D2345678\\D3456789\\D4567890\\D5678901"), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\D1234567\\D2345678\\D3456789\\D4567890\\D5678901\\D6789012"), 0);
    // 54 characters so far.
    const std::string base = "\\D1234567\\D2345678\\D3456789\\D4567890\\D5678901\\D6789012";
    ASSERT_EQ(base.size(), 54u);
    const std::string p63 = base + "\\ABCD.TXT";   // 63
    const std::string p64 = base + "\\ABCDE.TXT";  // 64
    ASSERT_EQ(p63.size(), 63u);
    FS_FILE* f;
    // 63 characters is the longest path taken; with the closing zero that makes 64 bytes. The 64th
    // character is refused.
    EXPECT_EQ(FS_Open(info, &f, p64.c_str(), 0x204), FS_ERR_LONG_PATH);
    ASSERT_EQ(FS_Open(info, &f, p63.c_str(), 0x204), 0);
    EXPECT_STREQ(f->path, p63.c_str());
    EXPECT_EQ(FS_Close(f), 0);
    // The refused names have an empty base, two dots, more than eight characters in front of the
    // dot, more than three after it, or nothing after it. In the last row the extra backslashes
    // are dropped, which leaves \X\Y.TXT, and that fails only because X does not exist.
    struct {
        const char* path;
        u16 code;
    } names[] = {
        {"\\.A", FS_ERR_PATH},        {"\\A..B", FS_ERR_PATH},     {"\\A.B.C", FS_ERR_PATH},
        {"\\ABCDEFGHI", FS_ERR_PATH}, {"\\A.BCDE", FS_ERR_PATH},   {"\\A.", FS_ERR_PATH},
        {"\\A.B", 0},                 {"\\ABCDEFGH.IJK", 0},       {"\\\\\\X\\\\\\Y.TXT\\", FS_ERR_NO_DIR},
    };
    for (auto& n : names) {
        const u16 rc = FS_Open(info, &f, n.path, 0x204);
        EXPECT_EQ(rc, n.code) << n.path;
        // Closing at once keeps the accepted names from using up the five records.
        if (rc == 0) FS_Close(f);
    }
    check_clean();
}

TEST_F(FsFile, DeleteRemovesLongNameEntries) {
    img = path("card.img");
    fsfix::mkfs(img, 16384, 16, 2);
    pi_test::write_text(path("x.txt"), pattern(3000, 6));
    // 30 characters: three long-name entries in front of the 8.3 one.
    auto r = sh("mcopy -i " + mimg(img) + " " + fsfix::q(path("x.txt")) + " '::first.txt' && mcopy -i " + mimg(img) +
                " " + fsfix::q(path("x.txt")) + " '::A file with a rather long name.txt'");
    ASSERT_EQ(r.status, 0) << r.output;
    insert(img, 16384);
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    // A long-name entry holds 13 characters, so the 34 with the extension need three. Deleting by
    // the alias has to mark those three too, or fsck.fat would find them without an owner.
    EXPECT_EQ(FS_Delete(info, "\\AFILEW~1.TXT"), 0);
    EXPECT_EQ(FS_Delete(info, "\\AFILEW~1.TXT"), FS_ERR_NOT_FOUND);
    EXPECT_EQ(FS_Delete(info, "\\"), FS_ERR_PATH);
    ASSERT_EQ(FS_Mkdir(info, "\\DIR"), 0);
    EXPECT_EQ(FS_Delete(info, "\\DIR"), FS_ERR_ATTR);
    check_clean();
    auto dirout = sh("mdir -i " + mimg(img) + " ::");
    EXPECT_EQ(dirout.output.find("rather"), std::string::npos) << dirout.output;
    // first.txt sits directly in front of the deleted run, so marking one entry too many would
    // take it away.
    EXPECT_NE(dirout.output.find("first"), std::string::npos) << dirout.output;
    // The freed clusters are free again.
    auto info_out = sh("minfo -i " + mimg(img) + " ::");
    EXPECT_EQ(info_out.status, 0);
}

TEST_F(FsFile, RenameAndMove) {
    fresh();
    ASSERT_EQ(write_file("\\OLD.TXT", "content"), "");
    ASSERT_EQ(write_file("\\OTHER.TXT", "x"), "");
    ASSERT_EQ(FS_Mkdir(info, "\\SUB"), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\SUB2"), 0);
    // The three refused renames must leave OLD.TXT as it was, because the next one that succeeds
    // starts from it.
    EXPECT_EQ(FS_Rename(info, "\\OLD.TXT", "\\OTHER.TXT"), FS_ERR_EXISTS);
    EXPECT_EQ(FS_Rename(info, "\\OLD.TXT", "\\NODIR\\X.TXT"), FS_ERR_NO_DIR);
    EXPECT_EQ(FS_Rename(info, "\\NONE.TXT", "\\X.TXT"), FS_ERR_NOT_FOUND);
    EXPECT_EQ(FS_Rename(info, "\\OLD.TXT", "\\NEW.TXT"), 0);
    EXPECT_EQ(FS_Rename(info, "\\NEW.TXT", "\\SUB\\MOVED.TXT"), 0);
    // A directory can be renamed in place, as below, but not moved under another parent.
    EXPECT_EQ(FS_Rename(info, "\\SUB2", "\\SUB\\SUB2"), FS_ERR_ATTR);
    ASSERT_EQ(FS_Chdir(info, "\\SUB2"), 0);
    EXPECT_EQ(FS_Rename(info, "\\SUB2", "\\SUB3"), 0);
    // The current directory was the one renamed, so its stored path no longer exists and falls
    // back to the root.
    EXPECT_STREQ(info->cur_path, "\\");
    EXPECT_EQ(read_file("\\SUB\\MOVED.TXT"), "content");
    // When the open fails, read_file returns the word "open" and the code in place of the
    // contents.
    EXPECT_EQ(read_file("\\OLD.TXT"), "open " + std::to_string(FS_ERR_NOT_FOUND));
    check_clean();
    EXPECT_EQ(mtype("SUB/MOVED.TXT"), "content");
    EXPECT_EQ(sh("mdir -i " + mimg(img) + " ::SUB3").status, 0);
}

TEST_F(FsFile, AFailedWriteGivesItsClusterBack) {
    fresh();
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\FAIL.BIN", 0x204), 0);
    // The first free cluster is where the data would go.
    const u32 first = FS_cluster_to_sector(info, info->search_start);
    // Only this data sector fails. Directory and FAT writes still work, so the close below can
    // finish.
    card.write_error_sector = first;
    FS_IO_RESULT r;
    const std::string data = pattern(600, 7);
    EXPECT_EQ(FS_Write(f, data.data(), 600, 0, &r), 0x0200);
    EXPECT_EQ(r.bytes, 0u);
    // The cluster taken for the data has been given back and the file is again one without
    // clusters. Had it stayed allocated, fsck.fat would report it as lost in check_clean.
    EXPECT_EQ(f->first_cluster, 0);
    EXPECT_EQ(f->cur_cluster, 0);
    EXPECT_EQ(FS_Close(f), 0);
    card.write_error_sector = -1;
    check_clean();
    // A file with clusters: the failing step's new cluster goes back, the
    // old ones stay.
    ASSERT_EQ(FS_Open(info, &f, "\\FAIL.BIN", 0x204), 0);
    ASSERT_EQ(FS_Write(f, data.data(), 600, 0, &r), 0);
    const u16 first_cluster = f->first_cluster;
    u16 next_free = 0;
    // Looks for the first free entry in the FAT itself, from cluster 2, the lowest one that holds
    // data. The next write is expected to take that cluster, so that is where the error is set.
    for (u16 c = 2; c < info->cluster_limit && !next_free; c++) {
        u16 v;
        FS_get_fat_entry(info, c, &v);
        if (v == 0) next_free = c;
    }
    card.write_error_sector = FS_cluster_to_sector(info, next_free);
    EXPECT_EQ(FS_Write(f, data.data(), 600, 0, &r), 0x0200);
    // The file stands at 600, so 1024 - 600 = 424 bytes still fit its first cluster and are kept.
    // The other 176 need the new cluster, whose write fails. The position is then 1024, at the end
    // of the chain, hence 0xFFFF.
    EXPECT_EQ(r.bytes, 424u);
    EXPECT_EQ(f->cur_cluster, 0xFFFF);
    card.write_error_sector = -1;
    // Writing on after the error must add a cluster to the old chain: 600 + 424 + 100 bytes are
    // compared at the end.
    EXPECT_EQ(FS_Write(f, data.data(), 100, 0, &r), 0);
    EXPECT_EQ(FS_Close(f), 0);
    EXPECT_EQ(f->owner, nullptr);
    check_clean();
    EXPECT_EQ(mtype("FAIL.BIN"), data + data.substr(0, 424) + data.substr(0, 100));
    (void)first_cluster;
}

TEST_F(FsFile, OddBufferAddressesMoveTheSameBytes) {
    fresh();
    std::vector<char> src(4096 + 1);
    // 13 is odd, so the values run through all 256 bytes before they repeat, zero and line ends
    // among them.
    for (size_t i = 0; i < src.size(); i++) src[i] = static_cast<char>(i * 13);
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\ODD.BIN", 0x204), 0);
    FS_IO_RESULT r;
    // One byte past the start of the vector gives an odd address. Both directions use one, and the
    // buffers are compared from the same offset.
    ASSERT_EQ(FS_Write(f, src.data() + 1, 4096, 0, &r), 0);
    ASSERT_EQ(FS_Seek(f, 0, FS_SEEK_SET), 0);
    std::vector<char> back(4096 + 1);
    // The expected value works out to 0: reading exactly up to the end succeeds, and only the
    // status tells that the end was reached.
    ASSERT_EQ(FS_Read(f, back.data() + 1, 4096, 0, &r), FS_NOTE_EOF - 1 + 1 - FS_NOTE_EOF);
    EXPECT_EQ(r.status, FS_NOTE_SHORT);
    EXPECT_EQ(memcmp(back.data() + 1, src.data() + 1, 4096), 0);
    EXPECT_EQ(FS_Close(f), 0);
}

TEST_F(FsFile, LargeClustersMoveInTransferUnits) {
    fresh(12, 64, 16384, "-a");  // 32 KiB clusters, 16 KiB transfer units; -a keeps 512 root entries
    // 32 sectors are half a cluster, so a full cluster takes at least two transfers.
    ASSERT_EQ(info->unit, 32);
    const std::string data = pattern(100000, 8);
    card.write_commands.clear();
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\BIG.BIN", 0x204), 0);
    FS_IO_RESULT r;
    // 70000 bytes are two clusters and 4464 bytes, so the next write starts inside a sector, 368
    // bytes in. Together both write 99,999 bytes, which is data without its first byte.
    ASSERT_EQ(FS_Write(f, data.data() + 1, 70000, 0, &r), 0);  // odd address
    ASSERT_EQ(FS_Write(f, data.data() + 70001, 29999, 0, &r), 0);
    for (auto& w : card.write_commands) EXPECT_LE(w.second, 32u);
    ASSERT_EQ(FS_Seek(f, 16000, FS_SEEK_SET), 0);
    std::string back(50000, '\0');
    ASSERT_EQ(FS_Read(f, back.data(), 50000, 0, &r), 0);
    // The file starts at data[1], so file offset 16000 is index 16001. The range ends at 66000,
    // past the second cluster boundary at 65536, and starts 384 bytes short of a transfer unit.
    EXPECT_EQ(back, data.substr(16001, 50000));
    EXPECT_EQ(FS_Close(f), 0);
    check_clean();
    EXPECT_EQ(mtype("BIG.BIN"), data.substr(1));
}

TEST_F(FsFile, AMoveThatCannotRemoveTheOldEntryTakesTheNewOneBack) {
    fresh();
    ASSERT_EQ(write_file("\\A.TXT", "a"), "");
    ASSERT_EQ(FS_Mkdir(info, "\\SUB"), 0);
    // SUB has its own cluster, so the new entry can be written. The error strikes only when the
    // old one in the root's first sector is to be removed.
    card.write_error_sector = info->root_start;
    EXPECT_EQ(FS_Rename(info, "\\A.TXT", "\\SUB\\A.TXT"), 0x0200);
    card.write_error_sector = -1;
    EXPECT_EQ(read_file("\\A.TXT"), "a");
    FS_FILE* f;
    // The new entry must be gone again, or two entries would lead to the same chain and fsck.fat
    // would report it as shared.
    EXPECT_EQ(FS_Open(info, &f, "\\SUB\\A.TXT", 1), FS_ERR_NOT_FOUND);
    check_clean();
}

TEST_F(FsFile, EmptyFileWritesFirstClusterZero) {
    fresh();
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\E.TXT", 0x204), 0);
    FS_IO_RESULT r;
    ASSERT_EQ(FS_Write(f, "abc", 3, 0, &r), 0);
    f->size = 0;  // as a caller that wrote and then cut the file would leave it
    f->position = 0;
    EXPECT_EQ(FS_Close(f), 0);
    ASSERT_EQ(FS_Open(info, &f, "\\E.TXT", 1), 0);
    EXPECT_EQ(f->first_cluster, 0);
    EXPECT_EQ(FS_Close(f), 0);
    // fsck.fat would report the cluster written for "abc" as lost if closing had only put 0 in the
    // entry without freeing it.
    check_clean();
}

}  // namespace
