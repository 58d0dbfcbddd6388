// The texture packs end to end with the recording back end: a pack folder
// made by tools/make_texture_pack.py (names from xxhsum, images from Pillow,
// zips from Python's zipfile), looked up through GXLoadTexObj and the
// lookup itself; the loader thread, hand-off and eviction; the installer
// with a stub picker.
#include "gx_recording_backend.h"
#include "pc_gfx.h"
#include "pc_gx_texture.h"
#include "pc_main.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "pc_texture_pack.h"
#include "texture_pack_internal.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

// Holds its own copy of the folder name. An empty name means no folder was made, and then no
// command runs.
struct PackCleanup {
    std::string dir;
    ~PackCleanup() {
        // The folder name came from mkdtemp; nothing else reaches this command.
        if (!dir.empty()) std::system(("rm -rf " + dir).c_str());
    }
};

// The generated pack, made once for the program and removed at its end.
const std::string& pack_dir() {
    // Empty until the folder exists, which makes it the mark for "not made yet". Later calls skip
    // the block and return the same path, so tests share one pack and must put back whatever they
    // change in it.
    static std::string dir;
    if (dir.empty()) {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/pi_texpack_index_XXXXXX";
        if (mkdtemp(tmpl)) dir = tmpl;
        // Built after the name is known, because it copies the string. As a function-local static
        // it is destroyed at normal program exit, when the tests are over.
        static PackCleanup cleanup{dir};
        // ADD_FAILURE rather than an ASSERT, because fatal assertions need a function that returns
        // void.
        if (pi_test::run_tool("make_texture_pack.py", {"pack", dir}) != 0) ADD_FAILURE() << "fixture failed";
    }
    return dir;
}

// One texture as the game would hold it. palette is the number of palette entries, 0 for a format
// without one; pal holds two bytes per entry, so the 16 entries of ci4 take 32 bytes.
struct GxTexture {
    s32 format, width, height, palette;
    Bytes data, pal;
};

// Pairs the raw bytes in the pack's gx folder with the format and size they have to be read with.
// The sizes are the game's own, not those of the replacement: i4 is 4 x 4 here and its replacement
// is 8 x 8.
GxTexture texture(const char* id) {
    static const struct {
        const char* id;
        s32 format, w, h, pal;
    } k[] = {{"i4", 0, 4, 4, 0},     {"rgba8", 6, 8, 8, 0}, {"ci4", 8, 8, 8, 16}, {"ci8any", 9, 8, 4, 256},
             {"dup", 1, 8, 4, 0},    {"korean", 1, 8, 4, 0}, {"cmpr", 14, 16, 8, 0}, {"deep", 1, 8, 4, 0}};
    for (const auto& t : k)
        if (std::string(t.id) == id)
            return {t.format, t.w, t.h, t.pal, pi_test::read_file(pack_dir() + "/gx/" + id + ".bin"),
                    pi_test::read_file(pack_dir() + "/gx/" + id + ".pal")};
    // An unknown id fails the test but still returns, with zero sizes and no data.
    ADD_FAILURE() << id;
    return {};
}

// Runs each test inside the generated pack folder, since the paths to the packs are relative
// ("texture_pack/..."). Global settings are saved in SetUp and put back in TearDown, so a test may
// change them freely before it calls start().
class TexturePack : public gx_test::GxRecording {
protected:
    static void SetUpTestSuite() { pack_dir(); }

    void SetUp() override {
        GxRecording::SetUp();
        char cwd[4096];
        old_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "";
        ASSERT_EQ(chdir(pack_dir().c_str()), 0);
        saved_ = g_pc_settings;
        g_pc_settings.hd_textures = 1;
        g_pc_settings.hd_quality = 0;
        g_pc_settings.preload_textures = 0;
        saved_deterministic_ = g_pc_deterministic;
        // With this set, a lookup loads its replacement before it returns, so tests can check the
        // handle straight away. The loader thread tests set it back to 0.
        g_pc_deterministic = 1;
        g_pc_ko_mode = 0;
    }
    void TearDown() override {
        ::testing::internal::CaptureStdout();
        // Comes before the settings and the working folder are restored, so the shutdown still
        // sees the state the test ran with. Its summary line is captured to keep it out of the
        // test output.
        pc_texture_pack_shutdown();
        ::testing::internal::GetCapturedStdout();
        g_pc_settings = saved_;
        g_pc_deterministic = saved_deterministic_;
        g_pc_ko_mode = 0;
        if (chdir(old_cwd_.c_str()) != 0) ADD_FAILURE();
        GxRecording::TearDown();
    }

    // Takes the back end's capabilities and builds the index; returns what
    // the build printed.
    std::string start(s32 s3tc = 0, s32 bc7 = 0) {
        // The capabilities go into the table before init and the index build. A test may call
        // start() again with other values or settings, and gets a fresh index.
        table_.has_s3tc = (u32)s3tc;
        table_.has_bc7 = (u32)bc7;
        pc_texture_pack_init();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        pc_texture_pack_reload();
        warnings_ = ::testing::internal::GetCapturedStderr();
        return ::testing::internal::GetCapturedStdout();
    }
    std::string warnings_;  // what the last index build reported as skipped

    // Calls the pack lookup the way the texture cache would and returns the texture handle, or 0
    // when there is none to use yet. The out pointers are optional. pal replaces the texture's own
    // palette bytes while the entry count stays the same.
    static s32 lookup(const GxTexture& t, s32* w = nullptr, s32* h = nullptr, s32* index = nullptr,
                      u64* pending = nullptr, const Bytes* pal = nullptr) {
        s32 lw = 0, lh = 0, li = -1;
        u64 lp = 0;
        const Bytes& p = pal ? *pal : t.pal;
        // The length follows from the format: ci4 is 8 x 8 at 4 bits, so 8 * 8 * 4 / 8 = 32 bytes.
        const u32 bytes = (u32)(t.width * t.height * pc_gx_tex_bits_per_texel(t.format) / 8);
        const s32 tex = pc_texture_pack_lookup(t.data.data(), bytes, t.width, t.height, t.format,
                                               t.palette ? p.data() : nullptr, t.palette, 1, &lw, &lh, &li, &lp);
        if (w) *w = lw;
        if (h) *h = lh;
        if (index) *index = li;
        if (pending) *pending = lp;
        return tex;
    }

    // Returns a copy, so counters read from it stay as they were at the call. Call it again after
    // anything that loads, evicts or rebuilds.
    static PCTexturePackInfo info() {
        PCTexturePackInfo i;
        pc_texture_pack_info(&i);
        return i;
    }

    // The result points into the info passed in, so that info must be a named variable that
    // outlives it. Null when no source has the name.
    static const PCTexturePackSourceInfo* source(const PCTexturePackInfo& i, const char* name) {
        for (s32 n = 0; n < i.source_count; n++)
            if (std::string(i.sources[n].name) == name) return &i.sources[n];
        return nullptr;
    }

    std::string old_cwd_;
    PCSettings saved_{};
    s32 saved_deterministic_ = 0;
};

TEST_F(TexturePack, IndexLineAndSources) {
    const std::string line = start();
    // rfind with position 0 only tests whether the line starts with this text. What follows the
    // last comma is left unchecked.
    EXPECT_EQ(line.rfind("[TexturePack] 8 textures in 3 source(s), 0 left out for Korean (BC7:no S3TC:no, ", 0), 0u)
        << line;
    const PCTexturePackInfo i = info();
    EXPECT_EQ(i.entries, 8);
    ASSERT_EQ(i.source_count, 3);
    EXPECT_EQ(std::string(i.sources[0].name), "texture_pack/") << "loose files come first";
    EXPECT_EQ(i.sources[0].kind, 0);
    EXPECT_EQ(i.sources[0].texture_count, 3) << "the file nine levels down is not read";
    // Zips are looked up by name because their order is not fixed; only the loose files have a
    // known place.
    const PCTexturePackSourceInfo* a = source(i, "a_pack.zip");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->kind, 1);
    EXPECT_EQ(a->texture_count, 3);
    EXPECT_EQ(std::string(a->title), "My HD Pack");
    EXPECT_EQ(std::string(a->second_line), "by someone");
    struct stat st;
    ASSERT_EQ(stat("texture_pack/a_pack.zip", &st), 0);
    EXPECT_EQ(a->size, (s64)st.st_size);
    EXPECT_EQ(source(i, "c_empty.zip"), nullptr) << "a zip without textures is no source";
    for (const char* zip : {"d_huge.zip", "e_sizes.zip", "f_short.zip", "g_empty.zip", "h_header.zip"})
        EXPECT_EQ(source(i, zip), nullptr) << zip << ": a texture that cannot load is not counted";
    // Each zip says what it skipped, or why it is not used (the folder is read
    // in no set order).
    const char* const skipped[] = {
        "[TexturePack] texture_pack/d_huge.zip: 1 texture(s) skipped, such as tex1_8x4_0123456789abcdef_1.png: "
        "it is larger than 64 MB\n",
        "[TexturePack] texture_pack/e_sizes.zip: 1 texture(s) skipped, such as tex1_8x4_1111111111111111_1.png: "
        "its two sizes differ\n",
        "[TexturePack] texture_pack/f_short.zip: 1 texture(s) skipped, such as tex1_8x4_2222222222222222_1.png: "
        "it runs past the end of the zip\n",
        "[TexturePack] texture_pack/g_empty.zip: 1 texture(s) skipped, such as tex1_8x4_3333333333333333_1.png: "
        "it is empty\n",
        "[TexturePack] texture_pack/h_header.zip: 1 texture(s) skipped, such as tex1_8x4_4444444444444444_1.png: "
        "it runs past the end of the zip\n",
        "[TexturePack] texture_pack/c_empty.zip is not used: it holds no texture names (tex1_*.dds/.png)\n",
    };
    // Adding up the lengths proves that nothing else was printed without relying on the order:
    // every expected line is found, and together they are exactly as long as the whole output.
    size_t length = 0;
    for (const char* line : skipped) {
        EXPECT_NE(warnings_.find(line), std::string::npos) << line << warnings_;
        length += std::string(line).size();
    }
    EXPECT_EQ(warnings_.size(), length) << "nothing else: " << warnings_;
    // 1 GiB, the budget at full quality without BC7. With BC7 it is 1.5 GiB, which
    // QualityAndCompressedUploads checks.
    EXPECT_EQ(i.budget, 1073741824);
}

// A GX texture load finds its replacement, palettes included; the loose
// twin of a zip entry wins; a 130 x 66 BC1 DDS is decoded without S3TC.
TEST_F(TexturePack, GxLoadsHitTheirEntries) {
    start();
    // w and h are the size of the replacement. first_texel is its first four bytes in hex, so
    // "0a141eff" is red 10, green 20, blue 30, alpha 255; null skips that check.
    struct Case {
        const char* id;
        s32 w, h;
        const char* first_texel;  // of the uploaded level 0
    } cases[] = {
        {"i4", 8, 8, "0a141eff"},     {"rgba8", 16, 16, "0a141eff"}, {"ci4", 16, 16, "28323cff"},
        {"ci8any", 16, 8, "050607ff"}, {"dup", 16, 8, "ff0000ff"},  {"cmpr", 130, 66, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        GxTexture t = texture(c.id);
        GXTlutObj tlut;
        GXTexObj obj;
        if (t.palette) {
            GXInitTlutObj(&tlut, t.pal.data(), GX_TL_RGB5A3, (u16)t.palette);
            // The palette has to be in GX_TLUT0 before GXLoadTexObj, because the texture object
            // only names the slot and the lookup needs the palette's bytes.
            GXLoadTlut(&tlut, GX_TLUT0);
            GXInitTexObjCI(&obj, t.data.data(), (u16)t.width, (u16)t.height, (GXCITexFmt)t.format, GX_CLAMP,
                           GX_CLAMP, 0, GX_TLUT0);
        } else {
            GXInitTexObj(&obj, t.data.data(), (u16)t.width, (u16)t.height, (GXTexFmt)t.format, GX_CLAMP, GX_CLAMP, 0);
        }
        // Counted before the load, so that an extra upload of the game's own texture would show as
        // a second image.
        const size_t images = rec_.images.size();
        GXLoadTexObj(&obj, GX_TEXMAP0);
        const s32 handle = pc_gx_texture_map_handle(0);
        const PCGfxTexture* tex = pc_gfx_tex_obj(handle);
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ((s32)tex->width, c.w);
        EXPECT_EQ((s32)tex->height, c.h);
        EXPECT_EQ(tex->format, (u32)PC_GFX_TEXFMT_RGBA8);
        EXPECT_EQ(tex->min_filter, PC_GFX_FILTER_LINEAR_MIPMAP_LINEAR);
        ASSERT_EQ(rec_.images.size(), images + 1) << "one upload: the replacement";
        if (c.first_texel) {
            EXPECT_EQ(pi_test::hex(rec_.images.back().data.data(), 4), c.first_texel);
        }
        s32 n = 0;
        const PCGXTexCacheEntry* e = pc_gx_texture_cache_entries(&n);
        ASSERT_GT(n, 0);
        // The newest cache entry is the last one, and it must be marked as coming from the pack.
        EXPECT_EQ(e[n - 1].from_pack, 1);
    }
    const PCTexturePackInfo i = info();
    EXPECT_EQ(i.replaced, 6);
    EXPECT_EQ(i.loaded, 6);
    // RGBA8 with its mipmaps counts four thirds.
    const s64 want = (8 * 8 * 4 + 16 * 16 * 4 * 2 + 16 * 8 * 4 * 2 + 130 * 66 * 4);
    // Each third is rounded down per texture before it is doubled: 512 / 3 = 170, twice is 340,
    // while 1024 / 3 would give 341. The sum is 37,648 + 12,547 = 50,195 bytes. The decoded DDS
    // counts at 130 x 66, not rounded up to whole blocks.
    EXPECT_EQ(i.gpu_bytes, want + (8 * 8 * 4) / 3 + (16 * 16 * 4) / 3 * 2 + (16 * 8 * 4) / 3 * 2 + (130 * 66 * 4) / 3);

    ::testing::internal::CaptureStdout();
    // Called here to read the summary line. TearDown calls it once more, so a second shutdown has
    // to be harmless. 50,195 bytes print as 0 MB.
    pc_texture_pack_shutdown();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "[TexturePack] 6 game textures replaced, 6 on the GPU (0 MB)\n");
}

// The palette hash covers only the entries the indices use; without the
// exact palette a "$" entry matches any.
TEST_F(TexturePack, PaletteRangeAndAnyPalette) {
    start();
    GxTexture ci4 = texture("ci4");
    Bytes pal = ci4.pal;
    // At two bytes per entry, entries 3 to 5 are bytes 6 to 11. Bytes 0, 5, 12 and 31 belong to
    // entries 0, 2, 6 and 15, which the texture's indices never use.
    for (size_t b : {0u, 5u, 12u, 31u}) pal[b] ^= 0xFF;  // outside entries 3 to 5
    EXPECT_NE(lookup(ci4, nullptr, nullptr, nullptr, nullptr, &pal), 0);
    // Byte 8 is the first byte of entry 4, inside the hashed range, so the same lookup now has to
    // miss.
    pal[8] ^= 0xFF;  // entry 4
    EXPECT_EQ(lookup(ci4, nullptr, nullptr, nullptr, nullptr, &pal), 0);

    GxTexture any = texture("ci8any");
    // A palette of the right length that the pack was not made for, so only the "$" entry can
    // match.
    Bytes other(any.pal.size(), 0x5A);
    s32 w = 0, h = 0;
    EXPECT_NE(lookup(any, &w, &h, nullptr, nullptr, &other), 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 8);
    // The same bytes without a palette are another texture.
    any.palette = 0;
    EXPECT_EQ(lookup(any), 0);
}

TEST_F(TexturePack, KoreanModeLeavesLocalisationOut) {
    EXPECT_NE(start().find("8 textures in 3 source(s), 0 left out"), std::string::npos);
    EXPECT_NE(lookup(texture("korean")), 0);
    // The mode takes effect when the index is built, hence the second start(). One of the 8
    // textures drops out and 7 remain, while the number of sources stays 3.
    g_pc_ko_mode = 1;
    const std::string line = start();
    EXPECT_NE(line.find("7 textures in 3 source(s), 1 left out for Korean"), std::string::npos) << line;
    EXPECT_EQ(lookup(texture("korean")), 0);
    EXPECT_EQ(info().korean_left_out, 1);
}

TEST_F(TexturePack, QualityAndCompressedUploads) {
    // Quality 1 halves each side: the 130 x 66 replacement arrives as 65 x 33.
    g_pc_settings.hd_quality = 1;
    start();
    s32 w = 0, h = 0;
    ASSERT_NE(lookup(texture("cmpr"), &w, &h), 0);
    EXPECT_EQ(w, 65);
    EXPECT_EQ(h, 33);
    EXPECT_EQ(rec_.images.back().width, 65);

    g_pc_settings.hd_quality = 0;
    start(/*s3tc=*/1, /*bc7=*/1);
    EXPECT_EQ(info().budget, 1610612736) << "BC7 at full size";
    const s32 tex = lookup(texture("cmpr"), &w, &h);
    ASSERT_NE(tex, 0);
    EXPECT_EQ(w, 130);
    EXPECT_EQ(pc_gfx_tex_obj(tex)->format, (u32)PC_GFX_TEXFMT_BC1);
    EXPECT_EQ(pc_gfx_tex_obj(tex)->min_filter, PC_GFX_FILTER_LINEAR) << "no mipmaps for blocks";
    // Blocks cover 4 x 4 texels and partial ones count whole: 130 / 4 rounds up to 33, 66 / 4 to
    // 17. At 8 bytes per BC1 block that makes 4,488 bytes.
    EXPECT_EQ(rec_.images.back().data.size(), 33u * 17 * 8);
    // The blocks must reach the back end unchanged. The path is relative to the pack folder, where
    // SetUp has moved to.
    EXPECT_EQ(rec_.images.back().data, pi_test::read_file("bc1_130x66.bin"));
    // No third is added for mipmaps, and the half-size texture from the first start() no longer
    // counts.
    EXPECT_EQ(info().gpu_bytes, 33 * 17 * 8) << "compressed sizes count as they are";
}

TEST_F(TexturePack, DisabledStillIndexes) {
    g_pc_settings.hd_textures = 0;
    start();
    EXPECT_EQ(pc_texture_pack_active(), 0);
    EXPECT_EQ(info().source_count, 3);
    EXPECT_EQ(lookup(texture("i4")), 0);
    // Switching on needs no new index, because start() built it even while the setting was off.
    // The call also stores the choice in the settings.
    pc_texture_pack_set_enabled(1);
    EXPECT_EQ(g_pc_settings.hd_textures, 1);
    EXPECT_EQ(pc_texture_pack_active(), 1);
    EXPECT_NE(lookup(texture("i4")), 0);
}

// Loose files are taken as regular files only: a link to a file elsewhere
// and a FIFO with a texture name are passed over without blocking.
TEST_F(TexturePack, LooseScanTakesRegularFilesOnly) {
    // The names are well formed, so only the file type can keep these out of the index.
    const std::string link = "texture_pack/tex1_8x4_0000000000000001_1.png";
    const std::string fifo = "texture_pack/tex1_8x4_0000000000000002_1.png";
    const std::string dir_link = "texture_pack/linked";
    ASSERT_EQ(symlink("/etc/hostname", link.c_str()), 0);
    // Opening a FIFO for reading waits for a writer, and none ever comes, so a scan that opened it
    // would hang the test here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // A link target is resolved from the folder holding the link, so this points at
    // texture_pack/one.
    ASSERT_EQ(symlink("one", dir_link.c_str()), 0);
    const std::string line = start();
    // Removed before the check, because the pack folder is shared and the other tests count its
    // files.
    unlink(link.c_str());
    unlink(fifo.c_str());
    unlink(dir_link.c_str());
    EXPECT_NE(line.find("[TexturePack] 8 textures"), std::string::npos) << line;
}

TEST_F(TexturePack, PreloadLoadsEverythingAtTheStart) {
    g_pc_settings.preload_textures = 1;
    const std::string out = start();
    EXPECT_NE(out.find("[TexturePack] Preloaded 8 textures (0 MB) in "), std::string::npos) << out;
    const PCTexturePackInfo i = info();
    EXPECT_EQ(i.loaded, 8);
    // Once everything is loaded the budget reads 0. A preload that stops early keeps its number
    // instead, as PreloadStopsAtTheBudgetAndSaysWhatWasLeft shows.
    EXPECT_EQ(i.budget, 0);
}

// Packs that other tools make: zip64 archives by Info-ZIP's zip and
// Python's zipfile, 24-bit and X8R8G8B8 DDS files; each zip or texture that
// cannot be used is named once on standard error with its reason.
class TexturePackOutside : public TexturePack {
protected:
    // Made inside the main pack folder, so PackCleanup removes it along with the rest.
    static const std::string& dir() {
        static std::string d;
        if (d.empty()) {
            d = pack_dir() + "/outside";
            if (pi_test::run_tool("make_texture_pack.py", {"outside", d}) != 0) ADD_FAILURE() << "fixture failed";
        }
        return d;
    }
    void SetUp() override {
        TexturePack::SetUp();
        // The base SetUp has already saved the original folder, so its TearDown still returns
        // there after this second move.
        ASSERT_EQ(chdir(dir().c_str()), 0);
    }
};

// Moves on by one character after each match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
    return n;
}

TEST_F(TexturePackOutside, TheirPacksLoadAndWhatCannotIsNamedOnce) {
    // Preloading decodes every texture inside start(), so the complaint about the bad one lands in
    // warnings_ too.
    g_pc_settings.preload_textures = 1;
    const std::string out = start();
    // 6 + 6 + 1 good textures and the one no loader takes, in four zips.
    EXPECT_NE(out.find("[TexturePack] 14 textures in 4 source(s)"), std::string::npos) << out;
    // The bad texture is in the index, since its name and zip entry are fine, but fails when it is
    // decoded: 14 indexed, 13 loaded.
    EXPECT_EQ(info().loaded, 13) << warnings_;
    EXPECT_EQ(count_of(warnings_, "texture_pack/not_a_zip.zip is not used: "), 1u) << warnings_;
    EXPECT_EQ(count_of(warnings_, "texture_pack/zipfile_bad_texture.zip: tex1_8x4_00000000000000ff_1.dds is not "
                                  "used: its uncompressed texels are neither 24 nor 32 bits"),
              1u)
        << warnings_;
    // The two lines above are the only ones of their kind, so no other zip or texture was turned
    // down.
    EXPECT_EQ(count_of(warnings_, "is not used"), 2u) << warnings_;
}

TEST_F(TexturePack, PreloadStopsAtTheBudgetAndSaysWhatWasLeft) {
    g_pc_settings.preload_textures = 1;
    // Set before start(), because the index build chooses the budget and the preload runs within
    // that build. pc_tp_set_budget, used further down, changes the budget of an index that already
    // exists.
    pc_tp_set_next_budget(1);  // one byte: the first texture fills it
    start();
    const PCTexturePackInfo i = info();
    EXPECT_EQ(i.loaded, 1);
    EXPECT_EQ(i.budget, 1) << "the budget still holds for what loads later";
    EXPECT_NE(warnings_.find("[TexturePack] Preloading stopped at the texture budget (0 MB): 7 textures load when first "
                             "used\n"),
              std::string::npos)
        << warnings_;
}

// --- Loader thread, hand-off and eviction ------------------------------------

class TexturePackLoader : public TexturePack {
protected:
    void SetUp() override {
        TexturePack::SetUp();
        // Has to follow the base SetUp, which sets it to 1. From here on a first lookup returns 0
        // and the texture arrives through pc_texture_pack_frame.
        g_pc_deterministic = 0;
    }
    // Runs frames until nothing is pending, touching one entry every frame.
    static void deliver(s32 keep = -1) {
        // Gives up after 5,000 rounds of about a millisecond, so a stuck loader fails the check
        // below instead of hanging. The number of frames depends on timing, which is why an entry
        // that must not age is touched in each one.
        for (s32 i = 0; i < 5000 && info().pending > 0; i++) {
            if (keep >= 0) pc_texture_pack_touch(keep);
            pc_texture_pack_frame();
            SDL_Delay(1);
        }
        ASSERT_EQ(info().pending, 0);
    }
    // Lets entries age by a known number of frames without waiting for anything.
    static void frames(s32 n) {
        for (s32 i = 0; i < n; i++) pc_texture_pack_frame();
    }
};

TEST_F(TexturePackLoader, GameTextureFirstThenTheReplacement) {
    start();
    GxTexture t = texture("dup");
    GXTexObj obj;
    GXInitTexObj(&obj, t.data.data(), (u16)t.width, (u16)t.height, (GXTexFmt)t.format, GX_CLAMP, GX_CLAMP, 0);
    GXLoadTexObj(&obj, GX_TEXMAP0);
    s32 n = 0;
    const PCGXTexCacheEntry* e = pc_gx_texture_cache_entries(&n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(e[0].from_pack, 0) << "the game's own texture shows while loading";
    ASSERT_NE(e[0].pending_key, 0u);
    // The key is the entry index plus one, so that 0 can mean nothing is pending.
    const s32 index = (s32)e[0].pending_key - 1;
    EXPECT_EQ(pc_tp_entry(index)->state, PC_TP_STATE_LOADING);
    u64 pending = 0;
    // A second lookup during the load gets the same key and still no texture.
    EXPECT_EQ(lookup(t, nullptr, nullptr, nullptr, &pending), 0);
    EXPECT_EQ(pending, (u64)index + 1);

    deliver();
    EXPECT_EQ(pc_tp_entry(index)->state, PC_TP_STATE_LOADED);
    pc_gx_texture_cache_entries(&n);
    EXPECT_EQ(n, 0) << "the waiting texture was dropped";
    // With the cache entry gone, the same GX load looks the texture up again and now finds the
    // replacement, 16 wide where the game's is 8.
    GXLoadTexObj(&obj, GX_TEXMAP0);
    e = pc_gx_texture_cache_entries(&n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(e[0].from_pack, 1);
    EXPECT_EQ(pc_gfx_tex_obj(e[0].handle)->width, 16u);
}

TEST_F(TexturePackLoader, EvictsTheLeastRecentlyUsedButNotTheLastFrames) {
    start();
    // i4: 256 + 85 bytes; dup: 512 + 170; rgba8: 1024 + 341.
    pc_tp_set_budget(2000);
    s32 i4 = -1, dup = -1, rgba = -1;
    lookup(texture("i4"), nullptr, nullptr, nullptr, nullptr);
    deliver();
    // Five frames take the entry out of the three-frame window that protects recent textures, so
    // age alone decides later.
    frames(5);
    lookup(texture("dup"));
    deliver();
    frames(5);
    ASSERT_NE(lookup(texture("i4"), nullptr, nullptr, &i4), 0);
    ASSERT_NE(lookup(texture("dup"), nullptr, nullptr, &dup), 0);
    // Kept now, because eviction clears the handle in the entry and the test needs it to see that
    // the texture itself is gone.
    const s32 dup_tex = (s32)pc_tp_entry(dup)->texture;
    frames(5);
    pc_texture_pack_touch(i4);  // i4 is now used more recently than dup
    frames(5);
    lookup(texture("rgba8"));
    deliver(i4);  // i4 stays in use while rgba8 arrives
    ASSERT_NE(lookup(texture("rgba8"), nullptr, nullptr, &rgba), 0);

    // 2,388 bytes over 2,000: dup goes (1,706 left, still above 1,700), and
    // i4, used within the last three frames, stops the eviction.
    EXPECT_EQ(pc_tp_entry(dup)->state, PC_TP_STATE_IDLE);
    EXPECT_EQ(pc_tp_entry(dup)->texture, 0u);
    EXPECT_EQ(pc_gfx_tex_obj(dup_tex), nullptr) << "its texture was deleted";
    EXPECT_EQ(pc_tp_entry(i4)->state, PC_TP_STATE_LOADED);
    EXPECT_EQ(pc_tp_entry(rgba)->state, PC_TP_STATE_LOADED);
    EXPECT_EQ(info().loaded, 2);
    EXPECT_EQ(info().gpu_bytes, 1706);

    // Under the budget nothing more goes, however old.
    frames(5);
    EXPECT_EQ(pc_tp_entry(i4)->state, PC_TP_STATE_LOADED);
    // An evicted entry loads again at its next lookup.
    u64 pending = 0;
    // The entry keeps its index through eviction, so the key is again dup + 1.
    EXPECT_EQ(lookup(texture("dup"), nullptr, nullptr, nullptr, &pending), 0);
    EXPECT_EQ(pending, (u64)dup + 1);
}

TEST_F(TexturePack, DeterministicRunsLoadAtOnceAndNeverEvict) {
    start();
    // Less than the smallest of the three needs, as i4 alone takes 341 bytes. Ten frames then go
    // by, enough for eviction to act if it ran.
    pc_tp_set_budget(100);
    for (const char* id : {"i4", "dup", "rgba8"}) EXPECT_NE(lookup(texture(id)), 0) << id;
    for (s32 i = 0; i < 10; i++) pc_texture_pack_frame();
    EXPECT_EQ(info().loaded, 3);
    EXPECT_EQ(info().pending, 0);
}

// --- Installer -------------------------------------------------------------

std::string g_pick_path;
std::string g_pick_name;
// A stream to hand out instead of opening g_pick_path. The stub clears it as it gives it away, so
// it is picked once only.
FILE* g_pick_file = nullptr;

// Stands in for the file picker: fills in the display name and returns an open stream, or null
// when no file and no path are set, which is how a user picking nothing looks to the installer.
FILE* stub_pick(s32 kind, char* name, u32 size) {
    EXPECT_EQ(kind, 1);
    std::snprintf(name, size, "%s", g_pick_name.c_str());
    if (g_pick_file) {
        FILE* f = g_pick_file;
        g_pick_file = nullptr;
        return f;
    }
    return g_pick_path.empty() ? nullptr : std::fopen(g_pick_path.c_str(), "rb");
}

// Starts with no packs and HD textures off, so a test can tell what an install adds and switches
// on. The fixture packs stay reachable because pack_dir() is an absolute path.
class TexturePackInstall : public gx_test::GxRecording {
protected:
    static void SetUpTestSuite() { pack_dir(); }
    void SetUp() override {
        GxRecording::SetUp();
        dir_ = std::make_unique<pi_test::ScratchDir>();
        saved_ = g_pc_settings;
        g_pc_settings.hd_textures = 0;
        saved_deterministic_ = g_pc_deterministic;
        g_pc_deterministic = 1;
        g_pc_tp_pick = stub_pick;
        g_pick_path.clear();
        g_pick_name.clear();
        pc_texture_pack_init();
        ::testing::internal::CaptureStdout();
        pc_texture_pack_reload();
        ::testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        ::testing::internal::CaptureStdout();
        pc_texture_pack_shutdown();
        ::testing::internal::GetCapturedStdout();
        // The state of the last install outlives the shutdown, so it is cleared for the next test.
        pc_texture_pack_install_reset();
        g_pc_tp_pick = nullptr;
        g_pc_settings = saved_;
        g_pc_deterministic = saved_deterministic_;
        dir_.reset();
        GxRecording::TearDown();
    }

    // Starts an install of the fixture file and waits for its end.
    static std::string install(const std::string& from, const std::string& name) {
        g_pick_path = from;
        g_pick_name = name;
        EXPECT_EQ(pc_texture_pack_install_start(), 1);
        return finish();
    }
    // Only the state is read while waiting, so the copy has to get on without help. The poll
    // afterwards completes the install, and the message is read last because it holds the result.
    // After about five seconds the wait ends anyway and the caller's comparison fails.
    static std::string finish() {
        for (s32 i = 0; i < 5000 && pc_texture_pack_install_state() == PC_TEXTURE_PACK_INSTALL_COPYING; i++)
            SDL_Delay(1);
        ::testing::internal::CaptureStdout();
        pc_texture_pack_install_poll();
        ::testing::internal::GetCapturedStdout();
        char msg[256];
        pc_texture_pack_install_message(msg, sizeof msg);
        return msg;
    }
    static bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

    std::unique_ptr<pi_test::ScratchDir> dir_;
    PCSettings saved_{};
    s32 saved_deterministic_ = 0;
};

TEST_F(TexturePackInstall, CopiesUnderACleanNameAndRebuildsTheIndex) {
    EXPECT_EQ(pc_texture_pack_install_start(), 0) << "nothing picked";
    EXPECT_EQ(install(pack_dir() + "/texture_pack/a_pack.zip", "My:Pack"), "3 textures");
    EXPECT_EQ(pc_texture_pack_install_state(), PC_TEXTURE_PACK_INSTALL_DONE);
    // Progress runs in thousandths, so 1000 is the whole file.
    EXPECT_EQ(pc_texture_pack_install_progress(), 1000);
    EXPECT_TRUE(exists("texture_pack/My_Pack.zip"));
    // The copy is written under a .part name, which must be gone once the install is done.
    EXPECT_FALSE(exists("texture_pack/My_Pack.zip.part"));
    EXPECT_EQ(g_pc_settings.hd_textures, 1);
    EXPECT_TRUE(exists("settings.ini"));
    PCTexturePackInfo i;
    pc_texture_pack_info(&i);
    EXPECT_EQ(i.entries, 3);
    EXPECT_EQ(pc_texture_pack_active(), 1);

    // Installing another pack under the same name replaces it.
    EXPECT_EQ(install(pack_dir() + "/texture_pack/b_pack.zip", "My_Pack.zip"), "2 textures");
    pc_texture_pack_info(&i);
    EXPECT_EQ(i.entries, 2);
    EXPECT_EQ(i.source_count, 1);

    // Removing: only plain zip names.
    EXPECT_EQ(pc_texture_pack_remove("../My_Pack.zip"), 0);
    EXPECT_EQ(pc_texture_pack_remove("My_Pack.txt"), 0);
    EXPECT_EQ(pc_texture_pack_remove(".zip"), 0);
    EXPECT_TRUE(exists("texture_pack/My_Pack.zip"));
    EXPECT_EQ(pc_texture_pack_remove("My_Pack.zip"), 1);
    EXPECT_FALSE(exists("texture_pack/My_Pack.zip"));
    pc_texture_pack_info(&i);
    // Removing a pack rebuilds the index as well, so its entries are gone at once.
    EXPECT_EQ(i.entries, 0);
}

TEST_F(TexturePackInstall, FailuresLeaveNothingBehind) {
    pi_test::write_text("notes.txt", "no zip here\n");
    // stored is the name the cleaned pick would get: "notes.txt" lacks the extension and becomes
    // notes.txt.zip, and an empty name falls back to texture_pack.zip.
    struct Case {
        std::string from, name, message, stored;
    } cases[] = {
        {"notes.txt", "notes.txt", "This is not a zip file", "texture_pack/notes.txt.zip"},
        {pack_dir() + "/texture_pack/c_empty.zip", "", "No Selkor textures (tex1_*.dds/.png) in this zip",
         "texture_pack/texture_pack.zip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(install(c.from, c.name), c.message);
        EXPECT_EQ(pc_texture_pack_install_state(), PC_TEXTURE_PACK_INSTALL_FAILED);
        EXPECT_FALSE(exists(c.stored));
        EXPECT_FALSE(exists(c.stored + ".part"));
        pc_texture_pack_install_reset();
        EXPECT_EQ(pc_texture_pack_install_state(), PC_TEXTURE_PACK_INSTALL_IDLE);
    }
    // A failed install must not switch HD textures on.
    EXPECT_EQ(g_pc_settings.hd_textures, 0);
}

// Cancelling while the source is still arriving (a pipe here) ends the copy
// and removes the partial file.
TEST_F(TexturePackInstall, CancelRemovesThePartialFile) {
    // Nothing is written to the pipe at first, so the copy waits in its read and the state stays
    // at COPYING for the checks below, whatever the timing.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    g_pick_file = fdopen(fds[0], "rb");
    g_pick_name = "Slow";
    ASSERT_EQ(pc_texture_pack_install_start(), 1);
    EXPECT_EQ(pc_texture_pack_install_state(), PC_TEXTURE_PACK_INSTALL_COPYING);
    // The stub has given its stream away and has no path, so asking it again would yield nothing
    // and return 0. The 1 shows that the running copy is reported instead.
    EXPECT_EQ(pc_texture_pack_install_start(), 1) << "a second start while copying";
    char msg[256];
    pc_texture_pack_install_message(msg, sizeof msg);
    EXPECT_EQ(std::string(msg), "Copying Slow.zip");
    pc_texture_pack_install_cancel();
    // The literal has 15 characters and its closing zero makes 16. It begins with the zip
    // signature, so the install fails for being cancelled and not for being no zip.
    ASSERT_EQ(write(fds[1], "PK\3\4 some bytes", 16), 16);
    // Closing the write end gives the reader its end of file; otherwise a read that wants more
    // bytes would go on waiting.
    close(fds[1]);
    EXPECT_EQ(finish(), "Cancelled");
    EXPECT_EQ(pc_texture_pack_install_state(), PC_TEXTURE_PACK_INSTALL_FAILED);
    EXPECT_FALSE(exists("texture_pack/Slow.zip.part"));
    EXPECT_FALSE(exists("texture_pack/Slow.zip"));
}

// An extension already there is kept in its own case. "zip" has no dot and ".zip" has nothing
// before it, so neither counts as having one and both gain ".zip".
TEST(TexturePackInstallName, Cleaning) {
    const std::pair<const char*, const char*> cases[] = {
        {"My:Pack", "My_Pack.zip"},       {"a/b\\c*d?e\"f<g>h|i", "a_b_c_d_e_f_g_h_i.zip"},
        {"", "texture_pack.zip"},         {"Pack.ZIP", "Pack.ZIP"},
        {"zip", "zip.zip"},               {".zip", ".zip.zip"},
    };
    for (const auto& [in, want] : cases) {
        char out[160];
        pc_tp_install_name(in, out, sizeof out);
        EXPECT_EQ(std::string(out), want) << in;
    }
}

}  // namespace
