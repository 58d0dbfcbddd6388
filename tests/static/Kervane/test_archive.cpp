// The archive format and its lookups, the volume list and the finders, on
// images in memory (fixed memory archives over images built by the RARC
// tool), and damaged images that must not mount.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Kervane/ZKernel/ZKRFileFinder.h"
#include "Kervane/ZKernel/ZKRMemArchive.h"
#include "archive_image.h"
#include "heap_arena.h"
#include "pi_test.h"

using archive_test::be32;
using archive_test::bytes;
using archive_test::seq;
using archive_test::text;
using Bytes = std::vector<unsigned char>;

namespace {

// Packs a four-letter type name into a word, first letter in the top byte: "TEX1" gives
// 0x54455831. The parameter is a reference to five chars, so a literal of any other length does
// not compile, and the u8 casts keep a char above 0x7F from spreading its sign into the higher
// bytes.
constexpr u32 kType(const char (&s)[5]) {
    return static_cast<u32>(static_cast<u8>(s[0])) << 24 | static_cast<u32>(static_cast<u8>(s[1])) << 16 |
           static_cast<u32>(static_cast<u8>(s[2])) << 8 | static_cast<u8>(s[3]);
}

// The archive most tests look into: volume "main".
const std::vector<std::string> kMainArgs = {
    "--root", "Main",
    "--file", "top.txt=text:top-level",
    "--file", "Sub/Inner.bin=seq:100",
    "--file", "Sub/deep/leaf.txt=text:leaf",
    "--file", "packed.szs=rep:300:szs",
    "--file", "packed.szp=rep:300:szp",
    "--dir", "empty",
    "--type", "Sub=TEX1",
};

// Fixture for archives mounted from memory. Tests go through mount() or mountMain(), which record
// each archive so that TearDown can unmount it; an archive a test makes itself must be added to
// the list or unmounted by the test, or the volume count at the end fails.
class Archive : public ::testing::Test {
protected:
    void SetUp() override {
        // The current volume and folder are statics that outlive a test. Left alone, a relative
        // path in the next test would start in whatever folder the last one chose.
        ZKRFileLoader::sCurrentVolume = nullptr;
        ZKRArchive::sCurrentDirID = 0;
    }
    void TearDown() override {
        for (ZKRMemArchive* a : mounted) {
            // Runs for archives a test has already unmounted too, so unmountFixed has to accept an
            // archive that is no longer mounted.
            a->unmountFixed();
            delete a;
        }
        // A volume still listed here was mounted outside the recorded list and never taken down;
        // it would take part in the lookups of the next test.
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 0u);
        ZKRFileLoader::sCurrentVolume = nullptr;
    }

    // A copy of the image in a block of the root heap.
    void* place(const Bytes& image) {
        // The block is exactly as long as the image and aligned to 32 bytes. The truncated image
        // further down depends on the exact length, since its header claims more than the block
        // holds.
        void* p = ZKRHeap::alloc(static_cast<u32>(image.size()), 32, arena.root);
        EXPECT_NE(p, nullptr);
        std::memcpy(p, image.data(), image.size());
        return p;
    }

    // Returns null when the image is refused. Only an archive that did mount enters the list, so
    // TearDown never sees a refused one.
    ZKRMemArchive* mount(const Bytes& image) {
        ZKRMemArchive* a = new ZKRMemArchive();
        if (!a->mountFixed(place(image), ZKRMEMBREAK_FLAG_OWN)) {
            delete a;
            return nullptr;
        }
        mounted.push_back(a);
        return a;
    }

    ZKRMemArchive* mountMain() { return mount(archive_test::build("main.arc", kMainArgs)); }

    pi_test::ScratchDir dir;
    heap_test::RootArena arena{0x100000};
    std::vector<ZKRMemArchive*> mounted;
};

// Reads up to the first zero byte, which a stored file does not have to end with, so callers that
// can't count on one compare just a prefix. Null becomes "<null>", which turns a failed lookup
// into a readable mismatch instead of a crash.
std::string str(const void* p) { return p ? std::string(static_cast<const char*>(p)) : std::string("<null>"); }

TEST_F(Archive, NameHashAndKey) {
    ZKRArchive::CArcName abc("abc");
    // The hash is h * 3 + c for each character, in 16 bits: 97, then 97 * 3 + 98 = 389, then 389 *
    // 3 + 99 = 1266.
    EXPECT_EQ(abc.getHash(), 1266);
    ZKRArchive::CArcName upper("ABC");  // the query is lower-cased before hashing
    EXPECT_EQ(upper.getHash(), 1266);
    EXPECT_STREQ(upper.getString(), "abc");

    std::string longName(300, 'x');
    ZKRArchive::CArcName key(longName.c_str());
    u16 h = 0;
    // The cast on each step wraps the sum to 16 bits just as the stored hash does; a wider sum
    // would differ after a few characters.
    for (char c : longName) h = static_cast<u16>(h * 3 + c);
    EXPECT_EQ(key.getHash(), h);  // hashed over every character...
    EXPECT_EQ(std::strlen(key.getString()), 256u);  // ...kept to 256

    const char* rest = "dir/next/last";
    // This form takes one component and moves the caller's pointer past the separator, so repeated
    // calls walk a path. When no separator is left the pointer becomes null, which marks the last
    // component.
    ZKRArchive::CArcName first(&rest, '/');
    EXPECT_STREQ(first.getString(), "dir");
    EXPECT_STREQ(rest, "next/last");
    const char* end = "last";
    ZKRArchive::CArcName last(&end, '/');
    EXPECT_EQ(end, nullptr);

    // Bit 0x04 says the file is compressed, and only then does bit 0x80 choose between type 2 and
    // type 1. So 0x85 gives 2, 0x05 gives 1, and 0x81, with 0x80 but not 0x04, still counts as
    // uncompressed.
    EXPECT_EQ(ZKRConvertAttrToCompressionType(0x01), 0);
    EXPECT_EQ(ZKRConvertAttrToCompressionType(0x05), 1);
    EXPECT_EQ(ZKRConvertAttrToCompressionType(0x85), 2);
    EXPECT_EQ(ZKRConvertAttrToCompressionType(0x81), 0);
}

// The name comes back in lower case and the rest begins at the slash after it. A path that ends
// with the name gives "/" as its rest, so the rest can be looked up from the root in each case;
// "//x" has an empty name.
TEST_F(Archive, FetchVolumeName) {
    struct Case {
        const char* path;
        const char* name;
        const char* rest;
    } cases[] = {
        {"/", "/", "/"},
        {"/Vol/a/b", "vol", "/a/b"},
        {"/vol", "vol", "/"},
        {"/vol/", "vol", "/"},
        {"//x", "", "/x"},
    };
    for (const Case& c : cases) {
        // Room for 256 characters and the terminator, the longest name the function keeps.
        char buf[257];
        const char* rest = ZKRFileLoader::fetchVolumeName(buf, sizeof buf, c.path);
        EXPECT_STREQ(buf, c.name) << c.path;
        EXPECT_STREQ(rest, c.rest) << c.path;
    }
    std::string longPath = "/" + std::string(300, 'V') + "/f";
    char buf[257];
    // The name is cut to 256 characters but the whole component is skipped. The rest is "/f" and
    // not the 44 characters that did not fit.
    const char* rest = ZKRFileLoader::fetchVolumeName(buf, sizeof buf, longPath.c_str());
    EXPECT_EQ(std::string(buf), std::string(256, 'v'));
    EXPECT_STREQ(rest, "/f");
}

// Runs whole paths through the volume list. A leading slash names the volume first; without one
// the search starts in the current folder of the current volume, here the root of "main".
TEST_F(Archive, LookupByPath) {
    ZKRMemArchive* a = mountMain();
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->getVolumeName(), "main");
    EXPECT_EQ(ZKRFileLoader::getCurrentVolume(), a);  // the first mount becomes current

    struct Case {
        const char* path;
        const char* want;  // null: nothing found
    } cases[] = {
        {"/main/top.txt", "top-level"},
        {"/MAIN/TOP.TXT", "top-level"},
        {"top.txt", "top-level"},
        {"/main/sub/deep/leaf.txt", "leaf"},
        {"/main/sub/./deep/../deep/leaf.txt", "leaf"},
        {"/main/sub//deep/leaf.txt", nullptr},
        {"/main/sub/deep/", nullptr},
        {"/main/sub", nullptr},
        {"/main", nullptr},
        {"/main/", nullptr},
        {"/other/top.txt", nullptr},
        {"/main/missing", nullptr},
        {"/main/top.txt/more", nullptr},
    };
    // Covers the refusals as well: an empty component ("sub//deep") matches no entry, a path that
    // ends at a folder has no data to return, and a file can't be stepped through like a folder.
    for (const Case& c : cases) {
        void* p = ZKRGetResource(c.path);
        if (c.want == nullptr) {
            EXPECT_EQ(p, nullptr) << c.path;
        } else {
            ASSERT_NE(p, nullptr) << c.path;
            // Compares exactly as many bytes as expected, because file data in an image carries no
            // terminator of its own.
            EXPECT_EQ(std::string(static_cast<const char*>(p), std::strlen(c.want)), c.want) << c.path;
        }
    }
    // The mixed case works because the builder stored the name in lower case and the query is
    // lowered before the compare.
    void* inner = ZKRGetResource("/main/Sub/Inner.bin");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(bytes(inner, 100), seq(100));
}

// Checks the other keys an entry can be found by: folder type and name, name alone, index, and the
// pointer that was handed out for it.
TEST_F(Archive, LookupByTypeNameIndexAndPointer) {
    ZKRMemArchive* a = mountMain();
    ASSERT_NE(a, nullptr);

    EXPECT_NE(a->getResource(kType("TEX1"), "inner.bin"), nullptr);
    EXPECT_EQ(a->getResource(kType("TEX1"), "top.txt"), nullptr);  // not in that folder
    EXPECT_NE(a->getResource(kType("ROOT"), "top.txt"), nullptr);
    EXPECT_EQ(a->getResource(kType("NONE"), "top.txt"), nullptr);
    // findTypeResource has no wildcard: type 0 is an ordinary type that no folder has. The search
    // of all entries is chosen in getResource, before it gets here.
    EXPECT_EQ(a->findTypeResource(0, "top.txt"), nullptr);
    // Type 0 and "????" search every entry of the archive by name.
    EXPECT_EQ(str(a->getResource(0, "leaf.txt")), "leaf");
    EXPECT_EQ(str(a->getResource(kType("????"), "leaf.txt")), "leaf");
    SDIFileEntry* sub = a->findNameResource("sub");
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isDirectory());  // the first match wins, even a folder
    EXPECT_EQ(ZKRGetResourceEntry(kType("TEX1"), "inner.bin", a), a->findTypeResource(kType("TEX1"), "inner.bin"));

    u32 n = a->getNumFileEntries();
    // Indices run from 0 to n - 1, so n itself is the first one that must give null.
    EXPECT_NE(a->findIdxResource(n - 1), nullptr);
    EXPECT_EQ(a->findIdxResource(n), nullptr);

    // The entry is found by the data pointer stored in it when the file was fetched, so the fetch
    // has to come before findPtrResource.
    void* top = a->getResource("/top.txt");
    SDIFileEntry* e = a->findPtrResource(top);
    ASSERT_NE(e, nullptr);
    // findFsResource takes a path without a leading slash and the node to start from; 0 is the
    // root.
    EXPECT_EQ(e, a->findFsResource("top.txt", 0));
    EXPECT_EQ(a->getResSize(top), 9u);
    EXPECT_EQ(ZKRGetResourceSize(top), 9);
    int local = 0;
    // An address that belongs to no entry is reported as all ones by the archive and as -1 by the
    // global call. Zero would look like an empty file.
    EXPECT_EQ(a->getResSize(&local), 0xFFFFFFFFu);
    EXPECT_EQ(ZKRGetResourceSize(&local), -1);
}

// A search by name may stop at a folder entry; a folder has no data of its
// own (its data field names a node, the root's ".." none at all), so such a
// match gives no resource and reads nothing.
TEST_F(Archive, FolderFoundByNameGivesNoResource) {
    ZKRMemArchive* a = mountMain();
    ASSERT_NE(a, nullptr);
    struct Case {
        u32 type;
        const char* name;
    } cases[] = {
        {0, ".."}, {0, "."}, {0, "sub"}, {kType("????"), ".."}, {kType("ROOT"), ".."}, {kType("TEX1"), "deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Picks the same search that getResource uses for this type, so the entry checked here is
        // the one the resource call stops at.
        SDIFileEntry* found = c.type == 0 || c.type == kType("????") ? a->findNameResource(c.name)
                                                                     : a->findTypeResource(c.type, c.name);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(found->isDirectory());  // the lookup still stops there
        EXPECT_EQ(a->getResource(c.type, c.name), nullptr);
        // The fill value makes a stray write visible: the buffer has to come back untouched, and
        // not just with a count of 0.
        Bytes out(64, 0xEE);
        EXPECT_EQ(a->readResource(out.data(), 64, c.type, c.name), 0u);
        EXPECT_EQ(out, Bytes(64, 0xEE));
        EXPECT_EQ(found->data.get(), nullptr);
    }
}

// Queries are lowered but stored names are compared as they are, so a stored capital can't be
// matched even by a query spelled the same way. The builder's --keep-case makes such names.
TEST_F(Archive, NamesStoredInUpperCaseAreNeverFound) {
    ZKRMemArchive* a = mount(archive_test::build(
        "upper.arc", {"--root", "Big", "--keep-case", "--file", "File.TXT=text:x", "--file", "low.txt=text:y"}));
    ASSERT_NE(a, nullptr);
    EXPECT_STREQ(a->getVolumeName(), "Big");
    EXPECT_EQ(ZKRGetResource("/Big/low.txt"), nullptr);  // the volume name never matches
    // Asking the archive directly leaves the volume name out of the search, so this tests the
    // entry name alone.
    EXPECT_EQ(a->getResource("/File.TXT"), nullptr);
    EXPECT_EQ(a->getResource(0, "File.TXT"), nullptr);
    EXPECT_EQ(str(a->getResource("/low.txt")).substr(0, 1), "y");
}

// A name component of a query keeps its first 256 characters and hashes all
// of them; a volume name in a path is cut to 256 characters.
TEST_F(Archive, LongNamesAreComparedOnTheirFirst256Characters) {
    const std::string stored(256, 'n');
    const std::string volume(256, 'v');
    Bytes image = archive_test::build(
        "long.arc", {"--root", volume, "--file", stored + "=text:long", "--file", std::string(300, 'm') + "=text:m"});
    const std::string query(300, 'n');
    u16 hash = 0;
    for (char c : query) hash = static_cast<u16>(hash * 3 + c);
    // The stored name's hash made that of the longer query: the compare of
    // the kept characters then decides.
    const size_t entry = archive_test::layout(image).entries + archive_test::entry_named(image, stored) * 20;
    // Keeps the upper half of the word and replaces only the hash. The lookup compares hashes as
    // well as names, so without this patch the 300-character query would be rejected before its
    // kept 256 characters mattered.
    archive_test::put32(image, entry, (archive_test::be32(image, entry) & 0xFFFF0000u) | hash);
    ZKRMemArchive* a = mount(image);
    ASSERT_NE(a, nullptr);

    struct Case {
        std::string path;
        bool found;
    } cases[] = {
        {"/" + query, true},
        {"/" + stored, false},  // its own hash no longer matches
        {"/" + query.substr(0, 299), false},
        {"/" + std::string(300, 'm'), false},  // the kept 256 never equal a longer name
        {"/" + std::string(300, 'v') + "/" + query, true},
        {"/" + std::string(300, 'V') + "/" + query, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.substr(0, 8) + "... length " + std::to_string(c.path.size()));
        // Only the paths that begin with a volume name are longer than 400: 1 + 300 + 1 + 300 =
        // 602 against at most 301 for the others. The long ones test the volume search, the short
        // ones go straight to the archive.
        void* p = c.path.size() > 400 ? ZKRGetResource(c.path.c_str()) : a->getResource(c.path.c_str());
        EXPECT_EQ(p != nullptr, c.found);
    }
}

TEST_F(Archive, CurrentDirectoryAndCounts) {
    ZKRMemArchive* a = mountMain();
    ASSERT_NE(a, nullptr);
    // root: top.txt, packed.szs, packed.szp, sub, empty, ".", ".."
    EXPECT_EQ(a->countFile("/"), 7u);
    // "." and ".." are entries like the others and are counted: inner.bin, deep and the two dots
    // make 4. A folder that does not exist gives 0, the same as one without entries.
    EXPECT_EQ(a->countFile("/sub"), 4u);
    EXPECT_EQ(a->countFile("/nothing"), 0u);

    // From here on a path without a leading slash starts in "sub", for countFile as well as for
    // the resource calls.
    EXPECT_TRUE(ZKRChangeDirectory("/main/sub"));
    EXPECT_EQ(str(ZKRGetResource("deep/leaf.txt")), "leaf");
    EXPECT_EQ(ZKRGetResource("top.txt"), nullptr);
    EXPECT_EQ(a->countFile("deep"), 3u);
    EXPECT_EQ(str(ZKRGetResource("../top.txt")).substr(0, 3), "top");
    EXPECT_FALSE(ZKRChangeDirectory("/main/top.txt"));  // a file is no folder
    EXPECT_FALSE(ZKRChangeDirectory("/gone/sub"));
    EXPECT_TRUE(ZKRChangeDirectory("/main"));  // "/" of the volume: its root
    EXPECT_EQ(str(ZKRGetResource("top.txt")).substr(0, 3), "top");

    // With no current volume a relative path finds nothing.
    ZKRFileLoader::sCurrentVolume = nullptr;
    EXPECT_EQ(ZKRGetResource("top.txt"), nullptr);
    EXPECT_EQ(ZKRFindFirstFile("sub"), nullptr);
}

TEST_F(Archive, CurrentFolderOfAnotherArchiveFindsNothingOutsideThisOne) {
    // The current folder is one number shared by all archives.
    ZKRMemArchive* big = mountMain();
    ZKRMemArchive* small = mount(archive_test::build("small.arc", {"--root", "small", "--file", "a=text:a"}));
    ASSERT_NE(big, nullptr);
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(ZKRChangeDirectory("/main/sub/deep"));
    // The number is an index into the node table of "main". The small archive has fewer nodes, so
    // each relative lookup must check the number against its own node count before using it.
    EXPECT_GE(ZKRArchive::sCurrentDirID, small->getNumNodes());
    EXPECT_EQ(small->getResource("a"), nullptr);
    EXPECT_EQ(small->countFile("."), 0u);
    EXPECT_EQ(small->getFirstFile("."), nullptr);
    // A leading slash starts at the root node and never uses the shared folder number.
    EXPECT_NE(small->getResource("/a"), nullptr);
}

TEST_F(Archive, FinderWalksAFolder) {
    ZKRMemArchive* a = mountMain();
    ASSERT_NE(a, nullptr);
    ZKRFileFinder* f = ZKRFindFirstFile("/main/sub");
    ASSERT_NE(f, nullptr);
    std::vector<std::pair<std::string, bool>> seen;
    // A new finder already stands on the first entry, so the loop tests before it advances. The
    // entries come in stored order, the two dots last.
    for (; ZKRIsFileFinderAvailable(f); ZKRFindNextFile(f)) {
        seen.emplace_back(f->mFileName, ZKRIsFileFinderDirectory(f));
    }
    std::vector<std::pair<std::string, bool>> want = {{"inner.bin", false}, {"deep", true}, {".", true}, {"..", true}};
    EXPECT_EQ(seen, want);
    EXPECT_FALSE(ZKRFindNextFile(f));  // stays unavailable
    // The caller closes each finder it was given. Closing null is allowed, so the result of a
    // failed search can be passed on unchecked.
    ZKRCloseFileFinder(f);
    ZKRCloseFileFinder(nullptr);

    EXPECT_EQ(ZKRFindFirstFile("/main/none"), nullptr);
    EXPECT_EQ(ZKRFindFirstFile("/nowhere/sub"), nullptr);

    // Without --no-dots the folder would still hold "." and "..", and the finder would not be
    // empty. An existing empty folder gives a finder with nothing available; only a missing folder
    // gives null.
    ZKRMemArchive* bare = mount(archive_test::build("bare.arc", {"--root", "bare", "--no-dots", "--dir", "hollow",
                                                                 "--file", "x=text:x"}));
    ASSERT_NE(bare, nullptr);
    ZKRFileFinder* empty = ZKRFindFirstFile("/bare/hollow");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->isAvailable());
    EXPECT_FALSE(empty->isDirectory());
    ZKRCloseFileFinder(empty);
}

// The order of calls matters here. Reads expand the file until ZKRGetResource stores a pointer in
// its entry, and from then on they copy stored bytes, so the expanding reads must come first.
TEST_F(Archive, MemoryKindReturnsStoredBytesAndExpandsOnRead) {
    ZKRMemArchive* a = mountMain();
    ASSERT_NE(a, nullptr);
    const Bytes data = archive_test::rep(300);
    struct Case {
        const char* path;
        const char* magic;
    } cases[] = {{"/main/packed.szs", "Yaz0"}, {"/main/packed.szp", "Yay0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Before the entry is loaded a read expands, cut to the buffer.
        Bytes small(64, 0xEE);
        // The read does not load the entry, which is why the next one still expands: it returns
        // all 300 bytes instead of the stored form.
        EXPECT_EQ(ZKRReadResource(small.data(), 64, c.path, ZKRExpandSwitch_DECOMPRESS), 64u);
        EXPECT_EQ(small, Bytes(data.begin(), data.begin() + 64));
        Bytes out(320, 0xEE);
        EXPECT_EQ(ZKRReadResource(out.data(), 320, c.path, ZKRExpandSwitch_DECOMPRESS), 300u);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + 300), data);
        Bytes stored(320, 0xEE);
        u32 storedSize = ZKRReadResource(stored.data(), 320, c.path, ZKRExpandSwitch_DEFAULT);
        // The repeating data shrinks when packed, so a stored size below 300 shows that nothing
        // was expanded.
        EXPECT_LT(storedSize, 300u);
        EXPECT_EQ(std::memcmp(stored.data(), c.magic, 4), 0);

        void* raw = ZKRGetResource(c.path);
        ASSERT_NE(raw, nullptr);
        EXPECT_EQ(std::memcmp(raw, c.magic, 4), 0);  // returned as stored
        // The pointer leads to packed bytes, yet the expanded size is that of the original data.
        // Whoever allocates a buffer for expansion needs this size and not the one from
        // getResSize.
        EXPECT_EQ(a->getExpandedResSize(raw), 300u);
        EXPECT_EQ(a->getResSize(raw), storedSize);
        // Once loaded, a read copies the stored bytes.
        EXPECT_EQ(ZKRReadResource(out.data(), 320, c.path, ZKRExpandSwitch_DECOMPRESS), storedSize);
        EXPECT_EQ(std::memcmp(out.data(), c.magic, 4), 0);
    }
    // A read of a loaded entry copies the stored bytes; without expansion too.
    Bytes out(16);
    EXPECT_EQ(a->readResource(out.data(), 16, "/top.txt", ZKRExpandSwitch_DEFAULT), 9u);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 9), text("top-level"));
    EXPECT_EQ(a->readResource(out.data(), 16, kType("ROOT"), "top.txt"), 9u);
    EXPECT_EQ(a->readResource(out.data(), 16, kType("ROOT"), "none"), 0u);
    EXPECT_EQ(a->getExpandedResSize(out.data()), 0xFFFFFFFFu);
}

TEST_F(Archive, RemoveAndDetach) {
    ZKRMemArchive* a = mountMain();
    ASSERT_NE(a, nullptr);
    void* top = ZKRGetResource("/main/top.txt");
    ASSERT_NE(top, nullptr);
    // Detaching makes the archive forget the pointer: its size is unknown afterwards and a second
    // detach has nothing to find.
    EXPECT_TRUE(ZKRDetachResource(top));
    EXPECT_EQ(ZKRGetResourceSize(top), -1);
    EXPECT_FALSE(ZKRDetachResource(top));
    EXPECT_EQ(ZKRGetResource("/main/top.txt"), top);  // the memory kind hands out the same bytes again
    EXPECT_TRUE(a->removeResource(top));  // clears the slot; the image keeps its bytes
    EXPECT_FALSE(a->removeResource(top));
    a->removeResourceAll();
    EXPECT_EQ(str(ZKRGetResource("/main/top.txt")).substr(0, 3), "top");
}

TEST_F(Archive, MountsAndVolumeList) {
    Bytes image = archive_test::build("main.arc", kMainArgs);
    // The address is kept so that the same image can be offered twice, which mount() can't do
    // since it makes a new copy each time.
    void* p = place(image);
    ZKRMemArchive* first = new ZKRMemArchive();
    ASSERT_TRUE(first->mountFixed(p, ZKRMEMBREAK_FLAG_OWN));
    mounted.push_back(first);
    ZKRMemArchive second;
    // The mount reports failure, but the archive that already holds this image has its count
    // raised to 2.
    EXPECT_FALSE(second.mountFixed(p, ZKRMEMBREAK_FLAG_KEEP));  // the same image is mounted
    EXPECT_EQ(first->getMountCount(), 2u);
    EXPECT_FALSE(second.isMounted());

    // Two archives of the same root name: the one mounted last is found first.
    Bytes other = archive_test::build("twin.arc", {"--root", "main", "--file", "top.txt=text:twin"});
    ZKRMemArchive* twin = mount(other);
    ASSERT_NE(twin, nullptr);
    // Volumes are searched from the newest to the oldest. Taking the twin down uncovers the older
    // archive again, with its files unchanged.
    EXPECT_EQ(str(ZKRGetResource("/main/top.txt")), "twin");
    twin->unmountFixed();
    EXPECT_EQ(str(ZKRGetResource("/main/top.txt")).substr(0, 9), "top-level");
    EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 1u);

    // Unmounting the current volume clears it.
    ZKRFileLoader::sCurrentVolume = first;
    // One call is enough although the count stands at 2: unmountFixed takes the volume down
    // without counting.
    first->unmountFixed();
    EXPECT_EQ(ZKRFileLoader::getCurrentVolume(), nullptr);
    EXPECT_EQ(ZKRGetResource("/main/top.txt"), nullptr);
}

TEST_F(Archive, ConvertingAnImageTwiceChangesNothing) {
    Bytes image = archive_test::build("main.arc", kMainArgs);
    SArcHeader* h = static_cast<SArcHeader*>(place(image));
    ASSERT_TRUE(pcSwapMemImage(h));
    // In file order the first bytes spell "RARC". After the conversion the word can be read
    // directly as 0x52415243, which is also how a second call can tell that the work is done;
    // swapping again would undo it.
    EXPECT_EQ(h->signature, 0x52415243u);
    Bytes once = bytes(h, image.size());
    ASSERT_TRUE(pcSwapMemImage(h));
    EXPECT_EQ(bytes(h, image.size()), once);
    // An image converted before mounts as well.
    ZKRMemArchive a;
    ASSERT_TRUE(a.mountFixed(h, ZKRMEMBREAK_FLAG_OWN));
    EXPECT_EQ(str(ZKRGetResource("/main/top.txt")).substr(0, 9), "top-level");
    a.unmountFixed();
}

// Damaged images: each patch on its own must stop the mount.
TEST_F(Archive, DamagedImagesDoNotMount) {
    // Offsets below 32 lie in the file header and those from 32 in the info block. Entry fields
    // are reached at 20 bytes an entry: name word at +4, data offset at +8, size at +12.
    const Bytes good = archive_test::build("main.arc", kMainArgs);
    const archive_test::Layout l = archive_test::layout(good);
    const size_t leaf = archive_test::entry_named(good, "leaf.txt");
    const size_t dots = l.strings + 2;  // where ".." starts
    const size_t leafEntry = l.entries + leaf * 20;
    struct Case {
        const char* what;
        size_t at;
        unsigned value;
        size_t at2 = 0;  // a second patch when not 0
        unsigned value2 = 0;
    } cases[] = {
        {"magic", 0, 0x52415244},
        {"file length shorter than its parts", 4, 64},
        {"header shorter than 32 bytes", 8, 16},
        {"info block shorter than its head", 12, 8},
        {"info block past the file", 12, 0xFFFFFFF0},
        {"file data past the file", 16, 0x7FFFFFFF},
        {"no nodes", 32, 0},
        {"node table past the info block", 32, 0x10000000},
        {"node table offset past the info block", 36, 0x00FFFFF0},
        {"node table misaligned", 36, be32(good, 36) + 2},
        {"entry table past the info block", 40, 0x0CCCCCCD},
        {"entry table offset past the info block", 44, 0xFFFFFFF0},
        {"empty string table", 48, 0},
        {"string table ends inside a name", 48, static_cast<unsigned>(dots - l.strings + 1)},
        {"string table offset past the info block", 52, 0x7FFFFFF0},
        {"root name past the string table", l.nodes + 4, l.string_length},
        {"root entries past the entry table", l.nodes + 12, l.num_entries - 1},
        {"entry name past the string table", l.entries + leaf * 20 + 4, 0x01FFFFFF},
        {"file data offset past the data", l.entries + leaf * 20 + 8, be32(good, 16)},
        {"file size past the data", l.entries + leaf * 20 + 12, be32(good, 16)},
        {"file size wrapping around", l.entries + leaf * 20 + 12, 0xFFFFFFFF},
        {"entry without the file bit, its data past the data", leafEntry + 4,
         be32(good, leafEntry + 4) & 0x00FFFFFF, leafEntry + 8, be32(good, 16)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the intact image, so a refusal can only come from its own patch.
        Bytes bad = good;
        archive_test::put32(bad, c.at, c.value);
        if (c.at2 != 0) archive_test::put32(bad, c.at2, c.value2);
        void* p = place(bad);
        ZKRMemArchive a;
        EXPECT_FALSE(a.mountFixed(p, ZKRMEMBREAK_FLAG_KEEP));
        EXPECT_FALSE(a.isMounted());
        EXPECT_EQ(ZKRFileLoader::getVolumeList().getNumLinks(), 0u);
        EXPECT_EQ(ZKRFileLoader::getCurrentVolume(), nullptr);
        EXPECT_EQ(ZKRGetResource("/main/top.txt"), nullptr);
        // A refused mount leaves the block with the test, which frees it so that the cases do not
        // pile up in the arena.
        ZKRHeap::free(p, arena.root);
    }
    // A truncated copy: the heap block is shorter than the header claims.
    Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    ZKRMemArchive a;
    EXPECT_FALSE(a.mountFixed(place(cut), ZKRMEMBREAK_FLAG_KEEP));
}

TEST_F(Archive, DamagedFolderStepsFailTheLookupOnly) {
    Bytes image = archive_test::build("main.arc", kMainArgs);
    archive_test::Layout l = archive_test::layout(image);
    // The folder entry "sub" names a node that does not exist: only the
    // lookups that step through it fail.
    size_t sub = archive_test::entry_named(image, "sub");
    // For a folder the word at +8 is a node index, not a data offset. The mount does not refuse a
    // bad one, so each step into a folder has to check it again.
    archive_test::put32(image, l.entries + sub * 20 + 8, 0xFFFF);
    ZKRMemArchive* a = mount(image);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(ZKRGetResource("/main/sub/inner.bin"), nullptr);
    EXPECT_FALSE(ZKRChangeDirectory("/main/sub"));
    EXPECT_EQ(a->countFile("/sub"), 0u);
    EXPECT_EQ(str(ZKRGetResource("/main/top.txt")).substr(0, 3), "top");
    // The root's ".." names no node either.
    EXPECT_EQ(ZKRGetResource("/main/../top.txt"), nullptr);
}

}  // namespace
