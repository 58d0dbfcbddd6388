// Sessions on real loopback sockets (only the clock is the test's) while a
// stranger floods one of them with empty, one-byte and DHT-looking
// datagrams, or with made-up rooms: the room holds, joins are answered, a
// real host is still listed and no tick reads longer or handles more than
// its budget.
#include "pc_mp.h"
#include "pc_mp_internal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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

// More junk waiting than a tick has the time to read (counted out by a
// socket of the test's own, as the machine's buffer holds only so much;
// each read takes 10 us of the test's clock).
s32 g_waiting = 0;
u64 g_us = 0;
u64 clock_us() { return g_us; }
s32 junk_recv(PcNet*, PcNetAddr* from, void*, size_t) {
    if (g_waiting == 0) return PC_NET_NONE;
    g_waiting--;
    g_us += 10;
    *from = PcNetAddr{0x08080808u, 4444};
    return 0;
}

TEST_F(MpFlood, AFloodLongerThanATicksReadingIsReadNoFurther) {
    PcMp* h = host();
    g_pc_net_hooks.recv = junk_recv;
    g_pc_net_us_hook = clock_us;
    // The game socket reads for its time, the LAN socket for its own on top;
    // the rest waits for the next ticks.
    const s32 each_tick = static_cast<s32>(MP_TICK_READ_US / 10 + MP_TICK_LAN_READ_US / 10);
    g_waiting = 3000;
    for (s32 left = 3000; left > 0; left -= each_tick) {
        g_now += 16;
        pc_mp_tick(h);
        EXPECT_EQ(h->work.reads, std::min(left, each_tick)) << left << " waiting";
    }
    g_now += 16;
    pc_mp_tick(h);
    EXPECT_EQ(h->work.reads, 0);
    g_pc_net_hooks.recv = nullptr;
    g_pc_net_us_hook = nullptr;
}

// A sender on this network answering every look with 40 made-up rooms a
// second, from one address, while a browse looks; a real host opens after
// the list would have filled. It is listed, and the sender holds no more
// than its share of the list.
TEST_F(MpFlood, ASenderOfFortyRoomsLeavesARealHostInTheList) {
    PcMp* b = session("Bo");
    PcNet* lan_port = pc_net_open(0);  // a free port for the look, then let go
    ASSERT_NE(lan_port, nullptr);
    const u16 lan = pc_net_port(lan_port);
    pc_net_close(lan_port);
    pc_mp_set_lan_port(b, lan);
    pc_mp_browse(b, true);
    const PcNetAddr sender{kLoopback, pc_net_port(flooder)};
    auto fake_rooms = [&] {
        for (u32 k = 0; k < 40; k++) {
            u8 pkt[MP_HEADER + MP_ROOM_INFO] = {};
            mp_write_header(pkt, PKT_ROOM_INFO, false, 0, 0, 0, MP_ROOM_INFO);
            mp_put32(pkt + MP_HEADER, 0xF00D0000u + k);
            memcpy(pkt + MP_HEADER + 4, "FAKE", 4);
            pkt[MP_HEADER + 116] = 3;
            pkt[MP_HEADER + 117] = 8;
            mp_put16(pkt + MP_HEADER + 120, PC_MP_PROTOCOL);
            pc_net_send(flooder, addr_of(b), pkt, sizeof pkt);
        }
    };
    auto seconds = [&](s32 n) {
        for (s32 s = 0; s < n; s++) {
            fake_rooms();
            for (s32 t = 0; t < 1000; t += 16) {
                g_now += 16;
                for (PcMp* mp : made) pc_mp_tick(mp);
            }
        }
    };
    seconds(3);
    PcMp* h = session("Hana");
    pc_mp_set_lan_port(h, lan);
    PcMpHostParams p{};
    p.max_players = 4;
    p.listed = 1;
    ASSERT_EQ(pc_mp_host(h, &p), 1);
    seconds(5);
    PcMpRoomInfo r[PC_MP_ROOM_LIST];
    const s32 n = pc_mp_rooms(b, r, PC_MP_ROOM_LIST);
    s32 from_sender = 0;
    bool host_listed = false;
    for (s32 i = 0; i < n; i++) {
        from_sender += pc_net_addr_equal(r[i].host, sender) ? 1 : 0;
        host_listed = host_listed || r[i].id == pc_mp_room(h)->id;
    }
    EXPECT_TRUE(host_listed) << n << " rooms listed, " << from_sender << " of them the sender's";
    EXPECT_GE(from_sender, 1) << "the sender's rooms are taken too: it could be a real machine";
    EXPECT_LE(from_sender, PC_MP_ROOMS_PER_ADDRESS);
}

// Twelve sockets of one address each sending four made-up rooms ten times a
// second, and a real host on that address answering the browse's own
// discovers: the address holds at most its four rooms whatever its ports,
// the real host, once listed, stays listed at every frame, and each room's
// listing is said once.
TEST_F(MpFlood, TwelvePortsOfOneAddressNeverPushOutAHostThatAnswers) {
    PcMp* b = session("Bo");
    PcNet* lan_port = pc_net_open(0);
    ASSERT_NE(lan_port, nullptr);
    const u16 lan = pc_net_port(lan_port);
    pc_net_close(lan_port);
    pc_mp_set_lan_port(b, lan);
    pc_mp_browse(b, true);
    std::vector<PcNet*> senders;
    for (s32 i = 0; i < 12; i++) {
        senders.push_back(pc_net_open(0));
        ASSERT_NE(senders.back(), nullptr);
    }
    auto fake_rooms = [&] {
        for (size_t j = 0; j < senders.size(); j++)
            for (u32 k = 0; k < 4; k++) {
                // As a host would send it, with a nonce where the echo goes.
                u8 pkt[MP_HEADER + MP_ROOM_INFO_ANSWER] = {};
                mp_write_header(pkt, PKT_ROOM_INFO, false, 0, 0, 0, MP_ROOM_INFO_ANSWER);
                mp_put32(pkt + MP_HEADER, 0xF00D0000u + static_cast<u32>(j) * 16 + k);
                memcpy(pkt + MP_HEADER + 4, "FAKE", 4);
                pkt[MP_HEADER + 116] = 3;
                pkt[MP_HEADER + 117] = 8;
                mp_put16(pkt + MP_HEADER + 120, PC_MP_PROTOCOL);
                mp_put32(pkt + MP_HEADER + MP_ROOM_INFO_SENT, 0x5EED0000u + k);
                pc_net_send(senders[j], addr_of(b), pkt, sizeof pkt);
            }
    };
    PcMp* h = nullptr;
    s32 dropped = 0, most_of_address = 0, frames_listed = 0;
    testing::internal::CaptureStdout();
    for (s32 t = 0; t < 20000; t += 16) {
        if (t % 96 == 0) fake_rooms();
        if (t == 3008) {
            h = session("Hana");
            pc_mp_set_lan_port(h, lan);
            PcMpHostParams p{};
            p.max_players = 4;
            p.listed = 1;
            ASSERT_EQ(pc_mp_host(h, &p), 1);
        }
        g_now += 16;
        for (PcMp* mp : made) pc_mp_tick(mp);
        PcMpRoomInfo r[PC_MP_ROOM_LIST];
        const s32 n = pc_mp_rooms(b, r, PC_MP_ROOM_LIST);
        s32 of_address = 0;
        bool host_listed = false;
        for (s32 i = 0; i < n; i++) {
            of_address += r[i].host.ip == kLoopback ? 1 : 0;
            host_listed = host_listed || (h != nullptr && r[i].id == pc_mp_room(h)->id);
        }
        most_of_address = std::max(most_of_address, of_address);
        if (host_listed) frames_listed++;
        else if (frames_listed > 0) dropped++;
    }
    const std::string out = testing::internal::GetCapturedStdout();
    for (PcNet* s : senders) pc_net_close(s);
    EXPECT_GT(frames_listed, 0) << "the real host was never listed";
    EXPECT_EQ(dropped, 0) << "frames the real host was out of the list after it was in";
    EXPECT_EQ(most_of_address, PC_MP_ROOMS_PER_ADDRESS);
    s32 lines = 0;
    for (size_t at = out.find("[MP] listed a room"); at != std::string::npos; at = out.find("[MP] listed a room", at + 1))
        lines++;
    // The 48 made-up rooms and the real one, each at most once.
    EXPECT_LE(lines, 49);
    EXPECT_EQ(out.find("[MP] listed a room: 1/4 players"), out.rfind("[MP] listed a room: 1/4 players"));
}

}  // namespace
