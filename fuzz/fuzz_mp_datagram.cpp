// Fuzzes what a session does with datagrams: the classifier, then a host and
// a guest in one room each taking the bytes from a stranger, from the other
// (with and without its token) and on the host's LAN socket. The network is
// the process's own.
#include "pc_mp.h"
#include "pc_mp_internal.h"

#include <deque>
#include <vector>

namespace {

struct Packet {
    u16 to;
    PcNetAddr from;
    std::vector<u8> bytes;
};
std::deque<Packet> g_net;
u32 g_now = 100000;

bool net_send(PcNet* net, PcNetAddr to, const void* data, size_t len) {
    const u8* p = static_cast<const u8*>(data);
    if (g_net.size() < 4096) g_net.push_back(Packet{to.port, PcNetAddr{0x7F000001u, net->port}, std::vector<u8>(p, p + len)});
    return true;
}
s32 net_recv(PcNet* net, PcNetAddr* from, void* buf, size_t size) {
    for (auto it = g_net.begin(); it != g_net.end(); ++it) {
        if (it->to != net->port) continue;
        const size_t n = std::min(size, it->bytes.size());
        if (n > 0) memcpy(buf, it->bytes.data(), n);
        *from = it->from;
        g_net.erase(it);
        return static_cast<s32>(n);
    }
    return PC_NET_NONE;
}
u32 net_ms() { return g_now; }
s32 no_broadcast(u32*, s32) { return 0; }

PcMp* g_host = nullptr;
PcMp* g_guest = nullptr;

void tick() {
    g_now += 16;
    pc_mp_tick(g_host);
    pc_mp_tick(g_guest);
}

void room() {
    if (g_host == nullptr) {
        g_pc_net_hooks = PcNetHooks{net_send, net_recv, net_ms, no_broadcast};
        g_host = pc_mp_new(0);
        g_guest = pc_mp_new(0);
    }
    if (pc_mp_mode(g_host) == PC_MP_HOSTING && pc_mp_mode(g_guest) == PC_MP_GUEST) return;
    PcMpHostParams p{};
    p.max_players = 8;
    p.listed = 1;
    pc_mp_host(g_host, &p);
    pc_mp_join(g_guest, PcNetAddr{0x7F000001u, pc_mp_port(g_host)}, 0, "");
    for (int i = 0; i < 20; i++) tick();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MpHeader h{};
    mp_classify(data, static_cast<s32>(size), &h);
    if (size < 1) return 0;
    room();
    const u8 how = data[0];
    std::vector<u8> bytes(data + 1, data + size);
    // The sender: a stranger, the guest as its host sees it, or the host as
    // the guest sees it; the token appended or not.
    PcMp* to = (how & 1) ? g_guest : g_host;
    PcMp* other = (how & 1) ? g_host : g_guest;
    PcNetAddr from = (how & 2) ? PcNetAddr{0x7F000001u, pc_mp_port(other)} : PcNetAddr{0x08080808u, 4444};
    if ((how & 4) && bytes.size() >= 16) {
        const u16 len = mp_get16(&bytes[14]);
        if (16u + len <= bytes.size()) {
            bytes.resize(16u + len + 8);
            const u64 token = (how & 1) ? g_guest->peers[0].token : g_host->peers[1].token;
            mp_put64(&bytes[16u + len], token);
        }
    }
    const u16 port = (how & 8) && !(how & 1) ? PC_MP_LAN_PORT : pc_mp_port(to);
    g_net.push_back(Packet{port, from, bytes});
    tick();
    tick();
    u8 buf[PC_MP_MAX_GAME];
    s32 slot;
    while (pc_mp_poll_game(g_host, &slot, buf, sizeof buf) > 0) {}
    while (pc_mp_poll_game(g_guest, &slot, buf, sizeof buf) > 0) {}
    PcMpEvent e;
    while (pc_mp_poll_event(g_host, &e)) {}
    while (pc_mp_poll_event(g_guest, &e)) {}
    return 0;
}
