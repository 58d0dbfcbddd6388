// The item layer's per-frame cost: four full blocks (256 units each: trees,
// fences, weeds, flowers, stones) culled and drawn, beside the same number
// of matrix conversions alone in the same run, with the display-list bytes
// written; and the rebuild of one block's table after a crossing.
#include "bg_item/bg_item.h"
#include "frame/brevik.h"
#include "field_builder.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "frame/TwoHeadArena.h"

#include "bench_support.h"
#include "frame_rig.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

void quiet_sound(u16, const xyz_t*) {}
void quiet_loop(s32, u8, const xyz_t*) {}

// Owns the play state, the field and the item actor. The play state holds the address of player,
// so a Town must not be copied or moved.
struct Town {
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(1u << 16);
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    std::unique_ptr<terrain_test::FieldBuilder> field = std::make_unique<terrain_test::FieldBuilder>(3, 3);
    Actor player{};
    Actor* actor = static_cast<Actor*>(std::calloc(1, sizeof(bIT_actor)));
    bIT_item_data* work = nullptr;

    Town() {
        pi_test::open_frame(play, arena, state_arena);
        bIT_sound_trg = quiet_sound;
        bIT_sound_pos = quiet_loop;
        // The view sees every unit.
        std::memset(&play->projection_view_mtx, 0, sizeof(MtxF));
        play->projection_view_mtx.mf[3][3] = 1.0f;
        static const u16 kinds[8] = {0x0804, 0x0005, 0x0008, 0x0845, 0x0063, 0x080C, 0x0802, 0x2800};
        // The player's block comes first, followed by the three that meet it at its low corner.
        std::pair<s32, s32> blocks[4] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
        for (s32 i = 0; i < 4; i++) {
            // Each of the four blocks gets all 256 units filled, 1,024 in total. The index steps
            // by 7 through eight kinds, so each kind appears 32 times in a block.
            field->info().bg_disp[i] = {blocks[i].first, blocks[i].second, 1};
            for (s32 u = 0; u < 256; u++)
                field->item(blocks[i].first * 16 + u % 16, blocks[i].second * 16 + u / 16, kinds[(u * 7 + i) % 8]);
        }
        player.part = ACTOR_PART_PLAYER;
        // 660 is 640 + 20, which puts the player just inside block (1, 1), beside the corner
        // shared by all four blocks.
        player.world.position = {660.0f, 0.0f, 660.0f};
        play->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
        actor->id = 1;
        actor->cull_width = 350.0f;
        actor->cull_height = 700.0f;
        actor->cull_distance = 1000.0f;
        actor->cull_radius = 350.0f;
        bIT_actor_ct(actor, play);
        // Fetched only once the constructor has run, and not to be used after bIT_actor_dt.
        work = bIT_actor_work(actor);
        bIT_actor_move(actor, play);
    }
    ~Town() {
        bIT_actor_dt(actor, play);
        std::free(actor);
        // The field goes before play is freed; left to the member destructors, it would go after.
        field.reset();
        std::free(play);
    }
    void reset_buffers() {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
        THA_init(&graph_class.shadow_thaga.tha);
    }
    // Counts the filled entries of the valid tables. Entries are numbered from 1 to 256, so entry
    // 0 is passed over, and a next of 256 is taken as the mark of an unused entry. A table that is
    // not valid adds nothing.
    s32 units() const {
        s32 n = 0;
        for (const bIT_draw_tbl& t : work->draw_tbl)
            for (s32 k = 1; k <= 256; k++) n += t.valid && t.entry[k].next != 256;
        return n;
    }
};

void BM_CullAndDraw(benchmark::State& state) {
    Town town;
    u64 bytes = 0;
    for (auto _ : state) {
        town.reset_buffers();
        // Read after the rewind, so the difference below is this frame's bytes alone. It covers
        // the head of the opaque buffer and not what was taken from its tail.
        Gfx* o0 = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
        // All the tables are culled before the single draw call, which is handed the part table
        // kept in the shared draw_data.
        for (bIT_draw_tbl& t : town.work->draw_tbl) bg_item_common_draw_check(town.play, town.work, town.actor, &t);
        bg_item_common_draw(town.play, town.work, town.work->draw_data.draw_part_table);
        bytes = (u64)(THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga) - o0) * sizeof(Gfx);
    }
    // The number of entries in the tables, whether or not culling let them through.
    state.counters["units"] = town.units();
    state.counters["opaque_bytes"] = (double)bytes;
}
BENCHMARK(BM_CullAndDraw)->Unit(benchmark::kMicrosecond);

// The same culling loop without the draw, so subtracting its time from BM_CullAndDraw gives
// roughly the cost of drawing.
void BM_CullOnly(benchmark::State& state) {
    Town town;
    for (auto _ : state)
        for (bIT_draw_tbl& t : town.work->draw_tbl) bg_item_common_draw_check(town.play, town.work, town.actor, &t);
    state.counters["units"] = town.units();
}
BENCHMARK(BM_CullOnly)->Unit(benchmark::kMicrosecond);

// The same number of matrix conversions alone.
void BM_MatrixConversionsAlone(benchmark::State& state) {
    Town town;
    s32 n = town.units();
    // A copy of the first counted entry's matrix, so the loop leaves the table untouched.
    MtxF m = town.work->draw_tbl[0].entry[1].mtx;
    for (auto _ : state) {
        // Rewound on each pass, as in the full frame, so that repeated conversions do not use up
        // the frame's buffers.
        town.reset_buffers();
        for (s32 i = 0; i < n; i++) {
            Matrix_put(&m);
            // Using the result keeps the compiler from dropping the conversion.
            benchmark::DoNotOptimize(_Matrix_to_Mtx_new(&graph_class));
        }
    }
    state.counters["units"] = n;
}
BENCHMARK(BM_MatrixConversionsAlone)->Unit(benchmark::kMicrosecond);

// One block's table rebuilt, as a crossing does for the block that enters.
void BM_CrossingRebuild(benchmark::State& state) {
    // The same table is rebuilt from the same block's items each time, so every iteration does
    // equal work.
    Town town;
    for (auto _ : state)
        bg_item_common_set_draw_tbl(town.play, &town.work->draw_tbl[0], &town.work->item_table.entry[0],
                                    &town.work->draw_data);
}
BENCHMARK(BM_CrossingRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
