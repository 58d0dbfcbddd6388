/*
 * Builds small disc images with the Python tools, opens them through the disc layer and compares
 * what it finds, reads or refuses with what went into them. The Disc tests share the global
 * settings, g_disc and the file table, so an image has to be shut down before pc_disc_init will
 * look for another one. They cover the search for an image, lookup by path, plain and CISO reads,
 * damaged images and the executable. The Yaz0 tests call the decoder directly on encoder output
 * and on handmade streams, and the last test joins both halves by loading compressed files from an
 * image.
 */
#include "pc_disc.h"
#include "pc_main.h"
#include "pc_settings.h"
#include "pi_test.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

namespace {

// The left side is taken by value, so the bytes are appended to a copy and the caller's vector
// stays as it was.
Bytes operator+(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The output path goes in front of the options, where the tool expects it. A failed ASSERT returns
// from this helper alone and the calling test runs on, so a later failure in the same test may
// only be the result of a missing image.
void make_disc(const std::string& out, std::vector<std::string> args) {
    args.insert(args.begin(), out);
    ASSERT_EQ(pi_test::run_tool("make_disc.py", args), 0) << out;
}

// Same pattern as make_disc, with the source image first and the container second.
void make_ciso(const std::string& in, const std::string& out, std::vector<std::string> args) {
    args.insert(args.begin(), {in, out});
    ASSERT_EQ(pi_test::run_tool("make_ciso.py", args), 0) << out;
}

// Neither this nor put_be32 checks bounds: at + 4 must not exceed the size of b.
u32 be32_at(const Bytes& b, size_t at) { return pc_be32(b.data() + at); }
// Stores the most significant byte first, as the image's own tables do, so a patched word reads
// back through be32_at unchanged on any host.
void put_be32(Bytes& b, size_t at, u32 v) {
    b[at] = static_cast<unsigned char>(v >> 24);
    b[at + 1] = static_cast<unsigned char>(v >> 16);
    b[at + 2] = static_cast<unsigned char>(v >> 8);
    b[at + 3] = static_cast<unsigned char>(v);
}

// Declared early because the CISO test needs it well before its definition beside the Yaz0 tests.
Bytes pattern(size_t n, unsigned mod, unsigned seed);

// Turns a failed load into the text "<missing>", so one string comparison covers both found and
// absent files. The string is built with the returned size, which keeps zero bytes, and the buffer
// belongs to the caller and goes back through free.
std::string load_text(const char* path) {
    u32 size = 0;
    void* p = pc_disc_load_file(path, &size);
    if (!p) return "<missing>";
    std::string s(static_cast<char*>(p), size);
    free(p);
    return s;
}

// The first six bytes of an image are its id, and these tests give each image its own id to tell
// which one was opened. The seventh byte stays zero and ends the string.
std::string disc_id() {
    char id[7] = {};
    if (!pc_disc_read(0, id, 6)) return "<unreadable>";
    return id;
}

// Each test runs in its own scratch folder with default settings and no
// image open.
class Disc : public ::testing::Test {
protected:
    // The settings are globals that outlive a test, so values left by an earlier one are cleared
    // here, and an image still open is closed, as pc_disc_init would otherwise keep it.
    void SetUp() override {
        g_pc_settings.rom_dir[0] = '\0';
        g_pc_settings.korean = 0;
        g_pc_settings.ko_image[0] = '\0';
        pc_disc_shutdown();
    }
    // Runs before the member dir is destroyed, so the image is closed while its folder still
    // exists.
    void TearDown() override { pc_disc_shutdown(); }
    // snprintf cuts a path that is too long for the settings buffer and still ends it with a zero.
    void set_rom_dir(const std::string& s) { snprintf(g_pc_settings.rom_dir, sizeof g_pc_settings.rom_dir, "%s", s.c_str()); }
    // Constructed before SetUp and destroyed after TearDown, so it covers the whole test.
    pi_test::ScratchDir dir;
};

TEST_F(Disc, LookupByPath) {
    make_disc("game.iso", {"--file", "COPYDATE=text:copy", "--file", "dir/sub/name.bin=text:deep",
                           "--file", "dir/x.bin=text:x", "--file", "top.bin=text:top"});
    ASSERT_EQ(pc_disc_init(), 1);
    EXPECT_EQ(pc_disc_is_open(), 1);
    EXPECT_EQ(pc_disc_is_korean_image(), 0);
    // Folders are not counted: dir and dir/sub have entries in the table, but only the four files
    // are indexed.
    EXPECT_EQ(g_fst_file_count, 4);

    // One leading slash is dropped and a second one is not. Case matters, a path must be given
    // from the root, and a folder or an empty path is not a file.
    struct Case { const char* path; const char* want; } cases[] = {
        {"COPYDATE", "copy"},
        {"/COPYDATE", "copy"},
        {"copydate", "<missing>"},
        {"//COPYDATE", "<missing>"},
        {"dir/sub/name.bin", "deep"},
        {"/dir/sub/name.bin", "deep"},
        {"dir/x.bin", "x"},
        {"sub/name.bin", "<missing>"},
        {"dir/sub", "<missing>"},
        {"dir", "<missing>"},
        {"top.bin", "top"},
        {"", "<missing>"},
    };
    for (const auto& c : cases) EXPECT_EQ(load_text(c.path), c.want) << c.path;

    u32 off = 0, size = 0;
    // The offset found is a position in the image, so it can be passed straight to pc_disc_read.
    EXPECT_EQ(pc_disc_find_file("/top.bin", &off, &size), 1);
    EXPECT_EQ(size, 3u);
    char buf[3];
    ASSERT_EQ(pc_disc_read(off, buf, 3), 1);
    EXPECT_EQ(std::string(buf, 3), "top");

    // Shutting down also empties the lookup: a path that was found a moment ago now fails, and so
    // does a read of one byte.
    pc_disc_shutdown();
    EXPECT_EQ(pc_disc_is_open(), 0);
    EXPECT_EQ(pc_disc_find_file("COPYDATE", &off, &size), 0);
    EXPECT_EQ(pc_disc_read(0, buf, 1), 0);
}

TEST_F(Disc, EveryFileOfALargeTableIsIndexed) {
    make_disc("game.iso", {"--file", "COPYDATE=text:c", "--many", "2100"});
    ASSERT_EQ(pc_disc_init(), 1);
    // The 2100 numbered files and COPYDATE.
    EXPECT_EQ(g_fst_file_count, 2101);
    u32 off, size;
    EXPECT_EQ(pc_disc_find_file("many/f00000.bin", &off, &size), 1);
    EXPECT_EQ(pc_disc_find_file("many/f01023.bin", &off, &size), 1);
    ASSERT_EQ(pc_disc_find_file("many/f02099.bin", &off, &size), 1);
    // Each numbered file begins with its own number, big-endian. Reading it back shows that the
    // entry's offset is right and not just that its name was found.
    u32 number = 0;
    ASSERT_EQ(pc_disc_read(off, &number, 4), 1);
    EXPECT_EQ(pc_be32(&number), 2099u);
}

TEST_F(Disc, FoldersDeeperThan31LevelsAreNotEntered) {
    make_disc("game.iso", {"--deep", "34"});
    ASSERT_EQ(pc_disc_init(), 1);
    std::string d31, d32;
    // Builds "d01/d02/.../d31/" in d31, and the same path with "d32/" added in d32.
    for (int i = 1; i <= 32; i++) {
        char part[16];
        snprintf(part, sizeof part, "d%02d/", i);
        if (i <= 31) d31 += part;
        d32 += part;
    }
    // here.bin of levels 31..34 all land under the 31st folder; the first in
    // table order (level 31's own) wins the lookup.
    u32 size = 0;
    void* p = pc_disc_load_file((d31 + "here.bin").c_str(), &size);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(size, 4u);
    EXPECT_EQ(pc_be32(p), 31u);
    free(p);
    // Levels 31, 32, 33 and 34 each hold a here.bin. The folders below the 31st add nothing to the
    // path, so the index holds the same path four times.
    int same = 0;
    for (s32 i = 0; i < g_fst_file_count; i++) same += (d31 + "here.bin") == g_fst_files[i].path;
    EXPECT_EQ(same, 4);
    // deep.bin is reached under the 31st folder too, and a path that spells out the 32nd finds
    // nothing.
    EXPECT_EQ(load_text((d31 + "deep.bin").c_str()), "deep");
    EXPECT_EQ(load_text((d32 + "here.bin").c_str()), "<missing>");
}

// A rom_dir that names an image wins, then an image inside a rom_dir folder. When neither gives
// one, the search goes on to the current folder, orig and rom, in that order. Extensions match in
// either case, so GAME.ISO and a.VnTm are found. A folder called like an image is neither opened
// nor searched: with rom_dir "dir.iso" the image inside it is passed over and rom/a.iso opens.
TEST_F(Disc, ChoosingTheImage) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> images;  // path, id
        // Creating these also creates their parent folders; "fake.iso/x" is there to make a folder
        // named fake.iso.
        std::vector<std::string> other_files;
        const char* rom_dir;
        const char* want;  // id, or null when no image opens
    } cases[] = {
        {"rom_dir names the file", {{"img/game.bin.iso", "AAAA01"}, {"x.iso", "BBBB01"}}, {}, "img/game.bin.iso", "AAAA01"},
        {"rom_dir folder, upper-case extension", {{"imgs/GAME.ISO", "CCCC01"}, {"x.iso", "BBBB01"}}, {"imgs/readme.txt"}, "imgs", "CCCC01"},
        {"rom_dir folder with .vntm", {{"imgs/a.VnTm", "DDDD01"}}, {}, "imgs", "DDDD01"},
        {"rom_dir folder without image", {{"orig/a.vntm", "EEEE01"}}, {"empty/readme.txt"}, "empty", "EEEE01"},
        {"rom_dir file missing", {{"rom/a.iso", "FFFF01"}}, {}, "gone.iso", "FFFF01"},
        {"rom_dir names a folder called like an image", {{"rom/a.iso", "FFFF02"}, {"dir.iso/b.iso", "FFFF03"}}, {}, "dir.iso", "FFFF02"},
        {"defaults in order", {{"orig/a.iso", "GGGG01"}, {"rom/a.iso", "HHHH01"}}, {"notes.txt"}, "", "GGGG01"},
        {"current folder first", {{"a.iso", "IIII01"}, {"rom/a.iso", "HHHH01"}}, {}, "", "IIII01"},
        {"a folder named like an image is skipped", {{"rom/a.iso", "JJJJ01"}}, {"fake.iso/x"}, "", "JJJJ01"},
        {"nothing anywhere", {}, {"notes.txt"}, "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh folder for each case, so that an image from an earlier case cannot be found by a
        // later one.
        pi_test::ScratchDir sub;
        for (const auto& [path, id] : c.images) {
            fs::path p(path);
            // A bare file name has an empty parent path, for which there is no folder to create.
            if (p.has_parent_path()) fs::create_directories(p.parent_path());
            make_disc(path, {"--id", id, "--file", "COPYDATE=text:c"});
        }
        for (const auto& f : c.other_files) {
            fs::path p(f);
            if (p.has_parent_path()) fs::create_directories(p.parent_path());
            pi_test::write_text(f, "x");
        }
        // Set in every case, also to the empty string, which clears the folder of the case before.
        set_rom_dir(c.rom_dir);
        if (c.want) {
            ASSERT_EQ(pc_disc_init(), 1);
            EXPECT_EQ(disc_id(), c.want);
            EXPECT_EQ(pc_disc_init(), 1);  // already open: no change
            EXPECT_EQ(disc_id(), c.want);
        } else {
            EXPECT_EQ(pc_disc_init(), 0);
            EXPECT_EQ(pc_disc_is_open(), 0);
        }
        // Without this the next case's pc_disc_init would keep the present image and return 1
        // without searching.
        pc_disc_shutdown();
    }
}

// An image that fails to open does not hide a good one further on; when none
// opens, each one found is listed with its reason.
TEST_F(Disc, TheSearchGoesOnPastRefusedImages) {
    // Both bad images lie in the current folder, which is searched before rom, so they are met
    // before the good one.
    make_disc("bad.iso", {"--magic", "12345678"});
    pi_test::write_text("empty.iso", "");
    fs::create_directories("rom");
    make_disc("rom/good.iso", {"--id", "GOOD01"});
    ASSERT_EQ(pc_disc_init(), 1);
    EXPECT_EQ(disc_id(), "GOOD01");
    pc_disc_shutdown();

    fs::remove("rom/good.iso");
    EXPECT_EQ(pc_disc_init(), 0);
    // One line per image: path, reason, newline. The "./" comes from the search of the current
    // folder.
    EXPECT_EQ(std::string(pc_disc_refusals()), "./bad.iso: not a disc image of the game\n./empty.iso: cut short\n");

    fs::remove("bad.iso");
    fs::remove("empty.iso");
    // The list belongs to the latest search, so the two refusals from the call before are gone.
    EXPECT_EQ(pc_disc_init(), 0);
    EXPECT_EQ(std::string(pc_disc_refusals()), "") << "nothing found: nothing refused";
}

// A FIFO named like an image is refused without being opened (opening one
// for reading would wait for a writer for ever).
TEST_F(Disc, OnlyRegularFilesAreOpened) {
    ASSERT_EQ(mkfifo("pipe.iso", 0600), 0);
    fs::create_directories("rom");
    make_disc("rom/good.iso", {"--id", "GOOD02"});
    ASSERT_EQ(pc_disc_init(), 1);
    EXPECT_EQ(disc_id(), "GOOD02");
    pc_disc_shutdown();
    // Naming the FIFO outright in rom_dir gets it no further than finding it in a folder. The good
    // image is removed so that the search fails and the refusal can be read.
    set_rom_dir("pipe.iso");
    fs::remove("rom/good.iso");
    EXPECT_EQ(pc_disc_init(), 0);
    EXPECT_NE(std::string(pc_disc_refusals()).find("pipe.iso: not a regular file"), std::string::npos)
        << pc_disc_refusals();
}

// The Korean image opens when the setting is on and ko_image names a file that is a disc image.
// With the setting off, or the name empty, missing or not a disc, the ordinary search runs and the
// Korean flag stays 0.
TEST_F(Disc, KoreanImage) {
    make_disc("orig.iso", {"--id", "ORIG01"});
    make_disc("ko.dat", {"--id", "KORE01"});
    // The .dat names keep these two out of the ordinary search, which leaves orig.iso as the image
    // it finds.
    make_disc("notdisc.dat", {"--magic", "0"});
    struct Case { int korean; const char* ko_image; const char* want_id; int want_korean; } cases[] = {
        {1, "ko.dat", "KORE01", 1},
        {0, "ko.dat", "ORIG01", 0},
        {1, "", "ORIG01", 0},
        {1, "missing.dat", "ORIG01", 0},
        {1, "notdisc.dat", "ORIG01", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ko_image);
        g_pc_settings.korean = c.korean;
        snprintf(g_pc_settings.ko_image, sizeof g_pc_settings.ko_image, "%s", c.ko_image);
        ASSERT_EQ(pc_disc_init(), 1);
        EXPECT_EQ(disc_id(), c.want_id);
        EXPECT_EQ(pc_disc_is_korean_image(), c.want_korean);

        // The unpatched image is never the Korean one.
        char path[256] = "";
        // This handle is separate from the image pc_disc_init opened: it is read through
        // pc_disc_image_read, and the caller has to close it while the main image stays open.
        PCDiscImage* img = pc_disc_open_original(path, sizeof path);
        ASSERT_NE(img, nullptr);
        EXPECT_EQ(std::string(path), "./orig.iso");
        char id[7] = {};
        EXPECT_EQ(pc_disc_image_read(img, 0, id, 6), 1);
        EXPECT_STREQ(id, "ORIG01");
        pc_disc_image_close(img);
        pc_disc_shutdown();
    }
    // Closing a null handle must do nothing, so a caller need not check first.
    pc_disc_image_close(nullptr);
}

// A plain image has no bytes past its end, so such a read fails as a whole. A CISO image returns
// zeros there instead.
TEST_F(Disc, PlainImageReadPastTheEndFails) {
    make_disc("game.iso", {"--file", "a=text:abc"});
    ASSERT_EQ(pc_disc_init(), 1);
    u32 size = static_cast<u32>(fs::file_size("game.iso"));
    std::vector<char> buf(16);
    EXPECT_EQ(pc_disc_read(size - 4, buf.data(), 4), 1);
    // Starts at a valid offset and runs one byte over the end.
    EXPECT_EQ(pc_disc_read(size - 4, buf.data(), 5), 0);
    // 0xFFFFFFF0 + 16 is 2^32, which wraps to 0 in 32 bits, so an end worked out in a u32 would
    // seem to lie inside the image.
    EXPECT_EQ(pc_disc_read(0xFFFFFFF0u, buf.data(), 16), 0);
}

// A file's bytes that cannot be read (here the open image is cut short
// under it, as when its copy or its drive fails while the game runs): the
// read fails, names that file on standard error once however often it
// fails, and says once that the image looks damaged; what lies before the
// cut still reads. The files lie back to back, so a cut in the second file
// tells whether its first byte is taken for the first file's.
TEST_F(Disc, AReadCutShortNamesItsFileAndTheImageOnce) {
    const std::string first(32, 'a'), second(64, 'b');
    // The image is cut once inside each file, in a new folder each time, because resizing spoils
    // it for the next round.
    for (const char* cut : {"first.bin", "second.bin"}) {
        SCOPED_TRACE(cut);
        pi_test::ScratchDir sub;
        make_disc("game.iso", {"--file", "first.bin=text:" + first, "--file", "second.bin=text:" + second});
        ASSERT_EQ(pc_disc_init(), 1);
        u32 at[2], size[2];
        ASSERT_TRUE(pc_disc_find_file("first.bin", &at[0], &size[0]));
        ASSERT_TRUE(pc_disc_find_file("second.bin", &at[1], &size[1]));
        ASSERT_EQ(at[0] + size[0], at[1]) << "the fixture's files back to back";
        ASSERT_EQ(std::string(g_fst_files[0].path), "first.bin") << "the file table's first entry";
        const s32 n = std::string(cut) == "first.bin" ? 0 : 1;
        // Leaves 16 bytes of the chosen file. Bytes 0 to 31 and 8 to 23 then both cross the cut,
        // while bytes 0 to 15 end exactly on it and still read.
        fs::resize_file("game.iso", at[n] + 16);
        // The image's start read first, so that the files' bytes come from
        // the file and not from what the file table's read left buffered.
        ASSERT_EQ(disc_id(), "GAFJ01");
        char buf[64];
        testing::internal::CaptureStderr();
        EXPECT_EQ(pc_disc_read(at[n], buf, 32), 0);
        EXPECT_EQ(pc_disc_read(at[n] + 8, buf, 16), 0) << "again";
        EXPECT_EQ(pc_disc_read(at[n], buf, 16), 1) << "before the cut";
        // With the cut in the second file, the first one is still whole. In the other round the
        // cut takes all of the second file as well, so there is nothing more to read.
        if (n == 1) {
            EXPECT_EQ(pc_disc_read(at[0], buf, 32), 1);
        }
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string named = std::string("[PC/DVD] Could not read ") + cut + " from the disc image\n";
        EXPECT_EQ(err.substr(0, named.size()), named) << err;
        // Searched from the end of the first message and expected right there, so nothing may
        // stand between the two lines.
        const size_t image = err.find("[PC/DVD] The disc image ", named.size());
        EXPECT_EQ(image, named.size()) << err;
        EXPECT_NE(err.find("game.iso looks damaged or incomplete"), std::string::npos) << err;
        // Two reads failed, yet there are just two lines: one for the file and one for the image.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
        pc_disc_shutdown();
    }
}

// A CISO image must read exactly like the plain image it came from, with
// the blocks left out reading as zeros.
TEST_F(Disc, CisoReadsAcrossStoredAndMissingBlocks) {
    // With blocks of 0x800 bytes, hole 6 covers 0x3000 to 0x37FF. With blocks of 1000, the 0x6000
    // bytes of the image end 576 bytes into the 25th block, so a partly filled last block is
    // covered too.
    struct Layout { u32 block_size; std::vector<int> holes; } layouts[] = {
        {0x800, {6, 8}},
        {1000, {11, 14}},  // block size need not be a power of two
        {0x1000, {}},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.block_size);
        pi_test::ScratchDir sub;
        // Patterned payload, so that a block read from the wrong place shows.
        pi_test::write_file("fill.src", pattern(0x2345, 251, 11));
        make_disc("plain.img", {"--file", "COPYDATE=text:c", "--file", "fill.bin=fill.src", "--file",
                                "tail.bin=text:the end", "--size", "0x6000", "--dol-section",
                                "data0=0x80001000:text:section bytes"});
        Bytes plain = pi_test::read_file("plain.img");
        std::vector<std::string> args = {"--block-size", std::to_string(l.block_size)};
        for (int h : l.holes) args.insert(args.end(), {"--hole", std::to_string(h)});
        make_ciso("plain.img", "game.ciso", args);
        // With the plain image gone, what opens can only be the container.
        fs::remove("plain.img");
        // The expected bytes are the plain image with each hole zeroed. The inner loop also stops
        // at the end of the image, in case a hole runs past it.
        Bytes want = plain;
        for (int h : l.holes) {
            size_t from = static_cast<size_t>(h) * l.block_size;
            for (size_t i = from; i < from + l.block_size && i < want.size(); i++) want[i] = 0;
        }

        ASSERT_EQ(pc_disc_init(), 1);
        EXPECT_EQ(g_disc.compressed, 1);
        EXPECT_EQ(g_disc.block_size, l.block_size);
        EXPECT_EQ(load_text("tail.bin"), "the end");

        // The third range takes five bytes on each side of a block edge. The fourth starts three
        // bytes before block 2, covers it whole and ends three bytes into block 3. The whole image
        // and its last seven bytes follow.
        struct Range { u32 off, len; } ranges[] = {
            {0, 0x40}, {0x420, 8}, {l.block_size - 5, 10}, {l.block_size * 2 - 3, l.block_size + 6},
            {0, static_cast<u32>(want.size())}, {static_cast<u32>(want.size()) - 7, 7},
        };
        for (const auto& r : ranges) {
            ASSERT_LE(r.off + r.len, want.size());
            // Filled with 0xEE so that zeros for a missing block have to be written by the read
            // and cannot be left over from the buffer.
            Bytes got(r.len, 0xEE);
            ASSERT_EQ(pc_disc_read(r.off, got.data(), r.len), 1) << r.off;
            EXPECT_TRUE(std::equal(got.begin(), got.end(), want.begin() + r.off)) << r.off << "+" << r.len;
        }
        // Past the last block of the image, and past the whole block map.
        Bytes got(64, 0xEE);
        ASSERT_EQ(pc_disc_read(static_cast<u32>(want.size()) + l.block_size * 3, got.data(), 64), 1);
        EXPECT_EQ(got, Bytes(64, 0));
        got.assign(64, 0xEE);
        // 0xFFFFFFC0 + 64 is exactly 2^32, the last 64 bytes a u32 offset can reach.
        ASSERT_EQ(pc_disc_read(0xFFFFFFC0u, got.data(), 64), 1);
        EXPECT_EQ(got, Bytes(64, 0));
        pc_disc_shutdown();
    }
}

// The name alone does not make a container; its block size must not be zero either. The eight
// bytes written cover the id and leave the magic word at 0x1C as it was, so the image still opens
// as a plain one.
TEST_F(Disc, CisoHeaderWithZeroBlockSizeIsAPlainImage) {
    make_disc("game.iso", {"--file", "a=text:a"});
    Bytes img = pi_test::read_file("game.iso");
    // "CISO" with block size 0 over the start of a real image.
    img[0] = 'C', img[1] = 'I', img[2] = 'S', img[3] = 'O';
    img[4] = img[5] = img[6] = img[7] = 0;
    // max makes this grow the image with zeros or leave it alone, never shorten it.
    img.resize(std::max<size_t>(img.size(), 0x8000));
    pi_test::write_file("game.iso", img);
    ASSERT_EQ(pc_disc_init(), 1);
    EXPECT_EQ(g_disc.compressed, 0);
    EXPECT_EQ(load_text("a"), "a");
}

TEST_F(Disc, ExecutableImage) {
    make_disc("game.iso", {"--dol-section", "text0=0x80003100:hex:0011223344", "--dol-section",
                           "data2=0x80200000:text:data two"});
    ASSERT_EQ(pc_disc_init(), 1);
    Bytes img = pi_test::read_file("game.iso");
    // The word at 0x420 of the image holds the offset of the executable.
    EXPECT_EQ(g_slr_offset, be32_at(img, 0x420));
    u8* slr = static_cast<u8*>(pc_disc_extract_slr());
    ASSERT_NE(slr, nullptr);
    // The header holds data section offsets from 0x1C and load addresses from 0x64, four bytes
    // each, so those of data2 are at 0x24 and 0x6C.
    u32 data2 = pc_be32(slr + 0x1C + 2 * 4);
    EXPECT_EQ(pc_be32(slr + 0x64 + 2 * 4), 0x80200000u);
    // data2 is the last section and eight bytes long, so the executable ends right behind it.
    EXPECT_EQ(g_slr_size, data2 + 8);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(slr + data2), 8), "data two");
    free(slr);
}

TEST_F(Disc, ExecutableReachingPastTheImageIsNotExtracted) {
    make_disc("game.iso", {"--dol-section", "data0=0x80001000:text:abc"});
    Bytes img = pi_test::read_file("game.iso");
    u32 dol = be32_at(img, 0x420);
    // Section sizes are not checked when the image opens, so pc_disc_init still succeeds and the
    // extraction has to refuse. For a section offset of 0x100 or more, the sum with this size also
    // wraps in 32 bits.
    put_be32(img, dol + 0xAC, 0xFFFFFF00u);  // data0 size
    pi_test::write_file("game.iso", img);
    ASSERT_EQ(pc_disc_init(), 1);
    EXPECT_EQ(pc_disc_extract_slr(), nullptr);
}

// Damaged images are refused at open, each with the reason the user is
// shown: cut at several points, file table and names out of range, folders
// that end outside their parent, files past the end, and CISO containers
// that lack blocks their map names.
TEST_F(Disc, DamagedImagesAreRefusedWithTheReason) {
    make_disc("clean.iso", {"--file", "a.bin=text:aaaa", "--file", "dir/b.bin=text:bbbb", "--file",
                            "c.bin=zero:3000", "--size", "0x6000"});
    const Bytes clean = pi_test::read_file("clean.iso");
    fs::remove("clean.iso");  // or the search would find it after the damaged one
    const u32 fst = be32_at(clean, 0x424);
    // Entries are twelve bytes: name offset, data offset, size. This is the data offset of c.bin
    // plus its 3000 bytes, the point up to which the image has to be whole. Cutting there still
    // opens, since the padding behind it is not needed; ten bytes less is refused.
    const u32 c_bin_end = be32_at(clean, fst + 4 * 12 + 4) + 3000;
    // Entries: 0 root, 1 a.bin, 2 dir, 3 dir/b.bin, 4 c.bin.
    auto entry = [&](int i) { return fst + static_cast<u32>(i) * 12; };
    // For a folder, the third word is the index at which it ends, and for the root that is the
    // number of entries. Folder 2 can therefore end neither at 1, before itself, nor past the
    // table.
    struct Case {
        const char* name;
        std::vector<std::pair<u32, u32>> patch;  // offset, new word
        size_t cut;                              // image cut to this size; 0 keeps it whole
        const char* reason;                      // null: opens
    } cases[] = {
        {"whole", {}, 0, nullptr},
        {"cut inside the header", {}, 0x100, "cut short"},
        {"cut inside the file table", {}, entry(2), "file table outside the image"},
        {"cut inside a file", {}, c_bin_end - 10, "cut short (a file ends past the image's end)"},
        {"cut right after the last file", {}, c_bin_end, nullptr},
        {"entry count far beyond the image", {{entry(0) + 8, 0xFFFFFFFFu}}, 0, "file table outside the image"},
        {"entry count zero", {{entry(0) + 8, 0}}, 0, "file table outside the image"},
        {"table offset beyond the image", {{0x424, 0xFFFFFFF8u}}, 0, "file table outside the image"},
        {"name offset beyond the image", {{entry(1), 0x00FFFFF0u}}, 0, "file names outside the image"},
        {"folder end beyond the table", {{entry(2) + 8, 0x7FFFFFFFu}}, 0, "file table damaged"},
        {"folder end before itself", {{entry(2) + 8, 1}}, 0, "file table damaged"},
        {"file size beyond the image", {{entry(4) + 8, 0xFFFFFFF0u}}, 0, "cut short (a file ends past the image's end)"},
        {"file offset beyond the image", {{entry(4) + 4, 0xFFFFFFF0u}}, 0, "cut short (a file ends past the image's end)"},
        {"wrong magic", {{0x1C, 0x12345678u}}, 0, "not a disc image of the game"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes img = clean;
        // Patches go in before the cut, while their offsets are still inside the image.
        for (const auto& [at, v] : c.patch) put_be32(img, at, v);
        if (c.cut) img.resize(c.cut);
        pi_test::write_file("game.iso", img);
        set_rom_dir("game.iso");
        if (!c.reason) {
            ASSERT_EQ(pc_disc_init(), 1);
            EXPECT_EQ(load_text("a.bin"), "aaaa");
        } else {
            EXPECT_EQ(pc_disc_init(), 0);
            // Comparing the whole list also shows that the image is refused once, though the
            // search goes on to the current folder where the same file lies.
            EXPECT_EQ(std::string(pc_disc_refusals()), std::string("game.iso: ") + c.reason + "\n");
        }
        pc_disc_shutdown();
    }

    // CISO: a container cut short of the blocks its map names is refused; the
    // same container whole opens.
    fs::remove("game.iso");
    make_disc("plain.img", {"--file", "a.bin=text:payload", "--size", "0x4000"});
    make_ciso("plain.img", "game.ciso", {"--block-size", "0x1000", "--keep-zero"});
    set_rom_dir("game.ciso");
    ASSERT_EQ(pc_disc_init(), 1);
    pc_disc_shutdown();
    // 0x4000 bytes make four blocks of 0x1000, all stored because of --keep-zero. This keeps what
    // precedes the blocks, three whole blocks and 0x10 bytes of the fourth.
    fs::resize_file("game.ciso", 0x8000 + 0x1000 * 3 + 0x10);
    EXPECT_EQ(pc_disc_init(), 0);
    EXPECT_EQ(std::string(pc_disc_refusals()), "game.ciso: cut short\n");
}

// Names are read up to 127 bytes; a name running into the image's end is cut
// there rather than read past it.
TEST_F(Disc, NameAtTheVeryEndOfTheImage) {
    make_disc("game.iso", {"--file", "a.bin=text:aaaa"});
    Bytes img = pi_test::read_file("game.iso");
    const u32 fst = be32_at(img, 0x424);
    // The names follow the entries, here two: the root and a.bin.
    const u32 names = fst + 2 * 12;
    img.insert(img.end(), {'z', 'z'});  // unterminated name at the end
    // Name offsets count from the start of the names, so this points a.bin at the two bytes just
    // added. The top byte of the word stays zero, which marks a file.
    put_be32(img, fst + 12, static_cast<u32>(img.size() - 2 - names));
    pi_test::write_file("game.iso", img);
    ASSERT_EQ(pc_disc_init(), 1);
    EXPECT_EQ(load_text("zz"), "aaaa");
}

// Input for one round trip through the encoder; options are passed on to the tool to limit which
// kinds of copies it may write.
struct Yaz0Case {
    const char* name;
    Bytes data;
    std::vector<std::string> options;
};

// Repeatable noise with values from 0 to mod - 1; mod must lie between 1 and 256 to fit a byte.
// The upper bits are used because the low bits of such a generator repeat quickly. With seed 7 and
// mod 4, x becomes 3429651764, shifted right by 16 that is 52332, and the first byte is 0.
Bytes pattern(size_t n, unsigned mod, unsigned seed) {
    Bytes b(n);
    unsigned x = seed;
    for (auto& v : b) {
        x = x * 1103515245u + 12345u;
        v = static_cast<unsigned char>((x >> 16) % mod);
    }
    return b;
}

Bytes repeat(const std::string& s, size_t times) {
    Bytes b;
    for (size_t i = 0; i < times; i++) b.insert(b.end(), s.begin(), s.end());
    return b;
}

TEST(Yaz0, RoundTripsWithTheEncoder) {
    pi_test::ScratchDir dir;
    // Each row aims at one form of copy. Lengths 3 to 17 fit the two-byte form and longer ones
    // take a third byte, hence the limit of 17. The last row repeats the start of 4096 noisy
    // bytes, so its copies reach back 4096, the farthest the format allows.
    const Yaz0Case cases[] = {
        {"empty", {}, {}},
        {"one byte", {0x42}, {}},
        {"run of one byte (overlapping, long copies)", Bytes(1000, 0x41), {}},
        {"run, short copies only", Bytes(300, 0x41), {"--max-length", "17"}},
        {"repeated phrase", repeat("abcabcabd", 200), {}},
        {"phrase, no overlapping copies", repeat("abcabcabd", 200), {"--min-distance", "9"}},
        {"small alphabet", pattern(20000, 4, 7), {}},
        {"full alphabet", pattern(5000, 256, 9), {}},
        {"literals only", pattern(777, 256, 3), {"--literal-only"}},
        {"copies reaching 4 KiB back", [] { Bytes b = pattern(4096, 256, 5); Bytes c = b; c.insert(c.end(), b.begin(), b.begin() + 600); return c; }(), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pi_test::write_file("in.bin", c.data);
        std::vector<std::string> args = {"in.bin", "out.yaz0"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(pi_test::run_tool("yaz0.py", args), 0);
        Bytes stream = pi_test::read_file("out.yaz0");
        // A value no case expects, so the decoder has to set the size, also to 0 for the empty
        // input, where the pointer must still not be null.
        u32 size = 0xDEAD;
        u8* out = pc_yaz0_decode(stream.data(), static_cast<u32>(stream.size()), &size);
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(size, c.data.size());
        EXPECT_TRUE(std::equal(c.data.begin(), c.data.end(), out));
        free(out);
    }
}

TEST(Yaz0, MalformedStreams) {
    // Puts the 16-byte header in front of a body: magic, decoded size with the high byte first,
    // and eight zero bytes.
    auto stream = [](u32 size, Bytes body) {
        Bytes b = {'Y', 'a', 'z', '0', static_cast<u8>(size >> 24), static_cast<u8>(size >> 16),
                   static_cast<u8>(size >> 8), static_cast<u8>(size), 0, 0, 0, 0, 0, 0, 0, 0};
        b.insert(b.end(), body.begin(), body.end());
        return b;
    };
    // A reference to bytes not yet written is refused, but input that ends early gives the full
    // size with zeros for the rest. In the overlapping case, 0x30 0x01 means length 3 + 2 and
    // distance 1 + 1, so "xy" grows to "xyxyxyx". In the long one, the third byte 0x07 gives 7 +
    // 18 = 25 bytes after the first, 26 in all. A copy longer than the output stops at its end.
    struct Case {
        const char* name;
        Bytes in;
        bool ok;
        Bytes want;  // the whole output when ok
    } cases[] = {
        {"too short for a header", {'Y', 'a', 'z', '0', 0, 0, 0, 1}, false, {}},
        {"wrong magic", [&] { Bytes b = stream(1, {0x80, 1}); b[3] = '1'; return b; }(), false, {}},
        {"reference before the output", stream(4, {0x00, 0x10, 0x00}), false, {}},
        {"reference one byte too far", stream(4, {0x80, 'a', 0x10, 0x01}), false, {}},
        {"data ends early", stream(6, {0xC0, 'a', 'b'}), true, {'a', 'b', 0, 0, 0, 0}},
        {"only the header", stream(3, {}), true, {0, 0, 0}},
        {"reference missing its second byte", stream(5, {0x80, 'a', 0x10}), true, {'a', 0, 0, 0, 0}},
        {"long reference missing its third byte", stream(30, {0x80, 'a', 0x00, 0x00}), true, Bytes{'a'} + Bytes(29, 0)},
        {"copy longer than the output", stream(5, {0x80, 'q', 0x00, 0x00, 0xFF}), true, Bytes(5, 'q')},
        {"long copy length", stream(1 + 18 + 7, {0x80, 'r', 0x00, 0x00, 0x07}), true, Bytes(26, 'r')},
        {"overlapping copy", stream(7, {0xC0, 'x', 'y', 0x30, 0x01}), true, {'x', 'y', 'x', 'y', 'x', 'y', 'x'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        u32 size = 0;
        u8* out = pc_yaz0_decode(c.in.data(), static_cast<u32>(c.in.size()), &size);
        if (!c.ok) {
            EXPECT_EQ(out, nullptr);
            // A refused stream gives no buffer, so there is nothing to compare or free.
            continue;
        }
        ASSERT_NE(out, nullptr);
        ASSERT_EQ(size, c.want.size());
        EXPECT_EQ(Bytes(out, out + size), c.want);
        free(out);
    }
}

TEST_F(Disc, CompressedFilesAreDecodedOnLoad) {
    make_disc("game.iso", {"--file", "msg.szs=yaz0:text:hello hello hello hello", "--file",
                           "short=text:Yaz0 too short", "--file", "bad.szs=hex:59617a30000000040000000000000000001000"});
    ASSERT_EQ(pc_disc_init(), 1);
    EXPECT_EQ(load_text("msg.szs"), "hello hello hello hello");
    u32 off, stored;
    ASSERT_EQ(pc_disc_find_file("msg.szs", &off, &stored), 1);
    // The lookup reports the stored size, the load the decoded one. The text has 23 characters and
    // the header 16 bytes, so staying below 39 shows that the file really is compressed in the
    // image.
    EXPECT_LT(stored, 23u + 16u);
    EXPECT_EQ(load_text("short"), "Yaz0 too short");  // under 16 bytes: raw
    // A stream the decoder refuses makes the load fail; its raw bytes are not handed out in its
    // place.
    EXPECT_EQ(load_text("bad.szs"), "<missing>");
    void* p = pc_disc_load_file("msg.szs", nullptr);  // size pointer is optional
    EXPECT_NE(p, nullptr);
    free(p);
}

}  // namespace
