// The town transfer: the host's town data goes to a guest in 1 KiB chunks
// over the reliable channel. Each request starts a transfer of its own
// number; the guest keeps a bitmap of the chunks it holds and is complete
// only when every one of them is there.
#include "pc_mp_internal.h"

#include <cstdio>
#include <cstdlib>

// A guest's queue is filled by the transfer only this far, so other
// reliable messages always find room.
static constexpr s32 kTownQueue = 247;
// Each request sends the whole town again: a guest may ask so many times in
// ten seconds (the field's own rule), past that it is not answered.
static constexpr u32 kTownAskWindow = 10000;
static constexpr s32 kTownAsks = 3;

void mp_town_reset(PcMp* mp) {
    free(mp->town_rx);
    mp->town_rx = nullptr;
    mp->town_expected = 0;
    mp->town_received = 0;
    mp->town_requested = 0;
    mp->town_complete = 0;
    memset(mp->town_cover, 0, sizeof mp->town_cover);
}

void pc_mp_request_town(PcMp* mp) {
    if (mp->mode != PC_MP_GUEST) return;
    mp_town_reset(mp);
    mp->town_requested = 1;
    mp->town_transfer++;
    u8 buf[4];
    mp_put32(buf, mp->town_transfer);
    mp_send_rel(mp, &mp->peers[0], PKT_TOWN_REQUEST, buf, 4);
}

void pc_mp_set_town_blob(PcMp* mp, const void* data, u64 size) {
    free(mp->town);
    mp->town = nullptr;
    mp->town_size = 0;
    if (size > 0 && size <= PC_MP_TOWN_MAX) {
        mp->town = static_cast<u8*>(malloc(size));
        if (mp->town != nullptr) {
            memcpy(mp->town, data, size);
            mp->town_size = size;
        }
    }
    for (PcMpPeer& p : mp->peers) {
        if (p.used && p.town_state == 2) {
            p.town_state = 1;
            p.town_sent = 0;
        }
    }
}

s32 pc_mp_town_progress(const PcMp* mp) {
    if (!mp->town_requested) return -1;
    if (mp->town_complete) return 1000;
    if (mp->town_expected == 0) return 0;
    return static_cast<s32>(mp->town_received * 1000 / mp->town_expected);
}

const u8* pc_mp_town_blob(const PcMp* mp, u64* size) {
    if (!mp->town_complete) return nullptr;
    *size = mp->town_expected;
    return mp->town_rx;
}

void mp_town_request(PcMp* mp, PcMpPeer* peer, const u8* payload, s32 len) {
    if (mp->mode != PC_MP_HOSTING) return;
    if (peer->town_asks == 0 || mp->now - peer->town_asks_since >= kTownAskWindow) {
        peer->town_asks_since = mp->now;
        peer->town_asks = 0;
    }
    if (++peer->town_asks > kTownAsks) {
        printf("[MP] slot %d asks for the town too often: ignored\n", peer->slot);
        return;
    }
    peer->town_state = 2;
    peer->town_sent = 0;
    peer->town_transfer = len >= 4 ? mp_get32(payload) : 0;
    mp_event(mp, PC_MP_EV_TOWN_ASKED, peer->slot, "");
}

void mp_town_tick(PcMp* mp, PcMpPeer* peer) {
    if (peer->town_state != 1) return;
    for (;;) {
        if (peer->town_sent >= mp->town_size) {
            peer->town_state = 0;
            return;
        }
        if (peer->queue_len > kTownQueue) return;
        const u64 left = mp->town_size - peer->town_sent;
        const s32 n = left < MP_CHUNK ? static_cast<s32>(left) : MP_CHUNK;
        u8 buf[MP_CHUNK_HEAD + MP_CHUNK];
        mp_put32(buf, static_cast<u32>(peer->town_sent));
        mp_put32(buf + 4, static_cast<u32>(mp->town_size));
        mp_put32(buf + 8, peer->town_transfer);
        memcpy(buf + MP_CHUNK_HEAD, mp->town + peer->town_sent, static_cast<size_t>(n));
        if (!mp_send_rel(mp, peer, PKT_TOWN_CHUNK, buf, MP_CHUNK_HEAD + n)) return;
        peer->town_sent += static_cast<u64>(n);
    }
}

void mp_town_chunk(PcMp* mp, const u8* p, s32 len) {
    if (mp->mode != PC_MP_GUEST || !mp->town_requested || len <= MP_CHUNK_HEAD) return;
    const u64 offset = mp_get32(p);
    const u64 total = mp_get32(p + 4);
    if (mp_get32(p + 8) != mp->town_transfer) return;
    if (total < 1 || total > PC_MP_TOWN_MAX) return;
    const u64 n = static_cast<u64>(len - MP_CHUNK_HEAD);
    // Chunks sit on 1 KiB boundaries and are whole (the last one may be
    // short); anything else is not this program's transfer.
    if (offset % MP_CHUNK != 0 || offset + n > total) return;
    if (n != (total - offset < MP_CHUNK ? total - offset : static_cast<u64>(MP_CHUNK))) return;
    if (mp->town_rx == nullptr) {
        mp->town_rx = static_cast<u8*>(calloc(total, 1));
        if (mp->town_rx == nullptr) return;
        mp->town_expected = total;
        mp->town_received = 0;
        memset(mp->town_cover, 0, sizeof mp->town_cover);
    } else if (total != mp->town_expected) {
        return;
    }
    const u64 index = offset / MP_CHUNK;
    u8& cover = mp->town_cover[index / 8];
    const u8 bit = static_cast<u8>(1u << (index % 8));
    if ((cover & bit) != 0) return;
    cover |= bit;
    memcpy(mp->town_rx + offset, p + MP_CHUNK_HEAD, n);
    mp->town_received += n;
    if (mp->town_received == mp->town_expected && !mp->town_complete) {
        mp->town_complete = 1;
        mp_event(mp, PC_MP_EV_TOWN_ARRIVED, 0, "");
    }
}
