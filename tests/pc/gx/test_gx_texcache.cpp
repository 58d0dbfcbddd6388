// GXLoadTexObj and the decoded-texture cache, with a recording back-end
// table in place of a GPU: one miss then hits, what the key notices, halving
// when full, screen captures first, and the HD-pack hooks.
#include "pc_gx_texture.h"

#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gx_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// The HD texture packs as this test wants them: a replacement for one
// address, a load still running for another. This program defines every
// function of the packs' stand-in, so the stand-in is never linked in.
namespace {
const void* g_pack_addr = nullptr;     // has a replacement
const void* g_pack_twin = nullptr;     // the same picture at another address
s32 g_pack_handle = 0;
const void* g_pending_addr = nullptr;  // replacement still loading
std::vector<s32> g_touched;
}  // namespace

s32 pc_texture_pack_active(void) { return g_pack_addr || g_pending_addr ? 1 : 0; }
s32 pc_texture_pack_lookup(const void* data, u32, s32, s32, s32, const void*, s32, s32, s32*, s32*, s32* out_index,
                           u64* out_pending) {
    if (data && (data == g_pack_addr || data == g_pack_twin)) {
        *out_index = 5;
        return g_pack_handle;
    }
    if (data && data == g_pending_addr) *out_pending = 77;
    return 0;
}
void pc_texture_pack_touch(s32 index) { g_touched.push_back(index); }
void pc_texture_pack_init(void) {}
void pc_texture_pack_frame(void) {}
void pc_texture_pack_preload_all(void) {}
void pc_texture_pack_shutdown(void) {}

namespace {

struct Image {
    s32 w, h, format;
    std::vector<u8> bytes;
};
int g_uploads;

// Each slot's image lives in the slot's back-end pointer, which moves with
// the slot when the slot array grows.
s32 rec_tex_image(PCGfxTexture* tex, s32 w, s32 h, s32 format, const void* data, u64 size) {
    const u8* p = static_cast<const u8*>(data);
    delete static_cast<Image*>(tex->backend);
    tex->backend = new Image{w, h, format, std::vector<u8>(p, p + size)};
    tex->width = u32(w);
    tex->height = u32(h);
    tex->format = u32(format);
    g_uploads++;
    return 1;
}
void rec_tex_free(PCGfxTexture* tex) {
    delete static_cast<Image*>(tex->backend);
    tex->backend = nullptr;
}
void rec_noop() {}
void rec_size(s32* w, s32* h) { *w = 640, *h = 480; }
void rec_vsync(s32) {}
void rec_subimage(PCGfxTexture*, s32, s32, s32, s32, s32, const void*) {}
void rec_mipmap(PCGfxTexture*) {}
void rec_clear(s32, s32, const f32*, f32) {}
void rec_draw_gx(s32, const PCGXVertex*, s32, u32) {}
void rec_draw_ui(s32, const PCGfxUIVertex*, s32, const u16*, s32, f32, f32) {}
void rec_read(s32, s32, s32, s32, s32, u8*) {}

const PCGfxBackend kRecorder = {rec_noop,     rec_size,    rec_vsync,   rec_noop,    rec_tex_image,
                                rec_subimage, rec_mipmap,  rec_tex_free, rec_clear,  rec_draw_gx,
                                rec_draw_ui,  rec_read,    "recorder",   0,           0,
                                nullptr,      nullptr};

class TexCache : public ::testing::Test {
protected:
    void SetUp() override {
        pc_gfx_set_backend(&kRecorder);
        pc_gx_init();
        g_uploads = 0;
        g_touched.clear();
        g_pack_addr = g_pack_twin = g_pending_addr = nullptr;
        g_pack_handle = 0;
    }
    void TearDown() override {
        pc_gx_shutdown();
        pc_gfx_set_backend(nullptr);
    }

    static s32 entries() {
        s32 n = 0;
        pc_gx_texture_cache_entries(&n);
        return n;
    }
    static void counts(u32 want_hits, u32 want_misses) {
        u32 h = 0, m = 0;
        pc_gx_texture_cache_counts(&h, &m);
        EXPECT_EQ(h, want_hits);
        EXPECT_EQ(m, want_misses);
    }
    static GXTexObj obj(void* data, u16 w, u16 h, GXTexFmt fmt, GXTexWrapMode ws = GX_REPEAT,
                        GXTexWrapMode wt = GX_REPEAT) {
        GXTexObj o;
        GXInitTexObj(&o, data, w, h, fmt, ws, wt, 0);
        return o;
    }
    static GXTexObj ci8(void* data, u16 w, u16 h, u32 slot) {
        GXTexObj o;
        GXInitTexObjCI(&o, data, w, h, GX_TF_C8, GX_CLAMP, GX_CLAMP, 0, slot);
        return o;
    }
    static const Image& image_of(s32 handle) {
        static const Image kNone{};
        const PCGfxTexture* t = pc_gfx_tex_obj(handle);
        return t && t->backend ? *static_cast<const Image*>(t->backend) : kNone;
    }
};

TEST_F(TexCache, SameObjectTwiceDecodesOnceThenHits) {
    std::vector<u8> texels(32);
    for (int i = 0; i < 32; i++) texels[i] = u8(i * 8);
    GXTexObj o = obj(texels.data(), 8, 4, GX_TF_I8);
    g_gx.dirty = 0;
    GXLoadTexObj(&o, GX_TEXMAP2);
    counts(0, 1);
    const s32 handle = o.handle;
    ASSERT_NE(handle, 0);
    EXPECT_EQ(pc_gx_texture_map_handle(2), handle);
    EXPECT_EQ(g_gx.texmap[2].width, 8);
    EXPECT_EQ(g_gx.texmap[2].height, 4);
    EXPECT_EQ(g_gx.texmap[2].format, GX_TF_I8);
    EXPECT_TRUE(g_gx.dirty & PC_GX_DIRTY_TEXTURES);

    // The upload is the decoded RGBA8 picture.
    const Image& img = image_of(handle);
    EXPECT_EQ(img.w, 8);
    EXPECT_EQ(img.h, 4);
    EXPECT_EQ(img.format, PC_GFX_TEXFMT_RGBA8);
    ASSERT_EQ(img.bytes.size(), 8u * 4 * 4);
    EXPECT_EQ(img.bytes[4 * 9 + 0], texels[9]);  // texel (1, 1) of one 8 x 4 tile
    EXPECT_EQ(img.bytes[4 * 9 + 3], texels[9]);

    g_gx.dirty = 0;
    GXLoadTexObj(&o, GX_TEXMAP5);
    counts(1, 1);
    EXPECT_EQ(g_uploads, 1);
    EXPECT_EQ(entries(), 1);
    EXPECT_EQ(pc_gx_texture_map_handle(5), handle);
    EXPECT_TRUE(g_gx.dirty & PC_GX_DIRTY_TEXTURES);

    // Maps above 7 are ignored.
    GXLoadTexObj(&o, GXTexMapID(8));
    counts(1, 1);
    EXPECT_EQ(pc_gx_texture_map_handle(8), 0);
}

TEST_F(TexCache, ContentHashSeesTheEndsOfLargeTexturesAndAllOfSmallOnes) {
    struct C { const char* what; u16 w, h; GXTexFmt fmt; size_t changed; bool noticed; };
    const C cases[] = {
        {"large, middle byte", 32, 32, GX_TF_RGBA8, 2000, false},
        {"large, inside the first 256 bytes", 32, 32, GX_TF_RGBA8, 255, true},
        {"large, inside the last 256 bytes", 32, 32, GX_TF_RGBA8, 4096 - 256, true},
        {"large, just before the last 256", 32, 32, GX_TF_RGBA8, 4096 - 257, false},
        {"512 bytes, middle", 32, 16, GX_TF_I8, 300, true},
        {"small, middle", 16, 16, GX_TF_I8, 128, true},
        {"I4 of 2048 bytes counts 4 bits a texel", 64, 64, GX_TF_I4, 1000, false},
    };
    for (const C& c : cases) {
        SCOPED_TRACE(c.what);
        pc_gx_texture_cache_invalidate();
        std::vector<u8> data(pc_gx_tex_tiled_size(c.fmt, c.w, c.h), 0x11);
        GXTexObj o = obj(data.data(), c.w, c.h, c.fmt);
        GXLoadTexObj(&o, GX_TEXMAP0);
        const s32 first = o.handle;
        data[c.changed] ^= 0xFF;
        GXLoadTexObj(&o, GX_TEXMAP0);
        EXPECT_EQ(entries(), c.noticed ? 2 : 1);
        EXPECT_EQ(o.handle != first, c.noticed);
    }
}

TEST_F(TexCache, IndexedTexturesAreKeyedByTheirPalette) {
    std::vector<u8> texels(32, 1);  // every texel uses entry 1
    // Two palettes, entry 1 red or blue (RGB5A3, big-endian as loaded).
    std::vector<u8> red = {0x80, 0x00, 0xFC, 0x00}, blue = {0x80, 0x00, 0x80, 0x1F};
    GXTlutObj t;
    GXInitTlutObj(&t, red.data(), GX_TL_RGB5A3, 2);
    GXLoadTlut(&t, 3);
    GXTexObj o = ci8(texels.data(), 8, 4, 3);
    GXLoadTexObj(&o, GX_TEXMAP0);
    const s32 with_red = o.handle;
    EXPECT_EQ(image_of(with_red).bytes[0], 255);

    GXInitTlutObj(&t, blue.data(), GX_TL_RGB5A3, 2);
    GXLoadTlut(&t, 3);
    GXLoadTexObj(&o, GX_TEXMAP0);
    EXPECT_EQ(entries(), 2);
    EXPECT_NE(o.handle, with_red);
    EXPECT_EQ(image_of(o.handle).bytes[2], 255);

    // Back to the first palette: found again.
    GXInitTlutObj(&t, red.data(), GX_TL_RGB5A3, 2);
    GXLoadTlut(&t, 3);
    GXLoadTexObj(&o, GX_TEXMAP0);
    EXPECT_EQ(o.handle, with_red);
    // The same palette rewritten in place changes its hash.
    red[3] = 0x01;
    GXLoadTexObj(&o, GX_TEXMAP0);
    EXPECT_EQ(entries(), 3);
    // Marked host order: a different palette again.
    pc_gx_tlut_set_native_le(3);
    EXPECT_EQ(g_gx.tlut[3].big_endian, pc_gx_tlut_force_be());
    GXLoadTexObj(&o, GX_TEXMAP0);
    const bool forced = pc_gx_tlut_force_be() != 0;
    EXPECT_EQ(entries(), forced ? 3 : 4);
    counts(forced ? 2u : 1u, forced ? 3u : 4u);
}

TEST_F(TexCache, IndexedTextureWithAnEmptySlotDecodesTheGreyRamp) {
    std::vector<u8> texels(32, 0x40);
    GXTexObj o = ci8(texels.data(), 8, 4, 9);  // slot 9 never loaded
    GXLoadTexObj(&o, GX_TEXMAP0);
    const Image& img = image_of(o.handle);
    EXPECT_EQ(img.bytes[0], 0x40);
    EXPECT_EQ(img.bytes[1], 0x40);
    EXPECT_EQ(img.bytes[2], 0x40);
    EXPECT_EQ(img.bytes[3], 255);
    const PCGXTexCacheEntry& e = pc_gx_texture_cache_entries(nullptr)[0];
    EXPECT_EQ(e.tlut_name, 9);
    EXPECT_EQ(e.tlut_data, nullptr);
    EXPECT_EQ(e.tlut_hash, 0u);
    // A palette name on a direct format is not part of the key.
    GXTexObj d = obj(texels.data(), 8, 4, GX_TF_I8);
    d.tlut_name = 3;
    GXLoadTexObj(&d, GX_TEXMAP0);
    EXPECT_EQ(pc_gx_texture_cache_entries(nullptr)[1].tlut_name, -1);
}

TEST_F(TexCache, TexturesTheDecoderCannotMakeAreOneWhiteTexel) {
    std::vector<u8> data(pc_gx_tex_tiled_size(GX_TF_I8, 1025, 4), 0);
    struct C { void* data; u16 w, h; };
    const C cases[] = {{data.data(), 1025, 4}, {nullptr, 8, 4}, {data.data(), 0, 4}};
    for (const C& c : cases) {
        GXTexObj o = obj(c.data, c.w, c.h, GX_TF_I8);
        GXLoadTexObj(&o, GX_TEXMAP0);
        const Image& img = image_of(o.handle);
        EXPECT_EQ(img.w, 1);
        EXPECT_EQ(img.h, 1);
        EXPECT_EQ(img.bytes, (std::vector<u8>{255, 255, 255, 255}));
    }
}

TEST_F(TexCache, WrapAndFilterAreAppliedOnlyWhenTheyChange) {
    std::vector<u8> data(32, 7);
    GXTexObj o = obj(data.data(), 8, 4, GX_TF_I8, GX_CLAMP, GX_MIRROR);
    GXInitTexObjLOD(&o, GX_NEAR, GX_LINEAR, 0, 0, 0, 0, 0, GX_ANISO_1);
    GXLoadTexObj(&o, GX_TEXMAP0);
    const PCGfxTexture* tex = pc_gfx_tex_obj(o.handle);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->wrap_s, PC_GFX_WRAP_CLAMP);
    EXPECT_EQ(tex->wrap_t, PC_GFX_WRAP_MIRROR);
    EXPECT_EQ(tex->min_filter, PC_GFX_FILTER_NEAREST);
    EXPECT_EQ(tex->mag_filter, PC_GFX_FILTER_NEAREST);  // the min filter decides both
    const s32 version = tex->version;

    GXLoadTexObj(&o, GX_TEXMAP1);  // same parameters: no calls
    EXPECT_EQ(tex->version, version);

    struct C { s32 ws, wt, min; s32 want_s, want_t, want_filter; };
    const C cases[] = {
        {GX_REPEAT, GX_REPEAT, GX_LIN_MIP_LIN, 1, 1, 1},
        {7, GX_CLAMP, GX_NEAR_MIP_NEAR, 1, 0, 1},  // unknown wrap repeats; any min but near is linear
        {GX_MIRROR, GX_MIRROR, GX_NEAR, 2, 2, 0},
    };
    for (const C& c : cases) {
        o.wrap_s = c.ws;
        o.wrap_t = c.wt;
        o.min_filter = c.min;
        GXLoadTexObj(&o, GX_TEXMAP0);
        EXPECT_EQ(tex->wrap_s, c.want_s);
        EXPECT_EQ(tex->wrap_t, c.want_t);
        EXPECT_EQ(tex->min_filter, c.want_filter);
    }
    EXPECT_EQ(entries(), 1);
}

TEST_F(TexCache, FullCacheDropsTheOlderHalfAndUnbindsIt) {
    // 2,049 distinct textures: one 8 x 4 I8 tile at each of 2,049 addresses.
    std::vector<u8> data(PC_GX_TEX_CACHE_MAX + 1 + 32);
    for (size_t i = 0; i < data.size(); i++) data[i] = u8(i);
    std::vector<s32> handles;
    for (int i = 0; i < PC_GX_TEX_CACHE_MAX; i++) {
        GXTexObj o = obj(&data[i], 8, 4, GX_TF_I8);
        GXLoadTexObj(&o, i == 0 ? GX_TEXMAP1 : i == 1500 ? GX_TEXMAP2 : GX_TEXMAP0);
        handles.push_back(o.handle);
    }
    EXPECT_EQ(entries(), PC_GX_TEX_CACHE_MAX);
    EXPECT_EQ(pc_gx_texture_map_handle(1), handles[0]);

    GXTexObj last = obj(&data[PC_GX_TEX_CACHE_MAX], 8, 4, GX_TF_I8);
    GXLoadTexObj(&last, GX_TEXMAP3);
    s32 n = 0;
    const PCGXTexCacheEntry* e = pc_gx_texture_cache_entries(&n);
    ASSERT_EQ(n, PC_GX_TEX_CACHE_MAX / 2 + 1);
    EXPECT_EQ(e[0].data, &data[PC_GX_TEX_CACHE_MAX / 2]);  // the oldest kept, moved to the front
    EXPECT_EQ(e[n - 1].handle, last.handle);
    EXPECT_EQ(pc_gx_texture_map_handle(1), 0);           // bound to a dropped texture
    EXPECT_EQ(pc_gx_texture_map_handle(2), handles[1500]);  // newer half stays bound
    EXPECT_EQ(pc_gfx_tex_obj(handles[0]), nullptr);      // deleted
    EXPECT_EQ(pc_gfx_tex_obj(handles[1023]), nullptr);
    EXPECT_NE(pc_gfx_tex_obj(handles[1024]), nullptr);
}

TEST_F(TexCache, ScreenCaptureWinsOverADecodedEntry) {
    std::vector<u8> data(32, 3);
    GXTexObj o = obj(data.data(), 8, 4, GX_TF_I8);
    GXLoadTexObj(&o, GX_TEXMAP0);
    const s32 decoded = o.handle;
    const s32 capture = pc_gfx_tex_new();
    pc_gx_efb_capture_store(data.data(), capture);
    GXLoadTexObj(&o, GX_TEXMAP0);
    EXPECT_EQ(o.handle, capture);
    EXPECT_EQ(pc_gx_texture_map_handle(0), capture);
    EXPECT_EQ(entries(), 1);  // no entry for the capture
    counts(0, 1);             // neither a hit nor a miss
    EXPECT_NE(decoded, capture);
}

TEST_F(TexCache, InvalidatingAnAddressDropsOnlyItsDecodedEntries) {
    std::vector<u8> a(32, 1), b(32, 2);
    GXTexObj oa = obj(a.data(), 8, 4, GX_TF_I8), oa2 = obj(a.data(), 4, 4, GX_TF_I8), ob = obj(b.data(), 8, 4, GX_TF_I8);
    GXLoadTexObj(&oa, GX_TEXMAP0);
    GXLoadTexObj(&ob, GX_TEXMAP1);
    GXLoadTexObj(&oa2, GX_TEXMAP2);
    g_gx.dirty = 0;
    pc_gx_texture_invalidate_data(a.data());
    // Stages that sampled the dropped textures must be rebuilt and rebound.
    EXPECT_TRUE(g_gx.dirty & PC_GX_DIRTY_TEXTURES);
    s32 n = 0;
    const PCGXTexCacheEntry* e = pc_gx_texture_cache_entries(&n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(e[0].data, b.data());
    EXPECT_EQ(pc_gx_texture_map_handle(0), 0);
    EXPECT_EQ(pc_gx_texture_map_handle(1), ob.handle);
    EXPECT_EQ(pc_gx_texture_map_handle(2), 0);
    EXPECT_EQ(pc_gfx_tex_obj(oa.handle), nullptr);
    // The next load decodes again.
    GXLoadTexObj(&oa, GX_TEXMAP0);
    counts(0, 4);
}

TEST_F(TexCache, HdReplacementsAndPendingLoads) {
    std::vector<u8> hd_src(32, 5), waiting(32, 6), plain(32, 7);
    g_pack_handle = pc_gfx_tex_new();
    g_pack_addr = hd_src.data();
    g_pending_addr = waiting.data();

    GXTexObj hd = obj(hd_src.data(), 8, 4, GX_TF_I8, GX_CLAMP, GX_CLAMP);
    GXLoadTexObj(&hd, GX_TEXMAP0);
    EXPECT_EQ(hd.handle, g_pack_handle);
    EXPECT_EQ(pc_gfx_tex_obj(g_pack_handle)->wrap_s, PC_GFX_WRAP_CLAMP);  // wraps applied
    GXLoadTexObj(&hd, GX_TEXMAP0);
    EXPECT_EQ(g_touched, std::vector<s32>{5});  // a hit reports the pack entry in use

    GXTexObj w = obj(waiting.data(), 8, 4, GX_TF_I8), p = obj(plain.data(), 8, 4, GX_TF_I8);
    GXLoadTexObj(&w, GX_TEXMAP1);
    GXLoadTexObj(&p, GX_TEXMAP2);
    s32 n = 0;
    const PCGXTexCacheEntry* e = pc_gx_texture_cache_entries(&n);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(e[0].from_pack, 1);
    EXPECT_EQ(e[0].pack_index, 5);
    EXPECT_EQ(e[1].pending_key, 77u);
    EXPECT_EQ(e[2].pending_key, 0u);

    // Key 0 stands for "nothing loading": it removes nothing.
    pc_gx_texture_hd_ready(0);
    EXPECT_EQ(entries(), 3);
    // The waiting texture goes; the next load asks the packs again.
    const s32 waiting_handle = w.handle;
    pc_gx_texture_hd_ready(77);
    EXPECT_EQ(entries(), 2);
    EXPECT_EQ(pc_gx_texture_map_handle(1), 0);
    EXPECT_EQ(pc_gfx_tex_obj(waiting_handle), nullptr);

    // Invalidating everything keeps the pack's texture alive...
    pc_gx_texture_cache_invalidate();
    EXPECT_EQ(entries(), 0);
    EXPECT_NE(pc_gfx_tex_obj(g_pack_handle), nullptr);
    EXPECT_EQ(pc_gfx_tex_obj(p.handle), nullptr);
    // ...and forgetting it drops its entry without deleting it.
    GXLoadTexObj(&hd, GX_TEXMAP4);
    GXLoadTexObj(&p, GX_TEXMAP5);
    pc_gx_texture_forget(g_pack_handle);
    e = pc_gx_texture_cache_entries(&n);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(e[0].handle, p.handle);
    EXPECT_EQ(pc_gx_texture_map_handle(4), 0);
    EXPECT_EQ(pc_gx_texture_map_handle(5), p.handle);
    // A map still naming the texture after its entry is gone is cleared too.
    g_gx.texmap[6].handle = g_pack_handle;
    pc_gx_texture_forget(g_pack_handle);
    EXPECT_EQ(pc_gx_texture_map_handle(6), 0);
    EXPECT_NE(pc_gfx_tex_obj(g_pack_handle), nullptr);
    pc_gfx_tex_delete(g_pack_handle);
}

TEST_F(TexCache, AnHdTextureSharedByTwoEntriesTakesEachObjectsWrapAndFilter) {
    std::vector<u8> a(32, 5), b(32, 5);
    g_pack_handle = pc_gfx_tex_new();
    g_pack_addr = a.data();
    g_pack_twin = b.data();
    const PCGfxTexture* tex = pc_gfx_tex_obj(g_pack_handle);
    ASSERT_NE(tex, nullptr);

    GXTexObj oa = obj(a.data(), 8, 4, GX_TF_I8, GX_CLAMP, GX_CLAMP);
    GXTexObj ob = obj(b.data(), 8, 4, GX_TF_I8, GX_MIRROR, GX_REPEAT);
    GXInitTexObjLOD(&ob, GX_NEAR, GX_NEAR, 0, 0, 0, 0, 0, GX_ANISO_1);
    GXLoadTexObj(&oa, GX_TEXMAP0);
    GXLoadTexObj(&ob, GX_TEXMAP1);
    ASSERT_EQ(oa.handle, g_pack_handle);
    ASSERT_EQ(ob.handle, g_pack_handle);
    EXPECT_EQ(entries(), 2);

    // Each load leaves the texture as its own object wants it.
    struct Step { GXTexObj* o; s32 ws, wt; };
    const Step steps[] = {
        {&oa, PC_GFX_WRAP_CLAMP, PC_GFX_WRAP_CLAMP},
        {&ob, PC_GFX_WRAP_MIRROR, PC_GFX_WRAP_REPEAT},
        {&oa, PC_GFX_WRAP_CLAMP, PC_GFX_WRAP_CLAMP},
    };
    for (const Step& st : steps) {
        GXLoadTexObj(st.o, GX_TEXMAP0);
        EXPECT_EQ(tex->wrap_s, st.ws);
        EXPECT_EQ(tex->wrap_t, st.wt);
    }
    // A filter set through one entry is redone when the other needs its own.
    oa.min_filter = GX_NEAR;
    GXLoadTexObj(&oa, GX_TEXMAP0);
    EXPECT_EQ(tex->min_filter, PC_GFX_FILTER_NEAREST);
    oa.min_filter = GX_LINEAR;
    GXLoadTexObj(&oa, GX_TEXMAP0);
    EXPECT_EQ(tex->min_filter, PC_GFX_FILTER_LINEAR);
    GXLoadTexObj(&ob, GX_TEXMAP0);
    EXPECT_EQ(tex->min_filter, PC_GFX_FILTER_NEAREST);
    counts(6, 2);

    pc_gx_texture_forget(g_pack_handle);
    EXPECT_EQ(entries(), 0);
    pc_gfx_tex_delete(g_pack_handle);
}

TEST_F(TexCache, ATextureTheBackEndCannotMakeIsNotCached) {
    // Without a back end table or a window no texture can be made.
    pc_gfx_set_backend(nullptr);
    std::vector<u8> data(32, 9);
    GXTexObj o = obj(data.data(), 8, 4, GX_TF_I8);
    o.handle = 1234;
    g_gx.texmap[0].handle = 1234;
    GXLoadTexObj(&o, GX_TEXMAP0);
    EXPECT_EQ(o.handle, 0);
    EXPECT_EQ(pc_gx_texture_map_handle(0), 0);
    EXPECT_EQ(entries(), 0);
    // The next load tries again rather than finding a cached failure.
    GXLoadTexObj(&o, GX_TEXMAP0);
    counts(0, 2);
    EXPECT_EQ(entries(), 0);
}

TEST(TexHash, PaletteHashFoldsInFormatCountAndByteOrder) {
    std::vector<u8> d(600, 0x5A);
    PCGXTlut base{d.data(), GX_TL_RGB5A3, 4, 1};
    const u32 h = pc_gx_tlut_hash(&base);
    EXPECT_NE(h, 0u);
    PCGXTlut t = base;
    t.format = GX_TL_IA8;
    EXPECT_NE(pc_gx_tlut_hash(&t), h);
    t = base;
    t.count = 5;
    EXPECT_NE(pc_gx_tlut_hash(&t), h);
    t = base;
    t.big_endian = 0;
    EXPECT_NE(pc_gx_tlut_hash(&t), h);
    // At most 512 bytes are read.
    PCGXTlut big{d.data(), GX_TL_RGB5A3, 300, 1};
    const u32 hb = pc_gx_tlut_hash(&big);
    d[520] ^= 1;
    EXPECT_EQ(pc_gx_tlut_hash(&big), hb);
    // No data or no entries: 0.
    PCGXTlut none{nullptr, 0, 4, 1}, empty{d.data(), 0, 0, 1};
    EXPECT_EQ(pc_gx_tlut_hash(&none), 0u);
    EXPECT_EQ(pc_gx_tlut_hash(&empty), 0u);
    EXPECT_EQ(pc_gx_tex_content_hash(nullptr, 8, 8, GX_TF_I8), 0u);
    // FNV-1a-32 of the bytes: "a" is 0xE40C292C.
    const u8 a = 'a';
    EXPECT_EQ(pc_gx_tex_content_hash(&a, 1, 1, GX_TF_I8), 0xE40C292Cu);
}

}  // namespace
