// ASR compression against the Python reference in tools/asr_oracle.py, round
// trips by size, and damaged ASR and SZS streams.
#include "services/m_asr.h"

#include "pi_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// The exit code is checked with EXPECT, so a tool that fails marks the test as failed, and the
// read of the output still runs. Both files live in a scratch directory made for this one call.
Bytes oracle_encode(const Bytes& data, u32 window = 4096) {
    pi_test::ScratchDir dir;
    pi_test::write_file(dir.file("in.bin"), data);
    EXPECT_EQ(pi_test::run_tool("asr_oracle.py", {"encode", dir.file("in.bin"), dir.file("out.asr"),
                                                    std::to_string(window)}),
              0);
    return pi_test::read_file(dir.file("out.asr"));
}

// Builds a stream from listed symbols instead of from data, so a test can ask for matches no
// encoder would choose. Symbols below 256 are literals; 256 is a match of 3 bytes and each higher
// symbol is one byte longer, so 300 copies 47. Distances are stored less one: 0 reaches one byte
// back.
Bytes oracle_stream(u32 size, const std::string& symbols, const std::string& distances) {
    pi_test::ScratchDir dir;
    EXPECT_EQ(pi_test::run_tool("asr_oracle.py",
                                {"stream", dir.file("s.asr"), std::to_string(size), symbols, distances}),
              0);
    return pi_test::read_file(dir.file("s.asr"));
}

Bytes encode(const Bytes& data, u32 window = ASR_WINDOW) {
    Bytes out(data.size() * 2 + 64);
    const s32 n = encode_asrsub(out.data(), static_cast<u32>(out.size()), data.data(),
                                static_cast<u32>(data.size()), window);
    // 20 bytes is the 12-byte header plus 4 for each of the two streams. A negative answer fails
    // here and then gives an empty vector, so it is not turned into a huge size.
    EXPECT_GE(n, 20);
    out.resize(n < 0 ? 0 : static_cast<size_t>(n));
    return out;
}

u32 be32(const Bytes& b, size_t at) {
    // Each byte is widened to u32 before its shift; a plain u8 would become a signed int, and 0x80
    // or more shifted by 24 would not fit in it.
    return (u32(b[at]) << 24) | (u32(b[at + 1]) << 16) | (u32(b[at + 2]) << 8) | u32(b[at + 3]);
}

// The fixed seed gives the same bytes on each run. A small alphabet forces repeats: with 3, the
// values are 0 to 2 and short matches turn up everywhere.
Bytes random_bytes(size_t n, u32 seed, u32 alphabet = 256) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<u8>(rng() % alphabet);
    return b;
}

// The generator is seeded afresh on each call, so two calls with the same n give equal text; a
// test below compares decoded bytes with a second call.
Bytes text_like(size_t n) {
    const char* words[] = {"the ", "village ", "apple ", "bell ", "letter ", "fish ", "of ", "and "};
    std::mt19937 rng(7);
    Bytes b;
    while (b.size() < n) {
        const char* w = words[rng() % 8];
        b.insert(b.end(), w, w + std::strlen(w));
    }
    // The loop appends whole words and may overshoot, so the last word can be cut short here.
    b.resize(n);
    return b;
}

// A town-like image: runs of zero, repeated records and some noise.
Bytes town_like(size_t n) {
    Bytes b(n, 0);
    std::mt19937 rng(3);
    Bytes record = random_bytes(64, 11);
    // Records start 0x900 (2,304) bytes apart, less than the 4,096 window, so the previous copy of
    // a record is still within reach of a match.
    for (size_t at = 0x1000; at + 64 < n; at += 0x900) std::memcpy(&b[at], record.data(), 64);
    for (int i = 0; i < 2000; i++) b[rng() % n] = static_cast<u8>(rng());
    return b;
}

}  // namespace

// Decoding alone would accept any valid packing. Comparing with the reference also pins the match
// choices, since a different but equally correct match changes the bytes.
TEST(AsrEncode, SameBytesAsTheReference) {
    struct Case {
        const char* name;
        Bytes data;
        u32 window;
    };
    const Case cases[] = {
        {"empty", {}, 4096},
        {"one byte", {0x42}, 4096},
        {"three bytes", {1, 2, 3}, 4096},
        {"1000 equal", Bytes(1000, 0x07), 4096},
        {"no repeats", [] {
             // Each value occurs once, so there is no 3-byte repeat and the output holds literals
             // alone.
             Bytes b;
             for (int i = 0; i < 256; i++) b.push_back(static_cast<u8>(i));
             return b;
         }(), 4096},
        {"text", text_like(3000), 4096},
        {"random", random_bytes(2500, 1), 4096},
        {"small alphabet", random_bytes(3000, 2, 3), 4096},
        // Longer than the window, so matches must stay inside it.
        {"beyond the window", [] {
             // The last 300 bytes repeat the first 300 from 5,000 bytes back, which is beyond the
             // 4,096 window.
             Bytes b = random_bytes(5000, 4);
             Bytes again(b.begin(), b.begin() + 300);
             b.insert(b.end(), again.begin(), again.end());
             return b;
         }(), 4096},
        {"alphabet 512", text_like(2000), 512},
        // Runs, repeated records and noise: long candidate chains.
        {"town-like", [] {
             // The cut covers 0xF00 to 0x2670 of the image and so holds three whole records, at
             // 0x1000, 0x1900 and 0x2200.
             Bytes b = town_like(0x2E000);
             return Bytes(b.begin() + 0xF00, b.begin() + 0xF00 + 6000);
         }(), 4096},
        {"runs of few values", [] {
             Bytes b;
             std::mt19937 rng(8);
             while (b.size() < 5000) b.insert(b.end(), 1 + rng() % 40, static_cast<u8>(rng() % 3));
             return b;
         }(), 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes ours = encode(c.data, c.window);
        const Bytes reference = oracle_encode(c.data, c.window);
        EXPECT_EQ(pi_test::hex(ours.data(), ours.size()), pi_test::hex(reference.data(), reference.size()));
        // The spare byte keeps the buffer non-empty for the empty case and makes the capacity
        // differ from the data size, so the answer must come from the stream's own size.
        Bytes back(c.data.size() + 1, 0xEE);
        EXPECT_EQ(decode_asr(ours.data(), static_cast<u32>(ours.size()), back.data(), static_cast<u32>(back.size())),
                  static_cast<s32>(c.data.size()));
        back.resize(c.data.size());
        EXPECT_EQ(back, c.data);
    }
}

TEST(AsrEncode, HeaderAndStreamsOfTheEdgeCases) {
    // 1,000 equal bytes: one literal, then 258-byte matches reaching back to
    // the first byte (distance 0, 258, 516, then 774 for the last 225).
    std::vector<u32> positions, lengths;
    const Bytes same(1000, 0x07);
    // Starts at 1 because byte 0 has nothing before it to match. The steps land on 259, 517 and
    // 775, which leaves 1000 - 775 = 225 for the last match.
    for (u32 i = 1; i < 1000;) {
        u32 p, l;
        search2(same.data(), i, 1000, &p, &l, ASR_WINDOW);
        positions.push_back(p);
        lengths.push_back(l);
        i += l;
    }
    // The position is an index into the source, not a distance: at 259 a position of 0 is the
    // stored distance 259 - 0 - 1 = 258.
    EXPECT_EQ(positions, (std::vector<u32>{0, 0, 0, 0}));
    EXPECT_EQ(lengths, (std::vector<u32>{258, 258, 258, 225}));
    const Bytes e = encode(same);
    // Four magic bytes, then byte 4 with bit 7 set for distances of 4,096 values, then the size in
    // 24 bits: 0x0003E8 is 1000.
    EXPECT_EQ(pi_test::hex(e.data(), 8), "4153523080" "0003e8");

    // Without 3-byte repeats: literals only, and the distance stream is the
    // four flush bytes of a coder that coded nothing.
    Bytes distinct;
    // 7 is odd, so i * 7 cut to a byte takes each of the 256 values once and nothing repeats.
    for (int i = 0; i < 256; i++) distinct.push_back(static_cast<u8>(i * 7));
    const Bytes d = encode(distinct);
    // Header bytes 8 to 11 hold the offset of the distance stream, so the total size less that
    // offset is the stream's length.
    EXPECT_EQ(d.size() - be32(d, 8), 4u);
    EXPECT_EQ(pi_test::hex(&d[be32(d, 8)], 4), "00000000");

    // The earliest of two equally long matches wins; the lazy rule takes a
    // literal first only when the next match is longer by two or more.
    const Bytes twice = {'x', 'y', 'z', 'x', 'y', 'z', 'x', 'y', 'z'};
    u32 p, l;
    // At 6, "xyz" matches at both 0 and 3 with the full 3 bytes left; the answer must be 0.
    search2(twice.data(), 6, 9, &p, &l, ASR_WINDOW);
    EXPECT_EQ(p, 0u);
    EXPECT_EQ(l, 3u);
    // With the end at 2 one byte is left after position 1, too short for a 3-byte match, so the
    // length is 0 and the position is not looked at.
    search2(twice.data(), 1, 2, &p, &l, ASR_WINDOW);
    EXPECT_EQ(l, 0u);
}

TEST(AsrSearch, MischarsearchAndSkipTable) {
    u32 skip[256];
    const u8 pat[] = {'a', 'b', 'a', 'c'};
    initskip(skip, pat, 4);
    // A byte missing from the pattern skips the whole pattern length; one that is present skips
    // the distance from its last place to the pattern's end, so 'b' at index 1 of 4 gives 3 - 1 =
    // 2.
    EXPECT_EQ(skip['z'], 4u);
    EXPECT_EQ(skip['a'], 1u);  // the last 'a' is one before the end
    EXPECT_EQ(skip['b'], 2u);
    EXPECT_EQ(skip['c'], 0u);
    struct Case {
        const char* pattern;
        const char* text;
        u32 expect;
    };
    // The answer is the index of the first match, or the text's length when there is none. "abac"
    // in "abab" gives 4, and a pattern longer than its text gives 2 for "lo".
    const Case cases[] = {
        {"abac", "xxabacabac", 2}, {"abac", "abab", 4},  {"aaa", "aaaa", 0},
        {"long", "lo", 2},         {"cab", "abcabcab", 2}, {"q", "abc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(mischarsearch(reinterpret_cast<const u8*>(c.pattern), static_cast<u32>(std::strlen(c.pattern)),
                                reinterpret_cast<const u8*>(c.text), static_cast<u32>(std::strlen(c.text))),
                  c.expect);
    }
}

TEST(AsrRoundTrip, BySizeAndRefusals) {
    // Sizes below the 3-byte minimum match, and that minimum itself, where the encoder has little
    // or nothing to search.
    for (size_t n : {size_t(0), size_t(1), size_t(2), size_t(3)}) {
        const Bytes data = random_bytes(n, 9);
        const Bytes e = encode(data);
        Bytes back(4, 0);
        EXPECT_EQ(decode_asr(e.data(), static_cast<u32>(e.size()), back.data(), 4), static_cast<s32>(n));
        EXPECT_TRUE(std::equal(data.begin(), data.end(), back.begin()));
    }
    const Bytes town = town_like(0x2E000);
    Bytes packed(926396);
    const s32 n = encode_asr(packed.data(), static_cast<u32>(packed.size()), town.data(), 0x2E000);
    // Stops the test on a refusal, since n is used as the stream size below.
    ASSERT_GT(n, 0);
    EXPECT_LT(n, 0x2E000 / 4);
    Bytes back(0x2E000);
    EXPECT_EQ(decode_asr(packed.data(), static_cast<u32>(n), back.data(), 0x2E000), 0x2E000);
    EXPECT_EQ(back, town);

    // 16 MiB and more would not round-trip through the 24-bit size.
    Bytes big(ASR_MAX_SOURCE, 0);
    Bytes out(64);
    // The limit itself is already refused: its low 24 bits are zero, so the header would claim an
    // empty source.
    EXPECT_EQ(encode_asr(out.data(), 64, big.data(), ASR_MAX_SOURCE), -1);
    // An output that does not fit the destination is refused, and nothing
    // is written past it.
    Bytes tight(40, 0xAB);
    const Bytes noise = random_bytes(200, 5);
    // The encoder is told 32 of the 40 bytes, which leaves the rest as a guard. 200 random bytes
    // cannot shrink to fit there.
    EXPECT_EQ(encode_asr(tight.data(), 32, noise.data(), 200), -1);
    EXPECT_EQ(tight[32], 0xAB);
}

TEST(AsrDecode, DamagedStreamsFail) {
    // A first symbol that is a match reaches before the output's start.
    const Bytes before = oracle_stream(4, "256", "0");
    Bytes out(16, 0xEE);
    EXPECT_EQ(decode_asr(before.data(), static_cast<u32>(before.size()), out.data(), 16), -1);
    // A copy that runs past the decoded size.
    const Bytes past = oracle_stream(4, "65,66,300", "0");
    EXPECT_EQ(decode_asr(past.data(), static_cast<u32>(past.size()), out.data(), 16), -1);
    // The capacity was 16 but the decoded size is 4, so it is the decoded size that must stop the
    // 47-byte copy.
    for (size_t i = 4; i < out.size(); i++) EXPECT_EQ(out[i], 0xEE);
    // A valid stream of a known text.
    const Bytes ok = oracle_stream(5, "65,66,256", "1");
    // Two literals, then 3 bytes from two back (stored distance 1). The third copied byte is one
    // the copy itself wrote, so it must run forwards byte by byte.
    EXPECT_EQ(decode_asr(ok.data(), static_cast<u32>(ok.size()), out.data(), 16), 5);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 5), "ABABA");

    const Bytes good = encode(text_like(500));
    struct Case {
        const char* name;
        Bytes data;
        u32 capacity;
    };
    Bytes bad_magic = good;
    bad_magic[3] = '1';
    Bytes bad_offset = good;
    // Changes the low byte of the big-endian offset in bytes 8 to 11. For the offset to lie past
    // the end, the packed text has to stay shorter than the value this makes.
    bad_offset[11] = 0xFF;
    Bytes small_offset = good;
    std::memset(&small_offset[8], 0, 4);
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.begin() + good.size() / 2), 600},
        {"header only", Bytes(good.begin(), good.begin() + 12), 600},
        {"bad magic", bad_magic, 600},
        {"distance offset past the end", bad_offset, 600},
        {"distance offset inside the header", small_offset, 600},
        {"size above the capacity", good, 499},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Eight guard bytes follow the capacity the decoder is told, so a write past it shows up
        // even when the answer is -1.
        Bytes dst(c.capacity + 8, 0xEE);
        EXPECT_EQ(decode_asr(c.data.data(), static_cast<u32>(c.data.size()), dst.data(), c.capacity), -1);
        for (size_t i = c.capacity; i < dst.size(); i++) ASSERT_EQ(dst[i], 0xEE);
    }

    // Byte 4 with bit 7 clear: distances of a 512 alphabet; the same stream
    // read with 4,096 values gives other bytes or fails.
    const Bytes small = encode(text_like(1500), 512);
    ASSERT_EQ(small[4] & 0x80, 0);
    Bytes back(1500);
    EXPECT_EQ(decode_asr(small.data(), static_cast<u32>(small.size()), back.data(), 1500), 1500);
    EXPECT_EQ(back, text_like(1500));

    // Flipped bytes never write past the capacity or crash.
    std::mt19937 rng(21);
    for (int round = 0; round < 300; round++) {
        Bytes m = good;
        // Starts at 12 to leave the header whole, so the size stays 500 and the answer can be 500
        // or -1 alone. XOR with 1 to 255 changes the byte it hits.
        for (int k = 0; k < 3; k++) m[12 + rng() % (m.size() - 12)] ^= static_cast<u8>(1 + rng() % 255);
        Bytes dst(508, 0xEE);
        const s32 r = decode_asr(m.data(), static_cast<u32>(m.size()), dst.data(), 500);
        EXPECT_TRUE(r == -1 || r == 500);
        for (size_t i = 500; i < dst.size(); i++) ASSERT_EQ(dst[i], 0xEE);
    }
}

TEST(SzsDecode, LiteralsReferencesAndDamagedData) {
    // Builds the 16-byte header: magic, big-endian size and eight zero bytes, with the stream
    // after it. The size is given apart from the stream so that the two can disagree.
    auto szs = [](u32 size, const Bytes& stream) {
        Bytes b = {'Y', 'a', 'z', '0', u8(size >> 24), u8(size >> 16), u8(size >> 8), u8(size), 0, 0, 0, 0, 0, 0, 0, 0};
        b.insert(b.end(), stream.begin(), stream.end());
        return b;
    };
    Bytes out(32, 0xEE);
    // A first flag byte of 0xFF: eight literals.
    const Bytes eight = szs(8, {0xFF, 1, 2, 3, 4, 5, 6, 7, 8});
    EXPECT_EQ(decode_szs(eight.data(), static_cast<u32>(eight.size()), out.data(), 32), 8);
    // The ninth byte is still the fill, so nothing was written past the decoded size although the
    // capacity was 32.
    EXPECT_EQ(pi_test::hex(out.data(), 9), "0102030405060708ee");
    // A literal, then distance 1 and a long length (0 nibble, 2 + 18 = 20).
    const Bytes run = szs(21, {0x80, 'z', 0x00, 0x00, 0x02});
    // Flag 0x80 reads from the top bit: 1 is the literal, 0 the reference. 1 + 20 = 21 bytes, and
    // the copy overlaps its own output, so it repeats 'z'.
    EXPECT_EQ(decode_szs(run.data(), static_cast<u32>(run.size()), out.data(), 32), 21);
    EXPECT_EQ(std::string(out.begin(), out.begin() + 21), std::string(21, 'z'));

    struct Case {
        const char* name;
        Bytes data;
        u32 capacity;
    };
    // In the first case nibble 1 means 1 + 2 = 3 bytes from one back, with nothing written yet.
    // The third case is a valid stream one byte too big for its room.
    const Case cases[] = {
        {"reference before the start", szs(4, {0x00, 0x10, 0x00}), 32},
        {"truncated", szs(8, {0xFF, 1, 2, 3}), 32},
        {"size above the capacity", eight, 7},
        {"not SZS", Bytes{'Y', 'a', 'y', '0', 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}, 32},
        {"short header", Bytes{'Y', 'a', 'z', '0', 0, 0, 0, 1}, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes dst(c.capacity + 4, 0xEE);
        EXPECT_EQ(decode_szs(c.data.data(), static_cast<u32>(c.data.size()), dst.data(), c.capacity), -1);
        for (size_t i = c.capacity; i < dst.size(); i++) EXPECT_EQ(dst[i], 0xEE);
    }
}
