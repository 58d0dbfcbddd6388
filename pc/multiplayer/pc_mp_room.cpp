// Room membership: hosting, the join / welcome / refuse handshake with its
// version, room and password tests, the player list, leaving, sending out and
// giving up on silent peers.
#include "pc_mp_internal.h"

#include <cstdio>
#include <cstdlib>

// Wrong passwords an address may try within a minute before its joins go
// unanswered for the rest of it.
static constexpr s32 kJoinFailures = 5;
// The minute runs from the address's first counted failure and later ones do not extend it: with
// the fifth at 50 s, joins go unanswered for about ten seconds more.
static constexpr u32 kJoinFailureWindow = 60000;
// How long a room-info nonce stays good for a join from its address.
static constexpr u32 kNonceLife = 60000;

// Returns how many events the address has in its current window, counting this one when add is
// set. A plain look at an unknown address gives 0 and takes no entry, so asking cannot push
// another address out.
s32 mp_rate_count(PcMpRate* table, u32 ip, u32 now, u32 window_ms, bool add) {
    PcMpRate* slot = nullptr;
    PcMpRate* oldest = &table[0];
    for (s32 i = 0; i < PC_MP_RATES; i++) {
        PcMpRate* r = &table[i];
        if (r->count > 0 && r->ip == ip) {
            slot = r;
            break;
        }
        // The signed difference keeps the age order right when the millisecond clock wraps:
        // 0xFFFFFFF0 minus 0x10 reads as -32, so the entry from before the wrap counts as older.
        if (r->count == 0 || static_cast<s32>(r->since - oldest->since) < 0) oldest = r;
    }
    if (slot == nullptr) {
        if (!add) return 0;
        slot = oldest;
        *slot = PcMpRate{ip, now, 0};
    }
    // An expired window restarts at zero even on a plain look.
    if (now - slot->since > window_ms) *slot = PcMpRate{ip, now, 0};
    if (add) slot->count++;
    return slot->count;
}

// Any room still held is left first, while its peers can still be told. The password key depends
// on the room id, so the id is drawn before the hash.
s32 pc_mp_host(PcMp* mp, const PcMpHostParams* params) {
    pc_mp_leave(mp);
    mp->params = *params;
    // The caller's arrays may be filled to the last byte, so the copies are terminated before they
    // are read as strings.
    mp->params.room_name[sizeof mp->params.room_name - 1] = 0;
    mp->params.password[sizeof mp->params.password - 1] = 0;
    mp->params.town[sizeof mp->params.town - 1] = 0;
    // The host counts as a player and the tables have eight entries: 1 becomes 2, 12 becomes 8.
    s32 max = params->max_players;
    if (max < 2) max = 2;
    if (max > 8) max = 8;
    mp->params.max_players = max;
    mp->mode = PC_MP_HOSTING;
    mp->my_slot = 0;
    // Room ids are public (the code carries their low bits); they come from
    // the system's random source all the same, so no two rooms share one.
    u32 id = 0;
    // A join naming room 0 matches whatever room is hosted, so the low half that the code carries
    // must not be 0. Without system randomness the clock and the discover nonce make the id.
    while ((id & 0xFFFF) == 0) {
        if (!pc_net_random(&id, sizeof id)) id = (mp->now << 12) ^ 0x5A5Au ^ static_cast<u32>(mp->discover_nonce);
        // Also ends the loop after one pass: 0x12340000 becomes 0x12340001.
        if ((id & 0xFFFF) == 0) id |= 1;
    }
    mp->room = PcMpRoomInfo{};
    mp->room.id = id;
    mp_wstr(mp->room.name, mp->params.room_name, sizeof mp->room.name);
    mp_wstr(mp->room.town, mp->params.town, sizeof mp->room.town);
    mp_wstr(mp->room.host_name, mp->name, sizeof mp->room.host_name);
    mp->room.max_players = static_cast<u8>(max);
    mp->room.listed = params->listed != 0;
    mp->room.password = mp->params.password[0] != 0;
    mp->room.version = PC_MP_PROTOCOL;
    mp_wstr(mp->room.version_text, MP_VERSION_TEXT, sizeof mp->room.version_text);
    if (mp->room.password) mp_pass_hash(id, mp->params.password, mp->pass_key);
    // The host holds player entry 0; guests get slots 1 to 7, and peer 0 is not handed out while
    // hosting.
    PcMpPlayer* me = &mp->players[0];
    me->used = 1;
    me->slot = 0;
    memcpy(me->name, mp->name, sizeof me->name);
    me->look = mp->look;
    me->state = mp->state;
    me->local = 1;
    mp->lan = pc_net_open_shared(mp->lan_port);
    return 1;
}

void mp_send_discover(PcMp* mp, PcNetAddr to, u16 room_low) {
    // Padded to the size of the answer, so that answering never sends more
    // than was received.
    u8 buf[MP_ROOM_INFO_SENT + MP_TOKEN] = {};
    // Nonce at 0, protocol at 4, low half of the room id at 6; the rest stays zero as padding.
    mp_put32(buf, mp->discover_nonce);
    mp_put16(buf + 4, PC_MP_PROTOCOL);
    mp_put16(buf + 6, room_low);
    if (!mp_raw_send(mp, to, PKT_DISCOVER, false, 0, buf, static_cast<s32>(sizeof buf), 0)) return;
    // The address may answer with its room info from now on; a table of
    // its own per address so that a repeated ask only renews the time.
    PcMpAsked* slot = nullptr;
    // A time of 0 marks a free entry, which is why the stamp written below is at least 1.
    for (PcMpAsked& a : mp->asked)
        if (a.at != 0 && pc_net_addr_equal(a.addr, to)) slot = &a;
    if (slot == nullptr) {
        // With no entry for this address the next one in rotation is overwritten, so the table
        // keeps a fixed size.
        slot = &mp->asked[mp->asked_next];
        mp->asked_next = (mp->asked_next + 1) % PC_MP_ASKED;
    }
    *slot = PcMpAsked{to, mp->now != 0 ? mp->now : 1};
}

// Builds the join: protocol at 0, name at 2, look at 34, password proof at 42, room id at 74. The
// proof stays zero until a nonce has come.
void mp_send_join(PcMp* mp) {
    u8 buf[MP_JOIN] = {};
    mp_put16(buf, PC_MP_PROTOCOL);
    mp_wstr(reinterpret_cast<char*>(buf + 2), mp->name, 32);
    memcpy(buf + 34, mp->look.b, 8);
    if (mp->join_pass[0] != 0 && mp->join_have_nonce) {
        u8 key[32];
        mp_pass_hash(mp->join_room, mp->join_pass, key);
        // The key is hashed over the whole room id, not just its low half, so join_room must hold
        // the host's full id by now or the proofs differ.
        mp_pass_proof(key, mp->join_nonce, buf + 42);
    }
    mp_put32(buf + 74, mp->join_room);
    mp_raw_send(mp, mp->join_target, PKT_JOIN, false, 0, buf, MP_JOIN, 0);
    // Restarts the resend pause that mp_join_tick measures.
    mp->join_sent = mp->now;
}

// Only starts the attempt; the outcome arrives later as a joined or join-failed event. Room id 0
// takes whichever room the target hosts.
s32 pc_mp_join(PcMp* mp, PcNetAddr target, u32 room_id, const char* password) {
    pc_mp_leave(mp);
    mp->mode = PC_MP_JOINING;
    mp->join_target = target;
    mp->join_room = room_id;
    mp->join_start = mp->now;
    mp_wstr(mp->join_pass, password != nullptr ? password : "", sizeof mp->join_pass);
    memset(mp->join_hash, 0, sizeof mp->join_hash);
    // A nonce from an earlier attempt belongs to another exchange and must not be used for this
    // proof.
    mp->join_nonce = 0;
    mp->join_have_nonce = 0;
    // A code gives only the low 16 bits; a listed room at the same address supplies the rest, so
    // 0x4321 becomes, say, 0x9ABC4321.
    for (s32 i = 0; i < mp->nrooms; i++) {
        const PcMpRoomInfo& r = mp->rooms[i];
        if (pc_net_addr_equal(r.host, target) && (room_id == 0 || (r.id & 0xFFFF) == (room_id & 0xFFFF))) {
            mp->join_room = r.id;
            break;
        }
    }
    mp_rendezvous_join(mp);
    // For a guest, peer 0 is the host. Its token is filled in by the welcome.
    PcMpPeer* host = &mp->peers[0];
    mp_peer_clear(host);
    host->used = 1;
    host->slot = 0;
    host->addr = target;
    host->last_heard = mp->now;
    // A password is proven over the nonce the host's room info brings, so
    // that room info is asked first; the join follows it.
    if (mp->join_pass[0] != 0) {
        mp_send_discover(mp, target, static_cast<u16>(mp->join_room & 0xFFFF));
        mp->join_sent = mp->now;
    } else {
        mp_send_join(mp);
    }
    return 1;
}

// Repeats whichever packet the attempt is waiting on every 400 ms or so and gives up after 40
// seconds, roughly a hundred tries.
void mp_join_tick(PcMp* mp) {
    if (mp->now - mp->join_start > 40000) {
        mp_event(mp, PC_MP_EV_JOIN_FAILED, 0, "The room does not answer");
        mp_reset_room(mp);
        return;
    }
    if (mp->now - mp->join_sent <= 400) return;
    if (mp->join_pass[0] != 0 && !mp->join_have_nonce) {
        mp_send_discover(mp, mp->join_target, static_cast<u16>(mp->join_room & 0xFFFF));
        mp->join_sent = mp->now;
    } else {
        mp_send_join(mp);
    }
}

// Takes the full room id and the nonce from the target's room info, then joins at once instead of
// waiting for the next tick. Repeated infos do no harm, since the host ignores joins from an
// address it already has as a peer.
void mp_joiner_room_info(PcMp* mp, PcNetAddr from, const u8* payload, s32 len) {
    if (mp->mode != PC_MP_JOINING || !pc_net_addr_equal(from, mp->join_target) || len < 4) return;
    const u32 id = mp_get32(payload);
    if (mp->join_room != 0 && (id & 0xFFFF) != (mp->join_room & 0xFFFF)) return;
    mp->join_room = id;
    // A shorter room info carries no nonce, and a nonce of 0 counts as none; the tick then goes on
    // asking if a password is set.
    if (len >= MP_ROOM_INFO_SENT) {
        mp->join_nonce = mp_get64(payload + MP_ROOM_INFO);
        mp->join_have_nonce = mp->join_nonce != 0;
    }
    mp_send_join(mp);
}

// Reasons: 1 room full, 2 password, 3 protocol version, 4 sent out earlier, 5 another room. Sent
// once without resending, as a joiner that misses it asks again.
static void refuse(PcMp* mp, PcNetAddr to, u8 reason) { mp_raw_send(mp, to, PKT_REFUSE, false, 0, &reason, 1, 0); }

static bool sent_out(const PcMp* mp, u32 ip) {
    for (s32 i = 0; i < mp->nsent_out; i++)
        if (mp->sent_out[i] == ip) return true;
    return false;
}

// The nonce stays in place after use, so a join repeated within its life can still be proven. A
// stored 0 marks an empty entry.
static const PcMpNonce* nonce_of(const PcMp* mp, PcNetAddr from) {
    for (const PcMpNonce& n : mp->nonces)
        if (n.nonce != 0 && pc_net_addr_equal(n.addr, from) && mp->now - n.made <= kNonceLife) return &n;
    return nullptr;
}

// The tests run from cheap to costly, and a slot is taken only after the last one passes. The
// first three drop the packet silently; the later ones answer with a reason.
void mp_handle_join(PcMp* mp, PcNetAddr from, bool lan, const u8* p, s32 len) {
    if (mp->mode != PC_MP_HOSTING || lan || len < MP_JOIN) return;
    // A repeated join from a seated guest needs no answer, because the welcome already went out by
    // the reliable path.
    if (mp_peer_of(mp, from) != nullptr) return;
    if (mp_rate_count(mp->fail_rate, from.ip, mp->now, kJoinFailureWindow, false) >= kJoinFailures) return;
    if (sent_out(mp, from.ip)) return refuse(mp, from, 4);
    if (mp_get16(p) != PC_MP_PROTOCOL) return refuse(mp, from, 3);
    const u32 asked = mp_get32(p + 74);
    if (asked != 0 && (asked & 0xFFFF) != (mp->room.id & 0xFFFF)) return refuse(mp, from, 5);
    if (mp->room.password) {
        const PcMpNonce* n = nonce_of(mp, from);
        u8 proof[32];
        if (n != nullptr) mp_pass_proof(mp->pass_key, n->nonce, proof);
        // The null test must come first: without a nonce, proof was not filled in.
        if (n == nullptr || !mp_equal_secret(proof, p + 42, 32)) {
            // A missing or expired nonce counts like a wrong password. The fifth failure is still
            // answered; the next join in that minute is not.
            mp_rate_count(mp->fail_rate, from.ip, mp->now, kJoinFailureWindow, true);
            return refuse(mp, from, 2);
        }
    }
    s32 used = 0;
    // The host's own entry is included, so a room for four takes three guests.
    for (const PcMpPlayer& pl : mp->players) used += pl.used ? 1 : 0;
    s32 slot = 0;
    for (s32 s = 1; s < 8 && slot == 0; s++)
        if (!mp->peers[s].used) slot = s;
    if (slot == 0 || used >= mp->room.max_players) return refuse(mp, from, 1);
    const u64 token = mp_random64();
    // 0 stands for no token, so the join is dropped and the joiner's next try draws another.
    if (token == 0) return;
    PcMpPeer* peer = &mp->peers[slot];
    mp_peer_clear(peer);
    peer->used = 1;
    peer->slot = slot;
    peer->addr = from;
    peer->last_heard = mp->now;
    peer->token = token;
    // Player entry k goes with peer k.
    PcMpPlayer* pl = &mp->players[slot];
    *pl = PcMpPlayer{};
    pl->used = 1;
    pl->slot = slot;
    mp_rstr(pl->name, p + 2, sizeof pl->name);
    memcpy(pl->look.b, p + 34, 8);
    u8 welcome[MP_WELCOME];
    welcome[0] = static_cast<u8>(slot);
    welcome[1] = mp->room.max_players;
    mp_pack_room(mp, welcome + 2);
    mp_put64(welcome + 140, token);
    mp_send_rel(mp, peer, PKT_WELCOME, welcome, MP_WELCOME);
    // Must follow the welcome: a joiner ignores player lists until the welcome has made it a
    // guest. The newcomer's peer is already in use, so it gets this list too.
    mp_send_players(mp);
    mp_event(mp, PC_MP_EV_PLAYER_IN, slot, pl->name);
}

// Counts only while joining, so a late refusal cannot end a room already entered. The reason byte
// goes out as the event's number.
void mp_handle_refuse(PcMp* mp, PcNetAddr from, const u8* p, s32 len) {
    if (mp->mode != PC_MP_JOINING || len < 1 || !pc_net_addr_equal(from, mp->join_target)) return;
    mp_event(mp, PC_MP_EV_JOIN_FAILED, p[0], pc_mp_refuse_text(p[0]));
    mp_reset_room(mp);
}

void mp_handle_welcome(PcMp* mp, const u8* p, s32 len) {
    if (mp->mode != PC_MP_JOINING || len < MP_WELCOME) return;
    mp->my_slot = p[0];
    mp_unpack_room(p + 2, &mp->room);
    // The host's address is taken from the join target rather than from the packet.
    mp->room.host = mp->join_target;
    mp->room.max_players = p[1];
    mp_clamp_counts(&mp->room);
    // Later packets to the host, such as the leave, carry this token.
    mp->peers[0].token = mp_get64(p + 140);
    mp->mode = PC_MP_GUEST;
    mp_event(mp, PC_MP_EV_JOINED, mp->my_slot, mp->room.name);
}

// Sends the whole list to each peer. Entries are packed without gaps and name their slot: slots 0
// and 3 in use give entries 0 and 1.
void mp_send_players(PcMp* mp) {
    u8 buf[1 + 8 * MP_PLAYER_ENTRY];
    s32 n = 0;
    for (const PcMpPlayer& pl : mp->players) {
        if (!pl.used) continue;
        u8* e = buf + 1 + n * MP_PLAYER_ENTRY;
        e[0] = static_cast<u8>(pl.slot);
        mp_wstr(reinterpret_cast<char*>(e + 1), pl.name, 32);
        memcpy(e + 33, pl.look.b, 8);
        n++;
    }
    buf[0] = static_cast<u8>(n);
    for (PcMpPeer& peer : mp->peers)
        if (peer.used) mp_send_rel(mp, &peer, PKT_PLAYERS, buf, 1 + n * MP_PLAYER_ENTRY);
}

// Replaces the guest's list with the host's and compares old and new by slot to report who came
// and went.
void mp_handle_players(PcMp* mp, const u8* p, s32 len) {
    if (mp->mode != PC_MP_GUEST || len < 1) return;
    PcMpPlayer old[8];
    memcpy(old, mp->players, sizeof old);
    memset(mp->players, 0, sizeof mp->players);
    s32 n = p[0] > 8 ? 8 : p[0];
    s32 k = 0;
    for (s32 i = 0; i < n; i++) {
        // A cut-off packet yields just the entries that fit completely.
        if (1 + (i + 1) * MP_PLAYER_ENTRY > len) break;
        const u8* e = p + 1 + i * MP_PLAYER_ENTRY;
        // Entries follow the packet's order here, so on a guest the index need not equal the slot;
        // look players up by slot.
        PcMpPlayer* pl = &mp->players[k++];
        pl->used = 1;
        pl->slot = e[0];
        mp_rstr(pl->name, e + 1, 32);
        memcpy(pl->look.b, e + 33, 8);
        pl->local = pl->slot == mp->my_slot;
        // The packet holds only slot, name and look, so position state and timing are carried over
        // from the old entry.
        for (const PcMpPlayer& o : old) {
            if (o.used && o.slot == pl->slot) {
                pl->state = o.state;
                pl->state_ms = o.state_ms;
                pl->rtt = o.rtt;
            }
        }
        if (pl->local) pl->state = mp->state;
    }
    for (const PcMpPlayer& o : old) {
        if (!o.used || o.local || o.slot == mp->my_slot) continue;
        bool kept = false;
        for (const PcMpPlayer& pl : mp->players) kept = kept || (pl.used && pl.slot == o.slot);
        if (!kept) mp_event(mp, PC_MP_EV_PLAYER_OUT, o.slot, o.name);
    }
    for (const PcMpPlayer& pl : mp->players) {
        if (!pl.used || pl.local) continue;
        bool had = false;
        for (const PcMpPlayer& o : old) had = had || (o.used && o.slot == pl.slot);
        if (!had) mp_event(mp, PC_MP_EV_PLAYER_IN, pl.slot, pl.name);
    }
}

// The sender's slot comes from its peer, not from the packet, so a guest can change only its own
// look.
void mp_handle_look(PcMp* mp, PcMpPeer* peer, const u8* p, s32 len) {
    if (mp->mode != PC_MP_HOSTING || len < 8 || peer->slot < 1 || peer->slot > 7) return;
    PcMpPlayer* pl = &mp->players[peer->slot];
    for (PcMpPlayer& e : mp->players)
        if (e.used && e.slot == peer->slot) pl = &e;
    if (!pl->used) return;
    memcpy(pl->look.b, p, 8);
    mp_send_players(mp);
}

// Shared end for guests who leave and guests who are sent out. The name is saved before the entry
// is wiped, because the event still needs it.
void mp_drop_guest(PcMp* mp, s32 slot) {
    if (slot < 1 || slot > 7) return;
    char name[32] = "?";
    for (PcMpPlayer& pl : mp->players) {
        if (pl.used && pl.slot == slot) {
            memcpy(name, pl.name, sizeof name);
            pl = PcMpPlayer{};
            break;
        }
    }
    // Cleared before the list goes out, so the list reaches only those who remain.
    mp_peer_clear(&mp->peers[slot]);
    mp_send_players(mp);
    mp_event(mp, PC_MP_EV_PLAYER_OUT, slot, name);
}

// On the host a guest has gone; on a guest the host has, which ends the room.
void mp_handle_leave(PcMp* mp, PcMpPeer* peer) {
    if (mp->mode == PC_MP_HOSTING) {
        mp_drop_guest(mp, peer->slot);
        return;
    }
    mp_event(mp, PC_MP_EV_ROOM_END, 0, "The host closed the room");
    mp_reset_room(mp);
}

void mp_handle_sent_out(PcMp* mp) {
    if (mp->mode == PC_MP_HOSTING) return;
    mp_event(mp, PC_MP_EV_SENT_OUT, 0, "The host sent you out of the room");
    mp_reset_room(mp);
}

// The packets go out before the reset, which ends the room state holding the addresses and tokens.
// Each is sent twice, since raw packets are not repeated when lost.
void pc_mp_leave(PcMp* mp) {
    if (mp->mode == PC_MP_HOSTING) {
        for (PcMpPeer& p : mp->peers) {
            if (!p.used) continue;
            for (int i = 0; i < 2; i++) mp_raw_send(mp, p.addr, PKT_LEAVE, false, 0, nullptr, 0, p.token);
        }
    } else if ((mp->mode == PC_MP_JOINING || mp->mode == PC_MP_GUEST) && mp->peers[0].used) {
        for (int i = 0; i < 2; i++)
            mp_raw_send(mp, mp->peers[0].addr, PKT_LEAVE, false, 0, nullptr, 0, mp->peers[0].token);
    }
    mp_reset_room(mp);
}

void pc_mp_kick(PcMp* mp, s32 slot) {
    if (mp->mode != PC_MP_HOSTING || slot < 1 || slot > 7 || !mp->peers[slot].used) return;
    PcMpPeer* peer = &mp->peers[slot];
    const u8 one = 1;
    // Three copies, as nothing resends them once the guest is dropped below.
    for (int i = 0; i < 3; i++) mp_raw_send(mp, peer->addr, PKT_SENT_OUT, false, 0, &one, 1, peer->token);
    // Barred by address, whatever port it comes back from, for the room's
    // whole life.
    if (!sent_out(mp, peer->addr.ip)) {
        if (mp->nsent_out == mp->sent_out_cap) {
            // Grows 16, 32, 64 and so on. If realloc fails, the old block and capacity stay in
            // force.
            const s32 cap = mp->sent_out_cap == 0 ? 16 : mp->sent_out_cap * 2;
            u32* grown = static_cast<u32*>(realloc(mp->sent_out, static_cast<size_t>(cap) * sizeof(u32)));
            if (grown != nullptr) {
                mp->sent_out = grown;
                mp->sent_out_cap = cap;
            }
        }
        if (mp->nsent_out < mp->sent_out_cap) mp->sent_out[mp->nsent_out++] = peer->addr.ip;
    }
    // Comes last, because it clears the peer whose address and token were needed above.
    mp_drop_guest(mp, slot);
}
