// The aquarium with all 48 fish shown: one frame's move (lights, area,
// weeds, the weed and fish-to-fish passes, bubbles, every fish's family
// move, the frog and its pads, currents) and one frame's draw, beside the
// same room showing only the 24 fish of the first families built, and 48
// bare skeletons of the same joints played and drawn alone, in the same run;
// heap allocations are counted per frame (there must be none). A long run of
// 100,000 frames keeps every fish finite and inside its tank's box, and the
// eel on its rails. Beside it the insect room with all 48 insects shown at
// night, the firefly's six lights out and fifteen ants on their trail: one
// frame's move and one frame's draw, heap allocations counted the same way.
// A long run of 100,000 frames by day, the player wandering, keeps the
// flowers and the dragonflies' perches to one insect each, and their marks
// equal to what is held.
#include "actor/museum/ac_museum_fish.h"
#include "actor/museum/ac_museum_insect.h"
#include "actors/m_clip.h"
#include "frame_rig.h"
#include "frame/brevik.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "player_records/m_house_records_types.h"
#include "frame/m_gfx_buf.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "player/m_player.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench_new_count.h"

namespace {

// Six still joints in a chain with a two-key animation on joint 1.
struct Skeletons {
    cKF_Joint_R joints[6] = {};
    Gfx lists[6][1];
    u8 flags[6] = {0, 0x02, 0, 0, 0, 0};
    s16 keys[6] = {1, 0, 0, 2, 2000, 0};
    s16 key_counts[1] = {2};
    s16 values[3 + 18] = {};
    cKF_Skeleton_R skeleton{};
    cKF_Animation_R animation{};
    Skeletons() {
        for (u8 i = 0; i < 6; i++) {
            lists[i][0] = {static_cast<u64>(0xDF000000u), 0};
            joints[i] = {lists[i], (u8)(i < 5 ? 1 : 0), 0, {0, 10, 0}};
        }
        skeleton = {6, 6, joints};
        animation = {flags, keys, key_counts, values, 0, 2};
    }
};

// The fish of the first families built (the carps, crucians, bass, the
// river fish, the arowana, the piranha, the fossil fish and the sea fish).
constexpr s32 kFirst24[] = {0, 1, 2, 3, 5, 6, 7, 8, 11, 12, 14, 17, 18, 19, 20, 22, 24, 25, 31, 36, 37, 38, 43, 47};

struct Aquarium {
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(1u << 16);
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    Museum_Fish_actor* aq = static_cast<Museum_Fish_actor*>(std::calloc(1, sizeof(Museum_Fish_actor)));
    Actor player{};
    Skeletons skel;
    Museum_Fish_Init_data saved[MFISH_NUM];
    Museum_display saved_display = Save_Get(museum_display);

    explicit Aquarium(bool first_24_only = false) {
        pi_test::open_frame(play, arena, state_arena);
        clip_clear();
        std::memcpy(saved, mfish_init_data, sizeof(saved));
        for (Museum_Fish_Init_data& d : mfish_init_data) {
            if (d.skeleton == nullptr) continue;
            d.skeleton = &skel.skeleton;
            d.animation = &skel.animation;
        }
        std::memset(Save_Get(museum_display).fish, first_24_only ? 0 : 0x11, sizeof(Save_Get(museum_display).fish));
        if (first_24_only) {
            for (s32 i : kFirst24) Save_Get(museum_display).fish[i >> 1] |= static_cast<u8>(1 << (4 * (i & 1)));
        }
        player.part = ACTOR_PART_PLAYER;
        player.world.position = {220.0f, 40.0f, 300.0f};
        player.world.angle.y = static_cast<s16>(0x8000);
        play->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
        // Every point of the room projects onto the screen's middle.
        play->projection_view_mtx.mf[3][3] = 1.0f;
        sqrand(1);
        Museum_Fish_Actor_ct(&aq->actor, play);
    }
    void frame() {
        play->frame_counter++;
        play->game.frame_counter++;
        Museum_Fish_Actor_move(&aq->actor, play);
    }
    void reset_buffers() {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
    }
    ~Aquarium() {
        Museum_Fish_Actor_dt(&aq->actor, play);
        std::memcpy(mfish_init_data, saved, sizeof(saved));
        Save_Get(museum_display) = saved_display;
        std::free(aq);
        std::free(play);
        brevik_CleanupArena();
    }
};

void BM_AquariumMove(benchmark::State& state) {
    Aquarium a(state.range(0) == 24);
    const u64 news_before = l_heap_allocations;
    s64 frames = 0;
    for (auto _ : state) {
        a.frame();
        frames++;
    }
    s32 shown = 0;
    for (const Museum_Fish_Prv_data& f : a.aq->fish) shown += (f.flags & MFISH_FLAG_SHOWN) != 0 ? 1 : 0;
    state.counters["fish"] = shown;
    state.counters["heap_allocs_per_frame"] =
        frames > 0 ? (double)(l_heap_allocations - news_before) / (double)frames : 0.0;
}
// Argument: 48 (every fish) or 24 (the first families' fish only).
BENCHMARK(BM_AquariumMove)->Arg(48)->Arg(24)->Unit(benchmark::kMicrosecond);

void BM_AquariumDraw(benchmark::State& state) {
    Aquarium a(state.range(0) == 24);
    const u64 news_before = l_heap_allocations;
    s64 frames = 0;
    u64 bytes = 0;
    for (auto _ : state) {
        a.reset_buffers();
        Gfx* o0 = THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga);
        Museum_Fish_Actor_draw(&a.aq->actor, a.play);
        bytes = (u64)(THA_GA_getHeadPtr(&graph_class.polygon_opaque_thaga) - o0) * sizeof(Gfx);
        a.play->frame_counter++;
        frames++;
    }
    state.counters["gfx_bytes"] = (double)bytes;
    state.counters["heap_allocs_per_frame"] =
        frames > 0 ? (double)(l_heap_allocations - news_before) / (double)frames : 0.0;
}
BENCHMARK(BM_AquariumDraw)->Arg(48)->Arg(24)->Unit(benchmark::kMicrosecond);

// The same 48 skeletons played and drawn alone: what the aquarium adds to
// the bare cost of its fish's bodies.
void BM_BareSkeletons48(benchmark::State& state) {
    Aquarium a;
    for (auto _ : state) {
        a.reset_buffers();
        for (Museum_Fish_Prv_data& f : a.aq->fish) {
            cKF_SkeletonInfo_R_play(&f.keyframe.skeleton_info);
            Matrix_translate(f.position.x, f.position.y, f.position.z, 0);
            TarnMtx* m = _Matrix_to_Mtx_new(&graph_class);
            gfx_buf_append(gfx_buf_opaque(&graph_class), 0xDA380003u, gfx_addr(m));
            cKF_Si3_draw_R_SV(&a.play->game, &f.keyframe.skeleton_info, f.keyframe.mtx[0], nullptr, nullptr, nullptr);
        }
    }
}
BENCHMARK(BM_BareSkeletons48)->Unit(benchmark::kMicrosecond);

// 100,000 frames: every fish stays a number, inside its tank's box plus a
// margin and below the surface (the frog on its pad above it), with a
// process (the frog and the goby keep none).
void BM_AquariumSoak100k(benchmark::State& state) {
    for (auto _ : state) {
        Aquarium a;
        s64 bad = 0;
        s32 first = -1;
        for (s32 n = 0; n < 100000; n++) {
            a.frame();
            for (s32 i = 0; i < MFISH_NUM; i++) {
                const Museum_Fish_Prv_data& f = a.aq->fish[i];
                if ((f.flags & MFISH_FLAG_SHOWN) == 0 || f.tank < 0) continue;
                const xyz_t& c = suisou_pos[f.tank];
                const f32 hx = (f.tank == 4 ? 229.0f : 54.0f) + 40.0f;
                const bool inside = std::isfinite(f.position.x) && std::isfinite(f.position.y) &&
                                    std::isfinite(f.position.z) && std::fabs(f.position.x - c.x) <= hx &&
                                    std::fabs(f.position.z - c.z) <= 100.0f &&
                                    f.position.y <= (i == 33 ? 120.0f : 115.0f) && f.position.y >= 40.0f &&
                                    (f.process != nullptr || i == 33 || i == 27);
                if (!inside && first < 0) first = i;
                bad += inside ? 0 : 1;
            }
        }
        state.counters["fish_frames_out"] = (double)bad;
        state.counters["first_fish_out"] = first;
        if (bad != 0) state.SkipWithError("a fish left its tank");
    }
}
BENCHMARK(BM_AquariumSoak100k)->Unit(benchmark::kMillisecond)->Iterations(1);

f32 segment_distance(const xyz_t& p, const xyz_t& a, const xyz_t& b) {
    const xyz_t ab = {b.x - a.x, b.y - a.y, b.z - a.z};
    const f32 len2 = ab.x * ab.x + ab.y * ab.y + ab.z * ab.z;
    f32 t = len2 > 0.0f ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y + (p.z - a.z) * ab.z) / len2 : 0.0f;
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const f32 dx = a.x + t * ab.x - p.x, dy = a.y + t * ab.y - p.y, dz = a.z + t * ab.z - p.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// 100,000 frames of the eel among the whole room: its target inside its
// path, its place within its speed of the path's polyline (but for the start
// and the step after a change of path), and a lap's end never choosing the
// loop just left.
void BM_EelRails100k(benchmark::State& state) {
    for (auto _ : state) {
        Aquarium a;
        Museum_Fish_Prv_data& f = a.aq->fish[26];
        mfish_proc process = f.process;
        s16 type = f.work_s6, s3 = f.work_s3;
        bool off_rail = true;
        s64 off = 0, same_type = 0, bad_index = 0, laps = 0;
        for (s32 n = 0; n < 100000; n++) {
            a.frame();
            s32 count = 0;
            const xyz_t* path = mfish_unagi_path(&f, &count);
            if (f.work_s4 < 0 || f.work_s4 >= count) bad_index++;
            if (f.process != process) {
                off_rail = true;
            } else if (f.work_s3 == 0 && s3 != 0 &&
                       ((process == mfish_unagi_rail_move && s3 == count - 1) ||
                        (process == mfish_unagi_rail_move_reverse && s3 == 1))) {
                same_type += f.work_s6 == type ? 1 : 0;
                laps++;
                off_rail = true;
            }
            process = f.process;
            type = f.work_s6;
            s3 = f.work_s3;
            f32 best = 1e9f;
            for (s32 i = 0; i < count; i++) {
                best = std::fmin(best, segment_distance(f.position, path[i], path[(i + 1) % count]));
            }
            if (!off_rail && best > f.speed + 1e-3f) off++;
            if (best < 1e-3f) off_rail = false;
        }
        state.counters["laps"] = (double)laps;
        state.counters["frames_off_rail"] = (double)off;
        state.counters["same_type_laps"] = (double)same_type;
        state.counters["bad_index"] = (double)bad_index;
        if (off != 0 || same_type != 0 || bad_index != 0 || laps == 0) state.SkipWithError("the eel left its rails");
    }
}
BENCHMARK(BM_EelRails100k)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- the insect room ----------------------------------------------------------------------------

}  // namespace

void genji_light_make(Museum_insect* r, Game_play* play, s32 number);
void ari_alone_ct(Museum_insect* ant);

namespace {

struct InsectRoom {
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(1u << 16);
    Game_play* play = static_cast<Game_play*>(std::calloc(1, sizeof(Game_play)));
    Museum_insect_actor* room = static_cast<Museum_insect_actor*>(std::calloc(1, sizeof(Museum_insect_actor)));
    // The player's whole record: the dragonflies read her head and feel joints.
    Player_actor* pl = static_cast<Player_actor*>(std::calloc(1, sizeof(Player_actor)));
    Actor& player = pl->actor;
    Museum_display saved_display = Save_Get(museum_display);
    u32 saved_time = common_data.time.now_sec;

    // At night (the firefly's lights and the ants made), or at `seconds`.
    explicit InsectRoom(s32 seconds = 22 * 3600) {
        pi_test::open_frame(play, arena, state_arena);
        clip_clear();
        std::memset(Save_Get(museum_display).insect, 0x11, sizeof(Save_Get(museum_display).insect));
        common_data.time.now_sec = static_cast<u32>(seconds);
        player.part = ACTOR_PART_PLAYER;
        place_player(300.0f, 260.0f);
        player.world.angle.y = static_cast<s16>(0x8000);
        play->actor_info.list[ACTOR_PART_PLAYER] = {1, &player};
        sqrand(1);
        Museum_Insect_Actor_ct(&room->actor, play);
        if (seconds != 22 * 3600) return;
        for (s32 i = 0; i < MINSECT_GENJI_LIGHT_NUM; i++) genji_light_make(&room->genji_light[i], play, i + 1);
        for (Museum_insect& ant : room->ari) ari_alone_ct(&ant);
    }
    void place_player(f32 x, f32 z) {
        player.world.position = {x, 40.0f, z};
        pl->head_pos = {x, 70.0f, z};
        pl->feel_pos = {x, 80.0f, z};
    }
    void frame() {
        play->frame_counter++;
        play->game.frame_counter++;
        Museum_Insect_Actor_move(&room->actor, play);
    }
    s32 lights() const {
        s32 n = 0;
        for (const Museum_insect& l : room->genji_light) n += (l.flags & MINSECT_FLAG_PRESENT) ? 1 : 0;
        return n;
    }
    s32 ants() const {
        s32 n = 0;
        for (const Museum_insect& a : room->ari) n += (a.flags & MINSECT_FLAG_PRESENT) ? 1 : 0;
        return n;
    }
    s32 insects() const {
        s32 n = 0;
        for (const Museum_insect& r : room->insect) n += (r.flags & MINSECT_FLAG_PRESENT) ? 1 : 0;
        return n;
    }
    ~InsectRoom() {
        Museum_Insect_Actor_dt(&room->actor, play);
        Save_Get(museum_display) = saved_display;
        common_data.time.now_sec = saved_time;
        std::free(room);
        std::free(pl);
        std::free(play);
        brevik_CleanupArena();
    }
};

void BM_InsectRoomMove(benchmark::State& state) {
    InsectRoom r;
    const u64 news_before = l_heap_allocations;
    s64 frames = 0;
    for (auto _ : state) {
        r.frame();
        frames++;
    }
    state.counters["insects"] = r.insects();
    state.counters["lights"] = r.lights();
    state.counters["ants"] = r.ants();
    state.counters["heap_allocs_per_frame"] =
        frames > 0 ? (double)(l_heap_allocations - news_before) / (double)frames : 0.0;
}
BENCHMARK(BM_InsectRoomMove)->Unit(benchmark::kMicrosecond);

void BM_InsectRoomDraw(benchmark::State& state) {
    InsectRoom r;
    for (s32 i = 0; i < 60; i++) r.frame();
    const u64 news_before = l_heap_allocations;
    s64 frames = 0;
    for (auto _ : state) {
        THA_init(&graph_class.polygon_opaque_thaga.tha);
        THA_init(&graph_class.polygon_translucent_thaga.tha);
        THA_init(&graph_class.shadow_thaga.tha);
        Museum_Insect_Actor_draw(&r.room->actor, r.play);
        r.play->frame_counter++;
        frames++;
    }
    state.counters["lights"] = r.lights();
    state.counters["ants"] = r.ants();
    state.counters["heap_allocs_per_frame"] =
        frames > 0 ? (double)(l_heap_allocations - news_before) / (double)frames : 0.0;
}
BENCHMARK(BM_InsectRoomDraw)->Unit(benchmark::kMicrosecond);

// 100,000 frames at 10:00 with every insect shown, the player moving to a
// new place every 600 frames and standing still every other time: no two
// butterflies on or flying in to one flower, every flower in use marked and
// the three own flowers marked throughout; no two dragonflies on one perch,
// and the perch marks exactly the perches held; no butterfly or dragonfly
// leaves the numbers.
void BM_InsectRoomExclusive100k(benchmark::State& state) {
    for (auto _ : state) {
        InsectRoom r(10 * 3600);
        s64 shared_flowers = 0, unmarked = 0, shared_perches = 0, wrong_marks = 0, not_finite = 0;
        s64 landings = 0, perchings = 0;
        bool settled[MINSECT_NUM] = {}, perched[MINSECT_NUM] = {};
        for (s32 f = 0; f < 100000; f++) {
            if (f % 600 == 0) {
                r.place_player(150.0f + static_cast<f32>(f / 600 % 5) * 70.0f,
                               380.0f + static_cast<f32>(f / 600 % 3) * 60.0f);
                r.player.speed = (f / 600) % 2 == 0 ? 0.0f : 1.0f;
            }
            r.frame();
            u16 flowers = 0;
            for (s32 i : {0, 1, 2, 3, 40}) {
                const Museum_insect* b = &r.room->insect[i];
                const bool on = minsect_chou_settled(b) || minsect_chou_approaching(b);
                // The tree butterflies' places are their trunks, not flowers.
                if (on && b->swork[4] != 1) {
                    const u16 bit = static_cast<u16>(1 << b->swork[2]);
                    shared_flowers += (flowers & bit) != 0 ? 1 : 0;
                    flowers = static_cast<u16>(flowers | bit);
                }
                landings += minsect_chou_settled(b) && !settled[i] ? 1 : 0;
                settled[i] = minsect_chou_settled(b);
                not_finite += std::isfinite(b->position.x) && std::isfinite(b->position.y) &&
                                      std::isfinite(b->position.z)
                                  ? 0
                                  : 1;
            }
            if ((r.room->flower_bits & flowers) != flowers || (r.room->flower_bits & 0x7) != 0x7) unmarked++;
            u16 perches = 0;
            for (s32 i = 9; i <= 12; i++) {
                const Museum_insect* d = &r.room->insect[i];
                const s32 p = minsect_tonbo_held_perch(d);
                if (p >= 0) {
                    shared_perches += (perches & (1 << p)) != 0 ? 1 : 0;
                    perches = static_cast<u16>(perches | (1 << p));
                }
                perchings += minsect_tonbo_perched(d) && !perched[i] ? 1 : 0;
                perched[i] = minsect_tonbo_perched(d);
                not_finite += std::isfinite(d->position.x) && std::isfinite(d->position.y) &&
                                      std::isfinite(d->position.z)
                                  ? 0
                                  : 1;
            }
            wrong_marks += r.room->rock_bits != perches ? 1 : 0;
        }
        state.counters["shared_flowers"] = (double)shared_flowers;
        state.counters["unmarked_flowers"] = (double)unmarked;
        state.counters["shared_perches"] = (double)shared_perches;
        state.counters["wrong_perch_marks"] = (double)wrong_marks;
        state.counters["landings"] = (double)landings;
        state.counters["perchings"] = (double)perchings;
        if (shared_flowers != 0 || unmarked != 0 || shared_perches != 0 || wrong_marks != 0 || not_finite != 0) {
            state.SkipWithError("a flower or a perch held by two, or its marks wrong");
        } else if (landings == 0 || perchings == 0) {
            state.SkipWithError("the run never reached the flowers or the perches");
        }
    }
}
BENCHMARK(BM_InsectRoomExclusive100k)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

PI_BENCH_MAIN();
