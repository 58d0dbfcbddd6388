// Finding rooms and reaching them: room codes that carry the host's outside
// address, LAN broadcast discovery and the browse list, the punch that moves
// a join to the address a room answers from, and the outside-address tests.
#include "pc_mp_internal.h"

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
    mp->map_ip = ip;
    mp->map_port = port;
}

bool pc_mp_port_mapped(const PcMp* mp) {
    return mp->map_ip != 0 && mp->map_port != 0 && pc_mp_ip_is_public(mp->map_ip);
}

s32 pc_mp_external_addr(const PcMp* mp, PcNetAddr* out) {
    if (!pc_mp_port_mapped(mp)) return 0;
    *out = PcNetAddr{mp->map_ip, mp->map_port};
    return 1;
}

void pc_mp_room_code(const PcMp* mp, char* out, size_t size) {
    PcNetAddr a{};
    if (!pc_mp_external_addr(mp, &a)) a = PcNetAddr{pc_net_local_ip(), pc_mp_port(mp)};
    pc_mp_code_make(a.ip, a.port, static_cast<u16>(mp->room.id & 0xFFFF), out, size);
}

void pc_mp_browse(PcMp* mp, bool on) {
    if (on && !mp->browse) mp->lan_discovered = 0;
    mp->browse = on ? 1 : 0;
}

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
    if (!pc_net_ip_private(from.ip) && datagram_len < MP_HEADER + MP_ROOM_INFO_SENT) return;
    if (mp_rate_count(mp->discover_rate, from.ip, mp->now, 1000, true) > kAnswersPerSecond) return;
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
    u8 buf[MP_ROOM_INFO_SENT];
    mp_pack_room(mp, buf);
    mp_put64(buf + MP_ROOM_INFO, slot->nonce);
    mp_raw_send(mp, from, PKT_ROOM_INFO, false, 0, buf, MP_ROOM_INFO_SENT, 0);
}

namespace {

// A room new to the list (its texts are the peer's and stay out of the
// log).
void log_listed(const PcMpRoomInfo& r) {
    printf("[MP] listed a room: %u/%u players%s\n", static_cast<u32>(r.players), static_cast<u32>(r.max_players),
           r.version != PC_MP_PROTOCOL ? ", another version" : "");
}

}  // namespace

void mp_handle_room_info(PcMp* mp, PcNetAddr from, const u8* p, s32 len) {
    if (len >= MP_ROOM_INFO) {
        PcMpRoomInfo r;
        mp_unpack_room(p, &r);
        r.host = from;
        r.this_network = pc_net_ip_private(from.ip) ? 1 : 0;
        r.seen = mp->now;
        s32 i = 0;
        while (i < mp->nrooms && mp->rooms[i].id != r.id) i++;
        if (i < mp->nrooms) {
            PcMpRoomInfo& old = mp->rooms[i];
            if (old.this_network && !r.this_network) {
                r.host = old.host;
                r.this_network = 1;
            }
            old = r;
        } else if (mp->nrooms < 32) {
            mp->rooms[mp->nrooms++] = r;
            log_listed(r);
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
        for (s32 i = 0; i < n; i++) mp_send_discover(mp, PcNetAddr{addrs[i], PC_MP_LAN_PORT}, 0);
        mp_send_discover(mp, PcNetAddr{0x7F000001u, PC_MP_LAN_PORT}, 0);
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
