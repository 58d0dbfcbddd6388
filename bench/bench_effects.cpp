// One frame of the effect manager with all 100 slots live in mixed kinds
// (the light step, every slot's move and every slot's draw), with the bytes
// each frame adds to the opaque and translucent lists, beside 100
// camera-facing sprite matrices alone; and the same frame with 100 slots of
// the show and party kinds (fireworks, shooting stars, moons, the summoning
// light, poppers, confetti, balls, coins, smoke and the small marks), the
// calls of new counted. The budget is about 0.2 ms a frame; the pool is
// fixed, so a frame allocates nothing.
#include "effect/ef_effect_control.h"
#include "effect/ef_effect_lib.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "libcq/qrand.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

#include "bench_new_count.h"
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct Scene {
    explicit Scene(bool show_kinds = false) {
        play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        arena.assign(64u << 10, 0);
        THA_ct(&play->game.tha, arena.data(), arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        clip_clear();
        Global_light_ct(&play->global_light);
        MtxF_clear(&play->billboard_mtxf);
        _MtxF_to_Mtx(&play->billboard_mtxf, &billboard);
        play->billboard_mtx = &billboard;
        play->actor_info.list[ACTOR_PART_PLAYER].head = &player;
        std::memset(&control, 0, sizeof(control));
        eEC_actor_ct(&control.actor, play.get());
        // Kinds that live and draw: sprays, marks, ripples, crowns, drops,
        // clods, stars, pieces and net water.
        static const s16 kinds[] = {1, 56, 49, 76, 0, 2, 4, 6, 7, 16, 27, 28, 69, 71, 72, 59, 60, 84, 75, 58, 111, 61};
        // The show and party kinds that draw: shells, the star and its
        // sparkle, moons, the sphere, its sparkles and circle, streamers,
        // confetti, balls, coins, smoke and the small marks.
        static const s16 show[] = {38, 39, 40, 41, 115, 117, 64, 65, 123, 124, 125, 87, 89, 91, 118, 102,
                                   109, 105, 74, 112, 94, 126};
        const s16* table = show_kinds ? show : kinds;
        const size_t n = show_kinds ? sizeof(show) / sizeof(show[0]) : sizeof(kinds) / sizeof(kinds[0]);
        sqrand(1);
        for (s32 i = 0; i < eEC_EFFECT_NUM; i++) {
            const s16 kind = table[i % n];
            const s16 angle = static_cast<s16>(i * 655);
            eEC_MakeEffect(kind, {static_cast<f32>(i), 20.0f, static_cast<f32>(-i)}, nullptr, &play->game, &angle,
                           65535, 3, 0, 0);
        }
        for (eEC_Effect& e : eEC_ctrl_work.effects) e.timer = 30;
        start = eEC_ctrl_work;
    }
    ~Scene() { eEC_actor_dt(&control.actor, play.get()); }
    std::unique_ptr<Game_play> play;
    std::vector<u8> arena;
    TarnMtx billboard{};
    Actor player{};
    Effect_Control control{};
    eEC_ctrl_work_t start{};
};

u64 used(THA_GA* buf) { return static_cast<u64>(buf->tha.head - buf->tha.start); }

void BM_EffectFrame100(benchmark::State& state) {
    Scene scene(state.range(0) != 0);
    Game_play* play = scene.play.get();
    u64 opa = 0, xlu = 0, news = 0;
    for (auto _ : state) {
        // Every slot starts each frame alive at its first frame's state.
        state.PauseTiming();
        std::memcpy(&eEC_ctrl_work, &scene.start, offsetof(eEC_ctrl_work_t, light_node));
        graph_setup_double_buffer(&graph_class);
        state.ResumeTiming();
        const u64 before = l_heap_allocations;
        eEC_actor_move(&scene.control.actor, play);
        eEC_actor_draw(&scene.control.actor, play);
        news += l_heap_allocations - before;
        opa = used(gfx_buf_opaque(&graph_class));
        xlu = used(gfx_buf_translucent(&graph_class));
        benchmark::DoNotOptimize(eEC_ctrl_work.effects[0].position);
    }
    s32 live = 0;
    for (u8 s : eEC_ctrl_work.status) live += s != 0;
    state.counters["live"] = live;
    state.counters["opa_bytes"] = static_cast<double>(opa);
    state.counters["xlu_bytes"] = static_cast<double>(xlu);
    state.counters["news"] = static_cast<double>(news);
    state.SetItemsProcessed(state.iterations() * eEC_EFFECT_NUM);
}
// 0: the first kinds; 1: the show and party kinds.
BENCHMARK(BM_EffectFrame100)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_AutoMatrixXlu100(benchmark::State& state) {
    Scene scene;
    Game* game = &scene.play->game;
    const xyz_t scale = {0.01f, 0.01f, 0.01f};
    for (auto _ : state) {
        state.PauseTiming();
        graph_setup_double_buffer(&graph_class);
        state.ResumeTiming();
        for (s32 i = 0; i < 100; i++) {
            const xyz_t pos = {static_cast<f32>(i), 10.0f, 0.0f};
            eEL_AutoMatrixXlu(game, &pos, &scale);
        }
    }
    state.counters["xlu_bytes"] = static_cast<double>(used(gfx_buf_translucent(&graph_class)));
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AutoMatrixXlu100)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
