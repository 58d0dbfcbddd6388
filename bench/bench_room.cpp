// The room manager's per-frame cost in the largest room: 64 pieces moved
// (faces, distances, contact search, state pass) and drawn, with the
// display-list bytes written, beside as many matrix conversions alone; and
// the game arena's free bytes across frames (nothing is allocated per frame).
// The same room furnished with fires, televisions and island boxes (their
// looping sounds, scroll sets, screens and skeletons) beside the plain one.
// And the room full of singing: 14 Wobblets on their rhythm voices (a
// scripted beat counter) beside 50 lit and flowing pieces (tailors and tents
// blending their palettes, lions and sprinklers scrolling their water,
// lawnmowers), in the same run as the plain room.
#include "actor/furniture/ac_ftr_kinds.h"
#include "actor/furniture/ac_my_room.h"
#include "actors/m_clip.h"
#include "field_builder.h"
#include "frame_rig.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "frame/TwoHeadArena.h"
#include "graphics/sys_matrix.h"
#include "sound/s_audio.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_home_info_types.h"

extern cKF_Skeleton_R cKF_bs_r_int_rul_tent_fire01;
extern cKF_Animation_R cKF_ba_r_int_rul_tent_fire01;
extern cKF_Skeleton_R cKF_bs_r_int_rul_island_hako01;
extern cKF_Animation_R cKF_ba_r_int_rul_island_hako01;
extern cKF_Animation_R cKF_ba_r_int_rul_island_hako02;
extern cKF_Skeleton_R* const hnw_cKF_bs_r_table[128];
extern cKF_Animation_R* const hnw_cKF_ba_r_table[128];
extern cKF_Animation_R cKF_ba_r_int_hnw_off;

// Every allocation by new, counted: a frame of the room must make none.
#include "bench_new_count.h"

namespace {

void quiet_sound(u16, const xyz_t*) {}
void quiet_loop(s32, u8, const xyz_t*) {}

Gfx model[1] = {{static_cast<u64>(0xDF000000u), 0}};

constexpr u16 kIndex = 100;
u16 item_of(u16 index) { return (u16)((index < 1024 ? 0x1000 : 0x2000) + 4 * index); }
// Fireplace, camp fire, television (switched on) and island box (open).
constexpr u16 kLitIndexes[4] = {1144, 1255, 78, 1148};

// The singing room: Wobblets 0..13, then lit miniatures (tailor, tent),
// flowing pieces (lion, sprinkler) and lawnmowers in turn.
constexpr s32 kWobblets = 14;
constexpr u16 kFirstWobblet = 364;
constexpr u16 kSingingIndexes[5] = {1073, 1259, 1033, 1258, 1272};

// The sound engine as the Wobblets see it: every voice plays, its dance
// cycle runs once every 64 frames.
u32 l_beat_frame = 0;
void beat_start(s32, s8, s8) {}
void beat_stop(s32) {}
void beat_pos(s32, u8, const xyz_t*) {}
f32 beat_counter(s32) { return (f32)(l_beat_frame & 63) / 64.0f; }
s32 beat_delay(s32) { return 3; }

// Six still joints in a chain and still animations for the skeleton kinds.
struct KindSkeletons {
    cKF_Joint_R joints[6] = {};
    Gfx lists[6][1];
    u8 flags[6] = {};
    s16 values[3 + 18] = {};
    KindSkeletons() {
        for (u8 i = 0; i < 6; i++) {
            lists[i][0] = {static_cast<u64>(0xDF000000u), 0};
            joints[i] = {lists[i], (u8)(i < 5 ? 1 : 0), 0, {0, 10, 0}};
        }
        for (cKF_Skeleton_R* sk : {&cKF_bs_r_int_rul_tent_fire01, &cKF_bs_r_int_rul_island_hako01}) *sk = {6, 6, joints};
        for (cKF_Animation_R* a : {&cKF_ba_r_int_rul_tent_fire01, &cKF_ba_r_int_rul_island_hako01,
                                   &cKF_ba_r_int_rul_island_hako02})
            *a = {flags, nullptr, nullptr, values, 0, 51};
        for (s32 n = 0; n < kWobblets; n++) {
            *hnw_cKF_bs_r_table[n] = {6, 6, joints};
            *hnw_cKF_ba_r_table[n] = {flags, nullptr, nullptr, values, 0, 129};
        }
        cKF_ba_r_int_hnw_off = {flags, nullptr, nullptr, values, 0, 9};
    }
    ~KindSkeletons() {
        for (cKF_Skeleton_R* sk : {&cKF_bs_r_int_rul_tent_fire01, &cKF_bs_r_int_rul_island_hako01}) *sk = {};
        for (cKF_Animation_R* a : {&cKF_ba_r_int_rul_tent_fire01, &cKF_ba_r_int_rul_island_hako01,
                                   &cKF_ba_r_int_rul_island_hako02})
            *a = {};
        for (s32 n = 0; n < kWobblets; n++) {
            *hnw_cKF_bs_r_table[n] = {};
            *hnw_cKF_ba_r_table[n] = {};
        }
        cKF_ba_r_int_hnw_off = {};
    }
};

struct Room {
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(1u << 16);
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    std::unique_ptr<terrain_test::FieldBuilder> field = std::make_unique<terrain_test::FieldBuilder>(1, 1);
    Actor player{};
    My_Room_actor* room = static_cast<My_Room_actor*>(std::calloc(1, sizeof(My_Room_actor)));
    Item_no* upper[3] = {};
    std::unique_ptr<KindSkeletons> skeletons;

    enum Kind { PLAIN, LIT, SINGING };
    explicit Room(bool lit = false) : Room(lit ? LIT : PLAIN) {}
    explicit Room(Kind kind) {
        const bool lit = kind == LIT;
        if (kind != PLAIN) skeletons = std::make_unique<KindSkeletons>();
        aMR_kind_sound.start = beat_start;
        aMR_kind_sound.stop = beat_stop;
        aMR_kind_sound.pos = beat_pos;
        aMR_kind_sound.anim_counter = beat_counter;
        aMR_kind_sound.delay = beat_delay;
        pi_test::open_frame(play, arena, state_arena);
        clip_clear();
        aMR_sound_trg = quiet_sound;
        aMR_sound_pos = quiet_loop;
        field->id(0x6000);
        std::memset(&common_data.save.save.homes[0], 0, sizeof(Home_info));
        Player_room& r = common_data.save.save.homes[0].room[0];
        field->block_info(0, 0).fg_top = r.layer[0].items;
        for (s32 k = 0; k < 3; k++) upper[k] = r.layer[k + 1].items;
        field->info().layer = upper;
        common_data.save.save.scene_no = 22;
        common_data.field_type = 1;
        aMR_profile_row& row = aMR_profile_rows[kIndex];
        row = {};
        row.collision_height = 40.0f;
        row.scale = 0.01f;
        row.shape = 4;
        aMR_profile_part_table[kIndex].model_opa = model;
        aMR_profile_part_table[kIndex].model_xlu = model;
        for (u16 index : kLitIndexes) aMR_profile_rows[index] = row;
        for (u16 index : kSingingIndexes) aMR_profile_rows[index] = row;
        for (s32 n = 0; n < kWobblets; n++) {
            aMR_profile_rows[kFirstWobblet + n] = row;
            aMR_profile_rows[kFirstWobblet + n].flags = aMR_FLAG_WOBBLET;
        }
        aMR_RefreshProfiles(-1);
        mCoBG_InitMoveBgData();
        // 64 one-unit pieces, every other unit of the inner rows.
        s32 n = 0;
        for (s32 z = 1; z <= 14 && n < 64; z++)
            for (s32 x = 1 + (z & 1); x <= 14 && n < 64; x += 2, n++) {
                u16 index = lit ? kLitIndexes[n % 4] : kIndex;
                if (kind == SINGING)
                    index = n < kWobblets ? (u16)(kFirstWobblet + n) : kSingingIndexes[(n - kWobblets) % 5];
                r.layer[0].items[x + 16 * z] = item_of(index);
            }
        player.part = ACTOR_PART_PLAYER;
        player.world.position = {300.0f, 0.0f, 300.0f};
        play->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
        room->actor.id = aMR_PROFILE_ID;
        My_Room_Actor_ct(&room->actor, play);
        // Every television on, every island box open; in the singing room
        // every piece switched on by the player, and the Wobblets past their
        // start delay, singing.
        for (s32 i = 0; i < l_aMR_work.len; i++)
            if (l_aMR_work.used[i]) {
                l_aMR_work.records[i].switch_on = 1;
                if (kind == SINGING) l_aMR_work.records[i].switch_changed = 1;
            }
        for (s32 i = 0; i < (kind == SINGING ? 40 : 1); i++) frame();
    }
    void frame() {
        My_Room_Actor_move(&room->actor, play);
        play->frame_counter++;
        play->game.frame_counter++;
        l_beat_frame++;
    }
    ~Room() {
        My_Room_Actor_dt(&room->actor, play);
        aMR_sound_pos = sAdo_OngenPos;
        aMR_kind_sound = aMR_kind_sound_game;
        std::free(room);
        field.reset();
        std::free(play);
        brevik_CleanupArena();
    }
    void reset_buffers() {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
    }
};

// Wobblets of the room dancing on a rhythm voice.
s32 singing_wobblets() {
    s32 n = 0;
    for (s32 i = 0; i < l_aMR_work.len; i++) {
        const Ftr_record& r = l_aMR_work.records[i];
        if (l_aMR_work.used[i] && r.name >= kFirstWobblet && r.name < kFirstWobblet + kWobblets && r.md_state == 2)
            n++;
    }
    return n;
}

void room_move(benchmark::State& state, Room::Kind kind) {
    Room r(kind);
    const u32 free_before = brevik_GetTotalFreeSize();
    const u64 news_before = l_heap_allocations;
    s64 frames = 0;
    for (auto _ : state) {
        r.frame();
        frames++;
    }
    state.counters["pieces"] = aMR_CountFurniture();
    state.counters["arena_bytes_taken"] = (double)(free_before - brevik_GetTotalFreeSize());
    state.counters["heap_allocs_per_frame"] =
        frames > 0 ? (double)(l_heap_allocations - news_before) / (double)frames : 0.0;
    if (kind == Room::SINGING) state.counters["singing"] = singing_wobblets();
}
void BM_RoomMove(benchmark::State& state) { room_move(state, Room::PLAIN); }
BENCHMARK(BM_RoomMove)->Unit(benchmark::kMicrosecond);
void BM_RoomMoveLit(benchmark::State& state) { room_move(state, Room::LIT); }
BENCHMARK(BM_RoomMoveLit)->Unit(benchmark::kMicrosecond);
void BM_RoomMoveSinging(benchmark::State& state) { room_move(state, Room::SINGING); }
BENCHMARK(BM_RoomMoveSinging)->Unit(benchmark::kMicrosecond);

// The same room with the player pressed against a piece's -z face, the
// stick held toward it: the contact is found every frame and the button,
// the stick timers, the placers and the seat and bed judges all run.
void BM_RoomPressed(benchmark::State& state) {
    Room r;
    r.player.world.position = {340.0f, 0.0f, 262.0f};  // before the piece at (8, 7)
    r.player.shape_info.rot.y = 0;
    for (s32 i = 0; i < l_aMR_work.len; i++)
        if (l_aMR_work.used[i]) l_aMR_work.records[i].move_bg_work.side_count = 1;
    mCon& stick = r.play->game.mcon;
    stick.x = 0.0f;
    stick.y = 1.0f;
    stick.magnitude = 1.0f;
    stick.angle = 0x4000;
    s64 found = 0, frames = 0;
    for (auto _ : state) {
        My_Room_Actor_move(&r.room->actor, r.play);
        r.play->frame_counter++;
        found += r.room->contact[0].found;
        frames++;
    }
    state.counters["pieces"] = aMR_CountFurniture();
    state.counters["contact_frames"] = frames > 0 ? (double)found / (double)frames : 0.0;
}
BENCHMARK(BM_RoomPressed)->Unit(benchmark::kMicrosecond);

void room_draw(benchmark::State& state, Room::Kind kind) {
    Room r(kind);
    u64 bytes = 0;
    const u32 free_before = brevik_GetTotalFreeSize();
    const u64 news_before = l_heap_allocations;
    s64 frames = 0;
    for (auto _ : state) {
        frames++;
        r.reset_buffers();
        Gfx* o0 = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
        Gfx* x0 = THA_GA_getHeadPtr(&graph_class.polygon_translucent_thaga);
        My_Room_Actor_draw(&r.room->actor, r.play);
        bytes = (u64)((THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga) - o0) +
                      (THA_GA_getHeadPtr(&graph_class.polygon_translucent_thaga) - x0)) *
                sizeof(Gfx);
        r.play->frame_counter++;
        r.play->game.frame_counter++;
    }
    state.counters["pieces"] = aMR_CountFurniture();
    state.counters["gfx_bytes"] = (double)bytes;
    state.counters["arena_bytes_taken"] = (double)(free_before - brevik_GetTotalFreeSize());
    state.counters["heap_allocs_per_frame"] =
        frames > 0 ? (double)(l_heap_allocations - news_before) / (double)frames : 0.0;
}
void BM_RoomDraw(benchmark::State& state) { room_draw(state, Room::PLAIN); }
BENCHMARK(BM_RoomDraw)->Unit(benchmark::kMicrosecond);
void BM_RoomDrawLit(benchmark::State& state) { room_draw(state, Room::LIT); }
BENCHMARK(BM_RoomDrawLit)->Unit(benchmark::kMicrosecond);
void BM_RoomDrawSinging(benchmark::State& state) { room_draw(state, Room::SINGING); }
BENCHMARK(BM_RoomDrawSinging)->Unit(benchmark::kMicrosecond);

// As many matrix conversions alone as the draw makes (two per piece).
void BM_MatrixConversionsAlone(benchmark::State& state) {
    Room r;
    const s32 n = 2 * aMR_CountFurniture();
    for (auto _ : state) {
        r.reset_buffers();
        for (s32 i = 0; i < n; i++) {
            Matrix_translate(100.0f, 0.0f, 100.0f, 0);
            benchmark::DoNotOptimize(_Matrix_to_Mtx_new(&graph_class));
        }
    }
    state.counters["conversions"] = n;
}
BENCHMARK(BM_MatrixConversionsAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
