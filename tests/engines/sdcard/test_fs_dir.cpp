// Listings, making directories and the current directory.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "fs_fixture.h"
#include "fs_internal.h"

namespace {

using fsfix::Fs;
using fsfix::mimg;
using fsfix::sh;

// Adds to the base fixture one card image per test. img must name that image before check_clean
// runs, so tests that format their own card set it themselves instead of calling fresh.
class FsDir : public Fs {
protected:
    std::string img;
    // The image is bare, without a partition table, so a good mount answers FS_WARN_NO_MBR rather
    // than 0. A failed ASSERT here leaves only this helper; the test that called it runs on.
    void fresh(int fat = 16, int spc = 2, u32 sectors = 16384) {
        img = path("card.img");
        fsfix::mkfs(img, sectors, fat, spc);
        insert(img, sectors);
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
    // Returns the full paths in the order the entries are read, with "/" after directories. A
    // failed open comes back as a single "opendir N" element. Whatever non-zero code stops the
    // reading goes to end, the only way for a caller to tell the real end from an error.
    std::vector<std::string> list(const char* p, u16* end = nullptr) {
        std::vector<std::string> out;
        FS_DIR* d;
        u16 rc = FS_Opendir(info, &d, p);
        if (rc) return {"opendir " + std::to_string(rc)};
        FS_DIRENT e;
        while ((rc = FS_Readdir(d, &e)) == 0) out.push_back(std::string(e.path) + ((e.attr & 0x10) ? "/" : ""));
        if (end) *end = rc;
        EXPECT_EQ(FS_Readdir(d, &e), rc);  // the end stays the end
        EXPECT_EQ(FS_Closedir(d), 0);
        return out;
    }
    // Counts the FAT entries that are 0, which marks a free cluster. Numbering starts at 2, and
    // cluster_limit is one past the last.
    u32 free_clusters() {
        u32 n = 0;
        for (u16 c = 2; c < info->cluster_limit; c++) {
            // Starts non-zero, so an entry that the call leaves unset is not counted as free.
            u16 v = 1;
            FS_get_fat_entry(info, c, &v);
            n += v == 0;
        }
        return n;
    }
    // Unmounts first, so that fsck.fat judges the card as the library leaves it, then mounts again
    // so the test can go on. This replaces info.
    void check_clean() {
        eject(img);
        auto r = fsfix::fsck(img);
        EXPECT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
};

TEST_F(FsDir, ListsWhatMtoolsAndTheLibraryMade) {
    img = path("card.img");
    fsfix::mkfs(img, 16384, 16, 2, "-n MYCARD");
    pi_test::write_text(path("t.txt"), "text");
    ASSERT_EQ(sh("mmd -i " + mimg(img) + " ::MDIR && mcopy -i " + mimg(img) + " " + fsfix::q(path("t.txt")) +
                 " ::MDIR/IN.TXT && mcopy -i " + mimg(img) + " " + fsfix::q(path("t.txt")) + " ::TOP.TXT")
                  .status,
              0);
    insert(img, 16384);
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    ASSERT_EQ(FS_Mkdir(info, "\\LIB"), 0);
    ASSERT_EQ(write_file("\\LIB\\A.B", "ab"), "");
    u16 end = 0;
    // The order is that of the entries on the card: mtools' two first, then the library's. The
    // volume label made by "-n MYCARD" is not listed.
    EXPECT_EQ(list("\\", &end), (std::vector<std::string>{"\\MDIR/", "\\TOP.TXT", "\\LIB/"}));
    EXPECT_EQ(end, FS_ERR_END);
    EXPECT_EQ(list("\\MDIR"), (std::vector<std::string>{"\\MDIR\\./", "\\MDIR\\../", "\\MDIR\\IN.TXT"}));
    // Lower case and a trailing separator are accepted; the paths come back in upper case with
    // single separators.
    EXPECT_EQ(list("\\lib\\"), (std::vector<std::string>{"\\LIB\\./", "\\LIB\\../", "\\LIB\\A.B"}));
    FS_DIR* d;
    ASSERT_EQ(FS_Opendir(info, &d, "\\LIB"), 0);
    FS_DIRENT e;
    // Two reads step over "." and "..", so the third one yields A.B.
    FS_Readdir(d, &e);
    FS_Readdir(d, &e);
    ASSERT_EQ(FS_Readdir(d, &e), 0);
    EXPECT_EQ(e.size, 2u);
    EXPECT_GE(e.year, 1980);
    EXPECT_EQ(e.attr & 0x10, 0);
    // FAT stores seconds in units of two, so an odd value cannot come from an entry.
    EXPECT_EQ(e.second % 2, 0);
    EXPECT_EQ(FS_Closedir(d), 0);
    EXPECT_EQ(FS_Readdir(d, &e), FS_ERR_DIR_RECORD);
    EXPECT_EQ(FS_Closedir(d), FS_ERR_DIR_RECORD);
    check_clean();
    auto r = sh("mdir -i " + mimg(img) + " ::LIB");
    // mdir pads the name to 8 columns and adds a space before the extension: 7 + 1 blanks after
    // "A".
    EXPECT_NE(r.output.find("A        B"), std::string::npos) << r.output;
}

TEST_F(FsDir, ListingRecordsAndErrors) {
    fresh();
    ASSERT_EQ(FS_Mkdir(info, "\\A"), 0);
    ASSERT_EQ(write_file("\\F.TXT", "f"), "");
    FS_DIR *a, *b, *c, *d;
    ASSERT_EQ(FS_Opendir(info, &a, "\\"), 0);
    EXPECT_EQ(FS_Opendir(info, &b, "\\"), FS_ERR_DIR_OPEN);
    EXPECT_EQ(FS_Opendir(info, &b, "\\NONE"), FS_ERR_NO_DIR);
    EXPECT_EQ(FS_Opendir(info, &b, "\\F.TXT"), FS_ERR_MODE);
    ASSERT_EQ(FS_Opendir(info, &b, "\\A"), 0);
    // Entries directly in an open directory are guarded.
    EXPECT_EQ(FS_Mkdir(info, "\\A\\B"), FS_ERR_DIR_OPEN);
    FS_FILE* f;
    EXPECT_EQ(FS_Open(info, &f, "\\A\\X.TXT", 0x204), FS_ERR_DIR_OPEN);
    EXPECT_EQ(FS_Delete(info, "\\F.TXT"), FS_ERR_DIR_OPEN);  // the root is open
    EXPECT_EQ(FS_Rename(info, "\\A", "\\Z"), FS_ERR_DIR_OPEN);
    ASSERT_EQ(FS_Opendir(info, &c, "\\A\\."), FS_ERR_PATH);
    // Record a still holds the root, where the new entry would go. Once it is closed the same call
    // succeeds, although \A stays open in b.
    ASSERT_EQ(FS_Mkdir(info, "\\C"), FS_ERR_DIR_OPEN);
    ASSERT_EQ(FS_Closedir(a), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\C"), 0);
    ASSERT_EQ(FS_Opendir(info, &a, "\\C"), 0);
    ASSERT_EQ(FS_Opendir(info, &c, "\\"), 0);
    ASSERT_EQ(FS_Closedir(c), 0);
    EXPECT_EQ(FS_Opendir(info, &d, "\\A\\..\\"), FS_ERR_PATH);
    // A file in the middle of a path counts as a missing directory; as the last part, above, it
    // gives FS_ERR_MODE.
    EXPECT_EQ(FS_Opendir(info, &d, "\\F.TXT\\X"), FS_ERR_NO_DIR);
    ASSERT_EQ(FS_Opendir(info, &c, "\\"), 0);
    // All three records are in use now, yet a directory that is already open is still reported as
    // such. Only other paths, like the missing \ZZ below, get FS_ERR_NO_RECORD.
    EXPECT_EQ(FS_Opendir(info, &d, "\\A"), FS_ERR_DIR_OPEN);
    FS_DIR* none;
    char p[64] = "\\ZZ";
    EXPECT_EQ(FS_Opendir(info, &none, p), FS_ERR_NO_RECORD);
    for (FS_DIR* x : {a, b, c}) EXPECT_EQ(FS_Closedir(x), 0);
    EXPECT_EQ(FS_Mkdir(info, "\\A"), FS_ERR_EXISTS);
    EXPECT_EQ(FS_Mkdir(info, "\\"), FS_ERR_PATH);
    const u32 before = free_clusters();
    // The missing parent must be noticed before a cluster is claimed, or the free count would
    // drop.
    EXPECT_EQ(FS_Mkdir(info, "\\NOPE\\SUB"), FS_ERR_NO_NAME);
    EXPECT_EQ(free_clusters(), before);
    check_clean();
}

TEST_F(FsDir, ADirectoryThatFillsItsCluster) {
    fresh(16, 1);  // 512-byte clusters: 16 entries each
    ASSERT_EQ(FS_Mkdir(info, "\\D"), 0);
    char name[32];
    for (int i = 0; i < 14; i++) {
        snprintf(name, sizeof name, "\\D\\F%02d", i);
        ASSERT_EQ(write_file(name, "x"), "") << name;
    }
    // ".", ".." and 14 files: the cluster is full and the chain ends there.
    u16 end;
    EXPECT_EQ(list("\\D", &end).size(), 16u);
    EXPECT_EQ(end, FS_ERR_END);
    // One more file appends a zero-filled cluster and starts it.
    const u32 before = free_clusters();
    ASSERT_EQ(write_file("\\D\\F14", "y"), "");
    EXPECT_EQ(before - free_clusters(), 2u);  // the directory's and the file's
    // 17 also shows that the rest of the new cluster reads as end markers; stale bytes there would
    // be listed as entries.
    EXPECT_EQ(list("\\D").size(), 17u);
    EXPECT_EQ(read_file("\\D\\F14"), "y");
    check_clean();
}

TEST_F(FsDir, LongListingPathsComeBackEmpty) {
    img = path("card.img");
    fsfix::mkfs(img, 16384, 16, 2);
    // A 60-character directory path, made by mtools with a file whose full
    // path would not fit.
    std::string p, mp = "::";
    // A harmless first command, so that each later one can be joined with " && ".
    std::string cmd = "true";
    for (const char* c : {"D1234567", "D2345678", "D3456789", "D4567890", "D5678901", "D6789012", "D7890"}) {
        p += std::string("\\") + c;
        mp += (mp.size() > 2 ? "/" : "") + std::string(c);
        cmd += " && mmd -i " + mimg(img) + " " + mp;
    }
    // Six parts of 9 characters with their separators and one of 6: 54 + 6 = 60. The file adds 13
    // more, which makes 73.
    ASSERT_EQ(p.size(), 60u);
    pi_test::write_text(path("a.txt"), "a");
    cmd += " && mcopy -i " + mimg(img) + " " + fsfix::q(path("a.txt")) + " " + mp + "/ABCDEFGH.TXT";
    auto r = sh(cmd);
    ASSERT_EQ(r.status, 0) << r.output;
    insert(img, 16384);
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    FS_DIR* d;
    ASSERT_EQ(FS_Opendir(info, &d, p.c_str()), 0);
    FS_DIRENT e;
    EXPECT_EQ(FS_Readdir(d, &e), 0);  // "\.": 62 characters
    EXPECT_EQ(FS_Readdir(d, &e), 0);  // "\..": 63
    EXPECT_EQ(std::string(e.path), p + "\\..");
    EXPECT_EQ(FS_Readdir(d, &e), FS_ERR_LONG_PATH);
    // Only the path is lost: the size is still filled in, and the listing has moved past the
    // entry, so the next read reaches the end.
    EXPECT_EQ(e.path[0], 0);
    EXPECT_EQ(e.size, 1u);
    EXPECT_EQ(FS_Readdir(d, &e), FS_ERR_END);
    EXPECT_EQ(FS_Closedir(d), 0);
}

TEST_F(FsDir, CurrentDirectoryShortensLookups) {
    fresh();
    ASSERT_EQ(FS_Mkdir(info, "\\SUB"), 0);
    ASSERT_EQ(write_file("\\SUB\\IN.TXT", "in"), "");
    EXPECT_EQ(FS_Chdir(info, "\\NONE"), FS_ERR_NO_NAME);
    EXPECT_EQ(FS_Chdir(info, "\\SUB\\IN.TXT"), FS_ERR_MODE);
    ASSERT_EQ(FS_Chdir(info, "\\sub"), 0);
    EXPECT_STREQ(info->cur_path, "\\SUB");
    // Drops the commands of the setup and of FS_Chdir, which may read the root, so that only the
    // file's lookup and read are checked.
    card.trace.clear();
    EXPECT_EQ(read_file("\\SUB\\IN.TXT"), "in");
    for (auto& t : card.trace) {
        // Command 18 is the multiple-block read; its argument is a byte address here, hence the
        // division by 512.
        if (t.cmd == 18) {
            EXPECT_NE(t.arg / 512, info->root_start) << "the root was read";
        }
    }
    ASSERT_EQ(FS_Chdir(info, "\\"), 0);
    EXPECT_STREQ(info->cur_path, "\\");
}

TEST_F(FsDir, AFullRootReusesDeletedEntries) {
    fresh();
    // 512 entries, none free, one of them deleted.
    std::array<u8, 512> s{};
    for (u32 k = 0; k < 32; k++) {
        for (int i = 0; i < 16; i++) {
            u8* e = s.data() + 32 * i;
            snprintf(reinterpret_cast<char*>(e), 12, "F%03u       ", k * 16 + i);
            // Must follow the snprintf, whose terminating zero lands on this byte: "F", 3 digits
            // and 7 blanks fill bytes 0 to 10.
            e[11] = 0x20;
        }
        // 0xE5 as first byte marks a deleted entry. This one is number 7 * 16 + 5 = 117.
        if (k == 7) s[5 * 32] = 0xE5;
        card.put(info->root_start + k, s.data());
    }
    // The entries were put on the card behind the library's back; a new mount makes it start from
    // them.
    ASSERT_EQ(FS_Umount(info), 0);
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    ASSERT_EQ(write_file("\\NEW.TXT", "new"), "");
    EXPECT_EQ(card.sector(info->root_start + 7)[5 * 32], 'N');
    // The one reusable slot is taken, and a FAT16 root has a fixed size, so it cannot grow as \D
    // did.
    EXPECT_EQ(write_file("\\MORE.TXT", "x"), "open " + std::to_string(FS_ERR_FULL));
    EXPECT_EQ(FS_Mkdir(info, "\\MDIR"), FS_ERR_FULL);
    EXPECT_EQ(list("\\").size(), 512u);
    EXPECT_EQ(read_file("\\NEW.TXT"), "new");
}

TEST_F(FsDir, MkdirStopsAtACardFailure) {
    fresh();
    const u32 before = free_clusters();
    card.read_crc_sector = info->root_start;
    EXPECT_EQ(FS_Mkdir(info, "\\X"), 0x0002);
    // The fault must be cleared before list, which reads the same root sector.
    card.read_crc_sector = -1;
    EXPECT_EQ(free_clusters(), before);
    EXPECT_EQ(list("\\").size(), 0u);
}

// A directory of 512 clusters of 128 entries each, the first `used` slots
// taken ("." and ".." first, then files), the rest end markers.
class FsBigDir : public FsDir {
protected:
    std::vector<u16> chain;
    std::vector<u32> first;  // each cluster's first sector
    // Lets the library create \D and extend its chain, then writes all 65,536 slots straight to
    // the card, since creating that many files one by one would be slow.
    void make(u32 used) {
        fresh(16, 8, 65536);
        ASSERT_EQ(FS_Mkdir(info, "\\D"), 0);
        const auto root = card.sector(info->root_start);
        u16 c = 0;
        for (int i = 0; i < 16; i++) {
            // Bytes 26 and 27 of an entry hold its first cluster, low byte first: 05 00 is cluster
            // 5.
            if (std::memcmp(root.data() + 32 * i, "D          ", 11) == 0) c = static_cast<u16>(root[32 * i + 26] | root[32 * i + 27] << 8);
        }
        ASSERT_NE(c, 0);
        chain = {c};
        for (int i = 1; i < kClusters; i++) {
            u16 added = 0;
            ASSERT_EQ(FS_get_space(info, chain.back(), &added), 0);
            chain.push_back(added);
        }
        first.clear();
        // Done while the volume is mounted, because the conversion takes info; the slots are
        // written after the unmount.
        for (u16 cl : chain) first.push_back(FS_cluster_to_sector(info, cl));
        ASSERT_EQ(FS_Umount(info), 0);
        std::array<u8, 512> s{};
        // One sector of 16 slots per pass. With used = 65534 the last pass fills 14 and leaves two
        // zeroed.
        for (u32 k = 0; k < 65536; k += 16) {
            s.fill(0);
            for (u32 j = 0; j < 16 && k + j < used; j++) {
                u8* e = s.data() + 32 * j;
                const u32 n = k + j;
                if (n < 2) {
                    std::memcpy(e, n == 0 ? ".          " : "..         ", 11);
                    e[11] = 0x10;
                } else {
                    char name[12];
                    snprintf(name, sizeof name, "F%07X   ", n);
                    std::memcpy(e, name, 11);
                    e[11] = 0x20;
                }
            }
            card.put(slot_sector(k), s.data());
        }
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
    static constexpr int kClusters = 512;
    // Slot 65534 is in cluster 65534 / 128 = 511 at position 126, so in sector first[511] + 7.
    u32 slot_sector(u32 k) const { return first[k / 128] + (k % 128) / 16; }
};

TEST_F(FsBigDir, ANewEntryPastTheEntryLimitFindsTheDirectoryFull) {
    const std::string full = "open " + std::to_string(FS_ERR_FULL);
    struct {
        u32 used;
        std::string result;
    } cases[] = {
        {65536, full},  // every slot of the chain taken, nothing to grow past
        {65535, full},  // the one free slot would be the 65,536th entry
        {65534, ""},    // the 65,535th entry is the last that fits
        {65520, ""},    // the 65,521st entry still fits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.used);
        make(c.used);
        // Without a search before it the allocation scans for itself.
        fs_ctl(info).hint_dir = fs_ctl(info).hint_sector = 0;
        u32 sector = 0;
        u16 offset = 0;
        // Only looks up a slot: write_file below must still land in the same one. For 65534 used
        // that is offset 32 * 14 = 448.
        const u16 rc = FS_allocate_entry(info, first[0], &sector, &offset);
        if (c.result.empty()) {
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(sector, slot_sector(c.used));
            EXPECT_EQ(offset, 32 * (c.used % 16));
        } else {
            EXPECT_EQ(rc, FS_ERR_FULL);
        }
        EXPECT_EQ(write_file("\\D\\NEW.TXT", "n"), c.result);
        if (c.result.empty()) {
            EXPECT_EQ(std::memcmp(card.sector(slot_sector(c.used)).data() + 32 * (c.used % 16), "NEW     TXT", 11), 0);
            EXPECT_EQ(read_file("\\D\\NEW.TXT"), "n");
        }
        EXPECT_EQ(chain.size(), static_cast<size_t>(kClusters));
        u16 next = 0;
        // Values from 0xFFF8 up end a FAT16 chain, so the last cluster must still have no
        // successor.
        FS_get_fat_entry(info, chain.back(), &next);
        EXPECT_GE(next, 0xFFF8) << "the directory did not grow";
        ASSERT_EQ(FS_Umount(info), 0);
    }
}

TEST_F(FsBigDir, LookupsReachTheLastEntryOfTheLimit) {
    make(65536);
    // These files have size 0, so an empty string means found and read; a failed lookup would give
    // "open N".
    EXPECT_EQ(read_file("\\D\\F000FFFE"), "");  // the 65,535th entry
    // Slot 65535 is filled on the card, but it is the 65,536th entry, where the search no longer
    // looks.
    EXPECT_EQ(read_file("\\D\\F000FFFF"), "open " + std::to_string(FS_ERR_NOT_FOUND));
}

}  // namespace
