// Reliable delivery between two peers: a send queue whose first 48 messages
// are in flight and resent on a growing schedule, and a 64-sequence receive
// window that puts messages back in order and acknowledges them.
#include "pc_mp_internal.h"

#include <cstdlib>

// Gives messages 16-bit sequence numbers and keeps a copy of each in the peer's queue until an ack
// removes it. A message sent while the queue is short goes out at once; later ones wait until acks
// move them up and mp_resend finds them unsent. The receiving side notes acks as messages arrive,
// and mp_send_acks sends the notes together.
static void send_entry(PcMp* mp, PcMpPeer* peer, PcMpQueued* e) {
    mp_raw_send(mp, peer->addr, e->type, true, e->seq, e->data, e->len, peer->token);
    e->sends++;
    e->last_send = mp->now;
}

bool mp_send_rel(PcMp* mp, PcMpPeer* peer, u8 type, const void* payload, s32 len) {
    if (!peer->used || len < 0 || len > PC_MP_MAX_REL || peer->queue_len >= PC_MP_QUEUE) return false;
    // An empty message still gets one byte, so that a null pointer can only mean a failed
    // allocation.
    u8* copy = static_cast<u8*>(malloc(len > 0 ? static_cast<size_t>(len) : 1));
    if (copy == nullptr) return false;
    if (len > 0) memcpy(copy, payload, static_cast<size_t>(len));
    PcMpQueued* e = &peer->queue[peer->queue_len++];
    e->seq = peer->next_send++;
    e->type = type;
    e->len = static_cast<u16>(len);
    e->data = copy;
    e->sends = 0;
    e->last_send = 0;
    if (peer->queue_len <= PC_MP_INFLIGHT) send_entry(mp, peer, e);
    return true;
}

// Acks are not resent themselves. If one is lost, the sender repeats its message and the receiver
// acknowledges the duplicate.
void mp_send_acks(PcMp* mp, PcMpPeer* peer) {
    if (peer->nacks == 0) return;
    u8 buf[1 + 2 * PC_MP_INFLIGHT];
    buf[0] = static_cast<u8>(peer->nacks);
    for (s32 i = 0; i < peer->nacks; i++) mp_put16(buf + 1 + 2 * i, peer->acks[i]);
    mp_raw_send(mp, peer->addr, PKT_ACKS, false, 0, buf, 1 + 2 * peer->nacks, peer->token);
    peer->nacks = 0;
}

void mp_receive_reliable(PcMp* mp, PcMpPeer* peer, const MpHeader& h, const u8* payload) {
    // The signed 16-bit difference survives the wrap: with 65535 expected, sequence 1 gives 2
    // (early) and 65534 gives -1 (already delivered).
    const s16 d = static_cast<s16>(static_cast<u16>(h.seq - peer->next_expected));
    if (d > PC_MP_WINDOW - 1) return;
    // With the ack list full the message is still handled; its ack waits for the sender's next
    // repeat.
    const bool acked = peer->nacks < PC_MP_INFLIGHT;
    if (acked) peer->acks[peer->nacks++] = h.seq;
    if (d < 0) return;
    if (d > 0) {
        // The window test above keeps early sequences less than one window ahead, so two waiting
        // messages cannot share a slot.
        PcMpWindowEntry* w = &peer->window[h.seq % PC_MP_WINDOW];
        if (w->present) return;
        u8* copy = static_cast<u8*>(malloc(h.len > 0 ? h.len : 1));
        if (copy == nullptr) {
            // Not stored, so not acknowledged: the sender tries again.
            if (acked) peer->nacks--;
            return;
        }
        if (h.len > 0) memcpy(copy, payload, h.len);
        w->present = 1;
        w->type = h.type;
        w->len = h.len;
        w->data = copy;
        return;
    }
    mp_deliver(mp, peer, h.type, payload, h.len);
    for (;;) {
        peer->next_expected++;
        PcMpWindowEntry* w = &peer->window[peer->next_expected % PC_MP_WINDOW];
        if (!w->present || !peer->used) break;
        // Taken out of the window first: delivering may clear the peer.
        PcMpWindowEntry e = *w;
        *w = PcMpWindowEntry{};
        mp_deliver(mp, peer, e.type, e.data, e.len);
        free(e.data);
    }
}

void mp_receive_acks(PcMpPeer* peer, const u8* payload, s32 len) {
    if (len < 3 || payload[0] < 1) return;
    // The count is capped by what arrived: a count of 5 in 7 bytes reads 3 acks.
    const s32 n = payload[0] < (len - 1) / 2 ? payload[0] : (len - 1) / 2;
    for (s32 i = 0; i < n; i++) {
        const u16 seq = mp_get16(payload + 1 + 2 * i);
        for (s32 k = 0; k < peer->queue_len; k++) {
            if (peer->queue[k].seq != seq) continue;
            free(peer->queue[k].data);
            // Closing the gap keeps the queue in sending order and moves a waiting message into
            // the in-flight part.
            memmove(&peer->queue[k], &peer->queue[k + 1], static_cast<size_t>(peer->queue_len - k - 1) * sizeof(PcMpQueued));
            peer->queue_len--;
            break;
        }
    }
}

// The waits after a send are 250, 500 and 500 ms, then 1,000 each. After 60 sends and one more
// wait, at least 58 seconds in all, the peer is given up and false returned.
bool mp_resend(PcMp* mp, PcMpPeer* peer) {
    const s32 n = peer->queue_len < PC_MP_INFLIGHT ? peer->queue_len : PC_MP_INFLIGHT;
    for (s32 i = 0; i < n; i++) {
        PcMpQueued* e = &peer->queue[i];
        const u32 since = mp->now - e->last_send;
        bool due;
        if (e->sends == 0) {
            due = true;
        } else if (e->sends < 4) {
            due = since >= 250u << (e->sends / 2);
        } else {
            due = since >= 1000;
            if (due && e->sends >= 60) {
                peer->gave_up = 1;
                return false;
            }
        }
        if (due) send_entry(mp, peer, e);
    }
    return true;
}

// Frees queued and held copies before zeroing, which would lose the pointers; empty slots hold
// null, which free accepts.
void mp_peer_clear(PcMpPeer* peer) {
    for (s32 i = 0; i < peer->queue_len; i++) free(peer->queue[i].data);
    for (PcMpWindowEntry& w : peer->window) free(w.data);
    memset(peer, 0, sizeof *peer);
}
