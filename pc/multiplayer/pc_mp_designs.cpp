// Design sync: every player's eight own designs go to the room when they
// change (a guest's through the host, which relays them), each room slot's
// designs are kept for the puppets that wear them, and a guest writes the
// host's changed designs into its copy of the host's town so that the
// houses there show them.
#include "pc_mp_game.h"
#include "pc_mp_houses.h"
#include "pc_mp_internal.h"
#include "m_save_image_hooks.h"
#include "pc_mp_world_hooks.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr s32 kSlots = 8;
constexpr s32 kDesigns = mSI_DESIGN_NUM;
constexpr s32 kName = mSI_DESIGN_NAME_LEN;
constexpr s32 kTexture = mSI_DESIGN_TEXTURE_SIZE;
constexpr s32 kMessage = 547;
// The host takes at most this many designs from one guest in 60 frames: a
// guest sends eight at a time, when they change or after a reset.
constexpr s32 kGuestBudget = 32;

struct Slot {
    u8 known[kDesigns];
    u8 palette[kDesigns];
    u8 name[kDesigns][kName];
    u8 player_no;
    u8 owner[16];
    u32 changes;
    u8 texture[kDesigns][kTexture];
};
Slot s_designs[kSlots];

struct Sent {
    u8 palette;
    u8 name[kName];
    u8 texture[kTexture];
};
Sent s_design_sent[kDesigns];
bool s_design_sent_ok = false;
u32 s_design_frame = 0;
s32 s_budget[kSlots];
u32 s_budget_frame = 0;
bool s_was_shared = false;

PcMpHomeWorld& W() { return g_pc_mp_home_world; }

const u8* own_design(const u8* me, s32 i) { return me + mSI_PLAYER_DESIGNS + i * mSI_DESIGN_SIZE; }

void store(s32 s, s32 p, const u8* owner, s32 d, u8 palette, const u8* name, const u8* texture) {
    Slot& r = s_designs[s];
    r.known[d] = 1;
    r.palette[d] = palette & 15;
    memcpy(r.name[d], name, kName);
    memcpy(r.texture[d], texture, kTexture);
    r.player_no = static_cast<u8>(p);
    memcpy(r.owner, owner, 16);
    r.changes++;
}

void pack(u8* m, s32 s, s32 p, const u8* owner, s32 d, u8 palette, const u8* name, const u8* texture) {
    m[0] = 11;
    mp_put32(m + 1, W().town());
    m[5] = static_cast<u8>(s);
    m[6] = static_cast<u8>(p);
    m[7] = static_cast<u8>(d);
    m[8] = palette;
    memcpy(m + 9, name, kName);
    memcpy(m + 19, owner, 16);
    memcpy(m + 35, texture, kTexture);
}

// A stored design to every guest but the slot's own player.
void relay(s32 s, s32 d) {
    const Slot& r = s_designs[s];
    u8 m[kMessage];
    pack(m, s, r.player_no, r.owner, d, r.palette[d], r.name[d], r.texture[d]);
    for (s32 to = 1; to < kSlots; to++)
        if (to != s) W().send(to, m, kMessage);
}

// A design of the host's current player, when that player lives in the
// host's town: the guest's copy of that resident's design takes it, and the
// room the guest stands in is built again when it is that resident's.
void apply_resident(s32 d) {
    const Slot& r = s_designs[0];
    const s32 p = r.player_no;
    if (!r.known[d] || p < 0 || p >= static_cast<s32>(mSI_PLAYER_NUM)) return;
    u8* image = W().image != nullptr ? W().image() : nullptr;
    if (image == nullptr) return;
    u8* player = image + mSI_PLAYERS + static_cast<u32>(p) * mSI_PLAYER_SIZE;
    if (!W().same_person(player, r.owner)) return;
    u8* design = player + mSI_PLAYER_DESIGNS + d * mSI_DESIGN_SIZE;
    if (design[mSI_DESIGN_PALETTE] == r.palette[d] && memcmp(design, r.name[d], kName) == 0 &&
        memcmp(design + mSI_DESIGN_TEXTURE, r.texture[d], kTexture) == 0)
        return;
    design[mSI_DESIGN_PALETTE] = r.palette[d];
    memcpy(design, r.name[d], kName);
    memcpy(design + mSI_DESIGN_TEXTURE, r.texture[d], kTexture);
    const s32 id = W().field_id();
    const s32 floor = W().floor();
    if ((id & 0xF000) == 0x6000 && floor >= 0 && floor <= 2 && W().house_owner(id & 3) == p)
        pc_mp_home_design_changed(id & 3, floor);
}

void send_own(const u8* me, s32 slot) {
    const s32 p = W().player_no();
    for (s32 i = 0; i < kDesigns; i++) {
        const u8* d = own_design(me, i);
        Sent& sent = s_design_sent[i];
        if (s_design_sent_ok && sent.palette == d[mSI_DESIGN_PALETTE] && memcmp(sent.name, d, kName) == 0 &&
            memcmp(sent.texture, d + mSI_DESIGN_TEXTURE, kTexture) == 0)
            continue;
        sent.palette = d[mSI_DESIGN_PALETTE];
        memcpy(sent.name, d, kName);
        memcpy(sent.texture, d + mSI_DESIGN_TEXTURE, kTexture);
        if (slot >= 0 && slot < kSlots) store(slot, p, me, i, sent.palette, sent.name, sent.texture);
        u8 m[kMessage];
        pack(m, slot >= 0 && slot < kSlots ? slot : 0, p, me, i, sent.palette, sent.name, sent.texture);
        W().send(-1, m, kMessage);
    }
}

}  // namespace

void pc_mp_design_reset(void) { s_design_sent_ok = false; }

void pc_mp_design_forget(s32 slot) {
    if (slot == -1) {
        memset(s_designs, 0, sizeof s_designs);
        memset(s_budget, 0, sizeof s_budget);
        s_was_shared = false;
        return;
    }
    if (slot < 0 || slot >= kSlots) return;
    memset(&s_designs[slot], 0, sizeof s_designs[slot]);
    s_budget[slot] = 0;
}

void pc_mp_design_frame(void) {
    if (W().me == nullptr) return;
    if (++s_budget_frame % 60 == 0) memset(s_budget, 0, sizeof s_budget);
    const u8* me = W().me();
    if (me == nullptr) return;
    s_design_frame++;
    const s32 role = W().role();
    // Designs received before the guest reached the host's town show there
    // once it arrives.
    const bool shared = role == PC_MP_GUEST && W().shared();
    if (shared && !s_was_shared)
        for (s32 d = 0; d < kDesigns; d++) apply_resident(d);
    s_was_shared = shared;
    if (s_design_sent_ok && s_design_frame % 60 != 0) return;
    const bool full = !s_design_sent_ok;
    send_own(me, W().my_slot());
    if (full && role == PC_MP_HOSTING) {
        for (s32 s = 1; s < kSlots; s++)
            for (s32 d = 0; d < kDesigns; d++)
                if (s_designs[s].known[d]) relay(s, d);
    }
    s_design_sent_ok = true;
}

void pc_mp_design_message(s32 from, const u8* msg, s32 len) {
    if (msg == nullptr || len < kMessage || msg[0] != 11 || W().role == nullptr) return;
    const s32 role = W().role();
    const bool host = role == PC_MP_HOSTING;
    if (!host && role != PC_MP_GUEST) return;
    // The host files a guest's design under the slot it came from, whatever
    // slot it names.
    const s32 s = host ? from : msg[5];
    const s32 p = msg[6], d = msg[7];
    if (s < 0 || s >= kSlots || d >= kDesigns) return;
    if (host && s == 0) return;
    if (!host && (from != 0 || s == W().my_slot())) return;
    if (host) {
        if (s_budget[s] >= kGuestBudget) return;
        s_budget[s]++;
    }
    store(s, p, msg + 19, d, msg[8], msg + 9, msg + 35);
    if (host) {
        relay(s, d);
        return;
    }
    if (s == 0 && p <= 3 && W().shared()) apply_resident(d);
}

s32 pc_mp_game_design(s32 slot, s32 index, u8* palette, const u8** texture, u32* changes) {
    if (slot < 0 || slot >= kSlots || index < 0 || index >= kDesigns || !s_designs[slot].known[index]) return 0;
    if (palette != nullptr) *palette = s_designs[slot].palette[index];
    if (texture != nullptr) *texture = s_designs[slot].texture[index];
    if (changes != nullptr) *changes = s_designs[slot].changes;
    return 1;
}

// The designs of the room as this side keeps them, one line each, with the
// FNV-1a hash of the texture.
void pc_mp_design_log(void) {
    for (s32 s = 0; s < kSlots; s++) {
        for (s32 d = 0; d < kDesigns; d++) {
            if (!s_designs[s].known[d]) continue;
            u32 h = 0x811C9DC5u;
            for (u8 b : s_designs[s].texture[d]) h = (h ^ b) * 0x01000193u;
            printf("[MP] design slot %d #%d: player %d, palette %d, texture %08x\n", s, d, s_designs[s].player_no,
                   s_designs[s].palette[d], h);
        }
    }
}
