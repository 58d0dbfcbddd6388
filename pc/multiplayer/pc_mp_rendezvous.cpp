// Finding rooms and reaching them: room codes that carry the host's outside
// address, LAN broadcast discovery and the browse list, the punch that moves
// a join to the address a room answers from, and the outside-address tests.
#include "pc_mp_internal.h"
#include "pc_mp_stun.h"

#include <cctype>
#include <cstdio>

static const char kDigits[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Discover answers one address gets per second.
static constexpr s32 kAnswersPerSecond = 4;

void pc_mp_code_make(u32 ip, u16 port, u16 room_low, char* out, size_t size) {
    const u64 v = (static_cast<u64>(ip) << 32) | (static_cast<u64>(port) << 16) | room_low;
    char d[14];
    for (int i = 0; i < 13; i++) d[i] = kDigits[(v >> (5 * (12 - i))) & 31];
    d[13] = 0;
    snprintf(out, size, "%.4s-%.4s-%.5s", d, d + 4, d + 8);
}

s32 pc_mp_code_parse(const char* text, PcNetAddr* addr, u16* room_low) {
    if (text == nullptr) return 0;
    u64 v = 0;
    int n = 0;
    for (const char* c = text; *c != 0; c++) {
        if (*c == '-' || *c == ' ') continue;
        char ch = static_cast<char>(toupper(static_cast<unsigned char>(*c)));
        if (ch == 'O') ch = '0';
        if (ch == 'I' || ch == 'L') ch = '1';
        const char* at = ch != 0 ? strchr(kDigits, ch) : nullptr;
        if (at == nullptr) return 0;
        v = (v << 5) | static_cast<u64>(at - kDigits);
        n++;
    }
    if (n != 13) return 0;
    const u32 ip = static_cast<u32>(v >> 32);
    const u16 port = static_cast<u16>(v >> 16);
    if (ip == 0 || port == 0) return 0;
    addr->ip = ip;
    addr->port = port;
    *room_low = static_cast<u16>(v);
    return 1;
}

bool pc_mp_ip_is_public(u32 ip) {
    const u32 a = ip >> 24;
    if (a == 0 || a == 10 || a == 127 || a >= 224) return false;
    if ((ip & 0xFFC00000u) == 0x64400000u) return false;
    if ((ip & 0xFFFF0000u) == 0xA9FE0000u) return false;
    if ((ip & 0xFFF00000u) == 0xAC100000u) return false;
    if ((ip & 0xFFFF0000u) == 0xC0A80000u) return false;
    return true;
}

void pc_mp_set_port_mapping(PcMp* mp, u32 ip, u16 port) {
    if (mp->map_ip == ip && mp->map_port == port) return;
    mp->map_ip = ip;
    mp->map_port = port;
    // A listed room is announced again with the port the router now opens.
    if (mp->mode == PC_MP_HOSTING && mp->room.listed) mp->rooms_ran = 0;
}

bool pc_mp_port_mapped(const PcMp* mp) {
    if (mp->map_ip == 0 || mp->map_port == 0) return false;
    if (mp->stun[0].report.ip != 0) return mp->map_ip == mp->stun[0].report.ip;
    const u32 seen = pc_dht_external_ip(&mp->dht);
    if (seen != 0) return mp->map_ip == seen;
    return pc_mp_ip_is_public(mp->map_ip);
}

bool pc_mp_external_port_known(const PcMp* mp) { return mp->stun[0].report.ip != 0 || pc_mp_port_mapped(mp); }

s32 pc_mp_external_addr(const PcMp* mp, PcNetAddr* out) {
    if (pc_mp_port_mapped(mp)) {
        *out = PcNetAddr{mp->map_ip, mp->map_port};
        return 1;
    }
    if (mp->stun[0].report.ip != 0) {
        *out = mp->stun[0].report;
        return 1;
    }
    const u32 seen = pc_dht_external_ip(&mp->dht);
    if (seen != 0) {
        *out = PcNetAddr{seen, pc_mp_port(mp)};
        return 1;
    }
    return 0;
}

bool pc_mp_internet_ready(const PcMp* mp) {
    for (s32 slot = 0; slot < 3; slot++)
        if (pc_dht_lookup_responses(&mp->dht, slot) > 0) return true;
    return false;
}

void pc_mp_add_bootstrap(PcMp* mp, PcNetAddr addr) { pc_dht_add_bootstrap(&mp->dht, addr); }

void pc_mp_set_stun(PcMp* mp, PcNetAddr addr) {
    mp->stun[0].server = addr;
    mp->stun[0].asked = 0;
}

void pc_mp_set_stun2(PcMp* mp, PcNetAddr addr) {
    mp->stun[1].server = addr;
    mp->stun[1].asked = 0;
}

s32 pc_mp_nat_varies(const PcMp* mp) {
    const PcNetAddr a = mp->stun[0].report, b = mp->stun[1].report;
    if (a.ip == 0 || b.ip == 0) return -1;
    return pc_net_addr_equal(a, b) ? 0 : 1;
}

void pc_mp_room_code(const PcMp* mp, char* out, size_t size) {
    PcNetAddr a{};
    if (!pc_mp_external_addr(mp, &a)) a = PcNetAddr{pc_net_local_ip(), pc_mp_port(mp)};
    pc_mp_code_make(a.ip, a.port, static_cast<u16>(mp->room.id & 0xFFFF), out, size);
}

void pc_mp_browse(PcMp* mp, bool on) {
    if (on && !mp->browse) {
        mp->lan_discovered = 0;
        mp->rooms_ran = 0;
    }
    mp->browse = on ? 1 : 0;
}

void pc_mp_set_lan_port(PcMp* mp, u16 port) { mp->lan_port = port; }

s32 pc_mp_rooms(const PcMp* mp, PcMpRoomInfo* out, s32 capacity) {
    s32 n = 0;
    for (; n < mp->nrooms && n < capacity; n++) out[n] = mp->rooms[n];
    return n;
}

void mp_handle_discover(PcMp* mp, PcNetAddr from, const u8* p, s32 len, s32 datagram_len) {
    if (mp->mode != PC_MP_HOSTING || len < 8 || mp_get16(p + 4) != PC_MP_PROTOCOL) return;
    const u16 asked = mp_get16(p + 6);
    if (asked == 0 ? !mp->room.listed : asked != (mp->room.id & 0xFFFF)) return;
    // The answer is larger than a bare discover: from outside the private
    // ranges only a discover as large as the answer is answered (this
    // program's are), so a forged source cannot be sent more than it sent.
    if (!pc_net_ip_private(from.ip) && datagram_len < MP_HEADER + MP_ROOM_INFO_ANSWER) return;
    if (mp_rate_count(mp->discover_rate, from.ip, mp->now, 1000, true) > kAnswersPerSecond) return;
    mp_send_room_info(mp, from, mp_get32(p));
}

void mp_send_room_info(PcMp* mp, PcNetAddr from, u32 echo) {
    // One nonce per address while it lasts: a join crossing a repeated
    // discover still proves over the nonce it holds.
    PcMpNonce* slot = nullptr;
    PcMpNonce* oldest = &mp->nonces[0];
    for (PcMpNonce& n : mp->nonces) {
        if (n.nonce != 0 && pc_net_addr_equal(n.addr, from) && mp->now - n.made <= 60000) {
            slot = &n;
            break;
        }
        if (n.nonce == 0 || static_cast<s32>(n.made - oldest->made) < 0) oldest = &n;
    }
    if (slot == nullptr) {
        slot = oldest;
        *slot = PcMpNonce{from, mp_random64(), mp->now};
    }
    u8 buf[MP_ROOM_INFO_ANSWER];
    mp_pack_room(mp, buf);
    mp_put64(buf + MP_ROOM_INFO, slot->nonce);
    mp_put32(buf + MP_ROOM_INFO_SENT, echo);
    mp_raw_send(mp, from, PKT_ROOM_INFO, false, 0, buf, MP_ROOM_INFO_ANSWER, 0);
}

namespace {

// A room new to the list (its texts are the peer's and stay out of the
// log), said once: a room that comes back after it was pushed out or aged
// is not said again.
void log_listed(PcMp* mp, const PcMpRoomInfo& r) {
    for (u32 id : mp->rooms_logged)
        if (id == r.id) return;
    mp->rooms_logged[mp->rooms_logged_next] = r.id;
    mp->rooms_logged_next = (mp->rooms_logged_next + 1) % PC_MP_ROOMS_LOGGED;
    printf("[MP] listed a room: %u/%u players%s\n", static_cast<u32>(r.players), static_cast<u32>(r.max_players),
           r.version != PC_MP_PROTOCOL ? ", another version" : "");
}

// The entry to give up among those `from_address` picks (one address's, or
// all): the stalest that did not answer a discover, else, for a room that
// did answer, the stalest that did; -1 when the new room must wait.
s32 room_to_give_up(const PcMp* mp, const PcMpRoomInfo& r, bool one_address) {
    s32 quiet = -1, answered = -1;
    for (s32 k = 0; k < mp->nrooms; k++) {
        const PcMpRoomInfo& e = mp->rooms[k];
        if (one_address && e.host.ip != r.host.ip) continue;
        s32& pick = e.answered ? answered : quiet;
        if (pick < 0 || mp->now - e.seen > mp->now - mp->rooms[pick].seen) pick = k;
    }
    if (quiet >= 0) return quiet;
    return r.answered ? answered : -1;
}

// A room not yet in the list. One address (whatever its ports) holds at most
// PC_MP_ROOMS_PER_ADDRESS rooms, and a full list makes room by the same
// rule: a room that did not answer gives way first, and never pushes out
// one that did, so a sender making up rooms neither fills the list nor
// keeps a host answering this program's discovers out of it.
void list_new_room(PcMp* mp, const PcMpRoomInfo& r) {
    s32 same = 0;
    for (s32 k = 0; k < mp->nrooms; k++) same += mp->rooms[k].host.ip == r.host.ip ? 1 : 0;
    s32 at = -1;
    if (same >= PC_MP_ROOMS_PER_ADDRESS) at = room_to_give_up(mp, r, true);
    else if (mp->nrooms < PC_MP_ROOM_LIST) at = mp->nrooms++;
    else at = room_to_give_up(mp, r, false);
    if (at < 0) return;
    mp->rooms[at] = r;
    log_listed(mp, r);
}

}  // namespace

// Whether a room info from the address was asked for: a discover went to
// it lately, or, while looking on the LAN, it is of this network (answers to
// a broadcast come from addresses no one could name before).
static bool was_asked(const PcMp* mp, PcNetAddr from) {
    constexpr u32 kAskedLife = 30000;
    for (const PcMpAsked& a : mp->asked)
        if (a.at != 0 && pc_net_addr_equal(a.addr, from) && mp->now - a.at <= kAskedLife) return true;
    return mp->lan_discovered && mp->now - mp->lan_discover <= 5000 && pc_net_ip_private(from.ip);
}

void mp_handle_room_info(PcMp* mp, PcNetAddr from, const u8* p, s32 len) {
    // The list is filled only while looking for rooms, never in a room.
    const bool listing = mp->browse && (mp->mode == PC_MP_NONE || mp->mode == PC_MP_JOINING);
    if (len >= MP_ROOM_INFO && listing && was_asked(mp, from)) {
        PcMpRoomInfo r;
        mp_unpack_room(p, &r);
        r.host = from;
        r.this_network = pc_net_ip_private(from.ip) ? 1 : 0;
        r.seen = mp->now;
        r.answered = len >= MP_ROOM_INFO_ANSWER && mp_get32(p + MP_ROOM_INFO_SENT) == mp->discover_nonce ? 1 : 0;
        s32 i = 0;
        while (i < mp->nrooms && mp->rooms[i].id != r.id) i++;
        if (i < mp->nrooms) {
            PcMpRoomInfo& old = mp->rooms[i];
            // A room that answered is not taken over by a room info from
            // another address that did not.
            if (!old.answered || r.answered || pc_net_addr_equal(old.host, r.host)) {
                if (old.this_network && !r.this_network) {
                    r.host = old.host;
                    r.this_network = 1;
                }
                if (pc_net_addr_equal(old.host, r.host)) r.answered = r.answered || old.answered;
                old = r;
            }
        } else {
            list_new_room(mp, r);
        }
    }
    mp_joiner_room_info(mp, from, p, len);
}

void mp_handle_punch(PcMp* mp, PcNetAddr from, const MpHeader& h) {
    if (mp->mode != PC_MP_JOINING || pc_net_addr_equal(from, mp->join_target)) return;
    if ((h.room & 0xFFFF) != (mp->join_room & 0xFFFF)) return;
    char a[32], b[32];
    pc_net_addr_str(from, a, sizeof a);
    pc_net_addr_str(mp->join_target, b, sizeof b);
    // Only the address the code names may move the join to another port;
    // anyone else could steer a joiner (and its password proof) elsewhere.
    if (from.ip != mp->join_target.ip) {
        if (mp->now - mp->punch_logged > 5000 || mp->punch_logged == 0) {
            printf("[MP] ignored a punch from %s (the code says %s)\n", a, b);
            mp->punch_logged = mp->now != 0 ? mp->now : 1;
        }
        return;
    }
    printf("[MP] the room answered from %s (the code says %s): joining there\n", a, b);
    mp->join_target = from;
    mp->peers[0].addr = from;
    mp_send_join(mp);
}

void mp_browse_tick(PcMp* mp) {
    if (mp->browse && (!mp->lan_discovered || mp->now - mp->lan_discover > 2000)) {
        u32 addrs[16];
        const s32 n = pc_net_broadcast_addrs(addrs, 16);
        for (s32 i = 0; i < n; i++) mp_send_discover(mp, PcNetAddr{addrs[i], mp->lan_port}, 0);
        mp_send_discover(mp, PcNetAddr{0x7F000001u, mp->lan_port}, 0);
        mp->lan_discover = mp->now;
        mp->lan_discovered = 1;
    }
    for (s32 i = 0; i < mp->nrooms;) {
        const u32 limit = mp->rooms[i].this_network ? 9000 : 39000;
        if (mp->now - mp->rooms[i].seen > limit) {
            mp->rooms[i] = mp->rooms[--mp->nrooms];
        } else {
            i++;
        }
    }
}

namespace {

constexpr s32 kSlotRooms = 0;
constexpr s32 kSlotSeek = 1;
constexpr s32 kSlotPunch = 2;
// Addresses from the DHT are anyone's say: each gets at most this many
// datagrams in its window, and one round sends at most so many in all.
constexpr s32 kPerDestination = 4;
constexpr u32 kDestinationWindow = 30000;
constexpr s32 kPerRound = 32;

void key_of(const char* text, u8 out[20]) { pc_dht_key(text, out); }

void punch_key(PcNetAddr a, u16 room_low, u8 out[20]) {
    char text[64];
    snprintf(text, sizeof text, "ostrel-port/v1/punch/%08x/%u/%04x", a.ip, static_cast<u32>(a.port),
             static_cast<u32>(room_low));
    pc_dht_key(text, out);
}

bool send_allowed(PcMp* mp, PcNetAddr to, s32* budget) {
    if (*budget <= 0) return false;
    if (mp_rate_count(mp->dht_sends, to.ip, mp->now, kDestinationWindow, false) >= kPerDestination) return false;
    mp_rate_count(mp->dht_sends, to.ip, mp->now, kDestinationWindow, true);
    (*budget)--;
    return true;
}

bool used_peer(const PcMp* mp, PcNetAddr a) {
    for (const PcMpPeer& p : mp->peers)
        if (p.used && pc_net_addr_equal(p.addr, a)) return true;
    return false;
}

void stun_tick(PcMp* mp) {
    if (mp->mode != PC_MP_HOSTING && mp->mode != PC_MP_JOINING && !mp->browse) return;
    for (PcMpStun& s : mp->stun) {
        if (s.server.ip == 0 || s.server.port == 0 || s.report.ip != 0) continue;
        if (s.asked && mp->now - s.sent <= 5000) continue;
        u8 msg[20];
        pc_stun_request(msg, s.tid);
        pc_net_send(mp->net, s.server, msg, sizeof msg);
        s.sent = mp->now;
        s.asked = 1;
    }
}

// A new local address (another network, a new lease) makes every outside
// address learnt so far stale: it is asked for again and rooms announced
// again.
void local_watch(PcMp* mp) {
    if (mp->mode == PC_MP_NONE && !mp->browse) return;
    if (mp->local_checked != 0 && mp->now - mp->local_checked <= 5000) return;
    mp->local_checked = mp->now != 0 ? mp->now : 1;
    const u32 ip = pc_net_local_ip();
    if (ip == 0) return;
    if (mp->local_ip != 0 && ip != mp->local_ip) {
        printf("[MP] the local address changed: asking for the outside address again\n");
        for (PcMpStun& s : mp->stun) {
            s.report = PcNetAddr{};
            s.asked = 0;
        }
        pc_dht_forget_external(&mp->dht);
        mp->rooms_ran = 0;
        mp->punch_ran = 0;
    }
    mp->local_ip = ip;
}

void host_lookups(PcMp* mp) {
    PcDht* dht = &mp->dht;
    const u32 now = mp->now;
    u8 key[20];
    PcNetAddr found[64];
    if (mp->room.listed) {
        if (!mp->rooms_ran || now - mp->rooms_at > 600000) {
            key_of("ostrel-port/v1/rooms", key);
            pc_dht_lookup(dht, kSlotRooms, key, true, now);
            if (pc_mp_port_mapped(mp)) pc_dht_lookup_port(dht, kSlotRooms, mp->map_port);
            mp->rooms_ran = 1;
            mp->rooms_at = now;
        }
        if (!mp->seek_ran || now - mp->seek_at > 15000) {
            key_of("ostrel-port/v1/seek", key);
            pc_dht_lookup(dht, kSlotSeek, key, false, now);
            mp->seek_ran = 1;
            mp->seek_at = now;
            mp->seek_pending = 1;
        }
    }
    if (mp->seek_pending && !pc_dht_lookup_running(dht, kSlotSeek)) {
        mp->seek_pending = 0;
        s32 budget = kPerRound;
        const s32 n = pc_dht_lookup_peers(dht, kSlotSeek, found, 64);
        for (s32 i = 0; i < n; i++)
            if (send_allowed(mp, found[i], &budget)) mp_send_room_info(mp, found[i], 0);
    }
    PcNetAddr ext{};
    if (pc_mp_external_addr(mp, &ext) && (!mp->punch_ran || now - mp->punch_at > 8000)) {
        if (mp->punch_alt) {
            if (mp->stun[0].report.ip != 0) {
                ext = mp->stun[0].report;
            } else if (pc_dht_external_ip(dht) != 0) {
                ext = PcNetAddr{pc_dht_external_ip(dht), pc_mp_port(mp)};
            }
        }
        mp->punch_alt = !mp->punch_alt;
        punch_key(ext, static_cast<u16>(mp->room.id & 0xFFFF), key);
        pc_dht_lookup(dht, kSlotPunch, key, false, now);
        mp->punch_ran = 1;
        mp->punch_at = now;
        mp->punch_pending = 1;
    }
    if (mp->punch_pending && !pc_dht_lookup_running(dht, kSlotPunch)) {
        mp->punch_pending = 0;
        // One punch to the port a joiner announced: the DHT's addresses
        // carry no proof that they know the room, so no range of ports is
        // swept toward them.
        s32 budget = kPerRound;
        const s32 n = pc_dht_lookup_peers(dht, kSlotPunch, found, 64);
        for (s32 i = 0; i < n; i++) {
            if (used_peer(mp, found[i]) || !send_allowed(mp, found[i], &budget)) continue;
            mp_raw_send(mp, found[i], PKT_PUNCH, false, 0, nullptr, 0, 0);
        }
    }
}

void browse_lookups(PcMp* mp) {
    PcDht* dht = &mp->dht;
    const u32 now = mp->now;
    u8 key[20];
    if (!mp->rooms_ran || now - mp->rooms_at > 20000) {
        key_of("ostrel-port/v1/rooms", key);
        pc_dht_lookup(dht, kSlotRooms, key, false, now);
        mp->rooms_ran = 1;
        mp->rooms_at = now;
        mp->rooms_looking = 1;
        mp->dht_asked = 0;
    }
    if (mp->rooms_looking) {
        PcNetAddr found[64];
        const s32 n = pc_dht_lookup_peers(dht, kSlotRooms, found, 64);
        if (n < mp->dht_asked) mp->dht_asked = 0;
        s32 budget = kPerRound;
        for (s32 i = mp->dht_asked; i < n; i++)
            if (send_allowed(mp, found[i], &budget)) mp_send_discover(mp, found[i], 0);
        mp->dht_asked = n;
        if (!pc_dht_lookup_running(dht, kSlotRooms)) {
            mp->rooms_looking = 0;
            mp->dht_asked = 0;
        }
    }
    if (!mp->seek_ran || now - mp->seek_at > 300000) {
        key_of("ostrel-port/v1/seek", key);
        pc_dht_lookup(dht, kSlotSeek, key, true, now);
        mp->seek_ran = 1;
        mp->seek_at = now;
    }
}

void start_join_punch(PcMp* mp) {
    u8 key[20];
    punch_key(mp->join_target, static_cast<u16>(mp->join_room & 0xFFFF), key);
    pc_dht_lookup(&mp->dht, kSlotPunch, key, true, mp->now);
}

}  // namespace

void mp_rendezvous_reset(PcMp* mp) {
    mp->rooms_ran = mp->seek_ran = mp->punch_ran = 0;
    mp->rooms_looking = mp->seek_pending = mp->punch_pending = 0;
    mp->dht_asked = 0;
    mp->punch_alt = 0;
}

void mp_rendezvous_join(PcMp* mp) {
    if (pc_dht_bootstrap_count(&mp->dht) > 0) start_join_punch(mp);
}

void mp_handle_stun(PcMp* mp, PcNetAddr from, const u8* data, s32 len) {
    for (PcMpStun& s : mp->stun) {
        // The id proves the answer follows our request; the address that it
        // comes from the server asked.
        if (!s.asked || s.server.ip == 0 || !pc_net_addr_equal(from, s.server)) continue;
        PcNetAddr seen{};
        if (pc_stun_parse(data, len, s.tid, &seen) && seen.ip != 0 && seen.port != 0) {
            s.report = seen;
            return;
        }
    }
}

void mp_internet_tick(PcMp* mp) {
    local_watch(mp);
    stun_tick(mp);
    if (pc_dht_bootstrap_count(&mp->dht) == 0) return;
    pc_dht_tick(&mp->dht, mp->now);
    if (mp->mode == PC_MP_HOSTING) {
        host_lookups(mp);
    } else if (mp->mode == PC_MP_NONE && mp->browse && !mp->browse_lan_only) {
        browse_lookups(mp);
    } else if (mp->mode == PC_MP_JOINING) {
        if (!pc_dht_lookup_running(&mp->dht, kSlotPunch) && mp->now - mp->punch_at > 30000) {
            start_join_punch(mp);
            mp->punch_at = mp->now;
        }
    }
}
