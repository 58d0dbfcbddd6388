// The multiplayer's cost: one session tick of a host with seven guests in its
// room (their state, pings and acknowledgements flowing) beside the tick of a
// session alone, the game's whole multiplayer frame (the session's tick, its
// events and the visit steps) of a hosting game with seven guests beside that
// of a game in no room, the shared item layer's host step on a frame when its
// block comparison is due (seven guests to send to, units changed in a few
// blocks) beside one when nothing changed, and a whole town (466,944 bytes)
// moved over a network that
// loses one datagram in ten beside one that loses none; and the bytes a
// second each peer costs in a minute of steady play beside what the player
// state alone costs. The network is the process's own (the socket layer's
// hooks), so the figures are the session's work, not the system's.
#include "pc_mp.h"
#include "pc_mp_game.h"
#include "pc_mp_internal.h"
#include "pc_mp_items.h"
#include "pc_mp_world_hooks.h"
#include "pc_multiplayer.h"
#include "pc_settings.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <random>
#include <vector>

namespace {

struct Packet {
    u16 to;
    PcNetAddr from;
    std::vector<u8> bytes;
};

std::deque<Packet> g_net;
// Bytes put on the wire (datagram payloads), by sending port and by
// receiving port, while g_count is set.
bool g_count = false;
std::map<u16, u64> g_sent_by, g_sent_to;
u32 g_now = 100000;
double g_loss = 0;
std::mt19937 g_rng(1);

bool net_send(PcNet* net, PcNetAddr to, const void* data, size_t len) {
    if (g_loss > 0 && std::uniform_real_distribution<double>(0, 1)(g_rng) < g_loss) return true;
    const u8* p = static_cast<const u8*>(data);
    if (g_count) {
        g_sent_by[net->port] += len;
        g_sent_to[to.port] += len;
    }
    g_net.push_back(Packet{to.port, PcNetAddr{0x7F000001u, net->port}, std::vector<u8>(p, p + len)});
    return true;
}

s32 net_recv(PcNet* net, PcNetAddr* from, void* buf, size_t size) {
    for (auto it = g_net.begin(); it != g_net.end(); ++it) {
        if (it->to != net->port) continue;
        const size_t n = std::min(size, it->bytes.size());
        if (n > 0) memcpy(buf, it->bytes.data(), n);
        *from = it->from;
        g_net.erase(it);
        return static_cast<s32>(n);
    }
    return PC_NET_NONE;
}

u32 net_ms() { return g_now; }
s32 no_broadcast(u32*, s32) { return 0; }

void install() { g_pc_net_hooks = PcNetHooks{net_send, net_recv, net_ms, no_broadcast}; }

PcMp* host() {
    PcMp* h = pc_mp_new(0);
    PcMpHostParams p{};
    p.max_players = 8;
    p.listed = 1;
    pc_mp_host(h, &p);
    return h;
}

void tick_all(std::vector<PcMp*>& all, u32 ms) {
    g_now += ms;
    for (PcMp* mp : all) pc_mp_tick(mp);
}

void dispose(std::vector<PcMp*>& all) {
    for (PcMp* mp : all) {
        pc_mp_leave(mp);
        free(mp->town);
        pc_net_close(mp->net);
        free(mp->game);
        free(mp);
    }
    all.clear();
    g_net.clear();
}

void BM_HostTickSevenGuests(benchmark::State& state) {
    install();
    std::vector<PcMp*> all{host()};
    for (int i = 0; i < 7; i++) {
        PcMp* g = pc_mp_new(0);
        pc_mp_join(g, PcNetAddr{0x7F000001u, pc_mp_port(all[0])}, 0, "");
        all.push_back(g);
    }
    for (int i = 0; i < 60; i++) tick_all(all, 16);
    PcMpState s{};
    for (auto _ : state) {
        state.PauseTiming();
        s.pos[0] += 1;
        for (size_t i = 1; i < all.size(); i++) {
            pc_mp_set_state(all[i], &s);
            pc_mp_tick(all[i]);
        }
        g_now += 16;
        state.ResumeTiming();
        pc_mp_tick(all[0]);
    }
    dispose(all);
}
BENCHMARK(BM_HostTickSevenGuests);

void BM_IdleTick(benchmark::State& state) {
    install();
    std::vector<PcMp*> all{pc_mp_new(0)};
    for (auto _ : state) {
        g_now += 16;
        pc_mp_tick(all[0]);
    }
    dispose(all);
}
BENCHMARK(BM_IdleTick);

// A game of its own for the frame driver: a player outdoors in a town.
namespace world {
void* play(void* game) { return game; }
bool yes() { return true; }
bool no() { return false; }
void player_name(u8 out[6]) { memcpy(out, "Hana  ", 6); }
bool town(u8 name[6], u16* land) {
    memcpy(name, "Ivra  ", 6);
    *land = 0x3001;
    return true;
}
s32 scene() { return 7; }
u32 land_file(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN_FILE";
    if (size) *size = 466944;
    if (main_ofs) *main_ofs = 0x1000;
    if (backup_ofs) *backup_ofs = 0x2F000;
    return 0x2E000;
}
void snapshot(u8* image) { memset(image, 0, 0x2E000); }
bool image_ok(const u8*) { return true; }
s32 slot() { return 0; }
void install() {
    g_pc_mp_world = PcMpWorld{play, yes, player_name, town, scene, yes, no, no, no, land_file, snapshot, image_ok, slot,
                              [](void*) { return false; }};
    g_pc_settings.mp_port = 0;
}
}  // namespace world

void BM_GameFrameHostSevenGuests(benchmark::State& state) {
    install();
    world::install();
    PCMpHostOptions o{};
    snprintf(o.room_name, sizeof o.room_name, "Ivra");
    o.max_players = 8;
    o.is_public = 1;
    if (pc_mp_game_host(&o) != 1) {
        state.SkipWithError("the game could not host");
        return;
    }
    std::vector<PcMp*> guests;
    for (int i = 0; i < 7; i++) {
        PcMp* g = pc_mp_new(0);
        pc_mp_join(g, PcNetAddr{0x7F000001u, pc_mp_port(pc_mp_game_mp())}, 0, "");
        guests.push_back(g);
    }
    int game = 0;
    for (int i = 0; i < 60; i++) {
        tick_all(guests, 16);
        pc_mp_game_frame(&game);
    }
    PcMpState s{};
    for (auto _ : state) {
        state.PauseTiming();
        s.pos[0] += 1;
        for (PcMp* g : guests) {
            pc_mp_set_state(g, &s);
            pc_mp_tick(g);
        }
        g_now += 16;
        state.ResumeTiming();
        pc_mp_game_frame(&game);
    }
    PcMpPlayer players[8];
    state.counters["players"] = pc_mp_players(pc_mp_game_mp(), players, 8);
    pc_mp_game_leave();
    pc_mp_game_reset_for_test();
    dispose(guests);
}
BENCHMARK(BM_GameFrameHostSevenGuests);

void BM_GameFrameNoRoom(benchmark::State& state) {
    install();
    world::install();
    pc_mp_game_open();
    int game = 0;
    for (auto _ : state) {
        g_now += 16;
        pc_mp_game_frame(&game);
    }
    pc_mp_game_reset_for_test();
    g_net.clear();
}
BENCHMARK(BM_GameFrameNoRoom);

// The item layer's host step on its 30th frame: `changed` blocks differ from
// the shadow (a unit each), so those go out to the seven guests as whole
// blocks; with none changed the step only compares 30 x 272 values.
namespace items {
std::vector<u8> image(PC_MP_TOWN_IMAGE);
u64 bytes = 0;
void install() {
    PcMpItemsWorld w{};
    w.image = [] { return image.data(); };
    w.outside = [] { return true; };
    w.redraw = [] {};
    w.replaying = [] { return false; };
    w.autosave = [](u16, u16) {};
    w.actors = [](PcMpRealName* out, s32 cap) {
        // A town's buildings standing on their units.
        s32 n = 0;
        for (u8 b = 1; b <= 5 && n < cap; b++) out[n++] = PcMpRealName{b, 2, 7, 7, static_cast<u16>(0x5800 + b)};
        return n;
    };
    w.pockets = []() -> u16* { return nullptr; };
    w.role = [] { return 1; };
    w.shared = [] { return true; };
    w.town = [] { return 0x12343001u; };
    w.now = [] { return g_now; };
    w.verbose = [] { return false; };
    // Every guest gets its copy.
    w.send = [](s32, bool, const u8*, s32 len) { bytes += 7u * static_cast<u64>(len); };
    g_pc_mp_items_world = w;
    for (u8 b = 1; b <= 5; b++) {
        const u32 o = PC_MP_FG_GRIDS + 512u * (5u + b - 1u) + 2u * (16u * 7u + 7u);
        mp_put16(image.data() + o, 0xF000 + b);
    }
}
}  // namespace items

void BM_ItemsHostFrame(benchmark::State& state) {
    items::install();
    pc_mp_items_reset_for_test();
    pc_mp_items_host_frame(1);
    const s32 changed = static_cast<s32>(state.range(0));
    u32 frame = 30;
    u16 v = 0;
    for (auto _ : state) {
        state.PauseTiming();
        v = static_cast<u16>(v == 0x0051 ? 0x0052 : 0x0051);
        for (s32 b = 0; b < changed; b++) mp_put16(items::image.data() + PC_MP_FG_GRIDS + 512u * (7u * b % 30u), v);
        state.ResumeTiming();
        pc_mp_items_host_frame(frame);
        frame += 30;
    }
    state.counters["bytes_per_frame"] =
        benchmark::Counter(static_cast<double>(items::bytes), benchmark::Counter::kAvgIterations);
    items::bytes = 0;
    pc_mp_items_reset_for_test();
    pc_mp_items_world_install();
}
BENCHMARK(BM_ItemsHostFrame)->Arg(0)->Arg(3);

// Each iteration loses the same datagrams: the loss generator starts again
// with its seed, so the frames counted do not depend on how many iterations
// the run makes.
void BM_TownTransfer(benchmark::State& state) {
    install();
    std::vector<u8> town(466944, 0x5A);
    double frames_all = 0;
    for (auto _ : state) {
        g_loss = 0;
        g_rng.seed(1);
        std::vector<PcMp*> all{host(), pc_mp_new(0)};
        pc_mp_join(all[1], PcNetAddr{0x7F000001u, pc_mp_port(all[0])}, 0, "");
        for (int i = 0; i < 10; i++) tick_all(all, 16);
        g_loss = state.range(0) / 100.0;
        pc_mp_request_town(all[1]);
        int frames = 0;
        while (pc_mp_town_progress(all[1]) < 1000 && frames < 100000) {
            tick_all(all, 16);
            PcMpEvent e;
            while (pc_mp_poll_event(all[0], &e))
                if (e.kind == PC_MP_EV_TOWN_ASKED) pc_mp_set_town_blob(all[0], town.data(), town.size());
            frames++;
        }
        frames_all += frames;
        dispose(all);
    }
    state.counters["frames"] = benchmark::Counter(frames_all, benchmark::Counter::kAvgIterations);
    g_loss = 0;
}
BENCHMARK(BM_TownTransfer)->Arg(0)->Arg(10)->Unit(benchmark::kMillisecond);

// What one peer costs on the wire in steady play: a host and seven guests
// all walking (each state changes every frame), chatting now and then, the
// host's item layer changing in a block every two seconds (someone picks
// something up or puts it down) and its block comparison every 30 frames, a
// minute at 60 frames a second. The counters are bytes a second (datagram
// payloads, headers included) the host sends to each guest and each guest to
// the host, beside what the player state alone costs when it changes every
// frame: one 16-byte header and 65-byte state about every 66 ms.
namespace steady {
PcMp* g_host = nullptr;
void install() {
    items::install();
    g_pc_mp_items_world.send = [](s32 to, bool reliable, const u8* msg, s32 len) {
        pc_mp_send_game(g_host, to, reliable, msg, len);
    };
}
}  // namespace steady

void BM_SteadyPlayBytesPerPeer(benchmark::State& state) {
    install();
    constexpr int kGuests = 7, kFrames = 3600;
    for (auto _ : state) {
        std::vector<PcMp*> all{host()};
        steady::g_host = all[0];
        steady::install();
        pc_mp_items_reset_for_test();
        for (int i = 0; i < kGuests; i++) {
            PcMp* g = pc_mp_new(0);
            pc_mp_join(g, PcNetAddr{0x7F000001u, pc_mp_port(all[0])}, 0, "");
            all.push_back(g);
        }
        for (int i = 0; i < 120; i++) tick_all(all, 16);
        pc_mp_items_host_frame(0);
        g_sent_by.clear();
        g_sent_to.clear();
        g_count = true;
        const u32 start = g_now;
        std::vector<PcMpState> walk(all.size());
        for (int f = 1; f <= kFrames; f++) {
            for (size_t i = 0; i < all.size(); i++) {
                walk[i].town = 0x12343001u;
                walk[i].scene = 7;
                walk[i].outside = 1;
                walk[i].move = 1;
                walk[i].pos[0] = 1000.0f + static_cast<f32>(i) * 40.0f + 0.8f * static_cast<f32>(f % 400);
                walk[i].pos[2] = 1200.0f;
                walk[i].anim = 8;
                walk[i].anim_frame = static_cast<f32>(f % 32);
                pc_mp_set_state(all[i], &walk[i]);
            }
            if (f % 600 == 0) pc_mp_chat(all[1 + (f / 600) % kGuests], "over here, the apples are ripe");
            if (f % 120 == 0) {
                const u32 o = PC_MP_FG_GRIDS + 512u * static_cast<u32>((f / 120) % 30) + 2u * 100u;
                const u16 old = mp_get16(items::image.data() + o), now = old == 0 ? 0x2100 : 0;
                mp_put16(items::image.data() + o, now);
                pc_mp_fg_written(1 + (f / 120) % 30 % 5, 1 + (f / 120) % 30 / 5, 4, 6, old, now);
            }
            pc_mp_items_host_frame(static_cast<u32>(f));
            tick_all(all, f % 3 == 0 ? 16 : 17);  // 60 frames a second
            for (PcMp* mp : all) {
                PcMpEvent e;
                while (pc_mp_poll_event(mp, &e)) {
                }
                u8 buf[1200];
                s32 from = 0;
                while (pc_mp_poll_game(mp, &from, buf, sizeof buf) > 0) {
                }
            }
        }
        g_count = false;
        const double seconds = (g_now - start) / 1000.0;
        const u16 host_port = pc_mp_port(all[0]);
        double to_guest = 0, from_guest = 0;
        for (size_t i = 1; i < all.size(); i++) {
            to_guest += static_cast<double>(g_sent_to[pc_mp_port(all[i])]);
            from_guest += static_cast<double>(g_sent_by[pc_mp_port(all[i])]);
        }
        state.counters["host_to_guest_Bps"] = to_guest / kGuests / seconds;
        state.counters["guest_to_host_Bps"] = from_guest / kGuests / seconds;
        state.counters["host_sends_Bps"] = static_cast<double>(g_sent_by[host_port]) / seconds;
        PcMpPlayer players[8];
        state.counters["players"] = pc_mp_players(all[0], players, 8);
        dispose(all);
        pc_mp_items_reset_for_test();
    }
    // The player state alone, changed every frame: sent once more than 65 ms
    // have passed, every 4th frame at 60 frames a second, each a header and
    // the packed state.
    state.counters["state_alone_Bps"] = (MP_HEADER + MP_STATE) * 15.0;
    pc_mp_items_world_install();
}
BENCHMARK(BM_SteadyPlayBytesPerPeer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
