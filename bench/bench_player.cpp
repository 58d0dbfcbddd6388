// One frame of the player: its move (dispatch, Wait's stand, blink, the
// skeletons' combine-play) and its draw, on a 26-joint skeleton with keyed
// animations, beside the same skeleton's combine-play and draw alone; and a
// running player on a bumpy block with every frame service at work (the
// ground ahead, footprints, ripples, sounds, trees, pitfalls, picking up)
// beside the standing frame in the same run; and a net swing testing a full
// table of offers with a tree ahead.
#include "frame/brevik.h"
#include "graphics/c_keyframe.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "actors/m_actor.h"
#include "actors/m_clip.h"
#include "frame/m_common_data.h"
#include "frame/m_play.h"
#include "player/m_player.h"
#include "player/m_player_lib.h"
#include "player_records/m_private.h"
#include "bg_item/bg_item.h"
#include "effect/ef_effect_control.h"
#include "services/m_controller.h"
#include "services/m_lib.h"
#include "field_builder.h"
#include "graphics/sys_matrix.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>
#include "player_records/m_private_types.h"

namespace {

constexpr int kJoints = mPlayer_JOINT_NUM;

// Every joint carries a list; the root translation and each joint's y
// rotation are keyed with three keys, the rest constant.
struct Rig {
    Gfx list[1] = {{0xDF000000u, 0}};
    cKF_Joint_R joints[kJoints];
    u8 flags[kJoints + 1];
    std::vector<s16> keys, counts, consts;

    Rig() {
        for (int i = 0; i < kJoints; i++) joints[i] = {list, static_cast<u8>(i + 1 < kJoints), 0, {0, 12, 0}};
        for (int i = 0; i < kJoints; i++) flags[i] = 0x02;
        flags[0] |= 0x38;
        auto add_channel = [&](s16 a, s16 b) {
            const s16 k[9] = {1, a, 0, 15, b, 30, 30, a, 0};
            keys.insert(keys.end(), k, k + 9);
            counts.push_back(3);
        };
        for (int c = 0; c < 3; c++) add_channel(0, 40);
        for (int j = 0; j < kJoints; j++) {
            consts.push_back(static_cast<s16>(j * 10));
            add_channel(-300, 300);
            consts.push_back(0);
        }
        cKF_bs_r_boy_1 = {kJoints, kJoints, joints};
        for (int n = 0; n < mPlayer_ANIME_NUM; n++) {
            *mPlib_anime_table[n] = {flags, keys.data(), counts.data(), consts.data(), -1, 30};
        }
    }
};

struct Scene {
    std::unique_ptr<Game_play> play = std::make_unique<Game_play>();
    std::vector<u8> arena = std::vector<u8>(8u << 20);
    std::vector<u8> state_arena = std::vector<u8>(64u << 10);
    std::vector<u8> banks = std::vector<u8>(4736);
    Private_info priv{};
    Player_actor* player = nullptr;

    Scene() {
        std::memset(play.get(), 0, sizeof(Game_play));
        brevik_InitArena(arena.data(), static_cast<u32>(arena.size()));
        THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        clip_clear();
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
        actor_dlftbls_init();
        player = reinterpret_cast<Player_actor*>(Actor_info_make_actor(
            &play->actor_info, play.get(), 0, 0.0f, 0.0f, 0.0f, 0, 0, 0, -1, -1, -1, 0, 0, -1, -1));
        for (int f = 0; f < 8; f++) Player_actor_move(player, play.get());  // to Wait
    }
    ~Scene() {
        Actor_info_dt(&play->actor_info, play.get());
        brevik_CleanupArena();
        common_data.now_private = nullptr;
        gamePT = nullptr;
    }
    void begin_frame() {
        graph_setup_double_buffer(&graph_class);
        MtxF_clear(get_Matrix_now());
        play->game.frame_counter++;
    }
};

void BM_PlayerMoveAndDraw(benchmark::State& state) {
    Rig rig;
    Scene scene;
    for (auto _ : state) {
        scene.begin_frame();
        Player_actor_move(scene.player, scene.play.get());
        Player_actor_draw(scene.player, scene.play.get());
    }
    state.SetLabel("one player frame");
}
BENCHMARK(BM_PlayerMoveAndDraw)->Unit(benchmark::kMicrosecond);

void BM_SkeletonCombineAndDrawAlone(benchmark::State& state) {
    Rig rig;
    Scene scene;
    Player_actor* p = scene.player;
    for (auto _ : state) {
        scene.begin_frame();
        cKF_SkeletonInfo_R_combine_play(&p->body_skeleton, &p->part_skeleton, p->part_table);
        cKF_Si3_draw_R_SV(&scene.play->game, &p->body_skeleton, p->body_mtx[scene.play->game.frame_counter & 1],
                          nullptr, nullptr, nullptr);
    }
    state.SetLabel("the same skeleton alone");
}
BENCHMARK(BM_SkeletonCombineAndDrawAlone)->Unit(benchmark::kMicrosecond);

// A block of hills and dips with trees, weeds and pitfalls about; the
// effect manager and the bg item answer without doing anything.
void no_effect(s32, xyz_t, s32, s16, Game*, u16, s16, s16) {}
s32 no_pit(u16, s32, s32, s16) { return 0; }
s32 no_display(xyz_t* out, xyz_t pos) {
    *out = pos;
    return 1;
}

struct BumpyTown {
    terrain_test::FieldBuilder field{1, 1};
    Effect_clip effects{};
    bIT_clip items{};
    BumpyTown() {
        for (s32 z = 0; z < 16; z++) {
            for (s32 x = 0; x < 16; x++) {
                const u32 h = static_cast<u32>((x * 7 + z * 3) % 5);
                field.set(x, z, terrain_test::unit(7, h, h, (h + 1) % 5, h, (h + 2) % 5));
                if ((x + z) % 5 == 0) field.item(x, z, 2052);       // a tree
                else if ((x * 3 + z) % 7 == 0) field.item(x, z, 9);  // a weed
                else if ((x + 2 * z) % 11 == 0) field.item(x, z, 42);  // a pitfall
            }
        }
        effects.effect_make_proc = no_effect;
        CLIP(CLIP_EFFECT) = &effects;
        items.pit_fall = no_pit;
        items.pit_fall_stop = no_pit;
        items.rand_pos_get = no_display;
        CLIP(CLIP_BG_ITEM) = &items;
    }
    ~BumpyTown() {
        CLIP(CLIP_EFFECT) = nullptr;
        CLIP(CLIP_BG_ITEM) = nullptr;
    }
};

// Full stick turning slowly, so the player runs in circles inside the block.
void BM_PlayerRunningWithFrameServices(benchmark::State& state) {
    Rig rig;
    BumpyTown town;
    Scene scene;
    scene.player->actor.world.position = {320.0f, 0.0f, 320.0f};
    mCon& pad = gamePT->mcon;
    s32 frames = 0;
    f64 travelled = 0.0;
    for (auto _ : state) {
        scene.begin_frame();
        const s16 angle = static_cast<s16>(frames++ * 400);
        pad.magnitude = 1.0f;
        pad.angle = angle;
        pad.x = cos_s(angle);
        pad.y = sin_s(angle);
        const xyz_t before = scene.player->actor.world.position;
        Player_actor_move(scene.player, scene.play.get());
        Player_actor_draw(scene.player, scene.play.get());
        xyz_t& p = scene.player->actor.world.position;
        const f32 dx = p.x - before.x, dz = p.z - before.z;
        travelled += std::sqrt(dx * dx + dz * dz);
        // Keep to the block's middle: a crossing would start a scroll demo.
        if (p.x < 120.0f || p.x > 520.0f || p.z < 120.0f || p.z > 520.0f) p = {320.0f, p.y, 320.0f};
    }
    pad = {};
    state.counters["units_per_frame"] = frames > 0 ? travelled / static_cast<f64>(frames) : 0.0;
    state.SetLabel("full stick in circles, all frame services");
}
BENCHMARK(BM_PlayerRunningWithFrameServices)->Unit(benchmark::kMicrosecond);

// A net swing in its catching frames with all 8 offers written and none
// within reach (so each frame tests them all), a tree ahead of the player.
void BM_PlayerSwingNetWithEightOffers(benchmark::State& state) {
    Rig rig;
    BumpyTown town;
    town.field.item(8, 9, 2052);
    Scene scene;
    Player_actor* p = scene.player;
    p->actor.world.position = {340.0f, 0.0f, 341.0f};
    Player_actor_Set_ItemNoSubmenu(0x2200);
    Actor creatures[mPlayer_NET_CATCH_MAX] = {};
    for (auto _ : state) {
        scene.begin_frame();
        if (p->main_index != mPlayer_INDEX_SWING_NET) {
            p->request_priority = 0;
            p->request_pending = 0;
            Player_actor_request_main_swing_net(scene.play.get(), 30);
        } else {
            p->body_skeleton.frame_ctrl.current = 7.0f;  // stay in the catching frames
        }
        for (s32 i = 0; i < mPlayer_NET_CATCH_MAX; i++) {
            const xyz_t at = {p->net_head_pos[0].x + 100.0f + i, p->net_head_pos[0].y, p->net_head_pos[0].z};
            Player_actor_Set_Item_net_catch_request_table(p, scene.play.get(), &creatures[i], 0, &at, 5.0f);
        }
        Player_actor_move(p, scene.play.get());
        Player_actor_draw(p, scene.play.get());
    }
    Player_actor_Set_ItemNoSubmenu(0);
    state.SetLabel("a net swing testing 8 offers, a tree ahead");
}
BENCHMARK(BM_PlayerSwingNetWithEightOffers)->Unit(benchmark::kMicrosecond);

}  // namespace

PI_BENCH_MAIN();
