// Formatting by the SD card layout tables, checked by fsck.fat and mtools.
#include <cstring>

#include "fs_fixture.h"
#include "fs_internal.h"

// Formats simulated cards and checks the result three ways: through the layout globals, through
// the raw sectors, and by mounting the drive and handing its image to outside tools. Each test
// sets the card's size registers first, then resets the interface and starts the drive, because
// the format works from the size the drive has found. The parameterised test compares one table
// row with everything the format leaves behind. The other tests cover refused arguments and sizes,
// labels, large-block cards and the erasing format. The globals keep the values of the latest
// format, so they are read right after the call they belong to.
extern u16 FS_FAT_SC, FS_gl_bu, FS_FAT_SF, FS_FAT_SSA, FS_FAT_MBR;
extern u8 FS_FAT_MODE;
extern u32 FS_FAT_MAX;

namespace {

using fsfix::Fs;
using fsfix::mimg;
using fsfix::sh;

class FsFormat : public Fs {
protected:
    // The size goes in before the reset and FS_Init, so that the drive starts with it. A failed
    // ASSERT here ends only this helper, not the test that called it.
    void card_of(u32 user, u32 prot) {
        card.set_size(user, prot, 0x32);
        ASSERT_EQ(FS_CardIFReset(), 0);
        ASSERT_EQ(FS_Init(0, 0, 0), 0);
    }
};

// A start of N means the partition begins at sector N, and data is counted from the card's first
// sector, not from the partition's.
struct Row {
    u32 user, prot;
    u16 cluster, bu;
    u8 mode;  // 2 FAT12, 1 FAT16
    u16 spf, start;
    u32 data;
    bool oracle;  // small enough to hand to fsck.fat and mtools
};

class FsFormatRows : public FsFormat, public ::testing::WithParamInterface<Row> {};

TEST_P(FsFormatRows, LaysOutTheTableRow) {
    const Row& r = GetParam();
    card_of(r.user, r.prot);
    ASSERT_EQ(FS_Format("sd card", 2, 0), 0);
    EXPECT_EQ(FS_FAT_SC, r.cluster);
    EXPECT_EQ(FS_gl_bu, r.bu);
    EXPECT_EQ(FS_FAT_MODE, r.mode);
    EXPECT_EQ(FS_FAT_SF, r.spf);
    EXPECT_EQ(FS_FAT_MBR, r.start);
    // The offset to the data covers the boot sector, two FATs and 32 root sectors. For the first
    // row that is 1 + 2 * 3 + 32 = 39, and 25 + 39 = 64.
    EXPECT_EQ(FS_FAT_MBR + FS_FAT_SSA, r.data);
    // Every system-area write is a 32-sector block.
    for (auto& w : card.write_commands) EXPECT_EQ(w.second, 32u);
    const auto mbr = card.sector(0);
    // The first partition entry begins at byte 446, so its start sector is at 446 + 8 = 454 and
    // its sector count at 458. The first row gives 25 and 15680 - 25 = 15655.
    EXPECT_EQ(rd32(mbr.data() + 454), r.start);
    EXPECT_EQ(rd32(mbr.data() + 458), r.user - r.start);
    EXPECT_EQ(mbr[510], 0x55);
    const auto pbs = card.sector(r.start);
    // In a FAT12 or FAT16 boot sector the volume label takes 11 bytes at 43 and the type text 8
    // bytes at 54, both padded with spaces and without a terminator, hence memcmp.
    EXPECT_EQ(memcmp(pbs.data() + 43, "SD CARD    ", 11), 0);
    EXPECT_EQ(memcmp(pbs.data() + 54, r.mode == 1 ? "FAT16   " : "FAT12   ", 8), 0);
    // The library mounts what it formatted, with the table's geometry.
    FS_DRV_INFO* info = nullptr;
    ASSERT_EQ(FS_Mount(&info, 0), 0);
    EXPECT_EQ(info->data_start, r.data);
    EXPECT_EQ(info->fat_kind, r.mode);
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\HELLO.TXT", 0x204), 0);
    FS_IO_RESULT io;
    ASSERT_EQ(FS_Write(f, "formatted", 9, 0, &io), 0);
    ASSERT_EQ(FS_Close(f), 0);
    ASSERT_EQ(FS_Mkdir(info, "\\DIR"), 0);
    // Unmounting comes before the image is saved, so the tools see the volume as the library
    // leaves it.
    ASSERT_EQ(FS_Umount(info), 0);
    if (!r.oracle) return;
    const std::string img = path("fmt.img");
    ASSERT_TRUE(card.save_file(img));
    auto ck = fsfix::fsck(img, r.start, r.user - r.start);
    EXPECT_EQ(ck.status, 0) << ck.output;
    auto t = sh("mtype -i " + mimg(img, r.start) + " ::HELLO.TXT");
    EXPECT_EQ(t.output, "formatted");
    if (r.user > 16384) return;  // reading back a large card is slow
    pi_test::write_text(path("m.txt"), "from mtools");
    ASSERT_EQ(sh("mcopy -i " + mimg(img, r.start) + " " + fsfix::q(path("m.txt")) + " ::DIR/M.TXT").status, 0);
    // mcopy changed only the image file, so the card has to be loaded again before the mount can
    // find M.TXT.
    ASSERT_TRUE(card.load_file(img));
    ASSERT_EQ(FS_Mount(&info, 0), 0);
    ASSERT_EQ(FS_Open(info, &f, "\\DIR\\M.TXT", 1), 0);
    // The zeroed buffer is longer than the 11 bytes of text, which leaves a terminator for the
    // string comparison.
    char buf[32] = {};
    EXPECT_EQ(FS_Read(f, buf, sizeof buf, 0, &io), 0);
    EXPECT_STREQ(buf, "from mtools");
    FS_Close(f);
    FS_Umount(info);
}

INSTANTIATE_TEST_SUITE_P(Table, FsFormatRows,
                         ::testing::Values(Row{15680, 704, 16, 16, 2, 3, 25, 64, true},
                                           Row{124160, 1280, 32, 32, 2, 12, 39, 96, true},
                                           Row{262144, 1024, 32, 64, 1, 32, 95, 192, true},
                                           Row{1003520, 8192, 32, 128, 1, 123, 233, 512, false}));

TEST_F(FsFormat, RefusalsAndLabels) {
    card_of(15680, 704);
    // Twelve characters do not fit the 11-byte label field.
    EXPECT_EQ(FS_Format("123456789012", 2, 0), FS_ERR_PARAM);
    EXPECT_EQ(FS_Format("x", 3, 0), FS_ERR_PARAM);
    EXPECT_EQ(FS_Format_sub(nullptr, 2, 3, 1, true, 0), FS_ERR_PARAM);
    // The refusals above come before the first write, so a bad argument leaves the card as it was.
    EXPECT_TRUE(card.write_commands.empty());
    // Leading spaces are dropped and letters become capitals, so this label is stored as ABC and
    // eight spaces.
    ASSERT_EQ(FS_Format("  abc", 2, 0), 0);
    EXPECT_EQ(memcmp(card.sector(25).data() + 43, "ABC        ", 11), 0);
    // The label is the root's first entry.
    const auto root = card.sector(25 + 1 + 2 * 3);
    EXPECT_EQ(memcmp(root.data(), "ABC        ", 11), 0);
    // 0x28 is the volume label attribute 0x08 with the archive bit 0x20.
    EXPECT_EQ(root[11], 0x28);
    ASSERT_EQ(FS_Format(nullptr, 2, 0), 0);
    EXPECT_EQ(memcmp(card.sector(25).data() + 43, "NO NAME    ", 11), 0);
    // Without a label the root gets no entry: a first byte of 0 ends a FAT directory. The boot
    // sector still says NO NAME.
    EXPECT_EQ(card.sector(25 + 1 + 2 * 3)[0], 0);
    FS_DRV_INFO* info = nullptr;
    ASSERT_EQ(FS_Mount(&info, 0), 0);
    EXPECT_EQ(FS_Format(nullptr, 2, 0), FS_ERR_MOUNTED);
    FS_Umount(info);
    // Serial numbers come from the drive's generator.
    FS_srand(1, 0);
    ASSERT_EQ(FS_Format(nullptr, 2, 0), 0);
    // The serial number takes bytes 39 to 42, so this is its second byte. The value depends on the
    // seed set just before the format.
    EXPECT_EQ(card.sector(25)[40], 0xCC);
}

TEST_F(FsFormat, SizesOutsideTheTables) {
    // 4,194,304 user sectors (2 GB, 1,024-byte blocks) and a protected area.
    sdsim::make_csd(card.csd, 4095, 7, 10, 10, 0x32);
    card.sdstatus[7] = 1;
    ASSERT_EQ(FS_CardIFReset(), 0);
    ASSERT_EQ(FS_Init(0, 0, 0), 0);
    EXPECT_EQ(FS_Format(nullptr, 2, 0), FS_ERR_CARD_SIZE);
    card_of(48, 0);
    EXPECT_EQ(FS_Format(nullptr, 2, 0), FS_ERR_TOO_SMALL);
    card_of(131072, 0);
    EXPECT_EQ(FS_Format_sub(nullptr, 2, 1, 1, true, 0), FS_ERR_TOO_LARGE);
    EXPECT_TRUE(card.write_commands.empty());
}

TEST_F(FsFormat, LargeBlockCardsCountAtFullSize) {
    // 1 GB of 1,024-byte blocks: 2,097,152 sectors.
    sdsim::make_csd(card.csd, 4095, 6, 10, 10, 0x32);
    ASSERT_EQ(FS_CardIFReset(), 0);
    ASSERT_EQ(FS_Init(0, 0, 0), 0);
    ASSERT_EQ(FS_Format(nullptr, 2, 0), 0);
    EXPECT_EQ(FS_FAT_SC, 32);
    EXPECT_EQ(FS_FAT_MODE, 1);
    const auto mbr = card.sector(0);
    // Start plus length must land exactly on the card's end, so no sectors are lost behind the
    // partition.
    EXPECT_EQ(rd32(mbr.data() + 454) + rd32(mbr.data() + 458), 2097152u);
    FS_DRV_INFO* info = nullptr;
    ASSERT_EQ(FS_Mount(&info, 0), 0);
    EXPECT_EQ(info->area_size, 2097152u);
    EXPECT_EQ(info->end, 2097152u);
    FS_Umount(info);
}

TEST_F(FsFormat, FullFormatErasesTheDataArea) {
    card_of(2048, 0);
    ASSERT_EQ(FS_Format(nullptr, 1, 0), 0);
    // This has to hold before going on, because the data start below is fixed at 29 + 1 + 2 * 1 +
    // 32 = 64.
    ASSERT_EQ(FS_FAT_MBR, 29);
    // Cluster numbers start at 2, so a highest number of N stands for N - 1 clusters, here of 16
    // sectors.
    const u32 data = 64, sectors = (FS_FAT_MAX - 1) * 16;
    EXPECT_EQ(card.sector(data)[0], 0xFF);
    EXPECT_EQ(card.sector(data + sectors - 1)[511], 0xFF);
    // The sector right behind the last cluster still reads 0, so the erase stops at the end of the
    // data area.
    EXPECT_EQ(card.sector(data + sectors)[0], 0);
    for (auto& w : card.write_commands) EXPECT_LE(w.second, 32u);
    const std::string img = path("full.img");
    ASSERT_TRUE(card.save_file(img));
    auto ck = fsfix::fsck(img, 29, 2048 - 29);
    EXPECT_EQ(ck.status, 0) << ck.output;
}

}  // namespace
