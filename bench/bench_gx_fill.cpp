// What a pixel costs with the uber program (pipeline) beside a specialised
// one, and what a scene's first frames cost, on OpenGL and on Vulkan: the
// same full-screen quads of a few material configurations, drawn with the
// uber program only, with specialised programs the first time the
// configurations are met (nothing built yet), and with the scene's programs
// built at scene start from the configurations it met before. On a software
// renderer (llvmpipe, lavapipe) this is where the uber program's cost shows.
// And on Vulkan, what a frame costs that meets raster states (blend, depth,
// cull) not drawn before, with uber pipelines per raster key or shared.
// And the clears of drawn frames: how many a frame, what a frame draws, and on
// OpenGL their cost beside minimal SDL+GL loops in the same window.
// Needs a display (Xvfb will do); no Vulkan device is a named skip.
#include "pc_gfx.h"
#include "pc_gfx_backend.h"
#include "pc_gfx_vk.h"
#include "pc_gx_config.h"
#include "pc_gx_shader_internal.h"
#include "pc_gx_state.h"
#include "pc_platform.h"
#include "pc_settings.h"
#include "sdk/gx.h"
#include "sdk/vi.h"

#include <SDL.h>
#include <unistd.h>
#include "bench_support.h"

#include <benchmark/benchmark.h>
#include <glad/gl.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kScene = 4321;      // the scene number of the first-frame cases
constexpr int kMaterials = 6;     // configurations the scene draws
constexpr int kFirstFrames = 10;

u8 s_texels[2][32 * 32 * 4];
GXTexObj s_tex[2];
s32 s_api = PC_GFX_API_OPENGL;

// A scratch folder of its own as the working folder, where the program cache,
// the pipeline files and the scenes' record are written; SDL's video up.
bool enter(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string dir = pi_bench::scratch_dir("/tmp", "bench_gx_fill");
    if (dir.empty() || chdir(dir.c_str()) != 0) {
        state.SkipWithError("no scratch folder");
        return false;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        pi_bench::skip(state, "no display");
        return false;
    }
    // A display that refuses a connection now and then (a loaded Xvfb) is
    // asked again before SDL's fallback without windows is taken for an
    // answer.
    for (int attempt = 0; attempt < 5; attempt++) {
        if (attempt) SDL_Delay(200);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) continue;
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "offscreen") != 0) return true;
        SDL_Quit();
    }
    pi_bench::skip(state, std::string("no video: ") + SDL_GetError());
    return false;
}

// Opens the renderer in the working folder. OpenGL opens wherever there is
// a display, so its failure is an error; no Vulkan device is a skip.
bool open_renderer(benchmark::State& state, s32 api, s32 samples = 0) {
    s_api = api;
    if (!pc_gfx_open_window(api, "bench fill", kWidth, kHeight, SDL_WINDOW_HIDDEN, samples)) {
        if (api == PC_GFX_API_VULKAN) pi_bench::skip(state, "no Vulkan device");
        else state.SkipWithError("renderer not available");
        return false;
    }
    pc_gfx_drawable_size(&g_pc_window_w, &g_pc_window_h);
    pc_gfx_set_vsync(0);
    pc_gx_init();
    g_pc_vi_skip = 0;
    for (int t = 0; t < 2; t++) {
        for (int i = 0; i < 32 * 32 * 4; i++) s_texels[t][i] = (u8)(i * (7 + 5 * t));
        GXInitTexObj(&s_tex[t], s_texels[t], 32, 32, GX_TF_RGBA8, GX_REPEAT, GX_REPEAT, GX_FALSE);
    }
    return true;
}

void close_renderer() {
    pc_gx_shutdown();
    pc_gx_scene_reset();
    pc_gfx_close_window();
}

bool open_in_scratch(benchmark::State& state, s32 api, s32 samples = 0) {
    if (!enter(state)) return false;
    if (open_renderer(state, api, samples)) return true;
    SDL_Quit();
    return false;
}

void close_all() {
    close_renderer();
    SDL_Quit();
}

// Waits until the renderer has drawn what was sent.
void finish() {
    if (s_api == PC_GFX_API_VULKAN) {
        u8 px[4];
        pc_gfx_read_pixels(0, 0, 1, 1, 1, px);
    } else {
        glFinish();
    }
}

void base_state() {
    GXSetCopyClear(GXColor{0, 0, 0, 255}, 0xFFFFFF);
    pc_gx_begin_frame();
    const Mtx44 ortho = {{1 / 320.0f, 0, 0, -1}, {0, -1 / 240.0f, 0, 1}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    GXSetProjection(ortho, GX_ORTHOGRAPHIC);
    GXSetViewport(0, 0, kWidth, kHeight, 0, 1);
    static const Mtx ident = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    GXLoadPosMtxImm(ident, GX_PNMTX0);
    GXSetCurrentMtx(GX_PNMTX0);
    GXSetNumChans(1);
    GXSetNumTexGens(1);
    GXSetTexCoordGen2(GX_TEXCOORD0, GX_TG_MTX2x4, GX_TG_TEX0, GX_IDENTITY, GX_FALSE, GX_PTIDENTITY);
    GXSetAlphaCompare(GX_ALWAYS, 0, GX_AOP_AND, GX_ALWAYS, 0);
    GXSetBlendMode(GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_LO_CLEAR);
    GXSetZMode(GX_FALSE, GX_ALWAYS, GX_FALSE);
    GXLoadTexObj(&s_tex[0], GX_TEXMAP0);
    GXLoadTexObj(&s_tex[1], GX_TEXMAP1);
}

// Only the work no program of a two-texture material can leave out: both
// textures sampled, the one multiply that keeps both samples alive, and the
// output (no rasterised colour, constant or stage choices). Drawn by its
// specialised program, it is the renderer's own cost of such a pixel, the
// floor under both programs of the three-stage material.
constexpr int kFixedWork = -1;

void fixed_work_material() {
    GXSetNumTevStages(2);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, GX_REPLACE);
    GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
    GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
    GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO);
    GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
}

// Material m: one to three stages of textures, vertex colour and a constant,
// the kind of combiner the display lists set; kFixedWork the floor above.
void material(int m) {
    if (m == kFixedWork) {
        fixed_work_material();
        return;
    }
    const int stages = 1 + m % 3;
    GXSetNumTevStages((u8)stages);
    GXSetTevOrder(GX_TEVSTAGE0, GX_TEXCOORD0, GX_TEXMAP0, GX_COLOR0A0);
    GXSetTevOp(GX_TEVSTAGE0, (m & 1) ? GX_MODULATE : GX_DECAL);
    if (stages > 1) {
        GXSetTevOrder(GX_TEVSTAGE1, GX_TEXCOORD0, GX_TEXMAP1, GX_COLOR0A0);
        GXSetTevColorIn(GX_TEVSTAGE1, GX_CC_ZERO, GX_CC_TEXC, GX_CC_CPREV, GX_CC_ZERO);
        GXSetTevAlphaIn(GX_TEVSTAGE1, GX_CA_ZERO, GX_CA_TEXA, GX_CA_APREV, GX_CA_ZERO);
        GXSetTevColorOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
        GXSetTevAlphaOp(GX_TEVSTAGE1, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    }
    if (stages > 2) {
        GXSetTevOrder(GX_TEVSTAGE2, GX_TEXCOORD_NULL, GX_TEXMAP_NULL, GX_COLOR0A0);
        GXSetTevKColorSel(GX_TEVSTAGE2, (m & 1) ? GX_TEV_KCSEL_3_4 : GX_TEV_KCSEL_1_2);
        GXSetTevColorIn(GX_TEVSTAGE2, GX_CC_CPREV, GX_CC_KONST, GX_CC_RASC, GX_CC_ZERO);
        GXSetTevColorOp(GX_TEVSTAGE2, (m & 2) ? GX_TEV_SUB : GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE,
                        GX_TEVPREV);
        GXSetTevAlphaIn(GX_TEVSTAGE2, GX_CA_ZERO, GX_CA_ZERO, GX_CA_ZERO, GX_CA_APREV);
        GXSetTevAlphaOp(GX_TEVSTAGE2, GX_TEV_ADD, GX_TB_ZERO, GX_CS_SCALE_1, GX_TRUE, GX_TEVPREV);
    }
}

void full_quad(u8 shade) {
    GXBegin(GX_QUADS, GX_VTXFMT0, 4);
    const f32 p[4][2] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    for (auto& v : p) {
        GXPosition3f32(v[0], v[1], 0.0f);
        GXColor4u8(shade, 128, 64, 255);
        GXTexCoord2f32(v[0] / 64, v[1] / 64);
    }
    GXEnd();
}

// One frame of the scene: each material covers the screen once.
void scene_frame(int frame) {
    base_state();
    for (int m = 0; m < kMaterials; m++) {
        material(m);
        full_quad((u8)(frame * 16 + m));
    }
    finish();
}

// Whether the current configuration's specialised program (OpenGL) or a
// pipeline of it (Vulkan) is ready: specialised, or with `variant` the uber
// variant of its stage count.
bool specialised_ready(bool variant) {
    if (s_api == PC_GFX_API_OPENGL)
        return variant ? pc_gx_tev_variant_state(g_gx.config.w[PC_GXC_NUM_STAGES]) == 2
                       : pc_gx_tev_program_state(&g_gx.config) == 2;
    if (!vk.pipe_table) return false;
    for (u32 i = 0; i < PC_VK_PIPE_SLOTS; i++) {
        PCVkPipeEntry& e = vk.pipe_table[i];
        if (!e.used || SDL_AtomicGet(&e.state) != PC_VK_PIPE_READY) continue;
        if (variant ? (e.kind == PC_VK_KIND_UBER_STAGES && (s32)e.config[0] == g_gx.config.w[PC_GXC_NUM_STAGES])
                    : (e.kind == PC_VK_KIND_SPEC && std::memcmp(e.config, g_gx.config.w, PC_VK_CFG_BYTES) == 0))
            return true;
    }
    return false;
}

bool ready(int m, bool variant = false) {
    base_state();
    material(m);
    full_quad(0);
    finish();
    return specialised_ready(variant);
}

// Bounded by wall time: each look draws a full-screen quad, slow with the
// uber program.
bool wait_ready(int m, bool variant = false) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!ready(m, variant)) {
        if (std::chrono::steady_clock::now() > until) return false;
        SDL_Delay(5);
    }
    return true;
}

// Processor time of the whole process (every thread, the renderer's too).
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double)t.tv_sec + (double)t.tv_nsec * 1e-9;
}

// Per-pixel cost of one three-stage material; arguments: the renderer, then
// 0 uber, 1 specialised, 2 the uber variant for three stages, 3 the fixed
// work of its pixel (kFixedWork, specialised). Reports wall time and
// processor time (all threads) a pixel.
void BM_FillPerPixel(benchmark::State& state) {
    const int mode = (int)state.range(1);
    g_pc_settings.specialized_shaders = mode != 0 ? 1 : 0;
    if (!open_in_scratch(state, (s32)state.range(0))) return;
    vk.variants_only = mode == 2 ? 1 : 0;
    if (state.range(0) == PC_GFX_API_OPENGL) pc_gx_tev_variants_only(mode == 2 ? 1 : 0);
    const int m = mode == 3 ? kFixedWork : 2;
    if (mode != 0 && !wait_ready(m, mode == 2)) {
        state.SkipWithError("the specialised program never became ready");
        close_all();
        return;
    }
    // The uber pipeline exists before timing starts.
    ready(m);
    u8 shade = 0;
    double seconds = 0.0, cpu = 0.0;
    for (auto _ : state) {
        // Wall time: the renderer's own threads do the work. Their
        // processor time too, which a loaded machine disturbs far less.
        const double c0 = cpu_seconds();
        const auto t0 = std::chrono::steady_clock::now();
        base_state();
        material(m);
        for (int q = 0; q < 4; q++) full_quad(shade++);
        finish();
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(s);
        seconds += s;
        cpu += cpu_seconds() - c0;
    }
    const double pixels = 4.0 * kWidth * kHeight * (double)state.iterations();
    state.counters["ns/pixel"] = seconds * 1e9 / pixels;
    state.counters["cpu_ns/pixel"] = cpu * 1e9 / pixels;
    close_all();
}
BENCHMARK(BM_FillPerPixel)
    ->ArgNames({"vulkan", "mode"})
    ->Args({PC_GFX_API_OPENGL, 0})
    ->Args({PC_GFX_API_OPENGL, 1})
    ->Args({PC_GFX_API_OPENGL, 2})
    ->Args({PC_GFX_API_OPENGL, 3})
    ->Args({PC_GFX_API_VULKAN, 0})
    ->Args({PC_GFX_API_VULKAN, 1})
    ->Args({PC_GFX_API_VULKAN, 2})
    ->Args({PC_GFX_API_VULKAN, 3})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// GX draws since the renderer started, by what drew them.
struct DrawCounts {
    u64 spec = 0, variant = 0, uber = 0;
};

DrawCounts draw_counts() {
    DrawCounts d;
    if (s_api == PC_GFX_API_VULKAN) {
        d.spec = vk.stat_spec_draws;
        d.variant = vk.stat_variant_draws;
        d.uber = vk.stat_uber_draws;
    } else {
        pc_gx_tev_draw_counts(&d.spec, &d.variant, &d.uber);
    }
    return d;
}

// A scene's first frames. Arguments: the renderer, then 0 uber only, 1
// specialised programs met cold (nothing built before the scene), 2 warmed:
// the scene met its configurations in an earlier run, so its start builds
// them. Each iteration is a fresh start: OpenGL's program table anew, the
// Vulkan window reopened (its pipeline table lives with the device). Two
// starts each with specialised programs; one uber-only start, which is
// seconds on a software renderer and draws the same way every time. Also
// the first ten frames' time against ten steady frames of the same start
// (untimed), drawn once every program of the scene is built.
void BM_SceneFirstFrames(benchmark::State& state) {
    const s32 api = (s32)state.range(0);
    const int mode = (int)state.range(1);
    g_pc_settings.specialized_shaders = mode == 0 ? 0 : 1;
    if (!open_in_scratch(state, api)) return;
    if (mode == 2) {
        // The earlier visit: the scene meets its materials and their
        // programs are built.
        pc_gx_scene_begin(kScene);
        scene_frame(0);
        for (int m = 0; m < kMaterials; m++) {
            if (!wait_ready(m)) {
                state.SkipWithError("a specialised program never became ready");
                close_all();
                return;
            }
        }
    }
    double worst = 0.0, first = 0.0, first_ten = 0.0, steady = 0.0, scene_start = 0.0, open_wait = 0.0;
    u64 spec_draws = 0, variant_draws = 0, uber_draws = 0, all_spec = 0, all_draws = 0, all_variant = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (api == PC_GFX_API_VULKAN) close_renderer();
        else {
            pc_gx_shutdown();
            pc_gx_scene_reset();
        }
        // Cold: no cache of an earlier run either.
        if (mode == 1) std::filesystem::remove_all("shader_cache");
        if (api == PC_GFX_API_VULKAN) {
            if (!open_renderer(state, api)) {
                SDL_Quit();
                return;
            }
            // A program's scene changes come after its boot, by which time
            // the uber pipelines the renderer's start queued are built: so
            // here too (timed apart, as open_wait_ms).
            const auto o0 = std::chrono::steady_clock::now();
            for (bool queued = true; queued && mode == 2;) {
                queued = false;
                for (u32 k = 0; k < PC_VK_PIPE_SLOTS && !queued; k++)
                    queued = vk.pipe_table[k].used && vk.pipe_table[k].kind == PC_VK_KIND_UBER &&
                             SDL_AtomicGet(&vk.pipe_table[k].state) == PC_VK_PIPE_QUEUED;
                if (queued) SDL_Delay(5);
            }
            open_wait += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - o0).count();
        } else {
            pc_gx_init();
        }
        state.ResumeTiming();
        // The scene's start, as the scene loads: where its pipelines are
        // built (and waited for) before its first frame.
        const auto s0 = std::chrono::steady_clock::now();
        pc_gx_scene_begin(kScene);
        scene_start += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - s0).count();
        for (int f = 0; f < kFirstFrames; f++) {
            const auto t0 = std::chrono::steady_clock::now();
            scene_frame(f);
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            if (ms > worst) worst = ms;
            first_ten += ms;
            if (f == 0) {
                first += ms;
                const DrawCounts d = draw_counts();
                spec_draws += d.spec;
                variant_draws += d.variant;
                uber_draws += d.uber;
            }
        }
        const DrawCounts d = draw_counts();
        all_spec += d.spec;
        all_variant += d.variant;
        all_draws += d.spec + d.variant + d.uber;
        // The steady frames of the same start: once every program the scene
        // uses is built (with specialised programs), as many frames again.
        state.PauseTiming();
        bool built = true;
        for (int m = 0; mode != 0 && m < kMaterials; m++) built = built && wait_ready(m);
        for (int f = 0; built && f < kFirstFrames; f++) {
            const auto t0 = std::chrono::steady_clock::now();
            scene_frame(kFirstFrames + f);
            steady += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        }
        state.ResumeTiming();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["first_frame_ms"] = first / (double)state.iterations();
    // Of the first frame's draws, the shares drawn with specialised
    // pipelines and with uber variants.
    const double draws = (double)(spec_draws + variant_draws + uber_draws);
    if (draws > 0) {
        state.counters["first_frame_specialised"] = (double)spec_draws / draws;
        state.counters["first_frame_variant"] = (double)variant_draws / draws;
    }
    // And of all the first frames' draws, the share drawn specialised.
    if (all_draws) state.counters["specialised"] = (double)all_spec / (double)all_draws;
    // The share of them drawn without the uber pipeline: specialised or
    // with an uber variant built ahead. And the scene start's own time.
    if (all_draws) state.counters["prebuilt"] = (double)(all_spec + all_variant) / (double)all_draws;
    state.counters["scene_start_ms"] = scene_start / (double)state.iterations();
    // What a player waits from the scene change to its tenth frame: the
    // start's wait and the first frames together.
    state.counters["scene_to_tenth_ms"] = (scene_start + first_ten) / (double)state.iterations();
    if (api == PC_GFX_API_VULKAN && mode == 2) state.counters["open_wait_ms"] = open_wait / (double)state.iterations();
    // The first frames' time against as many steady frames after them.
    if (steady > 0) state.counters["first_ten_vs_steady"] = first_ten / steady;
    close_all();
}
// Each renderer's cases in the order uber only, cold, warmed.
BENCHMARK(BM_SceneFirstFrames)
    ->ArgNames({"vulkan", "mode"})
    ->Args({PC_GFX_API_OPENGL, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SceneFirstFrames)
    ->ArgNames({"vulkan", "mode"})
    ->Args({PC_GFX_API_OPENGL, 1})
    ->Args({PC_GFX_API_OPENGL, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(BM_SceneFirstFrames)
    ->ArgNames({"vulkan", "mode"})
    ->Args({PC_GFX_API_VULKAN, 0})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_SceneFirstFrames)
    ->ArgNames({"vulkan", "mode"})
    ->Args({PC_GFX_API_VULKAN, 1})
    ->Args({PC_GFX_API_VULKAN, 2})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);


// Processor time a frame (every thread of the process, the renderer's too)
// of `frames` frames of `body`, the last one waited for.
template <typename Body>
double cpu_ms_per_frame(int frames, Body body) {
    const double c0 = cpu_seconds();
    for (int f = 0; f < frames; f++) body(f);
    finish();
    return (cpu_seconds() - c0) * 1000.0 / frames;
}

// The clears of drawn frames and what they cost. Each frame is the scene's
// six full-screen materials, presented, in a window with the program's
// default samples (4), with every specialised program ready. Reports the
// clears a frame of each target (colour, depth) and the most in one frame;
// on OpenGL also, in the same run and window, the processor time a frame
// beside a minimal SDL+GL loop that only presents and one that clears both
// targets once and presents: what one clear of each costs and its share of
// a drawn frame. Argument: the renderer.
void BM_FrameClears(benchmark::State& state) {
    const s32 api = (s32)state.range(0);
    constexpr int kFrames = 120;
    g_pc_settings.specialized_shaders = 1;
    if (!open_in_scratch(state, api, 4)) return;
    // Each look is a frame of its own, so that no frame clears twice.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int m = 0; m < kMaterials; m++) {
        for (;;) {
            const bool done = ready(m);
            pc_gfx_present();
            if (done) break;
            if (std::chrono::steady_clock::now() > until) {
                state.SkipWithError("a specialised program never became ready");
                close_all();
                return;
            }
            SDL_Delay(5);
        }
    }
    const auto frame = [](int f) {
        base_state();
        for (int m = 0; m < kMaterials; m++) {
            material(m);
            full_quad((u8)(f * 16 + m));
        }
        pc_gfx_present();
    };
    double drawn = 0.0, minimal = 0.0, clear_only = 0.0;
    PCGfxClearCounts before{}, after{};
    PCGfxFrameStats stats_before{}, stats_after{};
    for (auto _ : state) {
        // Counted over presented frames only: the wait for the last frame
        // may start another. The covered pixels only here, as counting them
        // costs the processor time measured below.
        pc_gfx_clear_counts(&before);
        pc_gfx_count_pixels(1);
        pc_gfx_frame_stats(&stats_before);
        for (int f = 0; f < 30; f++) frame(f);
        pc_gfx_frame_stats(&stats_after);
        pc_gfx_count_pixels(0);
        pc_gfx_clear_counts(&after);
        drawn = cpu_ms_per_frame(kFrames, frame);
        if (api == PC_GFX_API_OPENGL) {
            minimal = cpu_ms_per_frame(kFrames, [](int) { SDL_GL_SwapWindow(g_pc_window); });
            clear_only = cpu_ms_per_frame(kFrames, [](int) {
                glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
                glClearDepth(1.0);
                glDepthMask(GL_TRUE);
                glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
                glDisable(GL_SCISSOR_TEST);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                SDL_GL_SwapWindow(g_pc_window);
            });
            // The GX layer's own state comes back with the next frame.
            g_gx.dirty = PC_GX_DIRTY_ALL;
        }
    }
    const double frames = (double)(after.frames - before.frames);
    if (frames > 0) {
        state.counters["color_clears_a_frame"] = (double)(after.color - before.color) / frames;
        state.counters["depth_clears_a_frame"] = (double)(after.depth - before.depth) / frames;
    }
    // What a frame drew: draws, those with changed state, pixels cleared
    // (each target's) and covered by the draws, against the window's.
    const double stat_frames = (double)(stats_after.frames - stats_before.frames);
    if (stat_frames > 0) {
        const double window = (double)g_pc_window_w * (double)g_pc_window_h;
        state.counters["draws_a_frame"] = (double)(stats_after.draws - stats_before.draws) / stat_frames;
        state.counters["state_changes_a_frame"] =
            (double)(stats_after.state_changes - stats_before.state_changes) / stat_frames;
        state.counters["cleared_windows_a_frame"] =
            (stats_after.cleared_pixels - stats_before.cleared_pixels) / stat_frames / window;
        state.counters["covered_windows_a_frame"] =
            (stats_after.shaded_pixels - stats_before.shaded_pixels) / stat_frames / window;
    }
    state.counters["most_color_clears"] = after.most_color;
    state.counters["most_depth_clears"] = after.most_depth;
    state.counters["frame_cpu_ms"] = drawn;
    if (api == PC_GFX_API_OPENGL && minimal > 0) {
        state.counters["minimal_cpu_ms"] = minimal;
        state.counters["clear_loop_cpu_ms"] = clear_only;
        state.counters["frame_vs_minimal"] = drawn / minimal;
        state.counters["clear_share_of_frame"] = (clear_only - minimal) / drawn;
    }
    close_all();
}
BENCHMARK(BM_FrameClears)
    ->ArgNames({"vulkan"})
    ->Arg(PC_GFX_API_OPENGL)
    ->Arg(PC_GFX_API_VULKAN)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The raster states of the next case: blend factors, depth modes and cull
// modes the display lists switch between, each a raster key of its own.
struct RasterState {
    GXBlendMode blend;
    GXBlendFactor src, dst;
    GXBool depth;
    GXCompare compare;
    GXBool update;
    GXCullMode cull;
};
constexpr RasterState kRasterStates[] = {
    {GX_BM_BLEND, GX_BL_ONE, GX_BL_ONE, GX_FALSE, GX_ALWAYS, GX_FALSE, GX_CULL_NONE},
    {GX_BM_BLEND, GX_BL_ZERO, GX_BL_SRCCLR, GX_FALSE, GX_ALWAYS, GX_FALSE, GX_CULL_NONE},
    {GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_TRUE, GX_LEQUAL, GX_TRUE, GX_CULL_NONE},
    {GX_BM_NONE, GX_BL_ONE, GX_BL_ZERO, GX_TRUE, GX_LEQUAL, GX_TRUE, GX_CULL_BACK},
    {GX_BM_BLEND, GX_BL_SRCALPHA, GX_BL_INVSRCALPHA, GX_TRUE, GX_LEQUAL, GX_FALSE, GX_CULL_BACK},
    {GX_BM_SUBTRACT, GX_BL_ONE, GX_BL_ONE, GX_TRUE, GX_LESS, GX_FALSE, GX_CULL_NONE},
    {GX_BM_BLEND, GX_BL_DSTCLR, GX_BL_ZERO, GX_TRUE, GX_GREATER, GX_FALSE, GX_CULL_FRONT},
    {GX_BM_BLEND, GX_BL_INVDSTALPHA, GX_BL_DSTALPHA, GX_FALSE, GX_ALWAYS, GX_FALSE, GX_CULL_BACK},
};

// A frame that meets raster state `r` for the first time: small quads, so
// the cost is the state's and not the pixels'. Returns the milliseconds
// until the draws are recorded (the game thread's share) in *record.
double raster_frame(int r, double* record) {
    const auto t0 = std::chrono::steady_clock::now();
    base_state();
    material(0);
    const RasterState& st = kRasterStates[r];
    GXSetBlendMode(st.blend, st.src, st.dst, GX_LO_CLEAR);
    GXSetZMode(st.depth, st.compare, st.update);
    GXSetCullMode(st.cull);
    for (int q = 0; q < 4; q++) {
        GXBegin(GX_QUADS, GX_VTXFMT0, 4);
        const f32 x = 70.0f * (f32)q, p[4][2] = {{x, 0}, {x + 64, 0}, {x + 64, 64}, {x, 64}};
        for (auto& v : p) {
            GXPosition3f32(v[0], v[1], 0.0f);
            GXColor4u8(200, 128, 64, 200);
            GXTexCoord2f32(v[0] / 64, v[1] / 64);
        }
        GXEnd();
    }
    *record = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    finish();
    GXSetCullMode(GX_CULL_NONE);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Frames that each meet a raster state not drawn before, on Vulkan with the
// uber pipeline; argument: 1 one uber pipeline per raster key (a device
// without dynamic raster state), 0 the pipeline shared across raster keys
// where the device sets that state at draw time. Each iteration reopens the
// device, so every state is new again. Reports the worst frame, the worst
// time to record one (what the game thread waits) and the pipelines built.
// Two reopenings: each builds its first pipeline again, untimed.
void BM_NewRasterKeys(benchmark::State& state) {
    const bool per_key = state.range(0) != 0;
    g_pc_settings.specialized_shaders = 0;
    if (!open_in_scratch(state, PC_GFX_API_VULKAN)) return;
    double worst = 0.0, worst_record = 0.0, total = 0.0;
    s32 built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        close_renderer();
        std::filesystem::remove_all("shader_cache");
        if (!open_renderer(state, PC_GFX_API_VULKAN)) {
            SDL_Quit();
            return;
        }
        vk.per_key_pipelines = per_key ? 1 : 0;
        // The first raster state and the pipeline it needs, before timing.
        double record = 0.0;
        raster_frame(0, &record);
        state.ResumeTiming();
        for (int r = 1; r < (int)(sizeof(kRasterStates) / sizeof(kRasterStates[0])); r++) {
            const double ms = raster_frame(r, &record);
            total += ms;
            if (ms > worst) worst = ms;
            if (record > worst_record) worst_record = record;
        }
        built = vk.pipe_count;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_record_ms"] = worst_record;
    state.counters["mean_frame_ms"] =
        total / (double)state.iterations() / (double)(sizeof(kRasterStates) / sizeof(kRasterStates[0]) - 1);
    state.counters["pipelines"] = built;
    state.counters["dynamic_fields"] = vk.dynamic_fields ? 1 : 0;
    close_all();
}
BENCHMARK(BM_NewRasterKeys)
    ->ArgNames({"per_key"})
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace

PI_BENCH_MAIN();
