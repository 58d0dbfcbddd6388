// The split archive: files in the main-memory part are returned in place,
// those in the ARAM part are copied from ARAM, the rest is read from the
// disc; the archive file itself stored plain, Yaz0- or Yay0-packed. The
// split comes from the file and is checked before use.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "fake_hub.h"
#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRCompArchive.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "archive_image.h"
#include "heap_arena.h"
#include "map_disc.h"
#include "pi_test.h"
#include "sdk/ar.h"

namespace {

using Bytes = std::vector<u8>;
using archive_test::be32;
using archive_test::put32;

const char kText[] = "split archives keep part of their data in each memory; split archives keep part of it";

Bytes textBytes() { return Bytes(kText, kText + sizeof kText - 1); }

// The archive used by most tests: two files in each part, one of each pair
// stored Yaz0-compressed.
std::vector<std::string> splitArgs(const char* pack) {
    std::vector<std::string> args = {"--root",           "comp",
                                     "--file",           "m1=seq:100",
                                     "--file",           std::string("m2=text:") + kText + ":szs",
                                     "--file",           "a1=seq:200:aram",
                                     "--file",           std::string("a2=text:") + kText + ":aram,szs",
                                     "--file",           "d1=seq:300:dvd",
                                     "--file",           std::string("d2=text:") + kText + ":dvd,szs"};
    if (pack != nullptr) {
        args.push_back("--pack");
        args.push_back(pack);
    }
    return args;
}

Bytes at(const void* p, size_t n) { return archive_test::bytes(p, n); }

class CompArchive : public testing::Test {
protected:
    void SetUp() override {
        arena.root->becomeSystemHeap();
        ASSERT_NE(ZKRAram::create(0x100000, 0x100000, 8, 8, 8), nullptr);
        plain = archive_test::build("plain.arc", splitArgs(nullptr));
        noAram = archive_test::build("noaram.arc", {"--root", "noaram", "--file", "m1=seq:64", "--file",
                                                    std::string("m2=text:") + kText + ":szs", "--file",
                                                    "d1=seq:40:dvd"});
        odd = archive_test::build("odd.arc", {"--root", "odd", "--file", "m1=seq:64", "--file",
                                              "x=seq:32:attr=01", "--file", "d1=seq:40:dvd"});
        map_disc::open_files({{"plain.arc", plain},
                   {"szs.arc", archive_test::build("szs.arc", splitArgs("yaz0"))},
                   {"szp.arc", archive_test::build("szp.arc", splitArgs("yay0"))},
                   {"noaram.arc", noAram},
                   {"odd.arc", odd}});
        heapFree = arena.root->getTotalFreeSize();
        systemFree = arena.root->getTotalFreeSize();
        aramBlocks = ZKRAramHeap::sAramList.getNumLinks();
    }
    void TearDown() override {
        delete ZKRAram::sAramObject;
        delete ZKRAramStream::sAramStreamObject;
        delete ZKRDecomp::sDecompObject;
        ZKRDecomp::sDecompObject = nullptr;
        map_disc::close_disc();
    }

    ZKRCompArchive* mount(const char* path) {
        return static_cast<ZKRCompArchive*>(ZKRArchive::mount(path, ZKRArchive::MOUNT_COMP, arena.root,
                                                              ZKRArchive::MOUNT_DIRECTION_HEAD));
    }
    // Everything the archive took is back once it is gone.
    void expectAllReturned() {
        EXPECT_EQ(arena.root->getTotalFreeSize(), heapFree);
        EXPECT_EQ(ZKRAramHeap::sAramList.getNumLinks(), aramBlocks);
    }

    pi_test::ScratchDir dir;
    heap_test::RootArena arena{0x400000};
    FakeHub hub;
    Bytes plain, noAram, odd;
    s32 heapFree = 0, systemFree = 0;
    u32 aramBlocks = 0;
};

TEST_F(CompArchive, EachPartServesItsFilesForEveryPacking) {
    const Bytes seq100 = archive_test::seq(100), seq200 = archive_test::seq(200), seq300 = archive_test::seq(300);
    struct Case {
        const char* path;
        int compression;
    } cases[] = {{"/plain.arc", 0}, {"/szs.arc", 2}, {"/szp.arc", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ZKRCompArchive* a = mount(c.path);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->getMountMode(), ZKRArchive::MOUNT_COMP);
        EXPECT_EQ(a->getCompression(), c.compression);
        EXPECT_STREQ(a->getVolumeName(), "comp");
        EXPECT_EQ(a->mSizeOfMemPart, be32(plain, 20));
        EXPECT_EQ(a->mSizeOfAramPart, be32(plain, 24));

        // Main-memory files are returned in place, compressed ones as stored.
        u8* m1 = static_cast<u8*>(a->getResource("m1"));
        ASSERT_NE(m1, nullptr);
        EXPECT_TRUE(a->isInMainRamPart(m1));
        EXPECT_EQ(at(m1, 100), seq100);
        u8* m2 = static_cast<u8*>(a->getResource("m2"));
        ASSERT_NE(m2, nullptr);
        EXPECT_EQ(at(m2, 4), archive_test::text("Yaz0"));
        EXPECT_EQ(a->getExpandedResSize(m2), sizeof kText - 1);

        // The first ARAM file lies at the start of the ARAM block.
        SDIFileEntry* a1e = a->findNameResource("a1");
        ASSERT_NE(a1e, nullptr);
        EXPECT_EQ(a1e->data_offset, a->mSizeOfMemPart);
        ASSERT_NE(a->mAramPart, nullptr);
        EXPECT_EQ(a->getAramAddress_Entry(a1e), a->mAramPart->getAddress());
        EXPECT_EQ(at(pc_aram_get_base() + a->mAramPart->getAddress(), 200), seq200);
        u8* a1 = static_cast<u8*>(a->getResource("a1"));
        ASSERT_NE(a1, nullptr);
        EXPECT_FALSE(a->isInMainRamPart(a1));
        EXPECT_EQ(at(a1, 200), seq200);
        EXPECT_EQ(a->getResource("a1"), a1);  // loaded once
        u8* a2 = static_cast<u8*>(a->getResource("a2"));
        ASSERT_NE(a2, nullptr);
        EXPECT_EQ(at(a2, sizeof kText - 1), textBytes());
        EXPECT_EQ(a->getExpandedResSize(a2), sizeof kText - 1);

        // Disc files: read from the (decoded) archive file on demand. The
        // disc kind does not serve files of a Yay0-packed archive.
        u8* d1 = nullptr;
        u8* d2 = nullptr;
        std::string report = heap_test::captureText([&] {
            testing::internal::CaptureStderr();
            d1 = static_cast<u8*>(a->getResource("d1"));
            d2 = static_cast<u8*>(a->getResource("d2"));
            testing::internal::GetCapturedStderr();
        });
        if (c.compression == 1) {
            EXPECT_EQ(d1, nullptr);
            EXPECT_EQ(d2, nullptr);
        } else {
            ASSERT_NE(d1, nullptr);
            EXPECT_EQ(at(d1, 300), seq300);
            ASSERT_NE(d2, nullptr);
            EXPECT_EQ(c.compression == 0 ? at(d2, sizeof kText - 1) : at(d2, 4),
                      c.compression == 0 ? textBytes() : archive_test::text("Yaz0"));
        }

        // Removing a main-memory file frees nothing; others go back.
        const s32 free0 = arena.root->getTotalFreeSize();
        EXPECT_TRUE(a->removeResource(m1));
        EXPECT_EQ(arena.root->getTotalFreeSize(), free0);
        EXPECT_TRUE(a->removeResource(a1));
        EXPECT_GT(arena.root->getTotalFreeSize(), free0);
        EXPECT_FALSE(a->removeResource(a1));
        a->removeResourceAll();
        EXPECT_EQ(a->findNameResource("a2")->data.get(), nullptr);
        a->getResource("a2");
        a->unmount();
        expectAllReturned();
    }
}

TEST_F(CompArchive, ReadingIntoABufferExpandsFromEachPart) {
    ZKRCompArchive* a = mount("/plain.arc");
    ASSERT_NE(a, nullptr);
    const u32 n = sizeof kText - 1;
    struct Case {
        const char* path;
        u32 bufferSize;
        ZKRExpandSwitch sw;
        u32 expectCount;
    } cases[] = {
        // Stored files are copied in whole 32-byte units; a compressed one
        // expands into the buffer's size rounded down to 32.
        {"m2", 256, ZKRExpandSwitch_DECOMPRESS, n}, {"a2", 256, ZKRExpandSwitch_DECOMPRESS, n},
        {"d2", 256, ZKRExpandSwitch_DECOMPRESS, n}, {"a2", 40, ZKRExpandSwitch_DECOMPRESS, 32},
        {"m1", 256, ZKRExpandSwitch_DEFAULT, 128},  {"d1", 256, ZKRExpandSwitch_DEFAULT, 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.path << " into " << c.bufferSize);
        alignas(32) u8 buffer[300];
        std::memset(buffer, 0xAA, sizeof buffer);
        u32 count = a->readResource(buffer, c.bufferSize, c.path, c.sw);
        ASSERT_LE(count, c.bufferSize);
        EXPECT_EQ(count, c.expectCount);
        const Bytes text = textBytes();
        if (c.path[1] == '2') {
            EXPECT_EQ(at(buffer, count), Bytes(text.begin(), text.begin() + count));
        }
        if (c.path[1] == '1') {
            EXPECT_EQ(at(buffer, 100), archive_test::seq(100));
        }
        EXPECT_EQ(buffer[c.bufferSize], 0xAA);
    }
    a->unmount();
    expectAllReturned();
}

// A loaded packed file holds its expanded bytes: copying it into a buffer
// gives those, not as many as it was stored with (a Yay0 file of bytes that
// do not repeat is stored larger than it expands).
TEST_F(CompArchive, LoadedPackedFilesCopyTheirExpandedBytes) {
    map_disc::open_files({{"packed.arc", archive_test::build("packed.arc", {"--root", "packed", "--file", "m1=seq:64", "--file",
                                                                 "a=seq:32:aram,szp", "--file", "z=seq:33:aram,szs",
                                                                 "--file", "d=seq:40:dvd,szp"})}});
    ZKRCompArchive* a = mount("/packed.arc");
    ASSERT_NE(a, nullptr);
    struct Case {
        const char* name;
        u32 size;
    } cases[] = {{"a", 32}, {"z", 33}, {"d", 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDIFileEntry* e = a->findNameResource(c.name);
        ASSERT_NE(e, nullptr);
        u8* p = static_cast<u8*>(a->getResource(c.name));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(at(p, c.size), archive_test::seq(c.size));
        alignas(32) u8 buffer[256];
        std::memset(buffer, 0xAA, sizeof buffer);
        const u32 count = a->readResource(buffer, sizeof buffer, c.name, ZKRExpandSwitch_DECOMPRESS);
        EXPECT_EQ(count, c.size) << "stored as " << e->data_size;
        EXPECT_EQ(at(buffer, c.size), archive_test::seq(c.size));
        EXPECT_EQ(buffer[c.size + 32], 0xAA);
    }
    a->unmount();
    expectAllReturned();
}

TEST_F(CompArchive, WithoutAnAramPartNoBlockIsTaken) {
    ZKRCompArchive* a = mount("/noaram.arc");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->mSizeOfAramPart, 0u);
    EXPECT_EQ(a->mAramPart, nullptr);
    EXPECT_EQ(ZKRAramHeap::sAramList.getNumLinks(), aramBlocks);
    // The only compressed file is in main memory: no table of expanded sizes.
    EXPECT_EQ(a->mExpandedSize, nullptr);
    void* m2 = a->getResource("m2");
    ASSERT_NE(m2, nullptr);
    EXPECT_EQ(a->getExpandedResSize(m2), a->getResSize(m2));
    a->unmount();
    expectAllReturned();
}

TEST_F(CompArchive, FileInNoPartIsReportedAndGivesNothing) {
    ZKRCompArchive* a = mount("/odd.arc");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getResource("x"), nullptr);
    alignas(32) u8 buffer[64];
    u32 count = 1;
    testing::internal::CaptureStderr();
    std::string out = heap_test::captureText([&] { count = a->readResource(buffer, sizeof buffer, "x", ZKRExpandSwitch_DEFAULT); });
    out += testing::internal::GetCapturedStderr();
    EXPECT_EQ(count, 0u);
    EXPECT_NE(out.find("illegal archive."), std::string::npos) << out;
    EXPECT_NE(out.find("src/static/Kervane/ZKernel/ZKRCompArchive"), std::string::npos) << out;
    EXPECT_NE(out.find("776"), std::string::npos) << out;
    a->unmount();
    expectAllReturned();
}

// Split sizes and file placements come from the file: any that does not fit
// stops the mount, and everything taken so far is given back.
TEST_F(CompArchive, SplitsThatDoNotFitTheDataStopTheMount) {
    const archive_test::Layout l = archive_test::layout(plain);
    const u32 dataLength = be32(plain, 16), mram = be32(plain, 20), aramSize = be32(plain, 24);
    const size_t a1 = l.entries + 20 * archive_test::entry_named(plain, "a1");
    const size_t m1 = l.entries + 20 * archive_test::entry_named(plain, "m1");
    struct Patch {
        const char* name;
        size_t at;
        u32 value;
    } patches[] = {
        {"ARAM part past the data", 24, dataLength - mram + 32},
        {"main part past the data", 20, dataLength + 32},
        {"sizes that wrap", 24, 0xFFFFFFF0u},
        {"ARAM file inside the main part", a1 + 8, 0},
        {"ARAM file past the ARAM part", a1 + 8, mram + aramSize - 32},
        {"main file past the main part", m1 + 8, mram},
        {"header length other than 32", 8, 64},
    };
    std::vector<std::pair<std::string, Bytes>> files;
    for (const Patch& p : patches) {
        Bytes b = plain;
        put32(b, p.at, p.value);
        files.push_back({std::string("bad") + std::to_string(files.size()) + ".arc", b});
    }
    map_disc::open_files(files);
    for (size_t i = 0; i < files.size(); i++) {
        SCOPED_TRACE(patches[i].name);
        EXPECT_EQ(mount(("/" + files[i].first).c_str()), nullptr);
        expectAllReturned();
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 0u);
    }
}

// A main-memory size off the 32-byte grid moves the start of the ARAM part
// off it too: the part is still read whole into its block and nothing is
// written into the ARAM behind the block.
TEST_F(CompArchive, AramPartOffTheGridStaysInsideItsBlock) {
    Bytes shifted = archive_test::build("shift.arc", {"--root", "shift", "--file", "m1=seq:100", "--file",
                                                      "a1=seq:200:aram", "--file", "d1=seq:64:dvd"});
    ASSERT_EQ(be32(shifted, 20), 128u);
    ASSERT_EQ(be32(shifted, 24), 224u);
    put32(shifted, 20, 112);  // m1 (100 bytes) still fits; a1 now lies 16 bytes into the ARAM part
    map_disc::open_files({{"shift.arc", shifted}});
    // A gap of exactly the part's size, with a guard block right behind it.
    ZKRAramBlock* gap = ZKRAllocFromAram(224, 0);
    ZKRAramBlock* guard = ZKRAllocFromAram(64, 0);
    ASSERT_TRUE(gap && guard);
    std::memset(pc_aram_get_base() + guard->getAddress(), 0xEE, 64);
    delete gap;

    ZKRCompArchive* a = mount("/shift.arc");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(at(pc_aram_get_base() + guard->getAddress(), 64), Bytes(64, 0xEE));
    u8* a1 = static_cast<u8*>(a->getResource("a1"));
    ASSERT_NE(a1, nullptr);
    EXPECT_EQ(at(a1, 200), archive_test::seq(200));
    u8* m1 = static_cast<u8*>(a->getResource("m1"));
    ASSERT_NE(m1, nullptr);
    EXPECT_EQ(at(m1, 100), archive_test::seq(100));
    a->unmount();
    delete guard;
    expectAllReturned();
}

TEST_F(CompArchive, NoRoomInAramStopsTheMount) {
    // Fill the ARAM heap.
    std::vector<ZKRAramBlock*> taken;
    while (ZKRAramBlock* b = ZKRAllocFromAram(0x10000, 0)) taken.push_back(b);
    const s32 free0 = arena.root->getTotalFreeSize();
    EXPECT_EQ(mount("/plain.arc"), nullptr);
    EXPECT_EQ(arena.root->getTotalFreeSize(), free0);
    for (ZKRAramBlock* b : taken) delete b;
    ZKRCompArchive* a = mount("/plain.arc");
    ASSERT_NE(a, nullptr);
    a->unmount();
}

}  // namespace
