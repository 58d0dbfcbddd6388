// FAT entries, allocation, flushing by cluster-aligned groups, the paged FAT
// cache, and damaged images that must end in a code.
#include <cstring>
#include <map>

#include "fs_fixture.h"
#include "fs_internal.h"

namespace {

using fsfix::Fs;
using fsfix::mimg;
using fsfix::sh;

class FsFat : public Fs {
protected:
    std::string img;
    // Builds the image once per argument list; later calls reload it.
    void built(std::vector<std::string> args, u16 code = FS_WARN_NO_MBR) {
        std::string key;
        for (auto& a : args) key += a + "_";
        auto it = images_.find(key);
        if (it == images_.end()) {
            img = path("b" + std::to_string(images_.size()) + ".img");
            args.insert(args.begin(), img);
            ASSERT_EQ(pi_test::run_tool("sd_fat_image.py", args), 0);
            images_[key] = img;
        } else {
            img = it->second;
        }
        insert(img, 16384);
        ASSERT_EQ(mount(), code);
    }
    std::map<std::string, std::string> images_;
    void fresh(int fat, int spc, u32 sectors) {
        img = path("card.img");
        fsfix::mkfs(img, sectors, fat, spc);
        insert(img, sectors);
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
    void check_clean() {
        eject(img);
        auto r = fsfix::fsck(img);
        EXPECT_EQ(r.status, 0) << r.output;
        ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    }
};

TEST_F(FsFat, Fat12EntryAcrossASectorBoundary) {
    fresh(12, 1, 4096);
    ASSERT_EQ(info->fat_kind, 2);
    // Entry 341 starts at byte 511 of the FAT's first sector.
    ASSERT_EQ(FS_set_fat_entry(info, 340, 0xFFF), 0);
    ASSERT_EQ(FS_set_fat_entry(info, 341, 0xABC), 0);
    ASSERT_EQ(FS_set_fat_entry(info, 342, 0xFFF), 0);
    u16 v = 0;
    EXPECT_EQ(FS_get_fat_entry(info, 341, &v), 0);
    EXPECT_EQ(v, 0xABC);
    EXPECT_EQ(FS_get_fat_entry(info, 340, &v), 0);
    EXPECT_EQ(v, 0xFFF);
    EXPECT_EQ(info->dirty_map[0] & 0xC0, 0xC0);
    ASSERT_EQ(FS_set_fat_entry(info, 341, 0xFFF), 0);
    ASSERT_EQ(FS_fat_sync(info), 0);
    for (u32 base : {info->fat1_start, info->fat2_start}) {
        EXPECT_EQ(card.sector(base)[511], 0xFF);
        EXPECT_EQ(card.sector(base + 1)[0], 0xFF);
    }
    EXPECT_EQ(FS_get_fat_entry(info, 1, &v), FS_ERR_PARAM);
    EXPECT_EQ(FS_get_fat_entry(info, info->cluster_limit, &v), FS_ERR_PARAM);
    // Three one-cluster chains that fsck.fat then finds lost: put them in a
    // file instead.
    ASSERT_EQ(FS_set_fat_entry(info, 340, 341), 0);
    ASSERT_EQ(FS_set_fat_entry(info, 341, 342), 0);
    std::array<u8, 512> root = card.sector(info->root_start);
    memcpy(root.data(), "CHAIN   BIN", 11);
    root[11] = 0x20;
    wr16(root.data() + 26, 340);
    wr32(root.data() + 28, 3 * 512);
    card.put(info->root_start, root.data());
    check_clean();
}

TEST_F(FsFat, AllocationWrapsToTheStart) {
    fresh(16, 2, 16384);
    for (u32 c = 3; c < info->cluster_limit; c++) ASSERT_EQ(FS_set_fat_entry(info, c, 0xFFFF), 0);
    info->search_start = static_cast<u16>(info->cluster_limit - 5);
    u16 got;
    ASSERT_EQ(FS_get_space(info, 0, &got), 0);
    EXPECT_EQ(got, 2);
    EXPECT_EQ(info->search_start, 2);
    EXPECT_EQ(FS_get_space(info, 0, &got), FS_ERR_FULL);
    EXPECT_EQ(got, 0xFFFF);
    EXPECT_EQ(FS_get_space(info, 1, &got), FS_ERR_PARAM);
}

TEST_F(FsFat, ReleasingOnlyTheLastCluster) {
    fresh(16, 2, 16384);
    u16 a, b, c;
    ASSERT_EQ(FS_get_space(info, 0, &a), 0);
    ASSERT_EQ(FS_get_space(info, a, &b), 0);
    ASSERT_EQ(FS_get_space(info, a, &c), 0);
    EXPECT_EQ(FS_get_next_cluster(info, a), b);
    EXPECT_EQ(FS_get_next_cluster(info, b), c);
    EXPECT_EQ(FS_get_previous_cluster(info, a, c), b);
    EXPECT_EQ(FS_get_previous_cluster(info, a, a), FS_CL_INVALID);
    EXPECT_EQ(FS_release_space(info, a, b), FS_ERR_PARAM);
    EXPECT_EQ(FS_get_next_cluster(info, b), c);
    EXPECT_EQ(FS_release_space(info, a, c), 0);
    EXPECT_EQ(FS_get_next_cluster(info, b), FS_CL_END);
    EXPECT_EQ(FS_get_next_cluster(info, c), FS_CL_FREE);
    EXPECT_EQ(FS_fat_clear(a, info), 0);
    EXPECT_EQ(FS_get_next_cluster(info, a), FS_CL_FREE);
}

TEST_F(FsFat, FlushWritesPerClusterAlignedGroupAndCopy) {
    // FAT12: copies at sectors 1-16 and 17-32, clusters of four sectors.
    // FAT16: copies at 1-32 and 33-64, clusters of two.
    const std::vector<std::string> fat12 = {"--card", "16384", "--total", "16000", "--spc", "4", "--spf", "16", "--bits", "12"};
    const std::vector<std::string> fat16 = {"--card", "16384", "--total", "16000", "--spc", "2", "--spf", "32", "--type", "FAT16"};
    struct {
        bool is16;
        std::vector<u16> clusters;
        std::vector<std::pair<u32, u32>> writes;
    } rows[] = {
        {false, {10}, {{1, 3}, {17, 3}}},
        {false, {10, 300, 1000}, {{1, 3}, {17, 3}}},  // FAT sectors 0 to 2: one group
        {false, {3000}, {{9, 3}, {25, 3}}},           // FAT sector 8: the rest of its group
        {false, {10, 3000}, {{1, 3}, {9, 3}, {17, 3}, {25, 3}}},
        {false, {3900}, {{12, 4}, {28, 4}}},
        {true, {10}, {{1, 1}, {33, 1}}},
        {true, {1000}, {{4, 2}, {36, 2}}},
        {true, {10, 256}, {{1, 1}, {2, 2}, {33, 1}, {34, 2}}},
    };
    for (auto& row : rows) {
        built(row.is16 ? fat16 : fat12);
        ASSERT_EQ(info->fat1_start, 1u);
        ASSERT_EQ(info->fat_kind, row.is16 ? 1 : 2);
        for (u16 c : row.clusters) ASSERT_EQ(FS_set_fat_entry(info, c, 0xFFFF), 0);
        card.write_commands.clear();
        ASSERT_EQ(FS_fat_sync(info), 0);
        EXPECT_EQ(card.write_commands, row.writes) << row.clusters[0];
        EXPECT_EQ(info->pending_runs, 0);
        FS_Umount(info);
    }
    // Past 512 pending runs the area is flushed before the change; reaching
    // 512 exactly is still allowed.
    built(fat12);
    ASSERT_EQ(FS_set_fat_entry(info, 10, 0xFFFF), 0);
    EXPECT_EQ(info->pending_runs, 2);
    info->pending_runs = 510;
    card.write_commands.clear();
    ASSERT_EQ(FS_set_fat_entry(info, 3000, 0xFFFF), 0);
    EXPECT_TRUE(card.write_commands.empty()) << "510 + 2 runs: no flush";
    EXPECT_EQ(info->pending_runs, 512);
    ASSERT_EQ(FS_fat_sync(info), 0);
    ASSERT_EQ(FS_set_fat_entry(info, 10, 0xFFFF), 0);
    info->pending_runs = 511;
    card.write_commands.clear();
    ASSERT_EQ(FS_set_fat_entry(info, 3000, 0xFFFF), 0);
    EXPECT_EQ(card.write_commands, (std::vector<std::pair<u32, u32>>{{1, 3}, {17, 3}}));
    EXPECT_EQ(info->pending_runs, 2);
}

TEST_F(FsFat, PagedCacheKeepsEveryChange) {
    // A FAT declared at 258 sectors is held page by page.
    built({"--card", "16384", "--total", "16000", "--spf", "258", "--offset", "16", "--type", "FAT16"}, FS_WARN_PAGED);
    ASSERT_EQ(info->fat_mode, 1);
    // Three pages for the user area: changes in ten FAT sectors must push
    // changed pages out to both copies.
    FS_drv_ctl[0].cache_bytes = 5 * 512;
    for (u16 s = 0; s < 10; s++) ASSERT_EQ(FS_set_fat_entry(info, s * 256 + 7, 0x1000 + s), 0) << s;
    for (u16 s = 0; s < 10; s++) {
        u16 v;
        ASSERT_EQ(FS_get_fat_entry(info, s * 256 + 7, &v), 0);
        EXPECT_EQ(v, 0x1000 + s);
    }
    ASSERT_EQ(FS_fat_sync(info), 0);
    for (u16 s = 0; s < 10; s++)
        for (u32 base : {info->fat1_start, info->fat2_start})
            EXPECT_EQ(rd16(card.sector(base + s).data() + 14), 0x1000 + s) << s;
    // Files work through the pages as well.
    ASSERT_EQ(write_file("\\PAGED.TXT", std::string(3000, 'p')), "");
    EXPECT_EQ(read_file("\\PAGED.TXT"), std::string(3000, 'p'));
}

// Damaged images end in a code, not a crash or a loop.
TEST_F(FsFat, DamagedChainsAndEntries) {
    fresh(16, 2, 16384);
    const std::string data(3 * 1024, 'd');
    ASSERT_EQ(write_file("\\LOOP.BIN", data), "");
    ASSERT_EQ(write_file("\\CROSS.BIN", data), "");
    ASSERT_EQ(write_file("\\RANGE.BIN", data), "");
    ASSERT_EQ(write_file("\\FIRST.BIN", data), "");
    ASSERT_EQ(FS_Mkdir(info, "\\SELF"), 0);
    auto first_of = [&](const char* p) {
        FS_FILE* f;
        EXPECT_EQ(FS_Open(info, &f, p, 1), 0);
        const u16 c = f->first_cluster;
        FS_Close(f);
        return c;
    };
    const u16 loop = first_of("\\LOOP.BIN"), cross = first_of("\\CROSS.BIN"), range = first_of("\\RANGE.BIN");
    // LOOP's third cluster leads back to its first; CROSS shares LOOP's
    // chain; RANGE's second link points past the volume.
    const u16 loop3 = FS_get_next_cluster(info, FS_get_next_cluster(info, loop));
    ASSERT_EQ(FS_set_fat_entry(info, loop3, loop), 0);
    ASSERT_EQ(FS_set_fat_entry(info, FS_get_next_cluster(info, range), 0xFFF0), 0);
    ASSERT_EQ(FS_fat_sync(info), 0);
    std::array<u8, 512> root = card.sector(info->root_start);
    for (int i = 0; i < 16; i++) {
        u8* e = root.data() + 32 * i;
        if (memcmp(e, "CROSS   BIN", 11) == 0) wr16(e + 26, loop);
        if (memcmp(e, "FIRST   BIN", 11) == 0) wr16(e + 26, 0xFFF0);
        if (memcmp(e, "SELF       ", 11) == 0) {
            // The directory's cluster links to itself.
            const u16 c = rd16(e + 26);
            FS_set_fat_entry(info, c, c);
            FS_fat_sync(info);
        }
    }
    card.put(info->root_start, root.data());
    ASSERT_EQ(FS_Umount(info), 0);
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    (void)cross;

    FS_FILE* f;
    FS_IO_RESULT r;
    std::vector<char> buf(64 * 1024);
    // A loop: reads stop at the size, appends find no end.
    ASSERT_EQ(FS_Open(info, &f, "\\LOOP.BIN", 0x004), 0);
    EXPECT_EQ(FS_Read(f, buf.data(), 3 * 1024, 0, &r), 0);
    EXPECT_EQ(r.bytes, 3u * 1024);
    EXPECT_EQ(FS_Seek(f, 0, FS_SEEK_END), 0);
    EXPECT_EQ(FS_Close(f), 0);
    u16 got;
    EXPECT_EQ(FS_get_space(info, loop, &got), FS_ERR_CHAIN);
    EXPECT_EQ(FS_release_space(info, loop, loop3), FS_ERR_CHAIN);
    // A link out of range.
    ASSERT_EQ(FS_Open(info, &f, "\\RANGE.BIN", 1), 0);
    EXPECT_EQ(FS_Read(f, buf.data(), 3 * 1024, 0, &r), FS_ERR_CHAIN);
    EXPECT_EQ(r.bytes, 1024u * 2);
    EXPECT_EQ(FS_Close(f), 0);
    EXPECT_EQ(FS_Open(info, &f, "\\FIRST.BIN", 1), FS_ERR_CLUSTER);
    EXPECT_EQ(FS_Delete(info, "\\FIRST.BIN"), FS_ERR_CLUSTER);
    // Cross-linked: deleting one frees the shared chain once; the other then
    // reads a broken chain.
    EXPECT_EQ(FS_Delete(info, "\\LOOP.BIN"), FS_ERR_CHAIN);
    ASSERT_EQ(FS_Open(info, &f, "\\CROSS.BIN", 1), 0);
    EXPECT_EQ(FS_Read(f, buf.data(), 3 * 1024, 0, &r), FS_ERR_CHAIN);
    EXPECT_EQ(FS_Close(f), 0);
    // A directory whose chain loops: lookups and listings end.
    FS_FILE* g;
    EXPECT_EQ(FS_Open(info, &g, "\\SELF\\NONE.TXT", 1), FS_ERR_NOT_FOUND);
    FS_DIR* d;
    ASSERT_EQ(FS_Opendir(info, &d, "\\SELF"), 0);
    FS_DIRENT e;
    u16 rc;
    u32 n = 0;
    while ((rc = FS_Readdir(d, &e)) == 0) n++;
    EXPECT_TRUE(rc == FS_ERR_END || rc == FS_ERR_CHAIN) << rc;
    EXPECT_LE(n, 2u);
    FS_Closedir(d);
}

TEST_F(FsFat, LongNameRunsStopAtTwenty) {
    fresh(16, 1, 16384);
    // 25 long-name entries in front of one 8.3 entry, over two sectors.
    std::array<u8, 512> s0{}, s1{};
    for (int i = 0; i < 25; i++) {
        u8* e = (i < 16 ? s0.data() : s1.data()) + 32 * (i % 16);
        e[0] = static_cast<u8>(0x40 | (25 - i));
        e[11] = 0x0F;
    }
    u8* file = s1.data() + 32 * 9;
    memcpy(file, "VICTIM  TXT", 11);
    file[11] = 0x20;
    card.put(info->root_start, s0.data());
    card.put(info->root_start + 1, s1.data());
    ASSERT_EQ(FS_Delete(info, "\\VICTIM.TXT"), 0);
    auto a = card.sector(info->root_start), b = card.sector(info->root_start + 1);
    int marked = 0;
    for (int i = 0; i < 25; i++) marked += ((i < 16 ? a : b)[32 * (i % 16)] == 0xE5);
    EXPECT_EQ(marked, 20);
    EXPECT_EQ(b[32 * 9], 0xE5);
    EXPECT_EQ(a[0], 0x40 | 25);  // the oldest five stay
}

TEST_F(FsFat, LongNamesOverSectorsAndClusters) {
    fresh(16, 1, 16384);
    // Root: three long-name entries over two sectors, written back at once.
    std::array<u8, 512> s0{}, s1{};
    for (int i = 0; i < 14; i++) s0[32 * i] = 0xE5;
    for (int i : {14, 15}) {
        s0[32 * i] = static_cast<u8>(i == 14 ? 0x43 : 0x02);
        s0[32 * i + 11] = 0x0F;
    }
    s1[0] = 0x01;
    s1[11] = 0x0F;
    memcpy(s1.data() + 32, "THREE   TXT", 11);
    s1[32 + 11] = 0x20;
    card.put(info->root_start, s0.data());
    card.put(info->root_start + 1, s1.data());
    card.write_commands.clear();
    ASSERT_EQ(FS_Delete(info, "\\THREE.TXT"), 0);
    EXPECT_EQ(card.write_commands, (std::vector<std::pair<u32, u32>>{{info->root_start, 2}}));
    EXPECT_EQ(card.sector(info->root_start)[32 * 14], 0xE5);
    EXPECT_EQ(card.sector(info->root_start)[32 * 15], 0xE5);
    EXPECT_EQ(card.sector(info->root_start + 1)[0], 0xE5);
    EXPECT_EQ(card.sector(info->root_start + 1)[32], 0xE5);
    // A sub-directory: the entry opens its second cluster, its long names end
    // the first; the walk goes back through the chain.
    ASSERT_EQ(FS_Mkdir(info, "\\D"), 0);
    for (int i = 0; i < 12; i++) ASSERT_EQ(write_file(("\\D\\F" + std::to_string(i)).c_str(), "x"), "");
    // ".", "..", F0-F11 fill 14 slots; two long names and then the file.
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\D\\F11", 1), 0);
    const u32 first = f->entry_sector;
    FS_Close(f);
    auto a = card.sector(first);
    for (int i : {14, 15}) {
        memset(a.data() + 32 * i, 0, 32);
        a[32 * i] = static_cast<u8>(i == 14 ? 0x42 : 0x01);
        a[32 * i + 11] = 0x0F;
    }
    card.put(first, a.data());
    ASSERT_EQ(write_file("\\D\\LAST.TXT", "l"), "");
    ASSERT_EQ(FS_Open(info, &f, "\\D\\LAST.TXT", 1), 0);
    const u32 last = f->entry_sector;
    EXPECT_EQ(f->entry_offset, 0);
    EXPECT_NE(last, first);
    FS_Close(f);
    ASSERT_EQ(FS_Delete(info, "\\D\\LAST.TXT"), 0);
    EXPECT_EQ(card.sector(last)[0], 0xE5);
    EXPECT_EQ(card.sector(first)[32 * 14], 0xE5);
    EXPECT_EQ(card.sector(first)[32 * 15], 0xE5);
    EXPECT_EQ(card.sector(first)[32 * 13], 'F');  // F11 stays
}

TEST_F(FsFat, DirectoryWithoutEndMarker) {
    fresh(16, 2, 16384);
    // Every root entry used by a label-like entry that searches skip.
    std::array<u8, 512> s{};
    for (int i = 0; i < 16; i++) {
        memcpy(s.data() + 32 * i, "XXXXXXXXXXX", 11);
        s[32 * i + 11] = 0x08;
    }
    for (u32 k = 0; k < 32; k++) card.put(info->root_start + k, s.data());
    FS_FILE* f;
    EXPECT_EQ(FS_Open(info, &f, "\\A.TXT", 1), FS_ERR_NOT_FOUND);
    EXPECT_EQ(FS_Open(info, &f, "\\A.TXT", 0x204), FS_ERR_FULL);
    FS_DIR* d;
    ASSERT_EQ(FS_Opendir(info, &d, "\\"), 0);
    FS_DIRENT e;
    EXPECT_EQ(FS_Readdir(d, &e), FS_ERR_END);
    FS_Closedir(d);
}

}  // namespace
