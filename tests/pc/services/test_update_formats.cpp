// The release feed, the checksum list, version order, the update zip and
// entry paths.
#include "pc_update_formats.h"
#include "service_fixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace sf = service_fixtures;

namespace {

// The table fixes the order rules: missing components count as zero, so 1.8 equals 1.8.0; a text
// with a suffix sorts below the same numbers without one, yet rc1 and rc2 tie, as the suffixes
// themselves are not compared; a text with no number, such as "latest", sorts below 0.0.1.
TEST(UpdateVersion, OrdersVersionTexts) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"v1.10.0", "1.9.9", 1},   {"1.8.4", "v1.8.4", 0},      {"1.8.4-rc1", "1.8.4", -1},
        {"1.8.4.1", "1.8.4", 1},   {"1.8", "1.8.0", 0},          {"latest", "0.0.1", -1},
        {"latest", "nightly", 0},  {"V2", "1.99.99.99", 1},      {"1.8.", "1.8", 0},
        {"1.8.4-rc1", "1.8.4-rc2", 0},
        // Components saturate instead of wrapping.
        {"99999999999999999999999", "1", 1}, {"1.99999999999999999999", "1.99999999999999999998", 0},
    };
    for (const auto& c : cases) {
        const int r = pc_update_version_compare(c.a, c.b);
        // Only the sign of the result is part of the contract, so it is reduced to -1, 0 or 1
        // before the check.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " vs " << c.b;
        // The swapped call must give the opposite sign, so an order that holds in one direction
        // only is caught.
        const int back = pc_update_version_compare(c.b, c.a);
        EXPECT_EQ((back > 0) - (back < 0), -c.sign) << c.b << " vs " << c.a;
    }
}

// The tag is raw JSON with its own quotes, which lets a case pass null instead of a string. Text
// in more goes inside the object after the assets array, so it must start with a comma.
std::string release(const std::string& tag, bool draft, const std::string& assets, const std::string& more = "") {
    // The substr strips the quotes for the page address: "v2.0" with its quotes is 6 characters,
    // and the 4 from index 1 are kept.
    return "{\"tag_name\": " + tag + ", \"html_url\": \"https://example.org/" + tag.substr(1, tag.size() > 2 ? tag.size() - 2 : 0) +
           "\", \"draft\": " + (draft ? "true" : "false") + ", \"assets\": [" + assets + "]" + more + "}";
}

// The size is pasted in as raw text, so cases can give numbers that no 64-bit count can hold, such
// as 1e300 or -5.
std::string asset(const std::string& name, const std::string& size = "1000") {
    return "{\"name\": \"" + name + "\", \"browser_download_url\": \"https://dl/" + name + "\", \"size\": " + size + "}";
}

const char* kSuffix = "-Linux-x86_64.zip";

TEST(UpdateFeed, PicksTheNewestQualifyingRelease) {
    const std::string pkg = asset("PI-2.0.0-Linux-x86_64.zip");
    const std::string sums = asset("SHA256SUMS.txt");
    // Result 1 means a release was picked, 0 that none qualifies, -1 that the feed is unusable.
    // Odd values are not all treated alike: elements that are no objects and a null tag are
    // skipped, while a number as tag, a string as draft or an object as assets fails the whole
    // feed, as do a missing bracket and a trailing comma.
    struct Case {
        std::string feed;
        int result;
        const char* tag;
    } cases[] = {
        {"[]", 0, ""},
        {"[" + release("\"v1.8.4\"", false, pkg) + "]", 0, ""},
        {"[" + release("\"v2.1\"", true, pkg) + "," + release("\"v2.0\"", false, pkg) + "]", 1, "v2.0"},
        {"[" + release("\"v2.1\"", false, asset("PI-Windows.zip")) + "," + release("\"v1.9\"", false, pkg) + "]", 1,
         "v1.9"},
        {"[" + release("\"v1.9\"", false, pkg) + "," + release("\"v1.10\"", false, pkg) + "," +
             release("\"v1.9.5\"", false, pkg) + "]",
         1, "v1.10"},
        // Ties go to the earlier release.
        {"[" + release("\"1.9\"", false, pkg, ", \"n\": 1") + "," + release("\"v1.9.0\"", false, pkg) + "]", 1, "1.9"},
        {"[" + release("null", false, pkg) + "]", 0, ""},
        {"[5, \"x\", " + release("\"v1.9\"", false, "3, " + pkg) + "]", 1, "v1.9"},
        {"{\"tag_name\": \"v9\"}", -1, ""},
        {"[" + release("\"v1.9\"", false, pkg), -1, ""},
        {"[{\"tag_name\": \"v1.9\", \"draft\": \"no\"}]", -1, ""},
        {"[{\"tag_name\": 19}]", -1, ""},
        {"[{\"assets\": {}}]", -1, ""},
        {"[" + release("\"v1.9\"", false, pkg) + ",]", -1, ""},
    };
    for (const auto& c : cases) {
        PCUpdateRelease r{};
        EXPECT_EQ(pc_update_pick_release(c.feed.data(), c.feed.size(), "1.8.4", kSuffix, &r), c.result) << c.feed;
        if (c.result == 1) {
            EXPECT_STREQ(r.tag, c.tag) << c.feed;
        }
    }
    PCUpdateRelease r{};
    // No text at all is an error, unlike the well-formed empty list, which gives 0. A null suffix
    // is an error even with a good feed.
    EXPECT_EQ(pc_update_pick_release(nullptr, 0, "1.8.4", kSuffix, &r), -1);
    EXPECT_EQ(pc_update_pick_release("[]", 2, "1.8.4", nullptr, &r), -1);
}

TEST(UpdateFeed, FillsTheRecordFromTheChosenRelease) {
    const std::string feed = "[" +
                             release("\"v1.9.0\"", false,
                                     asset("SHA256SUMS.txt") + "," + asset("PI-Linux-x86_64.zip", "12345678901") + "," +
                                         asset("PI2-Linux-x86_64.zip") + "," + asset("other.txt")) +
                             "]";
    PCUpdateRelease r{};
    ASSERT_EQ(pc_update_pick_release(feed.data(), feed.size(), "1.8.4", kSuffix, &r), 1);
    EXPECT_STREQ(r.tag, "v1.9.0");
    EXPECT_STREQ(r.page_url, "https://example.org/v1.9.0");
    EXPECT_STREQ(r.package_name, "PI-Linux-x86_64.zip") << "the first matching asset wins";
    EXPECT_STREQ(r.package_url, "https://dl/PI-Linux-x86_64.zip");
    // This size needs more than 32 bits, so a narrower field or parse on the way would show here.
    EXPECT_EQ(r.package_size, 12345678901ull);
    EXPECT_STREQ(r.sums_url, "https://dl/SHA256SUMS.txt");

    // Sizes that are no count come out as 0.
    for (const char* size : {"-5", "1e300", "18446744073709551616", "0"}) {
        // 18446744073709551616 is 2 to the 64th, one past the largest 64-bit count. The release is
        // still picked in each case; only its size is given up.
        const std::string f = "[" + release("\"v2\"", false, asset("P-Linux-x86_64.zip", size)) + "]";
        PCUpdateRelease s{};
        ASSERT_EQ(pc_update_pick_release(f.data(), f.size(), "1.8.4", kSuffix, &s), 1) << size;
        EXPECT_EQ(s.package_size, 0u) << size;
    }
}

TEST(UpdateFeed, ReadsPythonJsonWithEscapesAndCutsTexts) {
    // Written by Python's json module (ASCII only, so é and the Hangul
    // syllable arrive as \u escapes).
    const char* feed =
        "[{\"tag_name\": \"v2.0-\\u00e9\", \"html_url\": \"https://x/\\ud83d\\u00e9\\/\\\"q\\\"\", "
        "\"draft\": false, \"assets\": [{\"name\": \"a-Linux-x86_64.zip\", \"browser_download_url\": "
        "\"https://x/\\u2603\", \"size\": 10}]}]";
    PCUpdateRelease r{};
    ASSERT_EQ(pc_update_pick_release(feed, strlen(feed), "1.8.4", kSuffix, &r), 1);
    EXPECT_STREQ(r.tag, "v2.0-\xC3\xA9");
    EXPECT_STREQ(r.page_url, "https://x/?\xC3\xA9/\"q\"");
    EXPECT_STREQ(r.package_url, "https://x/\xE2\x98\x83");

    // A tag cut to its 32 bytes never ends inside a character.
    std::string tag = "v2.";
    while (tag.size() < 30) tag += "1";
    tag += "\\uD55C\\uD55C";  // two three-byte syllables: the cut falls in the first
    const std::string f = "[" + release("\"" + tag + "\"", false, asset("p-Linux-x86_64.zip")) + "]";
    ASSERT_EQ(pc_update_pick_release(f.data(), f.size(), "1.8.4", kSuffix, &r), 1);
    // The 30 ASCII bytes and one three-byte syllable make 33, more than the field holds, so the
    // whole syllable is dropped and 30 bytes stay.
    EXPECT_EQ(strlen(r.tag), 30u);

    // Bad escapes fail the feed.
    for (const char* bad : {"[{\"tag_name\": \"\\u12\"}]", "[{\"tag_name\": \"\\u12G4\"}]", "[\"abc"}) {
        // In turn: an escape with too few digits, one with a digit that is not hexadecimal, and a
        // string that never closes.
        EXPECT_EQ(pc_update_pick_release(bad, strlen(bad), "1.8.4", kSuffix, &r), -1) << bad;
    }
}

TEST(UpdateFeed, NestingIsLimitedTo64Levels) {
    // The outer array and the object are two levels, so n - 2 inner arrays bring the depth to n:
    // 64 gives 62 of them. n must be at least 3, or "x" is left without a value.
    auto nested = [](int n) {
        std::string s = "[{\"x\": ";
        for (int i = 0; i < n - 2; i++) s += "[";
        for (int i = 0; i < n - 2; i++) s += "]";
        return s + "}]";
    };
    PCUpdateRelease r{};
    // 0 shows that the text was parsed to its end and merely holds no release; -1 for one level
    // more is the parser giving up.
    EXPECT_EQ(pc_update_pick_release(nested(64).data(), nested(64).size(), "1", kSuffix, &r), 0);
    EXPECT_EQ(pc_update_pick_release(nested(65).data(), nested(65).size(), "1", kSuffix, &r), -1);
}

// The reference cases are built once per process; a death test's child that
// ends through exit() must leave them to the tests that run after it.
TEST(ServiceFixtures, OutliveAChildThatExits) {
    const std::string sums = sf::dir() + "/sums.txt";
    ASSERT_TRUE(std::filesystem::exists(sums));
    // std::exit runs the exit handlers and static destructors in the forked child, which _exit
    // would skip. The assertion above makes sure the fixtures exist in the parent before the fork,
    // so the child inherits them.
    EXPECT_EXIT(std::exit(0), testing::ExitedWithCode(0), "");
    EXPECT_TRUE(std::filesystem::exists(sums)) << "the child removed the parent's fixtures";
}

TEST(UpdateSums, FindsTheFileInSha256sumLists) {
    for (const char* list : {"sums.txt", "sums-b.txt"}) {
        const std::string text = sf::text(list);
        for (const auto& row : sf::listing("hash.txt")) {
            // 64 hexadecimal digits and the terminator.
            char out[65];
            ASSERT_EQ(pc_update_find_sum(text.data(), text.size(), row[0].c_str(), out), 1) << list << " " << row[0];
            EXPECT_EQ(std::string(out), row[1]);
        }
        char out[65];
        EXPECT_EQ(pc_update_find_sum(text.data(), text.size(), "hash/00.BIN", out), 0) << "case matters";
        // The name must match in full, folder included; its last component alone is not enough.
        EXPECT_EQ(pc_update_find_sum(text.data(), text.size(), "00.bin", out), 0);
    }
    const std::string h64 = "ABCDEF0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789";
    // The lines hold, in order, a hash of 63 digits, one of 65, a good line with a tab, a star and
    // trailing blanks and carriage returns, a name glued to the hash, and a last line without a
    // line feed.
    const std::string list = h64.substr(1) + "  short.zip\n" + h64 + "0 long.zip\n" + h64 + " \t*pkg.zip \r\r\n" + h64 +
                             "pkg2.zip\n" + h64 + " last.zip";
    char out[65];
    EXPECT_EQ(pc_update_find_sum(list.data(), list.size(), "short.zip", out), 0);
    EXPECT_EQ(pc_update_find_sum(list.data(), list.size(), "long.zip", out), 0);
    EXPECT_EQ(pc_update_find_sum(list.data(), list.size(), "pkg2.zip", out), 0) << "a blank must follow the hash";
    ASSERT_EQ(pc_update_find_sum(list.data(), list.size(), "pkg.zip", out), 1);
    // The hash is handed back in lower case whatever the list uses, so callers can compare it as
    // text.
    EXPECT_STREQ(out, "abcdef0123456789abcdef0123456789abcdef0123456789abcdef0123456789");
    EXPECT_EQ(pc_update_find_sum(list.data(), list.size(), "last.zip", out), 1) << "the last line needs no line feed";
}

// State that take reaches through the walk's user pointer. A negative stop_after lets the walk run
// to its end.
struct Walk {
    std::map<std::string, std::vector<unsigned char>> files;
    int stop_after = -1;
};

// The bytes are copied into the map before the stop is decided, so the file that triggers it is
// kept: with stop_after 2, the second file is stored and then 0 is returned. The count is of
// distinct names, since a repeated name overwrites its entry.
s32 take(void* user, const char* name, const u8* data, size_t length) {
    Walk* w = static_cast<Walk*>(user);
    w->files[name] = std::vector<unsigned char>(data, data + length);
    return w->stop_after < 0 || static_cast<int>(w->files.size()) < w->stop_after;
}

TEST(UpdateZip, HandsOverEveryFileOfInfoZipAndPythonArchives) {
    const char* names[] = {"PellavineIvra/PellavineIvra", "PellavineIvra/data/a.bin", "PellavineIvra/readme.txt",
                           "PellavineIvra/empty.txt"};
    for (const char* archive : {"deflate.zip", "stored.zip", "comment.zip", "python.zip", "zip64.zip"}) {
        auto z = sf::bytes(std::string("zip/") + archive);
        Walk w;
        // The last two numbers are limits: 1 MiB for a single file and 16 MiB for all files
        // together.
        const s32 n = pc_update_zip_foreach(z.data(), z.size(), take, &w, 1 << 20, 1 << 24);
        EXPECT_EQ(n, std::string(archive) == "python.zip" ? 5 : 4) << archive;
        for (const char* name : names) {
            // The index operator creates an empty entry for a name that was not handed over, so
            // for an empty file only the count above shows that it came.
            EXPECT_EQ(w.files[name], sf::bytes(std::string("zipfiles/") + name)) << archive << " " << name;
        }
    }
    auto fd = sf::bytes("zip/descriptor.zip");
    Walk w;
    EXPECT_EQ(pc_update_zip_foreach(fd.data(), fd.size(), take, &w, 1 << 20, 1 << 24), 1);
    EXPECT_EQ(w.files["-"], sf::bytes("zipfiles/PellavineIvra/data/a.bin")) << "sizes come from the directory";
    auto folders = sf::bytes("zip/folders.zip");
    // Folder entries are neither handed to the callback nor counted.
    EXPECT_EQ(pc_update_zip_foreach(folders.data(), folders.size(), take, &w, 1 << 20, 1 << 24), 0);
    // Past 65,535 entries the count is the Zip64 end record's.
    auto many = sf::bytes("zip/many.zip");
    // Without a callback the walk only checks and counts. The end record's 16-bit count field
    // cannot hold 65537.
    EXPECT_EQ(pc_update_zip_foreach(many.data(), many.size(), nullptr, nullptr, 1 << 20, 1 << 24), 65537);
}

// What the walk says of an archive it refuses: "damaged" only of one that
// is.
TEST(UpdateZip, NamesWhyAnArchiveIsRefused) {
    auto z64 = sf::bytes("zip/zip64.zip");
    // The end record is 22 bytes when the archive has no comment, and the 20-byte Zip64 locator
    // lies right before it. In the locator, byte 8 starts the offset of the Zip64 end record and
    // byte 16 the number of disks, both little-endian.
    const size_t end = z64.size() - 22;
    auto locator_moved = z64;
    locator_moved[end - 20 + 8] ^= 0x10;  // the Zip64 end record is not where it says
    auto cut = z64;
    // Taking out 100 bytes near the front leaves the recorded offsets behind it 100 too high.
    cut.erase(cut.begin() + 100, cut.begin() + 200);
    auto spanned = z64;
    spanned[end - 20 + 16] = 2;  // two disks
    struct Case {
        const char* what;
        std::vector<unsigned char> zip;
        const char* why;
    } cases[] = {
        {"bzip2", sf::bytes("zip/bzip2.zip"), "the zip uses a compression this program cannot read"},
        {"encrypted", sf::bytes("zip/encrypted.zip"), "the zip is encrypted"},
        {"locator", locator_moved, "the zip is damaged"},
        {"cut", cut, "the zip is damaged"},
        {"spanned", spanned, "the zip spans several disks"},
        {"far", sf::bytes("zip/far.zip"), "the zip is damaged"},
    };
    for (const Case& c : cases) {
        // The start value is neither a reason nor null, so a call that leaves the pointer
        // untouched fails the comparison.
        const char* why = "unset";
        EXPECT_EQ(pc_update_zip_foreach(c.zip.data(), c.zip.size(), nullptr, nullptr, 1 << 20, 1 << 24, &why), -1)
            << c.what;
        EXPECT_STREQ(why, c.why) << c.what;
    }
    const char* why = "unset";
    EXPECT_EQ(pc_update_zip_foreach(z64.data(), z64.size(), nullptr, nullptr, 100, 1 << 24, &why), -1);
    EXPECT_STREQ(why, "a file in the zip is too big");
    Walk stop;
    // A stop by the callback returns -1 just like a refusal; the null reason is what tells the two
    // apart.
    stop.stop_after = 1;
    EXPECT_EQ(pc_update_zip_foreach(z64.data(), z64.size(), take, &stop, 1 << 20, 1 << 24, &why), -1);
    EXPECT_EQ(why, nullptr) << "the caller stopped it";
    EXPECT_EQ(pc_update_zip_foreach(z64.data(), z64.size(), nullptr, nullptr, 1 << 20, 1 << 24, &why), 4);
    EXPECT_EQ(why, nullptr);
}

TEST(UpdateZip, StopsWithMinusOneOnRefusedArchives) {
    Walk w;
    auto far = sf::bytes("zip/far.zip");
    EXPECT_EQ(pc_update_zip_foreach(far.data(), far.size(), take, &w, 1 << 20, 1 << 24), -1)
        << "the end record lies 65,558 bytes from the end";
    auto bz = sf::bytes("zip/bzip2.zip");
    EXPECT_EQ(pc_update_zip_foreach(bz.data(), bz.size(), take, &w, 1 << 20, 1 << 24), -1);
    auto z = sf::bytes("zip/deflate.zip");
    EXPECT_EQ(pc_update_zip_foreach(z.data(), z.size(), take, &w, 100, 1 << 24), -1) << "an entry over the cap";
    // Each file is within its own limit here, but their sizes add up to more than 8000 bytes.
    EXPECT_EQ(pc_update_zip_foreach(z.data(), z.size(), take, &w, 1 << 20, 8000), -1) << "over the total";
    Walk stop;
    stop.stop_after = 2;
    EXPECT_EQ(pc_update_zip_foreach(z.data(), z.size(), take, &stop, 1 << 20, 1 << 24), -1);
    EXPECT_EQ(stop.files.size(), 2u) << "files taken before the stop stay taken";
    // A wrong CRC, and a stored entry whose sizes differ, in the first file
    // after the top folder's entry.
    auto stored = sf::bytes("zip/stored.zip");
    const size_t dir = stored.size() - 22;
    // The directory's offset stands at byte 16 of the end record. Three of its four bytes are
    // read, which is enough for an archive below 16 MiB.
    size_t at = stored[dir + 16] | stored[dir + 17] << 8 | stored[dir + 18] << 16;
    // A directory entry is 46 fixed bytes followed by name, extra field and comment, whose lengths
    // stand at 28, 30 and 32. The loop steps over entries whose name ends in a slash, so that at
    // lands on a real file with data to check.
    auto le16 = [&](size_t p) { return static_cast<size_t>(stored[p] | stored[p + 1] << 8); };
    while (stored[at + 46 + le16(at + 28) - 1] == '/') at += 46 + le16(at + 28) + le16(at + 30) + le16(at + 32);
    auto crc = stored;
    // Byte 16 of a directory entry starts the CRC. Flipping one bit leaves the data intact but no
    // longer matching it.
    crc[at + 16] ^= 1;
    EXPECT_EQ(pc_update_zip_foreach(crc.data(), crc.size(), take, &w, 1 << 20, 1 << 24), -1);
    auto sizes = stored;
    // Byte 24 starts the uncompressed size; the compressed size at 20 stays as it was, and for a
    // stored entry the two must agree.
    sizes[at + 24] ^= 1;
    EXPECT_EQ(pc_update_zip_foreach(sizes.data(), sizes.size(), take, &w, 1 << 20, 1 << 24), -1);
    // 21 bytes are one fewer than the smallest end record, so there is nothing to search.
    EXPECT_EQ(pc_update_zip_foreach(z.data(), 21, take, &w, 1 << 20, 1 << 24), -1);
}

// The first component is dropped and the rest must be a plain relative path. A name without a
// folder, an empty, "." or ".." component, a trailing slash, a backslash and a colon are refused.
// Dots inside a longer component are fine, as in a..b.
TEST(UpdateZip, EntryPathsStayInsideTheProgramFolder) {
    struct Case {
        const char* name;
        const char* path;  // null: refused
    } cases[] = {
        {"PellavineIvra-1.9/PellavineIvra", "PellavineIvra"},
        {"top/data/a.bin", "data/a.bin"},
        {"PellavineIvra", nullptr},
        {"/etc/passwd", nullptr},
        {"top//a", nullptr},
        {"top/data/../../a", nullptr},
        {"top/./a", nullptr},
        {"top/..", nullptr},
        {"top/data/", nullptr},
        {"top/", nullptr},
        {"top/a\\b", nullptr},
        {"top/c:a", nullptr},
        {"top/a..b/c.", "a..b/c."},
    };
    for (const auto& c : cases) {
        char out[256] = "";
        EXPECT_EQ(pc_update_entry_path(c.name, out, sizeof out), c.path != nullptr) << c.name;
        if (c.path) {
            EXPECT_STREQ(out, c.path) << c.name;
        }
    }
    // Five bytes hold "abcd" and its terminator exactly; "abcde" would need six and is refused
    // instead of being cut.
    char tiny[5];
    EXPECT_FALSE(pc_update_entry_path("top/abcde", tiny, sizeof tiny)) << "must fit with its terminator";
    EXPECT_TRUE(pc_update_entry_path("top/abcd", tiny, sizeof tiny));
}

}  // namespace
