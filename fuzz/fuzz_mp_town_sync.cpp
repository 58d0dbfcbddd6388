// Fuzzes a shared town's villager, region, event-place and clock messages:
// the glue hosts a room (or is made its guest) over a world of the target's
// own, and each input is one game message from a slot, given to the
// dispatcher and to the handlers behind it. The town image, the event
// places, the villager records and the players' part are the target's;
// nothing may be written outside them, and the hooks the villager code calls
// run after each.
#include "pc_mp_game.h"
#include "pc_mp_internal.h"
#include "fuzz_mp_players.h"
#include "pc_mp_regions.h"
#include "pc_mp_villagers.h"
#include "pc_multiplayer.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Carries on from one input to the next and moves only when an input advances it.
u32 g_now = 100000;
// Sends are dropped but reported as done, and nothing is ever received, so peer messages come only
// from the fuzz entry point.
bool net_send(PcNet*, PcNetAddr, const void*, size_t) { return true; }
s32 net_recv(PcNet*, PcNetAddr*, void*, size_t) { return PC_NET_NONE; }
u32 net_ms() { return g_now; }
s32 no_broadcast(u32*, s32) { return 0; }

const u8 kName[6] = {'I', 'v', 'r', 'a', ' ', ' '};
void* w_play(void* game) { return game; }
bool w_true() { return true; }
bool w_false() { return false; }
void w_player(u8 out[6]) { memcpy(out, "Gil   ", 6); }
// The same name and land number go into the town id written into messages below; if they differed,
// those messages would name another town.
bool w_town(u8 name[6], u16* land) {
    memcpy(name, kName, 6);
    *land = 0x3001;
    return true;
}
s32 w_scene() { return 7; }
u32 w_land(const char** name, u32* size, u32* main_ofs, u32* backup_ofs) {
    if (name) *name = "TOWN";
    if (size) *size = 0;
    if (main_ofs) *main_ofs = 0;
    if (backup_ofs) *backup_ofs = 0;
    return 0;
}
void w_snapshot(u8*) {}
bool w_ok(const u8*) { return true; }
s32 w_slot() { return 0; }

// The image, places, word, clock and offset are not reset between inputs, so a failure can depend
// on inputs run earlier in the same process.
std::vector<u8> g_image(PC_MP_TOWN_IMAGE);
u8 g_places[PC_MP_PLACE_NUM * PC_MP_PLACE_SIZE];
u16 g_place_mask = 0;
u32 g_word = 0;
u8 g_time[8] = {0, 30, 10, 5, 1, 6, 0xEA, 0x07};
s64 g_offset = 0;
bool g_board_open = false;

u8* r_image() { return g_image.data(); }
void r_places(u8* out, u16* mask) {
    memcpy(out, g_places, sizeof g_places);
    *mask = g_place_mask;
}
void r_set_places(const u8* in, u16 mask) {
    memcpy(g_places, in, sizeof g_places);
    g_place_mask = mask;
}
void r_areas(u8* out) { memset(out, 0, 2 + 5 * 48); }
u32 r_word() { return g_word; }
void r_set_word(u32 w) { g_word = w; }
// Both values must fit in four bits by the time they reach the world.
void r_weather(u8 kind, u8 strength) {
    if (kind > 15 || strength > 15) __builtin_trap();
}
bool r_board() { return g_board_open; }
void r_time(u8* out) { memcpy(out, g_time, 8); }
// Checks the time at the point of writing, so a handler that passes on an unchecked clock from a
// message is caught here.
void r_set_time(const u8* in) {
    if (!pc_mp_time_ok(in)) __builtin_trap();
    memcpy(g_time, in, 8);
}
s64 r_offset() { return g_offset; }
void r_set_offset(s64 v) { g_offset = v; }

// A zero id marks an empty slot, for which the record hook returns false, so the villager code
// meets gaps as well as residents.
u16 g_ids[PC_MP_NPCS] = {0xE001, 0, 0xE003, 0xE004, 0, 0, 0xE007, 0, 0, 0, 0, 0xE00C, 0, 0, 0xE00F};
// The index is checked before the table is read, so a villager number taken from a message must be
// bounded before it gets here.
bool n_record(s32 i, u16* id, bool* in_house) {
    if (i < 0 || i >= PC_MP_NPCS) __builtin_trap();
    *id = g_ids[i];
    *in_house = false;
    return g_ids[i] != 0;
}
void n_set_in_house(s32 i, bool) {
    if (i < 0 || i >= PC_MP_NPCS) __builtin_trap();
}
bool n_list_pos(s32 i, f32 out[3]) {
    out[0] = 10.0f * i;
    out[1] = 0;
    out[2] = 20.0f;
    return true;
}
void n_set_list_pos(s32 i, const f32*) {
    if (i < 0 || i >= PC_MP_NPCS) __builtin_trap();
}
u8 n_schedule(s32) { return 255; }
void n_force(s32 i, u8 kind) {
    if (i < 0 || i >= PC_MP_NPCS || kind > 6) __builtin_trap();
}
// The same id as slot 2 of the table above, so the villager in the room is also one of the town's
// records.
s32 n_room() { return 0xE003; }
bool n_ready(void*) { return true; }
// Odd slots are pending and even ones are not, so a walk over the villagers meets both cases.
bool n_local(void*, s32 i, u16, const f32*, PcMpNpcLocal* out) {
    *out = PcMpNpcLocal{};
    out->pending = (i & 1) != 0;
    out->target_own = true;
    return true;
}
bool n_spawn(void*, s32, u16, const f32*) { return true; }
void n_remove(void*, s32, u16) {}

bool g_ready = false;

// Runs once per process. The hooks are all installed before hosting starts, since hosting and the
// first frame may call them.
void setup() {
    if (g_ready) return;
    g_ready = true;
    g_pc_net_hooks = PcNetHooks{net_send, net_recv, net_ms, no_broadcast};
    g_pc_mp_world = PcMpWorld{w_play, w_true, w_player, w_town, w_scene, w_true, w_true,
                              w_false, w_false, w_land, w_snapshot, w_ok, w_slot, [](void*) { return false; }};
    g_pc_mp_region_world = PcMpRegionWorld{r_image, r_places, r_set_places, r_areas, r_word, r_set_word,
                                           r_weather, r_board, r_time, r_set_time, r_offset, r_set_offset};
    fuzz_mp_players::install();
    g_pc_mp_npc_world = PcMpNpcWorld{n_record, n_set_in_house, n_list_pos, n_set_list_pos, n_schedule, n_force,
                                     n_room,   n_ready,        n_local,    n_spawn,        n_remove,       nullptr};
    PCMpHostOptions o{};
    o.max_players = 8;
    pc_mp_game_host(&o);
    int game = 0;
    pc_mp_game_frame(&game);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One control byte plus a message of 1 to PC_MP_MAX_GAME bytes.
    if (size < 2 || size > PC_MP_MAX_GAME + 1) return 0;
    setup();
    PcMp* mp = pc_mp_game_mp();
    if (mp == nullptr) return 0;
    // For example, 0x2B means slot 3, this side as guest, the board closed and the message marked
    // with this town's id.
    const u8 how = data[0];
    const s32 from = how & 7;
    // Sets the role directly, without leaving the room or joining another; it is put back to
    // hosting before the closing frame.
    mp->mode = (how & 8) ? PC_MP_GUEST : PC_MP_HOSTING;
    g_board_open = (how & 16) != 0;
    std::vector<u8> msg(data + 1, data + size);
    // Most inputs speak of this town.
    if ((how & 32) && msg.size() >= 5) mp_put32(&msg[1], pc_mp_town_id(kName, 0x3001));
    const s32 len = static_cast<s32>(msg.size());
    pc_mp_game_message(from, msg.data(), len);
    // The handlers get the message directly as well, so their own checks are tested even on what
    // the dispatcher would turn away.
    pc_mp_regions_message(from, msg.data(), len);
    pc_mp_villagers_message(from, msg.data(), len);
    // Moves the clock on before the queries, so they are answered for a moment later than the
    // message's arrival.
    g_now += 700;
    f32 x, y, z;
    s16 angle;
    u8 action, flags;
    // Goes one past each end on purpose. The id falls back to 0 there, so this table is not read
    // out of bounds while the functions still get the bad index.
    for (s32 i = -1; i <= PC_MP_NPCS; i++) {
        const u16 id = i >= 0 && i < PC_MP_NPCS ? g_ids[i] : 0;
        pc_mp_npc_target(i, id, &x, &y, &z, &angle, &action, &flags);
        pc_mp_npc_room_target(i, id, &x, &y, &z, &angle, &action, &flags);
        pc_mp_npc_talk_hold(i, id, &x, &y, &z, &angle);
    }
    // The closing frame runs as host, over whatever state the message left, and the next input
    // starts from there.
    mp->mode = PC_MP_HOSTING;
    int game = 0;
    pc_mp_game_frame(&game);
    return 0;
}
