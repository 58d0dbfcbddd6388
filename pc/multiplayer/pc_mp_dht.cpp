// The DHT client: bencoded get_peers and announce_peer queries toward the
// nodes nearest a key, the answers that bring peers and nearer nodes, and
// the ping answer. Every byte of a received message is untrusted.
#include "pc_mp_dht.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr s32 kMaxDepth = 32;
constexpr s64 kMaxString = 1048576;
constexpr u32 kQueryTimeout = 1500;
constexpr u32 kLookupCap = 25000;
constexpr s32 kOutstanding = 4;
constexpr s32 kAnsweredEnough = 8;
constexpr s32 kAnnounces = 8;

const u8* skip(const u8* p, const u8* end, s32 depth) {
    if (p == nullptr || p >= end || depth > kMaxDepth) return nullptr;
    if (*p == 'i') {
        p++;
        if (p < end && *p == '-') p++;
        s32 digits = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            p++;
            if (++digits > 20) return nullptr;
        }
        if (digits == 0 || p >= end || *p != 'e') return nullptr;
        return p + 1;
    }
    if (*p == 'l' || *p == 'd') {
        const bool dict = *p == 'd';
        p++;
        while (p < end && *p != 'e') {
            // A dictionary's keys are strings.
            if (dict && !(*p >= '0' && *p <= '9')) return nullptr;
            p = skip(p, end, depth + 1);
            if (p == nullptr) return nullptr;
            if (dict) {
                if (p >= end || *p == 'e') return nullptr;
                p = skip(p, end, depth + 1);
                if (p == nullptr) return nullptr;
            }
        }
        return p < end ? p + 1 : nullptr;
    }
    const u8* s = nullptr;
    s32 n = 0;
    return pc_bdec_str(p, end, &s, &n);
}

bool private_ok(u32 ip) { return pc_net_ip_private(ip); }

// An address a node may be sent to: public or in a private range, never
// 0.0.0.0/8, multicast or broadcast.
bool sendable(PcNetAddr a) {
    if (a.ip == 0 || a.port == 0) return false;
    return private_ok(a.ip) || ((a.ip >> 24) != 0 && (a.ip >> 24) < 224);
}

bool nearer(const u8* a, const u8* b, const u8* key) {
    for (int i = 0; i < 20; i++) {
        const u8 da = a[i] ^ key[i];
        const u8 db = b[i] ^ key[i];
        if (da != db) return da < db;
    }
    return false;
}

// The place a candidate with this id goes (the end without one).
s32 place_of(const PcDhtLookup* l, const u8* id) {
    if (id == nullptr) return l->ncands;
    for (s32 i = 0; i < l->ncands; i++)
        if (l->cands[i].has_id && nearer(id, l->cands[i].id, l->info_hash)) return i;
    return l->ncands;
}

bool insert_at(PcDhtLookup* l, s32 at, const PcDhtCandidate& c) {
    if (at >= PC_DHT_CANDIDATES) return false;
    if (l->ncands == PC_DHT_CANDIDATES) l->ncands--;
    memmove(&l->cands[at + 1], &l->cands[at], sizeof(PcDhtCandidate) * static_cast<size_t>(l->ncands - at));
    l->cands[at] = c;
    l->ncands++;
    return true;
}

void add_cand(PcDhtLookup* l, const u8* id, PcNetAddr addr) {
    for (s32 i = 0; i < l->ncands; i++)
        if (pc_net_addr_equal(l->cands[i].addr, addr)) return;
    PcDhtCandidate c{};
    if (id != nullptr) {
        memcpy(c.id, id, 20);
        c.has_id = 1;
    }
    c.addr = addr;
    insert_at(l, place_of(l, id), c);
}

void send_query(PcDht* dht, s32 slot, s32 index, PcNetAddr to, bool announce) {
    PcDhtLookup* l = &dht->slots[slot];
    u8 buf[320];
    PcBenc b{buf, announce ? 320 : 256, 0, true};
    u8 t[PC_DHT_TID] = {static_cast<u8>(slot), static_cast<u8>(announce ? 255 : index), l->counter};
    memcpy(t + 3, l->secret, 4);
    b_raw(&b, "d1:ad2:id");
    b_str(&b, dht->node_id, 20);
    if (announce) {
        const PcDhtCandidate& c = l->cands[index];
        b_raw(&b, "12:implied_port");
        b_int(&b, l->announce_port == 0 ? 1 : 0);
        b_raw(&b, "9:info_hash");
        b_str(&b, l->info_hash, 20);
        b_raw(&b, "4:port");
        b_int(&b, l->announce_port != 0 ? l->announce_port : pc_net_port(dht->net));
        b_raw(&b, "5:token");
        b_str(&b, c.token, c.token_len);
        b_raw(&b, "e1:q13:announce_peer");
    } else {
        b_raw(&b, "9:info_hash");
        b_str(&b, l->info_hash, 20);
        b_raw(&b, "e1:q9:get_peers");
    }
    b_raw(&b, "2:roi1e1:t");
    b_str(&b, t, PC_DHT_TID);
    b_raw(&b, "1:y1:qe");
    if (b.ok) pc_net_send(dht->net, to, buf, static_cast<size_t>(b.len));
}

void tick_slot(PcDht* dht, s32 slot, u32 now) {
    PcDhtLookup* l = &dht->slots[slot];
    s32 outstanding = 0;
    for (s32 i = 0; i < l->ncands; i++) {
        PcDhtCandidate& c = l->cands[i];
        if (c.state != 1) continue;
        if (now - c.asked > kQueryTimeout) {
            c.state = 3;
        } else {
            outstanding++;
        }
    }
    s32 answered = 0, fresh = 0;
    for (s32 i = 0; i < l->ncands && answered < kAnsweredEnough; i++) {
        PcDhtCandidate& c = l->cands[i];
        if (c.state == 2) {
            answered++;
        } else if (c.state == 0) {
            fresh++;
            if (outstanding < kOutstanding) {
                c.state = 1;
                c.asked = now;
                outstanding++;
                send_query(dht, slot, i, c.addr, false);
            }
        }
    }
    const bool done = outstanding == 0 && (fresh == 0 || answered >= kAnsweredEnough);
    if (!done && now - l->start <= kLookupCap) return;
    l->running = 0;
    if (!l->announce) return;
    s32 sent = 0;
    for (s32 i = 0; i < l->ncands && sent < kAnnounces; i++) {
        if (l->cands[i].state != 2 || l->cands[i].token_len == 0) continue;
        send_query(dht, slot, i, l->cands[i].addr, true);
        sent++;
    }
    l->announced = sent > 0;
}

void answer_ping(PcDht* dht, PcNetAddr to, const u8* t, s32 tlen) {
    u8 buf[128];
    PcBenc b{buf, sizeof buf, 0, true};
    b_raw(&b, "d1:rd2:id");
    b_str(&b, dht->node_id, 20);
    b_raw(&b, "e1:t");
    b_str(&b, t, tlen);
    b_raw(&b, "1:y1:re");
    if (b.ok) pc_net_send(dht->net, to, buf, static_cast<size_t>(b.len));
}

PcNetAddr compact(const u8* p) {
    return PcNetAddr{(static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) | (static_cast<u32>(p[2]) << 8) | p[3],
                     static_cast<u16>((p[4] << 8) | p[5])};
}

void take_response(PcDht* dht, PcDhtLookup* l, s32 index, PcNetAddr from, const u8* r, const u8* end, const u8* msg,
                   const u8* msg_end) {
    s32 at = -1;
    if (index < l->ncands && pc_net_addr_equal(l->cands[index].addr, from) && l->cands[index].state == 1) {
        at = index;
    } else {
        for (s32 i = 0; i < l->ncands && at < 0; i++)
            if (pc_net_addr_equal(l->cands[i].addr, from) && l->cands[i].state == 1) at = i;
    }
    if (at < 0) return;
    // The requester address a responder reports is this device's outside
    // address; only a node that answered a query of ours is believed.
    const u8* ip = pc_bdec_dict_get(msg, msg_end, "ip");
    const u8* s = nullptr;
    s32 n = 0;
    if (ip != nullptr && pc_bdec_str(ip, msg_end, &s, &n) != nullptr && n == 6) dht->external_ip = compact(s).ip;
    PcDhtCandidate c = l->cands[at];
    const u8* v = pc_bdec_dict_get(r, end, "id");
    if (v != nullptr && pc_bdec_str(v, end, &s, &n) != nullptr && n == 20) {
        memcpy(c.id, s, 20);
        c.has_id = 1;
    }
    v = pc_bdec_dict_get(r, end, "token");
    if (v != nullptr && pc_bdec_str(v, end, &s, &n) != nullptr && n >= 1 && n <= 40) {
        memcpy(c.token, s, static_cast<size_t>(n));
        c.token_len = n;
    }
    c.state = 2;
    l->responses++;
    memmove(&l->cands[at], &l->cands[at + 1], sizeof(PcDhtCandidate) * static_cast<size_t>(l->ncands - at - 1));
    l->ncands--;
    insert_at(l, place_of(l, c.has_id ? c.id : nullptr), c);
    v = pc_bdec_dict_get(r, end, "values");
    if (v != nullptr && *v == 'l') {
        const u8* p = v + 1;
        while (p < end && *p != 'e') {
            const u8* next = pc_bdec_str(p, end, &s, &n);
            if (next == nullptr) {
                next = pc_bdec_skip(p, end);
                if (next == nullptr) break;
            } else if (n == 6) {
                const PcNetAddr a = compact(s);
                bool have = !sendable(a);
                for (s32 i = 0; i < l->npeers && !have; i++) have = pc_net_addr_equal(l->peers[i], a);
                if (!have && l->npeers < PC_DHT_PEERS) l->peers[l->npeers++] = a;
            }
            p = next;
        }
    }
    v = pc_bdec_dict_get(r, end, "nodes");
    if (v != nullptr && pc_bdec_str(v, end, &s, &n) != nullptr) {
        for (s32 i = 0; i + 26 <= n; i += 26) {
            const PcNetAddr a = compact(s + i + 20);
            if (!sendable(a)) continue;
            // A public node naming a private address points into some other
            // home network, or at this one's devices.
            if (private_ok(a.ip) && !private_ok(from.ip)) continue;
            add_cand(l, s + i, a);
        }
    }
}

}  // namespace

void b_raw(PcBenc* b, const char* text) {
    const s32 n = static_cast<s32>(strlen(text));
    if (!b->ok || b->len + n > b->cap) {
        b->ok = false;
        return;
    }
    memcpy(b->buf + b->len, text, static_cast<size_t>(n));
    b->len += n;
}

void b_str(PcBenc* b, const void* bytes, s32 len) {
    char head[16];
    snprintf(head, sizeof head, "%d:", len);
    b_raw(b, head);
    if (!b->ok || b->len + len > b->cap) {
        b->ok = false;
        return;
    }
    memcpy(b->buf + b->len, bytes, static_cast<size_t>(len));
    b->len += len;
}

void b_cstr(PcBenc* b, const char* text) { b_str(b, text, static_cast<s32>(strlen(text))); }

void b_int(PcBenc* b, s64 value) {
    char text[32];
    snprintf(text, sizeof text, "i%llde", static_cast<long long>(value));
    b_raw(b, text);
}

const u8* pc_bdec_skip(const u8* p, const u8* end) { return skip(p, end, 0); }

const u8* pc_bdec_str(const u8* p, const u8* end, const u8** bytes, s32* len) {
    if (p == nullptr || p >= end) return nullptr;
    s64 n = 0;
    s32 digits = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        n = n * 10 + (*p - '0');
        p++;
        if (++digits > 8 || n > kMaxString) return nullptr;
    }
    if (digits == 0 || p >= end || *p != ':') return nullptr;
    p++;
    if (n > end - p) return nullptr;
    *bytes = p;
    *len = static_cast<s32>(n);
    return p + n;
}

const u8* pc_bdec_dict_get(const u8* dict, const u8* end, const char* key) {
    if (dict == nullptr || dict >= end || *dict != 'd') return nullptr;
    const size_t klen = strlen(key);
    const u8* p = dict + 1;
    while (p < end && *p != 'e') {
        const u8* k = nullptr;
        s32 n = 0;
        const u8* v = pc_bdec_str(p, end, &k, &n);
        if (v == nullptr || v >= end) return nullptr;
        if (static_cast<size_t>(n) == klen && memcmp(k, key, klen) == 0) return v;
        p = skip(v, end, 1);
        if (p == nullptr) return nullptr;
    }
    return nullptr;
}

void pc_dht_init(PcDht* dht, PcNet* net) {
    memset(dht, 0, sizeof *dht);
    dht->net = net;
    if (!pc_net_random(dht->node_id, sizeof dht->node_id)) {
        char text[96];
        snprintf(text, sizeof text, "ostrel-node %u %u %p", pc_net_ms(), static_cast<u32>(rand()), static_cast<void*>(dht));
        pc_dht_key(text, dht->node_id);
    }
}

PcDht* pc_dht_new(PcNet* net) {
    PcDht* dht = static_cast<PcDht*>(malloc(sizeof(PcDht)));
    if (dht != nullptr) pc_dht_init(dht, net);
    return dht;
}

void pc_dht_free(PcDht* dht) { free(dht); }

void pc_dht_add_bootstrap(PcDht* dht, PcNetAddr addr) {
    if (dht->nboot >= PC_DHT_BOOTSTRAP) return;
    for (s32 i = 0; i < dht->nboot; i++)
        if (pc_net_addr_equal(dht->boot[i], addr)) return;
    dht->boot[dht->nboot++] = addr;
}

s32 pc_dht_bootstrap_count(const PcDht* dht) { return dht->nboot; }
u32 pc_dht_external_ip(const PcDht* dht) { return dht->external_ip; }
void pc_dht_forget_external(PcDht* dht) { dht->external_ip = 0; }

void pc_dht_key(const char* text, u8 out[20]) {
    u8 digest[32];
    unsigned int n = 0;
    EVP_Digest(text, strlen(text), digest, &n, EVP_sha256(), nullptr);
    memcpy(out, digest, 20);
}

void pc_dht_lookup(PcDht* dht, s32 slot, const u8 key[20], bool announce, u32 now) {
    if (slot < 0 || slot >= PC_DHT_SLOTS) return;
    PcDhtLookup* l = &dht->slots[slot];
    const u8 counter = static_cast<u8>(l->counter + 1);
    memset(l, 0, sizeof *l);
    l->counter = counter;
    l->in_use = 1;
    l->running = 1;
    l->announce = announce ? 1 : 0;
    memcpy(l->info_hash, key, 20);
    l->start = now;
    if (!pc_net_random(l->secret, sizeof l->secret)) {
        const u32 r = static_cast<u32>(rand()) ^ now;
        memcpy(l->secret, &r, 4);
    }
    for (s32 i = 0; i < dht->nboot; i++)
        if (dht->boot[i].ip != 0 && dht->boot[i].port != 0) add_cand(l, nullptr, dht->boot[i]);
}

void pc_dht_lookup_port(PcDht* dht, s32 slot, u16 port) {
    if (slot >= 0 && slot < PC_DHT_SLOTS) dht->slots[slot].announce_port = port;
}

bool pc_dht_lookup_running(const PcDht* dht, s32 slot) {
    return slot >= 0 && slot < PC_DHT_SLOTS && dht->slots[slot].running != 0;
}

s32 pc_dht_lookup_peers(const PcDht* dht, s32 slot, PcNetAddr* out, s32 capacity) {
    if (slot < 0 || slot >= PC_DHT_SLOTS) return 0;
    const PcDhtLookup* l = &dht->slots[slot];
    s32 n = 0;
    for (; n < l->npeers && n < capacity; n++) out[n] = l->peers[n];
    return n;
}

s32 pc_dht_lookup_responses(const PcDht* dht, s32 slot) {
    return slot >= 0 && slot < PC_DHT_SLOTS ? dht->slots[slot].responses : 0;
}

void pc_dht_tick(PcDht* dht, u32 now) {
    for (s32 slot = 0; slot < PC_DHT_SLOTS; slot++)
        if (dht->slots[slot].running) tick_slot(dht, slot, now);
}

void pc_dht_handle(PcDht* dht, PcNetAddr from, const u8* data, s32 len) {
    if (len < 10 || data[0] != 'd') return;
    const u8* end = data + len;
    if (pc_bdec_skip(data, end) != end) return;
    const u8 *y = nullptr, *t = nullptr, *s = nullptr;
    s32 ylen = 0, tlen = 0;
    const u8* v = pc_bdec_dict_get(data, end, "y");
    if (v == nullptr || pc_bdec_str(v, end, &y, &ylen) == nullptr || ylen != 1) return;
    v = pc_bdec_dict_get(data, end, "t");
    if (v == nullptr || pc_bdec_str(v, end, &t, &tlen) == nullptr) return;
    if (y[0] == 'q') {
        v = pc_bdec_dict_get(data, end, "q");
        s32 n = 0;
        if (v != nullptr && pc_bdec_str(v, end, &s, &n) != nullptr && n == 4 && memcmp(s, "ping", 4) == 0 &&
            tlen <= 32 && sendable(from))
            answer_ping(dht, from, t, tlen);
        return;
    }
    if (tlen != PC_DHT_TID || t[0] >= PC_DHT_SLOTS) return;
    PcDhtLookup* l = &dht->slots[t[0]];
    if (!l->in_use || t[2] != l->counter || memcmp(t + 3, l->secret, 4) != 0) return;
    const s32 index = t[1];
    const u8* r = pc_bdec_dict_get(data, end, "r");
    if (r != nullptr && *r == 'd') {
        if (index != 255) take_response(dht, l, index, from, r, end, data, end);
        return;
    }
    if (index < l->ncands && pc_net_addr_equal(l->cands[index].addr, from)) l->cands[index].state = 3;
}
