// The town's 8-bit save image: the fresh image, setup and check, the host
// file with short, damaged and hostile files, and saves killed mid-write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "pi_test.h"
#include "Ruvex/ruvex/ruvex_save.h"
#include "scenes/ruvex_town_save.h"

namespace {

const char* kFile = "save/card_a/PellavineOsk_F_SAVE.sav";

std::vector<u8> fresh_bytes() {
    // Written out from the format: header, then four records.
    std::vector<u8> img(6592, 0);
    memcpy(img.data(), "VPLJFSC\x1A", 8);
    img[8] = 1;
    img[10] = 64;
    img[12] = 1632 & 0xFF;
    img[13] = 1632 >> 8;
    img[14] = 1;
    u8 sum = 0;
    for (int i = 0; i < 64; i++) sum += img[i];
    img[11] = (u8)-sum;
    for (int r = 0; r < 4; r++) {
        u8* rec = img.data() + 64 + r * 1632;
        rec[0] = 'D';
        rec[1] = 0x31;
        rec[3] = (u8)r;
        rec[2] = (u8)-(u8)('D' + 0x31 + r);
    }
    return img;
}

TEST(RuvexSave, FreshImageAndSums) {
    std::vector<u8> img(6592, 0xAB);
    ruvex_save_data_init(img.data(), 1632, ruvex_town_save_id);
    EXPECT_EQ(img, fresh_bytes());
    EXPECT_EQ(calcSum(img.data(), 64), 0);
    for (int r = 0; r < 4; r++) EXPECT_EQ(calcSum(img.data() + 64 + r * 1632, 1632), 0);
    EXPECT_EQ(ruvex_save_data_check(img.data(), -1, ruvex_town_save_id), 0);
    EXPECT_EQ(ruvex_save_data_check(img.data(), -1, ruvex_card_save_id), -1);
}

TEST(RuvexSave, SetupAndCheckCases) {
    struct Case {
        const char* what;
        int at;     // byte to change
        u8 value;
        s32 check;  // before setup
        u8 after;   // the byte after setup
    } cases[] = {
        {"version 0.1 passes, then becomes 1.0", 8, 0, 0, 1},
        {"record version 0x30 kept", 64 + 1, 0x30, 0, 0x30},
        {"record version 0x32 repaired", 64 + 1, 0x32, 0, 0x31},
        {"record number repaired", 64 + 1632 + 3, 7, 0, 1},
        {"marker repaired", 64, 'E', -1, 'D'},
        {"hostile record size", 12, 0xFF, -1, 1632 & 0xFF},
        {"id repaired", 0, 'X', -1, 'V'},
    };
    for (const Case& c : cases) {
        std::vector<u8> img = fresh_bytes();
        img[c.at] = c.value;
        if (c.at == 8) img[9] = 1;
        // Keep sums right where the case is about a field, not a sum.
        if (c.at < 64) {
            img[11] = 0;
            img[11] = (u8)-calcSum(img.data(), 64);
        } else {
            u8* rec = img.data() + 64 + ((c.at - 64) / 1632) * 1632;
            rec[2] = 0;
            rec[2] = (u8)-calcSum(rec, 1632);
        }
        if (c.at == 12 || c.at == 0) img[11] ^= 1;  // these also break the sum
        EXPECT_EQ(ruvex_save_data_check(img.data(), -1, ruvex_town_save_id), c.check) << c.what;
        ruvex_save_data_setup(img.data(), 1632, ruvex_town_save_id);
        EXPECT_EQ(img[c.at], c.after) << c.what;
        EXPECT_EQ(ruvex_save_data_check(img.data(), -1, ruvex_town_save_id), 0) << c.what;
    }
    // The end-of-game check skips one record.
    std::vector<u8> img = fresh_bytes();
    img[64 + 2 * 1632 + 100] = 5;
    EXPECT_EQ(ruvex_save_data_check(img.data(), -1, ruvex_town_save_id), -1);
    EXPECT_EQ(ruvex_save_data_check(img.data(), 2, ruvex_town_save_id), 0);
}

TEST(RuvexSave, SaveAndLoadTheHostFile) {
    pi_test::ScratchDir dir;
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    ruvexCommonSave[64 + 1632 + 8] = 0x42;  // player 1's data
    ruvexCommonSave[64 + 1632 + 2] -= 0x42;
    ASSERT_EQ(ruvex_internal_data_save(), 0);
    std::vector<u8> first = pi_test::read_file(kFile);
    ASSERT_EQ(first.size(), 6592u);
    EXPECT_EQ(first[14], 0);  // no longer fresh
    ASSERT_EQ(ruvex_internal_data_save(), 0);
    EXPECT_EQ(pi_test::read_file(kFile), first);  // twice: the same bytes
    memset(ruvexCommonSave, 0x77, sizeof(ruvexCommonSave));
    EXPECT_EQ(ruvex_internal_data_load(), 0);
    EXPECT_EQ(std::vector<u8>(ruvexCommonSave, ruvexCommonSave + 6592), first);
    // An image failing its check is not written and the save says so.
    ruvexCommonSave[0] = 'X';
    EXPECT_NE(ruvex_internal_data_save(), 0);
    EXPECT_EQ(pi_test::read_file(kFile), first);
    // No file and a broken image in memory: a fresh image.
    unlink(kFile);
    EXPECT_EQ(ruvex_internal_data_load(), 0);
    EXPECT_EQ(std::vector<u8>(ruvexCommonSave, ruvexCommonSave + 6592), fresh_bytes());
    // A folder that cannot be written: non-zero.
    rmdir("save/card_a");
    pi_test::write_text("save/card_a", "a file where the folder should be");
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    EXPECT_NE(ruvex_internal_data_save(), 0);
}

TEST(RuvexSave, DamagedFilesKeepTheGoodRecords) {
    pi_test::ScratchDir dir;
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    for (int r = 0; r < 4; r++) {
        ruvexCommonSave[64 + r * 1632 + 8] = (u8)(0x10 + r);
        ruvexCommonSave[64 + r * 1632 + 2] -= (u8)(0x10 + r);
    }
    ASSERT_EQ(ruvex_internal_data_save(), 0);
    const std::vector<u8> good = pi_test::read_file(kFile);
    struct Case {
        const char* what;
        size_t size;     // the file cut to this size
        int damage;      // a byte made wrong, or -1
        bool kept[4];
    } cases[] = {
        {"record 2 damaged", 6592, 64 + 2 * 1632 + 9, {true, true, false, true}},
        {"header damaged", 6592, 5, {true, true, true, true}},
        {"short: records 2 and 3 missing", 64 + 2 * 1632 + 10, -1, {true, true, false, false}},
        {"long file", 7000, -1, {true, true, true, true}},
        {"empty", 0, -1, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        std::vector<u8> bytes = good;
        bytes.resize(c.size, 0x55);
        if (c.damage >= 0) bytes[c.damage] ^= 0xFF;
        pi_test::write_file(kFile, bytes);
        memset(ruvexCommonSave, 0x66, sizeof(ruvexCommonSave));  // no stale tail
        EXPECT_EQ(ruvex_internal_data_load(), 0) << c.what;
        EXPECT_EQ(ruvex_save_data_check(ruvexCommonSave, -1, ruvex_town_save_id), 0) << c.what;
        for (int r = 0; r < 4; r++)
            EXPECT_EQ(ruvexCommonSave[64 + r * 1632 + 8], c.kept[r] ? 0x10 + r : 0) << c.what << " record " << r;
        EXPECT_EQ(pi_test::read_file("save/card_a/.PellavineOsk_F_SAVE.sav.damaged"), bytes) << c.what;
        unlink("save/card_a/.PellavineOsk_F_SAVE.sav.damaged");
    }
    // A record whose number is wrong is not taken back, even with its sum
    // made to hold (record 2's damage sends the file to the recovery).
    std::vector<u8> bytes = good;
    bytes[64 + 1632 + 3] = 9;
    bytes[64 + 1632 + 2] = (u8)(bytes[64 + 1632 + 2] - 8);
    bytes[64 + 2 * 1632 + 9] ^= 0xFF;
    pi_test::write_file(kFile, bytes);
    EXPECT_EQ(ruvex_internal_data_load(), 0);
    EXPECT_EQ(ruvex_save_data_check(ruvexCommonSave, -1, ruvex_town_save_id), 0);
    const u8 kept[4] = {0x10, 0, 0, 0x13};
    for (int r = 0; r < 4; r++) EXPECT_EQ(ruvexCommonSave[64 + r * 1632 + 8], kept[r]) << "record " << r;
    EXPECT_EQ(ruvexCommonSave[64 + 1632 + 3], 1);
    unlink("save/card_a/.PellavineOsk_F_SAVE.sav.damaged");
    // A FIFO in the file's place is not read (it would block).
    unlink(kFile);
    ASSERT_EQ(mkfifo(kFile, 0644), 0);
    EXPECT_EQ(ruvex_internal_data_load(), 0);
    EXPECT_EQ(ruvex_save_data_check(ruvexCommonSave, -1, ruvex_town_save_id), 0);
}

// A save killed at any moment leaves the old file or the new one.
TEST(RuvexSave, KilledSavesLeaveAWholeFile) {
    pi_test::ScratchDir dir;
    ruvex_save_data_init(ruvexCommonSave, 1632, ruvex_town_save_id);
    ASSERT_EQ(ruvex_internal_data_save(), 0);
    for (int round = 0; round < 12; round++) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (u32 k = 0;; k++) {
                ruvexCommonSave[64 + 8] = (u8)k;
                ruvexCommonSave[64 + 2] = 0;
                ruvexCommonSave[64 + 2] = (u8)-calcSum(ruvexCommonSave + 64, 1632);
                ruvex_internal_data_save();
            }
        }
        usleep(2000 + round * 1500);
        kill(child, SIGKILL);
        int status;
        waitpid(child, &status, 0);
        std::vector<u8> bytes = pi_test::read_file(kFile);
        ASSERT_EQ(bytes.size(), 6592u) << round;
        EXPECT_EQ(ruvex_save_data_check(bytes.data(), -1, ruvex_town_save_id), 0) << round;
    }
}

}  // namespace
