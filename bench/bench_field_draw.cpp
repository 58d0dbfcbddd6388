// The field drawer's per-frame cost: the nine blocks around the player and
// the 40 extra blocks of the upright far view, with the display-list bytes
// it writes into each buffer and the heap allocations made during a frame
// (there should be none); beside it, in the same run, the item layer drawn
// over the same blocks, and the drawer's move (sound search) alone.
#include "actor/field_actors/ac_field_draw.h"
#include "bg_item/bg_item.h"
#include "field_builder.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "frame/TwoHeadArena.h"
#include "graphics/sys_matrix.h"

#include "bench_heap_count.h"
#include "bench_support.h"
#include "frame_rig.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>


// The far view: the 40 blocks of the town farthest from the nine.
namespace {
// Parallel lists: x[n] and z[n] together name one block. They are global because the replacement
// function below gets no pointer to the Town that fills them. Town's constructor appends to them
// and its destructor empties them.
struct FarBlocks {
    std::vector<s32> x, z;
} g_far;
}  // namespace
// The name is the __wrap_ prefix of the linker's --wrap option followed by the mangled C++ name.
// extern "C" stops it from being mangled a second time. The mangled part encodes the parameter
// types, so a change to the real function's signature needs a new name here, or calls no longer
// reach this body.
extern "C" s32 __wrap__Z23pc_portrait_view_blocksP9Game_playPiS1_i(Game_play*, s32* x, s32* z, s32 capacity) {
    s32 n = 0;
    // Writes at most capacity pairs and returns how many it wrote, which is 0 while no Town
    // exists.
    for (; n < capacity && n < (s32)g_far.x.size(); n++) {
        x[n] = g_far.x[(size_t)n];
        z[n] = g_far.z[(size_t)n];
    }
    return n;
}

namespace {

// Empty sound hooks, so a sound request costs one call and nothing else in the measured time.
void quiet_sound(u16, const xyz_t*) {}
void quiet_loop(s32, u8, const xyz_t*) {}

constexpr s32 kBlocksX = 7, kBlocksZ = 10;
constexpr s32 kPlayerBx = 3, kPlayerBz = 4;

// Owns everything it points to. The play state keeps the address of player, and the field's blocks
// keep addresses inside lists, so a Town must stay where it was built and lists must not be
// resized.
struct Town {
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(1u << 16);
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    std::unique_ptr<terrain_test::FieldBuilder> field =
        std::make_unique<terrain_test::FieldBuilder>(kBlocksX, kBlocksZ);
    Actor player{};
    Field_Draw_actor* drawer = static_cast<Field_Draw_actor*>(std::calloc(1, sizeof(Field_Draw_actor)));
    // Typed as Actor but given the room of a whole bIT_actor, because the bIT_ functions use the
    // larger object through this pointer.
    Actor* items = static_cast<Actor*>(std::calloc(1, sizeof(bIT_actor)));
    std::vector<Gfx> lists = std::vector<Gfx>(2 * kBlocksX * kBlocksZ, Gfx{0xDF000000, 0});

    Town() {
        pi_test::open_frame(play, arena, state_arena);
        bIT_sound_trg = quiet_sound;
        bIT_sound_pos = quiet_loop;
        aFD_sound_pos = quiet_loop;
        // With only the last element set, every world point projects to x = y = z = 0 with w = 1.
        // That is the middle of the view, so no block is culled by its position.
        std::memset(&play->projection_view_mtx, 0, sizeof(MtxF));
        play->projection_view_mtx.mf[3][3] = 1.0f;
        static const u16 kinds[8] = {0x0804, 0x0005, 0x0008, 0x0845, 0x0063, 0x080C, 0x0802, 0x2800};
        for (s32 bz = 0; bz < kBlocksZ; bz++)
            for (s32 bx = 0; bx < kBlocksX; bx++) {
                // Row by row index: block (3, 4) is 4 * 7 + 3 = 31 and uses lists 62 and 63.
                const s32 i = bz * kBlocksX + bx;
                mFM_block_info& b = field->block_info(bx, bz);
                b.bg_dl = &lists[(size_t)(2 * i)];
                b.bg_dl_xlu = &lists[(size_t)(2 * i + 1)];
                if (bz >= 8) b.block_kind |= aFD_KIND_MARINE;  // the beach rows
                for (s32 k = 0; k < 6; k++)
                    b.sound_source[k] = {(u16)(1 + (k % 3)), 640.0f * bx + 100.0f * k, 0.0f, 640.0f * bz + 50.0f * k};
                // Unit 37 lands in column 5, row 2 of its block. As 7 and 8 share no factor, any
                // eight units in a row hold all eight kinds, and a block holds each kind 32 times.
                // Adding i shifts the pattern from block to block.
                for (s32 u = 0; u < 256; u++) field->item(bx * 16 + u % 16, bz * 16 + u / 16, kinds[(u * 7 + i) % 8]);
            }
        // The far view: every block more than one away from the player's,
        // up to 40.
        for (s32 bz = 0; bz < kBlocksZ && g_far.x.size() < 40; bz++)
            for (s32 bx = 0; bx < kBlocksX && g_far.x.size() < 40; bx++) {
                // Leaves out x 2 to 4 and z 3 to 5, the nine blocks around the player. Rows 0 to 2
                // give 21 blocks, rows 3 to 5 give 12 and row 6 gives 7, so the list reaches 40
                // exactly at the end of row 6.
                if (std::abs(bx - kPlayerBx) <= 1 && std::abs(bz - kPlayerBz) <= 1) continue;
                g_far.x.push_back(bx);
                g_far.z.push_back(bz);
            }
        // The player is placed 20 units inside the low corner of block (3, 4), at x = 1940 and z =
        // 2580. The three blocks that share that corner are therefore the other loaded ones.
        std::pair<s32, s32> loaded[4] = {{kPlayerBx, kPlayerBz}, {kPlayerBx - 1, kPlayerBz},
                                          {kPlayerBx, kPlayerBz - 1}, {kPlayerBx - 1, kPlayerBz - 1}};
        for (s32 i = 0; i < 4; i++) field->info().bg_disp[i] = {loaded[i].first, loaded[i].second, 1};
        player.part = ACTOR_PART_PLAYER;
        player.world.position = {640.0f * kPlayerBx + 20.0f, 0.0f, 640.0f * kPlayerBz + 20.0f};
        play->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
        drawer->actor.id = aFD_PROFILE_ID;
        Bg_Draw_Actor_ct(&drawer->actor, play);
        // The memory came zeroed from calloc, so the id and the culling sizes are filled in by
        // hand before the constructor runs.
        items->id = 1;
        items->cull_width = 350.0f;
        items->cull_height = 700.0f;
        items->cull_distance = 1000.0f;
        items->cull_radius = 350.0f;
        bIT_actor_ct(items, play);
        // One move is run here because the item benchmark's loop calls only the draw.
        bIT_actor_move(items, play);
    }
    ~Town() {
        bIT_actor_dt(items, play);
        std::free(items);
        std::free(drawer);
        // Reset by hand because members are destroyed only after this body ends, when play would
        // already be freed.
        field.reset();
        std::free(play);
        g_far = {};
        aFD_sound_pos = nullptr;
    }
    // Rewinds the buffers so that repeated frames do not fill them. Call it before taking a Used
    // snapshot, since a snapshot from before the rewind would give wrong differences.
    static void reset_buffers() {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
        THA_init(&graph_class.shadow_thaga.tha);
        THA_init(&graph_class.bg_opaque_thaga.tha);
    }
};

// Bytes written into a buffer since the snapshot: its head and its tail.
struct Used {
    THA_GA* buf;
    s32 free0;
    Gfx* head0;
    explicit Used(THA_GA* b) : buf(b), free0(THA_GA_getFreeBytes(b)), head0(THA_GA_getHeadPtr(b)) {}
    double head() const { return (double)((THA_GA_getHeadPtr(buf) - head0) * (s32)sizeof(Gfx)); }
    // The head and the tail both eat into the same free space, so the tail's share is the total
    // loss less the head's. If free space falls from 1000 to 700 bytes and the head moved 200, the
    // tail took 100.
    double tail() const { return (double)(free0 - THA_GA_getFreeBytes(buf)) - head(); }
};

void BM_FieldDrawerDraw(benchmark::State& state) {
    Town town;
    double bg = 0, xlu = 0, opa_head = 0, opa_tail = 0;
    u64 frames = 0;
    // The count is shared by the benchmarks in this program, so it is cleared after Town has made
    // its own allocations.
    g_heap_calls = 0;
    for (auto _ : state) {
        Town::reset_buffers();
        Used b(gfx_buf_bg(&graph_class)), x(gfx_buf_translucent(&graph_class)), o(gfx_buf_opaque(&graph_class));
        // Counting is on only around the draw call, which keeps the benchmark library's
        // allocations out.
        g_count_heap = true;
        Bg_Draw_Actor_draw(&town.drawer->actor, town.play);
        g_count_heap = false;
        // Overwritten each time round, so the counters show the last frame and not a sum.
        bg = b.head();
        xlu = x.head();
        opa_head = o.head();
        opa_tail = o.tail();
        frames++;
    }
    state.counters["blocks"] = 9 + (double)g_far.x.size();
    state.counters["bg_bytes"] = bg;
    state.counters["xlu_bytes"] = xlu;
    state.counters["opa_bytes"] = opa_head;
    state.counters["opa_tail_bytes"] = opa_tail;
    state.counters["heap_per_frame"] = frames ? (double)g_heap_calls / (double)frames : 0.0;
    // Tests the raw count, so a single allocation in any frame fails the run, however small the
    // average is.
    if (g_heap_calls != 0) state.SkipWithError("the drawer allocated from the heap during a frame");
}
BENCHMARK(BM_FieldDrawerDraw)->Unit(benchmark::kMicrosecond);

void BM_FieldDrawerMove(benchmark::State& state) {
    Town town;
    u64 frames = 0;
    g_heap_calls = 0;
    for (auto _ : state) {
        g_count_heap = true;
        Bg_Draw_Actor_move(&town.drawer->actor, town.play);
        g_count_heap = false;
        // Advanced after each move so that successive calls see successive frames.
        town.play->frame_counter++;
        frames++;
    }
    state.counters["heap_per_frame"] = frames ? (double)g_heap_calls / (double)frames : 0.0;
    if (g_heap_calls != 0) state.SkipWithError("the drawer's move allocated from the heap");
}
BENCHMARK(BM_FieldDrawerMove)->Unit(benchmark::kMicrosecond);

// The item layer over the same blocks: the four loaded ones through its
// tables and the 40 of the far view one unit at a time.
void BM_ItemLayerSameBlocks(benchmark::State& state) {
    Town town;
    double opa = 0, xlu = 0;
    for (auto _ : state) {
        Town::reset_buffers();
        Used o(gfx_buf_opaque(&graph_class)), x(gfx_buf_translucent(&graph_class));
        bIT_actor_draw(town.items, town.play);
        // Only the head is reported; space taken from the tail is not in these counters.
        opa = o.head();
        xlu = x.head();
    }
    state.counters["opa_bytes"] = opa;
    state.counters["xlu_bytes"] = xlu;
}
BENCHMARK(BM_ItemLayerSameBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
