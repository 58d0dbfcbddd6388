// SHA-256, CRC-32 and raw inflate against Python's hashlib and zlib, and the
// one-entry zip reader and manifest keys.
#include "pc_ko_codec.h"
#include "service_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace sf = service_fixtures;

namespace {

// Compares the codec functions with known answers, most of them from fixture listings whose rows
// name a file and what it must hash or decode to. The hashes run over whole input and over pieces,
// which must agree because the state carries across calls. The inflate and zip tests pair sound
// input with wrong sizes, cuts and damage that must be refused. The manifest key tests keep their
// text inline and check what a failed lookup leaves behind.
std::string sha_hex(const std::vector<unsigned char>& data, std::mt19937* rng) {
    KoSha256 ctx;
    ko_sha256_init(&ctx);
    // Random splits: the block buffer must join any pieces.
    size_t at = 0;
    while (at < data.size()) {
        // A piece is 0 to 149 bytes, so some updates are empty and others span more than two
        // 64-byte blocks. Without an rng the whole input is one piece, and empty data skips the
        // loop, leaving final to pad a message that never had an update.
        size_t n = rng ? (*rng)() % 150 : data.size();
        if (n > data.size() - at) n = data.size() - at;
        ko_sha256_update(&ctx, data.data() + at, n);
        at += n;
    }
    u8 digest[32];
    ko_sha256_final(&ctx, digest);
    char hex[65];
    ko_sha256_hex(digest, hex);
    return hex;
}

TEST(KoSha256, MatchesHashlibForAnyLengthAndSplit) {
    std::mt19937 rng(7);
    auto rows = sf::listing("hash.txt");
    // A listing that came back short would let the loop pass with little or nothing checked.
    ASSERT_GT(rows.size(), 10u);
    // Each row holds a file, its SHA-256 in hex and its CRC-32 in hex. The generator runs on from
    // row to row, so the splits differ between files but repeat on each run.
    for (const auto& row : rows) {
        auto data = sf::bytes(row[0]);
        EXPECT_EQ(sha_hex(data, nullptr), row[1]) << row[0] << " in one call";
        EXPECT_EQ(sha_hex(data, &rng), row[1]) << row[0] << " in pieces";
    }
    std::vector<unsigned char> abc = {'a', 'b', 'c'};
    EXPECT_EQ(sha_hex(abc, nullptr), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST(KoCrc32, MatchesZlibAndContinuesOverPieces) {
    // 0xCBF43926 is the standard CRC-32 check value for these nine digits. The first argument is
    // the checksum so far, 0 to start, and a finished result can be passed back in to continue.
    EXPECT_EQ(ko_crc32(0, "123456789", 9), 0xCBF43926u);
    EXPECT_EQ(ko_crc32(ko_crc32(0, "1234", 4), "56789", 5), 0xCBF43926u);
    EXPECT_EQ(ko_crc32(0, nullptr, 0), 0u);
    for (const auto& row : sf::listing("hash.txt")) {
        auto data = sf::bytes(row[0]);
        const u32 want = static_cast<u32>(strtoul(row[2].c_str(), nullptr, 16));
        EXPECT_EQ(ko_crc32(0, data.data(), data.size()), want) << row[0];
        // The first piece is a third of the data, so a file of one or two bytes continues from an
        // empty piece, whose checksum is still 0.
        const size_t half = data.size() / 3;
        EXPECT_EQ(ko_crc32(ko_crc32(0, data.data(), half), data.data() + half, data.size() - half), want) << row[0];
    }
}

TEST(KoCrc32, TablesAreBuiltOnceWhateverThreadComesFirst) {
    // Run in a fresh process so no earlier call has built the tables.
    EXPECT_EXIT(
        {
            std::vector<std::thread> threads;
            std::vector<u32> got(8);
            for (int i = 0; i < 8; i++) {
                // Each thread writes its own element of a vector already at full size, so the
                // results need no lock; only the tables are shared.
                threads.emplace_back([&got, i] { got[i] = ko_crc32(0, "123456789", 9); });
            }
            for (auto& t : threads) t.join();
            for (u32 v : got) {
                if (v != 0xCBF43926u) _exit(1);
            }
            _exit(0);
        },
        testing::ExitedWithCode(0), "");
}

TEST(KoInflate, DecodesZlibRawStreamsToExactlyTheirLength) {
    auto rows = sf::listing("inflate.txt");
    int good = 0;
    for (const auto& row : rows) {
        // An "ok" row holds the raw stream and its expected output; the "bad" rows of the same
        // listing belong to the next test.
        if (row[0] != "ok") continue;
        good++;
        auto raw = sf::bytes(row[1]);
        auto want = sf::bytes(row[2]);
        // The extra byte is a guard: the call is told of want.size() bytes only, so 0xEE must
        // survive. It also gives the later call with one byte more room real memory to write to.
        std::vector<unsigned char> out(want.size() + 1, 0xEE);
        EXPECT_TRUE(ko_inflate(raw.data(), raw.size(), out.data(), want.size())) << row[1];
        EXPECT_TRUE(std::equal(want.begin(), want.end(), out.begin())) << row[1];
        EXPECT_EQ(out[want.size()], 0xEE) << row[1] << ": wrote past the output";
        // One byte more or less room than the stream makes fails.
        EXPECT_FALSE(ko_inflate(raw.data(), raw.size(), out.data(), want.size() + 1)) << row[1];
        // With empty output, size minus one would wrap to the largest size_t and claim room that
        // does not exist.
        if (!want.empty()) {
            EXPECT_FALSE(ko_inflate(raw.data(), raw.size(), out.data(), want.size() - 1)) << row[1];
        }
    }
    EXPECT_GT(good, 40);
}

TEST(KoInflate, RefusesDamagedStreams) {
    int bad = 0;
    for (const auto& row : sf::listing("inflate.txt")) {
        if (row[0] != "bad") continue;
        bad++;
        auto raw = sf::bytes(row[1]);
        // A "bad" row gives the output size in decimal. The buffer is one byte larger, so it is
        // never empty even when that size is 0.
        const size_t n = strtoul(row[2].c_str(), nullptr, 10);
        std::vector<unsigned char> out(n + 1);
        EXPECT_FALSE(ko_inflate(raw.data(), raw.size(), out.data(), n)) << row[1];
    }
    EXPECT_GE(bad, 10);
    // Every cut of a sound stream fails instead of reading past it.
    auto raw = sf::bytes("inflate/text-9.raw");
    auto want = sf::bytes("inflate/text.out");
    std::vector<unsigned char> out(want.size());
    // Cuts fall at 0, 97, 194 and so on, always short of the full stream, so the first try is an
    // empty input.
    for (size_t cut = 0; cut < raw.size(); cut += 97) {
        std::vector<unsigned char> part(raw.begin(), raw.begin() + static_cast<long>(cut));
        EXPECT_FALSE(ko_inflate(part.data(), part.size(), out.data(), out.size())) << cut;
    }
}

std::vector<unsigned char> zip(const std::string& name) { return sf::bytes("zip/" + name); }

TEST(KoZipExtract, TakesTheFirstEntryByNameSuffix) {
    const auto payload = sf::bytes("zipfiles/PellavineIvra/data/a.bin");
    for (const char* archive : {"deflate.zip", "stored.zip", "python.zip", "comment.zip", "far.zip"}) {
        auto z = zip(archive);
        size_t n = 0;
        char name[16];
        // The upper-case suffix has to match "a.bin", so case is ignored. The last argument caps
        // the unpacked size, here at 1 MiB, and the 16-byte name buffer keeps 15 characters and
        // the terminator.
        u8* got = ko_zip_extract(z.data(), z.size(), "/A.BIN", &n, name, sizeof name, 1 << 20);
        ASSERT_NE(got, nullptr) << archive;
        EXPECT_EQ(std::vector<unsigned char>(got, got + n), payload) << archive;
        EXPECT_STREQ(name, "PellavineIvra/d") << "cut to the room";
        free(got);
    }
    // An empty suffix takes the first entry, a folder here.
    auto z = zip("python.zip");
    // Starting at 99 shows that the call itself writes the zero length. An empty entry still
    // returns a pointer to free, which tells it apart from a failure.
    size_t n = 99;
    u8* got = ko_zip_extract(z.data(), z.size(), "", &n, nullptr, 0, 100);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(n, 0u);
    free(got);
}

TEST(KoZipExtract, FailsOnTheFirstMatchAloneAndOnRefusedEntries) {
    size_t n = 0;
    auto twice = zip("twice.zip");
    EXPECT_EQ(ko_zip_extract(twice.data(), twice.size(), ".xdelta", &n, nullptr, 0, 1 << 20), nullptr)
        << "the damaged first entry is the only one tried";
    // The longer suffix passes over the damaged entry, so the sound one behind it can be reached.
    u8* second = ko_zip_extract(twice.data(), twice.size(), "second.xdelta", &n, nullptr, 0, 1 << 20);
    ASSERT_NE(second, nullptr);
    free(second);
    auto bz = zip("bzip2.zip");
    EXPECT_EQ(ko_zip_extract(bz.data(), bz.size(), "a.bin", &n, nullptr, 0, 1 << 20), nullptr);
    auto z = zip("deflate.zip");
    EXPECT_EQ(ko_zip_extract(z.data(), z.size(), "a.bin", &n, nullptr, 0, 100), nullptr) << "over the cap";
    EXPECT_EQ(ko_zip_extract(z.data(), z.size(), "nothing", &n, nullptr, 0, 1 << 20), nullptr);
    // A zip's end record takes at least 22 bytes, so 21 cannot hold one.
    EXPECT_EQ(ko_zip_extract(z.data(), 21, "", &n, nullptr, 0, 1 << 20), nullptr);
    // A central directory offset near 4 GiB must not wrap past the checks.
    auto bad = z;
    // With no archive comment the end record is the last 22 bytes, and its bytes 16 to 19 hold the
    // directory offset, low byte first. They become 0xFFFFFFF0; adding a 46-byte directory header
    // in 32 bits would wrap to 30, which looks like a valid position.
    const size_t end = bad.size() - 22;
    bad[end + 16] = 0xF0;
    bad[end + 17] = bad[end + 18] = bad[end + 19] = 0xFF;
    EXPECT_EQ(ko_zip_extract(bad.data(), bad.size(), "a.bin", &n, nullptr, 0, 1 << 20), nullptr);
}

TEST(KoJson, ReadsManifestKeys) {
    struct Case {
        const char* text;
        const char* key;
        bool found;
        const char* value;
    } cases[] = {
        {"{\"file\": \"patch.xdelta\"}", "file", true, "patch.xdelta"},
        {"{\"file\"  \t:\n\"a\"}", "file", true, "a"},
        {"{\"name\": \"file\", \"x\": 1}", "file", false, ""},
        {"{\"file\": \"say \\\"hi\\\" \\\\ \\n\"}", "file", true, "say \"hi\" \\ \\n"},
        {"{\"file\": 12}", "file", false, ""},
        {"{\"file\": \"open", "file", false, ""},
        {"{\"a\": {\"file\": \"deep\"}}", "file", true, "deep"},
    };
    // A key counts at any depth, but not where the same word is a value. Escaped quotes and
    // backslashes are decoded, while \n stays as two characters. A number or an unclosed string
    // fails and must leave the buffer as it was.
    for (const auto& c : cases) {
        char out[64] = "untouched";
        EXPECT_EQ(ko_json_string(c.text, c.key, out, sizeof out), c.found) << c.text;
        EXPECT_STREQ(out, c.found ? c.value : "untouched") << c.text;
    }
    char small[4];
    EXPECT_TRUE(ko_json_string("{\"k\": \"abcdef\"}", "k", small, sizeof small));
    EXPECT_STREQ(small, "abc");
    // The text is one byte and a three-byte character. Three bytes fit beside the terminator, so
    // the character would lose its last byte and is dropped whole.
    EXPECT_TRUE(ko_json_string("{\"k\": \"a\xED\x95\x9C\"}", "k", small, sizeof small));
    EXPECT_STREQ(small, "a") << "a cut never ends inside a UTF-8 sequence";
    EXPECT_FALSE(ko_json_string("{\"k\": \"a\"}", "k", small, 0));

    u64 v = 0;
    EXPECT_TRUE(ko_json_u64("{\"size\": 1234567890123, \"x\": 5}", "size", &v));
    EXPECT_EQ(v, 1234567890123ull);
    // Too many digits still counts as found, with the value held at the maximum; a minus sign or a
    // quote is not a number at all.
    EXPECT_TRUE(ko_json_u64("{\"size\": 99999999999999999999999}", "size", &v));
    EXPECT_EQ(v, UINT64_MAX) << "saturates";
    EXPECT_FALSE(ko_json_u64("{\"size\": -5}", "size", &v));
    EXPECT_FALSE(ko_json_u64("{\"size\": \"5\"}", "size", &v));
}

}  // namespace
