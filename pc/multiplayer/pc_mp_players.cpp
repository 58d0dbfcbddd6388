// The local player's look and state, the remote players wanted in the local
// scene, their puppets and name tags. A remote state is a peer's word: it is
// made safe here (positions finite and inside the field, indices in range)
// before the puppet or any table uses it.
#include "pc_mp_players.h"
#include "pc_mp_game.h"
#include "pc_mp_internal.h"
#include "pc_mp_world_hooks.h"

#include "pc_main.h"
#include "pc_multiplayer.h"
#include "pc_port_services.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// Starts with null pointers; a null look is the sign that the table has not been filled yet, and
// the functions below then install it on first need.
PcMpPlayersWorld g_pc_mp_players_world = {};

u32 pc_mp_game_my_town(void);
s32 pc_mp_game_my_scene(void);
bool pc_mp_game_my_outside(void);
u32 pc_mp_game_frame_count(void);
s32 pc_mp_said_lately(s32 slot, u32 now, char* out, size_t size);

namespace {

// One entry per room slot. The table notes which actor stands for a slot but does not destroy it:
// clearing an entry leaves the actor itself alone.
void* s_puppet[8];
f32 s_tag_x[8];
f32 s_tag_y[8];
// The frame in which the slot's puppet last gave its tag position. pc_mp_game_tags uses it to
// leave out puppets that are no longer drawn.
u32 s_tag_frame[8];
bool s_tag_drawn[8];
// The local state built last. pc_mp_players_wanted_here compares remote players with it, so it
// decides whom this machine shows.
PcMpState s_me;
// Each remote player's last state heard (its arrival time and place) and
// whether its standing still there was told: two states in a row at one
// place mean the place is the player's last, whatever the datagrams lost
// between.
u32 s_heard_ms[8];
f32 s_heard_pos[8][3];
bool s_still_told[8];

// A remote player whose state is older than this is not shown.
constexpr u32 kSilentMs = 4999;
// Limits of a remote state's fields.
constexpr s32 kAnimMax = 160;
// These limits are inclusive, because pc_mp_players_sanitize tests with a greater-than: 4 is
// accepted here and 5 is replaced.
constexpr s32 kPartTables = 4;
constexpr s32 kItemKinds = 90;
constexpr s32 kItemClasses = 25;
constexpr s32 kShapes = 60;
// How far a carried item may be drawn from its player.
constexpr s16 kCarryReach = 200;
// Heights beyond these are no place a player stands.
constexpr f32 kLowest = -2000.0f;
constexpr f32 kHighest = 4000.0f;

bool world_ready() { return g_pc_mp_players_world.look != nullptr; }

PcMp* session() { return pc_mp_game_mp(); }

bool in_room(const PcMp* mp) {
    return mp != nullptr && (pc_mp_mode(mp) == PC_MP_HOSTING || pc_mp_mode(mp) == PC_MP_GUEST);
}

// A NaN fails both comparisons and comes back unchanged, so callers check for finite values before
// they clamp.
f32 clampf(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A frame count from a peer: finite and within what any animation runs.
f32 frame_ok(f32 v) { return std::isfinite(v) ? clampf(v, 0.0f, 10000.0f) : 0.0f; }

// A new state of a remote player wanted here: when it stands where the one
// before it stood, the place is told once (verbose), until it moves again.
void note_standing(const PcMpPlayer& p) {
    const s32 slot = p.slot;
    // The same arrival time means the same state seen again in a later frame. Without this return
    // it would be compared with itself and count as standing still.
    if (p.state_ms == s_heard_ms[slot]) return;
    PcMpState s = p.state;
    if (!pc_mp_players_sanitize(&s, nullptr)) return;
    // The bytes of the cleaned positions are compared, so the slightest movement counts. An
    // arrival time of 0 means nothing was heard from the slot yet.
    const bool same = s_heard_ms[slot] != 0 && memcmp(s.pos, s_heard_pos[slot], sizeof s.pos) == 0;
    s_heard_ms[slot] = p.state_ms != 0 ? p.state_ms : 1;
    memcpy(s_heard_pos[slot], s.pos, sizeof s.pos);
    if (!same) {
        s_still_told[slot] = false;
        return;
    }
    if (s_still_told[slot]) return;
    s_still_told[slot] = true;
    if (g_pc_verbose)
        printf("[MP] player %d stands at %.0f,%.0f\n", slot, static_cast<double>(s.pos[0]), static_cast<double>(s.pos[2]));
}

}  // namespace

void pc_mp_players_update_me(void) {
    PcMp* mp = session();
    if (mp == nullptr) return;
    if (!world_ready()) pc_mp_players_world_install();
    PcMpLook look{};
    // A failed call may have filled part of the look, so it is replaced by an empty one.
    if (!g_pc_mp_players_world.look(&look)) look = PcMpLook{};
    look.b[3] = g_pc_ko_mode != 0 ? 1 : 0;
    char name[32], town[32];
    pc_mp_game_my_names(name, town);
    pc_mp_set_me(mp, name, &look);
}

// Hands the session a state in any case. Without a scene or a player it is all zero, and its town
// of 0 makes other machines running pc_mp_players_wanted_here leave this player out.
void pc_mp_players_my_state(void* play) {
    PcMp* mp = session();
    if (mp == nullptr) return;
    if (!world_ready()) pc_mp_players_world_install();
    PcMpState s;
    memset(&s, 0, sizeof s);
    if (play != nullptr && g_pc_mp_players_world.state(play, &s)) {
        s.town = pc_mp_game_my_town();
        s.scene = static_cast<u16>(pc_mp_game_my_scene());
        s.outside = pc_mp_game_my_outside() ? 1 : 0;
        s.reserved = 0;
    } else {
        // Cleared a second time because the state call may have written some fields before it
        // returned false.
        memset(&s, 0, sizeof s);
    }
    s_me = s;
    pc_mp_set_state(mp, &s);
}

const PcMpState* pc_mp_players_me(void) { return &s_me; }

// Works on a copy of the session's list, so changes to out do not reach the session. With a null
// out it just tells whether the slot is listed; when it is not, out stays untouched.
bool pc_mp_players_player_of(s32 slot, PcMpPlayer* out) {
    PcMp* mp = session();
    if (mp == nullptr) return false;
    PcMpPlayer list[8];
    const s32 n = pc_mp_players(mp, list, 8);
    for (s32 i = 0; i < n; i++) {
        if (list[i].slot == slot) {
            if (out != nullptr) *out = list[i];
            return true;
        }
    }
    return false;
}

s32 pc_mp_players_my_slot(void) {
    PcMp* mp = session();
    if (mp == nullptr) return -1;
    PcMpPlayer list[8];
    const s32 n = pc_mp_players(mp, list, 8);
    for (s32 i = 0; i < n; i++)
        if (list[i].used && list[i].local) return list[i].slot;
    return pc_mp_mode(mp) == PC_MP_HOSTING ? 0 : -1;
}

bool pc_mp_players_wanted_here(const PcMpPlayer* p) {
    PcMp* mp = session();
    if (p == nullptr || !p->used || !in_room(mp)) return false;
    // The slot is compared as well, so an entry in this machine's own slot is left out even when
    // it is not marked as local.
    if (p->local || p->slot == pc_mp_players_my_slot()) return false;
    const PcMpState& s = p->state;
    const u32 town = pc_mp_game_my_town();
    // Town 0 is the empty state from pc_mp_players_my_state. Without the first test, two machines
    // with no player loaded would match each other.
    if (s.town == 0 || s.town != town) return false;
    if (s.scene != s_me.scene || s.field_id != s_me.field_id || s.room != s_me.room) return false;
    // Unsigned, so the age stays right when the clock wraps. At now = 10000 a state from 5001 is
    // 4999 ms old and still counts, while one from 5000 does not.
    return mp->now - p->state_ms <= kSilentMs;
}

// Either pointer may be null, and just the given part is cleaned. Out-of-range values are replaced
// or clamped; only a position that is not finite makes it fail, and then before anything was
// changed.
bool pc_mp_players_sanitize(PcMpState* s, PcMpLook* look) {
    if (s != nullptr) {
        if (!std::isfinite(s->pos[0]) || !std::isfinite(s->pos[1]) || !std::isfinite(s->pos[2])) return false;
        f32 fx = 0.0f, fz = 0.0f;
        // The field's extent is used only when a field is loaded and both sizes are above zero.
        // Otherwise x and z stay as sent, finite but not bounded.
        if (world_ready() && g_pc_mp_players_world.field_size(&fx, &fz) && fx > 0.0f && fz > 0.0f) {
            s->pos[0] = clampf(s->pos[0], 0.0f, fx);
            s->pos[2] = clampf(s->pos[2], 0.0f, fz);
        }
        s->pos[1] = clampf(s->pos[1], kLowest, kHighest);
        if (s->move > 3) s->move = 0;
        // The replacement lies outside the accepted range, so it cannot be mistaken for a real
        // index: 160 is kept, 161 becomes 0xFFFF. Cleaning a state twice gives the same result.
        if (s->anim > kAnimMax) s->anim = 0xFFFF;
        if (s->upper_table > kPartTables) s->upper_table = 0;
        if (s->upper_anim > kAnimMax) s->upper_anim = 255;
        if (s->held_kind > kItemKinds) {
            // The class is dropped along with the kind, so a class is not kept for an item that
            // was refused.
            s->held_kind = 0;
            s->held_class = 0;
        }
        if (s->held_class > kItemClasses) s->held_class = 0;
        if (s->held_model > kShapes) s->held_model = 255;
        if (s->held_anim > kShapes) s->held_anim = 255;
        s->anim_frame = frame_ok(s->anim_frame);
        s->upper_frame = frame_ok(s->upper_frame);
        s->held_frame = frame_ok(s->held_frame);
        for (s16& o : s->carried_ofs) o = o < -kCarryReach ? -kCarryReach : (o > kCarryReach ? kCarryReach : o);
    }
    if (look != nullptr) {
        look->b[0] = look->b[0] != 0 ? 1 : 0;
        look->b[1] = static_cast<u8>(look->b[1] & 7);
        if (look->b[2] > 8) look->b[2] = 8;
        // The low byte comes first: b[4] = 0x05 and b[5] = 0x24 give 0x2405, which lies in the
        // first range and is kept. 0x2500 lies in neither, so both bytes become 0.
        const u16 cloth = static_cast<u16>(look->b[4] | (look->b[5] << 8));
        const bool shirt = cloth >= 0x2400 && cloth <= 0x24FE;
        const bool design = cloth >= 0xFD00 && cloth <= 0xFD07;
        if (!shirt && !design) look->b[4] = look->b[5] = 0;
    }
    return true;
}

void pc_mp_players_manage(void* play) {
    PcMp* mp = session();
    if (play == nullptr || !in_room(mp)) return;
    if (!world_ready()) pc_mp_players_world_install();
    if (!g_pc_mp_players_world.can_make(play)) return;
    PcMpPlayer list[8];
    const s32 n = pc_mp_players(mp, list, 8);
    for (s32 i = 0; i < n; i++) {
        const PcMpPlayer& p = list[i];
        // The range test stands first because the slot indexes the tables of eight below.
        if (p.slot < 0 || p.slot > 7 || !pc_mp_players_wanted_here(&p)) continue;
        // Called before the check for an existing puppet, so standing still is also noticed for
        // players whose puppet was made long ago.
        note_standing(p);
        if (s_puppet[p.slot] != nullptr) continue;
        // A copy is cleaned, and the actor is made from that copy's position.
        PcMpState s = p.state;
        if (!pc_mp_players_sanitize(&s, nullptr)) continue;
        void* actor = g_pc_mp_players_world.make(play, p.slot, s.pos, s.angle);
        // A full actor list: the entry stays empty and the next frame tries again.
        if (actor == nullptr) continue;
        s_puppet[p.slot] = actor;
        // The new puppet has no screen position yet; its tag waits until pc_mp_game_puppet_screen
        // is called for the slot.
        s_tag_drawn[p.slot] = false;
        char name[32];
        pc_mp_printable(p.name, name, sizeof name);
        printf("[MP] %s is here\n", name);
        printf("[PC] puppet: slot %d made\n", p.slot);
    }
}

void pc_mp_players_leave(void) {
    for (s32 i = 0; i < 8; i++) {
        s_puppet[i] = nullptr;
        s_tag_drawn[i] = false;
        // Zero marks the slot as not heard, which also makes the stored position void, so that one
        // needs no clearing.
        s_heard_ms[i] = 0;
        s_still_told[i] = false;
    }
}

// Gives the puppet a cleaned copy of its player's state and look. A result of 0 covers a player
// who left the room, went to another scene or fell silent, and in those cases the outputs are not
// written.
s32 pc_mp_game_puppet_target(s32 slot, PcMpState* state, PcMpLook* look) {
    if (slot < 0 || slot > 7) return 0;
    PcMpPlayer p;
    if (!pc_mp_players_player_of(slot, &p) || !pc_mp_players_wanted_here(&p)) return 0;
    if (!pc_mp_players_sanitize(&p.state, &p.look)) return 0;
    if (state != nullptr) *state = p.state;
    if (look != nullptr) *look = p.look;
    return 1;
}

void pc_mp_game_puppet_gone(s32 slot, void* actor) {
    if (slot < 0 || slot > 7 || actor == nullptr) return;
    // The entry is cleared only by the actor it holds. A puppet that goes late, after a new one
    // was made for the slot, must not wipe out the newer entry.
    if (s_puppet[slot] == actor) {
        s_puppet[slot] = nullptr;
        s_tag_drawn[slot] = false;
    }
}

void* pc_mp_game_puppet(s32 slot) { return slot >= 0 && slot < 8 ? s_puppet[slot] : nullptr; }

s32 pc_mp_game_puppet_here(s32 slot) { return pc_mp_game_puppet(slot) != nullptr ? 1 : 0; }

void pc_mp_game_puppet_screen(s32 slot, f32 x, f32 y) {
    if (slot < 0 || slot > 7) return;
    s_tag_x[slot] = x;
    s_tag_y[slot] = y;
    s_tag_frame[slot] = pc_mp_game_frame_count();
    s_tag_drawn[slot] = true;
    if (g_pc_verbose && s_tag_frame[slot] % 300 == 0)
        printf("[MP] player %d drawn at screen %.0f,%.0f\n", slot, static_cast<double>(x), static_cast<double>(y));
}

s32 pc_mp_game_tags(PcMpTag* tags, s32 capacity) {
    PcMp* mp = session();
    if (tags == nullptr || capacity <= 0 || !in_room(mp)) return 0;
    if (!world_ready()) pc_mp_players_world_install();
    s32 w = 0, h = 0;
    g_pc_mp_players_world.window(&w, &h);
    const u32 frame = pc_mp_game_frame_count();
    PcMpPlayer list[8];
    const s32 n = pc_mp_players(mp, list, 8);
    s32 count = 0;
    for (s32 i = 0; i < n && count < capacity; i++) {
        const PcMpPlayer& p = list[i];
        if (p.local || p.slot < 0 || p.slot > 7 || p.slot == pc_mp_players_my_slot()) continue;
        // A tag outlives its last drawing by three frames: drawn in frame 100, it is listed up to
        // frame 103 and gone in 104. The difference is unsigned, so a wrapping frame count does no
        // harm.
        if (s_puppet[p.slot] == nullptr || !s_tag_drawn[p.slot] || frame - s_tag_frame[p.slot] > 3) continue;
        // The output entry is taken only after all tests have passed, so the tags lie without gaps
        // from index 0 and count stays within capacity.
        PcMpTag& t = tags[count++];
        pc_mp_printable(p.name, t.name, sizeof t.name);
        char said[160];
        if (pc_mp_said_lately(p.slot, mp->now, said, sizeof said))
            pc_mp_printable(said, t.text, sizeof t.text);
        else
            t.text[0] = 0;
        // The scale follows the window's height, and x is measured from the centre so that a wide
        // window gets equal margins. In a 1920 x 1080 window k is 4.5, and the point (200, 60)
        // lands at 4.5 * 40 + 960 = 1140 and 4.5 * 60 = 270.
        const f32 k = static_cast<f32>(h) / 240.0f;
        t.x = k * (s_tag_x[p.slot] - 160.0f) + static_cast<f32>(w) / 2.0f;
        t.y = k * s_tag_y[p.slot];
    }
    return count;
}

// The filled world table is left as it is, so functions a test has put there stay in use.
void pc_mp_players_reset_for_test(void) {
    pc_mp_players_leave();
    memset(s_tag_x, 0, sizeof s_tag_x);
    memset(s_tag_y, 0, sizeof s_tag_y);
    memset(s_tag_frame, 0, sizeof s_tag_frame);
    memset(&s_me, 0, sizeof s_me);
}
