// The ARAM manager: the split of ARAM into areas, transfers in both
// directions with and without expansion, the streaming Yaz0 decoder that
// reads straight from ARAM, piece orders and the stream into ARAM.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "heap_arena.h"
#include "pi_test.h"
#include "sdk/ar.h"

using heap_test::captureText;
using heap_test::RootArena;
// Exercises the ARAM manager by comparing what its calls leave in ARAM and in main memory with
// data computed or encoded beforehand. The fixture builds a root heap, makes it the system heap
// and creates the manager on it, so the order in its constructor and destructor matters to every
// test. Inputs come from sample() or hand-written bytes, pass through encode() where compression
// is wanted, and enter main memory by inHeap() or ARAM by putAram(). Results are read back through
// the raw ARAM pointer, so a transfer is not checked by another transfer. The manager, stream and
// transfer-buffer settings are static state, which has to be put back before the next test.
typedef std::vector<u8> Bytes;

namespace {

// Mixed data: runs that compress and noise that does not.
Bytes sample(size_t n, u32 seed = 1) {
    Bytes v(n);
    u32 x = seed;
    // The generator steps for each byte, even where its value is not used, so the noise at a
    // position depends only on the seed and that position.
    for (size_t i = 0; i < n; i++) {
        x = x * 1103515245u + 12345u;
        // Out of each 192 bytes the first 128 are letters, each repeated five times, and the last
        // 64 are noise. Byte 7 gives 7 / 5 = 1, the letter 'R'; byte 130 lies in block 2 and is
        // noise. The first 128 bytes are therefore the same for any seed, and a test that needs
        // noise must ask for more.
        v[i] = (i / 64) % 3 == 2 ? static_cast<u8>(x >> 24) : static_cast<u8>("ARAMtext"[(i / 5) % 8]);
    }
    return v;
}

// Runs one of the Python encoders in a scratch folder of its own. The relative file names work
// because the ScratchDir is the working folder while it lives, so it must be declared before the
// first write.
Bytes encode(const char* tool, const Bytes& data, const std::vector<std::string>& extra = {}) {
    pi_test::ScratchDir dir;
    pi_test::write_file("in.bin", data);
    std::vector<std::string> args = {"in.bin", "out.bin"};
    args.insert(args.end(), extra.begin(), extra.end());
    // EXPECT rather than ASSERT, because GoogleTest's ASSERT macros return without a value and
    // cannot be used in a function that returns one.
    EXPECT_EQ(pi_test::run_tool(tool, args), 0);
    return pi_test::read_file("out.bin");
}

// "abcabcabc" as Yay0: three literals and one reference of distance 3, length 6.
const Bytes kYay0Abc = {'Y', 'a', 'y', '0', 0, 0, 0, 9, 0, 0, 0, 20, 0, 0, 0, 22,
                        0xE0, 0, 0, 0, 0x40, 0x02, 'a', 'b', 'c'};

// Yaz0 header for n expanded bytes.
Bytes yaz0Head(u32 n) { return {'Y', 'a', 'z', '0', u8(n >> 24), u8(n >> 16), u8(n >> 8), u8(n), 0, 0, 0, 0, 0, 0, 0, 0}; }

// Turns an ARAM address into a host pointer without a range check, so callers must keep address
// and length inside PC_ARAM_SIZE.
u8* aram(u32 address) { return pc_aram_get_base() + address; }

// Returns a copy, so the result stays as it was when later transfers change the ARAM.
Bytes aramBytes(u32 address, u32 n) { return Bytes(aram(address), aram(address) + n); }

// Writes behind the manager's back: no block is allocated and no alignment is checked, which lets
// tests place data at odd addresses and at the very end of the ARAM.
void putAram(u32 address, const Bytes& data) { std::memcpy(aram(address), data.data(), data.size()); }

// Everything a call printed: the framework's report and its panics.
std::string captureAll(const std::function<void()>& f) {
    // The stderr capture has to start before f runs and end after it. The returned text is all of
    // stdout followed by all of stderr, not the order of printing, so tests search it for single
    // pieces. GoogleTest allows one capture per stream at a time, so f must not capture output
    // itself.
    testing::internal::CaptureStderr();
    std::string out = captureText(f);
    return out + testing::internal::GetCapturedStderr();
}

// GoogleTest makes a fresh fixture for each test, so each starts with an empty ARAM heap and a new
// manager. With 1 MiB of audio and 2 MiB of graph memory, the graph area ends 3 MiB above the base
// address.
class AramTest : public testing::Test {
protected:
    AramTest() : arena(0x800000) {
        // The system heap must be set before the manager is created, since the framework takes its
        // own objects, such as transfer commands, from it.
        arena.root->becomeSystemHeap();
        manager = ZKRAram::create(0x100000, 0x200000, 8, 8, 8);
    }
    ~AramTest() override {
        // The body of a destructor runs before members are destroyed, so these objects are deleted
        // while the arena that backs the heap still exists. Leaving them to a later point would
        // free them into a heap that is gone.
        delete ZKRAram::sAramObject;
        delete ZKRAramStream::sAramStreamObject;
        delete ZKRDecomp::sDecompObject;
        ZKRDecomp::sDecompObject = nullptr;
    }
    // A main-memory copy of data, 32-byte aligned, in the test heap.
    u8* inHeap(const Bytes& data) {
        // The copy belongs to the arena. A test that does not free it loses nothing, because the
        // arena's whole block is released with the fixture; tests that compare free sizes must
        // take their first reading after this call.
        u8* p = static_cast<u8*>(ZKRHeap::alloc(static_cast<u32>(data.size()) + 32, 32, arena.root));
        std::memcpy(p, data.data(), data.size());
        return p;
    }
    // Counts the links of the static block list, so a reading before and after a call shows
    // whether a failed transfer left a block behind.
    u32 blockCount() const { return ZKRAramHeap::sAramList.getNumLinks(); }

    RootArena arena;
    ZKRAram* manager = nullptr;
};

// An address in the user area, far from the heap's blocks.
const u32 kScratch = 0x400000;

TEST_F(AramTest, AreasSplitTheAramAfterTheReservedStart) {
    ASSERT_NE(manager, nullptr);
    // The areas start at this base, not at address 0, so each expected size subtracts it from
    // PC_ARAM_SIZE.
    const u32 base = ARGetBaseAddress();
    // A graph size of 0xFFFFFFFF asks for everything after the audio area and leaves no user area.
    // In the last case 100 audio bytes take 128, and 0x1001 graph bytes are reported as given but
    // occupy 0x1020, which is where the user area begins.
    struct Case {
        u32 audio, graph;
        u32 expectGraph, expectUser;
    } cases[] = {
        {0x100000, 0x200000, 0x200000, PC_ARAM_SIZE - base - 0x300000},
        {0x100000, 0xFFFFFFFFu, PC_ARAM_SIZE - base - 0x100000, 0},
        // An audio area larger than the ARAM leaves nothing, rather than wrapping.
        {0x3000000, 0x1000, 0, 0},
        // Areas take whole 32-byte units: odd sizes still leave the later
        // areas in place, counted from the rounded ends.
        {100, 0xFFFFFFFFu, PC_ARAM_SIZE - base - 128, 0},
        {100, 0x1001, 0x1001, PC_ARAM_SIZE - base - 128 - 0x1020},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.graph);
        // The old manager has to go first: while one exists, create returns it and ignores the new
        // sizes, as the end of this test checks.
        delete ZKRAram::sAramObject;
        ZKRAram* m = ZKRAram::create(c.audio, c.graph, 8, 8, 8);
        ASSERT_EQ(m, ZKRAram::getManager());
        EXPECT_EQ(m->getAudioMemory(), base);
        EXPECT_EQ(m->getGraphMemSize(), c.expectGraph);
        EXPECT_EQ(m->getUserMemSize(), c.expectUser);
        // For a graph size of 0xFFFFFFFF the rounding wraps to 0 in 32 bits. That does no harm,
        // since graphUnits is used only when a user area is expected, and those cases expect none.
        const u32 audioUnits = (c.audio + 31) & ~31u, graphUnits = (c.graph + 31) & ~31u;
        if (c.expectGraph != 0) {
            EXPECT_EQ(m->getGraphMemory(), base + audioUnits);
        }
        if (c.expectUser != 0) {
            EXPECT_EQ(m->getUserMemory(), base + audioUnits + graphUnits);
        }
        ZKRAramHeap* heap = ZKRAram::getAramHeap();
        ASSERT_NE(heap, nullptr);
        EXPECT_EQ(heap->getHeadAddress(), m->getGraphMemory());
        // The heap gets only the whole 32-byte units inside the graph area: 0x1001 bytes give a
        // heap of 0x1000, although the area itself is laid out with 0x1020.
        EXPECT_EQ(heap->getSize(), c.expectGraph & ~31u);
    }
    // A second create returns the one manager.
    EXPECT_EQ(ZKRAram::create(1, 2, 3, 4, 5), ZKRAram::getManager());
}

TEST_F(AramTest, MainToAramAllocatesABlockOrWritesWhereTheCallerSays) {
    const Bytes data = sample(200);
    u8* src = inHeap(data);
    u32 out = 0;
    // A destination address of 0 asks the manager to allocate a block from its heap; any other
    // address is written directly, as the second call does.
    ZKRAramBlock* block = ZKRAram::mainRamToAram(src, 0u, 200, ZKRExpandSwitch_DEFAULT, 0, nullptr, 5, &out);
    ASSERT_NE(block, nullptr);
    // kCallerDestination is a marker for "written where the caller said", not a block. It must be
    // told apart from a real result before the pointer is used or deleted.
    ASSERT_NE(block, ZKRAram::kCallerDestination);
    EXPECT_EQ(block->getAddress(), manager->getGraphMemory());
    // The block is rounded up to 32-byte units, 200 to 7 * 32 = 224, while the reported count
    // stays at the 200 bytes asked for.
    EXPECT_EQ(block->getSize(), 224u);
    EXPECT_EQ(block->getGroupID(), 5);
    EXPECT_EQ(out, 200u);
    EXPECT_EQ(aramBytes(block->getAddress(), 200), data);

    EXPECT_EQ(ZKRAram::mainRamToAram(src, kScratch, 200, ZKRExpandSwitch_DEFAULT, 0, nullptr, -1, &out),
              ZKRAram::kCallerDestination);
    EXPECT_EQ(aramBytes(kScratch, 200), data);

    // A limit below the size cuts the copy.
    ZKRAramBlock* cut = ZKRAram::mainRamToAram(src, 0u, 200, ZKRExpandSwitch_DEFAULT, 64, nullptr, -1, &out);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(out, 64u);
    EXPECT_EQ(cut->getSize(), 64u);
    // No group was asked for (-1), and the block then carries group 255.
    EXPECT_EQ(cut->getGroupID(), 255);
    delete cut;
    delete block;
}

TEST_F(AramTest, MainToAramExpandsCompressedDataIntoABlockOfTheRoundedSize) {
    const Bytes data = sample(1000);
    // The hand-made case does not depend on the encoder, so an error shared by encoder and decoder
    // would still show there.
    struct Case {
        const char* name;
        Bytes stored;
        Bytes expanded;
    } cases[] = {{"yaz0", encode("yaz0.py", data), data},
                 {"yay0", encode("yay0.py", data), data},
                 {"hand-made yay0", kYay0Abc, Bytes{'a', 'b', 'c', 'a', 'b', 'c', 'a', 'b', 'c'}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        u8* src = inHeap(c.stored);
        // 1000 bytes round to 1024 and 9 bytes to 32, which leaves 24 and 23 bytes of padding to
        // check.
        const u32 rounded = (static_cast<u32>(c.expanded.size()) + 31) & ~31u;
        u32 out = 0;
        // The source size is given as 0: the expanded size comes from the data's own header.
        ZKRAramBlock* block = ZKRAram::mainRamToAram(src, 0u, 0, ZKRExpandSwitch_DECOMPRESS, 0, arena.root, -1, &out);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->getSize(), rounded);
        // With expansion the count is the rounded size, unlike the plain copy, which reports the
        // bytes asked for.
        EXPECT_EQ(out, rounded);
        EXPECT_EQ(aramBytes(block->getAddress(), static_cast<u32>(c.expanded.size())), c.expanded);
        // The padding to the next 32 bytes is zero, not leftovers.
        EXPECT_EQ(aramBytes(block->getAddress() + c.expanded.size(), rounded - c.expanded.size()),
                  Bytes(rounded - c.expanded.size(), 0));

        // Without the expand switch the data is copied as stored.
        ZKRAramBlock* raw = ZKRAram::mainRamToAram(src, 0u, static_cast<u32>(c.stored.size()),
                                                   ZKRExpandSwitch_DEFAULT, 0, arena.root, -1, &out);
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(aramBytes(raw->getAddress(), static_cast<u32>(c.stored.size())), c.stored);
        delete raw;
        delete block;
        ZKRHeap::free(src, arena.root);
    }
}

TEST_F(AramTest, MainToAramRefusesDataThatDoesNotExpand) {
    // A reference to before the first byte.
    Bytes bad = yaz0Head(64);
    // The code byte 0x00 announces references only. In 0x10 0x00 the high digit 1 means length 1 +
    // 2 = 3 and the remaining bits 0 mean distance 1, but nothing has been written yet to copy
    // from.
    bad.insert(bad.end(), {0x00, 0x10, 0x00});
    u8* src = inHeap(bad);
    const u32 before = blockCount();
    // Read after inHeap, so the source copy is already counted. The heap is also the system heap,
    // so an expansion buffer or a command that was not given back would show as a difference.
    const s32 heapFree = arena.root->getTotalFreeSize();
    u32 out = 77;
    EXPECT_EQ(ZKRAram::mainRamToAram(src, 0u, 0, ZKRExpandSwitch_DECOMPRESS, 0, arena.root, -1, &out), nullptr);
    EXPECT_EQ(blockCount(), before);
    EXPECT_EQ(arena.root->getTotalFreeSize(), heapFree);
}

TEST_F(AramTest, MainToAramIntoABlockNeverWritesPastIt) {
    const Bytes data = sample(300);
    u8* src = inHeap(encode("yaz0.py", data));
    ZKRAramBlock* block = ZKRAllocFromAram(64, 0);
    // The neighbour is filled with 0xEE as a guard: 300 expanded bytes aimed at a 64-byte block
    // would run into it if the block's size were not applied.
    ZKRAramBlock* next = ZKRAllocFromAram(64, 0);
    ASSERT_TRUE(block && next);
    std::memset(aram(next->getAddress()), 0xEE, 64);
    u32 out = 0;
    // No limit given: the block's size is the limit.
    EXPECT_EQ(ZKRAram::mainRamToAram(src, block, 0, ZKRExpandSwitch_DECOMPRESS, 0, arena.root, -1, &out),
              ZKRAram::kCallerDestination);
    EXPECT_EQ(out, 64u);
    EXPECT_EQ(aramBytes(block->getAddress(), 64), Bytes(data.begin(), data.begin() + 64));
    EXPECT_EQ(aramBytes(next->getAddress(), 64), Bytes(64, 0xEE));
    delete next;
    delete block;
}

// The free entry points the save and sound code use: a head block, a copy
// into it that stops at its end, and the copy back out of it.
TEST_F(AramTest, FreeFunctionsRoundTripThroughAHeadBlock) {
    ZKRAramBlock* block = ZKRAllocFromAram(96, 0);
    ZKRAramBlock* next = ZKRAllocFromAram(64, 0);
    ASSERT_TRUE(block && next);
    // Both blocks are taken from the head of the heap, so the second lies above the first and
    // catches a copy that runs over the end.
    EXPECT_LT(block->getAddress(), next->getAddress());
    std::memset(aram(next->getAddress()), 0xEE, 64);

    const Bytes data = sample(128, 5);
    // 128 bytes are offered to a block of 96, so the last 32 must be dropped.
    EXPECT_EQ(ZKRMainRamToAram(inHeap(data), block, 128), ZKRAram::kCallerDestination);
    EXPECT_EQ(aramBytes(next->getAddress(), 64), Bytes(64, 0xEE));

    Bytes back(96, 0);
    u8* dst = inHeap(back);
    EXPECT_EQ(ZKRAramToMainRam(block, dst, 96, 0), dst);
    EXPECT_EQ(Bytes(dst, dst + 96), Bytes(data.begin(), data.begin() + 96));
    delete next;
    delete block;
}

TEST_F(AramTest, AramToMainCopiesOrExpandsByWhatTheDataIs) {
    const Bytes data = sample(3000);
    const Bytes yaz0 = encode("yaz0.py", data);
    const Bytes yay0 = encode("yay0.py", data);
    // The limits of 1001 and 77 are deliberately no multiples of 8 or 32, so a decoder that rounds
    // its output would write too much. Data without a compression header is copied as it is, even
    // when expansion is asked for.
    struct Case {
        const char* name;
        Bytes stored;
        ZKRExpandSwitch sw;
        u32 maxExpand;
        Bytes expect;
    } cases[] = {
        {"plain with switch 1", data, ZKRExpandSwitch_DECOMPRESS, 0, data},
        {"yaz0", yaz0, ZKRExpandSwitch_DECOMPRESS, 0, data},
        {"yaz0 cut", yaz0, ZKRExpandSwitch_DECOMPRESS, 1001, Bytes(data.begin(), data.begin() + 1001)},
        {"yay0", yay0, ZKRExpandSwitch_DECOMPRESS, 0, data},
        {"yay0 cut", yay0, ZKRExpandSwitch_DECOMPRESS, 77, Bytes(data.begin(), data.begin() + 77)},
        {"yaz0 as stored", yaz0, ZKRExpandSwitch_DEFAULT, 0, yaz0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        putAram(kScratch, c.stored);
        const u32 size = static_cast<u32>(c.stored.size());
        u32 out = 0;
        // With a null destination the buffer comes from the heap passed in, and the caller has to
        // free it.
        u8* got = ZKRAram::aramToMainRam(kScratch, nullptr, size, c.sw, c.maxExpand, arena.root, -1, &out);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(out, c.expect.size());
        EXPECT_EQ(Bytes(got, got + c.expect.size()), c.expect);
        // The allocation follows the limited size, rounded up to 8 bytes, rather than the full
        // expansion: a limit of 1001 gives 1008, and 77 gives 80.
        EXPECT_EQ(arena.root->getSize(got), static_cast<s32>((c.expect.size() + 7) & ~7u));

        // Into the caller's buffer: nothing past the limit is touched.
        Bytes buffer(c.expect.size() + 64, 0xCD);
        u8* aligned = inHeap(buffer);
        EXPECT_EQ(ZKRAram::aramToMainRam(kScratch, aligned, size, c.sw, c.maxExpand, arena.root, -1, &out), aligned);
        EXPECT_EQ(Bytes(aligned, aligned + c.expect.size()), c.expect);
        // The 64 bytes of 0xCD behind the expected data act as a guard against a write past the
        // limit.
        EXPECT_EQ(Bytes(aligned + c.expect.size(), aligned + buffer.size()), Bytes(64, 0xCD));
        ZKRHeap::free(aligned, arena.root);
        ZKRHeap::free(got, arena.root);
    }
}

TEST_F(AramTest, AramToMainFromABlockStaysInsideTheBlock) {
    ZKRAramBlock* block = ZKRAllocFromAram(128, 0);
    ASSERT_NE(block, nullptr);
    const Bytes data = sample(128, 9);
    putAram(block->getAddress(), data);
    // A size of 0 means the rest of the block, and a larger size is cut to what remains: 200 bytes
    // at offset 64 of a 128-byte block give 64. An offset at or beyond the end gives null.
    struct Case {
        u32 size, offset;
        u32 expectCount;  // 0: null
    } cases[] = {{0, 0, 128}, {64, 32, 64}, {200, 64, 64}, {32, 128, 0}, {32, 500, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " at " << c.offset);
        // Starts at a value no case expects, so a call that leaves the count untouched is noticed
        // even where the answer is 0.
        u32 out = 99;
        u8* got = nullptr;
        // An offset off the 32-byte grid is reported; the answer is the same.
        captureAll([&] {
            got = ZKRAram::aramToMainRam(block, nullptr, c.size, c.offset, ZKRExpandSwitch_DEFAULT, 0, arena.root, -1,
                                         &out);
        });
        if (c.expectCount == 0) {
            EXPECT_EQ(got, nullptr);
            EXPECT_EQ(out, 0u);
            continue;
        }
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(out, c.expectCount);
        EXPECT_EQ(Bytes(got, got + out), Bytes(data.begin() + c.offset, data.begin() + c.offset + out));
        ZKRHeap::free(got, arena.root);
    }
    EXPECT_EQ(ZKRAram::aramToMainRam(static_cast<ZKRAramBlock*>(nullptr), nullptr, 32, 0, ZKRExpandSwitch_DEFAULT, 0,
                                     arena.root, -1, nullptr),
              nullptr);
    delete block;
}

TEST_F(AramTest, AramToMainFailsCleanlyWithoutMemory) {
    putAram(kScratch, sample(64));
    // A heap of 1 KiB cannot hold the 4 KiB that either call needs, the first as a plain copy and
    // the second after expansion.
    ZKRExpHeap* small = ZKRExpHeap::create(0x400, arena.root, false);
    ASSERT_NE(small, nullptr);
    const s32 freeBefore = small->getTotalFreeSize();
    EXPECT_EQ(ZKRAram::aramToMainRam(kScratch, nullptr, 0x1000, ZKRExpandSwitch_DEFAULT, 0, small, -1, nullptr),
              nullptr);
    putAram(kScratch, encode("yay0.py", sample(0x1000)));
    EXPECT_EQ(ZKRAram::aramToMainRam(kScratch, nullptr, 0x80, ZKRExpandSwitch_DECOMPRESS, 0, small, -1, nullptr),
              nullptr);
    // The failed calls must give back whatever they took from this heap on the way.
    EXPECT_EQ(small->getTotalFreeSize(), freeBefore);
}

// The decoder that streams from ARAM through its 1,024-byte buffer.
TEST_F(AramTest, StreamingDecodeMatchesTheDataForEveryOffsetAndLimit) {
    const Bytes data = sample(9000, 3);
    // Literal-only data makes the most refills; long references the fewest.
    const Bytes packed[] = {encode("yaz0.py", data), encode("yaz0.py", data, {"--literal-only"})};
    struct Case {
        u32 fileOffset, maxDest;
    } cases[] = {{0, 9000}, {0, 10000}, {0, 1}, {0, 4097}, {1, 9000}, {1000, 50}, {4500, 9000}, {8999, 9000},
                 {9000, 9000}, {9500, 100}};
    for (const Bytes& p : packed) {
        putAram(kScratch, p);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.fileOffset << "/" << c.maxDest << " of " << p.size());
            // Offset and limit count expanded bytes, not packed ones. Offset 4500 with limit 9000
            // gives the 4500 bytes that remain; offset 9500 is moved to 9000 and gives none, which
            // is still a success.
            const u32 start = c.fileOffset < data.size() ? c.fileOffset : static_cast<u32>(data.size());
            const u32 n = std::min<u32>(static_cast<u32>(data.size()) - start, c.maxDest);
            // The 16 extra bytes of 0x5A show a write past the last byte that was asked for.
            Bytes dst(n + 16, 0x5A);
            u32 out = 12345;
            EXPECT_EQ(ZKRDecompressFromAramToMainRam(kScratch, dst.data(), static_cast<u32>(p.size()), c.maxDest,
                                                     c.fileOffset, &out),
                      0);
            EXPECT_EQ(out, n);
            EXPECT_EQ(Bytes(dst.begin(), dst.begin() + n), Bytes(data.begin() + start, data.begin() + start + n));
            EXPECT_EQ(Bytes(dst.begin() + n, dst.end()), Bytes(16, 0x5A));
        }
    }
}

TEST_F(AramTest, StreamingDecodeStopsAtDamagedOrMissingInput) {
    Bytes longRun = yaz0Head(274);
    longRun.insert(longRun.end(), {0x80, 'Q', 0x00, 0x00, 0xFF});  // 'Q', then distance 1, length 255 + 18
    // In 0x10 0x01 the length is 3 and the distance 2, one more than the output so far, so
    // decoding must stop with just the 'a'.
    Bytes before = yaz0Head(64);
    before.insert(before.end(), {0x80, 'a', 0x10, 0x01});  // 'a', then distance 2 after 1 byte
    Bytes literals = yaz0Head(100);
    // Thirteen groups of eight literals hold 104 bytes, more than the 100 in the header, so it is
    // the header that ends the whole-source case.
    for (int g = 0; g < 13; g++) {
        literals.push_back(0xFF);
        for (int i = 0; i < 8; i++) literals.push_back(static_cast<u8>('0' + g));
    }
    Bytes notYaz0 = {'Y', 'a', 'y', '0', 0, 0, 1, 0, 0, 0, 0, 16, 0, 0, 0, 16};
    struct Case {
        const char* name;
        Bytes stored;
        u32 srcLength;
        u32 fileOffset;
        u32 expectCount;
    } cases[] = {
        {"length byte plus 18", longRun, static_cast<u32>(longRun.size()), 0, 274},
        {"length byte plus 18, skipping", longRun, static_cast<u32>(longRun.size()), 10, 264},
        {"reference before the start", before, static_cast<u32>(before.size()), 0, 1},
        {"reference before the start, skipping", before, static_cast<u32>(before.size()), 1, 0},
        {"source cut short", literals, 16 + 9 * 3 + 4, 0, 27},
        {"whole source", literals, static_cast<u32>(literals.size()), 0, 100},
        {"not yaz0", notYaz0, static_cast<u32>(notYaz0.size()), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous, perhaps longer, case left behind, so stale bytes cannot be
        // decoded as part of this one.
        std::memset(aram(kScratch), 0, 0x1000);
        putAram(kScratch, c.stored);
        Bytes dst(400, 0);
        u32 out = 999;
        // Damaged input also returns 0, so a caller learns of it only from a count lower than
        // expected.
        EXPECT_EQ(ZKRDecompressFromAramToMainRam(kScratch, dst.data(), c.srcLength, 400, c.fileOffset, &out), 0);
        EXPECT_EQ(out, c.expectCount);
        // Picks the cases by the start of their name, so renaming one that begins with "length"
        // would silently drop its content check.
        if (std::string(c.name).rfind("length", 0) == 0) {
            EXPECT_EQ(Bytes(dst.begin(), dst.begin() + out), Bytes(out, 'Q'));
        }
    }
}

TEST_F(AramTest, StreamingDecodeNeverReadsPastTheEndOfAram) {
    // Literal groups up to the last byte of ARAM, the header promising more.
    const u32 at = PC_ARAM_SIZE - 64;
    Bytes tail = yaz0Head(1000);
    while (tail.size() < 64) {
        tail.push_back(0xFF);
        // The inner bound cuts the last group short, so the 64 bytes end exactly at the end of the
        // ARAM.
        for (int i = 0; i < 8 && tail.size() < 64; i++) tail.push_back('z');
    }
    putAram(at, tail);
    Bytes dst(1000, 0);
    u32 out = 0;
    // The source length is given as 0 and the header promises 1000 bytes, so neither ends the
    // input here; the end of the ARAM has to.
    EXPECT_EQ(ZKRDecompressFromAramToMainRam(at, dst.data(), 0, 1000, 0, &out), 0);
    EXPECT_EQ(out, 42u);  // 48 stream bytes: five full groups and two literals of the sixth
}

// A file in memory for the stream into ARAM; it notes every read.
class MemFile : public ZKRFile {
public:
    // Marks the file as available straight away, because the tests hand it to a stream without
    // calling open.
    explicit MemFile(Bytes d) : data(std::move(d)) { mIsAvailable = true; }
    bool open(const char*) override { return true; }
    bool close() override { return true; }
    s32 readData(void* buffer, s32 length, s32 offset) override {
        // Noted before the range check, so a read that yields nothing is recorded too, with the
        // length asked for rather than the length delivered.
        reads.push_back(length);
        if (offset < 0 || static_cast<size_t>(offset) >= data.size()) return 0;
        s32 n = std::min<s32>(length, static_cast<s32>(data.size() - offset));
        std::memcpy(buffer, data.data() + offset, n);
        return n;
    }
    s32 writeData(const void*, s32, s32) override { return -1; }
    s32 getFileSize() const override { return static_cast<s32>(data.size()); }
    Bytes data;
    std::vector<s32> reads;
};

// A transfer whose ARAM side runs past the end of the ARAM is not made: it
// must not be reported as made, nor its zeros taken for data.
TEST_F(AramTest, TransfersRunningPastTheAramFail) {
    const Bytes data = sample(64, 4);
    u8* src = inHeap(data);
    // The last 32-byte unit of the ARAM: a transfer of 64 bytes from here runs 32 bytes over,
    // while one of 32 just fits.
    const u32 last = PC_ARAM_SIZE - 32;
    putAram(last, Bytes(32, 0x11));
    struct Case {
        const char* name;
        std::function<bool()> call;  // true: reported as done
        bool expectDone;
    } cases[] = {
        {"piece into the end", [&] {
             return ZKRAramPcs(ZKRAMCommand::DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(src), last, 64, nullptr);
         }, false},
        {"piece from the end", [&] {
             return ZKRAramPcs(ZKRAMCommand::DIR_ARAM_TO_MRAM, last, reinterpret_cast<uintptr_t>(src), 64, nullptr);
         }, false},
        {"piece fitting exactly", [&] {
             return ZKRAramPcs(ZKRAMCommand::DIR_ARAM_TO_MRAM, last, reinterpret_cast<uintptr_t>(src), 32, nullptr);
         }, true},
        {"main to a caller's address", [&] {
             return ZKRAram::mainRamToAram(src, last, 64, ZKRExpandSwitch_DEFAULT, 0, arena.root, -1, nullptr) !=
                    nullptr;
         }, false},
        {"aram to main", [&] {
             return ZKRAram::aramToMainRam(last, src, 64, ZKRExpandSwitch_DEFAULT, 0, arena.root, -1, nullptr) !=
                    nullptr;
         }, false},
        {"aram to main past the 4 GiB range", [&] {
             // In 32 bits 0xFFFFFFE0 + 64 wraps to 0x20, so a bounds check on the wrapped sum
             // would accept this address.
             return ZKRAram::aramToMainRam(0xFFFFFFE0u, src, 64, ZKRExpandSwitch_DEFAULT, 0, arena.root, -1,
                                           nullptr) != nullptr;
         }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.expectDone);
        // Nothing near the end of the ARAM was overwritten.
        EXPECT_EQ(aramBytes(last, 32), Bytes(32, 0x11));
    }

    // The stream into ARAM: a chunk that does not fit ends the write with
    // nothing counted.
    MemFile file(sample(100, 6));
    ZSUFileInputStream stream(&file);
    u32 count = 9;
    // A command comes back even when the write fails; the failure shows in the count and in the
    // queued total, which is why both start at values other than 0.
    ZKRAramStreamCommand* command = ZKRAramStream::write_StreamToAram_Async(&stream, last, 100, 0, &count);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(count, 0u);
    OSMessage total = reinterpret_cast<OSMessage>(1);
    // Nothing waits here, so the total must already be in the queue when the write call returns.
    EXPECT_TRUE(OSReceiveMessage(&command->mMessageQueue, &total, OS_MESSAGE_NOBLOCK));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(total), 0u);
    delete command;
}

// Yaz0 data off the 32-byte grid that ends at the end of the ARAM: the
// decoder's whole-unit reads stop at the ARAM's end instead of losing the
// last chunk.
TEST_F(AramTest, StreamingDecodeOfUnalignedDataAtTheEndOfAram) {
    Bytes packed = yaz0Head(16);
    for (int g = 0; g < 2; g++) {
        packed.push_back(0xFF);
        for (int i = 0; i < 8; i++) packed.push_back(static_cast<u8>('a' + g * 8 + i));
    }
    const u32 at = PC_ARAM_SIZE - static_cast<u32>(packed.size());  // 34 bytes: off the grid
    putAram(at, packed);
    Bytes dst(16, 0);
    u32 out = 0;
    // The address is off the 32-byte grid, so the report it causes is captured to keep it out of
    // the test's output.
    captureAll([&] { EXPECT_EQ(ZKRDecompressFromAramToMainRam(at, dst.data(), 0, 16, 0, &out), 0); });
    EXPECT_EQ(out, 16u);
    EXPECT_EQ(dst, Bytes({'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm', 'n', 'o', 'p'}));
}

TEST_F(AramTest, MisalignedAddressesAreReportedAndTheCopyStillMade) {
    const Bytes data = sample(64);
    putAram(0x1000, data);
    Bytes dst(64, 0);
    std::string out = captureAll([&] {
        // The source 0x1010 lies 16 bytes past the grid, and the report prints numbers in
        // hexadecimal, so the length 48 appears as 30.
        EXPECT_TRUE(ZKRAramPcs(ZKRAMCommand::DIR_ARAM_TO_MRAM, 0x1010, reinterpret_cast<uintptr_t>(dst.data()), 48,
                               nullptr));
    });
    EXPECT_NE(out.find("direction = 1\nsource = 1010\n"), std::string::npos) << out;
    EXPECT_NE(out.find("length = 30\n"), std::string::npos) << out;
    EXPECT_NE(out.find("src/static/Kervane/ZKernel/ZKRAramPiece"), std::string::npos) << out;
    EXPECT_NE(out.find("108"), std::string::npos) << out;
    EXPECT_NE(out.find("illegal address. abort."), std::string::npos) << out;
    EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 48), Bytes(data.begin() + 16, data.end()));

    // The main-memory addresses are plain numbers that point at nothing, so checkOkAddress may
    // only look at their bits. One misaligned side alone passes, as 0x21 with 0x40 shows; both
    // misaligned fail, and so does a block offset of 4.
    struct Case {
        uintptr_t main;
        u32 aramAddress;
        bool withBlock;
        u32 offset;
        bool ok;
        const char* line;
    } cases[] = {{0x20, 0x40, false, 0, true, nullptr},  {0x21, 0x40, false, 0, true, nullptr},
                 {0x21, 0x41, false, 0, false, "219"},   {0x20, 0x40, true, 0, true, nullptr},
                 {0x20, 0x40, true, 4, false, "227"}};
    ZKRAramBlock* block = ZKRAllocFromAram(64, 0);
    for (const Case& c : cases) {
        bool ok = true;
        std::string text = captureAll([&] {
            ok = ZKRAram::checkOkAddress(reinterpret_cast<u8*>(c.main), c.aramAddress, c.withBlock ? block : nullptr,
                                         c.offset);
        });
        EXPECT_EQ(ok, c.ok) << c.main << " " << c.aramAddress;
        if (c.line != nullptr) {
            EXPECT_NE(text.find(":::address not 32Byte aligned."), std::string::npos) << text;
            EXPECT_NE(text.find(c.line), std::string::npos) << text;
        } else {
            EXPECT_EQ(text, "");
        }
    }
    delete block;
}

TEST_F(AramTest, PieceOrdersReplyByCallbackOrToTheirQueue) {
    alignas(32) static u8 src[64];
    std::memset(src, 0x42, sizeof src);
    // Static, so that the lambda can set it without capturing anything; a lambda with captures
    // would not convert to a plain function pointer.
    static ZKRAMCommand* called = nullptr;
    ZKRAMCommand* withCallback = ZKRAramPiece::orderAsync(ZKRAMCommand::DIR_MRAM_TO_ARAM,
                                                          reinterpret_cast<uintptr_t>(src), kScratch, 64, nullptr,
                                                          [](ZKRAMCommand* c) { called = c; });
    ASSERT_NE(withCallback, nullptr);
    // Checked with no sync before it, so the order must be carried out and answered before
    // orderAsync returns.
    EXPECT_EQ(called, withCallback);
    EXPECT_EQ(aramBytes(kScratch, 64), Bytes(64, 0x42));
    // The reply went to the callback, not to the queue.
    EXPECT_FALSE(ZKRAramPiece::sync(withCallback, 1));
    delete withCallback;

    ZKRAMCommand* queued = ZKRAramPiece::orderAsync(ZKRAMCommand::DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(src),
                                                    kScratch + 64, 64, nullptr, nullptr);
    ASSERT_NE(queued, nullptr);
    EXPECT_TRUE(ZKRAramPiece::sync(queued, 1));
    // The first sync took the only reply out of the queue, so a second one finds nothing.
    EXPECT_FALSE(ZKRAramPiece::sync(queued, 1));
    delete queued;
}

TEST_F(AramTest, TransfersFailWhenNoCommandCanBeHad) {
    // A system heap with no room for a command.
    ZKRExpHeap* small = ZKRExpHeap::create(0x400, arena.root, false);
    ASSERT_NE(small, nullptr);
    // Uses up the small heap in the smallest pieces, so that no gap is left for a command.
    while (small->alloc(8, 0) != nullptr) {
    }
    small->becomeSystemHeap();
    alignas(32) u8 src[32] = {};
    EXPECT_FALSE(ZKRAramPcs(ZKRAMCommand::DIR_MRAM_TO_ARAM, reinterpret_cast<uintptr_t>(src), kScratch, 32, nullptr));
    putAram(kScratch, sample(32));
    EXPECT_EQ(ZKRAram::mainRamToAram(src, 0u, 32, ZKRExpandSwitch_DEFAULT, 0, arena.root, -1, nullptr), nullptr);
    // The destination heap is the roomy root heap, so the failure can come only from the missing
    // command and not from the buffer.
    EXPECT_EQ(ZKRAram::aramToMainRam(kScratch, nullptr, 32, ZKRExpandSwitch_DEFAULT, 0, arena.root, -1, nullptr),
              nullptr);
    u32 out = 5;
    // Having no command returns -1, unlike damaged data, which returns 0 with a short count.
    EXPECT_EQ(ZKRDecompressFromAramToMainRam(kScratch, src, 32, 32, 0, &out), -1);
    EXPECT_EQ(out, 0u);
    // Puts the root heap back as system heap, so the fixture's teardown does not run with the
    // exhausted one.
    arena.root->becomeSystemHeap();
}

TEST_F(AramTest, GroupIdGoesToTheBlockOfTheCurrentExpandedHeap) {
    // While a current heap is set, plain new is routed to it, so the old setting is kept here and
    // restored at the end.
    ZKRHeap* old = ZKRHeap::getCurrentHeap();
    arena.root->becomeCurrentHeap();
    u8* block = static_cast<u8*>(arena.root->alloc(64, 32));
    ZKRExpHeap::CMemBlock* header = ZKRExpHeap::CMemBlock::getHeapBlock(block);
    const u8 before = header->getGroupId();
    ZKRAram::changeGroupIdIfNeed(block, -1);
    EXPECT_EQ(header->getGroupId(), before);
    ZKRAram::changeGroupIdIfNeed(block, 9);
    EXPECT_EQ(header->getGroupId(), 9);
    // Memory the heap did not hand out has no header to change.
    alignas(32) u8 outside[64] = {};
    // The pointer is 32 bytes into the array, so a header write just before it would land in the
    // zeroed bytes checked next.
    ZKRAram::changeGroupIdIfNeed(outside + 32, 9);
    EXPECT_EQ(Bytes(outside, outside + 64), Bytes(64, 0));
    EXPECT_EQ(ZKRAram::decideAramGroupId(-1), 255);
    EXPECT_EQ(ZKRAram::decideAramGroupId(3), 3);
    // Assigned directly because the old heap may be null, and a method cannot be called on that.
    ZKRHeap::sCurrentHeap = old;
}

// ---------------------------------------------------------------- the stream

TEST_F(AramTest, StreamWritesTheFileThroughTheTransferBufferInChunks) {
    ASSERT_NE(ZKRAramStream::sAramStreamObject, nullptr);
    MemFile file(sample(100032, 5));
    ZSUFileInputStream stream(&file);
    u32 count = 7;
    ZKRAramStreamCommand* command = ZKRAramStream::write_StreamToAram_Async(&stream, kScratch, 100000, 32, &count);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(ZKRAramStream::sync(command, true), command);
    // The 32768-byte transfer buffer sets the chunk size: three full chunks make 98304 bytes, and
    // 1696 remain of the 100000. The 32 bytes skipped at the start are not read.
    EXPECT_EQ(file.reads, (std::vector<s32>{32768, 32768, 32768, 1696}));
    EXPECT_EQ(count, 100000u);
    EXPECT_EQ(aramBytes(kScratch, 100000), Bytes(file.data.begin() + 32, file.data.begin() + 100032));
    OSMessage total = nullptr;
    // The total is still expected in the queue after the successful sync, carried as the message
    // value itself rather than through a pointer.
    EXPECT_TRUE(OSReceiveMessage(&command->mMessageQueue, &total, OS_MESSAGE_NOBLOCK));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(total), 100000u);
    delete command;

    // A read that yields nothing makes the total 0.
    MemFile empty(Bytes{});
    ZSUFileInputStream emptyStream(&empty);
    command = ZKRAramStream::write_StreamToAram_Async(&emptyStream, kScratch, 64, 0, &count);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(OSReceiveMessage(&command->mMessageQueue, &total, OS_MESSAGE_NOBLOCK));
    EXPECT_EQ(reinterpret_cast<uintptr_t>(total), 0u);
    delete command;
}

TEST_F(AramTest, StreamWithoutATransferBufferPanicsAndSendsNothing) {
    ZKRExpHeap* small = ZKRExpHeap::create(0x400, arena.root, false);
    // Asks for a 4 KiB transfer buffer from a 1 KiB heap; the setting is accepted here, and the
    // allocation fails once a stream needs it.
    ZKRAramStream::setTransBuffer(nullptr, 0x1000, small);
    MemFile file(sample(64));
    ZSUFileInputStream stream(&file);
    std::memset(aram(kScratch), 0, 64);
    ZKRAramStreamCommand* command = nullptr;
    std::string out = captureAll(
        [&] { command = ZKRAramStream::write_StreamToAram_Async(&stream, kScratch, 64, 0, nullptr); });
    ASSERT_NE(command, nullptr);
    EXPECT_NE(out.find(":::Cannot alloc memory"), std::string::npos) << out;
    EXPECT_NE(out.find("src/static/Kervane/ZKernel/ZKRAramStream"), std::string::npos) << out;
    EXPECT_NE(out.find("172"), std::string::npos) << out;
    // The buffer is needed before the first read, so the source must be left unread and the ARAM
    // untouched.
    EXPECT_TRUE(file.reads.empty());
    EXPECT_EQ(aramBytes(kScratch, 64), Bytes(64, 0));
    delete command;
    // The settings are static and the fixture does not reset them; without this line they would go
    // on naming a heap that dies with this test.
    ZKRAramStream::setTransBuffer(nullptr, 0, nullptr);
}

TEST_F(AramTest, TransferBufferSettingsKeepInsideTheCallersBytes) {
    alignas(32) static u8 area[256];
    // Sizes are cut down to 32-byte units, 100 to 96, and a heap is dropped when a buffer is
    // given. For area + 1 with 40 bytes, aligning the start uses 31 and leaves 9, less than one
    // unit, so the setting falls back to no buffer and the default size.
    struct Case {
        u8* buffer;
        u32 size;
        bool heap;
        u8* expectBuffer;
        u32 expectSize;
        bool expectHeap;
    } cases[] = {
        {nullptr, 0, false, nullptr, 0x8000, false},
        {nullptr, 100, true, nullptr, 96, true},
        {area, 256, true, area, 256, false},
        // A start moved up by 31 bytes leaves 225 of the caller's 256: seven units.
        {area + 1, 256, false, area + 32, 224, false},
        {area + 1, 40, false, nullptr, 0x8000, false},
        {area + 1, 0, false, area + 32, 0x8000, false},
    };
    for (const Case& c : cases) {
        ZKRAramStream::setTransBuffer(c.buffer, c.size, c.heap ? arena.root : nullptr);
        EXPECT_EQ(ZKRAramStream::transBuffer, c.expectBuffer) << c.size;
        EXPECT_EQ(ZKRAramStream::transSize, c.expectSize) << c.size;
        EXPECT_EQ(ZKRAramStream::transHeap, c.expectHeap ? arena.root : nullptr) << c.size;
    }
    // The game's set-up goes through the free entry point.
    ZKRSetAramTransferBuffer(area, 256, arena.root);
    EXPECT_EQ(ZKRAramStream::transBuffer, area);
    EXPECT_EQ(ZKRAramStream::transSize, 256u);
    EXPECT_EQ(ZKRAramStream::transHeap, nullptr);
    // Restores the defaults, so later tests do not stream through this test's 256-byte buffer.
    ZKRAramStream::setTransBuffer(nullptr, 0, nullptr);
}

}  // namespace
