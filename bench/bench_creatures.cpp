// The creatures' managers, each beside the same frame without them: the
// weather manager raining at level 3 with its particles, the insect manager
// with 8 and with 32 insects, and the worst frames of the set manager: the
// frame of a wade's insect set (a seamless neighbour's fill is the same set);
// the fish-shadow manager with nine fish and the worst frame of a fish set
// (the blended lists, the choice and a start point found only after all
// 1,600 water probes of a unit). Their records are fixed pools: a frame
// allocates nothing.
#include "actor/fish/ac_gyoei.h"
#include "actor/fish/ac_set_ovl_gyoei.h"
#include "actor/insects/ac_insect.h"
#include "actor/insects/ac_insect_internal.h"
#include "actor/insects/ac_set_insect.h"
#include "actor/insects/ac_set_manager.h"
#include "actor/insects/ac_weather.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

void still(Actor*, Game_play*) {}

struct Scene {
    Scene() {
        play = std::make_unique<Game_play>();
        std::memset(play.get(), 0, sizeof(Game_play));
        arena.assign(256u << 10, 0);
        THA_ct(&play->game.tha, arena.data(), arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        clip_clear();
        MtxF_clear(&play->projection_view_mtx);
        MtxF_clear(&play->billboard_mtxf);
        _MtxF_to_Mtx(&play->billboard_mtxf, &billboard);
        play->billboard_mtx = &billboard;
        player.world.position = {0.0f, 0.0f, 0.0f};
        play->actor_info.list[ACTOR_PART_PLAYER].head = &player;
        sqrand(1);
    }
    std::unique_ptr<Game_play> play;
    std::vector<u8> arena;
    TarnMtx billboard{};
    Actor player{};
};

void frame_base(Scene& s) {
    graph_setup_double_buffer(&graph_class);
    benchmark::DoNotOptimize(s.play.get());
}

void BM_FrameWithoutManagers(benchmark::State& state) {
    Scene s;
    for (auto _ : state) frame_base(s);
}
BENCHMARK(BM_FrameWithoutManagers);

void BM_WeatherRainLevel3(benchmark::State& state) {
    Scene s;
    common_data.save.save.saved_weather = 0x13;
    common_data.weather_intensity = 3;
    auto w = std::make_unique<Weather_actor>();
    std::memset(w.get(), 0, sizeof(Weather_actor));
    Weather_Profile.ct(&w->actor, s.play.get());
    for (s32 i = 0; i < 60; i++) Weather_Profile.move(&w->actor, s.play.get());  // the sky fills
    for (auto _ : state) {
        frame_base(s);
        Weather_Profile.move(&w->actor, s.play.get());
        Weather_Profile.draw(&w->actor, s.play.get());
    }
    Weather_Profile.dt(&w->actor, s.play.get());
}
BENCHMARK(BM_WeatherRainLevel3);

void insect_frames(benchmark::State& state, s32 count) {
    Scene s;
    auto m = std::make_unique<Insect_ctrl_actor>();
    std::memset(m.get(), 0, sizeof(Insect_ctrl_actor));
    Insect_Profile.ct(&m->actor, s.play.get());
    for (s32 i = 0; i < count; i++) {
        Insect_make_data d{i % 48, {static_cast<f32>(i * 10), 0.0f, 100.0f}, 0, s.play.get()};
        // The slots past 8 fill as they do under seamless drawing.
        Insect_actor* ins = &m->insects[i];
        ins->exist = 0;
        Actor* a = aINS_make_insect(&d, 0);
        if (a == nullptr) {
            aINS_setupActor(ins, &d);
            a = &ins->actor;
        }
        a->move = still;
    }
    for (auto _ : state) {
        frame_base(s);
        Insect_Profile.move(&m->actor, s.play.get());
        Insect_Profile.draw(&m->actor, s.play.get());
    }
    Insect_Profile.dt(&m->actor, s.play.get());
}
void BM_Insects8(benchmark::State& state) { insect_frames(state, 8); }
void BM_Insects32(benchmark::State& state) { insect_frames(state, 32); }
BENCHMARK(BM_Insects8);
BENCHMARK(BM_Insects32);

// The insect set of one block on the frame a wade's set runs: the range table
// rebuilt, the 21 live-area checks and the pick. A frame of the seamless
// fill runs this same set for one neighbour block.
void BM_SetManagerInsectSet(benchmark::State& state) {
    Scene s;
    auto m = std::make_unique<Insect_ctrl_actor>();
    std::memset(m.get(), 0, sizeof(Insect_ctrl_actor));
    Insect_Profile.ct(&m->actor, s.play.get());
    auto set = std::make_unique<Set_Manager_actor>();
    std::memset(set.get(), 0, sizeof(Set_Manager_actor));
    Set_Manager_Profile.ct(&set->actor, s.play.get());
    set->block_x = 2;
    set->block_z = 2;
    common_data.time.now_time = {0, 0, 12, 30, 0, 7, 2026};
    Save_Set(insect_term_month, 7);
    Save_Set(insect_term_offset, 5);
    for (auto _ : state) {
        frame_base(s);
        // The worst case: the blended table is built anew.
        reinterpret_cast<aSOI_range_table*>(set->keep)->range_kind = 0;
        benchmark::DoNotOptimize(aSOI_insect_set(&set->actor, s.play.get()));
    }
    Insect_Profile.dt(&m->actor, s.play.get());
}
BENCHMARK(BM_SetManagerInsectSet);

// Nine fish (as under seamless drawing) moved, culled and drawn.
void BM_Fish9(benchmark::State& state) {
    Scene s;
    auto m = std::make_unique<Gyoei_ctrl_actor>();
    std::memset(m.get(), 0, sizeof(Gyoei_ctrl_actor));
    Gyoei_Profile.ct(&m->actor, s.play.get());
    for (s32 i = 0; i < aGYO_SLOT_NUM; i++) {
        Gyoei_actor& f = m->fish[i];
        f.exist = 1;
        f.type = i;
        f.size_type = static_cast<s16>(aGYO_size_class(i));
        f.alpha = 120;
        f.bg_range = 40.0f;
        f.ripple_count = 19.0f;
        f.actor.flags = 0x30;
        f.actor.drawn = 1;
        f.actor.world.position = {static_cast<f32>(i * 10), 0.0f, 100.0f};
        f.actor.scale = {0.01f, 0.01f, 0.01f};
        f.actor.move = still;
    }
    for (auto _ : state) {
        frame_base(s);
        Gyoei_Profile.move(&m->actor, s.play.get());
        Gyoei_Profile.draw(&m->actor, s.play.get());
    }
    Gyoei_Profile.dt(&m->actor, s.play.get());
}
BENCHMARK(BM_Fish9);

// The fish set's worst frame: the lists of a change window built, a choice
// made, and a start point that needs every one of the unit's probes.
void BM_FishSetWorstFrame(benchmark::State& state) {
    Scene s;
    common_data.time.now_time = {0, 0, 2, 14, 0, 7, 2026};
    auto set = std::make_unique<Set_Manager_actor>();
    std::memset(set.get(), 0, sizeof(Set_Manager_actor));
    aSOG_range_table* t = reinterpret_cast<aSOG_range_table*>(set->keep + aSOG_KEEP_OFFSET);
    for (auto _ : state) {
        frame_base(s);
        Save_Set(fish_term_next, 13);
        Save_Set(fish_term_offset, 5);
        aSOG_gyoei_make_range_data(t, 0x80);
        benchmark::DoNotOptimize(aSOG_gyoei_decide_gyoei(t, 0x80));
        benchmark::DoNotOptimize(aSOG_start_position(0, {0.0f, 0.0f, 0.0f}));
    }
}
BENCHMARK(BM_FishSetWorstFrame);

}  // namespace

PI_BENCH_MAIN();
