// Texture commands of the display-list emulator: texture-memory loads of
// every source format become GX texture objects in the GX block layout, once
// per source address; palettes fill their slots; loads that a broken list
// describes are refused without touching memory outside what they name.
#include "gx_recording_backend.h"
#include "dl_encode.h"
#include "libvinery/dlemu/dlemu.h"
#include "libvinery/dlemu/dlemu_texcache.h"
#include "libvinery/dlemu/dlemu_texture.h"
#include "pc_gx_texture.h"
#include "pc_main.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// This program serves no HD texture packs.
s32 pc_texture_pack_active(void) { return 0; }
s32 pc_texture_pack_lookup(const void*, u32, s32, s32, s32, const void*, s32, s32, s32*, s32*, s32* out_index,
                           u64*) {
    *out_index = -1;
    return 0;
}
void pc_texture_pack_touch(s32) {}
void pc_texture_pack_init(void) {}
void pc_texture_pack_frame(void) {}
void pc_texture_pack_preload_all(void) {}
void pc_texture_pack_shutdown(void) {}

namespace {

using dlenc::ptr;
using dlenc::raw;

enum : u32 { RGBA = 0, CI = 2, IA = 3, I = 4 };
enum : u32 { B4 = 0, B8 = 1, B16 = 2, B32 = 3 };
enum : u32 { LOAD_TILE = 7 };

// ---- Command encoders ------------------------------------------------------------

Gfx settimg(u32 fmt, u32 siz, u32 width, u64 addr) {
    return raw((0xFDull << 24) | (fmt << 21) | (siz << 19) | ((width - 1) & 0x3FF), addr);
}
struct TileBits {
    u32 cmt = 0, maskt = 0, shiftt = 0, cms = 0, masks = 0, shifts = 0, palette = 0;
};
Gfx settile(u32 tile, u32 fmt, u32 siz, u32 line, u32 tmem, TileBits b = {}) {
    return raw((0xF5ull << 24) | (fmt << 21) | (siz << 19) | ((line & 0x1FF) << 9) | (tmem & 0x1FF),
               (tile << 24) | (b.palette << 20) | (b.cmt << 18) | (b.maskt << 14) | (b.shiftt << 10) |
                   (b.cms << 8) | (b.masks << 4) | b.shifts);
}
Gfx loadblock(u32 tile, u32 last_texel, u32 dxt) {
    return raw(0xF3ull << 24, (tile << 24) | ((last_texel & 0xFFF) << 12) | (dxt & 0xFFF));
}
// Corners in whole texels.
Gfx loadtile(u32 tile, u32 uls, u32 ult, u32 lrs, u32 lrt) {
    return raw((0xF4ull << 24) | ((uls * 4) << 12) | (ult * 4), (tile << 24) | ((lrs * 4) << 12) | (lrt * 4));
}
Gfx settilesize(u32 tile, u32 uls, u32 ult, u32 lrs, u32 lrt) {
    return raw((0xF2ull << 24) | ((uls * 4) << 12) | (ult * 4), (tile << 24) | ((lrs * 4) << 12) | (lrt * 4));
}
Gfx loadtlut(u32 tile, u32 count) { return raw(0xF0ull << 24, (tile << 24) | (((count - 1) & 0x3FF) << 14)); }
// The palette command in the new console's form: slot, count, address.
Gfx loadtlut_native(u32 slot, u32 count, u64 addr) {
    return raw((0xF0ull << 24) | (2u << 22) | ((slot & 0xF) << 16) | (count & 0x3FFF), addr);
}
Gfx settile_native(u32 tile, u32 palette, u32 wrap_s, u32 wrap_t) {
    return raw((0xD2ull << 24) | ((tile & 7) << 16) | ((palette & 0xF) << 12) | (wrap_s << 10) | (wrap_t << 8), 0);
}
Gfx settimg_native(u32 fmt, u32 siz, u32 width, u32 height, u64 addr) {
    return raw((0xFDull << 24) | (fmt << 21) | (siz << 19) | (1u << 18) | ((height / 4 - 1) << 10) |
                   ((width - 1) & 0x3FF),
               addr);
}

u32 bits_of(u32 siz) { return 4u << siz; }

// ---- Images ------------------------------------------------------------------------

// A texel value that differs between neighbours, in the texel's width.
u32 texel_value(u32 x, u32 y, u32 siz) {
    const u32 v = x * 37 + y * 101 + 13 + x * y * 7;
    switch (siz) {
    case B4: return v & 0xF;
    case B8: return v & 0xFF;
    default: return (v * 0x9E37u >> 3) & 0xFFFF;
    }
}

// An image in the earlier console's linear layout: rows of width texels,
// 16-bit texels big-endian, 4-bit texels high nibble first.
std::vector<u8> linear_image(u32 width, u32 height, u32 siz) {
    const u32 row = width * bits_of(siz) / 8;
    std::vector<u8> out(row * height);
    for (u32 y = 0; y < height; y++)
        for (u32 x = 0; x < width; x++) {
            const u32 v = texel_value(x, y, siz);
            u8* p = out.data() + y * row;
            if (siz == B16) {
                p[2 * x] = (u8)(v >> 8);
                p[2 * x + 1] = (u8)v;
            } else if (siz == B8) {
                p[x] = (u8)v;
            } else if (x & 1) {
                p[x / 2] = (u8)((p[x / 2] & 0xF0) | v);
            } else {
                p[x / 2] = (u8)((p[x / 2] & 0x0F) | (v << 4));
            }
        }
    return out;
}

// What the conversion makes of one source texel.
u32 converted(u32 v, u32 fmt, u32 siz) {
    if (siz == B16 && fmt == RGBA) return rgba5551_to_rgb5a3(v);
    if (siz == B16 && fmt == IA) return ((v & 0xFF) << 8) | (v >> 8);
    if (siz == B8 && fmt == IA) return ((v & 0xF) << 4) | (v >> 4);
    return v;
}

// Texel (x, y) of an image in the GX block layout of gx_width texels a row.
u32 gx_texel(const u8* img, u32 siz, u32 gx_width, u32 x, u32 y) {
    u32 bw, bh;
    get_blk_wd_ht(siz, &bw, &bh);
    const u32 block = (y / bh) * (gx_width / bw) + x / bw;
    const u8* b = img + block * 32;
    const u32 r = y % bh, c = x % bw;
    switch (siz) {
    case B16: return ((u32)b[r * 8 + c * 2] << 8) | b[r * 8 + c * 2 + 1];
    case B8: return b[r * 8 + c];
    default: return (c & 1) ? (b[r * 4 + c / 2] & 0xF) : (b[r * 4 + c / 2] >> 4);
    }
}

// Line of a tile in 64-bit words for rows of width texels.
u32 line_words(u32 width, u32 siz) { return (width * bits_of(siz) / 8 + 7) / 8; }

// ---- Fixture -----------------------------------------------------------------------

class DlemuTexture : public gx_test::GxRecording {
protected:
    void SetUp() override {
        GxRecording::SetUp();
        texture_cache_data_and_bss_clear();
        dlemu_init();
        rec_ = gx_test::Recorder{};
    }
    void TearDown() override {
        dlemu_cleanup();
        g_pc_verbose = 0;
        GxRecording::TearDown();
    }

    dlemu& d = dlemu_class;

    // Runs the commands as a list through the walk.
    void run(std::initializer_list<Gfx> cmds) {
        dlenc::List list(cmds.size() + 1);
        list.add(cmds);
        list.add(dlenc::end());
        d.end_dl = 0;
        d.dlemu_taskstart_r(list.data());
    }

    // Loads a whole image as one block and describes it as tile 0; returns
    // the commands' effect through the walk.
    void block_load(const u8* img, u32 fmt, u32 siz, u32 width, u32 height, TileBits tb = {}) {
        const u32 words = line_words(width, siz);
        const u32 bytes = width * height * bits_of(siz) / 8;
        const u32 dxt = (2048 + words - 1) / words;
        run({settimg(fmt, siz == B4 ? B16 : siz, 1, ptr(img)),
             settile(LOAD_TILE, fmt, siz, 0, 0),
             loadblock(LOAD_TILE, bytes / 2 - 1, dxt),
             settile(0, fmt, siz, words, 0, tb),
             settilesize(0, 0, 0, width - 1, height - 1)});
    }

    // The converted image of tile 0 must hold the source texels.
    void expect_tile0_holds(const std::vector<u8>& src_img, u32 fmt, u32 siz, u32 width, u32 height,
                            u32 src_width, u32 x0 = 0, u32 y0 = 0) {
        (void)src_img;
        const GXTexObj& obj = d.tex_obj[0];
        ASSERT_NE(obj.data, nullptr);
        const u8* img = (const u8*)obj.data;
        for (u32 y = 0; y < height; y++)
            for (u32 x = 0; x < width; x++)
                ASSERT_EQ(gx_texel(img, siz, (u32)obj.width, x, y),
                          converted(texel_value(x0 + x, y0 + y, siz), fmt, siz))
                    << "texel " << x << "," << y << " of a " << src_width << "-wide source";
    }
};

// ---- Every source format through a block load ---------------------------------------

struct FormatCase {
    const char* name;
    u32 fmt, siz;
    s32 gx_format;
};

class BlockLoadFormats : public DlemuTexture, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(BlockLoadFormats, BecomeAGXTextureOncePerSourceAddress) {
    const FormatCase& c = GetParam();
    const u32 w = 16, h = 8;
    std::vector<u8> img = linear_image(w, h, c.siz);
    block_load(img.data(), c.fmt, c.siz, w, h);
    d.setup_texture_tile(0);

    EXPECT_EQ(d.error_count, 0u);
    EXPECT_EQ(d.texconv_cnt, 1u);
    EXPECT_EQ(d.tex_obj[0].format, c.gx_format);
    EXPECT_EQ(d.tex_obj[0].width, (s32)w);
    EXPECT_EQ(d.tex_obj[0].height, (s32)h);
    EXPECT_EQ(d.tex_info[0].image, img.data());
    EXPECT_EQ(d.tex_info[0].palette, c.fmt == CI ? 0 : 255);
    EXPECT_EQ(pc_gx_texture_map_handle(0), d.tex_obj[0].handle);
    expect_tile0_holds(img, c.fmt, c.siz, w, h, w);

    // The same address again, even with another rectangle, is the first
    // conversion: the cache's key is the address alone.
    const void* first = d.tex_obj[0].data;
    run({settilesize(0, 0, 0, 7, 3)});
    d.setup_texture_tile(0);
    EXPECT_EQ(d.texconv_cnt, 1u);
    EXPECT_EQ(d.tex_obj[0].data, first);

    // A later walk still finds it; a refresh converts it again.
    dlemu_init();
    block_load(img.data(), c.fmt, c.siz, w, h);
    d.setup_texture_tile(0);
    EXPECT_EQ(d.texconv_cnt, 0u);
    EXPECT_EQ(d.tex_obj[0].data, first);
    dlemu_refresh();
    d.setup_texture_tile(0);
    EXPECT_EQ(d.texconv_cnt, 1u);
}

INSTANTIATE_TEST_SUITE_P(Formats, BlockLoadFormats,
                         ::testing::Values(FormatCase{"RGBA16", RGBA, B16, GX_TF_RGB5A3},
                                           FormatCase{"IA16", IA, B16, GX_TF_IA8},
                                           FormatCase{"IA8", IA, B8, GX_TF_IA4},
                                           FormatCase{"I8", I, B8, GX_TF_I8},
                                           FormatCase{"I4", I, B4, GX_TF_I4},
                                           FormatCase{"CI8", CI, B8, GX_TF_C8},
                                           FormatCase{"CI4", CI, B4, GX_TF_C4}),
                         [](const ::testing::TestParamInfo<FormatCase>& i) { return std::string(i.param.name); });

// ---- Uploaded images -------------------------------------------------------------------

// A 5-bit channel widened to 8 bits as the GX layer's decoder does.
u8 widen5(u32 v) { return (u8)(v * 255 / 31); }
u16 rgba5551(u32 r, u32 g, u32 b, u32 a) { return (u16)((r << 11) | (g << 6) | (b << 1) | a); }

TEST_F(DlemuTexture, TheBackEndReceivesTheSourceColours) {
    // An 8 x 4 RGBA16 texture given through segment 6, every texel opaque.
    const u32 w = 8, h = 4;
    std::vector<u8> img(w * h * 2);
    for (u32 i = 0; i < w * h; i++) {
        const u16 c = rgba5551(i % 32, (31 - i) % 32, (i * 3) % 32, 1);
        img[2 * i] = (u8)(c >> 8);
        img[2 * i + 1] = (u8)c;
    }
    ASSERT_NE(dlemu_known_region_add(img.data(), img.size()), 0);
    run({dlenc::segment(6, img.data()),
         settimg(RGBA, B16, 1, 0x06000000),
         settile(LOAD_TILE, RGBA, B16, 0, 0),
         loadblock(LOAD_TILE, w * h - 1, 2048 / 2),
         settile(0, RGBA, B16, 2, 0),
         settilesize(0, 0, 0, w - 1, h - 1)});
    EXPECT_EQ(d.timg_addr, img.data());
    const size_t before = rec_.images.size();
    d.setup_texture_tile(0);
    dlemu_known_region_remove(img.data());

    ASSERT_EQ(rec_.images.size(), before + 1);
    const gx_test::Image& up = rec_.images.back();
    ASSERT_EQ(up.width, (s32)w);
    ASSERT_EQ(up.height, (s32)h);
    ASSERT_EQ(up.data.size(), (size_t)w * h * 4);
    for (u32 i = 0; i < w * h; i++) {
        const u8* px = &up.data[i * 4];
        EXPECT_EQ(px[0], widen5(i % 32)) << i;
        EXPECT_EQ(px[1], widen5((31 - i) % 32)) << i;
        EXPECT_EQ(px[2], widen5((i * 3) % 32)) << i;
        EXPECT_EQ(px[3], 255) << i;
    }
    // A second set-up on the same address uploads nothing new.
    run({settilesize(0, 0, 0, w - 1, h - 1)});
    d.setup_texture_tile(0);
    EXPECT_EQ(rec_.images.size(), before + 1);
}

TEST_F(DlemuTexture, AColourIndexedTextureIsDrawnThroughItsPalette) {
    // CI8 8 x 4, indices 0-31, with a 256-entry palette at texture-memory
    // word 256 (slots 0-15).
    const u32 w = 8, h = 4;
    std::vector<u8> img(w * h);
    for (u32 i = 0; i < w * h; i++) img[i] = (u8)i;
    std::vector<u16> pal(256);
    for (u32 i = 0; i < 256; i++) pal[i] = rgba5551(i % 32, 31 - i % 32, (i / 8) % 32, 1);

    run({settimg(RGBA, B16, 1, ptr(pal.data())),
         settile(LOAD_TILE, 0, 0, 0, 256),
         loadtlut(LOAD_TILE, 256),
         settimg(CI, B8, 1, ptr(img.data())),
         settile(LOAD_TILE, CI, B8, 0, 0),
         loadblock(LOAD_TILE, w * h / 2 - 1, 2048),
         settile(0, CI, B8, 1, 0),
         settilesize(0, 0, 0, w - 1, h - 1)});
    d.setup_texture_tile(0);
    ASSERT_EQ(d.error_count, 0u);
    EXPECT_EQ(d.tex_obj[0].format, GX_TF_C8);
    EXPECT_EQ(d.tex_obj[0].tlut_name, 0);

    const gx_test::Image& up = rec_.images.back();
    ASSERT_EQ(up.data.size(), (size_t)w * h * 4);
    for (u32 i = 0; i < w * h; i++) {
        EXPECT_EQ(up.data[i * 4 + 0], widen5(i % 32)) << i;
        EXPECT_EQ(up.data[i * 4 + 1], widen5(31 - i % 32)) << i;
        EXPECT_EQ(up.data[i * 4 + 2], widen5((i / 8) % 32)) << i;
        EXPECT_EQ(up.data[i * 4 + 3], 255) << i;
    }
}

// ---- Block loads: odd-row swap, sizes, bounds -------------------------------------------

TEST_F(DlemuTexture, ALoadWithoutLineStepUndoesTheOddRowWordSwap) {
    // Without a line step the image holds every odd row with the 32-bit
    // halves of each 64-bit word exchanged; the tile's line gives the width.
    const u32 w = 16, h = 8;
    for (u32 siz : {B4, B8, B16}) {
        SCOPED_TRACE(siz);
        dlemu_refresh();
        dlemu_init();
        std::vector<u8> img = linear_image(w, h, siz);
        const u32 row = w * bits_of(siz) / 8;
        std::vector<u8> swapped = img;
        for (u32 y = 1; y < h; y += 2)
            for (u32 o = 0; o < row; o += 8) {
                std::memcpy(&swapped[y * row + o], &img[y * row + o + 4], 4);
                std::memcpy(&swapped[y * row + o + 4], &img[y * row + o], 4);
            }
        run({settimg(I, siz == B4 ? B16 : siz, 1, ptr(swapped.data())),
             settile(LOAD_TILE, I, siz, 0, 0),
             loadblock(LOAD_TILE, (u32)img.size() / 2 - 1, 0),
             settile(0, I, siz, line_words(w, siz), 0),
             settilesize(0, 0, 0, w - 1, h - 1)});
        d.setup_texture_tile(0);
        ASSERT_EQ(d.error_count, 0u);
        EXPECT_EQ(d.tex_obj[0].width, (s32)w);
        EXPECT_EQ(d.tex_obj[0].height, (s32)h);
        expect_tile0_holds(img, I, siz, w, h, w);
    }
}

TEST_F(DlemuTexture, ABlockLoadReadsNothingPastTheBytesItLoaded) {
    // 8 x 3 texels of 16 bits (48 bytes) in a buffer of exactly that size:
    // the GX image has a fourth row, which must come out empty instead of
    // being read past the buffer.
    const u32 w = 8, h = 3;
    std::unique_ptr<u8[]> img(new u8[w * h * 2]);
    std::vector<u8> lin = linear_image(w, h, B16);
    std::memcpy(img.get(), lin.data(), lin.size());
    run({settimg(I, B16, 1, ptr(img.get())),
         settile(LOAD_TILE, I, B16, 0, 0),
         loadblock(LOAD_TILE, w * h - 1, 1024),
         settile(0, I, B16, 2, 0),
         settilesize(0, 0, 0, w - 1, 3)});
    d.setup_texture_tile(0);
    ASSERT_EQ(d.error_count, 0u);
    ASSERT_EQ(d.tex_obj[0].height, 4);
    expect_tile0_holds(lin, I, B16, w, h, w);
    const u8* out = (const u8*)d.tex_obj[0].data;
    for (u32 x = 0; x < w; x++) EXPECT_EQ(gx_texel(out, B16, 8, x, 3), 0u) << x;
}

TEST_F(DlemuTexture, TheTileClampAndMaskLimitTheHeightOfABlockLoad) {
    const u32 w = 8, h = 16;
    std::vector<u8> img = linear_image(w, h, B8);
    struct Case {
        TileBits bits;
        u32 size_rows;
        s32 height;
    } cases[] = {
        {{}, 16, 16},
        {{.cmt = 2}, 8, 8},                 // clamped to the tile size
        {{.cmt = 0}, 8, 16},                // not clamped: the load's height
        {{.maskt = 2}, 16, 4},              // wraps every 4 rows
        {{.cmt = 2, .maskt = 3}, 12, 8},    // the smaller of both
    };
    for (const Case& c : cases) {
        dlemu_init();
        run({settimg(I, B8, 1, ptr(img.data())),
             settile(LOAD_TILE, I, B8, 0, 0),
             loadblock(LOAD_TILE, w * h / 2 - 1, 2048),
             settile(0, I, B8, 1, 0, c.bits),
             settilesize(0, 0, 0, w - 1, c.size_rows - 1)});
        d.setup_texture_tile(0);
        EXPECT_EQ(d.tex_obj[0].height, c.height) << c.size_rows << " " << c.bits.cmt << " " << c.bits.maskt;
    }
}

TEST_F(DlemuTexture, ABlockLoadPastTextureMemoryIsRefused) {
    std::vector<u8> img(8192);
    // Starting at unit 124, 8 units would run past the last of 128.
    run({settimg(I, B16, 1, ptr(img.data())),
         settile(LOAD_TILE, I, B16, 0, 124 * 4),
         loadblock(LOAD_TILE, 8 * 16 - 1, 0)});
    EXPECT_EQ(d.error_count, 1u);
    for (u32 k = 120; k < 128; k++) EXPECT_EQ(dlemu::tmem_map[k].addr, nullptr) << k;

    // Exactly the last unit still loads.
    run({loadblock(LOAD_TILE, 4 * 16 - 1, 0)});
    EXPECT_EQ(d.error_count, 1u);
    EXPECT_EQ(dlemu::tmem_map[124].addr, img.data());
    EXPECT_EQ(dlemu::tmem_map[127].addr, img.data() + 96);
}

TEST_F(DlemuTexture, LoadsThatDescribeNoTexelsDrawNothing) {
    std::vector<u8> img(256);
    // A block load of fewer texels than one tile row: height 0.
    run({settimg(I, B8, 1, ptr(img.data())),
         settile(LOAD_TILE, I, B8, 0, 0),
         loadblock(LOAD_TILE, 15, 0),
         settile(0, I, B8, 8, 0)});
    d.setup_texture_tile(0);
    EXPECT_EQ(d.error_count, 1u);
    EXPECT_EQ(d.texconv_cnt, 0u);

    // A rectangle whose lower-right corner lies above its upper-left one.
    run({settimg(I, B8, 32, ptr(img.data())),
         settile(LOAD_TILE, I, B8, 0, 64),
         loadtile(LOAD_TILE, 4, 4, 7, 1),
         settile(1, I, B8, 1, 64)});
    d.setup_texture_tile(1);
    EXPECT_EQ(d.error_count, 2u);
    EXPECT_EQ(d.texconv_cnt, 0u);
}

// ---- Tile loads ------------------------------------------------------------------------

TEST_F(DlemuTexture, ATileLoadConvertsTheLoadedRectangle) {
    struct Case {
        u32 siz, img_w, img_h, uls, ult, lrs, lrt;
    } cases[] = {
        {B16, 16, 8, 4, 2, 11, 5},   // 8 x 4 from inside a larger image
        {B8, 32, 8, 8, 0, 23, 7},    // 16 x 8
        {B16, 8, 2, 0, 1, 4, 1},     // 5 x 1: the partly used block is filled too
        {B8, 16, 8, 0, 0, 8, 4},     // 9 x 5
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.img_w * 1000 + c.uls);
        dlemu_refresh();
        dlemu_init();
        std::vector<u8> img = linear_image(c.img_w, c.img_h, c.siz);
        const u32 tw = c.lrs - c.uls + 1, th = c.lrt - c.ult + 1;
        run({settimg(I, c.siz, c.img_w, ptr(img.data())),
             settile(LOAD_TILE, I, c.siz, line_words(tw, c.siz), 0),
             loadtile(LOAD_TILE, c.uls, c.ult, c.lrs, c.lrt),
             settile(0, I, c.siz, line_words(tw, c.siz), 0),
             settilesize(0, c.uls, c.ult, c.lrs, c.lrt)});
        d.setup_texture_tile(0);
        ASSERT_EQ(d.error_count, 0u);
        u32 gw, gh;
        get_slr_wd_ht(c.siz, tw, th, &gw, &gh);
        EXPECT_EQ(d.tex_obj[0].width, (s32)gw);
        EXPECT_EQ(d.tex_obj[0].height, (s32)gh);
        expect_tile0_holds(img, I, c.siz, tw, th, c.img_w, c.uls, c.ult);
    }
}

TEST_F(DlemuTexture, WrapModesFollowTheSizeAndTheTileBits) {
    struct Case {
        u32 siz, width, cms, size_w;
        s32 wrap;
    } cases[] = {
        {B8, 24, 0, 24, GX_CLAMP},     // not a power of two
        {B4, 24, 0, 24, GX_CLAMP},     // a whole number of 4-bit blocks, still clamped
        {B8, 32, 3, 64, GX_MIRROR},    // clamp + mirror, texture smaller than the tile
        {B8, 32, 3, 32, GX_CLAMP},     // clamp + mirror, texture as large as the tile
        {B8, 32, 2, 64, GX_CLAMP},
        {B8, 32, 1, 32, GX_MIRROR},
        {B8, 32, 0, 32, GX_REPEAT},
        {B4, 32, 0, 32, GX_REPEAT},
        {B8, 1024, 0, 1024, GX_CLAMP}, // beyond 512
    };
    for (const Case& c : cases) {
        dlemu_refresh();
        dlemu_init();
        std::vector<u8> img = linear_image(1024, 4, c.siz);
        TileBits tb;
        tb.cms = c.cms;
        run({settimg(I, c.siz, 1024, ptr(img.data())),
             settile(LOAD_TILE, I, c.siz, 0, 0),
             loadtile(LOAD_TILE, 0, 0, c.width - 1, 3),
             settile(0, I, c.siz, line_words(c.width, c.siz), 0, tb),
             settilesize(0, 0, 0, c.size_w - 1, 3)});
        d.setup_texture_tile(0);
        EXPECT_EQ(d.tex_obj[0].width, (s32)c.width);
        EXPECT_EQ(d.tex_obj[0].wrap_s, c.wrap)
            << c.width << " siz " << c.siz << " cms " << c.cms << " size " << c.size_w;
        EXPECT_EQ(d.tex_obj[0].wrap_t, GX_REPEAT);
    }
}

TEST_F(DlemuTexture, FilteringIsNearestUnlessBilinearOutsideCopyMode) {
    std::vector<u8> img = linear_image(8, 4, B8);
    struct Case {
        u32 othermode_h;
        s32 filter;
    } cases[] = {
        {0, GX_NEAR},
        {0x2000, GX_LINEAR},             // bilinear
        {0x3000, GX_LINEAR},             // average
        {0x2000 | 0x200000, GX_NEAR},    // bilinear in copy cycle
    };
    for (const Case& c : cases) {
        dlemu_init();
        d.othermode_h = c.othermode_h;
        block_load(img.data(), I, B8, 8, 4);
        d.setup_texture_tile(0);
        EXPECT_EQ(d.tex_obj[0].min_filter, c.filter) << std::hex << c.othermode_h;
        EXPECT_EQ(d.tex_obj[0].mag_filter, c.filter) << std::hex << c.othermode_h;
    }
}

// ---- Tiles without a texture ---------------------------------------------------------

TEST_F(DlemuTexture, ATileWithoutLineOrWithoutLoadKeepsTheMapsTexture) {
    const GXTexObj placeholder = d.tex_obj[0];
    ASSERT_NE(placeholder.data, nullptr);

    run({settile(0, I, B8, 0, 0)});  // line 0
    d.setup_texture_tile(0);
    EXPECT_EQ(d.error_count, 0u);

    run({settile(0, I, B8, 2, 64)});  // a unit no load reached
    d.setup_texture_tile(0);
    EXPECT_EQ(d.error_count, 1u);
    EXPECT_EQ(d.tex_obj[0].data, placeholder.data);
    EXPECT_EQ(d.texconv_cnt, 0u);
}

TEST_F(DlemuTexture, AFullCacheReportsTextureOverAndIsEmptiedAtTheNextStart) {
    std::vector<u8> a = linear_image(8, 4, B8), b = linear_image(8, 4, B8);
    block_load(a.data(), I, B8, 8, 4);
    d.setup_texture_tile(0);
    const void* loaded = d.tex_obj[0].data;

    // Leave less than one texture of room.
    texture_cache_data.alloc_ptr = texture_cache_data.arena_end - 16;
    g_pc_verbose = 1;
    ::testing::internal::CaptureStdout();
    block_load(b.data(), I, B8, 8, 4);
    d.setup_texture_tile(0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    g_pc_verbose = 0;
    EXPECT_NE(out.find("TEXTURE OVER!!\n"), std::string::npos) << out;
    EXPECT_EQ(d.error_count, 1u);
    EXPECT_EQ(d.tex_obj[0].data, loaded);  // the map keeps what it had
    EXPECT_EQ(texture_cache_data.overflow, 1);

    dlemu_init();
    EXPECT_EQ(texture_cache_data.overflow, 0);
    EXPECT_EQ(texture_cache_num, 0);
    block_load(b.data(), I, B8, 8, 4);
    d.setup_texture_tile(0);
    EXPECT_EQ(d.error_count, 0u);
    EXPECT_EQ(d.texconv_cnt, 1u);
}

TEST_F(DlemuTexture, ThirtyTwoBitTexelsAreReportedAndComeOutEmpty) {
    // Fill the arena with a pattern first, so stale bytes would show.
    std::memset(texture_buffer_data, 0x5A, 4096);
    std::vector<u8> img(8 * 4 * 4, 0xFF);
    g_pc_verbose = 1;
    ::testing::internal::CaptureStdout();
    run({settimg(RGBA, B32, 1, ptr(img.data())),
         settile(LOAD_TILE, RGBA, B32, 0, 0),
         loadblock(LOAD_TILE, (u32)img.size() / 2 - 1, 0),
         settile(0, RGBA, B32, 4, 0),
         settilesize(0, 0, 0, 7, 3)});
    d.setup_texture_tile(0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    g_pc_verbose = 0;
    EXPECT_NE(out.find("G_IM_SIZ_32b"), std::string::npos) << out;
    ASSERT_EQ(d.tex_obj[0].format, GX_TF_RGBA8);
    const u8* conv = (const u8*)d.tex_obj[0].data;
    for (u32 i = 0; i < 8 * 4 * 4; i++) ASSERT_EQ(conv[i], 0) << i;
}

// ---- Tile records ----------------------------------------------------------------------

TEST_F(DlemuTexture, TileSizeRecordsBothForms) {
    // Earlier form: 10.2 corners, kept as sixteenths with the size - 1.
    run({raw((0xF2ull << 24) | (6u << 12) | 10u, (3u << 24) | (70u << 12) | 42u)});
    EXPECT_EQ(d.tile_size[3].first, (6u << 12) | (((70u - 6u) >> 2) & 0x3FF));
    EXPECT_EQ(d.tile_size[3].second, (3u << 24) | (10u << 12) | (((42u - 10u) >> 2) & 0x3FF));
    EXPECT_EQ(d.dirty[dlemu::DIRTY_TILE0 + 3], 1);

    // New form: bits 0-23 as they stand, 0xF2 and the form bit added.
    run({raw((0xF2ull << 24) | 0x123456u, 0x80000000u | (5u << 24) | 0xABCDEFu)});
    EXPECT_EQ(d.tile_size[5].first, 0xF2123456u);
    EXPECT_EQ(d.tile_size[5].second, 0x85ABCDEFu);
}

TEST_F(DlemuTexture, ANewFormTileBindsTheCurrentImageUntilAnEarlierFormTileReplacesIt) {
    std::vector<u8> img(64 * 16 * 2);
    run({settimg_native(RGBA, B16, 64, 16, ptr(img.data())), settile_native(2, 3, GX_MIRROR, GX_CLAMP)});
    EXPECT_EQ(d.tile_selkor_on[2], 1);
    EXPECT_EQ(d.tile_selkor[2] >> 24, 0xD2u);
    EXPECT_EQ((d.tile_selkor[2] >> 16) & 7, 2u);
    EXPECT_EQ(d.tile_desc[2].w0, 0u);
    EXPECT_EQ(d.tile_timg[2].addr, img.data());
    EXPECT_EQ(d.tex_info[2].image, img.data());
    EXPECT_EQ(d.tex_info[2].width, 64);
    EXPECT_EQ(d.tex_info[2].height, 16);
    EXPECT_EQ(d.tile_size[2].first & 0x3FF, 63u);
    EXPECT_EQ(d.tile_size[2].second & 0x3FF, 15u);
    EXPECT_EQ(d.tile_size[2].second >> 31, 1u);
    EXPECT_EQ(d.dirty[dlemu::DIRTY_TILE0 + 2], 1);

    // Native images are not entered into texture memory.
    run({loadblock(2, 255, 0)});
    EXPECT_EQ(dlemu::tmem_map[0].addr, nullptr);

    run({settile(2, RGBA, B16, 4, 0)});
    EXPECT_EQ(d.tile_selkor_on[2], 0);
    EXPECT_EQ(d.tile_selkor[2], 0u);
}

// ---- Palettes ----------------------------------------------------------------------------

TEST_F(DlemuTexture, PalettesFillTheirSlotsAndNeverRunPastTheLast) {
    struct Case {
        u32 tmem, count;
        s32 first_slot, slots;  // -1: refused
    } cases[] = {
        {256, 256, 0, 16},
        {256 + 16 * 5, 16, 5, 1},
        {256 + 16 * 14, 20, 14, 2},   // a part group still gets its own slot
        {256 + 16 * 1, 256, -1, 0},   // would need slots 1-16
        {256 + 16 * 15, 32, -1, 0},
    };
    std::vector<u16> pal(256);
    for (u32 i = 0; i < 256; i++) pal[i] = rgba5551(i % 32, 0, 0, i & 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmem * 1000 + c.count);
        dlemu_refresh();
        dlemu_init();
        for (auto& t : g_gx.tlut) t = PCGXTlut{};
        run({settimg(RGBA, B16, 1, ptr(pal.data())), settile(LOAD_TILE, 0, 0, 0, c.tmem), loadtlut(LOAD_TILE, c.count)});
        if (c.first_slot < 0) {
            EXPECT_EQ(d.error_count, 1u);
            for (const auto& t : g_gx.tlut) EXPECT_EQ(t.data, nullptr);
            continue;
        }
        EXPECT_EQ(d.error_count, 0u);
        for (s32 s = 0; s < 16; s++) {
            const bool used = s >= c.first_slot && s < c.first_slot + c.slots;
            if (!used) {
                EXPECT_EQ(g_gx.tlut[s].data, nullptr) << s;
                continue;
            }
            const u32 k = (u32)(s - c.first_slot);
            ASSERT_NE(g_gx.tlut[s].data, nullptr) << s;
            EXPECT_EQ(g_gx.tlut[s].format, GX_TL_RGB5A3);
            EXPECT_EQ(g_gx.tlut[s].count, (s32)(c.count - 16 * k));
            EXPECT_EQ(g_gx.tlut[s].big_endian, 0);
            EXPECT_EQ(d.tlut_src[s], pal.data() + 16 * k);
            const u16* e = (const u16*)g_gx.tlut[s].data;
            for (u32 j = 0; j < 16 && 16 * k + j < c.count; j++)
                ASSERT_EQ(e[j], rgba5551_to_rgb5a3(pal[16 * k + j])) << s << " " << j;
        }
    }
}

TEST_F(DlemuTexture, APaletteChangedInPlaceIsLoadedAgain) {
    // Earlier form: the same address is compared by its first entry.
    std::vector<u16> pal(16, 0x1235);
    const Gfx cmds[] = {settimg(RGBA, B16, 1, ptr(pal.data())), settile(LOAD_TILE, 0, 0, 0, 256 + 16 * 9),
                        loadtlut(LOAD_TILE, 16)};
    auto load = [&] {
        g_gx.tlut[9].data = nullptr;
        run({cmds[0], cmds[1], cmds[2]});
        return g_gx.tlut[9].data != nullptr;
    };
    std::memset(dlemu::s_tlut_first_word, 0, sizeof(dlemu::s_tlut_first_word));
    EXPECT_TRUE(load());   // first load
    EXPECT_FALSE(load());  // first entry differs from the recorded 0: noted, not loaded
    EXPECT_TRUE(load());   // ... so this one loads
    EXPECT_FALSE(load());  // unchanged now
    pal[0] = 0x4321;
    EXPECT_FALSE(load());
    EXPECT_TRUE(load());
    // ... with the new colours, not the first conversion's.
    EXPECT_EQ(((const u16*)g_gx.tlut[9].data)[0], rgba5551_to_rgb5a3(0x4321));
    EXPECT_EQ(((const u16*)g_gx.tlut[9].data)[1], rgba5551_to_rgb5a3(0x1235));

    // New console's form: the entry is recorded at load time.
    std::vector<u16> native(16, 0x8123);
    auto load_native = [&] {
        g_gx.tlut[4].data = nullptr;
        run({loadtlut_native(4, 16, ptr(native.data()))});
        return g_gx.tlut[4].data == native.data();
    };
    EXPECT_TRUE(load_native());
    EXPECT_FALSE(load_native());
    native[0] = 0x8456;
    EXPECT_FALSE(load_native());
    EXPECT_TRUE(load_native());
    EXPECT_EQ(g_gx.tlut[4].count, 16);
    EXPECT_EQ(g_gx.tlut[4].big_endian, 0);
}

TEST_F(DlemuTexture, PaletteConversionNeedsAKind) {
    std::vector<u16> pal(16, 0xFFFF);
    EXPECT_EQ(d.tlutconv_new(pal.data(), 0, 16), nullptr);
    EXPECT_EQ(d.error_count, 1u);
    EXPECT_EQ(d.tlutconv_new(nullptr, 0x8000, 16), nullptr);
    u16* conv = d.tlutconv_new(pal.data(), 0x8000, 16);
    ASSERT_NE(conv, nullptr);
    EXPECT_EQ(d.tlutconv_new(pal.data(), 0x8000, 16), conv);
    u16 ia[2] = {0x1234, 0xAB00}, out[2];
    d.tlutconv(ia, out, 2, 1);
    EXPECT_EQ(out[0], 0x3412);
    EXPECT_EQ(out[1], 0x00AB);
}

// ---- Small conversions ---------------------------------------------------------------------

TEST(DlemuTextureConversions, ColoursSizesAndTheOddRowSwap) {
    const struct {
        u32 in, out;
    } colours[] = {{0xFFFF, 0xFFFF}, {0xF801, 0xFC00}, {0xF800, 0x0F00}, {0x0001, 0x8000}, {0x0000, 0x0000},
                   {0x07C0, 0x00F0}, {0x003E, 0x000F}};
    for (const auto& c : colours) EXPECT_EQ(rgba5551_to_rgb5a3(c.in), c.out) << std::hex << c.in;

    const struct {
        u32 offset, swap, out;
    } swaps[] = {{32, 0, 32}, {32, 4, 36}, {36, 4, 32}, {64, 4, 64}, {40, 4, 44}, {100, 4, 96}};
    for (const auto& s : swaps) EXPECT_EQ(dlemu_class.tmem_swap(s.offset, s.swap), s.out) << s.offset << " " << s.swap;

    const struct {
        u32 siz, w, h, bytes;
    } sizes[] = {{B4, 8, 8, 32}, {B4, 9, 1, 64}, {B8, 8, 4, 32}, {B16, 5, 5, 128}, {B32, 4, 4, 64}};
    for (const auto& s : sizes) EXPECT_EQ(get_slr_tex_siz(s.siz, s.w, s.h), s.bytes) << s.siz;
    // A size that cannot be held is reported as the largest, so no
    // allocation can satisfy it.
    EXPECT_EQ(get_slr_tex_siz(B32, 0xFFFF0, 0xFFFF0), 0xFFFFFFFFu);
    EXPECT_EQ(get_slr_tlut_siz(16), 32u);
    EXPECT_EQ(get_slr_tlut_siz(17), 64u);
    EXPECT_EQ(get_slr_tlut_siz(256), 512u);
}

}  // namespace

namespace {

// ---- Through the dirty check of a drawn triangle ---------------------------------------

TEST_F(DlemuTexture, ATexturedTriangleConvertsItsTextureInTheFirstFrameOnly) {
    const u32 w = 8, h = 4;
    std::vector<u8> img = linear_image(w, h, B8);
    const dlenc::ListVtx verts[3] = {dlenc::vertex(0, 0, 0, 0, 0), dlenc::vertex(10, 0, 0, 256, 0),
                                     dlenc::vertex(0, 10, 0, 0, 128)};
    dlenc::List list;
    list.add({dlenc::texture(0x8000, 0x8000, 0, 0, true),
              settimg(I, B8, 1, ptr(img.data())),
              settile(LOAD_TILE, I, B8, 0, 0),
              loadblock(LOAD_TILE, w * h / 2 - 1, 2048),
              settile(0, I, B8, 1, 0),
              settilesize(0, 0, 0, w - 1, h - 1),
              dlenc::vtx(verts, 3, 0),
              dlenc::tri1(0, 1, 2),
              dlenc::end()});

    u32 conversions[2];
    for (int frame = 0; frame < 2; frame++) {
        dlemu_init();
        d.dlemu_taskstart_r(list.data());
        conversions[frame] = d.texconv_cnt;
        EXPECT_EQ(d.error_count, 0u) << frame;
        EXPECT_EQ(d.tex_obj[0].format, GX_TF_I8) << frame;
        EXPECT_EQ(d.tex_info[0].width, w) << frame;
        EXPECT_EQ(d.tex_info[0].height, h) << frame;
        dlemu_cleanup();
    }
    EXPECT_EQ(conversions[0], 1u);
    EXPECT_EQ(conversions[1], 0u);

    // One upload of the texture over both frames, and both draws sample it.
    s32 uploads = 0;
    for (const gx_test::Image& im : rec_.images)
        if (im.width == (s32)w && im.height == (s32)h && im.format == PC_GFX_TEXFMT_RGBA8 &&
            im.data.size() == (size_t)w * h * 4 && im.data[0] == (u8)texel_value(0, 0, B8))
            uploads++;
    EXPECT_EQ(uploads, 1);
    ASSERT_EQ(draws().size(), 2u);
    EXPECT_NE(draws()[0].state.bound_texture[0], 0);
    EXPECT_EQ(draws()[0].state.bound_texture[0], draws()[1].state.bound_texture[0]);
}

}  // namespace

namespace {

// ---- A cached copy too small for a later use ------------------------------------------

TEST_F(DlemuTexture, ALargerUseOfACachedAddressIsConvertedAgain) {
    // Stale arena bytes would show where nothing was converted.
    std::memset(texture_buffer_data, 0x5A, 8192);
    std::vector<u8> img = linear_image(16, 8, B8);

    // First the top-left 8 x 4 texels of the image, then the whole of it.
    run({settimg(I, B8, 16, ptr(img.data())),
         settile(LOAD_TILE, I, B8, 0, 0),
         loadtile(LOAD_TILE, 0, 0, 7, 3),
         settile(0, I, B8, 1, 0),
         settilesize(0, 0, 0, 7, 3)});
    d.setup_texture_tile(0);
    ASSERT_EQ(d.texconv_cnt, 1u);
    const void* small = d.tex_obj[0].data;

    // The same size again is the cached copy.
    d.setup_texture_tile(0);
    EXPECT_EQ(d.texconv_cnt, 1u);

    run({loadtile(LOAD_TILE, 0, 0, 15, 7), settile(0, I, B8, 2, 0), settilesize(0, 0, 0, 15, 7)});
    d.setup_texture_tile(0);
    EXPECT_EQ(d.texconv_cnt, 2u);
    EXPECT_NE(d.tex_obj[0].data, small);
    ASSERT_EQ(d.tex_obj[0].width, 16);
    ASSERT_EQ(d.tex_obj[0].height, 8);
    expect_tile0_holds(img, I, B8, 16, 8, 16);

    // From now on the larger copy serves the address, the smaller use too.
    const void* large = d.tex_obj[0].data;
    run({loadtile(LOAD_TILE, 0, 0, 7, 3), settile(0, I, B8, 1, 0), settilesize(0, 0, 0, 7, 3)});
    d.setup_texture_tile(0);
    EXPECT_EQ(d.texconv_cnt, 2u);
    EXPECT_EQ(d.tex_obj[0].data, large);
}

TEST_F(DlemuTexture, ALongerPaletteAtACachedAddressIsConvertedAgain) {
    std::vector<u16> pal(256);
    for (u32 i = 0; i < 256; i++) pal[i] = rgba5551(i % 32, i / 32, 0, 1);
    run({settimg(RGBA, B16, 1, ptr(pal.data())), settile(LOAD_TILE, 0, 0, 0, 256 + 16 * 15), loadtlut(LOAD_TILE, 16)});
    ASSERT_NE(g_gx.tlut[15].data, nullptr);
    run({settile(LOAD_TILE, 0, 0, 0, 256), loadtlut(LOAD_TILE, 256)});
    ASSERT_EQ(d.error_count, 0u);
    const u16* e = (const u16*)g_gx.tlut[0].data;
    ASSERT_NE(e, nullptr);
    for (u32 i = 0; i < 256; i++) ASSERT_EQ(e[i], rgba5551_to_rgb5a3(pal[i])) << i;
}

}  // namespace

namespace {

// ---- The cache key is the address alone --------------------------------------------------

TEST_F(DlemuTexture, AnotherFormatOnACachedAddressGetsTheFirstConversion) {
    // Tile 0 reads the loaded bytes as I8, tile 1 the same bytes as IA8:
    // both draw from the one copy made for tile 0.
    const u32 w = 8, h = 4;
    std::vector<u8> img = linear_image(w, h, B8);
    block_load(img.data(), I, B8, w, h);
    d.setup_texture_tile(0);
    ASSERT_EQ(d.texconv_cnt, 1u);
    run({settile(1, IA, B8, 1, 0), settilesize(1, 0, 0, w - 1, h - 1)});
    d.setup_texture_tile(1);
    EXPECT_EQ(d.error_count, 0u);
    EXPECT_EQ(d.texconv_cnt, 1u);
    EXPECT_EQ(d.tex_obj[1].data, d.tex_obj[0].data);
    EXPECT_EQ(d.tex_obj[1].format, GX_TF_IA4);
    EXPECT_EQ(d.tex_info[1].format, IA);
}

// ---- Rectangles at the top of the 32-bit range ----------------------------------------------

TEST_F(DlemuTexture, RectanglesAtTheTopOfTheIndexRangeEndInsteadOfWrapping) {
    // One block is converted for a rectangle whose last block starts near
    // 0xFFFFFFFF; the next block start must not wrap round to 0 and go on.
    struct Case {
        u32 siz, s0, t0, s1, t1;
    } cases[] = {
        {B8, 0xFFFFFFF8u, 0, 0xFFFFFFFFu, 0},
        {B8, 0, 0xFFFFFFFCu, 0, 0xFFFFFFFFu},
        {B16, 0xFFFFFFFCu, 0xFFFFFFFCu, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {B4, 0xFFFFFFF8u, 0xFFFFFFF8u, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    u8 src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.siz);
        alignas(32) u8 dst[64];
        std::memset(dst, 0xEE, sizeof(dst));
        d.texconv_cnt = 0;
        // Only the 8 source bytes may be read; exactly one 32-byte block is
        // written.
        d.texconv_tile(src, dst, 1, I, c.siz, c.s0, c.t0, c.s1, c.t1, 0, sizeof(src));
        EXPECT_EQ(d.texconv_cnt, 1u);
        for (u32 k = 32; k < 64; k++) ASSERT_EQ(dst[k], 0xEE) << k;
    }

    // A rectangle as wide or as high as the whole range cannot be held.
    const u8* before = texture_cache_data.alloc_ptr;
    EXPECT_EQ(d.texconv_tile_new(src, 1, I, B8, 0, 0, 0xFFFFFFFFu, 0, 0, sizeof(src)), nullptr);
    EXPECT_EQ(d.texconv_tile_new(src, 1, I, B8, 0, 0, 0, 0xFFFFFFFFu, 0, sizeof(src)), nullptr);
    EXPECT_EQ(texture_cache_data.alloc_ptr, before);
    EXPECT_EQ(d.texconv_cnt, 1u);
}

}  // namespace
