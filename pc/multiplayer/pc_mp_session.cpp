// The session core: creating the one session, reading and sorting what
// arrives, the event and game-message rings, chat, pings and the players'
// state, and the per-frame tick that runs everything in its order.
#include "pc_mp_internal.h"

#include <cstdio>
#include <cstdlib>

// Runs the session around one PcMp object, which holds the sockets, the peers, the player table
// and two rings that the caller drains by polling. Each pc_mp_tick stamps the clock, reads the
// sockets, then drives browsing, joining and every peer in use. A datagram goes from read_socket
// through handle, which checks the sender's token and room before any peer-only work. Reliable
// packets leave handle for mp_receive_reliable, while mp_deliver sorts payloads by type. A host
// relays chat and state between guests, stamping the sender's slot on them. The time used
// throughout is mp->now, so it moves only when the tick runs.
PcMp* pc_mp_new(u16 port) {
    PcMp* mp = static_cast<PcMp*>(calloc(1, sizeof(PcMp)));
    if (mp == nullptr) return nullptr;
    mp->net = pc_net_open(port);
    if (mp->net == nullptr && port != 0) mp->net = pc_net_open(0);
    mp->game = static_cast<PcMp::GameMsg*>(calloc(256, sizeof(PcMp::GameMsg)));
    if (mp->net == nullptr || mp->game == nullptr) {
        pc_net_close(mp->net);
        free(mp->game);
        free(mp);
        return nullptr;
    }
    snprintf(mp->name, sizeof mp->name, "Player");
    pc_dht_init(&mp->dht, mp->net);
    mp->now = pc_net_ms();
    // A host echoes it in its answer, which is how this program tells its
    // answers from room infos no one asked for: drawn at random where it can be.
    u32 nonce = 0;
    // Without a random value the clock is multiplied into one, and a result of 0 becomes 1 on the
    // next line, so the stored nonce is never 0.
    if (!pc_net_random(&nonce, sizeof nonce) || nonce == 0) nonce = mp->now * 0x9E3779B1u;
    mp->discover_nonce = nonce != 0 ? nonce : 1;
    mp->lan_port = PC_MP_LAN_PORT;
    return mp;
}

u16 pc_mp_port(const PcMp* mp) { return mp != nullptr ? pc_net_port(mp->net) : 0; }
s32 pc_mp_mode(const PcMp* mp) { return mp->mode; }
s32 pc_mp_my_slot(const PcMp* mp) { return mp->my_slot; }
const PcMpRoomInfo* pc_mp_room(const PcMp* mp) { return &mp->room; }

static bool in_room(const PcMp* mp) { return mp->mode == PC_MP_HOSTING || mp->mode == PC_MP_GUEST; }

void pc_mp_set_me(PcMp* mp, const char* name, const PcMpLook* look) {
    // A null or empty name keeps the present one.
    if (name != nullptr && name[0] != 0) mp_wstr(mp->name, name, sizeof mp->name);
    // An unchanged look sends nothing. A host writes a changed one into its own entry, players[0],
    // and sends the whole list; a guest sends just the 8 look bytes to peers[0], its host.
    if (look != nullptr && memcmp(look, &mp->look, sizeof *look) != 0) {
        mp->look = *look;
        if (mp->mode == PC_MP_HOSTING) {
            mp->players[0].look = *look;
            mp_send_players(mp);
        } else if (mp->mode == PC_MP_GUEST && mp->peers[0].used) {
            mp_send_rel(mp, &mp->peers[0], PKT_LOOK, look->b, 8);
        }
    }
    if (mp->mode == PC_MP_HOSTING) memcpy(mp->players[0].name, mp->name, sizeof mp->name);
}

// Only stores the state and marks it changed; send_state decides later when it goes out. The own
// entry in the player table is restamped even when nothing changed, so its state_ms stays fresh as
// long as the caller keeps calling.
void pc_mp_set_state(PcMp* mp, const PcMpState* state) {
    if (memcmp(state, &mp->state, sizeof *state) != 0) {
        mp->state = *state;
        mp->state_changed = 1;
    }
    if (!in_room(mp)) return;
    for (PcMpPlayer& p : mp->players) {
        if (p.used && p.slot == mp->my_slot) {
            p.state = *state;
            p.state_ms = mp->now;
            break;
        }
    }
}

// Packs the used entries together at the front of out, in table order, and returns how many were
// written. Gaps in the table vanish, so an index in out is not a slot: read p.slot for that.
s32 pc_mp_players(const PcMp* mp, PcMpPlayer* out, s32 capacity) {
    s32 n = 0;
    for (const PcMpPlayer& p : mp->players) {
        if (n >= capacity) break;
        if (p.used) out[n++] = p;
    }
    return n;
}

void mp_event(PcMp* mp, s32 kind, s32 value, const char* text) {
    // A full ring loses its oldest event to the newest.
    if (mp->ev_count == 32) {
        mp->ev_read = (mp->ev_read + 1) % 32;
        mp->ev_count--;
    }
    // The write position is derived from the read position and the count. With ev_read 30 and 32
    // events held, the step above leaves 31 and 31, and (31 + 31) % 32 = 30 is the very place just
    // given up.
    PcMpEvent* e = &mp->events[(mp->ev_read + mp->ev_count) % 32];
    e->kind = kind;
    e->value = value;
    mp_wstr(e->text, text, sizeof e->text);
    mp->ev_count++;
}

s32 pc_mp_poll_event(PcMp* mp, PcMpEvent* out) {
    // On an empty ring out is left untouched.
    if (mp->ev_count == 0) return 0;
    *out = mp->events[mp->ev_read];
    mp->ev_read = (mp->ev_read + 1) % 32;
    mp->ev_count--;
    return 1;
}

static void game_push(PcMp* mp, s32 from, const u8* data, s32 len) {
    // One place of the 256 stays unused, because equal read and write positions mean empty; the
    // ring thus holds 255 messages. Unlike the event ring, a full one drops the newcomer and keeps
    // what is waiting.
    if (len > PC_MP_MAX_GAME || (mp->game_write + 1) % 256 == mp->game_read) return;
    PcMp::GameMsg* m = &mp->game[mp->game_write];
    m->from = from;
    m->len = static_cast<u16>(len);
    if (len > 0) memcpy(m->data, data, static_cast<size_t>(len));
    mp->game_write = (mp->game_write + 1) % 256;
}

s32 pc_mp_poll_game(PcMp* mp, s32* from, void* buf, s32 capacity) {
    if (mp->game_read == mp->game_write) return 0;
    const PcMp::GameMsg* m = &mp->game[mp->game_read];
    mp->game_read = (mp->game_read + 1) % 256;
    if (m->len > capacity) return 0;
    *from = m->from;
    memcpy(buf, m->data, m->len);
    return m->len;
}

// A negative "to" reaches every peer, otherwise only the peer with that slot. The result counts
// the sends that were accepted, not messages that arrived. The unreliable branch must add the
// peer's token itself, since handle drops packets without it.
s32 pc_mp_send_game(PcMp* mp, s32 to, bool reliable, const void* msg, s32 len) {
    if (len < 0 || len > PC_MP_MAX_GAME || !in_room(mp)) return 0;
    s32 n = 0;
    for (PcMpPeer& p : mp->peers) {
        if (!p.used || (to >= 0 && p.slot != to)) continue;
        if (reliable ? mp_send_rel(mp, &p, PKT_GAME, msg, len)
                     : mp_raw_send(mp, p.addr, PKT_GAME, false, 0, msg, len, p.token))
            n++;
    }
    return n;
}

void pc_mp_chat(PcMp* mp, const char* text) {
    if (text == nullptr || text[0] == 0 || !in_room(mp)) return;
    u8 buf[160];
    buf[0] = static_cast<u8>(mp->my_slot);
    // At most 159 bytes follow the slot byte, which fills buf exactly. No terminator travels;
    // handle_chat puts one back at the other end.
    const size_t n = strnlen(text, 159);
    memcpy(buf + 1, text, n);
    for (PcMpPeer& p : mp->peers)
        if (p.used) mp_send_rel(mp, &p, PKT_CHAT, buf, static_cast<s32>(1 + n));
}

// A guest may say this many lines at once before the host waits for time to
// refill its allowance (one line a second).
static constexpr s32 kChatBurst = 8;

static bool chat_allowed(PcMp* mp, PcMpPeer* peer) {
    // Whole seconds only. With an empty budget and 3500 ms passed, 3 lines are granted and the
    // clock restarts at now, so the odd 500 ms are not carried over.
    const u32 refills = (mp->now - peer->chat_refill) / 1000;
    if (refills > 0 || peer->chat_refill == 0) {
        // A chat_refill of 0 means the peer has not spoken yet and gets the full burst. The sum is
        // 64 bits wide so a long silence can't overflow it before the cap: 6 left plus 5 seconds
        // makes 11, cut to 8.
        const s64 budget = static_cast<s64>(peer->chat_budget) + (peer->chat_refill == 0 ? kChatBurst : refills);
        peer->chat_budget = static_cast<s32>(budget > kChatBurst ? kChatBurst : budget);
        // Stored as 1 when the clock reads 0, since 0 would grant a first burst again.
        peer->chat_refill = mp->now != 0 ? mp->now : 1;
    }
    if (peer->chat_budget <= 0) return false;
    peer->chat_budget--;
    return true;
}

static void handle_chat(PcMp* mp, PcMpPeer* peer, const u8* payload, s32 len) {
    if (len < 2 || !in_room(mp)) return;
    const s32 n = len - 1 > 159 ? 159 : len - 1;
    char text[160];
    memcpy(text, payload + 1, static_cast<size_t>(n));
    text[n] = 0;
    mp_text_clean(text);
    s32 speaker;
    if (mp->mode == PC_MP_GUEST) {
        // A guest hears chat through the host, so the speaker is the slot the host wrote in the
        // first byte.
        speaker = payload[0];
    } else {
        if (!chat_allowed(mp, peer)) return;
        // The host ignores the slot byte in the payload and uses the slot of the peer that sent
        // it, so no guest can speak as another. The relayed copy carries that slot and skips the
        // sender.
        speaker = peer->slot;
        u8 buf[160];
        buf[0] = static_cast<u8>(speaker);
        memcpy(buf + 1, text, static_cast<size_t>(n));
        for (PcMpPeer& p : mp->peers)
            if (p.used && &p != peer) mp_send_rel(mp, &p, PKT_CHAT, buf, 1 + n);
    }
    mp_event(mp, PC_MP_EV_CHAT, speaker, text);
}

static void handle_state(PcMp* mp, PcMpPeer* peer, const u8* payload, s32 len) {
    if (len < MP_STATE || !in_room(mp)) return;
    const s32 slot = mp->mode == PC_MP_HOSTING ? peer->slot : payload[0];
    // The own entry is written by pc_mp_set_state; a copy coming back over the network would be
    // older.
    if (slot == mp->my_slot) return;
    for (PcMpPlayer& p : mp->players) {
        if (!p.used || p.slot != slot) continue;
        mp_unpack_state(payload + 1, &p.state);
        p.state_ms = mp->now;
        break;
    }
    // Only the host passes states on. It overwrites the slot byte with the sender's and sends
    // unreliably, as a newer state soon replaces a lost one.
    if (mp->mode != PC_MP_HOSTING) return;
    u8 buf[MP_STATE];
    memcpy(buf, payload, MP_STATE);
    buf[0] = static_cast<u8>(peer->slot);
    for (PcMpPeer& p : mp->peers)
        if (p.used && &p != peer) mp_raw_send(mp, p.addr, PKT_STATE, false, 0, buf, MP_STATE, p.token);
}

void mp_deliver(PcMp* mp, PcMpPeer* peer, u8 type, const u8* payload, s32 len) {
    switch (type) {
        case PKT_WELCOME: mp_handle_welcome(mp, payload, len); break;
        case PKT_PLAYERS: mp_handle_players(mp, payload, len); break;
        case PKT_LOOK: mp_handle_look(mp, peer, payload, len); break;
        case PKT_CHAT: handle_chat(mp, peer, payload, len); break;
        case PKT_GAME:
            // Game messages have two ways into the ring: here, and straight from handle when sent
            // unreliably. Both need a room to be open.
            if (in_room(mp)) game_push(mp, peer->slot, payload, len);
            break;
        case PKT_TOWN_REQUEST: mp_town_request(mp, peer, payload, len); break;
        case PKT_TOWN_CHUNK: mp_town_chunk(mp, payload, len); break;
        default: break;
    }
}

PcMpPeer* mp_peer_of(PcMp* mp, PcNetAddr from) {
    for (PcMpPeer& p : mp->peers)
        if (p.used && pc_net_addr_equal(p.addr, from)) return &p;
    return nullptr;
}

static void handle(PcMp* mp, PcNetAddr from, const u8* data, s32 len, bool lan, MpClass kind, const MpHeader& h) {
    if (kind == MP_CLASS_STUN && !lan) mp_handle_stun(mp, from, data, len);
    if (kind == MP_CLASS_DHT && !lan) pc_dht_handle(&mp->dht, from, data, len);
    if (kind != MP_CLASS_SESSION) return;
    const u8* payload = data + MP_HEADER;
    const s32 plen = h.len;
    switch (h.type) {
        // These five types come before the peer lookup because their senders need not be peers
        // yet; each handler gets the raw address instead.
        case PKT_DISCOVER: mp_handle_discover(mp, from, payload, plen, len); return;
        case PKT_ROOM_INFO: mp_handle_room_info(mp, from, payload, plen); return;
        case PKT_JOIN: mp_handle_join(mp, from, lan, payload, plen); return;
        case PKT_REFUSE: mp_handle_refuse(mp, from, payload, plen); return;
        case PKT_PUNCH: mp_handle_punch(mp, from, h); return;
        default: break;
    }
    PcMpPeer* peer = mp_peer_of(mp, from);
    if (peer == nullptr) return;
    // A peer's packets carry the token the host gave it. Before the welcome
    // a joiner knows none: then only the welcome itself (which names it) is
    // taken, and only from the host it asked.
    const bool has_token = len >= MP_HEADER + plen + MP_TOKEN;
    const u64 token = has_token ? mp_get64(payload + plen) : 0;
    if (peer->token == 0) {
        // A token of 0 marks a host that has not been confirmed. The welcome must be reliable,
        // long enough, and name in its payload the same nonzero token that trails the packet.
        if (mp->mode != PC_MP_JOINING || h.type != PKT_WELCOME || (h.flags & 1) == 0 || plen < MP_WELCOME ||
            token == 0 || mp_get64(payload + 140) != token)
            return;
    } else if (token != peer->token) {
        return;
    }
    // The room id is compared once the join is over; a joiner skips this.
    if (mp->mode != PC_MP_JOINING && h.room != mp->room.id) return;
    // Reached only after the token and room checks, so a packet that fails them can't hold off the
    // 15-second timeout in the tick.
    peer->last_heard = mp->now;
    // Bit 0 of the flags marks a reliable packet. The types below are the ones taken without it.
    if ((h.flags & 1) != 0) {
        mp_receive_reliable(mp, peer, h, payload);
        return;
    }
    switch (h.type) {
        case PKT_LEAVE: mp_handle_leave(mp, peer); break;
        case PKT_SENT_OUT: mp_handle_sent_out(mp); break;
        case PKT_STATE: handle_state(mp, peer, payload, plen); break;
        case PKT_GAME:
            if (in_room(mp)) game_push(mp, peer->slot, payload, plen);
            break;
        case PKT_PING:
            if (plen >= 4) mp_raw_send(mp, from, PKT_PONG, false, 0, payload, 4, peer->token);
            break;
        case PKT_PONG:
            if (plen >= 4) {
                // The pong returns the sender's own clock, so the two machines need no common
                // time. A ping stamped 5000 and answered at 5048 gives an rtt of 48 ms.
                for (PcMpPlayer& p : mp->players)
                    if (p.used && p.slot == peer->slot) p.rtt = static_cast<s32>(mp->now - mp_get32(payload));
            }
            break;
        case PKT_ACKS: mp_receive_acks(peer, payload, plen); break;
        default: break;
    }
}

// Puts the session back to no room: peers, players, keys, transfers and the LAN socket go. The
// main socket, the name, the look and both rings are not touched in this body.
void mp_reset_room(PcMp* mp) {
    for (PcMpPeer& p : mp->peers) mp_peer_clear(&p);
    memset(mp->players, 0, sizeof mp->players);
    memset(&mp->room, 0, sizeof mp->room);
    mp->mode = PC_MP_NONE;
    mp->my_slot = 0;
    free(mp->sent_out);
    mp->sent_out = nullptr;
    mp->nsent_out = 0;
    mp->sent_out_cap = 0;
    mp->map_ip = 0;
    mp->map_port = 0;
    memset(mp->pass_key, 0, sizeof mp->pass_key);
    memset(mp->nonces, 0, sizeof mp->nonces);
    mp_town_reset(mp);
    mp_rendezvous_reset(mp);
    pc_net_close(mp->lan);
    mp->lan = nullptr;
}

static void send_state(PcMp* mp) {
    const u32 since = mp->now - mp->state_sent;
    // A changed state waits until more than 65 ms have passed since the last send, which caps it
    // at about 15 a second. An unchanged one is repeated after 500 ms, which makes up for a lost
    // packet.
    if (!((mp->state_changed && since > 65) || since > 500)) return;
    u8 buf[MP_STATE];
    buf[0] = static_cast<u8>(mp->my_slot);
    mp_pack_state(&mp->state, buf + 1);
    for (PcMpPeer& p : mp->peers)
        if (p.used) mp_raw_send(mp, p.addr, PKT_STATE, false, 0, buf, MP_STATE, p.token);
    mp->state_changed = 0;
    mp->state_sent = mp->now;
}

// Reads the socket until it is empty or its time is spent (by the clock,
// not by a count: a faster machine reads a bigger flood out in the same
// share of the frame). An empty or unknown datagram costs its read alone.
// A peer's packets are always handled; of the others (joins, discovers, the
// DHT, STUN) each kind is handled only so many times a tick and the rest
// are read and dropped, so that a flood from anywhere neither holds the
// frame nor leaves the peers' packets, or the other kinds, waiting behind
// it.
static void read_socket(PcMp* mp, PcNet* net, u64 budget_us, bool lan, u8* buf) {
    PcNetAddr from{};
    const u64 start = pc_net_us();
    while (pc_net_us() - start < budget_us) {
        const s32 n = pc_net_recv(net, &from, buf, MP_DATAGRAM);
        // Negative means nothing more to read; a datagram of 0 bytes is not the end and falls
        // through to be dropped.
        if (n < 0) return;
        mp->work.reads++;
        MpHeader h{};
        const MpClass kind = n > 0 ? mp_classify(buf, n, &h) : MP_CLASS_DROP;
        if (kind == MP_CLASS_DROP) continue;
        if (mp_peer_of(mp, from) == nullptr) {
            // The counters live in mp->work, which the tick clears once, so the main and LAN
            // sockets draw on the same allowance for each kind.
            s32& spent = mp->work.strangers[kind];
            if (spent >= MP_STRANGER_WORK[kind]) continue;
            spent++;
        }
        handle(mp, from, buf, n, lan, kind, h);
    }
}

void pc_mp_tick(PcMp* mp) {
    // Must come first: every timeout, stamp and ping below compares against this value.
    mp->now = pc_net_ms();
    mp->work = PcMpWork{};
    u8 buf[MP_DATAGRAM];
    read_socket(mp, mp->net, MP_TICK_READ_US, false, buf);
    if (mp->lan != nullptr) read_socket(mp, mp->lan, MP_TICK_LAN_READ_US, true, buf);
    mp_browse_tick(mp);
    mp_internet_tick(mp);
    if (mp->mode == PC_MP_JOINING) mp_join_tick(mp);
    for (s32 slot = 0; slot < 8; slot++) {
        PcMpPeer* peer = &mp->peers[slot];
        if (!peer->used) continue;
        if (mp->mode != PC_MP_JOINING) {
            const bool silent = mp->now - peer->last_heard > 15000;
            // A peer silent for over 15 seconds is lost at once; otherwise mp_resend runs and its
            // false result also counts as lost.
            const bool alive = !silent && mp_resend(mp, peer);
            if (!alive) {
                if (mp->mode == PC_MP_HOSTING) {
                    mp_drop_guest(mp, peer->slot);
                    continue;
                }
                mp_event(mp, PC_MP_EV_ROOM_END, 0, "Lost the connection to the host");
                mp_reset_room(mp);
                // The reset has cleared the peers and the mode, so nothing later in this tick may
                // run on them.
                return;
            }
            if (mp->now - peer->last_ping > 1000) {
                u8 ping[4];
                mp_put32(ping, mp->now);
                mp_raw_send(mp, peer->addr, PKT_PING, false, 0, ping, 4, peer->token);
                peer->last_ping = mp->now;
            }
            if (mp->mode == PC_MP_HOSTING) mp_town_tick(mp, peer);
        }
        // Sent while joining too, unlike the pings and timeouts above.
        mp_send_acks(mp, peer);
    }
    if (in_room(mp)) send_state(mp);
}
