// The NPC engine's frame: 16 shown villagers moved and drawn through the
// engine, beside one villager and the bare skeleton play and draw of the
// same 26-joint model; a town's frame of 16 villagers wandering by their
// own thinks while one special character talks; the placement manager's
// frame over a town of 15 villagers, 5 of them walkers, under seamless
// drawing; the new-year countdown's revellers with their hats and
// crackers beside 16 plain villagers; the sports fair's ball toss and tug
// of war with the chief watching beside 16 plain villagers; and the special characters' cast, each
// on its own file.
#include "actor/event_npcs/ac_countdown_npc.h"
#include "actor/event_npcs/ac_ev_soncho.h"
#include "actor/event_ctrl/ac_tunahiki_control.h"
#include "actor/event_npcs/ac_tamaire_npc.h"
#include "actor/event_npcs/ac_tunahiki_npc.h"
#include "field/m_field_info.h"
#include "actor/field_actors/ac_tools.h"
#include "actor/special_npcs/ac_mail_carrier.h"
#include "actor/special_npcs/ac_museum_curator.h"
#include "actor/special_npcs/ac_npc_guide.h"
#include "actor/villagers/ac_npc.h"
#include "actor/villagers/ac_set_npc_manager.h"
#include "actor/special_npcs/ac_shop_master.h"
#include "player/m_player.h"
#include "frame/m_common_data.h"
#include <cmath>
#include "field_builder.h"
#include "pc_settings.h"
#include "villagers/m_npc_house.h"
#include "villagers/m_npc_record.h"
#include "villagers/m_npc_walk.h"
#include "actors/m_clip.h"
#include "camera_events/m_demo.h"
#include "frame/brevik.h"
#include "frame/game.h"
#include "frame/graph.h"
#include "frame/m_play.h"
#include "graphics/sys_matrix.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

// The countdown's reveller kind.
extern Actor_profile actor_profile_145;
// The sports fair's kinds: the ball toss's referee and throwers, the tug of
// war's referee and pullers.
extern Actor_profile actor_profile_150;
extern Actor_profile actor_profile_151;
extern Actor_profile actor_profile_161;
extern Actor_profile actor_profile_162;

namespace {

constexpr int kJoints = 26;
constexpr u16 kSpecialId = 0xD0F0;
// The countdown's revellers: the four ids of its table, then four more
// (ids outside the table take index 0, as every event NPC's table does).
constexpr int kRevellers = 8;
constexpr u16 reveller_id(int i) { return i < 4 ? (u16)(aCD1_FIRST_ID + i) : (u16)(0xD0F1 + i - 4); }

// The special character of the talking scene: it runs the engine's frame
// and its talk never ends on its own.
void sp_move(Actor* a, Game_play* p) { aNPC_actor_move(a, p); }
s32 sp_talk_init(Actor*, Game_play*) { return 1; }
s32 sp_talk_end(Actor*, Game_play*) { return 0; }
const Npc_ct_data sp_ct_data = {sp_move, aNPC_actor_draw, 0, nullptr, sp_talk_init, sp_talk_end, 0};
void sp_ct(Actor* a, Game_play* p) { aNPC_actor_ct(a, p, &sp_ct_data); }
void sp_dt(Actor* a, Game_play* p) { aNPC_actor_dt(a, p); }
void sp_none(Actor*, Game_play*) {}
Actor_profile sp_profile = {0, ACTOR_PART_NPC, 0, 0, kSpecialId, 3, {}, sizeof(Npc_actor), sp_ct, sp_dt, sp_move,
                            aNPC_actor_draw, sp_none};

// A 26-joint model: a spine with every joint's y rotation keyed over 30 frames.
struct Model {
    Gfx list[1] = {{0xDF000000u, 0}};
    cKF_Joint_R joints[kJoints];
    cKF_Skeleton_R skeleton;
    u8 flags[kJoints];
    std::vector<s16> keys, counts, consts;
    cKF_Animation_R animation;
    aNPC_draw_row rows[43];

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
        for (int i = 0; i < 20; i++) {
            rows[i] = {};
            rows[i].npc_id = (u16)(0xE000 + i);
            rows[i].data.skeleton = &skeleton;
            rows[i].data.accessory_kind = 0xFFFF;
        }
        rows[20] = rows[0];
        rows[20].npc_id = kSpecialId;
        rows[21] = rows[0];
        rows[21].npc_id = aCR_NPC_ID;
        rows[22] = rows[0];
        rows[22].npc_id = aPMAN_NPC_ID;
        rows[23] = rows[0];
        rows[23].npc_id = aNGD_NPC_ID;
        for (int i = 0; i < kRevellers; i++) {
            rows[24 + i] = rows[0];
            rows[24 + i].npc_id = reveller_id(i);
        }
        const u16 fair[10] = {aTMN0_ID, 0xD054, 0xD055, 0xD056, 0xD057, aTNN0_ID, 0xD060, 0xD061, 0xD062, 0xD063};
        for (int i = 0; i < 10; i++) {
            rows[32 + i] = rows[0];
            rows[32 + i].npc_id = fair[i];
        }
        rows[42] = rows[0];
        rows[42].npc_id = aES2_ID;
        aNPC_draw_rows = rows;
        aNPC_draw_row_count = 43;
    }
};

struct Scene {
    std::unique_ptr<Game_play> play{new Game_play()};
    std::vector<u8> state_arena = std::vector<u8>(1 << 16);
    std::vector<u8> arena = std::vector<u8>(4 << 20);
    Model model;
    std::vector<Actor*> npcs;

    // control: the villager control actor's row (the field's or the house's).
    explicit Scene(int count, s16 control = aNPC_CTRL_PROFILE) {
        std::memset(play.get(), 0, sizeof(Game_play));
        brevik_InitArena(arena.data(), (u32)arena.size());
        THA_ct(&play->game.tha, state_arena.data(), state_arena.size());
        play->game.graph = &graph_class;
        graph_setup_double_buffer(&graph_class);
        new_Matrix(&play->game);
        gamePT = &play->game;
        clip_clear();
        actor_dlftbls_init();
        Actor_info_make_actor(&play->actor_info, play.get(), control, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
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

// 16 villagers wandering by their own thinks (half wander, half walk-wander)
// and one special character in a talk, in the scene's actor order.
void BM_NpcTown16Talk1(benchmark::State& state) {
    Scene scene(16);
    for (size_t i = 0; i < scene.npcs.size(); i++) {
        Npc_actor* npc = reinterpret_cast<Npc_actor*>(scene.npcs[i]);
        npc->range_kind = 3;
        npc->range_mode = 1;
        npc->range_centre_x = npc->range_centre_z = 0.0f;
        aNPC_chg_schedule(&npc->actor, scene.play.get(), i % 2 == 0 ? 4 : 5);  // thinks 1 and 2
    }
    // One free row of the actor table, kept for every run of this benchmark.
    static s16 row = [] {
        for (s32 i = 1; i < actor_dlftbls_num; i++) {
            if (actor_dlftbls[i].profile == nullptr) return (s16)i;
        }
        return (s16)-1;
    }();
    if (row < 0) {
        std::fprintf(stderr, "bench_npc: no free actor row for the talking character\n");
        std::exit(1);
    }
    sp_profile.id = row;
    actor_dlftbls[row].profile = &sp_profile;
    Actor* sp = Actor_info_make_actor(&scene.play->actor_info, scene.play.get(), row, 0, 0, 30, 0, 0, 0, -1, -1, -1,
                                      kSpecialId, 0, -1, -1);
    if (sp == nullptr) {
        std::fprintf(stderr, "bench_npc: the talking character was not made\n");
        std::exit(1);
    }
    Npc_actor* talker = reinterpret_cast<Npc_actor*>(sp);
    aNPC_actor_init(sp, scene.play.get());
    talker->hide_request = 0;
    talker->talk_state = 1;
    talker->talk_partner = scene.npcs[0];
    aNPC_set_request_act(talker, 4, talker->talk_act, 0, nullptr);
    mDemo_Set_SpeakerAble();
    std::vector<Actor*> all = scene.npcs;
    all.push_back(sp);
    for (auto _ : state) {
        scene.reset_buffers();
        for (Actor* a : all) {
            a->move(a, scene.play.get());
            MtxF_clear(get_Matrix_now());
            aNPC_actor_draw(a, scene.play.get());
        }
        benchmark::DoNotOptimize(scene.npcs[0]->world.position);
    }
    if (talker->talk_state != 2 || talker->action != talker->talk_act) {
        std::fprintf(stderr, "bench_npc: the character was not talking (state %d, action %d)\n",
                     (int)talker->talk_state, (int)talker->action);
        std::exit(1);
    }
    state.SetItemsProcessed(state.iterations() * (s64)all.size());
}
BENCHMARK(BM_NpcTown16Talk1)->Unit(benchmark::kMicrosecond);

// A whole play frame of the actors (the villagers, then the control actor
// and its placement manager) in a town of 15 villagers homed in the nine
// blocks seamless drawing shows around the player, 5 of them walkers whose
// goals lie among those blocks. The first frames make the villagers and
// walk the walkers to their goals; the measured frames are the steady town.
void bench_player_none(Actor*, Game_play*) {}
Actor_profile bench_player_profile = {0, ACTOR_PART_PLAYER, 0, 0, 0, 0, {}, sizeof(Actor), bench_player_none,
                                      bench_player_none, bench_player_none, nullptr, nullptr};

// The town's records the case below fills, put back after it: a later
// case's villager whose number is still on them is sent to its home block
// and leaves the scene.
struct KeptTown {
    Animal_info animals[ANIMAL_NUM_MAX];
    Npc_list npc_list[mNpc_NPC_LIST_NUM];
    Npc_schedule npc_schedule[mNPS_RECORD_NUM];
    Npc_walk_info npc_walk[mNpcW_WALK_NUM];

    KeptTown() {
        std::memcpy(animals, Save_Get(animals), sizeof animals);
        std::memcpy(npc_list, common_data.npc_list, sizeof npc_list);
        std::memcpy(npc_schedule, common_data.npc_schedule, sizeof npc_schedule);
        std::memcpy(npc_walk, common_data.npc_walk, sizeof npc_walk);
    }
    ~KeptTown() {
        std::memcpy(Save_Get(animals), animals, sizeof animals);
        std::memcpy(common_data.npc_list, npc_list, sizeof npc_list);
        std::memcpy(common_data.npc_schedule, npc_schedule, sizeof npc_schedule);
        std::memcpy(common_data.npc_walk, npc_walk, sizeof npc_walk);
    }
};

void BM_NpcManagerFrame15Walk5(benchmark::State& state) {
    const KeptTown kept;  // first made, so last put back: after the scene's villagers are gone
    terrain_test::FieldBuilder town(7, 8);
    const s32 seamless = g_pc_settings.seamless_blocks;
    g_pc_settings.seamless_blocks = 1;
    Scene scene(0);
    static s16 row = [] {
        for (s32 i = 1; i < actor_dlftbls_num; i++) {
            if (actor_dlftbls[i].profile == nullptr) return (s16)i;
        }
        return (s16)-1;
    }();
    if (row < 0) {
        std::fprintf(stderr, "bench_npc: no free actor row for the player\n");
        std::exit(1);
    }
    bench_player_profile.id = row;
    actor_dlftbls[row].profile = &bench_player_profile;
    Game_play* play = scene.play.get();
    Actor_info_make_actor(&play->actor_info, play, row, 640.0f * 2 + 320.0f, 0, 640.0f * 2 + 320.0f, 0, 0, 0, -1, -1,
                          -1, 0, 0, -1, -1);
    play->block_table.block_x = 2;
    play->block_table.block_z = 2;
    mNpc_ClearAnyAnimalInfo(Save_Get(animals), ANIMAL_NUM_MAX);
    for (s32 i = 0; i < ANIMAL_NUM_MAX; i++) {
        Animal_info& a = Save_Get(animals)[i];
        a.id.npc_id = (u16)(0xE000 + i);
        a.id.looks = (u8)(i % 6);
        a.home_block_x = (u8)(1 + i % 3);
        a.home_block_z = (u8)(1 + (i / 3) % 3);
        a.home_ut_x = (u8)(3 + 2 * (i / 9));
        a.home_ut_z = 8;
        a.in_house = 0;
    }
    mNpc_InitNpcList(common_data.npc_list, mNpc_NPC_LIST_NUM);
    mNpc_SetNpcList(common_data.npc_list, Save_Get(animals), ANIMAL_NUM_MAX, 0);
    for (Npc_schedule& r : common_data.npc_schedule) r = Npc_schedule{};  // no schedules: all out
    mNpcW_ClearNpcWalk(common_data.npc_walk);
    // The manager's first frame would draw goals of its own for walkers it
    // finds; these are set after it.
    Actor_info_call_actor(play, &play->actor_info);
    for (s32 k = 0; k < mNpcW_WALK_NUM; k++) {
        Npc_walk_info& w = common_data.npc_walk[k];
        mNpcW_SetNpcWalkInfo(&w, &Save_Get(animals)[k], k);
        w.goal_kind = mNpcW_GOAL_ALONE;
        w.goal_block_x = (u8)(1 + (k + 1) % 3);
        w.goal_block_z = (u8)(1 + k % 3);
    }
    for (s32 f = 0; f < 3000; f++) Actor_info_call_actor(play, &play->actor_info);
    s32 npcs = 0, staying = 0;
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) npcs += a->move != nullptr;
    for (const Npc_walk_info& w : common_data.npc_walk) staying += w.status == aSNMgr_WALK_STAY;
    if (npcs != ANIMAL_NUM_MAX || staying != mNpcW_WALK_NUM) {
        std::fprintf(stderr, "bench_npc: the town is not steady (%d villagers, %d walkers at their goals)\n", npcs,
                     staying);
        std::exit(1);
    }
    for (auto _ : state) {
        Actor_info_call_actor(play, &play->actor_info);
        benchmark::DoNotOptimize(common_data.npc_list[0].pos[0]);
    }
    state.SetItemsProcessed(state.iterations() * ANIMAL_NUM_MAX);
    g_pc_settings.seamless_blocks = seamless;
    actor_dlftbls[row].profile = nullptr;
}
BENCHMARK(BM_NpcManagerFrame15Walk5)->Unit(benchmark::kMicrosecond);

// The new-year countdown at 23:59:00 on 31 December: 16 plain villagers
// alone (0), or beside the gathering of eight revellers (1), the real
// countdown kind on the real engine, each with its party hat and its
// cracker from the real tools manager. One frame is the actor list's move,
// then every actor's draw (the props after their holders' matrices).
void gathering_frame(Game_play* play) {
    Actor_info_call_actor(play, &play->actor_info);
    for (Actor_list& list : play->actor_info.list) {
        for (Actor* a = list.head; a != nullptr; a = a->next) {
            if (a->ct != nullptr || a->draw == nullptr) continue;
            MtxF_clear(get_Matrix_now());
            a->draw(a, play);
            a->drawn = 1;
        }
    }
}

void BM_NpcCountdownGathering(benchmark::State& state) {
    const bool gathering = state.range(0) == 1;
    Scene scene(16);
    Game_play* play = scene.play.get();
    const lbRTC_time kept_time = common_data.time.now_time;
    const s32 kept_sec = common_data.time.now_sec;
    common_data.time.now_time.year = 2026;
    common_data.time.now_time.month = 12;
    common_data.time.now_time.day = 31;
    common_data.time.now_time.hour = 23;
    common_data.time.now_time.min = 59;
    common_data.time.now_time.sec = 0;
    common_data.time.now_sec = 23 * 3600 + 59 * 60;
    std::vector<u8> exchange(256 << 10);
    play->object_exchange.next_free = exchange.data();
    play->object_exchange.end = exchange.data() + exchange.size();
    Actor_info_make_actor(&play->actor_info, play, TOOLS_PROFILE, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
    if (CLIP(CLIP_TOOLS) == nullptr) {
        std::fprintf(stderr, "bench_npc: the tools manager did not publish its clip\n");
        std::exit(1);
    }
    std::vector<Npc_actor*> revellers;
    if (gathering) {
        for (int i = 0; i < kRevellers; i++) {
            const f32 angle = 0.785f * (f32)i;
            Actor* a = Actor_info_make_actor(&play->actor_info, play, actor_profile_145.id, 60.0f * std::cos(angle),
                                             0, 60.0f * std::sin(angle), 0, 0, 0, -1, -1, -1, reveller_id(i), 0, -1,
                                             -1);
            if (a == nullptr || a->ct != nullptr) {
                std::fprintf(stderr, "bench_npc: reveller %d was not made\n", i);
                std::exit(1);
            }
            revellers.push_back(reinterpret_cast<Npc_actor*>(a));
        }
    }
    // The first frames: the engine's init, the crackers asked for and grown.
    for (int f = 0; f < 60; f++) {
        scene.reset_buffers();
        gathering_frame(play);
    }
    for (Npc_actor* r : revellers) {
        if (r->action != aEVN_ACTION_SPECIAL) {
            std::fprintf(stderr, "bench_npc: a reveller is not in its own action (%d)\n", (int)r->action);
            std::exit(1);
        }
        if (r->accessory == nullptr || r->right_hand_item == nullptr) {
            std::fprintf(stderr, "bench_npc: a reveller has no %s\n", r->accessory == nullptr ? "hat" : "cracker");
            std::exit(1);
        }
    }
    s64 npcs = 0;
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) npcs++;
    if (npcs != 16 + (s64)revellers.size()) {
        std::fprintf(stderr, "bench_npc: %d NPCs in the scene\n", (int)npcs);
        std::exit(1);
    }
    for (auto _ : state) {
        scene.reset_buffers();
        gathering_frame(play);
        benchmark::DoNotOptimize(scene.npcs[0]->world.position);
    }
    state.SetItemsProcessed(state.iterations() * npcs);
    common_data.time.now_time = kept_time;
    common_data.time.now_sec = kept_sec;
}
BENCHMARK(BM_NpcCountdownGathering)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The sports fair: 16 plain villagers alone (0), or beside the ball toss
// (a referee and four throwers with their balls) and the tug of war (its
// control, a referee with the flag, the rope and four pullers), ten NPCs in
// their rows and the chief cheering the pull on the real engine with their hats and props from the real
// tools manager. One frame as the countdown's.
void BM_NpcSportsFair(benchmark::State& state) {
    const bool fair = state.range(0) == 1;
    Scene scene(16);
    Game_play* play = scene.play.get();
    terrain_test::FieldBuilder field(3, 3);
    mFI_town_block_kind[1 + 1 * mFI_TOWN_BLOCKS_X] = 0x4;
    field.item(16 + 4, 16 + 4, 0x5825);
    std::vector<u8> exchange(256 << 10);
    play->object_exchange.next_free = exchange.data();
    play->object_exchange.end = exchange.data() + exchange.size();
    Actor_info_make_actor(&play->actor_info, play, TOOLS_PROFILE, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
    if (CLIP(CLIP_TOOLS) == nullptr) {
        std::fprintf(stderr, "bench_npc: the tools manager did not publish its clip\n");
        std::exit(1);
    }
    std::vector<Npc_actor*> cast;
    if (fair) {
        // The sports fair and its tug of war run: the chief cheers the pull.
        common_data.event.today[0] = {11, 16, 0xFFFFFFu, -1};
        common_data.event.today[1] = {14, 16, 0xFFFFFFu, -1};
        common_data.event.today_count = 2;
        Actor_info_make_actor(&play->actor_info, play, aTNC_PROFILE_ID, 0, 0, 0, 0, 0, 0, -1, -1, -1, 0, -1, -1, -1);
        struct Who {
            s16 profile;
            u16 id;
            f32 x, z;
        } const who[11] = {{150, aTMN0_ID, 800, 900},  {151, 0xD054, 700, 820}, {151, 0xD055, 720, 860},
                           {151, 0xD056, 1000, 820}, {151, 0xD057, 1020, 860}, {161, aTNN0_ID, 400, 400},
                           {162, 0xD060, 380, 450},  {162, 0xD061, 360, 450},  {162, 0xD062, 420, 450},
                           {162, 0xD063, 440, 450},  {204, aES2_ID, 500, 520}};
        for (const Who& w : who) {
            Actor* a = Actor_info_make_actor(&play->actor_info, play, w.profile, w.x, 0, w.z, 0, 0, 0, -1, -1, -1,
                                             w.id, 0, -1, -1);
            if (a == nullptr) {
                std::fprintf(stderr, "bench_npc: fair NPC %04X was not made\n", (unsigned)w.id);
                std::exit(1);
            }
            cast.push_back(reinterpret_cast<Npc_actor*>(a));
        }
    }
    for (int f = 0; f < 120; f++) {
        scene.reset_buffers();
        gathering_frame(play);
    }
    if (fair) {
        const aTNC_rope* rope = aTNC_get_rope();
        const auto* referee = reinterpret_cast<const TunahikiNpc0_actor*>(cast[5]);
        if (rope == nullptr || rope->state != aTNC_CONTEST_RUNNING || referee->rope == nullptr) {
            std::fprintf(stderr, "bench_npc: the tug of war has not begun\n");
            std::exit(1);
        }
        if (reinterpret_cast<const TamaireNpc1_actor*>(cast[1])->row == 0) {
            std::fprintf(stderr, "bench_npc: the ball toss has not begun\n");
            std::exit(1);
        }
        if (reinterpret_cast<const EvSoncho2_actor*>(cast[10])->row != aES2_ROW_TUG) {
            std::fprintf(stderr, "bench_npc: the chief does not watch the tug of war\n");
            std::exit(1);
        }
    }
    s64 npcs = 0;
    for (Actor* a = play->actor_info.list[ACTOR_PART_NPC].head; a != nullptr; a = a->next) npcs++;
    if (npcs != 16 + (s64)cast.size()) {
        std::fprintf(stderr, "bench_npc: %d NPCs in the scene\n", (int)npcs);
        std::exit(1);
    }
    for (auto _ : state) {
        scene.reset_buffers();
        gathering_frame(play);
        benchmark::DoNotOptimize(scene.npcs[0]->world.position);
    }
    state.SetItemsProcessed(state.iterations() * npcs);
    mFI_town_block_kind[1 + 1 * mFI_TOWN_BLOCKS_X] = 0;
    common_data.event.today_count = 0;
}
BENCHMARK(BM_NpcSportsFair)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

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

// ---- the special characters' cast ------------------------------------------------

// Makes one special character of a profile row by its id, shown and past
// its first frame; exits when it is not made.
Actor* make_special(Scene& scene, s16 row, u16 npc_id, f32 x, f32 z) {
    Actor* a = Actor_info_make_actor(&scene.play->actor_info, scene.play.get(), row, x, 0, z, 0, 0, 0, -1, -1, -1,
                                     npc_id, 0, -1, -1);
    if (a == nullptr || a->move == nullptr) {
        std::fprintf(stderr, "bench_npc: special character %04X was not made\n", (unsigned)npc_id);
        std::exit(1);
    }
    a->move(a, scene.play.get());  // the first frame: the engine's init
    return a;
}

// One frame of the cast: moved and drawn, each through its own file.
void run_cast(benchmark::State& state, Scene& scene, const std::vector<Actor*>& cast) {
    for (auto _ : state) {
        scene.reset_buffers();
        for (Actor* a : cast) {
            a->move(a, scene.play.get());
            MtxF_clear(get_Matrix_now());
            if (a->draw != nullptr) a->draw(a, scene.play.get());
        }
        benchmark::DoNotOptimize(cast[0]->world.position);
    }
    state.SetItemsProcessed(state.iterations() * (s64)cast.size());
}

// The museum curator in his entrance room (indoor engine) by day: dozing,
// then asleep.
void BM_NpcCurator(benchmark::State& state) {
    Scene scene(0, aNPC_CTRL_HOUSE_ROW);
    common_data.time.now_sec = 12 * 3600;
    Actor* curator = make_special(scene, aCR_PROFILE_ID, aCR_NPC_ID, 0.0f, 30.0f);
    aCR_setupAction(curator, scene.play.get(), aCR_IDLE_DOZING);
    run_cast(state, scene, {curator});
    const Npc_Curator* c = reinterpret_cast<const Npc_Curator*>(curator);
    if (c->npc.action != aNPC_HACT_SPECIAL) {
        std::fprintf(stderr, "bench_npc: the curator left his own action (%d)\n", (int)c->npc.action);
        std::exit(1);
    }
    common_data.time.now_sec = 0;
}
BENCHMARK(BM_NpcCurator)->Unit(benchmark::kMicrosecond);

// 20 villagers walking around a point, with (1) or without (0) the mail
// carrier hovering above it: his wing wind reaches every one of them.
void BM_NpcMoving20Carrier(benchmark::State& state) {
    Scene scene(20);
    Actor* carrier = nullptr;
    if (state.range(0) == 1) {
        carrier = make_special(scene, aPMAN_PROFILE_ID, aPMAN_NPC_ID, 0.0f, 0.0f);
        aPMAN_setupAction(carrier, scene.play.get(), aPMAN_HOVER);
    }
    const Npc_Post_Man* c = reinterpret_cast<const Npc_Post_Man*>(carrier);
    for (auto _ : state) {
        scene.reset_buffers();
        for (size_t i = 0; i < scene.npcs.size(); i++) {
            // Kept on a ring within the wind's reach.
            const f32 a = 0.314f * (f32)i;
            scene.npcs[i]->world.position = {40.0f * std::cos(a), 0.0f, 40.0f * std::sin(a)};
            aNPC_actor_move(scene.npcs[i], scene.play.get());
            MtxF_clear(get_Matrix_now());
            aNPC_actor_draw(scene.npcs[i], scene.play.get());
        }
        if (carrier != nullptr) {
            if (c->action_no != aPMAN_HOVER) aPMAN_setupAction(carrier, scene.play.get(), aPMAN_HOVER);
            carrier->world.position.y = 80.0f;
            carrier->move(carrier, scene.play.get());
        }
        benchmark::DoNotOptimize(scene.npcs[0]->velocity);
    }
    if (carrier != nullptr && scene.play->kankyo.nature_proc != aPMAN_eff_wings) {
        std::fprintf(stderr, "bench_npc: the carrier's wind was not blowing\n");
        std::exit(1);
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_NpcMoving20Carrier)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

// The supermarket's clerk following a player who walks a circle over the
// floor: one frame of the actor list (the villager control actor, the
// player and the clerk) per iteration.
void clerk_player_none(Actor*, Game_play*) {}
Actor_profile clerk_player_profile = {0, ACTOR_PART_PLAYER, 0, 0, 0, 0, {}, sizeof(Player_actor), clerk_player_none,
                                      clerk_player_none, clerk_player_none, clerk_player_none, clerk_player_none};

void BM_ShopClerkChase(benchmark::State& state) {
    Scene scene(0);
    static s16 row = [] {
        for (s32 i = 1; i < actor_dlftbls_num; i++) {
            if (actor_dlftbls[i].profile == nullptr) return (s16)i;
        }
        return (s16)-1;
    }();
    if (row < 0 || actor_dlftbls[66].profile == nullptr) {
        std::fprintf(stderr, "bench_npc: no row for the player or no supermarket clerk\n");
        std::exit(1);
    }
    clerk_player_profile.id = row;
    actor_dlftbls[row].profile = &clerk_player_profile;
    Actor* player = Actor_info_make_actor(&scene.play->actor_info, scene.play.get(), row, 260, 0, 320, 0, 0, 0, -1,
                                          -1, -1, 0, 0, -1, -1);
    common_data.door_data.door_actor = 0xFFFF;  // no greeting: straight onto the floor
    Actor* clerk = Actor_info_make_actor(&scene.play->actor_info, scene.play.get(), 66, 100, 0, 100, 0, 0, 0, -1, -1,
                                         -1, aNSC_ID_SUPER, 0, -1, -1);
    if (player == nullptr || clerk == nullptr) {
        std::fprintf(stderr, "bench_npc: the player or the clerk was not made\n");
        std::exit(1);
    }
    s32 frame = 0;
    for (auto _ : state) {
        scene.reset_buffers();
        const f32 a = 0.02f * (f32)frame++;
        player->world.position.x = 260.0f + 150.0f * std::cos(a);
        player->world.position.z = 280.0f + 130.0f * std::sin(a);
        Actor_info_call_actor(scene.play.get(), &scene.play->actor_info);
        benchmark::DoNotOptimize(clerk->world.position);
    }
    common_data.door_data.door_actor = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ShopClerkChase)->Unit(benchmark::kMicrosecond);

// The train guide's construction frame: the engine's part, the search of
// both card folders for the earlier edition's save, the door and the first
// action; and destruction. Beside it, a plain read of the files in those
// folders.
void BM_GuideConstruct(benchmark::State& state) {
    Scene scene(0);
    for (auto _ : state) {
        Actor* a = Actor_info_make_actor(&scene.play->actor_info, scene.play.get(), aNGD_PROFILE_ID, 100, 0, 0, 0,
                                         0, 0, -1, -1, -1, aNGD_NPC_ID, 0, -1, -1);
        if (a == nullptr) {
            state.SkipWithError("the guide was not made");
            break;
        }
        benchmark::DoNotOptimize(reinterpret_cast<Npc_Guide*>(a)->old_data_on);
        Actor_info_delete(&scene.play->actor_info, a, scene.play.get());
        Actor_info_call_actor(scene.play.get(), &scene.play->actor_info);
    }
}
BENCHMARK(BM_GuideConstruct)->Unit(benchmark::kMicrosecond);

void BM_GuideCardFoldersPlainRead(benchmark::State& state) {
    std::vector<char> buf(1 << 16);
    for (auto _ : state) {
        size_t total = 0;
        for (const char* dir : {"save/card_a", "save/card_b"}) {
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(dir, ec)) {
                std::FILE* f = std::fopen(e.path().c_str(), "rb");
                if (f == nullptr) continue;
                size_t n;
                while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0) total += n;
                std::fclose(f);
            }
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_GuideCardFoldersPlainRead)->Unit(benchmark::kMicrosecond);

// One frame of the ride: the guide walking down the carriage through the
// engine, the carriage camera and its sway; beside BM_NpcFrame1.
void BM_GuideRideFrame(benchmark::State& state) {
    Scene scene(0);
    Actor* guide = make_special(scene, aNGD_PROFILE_ID, aNGD_NPC_ID, 100.0f, 0.0f);
    aNGD_setupAction(guide, scene.play.get(), aNGD_ACT_APPROACH);
    for (auto _ : state) {
        scene.reset_buffers();
        guide->world.position.z = 130.0f;  // the approach never ends
        guide->move(guide, scene.play.get());
        MtxF_clear(get_Matrix_now());
        if (guide->draw != nullptr) guide->draw(guide, scene.play.get());
        benchmark::DoNotOptimize(guide->world.position);
    }
    if (reinterpret_cast<Npc_Guide*>(guide)->action_no != aNGD_ACT_APPROACH) {
        std::fprintf(stderr, "bench_npc: the guide left the approach\n");
        std::exit(1);
    }
}
BENCHMARK(BM_GuideRideFrame)->Unit(benchmark::kMicrosecond);

PI_BENCH_MAIN();
