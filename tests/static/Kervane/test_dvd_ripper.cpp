// Disc files and the ripper to main memory over a synthetic disc image:
// plain, SZP and SZS files, loads from an offset, output limits, the
// streaming decoder fed through small buffers, hostile files and a disc
// image cut short (reads are retried a bounded number of times).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fake_hub.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "heap_arena.h"
#include "lz_batch.h"
#include "map_disc.h"
#include "pc_disc.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sample_bytes.h"
#include "sdk/dvd.h"

namespace {

using Bytes = std::vector<u8>;

Bytes sample(size_t n, u32 seed = 7) { return sample_bytes::make(n, seed, {'a', 5, 2500}); }

Bytes cat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using sample_bytes::slice;

using map_disc::make_image;
using map_disc::open_image;
using map_disc::reopen_disc;

// A Yaz0 stream whose third item refers before the start of the output.
Bytes hostile_szs() {
    Bytes v = {'Y', 'a', 'z', '0', 0, 0, 0x4E, 0x20, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes body = {0xC0, 'a', 'b', 0x10, 0x10};
    v.insert(v.end(), body.begin(), body.end());
    v.resize(200, 0);
    return v;
}

class Ripper : public testing::Test {
protected:
    // The compressed files and the disc image are the same for every test:
    // made once (starting the Python tools is what takes the time).
    static void SetUpTestSuite() {
        pi_test::ScratchDir scratch;
        const Bytes data = sample(20000);
        sPacked.fill({{"yaz0.py", data, {}}, {"yay0.py", data, {}}});
        sImage = make_image(files(sample(1000, 99), sPacked.encode("yaz0.py", data), sPacked.encode("yay0.py", data)));
    }

    static std::vector<std::pair<std::string, Bytes>> files(const Bytes& plain, const Bytes& szs, const Bytes& szp) {
        Bytes huge = {'Y', 'a', 'z', '0', 0x40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8};
        std::vector<std::pair<std::string, Bytes>> v = {
            {"plain.bin", plain},
            {"szs.bin", szs},
            {"szp.bin", szp},
            {"inner.bin", cat(Bytes(64, 'P'), szs)},
            {"innerp.bin", cat(Bytes(64, 'P'), szp)},
            {"bad.szs", hostile_szs()},
            {"huge.szs", huge},
            {"tiny.bin", {1, 2, 3, 4, 5}},
        };
        // SZS data cut short at several points: the file ends there.
        for (u32 cut : kCuts) v.push_back({"cut" + std::to_string(cut), slice(szs, 0, cut)});
        return v;
    }
    static constexpr u32 kCuts[] = {17, 100, 1000, 1500};

    void SetUp() override {
        arena.root->becomeSystemHeap();
        data = sample(20000);
        plain = sample(1000, 99);
        szs = sPacked.encode("yaz0.py", data);
        szp = sPacked.encode("yay0.py", data);
        open_image(sImage);
        freeBefore = arena.root->getTotalFreeSize();
    }
    void TearDown() override {
        ZKRDvdRipper::sSZSBufferSize = 0x400;
        ZKRDvdRipper::errorRetry = true;
        map_disc::close_disc();
    }

    void* load(const char* path, u8* dst, int expand, u32 maxSize, u32 offset, int* compression, u32* size) {
        return ZKRDvdRipper::loadToMainRAM(path, dst, static_cast<ZKRExpandSwitch>(expand), maxSize, arena.root,
                                           ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, offset, compression, size);
    }

    static inline lz_batch::Cache sPacked;
    static inline Bytes sImage;
    pi_test::ScratchDir dir;
    heap_test::RootArena arena{0x100000};
    FakeHub hub;
    Bytes data, plain, szs, szp;
    s32 freeBefore = 0;
};

TEST_F(Ripper, LoadsEachKindOfFile) {
    const u32 szsAligned = (static_cast<u32>(szs.size()) + 31) & ~31u;
    struct Case {
        const char* path;
        int expand;
        u32 maxSize, offset;
        Bytes expect;
        int compression;
    } cases[] = {
        {"szs.bin", 1, 0, 0, data, ZKRCOMPRESSION_SZS},
        {"szp.bin", 1, 0, 0, data, ZKRCOMPRESSION_SZP},
        {"szs.bin", 1, 333, 0, slice(data, 0, 333), ZKRCOMPRESSION_SZS},
        {"szp.bin", 1, 333, 0, slice(data, 0, 333), ZKRCOMPRESSION_SZP},
        // The offset of a compressed file counts expanded bytes.
        {"szs.bin", 1, 0, 5000, slice(data, 5000, 15000), ZKRCOMPRESSION_SZS},
        // Stored compressed data is copied as it is.
        {"szs.bin", 2, 0, 0, slice(szs, 0, szsAligned), ZKRCOMPRESSION_NONE},
        {"szs.bin", 0, 0, 0, slice(szs, 0, szsAligned), ZKRCOMPRESSION_NONE},
        // A plain file is read in whole 32-byte units; past its end is zero.
        {"plain.bin", 1, 0, 0, slice(plain, 0, 1024), ZKRCOMPRESSION_NONE},
        {"plain.bin", 1, 0, 100, slice(plain, 100, 924), ZKRCOMPRESSION_NONE},
        {"plain.bin", 0, 50, 100, slice(plain, 100, 50), ZKRCOMPRESSION_NONE},
        {"tiny.bin", 1, 0, 0, slice({1, 2, 3, 4, 5}, 0, 32), ZKRCOMPRESSION_NONE},
        // SZS data further into a plain file is expanded from there.
        {"inner.bin", 1, 20000, 64, data, ZKRCOMPRESSION_NONE},
        {"inner.bin", 1, 100, 64, slice(data, 0, 100), ZKRCOMPRESSION_NONE},
        {"inner.bin", 1, 0, 64, data, ZKRCOMPRESSION_NONE},
        {"inner.bin", 2, 0, 64, slice(cat(Bytes(64, 'P'), szs), 64, szsAligned + 64 - 64), ZKRCOMPRESSION_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " expand " + std::to_string(c.expand) + " max " +
                     std::to_string(c.maxSize) + " offset " + std::to_string(c.offset));
        int compression = -1;
        u32 size = 0;
        u8* got = static_cast<u8*>(load(c.path, nullptr, c.expand, c.maxSize, c.offset, &compression, &size));
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(compression, c.compression);
        ASSERT_EQ(size, c.expect.size());
        EXPECT_TRUE(Bytes(got, got + size) == c.expect);
        ZKRHeap::free(got, nullptr);
        EXPECT_EQ(arena.root->getTotalFreeSize(), freeBefore);
    }
}

TEST_F(Ripper, FailedLoadsReturnNullAndFreeWhatTheyTook) {
    struct Case {
        const char* path;
        u32 offset;
        int expand;
    } cases[] = {
        {"missing.bin", 0, 1},
        // An SZP file read from an offset is not supported.
        {"szp.bin", 64, 1},
        // SZP data found at an offset gives no data: not a success either.
        {"innerp.bin", 64, 1},
        {"bad.szs", 0, 1},
        // The expanded size in the header is more than the heap holds.
        {"huge.szs", 0, 1},
        {"plain.bin", 5000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        u32 size = 12345;
        EXPECT_EQ(load(c.path, nullptr, c.expand, 0, c.offset, nullptr, &size), nullptr);
        EXPECT_EQ(arena.root->getTotalFreeSize(), freeBefore);
    }
}

TEST_F(Ripper, CallersDestinationIsUsedAndNeverFreed) {
    u8* buffer = static_cast<u8*>(ZKRHeap::alloc(20000, 32, arena.root));
    ASSERT_NE(buffer, nullptr);
    const s32 freeWithBuffer = arena.root->getTotalFreeSize();
    u32 size = 0;
    EXPECT_EQ(load("szs.bin", buffer, 1, 0, 0, nullptr, &size), buffer);
    EXPECT_EQ(size, 20000u);
    EXPECT_TRUE(Bytes(buffer, buffer + 20000) == data);
    EXPECT_EQ(load("bad.szs", buffer, 1, 0, 0, nullptr, &size), nullptr);
    EXPECT_EQ(load("szp.bin", buffer, 1, 0, 64, nullptr, &size), nullptr);
    EXPECT_EQ(arena.root->getTotalFreeSize(), freeWithBuffer);
    ZKRHeap::free(buffer, nullptr);
}

TEST_F(Ripper, StreamingDecoderFedInSmallPieces) {
    ZKRDvdFile file;
    ASSERT_TRUE(file.open("inner.bin"));
    const u32 aligned = (static_cast<u32>(file.getFileSize()) + 31) & ~31u;
    Bytes out(20000);
    for (u32 bufferSize : {64u, 96u, 100u, 160u, 1024u, 8192u}) {
        ZKRDvdRipper::sSZSBufferSize = bufferSize;
        struct Case {
            u32 maxDest, fileOffset;
        } cases[] = {{20000, 0}, {20000, 4097}, {777, 0}, {777, 19000}, {20000, 20000}};
        for (const Case& c : cases) {
            SCOPED_TRACE("buffer " + std::to_string(bufferSize) + " max " + std::to_string(c.maxDest) + " skip " +
                         std::to_string(c.fileOffset));
            std::fill(out.begin(), out.end(), 0xEE);
            u32 size = 1;
            ASSERT_EQ(ZKRDecompressFromDVD(&file, out.data(), aligned, c.maxDest, c.fileOffset, 64, &size), 0);
            const u32 expect = std::min<u32>(c.maxDest, 20000 - c.fileOffset);
            EXPECT_EQ(size, expect);
            EXPECT_TRUE(slice(out, 0, expect) == slice(data, c.fileOffset, expect));
            if (expect < out.size()) {
                EXPECT_EQ(out[expect], 0xEE);
            }
        }
    }
    // Data that is not SZS at the offset.
    u32 size = 1;
    EXPECT_EQ(ZKRDecompressFromDVD(&file, out.data(), aligned, 100, 0, 0, &size), -1);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(arena.root->getTotalFreeSize(), freeBefore);
}

TEST_F(Ripper, CutShortStreamsFailWithoutReadingPastTheirData) {
    // The SZS data is cut at several points; the file ends there, so the
    // decoder has nothing more to read and must not invent it.
    for (u32 bufferSize : {64u, 1024u}) {
        ZKRDvdRipper::sSZSBufferSize = bufferSize;
        for (u32 cut : kCuts) {
            const std::string path = "cut" + std::to_string(cut);
            SCOPED_TRACE(path + " buffer " + std::to_string(bufferSize));
            EXPECT_EQ(load(path.c_str(), nullptr, 1, 0, 0, nullptr, nullptr), nullptr);
            EXPECT_EQ(arena.root->getTotalFreeSize(), freeBefore);
        }
    }
}

TEST_F(Ripper, ACutShortImageFailsAfterBoundedRetries) {
    u32 offset = 0, length = 0;
    ASSERT_TRUE(pc_disc_find_file("tiny.bin", &offset, &length));
    u32 szsOffset = 0;
    ASSERT_TRUE(pc_disc_find_file("szs.bin", &szsOffset, &length));
    // Everything from the middle of the compressed file on is gone: the image
    // shrank while open (a damaged image is refused when it is opened).
    std::filesystem::resize_file("game.iso", szsOffset + 600);
    freeBefore = arena.root->getTotalFreeSize();

    struct Case {
        const char* path;
        int expand;
    } cases[] = {{"szs.bin", 1}, {"szp.bin", 1}, {"plain.bin", 0}, {"szs.bin", 0}};
    for (bool retry : {true, false}) {
        ZKRDvdRipper::errorRetry = retry;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.path) + (retry ? " retry" : " no retry"));
            if (std::string(c.path) == "plain.bin") {
                // Before the cut: still whole.
                void* got = load(c.path, nullptr, c.expand, 0, 0, nullptr, nullptr);
                EXPECT_NE(got, nullptr);
                ZKRHeap::free(got, nullptr);
                continue;
            }
            FakeHub::polls = 0;
            EXPECT_EQ(load(c.path, nullptr, c.expand, 0, 0, nullptr, nullptr), nullptr);
            EXPECT_EQ(FakeHub::polls, retry ? ZKR_DVD_READ_ATTEMPTS - 1 : 0);
            EXPECT_EQ(arena.root->getTotalFreeSize(), freeBefore);
        }
    }
    // A quit during the retries stops them.
    ZKRDvdRipper::errorRetry = true;
    FakeHub::polls = 0;
    FakeHub::quit_at_poll = 2;
    EXPECT_EQ(load("szs.bin", nullptr, 1, 0, 0, nullptr, nullptr), nullptr);
    EXPECT_EQ(FakeHub::polls, 2);
}

TEST_F(Ripper, ALooseFileThatShrankSinceItOpenedFailsItsLoad) {
    // Files the image lacks are read loose from the assets folder; one cut
    // short after it was opened reads fewer bytes than it claims to hold,
    // which must fail the load rather than pass zeros off as its data.
    std::filesystem::create_directories("assets/files");
    pi_test::write_text("assets/files/COPYDATE", "copy");
    struct Case {
        const char* path;
        Bytes contents;
        int expand;
        u32 cut;
    } cases[] = {
        {"loose.bin", data, 0, 300},
        {"loose.szs", szs, 1, 1500},
        {"loose.szp", szp, 1, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string host = std::string("assets/files/") + c.path;
        pi_test::write_file(host, c.contents);
        ZKRDvdFile file;
        ASSERT_TRUE(file.open(c.path));
        ASSERT_EQ(file.getFileSize(), static_cast<s32>(c.contents.size()));
        std::filesystem::resize_file(host, c.cut);
        FakeHub::polls = 0;
        u32 size = 0;
        EXPECT_EQ(ZKRDvdRipper::loadToMainRAM(&file, nullptr, static_cast<ZKRExpandSwitch>(c.expand), 0, arena.root,
                                              ZKRDvdRipper::ALLOC_DIRECTION_FORWARD, 0, nullptr, &size),
                  nullptr);
        EXPECT_EQ(FakeHub::polls, ZKR_DVD_READ_ATTEMPTS - 1);
        EXPECT_EQ(arena.root->getTotalFreeSize(), freeBefore);
    }
}

TEST_F(Ripper, DiscFileOpensReadsAndCloses) {
    const u32 before = ZKRDvdFile::sDvdList.getNumLinks();
    {
        ZKRDvdFile byPath;
        EXPECT_FALSE(byPath.isAvailable());
        EXPECT_FALSE(byPath.close());
        ASSERT_TRUE(byPath.open("/plain.bin"));
        EXPECT_TRUE(byPath.open("/plain.bin"));  // already open
        EXPECT_EQ(ZKRDvdFile::sDvdList.getNumLinks(), before + 1);
        EXPECT_EQ(byPath.getFileSize(), 1000);
        EXPECT_EQ(byPath.getFileInfo()->length, 1000u);
        Bytes buf(100);
        EXPECT_EQ(byPath.readData(buf.data(), 100, 250), 100);
        EXPECT_TRUE(buf == slice(plain, 250, 100));
        EXPECT_EQ(byPath.mReadThread, nullptr);
        EXPECT_EQ(byPath.writeData(buf.data(), 100, 0), -1);
        EXPECT_EQ(byPath.readData(buf.data(), 100, -1), -1);
        // One read at a time on a file.
        byPath.mReadThread = OSGetCurrentThread();
        EXPECT_EQ(byPath.readData(buf.data(), 100, 0), -1);
        byPath.mReadThread = nullptr;
        EXPECT_EQ(byPath.readData(buf.data(), 100, 0), 100);

        ZKRDvdFile byEntry(DVDConvertPathToEntrynum("/tiny.bin"));
        EXPECT_TRUE(byEntry.isAvailable());
        EXPECT_EQ(byEntry.getFileSize(), 5);
        EXPECT_EQ(ZKRDvdFile::sDvdList.getNumLinks(), before + 2);
        EXPECT_TRUE(byEntry.close());
        EXPECT_FALSE(byEntry.close());
        EXPECT_EQ(ZKRDvdFile::sDvdList.getNumLinks(), before + 1);

        ZKRDvdFile missing;
        EXPECT_FALSE(missing.open("/none.bin"));
        EXPECT_FALSE(missing.open(-1));
    }
    // Destruction closes.
    EXPECT_EQ(ZKRDvdFile::sDvdList.getNumLinks(), before);
}

}  // namespace
