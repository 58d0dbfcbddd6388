// Tiles, texture memory and palettes of the display-list emulator.
//
// The lists texture through the earlier console's 4 KB texture memory: they
// name an image, copy parts of it into texture memory and describe how eight
// tiles read it. GX instead wants texture objects over images in its own
// block layout. No texture-memory contents are kept: the loads only record,
// per 32-byte unit, which image area filled it; when a primitive needs a
// tile, the image area behind the tile is converted once (through the
// texture cache) and loaded as the GX texture map with the tile's number.
//
// Lists are outside input, so every record they give is checked before it is
// used as an index, a size or a divisor, and conversions read only the bytes
// the load named.
#include "dlemu.h"
#include "dlemu_texcache.h"
#include "dlemu_texture.h"
#include "pc_gx_texture.h"
#include "sdk/os.h"

#include <cstring>

dlemu::TmemEntry dlemu::tmem_map[dlemu::TMEM_MAP_ENTRIES];
u16 dlemu::s_tlut_first_word[dlemu::TLUT_SLOTS];

namespace {

// The grey 8 x 4 I8 image every texture map holds until a list loads one.
alignas(32) u8 black_texture[32] = {
    0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88,
    0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88,
};

// Block size of the GX layout per texel size (4, 8, 16, 32 bits).
const u8 blk_tbl[4][2] = {{8, 8}, {8, 4}, {4, 4}, {4, 4}};

enum : u32 {
    FMT_RGBA = 0,
    FMT_CI = 2,
    FMT_IA = 3,
    SIZ_4 = 0,
    SIZ_8 = 1,
    SIZ_16 = 2,
    SIZ_32 = 3,
    TLUT_KIND_RGBA16 = 0x8000,
};

inline u32 lo32(u64 w) { return (u32)w; }

// Copies 4 bytes from src + off; bytes at or past limit read as 0.
inline void read4(const u8* src, u32 off, u32 limit, u8 out[4]) {
    if (limit == dlemu::TEXCONV_NO_LIMIT || ((u64)off + 4 <= limit)) {
        std::memcpy(out, src + off, 4);
        return;
    }
    for (u32 k = 0; k < 4; k++) out[k] = ((u64)off + k < limit) ? src[off + k] : 0;
}

// A cached copy smaller than a new use of its source would let GX read past
// it (into other copies or past the arena); such a copy is made again.
bool cached_copy_too_small(texture_cache_t* cache, void* src, u32 bytes) {
    if (cache != &texture_cache_data) return false;
    const u32 have = texture_cache_data_copy_bytes(src);
    return have != 0 && have < bytes;
}

// Files a fresh conversion under its source address: in place of the
// earlier, smaller copy when there was one.
void cache_store(texture_cache_t* cache, void* src, void* buf, u32 bytes, const void* hit) {
    DCStoreRange(buf, bytes);
    if (hit)
        texture_cache_data_replace(src, buf);
    else
        cache->func->entry(src, buf);
}

// Wrap mode of one axis from the GX size, the tile's clamp/mirror bits
// (bit 0 mirror, bit 1 clamp) and the tile-size extent.
GXTexWrapMode wrap_mode(u32 gx_size, u32 cm, u32 tile_extent) {
    switch (gx_size) {
    case 4: case 8: case 16: case 32: case 64: case 128: case 256: case 512:
        break;
    default:
        return GX_CLAMP;
    }
    if (cm & 2) return ((cm & 1) && gx_size < tile_extent) ? GX_MIRROR : GX_CLAMP;
    return (cm & 1) ? GX_MIRROR : GX_REPEAT;
}

}  // namespace

// ---- Sizes and colours ------------------------------------------------------

void get_blk_wd_ht(u32 size, u32* block_width, u32* block_height) {
    *block_width = blk_tbl[size & 3][0];
    *block_height = blk_tbl[size & 3][1];
}

void get_slr_wd_ht(u32 size, u32 width, u32 height, u32* out_width, u32* out_height) {
    u32 bw, bh;
    get_blk_wd_ht(size, &bw, &bh);
    *out_width = (u32)(((u64)width + bw - 1) / bw * bw);
    *out_height = (u32)(((u64)height + bh - 1) / bh * bh);
}

u32 get_slr_tex_siz(u32 size, u32 width, u32 height) {
    u32 bw, bh;
    get_blk_wd_ht(size, &bw, &bh);
    const u64 w = ((u64)width + bw - 1) / bw * bw;
    const u64 h = ((u64)height + bh - 1) / bh * bh;
    const u64 bytes = ((w * h) << (size & 3)) >> 1;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : (u32)bytes;
}

u32 get_slr_tlut_siz(u32 count) {
    const u64 bytes = ((u64)count * 2 + 31) & ~(u64)31;
    return bytes > 0xFFFFFFFFull ? 0xFFFFFFFFu : (u32)bytes;
}

u32 rgba5551_to_rgb5a3(u32 c) {
    c &= 0xFFFF;
    if (c & 1) return 0x8000 | ((c >> 1) & 0x7FFF);
    // Transparent texel: RGB4A3 with alpha 0, keeping the top four bits of
    // each colour.
    return ((c >> 12) << 8) | ((c >> 3) & 0xF0) | ((c >> 2) & 0x0F);
}

// ---- Commands ---------------------------------------------------------------

void dlemu::dl_G_SETTIMG() {
    timg_word = gfx_cmd[0];
    timg_addr = (u8*)seg2k0(gfx_cmd[1]);
}

void dlemu::dl_G_SETTILE() {
    const u32 t = (lo32(gfx_cmd[1]) >> 24) & 7;
    tile_selkor_on[t] = 0;
    tile_selkor[t] = 0;
    tile_desc[t].w0 = gfx_cmd[0];
    tile_desc[t].w1 = lo32(gfx_cmd[1]);
    dirty[DIRTY_TILE0 + t] = 1;
}

void dlemu::dl_G_SETTILE_SELKOR() {
    const u32 w = lo32(gfx_cmd[0]);
    const u32 t = (w >> 16) & 7;
    const u32 tw = lo32(timg_word);

    tile_selkor_on[t] = 1;
    tile_selkor[t] = (w & 0x00F7FFFFu) | ((u32)G_SETTILE_SELKOR << 24);
    tile_desc[t].w0 = 0;
    tile_desc[t].w1 = 0;

    tile_timg[t].word = timg_word;
    tile_timg[t].addr = timg_addr;

    const u32 width_m1 = tw & 0x3FF;
    const u32 height_m1 = ((tw >> 10) & 0xFF) * 4 + 3;
    tile_size[t].first = (tile_size[t].first & 0xFF000000u) | width_m1;
    tile_size[t].second = (tile_size[t].second & 0x78000000u) | 0x80000000u | (t << 24) | height_m1;

    tex_info[t].image = timg_addr;
    tex_info[t].format = (u8)((tw >> 21) & 7);
    tex_info[t].size = (u8)((tw >> 19) & 3);
    tex_info[t].width = (u16)(width_m1 + 1);
    tex_info[t].height = (u16)(height_m1 + 1);

    dirty[DIRTY_TILE0 + t] = 1;
}

void dlemu::dl_G_SETTILESIZE() {
    const u32 a = lo32(gfx_cmd[0]);
    const u32 b = lo32(gfx_cmd[1]);
    const u32 t = (b >> 24) & 7;
    TileSize& ts = tile_size[t];
    if (b & 0x80000000u) {
        ts.first = (a & 0xFFFFFFu) | 0xF2000000u;
        ts.second = (b & 0xFFFFFFu) | (t << 24) | (ts.second & 0x78000000u) | 0x80000000u;
    } else {
        // 10.2 fixed-point corners; positions kept as sixteenths of a texel.
        const u32 uls = (a >> 12) & 0xFFF, ult = a & 0xFFF;
        const u32 lrs = (b >> 12) & 0xFFF, lrt = b & 0xFFF;
        ts.first = (ts.first & 0xFF000000u) | (uls << 12) | (((lrs - uls) >> 2) & 0x3FF);
        ts.second = (ts.second & 0x78000000u) | (t << 24) | (ult << 12) | (((lrt - ult) >> 2) & 0x3FF);
    }
    dirty[DIRTY_TILE0 + t] = 1;
}

void dlemu::dl_G_LOADBLOCK() {
    if (timg_word & (1u << 18)) return;
    const u32 w1 = lo32(gfx_cmd[1]);
    const u32 t = (w1 >> 24) & 7;
    const u32 k0 = (lo32(tile_desc[t].w0) & 0x1FF) / 4;
    // 32-byte units, counted as if the texels were 16-bit.
    const u32 n = (((w1 >> 12) & 0xFFF) + 1) >> 4;
    if (k0 + n > TMEM_MAP_ENTRIES) {
        // More than texture memory holds: a broken list, not drawn.
        error_count++;
        return;
    }
    for (u32 k = k0; k < k0 + n; k++) {
        TmemEntry& e = tmem_map[k];
        e.addr = timg_addr ? timg_addr + 32 * (k - k0) : nullptr;
        e.loadblock_w0 = gfx_cmd[0];
        e.loadblock_w1 = w1;
        e.timg_word = timg_word;
        e.timg_addr = timg_addr;
    }
}

void dlemu::dl_G_LOADTILE() {
    if (timg_word & (1u << 18)) return;
    const u32 w0 = lo32(gfx_cmd[0]);
    const u32 w1 = lo32(gfx_cmd[1]);
    const u32 t = (w1 >> 24) & 7;
    const u32 k = (lo32(tile_desc[t].w0) & 0x1FF) / 4;
    const u32 uls = (w0 >> 12) & 0xFFF, ult = w0 & 0xFFF;
    const u32 img_width = (lo32(timg_word) & 0x3FF) + 1;
    const u32 img_siz = (lo32(timg_word) >> 19) & 3;
    TmemEntry& e = tmem_map[k];
    const u64 off = ((((u64)(ult >> 2) * img_width) + (uls >> 2)) << img_siz) / 2;
    e.addr = timg_addr ? timg_addr + off : nullptr;
    e.loadtile_w0 = gfx_cmd[0];
    e.loadtile_w1 = w1;
    e.timg_word = timg_word;
    e.timg_addr = timg_addr;
}

void dlemu::dl_G_LOADTLUT() {
    const u32 w0 = lo32(gfx_cmd[0]);
    if (((w0 >> 22) & 3) == 2) {
        // New console's form: one slot, the palette already in GX order.
        const u32 s = (w0 >> 16) & 0xF;
        const u32 count = w0 & 0x3FFF;
        u16* p = (u16*)seg2k0(gfx_cmd[1]);
        if (p == tlut_src[s]) {
            // Same address: reload only once its first entry is seen changed.
            if (p && *p != s_tlut_first_word[s]) {
                s_tlut_first_word[s] = *p;
                tlut_src[s] = nullptr;
            }
            return;
        }
        tlut_src[s] = p;
        if (p) {
            GXInitTlutObj(&tlut_obj[s], p, GX_TL_RGB5A3, (u16)count);
            GXLoadTlut(&tlut_obj[s], s);
            pc_gx_tlut_set_native_le(s);
            s_tlut_first_word[s] = *p;
        }
        return;
    }

    const u32 w1 = lo32(gfx_cmd[1]);
    const u32 t = (w1 >> 24) & 7;
    u32 count = ((w1 >> 14) & 0x3FF) + 1;
    u16* p = (u16*)timg_addr;
    // Palettes live in the upper half of texture memory, 16 words a slot.
    u32 s = ((lo32(tile_desc[t].w0) & 0x1FF) / 16) & 15;
    if (p == tlut_src[s]) {
        if (p && *p != s_tlut_first_word[s]) {
            s_tlut_first_word[s] = *p;
            tlut_src[s] = nullptr;
        }
        return;
    }
    // A palette spills 16 entries into each following slot; one that would
    // run past the last slot is refused as a whole.
    if (s + (count + 15) / 16 > TLUT_SLOTS) {
        error_count++;
        return;
    }
    u16* conv = p;
    if (!(timg_word & (1u << 18))) {
        conv = tlutconv_new(p, TLUT_KIND_RGBA16, count);
        // The cache knows palettes by address only; when the first entry
        // shows the palette was rewritten in place, convert it again rather
        // than load the old colours.
        if (conv && conv[0] != (u16)rgba5551_to_rgb5a3(p[0])) conv = tlutconv_again(p, count);
    }
    if (!conv) return;
    while (count != 0) {
        tlut_src[s] = p;
        GXInitTlutObj(&tlut_obj[s], conv, GX_TL_RGB5A3, (u16)count);
        GXLoadTlut(&tlut_obj[s], s);
        pc_gx_tlut_set_native_le(s);
        s++;
        count = count > 16 ? count - 16 : 0;
        p += 16;
        conv += 16;
    }
}

// ---- Start-up ---------------------------------------------------------------

void dlemu::texture_startup() {
    for (int i = 0; i < TEX_TILES; i++) {
        GXInitTexObj(&tex_obj[i], black_texture, 8, 4, GX_TF_I8, GX_CLAMP, GX_CLAMP, 0);
        GXLoadTexObj(&tex_obj[i], (GXTexMapID)i);
    }
    texture_cache_startup();
    std::memset(tmem_map, 0, sizeof(tmem_map));
}

// ---- Tile set-up ------------------------------------------------------------

void dlemu::setup_texture_tile(int tile) {
    const u32 t = (u32)tile & 7;
    const u32 d0 = lo32(tile_desc[t].w0);
    const u32 d1 = tile_desc[t].w1;
    const u32 line = (d0 >> 9) & 0x1FF;
    if (line == 0) return;
    const u32 tmem = d0 & 0x1FF;
    if (!(tmem / 4 < TMEM_MAP_ENTRIES)) {
        panic("tmem / 4 < number(tmem_map)", __FILE__, __LINE__);
        return;
    }
    const TmemEntry& e = tmem_map[tmem / 4];
    if (!e.addr) {
        error_count++;
        return;
    }

    const u32 fmt = (d0 >> 21) & 7;
    const u32 siz = (d0 >> 19) & 3;
    const u32 line_texels = line << (4 - siz);
    const u32 tmask = (d1 >> 14) & 0xF;
    const u32 t_wrap_size = tmask ? (1u << tmask) : 1024;
    const u16 gx_fmt = cvtTarnToSlr((s32)fmt, (s32)siz);
    const u32 img_w_field = lo32(e.timg_word) & 0x3FF;

    u32 width, height;
    u8* image;
    u8* src_pos;
    // How far past e.addr the load that filled this unit reached.
    u64 load_bytes;
    if (img_w_field != 0) {
        // Rectangular load: the tile reads the loaded rectangle.
        const u32 img_siz = (lo32(e.timg_word) >> 19) & 3;
        const u32 row = ((img_w_field + 1) << img_siz) >> siz;
        const u32 a = lo32(e.loadtile_w0), b = e.loadtile_w1;
        const u32 s0 = ((((a >> 12) & 0xFFF) << img_siz) >> siz) >> 2;
        const u32 s1 = ((((b >> 12) & 0xFFF) << img_siz) >> siz) >> 2;
        const u32 t0 = (a & 0xFFF) >> 2;
        const u32 t1 = (b & 0xFFF) >> 2;
        if (s1 < s0 || t1 < t0) {
            // An upside-down rectangle describes no texels.
            error_count++;
            return;
        }
        width = s1 - s0 + 1;
        height = t1 - t0 + 1;
        load_bytes = ((((u64)(t1 - t0) * row + (s1 - s0) + 1) << siz) + 1) >> 1;
        image = texconv_tile_new(e.addr, row, fmt, siz, 0, 0, s1 - s0, t1 - t0, 0,
                                 load_bytes > 0xFFFFFFFEull ? 0xFFFFFFFEu : (u32)load_bytes);
        src_pos = e.addr + ((((u64)row * t0 + s0) << siz) >> 1);
    } else {
        // Linear load: the size comes from the load's line step (dxt) or,
        // without one, from the tile's line.
        const u32 dxt = e.loadblock_w1 & 0xFFF;
        const u32 last = (e.loadblock_w1 >> 12) & 0xFFF;
        const u32 units = ((last + 1) << 2) >> siz;  // texels of this size
        if (dxt != 0) {
            width = (u16)(((1u << (15 - siz)) - 1) / dxt + 1);
        } else {
            width = (u16)line_texels;
        }
        height = width ? (u16)(units / width) : 0;
        if ((d1 & (1u << 19)) && (tile_size[t].second & 0x3FF) + 1 < height)
            height = (tile_size[t].second & 0x3FF) + 1;
        if (t_wrap_size < height) height = t_wrap_size;
        if (width == 0 || height == 0) {
            // Fewer texels than one row: nothing to draw from.
            error_count++;
            return;
        }
        // The load covered (last + 1) 16-bit texels from the image start.
        const u64 total = ((u64)last + 1) * 2;
        const u64 skipped = (e.timg_addr && e.addr >= e.timg_addr) ? (u64)(e.addr - e.timg_addr) : 0;
        load_bytes = total > skipped ? total - skipped : 0;
        if (load_bytes == 0) {
            error_count++;
            return;
        }
        image = texconv_block_new(e.addr, width, height, fmt, siz, dxt ? 0 : line, (u32)load_bytes);
        src_pos = e.addr;
    }

    if (!image) {
        Printf0("TEXTURE OVER!!\n");
        error_count++;
        return;
    }

    u32 gw, gh;
    get_slr_wd_ht(siz, width, height, &gw, &gh);
    const GXTexWrapMode wrap_s = wrap_mode(gw, (d1 >> 8) & 3, (tile_size[t].first & 0x3FF) + 1);
    const GXTexWrapMode wrap_t = wrap_mode(gh, (d1 >> 18) & 3, (tile_size[t].second & 0x3FF) + 1);

    TexInfo& ti = tex_info[t];
    ti.image = src_pos;
    ti.width = (u16)gw;
    ti.height = (u16)gh;
    ti.format = (u8)fmt;
    ti.size = (u8)siz;
    if (fmt == FMT_CI) {
        ti.palette = (u8)((d1 >> 20) & 0xF);
        GXInitTexObjCI(&tex_obj[t], image, (u16)gw, (u16)gh, (GXCITexFmt)gx_fmt, wrap_s, wrap_t, 0,
                       ti.palette);
    } else {
        ti.palette = 255;
        GXInitTexObj(&tex_obj[t], image, (u16)gw, (u16)gh, (GXTexFmt)gx_fmt, wrap_s, wrap_t, 0);
    }

    // Bilinear or average filtering outside copy/fill cycles keeps the
    // object's linear filtering; everything else samples nearest.
    const bool filtered = (othermode_h & 0x2000) && !(othermode_h & 0x200000);
    if (!filtered)
        GXInitTexObjLOD(&tex_obj[t], GX_NEAR, GX_NEAR, 0.0f, 0.0f, 0.0f, 0, 0, GX_ANISO_1);

    GXLoadTexObj(&tex_obj[t], (GXTexMapID)t);
}

// ---- Conversion ---------------------------------------------------------------

u32 dlemu::tmem_swap(u32 offset, u32 swap) {
    if (swap == 0) return offset;
    // Odd rows of a linear load hold their 32-bit halves exchanged.
    const u32 q = (u16)(offset / swap);
    return offset ^ ((q >> 1) & 4);
}

void dlemu::texconv_tile(u8* src, u8* dst, u32 line, u32 format, u32 size, u32 s0, u32 t0, u32 s1,
                         u32 t1, u32 swap, u32 src_bytes) {
    u32 bw, bh;
    get_blk_wd_ht(size, &bw, &bh);
    u8 b[8];
    // Every block that holds a texel of the rectangle is filled, so the
    // output covers the whole-block image the caller allocated. The block
    // starts are counted in 64 bits: a rectangle reaching the top of the
    // 32-bit range must end rather than wrap round to 0.
    for (u64 t = t0; t <= t1; t += bh) {
        for (u64 s = s0; s <= s1; s += bw) {
            for (u32 r = 0; r < bh; r++) {
                const u32 i = (u32)s + line * ((u32)t + r);
                switch (size) {
                case SIZ_16: {
                    const u32 o = 2 * i;
                    read4(src, tmem_swap(o, swap), src_bytes, b);
                    read4(src, tmem_swap(o + 4, swap), src_bytes, b + 4);
                    if (format == FMT_RGBA) {
                        for (int k = 0; k < 8; k += 2) {
                            const u32 c = rgba5551_to_rgb5a3(((u32)b[k] << 8) | b[k + 1]);
                            b[k] = (u8)(c >> 8);
                            b[k + 1] = (u8)c;
                        }
                    } else if (format == FMT_IA) {
                        for (int k = 0; k < 8; k += 2) {
                            const u8 x = b[k];
                            b[k] = b[k + 1];
                            b[k + 1] = x;
                        }
                    }
                    std::memcpy(dst, b, 8);
                    dst += 8;
                    break;
                }
                case SIZ_8: {
                    read4(src, tmem_swap(i, swap), src_bytes, b);
                    read4(src, tmem_swap(i + 4, swap), src_bytes, b + 4);
                    if (format == FMT_IA)
                        for (int k = 0; k < 8; k++) b[k] = (u8)((b[k] << 4) | (b[k] >> 4));
                    std::memcpy(dst, b, 8);
                    dst += 8;
                    break;
                }
                case SIZ_4:
                    read4(src, tmem_swap(i / 2, swap), src_bytes, b);
                    std::memcpy(dst, b, 4);
                    dst += 4;
                    break;
                default:
                    Printf0("G_IM_SIZ_32bはサポートしてません");
                    // Transparent black rather than whatever the arena held.
                    std::memset(dst, 0, 16);
                    dst += 16;
                    break;
                }
            }
        }
    }
    texconv_cnt++;
}

u8* dlemu::texconv_tile_new(u8* src, u32 line, u32 format, u32 size, u32 s0, u32 t0, u32 s1,
                            u32 t1, u32 swap, u32 src_bytes) {
    if (!src) return nullptr;
    texture_cache_t* cache = texture_cache_select(src);
    void* hit = cache->func->search(src);
    if (s1 < s0 || t1 < t0) return (u8*)hit;
    // A rectangle spanning the whole 32-bit range has a width or height
    // that does not fit in 32 bits: no arena holds it.
    const u32 bytes = (s1 - s0 == 0xFFFFFFFFu || t1 - t0 == 0xFFFFFFFFu)
                          ? 0xFFFFFFFFu
                          : get_slr_tex_siz(size, s1 - s0 + 1, t1 - t0 + 1);
    // The first conversion of an address serves every later use of it, as
    // long as it holds as many bytes as the new use will read.
    if (hit && !cached_copy_too_small(cache, src, bytes)) return (u8*)hit;
    u8* buf = (u8*)cache->func->alloc(cache, bytes);
    if (!buf) return nullptr;
    texconv_tile(src, buf, line, format, size, s0, t0, s1, t1, swap, src_bytes);
    cache_store(cache, src, buf, bytes, hit);
    return buf;
}

u8* dlemu::texconv_block_new(u8* src, u32 width, u32 height, u32 format, u32 size, u32 swap,
                             u32 src_bytes) {
    if (width == 0 || height == 0) return nullptr;
    return texconv_tile_new(src, width, format, size, 0, 0, width - 1, height - 1, swap, src_bytes);
}

// ---- Palettes -----------------------------------------------------------------

void dlemu::tlutconv_rgba5551(u16* src, u16* dst, u32 count) {
    for (u32 i = 0; i < count; i++) dst[i] = (u16)rgba5551_to_rgb5a3(src[i]);
}

void dlemu::tlutconv_ia16(u16* src, u16* dst, u32 count) {
    for (u32 i = 0; i < count; i++) dst[i] = (u16)((src[i] >> 8) | (src[i] << 8));
}

void dlemu::tlutconv(u16* src, u16* dst, u32 count, u32 kind) {
    if (kind == TLUT_KIND_RGBA16)
        tlutconv_rgba5551(src, dst, count);
    else
        tlutconv_ia16(src, dst, count);
}

// A fresh conversion of a palette whose cached copy is out of date; the key
// then finds the new copy.
u16* dlemu::tlutconv_again(u16* src, u32 count) {
    texture_cache_t* cache = texture_cache_select(src);
    const u32 bytes = get_slr_tlut_siz(count);
    u16* buf = (u16*)cache->func->alloc(cache, bytes);
    if (!buf) return nullptr;
    tlutconv(src, buf, count, TLUT_KIND_RGBA16);
    DCStoreRange(buf, bytes);
    if (cache == &texture_cache_data) texture_cache_data_replace(src, buf);
    return buf;
}

u16* dlemu::tlutconv_new(u16* src, u32 kind, u32 count) {
    if (!src) return nullptr;
    if (kind == 0) {
        error_count++;
        return nullptr;
    }
    texture_cache_t* cache = texture_cache_select(src);
    const u32 bytes = get_slr_tlut_siz(count);
    void* hit = cache->func->search(src);
    if (hit && !cached_copy_too_small(cache, src, bytes)) return (u16*)hit;
    u16* buf = (u16*)cache->func->alloc(cache, bytes);
    if (!buf) return nullptr;
    tlutconv(src, buf, count, kind);
    cache_store(cache, src, buf, bytes, hit);
    return buf;
}
