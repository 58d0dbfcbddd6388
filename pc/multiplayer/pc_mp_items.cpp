// The item layer of a shared town. The host is the only writer of record:
// its own changes and the changes it accepts go out as unit sets, a guest's
// change is a request the host accepts or refuses, and a refused guest is put
// right, its pockets included. Every 30 frames the host also compares its
// item layer with the shadow of what it last sent and sends the blocks that
// changed, which repairs whatever a lost change left behind.
#include "pc_mp_items.h"
#include "pc_mp_internal.h"

#include <cstdio>
#include <cstring>

// A nonzero answer makes pc_mp_item_placeable refuse the item number.
s32 mNT_check_unknown(u16 item);

namespace {

// What a unit holds while an action has it in hand. pc_mp_fg_written keeps the value it covers as
// a reservation until the action ends.
constexpr u16 kHold = 0xFFFF;
// Sent as the old item when a held unit has no reservation. pc_mp_arbitrate then skips its
// comparison of the old item with the standing one.
constexpr u16 kUnknown = 0xFFFE;
constexpr s32 kRecent = 64;
constexpr s32 kSent = 16;
constexpr s32 kFixes = 8;
constexpr s32 kReservations = 32;
constexpr s32 kNames = 512;
// Milliseconds that a removal waits for its item to show up in the pockets. An item to be given
// back has no such limit.
constexpr u32 kFixLife = 6000;
constexpr u32 kSameChange = 2999;
// What one guest may ask for: item and buried-flag changes per second (a
// player makes a few), and field requests per ten seconds (one each time it
// steps out of a building).
constexpr u32 kRateWindow = 1000;
constexpr s32 kRateChanges = 30;
constexpr u32 kFieldWindow = 10000;
constexpr s32 kFieldRequests = 3;

// A place in the saved field: block bx 1-5, bz 1-6, and unit ux, uz 0-15 within it.
// pc_mp_unit_saved tests these ranges, and the offset helpers below rely on them.
struct Unit {
    u8 bx, bz, ux, uz;
    bool operator==(const Unit&) const = default;
};

// One accepted or own change on the host, kept in a ring so that a second player's identical
// change can be told from a repeat by the same player. Slot 0 is the host itself.
struct Recent {
    Unit u;
    s32 slot;
    u16 old_item, new_item;
    u32 ms;
};
// A request this guest has made. A refusal echoes the unit and both items, and guest_refused finds
// the entry by them; count is how many of the old item the pockets held beforehand.
struct Sent {
    Unit u;
    u16 old_item, new_item;
    s32 count;
    u32 ms;  // 0: free
};
// A pocket correction that guest_frame still has to carry out: give puts the item back, otherwise
// one copy is removed once the pockets hold more than before.
struct Fix {
    u16 item;
    bool give;
    s32 before;
    u32 ms;  // with bit 0 set; 0: free
};
// The value a unit had before an action covered it with kHold.
struct Reservation {
    Unit u;
    u16 value;
};
// The item and buried-flag count starts at since, the field request count at field_since. A count
// of 0 opens a new window, so zeroed memory is a valid start.
struct Rate {
    u32 since;
    s32 count;
    u32 field_since;
    s32 fields;
    bool told;
};

Recent s_recent[kRecent];
u32 s_nrecent = 0;
Sent s_sent[kSent];
u32 s_nsent = 0;
Fix s_pfix[kFixes];
Reservation s_rsv[kReservations];
s32 s_nrsv = 0;
// While set, pc_mp_fg_written and pc_mp_deposit_written return without sending, so a received
// change is not sent back as a new one.
bool s_applying = false;
// Indexed by block_index, then by 16 * uz + ux; the deposit shadow has one 16-bit row per uz.
u16 s_fg_shadow[PC_MP_FG_BLOCKS][256];
u16 s_dep_shadow[PC_MP_FG_BLOCKS][16];
bool s_fg_shadow_ok = false;
PcMpRealName s_actors[kNames];
// Filled by collect_names and overwritten by its next call. send_blocks reads it, so the names
// have to be collected from the same image first.
PcMpRealName s_names[kNames];
s32 s_nnames = 0;
u32 s_blocks_received = 0;
Rate s_rate[8];
// The pockets as the last multiplayer frame left them: a pick-up puts the
// item into the pockets before it empties the unit, so the count before
// the change is read from here.
u16 s_seen[15];
bool s_seen_ok = false;
// Messages held back by a test's delay.
struct Held {
    s32 from;
    s32 len;
    u8 data[PC_MP_BLOCK_MSG];
};
Held s_held[64];
s32 s_nheld = 0;
s32 s_delay = 0;

PcMpItemsWorld& W() { return g_pc_mp_items_world; }

bool placeholder(u16 v) { return v >= 0xF000 && v <= 0xF149; }
bool hold(u16 v) { return v == kHold; }
bool roaming(u16 v) { return v >= 0x8000 && v <= 0x8FFF; }
bool actor_name(u16 v) { return (v >= 0x5000 && v <= 0x58FF) || roaming(v) || (v >= 0xA000 && v <= 0xA0FF); }
// The top four bits give the kind: 0x2100 is kind 2 and counts, 0x0005 is kind 0 and does not.
bool pocket_item(u16 v) {
    const u16 kind = v >> 12;
    return kind >= 1 && kind <= 3;
}
// A value that no received change may replace or become.
bool untouchable(u16 v) { return placeholder(v) || hold(v) || roaming(v); }

// Blocks run along bx first, five to a row: block 3,2 gives 5 + 2 = 7. The way back is 7 % 5 + 1 =
// 3 and 7 / 5 + 1 = 2.
s32 block_index(s32 bx, s32 bz) { return (bz - 1) * 5 + (bx - 1); }
// A block takes 256 units of two bytes. Block 3,2 unit 4,1 lies 512 * 7 + 2 * 20 = 3624 bytes into
// the grids. Nothing is range-checked here.
u32 unit_offset(s32 bx, s32 bz, s32 ux, s32 uz) {
    return PC_MP_FG_GRIDS + 512u * static_cast<u32>(block_index(bx, bz)) + 2u * static_cast<u32>(16 * uz + ux);
}
u32 row_offset(s32 bx, s32 bz, s32 uz) {
    return PC_MP_FG_DEPOSITS + 32u * static_cast<u32>(block_index(bx, bz)) + 2u * static_cast<u32>(uz);
}

void put16(u8* image, u32 offset, u16 v) { mp_put16(image + offset, v); }

u32 now() { return W().now != nullptr ? W().now() : 0; }
s32 role() { return W().role != nullptr ? W().role() : 0; }
bool verbose() { return W().verbose != nullptr && W().verbose(); }
void send(s32 to, bool reliable, const u8* msg, s32 len) {
    if (W().send != nullptr) W().send(to, reliable, msg, len);
}
u32 town() { return W().town != nullptr ? W().town() : 0; }

// Writes the five bytes that the messages built here start with; callers fill in from m[5].
void head(u8* m, u8 kind) {
    m[0] = kind;
    mp_put32(m + 1, town());
}

Unit unit_of(const u8* p) { return Unit{p[0], p[1], p[2], p[3]}; }

void forget_reservation(const Unit& u) {
    for (s32 i = 0; i < s_nrsv; i++) {
        if (s_rsv[i].u == u) {
            // The last entry moves into the gap, so the order of the table is not kept.
            s_rsv[i] = s_rsv[--s_nrsv];
            return;
        }
    }
}

void note_recent(const Unit& u, s32 slot, u16 old_item, u16 new_item) {
    s_recent[s_nrecent % kRecent] = Recent{u, slot, old_item, new_item, now()};
    s_nrecent++;
}

// Another player made this very change of the unit lately.
bool recent_other(const Unit& u, s32 slot, u16 old_item, u16 new_item) {
    // Walks the ring from the newest entry back. The count stops at 64 because older entries have
    // been overwritten: with 70 noted, k = 1 reads index 69 % 64 = 5.
    const u32 n = s_nrecent < static_cast<u32>(kRecent) ? s_nrecent : static_cast<u32>(kRecent);
    for (u32 k = 1; k <= n; k++) {
        const Recent& r = s_recent[(s_nrecent - k) % kRecent];
        if (!(r.u == u)) continue;
        // The newest entry for the unit decides alone. If it is too old, or the same player made
        // it, the change counts as a repeat and not as a race between two players.
        if (now() - r.ms > kSameChange || r.slot == slot) return false;
        return r.old_item == old_item && r.new_item == new_item;
    }
    return false;
}

void broadcast_unit(const Unit& u, u16 value) {
    u8 m[11];
    head(m, 2);
    m[5] = u.bx;
    m[6] = u.bz;
    m[7] = u.ux;
    m[8] = u.uz;
    mp_put16(m + 9, value);
    send(-1, true, m, sizeof m);
}

// The applying mark is set around every write of a received value.
bool apply_unit(const Unit& u, u16 value) {
    u8* image = W().image != nullptr ? W().image() : nullptr;
    if (image == nullptr) return false;
    s_applying = true;
    const bool wrote = pc_mp_put_unit(image, u.bx, u.bz, u.ux, u.uz, value);
    // A value that was already there or was turned down by pc_mp_put_unit causes no redraw.
    if (wrote && W().outside != nullptr && W().outside() && W().redraw != nullptr) W().redraw();
    s_applying = false;
    return wrote;
}

void apply_deposit(const u8* p, s32 flag) {
    u8* image = W().image != nullptr ? W().image() : nullptr;
    if (image == nullptr) return;
    s_applying = true;
    pc_mp_put_deposit(image, p[0], p[1], p[2], p[3], flag);
    s_applying = false;
}

s32 collect_names(const u8* image) {
    s32 n = W().actors != nullptr ? W().actors(s_actors, kNames) : 0;
    if (n < 0) n = 0;
    if (n > kNames) n = kNames;
    // Keeps the actors whose name the unit's stored value hides, so that messages can carry the
    // real name instead of a placeholder.
    s_nnames = pc_mp_real_names(image, s_actors, n, s_names, kNames);
    return s_nnames;
}

// A guest's item or buried-flag change over its rate: dropped, told once a
// window.
bool over_rate(s32 from) {
    if (from < 0 || from > 7) return true;
    Rate& r = s_rate[from];
    const u32 t = now();
    // The unsigned difference stays right when the millisecond clock wraps.
    if (r.count == 0 || t - r.since >= kRateWindow) {
        r.since = t;
        r.count = 0;
        r.told = false;
    }
    // Unit and buried-flag requests share this count. The 30th in a window still passes and the
    // 31st is dropped; dropped ones go on counting until the window ends.
    if (++r.count <= kRateChanges) return false;
    if (!r.told) printf("[MP] slot %d changes the items too fast: ignored for now\n", from);
    r.told = true;
    return true;
}

bool over_field_rate(s32 from) {
    if (from < 0 || from > 7) return true;
    Rate& r = s_rate[from];
    const u32 t = now();
    if (r.fields == 0 || t - r.field_since >= kFieldWindow) {
        r.field_since = t;
        r.fields = 0;
    }
    // Three requests pass in a window, the fourth is dropped.
    if (++r.fields <= kFieldRequests) return false;
    printf("[MP] slot %d asks for the field too often: ignored\n", from);
    return true;
}

void refuse(s32 to, const Unit& u, u16 answer, u16 old_item, u16 new_item) {
    u8 m[15];
    // Kind 15 carries the value the guest should now show, then its own old and new item, by which
    // it recognises the request.
    head(m, 15);
    m[5] = u.bx;
    m[6] = u.bz;
    m[7] = u.ux;
    m[8] = u.uz;
    mp_put16(m + 9, answer);
    mp_put16(m + 11, old_item);
    mp_put16(m + 13, new_item);
    send(to, true, m, sizeof m);
    printf("[MP] refused kind 15 to slot %d: block %d,%d unit %d,%d %04X -> %04X, the unit holds %04X\n", to, u.bx,
           u.bz, u.ux, u.uz, old_item, new_item, answer);
}

void host_unit_request(s32 from, const u8* m) {
    const Unit u = unit_of(m + 5);
    const u16 old_item = mp_get16(m + 9), new_item = mp_get16(m + 11);
    u8* image = W().image != nullptr ? W().image() : nullptr;
    // The rate test comes last, so a request for a unit outside the saved field does not use up
    // the guest's allowance.
    if (image == nullptr || !pc_mp_unit_saved(u.bx, u.bz, u.ux, u.uz) || over_rate(from)) return;
    u16 answer = 0;
    // The decision has to be made before the write and before note_recent, since it compares the
    // standing value and looks for earlier changes of the unit.
    if (pc_mp_arbitrate(image, from, u.bx, u.bz, u.ux, u.uz, old_item, new_item, &answer) != 0) {
        refuse(from, u, answer, old_item, new_item);
        return;
    }
    apply_unit(u, new_item);
    note_recent(u, from, old_item, new_item);
    // Goes out even when apply_unit wrote nothing because the unit already held the new value.
    broadcast_unit(u, new_item);
    printf("[MP] slot %d changed block %d,%d unit %d,%d: %04X -> %04X\n", from, u.bx, u.bz, u.ux, u.uz, old_item,
           new_item);
}

void host_deposit_request(s32 from, const u8* m, s32 len) {
    if (m[9] > 1 || !pc_mp_unit_saved(m[5], m[6], m[7], m[8]) || over_rate(from)) return;
    apply_deposit(m + 5, m[9]);
    u8 out[10];
    memcpy(out, m, sizeof out);
    // Kinds 3 and 4 share one layout, so the request goes out again with its first byte changed.
    out[0] = 4;
    (void)len;
    send(-1, true, out, sizeof out);
}

// Bit i of blocks stands for block index i.
void send_blocks(s32 to, const u8* image, u32 blocks) {
    u8 m[PC_MP_BLOCK_MSG];
    for (s32 i = 0; i < PC_MP_FG_BLOCKS; i++) {
        if ((blocks >> i & 1) == 0) continue;
        pc_mp_block_message(image, i, town(), s_names, s_nnames, m);
        send(to, true, m, sizeof m);
    }
}

void host_field_request(s32 from) {
    u8* image = W().image != nullptr ? W().image() : nullptr;
    if (image == nullptr || over_field_rate(from)) return;
    collect_names(image);
    send_blocks(from, image, (1u << PC_MP_FG_BLOCKS) - 1);
}

void guest_block(const u8* m) {
    u8* image = W().image != nullptr ? W().image() : nullptr;
    const s32 index = m[5];
    if (image == nullptr || index >= PC_MP_FG_BLOCKS) return;
    const s32 bx = index % 5 + 1, bz = index / 5 + 1;
    s_applying = true;
    // k counts units row by row: k = 37 is ux 5, uz 2.
    for (s32 k = 0; k < 256; k++) {
        const u16 received = mp_get16(m + 6 + 2 * k);
        const u32 o = unit_offset(bx, bz, k & 15, k >> 4);
        const u16 mine = mp_get16(image + o);
        // Placeholders, held units and roaming actors on either side stay as they are, because the
        // guest's own running scene put its own there.
        if (!untouchable(received) && !untouchable(mine)) put16(image, o, received);
    }
    // Buried flags have no such special values, so the rows are taken over whole. They follow the
    // 6-byte head and 512 bytes of units, hence 518.
    for (s32 z = 0; z < 16; z++) put16(image, row_offset(bx, bz, z), mp_get16(m + 518 + 2 * z));
    s_applying = false;
    if (W().outside != nullptr && W().outside() && W().redraw != nullptr) W().redraw();
    s_blocks_received++;
}

void add_fix(u16 item, bool give, s32 before) {
    for (Fix& f : s_pfix) {
        if (f.ms != 0) continue;
        // Bit 0 keeps the time from being 0, which would mark the entry as free; the time is at
        // most one millisecond off.
        f = Fix{item, give, before, now() | 1u};
        return;
    }
}

void guest_refused(const u8* m) {
    const Unit u = unit_of(m + 5);
    const u16 standing = mp_get16(m + 9), old_item = mp_get16(m + 11), new_item = mp_get16(m + 13);
    if (!pc_mp_unit_saved(u.bx, u.bz, u.ux, u.uz)) return;
    // The unit is put right first, whether or not the request is still remembered.
    apply_unit(u, standing);
    // Newest first. With nothing sent yet, s_nsent - k wraps to 4294967295, and % 16 gives 15, a
    // free entry inside the array.
    for (u32 k = 1; k <= static_cast<u32>(kSent); k++) {
        Sent& e = s_sent[(s_nsent - k) % kSent];
        if (e.ms == 0 || !(e.u == u) || e.old_item != old_item || e.new_item != new_item) continue;
        // The change was a pick-up, so the item may already be in the pockets and has to leave
        // them. The opposite case below was a put-down and the item comes back. A change between
        // two non-pocket values needs no correction.
        if (pocket_item(old_item) && !pocket_item(new_item)) {
            add_fix(old_item, false, e.count);
        } else if (!pocket_item(old_item) && pocket_item(new_item)) {
            add_fix(new_item, true, 0);
        }
        // Freed so that a second refusal of the same change cannot correct the pockets twice.
        e.ms = 0;
        return;
    }
}

s32 pocket_count_before(u16 item) {
    // The live pockets serve only until a guest frame has taken its first snapshot.
    if (s_seen_ok) return pc_mp_pocket_count(s_seen, item);
    const u16* pockets = W().pockets != nullptr ? W().pockets() : nullptr;
    return pockets != nullptr ? pc_mp_pocket_count(pockets, item) : 0;
}

}  // namespace

// ---- cores ------------------------------------------------------------------

bool pc_mp_unit_saved(s32 bx, s32 bz, s32 ux, s32 uz) {
    return bx >= 1 && bx <= 5 && bz >= 1 && bz <= 6 && ux >= 0 && ux <= 15 && uz >= 0 && uz <= 15;
}

u16 pc_mp_unit_get(const u8* image, s32 bx, s32 bz, s32 ux, s32 uz) {
    return mp_get16(image + unit_offset(bx, bz, ux, uz));
}

u16 pc_mp_row_get(const u8* image, s32 bx, s32 bz, s32 uz) { return mp_get16(image + row_offset(bx, bz, uz)); }

s32 pc_mp_real_names(const u8* image, const PcMpRealName* actors, s32 nactors, PcMpRealName* out, s32 capacity) {
    s32 n = 0;
    for (s32 i = 0; i < nactors && n < capacity; i++) {
        const PcMpRealName& a = actors[i];
        if (a.name == 0 || roaming(a.name) || !pc_mp_unit_saved(a.bx, a.bz, a.ux, a.uz)) continue;
        // These two names are treated as empty ground.
        const u16 real = a.name == 0x580A || a.name == 0x580B ? 0 : a.name;
        const u16 now_value = pc_mp_unit_get(image, a.bx, a.bz, a.ux, a.uz);
        if (now_value == real) continue;
        // An empty unit is also reported for 0xA008 to 0xA010; for other names an empty unit means
        // that there is nothing to restore. Example: a unit holding 0xF005 under actor 0x5012
        // yields 0x5012.
        if (placeholder(now_value) || hold(now_value) || (now_value == 0 && real >= 0xA008 && real <= 0xA010)) {
            out[n] = a;
            out[n].name = real;
            n++;
        }
    }
    return n;
}

u16 pc_mp_shared_item(const u8* image, s32 bx, s32 bz, s32 ux, s32 uz, const PcMpRealName* names, s32 count) {
    const u16 v = pc_mp_unit_get(image, bx, bz, ux, uz);
    // An ordinary value goes out as stored. Empty, placeholder and held units are looked up in
    // names, and without a match the stored value goes out; a receiving guest_block skips it if it
    // is a placeholder or held.
    if (!placeholder(v) && !hold(v) && v != 0) return v;
    for (s32 i = 0; i < count; i++) {
        const PcMpRealName& r = names[i];
        if (r.bx == bx && r.bz == bz && r.ux == ux && r.uz == uz) return r.name;
    }
    return v;
}

bool pc_mp_put_unit(u8* image, s32 bx, s32 bz, s32 ux, s32 uz, u16 value) {
    if (!pc_mp_unit_saved(bx, bz, ux, uz) || untouchable(value)) return false;
    const u16 v = pc_mp_unit_get(image, bx, bz, ux, uz);
    // False means that nothing was written, which is also the answer for an equal value.
    if (v == value || untouchable(v)) return false;
    put16(image, unit_offset(bx, bz, ux, uz), value);
    return true;
}

bool pc_mp_put_deposit(u8* image, s32 bx, s32 bz, s32 ux, s32 uz, s32 flag) {
    // ux is a bit number here, so it is tested on its own and 0 stands in for it in the range
    // test.
    if (!pc_mp_unit_saved(bx, bz, 0, uz) || ux < 0 || ux > 15) return false;
    u16 row = pc_mp_row_get(image, bx, bz, uz);
    // Changes one bit and leaves the rest of the row: ux 3 set in 0x0001 gives 0x0009, and cleared
    // again gives 0x0001.
    row = flag != 0 ? static_cast<u16>(row | (1u << ux)) : static_cast<u16>(row & ~(1u << ux));
    put16(image, row_offset(bx, bz, uz), row);
    return true;
}

void pc_mp_block_message(const u8* image, s32 index, u32 town_id, const PcMpRealName* names, s32 count, u8* out) {
    const s32 bx = index % 5 + 1, bz = index / 5 + 1;
    // Only this block's names are searched for each unit.
    PcMpRealName mine[kNames];
    s32 n = 0;
    for (s32 i = 0; i < count && n < kNames; i++)
        if (names[i].bx == bx && names[i].bz == bz) mine[n++] = names[i];
    // The message is 6 bytes of head, 512 of units and 32 of buried-flag rows, so out needs room
    // for 550 bytes.
    out[0] = 6;
    mp_put32(out + 1, town_id);
    out[5] = static_cast<u8>(index);
    for (s32 k = 0; k < 256; k++) mp_put16(out + 6 + 2 * k, pc_mp_shared_item(image, bx, bz, k & 15, k >> 4, mine, n));
    for (s32 z = 0; z < 16; z++) mp_put16(out + 518 + 2 * z, pc_mp_row_get(image, bx, bz, z));
}

bool pc_mp_item_placeable(u16 standing, u16 wanted) {
    // Tested first, so that a repeat of the standing value passes whatever that value is.
    if (wanted == standing) return true;
    // Buildings and other actors' places are no player's to change.
    if (actor_name(standing) || untouchable(standing) || standing == kUnknown) return false;
    if (untouchable(wanted) || wanted == kUnknown || actor_name(wanted)) return false;
    const u16 kind = wanted >> 12;
    // This also covers a pick-up: 0x0000 over 0x1005 is allowed, while 0x2100 over 0x1005 fails
    // the last test below.
    if (kind == 0) return true;  // empty ground, plants, holes, stumps
    if (!pocket_item(wanted) || mNT_check_unknown(wanted) != 0) return false;
    // Something from the pockets goes down only where nothing else lies.
    return !pocket_item(standing);
}

s32 pc_mp_arbitrate(const u8* image, s32 from, s32 bx, s32 bz, s32 ux, s32 uz, u16 old_item, u16 new_item,
                    u16* answer) {
    // Returns 0 to accept and 1 to refuse. The image is not written; answer receives the value
    // that the asking side should show.
    const Unit u{static_cast<u8>(bx), static_cast<u8>(bz), static_cast<u8>(ux), static_cast<u8>(uz)};
    const u16 h = pc_mp_unit_get(image, bx, bz, ux, uz);
    if (placeholder(h) || hold(h)) {
        collect_names(image);
        u16 a = pc_mp_shared_item(image, bx, bz, ux, uz, s_names, s_nnames);
        // With no real name known, the asker gets its own old item back, because a placeholder or
        // held value would be turned down by its pc_mp_put_unit.
        if ((placeholder(a) || hold(a)) && old_item != kUnknown) a = old_item;
        *answer = a;
        return 1;
    }
    *answer = h;
    // The asker worked from an outdated view: a request 0x1005 -> 0x0000 on a unit that now holds
    // 0x2100 is refused. A unit that already holds the new value goes on to the next test.
    if (h != old_item && old_item != kUnknown && h != new_item) return 1;
    // Two players picking up one item both ask for 0x1005 -> 0x0000. The second finds 0x0000
    // standing and another player's entry for the same change, and is refused; otherwise both
    // would keep the item.
    if (h == new_item && old_item != new_item && recent_other(u, from, old_item, new_item)) return 1;
    if (!pc_mp_item_placeable(h, new_item)) {
        printf("[MP] slot %d may not put %04X where %04X is: refused\n", from, new_item, h);
        return 1;
    }
    return 0;
}

s32 pc_mp_pocket_count(const u16* pockets, u16 item) {
    s32 n = 0;
    for (s32 i = 0; i < 15; i++) n += pockets[i] == item ? 1 : 0;
    return n;
}

s32 pc_mp_stretches(const u8* view, const u8* shadow, s32 len, s32 unit,
                    void (*emit)(void* ctx, s32 offset, s32 length), void* ctx) {
    if (unit != 2) unit = 1;
    s32 count = 0, start = -1, end = 0;
    // Differences closer than 16 equal bytes join into one stretch. With unit 1, bytes 3 and 10
    // differing give offset 3, length 8; bytes 3 and 30 give two stretches of length 1.
    for (s32 o = 0; o + unit <= len; o += unit) {
        bool differs = memcmp(view + o, shadow + o, static_cast<size_t>(unit)) != 0;
        // A held unit counts as equal, so it neither opens nor extends a stretch.
        if (differs && unit == 2 && mp_get16(view + o) == kHold) differs = false;
        if (differs) {
            if (start < 0) start = o;
            end = o + unit;
        } else if (start >= 0 && o + unit - end >= 16) {
            emit(ctx, start, end - start);
            count++;
            start = -1;
        }
    }
    if (start >= 0) {
        // Closes the stretch still open at the end; its length stops at the last differing unit.
        emit(ctx, start, end - start);
        count++;
    }
    return count;
}

// ---- the game's hooks ---------------------------------------------------------

s32 pc_mp_fg_written(s32 bx, s32 bz, s32 ux, s32 uz, u16 old_item, u16 new_item) {
    PcMpItemsWorld& w = W();
    // Returns 0 for a write that needs no passing on.
    if (w.replaying != nullptr && w.replaying()) return 0;
    // Comes before the session tests, so writes outside a shared town are reported too, but not
    // received ones.
    if (!s_applying && w.autosave != nullptr) w.autosave(old_item, new_item);
    if (s_applying || pc_mp_fg_quiet > 0 || w.shared == nullptr || !w.shared() || w.outside == nullptr ||
        !w.outside() || !pc_mp_unit_saved(bx, bz, ux, uz))
        return 0;
    const Unit u{static_cast<u8>(bx), static_cast<u8>(bz), static_cast<u8>(ux), static_cast<u8>(uz)};
    if (roaming(old_item) || roaming(new_item)) return 0;
    // A placeholder took over the held unit, so the covered value is no longer needed. This has to
    // come before the general placeholder test, which would leave the reservation behind.
    if (hold(old_item) && placeholder(new_item)) {
        forget_reservation(u);
        return 0;
    }
    if (placeholder(old_item) || placeholder(new_item)) return 0;
    if (hold(new_item)) {
        // A second hold over the first keeps the value saved earlier; saving again would record
        // 0xFFFF as the old item.
        if (!hold(old_item) && !actor_name(old_item)) {
            forget_reservation(u);
            if (s_nrsv == kReservations) {
                // When the table is full, the front entry makes room.
                memmove(s_rsv, s_rsv + 1, sizeof s_rsv[0] * (kReservations - 1));
                s_nrsv--;
            }
            s_rsv[s_nrsv++] = Reservation{u, old_item};
        }
        return 0;
    }
    if (hold(old_item) && actor_name(new_item)) {
        forget_reservation(u);
        return 0;
    }
    if (hold(old_item)) {
        // The action ended with an ordinary value. 0x1005 -> 0xFFFF -> 0x0000 thus goes out as the
        // single change 0x1005 -> 0x0000.
        old_item = kUnknown;
        for (s32 i = 0; i < s_nrsv; i++) {
            if (s_rsv[i].u == u) {
                old_item = s_rsv[i].value;
                s_rsv[i] = s_rsv[--s_nrsv];
                break;
            }
        }
    }
    // The action put back what it had covered, so there is nothing to tell.
    if (old_item == new_item) return 0;
    const s32 r = role();
    if (r == 1) {
        // The host's own change needs no request, but it is noted as slot 0 so that a guest's
        // identical change right after it is refused.
        note_recent(u, 0, old_item, new_item);
        broadcast_unit(u, new_item);
    } else if (r == 2) {
        // Recorded before the request goes out, so that a refusal can find it. The guest's own
        // field already shows the change by now.
        s_sent[s_nsent % kSent] = Sent{u, old_item, new_item, pocket_count_before(old_item), now() | 1u};
        s_nsent++;
        u8 m[13];
        head(m, 1);
        m[5] = u.bx;
        m[6] = u.bz;
        m[7] = u.ux;
        m[8] = u.uz;
        mp_put16(m + 9, old_item);
        mp_put16(m + 11, new_item);
        send(0, true, m, sizeof m);
    }
    return 1;
}

// A guest's request made between the host's pick-up finding the item and
// taking it could otherwise be accepted while the host's player still
// pockets the item: both would hold it. The host's own take is refused as
// hers would be (the unit changed, or the same take by another player was
// noted lately); its write then never happens, so nothing is broadcast.
s32 pc_mp_fg_take(s32 bx, s32 bz, s32 ux, s32 uz, u16 item) {
    PcMpItemsWorld& w = W();
    // 1 lets the take go on. Guests get it too, as their takes are judged by the host through the
    // request.
    if (role() != 1 || (w.replaying != nullptr && w.replaying()) || w.shared == nullptr || !w.shared() ||
        w.outside == nullptr || !w.outside() || !pc_mp_unit_saved(bx, bz, ux, uz))
        return 1;
    u8* image = w.image != nullptr ? w.image() : nullptr;
    if (image == nullptr) return 1;
    u16 answer = 0;
    // Judged as slot 0 emptying the unit, by the same rules as a guest's request.
    if (pc_mp_arbitrate(image, 0, bx, bz, ux, uz, item, 0, &answer) == 0) return 1;
    printf("[MP] the host's own take of %04X refused: block %d,%d unit %d,%d holds %04X\n", item, bx, bz, ux, uz,
           answer);
    return 0;
}

s32 pc_mp_deposit_written(s32 bx, s32 bz, s32 ux, s32 uz, s32 flag) {
    PcMpItemsWorld& w = W();
    if ((w.replaying != nullptr && w.replaying()) || s_applying || w.shared == nullptr || !w.shared() ||
        w.outside == nullptr || !w.outside() || !pc_mp_unit_saved(bx, bz, ux, uz))
        return 0;
    const s32 r = role();
    if (r != 1 && r != 2) return 0;
    u8 m[10];
    // The host announces the flag as kind 4; a guest asks slot 0 for it with kind 3.
    head(m, r == 1 ? 4 : 3);
    m[5] = static_cast<u8>(bx);
    m[6] = static_cast<u8>(bz);
    m[7] = static_cast<u8>(ux);
    m[8] = static_cast<u8>(uz);
    m[9] = flag != 0 ? 1 : 0;
    send(r == 1 ? -1 : 0, true, m, sizeof m);
    return 1;
}

// ---- the frame driver's and the dispatcher's entries --------------------------

void pc_mp_items_message(s32 from, const u8* msg, s32 len) {
    // Five bytes are the kind and the town; the cases below test the length that their own fields
    // need.
    if (msg == nullptr || len < 5) return;
    if (s_delay > 0 && s_nheld < 64) {
        Held& h = s_held[s_nheld++];
        h.from = from;
        h.len = len < PC_MP_BLOCK_MSG ? len : PC_MP_BLOCK_MSG;
        memcpy(h.data, msg, static_cast<size_t>(h.len));
        return;
    }
    switch (msg[0]) {
        case 1:
            if (len >= 13) host_unit_request(from, msg);
            break;
        case 2:
            if (len >= 11 && pc_mp_unit_saved(msg[5], msg[6], msg[7], msg[8])) apply_unit(unit_of(msg + 5), mp_get16(msg + 9));
            break;
        case 3:
            if (len >= 10) host_deposit_request(from, msg, len);
            break;
        case 4:
            if (len >= 10 && msg[9] <= 1) apply_deposit(msg + 5, msg[9]);
            break;
        case 5: host_field_request(from); break;
        case 6:
            if (len >= PC_MP_BLOCK_MSG) guest_block(msg);
            break;
        case 15:
            if (len >= 15) guest_refused(msg);
            break;
        default: break;
    }
}

// Reservations describe actions in the scene being left, so they must not supply an old item in
// the next one.
void pc_mp_items_scene_changed(void) { s_nrsv = 0; }

// 0 ends a delay: what was held is handled in the next frame.
void pc_mp_items_delay(s32 frames) { s_delay = frames > 0 ? frames : s_nheld > 0 ? 1 : 0; }

namespace {

void delay_frame() {
    // Counts down once a frame; the messages are handled in the frame in which it reaches 0. By
    // then s_delay is 0, so pc_mp_items_message does not hold them back again.
    if (s_delay == 0 || --s_delay > 0) return;
    const s32 n = s_nheld;
    // Emptied before the loop.
    s_nheld = 0;
    for (s32 i = 0; i < n; i++) pc_mp_items_message(s_held[i].from, s_held[i].data, s_held[i].len);
}

}  // namespace

void pc_mp_items_guest_frame(void) {
    // Comes first, so that a refusal held back until now can have its correction tried in this
    // same frame.
    delay_frame();
    PcMpItemsWorld& w = W();
    u16* pockets = w.pockets != nullptr ? w.pockets() : nullptr;
    if (pockets == nullptr) {
        // Without pockets the old snapshot no longer counts, and pocket_count_before falls back to
        // the live ones.
        s_seen_ok = false;
        return;
    }
    const u32 t = now();
    for (Fix& f : s_pfix) {
        if (f.ms == 0) continue;
        if (f.give) {
            s32 slot = -1;
            for (s32 i = 0; i < 15 && slot < 0; i++)
                if (pockets[i] == 0) slot = i;
            if (slot >= 0) {
                if (w.pocket_set != nullptr) w.pocket_set(slot, f.item);
                if (verbose()) printf("[MP] %04X could not be put down there: back into the pockets\n", f.item);
                f.ms = 0;
            } else if (w.drop_at_feet != nullptr && w.drop_at_feet(f.item)) {
                // Full pockets: the item goes down where the player stands
                // rather than being lost.
                printf("[MP] %04X could not be put down there and the pockets are full: on the ground at her feet\n",
                       f.item);
                f.ms = 0;
            }
            // Else kept until a pocket slot or a unit near her is free.
            continue;
        }
        // The count before the pick-up protects copies the player already had: with 1 before and 2
        // now, one is removed. While the count has not risen, the correction waits.
        if (pc_mp_pocket_count(pockets, f.item) > f.before) {
            for (s32 i = 14; i >= 0; i--) {
                if (pockets[i] != f.item) continue;
                if (w.pocket_set != nullptr) w.pocket_set(i, 0);
                break;
            }
            if (verbose()) printf("[MP] %04X was taken by another player first: out of the pockets\n", f.item);
            f.ms = 0;
        } else if (static_cast<s32>(t - f.ms) > static_cast<s32>(kFixLife)) {
            // The item did not turn up in time. The age is compared as signed because bit 0 can
            // put f.ms one ahead of t: 1000 - 1001 is -1, while unsigned it would look expired at
            // once.
            f.ms = 0;
        }
    }
    // Taken after the corrections, so that a pick-up before the next guest frame is measured
    // against this state.
    memcpy(s_seen, pockets, sizeof s_seen);
    s_seen_ok = true;
}

void pc_mp_items_host_frame(u32 frame) {
    delay_frame();
    u8* image = W().image != nullptr ? W().image() : nullptr;
    if (image == nullptr) return;
    // The first frame after a reset records the field and sends nothing; later comparisons start
    // from there.
    if (!s_fg_shadow_ok) {
        for (s32 i = 0; i < PC_MP_FG_BLOCKS; i++) {
            const s32 bx = i % 5 + 1, bz = i / 5 + 1;
            for (s32 k = 0; k < 256; k++) s_fg_shadow[i][k] = pc_mp_unit_get(image, bx, bz, k & 15, k >> 4);
            for (s32 z = 0; z < 16; z++) s_dep_shadow[i][z] = pc_mp_row_get(image, bx, bz, z);
        }
        s_fg_shadow_ok = true;
        return;
    }
    if (frame % 30 != 0) return;
    // One bit per block index, as send_blocks expects.
    u32 changed = 0;
    for (s32 i = 0; i < PC_MP_FG_BLOCKS; i++) {
        const u8* grid = image + PC_MP_FG_GRIDS + 512u * static_cast<u32>(i);
        const u8* rows = image + PC_MP_FG_DEPOSITS + 32u * static_cast<u32>(i);
        for (s32 z = 0; z < 16; z++) {
            const u16 v = mp_get16(rows + 2 * z);
            if (v != s_dep_shadow[i][z]) {
                s_dep_shadow[i][z] = v;
                changed |= 1u << i;
            }
        }
        for (s32 k = 0; k < 256; k++) {
            const u16 v = mp_get16(grid + 2 * k);
            // Special values leave the shadow alone, so the comparison takes up again once an
            // ordinary value stands there.
            if (v == s_fg_shadow[i][k] || hold(v) || placeholder(v) || roaming(v)) continue;
            // Unit sets do not update this shadow, so a block changed by one also goes out whole
            // at the next comparison.
            s_fg_shadow[i][k] = v;
            changed |= 1u << i;
        }
    }
    if (changed == 0) return;
    // Has to precede send_blocks, which puts these names in place of the placeholders.
    collect_names(image);
    send_blocks(-1, image, changed);
}

void pc_mp_items_reset(void) {
    // Makes the next host frame record the field anew instead of comparing it with an earlier
    // session's.
    s_fg_shadow_ok = false;
    memset(s_rate, 0, sizeof s_rate);
}

void pc_mp_items_reset_for_test(void) {
    memset(s_recent, 0, sizeof s_recent);
    s_nrecent = 0;
    memset(s_sent, 0, sizeof s_sent);
    s_nsent = 0;
    memset(s_pfix, 0, sizeof s_pfix);
    s_nrsv = 0;
    s_applying = false;
    s_fg_shadow_ok = false;
    s_nnames = 0;
    s_blocks_received = 0;
    memset(s_rate, 0, sizeof s_rate);
    s_seen_ok = false;
    s_nheld = 0;
    s_delay = 0;
    pc_mp_fg_quiet = 0;
}
