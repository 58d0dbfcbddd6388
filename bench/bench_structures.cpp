// The buildings' per-frame cost: 32 structures (the manager's full pool),
// spread over the 9 blocks around the player of a 5 x 6-block town, each
// moved and drawn through the shared building functions with a 4-joint
// skeleton, a lit window and its palette; with the display-list bytes each
// buffer takes and the heap allocations a frame makes (none expected: the
// structures live in the manager's static pool, the matrices in the frame's
// buffers).
#include "actor/structures/ac_structure.h"
#include "actor/structures/ac_structure_base.h"
#include "actors/m_clip.h"
#include "field_builder.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/TwoHeadArena.h"
#include "graphics/sys_matrix.h"

#include "bench_support.h"
#include "frame_rig.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Counts the calls that pass through the four wrappers below, from anywhere in the program; frees
// are not counted. BM_StructuresMoveAndDraw never clears it: it takes the difference around Town's
// construction and again around each frame. Both benchmarks build a Town, which fills the shared
// family, makes the manager and then the structures through the manager's clip. One benchmark then
// times moves and draws, the other deletion and making, and each fails if the game arena's free
// size changed.
std::atomic<u64> heap_allocations{0};

}  // namespace

// Every allocation from the C heap is counted: the game's code and its
// operator new reach malloc through these wrappers (the bench links with
// --wrap for each).
extern "C" {
// The linker binds the __real_ names to the C library's own functions. A wrapper has to call
// these: a plain malloc inside __wrap_malloc would come back to the wrapper and recurse without
// end. C linkage keeps the names exactly as --wrap spells them.
void* __real_malloc(size_t size);
void* __real_calloc(size_t count, size_t size);
void* __real_realloc(void* p, size_t size);
void* __real_aligned_alloc(size_t alignment, size_t size);
void* __wrap_malloc(size_t size) {
    // Relaxed order is enough, because only the total matters and no other data is published
    // through it. The call is counted before it is made, so a failed allocation counts too.
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_malloc(size);
}
void* __wrap_calloc(size_t count, size_t size) {
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_calloc(count, size);
}
void* __wrap_realloc(void* p, size_t size) {
    // A realloc counts as one allocation even when the block shrinks or grows in place.
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_realloc(p, size);
}
void* __wrap_aligned_alloc(size_t alignment, size_t size) {
    heap_allocations.fetch_add(1, std::memory_order_relaxed);
    return __real_aligned_alloc(alignment, size);
}
}

extern Actor_profile actor_profile_69;

namespace {

constexpr s16 kRow = 43;  // the player houses' row: items 0x5800-0x5803
constexpr s32 kStructures = 32;

Gfx body_dl[2] = {{0xDF000000u, 0}, {0xDF000000u, 0}};
Gfx window_dl[1] = {{0xDF000000u, 0}};
Gfx window_model[2][1] = {{{0xDF000000u, 0}}, {{0xDF000000u, 0}}};
// A chain that forks: joint 0 carries joint 1, which carries joints 2 and 3. Joint 0 has no
// display list, so the skeleton below gives 4 joints and 3 that draw. set_family refers to joints
// 2 and 3 by index, so their order matters.
cKF_Joint_R joints[4] = {
    {nullptr, 1, 0, {0, 0, 0}},
    {body_dl, 2, 0, {0, 0, 0}},
    {body_dl, 0, 0, {0, 100, 0}},
    {window_dl, 0, 0, {0, 100, 40}},
};
cKF_Skeleton_R skeleton = {4, 3, joints};
u8 anime_flags[4] = {0x01, 0x01, 0x01, 0x01};
// Four joints, two keys each, three values a key: joint k's keys start at index 6 * k.
// anime_counts must agree with the two keys.
s16 anime_keys[4 * 2 * 3] = {};
s16 anime_counts[4] = {2, 2, 2, 2};
s16 anime_const[3 + 4 * 3] = {};
cKF_Animation_R anime = {anime_flags, anime_keys, anime_counts, anime_const, 0, 16};

// One family serves all the structures: the callbacks below pass its address each time. It must be
// filled before the first actor is made and stay alive as long as any of them.
Structure_family family;
aSTR_door_row doors[aSTR_ACTION_DOOR7_NUM];

// Fills all seven slots of the door table, so it chooses by the structure's current action instead
// of by slot. A structure in neither door action is started on opening; from then on each door
// action names the other as the one to follow.
void process(Structure_actor* s, Game_play*) {
    // The door swings open and shut for as long as the bench runs.
    if (s->action == aSTR_ACTION_OPEN_DOOR) aSTR_door_moving(s, &family, aSTR_ACTION_CLOSE_DOOR);
    else if (s->action == aSTR_ACTION_CLOSE_DOOR) aSTR_door_moving(s, &family, aSTR_ACTION_OPEN_DOOR);
    else aSTR_setup_action(s, &family, aSTR_ACTION_OPEN_DOOR);
}
// Odd item numbers are lit: 0x5801 and 0x5803 of the four in use, which is 16 of the 32
// structures.
s32 light(Structure_actor* s, Game_play*) { return (s->actor.fg_name & 1) != 0; }
// The callbacks receive an Actor and cast it to the whole structure, which holds only while
// `actor` is the first member of Structure_actor.
void actor_move(Actor* a, Game_play* p) { aSTR_base_move(reinterpret_cast<Structure_actor*>(a), p, &family); }
// The profile names actor_init, not actor_move: the per-frame move is handed over here, through
// aSTR_base_init.
void actor_init(Actor* a, Game_play* p) {
    aSTR_base_init(reinterpret_cast<Structure_actor*>(a), p, &family, actor_move);
}
void actor_ct(Actor* a, Game_play* p) { aSTR_base_ct(reinterpret_cast<Structure_actor*>(a), p, &family); }
void actor_dt(Actor* a, Game_play* p) { aSTR_base_dt(reinterpret_cast<Structure_actor*>(a), p, &family); }
void actor_draw(Actor* a, Game_play* p) { aSTR_base_draw(reinterpret_cast<Structure_actor*>(a), p, &family); }
Actor_profile profile = {kRow, ACTOR_PART_ITEM, 0, 0x800, 0x5800, 3, {}, sizeof(Structure_actor),
                         actor_ct, actor_dt, actor_init, actor_draw, nullptr};

// Empty hooks that Town installs before it makes any structure, so door sounds and offsets cost no
// more than a call.
void quiet_sound(u16, const xyz_t*) {}
void quiet_offset(xyz_t, u64, const char*, s32) {}

void set_family() {
    for (s32 k = 0; k < 4; k++) {
        // Joint k's z rotation turns through the door's 16 frames: two keys.
        s16* key = &anime_keys[k * 6];
        // Each key begins with its frame and then its value. Joint 2 writes indices 12 to 17:
        // value 0 at frame 1 and 500 at frame 16.
        key[0] = 1, key[1] = 0, key[2] = 0, key[3] = 16, key[4] = (s16)(300 + 100 * k), key[5] = 0;
    }
    const aSTR_PROCESS_PROC procs[aSTR_ACTION_DOOR7_NUM] = {process, process, process, process,
                                                            process, process, process};
    aSTR_door7_table(doors, procs, 0.25f);
    // Cleared first, so a field not set below is zero however many Towns were built before this
    // one.
    family = Structure_family{};
    // Both entries of a pair get the same data, so either index finds a valid skeleton and
    // animation.
    family.skeleton[0] = family.skeleton[1] = &skeleton;
    family.door_anime[0] = family.door_anime[1] = &anime;
    family.door_table = doors;
    family.door_num = aSTR_ACTION_DOOR7_NUM;
    family.ctrl_light = light;
    family.door_item = 0xF10A;
    family.pal_no = 37;
    family.frame_joint = 2;
    family.frame_env = 1;
    family.light_rgb[0] = family.light_rgb[1] = 255;
    family.light_rgb[2] = 150;
    // Joint 3 is the one that holds window_dl in the joint table.
    family.window_joint = 3;
    family.window_model[0] = window_model[0];
    family.window_model[1] = window_model[1];
}

struct Town {
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(1u << 16);
    // Zeroed memory from the C heap, so the destructor must release it with free. This call and
    // the vectors' storage are part of heap_allocs_setup.
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    std::unique_ptr<terrain_test::FieldBuilder> field = std::make_unique<terrain_test::FieldBuilder>(5, 6);
    std::vector<Structure_actor*> structures;

    Town() {
        pi_test::open_frame(play, arena, state_arena);
        clip_clear();
        aSTR_sound_trg = quiet_sound;
        aSTR_set_offset = quiet_offset;
        set_family();
        actor_dlftbls_init();
        // Both entries are set after actor_dlftbls_init, so that the table's set-up cannot undo
        // them.
        actor_dlftbls[aSTR_PROFILE_ID].profile = &actor_profile_69;
        actor_dlftbls[kRow].profile = &profile;
        play->block_table.block_x = 2;
        play->block_table.block_z = 3;
        common_data.time.now_sec = 19 * 3600;
        // The manager comes before the clip is read, since clip_clear ran above and the loop makes
        // its structures through that clip. With a null clip the loop makes none.
        Actor_info_make_actor(&play->actor_info, play, aSTR_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
        auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
        // Blocks 1-3 across, 2-4 down: the 9 around the player's (2, 3).
        for (s32 k = 0; k < kStructures && clip != nullptr; k++) {
            const s32 block = k % 9;
            // The first 27 structures take three columns in each of the nine blocks; the last five
            // start a second row in the first five. The centre block gets k = 4, 13, 22 and 31, at
            // units (34, 50), (38, 50), (42, 50) and (34, 54), so no two share a unit.
            const s32 ux = (1 + block % 3) * 16 + 2 + 4 * ((k / 9) % 3);
            const s32 uz = (2 + block / 3) * 16 + 2 + 4 * (k / 27);
            const u16 item = (u16)(0x5800 + k % 4);
            field->item(ux, uz, item);
            // A unit is 40 wide and the 20 puts the structure at its centre: unit 34 gives 1380.
            Actor* a = clip->setupActor_proc(play, item, -1, 40.0f * ux + 20.0f, 40.0f * uz + 20.0f);
            // A refused structure is left out, so the vector's size tells how many were made.
            if (a != nullptr) structures.push_back(reinterpret_cast<Structure_actor*>(a));
        }
        // One untimed move for each, so the first measured frame does not pay for what an actor
        // does on its first move.
        for (Structure_actor* s : structures) s->actor.move(&s->actor, play);
    }
    ~Town() {
        // The actors go first, while play and the field they stand on still exist; play is freed
        // last.
        Actor_info_dt(&play->actor_info, play);
        field.reset();
        std::free(play);
    }
    // Empties the three display-list buffers. It has to run before each frame and before the head
    // pointers are read, or the lists would pile up from frame to frame.
    void reset_buffers() {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
        THA_init(&graph_class.shadow_thaga.tha);
    }
    void frame() {
        for (Structure_actor* s : structures) s->actor.move(&s->actor, play);
        for (Structure_actor* s : structures) {
            // The structure's rotation and position become the current matrix right before its own
            // draw, which builds on it.
            Matrix_softcv3_load(&s->actor.shape_info.rot, s->actor.world.position.x, s->actor.world.position.y,
                                s->actor.world.position.z);
            s->actor.draw(&s->actor, play);
        }
    }
};

// The pointer difference counts commands, not bytes, hence the multiplication. Only what moved the
// head since `start` is included.
u64 bytes(THA_GA* buf, const Gfx* start) { return (u64)(THA_GA_getHeadPtr(buf) - start) * sizeof(Gfx); }

void BM_StructuresMoveAndDraw(benchmark::State& state) {
    // The town's own set-up allocates (its vectors): the count shows the
    // wrappers see the heap.
    const u64 setup_before = heap_allocations.load();
    Town town;
    state.counters["heap_allocs_setup"] = (double)(heap_allocations.load() - setup_before);
    // With fewer structures a frame would do less work and its time could not be compared.
    if ((s32)town.structures.size() != kStructures) {
        state.SkipWithError("the manager did not make 32 structures");
        return;
    }
    // The three sizes are overwritten each pass and end as the last frame's; heap and
    // arena_changes add up over all passes.
    u64 opa = 0, xlu = 0, shadow = 0, frames = 0;
    u64 arena_changes = 0;
    u64 heap = 0;
    for (auto _ : state) {
        town.reset_buffers();
        const Gfx* o0 = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
        const Gfx* x0 = THA_GA_getHeadPtr(&graph_class.polygon_translucent_thaga);
        const Gfx* s0 = THA_GA_getHeadPtr(&graph_class.shadow_thaga);
        const u32 arena_before = brevik_GetTotalFreeSize();
        const u64 heap_before = heap_allocations.load();
        town.frame();
        heap += heap_allocations.load() - heap_before;
        // Adds 1 for a frame that left the arena's free size different, whatever the amount.
        arena_changes += brevik_GetTotalFreeSize() != arena_before;
        opa = bytes(&graph_class.polygon_opaque_thaga, o0);
        xlu = bytes(&graph_class.polygon_translucent_thaga, x0);
        shadow = bytes(&graph_class.shadow_thaga, s0);
        frames++;
    }
    state.counters["structures"] = (double)town.structures.size();
    state.counters["opaque_bytes"] = (double)opa;
    state.counters["translucent_bytes"] = (double)xlu;
    state.counters["shadow_bytes"] = (double)shadow;
    state.counters["heap_allocs_per_frame"] = frames != 0 ? (double)heap / (double)frames : 0.0;
    state.counters["arena_changes"] = (double)arena_changes;
    if (arena_changes != 0) state.SkipWithError("a frame allocated from the game arena");
}
BENCHMARK(BM_StructuresMoveAndDraw)->Unit(benchmark::kMicrosecond);

// Making and deleting all 32 as the player walks from block to block: the
// pool, never the heap.
void BM_StructuresMakeAndDelete(benchmark::State& state) {
    Town town;
    auto* clip = static_cast<Structure_clip*>(CLIP(CLIP_STRUCTURE));
    u64 arena_changes = 0;
    for (auto _ : state) {
        const u32 arena_before = brevik_GetTotalFreeSize();
        // Position and item are copied out before the delete, as the actor must not be read
        // afterwards.
        xyz_t homes[kStructures];
        u16 items[kStructures];
        const size_t n = town.structures.size();
        for (size_t k = 0; k < n; k++) {
            Structure_actor* s = town.structures[k];
            // A null stored by the refill of the pass before is caught here, before it is
            // dereferenced.
            if (s == nullptr) {
                state.SkipWithError("a structure was not made again");
                return;
            }
            homes[k] = s->actor.home.position;
            items[k] = s->actor.fg_name;
            Actor_info_delete(&town.play->actor_info, &s->actor, town.play);
        }
        // Refilling starts only after every structure is deleted, so each pass empties the pool
        // and fills it again.
        for (size_t k = 0; k < n; k++) {
            Actor* a = clip->setupActor_proc(town.play, items[k], -1, homes[k].x, homes[k].z);
            town.structures[k] = reinterpret_cast<Structure_actor*>(a);
        }
        arena_changes += brevik_GetTotalFreeSize() != arena_before;
    }
    state.counters["arena_changes"] = (double)arena_changes;
    if (arena_changes != 0) state.SkipWithError("making a structure allocated from the game arena");
}
BENCHMARK(BM_StructuresMakeAndDelete)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
