// CPU cost per GX draw: state to shader configuration and uniform blocks,
// texture handles and the hand-over to the back end (a table that records
// nothing, so only the GX layer's own work is measured), and, where an
// OpenGL context can be made, program selection with block uploads.
#include "pc_gfx_backend.h"
#include "pc_gx_config.h"
#include "pc_gx_state.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <SDL.h>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <glad/gl.h>

#include <cstdlib>
#include <cstring>

extern s32 g_pc_skip_draw;

namespace {

s32 s_draws = 0;

void null_draw_gx(s32, const PCGXVertex* v, s32 count, u32) {
    benchmark::DoNotOptimize(v);
    s_draws += count > 0;
}
s32 null_tex_image(PCGfxTexture* tex, s32 w, s32 h, s32 fmt, const void*, u64) {
    tex->width = (u32)w;
    tex->height = (u32)h;
    tex->format = (u32)fmt;
    return 1;
}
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

void start_gx() {
    pc_gfx_set_backend(&s_table);
    pc_gfx_state_reset();
    g_pc_window_w = 640;
    g_pc_window_h = 480;
    g_pc_vi_skip = 0;
    g_pc_skip_draw = 0;
    pc_gx_init();
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
}

GXColor color(u8 r, u8 g, u8 b, u8 a) { return GXColor{r, g, b, a}; }

void quad() {
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    const f32 p[4][2] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
    for (auto& v : p) {
        GXPosition3f32(v[0], v[1], 0.0f);
        GXColor4u8(255, 128, 64, 255);
        GXTexCoord2f32(v[0] / 64, v[1] / 64);
    }
    GXEnd();
}

// Two stages the display-list combiner typically produces.
void two_stages(GXTevMode second) {
    GXSetNumTevStages(2);
    GXSetTevOp(GX_TEVSTAGE0, GX_PASSCLR);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE1, second);
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP_NULL, GX_COLOR0A0);
}

// A draw whose only change is a TEV register: fragment block only.
void BM_GXDrawRegisterChange(benchmark::State& state) {
    start_gx();
    two_stages(GX_MODULATE);
    quad();
    u8 shade = 0;
    for (auto _ : state) {
        GXSetTevColor(GX_TEVREG0, color(shade++, 0, 0, 255));
        quad();
    }
    state.SetItemsProcessed(state.iterations());
    pc_gfx_set_backend(nullptr);
}
BENCHMARK(BM_GXDrawRegisterChange);

// Draws alternating between two stage setups: the configuration is rebuilt
// and compared at every draw.
void BM_GXDrawStageChange(benchmark::State& state) {
    start_gx();
    bool flip = false;
    for (auto _ : state) {
        two_stages(flip ? GX_MODULATE : GX_DECAL);
        flip = !flip;
        quad();
    }
    state.SetItemsProcessed(state.iterations());
    pc_gfx_set_backend(nullptr);
}
BENCHMARK(BM_GXDrawStageChange);

// Everything dirty at every draw (the state after foreign drawing).
void BM_GXDrawAllDirty(benchmark::State& state) {
    start_gx();
    two_stages(GX_MODULATE);
    for (auto _ : state) {
        g_gx.dirty = PC_GX_DIRTY_ALL;
        quad();
    }
    state.SetItemsProcessed(state.iterations());
    pc_gfx_set_backend(nullptr);
}
BENCHMARK(BM_GXDrawAllDirty);

// The configuration alone: build and hash for four stages.
void BM_GXConfigBuildAndHash(benchmark::State& state) {
    start_gx();
    GXSetNumTevStages(4);
    for (int s = 0; s < 4; ++s) GXSetTevOp((GXTevStageID)s, (GXTevMode)(s % 5));
    pc_gfx_set_backend(nullptr);
    PCGXConfig cfg;
    for (auto _ : state) {
        pc_gx_config_build(&cfg);
        benchmark::DoNotOptimize(pc_gx_config_hash(&cfg));
    }
}
BENCHMARK(BM_GXConfigBuildAndHash);

// The hash alone, over the same four-stage configuration.
void BM_GXConfigHash(benchmark::State& state) {
    start_gx();
    GXSetNumTevStages(4);
    for (int s = 0; s < 4; ++s) GXSetTevOp((GXTevStageID)s, (GXTevMode)(s % 5));
    pc_gfx_set_backend(nullptr);
    PCGXConfig cfg;
    pc_gx_config_build(&cfg);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&cfg);
        benchmark::DoNotOptimize(pc_gx_config_hash(&cfg));
    }
}
BENCHMARK(BM_GXConfigHash);

// Program selection and block uploads on OpenGL (needs a display): draws
// alternate between two configurations whose specialised programs are
// ready, and the fragment block changes at every draw.
void BM_GXTevUseAlternating(benchmark::State& state) {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        pi_bench::skip(state, "no display");
        return;
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        pi_bench::skip(state, "no video");
        return;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* win = SDL_CreateWindow("bench gx", 0, 0, 16, 16, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx || !gladLoadGL((GLADloadfunc)SDL_GL_GetProcAddress)) {
        pi_bench::skip(state, "no OpenGL 3.3 context");
        if (win) SDL_DestroyWindow(win);
        SDL_Quit();
        return;
    }
    start_gx();
    pc_gfx_set_backend(nullptr);
    g_pc_settings.specialized_shaders = 1;
    pc_gx_tev_init();

    // Make both programs ready before measuring.
    for (int mode = 0; mode < 2; ++mode) {
        two_stages(mode ? GX_MODULATE : GX_DECAL);
        pc_gx_tev_use(pc_gx_shader_update(g_gx.dirty));
        g_gx.dirty = 0;
        for (int i = 0; i < 10000 && pc_gx_tev_program_state(&g_gx.config) < 2; ++i) {
            pc_gx_tev_use(0);
            SDL_Delay(1);
        }
    }
    bool flip = false;
    u8 shade = 0;
    for (auto _ : state) {
        two_stages(flip ? GX_MODULATE : GX_DECAL);
        flip = !flip;
        g_gx.tev_reg[1][0] = shade++ / 255.0f;
        pc_gx_tev_use(pc_gx_shader_update(g_gx.dirty | PC_GX_DIRTY_TEV_COLORS));
        g_gx.dirty = 0;
    }
    state.SetItemsProcessed(state.iterations());
    glFinish();
    pc_gx_tev_shutdown();
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
}
// A fixed count, so the window, the context and the two compiles are set up
// once and not again for each of the library's trial runs.
BENCHMARK(BM_GXTevUseAlternating)->Iterations(200000);

}  // namespace

PI_BENCH_MAIN();
