// CPU cost per GX draw on the Vulkan back end beside the OpenGL one: the same
// 2,000-draw frame (a few textures and colours, so uniforms and texture sets
// are found in their caches) drawn through each renderer in one run. The
// Vulkan case also reports per frame the mid-frame flushes (0 expected),
// descriptor-set allocations and streaming bytes. Needs a display (Xvfb will
// do); a renderer that does not open is skipped.
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gfx_vk.h"
#include "pc_gx_state.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <SDL.h>
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kDraws = 2000;

void base_state() {
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    pc_gx_begin_frame();
    const Mtx44 ortho = {{1 / 320.0f, 0, 0, -1}, {0, -1 / 240.0f, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);
    GXSetViewport(0, 0, 640, 480, 0, 1);
    static const Mtx ident = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(ident, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetNumChans(1);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetNumTevStages(1);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_MODULATE);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
}

void frame(std::vector<std::vector<u8>>& textures, GXTexObj* objs) {
    base_state();
    for (int i = 0; i < kDraws; i++) {
        if (i % 250 == 0) GXLoadTexObj(&objs[(i / 250) % textures.size()], GX_TEXMAP0);
        const f32 x = (f32)((i * 37) % 600), y = (f32)((i * 53) % 440);
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        const f32 p[4][2] = {{x, y}, {x + 40, y}, {x + 40, y + 40}, {x, y + 40}};
        for (auto& v : p) {
            GXPosition3f32(v[0], v[1], 0.0f);
            GXColor4u8((u8)i, 128, 64, 255);
            GXTexCoord2f32(v[0] / 640, v[1] / 480);
        }
        GXEnd();
    }
}

void run(benchmark::State& state, s32 api) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        pi_bench::skip(state, "no video");
        return;
    }
    g_pc_settings.specialized_shaders = 0;
    if (!pc_gfx_open_window(api, "bench", 640, 480, SDL_WINDOW_HIDDEN, 0)) {
        SDL_Quit();
        // No Vulkan device is a machine without one; OpenGL opens wherever
        // there is a display, so its failure is an error.
        if (api == PC_GFX_API_VULKAN) pi_bench::skip(state, "no Vulkan device");
        else state.SkipWithError("renderer not available");
        return;
    }
    pc_gfx_drawable_size(&g_pc_window_w, &g_pc_window_h);
    pc_gfx_set_vsync(0);
    pc_gx_init();
    g_pc_vi_skip = 0;
    std::vector<std::vector<u8>> textures(4, std::vector<u8>(32 * 32 * 4));
    GXTexObj objs[4];
    for (size_t t = 0; t < textures.size(); t++) {
        std::memset(textures[t].data(), (int)(40 * t + 50), textures[t].size());
        GXInitTexObj(&objs[t], textures[t].data(), 32, 32, GX_TF_RGBA8, GX_REPEAT, GX_REPEAT, GX_FALSE);
    }
    // Warm up: pipelines, programs and texture sets exist before measuring.
    for (int i = 0; i < 3; i++) {
        frame(textures, objs);
        pc_gfx_present();
    }
    const u64 flushes = vk.stat_flushes, sets = vk.stat_set_allocs, bytes = vk.stat_stream_bytes;
    u64 frames = 0;
    for (auto _ : state) {
        frame(textures, objs);
        state.PauseTiming();
        pc_gfx_present();
        frames++;
        state.ResumeTiming();
    }
    state.SetItemsProcessed((int64_t)frames * kDraws);
    if (api == PC_GFX_API_VULKAN && frames) {
        state.counters["flushes/frame"] = (double)(vk.stat_flushes - flushes) / (double)frames;
        state.counters["set_allocs/frame"] = (double)(vk.stat_set_allocs - sets) / (double)frames;
        state.counters["stream_bytes/frame"] = (double)(vk.stat_stream_bytes - bytes) / (double)frames;
    }
    pc_gx_shutdown();
    pc_gfx_close_window();
    SDL_Quit();
}

void BM_GxDrawsOpenGL(benchmark::State& state) { run(state, PC_GFX_API_OPENGL); }
void BM_GxDrawsVulkan(benchmark::State& state) { run(state, PC_GFX_API_VULKAN); }
// Bounded by iterations: each also presents its frame outside the timing,
// which on a software renderer costs far more than the draws measured; ten
// frames are 20,000 draws.
BENCHMARK(BM_GxDrawsOpenGL)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_GxDrawsVulkan)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

PI_BENCH_MAIN();
