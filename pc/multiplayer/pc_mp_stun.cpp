// The STUN client: binding requests from the game socket to the two servers
// the glue hands over, and the answers read into each server's report of
// the outside address.
#include "pc_mp_stun.h"

#include "pc_mp_internal.h"

#include <cstdlib>

s32 pc_stun_request(u8 out[20], u8 tid[12]) {
    // The id is all that ties an answer to its request: 96 bits from the
    // system's random source, so that no one off the path can guess it.
    if (!pc_net_random(tid, 12)) {
        const u32 now = pc_net_ms();
        for (int i = 0; i < 12; i++) tid[i] = static_cast<u8>(static_cast<u32>(rand()) ^ (now >> (i % 8)));
    }
    out[0] = 0x00;
    out[1] = 0x01;
    out[2] = 0;
    out[3] = 0;
    out[4] = static_cast<u8>(PC_STUN_COOKIE >> 24);
    out[5] = static_cast<u8>(PC_STUN_COOKIE >> 16);
    out[6] = static_cast<u8>(PC_STUN_COOKIE >> 8);
    out[7] = static_cast<u8>(PC_STUN_COOKIE);
    memcpy(out + 8, tid, 12);
    return 20;
}

static u32 be32(const u8* p) {
    return (static_cast<u32>(p[0]) << 24) | (static_cast<u32>(p[1]) << 16) | (static_cast<u32>(p[2]) << 8) | p[3];
}
static u16 be16(const u8* p) { return static_cast<u16>((p[0] << 8) | p[1]); }

s32 pc_stun_parse(const u8* msg, s32 len, const u8 tid[12], PcNetAddr* out) {
    if (msg == nullptr || len < 20 || be16(msg) != 0x0101 || be32(msg + 4) != PC_STUN_COOKIE) return 0;
    if (memcmp(msg + 8, tid, 12) != 0) return 0;
    const s32 stated = 20 + be16(msg + 2);
    const s32 end = stated < len ? stated : len;
    // XOR-MAPPED-ADDRESS wins over MAPPED-ADDRESS wherever each stands
    // (a router that rewrites addresses in packets rewrites the plain one).
    bool have_plain = false;
    PcNetAddr plain{};
    s32 at = 20;
    while (at + 4 <= end) {
        const u16 type = be16(msg + at);
        const s32 alen = be16(msg + at + 2);
        const s32 value = at + 4;
        if (value + alen > end) break;
        if ((type == 0x0020 || type == 0x0001) && alen >= 8 && msg[value + 1] == 0x01) {
            u16 port = be16(msg + value + 2);
            u32 ip = be32(msg + value + 4);
            if (type == 0x0020) {
                out->ip = ip ^ PC_STUN_COOKIE;
                out->port = static_cast<u16>(port ^ static_cast<u16>(PC_STUN_COOKIE >> 16));
                return 1;
            }
            if (!have_plain) plain = PcNetAddr{ip, port};
            have_plain = true;
        }
        at = value + ((alen + 3) & ~3);
    }
    if (!have_plain) return 0;
    *out = plain;
    return 1;
}
