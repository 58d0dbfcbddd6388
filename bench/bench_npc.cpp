// The NPC engine's frame: 16 shown villagers moved and drawn through the
// engine, beside one villager and the bare skeleton play and draw of the
// same 26-joint model.
#include "actor/villagers/ac_npc.h"
#include "actors/m_clip.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kJoints = 26;

// A 26-joint model: a spine with every joint's y rotation keyed over 30 frames.
struct Model {
    Gfx list[1] = {{0xDF000000u, 0}};
    cKF_Joint_R joints[kJoints];
    cKF_Skeleton_R skeleton;
    u8 flags[kJoints];
    std::vector<s16> keys, counts, consts;
    cKF_Animation_R animation;
    aNPC_draw_row rows[16];

    Model() {
        for (int i = 0; i < kJoints; i++) {
            joints[i] = {list, (u8)(i == kJoints - 1 ? 0 : 1), 0, {0, (s16)(i == 0 ? 0 : 10), 0}};
            flags[i] = 0x02;
        }
        flags[0] |= 0x38;
        skeleton = {kJoints, kJoints, joints};
        auto channel = [&](s16 a, s16 b) {
            const s16 k[9] = {1, a, 0, 15, b, 30, 30, a, 0};
            keys.insert(keys.end(), k, k + 9);
            counts.push_back(3);
        };
        for (int c = 0; c < 3; c++) channel(0, 20);
        for (int j = 0; j < kJoints; j++) {
            consts.push_back(0);
            channel(-200, 200);
            consts.push_back(0);
        }
        animation = {flags, keys.data(), counts.data(), consts.data(), -1, 30};
        for (aNPC_anime_entry& e : aNPC_anime_table) e = {&animation, 1};
        for (int i = 0; i < 16; i++) {
            rows[i] = {};
            rows[i].npc_id = (u16)(0xE000 + i);
            rows[i].data.skeleton = &skeleton;
            rows[i].data.accessory_kind = 0xFFFF;
        }
        aNPC_draw_rows = rows;
        aNPC_draw_row_count = 16;
    }
};

struct Scene {
    std::unique_ptr<Game_play> play{new Game_play()};
    std::vector<u8> state_arena = std::vector<u8>(1 << 16);
    std::vector<u8> arena = std::vector<u8>(4 << 20);
    Model model;
    std::vector<Actor*> npcs;

    explicit Scene(int count) {
        std::memset(play.get(), 0, sizeof(Game_play));
        brevik_InitArena(arena.data(), (u32)arena.size());
        THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        clip_clear();
        actor_dlftbls_init();
        Actor_info_make_actor(&play->actor_info, play.get(), aNPC_CTRL_PROFILE, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1,
                              -1, -1);
        const Npc_clip* clip = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
        if (clip == nullptr) {
            std::fprintf(stderr, "bench_npc: the villager control actor did not publish its clip\n");
            std::exit(1);
        }
        for (int i = 0; i < count; i++) {
            if (clip->setupActor_proc(play.get(), (u16)(0xE000 + i), -1, -1, 0, -1, -1, 0, 0) != 1) {
                std::fprintf(stderr, "bench_npc: villager %d was not made\n", i);
                std::exit(1);
            }
            Npc_actor* npc = reinterpret_cast<Npc_actor*>(play->actor_info.list[ACTOR_PART_NPC].head);
            npc->hide_request = 0;
            npc->range_kind = 0;
            npc->bg_check_mode = 0;
            npc->speed_target = 1.0f;
            npc->speed_accel = 0.1f;
            npc->speed_decel = 0.1f;
            npc->body_skeleton.frame_ctrl.current = 1.0f + (f32)i;
            npcs.push_back(&npc->actor);
        }
    }
    ~Scene() {
        Actor_info_dt(&play->actor_info, play.get());
        clip_clear();
        brevik_CleanupArena();
        gamePT = nullptr;
    }
    void reset_buffers() { THA_init(&graph_class.polygon_opaque_thaga.tha); }
};

void run_frames(benchmark::State& state, int count) {
    Scene scene(count);
    for (auto _ : state) {
        scene.reset_buffers();
        for (Actor* a : scene.npcs) {
            aNPC_actor_move(a, scene.play.get());
            MtxF_clear(get_Matrix_now());
            aNPC_actor_draw(a, scene.play.get());
        }
        benchmark::DoNotOptimize(scene.npcs[0]->world.position);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_NpcFrame16(benchmark::State& state) { run_frames(state, 16); }
BENCHMARK(BM_NpcFrame16)->Unit(benchmark::kMicrosecond);

void BM_NpcFrame1(benchmark::State& state) { run_frames(state, 1); }
BENCHMARK(BM_NpcFrame1)->Unit(benchmark::kMicrosecond);

// The same model played and drawn without the engine around it.
void BM_BareSkeleton(benchmark::State& state) {
    Scene scene(0);
    cKF_SkeletonInfo_R info;
    s16 work[(kJoints + 1) * 3], morph[(kJoints + 1) * 3];
    std::vector<TarnMtx> matrices(kJoints);
    cKF_SkeletonInfo_R_ct(&info, &scene.model.skeleton, &scene.model.animation, work, morph);
    cKF_SkeletonInfo_R_init_standard_repeat(&info, &scene.model.animation, nullptr);
    for (auto _ : state) {
        cKF_SkeletonInfo_R_play(&info);
        MtxF_clear(get_Matrix_now());
        cKF_Si3_draw_R_SV(&scene.play->game, &info, matrices.data(), nullptr, nullptr, nullptr);
        benchmark::DoNotOptimize(matrices[kJoints - 1]);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareSkeleton)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
