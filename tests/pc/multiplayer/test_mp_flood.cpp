// Sessions on real loopback sockets (only the clock is the test's) while a
// stranger floods one of them with empty, one-byte and DHT-looking
// datagrams: the room holds, joins are answered and no tick reads or
// handles more than its budget.
#include "pc_mp.h"
#include "pc_mp_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

constexpr u32 kLoopback = 0x7F000001u;
u32 g_now = 100000;
u32 clock_ms() { return g_now; }
s32 no_broadcast(u32*, s32) { return 0; }

class MpFlood : public ::testing::Test {
protected:
    std::vector<PcMp*> made;
    PcNet* flooder = nullptr;
    PcMpWork most{};

    void SetUp() override {
        g_pc_net_hooks = PcNetHooks{nullptr, nullptr, clock_ms, no_broadcast};
        flooder = pc_net_open(0);
        ASSERT_NE(flooder, nullptr);
    }
    void TearDown() override {
        for (PcMp* mp : made) {
            mp_reset_room(mp);
            pc_net_close(mp->net);
            free(mp->game);
            free(mp);
        }
        pc_net_close(flooder);
        g_pc_net_hooks = PcNetHooks{};
    }
    PcMp* session(const char* name) {
        PcMp* mp = pc_mp_new(0);
        EXPECT_NE(mp, nullptr);
        // Any free discovery port: nothing on the machine finds these rooms.
        pc_mp_set_lan_port(mp, 0);
        pc_mp_set_me(mp, name, nullptr);
        made.push_back(mp);
        return mp;
    }
    static PcNetAddr addr_of(const PcMp* mp) { return PcNetAddr{kLoopback, pc_mp_port(mp)}; }
    // One datagram of each kind of junk to the port, `each` times over.
    void flood(u16 port, s32 each) {
        const u8 one = 0x5A, dht = 'd';
        for (s32 i = 0; i < each; i++) {
            pc_net_send(flooder, PcNetAddr{kLoopback, port}, &one, 0);
            pc_net_send(flooder, PcNetAddr{kLoopback, port}, &one, 1);
            pc_net_send(flooder, PcNetAddr{kLoopback, port}, &dht, 1);
        }
    }
    // Frames of 16 ms; before every session's tick the target gets its
    // flood, so that its peers' packets always wait behind the junk.
    void play(u32 ms, PcMp* target, s32 each) {
        for (u32 t = 0; t < ms; t += 16) {
            g_now += 16;
            for (PcMp* mp : made) {
                if (mp == target) flood(pc_mp_port(target), each);
                pc_mp_tick(mp);
                if (mp != target) continue;
                most.reads = std::max(most.reads, mp->work.reads);
                for (s32 k = 0; k < 4; k++) most.strangers[k] = std::max(most.strangers[k], mp->work.strangers[k]);
            }
        }
    }
    PcMp* host() {
        PcMp* h = session("Hana");
        PcMpHostParams p{};
        p.max_players = 4;
        p.listed = 1;
        EXPECT_EQ(pc_mp_host(h, &p), 1);
        return h;
    }
    static bool has_event(PcMp* mp, s32 kind) {
        bool seen = false;
        PcMpEvent e;
        while (pc_mp_poll_event(mp, &e)) seen = seen || e.kind == kind;
        return seen;
    }
    void expect_within_budget() const {
        EXPECT_LE(most.reads, MP_TICK_READS);
        for (s32 k = 0; k < 4; k++) EXPECT_LE(most.strangers[k], MP_STRANGER_WORK[k]) << "kind " << k;
        // The DHT-looking junk filled its kind's share, and only that.
        EXPECT_EQ(most.strangers[MP_CLASS_DHT], MP_STRANGER_WORK[MP_CLASS_DHT]);
    }
};

TEST_F(MpFlood, AFloodedHostKeepsItsGuestAndAnswersJoins) {
    PcMp* h = host();
    PcMp* g = session("Gil");
    pc_mp_join(g, addr_of(h), 0, "");
    play(500, h, 150);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    // Past the 15 s a silent guest is given up after.
    play(20000, h, 150);
    EXPECT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    EXPECT_FALSE(has_event(h, PC_MP_EV_PLAYER_OUT));
    PcMpPlayer list[8];
    EXPECT_EQ(pc_mp_players(h, list, 8), 2);
    // A new player's join is answered in the middle of the flood.
    PcMp* late = session("Lea");
    pc_mp_join(late, addr_of(h), 0, "");
    play(1000, h, 150);
    EXPECT_EQ(pc_mp_mode(late), PC_MP_GUEST);
    EXPECT_EQ(pc_mp_players(h, list, 8), 3);
    expect_within_budget();
}

TEST_F(MpFlood, AFloodedGuestStaysInTheRoom) {
    PcMp* h = host();
    PcMp* g = session("Gil");
    pc_mp_join(g, addr_of(h), 0, "");
    play(500, g, 150);
    ASSERT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    has_event(g, 0);
    play(20000, g, 150);
    EXPECT_EQ(pc_mp_mode(g), PC_MP_GUEST);
    EXPECT_FALSE(has_event(g, PC_MP_EV_ROOM_END));
    // Chat still gets through both ways.
    pc_mp_chat(h, "hello");
    play(500, g, 150);
    EXPECT_TRUE(has_event(g, PC_MP_EV_CHAT));
    expect_within_budget();
}

// More junk waiting than a tick reads (counted out by a socket of the
// test's own, as the machine's buffer holds only so much).
s32 g_waiting = 0;
s32 junk_recv(PcNet*, PcNetAddr* from, void*, size_t) {
    if (g_waiting == 0) return PC_NET_NONE;
    g_waiting--;
    *from = PcNetAddr{0x08080808u, 4444};
    return 0;
}

TEST_F(MpFlood, AFloodLargerThanTheReadsIsReadNoFurther) {
    PcMp* h = host();
    g_pc_net_hooks.recv = junk_recv;
    g_waiting = 3000;
    g_now += 16;
    pc_mp_tick(h);
    // The LAN socket reads its own share on top.
    EXPECT_EQ(h->work.reads, MP_TICK_READS + MP_TICK_LAN_READS);
    // The rest waits for the next tick, which reads it out.
    g_now += 16;
    pc_mp_tick(h);
    EXPECT_EQ(h->work.reads, 3000 - MP_TICK_READS - MP_TICK_LAN_READS);
    g_now += 16;
    pc_mp_tick(h);
    EXPECT_EQ(h->work.reads, 0);
    g_pc_net_hooks.recv = nullptr;
}

}  // namespace
