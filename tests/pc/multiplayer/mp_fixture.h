// Sessions talking over a network of the test's own: every socket is bound on
// the machine (so it has its loopback port), but datagrams travel through a
// shim that can lose, repeat, reorder and delay them, and the millisecond
// clock moves only when the test steps it.
#pragma once
#include "pc_mp.h"
#include "pc_mp_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace mp_test {

constexpr u32 kLoopback = 0x7F000001u;

struct Datagram {
    u32 due;
    u64 order;
    PcNetAddr from;
    PcNetAddr to;
    std::vector<u8> bytes;
};

struct Shim {
    u32 now = 100000;
    double drop = 0, repeat = 0;
    u32 max_delay = 0;
    std::mt19937 rng{12345};
    u64 order = 0;
    std::vector<Datagram> flying;
    // Every datagram handed to the shim, as sent.
    std::vector<Datagram> sent;
    // A test may refuse single datagrams (true drops it).
    std::function<bool(const Datagram&)> cut;

    void put(PcNetAddr from, PcNetAddr to, const u8* data, size_t len, bool lossy) {
        Datagram d{now, order++, from, to, std::vector<u8>(data, data + len)};
        sent.push_back(d);
        if (cut && cut(d)) return;
        std::uniform_real_distribution<double> u(0, 1);
        if (lossy && u(rng) < drop) return;
        const int copies = lossy && u(rng) < repeat ? 2 : 1;
        for (int i = 0; i < copies; i++) {
            Datagram c = d;
            c.order = order++;
            if (lossy && max_delay > 0) c.due += std::uniform_int_distribution<u32>(0, max_delay)(rng);
            flying.push_back(c);
        }
    }
    // A datagram from anywhere, as if it had arrived.
    void inject(PcNetAddr from, u16 to_port, const std::vector<u8>& bytes) {
        flying.push_back(Datagram{now, order++, from, PcNetAddr{kLoopback, to_port}, bytes});
    }
    std::vector<Datagram> sent_of(u8 type) const {
        std::vector<Datagram> out;
        for (const Datagram& d : sent)
            if (d.bytes.size() >= 16 && d.bytes[4] == type) out.push_back(d);
        return out;
    }
};

inline Shim* g_shim = nullptr;

inline bool shim_send(PcNet* net, PcNetAddr to, const void* data, size_t len) {
    g_shim->put(PcNetAddr{kLoopback, net->port}, to, static_cast<const u8*>(data), len, true);
    return true;
}

inline s32 shim_recv(PcNet* net, PcNetAddr* from, void* buf, size_t size) {
    auto& f = g_shim->flying;
    auto best = f.end();
    for (auto it = f.begin(); it != f.end(); ++it) {
        if (it->to.port != net->port || it->due > g_shim->now) continue;
        if (best == f.end() || it->due < best->due || (it->due == best->due && it->order < best->order)) best = it;
    }
    if (best == f.end()) return PC_NET_NONE;
    const size_t n = std::min(size, best->bytes.size());
    if (n > 0) memcpy(buf, best->bytes.data(), n);
    *from = best->from;
    f.erase(best);
    return static_cast<s32>(n);
}

inline u32 shim_ms() { return g_shim->now; }

inline s32 shim_broadcast(u32* out, s32 capacity) {
    if (capacity < 1) return 0;
    out[0] = 0x7FFFFFFFu;
    return 1;
}

// A sessions' test: the shim installed, sessions made on it and freed after.
class MpTest : public ::testing::Test {
protected:
    Shim shim;
    std::vector<PcMp*> made;

    void SetUp() override {
        g_shim = &shim;
        g_pc_net_hooks = PcNetHooks{shim_send, shim_recv, shim_ms, shim_broadcast};
    }
    void TearDown() override {
        for (PcMp* mp : made) free_session(mp);
        g_pc_net_hooks = PcNetHooks{};
        g_shim = nullptr;
    }
    static void free_session(PcMp* mp) {
        mp_reset_room(mp);
        free(mp->town);
        pc_net_close(mp->net);
        free(mp->game);
        free(mp);
    }
    PcMp* session(const char* name) {
        PcMp* mp = pc_mp_new(0);
        EXPECT_NE(mp, nullptr);
        pc_mp_set_me(mp, name, nullptr);
        made.push_back(mp);
        return mp;
    }
    PcNetAddr addr_of(const PcMp* mp) const { return PcNetAddr{kLoopback, pc_mp_port(mp)}; }
    // Moves the clock by ms in steps of `step` and ticks every session.
    void run(u32 ms, u32 step = 16) {
        for (u32 t = 0; t < ms; t += step) {
            shim.now += step;
            for (PcMp* mp : made) pc_mp_tick(mp);
        }
    }
    static std::vector<PcMpEvent> events(PcMp* mp) {
        std::vector<PcMpEvent> out;
        PcMpEvent e;
        while (pc_mp_poll_event(mp, &e)) out.push_back(e);
        return out;
    }
    static bool has_event(const std::vector<PcMpEvent>& evs, s32 kind, s32 value, const std::string& text) {
        for (const PcMpEvent& e : evs)
            if (e.kind == kind && e.value == value && text == e.text) return true;
        return false;
    }
    PcMp* host_room(const char* password = "", s32 max_players = 4, bool listed = true) {
        PcMp* h = session("Hana");
        PcMpHostParams p{};
        snprintf(p.room_name, sizeof p.room_name, "Hana's town");
        snprintf(p.password, sizeof p.password, "%s", password);
        p.listed = listed;
        p.max_players = max_players;
        snprintf(p.town, sizeof p.town, "Ivra");
        EXPECT_EQ(pc_mp_host(h, &p), 1);
        return h;
    }
    // A guest that joined the host's room (its events drained).
    PcMp* guest_of(PcMp* host, const char* name, const char* password = "") {
        PcMp* g = session(name);
        pc_mp_join(g, addr_of(host), 0, password);
        run(500);
        EXPECT_EQ(pc_mp_mode(g), PC_MP_GUEST);
        events(g);
        return g;
    }
};

}  // namespace mp_test
