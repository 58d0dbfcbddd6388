// The background check of one actor on a dense synthetic field (slopes,
// slate units, 16 columns around the actor, a moving collision) at radius
// 18, 60 and 100 (squares of 3 x 3, 5 x 5 and 7 x 7 units), beside
// building the unit square alone; and line checks.
#include "actors/m_actor.h"
#include "collision/m_collision_bg.h"
#include "field/m_field_info.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

struct Field {
    std::vector<u32> cols = std::vector<u32>(4 * 256);
    std::vector<u16> items = std::vector<u16>(4 * 256, 0);
    mFM_block_info blocks[4] = {};
    mFM_field_info info = {};
    xyz_t boat_pos = {660, 0, 660};
    s16 boat_angle = 0x2000;
    mCoBG_MoveBg boat = {};

    Field() {
        std::mt19937 rng(7);
        std::uniform_int_distribution<u32> h(0, 3), kind(0, 5);
        for (u32& w : cols) {
            u32 a = h(rng), b = h(rng);
            switch (kind(rng)) {
            case 0: w = mCoBG_MakeCol(7, (a + b) / 2, a, a, b, b, 0); break;
            case 1: w = mCoBG_MakeCol(7, a, a, a, b, b, 1); break;
            default: w = mCoBG_MakeCol(7, a, a, a, a, a, 0); break;
            }
        }
        // Trees on 16 units around the centre of the 2 x 2 block field.
        for (s32 i = 0; i < 16; i++) items[(size_t)(index(13 + (i % 4) * 2, 13 + (i / 4) * 2))] = 0x0804;
        // The field's records: each block's words and kept heights copied in,
        // its item grid pointing into the items.
        for (s32 b = 0; b < 4; b++) {
            std::memcpy(blocks[b].unit_col, &cols[(size_t)b * 256], sizeof(blocks[b].unit_col));
            for (s32 u = 0; u < 256; u++) blocks[b].keep_h[u] = (u8)((blocks[b].unit_col[u] >> 1) & 31);
            blocks[b].fg_top = &items[(size_t)b * 256];
        }
        info.block_info = blocks;
        info.block_x_max = 2;
        info.block_z_max = 2;
        g_fdinfo = &info;
        mCoBG_InitMoveBgData();
        static const f32 size[4] = {20, 20, 40, 40};
        mCoBG_RegistMoveBg(&boat, &boat_pos, &boat_pos, &boat_angle, 30, size, nullptr, 200, nullptr, nullptr, 6, 22);
    }
    static s32 index(s32 ux, s32 uz) { return ((uz / 16) * 2 + ux / 16) * 256 + (uz % 16) * 16 + ux % 16; }
};

Field& field() {
    static Field f;
    return f;
}

void BM_BgCheck(benchmark::State& state) {
    field();
    f32 radius = (f32)state.range(0);
    Actor actor;
    std::memset(&actor, 0, sizeof(actor));
    actor.id = 50;
    actor.shape_info.move_bg_idx = -1;
    s32 i = 0;
    for (auto _ : state) {
        f32 x = 600.0f + (f32)(i % 17) * 5.0f, z = 620.0f + (f32)(i % 13) * 5.0f;
        actor.last_world_pos = {x, 20, z};
        actor.world.position = {x + 6.0f, 20, z + 4.0f};
        actor.bg_check.result = mCoBG_RES_ON_GROUND;
        mCoBG_BgCheckControll(nullptr, &actor, 1, 0, 1, radius, 0.0f);
        benchmark::DoNotOptimize(actor.world.position);
        i++;
    }
}
BENCHMARK(BM_BgCheck)->Arg(18)->Arg(60)->Arg(100)->Unit(benchmark::kMicrosecond);

void BM_UnitSquareOnly(benchmark::State& state) {
    field();
    s32 size = (s32)state.range(0);
    static mCoBG_UnitInfo square[49];
    for (auto _ : state) {
        mCoBG_MakeSizeUnitInfo(square, 16, 16, size);
        benchmark::DoNotOptimize(square);
    }
}
BENCHMARK(BM_UnitSquareOnly)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_LineCheck(benchmark::State& state) {
    field();
    s32 i = 0;
    for (auto _ : state) {
        f32 x = 560.0f + (f32)(i % 23) * 7.0f;
        xyz_t rev;
        benchmark::DoNotOptimize(mCoBG_LineCheck_RemoveFg(&rev, nullptr, 7, x, 60, 600, x + 50, -10, 680));
        i++;
    }
    state.counters["klines"] = benchmark::Counter((double)state.iterations() / 1000.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LineCheck)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
