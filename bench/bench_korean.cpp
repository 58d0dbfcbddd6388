// Korean text against the Japanese font path, per frame of a page: the
// Korean page brings 40 glyphs the glyph cache has not seen (each filled into
// a cell of the font texture), the Japanese page draws 40 one-byte codes of
// the font as it is. Both lines are written into the frame's font list and
// then drawn, each glyph's rectangle loading the font texture through the
// decoded-texture cache as the display-list emulator does. Counters:
// "decodes" is how often the font texture is decoded again per frame (the
// aim is at most one: the cells change while the lists are built, and the
// texture is decoded when it is next drawn), "per_glyph" the time per
// drawn glyph. No disc is mounted: the glyph images read blank, so the
// Korean figure is the cache's and the texture's work, not the ARAM read.
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gx_texture.h"
#include "pc_ko_charset.h"
#include "pc_platform.h"
#include "pc_port_services.h"
#include "pc_settings.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "frame/THA_GA.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "message/m_font.h"

extern s32 g_pc_skip_draw;
void pc_ko_glyphs_reset(void);

namespace {

constexpr s32 kGlyphs = 40;

s32 null_tex_image(PCGfxTexture* tex, s32 w, s32 h, s32 fmt, const void*, u64) {
    tex->width = static_cast<u32>(w);
    tex->height = static_cast<u32>(h);
    tex->format = static_cast<u32>(fmt);
    return 1;
}
void null_draw_gx(s32, const PCGXVertex*, s32, u32) {}
void null_clear(s32, s32, const f32*, f32) {}

PCGfxBackend make_table() {
    PCGfxBackend t{};
    t.draw_gx = null_draw_gx;
    t.tex_image = null_tex_image;
    t.clear = null_clear;
    std::strcpy(t.device_name, "null");
    return t;
}
const PCGfxBackend s_table = make_table();

struct Page {
    Graph graph{};
    Game game{};
    std::vector<Gfx> list = std::vector<Gfx>(8192);
    GXTexObj font{};

    Page() {
        pc_gfx_set_backend(&s_table);
        pc_gfx_state_reset();
        g_pc_window_w = 640;
        g_pc_window_h = 480;
        g_pc_vi_skip = 0;
        g_pc_skip_draw = 0;
        pc_gx_init();
        game.graph = &graph;
        GXInitTexObj(&font, FONT_tex_font2, 384, 512, GX_TF_I4, GX_CLAMP, GX_CLAMP, GX_FALSE);
    }
    // One frame: the line into a fresh font list, then a draw of each glyph.
    void frame(const u8* text, s32 bytes, s32 glyphs) {
        THA_GA_ct(&graph.font_thaga, list.data(), list.size() * sizeof(Gfx));
        mFont_SetLineStrings(&game, text, bytes, 255, 255, 255, 10.0f, 20.0f, 1.0f, 1.0f, 255, 0, 0, 0);
        for (s32 i = 0; i < glyphs; i++) GXLoadTexObj(&font, GX_TEXMAP0);
    }
};

u32 misses(void) {
    u32 hits = 0, missed = 0;
    pc_gx_texture_cache_counts(&hits, &missed);
    return missed;
}

void report(benchmark::State& state, u32 decodes) {
    state.counters["decodes"] =
        benchmark::Counter(static_cast<double>(decodes), benchmark::Counter::kAvgIterations);
    // Glyphs per second, inverted: shown as the time per glyph.
    state.counters["per_glyph"] = benchmark::Counter(static_cast<double>(state.iterations()) * kGlyphs,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Forty syllables the cache has not held: each frame takes the next forty
// of the character set's 2,350, more than the cache's 255 cells hold.
void BM_KoreanPage(benchmark::State& state) {
    Page page;
    g_pc_ko_mode = 1;
    pc_ko_glyphs_reset();
    u8 text[2 * kGlyphs];
    s32 next = 0;
    const u32 before = misses();
    for (auto _ : state) {
        for (s32 i = 0; i < kGlyphs; i++) {
            ko_charset_encode(next, text + 2 * i);
            next = (next + 1) % KO_GLYPH_SYLLABLES;
        }
        page.frame(text, sizeof text, kGlyphs);
    }
    report(state, misses() - before);
    g_pc_ko_mode = 0;
}
BENCHMARK(BM_KoreanPage)->Unit(benchmark::kMicrosecond);

// The same page in the font's own one-byte codes.
void BM_JapanesePage(benchmark::State& state) {
    Page page;
    g_pc_ko_mode = 0;
    u8 text[kGlyphs];
    for (s32 i = 0; i < kGlyphs; i++) text[i] = static_cast<u8>(0x41 + i % 26);
    const u32 before = misses();
    for (auto _ : state) page.frame(text, sizeof text, kGlyphs);
    report(state, misses() - before);
}
BENCHMARK(BM_JapanesePage)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
