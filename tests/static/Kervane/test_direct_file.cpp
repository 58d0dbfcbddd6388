// Reading disc files line by line through the direct file's window.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Kervane/ZUtility/ZUTDirectFile.h"
#include "map_disc.h"
#include "pi_test.h"

namespace {

// Lines of many lengths, some longer than a read, crossing several windows.
std::string long_text() {
    std::string text;
    for (int i = 0; text.size() < 9000; i++) {
        text += std::string(static_cast<size_t>((i * 37) % 181), static_cast<char>('a' + i % 26)) + "\n";
    }
    return text + "last line without a line feed";
}

class DirectFile : public ::testing::Test {
protected:
    void SetUp() override {
        map_disc::open_disc({{"six.txt", "abcdef\nxy"}, {"long.txt", long_text()}, {"other.txt", "other\n"}});
    }
    void TearDown() override { map_disc::close_disc(); }

    // Reads the whole file with the given buffer size.
    std::string read_all(const char* path, int size) {
        ZUTDirectFile file;
        EXPECT_TRUE(file.fopen(path));
        std::string all;
        char buf[600];
        int n;
        while ((n = file.fgets(buf, size)) > 0) {
            EXPECT_EQ(static_cast<size_t>(n), std::string(buf).size());
            all += buf;
        }
        EXPECT_EQ(n, -1);
        return all;
    }

    pi_test::ScratchDir dir;
};

TEST_F(DirectFile, ShortBufferSplitsALine) {
    ZUTDirectFile file;
    ASSERT_TRUE(file.fopen("/six.txt"));
    char buf[16];
    EXPECT_EQ(file.fgets(buf, 5), 4);
    EXPECT_STREQ(buf, "abcd");
    EXPECT_EQ(file.fgets(buf, 5), 3);
    EXPECT_STREQ(buf, "ef\n");
    EXPECT_EQ(file.fgets(buf, 16), 2);  // the end of the file ends the last line
    EXPECT_STREQ(buf, "xy");
    EXPECT_EQ(file.fgets(buf, 16), -1);
}

TEST_F(DirectFile, DegenerateRequests) {
    ZUTDirectFile file;
    char buf[8] = "keep";
    EXPECT_EQ(file.fgets(buf, 8), -1);  // not open
    ASSERT_TRUE(file.fopen("/six.txt"));
    EXPECT_EQ(file.fgets(buf, 0), 0);
    EXPECT_EQ(file.fgets(buf, 1), 1);
    EXPECT_STREQ(buf, "keep");  // nothing written
    EXPECT_EQ(file.fgets(nullptr, 8), -1);
    file.fclose();
    EXPECT_EQ(file.fgets(buf, 8), -1);
    EXPECT_FALSE(file.fopen(nullptr));
    EXPECT_FALSE(file.fopen("/missing.txt"));
}

TEST_F(DirectFile, WholeFileAcrossWindows) {
    const std::string want = long_text();
    for (int size : {512, 7, 2}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(read_all("/long.txt", size), want);
    }
}

// Open host files of this process.
size_t open_descriptors() {
    size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        (void)entry;
        n++;
    }
    return n;
}

TEST_F(DirectFile, OpeningOverAnOpenFileClosesItFirst) {
    // A file the image lacks is read loose from the assets folder and holds
    // a host file while open.
    std::filesystem::create_directories("assets/files");
    pi_test::write_text("assets/files/COPYDATE", "copy");
    pi_test::write_text("assets/files/loose.txt", "loose line\n");
    ZUTDirectFile file;
    char buf[64];
    ASSERT_TRUE(file.fopen("/loose.txt"));
    const size_t withOne = open_descriptors();
    for (const char* next : {"/loose.txt", "/six.txt", "/loose.txt", "/missing.txt", "/loose.txt"}) {
        SCOPED_TRACE(next);
        bool opened = file.fopen(next);
        EXPECT_EQ(opened, std::string(next) != "/missing.txt");
        EXPECT_LE(open_descriptors(), withOne);
        if (!opened) { EXPECT_EQ(file.fgets(buf, sizeof buf), -1); }  // nothing stays open after a failure
    }
    EXPECT_EQ(file.fgets(buf, sizeof buf), 11);
    EXPECT_STREQ(buf, "loose line\n");
    file.fclose();
    EXPECT_LT(open_descriptors(), withOne);
}

TEST_F(DirectFile, ReopeningReadsTheNewFile) {
    ZUTDirectFile file;
    char buf[64];
    ASSERT_TRUE(file.fopen("/long.txt"));
    ASSERT_GT(file.fgets(buf, sizeof buf), 0);
    ASSERT_GT(file.fgets(buf, sizeof buf), 0);
    file.fclose();
    ASSERT_TRUE(file.fopen("/other.txt"));
    EXPECT_EQ(file.fgets(buf, sizeof buf), 6);
    EXPECT_STREQ(buf, "other\n");
}

}  // namespace
