// Starting a drive and mounting its user area: the PC without a card, images
// from mkfs.fat with and without a partition table, the FAT kind decision,
// paged FATs, damaged boot sectors and unmounting.
#include <cstring>

#include "fs_fixture.h"
#include "fs_internal.h"

namespace {

using fsfix::Fs;

// Takes a drive from start to unmount and checks the return code, the drive's state and the
// geometry the mount worked out. Most tests write an image to a temporary folder, insert it into
// the simulated card and mount it, then read the fields of the mounted drive. One table uses
// images from mkfs, the other images from a builder tool that can also make boot sectors the mount
// must refuse. The remaining tests change a sector or switch on a read fault after inserting the
// image, since the mount has to meet the changed card. The first two tests need no simulated card.
TEST(FsNoCard, EveryCallEndsAtTheCard) {
    sd_exi_set_ops(nullptr);
    EXPECT_EQ(FS_CardIFReset(), 0);
    EXPECT_EQ(FS_Init(0, 0, 0), 0x0090);
    // A marker that is only compared and not followed: a mount that fails must leave the caller's
    // pointer as it was.
    FS_DRV_INFO* keep = reinterpret_cast<FS_DRV_INFO*>(0x1234);
    FS_DRV_INFO* info = keep;
    EXPECT_EQ(FS_Mount(&info, 0), 0x00F0);
    EXPECT_EQ(info, keep);
    // State 1 is a drive that is not mounted; a successful mount makes it 2.
    EXPECT_EQ(FS_drv_ctl[0].info[0].state, 1);
    EXPECT_EQ(FS_Format("X", 2, 0), FS_ERR_NO_CARD);
    // The last argument is the drive number, and 2 is refused by each of these calls before the
    // missing card matters.
    EXPECT_EQ(FS_Init(0, 0, 2), FS_ERR_PARAM);
    EXPECT_EQ(FS_Mount(&info, 2), FS_ERR_PARAM);
    EXPECT_EQ(FS_Format(nullptr, 2, 2), FS_ERR_PARAM);
    EXPECT_EQ(SDTerm(2), FS_ERR_PARAM);
}

TEST(FsGlue, RandomNumbersAndDates) {
    FS_srand(1, 0);
    EXPECT_EQ(FS_rand(255, 0), 0xCC);
    u8 e[32] = {};
    // The year is stored as an offset from 1980 in seven bits, so 1980 + 127 = 2107 is the last
    // one that fits.
    const FS_DATE last = {2107, 12, 31, 23, 59, 59, 0};
    EXPECT_EQ(FS_set_now_date(e, &last), 0);
    EXPECT_EQ(rd16(e + 24), (127 << 9) | (12 << 5) | 31);
    // Seconds are kept in units of two, so 59 is stored as 29 and the odd second is lost.
    EXPECT_EQ(rd16(e + 22), (23 << 11) | (59 << 5) | 29);
    const FS_DATE late = {2108, 1, 1, 0, 0, 0, 0};
    const FS_DATE early = {1979, 12, 31, 0, 0, 0, 0};
    const FS_DATE bad_month = {2000, 13, 1, 0, 0, 0, 0};
    u8 before[32];
    // A copy of the valid entry shows that a refused date changes none of the 32 bytes.
    memcpy(before, e, 32);
    EXPECT_EQ(FS_set_now_date(e, &late), FS_ERR_DATE);
    EXPECT_EQ(FS_set_now_date(e, &early), FS_ERR_DATE);
    EXPECT_EQ(FS_set_now_date(e, &bad_month), FS_ERR_DATE);
    EXPECT_EQ(memcmp(e, before, 32), 0);
}

// An offset of 0 means an image without a partition table. The kind is 2 for FAT12 and 1 for
// FAT16, while fat holds the bit width given to mkfs.
struct MountCase {
    const char* name;
    u32 card, offset;
    int fat, spc;
    u16 code;
    s16 kind;
};

class FsMount : public Fs, public ::testing::WithParamInterface<MountCase> {};

TEST_P(FsMount, MountsWhatMkfsMade) {
    const MountCase& c = GetParam();
    const std::string img = path("card.img");
    if (c.offset)
        fsfix::mkfs_partitioned(img, c.card, c.offset, c.fat, c.spc);
    else
        fsfix::mkfs(img, c.card, c.fat, c.spc);
    insert(img, c.card);
    // A warning code still means a mounted drive, so the checks on info below apply to bare images
    // as well.
    EXPECT_EQ(mount(), c.code);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->state, 2);
    EXPECT_EQ(info->fat_kind, c.kind);
    EXPECT_EQ(info->boot_pos, c.offset);
    EXPECT_EQ(info->sectors_per_cluster, c.spc);
    EXPECT_EQ(info->fat_mode, 2);
    // The root directory follows the second FAT directly, with no gap between them.
    EXPECT_EQ(info->root_start, info->fat2_start + info->sectors_per_fat);
    // The limit is one past the highest cluster number, because numbering starts at 2. An area of
    // 4,085 clusters has the limit 4,087 and 4,086 as its last number.
    EXPECT_EQ(info->cluster_limit, (info->end - info->data_start) / c.spc + 2);
    // Unmounting twice, and with a file open.
    FS_FILE* f;
    ASSERT_EQ(FS_Open(info, &f, "\\A.TXT", 0x204), 0);
    // An open file blocks the unmount and the drive stays mounted, so closing the file is enough
    // to make the next try work.
    EXPECT_EQ(FS_Umount(info), FS_ERR_BUSY);
    EXPECT_EQ(info->state, 2);
    EXPECT_EQ(FS_Close(f), 0);
    EXPECT_EQ(FS_Umount(info), 0);
    // The same pointer is passed again on purpose: a second unmount is answered with an error
    // code.
    EXPECT_EQ(FS_Umount(info), FS_ERR_NOT_MOUNTED);
}

// Images without a partition table mount with FS_WARN_NO_MBR and those with one return 0. The
// names become part of the test names, so they must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Images, FsMount,
                         ::testing::Values(MountCase{"bare12", 8192, 0, 12, 4, FS_WARN_NO_MBR, 2},
                                           MountCase{"bare16", 16384, 0, 16, 2, FS_WARN_NO_MBR, 1},
                                           MountCase{"part12", 16384, 25, 12, 8, 0, 2},
                                           MountCase{"part16", 32768, 63, 16, 1, 0, 1},
                                           MountCase{"part16big", 65536, 129, 16, 4, 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

// Images from the builder: the FAT kind at exactly 4,085 clusters and FATs
// larger than needed.
struct BuiltCase {
    // Serves as both the test name and the image's file name, which ties a row to the image built
    // for it.
    const char* name;
    std::vector<std::string> args;
    u16 code;
    s16 kind;
    u16 mode;
};

class FsBuilt : public Fs, public ::testing::WithParamInterface<BuiltCase> {
public:
    // Every image of the table is built by one run of the builder.
    static std::string& folder() {
        // Kept in a static because the suite's setup and teardown run outside the single test
        // objects that read it.
        static std::string f;
        return f;
    }
    // Defined below the table, since it goes through its rows.
    static void SetUpTestSuite();
    static void TearDownTestSuite() { fsfix::sh("rm -rf " + fsfix::q(folder())); }
};

TEST_P(FsBuilt, Mounts) {
    const BuiltCase& c = GetParam();
    insert(folder() + "/" + c.name + ".img", 16384);
    EXPECT_EQ(mount(), c.code);
    // A refused boot sector leaves no drive pointer and puts the drive back to the unmounted
    // state. The row's kind and mode are not looked at then.
    if (c.code == FS_ERR_FORMAT) {
        EXPECT_EQ(info, nullptr);
        EXPECT_EQ(FS_drv_ctl[0].info[0].state, 1);
        return;
    }
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->fat_kind, c.kind);
    // Mode 2 goes with FATs of up to 256 sectors in the table; from 257 on the drive is mounted
    // with mode 1 and a paging warning.
    EXPECT_EQ(info->fat_mode, c.mode);
}

// 4,085 clusters: total = reserved + 2 FATs + 32 root sectors + 4,085.
const BuiltCase kBuilt[] = {
    BuiltCase{"c4085_spf12", {"--card", "16384", "--total", "4142", "--spf", "12", "--bits", "12"}, FS_WARN_NO_MBR, 2, 2},
        BuiltCase{"c4085_spf16", {"--card", "16384", "--total", "4150", "--spf", "16"}, FS_WARN_NO_MBR, 1, 2},
        BuiltCase{"c4085_spf13", {"--card", "16384", "--total", "4144", "--spf", "13"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"c4085_label16", {"--card", "16384", "--total", "4150", "--spf", "16", "--type", "FAT16"}, FS_WARN_NO_MBR, 1, 2},
        BuiltCase{"c4085_label12", {"--card", "16384", "--total", "4150", "--spf", "16", "--type", "FAT12"}, FS_WARN_NO_MBR, 1, 2},
        BuiltCase{"part_label_wrong", {"--card", "16384", "--total", "4000", "--spf", "16", "--type", "FAT16", "--offset", "40", "--bits", "12"}, FS_WARN_NO_MBR, 2, 2},
        BuiltCase{"fat256", {"--card", "16384", "--total", "16000", "--spf", "256", "--offset", "16", "--type", "FAT16"}, 0, 1, 2},
        BuiltCase{"fat257", {"--card", "16384", "--total", "16000", "--spf", "257", "--offset", "16", "--type", "FAT16"}, FS_WARN_PAGED, 1, 1},
        BuiltCase{"fat258", {"--card", "16384", "--total", "16000", "--spf", "258", "--offset", "16", "--type", "FAT16"}, FS_WARN_PAGED, 1, 1},
        BuiltCase{"fat300", {"--card", "16384", "--total", "16000", "--spf", "300", "--offset", "16", "--type", "FAT16"}, FS_WARN_PAGED, 1, 1},
        // Damaged or foreign boot sectors.
        BuiltCase{"bps1024", {"--card", "16384", "--total", "8000", "--spf", "16", "--bps", "1024"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"one_fat", {"--card", "16384", "--total", "8000", "--spf", "16", "--fats", "1"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"root224", {"--card", "16384", "--total", "8000", "--spf", "16", "--root", "224"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"spf0", {"--card", "16384", "--total", "8000", "--spf", "0"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"spc3", {"--card", "16384", "--total", "8000", "--spf", "16", "--spc", "3"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"fat32", {"--card", "16384", "--total", "8000", "--spf", "16", "--type", "FAT32"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"reserved_past_end", {"--card", "16384", "--total", "8000", "--spf", "16", "--reserved", "60000"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"total_past_card", {"--card", "16384", "--total", "20000", "--spf", "80"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"total_over_2g", {"--card", "16384", "--total", "4194305", "--spf", "16"}, FS_ERR_FORMAT, 0, 0},
        BuiltCase{"fat_too_small", {"--card", "16384", "--total", "16000", "--spf", "8"}, FS_ERR_FORMAT, 0, 0}};

// At exactly 4,085 clusters the size of the FAT decides. The 4,087 entries, counting the two
// reserved ones, need 6,131 bytes or 12 sectors as FAT12, and 8,174 bytes or 16 sectors as FAT16.
// So 12 mounts as FAT12, 16 as FAT16, and 13 is refused. The type text does not change this: with
// 16 sectors a FAT12 label still gives kind 1.
INSTANTIATE_TEST_SUITE_P(Builder, FsBuilt, ::testing::ValuesIn(kBuilt),
    [](const auto& i) { return std::string(i.param.name); });

void FsBuilt::SetUpTestSuite() {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/pi_sdcard_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    folder() = tmpl;
    std::string batch;
    for (const auto& c : kBuilt) {
        batch += fsfix::q(folder() + "/" + c.name + ".img");
        // Only the path is quoted; the arguments are joined with spaces, so none of them may
        // contain one.
        for (auto& a : c.args) batch += " " + a;
        batch += "\n";
    }
    pi_test::write_text(folder() + "/batch.txt", batch);
    ASSERT_EQ(pi_test::run_tool("sd_fat_image.py", {"--batch", folder() + "/batch.txt"}), 0);
}

TEST_F(Fs, PartitionStartPastTheCardIsFatal) {
    const std::string img = path("p.img");
    fsfix::mkfs_partitioned(img, 16384, 63, 16, 2);
    insert(img, 16384);
    auto s0 = card.sector(0);
    // Sectors run from 0 to 16383, so 16384 is the first start value that lies outside the card.
    wr32(s0.data() + 454, 16384);
    // The vector is a copy of the sector, so the change reaches the card only through put.
    card.put(0, s0.data());
    EXPECT_EQ(mount(), FS_ERR_FORMAT);
    // A partition entry that points at no boot sector: read from sector 0.
    wr32(s0.data() + 454, 100);
    card.put(0, s0.data());
    EXPECT_EQ(mount(), FS_ERR_FORMAT);  // sector 0 holds no boot sector either
}

TEST_F(Fs, FatReadFromTheSecondCopyWhenTheFirstFails) {
    const std::string img = path("c.img");
    fsfix::mkfs(img, 16384, 16, 2);
    insert(img, 16384);
    // Bytes 14 and 15 hold the number of reserved sectors. The volume starts at sector 0 here, so
    // that number is also the sector where the first FAT begins.
    card.read_crc_sector = rd16(card.sector(0).data() + 14);  // the first FAT
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    EXPECT_EQ(info->loaded_copy, 2);
}

TEST_F(Fs, NoCardInTheSlot) {
    // The simulated bus stays installed and only the card is missing, yet FS_Init gives the same
    // 0x0090 as without any device.
    card.present = false;
    ASSERT_EQ(FS_CardIFReset(), 0);
    EXPECT_EQ(FS_Init(0, 0, 0), 0x0090);
    EXPECT_NE(mount(), 0);
    EXPECT_EQ(info, nullptr);
    EXPECT_EQ(FS_Format(nullptr, 2, 0), FS_ERR_NO_CARD);
    EXPECT_TRUE(card.write_commands.empty());
}

TEST_F(Fs, DriveSelectionSelectsOnce) {
    const std::string img = path("c.img");
    fsfix::mkfs(img, 16384, 16, 2);
    insert(img, 16384);
    ASSERT_EQ(mount(), FS_WARN_NO_MBR);
    // A marker value: a fresh selection would clear the word, so finding it unchanged shows that
    // none took place.
    CARD_ErrStatus[0] = 0x1234;
    u8 buf[512];
    FS_IO_RESULT r;
    // The slot is already selected: its error word is not cleared by a select.
    EXPECT_EQ(FS_DrvSel_Select(0x100), 0);
    EXPECT_EQ(CARD_ErrStatus[0], 0x1234);
    EXPECT_EQ(FS_DrvSel_Read(buf, 1, 0, 0, &r, 0x100), 0);
    EXPECT_EQ(FS_DrvSel_Read(buf, 1, 0, 0, &r, 0x200), FS_ERR_PARAM);
    // The last sector of the area can be read, one past it cannot.
    EXPECT_EQ(FS_read_sub(buf, 1, 16383, &r, 1, 0), 0);
    // Two sectors from 16383 would end at 16385, past the area's 16384 sectors.
    EXPECT_EQ(FS_read_sub(buf, 2, 16383, &r, 1, 0), FS_ERR_RANGE);
    EXPECT_EQ(FS_read_sub(buf, 1, 0, &r, 3, 0), FS_ERR_AREA);
    // A failed read reports what arrived, not what was asked for.
    card.read_crc_sector = 5;
    std::vector<u8> big(8 * 512);
    EXPECT_EQ(FS_read_sub(big.data(), 8, 2, &r, 1, 0), 0x0002);
    EXPECT_EQ(r.status, 0x0002);
    EXPECT_EQ(r.bytes, 3u * 512);  // sectors 2 to 4
    // No sector has the number -1, which turns the fault off and lets the same read finish.
    card.read_crc_sector = -1;
    EXPECT_EQ(FS_read_sub(big.data(), 8, 2, &r, 1, 0), 0);
    EXPECT_EQ(r.bytes, 8u * 512);
}

}  // namespace
