// Fuzzes kind 18, the effect relay's message, through the glue's message
// checks: the glue hosts (or, by the input's first byte, acts as a guest)
// on the process's own network, and every record that passes is replayed
// against a small fake field and player whose game functions write the
// item layer, which must come back as it was, with the player where it was.
#include "fuzz_mp_players.h"
#include "pc_mp.h"
#include "pc_mp_fx.h"
#include "pc_mp_game.h"
#include "pc_mp_internal.h"
#include "pc_multiplayer.h"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

namespace {

struct Packet {
    u16 to;
    std::vector<u8> bytes;
};
std::deque<Packet> g_net;
u32 g_now = 100000;

bool net_send(PcNet*, PcNetAddr to, const void* data, size_t len) {
    const u8* p = static_cast<const u8*>(data);
    if (g_net.size() < 256) g_net.push_back(Packet{to.port, std::vector<u8>(p, p + len)});
    return true;
}
s32 net_recv(PcNet*, PcNetAddr*, void*, size_t) { return PC_NET_NONE; }
u32 net_ms() { return g_now; }
s32 no_broadcast(u32*, s32) { return 0; }

void* w_play(void* game) { return game; }
bool w_true() { return true; }
bool w_false() { return false; }
void w_player_name(u8 out[6]) { memcpy(out, "Fuzz  ", 6); }
bool w_town(u8 name[6], u16* land) {
    memcpy(name, "Ivra  ", 6);
    *land = 0x3001;
    return true;
}
s32 w_scene() { return 7; }
u32 w_land_file(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN";
    if (size) *size = 0;
    if (main_ofs) *main_ofs = 0;
    if (backup_ofs) *backup_ofs = 0;
    return 0;
}
void w_snapshot(u8*) {}
bool w_image_ok(const u8*) { return true; }
s32 w_slot() { return 0; }

u16 g_grid[4][256];
u16 g_buried[4][16];
PcMpFxPlace g_player;
s32 g_moving = 0, g_visual = 0;
int g_play = 0;

void* f_play() { return &g_play; }
bool f_player_get(PcMpFxPlace* out) {
    *out = g_player;
    return true;
}
void f_player_set(const PcMpFxPlace* p) { g_player = *p; }
void f_catch() {}
bool f_call(void*, const PcMpFx* fx) {
    g_grid[fx->v[0] & 3][fx->v[1] & 255] ^= 0x5A5A;
    g_buried[fx->v[0] & 3][fx->v[1] & 15] ^= 1;
    return true;
}
bool f_true() { return true; }
s32 f_two() { return 2; }
u16* f_grid(s32 bx, s32 bz) { return g_grid[bz * 2 + bx]; }
u16* f_buried(s32 bx, s32 bz) { return g_buried[bz * 2 + bx]; }
bool f_unit_at(const f32 p[3]) { return p[0] >= 0 && p[0] < 1280 && p[2] >= 0 && p[2] < 1280; }
void f_changed() {}
bool f_puppet(s32) { return true; }

bool g_ready = false;
u32 g_town = 0;

void setup() {
    if (g_ready) return;
    g_ready = true;
    g_pc_net_hooks = PcNetHooks{net_send, net_recv, net_ms, no_broadcast};
    g_pc_mp_world = PcMpWorld{w_play,  w_true,  w_player_name, w_town,     w_scene,    w_true, w_false,
                              w_false, w_false, w_land_file,   w_snapshot, w_image_ok, w_slot,
                              [](void*) { return false; }};
    fuzz_mp_players::install();
    g_pc_mp_fx_world = PcMpFxWorld{f_play,   f_player_get, f_player_set, f_catch,  f_call,    f_true,
                                   f_two,    f_two,        f_grid,       f_buried, f_unit_at, f_changed,
                                   f_puppet, &g_moving,    &g_visual};
    PCMpHostOptions o{};
    o.max_players = 8;
    pc_mp_game_host(&o);
    int game = 0;
    pc_mp_game_frame(&game);
    g_town = pc_mp_town_id(reinterpret_cast<const u8*>("Ivra  "), 0x3001);
    for (int b = 0; b < 4; b++)
        for (int i = 0; i < 256; i++) g_grid[b][i] = static_cast<u16>(b * 256 + i);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setup();
    if (size < 2) return 0;
    PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr) return 0;
    // The first byte: the sender's slot, whether the town is this one, and
    // whether this side plays the guest.
    const u8 how = data[0];
    std::vector<u8> msg(data + 1, data + size);
    if ((how & 8) && msg.size() >= 5) mp_put32(&msg[1], g_town);
    const s32 mode = mp->mode;
    if (how & 16) mp->mode = PC_MP_GUEST;
    g_player = PcMpFxPlace{{1.0f, 2.0f, 3.0f}, 4, 5};
    u16 grid[4][256], buried[4][16];
    memcpy(grid, g_grid, sizeof grid);
    memcpy(buried, g_buried, sizeof buried);
    pc_mp_game_message(how & 7, msg.data(), static_cast<s32>(msg.size()));
    mp->mode = mode;
    g_net.clear();
    // A replay of a drop or a hole puts the item layer back; effects and
    // sounds never reach it through the rig but may have called it: undo.
    if (g_player.pos[0] != 1.0f || g_player.pos[1] != 2.0f || g_player.pos[2] != 3.0f || g_player.shape_y != 4 ||
        g_player.world_y != 5 || g_visual != 0 || pc_mp_fx_replaying != 0)
        abort();
    const u8 type = msg.size() > 6 ? msg[6] : 0;
    if (type >= 3 && type <= 8 && (memcmp(grid, g_grid, sizeof grid) != 0 || memcmp(buried, g_buried, sizeof buried) != 0))
        abort();
    memcpy(g_grid, grid, sizeof grid);
    memcpy(g_buried, buried, sizeof buried);
    return 0;
}
