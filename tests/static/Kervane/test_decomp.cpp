// The whole-buffer Yay0 (SZP) and Yaz0 (SZS) decoders: round trips through
// the encoders under tools/, exact stops at the destination's capacity,
// dropped leading bytes, and malformed or cut-short streams (compressed data
// comes from the disc and is outside input).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRDecomp.h"
#include "heap_arena.h"
#include "lz_batch.h"
#include "pi_test.h"

namespace {

using Bytes = std::vector<u8>;

// Text-like data with repeats near and far, runs and a stretch of noise.
Bytes sample(size_t n) {
    Bytes v;
    u32 x = 12345;
    while (v.size() < n) {
        x = x * 1103515245u + 12345u;
        switch ((x >> 16) % 4) {
        case 0:
            for (int i = 0; i < 40 && v.size() < n; i++) v.push_back(static_cast<u8>('a' + i % 7));
            break;
        case 1:
            for (int i = 0; i < 90 && v.size() < n; i++) v.push_back(0x5A);
            break;
        case 2:
            if (v.size() > 3000) {
                size_t from = v.size() - 3000;
                for (int i = 0; i < 200 && v.size() < n; i++) v.push_back(v[from + i]);
                break;
            }
            [[fallthrough]];
        default:
            for (int i = 0; i < 50 && v.size() < n; i++) {
                x = x * 1103515245u + 12345u;
                v.push_back(static_cast<u8>(x >> 24));
            }
        }
    }
    return v;
}

lz_batch::Cache sPacked;

// Compresses data with tools/<script> and the extra options.
Bytes encode(const std::string& script, const Bytes& data, const std::vector<std::string>& options = {}) {
    return sPacked.encode(script, data, options);
}

void be32(Bytes& v, size_t at, u32 x) {
    v[at] = static_cast<u8>(x >> 24);
    v[at + 1] = static_cast<u8>(x >> 16);
    v[at + 2] = static_cast<u8>(x >> 8);
    v[at + 3] = static_cast<u8>(x);
}

// A Yaz0 stream from its expanded size and the body after the header.
Bytes yaz0(u32 size, const Bytes& body) {
    Bytes v = {'Y', 'a', 'z', '0', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    be32(v, 4, size);
    v.insert(v.end(), body.begin(), body.end());
    return v;
}

// A Yay0 stream from its size, flag words, links and chunks.
Bytes yay0(u32 size, const std::vector<u32>& flags, const std::vector<u16>& links, const Bytes& chunks) {
    Bytes v = {'Y', 'a', 'y', '0'};
    v.resize(16 + 4 * flags.size());
    be32(v, 4, size);
    be32(v, 8, static_cast<u32>(16 + 4 * flags.size()));
    be32(v, 12, static_cast<u32>(16 + 4 * flags.size() + 2 * links.size()));
    for (size_t i = 0; i < flags.size(); i++) be32(v, 16 + 4 * i, flags[i]);
    for (u16 l : links) {
        v.push_back(static_cast<u8>(l >> 8));
        v.push_back(static_cast<u8>(l));
    }
    v.insert(v.end(), chunks.begin(), chunks.end());
    return v;
}

// Decodes into a buffer of exactly `capacity` bytes (so that the address
// sanitizer sees any write past it) and returns the result and the bytes.
struct Decoded {
    s32 result;
    Bytes out;
};
Decoded run(const Bytes& src, u32 capacity, u32 skip = 0, u8 fill = 0xEE) {
    // The source is copied to a block of its exact size for the same reason.
    std::vector<u8> in(src);
    Bytes out(capacity, fill);
    s32 r = ZKRDecomp::decode(in.data(), static_cast<u32>(in.size()), capacity ? out.data() : nullptr, capacity,
                              skip);
    return {r, out};
}

Bytes slice(const Bytes& v, size_t from, size_t n) {
    return Bytes(v.begin() + static_cast<long>(from), v.begin() + static_cast<long>(from + n));
}

class Decomp : public testing::Test {
protected:
    // Every input the tests below compress, in one run of the encoders.
    static void SetUpTestSuite() {
        std::vector<lz_batch::Job> jobs;
        for (const char* script : {"yay0.py", "yaz0.py"}) {
            jobs.push_back({script, sample(10000), {}});
            jobs.push_back({script, sample(3000), {"--literal-only"}});
            jobs.push_back({script, sample(8000), {"--max-length", "17"}});
            jobs.push_back({script, sample(8000), {"--min-distance", "300"}});
            jobs.push_back({script, {0x42}, {}});
            jobs.push_back({script, Bytes(5000, 0x11), {}});
            jobs.push_back({script, sample(12000), {}});
            jobs.push_back({script, sample(15000), {}});
            jobs.push_back({script, sample(3000), {}});
            jobs.push_back({script, sample(5000), {}});
        }
        sPacked.fill(jobs);
    }

    pi_test::ScratchDir dir;
};

TEST_F(Decomp, CompressionIsToldByTheFirstBytes) {
    struct Case {
        const char* head;
        int type;
        int noAsr;
    } cases[] = {
        {"Yay0", ZKRCOMPRESSION_SZP, ZKRCOMPRESSION_SZP}, {"Yaz0", ZKRCOMPRESSION_SZS, ZKRCOMPRESSION_SZS},
        {"ASR!", ZKRCOMPRESSION_ASR, ZKRCOMPRESSION_NONE}, {"Yaz1", 0, 0}, {"YAz0", 0, 0},
        {"Yax0", 0, 0}, {"RARC", 0, 0},  {"ASr0", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.head);
        EXPECT_EQ(ZKRDecomp::checkCompressed(c.head), c.type);
        EXPECT_EQ(ZKRCheckCompressed_noASR(c.head), c.noAsr);
    }
    const u8 header[8] = {'Y', 'a', 'z', '0', 0x01, 0x02, 0x03, 0x04};
    EXPECT_EQ(ZKRDecompExpandSize(header), 0x01020304u);
}

TEST_F(Decomp, EncoderRoundTripsInBothFormats) {
    struct Case {
        const char* name;
        Bytes data;
        std::vector<std::string> options;
    } cases[] = {
        {"mixed", sample(10000), {}},
        {"literal only", sample(3000), {"--literal-only"}},
        {"short references", sample(8000), {"--max-length", "17"}},
        {"no overlap", sample(8000), {"--min-distance", "300"}},
        {"one byte", {0x42}, {}},
        {"one long run", Bytes(5000, 0x11), {}},
    };
    for (const char* script : {"yay0.py", "yaz0.py"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(script) + " " + c.name);
            Bytes packed = encode(script, c.data, c.options);
            const u32 size = static_cast<u32>(c.data.size());
            ASSERT_EQ(ZKRDecompExpandSize(packed.data()), size);
            Decoded d = run(packed, size);
            EXPECT_EQ(d.result, static_cast<s32>(size));
            EXPECT_TRUE(d.out == c.data);
            // A larger destination gets the expanded size and no more.
            d = run(packed, size + 40);
            EXPECT_EQ(d.result, static_cast<s32>(size));
            EXPECT_TRUE(slice(d.out, 0, size) == c.data);
            EXPECT_EQ(d.out[size], 0xEE);
            EXPECT_EQ(d.out[size + 39], 0xEE);
        }
    }
}

TEST_F(Decomp, CapacityStopsTheOutputExactly) {
    Bytes data = sample(12000);
    for (const char* script : {"yay0.py", "yaz0.py"}) {
        Bytes packed = encode(script, data);
        for (u32 capacity : {1u, 2u, 17u, 4096u, 4097u, 11999u}) {
            SCOPED_TRACE(std::string(script) + " capacity " + std::to_string(capacity));
            Decoded d = run(packed, capacity);
            EXPECT_EQ(d.result, static_cast<s32>(capacity));
            EXPECT_TRUE(d.out == slice(data, 0, capacity));
        }
        Decoded none = run(packed, 0);
        EXPECT_EQ(none.result, 0);
    }
}

TEST_F(Decomp, LeadingBytesCanBeDropped) {
    // References reach back into the dropped part, so it must still be known.
    Bytes data = sample(15000);
    for (const char* script : {"yay0.py", "yaz0.py"}) {
        Bytes packed = encode(script, data);
        struct Case {
            u32 skip, capacity, expect;
        } cases[] = {
            {1, 14999, 14999}, {4096, 100, 100}, {5000, 20000, 10000}, {14999, 10, 1}, {15000, 10, 0}, {15001, 10, 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(script) + " skip " + std::to_string(c.skip));
            Decoded d = run(packed, c.capacity, c.skip);
            EXPECT_EQ(d.result, static_cast<s32>(c.expect));
            EXPECT_TRUE(slice(d.out, 0, c.expect) == slice(data, c.skip, c.expect));
            if (c.expect < c.capacity) {
                EXPECT_EQ(d.out[c.expect], 0xEE);
            }
        }
    }
}

TEST_F(Decomp, HandMadeStreams) {
    struct Case {
        const char* name;
        Bytes src;
        u32 capacity;
        s32 result;
        Bytes out;
    } cases[] = {
        // "ab", then distance 1 length 20 (long form): 20 more "b".
        {"yaz0 distance 1 long", yaz0(22, {0xC0, 'a', 'b', 0x00, 0x00, 0x02}), 22, 22,
         Bytes{'a', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b', 'b',
               'b', 'b'}},
        {"yay0 distance 1 long", yay0(21, {0x80000000}, {0x0000}, {'x', 2}), 21, 21, Bytes(21, 'x')},
        // A reference of 17 that would run 12 past the expanded size is cut.
        {"yay0 reference cut at the size", yay0(6, {0x80000000}, {0xF000}, {'q'}), 10, 6,
         Bytes{'q', 'q', 'q', 'q', 'q', 'q', 0xEE, 0xEE, 0xEE, 0xEE}},
        {"yaz0 reference cut at the size", yaz0(6, {0x80, 'q', 0xF0, 0x00}), 10, 6,
         Bytes{'q', 'q', 'q', 'q', 'q', 'q', 0xEE, 0xEE, 0xEE, 0xEE}},
        {"yaz0 empty", yaz0(0, {}), 4, 0, Bytes(4, 0xEE)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = run(c.src, c.capacity);
        EXPECT_EQ(d.result, c.result);
        EXPECT_TRUE(d.out == c.out) << pi_test::hex(d.out.data(), d.out.size());
    }
}

TEST_F(Decomp, DataOfAnotherKindIsLeftAlone) {
    for (const char* head : {"RARC", "ASR0", "Yaz"}) {
        SCOPED_TRACE(head);
        Bytes src(head, head + strlen(head));
        src.resize(64, 0x33);
        Decoded d = run(src, 16);
        EXPECT_EQ(d.result, 0);
        EXPECT_TRUE(d.out == Bytes(16, 0xEE));
    }
}

TEST_F(Decomp, MalformedStreamsAreRefused) {
    struct Case {
        const char* name;
        Bytes src;
        u32 capacity;
        u32 written;  // bytes that may have been written before the fault
    } cases[] = {
        {"yaz0 reference before the start", yaz0(8, {0x00, 0x10, 0x00}), 8, 0},
        {"yaz0 reference one past what exists", yaz0(8, {0x80, 'a', 0x10, 0x01}), 8, 1},
        {"yay0 reference before the start", yay0(8, {0x00000000}, {0x1000}, {}), 8, 0},
        {"yay0 reference one past what exists", yay0(8, {0x80000000}, {0x1001}, {'a'}), 8, 1},
        {"yaz0 header only", yaz0(8, {}), 8, 0},
        {"yaz0 ends inside a reference", yaz0(8, {0x40, 'a', 0x10}), 8, 1},
        {"yaz0 ends before the long length", yaz0(40, {0x80, 'a', 0x00, 0x00}), 40, 1},
        {"yay0 link table past the end", yay0(8, {0x00000000}, {}, {}), 8, 0},
        {"yay0 chunk table past the end", yay0(8, {0xFFFFFFFF}, {}, {'a', 'b'}), 8, 2},
        {"yay0 flags run out", yay0(40, {0xFFFFFFFF}, {}, Bytes(40, 'c')), 40, 32},
        {"short header", Bytes{'Y', 'a', 'z', '0', 0, 0, 0, 8}, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = run(c.src, c.capacity);
        EXPECT_EQ(d.result, ZKRDECOMP_BAD_DATA);
        for (u32 i = c.written; i < c.capacity; i++) EXPECT_EQ(d.out[i], 0xEE) << i;
    }
    // A huge size in the header does not widen the destination.
    Bytes big = yaz0(0x7FFFFFFF, {0x00, 0x00, 0x00});
    big.insert(big.begin() + 16, {0x80, 'z'});
    Decoded d = run(big, 64);
    EXPECT_EQ(d.result, ZKRDECOMP_BAD_DATA);
}

TEST_F(Decomp, EveryCutShortStreamIsRefused) {
    Bytes data = sample(3000);
    for (const char* script : {"yay0.py", "yaz0.py"}) {
        Bytes packed = encode(script, data);
        // Fewer than four bytes cannot even be told as compressed: left alone.
        for (size_t n = 4; n < packed.size(); n++) {
            Decoded d = run(slice(packed, 0, n), static_cast<u32>(data.size()));
            ASSERT_EQ(d.result, ZKRDECOMP_BAD_DATA) << script << " cut at " << n;
        }
    }
}

TEST_F(Decomp, OrdersRunAtOnceAndReportBadData) {
    heap_test::RootArena arena;
    arena.root->becomeSystemHeap();
    const s32 freeBefore = arena.root->getTotalFreeSize();

    Bytes data = sample(5000);
    Bytes packed = encode("yaz0.py", data);
    Bytes out(5000);
    EXPECT_TRUE(ZKRDecompress(packed.data(), static_cast<u32>(packed.size()), out.data(), 5000, 0));
    EXPECT_TRUE(out == data);

    Bytes bad = yaz0(8, {0x00, 0x10, 0x00});
    EXPECT_FALSE(ZKRDecompress(bad.data(), static_cast<u32>(bad.size()), out.data(), 8, 0));

    ZKRDecompCommand* command =
        ZKRDecomp::orderAsync(packed.data(), static_cast<u32>(packed.size()), out.data(), 100, 0, nullptr);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->mResult, 100);
    EXPECT_EQ(command->mSelf, command);
    EXPECT_EQ(command->mReplyKind, ZKRDecompCommand::REPLY_TO_CALLER);
    EXPECT_TRUE(ZKRDecomp::sync(command, 0));
    delete command;
    EXPECT_EQ(arena.root->getTotalFreeSize(), freeBefore);
}

}  // namespace

// The manager is one per program: a second create hands out the same one,
// and once it is deleted a create makes a new one instead of handing out
// the dead object.
TEST(DecompManager, CreateAfterDeleteMakesANewManager) {
    heap_test::RootArena arena(0x100000);
    arena.root->becomeSystemHeap();
    ZKRDecomp* first = ZKRDecomp::create(8);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, ZKRDecomp::create(8));
    delete first;
    EXPECT_EQ(nullptr, ZKRDecomp::sDecompObject);
    ZKRDecomp* second = ZKRDecomp::create(8);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(second, ZKRDecomp::sDecompObject);
    delete second;
}
