// The ripper into ARAM over a synthetic disc image: stored and SZS files,
// blocks it allocates or an address the caller gives, the 32-byte rounding
// of the last write, the streaming decoder through small buffers, and loads
// that fail (the file stays free for the next one and its block is freed).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "fake_hub.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdAramRipper.h"
#include "Kervane/ZKernel/ZKRDvdFile.h"
#include "Kervane/ZKernel/ZKRDvdRipper.h"
#include "heap_arena.h"
#include "lz_batch.h"
#include "map_disc.h"
#include "pc_disc.h"
#include "pc_settings.h"
#include "pi_test.h"
#include "sample_bytes.h"
#include "sdk/ar.h"
#include "sdk/dvd.h"

namespace {

using Bytes = std::vector<u8>;

Bytes sample(size_t n, u32 seed = 11) { return sample_bytes::make(n, seed, {'k', 9, 3000}); }

using sample_bytes::slice;

Bytes aram(u32 address, u32 n) {
    const u8* base = pc_aram_get_base();
    return Bytes(base + address, base + address + n);
}

class AramRipper : public testing::Test {
protected:
    // The ARAM manager and the heap it lives in stay for the whole suite and
    // go with it, so that later suites of the program make their own.
    static void SetUpTestSuite() {
        arena = new heap_test::RootArena(0x400000);
        arena->root->becomeSystemHeap();
        root = arena->root;
        ASSERT_NE(ZKRAram::create(0x10000, 0xFFFFFFFF, 0, 0, 0), nullptr);

        // The compressed files and the disc image are the same for every
        // test: made once (starting the Python tools is what takes the time).
        pi_test::ScratchDir scratch;
        const Bytes data = sample(24000);
        sPacked.fill({{"yaz0.py", data, {}}, {"yay0.py", data, {}}});
        const Bytes szs = sPacked.encode("yaz0.py", data), szp = sPacked.encode("yay0.py", data);
        sImage = map_disc::make_image(files(sample(1000, 5), szs, szp));
    }

    static std::vector<std::pair<std::string, Bytes>> files(const Bytes& plain, const Bytes& szs, const Bytes& szp) {
        Bytes bad = {'Y', 'a', 'z', '0', 0, 0, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xC0, 'a', 'b', 0x10, 0x10};
        bad.resize(300, 0);
        return {{"plain.bin", plain}, {"szs.bin", szs}, {"szp.bin", szp}, {"bad.szs", bad}};
    }

    void SetUp() override {
        data = sample(24000);
        plain = sample(1000, 5);
        szs = sPacked.encode("yaz0.py", data);
        szp = sPacked.encode("yay0.py", data);
        map_disc::open_image(sImage);
        blocksBefore = ZKRAramHeap::sAramList.getNumLinks();
        freeBefore = root->getTotalFreeSize();
    }
    void TearDown() override {
        ZKRDvdAramRipper::sSZSBufferSize = 0x400;
        map_disc::close_disc();
        EXPECT_EQ(ZKRAramHeap::sAramList.getNumLinks(), blocksBefore);
        EXPECT_EQ(root->getTotalFreeSize(), freeBefore);
    }

    static void TearDownTestSuite() {
        delete ZKRAram::sAramObject;
        delete arena;
        arena = nullptr;
    }

    static s32 entry(const char* path) { return DVDConvertPathToEntrynum(path); }

    static inline heap_test::RootArena* arena;
    static inline ZKRHeap* root;
    static inline lz_batch::Cache sPacked;
    static inline Bytes sImage;
    pi_test::ScratchDir dir;
    FakeHub hub;
    Bytes data, plain, szs, szp;
    u32 blocksBefore = 0;
    s32 freeBefore = 0;
};

TEST_F(AramRipper, LoadsIntoABlockOfItsOwn) {
    const u32 szpAligned = (static_cast<u32>(szp.size()) + 31) & ~31u;
    struct Case {
        const char* path;
        int expand;
        u32 offset, maxSize;
        Bytes expect;  // what the file gives
        u32 size;      // what lands in ARAM (stored data in whole 32-byte units)
        u32 bufferSize;
    } cases[] = {
        {"szs.bin", 1, 0, 0, data, 24000, 0x400},
        {"szs.bin", 1, 0, 0, data, 24000, 64},
        {"szs.bin", 1, 0, 0, data, 24000, 96},
        // The offset of an expanded load counts expanded bytes.
        {"szs.bin", 1, 5000, 0, slice(data, 5000, 19000), 19000, 0x400},
        {"szs.bin", 1, 5000, 0, slice(data, 5000, 19000), 19000, 64},
        {"szs.bin", 1, 0, 1000, slice(data, 0, 1000), 1000, 0x400},
        // SZP data goes into ARAM as it is stored.
        {"szp.bin", 1, 0, 0, szp, szpAligned, 0x400},
        {"szs.bin", 0, 0, 0, szs, static_cast<u32>((szs.size() + 31) & ~size_t{31}), 0x400},
        {"plain.bin", 0, 100, 0, slice(plain, 100, 900), 924, 0x400},
        {"plain.bin", 1, 0, 0, plain, 1024, 0x400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " expand " + std::to_string(c.expand) + " offset " +
                     std::to_string(c.offset) + " max " + std::to_string(c.maxSize) + " buffer " +
                     std::to_string(c.bufferSize));
        ZKRDvdAramRipper::sSZSBufferSize = c.bufferSize;
        u32 size = 1;
        ZKRAramBlock* block = ZKRDvdAramRipper::loadToAram(entry(c.path), 0, static_cast<ZKRExpandSwitch>(c.expand),
                                                           c.offset, c.maxSize, &size);
        ASSERT_NE(block, nullptr);
        ASSERT_NE(block, reinterpret_cast<ZKRAramBlock*>(~uintptr_t{0}));
        EXPECT_EQ(size, c.size);
        EXPECT_GE(block->getSize(), c.size);
        EXPECT_TRUE(aram(block->getAddress(), static_cast<u32>(c.expect.size())) == c.expect);
        delete block;
    }
}

TEST_F(AramRipper, AnAddressFromTheCallerIsFilledInWhole32ByteUnits) {
    ZKRAramBlock* target = ZKRAram::getAramHeap()->alloc(0x2000, ZKRAramHeap::Head);
    ASSERT_NE(target, nullptr);
    const u32 at = target->getAddress();
    memset(pc_aram_get_base() + at, 0xEE, 0x2000);
    u32 size = 0;
    EXPECT_EQ(ZKRDvdAramRipper::loadToAram(entry("szs.bin"), at, ZKRExpandSwitch_DECOMPRESS, 0, 1000, &size),
              reinterpret_cast<ZKRAramBlock*>(~uintptr_t{0}));
    EXPECT_EQ(size, 1000u);
    EXPECT_TRUE(aram(at, 1000) == slice(data, 0, 1000));
    // The last write is rounded up to 32 bytes, and goes no further.
    EXPECT_TRUE(aram(at + 1000, 24) == Bytes(24, 0));
    EXPECT_EQ(aram(at + 1024, 1)[0], 0xEE);
    delete target;
}

TEST_F(AramRipper, FailedLoadsLeaveTheFileFreeAndTakeNoBlock) {
    ZKRDvdFile file;
    ASSERT_TRUE(file.open("bad.szs"));
    u32 size = 1;
    EXPECT_EQ(ZKRDvdAramRipper::loadToAram(&file, 0, ZKRExpandSwitch_DECOMPRESS, 0, 0, &size), nullptr);
    EXPECT_EQ(file.mAramThread, nullptr);
    EXPECT_EQ(file.mInputStream, nullptr);
    EXPECT_EQ(file.mAramBlock, nullptr);
    EXPECT_EQ(ZKRAramHeap::sAramList.getNumLinks(), blocksBefore);

    // A load while another runs on the same file is refused.
    ASSERT_TRUE(file.close());
    ASSERT_TRUE(file.open("szs.bin"));
    file.mAramThread = OSGetCurrentThread();
    EXPECT_EQ(ZKRDvdAramRipper::loadToAram(&file, 0, ZKRExpandSwitch_DECOMPRESS, 0, 0, &size), nullptr);
    file.mAramThread = nullptr;
    // ... and once it is over, the file loads.
    ZKRAramBlock* block = ZKRDvdAramRipper::loadToAram(&file, 0, ZKRExpandSwitch_DECOMPRESS, 0, 0, &size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(file.mAramBlock, block);
    file.mAramBlock = nullptr;
    delete block;

    EXPECT_EQ(ZKRDvdAramRipper::loadToAram(entry("missing.bin"), 0, ZKRExpandSwitch_DECOMPRESS, 0, 0, &size), nullptr);
}

TEST_F(AramRipper, OrdersWithAndWithoutCallback) {
    static ZKRADCommand* called;
    called = nullptr;
    ZKRDvdFile file;
    ASSERT_TRUE(file.open("plain.bin"));
    u32 size = 0;
    ZKRADCommand* withCallback = ZKRDvdAramRipper::loadToAram_Async(
        &file, 0, ZKRExpandSwitch_DEFAULT, [](ZKRADCommand* c) { called = c; }, 0, 0, &size);
    ASSERT_NE(withCallback, nullptr);
    EXPECT_EQ(called, withCallback);
    EXPECT_EQ(withCallback->mLink.getList(), nullptr);
    EXPECT_NE(file.mAramThread, nullptr);
    EXPECT_TRUE(ZKRDvdAramRipper::syncAram(withCallback, 1));
    EXPECT_EQ(withCallback->mResult, 0);
    EXPECT_EQ(file.mAramThread, nullptr);
    EXPECT_EQ(size, 1024u);
    EXPECT_TRUE(aram(withCallback->mBlock->getAddress(), 1000) == plain);
    delete withCallback->mBlock;
    delete withCallback;

    ZKRADCommand* queued =
        ZKRDvdAramRipper::loadToAram_Async(&file, 0, ZKRExpandSwitch_DEFAULT, nullptr, 0, 0, &size);
    ASSERT_NE(queued, nullptr);
    EXPECT_EQ(queued->mLink.getList(), &ZKRDvdAramRipper::sDvdAramAsyncList);
    EXPECT_TRUE(ZKRDvdAramRipper::syncAram(queued, 0));
    EXPECT_EQ(queued->mLink.getList(), nullptr);
    delete queued->mBlock;
    delete queued;
}

TEST_F(AramRipper, ACutShortImageFailsTheLoad) {
    u32 offset = 0, length = 0;
    ASSERT_TRUE(pc_disc_find_file("szs.bin", &offset, &length));
    // The image shrinks while open (a damaged image is refused when opened).
    std::filesystem::resize_file("game.iso", offset + 600);
    struct Case {
        int expand;
        int polls;  // frames waited between read attempts
    } cases[] = {{ZKRExpandSwitch_DECOMPRESS, ZKR_DVD_READ_ATTEMPTS - 1}, {ZKRExpandSwitch_DEFAULT, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expand);
        FakeHub::polls = 0;
        u32 size = 1;
        EXPECT_EQ(ZKRDvdAramRipper::loadToAram(entry("szs.bin"), 0, static_cast<ZKRExpandSwitch>(c.expand), 0, 0,
                                               &size),
                  nullptr);
        EXPECT_EQ(FakeHub::polls, c.polls);
        EXPECT_EQ(ZKRAramHeap::sAramList.getNumLinks(), blocksBefore);
    }
}

}  // namespace
