// The effect relay's records, sending, the host's relaying of kind 18 and
// the replay of a received record around the local player. The game side of
// it (the caught entries, the field, the player) is reached through
// g_pc_mp_fx_world.
#include "pc_mp_fx.h"
#include "pc_mp_game.h"
#include "pc_mp_internal.h"
#include "pc_mp_players.h"
#include "pc_mp_world_hooks.h"

#include "pc_main.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

PcMpFxWorld g_pc_mp_fx_world = {};
s32 pc_mp_fx_replaying = 0;

u32 pc_mp_game_my_town(void);

namespace {

bool s_active = false;
s32 s_depth = 0;

// The item layer as it stood before a replay of a drop or a hole.
constexpr s32 kSnapBlocks = 160;
struct SnapBlock {
    u16* grid;
    u16* buried;
    u16 grid_copy[256];
    u16 buried_copy[16];
};
struct Snapshot {
    SnapBlock block[kSnapBlocks];
    s64 count;
};
static_assert(sizeof(Snapshot) == 89608, "the snapshot keeps 160 blocks and their count");
Snapshot* s_snap = nullptr;

// Each type's fields after the header: h a 16-bit value, b a byte, p a
// position of three f32.
const char* const kFields[10] = {nullptr, "hpbhhhh", "hhp", "hphh", "hph", "hph", "hhh", "hhhh", "hpp", "hp"};

const PcMpFxWorld& world() { return g_pc_mp_fx_world; }

bool finite3(const f32 p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

void put_f32(u8* out, f32 v) {
    u32 bits;
    memcpy(&bits, &v, 4);
    mp_put32(out, bits);
}
f32 get_f32(const u8* in) {
    const u32 bits = mp_get32(in);
    f32 v;
    memcpy(&v, &bits, 4);
    return v;
}

// A position the field has a unit at, not far beyond any field.
bool pos_ok(const f32 p[3]) {
    if (!finite3(p)) return false;
    for (int i = 0; i < 3; i++)
        if (std::fabs(p[i]) >= 100000.0f) return false;
    return world().unit_at != nullptr && world().unit_at(p);
}

bool unit_ok(u16 ux, u16 uz) {
    if (world().blocks_x == nullptr || world().blocks_z == nullptr) return false;
    return ux < 16 * world().blocks_x() && uz < 16 * world().blocks_z();
}

void snap_take() {
    if (s_snap == nullptr) s_snap = static_cast<Snapshot*>(malloc(sizeof(Snapshot)));
    if (s_snap == nullptr) return;
    s_snap->count = 0;
    const PcMpFxWorld& w = world();
    if (w.blocks_x == nullptr || w.blocks_z == nullptr || w.grid == nullptr || w.buried == nullptr) return;
    const s32 bxs = w.blocks_x(), bzs = w.blocks_z();
    for (s32 bz = 0; bz < bzs; bz++) {
        for (s32 bx = 0; bx < bxs && s_snap->count < kSnapBlocks; bx++) {
            u16* grid = w.grid(bx, bz);
            u16* buried = w.buried(bx, bz);
            if (grid == nullptr && buried == nullptr) continue;
            SnapBlock& b = s_snap->block[s_snap->count++];
            b.grid = grid;
            b.buried = buried;
            if (grid != nullptr) memcpy(b.grid_copy, grid, sizeof b.grid_copy);
            if (buried != nullptr) memcpy(b.buried_copy, buried, sizeof b.buried_copy);
        }
    }
}

void snap_put_back() {
    if (s_snap == nullptr) return;
    bool changed = false;
    for (s64 i = 0; i < s_snap->count; i++) {
        SnapBlock& b = s_snap->block[i];
        if (b.grid != nullptr && memcmp(b.grid, b.grid_copy, sizeof b.grid_copy) != 0) {
            memcpy(b.grid, b.grid_copy, sizeof b.grid_copy);
            changed = true;
        }
        if (b.buried != nullptr) memcpy(b.buried, b.buried_copy, sizeof b.buried_copy);
    }
    s_snap->count = 0;
    if (changed && world().grid_changed != nullptr) world().grid_changed();
}

// The checks of each type before its game function is called.
bool fields_ok(const PcMpFx& fx) {
    switch (fx.type) {
        case PC_MP_FX_EFFECT: return fx.v[0] <= 132 && fx.v[0] != 112 && fx.v[0] != 30 && finite3(fx.p[0]);
        case PC_MP_FX_BG:
        case PC_MP_FX_DIG:
        case PC_MP_FX_BURY:
        case PC_MP_FX_FLY: return pos_ok(fx.p[0]);
        case PC_MP_FX_FRUIT: return pc_mp_fx_drops_fruit(fx.v[0]) && unit_ok(fx.v[1], fx.v[2]);
        case PC_MP_FX_PLAYER_DROP: return unit_ok(fx.v[1], fx.v[2]);
        case PC_MP_FX_DROP: return pos_ok(fx.p[0]) && pos_ok(fx.p[1]);
        case PC_MP_FX_SOUND: return finite3(fx.p[0]);
        default: return false;
    }
}

bool in_room(const PcMp* mp) {
    return mp != nullptr && (pc_mp_mode(mp) == PC_MP_HOSTING || pc_mp_mode(mp) == PC_MP_GUEST);
}

}  // namespace

// Shaking the bee and insect trees brings no fruit down.
bool pc_mp_fx_drops_fruit(u16 tree) {
    static const u16 kNot[] = {94, 122, 129, 2052, 2136, 2137, 2138, 2145, 2152};
    for (u16 t : kNot)
        if (t == tree) return false;
    return true;
}

s32 pc_mp_fx_body_size(u8 type) {
    if (type < 1 || type > 9) return 0;
    s32 n = 0;
    for (const char* f = kFields[type]; *f != 0; f++) n += *f == 'h' ? 2 : *f == 'b' ? 1 : 12;
    return n;
}

s32 pc_mp_fx_pack(const PcMpFx* fx, u8* out, s32 cap) {
    if (fx == nullptr || out == nullptr) return 0;
    const s32 body = pc_mp_fx_body_size(fx->type);
    if (body == 0 || PC_MP_FX_HEAD + body > cap) return 0;
    out[0] = fx->type;
    for (int i = 0; i < 3; i++) put_f32(out + 1 + 4 * i, fx->pos[i]);
    mp_put16(out + 13, static_cast<u16>(fx->angle));
    s32 at = PC_MP_FX_HEAD, nv = 0, np = 0;
    for (const char* f = kFields[fx->type]; *f != 0; f++) {
        if (*f == 'h') {
            mp_put16(out + at, fx->v[nv++]);
            at += 2;
        } else if (*f == 'b') {
            out[at++] = fx->b;
        } else {
            for (int i = 0; i < 3; i++) put_f32(out + at + 4 * i, fx->p[np][i]);
            np++;
            at += 12;
        }
    }
    return at;
}

bool pc_mp_fx_unpack(const u8* rec, s32 len, PcMpFx* out) {
    if (rec == nullptr || out == nullptr || len < PC_MP_FX_HEAD || len > PC_MP_FX_MAX) return false;
    const s32 body = pc_mp_fx_body_size(rec[0]);
    if (body == 0 || len < PC_MP_FX_HEAD + body) return false;
    PcMpFx fx{};
    fx.type = rec[0];
    for (int i = 0; i < 3; i++) fx.pos[i] = get_f32(rec + 1 + 4 * i);
    fx.angle = static_cast<s16>(mp_get16(rec + 13));
    s32 at = PC_MP_FX_HEAD, nv = 0, np = 0;
    for (const char* f = kFields[fx.type]; *f != 0; f++) {
        if (*f == 'h') {
            fx.v[nv++] = mp_get16(rec + at);
            at += 2;
        } else if (*f == 'b') {
            fx.b = rec[at++];
        } else {
            for (int i = 0; i < 3; i++) fx.p[np][i] = get_f32(rec + at + 4 * i);
            if (!finite3(fx.p[np])) return false;
            np++;
            at += 12;
        }
    }
    if (!finite3(fx.pos)) return false;
    *out = fx;
    return true;
}

void pc_mp_fx_frame(bool active) {
    s_active = active;
    if (world().catch_entries == nullptr) pc_mp_fx_world_install();
    if (world().catch_entries != nullptr) world().catch_entries();
}

s32 pc_mp_fx_my_slot(void) { return pc_mp_players_my_slot(); }

void pc_mp_game_fx_out(const u8* rec, s32 len) {
    PcMp* mp = pc_mp_game_mp();
    if (!in_room(mp) || rec == nullptr || len < 1 || len > PC_MP_FX_MAX) return;
    const s32 slot = pc_mp_fx_my_slot();
    if (slot < 0 || slot > 7) return;
    u8 msg[6 + PC_MP_FX_MAX];
    msg[0] = 18;
    mp_put32(msg + 1, pc_mp_game_my_town());
    msg[5] = static_cast<u8>(slot);
    memcpy(msg + 6, rec, static_cast<size_t>(len));
    pc_mp_send_game(mp, -1, false, msg, 6 + len);
}

bool pc_mp_fx_begin(PcMpFx* fx, u8 type) {
    if (fx == nullptr || !s_active || s_depth != 0 || pc_mp_fx_replaying != 0) return false;
    const PcMpFxWorld& w = world();
    if (w.player_moving == nullptr || *w.player_moving <= 0) return false;
    if (w.play == nullptr || w.play() == nullptr || w.player_get == nullptr) return false;
    PcMpFxPlace place;
    if (!w.player_get(&place)) return false;
    *fx = PcMpFx{};
    fx->type = type;
    memcpy(fx->pos, place.pos, sizeof fx->pos);
    fx->angle = place.shape_y;
    return true;
}

void pc_mp_fx_send(const PcMpFx* fx) {
    u8 rec[PC_MP_FX_MAX];
    const s32 len = pc_mp_fx_pack(fx, rec, sizeof rec);
    if (len > 0) pc_mp_game_fx_out(rec, len);
}

void pc_mp_fx_enter(void) { s_depth++; }
void pc_mp_fx_leave(void) { s_depth--; }

void pc_mp_fx_replay(void* play, const u8* rec, s32 len) {
    const PcMpFxWorld& w = world();
    // One replay at a time: a replayed call that reached a replay again
    // would move the player twice and lose its own place.
    if (pc_mp_fx_replaying != 0 || rec == nullptr || len <= 14 || w.player_get == nullptr ||
        w.player_set == nullptr)
        return;
    PcMpFx fx;
    if (!pc_mp_fx_unpack(rec, len, &fx)) return;
    const bool layer = fx.type >= PC_MP_FX_DIG && fx.type <= PC_MP_FX_DROP;
    if (layer && (w.bg_item_published == nullptr || !w.bg_item_published())) return;
    PcMpFxPlace saved;
    if (!w.player_get(&saved)) return;
    PcMpFxPlace there = saved;
    memcpy(there.pos, fx.pos, sizeof there.pos);
    there.shape_y = there.world_y = fx.angle;
    w.player_set(&there);
    pc_mp_fx_replaying = 1;
    s_depth++;
    if (layer) {
        snap_take();
        if (w.visual != nullptr) (*w.visual)++;
    }
    if (fields_ok(fx) && w.call != nullptr) w.call(play, &fx);
    if (layer) {
        if (w.visual != nullptr) (*w.visual)--;
        snap_put_back();
    }
    s_depth--;
    pc_mp_fx_replaying = 0;
    w.player_set(&saved);
}

void pc_mp_fx_message(s32 from, const u8* msg, s32 len) {
    PcMp* mp = pc_mp_game_mp();
    if (!in_room(mp) || msg == nullptr || len < 7 || len > 6 + PC_MP_FX_MAX) return;
    u8 buf[6 + PC_MP_FX_MAX];
    memcpy(buf, msg, static_cast<size_t>(len));
    s32 origin;
    if (pc_mp_mode(mp) == PC_MP_HOSTING) {
        if (from < 1 || from > 7) return;
        // What the host spreads must be a record it could replay itself.
        PcMpFx fx;
        if (!pc_mp_fx_unpack(buf + 6, len - 6, &fx)) return;
        buf[5] = static_cast<u8>(from);
        for (s32 slot = 1; slot < 8; slot++)
            if (slot != from) pc_mp_send_game(mp, slot, false, buf, len);
        origin = from;
    } else {
        if (from != 0) return;
        origin = buf[5];
    }
    if (origin > 7) return;
    if (len > 22)
        pc_log("[MP] fx %d from %d (%u)\n", buf[6], origin, static_cast<u32>(mp_get16(buf + 6 + PC_MP_FX_HEAD)));
    else
        pc_log("[MP] fx %d from %d\n", buf[6], origin);
    const PcMpFxWorld& w = world();
    if (w.puppet == nullptr || !w.puppet(origin)) return;
    if (mp_get32(buf + 1) != pc_mp_game_my_town() || pc_mp_game_my_town() == 0) return;
    void* play = w.play != nullptr ? w.play() : nullptr;
    if (play == nullptr) return;
    pc_mp_fx_replay(play, buf + 6, len - 6);
}

void pc_mp_fx_reset_for_test(void) {
    s_active = false;
    s_depth = 0;
    pc_mp_fx_replaying = 0;
    free(s_snap);
    s_snap = nullptr;
}
