// The villagers of a shared town. On the host the villager code reports
// every villager each frame; every 6 frames those reports (or, for a
// villager not reported lately, its placement) go to the guests. A guest
// keeps the latest entry of each villager as the target its villager code
// follows, and every 30 frames makes the villagers of its own acre appear,
// go home or leave as they do at the host's. A guest's talk with a villager
// holds that villager on the host, turned towards the guest.
#include "pc_mp_villagers.h"
#include "pc_mp_game.h"
#include "pc_mp_internal.h"
#include "pc_main.h"

#include <cmath>
#include <cstdio>
#include <cstring>

u32 pc_mp_game_my_town(void);
bool pc_mp_game_shared_town(void);

// A table of callbacks into the game, zero until it is filled in elsewhere. A null `record` counts
// as "no game attached" and stops the steps below; the other entries, except `seen`, are called
// without a null check of their own, so fill them together with `record`.
PcMpNpcWorld g_pc_mp_npc_world = {};

namespace {

constexpr u32 kTargetMs = 1500;
constexpr u32 kPlaceMs = 3000;
constexpr u32 kTalkResendMs = 1000;
// Three times the resend interval, so that a late repeat of a guest's talk message does not let
// the villager go.
constexpr u32 kTalkHoldMs = 3000;
constexpr u32 kHeardMs = 5000;
// In frames. A report stamped in frame 10 still counts in the broadcast of frame 12 (age 2), but
// not in that of frame 18 (age 8).
constexpr u32 kReportAge = 2;

// One table serves both roles: on the host a slot holds the villager's own report and ages by
// `frame`, on a guest it holds the host's entry and ages by `ms`. The stamp the role does not use
// stays 0.
struct Npc {
    u16 id;
    u8 action;
    u8 flags;
    u8 schedule;
    f32 x, y, z;
    s16 angle;
    u32 frame;  // host: the frame of the report
    u32 ms;     // guest: when it arrived
    bool used;
};
struct RoomNpc {
    u16 id;
    s32 room;  // the room's owner word, as the host's game names its room
    u8 action;
    u8 flags;
    f32 x, y, z;
    s16 angle;
    u32 frame;
    u32 ms;
    bool used;
};
// One talk per villager, so the latest guest to start one takes it over. The position is the place
// the villager is held at.
struct Talk {
    u16 id;
    u8 slot;
    bool active;
    u32 ms;
    f32 x, y, z;
};

Npc s_npc[PC_MP_NPCS];
RoomNpc s_npc_room[PC_MP_NPCS];
Talk s_talk[PC_MP_NPCS];
// Guest side: the talk state last sent for each villager and when, so that an unchanged state is
// not sent every frame.
u8 s_talk_told[PC_MP_NPCS];
u32 s_talk_told_ms[PC_MP_NPCS];
// The clock for report ages. Outdoors and rooms have separate counters because each has its own
// frame function; a report must be compared with the counter that stamped it.
u32 s_npc_frame = 0;
u32 s_npc_room_frame = 0;
u32 s_room_log = 0;

bool world() { return g_pc_mp_npc_world.record != nullptr; }
PcMp* session() { return pc_mp_game_mp(); }
bool in_room() {
    PcMp* mp = session();
    return mp != nullptr && (mp->mode == PC_MP_HOSTING || mp->mode == PC_MP_GUEST);
}
bool host_shared() {
    PcMp* mp = session();
    return mp != nullptr && mp->mode == PC_MP_HOSTING && pc_mp_game_shared_town();
}
bool guest_shared() {
    PcMp* mp = session();
    return mp != nullptr && mp->mode == PC_MP_GUEST && pc_mp_game_shared_town();
}
u32 now() { return session() != nullptr ? session()->now : 0; }
bool outdoors() { return g_pc_mp_world.outside != nullptr && g_pc_mp_world.outside(); }

bool record_id(s32 index, u16* id) {
    bool in_house = false;
    return world() && g_pc_mp_npc_world.record(index, id, &in_house);
}

// Actions run from 0 to 3; anything above, from the caller or the network, becomes 3 (9 gives 3).
u8 clean_action(u8 action) { return action > 3 ? 3 : action; }

// Layout: kind, town (4 bytes), for kind 12 the room (2 bytes), count, entries. The entries thus
// start at byte 6 for kind 10 and at byte 8 for kind 12, and both readers rely on these offsets.
// The buffer is sized for the longer header.
void send_entries(u8 kind, s32 room, const PcMpNpcEntry* entries, s32 count) {
    if (count <= 0) return;
    u8 m[8 + PC_MP_NPC_ENTRY * PC_MP_NPCS];
    m[0] = kind;
    mp_put32(m + 1, pc_mp_game_my_town());
    s32 at = 5;
    if (kind == 12) {
        // The room travels as 16 bits, and the guest compares the value it reads with its own room
        // word, so a match needs a room from 0 to 65535.
        mp_put16(m + at, static_cast<u16>(room));
        at += 2;
    }
    m[at++] = static_cast<u8>(count);
    for (s32 i = 0; i < count; i++, at += PC_MP_NPC_ENTRY) pc_mp_npc_entry_pack(entries[i], m + at);
    pc_mp_send_game(session(), -1, false, m, at);
}

void host_outdoors() {
    PcMpNpcEntry entries[PC_MP_NPCS];
    s32 count = 0;
    for (s32 i = 0; i < PC_MP_NPCS; i++) {
        u16 id = 0;
        bool in_house = false;
        if (!g_pc_mp_npc_world.record(i, &id, &in_house)) continue;
        PcMpNpcEntry e{};
        e.index = static_cast<u8>(i);
        e.id = id;
        const Npc& r = s_npc[i];
        // A report is used if it is recent and names the villager the town records at this index
        // now; the id check keeps the report of a former villager from being sent for a new one.
        // Otherwise the entry falls back to the list position, without the fresh flag and with
        // angle and action 0, so guests can place the villager by it but not steer it.
        if (!r.used || r.id != id || s_npc_frame - r.frame > kReportAge) {
            f32 p[3];
            if (!g_pc_mp_npc_world.list_pos(i, p)) continue;
            e.x = pc_mp_npc_unit(p[0]);
            e.y = pc_mp_npc_unit(p[1]);
            e.z = pc_mp_npc_unit(p[2]);
            e.flags = in_house ? (PC_MP_NPC_HIDDEN | PC_MP_NPC_IN_HOUSE) : 0;
        } else {
            e.x = pc_mp_npc_unit(r.x);
            e.y = pc_mp_npc_unit(r.y);
            e.z = pc_mp_npc_unit(r.z);
            e.angle = r.angle;
            e.action = r.action;
            e.flags = static_cast<u8>(r.flags | PC_MP_NPC_FRESH);
            if (g_pc_verbose && s_npc_frame % 300 == 0)
                printf("[MP] villager %d at the host %.0f,%.0f act %d flags %x\n", i, r.x, r.z, r.action, e.flags);
        }
        // Taken from the game for both sorts of entry; the 255 that a report stores in this field
        // is not sent.
        e.schedule = g_pc_mp_npc_world.schedule(i);
        entries[count++] = e;
    }
    send_entries(10, 0, entries, count);
}

// Where each villager here stands beside the host's place.
void guest_log(void* play) {
    if (g_pc_mp_npc_world.seen == nullptr) return;
    for (s32 i = 0; i < PC_MP_NPCS; i++) {
        const Npc& r = s_npc[i];
        PcMpNpcSeen seen{};
        if (!r.used || !g_pc_mp_npc_world.seen(play, i, r.id, &seen)) continue;
        printf("[MP] villager %d here %.0f,%.0f host %.0f,%.0f%s (hide %d schedule %d think %d act %d/%d)\n", i,
               seen.x, seen.z, r.x, r.z, (r.flags & PC_MP_NPC_FRESH) ? "" : " (coarse)", seen.hide, seen.schedule,
               seen.think, seen.action, r.action);
    }
}

// Compares each stored entry with the villager's state here and carries out the one step
// pc_mp_npc_guest_step picks. Entries older than 3 seconds, or whose id differs from the town's
// record at that index, are passed over, so a silent host or a changed villager moves nobody.
void guest_place(void* play) {
    if (play == nullptr || !g_pc_mp_npc_world.place_ready(play)) return;
    if (g_pc_verbose && s_npc_frame % 300 == 0) guest_log(play);
    const u32 t = now();
    for (s32 i = 0; i < PC_MP_NPCS; i++) {
        const Npc& r = s_npc[i];
        u16 id = 0;
        if (!r.used || !record_id(i, &id) || id != r.id || t - r.ms > kPlaceMs) continue;
        const f32 pos[3] = {r.x, r.y, r.z};
        PcMpNpcLocal local{};
        if (!g_pc_mp_npc_world.local(play, i, id, pos, &local)) continue;
        // The step depends on the entry's flags alone, so the other fields can stay zero.
        PcMpNpcEntry e{};
        e.flags = r.flags;
        const PcMpNpcStep step = pc_mp_npc_guest_step(e, local);
        switch (step) {
            case PC_MP_NPC_PLACE:
            case PC_MP_NPC_SPAWN:
                // Spawning shares the placing: the list position and the in-house mark are set
                // first, then the actor is made at the same position.
                g_pc_mp_npc_world.set_list_pos(i, pos);
                g_pc_mp_npc_world.set_in_house(i, (r.flags & PC_MP_NPC_IN_HOUSE) != 0);
                if (step == PC_MP_NPC_SPAWN && g_pc_mp_npc_world.spawn(play, i, id, pos) &&
                    g_pc_verbose)
                    printf("[MP] villager %d out here as the host's\n", i);
                break;
            case PC_MP_NPC_OUT:
                g_pc_mp_npc_world.set_in_house(i, false);
                g_pc_mp_npc_world.remove(play, i, id);
                printf("[MP] villager %d is out at the host's\n", i);
                break;
            case PC_MP_NPC_IN:
                g_pc_mp_npc_world.set_in_house(i, true);
                g_pc_mp_npc_world.remove(play, i, id);
                printf("[MP] villager %d is in its house at the host's\n", i);
                break;
            case PC_MP_NPC_AWAY:
                g_pc_mp_npc_world.remove(play, i, id);
                printf("[MP] villager %d is in another acre at the host's\n", i);
                break;
            default: break;
        }
    }
}

void guest_outdoor_message(const u8* msg, s32 len) {
    const s32 count = msg[5];
    // The count comes from the sender and can be up to 255, so the length must cover all the
    // entries before one is read. A short message is dropped whole.
    if (len < 6 + PC_MP_NPC_ENTRY * count) return;
    const u32 t = now();
    const bool shared = guest_shared();
    for (s32 k = 0; k < count; k++) {
        const PcMpNpcEntry e = pc_mp_npc_entry_read(msg + 6 + PC_MP_NPC_ENTRY * k);
        if (e.index >= PC_MP_NPCS) continue;
        Npc& r = s_npc[e.index];
        r = Npc{e.id, clean_action(e.action), e.flags, e.schedule, static_cast<f32>(e.x), static_cast<f32>(e.y),
                static_cast<f32>(e.z), e.angle, 0, t, true};
        // The entry is stored in any case, but a schedule is forced only in a shared town, for
        // values 0 to 6, and when the id matches the villager recorded here.
        u16 id = 0;
        if (e.schedule <= 6 && shared && record_id(e.index, &id) && id == e.id)
            g_pc_mp_npc_world.force_schedule(e.index, e.schedule);
    }
}

void guest_room_message(const u8* msg, s32 len) {
    const s32 room = mp_get16(msg + 5);
    const s32 count = msg[7];
    if (len < 8 + PC_MP_NPC_ENTRY * count) return;
    const u32 t = now();
    for (s32 k = 0; k < count; k++) {
        const PcMpNpcEntry e = pc_mp_npc_entry_read(msg + 8 + PC_MP_NPC_ENTRY * k);
        if (e.index >= PC_MP_NPCS) continue;
        s_npc_room[e.index] = RoomNpc{e.id, room, clean_action(e.action), e.flags, static_cast<f32>(e.x),
                                      static_cast<f32>(e.y), static_cast<f32>(e.z), e.angle, 0, t, true};
    }
}

void host_talk_message(s32 from, const u8* msg) {
    const s32 index = msg[5];
    // Guests have slots 1 to 7; slot 0 is the host. The caller has already made sure of the 15
    // bytes read here.
    if (index >= PC_MP_NPCS || from < 1 || from > 7) return;
    const u16 id = mp_get16(msg + 6);
    Talk& t = s_talk[index];
    // A start also serves as the repeat: it renews the time that the hold is measured from. An end
    // counts only from the slot that holds the villager, so a guest who was replaced cannot end
    // the other's talk.
    if (msg[8] == 1) {
        t = Talk{id, static_cast<u8>(from), true, now(), static_cast<f32>(static_cast<s16>(mp_get16(msg + 9))),
                 static_cast<f32>(static_cast<s16>(mp_get16(msg + 11))),
                 static_cast<f32>(static_cast<s16>(mp_get16(msg + 13)))};
    } else if (msg[8] == 0 && t.slot == from) {
        t.active = false;
    }
}

// The talking guest's player as the session last heard of it, when it
// stands where the host does.
bool guest_here(s32 slot, f32* x, f32* z) {
    PcMp* mp = session();
    for (const PcMpPlayer& p : mp->players) {
        if (!p.used || p.slot != slot) continue;
        const PcMpState& s = p.state;
        // The player must be in this town and heard of within 5 seconds. Scene, field and room
        // must then equal the host's own, since coordinates from another place would give a
        // meaningless direction.
        if (s.town != pc_mp_game_my_town() || mp->now - p.state_ms > kHeardMs) return false;
        if (s.scene != mp->state.scene || s.field_id != mp->state.field_id || s.room != mp->state.room) return false;
        if (!std::isfinite(s.pos[0]) || !std::isfinite(s.pos[2])) return false;
        *x = s.pos[0];
        *z = s.pos[2];
        return true;
    }
    return false;
}

}  // namespace

// ---- entries ------------------------------------------------------------------------

s16 pc_mp_npc_unit(f32 v) {
    if (!std::isfinite(v)) return 0;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return static_cast<s16>(v);
}

// Writes bytes 0 to 13, so PC_MP_NPC_ENTRY must be at least 14. pc_mp_npc_entry_read uses the same
// offsets; change the two together. Signed values pass through u16 and come back unchanged.
void pc_mp_npc_entry_pack(const PcMpNpcEntry& e, u8 out[PC_MP_NPC_ENTRY]) {
    out[0] = e.index;
    mp_put16(out + 1, e.id);
    out[3] = e.flags;
    out[4] = e.action;
    mp_put16(out + 5, static_cast<u16>(e.x));
    mp_put16(out + 7, static_cast<u16>(e.y));
    mp_put16(out + 9, static_cast<u16>(e.z));
    mp_put16(out + 11, static_cast<u16>(e.angle));
    out[13] = e.schedule;
}

PcMpNpcEntry pc_mp_npc_entry_read(const u8 in[PC_MP_NPC_ENTRY]) {
    PcMpNpcEntry e;
    e.index = in[0];
    e.id = mp_get16(in + 1);
    e.flags = in[3];
    e.action = in[4];
    e.x = static_cast<s16>(mp_get16(in + 5));
    e.y = static_cast<s16>(mp_get16(in + 7));
    e.z = static_cast<s16>(mp_get16(in + 9));
    e.angle = static_cast<s16>(mp_get16(in + 11));
    e.schedule = in[13];
    return e;
}

// Decides without touching the game. A pending villager is placed, or spawned when the host's
// entry is fresh and not hidden and the target acre is the guest's own, or a near one with at most
// 5 present. An existing actor is changed only where the host disagrees, and going in or away
// waits until it is out of view, so that it does not vanish before the player's eyes.
PcMpNpcStep pc_mp_npc_guest_step(const PcMpNpcEntry& e, const PcMpNpcLocal& l) {
    if (l.pending) {
        const bool shown = l.target_own || (l.target_near && l.present <= 5);
        if ((e.flags & PC_MP_NPC_FRESH) && !(e.flags & PC_MP_NPC_HIDDEN) && shown) return PC_MP_NPC_SPAWN;
        return PC_MP_NPC_PLACE;
    }
    if (!l.actor) return PC_MP_NPC_KEEP;
    if (l.actor_near) {
        // Needs bits 0x80 and 0x04 set and 0x01 clear: 0x84 and 0x86 pass, 0x85 and 0x04 do not.
        if ((e.flags & 0x85) == 0x84 && l.hidden) return PC_MP_NPC_OUT;
        if ((e.flags & PC_MP_NPC_HIDDEN) && !l.hidden && !l.in_view) return PC_MP_NPC_IN;
        return PC_MP_NPC_KEEP;
    }
    return l.in_view ? PC_MP_NPC_KEEP : PC_MP_NPC_AWAY;
}

// ---- steps and messages ----------------------------------------------------------------

void pc_mp_villagers_frame(void* play) {
    if (!in_room()) return;
    // Counts in any session, even before the game's table is filled. The host sends on multiples
    // of 6 and a guest places on multiples of 30.
    s_npc_frame++;
    if (!world()) return;
    if (host_shared()) {
        if (s_npc_frame % 6 == 0) host_outdoors();
    } else if (guest_shared() && outdoors() && s_npc_frame % 30 == 0) {
        guest_place(play);
    }
}

// Unlike outdoors there is no fallback to a placement: a villager without a recent report from the
// host's current room is left out, and its entry on the guests goes stale after 1.5 seconds.
void pc_mp_villagers_room_frame(void* /*play*/) {
    if (!in_room()) return;
    s_npc_room_frame++;
    if (!world() || !host_shared() || s_npc_room_frame % 6 != 0) return;
    const s32 room = g_pc_mp_npc_world.room();
    if (room < 0) return;
    PcMpNpcEntry entries[PC_MP_NPCS];
    s32 count = 0;
    for (s32 i = 0; i < PC_MP_NPCS; i++) {
        const RoomNpc& r = s_npc_room[i];
        if (!r.used || r.room != room || s_npc_room_frame - r.frame > kReportAge) continue;
        PcMpNpcEntry e{};
        e.index = static_cast<u8>(i);
        e.id = r.id;
        e.flags = static_cast<u8>(r.flags | PC_MP_NPC_FRESH);
        e.action = r.action;
        e.x = pc_mp_npc_unit(r.x);
        e.y = pc_mp_npc_unit(r.y);
        e.z = pc_mp_npc_unit(r.z);
        e.angle = r.angle;
        e.schedule = 255;
        entries[count++] = e;
    }
    send_entries(12, room, entries, count);
}

// Villager entries are accepted by a guest and only from slot 0, talk messages only by the host.
// The minimum of 6 bytes makes the count or index at byte 5 readable; the longer kinds check their
// own minimum.
void pc_mp_villagers_message(s32 from, const u8* msg, s32 len) {
    if (msg == nullptr || len < 6) return;
    PcMp* mp = session();
    if (mp == nullptr) return;
    switch (msg[0]) {
        case 10:
            if (mp->mode == PC_MP_GUEST && from == 0) guest_outdoor_message(msg, len);
            break;
        case 12:
            if (len >= 8 && mp->mode == PC_MP_GUEST && from == 0) guest_room_message(msg, len);
            break;
        case 17:
            if (len >= 15 && mp->mode == PC_MP_HOSTING) host_talk_message(from, msg);
            break;
        default: break;
    }
}

// Clears the outdoor entries only. Zeroed slots are unused, so the frame counter can run on.
void pc_mp_villagers_reset(void) { memset(s_npc, 0, sizeof s_npc); }

void pc_mp_villagers_talk_reset(void) {
    memset(s_talk, 0, sizeof s_talk);
    memset(s_talk_told, 0, sizeof s_talk_told);
    memset(s_talk_told_ms, 0, sizeof s_talk_told_ms);
}

void pc_mp_villagers_reset_for_test(void) {
    pc_mp_villagers_reset();
    pc_mp_villagers_talk_reset();
    memset(s_npc_room, 0, sizeof s_npc_room);
    s_npc_frame = 0;
    s_npc_room_frame = 0;
    s_room_log = 0;
}

// ---- the villager code's hooks ----------------------------------------------------------

s32 pc_mp_npc_guest(void) { return guest_shared() ? 1 : 0; }

// Called by the villager code on the host; elsewhere it does nothing. A report with a non-finite
// coordinate is dropped, so the previous one stays until it is too old. Only the low four flag
// bits are kept, which leaves the higher ones to this code.
void pc_mp_npc_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z) {
    if (index < 0 || index >= PC_MP_NPCS || !host_shared()) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    s_npc[index] = Npc{id, clean_action(action), static_cast<u8>(flags & 0x0F), 255, x, y, z, angle, s_npc_frame, 0, true};
}

void pc_mp_npc_room_report(s32 index, u16 id, s16 angle, u8 action, u8 flags, f32 x, f32 y, f32 z) {
    if (index < 0 || index >= PC_MP_NPCS || !host_shared() || !world()) return;
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    // Stored with the report, so that one made just before the host changes rooms is not sent for
    // the new room.
    const s32 room = g_pc_mp_npc_world.room();
    s_npc_room[index] = RoomNpc{id,        room, clean_action(action), static_cast<u8>(flags & 0x0F),
                                x,         y,                      z,                    angle,
                                s_npc_room_frame, 0,               true};
}

// Returns 1 with the host's latest values, or 0 with the outputs untouched, and the caller must
// then do without a target. Entries made from a mere placement are refused: they carry no real
// angle or action.
s32 pc_mp_npc_target(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags) {
    if (index < 0 || index >= PC_MP_NPCS || !guest_shared() || !outdoors()) return 0;
    const Npc& r = s_npc[index];
    if (!r.used || r.id != id || !(r.flags & PC_MP_NPC_FRESH) || now() - r.ms > kTargetMs) return 0;
    *x = r.x;
    *y = r.y;
    *z = r.z;
    *angle = r.angle;
    *action = r.action;
    *flags = r.flags;
    return 1;
}

s32 pc_mp_npc_room_target(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle, u8* action, u8* flags) {
    if (index < 0 || index >= PC_MP_NPCS || !guest_shared() || !world()) return 0;
    const RoomNpc& r = s_npc_room[index];
    if (!r.used || r.id != id || now() - r.ms > kTargetMs) return 0;
    const s32 room = g_pc_mp_npc_world.room();
    if (room < 0 || room != r.room) return 0;
    // The counter is shared by all villagers and advances only in verbose mode, so one line is
    // printed per 120 successful calls, not per villager.
    if (g_pc_verbose && ++s_room_log % 120 == 0)
        printf("[MP] room villager %d at the host %.0f,%.0f act %d flags %x\n", index, r.x, r.z, r.action, r.flags);
    *x = r.x;
    *y = r.y;
    *z = r.z;
    *angle = r.angle;
    *action = r.action;
    *flags = r.flags;
    return 1;
}

// Meant to be called repeatedly with the current state. A change is sent at once, a running talk
// again after more than a second, an end once. For a talk begun at 5000 ms the repeat goes out
// with the first call after 6000.
void pc_mp_npc_talking(s32 index, u16 id, s32 talking, f32 x, f32 y, f32 z) {
    if (index < 0 || index >= PC_MP_NPCS) return;
    PcMp* mp = session();
    if (mp == nullptr || mp->mode != PC_MP_GUEST || !pc_mp_game_shared_town()) {
        // Forgets what was told, so a talk that is running when the shared town is back is
        // announced anew.
        s_talk_told[index] = 0;
        return;
    }
    const u8 on = talking != 0 ? 1 : 0;
    if (on == s_talk_told[index] && (on == 0 || mp->now - s_talk_told_ms[index] <= kTalkResendMs)) return;
    u8 m[15];
    m[0] = 17;
    mp_put32(m + 1, pc_mp_game_my_town());
    m[5] = static_cast<u8>(index);
    mp_put16(m + 6, id);
    m[8] = on;
    mp_put16(m + 9, static_cast<u16>(pc_mp_npc_unit(x)));
    mp_put16(m + 11, static_cast<u16>(pc_mp_npc_unit(y)));
    mp_put16(m + 13, static_cast<u16>(pc_mp_npc_unit(z)));
    pc_mp_send_game(mp, 0, true, m, sizeof m);
    s_talk_told[index] = on;
    s_talk_told_ms[index] = mp->now;
}

s32 pc_mp_npc_talk_hold(s32 index, u16 id, f32* x, f32* y, f32* z, s16* angle) {
    PcMp* mp = session();
    if (mp == nullptr || mp->mode != PC_MP_HOSTING || index < 0 || index >= PC_MP_NPCS) return 0;
    Talk& t = s_talk[index];
    if (!t.active || t.id != id) return 0;
    // Ends a talk whose guest fell silent, for instance by leaving without sending the end.
    if (mp->now - t.ms > kTalkHoldMs) {
        t.active = false;
        return 0;
    }
    f32 px = 0, pz = 0;
    // The talk stays active here, so the hold resumes if the guest is found again before the time
    // runs out.
    if (!guest_here(t.slot, &px, &pz)) return 0;
    *x = t.x;
    *y = t.y;
    *z = t.z;
    *angle = static_cast<s16>(static_cast<s32>(std::atan2(px - t.x, pz - t.z) * 10430.378f));
    return 1;
}
