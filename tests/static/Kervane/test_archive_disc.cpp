// Archives on a synthetic disc mounted as memory, ARAM and disc archives:
// what each kind fetches, mounts counted per heap, archives that are
// themselves compressed, and archives that must not mount.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRAram.h"
#include "Kervane/ZKernel/ZKRAramStream.h"
#include "Kervane/ZKernel/ZKRAramArchive.h"
#include "Kervane/ZKernel/ZKRDecomp.h"
#include "Kervane/ZKernel/ZKRDvdArchive.h"
#include "Kervane/ZKernel/ZKRExpHeap.h"
#include "Kervane/ZKernel/ZKRMemArchive.h"
#include "archive_image.h"
#include "heap_arena.h"
#include "map_disc.h"
#include "pi_test.h"
#include "sdk/ar.h"

using archive_test::rep;
using archive_test::seq;
using Bytes = std::vector<unsigned char>;
using Mode = ZKRArchive::EMountMode;

namespace {

// 64 hex digits for 32 bytes. The builder packs them into "t.szp", and the last test turns the
// same string back into bytes to compare, so both must read this one array.
const char kTinyHex[] = "8f3a71c2e5094bd6a81f27e9c40d5b63f19e2a7c06d8b34e952c71fa3e08d6b1";

// One small file, one of 1000 bytes and two packed ones that expand to 3000. Several tests below
// depend on these sizes and on the volume name "disc".
const std::vector<std::string> kDiscArgs = {
    "--root", "disc",
    "--file", "a.txt=text:alpha",
    "--file", "dir/b.bin=seq:1000",
    "--file", "dir/packed.szs=rep:3000:szs",
    "--file", "dir/packed.szp=rep:3000:szp",
};

// Works on a copy of the list, so kDiscArgs stays as it is for the tests that follow.
std::vector<std::string> with(std::vector<std::string> args, std::vector<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

Bytes at(const void* p, size_t n) { return archive_test::bytes(p, n); }

// Labels the failure messages; a mode that is neither memory nor ARAM is called "disc".
const char* name(Mode m) {
    return m == ZKRArchive::MOUNT_MEM ? "memory" : m == ZKRArchive::MOUNT_ARAM ? "ARAM" : "disc";
}

// Fixture with a root heap, an ARAM heap and a disc of test archives. The free heap space and the
// number of ARAM blocks are noted once everything is set up, and a test calls expectAllReturned()
// after its unmounts to show that its archives gave everything back.
class ArchiveDisc : public testing::Test {
protected:
    void SetUp() override {
        arena.root->becomeSystemHeap();
        // The ARAM heap must exist before the first archive is mounted, since the ARAM kind keeps
        // its file data there.
        ASSERT_NE(ZKRAram::create(0x100000, 0x200000, 8, 8, 8), nullptr);
        ZKRFileLoader::sCurrentVolume = nullptr;
        ZKRArchive::sCurrentDirID = 0;

        // The two damaged images are copies of the plain one with a single header word changed, so
        // nothing else can be the cause when they are refused.
        Bytes plain = archive_test::build("plain.arc", kDiscArgs);
        Bytes broken = plain;
        archive_test::put32(broken, 32, 0x10000000);  // more nodes than the info block holds
        Bytes hollow = plain;
        archive_test::put32(hollow, 16, 0x7FFFFFFF);  // file data far past the file
        map_disc::open_files({{"arc/plain.arc", plain},
                   {"arc/whole.szs", archive_test::build("whole.szs", with(kDiscArgs, {"--pack", "yaz0"}))},
                   {"arc/whole.szp", archive_test::build("whole.szp", with(kDiscArgs, {"--pack", "yay0"}))},
                   {"arc/flat.arc", archive_test::build("flat.arc", {"--root", "flat", "--file", "x.bin=seq:64",
                                                                     "--file", "y.bin=seq:40"})},
                   // Random bytes: packed, the file stores more than it expands to.
                   {"arc/tiny.arc", archive_test::build("tiny.arc", {"--root", "tiny", "--file",
                                                                     std::string("t.szp=hex:") + kTinyHex + ":szp"})},
                   {"arc/broken.arc", broken},
                   {"arc/hollow.arc", hollow},
                   {"arc/notrarc.bin", Bytes(96, 0x41)}});
        // Taken last, after the ARAM and the disc have claimed their memory. Measured earlier, the
        // difference would look like a leak in every test.
        heapFree = arena.root->getTotalFreeSize();
        aramBlocks = ZKRAramHeap::sAramList.getNumLinks();
    }
    void TearDown() override {
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 0u);
        ZKRFileLoader::sCurrentVolume = nullptr;
        // These objects are reached through statics and would outlive the test. They go while the
        // root heap still exists, because the arena is a member and is destroyed only after
        // TearDown.
        delete ZKRAram::sAramObject;
        delete ZKRAramStream::sAramStreamObject;
        delete ZKRDecomp::sDecompObject;
        ZKRDecomp::sDecompObject = nullptr;
        map_disc::close_disc();
    }

    ZKRArchive* mount(const char* path, Mode mode, ZKRArchive::EMountDirection dir = ZKRArchive::MOUNT_DIRECTION_HEAD) {
        return ZKRArchive::mount(path, mode, arena.root, dir);
    }

    // Everything the archives took is back.
    void expectAllReturned() {
        // Free space is compared as a total, so a block still held by an archive, a file or a
        // finder shows up here. It must be called after the last unmount and after any extra heap
        // is destroyed.
        EXPECT_EQ(arena.root->getTotalFreeSize(), heapFree);
        EXPECT_EQ(ZKRAramHeap::sAramList.getNumLinks(), aramBlocks);
    }

    pi_test::ScratchDir dir;
    heap_test::RootArena arena{0x800000};
    s32 heapFree = 0;
    u32 aramBlocks = 0;
};

const Mode kKinds[] = {ZKRArchive::MOUNT_MEM, ZKRArchive::MOUNT_ARAM, ZKRArchive::MOUNT_DVD};

// Runs the same checks for each kind and for both ends of the heap, since where a block is placed
// must not change what is served.
TEST_F(ArchiveDisc, EachKindServesTheFiles) {
    for (Mode mode : kKinds) {
        SCOPED_TRACE(name(mode));
        for (auto direction : {ZKRArchive::MOUNT_DIRECTION_HEAD, ZKRArchive::MOUNT_DIRECTION_TAIL}) {
            ZKRArchive* a = mount("/arc/plain.arc", mode, direction);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(a->getMountMode(), mode);
            EXPECT_STREQ(a->getVolumeName(), "disc");
            EXPECT_EQ(a->getVolumeType(), 0x52415243u);
            EXPECT_EQ(at(ZKRGetResource("/disc/a.txt"), 5), archive_test::text("alpha"));
            void* b = ZKRGetResource("/disc/dir/b.bin");
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(at(b, 1000), seq(1000));
            // The second call returns the pointer kept in the entry. A caller may therefore hold
            // on to it, but only until the file is removed or the archive unmounted.
            EXPECT_EQ(ZKRGetResource("/disc/dir/b.bin"), b);  // fetched once, then kept
            EXPECT_EQ(a->getResSize(b), 1000u);
            // The last unmount also gives up the archive object, so the pointer must not be used
            // afterwards; the next round mounts anew.
            a->unmount();
        }
        expectAllReturned();
    }
}

// All reads are done before the first ZKRGetResource. Once a file is loaded, the memory kind
// copies its stored bytes instead of expanding them, and the checks on expanded data would fail.
TEST_F(ArchiveDisc, CompressedFiles) {
    const Bytes data = rep(3000);
    for (Mode mode : kKinds) {
        SCOPED_TRACE(name(mode));
        ZKRArchive* a = mount("/arc/plain.arc", mode);
        ASSERT_NE(a, nullptr);
        // A read into a buffer smaller than the expanded file stops at the
        // buffer, rounded down to 32 bytes where the data comes from ARAM
        // or the disc; the count is what was written.
        for (const char* path : {"/disc/dir/packed.szs", "/disc/dir/packed.szp"}) {
            SCOPED_TRACE(path);
            Bytes small(100, 0xEE);
            u32 n = ZKRReadResource(small.data(), 100, path, ZKRExpandSwitch_DECOMPRESS);
            // 100 rounded down to a multiple of 32 is 96; the memory kind has no such unit and
            // fills all 100 bytes.
            u32 want = mode == ZKRArchive::MOUNT_MEM ? 100 : 96;
            EXPECT_EQ(n, want);
            EXPECT_EQ(Bytes(small.begin(), small.begin() + want), Bytes(data.begin(), data.begin() + want));
            // 3008 is 3000 rounded up to 32, the smallest buffer that holds the whole file in full
            // units. The count is still 3000, the size of the data and not of the buffer.
            Bytes whole(3008, 0xEE);
            EXPECT_EQ(ZKRReadResource(whole.data(), 3008, path, ZKRExpandSwitch_DECOMPRESS), 3000u);
            EXPECT_EQ(Bytes(whole.begin(), whole.begin() + 3000), data);
        }
        for (const char* path : {"/disc/dir/packed.szs", "/disc/dir/packed.szp"}) {
            SCOPED_TRACE(path);
            void* p = ZKRGetResource(path);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(a->getExpandedResSize(p), 3000u);
            if (mode == ZKRArchive::MOUNT_MEM) {
                // Two letters are enough for both formats, as "Yaz0" and "Yay0" differ only in the
                // third.
                EXPECT_EQ(std::memcmp(p, "Ya", 2), 0);  // the memory kind hands out stored bytes
            } else {
                EXPECT_EQ(at(p, 3000), data);
                EXPECT_EQ(ZKRGetResource(path), p);
            }
        }
        a->unmount();
        expectAllReturned();
    }
}

TEST_F(ArchiveDisc, MountsAreCountedPerHeap) {
    for (Mode mode : kKinds) {
        SCOPED_TRACE(name(mode));
        ZKRArchive* a = mount("/arc/plain.arc", mode);
        ASSERT_NE(a, nullptr);
        // A second mount of the same file, kind and heap returns the archive that is already there
        // and raises its count. Each mount needs its own unmount, and only the second one here
        // takes the volume down.
        EXPECT_EQ(mount("/arc/plain.arc", mode), a);
        EXPECT_EQ(a->getMountCount(), 2u);
        a->unmount();
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 1u);
        EXPECT_NE(ZKRGetResource("/disc/a.txt"), nullptr);
        a->unmount();
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 0u);
        EXPECT_EQ(ZKRGetResource("/disc/a.txt"), nullptr);
        expectAllReturned();
    }
    // The same file from another heap is a second archive that keeps its
    // object and its data in that heap.
    for (Mode mode : kKinds) {
        SCOPED_TRACE(name(mode));
        // Made inside the root heap, so all of it counts against the root's free space until
        // destroy() is called.
        ZKRExpHeap* other = ZKRExpHeap::create(0x40000, arena.root, false);
        ASSERT_NE(other, nullptr);
        arena.root->becomeSystemHeap();  // a new heap takes the role over
        ZKRArchive* a = mount("/arc/plain.arc", mode);
        ZKRArchive* b = ZKRArchive::mount("/arc/plain.arc", mode, other, ZKRArchive::MOUNT_DIRECTION_HEAD);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_NE(a, b);
        EXPECT_EQ(a->getMountCount(), 1u);
        EXPECT_EQ(b->getMountCount(), 1u);
        void* da = a->getResource("/dir/b.bin");
        void* db = b->getResource("/dir/b.bin");
        ASSERT_NE(da, nullptr);
        ASSERT_NE(db, nullptr);
        EXPECT_NE(da, db);
        EXPECT_EQ(at(db, 1000), seq(1000));
        // The second heap lies within the root's memory, yet its addresses are reported as its
        // own: the search gives the innermost heap that holds an address.
        EXPECT_EQ(ZKRHeap::findFromRoot(a), arena.root);
        EXPECT_EQ(ZKRHeap::findFromRoot(da), arena.root);
        EXPECT_EQ(ZKRHeap::findFromRoot(b), other);
        EXPECT_EQ(ZKRHeap::findFromRoot(db), other);
        // The archive goes before its heap, because the object and its data live inside it.
        b->unmount();
        a->unmount();
        other->destroy();
        expectAllReturned();
    }
    EXPECT_EQ(mount("/arc/none.arc", ZKRArchive::MOUNT_MEM), nullptr);
    // A mode that is not one of the known kinds gives null, the same as a missing file.
    EXPECT_EQ(ZKRArchive::mount("/arc/plain.arc", static_cast<Mode>(9), arena.root, ZKRArchive::MOUNT_DIRECTION_HEAD),
              nullptr);
}

TEST_F(ArchiveDisc, ResourcesAreRemovedAndDetached) {
    // The memory kind is left out: its files are parts of the mounted image, so a fetch takes no
    // block that could be freed.
    for (Mode mode : {ZKRArchive::MOUNT_ARAM, ZKRArchive::MOUNT_DVD}) {
        SCOPED_TRACE(name(mode));
        ZKRArchive* a = mount("/arc/plain.arc", mode);
        ASSERT_NE(a, nullptr);
        // Measured after the mount, so the differences below come from file blocks alone.
        s32 before = arena.root->getTotalFreeSize();
        void* b = ZKRGetResource("/disc/dir/b.bin");
        ASSERT_NE(b, nullptr);
        EXPECT_LT(arena.root->getTotalFreeSize(), before);
        EXPECT_TRUE(a->removeResource(b));
        EXPECT_EQ(arena.root->getTotalFreeSize(), before);
        EXPECT_FALSE(a->removeResource(b));

        void* kept = ZKRGetResource("/disc/dir/b.bin");
        ASSERT_NE(kept, nullptr);
        // After this the archive no longer knows the block. The caller has to free it, and
        // unmounting will not.
        EXPECT_TRUE(ZKRDetachResource(kept));  // now the caller's
        EXPECT_EQ(ZKRGetResourceSize(kept), -1);
        void* again = ZKRGetResource("/disc/dir/b.bin");
        // The entry was emptied by the detach, so the file is fetched again into a new block while
        // the old one is still held.
        EXPECT_NE(again, kept);
        ZKRGetResource("/disc/a.txt");
        a->removeResourceAll();
        EXPECT_EQ(ZKRGetResourceSize(again), -1);
        // removeResourceAll freed the two files the archive still knew, but not this one. Only
        // after this call is the free space back at its earlier value.
        ZKRHeap::free(kept, arena.root);
        EXPECT_EQ(arena.root->getTotalFreeSize(), before);
        a->unmount();
        expectAllReturned();
    }
}

TEST_F(ArchiveDisc, ArchivesCompressedAsAWhole) {
    struct Case {
        const char* path;
        Mode mode;
        bool mounts;
    } cases[] = {
        {"/arc/whole.szs", ZKRArchive::MOUNT_MEM, true},
        {"/arc/whole.szs", ZKRArchive::MOUNT_ARAM, true},
        {"/arc/whole.szs", ZKRArchive::MOUNT_DVD, true},
        {"/arc/whole.szp", ZKRArchive::MOUNT_MEM, true},
        // Reads from inside an SZP file are not supported by the readers.
        {"/arc/whole.szp", ZKRArchive::MOUNT_ARAM, false},
        {"/arc/whole.szp", ZKRArchive::MOUNT_DVD, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + name(c.mode));
        ZKRArchive* a = nullptr;
        // The mount runs with its printed text captured. The pointer is set to null first and
        // filled through the lambda, so it stays null if nothing mounts.
        heap_test::captureText([&] { a = mount(c.path, c.mode); });
        if (!c.mounts) {
            EXPECT_EQ(a, nullptr);
            // The failure shows up only after work on the archive has begun, so what was taken
            // until then must be given back.
            expectAllReturned();
            continue;
        }
        ASSERT_NE(a, nullptr);
        // 2 stands for SZS and 1 for SZP, the same numbers that ZKRConvertAttrToCompressionType
        // gives for single files.
        EXPECT_EQ(a->getCompression(), std::string(c.path).find("szs") != std::string::npos ? 2 : 1);
        EXPECT_EQ(at(ZKRGetResource("/disc/a.txt"), 5), archive_test::text("alpha"));
        void* b = ZKRGetResource("/disc/dir/b.bin");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(at(b, 1000), seq(1000));
        // 1000 rounded up to 32 is 1024, so the whole file fits even when it is moved in full
        // units.
        Bytes buf(1024);
        EXPECT_EQ(ZKRReadResource(buf.data(), 1024, "/disc/dir/b.bin", ZKRExpandSwitch_DECOMPRESS), 1000u);
        EXPECT_EQ(Bytes(buf.begin(), buf.begin() + 1000), seq(1000));
        a->unmount();
        expectAllReturned();
    }
}

// Each image fails in another way: a node count too large for the info block, a data length beyond
// the file, and no archive signature at all. All three kinds must notice this, although they read
// different parts of the file.
TEST_F(ArchiveDisc, DamagedArchivesDoNotMount) {
    for (Mode mode : kKinds) {
        for (const char* path : {"/arc/broken.arc", "/arc/hollow.arc", "/arc/notrarc.bin"}) {
            SCOPED_TRACE(std::string(path) + " " + name(mode));
            ZKRArchive* a = nullptr;
            heap_test::captureText([&] { a = mount(path, mode); });
            EXPECT_EQ(a, nullptr);
            EXPECT_EQ(ZKRFileLoader::getCurrentVolume(), nullptr);
            expectAllReturned();
        }
    }
}

// In an archive compressed as a whole the disc kind hands out a compressed
// file as stored; its expanded size is still the size it expands to, and a
// read of the loaded file copies no more than was loaded.
TEST_F(ArchiveDisc, CompressedFileInsideACompressedArchive) {
    const Bytes data = rep(3000);
    for (Mode mode : kKinds) {
        SCOPED_TRACE(name(mode));
        ZKRArchive* a = nullptr;
        heap_test::captureText([&] { a = mount("/arc/whole.szs", mode); });
        ASSERT_NE(a, nullptr);
        SDIFileEntry* entry = a->findFsResource("dir/packed.szs", 0);
        ASSERT_NE(entry, nullptr);
        // Loads the entry first, so the read further down copies from the loaded data and does not
        // go back to the disc or ARAM.
        void* p = ZKRGetResource("/disc/dir/packed.szs");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(a->getExpandedResSize(p), 3000u);
        Bytes out(4096, 0xEE);
        u32 n = ZKRReadResource(out.data(), 4096, "/disc/dir/packed.szs", ZKRExpandSwitch_DECOMPRESS);
        if (mode == ZKRArchive::MOUNT_ARAM) {
            // The ARAM kind expands the file as it fetches it.
            EXPECT_EQ(at(p, 3000), data);
            EXPECT_EQ(n, 3000u);
            EXPECT_EQ(Bytes(out.begin(), out.begin() + 3000), data);
        } else {
            EXPECT_EQ(std::memcmp(p, "Yaz0", 4), 0);
            // The copy is limited by the stored size and not by the 4096 bytes of the buffer. The
            // loaded block holds only packed bytes here, so copying up to the expanded 3000 could
            // run past its end.
            EXPECT_EQ(n, entry->data_size);
            EXPECT_EQ(std::memcmp(out.data(), "Yaz0", 4), 0);
        }
        a->unmount();
        expectAllReturned();
    }
}

// File data that is not padded to 32 bytes at the end of the disc file: the
// whole-unit transfers stop at the file's end, and every file still reads.
TEST_F(ArchiveDisc, UnpaddedFileDataAtTheEndOfTheFile) {
    Bytes image = archive_test::build("tail.arc", {"--root", "tail", "--file", "a.bin=seq:64", "--file",
                                                    "b.bin=seq:40", "--file", "c.szs=rep:300:szs"});
    // File data begins after the 32-byte header and the info block, whose length is the word at
    // 12.
    const size_t dataStart = 32 + archive_test::be32(image, 12);
    const archive_test::Layout l = archive_test::layout(image);
    const size_t c = l.entries + archive_test::entry_named(image, "c.szs") * 20;
    // Offset plus size of "c.szs", relative to the start of the data, is where the last file
    // really ends.
    const unsigned end = archive_test::be32(image, c + 8) + archive_test::be32(image, c + 12);
    // If the end fell on a multiple of 32 there would be no padding to cut, and the test would
    // prove nothing.
    ASSERT_NE(end % 32, 0u);
    image.resize(dataStart + end);
    // The header has to agree with the shortened file. With the old lengths the mount would be
    // refused for data past the end, before any transfer is tried.
    archive_test::put32(image, 4, static_cast<unsigned>(image.size()));
    archive_test::put32(image, 16, end);
    // Opens a new disc that holds only this archive, in place of the one from SetUp.
    map_disc::open_files({{"arc/tail.arc", image}});
    for (Mode mode : kKinds) {
        SCOPED_TRACE(name(mode));
        ZKRArchive* a = nullptr;
        heap_test::captureText([&] { a = mount("/arc/tail.arc", mode); });
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(at(ZKRGetResource("/tail/b.bin"), 40), seq(40));
        Bytes out(320, 0xEE);
        EXPECT_EQ(ZKRReadResource(out.data(), 320, "/tail/c.szs", ZKRExpandSwitch_DECOMPRESS), 300u);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 300), rep(300));
        void* p = ZKRGetResource("/tail/c.szs");
        ASSERT_NE(p, nullptr);
        if (mode != ZKRArchive::MOUNT_MEM) { EXPECT_EQ(at(p, 300), rep(300)); }
        a->unmount();
        expectAllReturned();
    }
}

// Every block an archive takes is checked first. A mount that finds no room
// (for its info block or image, or for its file data in ARAM) fails and
// leaves nothing behind; a fetch that finds no room returns null, leaves the
// entry unloaded, and succeeds once there is room again.
TEST_F(ArchiveDisc, NoRoomFailsCleanly) {
    const Bytes plain = archive_test::build("plain.arc", kDiscArgs);
    const u32 infoLength = archive_test::be32(plain, 12);
    struct MountCase {
        // The archive object comes out of the same heap as its data, so the room to leave differs
        // with the size of each class.
        Mode mode;
        u32 objectSize;
    } mounts[] = {
        {ZKRArchive::MOUNT_MEM, sizeof(ZKRMemArchive)},
        {ZKRArchive::MOUNT_ARAM, sizeof(ZKRAramArchive)},
        {ZKRArchive::MOUNT_DVD, sizeof(ZKRDvdArchive)},
    };
    for (const MountCase& c : mounts) {
        SCOPED_TRACE(name(c.mode));
        ZKRExpHeap* heap = ZKRExpHeap::create(0x1000, arena.root, false);
        ASSERT_NE(heap, nullptr);
        arena.root->becomeSystemHeap();  // a new heap takes the role over
        // Room for the archive object, none for its info block.
        const u32 keep = c.objectSize + 96;
        ASSERT_GT(infoLength, keep - c.objectSize);
        void* filler = ZKRHeap::alloc(static_cast<u32>(heap->getFreeSize()) - keep, 4, heap);
        ASSERT_NE(filler, nullptr);
        ZKRArchive* a = nullptr;
        heap_test::captureText(
            [&] { a = ZKRArchive::mount("/arc/plain.arc", c.mode, heap, ZKRArchive::MOUNT_DIRECTION_HEAD); });
        EXPECT_EQ(a, nullptr);
        EXPECT_EQ(ZKRFileLoader::getCurrentVolume(), nullptr);
        // With the mount refused, the filler is the only block the test still holds in this heap;
        // freeing it and destroying the heap brings the root back to its starting value.
        ZKRHeap::free(filler, heap);
        heap->destroy();
        expectAllReturned();
    }
    {
        SCOPED_TRACE("no room in ARAM");
        ZKRAramHeap* aram = ZKRAram::getAramHeap();
        ASSERT_NE(aram, nullptr);
        // Takes all of ARAM but 32 bytes. The info block still fits in the heap, so the mount gets
        // as far as asking for its file data and fails there.
        ZKRAramBlock* fill = aram->alloc(aram->getTailAddress() - aram->getHeadAddress() - 32, ZKRAramHeap::Head);
        ASSERT_NE(fill, nullptr);
        ZKRArchive* a = nullptr;
        heap_test::captureText([&] { a = mount("/arc/plain.arc", ZKRArchive::MOUNT_ARAM); });
        EXPECT_EQ(a, nullptr);
        // Deleting the block object is what returns its range to the ARAM heap, and the count
        // below would be one too high without it.
        delete fill;
        expectAllReturned();
    }

    const Bytes data = rep(3000);
    for (Mode mode : {ZKRArchive::MOUNT_ARAM, ZKRArchive::MOUNT_DVD}) {
        SCOPED_TRACE(name(mode));
        ZKRExpHeap* heap = ZKRExpHeap::create(0x4000, arena.root, false);
        ASSERT_NE(heap, nullptr);
        arena.root->becomeSystemHeap();
        ZKRArchive* a = nullptr;
        heap_test::captureText(
            [&] { a = ZKRArchive::mount("/arc/plain.arc", mode, heap, ZKRArchive::MOUNT_DIRECTION_HEAD); });
        ASSERT_NE(a, nullptr);
        // Less room than any file but the smallest needs.
        void* filler = ZKRHeap::alloc(static_cast<u32>(heap->getFreeSize()) - 256, 4, heap);
        ASSERT_NE(filler, nullptr);
        for (const char* path : {"/disc/dir/b.bin", "/disc/dir/packed.szs", "/disc/dir/packed.szp"}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(ZKRGetResource(path), nullptr);
            // Skips the six characters of "/disc/", which leaves a path such as "dir/b.bin" to be
            // looked up from the root node.
            SDIFileEntry* entry = a->findFsResource(path + 6, 0);
            ASSERT_NE(entry, nullptr);
            // The entry must stay empty after the failure. A pointer left here would be handed out
            // as a loaded file by the next call.
            EXPECT_EQ(entry->data.get(), nullptr);
            // A read into the caller's buffer needs no block of the archive.
            Bytes out(3008, 0xEE);
            u32 n = ZKRReadResource(out.data(), 3008, path, ZKRExpandSwitch_DECOMPRESS);
            // A packed file reports its expanded size, while the plain one is moved in units of 32
            // bytes and reports them all: 1000 becomes 1024.
            EXPECT_EQ(n, std::string(path).find("packed") != std::string::npos ? 3000u : 1024u);
        }
        EXPECT_EQ(at(ZKRGetResource("/disc/a.txt"), 5), archive_test::text("alpha"));
        ZKRHeap::free(filler, heap);
        // A failed fetch is not remembered. The same path works as soon as the filler is gone,
        // without mounting again.
        void* b = ZKRGetResource("/disc/dir/b.bin");
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(at(b, 1000), seq(1000));
        void* packed = ZKRGetResource("/disc/dir/packed.szs");
        ASSERT_NE(packed, nullptr);
        EXPECT_EQ(at(packed, 3000), data);
        a->unmount();
        heap->destroy();
        expectAllReturned();
    }
}

TEST_F(ArchiveDisc, AramKindWithoutCompressedFiles) {
    ZKRAramArchive fixed;
    // A fixed mount is given no heap and uses the current one, so that is set just for the call
    // and cleared again.
    ZKRHeap::sCurrentHeap = arena.root;
    bool ok = ZKRMountFixedAramArchive(&fixed, "/arc/flat.arc");
    ZKRHeap::sCurrentHeap = nullptr;
    ASSERT_TRUE(ok);
    // The table of expanded sizes is made only when an archive holds a compressed file. Without it
    // getExpandedResSize falls back to the stored size, as the two checks below show.
    EXPECT_EQ(fixed.mExpandedSize, nullptr);
    EXPECT_EQ(ZKRFileLoader::getCurrentVolume(), &fixed);
    void* x = ZKRGetResource("x.bin");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(fixed.getExpandedResSize(x), fixed.getResSize(x));
    EXPECT_EQ(fixed.getExpandedResSize(x), 64u);
    // Once loaded, the file is served from its block: ARAM is not read again.
    SDIFileEntry* xe = fixed.findPtrResource(x);
    ASSERT_NE(xe, nullptr);
    // Wipes the file's bytes in ARAM. If either call below went back there it would return zeros
    // instead of the sequence.
    std::memset(pc_aram_get_base() + fixed.getAramAddress_Entry(xe), 0, 64);
    EXPECT_EQ(ZKRGetResource("x.bin"), x);
    Bytes read(64);
    EXPECT_EQ(ZKRReadResource(read.data(), 64, "x.bin", ZKRExpandSwitch_DECOMPRESS), 64u);
    EXPECT_EQ(read, seq(64));

    const u32 type = 0x524F4F54;  // "ROOT"
    SDIFileEntry* y = fixed.findTypeResource(type, "y.bin");
    ASSERT_NE(y, nullptr);
    // An ARAM address is the start of the archive's block plus the file's data offset. A name that
    // is not found gives 0, so callers must test for it before using the address.
    EXPECT_EQ(fixed.getAramAddress(type, "y.bin"), fixed.mBlock->getAddress() + y->data_offset);
    EXPECT_EQ(fixed.getAramAddress(type, "none"), 0u);
    EXPECT_EQ(std::memcmp(pc_aram_get_base() + fixed.getAramAddress(type, "y.bin"), seq(40).data(), 40), 0);

    ZKRAramArchive twice;
    ZKRHeap::sCurrentHeap = arena.root;
    // The file is already mounted, so this object stays unmounted and the count of the first
    // archive rises to 2. The entry number -1 names no file and raises nothing.
    EXPECT_FALSE(twice.mountFixed("/arc/flat.arc", ZKRArchive::MOUNT_DIRECTION_HEAD));
    EXPECT_FALSE(twice.mountFixed(-1, ZKRArchive::MOUNT_DIRECTION_HEAD));
    ZKRHeap::sCurrentHeap = nullptr;
    EXPECT_EQ(fixed.getMountCount(), 2u);

    // As with the memory kind, one fixed unmount takes the archive down even though its count is
    // 2.
    ZKRUnmountFixedAramArchive(&fixed);
    EXPECT_FALSE(fixed.isMounted());
    EXPECT_EQ(ZKRFileLoader::getCurrentVolume(), nullptr);
    expectAllReturned();
}

}  // namespace

// A loaded packed file that stores more bytes than it expands to: a read into
// a buffer copies the expanded bytes only, never past the loaded block.
TEST_F(ArchiveDisc, LoadedPackedFileLargerThanItsExpansion) {
    Bytes want;
    // Takes two digits at a time. The array has 65 elements with its terminator, so the condition
    // stops the loop after 32 bytes and never reaches the zero.
    for (size_t i = 0; i + 1 < sizeof kTinyHex; i += 2) want.push_back(std::stoi(std::string(kTinyHex + i, 2), nullptr, 16));
    // The memory kind is not tested here, since it keeps the stored bytes and has no expanded
    // block that could be shorter than them.
    for (Mode mode : {ZKRArchive::MOUNT_ARAM, ZKRArchive::MOUNT_DVD}) {
        SCOPED_TRACE(name(mode));
        ZKRArchive* a = mount("/arc/tiny.arc", mode);
        ASSERT_NE(a, nullptr);
        void* p = ZKRGetResource("/tiny/t.szp");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(a->getExpandedResSize(p), 32u);
        Bytes out(256, 0xEE);
        // The buffer has room for more than the packed size, so only the expanded size of 32 can
        // limit the copy. Going by the stored size would read beyond the loaded data.
        EXPECT_EQ(ZKRReadResource(out.data(), 256, "/tiny/t.szp", ZKRExpandSwitch_DECOMPRESS), 32u);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 32), want);
        // The first byte after the file still has the fill value, which shows that the copy itself
        // stopped at 32 and not just the count.
        EXPECT_EQ(out[32], 0xEE);
        a->unmount();
        expectAllReturned();
    }
}
