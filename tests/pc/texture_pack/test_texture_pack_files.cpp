// The texture packs' file side against outside oracles: block decoding
// against Pillow on random blocks, DDS and PNG parsing, the name grammar,
// and the zip reader on zips that Python's zipfile wrote and on ones whose
// fields lie.
#include "pc_gfx_backend.h"
#include "pi_test.h"
#include "texture_pack_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Checks the texture pack loader's block decoders, DDS and PNG reading, name parser and zip reader
// against generated files and hand-built bytes. fixtures() runs the generator script on first use
// and outside() adds a second set beneath the same folder, which s_cleanup deletes at exit. Images
// mostly go through load(), whose Loaded result owns the pixels; zips go through pc_tp_zip_walk,
// which fills a list of Entry values by way of collect, and then pc_tp_zip_read takes an entry's
// numbers unchanged or deliberately altered.
std::string s_fixtures;  // folder of the generated files, kept for the program's life

// Builds the folder on the first call and returns the stored path afterwards. Trouble is reported
// with ADD_FAILURE because the ASSERT macros return without a value and so cannot be used in a
// function that returns one.
const std::string& fixtures() {
    if (s_fixtures.empty()) {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable
        // array, not a pointer to a literal.
        char tmpl[] = "/tmp/pi_texpack_XXXXXX";
        if (mkdtemp(tmpl)) s_fixtures = tmpl;
        for (const char* mode : {"blocks", "hostile"})
            if (pi_test::run_tool("make_texture_pack.py", {mode, s_fixtures + "/" + mode}) != 0)
                ADD_FAILURE() << "make_texture_pack.py " << mode << " failed";
    }
    return s_fixtures;
}

// The destructor does the work at program exit. s_cleanup is defined after s_fixtures in the same
// file and is therefore destroyed before it, so the path is still valid here; keep that order.
// When no test asked for fixtures the path is empty and nothing is run.
struct FixtureCleanup {
    ~FixtureCleanup() {
        if (!s_fixtures.empty()) std::system(("rm -rf " + s_fixtures).c_str());
    }
} s_cleanup;

using Bytes = std::vector<u8>;

Bytes fixture(const std::string& rel) { return pi_test::read_file(fixtures() + "/" + rel); }

// Owns the image and frees it on destruction. A copy would free the same pixels twice, which is
// why load() hands it out through a unique_ptr.
struct Loaded {
    s32 ok;
    PCTpImage img;
    ~Loaded() { pc_tp_image_free(&img); }
};

// The three options are, in order: keep BC7 blocks, keep S3TC blocks, halve the size. DdsFormats
// shows what they do in combination.
std::unique_ptr<Loaded> load(const Bytes& file, s32 png, PCTpLoadOptions opt = {0, 0, 0}) {
    // make_unique value-initializes the struct, so img starts out zeroed and the destructor has a
    // defined image to work on even when loading fails.
    auto l = std::make_unique<Loaded>();
    l->ok = pc_tp_image_from_file(file.data(), file.size(), png, opt, &l->img);
    return l;
}

// --- Blocks ---------------------------------------------------------------------

TEST(TexturePackBlocks, DecodingMatchesPillow) {
    // The slacks are the largest difference allowed per 8-bit channel: BC7 must match exactly,
    // while the colours of BC3 and BC1 may be off by one. Alpha must match in all three.
    struct Case {
        const char* name;
        s32 colour_slack;  // BC1 colours round differently from Pillow
        s32 alpha_slack;
    } cases[] = {{"bc7", 0, 0}, {"bc3", 1, 0}, {"bc1", 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes dds = fixture(std::string("blocks/") + c.name + ".dds");
        const Bytes want = fixture(std::string("blocks/") + c.name + ".rgba");
        auto l = load(dds, 0);
        ASSERT_EQ(l->ok, 1);
        ASSERT_EQ(l->img.format, PC_GFX_TEXFMT_RGBA8);
        // Has to stop the test on a mismatch, since the loop below indexes both buffers up to
        // want.size().
        ASSERT_EQ((size_t)l->img.size, want.size());
        s32 worst[2] = {0, 0};
        // want.size() stands for "no bad byte found", as no real index can equal it.
        size_t first_bad = want.size();
        for (size_t i = 0; i < want.size(); i++) {
            const s32 d = std::abs((s32)l->img.data[i] - (s32)want[i]);
            // Bytes run R, G, B, A, so index 3 of each four is alpha; ch is 1 for alpha and 0 for
            // colour and also picks the slot in worst.
            const s32 ch = i % 4 == 3;
            worst[ch] = std::max(worst[ch], d);
            if (d > (ch ? c.alpha_slack : c.colour_slack) && first_bad == want.size()) first_bad = i;
        }
        EXPECT_LE(worst[0], c.colour_slack);
        EXPECT_LE(worst[1], c.alpha_slack);
        EXPECT_EQ(first_bad, want.size()) << "first texel off: " << first_bad / 4;
    }
}

TEST(TexturePackBlocks, EdgeCases) {
    u8 out[64];
    u8 bc7[16] = {};
    // Filling with a value other than zero makes sure the zeros expected next were written by the
    // decoder and not left over.
    std::memset(out, 0xCC, sizeof out);
    bc7[5] = 0xFF;  // no mode bit in the first byte: the rest does not matter
    pc_tp_decode_bc7(bc7, out);
    EXPECT_EQ(pi_test::hex(out, 64), std::string(128, '0'));

    // Equal colours take the three-colour mode: index 3 is transparent black.
    const u8 bc1[8] = {0x1F, 0xF8, 0x1F, 0xF8, 0xE4, 0, 0, 0};  // indices 0,1,2,3 then 0s
    pc_tp_decode_bc1(bc1, out, 0);
    // The selector byte 0xE4 is 11 10 01 00 in binary and is read from the low bits up, giving
    // indices 0, 1, 2, 3. The colour 0xF81F has full red and blue and no green, hence ff00ff;
    // index 2, the mean of two equal colours, is the same.
    EXPECT_EQ(pi_test::hex(out, 16), "ff00ffffff00ffffff00ffff00000000");
    // Byte 16 begins the second row of four texels, whose selector byte is 0, so it shows colour
    // 0.
    EXPECT_EQ(pi_test::hex(out + 16, 4), "ff00ffff");
    // In a BC3 block the same colours keep four colours, alpha from its block.
    u8 bc3[16] = {0x80, 0x10, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};  // every alpha index 7
    std::memcpy(bc3 + 8, bc1, 8);
    pc_tp_decode_bc3(bc3, out);
    // Here a0 is 0x80 = 128 and a1 is 0x10 = 16, so (128 + 6 x 16) / 7 = 32 = 0x20. Byte 12 is the
    // texel with colour index 3.
    EXPECT_EQ(pi_test::hex(out + 12, 4), "ff00ff20") << "index 3 keeps its colour; alpha (a0 + 6 a1) / 7";
}

// --- DDS and PNG ------------------------------------------------------------------

Bytes dds(u32 w, u32 h, const char* fourcc, u32 bits = 0, u32 red_mask = 0, s32 dxgi = -1) {
    // Builds a DDS header without pixels: the 4-byte magic and the 124-byte header. Fields that
    // are not set below stay zero.
    Bytes b(128, 0);
    // Copies the word in host byte order, which gives the little-endian fields of DDS on a
    // little-endian machine. It indexes b afresh on each call, so it still works after the resize
    // below has moved the storage.
    auto put = [&](size_t at, u32 v) { std::memcpy(&b[at], &v, 4); };
    std::memcpy(b.data(), "DDS ", 4);
    put(4, 124);
    put(12, h);
    put(16, w);
    put(76, 32);
    if (fourcc) {
        put(80, 4);
        std::memcpy(&b[84], fourcc, 4);
    } else {
        // Flags for uncompressed RGB with alpha. Of the masks only red is written; tests that need
        // green, blue or alpha patch them in at offsets 96, 100 and 104.
        put(80, 0x41);
        put(88, bits);
        put(92, red_mask);
    }
    // The DX10 extension is 20 bytes long, so 148 in total, and begins with the DXGI format.
    // Passing "DX10" with no dxgi leaves the extension off, which is what the "DX10 header cut"
    // case relies on.
    if (dxgi >= 0) {
        b.resize(148, 0);
        put(128, (u32)dxgi);
    }
    return b;
}

// Appends n bytes of a pattern that wraps at 256 (1, 38, 75, ...). The tests using it look at
// sizes and refusals, not at the resulting colours.
Bytes with_data(Bytes head, size_t n, u8 seed = 1) {
    for (size_t i = 0; i < n; i++) head.push_back((u8)(seed + i * 37));
    return head;
}

Bytes cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}

TEST(TexturePackImages, DdsFormats) {
    // Block sizes round up: 130 x 66 needs 33 x 17 blocks of 8 bytes, 4,488 in all. The expected
    // formats are 0 for RGBA8, 2 for BC1, 3 for BC3 and 4 for BC7. Asking for half size gives
    // RGBA8 even where the blocks could have been kept, so 8 x 8 becomes 4 x 4 x 4 = 64 bytes.
    struct Case {
        const char* what;
        Bytes file;
        PCTpLoadOptions opt;
        s32 ok, w, h, format, size;
    } cases[] = {
        {"DXT1 decoded without S3TC", with_data(dds(130, 66, "DXT1"), 33 * 17 * 8), {0, 0, 0}, 1, 130, 66, 0, 130 * 66 * 4},
        {"DXT1 halved", with_data(dds(130, 66, "DXT1"), 33 * 17 * 8), {0, 0, 1}, 1, 65, 33, 0, 65 * 33 * 4},
        {"DXT1 kept with S3TC", with_data(dds(130, 66, "DXT1"), 33 * 17 * 8), {0, 1, 0}, 1, 130, 66, 2, 33 * 17 * 8},
        {"DXT1 with S3TC at half size", with_data(dds(8, 8, "DXT1"), 4 * 8), {0, 1, 1}, 1, 4, 4, 0, 64},
        {"DXT5 kept", with_data(dds(8, 4, "DXT5"), 2 * 16), {0, 1, 0}, 1, 8, 4, 3, 32},
        {"DX10 BC1", with_data(dds(4, 4, "DX10", 0, 0, 71), 8), {0, 1, 0}, 1, 4, 4, 2, 8},
        {"DX10 BC3 sRGB", with_data(dds(4, 4, "DX10", 0, 0, 78), 16), {0, 1, 0}, 1, 4, 4, 3, 16},
        {"DX10 BC7 kept", with_data(dds(4, 4, "DX10", 0, 0, 98), 16), {1, 0, 0}, 1, 4, 4, 4, 16},
        {"DX10 BC7 decoded", with_data(dds(4, 4, "DX10", 0, 0, 99), 16), {0, 1, 0}, 1, 4, 4, 0, 64},
        {"DX10 RGBA", with_data(dds(2, 2, "DX10", 0, 0, 28), 16), {0, 0, 0}, 1, 2, 2, 0, 16},
        {"DX10 BGRA", with_data(dds(2, 2, "DX10", 0, 0, 87), 16), {0, 0, 0}, 1, 2, 2, 0, 16},
        {"32-bit", with_data(dds(2, 2, nullptr, 32, 0x000000FF), 16), {0, 0, 0}, 1, 2, 2, 0, 16},
        {"32-bit halved", with_data(dds(2, 2, nullptr, 32, 0x000000FF), 16), {0, 0, 1}, 1, 1, 1, 0, 4},
        // Failures: every block and byte must be in the file.
        {"DXT1 one byte short", with_data(dds(130, 66, "DXT1"), 33 * 17 * 8 - 1), {0, 1, 0}, 0, 0, 0, 0, 0},
        {"BC7 short, native", with_data(dds(8, 8, "DX10", 0, 0, 98), 63), {1, 0, 0}, 0, 0, 0, 0, 0},
        {"RGBA short", with_data(dds(2, 2, "DX10", 0, 0, 28), 15), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"32-bit short", with_data(dds(2, 2, nullptr, 32), 15), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"24-bit", with_data(dds(2, 2, nullptr, 24), 16), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"other FourCC", with_data(dds(4, 4, "DXT3"), 16), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"other DXGI format", with_data(dds(4, 4, "DX10", 0, 0, 95), 16), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"DX10 header cut", dds(4, 4, "DX10"), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"width 0", with_data(dds(0, 4, "DXT1"), 8), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"width 8193", with_data(dds(8193, 4, "DXT1"), 2049 * 8), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"no magic", Bytes(200, 0), {0, 0, 0}, 0, 0, 0, 0, 0},
        {"shorter than a header", cut(dds(4, 4, "DXT1"), 127), {0, 0, 0}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto l = load(c.file, 0, c.opt);
        ASSERT_EQ(l->ok, c.ok);
        // For a refused file the remaining columns are fillers and are not compared.
        if (!c.ok) continue;
        EXPECT_EQ(l->img.width, c.w);
        EXPECT_EQ(l->img.height, c.h);
        EXPECT_EQ(l->img.format, c.format);
        EXPECT_EQ(l->img.size, c.size);
    }
}

TEST(TexturePackImages, ChannelOrderAndHalving) {
    const u8 texels[16] = {10, 20, 30, 40, 11, 21, 31, 41, 12, 22, 32, 42, 13, 23, 33, 43};
    Bytes rgba = dds(2, 2, "DX10", 0, 0, 28), bgra = dds(2, 2, "DX10", 0, 0, 91);
    // These two headers have a red mask and no other, yet the whole order is expected to follow
    // from it: 0x000000FF means R, G, B, A and 0x00FF0000 means B, G, R, A.
    Bytes plain = dds(2, 2, nullptr, 32, 0x000000FF), swapped = dds(2, 2, nullptr, 32, 0x00FF0000);
    for (Bytes* b : {&rgba, &bgra, &plain, &swapped}) b->insert(b->end(), texels, texels + 16);
    // The temporary Loaded lives until the end of the full expression, so data is still valid
    // while hex() reads it.
    EXPECT_EQ(pi_test::hex(load(rgba, 0)->img.data, 4), "0a141e28");
    EXPECT_EQ(pi_test::hex(load(bgra, 0)->img.data, 4), "1e140a28");
    EXPECT_EQ(pi_test::hex(load(plain, 0)->img.data, 4), "0a141e28");
    EXPECT_EQ(pi_test::hex(load(swapped, 0)->img.data, 4), "1e140a28");
    // Texels laid out as their masks say; without an alpha mask, opaque.
    const u8 rgb[12] = {10, 20, 30, 11, 21, 31, 12, 22, 32, 13, 23, 33};
    for (const auto& c : {std::tuple<u32, u32, u32, u32, u32, const char*>{24, 0xFF, 0xFF00, 0xFF0000, 0, "0a141eff"},
                          {24, 0xFF0000, 0xFF00, 0xFF, 0, "1e140aff"},
                          {32, 0xFF, 0xFF00, 0xFF0000, 0, "0a141eff"},
                          {32, 0xFF00, 0xFF0000, 0xFF000000, 0xFF, "141e280a"}}) {
        auto [bits, r, g, b, a, first] = c;
        SCOPED_TRACE(first);
        // The red mask goes in through dds(); the other three are written straight into the
        // header. In the last row red is the second byte and alpha the first, so 10, 20, 30, 40
        // comes out as 20, 30, 40, 10.
        Bytes file = dds(2, 2, nullptr, bits, r);
        std::memcpy(&file[96], &g, 4);
        std::memcpy(&file[100], &b, 4);
        std::memcpy(&file[104], &a, 4);
        // A 24-bit row here is 2 x 3 = 6 bytes with no padding, which makes 12 bytes for the
        // picture against 16 at 32 bits.
        const u8* src = bits == 24 ? rgb : texels;
        file.insert(file.end(), src, src + (bits == 24 ? 12 : 16));
        auto l = load(file, 0);
        ASSERT_EQ(l->ok, 1);
        EXPECT_EQ(pi_test::hex(l->img.data, 4), first);
    }
    // (10 + 11 + 12 + 13 + 2) >> 2 = 12, and so on.
    EXPECT_EQ(pi_test::hex(load(rgba, 0, {0, 0, 1})->img.data, 4), "0c16202a");

    // An odd last row and column are dropped.
    PCTpImage img{3, 3, PC_GFX_TEXFMT_RGBA8, 36, static_cast<u8*>(std::malloc(36))};
    for (s32 i = 0; i < 36; i++) img.data[i] = (u8)(i * 3);
    pc_tp_image_halve(&img);
    EXPECT_EQ(img.width, 1);
    EXPECT_EQ(img.height, 1);
    // The four texels averaged begin at bytes 0, 4, 12 and 16: the second row starts at 12 because
    // the stride is still that of the old width, 3 x 4.
    EXPECT_EQ(pi_test::hex(img.data, 4), "181b1e21");  // (0 + 12 + 36 + 48 + 2) >> 2 = 24, ...
    pc_tp_image_free(&img);
}

// Texels whose channels are not whole bytes, decoded from known words: each
// channel scaled to 8 bits with rounding (10 bits: v x 255 / 1023; 2-bit
// alpha 0, 85, 170, 255; 16 bits: v x 255 / 65535), a channel without a mask
// 0 and alpha 255. Masks that overlap or have holes are refused.
TEST(TexturePackImages, TenAndSixteenBitChannels) {
    constexpr u32 kA2 = 0xC0000000u;
    // Packs one word with a in the top two bits and 10 bits for each of the others. Which colour
    // sits in hi or lo depends on the masks of the case. Arguments must fit their fields, a up to
    // 3 and the rest up to 1023, or they spill into the neighbour.
    const auto ten = [](u32 a, u32 hi, u32 mid, u32 lo) { return a << 30 | hi << 20 | mid << 10 | lo; };
    // The values sit close to the rounding edge. In 10 bits, 512 gives 127.6 and so 0x80, 3 gives
    // 0.75 and so 1, and 2 gives 0.499 and so 0. In 16 bits, 0x8000 gives 127.502 and so 0x80,
    // while 0x7FFF gives 127.498 and so 0x7F.
    struct Case {
        const char* what;
        s32 dxgi;           // -1: masks in the header
        u32 masks[4];       // red, green, blue, alpha
        u32 texels[2];
        const char* rgba;   // both texels, or nullptr when refused
    } cases[] = {
        {"A2R10G10B10", -1, {0x3FF00000u, 0x000FFC00u, 0x3FFu, kA2}, {ten(3, 1023, 512, 3), ten(1, 2, 1022, 0)},
         "ff8001ff00ff0055"},
        {"X2R10G10B10", -1, {0x3FF00000u, 0x000FFC00u, 0x3FFu, 0}, {ten(0, 1023, 512, 3), ten(1, 2, 1022, 0)},
         "ff8001ff00ff00ff"},
        {"A2B10G10R10", -1, {0x3FFu, 0x000FFC00u, 0x3FF00000u, kA2}, {ten(2, 1023, 3, 512), ten(0, 0, 1023, 1)},
         "8001ffaa00ff0000"},
        {"G16R16", -1, {0xFFFFu, 0xFFFF0000u, 0, 0}, {0x00818000u, 0x7FFFFFFFu}, "800100ffff7f00ff"},
        {"DXGI R10G10B10A2", 24, {}, {ten(2, 1023, 3, 512), ten(0, 0, 1023, 1)}, "8001ffaa00ff0000"},
        {"DXGI R16G16", 35, {}, {0x00818000u, 0x7FFFFFFFu}, "800100ffff7f00ff"},
        {"masks that overlap", -1, {0x0000FFFFu, 0x00FFFF00u, 0, 0}, {0, 0}, nullptr},
        {"a mask with holes", -1, {0x0F0Fu, 0xF000u, 0, 0}, {0, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = c.dxgi >= 0 ? dds(2, 1, "DX10", 0, 0, c.dxgi) : dds(2, 1, nullptr, 32, c.masks[0]);
        if (c.dxgi < 0) {
            std::memcpy(&file[96], &c.masks[1], 4);
            std::memcpy(&file[100], &c.masks[2], 4);
            std::memcpy(&file[104], &c.masks[3], 4);
        }
        for (const u32 t : c.texels) {
            // Stores the word lowest byte first, as DDS holds it, whatever the host's byte order.
            for (s32 k = 0; k < 4; k++) file.push_back((u8)(t >> (8 * k)));
        }
        auto l = load(file, 0);
        if (c.rgba == nullptr) {
            EXPECT_EQ(l->ok, 0);
            continue;
        }
        ASSERT_EQ(l->ok, 1);
        EXPECT_EQ(l->img.format, PC_GFX_TEXFMT_RGBA8);
        EXPECT_EQ(pi_test::hex(l->img.data, 8), c.rgba);
        // The two texels take exactly 8 bytes, so dropping one leaves the last texel incomplete
        // and the load must fail.
        file.pop_back();
        EXPECT_EQ(load(file, 0)->ok, 0) << "one byte short";
    }
}

TEST(TexturePackImages, Png) {
    auto small = load(fixture("blocks/small.png"), 1);
    ASSERT_EQ(small->ok, 1);
    EXPECT_EQ(small->img.width, 3);
    EXPECT_EQ(small->img.height, 2);
    EXPECT_EQ(small->img.format, PC_GFX_TEXFMT_RGBA8);
    // Six texels of 4 bytes in file order. The colours come through unchanged beside low alpha
    // values such as 04, so they are not multiplied by alpha.
    EXPECT_EQ(pi_test::hex(small->img.data, 24), "0102030405060708090a0b0c0d0e0f101112131415161718");
    auto grey = load(fixture("blocks/grey.png"), 1);
    ASSERT_EQ(grey->ok, 1);
    // The single grey value 0x64 is spread over red, green and blue, and its alpha 0x32 is kept.
    EXPECT_EQ(pi_test::hex(grey->img.data, 4), "64646432");
    EXPECT_EQ(load(fixture("blocks/small.png"), 1, {0, 0, 1})->img.width, 1);
    EXPECT_EQ(load(fixture("blocks/wide.png"), 1)->ok, 0) << "wider than 8,192";
    // This local hides the helper cut() for the rest of the test.
    Bytes cut = fixture("blocks/small.png");
    cut.resize(cut.size() / 2);
    EXPECT_EQ(load(cut, 1)->ok, 0);
    EXPECT_EQ(load(Bytes(30, 0), 1)->ok, 0);
    // Chunks are checked before decoding: an empty data chunk first, a data
    // chunk claiming about 2 GB, and a chunk that runs past the end.
    const Bytes png = fixture("blocks/small.png");
    Bytes empty_first = png;
    const u8 empty_idat[12] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 0x35, 0xAF, 0x06, 0x1E};
    // Offset 33 is just behind the header chunk: 8 bytes of signature, then 4 for the length, 4
    // for the type, 13 of data and 4 for the CRC. The extra chunks below go in at the same place.
    empty_first.insert(empty_first.begin() + 33, empty_idat, empty_idat + 12);
    EXPECT_EQ(load(empty_first, 1)->ok, 0) << "an empty data chunk";
    Bytes huge = png;
    const u8 huge_idat[12] = {0x7F, 0xFF, 0xFF, 0x00, 'I', 'D', 'A', 'T', 0, 0, 0, 0};
    huge.insert(huge.begin() + 33, huge_idat, huge_idat + 12);
    EXPECT_EQ(load(huge, 1)->ok, 0) << "a data chunk longer than the file";
    Bytes no_end = png;
    no_end.resize(png.size() - 12);  // without its end chunk
    EXPECT_EQ(load(no_end, 1)->ok, 0);
    Bytes harmless = png;
    // The length field says 4 and four bytes of data follow, so the chunk fits in the file. Its
    // CRC field is left at zero and the picture must load all the same.
    const u8 text[16] = {0, 0, 0, 4, 't', 'E', 'X', 't', 'a', 0, 'b', 'c', 0, 0, 0, 0};
    harmless.insert(harmless.begin() + 33, text, text + 16);
    EXPECT_EQ(load(harmless, 1)->ok, 1) << "a chunk that fits is passed over";
}

// --- Names ------------------------------------------------------------------------

TEST(TexturePackNames, Grammar) {
    // Accepted names may carry folders with either slash, an "m" field, hex digits in either case
    // and a "$" in place of the palette hash, which sets any. The format is the last number before
    // the extension. Sizes of 0 and 2048 are refused while 1 and 1024 pass, and a hash must have
    // exactly 16 hex digits.
    struct Case {
        const char* name;
        s32 ok;
        u64 tex, pal;
        u32 format, w, h, any, png;
    } cases[] = {
        {"tex1_64x32_m_0123456789abcdef_14.dds", 1, 0x0123456789abcdefull, 0, 14, 64, 32, 0, 0},
        {"tex1_64x32_0123456789ABCDEF_14.dds", 1, 0x0123456789abcdefull, 0, 14, 64, 32, 0, 0},
        {"some/dir\\tex1_64x32_0123456789abcdef_$_9.png", 1, 0x0123456789abcdefull, 0, 9, 64, 32, 1, 0 + 1},
        {"tex1_8x8_0123456789abcdef_fedcba9876543210_8.PNG", 1, 0x0123456789abcdefull, 0xfedcba9876543210ull, 8, 8, 8, 0, 1},
        {"tex1_1024x1_0123456789abcdef_1.Dds", 1, 0x0123456789abcdefull, 0, 1, 1024, 1, 0, 0},
        {"tex1_2048x16_0123456789abcdef_1.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_0x16_0123456789abcdef_1.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcdef_1.png.bak", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcdef_.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcdeg_1.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcdef_0123456789abcdeZ_8.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcdef_1.jpg", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex2_16x16_0123456789abcdef_1.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16_0123456789abcdef_1.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcde_1.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcdef_99999999999_1.png", 0, 0, 0, 0, 0, 0, 0, 0},
        {"tex1_16x16_0123456789abcdef_1.png/", 0, 0, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PCTexturePackName n{};
        ASSERT_EQ(pc_tp_parse_name(c.name, &n), c.ok);
        // A refused name has nothing to compare; the zeros in its row are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(n.tex_hash, c.tex);
        EXPECT_EQ(n.pal_hash, c.pal);
        EXPECT_EQ(n.format, c.format);
        EXPECT_EQ(n.width, c.w);
        EXPECT_EQ(n.height, c.h);
        EXPECT_EQ(n.any_palette, c.any);
        EXPECT_EQ(n.png, c.png);
    }
}

// --- Zips -------------------------------------------------------------------------

struct Entry {
    std::string name;
    // Where the entry's local header starts in the file, as the zip's directory gives it.
    u64 local;
    u32 comp, uncomp, method;
};

// Callback for pc_tp_zip_walk; ctx must point at a vector of Entry. The name is copied into a
// std::string, so the entry does not depend on the walker's buffer afterwards.
void collect(void* ctx, const char* name, u64 local, u32 comp, u32 uncomp, u32 method) {
    static_cast<std::vector<Entry>*>(ctx)->push_back({name, local, comp, uncomp, method});
}

TEST(TexturePackZip, WalkAndReadEveryKind) {
    struct Case {
        const char* zip;
        s32 walks;
        // Means something only when walks is 1. Several cases walk well and then fail to read,
        // because the directory can be followed while the sizes or offsets it gives do not fit the
        // file; pc_tp_zip_read has to find that out.
        bool reads;
    } cases[] = {
        {"good", 1, true},
        {"longest_comment", 1, true},
        {"zip64", 1, true},  // small sizes stand in the directory; the local extra is skipped
        {"zip64_central", 1, true},       // saturated fields, the real ones in the zip64 extra
        {"zip64_extra_short", 1, false},  // the extra lacks the local offset
        {"end_too_far", 0, false},
        {"truncated", 0, false},
        {"directory_past_end", 0, false},
        {"size_lies", 1, false},
        {"offset_past_end", 1, false},
        {"four_gib", 1, false},
        {"compressed_past_end", 1, false},
        {"stored_sizes_differ", 1, false},
        {"local_extra_past_end", 1, false},
    };
    const Bytes good_png_start = {0x89, 'P', 'N', 'G'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        const std::string path = fixtures() + "/hostile/" + c.zip + ".zip";
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<Entry> entries;
        EXPECT_EQ(pc_tp_zip_walk(f, collect, &entries), c.walks);
        if (c.walks) {
            // Needed before entries[0]: a walk that reports success without calling collect would
            // otherwise index an empty vector.
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].name, "tex1_8x4_0123456789abcdef_1.png");
            const Entry& e = entries[0];
            u8* data = pc_tp_zip_read(f, e.local, e.comp, e.uncomp, e.method);
            EXPECT_EQ(data != nullptr, c.reads);
            // EXPECT_EQ does not stop the test, so data can still be null here when a case goes
            // wrong.
            if (data) {
                EXPECT_EQ(Bytes(data, data + 4), good_png_start);
            }
            // The buffer belongs to the caller and is released with free, which accepts the null
            // that a refused entry gives.
            std::free(data);
        }
        std::fclose(f);
    }
}

TEST(TexturePackZip, InflateNeedsTheExactSize) {
    const std::string path = fixtures() + "/hostile/good.zip";
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<Entry> entries;
    ASSERT_EQ(pc_tp_zip_walk(f, collect, &entries), 1);
    const Entry& e = entries.at(0);
    // Method 8 is deflate. With a stored entry the size checks below would not reach the inflate
    // step at all.
    ASSERT_EQ(e.method, 8u);
    u8* ok = pc_tp_zip_read(f, e.local, e.comp, e.uncomp, e.method);
    EXPECT_NE(ok, nullptr);
    std::free(ok);
    // From here on each call changes a single argument of the read that just succeeded, so a null
    // result can be put down to that one value.
    EXPECT_EQ(pc_tp_zip_read(f, e.local, e.comp, e.uncomp - 1, e.method), nullptr) << "output overflow";
    EXPECT_EQ(pc_tp_zip_read(f, e.local, e.comp, e.uncomp + 1, e.method), nullptr) << "short result";
    EXPECT_EQ(pc_tp_zip_read(f, e.local, e.comp, e.uncomp, 12), nullptr) << "other methods";
    EXPECT_EQ(pc_tp_zip_read(f, e.local + 1, e.comp, e.uncomp, e.method), nullptr) << "no local signature";
    std::fclose(f);
}

// --- What other tools write --------------------------------------------------

const std::string& outside() {
    // Kept apart from fixtures() so that the tests which do not need this set do not wait for it.
    // The folder lies inside the fixtures folder and goes away with it. dir is set before the tool
    // runs, so a failing tool is reported once and not started again.
    static std::string dir;
    if (dir.empty()) {
        dir = fixtures() + "/outside";
        if (pi_test::run_tool("make_texture_pack.py", {"outside", dir}) != 0)
            ADD_FAILURE() << "make_texture_pack.py outside failed";
    }
    return dir;
}

// Every texel of the outside tools' pictures: (200, 100, 50), opaque.
void expect_outside_picture(const PCTpImage& img) {
    // A failed ASSERT in here leaves this function but not the test that called it.
    EXPECT_EQ(img.width, 8);
    EXPECT_EQ(img.height, 4);
    ASSERT_EQ(img.format, PC_GFX_TEXFMT_RGBA8);
    // 32 texels of 4 bytes; checked ahead of the loop so that its reads stay inside the buffer.
    ASSERT_EQ(img.size, 8 * 4 * 4);
    for (s32 i = 0; i < 32; i++) ASSERT_EQ(pi_test::hex(img.data + 4 * i, 4), "c86432ff") << "texel " << i;
}

TEST(TexturePackOutsideTools, TheirPicturesLoadInTheirColourAndOpaque) {
    for (const char* file : {"imagemagick_rgb.dds", "imagemagick_rgba.dds", "pillow_rgb.dds", "pillow_rgba.dds",
                             "x8r8g8b8.dds", "imagemagick.png"}) {
        SCOPED_TRACE(file);
        const bool png = std::strstr(file, ".png") != nullptr;
        auto l = load(pi_test::read_file(outside() + "/dds/" + file), png ? 1 : 0);
        ASSERT_EQ(l->ok, 1);
        expect_outside_picture(l->img);
    }
}

TEST(TexturePackOutsideTools, TheirZipsAreWalkedAndRead) {
    struct Case {
        const char* zip;
        // entries counts everything in the zip, textures only the names starting with "tex1_",
        // which are also read and decoded.
        size_t entries, textures;
    } cases[] = {
        {"infozip_zip64", 6, 6},     // zip -fz: the end record's fields are saturated
        {"infozip_plain", 6, 6},
        {"zipfile_many", 65537, 1},  // past 65,535 entries: the counts are in the zip64 record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zip);
        FILE* f = std::fopen((outside() + "/texture_pack/" + c.zip + ".zip").c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::vector<Entry> entries;
        // Starts as something other than null, so the check after the walk proves that success
        // itself clears it.
        const char* why = "unset";
        EXPECT_EQ(pc_tp_zip_walk(f, collect, &entries, &why), 1);
        EXPECT_EQ(why, nullptr);
        EXPECT_EQ(entries.size(), c.entries);
        size_t textures = 0;
        for (const Entry& e : entries) {
            if (e.name.rfind("tex1_", 0) != 0) continue;
            SCOPED_TRACE(e.name);
            textures++;
            u8* data = pc_tp_zip_read(f, e.local, e.comp, e.uncomp, e.method);
            ASSERT_NE(data, nullptr);
            const bool png = e.name.find(".png") != std::string::npos;
            // The temporary copy of the file is gone once load() returns and data is freed on the
            // next line, so the picture compared below has to have storage of its own.
            auto l = load(Bytes(data, data + e.uncomp), png ? 1 : 0);
            std::free(data);
            ASSERT_EQ(l->ok, 1);
            expect_outside_picture(l->img);
        }
        EXPECT_EQ(textures, c.textures);
        std::fclose(f);
    }
}

TEST(TexturePackOutsideTools, WhatIsRefusedSaysWhy) {
    FILE* f = std::fopen((outside() + "/texture_pack/not_a_zip.zip").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<Entry> entries;
    const char* why = nullptr;
    EXPECT_EQ(pc_tp_zip_walk(f, collect, &entries, &why), 0);
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::string(why).find("not a zip"), std::string::npos) << why;
    std::fclose(f);

    // A zip64 locator that points at no zip64 end record.
    Bytes zip = pi_test::read_file(outside() + "/texture_pack/infozip_zip64.zip");
    // With no comment the end record takes the last 22 bytes, and the zip64 locator of 20 bytes
    // stands directly before it. The signature check that follows confirms this before a byte is
    // changed.
    const size_t locator = zip.size() - 22 - 20;
    ASSERT_EQ(pi_test::hex(zip.data() + locator, 4), "504b0607");
    // Byte 8 of the locator is the lowest byte of the offset to the zip64 end record. Flipping its
    // lowest bit moves that offset by one, so no record signature is found there.
    zip[locator + 8] ^= 0x01;
    const std::string broken = outside() + "/broken_zip64.zip";
    pi_test::write_file(broken, zip);
    f = std::fopen(broken.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pc_tp_zip_walk(f, collect, &entries, &why), 0);
    ASSERT_NE(why, nullptr);
    EXPECT_NE(std::string(why).find("zip64"), std::string::npos) << why;
    std::fclose(f);

    // Each file fails for one reason, and says is a part of the message expected for it. The
    // second has 24 bits but a red mask of 0; the last holds 100 bytes where 4,488 are needed.
    const struct {
        Bytes file;
        const char* says;
    } images[] = {
        {with_data(dds(2, 2, nullptr, 16, 0xF800), 8), "neither 24 nor 32 bits"},
        {with_data(dds(2, 2, nullptr, 24), 12), "not whole bytes"},
        {with_data(dds(2, 2, "DXT3"), 16), "FourCC"},
        {with_data(dds(130, 66, "DXT1"), 100), "ends before"},
    };
    for (const auto& c : images) {
        SCOPED_TRACE(c.says);
        PCTpImage img{};
        const char* said = nullptr;
        // Called directly because load() does not pass on the message.
        EXPECT_EQ(pc_tp_image_from_file(c.file.data(), c.file.size(), 0, PCTpLoadOptions{0, 0, 0}, &img, &said), 0);
        ASSERT_NE(said, nullptr);
        EXPECT_NE(std::string(said).find(c.says), std::string::npos) << said;
        // A refused file must leave no pixels behind, so there is nothing to free here.
        EXPECT_EQ(img.data, nullptr);
    }
}

}  // namespace
