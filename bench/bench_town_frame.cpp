// One town frame as a share of the 16.67 ms a frame may take: the player
// walking in circles by stick and six villagers wandering by their own
// thinks in a town of 3 x 3 blocks (the field builder's), with the villager
// control actor; the game's logic (every actor's move, then every actor's
// draw into the frame's display lists), then the lists closed and walked
// into the GX layer, which hands its draws to a back end that records
// nothing. Beside it, in the same run, the same frame of an empty play
// scene. Counters: CPU time per frame of each part (thread CPU clock) and
// the whole as a share of the frame. The field's own ground and the items
// on it are not drawn here. A third town adds the creatures of a July noon:
// the insect and fish-shadow managers, with the insects and fish shadows
// the set manager's two spawn steps place in each of the nine blocks
// (flowers and cedars in each, a river down its west side), as a wade and
// the seamless fill of the neighbours place them. No creature model is
// loaded here: their moves and the managers' passes are timed, their
// draws add no geometry.
#include "../tests/static/libvinery/dl_encode.h"

#include "actor/fish/ac_gyoei.h"
#include "actor/insects/ac_insect.h"
#include "actor/insects/ac_set_manager.h"
#include "actor/villagers/ac_npc.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "field_builder.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "graphics/c_keyframe.h"
#include "graphics/sys_matrix.h"
#include "libcq/qrand.h"
#include "pc_gfx_backend.h"
#include "pc_gx_state.h"
#include "pc_platform.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "services/m_controller.h"
#include "services/m_lib.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>
#include "player_records/m_private_types.h"

extern s32 g_pc_skip_draw;

namespace {

constexpr double kFrameUs = 1e6 / 60.0;
constexpr int kVillagers = 6;

double thread_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The null back end: draws and images are accepted and dropped.
s32 g_draws = 0;
void null_draw(s32, const PCGXVertex* v, s32 count, u32) {
    benchmark::DoNotOptimize(v);
    g_draws += count > 0;
}
s32 null_tex_image(PCGfxTexture* tex, s32 w, s32 h, s32 fmt, const void*, u64) {
    tex->width = static_cast<u32>(w);
    tex->height = static_cast<u32>(h);
    tex->format = static_cast<u32>(fmt);
    tex->backend = tex;
    return 1;
}
void null_tex_free(PCGfxTexture*) {}
void null_clear(s32, s32, const f32*, f32) {}
PCGfxBackend make_table() {
    PCGfxBackend t{};
    t.draw_gx = null_draw;
    t.tex_image = null_tex_image;
    t.tex_free = null_tex_free;
    t.clear = null_clear;
    std::strcpy(t.device_name, "null");
    return t;
}
const PCGfxBackend s_table = make_table();

// Skeletons for the player (every joint keyed) and the villagers (26
// joints), each joint drawing a list of one triangle, so the walk has real
// geometry to hand to GX.
struct Models {
    dlenc::ListVtx verts[3];
    Gfx tri[4];
    cKF_Joint_R player_joints[mPlayer_JOINT_NUM];
    u8 player_flags[mPlayer_JOINT_NUM + 1];
    cKF_Joint_R npc_joints[26];
    cKF_Skeleton_R npc_skeleton;
    u8 npc_flags[26];
    cKF_Animation_R npc_animation;
    aNPC_draw_row rows[kVillagers];
    std::vector<s16> keys, counts, consts, npc_keys, npc_counts, npc_consts;

    Models() {
        for (int i = 0; i < 3; i++) {
            verts[i] = dlenc::vertex(static_cast<s16>(i * 10), static_cast<s16>((i & 1) * 10), -50, 0, 0, 200, 100, 50);
        }
        tri[0] = dlenc::vtx(verts, 3, 0);
        tri[1] = dlenc::tri1(0, 1, 2);
        tri[2] = dlenc::cmd(G_RDPPIPESYNC);
        tri[3] = dlenc::end();
        auto channel = [](std::vector<s16>& k, std::vector<s16>& c, s16 a, s16 b) {
            const s16 key[9] = {1, a, 0, 15, b, 30, 30, a, 0};
            k.insert(k.end(), key, key + 9);
            c.push_back(3);
        };
        for (int i = 0; i < mPlayer_JOINT_NUM; i++) {
            player_joints[i] = {tri, static_cast<u8>(i + 1 < mPlayer_JOINT_NUM), 0, {0, 12, 0}};
            player_flags[i] = 0x02;
        }
        player_flags[0] |= 0x38;
        for (int c = 0; c < 3; c++) channel(keys, counts, 0, 40);
        for (int j = 0; j < mPlayer_JOINT_NUM; j++) {
            consts.push_back(static_cast<s16>(j * 10));
            channel(keys, counts, -300, 300);
            consts.push_back(0);
        }
        cKF_bs_r_boy_1 = {mPlayer_JOINT_NUM, mPlayer_JOINT_NUM, player_joints};
        for (int n = 0; n < mPlayer_ANIME_NUM; n++) {
            *mPlib_anime_table[n] = {player_flags, keys.data(), counts.data(), consts.data(), -1, 30};
        }
        for (int i = 0; i < 26; i++) {
            npc_joints[i] = {tri, static_cast<u8>(i == 25 ? 0 : 1), 0, {0, static_cast<s16>(i == 0 ? 0 : 10), 0}};
            npc_flags[i] = 0x02;
        }
        npc_flags[0] |= 0x38;
        npc_skeleton = {26, 26, npc_joints};
        for (int c = 0; c < 3; c++) channel(npc_keys, npc_counts, 0, 20);
        for (int j = 0; j < 26; j++) {
            npc_consts.push_back(0);
            channel(npc_keys, npc_counts, -200, 200);
            npc_consts.push_back(0);
        }
        npc_animation = {npc_flags, npc_keys.data(), npc_counts.data(), npc_consts.data(), -1, 30};
        for (aNPC_anime_entry& e : aNPC_anime_table) e = {&npc_animation, 1};
        for (int i = 0; i < kVillagers; i++) {
            rows[i] = {};
            rows[i].npc_id = static_cast<u16>(0xE000 + i);
            rows[i].data.skeleton = &npc_skeleton;
            rows[i].data.accessory_kind = 0xFFFF;
        }
        aNPC_draw_rows = rows;
        aNPC_draw_row_count = kVillagers;
    }
};

void no_effect(s32, xyz_t, s32, s16, Game*, u16, s16, s16) {}
s32 no_pit(u16, s32, s32, s16) { return 0; }
s32 no_display(xyz_t* out, xyz_t pos) {
    *out = pos;
    return 1;
}

// The creatures' block: the player's (1, 1). Its flowers and cedars (unit
// x, z within the block) and the river's unit columns (water, attribute 12).
constexpr u16 kFlower = 0x0845, kCedar = 0x0804;
constexpr s32 kRiverFirst = 0, kRiverLast = 2;
constexpr u32 kWater = 12;

struct Town {
    terrain_test::FieldBuilder field{3, 3};
    Effect_clip effects{};
    bIT_clip items{};
    std::unique_ptr<Game_play> play = std::make_unique<Game_play>();
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(64u << 10);
    std::vector<u8> banks = std::vector<u8>(4736);
    Private_info priv{};
    Player_actor* player = nullptr;
    std::vector<Actor*> villagers;

    Actor* insects = nullptr;
    Actor* fish = nullptr;

    explicit Town(bool people) {
        std::memset(play.get(), 0, sizeof(Game_play));
        brevik_InitArena(arena.data(), static_cast<u32>(arena.size()));
        THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        clip_clear();
        effects.effect_make_proc = no_effect;
        CLIP(CLIP_EFFECT) = &effects;
        items.pit_fall = no_pit;
        items.pit_fall_stop = no_pit;
        items.rand_pos_get = no_display;
        CLIP(CLIP_BG_ITEM) = &items;
        common_data.now_private = &priv;
        common_data.profile_no_a = common_data.profile_no_b = ACTOR_PROFILE_NONE;
        play->object_exchange.keep_start = -1;
        static const s16 ids[7] = {14, 15, 14, 15, 52, 52, 52};
        static const u32 offsets[7] = {0, 512, 544, 1056, 1088, 4672, 4704};
        for (int i = 0; i < 7; i++) {
            play->object_exchange.banks[i].id = ids[i];
            play->object_exchange.banks[i].ram = banks.data() + offsets[i];
        }
        play->object_exchange.num = 7;
        play->block_table.block_x = 1;
        play->block_table.block_z = 1;
        actor_dlftbls_init();
        if (!people) return;
        player = reinterpret_cast<Player_actor*>(Actor_info_make_actor(
            &play->actor_info, play.get(), 0, 960.0f, 0.0f, 960.0f, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
        Actor_info_make_actor(&play->actor_info, play.get(), aNPC_CTRL_PROFILE, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1,
                              -1, -1);
        const Npc_clip* clip = static_cast<const Npc_clip*>(CLIP(CLIP_NPC));
        if (player == nullptr || clip == nullptr) {
            std::fprintf(stderr, "bench_town_frame: the player or the villager control actor was not made\n");
            std::exit(1);
        }
        for (int i = 0; i < kVillagers; i++) {
            if (clip->setupActor_proc(play.get(), static_cast<u16>(0xE000 + i), -1, -1, 0, -1, -1, 0, 0) != 1) {
                std::fprintf(stderr, "bench_town_frame: villager %d was not made\n", i);
                std::exit(1);
            }
            Npc_actor* npc = reinterpret_cast<Npc_actor*>(play->actor_info.list[ACTOR_PART_NPC].head);
            npc->actor.world.position = {840.0f + 40.0f * i, 0.0f, 880.0f + 30.0f * (i % 3)};
            npc->hide_request = 0;
            npc->range_kind = 3;
            npc->range_mode = 1;
            npc->range_centre_x = npc->range_centre_z = 960.0f;
            npc->bg_check_mode = 0;
            npc->body_skeleton.frame_ctrl.current = 1.0f + static_cast<f32>(i);
            aNPC_chg_schedule(&npc->actor, play.get(), i % 2 == 0 ? 4 : 5);  // wander, walk-wander
            villagers.push_back(&npc->actor);
        }
    }

    // The managers made as the town's controllers make them, then the set
    // manager's insect step and fish step for each block of the town, as
    // the wade into a block and the seamless fill of its neighbours run
    // them (the same draws in every run).
    void place_creatures() {
        common_data.time.now_time = {0, 0, 12, 30, 4, 7, 2026};
        Save_Set(insect_term_month, 7);
        Save_Set(insect_term_offset, 5);
        Save_Set(fish_term_next, 13);
        Save_Set(fish_term_offset, 5);
        for (s32 bz = 0; bz < 3; bz++) {
            for (s32 bx = 0; bx < 3; bx++) {
                for (s32 uz = 0; uz < 16; uz++) {
                    for (s32 ux = kRiverFirst; ux <= kRiverLast; ux++) {
                        field.set(16 * bx + ux, 16 * bz + uz, terrain_test::flat(kWater, 0));
                    }
                }
                for (s32 u = 0; u < 6; u++) {
                    field.item(16 * bx + 9 + u % 3, 16 * bz + 9 + u / 3, kFlower);
                    field.item(16 * bx + 4 + 3 * u % 9, 16 * bz + 3 + 8 * (u / 3), kCedar);
                }
            }
        }
        insects = Actor_info_make_actor(&play->actor_info, play.get(), INSECT_PROFILE, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0,
                                        -1, -1, -1);
        fish = Actor_info_make_actor(&play->actor_info, play.get(), GYOEI_PROFILE, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1,
                                     -1, -1);
        if (insects == nullptr || fish == nullptr) {
            std::fprintf(stderr, "bench_town_frame: the insect or fish-shadow manager was not made\n");
            std::exit(1);
        }
        // The managers' first frame comes before any set, as in a town.
        Actor_info_call_actor(play.get(), &play->actor_info);
        auto set = std::make_unique<Set_Manager_actor>();
        std::memset(set.get(), 0, sizeof(Set_Manager_actor));
        Set_Manager_Profile.ct(&set->actor, play.get());
        sqrand(1);
        const u8 saved_x = play->block_table.block_x, saved_z = play->block_table.block_z;
        for (s32 bz = 0; bz < 3; bz++) {
            for (s32 bx = 0; bx < 3; bx++) {
                set->block_x = bx;
                set->block_z = bz;
                play->block_table.block_x = static_cast<u8>(bx);
                play->block_table.block_z = static_cast<u8>(bz);
                (void)aSOI_insect_set(&set->actor, play.get());
                aSOG_gyoei_set(&set->actor, play.get());
            }
        }
        play->block_table.block_x = saved_x;
        play->block_table.block_z = saved_z;
    }
    s32 live_insects() const {
        if (insects == nullptr) return 0;
        s32 n = 0;
        for (const Insect_actor& i : reinterpret_cast<Insect_ctrl_actor*>(insects)->insects) n += i.exist != 0;
        return n;
    }
    s32 live_fish() const {
        if (fish == nullptr) return 0;
        s32 n = 0;
        for (const Gyoei_actor& f : reinterpret_cast<Gyoei_ctrl_actor*>(fish)->fish) n += f.exist != 0;
        return n;
    }
    ~Town() {
        Actor_info_dt(&play->actor_info, play.get());
        clip_clear();
        brevik_CleanupArena();
        common_data.now_private = nullptr;
        gamePT = nullptr;
    }

    // The game's logic of one frame: the stick, every actor's move, every
    // actor's draw into the frame's lists.
    void logic(s32 frame) {
        graph_setup_double_buffer(&graph_class);
        MtxF_clear(get_Matrix_now());
        play->game.frame_counter++;
        mCon& pad = play->game.mcon;
        const s16 angle = static_cast<s16>(frame * 300);
        pad.magnitude = player ? 0.6f : 0.0f;
        pad.angle = angle;
        pad.x = pad.magnitude * cos_s(angle);
        pad.y = pad.magnitude * sin_s(angle);
        Actor_info_call_actor(play.get(), &play->actor_info);
        for (Actor_list& list : play->actor_info.list) {
            for (Actor* a = list.head; a != nullptr; a = a->next) {
                if (a->ct != nullptr || a->draw == nullptr) continue;
                MtxF_clear(get_Matrix_now());
                a->draw(a, play.get());
                a->drawn = 1;
            }
        }
        if (player != nullptr) {
            // Stay inside the middle block: a crossing would start a scroll.
            xyz_t& p = player->actor.world.position;
            if (p.x < 700.0f || p.x > 1220.0f || p.z < 700.0f || p.z > 1220.0f) p = {960.0f, p.y, 960.0f};
        }
    }

    // The lists closed and walked into GX, as the frame's drawing does.
    void walk() {
        if (graph_draw_finish(&graph_class) != 0) {
            std::fprintf(stderr, "bench_town_frame: a display-list buffer overflowed\n");
            std::exit(1);
        }
        static const u8 polygon_text[16] = {}, sprite_text[16] = {};
        static const ucode_info_s ucode[2] = {{1, polygon_text}, {3, sprite_text}};
        pc_gx_begin_frame();
        dlemu_init();
        dlemu_set_ucode_info(2, ucode);
        dlemu_set_first_ucode(polygon_text);
        dlemu_taskstart(graph_class.work_start);
        dlemu_cleanup();
    }
};

struct Gx {
    Gx() {
        pc_gfx_set_backend(&s_table);
        pc_gfx_state_reset();
        g_pc_window_w = 640;
        g_pc_window_h = 480;
        g_pc_skip_draw = 0;
        pc_gx_init();
    }
    ~Gx() {
        pc_gx_shutdown();
        pc_gfx_set_backend(nullptr);
    }
};

// Arg 1: the player and six villagers; 2: the same with the creatures the
// spawners place; 0: the empty play scene.
void BM_TownFrame(benchmark::State& state) {
    const bool people = state.range(0) != 0;
    const bool creatures = state.range(0) == 2;
    Models models;
    Gx gx;
    Town town(people);
    s32 frame = 0;
    // The villagers settle into their thinks first.
    for (; frame < 120; frame++) {
        town.logic(frame);
        town.walk();
    }
    if (creatures) {
        town.place_creatures();
        for (const s32 settle = frame + 2; frame < settle; frame++) {
            town.logic(frame);
            town.walk();
        }
    }
    if (creatures && (town.live_insects() == 0 || town.live_fish() == 0)) {
        std::fprintf(stderr, "bench_town_frame: the spawners placed %d insects and %d fish shadows\n",
                     town.live_insects(), town.live_fish());
        std::exit(1);
    }
    const xyz_t start = people ? town.player->actor.world.position : xyz_t{};
    double logic_us = 0, walk_us = 0;
    g_draws = 0;
    for (auto _ : state) {
        const double t0 = thread_us();
        town.logic(frame++);
        const double t1 = thread_us();
        town.walk();
        const double t2 = thread_us();
        logic_us += t1 - t0;
        walk_us += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    if (people) {
        const xyz_t& p = town.player->actor.world.position;
        if (p.x == start.x && p.z == start.z) {
            std::fprintf(stderr, "bench_town_frame: the player did not walk\n");
            std::exit(1);
        }
        s32 moving = 0;
        for (Actor* a : town.villagers) moving += a->speed > 0.0f;
        state.counters["villagers_moving"] = moving;
    }
    state.counters["logic_us"] = logic_us / n;
    state.counters["walk_gx_us"] = walk_us / n;
    state.counters["draws"] = g_draws / n;
    state.counters["frame_share_pct"] = 100.0 * (logic_us + walk_us) / n / kFrameUs;
    if (creatures) {
        state.counters["insects"] = town.live_insects();
        state.counters["fish_shadows"] = town.live_fish();
    }
    state.SetLabel(creatures ? "player, six villagers, insects and fish shadows"
                   : people ? "player and six villagers walking" : "empty play scene");
}
BENCHMARK(BM_TownFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
